// How an item's changes reach the bars that show it: its state and images at once, a shortcut
// only the menus, the alignment every bar; a list item's strings decide whether its links show;
// which items merge by caption.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarItemList.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/Menus.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"

namespace {

// A large button whose controls count the news of its hot image.
class THotCountingControl : public TqxBarLargeButtonControl {
  KX_CLASS(THotCountingControl, TqxBarLargeButtonControl)
  using TqxBarLargeButtonControl::TqxBarLargeButtonControl;
  void HotImageChanged() override {
    Told.push_back(GetParent()->Kind());
    TqxBarLargeButtonControl::HotImageChanged();
  }
  // The kinds of the bars whose controls were told, in order; a toolbar makes its controls anew.
  static inline std::vector<TqxBarKind> Told;
};
KX_CLASS_INFO(THotCountingControl) {}

class THotCountingButton : public TqxBarLargeButton {
  KX_CLASS(THotCountingButton, TqxBarLargeButton)
  using TqxBarLargeButton::TqxBarLargeButton;
};
KX_CLASS_INFO(THotCountingButton) {}

class BarItemChangesTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Form->Show();
  }
  TqxBar* ShownBar(TqxBarItem* AItem) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    bar->GetItemLinks()->Add(Manager->AddButton())->GetItem()->SetCaption(u"Other");
    bar->GetItemLinks()->Add(AItem);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TqxBarPopupMenu* OpenMenu(TqxBarItem* AItem) {
    auto* menu = NewObject<TqxBarPopupMenu>(Form);
    menu->GetItemLinks()->Add(AItem);
    menu->PopupEx(200, 150, 0, 0, false, nullptr, false);
    Pump();
    return menu;
  }

  // What the bar window shows now, and what it shows once painted whole again.
  static std::unique_ptr<kx::gdi::Surface> Shown(TqxBar* ABar) {
    return kx::win::CaptureWindow(ABar->GetControl()->GetHandle());
  }
  static std::unique_ptr<kx::gdi::Surface> Repainted(TqxBar* ABar) {
    HWND wnd = ABar->GetControl()->GetHandle();
    InvalidateRect(wnd, nullptr, TRUE);
    UpdateWindow(wnd);
    return Shown(ABar);
  }
  static bool SamePixels(const kx::gdi::Surface& A, const kx::gdi::Surface& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
    return true;
  }
  // A one-colour glyph whose bottom-left pixel (the transparent colour) is white.
  static void Paint(TBitmap* AGlyph, TColor AColor, int ASize) {
    AGlyph->SetSize(ASize, ASize);
    AGlyph->GetCanvas()->GetBrush()->SetColor(AColor);
    AGlyph->GetCanvas()->FillRect({0, 0, ASize, ASize});
    AGlyph->GetCanvas()->SetPixel(0, ASize - 1, clWhite);
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarItemChangesTest, AShortcutRemeasuresTheMenusAndLeavesTheToolbarsAlone) {
  TqxBarItem* item = Manager->AddButton();
  item->SetCaption(u"Save");
  TqxBar* bar = ShownBar(item);
  TqxBarPopupMenu* menu = OpenMenu(item);
  TCustomqxBarControl* window = menu->GetSubMenuControl();
  ASSERT_NE(window, nullptr);
  const int width = window->GetWidth();
  TqxBarItemControl* onToolbar = bar->GetItemLinks()->LinkAt(1)->GetControl();

  item->SetShortCut(TextToShortCut(u"Ctrl+Shift+F12"));
  EXPECT_GT(window->GetWidth(), width) << "the menu makes room for the shortcut";
  EXPECT_EQ(bar->GetItemLinks()->LinkAt(1)->GetControl(), onToolbar) << "the toolbar was not rebuilt";

  // The alignment concerns every bar: the toolbar builds the item's control again.
  item->SetAlign(iaRight);
  EXPECT_NE(bar->GetItemLinks()->LinkAt(1)->GetControl(), onToolbar);
}

// Each change shows on the toolbar at once: what the bar shows afterwards is what it shows when
// painted whole, and that differs from before.
TEST_F(BarItemChangesTest, AnItemsStateAndImagesShowOnTheToolbarAtOnce) {
  struct Case {
    const char* Name;
    bool Large;
    std::function<void(TqxBarButton*)> Change;
    std::function<void(TqxBarButton*)> Prepare = nullptr;
  };
  const Case cases[] = {
      {"Enabled", false, [](TqxBarButton* AItem) { AItem->SetEnabled(false); }},
      {"Glyph", false, [](TqxBarButton* AItem) { Paint(AItem->GetGlyph(), clBlue, 16); }},
      // Grayed, as a large button's glyph is while the mouse is elsewhere: a lighter colour.
      {"LargeGlyph", true, [](TqxBarButton* AItem) { Paint(AItem->GetLargeGlyph(), clYellow, 32); }},
      {"AutoGrayScale", true,
       [](TqxBarButton* AItem) { static_cast<TqxBarLargeButton*>(AItem)->SetAutoGrayScale(false); }},
      // The arrow part of a split button greys.
      {"DropDownEnabled", false, [](TqxBarButton* AItem) { AItem->SetDropDownEnabled(false); },
       [](TqxBarButton* AItem) { AItem->SetButtonStyle(bsDropDown); }},
  };
  for (const Case& c : cases) {
    auto* item = static_cast<TqxBarButton*>(
        Manager->AddItem(c.Large ? TqxBarLargeButton::StaticClass() : TqxBarButton::StaticClass()));
    item->SetCaption(u"Go");
    if (c.Large)
      Paint(item->GetLargeGlyph(), clRed, 32);
    else
      Paint(item->GetGlyph(), clRed, 16);
    if (c.Prepare) c.Prepare(item);
    TqxBar* bar = ShownBar(item);
    const auto before = Repainted(bar);
    c.Change(item);
    Pump();
    const auto after = Shown(bar);
    const auto whole = Repainted(bar);
    EXPECT_FALSE(SamePixels(*before, *whole)) << c.Name << ": the change shows at all";
    EXPECT_TRUE(SamePixels(*after, *whole)) << c.Name << ": the bar shows it at once";
    bar->Free();
    item->Free();
  }
}

// The hot image of a large button is the fader's to show: each control of the button is told
// that it changed.
TEST_F(BarItemChangesTest, ALargeButtonsHotImageChangesReachItsControls) {
  qxBarRegisterItemClass(THotCountingButton::StaticClass(), THotCountingControl::StaticClass(), false);
  auto* item = static_cast<THotCountingButton*>(Manager->AddItem(THotCountingButton::StaticClass()));
  ShownBar(item);
  OpenMenu(item);
  THotCountingControl::Told.clear();
  item->SetHotImageIndex(0);
  item->SetHotImageIndex(0);
  TBitmap blue;
  Paint(&blue, clBlue, 32);
  item->SetHotGlyph(&blue);
  const std::vector<TqxBarKind> both{bkBarControl, bkSubMenu};
  std::vector<TqxBarKind> expected = both;
  expected.insert(expected.end(), both.begin(), both.end());
  EXPECT_EQ(THotCountingControl::Told, expected) << "twice each, the unchanged index not";
}

// A large button shows its hot glyph while the mouse is over it, its large glyph otherwise.
TEST_F(BarItemChangesTest, ALargeButtonShowsItsHotGlyphWhileTheMouseIsOverIt) {
  auto* item = static_cast<TqxBarLargeButton*>(Manager->AddItem(TqxBarLargeButton::StaticClass()));
  item->SetAutoGrayScale(false);
  Paint(item->GetLargeGlyph(), clRed, 32);
  TBitmap hot;
  Paint(&hot, clBlue, 32);
  item->SetHotGlyph(&hot);
  TqxBar* bar = ShownBar(item);
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  const TRect bounds = bar->GetItemLinks()->LinkAt(1)->GetItemRect();
  // The pixels of the button in the glyphs' colours: (red, blue).
  auto colours = [&] {
    const auto picture = Shown(bar);
    const TPoint origin = control->ClientOrigin();
    std::pair<int, int> result{0, 0};
    for (int y = bounds.Top; y < bounds.Bottom; ++y)
      for (int x = bounds.Left; x < bounds.Right; ++x) {
        const std::uint32_t pixel = picture->Pixel(x + origin.X, y + origin.Y) & 0xFFFFFF;
        if (pixel == 0xFF0000u) ++result.first;
        if (pixel == 0x0000FFu) ++result.second;
      }
    return result;
  };
  const auto rest = colours();
  EXPECT_GT(rest.first, 0);
  EXPECT_EQ(rest.second, 0);
  const TPoint centre = control->ClientToScreen(bounds.CenterPoint());
  kx::win::InjectMouseMove(POINT{centre.X, centre.Y});
  Pump();
  const auto over = colours();
  EXPECT_EQ(over.first, 0);
  EXPECT_GT(over.second, 0);
  const TPoint away = Form->ClientToScreen(TPoint(300, 300));
  kx::win::InjectMouseMove(POINT{away.X, away.Y});
  for (int i = 0; i < 5; ++i) {
    kx::win::AdvanceClock(20);
    Pump();
  }
  EXPECT_EQ(colours(), rest);
}

// A large button's width is its item's, whatever width its link was given: a new width lays out
// every bar that shows it.
TEST_F(BarItemChangesTest, ALargeButtonsNewWidthLaysOutEveryBarThatShowsIt) {
  auto* large = static_cast<TqxBarLargeButton*>(Manager->AddItem(TqxBarLargeButton::StaticClass()));
  large->SetCaption(u"Record");
  large->SetWidth(60);
  TqxBar* bar = ShownBar(large);
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  link->SetUserWidth(30);
  Pump();
  ASSERT_EQ(link->GetItemRect().Width(), 60);
  large->SetWidth(80);
  Pump();
  EXPECT_EQ(link->GetItemRect().Width(), 80);
}

// While the manager customizes at run time, an item of a category reads as enabled; the
// manager's own items (no category) do not.
TEST_F(BarItemChangesTest, ADisabledItemReadsAsEnabledWhileCustomizing) {
  Manager->GetCategories()->Add(u"File");
  TqxBarButton* listed = Manager->AddButton();
  listed->SetCategory(0);
  TqxBarButton* internal = Manager->AddButton();
  internal->SetCategory(-1);
  for (TqxBarButton* item : {listed, internal}) item->SetEnabled(false);
  Manager->Customizing(true);
  EXPECT_TRUE(listed->GetEnabled());
  EXPECT_FALSE(internal->GetEnabled());
  Manager->Customizing(false);
  EXPECT_FALSE(listed->GetEnabled());
}

TEST_F(BarItemChangesTest, AListItemShowsItsLinksOnlyWhileItHasStrings) {
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  TqxBar* bar = ShownBar(list);
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  EXPECT_EQ(link->GetVisibleIndex(), -1);
  list->GetItems()->Add(u"One");
  EXPECT_EQ(link->GetVisibleIndex(), 1);
  list->GetItems()->Clear();
  EXPECT_EQ(link->GetVisibleIndex(), -1);
  // OnGetData may fill the strings as the menu opens: the link shows without strings.
  list->SetOnGetData([](TObject*) {});
  list->GetItems()->Add(u"Two");
  list->GetItems()->Clear();
  EXPECT_EQ(link->GetVisibleIndex(), 1);
}

// A container item shows while one of its own links shows an item, or while OnGetData may give
// entries.
TEST_F(BarItemChangesTest, AContainerItemShowsWhileItsOwnLinksShowAnItem) {
  auto* container = static_cast<TqxBarContainerItem*>(Manager->AddItem(TqxBarContainerItem::StaticClass()));
  TqxBar* bar = ShownBar(container);
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  EXPECT_EQ(link->GetVisibleIndex(), -1);
  TqxBarButton* hidden = Manager->AddButton();
  hidden->SetVisible(ivNever);
  container->GetItemLinks()->Add(hidden);
  EXPECT_EQ(link->GetVisibleIndex(), -1) << "its only item is hidden";
  container->GetItemLinks()->Add(Manager->AddButton());
  EXPECT_EQ(link->GetVisibleIndex(), 1);
  container->GetItemLinks()->Delete(1);
  EXPECT_EQ(link->GetVisibleIndex(), -1);
  container->SetOnGetData([](TObject*) {});
  container->GetItemLinks()->Clear();
  EXPECT_EQ(link->GetVisibleIndex(), 1);
}

TEST_F(BarItemChangesTest, OnlyItemsOfTheSameMergingKindMergeByCaption) {
  TqxBarItem* sub = Manager->AddItem(TqxBarSubItem::StaticClass());
  TqxBarItem* otherSub = Manager->AddItem(TqxBarSubItem::StaticClass());
  TqxBarItem* container = Manager->AddItem(TqxBarContainerItem::StaticClass());
  TqxBarItem* otherContainer = Manager->AddItem(TqxBarContainerItem::StaticClass());
  TqxBarItem* list = Manager->AddItem(TqxBarListItem::StaticClass());
  TqxBarItem* otherList = Manager->AddItem(TqxBarListItem::StaticClass());
  TqxBarItem* button = Manager->AddButton();
  TqxBarItem* otherButton = Manager->AddButton();
  struct Case {
    TqxBarItem* A;
    TqxBarItem* B;
    bool Mergeable;
  };
  const Case cases[] = {
      {sub, otherSub, true},        {container, otherContainer, true}, {list, otherList, false},
      {sub, container, false},      {container, sub, false},           {button, otherButton, false},
      {sub, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.A->IsMergeableWith(c.B), c.Mergeable)
        << StringToUTF8(c.A->ClassName()) << " with " << (c.B != nullptr ? StringToUTF8(c.B->ClassName()) : "nil");
}

TEST_F(BarItemChangesTest, ABarThatGoesIsNoLongerASubItemsDetachingBar) {
  Manager->GetBars()->Add();
  TqxBar* tools = Manager->GetBars()->Add();
  TqxBarSubItem* sub = Manager->AddSubItem();
  sub->SetDetachingBar(1);
  ASSERT_EQ(sub->GetDetachingBar(), tools);
  tools->Free();
  EXPECT_EQ(sub->GetDetachingBar(), nullptr);
  EXPECT_EQ(sub->GetDetachingBarIndex(), -1);
}

// An item shown on a toolbar and, through a container, in the toolbar's open menu: changing its
// caption or width lays the toolbar out again, which closes the menu and frees the item's entry
// links while its links are walked. The toolbar shows the change and the menu opens again.
TEST_F(BarItemChangesTest, ChangingTheCaptionOrWidthOfAnItemAnOpenContainersMenuShowsReachesTheToolbar) {
  struct Case {
    const char* Name;
    TqxBarItemClass ItemClass;
    std::function<void(TqxBarItem*)> Change;
  };
  const Case cases[] = {
      {"caption", TqxBarButton::StaticClass(), [](TqxBarItem* AItem) { AItem->SetCaption(u"Synchronized"); }},
      {"width", TqxBarEdit::StaticClass(), [](TqxBarItem* AItem) { AItem->SetWidth(150); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBarItem* item = Manager->AddItem(c.ItemClass);
    item->SetCaption(u"Sync");
    auto* container = static_cast<TqxBarContainerItem*>(Manager->AddItem(TqxBarContainerItem::StaticClass()));
    container->GetItemLinks()->Add(item);
    container->GetItemLinks()->Add(Manager->AddButton())->GetItem()->SetCaption(u"Other");
    TqxBarSubItem* file = Manager->AddSubItem();
    file->SetCaption(u"File");
    file->GetItemLinks()->Add(container);
    TqxBar* bar = ShownBar(item);
    bar->GetItemLinks()->Add(file);
    Pump();
    TqxBarItemLink* title = bar->GetItemLinks()->LinkAt(2);
    const TPoint at = bar->GetControl()->ClientToScreen(title->GetItemRect().CenterPoint());
    kx::win::InjectClick(POINT{at.X, at.Y});
    Pump();
    ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr) << "the menu is open";
    ASSERT_EQ(item->GetLinkCount(), 3) << "on the toolbar, in the container and its entry in the menu";
    const int width = bar->GetItemLinks()->LinkAt(1)->GetItemRect().Width();

    c.Change(item);
    Pump();
    EXPECT_GT(bar->GetItemLinks()->LinkAt(1)->GetItemRect().Width(), width);
    EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr) << "the menu closed with its title's control";
    const TPoint moved = bar->GetControl()->ClientToScreen(title->GetItemRect().CenterPoint());
    kx::win::InjectClick(POINT{moved.X, moved.Y});
    Pump();
    EXPECT_NE(file->GetItemLinks()->GetBarControl(), nullptr) << "the menu opens again";
    EXPECT_EQ(item->GetLinkCount(), 3);
    TqxBarManager::HideAll();
    Pump();
    bar->Free();
  }
}

// A sub-item's BarSize gives its menu a band, as a pop-up menu's does, and OnPaintBar paints it.
TEST_F(BarItemChangesTest, ASubItemsMenuHasTheBandOfItsBarSizeWhichOnPaintBarPaints) {
  TqxBarSubItem* file = Manager->AddSubItem();
  file->SetCaption(u"File");
  file->SetBarSize(24);
  TqxBarItem* open = Manager->AddButton();
  open->SetCaption(u"Open");
  file->GetItemLinks()->Add(open);
  std::vector<TRect> painted;
  file->SetOnPaintBar([&](TObject* ASender, TCanvas* ACanvas, const TRect& ARect) {
    EXPECT_EQ(ASender, file);
    painted.push_back(ARect);
    ACanvas->GetBrush()->SetColor(clRed);
    ACanvas->FillRect(ARect);
  });
  TqxBar* bar = ShownBar(file);
  const TPoint at =
      bar->GetControl()->ClientToScreen(bar->GetItemLinks()->LinkAt(1)->GetItemRect().CenterPoint());
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  TCustomqxBarControl* menu = file->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  const int entry_left = file->GetItemLinks()->LinkAt(0)->GetItemRect().Left;
  ASSERT_FALSE(painted.empty());
  const TRect band = painted.back();
  EXPECT_EQ(band.Width(), 24);
  EXPECT_EQ(band.Right, entry_left) << "the first entry starts after the band";
  auto picture = kx::win::CaptureWindow(menu->GetHandle());
  ASSERT_NE(picture, nullptr);
  const TPoint inside(band.Left + band.Width() / 2, band.Top + band.Height() / 2);
  RECT window{};
  GetWindowRect(menu->GetHandle(), &window);
  const TPoint client = menu->ClientToScreen(inside);
  EXPECT_EQ(picture->Pixel(client.X - window.left, client.Y - window.top) & 0xFFFFFFu, 0xFF0000u)
      << "painted red";
  TqxBarManager::HideAll();
  Pump();

  // A pop-up menu of the same BarSize gives its entries the same place.
  auto* popup = NewObject<TqxBarPopupMenu>(Form);
  popup->SetBarSize(24);
  popup->GetItemLinks()->Add(open);
  popup->PopupEx(200, 150, 0, 0, false, nullptr, false);
  Pump();
  ASSERT_NE(popup->GetSubMenuControl(), nullptr);
  EXPECT_EQ(popup->GetItemLinks()->LinkAt(0)->GetItemRect().Left, entry_left);
  TqxBarManager::HideAll();
  Pump();
}

// A button's paint style shows on the toolbar at once, except where a link defines its own.
TEST_F(BarItemChangesTest, AButtonsPaintStyleReachesItsControlsAtOnceUnlessTheirLinksDefineTheirOwn) {
  auto* item = static_cast<TqxBarButton*>(Manager->AddButton());
  item->SetCaption(u"Save");
  Paint(item->GetGlyph(), clBlue, 16);
  TqxBar* bar = ShownBar(item);
  TqxBarItemLink* own = bar->GetItemLinks()->Add(item);
  own->SetUserPaintStyle(psCaption);
  Pump();
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  const int glyph_only = link->GetItemRect().Width();
  const int own_width = own->GetItemRect().Width();
  EXPECT_EQ(glyph_only, 23);

  item->SetPaintStyle(psCaptionGlyph);
  EXPECT_GT(link->GetItemRect().Width(), glyph_only) << "the caption shows beside the glyph";
  EXPECT_EQ(own->GetItemRect().Width(), own_width) << "the link keeps its own paint style";
  EXPECT_EQ(own->GetPaintStyle(), psCaption);
  const auto after = Shown(bar);
  EXPECT_TRUE(SamePixels(*after, *Repainted(bar)));
}

} // namespace
