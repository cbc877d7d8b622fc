/*
 * Runs a report-style list view in real windows and checks that the control's items and the native
 * window agree. The fixture builds a list of seven columns and four rows, reads cell text back by
 * window message and finds points to click. Handlers append to local vectors, so a test can
 * compare what was told, and in which order, with the state of the control and its window.
 */
#include <set>

#include "ControlTestSupport.h"
#include "platform/framework/ComCtrls.h"
#include "platform/framework/Menus.h"
#include "platform/win/commctrl_listview.h"
#include "testing/ReferenceImage.h"

namespace {

// The window counts the caption as sub-item 0, so its sub-item 5, under "Stat", is entry 4 of an
// item's sub-items.
const char16_t* const kColumns[] = {u"Stream name", u"Streaming source", u"Server", u"Server key",
                                    u"streamtype", u"Stat", u"more"};

struct Stream {
  const char16_t* Name;
  const char16_t* State;
};
const Stream kStreams[] = {{u"alpha", u"ON"}, {u"bravo", u"Offline"}, {u"charlie", u"Stopped"},
                           {u"delta", u"Restart"}};

class ListViewTest : public ControlTest {
protected:
  // The program's stream list: seven columns, a row per stream.
  static TListView* StreamList(TWinControl* AParent) {
    auto* list = Add<TListView>(AParent, 10, 10, 380, 150);
    list->SetViewStyle(vsReport);
    // They add up to 400, more than the list's 380, but "Stat" runs from 310 to 360 and so stays
    // in view for the clicks and captures.
    int widths[] = {60, 80, 70, 40, 60, 50, 40};
    for (int i = 0; i < 7; ++i) {
      TListColumn* column = list->GetColumns()->Add();
      column->SetCaption(kColumns[i]);
      column->SetWidth(widths[i]);
    }
    for (const Stream& stream : kStreams) AddRow(list, stream);
    return list;
  }
  static TListItem* AddRow(TListView* AList, const Stream& AStream) {
    // The item joins the list while still empty, so an insert handler sees no caption yet.
    TListItem* item = AList->GetItems()->Add();
    item->SetCaption(AStream.Name);
    for (const char16_t* sub : {u"http://src/x.ts", u"rtmp://server/", u"key", u"From file"})
      item->GetSubItems()->Add(sub);
    // The four texts above took entries 0 to 3, which puts the state at entry 4. Handlers below
    // rely on that position.
    item->GetSubItems()->Add(AStream.State);
    item->GetSubItems()->Add(u"C");
    return item;
  }
  // Asks the window, not the control's items, so it shows what really reached it. The buffer holds
  // 63 characters and the terminator; longer text would be cut.
  static String WindowText(TListView* AList, int AItem, int ASub) {
    WCHAR buffer[64] = {};
    LVITEMW item{};
    item.iSubItem = ASub;
    item.pszText = buffer;
    item.cchTextMax = 64;
    SendMessageW(AList->GetHandle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(AItem), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  static TPoint CellPoint(TListView* AList, int AItem, int ASub) {
    // The message reads its input from the rectangle it fills: `left` says which bounds are wanted
    // and `top` is the sub-item's index.
    RECT r{LVIR_BOUNDS, ASub, 0, 0};
    SendMessageW(AList->GetHandle(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(AItem), reinterpret_cast<LPARAM>(&r));
    return TPoint(r.left + 5, (r.top + r.bottom) / 2);
  }
};

TEST_F(ListViewTest, ItemsAndColumnsReachTheWindowAndSurviveANewOne) {
  TForm* form = NewForm(400, 200);
  TListView* list = StreamList(form);
  std::vector<String> events;
  // Set after the rows were added, so those four inserts are not recorded. Filling the window must
  // add no events either, as the first list compared below starts with a selection.
  list->SetOnInsert([&](TObject*, TListItem* AItem) { events.push_back(u"insert " + AItem->GetCaption()); });
  list->SetOnDeletion([&](TObject*, TListItem* AItem) { events.push_back(u"delete " + AItem->GetCaption()); });
  list->SetOnSelectItem([&](TObject*, TListItem* AItem, bool ASelected) {
    events.push_back((ASelected ? u"select " : u"unselect ") + AItem->GetCaption());
  });
  form->Show();
  Pump();
  ASSERT_TRUE(list->HandleAllocated());
  EXPECT_EQ(SendMessageW(list->GetHandle(), LVM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(WindowText(list, 1, 5), u"Offline");
  EXPECT_EQ(WindowText(list, 2, 0), u"charlie");
  // Changes of captions and sub-items show in the window.
  list->GetItems()->GetItem(1)->GetSubItems()->Put(4, u"ON");
  list->GetItems()->GetItem(3)->SetCaption(u"echo");
  EXPECT_EQ(WindowText(list, 1, 5), u"ON");
  EXPECT_EQ(WindowText(list, 3, 0), u"echo");
  // Selection by index, by item and through the window, each told once.
  list->SetItemIndex(2);
  EXPECT_EQ(list->GetSelected(), list->GetItems()->GetItem(2));
  // Only one item can be selected, so charlie is told as unselected before alpha is told as
  // selected.
  list->SetSelected(list->GetItems()->GetItem(0));
  EXPECT_EQ(list->GetItemIndex(), 0);
  EXPECT_EQ(list->GetSelCount(), 1);
  EXPECT_EQ(events, (std::vector<String>{u"select charlie", u"unselect charlie", u"select alpha"}));
  events.clear();
  // A new window (another border) keeps the items, their states and the columns' widths.
  SendMessageW(list->GetHandle(), LVM_SETCOLUMNWIDTH, 1, 120);
  // Changing the border makes a new window. The width of 120 was given to the old window alone, so
  // the control must fetch it before that window goes.
  list->SetBorderStyle(bsNone);
  EXPECT_EQ(SendMessageW(list->GetHandle(), LVM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(list->GetSelected(), list->GetItems()->GetItem(0));
  EXPECT_EQ(list->GetColumn(1)->GetWidth(), 120);
  EXPECT_EQ(WindowText(list, 1, 5), u"ON");
  EXPECT_TRUE(events.empty()) << "nothing is inserted or deleted by a new window";
  // Deleting tells before the item goes; the window follows.
  list->GetItems()->Delete(1);
  // Bravo is already gone, and index 0 is alpha, the selected item. That is why nothing is
  // selected afterwards.
  list->GetItems()->GetItem(0)->Delete();
  EXPECT_EQ(events, (std::vector<String>{u"delete bravo", u"delete alpha"}));
  EXPECT_EQ(WindowText(list, 0, 0), u"charlie");
  EXPECT_EQ(list->GetSelected(), nullptr);
  AddRow(list, kStreams[0]);
  EXPECT_EQ(events.back(), u"insert ") << "told as it is added, before its caption is set";
  // The order was charlie, echo, alpha. Sorting must move the window's rows along with the items,
  // which puts echo at index 2 in both.
  list->AlphaSort();
  EXPECT_EQ(list->GetItems()->GetItem(0)->GetCaption(), u"alpha");
  EXPECT_EQ(WindowText(list, 0, 0), u"alpha");
  EXPECT_EQ(WindowText(list, 2, 0), u"echo");
  list->Clear();
  EXPECT_EQ(SendMessageW(list->GetHandle(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, ItemsKeepTheirStatesWithoutAWindow) {
  // Without owner or parent the list has no window, so its items must hold the selection
  // themselves until one is made.
  auto* list = NewObject<TListView>(nullptr);
  list->SetViewStyle(vsReport);
  list->GetColumns()->Add()->SetCaption(u"Stream name");
  for (const Stream& stream : kStreams) AddRow(list, stream);
  list->SetItemIndex(1);
  list->SetItemIndex(3);
  EXPECT_EQ(list->GetSelCount(), 1) << "one item selected at a time";
  EXPECT_EQ(list->GetSelected()->GetCaption(), u"delta");
  TForm* form = NewForm();
  list->SetParent(form);
  form->Show();
  Pump();
  // Starting from -1 searches from the first row, so the answer 3 is the first selected one.
  EXPECT_EQ(SendMessageW(list->GetHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
  // The form is only its parent, not its owner, so the test frees the list itself.
  list->Free();
}

TEST_F(ListViewTest, ClicksSelectAndTellTheHandlers) {
  TForm* form = NewForm(400, 200);
  TListView* list = StreamList(form);
  std::vector<String> events;
  list->SetOnClick([&](TObject*) { events.push_back(u"click"); });
  list->SetOnColumnClick([&](TObject*, TListColumn* AColumn) { events.push_back(u"column " + AColumn->GetCaption()); });
  form->Show();
  Pump();
  TPoint p = CellPoint(list, 2, 0);
  kx::win::InjectClick(POINT(list->ClientToScreen(p)));
  Pump();
  EXPECT_EQ(list->GetSelected(), list->GetItems()->GetItem(2));
  // The header is a window of its own, so the point is worked out in its client area and turned
  // into screen coordinates from there.
  HWND header = reinterpret_cast<HWND>(SendMessageW(list->GetHandle(), LVM_GETHEADER, 0, 0));
  RECT r{};
  SendMessageW(header, HDM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r));
  POINT at{r.left + 5, 5};
  ClientToScreen(header, &at);
  kx::win::InjectClick(at);
  Pump();
  kx::win::InjectKey(VK_DOWN, true);
  kx::win::InjectKey(VK_DOWN, false);
  Pump();
  // One row down from row 2, which shows that the click on the header left the selection alone.
  EXPECT_EQ(list->GetItemIndex(), 3);
  // The header click raises only the column event, and the key raises no click.
  EXPECT_EQ(events, (std::vector<String>{u"click", u"column Stat"}));
}

TEST_F(ListViewTest, TheStateSubItemIsDrawnRedBlackOrGreen) {
  TForm* form = NewForm(400, 200);
  TListView* list = StreamList(form);
  std::vector<int> subItems;
  // The program's handler: the state column's colour by its text.
  list->SetOnCustomDrawSubItem([&](TCustomListView* ASender, TListItem* AItem, int ASubItem, TCustomDrawState,
                                   bool& ADefaultDraw) {
    // Runs inside painting, where the handler changes the canvas's font colour for the one
    // sub-item being drawn.
    EXPECT_EQ(ASender, list);
    EXPECT_TRUE(ADefaultDraw);
    subItems.push_back(ASubItem);
    if (ASubItem != 5) return;
    String state = AItem->GetSubItems()->Get(4);
    if (state == u"Offline")
      ASender->GetCanvas()->GetFont()->SetColor(clRed);
    else if (state == u"Stopped")
      ASender->GetCanvas()->GetFont()->SetColor(clBlack);
    else if (state == u"ON")
      ASender->GetCanvas()->GetFont()->SetColor(clGreen);
  });
  // Navy is used by none of the state colours, so navy pixels prove that the list's own font
  // colour was used.
  list->GetFont()->SetColor(clNavy);
  form->Show();
  Pump();
  EXPECT_EQ(std::count(subItems.begin(), subItems.end(), 5), 4);
  auto shot = kx::win::CaptureWindow(list->GetHandle(), true);
  ASSERT_TRUE(shot);
  // Gathers the distinct colours in a cell. One pixel of the exact colour is enough, so blended
  // pixels at the edges of letters do not matter.
  auto inks = [&](int AItem, int ASub) {
    RECT r{LVIR_BOUNDS, ASub, 0, 0};
    SendMessageW(list->GetHandle(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(AItem), reinterpret_cast<LPARAM>(&r));
    std::set<std::uint32_t> found;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) found.insert(shot->Pixel(x, y) & 0xFFFFFF);
    return found;
  };
  EXPECT_TRUE(inks(0, 5).count(0x008000)) << "ON: green";
  EXPECT_TRUE(inks(1, 5).count(0xFF0000)) << "Offline: red";
  EXPECT_TRUE(inks(2, 5).count(0x000000)) << "Stopped: black";
  // "Restart" matches no branch of the handler. The row before it was drawn black, so navy here
  // shows that the colour does not carry over.
  EXPECT_TRUE(inks(3, 5).count(0x000080)) << "other states keep the list's font colour";
  EXPECT_FALSE(inks(3, 5).count(0xFF0000));
  EXPECT_TRUE(inks(1, 4).count(0x000080)) << "the other columns too";
  kx::testing::ExpectMatchesReference(*shot, "framework_listview_states", kx::testing::kAntiAliasedText);
}

TEST_F(ListViewTest, ARightClickSelectsTheRowAndItsMenuActsOnIt) {
  TForm* form = NewForm(400, 200);
  TListView* list = StreamList(form);
  auto* menu = NewObject<TPopupMenu>(form);
  std::vector<String> stopped;
  for (const char16_t* caption : {u"Stop", u"-", u"Restart"}) {
    auto* item = NewObject<TMenuItem>(form);
    item->SetCaption(caption);
    menu->GetItems()->Add(item);
  }
  menu->GetItems()->GetItem(0)->SetOnClick([&](TObject*) {
    TListItem* selected = list->GetSelected();
    // A failed ASSERT_TRUE returns from this handler only; `stopped` then stays empty and the
    // check at the end fails too.
    ASSERT_TRUE(selected);
    selected->GetSubItems()->Put(4, u"Stopped");
    stopped.push_back(selected->GetCaption());
  });
  list->SetPopupMenu(menu);
  form->Show();
  Pump();
  // Column 3 of row 1: the click is away from the caption and must still select bravo.
  TPoint p = CellPoint(list, 1, 3);
  kx::win::InjectClick(POINT(list->ClientToScreen(p)), VK_RBUTTON);
  // The keys are queued before Pump because an open popup menu runs its own loop, and with no
  // further input it would stay open. Down highlights "Stop" and Return chooses it.
  kx::win::InjectKey(VK_DOWN, true);
  kx::win::InjectKey(VK_DOWN, false);
  kx::win::InjectKey(VK_RETURN, true);
  kx::win::InjectKey(VK_RETURN, false);
  Pump();
  EXPECT_EQ(stopped, std::vector<String>{u"bravo"});
  EXPECT_EQ(WindowText(list, 1, 5), u"Stopped");
  EXPECT_EQ(menu->GetPopupComponent(), list);
}

} // namespace
