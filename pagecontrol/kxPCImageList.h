#pragma once
// The tab control's image lists and the small geometry routines of the page control.
//
// Tabs on the left or right with vertical text show their images turned by a quarter turn.
// TkxPCImageList wraps one of the application's image lists (and an optional hot list for
// hot-tracked tabs), reports their changes, forgets a list that is freed, and draws an image
// upright or turned to the layout's text rotation. The routines let the layout and the painters
// write one routine for all four tab positions: offsets are given for a top tab row and turned.

#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxCoreClasses.h"
#include "pagecontrol/kxPC.h"

class TkxCustomTabControlViewInfo;
class TkxTabViewInfo;

class TkxPCImageList : public TObject {
  KX_CLASS(TkxPCImageList, TObject)
  explicit TkxPCImageList(TkxCustomTabControlProperties* AProperties);
  ~TkxPCImageList() override;

  TCustomImageList* GetBaseImages() const { return FBaseImages; }
  void SetBaseImages(TCustomImageList* AValue);
  TCustomImageList* GetBaseHotImages() const { return FBaseHotImages; }
  void SetBaseHotImages(TCustomImageList* AValue);
  TkxRotationAngle GetImageRotationAngle() const { return FImageRotationAngle; }
  void SetImageRotationAngle(TkxRotationAngle AValue) { FImageRotationAngle = AValue; }
  // The base list's size, or the hot list's when only that one is assigned; (0, 0) for none.
  TSize GetBaseImageSize() const;
  // Width and height exchanged for any angle but ra0.
  TSize GetRotatedImageSize() const;
  bool IsImagesAssigned() const { return FBaseImages || FBaseHotImages; }
  // The hot list when asked for and assigned, else the base list.
  TCustomImageList* DrawingImages(bool AHot) const;
  // Image AIndex at (X, Y), turned by the rotation angle over what the canvas shows there.
  // Raises EqxException when there is no list to draw from or the index is outside it.
  void Draw(TkxCanvas* ACanvas, int X, int Y, int AIndex, TColor ABackgroundColor, bool AIsNativePainting,
            bool AEnabled, bool AHot);

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

private:
  void Change(TObject* ASender);
  void FreeNotification(TComponent* AComponent);

  TChangeLink* FBaseHotImageChangeLink;
  TChangeLink* FBaseImageChangeLink;
  TCustomImageList* FBaseHotImages = nullptr;
  TCustomImageList* FBaseImages = nullptr;
  TkxFreeNotificator* FFreeNotificator;
  TkxRotationAngle FImageRotationAngle = ra0;
  TkxCustomTabControlProperties* FProperties;
  TNotifyEvent FOnChange;
};

// --- geometry ----------------------------------------------------------------------------------------

// Adds the offsets side by side (Left to Left, ...) and answers R.
TRect& kxPCExtendRect(TRect& R, const TRect& AOffsets);
// Offsets given for top tabs, for the position; the first (kxPCRotateRectSides) turns them, the
// second turns them back.
TRect kxPCRotateRectSides(const TRect& R, TkxTabPosition ATabPosition);
TRect kxPCRotateRectSidesBack(const TRect& R, TkxTabPosition ATabPosition);
inline int kxPCPairValue(const TPoint& APair, bool AFirst) { return AFirst ? APair.X : APair.Y; }
TRect kxPCGetControlRect(TControl* AControl);
// ra0 while the control paints natively, else the layout's text rotation.
TkxRotationAngle kxPCGetTextRotationAngle(TkxCustomTabControlViewInfo* AViewInfo);
bool kxPCIsVerticalText(TkxCustomTabControlViewInfo* AViewInfo);
inline bool kxPCIsOneOfButtons(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2,
                               TkxPCNavigatorButton AButton) {
  return AButton == AButton1 || AButton == AButton2;
}
inline int kxPCGetPointCoord(const TPoint& P, bool AIsY) { return AIsY ? P.Y : P.X; }
inline void kxPCSetPointCoord(TPoint& P, bool AIsY, int AValue) { (AIsY ? P.Y : P.X) = AValue; }
// Left (left-top, X), Top (left-top, Y), Right or Bottom.
void kxPCSetRectSide(TRect& R, bool AIsLeftTop, bool AIsY, int AValue);
// On the shared screen canvas, with AFont, or the tab's prepared font without one.
TSize kxPCTextSize(TkxTabViewInfo* ATabViewInfo, const String& AText, TFont* AFont = nullptr);
// Right at least Left, Bottom at least Top; answers R.
TRect& kxPCNormalizeRect(TRect& R);
