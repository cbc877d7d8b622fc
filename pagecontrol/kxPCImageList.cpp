/*
 * Holds a base and a hot image list, each with its own change link, and draws from the one that
 * suits the tab's state. Changes in either list end in the single OnChange event, and one shared
 * notificator tells when a list is being freed so that it is dropped from its role. Turned images
 * are drawn by way of a temporary bitmap. The free functions after the class turn, extend and
 * measure rectangles and text for the layout and the painters.
 */
#include "pagecontrol/kxPCImageList.h"

#include <algorithm>

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/TypInfo.h"

namespace {

// One notificator watches both lists: a list let go of in one role is still watched in the other.
void keep_watching(TCustomImageList* AImages, TCustomImageList* AHotImages, TComponent* ANotificator) {
  // A list being destroyed is passed over. When one list has both roles, clearing the base role
  // comes here while FBaseHotImages still holds the dying list, which must not be watched again.
  for (TCustomImageList* list : {AImages, AHotImages})
    if (list && !list->GetComponentState().Contains(csDestroying)) list->FreeNotification(ANotificator);
}

} // namespace

KX_CLASS_INFO(TkxPCImageList) {}

TkxPCImageList::TkxPCImageList(TkxCustomTabControlProperties* AProperties)
    : FBaseHotImageChangeLink(NewObject<TChangeLink>()), FBaseImageChangeLink(NewObject<TChangeLink>()),
      FFreeNotificator(NewObject<TkxFreeNotificator>(nullptr)), FProperties(AProperties) {
  FBaseHotImageChangeLink->OnChange = TNotifyEvent(this, &TkxPCImageList::Change);
  FBaseImageChangeLink->OnChange = TNotifyEvent(this, &TkxPCImageList::Change);
  FFreeNotificator->SetOnFreeNotification(TkxFreeNotificationEvent(this, &TkxPCImageList::FreeNotification));
}

TkxPCImageList::~TkxPCImageList() {
  // The image lists are only let go of; the notificator and the two links belong to this object
  // and are freed.
  if (FBaseImages) FBaseImages->RemoveFreeNotification(FFreeNotificator);
  if (FBaseHotImages) FBaseHotImages->RemoveFreeNotification(FFreeNotificator);
  FreeAndNil(FFreeNotificator);
  FreeAndNil(FBaseHotImageChangeLink);
  FreeAndNil(FBaseImageChangeLink);
}

void TkxPCImageList::SetBaseImages(TCustomImageList* AValue) {
  kxAssignImageList(AValue, FBaseImages, FBaseImageChangeLink, FFreeNotificator);
  keep_watching(FBaseImages, FBaseHotImages, FFreeNotificator);
}

void TkxPCImageList::SetBaseHotImages(TCustomImageList* AValue) {
  kxAssignImageList(AValue, FBaseHotImages, FBaseHotImageChangeLink, FFreeNotificator);
  keep_watching(FBaseImages, FBaseHotImages, FFreeNotificator);
}

// The sender passed on is this object, not the image list that changed.
void TkxPCImageList::Change(TObject*) { InvokeEvent(FOnChange, this); }

void TkxPCImageList::FreeNotification(TComponent* AComponent) {
  // A list that is both goes from both.
  if (AComponent == FBaseImages) SetBaseImages(nullptr);
  if (AComponent == FBaseHotImages) SetBaseHotImages(nullptr);
}

TCustomImageList* TkxPCImageList::DrawingImages(bool AHot) const {
  // With only a hot list assigned, a tab that isn't hot gets null here although IsImagesAssigned
  // answers true.
  return AHot && FBaseHotImages ? FBaseHotImages : FBaseImages;
}

TSize TkxPCImageList::GetBaseImageSize() const {
  TCustomImageList* images = FBaseImages ? FBaseImages : FBaseHotImages;
  return images ? TSize{images->GetWidth(), images->GetHeight()} : TSize{};
}

TSize TkxPCImageList::GetRotatedImageSize() const {
  TSize size = GetBaseImageSize();
  return FImageRotationAngle == ra0 ? size : TSize{size.cy, size.cx};
}

void TkxPCImageList::Draw(TkxCanvas* ACanvas, int X, int Y, int AIndex, TColor, bool AIsNativePainting,
                          bool AEnabled, bool AHot) {
  TCustomImageList* images = DrawingImages(AHot);
  if (!images) kxPCRaise(u"TkxPCImageList", u"Draw", &skxPCNoBaseImages);
  // A list of 5 images takes 0 to 4; for index 5 the message gets 5 and 4.
  if (AIndex < 0 || AIndex >= images->GetCount())
    kxPCRaise(u"TkxPCImageList", u"Draw", &skxPCImageListIndexError, {AIndex, images->GetCount() - 1});
  if (FImageRotationAngle == ra0) {
    images->Draw(ACanvas->GetCanvas(), X, Y, AIndex, AEnabled);
    return;
  }
  // The image is drawn upright over what the canvas shows there, turned the other way first.
  TSize size = GetRotatedImageSize();
  // For a 24 by 16 image the bitmap starts 16 wide and 24 high, the inverse quarter turn makes it
  // 24 by 16 to fit the upright image, and the last turn brings both image and background back to
  // 16 by 24.
  TkxBitmap32 bitmap(size.cx, size.cy);
  bitmap.SetHandleType(bmDDB);
  bitmap.SetTransparent(AIsNativePainting);
  kxBlitRect(bitmap.GetCanvas()->GetHandle(), ACanvas->GetHandle(), {0, 0, size.cx, size.cy}, {X, Y});
  bitmap.Rotate(kxInverseRotation(FImageRotationAngle));
  images->Draw(bitmap.GetCanvas(), 0, 0, AIndex, AEnabled);
  bitmap.Rotate(FImageRotationAngle);
  ACanvas->Draw(X, Y, &bitmap);
}

// --- geometry ----------------------------------------------------------------------------------------

TRect& kxPCExtendRect(TRect& R, const TRect& AOffsets) {
  // Offsets are signed and move the sides: 2, 2, -2, -2 shrinks the rectangle by 2 on each side.
  R.Left += AOffsets.Left;
  R.Top += AOffsets.Top;
  R.Right += AOffsets.Right;
  R.Bottom += AOffsets.Bottom;
  return R;
}

// Each case lists the source sides that become Left, Top, Right and Bottom.
TRect kxPCRotateRectSides(const TRect& R, TkxTabPosition ATabPosition) {
  // The values change places but keep their signs. Offsets (1, 2, 3, 4) become (3, 4, 1, 2) at the
  // bottom, (2, 3, 4, 1) on the left and (4, 1, 2, 3) on the right.
  switch (ATabPosition) {
  case tpBottom:
    return {R.Right, R.Bottom, R.Left, R.Top};
  case tpLeft:
    return {R.Top, R.Right, R.Bottom, R.Left};
  case tpRight:
    return {R.Bottom, R.Left, R.Top, R.Right};
  default:
    return R;
  }
}

TRect kxPCRotateRectSidesBack(const TRect& R, TkxTabPosition ATabPosition) {
  // Left and right undo each other: (2, 3, 4, 1), made for the left, goes back to (1, 2, 3, 4)
  // through the right case. The bottom exchange is its own inverse.
  switch (ATabPosition) {
  case tpLeft:
    return kxPCRotateRectSides(R, tpRight);
  case tpRight:
    return kxPCRotateRectSides(R, tpLeft);
  default:
    return kxPCRotateRectSides(R, ATabPosition);
  }
}

TRect kxPCGetControlRect(TControl* AControl) { return {0, 0, AControl->GetWidth(), AControl->GetHeight()}; }

TkxRotationAngle kxPCGetTextRotationAngle(TkxCustomTabControlViewInfo* AViewInfo) {
  return AViewInfo->IsNativePainting() ? ra0 : AViewInfo->GetTextRotationAngle();
}

bool kxPCIsVerticalText(TkxCustomTabControlViewInfo* AViewInfo) {
  // Keeps the same native painting rule as kxPCGetTextRotationAngle; if the two differed, text
  // could count as vertical while its angle is ra0.
  return !AViewInfo->IsNativePainting() && AViewInfo->IsVerticalText();
}

void kxPCSetRectSide(TRect& R, bool AIsLeftTop, bool AIsY, int AValue) {
  if (AIsLeftTop)
    (AIsY ? R.Top : R.Left) = AValue;
  else
    (AIsY ? R.Bottom : R.Right) = AValue;
}

TSize kxPCTextSize(TkxTabViewInfo* ATabViewInfo, const String& AText, TFont* AFont) {
  // The canvas is shared, so one of the two branches below sets a font before each measurement,
  // whatever an earlier caller left on it.
  TkxScreenCanvas* canvas = kxSharedScreenCanvas();
  if (AFont)
    canvas->SetFont(AFont);
  else
    ATabViewInfo->ControlViewInfo()->PrepareTabCanvasFont(ATabViewInfo, canvas);
  TSize result = canvas->TextExtent(AText);
  canvas->Dormant();
  return result;
}

TRect& kxPCNormalizeRect(TRect& R) {
  // An inverted rectangle is collapsed, not swapped: Left 10 and Right 4 give Right 10, a width of
  // zero.
  R.Right = std::max(R.Left, R.Right);
  R.Bottom = std::max(R.Top, R.Bottom);
  return R;
}
