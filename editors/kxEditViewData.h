#pragma once
// The edit view data: a short-lived object that lays one editor out. The properties make it for a
// style and an in-place flag, with or without a live editor; it fills an edit view info with the
// editor's state, colours, border, shadow, client rectangle and the place and state of every
// visible button, and answers size questions for automatic sizing and for grids that size cells
// without an editor. Each editor kind derives its own.

#include "controls/kxControlsScrollBars.h"
#include "editors/kxContainer.h"
#include "editors/kxEditProperties.h"
#include "editors/kxEditStyle.h"
#include "editors/kxEditViewInfo.h"

class TkxCustomEdit;
class IkxCustomInnerEdit;

KX_ENUM(TkxEditContentOption, ecoShowFocusRectWhenInplace, ecoOffsetButtonContent);
using TkxEditContentOptions = TSet<TkxEditContentOption>;

// Where an in-place editor's content lies inside the cell its owner gives it.
struct TkxEditContentParams {
  TRect ExternalBorderBounds;
  TRect Offsets;
  TkxEditContentOptions Options;
  TSize SizeCorrection;
};

struct TkxInplaceEditPosition {
  TObject* Item = nullptr;
  int RecordIndex = 0;
};

struct TkxInplaceEditParams {
  bool MultiRowParent = false;
  TkxInplaceEditPosition Position;
};

using TkxEditGetDefaultButtonWidthEvent = TMethodEvent<TkxCustomEditViewData*, int, int&>;
using TkxEditViewDataGetDisplayTextEvent = TMethodEvent<TkxCustomEditViewData*, String&>;

class TkxCustomEditViewData : public TPersistent {
  KX_CLASS(TkxCustomEditViewData, TPersistent)
  using TCreateArgs = std::tuple<TkxCustomEditProperties*, TkxCustomEditStyle*, bool>;
  TkxCustomEditViewData(TkxCustomEditProperties* AProperties, TkxCustomEditStyle* AStyle, bool AIsInplace);
  // The defaults, then what the properties decide.
  void AfterConstruction() override;

  // Fills AViewInfo for ABounds, in the coordinates of ABounds.
  virtual void Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                         TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  // The picture keeps ABounds' top-left as its Left and Top and is calculated at the origin.
  void CalculateEx(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                   TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent);
  virtual void CalculateButtonBounds(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& AButtonsRect,
                                     int AButtonVisibleIndex);
  virtual void CalculateButtonsViewInfo(TkxCanvas* ACanvas, const TRect& AEditBounds, const TPoint& P,
                                        TkxMouseButton Button, TShiftState Shift, TkxCustomEditViewInfo* AViewInfo,
                                        bool AIsMouseEvent);
  virtual void CalculateButtonViewInfo(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& AButtonsRect,
                                       int AButtonVisibleIndex);
  // In the buttons-only view the buttons share out what is left of the width.
  virtual void CheckButtonsOnly(TkxCustomEditViewInfo* AViewInfo, int APrevButtonsWidth, int AButtonsWidth);
  virtual void EditValueToDrawValue(const Variant&, TkxCustomEditViewInfo*) {}
  virtual TColor GetBorderColor();
  virtual TColor GetBorderColorByPainter(bool AIsHighlight);
  virtual void GetBorderExtent(TRect& R);
  virtual void GetBorderExtentByEdges(int ABorderWidth, TRect& R);
  virtual void GetBorderExtentByPainter(TRect& R);
  // None in place; UltraFlat and Office11 borders are drawn as single ones.
  virtual TkxEditBorderStyle GetBorderStyle();
  virtual void GetButtonsExtent(TkxCanvas* ACanvas, TRect& R);
  virtual void GetClientExtent(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& R);
  // The border, buttons and scroll bars around the content; AMinContentSize.cy is what the
  // tallest button content asks of the content.
  virtual void GetEditConstantPartSize(TkxCanvas* ACanvas, const TkxEditSizeProperties& AEditSizeProperties,
                                       TSize& ASize, TkxCustomEditViewInfo* AViewInfo, TSize& AMinContentSize);
  virtual TSize GetEditContentSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                   const TkxEditSizeProperties& AEditSizeProperties);
  virtual TSize GetEditingContentSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                      const TkxEditSizeProperties& AEditSizeProperties);
  virtual void GetEditContentSizeCorrection(TSize& ASize);
  virtual bool HasShadow();
  virtual bool IgnoreButtonWhileStretching(int) { return false; }
  static bool IsNativeStyle(TkxLookAndFeel* ALookAndFeel);

  // The whole editor, for automatic sizing and for grids.
  TSize GetEditSize(TkxCanvas* ACanvas, const Variant& AEditValue, TkxEditSizeProperties AEditSizeProperties,
                    TkxCustomEditViewInfo* AViewInfo = nullptr);
  TSize GetEditingSize(TkxCanvas* ACanvas, const Variant& AEditValue, TkxEditSizeProperties AEditSizeProperties,
                       TkxCustomEditViewInfo* AViewInfo = nullptr);
  // ConvertEditValueToText, then OnGetDisplayText.
  void EditValueToText(const Variant& AEditValue, String& AText);
  // The editor's focus when there is an editor.
  bool IsEditFocused();

  TkxCustomEdit* GetEdit() const { return FEdit; }
  void SetEdit(TkxCustomEdit* AValue) { FEdit = AValue; }
  TkxCustomEditProperties* GetProperties() const { return FProperties; }
  TkxCustomEditStyle* GetStyle() const { return FStyle; }
  void SetStyle(TkxCustomEditStyle* AValue) { FStyle = AValue; }
  bool GetIsInplace() const { return FIsInplace; }
  const TkxEditGetDefaultButtonWidthEvent& GetOnGetDefaultButtonWidth() const { return FOnGetDefaultButtonWidth; }
  void SetOnGetDefaultButtonWidth(const TkxEditGetDefaultButtonWidthEvent& AValue) {
    FOnGetDefaultButtonWidth = AValue;
  }
  const TkxEditViewDataGetDisplayTextEvent& GetOnGetDisplayText() const { return FOnGetDisplayText; }
  void SetOnGetDisplayText(const TkxEditViewDataGetDisplayTextEvent& AValue) { FOnGetDisplayText = AValue; }

  bool ButtonsOnlyStyle = false;
  int ButtonVisibleCount = 0;
  TkxContainerState ContainerState;
  TRect ContentOffset;
  TkxEditContentParams EditContentParams;
  bool Enabled = false;
  bool Focused = false;
  TAlignment HorzAlignment = taLeftJustify;
  TkxControlScrollBar* HScrollBar = nullptr;
  IkxCustomInnerEdit* InnerEdit = nullptr;
  TkxInplaceEditParams InplaceEditParams;
  bool IsDesigning = false;
  bool IsSelected = false;
  bool IsValueSource = false;
  int MaxLineCount = 0;
  bool NativeStyle = false;
  TkxEditPaintOptions PaintOptions;
  bool PreviewMode = false;
  bool Selected = false;
  int SelStart = 0;
  int SelLength = 0;
  TColor SelTextColor = clDefault;
  TColor SelBackgroundColor = clDefault;
  TkxEditVertAlignment VertAlignment = taTopJustify;
  TkxControlScrollBar* VScrollBar = nullptr;
  HWND WindowHandle = nullptr;

protected:
  virtual void SetupButtonThemeInfo(TkxEditButtonViewInfo* AButtonViewInfo);
  virtual TkxEditPaintOptions GetEffectivePaintOptions();
  virtual bool ButtonCanBePressed(TkxCustomEditViewInfo*, int) { return true; }
  virtual TkxContainerState CalculateContainerState(const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                                                    TShiftState Shift);
  virtual void GetDefaultContentOffsets(TRect& R);
  virtual int GetEditNativeState();
  virtual void InitFromProperties();
  virtual void InitEditContentParams(TkxEditContentParams& AParams);
  virtual void InitDefaults();
  virtual void ConvertEditValueToText(const Variant&, String& AText) { AText.clear(); }
  virtual void CalculateButtonsContentSize(TkxCanvas* ACanvas, TSize& ASize, TkxCustomEditViewInfo* AViewInfo,
                                           TSize& AMinContentSize, const TkxEditSizeProperties& AEditSizeProperties);
  virtual void GetEditContentDefaultSize(TkxCanvas*, const Variant&, const TkxEditSizeProperties&, TSize& ASize) {
    ASize = {0, 0};
  }
  virtual bool ButtonIsDown(TkxCustomEditViewInfo*, int) { return false; }

  void CalculateEditSize(TkxCanvas* ACanvas, const Variant& AEditValue, TSize& ASize, bool AIsEditing,
                         TkxCustomEditViewInfo* AViewInfo, TkxEditSizeProperties& AEditSizeProperties);
  void CalculateStateAndStyle(const TRect& ABounds, const TPoint& P, TkxMouseButton Button, TShiftState Shift,
                              TkxCustomEditViewInfo* AViewInfo);
  void CalculateBorderViewInfo(TkxCustomEditViewInfo* AViewInfo);
  void CalculateColors(TkxCustomEditViewInfo* AViewInfo, TColor& ABackgroundColor, TColor& ATextColor);
  void CalculatePopupBorderStyle(TkxCustomEditViewInfo* AViewInfo);
  TkxEditButtonStyle GetEffectiveButtonsStyle();
  void LayOutButtons(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TkxEditButtonStyle AButtonsStyle);
  void CalculateButtonStates(TkxCustomEditViewInfo* AViewInfo, const TPoint& P, TkxMouseButton Button,
                             TShiftState Shift, int APrevPressedButton);
  void MarkOutermostButtons(TkxCustomEditViewInfo* AViewInfo);

  TObject* FData = nullptr;
  bool FIsInplace;
  int FLeftSideLeftmostButtonIndex = -1;
  int FLeftSideRightmostButtonIndex = -1;
  int FRightSideLeftmostButtonIndex = -1;
  int FRightSideRightmostButtonIndex = -1;
  TkxEditGetDefaultButtonWidthEvent FOnGetDefaultButtonWidth;
  TkxEditViewDataGetDisplayTextEvent FOnGetDisplayText;
  TkxCustomEdit* FEdit = nullptr;
  TkxCustomEditProperties* FProperties;
  TkxCustomEditStyle* FStyle;
};

// The look-and-feel kind the editor's buttons stand for: in place the style's; else by the first
// button's style, lfStandard without buttons.
TkxLookAndFeelKind kxGetEditButtonsLookAndFeelKind(TkxCustomEdit* AEdit);
