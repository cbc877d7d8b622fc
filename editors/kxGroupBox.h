#pragma once
// The group box: a container that frames its children with an etched line and carries its
// caption over that line in one of thirteen places. Children are aligned inside the frame, clear
// of the caption.

#include "platform/framework/Controls.h"

KX_ENUM(TkxCaptionAlignment, alTopLeft, alTopCenter, alTopRight, alBottomLeft, alBottomCenter, alBottomRight,
        alLeftTop, alLeftCenter, alLeftBottom, alRightTop, alRightCenter, alRightBottom, alCenterCenter);

class TkxCustomGroupBox : public TCustomControl {
  KX_CLASS(TkxCustomGroupBox, TCustomControl)
  explicit TkxCustomGroupBox(TComponent* AOwner);

  TkxCaptionAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TkxCaptionAlignment AValue);
  // Kept and read back; the classic look does not draw with it.
  TColor GetCaptionBkColor() const { return FCaptionBkColor; }
  void SetCaptionBkColor(TColor AValue) { FCaptionBkColor = AValue; }
  bool GetRedrawOnResize() const { return FRedrawOnResize; }
  void SetRedrawOnResize(bool AValue) { FRedrawOnResize = AValue; }

  // Where the caption lies (empty without a caption), and the extents of the frame and of the
  // client area on each side (Left, Top, Right, Bottom as widths).
  TRect GetCaptionRect();
  TRect GetBorderExtent();
  TRect GetClientExtent();
  void AdjustClientRect(TRect& ARect) override;

protected:
  void Paint() override;
  void UpdateLayout();
  void CMTextChanged(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMDialogChar(TCMDialogChar& AMessage);

private:
  TSize CaptionSize();
  int FontTextHeight();

  TkxCaptionAlignment FAlignment = alTopLeft;
  TColor FCaptionBkColor = clDefault;
  bool FIsAccelCharHandling = false;
  bool FRedrawOnResize = true;
};

class TkxGroupBox : public TkxCustomGroupBox {
  KX_CLASS(TkxGroupBox, TkxCustomGroupBox)
  explicit TkxGroupBox(TComponent* AOwner) : TkxCustomGroupBox(AOwner) {}
};
