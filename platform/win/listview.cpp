// The list view ("SysListView32") in report style: its items, columns, states and messages. Input
// is in listview_input.cpp, painting in listview_paint.cpp.

#include "platform/win/listview.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/winnls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

// The store is created on first use and never deleted, so it outlives static destruction and can
// still serve windows that close while the process ends.
ControlStore<ListViewState>& list_views() {
  static auto* store = new ControlStore<ListViewState>;
  return *store;
}

namespace {

constexpr int kDefaultColumnWidth = 50;

// The header control keeps the columns' widths, order and headings, while S.Columns keeps format,
// sub-item and image. Without a header the count is 0.
int header_count(const ListViewState& S) {
  return S.Header ? static_cast<int>(SendMessageW(S.Header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Asks the header each time, so a width the user has dragged needs no copying back. A missing
// header or an unknown column gives 0.
int column_width(const ListViewState& S, int AColumn) {
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  if (!S.Header || !SendMessageW(S.Header, HDM_GETITEMW, static_cast<WPARAM>(AColumn), reinterpret_cast<LPARAM>(&item)))
    return 0;
  return item.cxy;
}

void set_column_width(ListViewState& S, int AColumn, int AWidth) {
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = std::max(0, AWidth);
  SendMessageW(S.Header, HDM_SETITEMW, static_cast<WPARAM>(AColumn), reinterpret_cast<LPARAM>(&item));
}

int text_width(HWND AWnd, const ListViewState& S, const String& AText) {
  HDC dc = GetDC(AWnd);
  HFONT old = select_control_font(dc, S.Font);
  SIZE size{};
  GetTextExtentPoint32W(dc, AText.c_str(), static_cast<int>(AText.size()), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(AWnd, dc);
  return size.cx;
}

// Sets the row height from the font: 3 pixels more than the text, at least 16. A font 13 high
// gives 16, one 20 high gives 23. It has to run again after each font change, before layout and
// scroll range are computed.
void measure(HWND AWnd, ListViewState& S) {
  HDC dc = GetDC(AWnd);
  HFONT old = select_control_font(dc, S.Font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(AWnd, dc);
  S.ItemHeight = std::max<int>(tm.tmHeight + 3, 16);
}

// AMax counts the terminating null, so "Hello" with AMax 4 is copied as "Hel". Without a buffer or
// room nothing is written, not even ACopied, so the caller must set that beforehand.
void copy_text(const String& AText, LPWSTR ABuffer, int AMax, int* ACopied = nullptr) {
  if (!ABuffer || AMax <= 0) return;
  std::size_t n = std::min<std::size_t>(AText.size(), static_cast<std::size_t>(AMax - 1));
  std::memcpy(ABuffer, AText.data(), n * sizeof(WCHAR));
  ABuffer[n] = 0;
  if (ACopied) *ACopied = static_cast<int>(n);
}

// Stores the text of one sub-item, growing the vectors as needed; sub-items skipped on the way get
// empty texts. A null text empties the cell.
void store_text(ListViewItem& AItem, int ASubItem, LPCWSTR AText) {
  if (ASubItem < 0) return;
  auto index = static_cast<std::size_t>(ASubItem);
  if (AItem.Texts.size() <= index) {
    AItem.Texts.resize(index + 1);
    AItem.Callback.resize(index + 1, false);
  }
  // Texts and Callback share their indices, so the lengths are matched before the flag is written.
  AItem.Callback.resize(AItem.Texts.size(), false);
  // LPSTR_TEXTCALLBACKW is a marker and not a real string. It has to be recognised by its address
  // before anything reads through the pointer; lv_text then asks the parent for the text.
  bool callback = AText == LPSTR_TEXTCALLBACKW;
  AItem.Callback[index] = callback;
  AItem.Texts[index] = callback || !AText ? String() : String(AText);
}

// Fills only the fields named in the mask. Width, order and text come from the header, the rest
// from S.Columns. The index must already have been checked by the caller.
void fill_column(HWND AWnd, const ListViewState& S, int AIndex, LVCOLUMNW& AOut) {
  const ListViewColumn& column = S.Columns[static_cast<std::size_t>(AIndex)];
  if (AOut.mask & LVCF_FMT) AOut.fmt = column.Format;
  if (AOut.mask & LVCF_WIDTH) AOut.cx = column_width(S, AIndex);
  if (AOut.mask & LVCF_SUBITEM) AOut.iSubItem = column.SubItem;
  if (AOut.mask & LVCF_IMAGE) AOut.iImage = column.Image;
  if (AOut.mask & LVCF_ORDER) {
    auto order = lv_column_order(S);
    // The order is the column's place on screen: with the display order 2, 0, 1, column 0 has
    // place 1.
    AOut.iOrder = static_cast<int>(std::find(order.begin(), order.end(), AIndex) - order.begin());
  }
  if ((AOut.mask & LVCF_TEXT) && AOut.pszText) {
    WCHAR buffer[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 260;
    SendMessageW(S.Header, HDM_GETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item));
    copy_text(buffer, AOut.pszText, AOut.cchTextMax);
  }
  (void)AWnd;
}

// Column changes reach the header item of the same index.
void apply_column(ListViewState& S, int AIndex, const LVCOLUMNW& AIn, bool AInsert) {
  // When inserting, the entry must already be in S.Columns, which is why LVM_INSERTCOLUMNW adds it
  // before calling here.
  ListViewColumn& column = S.Columns[static_cast<std::size_t>(AIndex)];
  HDITEMW item{};
  if (AIn.mask & LVCF_FMT) {
    // The full format is kept for LVM_GETCOLUMNW, but the header receives only the justification
    // bits.
    column.Format = AIn.fmt;
    item.mask |= HDI_FORMAT;
    item.fmt = HDF_STRING | (AIn.fmt & LVCFMT_JUSTIFYMASK);
  }
  if (AIn.mask & LVCF_WIDTH) {
    item.mask |= HDI_WIDTH;
    item.cxy = std::max(0, AIn.cx);
  }
  if (AIn.mask & LVCF_TEXT) {
    item.mask |= HDI_TEXT;
    item.pszText = AIn.pszText;
  }
  if (AIn.mask & LVCF_SUBITEM) column.SubItem = AIn.iSubItem;
  if (AIn.mask & LVCF_IMAGE) column.Image = AIn.iImage;
  if ((AIn.mask & LVCF_ORDER) && AInsert) {
    item.mask |= HDI_ORDER;
    item.iOrder = AIn.iOrder;
  }
  if (AInsert) {
    // A new header item needs a width and a format even if the caller gave none, so it falls back
    // to 50 pixels and left alignment.
    if (!(item.mask & HDI_WIDTH)) {
      item.mask |= HDI_WIDTH;
      item.cxy = kDefaultColumnWidth;
    }
    if (!(item.mask & HDI_FORMAT)) {
      item.mask |= HDI_FORMAT;
      item.fmt = HDF_STRING | HDF_LEFT;
    }
    SendMessageW(S.Header, HDM_INSERTITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item));
  } else if (item.mask) {
    // A change of sub-item or image alone leaves the mask empty and sends nothing to the header.
    SendMessageW(S.Header, HDM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item));
  }
}

// Measures the column's text in every item, so the time grows with the list, and callback texts
// are each requested from the parent. The widest text gets 4 pixels of room in column 0 and 12 in
// the others: 80 becomes 84 or 92.
int autosize_width(HWND AWnd, ListViewState& S, int AColumn, bool AUseHeader) {
  int sub = S.Columns[static_cast<std::size_t>(AColumn)].SubItem;
  int width = 0;
  for (int i = 0; i < lv_count(S); ++i) width = std::max(width, text_width(AWnd, S, lv_text(AWnd, S, i, sub)));
  width += AColumn == 0 ? 4 : 12;
  if (AUseHeader) {
    WCHAR buffer[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 260;
    SendMessageW(S.Header, HDM_GETITEMW, static_cast<WPARAM>(AColumn), reinterpret_cast<LPARAM>(&item));
    width = std::max(width, text_width(AWnd, S, buffer) + 12);
    // The last column takes the rest of the list's width.
    if (AColumn == static_cast<int>(S.Columns.size()) - 1) {
      int left = 0, right = 0;
      lv_column_span(S, AColumn, left, right);
      // In a client area 300 wide, a last column starting at 220 gets at least 80.
      width = std::max(width, rect_width(lv_client(AWnd)) - left);
    }
  }
  return width;
}

// Adds a row and returns its final index, or -1 if a sub-item other than 0 is given. The item goes
// in without its state; the state is set afterwards through lv_set_state, so focus, single
// selection and notifications follow their usual rules.
int insert_item(HWND AWnd, ListViewState& S, const LVITEMW& AItem) {
  if (AItem.iSubItem != 0) return -1;
  ListViewItem item;
  if (AItem.mask & LVIF_TEXT) store_text(item, 0, AItem.pszText);
  if (AItem.mask & LVIF_PARAM) item.Param = AItem.lParam;
  if (AItem.mask & LVIF_IMAGE) item.Image = AItem.iImage;
  if (AItem.mask & LVIF_INDENT) item.Indent = AItem.iIndent;
  UINT state = (AItem.mask & LVIF_STATE) ? (AItem.state & AItem.stateMask) : 0;
  // An index past the end appends: 99 in a list of 5 becomes 5.
  int index = std::clamp(AItem.iItem, 0, lv_count(S));
  DWORD style = window_style(AWnd);
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    String text = item.Texts.empty() ? String() : item.Texts[0];
    bool descending = style & LVS_SORTDESCENDING;
    // A sorted list ignores the requested index and scans for the first item that belongs after
    // the new one. Inserting "b" between "a" and "c" passes "a" (1) and stops at "c" (-1), giving
    // index 1. Equal texts are passed, so the newer one comes last.
    index = 0;
    while (index < lv_count(S)) {
      int c = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), static_cast<int>(text.size()),
                             S.Items[static_cast<std::size_t>(index)].Texts.empty()
                                 ? u""
                                 : S.Items[static_cast<std::size_t>(index)].Texts[0].c_str(),
                             -1) -
              2;
      if (descending ? c > 0 : c < 0) break;
      ++index;
    }
  }
  S.Items.insert(S.Items.begin() + index, item);
  // Focus and Mark are indices and must keep pointing at the same items: a focus on 3 becomes 4
  // after an insertion at 3. The value -1 for none is never shifted, as the index is at least 0.
  if (S.Focus >= index) ++S.Focus;
  if (S.Mark >= index) ++S.Mark;
  lv_notify_item(AWnd, LVN_INSERTITEM, index, 0, 0, 0, 0, POINT{}, item.Param);
  if (state) lv_set_state(AWnd, index, state, AItem.stateMask);
  // The notifications above may have led the parent to destroy the window, so the state is looked
  // up again before it is used.
  if (ListViewState* s = list_views().Get(AWnd)) {
    lv_update_scroll(AWnd, *s);
    lv_invalidate(AWnd, *s);
  }
  return index;
}

// The parent is told while the item still exists, so it can still read the item and release what
// Param refers to.
bool delete_item(HWND AWnd, ListViewState& S, int AIndex) {
  if (!lv_valid(S, AIndex)) return false;
  lv_notify_item(AWnd, LVN_DELETEITEM, AIndex, 0, 0, 0, 0, POINT{}, S.Items[static_cast<std::size_t>(AIndex)].Param);
  ListViewState* s = list_views().Get(AWnd);
  // The parent may have closed the window or removed items while handling the message, so both are
  // checked again before erasing.
  if (!s || !lv_valid(*s, AIndex)) return false;
  s->Items.erase(s->Items.begin() + AIndex);
  // After deleting item 2, an index of 5 becomes 4, 1 stays, and 2 becomes -1. No neighbour takes
  // over the focus.
  auto shift = [&](int& AValue) {
    if (AValue == AIndex)
      AValue = -1;
    else if (AValue > AIndex)
      --AValue;
  };
  shift(s->Focus);
  shift(s->Mark);
  // With fewer items the old top may lie beyond the last allowed one.
  s->Top = std::clamp(s->Top, 0, lv_max_top(AWnd, *s));
  lv_update_scroll(AWnd, *s);
  lv_invalidate(AWnd, *s);
  return true;
}

bool delete_all(HWND AWnd, ListViewState& S) {
  // An already empty list sends no notifications, so clearing it before the window is destroyed
  // does not announce anything twice.
  if (S.Items.empty()) return true;
  // Unless the parent declines, each item is announced as it goes.
  bool each = lv_notify_item(AWnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, POINT{}, 0) == 0;
  ListViewState* s = list_views().Get(AWnd);
  if (!s) return false;
  if (each) {
    // The parameters are copied first, so the loop does not walk Items while the parent is
    // handling messages. The items are removed together afterwards, so the announced indices are
    // the original ones.
    std::vector<LPARAM> params;
    for (const auto& item : s->Items) params.push_back(item.Param);
    for (std::size_t i = 0; i < params.size(); ++i)
      lv_notify_item(AWnd, LVN_DELETEITEM, static_cast<int>(i), 0, 0, 0, 0, POINT{}, params[i]);
    if (!(s = list_views().Get(AWnd))) return false;
  }
  s->Items.clear();
  s->Focus = s->Mark = -1;
  s->Top = 0;
  lv_update_scroll(AWnd, *s);
  lv_invalidate(AWnd, *s);
  return true;
}

// Fills the fields requested by the mask. Text exists for each sub-item, while parameter, image,
// indent and state belong to the whole row and are given only for sub-item 0.
BOOL get_item(HWND AWnd, ListViewState& S, LVITEMW& AItem) {
  if (!lv_valid(S, AItem.iItem)) return FALSE;
  const ListViewItem& item = S.Items[static_cast<std::size_t>(AItem.iItem)];
  if (AItem.mask & LVIF_TEXT) copy_text(lv_text(AWnd, S, AItem.iItem, AItem.iSubItem), AItem.pszText, AItem.cchTextMax);
  if (AItem.iSubItem == 0) {
    if (AItem.mask & LVIF_PARAM) AItem.lParam = item.Param;
    if (AItem.mask & LVIF_IMAGE) AItem.iImage = item.Image;
    if (AItem.mask & LVIF_INDENT) AItem.iIndent = item.Indent;
    if (AItem.mask & LVIF_STATE) AItem.state = item.State & AItem.stateMask;
  }
  return TRUE;
}

// Text, parameter and image are stored first and reported in one LVN_ITEMCHANGED with their flags
// combined. The state goes through lv_set_state, which sends its own notifications.
BOOL set_item(HWND AWnd, ListViewState& S, const LVITEMW& AItem) {
  if (!lv_valid(S, AItem.iItem) || AItem.iSubItem < 0) return FALSE;
  int index = AItem.iItem;
  ListViewItem& item = S.Items[static_cast<std::size_t>(index)];
  UINT changed = 0;
  if (AItem.mask & LVIF_TEXT) {
    store_text(item, AItem.iSubItem, AItem.pszText);
    changed |= LVIF_TEXT;
  }
  if (AItem.iSubItem == 0) {
    if (AItem.mask & LVIF_PARAM) {
      item.Param = AItem.lParam;
      changed |= LVIF_PARAM;
    }
    if (AItem.mask & LVIF_IMAGE) {
      item.Image = AItem.iImage;
      changed |= LVIF_IMAGE;
    }
    if (AItem.mask & LVIF_INDENT) item.Indent = AItem.iIndent;
  }
  lv_invalidate_item(AWnd, S, index);
  if (changed) lv_notify_item(AWnd, LVN_ITEMCHANGED, index, AItem.iSubItem, 0, 0, changed, POINT{}, item.Param);
  if ((AItem.mask & LVIF_STATE) && AItem.iSubItem == 0) lv_set_state(AWnd, index, AItem.state, AItem.stateMask);
  return TRUE;
}

// The search leaves out AStart itself, so a caller begins with -1 and passes each result back in
// until it gets -1. With no flags the neighbouring item matches; with both focused and selected
// asked for, an item needs both.
int next_item(HWND AWnd, ListViewState& S, int AStart, UINT AFlags) {
  int step = (AFlags & LVNI_ABOVE) ? -1 : 1;
  UINT wanted = AFlags & (LVNI_FOCUSED | LVNI_SELECTED);
  if (AFlags & (LVNI_TOLEFT | LVNI_TORIGHT)) return -1; // one column of items: nothing beside
  for (int i = AStart + step; i >= 0 && i < lv_count(S); i += step) {
    UINT state = S.Items[static_cast<std::size_t>(i)].State;
    bool match = ((wanted & LVNI_FOCUSED) == 0 || (state & LVIS_FOCUSED)) &&
                 ((wanted & LVNI_SELECTED) == 0 || (state & LVIS_SELECTED));
    if (match) return i;
  }
  (void)AWnd;
  return -1;
}

// Looks at each item at most once, starting behind AStart. With 5 items, AStart 3 and LVFI_WRAP
// the order is 4, 0, 1, 2, 3, so the start item comes last; without wrapping the search ends after
// 4.
int find_item(HWND AWnd, ListViewState& S, int AStart, const LVFINDINFOW& AInfo) {
  int count = lv_count(S);
  if (count == 0) return -1;
  int first = AStart + 1;
  for (int n = 0; n < count; ++n) {
    int i = first + n;
    if (i >= count) {
      if (!(AInfo.flags & LVFI_WRAP)) return -1;
      i -= count;
    }
    const ListViewItem& item = S.Items[static_cast<std::size_t>(i)];
    // A search by parameter never looks at the texts, even if string flags are set as well.
    if (AInfo.flags & LVFI_PARAM) {
      if (item.Param == AInfo.lParam) return i;
      continue;
    }
    if ((AInfo.flags & (LVFI_STRING | LVFI_PARTIAL)) && AInfo.psz) {
      String text = lv_text(AWnd, S, i, 0);
      String wanted = AInfo.psz;
      // Cutting the item's text to the wanted length turns the comparison into a prefix test: "re"
      // finds "Report", as case is ignored. A text shorter than the wanted one cannot match.
      if (AInfo.flags & LVFI_PARTIAL) text = text.substr(0, wanted.size());
      if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), static_cast<int>(text.size()),
                         wanted.c_str(), static_cast<int>(wanted.size())) == CSTR_EQUAL)
        return i;
    }
  }
  return -1;
}

// The callback receives the two items' Param values, not their indices or texts. Items it calls
// equal keep their order.
void sort_items(HWND AWnd, ListViewState& S, PFNLVCOMPARE ACompare, LPARAM AData) {
  if (!ACompare) return;
  std::stable_sort(S.Items.begin(), S.Items.end(), [&](const ListViewItem& A, const ListViewItem& B) {
    return ACompare(A.Param, B.Param, AData) < 0;
  });
  // The old indices mean nothing after sorting. States moved along with their items, so the focus
  // is found again by its LVIS_FOCUSED bit, and the mark is placed on the same item.
  S.Focus = S.Mark = -1;
  for (int i = 0; i < lv_count(S); ++i) {
    if (S.Items[static_cast<std::size_t>(i)].State & LVIS_FOCUSED) S.Focus = i;
  }
  S.Mark = S.Focus;
  lv_invalidate(AWnd, S);
}

// The header is created even when it stays hidden, because it stores the column widths and order.
// It starts with no size; lv_layout places it later.
void create_header(HWND AWnd, ListViewState& S) {
  DWORD style = window_style(AWnd);
  DWORD headerStyle = WS_CHILD | HDS_HORZ | ((style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
  if (!(style & LVS_NOCOLUMNHEADER)) headerStyle |= WS_VISIBLE;
  S.Header = CreateWindowExW(0, WC_HEADERW, nullptr, headerStyle, 0, 0, 0, 0, AWnd, nullptr, nullptr, nullptr);
  S.Font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (S.Header) SendMessageW(S.Header, WM_SETFONT, reinterpret_cast<WPARAM>(S.Font), FALSE);
  measure(AWnd, S);
}

// The header's notifications become the list view's.
LRESULT header_notify(HWND AWnd, ListViewState& S, NMHDR* AHeader) {
  // Other child windows can send WM_NOTIFY too, so only messages from this list's own header are
  // used.
  if (!AHeader || AHeader->hwndFrom != S.Header) return 0;
  auto* nm = reinterpret_cast<NMHEADERW*>(AHeader);
  switch (AHeader->code) {
  case HDN_ITEMCHANGEDW:
  case HDN_TRACKW:
    // A changed column width alters the total width and the position of the columns after it,
    // hence both the scroll range and the full repaint.
    lv_update_scroll(AWnd, S);
    lv_invalidate(AWnd, S);
    return 0;
  case HDN_ITEMCLICKW:
    lv_notify_item(AWnd, LVN_COLUMNCLICK, -1, nm->iItem, 0, 0, 0, POINT{}, 0);
    return 0;
  case HDN_DIVIDERDBLCLICKW:
    // The double click on a divider goes through the list's own message, which also updates the
    // scroll range and repaints.
    if (nm->iItem >= 0 && nm->iItem < static_cast<int>(S.Columns.size()))
      SendMessageW(AWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nm->iItem), MAKELPARAM(LVSCW_AUTOSIZE, 0));
    return 0;
  default:
    return 0;
  }
}

} // namespace

// --- geometry --------------------------------------------------------------------------------------------

int lv_count(const ListViewState& S) { return static_cast<int>(S.Items.size()); }

bool lv_valid(const ListViewState& S, int AIndex) { return AIndex >= 0 && AIndex < lv_count(S); }

RECT lv_client(HWND AWnd) {
  RECT client{};
  GetClientRect(AWnd, &client);
  return client;
}

// Counts only rows that fit completely: a client height of 200 less a header of 24 leaves 176,
// which is 11 rows of 16. The minimum of 1 avoids a division by zero before the font has been
// measured.
int lv_rows_per_page(HWND AWnd, const ListViewState& S) {
  int height = rect_height(lv_client(AWnd)) - S.HeaderHeight;
  return std::max(0, height / std::max(1, S.ItemHeight));
}

// The largest top index that still fills the page: 30 items at 11 rows give 19. Treating the page
// as at least one row keeps the last item reachable in a very low window.
int lv_max_top(HWND AWnd, const ListViewState& S) {
  return std::max(0, lv_count(S) - std::max(1, lv_rows_per_page(AWnd, S)));
}

// Returns the column indices from left to right as shown. If the header does not supply its order,
// the columns count as unmoved.
std::vector<int> lv_column_order(const ListViewState& S) {
  int count = header_count(S);
  std::vector<int> order(static_cast<std::size_t>(std::max(0, count)));
  if (count > 0 && !SendMessageW(S.Header, HDM_GETORDERARRAY, static_cast<WPARAM>(count),
                                 reinterpret_cast<LPARAM>(order.data())))
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  return order;
}

// Adds up the widths in display order until the column is reached, then subtracts the scroll
// offset. With order 1, 0, widths of 100 for column 0 and 60 for column 1, and ScrollX 10, column
// 0 runs from 50 to 150. On failure the outputs are untouched, so callers set them first.
bool lv_column_span(const ListViewState& S, int AColumn, int& ALeft, int& ARight) {
  if (AColumn < 0 || AColumn >= static_cast<int>(S.Columns.size())) return false;
  int x = 0;
  for (int column : lv_column_order(S)) {
    int w = column_width(S, column);
    if (column == AColumn) {
      ALeft = x - S.ScrollX;
      ARight = x + w - S.ScrollX;
      return true;
    }
    x += w;
  }
  return false;
}

int lv_total_width(const ListViewState& S) {
  int width = 0;
  for (int i = 0; i < static_cast<int>(S.Columns.size()); ++i) width += column_width(S, i);
  return width;
}

// Gives a colour that can be painted with, so CLR_NONE also becomes the window colour here;
// LVM_GETBKCOLOR still returns CLR_NONE.
COLORREF lv_bk_color(const ListViewState& S) {
  return S.BkColor == CLR_DEFAULT || S.BkColor == CLR_NONE ? GetSysColor(COLOR_WINDOW) : S.BkColor;
}

COLORREF lv_text_color(const ListViewState& S) {
  return S.TextColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : S.TextColor;
}

// The one way to read a cell, whether its text is stored or supplied by the parent. Callback texts
// are requested anew on each call and not kept. An invalid item or sub-item gives an empty string.
String lv_text(HWND AWnd, ListViewState& S, int AIndex, int ASubItem) {
  if (!lv_valid(S, AIndex) || ASubItem < 0) return String();
  const ListViewItem& item = S.Items[static_cast<std::size_t>(AIndex)];
  auto sub = static_cast<std::size_t>(ASubItem);
  if (sub < item.Callback.size() && item.Callback[sub]) {
    WCHAR buffer[1024] = {};
    NMLVDISPINFOW info{};
    info.hdr = NMHDR{AWnd, control_id(AWnd), LVN_GETDISPINFOW};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = AIndex;
    info.item.iSubItem = ASubItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = 1024;
    info.item.lParam = item.Param;
    lv_notify(AWnd, info.hdr);
    // The parent may fill the buffer or point pszText at a string of its own, so the result is
    // read through the pointer. If the parent does nothing, the zeroed buffer gives an empty text.
    return info.item.pszText ? String(info.item.pszText) : String();
  }
  return sub < item.Texts.size() ? item.Texts[sub] : String();
}

// The cast is needed because lv_text takes the state as non-const. The 4 pixels match the room
// autosize_width gives column 0.
int lv_label_width(HWND AWnd, const ListViewState& S, int AIndex) {
  auto& state = const_cast<ListViewState&>(S);
  return text_width(AWnd, S, lv_text(AWnd, state, AIndex, 0)) + 4;
}

// The row need not be visible: with Top 5, a header of 24 and rows of 16, item 3 starts at 24 - 32
// = -8. An unknown column gives an empty width at 0.
RECT lv_subitem_rect(HWND AWnd, const ListViewState& S, int AIndex, int AColumn) {
  int top = S.HeaderHeight + (AIndex - S.Top) * S.ItemHeight;
  int left = 0, right = 0;
  lv_column_span(S, AColumn, left, right);
  (void)AWnd;
  return RECT{left, top, right, top + S.ItemHeight};
}

// The bounds cover all columns. The icon rectangle has no width, the selection rectangle is the
// whole row under LVS_EX_FULLROWSELECT and otherwise the text, and other codes give the cell of
// column 0.
RECT lv_item_rect(HWND AWnd, const ListViewState& S, int AIndex, int ACode) {
  int top = S.HeaderHeight + (AIndex - S.Top) * S.ItemHeight;
  RECT bounds{-S.ScrollX, top, lv_total_width(S) - S.ScrollX, top + S.ItemHeight};
  if (ACode == LVIR_BOUNDS || S.Columns.empty()) return bounds;
  RECT label = lv_subitem_rect(AWnd, S, AIndex, 0);
  if (ACode == LVIR_ICON) return RECT{label.left, top, label.left, label.bottom};
  if (ACode == LVIR_SELECTBOUNDS && (S.ExStyle & LVS_EX_FULLROWSELECT)) return bounds;
  // The text may be wider than its column, so the rectangle ends at whichever comes first.
  if (ACode == LVIR_SELECTBOUNDS) label.right = std::min<LONG>(label.right, label.left + lv_label_width(AWnd, S, AIndex));
  return label;
}

// Outside the row area the flags can combine, for example above and to the left. Inside it, y 60
// with a header of 24, rows of 16 and Top 5 gives 36 / 16 = 2, so row 7.
int lv_hit(HWND AWnd, const ListViewState& S, POINT APoint, int* AColumn, UINT* AFlags) {
  RECT client = lv_client(AWnd);
  UINT flags = 0;
  if (APoint.y < S.HeaderHeight) flags |= LVHT_ABOVE;
  if (APoint.y >= client.bottom) flags |= LVHT_BELOW;
  if (APoint.x < 0) flags |= LVHT_TOLEFT;
  if (APoint.x >= client.right) flags |= LVHT_TORIGHT;
  int index = -1, column = -1;
  if (!flags) {
    int row = S.Top + (APoint.y - S.HeaderHeight) / std::max(1, S.ItemHeight);
    // A row counts as hit only if a column lies under the point; the space to the right of the
    // last column is LVHT_NOWHERE.
    if (lv_valid(S, row))
      for (int c = 0; c < static_cast<int>(S.Columns.size()); ++c) {
        int left = 0, right = 0;
        if (lv_column_span(S, c, left, right) && APoint.x >= left && APoint.x < right) {
          index = row;
          column = c;
          break;
        }
      }
    flags = index < 0 ? LVHT_NOWHERE : (column == 0 ? LVHT_ONITEMLABEL : LVHT_ONITEM);
  }
  if (AColumn) *AColumn = column;
  if (AFlags) *AFlags = flags;
  return index;
}

// --- changes ---------------------------------------------------------------------------------------------

LRESULT lv_notify(HWND AWnd, NMHDR& AHeader) {
  HWND parent = control_parent(AWnd);
  // Without a parent the answer is 0, which callers take as consent: lv_set_state goes on and
  // delete_all announces each item.
  if (!parent) return 0;
  // The call returns only after the parent has handled it, and the parent may have changed or
  // destroyed the list by then. Callers must check their indices and state again.
  return SendMessageW(parent, WM_NOTIFY, AHeader.idFrom, reinterpret_cast<LPARAM>(&AHeader));
}

LRESULT lv_notify_item(HWND AWnd, UINT ACode, int AItem, int ASubItem, UINT ANew, UINT AOld, UINT AChanged,
                       POINT APoint, LPARAM AParam) {
  // LVN_ITEMACTIVATE carries the key flags after the list view's fields: one record serves all.
  NMITEMACTIVATE nm{};
  nm.hdr = NMHDR{AWnd, control_id(AWnd), ACode};
  nm.iItem = AItem;
  nm.iSubItem = ASubItem;
  nm.uNewState = ANew;
  nm.uOldState = AOld;
  nm.uChanged = AChanged;
  nm.ptAction = APoint;
  nm.lParam = AParam;
  return lv_notify(AWnd, nm.hdr);
}

// While redrawing is off nothing is invalidated; WM_SETREDRAW repaints everything when it is
// turned on again.
void lv_invalidate(HWND AWnd, const ListViewState& S) {
  if (S.Redraw) InvalidateRect(AWnd, nullptr, TRUE);
}

void lv_invalidate_item(HWND AWnd, const ListViewState& S, int AIndex) {
  if (!S.Redraw || !lv_valid(S, AIndex)) return;
  RECT r = lv_item_rect(AWnd, S, AIndex, LVIR_BOUNDS);
  RECT client = lv_client(AWnd);
  // Widened to the full client area, so the strip beside the last column is repainted with the
  // row.
  r.left = client.left;
  r.right = client.right;
  InvalidateRect(AWnd, &r, TRUE);
}

// Replaces the bits in AMask by those of AState and leaves the others. The parent can refuse
// through LVN_ITEMCHANGING and is told afterwards through LVN_ITEMCHANGED. False means an invalid
// index or a refusal. The state is held in a local because it is used across these messages.
bool lv_set_state(HWND AWnd, int AIndex, UINT AState, UINT AMask) {
  auto held = list_views().Hold(AWnd);
  ListViewState* S = held.get();
  if (AIndex == -1) {
    bool all = true;
    // The call stands before "&& all", so the remaining items are still changed after one has
    // failed.
    for (int i = 0; i < lv_count(*S); ++i) all = lv_set_state(AWnd, i, AState, AMask) && all;
    return all;
  }
  if (!lv_valid(*S, AIndex)) return false;
  DWORD style = window_style(AWnd);
  UINT old = S->Items[static_cast<std::size_t>(AIndex)].State;
  UINT state = (old & ~AMask) | (AState & AMask);
  // Setting what is already set counts as success and sends nothing.
  if (state == old) return true;
  LPARAM param = S->Items[static_cast<std::size_t>(AIndex)].Param;
  // Asked before anything is changed, so a refusal needs no undoing.
  if (lv_notify_item(AWnd, LVN_ITEMCHANGING, AIndex, 0, state, old, LVIF_STATE, POINT{}, param)) return false;
  if (!lv_valid(*S, AIndex) || !list_views().Get(AWnd)) return false;
  // One item holds the focus, and in single selection one item the selection.
  if ((state & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    int previous = S->Focus;
    // The previous item loses the bit through the same function, which sets S->Focus to -1 on the
    // way. The new index must therefore be stored after this call.
    if (previous != AIndex && lv_valid(*S, previous)) lv_set_state(AWnd, previous, 0, LVIS_FOCUSED);
    S->Focus = AIndex;
  } else if (!(state & LVIS_FOCUSED) && S->Focus == AIndex) {
    S->Focus = -1;
  }
  // Each other selected item is cleared by a call of its own, so the parent hears of it and may
  // refuse it.
  if ((style & LVS_SINGLESEL) && (state & LVIS_SELECTED) && !(old & LVIS_SELECTED))
    for (int i = 0; i < lv_count(*S); ++i)
      if (i != AIndex && (S->Items[static_cast<std::size_t>(i)].State & LVIS_SELECTED))
        lv_set_state(AWnd, i, 0, LVIS_SELECTED);
  if (!lv_valid(*S, AIndex)) return false;
  // The calls above may have changed this item's state, so it is read again and the masked bits
  // are applied to the fresh value.
  old = S->Items[static_cast<std::size_t>(AIndex)].State;
  state = (old & ~AMask) | (AState & AMask);
  S->Items[static_cast<std::size_t>(AIndex)].State = state;
  lv_invalidate_item(AWnd, *S, AIndex);
  lv_notify_item(AWnd, LVN_ITEMCHANGED, AIndex, 0, state, old, LVIF_STATE, POINT{}, param);
  return true;
}

// Deselects the others first, each with its own notifications, then selects and focuses the item
// and sets the mark. An invalid index such as -1 just clears the selection and leaves focus and
// mark alone.
void lv_select_only(HWND AWnd, int AIndex) {
  auto held = list_views().Hold(AWnd);
  ListViewState* S = held.get();
  for (int i = 0; i < lv_count(*S); ++i)
    if (i != AIndex && (S->Items[static_cast<std::size_t>(i)].State & LVIS_SELECTED))
      lv_set_state(AWnd, i, 0, LVIS_SELECTED);
  if (!lv_valid(*S, AIndex)) return;
  lv_set_state(AWnd, AIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  S->Mark = AIndex;
}

// The ends may come in either order: from 7 to 3 selects 3 to 7 and puts the focus on 3. The mark
// is not moved, so the next range can start from the same item.
void lv_select_range(HWND AWnd, int AFrom, int ATo, bool AKeepOthers) {
  auto held = list_views().Hold(AWnd);
  ListViewState* S = held.get();
  int low = std::min(AFrom, ATo), high = std::max(AFrom, ATo);
  for (int i = 0; i < lv_count(*S); ++i) {
    bool inside = i >= low && i <= high;
    if (inside)
      lv_set_state(AWnd, i, LVIS_SELECTED, LVIS_SELECTED);
    else if (!AKeepOthers && (S->Items[static_cast<std::size_t>(i)].State & LVIS_SELECTED))
      lv_set_state(AWnd, i, 0, LVIS_SELECTED);
  }
  if (lv_valid(*S, ATo)) lv_set_state(AWnd, ATo, LVIS_FOCUSED, LVIS_FOCUSED);
}

void lv_update_scroll(HWND AWnd, ListViewState& S) {
  // SetScrollInfo can show or hide a bar, which resizes the client area and sends WM_SIZE back to
  // this function. InLayout stops that second entry.
  if (!S.Redraw || S.InLayout || (window_style(AWnd) & LVS_NOSCROLL)) return;
  S.InLayout = true;
  // Showing or hiding a bar changes the client area, which may change the other bar: twice is enough.
  for (int pass = 0; pass < 2; ++pass) {
    // The range includes its upper end, hence count - 1. With 30 items and a page of 11 the bar
    // stops at 19, the same value as lv_max_top.
    SCROLLINFO vert{sizeof vert, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, lv_count(S) - 1),
                    static_cast<UINT>(lv_rows_per_page(AWnd, S)), S.Top, 0};
    SetScrollInfo(AWnd, SB_VERT, &vert, TRUE);
    RECT client = lv_client(AWnd);
    SCROLLINFO horz{sizeof horz, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, lv_total_width(S) - 1),
                    static_cast<UINT>(rect_width(client)), S.ScrollX, 0};
    SetScrollInfo(AWnd, SB_HORZ, &horz, TRUE);
    // The limits are computed after both bars have settled. If neither position had to move, the
    // second pass is not needed.
    int top = std::clamp(S.Top, 0, lv_max_top(AWnd, S));
    int x = std::clamp(S.ScrollX, 0, std::max(0, lv_total_width(S) - rect_width(lv_client(AWnd))));
    if (top == S.Top && x == S.ScrollX) break;
    S.Top = top;
    S.ScrollX = x;
    InvalidateRect(AWnd, nullptr, TRUE);
  }
  S.InLayout = false;
  // The header has to follow the new ScrollX and client size, so the layout comes last, once the
  // bars are final.
  lv_layout(AWnd, S);
}

// Places the header and stores its height, where the rows begin. A hidden header has height 0.
void lv_layout(HWND AWnd, ListViewState& S) {
  if (!S.Header) return;
  RECT client = lv_client(AWnd);
  bool shown = !(window_style(AWnd) & LVS_NOCOLUMNHEADER);
  int height = 0;
  if (shown) {
    // The area starts at -ScrollX and is as wide as all columns, so the header moves along with
    // the rows. With ScrollX 40, a total of 500 and a client width of 300 it runs from -40 to 460.
    RECT area{-S.ScrollX, 0, std::max<LONG>(client.right, lv_total_width(S) - S.ScrollX), client.bottom};
    WINDOWPOS pos{};
    HDLAYOUT layout{&area, &pos};
    if (SendMessageW(S.Header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) {
      height = pos.cy;
      SetWindowPos(S.Header, nullptr, pos.x, pos.y, pos.cx, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
  } else {
    ShowWindow(S.Header, SW_HIDE);
  }
  // Every row is placed below the header, so a new height moves them all and needs a full repaint.
  if (height != S.HeaderHeight) {
    S.HeaderHeight = height;
    lv_invalidate(AWnd, S);
  }
}

// Accepts any index and limits it, so callers can pass Top plus or minus a step unchecked. The new
// value is stored before lv_update_scroll, which copies it to the bar.
void lv_set_top(HWND AWnd, ListViewState& S, int ATop) {
  ATop = std::clamp(ATop, 0, lv_max_top(AWnd, S));
  if (ATop == S.Top) return;
  S.Top = ATop;
  lv_invalidate(AWnd, S);
  lv_update_scroll(AWnd, S);
}

void lv_set_scroll_x(HWND AWnd, ListViewState& S, int AX) {
  // The furthest offset is the total width less the client width, for example 500 - 300 = 200, and
  // 0 when all columns fit.
  AX = std::clamp(AX, 0, std::max(0, lv_total_width(S) - rect_width(lv_client(AWnd))));
  if (AX == S.ScrollX) return;
  S.ScrollX = AX;
  lv_invalidate(AWnd, S);
  lv_update_scroll(AWnd, S);
}

// Scrolls no further than needed: an item above the view becomes the top row, one below it the
// last full row. With Top 0 and 11 rows, item 15 gives Top 5.
void lv_ensure_visible(HWND AWnd, ListViewState& S, int AIndex) {
  if (!lv_valid(S, AIndex)) return;
  int rows = std::max(1, lv_rows_per_page(AWnd, S));
  if (AIndex < S.Top)
    lv_set_top(AWnd, S, AIndex);
  else if (AIndex >= S.Top + rows)
    lv_set_top(AWnd, S, AIndex - rows + 1);
}

// --- the window procedure --------------------------------------------------------------------------------

LRESULT listview_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Handled before the state is held below, so that this last message releases the state instead
  // of using it.
  if (AMsg == WM_NCDESTROY) {
    list_views().Release(AWnd);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  // The handlers send notifications that may destroy the window. The local keeps hold of the state
  // until the message is finished.
  auto held = list_views().Hold(AWnd);
  ListViewState* S = held.get();
  switch (AMsg) {
  case WM_CREATE:
    create_header(AWnd, *S);
    lv_layout(AWnd, *S);
    return 0;
  case WM_DESTROY:
    // The items go while the parent can still be notified, so it gets its LVN_DELETEITEM messages
    // and can release the data behind Param.
    delete_all(AWnd, *S);
    return 0;
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    lv_paint(AWnd, scope.DC(), *S);
    return 0;
  }
  case WM_ERASEBKGND:
    // Reports the background as done without touching it; drawing is left to WM_PAINT, which
    // avoids a flash of background between the two.
    return 1;
  case WM_SIZE:
    lv_update_scroll(AWnd, *S);
    lv_layout(AWnd, *S);
    return 0;
  case WM_STYLECHANGED:
    lv_layout(AWnd, *S);
    lv_invalidate(AWnd, *S);
    return 0;
  case WM_SETFONT:
    S->Font = AWParam ? reinterpret_cast<HFONT>(AWParam) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (S->Header) SendMessageW(S->Header, WM_SETFONT, reinterpret_cast<WPARAM>(S->Font), ALParam);
    // Measured before layout and scrolling, as the number of rows per page depends on the new row
    // height.
    measure(AWnd, *S);
    lv_layout(AWnd, *S);
    lv_update_scroll(AWnd, *S);
    if (LOWORD(ALParam)) lv_invalidate(AWnd, *S);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(S->Font);
  case WM_SETREDRAW:
    S->Redraw = AWParam != 0;
    DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    // lv_update_scroll does nothing while redrawing is off, so the bars catch up here before the
    // full repaint.
    if (S->Redraw) {
      lv_update_scroll(AWnd, *S);
      InvalidateRect(AWnd, nullptr, TRUE);
    }
    return 0;
  case WM_SETFOCUS:
  case WM_KILLFOCUS: {
    bool gained = AMsg == WM_SETFOCUS;
    S->Focused = gained;
    // On gaining the focus for the first time, item 0 receives the focus mark but is not selected.
    if (gained && S->Focus < 0 && lv_count(*S) > 0) lv_set_state(AWnd, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    lv_invalidate(AWnd, *S);
    NMHDR nm{AWnd, control_id(AWnd), gained ? NM_SETFOCUS : NM_KILLFOCUS};
    lv_notify(AWnd, nm);
    return 0;
  }
  case WM_GETDLGCODE:
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  case WM_KEYDOWN:
    return lv_key_down(AWnd, AWParam, ALParam);
  case WM_CHAR:
    lv_char(AWnd, static_cast<WCHAR>(AWParam));
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_LBUTTONUP:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_RBUTTONUP:
    lv_mouse(AWnd, AMsg, AWParam, POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
    return 0;
  case WM_CAPTURECHANGED:
    // Losing the capture to another window drops the pending press; a message naming the list
    // itself does not.
    if (reinterpret_cast<HWND>(ALParam) != AWnd) {
      S->PressedItem = -1;
      S->RightPressed = false;
    }
    return 0;
  case WM_MOUSEWHEEL:
    lv_wheel(AWnd, GET_WHEEL_DELTA_WPARAM(AWParam));
    return 0;
  case WM_VSCROLL:
  case WM_HSCROLL:
    lv_scroll(AWnd, AMsg == WM_VSCROLL, LOWORD(AWParam));
    return 0;
  case WM_NOTIFY:
    return header_notify(AWnd, *S, reinterpret_cast<NMHDR*>(ALParam));

  // --- columns
  case LVM_INSERTCOLUMNW: {
    auto* in = reinterpret_cast<const LVCOLUMNW*>(ALParam);
    if (!in || !S->Header) return -1;
    int index = std::clamp(static_cast<int>(AWParam), 0, static_cast<int>(S->Columns.size()));
    // S.Columns and the header share their indices, so a column must be added to both at the same
    // place.
    S->Columns.insert(S->Columns.begin() + index, ListViewColumn{});
    apply_column(*S, index, *in, true);
    lv_update_scroll(AWnd, *S);
    lv_invalidate(AWnd, *S);
    return index;
  }
  case LVM_DELETECOLUMN: {
    int index = static_cast<int>(AWParam);
    if (index < 0 || index >= static_cast<int>(S->Columns.size())) return FALSE;
    // Removed from both lists at the same index. The items keep their texts, which are addressed
    // by SubItem and not by column index.
    S->Columns.erase(S->Columns.begin() + index);
    SendMessageW(S->Header, HDM_DELETEITEM, AWParam, 0);
    lv_update_scroll(AWnd, *S);
    lv_invalidate(AWnd, *S);
    return TRUE;
  }
  case LVM_GETCOLUMNW: {
    auto* out = reinterpret_cast<LVCOLUMNW*>(ALParam);
    int index = static_cast<int>(AWParam);
    if (!out || index < 0 || index >= static_cast<int>(S->Columns.size())) return FALSE;
    fill_column(AWnd, *S, index, *out);
    return TRUE;
  }
  case LVM_SETCOLUMNW: {
    auto* in = reinterpret_cast<const LVCOLUMNW*>(ALParam);
    int index = static_cast<int>(AWParam);
    if (!in || index < 0 || index >= static_cast<int>(S->Columns.size())) return FALSE;
    apply_column(*S, index, *in, false);
    lv_update_scroll(AWnd, *S);
    lv_invalidate(AWnd, *S);
    return TRUE;
  }
  case LVM_GETCOLUMNWIDTH: {
    int index = static_cast<int>(AWParam);
    if (index < 0 || index >= static_cast<int>(S->Columns.size())) return 0;
    return column_width(*S, index);
  }
  case LVM_SETCOLUMNWIDTH: {
    int index = static_cast<int>(AWParam);
    if (index < 0 || index >= static_cast<int>(S->Columns.size())) return FALSE;
    // The width is a signed 16-bit value, and the cast keeps the negative codes: 0xFFFF becomes
    // -1, LVSCW_AUTOSIZE.
    int width = static_cast<short>(LOWORD(ALParam));
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
      width = autosize_width(AWnd, *S, index, width == LVSCW_AUTOSIZE_USEHEADER);
    set_column_width(*S, index, width);
    lv_update_scroll(AWnd, *S);
    lv_invalidate(AWnd, *S);
    return TRUE;
  }
  case LVM_GETHEADER:
    return reinterpret_cast<LRESULT>(S->Header);
  case LVM_SETCOLUMNORDERARRAY:
    // The order lives only in the header, and lv_column_order reads it back when painting or hit
    // testing needs it.
    SendMessageW(S->Header, HDM_SETORDERARRAY, AWParam, ALParam);
    lv_invalidate(AWnd, *S);
    return TRUE;
  case LVM_GETCOLUMNORDERARRAY:
    return SendMessageW(S->Header, HDM_GETORDERARRAY, AWParam, ALParam);

  // --- items
  case LVM_GETITEMCOUNT:
    return lv_count(*S);
  case LVM_SETITEMCOUNT:
    // Only reserves memory for the items to come; the count stays the same.
    S->Items.reserve(static_cast<std::size_t>(std::max<WPARAM>(AWParam, 0)));
    return TRUE;
  case LVM_INSERTITEMW: {
    auto* in = reinterpret_cast<const LVITEMW*>(ALParam);
    return in ? insert_item(AWnd, *S, *in) : -1;
  }
  case LVM_DELETEITEM:
    return delete_item(AWnd, *S, static_cast<int>(AWParam));
  case LVM_DELETEALLITEMS:
    return delete_all(AWnd, *S);
  case LVM_GETITEMW: {
    auto* out = reinterpret_cast<LVITEMW*>(ALParam);
    return out ? get_item(AWnd, *S, *out) : FALSE;
  }
  case LVM_SETITEMW: {
    auto* in = reinterpret_cast<const LVITEMW*>(ALParam);
    return in ? set_item(AWnd, *S, *in) : FALSE;
  }
  case LVM_GETITEMTEXTW: {
    auto* out = reinterpret_cast<LVITEMW*>(ALParam);
    int index = static_cast<int>(AWParam);
    if (!out || !lv_valid(*S, index)) return 0;
    // Starts at 0 because copy_text leaves it alone when the caller gave no buffer.
    int copied = 0;
    copy_text(lv_text(AWnd, *S, index, out->iSubItem), out->pszText, out->cchTextMax, &copied);
    return copied;
  }
  case LVM_SETITEMTEXTW: {
    auto* in = reinterpret_cast<const LVITEMW*>(ALParam);
    if (!in) return FALSE;
    // Works on a copy, since the caller's record is const and its mask and item index may hold
    // anything. The item comes from AWParam, so these two fields are overwritten.
    LVITEMW item = *in;
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(AWParam);
    return set_item(AWnd, *S, item);
  }
  case LVM_SETITEMSTATE: {
    auto* in = reinterpret_cast<const LVITEMW*>(ALParam);
    if (!in) return FALSE;
    int index = static_cast<int>(AWParam);
    // -1 stands for all items and is passed on to lv_set_state.
    if (index != -1 && !lv_valid(*S, index)) return FALSE;
    lv_set_state(AWnd, index, in->state, in->stateMask);
    // The parent has been notified in between, so the state is fetched again. Selecting one item
    // moves the mark to it; selecting all with -1 does not, as -1 is not a valid index.
    if ((S = list_views().Get(AWnd)) && (in->state & in->stateMask & LVIS_SELECTED) && lv_valid(*S, index))
      S->Mark = index;
    return TRUE;
  }
  case LVM_GETITEMSTATE: {
    int index = static_cast<int>(AWParam);
    return lv_valid(*S, index) ? S->Items[static_cast<std::size_t>(index)].State & static_cast<UINT>(ALParam) : 0;
  }
  case LVM_GETNEXTITEM:
    return next_item(AWnd, *S, static_cast<int>(AWParam), static_cast<UINT>(LOWORD(ALParam)));
  case LVM_GETSELECTEDCOUNT:
    // Counted afresh on each call by walking all items, so calling it in a loop over a long list
    // is costly.
    return std::count_if(S->Items.begin(), S->Items.end(),
                         [](const ListViewItem& AItem) { return (AItem.State & LVIS_SELECTED) != 0; });
  case LVM_GETSELECTIONMARK:
    return S->Mark;
  case LVM_SETSELECTIONMARK: {
    int old = S->Mark;
    // An invalid index clears the mark. The caller gets the previous one back.
    S->Mark = lv_valid(*S, static_cast<int>(ALParam)) ? static_cast<int>(ALParam) : -1;
    return old;
  }
  case LVM_FINDITEMW: {
    auto* info = reinterpret_cast<const LVFINDINFOW*>(ALParam);
    return info ? find_item(AWnd, *S, static_cast<int>(static_cast<int>(AWParam)), *info) : -1;
  }
  case LVM_SORTITEMS:
    sort_items(AWnd, *S, reinterpret_cast<PFNLVCOMPARE>(ALParam), static_cast<LPARAM>(AWParam));
    return TRUE;

  // --- geometry and scrolling
  case LVM_GETITEMRECT: {
    // The rectangle is input as well: its left field holds the LVIR code and is overwritten with
    // the result.
    auto* r = reinterpret_cast<RECT*>(ALParam);
    int index = static_cast<int>(AWParam);
    if (!r || !lv_valid(*S, index)) return FALSE;
    *r = lv_item_rect(AWnd, *S, index, r->left);
    return TRUE;
  }
  case LVM_GETSUBITEMRECT: {
    // On entry top holds the column and left the LVIR code. Column 0 with LVIR_BOUNDS means the
    // whole row; other requests give a single cell.
    auto* r = reinterpret_cast<RECT*>(ALParam);
    int index = static_cast<int>(AWParam);
    if (!r || !lv_valid(*S, index) || r->top < 0 || r->top >= static_cast<int>(S->Columns.size())) return FALSE;
    *r = r->top == 0 && r->left == LVIR_BOUNDS ? lv_item_rect(AWnd, *S, index, LVIR_BOUNDS)
                                               : lv_subitem_rect(AWnd, *S, index, r->top);
    return TRUE;
  }
  case LVM_HITTEST:
  case LVM_SUBITEMHITTEST: {
    auto* info = reinterpret_cast<LVHITTESTINFO*>(ALParam);
    if (!info) return -1;
    int column = -1;
    int index = lv_hit(AWnd, *S, info->pt, &column, &info->flags);
    // lv_hit reports a hit in any column. For a plain hit test without LVS_EX_FULLROWSELECT only
    // column 0 counts as the item, so the result is turned into a miss.
    if (AMsg == LVM_HITTEST && column > 0 && !(S->ExStyle & LVS_EX_FULLROWSELECT)) {
      index = -1;
      info->flags = LVHT_NOWHERE;
    }
    info->iItem = index;
    if (AMsg == LVM_SUBITEMHITTEST) info->iSubItem = column;
    return index;
  }
  case LVM_ENSUREVISIBLE:
    lv_ensure_visible(AWnd, *S, static_cast<int>(AWParam));
    return TRUE;
  case LVM_GETTOPINDEX:
    return S->Top;
  case LVM_GETCOUNTPERPAGE:
    return lv_rows_per_page(AWnd, *S);
  case LVM_SCROLL:
    lv_set_scroll_x(AWnd, *S, S->ScrollX + static_cast<int>(AWParam));
    // Both amounts come in pixels, but the list scrolls vertically by whole rows: 40 pixels at a
    // row height of 16 are 2 rows.
    lv_set_top(AWnd, *S, S->Top + static_cast<int>(ALParam) / std::max(1, S->ItemHeight));
    return TRUE;
  case LVM_GETORIGIN: {
    auto* p = reinterpret_cast<POINT*>(ALParam);
    if (p) *p = POINT{S->ScrollX, 0};
    return FALSE; // a report has no origin of its own
  }
  case LVM_GETVIEWRECT: {
    // The area of all items in client coordinates, including what is scrolled away. With 30 items,
    // Top 5, a header of 24 and rows of 16 it runs from -56 to 424.
    auto* r = reinterpret_cast<RECT*>(ALParam);
    if (!r) return FALSE;
    *r = RECT{-S->ScrollX, S->HeaderHeight - S->Top * S->ItemHeight, lv_total_width(*S) - S->ScrollX,
              S->HeaderHeight + (lv_count(*S) - S->Top) * S->ItemHeight};
    return TRUE;
  }
  case LVM_REDRAWITEMS:
    // Both ends are included, and indices outside the list are skipped by lv_invalidate_item.
    for (int i = static_cast<int>(AWParam); i <= static_cast<int>(ALParam); ++i) lv_invalidate_item(AWnd, *S, i);
    return TRUE;
  case LVM_UPDATE:
    lv_invalidate_item(AWnd, *S, static_cast<int>(AWParam));
    return TRUE;
  case LVM_GETSTRINGWIDTHW: {
    auto* text = reinterpret_cast<LPCWSTR>(ALParam);
    return text ? text_width(AWnd, *S, text) : 0;
  }
  case LVM_GETITEMSPACING:
    return MAKELONG(0, S->ItemHeight);

  // --- looks
  case LVM_SETEXTENDEDLISTVIEWSTYLE: {
    DWORD old = S->ExStyle;
    // A mask of 0 means that all bits are replaced. Otherwise only the masked ones change: 0x21
    // with mask 0x20 and value 0 becomes 0x01. The old styles are returned.
    DWORD mask = AWParam ? static_cast<DWORD>(AWParam) : 0xFFFFFFFF;
    S->ExStyle = (old & ~mask) | (static_cast<DWORD>(ALParam) & mask);
    lv_invalidate(AWnd, *S);
    return old;
  }
  case LVM_GETEXTENDEDLISTVIEWSTYLE:
    return S->ExStyle;
  case LVM_GETBKCOLOR:
    return S->BkColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : S->BkColor;
  case LVM_SETBKCOLOR:
    S->BkColor = static_cast<COLORREF>(ALParam);
    lv_invalidate(AWnd, *S);
    return TRUE;
  case LVM_GETTEXTCOLOR:
    return lv_text_color(*S);
  case LVM_SETTEXTCOLOR:
    S->TextColor = static_cast<COLORREF>(ALParam);
    lv_invalidate(AWnd, *S);
    return TRUE;
  case LVM_GETTEXTBKCOLOR:
    // The default follows the list's own background, so changing that colour changes this one too.
    return S->TextBkColor == CLR_DEFAULT ? lv_bk_color(*S) : S->TextBkColor;
  case LVM_SETTEXTBKCOLOR:
    S->TextBkColor = static_cast<COLORREF>(ALParam);
    lv_invalidate(AWnd, *S);
    return TRUE;
  case LVM_SETIMAGELIST: {
    // 1 chooses the small images, 2 the state images, and other values the normal ones. The
    // previous list is returned to the caller and not destroyed here.
    HIMAGELIST* slot = AWParam == 1 ? &S->SmallImages : AWParam == 2 ? &S->StateImages : &S->NormalImages;
    HIMAGELIST old = *slot;
    *slot = reinterpret_cast<HIMAGELIST>(ALParam);
    lv_invalidate(AWnd, *S);
    return reinterpret_cast<LRESULT>(old);
  }
  case LVM_GETIMAGELIST:
    return reinterpret_cast<LRESULT>(AWParam == 1 ? S->SmallImages : AWParam == 2 ? S->StateImages : S->NormalImages);
  case LVM_GETEDITCONTROL:
    return 0;
  case LVM_GETCALLBACKMASK:
    return 0;
  case LVM_SETCALLBACKMASK:
  case LVM_ARRANGE:
    return TRUE;
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace kx::win::detail

using namespace kx::win::detail;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* AInit) {
  // The size field must match this structure exactly, otherwise nothing is registered.
  if (!AInit || AInit->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  if (AInit->dwICC & ICC_LISTVIEW_CLASSES) {
    WNDCLASSW existing{};
    // A class can be registered only once, so a repeated call finds it in place and still
    // succeeds.
    if (!GetClassInfoW(nullptr, WC_LISTVIEWW, &existing)) {
      WNDCLASSW cls{};
      // CS_DBLCLKS is what makes the system send the double click messages that listview_proc
      // handles. CS_GLOBALCLASS makes the class available to every module of the process.
      cls.style = CS_DBLCLKS | CS_GLOBALCLASS;
      cls.lpfnWndProc = &listview_proc;
      cls.cbWndExtra = sizeof(void*);
      cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      cls.lpszClassName = WC_LISTVIEWW;
      if (!RegisterClassW(&cls)) return FALSE;
    }
  }
  return TRUE;
}
