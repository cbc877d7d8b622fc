// Painting the list view: rows of cells in the columns' order, the selection and the focus
// rectangle, grid lines, and the custom-draw protocol through which the parent may change the
// colours and the font of each item and each sub-item.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/internal.h"
#include "platform/win/listview.h"

namespace kx::win::detail {
namespace {

// Fills the list's background, then paints the visible rows cell by cell, letting the parent step
// in between. lv_paint asks once for the whole control; its answer decides whether draw_item asks
// for each row, and that answer decides whether each cell is asked about. The replies collect in a
// CellLook, which draw_cell finally paints with. Any notification may change the list, so indexes
// are checked again after an item or sub-item has been asked about.
constexpr int kLabelPadding = 2;
// Inset on both sides of cells outside column 0: a cell 100 pixels wide leaves 88 for its text.
constexpr int kCellPadding = 6;

// Copied by value from the item to each of its cells, so a change made for one sub-item does not
// reach the next. The font is borrowed and is not deleted here.
struct CellLook {
  COLORREF Text;
  COLORREF Back; // CLR_NONE: the background shows through
  HFONT Font;
};

// The header is the first member of the structure, so the parent can cast it back and write its
// choices straight into ADraw.
LRESULT custom_draw(HWND AWnd, NMLVCUSTOMDRAW& ADraw) { return lv_notify(AWnd, ADraw.nmcd.hdr); }

// Asks the parent at one stage; what it chose stays in ALook when it answers CDRF_NEWFONT.
LRESULT ask(HWND AWnd, HDC ADC, NMLVCUSTOMDRAW& ADraw, CellLook& ALook) {
  // ADraw is reused from stage to stage, so the colours are set afresh here; otherwise one cell's
  // colours would be offered for the next.
  ADraw.clrText = ALook.Text;
  ADraw.clrTextBk = ALook.Back;
  // The parent finds the font in force selected, so CDRF_NEWFONT alone keeps it.
  HFONT previous = select_control_font(ADC, ALook.Font);
  int saved = SaveDC(ADC);
  LRESULT answer = custom_draw(AWnd, ADraw);
  // Must be read before RestoreDC, which brings back the font selected at SaveDC and loses the
  // parent's choice.
  HFONT font = static_cast<HFONT>(GetCurrentObject(ADC, OBJ_FONT));
  RestoreDC(ADC, saved);
  if (previous) SelectObject(ADC, previous);
  if (answer & CDRF_NEWFONT) {
    ALook.Text = ADraw.clrText;
    ALook.Back = ADraw.clrTextBk;
    ALook.Font = font;
  }
  return answer;
}

void fill(HDC ADC, const RECT& ARect, COLORREF AColor) {
  if (AColor == CLR_NONE || rect_empty(ARect)) return;
  HBRUSH brush = CreateSolidBrush(AColor);
  FillRect(ADC, &ARect, brush);
  DeleteObject(brush);
}

void draw_cell(HWND AWnd, HDC ADC, ListViewState& S, int AIndex, int AColumn, const RECT& ACell,
               const CellLook& ALook, bool AHighlight, bool AFocusedList) {
  // The column's index and the sub-item it shows are separate numbers; the text is looked up by
  // the second.
  int sub = S.Columns[static_cast<std::size_t>(AColumn)].SubItem;
  String text = lv_text(AWnd, S, AIndex, sub);
  bool first = AColumn == 0;
  RECT textRect = ACell;
  textRect.left += first ? kLabelPadding : kCellPadding;
  textRect.right -= first ? kLabelPadding : kCellPadding;
  HFONT old = select_control_font(ADC, ALook.Font);
  COLORREF textColor = ALook.Text;
  RECT back = ACell;
  if (first && !(S.ExStyle & LVS_EX_FULLROWSELECT)) {
    // Without full-row selection the highlight covers the label only.
    SIZE size{};
    GetTextExtentPoint32W(ADC, text.c_str(), static_cast<int>(text.size()), &size);
    // With a cell from 0 to 100 and a label 40 pixels wide, the highlight ends at 44; a longer
    // label stops at the cell's edge.
    if (AHighlight) back.right = std::min<LONG>(ACell.right, ACell.left + size.cx + 2 * kLabelPadding);
  }
  if (AHighlight) {
    fill(ADC, back, GetSysColor(AFocusedList ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    textColor = GetSysColor(AFocusedList ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  } else if (ALook.Back != lv_bk_color(S)) {
    fill(ADC, ACell, ALook.Back);
  }
  if (!text.empty()) {
    // Column 0 is left-aligned whatever its format says.
    int format = first ? LVCFMT_LEFT : (S.Columns[static_cast<std::size_t>(AColumn)].Format & LVCFMT_JUSTIFYMASK);
    UINT align = format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    SetTextColor(ADC, textColor);
    SetBkMode(ADC, TRANSPARENT);
    DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &textRect,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (old) SelectObject(ADC, old);
}

void draw_item(HWND AWnd, HDC ADC, ListViewState& S, int AIndex, LRESULT AAsked, const std::vector<int>& AOrder) {
  RECT row = lv_item_rect(AWnd, S, AIndex, LVIR_BOUNDS);
  // Read this reference only before the parent is asked, since a notification may alter the items
  // and leave it dangling.
  const ListViewItem& item = S.Items[static_cast<std::size_t>(AIndex)];
  bool showSelection = S.Focused || (window_style(AWnd) & LVS_SHOWSELALWAYS);
  UINT itemState = 0;
  if (item.State & LVIS_SELECTED) itemState |= CDIS_SELECTED;
  if (S.Focused && AIndex == S.Focus) itemState |= CDIS_FOCUS;
  CellLook look{lv_text_color(S), S.TextBkColor == CLR_DEFAULT ? lv_bk_color(S) : S.TextBkColor, S.Font};
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr = NMHDR{AWnd, control_id(AWnd), NM_CUSTOMDRAW};
  draw.nmcd.hdc = ADC;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(AIndex);
  draw.nmcd.lItemlParam = item.Param;
  LRESULT answer = CDRF_DODEFAULT;
  if (AAsked & CDRF_NOTIFYITEMDRAW) {
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.rc = row;
    draw.nmcd.uItemState = itemState;
    draw.iSubItem = 0;
    answer = ask(AWnd, ADC, draw, look);
    // Leaving here also skips the focus rectangle and the item's post-paint notification.
    if (answer & CDRF_SKIPDEFAULT) return;
    // A parent that clears the selected state draws the item as unselected.
    itemState = draw.nmcd.uItemState;
  }
  // The parent may have removed items while it was being asked.
  if (!lv_valid(S, AIndex)) return;
  bool highlight = (itemState & CDIS_SELECTED) && showSelection;
  for (int column : AOrder) {
    RECT cell = lv_subitem_rect(AWnd, S, AIndex, column);
    if (rect_empty(cell)) continue;
    CellLook cellLook = look;
    if (answer & CDRF_NOTIFYSUBITEMDRAW) {
      draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      draw.nmcd.rc = cell;
      // Set again for each cell because the parent can write to it; what it changes here does not
      // affect the highlight, which was settled above.
      draw.nmcd.uItemState = itemState;
      draw.iSubItem = column;
      if (ask(AWnd, ADC, draw, cellLook) & CDRF_SKIPDEFAULT) continue;
      if (!lv_valid(S, AIndex)) return;
    }
    bool cellHighlight = highlight && (column == 0 || (S.ExStyle & LVS_EX_FULLROWSELECT));
    draw_cell(AWnd, ADC, S, AIndex, column, cell, cellLook, cellHighlight, S.Focused);
  }
  if (S.Focused && AIndex == S.Focus) {
    RECT focus = lv_item_rect(AWnd, S, AIndex, LVIR_SELECTBOUNDS);
    // The grid line takes the row's last pixel line, so the focus rectangle stays clear of it.
    if (S.ExStyle & LVS_EX_GRIDLINES) focus.bottom -= 1;
    SetTextColor(ADC, RGB(0, 0, 0));
    SetBkColor(ADC, RGB(255, 255, 255));
    DrawFocusRect(ADC, &focus);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    draw.nmcd.rc = row;
    draw.iSubItem = 0;
    custom_draw(AWnd, draw);
  }
}

void draw_grid(HWND AWnd, HDC ADC, ListViewState& S, const std::vector<int>& AOrder) {
  RECT client = lv_client(AWnd);
  HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
  int right = std::min<LONG>(client.right, lv_total_width(S) - S.ScrollX);
  // With a 20-pixel header and 17-pixel rows the lines fall at 36, 53 and so on, continuing below
  // the last item. ItemHeight must be positive or the loop would not end.
  for (int y = S.HeaderHeight + S.ItemHeight - 1; y < client.bottom; y += S.ItemHeight) {
    RECT line{client.left, y, right, y + 1};
    FillRect(ADC, &line, brush);
  }
  for (int column : AOrder) {
    int left = 0, colRight = 0;
    if (!lv_column_span(S, column, left, colRight)) continue;
    RECT line{colRight - 1, S.HeaderHeight, colRight, client.bottom};
    FillRect(ADC, &line, brush);
  }
}

} // namespace

void lv_paint(HWND AWnd, HDC ADC, ListViewState& S) {
  RECT client = lv_client(AWnd);
  RECT area{client.left, S.HeaderHeight, client.right, client.bottom};
  fill(ADC, area, lv_bk_color(S));
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr = NMHDR{AWnd, control_id(AWnd), NM_CUSTOMDRAW};
  draw.nmcd.hdc = ADC;
  draw.nmcd.rc = client;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  draw.clrText = lv_text_color(S);
  draw.clrTextBk = lv_bk_color(S);
  int saved = SaveDC(ADC);
  LRESULT asked = custom_draw(AWnd, draw);
  RestoreDC(ADC, saved);
  if (asked & CDRF_SKIPDEFAULT) return;
  std::vector<int> order = lv_column_order(S);
  // Set after RestoreDC, which would undo it; it keeps rows and grid lines off the header.
  IntersectClipRect(ADC, area.left, area.top, area.right, area.bottom);
  // One more than a full page, for a row cut off at the bottom.
  int rows = lv_rows_per_page(AWnd, S) + 1;
  // The count is read on every pass because a notification may shorten the list.
  for (int i = S.Top; i < std::min(lv_count(S), S.Top + rows); ++i) draw_item(AWnd, ADC, S, i, asked, order);
  // Drawn after the rows, whose cell fills would otherwise cover the lines.
  if (S.ExStyle & LVS_EX_GRIDLINES) draw_grid(AWnd, ADC, S, order);
  if (asked & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.dwDrawStage = CDDS_POSTPAINT;
    custom_draw(AWnd, draw);
  }
}

} // namespace kx::win::detail
