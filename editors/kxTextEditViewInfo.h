#pragma once
// The text editor's layout and picture (kxTextEditViewData.cpp, kxTextEditViewInfo.cpp): the view
// data places the text, picks its layout flags and selection colours and measures it for the
// automatic size; the view info lays the text out into rows and paints it whenever the inner edit
// is not the visible surface. The drop-down, spin, combo, check box and group box pictures build
// on these.

#include "editors/kxTextEdit.h"
#include "foundation/kxDrawTextUtils.h"

class TkxCustomTextEditViewInfo;

using TkxTextEditCustomDrawHandler = TMethodEvent<TkxCanvas*, TRect&>;

// The rows of a text as last laid out; rebuilt at the next paint once Initialized is cleared.
struct TkxTextOutData {
  bool ForceEndEllipsis = false;
  bool Initialized = false;
  int RowCount = 0;
  int SelStart = 0;
  int SelLength = 0;
  TColor SelBackgroundColor = clDefault;
  TColor SelTextColor = clDefault;
  TkxTextParams TextParams{};
  TRect TextRect;
  TkxTextRows TextRows;
};

class TkxCustomTextEditViewData : public TkxCustomEditViewData {
  KX_CLASS(TkxCustomTextEditViewData, TkxCustomEditViewData)
  using TkxCustomEditViewData::TkxCustomEditViewData;

  void Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                 TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TkxCustomEditViewInfo* AViewInfo) override;
  void GetClientExtent(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& R) override;

  virtual bool IsEditClass();
  virtual int GetMaxLineCount() { return MaxLineCount; }
  virtual bool IsComboBoxStyle() { return false; }
  virtual void PrepareDrawTextFlags(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo);
  virtual void DisplayValueToDrawValue(const Variant& ADisplayValue, TkxCustomEditViewInfo* AViewInfo);
  virtual DWORD GetDrawTextFlags();
  virtual void GetDrawTextOffset(TRect& R);

  void PrepareSelection(TkxCustomEditViewInfo* AViewInfo);
  TkxCustomTextEditProperties* GetProperties() const {
    return static_cast<TkxCustomTextEditProperties*>(TkxCustomEditViewData::GetProperties());
  }

protected:
  void SetupButtonThemeInfo(TkxEditButtonViewInfo* AButtonViewInfo) override;
  void InitFromProperties() override;
  void ConvertEditValueToText(const Variant& AEditValue, String& AText) override;
  void GetEditContentDefaultSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                                 const TkxEditSizeProperties& AEditSizeProperties, TSize& ASize) override;

  bool FIsValueFormatted = false;

private:
  bool IsFixedListOrNoEditStandAlone();
  // One pixel that a stand-alone fixed-list or no-edit view keeps for its inner frame.
  int GetAlignmentAllowance();
  void MeasureRows(TkxCanvas* ACanvas, TkxCustomTextEditViewInfo* AViewInfo);
};

class TkxCustomTextEditViewInfo : public TkxCustomEditViewInfo {
  KX_CLASS(TkxCustomTextEditViewInfo, TkxCustomEditViewInfo)
  TkxCustomTextEditViewInfo() = default;
  ~TkxCustomTextEditViewInfo() override;

  void Offset(int DX, int DY) override;
  bool NeedShowHint(TkxCanvas* ACanvas, const TPoint& P, TRect& ATextRect, bool& AIsMultiLine, String& AText,
                    const TRect& AVisibleBounds) override;
  using TkxCustomEditViewInfo::NeedShowHint;

  virtual void DrawText(TkxCanvas* ACanvas);
  virtual int GetTextBaseLine();

  bool ComboBoxStyle = false;
  TkxTextEditCustomDrawHandler CustomDrawHandler;
  bool DrawSelectionBar = false;
  DWORD DrawTextFlags = 0;
  TkxEditEditingStyle EditingStyle = esEdit;
  bool HasPopupWindow = false;
  bool IsEditClass = false;
  bool IsOwnerDrawing = false;
  int MaxLineCount = 0;
  int SelStart = 0;
  int SelLength = 0;
  TColor SelTextColor = clDefault;
  TColor SelBackgroundColor = clDefault;
  String Text;
  TkxTextOutData TextOutData;
  TRect TextRect;

protected:
  void PaintBackground(TkxCanvas* ACanvas) override;

private:
  void BuildTextOutData(TkxCanvas* ACanvas);
};
