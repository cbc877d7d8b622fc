/*
 * Drives the list box control with typed keys, mouse input and LB_ messages, then checks its
 * selection, scrolling and notifications. The fixture creates a list under the parent window of
 * ControlTest; LBN_ codes sent to that parent are read back through Commands, and owner-draw
 * requests are answered by a Handler. Injected input reaches the control when messages are pumped,
 * and the clock is moved by hand where a pause or a timer matters. Appearance is compared with
 * named reference pictures.
 */
#include "platform/win/tests/ControlTestSupport.h"

namespace {

class ListBoxTest : public ControlTest {
protected:
  // LBS_NOTIFY makes the list report LBN_ codes to its parent, and LBS_NOINTEGRALHEIGHT keeps the
  // height at the given 100 instead of rounding it to whole items. Items go in by LB_ADDSTRING, so
  // LBS_SORT in the style takes effect.
  HWND List(DWORD AStyle, std::initializer_list<const char16_t*> AItems) {
    HWND list = Control(u"LISTBOX", AStyle | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10, 150, 100);
    for (auto* item : AItems) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return list;
  }
  // Gives LB_ERR, which is -1, when nothing is selected.
  static int Cur(HWND AList) { return static_cast<int>(SendMessageW(AList, LB_GETCURSEL, 0, 0)); }
};

} // namespace

TEST_F(ListBoxTest, KeyboardSearchFindsByPrefixAndCyclesByInitial) {
  HWND list = List(0, {u"Apple", u"Banana", u"Blueberry", u"Cherry", u"blackcurrant", u"Date"});
  SetFocus(list);
  Type(u"c");
  EXPECT_EQ(Cur(list), 3);
  // Letters typed together search for the whole prefix, without case.
  kx::win::AdvanceClock(3000);
  Type(u"bl");
  EXPECT_EQ(Cur(list), 4); // after "Cherry": "b" and "bl" both lead to "blackcurrant"
  Type(u"u");
  EXPECT_EQ(Cur(list), 2); // "blu" goes round to "Blueberry"
  // After a pause a letter starts over; the same letter again steps through the items with it.
  kx::win::AdvanceClock(3000);
  // The search begins after the current item: from 2 it passes "Cherry" and stops at
  // "blackcurrant", 4.
  Type(u"b");
  EXPECT_EQ(Cur(list), 4);
  kx::win::AdvanceClock(3000);
  // From 4 it passes "Date", wraps round and passes "Apple" to reach "Banana", 1.
  Type(u"b");
  EXPECT_EQ(Cur(list), 1);
  // Typed without a pause, yet it is not taken as the prefix "bb", which no item has: a repeated
  // letter steps to the next item with that initial.
  Type(u"b");
  EXPECT_EQ(Cur(list), 2);
  kx::win::AdvanceClock(3000);
  Type(u"z");
  EXPECT_EQ(Cur(list), 2);
  auto codes = Commands(list);
  // The six changes are to 3, 4, 2, 4, 1 and 2; a key that leaves the selection where it was sends
  // no notification.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 6); // "bl" and "z" changed nothing
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndScroll) {
  HWND list = List(0, {});
  for (int i = 0; i < 30; ++i) {
    // There are more items than letters, so captions repeat from index 26 on; the checks go by
    // index and not by text.
    String text = u"item " + String(1, static_cast<char16_t>(u'A' + i % 26));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SetFocus(list);
  // Nothing is selected at first, so Down goes to item 0 and not to item 1.
  Key(VK_DOWN);
  EXPECT_EQ(Cur(list), 0);
  Key(VK_END);
  EXPECT_EQ(Cur(list), 29);
  EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // The bar counts in items: its maximum is the last index and its position is the top index.
  EXPECT_EQ(info.nMax, 29);
  EXPECT_EQ(info.nPos, SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  Key(VK_HOME);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  Key(VK_NEXT);
  EXPECT_GT(Cur(list), 1);
  // Scrolling by message moves the view alone. The top was still 0 after Page Down, so one line
  // makes it 1.
  SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
  // The wheel delta sits in the high word, and a negative one scrolls down. One notch is three
  // lines: 1 + 3 = 4.
  SendMessageW(list, WM_MOUSEWHEEL, MAKELONG(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 4);
  // A press on the window's own scroll bar's lower arrow scrolls a line.
  RECT bar{};
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  bar = sbi.rcScrollBar;
  // The bar's rectangle is in screen coordinates, as the injected click needs; three pixels above
  // its bottom edge is inside the lower arrow.
  kx::win::InjectClick(POINT{(bar.left + bar.right) / 2, bar.bottom - 3});
  Pump();
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 5);
}

TEST_F(ListBoxTest, SortedItemsDataAndFinding) {
  HWND list = List(LBS_SORT, {u"pear", u"Apple", u"fig"});
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  WCHAR text[16];
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(String(text), u"Apple");
  // A start of -1 searches from the top. LB_FINDSTRING matches a prefix and LB_FINDSTRINGEXACT the
  // whole text, both without case, so "pe" does not find "pear" below.
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"F")), 1);
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"PEAR")), 2);
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"pe")), LB_ERR);
  SendMessageW(list, LB_SETITEMDATA, 1, 42);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 42);
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), 2);
  // Returns the number of items left, 2. "pear" was selected at index 2 and moves up to 1.
  EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(Cur(list), 1); // the selection follows its item
  // LB_INSERTSTRING places the item where it is told, even in a sorted list, so "zz" lands at 0.
  EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zz")), 0);
  EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 0, 0), 2);
  EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(text)), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 0), LB_ERR); // not a multiple-selection list
}

TEST_F(ListBoxTest, MouseClicksAndExtendedSelection) {
  HWND list = List(LBS_EXTENDEDSEL, {u"one", u"two", u"three", u"four", u"five"});
  int h = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  // Half an item height down is the middle of item 0; this plain click also sets the anchor for
  // the Shift+click below.
  Click(list, 20, h / 2);
  EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 1);
  kx::win::InjectKey(VK_SHIFT, true);
  // 3 * h + h / 2 falls in item 3, so the range from the anchor covers items 0 to 3, four in all.
  Click(list, 20, 3 * h + h / 2);
  kx::win::InjectKey(VK_SHIFT, false);
  int items[8];
  ASSERT_EQ(SendMessageW(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 4);
  EXPECT_EQ(items[0], 0);
  EXPECT_EQ(items[3], 3);
  kx::win::InjectKey(VK_CONTROL, true);
  // Ctrl+click toggles one item: item 1 was selected and is taken out, which leaves three.
  Click(list, 20, h + h / 2);
  kx::win::InjectKey(VK_CONTROL, false);
  EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(list, LB_GETSEL, 1, 0), 0);
  EXPECT_EQ(LOWORD(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 2 * h + 1))), 2);
  // A double click on an item tells the parent.
  Log().clear();
  // Moves past the double-click time, so that the first click below cannot pair up with an earlier
  // one. The two clicks that follow have no clock step between them and so count as a double
  // click.
  kx::win::AdvanceClock(2000);
  POINT p = OnScreen(list, 20, 4 * h + 2);
  kx::win::InjectClick(p);
  kx::win::InjectClick(p);
  Pump();
  auto codes = Commands(list);
  EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_DBLCLK), codes.end());
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
  // Static because the handler captures nothing; set to zero by hand since statics keep their
  // values if the test runs again in the same process.
  static int measured = 0, drawn = 0;
  measured = drawn = 0;
  Handler() = [](HWND, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
    if (AMsg == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(ALParam);
      // Items 0, 1 and 2 become 10, 15 and 20 high, so item 2 starts at 10 + 15 = 25.
      mi->itemHeight = 10 + mi->itemID * 5;
      ++measured;
      AResult = TRUE;
      return true;
    }
    if (AMsg == WM_DRAWITEM) {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(ALParam);
      EXPECT_EQ(di->CtlType, ODT_LISTBOX);
      FillRect(di->hDC, &di->rcItem, GetStockObject(BLACK_BRUSH) ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : nullptr);
      ++drawn;
      AResult = TRUE;
      return true;
    }
    return false;
  };
  HWND list = List(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, {u"a", u"b", u"c"});
  EXPECT_EQ(measured, 3);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 2, 0), 20);
  RECT r{};
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 25);
  UpdateWindow(list);
  Pump();
  // A lower bound, as an item may be painted more than once.
  EXPECT_GE(drawn, 3);
}

TEST_F(ListBoxTest, BelowTheLastItemTheEraseDrawsAndPaintingLeavesItToOwnerDrawnLists) {
  // The owner draws nothing: what shows below the items is the list's own doing.
  Handler() = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_DRAWITEM) return false;
    AResult = TRUE;
    return true;
  };
  // A colour that neither the list nor its text uses: a pixel still red afterwards was not
  // painted.
  const COLORREF marker = RGB(255, 0, 0);
  for (DWORD style : {DWORD(0), DWORD(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)}) {
    HWND list = List(style, {u"a", u"b"});
    HDC screen = GetDC(list);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 150, 100);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH red = CreateSolidBrush(marker);
    RECT all{0, 0, 150, 100};
    FillRect(dc, &all, red);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const bool owner_drawn = style != 0;
    // (20, 80) lies below the two items. The plain list paints over the marker there; the
    // owner-drawn one leaves it, and it goes only with the erase below.
    EXPECT_EQ(GetPixel(dc, 20, 80) == marker, owner_drawn) << style;
    EXPECT_EQ(SendMessageW(list, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1) << style;
    EXPECT_EQ(GetPixel(dc, 20, 80), GetSysColor(COLOR_WINDOW)) << style;
    // The bitmap has to leave the device context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteObject(red);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(list, screen);
    DestroyWindow(list);
  }
}

TEST_F(ListBoxTest, LooksInTheClassicColours) {
  HWND list = Control(u"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10, 150, 90, u"", 7, WS_EX_CLIENTEDGE);
  for (auto* item : {u"Stream name", u"Streaming source", u"Server", u"Server key", u"streamtype", u"Stat", u"more"})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  HWND multi = Control(u"LISTBOX", LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT, 180, 10, 120, 90, u"", 8, WS_EX_CLIENTEDGE);
  for (auto* item : {u"one", u"two", u"three"}) SendMessageW(multi, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageW(multi, LB_SETSEL, TRUE, 0);
  SendMessageW(multi, LB_SETSEL, TRUE, 2);
  // The focus is part of the picture, so it has to be set before the comparison.
  SetFocus(multi);
  ExpectLooksLike(Parent, "listbox_controls");
}

TEST_F(ListBoxTest, DraggingBelowTheListScrollsAndSelects) {
  HWND list = List(0, {});
  for (int i = 0; i < 40; ++i) {
    String text = u"row " + String(1, static_cast<char16_t>(u'a' + i % 26));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  kx::win::InjectMouseMove(OnScreen(list, 20, 3));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  // 160 is 60 pixels below the bottom of the 100 high list, with the button still held.
  kx::win::InjectMouseMove(OnScreen(list, 20, 160));
  Pump();
  for (int i = 0; i < 10; ++i) {
    // Small steps, each followed by a pump: timer messages do not pile up in the queue, so one
    // long step would scroll fewer times.
    kx::win::AdvanceClock(60);
    Pump();
  }
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 3);
  EXPECT_GT(Cur(list), 10);
  auto codes = Commands(list);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 1); // told once, on release
}

TEST_F(ListBoxTest, IntegralHeightShrinksToWholeItems) {
  HWND list = Control(u"LISTBOX", 0, 10, 10, 150, 100);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  RECT client{};
  GetClientRect(list, &client);
  int h = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  // Without LBS_NOINTEGRALHEIGHT the height is cut down to a multiple of the item height; with
  // items 16 high, 100 would become 96.
  EXPECT_EQ(client.bottom % h, 0);
  EXPECT_LE(client.bottom, 100);
  EXPECT_GE(client.bottom, 4 * h);
}

// A no-data list only counts its items; the owner draws them from its own data.
TEST_F(ListBoxTest, ANoDataListTakesItsCountAndKeepsNoItems) {
  HWND list = List(LBS_NODATA | LBS_OWNERDRAWFIXED, {});
  EXPECT_EQ(SendMessageW(list, LB_SETCOUNT, 100000, 0), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 100000);
  // Selecting the last item also scrolls it into view, which the bar position beyond 99000
  // confirms.
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 99999, 0), 99999);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  EXPECT_EQ(info.nMax, 99999);
  EXPECT_EQ(info.nPos, SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_GT(info.nPos, 99000);
  // Shrinking drops the selection beyond the new end and tells the owner of no deleted item.
  Log().clear();
  EXPECT_EQ(SendMessageW(list, LB_SETCOUNT, 10, 0), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 10);
  EXPECT_EQ(Cur(list), LB_ERR);
  EXPECT_LT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 10); // the last items fill the window
  for (auto& l : Log()) EXPECT_NE(l.Msg, static_cast<UINT>(WM_DELETEITEM));
  // A refused count leaves the list as it was, still with 10 items.
  EXPECT_EQ(SendMessageW(list, LB_SETCOUNT, static_cast<WPARAM>(-1), 0), LB_ERRSPACE);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 10);

  // The style counts only on an unsorted fixed-height owner-drawn list without strings.
  for (DWORD style : {DWORD(LBS_NODATA), DWORD(LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS),
                      DWORD(LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_SORT), DWORD(LBS_NODATA | LBS_OWNERDRAWVARIABLE),
                      DWORD(LBS_OWNERDRAWFIXED)}) {
    // The first four styles each break one condition for LBS_NODATA and the last one lacks it, so
    // LB_SETCOUNT fails and the list stays empty.
    HWND other = List(style, {});
    EXPECT_EQ(SendMessageW(other, LB_SETCOUNT, 5, 0), LB_ERR) << std::hex << style;
    EXPECT_EQ(SendMessageW(other, LB_GETCOUNT, 0, 0), 0) << std::hex << style;
  }
}
