// The popup of a toolbar's mark, driven by injected mouse input: what it lists, what its entries
// do, where it opens and how it closes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/Streams.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

class BarQuickCustomizationTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 800, 500);
    Manager = NewManager(Form);
    Form->Show();
  }
  static TqxBarManager* NewManager(TForm* AForm) {
    auto* manager = NewObject<TqxBarManager>(AForm);
    manager->SetName(u"Manager");
    manager->SetStyle(bmsFlat);
    return manager;
  }
  // A top dock ALength wide on a panel of AForm at ATop.
  static TqxDockControl* NewDock(TForm* AForm, TqxBarManager* AManager, int ALength, int ATop = 10) {
    auto* panel = NewObject<TPanel>(AForm);
    panel->SetParent(AForm);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(10, ATop, ALength, 60);
    auto* dock = NewObject<TqxDockControl>(AForm);
    dock->SetParent(panel);
    dock->SetAlign(alTop);
    dock->SetBarManager(AManager);
    return dock;
  }
  // A hidden bar of buttons captioned ACaptions; each click is noted in Clicks.
  TqxBar* NewBar(TqxBarManager* AManager, std::initializer_list<const char16_t*> ACaptions, bool ANoteClicks = true) {
    TqxBar* bar = AManager->GetBars()->Add();
    bar->SetCaption(u"Tools");
    bar->SetBorderStyle(bbsNone);
    for (const char16_t* caption : ACaptions) {
      // Stored items belong to the form.
      auto* button = ANoteClicks ? static_cast<TqxBarButton*>(AManager->AddItem(TqxBarButton::StaticClass()))
                                 : NewObject<TqxBarButton>(AManager->GetOwner());
      button->SetCaption(caption);
      // And need names and a category.
      if (!ANoteClicks) {
        if (AManager->GetCategories()->GetCount() == 0) AManager->GetCategories()->Add(u"Tools");
        button->SetName(String(u"Button") + caption);
        button->SetCategory(0);
      }
      if (ANoteClicks)
        button->SetOnClick(TNotifyEvent([this](TObject* ASender) {
          Clicks.push_back(static_cast<TqxBarItem*>(ASender)->GetCaption());
        }));
      bar->GetItemLinks()->Add(button);
    }
    return bar;
  }
  TqxBar* ShowBar(TqxBar* ABar, TqxDockControl* ADock) {
    ABar->SetDockControl(ADock);
    ABar->SetVisible(true);
    Pump();
    return ABar;
  }
  static TqxBarControl* ControlOf(TqxBar* ABar) { return static_cast<TqxBarControl*>(ABar->GetControl()); }
  static POINT Centre(const TRect& AScreenRect) {
    return POINT{(AScreenRect.Left + AScreenRect.Right) / 2, (AScreenRect.Top + AScreenRect.Bottom) / 2};
  }
  static POINT CentreOf(TCustomqxBarControl* ABar, const TRect& AClientRect) {
    const TPoint p = ABar->ClientToScreen(
        TPoint((AClientRect.Left + AClientRect.Right) / 2, (AClientRect.Top + AClientRect.Bottom) / 2));
    return POINT{p.X, p.Y};
  }
  void Click(POINT APoint) {
    kx::win::InjectClick(APoint);
    Pump();
  }
  void ClickMark(TqxBar* ABar) { Click(Centre(ControlOf(ABar)->GetMarkScreenRect())); }
  static TqxBarQuickControl* OpenPopup() {
    TqxBarDesignController* controller = qxBarDesignControllerInstance();
    return controller != nullptr ? dynamic_cast<TqxBarQuickControl*>(controller->GetQuickControl()) : nullptr;
  }
  // The toolbar link a check entry stands for: the entry's Data.
  static TqxBarItemLink* Represented(TqxBarItemLink* AEntry) {
    return reinterpret_cast<TqxBarItemLink*>(AEntry->GetData());
  }
  // The entries of the quick-access sub-menu: a check entry by the caption of the link it stands
  // for, the other entries by their own.
  static std::vector<String> Captions(TqxBarItemLinks* ALinks) {
    std::vector<String> result;
    for (int i = 0; i < ALinks->GetCount(); ++i) {
      TqxBarItemLink* link = ALinks->LinkAt(i);
      TqxBarItemLink* represented =
          dynamic_cast<TqxBarQuickCustItem*>(link->GetItem()) != nullptr ? Represented(link) : nullptr;
      result.push_back(represented != nullptr ? represented->GetCaption() : link->GetCaption());
    }
    return result;
  }
  // Opens the quick-access entry's sub-menu of the open popup by a click.
  TqxBarQuickAccessItem* OpenQuickAccess(TqxBarQuickControl* APopup) {
    TqxBarItemLinks* links = APopup->GetItemLinks();
    TqxBarItemLink* entry = links->LinkAt(links->GetCount() - 1);
    auto* item = dynamic_cast<TqxBarQuickAccessItem*>(entry->GetItem());
    Click(CentreOf(APopup, entry->GetItemRect()));
    return OpenPopup() == APopup ? item : nullptr;
  }
  // Opens the mark's popup of ABar and its quick-access sub-menu by clicks; nil when either failed.
  TqxBarQuickAccessItem* OpenQuickAccessOf(TqxBar* ABar) {
    ClickMark(ABar);
    TqxBarQuickControl* popup = OpenPopup();
    return popup != nullptr ? OpenQuickAccess(popup) : nullptr;
  }

  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    Pump();
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  // A shown bar "Tools" of buttons "One" and "Two" on a form read from a stream, so that the
  // manager can reset it.
  TqxBar* StoredBar() {
    RegisterClasses({TqxBarManager::StaticClass(), TqxBarButton::StaticClass()});
    NewBar(Manager, {u"One", u"Two"}, false);
    TMemoryStream stream;
    stream.WriteComponent(Form);
    stream.SetPosition(0);
    auto* copy = NewObject<TForm>(nullptr);
    copy->SetBounds(100, 100, 800, 500);
    stream.ReadComponent(copy);
    UnRegisterClasses({TqxBarManager::StaticClass(), TqxBarButton::StaticClass()});
    TqxBarManager* manager = qxBarManagerOfOwner(copy);
    EXPECT_TRUE(manager->CanResetBars());
    copy->Show();
    TqxBar* bar = manager->GetBars()->BarAt(0);
    EXPECT_TRUE(bar->CanReset());
    return ShowBar(bar, NewDock(copy, manager, 600));
  }

  TqxBarManager* Manager = nullptr;
  std::vector<String> Clicks;
};

// The open popup stays against the mark of its floating toolbar as the toolbar moves.
TEST_F(BarQuickCustomizationTest, TheOpenPopupFollowsTheMarkOfAMovedToolbar) {
  TqxBar* bar = NewBar(Manager, {u"One", u"Two"});
  bar->SetAllowQuickCustomizing(true);
  bar->SetFloatLeft(200);
  bar->SetFloatTop(200);
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  Pump();
  TqxBarControl* control = ControlOf(bar);
  ASSERT_TRUE(control->HasMark());
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetOwnerBounds(), control->GetMarkScreenRect());
  const TRect before = control->GetMarkScreenRect();
  SetWindowPos(control->GetHandle(), nullptr, 260, 230, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ASSERT_EQ(OpenPopup(), popup) << "still open";
  EXPECT_NE(control->GetMarkScreenRect(), before);
  EXPECT_EQ(popup->GetOwnerBounds(), control->GetMarkScreenRect());
  // The mark in the caption, in window coordinates.
  RECT window{};
  GetWindowRect(control->GetHandle(), &window);
  TRect expected = control->GetMarkScreenRect();
  expected.Offset(-window.left, -window.top);
  EXPECT_EQ(control->GetMarkWindowRect(), expected);
}

// The popup answers the toolbar it was opened for as its bar, and hiding it closes it: the mark
// lets go of it.
TEST_F(BarQuickCustomizationTest, ThePopupsBarIsItsToolbarsAndHidingItClosesIt) {
  TqxDockControl* dock = NewDock(Form, Manager, 600);
  TqxBar* bar = NewBar(Manager, {u"One", u"Two"});
  bar->SetAllowQuickCustomizing(true);
  ShowBar(bar, dock);
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetBar(), bar);
  EXPECT_NE(popup->GetInternalBar(), bar);
  popup->Hide();
  Pump();
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_EQ(ControlOf(bar)->GetQuickPopup(), nullptr);
  EXPECT_EQ(ControlOf(bar)->GetMarkState(), msNone);
}

TEST_F(BarQuickCustomizationTest, ABarShowingAllItsLinksHasAMarkOnlyWithQuickCustomizing) {
  TqxDockControl* dock = NewDock(Form, Manager, 600);
  for (const bool allow : {false, true}) {
    TqxBar* bar = NewBar(Manager, {u"One", u"Two"});
    bar->SetAllowQuickCustomizing(allow);
    ShowBar(bar, dock);
    TqxBarControl* control = ControlOf(bar);
    ASSERT_FALSE(control->GetTruncated());
    EXPECT_EQ(control->HasMark(), allow);
    if (allow) {
      ClickMark(bar);
      TqxBarQuickControl* popup = OpenPopup();
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(control->GetMarkState(), msPressed);
      // Nothing is hidden: the popup holds the quick-access entry alone, opening a group.
      ASSERT_EQ(popup->GetItemLinks()->GetCount(), 1);
      EXPECT_NE(dynamic_cast<TqxBarQuickAccessItem*>(popup->GetItemLinks()->LinkAt(0)->GetItem()), nullptr);
      EXPECT_EQ(popup->GetItemLinks()->LinkAt(0)->GetCaption(), u"&Add or Remove Buttons");
      EXPECT_EQ(popup->GetMasterBar(), bar);
      // The internal bar lends the popup its links and stays out of sight.
      EXPECT_TRUE(popup->GetInternalBar()->GetHidden());
      EXPECT_FALSE(popup->GetInternalBar()->GetAllowQuickCustomizing());
    }
    const int bars = Manager->GetBars()->GetCount();
    bar->Free();
    Pump();
    EXPECT_EQ(OpenPopup(), nullptr) << "the popup goes with its toolbar";
    if (allow) {
      EXPECT_EQ(Manager->GetBars()->GetCount(), bars - 2) << "and takes its internal bar along";
    }
  }
}

TEST_F(BarQuickCustomizationTest, ATruncatedBarsPopupHoldsWorkingCopiesOfTheCutLinksInOrder) {
  TqxBar* bar = NewBar(Manager, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"});
  bar->SetAllowQuickCustomizing(false);
  ShowBar(bar, NewDock(Form, Manager, 150));
  TqxBarControl* control = ControlOf(bar);
  ASSERT_TRUE(control->GetTruncated());
  std::vector<TqxBarItemLink*> cut;
  TqxBarItemLinks* links = bar->GetItemLinks();
  for (int i = 0; i < links->GetCount(); ++i)
    if (links->LinkAt(i)->GetItemRect().IsEmpty()) cut.push_back(links->LinkAt(i));
  ASSERT_GE(cut.size(), 2u);
  ASSERT_LT(cut.size(), 6u);

  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  TqxBarItemLinks* copies = popup->GetItemLinks();
  ASSERT_EQ(copies->GetCount(), static_cast<int>(cut.size())) << "no quick-access entry without quick customizing";
  for (int i = 0; i < copies->GetCount(); ++i) {
    EXPECT_EQ(copies->LinkAt(i)->GetOriginalItemLink(), cut[i]) << i;
    EXPECT_EQ(copies->LinkAt(i)->GetItem(), cut[i]->GetItem()) << i;
    EXPECT_FALSE(copies->LinkAt(i)->GetItemRect().IsEmpty()) << "the popup shows every copy";
  }
  // A copy acts like its link: its click is the item's, and the popup closes.
  const String second = cut[1]->GetCaption();
  Click(CentreOf(popup, copies->LinkAt(1)->GetItemRect()));
  EXPECT_EQ(Clicks, std::vector<String>{second});
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_NE(control->GetMarkState(), msPressed);
}

// Short of room a toolbar shows the links used last (made last, here), and a link used from the
// mark's popup comes onto the bar.
TEST_F(BarQuickCustomizationTest, AToolbarShortOfRoomShowsTheLinksUsedLast) {
  TqxBar* bar = NewBar(Manager, {u"One", u"Two", u"Three", u"Four", u"Five"});
  bar->SetAllowQuickCustomizing(false);
  TqxBarItemLinks* links = bar->GetItemLinks();
  TqxDockControl* dock = NewDock(Form, Manager, 600);
  ShowBar(bar, dock);
  TqxBarControl* control = ControlOf(bar);
  ASSERT_FALSE(control->GetTruncated());
  auto width = [&](int AIndex) { return links->LinkAt(AIndex)->GetItemRect().Width(); };
  // Room for Three, Four and Five with the mark, and for no fourth link.
  dock->GetParent()->SetWidth(width(2) + width(3) + width(4) + control->FMarkSize + 1);
  Pump();
  ASSERT_TRUE(control->GetTruncated());
  auto shown = [&] {
    std::vector<String> result;
    for (int i = 0; i < links->GetCount(); ++i)
      if (!links->LinkAt(i)->GetItemRect().IsEmpty()) result.push_back(links->LinkAt(i)->GetCaption());
    return result;
  };
  EXPECT_EQ(shown(), (std::vector<String>{u"Three", u"Four", u"Five"}));
  EXPECT_EQ(links->LinkAt(2)->GetItemRect().Left, 0);

  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetItemLinks()->GetCount(), 2);
  ASSERT_EQ(popup->GetItemLinks()->LinkAt(0)->GetOriginalItemLink(), links->LinkAt(0));
  Click(CentreOf(popup, popup->GetItemLinks()->LinkAt(0)->GetItemRect()));
  EXPECT_EQ(Clicks, std::vector<String>{u"One"});
  EXPECT_EQ(OpenPopup(), nullptr);
  const std::vector<String> now = shown();
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now.front(), u"One") << "used last, it is shown, and the shown links keep their order";
  EXPECT_EQ(std::find(now.begin(), now.end(), String(u"Two")), now.end());
}

TEST_F(BarQuickCustomizationTest, UncheckingAnEntryHidesItsLinkAtOnceAndTheSubMenuStaysOpen) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two", u"Three"}), NewDock(Form, Manager, 600));
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  TqxBarQuickAccessItem* access = OpenQuickAccess(popup);
  ASSERT_NE(access, nullptr);
  TqxBarItemLinks* entries = access->GetItemLinks();
  TCustomqxBarControl* menu = entries->GetBarControl();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(IsWindowVisible(menu->GetHandle()));
  // One check entry per link, then the customize entry with the group line: no reset entry for a
  // bar made in code.
  EXPECT_EQ(Captions(entries), (std::vector<String>{u"One", u"Two", u"Three", u"&Customize..."}));
  EXPECT_TRUE(entries->LinkAt(3)->GetBeginGroup());
  EXPECT_FALSE(entries->LinkAt(0)->GetBeginGroup());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Represented(entries->LinkAt(i)), bar->GetItemLinks()->LinkAt(i)) << i;
  EXPECT_EQ(entries->LinkAt(3)->GetData(), 0);

  TqxBarItemLink* two = bar->GetItemLinks()->LinkAt(1);
  ASSERT_TRUE(two->GetVisible());
  Click(CentreOf(menu, entries->LinkAt(1)->GetItemRect()));
  EXPECT_FALSE(two->GetVisible());
  EXPECT_TRUE(Clicks.empty()) << "the entry stands for the link; it does not click it";
  EXPECT_EQ(bar->GetItemLinks()->GetVisibleItemCount(), 2);
  ASSERT_EQ(entries->GetBarControl(), menu);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(OpenPopup(), popup);
  // And checking it again shows the link.
  Click(CentreOf(menu, entries->LinkAt(1)->GetItemRect()));
  EXPECT_TRUE(two->GetVisible());
}

// A toolbar link that goes while the popup is open takes along what stands for it there: its
// check entry in the open quick-access menu, and its working copy in the popup of a truncated
// toolbar. What is left goes on working.
TEST_F(BarQuickCustomizationTest, ALinkThatGoesWhileThePopupIsOpenTakesItsEntriesAlong) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two", u"Three"}), NewDock(Form, Manager, 600));
  TqxBarItemLinks* links = bar->GetItemLinks();
  ClickMark(bar);
  TqxBarQuickAccessItem* access = OpenPopup() != nullptr ? OpenQuickAccess(OpenPopup()) : nullptr;
  ASSERT_NE(access, nullptr);
  TqxBarItemLinks* entries = access->GetItemLinks();
  TCustomqxBarControl* menu = entries->GetBarControl();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(entries->GetCount(), 4);
  links->LinkAt(0)->Free();
  Pump();
  ASSERT_EQ(entries->GetBarControl(), menu);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(Captions(entries), (std::vector<String>{u"Two", u"Three", u"&Customize..."}));
  for (int i = 0; i < entries->GetCount(); ++i) {
    kx::win::InjectMouseMove(CentreOf(menu, entries->LinkAt(i)->GetItemRect()));
    Pump();
  }
  Click(CentreOf(menu, entries->LinkAt(1)->GetItemRect()));
  EXPECT_FALSE(links->LinkAt(1)->GetVisible()) << "Three";
  ClickMark(bar);
  ASSERT_EQ(OpenPopup(), nullptr);

  TqxBar* cut_bar = NewBar(Manager, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"});
  cut_bar->SetAllowQuickCustomizing(false);
  ShowBar(cut_bar, NewDock(Form, Manager, 150, 100));
  std::vector<TqxBarItemLink*> cut;
  for (int i = 0; i < cut_bar->GetItemLinks()->GetCount(); ++i)
    if (cut_bar->GetItemLinks()->LinkAt(i)->GetItemRect().IsEmpty()) cut.push_back(cut_bar->GetItemLinks()->LinkAt(i));
  ASSERT_GE(cut.size(), 2u);
  ClickMark(cut_bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  TqxBarItemLinks* copies = popup->GetItemLinks();
  ASSERT_EQ(copies->GetCount(), static_cast<int>(cut.size()));
  cut.front()->Free();
  cut.erase(cut.begin());
  Pump();
  ASSERT_EQ(OpenPopup(), popup);
  ASSERT_EQ(copies->GetCount(), static_cast<int>(cut.size()));
  for (int i = 0; i < copies->GetCount(); ++i) EXPECT_EQ(copies->LinkAt(i)->GetOriginalItemLink(), cut[i]) << i;
  const String last = cut.back()->GetCaption();
  Click(CentreOf(popup, copies->LinkAt(copies->GetCount() - 1)->GetItemRect()));
  EXPECT_EQ(Clicks, std::vector<String>{last});
}

TEST_F(BarQuickCustomizationTest, TheResetEntryTakesTheGroupLineFromTheCustomizeEntry) {
  TqxBarQuickAccessItem* access = OpenQuickAccessOf(StoredBar());
  ASSERT_NE(access, nullptr);
  TqxBarItemLinks* entries = access->GetItemLinks();
  EXPECT_EQ(Captions(entries), (std::vector<String>{u"One", u"Two", u"&Reset Toolbar", u"&Customize..."}));
  EXPECT_TRUE(entries->LinkAt(2)->GetBeginGroup());
  EXPECT_FALSE(entries->LinkAt(3)->GetBeginGroup());
}

// "&Reset Toolbar" asks and resets the bar, "&Customize..." opens the customization dialog: chosen
// with the mouse, with the arrows and Enter, or by the letter of the caption in a menu the arrows
// opened from the popup of a clicked mark, after the menus they sit in have closed.
TEST_F(BarQuickCustomizationTest, TheResetAndCustomizeEntriesDoTheirWorkByMouseAndByKeys) {
  TqxBar* bar = StoredBar();
  TqxBarManager* manager = bar->GetBarManager();
  auto& answers = detail::message_box_answers();
  auto& log = detail::message_box_log();
  enum TWay { wMouse, wArrows, wLetter };
  // The sub-menu's entry by its caption, chosen the given way.
  auto choose = [&](const String& ACaption, TWay AWay) {
    TqxBarQuickAccessItem* access = nullptr;
    if (AWay == wLetter) {
      ClickMark(bar);
      TqxBarQuickControl* popup = OpenPopup();
      ASSERT_NE(popup, nullptr);
      ASSERT_EQ(popup->GetItemLinks()->GetCount(), 1) << "the quick-access entry alone";
      Key(VK_DOWN);
      access = dynamic_cast<TqxBarQuickAccessItem*>(popup->GetItemLinks()->LinkAt(0)->GetItem());
      ASSERT_NE(access, nullptr);
    } else {
      access = OpenQuickAccessOf(bar);
    }
    ASSERT_NE(access, nullptr);
    TqxBarItemLinks* entries = access->GetItemLinks();
    TCustomqxBarControl* menu = entries->GetBarControl();
    ASSERT_NE(menu, nullptr);
    int at = entries->GetCount() - 1;
    while (at >= 0 && entries->LinkAt(at)->GetCaption() != ACaption) --at;
    ASSERT_GE(at, 0);
    switch (AWay) {
    case wMouse:
      Click(CentreOf(menu, entries->LinkAt(at)->GetItemRect()));
      break;
    case wArrows:
      for (int i = 0; i <= at; ++i) Key(VK_DOWN);
      ASSERT_EQ(menu->GetSelectedControl(), entries->LinkAt(at)->GetControl());
      Key(VK_RETURN);
      break;
    case wLetter:
      EXPECT_EQ(qxBarGetActiveBarControl(), menu) << "the menu has the keyboard";
      Key(ACaption[ACaption.find(u'&') + 1]);
      break;
    }
  };
  for (TWay way : {wMouse, wArrows, wLetter}) {
    SCOPED_TRACE(way == wMouse ? "by mouse" : way == wArrows ? "by the arrows" : "by the letter");
    bar->GetItemLinks()->LinkAt(1)->Free();
    ASSERT_EQ(bar->GetItemLinks()->GetCount(), 1);
    log.clear();
    answers.assign({IDOK});
    choose(u"&Reset Toolbar", way);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, u"Are you sure you want to reset the changes made to the 'Tools' toolbar?");
    EXPECT_EQ(bar->GetItemLinks()->GetCount(), 2) << "the removed link is back";
    EXPECT_EQ(OpenPopup(), nullptr);

    choose(u"&Customize...", way);
    EXPECT_TRUE(manager->GetIsCustomizing());
    EXPECT_NE(qxBarActiveCustomizationForm(), nullptr);
    EXPECT_EQ(OpenPopup(), nullptr);
    manager->Customizing(false);
    Pump();
  }
}

// A check entry shows the image of the link it stands for from that link's item's image list, also
// where the item belongs to another manager (as a merged child's does); such a link is listed while
// it has no control, hidden.
TEST_F(BarQuickCustomizationTest, ACheckEntryShowsTheImageOfItsLinkFromThatItemsManager) {
  auto imagesOf = [](TComponent* AOwner, TColor AColor) {
    auto* images = NewObject<TImageList>(AOwner);
    TBitmap picture;
    picture.SetSize(16, 16);
    picture.GetCanvas()->GetBrush()->SetColor(AColor);
    picture.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    images->Add(&picture, nullptr);
    return images;
  };
  Manager->SetImages(imagesOf(Form, clBlue));
  auto* child = NewObject<TForm>(Application);
  TqxBarManager* childManager = NewManager(child);
  childManager->SetImages(imagesOf(child, clRed));
  TqxBar* bar = NewBar(Manager, {u"Own"});
  bar->GetItemLinks()->LinkAt(0)->GetItem()->SetImageIndex(0);
  TqxBarItem* foreign = childManager->AddItem(TqxBarButton::StaticClass());
  foreign->SetCaption(u"Foreign");
  foreign->SetImageIndex(0);
  bar->GetItemLinks()->Add(foreign)->SetVisible(false);
  ShowBar(bar, NewDock(Form, Manager, 600));
  TqxBarQuickAccessItem* access = OpenQuickAccessOf(bar);
  ASSERT_NE(access, nullptr);
  TqxBarItemLinks* entries = access->GetItemLinks();
  ASSERT_EQ(Captions(entries), (std::vector<String>{u"Own", u"Foreign", u"&Customize..."}));
  TCustomqxBarControl* menu = entries->GetBarControl();
  auto shot = kx::win::CaptureWindow(menu->GetHandle());
  ASSERT_TRUE(shot);
  kx::testing::SaveTestPicture(*shot, "bar_quick_check_entry_images");
  // The colour at the middle of an entry's check square, a square of the row's height at its left;
  // a hidden link's image is drawn faded.
  auto checkColour = [&](int AEntry) {
    const TRect r = entries->LinkAt(AEntry)->GetItemRect();
    return shot->Pixel(r.Left + r.Height() / 2, (r.Top + r.Bottom) / 2) & 0xFFFFFF;
  };
  auto red = [](std::uint32_t AColour) { return (AColour >> 16) == 0xFF && (AColour & 0xFF) < 0x80; };
  auto blue = [](std::uint32_t AColour) { return (AColour & 0xFF) == 0xFF && (AColour >> 16) < 0x80; };
  EXPECT_TRUE(blue(checkColour(0))) << "from the bar's manager";
  EXPECT_TRUE(red(checkColour(1))) << "from the child's manager";
}

// The design controller makes the mark's popup for the toolbar's manager and acts on that manager
// from then on; it keeps the popup as its quick control until the popup goes, and passes the going
// on to the handler the popup had.
TEST_F(BarQuickCustomizationTest, TheDesignControllerOpensTheMarksPopupForTheToolbarsManager) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two"}), NewDock(Form, Manager, 600));
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(controller->GetCustomizingBarManager(), Manager);
  EXPECT_EQ(ControlOf(bar)->GetQuickPopup(), popup);
  EXPECT_EQ(popup->GetOwner(), Manager);
  ClickMark(bar);
  EXPECT_EQ(controller->GetQuickControl(), nullptr);

  auto* own = NewObject<TqxBarQuickControl>(Manager);
  own->InitPopup(ControlOf(bar), bar);
  int destroyed = 0;
  own->OnDestroy = TNotifyEvent([&](TObject*) { ++destroyed; });
  TRect mark = ControlOf(bar)->GetMarkScreenRect();
  controller->ShowQuickControl(own, ControlOf(bar)->Painter(), mark);
  EXPECT_EQ(controller->GetQuickControl(), own);
  EXPECT_TRUE(IsWindowVisible(own->GetHandle()));
  own->Free();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(controller->GetQuickControl(), nullptr);
}

TEST_F(BarQuickCustomizationTest, PressingTheMarkAgainClosesThePopupWithoutReopeningIt) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two"}), NewDock(Form, Manager, 600));
  TqxBarControl* control = ControlOf(bar);
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  const HWND wnd = popup->GetHandle();
  EXPECT_TRUE(IsWindowVisible(wnd));
  ClickMark(bar);
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_NE(control->GetMarkState(), msPressed);
  EXPECT_EQ(control->GetQuickPopup(), nullptr);
  // A third press opens it again.
  ClickMark(bar);
  EXPECT_NE(OpenPopup(), nullptr);
}

// The pressed mark and its open popup share one outline: the mark's frame is open towards the
// popup, as an item's towards the menu it opened.
TEST_F(BarQuickCustomizationTest, ThePressedMarksFrameIsOpenTowardsItsPopup) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two"}), NewDock(Form, Manager, 600));
  TqxBarControl* control = ControlOf(bar);
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  RECT r{};
  GetWindowRect(popup->GetHandle(), &r);
  const TRect mark = control->GetMarkScreenRect();
  ASSERT_EQ(r.top, mark.Bottom);
  RECT window{};
  GetWindowRect(control->GetHandle(), &window);
  auto shot = kx::win::CaptureWindow(control->GetHandle());
  auto pixel = [&](int X, int Y) { return shot->Pixel(X - window.left, Y - window.top) & 0xFFFFFF; };
  const int x = (mark.Left + mark.Right) / 2;
  EXPECT_EQ(pixel(x, mark.Top), pixel(mark.Left, mark.Top + 2)) << "the frame above and beside";
  EXPECT_NE(pixel(x, mark.Top), pixel(x, mark.Top + 2));
  EXPECT_EQ(pixel(x, mark.Bottom - 1), pixel(mark.Left + 2, mark.Bottom - 2)) << "no frame below";
  EXPECT_EQ(pixel(mark.Left, mark.Bottom - 1), pixel(mark.Left, mark.Top + 2)) << "the corner stays";
}

TEST_F(BarQuickCustomizationTest, ThePopupOpensBelowTheMarkOrAboveItNearTheBottomOfTheWorkArea) {
  for (const bool low : {false, true}) {
    Form->SetBounds(100, low ? 1080 - 80 : 100, 800, 110);
    TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two"}), NewDock(Form, Manager, 600, 20));
    ClickMark(bar);
    TqxBarQuickControl* popup = OpenPopup();
    ASSERT_NE(popup, nullptr) << low;
    const TRect mark = ControlOf(bar)->GetMarkScreenRect();
    RECT r{};
    GetWindowRect(popup->GetHandle(), &r);
    if (low)
      EXPECT_EQ(r.bottom, mark.Top);
    else
      EXPECT_EQ(r.top, mark.Bottom);
    // A docked bar's popup ends at the mark's right edge.
    EXPECT_EQ(r.right, mark.Right) << low;
    bar->Free();
    Pump();
  }
}

// The form with the truncated toolbar, its open popup and the quick-access sub-menu, as the screen
// shows them.
TEST_F(BarQuickCustomizationTest, APopupWithTheCutLinksAndTheQuickAccessMenuOpen) {
  Form->SetBounds(100, 100, 420, 260);
  TqxBar* bar = NewBar(Manager, {u"New", u"Open", u"Save", u"Print", u"Close"});
  // The bar shows its links from the first on, not the ones used last.
  bar->SetUseRecentItems(false);
  TqxDockControl* dock = NewDock(Form, Manager, 130);
  // Room on the left: the popup of a docked bar ends at the mark's right edge.
  dock->GetParent()->SetLeft(200);
  ShowBar(bar, dock);
  bar->GetItemLinks()->LinkAt(1)->SetVisible(false);
  Pump();
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  TqxBarQuickAccessItem* access = OpenQuickAccess(popup);
  ASSERT_NE(access, nullptr);
  TCustomqxBarControl* menu = access->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  Pump();
  auto picture = kx::win::CaptureWindow(Form->GetHandle(), true);
  const TPoint origin = Form->ClientToScreen(TPoint());
  for (const HWND wnd : {popup->GetHandle(), menu->GetHandle()}) {
    auto shown = kx::win::CaptureWindow(wnd);
    RECT r{};
    GetWindowRect(wnd, &r);
    for (int y = 0; y < shown->Height(); ++y)
      for (int x = 0; x < shown->Width(); ++x) {
        const int px = r.left - origin.X + x, py = r.top - origin.Y + y;
        if (px >= 0 && py >= 0 && px < picture->Width() && py < picture->Height())
          picture->Row(py)[px] = shown->Pixel(x, y);
      }
  }
  kx::testing::ExpectMatchesReference(*picture, "bars_quick_customization_popup", kx::testing::kAntiAliasedText);
}

// The keyboard: F10 enters the bars, Ctrl+Tab reaches the toolbar and Right past its last shown
// button wraps to its first; the mark, selected, looks hot; Space or Enter opens the popup with its first entry
// selected (a popup cancelled gives the selection back to the mark), the arrows walk the entries,
// Enter opens the quick-access menu and unchecks and checks an entry there while the menu stays
// open, and Esc closes the menu, then the popup.
TEST_F(BarQuickCustomizationTest, TheKeysOpenThePopupFromTheMarkWalkItsEntriesAndToggleALink) {
  auto* sink = NewObject<TEdit>(Form);
  sink->SetBounds(20, 300, 200, 24);
  sink->SetParent(Form);
  Manager->SetUseF10ForMenu(true);
  Manager->SetMenuAnimations(maNone);
  TqxBar* menu = NewBar(Manager, {u"&File"});
  menu->SetIsMainMenu(true);
  ShowBar(menu, NewDock(Form, Manager, 600));
  TqxBar* bar = NewBar(Manager, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"});
  // The bar shows its links from the first on, not the ones used last.
  bar->SetUseRecentItems(false);
  ShowBar(bar, NewDock(Form, Manager, 150, 100));
  TqxBarControl* toolbar = ControlOf(bar);
  ASSERT_TRUE(toolbar->GetTruncated());
  sink->SetFocus();
  Pump();
  TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
  auto keys = [](std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) {
      kx::win::InjectKey(key, true);
      Pump();
    }
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) {
      kx::win::InjectKey(*it, false);
      Pump();
    }
  };
  auto selected = [navigation]() { return qxBarHelperObject(navigation->GetSelectedObject()); };
  auto helper = [](IqxBarAccessibilityHelper* AHelper) { return qxBarHelperObject(AHelper); };

  keys({VK_F10});
  keys({VK_CONTROL, VK_TAB});
  ASSERT_EQ(selected(), helper(bar->GetItemLinks()->LinkAt(0)->GetControl()->IAccessibilityHelper()));
  const int shown = bar->GetItemLinks()->GetRealVisibleItemCount();
  IqxBarAccessibilityHelper* first = bar->GetItemLinks()->LinkAt(0)->GetControl()->IAccessibilityHelper();
  IqxBarAccessibilityHelper* last = bar->GetItemLinks()->LinkAt(shown - 1)->GetControl()->IAccessibilityHelper();
  for (int i = 0; i < shown - 1; ++i) keys({VK_RIGHT});
  ASSERT_EQ(selected(), helper(last));
  keys({VK_RIGHT});
  EXPECT_EQ(selected(), helper(first)) << "past the last shown button, no mark: the first";
  keys({VK_LEFT});
  EXPECT_EQ(selected(), helper(last));
  navigation->ChangeSelectedObject(false, toolbar->MarkIAccessibilityHelper(), last);
  ASSERT_EQ(selected(), helper(toolbar->MarkIAccessibilityHelper()));
  EXPECT_EQ(toolbar->GetMarkState(), msSelected);

  keys({VK_SPACE});
  ASSERT_NE(OpenPopup(), nullptr);
  EXPECT_EQ(toolbar->GetMarkState(), msPressed);
  OpenPopup()->HideAll(bcrCancel);
  Pump();
  EXPECT_EQ(OpenPopup(), nullptr);
  ASSERT_EQ(selected(), helper(toolbar->MarkIAccessibilityHelper())) << "a cancelled popup gives the mark back";

  keys({VK_RETURN});
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  TqxBarItemLinks* entries = popup->GetItemLinks();
  ASSERT_EQ(entries->GetCount(), 6 - shown + 1);
  EXPECT_EQ(qxBarGetActiveBarControl(), popup);
  EXPECT_EQ(popup->GetSelectedControl(), entries->LinkAt(0)->GetControl()) << "the first entry";
  keys({VK_RIGHT});
  EXPECT_EQ(popup->GetSelectedControl(), entries->LinkAt(1)->GetControl());
  keys({VK_LEFT});
  EXPECT_EQ(popup->GetSelectedControl(), entries->LinkAt(0)->GetControl());
  keys({VK_LEFT});
  TqxBarItemLink* access = entries->LinkAt(entries->GetCount() - 1);
  ASSERT_EQ(popup->GetSelectedControl(), access->GetControl()) << "the arrows wrap to the quick-access entry";

  keys({VK_RETURN});
  auto* item = static_cast<TqxBarQuickAccessItem*>(access->GetItem());
  TCustomqxBarControl* checks = item->GetItemLinks()->GetBarControl();
  ASSERT_NE(checks, nullptr);
  EXPECT_TRUE(IsWindowVisible(checks->GetHandle()));
  EXPECT_EQ(qxBarGetActiveBarControl(), checks);
  EXPECT_EQ(checks->GetSelectedControl(), item->GetItemLinks()->LinkAt(0)->GetControl());
  keys({VK_DOWN});
  EXPECT_EQ(checks->GetSelectedControl(), item->GetItemLinks()->LinkAt(1)->GetControl());
  TqxBarItemLink* two = bar->GetItemLinks()->LinkAt(1);
  keys({VK_RETURN});
  EXPECT_FALSE(two->GetVisible());
  ASSERT_EQ(item->GetItemLinks()->GetBarControl(), checks);
  EXPECT_TRUE(IsWindowVisible(checks->GetHandle())) << "the menu stays open";
  keys({VK_RETURN});
  EXPECT_TRUE(two->GetVisible());
  EXPECT_TRUE(Clicks.empty());

  keys({VK_ESCAPE});
  EXPECT_EQ(item->GetItemLinks()->GetBarControl() == nullptr || !IsWindowVisible(checks->GetHandle()), true);
  ASSERT_EQ(OpenPopup(), popup) << "Esc closes the menu first";
  EXPECT_EQ(popup->GetSelectedControl(), access->GetControl());
  keys({VK_ESCAPE});
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_NE(toolbar->GetMarkState(), msPressed);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << "Esc closes the whole chain";
  navigation->StopKeyboardHandling();
  navigation->ClearNavigationMode();
  qxBarSetActiveBarControl(nullptr);
}

// Selected, the mark hands an arrow on to what lies nearest in that direction on screen, as any
// object of the dock does: a toolbar to its right in the same row, its own last button to its left.
TEST_F(BarQuickCustomizationTest, AnArrowFromTheMarkGoesToTheNearestObjectOnScreen) {
  auto* sink = NewObject<TEdit>(Form);
  sink->SetBounds(20, 300, 200, 24);
  sink->SetParent(Form);
  Manager->SetUseF10ForMenu(true);
  TqxBar* menu = NewBar(Manager, {u"&File"});
  menu->SetIsMainMenu(true);
  ShowBar(menu, NewDock(Form, Manager, 600));
  TqxDockControl* dock = NewDock(Form, Manager, 600, 100);
  TqxBar* left = NewBar(Manager, {u"One", u"Two"});
  left->SetRow(0);
  left->SetDockedLeft(0);
  ShowBar(left, dock);
  TqxBar* right = NewBar(Manager, {u"Three", u"Four"});
  right->SetRow(0);
  right->SetDockedLeft(300);
  ShowBar(right, dock);
  TqxBarControl* toolbar = ControlOf(left);
  ASSERT_TRUE(toolbar->HasMark());
  ASSERT_EQ(ControlOf(right)->GetTop(), toolbar->GetTop()) << "one row";
  ASSERT_GT(ControlOf(right)->GetLeft(), toolbar->GetLeft() + toolbar->GetWidth() - 1);
  sink->SetFocus();
  Pump();
  TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
  auto key = [](UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  };
  auto selected = [navigation]() { return qxBarHelperObject(navigation->GetSelectedObject()); };
  auto helper_of_link = [](TqxBar* ABar, int AIndex) {
    return qxBarHelperObject(ABar->GetItemLinks()->LinkAt(AIndex)->GetControl()->IAccessibilityHelper());
  };
  IqxBarAccessibilityHelper* mark = toolbar->MarkIAccessibilityHelper();
  for (const UINT arrow : {VK_RIGHT, VK_LEFT}) {
    key(VK_F10);
    kx::win::InjectKey(VK_CONTROL, true);
    key(VK_TAB);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
    ASSERT_EQ(selected(), helper_of_link(left, 0));
    navigation->ChangeSelectedObject(false, mark, nullptr);
    ASSERT_EQ(selected(), qxBarHelperObject(mark));
    key(arrow);
    if (arrow == VK_RIGHT)
      EXPECT_EQ(selected(), helper_of_link(right, 0)) << "the next toolbar of the row";
    else
      EXPECT_EQ(selected(), helper_of_link(left, 1)) << "the toolbar's own last button";
    key(VK_ESCAPE);
    navigation->StopKeyboardHandling();
    navigation->ClearNavigationMode();
    qxBarSetActiveBarControl(nullptr);
    Pump();
  }
}

// A selection on another toolbar while the popup is open closes it 200 ms later, unless the
// selection came back to the popup meanwhile; where the mouse rests does not count. A general popup (it locks the hot tracking) keeps
// every other toolbar cold to the mouse but its own parent.
TEST_F(BarQuickCustomizationTest, ASelectionElsewhereClosesThePopupUnlessItComesBack) {
  TqxBar* bar = NewBar(Manager, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"});
  // The bar shows its links from the first on, not the ones used last.
  bar->SetUseRecentItems(false);
  ShowBar(bar, NewDock(Form, Manager, 150));
  TqxBar* other = ShowBar(NewBar(Manager, {u"Left", u"Right"}), NewDock(Form, Manager, 400, 200));
  TqxBarItemControl* elsewhere = other->GetItemLinks()->LinkAt(0)->GetControl();
  auto hover = [](TCustomqxBarControl* ABar, TqxBarItemLink* ALink) {
    kx::win::InjectMouseMove(CentreOf(ABar, ALink->GetItemRect()));
    Pump();
  };
  enum { kHover, kHoverBack, kKeysElsewhere };
  for (const int how : {kHover, kHoverBack, kKeysElsewhere}) {
    ClickMark(bar);
    TqxBarQuickControl* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    if (how == kKeysElsewhere) {
      hover(popup, popup->GetItemLinks()->LinkAt(0));
      ControlOf(other)->SetKeySelectedControl(elsewhere);
    } else {
      hover(ControlOf(other), other->GetItemLinks()->LinkAt(0));
    }
    ASSERT_EQ(Manager->GetSelectedItem(), elsewhere) << how;
    if (how == kHoverBack) hover(popup, popup->GetItemLinks()->LinkAt(0));
    kx::win::AdvanceClock(199);
    Pump();
    EXPECT_EQ(OpenPopup(), popup) << how;
    kx::win::AdvanceClock(1);
    Pump();
    EXPECT_EQ(OpenPopup() == popup, how == kHoverBack) << how;
    ControlOf(other)->SetKeySelectedControl(nullptr);
    if (OpenPopup() != nullptr) ClickMark(bar);
    kx::win::InjectMouseMove(POINT{5, 5});
    Pump();
  }

  auto* popup = NewObject<TqxBarPopupControl>(Manager);
  ASSERT_TRUE(popup->LocksOtherBarsHotTrack());
  popup->InitPopup(ControlOf(bar), bar);
  qxBarDesignControllerInstance()->SetQuickControl(popup);
  hover(ControlOf(other), other->GetItemLinks()->LinkAt(1));
  EXPECT_EQ(ControlOf(other)->GetSelectedControl(), nullptr) << "another toolbar stays cold";
  hover(ControlOf(bar), bar->GetItemLinks()->LinkAt(0));
  EXPECT_EQ(ControlOf(bar)->GetSelectedControl(), bar->GetItemLinks()->LinkAt(0)->GetControl())
      << "the parent does not";
  qxBarDesignControllerInstance()->SetQuickControl(nullptr);
  popup->Free();
}


// The popup closes when the user turns to something else: a click elsewhere (a right click on
// the mark too), or Alt.
TEST_F(BarQuickCustomizationTest, AClickElsewhereOrAltClosesThePopup) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two"}), NewDock(Form, Manager, 600));
  const POINT on_form{Form->GetLeft() + 300, Form->GetTop() + 300};
  struct Case {
    const char* Name;
    std::function<void()> Act;
  };
  const Case cases[] = {
      {"a click on the form", [&] { Click(on_form); }},
      {"Alt",
       [&] {
         kx::win::InjectKey(VK_MENU, true);
         kx::win::InjectKey(VK_MENU, false);
         Pump();
       }},
      {"a right click on the mark",
       [&] {
         kx::win::InjectMouseMove(Centre(ControlOf(bar)->GetMarkScreenRect()));
         kx::win::InjectMouseButton(VK_RBUTTON, true);
         kx::win::InjectMouseButton(VK_RBUTTON, false);
         Pump();
       }},
  };
  for (const Case& c : cases) {
    ClickMark(bar);
    ASSERT_NE(OpenPopup(), nullptr) << c.Name;
    kx::win::InjectMouseMove(on_form);
    Pump();
    c.Act();
    EXPECT_EQ(OpenPopup(), nullptr) << c.Name;
    EXPECT_NE(ControlOf(bar)->GetMarkState(), msPressed) << c.Name;
  }
}

// Bars that stay while the form is inactive keep their places, but the popup of one closes.
TEST_F(BarQuickCustomizationTest, ThePopupClosesWhenTheFormIsDeactivatedEvenIfTheBarsStay) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two"}), NewDock(Form, Manager, 600));
  Manager->SetHideFloatingBarsWhenInactive(false);
  ClickMark(bar);
  ASSERT_NE(OpenPopup(), nullptr);
  SendMessageW(Form->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_TRUE(IsWindowVisible(ControlOf(bar)->GetHandle()));
}

// A group enabled or disabled while the popup is open keeps its members as they are.
TEST_F(BarQuickCustomizationTest, AGroupLeavesItsMembersAloneWhileThePopupIsOpen) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two"}), NewDock(Form, Manager, 600));
  TqxBarGroup* group = Manager->CreateGroup();
  TqxBarItem* member = bar->GetItemLinks()->LinkAt(0)->GetItem();
  group->Add(member);
  ClickMark(bar);
  ASSERT_NE(OpenPopup(), nullptr);
  group->SetEnabled(false);
  EXPECT_FALSE(group->GetEnabled());
  EXPECT_TRUE(member->GetEnabled());
  ClickMark(bar);
  ASSERT_EQ(OpenPopup(), nullptr);
  group->SetEnabled(true);
  group->SetEnabled(false);
  EXPECT_FALSE(member->GetEnabled()) << "with the popup closed";
}

// A popup opened with the mouse has not taken the keyboard, yet the arrow keys walk its entries.
TEST_F(BarQuickCustomizationTest, TheArrowsWalkAPopupOpenedWithTheMouse) {
  TqxBar* bar = ShowBar(NewBar(Manager, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"}),
                        NewDock(Form, Manager, 150));
  ClickMark(bar);
  TqxBarQuickControl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(qxBarGetActiveBarControl(), nullptr);
  ASSERT_EQ(popup->GetSelectedControl(), nullptr);
  auto down = [] {
    kx::win::InjectKey(VK_DOWN, true);
    Pump();
    kx::win::InjectKey(VK_DOWN, false);
    Pump();
  };
  down();
  TqxBarItemControl* first = popup->GetItemLinks()->LinkAt(0)->GetControl();
  EXPECT_EQ(popup->GetSelectedControl(), first);
  down();
  EXPECT_NE(popup->GetSelectedControl(), nullptr);
  EXPECT_NE(popup->GetSelectedControl(), first);
  EXPECT_EQ(OpenPopup(), popup);
  qxBarNavigationControllerInstance()->StopKeyboardHandling();
  qxBarNavigationControllerInstance()->ClearNavigationMode();
}

} // namespace
