#include "bars/qxBarDropDownListBox.h"

#include <algorithm>

#include "bars/qxBarCombo.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarPainter.h"
#include "foundation/kxClassesBases.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

KX_CLASS_INFO(TqxBarDropDownListBox) {}

TqxBarDropDownListBox::TqxBarDropDownListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawVariable);
  SetVisible(false);
}

TqxBarPainter* TqxBarDropDownListBox::GetPainter() {
  auto* bar = dynamic_cast<TCustomqxBarControl*>(GetParent());
  return bar != nullptr ? bar->Painter() : nullptr;
}

int TqxBarDropDownListBox::BorderSize() {
  TqxBarPainter* painter = GetPainter();
  TCustomqxBarComboControl* control = FCombo != nullptr ? FCombo->CurComboControl() : nullptr;
  return painter != nullptr ? painter->DropDownListBoxBorderSize(control, false) : 2;
}

void TqxBarDropDownListBox::CreateParams(TCreateParams& AParams) {
  TCustomListBox::CreateParams(AParams);
  // A window of its own on screen, owned by the bar window: its notifications and owner-draw
  // requests still reach the framework through the bar.
  AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP;
  AParams.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  AParams.WindowClass.style |= CS_SAVEBITS;
}

void TqxBarDropDownListBox::NCPaint() {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr) return;
  RECT window{};
  ::GetWindowRect(GetHandle(), &window);
  const TRect bounds(0, 0, window.right - window.left, window.bottom - window.top);
  const int border = BorderSize();
  HDC dc = GetWindowDC(GetHandle());
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, bounds.Left + border, bounds.Top + border, bounds.Right - border, bounds.Bottom - border);
  painter->DropDownListBoxDrawBorder(dc, GetColor(), bounds);
  RestoreDC(dc, saved);
  ReleaseDC(GetHandle(), dc);
}

void TqxBarDropDownListBox::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_SETFOCUS:
    // The list draws its focused selection, but the framework does not move its focus here.
    DefaultHandler(AMessage);
    return;
  case WM_MOUSEACTIVATE:
    AMessage.Result = MA_NOACTIVATE;
    return;
  case WM_NCCALCSIZE: {
    TCustomListBox::WndProc(AMessage);
    auto* rect = reinterpret_cast<RECT*>(AMessage.LParam);
    const int border = BorderSize();
    rect->left += border;
    rect->top += border;
    rect->right -= border;
    rect->bottom -= border;
    return;
  }
  case WM_NCPAINT:
    TCustomListBox::WndProc(AMessage);
    NCPaint();
    return;
  case WM_ERASEBKGND:
    AMessage.Result = 1;
    return;
  case WM_LBUTTONUP:
    LButtonUp(AMessage);
    return;
  case WM_CANCELMODE:
    DefaultHandler(AMessage);
    FWaitForCapture = false;
    return;
  default:
    TCustomListBox::WndProc(AMessage);
  }
}

void TqxBarDropDownListBox::MouseMove(TShiftState AShift, int X, int Y) {
  if (FWaitForCapture && GetCapture() == GetHandle() && GetClientRect().Contains(TPoint(X, Y))) {
    FWaitForCapture = false;
    // The list starts its own tracking as if the button went down here.
    TMessage press{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y), 0};
    DefaultHandler(press);
  }
  TCustomListBox::MouseMove(AShift, X, Y);
  const int index = ItemAtPos(TPoint(X, Y), true);
  if (index >= 0 && index != GetItemIndex()) SetItemIndex(index);
}

void TqxBarDropDownListBox::LButtonUp(TMessage& AMessage) {
  TCustomListBox::WndProc(AMessage);
  if (FWaitForCapture) {
    // Released before the mouse reached the list: the list stays open for a click.
    FWaitForCapture = false;
    ReleaseCapture();
    return;
  }
  TqxBarCustomCombo* combo = FCombo;
  if (combo == nullptr) return;
  const int index = GetItemIndex();
  TCustomqxBarComboControl* control = combo->CurComboControl();
  TqxBarItemLink* link = control != nullptr ? control->GetItemLink() : nullptr;
  TCustomqxBarControl* bar = control != nullptr ? control->GetParent() : nullptr;
  // OnCloseUp and the chain's closing may free the combo (and this list with it), its link or the
  // bar: each step goes on only with what is left.
  detail::object_watch comboAlive(combo), linkAlive(link), barAlive(bar);
  combo->SetDroppedDown(false);
  if (!comboAlive.alive()) return;
  if (linkAlive.alive()) link->GetRealItemLink()->BringToTopInRecentList(true);
  // The chain closes before the choice is made known.
  if (barAlive.alive()) bar->HideAll(bcrEnter);
  if (comboAlive.alive() && index >= 0) combo->SetItemIndex(index);
}

void TqxBarDropDownListBox::KeyDown(WORD& AKey, TShiftState AShift) {
  if (GetItemIndex() == -1 && GetCount() > 0) SetItemIndex(GetTopIndex());
  TCustomListBox::KeyDown(AKey, AShift);
}

void TqxBarDropDownListBox::Click() {
  TCustomListBox::Click();
  const int index = GetItemIndex();
  if (index < 0 || FCombo == nullptr) return;
  if (auto* control = dynamic_cast<TqxBarComboControl*>(FCombo->CurComboControl()))
    control->SetLocalItemIndex(index);
}

void TqxBarDropDownListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  if (FCombo != nullptr)
    FCombo->DrawItem(GetCanvas(), AIndex, ARect, AState);
  else
    TCustomListBox::DrawItem(AIndex, ARect, AState);
}

void TqxBarDropDownListBox::MeasureItem(int AIndex, int& AHeight) {
  if (FCombo != nullptr)
    AHeight = FCombo->MeasureItem(GetCanvas(), AIndex);
  else
    TCustomListBox::MeasureItem(AIndex, AHeight);
}

int qxBarSysPanelHeight() {
  return std::max(GetSystemMetrics(SM_CYHSCROLL) + 3, GetSystemMetrics(SM_CYSIZE) + 1);
}
