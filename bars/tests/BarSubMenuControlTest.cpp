/*
 * Exercises the menu windows of a bar library with GoogleTest: where they are placed, how they
 * scroll and expand, how they answer keys and mouse, and what they report on closing. The fixture
 * shows a form with a manager and gives its toolbars a painter of known metrics, so sizes can be
 * checked to the pixel. A typical test opens a sub-item's menu with a click, injects input or
 * moves the test clock, pumps messages, then reads the menu's state or the painter's records.
 * Those records pile up, so a test clears them just before the action it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarHints.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Whole-pixel menu metrics: rows of 20, a one-pixel frame and content offset, scroll buttons of 10
// at the ends of the item area, a 12-pixel expand mark. It notes where it paints backgrounds.
class TTestMenuPainter : public TqxBarPainter {
  KX_CLASS(TTestMenuPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  int SubMenuControlTextSize(TkxCanvas*) override { return 20; }
  int SubMenuControlNCBorderSize() override { return 1; }
  TRect SubMenuControlContentRectOffset(TCustomqxBarControl*) override { return TRect(1, 1, 1, 1); }
  int SubMenuControlClientBorderSize() override { return 1; }
  // Sets the mark size alone; the other reference parameter keeps whatever value the caller gave
  // it.
  void SubMenuControlCalcDrawingConsts(TkxCanvas*, int, int& AMarkSize, int&) override { AMarkSize = 12; }
  void SubMenuControlDrawBackground(TCustomqxBarControl*, TkxCanvas* ACanvas, TColor, HBRUSH ABrush,
                                    const TRect& R) override {
    Backgrounds.push_back(R);
    // The palette is read from the DC at the moment of the fill, because the caller may select
    // another one afterwards and the pairing of brush and palette would be lost.
    Fills.push_back({ABrush, GetCurrentObject(ACanvas->GetHandle(), OBJ_PAL)});
  }
  // Counts the call and then lets the base class paint, so the window still gets its real border
  // while tests can tell a whole repaint from the repaint of single entries.
  void SubMenuControlDrawClientBorder(TCustomqxBarControl* ABar, HDC DC, HBRUSH ABrush,
                                      const TRect& R) override {
    ++WholePaints;
    TqxBarPainter::SubMenuControlDrawClientBorder(ABar, DC, ABrush, R);
  }
  // Records the visible index and draws no frame. An entry painted twice appears twice, which lets
  // a test comparing the whole list catch a needless repaint.
  void SubMenuControlDrawItemFrame(TCustomqxBarControl*, TqxBarItemControl*, int AIndex, const TRect&,
                                   HDC) override {
    Entries.push_back(AIndex);
  }
  // Cleared by a test before it opens a menu, to see how the menu behaves with a painter that
  // reserves no room for the scroll buttons.
  bool Reserves = true;
  std::vector<TRect> Backgrounds;
  // How often a whole menu was painted, and the entries painted, by visible index.
  int WholePaints = 0;
  std::vector<int> Entries;
  // The brush of each background fill and the palette its DC held.
  struct Fill {
    HBRUSH Brush;
    HGDIOBJ Palette;
  };
  std::vector<Fill> Fills;

protected:
  bool ReservesScrollButtonAreas() override { return Reserves; }
  int SubMenuScrollButtonHeight(TCustomqxBarControl*) override { return 10; }
  // Cuts a ten-pixel strip from the top or bottom end of the items rectangle, at full width. With
  // items from 1 to 101, the top button covers 1 to 11 and the bottom one 91 to 101. The height
  // must agree with SubMenuScrollButtonHeight, since tests aim the mouse five pixels inside the
  // end and expect the first shown entry ten pixels below the top.
  TRect SubMenuScrollButtonRect(TCustomqxBarControl* ABar, bool ABottom) override {
    TRect r = ABar->GetItemsRect();
    if (ABottom)
      r.Top = r.Bottom - 10;
    else
      r.Bottom = r.Top + 10;
    return r;
  }
};
KX_CLASS_INFO(TTestMenuPainter) {}

// Fixture for the tests that need real windows. It records the captions of clicked items in
// Clicked and the reasons for which menus closed in ClosedWith; both grow over a test, so a test
// that opens several menus compares the whole history or clears it in between.
class BarSubMenuControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
    // Toolbars receive this painter as a raw pointer. It is a member of the fixture, so it
    // outlives TearDown and is destroyed with the fixture object.
    Painter = std::make_unique<TTestMenuPainter>(nullptr);
  }
  void TearDown() override {
    // The colour depth is set globally, and some tests lower it to 8 bits; without this reset the
    // tests that run after them would get palette brushes.
    kx::gdi::SetScreenBitsPerPixel(32);
    BarsTest::TearDown();
  }

  // Creates an item of the given class through the manager, makes its click append its caption to
  // Clicked, and links it at the end of ALinks. The caption is read at click time, so a later
  // change of caption shows in the record. Sub-items get the same handler, so opening one by a
  // click is recorded as well.
  TqxBarItem* AddItem(TqxBarItemLinks* ALinks, const String& ACaption,
                      TqxBarItemClass AClass = TqxBarButton::StaticClass()) {
    TqxBarItem* item = Manager->AddItem(AClass);
    item->SetCaption(ACaption);
    item->SetOnClick([this, item](TObject*) { Clicked.push_back(item->GetCaption()); });
    ALinks->Add(item);
    return item;
  }
  // A toolbar docked at the top of the form, drawn by the test painter, with the sub-items of the
  // given captions, each holding the button entries One and Two.
  TqxBar* NewToolbar(std::initializer_list<const char16_t*> ACaptions, TqxBarDockingStyle ADock = dsTop) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    for (const char16_t* caption : ACaptions) {
      TqxBarItem* sub_item = AddItem(bar->GetItemLinks(), caption, TqxBarSubItem::StaticClass());
      for (const char16_t* entry : {u"One", u"Two"})
        AddItem(static_cast<TqxBarSubItem*>(sub_item)->GetItemLinks(), entry, TqxBarButton::StaticClass());
    }
    ShowToolbar(bar, ADock);
    return bar;
  }
  // The bar's control is fetched after the bar has been made visible and messages have been
  // pumped, and it takes the painter then. The second pump lets the toolbar settle with the new
  // metrics before a test clicks on it.
  void ShowToolbar(TqxBar* ABar, TqxBarDockingStyle ADock) {
    ABar->SetDockingStyle(ADock);
    ABar->SetVisible(true);
    Pump();
    ABar->GetControl()->SetPainter(Painter.get());
    Pump();
  }
  // A sub-item "Menu" holding ACount entries A, B, ... on a toolbar of its own docked at the top.
  TqxBarSubItem* NewMenuItem(int ACount, TqxBarItemClass AClass = TqxBarButton::StaticClass()) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    auto* sub_item =
        static_cast<TqxBarSubItem*>(AddItem(bar->GetItemLinks(), u"Menu", TqxBarSubItem::StaticClass()));
    // Captions run from A to Z and start over, so entry 26 is A again. Menus of 60 entries
    // therefore hold repeated captions, and tests on them compare by index as well.
    for (int i = 0; i < ACount; ++i)
      AddItem(sub_item->GetItemLinks(), String(1, char16_t(u'A' + i % 26)), AClass);
    ShowToolbar(bar, dsTop);
    return sub_item;
  }
  // Five entries of which the first two are used often: the menu shows those two and an expand mark.
  TqxBarSubItem* NewRecentMenuItem() {
    TqxBarSubItem* sub_item = NewMenuItem(5);
    // Entries C, D and E are marked as seldom used, which leaves a recent count of two.
    for (int i = 2; i < 5; ++i) sub_item->GetItemLinks()->LinkAt(i)->SetMostRecentlyUsed(false);
    return sub_item;
  }
  // The sub-item's menu, opened by a click on the sub-item.
  TqxBarSubMenuControl* OpenMenu(TqxBarSubItem* AItem) {
    ClickAt(AItem->GetLink(0));
    TqxBarSubMenuControl* menu = MenuOf(AItem);
    if (menu != nullptr)
      menu->SetOnCloseUp([this](TObject*, TqxBarCloseUpReason AReason) { ClosedWith.push_back(AReason); });
    return menu;
  }
  static TqxBarSubItem* SubItemAt(TqxBar* ABar, int AIndex) {
    return static_cast<TqxBarSubItem*>(ABar->GetItemLinks()->LinkAt(AIndex)->GetItem());
  }
  // The links refer to the menu that currently shows them, so the result is null while the menu is
  // closed. Tests use this to see that a menu has gone.
  static TqxBarSubMenuControl* MenuOf(TCustomqxBarSubItem* AItem) {
    return static_cast<TqxBarSubMenuControl*>(AItem->GetItemLinks()->GetBarControl());
  }
  // The menu of a detachable sub-item "Tools" of a toolbar, opened by a click on it.
  std::pair<TqxBarSubItem*, TqxBarSubMenuControl*> DetachableMenu() {
    TqxBar* bar = NewToolbar({u"Tools"});
    TqxBarSubItem* sub_item = SubItemAt(bar, 0);
    // Set before the click, so that the menu is opened with its detach caption already in place.
    sub_item->SetDetachable(true);
    ClickAt(sub_item->GetLink(0));
    return {sub_item, MenuOf(sub_item)};
  }
  // Presses and releases the key before pumping, so both messages are waiting in the queue when
  // they are handled.
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  // Key pumps before it returns, so the key is handled while Control is still down. Releasing
  // Control first would turn the shortcut into a plain key.
  static void CtrlKey(UINT AKey) {
    kx::win::InjectKey(VK_CONTROL, true);
    Key(AKey);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }
  // Moving the clock makes timers due and the pump delivers them. One large step is therefore not
  // the same as several small ones: the scrolling test advances tick by tick to count the moves.
  static void Advance(ULONGLONG AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }
  // Gives the middle of the link's item in screen coordinates. The link must have a control, so
  // the menu has to be open and the entry part of it.
  static TPoint ScreenPointOf(TCustomqxBarControl* AMenu, TqxBarItemLink* ALink) {
    const TRect r = ALink->GetControl()->GetItemBounds();
    return AMenu->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  // Returns an empty string when nothing is selected, so that a failed comparison reports a
  // caption instead of dereferencing null.
  static String SelectedCaption(TCustomqxBarControl* AMenu) {
    return AMenu->GetSelectedLink() != nullptr ? AMenu->GetSelectedLink()->GetCaption() : String();
  }

  TqxBarManager* Manager = nullptr;
  std::unique_ptr<TTestMenuPainter> Painter;
  std::vector<String> Clicked;
  std::vector<TqxBarCloseUpReason> ClosedWith;
};

// --- placement ------------------------------------------------------------------------------------

struct MenuPlacementCase {
  const char* name;
  TqxBarSubMenuPlacement in;
  TRect placed; // left, top, right, bottom
  bool xFlipped, yFlipped;
};

// The owner's size tells the kinds of menu apart in these cases. A width makes a cascade, which
// flips across its parent horizontally; a height makes a button's menu, which flips above the
// button; with both zero it is a free pop-up at a point.
TqxBarSubMenuPlacement MenuAt(int L, int T, int W, int H, int AOwnerWidth = 0, int AOwnerHeight = 0) {
  TqxBarSubMenuPlacement p;
  p.Left = L;
  p.Top = T;
  p.Width = W;
  p.Height = H;
  p.OwnerWidth = AOwnerWidth;
  p.OwnerHeight = AOwnerHeight;
  return p;
}

// Expected values follow from a work area of 1000 by 800. The cascade at 900 would end at 1100, so
// it opens left of its owner at 900 - 150 - 200 = 550. The one at 250 has just 100 pixels to the
// left of its owner, so it is pushed back to 1000 - 800 = 200. The button menu at 700 has 678
// pixels above the button against 100 below, and so spans 378 to 678, the bottom edge being 700 -
// 22.
TEST(BarSubMenuPlacement, MenusFlipAroundTheirOwnerOrArePushedBackIntoTheWorkArea) {
  const TRect wa(0, 0, 1000, 800);
  const MenuPlacementCase cases[] = {
      {"fits", MenuAt(100, 100, 200, 300), TRect(100, 100, 300, 400), false, false},
      {"cascade at the right edge, more room left: opens left of its owner", MenuAt(900, 100, 200, 300, 150),
       TRect(550, 100, 750, 400), true, false},
      {"cascade at the right edge, less room left: pushed back inside", MenuAt(250, 100, 800, 300, 150),
       TRect(200, 100, 1000, 400), false, false},
      {"free pop-up at the right edge opens left of the point", MenuAt(900, 100, 200, 300),
       TRect(700, 100, 900, 400), true, false},
      {"free pop-up left of the work area is pushed in", MenuAt(-20, 100, 200, 300), TRect(0, 100, 200, 400),
       false, false},
      {"free pop-up that does not fit below opens above", MenuAt(100, 700, 200, 200),
       TRect(100, 500, 300, 700), false, true},
      {"free pop-up that fits neither way is pushed up against the bottom", MenuAt(100, 350, 200, 500),
       TRect(100, 300, 300, 800), false, false},
      {"free pop-up taller than the work area is cut", MenuAt(100, 350, 200, 900), TRect(100, 0, 300, 800),
       false, false},
      {"button menu with more room above opens above the button", MenuAt(100, 700, 200, 300, 0, 22),
       TRect(100, 378, 300, 678), false, true},
      {"button menu with more room below is cut to the bottom", MenuAt(100, 300, 200, 900, 0, 22),
       TRect(100, 300, 300, 800), false, false},
      {"button menu flipped above but too tall is cut at the top", MenuAt(100, 700, 200, 800, 0, 22),
       TRect(100, 0, 300, 678), false, true},
      {"cascade near the bottom is pushed up", MenuAt(100, 700, 200, 300, 150), TRect(100, 500, 300, 800),
       false, false},
  };
  for (const MenuPlacementCase& c : cases) {
    // Works on a copy, because the call writes the placed position, the cut size and the flip
    // flags back into the same structure.
    TqxBarSubMenuPlacement p = c.in;
    qxBarPlaceSubMenu(p, wa);
    EXPECT_EQ(TRect(p.Left, p.Top, p.Left + p.Width, p.Top + p.Height), c.placed) << c.name;
    EXPECT_EQ(p.XFlipped, c.xFlipped) << c.name;
    EXPECT_EQ(p.YFlipped, c.yFlipped) << c.name;
  }
}

// --- the window -----------------------------------------------------------------------------------

TEST_F(BarSubMenuControlTest, AnEmptyMenuIsOneTextRowHighAndAHundredWideAndPaintsItsBackground) {
  TqxBarSubItem* owner = NewMenuItem(0);
  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  HWND wnd = menu->GetHandle();
  // Visibility is masked out of the style here and checked on its own below.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)) & ~WS_VISIBLE, 0x86000000u);
  EXPECT_TRUE(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetClassLongW(wnd, GCL_STYLE), 0x82Bu);
  EXPECT_EQ(GetWindow(wnd, GW_OWNER), Form->GetHandle());
  EXPECT_TRUE(IsWindowVisible(wnd));
  // The empty items area is 100 by 20 and starts at 1, 1 because of the content offset. The window
  // adds one pixel of frame and one of offset on both sides: 100 + 4 = 104 wide and 20 + 4 = 24
  // high.
  EXPECT_EQ(menu->GetItemsRect(), TRect(1, 1, 101, 21));
  EXPECT_EQ(menu->GetBoundsRect().Width(), 104) << "frame and content offsets come on top";
  EXPECT_EQ(menu->GetBoundsRect().Height(), 24);
  EXPECT_NE(std::find(Painter->Backgrounds.begin(), Painter->Backgrounds.end(), menu->GetItemsRect()),
            Painter->Backgrounds.end());
  // An open menu takes the place of the active bar control, and closing it by Escape hands that
  // place back to the toolbar it was opened from, as the last check shows.
  EXPECT_EQ(qxBarGetActiveBarControl(), menu);
  Key(VK_ESCAPE);
  EXPECT_EQ(owner->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_EQ(ClosedWith, std::vector<TqxBarCloseUpReason>{bcrEscape});
  EXPECT_EQ(qxBarGetActiveBarControl(), owner->GetLink(0)->GetBarControl()) << "back on the toolbar";
}

TEST_F(BarSubMenuControlTest, AMenuTallerThanTheWorkAreaScrollsALinkPerTickWhileTheMouseRestsOnAButton) {
  // Sixty rows of 20 pixels need 1200 pixels, which the test relies on being more than the work
  // area offers; the assertion on the bottom edge confirms it.
  TqxBarSubItem* owner = NewMenuItem(60);
  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  const TRect wa = qxBarWorkAreaAt(menu->GetBoundsRect().TopLeft());
  ASSERT_EQ(menu->GetBoundsRect().Bottom, wa.Bottom) << "cut to the work area";
  EXPECT_FALSE(menu->CanScrollUp());
  EXPECT_TRUE(menu->CanScrollDown()) << "only the bottom button at first";
  EXPECT_EQ(menu->GetScrollInterval(), 200);

  const TRect items = menu->GetItemsRect();
  // Five pixels above the end of the items area is the middle of the ten-pixel bottom button.
  const TPoint bottomButton = menu->ClientToScreen(TPoint((items.Left + items.Right) / 2, items.Bottom - 5));
  kx::win::InjectMouseMove(POINT{bottomButton.X, bottomButton.Y});
  Pump();
  ASSERT_TRUE(menu->IsScrolling());
  // Stops one millisecond short of the 200 ms interval to show that resting on the button does not
  // scroll at once; the next millisecond completes the first tick.
  Advance(199);
  EXPECT_EQ(menu->GetTopIndex(), 0);
  Advance(1);
  EXPECT_EQ(menu->GetTopIndex(), 1);
  EXPECT_TRUE(menu->CanScrollUp() && menu->CanScrollDown()) << "both buttons once it has scrolled";
  // Once the menu has scrolled, the top button takes ten pixels of the items area, so the first
  // laid-out entry starts below it.
  EXPECT_EQ(menu->GetViewInfo()->ItemControlViewInfoAt(0)->GetBounds().Top, items.Top + 10);
  int ticks = 1;
  // The count starts at one for the tick already seen. The limit of 100 ends the loop if the menu
  // fails to reach its end; with 60 entries a working menu needs fewer ticks.
  while (menu->CanScrollDown() && ticks < 100) {
    Advance(200);
    ++ticks;
  }
  const int last = owner->GetItemLinks()->GetVisibleItemCount() - 1;
  EXPECT_EQ(menu->GetLastShownIndex(), last) << "the bottom button goes when the last link shows";
  const int top = menu->GetTopIndex();
  // The timer finds nothing more to scroll at the next tick and stops there, leaving the top index
  // alone. Ticks and top index are equal because one tick moves the menu by one link.
  Advance(200);
  EXPECT_FALSE(menu->IsScrolling()) << "nothing left to scroll to: the timer stops";
  EXPECT_EQ(menu->GetTopIndex(), top);
  EXPECT_EQ(ticks, top);
}

// Links laid out again under a resting cursor take the hot tracking with them; the caller is told
// to stop while the menu scrolls.
TEST_F(BarSubMenuControlTest, RelaidLinksUnderTheCursorTurnHotUnlessTheMenuScrolls) {
  TqxBarSubItem* owner = NewMenuItem(3);
  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  const TPoint at = ScreenPointOf(menu, owner->GetItemLinks()->LinkAt(1));
  // Moves the cursor without pumping messages, so no mouse move has selected an entry yet. The
  // selection checked below can then come from the call to AfterItemControlsCalculated alone.
  SetCursorPos(at.X, at.Y);
  ASSERT_EQ(menu->GetSelectedLink(), nullptr);
  const TPoint client = menu->ScreenToClient(at);
  bool proceed = true;
  menu->AfterItemControlsCalculated(client.X, client.Y, proceed);
  EXPECT_EQ(SelectedCaption(menu), u"B");
  EXPECT_TRUE(proceed);

  // The first Escape closes the menu and the second leaves the toolbar, so the next menu is opened
  // from a neutral state.
  Keys({VK_ESCAPE, VK_ESCAPE});
  TqxBarSubMenuControl* scrolling = OpenMenu(NewMenuItem(60));
  ASSERT_NE(scrolling, nullptr);
  const TRect items = scrolling->GetItemsRect();
  const TPoint bottomButton = scrolling->ClientToScreen(TPoint((items.Left + items.Right) / 2, items.Bottom - 5));
  kx::win::InjectMouseMove(POINT{bottomButton.X, bottomButton.Y});
  Pump();
  ASSERT_TRUE(scrolling->IsScrolling());
  const TPoint button = scrolling->ScreenToClient(bottomButton);
  // The point lies on the scroll button and the scroll timer is running, so the call clears the
  // flag, which was still true from the first half of the test.
  scrolling->AfterItemControlsCalculated(button.X, button.Y, proceed);
  EXPECT_FALSE(proceed);
}

// A menu that scrolls lays out and paints exactly the entries it shows, and the last shown entry
// ends the menu's row, as the menu scrolls.
TEST_F(BarSubMenuControlTest, AScrollingMenuPaintsTheEntriesItShowsAndTheLastShownEndsTheRow) {
  TqxBarSubItem* sub_item = NewMenuItem(60);
  TqxBarItemLinks* links = sub_item->GetItemLinks();
  TqxBarSubMenuControl* menu = OpenMenu(sub_item);
  ASSERT_NE(menu, nullptr);
  // Compares what was painted with what the menu says it shows, then checks the layout of the
  // visible links one by one. A failed ASSERT inside the lambda leaves the lambda and not the
  // test, so the later steps still run.
  auto check = [&](const char* AWhen) {
    const int first = menu->GetFirstShownIndex(), last = menu->GetLastShownIndex();
    // Entries must remain below the last one shown, otherwise the end-of-row check would pass
    // trivially on the final link.
    ASSERT_LT(last, links->GetVisibleItemCount() - 1) << AWhen;
    Painter->Entries.clear();
    RedrawWindow(menu->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    std::vector<int> shown;
    for (int i = first; i <= last; ++i) shown.push_back(i);
    // Painting order does not matter here. Sorting keeps duplicates, so an entry painted twice
    // still fails the comparison.
    std::sort(Painter->Entries.begin(), Painter->Entries.end());
    EXPECT_EQ(Painter->Entries, shown) << AWhen;
    const TRect items = menu->GetItemsRect();
    for (int i = 0; i < links->GetVisibleItemCount(); ++i) {
      TqxBarItemControl* control = links->VisibleItemAt(i)->GetControl();
      ASSERT_NE(control, nullptr);
      const bool laid_out = menu->GetViewInfo()->IsItemControlVisible(control);
      EXPECT_EQ(laid_out, i >= first && i <= last) << AWhen << " " << i;
      if (laid_out) {
        const TRect bounds = control->GetViewInfo()->GetBounds();
        EXPECT_TRUE(bounds.Top >= items.Top && bounds.Bottom <= items.Bottom) << AWhen << " " << i;
        EXPECT_EQ(links->VisibleItemAt(i)->GetCaption(), String(1, char16_t(u'A' + i % 26)));
      }
      // Checked for links outside the shown range as well: after a scroll, the entry that ended
      // the row before must have lost the flag, or two entries would carry it.
      EXPECT_EQ(control->GetLastInRow(), i == last) << AWhen << " " << i;
    }
  };
  check("opened");
  const TRect items = menu->GetItemsRect();
  const TPoint bottomButton = menu->ClientToScreen(TPoint((items.Left + items.Right) / 2, items.Bottom - 5));
  kx::win::InjectMouseMove(POINT{bottomButton.X, bottomButton.Y});
  Pump();
  Advance(menu->GetScrollInterval());
  ASSERT_EQ(menu->GetTopIndex(), 1);
  check("scrolled");
}

// A new selection paints the two entries at once and nothing else of the menu.
TEST_F(BarSubMenuControlTest, AKeyMovingTheSelectionPaintsOnlyTheTwoEntries) {
  TqxBarSubMenuControl* menu = OpenMenu(NewMenuItem(3));
  ASSERT_NE(menu, nullptr);
  // The first Down selects A from no selection. The records are cleared after it, so they hold
  // just the step from A to B: index 0 loses the highlight and index 1 gains it.
  Key(VK_DOWN);
  ASSERT_EQ(SelectedCaption(menu), u"A");
  Painter->WholePaints = 0;
  Painter->Entries.clear();
  Key(VK_DOWN);
  ASSERT_EQ(SelectedCaption(menu), u"B");
  std::sort(Painter->Entries.begin(), Painter->Entries.end());
  EXPECT_EQ(Painter->Entries, (std::vector<int>{0, 1}));
  EXPECT_EQ(Painter->WholePaints, 0);
  menu->Hide();
}

TEST_F(BarSubMenuControlTest, APainterWithoutReservedScrollButtonAreasScrollsFaster) {
  // Must be set before the menu opens. Without reserved areas the interval is 80 ms, against 200
  // ms in the scrolling test with the same painter.
  Painter->Reserves = false;
  TqxBarSubMenuControl* menu = OpenMenu(NewMenuItem(1));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetScrollInterval(), 80);
}

// With random animation a menu settles on a concrete effect at opening, so its own setting is
// neither maRandom nor maNone. Twenty openings must yield at least two different effects.
TEST_F(BarSubMenuControlTest, RandomOpeningsVaryTheEffectAndAFadeBlendsOnTheClock) {
  Manager->SetMenuAnimations(maRandom);
  TqxBarSubItem* owner = NewMenuItem(3);
  std::set<int> effects;
  for (int i = 0; i < 20; ++i) {
    TqxBarSubMenuControl* menu = OpenMenu(owner);
    ASSERT_NE(menu, nullptr) << i;
    effects.insert(menu->GetMenuAnimations());
    ClickAt(TPoint(200, 250)); // outside: the chain closes
    // Lets the double-click time pass, so that the next opening click on the same sub-item is not
    // taken as the second half of a double click.
    Advance(GetDoubleClickTime());
  }
  EXPECT_GT(effects.size(), 1u);
  EXPECT_EQ(effects.count(maNone) + effects.count(maRandom), 0u);

  Manager->SetMenuAnimations(maFade);
  const ULONGLONG start = kx::win::ClockMilliseconds();
  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  // The fade runs on the test clock during the opening itself: by the time OpenMenu returns, at
  // least 150 ms have passed. The layered style needed for blending must be gone again, with the
  // window left visible.
  EXPECT_GE(kx::win::ClockMilliseconds() - start, 150u);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_FALSE(GetWindowLongW(menu->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

// --- recent links ---------------------------------------------------------------------------------

TEST_F(BarSubMenuControlTest, TheExpandMarkShowsOnlyWhileLinksAreHidden) {
  TqxBarSubMenuControl* full = OpenMenu(NewMenuItem(5));
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->HasMark());
  // Five rows of 20 and four pixels of frame and offsets give 104. The collapsed menu below has
  // two rows and the 12-pixel mark: 40 + 12 + 4 = 56.
  EXPECT_EQ(full->GetBoundsRect().Height(), 5 * 20 + 4);
  Keys({VK_ESCAPE, VK_ESCAPE});

  TqxBarSubItem* owner = NewRecentMenuItem();
  ASSERT_EQ(owner->GetItemLinks()->CalcRecentItemCount(), 2);
  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->HasMark());
  EXPECT_EQ(owner->GetItemLinks()->GetVisibleItemCount(), 2);
  EXPECT_EQ(menu->GetBoundsRect().Height(), 2 * 20 + 12 + 4);
  // The mark lies between the items and the lower content offset, so the items area ends 13 pixels
  // above the client area's bottom.
  EXPECT_EQ(menu->GetItemsRect().Bottom, menu->GetClientRect().Bottom - 1 - 12);
}

TEST_F(BarSubMenuControlTest, CtrlDownExpandsAtTheSamePlaceAndLaterMenusOfTheChainOpenExpanded) {
  TqxBarSubItem* owner = NewRecentMenuItem();
  // A sixth entry, used seldom, whose own menu has seldom used entries too.
  auto* cascade =
      static_cast<TqxBarSubItem*>(AddItem(owner->GetItemLinks(), u"F", TqxBarSubItem::StaticClass()));
  owner->GetItemLinks()->LinkAt(5)->SetMostRecentlyUsed(false);
  for (int i = 0; i < 5; ++i) {
    AddItem(cascade->GetItemLinks(), String(1, char16_t(u'V' + i)));
    // The cascade holds V to Z, of which V and W count as recent. Opened by itself it would show
    // two entries and a mark, so five visible entries prove that the expanded state came from its
    // parent.
    cascade->GetItemLinks()->LinkAt(i)->SetMostRecentlyUsed(i < 2);
  }
  Pump();
  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->HasMark());
  const TPoint opened = menu->GetBoundsRect().TopLeft();
  // Shifts the window by 20 pixels, so that the position checks below can tell a menu placed anew
  // at its opening point from one that just stayed where it was.
  menu->SetBounds(opened.X + 20, opened.Y + 20, menu->GetWidth(), menu->GetHeight());
  CtrlKey(VK_DOWN);
  EXPECT_EQ(owner->GetItemLinks()->GetBarControl(), menu) << "the same menu, opened again";
  EXPECT_FALSE(menu->HasMark());
  EXPECT_EQ(owner->GetItemLinks()->GetVisibleItemCount(), 6);
  EXPECT_EQ(menu->GetLeft(), opened.X);
  EXPECT_EQ(menu->GetTop(), opened.Y);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(qxBarGetActiveBarControl(), menu);
  EXPECT_TRUE(ClosedWith.empty()) << "an expansion is no close-up";

  // End selects the last entry, F, which is visible now that the menu is expanded, and Right opens
  // its cascade.
  Keys({VK_END, VK_RIGHT});
  TqxBarSubMenuControl* child = MenuOf(cascade);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(cascade->GetItemLinks()->GetVisibleItemCount(), 5);
  EXPECT_FALSE(child->HasMark());

  // One Escape for the cascade, one for the menu and one for the toolbar. No bar is active
  // afterwards, so the chain is over and its expanded state with it.
  Keys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  TqxBarSubMenuControl* fresh = OpenMenu(NewRecentMenuItem());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->HasMark()) << "a new chain starts collapsed again";
}

// Two entries are visible, A and B. The third Down finds no further link, expands the menu and
// lands on C, the first link that was hidden, instead of wrapping round to A.
TEST_F(BarSubMenuControlTest, DownOnTheLastLinkExpandsAndMovesOnIntoTheNewLinks) {
  TqxBarSubMenuControl* menu = OpenMenu(NewRecentMenuItem());
  ASSERT_NE(menu, nullptr);
  Key(VK_DOWN);
  Key(VK_DOWN);
  ASSERT_EQ(SelectedCaption(menu), u"B");
  ASSERT_TRUE(menu->HasMark());
  Key(VK_DOWN);
  EXPECT_FALSE(menu->HasMark());
  EXPECT_EQ(SelectedCaption(menu), u"C");
}

// The menu holds the id of its one running timer, or 0 when none runs. Opening starts timer 3,
// which expands the menu after 4000 ms. A selection change puts timer 2 in its place, which
// selects the mark and leaves the menu collapsed. The id is already 0 after either has fired.
TEST_F(BarSubMenuControlTest, TheExpandTimersRunOnTheClockAndDieBeforeTheyAct) {
  TqxBarSubMenuControl* menu = OpenMenu(NewRecentMenuItem());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetExpandMenuTimer(), 3u) << "opening starts the expanding timer";
  Advance(3999);
  EXPECT_TRUE(menu->HasMark());
  Advance(1);
  EXPECT_FALSE(menu->HasMark()) << "expanded after 4000 ms";
  EXPECT_EQ(menu->GetExpandMenuTimer(), 0u);
  Keys({VK_ESCAPE, VK_ESCAPE});

  TqxBarSubMenuControl* second = OpenMenu(NewRecentMenuItem());
  ASSERT_NE(second, nullptr);
  Key(VK_DOWN);
  EXPECT_EQ(second->GetExpandMenuTimer(), 2u) << "a selection change starts the mark timer";
  Advance(4000);
  EXPECT_EQ(second->GetMarkState(), msSelected);
  EXPECT_TRUE(second->HasMark());
  EXPECT_EQ(second->GetExpandMenuTimer(), 0u);
  // Twice the delay passes with nothing running, so neither the replaced expanding timer nor the
  // mark timer can still expand the menu.
  Advance(8000);
  EXPECT_TRUE(second->HasMark()) << "no timer fires twice";
}

TEST_F(BarSubMenuControlTest, NonRecentLinksPaintOnALightPaletteBrushOnAScreenOfFewColours) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The light colour is the button face with 20 added to red, green and blue, capped at 255: a
  // channel of 212 becomes 232, one of 240 becomes 255.
  const COLORREF light = RGB(std::min(GetRValue(face) + 20, 255), std::min(GetGValue(face) + 20, 255),
                             std::min(GetBValue(face) + 20, 255));
  TqxBarSubMenuControl* deep = OpenMenu(NewRecentMenuItem());
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->GetLightPalette(), nullptr);
  LOGBRUSH brush{};
  ASSERT_TRUE(GetObjectW(deep->GetLightBrush(), sizeof(brush), &brush));
  EXPECT_EQ(brush.lbColor, light);
  Keys({VK_ESCAPE, VK_ESCAPE});

  // Takes effect for the menu opened next. On a screen of few colours the menu makes a palette
  // whose first entry is the light colour, and its brush names that entry by index, so the brush
  // paints the right colour only while the palette is selected in the DC.
  kx::gdi::SetScreenBitsPerPixel(8);
  TqxBarSubMenuControl* menu = OpenMenu(NewRecentMenuItem());
  ASSERT_NE(menu, nullptr);
  HPALETTE palette = menu->GetLightPalette();
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entry{};
  ASSERT_EQ(GetPaletteEntries(palette, 0, 1, &entry), 1u);
  EXPECT_EQ(RGB(entry.peRed, entry.peGreen, entry.peBlue), light);
  ASSERT_TRUE(GetObjectW(menu->GetLightBrush(), sizeof(brush), &brush));
  EXPECT_EQ(brush.lbColor, PALETTEINDEX(0));
  CtrlKey(VK_DOWN); // the non-recent links now paint on that brush
  // The handles are read again after the expansion, so that the ones checked below are those the
  // menu held when it closed. GetObjectType returns 0 for a handle that no longer names a GDI
  // object, which shows that the menu deleted both.
  HBRUSH lightBrush = menu->GetLightBrush();
  palette = menu->GetLightPalette();
  Key(VK_ESCAPE);
  EXPECT_EQ(GetObjectType(lightBrush), 0u);
  EXPECT_EQ(GetObjectType(palette), 0u);
}

// The selected expand mark is filled with the light brush on a screen of few colours with the
// brush's palette in the DC, as the non-recent links are.
TEST_F(BarSubMenuControlTest, TheSelectedExpandMarkFillsWithTheLightBrushInItsPalette) {
  kx::gdi::SetScreenBitsPerPixel(8);
  TqxBarSubMenuControl* menu = OpenMenu(NewRecentMenuItem());
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->GetLightPalette(), nullptr);
  // The Down key starts the mark timer, and after 4000 ms the mark is selected while the menu
  // stays collapsed. The seldom used links are therefore not on show, and the light fills counted
  // below belong to the mark.
  Key(VK_DOWN);
  Advance(4000);
  ASSERT_EQ(menu->GetMarkState(), msSelected);
  Painter->Fills.clear();
  RedrawWindow(menu->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  int light = 0;
  for (const TTestMenuPainter::Fill& fill : Painter->Fills)
    if (fill.Brush == menu->GetLightBrush()) {
      ++light;
      EXPECT_EQ(fill.Palette, menu->GetLightPalette());
    }
  EXPECT_GT(light, 0) << "the mark's face";
}

// --- keys and mouse -------------------------------------------------------------------------------

// A pop-up menu's cascade closes by Esc or Left alone, its parent staying open and active.
TEST_F(BarSubMenuControlTest, EscapeAndLeftCloseOneLevelAtATime) {
  auto* popup = NewObject<TqxBarPopupMenu>(Form);
  auto* opener =
      static_cast<TqxBarSubItem*>(AddItem(popup->GetItemLinks(), u"Open", TqxBarSubItem::StaticClass()));
  AddItem(popup->GetItemLinks(), u"Other", TqxBarButton::StaticClass());
  AddItem(opener->GetItemLinks(), u"X", TqxBarButton::StaticClass());
  popup->SetOnCloseUpEx([this](TObject*, TqxBarCloseUpReason AReason) { ClosedWith.push_back(AReason); });
  // The last argument keeps the pop-up from running its own message loop, so the call returns with
  // the menu open and the test drives it by pumping.
  popup->PopupEx(100, 100, 0, 0, true, nullptr, false);
  Pump();
  auto* top = dynamic_cast<TqxBarSubMenuControl*>(popup->GetSubMenuControl());
  ASSERT_NE(top, nullptr);
  for (UINT back : {VK_ESCAPE, VK_LEFT}) {
    Key(VK_HOME);
    Key(VK_RETURN);
    TqxBarSubMenuControl* child = MenuOf(opener);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(qxBarGetActiveBarControl(), child);
    // The cascade starts at the right edge of the parent's items area, not of its window.
    EXPECT_EQ(child->GetLeft(), top->ClientToScreen(TPoint(top->GetItemsRect().Right, 0)).X);
    Key(back);
    EXPECT_EQ(MenuOf(opener), nullptr) << back;
    EXPECT_EQ(top->GetChildBar(), nullptr);
    EXPECT_EQ(popup->GetSubMenuControl(), top) << "the parent menu stays";
    EXPECT_EQ(qxBarGetActiveBarControl(), top);
  }
  // The handler is attached to the pop-up component, which is still open at this point; its single
  // close-up comes with the final Escape.
  EXPECT_EQ(ClosedWith, std::vector<TqxBarCloseUpReason>{}) << "the cascade's close is not the pop-up's";
  Key(VK_ESCAPE);
  EXPECT_EQ(popup->GetSubMenuControl(), nullptr);
  EXPECT_EQ(ClosedWith, std::vector<TqxBarCloseUpReason>{bcrEscape});
}

// On a horizontal toolbar the titles lie side by side, so Left and Right walk between them and
// close the open menu on the way. On a vertical one there is no neighbour to the left, so Left
// closes the menu and its own title stays selected.
TEST_F(BarSubMenuControlTest, LeftAndRightInAToolbarsMenuGoToTheNeighbouringMenuOrCloseOnAVerticalToolbar) {
  for (TqxBarDockingStyle dock : {dsTop, dsLeft}) {
    TqxBar* bar = NewToolbar({u"First", u"Second"}, dock);
    TCustomqxBarControl* toolbar = bar->GetControl();
    std::vector<WPARAM> keys;
    // Wraps the toolbar's window procedure to record key-down messages and passes each message on
    // to the old one. The lambda refers to the vector of this loop pass, so the bar is freed at
    // the end of the pass, before the vector goes out of scope.
    toolbar->SetWindowProc([&keys, old = toolbar->GetWindowProc()](TMessage& AMessage) {
      if (AMessage.Msg == WM_KEYDOWN) keys.push_back(AMessage.WParam);
      old(AMessage);
    });
    TqxBarSubItem* first = SubItemAt(bar, 0);
    TqxBarSubItem* second = SubItemAt(bar, 1);
    ClickAt(second->GetLink(0));
    ASSERT_NE(MenuOf(second), nullptr);
    Key(VK_LEFT);
    EXPECT_EQ(MenuOf(second), nullptr);
    // The keys go to the keyboard navigation, not to the toolbar's window.
    EXPECT_TRUE(keys.empty());
    if (dock == dsLeft) {
      EXPECT_EQ(toolbar->GetSelectedControl(), second->GetLink(0)->GetControl())
          << "Left closes the menu of a vertical toolbar";
    } else {
      EXPECT_EQ(toolbar->GetSelectedControl(), first->GetLink(0)->GetControl())
          << "the neighbouring title, the old one's menu closed";
      Key(VK_RIGHT);
      EXPECT_EQ(toolbar->GetSelectedControl(), second->GetLink(0)->GetControl());
    }
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    bar->Free();
    Pump();
  }
}

// The caption of a detachable sub-item's menu lies in the frame, above the client area: its
// rectangle is in window coordinates, and the mouse over it makes it hot as a client move would.
TEST_F(BarSubMenuControlTest, TheDetachCaptionLiesInTheFrameAndTurnsHotUnderTheMouse) {
  const auto scene = DetachableMenu();
  TqxBarSubItem* sub_item = scene.first;
  TqxBarSubMenuControl* menu = scene.second;
  ASSERT_NE(menu, nullptr) << "the click opened the menu";
  ASSERT_TRUE(menu->HasDetachCaption());
  // The caption lies three pixels inside the window on its sides and top, and the client area
  // starts below it. With a caption height of 9, for instance, the caption spans rows 3 to 12 and
  // the top offset is 1 + 9 + 3 = 13.
  TRect offsets;
  menu->GetNCOffsets(true, offsets);
  const int height = menu->GetDetachCaptionHeight();
  EXPECT_EQ(height % 2, 1);
  EXPECT_EQ(offsets.Top, 1 + height + 3) << "the frame, then the caption area";
  const TRect caption = menu->GetDetachCaptionRect();
  EXPECT_EQ(caption, TRect(3, 3, menu->GetWidth() - 3, 3 + height));
  EXPECT_LT(caption.Bottom, offsets.Top) << "above the client area, in the frame";

  RECT window{};
  GetWindowRect(menu->GetHandle(), &window);
  // Captures the window afresh on each call and reads one pixel from the middle of the caption.
  // The mask drops the top byte, which is not part of the colour.
  auto caption_pixel = [&] {
    auto picture = kx::win::CaptureWindow(menu->GetHandle());
    return picture->Row(caption.Top + height / 2)[(caption.Left + caption.Right) / 2] & 0xFFFFFF;
  };
  // A COLORREF keeps red in its lowest byte, while the captured pixels have blue there, so red and
  // blue change places before the comparison.
  auto rgb = [](int AIndex) {
    const COLORREF c = GetSysColor(AIndex);
    return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
  };
  EXPECT_EQ(caption_pixel(), rgb(COLOR_INACTIVECAPTION));
  // The caption rectangle is relative to the window's corner and not to the client area, so the
  // window's screen position is added directly. ClientToScreen would land in the wrong place.
  kx::win::InjectMouseMove(POINT{window.left + caption.Left + 10, window.top + caption.Top + height / 2});
  Pump();
  EXPECT_TRUE(menu->GetDetachCaptionSelected());
  EXPECT_EQ(caption_pixel(), rgb(COLOR_ACTIVECAPTION));
  const TPoint item = ScreenPointOf(menu, sub_item->GetItemLinks()->LinkAt(1));
  kx::win::InjectMouseMove(POINT{item.X, item.Y});
  Pump();
  EXPECT_FALSE(menu->GetDetachCaptionSelected());
  EXPECT_EQ(caption_pixel(), rgb(COLOR_INACTIVECAPTION));
  Key(VK_ESCAPE);
}

// The hint of the detach caption goes as the mouse moves on to an entry, which selects it.
TEST_F(BarSubMenuControlTest, AHintShownOverAMenuGoesWhenTheMouseMovesOn) {
  const auto scene = DetachableMenu();
  TqxBarSubItem* sub_item = scene.first;
  TqxBarSubMenuControl* menu = scene.second;
  ASSERT_NE(menu, nullptr) << "the click opened the menu";
  ASSERT_TRUE(menu->HasDetachCaption());
  RECT window{};
  GetWindowRect(menu->GetHandle(), &window);
  const TRect caption = menu->GetDetachCaptionRect();
  kx::win::InjectMouseMove(
      POINT{window.left + caption.Left + 10, window.top + (caption.Top + caption.Bottom) / 2});
  Pump();
  ASSERT_TRUE(menu->GetDetachCaptionSelected());
  // The hint appears once the mouse has rested on the caption for the manager's pause, so the
  // clock is moved by exactly that time.
  Advance(Manager->GetHintShowPause());
  // The hint window may not exist yet, or may exist without a handle, so both are tested before
  // its visibility is asked for.
  auto shown = [] {
    THintWindow* hint = qxBarHintWindow();
    return hint != nullptr && hint->HandleAllocated() && IsWindowVisible(hint->GetHandle());
  };
  ASSERT_TRUE(shown());
  const TPoint item = ScreenPointOf(menu, sub_item->GetItemLinks()->LinkAt(1));
  kx::win::InjectMouseMove(POINT{item.X, item.Y});
  Pump();
  EXPECT_EQ(SelectedCaption(menu), u"Two");
  EXPECT_FALSE(shown());
  Key(VK_ESCAPE);
}

// A right click on an entry clicks it in a context menu and in the menus that opens, not in a
// toolbar's drop-down or its menus.
TEST_F(BarSubMenuControlTest, ARightButtonActsAsTheLeftOneWhereTheParentMenuDoes) {
  TqxBar* bar = NewToolbar({u"File"});
  TqxBarSubItem* file = SubItemAt(bar, 0);
  // Removes the One and Two that NewToolbar put in. The menu then has A at index 0 and More at
  // index 1, the same layout as the pop-up menu, which links the very same items.
  file->GetItemLinks()->Clear();
  TqxBarItem* entry = AddItem(file->GetItemLinks(), u"A", TqxBarButton::StaticClass());
  auto* more =
      static_cast<TqxBarSubItem*>(AddItem(file->GetItemLinks(), u"More", TqxBarSubItem::StaticClass()));
  AddItem(more->GetItemLinks(), u"B", TqxBarButton::StaticClass());
  auto* popup = NewObject<TqxBarPopupMenu>(Form);
  popup->GetItemLinks()->Add(entry);
  popup->GetItemLinks()->Add(more);
  Pump();
  struct Case {
    const char* name;
    bool context, cascade, acts;
  } cases[] = {
      {"context menu", true, false, true},
      {"cascade of a context menu", true, true, true},
      {"drop-down of a toolbar button", false, false, false},
      {"cascade of a toolbar's drop-down", false, true, false},
  };
  // Opens the menu as a context menu or a drop-down, goes one level deeper through More if the
  // case asks for it, and right-clicks the first entry, A or B. Where the right button counts, the
  // click is recorded and no bar stays active; elsewhere nothing is recorded and the menu stays
  // open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kx::win::AdvanceClock(1000); // no click of the last case makes this one's a double click
    TqxBarSubMenuControl* menu = nullptr;
    if (c.context) {
      popup->PopupEx(200, 150, 0, 0, true, nullptr, false);
      Pump();
      menu = dynamic_cast<TqxBarSubMenuControl*>(popup->GetSubMenuControl());
    } else {
      ClickAt(file->GetLink(0));
      menu = MenuOf(file);
    }
    ASSERT_NE(menu, nullptr);
    if (c.cascade) {
      ClickAt(TPoint(ScreenPointOf(menu, menu->GetItemLinks()->LinkAt(1))));
      menu = MenuOf(more);
      ASSERT_NE(menu, nullptr) << "the click opened the cascade";
    }
    EXPECT_EQ(menu->RightButtonActsAsLeft(), c.acts);
    const TPoint p = ScreenPointOf(menu, menu->GetItemLinks()->LinkAt(0));
    const String caption = menu->GetItemLinks()->LinkAt(0)->GetCaption();
    Clicked.clear(); // the sub-items opened on the way tell their clicks too
    MoveTo(p);
    kx::win::InjectClick(POINT{p.X, p.Y}, VK_RBUTTON);
    Pump();
    EXPECT_EQ(Clicked, c.acts ? std::vector<String>{caption} : std::vector<String>{});
    EXPECT_EQ(qxBarGetActiveBarControl() == nullptr, c.acts) << "a click closes the chain";
    // Up to three levels may still be open: the cascade, the drop-down and the toolbar. They are
    // closed here so that the next case starts with none.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
}

// --- the pop-up menu component --------------------------------------------------------------------

TEST_F(BarSubMenuControlTest, APopupMenuShowsItsLinksInAMenuWindowAndClosesOnAPick) {
  auto* popup = NewObject<TqxBarPopupMenu>(Form);
  for (const char16_t* caption : {u"One", u"Two", u"Three"}) AddItem(popup->GetItemLinks(), caption);
  std::vector<TqxBarCloseUpReason> closed;
  popup->SetOnCloseUpEx([&](TObject*, TqxBarCloseUpReason AReason) { closed.push_back(AReason); });

  // By keyboard, with the menu's own message loop: the keys wait in the queue before it runs.
  SetTimer(Form->GetHandle(), 77, 10000, nullptr);
  // Popup does not return until the menu has closed, so the keys must be in the queue beforehand.
  // Two Downs select Two and Return picks it.
  for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
  popup->Popup(200, 150);
  KillTimer(Form->GetHandle(), 77);
  EXPECT_EQ(Clicked, std::vector<String>{u"Two"});
  EXPECT_EQ(closed, std::vector<TqxBarCloseUpReason>{bcrEnter});
  EXPECT_FALSE(popup->GetPopupMenuVisible());
  EXPECT_EQ(popup->GetSubMenuControl(), nullptr);

  // By mouse, without the loop.
  popup->PopupEx(200, 150, 0, 0, true, nullptr, false);
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(popup->GetSubMenuControl());
  ASSERT_NE(menu, nullptr);
  Pump();
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(TPoint(menu->GetLeft(), menu->GetTop()), TPoint(200, 150));
  const TPoint p = ScreenPointOf(menu, popup->GetItemLinks()->LinkAt(2));
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  EXPECT_EQ(Clicked, (std::vector<String>{u"Two", u"Three"}));
  // A pick by mouse reports the same reason as a pick with Return.
  EXPECT_EQ(closed, (std::vector<TqxBarCloseUpReason>{bcrEnter, bcrEnter}));
  EXPECT_EQ(popup->GetSubMenuControl(), nullptr);

  // Escape closes it unpicked.
  popup->PopupEx(200, 150, 0, 0, true, nullptr, false);
  Pump();
  Key(VK_ESCAPE);
  EXPECT_EQ(closed.back(), bcrEscape);
  EXPECT_EQ(popup->GetSubMenuControl(), nullptr);
  EXPECT_EQ(Clicked.size(), 2u);
}

// An entry that changes while its menu is open shows the change at once: a longer caption widens
// the menu to hold it, a hidden entry gives its row up and takes it back when shown again.
TEST_F(BarSubMenuControlTest, AnEntryChangedWhileItsMenuIsOpenShowsAtOnce) {
  TqxBarSubItem* owner = NewMenuItem(3);
  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  TqxBarItem* entry = owner->GetItemLinks()->LinkAt(1)->GetItem();
  // The captions of the entries laid out, top to bottom.
  auto laid_out = [menu] {
    std::vector<String> captions;
    TCustomqxBarControlViewInfo* info = menu->GetViewInfo();
    for (int i = 0; i < info->ItemControlCount(); ++i)
      captions.push_back(info->ItemControlViewInfoAt(i)->GetControl()->GetCaption());
    return captions;
  };
  ASSERT_EQ(laid_out(), (std::vector<String>{u"A", u"B", u"C"}));
  // Remembered to show that the menu also shrinks back when the long caption is hidden, and does
  // not just grow.
  const int narrow = menu->GetWidth();
  EXPECT_EQ(menu->GetHeight(), 3 * 20 + 4);

  entry->SetCaption(u"A much longer caption");
  Pump();
  EXPECT_EQ(laid_out(), (std::vector<String>{u"A", u"A much longer caption", u"C"}));
  TqxBarItemControl* control = entry->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  EXPECT_GT(menu->GetWidth(), narrow);
  EXPECT_GE(menu->GetItemsRect().Width(), control->GetTextWidth()) << "the caption fits";
  EXPECT_EQ(control->GetViewInfo()->GetBounds().Width(), menu->GetItemsRect().Width());

  // Hiding the entry takes one row away, from 64 to 44 pixels, and its caption no longer counts
  // for the width. Showing it again restores its place between A and C.
  entry->SetVisible(ivNever);
  Pump();
  EXPECT_EQ(laid_out(), (std::vector<String>{u"A", u"C"}));
  EXPECT_EQ(menu->GetWidth(), narrow);
  EXPECT_EQ(menu->GetHeight(), 2 * 20 + 4);
  entry->SetVisible(ivAlways);
  Pump();
  EXPECT_EQ(laid_out(), (std::vector<String>{u"A", u"A much longer caption", u"C"}));
  EXPECT_EQ(menu->GetHeight(), 3 * 20 + 4);
  EXPECT_EQ(MenuOf(owner), menu) << "the same menu, open all along";
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
}

// A list item in a menu stands for its entries while the menu is open: they take its place, and
// as the menu closes they go and the list item's link is back where it was.
TEST_F(BarSubMenuControlTest, AContainerStandsForItsEntriesWhileTheMenuIsOpen) {
  TqxBarSubItem* owner = NewMenuItem(2);
  TqxBarItemLinks* links = owner->GetItemLinks();
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  list->GetItems()->Add(u"One");
  // A dash stands for a break: it gets no entry and no number of its own, and the entry after it
  // begins a group. So Two is numbered 2 although it is the third string.
  list->GetItems()->Add(u"-");
  list->GetItems()->Add(u"Two");
  TqxBarItemLink* container = links->Insert(1);
  container->SetItem(list);
  auto shown = [&] {
    std::vector<String> captions;
    for (int i = 0; i < links->GetVisibleItemCount(); ++i)
      captions.push_back(links->VisibleItemAt(i)->GetItem()->GetCaption());
    return captions;
  };

  TqxBarSubMenuControl* menu = OpenMenu(owner);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(shown(), (std::vector<String>{u"A", u"&1 One", u"&2 Two", u"B"}));
  EXPECT_EQ(menu->ExpandedContainerCount(), 1);
  // The container's link is hidden but stays in the list while the menu is open. With A at 0, and
  // the container and One next, Two is at index 3.
  EXPECT_FALSE(container->GetVisible());
  EXPECT_TRUE(links->LinkAt(3)->GetBeginGroup()) << "the entry after the break begins a group";

  Key(VK_ESCAPE);
  // A, the container and B are left; the links made for One and Two were removed as the menu
  // closed.
  EXPECT_EQ(links->GetCount(), 3);
  EXPECT_EQ(links->IndexOf(container), 1);
  EXPECT_TRUE(container->GetVisible());
  ASSERT_EQ(links->GetBarControl(), nullptr);

  // Opened again, the same entries show once.
  ClickAt(TPoint(200, 250)); // leaves the toolbar
  // Keeps the next click on the sub-item from counting as a double click.
  Advance(GetDoubleClickTime());
  ASSERT_NE(OpenMenu(owner), nullptr);
  // Entries left over from the first opening would show up here as more than A, One, Two and B.
  EXPECT_EQ(shown().size(), 4u);
  Key(VK_ESCAPE);
  EXPECT_EQ(links->GetCount(), 3);
}

} // namespace
