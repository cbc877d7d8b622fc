/*
 * Lays out, paints and operates a control with one row of tabs above a framed page area. Tab
 * rectangles are not stored: painting, hit testing and the page area work them out afresh from the
 * font, the captions and the visible tabs, so they agree as long as they share the same helpers.
 * Changes in the properties, tabs, font or look lead to a new layout or just a repaint. Mouse and
 * keyboard input is turned into a position among the visible tabs and ends in TabClick, which
 * selects by the tab's index among all tabs. Keeping those two kinds of index apart is essential
 * when changing this code.
 */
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

KX_CLASS_INFO(TkxClassicTabControl) {
  C.Message(WM_GETDLGCODE, &TkxClassicTabControl::WMGetDlgCode);
  C.Message(CM_DIALOGKEY, &TkxClassicTabControl::CMDialogKey);
  C.Message(CM_FONTCHANGED, &TkxClassicTabControl::CMFontChanged);
  C.Message(CM_ENABLEDCHANGED, &TkxClassicTabControl::CMEnabledChanged);
  C.Message(WM_SETFOCUS, &TkxClassicTabControl::WMSetFocus);
  C.Message(WM_KILLFOCUS, &TkxClassicTabControl::WMKillFocus);
}

namespace {

// Space around a caption inside its tab, and how far the selected tab stands out of the row.
constexpr int kTabTextIndent = 6;
constexpr int kTabTextVertIndent = 3;
// Used for the top and both sides of the selected tab, and as the left margin of the row, so a
// selected first tab starts exactly at 0.
constexpr int kSelectedTabLift = 2;
// The frame of the page area and the gap between it and the pages.
constexpr int kPageFrameWidth = 2;
// Together with the frame this keeps pages 4 pixels away from each edge of the page area.
constexpr int kPageIndent = 2;

// Text sizes without the control's window: layout runs before the window exists.
TSize text_size(TFont* AFont, const String& AText) {
  // Uses the screen's device context. The previous font is selected back before the context is
  // released, so the control's font does not stay selected in it. An empty text is measured as one
  // space and so still has a height. The flags treat "&" as PaintTab does; a change to one must be
  // made in the other.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AFont->GetHandle());
  RECT r{0, 0, 0, 0};
  const String& text = AText.empty() ? String(u" ") : AText;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return TSize{r.right - r.left, r.bottom - r.top};
}

// Leaves the canvas brush in AColor, so code that needs a certain brush after a fill or a line has
// to set it again.
void fill(TCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  ACanvas->GetBrush()->SetColor(AColor);
  ACanvas->FillRect(ARect);
}

// X2 is exclusive, as is Y2 in vline: a line from 0 to 10 covers pixels 0 to 9.
void hline(TCanvas* ACanvas, int X1, int X2, int Y, TColor AColor) {
  fill(ACanvas, TRect(X1, Y, X2, Y + 1), AColor);
}
void vline(TCanvas* ACanvas, int X, int Y1, int Y2, TColor AColor) {
  fill(ACanvas, TRect(X, Y1, X + 1, Y2), AColor);
}

} // namespace

// --- the tab control ---------------------------------------------------------------------------------------

TkxClassicTabControl::TkxClassicTabControl(TComponent* AOwner)
    : TkxClassicTabControl(AOwner, TkxCustomTabControlProperties::StaticClass()) {}

TkxClassicTabControl::TkxClassicTabControl(TComponent* AOwner,
                                           TkxCustomTabControlPropertiesClass APropertiesClass)
    : TCustomControl(AOwner) {
  // csOpaque promises that Paint covers the whole client area. It does so by filling the row and
  // everything below it, and must go on doing so.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                   csOpaque,          csDoubleClicks, csParentBackground};
  SetBounds(0, 0, 289, 193);
  FColor = clBtnFace;
  FParentColor = false;
  FBrush->SetColor(FColor);
  // The class is passed in, so a derived control can supply its own kind of properties without
  // repeating the wiring below.
  FProperties = APropertiesClass.Create(this);
  FProperties->SetOnChanged(
      TkxCustomTabControlPropertiesChangedEvent(this, &TkxClassicTabControl::PropertiesChanged));
  FProperties->SetOnChange(TNotifyEvent(this, &TkxClassicTabControl::PropertiesChange));
  FProperties->SetOnChanging(TkxTabChangingEvent(this, &TkxClassicTabControl::PropertiesChanging));
  FProperties->SetOnStyleChanged(TNotifyEvent(this, &TkxClassicTabControl::PropertiesStyleChanged));
  GetTabs()->GetChangedHandlers()->Add(TkxEventHandler(this, &TkxClassicTabControl::TabsChanged));
  FLookAndFeel = NewObject<TkxLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxClassicTabControl::LookAndFeelChanged));
  SetTabStop(true);
}

TkxClassicTabControl::~TkxClassicTabControl() {
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FProperties);
}

void TkxClassicTabControl::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  // Without these styles a change of size does not invalidate the whole window, which reduces
  // flicker.
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TkxClassicTabControl::SetFocusable(bool AValue) { FFocusable = AValue; }

// FFocusable can only take the focus away; a control the framework holds unfit for it stays so.
bool TkxClassicTabControl::CanFocus() { return TCustomControl::CanFocus() && FFocusable; }

void TkxClassicTabControl::PropertiesChanged(TObject*, TkxCustomTabControlPropertiesChangedType AType) {
  // A light change leaves sizes as they are and needs a repaint only; other kinds may move tabs
  // and pages.
  if (AType == pctLight)
    Invalidate();
  else
    RequestLayout();
}

void TkxClassicTabControl::PropertiesChange(TObject*) {
  // Silent while an OnChanging handler is running, because the change being asked about is not yet
  // decided.
  if (FChangeEventLockCount == 0) InvokeEvent(FOnChange, this);
}

// Asks the OnChanging handler whether the selection may change. If that handler itself tries to
// change the tab, the nested request is refused here without calling it again, which prevents
// recursion. Without a handler AAllowChange keeps the value it came with.
void TkxClassicTabControl::PropertiesChanging(TObject*, bool& AAllowChange) {
  if (!FOnChanging) return;
  if (FChangeEventLockCount > 0) {
    AAllowChange = false;
    return;
  }
  ++FChangeEventLockCount;
  try {
    FOnChanging(this, AAllowChange);
  } catch (...) {
    // The lock must also be released when the handler throws; otherwise later changes would be
    // refused and OnChange would stay silent.
    --FChangeEventLockCount;
    throw;
  }
  --FChangeEventLockCount;
}

void TkxClassicTabControl::PropertiesStyleChanged(TObject*) { RequestLayout(); }

void TkxClassicTabControl::LookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) { RequestLayout(); }

void TkxClassicTabControl::TabsChanged(TObject*, const void*) {
  // Edits made under the update lock do not each cause a layout.
  if (!FProperties->UpdatesLocked()) RequestLayout();
}

int TkxClassicTabControl::GetShownTabCount() const {
  TkxTabs* tabs = GetTabs();
  int count = 0;
  for (int i = 0; i < tabs->GetCount(); ++i)
    if (tabs->GetTabs(i)->GetVisible()) ++count;
  return count;
}

// Counts AVisibleIndex down at each visible tab and returns the one that meets 0. With tabs A,
// hidden B and C, position 1 gives C, whose own index is 2. A negative or too large position gives
// null.
TkxTab* TkxClassicTabControl::GetShownTab(int AVisibleIndex) const {
  TkxTabs* tabs = GetTabs();
  for (int i = 0; AVisibleIndex >= 0 && i < tabs->GetCount(); ++i)
    if (tabs->GetTabs(i)->GetVisible() && AVisibleIndex-- == 0) return tabs->GetTabs(i);
  return nullptr;
}

// The reverse of GetShownTab: the number of visible tabs before ATab, or -1 if it is null, hidden
// or not in this control.
int TkxClassicTabControl::GetShownTabIndex(const TkxTab* ATab) const {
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

// Does nothing while the control is being loaded or destroyed, when its tabs and pages may be
// incomplete. Otherwise Realign places the pages through AdjustClientRect before the repaint.
void TkxClassicTabControl::RequestLayout() {
  TComponentState state = GetComponentState();
  if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
  Realign();
  Invalidate();
}

void TkxClassicTabControl::CMFontChanged(TMessage& AMessage) {
  TWinControl::CMFontChanged(AMessage);
  RequestLayout();
}

void TkxClassicTabControl::CMEnabledChanged(TMessage& AMessage) {
  TWinControl::CMEnabledChanged(AMessage);
  Invalidate();
}

void TkxClassicTabControl::WMSetFocus(TWMSetFocus& AMessage) {
  TWinControl::WMSetFocus(AMessage);
  // The focus rectangle on the selected tab appears or disappears with the focus, so both focus
  // handlers repaint.
  Invalidate();
}

void TkxClassicTabControl::WMKillFocus(TWMKillFocus& AMessage) {
  TWinControl::WMKillFocus(AMessage);
  Invalidate();
}

// --- layout ------------------------------------------------------------------------------------------------

int TkxClassicTabControl::TabRowHeight() {
  // A height of 0 stands for "no row", and the other layout methods rely on it.
  if (GetHideTabs() || GetShownTabCount() == 0) return 0;
  // "Wg" has a tall letter and a descender, so the height does not depend on the captions. A text
  // height of 13 gives 13 + 6 + 2 = 21.
  return text_size(GetFont(), u"Wg").cy + 2 * kTabTextVertIndent + kSelectedTabLift;
}

// The selected tab stands out of the row and overlaps its neighbours by the lift.
void TkxClassicTabControl::CalculateTabRects(std::vector<TRect>& ARects) {
  // Gives one rectangle per visible tab, in order, so a position in ARects is the one GetShownTab
  // takes. With captions 20 and 30 wide and a row of 21, the tabs are (2, 2, 34, 21) and (34, 2,
  // 76, 21). If the first is selected it grows to (0, 0, 36, 22), while the second stays where it
  // was.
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
    if (IsTabDrawnSelected(tab)) r = TRect(x - kSelectedTabLift, 0, x + width + kSelectedTabLift, row + 1);
    ARects.push_back(r);
    x += width;
  }
}

TRect TkxClassicTabControl::GetTabRect(int AVisibleIndex) {
  std::vector<TRect> rects;
  CalculateTabRects(rects);
  if (AVisibleIndex < 0 || AVisibleIndex >= static_cast<int>(rects.size())) return TRect();
  return rects[static_cast<std::size_t>(AVisibleIndex)];
}

int TkxClassicTabControl::VisibleIndexOfTabAt(int X, int Y) {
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

// Answers with the index among all tabs, not among the visible ones. A miss passes through as -1,
// for which GetShownTab gives null.
int TkxClassicTabControl::IndexOfTabAt(int X, int Y) {
  TkxTab* tab = GetShownTab(VisibleIndexOfTabAt(X, Y));
  return tab ? tab->GetIndex() : -1;
}

// For a control of 289 x 193 with a row of 21 this is (4, 25, 285, 189). In a control too small
// for the insets the right and bottom edges are held at the left and top, so the size never turns
// negative.
TRect TkxClassicTabControl::GetPageClientRect() {
  TRect r(0, TabRowHeight(), GetWidth(), GetHeight());
  r.Inflate(-(kPageFrameWidth + kPageIndent), -(kPageFrameWidth + kPageIndent));
  r.Right = std::max(r.Right, r.Left);
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

void TkxClassicTabControl::AdjustClientRect(TRect& ARect) { ARect = GetPageClientRect(); }

// --- painting ----------------------------------------------------------------------------------------------

void TkxClassicTabControl::Paint() {
  TCanvas* canvas = GetCanvas();
  int row = TabRowHeight();
  TColor face = GetColor();
  // The strip behind the tabs takes the parent's colour, so only the tabs and the page area look
  // like part of the control.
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
  // PaintTab draws captions through the canvas handle without choosing a font, so it depends on
  // this line.
  canvas->SetFont(GetFont());
  int selected = -1;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    // The selected tab is only remembered in this loop and painted last, since it overlaps its
    // neighbours and they would otherwise cover its edges.
    TkxTab* tab = GetShownTab(i);
    if (IsTabDrawnSelected(tab))
      selected = i;
    else
      PaintTab(canvas, rects[static_cast<std::size_t>(i)], tab, false);
  }
  if (selected >= 0) PaintTab(canvas, rects[static_cast<std::size_t>(selected)], GetShownTab(selected), true);
}

void TkxClassicTabControl::PaintTab(TCanvas* ACanvas, const TRect& ARect, TkxTab* ATab, bool ASelected) {
  const TRect& r = ARect;
  // A selected tab runs over the frame's top line, which joins it to the page.
  fill(ACanvas, TRect(r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom), GetColor());
  vline(ACanvas, r.Left, r.Top + 2, r.Bottom, clBtnHighlight);
  fill(ACanvas, TRect(r.Left + 1, r.Top + 1, r.Left + 2, r.Top + 2), clBtnHighlight);
  hline(ACanvas, r.Left + 2, r.Right - 2, r.Top, clBtnHighlight);
  // The selected tab's rectangle reaches one pixel row further down, onto the frame's top line.
  // Its right edges stop above that row, so the frame's light line resumes beneath them.
  vline(ACanvas, r.Right - 2, r.Top + 1, r.Bottom - (ASelected ? 1 : 0), clBtnShadow);
  vline(ACanvas, r.Right - 1, r.Top + 2, r.Bottom - (ASelected ? 1 : 0), cl3DDkShadow);
  fill(ACanvas, TRect(r.Right - 2, r.Top + 1, r.Right - 1, r.Top + 2), cl3DDkShadow);

  String caption = ATab->GetCaption();
  HDC dc = ACanvas->GetHandle();
  // A disabled control greys all its captions, a disabled tab only its own.
  bool enabled = ATab->GetEnabled() && GetEnabled();
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(enabled ? GetFont()->GetColor() : clGrayText)));
  SetBkMode(dc, TRANSPARENT);
  // Leaves out the extra bottom row of the selected tab. With a row of 21 its text is centred
  // between 0 and 21 instead of 2 and 21, and so rises by one pixel with the tab.
  RECT textRect = TRect(r.Left, r.Top, r.Right, ASelected ? r.Bottom - 1 : r.Bottom);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  if (ASelected && Focused()) {
    TRect focus(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 2);
    // The edge drawing above left the brush in the dark shadow colour.
    ACanvas->GetBrush()->SetColor(GetColor());
    ACanvas->DrawFocusRect(focus);
  }
}

// --- input -------------------------------------------------------------------------------------------------

void TkxClassicTabControl::TabClick(int AVisibleIndex) {
  // Mouse and keys both end here. An unknown position, or a disabled tab when access to those is
  // not allowed, is ignored.
  TkxTab* tab = GetShownTab(AVisibleIndex);
  if (!tab || (!tab->GetEnabled() && !FProperties->GetAllowDisabledTabAccess())) return;
  SetTabIndex(tab->GetIndex());
}

// Looks for the next selectable position from AStart, not counting AStart itself. AStart may lie
// just outside the row: -1 going forward tries position 0 first, and the tab count going backward
// tries the last. With three tabs and ACircular, a step forward from 2 gives 3, then (3 + 3) % 3 =
// 0. The answer is -1 if no other tab qualifies.
int TkxClassicTabControl::FindNextTab(int AStart, int ADirection, bool ACircular) {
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

void TkxClassicTabControl::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  int index = VisibleIndexOfTabAt(X, Y);
  if (index < 0) return;
  TkxTab* tab = GetShownTab(index);
  // Only a press on the tab already selected takes the focus, as the platform's tab controls do.
  if (IsTabDrawnSelected(tab) && CanFocus() && !Focused()) SetFocus();
  // Must stay after the focus test: selecting first could make any pressed tab count as already
  // selected and take the focus.
  TabClick(index);
}

namespace {
// Gives -1 both when nothing is selected and when the selected tab is hidden.
int selected_visible_index(TkxClassicTabControl* AControl) {
  int index = AControl->GetTabIndex();
  return index < 0 ? -1 : AControl->GetShownTabIndex(AControl->GetTabs()->GetTabs(index));
}
} // namespace

void TkxClassicTabControl::KeyDown(WORD& AKey, TShiftState AShift) {
  TCustomControl::KeyDown(AKey, AShift);
  // The inherited handler may have used up the key by setting it to 0. Keys with Ctrl or Alt are
  // left for others.
  if (AKey == 0 || AShift.Contains(ssCtrl) || AShift.Contains(ssAlt)) return;
  int count = GetShownTabCount();
  int current = selected_visible_index(this);
  int target = -1;
  switch (AKey) {
  case VK_LEFT:
  case VK_UP:
    // With nothing selected, left starts behind the last tab, while right can use the -1 as it is
    // and starts before the first. Neither wraps around.
    target = FindNextTab(current < 0 ? count : current, -1, false);
    break;
  case VK_RIGHT:
  case VK_DOWN:
    target = FindNextTab(current, +1, false);
    break;
  case VK_HOME:
    // Starting from outside the row makes Home and End pass over disabled tabs at the ends.
    target = FindNextTab(-1, +1, false);
    break;
  case VK_END:
    target = FindNextTab(count, -1, false);
    break;
  default:
    return;
  }
  // The key counts as used even when there is no tab to go to, such as Left on the first one.
  AKey = 0;
  if (target >= 0) TabClick(target);
}

void TkxClassicTabControl::WMGetDlgCode(TMessage& AMessage) {
  TWinControl::WMGetDlgCode(AMessage);
  // Without this flag a dialog would use the arrow keys to move between controls, and KeyDown
  // would not see them.
  AMessage.Result |= DLGC_WANTARROWS;
}

// Ctrl+Tab turns the pages from anywhere inside the control; a page control nested in a page
// answers first.
void TkxClassicTabControl::CMDialogKey(TCMDialogKey& AMessage) {
  // The window is checked for first, because asking for the handle would otherwise create it.
  bool focusInside = HandleAllocated() && (Focused() || IsChild(GetHandle(), GetFocus()));
  if (!focusInside || AMessage.CharCode != VK_TAB ||
      !KeyDataToShiftState(AMessage.KeyData).Contains(ssCtrl)) {
    TCustomControl::CMDialogKey(AMessage);
    return;
  }
  // The inherited handler passes the key on to the controls inside, and a result other than 0
  // means one of them has turned its pages.
  TCustomControl::CMDialogKey(AMessage);
  if (AMessage.Result != 0) return;
  int direction = KeyDataToShiftState(AMessage.KeyData).Contains(ssShift) ? -1 : +1;
  int current = selected_visible_index(this);
  // With no visible selection the search starts just outside the row, so forward reaches the first
  // tab and backward the last.
  if (current < 0) current = direction > 0 ? -1 : GetShownTabCount();
  int target = FindNextTab(current, direction, true);
  if (target >= 0) TabClick(target);
  // Set even if no other tab could be selected, so that an enclosing page control does not turn
  // its own pages instead.
  AMessage.Result = 1;
}
