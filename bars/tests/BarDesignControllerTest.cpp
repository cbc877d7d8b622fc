// Customizing mode: the customizing popup of a link and what its entries do, the toolbars popup,
// deleting the selection with Del and Ctrl+Del, selecting the parent with Esc, and the last
// selected object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarTestBars.h"
#include "BarTestDesigner.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarCustomizingPopup.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDesignHelpers.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarRunTimeSelectionController.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// A control that offers every view level.
class TAllLevelsControl : public TTestBarItemControl {
  KX_CLASS(TAllLevelsControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  TqxBarItemViewLevels GetPossibleViewLevels() override {
    return {ivlLargeIconWithText, ivlLargeControlOnly, ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly};
  }
};

class TAllLevelsItem : public TTestBarItem {
  KX_CLASS(TAllLevelsItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TAllLevelsControl::StaticClass(); }
};

// A sub-item that offers its links' paint style among its customizing actions, as a button does.
class TPaintStyleSubItem : public TqxBarSubItem {
  KX_CLASS(TPaintStyleSubItem, TqxBarSubItem)
  using TqxBarSubItem::TqxBarSubItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TqxBarSubItemControl::StaticClass(); }
  TqxBarCustomizationActions GetAllowedCustomizationActions() override {
    return TqxBarSubItem::GetAllowedCustomizationActions() + caChangeButtonPaintStyle;
  }
};

// The helper of the test bar window: it forbids only what the test says.
class TTestLayoutBarDesignHelper : public TCustomqxBarControlDesignHelper {
  KX_CLASS(TTestLayoutBarDesignHelper, TCustomqxBarControlDesignHelper)
  using TCustomqxBarControlDesignHelper::TCustomqxBarControlDesignHelper;
  TqxBarCustomizationActions GetForbiddenActions() override { return Forbidden; }
  static inline TqxBarCustomizationActions Forbidden;
};

// Counts its repaints; a component, so the controller watches it being freed.
class TCountingSelectable : public TComponent, public IqxBarSelectableItem {
  KX_CLASS(TCountingSelectable, TComponent)
  using TComponent::TComponent;
  bool CanBeDeleted(bool) override { return false; }
  void DeleteFromSelection(IqxBarSelectableItem*&, bool) override {}
  void ApplyCustomizingAction(TqxBarCustomizationAction) override {}
  TqxBarManager* GetManager() override { return nullptr; }
  TPersistent* GetSelectableObject() override { return this; }
  void CollectOwnerObjects(TList*) override {}
  IqxBarSelectableItem* GetNextSelectable() override { return nullptr; }
  TPersistent* GetSelectableParent() override { return nullptr; }
  TqxBarSelectionStatus QuerySelectionStatus() override { return ssActiveSelected; }
  TqxBarCustomizationActions GetSupportedActions() override { return {}; }
  void InvalidateView() override { ++Repaints; }
  bool IsComplexSelection() override { return false; }
  bool IsActiveSelected() override { return true; }
  void ChangeSelection(TqxBarSelectionOperation) override {}
  bool SelectParent() override { return false; }
  void SelectionChanged() override {}
  int Repaints = 0;
};

} // namespace

KX_CLASS_INFO(TAllLevelsControl) {}
KX_CLASS_INFO(TAllLevelsItem) {}
KX_CLASS_INFO(TPaintStyleSubItem) {}
KX_CLASS_INFO(TTestLayoutBarDesignHelper) {}
KX_CLASS_INFO(TCountingSelectable) {}

namespace {

class BarDesignControllerTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    detail::message_box_log().clear();
    detail::message_box_answers().clear();
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetName(u"Manager");
    Form->Show();
    Pump();
    Controller = qxBarDesignControllerInstance();
    qxBarCustomizationFormClass = TqxBarCustomizationForm::StaticClass();
  }
  void TearDown() override {
    if (qxBarIsCustomizationFormActive()) Manager->Customizing(false);
    qxBarCustomizationFormClass = nullptr;
    Manager->SetDesignHelper(nullptr);
    // The controller lives for the whole process: the real helpers come back for the next tests.
    Controller->UnregisterBarControlDesignHelper(TTestLayoutBar::StaticClass(),
                                                 TTestLayoutBarDesignHelper::StaticClass());
    Controller->UnregisterBarControlDesignHelper(TqxBarControl::StaticClass(),
                                                 TTestLayoutBarDesignHelper::StaticClass());
    TTestLayoutBarDesignHelper::Forbidden = {};
    detail::message_box_answers().clear();
    BarsTest::TearDown();
  }
  void Design() {
    Manager->SetDesigning(true, false);
    Manager->SetDesignHelper(&Designer);
  }
  // A shown toolbar docked at the top, of buttons with these captions.
  TqxBar* NewToolbar(std::initializer_list<const char16_t*> ACaptions, const String& ACaption = u"Tools") {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    for (const char16_t* caption : ACaptions) {
      TqxBarItem* item = Manager->AddItem(TqxBarButton::StaticClass());
      item->SetCaption(caption);
      bar->GetItemLinks()->Add(item);
    }
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  // The designer holds these objects, the last one selected through the controller.
  void Select(std::initializer_list<TPersistent*> AObjects) {
    Designer.Selection.assign(AObjects.begin(), AObjects.end());
    IqxBarSelectableItem* last = nullptr;
    qxBarAsSelectableItem(Designer.Selection.back(), last);
    Controller->SetLastSelectedItem(last);
  }
  TqxBarItemLinks* PopupLinks() {
    TqxBarCustomizingPopup* popup = Controller->GetCustomizationPopup();
    return popup != nullptr ? popup->GetItemLinks() : nullptr;
  }
  static std::vector<std::u16string> Captions(TqxBarItemLinks* ALinks) {
    std::vector<std::u16string> result;
    for (int i = 0; ALinks != nullptr && i < ALinks->GetCount(); ++i)
      result.push_back(ALinks->LinkAt(i)->GetItem()->GetCaption());
    return result;
  }
  static TqxBarItemLink* EntryLink(TqxBarItemLinks* ALinks, const String& ACaption) {
    for (int i = 0; ALinks != nullptr && i < ALinks->GetCount(); ++i)
      if (ALinks->LinkAt(i)->GetItem()->GetCaption() == ACaption) return ALinks->LinkAt(i);
    return nullptr;
  }
  TqxBarItem* Entry(const String& ACaption) {
    TqxBarItemLink* link = EntryLink(PopupLinks(), ACaption);
    return link != nullptr ? link->GetItem() : nullptr;
  }
  static POINT ScreenPoint(TWinControl* AControl, const TRect& ARect) {
    const TPoint p = AControl->ClientToScreen(TPoint(ARect.Left + 5, ARect.Top + 5));
    return POINT{p.X, p.Y};
  }
  // Opens the customizing popup of ALink with a right click on its toolbar and clicks into the popup's
  // name entry; answers the popup, nil when it did not open or the entry did not take the focus.
  TqxBarCustomizingPopup* ClickIntoTheNameEntry(TCustomqxBarControl* AToolbar, TqxBarItemLink* ALink) {
    kx::win::InjectClick(ScreenPoint(AToolbar, ALink->GetItemRect()), VK_RBUTTON);
    Pump();
    TqxBarCustomizingPopup* popup = Controller->GetCustomizationPopup();
    TqxBarItemLink* name = EntryLink(PopupLinks(), u"&Name:");
    EXPECT_TRUE(popup != nullptr && name != nullptr) << "the popup and its name entry";
    if (popup == nullptr || name == nullptr) return nullptr;
    kx::win::InjectClick(ScreenPoint(popup, name->GetItemRect()));
    Pump();
    EXPECT_TRUE(IsChild(popup->GetHandle(), GetFocus())) << "the entry's window has the focus";
    return IsChild(popup->GetHandle(), GetFocus()) ? popup : nullptr;
  }
  void PressKey(UINT AKey, bool ACtrl = false) {
    if (ACtrl) kx::win::InjectKey(VK_CONTROL, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (ACtrl) kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }
  static bool Alive(TqxBarItemLinks* ALinks, TqxBarItemLink* ALink) { return ALinks->IndexOf(ALink) >= 0; }

  TqxBarManager* Manager = nullptr;
  TqxBarDesignController* Controller = nullptr;
  TTestDesigner Designer;
};

// --- the customizing popup's entries -----------------------------------------------------------------

TEST_F(BarDesignControllerTest, PopupEntriesFollowTheModeTheBarKindAndTheSelection) {
  const std::vector<std::u16string> runToolbar = {u"&Reset", u"&Delete", u"&Name:", u"Defa&ult style",
                                                  u"&Text Only (Always)", u"Text &Only (in Menus)",
                                                  u"Image &and Text", u"Begin a &Group"};
  const std::vector<std::u16string> runMenu = {u"&Reset", u"&Delete", u"&Name:", u"Begin a &Group"};
  const std::vector<std::u16string> adds = {u"Add &SubItem", u"Add &Button", u"Add L&argeButton", u"Add &Item"};
  const std::vector<std::u16string> designToolbarActions = {
      u"&Reset",        u"&Delete", u"Delete Item", u"Delete Link",    u"Select Link",
      u"&Caption:",     u"Defa&ult style", u"&Text Only (Always)", u"Text &Only (in Menus)",
      u"Image &and Text", u"Begin a &Group", u"&Visible"};
  const std::vector<std::u16string> designMenuActions = {u"&Reset",      u"&Delete",         u"Delete Item",
                                                         u"Delete Link", u"Select Link",     u"&Caption:",
                                                         u"Begin a &Group", u"&Visible", u"&Most recently used"};
  auto join = [](std::vector<std::u16string> A, const std::vector<std::u16string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
  };
  struct Case {
    const char* Name;
    bool Designing;
    bool Menu;
    bool TwoSelected;
    std::vector<std::u16string> Entries;
  };
  const Case cases[] = {
      {"run time, toolbar", false, false, false, runToolbar},
      {"run time, menu", false, true, false, runMenu},
      {"design time, toolbar", true, false, false, join(adds, designToolbarActions)},
      {"design time, menu", true, true, false, join(join(adds, {u"Add &Separator"}), designMenuActions)},
      {"design time, toolbar, two links", true, false, true, designToolbarActions},
  };
  TqxBar* bar = NewToolbar({u"A", u"B"});
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->GetItemLinks()->Add(bar->GetItemLinks()->LinkAt(0)->GetItem());
  menu->GetItemLinks()->Add(bar->GetItemLinks()->LinkAt(1)->GetItem());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Designing) Design();
    TCustomqxBarControl* window = bar->GetControl();
    TqxBarItemLinks* links = bar->GetItemLinks();
    if (c.Menu) {
      menu->Popup(300, 300);
      window = menu->GetItemLinks()->GetBarControl();
      links = menu->GetItemLinks();
    }
    ASSERT_NE(window, nullptr);
    TqxBarItemLink* link = links->LinkAt(1);
    if (c.Designing && c.TwoSelected)
      Select({links->LinkAt(0), link});
    else if (c.Designing)
      Select({link});
    else
      Controller->SelectItem(link, soExclusive);
    Controller->ShowCustomizePopup(window, link);
    EXPECT_EQ(Captions(PopupLinks()), c.Entries);
    TqxBarItemLink* visible = EntryLink(PopupLinks(), u"&Visible");
    EXPECT_TRUE(visible == nullptr || !visible->GetBeginGroup()) << "after Begin a Group";
    if (TqxBarCustomizingPopup* popup = Controller->GetCustomizationPopup()) popup->HideAll(bcrCancel);
    if (c.Menu && menu->GetItemLinks()->GetBarControl() != nullptr)
      menu->GetItemLinks()->GetBarControl()->HideAll(bcrCancel);
    Pump();
    EXPECT_EQ(Controller->GetCustomizationPopup(), nullptr);
  }
}

// The group entries on a bar window whose helper forbids nothing, or the begin-group entry. The
// visible entry, offered at design time only, begins a group exactly when there is no begin-group
// entry before it.
TEST_F(BarDesignControllerTest, GroupEntriesDependOnTheLinkAndOnEachOther) {
  Controller->RegisterBarControlDesignHelper(TTestLayoutBar::StaticClass(), TTestLayoutBarDesignHelper::StaticClass());
  TTestLayoutBar* bar = NewTestLayoutBar(Form, Manager, {u"A", u"B"});
  TqxBarItemLinks* links = bar->GetItemLinks();
  links->LinkAt(1)->SetBeginGroup(true);
  struct Case {
    const char* Name;
    bool Designing; // the run-time cases come first
    int Link;
    TqxBarCustomizationActions Forbidden;
    bool BeginGroupEnabled;
    bool BeginGroupDown;
  };
  const Case cases[] = {
      {"run time, first link", false, 0, {}, false, false},
      {"run time, second link", false, 1, {}, true, true},
      {"design time, first link", true, 0, {}, false, false},
      {"design time, no begin-group entry", true, 1, {caChangeBeginGroup}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Designing && !Manager->GetDesigning()) Design();
    TTestLayoutBarDesignHelper::Forbidden = c.Forbidden;
    if (c.Designing)
      Select({links->LinkAt(c.Link)});
    else
      Controller->SelectItem(links->LinkAt(c.Link), soExclusive);
    Controller->ShowCustomizePopup(bar, links->LinkAt(c.Link));
    TqxBarItem* beginGroup = Entry(u"Begin a &Group");
    const bool hasBeginGroup = !c.Forbidden.Contains(caChangeBeginGroup);
    if (!hasBeginGroup) {
      EXPECT_EQ(beginGroup, nullptr);
    } else {
      ASSERT_NE(beginGroup, nullptr);
      EXPECT_EQ(beginGroup->GetEnabled(), c.BeginGroupEnabled);
      EXPECT_EQ(static_cast<TqxBarButton*>(beginGroup)->GetDown(), c.BeginGroupDown);
    }
    TqxBarItemLink* visible = EntryLink(PopupLinks(), u"&Visible");
    if (c.Designing) {
      ASSERT_NE(visible, nullptr);
      EXPECT_EQ(visible->GetBeginGroup(), !hasBeginGroup);
    } else {
      EXPECT_EQ(visible, nullptr);
    }
    Controller->GetCustomizationPopup()->HideAll(bcrCancel);
    Pump();
  }
}

// The view levels list each level alone, down for the link's single level; a click sets the
// level alone and the entries follow.
TEST_F(BarDesignControllerTest, ViewLevelEntriesSetASingleLevel) {
  Controller->RegisterBarControlDesignHelper(TTestLayoutBar::StaticClass(), TTestLayoutBarDesignHelper::StaticClass());
  Design();
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager, true);
  auto* bar = NewObject<TTestLayoutBar>(Manager, false);
  owner->Links->SetBarControl(bar);
  bar->SetItemLinks(owner->Links.get());
  TqxBarItemLink* link = owner->Links->Add(Manager->AddItem(TAllLevelsItem::StaticClass()));
  link->SetViewLevels({ivlSmallIcon});
  bar->SetBounds(0, 0, 300, 20);
  bar->SetParent(Form);
  bar->SetVisible(true);
  bar->HandleNeeded();
  bar->UpdateBar(false);
  Select({link});
  Controller->ShowCustomizePopup(bar, link);
  TqxBarItemLink* levels = EntryLink(PopupLinks(), u"View&Levels");
  ASSERT_NE(levels, nullptr);
  EXPECT_TRUE(levels->GetBeginGroup());
  TqxBarItemLinks* entries = static_cast<TCustomqxBarSubItem*>(levels->GetItem())->GetItemLinks();
  EXPECT_EQ(Captions(entries),
            (std::vector<std::u16string>{u"ivlLargeIconWithText ONLY", u"ivlLargeControlOnly ONLY",
                                         u"ivlSmallIconWithText ONLY", u"ivlSmallIcon ONLY",
                                         u"ivlControlOnly ONLY"}));
  auto down = [&] {
    std::vector<bool> result;
    for (int i = 0; i < entries->GetCount(); ++i)
      result.push_back(static_cast<TqxBarButton*>(entries->LinkAt(i)->GetItem())->GetDown());
    return result;
  };
  EXPECT_EQ(down(), (std::vector<bool>{false, false, false, true, false}));
  entries->LinkAt(1)->GetItem()->Click();
  EXPECT_EQ(link->GetViewLevels(), TqxBarItemViewLevels{ivlLargeControlOnly});
  EXPECT_EQ(down(), (std::vector<bool>{false, true, false, false, false}));
}

// The paint-style entries of a link's customizing popup can be chosen only when its item lets the
// paint style change: a button does, another item offering them does not.
TEST_F(BarDesignControllerTest, PaintStyleEntriesAreEnabledOnlyWhereTheItemAllowsThePaintStyle) {
  TqxBar* bar = NewToolbar({u"Button"});
  TqxBarItem* sub = Manager->AddItem(TPaintStyleSubItem::StaticClass());
  sub->SetCaption(u"Sub");
  bar->GetItemLinks()->Add(sub);
  Pump();
  Manager->Customizing(true);
  Pump();
  const std::u16string styles[] = {u"Defa&ult style", u"&Text Only (Always)", u"Text &Only (in Menus)",
                                   u"Image &and Text"};
  for (const auto& [index, enabled] : {std::pair{0, true}, std::pair{1, false}}) {
    TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(index);
    SCOPED_TRACE(index == 0 ? "the button" : "the sub-item");
    const TPoint on = bar->GetControl()->ClientToScreen(link->GetItemRect().CenterPoint());
    kx::win::InjectMouseMove(POINT{on.X, on.Y});
    kx::win::InjectMouseButton(VK_RBUTTON, true);
    kx::win::InjectMouseButton(VK_RBUTTON, false);
    Pump();
    for (const auto& caption : styles) {
      TqxBarItem* entry = Entry(caption);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->GetEnabled(), enabled);
    }
    if (TqxBarCustomizingPopup* popup = Controller->GetCustomizationPopup()) popup->HideAll(bcrCancel);
    Pump();
  }
}

// "Group" walks the list from its end: the selected link with the lowest index starts the group.
TEST_F(BarDesignControllerTest, GroupingTheSelectedLinksStartsAtTheFirstOfThem) {
  Controller->RegisterBarControlDesignHelper(TqxBarControl::StaticClass(), TTestLayoutBarDesignHelper::StaticClass());
  Design();
  TqxBar* bar = NewToolbar({u"0", u"1", u"2", u"3", u"4", u"5", u"6"});
  TqxBarItemLinks* links = bar->GetItemLinks();
  links->LinkAt(6)->SetButtonGroup(bgpMember);
  Select({links->LinkAt(2), links->LinkAt(4), links->LinkAt(5)});
  Controller->ShowCustomizePopup(bar->GetControl(), links->LinkAt(4));
  TqxBarItemLink* groupMenu = EntryLink(PopupLinks(), u"ButtonG&roup");
  ASSERT_NE(groupMenu, nullptr);
  TqxBarItemLinks* entries = static_cast<TCustomqxBarSubItem*>(groupMenu->GetItem())->GetItemLinks();
  EXPECT_EQ(Captions(entries), (std::vector<std::u16string>{u"bgpNone", u"bgpStart", u"bgpMember", u"Group", u"Ungroup"}));
  EntryLink(entries, u"Group")->GetItem()->Click();
  std::vector<TqxBarButtonGroupPosition> groups;
  for (int i = 0; i < links->GetCount(); ++i) groups.push_back(links->LinkAt(i)->GetButtonGroup());
  EXPECT_EQ(groups, (std::vector<TqxBarButtonGroupPosition>{bgpNone, bgpNone, bgpStart, bgpNone, bgpMember,
                                                             bgpMember, bgpMember}));
}

// The caption entry: an empty text is refused with a message; at run time the text names the
// link, at design time it captions the item and every selected link's item follows.
TEST_F(BarDesignControllerTest, CaptionEntryRenamesAndRefusesAnEmptyName) {
  TqxBar* bar = NewToolbar({u"A", u"B"});
  TqxBarItemLinks* links = bar->GetItemLinks();
  TqxBarItemLink* link = links->LinkAt(1);
  Controller->SelectItem(link, soExclusive);
  Controller->ShowCustomizePopup(bar->GetControl(), link);
  auto* edit = dynamic_cast<TqxBarEdit*>(Entry(u"&Name:"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), u"B");
  edit->SetText(u"");
  Pump();
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"A command name cannot be blank. Please enter a name.");
  EXPECT_EQ(detail::message_box_log()[0].Type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(link->GetCaption(), u"B");
  EXPECT_EQ(Controller->GetCustomizationPopup(), nullptr) << "the popup closes first";

  Controller->ShowCustomizePopup(bar->GetControl(), link);
  static_cast<TqxBarEdit*>(Entry(u"&Name:"))->SetText(u"Mine");
  EXPECT_EQ(link->GetUserCaption(), u"Mine");
  EXPECT_EQ(link->GetItem()->GetCaption(), u"B") << "the run-time name is the link's own";
  Controller->GetCustomizationPopup()->HideAll(bcrCancel);
  Pump();

  Design();
  Select({link, links->LinkAt(0)});
  Controller->ShowCustomizePopup(bar->GetControl(), links->LinkAt(0));
  static_cast<TqxBarEdit*>(Entry(u"&Caption:"))->SetText(u"Both");
  EXPECT_EQ(links->LinkAt(0)->GetItem()->GetCaption(), u"Both");
  EXPECT_EQ(link->GetItem()->GetCaption(), u"Both");
}

// Leaving the name entry of a floating toolbar's link for another entry gives the focus back to
// the customization dialog, which comes forward: the toolbar the popup was opened from stays above
// it.
TEST_F(BarDesignControllerTest, LeavingTheNameEntryKeepsItsToolbarAboveTheDialog) {
  TqxBar* bar = NewToolbar({u"A", u"B"});
  bar->SetFloatLeft(150);
  bar->SetFloatTop(150);
  bar->SetDockingStyle(dsNone);
  Pump();
  Manager->Customizing(true);
  Pump();
  TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm();
  ASSERT_NE(dialog, nullptr);
  dialog->SwitchToItemsPage();
  auto* items = static_cast<TqxBarCustomizationForm*>(dialog)->lbItems;
  items->SetFocus();
  Pump();
  TCustomqxBarControl* toolbar = bar->GetControl();
  ASSERT_TRUE(toolbar != nullptr && toolbar->GetDockingStyle() == dsNone);
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  TqxBarCustomizingPopup* popup = ClickIntoTheNameEntry(toolbar, link);
  ASSERT_NE(popup, nullptr);
  TqxBarItemLink* group = EntryLink(PopupLinks(), u"Begin a &Group");
  ASSERT_NE(group, nullptr);
  kx::win::InjectClick(ScreenPoint(popup, group->GetItemRect()));
  Pump();
  EXPECT_TRUE(link->GetBeginGroup());
  EXPECT_EQ(GetFocus(), items->GetHandle());
  EXPECT_EQ(GetActiveWindow(), dialog->GetHandle());
  std::vector<HWND> order;
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
    if (w == toolbar->GetHandle() || w == dialog->GetHandle()) order.push_back(w);
  EXPECT_EQ(order, (std::vector<HWND>{toolbar->GetHandle(), dialog->GetHandle()}));
}

// The name entry of the customizing popup takes what the user types there: the keys reach its edit
// although the manager is customizing, and Return names the link.
TEST_F(BarDesignControllerTest, TypingInTheNameEntryRenamesTheLink) {
  TqxBar* bar = NewToolbar({u"A", u"B"});
  Manager->Customizing(true);
  Pump();
  TCustomqxBarControl* toolbar = bar->GetControl();
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  TqxBarCustomizingPopup* popup = ClickIntoTheNameEntry(toolbar, link);
  ASSERT_NE(popup, nullptr);
  for (UINT key : {UINT(VK_END), UINT(VK_BACK)}) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
  kx::win::InjectText(u"Bold");
  Pump();
  EXPECT_EQ(GetWindowTextLengthW(GetFocus()), 4) << "the edit shows what was typed";
  EXPECT_EQ(link->GetCaption(), u"B") << "nothing is named before Return";
  kx::win::InjectKey(VK_RETURN, true);
  kx::win::InjectKey(VK_RETURN, false);
  Pump();
  EXPECT_EQ(link->GetUserCaption(), u"Bold");
  EXPECT_EQ(link->GetCaption(), u"Bold");
  EXPECT_EQ(Controller->GetCustomizationPopup(), nullptr) << "Return closes the popup";
}

// "Add &Button" adds a real button right after the customized link, named by the designer.
TEST_F(BarDesignControllerTest, AnAddItemEntryInsertsANewItemAfterTheLink) {
  Design();
  TqxBar* bar = NewToolbar({u"A", u"B"});
  TqxBarItemLinks* links = bar->GetItemLinks();
  Select({links->LinkAt(0)});
  Controller->ShowCustomizePopup(bar->GetControl(), links->LinkAt(0));
  const int items = Manager->GetItemCount();
  Entry(u"Add &Button")->Click();
  Pump();
  ASSERT_EQ(links->GetCount(), 3);
  TqxBarItem* added = links->LinkAt(1)->GetItem();
  EXPECT_EQ(added->ClassType(), TqxBarButton::StaticClass());
  EXPECT_EQ(added->GetName(), u"qxBarButton7") << "the designer names it";
  EXPECT_EQ(added->GetOwner(), Form);
  EXPECT_EQ(Manager->GetItemCount(), items + 1) << "a real item, in the manager's list";
}

// The add-item entries add nothing to a frame inlined into a form being designed: they are
// disabled there and "Add &Item" lists no item classes.
TEST_F(BarDesignControllerTest, AddItemEntriesAreDisabledForAnInlinedFrame) {
  Design();
  Form->SetDesigning(true, false);
  TqxBar* bar = NewToolbar({u"A"});
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(0);
  for (const bool inlined : {false, true}) {
    SCOPED_TRACE(inlined ? "an inlined frame" : "a form");
    Form->SetInline(inlined);
    Select({link});
    Controller->ShowCustomizePopup(bar->GetControl(), link);
    for (const char16_t* caption : {u"Add &SubItem", u"Add &Button", u"Add L&argeButton", u"Add &Item"}) {
      TqxBarItem* entry = Entry(caption);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->GetEnabled(), !inlined);
    }
    const int classes = static_cast<TCustomqxBarSubItem*>(Entry(u"Add &Item"))->GetItemLinks()->GetCount();
    EXPECT_EQ(classes > 0, !inlined);
    Controller->GetCustomizationPopup()->HideAll(bcrCancel);
    Pump();
  }
}

// --- deleting with the keyboard ------------------------------------------------------------------------

// Del deletes links: a selected link, or every link of a selected item (asking first when there
// are several), and the next surviving sibling is selected; Ctrl+Del deletes whole items.
TEST_F(BarDesignControllerTest, DelDeletesLinksAndCtrlDelWholeItems) {
  Design();
  TqxBar* bar = NewToolbar({u"A", u"B", u"C"});
  TqxBar* other = NewToolbar({}, u"Other");
  TqxBarItemLinks* links = bar->GetItemLinks();
  TqxBarItem* b = links->LinkAt(1)->GetItem();
  other->GetItemLinks()->Add(b);
  Form->SetFocus();
  Pump();

  Select({b});
  detail::message_box_answers().push_back(IDNO);
  PressKey(VK_DELETE);
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"One of the selected objects is an item which has several links. "
                                               u"Are you sure you want to delete these links?");
  EXPECT_EQ(links->GetCount(), 3) << "No keeps everything";

  Select({b});
  detail::message_box_answers().push_back(IDYES);
  PressKey(VK_DELETE);
  EXPECT_EQ(Captions(links), (std::vector<std::u16string>{u"A", u"C"}));
  EXPECT_EQ(other->GetItemLinks()->GetCount(), 0);
  EXPECT_EQ(Manager->IndexOfItem(b), 1) << "the item stays";

  Select({links->LinkAt(0)});
  PressKey(VK_DELETE);
  EXPECT_EQ(Captions(links), std::vector<std::u16string>{u"C"});
  EXPECT_EQ(Controller->GetLastSelectedItem(), static_cast<IqxBarSelectableItem*>(links->LinkAt(0)))
      << "the next link is selected";
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{links->LinkAt(0)->GetItem()}) << "through its item";

  TqxBarItem* c = links->LinkAt(0)->GetItem();
  Select({links->LinkAt(0)});
  PressKey(VK_DELETE);
  EXPECT_EQ(links->GetCount(), 0);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{bar}) << "no sibling left: the parent";

  bar->GetItemLinks()->Add(c);
  other->GetItemLinks()->Add(c);
  Select({c});
  PressKey(VK_DELETE, true);
  EXPECT_EQ(Manager->IndexOfItem(c), -1);
  EXPECT_EQ(links->GetCount(), 0);
  EXPECT_EQ(other->GetItemLinks()->GetCount(), 0);
  EXPECT_EQ(detail::message_box_log().size(), 2u) << "Ctrl+Del asks nothing";
}

// Nothing deletable: Del answers False and goes on to the focused control; Esc selects the parent.
TEST_F(BarDesignControllerTest, UndeletableSelectionLetsDelThroughAndEscSelectsTheParent) {
  Design();
  TqxBar* bar = NewToolbar({u"A"});
  auto* edit = NewObject<TEdit>(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 200, 100, 24);
  edit->SetText(u"abc");
  edit->SetFocus();
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  Pump();
  TqxBarItem* item = bar->GetItemLinks()->LinkAt(0)->GetItem();
  Designer.Undeletable = item;
  Select({item});
  EXPECT_FALSE(Controller->DeleteSelectedObjects(true, true));
  PressKey(VK_DELETE);
  EXPECT_EQ(edit->GetText(), u"bc") << "the key reached the edit";
  EXPECT_EQ(Manager->IndexOfItem(item), 0);

  Select({bar->GetItemLinks()->LinkAt(0)});
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{bar}) << "the link's parent";
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{bar->GetSelectableParent()}) << "the bar's parent";
}

// Esc on a link clicked at design time leaves no item control selected on the bar.
TEST_F(BarDesignControllerTest, EscOnAClickedLinkLeavesNoSelectedItemControl) {
  Design();
  TqxBar* bar = NewToolbar({u"A", u"B"});
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  kx::win::InjectClick(ScreenPoint(bar->GetControl(), link->GetItemRect()));
  Pump();
  ASSERT_EQ(Manager->GetSelectedItem(), link->GetControl());
  Select({link});
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{bar});
  EXPECT_EQ(Manager->GetSelectedItem(), nullptr);
  EXPECT_EQ(bar->GetControl()->GetSelectedLink(), nullptr);
}

// A pass that holds a bar and one of its links (Del, not Ctrl+Del, so no owner check drops the
// link): deleting the bar frees the link, which the pass then leaves alone.
TEST_F(BarDesignControllerTest, APassHoldingABarAndItsLinkDeletesBoth) {
  Design();
  TqxBar* bar = NewToolbar({u"A", u"B"});
  TqxBar* next = NewToolbar({u"C"}, u"Next");
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  Designer.Selection = {link, bar};
  Controller->SetLastSelectedItem(bar);
  EXPECT_TRUE(Controller->DeleteSelectedObjects(false, false));
  ASSERT_EQ(Manager->GetBars()->GetCount(), 1);
  EXPECT_EQ(Manager->GetBars()->BarAt(0), next);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{next});
  EXPECT_EQ(Controller->GetLastSelectedItem(), static_cast<IqxBarSelectableItem*>(next));
}

// At run time a link is deleted only while the manager customizes: afterwards a Del typed into an
// edit belongs to the edit.
TEST_F(BarDesignControllerTest, RunTimeDelDeletesOnlyWhileCustomizing) {
  TqxBar* bar = NewToolbar({u"A", u"B", u"C"});
  TqxBarItemLinks* links = bar->GetItemLinks();
  auto* edit = NewObject<TEdit>(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 200, 100, 24);
  edit->SetText(u"abc");
  Pump();

  Manager->Customizing(true);
  ASSERT_TRUE(Manager->GetIsCustomizing());
  ASSERT_TRUE(qxBarIsCustomizationFormActive());
  auto* selection = dynamic_cast<TqxBarRunTimeSelectionController*>(Manager->GetDesignHelper());
  ASSERT_NE(selection, nullptr) << "the dialog's run-time selection is the designer";
  Pump();
  Controller->SelectItem(links->LinkAt(1), soExclusive);
  EXPECT_TRUE(selection->IsComponentSelected(links->LinkAt(1)->GetItem()));
  // The customized form is disabled meanwhile, the keyboard is the dialog's: the link goes by
  // its customizing popup.
  const TPoint on_b = bar->GetControl()->ClientToScreen(links->LinkAt(1)->GetItemRect().CenterPoint());
  kx::win::InjectMouseMove(POINT{on_b.X, on_b.Y});
  kx::win::InjectMouseButton(VK_RBUTTON, true);
  kx::win::InjectMouseButton(VK_RBUTTON, false);
  Pump();
  TqxBarItemLink* entry = EntryLink(PopupLinks(), u"&Delete");
  ASSERT_NE(entry, nullptr);
  kx::win::InjectClick(ScreenPoint(entry->GetBarControl(), entry->GetItemRect()));
  Pump();
  EXPECT_EQ(Captions(links), (std::vector<std::u16string>{u"A", u"C"}));

  Controller->SelectItem(links->LinkAt(1), soExclusive);
  qxBarActiveCustomizationForm()->Free();
  EXPECT_FALSE(Manager->GetIsCustomizing()) << "closing the dialog ends customizing";
  EXPECT_EQ(Manager->GetDesignHelper(), nullptr);
  EXPECT_EQ(Controller->GetLastSelectedItem(), nullptr);
  edit->SetText(u"abc");
  edit->SetFocus();
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  Pump();
  PressKey(VK_DELETE);
  EXPECT_EQ(Captions(links), (std::vector<std::u16string>{u"A", u"C"}));
  EXPECT_EQ(edit->GetText(), u"bc");
}

// While customizing, the open dialog owns the pop-ups, and the manager's selected link is the last
// selected object only when that is one of its own links.
TEST_F(BarDesignControllerTest, TheDialogOwnsPopupsAndTheManagerAnswersItsOwnSelectedLink) {
  TqxBar* bar = NewToolbar({u"A", u"B"});
  auto* otherForm = NewObject<TForm>(Application);
  auto* other = NewObject<TqxBarManager>(otherForm);
  TqxBar* otherBar = other->GetBars()->Add();
  otherBar->GetItemLinks()->Add(other->AddButton());
  const HWND before = Manager->PopupOwnerWindow();

  Manager->Customizing(true);
  ASSERT_TRUE(qxBarIsCustomizationFormActive());
  EXPECT_EQ(Manager->PopupOwnerWindow(), qxBarActiveCustomizationForm()->GetHandle());
  EXPECT_EQ(other->PopupOwnerWindow(), otherForm->GetHandle()) << "the other manager is not customizing";

  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  Controller->SelectItem(link, soExclusive);
  EXPECT_EQ(Manager->GetSelectedItemLink(), link);
  EXPECT_EQ(other->GetSelectedItemLink(), nullptr) << "a link of another manager";
  Controller->SelectItem(otherBar->GetItemLinks()->LinkAt(0), soExclusive);
  EXPECT_EQ(Manager->GetSelectedItemLink(), nullptr);
  EXPECT_EQ(other->GetSelectedItemLink(), otherBar->GetItemLinks()->LinkAt(0));
  Controller->SelectItem(bar, soExclusive);
  EXPECT_EQ(Manager->GetSelectedItemLink(), nullptr) << "a bar is no link";

  Manager->Customizing(false);
  EXPECT_EQ(Manager->PopupOwnerWindow(), before);
  other->Free();
}

// --- right clicks ----------------------------------------------------------------------------------------

// Outside customizing a right click on a toolbar or a dock lists the closeable, shown, unmerged
// bars; "&Customize..." ends the list and opens the dialog, and is disabled while it is open.
TEST_F(BarDesignControllerTest, RightClickOutsideCustomizingListsTheToolbars) {
  TqxBar* tools = NewToolbar({u"A"}, u"Tools");
  TqxBar* hidden = NewToolbar({u"B"}, u"Hidden");
  hidden->SetHidden(true);
  TqxBar* menu = NewToolbar({u"C"}, u"Menu");
  menu->SetIsMainMenu(true);
  TqxBar* off = NewToolbar({u"D"}, u"Off");
  off->SetVisible(false);
  TqxBar* merged = NewToolbar({u"E"}, u"Merged");
  merged->GetMergeData()->MergedWith = tools;
  Pump();
  auto toolbars = [&] {
    TCustomqxBarControl* popup = qxBarGetActiveBarControl();
    return popup != nullptr && dynamic_cast<TqxBarToolbarsPopup*>(popup) != nullptr ? popup->GetItemLinks()
                                                                                   : nullptr;
  };
  TCustomqxBarControl* window = tools->GetControl();
  ASSERT_NE(window, nullptr);
  const TRect area = tools->GetItemLinks()->LinkAt(0)->GetItemRect();
  kx::win::InjectClick(ScreenPoint(window, area), VK_RBUTTON);
  Pump();
  TqxBarItemLinks* links = toolbars();
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(Captions(links), (std::vector<std::u16string>{u"Tools", u"Off", u"&Customize..."}));
  EXPECT_TRUE(static_cast<TqxBarButton*>(links->LinkAt(0)->GetItem())->GetDown());
  EXPECT_FALSE(static_cast<TqxBarButton*>(links->LinkAt(1)->GetItem())->GetDown());
  EXPECT_TRUE(links->LinkAt(2)->GetBeginGroup());
  links->LinkAt(1)->GetItem()->Click();
  EXPECT_TRUE(off->GetVisible());
  qxBarGetActiveBarControl()->HideAll(bcrCancel);
  Pump();

  TqxDockControl* dock = Manager->GetBars()->GetDockControl(dsTop);
  ASSERT_NE(dock, nullptr);
  const POINT below = ScreenPoint(dock, TRect(dock->GetWidth() - 20, 0, 0, 0));
  kx::win::InjectClick(below, VK_RBUTTON);
  Pump();
  links = toolbars();
  ASSERT_NE(links, nullptr);
  TqxBarItem* customize = EntryLink(links, u"&Customize...")->GetItem();
  EXPECT_TRUE(customize->GetEnabled());
  customize->Click();
  Pump();
  EXPECT_TRUE(qxBarIsCustomizationFormActive());
  EXPECT_TRUE(Manager->GetIsCustomizing());

  TqxBarItemLinks* again = NewObject<TTestLinksOwner>(Form, Manager)->Links.get();
  Controller->InitToolBarPopup(again);
  EXPECT_FALSE(EntryLink(again, u"&Customize...")->GetItem()->GetEnabled()) << "the dialog is open";
  merged->GetMergeData()->MergedWith = nullptr;
}

// The toolbars popup's entries hear of their bars going: the entry of a bar freed while the popup
// is open does nothing when clicked, and the other entries still show and hide their bars.
TEST_F(BarDesignControllerTest, AToolbarsPopupEntryWhoseBarWentDoesNothing) {
  TqxBar* tools = NewToolbar({u"A"}, u"Tools");
  TqxBar* gone = NewToolbar({u"B"}, u"Gone");
  Pump();
  auto openPopup = [&] {
    kx::win::InjectClick(ScreenPoint(tools->GetControl(), tools->GetItemLinks()->LinkAt(0)->GetItemRect()),
                         VK_RBUTTON);
    Pump();
    TCustomqxBarControl* popup = qxBarGetActiveBarControl();
    return dynamic_cast<TqxBarToolbarsPopup*>(popup);
  };
  TqxBarToolbarsPopup* popup = openPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(Captions(popup->GetItemLinks()),
            (std::vector<std::u16string>{u"Tools", u"Gone", u"&Customize..."}));
  gone->Free();
  TqxBar* fresh = NewToolbar({u"C"}, u"Fresh");
  fresh->SetVisible(false);
  Pump();
  ASSERT_EQ(qxBarGetActiveBarControl(), popup) << "the popup is still open";
  kx::win::InjectClick(ScreenPoint(popup, EntryLink(popup->GetItemLinks(), u"Gone")->GetItemRect()));
  Pump();
  EXPECT_FALSE(fresh->GetVisible());
  EXPECT_TRUE(tools->GetVisible());
  popup = openPopup();
  ASSERT_NE(popup, nullptr);
  kx::win::InjectClick(ScreenPoint(popup, EntryLink(popup->GetItemLinks(), u"Fresh")->GetItemRect()));
  Pump();
  EXPECT_TRUE(fresh->GetVisible());
}

// While customizing, a right click in a sub-item's empty menu opens the sub-item's popup.
TEST_F(BarDesignControllerTest, ARightClickInAnEmptyMenuWhileCustomizingOpensItsSubItemsPopup) {
  TqxBar* bar = NewToolbar({u"A"});
  auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  sub->SetCaption(u"S");
  bar->GetItemLinks()->Add(sub);
  Pump();
  Manager->Customizing(true);
  Pump();
  TqxBarItemLink* s = bar->GetItemLinks()->LinkAt(1);
  kx::win::InjectClick(ScreenPoint(bar->GetControl(), s->GetItemRect()));
  Pump();
  TCustomqxBarControl* menu = sub->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Controller->GetCustomizationPopup(), nullptr);
  kx::win::InjectClick(ScreenPoint(menu, menu->GetItemsRect()), VK_RBUTTON);
  Pump();
  ASSERT_NE(Controller->GetCustomizationPopup(), nullptr);
  EXPECT_EQ(Controller->GetCustomizingItemLink(), s);
  // Its delete entry takes the sub-item's link, and with it the control that opened the menu.
  TqxBarItemLink* entry = EntryLink(PopupLinks(), u"&Delete");
  ASSERT_NE(entry, nullptr);
  kx::win::InjectClick(ScreenPoint(entry->GetBarControl(), entry->GetItemRect()));
  Pump();
  EXPECT_EQ(Captions(bar->GetItemLinks()), std::vector<std::u16string>{u"A"});
  EXPECT_EQ(sub->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_EQ(Controller->GetCustomizationPopup(), nullptr);
}

// At design time a right click on a link selects it and opens its customizing popup.
TEST_F(BarDesignControllerTest, RightClickWhileDesigningOpensTheLinksPopup) {
  Design();
  TqxBar* bar = NewToolbar({u"A", u"B"});
  TCustomqxBarControl* window = bar->GetControl();
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  kx::win::InjectClick(ScreenPoint(window, link->GetItemRect()), VK_RBUTTON);
  Pump();
  ASSERT_NE(Controller->GetCustomizationPopup(), nullptr);
  EXPECT_EQ(Controller->GetCustomizingItemLink(), link);
  EXPECT_TRUE(link->IsActiveSelected());
  EXPECT_TRUE(Controller->IsItemLinkCustomized());
  EXPECT_NE(Entry(u"Delete Link"), nullptr);
}

// Filling the popup reports nothing to those who follow the manager's item list; adding a button
// through it reports one change, once the button is made and named.
TEST_F(BarDesignControllerTest, ThePopupReportsOnlyTheItemItAdds) {
  Design();
  TqxBar* bar = NewToolbar({u"A", u"B"});
  struct Listener {
    std::vector<std::pair<TComponent*, TkxComponentCollectionNotification>> Heard;
    void Changed(TObject*, TComponent* AItem, TkxComponentCollectionNotification AAction) {
      Heard.emplace_back(AItem, AAction);
    }
  } listener;
  Manager->SetOnItemListChanged(TkxComponentListChangeEvent(&listener, &Listener::Changed));
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  kx::win::InjectClick(ScreenPoint(bar->GetControl(), link->GetItemRect()), VK_RBUTTON);
  Pump();
  ASSERT_NE(Controller->GetCustomizationPopup(), nullptr);
  EXPECT_TRUE(listener.Heard.empty());
  TqxBarItemLink* add = EntryLink(PopupLinks(), u"Add &Button");
  ASSERT_NE(add, nullptr);
  kx::win::InjectClick(ScreenPoint(add->GetBarControl(), add->GetItemRect()));
  Pump();
  ASSERT_EQ(bar->GetItemLinks()->GetCount(), 3);
  ASSERT_EQ(listener.Heard.size(), 1u);
  EXPECT_EQ(listener.Heard[0].first, nullptr);
  EXPECT_EQ(listener.Heard[0].second, ccnChanged);
  Manager->SetOnItemListChanged(nullptr);
}

// The entries of the popups a user opens at run time are the library's own: they come and go
// through the manager's item list unreported (a handler there would run while an entry is half
// made). The toolbars popup of a right click, and the mark's popup with its quick-access menu.
TEST_F(BarDesignControllerTest, TheRunTimePopupsEntriesComeAndGoUnreported) {
  Manager->SetStyle(bmsFlat);
  TqxBar* bar = NewToolbar({u"A", u"B"});
  Pump();
  int heard = 0;
  Manager->SetOnItemListChanged(TkxComponentListChangeEvent(
      [&heard](TObject*, TComponent*, TkxComponentCollectionNotification) { ++heard; }));
  kx::win::InjectClick(ScreenPoint(bar->GetControl(), bar->GetItemLinks()->LinkAt(0)->GetItemRect()),
                       VK_RBUTTON);
  Pump();
  ASSERT_NE(dynamic_cast<TqxBarToolbarsPopup*>(qxBarGetActiveBarControl()), nullptr);
  PressKey(VK_ESCAPE);
  auto* toolbar = static_cast<TqxBarControl*>(bar->GetControl());
  ASSERT_TRUE(toolbar->HasMark());
  const TRect mark = toolbar->GetMarkScreenRect();
  kx::win::InjectClick(POINT{(mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2});
  Pump();
  PressKey(VK_DOWN);
  const auto quickAccessOpen = [] {
    TCustomqxBarControl* menu = qxBarGetActiveBarControl();
    TqxBarItemLinks* links = menu != nullptr ? menu->GetItemLinks() : nullptr;
    for (int i = 0; links != nullptr && i < links->GetCount(); ++i)
      if (dynamic_cast<TqxBarQuickCustItem*>(links->LinkAt(i)->GetItem()) != nullptr) return true;
    return false;
  };
  EXPECT_TRUE(quickAccessOpen()) << "the quick-access menu is open";
  for (int i = 0; i < 3; ++i) PressKey(VK_ESCAPE);
  EXPECT_EQ(heard, 0);
  Manager->SetOnItemListChanged(nullptr);
}

// --- the last selected object ----------------------------------------------------------------------------

TEST_F(BarDesignControllerTest, LastSelectedObjectRepaintsOnlyOnAChangeAndForgetsAFreedOne) {
  auto* first = NewObject<TCountingSelectable>(Form);
  auto* second = NewObject<TCountingSelectable>(Form);
  Controller->SelectItem(first, soExclusive);
  EXPECT_EQ(first->Repaints, 1);
  Controller->SelectItem(first, soAdd);
  EXPECT_EQ(first->Repaints, 1) << "selecting it again repaints nothing";
  Controller->SelectItem(second, soExclusive);
  EXPECT_EQ(first->Repaints, 2);
  EXPECT_EQ(second->Repaints, 1);
  EXPECT_TRUE(Controller->IsItemLastSelected(second));
  second->Free();
  EXPECT_EQ(Controller->GetLastSelectedItem(), nullptr);
}

} // namespace
