#pragma once
// The window controllers the engine attaches: the base of the controllers that paint a plain
// child window themselves (buttons, panels), and the controllers of top-level windows (forms, MDI
// clients, frames), which take the painter of a form or of their master.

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

// A top-level window (form, MDI client, frame) whose frame the skin may draw.
class TqxSkinCustomFormController : public TqxSkinWinController {
  KX_CLASS(TqxSkinCustomFormController, TqxSkinWinController)
  explicit TqxSkinCustomFormController(HWND AHandle) : TqxSkinWinController(AHandle) {}

  // A skin form passes its messages itself: its window is never subclassed.
  bool NeedHook() override { return inherited::NeedHook() && !FSkinForm; }
  // The skin form's own procedure when there is one.
  void DefWndProc(TMessage& AMessage) override;
  void WndProc(TMessage& AMessage) override;

  virtual void CalculateViewInfo() {}
  virtual void UpdateWindowRegion() {}
  virtual void DrawWindowBackground(HDC) {}
  virtual void DrawWindowBorder(HDC) {}
  virtual void DrawWindowScrollArea(HDC) {}
  virtual void ResetWindowRegion(bool) {}
  virtual void UpdateLabels() {}
  virtual bool HandlePrivateMessage(TMessage&) { return false; }
  virtual bool HandleSkinMessage(TMessage&) { return false; }
  virtual bool NCMouseDown(TPoint) { return false; }
  virtual bool NCMouseUp(TPoint) { return false; }
  virtual void HandleWmActivate(TMessage&) {}
  virtual bool HandleWmContextMenu(TMessage&) { return false; }
  virtual void HandleWmEraseBkgnd(TMessage&) {}
  virtual void HandleWmInitMenu(TMessage&) {}
  virtual void HandleWmNcActivate(TMessage&) {}
  virtual void HandleWmNcLButtonDown(TMessage&) {}
  virtual void HandleWmNcCalcSize(TMessage&) {}
  virtual bool HandleWmNcHitTest(TMessage&) { return false; }
  virtual void HandleWmNcPaint(TMessage&) {}
  virtual void HandleWmPaint(TMessage&) {}
  virtual void HandleWmPrint(TMessage&) {}
  virtual void HandleWmSetText(TMessage&) {}
  virtual void HandleWmSize(TMessage&) {}
  virtual void HandleWmSysCommand(TMessage&) {}
  virtual void HandleWmPopupSystemMenu(TMessage&) {}
  virtual void HandleWmWindowPosChanged(TMessage&) {}

  // The skin form, else the form of the window, else nil.
  TCustomForm* GetForm() const;
  TqxSkinForm* GetSkinForm() const { return FSkinForm; }

protected:
  bool FForceRedraw = false;
  bool FHasRegion = false;
  int FLockRedrawCount = 0;
  TqxSkinForm* FSkinForm = nullptr;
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

class TqxSkinFrameController : public TqxSkinCustomFormController {
  KX_CLASS(TqxSkinFrameController, TqxSkinCustomFormController)
  using TqxSkinCustomFormController::TqxSkinCustomFormController;
};
