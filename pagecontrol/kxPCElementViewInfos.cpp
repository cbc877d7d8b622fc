// The buttons of a tab control: the close button and the application's buttons on a tab, the
// navigator and the application's buttons in the header.

#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/RtlMath.h"

KX_CLASS_INFO(TkxPCCustomElementViewInfo) {}
KX_CLASS_INFO(TkxPCCustomButtonViewInfo) {}
KX_CLASS_INFO(TkxPCCustomTabButtonViewInfo) {}
KX_CLASS_INFO(TkxPCTabButtonViewInfo) {}
KX_CLASS_INFO(TkxPCTabCloseButtonViewInfo) {}
KX_CLASS_INFO(TkxPCCustomHeaderButtonViewInfo) {}
KX_CLASS_INFO(TkxPCHeaderButtonViewInfo) {}
KX_CLASS_INFO(TkxPCNavigatorButtonViewInfo) {}
KX_CLASS_INFO(TkxPCButtonViewInfos) {}

namespace {

// A painter size grown in proportion when the buttons are taller than the painter makes them.
int scaled_width(int AWidth, int APainterHeight, int AHeight) {
  // The width never shrinks: a painter height at or above the wanted one returns it unchanged.
  return APainterHeight >= AHeight ? AWidth : MulDiv(AWidth, AHeight, APainterHeight);
}

// The width of an image button: its image with the painter's margins.
int image_button_width(TkxPCImageList* AImages, const TRect& AContentOffsets) {
  return AContentOffsets.Left + AImages->GetBaseImageSize().cx + AContentOffsets.Right;
}

// A missing list and an empty one count alike, and the callers then use the painter's own width.
bool holds_images(TkxPCImageList* AImages) {
  TCustomImageList* images = AImages->GetBaseImages();
  return images && images->GetCount() > 0;
}

} // namespace

// --- every element ---------------------------------------------------------------------------------

bool TkxPCCustomElementViewInfo::DetectHit(TkxCustomTabControlHitTest* AHitTest) {
  if (!PtInElement(AHitTest->GetHitPoint())) return false;
  AssignHitTest(AHitTest);
  return true;
}

void TkxPCCustomElementViewInfo::AssignHitTest(TkxCustomTabControlHitTest* AHitTest) {
  // Called only after a hit, so a miss leaves the hit test untouched. HasHintPoint later compares
  // the object stored here with itself.
  AHitTest->SetHitFlag(HitTestFlag(), true);
  AHitTest->FHitObject = this;
}

// The point is ignored: the answer comes from the controller's latest hit test, so it is only as
// current as that test. Without a view info or controller there is no hint.
bool TkxPCCustomElementViewInfo::HasHintPoint(const TPoint&) {
  TkxCustomTabControlViewInfo* viewInfo = ControlViewInfo();
  TkxCustomTabControlController* controller = viewInfo ? viewInfo->GetIControl()->GetController() : nullptr;
  return controller && controller->GetHitTest()->GetHitObject() == this;
}

// --- every button ----------------------------------------------------------------------------------

void TkxPCCustomButtonViewInfo::BeforeDestruction() {
  // Done here and not in the destructor, because ControlViewInfo is virtual and a base destructor
  // would no longer reach the derived override. The view info can still recognise the button by
  // its pointer at this point.
  if (TkxCustomTabControlViewInfo* viewInfo = ControlViewInfo()) viewInfo->NotifyButtonDestroying(this);
  inherited::BeforeDestruction();
}

String TkxPCCustomButtonViewInfo::Hint() { return ControlViewInfo()->GetProperties()->GetButtonHint(this); }

void TkxPCCustomButtonViewInfo::InvalidateButton() {
  ControlViewInfo()->InvalidateRect(AbsoluteBounds(), false);
}

void TkxPCCustomButtonViewInfo::SetState(TkxPCNavigatorButtonState AValue) {
  // Compares the stored state, not GetState, which may report disabled whatever is stored. Setting
  // the same state again causes no repaint.
  if (FState == AValue) return;
  FState = AValue;
  InvalidateButton();
}

// --- on a tab --------------------------------------------------------------------------------------

TkxCustomTabControlViewInfo* TkxPCCustomTabButtonViewInfo::ControlViewInfo() {
  return FTabViewInfo->ControlViewInfo();
}

// FBounds is relative to the tab; GetControlRect turns it into the control's coordinates, which
// InvalidateButton needs.
TRect TkxPCCustomTabButtonViewInfo::AbsoluteBounds() { return FTabViewInfo->GetControlRect(FBounds); }

TkxPCNavigatorButtonState TkxPCCustomTabButtonViewInfo::GetState() {
  // Disabled is only reported, not stored, so FState shows again once the tab becomes accessible.
  return ControlViewInfo()->IsTabAccessible(FTabViewInfo->GetVisibleIndex()) ? FState : nbsDisabled;
}

TkxPCNavigatorButtonState TkxPCTabButtonViewInfo::GetState() {
  // Two conditions must hold before the stored state shows: the button is enabled, and its tab is
  // accessible.
  return FButton->GetEnabled() ? TkxPCCustomTabButtonViewInfo::GetState() : nbsDisabled;
}

int TkxPCTabButtonViewInfo::GetWidth() {
  TkxCustomTabControlViewInfo* control = ControlViewInfo();
  TkxPCImageList* images = control->GetProperties()->GetCustomButtons()->GetTabImageList();
  TkxPCCustomPainter* painter = control->GetPainter();
  // Images decide the width when there are any: a 16 pixel image with margins of 2 on both sides
  // gives 20. Otherwise the painter's width is used as it is, without the scaling the close button
  // gets.
  if (holds_images(images)) return image_button_width(images, painter->GetTabButtonContentOffsets());
  return painter->GetTabButtonSize().cx;
}

int TkxPCTabCloseButtonViewInfo::GetWidth() {
  TSize size = ControlViewInfo()->GetPainter()->GetTabButtonSize();
  // Keeps the painter's proportions when the tab's buttons are taller than its own size: 16 by 14
  // at a height of 21 becomes 24 wide.
  return scaled_width(size.cx, size.cy, ControlViewInfo()->FTabButtonHeight);
}

void TkxPCTabCloseButtonViewInfo::PerformAction() {
  // The properties take the tab's own index, not its visible index.
  ControlViewInfo()->GetProperties()->TabCloseButtonClick(FTabViewInfo->GetIndex());
}

// --- in the header ---------------------------------------------------------------------------------

bool TkxPCCustomHeaderButtonViewInfo::CanHotTrack() { return !FTabControlViewInfo->IsDesigning(); }

TkxPCNavigatorButtonState TkxPCHeaderButtonViewInfo::GetState() {
  // Unlike a button on a tab, this one depends on no tab, so its own enabled flag is the only
  // condition.
  return FButton->GetEnabled() ? FState : nbsDisabled;
}

int TkxPCHeaderButtonViewInfo::GetWidth() {
  TkxPCImageList* images = FTabControlViewInfo->GetProperties()->GetCustomButtons()->GetHeaderImageList();
  TkxPCCustomPainter* painter = FTabControlViewInfo->GetPainter();
  if (holds_images(images)) return image_button_width(images, painter->GetHeaderButtonContentOffsets());
  // Without images the button takes the width of the navigator's close button, unscaled.
  return painter->GetNavigatorButtonWidth(nbClose);
}

bool TkxPCNavigatorButtonViewInfo::CanHotTrack() {
  // While designing, the base class refuses hot tracking, yet these two button types still track;
  // the other navigator buttons do not.
  return TkxPCCustomHeaderButtonViewInfo::CanHotTrack() || FButtonType == nbTopLeft ||
         FButtonType == nbBottomRight;
}

int TkxPCNavigatorButtonViewInfo::GetWidth() {
  TkxPCCustomPainter* painter = FTabControlViewInfo->GetPainter();
  return scaled_width(painter->GetNavigatorButtonWidth(FButtonType), painter->GetHeaderButtonHeight(),
                      FTabControlViewInfo->FHeaderButtonHeight);
}

void TkxPCNavigatorButtonViewInfo::PerformAction() {
  // Only the go dialog and close buttons act here; for the remaining types, nbTopLeft and
  // nbBottomRight among them, this call does nothing.
  switch (FButtonType) {
  case nbGoDialog:
    // The button stays down while its menu is open.
    FTabControlViewInfo->SetPressedNavigatorButton(this);
    if (TkxCustomTabControlController* controller = FTabControlViewInfo->GetIControl()->GetController())
      controller->ShowGoDialog();
    break;
  case nbClose:
    FTabControlViewInfo->GetProperties()->CloseActiveTab();
    break;
  default:
    break;
  }
}

// --- a tab's buttons -------------------------------------------------------------------------------

TkxPCButtonViewInfos::TkxPCButtonViewInfos(TkxTabViewInfo* ATabViewInfo)
    : FItems(NewObject<TkxObjectList>()), FTabViewInfo(ATabViewInfo) {}

TkxPCButtonViewInfos::~TkxPCButtonViewInfos() { FItems->Free(); }

bool TkxPCButtonViewInfos::GetHitTest(TkxCustomTabControlHitTest* AHitTest) {
  // The first button that reports a hit ends the search, so where bounds overlap the earlier item
  // wins. An empty list gives false.
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->DetectHit(AHitTest)) return true;
  return false;
}

TkxPCTabCloseButtonViewInfo* TkxPCButtonViewInfos::GetCloseButtonInfo() const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->HitTestFlag() == 3) return static_cast<TkxPCTabCloseButtonViewInfo*>(GetItem(i));
  return nullptr;
}
