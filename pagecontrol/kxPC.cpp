#include "pagecontrol/kxPC.h"

#include <algorithm>

#include "foundation/kxGraphics.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/Consts.h"
#include "platform/framework/Forms.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TkxTabSlants) {
  C.Property(u"Kind", &TkxTabSlants::GetKind, &TkxTabSlants::SetKind).Default(skSlant);
  C.Property(u"Positions", &TkxTabSlants::GetPositions, &TkxTabSlants::SetPositions)
      .Default(TkxTabSlantPositions{spLeft});
}
KX_CLASS_INFO(TkxPCCustomButtons) {
  C.Property(u"HeaderImages", &TkxPCCustomButtons::GetHeaderImages, &TkxPCCustomButtons::SetHeaderImages);
  C.Property(u"Mode", &TkxPCCustomButtons::GetMode, &TkxPCCustomButtons::SetMode).Default(cbmNone);
  C.Property(u"TabImages", &TkxPCCustomButtons::GetTabImages, &TkxPCCustomButtons::SetTabImages);
}
KX_CLASS_INFO(TkxCustomTabControlProperties) {}
KX_CLASS_INFO(TkxCustomTabControl) {
  C.Message(WM_GETDLGCODE, &TkxCustomTabControl::WMGetDlgCode);
  C.Message(CM_DIALOGKEY, &TkxCustomTabControl::CMDialogKey);
  C.Message(CM_FONTCHANGED, &TkxCustomTabControl::CMFontChanged);
  C.Message(CM_ENABLEDCHANGED, &TkxCustomTabControl::CMEnabledChanged);
  C.Message(WM_SETFOCUS, &TkxCustomTabControl::WMSetFocus);
  C.Message(WM_KILLFOCUS, &TkxCustomTabControl::WMKillFocus);
}

namespace {

// Space around a caption inside its tab, and how far the selected tab stands out of the row.
constexpr int kTabTextIndent = 6;
constexpr int kTabTextVertIndent = 3;
constexpr int kSelectedTabLift = 2;
// The frame of the page area and the gap between it and the pages.
constexpr int kPageFrameWidth = 2;
constexpr int kPageIndent = 2;

// Text sizes without the control's window: layout runs before the window exists.
TSize text_size(TFont* AFont, const String& AText) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AFont->GetHandle());
  RECT r{0, 0, 0, 0};
  const String& text = AText.empty() ? String(u" ") : AText;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return TSize{r.right - r.left, r.bottom - r.top};
}

void fill(TCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  ACanvas->GetBrush()->SetColor(AColor);
  ACanvas->FillRect(ARect);
}

void hline(TCanvas* ACanvas, int X1, int X2, int Y, TColor AColor) {
  fill(ACanvas, TRect(X1, Y, X2, Y + 1), AColor);
}
void vline(TCanvas* ACanvas, int X, int Y1, int Y2, TColor AColor) {
  fill(ACanvas, TRect(X, Y1, X + 1, Y2), AColor);
}

} // namespace

// --- tab slants and custom buttons ---------------------------------------------------------------------

void TkxTabSlants::SetKind(TkxTabSlantKind AValue) {
  if (FKind == AValue) return;
  FKind = AValue;
  Changed();
}

void TkxTabSlants::SetPositions(TkxTabSlantPositions AValue) {
  if (FPositions == AValue) return;
  FPositions = AValue;
  Changed();
}

void TkxTabSlants::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxTabSlants*>(ASource)) {
    SetKind(source->FKind);
    SetPositions(source->FPositions);
    return;
  }
  TPersistent::Assign(ASource);
}

TkxPCCustomButtons::TkxPCCustomButtons(TPersistent* AOwner) : TkxOwnedPersistent(AOwner) {
  FProperties = dynamic_cast<TkxCustomTabControlProperties*>(AOwner);
  if (!FProperties) throw EInvalidCast(Consts::SInvalidClassTypecast);
  TNotifyEvent changed(FProperties, &TkxCustomTabControlProperties::ImageListChanged);
  FHeaderImages = NewObject<TkxPCImageList>(FProperties);
  FHeaderImages->SetOnChange(changed);
  FTabImages = NewObject<TkxPCImageList>(FProperties);
  FTabImages->SetOnChange(changed);
}

TkxPCCustomButtons::~TkxPCCustomButtons() {
  FreeAndNil(FHeaderImages);
  FreeAndNil(FTabImages);
}

TCustomImageList* TkxPCCustomButtons::GetHeaderImages() const { return FHeaderImages->GetBaseImages(); }
void TkxPCCustomButtons::SetHeaderImages(TCustomImageList* AValue) { FHeaderImages->SetBaseImages(AValue); }
TCustomImageList* TkxPCCustomButtons::GetTabImages() const { return FTabImages->GetBaseImages(); }
void TkxPCCustomButtons::SetTabImages(TCustomImageList* AValue) { FTabImages->SetBaseImages(AValue); }

void TkxPCCustomButtons::SetMode(TkxPCButtonMode AValue) {
  if (FMode == AValue) return;
  FMode = AValue;
  FProperties->Changed(pctHard);
}

void TkxPCCustomButtons::CopyFrom(TPersistent* ASource) {
  auto* source = static_cast<TkxPCCustomButtons*>(ASource);
  FProperties->BeginUpdate();
  try {
    SetHeaderImages(source->GetHeaderImages());
    SetTabImages(source->GetTabImages());
    SetMode(source->FMode);
  } catch (...) {
    FProperties->EndUpdate();
    throw;
  }
  FProperties->EndUpdate();
}

// --- properties --------------------------------------------------------------------------------------------

TkxCustomTabControlProperties::TkxCustomTabControlProperties(TPersistent* AOwner)
    : TkxOwnedPersistent(AOwner) {
  FTabs = NewObject<TkxTabs>(this);
  FImages = NewObject<TkxPCImageList>(this);
  FImages->SetOnChange(TNotifyEvent(this, &TkxCustomTabControlProperties::ImageListChanged));
  FTabSlants = NewObject<TkxTabSlants>(this);
  FTabSlants->SetOnChange(TNotifyEvent(this, &TkxCustomTabControlProperties::TabSlantsChanged));
  FCustomButtons = NewObject<TkxPCCustomButtons>(this);
}

TkxCustomTabControlProperties::~TkxCustomTabControlProperties() {
  FreeAndNil(FCustomButtons);
  FreeAndNil(FTabSlants);
  FreeAndNil(FImages);
  FreeAndNil(FTabs);
}

void TkxCustomTabControlProperties::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomTabControlProperties*>(ASource);
  if (!source) {
    TkxOwnedPersistent::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    SetAllowDisabledTabAccess(source->FAllowDisabledTabAccess);
    SetCloseButtonMode(source->FCloseButtonMode);
    SetHideTabs(source->FHideTabs);
    SetImageBorder(source->FImageBorder);
    SetIsTabsContainer(source->FIsTabsContainer);
    SetMultiLine(source->FMultiLine);
    SetNewButtonMode(source->GetNewButtonMode());
    SetOptions(source->FOptions);
    SetOwnerDraw(source->FOwnerDraw);
    SetRotate(source->FRotate);
    SetShowFrame(source->FShowFrame);
    SetStyle(source->FStyle);
    SetTabIndex(source->FTabIndex);
    SetTabPosition(source->FTabPosition);
    FTabSlants->Assign(source->FTabSlants);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxCustomTabControlProperties::EndUpdate() {
  if (FUpdateLockCount > 0) --FUpdateLockCount;
  Changed(pctHard);
}

void TkxCustomTabControlProperties::CancelUpdate() {
  if (FUpdateLockCount > 0) --FUpdateLockCount;
}

IkxTabControl* TkxCustomTabControlProperties::QueryTabControl() const {
  return dynamic_cast<IkxTabControl*>(FOwner);
}

namespace {
bool owner_state_contains(TPersistent* AOwner, TComponentStateItem AState) {
  auto* component = dynamic_cast<TComponent*>(AOwner);
  return component && component->GetComponentState().Contains(AState);
}
} // namespace

bool TkxCustomTabControlProperties::IsDesigning() const { return owner_state_contains(FOwner, csDesigning); }
bool TkxCustomTabControlProperties::IsLoading() const { return owner_state_contains(FOwner, csLoading); }
bool TkxCustomTabControlProperties::IsDestroying() const {
  return owner_state_contains(FOwner, csDestroying);
}

bool TkxCustomTabControlProperties::UpdatesLocked() const { return FUpdateLockCount > 0 || IsLoading(); }

void TkxCustomTabControlProperties::Changed(TkxCustomTabControlPropertiesChangedType AType) {
  if (!UpdatesLocked()) ReportChange(AType);
}

void TkxCustomTabControlProperties::ReportChange(TkxCustomTabControlPropertiesChangedType AType) {
  InvokeEvent(FOnChanged, this, AType);
}

void TkxCustomTabControlProperties::SetAllowDisabledTabAccess(bool AValue) {
  if (FAllowDisabledTabAccess == AValue) return;
  FAllowDisabledTabAccess = AValue;
  Changed(pctHard);
}

void TkxCustomTabControlProperties::SetHideTabs(bool AValue) {
  if (FHideTabs == AValue) return;
  FHideTabs = AValue;
  Changed(pctHard);
}

// Only the classic look exists so far: the style is kept for the painters that will read it.
void TkxCustomTabControlProperties::SetStyle(TkxPCStyleID AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  InvokeEvent(FOnStyleChanged, this);
}

void TkxCustomTabControlProperties::TabSlantsChanged(TObject*) { Changed(pctHard); }

void TkxCustomTabControlProperties::ImageListChanged(TObject*) { Changed(pctHard); }

template <class T> void TkxCustomTabControlProperties::SetHard(T& AField, const T& AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Changed(pctHard);
}

void TkxCustomTabControlProperties::SetCloseButtonMode(TkxPCButtonMode AValue) {
  SetHard(FCloseButtonMode, AValue);
}
void TkxCustomTabControlProperties::SetIsTabsContainer(bool AValue) { SetHard(FIsTabsContainer, AValue); }
void TkxCustomTabControlProperties::SetMultiLine(bool AValue) { SetHard(FMultiLine, AValue); }
void TkxCustomTabControlProperties::SetRotate(bool AValue) { SetHard(FRotate, AValue); }
void TkxCustomTabControlProperties::SetShowFrame(bool AValue) { SetHard(FShowFrame, AValue); }
void TkxCustomTabControlProperties::SetTabPosition(TkxTabPosition AValue) { SetHard(FTabPosition, AValue); }

void TkxCustomTabControlProperties::SetImageBorder(int AValue) {
  if (AValue >= 0) SetHard(FImageBorder, AValue);
}

void TkxCustomTabControlProperties::SetOwnerDraw(bool AValue) {
  if (FOwnerDraw == AValue) return;
  FOwnerDraw = AValue;
  Changed(pctLight);
}

// Options that change the layout, those that change only colours, and those that change neither.
void TkxCustomTabControlProperties::SetOptions(TkxPCOptions AValue) {
  if (FOptions == AValue) return;
  const TkxPCOptions layout = {
      pcoAlwaysShowGoDialogButton, pcoCloseButton, pcoFixedTabWidthWhenRotated, pcoGoDialog, pcoGradient,
      pcoGradientClientArea,       pcoNoArrows,    pcoTopToBottomText};
  const TkxPCOptions changed = (FOptions - AValue) + (AValue - FOptions);
  FOptions = AValue;
  if (!(changed * layout).Empty())
    Changed(pctHard);
  else if (changed.Contains(pcoUsePageColorForTab))
    Changed(pctLight);
}

TCustomImageList* TkxCustomTabControlProperties::GetImages() const { return FImages->GetBaseImages(); }
void TkxCustomTabControlProperties::SetImages(TCustomImageList* AValue) { FImages->SetBaseImages(AValue); }
TCustomImageList* TkxCustomTabControlProperties::GetHotImages() const { return FImages->GetBaseHotImages(); }
void TkxCustomTabControlProperties::SetHotImages(TCustomImageList* AValue) {
  FImages->SetBaseHotImages(AValue);
}

TkxPCNewButtonMode TkxCustomTabControlProperties::GetNewButtonMode() const {
  return GetNewButton()->GetVisible() ? nbmTab : nbmNone;
}

void TkxCustomTabControlProperties::SetNewButtonMode(TkxPCNewButtonMode AValue) {
  GetNewButton()->SetVisible(AValue == nbmTab);
}

int TkxCustomTabControlProperties::GetImageIndex(TkxTab* ATab) {
  int result = ATab->GetStoredImageIndex();
  InvokeEvent(FOnGetImageIndex, this, ATab->GetIndex(), result);
  if (kxImageIndexValid(GetImages(), result) || kxImageIndexValid(GetHotImages(), result)) return result;
  return -1;
}

bool TkxCustomTabControlProperties::DoDrawTab(int ATabVisibleIndex) {
  if (!FOwnerDraw || !FOnDrawTab) return false;
  bool defaultDraw = true;
  FOnDrawTab(this, FTabs->GetTabsByVisibleIndex(ATabVisibleIndex), defaultDraw);
  return !defaultDraw;
}

void TkxCustomTabControlProperties::DoDrawTabEx(int ATabVisibleIndex, TFont* AFont) {
  InvokeEvent(FOnDrawTabEx, this, FTabs->GetTabsByVisibleIndex(ATabVisibleIndex), AFont);
}

void TkxCustomTabControlProperties::DoPrepareTabCanvasFont(TkxTab* ATab, TkxCanvas* ACanvas) {
  InvokeEvent(FOnPrepareTabCanvasFont, ATab, ACanvas);
}

void TkxCustomTabControlProperties::SetTabIndex(int AValue) {
  if (IsLoading()) {
    FTabIndex = AValue;
    return;
  }
  if (AValue < -1 || AValue >= FTabs->GetCount()) return;
  if (AValue != -1 && SelectsVisibleTabsOnly() && !FTabs->GetTabs(AValue)->GetVisible()) AValue = -1;
  if (AValue == FTabIndex || !AskCanChange(AValue)) return;
  for (int i = 0; i < FTabs->GetCount(); ++i) FTabs->GetTabs(i)->FSelected = i == AValue;
  FTabIndex = AValue;
  SetModified();
  NotifyTabChange();
  Changed(pctHard);
}

bool TkxCustomTabControlProperties::AskCanChange(int) {
  bool allow = true;
  if (!UpdatesLocked()) InvokeEvent(FOnChanging, this, allow);
  return allow;
}

void TkxCustomTabControlProperties::NotifyTabChange() {
  if (!UpdatesLocked()) InvokeEvent(FOnChange, this);
}

// A form designer would be told here; at run time there is none.
void TkxCustomTabControlProperties::SetModified() {}

// --- the tab control ---------------------------------------------------------------------------------------

TkxCustomTabControl::TkxCustomTabControl(TComponent* AOwner)
    : TkxCustomTabControl(AOwner, TkxCustomTabControlProperties::StaticClass()) {}

TkxCustomTabControl::TkxCustomTabControl(TComponent* AOwner,
                                         TkxCustomTabControlPropertiesClass APropertiesClass)
    : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                   csOpaque,          csDoubleClicks, csParentBackground};
  SetBounds(0, 0, 289, 193);
  FColor = clBtnFace;
  FParentColor = false;
  FBrush->SetColor(FColor);
  FProperties = APropertiesClass.Create(this);
  FProperties->SetOnChanged(
      TkxCustomTabControlPropertiesChangedEvent(this, &TkxCustomTabControl::PropertiesChanged));
  FProperties->SetOnChange(TNotifyEvent(this, &TkxCustomTabControl::PropertiesChange));
  FProperties->SetOnChanging(TkxTabChangingEvent(this, &TkxCustomTabControl::PropertiesChanging));
  FProperties->SetOnStyleChanged(TNotifyEvent(this, &TkxCustomTabControl::PropertiesStyleChanged));
  GetTabs()->GetChangedHandlers()->Add(TkxEventHandler(this, &TkxCustomTabControl::TabsChanged));
  FLookAndFeel = NewObject<TkxLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxCustomTabControl::LookAndFeelChanged));
  SetTabStop(true);
}

TkxCustomTabControl::~TkxCustomTabControl() {
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FProperties);
}

void TkxCustomTabControl::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TkxCustomTabControl::SetFocusable(bool AValue) { FFocusable = AValue; }

bool TkxCustomTabControl::CanFocus() { return TCustomControl::CanFocus() && FFocusable; }

void TkxCustomTabControl::PropertiesChanged(TObject*, TkxCustomTabControlPropertiesChangedType AType) {
  if (AType == pctLight)
    Invalidate();
  else
    RequestLayout();
}

void TkxCustomTabControl::PropertiesChange(TObject*) {
  if (FChangeEventLockCount == 0) InvokeEvent(FOnChange, this);
}

void TkxCustomTabControl::PropertiesChanging(TObject*, bool& AAllowChange) {
  if (!FOnChanging) return;
  if (FChangeEventLockCount > 0) {
    AAllowChange = false;
    return;
  }
  ++FChangeEventLockCount;
  try {
    FOnChanging(this, AAllowChange);
  } catch (...) {
    --FChangeEventLockCount;
    throw;
  }
  --FChangeEventLockCount;
}

void TkxCustomTabControl::PropertiesStyleChanged(TObject*) { RequestLayout(); }

void TkxCustomTabControl::LookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) { RequestLayout(); }

void TkxCustomTabControl::TabsChanged(TObject*, const void*) {
  if (!FProperties->UpdatesLocked()) RequestLayout();
}

int TkxCustomTabControl::GetShownTabCount() const {
  TkxTabs* tabs = GetTabs();
  int count = 0;
  for (int i = 0; i < tabs->GetCount(); ++i)
    if (tabs->GetTabs(i)->GetVisible()) ++count;
  return count;
}

TkxTab* TkxCustomTabControl::GetShownTab(int AVisibleIndex) const {
  TkxTabs* tabs = GetTabs();
  for (int i = 0; AVisibleIndex >= 0 && i < tabs->GetCount(); ++i)
    if (tabs->GetTabs(i)->GetVisible() && AVisibleIndex-- == 0) return tabs->GetTabs(i);
  return nullptr;
}

int TkxCustomTabControl::GetShownTabIndex(const TkxTab* ATab) const {
  if (!ATab || !ATab->GetVisible()) return -1;
  TkxTabs* tabs = GetTabs();
  int result = 0;
  for (int i = 0; i < tabs->GetCount(); ++i) {
    TkxTab* tab = tabs->GetTabs(i);
    if (tab == ATab) return result;
    if (tab->GetVisible()) ++result;
  }
  return -1;
}

void TkxCustomTabControl::RequestLayout() {
  TComponentState state = GetComponentState();
  if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
  Realign();
  Invalidate();
}

void TkxCustomTabControl::CMFontChanged(TMessage& AMessage) {
  TWinControl::CMFontChanged(AMessage);
  RequestLayout();
}

void TkxCustomTabControl::CMEnabledChanged(TMessage& AMessage) {
  TWinControl::CMEnabledChanged(AMessage);
  Invalidate();
}

void TkxCustomTabControl::WMSetFocus(TWMSetFocus& AMessage) {
  TWinControl::WMSetFocus(AMessage);
  Invalidate();
}

void TkxCustomTabControl::WMKillFocus(TWMKillFocus& AMessage) {
  TWinControl::WMKillFocus(AMessage);
  Invalidate();
}

// --- layout ------------------------------------------------------------------------------------------------

int TkxCustomTabControl::TabRowHeight() {
  if (GetHideTabs() || GetShownTabCount() == 0) return 0;
  return text_size(GetFont(), u"Wg").cy + 2 * kTabTextVertIndent + kSelectedTabLift;
}

// The selected tab stands out of the row and overlaps its neighbours by the lift.
void TkxCustomTabControl::CalculateTabRects(std::vector<TRect>& ARects) {
  ARects.clear();
  int row = TabRowHeight();
  if (row == 0) return;
  int x = kSelectedTabLift;
  TkxTabs* tabs = GetTabs();
  for (int i = 0; i < tabs->GetCount(); ++i) {
    TkxTab* tab = tabs->GetTabs(i);
    if (!tab->GetVisible()) continue;
    int width = text_size(GetFont(), tab->GetCaption()).cx + 2 * kTabTextIndent;
    TRect r(x, kSelectedTabLift, x + width, row);
    if (tab->GetSelected()) r = TRect(x - kSelectedTabLift, 0, x + width + kSelectedTabLift, row + 1);
    ARects.push_back(r);
    x += width;
  }
}

TRect TkxCustomTabControl::GetTabRect(int AVisibleIndex) {
  std::vector<TRect> rects;
  CalculateTabRects(rects);
  if (AVisibleIndex < 0 || AVisibleIndex >= static_cast<int>(rects.size())) return TRect();
  return rects[static_cast<std::size_t>(AVisibleIndex)];
}

int TkxCustomTabControl::VisibleIndexOfTabAt(int X, int Y) {
  std::vector<TRect> rects;
  CalculateTabRects(rects);
  TkxTab* selected = GetTabIndex() >= 0 ? GetTabs()->GetTabs(GetTabIndex()) : nullptr;
  int selectedVisible = GetShownTabIndex(selected);
  TPoint p(X, Y);
  // The selected tab lies over its neighbours, so it answers first.
  if (selectedVisible >= 0 && selectedVisible < static_cast<int>(rects.size()) &&
      rects[static_cast<std::size_t>(selectedVisible)].Contains(p))
    return selectedVisible;
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(p)) return static_cast<int>(i);
  return -1;
}

int TkxCustomTabControl::IndexOfTabAt(int X, int Y) {
  TkxTab* tab = GetShownTab(VisibleIndexOfTabAt(X, Y));
  return tab ? tab->GetIndex() : -1;
}

TRect TkxCustomTabControl::GetPageClientRect() {
  TRect r(0, TabRowHeight(), GetWidth(), GetHeight());
  r.Inflate(-(kPageFrameWidth + kPageIndent), -(kPageFrameWidth + kPageIndent));
  r.Right = std::max(r.Right, r.Left);
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

void TkxCustomTabControl::AdjustClientRect(TRect& ARect) { ARect = GetPageClientRect(); }

// --- painting ----------------------------------------------------------------------------------------------

void TkxCustomTabControl::Paint() {
  TCanvas* canvas = GetCanvas();
  int row = TabRowHeight();
  TColor face = GetColor();
  TColor rowColor = GetParent() ? GetParent()->GetColor() : face;
  fill(canvas, TRect(0, 0, GetWidth(), row), rowColor);
  // The raised frame of the page area: light above and left, dark below and right.
  TRect frame(0, row, GetWidth(), GetHeight());
  fill(canvas, frame, face);
  hline(canvas, frame.Left, frame.Right - 1, frame.Top, clBtnHighlight);
  vline(canvas, frame.Left, frame.Top, frame.Bottom - 1, clBtnHighlight);
  hline(canvas, frame.Left, frame.Right, frame.Bottom - 1, cl3DDkShadow);
  vline(canvas, frame.Right - 1, frame.Top, frame.Bottom, cl3DDkShadow);
  hline(canvas, frame.Left + 1, frame.Right - 1, frame.Bottom - 2, clBtnShadow);
  vline(canvas, frame.Right - 2, frame.Top + 1, frame.Bottom - 1, clBtnShadow);

  std::vector<TRect> rects;
  CalculateTabRects(rects);
  canvas->SetFont(GetFont());
  int selected = -1;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    TkxTab* tab = GetShownTab(i);
    if (tab->GetSelected())
      selected = i;
    else
      PaintTab(canvas, rects[static_cast<std::size_t>(i)], tab, false);
  }
  if (selected >= 0) PaintTab(canvas, rects[static_cast<std::size_t>(selected)], GetShownTab(selected), true);
}

void TkxCustomTabControl::PaintTab(TCanvas* ACanvas, const TRect& ARect, TkxTab* ATab, bool ASelected) {
  const TRect& r = ARect;
  // A selected tab runs over the frame's top line, which joins it to the page.
  fill(ACanvas, TRect(r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom), GetColor());
  vline(ACanvas, r.Left, r.Top + 2, r.Bottom, clBtnHighlight);
  fill(ACanvas, TRect(r.Left + 1, r.Top + 1, r.Left + 2, r.Top + 2), clBtnHighlight);
  hline(ACanvas, r.Left + 2, r.Right - 2, r.Top, clBtnHighlight);
  vline(ACanvas, r.Right - 2, r.Top + 1, r.Bottom - (ASelected ? 1 : 0), clBtnShadow);
  vline(ACanvas, r.Right - 1, r.Top + 2, r.Bottom - (ASelected ? 1 : 0), cl3DDkShadow);
  fill(ACanvas, TRect(r.Right - 2, r.Top + 1, r.Right - 1, r.Top + 2), cl3DDkShadow);

  String caption = ATab->GetCaption();
  HDC dc = ACanvas->GetHandle();
  bool enabled = ATab->GetEnabled() && GetEnabled();
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(enabled ? GetFont()->GetColor() : clGrayText)));
  SetBkMode(dc, TRANSPARENT);
  RECT textRect = TRect(r.Left, r.Top, r.Right, ASelected ? r.Bottom - 1 : r.Bottom);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  if (ASelected && Focused()) {
    TRect focus(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 2);
    ACanvas->GetBrush()->SetColor(GetColor());
    ACanvas->DrawFocusRect(focus);
  }
}

// --- input -------------------------------------------------------------------------------------------------

void TkxCustomTabControl::TabClick(int AVisibleIndex) {
  TkxTab* tab = GetShownTab(AVisibleIndex);
  if (!tab || (!tab->GetEnabled() && !FProperties->GetAllowDisabledTabAccess())) return;
  SetTabIndex(tab->GetIndex());
}

int TkxCustomTabControl::FindNextTab(int AStart, int ADirection, bool ACircular) {
  int count = GetShownTabCount();
  int index = AStart;
  for (int n = 0; n < count; ++n) {
    index += ADirection;
    if (index < 0 || index >= count) {
      if (!ACircular) return -1;
      index = (index + count) % count;
    }
    if (index == AStart) return -1;
    TkxTab* tab = GetShownTab(index);
    if (tab->GetEnabled() || FProperties->GetAllowDisabledTabAccess()) return index;
  }
  return -1;
}

void TkxCustomTabControl::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  int index = VisibleIndexOfTabAt(X, Y);
  if (index < 0) return;
  TkxTab* tab = GetShownTab(index);
  // Only a press on the tab already selected takes the focus, as the platform's tab controls do.
  if (tab->GetSelected() && CanFocus() && !Focused()) SetFocus();
  TabClick(index);
}

namespace {
int selected_visible_index(TkxCustomTabControl* AControl) {
  int index = AControl->GetTabIndex();
  return index < 0 ? -1 : AControl->GetShownTabIndex(AControl->GetTabs()->GetTabs(index));
}
} // namespace

void TkxCustomTabControl::KeyDown(WORD& AKey, TShiftState AShift) {
  TCustomControl::KeyDown(AKey, AShift);
  if (AKey == 0 || AShift.Contains(ssCtrl) || AShift.Contains(ssAlt)) return;
  int count = GetShownTabCount();
  int current = selected_visible_index(this);
  int target = -1;
  switch (AKey) {
  case VK_LEFT:
  case VK_UP:
    target = FindNextTab(current < 0 ? count : current, -1, false);
    break;
  case VK_RIGHT:
  case VK_DOWN:
    target = FindNextTab(current, +1, false);
    break;
  case VK_HOME:
    target = FindNextTab(-1, +1, false);
    break;
  case VK_END:
    target = FindNextTab(count, -1, false);
    break;
  default:
    return;
  }
  AKey = 0;
  if (target >= 0) TabClick(target);
}

void TkxCustomTabControl::WMGetDlgCode(TMessage& AMessage) {
  TWinControl::WMGetDlgCode(AMessage);
  AMessage.Result |= DLGC_WANTARROWS;
}

// Ctrl+Tab turns the pages from anywhere inside the control; a page control nested in a page
// answers first.
void TkxCustomTabControl::CMDialogKey(TCMDialogKey& AMessage) {
  bool focusInside = HandleAllocated() && (Focused() || IsChild(GetHandle(), GetFocus()));
  if (!focusInside || AMessage.CharCode != VK_TAB ||
      !KeyDataToShiftState(AMessage.KeyData).Contains(ssCtrl)) {
    TCustomControl::CMDialogKey(AMessage);
    return;
  }
  TCustomControl::CMDialogKey(AMessage);
  if (AMessage.Result != 0) return;
  int direction = KeyDataToShiftState(AMessage.KeyData).Contains(ssShift) ? -1 : +1;
  int current = selected_visible_index(this);
  if (current < 0) current = direction > 0 ? -1 : GetShownTabCount();
  int target = FindNextTab(current, direction, true);
  if (target >= 0) TabClick(target);
  AMessage.Result = 1;
}
