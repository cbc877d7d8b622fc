#include "pagecontrol/kxPCViewInfo.h"

#include "foundation/kxGraphicsCanvas.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "platform/framework/Consts.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/RtlMath.h"

KX_CLASS_INFO(TkxPCCustomElementViewInfo) {}
KX_CLASS_INFO(TkxPCCustomButtonViewInfo) {}
KX_CLASS_INFO(TkxPCCustomTabButtonViewInfo) {}
KX_CLASS_INFO(TkxPCTabCloseButtonViewInfo) {}
KX_CLASS_INFO(TkxPCCustomHeaderButtonViewInfo) {}
KX_CLASS_INFO(TkxPCNavigatorButtonViewInfo) {}
KX_CLASS_INFO(TkxPCButtonViewInfos) {}
KX_CLASS_INFO(TkxTabViewInfo) {}
KX_CLASS_INFO(TkxPCNewButtonViewInfo) {}
KX_CLASS_INFO(TkxTabsViewInfo) {}
KX_CLASS_INFO(TkxCustomTabControlViewInfo) {}

namespace {

// A painter size grown in proportion when the buttons are taller than the painter makes them.
int scaled_width(int AWidth, int APainterHeight, int AHeight) {
  return APainterHeight >= AHeight ? AWidth : MulDiv(AWidth, AHeight, APainterHeight);
}

} // namespace

// --- buttons -----------------------------------------------------------------------------------------

void TkxPCCustomButtonViewInfo::BeforeDestruction() {
  if (TkxCustomTabControlViewInfo* viewInfo = ControlViewInfo()) viewInfo->NotifyButtonDestroying(this);
  inherited::BeforeDestruction();
}

void TkxPCCustomButtonViewInfo::InvalidateButton() {
  ControlViewInfo()->InvalidateRect(AbsoluteBounds(), false);
}

void TkxPCCustomButtonViewInfo::SetState(TkxPCNavigatorButtonState AValue) {
  if (FState == AValue) return;
  FState = AValue;
  InvalidateButton();
}

TkxCustomTabControlViewInfo* TkxPCCustomTabButtonViewInfo::ControlViewInfo() {
  return FTabViewInfo->ControlViewInfo();
}

TRect TkxPCCustomTabButtonViewInfo::AbsoluteBounds() { return FTabViewInfo->GetControlRect(FBounds); }

TkxPCNavigatorButtonState TkxPCCustomTabButtonViewInfo::GetState() {
  return ControlViewInfo()->IsTabAccessible(FTabViewInfo->GetVisibleIndex()) ? FState : nbsDisabled;
}

int TkxPCTabCloseButtonViewInfo::GetWidth() {
  TSize size = ControlViewInfo()->GetPainter()->GetTabButtonSize();
  return scaled_width(size.cx, size.cy, ControlViewInfo()->FTabButtonHeight);
}

bool TkxPCCustomHeaderButtonViewInfo::CanHotTrack() { return !FTabControlViewInfo->IsDesigning(); }

bool TkxPCNavigatorButtonViewInfo::CanHotTrack() {
  return TkxPCCustomHeaderButtonViewInfo::CanHotTrack() || FButtonType == nbTopLeft ||
         FButtonType == nbBottomRight;
}

int TkxPCNavigatorButtonViewInfo::GetWidth() {
  TkxPCCustomPainter* painter = FTabControlViewInfo->GetPainter();
  return scaled_width(painter->GetNavigatorButtonWidth(FButtonType), painter->GetHeaderButtonHeight(),
                      FTabControlViewInfo->FHeaderButtonHeight);
}

TkxPCButtonViewInfos::TkxPCButtonViewInfos(TkxTabViewInfo* ATabViewInfo)
    : FItems(NewObject<TkxObjectList>()), FTabViewInfo(ATabViewInfo) {}

TkxPCButtonViewInfos::~TkxPCButtonViewInfos() { FItems->Free(); }

TkxPCTabCloseButtonViewInfo* TkxPCButtonViewInfos::GetCloseButtonInfo() const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->HitTestFlag() == 3) return static_cast<TkxPCTabCloseButtonViewInfo*>(GetItem(i));
  return nullptr;
}

// --- tab view infos ----------------------------------------------------------------------------------

TkxTabViewInfo::TkxTabViewInfo(TkxTab* ATab, TkxTabsViewInfo* ATabsViewInfo)
    : FButtonInfos(NewObject<TkxPCButtonViewInfos>(this)), FTab(ATab), FTabsViewInfo(ATabsViewInfo) {
  FTab->GetDestroyHandlers()->Add(TkxEventHandler(this, &TkxTabViewInfo::TabDestroying));
}

TkxTabViewInfo::~TkxTabViewInfo() { TObject::Free(FButtonInfos); }

void TkxTabViewInfo::BeforeDestruction() {
  if (FTab) FTab->GetDestroyHandlers()->Remove(TkxEventHandler(this, &TkxTabViewInfo::TabDestroying));
  FreeAndNil(FButtonInfos);
  inherited::BeforeDestruction();
}

// The tab goes first: whatever pointed at this view info lets go, and the list frees it.
void TkxTabViewInfo::TabDestroying(TObject*, const void*) {
  FTab = nullptr;
  TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  int index = GetVisibleIndex();
  for (int* field :
       {&control->FMainTabVisibleIndex, &control->FTrackingTabVisibleIndex, &control->FFocusedTabVisibleIndex,
        &control->FHotTrackTabVisibleIndex, &control->FPressedTabVisibleIndex})
    if (*field == index) *field = -1;
  FTabsViewInfo->FViewInfos->FreeAndRemove(this);
}

TkxCustomTabControlViewInfo* TkxTabViewInfo::ControlViewInfo() { return FTabsViewInfo->FControlViewInfo; }

bool TkxTabViewInfo::CanMultiSelect() {
  return GetProperties()->GetMultiSelect() && GetPainter()->IsMultiSelectionAccepted();
}

bool TkxTabViewInfo::IsPressable() { return GetPainter()->IsTabPressable(); }

bool TkxTabViewInfo::IsVisibleForGoDialog() { return ControlViewInfo()->IsTabAccessible(GetVisibleIndex()); }

void TkxTabViewInfo::CorrectTabNormalWidth(int& AWidth) { GetPainter()->CorrectTabNormalWidth(AWidth); }

bool TkxTabViewInfo::PtInElement(const TPoint& P) {
  return GetVisibleRect().Contains(P) && GetPainter()->IsPointInTab(GetVisibleIndex(), P.X, P.Y);
}

String TkxTabViewInfo::GetCaption() const { return FTab ? FTab->GetCaption() : String(); }
TColor TkxTabViewInfo::GetColor() const { return FTab ? FTab->GetColor() : clDefault; }
bool TkxTabViewInfo::GetEnabled() const { return FTab && FTab->GetEnabled(); }
TImageIndex TkxTabViewInfo::GetImageIndex() const { return FTab ? FTab->GetImageIndex() : -1; }
int TkxTabViewInfo::GetIndex() const { return FTab ? FTab->GetIndex() : -1; }
int TkxTabViewInfo::GetVisibleIndex() const { return FTabsViewInfo->IndexOf(this); }

TkxPCCustomPainter* TkxTabViewInfo::GetPainter() const {
  return FTabsViewInfo->FControlViewInfo->GetPainter();
}

TkxCustomTabControlProperties* TkxTabViewInfo::GetProperties() const {
  return FTabsViewInfo->FControlViewInfo->GetProperties();
}

TRect TkxTabViewInfo::GetNormalRect() const {
  const TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  const int height = FTabsViewInfo->FTabNormalHeight;
  const int along = control->ActuallyRotate() ? control->FRowHeight : FNormalWidth;
  TSize size = control->IsVerticalText() ? TSize{height, along} : TSize{along, height};
  return Bounds(FNormalPosition.X, FNormalPosition.Y, size.cx, size.cy);
}

TRect TkxTabViewInfo::GetFullRect() const {
  TRect r = GetNormalRect();
  return kxPCExtendRect(r, GetPainter()->GetTabFullRectOffsets(GetVisibleIndex()));
}

TRect TkxTabViewInfo::GetVisibleRect() const {
  if (!ActuallyVisible()) return {};
  TRect r;
  IntersectRect(r, GetFullRect(), FTabsViewInfo->FControlViewInfo->GetTabExtendedRect(this));
  return r;
}

TkxTabPosition TkxTabViewInfo::GetPaintingPosition() const {
  const TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  const bool vertical = control->GetTabPosition() == tpLeft || control->GetTabPosition() == tpRight;
  if (FVisibleRow < control->FTopOrLeftPartRowCount) return vertical ? tpLeft : tpTop;
  return vertical ? tpRight : tpBottom;
}

int TkxTabViewInfo::GetPaintingPositionIndex() const {
  static const int indexes[4][3] = {{1, 2, 3}, {10, 11, 12}, {6, 4, 5}, {9, 7, 8}};
  TkxRotationAngle angle = FTabsViewInfo->FControlViewInfo->GetTextRotationAngle();
  return indexes[GetPaintingPosition()][angle == ra180 ? 0 : angle];
}

TkxRotationAngle TkxTabViewInfo::GetRelativeTextRotationAngle() const {
  switch (GetPaintingPositionIndex()) {
  case 2:
  case 9:
  case 12:
    return raPlus90;
  case 3:
  case 6:
  case 11:
    return raMinus90;
  case 5:
  case 7:
  case 10:
    return ra180;
  default:
    return ra0;
  }
}

int TkxTabViewInfo::GetNormalLength() const {
  return FTabsViewInfo->FControlViewInfo->ActuallyRotate() ? FTabsViewInfo->FTabNormalHeight : FNormalWidth;
}

TRect TkxTabViewInfo::GetControlRect(const TRect& ARect) const {
  const TkxCustomTabControlViewInfo* control = FTabsViewInfo->FControlViewInfo;
  if (!control->IsNativePainting()) return ARect;
  TRect full = GetFullRect();
  // The main tab of a native painter reaches one pixel further onto the page.
  if (IsMainTab()) {
    TRect offsets = kxPCRotateRectSides({0, 0, 0, -1}, GetPaintingPosition());
    full = {full.Left + offsets.Left, full.Top + offsets.Top, full.Right - offsets.Right,
            full.Bottom - offsets.Bottom};
  }
  const int w = full.Width(), h = full.Height();
  TRect r = ARect;
  switch (control->GetTextRotationAngle()) {
  case raPlus90:
    r = {ARect.Top, h - ARect.Right, ARect.Bottom, h - ARect.Left};
    break;
  case raMinus90:
    r = {w - ARect.Bottom, ARect.Left, w - ARect.Top, ARect.Right};
    break;
  default:
    break;
  }
  r.Offset(full.Left, full.Top);
  return r;
}

bool TkxTabViewInfo::IsMainTab() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FMainTabVisibleIndex;
}
bool TkxTabViewInfo::IsHotTrack() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FHotTrackTabVisibleIndex;
}
bool TkxTabViewInfo::IsPressed() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FPressedTabVisibleIndex;
}
bool TkxTabViewInfo::IsTracking() const {
  return GetVisibleIndex() == FTabsViewInfo->FControlViewInfo->FTrackingTabVisibleIndex;
}
bool TkxTabViewInfo::IsActive() const {
  return FTab && FTab->GetIndex() == FTabsViewInfo->FControlViewInfo->GetProperties()->GetTabIndex();
}
bool TkxTabViewInfo::IsHighlighted() const { return FTab && FTab->GetHighlighted(); }
bool TkxTabViewInfo::IsSelected() const { return FTab && FTab->GetSelected(); }
bool TkxTabViewInfo::ActuallyEnabled() const {
  return FTabsViewInfo->FControlViewInfo->IsEnabled() && GetEnabled();
}

bool TkxTabViewInfo::ActuallyVisible() const {
  int first, last;
  FTabsViewInfo->FControlViewInfo->InitializeVisibleTabRange(first, last);
  int index = GetVisibleIndex();
  return index >= first && index <= last;
}

bool TkxTabViewInfo::UsesCompactButtons() const {
  TkxCustomTabControlProperties* properties = GetProperties();
  return properties->GetCloseButtonMode() == cbmActiveAndHoverTabs ||
         properties->GetCustomButtons()->GetMode() == cbmActiveAndHoverTabs;
}

// --- the list of tab view infos ----------------------------------------------------------------------

TkxTabsViewInfo::TkxTabsViewInfo(TkxTabs* ATabs, TkxCustomTabControlViewInfo* AControlViewInfo)
    : FControlViewInfo(AControlViewInfo), FTabs(ATabs), FViewInfos(NewObject<TkxObjectList>()) {
  BuildViewInfos();
  FTabs->GetDestroyHandlers()->Add(TkxEventHandler(this, &TkxTabsViewInfo::TabsDestroying));
}

TkxTabsViewInfo::~TkxTabsViewInfo() {
  if (FTabs) FTabs->GetDestroyHandlers()->Remove(TkxEventHandler(this, &TkxTabsViewInfo::TabsDestroying));
  ClearViewInfos();
  FViewInfos->Free();
}

void TkxTabsViewInfo::TabsDestroying(TObject*, const void*) {
  // The tabs free their view infos' tabs next; the view infos must not outlive them.
  ClearViewInfos();
  FTabs = nullptr;
}

void TkxTabsViewInfo::BuildViewInfos() {
  if (!FTabs) return;
  for (int i = 0; i < FTabs->GetCount(); ++i) {
    TkxTab* tab = FTabs->GetTabs(i);
    if (tab->GetVisible()) FViewInfos->Add(tab->GetViewInfoClass().Create(tab, this));
  }
  TkxPCNewButton* newButton = FTabs->GetNewButton();
  if (!FControlViewInfo->IsDesigning() && newButton->GetVisible())
    FViewInfos->Add(newButton->GetViewInfoClass().Create(newButton, this));
}

void TkxTabsViewInfo::ClearViewInfos() { FViewInfos->Clear(); }

TkxTabViewInfo* TkxTabsViewInfo::GetViewInfo(int AIndex) const {
  auto* result = dynamic_cast<TkxTabViewInfo*>(FViewInfos->GetItem(AIndex));
  if (!result) throw EInvalidCast(Consts::SInvalidClassTypecast);
  return result;
}

TkxTabViewInfo* TkxTabsViewInfo::FindViewInfo(const TkxTab* ATab) const {
  for (int i = 0; i < ViewInfoCount(); ++i)
    if (GetViewInfo(i)->FTab == ATab) return GetViewInfo(i);
  return nullptr;
}

int TkxTabsViewInfo::LastRealTabVisibleIndex() const {
  for (int i = ViewInfoCount() - 1; i >= 1; --i)
    if (GetViewInfo(i)->GetIndex() >= 0) return i;
  return 0;
}

// --- the control's view info -------------------------------------------------------------------------

TkxCustomTabControlViewInfo::TkxCustomTabControlViewInfo(TObject* AOwner)
    : FIControl(dynamic_cast<IkxTabControl*>(AOwner)), FOwner(AOwner),
      FNavigatorButtonInfos(NewObject<TkxObjectList>()) {
  if (!FIControl) {
    FNavigatorButtonInfos->Free();
    throw EInvalidCast(Consts::SInvalidClassTypecast);
  }
  TkxTabs* tabs = GetProperties()->GetTabs();
  FTabsViewInfo = tabs->GetTabsViewInfoClass().Create(tabs, this);
}

TkxCustomTabControlViewInfo::~TkxCustomTabControlViewInfo() {
  FreeAndNil(FTabsViewInfo);
  FreeAndNil(FNavigatorButtonInfos);
}

TkxPCPainterClass TkxCustomTabControlViewInfo::GetPainterClass() {
  TkxPCPaintersFactory* factory = PaintersFactory();
  if (!factory) return nullptr;
  TkxPCStyleID style = GetProperties()->GetStyle();
  if (style == 0) style = factory->GetStyleID(GetLookAndFeel());
  if (style == -1) style = factory->GetDefaultStyleID(GetLookAndFeel());
  return factory->GetPainterClass(style);
}

int TkxCustomTabControlViewInfo::CurrentTabIndex() { return GetProperties()->GetTabIndex(); }

void TkxCustomTabControlViewInfo::SelectTabIndex(int AValue) { GetProperties()->SetTabIndex(AValue); }

TColor TkxCustomTabControlViewInfo::GetTabColor(int ATabVisibleIndex) {
  return FTabsViewInfo->GetViewInfo(ATabVisibleIndex)->GetColor();
}

void TkxCustomTabControlViewInfo::PrepareTabCanvasFont(TkxTabViewInfo* ATabViewInfo, TkxCanvas* ACanvas) {
  TCanvas* canvas = ACanvas->GetCanvas();
  canvas->Lock();
  try {
    TFont* font = canvas->GetFont();
    font->Assign(GetFont());
    const int index = ATabViewInfo->GetVisibleIndex();
    font->SetColor(GetPainter()->GetTabTextColor(index));
    GetProperties()->DoDrawTabEx(index, font);
    GetProperties()->DoPrepareTabCanvasFont(ATabViewInfo->FTab, ACanvas);
  } catch (...) {
    canvas->Unlock();
    throw;
  }
  canvas->Unlock();
}

TkxCustomTabControlProperties* TkxCustomTabControlViewInfo::GetProperties() const {
  return FIControl->GetProperties();
}
TkxPCCustomPainter* TkxCustomTabControlViewInfo::GetPainter() const { return FIControl->GetPainter(); }
TkxLookAndFeel* TkxCustomTabControlViewInfo::GetLookAndFeel() const { return FIControl->GetLookAndFeel(); }

bool TkxCustomTabControlViewInfo::ActuallyRotate() const {
  TkxPCCustomPainter* painter = GetPainter();
  return GetProperties()->GetRotate() && painter && painter->CanRotate();
}

bool TkxCustomTabControlViewInfo::CanDrawParentBackground() const {
  return FIControl->CanDrawParentBackground();
}
bool TkxCustomTabControlViewInfo::IsDesigning() const { return FIControl->IsDesigning(); }
bool TkxCustomTabControlViewInfo::IsEnabled() const { return FIControl->IsEnabled(); }
bool TkxCustomTabControlViewInfo::IsFocused() const { return FIControl->IsFocused(); }
bool TkxCustomTabControlViewInfo::ParentBackground() const { return FIControl->IsParentBackground(); }

bool TkxCustomTabControlViewInfo::IsNativePainting() const {
  TkxPCCustomPainter* painter = GetPainter();
  return painter && painter->CanPaintNatively();
}

bool TkxCustomTabControlViewInfo::IsTabsContainer() const { return GetProperties()->GetIsTabsContainer(); }
bool TkxCustomTabControlViewInfo::HasTabCloseButtons() const {
  return GetProperties()->GetCloseButtonMode() != cbmNone;
}
bool TkxCustomTabControlViewInfo::HasTabButtons() const {
  return HasTabCloseButtons() || GetProperties()->GetCustomButtons()->GetMode() != cbmNone;
}

void TkxCustomTabControlViewInfo::InvalidateRect(const TRect& R, bool AEraseBackground) {
  FIControl->InvalidateRect(R, AEraseBackground);
}

TRect TkxCustomTabControlViewInfo::GetBoundsRect() const { return FIControl->BoundsInParent(); }
TRect TkxCustomTabControlViewInfo::GetClientRect() const { return {0, 0, GetWidth(), GetHeight()}; }
TRect TkxCustomTabControlViewInfo::GetControlBounds() const { return {0, 0, GetWidth(), GetHeight()}; }
TkxCanvas* TkxCustomTabControlViewInfo::GetCanvas() const { return FIControl->DrawingCanvas(); }

TColor TkxCustomTabControlViewInfo::GetColor() const {
  TColor color = FIControl->GetColor();
  return color == clNone ? clBtnFace : color;
}

TFont* TkxCustomTabControlViewInfo::GetFont() const { return FIControl->ControlFont(); }
bool TkxCustomTabControlViewInfo::GetHideTabs() const { return GetProperties()->GetHideTabs(); }
int TkxCustomTabControlViewInfo::GetImageBorder() const { return GetProperties()->GetImageBorder(); }
bool TkxCustomTabControlViewInfo::GetMultiLine() const { return GetProperties()->GetMultiLine(); }
TkxPCOptions TkxCustomTabControlViewInfo::GetOptions() const { return GetProperties()->GetOptions(); }
bool TkxCustomTabControlViewInfo::GetShowFrame() const { return GetProperties()->GetShowFrame(); }
TkxTabPosition TkxCustomTabControlViewInfo::GetTabPosition() const {
  return GetProperties()->GetTabPosition();
}
TSize TkxCustomTabControlViewInfo::GetTabImageSize() const {
  return GetProperties()->GetImageList()->GetBaseImageSize();
}

bool TkxCustomTabControlViewInfo::IsVerticalText() const {
  const bool vertical = GetTabPosition() == tpLeft || GetTabPosition() == tpRight;
  return vertical != ActuallyRotate();
}

TkxRotationAngle TkxCustomTabControlViewInfo::GetTextRotationAngle() const {
  if (!IsVerticalText()) return ra0;
  return GetOptions().Contains(pcoTopToBottomText) ? raMinus90 : raPlus90;
}

bool TkxCustomTabControlViewInfo::IsRightToLeftAlignment() const {
  const bool horizontal = GetTabPosition() == tpTop || GetTabPosition() == tpBottom;
  return horizontal && ActuallyRotate() && GetOptions().Contains(pcoTopToBottomText);
}

bool TkxCustomTabControlViewInfo::IsBottomToTopAlignment() const {
  const bool vertical = GetTabPosition() == tpLeft || GetTabPosition() == tpRight;
  return vertical && !ActuallyRotate() && !GetOptions().Contains(pcoTopToBottomText);
}

TRect TkxCustomTabControlViewInfo::GetTabExtendedRect(const TkxTabViewInfo* ATabViewInfo) const {
  return ATabViewInfo->FVisibleRow < FTopOrLeftPartRowCount ? FExtendedTopOrLeftTabsRect
                                                            : FExtendedBottomOrRightTabsRect;
}

void TkxCustomTabControlViewInfo::InitializeVisibleTabRange(int& AFirstIndex, int& ALastIndex) const {
  if (GetMultiLine()) {
    AFirstIndex = 0;
    ALastIndex = FTabsViewInfo->ViewInfoCount() - 1;
  } else if (FFirstTabVisibleIndex == -1) {
    AFirstIndex = -1;
    ALastIndex = -2;
  } else {
    AFirstIndex = FFirstTabVisibleIndex;
    ALastIndex = FLastTabVisibleIndex;
  }
}

TRect TkxCustomTabControlViewInfo::PageClientRect() const { return GetPainter()->GetPageClientBounds(); }

TRect TkxCustomTabControlViewInfo::TabsAreaRect() const {
  TRect result = GetClientRect();
  TRect frame = GetPainter()->GetFrameRect();
  switch (GetTabPosition()) {
  case tpTop:
    result.Bottom = frame.Top;
    break;
  case tpBottom:
    result.Top = frame.Bottom;
    break;
  case tpLeft:
    result.Right = frame.Left;
    break;
  case tpRight:
    result.Left = frame.Right;
    break;
  }
  return result;
}

bool TkxCustomTabControlViewInfo::IsTabAccessible(int ATabVisibleIndex) const {
  if (ATabVisibleIndex < 0 || ATabVisibleIndex >= FTabsViewInfo->ViewInfoCount()) return false;
  return FTabsViewInfo->GetViewInfo(ATabVisibleIndex)->ActuallyEnabled() ||
         GetProperties()->GetAllowDisabledTabAccess() || IsDesigning();
}

void TkxCustomTabControlViewInfo::NotifyButtonDestroying(TkxPCCustomButtonViewInfo* AButton) {
  if (FHotTrackTabButton == AButton) FHotTrackTabButton = nullptr;
  if (FPressedTabButton == AButton) FPressedTabButton = nullptr;
  if (FHotTrackNavigatorButton == AButton) FHotTrackNavigatorButton = nullptr;
  if (FPressedNavigatorButton == AButton) FPressedNavigatorButton = nullptr;
}
