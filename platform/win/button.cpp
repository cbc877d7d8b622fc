// The "BUTTON" control: push buttons (the default one framed), check boxes and radio buttons in
// two and three states, group boxes and owner-drawn buttons; pressed by the mouse or by Space,
// BN_CLICKED to the parent on release.

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Keeps a record of font, check value, press flags and image for each button window, which
// button_proc changes message by message. Mouse, Space and BM_CLICK end in the same steps:
// request_pushed sends BM_SETSTATE to flip the pressed look, then click changes the check of the
// automatic styles and sends BN_CLICKED. Visible changes go through redraw, and paint picks a
// routine from the style bits as they stand at that moment. A sent message can run code that
// destroys the window, so several handlers look the state up again, or test the window, before
// going on.
struct ButtonState {
  HFONT Font = nullptr;
  LRESULT Check = BST_UNCHECKED;
  bool Pushed = false;
  bool Focused = false;
  bool MouseDown = false; // captured after a press in the button
  bool SpaceDown = false;
  HANDLE Image = nullptr;
};

// The store is allocated once and not deleted, so no static destructor can take it away while
// windows are still being torn down at exit.
ControlStore<ButtonState>& buttons() {
  static auto* store = new ControlStore<ButtonState>;
  return *store;
}

// Side of the check or radio box in pixels; it sets both the size of the box and its vertical
// placement.
constexpr int kCheckSize = 13;

// Read from the window on each call instead of being cached, so a change by BM_SETSTYLE counts
// from the next message on.
DWORD type_of(HWND AWnd) { return window_style(AWnd) & BS_TYPEMASK; }

// BS_PUSHLIKE is a separate bit outside the type mask, so callers that care about push-like check
// boxes test it beside this.
bool is_push(DWORD AType) { return AType == BS_PUSHBUTTON || AType == BS_DEFPUSHBUTTON || AType == BS_PUSHBOX; }
bool is_check(DWORD AType) {
  return AType == BS_CHECKBOX || AType == BS_AUTOCHECKBOX || AType == BS_3STATE || AType == BS_AUTO3STATE;
}
bool is_radio(DWORD AType) { return AType == BS_RADIOBUTTON || AType == BS_AUTORADIOBUTTON; }

// UpdateWindow paints before returning, so the state must already hold its new value when this is
// called.
void redraw(HWND AWnd) {
  InvalidateRect(AWnd, nullptr, FALSE);
  UpdateWindow(AWnd);
}

UINT text_format(DWORD AStyle, DWORD AType) {
  UINT format = (AStyle & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask gives zero when no alignment was
  // chosen. Then push and push-like buttons centre their text and the rest align left.
  DWORD horizontal = AStyle & BS_CENTER;
  if (horizontal == 0) horizontal = (is_push(AType) || (AStyle & BS_PUSHLIKE)) ? BS_CENTER : BS_LEFT;
  format |= horizontal == BS_CENTER ? DT_CENTER : horizontal == BS_RIGHT ? DT_RIGHT : DT_LEFT;
  // BS_VCENTER is likewise BS_TOP and BS_BOTTOM combined; neither bit or both bits end up as
  // DT_VCENTER.
  DWORD vertical = AStyle & BS_VCENTER;
  format |= vertical == BS_TOP ? DT_TOP : vertical == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER;
  return format;
}

// The label, grey and embossed when disabled; answers where it went (for the focus rectangle).
RECT draw_label(HWND AWnd, HDC ADC, const ButtonState& AState, RECT AArea, UINT AFormat) {
  String text = window_text(AWnd);
  // The empty rectangle tells paint_check that there is no label to put a focus rectangle around.
  if (text.empty()) return RECT{};
  HFONT old = select_control_font(ADC, AState.Font);
  SetBkMode(ADC, TRANSPARENT);
  RECT measure = AArea;
  // Only measures. The text is placed by hand below, because DrawTextW honours DT_VCENTER and
  // DT_BOTTOM for single lines only and a BS_MULTILINE label needs them too.
  DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &measure, (AFormat & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
  int width = rect_width(measure), height = rect_height(measure);
  RECT placed = AArea;
  // With an area 100 wide and text 40 wide, a centred label starts 30 pixels in and a
  // right-aligned one 60.
  if (AFormat & DT_CENTER) placed.left = AArea.left + (rect_width(AArea) - width) / 2;
  else if (AFormat & DT_RIGHT) placed.left = AArea.right - width;
  if (AFormat & DT_VCENTER) placed.top = AArea.top + (rect_height(AArea) - height) / 2;
  else if (AFormat & DT_BOTTOM) placed.top = AArea.bottom - height;
  placed.right = placed.left + width;
  placed.bottom = placed.top + height;
  // The rectangle already fits the text, so the alignment flags are dropped; DT_NOCLIP lets glyphs
  // reach slightly past the measured edge.
  UINT draw = (AFormat & ~(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) | DT_NOCLIP;
  if (!IsWindowEnabled(AWnd)) {
    // The highlight copy goes first, one pixel right and down, so the shadow-coloured text drawn
    // at the true place covers it and looks engraved.
    RECT shifted = offset_rect(placed, 1, 1);
    SetTextColor(ADC, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &shifted, draw);
    SetTextColor(ADC, GetSysColor(COLOR_3DSHADOW));
  }
  // Draws through a copy, since DrawTextW takes a writable rectangle and the placement is still to
  // be returned.
  RECT r = placed;
  DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &r, draw);
  if (old) SelectObject(ADC, old);
  return placed;
}

void paint_push(HWND AWnd, HDC ADC, const ButtonState& AState, DWORD AStyle, bool ADefault) {
  RECT r{};
  GetClientRect(AWnd, &r);
  // The returned brush is not used here, as the frame and face cover the client area.
  control_brush(AWnd, ADC, WM_CTLCOLORBTN);
  // A push-like check box or radio button stays down while checked; the indeterminate value does
  // not hold it down.
  bool pushed = AState.Pushed || ((AStyle & BS_PUSHLIKE) && AState.Check == BST_CHECKED);
  if (ADefault) {
    FrameRect(ADC, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // The default frame takes one pixel on each side, so a 75 by 23 button keeps a 73 by 21 face.
    InflateRect(&r, -1, -1);
  }
  // A pressed default button gets a flat shadow outline and a plain face in place of the sunken
  // edge.
  if (pushed && ADefault) {
    FrameRect(ADC, &r, GetSysColorBrush(COLOR_3DSHADOW));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    FillRect(ADC, &inner, GetSysColorBrush(COLOR_3DFACE));
  } else {
    RECT face = r;
    DrawFrameControl(ADC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | ((AStyle & BS_FLAT) ? DFCS_FLAT : 0));
  }
  RECT text = r;
  // The label moves with the press: for a face of 0,0,75,23 the text area is 4,2,71,21, and
  // 5,3,72,22 when pushed.
  InflateRect(&text, -4, -2);
  if (pushed) OffsetRect(&text, 1, 1);
  // Set after control_brush, so a text colour chosen during that call does not reach the label;
  // draw_label replaces it when the button is disabled.
  SetTextColor(ADC, GetSysColor(COLOR_BTNTEXT));
  draw_label(AWnd, ADC, AState, text, text_format(AStyle, type_of(AWnd)));
  if (AState.Focused) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(ADC, &focus);
  }
}

void paint_check(HWND AWnd, HDC ADC, const ButtonState& AState, DWORD AStyle, DWORD AType) {
  RECT r{};
  GetClientRect(AWnd, &r);
  HBRUSH brush = control_brush(AWnd, ADC, WM_CTLCOLORSTATIC);
  FillRect(ADC, &r, brush);
  bool left_text = (AStyle & BS_LEFTTEXT) != 0;
  // Centred unless the style says otherwise: in a client area 17 high the 13 pixel box starts at
  // 2.
  int top = r.top + (rect_height(r) - kCheckSize) / 2;
  DWORD vertical = AStyle & BS_VCENTER;
  if (vertical == BS_TOP) top = r.top;
  else if (vertical == BS_BOTTOM) top = r.bottom - kCheckSize;
  RECT box = left_text ? RECT{r.right - kCheckSize, top, r.right, top + kCheckSize}
                       : RECT{r.left, top, r.left + kCheckSize, top + kCheckSize};
  // The three-state picture is used just while the value is indeterminate; otherwise such a button
  // looks like an ordinary check box.
  UINT kind = is_radio(AType) ? DFCS_BUTTONRADIO
              : ((AType == BS_3STATE || AType == BS_AUTO3STATE) && AState.Check == BST_INDETERMINATE) ? DFCS_BUTTON3STATE
                                                                                                   : DFCS_BUTTONCHECK;
  // DFCS_CHECKED is set for the indeterminate value too, since anything but BST_UNCHECKED counts
  // here.
  UINT state = kind | (AState.Check != BST_UNCHECKED ? DFCS_CHECKED : 0) | (AState.Pushed ? DFCS_PUSHED : 0) |
               (IsWindowEnabled(AWnd) ? 0 : DFCS_INACTIVE) | ((AStyle & BS_FLAT) ? DFCS_FLAT : 0);
  DrawFrameControl(ADC, &box, DFC_BUTTON, state);
  // Leaves four pixels between box and label. In a width of 100 the text starts at 17, or ends at
  // 83 when BS_LEFTTEXT puts the box on the right.
  RECT text = left_text ? RECT{r.left, r.top, box.left - 4, r.bottom} : RECT{box.right + 4, r.top, r.right, r.bottom};
  RECT placed = draw_label(AWnd, ADC, AState, text, text_format(AStyle, AType));
  if (AState.Focused && !rect_empty(placed)) {
    // The focus rectangle surrounds the label, not the box, and is cut to the client area when the
    // text fills it.
    InflateRect(&placed, 1, 1);
    RECT focus = intersect_rects(placed, r);
    DrawFocusRect(ADC, &focus);
  }
}

void paint_group(HWND AWnd, HDC ADC, const ButtonState& AState, DWORD AStyle) {
  RECT r{};
  GetClientRect(AWnd, &r);
  HBRUSH brush = control_brush(AWnd, ADC, WM_CTLCOLORSTATIC);
  HFONT old = select_control_font(ADC, AState.Font);
  TEXTMETRICW tm{};
  GetTextMetricsW(ADC, &tm);
  if (old) SelectObject(ADC, old);
  RECT frame = r;
  // Lowers the top edge by half a line so that it runs through the middle of the caption: with a
  // height of 16 it lies at 8.
  frame.top += tm.tmHeight / 2;
  DrawEdge(ADC, &frame, EDGE_ETCHED, BF_RECT);
  String text = window_text(AWnd);
  if (text.empty()) return;
  old = select_control_font(ADC, AState.Font);
  SIZE size{};
  GetTextExtentPoint32W(ADC, text.c_str(), static_cast<int>(text.size()), &size);
  if (old) SelectObject(ADC, old);
  DWORD horizontal = AStyle & BS_CENTER;
  // The strip is four pixels wider than the text. In a width of 200 with text 40 wide, centring
  // gives 78 to 122, and right alignment gives 146 to 190, ten pixels short of the edge.
  int x = horizontal == BS_CENTER ? (rect_width(r) - size.cx) / 2 - 2
          : horizontal == BS_RIGHT ? r.right - 10 - size.cx - 4
                                   : r.left + 8;
  RECT label{x, r.top, std::min<int>(x + size.cx + 4, r.right - 2), r.top + tm.tmHeight};
  // Wipes the etched line behind the caption, so this must come after DrawEdge and before the
  // label. The inside of the frame is not filled.
  FillRect(ADC, &label, brush);
  RECT area{label.left + 2, label.top, label.right, label.bottom};
  draw_label(AWnd, ADC, AState, area, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void paint_owner(HWND AWnd, HDC ADC, const ButtonState& AState) {
  HWND parent = control_parent(AWnd);
  if (!parent) return;
  RECT r{};
  GetClientRect(AWnd, &r);
  UINT state = (AState.Pushed ? ODS_SELECTED : 0) | (AState.Focused ? ODS_FOCUS : 0) |
               (IsWindowEnabled(AWnd) ? 0 : ODS_DISABLED);
  // Every repaint asks for the whole item with ODA_DRAWENTIRE, also when just the focus or the
  // pressed state changed.
  DRAWITEMSTRUCT item{ODT_BUTTON, control_id(AWnd), 0, ODA_DRAWENTIRE, state, AWnd, ADC, r, 0};
  // The structure lives on this stack frame, so the parent has to finish with it before its
  // handler returns.
  SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void paint(HWND AWnd, HDC ADC, const ButtonState& AState) {
  DWORD style = window_style(AWnd);
  DWORD type = style & BS_TYPEMASK;
  // The order matters: owner-drawn and group boxes ignore BS_PUSHLIKE, while a push-like check box
  // must be caught before the check box branch.
  if (type == BS_OWNERDRAW) paint_owner(AWnd, ADC, AState);
  else if (type == BS_GROUPBOX) paint_group(AWnd, ADC, AState, style);
  else if (is_push(type) || (style & BS_PUSHLIKE)) paint_push(AWnd, ADC, AState, style, type == BS_DEFPUSHBUTTON);
  else if (is_check(type) || is_radio(type)) paint_check(AWnd, ADC, AState, style, type);
  else {
    RECT r{};
    GetClientRect(AWnd, &r);
    FillRect(ADC, &r, control_brush(AWnd, ADC, WM_CTLCOLORBTN));
  }
}

// The auto radio buttons of AWnd's group (WS_GROUP starts one), AWnd included.
std::vector<HWND> radio_group(HWND AWnd) {
  std::vector<HWND> group, current;
  HWND parent = GetParent(AWnd);
  // Without a parent there are no siblings to search, so the button forms a group alone.
  if (!parent) return {AWnd};
  bool found = false;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // With children A, B, C, D and WS_GROUP on A and C, asking for D clears the list at C and
    // yields C and D; asking for B stops at C and yields A and B. The first child opens a group
    // with or without the style.
    if (has_style(child, WS_GROUP) && child != GetWindow(parent, GW_CHILD)) {
      if (found) break;
      current.clear();
    }
    current.push_back(child);
    if (child == AWnd) found = true;
  }
  // The dialog code is asked first because other window classes use the same low style bits for
  // their own purposes.
  for (HWND h : current)
    if ((SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) && type_of(h) == BS_AUTORADIOBUTTON) group.push_back(h);
  return group;
}

void set_check(HWND AWnd, ButtonState& AState, LRESULT ACheck) {
  DWORD type = type_of(AWnd);
  // Two-state buttons cannot show the third value, so it is stored as checked.
  if (!(type == BS_3STATE || type == BS_AUTO3STATE) && ACheck == BST_INDETERMINATE) ACheck = BST_CHECKED;
  // An unchanged value leaves WS_TABSTOP alone and repaints nothing.
  if (AState.Check == ACheck) return;
  AState.Check = ACheck;
  if (type == BS_AUTORADIOBUTTON) {
    // The checked radio button of a group is the one Tab stops at.
    LONG_PTR style = GetWindowLongPtrW(AWnd, GWL_STYLE);
    // Unchecking takes the style away, so siblings cleared by click drop out of the Tab order as
    // the new button enters it.
    SetWindowLongPtrW(AWnd, GWL_STYLE, ACheck ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
  }
  redraw(AWnd);
}

// What a completed press does: the automatic styles change their check, then the parent hears.
void click(HWND AWnd) {
  ButtonState* state = buttons().Get(AWnd);
  if (!state) return;
  switch (type_of(AWnd)) {
  case BS_AUTOCHECKBOX:
    set_check(AWnd, *state, state->Check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
    break;
  case BS_AUTO3STATE:
    // Runs 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
    set_check(AWnd, *state, (state->Check + 1) % 3);
    break;
  case BS_AUTORADIOBUTTON:
    // Siblings are cleared by message, so their own procedures and subclasses take part;
    // BM_SETCHECK sends them no BN_CLICKED.
    for (HWND other : radio_group(AWnd))
      if (other != AWnd) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    // Those messages may have destroyed this button, so its state is fetched again before use.
    if ((state = buttons().Get(AWnd))) set_check(AWnd, *state, BST_CHECKED);
    break;
  default:
    break;
  }
  // Comes last, so a parent that asks for BM_GETCHECK in its handler reads the new value. The
  // non-automatic styles arrive here unchanged and leave the check to the parent.
  notify_parent(AWnd, BN_CLICKED);
}

void set_pushed(HWND AWnd, ButtonState& AState, bool APushed) {
  // Repeated requests stop here, so BN_HILITE and BN_UNHILITE go out just on a real change.
  if (AState.Pushed == APushed) return;
  AState.Pushed = APushed;
  if (type_of(AWnd) != BS_GROUPBOX) redraw(AWnd);
  if (has_style(AWnd, BS_NOTIFY)) notify_parent(AWnd, APushed ? BN_HILITE : BN_UNHILITE);
}

// A press and its release reach the button as BM_SETSTATE through its own procedure, so that a
// subclass sees the pushed look come and go. The handler may destroy the button meanwhile.
void request_pushed(HWND AWnd, bool APushed) { SendMessageW(AWnd, BM_SETSTATE, APushed ? TRUE : FALSE, 0); }

// The coordinate macros keep the sign, so with the mouse captured a point left of the button
// arrives as -5, not 65531, and counts as outside.
bool inside(HWND AWnd, LPARAM ALParam) {
  RECT r{};
  GetClientRect(AWnd, &r);
  return point_in_rect(r, POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
}

} // namespace

LRESULT button_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Handled before the state is held, as this is the last message and its job is to let that state
  // go.
  if (AMsg == WM_NCDESTROY) {
    buttons().Release(AWnd);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  // Must stay in scope as long as state is used: the sends below can destroy the window, and
  // WM_NCDESTROY then releases the entry in the store.
  auto held = buttons().Hold(AWnd);
  ButtonState* state = held.get();
  DWORD type = type_of(AWnd);
  switch (AMsg) {
  case WM_NCHITTEST:
    // Lets the mouse through to the controls lying inside the frame, which are siblings of the
    // group box.
    if (type == BS_GROUPBOX && has_style(AWnd, WS_CHILD)) return HTTRANSPARENT;
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    // WM_PRINTCLIENT brings its device context in wParam; zero stands for ordinary painting.
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), *state);
    return 0;
  }
  case WM_ERASEBKGND:
    // Claims the background is erased, so DefWindowProcW does not fill it and flicker before paint
    // draws.
    return 1;
  case WM_SETTEXT: {
    // The default procedure stores the text first, as the repaint reads it back from the window.
    LRESULT result = DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    InvalidateRect(AWnd, nullptr, TRUE);
    return result;
  }
  case WM_SETFONT:
    // The font is kept as a bare handle and not deleted here; it stays the caller's.
    state->Font = reinterpret_cast<HFONT>(AWParam);
    if (LOWORD(ALParam)) InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(state->Font);
  case WM_ENABLE:
    InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_GETDLGCODE:
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    // Owner-drawn buttons answer like plain push buttons, so a dialog treats them as candidates
    // for the default button.
    if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (is_radio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
  case WM_SETFOCUS:
    state->Focused = true;
    redraw(AWnd);
    if (has_style(AWnd, BS_NOTIFY)) notify_parent(AWnd, BN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    state->Focused = false;
    // Forgetting the key means that a Space released after the focus has moved makes no click.
    state->SpaceDown = false;
    // A mouse press keeps its pushed look here, because WM_LBUTTONUP or WM_CAPTURECHANGED ends it.
    if (state->Pushed && !state->MouseDown) request_pushed(AWnd, false);
    if (!IsWindow(AWnd)) return 0;
    redraw(AWnd);
    if (has_style(AWnd, BS_NOTIFY)) notify_parent(AWnd, BN_KILLFOCUS);
    return 0;
  case WM_LBUTTONDBLCLK:
    // These buttons report the double click and begin no press, so the release that follows clicks
    // nothing. The others take it as a second ordinary press.
    if (is_radio(type) || type == BS_OWNERDRAW || has_style(AWnd, BS_NOTIFY)) {
      notify_parent(AWnd, BN_DOUBLECLICKED);
      return 0;
    }
    [[fallthrough]];
  case WM_LBUTTONDOWN:
    if (type == BS_GROUPBOX) return 0;
    if (GetFocus() != AWnd) SetFocus(AWnd);
    // SetFocus runs focus handlers that may destroy the button, hence the new lookup.
    if (!(state = buttons().Get(AWnd))) return 0;
    SetCapture(AWnd);
    // Set after SetCapture, so a WM_CAPTURECHANGED raised by that call finds no press to cancel.
    state->MouseDown = true;
    request_pushed(AWnd, true);
    return 0;
  case WM_MOUSEMOVE:
    // While captured, the pressed look follows the pointer out and back in, with a message only
    // when it crosses the edge.
    if (state->MouseDown && GetCapture() == AWnd && state->Pushed != inside(AWnd, ALParam))
      request_pushed(AWnd, !state->Pushed);
    return 0;
  case WM_LBUTTONUP: {
    if (!state->MouseDown) return 0;
    // Decided before request_pushed below clears Pushed.
    bool clicked = state->Pushed && inside(AWnd, ALParam);
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for an
    // interrupted press.
    state->MouseDown = false;
    request_pushed(AWnd, false);
    if (GetCapture() == AWnd) ReleaseCapture();
    if (clicked) click(AWnd);
    return 0;
  }
  case WM_CAPTURECHANGED:
    // The capture was taken away in mid-press: the look is restored and no click follows.
    if (state->MouseDown) {
      state->MouseDown = false;
      if (state->Pushed) request_pushed(AWnd, false);
    }
    return 0;
  case WM_KEYDOWN:
    // Bit 30 of lParam is set when the key was already down, so auto-repeat starts no new press.
    if (AWParam == VK_SPACE && !(ALParam & 0x40000000) && type != BS_GROUPBOX && !state->MouseDown) {
      state->SpaceDown = true;
      request_pushed(AWnd, true);
      return 0;
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_KEYUP:
    if (AWParam == VK_SPACE && state->SpaceDown) {
      state->SpaceDown = false;
      request_pushed(AWnd, false);
      click(AWnd);
      return 0;
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_CHAR:
    // Check boxes take "+" and "=" as checking and "-" as clearing, as the keyboard of a dialog may.
    if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE) {
      // Goes past click and its toggling: the value is set outright, and the parent hears just of
      // a change.
      if (AWParam == u'+' || AWParam == u'=') {
        if (state->Check != BST_CHECKED) {
          set_check(AWnd, *state, BST_CHECKED);
          notify_parent(AWnd, BN_CLICKED);
        }
        return 0;
      }
      if (AWParam == u'-') {
        if (state->Check != BST_UNCHECKED) {
          set_check(AWnd, *state, BST_UNCHECKED);
          notify_parent(AWnd, BN_CLICKED);
        }
        return 0;
      }
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case BM_GETCHECK:
    return (is_check(type) || is_radio(type) || (window_style(AWnd) & BS_PUSHLIKE)) ? state->Check : 0;
  case BM_SETCHECK:
    if (is_check(type) || is_radio(type) || (window_style(AWnd) & BS_PUSHLIKE)) set_check(AWnd, *state, static_cast<LRESULT>(AWParam));
    return 0;
  case BM_GETSTATE:
    // The check value fills the low two bits, with BST_PUSHED (4) and BST_FOCUS (8) above:
    // checked, pushed and focused gives 13.
    return state->Check | (state->Pushed ? BST_PUSHED : 0) | (state->Focused ? BST_FOCUS : 0);
  case BM_SETSTATE:
    set_pushed(AWnd, *state, AWParam != 0);
    return 0;
  case BM_SETSTYLE: {
    LONG_PTR style = GetWindowLongPtrW(AWnd, GWL_STYLE);
    // Replaces the low 16 bits, which belong to the button class, and keeps the WS_ bits above
    // them, WS_TABSTOP included.
    style = (style & ~static_cast<LONG_PTR>(0xFFFF)) | static_cast<LONG_PTR>(LOWORD(AWParam));
    SetWindowLongPtrW(AWnd, GWL_STYLE, style);
    if (ALParam) redraw(AWnd);
    return 0;
  }
  case BM_CLICK:
    if (!IsWindowEnabled(AWnd) || type == BS_GROUPBOX) return 0;
    // Shows the press and release without moving focus or capture. Should the button vanish
    // meanwhile, click finds no state and returns.
    request_pushed(AWnd, true);
    request_pushed(AWnd, false);
    click(AWnd);
    return 0;
  case BM_GETIMAGE:
    return reinterpret_cast<LRESULT>(state->Image);
  case BM_SETIMAGE: {
    // The replaced handle goes back to the caller, as the button deletes neither image.
    HANDLE old = state->Image;
    state->Image = reinterpret_cast<HANDLE>(ALParam);
    InvalidateRect(AWnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
  }
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace kx::win::detail

using namespace kx::win::detail;

BOOL CheckDlgButton(HWND ADialog, int AId, UINT ACheck) {
  HWND button = GetDlgItem(ADialog, AId);
  if (!button) return FALSE;
  SendMessageW(button, BM_SETCHECK, ACheck, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND ADialog, int AId) {
  HWND button = GetDlgItem(ADialog, AId);
  // A missing control reads the same as an unchecked one.
  return button ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND ADialog, int AFirst, int ALast, int ACheck) {
  // Both ends are included and missing ids are skipped: for 10 to 13 with 12 chosen, 10, 11 and 13
  // are cleared.
  for (int id = AFirst; id <= ALast; ++id)
    if (HWND button = GetDlgItem(ADialog, id)) SendMessageW(button, BM_SETCHECK, id == ACheck ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}
