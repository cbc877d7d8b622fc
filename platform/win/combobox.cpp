// The "COMBOBOX" control: a selection field (an edit, or the chosen item of a drop-down list)
// with a list that is always shown (CBS_SIMPLE) or drops down from the button; the list is a
// "ComboLBox" whose notifications become CBN_ ones for the parent.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// What the list of a combo box reports about a press (see listbox.cpp).
constexpr WORD kListChosen = 0x7FF1;
constexpr WORD kListOutside = 0x7FF2;
constexpr UINT kEditKey = WM_USER + 0x7F00; // an edit of a combo box offers it a key

// State of one combo box. Handlers that send messages can run the parent's code, which may destroy
// the window, so they look the state up again before going on with it.
struct ComboState {
  HWND Edit = nullptr;
  HWND List = nullptr;
  HFONT Font = nullptr;
  // Height of the selection field: the text height plus 6, which is 2 pixels of edge and 1 of
  // margin above and below. A font 16 high gives a field of 22, an item_rect of 18 and an edit of
  // 16.
  int FieldHeight = 20;
  int DropHeight = 100;
  // Only a lower bound: the dropped list is at least as wide as the combo box, so 0 means the same
  // width.
  int DroppedWidth = 0;
  int MinVisible =
      0; // the entries the dropped list shows at most; 0: the list is as high as given at creation
  bool Dropped = false;
  bool ExtendedUI = false;
  bool Focused = false;
  bool ButtonDown = false;
  // Written by drop_list and read by close_list, both to undo a cancelled choice and to tell
  // whether an accepted one differs; -1 stands for no selection.
  int Selection = -1; // the item shown when the list was opened
};

ControlStore<ComboState>& combos() {
  // Allocated once and never deleted, so no static destructor can take the store away from windows
  // that are destroyed late.
  static auto* store = new ControlStore<ComboState>;
  return *store;
}

DWORD kind(HWND AWnd) { return window_style(AWnd) & 3; }

RECT client_of(HWND AWnd) {
  RECT r{};
  GetClientRect(AWnd, &r);
  return r;
}

RECT field_rect(HWND AWnd, const ComboState& S) {
  RECT r = client_of(AWnd);
  // A window lower than its field gives a field cut to the client area.
  r.bottom = std::min<int>(r.bottom, r.top + S.FieldHeight);
  return r;
}

RECT button_rect(HWND AWnd, const ComboState& S) {
  // The empty rectangle also serves as the answer to "is there a button": paint skips it and no
  // press can fall inside it.
  if (kind(AWnd) == CBS_SIMPLE) return RECT{};
  RECT f = field_rect(AWnd, S);
  InflateRect(&f, -2, -2);
  return RECT{f.right - GetSystemMetrics(SM_CXVSCROLL), f.top, f.right, f.bottom};
}

RECT item_rect(HWND AWnd, const ComboState& S) {
  RECT f = field_rect(AWnd, S);
  InflateRect(&f, -2, -2);
  if (kind(AWnd) != CBS_SIMPLE) f.right = button_rect(AWnd, S).left;
  return f;
}

int font_height(HWND AWnd, HFONT AFont) {
  HDC dc = GetDC(AWnd);
  HFONT old = select_control_font(dc, AFont);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // The font has to leave the DC before the DC is released. The height is at least 1, so the field
  // keeps a positive size.
  if (old) SelectObject(dc, old);
  ReleaseDC(AWnd, dc);
  return std::max<int>(1, tm.tmHeight);
}

LRESULT to_list(const ComboState& S, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Without a list the answer is CB_ERR, which has the same value as LB_ERR (-1). Callers
  // therefore need one test for negative results, and the CB_ messages can pass list results on
  // unchanged.
  return S.List ? SendMessageW(S.List, AMsg, AWParam, ALParam) : CB_ERR;
}

String item_text(const ComboState& S, int AIndex) {
  LRESULT length = to_list(S, LB_GETTEXTLEN, static_cast<WPARAM>(AIndex), 0);
  if (length < 0) return String();
  // LB_GETTEXT also writes a terminating null, so "abc" needs 4 units; the resize below drops the
  // terminator again.
  String text(static_cast<std::size_t>(length) + 1, u'\0');
  to_list(S, LB_GETTEXT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The field shows the list's selection.
void show_selection(HWND AWnd, ComboState& S) {
  int index = static_cast<int>(to_list(S, LB_GETCURSEL, 0, 0));
  if (S.Edit) {
    String text = index >= 0 ? item_text(S, index) : String();
    SetWindowTextW(S.Edit, text.c_str());
    // With the focus in the field the new text is selected whole, so that typing replaces it.
    if (S.Focused) SendMessageW(S.Edit, EM_SETSEL, 0, -1);
  }
  InvalidateRect(AWnd, nullptr, FALSE);
}

void notify(HWND AWnd, WORD ACode) { notify_parent(AWnd, ACode); }

// Places the edit inside the field and, for CBS_SIMPLE, the list under it. With a client height of
// 120 and a field of 22 the list gets 98; a client lower than the field gives it 0. A drop-down
// list is placed by drop_list instead, in screen coordinates.
void layout(HWND AWnd, ComboState& S) {
  RECT item = item_rect(AWnd, S);
  if (S.Edit) MoveWindow(S.Edit, item.left + 1, item.top + 1, rect_width(item) - 2, rect_height(item) - 2, TRUE);
  if (kind(AWnd) == CBS_SIMPLE && S.List) {
    RECT client = client_of(AWnd);
    MoveWindow(S.List, 0, S.FieldHeight, rect_width(client), std::max(0, static_cast<int>(rect_height(client)) - S.FieldHeight), TRUE);
  }
}

// Closes the dropped list, keeping its selection or restoring the one from before it opened. If it
// opened on entry 2 and the user moved to 4, accepting sends CBN_SELENDOK, CBN_SELCHANGE,
// CBN_CLOSEUP; cancelling selects 2 again and sends CBN_SELENDCANCEL, CBN_CLOSEUP.
void close_list(HWND AWnd, ComboState& S, bool AAccept) {
  if (!S.Dropped) return;
  // Cleared before anything else, because releasing the capture and notifying the parent can lead
  // back here; the nested call then returns at the test above.
  S.Dropped = false;
  if (!AAccept) to_list(S, LB_SETCURSEL, static_cast<WPARAM>(S.Selection), 0);
  if (GetCapture() == S.List) ReleaseCapture();
  ShowWindow(S.List, SW_HIDE);
  notify(AWnd, AAccept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // The parent may have destroyed the combo box while handling the notice, so S is not used from
  // here on.
  if (ComboState* s = combos().Get(AWnd)) {
    show_selection(AWnd, *s);
    if (AAccept && s->Selection != static_cast<int>(to_list(*s, LB_GETCURSEL, 0, 0))) notify(AWnd, CBN_SELCHANGE);
  }
  notify(AWnd, CBN_CLOSEUP);
  InvalidateRect(AWnd, nullptr, FALSE);
}

void drop_list(HWND AWnd, ComboState& S) {
  if (S.Dropped || kind(AWnd) == CBS_SIMPLE || !S.List) return;
  // Sent before the list is measured, so that a parent may fill it in answer to this notice; the
  // count and selection read below then include the new entries.
  notify(AWnd, CBN_DROPDOWN);
  ComboState* s = combos().Get(AWnd);
  if (!s) return;
  s->Dropped = true;
  s->Selection = static_cast<int>(to_list(*s, LB_GETCURSEL, 0, 0));
  RECT window{};
  GetWindowRect(AWnd, &window);
  int count = static_cast<int>(to_list(*s, LB_GETCOUNT, 0, 0));
  int item = std::max<int>(1, static_cast<int>(to_list(*s, LB_GETITEMHEIGHT, 0, 0)));
  // Five entries of 16 pixels need 5 * 16 + 2 = 82, the 2 being the list's border. With MinVisible
  // 0 and a DropHeight of 60 the list is 60 high; with MinVisible 3 it is 3 * 16 + 2 = 50 and
  // DropHeight plays no part. An empty list still gets the height of one entry.
  const int room = s->MinVisible > 0 ? std::min(count, s->MinVisible) : count;
  int height = std::max(1, room) * item + 2;
  if (s->MinVisible == 0) height = std::min(s->DropHeight, height);
  int width = std::max<int>(s->DroppedWidth, rect_width(window));
  // SWP_NOACTIVATE leaves activation and focus where they are; losing the focus would close the
  // list at once through WM_KILLFOCUS or EN_KILLFOCUS.
  SetWindowPos(s->List, HWND_TOPMOST, window.left, window.top + s->FieldHeight, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (s->Selection >= 0) to_list(*s, LB_SETTOPINDEX, static_cast<WPARAM>(s->Selection), 0);
  // With the capture the list also receives presses outside its own window, which it can then
  // report as kListOutside.
  SetCapture(s->List);
  InvalidateRect(AWnd, nullptr, FALSE);
}

// Moves the selection by ADelta, or to ADelta if AAbsolute, and stays within the list: from entry
// 3 of 5, a step of 8 gives 11 and is clamped to 4. With nothing selected, a relative step in
// either direction picks entry 0.
void step_selection(HWND AWnd, ComboState& S, int ADelta, bool AAbsolute = false) {
  int count = static_cast<int>(to_list(S, LB_GETCOUNT, 0, 0));
  if (count == 0) return;
  int current = static_cast<int>(to_list(S, LB_GETCURSEL, 0, 0));
  int target = AAbsolute ? ADelta : (current < 0 ? 0 : current + ADelta);
  target = std::clamp(target, 0, count - 1);
  // At either end of the list nothing changes, so the parent gets no CBN_SELCHANGE.
  if (target == current) return;
  to_list(S, LB_SETCURSEL, static_cast<WPARAM>(target), 0);
  // While the list is dropped only its own selection moves. The field and the parent learn of it
  // when close_list accepts, so cancelling leaves no trace.
  if (!S.Dropped) {
    show_selection(AWnd, S);
    notify(AWnd, CBN_SELCHANGE);
  }
}

// Keys of the combo box itself, or offered by its edit; answers whether the key was taken.
bool combo_key(HWND AWnd, ComboState& S, WPARAM AKey) {
  bool alt = key_down(VK_MENU);
  switch (AKey) {
  case VK_F4:
    if (S.Dropped) close_list(AWnd, S, true);
    else drop_list(AWnd, S);
    return true;
  case VK_UP:
  case VK_DOWN:
    // Alt with an arrow opens or closes the list in both interfaces. In the extended one a plain
    // Down also opens it, while a plain Up still steps through the entries.
    if (alt || (S.ExtendedUI && !S.Dropped && AKey == VK_DOWN)) {
      if (S.Dropped) close_list(AWnd, S, true);
      else drop_list(AWnd, S);
      return true;
    }
    step_selection(AWnd, S, AKey == VK_UP ? -1 : 1);
    return true;
  case VK_PRIOR:
  case VK_NEXT:
    step_selection(AWnd, S, AKey == VK_PRIOR ? -8 : 8);
    return true;
  case VK_HOME:
  case VK_END:
    // With an edit, Home and End are refused here so that they move its caret.
    if (S.Edit) return false;
    // End asks for 0x7FFF and relies on the clamping in step_selection: in a list of 12 entries it
    // becomes 11.
    step_selection(AWnd, S, AKey == VK_HOME ? 0 : 0x7FFF, true);
    return true;
  case VK_RETURN:
  case VK_ESCAPE:
    // On a closed list Enter and Escape are not taken, so the caller can handle them in its own
    // way.
    if (!S.Dropped) return false;
    close_list(AWnd, S, AKey == VK_RETURN);
    return true;
  default:
    return false;
  }
}

void paint(HWND AWnd, HDC ADC, ComboState& S) {
  RECT client = client_of(AWnd);
  RECT field = field_rect(AWnd, S);
  DWORD style = window_style(AWnd);
  HBRUSH brush = control_brush(AWnd, ADC, IsWindowEnabled(AWnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  // Read straight after control_brush, so that text colours the DC holds at that point are used
  // for the entry drawn below.
  COLORREF fore = GetTextColor(ADC), back = GetBkColor(ADC);
  RECT below{client.left, field.bottom, client.right, client.bottom};
  if (!rect_empty(below) && kind(AWnd) != CBS_SIMPLE) FillRect(ADC, &below, GetSysColorBrush(COLOR_3DFACE));
  RECT edge = field;
  // BF_ADJUST shrinks edge to the area inside the border, so the fill that follows does not paint
  // over it.
  DrawEdge(ADC, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(ADC, &edge, brush);
  RECT button = button_rect(AWnd, S);
  if (!rect_empty(button))
    DrawFrameControl(ADC, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (S.ButtonDown ? DFCS_PUSHED | DFCS_FLAT : 0) |
                         (IsWindowEnabled(AWnd) ? 0 : DFCS_INACTIVE));
  // The edit is a window of its own and paints its text itself; what follows is for a drop-down
  // list.
  if (S.Edit) return;
  RECT item = item_rect(AWnd, S);
  InflateRect(&item, -1, -1);
  int index = static_cast<int>(to_list(S, LB_GETCURSEL, 0, 0));
  // The field is not highlighted while the list is dropped, even with the focus.
  bool highlight = S.Focused && !S.Dropped;
  if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    // The parent is asked to draw even when nothing is selected: index -1 then arrives as the item
    // id 0xFFFFFFFF with item data 0. ODS_COMBOBOXEDIT lets it tell the field from an entry in the
    // list.
    DRAWITEMSTRUCT di{ODT_COMBOBOX, control_id(AWnd), static_cast<UINT>(index), ODA_DRAWENTIRE,
                      ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0u) | (IsWindowEnabled(AWnd) ? 0u : ODS_DISABLED),
                      AWnd, ADC, item, index >= 0 ? static_cast<ULONG_PTR>(to_list(S, LB_GETITEMDATA, static_cast<WPARAM>(index), 0)) : 0};
    if (HWND parent = control_parent(AWnd)) SendMessageW(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  if (highlight) FillRect(ADC, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
  if (index >= 0) {
    String text = item_text(S, index);
    HFONT old = select_control_font(ADC, S.Font);
    SetBkMode(ADC, TRANSPARENT);
    SetTextColor(ADC, !IsWindowEnabled(AWnd) ? GetSysColor(COLOR_GRAYTEXT) : highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fore);
    RECT r = item;
    r.left += 2;
    DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) SelectObject(ADC, old);
  }
  (void)back;
  if (highlight) {
    SetTextColor(ADC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(ADC, GetSysColor(COLOR_WINDOW));
    DrawFocusRect(ADC, &item);
  }
}

// Creates the edit, unless the style is CBS_DROPDOWNLIST, and the list. The sizes of 10 by 10 are
// placeholders that layout and drop_list replace.
void create_parts(HWND AWnd, ComboState& S, const CREATESTRUCTW& ACreate) {
  DWORD style = ACreate.style;
  HINSTANCE instance = ACreate.hInstance;
  S.FieldHeight = font_height(AWnd, S.Font) + 6;
  if ((style & 3) != CBS_DROPDOWNLIST) {
    DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL * ((style & CBS_AUTOHSCROLL) != 0) |
                       ((style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
    if (!(style & CBS_AUTOHSCROLL)) edit_style |= ES_AUTOHSCROLL; // a one-line field scrolls rather than stops
    S.Edit = CreateWindowExW(0, u"EDIT", u"", edit_style, 0, 0, 10, 10, AWnd, reinterpret_cast<HMENU>(1001), instance, nullptr);
  }
  DWORD list_style = LBS_NOTIFY | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                     ((style & CBS_SORT) ? LBS_SORT : 0) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
                     ((style & CBS_OWNERDRAWFIXED) ? LBS_OWNERDRAWFIXED : 0) |
                     ((style & CBS_OWNERDRAWVARIABLE) ? LBS_OWNERDRAWVARIABLE : 0) |
                     ((style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0);
  if ((style & 3) == CBS_SIMPLE) {
    S.List = CreateWindowExW(WS_EX_CLIENTEDGE, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | list_style, 0, 0, 10, 10, AWnd,
                             reinterpret_cast<HMENU>(1000), instance, nullptr);
  } else {
    // What the creation height leaves under the field is kept for the list: 121 with a field of 22
    // gives 99. If the caller gave only the height of a field, the list may still be one field
    // high.
    S.DropHeight = std::max(ACreate.cy - S.FieldHeight, S.FieldHeight);
    // The list is a popup owned by the combo box, not a child, since a child would be clipped to a
    // window only as high as the field.
    S.List = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ComboLBox", u"", WS_POPUP | WS_BORDER | list_style, 0, 0,
                             10, 10, AWnd, nullptr, instance, AWnd);
  }
}

} // namespace

// Lets an edit offer a key to the combo box around it. The answer is true if combo_key took the
// key, and false if the edit's parent is no combo box.
bool combo_edit_key(HWND AEdit, WPARAM AKey) {
  HWND parent = GetParent(AEdit);
  if (!parent || !combos().Get(parent)) return false;
  return SendMessageW(parent, kEditKey, AKey, 0) != 0;
}

LRESULT combobox_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCDESTROY) {
    // The state leaves the store before the popup list is destroyed. The list of a CBS_SIMPLE box
    // is a child window and goes with its parent.
    if (auto state = combos().Release(AWnd))
      if (state->List && kind(AWnd) != CBS_SIMPLE) DestroyWindow(state->List);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  auto held = combos().Hold(AWnd);
  ComboState* S = held.get();
  switch (AMsg) {
  case WM_NCCREATE: {
    // The scroll bars asked for belong to the list.
    LONG_PTR style = GetWindowLongPtrW(AWnd, GWL_STYLE);
    SetWindowLongPtrW(AWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  case WM_CREATE: {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    create_parts(AWnd, *S, *cs);
    // Creating the parts sends messages, so the state is looked up anew; if it is gone, -1 makes
    // the creation of the window fail.
    if (!(S = combos().Get(AWnd))) return -1;
    if (kind(AWnd) != CBS_SIMPLE) {
      // The window is as high as its field; the rest of the height given is the list's.
      RECT window{};
      GetWindowRect(AWnd, &window);
      SetWindowPos(AWnd, nullptr, 0, 0, rect_width(window), S->FieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layout(AWnd, *S);
    return 0;
  }
  case WM_SIZE:
    layout(AWnd, *S);
    return 0;
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), *S);
    return 0;
  }
  case WM_ERASEBKGND:
    // Painting fills the field and, beside a drop-down, whatever lies below it, so erasing first
    // would only add flicker.
    return 1;
  case WM_SETFONT: {
    S->Font = reinterpret_cast<HFONT>(AWParam);
    // Replaces a field height set earlier through CB_SETITEMHEIGHT, since the field follows the
    // new font.
    S->FieldHeight = font_height(AWnd, S->Font) + 6;
    if (S->Edit) SendMessageW(S->Edit, WM_SETFONT, AWParam, ALParam);
    if (S->List) SendMessageW(S->List, WM_SETFONT, AWParam, ALParam);
    if (kind(AWnd) != CBS_SIMPLE) {
      RECT window{};
      GetWindowRect(AWnd, &window);
      SetWindowPos(AWnd, nullptr, 0, 0, rect_width(window), S->FieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((S = combos().Get(AWnd))) layout(AWnd, *S);
    if (LOWORD(ALParam)) InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  }
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(S->Font);
  case WM_ENABLE:
    // Only the edit needs this: a disabled combo box takes no input, but its edit is a separate
    // window with its own enabled state.
    if (S->Edit) EnableWindow(S->Edit, AWParam != 0);
    InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_SETTEXT:
    if (S->Edit) return SendMessageW(S->Edit, AMsg, AWParam, ALParam);
    {
      // Without an edit, setting the text means selecting the entry with exactly that text; if
      // there is none, the selection stays as it is.
      LRESULT found = ALParam ? to_list(*S, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), ALParam) : LB_ERR;
      if (found < 0) return CB_ERR;
      to_list(*S, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      InvalidateRect(AWnd, nullptr, FALSE);
      return TRUE;
    }
  case WM_GETTEXT:
  case WM_GETTEXTLENGTH: {
    if (S->Edit) return SendMessageW(S->Edit, AMsg, AWParam, ALParam);
    int index = static_cast<int>(to_list(*S, LB_GETCURSEL, 0, 0));
    String text = index >= 0 ? item_text(*S, index) : String();
    if (AMsg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
    if (!AWParam || !ALParam) return 0;
    // AWParam counts the terminator: a buffer of 4 receives "Hel" of "Hello" and a null, and the
    // answer is 3. The size 0 is turned away above, as 0 - 1 would wrap to a huge count.
    std::size_t n = std::min<std::size_t>(text.size(), AWParam - 1);
    auto* buffer = reinterpret_cast<WCHAR*>(ALParam);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
  }
  case WM_GETDLGCODE:
    // Claims the arrow keys, which a dialog would otherwise use to move the focus between its
    // controls.
    return DLGC_WANTCHARS | DLGC_WANTARROWS;
  case WM_SETFOCUS:
    if (S->Edit) {
      // The edit holds the focus for the whole control; Focused and CBN_SETFOCUS follow from its
      // EN_SETFOCUS. WM_KILLFOCUS leaves its part to EN_KILLFOCUS in the same way.
      SetFocus(S->Edit);
      return 0;
    }
    S->Focused = true;
    InvalidateRect(AWnd, nullptr, FALSE);
    notify(AWnd, CBN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    if (S->Edit) return 0;
    S->Focused = false;
    close_list(AWnd, *S, false);
    InvalidateRect(AWnd, nullptr, FALSE);
    notify(AWnd, CBN_KILLFOCUS);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    if (S->Edit ? !S->Focused : GetFocus() != AWnd) SetFocus(S->Edit ? S->Edit : AWnd);
    // Moving the focus notifies the parent, which may have destroyed the combo box.
    if (!(S = combos().Get(AWnd))) return 0;
    if (S->Dropped) {
      close_list(AWnd, *S, true);
      return 0;
    }
    // A drop-down list opens from a press anywhere in it; one with an edit opens only from its
    // button.
    if (kind(AWnd) == CBS_DROPDOWNLIST || point_in_rect(button_rect(AWnd, *S), p)) drop_list(AWnd, *S);
    return 0;
  }
  case WM_KEYDOWN:
    if (combo_key(AWnd, *S, AWParam)) return 0;
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_SYSKEYDOWN:
    // Keys pressed with Alt arrive here. Only the arrows are offered to combo_key, so Alt+F4 keeps
    // its system meaning instead of dropping the list.
    if ((AWParam == VK_DOWN || AWParam == VK_UP) && combo_key(AWnd, *S, AWParam)) return 0;
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_CHAR:
    if (!S->Edit && AWParam >= 0x20) {
      // A drop-down list selects by the typed letter as its list would.
      String one(1, static_cast<WCHAR>(AWParam));
      int current = static_cast<int>(to_list(*S, LB_GETCURSEL, 0, 0));
      // The search begins after the current entry and wraps around, so typing the same letter
      // repeatedly goes through the entries that start with it.
      LRESULT found = to_list(*S, LB_FINDSTRING, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(one.c_str()));
      if (found >= 0) step_selection(AWnd, *S, static_cast<int>(found), true);
    }
    return 0;
  case WM_MOUSEWHEEL:
    // Only the sign of the wheel's movement counts: one message moves one entry, however large its
    // delta.
    if (!S->Dropped) step_selection(AWnd, *S, GET_WHEEL_DELTA_WPARAM(AWParam) > 0 ? -1 : 1);
    else to_list(*S, AMsg, AWParam, ALParam);
    return 0;
  case kEditKey:
    return combo_key(AWnd, *S, AWParam);
  case WM_COMMAND: {
    auto from = reinterpret_cast<HWND>(ALParam);
    WORD code = HIWORD(AWParam);
    // Commands from menus carry a null ALParam; without the null test they would match an Edit
    // that does not exist.
    if (from && from == S->Edit) {
      if (code == EN_CHANGE) notify(AWnd, CBN_EDITCHANGE);
      else if (code == EN_UPDATE) notify(AWnd, CBN_EDITUPDATE);
      else if (code == EN_SETFOCUS) {
        S->Focused = true;
        SendMessageW(S->Edit, EM_SETSEL, 0, -1);
        notify(AWnd, CBN_SETFOCUS);
      } else if (code == EN_KILLFOCUS) {
        S->Focused = false;
        close_list(AWnd, *S, false);
        notify(AWnd, CBN_KILLFOCUS);
      }
      return 0;
    }
    if (from && from == S->List) {
      if (code == LBN_SELCHANGE) {
        // An undropped list that reports a selection is the visible one of CBS_SIMPLE, so the
        // change counts at once. In a dropped list it is provisional until close_list accepts it.
        if (!S->Dropped) {
          show_selection(AWnd, *S);
          notify(AWnd, CBN_SELCHANGE);
        } else {
          InvalidateRect(AWnd, nullptr, FALSE);
        }
      } else if (code == kListChosen) {
        close_list(AWnd, *S, true);
      } else if (code == kListOutside) {
        close_list(AWnd, *S, false);
      } else if (code == LBN_DBLCLK) {
        notify(AWnd, CBN_DBLCLK);
      }
      return 0;
    }
    return 0;
  }
  case WM_DRAWITEM:
  case WM_MEASUREITEM:
  case WM_COMPAREITEM:
  case WM_DELETEITEM:
    if (HWND parent = control_parent(AWnd)) {
      // The parent knows the combo box, not the list inside it, so the combo's id replaces the
      // list's own.
      if (AMsg == WM_DRAWITEM) reinterpret_cast<DRAWITEMSTRUCT*>(ALParam)->CtlID = control_id(AWnd);
      if (AMsg == WM_MEASUREITEM) reinterpret_cast<MEASUREITEMSTRUCT*>(ALParam)->CtlID = control_id(AWnd);
      return SendMessageW(parent, AMsg, control_id(AWnd), ALParam);
    }
    return 0;
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORSTATIC:
    if (HWND parent = control_parent(AWnd)) return SendMessageW(parent, AMsg, AWParam, ALParam);
    return reinterpret_cast<LRESULT>(default_control_brush(reinterpret_cast<HDC>(AWParam), AMsg));
  // --- the list's messages ------------------------------------------------------------------------
  case CB_ADDSTRING:
    return to_list(*S, LB_ADDSTRING, AWParam, ALParam);
  case CB_INSERTSTRING:
    return to_list(*S, LB_INSERTSTRING, AWParam, ALParam);
  case CB_DELETESTRING:
    return to_list(*S, LB_DELETESTRING, AWParam, ALParam);
  case CB_RESETCONTENT:
    to_list(*S, LB_RESETCONTENT, 0, 0);
    // show_selection is not called here, so the edit has to be emptied separately.
    if (S->Edit) SetWindowTextW(S->Edit, u"");
    InvalidateRect(AWnd, nullptr, FALSE);
    return CB_OKAY;
  case CB_GETCOUNT:
    return to_list(*S, LB_GETCOUNT, 0, 0);
  case CB_GETCURSEL:
    return to_list(*S, LB_GETCURSEL, 0, 0);
  case CB_SETCURSEL: {
    // An index of -1 clears the selection and answers CB_ERR; the field is refreshed even then,
    // which empties it. Unlike a choice by the user, this sends no CBN_SELCHANGE.
    LRESULT result = to_list(*S, LB_SETCURSEL, AWParam, 0);
    if ((S = combos().Get(AWnd))) show_selection(AWnd, *S);
    return result;
  }
  case CB_SELECTSTRING: {
    LRESULT found = to_list(*S, LB_FINDSTRING, AWParam, ALParam);
    if (found < 0) return CB_ERR;
    to_list(*S, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    if ((S = combos().Get(AWnd))) show_selection(AWnd, *S);
    return found;
  }
  case CB_GETLBTEXT:
    return to_list(*S, LB_GETTEXT, AWParam, ALParam);
  case CB_GETLBTEXTLEN:
    return to_list(*S, LB_GETTEXTLEN, AWParam, 0);
  case CB_FINDSTRING:
    return to_list(*S, LB_FINDSTRING, AWParam, ALParam);
  case CB_FINDSTRINGEXACT:
    return to_list(*S, LB_FINDSTRINGEXACT, AWParam, ALParam);
  case CB_GETITEMDATA:
    return to_list(*S, LB_GETITEMDATA, AWParam, 0);
  case CB_SETITEMDATA:
    return to_list(*S, LB_SETITEMDATA, AWParam, ALParam);
  case CB_GETTOPINDEX:
    return to_list(*S, LB_GETTOPINDEX, 0, 0);
  case CB_SETTOPINDEX:
    return to_list(*S, LB_SETTOPINDEX, AWParam, 0);
  case CB_GETHORIZONTALEXTENT:
    return to_list(*S, LB_GETHORIZONTALEXTENT, 0, 0);
  case CB_SETHORIZONTALEXTENT:
    return to_list(*S, LB_SETHORIZONTALEXTENT, AWParam, 0);
  case CB_GETLOCALE:
    return to_list(*S, LB_GETLOCALE, 0, 0);
  case CB_SETLOCALE:
    return to_list(*S, LB_SETLOCALE, AWParam, 0);
  case CB_INITSTORAGE:
    return to_list(*S, LB_INITSTORAGE, AWParam, ALParam);
  case CB_GETITEMHEIGHT:
    // Index -1 means the field, whose height is told without the 6 pixels of edge and margin:
    // setting 16 stores 22, and asking gives 16 again.
    if (static_cast<int>(AWParam) == -1) return S->FieldHeight - 6;
    return to_list(*S, LB_GETITEMHEIGHT, AWParam, 0);
  case CB_SETITEMHEIGHT:
    if (static_cast<int>(AWParam) == -1) {
      S->FieldHeight = LOWORD(ALParam) + 6;
      if (kind(AWnd) != CBS_SIMPLE) {
        RECT window{};
        GetWindowRect(AWnd, &window);
        SetWindowPos(AWnd, nullptr, 0, 0, rect_width(window), S->FieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if ((S = combos().Get(AWnd))) layout(AWnd, *S);
      return CB_OKAY;
    }
    return to_list(*S, LB_SETITEMHEIGHT, AWParam, ALParam);
  // --- the field and the drop-down ------------------------------------------------------------------
  case CB_GETEDITSEL:
    return S->Edit ? SendMessageW(S->Edit, EM_GETSEL, AWParam, ALParam) : CB_ERR;
  case CB_SETEDITSEL:
    if (!S->Edit) return CB_ERR;
    // The halves are sign-extended so that 0xFFFF reaches the edit as -1: a start of 0 with an end
    // of -1 selects the whole text.
    SendMessageW(S->Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(ALParam))),
                 static_cast<LPARAM>(static_cast<SHORT>(HIWORD(ALParam))));
    return TRUE;
  case CB_LIMITTEXT:
    if (S->Edit) SendMessageW(S->Edit, EM_LIMITTEXT, AWParam, 0);
    return TRUE;
  case CB_SHOWDROPDOWN:
    if (AWParam) drop_list(AWnd, *S);
    else close_list(AWnd, *S, false);
    return TRUE;
  case CB_GETDROPPEDSTATE:
    return S->Dropped;
  case CB_GETDROPPEDCONTROLRECT: {
    if (!ALParam) return CB_ERR;
    RECT window{};
    GetWindowRect(AWnd, &window);
    // Told from the height reserved at creation, also while the list is closed. A window at top
    // 100 with a field of 22 and a DropHeight of 99 gives a bottom of 221; drop_list may choose a
    // different height.
    RECT r{window.left, window.top, window.left + std::max<int>(S->DroppedWidth, rect_width(window)),
           window.top + S->FieldHeight + S->DropHeight};
    *reinterpret_cast<RECT*>(ALParam) = r;
    return TRUE;
  }
  case CB_SETMINVISIBLE:
    // Zero and negative counts are refused, so MinVisible is 0 only as long as none has been set.
    if (static_cast<int>(AWParam) <= 0) return FALSE;
    S->MinVisible = static_cast<int>(AWParam);
    return TRUE;
  case CB_GETMINVISIBLE:
    return S->MinVisible > 0 ? S->MinVisible : 30;
  case CB_SETEXTENDEDUI:
    S->ExtendedUI = AWParam != 0;
    return CB_OKAY;
  case CB_GETEXTENDEDUI:
    return S->ExtendedUI;
  case CB_GETDROPPEDWIDTH: {
    RECT window{};
    GetWindowRect(AWnd, &window);
    // Gives the width drop_list would use, which is never below that of the window.
    return std::max<int>(S->DroppedWidth, rect_width(window));
  }
  case CB_SETDROPPEDWIDTH:
    S->DroppedWidth = static_cast<int>(AWParam);
    return S->DroppedWidth;
  case CB_GETCOMBOBOXINFO: {
    auto* info = reinterpret_cast<COMBOBOXINFO*>(ALParam);
    if (!info) return FALSE;
    info->rcItem = item_rect(AWnd, *S);
    info->rcButton = button_rect(AWnd, *S);
    info->stateButton = kind(AWnd) == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE : (S->ButtonDown ? STATE_SYSTEM_PRESSED : 0);
    info->hwndCombo = AWnd;
    info->hwndItem = S->Edit ? S->Edit : AWnd;
    info->hwndList = S->List;
    return TRUE;
  }
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace kx::win::detail

BOOL GetComboBoxInfo(HWND ACombo, PCOMBOBOXINFO AInfo) {
  // A combo box answers FALSE for a null AInfo, so the pointer needs no test here.
  return SendMessageW(ACombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(AInfo)) != 0;
}
