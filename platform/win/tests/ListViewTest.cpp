/*
 * Checks the report-style list view through its messages, injected input and drawn pixels. The
 * fixture creates the seven-column list, fills it from shared rows and routes the parent's
 * messages through one handler, which copies each WM_NOTIFY into Notes and then passes the message
 * to an optional Extra callback. Tests read results back with the small query helpers and count
 * notifications by code. Rows are often added in several rounds, so expected indexes follow from
 * four rows a round. Notes is not cleared during a test, so its counts add up from the start.
 */
#include <cstring>
#include <set>

#include "platform/win/commctrl_listview.h"
#include "platform/win/tests/ControlTestSupport.h"

namespace {

// The program's stream list: seven columns, the state in the sixth.
const char16_t* const kColumns[] = {
    u"Stream name", u"Streaming source", u"Server", u"Server key", u"streamtype", u"Stat", u"more"};

// The texts of one row, in the order of kColumns, so Cells[5] is the state.
struct Row {
  const char16_t* Cells[7];
};
// Each row has a different state, which lets the custom draw test see every branch of its colour
// choice.
const Row kRows[] = {
    {{u"alpha", u"http://src/a.ts", u"rtmp://one/", u"k1", u"From file", u"ON", u"C"}},
    {{u"bravo", u"http://src/b.ts", u"rtmp://two/", u"k2", u"From file", u"Offline", u"C"}},
    {{u"charlie", u"http://src/c.ts", u"rtmp://three/", u"k3", u"From file", u"Stopped", u"C"}},
    {{u"delta", u"http://src/d.ts", u"rtmp://four/", u"k4", u"From file", u"Restart", u"C"}},
};

// Records what the list tells its parent and offers shorthand for the list view messages. The
// parent's handler is taken by SetUp, so a test that wants to answer messages sets Extra instead;
// replacing Handler would stop the recording.
class ListViewTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Registers the list view window class, which has to exist before List creates a window of it.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    // Notifications live on the sender's stack: each is copied as it comes.
    Handler() = [this](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
      if (AWnd == Parent && AMsg == WM_NOTIFY) {
        NMITEMACTIVATE copy{};
        auto* header = reinterpret_cast<const NMHDR*>(ALParam);
        // Notification codes are negative numbers kept in an unsigned, so this range runs from
        // LVN_ITEMACTIVATE, -114, up to LVN_FIRST, -100. For other codes just the common header is
        // copied, as their structures may be shorter, and the remaining fields of the copy stay
        // zero.
        bool large = header->code == NM_CLICK || header->code == NM_RCLICK || header->code == NM_DBLCLK ||
                     (header->code >= LVN_ITEMACTIVATE && header->code <= LVN_FIRST);
        std::memcpy(&copy, header, large ? sizeof(NMITEMACTIVATE) : sizeof(NMHDR));
        Notes.push_back(copy);
      }
      // Runs after the copy is stored, so a notification that Extra answers is still counted. With
      // no Extra set the message is reported as not handled.
      return Extra && Extra(AWnd, AMsg, AWParam, ALParam, AResult);
    };
  }
  std::vector<NMITEMACTIVATE> Notes;
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> Extra;
  // The widths add up to 400, more than the default 380, so the list can be scrolled sideways.
  HWND List(DWORD AStyle = 0, int W = 380, int H = 200) {
    HWND list = Control(WC_LISTVIEWW, LVS_REPORT | WS_BORDER | AStyle, 10, 10, W, H);
    int widths[] = {60, 80, 70, 40, 60, 50, 40};
    for (int i = 0; i < 7; ++i) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      // The structure serves reading as well as writing and so has a non-const pointer; inserting
      // a column only reads the text.
      column.pszText = const_cast<LPWSTR>(kColumns[i]);
      column.cx = widths[i];
      column.iSubItem = i;
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    return list;
  }
  // Appends a row: the current item count is the new index. The insert carries the first cell and
  // AParam, and the six other cells are set one by one at the index which the insert returned.
  static void AddRow(HWND AList, const Row& ARow, LPARAM AParam = 0) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(SendMessageW(AList, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<LPWSTR>(ARow.Cells[0]);
    item.lParam = AParam;
    int index = static_cast<int>(SendMessageW(AList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int sub = 1; sub < 7; ++sub) {
      LVITEMW cell{};
      cell.iSubItem = sub;
      cell.pszText = const_cast<LPWSTR>(ARow.Cells[sub]);
      SendMessageW(AList, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&cell));
    }
  }
  // The buffer starts zeroed, so a cell that yields nothing reads as an empty string. Texts of
  // more than 127 characters would be cut.
  static String CellText(HWND AList, int AItem, int ASub) {
    WCHAR buffer[128] = {};
    LVITEMW item{};
    item.iSubItem = ASub;
    item.pszText = buffer;
    item.cchTextMax = 128;
    SendMessageW(AList, LVM_GETITEMTEXTW, static_cast<WPARAM>(AItem), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  // LVM_GETNEXTITEM looks after the index it is given, so -1 starts at item 0, and its answer of
  // -1 at the end stops the loop. The result is in ascending order.
  static std::vector<int> Selected(HWND AList) {
    std::vector<int> result;
    for (int i = -1; (i = static_cast<int>(
                          SendMessageW(AList, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
      result.push_back(i);
    return result;
  }
  // Gives -1 when no item has the focus.
  static int FocusedItem(HWND AList) {
    return static_cast<int>(SendMessageW(AList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  static POINT CellPoint(HWND AList, int AItem, int ASub) {
    // On the way in, left holds the kind of rectangle and top the sub-item; the call overwrites
    // both with the result.
    RECT r{LVIR_BOUNDS, ASub, 0, 0};
    SendMessageW(AList, LVM_GETSUBITEMRECT, static_cast<WPARAM>(AItem), reinterpret_cast<LPARAM>(&r));
    // Five pixels in from the cell's left edge and halfway down the row, in the list's client
    // coordinates. It does not scroll, so the cell has to be in view before it is clicked.
    return POINT{r.left + 5, (r.top + r.bottom) / 2};
  }
  // The list view notifications the parent got, by code.
  std::vector<NMITEMACTIVATE> Notifications(UINT ACode) {
    std::vector<NMITEMACTIVATE> list;
    for (auto& n : Notes)
      if (n.hdr.code == ACode) list.push_back(n);
    return list;
  }
  int Count(UINT ACode) { return static_cast<int>(Notifications(ACode).size()); }
};

TEST_F(ListViewTest, ColumnsItemsAndSubItemsHoldTheirTexts) {
  HWND list = List();
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_TRUE(header);
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 7);
  for (const Row& row : kRows) AddRow(list, row);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(CellText(list, 1, 0), u"bravo");
  EXPECT_EQ(CellText(list, 2, 5), u"Stopped");
  // Sub-item 9 lies beyond the seven columns, and reading it still gives an empty text.
  EXPECT_EQ(CellText(list, 0, 9), u"") << "a sub-item never set is empty";
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
  WCHAR text[32] = {};
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = text;
  column.cchTextMax = 32;
  ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 5, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(String(text), u"Stat");
  // Inserting before an item moves it down; deleting tells the parent first.
  AddRow(list, kRows[0]);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = 0;
  item.pszText = const_cast<LPWSTR>(u"first");
  EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(CellText(list, 1, 0), u"alpha");
  // Four rows, the repeated first row and "first" make six.
  EXPECT_EQ(Count(LVN_INSERTITEM), 6);
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 1, 0));
  // The order was "first", "alpha", "bravo", so taking out index 1 moves "bravo" up to it.
  EXPECT_EQ(CellText(list, 1, 0), u"bravo");
  EXPECT_EQ(Count(LVN_DELETEITEM), 1);
  EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 99, 0));
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(Count(LVN_DELETEALLITEMS), 1);
  // One from the single delete and five for the items left at the end; the failed delete of item
  // 99 adds none. LVN_DELETEALLITEMS went unanswered, and the items were still reported one by
  // one.
  EXPECT_EQ(Count(LVN_DELETEITEM), 6);
  // The header's click becomes the column click of the list.
  RECT r{};
  // The rectangle is in the header's own coordinates, so the click goes to the header window and
  // not to the list.
  SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  Click(header, r.left + 10, 5);
  auto clicks = Notifications(LVN_COLUMNCLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].iSubItem, 2);
}

TEST_F(ListViewTest, MouseAndKeysSelectAndMoveTheFocus) {
  HWND list = List();
  // Two rounds make eight items, so each caption occurs twice, four apart: "charlie" is at 2 and
  // 6, "delta" at 3 and 7.
  for (int n = 0; n < 2; ++n)
    for (const Row& row : kRows) AddRow(list, row);
  // Sub-item 3 is away from the caption, and the click still has to select the row.
  POINT p = CellPoint(list, 1, 3);
  Click(list, p.x, p.y);
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(Selected(list), std::vector<int>{1});
  EXPECT_EQ(FocusedItem(list), 1);
  EXPECT_EQ(Count(NM_CLICK), 1);
  auto changed = Notifications(LVN_ITEMCHANGED);
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back().iItem, 1);
  EXPECT_TRUE(changed.back().uNewState & LVIS_SELECTED);
  // Shift extends from the mark; Ctrl+click adds one; a click on nothing clears the selection.
  Key(VK_DOWN, true);
  // The mark stays at item 1, where the plain click was, so two steps down select 1 to 3.
  Key(VK_DOWN, true);
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
  p = CellPoint(list, 6, 0);
  kx::win::InjectKey(VK_CONTROL, true);
  Click(list, p.x, p.y);
  kx::win::InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 6}));
  // Without Shift or Ctrl a key move replaces the whole selection, leaving just the last item.
  Key(VK_END);
  EXPECT_EQ(Selected(list), std::vector<int>{7});
  Key(VK_HOME);
  Key(VK_DOWN, false, true); // Ctrl moves the focus only
  EXPECT_EQ(Selected(list), std::vector<int>{0});
  EXPECT_EQ(FocusedItem(list), 1);
  // Ctrl+Space toggles the focused item, which is 1, and leaves item 0 selected.
  Key(VK_SPACE, false, true);
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));
  // This point is below the eighth row but still inside the list.
  Click(list, 300, 170);
  EXPECT_TRUE(Selected(list).empty());
  // Typing the start of a caption goes to the next item starting so; the same letter steps on.
  Key(VK_HOME);
  Type(u"ch");
  EXPECT_EQ(Selected(list), std::vector<int>{2});
  // The pause ends the search for "ch"; without it "d" would be added to make "chd".
  kx::win::AdvanceClock(2000);
  Type(u"d");
  EXPECT_EQ(Selected(list), std::vector<int>{3});
  // No pause this time: "dd" is not searched as a prefix, and the search moves from 3 on to the
  // other "delta" at 7.
  Type(u"d");
  EXPECT_EQ(Selected(list), std::vector<int>{7});
  // A single-selection list keeps one item selected.
  SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) | LVS_SINGLESEL);
  // With the style now set, Shift no longer extends: one item stays selected however it is
  // reached.
  Key(VK_DOWN, true);
  LVITEMW state{};
  state.state = state.stateMask = LVIS_SELECTED;
  // Selecting by message follows the same rule, so item 0 replaces the item selected by the key.
  SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(Selected(list), std::vector<int>{0});
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(ListViewTest, ARightClickSelectsAndAsksForTheContextMenu) {
  HWND list = List();
  for (const Row& row : kRows) AddRow(list, row);
  POINT p = CellPoint(list, 2, 1);
  kx::win::InjectClick(OnScreen(list, p.x, p.y), VK_RBUTTON);
  Pump();
  EXPECT_EQ(Selected(list), std::vector<int>{2});
  auto rclicks = Notifications(NM_RCLICK);
  ASSERT_EQ(rclicks.size(), 1u);
  EXPECT_EQ(rclicks[0].iItem, 2);
  const Logged* menu = Last(Parent, WM_CONTEXTMENU);
  ASSERT_TRUE(menu) << "the context menu request reaches the parent";
  EXPECT_EQ(reinterpret_cast<HWND>(menu->WParam), list);
  POINT screen = OnScreen(list, p.x, p.y);
  // WM_CONTEXTMENU carries screen coordinates, so the clicked point is converted before it is
  // compared.
  EXPECT_EQ(GET_X_LPARAM(menu->LParam), screen.x);
  // A parent that handles NM_RCLICK itself gets no context menu request.
  Extra = [&](HWND, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
    if (AMsg != WM_NOTIFY || reinterpret_cast<NMHDR*>(ALParam)->code != NM_RCLICK) return false;
    // A non-zero result is what tells the list that the click was dealt with; returning true alone
    // only says that the message has an answer.
    AResult = 1;
    return true;
  };
  // Drops the request logged by the first click, which the last check would otherwise find.
  Log().clear();
  kx::win::InjectClick(OnScreen(list, p.x, p.y), VK_RBUTTON);
  Pump();
  EXPECT_EQ(Last(Parent, WM_CONTEXTMENU), nullptr);
}

TEST_F(ListViewTest, ScrollingByWheelKeysAndBars) {
  HWND list = List(0, 380, 120);
  for (int n = 0; n < 10; ++n)
    for (const Row& row : kRows) AddRow(list, row);
  int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 2);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // Ten rounds of four rows make 40 items, and the bar's maximum is the last index.
  EXPECT_EQ(info.nMax, 39);
  EXPECT_EQ(static_cast<int>(info.nPage), page);
  // The wheel turns the focused window.
  SetFocus(list);
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  // One wheel notch moves three rows.
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 3);
  SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 3 + page);
  SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
  // The view stops when the last row is at the bottom: with a page of 5 the top index would be 35.
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 40 - page);
  GetScrollInfo(list, SB_VERT, &info);
  EXPECT_EQ(info.nPos, 40 - page);
  Key(VK_HOME);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
  Key(VK_NEXT);
  EXPECT_EQ(FocusedItem(list), page - 1) << "the first Page Down goes to the bottom of the page";
  Key(VK_NEXT);
  // The row that was at the bottom becomes the top one, so pages overlap by one row. With a page
  // of 5 the focus goes from 4 to 8 and the top index to 4.
  EXPECT_EQ(FocusedItem(list), 2 * page - 2);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), page - 1);
  // The columns are wider than the list: the bar scrolls the header along.
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  SendMessageW(list, WM_HSCROLL, SB_LINEDOWN, 0);
  RECT r{};
  GetWindowRect(header, &r);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  // One sideways step is 30 pixels, and the header window itself moves left by that much.
  // CellPoint adds its 5, hence -25 below.
  EXPECT_EQ(r.left - origin.x, -30);
  EXPECT_EQ(CellPoint(list, 0, 0).x, -25);
}

TEST_F(ListViewTest, CustomDrawSetsTheColourOfOneSubItem) {
  HWND list = List();
  for (const Row& row : kRows) AddRow(list, row);
  std::vector<std::pair<DWORD, int>> stages;
  // The parent asks for each item and each sub-item, and colours the state column.
  Extra = [&](HWND, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
    auto* nm = reinterpret_cast<NMLVCUSTOMDRAW*>(ALParam);
    // The message is tested first, so the pointer is followed only for WM_NOTIFY. The sender is
    // tested too, as other controls can send custom draw notifications of their own.
    if (AMsg != WM_NOTIFY || nm->nmcd.hdr.code != NM_CUSTOMDRAW || nm->nmcd.hdr.hwndFrom != list)
      return false;
    stages.emplace_back(nm->nmcd.dwDrawStage, nm->iSubItem);
    switch (nm->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Each stage has to ask for the next: without this answer no item stage follows, and without
      // the answer in the next case no sub-item stage.
      AResult = CDRF_NOTIFYITEMDRAW;
      return true;
    case CDDS_ITEMPREPAINT:
      AResult = CDRF_NOTIFYSUBITEMDRAW;
      return true;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      // Set for every sub-item, so the colour chosen for column 5 does not carry over to the cells
      // drawn after it.
      nm->clrText = RGB(0, 0, 0);
      if (nm->iSubItem == 5) {
        // dwItemSpec is the row index. The state is read back from the list while it paints, so
        // the colour follows the current text.
        String state = CellText(list, static_cast<int>(nm->nmcd.dwItemSpec), 5);
        nm->clrText = state == u"ON" ? RGB(0, 128, 0) : state == u"Offline" ? RGB(255, 0, 0) : RGB(0, 0, 0);
        if (state == u"Restart") nm->clrText = RGB(0, 0, 255);
      }
      AResult = CDRF_NEWFONT;
      return true;
    }
    default:
      return false;
    }
  };
  InvalidateRect(list, nullptr, TRUE);
  Pump();
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front().first, CDDS_PREPAINT);
  // One call for each of the four rows, which holds only if the rows have been painted once so
  // far; the capture comes after this count for that reason.
  EXPECT_EQ(std::count(stages.begin(), stages.end(), std::make_pair(CDDS_ITEMPREPAINT | CDDS_SUBITEM, 5)), 4);
  auto shot = kx::win::CaptureWindow(list, true);
  ASSERT_TRUE(shot);
  // The colours found in each state cell.
  auto inks = [&](int AItem, int ASub) {
    RECT r{LVIR_BOUNDS, ASub, 0, 0};
    SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(AItem), reinterpret_cast<LPARAM>(&r));
    // Smoothed text yields many in-between shades, so the distinct colours are collected and the
    // checks look for the pure one.
    std::set<std::uint32_t> found;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) found.insert(shot->Pixel(x, y) & 0xFFFFFF);
    return found;
  };
  EXPECT_TRUE(inks(0, 5).count(0x008000)) << "ON is green";
  // Captured pixels have red in the high byte, while RGB() puts it in the low one: RGB(255, 0, 0)
  // shows up here as 0xFF0000.
  EXPECT_TRUE(inks(1, 5).count(0xFF0000)) << "Offline is red";
  EXPECT_TRUE(inks(2, 5).count(0x000000)) << "Stopped is black";
  EXPECT_FALSE(inks(2, 5).count(0xFF0000));
  EXPECT_TRUE(inks(3, 5).count(0x0000FF));
  EXPECT_FALSE(inks(0, 4).count(0x008000)) << "the other cells keep the list's colour";
  kx::testing::ExpectMatchesReference(*shot, "listview_custom_draw", kx::testing::kAntiAliasedText);
}

TEST_F(ListViewTest, GridLinesSelectionAndFocusLookRight) {
  HWND list = List(LVS_SHOWSELALWAYS, 380, 120);
  // The first argument is the mask of the bits to change and the second their new values, so other
  // extended styles keep their state.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  for (int n = 0; n < 2; ++n)
    for (const Row& row : kRows) AddRow(list, row);
  POINT p = CellPoint(list, 1, 2);
  // Besides selecting the row the click gives the list the focus, which the first picture needs.
  Click(list, p.x, p.y);
  ExpectLooksLike(list, "listview_report");
  // Without the focus a selection kept visible turns grey.
  SetFocus(Parent);
  ExpectLooksLike(list, "listview_report_unfocused");
}

// Two lists with a vertical scroll bar: one whose columns leave room, where the header shows its
// empty part after the last column, and one whose columns fit the list but not beside the scroll
// bar, where the header reaches under the scroll bar and the scroll bar stays whole.
TEST_F(ListViewTest, TheHeaderBesideAVerticalScrollBar) {
  // Paints the parent in the dialog colour, so that the picture has a defined background around
  // both lists.
  Extra = [this](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT& AResult) {
    if (AWnd != Parent || AMsg != WM_ERASEBKGND) return false;
    RECT client;
    GetClientRect(AWnd, &client);
    FillRect(reinterpret_cast<HDC>(AWParam), &client, GetSysColorBrush(COLOR_3DFACE));
    AResult = 1;
    return true;
  };
  InvalidateRect(Parent, nullptr, TRUE);
  // Builds a list with as many columns as widths are given, titled from kColumns, so at most
  // seven. Its twelve rows do not fit in a height of 140, which brings up the vertical scroll bar.
  auto list = [&](int X, int AWidth, std::initializer_list<int> AWidths) {
    HWND h = Control(WC_LISTVIEWW, LVS_REPORT | WS_BORDER | WS_CLIPCHILDREN, X, 10, AWidth, 140);
    int i = 0;
    for (int width : AWidths) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = const_cast<LPWSTR>(kColumns[i]);
      column.cx = width;
      column.iSubItem = i;
      SendMessageW(h, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
      ++i;
    }
    for (int n = 0; n < 3; ++n)
      for (const Row& row : kRows) AddRow(h, row);
    return h;
  };
  HWND roomy = list(10, 180, {60, 50});
  // Inside its borders this list is 188 wide and its columns take 175, so they fit. Beside a
  // scroll bar 17 wide only 171 remain, so they do not. The other list needs just 110 of 178.
  HWND tight = list(200, 190, {60, 50, 65});
  Pump();
  for (HWND h : {roomy, tight}) {
    RECT window, client;
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    // The 2 is the one-pixel border on the left and the right.
    EXPECT_EQ(client.right, window.right - window.left - 2 - GetSystemMetrics(SM_CXVSCROLL))
        << "a vertical scroll bar";
  }
  ExpectLooksLike(Parent, "listview_header_scrollbar");
}

} // namespace
