#pragma once
// What a hint window shows, measured and painted: a view info hands both to a helper it makes
// itself, so that the plain-text hint here and the screen tips share one window. The plain hint
// is the text in the system's status font with a raised edge around it.

#include "platform/framework/Graphics.h"

class TqxCustomHintViewInfoHelper : public TObject {
  KX_CLASS(TqxCustomHintViewInfoHelper, TObject)
  TqxCustomHintViewInfoHelper() = default;
  virtual void Calculate(TCanvas* ACanvas) = 0;
  virtual void Paint(TCanvas* ACanvas) = 0;
  const TRect& GetBoundsRect() const { return FBoundsRect; }

protected:
  TRect FBoundsRect;
};

class TqxCustomHintViewInfo : public TObject {
  KX_CLASS(TqxCustomHintViewInfo, TObject)
  TqxCustomHintViewInfo() = default;
  // The helper comes from the most derived class's factory.
  void AfterConstruction() override;
  void BeforeDestruction() override;

  virtual void Calculate(TCanvas* ACanvas) { FHelper->Calculate(ACanvas); }
  virtual void Paint(TCanvas* ACanvas) { FHelper->Paint(ACanvas); }
  TRect GetBoundsRect() const { return FHelper->GetBoundsRect(); }
  TqxCustomHintViewInfoHelper* GetHelper() const { return FHelper; }

protected:
  virtual TqxCustomHintViewInfoHelper* CreateHelper() = 0;
  virtual void DestroyHelper() { FreeAndNil(FHelper); }

  TqxCustomHintViewInfoHelper* FHelper = nullptr;
};

class TqxHintViewInfoHelper : public TqxCustomHintViewInfoHelper {
  KX_CLASS(TqxHintViewInfoHelper, TqxCustomHintViewInfoHelper)
  // The text is the hint followed by the shortcut; nothing without a hint.
  TqxHintViewInfoHelper(const String& AHint, const String& AShortCut, const TPoint& ACursorPos);
  // The text's size within the width of the work area at the cursor, plus the margins; empty
  // bounds for an empty text.
  void Calculate(TCanvas* ACanvas) override;
  void Paint(TCanvas* ACanvas) override;
  const String& GetText() const { return FText; }

protected:
  virtual void AdjustTextSize(TSize& ASize);
  virtual void GetTextRect(TRect& R);
  virtual void DrawHintText(TCanvas* ACanvas);
  // The status font of the non-client metrics; size 8 when they cannot be read.
  virtual void SelectSystemHintFont(TCanvas* ACanvas);
  virtual void SetHintTextColor(TCanvas* ACanvas);

  String FText;
  TPoint FPos;
};
