// The page control's go-to menu as a bar menu: one checked-style button per tab that can be
// chosen, on the one built-in menu of the process, driven through the menu's own message loop as
// the operator drives it.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BarTestSupport.h"
#include "bars/kxPCqxBarPopupMenu.h"
#include "bars/qxBarBuiltInMenu.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarStandardPainter.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "foundation/qxCoreClasses.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCGoDialog.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/WndMethods.h"
#include "platform/win/input.h"
#include "testing/HandlerScenes.h"

namespace {

struct Entry {
  std::string Caption;
  int Tag;
  bool Down;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& AStream, const Entry& AEntry) {
  return AStream << "{" << AEntry.Caption << ", " << AEntry.Tag << (AEntry.Down ? ", down}" : "}");
}

using Log = std::vector<std::string>;

class TabMenuTest : public BarsTest {
protected:
  TqxUnitTable UnitsBelowBars() const override { return kxPageControlUnits(); }
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 700, 300);
    Form->Show();
    Pump();
    Driver = AllocateHWnd(TWndMethod(this, &TabMenuTest::DriverProc));
  }
  void TearDown() override {
    DeallocateHWnd(Driver);
    BarsTest::TearDown();
  }
  // The script runs on the menu's loop once the menu shows.
  void DriverProc(TMessage& AMessage) {
    if (AMessage.Msg != WM_TIMER) return;
    KillTimer(Driver, AMessage.WParam);
    if (!FWhileOpen || MenuWindow() == nullptr || !IsWindowVisible(MenuWindow()->GetHandle())) return;
    std::function<void()> script = std::move(FWhileOpen);
    FWhileOpen = nullptr;
    script();
  }

  // A page control with a go-to button at ALeft on the form, one page per caption.
  TkxPageControl* NewPageControl(std::vector<String> ACaptions, int ALeft = 10) {
    return NewPageControlOn(Form, std::move(ACaptions), ALeft);
  }
  static TkxPageControl* NewPageControlOn(TForm* AForm, std::vector<String> ACaptions, int ALeft = 10) {
    auto* control = NewObject<TkxPageControl>(AForm);
    control->SetParent(AForm);
    control->SetBounds(ALeft, 10, 300, 200);
    for (const String& caption : ACaptions) {
      auto* sheet = NewObject<TkxTabSheet>(AForm);
      sheet->SetCaption(caption);
      sheet->SetPageControl(control);
    }
    control->SetOptions(control->GetOptions() + pcoGoDialog);
    Pump();
    return control;
  }
  // Clicks the control's go-to button. AWhileOpen runs once the menu shows and injects what the
  // operator does next; the menu's loop then goes on until it closes. Answers whether it showed.
  bool ClickGoButton(TkxPageControl* AControl, std::function<void()> AWhileOpen) {
    bool shown = false;
    FWhileOpen = [&shown, AWhileOpen] {
      shown = true;
      AWhileOpen();
    };
    SetTimer(Driver, 1, 10, nullptr);
    kx::win::InjectClick(GoButtonPoint(AControl));
    Pump();
    FWhileOpen = nullptr;
    return shown;
  }
  // ClickGoButton, then the menu is closed and the go-to button no longer pressed.
  bool OpenMenu(TkxPageControl* AControl, std::function<void()> AWhileOpen) {
    const bool shown = ClickGoButton(AControl, std::move(AWhileOpen));
    if (TqxBarPopupMenu* menu = Popup(); menu != nullptr && menu->GetSubMenuControl() != nullptr) {
      ADD_FAILURE() << "the menu is still open";
      menu->GetSubMenuControl()->HideAll(bcrCancel);
    }
    Pump();
    EXPECT_FALSE(AControl->GetController()->IsGoDialogShowing()) << "the go-to button is left pressed";
    return shown;
  }
  static POINT GoButtonPoint(TkxPageControl* AControl) {
    const TRect r = AControl->GetViewInfo()->GetNavigatorButtonInfo(nbGoDialog)->FBounds;
    return POINT(AControl->ClientToScreen(r.CenterPoint()));
  }
  static TqxBarPopupMenu* Popup() {
    TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperIfAny();
    return helper != nullptr ? helper->GetPopupMenu() : nullptr;
  }
  static TCustomqxBarControl* MenuWindow() {
    return Popup() != nullptr ? Popup()->GetSubMenuControl() : nullptr;
  }
  static std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    TqxBarItemLinks* links = Popup()->GetItemLinks();
    for (int i = 0; i < links->GetCount(); ++i) {
      auto* button = dynamic_cast<TqxBarButton*>(links->LinkAt(i)->GetItem());
      if (button == nullptr || button->GetButtonStyle() != bsChecked)
        entries.push_back({"not a checked-style button", -1, false});
      else
        entries.push_back(
            {StringToUTF8(button->GetCaption()), static_cast<int>(button->GetTag()), button->GetDown()});
    }
    return entries;
  }
  static POINT EntryPoint(int AIndex) {
    TCustomqxBarControl* menu = MenuWindow();
    const TRect r = Popup()->GetItemLinks()->LinkAt(AIndex)->GetControl()->GetItemBounds();
    const TPoint p = menu->ClientToScreen(r.CenterPoint());
    return POINT{p.X, p.Y};
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  // Every event of a page change, in order.
  static void Record(TkxPageControl* AControl, Log& ALog) {
    AControl->SetOnChanging([&ALog](TObject*, bool&) { ALog.push_back("changing"); });
    AControl->SetOnPageChanging([&ALog](TObject*, TkxTabSheet* ANewPage, bool&) {
      ALog.push_back("page changing to " + std::to_string(ANewPage ? ANewPage->GetPageIndex() : -1));
    });
    AControl->SetOnChange([&ALog](TObject*) { ALog.push_back("change"); });
  }

  HWND Driver = nullptr;

private:
  std::function<void()> FWhileOpen;
};

// What the menu lists: the tabs that are visible and enabled, tagged with their visible index,
// only the current one down, sorted by their captions without accelerators under pcoSort but
// showing them whole. The entries are the helper's, never the hidden manager's items; without
// images none shows one; Escape closes the menu and leaves the page where it was.
TEST_F(TabMenuTest, TheMenuListsTheTabsThatCanBeChosen) {
  struct Case {
    const char* Name;
    std::vector<String> Captions;
    std::vector<int> Hidden, Disabled;
    bool Sort;
    int Active;
    std::vector<Entry> Entries;
  };
  const Case cases[] = {
      {"every tab hidden or disabled", {u"One", u"Two", u"Three"}, {0, 2}, {1}, false, -1, {}},
      {"a hidden and a disabled tab",
       {u"One", u"Two", u"Three", u"Four", u"Five"},
       {1},
       {3},
       false,
       2,
       {{"One", 0, false}, {"Three", 1, true}, {"Five", 3, false}}},
      {"sorted without accelerators",
       {u"&Zeta", u"b&eta", u"Alpha", u"&Delta"},
       {},
       {},
       true,
       0,
       {{"Alpha", 2, false}, {"b&eta", 1, false}, {"&Delta", 3, false}, {"&Zeta", 0, true}}},
  };
  for (const Case& c : cases) {
    TkxPageControl* control = NewPageControl(c.Captions);
    if (c.Sort) {
      TkxPCOptions options = control->GetOptions();
      options.Include(pcoSort);
      control->SetOptions(options);
    }
    control->SetActivePageIndex(c.Active);
    for (int i : c.Hidden) control->GetPages(i)->SetTabVisible(false);
    for (int i : c.Disabled) control->GetPages(i)->SetEnabled(false);
    const int active = control->GetActivePageIndex();
    Pump();
    Log log;
    Record(control, log);
    bool open = false;
    std::vector<Entry> entries;
    int managerItems = -1, helperItems = -1, withImage = 0;
    EXPECT_TRUE(OpenMenu(control, [&] {
      open = MenuWindow() != nullptr && IsWindowVisible(MenuWindow()->GetHandle());
      entries = Entries();
      managerItems = Popup()->GetBarManager()->GetItemCount();
      helperItems = qxBarBuiltInMenuHelperIfAny()->GetItems()->GetCount();
      TqxBarItemLinks* links = Popup()->GetItemLinks();
      for (int i = 0; i < links->GetCount(); ++i)
        withImage += links->LinkAt(i)->GetControl()->HasImage(cvsSmall);
      Key(VK_ESCAPE);
    })) << c.Name;
    EXPECT_TRUE(open) << c.Name;
    EXPECT_EQ(entries, c.Entries) << c.Name;
    EXPECT_EQ(managerItems, 0) << c.Name;
    EXPECT_EQ(helperItems, static_cast<int>(c.Entries.size())) << c.Name;
    EXPECT_EQ(withImage, 0) << c.Name;
    EXPECT_EQ(MenuWindow(), nullptr) << c.Name;
    EXPECT_EQ(control->GetActivePageIndex(), active) << c.Name;
    EXPECT_EQ(log, Log{}) << c.Name;
    control->Free();
  }
}

// An entry chosen by mouse or by keys selects its tab as a click on the tab does, also with a
// hidden tab before it; Escape and a click outside the menu close it and change nothing.
TEST_F(TabMenuTest, ChoosingAnEntrySelectsItsTabAndClosingChangesNothing) {
  TkxPageControl* control = NewPageControl({u"One", u"Two", u"Three"});
  control->GetPages(1)->SetTabVisible(false);
  const TPoint outside = Form->ClientToScreen(TPoint(600, 250));
  struct Case {
    const char* Name;
    std::function<void()> Act;
    int Page;
    Log Events;
  };
  const Case cases[] = {
      {"a click on the entry",
       [] { kx::win::InjectClick(EntryPoint(1)); },
       2,
       {"changing", "page changing to 2", "change"}},
      {"Down, Down, Enter",
       [] {
         Key(VK_DOWN);
         Key(VK_DOWN);
         Key(VK_RETURN);
       },
       2,
       {"changing", "page changing to 2", "change"}},
      {"Escape", [] { Key(VK_ESCAPE); }, 0, {}},
      {"a click outside",
       [outside] {
         kx::win::InjectClick(POINT{outside.X, outside.Y});
       },
       0,
       {}},
  };
  Log log;
  Record(control, log);
  for (const Case& c : cases) {
    control->SetActivePageIndex(0);
    Pump();
    log.clear();
    OpenMenu(control, c.Act);
    EXPECT_EQ(MenuWindow(), nullptr) << c.Name;
    EXPECT_EQ(control->GetActivePageIndex(), c.Page) << c.Name;
    EXPECT_EQ(log, c.Events) << c.Name;
  }
}

// A handler of the page change an entry raises may free the page control or its form, hide it,
// run a modal loop or free another control: the menu's click and the control stop cleanly.
TEST_F(TabMenuTest, AnEntrysPageChangeHandlerMayEndThePageControlOrItsForm) {
  // The menu's hidden form is made once, before the scenes count the forms.
  TkxPageControl* first = NewPageControl({u"One", u"Two"});
  OpenMenu(first, [] { Key(VK_ESCAPE); });
  first->Free();
  const auto choose_another = [this](TComponent* AControl) {
    ClickGoButton(static_cast<TkxPageControl*>(AControl), [] {
      TqxBarItemLinks* links = Popup()->GetItemLinks();
      int entry = 0;
      while (static_cast<TqxBarButton*>(links->LinkAt(entry)->GetItem())->GetDown()) ++entry;
      kx::win::InjectClick(EntryPoint(entry));
    });
  };
  const kx::testing::THandlerCase cases[] = {
      {.Name = "OnChange from an entry of the go-to menu",
       .Build = [](TForm* AForm) -> TComponent* {
         return NewPageControlOn(AForm, {u"One", u"Two", u"Three"});
       },
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             static_cast<TkxPageControl*>(AControl)->SetOnChange(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = choose_another},
  };
  kx::testing::RunHandlerScenes(cases);
}

// Every page control uses the one menu: opening the second one's frees the buttons of the first,
// and its entries turn only the second one's pages.
TEST_F(TabMenuTest, TwoPageControlsShareOneMenu) {
  TkxPageControl* first = NewPageControl({u"A1", u"A2"});
  TkxPageControl* second = NewPageControl({u"B1", u"B2", u"B3"}, 350);
  first->SetActivePageIndex(0);
  second->SetActivePageIndex(0);
  std::vector<TComponent*> freed;
  std::unique_ptr<TkxFreeNotificator, void (*)(TkxFreeNotificator*)> watcher(
      NewObject<TkxFreeNotificator>(nullptr), [](TkxFreeNotificator* AWatcher) { AWatcher->Free(); });
  watcher->SetOnFreeNotification([&freed](TComponent* AComponent) { freed.push_back(AComponent); });
  std::vector<TComponent*> firstButtons;
  OpenMenu(first, [&] {
    TqxBarItemLinks* links = Popup()->GetItemLinks();
    for (int i = 0; i < links->GetCount(); ++i) {
      firstButtons.push_back(links->LinkAt(i)->GetItem());
      watcher->AddSender(links->LinkAt(i)->GetItem());
    }
    Key(VK_ESCAPE);
  });
  ASSERT_EQ(firstButtons.size(), 2u);
  EXPECT_TRUE(freed.empty()) << "the buttons stay until the next menu";
  std::vector<Entry> entries;
  OpenMenu(second, [&] {
    entries = Entries();
    kx::win::InjectClick(EntryPoint(2));
  });
  std::sort(freed.begin(), freed.end());
  std::sort(firstButtons.begin(), firstButtons.end());
  EXPECT_EQ(freed, firstButtons);
  EXPECT_EQ(entries, (std::vector<Entry>{{"B1", 0, true}, {"B2", 1, false}, {"B3", 2, false}}));
  EXPECT_EQ(second->GetActivePageIndex(), 2);
  EXPECT_EQ(first->GetActivePageIndex(), 0);
}

// The entries show the tabs' images from the page control's list, and none without one; the menu
// paints in the page control's look-and-feel.
TEST_F(TabMenuTest, TheMenuTakesThePageControlsImagesAndLookAndFeel) {
  auto* images = NewObject<TCustomImageList>(Form);
  auto image = std::make_unique<TBitmap>();
  image->SetSize(16, 16);
  image->GetCanvas()->GetBrush()->SetColor(clRed);
  image->GetCanvas()->FillRect({0, 0, 16, 16});
  images->AddMasked(image.get(), clNone);
  struct Case {
    const char* Name;
    TCustomImageList* Images;
    TkxLookAndFeelKind Kind;
    TClass Painter;
  };
  const Case cases[] = {
      {"images, standard", images, lfStandard, TqxBarStandardPainter::StaticClass()},
      {"no images, flat", nullptr, lfFlat, TqxBarEnhancedPainter::StaticClass()},
  };
  for (const Case& c : cases) {
    TkxPageControl* control = NewPageControl({u"One", u"Two"});
    control->SetImages(c.Images);
    control->GetPages(0)->SetImageIndex(0);
    control->GetPages(1)->SetImageIndex(0);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->GetLookAndFeel()->SetKind(c.Kind);
    int withImage = 0;
    TCustomImageList* used = images;
    TClass painter = nullptr;
    OpenMenu(control, [&] {
      used = Popup()->GetBarManager()->GetImages();
      painter = MenuWindow()->Painter()->ClassType();
      TqxBarItemLinks* links = Popup()->GetItemLinks();
      for (int i = 0; i < links->GetCount(); ++i)
        withImage += links->LinkAt(i)->GetControl()->HasImage(cvsSmall);
      Key(VK_ESCAPE);
    });
    EXPECT_EQ(used, c.Images) << c.Name;
    EXPECT_EQ(withImage, c.Images != nullptr ? 2 : 0) << c.Name;
    EXPECT_EQ(painter, c.Painter) << c.Name;
    control->Free();
  }
}

// The long form of an entry: a sub-item or a button, checked only when checked-style, its
// separator, and nothing at all for an owner without item links.
TEST_F(TabMenuTest, TheHelperMakesEntriesOfEachKind) {
  TqxBarBuiltInMenuHelper* helper = qxBarBuiltInMenuHelperInstance();
  ASSERT_NE(helper, nullptr);
  helper->CreatePopupMenu();
  struct Case {
    const char* Name;
    TqxBarBuiltInMenuItemType Type;
    bool Checked, Separator;
    TClass Class;
    bool Down;
  };
  const Case cases[] = {
      {"a button refuses to go down", bmitDefault, true, false, TqxBarButton::StaticClass(), false},
      {"a checked-style button goes down", bmitChecked, true, true, TqxBarButton::StaticClass(), true},
      {"a sub-item", bmitSubItem, true, true, TqxBarSubItem::StaticClass(), false},
  };
  int clicked = -1;
  helper->SetOnClick([&clicked](TObject* ASender) {
    clicked = static_cast<int>(static_cast<TComponent*>(ASender)->GetTag());
  });
  for (const Case& c : cases) {
    TComponent* made = helper->CreateMenuItem(helper->GetPopupMenu(), u"Entry", 40, false, c.Type, c.Checked,
                                              3, c.Separator, nullptr);
    ASSERT_NE(made, nullptr) << c.Name;
    auto* item = static_cast<TqxBarItem*>(made);
    EXPECT_EQ(item->ClassType(), c.Class) << c.Name;
    EXPECT_FALSE(item->GetEnabled()) << c.Name;
    EXPECT_EQ(item->GetImageIndex(), 3) << c.Name;
    TqxBarItemLinks* links = helper->GetPopupMenu()->GetItemLinks();
    EXPECT_EQ(links->LinkAt(links->GetCount() - 1)->GetBeginGroup(), c.Separator) << c.Name;
    if (auto* button = dynamic_cast<TqxBarButton*>(item)) {
      EXPECT_EQ(button->GetDown(), c.Down) << c.Name;
    }
  }
  EXPECT_EQ(helper->GetItems()->GetCount(), 3);
  EXPECT_EQ(helper->GetBarManager()->GetItemCount(), 0);
  TComponent* entry = helper->CreateMenuItem(u"Short", 7, false, -1);
  static_cast<TqxBarItem*>(entry)->Click();
  EXPECT_EQ(clicked, 7);
  EXPECT_EQ(helper->CreateMenuItem(Form, u"Nowhere", 1, true, bmitDefault, false, -1, false, nullptr),
            nullptr);
  EXPECT_EQ(helper->GetItems()->GetCount(), 4);
}

// Freeing every form, as the end of a program does, takes the hidden form, its manager and the
// helper along; the next menu makes them anew.
TEST_F(TabMenuTest, TheHiddenFormMayBeFreedFromOutside) {
  TkxPageControl* control = NewPageControl({u"One", u"Two"});
  OpenMenu(control, [] { Key(VK_ESCAPE); });
  TForm* hidden = qxBarBuiltInMenuForm();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->GetVisible());
  hidden->Free();
  EXPECT_EQ(qxBarBuiltInMenuHelperIfAny(), nullptr);
  OpenMenu(control, [] { kx::win::InjectClick(EntryPoint(1)); });
  EXPECT_EQ(control->GetActivePageIndex(), 1);
  EXPECT_NE(qxBarBuiltInMenuForm(), nullptr);
}

// Once the units end, the page control's own menu class is back for go dialogs made afterwards,
// and a go dialog that still holds a bar menu object shows nothing and makes nothing again.
TEST_F(TabMenuTest, AfterItsUnitsEndTheGoDialogsUseThePageControlsOwnMenu) {
  EXPECT_EQ(kxPCInternalPopupMenuClass.Class(), TkxPCqxBarInternalPopupMenu::StaticClass());
  TkxPageControl* before = NewPageControl({u"One", u"Two"});
  OpenMenu(before, [] { Key(VK_ESCAPE); });
  ASSERT_TRUE(qxUnitStarted(&kxPCqxBarPopupMenuUnit));
  ASSERT_EQ(qxStartedUnits().back(), &kxPCqxBarPopupMenuUnit);
  qxStopUnits(qxStartedUnitCount() - 2);
  EXPECT_FALSE(qxUnitStarted(&qxBarBuiltInMenuUnit));
  EXPECT_EQ(kxPCInternalPopupMenuClass.Class(), TkxPCInternalPopupMenu::StaticClass());
  EXPECT_EQ(Screen->GetFormCount(), 1) << "the hidden form went with its unit";

  const TPoint at = before->ClientToScreen(TPoint(10, 30));
  EXPECT_FALSE(before->GetController()->GetGoDialog()->Popup(at.X, at.Y));
  EXPECT_EQ(qxBarBuiltInMenuForm(), nullptr);
  EXPECT_EQ(qxBarBuiltInMenuHelperInstance(), nullptr);

  TkxPageControl* after = NewPageControl({u"One", u"Two"}, 350);
  Key(VK_ESCAPE);
  const TPoint at2 = after->ClientToScreen(TPoint(10, 30));
  EXPECT_TRUE(after->GetController()->GetGoDialog()->Popup(at2.X, at2.Y));
  Pump();
  int framework = 0;
  for (int i = 0; i < after->GetComponentCount(); ++i)
    framework += dynamic_cast<TPopupMenu*>(after->GetComponent(i)) != nullptr;
  EXPECT_EQ(framework, 1) << "the framework's menu, owned by the control";
}

} // namespace
