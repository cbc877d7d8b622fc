#pragma once
// The framework's plain button and panel drawn in the skin of their form: their controllers
// subclass the window and paint it with the parent form's skin painter. A button shows the skin's
// button face in its state (hot, pressed, default, disabled), its caption and focus rectangle; a
// panel shows the skin's panel background and borders, its caption, then its graphic children.

#include "controls/kxLookAndFeelPainters.h"
#include "skins/qxSkinsFormController.h"

class TkxCanvas;

class TqxSkinCustomControlViewInfo : public TObject {
  KX_CLASS(TqxSkinCustomControlViewInfo, TObject)
  using TCreateArgs = std::tuple<TqxSkinWinController*>;
  explicit TqxSkinCustomControlViewInfo(TqxSkinWinController* AController) : FController(AController) {}
  TqxSkinWinController* GetController() const { return FController; }
  HWND GetHandle() const { return FController->GetHandle(); }

  // The window rectangle moved to the origin.
  TRect GetClientRect() const;
  int GetClientWidth() const { return GetClientRect().Width(); }
  int GetClientHeight() const { return GetClientRect().Height(); }
  bool GetIsEnabled() const;
  bool GetIsFocused() const;
  bool GetIsMouseAtControl() const;

protected:
  TqxSkinWinController* FController;
};

class TqxSkinButtonViewInfo : public TqxSkinCustomControlViewInfo {
  KX_CLASS(TqxSkinButtonViewInfo, TqxSkinCustomControlViewInfo)
  // The caption is read from the window and the state computed.
  explicit TqxSkinButtonViewInfo(TqxSkinWinController* AController);

  bool GetActive() const { return FActive; }
  void SetActive(bool AValue);
  // The focus went to AFocused: the default look goes to it when it is a button, else back to
  // the default button.
  void FocusChanged(TWinControl* AFocused);
  // The caption and the default look read again from the window and its form (the state is the
  // caller's to update): while the window is not subclassed their changes pass unseen.
  void ReadWindow();
  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue) { FCaption = AValue; }
  bool GetIsDefault() const;
  bool GetIsPressed() const;
  bool GetWordWrap() const;
  TkxButtonState GetState() const { return FState; }
  // A disabled window is always drawn disabled; a change redraws the skinned window at once.
  void SetState(TkxButtonState AValue);
  // Pressed, else hot under the cursor, else default when active, else normal.
  void UpdateState();

private:
  bool FActive = false;
  String FCaption;
  TkxButtonState FState = kxbsNormal;
};

class TqxSkinCustomControlPainter : public TObject {
  KX_CLASS(TqxSkinCustomControlPainter, TObject)
  explicit TqxSkinCustomControlPainter(TqxSkinCustomControlViewInfo* AViewInfo, bool ADoubleBuffered = false);
  ~TqxSkinCustomControlPainter() override;

  // DC 0: the window's own DC is taken and released again by EndPaint.
  void BeginPaint(HDC ADC);
  void EndPaint();
  // The parent's image under the client rectangle, children included.
  virtual void DrawBackground();
  void DrawButton(const String& ACaption, const TRect& R, TFont* AFont, bool AWordWrap,
                  TkxButtonState AState);
  void DrawFocus(const TRect& R);

  TCanvas* GetCanvas() const { return FCanvas; }
  TkxCanvas* GetkxCanvas() const { return FkxCanvas; }
  TqxSkinWinController* GetController() const { return FViewInfo->GetController(); }
  TqxSkinLookAndFeelPainter* GetPainter() const;

private:
  TCanvas* FCanvas;
  TkxCanvas* FkxCanvas;
  HDC FDC = nullptr;
  HBITMAP FMemBmp = nullptr;
  HGDIOBJ FMemOldBmp = nullptr;
  HDC FMemDC = nullptr;
  bool FDoubleBuffered;
  bool FNeedRelease = false;
  TqxSkinCustomControlViewInfo* FViewInfo;
};

class TqxSkinButtonController : public TqxSkinCustomController {
  KX_CLASS(TqxSkinButtonController, TqxSkinCustomController)
  using TqxSkinCustomController::TqxSkinCustomController;
  TqxSkinCustomControlViewInfoClass GetViewInfoClass() override;
  TqxSkinCustomControlPainter* CreatePainter() override;
  // Also reads the window again: it may have changed while not subclassed.
  void Update() override;
  void WndProc(TMessage& AMessage) override;
  void MouseLeave() override;
  void DrawContent(HDC DC) override;
  TqxSkinButtonViewInfo* GetButtonViewInfo() const { return static_cast<TqxSkinButtonViewInfo*>(FViewInfo); }

private:
  void UpdateState();
};

class TqxSkinPanelController : public TqxSkinCustomController {
  KX_CLASS(TqxSkinPanelController, TqxSkinCustomController)
  using TqxSkinCustomController::TqxSkinCustomController;
  void WndProc(TMessage& AMessage) override;
  bool HandleWmEraseBkgnd(TMessage&) override { return false; }
  bool HandleWmPaint(TMessage& AMessage) override;
  virtual bool HandleWmPrintClient(TMessage& AMessage);
  void DrawContent(HDC DC) override;

private:
  // What DrawContent leaves in ABox (client coordinates) when the panel is printed.
  LRESULT ClientFill(const TRect& ABox);
  bool FPainting = false;
};
