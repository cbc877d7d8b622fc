/*
 * Checks how edit buttons and shared repository items behave when their values change, are copied
 * or are freed. The button tests share one collection and one action, and a counter records the
 * collection's change reports. The repository tests share one repository and a text log that
 * listeners write to, so a comparison covers both who was told and in what order. Objects are made
 * with NewObject and freed by hand, so a test that frees a fixture's object early must also null
 * the fixture's pointer.
 */
#include "editors/kxEdit.h"
#include "editors/tests/TestSupport.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Streams.h"

namespace {

class EditButtonsTest : public EditorsTest {
protected:
  EditButtonsTest() {
    Buttons = NewObject<TkxEditButtons>(static_cast<TPersistent*>(nullptr), TCollectionItemClass());
    // The handler captures this. Changes is already 0 here, although it is declared last, because
    // member initializers run before the constructor body.
    Buttons->SetOnChange([this](TObject*) { ++Changes; });
    Action = NewObject<TAction>(nullptr);
    Action->SetCaption(u"&Browse");
    Action->SetHint(u"Browse for a file");
    Action->SetImageIndex(3);
  }
  // The buttons go first, while the action they may still show is alive. Action can be null by
  // now, after FreeAndNil in a test, so it goes through the static TObject::Free.
  ~EditButtonsTest() override {
    Buttons->Free();
    TObject::Free(Action);
  }
  TkxEditButtons* Buttons;
  TAction* Action;
  int Changes = 0;
};

TEST_F(EditButtonsTest, ANewButtonHasItsDefaultsAndIsReportedOnce) {
  TkxEditButton* button = Buttons->Add();
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(button->GetKind(), bkDown);
  EXPECT_EQ(button->GetContentAlignment(), taCenter);
  EXPECT_EQ(button->GetImageIndex(), -1);
  EXPECT_EQ(button->GetTextColor(), clBtnText);
  EXPECT_TRUE(button->GetEnabled() && button->GetVisible() && button->GetStretchable());
  EXPECT_FALSE(button->HasGlyph());
  // A single & marks the access key and is dropped, while && stands for one literal &. This is the
  // second report, after the one from Add.
  button->SetCaption(u"&Open && save");
  EXPECT_EQ(button->GetVisibleCaption(), u"Open & save");
  EXPECT_EQ(Changes, 2);
  button->SetCaption(u"&Open && save");
  EXPECT_EQ(Changes, 2) << "the same value";
  button->SetVisible(false);
  Buttons->Add();
  EXPECT_EQ(Buttons->GetVisibleCount(), 1);
}

TEST_F(EditButtonsTest, OnlyOneButtonIsTheDefault) {
  TkxEditButton* first = Buttons->Add();
  TkxEditButton* second = Buttons->Add();
  // Setting the default on the second button has to clear it on the first, without a call on the
  // first.
  first->SetDefault(true);
  second->SetDefault(true);
  EXPECT_FALSE(first->GetDefault());
  EXPECT_TRUE(second->GetDefault());
}

// Widths below 1 mean automatic width; any value is taken, also after a negative one.
TEST_F(EditButtonsTest, EveryWidthIsTaken) {
  TkxEditButton* button = Buttons->Add();
  // The order matters: 20 follows -5 and 7 follows -1 on the same button, so a setter that stuck
  // at automatic width would fail.
  for (int width : {-5, 20, 0, -1, 7}) {
    button->SetWidth(width);
    EXPECT_EQ(button->GetWidth(), width);
  }
}

TEST_F(EditButtonsTest, AButtonShowsItsActionWhileItsValuesAreLinked) {
  TkxEditButton* button = Buttons->Add();
  button->SetAction(Action);
  EXPECT_EQ(button->GetCaption(), u"&Browse");
  EXPECT_EQ(button->GetVisibleCaption(), u"Browse");
  EXPECT_EQ(button->GetHint(), u"Browse for a file");
  EXPECT_EQ(button->GetImageIndex(), 3);

  // Only the action is touched here; the button must follow through its link.
  Action->SetEnabled(false);
  Action->SetImageIndex(4);
  EXPECT_FALSE(button->GetEnabled());
  EXPECT_EQ(button->GetImageIndex(), 4);
  // A caption that comes from the action is not stored with the button.
  EXPECT_FALSE(IsStoredProp(button, u"Caption"));
  // A value of its own cuts the link for the hint, so the action's later hint no longer arrives
  // and the button's hint must be stored.
  button->SetHint(u"Own hint");
  Action->SetHint(u"New hint");
  EXPECT_EQ(button->GetHint(), u"Own hint") << "no longer linked";
  EXPECT_TRUE(IsStoredProp(button, u"Hint"));
  EXPECT_FALSE(IsStoredProp(button, u"Tag"));
  button->SetTag(2);
  EXPECT_TRUE(IsStoredProp(button, u"Tag"));
}

TEST_F(EditButtonsTest, ALoadedActionKeepsTheButtonsOwnCaption) {
  TkxEditButton* own = Buttons->Add();
  own->SetCaption(u"Mine");
  TkxEditButton* empty = Buttons->Add();
  // While the action is loading, SetAction fills in only what the button lacks: "Mine" stays, the
  // empty caption becomes "&Browse". The flag must therefore be set before both calls.
  Action->IncludeState(csLoading);
  own->SetAction(Action);
  empty->SetAction(Action);
  Action->ExcludeState(csLoading);
  EXPECT_EQ(own->GetCaption(), u"Mine");
  EXPECT_EQ(empty->GetCaption(), u"&Browse");
}

TEST_F(EditButtonsTest, AFreedActionLeavesEveryButtonThatShowedIt) {
  TkxEditButton* first = Buttons->Add();
  TkxEditButton* second = Buttons->Add();
  first->SetAction(Action);
  second->SetAction(Action);
  // The first lets go: the second still hears of the action's end.
  first->SetAction(nullptr);
  // Nulls the fixture's pointer too, or the destructor would free the action a second time.
  FreeAndNil(Action);
  EXPECT_EQ(first->GetAction(), nullptr);
  EXPECT_EQ(second->GetAction(), nullptr);
  EXPECT_EQ(second->GetActionLink(), nullptr);
}

TEST_F(EditButtonsTest, TheHintCarriesTheActionsShortcut) {
  TkxEditButton* button = Buttons->Add();
  button->SetAction(Action);
  Action->SetShortCut(ShortCut(VK_F4, {}));
  // Application is shared by the whole process, so the setting is put back at the end for later
  // tests.
  const bool saved = Application->GetHintShortCuts();
  Application->SetHintShortCuts(true);
  String hint = u"Browse for a file";
  EXPECT_TRUE(button->GetActionLink()->PrepareHint(hint));
  EXPECT_EQ(hint, u"Browse for a file (F4)");
  Application->SetHintShortCuts(false);
  // PrepareHint edits the string in place, so it must be reset or the " (F4)" from the first call
  // would remain.
  hint = u"Browse for a file";
  button->GetActionLink()->PrepareHint(hint);
  EXPECT_EQ(hint, u"Browse for a file");
  Application->SetHintShortCuts(saved);
}

TEST_F(EditButtonsTest, AssignCopiesEveryValueAndReadsTheSourcesGlyph) {
  TkxEditButton* source = Buttons->Add();
  source->SetKind(bkGlyph);
  source->SetWidth(-5);
  source->SetTextColor(clRed);
  source->SetLeftAlignment(true);
  source->SetAction(Action);
  TkxEditButton* copy = Buttons->Add();
  // The setup above has raised reports of its own. From 0, the count shows that Assign reports
  // once, however many values it copies.
  Changes = 0;
  copy->Assign(source);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(copy->GetKind(), bkGlyph);
  EXPECT_EQ(copy->GetWidth(), -5);
  EXPECT_EQ(copy->GetTextColor(), clRed);
  EXPECT_TRUE(copy->GetLeftAlignment());
  EXPECT_EQ(copy->GetAction(), Action);
  EXPECT_EQ(copy->GetCaption(), u"&Browse");
  // No glyph was set on the source, and a new button has none; reading it during the copy is what
  // makes HasGlyph true.
  EXPECT_TRUE(source->HasGlyph()) << "read for the copy";
}

TEST_F(EditButtonsTest, AButtonViewInfoRepaintsOnlyWhatLooksDifferent) {
  TkxEditButtonViewInfo a, b;
  a.Bounds = TRect{10, 2, 30, 20};
  b.Assign(&a);
  // A different caption alone gives an empty region, not a null one, and the caller frees it. A
  // changed state gives the button's whole bounds.
  b.Data.Caption = u"other";
  TkxRegion* region = a.GetUpdateRegion(&b);
  EXPECT_TRUE(region->GetIsEmpty());
  region->Free();
  b.Data.State = ebsPressed;
  region = a.GetUpdateRegion(&b);
  EXPECT_EQ(region->GetBoundsRect(), a.Bounds);
  region->Free();
}

// --- the repository ---------------------------------------------------------------------------

// Records what it is told, and may leave the list or drop another listener while it hears.
class TTestListener : public IkxEditRepositoryItemListener {
public:
  // The log is borrowed and must outlive the listener.
  TTestListener(std::vector<String>* ALog, const String& AName) : FLog(ALog), FName(AName) {}
  void NotifyItemRemoved(TkxEditRepositoryItem* AItem) override {
    FLog->push_back(FName + u" removed");
    if (LeaveOnRemoval) AItem->RemoveListener(this);
  }
  void NotifyPropertiesChanged(TkxEditRepositoryItem* AItem) override {
    FLog->push_back(FName + u" changed");
    // Takes another listener off the list in the middle of a notification round.
    if (Drop) AItem->RemoveListener(Drop);
  }
  bool LeaveOnRemoval = false;
  IkxEditRepositoryItemListener* Drop = nullptr;

private:
  std::vector<String>* FLog;
  String FName;
};

// Adds no behaviour; its class name matters, since "TextItem" in the base name comes from it.
class TkxEditRepositoryTextItem : public TkxEditRepositoryItem {
  KX_CLASS(TkxEditRepositoryTextItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
};
KX_CLASS_INFO(TkxEditRepositoryTextItem) {}

class EditRepositoryTest : public EditorsTest {
protected:
  EditRepositoryTest() {
    Repository = NewObject<TkxEditRepository>(nullptr);
    Repository->SetName(u"R1");
  }
  ~EditRepositoryTest() override { TObject::Free(Repository); }
  TkxEditRepository* Repository;
  std::vector<String> Log;
};

TEST_F(EditRepositoryTest, ItemsAreFoundByNameWhateverTheCase) {
  TkxEditRepositoryItem* item = Repository->CreateItem(TkxEditRepositoryTextItem::StaticClass());
  item->SetName(u"TextItem1");
  EXPECT_EQ(item->GetOwner(), Repository);
  EXPECT_EQ(Repository->GetCount(), 1);
  EXPECT_EQ(Repository->ItemByName(u"textitem1"), item);
  EXPECT_EQ(Repository->ItemByName(u"TEXTITEM1"), item);
  EXPECT_EQ(Repository->ItemByName(u"TextItem2"), nullptr);
  EXPECT_EQ(item->GetBaseName(), u"R1TextItem");
  EXPECT_TRUE(item->ArePropertiesCompatible(TkxCustomEditProperties::StaticClass()));
  // Takes the item out of the repository's count and drops the "R1" prefix; the test then frees
  // the item itself.
  item->SetRepository(nullptr);
  EXPECT_EQ(item->GetBaseName(), u"TextItem") << "without a repository: the kind alone";
  EXPECT_EQ(Repository->GetCount(), 0);
  item->Free();
}

TEST_F(EditRepositoryTest, AFreedItemTellsEachListenerOnceTheLastFirst) {
  TkxEditRepositoryItem* item = Repository->CreateItem(TkxEditRepositoryItem::StaticClass());
  TTestListener a(&Log, u"a"), b(&Log, u"b"), c(&Log, u"c");
  for (TTestListener* listener : {&a, &b, &c}) item->AddListener(listener);
  // Adding a listener again is ignored, so the count is 3 and not 4.
  item->AddListener(&a);
  EXPECT_EQ(item->GetListenerCount(), 3) << "once each";
  // c leaves the list in its handler: b must be told all the same.
  c.LeaveOnRemoval = true;
  item->Free();
  EXPECT_EQ(Log, (std::vector<String>{u"c removed", u"b removed", u"a removed"}));
  EXPECT_EQ(Repository->GetCount(), 0);
}

TEST_F(EditRepositoryTest, AChangeOfTheSharedPropertiesReachesTheListenersThatStay) {
  TkxEditRepositoryItem* item = Repository->CreateItem(TkxEditRepositoryItem::StaticClass());
  TTestListener a(&Log, u"a"), b(&Log, u"b"), c(&Log, u"c");
  for (TTestListener* listener : {&a, &b, &c}) item->AddListener(listener);
  // The last listener is told first, so c drops b before b's turn, and only c and a reach the log.
  c.Drop = &b;
  item->GetProperties()->SetAutoSelect(false);
  EXPECT_EQ(Log, (std::vector<String>{u"c changed", u"a changed"}));
  // The listeners are locals, but the item lives until the fixture frees the repository. They must
  // leave the list first, or the item would keep dangling pointers. c has already removed b.
  for (TTestListener* listener : {&a, &c}) item->RemoveListener(listener);
}

TEST_F(EditRepositoryTest, ARepositoryFreesItsItemsAndStreamsThoseOfTheRoot) {
  auto* owner = NewObject<TComponent>(nullptr);
  // This item belongs to the repository but is owned by another component. GetChildren with that
  // component as root yields it and skips the item the repository owns.
  TkxEditRepositoryItem* owned = Repository->CreateItemEx(TkxEditRepositoryItem::StaticClass(), owner);
  TkxEditRepositoryItem* own = Repository->CreateItem(TkxEditRepositoryItem::StaticClass());
  std::vector<TComponent*> children;
  Repository->GetChildren([&](TComponent* C) { children.push_back(C); }, owner);
  EXPECT_EQ(children, std::vector<TComponent*>{owned});
  EXPECT_EQ(owned->GetParentComponent(), Repository);
  // A plain component is refused as parent.
  EXPECT_THROW(owned->SetParentComponent(owner), EInvalidCast);
  (void)own;
  // The repository goes before the owner: it frees both items, and the owned one leaves its
  // owner's list, so freeing the owner afterwards does not free it twice.
  FreeAndNil(Repository);
  EXPECT_EQ(owner->GetComponentCount(), 0) << "the item owned elsewhere went too";
  owner->Free();
}

} // namespace
