// The list box's input and look: the keyboard with incremental search, the mouse with drag
// selection and automatic scrolling, scrolling, the integral height, painting items in the classic
// colours or by their owner, and the window messages.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/internal.h"
#include "platform/win/listbox.h"

namespace kx::win::detail::listbox {

// Draws from S.Top downwards and stops at the first item that starts below the client area, so the
// work follows the visible rows and not the length of the list. The owner draws its items through
// WM_DRAWITEM; the others are drawn here.
void paint(HWND AWnd, HDC ADC, ListBoxState& S) {
  RECT client = client_of(AWnd);
  DWORD style = style_of(AWnd);
  HBRUSH brush = control_brush(item_window(AWnd, S) == AWnd ? AWnd : AWnd, ADC, WM_CTLCOLORLISTBOX);
  // The colours are read after control_brush has run, because a handler of WM_CTLCOLORLISTBOX sets
  // them on the DC. They become the colours of the unselected items.
  COLORREF text_colour = GetTextColor(ADC);
  COLORREF back_colour = GetBkColor(ADC);
  HFONT old = select_control_font(ADC, S.Font);
  bool enabled = IsWindowEnabled(AWnd) != FALSE;
  int bottom = 0;
  for (int i = S.Top; i < count(S); ++i) {
    RECT r = item_rect(AWnd, S, i);
    // Only the top edge is tested, so an item cut by the lower border is still painted.
    if (r.top >= client.bottom) break;
    bottom = r.bottom;
    bool selected = is_selected(S, style, i);
    bool focus = S.Focused && S.Caret == i;
    const Item& item = S.Items[static_cast<std::size_t>(i)];
    if (owner_draw(style)) {
      HWND owner = owner_of(AWnd, S);
      // The background is filled before the owner is asked, so the row is blank even when there is
      // no owner to draw it.
      FillRect(ADC, &r, brush);
      if (owner) {
        DRAWITEMSTRUCT di{owner_type(S), owner_id(AWnd, S), static_cast<UINT>(i), ODA_DRAWENTIRE,
                          (selected ? ODS_SELECTED : 0u) | (focus ? ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED),
                          item_window(AWnd, S), ADC, r, item.Data};
        SendMessageW(owner, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      }
      continue;
    }
    // Disabled wins over selected for the text, while the highlight stays behind it: a selected
    // item in a disabled list is grey on COLOR_HIGHLIGHT.
    COLORREF fore = !enabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour;
    COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : back_colour;
    if (selected) FillRect(ADC, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    else FillRect(ADC, &r, brush);
    SetTextColor(ADC, fore);
    SetBkColor(ADC, back);
    SetBkMode(ADC, TRANSPARENT);
    // Tab stops are measured from r.left + 2, where the text itself starts, so columns line up
    // from item to item. With no stops set, a count of 0 and a null pointer ask for the default
    // spacing.
    if (style & LBS_USETABSTOPS)
      TabbedTextOutW(ADC, r.left + 2, r.top, item.Text.c_str(), static_cast<int>(item.Text.size()),
                     static_cast<int>(S.TabStops.size()), S.TabStops.empty() ? nullptr : S.TabStops.data(), r.left + 2);
    else
      ExtTextOutW(ADC, r.left + 2, r.top, ETO_CLIPPED, &r, item.Text.c_str(), static_cast<UINT>(item.Text.size()), nullptr);
    // The item's own colours are still on the DC and are replaced before the focus frame is drawn.
    // The frame takes the client area's left and right edges, not those of the item.
    if (focus) {
      RECT f{client.left, r.top, client.right, r.bottom};
      SetTextColor(ADC, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(ADC, GetSysColor(COLOR_WINDOW));
      DrawFocusRect(ADC, &f);
    }
  }
  // Below the last item of an owner-drawn list lies what the erase left, or what the owner
  // painted there itself.
  RECT rest{client.left, bottom, client.right, client.bottom};
  // If no item was painted, bottom is still 0 and the whole client area is filled.
  if (!rect_empty(rest) && !owner_draw(style)) FillRect(ADC, &rest, brush);
  // An empty list has no caret item to frame, so a frame one item high at the top shows the focus
  // instead.
  if (S.Items.empty() && S.Focused && !owner_draw(style)) {
    RECT f{client.left, client.top, client.right, client.top + S.ItemHeight};
    DrawFocusRect(ADC, &f);
  }
  if (old) SelectObject(ADC, old);
}

// Goes one item further on each timer tick while the pointer is held outside the list, using the
// position mouse_down or mouse_drag stored last. A target of -1 means there is nothing to scroll.
void scroll_timer(HWND AWnd, ListBoxState& S) {
  if (!S.Captured) return;
  RECT client = client_of(AWnd);
  DWORD style = style_of(AWnd);
  int target = -1;
  if (S.LastMouse.y < client.top && S.Top > 0) target = S.Top - 1;
  else if (S.LastMouse.y >= client.bottom) target = std::min(count(S) - 1, S.Top + visible_count(AWnd, S, S.Top));
  if (target < 0) return;
  // In a multiple selection list only the caret travels, since dragging does not toggle items
  // there.
  if ((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == LBS_MULTIPLESEL) {
    set_caret(AWnd, S, target);
    make_visible(AWnd, S, target);
  } else {
    // The result is added with |= so that a change made earlier in the same drag is still reported
    // when the button goes up.
    S.SelChanged |= move_to(AWnd, S, target, (style & LBS_EXTENDEDSEL) != 0, false);
  }
}

// Applies the click according to the selection style, then starts the drag: capture, stored
// position and timer. The owner is not told here; SelChanged carries the result to WM_LBUTTONUP.
void mouse_down(HWND AWnd, ListBoxState& S, POINT APoint, WPARAM AKeys) {
  bool outside;
  int index = item_at(AWnd, S, APoint, outside);
  // This must come before the index is used on S.Items. An empty list also takes no capture and
  // starts no timer.
  if (S.Items.empty()) return;
  DWORD style = style_of(AWnd);
  S.SelChanged = false;
  if (style & LBS_MULTIPLESEL) {
    // The selection is inverted, so a second click on the same item clears it again.
    S.SelChanged = select_item(AWnd, S, index, !S.Items[static_cast<std::size_t>(index)].Selected);
    set_caret(AWnd, S, index);
    S.Anchor = index;
  } else if (style & LBS_EXTENDEDSEL) {
    bool shift = (AKeys & MK_SHIFT) != 0, ctrl = (AKeys & MK_CONTROL) != 0;
    // Ctrl alone toggles one item and leaves the others as they are. With Shift, or with neither
    // key, move_to gets both flags and decides.
    if (ctrl && !shift) {
      S.SelChanged = select_item(AWnd, S, index, !S.Items[static_cast<std::size_t>(index)].Selected);
      S.Anchor = index;
      set_caret(AWnd, S, index);
    } else {
      S.SelChanged = move_to(AWnd, S, index, shift, ctrl);
    }
  } else {
    S.SelChanged = move_to(AWnd, S, index, false, false);
  }
  // Captured is what scroll_timer, mouse_drag's caller and end_capture test to know that a drag is
  // running. The 50 ms timer then drives the scrolling at up to 20 items a second.
  S.Captured = true;
  S.LastMouse = APoint;
  SetCapture(AWnd);
  SetTimer(AWnd, kScrollTimer, 50, nullptr);
}

void mouse_drag(HWND AWnd, ListBoxState& S, POINT APoint) {
  // Stored before any return, because scroll_timer reads it to choose the direction.
  S.LastMouse = APoint;
  RECT client = client_of(AWnd);
  if (APoint.y < client.top || APoint.y >= client.bottom) return; // the timer scrolls
  bool outside;
  int index = item_at(AWnd, S, APoint, outside);
  if (outside && APoint.y >= 0) return;
  DWORD style = style_of(AWnd);
  if (style & LBS_MULTIPLESEL) return;
  S.SelChanged |= move_to(AWnd, S, index, (style & LBS_EXTENDEDSEL) != 0, false);
}

void end_capture(HWND AWnd, ListBoxState& S) {
  if (!S.Captured) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window; its handler
  // then finds nothing left to do. The GetCapture test avoids taking the capture away from another
  // window.
  S.Captured = false;
  KillTimer(AWnd, kScrollTimer);
  if (GetCapture() == AWnd) ReleaseCapture();
}

// Typing selects the next item whose text starts with what was typed lately.
void incremental_search(HWND AWnd, ListBoxState& S, WCHAR AChar) {
  if (S.Items.empty()) return;
  ULONGLONG now = GetTickCount64();
  // A pause longer than kSearchDelay starts a new prefix. Every key restarts the clock, Backspace
  // included.
  if (now - S.SearchTime > kSearchDelay) S.Search.clear();
  S.SearchTime = now;
  if (AChar == VK_BACK) {
    if (!S.Search.empty()) S.Search.pop_back();
    return;
  }
  S.Search.push_back(AChar);
  // A single letter steps to the next match; a longer prefix may stay on the current item.
  int from = S.Search.size() == 1 ? S.Caret : S.Caret - 1;
  // With the caret on item 5, typing "b" passes 5, and an "a" after it passes 4, so item 5 can
  // match "ba" as well.
  LRESULT found = find_item(AWnd, S, from, reinterpret_cast<LPARAM>(S.Search.c_str()), false);
  // The test for another character fails only if all typed letters are the same. "sss" is first
  // tried as a real prefix, and only when that finds nothing is "s" looked for after the caret.
  if (found == LB_ERR && S.Search.size() > 1 && S.Search.find_first_not_of(S.Search[0]) == String::npos) {
    // The same letter repeated cycles through the items with that initial.
    String one(1, AChar);
    found = find_item(AWnd, S, S.Caret, reinterpret_cast<LPARAM>(one.c_str()), false);
  }
  if (found == LB_ERR) return;
  DWORD style = style_of(AWnd);
  bool changed;
  // Here a match moves just the caret, so there is no selection change to report.
  if (style & LBS_MULTIPLESEL) {
    set_caret(AWnd, S, static_cast<int>(found));
    make_visible(AWnd, S, static_cast<int>(found));
    changed = false;
  } else {
    changed = move_to(AWnd, S, static_cast<int>(found), false, false);
  }
  if (changed) notify_selchange(AWnd, S);
}

// The owner may answer the key first. Otherwise the key is turned into a target index, which is
// limited to the list and then reached by the caret alone or by move_to, depending on the style.
void handle_key(HWND AWnd, ListBoxState& S, WPARAM AKey) {
  DWORD style = style_of(AWnd);
  if (style & LBS_WANTKEYBOARDINPUT) {
    HWND owner = owner_of(AWnd, S);
    if (owner) {
      LRESULT answer = SendMessageW(owner, WM_VKEYTOITEM, MAKELONG(static_cast<WORD>(AKey), static_cast<WORD>(S.Caret)),
                                    reinterpret_cast<LPARAM>(AWnd));
      // -2 ends the key here and an index of 0 or more moves there. Any other answer, such as -1,
      // goes on to the default handling below.
      if (answer == -2) return;
      if (answer >= 0) {
        if (move_to(AWnd, S, static_cast<int>(answer), false, false)) notify_selchange(AWnd, S);
        return;
      }
    }
  }
  // The std::clamp further down also depends on this, since its bounds 0 and count - 1 are only in
  // order when there is at least one item.
  if (S.Items.empty()) return;
  int caret = valid(S, S.Caret) ? S.Caret : (valid(S, S.Current) ? S.Current : 0);
  int page = visible_count(AWnd, S, S.Top);
  // With nothing selected, the first arrow selects the focus item itself.
  bool nothing_selected = !valid(S, S.Caret) || (!multi(style) && !valid(S, S.Current));
  int target;
  switch (AKey) {
  case VK_UP:
  case VK_LEFT:
    target = nothing_selected ? caret : caret - 1;
    break;
  case VK_DOWN:
  case VK_RIGHT:
    target = nothing_selected ? caret : caret + 1;
    break;
  case VK_PRIOR:
    // A page keeps one item of the old view: with 10 visible items the caret moves by 9. The
    // minimum of 1 keeps the key working when only one item fits.
    target = caret - std::max(1, page - 1);
    break;
  case VK_NEXT:
    target = caret + std::max(1, page - 1);
    break;
  case VK_HOME:
    target = 0;
    break;
  case VK_END:
    target = count(S) - 1;
    break;
  // Space changes the selection in place and never reaches the movement code. In a single
  // selection list it does nothing.
  case VK_SPACE:
    if (style & LBS_MULTIPLESEL) {
      if (valid(S, S.Caret) && select_item(AWnd, S, S.Caret, !S.Items[static_cast<std::size_t>(S.Caret)].Selected))
        notify_selchange(AWnd, S);
    } else if ((style & LBS_EXTENDEDSEL) && key_down(VK_CONTROL) && valid(S, S.Caret)) {
      select_item(AWnd, S, S.Caret, !S.Items[static_cast<std::size_t>(S.Caret)].Selected);
      S.Anchor = S.Caret;
      notify_selchange(AWnd, S);
    }
    return;
  default:
    return;
  }
  // Up on item 0 gives -1 and becomes 0; a page beyond the end becomes the last item.
  target = std::clamp(target, 0, count(S) - 1);
  if (style & LBS_MULTIPLESEL) {
    set_caret(AWnd, S, target);
    make_visible(AWnd, S, target);
    return;
  }
  if (move_to(AWnd, S, target, key_down(VK_SHIFT), key_down(VK_CONTROL))) notify_selchange(AWnd, S);
}

// Turns a scroll code into a new top index. Targets such as -1 or count(S) are passed on as they
// are, so the limits are left to set_top.
void scroll_vertically(HWND AWnd, ListBoxState& S, WORD ACode) {
  int page = visible_count(AWnd, S, S.Top);
  switch (ACode) {
  case SB_LINEUP:
    set_top(AWnd, S, S.Top - 1);
    break;
  case SB_LINEDOWN:
    set_top(AWnd, S, S.Top + 1);
    break;
  case SB_PAGEUP:
    set_top(AWnd, S, S.Top - std::max(1, page - 1));
    break;
  case SB_PAGEDOWN:
    set_top(AWnd, S, S.Top + std::max(1, page - 1));
    break;
  case SB_TOP:
    set_top(AWnd, S, 0);
    break;
  case SB_BOTTOM:
    set_top(AWnd, S, count(S));
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    // The position is asked for in full, because the scroll message itself carries only 16 bits of
    // it.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(AWnd, SB_VERT, &info);
    set_top(AWnd, S, info.nTrackPos);
    break;
  }
  default:
    break;
  }
}

void scroll_horizontally(HWND AWnd, ListBoxState& S, WORD ACode) {
  // A line is half an item's height in pixels, at least 1, and a page is the width of the client
  // area. An item height of 16 gives steps of 8.
  int line = std::max(1, S.ItemHeight / 2), page = rect_width(client_of(AWnd));
  switch (ACode) {
  case SB_LINELEFT:
    set_horz(AWnd, S, S.HorzPos - line);
    break;
  case SB_LINERIGHT:
    set_horz(AWnd, S, S.HorzPos + line);
    break;
  case SB_PAGELEFT:
    set_horz(AWnd, S, S.HorzPos - page);
    break;
  case SB_PAGERIGHT:
    set_horz(AWnd, S, S.HorzPos + page);
    break;
  case SB_LEFT:
    set_horz(AWnd, S, 0);
    break;
  case SB_RIGHT:
    set_horz(AWnd, S, S.HorzExtent);
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(AWnd, SB_HORZ, &info);
    set_horz(AWnd, S, info.nTrackPos);
    break;
  }
  default:
    break;
  }
}

// Shrinks the window until whole items fill it. A client height of 105 with items of 16 leaves 9
// over, so the window loses 9 and the client area becomes 96. The WM_SIZE this causes comes back
// here, finds no remainder and stops.
void fit_integral_height(HWND AWnd, ListBoxState& S) {
  DWORD style = style_of(AWnd);
  if ((style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || S.InCombo || S.ItemHeight <= 0) return;
  RECT client = client_of(AWnd);
  int extra = rect_height(client) % S.ItemHeight;
  // A client area no taller than one item is left alone, since cutting 10 pixels of 10 would leave
  // nothing.
  if (extra == 0 || rect_height(client) <= S.ItemHeight) return;
  RECT window{};
  GetWindowRect(AWnd, &window);
  SetWindowPos(AWnd, nullptr, 0, 0, rect_width(window), rect_height(window) - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// AHandled starts as true, and only the cases that want the caller's default handling clear it.
LRESULT window_message(HWND AWnd, ListBoxState* S, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled) {
  AHandled = true;
  DWORD style = style_of(AWnd);
  switch (AMsg) {
  case WM_CREATE: {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    S->HasVScroll = (cs->style & WS_VSCROLL) != 0;
    S->HasHScroll = (cs->style & WS_HSCROLL) != 0;
    S->Redraw = !(cs->style & LBS_NOREDRAW);
    // The item height comes first, as both the scroll range and the integral height are computed
    // from it. The font's height is handed to measure_item as the starting value.
    S->ItemHeight = font_height(AWnd, S->Font);
    if (style & LBS_OWNERDRAWFIXED) S->ItemHeight = measure_item(AWnd, *S, 0, 0, S->ItemHeight);
    update_scroll(AWnd, *S);
    fit_integral_height(AWnd, *S);
    return 0;
  }
  case WM_SIZE:
    if (!S->InUpdate) {
      fit_integral_height(AWnd, *S);
      // A taller window can show more items, which may leave Top beyond the last allowed position.
      S->Top = std::clamp(S->Top, 0, max_top(AWnd, *S));
      update_scroll(AWnd, *S);
    }
    return 0;
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), *S);
    return 0;
  }
  case WM_ERASEBKGND: {
    if (AWParam == 0) return 0;
    RECT client = client_of(AWnd);
    FillRect(reinterpret_cast<HDC>(AWParam), &client, control_brush(AWnd, reinterpret_cast<HDC>(AWParam), WM_CTLCOLORLISTBOX));
    return 1;
  }
  case WM_SETFONT:
    S->Font = reinterpret_cast<HFONT>(AWParam);
    // Owner-drawn lists keep the heights they already have. In the others each item stores its own
    // height, so all of them are updated along with the default.
    if (!owner_draw(style)) {
      S->ItemHeight = font_height(AWnd, S->Font);
      for (Item& item : S->Items) item.Height = S->ItemHeight;
      fit_integral_height(AWnd, *S);
      update_scroll(AWnd, *S);
    }
    if (LOWORD(ALParam)) invalidate(AWnd, *S);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(S->Font);
  case WM_SETREDRAW:
    S->Redraw = AWParam != 0;
    if (S->Redraw) {
      update_scroll(AWnd, *S);
      InvalidateRect(AWnd, nullptr, TRUE);
    }
    return 0;
  case WM_ENABLE:
    invalidate(AWnd, *S);
    return 0;
  case WM_GETDLGCODE:
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  case WM_SETFOCUS:
    S->Focused = true;
    // The focus needs an item to stand on: the current one or else the first. This sets only the
    // caret and selects nothing.
    if (!valid(*S, S->Caret) && !S->Items.empty()) S->Caret = valid(*S, S->Current) ? S->Current : 0;
    invalidate_item(AWnd, *S, S->Caret);
    if (S->Items.empty()) invalidate(AWnd, *S);
    if (!S->InCombo) notify(AWnd, *S, LBN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    S->Focused = false;
    end_capture(AWnd, *S);
    invalidate_item(AWnd, *S, S->Caret);
    if (S->Items.empty()) invalidate(AWnd, *S);
    if (!S->InCombo) notify(AWnd, *S, LBN_KILLFOCUS);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    if (!S->InCombo && GetFocus() != AWnd) SetFocus(AWnd);
    // SetFocus sends messages at once, and the owner may destroy the list while handling them, so
    // the state is looked up again.
    if (!(S = lists().Get(AWnd))) return 0;
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    // With LBS_NOTIFY the second press is only reported. Without it, or inside a combo box, it
    // counts as another ordinary press.
    if (AMsg == WM_LBUTTONDBLCLK && (style & LBS_NOTIFY) && !S->InCombo) {
      bool outside;
      item_at(AWnd, *S, p, outside);
      if (!outside) notify(AWnd, *S, LBN_DBLCLK);
      return 0;
    }
    mouse_down(AWnd, *S, p, AWParam);
    return 0;
  }
  case WM_MOUSEMOVE: {
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    if (S->Captured) mouse_drag(AWnd, *S, p);
    else if (S->InCombo && point_in_rect(client_of(AWnd), p)) {
      // The drop-down list follows the pointer before any click.
      bool outside;
      int index = item_at(AWnd, *S, p, outside);
      if (!outside) move_to(AWnd, *S, index, false, false);
    }
    return 0;
  }
  case WM_LBUTTONUP: {
    // Read before end_capture clears it. The changes of the whole drag then lead to a single
    // notification.
    bool was = S->Captured;
    end_capture(AWnd, *S);
    if (was && S->SelChanged) notify_selchange(AWnd, *S);
    S->SelChanged = false;
    // A release over the list chooses its item; one elsewhere leaves the list open.
    if (S->InCombo && S->Combo) {
      POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
      if (point_in_rect(client_of(AWnd), p))
        SendMessageW(S->Combo, WM_COMMAND, MAKELONG(0, 0x7FF1), reinterpret_cast<LPARAM>(AWnd));
      else if (IsWindowVisible(AWnd))
        SetCapture(AWnd);
    }
    return 0;
  }
  case WM_CAPTURECHANGED:
    // A message naming this list as the new holder is not a loss. When another window has the
    // capture there is nothing to release, so only the flag and the timer are cleared.
    if (S->Captured && reinterpret_cast<HWND>(ALParam) != AWnd) {
      S->Captured = false;
      KillTimer(AWnd, kScrollTimer);
    }
    return 0;
  case WM_TIMER:
    if (AWParam == kScrollTimer) {
      scroll_timer(AWnd, *S);
      return 0;
    }
    AHandled = false;
    return 0;
  case WM_KEYDOWN:
    handle_key(AWnd, *S, AWParam);
    return 0;
  case WM_CHAR: {
    WCHAR ch = static_cast<WCHAR>(AWParam);
    // Without strings there is nothing to search, so the owner turns the character into an index.
    // A negative answer leaves the list as it is.
    if ((style & LBS_WANTKEYBOARDINPUT) && !has_strings(style)) {
      if (HWND owner = owner_of(AWnd, *S)) {
        LRESULT answer = SendMessageW(owner, WM_CHARTOITEM, MAKELONG(ch, static_cast<WORD>(S->Caret)),
                                      reinterpret_cast<LPARAM>(AWnd));
        if (answer >= 0 && move_to(AWnd, *S, static_cast<int>(answer), false, false)) notify_selchange(AWnd, *S);
      }
      return 0;
    }
    // Control characters such as Enter and Escape are not searched for; Backspace passes because
    // it shortens the prefix.
    if (!has_strings(style) || (ch < 0x20 && ch != VK_BACK)) return 0;
    if (ch == u' ' && multi(style)) return 0;
    incremental_search(AWnd, *S, ch);
    return 0;
  }
  case WM_VSCROLL:
    scroll_vertically(AWnd, *S, LOWORD(AWParam));
    return 0;
  case WM_HSCROLL:
    scroll_horizontally(AWnd, *S, LOWORD(AWParam));
    return 0;
  case WM_MOUSEWHEEL: {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    int notches = GET_WHEEL_DELTA_WPARAM(AWParam) / WHEEL_DELTA;
    // 0xFFFFFFFF is the system's setting for a page per notch. With the usual 3 lines, one notch
    // away from the user moves Top up by 3.
    int step = lines == 0xFFFFFFFF ? visible_count(AWnd, *S, S->Top) : static_cast<int>(lines);
    set_top(AWnd, *S, S->Top - notches * step);
    return 0;
  }
  default:
    AHandled = false;
    return 0;
  }
}

} // namespace kx::win::detail::listbox
