#pragma once
// The window controllers the engine attaches: the base of the controllers that paint a plain
// child window themselves (buttons, panels), and the controllers of top-level windows (forms, MDI
// clients, frames), which take the painter of a form or of their master.

#include "skins/qxSkinsFormNonClient.h"
#include "skins/qxSkinsFormPainter.h"
#include "skins/qxSkinsFormScrollBars.h"
#include "skins/qxSkinsWinController.h"

class TqxSkinCustomControlPainter;
class TqxSkinCustomControlViewInfo;
class TqxSkinForm;
using TqxSkinCustomControlViewInfoClass = TClassOf<TqxSkinCustomControlViewInfo>;

// A child window painted by its controller while skinned.
class TqxSkinCustomController : public TqxSkinWinController {
  KX_CLASS(TqxSkinCustomController, TqxSkinWinController)
  explicit TqxSkinCustomController(HWND AHandle);
  ~TqxSkinCustomController() override;
  void AfterConstruction() override;

  void WndProc(TMessage& AMessage) override;
  void DrawBackground(HDC DC);
  TqxSkinCustomControlPainter* GetPainter() const { return FPainter; }
  TqxSkinCustomControlViewInfo* GetViewInfo() const { return FViewInfo; }

  virtual TqxSkinCustomControlViewInfoClass GetViewInfoClass();
  virtual TqxSkinCustomControlPainter* CreatePainter();
  // True when the message is done.
  virtual bool HandleWmEraseBkgnd(TMessage& AMessage);
  virtual bool HandleWmPaint(TMessage& AMessage);
  // DC 0: the window's own.
  virtual void DrawContent(HDC) {}

protected:
  TqxSkinCustomControlPainter* FPainter = nullptr;
  TqxSkinCustomControlViewInfo* FViewInfo = nullptr;
};

// A top-level window (form, MDI client, frame) whose frame the skin draws: it takes over the
// window's non-client messages, so that the frame size, hit testing and painting follow the skin,
// caption-button clicks become system commands and a region hides what lies outside the frame.
class TqxSkinCustomFormController : public TqxSkinWinController {
  KX_CLASS(TqxSkinCustomFormController, TqxSkinWinController)
  explicit TqxSkinCustomFormController(HWND AHandle) : TqxSkinWinController(AHandle) {}
  ~TqxSkinCustomFormController() override;
  // The geometry and the painter exist before the window is bound.
  void AfterConstruction() override;

  bool UseSkin() override;
  // A skin form passes its messages itself: its window is never subclassed.
  bool NeedHook() override { return inherited::NeedHook() && !FSkinForm; }
  // The skin form's own procedure when there is one.
  void DefWndProc(TMessage& AMessage) override;
  void Unhook() override;
  void WndProc(TMessage& AMessage) override;
  void MouseLeave() override;
  void Refresh() override;
  void RefreshController() override;

  virtual void CalculateViewInfo();
  // Sets the window's region to the frame's, unless the window has that region already.
  virtual void UpdateWindowRegion();
  // DC 0: the window's own.
  virtual void DrawWindowBackground(HDC DC);
  virtual void DrawWindowBorder(HDC DC);
  virtual void DrawWindowScrollArea(HDC DC);
  virtual void ResetWindowRegion(bool ARepaint);
  virtual void UpdateLabels();
  // True when the message is done.
  virtual bool HandlePrivateMessage(TMessage& AMessage);
  virtual bool HandleSkinMessage(TMessage& AMessage);
  // What the client's print shows in AQuery's rectangle, as a parent under a child.
  LRESULT ClientFill(TkxClientFillQuery& AQuery);
  // Window coordinates.
  virtual bool NCMouseDown(TPoint P);
  virtual bool NCMouseUp(TPoint P);
  virtual void HandleWmActivate(TMessage& AMessage);
  virtual bool HandleWmContextMenu(TMessage& AMessage);
  virtual void HandleWmEraseBkgnd(TMessage& AMessage);
  virtual void HandleWmInitMenu(TMessage& AMessage);
  virtual void HandleWmNcActivate(TMessage& AMessage);
  virtual void HandleWmNcLButtonDown(TMessage& AMessage);
  virtual void HandleWmNcCalcSize(TMessage& AMessage);
  virtual bool HandleWmNcHitTest(TMessage& AMessage);
  virtual void HandleWmNcPaint(TMessage& AMessage);
  virtual void HandleWmPaint(TMessage& AMessage);
  virtual void HandleWmPrint(TMessage& AMessage);
  virtual void HandleWmSetText(TMessage& AMessage);
  virtual void HandleWmSize(TMessage& AMessage);
  virtual void HandleWmSysCommand(TMessage& AMessage);
  virtual void HandleWmPopupSystemMenu(TMessage& AMessage);
  virtual void HandleWmWindowPosChanged(TMessage& AMessage);

  // The first lock stops the window's redrawing, the last unlock lets it redraw again.
  void LockRedraw();
  void UnlockRedraw();
  // Whether a button or scroll-bar state changed; the frame is redrawn then, or when forced.
  bool UpdateHotState(bool AForce);
  // Tracks the system menu at P (screen) and posts the chosen command (0 when cancelled).
  void ShowSystemMenu(const TPoint& P, const TRect& AExcludeRect, int AAlignment);
  void UpdateSizeType();

  // The skin form, else the form of the window, else nil.
  TCustomForm* GetForm() const;
  TqxSkinForm* GetSkinForm() const { return FSkinForm; }
  TqxSkinFormNonClientAreaInfo* GetViewInfo() const { return FViewInfo; }
  TqxSkinFormPainter* GetPainter() const { return FPainter; }
  TqxSkinFormScrollBarsController* GetScrollBarsController() const { return FScrollBarsController; }
  TqxSkinFormIconInfoList* GetIconsInfo() const { return FViewInfo->GetIconInfoList(); }
  bool GetHasRegion() const { return FHasRegion; }

protected:
  // AForce: set the region even when the window has it, for the frame change that comes with it.
  void ApplyWindowRegion(bool AForce);
  bool SameAsWindowRegion(HRGN ARegion) const;

  bool FForceRedraw = false;
  // A caption button's press holds the mouse.
  bool FIconCapture = false;
  // Shown and not yet painted: the whole frame waits for its WM_NCPAINT, drawing it on the
  // window's own DC before then is skipped.
  bool FFramePending = false;
  bool FHasRegion = false;
  int FLockRedrawCount = 0;
  TqxSkinFormPainter* FPainter = nullptr;
  TqxSkinFormScrollBarsController* FScrollBarsController = nullptr;
  TqxSkinForm* FSkinForm = nullptr;
  TqxSkinFormNonClientAreaInfo* FViewInfo = nullptr;

private:
  // The bars end their press; the hot state follows unless a handler freed the controller.
  void ScrollBarsMouseUp();
  // A caption button's press holds the mouse, so that its release comes here wherever it is.
  void CaptureIconPress();
  // The press is over unseen (or the mouse went elsewhere): no later release clicks the button.
  void ForgetIconPress();
  // Lets the mouse go if the press held it; false when a handler freed the controller meanwhile.
  bool ReleaseIconCapture();
  // A button lit by where the pointer rests, not by a move over it, is watched for the pointer's
  // leaving as well.
  void TrackHotIcon();
  void PreProcessMessage(TMessage& AMessage);
  void PostProcessMessage(TMessage& AMessage);
  void CalculateScrollArea();
  // Every skin controller in list order may change the menu before it shows; false when one of
  // them destroyed the window, and this controller with it.
  bool NotifyPopupSysMenu(HMENU AMenu);
};

class TqxSkinFormController : public TqxSkinCustomFormController {
  KX_CLASS(TqxSkinFormController, TqxSkinCustomFormController)
  using TqxSkinCustomFormController::TqxSkinCustomFormController;
  // Remembers the form that carries the controller, which hands its messages in itself, and binds
  // its window.
  static TqxSkinFormController* CreateEx(TqxSkinForm* ASkinForm);
  TqxSkinLookAndFeelPainter* GetSkinPainter() override;
  TqxSkinWinController* GetMaster() override { return nullptr; }
  bool GetCanUseSkin() override;
};

class TqxSkinMDIClientController : public TqxSkinCustomFormController {
  KX_CLASS(TqxSkinMDIClientController, TqxSkinCustomFormController)
  using TqxSkinCustomFormController::TqxSkinCustomFormController;
  // The controller of the MDI frame.
  TqxSkinWinController* GetMaster() override;
  bool GetCanUseSkin() override { return true; }
  bool UseSkin() override;
};

// A frame that takes its parent's background shows it wherever it is see-through.
class TqxSkinFrameController : public TqxSkinCustomFormController {
  KX_CLASS(TqxSkinFrameController, TqxSkinCustomFormController)
  using TqxSkinCustomFormController::TqxSkinCustomFormController;
  void DrawWindowBackground(HDC DC) override;
  // What lies under a moved or resized frame changed with it: the whole frame is drawn again.
  void HandleWmWindowPosChanged(TMessage& AMessage) override;

private:
  bool HasParentBackground() const;
};
