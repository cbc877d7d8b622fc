/*
 * Keeps an ordered list of sheets, draws a tab for each sheet whose tab flag is on, and shows the
 * active sheet below the tabs. A sheet joins through SetPageControl, and the back pointer in the
 * sheet and the list in the control are kept in step; the destructor on either side cuts the link.
 * Page switches from code, mouse or keyboard end in SetActivePage, while those made by the user
 * first pass ChangeActivePage, which adds the events. Tab positions are not stored: painting and
 * hit testing both work them out from the captions and the font through TabRect.
 */
#include "platform/framework/PageControl.h"

#include <algorithm>

#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TTabSheet) {
  C.Property(u"Caption", &TTabSheet::GetCaption, &TTabSheet::SetCaption);
  C.Property(u"PageIndex", &TTabSheet::GetPageIndex, &TTabSheet::SetPageIndex);
  C.Property(u"TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible).Default(true);
  // CMTextChanged is called nowhere else here, so this entry is what makes a new caption repaint
  // the tabs, whose widths depend on it.
  C.Message(CM_TEXTCHANGED, &TTabSheet::CMTextChanged);
}
KX_CLASS_INFO(TPageControl) {
  C.Property(u"Align", &TPageControl::GetAlign, &TPageControl::SetAlign).Default(alNone);
  C.Property(u"ActivePage", &TPageControl::GetActivePage, &TPageControl::SetActivePage);
  C.Property(u"OnChange", &TPageControl::GetOnChange, &TPageControl::SetOnChange);
  C.Message(CM_DIALOGKEY, &TPageControl::CMDialogKey);
  C.Message(CM_FONTCHANGED, &TPageControl::CMFontChanged);
}

namespace {

// Tabs leave this much room around their caption; the active one stands out by two pixels around.
constexpr int kTabTextMargin = 3;
// The total for top and bottom together, while kTabTextMargin is counted once per side.
constexpr int kTabTextHeightMargin = 6;
constexpr int kActiveTabGrow = 2;
constexpr int kFirstTabLeft = 2;

} // namespace

// --- the sheet --------------------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // A sheet starts hidden and is shown by SetActivePage when its turn comes.
  FVisible = false;
  SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

// The order matters: the old control drops the sheet first, then the parent changes, and
// InsertPage comes last because it may activate the sheet at once, which brings it to the front
// and shows it within its new parent.
void TTabSheet::SetPageControl(TPageControl* AValue) {
  if (FPageControl == AValue) return;
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(AValue);
  if (AValue) AValue->InsertPage(this);
}

int TTabSheet::GetPageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int AValue) {
  if (FPageControl) FPageControl->MovePage(this, AValue);
}

// Counts the visible tabs before this sheet. With pages A, B and C where B has no tab, C has page
// index 2 but tab index 1.
int TTabSheet::GetTabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int index = 0;
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return index;
    if (page->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool AValue) {
  if (FTabVisible == AValue) return;
  // Set before the search below: FindNextPage can come back round to this sheet, and the cleared
  // flag makes it skip it and return null when no other tab is left.
  FTabVisible = AValue;
  if (!FPageControl) return;
  // The active page loses its tab: the next page with a tab takes over.
  if (!AValue && FPageControl->FActivePage == this)
    FPageControl->SetActivePage(FPageControl->FindNextPage(this, true, true));
  FPageControl->TabsChanged();
}

void TTabSheet::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(GetClientRect());
}

void TTabSheet::CMTextChanged(TMessage&) {
  if (FPageControl) FPageControl->TabsChanged();
}

// --- the page control -------------------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csDoubleClicks, csOpaque};
  FTabStop = true;
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // The sheets outlive the control only as orphans: they must not call back.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

void TPageControl::InsertPage(TTabSheet* APage) {
  FPages.push_back(APage);
  // Must be set before SetActivePage, which ignores a sheet that does not point back to this
  // control.
  APage->FPageControl = this;
  if (!FActivePage && APage->FTabVisible) SetActivePage(APage);
  TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* APage) {
  auto it = std::find(FPages.begin(), FPages.end(), APage);
  if (it == FPages.end()) return;
  // The successor is looked up before the erase, since the search starts from APage's place in the
  // list. With A, B and C all having tabs, removing the active B picks C, and removing the active
  // C wraps to A.
  TTabSheet* next = FActivePage == APage ? FindNextPage(APage, true, true) : FActivePage;
  // The search ends on its starting page, so a lone sheet with a tab finds itself.
  if (next == APage) next = nullptr;
  FPages.erase(it);
  APage->FPageControl = nullptr;
  if (FActivePage == APage) {
    // Cleared first so that SetActivePage sees no old page and makes no calls on APage, which may
    // be in the middle of its destructor.
    FActivePage = nullptr;
    SetActivePage(next);
  }
  TabsChanged();
}

void TPageControl::MovePage(TTabSheet* APage, int AIndex) {
  auto it = std::find(FPages.begin(), FPages.end(), APage);
  if (it == FPages.end()) return;
  FPages.erase(it);
  // The list is already one shorter here, so its size is the last valid place. With three pages,
  // an index of 5 becomes 2 and the page goes to the end; a negative index becomes 0.
  AIndex = std::clamp(AIndex, 0, static_cast<int>(FPages.size()));
  FPages.insert(FPages.begin() + AIndex, APage);
  TabsChanged();
}

void TPageControl::TabsChanged() {
  if (!GetComponentState().Contains(csDestroying)) Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* AValue) {
  // Null passes and leaves no page active; a sheet of another control is ignored.
  if (AValue && AValue->FPageControl != this) return;
  if (FActivePage == AValue) return;
  TCustomForm* form = GetParentForm(this);
  TTabSheet* old = FActivePage;
  FActivePage = AValue;
  if (AValue) {
    AValue->BringToFront();
    AValue->SetVisible(true);
  }
  if (old) {
    // The focus may not stay on a control that is about to hide.
    if (form && form->GetActiveControl() && old->ContainsControl(form->GetActiveControl()))
      form->SetActiveControl(CanFocus() ? this : nullptr);
    old->SetVisible(false);
  }
  Invalidate();
}

void TPageControl::SetActivePageIndex(int AValue) {
  // An index out of range clears the active page instead of failing.
  SetActivePage(AValue >= 0 && AValue < GetPageCount() ? FPages[static_cast<size_t>(AValue)] : nullptr);
}

int TPageControl::GetTabCount() const {
  return static_cast<int>(std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->FTabVisible; }));
}

TTabSheet* TPageControl::GetTabPage(int AIndex) const {
  // The index is counted down only on pages with a tab, because the flag is tested first. A
  // negative index never reaches zero and gives null.
  for (TTabSheet* page : FPages)
    if (page->FTabVisible && AIndex-- == 0) return page;
  return nullptr;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* ACurrentPage, bool AGoForward, bool ACheckTabVisible) const {
  if (FPages.empty()) return nullptr;
  int count = GetPageCount();
  auto it = std::find(FPages.begin(), FPages.end(), ACurrentPage);
  // For a page not in the list, or null, the start is chosen so that the first step lands on page
  // 0 going forward and on the last page going backward.
  int start = it == FPages.end() ? (AGoForward ? count - 1 : 0) : static_cast<int>(it - FPages.begin());
  int i = start;
  for (int step = 0; step < count; ++step) {
    // Adding count before the subtraction keeps the result from going negative: with 3 pages,
    // going back from 0 gives (0 + 2) % 3 = 2.
    i = AGoForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (!ACheckTabVisible || page->FTabVisible) return page;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool AGoForward) {
  TTabSheet* page = FindNextPage(FActivePage, AGoForward, true);
  if (page && page != FActivePage) ChangeActivePage(page);
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (FOnChanging) FOnChanging(this, allow);
  return allow;
}

void TPageControl::Change() { InvokeEvent(FOnChange, this); }

void TPageControl::ChangeActivePage(TTabSheet* APage) {
  // The sameness test comes first, so a click on the active tab asks no one and fires nothing.
  if (APage == FActivePage || !CanChange()) return;
  SetActivePage(APage);
  Change();
}

void TPageControl::ShowControl(TControl* AControl) {
  if (auto* page = dynamic_cast<TTabSheet*>(AControl); page && page->FPageControl == this) SetActivePage(page);
  TCustomControl::ShowControl(AControl);
}

int TPageControl::TabHeight() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(FFont);
  return canvas->TextHeight(u"0") + kTabTextHeightMargin;
}

// Adds up tab widths from the left until the target is reached, without the growth of the active
// tab. With captions 30 and 40 pixels wide, the tabs span 2 to 38 and 38 to 84.
TRect TPageControl::TabRect(int ATabIndex) {
  TTabSheet* target = GetTabPage(ATabIndex);
  if (!target) return TRect();
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(FFont);
  int top = kActiveTabGrow, height = TabHeight();
  int x = kFirstTabLeft;
  for (TTabSheet* page : FPages) {
    if (!page->FTabVisible) continue;
    String caption = page->GetCaption();
    RECT measure{0, 0, 0, 0};
    // DT_CALCRECT only measures the text into the rectangle and draws nothing.
    DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &measure,
              DT_CALCRECT | DT_SINGLELINE);
    int width = (measure.right - measure.left) + 2 * kTabTextMargin;
    if (page == target) return TRect(x, top, x + width, top + height);
    x += width;
  }
  return TRect();
}

int TPageControl::IndexOfTabAt(int X, int Y) {
  for (int i = 0, n = GetTabCount(); i < n; ++i) {
    TRect r = TabRect(i);
    // The active tab is drawn larger than TabRect reports, so its clickable area grows too.
    if (GetTabPage(i) == FActivePage) r.Inflate(kActiveTabGrow, kActiveTabGrow);
    if (r.Contains(TPoint(X, Y))) return i;
  }
  return -1;
}

// The frame takes 4 pixels at the left, right and bottom but 2 at the top. A client area of 289 by
// 193 with tabs 19 high gives left 4, top 23, right 285, bottom 189.
TRect TPageControl::GetDisplayRect() {
  TRect r = GetClientRect();
  if (GetTabCount() > 0) r.Top += kActiveTabGrow + TabHeight();
  r.Inflate(-4, -4);
  r.Top -= 2;
  return r;
}

void TPageControl::AdjustClientRect(TRect& ARect) { ARect = GetDisplayRect(); }

void TPageControl::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(FFont);
  TRect client = GetClientRect();
  canvas->GetBrush()->SetColor(FParent ? FParent->GetColor() : clBtnFace);
  canvas->FillRect(client);
  HDC dc = canvas->GetHandle();
  // The frame of the page area: raised, like a button face.
  TRect frame = client;
  // The same sum as the bottom edge of a tab in TabRect, so the frame starts right where the tabs
  // end.
  if (GetTabCount() > 0) frame.Top += kActiveTabGrow + TabHeight();
  canvas->GetBrush()->SetColor(clBtnFace);
  canvas->FillRect(frame);
  RECT edge(frame);
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);

  // Code can activate a page that has no tab; then no tab is drawn as active.
  TTabSheet* active = FActivePage && FActivePage->FTabVisible ? FActivePage : nullptr;
  auto draw_tab = [&](int AIndex, bool AActive) {
    TRect r = TabRect(AIndex);
    if (AActive) {
      r.Inflate(kActiveTabGrow, 0);
      r.Top -= kActiveTabGrow;
      r.Bottom += 1; // over the frame's top line: the tab opens into its page
    }
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(r);
    // Left and top in the highlight colour with a cut corner, right in the shadows.
    canvas->GetPen()->SetColor(clBtnHighlight);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top + 2);
    canvas->LineTo(r.Left + 2, r.Top);
    canvas->LineTo(r.Right - 2, r.Top);
    canvas->GetPen()->SetColor(cl3DDkShadow);
    canvas->MoveTo(r.Right - 2, r.Top + 1);
    canvas->LineTo(r.Right - 1, r.Top + 2);
    canvas->LineTo(r.Right - 1, r.Bottom);
    canvas->GetPen()->SetColor(clBtnShadow);
    canvas->MoveTo(r.Right - 2, r.Top + 2);
    canvas->LineTo(r.Right - 2, r.Bottom);
    String caption = AIndex >= 0 ? GetTabPage(AIndex)->GetCaption() : String();
    RECT text(r);
    if (AActive) text.top += 1;
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ColorToRGB(GetTabPage(AIndex)->GetEnabled() ? clBtnText : clGrayText));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The focus rectangle appears only when the control itself has the focus, not a control inside
    // a sheet.
    if (AActive && Focused()) {
      TRect focus = r;
      focus.Inflate(-3, -3);
      focus.Bottom -= 1;
      canvas->GetBrush()->SetColor(clBtnFace);
      canvas->DrawFocusRect(focus);
    }
  };
  for (int i = 0, n = GetTabCount(); i < n; ++i)
    if (GetTabPage(i) != active) draw_tab(i, false);
  // Drawn last because the grown tab overlaps its neighbours and the frame.
  if (active) draw_tab(active->GetTabIndex(), true);
}

void TPageControl::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (AButton == mbLeft) {
    int index = IndexOfTabAt(X, Y);
    if (index >= 0) {
      // The control takes the focus even if the tab is already active or OnChanging then refuses
      // the switch.
      if (CanFocus()) SetFocus();
      ChangeActivePage(GetTabPage(index));
    }
  }
  TCustomControl::MouseDown(AButton, AShift, X, Y);
}

void TPageControl::CMDialogKey(TCMDialogKey& AMessage) {
  // GetKeyState is negative while a key is held down. IsChild also accepts focus on windows nested
  // deeper inside the sheets.
  if (AMessage.CharCode == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated() &&
      (Focused() || IsChild(GetHandle(), GetFocus()))) {
    SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
    AMessage.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(AMessage);
}

void TPageControl::CMFontChanged(TMessage& AMessage) {
  TCustomControl::CMFontChanged(AMessage);
  // The tab height follows the font, so the display area moves and the sheets must be fitted to it
  // again.
  Realign();
}
