#pragma once
// The standard controls: the label (windowless) and the framework classes over the window
// system's own controls: edit and memo, list box, combo box, buttons, check and radio boxes,
// group box, static text and scroll bar.

#include "platform/framework/Controls.h"

KX_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);

// Whether AStr marks the key (the letter after a single "&") as its accelerator.
bool IsAccel(WORD AVK, const String& AStr);
// The accelerator letter of a caption, or 0.
char16_t GetHotkey(const String& AText);

// --- the label -------------------------------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
  KX_CLASS(TCustomLabel, TGraphicControl)
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  void SetAutoSize(bool AValue) override;
  TTextLayout GetLayout() const { return FLayout; }
  void SetLayout(TTextLayout AValue);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool AValue);
  bool GetTransparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool AValue);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // The control that takes the focus when the label's accelerator is pressed.
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* AValue);

protected:
  void Paint() override;
  virtual void AdjustBounds();
  // Draws (or with DT_CALCRECT measures) the caption in ARect.
  virtual void DoDrawText(TRect& ARect, UINT AFlags);
  virtual String GetLabelText() { return FText; }
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;
  void CMTextChanged(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMDialogChar(TCMDialogChar& AMessage);

private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FShowAccelChar = true;
  bool FWordWrap = false;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  KX_CLASS(TLabel, TCustomLabel)
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};
