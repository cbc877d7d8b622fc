#pragma once
// The group box unit: a container editor that frames its children with a caption in one of
// thirteen places, or, switched to panel style, shows a plain panel with an aligned caption. The
// control and its settings are in kxGroupBox.cpp, the layout of frame and caption in
// kxGroupBoxViewData.cpp and the painting in kxGroupBoxViewInfo.cpp.

#include "editors/kxEdit.h"
#include "editors/kxTextEditViewInfo.h"

KX_ENUM(TkxCaptionAlignment, alTopLeft, alTopCenter, alTopRight, alBottomLeft, alBottomCenter, alBottomRight,
        alLeftTop, alLeftCenter, alLeftBottom, alRightTop, alRightCenter, alRightBottom, alCenterCenter);
KX_ENUM(TkxPanelOffice11BackgroundKind, pobkGradient, pobkOffice11Color, pobkStyleColor);

class TkxCustomGroupBox;

using TkxGroupBoxCustomDrawEvent = TMethodEvent<TObject*, bool&>;
using TkxGroupBoxCustomDrawElementEvent =
    TMethodEvent<TObject*, TkxCanvas*, const TRect&, TkxCustomLookAndFeelPainter*, bool&>;
using TkxGroupBoxMeasureCaptionHeightEvent = TMethodEvent<TObject*, TkxCustomLookAndFeelPainter*, int&>;

// The side of the control a caption alignment puts the caption on.
TkxGroupBoxCaptionPosition kxCaptionPositionOf(TkxCaptionAlignment AAlignment);

// The panel look of a group box.
class TkxPanelStyle : public TPersistent {
  KX_CLASS(TkxPanelStyle, TPersistent)
  using TCreateArgs = std::tuple<TkxCustomGroupBox*>;
  explicit TkxPanelStyle(TkxCustomGroupBox* AOwner) : FEdit(AOwner) {}
  // From another panel style all but BorderWidth.
  void Assign(TPersistent* ASource) override;
  TPersistent* GetOwner() override;

  bool GetActive() const { return FActive; }
  void SetActive(bool AValue);
  int GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int AValue);
  int GetCaptionIndent() const { return FCaptionIndent; }
  // Never below 2.
  void SetCaptionIndent(int AValue);
  TkxPanelOffice11BackgroundKind GetOfficeBackgroundKind() const { return FOfficeBackgroundKind; }
  void SetOfficeBackgroundKind(TkxPanelOffice11BackgroundKind AValue);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);

private:
  // Only while the panel look is on does a setting change the layout.
  void ChangedWhileActive();

  bool FActive = false;
  int FBorderWidth = 0;
  int FCaptionIndent = 2;
  TkxCustomGroupBox* FEdit;
  TkxPanelOffice11BackgroundKind FOfficeBackgroundKind = pobkOffice11Color;
  bool FWordWrap = false;
};

class TkxCustomGroupBoxProperties : public TkxCustomEditProperties {
  KX_CLASS(TkxCustomGroupBoxProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
  TkxCustomEditClass GetContainerClass() const override;
  TkxCustomEditViewInfoClass GetViewInfoClass() const override;
  TkxCustomEditViewDataClass GetViewDataClass() const override;
};

class TkxGroupBoxButtonViewInfo : public TkxEditButtonViewInfo {
  KX_CLASS(TkxGroupBoxButtonViewInfo, TkxEditButtonViewInfo)
  // Centred across, at the button's own side along it.
  TRect GlyphBounds(const TRect& AContentRect, const TSize& ASize) const override;
  String Caption;
  int Column = 0;
  int Row = 0;
};

// The group box's picture: the frame and content rectangles of the edit view info, where the
// caption lies (CaptionRect) and where its text lies (TextRect).
class TkxGroupBoxViewInfo : public TkxCustomTextEditViewInfo {
  KX_CLASS(TkxGroupBoxViewInfo, TkxCustomTextEditViewInfo)
  TkxGroupBoxViewInfo() = default;
  void Assign(TObject* ASource) override;
  void Offset(int DX, int DY) override;
  void Paint(TkxCanvas* ACanvas) override;
  TkxEditButtonViewInfoClass GetButtonViewInfoClass() override;

  // The caption alone, clipped to CaptionRect; the non-client caption strip paints through this.
  void DrawCaption(TkxCanvas* ACanvas);
  TkxCustomGroupBox* GetGroupBox() const;
  // The one opaque colour (ARGB) Paint gives every pixel of ABox when the box has no custom
  // drawing; 0 where it gives more than that or the view info cannot tell.
  DWORD ClientFill(const TRect& ABox);

  TLeftRight Alignment = taLeftJustify;
  TRect CaptionRect;

protected:
  void PaintBackground(TkxCanvas* ACanvas) override;

private:
  void DrawFrame(TkxCanvas* ACanvas, const TRect& R);
  void DrawNativeBackground(TkxCanvas* ACanvas);
  void DrawSkinBackground(TkxCanvas* ACanvas);
  void DrawClassicBackground(TkxCanvas* ACanvas);
  // The skin's content rectangle inside the border, short of the caption on ASide.
  TRect SkinContentRect(TkxGroupBoxCaptionPosition& ASide);
  // The frame rectangle: BorderRect out by the border width on the style's edges; for a panel the
  // content bounds.
  TRect FrameBounds();
};

class TkxGroupBoxViewData : public TkxCustomEditViewData {
  KX_CLASS(TkxGroupBoxViewData, TkxCustomEditViewData)
  using TkxCustomEditViewData::TkxCustomEditViewData;
  void Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                 TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void CalculateButtonsViewInfo(TkxCanvas* ACanvas, const TRect& AEditBounds, const TPoint& P,
                                TkxMouseButton Button, TShiftState Shift, TkxCustomEditViewInfo* AViewInfo,
                                bool AIsMouseEvent) override;
  void GetBorderExtent(TRect& R) override;
  void GetClientExtent(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& R) override;
  bool HasShadow() override;

  // The panel's text flags for its alignment and word wrap.
  static UINT PanelTextFlags(TkxCaptionAlignment AAlignment, bool AWordWrap);

private:
  TkxCustomGroupBox* GroupBox() const;
  bool IsPanel() const;
  bool IsSkinned();
  void CalculateClassicCaption(TkxCanvas* ACanvas, TkxGroupBoxViewInfo* AViewInfo);
  void CalculatePanelCaption(TkxCanvas* ACanvas, TkxGroupBoxViewInfo* AViewInfo);
  void CalculateSkinCaption(TkxCanvas* ACanvas, TkxGroupBoxViewInfo* AViewInfo);
};

class TkxCustomGroupBox : public TkxCustomEdit {
  KX_CLASS(TkxCustomGroupBox, TkxCustomEdit)
  explicit TkxCustomGroupBox(TComponent* AOwner);
  ~TkxCustomGroupBox() override;

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxGroupBoxViewInfo* GetViewInfo() const { return static_cast<TkxGroupBoxViewInfo*>(FViewInfo); }
  void AdjustClientRect(TRect& ARect) override;
  bool DefaultParentColor() override { return true; }
  bool UsesTransparentBorder() override { return false; }

  TkxCaptionAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TkxCaptionAlignment AValue);
  // Kept and read back; nothing is drawn with it.
  TColor GetCaptionBkColor() const { return FCaptionBkColor; }
  void SetCaptionBkColor(TColor AValue) { FCaptionBkColor = AValue; }
  TFont* GetCaptionFont() const { return FCaptionFont; }
  TkxPanelStyle* GetPanelStyle() const { return FPanelStyle; }
  void SetPanelStyle(TkxPanelStyle* AValue);
  bool GetRedrawOnResize() const { return FRedrawOnResize; }
  void SetRedrawOnResize(bool AValue) { FRedrawOnResize = AValue; }
  bool IsPanel() const { return FPanelStyle->GetActive(); }
  TkxGroupBoxCaptionPosition GetCaptionPosition() const { return kxCaptionPositionOf(FAlignment); }
  bool IsAccelCharHandling() const { return FIsAccelCharHandling; }
  // The caption font anew from the style, in the painter's caption colour unless the style has one.
  void UpdateCaptionFont();
  // Caption font, container and frame after a change of alignment, caption or panel look.
  void UpdateLayout();

  const TkxGroupBoxCustomDrawEvent& GetOnCustomDraw() const { return FOnCustomDraw; }
  void SetOnCustomDraw(const TkxGroupBoxCustomDrawEvent& AValue) { FOnCustomDraw = AValue; }
  const TkxGroupBoxCustomDrawElementEvent& GetOnCustomDrawCaption() const { return FOnCustomDrawCaption; }
  void SetOnCustomDrawCaption(const TkxGroupBoxCustomDrawElementEvent& AValue) {
    FOnCustomDrawCaption = AValue;
  }
  const TkxGroupBoxCustomDrawElementEvent& GetOnCustomDrawContentBackground() const {
    return FOnCustomDrawContentBackground;
  }
  void SetOnCustomDrawContentBackground(const TkxGroupBoxCustomDrawElementEvent& AValue) {
    FOnCustomDrawContentBackground = AValue;
  }
  const TkxGroupBoxMeasureCaptionHeightEvent& GetOnMeasureCaptionHeight() const {
    return FOnMeasureCaptionHeight;
  }
  void SetOnMeasureCaptionHeight(const TkxGroupBoxMeasureCaptionHeightEvent& AValue) {
    FOnMeasureCaptionHeight = AValue;
  }

  // The group box's own operations, in the order the library gives them.
  virtual TkxPanelStyle* CreatePanelStyle();
  // True when the handler drew the element.
  virtual bool NotifyCustomDrawCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                       TkxCustomLookAndFeelPainter* APainter);
  virtual bool NotifyCustomDrawContentBackground(TkxCanvas* ACanvas, const TRect& ABounds,
                                                 TkxCustomLookAndFeelPainter* APainter);
  virtual bool UsesNonClientCaption();
  virtual bool CanUseNonClientArea() { return true; }
  // How far a skinned caption reaches outside the client area on each side; nothing without a skin.
  TRect GetSkinCaptionOffsets();

  // True when OnCustomDraw took the whole painting over.
  bool NotifyCustomDraw();

protected:
  void InitializeEdit() override;
  bool CanAutoSize() override { return false; }
  bool UsesStandardAlignment() override { return true; }
  TkxContainerStyleValues GetNotPublishedStyleValues() const override;
  // Never the focused or hot style.
  TkxContainerStyle* GetStyleForState() override;
  void StyleChanged(TObject* AStyle) override;
  void CreateWnd() override;
  void Resize() override;
  void UpdateNonClientArea();

private:
  void HandleCmDialogChar(TCMDialogChar& AMessage);
  void HandleCmTextChanged(TMessage& AMessage);
  void HandleNcCalcSize(TWMNCCalcSize& AMessage);
  void HandleNcPaint(TMessage& AMessage);
  void HandlePrint(TMessage& AMessage);
  void HandleQueryClientFill(TMessage& AMessage);
  void HandleFrameMessage(TMessage& AMessage);
  void PaintNonClientCaption(HDC ADC);
  TRect GetNonClientCaptionStrip();

  TkxCaptionAlignment FAlignment = alTopLeft;
  TColor FCaptionBkColor = clDefault;
  bool FIsAccelCharHandling = false;
  TkxPanelStyle* FPanelStyle = nullptr;
  bool FRedrawOnResize = true;
  TkxGroupBoxCustomDrawEvent FOnCustomDraw;
  TkxGroupBoxCustomDrawElementEvent FOnCustomDrawCaption;
  TkxGroupBoxCustomDrawElementEvent FOnCustomDrawContentBackground;
  TkxGroupBoxMeasureCaptionHeightEvent FOnMeasureCaptionHeight;
  TFont* FCaptionFont = nullptr;
};

class TkxGroupBox : public TkxCustomGroupBox {
  KX_CLASS(TkxGroupBox, TkxCustomGroupBox)
  using TkxCustomGroupBox::TkxCustomGroupBox;
};

// The group box's private message: its frame and children are drawn and aligned anew.
constexpr UINT kxGroupBoxFrameMessage = 0x809A;
