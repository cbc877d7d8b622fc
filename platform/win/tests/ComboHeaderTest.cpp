#include "platform/win/commctrl.h"
#include "platform/win/tests/ControlTestSupport.h"

namespace {

class ComboHeaderTest : public ControlTest {
protected:
  HWND Combo(DWORD AStyle, int Y = 10, int H = 150) {
    HWND combo = Control(u"COMBOBOX", AStyle | WS_VSCROLL, 10, Y, 180, H);
    for (auto* item : {u"From live source (iptv, .ts ...etc)", u"From file"})
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return combo;
  }
};

std::vector<std::pair<UINT, int>> g_header_events;

} // namespace

TEST_F(ComboHeaderTest, DropDownListChoosesByMouseAndKeys) {
  HWND combo = Combo(CBS_DROPDOWNLIST);
  RECT r{};
  GetWindowRect(combo, &r);
  EXPECT_LT(r.bottom - r.top, 40); // as high as its field
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  Click(combo, 20, 8);
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  ASSERT_TRUE(IsWindowVisible(info.hwndList));
  int h = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
  Click(info.hwndList, 10, h + h / 2);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(combo), u"From file");
  auto codes = Commands(combo);
  for (WORD code : {CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  // Keys step through the items while closed; Esc takes back a choice made while open.
  Key(VK_UP);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  Key(VK_F4);
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  // A press outside the open list closes it without a choice.
  Key(VK_F4);
  Click(Parent, 350, 250);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"from f")), 1);
  EXPECT_EQ(Text(combo), u"From file");
}

// The list drops as high as the height given at creation allows, until a number of visible
// entries is set: then it shows that many, or all when there are fewer.
TEST_F(ComboHeaderTest, TheDroppedListShowsTheEntriesAskedFor) {
  HWND combo = Combo(CBS_DROPDOWNLIST, 10, 40);
  for (int i = 0; i < 10; ++i) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"more"));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  const int h = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
  auto dropped_height = [&] {
    Key(VK_F4);
    RECT r{};
    GetWindowRect(info.hwndList, &r);
    Key(VK_ESCAPE);
    return static_cast<int>(r.bottom - r.top);
  };
  SetFocus(combo);
  EXPECT_LT(dropped_height(), 2 * h) << "the height given";
  EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 30);
  EXPECT_FALSE(SendMessageW(combo, CB_SETMINVISIBLE, 0, 0));
  EXPECT_TRUE(SendMessageW(combo, CB_SETMINVISIBLE, 5, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 5);
  EXPECT_EQ(dropped_height(), 5 * h + 2);
  SendMessageW(combo, CB_SETMINVISIBLE, 20, 0);
  EXPECT_EQ(dropped_height(), 12 * h + 2) << "every entry";
}

TEST_F(ComboHeaderTest, DropDownWithAnEditTypesAndFollowsTheList) {
  HWND combo = Combo(CBS_DROPDOWN);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  ASSERT_NE(info.hwndItem, combo);
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), info.hwndItem);
  Type(u"typed");
  EXPECT_EQ(Text(combo), u"typed");
  auto codes = Commands(combo);
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Text(combo), u"From live source (iptv, .ts ...etc)");
  Key(VK_DOWN); // offered by the edit to its combo box
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(combo), u"From file");
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboHeaderTest, HeaderItemsClicksAndDividerDrags) {
  HWND header = Control(WC_HEADERW, HDS_BUTTONS | HDS_HORZ, 0, 0, 380, 20);
  const char16_t* names[] = {u"Stream name", u"Streaming source", u"Server", u"Server key", u"streamtype", u"Stat", u"more"};
  for (int i = 0; i < 7; ++i) {
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<LPWSTR>(names[i]);
    item.cxy = 50;
    item.fmt = HDF_STRING | (i == 5 ? HDF_CENTER : HDF_LEFT);
    EXPECT_EQ(SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
  }
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 7);
  RECT r{};
  SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 150);
  HDHITTESTINFO hit{{120, 5}, 0, 0};
  EXPECT_EQ(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
  EXPECT_EQ(hit.flags, HHT_ONHEADER);
  hit.pt = POINT{149, 5};
  EXPECT_EQ(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
  EXPECT_EQ(hit.flags, HHT_ONDIVIDER);
  g_header_events.clear();
  Handler() = [](HWND, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT&) {
    if (AMsg == WM_NOTIFY) {
      auto* nm = reinterpret_cast<NMHEADERW*>(ALParam);
      if (nm->hdr.code != NM_CUSTOMDRAW) g_header_events.emplace_back(nm->hdr.code, nm->iItem);
    }
    return false;
  };
  Click(header, 120, 8);
  ASSERT_FALSE(g_header_events.empty());
  EXPECT_EQ(g_header_events.back(), (std::pair<UINT, int>{HDN_ITEMCLICKW, 2}));
  // Dragging the divider resizes: begin, track, end, then the change is asked for and told.
  g_header_events.clear();
  kx::win::InjectMouseMove(OnScreen(header, 150, 8));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(OnScreen(header, 170, 8));
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  std::vector<UINT> codes;
  for (auto& e : g_header_events) codes.push_back(e.first);
  EXPECT_EQ(codes, (std::vector<UINT>{HDN_BEGINTRACKW, HDN_TRACKW, HDN_ENDTRACKW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW}));
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  SendMessageW(header, HDM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.cxy, 70);
  int order[7] = {6, 5, 4, 3, 2, 1, 0};
  EXPECT_TRUE(SendMessageW(header, HDM_SETORDERARRAY, 7, reinterpret_cast<LPARAM>(order)));
  EXPECT_EQ(SendMessageW(header, HDM_ORDERTOINDEX, 0, 0), 6);
  int bad[7] = {0, 0, 1, 2, 3, 4, 5};
  EXPECT_FALSE(SendMessageW(header, HDM_SETORDERARRAY, 7, reinterpret_cast<LPARAM>(bad)));
  // HDM_LAYOUT gives the header its height and moves the rest down.
  RECT area{0, 0, 300, 200};
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  EXPECT_TRUE(SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  EXPECT_GT(pos.cy, 10);
  EXPECT_EQ(area.top, pos.cy);
}

TEST_F(ComboHeaderTest, CustomDrawSetsTheTextColourOfOneItem) {
  Handler() = [](HWND, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
    if (AMsg != WM_NOTIFY) return false;
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(ALParam);
    if (cd->hdr.code != NM_CUSTOMDRAW) return false;
    if (cd->dwDrawStage == CDDS_PREPAINT) {
      AResult = CDRF_NOTIFYITEMDRAW;
      return true;
    }
    if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == 1) SetTextColor(cd->hdc, RGB(255, 0, 0));
    AResult = CDRF_DODEFAULT;
    return true;
  };
  HWND header = Control(WC_HEADERW, HDS_BUTTONS, 10, 10, 300, 20);
  for (auto* name : {u"Name", u"Stat", u"more"}) {
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = const_cast<LPWSTR>(name);
    item.cxy = 90;
    SendMessageW(header, HDM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
  }
  HWND combo = Combo(CBS_DROPDOWNLIST, 50);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  HWND simple = Combo(CBS_SIMPLE, 90, 100);
  SendMessageW(simple, CB_SETCURSEL, 0, 0);
  Pump();
  auto picture = kx::win::CaptureWindow(header);
  int red = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 300; ++x) {
      std::uint32_t p = picture->Pixel(x, y) & 0xFFFFFF;
      bool is_red = p == 0xFF0000;
      if (is_red) {
        ++red;
        EXPECT_TRUE(x >= 90 && x < 180) << x;
      }
    }
  EXPECT_GT(red, 5);
  ExpectLooksLike(Parent, "combo_header_controls");
}
