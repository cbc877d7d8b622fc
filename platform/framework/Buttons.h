#pragma once
// The bitmap button: a push button that draws itself, a glyph beside its caption. The glyph's
// bottom-left pixel is its transparent colour. With Style bsNew it has the flat-faced look of the
// newer push buttons (the only look drawn here; bsAutoDetect and bsWin31 draw the same).

#include "platform/framework/StdCtrls.h"

class TBitmap;

KX_ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew);

class TBitBtn : public TButton {
  KX_CLASS(TBitBtn, TButton)
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;

  TBitmap* GetGlyph() const { return FGlyph; }
  void SetGlyph(TBitmap* AValue);
  TButtonStyle GetStyle() const { return FStyle; }
  void SetStyle(TButtonStyle AValue);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout AValue);
  // Pixels between the glyph and the caption.
  int GetSpacing() const { return FSpacing; }
  void SetSpacing(int AValue);
  // Where the glyph sits: centred together with the caption.
  TRect GlyphRect(TCanvas* ACanvas);

protected:
  void CreateParams(TCreateParams& AParams) override;
  void SetButtonStyle(bool ADefault) override;
  void CNDrawItem(TMessage& AMessage);
  void CNMeasureItem(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMTextChanged(TMessage& AMessage);

private:
  void GlyphChanged(TObject* ASender);
  void DrawItem(const DRAWITEMSTRUCT& AItem);
  TBitmap* FGlyph;
  TButtonStyle FStyle = bsAutoDetect;
  TButtonLayout FLayout = blGlyphLeft;
  int FSpacing = 4;
  bool FIsFocused = false;
  TCanvas* FCanvas;
};
