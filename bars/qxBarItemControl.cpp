#include "bars/qxBarItemControl.h"

#include "bars/qxBarControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainter.h"
#include "foundation/kxClassesBases.h"

KX_CLASS_INFO(TqxBarItemControlDrawParams) {}
KX_CLASS_INFO(TqxBarButtonLikeControlDrawParams) {}
KX_CLASS_INFO(TqxBarItemControlViewInfo) {}
KX_CLASS_INFO(TqxBarItemControl) {}

TqxBarItemControlViewInfo::~TqxBarItemControlViewInfo() {
  if (FControl != nullptr && FControl->GetParent() != nullptr &&
      FControl->GetParent()->GetViewInfo() != nullptr)
    FControl->GetParent()->GetViewInfo()->DropItemControlViewInfo(this);
}

TqxBarItemControl::TqxBarItemControl(TCustomqxBarControl* AParent, TqxBarItemLink* AItemLink)
    : FParent(AParent), FItemLink(AItemLink), FViewInfo(NewObject<TqxBarItemControlViewInfo>(this)) {}

TqxBarItemControl::~TqxBarItemControl() {
  if (FParent != nullptr && !FParent->IsDestroying()) FParent->ForgetItemControl(this);
  if (FBkBrush != nullptr) DeleteObject(FBkBrush);
  kxNilObjectLinks(this);
  FreeAndNil(FViewInfo);
  FreeAndNil(FDrawParams);
}

TqxBarItem* TqxBarItemControl::GetItem() const {
  return FItemLink != nullptr ? FItemLink->GetItem() : nullptr;
}

TqxBarPainter* TqxBarItemControl::GetPainter() const { return FParent->Painter(); }

TRect TqxBarItemControl::GetItemBounds() const { return FViewInfo->GetBounds(); }

TqxBarItemControlDrawParams* TqxBarItemControl::GetDrawParams() {
  if (FDrawParams == nullptr) FDrawParams = CreateDrawParams();
  return FDrawParams;
}

HBRUSH TqxBarItemControl::GetBkBrush() const { return FBkBrush != nullptr ? FBkBrush : FParent->FBkBrush; }

bool TqxBarItemControl::IsSelected() const {
  return FItemLink != nullptr && FParent->GetSelectedLink() == FItemLink;
}

bool TqxBarItemControl::GetEnabled() {
  TqxBarItem* item = GetItem();
  return item == nullptr || item->GetEnabled();
}

void TqxBarItemControl::Trigger(bool AByMouse, WORD AKey) {
  if (!GetEnabled()) return;
  TkxObjectLink* link = kxNewObjectLink(this);
  TCustomqxBarControl* parent = FParent;
  Press(AByMouse, AKey);
  // The press may have taken the control, or its bar, with it.
  if (link->Ref != nullptr && qxBarIsLiveBarControl(parent) && parent->HasItemControl(this))
    PerformClick(AByMouse);
  kxFreeObjectLink(link);
}

// The recent-list statistics, the menu sound and the pressed look come with the item controls.
void TqxBarItemControl::PerformClick(bool) {
  TqxBarItem* item = GetItem();
  if (ClosesMenusOnClick()) FParent->HideAll(bcrEnter);
  // The click may free the control and its bar: nothing of them is touched afterwards.
  if (item != nullptr) item->DirectClick();
}

void TqxBarItemControl::Paint(TkxCanvas* ACanvas, const TRect& ARect, TqxBarPaintType APaintType) {
  TqxBarItemControlDrawParams* params = GetDrawParams();
  params->Canvas = ACanvas;
  params->PaintType = APaintType;
  CalcDrawParams();
  DrawInterior(ARect);
}

void TqxBarItemControl::CalcDrawParams() {
  TqxBarItemControlDrawParams* params = GetDrawParams();
  TqxBarItem* item = GetItem();
  params->Caption = item != nullptr ? item->GetCaption() : String();
  params->Enabled = GetEnabled();
  params->CanSelect = CanSelect();
  params->DrawSelected = IsSelected();
  params->IsCustomizing = FParent->IsCustomizing();
  const int side = FParent->FIconAreaSize > 0 ? FParent->FIconAreaSize : FParent->FTextSize;
  params->DefaultButtonSize = TSize(side, side);
}

bool TqxBarItemControl::GetImageInfo(TqxBarItemControlViewSize, bool, int& AImageIndex,
                                     TCustomImageList*& AImages, TBitmap*& AGlyph) {
  TqxBarItem* item = GetItem();
  TqxBarManager* manager = FParent->GetBarManager();
  AImages = manager != nullptr ? manager->GetImageOptions()->GetImages() : nullptr;
  AImageIndex = item != nullptr ? item->GetImageIndex() : -1;
  AGlyph = item != nullptr && item->GetGlyph() != nullptr && !item->GetGlyph()->GetEmpty() ? item->GetGlyph()
                                                                                           : nullptr;
  return AGlyph != nullptr || (AImages != nullptr && AImageIndex >= 0 && AImageIndex < AImages->GetCount());
}

void TqxBarItemControl::GetImageSize(TqxBarItemControlViewSize AViewSize, TSize& ASize) {
  int index = -1;
  TCustomImageList* images = nullptr;
  TBitmap* glyph = nullptr;
  if (GetImageInfo(AViewSize, false, index, images, glyph)) {
    ASize = glyph != nullptr ? TSize(glyph->GetWidth(), glyph->GetHeight())
                             : TSize(images->GetWidth(), images->GetHeight());
    return;
  }
  if (AViewSize == cvsLarge) {
    ASize = TSize(20, 20);
    return;
  }
  TqxBarManager* manager = FParent->GetBarManager();
  const int side = manager != nullptr ? manager->GetImageOptions()->GetGlyphSize() : 16;
  ASize = TSize(side, side);
}

void TqxBarItemControl::GetTextColorsWithStyle(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                                               TColor& AShadowColor) {
  if (TqxBarPainter* painter = GetPainter()) {
    painter->GetItemTextColors(this, AEnabled, ASelected, AFlat, ATextColor, AShadowColor);
  } else {
    ATextColor = clBtnText;
    AShadowColor = clBtnText;
  }
}

void TqxBarItemControl::Repaint() {
  if (FParent != nullptr && FParent->HandleAllocated()) InvalidateRect(FParent->GetHandle(), nullptr, FALSE);
}
