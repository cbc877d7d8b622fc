// The navigation tree's base helper and the navigation controller, over a tree of stand-in
// objects: key tips made unique, narrowed and executed; geometric and Tab navigation; the wait
// for key tips.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BarTestKeyTips.h"
#include "BarTestSupport.h"
#include "bars/qxBarAccessibilityHelper.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarRoutines.h"
#include "platform/win/clock.h"
#include "platform/win/sound.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

namespace {

// An object at a screen rectangle, with children; it counts its executions.
class TTestHelper : public TqxBarAccessibilityHelper {
  KX_CLASS(TTestHelper, TqxBarAccessibilityHelper)
  TTestHelper() : TqxBarAccessibilityHelper(nullptr) {}

  // The new child is held by a counted reference in Children; the pointer returned is a plain one
  // for the test to use while the child stays in the tree. ParentHelper is a plain pointer too, so
  // that parent and child do not keep each other alive.
  TTestHelper* Add(const TRect& ABounds, const String& AKeyTip = String(), bool ASelectable = true) {
    auto* child = new TTestHelper;
    child->Bounds = ABounds;
    child->KeyTip = AKeyTip;
    child->Selectable = ASelectable;
    child->ParentHelper = this;
    Children.emplace_back(child);
    return child;
  }
  TkxAccessibilityHelper* ChildHelper(int AIndex) override {
    return qxBarHelperObject(Children[AIndex].Get());
  }
  int GetChildCount() override { return static_cast<int>(Children.size()); }
  TkxAccessibilityHelper* GetParent() override { return ParentHelper; }
  // Being marked selectable is not enough: an object that is not visible cannot be selected
  // either.
  bool GetSelectable() override { return Selectable && GetVisible(); }
  // Climbs to the nearest ancestor with a manager, so a test sets BarManager on the root alone.
  // Without one the answer is nil, where the base would throw.
  TqxBarManager* GetBarManager() override {
    return BarManager != nullptr     ? BarManager
           : ParentHelper != nullptr ? ParentHelper->GetBarManager()
                                     : nullptr;
  }
  IqxBarAccessibilityHelper* GetDefaultNavigationObject() override { return GetFirstSelectableObject(); }
  String GetConfiguredKeyTip() override { return KeyTip; }
  String GetFallbackKeyTip() override { return u"Y"; }
  // Enabled is set after the base has filled the record, so that the base's value for it does not
  // stand.
  void FillKeyTipInfo(TqxBarKeyTipInfo& AInfo) override {
    TqxBarAccessibilityHelper::FillKeyTipInfo(AInfo);
    AInfo.Enabled = true;
  }
  void ExecuteKeyTip(TObject*) override { ++Executed; }
  // A manager set on this object wins; otherwise the base decides. Tests that look at the tips
  // shown set it on the root.
  bool QueryKeyTipWindowsManager(IqxBarKeyTipWindowsManager*& AManager) override {
    if (Manager == nullptr) return TqxBarAccessibilityHelper::QueryKeyTipWindowsManager(AManager);
    AManager = Manager;
    return true;
  }

  std::vector<TInterfaceRef<IqxBarAccessibilityHelper>> Children;
  TTestHelper* ParentHelper = nullptr;
  TRect Bounds;
  String KeyTip;
  bool Selectable = false;
  bool Invisible = false;
  int Executed = 0;
  IqxBarKeyTipWindowsManager* Manager = nullptr;
  TqxBarManager* BarManager = nullptr;

protected:
  // Compares the objects by identity, and answers -1 for one that is not a direct child.
  int IndexOfChild(TkxAccessibilityHelper* AChild) override {
    for (int i = 0; i < GetChildCount(); ++i)
      if (ChildHelper(i) == AChild) return i;
    return -1;
  }
  // The index is ignored: the state is that of the object itself, and an invisible parent does not
  // change what its children answer here.
  int StateOf(int) override { return Invisible ? STATE_SYSTEM_INVISIBLE : 0; }
  // An invisible object takes up no place on the screen, whatever Bounds says.
  TRect GetScreenBounds(int) override { return GetVisible() ? Bounds : TRect(); }
};
KX_CLASS_INFO(TTestHelper) {}

// A helper that leaves the base's answers alone.
class TBareHelper : public TqxBarAccessibilityHelper {
  // Only the two tips are overridden, so the questions for the manager and the default object
  // reach the base, which throws.
  KX_CLASS(TBareHelper, TqxBarAccessibilityHelper)
  TBareHelper() : TqxBarAccessibilityHelper(nullptr) {}
  String GetConfiguredKeyTip() override { return String(); }
  String GetFallbackKeyTip() override { return String(); }
};
KX_CLASS_INFO(TBareHelper) {}

// Keeps the order of the list, so that a comparison checks the order of the tips as well as their
// text.
std::vector<String> key_tips(const TqxBarKeyTipDataList& AList) {
  std::vector<String> tips;
  for (const auto& data : AList) tips.push_back(data->GetKeyTip());
  return tips;
}

class BarAccessibilityTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    // Root is a plain pointer for convenience; RootRef holds the reference that keeps the tree
    // alive through the test.
    Root = new TTestHelper;
    RootRef = Root;
    Navigation = qxBarNavigationControllerInstance();
  }
  void TearDown() override {
    // The controller is a shared instance that may still have an object selected or tips shown, so
    // it must let go before the tree is released and before the base tears down the form.
    Navigation->StopKeyboardHandling();
    RootRef.Reset();
    BarsTest::TearDown();
  }
  // Children of the root in a row of 40 x 20 cells, 10 apart, with the given tips.
  std::vector<TTestHelper*> Row(std::initializer_list<const char16_t*> ATips) {
    std::vector<TTestHelper*> helpers;
    int x = 0;
    for (const char16_t* tip : ATips) {
      helpers.push_back(Root->Add(TRect(x, 0, x + 40, 20), tip));
      // A cell of 40 and a gap of 10: three tips lie at 0 to 40, 50 to 90 and 100 to 140.
      x += 50;
    }
    return helpers;
  }
  std::vector<String> UniqueTips() {
    TqxBarKeyTipDataList list;
    Root->BuildUniqueKeyTips(list);
    return key_tips(list);
  }

  // Outlives the tips shown until the tear-down ends them.
  TKeyTipWindows KeyTipWindows;
  TTestHelper* Root = nullptr;
  TInterfaceRef<IqxBarAccessibilityHelper> RootRef;
  TqxBarNavigationController* Navigation = nullptr;
};

// --- key tips ------------------------------------------------------------------------------------

TEST_F(BarAccessibilityTest, KeyTipsAreCutToThreeAndNumberedUntilUnique) {
  struct Case {
    const char* Name;
    std::vector<const char16_t*> Tips;
    std::vector<String> Expected;
  };
  // No finished tip may be the start of another, or typing it would be ambiguous. So E becomes E1
  // beside EX although it occurs once, and ten equal tips get two digits from the first on: A1
  // would be the start of A10.
  const Case cases[] = {
      {"a pair and a longer tip", {u"F", u"F", u"FX"}, {u"F1", u"F2", u"FX"}},
      {"a prefix of another tip", {u"E", u"EX"}, {u"E1", u"EX"}},
      {"ten equal tips",
       {u"A", u"A", u"A", u"A", u"A", u"A", u"A", u"A", u"A", u"A"},
       {u"A01", u"A02", u"A03", u"A04", u"A05", u"A06", u"A07", u"A08", u"A09", u"A10"}},
      // Cut to three first, the two collide and are numbered beyond three characters.
      {"four letters cut to three", {u"FILE", u"FIL"}, {u"FIL1", u"FIL2"}},
      // Without a configured tip the fallback counts.
      {"fallback tips", {u"", u"", u"Z"}, {u"Y1", u"Y2", u"Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Drops the children of the case before, whose tips would otherwise count as duplicates.
    Root->Children.clear();
    for (const char16_t* tip : c.Tips) Root->Add(TRect(), tip);
    EXPECT_EQ(UniqueTips(), c.Expected);
  }
}

TEST_F(BarAccessibilityTest, KeyTipsComeFromSelectableObjectsOfVisibleSubtrees) {
  // The group cannot be selected, so its own G is left out but the search goes on inside it and
  // finds A.
  TTestHelper* group = Root->Add(TRect(), u"G", false);
  group->Add(TRect(), u"A");
  TTestHelper* hidden = Root->Add(TRect(), u"H", false);
  hidden->Add(TRect(), u"B");
  // Hiding the parent is enough to leave out B, although the child itself is not marked invisible.
  hidden->Invisible = true;
  // A selectable object adds its own tip, not those inside it.
  TTestHelper* selectable = Root->Add(TRect(), u"C");
  selectable->Add(TRect(), u"D");
  EXPECT_EQ(UniqueTips(), (std::vector<String>{u"A", u"C"}));
}

// --- geometric and Tab navigation ----------------------------------------------------------------

TEST_F(BarAccessibilityTest, ArrowsMoveToTheNearestObjectAndWrapOnlyAcrossARow) {
  // A row A B C at the top, D below A and E below and to the right of A, as near as D.
  std::vector<TTestHelper*> row = Row({u"A", u"B", u"C"});
  // Both lie 10 below A, whose bottom is 20. D spans 0 to 40 exactly as A does, while E, from 30
  // to 70, shares only 30 to 40 with it; this sideways offset decides between them.
  TTestHelper* d = Root->Add(TRect(0, 30, 40, 50));
  TTestHelper* e = Root->Add(TRect(30, 30, 70, 50));
  TTestHelper* a = row[0];
  Navigation->ChangeSelectedObject(false, a, nullptr);
  ASSERT_EQ(qxBarHelperObject(Navigation->GetSelectedObject()), a);
  EXPECT_EQ(qxBarHelperObject(a->GetNextNavigationObject(andRight)), row[1]);
  EXPECT_EQ(qxBarHelperObject(a->GetNextNavigationObject(andLeft)), row[2])
      << "the rightmost object of the row";
  EXPECT_EQ(a->GetNextNavigationObject(andUp), nullptr) << "no wrap from the top";
  EXPECT_EQ(qxBarHelperObject(a->GetNextNavigationObject(andDown)), d) << "the straighter of two as near";
  // An invisible object is passed over.
  d->Invisible = true;
  // With D out of the way E is the answer, though it is not straight below A.
  EXPECT_EQ(qxBarHelperObject(a->GetNextNavigationObject(andDown)), e);
}

TEST_F(BarAccessibilityTest, TabWalksTheTreeInOrderAndWrapsAtTheRoot) {
  // The tree is a group of a and b, followed by c. All rectangles are empty, so only the order of
  // the tree can decide, and the group itself is no stop because it cannot be selected.
  TTestHelper* group = Root->Add(TRect(), u"", false);
  TTestHelper* a = group->Add(TRect());
  TTestHelper* b = group->Add(TRect());
  TTestHelper* c = Root->Add(TRect());
  EXPECT_EQ(qxBarHelperObject(a->GetTabNextObject({})), b);
  EXPECT_EQ(qxBarHelperObject(b->GetTabNextObject({})), c) << "out of the group into the parent";
  EXPECT_EQ(qxBarHelperObject(c->GetTabNextObject({})), a) << "round at the root, into the group";
  EXPECT_EQ(qxBarHelperObject(a->GetTabNextObject(TShiftState{ssShift})), c);
  // Going backwards, a group is entered at its last object: from c to b, not to a.
  EXPECT_EQ(qxBarHelperObject(c->GetTabNextObject(TShiftState{ssShift})), b);
}

TEST_F(BarAccessibilityTest, TheBaseAnswersNeitherManagerNorDefaultObjectAndANilRootCannotWait) {
  TInterfaceRef<IqxBarAccessibilityHelper> bare(new TBareHelper);
  // The base throws instead of answering nil, so a helper that can be asked for these must
  // override both, as TTestHelper does.
  EXPECT_THROW(bare->GetBarManager(), EqxException);
  EXPECT_THROW(bare->GetDefaultNavigationObject(), EqxException);
  EXPECT_THROW(Navigation->BeginKeyTipsWaiting(nullptr), EqxException);
}

TEST_F(BarAccessibilityTest, F10IsAMenuKeyOnlyWithUseF10ForMenuAndAltEndsTheNavigation) {
  auto* manager = NewObject<TqxBarManager>(Form);
  // Set on the root only; the selected child finds it through its parents.
  Root->BarManager = manager;
  TTestHelper* a = Row({u"A"})[0];
  // The controller needs Alt only while an object is selected, as the last check of this test
  // shows.
  Navigation->ChangeSelectedObject(false, a, nullptr);
  manager->SetUseF10ForMenu(true);
  EXPECT_TRUE(Navigation->NeedsKey(VK_F10, {}));
  manager->SetUseF10ForMenu(false);
  EXPECT_FALSE(Navigation->NeedsKey(VK_F10, {}));
  // Alt does not depend on UseF10ForMenu, which is still off here.
  EXPECT_TRUE(Navigation->NeedsKey(VK_MENU, {}));
  EXPECT_FALSE(Navigation->NeedsKey('A', {})) << "no key tips awaited or shown";
  Navigation->HandleKey(VK_MENU, {});
  EXPECT_EQ(Navigation->GetSelectedObject(), nullptr);
  EXPECT_FALSE(Navigation->NeedsKey(VK_MENU, {}));
}

// --- the controller's key tips -------------------------------------------------------------------

TEST_F(BarAccessibilityTest, KeyTipsShowAfterAltHeldAloneForTheWait) {
  TKeyTipWindows& manager = KeyTipWindows;
  Root->Manager = &manager;
  Row({u"F", u"E"});
  // Stands for a second root, to show that a wait belongs to one root.
  TInterfaceRef<IqxBarAccessibilityHelper> other(new TTestHelper);

  // Alt released early: the wait goes on without tips.
  qxBarSetAltPressed(false);
  Navigation->BeginKeyTipsWaiting(Root);
  // Beginning again for the same root is accepted; only a different root throws while the wait
  // runs.
  Navigation->BeginKeyTipsWaiting(Root);
  EXPECT_THROW(Navigation->BeginKeyTipsWaiting(other.Get()), EqxException);
  // 600 is past the full wait of 500, so it is Alt being up, not the time, that keeps the tips
  // away. Pump then lets the timer be handled.
  kx::win::AdvanceClock(600);
  Pump();
  EXPECT_TRUE(Navigation->IsKeyTipsWaiting());
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());
  // The wait is still running and has to be ended, so that the second half starts with a full one.
  Navigation->EndKeyTipsWaiting(false);

  qxBarSetAltPressed(true);
  Navigation->BeginKeyTipsWaiting(Root);
  // 499 and then 1 pin the limit: nothing shows one step before 500, and the tips show exactly at
  // it.
  kx::win::AdvanceClock(499);
  Pump();
  EXPECT_TRUE(manager.Shown().empty());
  kx::win::AdvanceClock(1);
  Pump();
  EXPECT_FALSE(Navigation->IsKeyTipsWaiting());
  // Showing the tips also uses up the Alt press.
  EXPECT_FALSE(qxBarAltPressed());
  // The row was added as F, E, so the expected list is sorted and not in the order of the tree.
  EXPECT_EQ(manager.Shown(), (std::vector<String>{u"E", u"F"}));
}

TEST_F(BarAccessibilityTest, TypedLettersNarrowTheTipsAndAFullTipExecutes) {
  TKeyTipWindows& manager = KeyTipWindows;
  Root->Manager = &manager;
  std::vector<TTestHelper*> row = Row({u"F", u"F", u"FX", u"E"});
  // Shows the tips at once, without a wait; the empty string means that nothing has been typed
  // yet.
  Navigation->SetKeyTipsShowingState(Root, String());
  EXPECT_EQ(manager.Shown(), (std::vector<String>{u"E", u"F1", u"F2", u"FX"}));

  // Narrows but executes nothing, because the two equal F tips were numbered and none is just F
  // any more.
  Navigation->HandleKey('F', {});
  EXPECT_EQ(Navigation->GetKeyTipsShowingState().TypingString, u"F");
  EXPECT_EQ(manager.Shown(), (std::vector<String>{u"F1", u"F2", u"FX"}));

  // A letter that starts no tip beeps once and changes nothing.
  const unsigned beeps = kx::win::MessageBeepCount();
  Navigation->HandleKey('Q', {});
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  EXPECT_TRUE(Navigation->GetKeyTipsHandlingMode());
  EXPECT_EQ(manager.Shown(), (std::vector<String>{u"F1", u"F2", u"FX"}));

  // The refused Q was not added to the typed string: F and 2 make F2, the tip of the second
  // object.
  Navigation->HandleKey('2', {});
  EXPECT_EQ(row[1]->Executed, 1);
  EXPECT_EQ(row[0]->Executed + row[2]->Executed + row[3]->Executed, 0);
}

TEST_F(BarAccessibilityTest, WhileWaitingALetterWithAltCountsOnlyWhenItStartsATip) {
  Row({u"F", u"E"});
  Navigation->BeginKeyTipsWaiting(Root);
  // With Alt held, F is taken because a tip starts with it, while Q is left for others. Without
  // Alt a letter is taken even when no tip starts with it, and an arrow key is not.
  EXPECT_TRUE(Navigation->IsKeyTipsKey('F', TShiftState{ssAlt}));
  EXPECT_FALSE(Navigation->IsKeyTipsKey('Q', TShiftState{ssAlt}));
  EXPECT_TRUE(Navigation->IsKeyTipsKey('Q', {}));
  EXPECT_FALSE(Navigation->IsKeyTipsKey(VK_LEFT, {}));
  // A letter that is a whole tip executes it and ends the wait.
  Navigation->HandleKey('E', {});
  EXPECT_FALSE(Navigation->IsKeyTipsWaiting());
  // Row added F and then E, so the second child is the one whose tip was typed. The cast holds
  // because Add creates nothing but TTestHelper objects.
  EXPECT_EQ(static_cast<TTestHelper*>(qxBarHelperObject(Root->Children[1].Get()))->Executed, 1);
}

TEST_F(BarAccessibilityTest, EscapeAtTheRootEndsTheKeyTipsAndAGoneContainerIsForgotten) {
  Row({u"F"});
  Navigation->SetKeyTipsShowingState(Root, String());
  ASSERT_TRUE(Navigation->GetKeyTipsHandlingMode());
  // The root has no parent level to go back to, so Escape leaves the key tips altogether.
  Navigation->HandleKey(VK_ESCAPE, {}, Root, nullptr);
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());

  // Escape ended the mode, so the tips are shown again for the second half.
  Navigation->SetKeyTipsShowingState(Root, String());
  // RootRef still keeps the helper alive, so it is this call, and not its destruction, that makes
  // the controller leave the mode.
  Root->OwnerObjectGone();
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());
}

} // namespace
