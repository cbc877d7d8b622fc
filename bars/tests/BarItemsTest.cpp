/*
 * Exercises bar items through a manager created afresh for each test: button groups, hints,
 * clicks, actions, copying, links and the special rules of some item kinds. A typical test sets
 * one property and checks what follows in others, so the order of the setters matters. Actions get
 * the most attention: values flow from an action to the items linked to it, and from an item to an
 * action through Assign, while a click ends either in the item's own handler or in the action. Two
 * small classes swap in another action link, to show that a single value can be kept out of that
 * flow.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "platform/framework/ActnList.h"

#include "BarTestSupport.h"

namespace {

// A link that leaves the caption to the button: the action's caption never reaches it.
class TOwnCaptionActionLink : public TqxBarItemActionLink {
  KX_CLASS(TOwnCaptionActionLink, TqxBarItemActionLink)
  using TqxBarItemActionLink::TqxBarItemActionLink;
  // The answer governs later changes only: the caption the action has when it is assigned is still
  // taken over, and from then on the button stores its caption itself.
  bool IsCaptionLinked() override { return false; }
};

class TOwnCaptionButton : public TqxBarButton {
  KX_CLASS(TOwnCaptionButton, TqxBarButton)
  using TqxBarButton::TqxBarButton;

protected:
  // Naming the class here is all it takes for the button to get the other link; the button adds
  // nothing else of its own.
  TqxBarItemActionLinkClass GetActionLinkClass() override { return TOwnCaptionActionLink::StaticClass(); }
};

class BarItemsTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
  }
  TqxBarButton* NewButton(TqxBarButtonStyle AStyle, int AGroupIndex = 0) {
    auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    // The style goes in before the group, since a style that is not checked keeps no group:
    // NewButton(bsDefault, 3) ends with group 0.
    button->SetButtonStyle(AStyle);
    button->SetGroupIndex(AGroupIndex);
    return button;
  }
  TqxBarManager* Manager = nullptr;
};

TEST_F(BarItemsTest, CheckedButtonsOfAGroupReleaseEachOther) {
  TqxBarButton* a = NewButton(bsChecked, 1);
  // The two checked styles are mixed on purpose: what ties buttons together is the group index,
  // not the style.
  TqxBarButton* b = NewButton(bsCheckedDropDown, 1);
  TqxBarButton* other_group = NewButton(bsChecked, 2);
  other_group->SetDown(true);
  a->SetDown(true);
  b->SetDown(true);
  EXPECT_FALSE(a->GetDown());
  EXPECT_TRUE(b->GetDown());
  EXPECT_TRUE(other_group->GetDown()) << "another group";
  a->Click();
  EXPECT_TRUE(a->GetDown());
  EXPECT_FALSE(b->GetDown());

  // The only down button of a group stays down, unless the group allows all up.
  a->SetDown(false);
  EXPECT_TRUE(a->GetDown());
  a->Click();
  EXPECT_TRUE(a->GetDown());
  // Set on b although a is the button that is down. The setting reaches a as well, which is why
  // the next click can release it.
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->GetAllowAllUp()) << "shared by the group";
  EXPECT_FALSE(other_group->GetAllowAllUp());
  a->Click();
  EXPECT_FALSE(a->GetDown());

  // Without a group a checked button goes up and down freely.
  TqxBarButton* alone = NewButton(bsChecked);
  alone->Click();
  EXPECT_TRUE(alone->GetDown());
  alone->Click();
  EXPECT_FALSE(alone->GetDown());
}

TEST_F(BarItemsTest, OnlyCheckedStylesGoDownOrKeepAGroup) {
  TqxBarButton* plain = NewButton(bsDefault, 3);
  EXPECT_EQ(plain->GetGroupIndex(), 0);
  plain->SetDown(true);
  EXPECT_FALSE(plain->GetDown());
  plain->Click();
  EXPECT_FALSE(plain->GetDown());
  EXPECT_EQ(NewButton(bsDropDown, 3)->GetGroupIndex(), 0);

  TqxBarButton* checked = NewButton(bsChecked, 3);
  EXPECT_EQ(checked->GetGroupIndex(), 3);
  checked->SetDown(true);
  checked->SetGroupIndex(4);
  EXPECT_FALSE(checked->GetDown()) << "a new group releases the button";
  // Puts the button down again, because the change of group has just released it; otherwise the
  // check after the change of style would prove nothing.
  checked->SetDown(true);
  checked->SetButtonStyle(bsCheckedDropDown);
  EXPECT_FALSE(checked->GetDown()) << "a new style releases the button";
  EXPECT_EQ(checked->GetButtonStyle(), bsCheckedDropDown);
}

TEST_F(BarItemsTest, AnUntouchedHintFollowsTheCaption) {
  struct Case {
    const char16_t *OldCaption, *Hint, *NewCaption, *Expected;
  };
  // A hint follows when its part before the bar equals the old caption without its ampersand and
  // trailing dots, and then only that part is replaced. With "&Save" and "Save|Writes the file",
  // the new caption "&Keep" gives "Keep|Writes the file". "Stores it|Save" stays, because "Save"
  // stands only behind the bar. In "A&&B" the doubled ampersand means one literal ampersand, so
  // the hint "A&B" matches.
  const Case cases[] = {
      {u"", u"", u"&Open...", u"Open"},
      {u"&Save", u"Save", u"Save &as...", u"Save as"},
      {u"&Save", u"Save|Writes the file", u"&Keep", u"Keep|Writes the file"},
      {u"O&pen...", u"Open", u"&Close", u"Close"},
      {u"&Save", u"Stores it", u"&Keep", u"Stores it"},
      {u"&Save", u"Stores it|Save", u"&Keep", u"Stores it|Save"},
      {u"A&&B", u"A&B", u"C", u"C"},
  };
  for (const Case& c : cases) {
    TqxBarItem* item = Manager->AddItem(TqxBarButton::StaticClass());
    item->SetCaption(c.OldCaption);
    // Comes after the first caption, because that caption fills an empty hint by itself; this puts
    // the row's own starting hint in place.
    item->SetHint(c.Hint);
    item->SetCaption(c.NewCaption);
    EXPECT_EQ(item->GetHint(), c.Expected)
        << StringToUTF8(c.OldCaption) << " -> " << StringToUTF8(c.NewCaption);
  }
  TqxBarItem* sub_item = Manager->AddItem(TqxBarSubItem::StaticClass());
  sub_item->SetCaption(u"&File");
  EXPECT_EQ(sub_item->GetHint(), u"") << "sub-items keep their hints";
}

TEST_F(BarItemsTest, AClickRunsOnlyOnEnabledClickableItemsAndReportsItsExceptions) {
  int clicks = 0;
  TqxBarButton* button = NewButton(bsDefault);
  button->SetOnClick([&](TObject* ASender) {
    EXPECT_EQ(ASender, button);
    ++clicks;
  });
  button->Click();
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(false);
  button->Click();
  // DirectClick is held to the same enabled check as Click.
  button->DirectClick();
  EXPECT_EQ(clicks, 1) << "disabled";
  TqxBarItem* sub_item = Manager->AddItem(TqxBarSubItem::StaticClass());
  sub_item->SetOnClick([&](TObject*) { ++clicks; });
  sub_item->Click();
  EXPECT_EQ(clicks, 1) << "a sub-item opens its menu instead";

  button->SetEnabled(true);
  std::vector<TObject*> reported;
  Application->SetOnException([&](TObject* ASender, Exception*) { reported.push_back(ASender); });
  // Throws a standard C++ exception, not the framework's Exception type. Click must not let it
  // out, and the report has to name the button as its sender.
  button->SetOnClick([](TObject*) { throw std::runtime_error("click failed"); });
  EXPECT_NO_THROW(button->Click());
  EXPECT_EQ(reported, std::vector<TObject*>{button});
  // The handler refers to the local vector, while Application lives on after the test, so it has
  // to be taken off here.
  Application->SetOnException(nullptr);
}

TEST_F(BarItemsTest, AnActionGivesTheItemItsValuesAndRunsInsteadOfTheSameOnClick) {
  auto* action = NewObject<TAction>(Form);
  std::vector<TComponent*> runs;
  action->SetOnExecute([&](TObject* ASender) {
    EXPECT_EQ(ASender, action);
    // The sender is the action itself; the component recorded here tells which item set it off.
    runs.push_back(action->GetActionComponent());
  });
  action->SetCaption(u"&Record...");
  action->SetChecked(true);
  action->SetShortCut(ShortCut(VK_F9, {}));
  action->SetHelpContext(12);
  // A checked style is needed for the action's Checked to show as Down.
  TqxBarButton* button = NewButton(bsChecked);
  button->SetAction(action);
  EXPECT_EQ(button->GetCaption(), u"&Record...");
  EXPECT_EQ(button->GetShortCut(), ShortCut(VK_F9, {}));
  EXPECT_EQ(button->GetHelpContext(), 12);
  EXPECT_TRUE(button->GetDown()) << "a button follows Checked";
  // Both properties hold the same handler. This equality is what later decides that a click runs
  // the action.
  EXPECT_TRUE(button->GetOnClick() == action->GetOnExecute());
  action->SetChecked(false);
  EXPECT_FALSE(button->GetDown());
  // Values the action supplies are the action's to store.
  EXPECT_FALSE(IsStoredProp(button, u"Caption"));
  EXPECT_FALSE(IsStoredProp(button, u"ShortCut"));
  EXPECT_FALSE(IsStoredProp(button, u"OnClick"));
  EXPECT_FALSE(IsStoredProp(button, u"HelpContext"));
  action->SetHelpContext(13);
  EXPECT_EQ(button->GetHelpContext(), 13);
  // Giving the button values that differ from the action's ends the following for these two
  // properties: they are now stored with the button and stay at "Mine" and 20 when the action
  // changes again.
  button->SetCaption(u"Mine");
  button->SetHelpContext(20);
  EXPECT_TRUE(IsStoredProp(button, u"Caption"));
  EXPECT_TRUE(IsStoredProp(button, u"HelpContext"));
  action->SetCaption(u"&Record again");
  action->SetHelpContext(14);
  EXPECT_EQ(button->GetCaption(), u"Mine");
  EXPECT_EQ(button->GetHelpContext(), 20);

  TqxBarItem* label = Manager->AddItem(TqxBarLabel::StaticClass());
  label->SetAction(action);
  action->SetChecked(true);
  action->SetEnabled(false);
  EXPECT_FALSE(label->GetEnabled());
  // The button is linked to the same action, so the action must be enabled again before the clicks
  // below can run.
  action->SetEnabled(true);

  // The button's OnClick is the action's OnExecute: the click runs the action, once.
  button->SetButtonStyle(bsDefault);
  button->Click();
  EXPECT_EQ(runs, std::vector<TComponent*>{button});
  // An OnClick of the item's own runs instead of the action.
  int own = 0;
  button->SetOnClick([&](TObject*) { ++own; });
  button->Click();
  EXPECT_EQ(own, 1);
  // The count is still 1 from the earlier click, so the action did not run beside the item's own
  // handler.
  EXPECT_EQ(runs.size(), 1u);
  // A freed action leaves the item.
  action->Free();
  EXPECT_EQ(button->GetAction(), nullptr);
  EXPECT_EQ(label->GetAction(), nullptr);
}

// A listener of an item's changes.
class TChangeRecorder : public IqxBarComponentChangeListener {
public:
  void ComponentChanged(TqxBarComponent* AComponent) override { Changed.push_back(AComponent); }
  void ComponentDestroyed(TqxBarComponent*) override {}
  std::vector<TqxBarComponent*> Changed;
};

// OnDestroy comes while the item still has its links; a rename is a change.
TEST_F(BarItemsTest, AnItemTellsItsEndAndItsRenaming) {
  TqxBarButton* button = NewButton(bsDefault);
  TChangeRecorder recorder;
  button->AddChangeListener(&recorder);
  button->SetName(u"Record");
  // Setting the name it already has is no change and must not be told.
  button->SetName(u"Record");
  EXPECT_EQ(recorder.Changed, std::vector<TqxBarComponent*>{button}) << "one rename";
  button->RemoveChangeListener(&recorder);

  TqxBar* bar = Manager->GetBars()->Add();
  bar->GetItemLinks()->Add(button);
  // Starts at a value no link count can have, so the check below also fails if OnDestroy does not
  // come.
  int linksAtDestroy = -1;
  button->SetOnDestroy([&](TObject* ASender) {
    EXPECT_EQ(ASender, button);
    linksAtDestroy = button->GetLinkCount();
  });
  button->Free();
  EXPECT_EQ(linksAtDestroy, 1);
  EXPECT_EQ(bar->GetItemLinks()->GetCount(), 0);
}

// An item takes another item's values; an action takes an item's (an item shown only while
// customizing leaves the action's visibility alone).
TEST_F(BarItemsTest, AnItemAssignsFromAnItemAndToAnAction) {
  TqxBarButton* source = NewButton(bsChecked);
  source->SetCaption(u"&Record");
  source->SetDescription(u"Records the stream");
  source->SetHint(u"Record|Records the stream to a file");
  source->SetImageIndex(3);
  source->SetShortCut(ShortCut('R', {ssCtrl}));
  source->SetHelpContext(42);
  source->SetEnabled(false);
  source->SetDown(true);
  source->SetMergeOrder(4);
  // An arbitrary object whose address serves as the value; the copy must hold the same pointer.
  TObject data;
  source->SetData(&data);
  int clicks = 0;
  source->SetOnClick([&](TObject*) { ++clicks; });
  source->GetGlyph()->SetSize(3, 3);

  TqxBarButton* copy = NewButton(bsDefault);
  copy->Assign(source);
  EXPECT_EQ(copy->GetCaption(), u"&Record");
  EXPECT_EQ(copy->GetDescription(), u"Records the stream");
  EXPECT_EQ(copy->GetHint(), u"Record|Records the stream to a file");
  EXPECT_EQ(copy->GetImageIndex(), 3);
  EXPECT_EQ(copy->GetShortCut(), ShortCut('R', {ssCtrl}));
  EXPECT_FALSE(copy->GetEnabled());
  EXPECT_EQ(copy->GetMergeOrder(), 4);
  EXPECT_EQ(copy->GetData(), &data);
  EXPECT_EQ(copy->GetGlyph()->GetWidth(), 3);
  EXPECT_FALSE(copy->GetDown()) << "Down is the button's own";
  // The copy took over the disabled state as well, so it has to be enabled before a click can
  // reach the copied handler.
  copy->SetEnabled(true);
  copy->Click();
  EXPECT_EQ(clicks, 1);

  auto* action = NewObject<TAction>(Form);
  // In this direction Down does carry over, as the action's Checked, unlike in the copy from
  // button to button.
  action->Assign(source);
  EXPECT_EQ(action->GetCaption(), u"&Record");
  EXPECT_TRUE(action->GetChecked());
  EXPECT_FALSE(action->GetEnabled());
  EXPECT_EQ(action->GetHint(), u"Record|Records the stream to a file");
  EXPECT_EQ(action->GetImageIndex(), 3);
  EXPECT_EQ(action->GetShortCut(), ShortCut('R', {ssCtrl}));
  EXPECT_EQ(action->GetHelpContext(), 42);
  EXPECT_TRUE(action->GetVisible());
  source->SetVisible(ivNever);
  action->Assign(source);
  EXPECT_FALSE(action->GetVisible());
  source->SetVisible(ivInCustomizing);
  // The previous Assign hid the action. Making it visible first means that a false written by the
  // next Assign would show.
  action->SetVisible(true);
  action->Assign(source);
  EXPECT_TRUE(action->GetVisible()) << "left as it was";
  // Assign brought the disabled state along. Only the action is enabled here; the source button
  // stays disabled, and its handler still runs through the action.
  action->SetEnabled(true);
  action->Execute();
  EXPECT_EQ(clicks, 2) << "the action runs the item's OnClick";
}

// A link asked for by an index the item does not have raises the list index error.
TEST_F(BarItemsTest, ALinkOutsideTheItemsLinksRaisesTheListIndexError) {
  TqxBarButton* button = NewButton(bsDefault);
  EXPECT_THROW(button->GetLink(0), EListError);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  // Adding the item to a menu creates the link that the item then finds at index 0, so 1 and -1
  // are the nearest indexes outside.
  TqxBarItemLink* link = menu->GetItemLinks()->Add(button);
  EXPECT_EQ(button->GetLink(0), link);
  EXPECT_THROW(button->GetLink(1), EListError);
  EXPECT_THROW(button->GetLink(-1), EListError);
}

// An item's place in its manager's list, and whether the user can see one of its links.
TEST_F(BarItemsTest, AnItemKnowsItsPlaceAndWhetherTheUserSeesIt) {
  TqxBarButton* first = NewButton(bsDefault);
  TqxBarButton* second = NewButton(bsDefault);
  EXPECT_EQ(second->GetIndex(), first->GetIndex() + 1);
  // Taking the first button's place moves that button up by one: from places 0 and 1, the second
  // goes to 0 and the first is then found at 1.
  second->SetIndex(first->GetIndex());
  EXPECT_EQ(Manager->GetItem(second->GetIndex() + 1), first);
  // The item count is one past the last valid place.
  EXPECT_THROW(first->SetIndex(Manager->GetItemCount()), EListError);

  EXPECT_FALSE(first->GetVisibleForUser()) << "no link";
  TqxBar* bar = Manager->GetBars()->Add();
  bar->GetItemLinks()->Add(first);
  EXPECT_TRUE(first->GetVisibleForUser());
  // The link on the bar remains; the item's own visibility is enough to hide it from the user.
  first->SetVisible(ivNever);
  EXPECT_FALSE(first->GetVisibleForUser());
}

// An item class names the class of its action link: a button whose link keeps the caption to
// itself follows the action in everything else.
TEST_F(BarItemsTest, AnItemClassNamesTheClassOfItsActionLink) {
  auto* action = NewObject<TAction>(Form);
  action->SetCaption(u"Record");
  auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TOwnCaptionButton::StaticClass()));
  button->SetAction(action);
  EXPECT_EQ(button->GetCaption(), u"Record") << "taken over with the action";
  action->SetCaption(u"Record again");
  // Shows that the link is at work, so the unchanged caption comes from the link's answer and not
  // from a lost connection.
  action->SetHelpContext(5);
  EXPECT_EQ(button->GetCaption(), u"Record");
  EXPECT_EQ(button->GetHelpContext(), 5);
  EXPECT_TRUE(IsStoredProp(button, u"Caption"));
}

TEST_F(BarItemsTest, AnActionBeingLoadedFillsOnlyValuesAtTheirDefaults) {
  auto* action = NewObject<TAction>(Form);
  action->SetCaption(u"Stop");
  action->SetHint(u"Stops the stream");
  action->SetImageIndex(4);
  action->SetHelpContext(8);
  TqxBarItem* item = Manager->AddItem(TqxBarButton::StaticClass());
  // The caption also fills the empty hint with "Halt". The hint is therefore no longer at its
  // default when the action arrives, and "Stops the stream" does not replace it.
  item->SetCaption(u"Halt");
  TqxBarItem* helped = Manager->AddItem(TqxBarButton::StaticClass());
  helped->SetHelpContext(3);
  // Sets the loading state by hand to imitate an action still being read from a stream; both
  // assignments have to happen while it is on.
  action->IncludeState(csLoading);
  item->SetAction(action);
  helped->SetAction(action);
  action->ExcludeState(csLoading);
  EXPECT_EQ(item->GetHelpContext(), 8);
  EXPECT_EQ(helped->GetHelpContext(), 3) << "a help context of its own stays";
  EXPECT_EQ(item->GetCaption(), u"Halt");
  EXPECT_EQ(item->GetHint(), u"Halt") << "the hint the caption gave";
  EXPECT_EQ(item->GetImageIndex(), 4);
}

TEST_F(BarItemsTest, ASeparatorGoesOnlyIntoMenus) {
  TqxBarItem* separator = Manager->AddItem(TqxBarSeparator::StaticClass());
  // Starts with leftover text, to show that a successful call empties the error.
  String error = u"stale";
  // The first argument tells a menu (true) from a toolbar (false).
  EXPECT_TRUE(separator->CanBePlacedOn(true, nullptr, error));
  EXPECT_EQ(error, u"");
  EXPECT_FALSE(separator->CanBePlacedOn(false, nullptr, error));
  EXPECT_EQ(error, u"A separator item cannot be placed on the specified toolbar");
  EXPECT_EQ(separator->GetDefaultCaption(), u"New Separator");
  EXPECT_EQ(NewButton(bsDefault)->GetDefaultCaption(), u"New Button");
}

TEST_F(BarItemsTest, ALargeButtonsImageFollowsTheLargeOneUntilSetItselfAndNegativeSizesAreIgnored) {
  auto* button = static_cast<TqxBarLargeButton*>(Manager->AddItem(TqxBarLargeButton::StaticClass()));
  button->SetLargeImageIndex(3);
  EXPECT_EQ(button->GetImageIndex(), 3);
  EXPECT_TRUE(button->GetSyncImageIndex());
  // Setting the small image by itself is what switches the following off.
  button->SetImageIndex(5);
  EXPECT_FALSE(button->GetSyncImageIndex());
  button->SetLargeImageIndex(6);
  EXPECT_EQ(button->GetImageIndex(), 5) << "no longer following";
  // Switching it back on takes effect at once: the image goes from 5 to 6 without the large index
  // being set again.
  button->SetSyncImageIndex(true);
  EXPECT_EQ(button->GetImageIndex(), 6);
  EXPECT_EQ(button->GetCustomizationImageIndex(), 6);

  button->SetHeight(40);
  button->SetHeight(-1);
  EXPECT_EQ(button->GetHeight(), 40) << "a negative height is ignored";
  button->SetWidth(30);
  button->SetWidth(-2);
  EXPECT_EQ(button->GetWidth(), 30) << "and so is a negative width";
  button->SetMergeOrder(-3);
  EXPECT_EQ(button->GetMergeOrder(), 0);
}

TEST_F(BarItemsTest, AComboFindsTheEntryWithTheLongestCommonPrefix) {
  auto* combo = static_cast<TqxBarCombo*>(Manager->AddItem(TqxBarCombo::StaticClass()));
  // The order matters, since the expected results below are positions in this list: "stop" is 2
  // and "Stop watch" is 4.
  for (const char16_t* entry : {u"Stream", u"Studio", u"stop", u"Audio", u"Stop watch"})
    combo->GetItems()->Add(entry);
  struct Case {
    const char16_t* Text;
    int Expected;
  };
  // "stop w" shares six characters with "Stop watch" but only four with "stop", so 4 wins. "stopx"
  // shares four with both, so the earlier entry, 2, is taken. "Stre and more" shares four with
  // "Stream" and two with the others that begin with "St", which gives 0.
  const Case cases[] = {
      {u"st", 0},     // the first of equals
      {u"STU", 1},    // any letter case
      {u"stop w", 4}, // the longest prefix
      {u"stopx", 2},  // a partial prefix
      {u"Stre and more", 0},
      {u"x", -1}, // no entry begins with the first letter
      {u"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(combo->FindItemByPrefix(c.Text), c.Expected) << StringToUTF8(c.Text);
}

TEST_F(BarItemsTest, AListItemNumbersItsEntriesAndCountsThemWithoutGroupBreaks) {
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  EXPECT_FALSE(list->GetActuallyVisible()) << "no entries yet";
  // The "-" is a group break: it takes a place in the item index but none in the data index.
  // Camera is 0 in both, Screen is item 2 and data 1, Window is item 3 and data 2.
  for (const char16_t* entry : {u"Camera", u"-", u"Screen", u"Window"}) list->GetItems()->Add(entry);
  EXPECT_TRUE(list->GetActuallyVisible());
  // The number is not checked against the four entries, so positions 8 to 10 can be asked for as
  // well. The digits run from 1 to 9 and letters follow, with the ampersand marking the access
  // key.
  EXPECT_EQ(list->EntryNumberPrefix(0), u"&1 ");
  EXPECT_EQ(list->EntryNumberPrefix(8), u"&9 ");
  EXPECT_EQ(list->EntryNumberPrefix(9), u"&A ") << "the tenth entry";
  EXPECT_EQ(list->EntryNumberPrefix(10), u"&B ");
  list->SetShowNumbers(false);
  EXPECT_EQ(list->EntryNumberPrefix(0), u"");

  EXPECT_EQ(list->GetDataIndex(), -1);
  list->SetItemIndex(3);
  EXPECT_EQ(list->GetDataIndex(), 2);
  list->SetDataIndex(1);
  EXPECT_EQ(list->GetItemIndex(), 2) << "past the group break";
  // The three real entries have data indexes 0 to 2, so 3 matches none of them and the selection
  // is cleared.
  list->SetDataIndex(3);
  EXPECT_EQ(list->GetItemIndex(), -1);
}

} // namespace

// Stands outside the unnamed namespace, whose names remain visible in the rest of the file, so
// both classes can still be named here.
KX_CLASS_INFO(TOwnCaptionActionLink) {}
KX_CLASS_INFO(TOwnCaptionButton) {}
