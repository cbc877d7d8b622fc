#pragma once
// How a screen tip is laid out and painted: its visible bands stacked in the tip's width, each
// band's text and glyph placed by its alignment; the plain hint in the screen-tip look for a
// control without one; and the hint window that shows either.

#include <vector>

#include "controls/qxCustomHintViewInfo.h"
#include "controls/qxScreenTip.h"

// The painter operations a screen tip asks for.
class TqxScreenTipPainter : public TObject {
  KX_CLASS(TqxScreenTipPainter, TObject)
  explicit TqxScreenTipPainter(TkxCustomLookAndFeelPainter* APainter) : FPainter(APainter) {}
  virtual TColor GetDescriptionTextColor();
  virtual int GetFooterLineSize();
  virtual TColor GetTitleTextColor();
  virtual void DrawBackground(TkxCanvas* ACanvas, const TRect& R);
  virtual void DrawFooterLine(TkxCanvas* ACanvas, const TRect& R);

private:
  TkxCustomLookAndFeelPainter* FPainter;
};

class TqxScreenTipBandViewInfo : public TObject {
  KX_CLASS(TqxScreenTipBandViewInfo, TObject)
  TqxScreenTipBandViewInfo(TqxCustomScreenTipBand* ABand, const String& AHintText, const String& AShortCut);
  // The band's place from ATop down in a tip AWidth wide.
  void Calculate(TCanvas* ACanvas, TqxScreenTipPainter* APainter, int ATop, int AWidth);
  void Paint(TkxCanvas* ACanvas, TqxScreenTipPainter* APainter);
  // The one-line width of the band's glyph and text, which a header or footer keeps.
  int NaturalWidth(TCanvas* ACanvas);

  TqxCustomScreenTipBand* GetBand() const { return FBand; }
  const TRect& GetBounds() const { return FBounds; }
  const TRect& GetGlyphBounds() const { return FGlyphBounds; }
  const TRect& GetTextBounds() const { return FTextBounds; }
  // The header carries the hint text (when given) and the shortcut.
  String GetText() const;

private:
  int HorizontalIndent() const;
  int VerticalIndent(TqxScreenTipPainter* APainter) const;
  int GlyphAreaWidth() const;
  bool FullHeightText() const;
  // DT_ flags of the band's text, for measuring or for drawing.
  UINT TextFlags(bool AMeasure) const;

  TqxCustomScreenTipBand* FBand;
  TRect FBounds;
  TRect FGlyphBounds;
  TSize FGlyphSize{};
  String FHintText;
  String FShortCut;
  TRect FTextBounds;
  TSize FTextSize{};
};

class TqxScreenTipViewInfoHelper : public TqxCustomHintViewInfoHelper {
  KX_CLASS(TqxScreenTipViewInfoHelper, TqxCustomHintViewInfoHelper)
  TqxScreenTipViewInfoHelper(TqxScreenTipPainter* APainter, TqxScreenTip* AScreenTip, const String& AHint,
                             const String& AShortCut);
  ~TqxScreenTipViewInfoHelper() override;
  void Calculate(TCanvas* ACanvas) override;
  void Paint(TCanvas* ACanvas) override;
  const std::vector<TqxScreenTipBandViewInfo*>& GetBandViewInfos() const { return FBandViewInfos; }

protected:
  virtual TqxScreenTipBandViewInfo* CreateBandViewInfo(TqxCustomScreenTipBand* ABand);

private:
  void ClearBands();

  TqxScreenTipPainter* FPainter;
  TqxScreenTip* FScreenTip;
  String FHintText;
  String FShortCut;
  std::vector<TqxScreenTipBandViewInfo*> FBandViewInfos;
};

class TqxScreenTipViewInfo : public TqxCustomHintViewInfo {
  KX_CLASS(TqxScreenTipViewInfo, TqxCustomHintViewInfo)
  // Takes the painter.
  TqxScreenTipViewInfo(TqxScreenTip* AScreenTip, TqxScreenTipPainter* APainter, const String& AHint,
                       const String& AShortCut);
  ~TqxScreenTipViewInfo() override;

protected:
  TqxCustomHintViewInfoHelper* CreateHelper() override;

private:
  String FHint;
  TqxScreenTipPainter* FPainter;
  TqxScreenTip* FScreenTip;
  String FShortCut;
};

// The plain hint with wider margins, the painter's background and title colour.
class TqxScreenTipLikeHintViewInfoHelper : public TqxHintViewInfoHelper {
  KX_CLASS(TqxScreenTipLikeHintViewInfoHelper, TqxHintViewInfoHelper)
  TqxScreenTipLikeHintViewInfoHelper(TqxScreenTipPainter* APainter, const String& AHint,
                                     const String& AShortCut, const TPoint& ACursorPos)
      : TqxHintViewInfoHelper(AHint, AShortCut, ACursorPos), FPainter(APainter) {}
  void Paint(TCanvas* ACanvas) override;

protected:
  void AdjustTextSize(TSize& ASize) override;
  void GetTextRect(TRect& R) override;
  void SetHintTextColor(TCanvas* ACanvas) override;

private:
  TqxScreenTipPainter* FPainter;
};

class TqxScreenTipLikeHintViewInfo : public TqxCustomHintViewInfo {
  KX_CLASS(TqxScreenTipLikeHintViewInfo, TqxCustomHintViewInfo)
  // Takes the painter.
  TqxScreenTipLikeHintViewInfo(TqxScreenTipPainter* APainter, const String& AHint, const String& AShortCut,
                               const TPoint& ACursorPos);
  ~TqxScreenTipLikeHintViewInfo() override;

protected:
  TqxCustomHintViewInfoHelper* CreateHelper() override;

private:
  TPoint FCursorPos;
  String FHint;
  TqxScreenTipPainter* FPainter;
  String FShortCut;
};

class TqxScreenTipWindow : public TkxCustomHintWindow {
  KX_CLASS(TqxScreenTipWindow, TkxCustomHintWindow)
  explicit TqxScreenTipWindow(TComponent* AOwner);
  ~TqxScreenTipWindow() override;

  // With an active hint style: the screen tip's (or the plain look's) size; without one the
  // framework's own hint.
  TRect CalcHintRect(int AMaxWidth, const String& AHint, void* AData) override;
  void ShowHint(int X, int Y, const String& ACaption, const String& AHint, int AMaxWidth = 0) override;
  // The screen tip of one showing; null finds the hinted control's.
  void SetScreenTip(TqxScreenTip* AValue) { FScreenTip = AValue; }
  TqxCustomHintViewInfo* GetViewInfo() const { return FViewInfo; }

protected:
  void Paint() override;
  void KeepInsideWorkArea(TRect& R) override;
  void ApplyWindowRegion() override;
  bool IsCustomShaped() override { return true; }

private:
  TqxCustomHintViewInfo* BuildViewInfo(const String& AHint);
  // Hidden: the view info goes, and the controller forgets the hinted control.
  void WMShowWindow(TMessage& AMessage);

  int FBorderWidth = 1;
  TqxScreenTip* FScreenTip = nullptr;
  TqxCustomHintViewInfo* FViewInfo = nullptr;
};
