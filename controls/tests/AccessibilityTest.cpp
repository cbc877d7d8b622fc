/*
 * Drives the accessibility helper through its IAccessible, IOleWindow and own interfaces and
 * checks result codes, outputs and reference counts. A probe subclass overrides the protected
 * queries with settable answers, so a test fills in fields, makes an interface call and compares
 * what comes back with what the probe recorded. Child ids at the interface are one-based with 0
 * for the object, while the probe's child list and the focus, hit and navigation indexes are
 * zero-based. Most tests keep probes alive through a reference-holding wrapper, and the lists and
 * parent links between probes are plain pointers. The last part puts a fake export in place of the
 * accessibility library to check the parent lookup by window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "controls/kxAccessibility.h"
#include "foundation/qxExceptions.h"
#include "platform/rtl/IntText.h"
#include "platform/win/modules.h"

namespace {

// A helper whose answers the test sets. Children: a helper each, or null for a simple element.
// Every query counts, so a test sees whether anything asked the owner.
class TProbe : public TkxAccessibilityHelper {
  KX_CLASS(TProbe, TkxAccessibilityHelper)
  using TkxAccessibilityHelper::TkxAccessibilityHelper;
  // Reports the end of the object to a test that set Freed. The flag it points to must outlive the
  // helper, because it is written during destruction.
  ~TProbe() override {
    if (Freed) *Freed = true;
  }

  // Plain pointers that hold no reference, so the probes listed here must be kept alive elsewhere.
  // Index i answers for child id i + 1.
  std::vector<TkxAccessibilityHelper*> Children;
  bool KnowsSimpleChildren = true; // false: keeps the raising default
  TkxAccessibilityHelper* ParentHelper = nullptr;
  // One set for the object and its children alike, as the query ignores the child id. Empty by
  // default, which leaves the optional members unsupported.
  TkxAccessibilitySupportedProperties Properties;
  std::map<int, String> Names; // by child id
  String Caption;
  TShortCut Shortcut = 0;
  TRect Bounds;
  // Answered whatever the point is; HitIndex matters when Hit is ahtChild.
  TkxAccessibilityHitTest Hit = ahtNone;
  int HitIndex = -1;
  // Focused with FocusedIndex at -1 means the object itself has the focus; with an index from 0
  // up, that child has it.
  bool Focused = false;
  int FocusedIndex = -1;
  // Zero-based index that NavigateChild returns whatever the start; -1 stands for no target.
  int NavigationTarget = -1;
  std::vector<TkxAccessibilityNavigationDirection> Directions;
  // Child ids in the order in which default actions and value changes arrived, both in one list.
  std::vector<int> ActionIds;
  int State = 0;
  bool Selectable = false;
  HWND Window = nullptr;
  bool NameRaises = false;
  bool* Freed = nullptr;
  // Raised by each override below. A new override has to raise it too, or the check that a dead
  // owner is asked nothing would miss it.
  int Calls = 0;

  // The comma operator counts first and then yields the answer; the one-line overrides below work
  // the same way.
  int GetChildCount() override { return ++Calls, static_cast<int>(Children.size()); }
  // Uses at(), so an index outside the list raises instead of reading past its end.
  TkxAccessibilityHelper* ChildHelper(int AIndex) override { return ++Calls, Children.at(AIndex); }
  TkxAccessibilityHelper* GetParent() override { return ++Calls, ParentHelper; }
  HWND GetOwnerObjectWindow() override { return ++Calls, Window; }
  bool GetSelectable() override { return ++Calls, Selectable; }

protected:
  // Counts before it may raise. With KnowsSimpleChildren off, the call goes on to the inherited
  // version, which lets a test send an exception through the interface.
  bool IsSimpleChildElement(int AIndex) override {
    ++Calls;
    if (!KnowsSimpleChildren) return TkxAccessibilityHelper::IsSimpleChildElement(AIndex);
    return Children.at(AIndex) == nullptr;
  }
  // Returns the first match, so a helper listed twice is found at its lower index, and -1 when it
  // is not listed. Navigation from a child helper takes its starting place from its parent this
  // way.
  int IndexOfChild(TkxAccessibilityHelper* AChild) override {
    ++Calls;
    for (std::size_t i = 0; i < Children.size(); ++i)
      if (Children[i] == AChild) return static_cast<int>(i);
    return -1;
  }
  String NameText(int AChildID) override {
    ++Calls;
    if (NameRaises) throw EqxException(u"broken");
    // The map's operator[] adds an empty string for an id without a name, so an unset name reads
    // as empty rather than raising.
    return Names[AChildID];
  }
  String DescriptionText(int AChildID) override { return ++Calls, u"description " + IntToStr(AChildID); }
  String ValueText(int AChildID) override { return ++Calls, u"value " + IntToStr(AChildID); }
  String DefaultActionText(int) override { return ++Calls, String(); }
  void KeyboardAccessInfo(int, TShortCut& AShortCut, String& ACaption) override {
    ++Calls;
    AShortCut = Shortcut;
    ACaption = Caption;
  }
  TkxAccessibilitySupportedProperties SupportedPropertiesOf(int) override { return ++Calls, Properties; }
  // The role carries the child id, so the answer shows which id arrived: id 3 gives 43.
  int RoleOf(int AChildID) override { return ++Calls, 40 + AChildID; }
  int StateOf(int) override { return ++Calls, State; }
  // The object gets the settable Bounds; any other id gets one fixed rectangle.
  TRect GetScreenBounds(int AChildID) override { return ++Calls, AChildID == 0 ? Bounds : TRect(1, 2, 4, 8); }
  TkxAccessibilityHitTest HitTestChild(int, int, int& AIndex) override {
    ++Calls;
    AIndex = HitIndex;
    return Hit;
  }
  bool QueryFocusedChild(bool& AIsChildFocused, int& AIndex) override {
    ++Calls;
    AIsChildFocused = FocusedIndex >= 0;
    AIndex = FocusedIndex;
    return Focused;
  }
  int NavigateChild(int, TkxAccessibilityNavigationDirection ADirection) override {
    ++Calls;
    // Recorded before the answer, so a test can check how a NAVDIR_ value was mapped even when the
    // target is refused.
    Directions.push_back(ADirection);
    return NavigationTarget;
  }
  void PerformDefaultAction(int AChildID) override { ++Calls, ActionIds.push_back(AChildID); }
  void ChangeValue(int AChildID, const String&) override { ++Calls, ActionIds.push_back(AChildID); }
};
KX_CLASS_INFO(TProbe) {}

// A probe with the given properties, kept alive by the returned reference.
struct Probe {
  // Object is declared before Ref and so is initialised first; Ref is built from it, and swapping
  // the two members would read an unset pointer. A fresh probe has a reference count of 1, held by
  // Ref.
  explicit Probe(TkxAccessibilitySupportedProperties AProperties = {})
      : Object(NewObject<TProbe>(nullptr)), Ref(Object) {
    Object->Properties = AProperties;
  }
  TProbe* operator->() const { return Object; }
  TProbe* Object;
  TInterfaceRef<IAccessible> Ref;
};

// Goes by way of IAccessible so that pointer comparisons see the same IDispatch subobject that the
// interface hands out.
IDispatch* DispatchOf(TkxAccessibilityHelper* AHelper) { return static_cast<IAccessible*>(AHelper); }

// The optional properties switched on together. Without them the members they cover answer
// DISP_E_MEMBERNOTFOUND, as TextsAndOptionalProperties shows.
const TkxAccessibilitySupportedProperties kAll = {aspDefaultAction, aspDescription,      aspFocus,
                                                  aspLocation,      aspKeyboardShortcut, aspValue};

TEST(AccessibilityHelper, WithoutChildrenNoChildIsFound) {
  Probe helper(kAll);
  int count = -1;
  EXPECT_EQ(helper->get_accChildCount(count), S_OK);
  EXPECT_EQ(count, 0);
  // Starts with a value so that VT_EMPTY afterwards shows the call cleared it. With no children,
  // navigation finds nothing (S_FALSE), while naming child 1 is a bad argument.
  OleVariant end(77);
  EXPECT_EQ(helper->accNavigate(NAVDIR_FIRSTCHILD, OleVariant(CHILDID_SELF), end), S_FALSE);
  EXPECT_EQ(end.vt, VT_EMPTY);
  EXPECT_EQ(helper->accNavigate(NAVDIR_LASTCHILD, OleVariant(CHILDID_SELF), end), S_FALSE);
  TInterfaceRef<IDispatch> child;
  EXPECT_EQ(helper->get_accChild(OleVariant(1), child), E_INVALIDARG);
  String name;
  EXPECT_EQ(helper->get_accName(OleVariant(1), name), E_INVALIDARG);
  // The base helper itself: no location, so the first child is no member.
  TInterfaceRef<IAccessible> base(NewObject<TkxAccessibilityHelper>(nullptr));
  EXPECT_EQ(base->accNavigate(NAVDIR_FIRSTCHILD, OleVariant(CHILDID_SELF), end), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(base->get_accChildCount(count), S_OK);
  EXPECT_EQ(count, 0);
}

// Once the described object is gone, every call answers S_OK, empties what it outputs and asks
// the owner nothing.
TEST(AccessibilityHelper, AfterTheOwnerIsGoneEveryCallIsHarmless) {
  Probe helper(kAll);
  Probe parent(kAll);
  // Parent, window and name are filled in so that the empty answers below cannot come from having
  // nothing to report.
  helper->ParentHelper = parent.Object;
  helper->Window = HandleFromNumber<HWND>(1234);
  helper->Names[0] = u"name";
  TInterfaceRef<IkxAccessibilityHelper> own(helper.Object);
  own->OwnerObjectGone();
  EXPECT_FALSE(helper->IsOwnerObjectLive());
  // Reset after the owner is gone, so that just the calls in the table are counted.
  helper->Calls = 0;

  IAccessible* acc = helper.Ref.Get();
  const OleVariant self(CHILDID_SELF);
  String text = u"junk";
  OleVariant var(5);
  TInterfaceRef<IDispatch> dispatch(DispatchOf(parent.Object));
  int a = 9, b = 9, c = 9, d = 9;
  HWND wnd = HandleFromNumber<HWND>(5);
  // These checks capture by reference and read the shared output variables at the time they run,
  // after each call.
  auto text_empty = [&] { return text.empty(); };
  auto var_empty = [&] { return var.vt == VT_EMPTY; };
  // One interface call with the check that its outputs were emptied; calls without outputs use a
  // check that is always true.
  struct Call {
    const char* Name;
    std::function<HRESULT()> Run;
    std::function<bool()> Emptied;
  };
  const Call calls[] = {
      {"get_accParent", [&] { return acc->get_accParent(dispatch); }, [&] { return !dispatch; }},
      {"get_accChildCount", [&] { return acc->get_accChildCount(a); }, [&] { return a == 0; }},
      {"get_accChild", [&] { return acc->get_accChild(OleVariant(1), dispatch); }, [&] { return !dispatch; }},
      {"get_accName", [&] { return acc->get_accName(self, text); }, text_empty},
      {"get_accValue", [&] { return acc->get_accValue(self, text); }, text_empty},
      {"get_accDescription", [&] { return acc->get_accDescription(self, text); }, text_empty},
      {"get_accRole", [&] { return acc->get_accRole(self, var); }, var_empty},
      {"get_accState", [&] { return acc->get_accState(self, var); }, var_empty},
      {"get_accHelp", [&] { return acc->get_accHelp(self, text); }, text_empty},
      {"get_accHelpTopic", [&] { return acc->get_accHelpTopic(text, self, a); },
       [&] { return text.empty() && !a; }},
      {"get_accKeyboardShortcut", [&] { return acc->get_accKeyboardShortcut(self, text); }, text_empty},
      {"get_accFocus", [&] { return acc->get_accFocus(var); }, var_empty},
      {"get_accSelection", [&] { return acc->get_accSelection(var); }, var_empty},
      {"get_accDefaultAction", [&] { return acc->get_accDefaultAction(self, text); }, text_empty},
      {"accSelect", [&] { return acc->accSelect(1, self); }, [] { return true; }},
      {"accLocation", [&] { return acc->accLocation(a, b, c, d, self); },
       [&] { return !a && !b && !c && !d; }},
      {"accNavigate", [&] { return acc->accNavigate(NAVDIR_NEXT, self, var); }, var_empty},
      {"accHitTest", [&] { return acc->accHitTest(1, 1, var); }, var_empty},
      {"accDoDefaultAction", [&] { return acc->accDoDefaultAction(self); }, [] { return true; }},
      {"put_accName", [&] { return acc->put_accName(self, u"x"); }, [] { return true; }},
      {"put_accValue", [&] { return acc->put_accValue(self, u"x"); }, [] { return true; }},
      {"GetWindow", [&] { return helper->GetWindow(wnd); }, [&] { return wnd == nullptr; }},
  };
  // The outputs are filled with junk again before each call. Otherwise a call that left them alone
  // would pass on the emptiness produced by the one before it.
  for (const Call& call : calls) {
    text = u"junk";
    var = OleVariant(5);
    dispatch = DispatchOf(parent.Object);
    a = b = c = d = 9;
    EXPECT_EQ(call.Run(), S_OK) << call.Name;
    EXPECT_TRUE(call.Emptied()) << call.Name;
  }
  EXPECT_EQ(helper->Calls, 0);
  EXPECT_TRUE(helper->ActionIds.empty());
}

// Each child id reaches the queries as the interface gave it: the object is 0 and its first
// simple child 1, never both 0.
TEST(AccessibilityHelper, ChildIdsReachTheQueriesOneBased) {
  Probe helper(kAll);
  Probe inner(kAll);
  // Ids 1 and 3 are simple children, id 2 is a child with its own helper, and 4 is one past the
  // end.
  helper->Children = {nullptr, inner.Object, nullptr};
  helper->Names = {{0, u"object"}, {1, u"first"}, {3, u"third"}};
  struct Case {
    OleVariant Child;
    HRESULT Result;
    const char16_t* Name;
  };
  // An empty variant and 0 both mean the object. Id 2 is refused because that child has an object
  // of its own to ask; 4 and -1 are out of range, and a variant holding an object is no child id.
  // A refused call also empties the name.
  const Case cases[] = {
      {OleVariant(), S_OK, u"object"},     {OleVariant(0), S_OK, u"object"},
      {OleVariant(1), S_OK, u"first"},     {OleVariant(3), S_OK, u"third"},
      {OleVariant(2), E_INVALIDARG, u""},  {OleVariant(4), E_INVALIDARG, u""},
      {OleVariant(-1), E_INVALIDARG, u""}, {OleVariant(DispatchOf(inner.Object)), E_INVALIDARG, u""},
  };
  for (const Case& c : cases) {
    String name = u"junk";
    EXPECT_EQ(helper->get_accName(c.Child, name), c.Result) << c.Child.lVal;
    EXPECT_EQ(name, c.Name) << c.Child.lVal;
  }
  OleVariant role;
  EXPECT_EQ(helper->get_accRole(OleVariant(3), role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, 43);
  EXPECT_EQ(helper->accDoDefaultAction(OleVariant(1)), S_OK);
  EXPECT_EQ(helper->put_accValue(OleVariant(0), u"v"), S_OK);
  // The default action went to child 1 and the value change to the object, in that order, with the
  // ids unshifted.
  EXPECT_EQ(helper->ActionIds, (std::vector<int>{1, 0}));

  // get_accChild: the object itself is no child, a simple child has no object of its own.
  TInterfaceRef<IDispatch> child;
  // Id 2 becomes index 1 in the list, which holds the inner probe.
  EXPECT_EQ(helper->get_accChild(OleVariant(2), child), S_OK);
  EXPECT_EQ(child.Get(), DispatchOf(inner.Object));
  EXPECT_EQ(helper->get_accChild(OleVariant(1), child), S_FALSE);
  EXPECT_FALSE(child);
  for (const OleVariant& bad : {OleVariant(), OleVariant(0), OleVariant(4)})
    EXPECT_EQ(helper->get_accChild(bad, child), E_INVALIDARG) << bad.lVal;
}

TEST(AccessibilityHelper, TextsAndOptionalProperties) {
  // Starts with no optional property, where the name still answers but the others do not, then
  // switches all of them on for the same object.
  Probe helper;
  String text = u"junk";
  const OleVariant self(CHILDID_SELF);
  EXPECT_EQ(helper->get_accName(self, text), S_FALSE) << "empty name";
  EXPECT_EQ(text, u"");
  helper->Names[0] = u"Open";
  EXPECT_EQ(helper->get_accName(self, text), S_OK);
  EXPECT_EQ(text, u"Open");
  // Goes through member pointers, since these getters share one signature.
  for (auto get :
       {&IAccessible::get_accValue, &IAccessible::get_accDescription, &IAccessible::get_accKeyboardShortcut,
        &IAccessible::get_accDefaultAction, &IAccessible::get_accHelp})
    EXPECT_EQ((helper.Ref.Get()->*get)(self, text), DISP_E_MEMBERNOTFOUND);
  OleVariant var;
  int a, b, c, d;
  EXPECT_EQ(helper->get_accFocus(var), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(helper->get_accSelection(var), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(helper->accLocation(a, b, c, d, self), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(helper->accHitTest(0, 0, var), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(helper->accDoDefaultAction(self), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(helper->put_accValue(self, u"x"), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(helper->put_accName(self, u"x"), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(helper->accSelect(1, self), DISP_E_MEMBERNOTFOUND);
  // The refused default action and value change never reached the owner's queries.
  EXPECT_TRUE(helper->ActionIds.empty());

  helper->Properties = kAll;
  EXPECT_EQ(helper->get_accValue(self, text), S_OK);
  EXPECT_EQ(text, u"value 0");
  EXPECT_EQ(helper->get_accDescription(self, text), S_OK);
  EXPECT_EQ(text, u"description 0");
  // Differs from the empty name above, which answers S_FALSE: here the supported property decides,
  // not the text.
  EXPECT_EQ(helper->get_accDefaultAction(self, text), S_OK) << "an empty default action is still one";
  helper->Bounds = TRect(10, 20, 110, 70);
  EXPECT_EQ(helper->accLocation(a, b, c, d, self), S_OK);
  // The rectangle's edges become a position and a size: 110 - 10 = 100 wide and 70 - 20 = 50 high.
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{10, 20, 100, 50}));
}

TEST(AccessibilityHelper, KeyboardShortcutPrefersTheAcceleratorCharacter) {
  Probe helper({aspKeyboardShortcut});
  struct Case {
    const char16_t* Caption;
    TShortCut Shortcut;
    HRESULT Result;
    const char16_t* Text;
  };
  // The character after a single ampersand wins over the shortcut and is given in upper case, so
  // &File with Ctrl+S answers F. A doubled ampersand is a literal one: "Save && &quit" gives Q,
  // while "Save && quit" has no accelerator and falls back to Ctrl+S. With neither, the answer is
  // S_FALSE and an empty text.
  const Case cases[] = {
      {u"&File", scCtrl | 'S', S_OK, u"F"},      {u"e&xit", 0, S_OK, u"X"},
      {u"Save && &quit", 0, S_OK, u"Q"},         {u"Save && quit", scCtrl | 'S', S_OK, u"Ctrl+S"},
      {u"", scShift | VK_F5, S_OK, u"Shift+F5"}, {u"", 0, S_FALSE, u""},
  };
  for (const Case& c : cases) {
    helper->Caption = c.Caption;
    helper->Shortcut = c.Shortcut;
    String text = u"junk";
    EXPECT_EQ(helper->get_accKeyboardShortcut(OleVariant(CHILDID_SELF), text), c.Result)
        << StringToUTF8(c.Caption);
    EXPECT_EQ(text, c.Text) << StringToUTF8(c.Caption);
  }
}

// A descendant that reports children but cannot tell simple ones, or whose query raises: the
// call answers, nothing escapes.
TEST(AccessibilityHelper, ExceptionsStopAtTheInterface) {
  Probe helper(kAll);
  Probe inner(kAll);
  // The same helper twice gives a child count of 2, so ids 1 and 2 are in range and the refusals
  // below come from the raising query, not from the range.
  helper->Children = {inner.Object, inner.Object};
  helper->KnowsSimpleChildren = false;
  String text;
  TInterfaceRef<IDispatch> child;
  // A raise while a child id is being checked counts as a bad argument. A raise while an answer is
  // being built, as for focus and navigation below, gives E_FAIL.
  EXPECT_EQ(helper->get_accName(OleVariant(1), text), E_INVALIDARG);
  EXPECT_EQ(helper->get_accChild(OleVariant(2), child), E_INVALIDARG);
  EXPECT_EQ(helper->accDoDefaultAction(OleVariant(1)), E_INVALIDARG);
  // Seeded so that the failed focus call can be seen to empty its output.
  OleVariant var(5);
  helper->Focused = true;
  helper->FocusedIndex = 1;
  EXPECT_EQ(helper->get_accFocus(var), E_FAIL);
  EXPECT_EQ(var.vt, VT_EMPTY);
  EXPECT_EQ(helper->accNavigate(NAVDIR_FIRSTCHILD, OleVariant(CHILDID_SELF), var), E_FAIL);
  EXPECT_EQ(var.vt, VT_EMPTY);
  EXPECT_EQ(inner->accNavigate(NAVDIR_NEXT, OleVariant(CHILDID_SELF), var), S_FALSE) << "no parent";

  // The name query itself raises here, for the object, where no child check comes first; the junk
  // text must still be cleared.
  helper->NameRaises = true;
  text = u"junk";
  EXPECT_EQ(helper->get_accName(OleVariant(CHILDID_SELF), text), E_FAIL);
  EXPECT_EQ(text, u"");
}

// Answers that name a child give a simple one by its id and any other as its own object.
TEST(AccessibilityHelper, FocusHitTestAndNavigationAnswerChildren) {
  Probe helper(kAll);
  Probe inner(kAll);
  helper->Children = {nullptr, inner.Object, nullptr};
  // Children leads down and ParentHelper leads up; both are needed, because the inner helper asks
  // its parent to navigate and the parent looks it up in its list.
  inner->ParentHelper = helper.Object;
  helper->Bounds = TRect(0, 0, 100, 100);
  // For the object itself or a simple child: a number in the variant.
  auto expect_id = [](const OleVariant& V, LONG AId) {
    EXPECT_EQ(V.vt, VT_I4);
    EXPECT_EQ(V.lVal, AId);
  };
  // For a child with its own helper: that very object, compared by pointer.
  auto expect_inner = [&](const OleVariant& V) {
    EXPECT_EQ(V.vt, VT_DISPATCH);
    EXPECT_EQ(V.pdispVal.Get(), DispatchOf(inner.Object));
  };
  OleVariant var;
  // Nothing is focused yet. Next come the object itself, then index 2, a simple child answered as
  // id 3, then index 1, answered as the inner object.
  EXPECT_EQ(helper->get_accFocus(var), S_FALSE);
  helper->Focused = true;
  EXPECT_EQ(helper->get_accFocus(var), S_OK);
  expect_id(var, CHILDID_SELF);
  helper->FocusedIndex = 2;
  EXPECT_EQ(helper->get_accFocus(var), S_OK);
  expect_id(var, 3);
  helper->FocusedIndex = 1;
  EXPECT_EQ(helper->get_accFocus(var), S_OK);
  expect_inner(var);

  helper->Hit = ahtChild;
  helper->HitIndex = 1;
  // The right edge is exclusive: with bounds from 0 to 100, x = 100 is outside and x = 99 inside.
  // The probe would report a hit for both, so the helper itself tests the bounds first.
  EXPECT_EQ(helper->accHitTest(100, 50, var), S_FALSE) << "outside the bounds";
  EXPECT_EQ(helper->accHitTest(99, 50, var), S_OK);
  expect_inner(var);
  helper->HitIndex = 0;
  EXPECT_EQ(helper->accHitTest(99, 50, var), S_OK);
  expect_id(var, 1);
  helper->Hit = ahtSelf;
  EXPECT_EQ(helper->accHitTest(0, 0, var), S_OK);
  expect_id(var, CHILDID_SELF);
  helper->Hit = ahtNone;
  EXPECT_EQ(helper->accHitTest(0, 0, var), S_FALSE);
  EXPECT_EQ(var.vt, VT_EMPTY);

  EXPECT_EQ(helper->accNavigate(NAVDIR_FIRSTCHILD, OleVariant(CHILDID_SELF), var), S_OK);
  expect_id(var, 1);
  EXPECT_EQ(helper->accNavigate(NAVDIR_LASTCHILD, OleVariant(CHILDID_SELF), var), S_OK);
  expect_id(var, 3);
  // First and last child can be asked from the object but not from a simple child.
  EXPECT_EQ(helper->accNavigate(NAVDIR_FIRSTCHILD, OleVariant(1), var), E_INVALIDARG);

  // From a child: the direction mapped, the target answered unless it stays or leaves the children.
  const std::pair<int, TkxAccessibilityNavigationDirection> directions[] = {
      {NAVDIR_UP, andUp},       {NAVDIR_DOWN, andDown}, {NAVDIR_LEFT, andLeft},
      {NAVDIR_RIGHT, andRight}, {NAVDIR_NEXT, andNext}, {NAVDIR_PREVIOUS, andPrev}};
  helper->NavigationTarget = 1;
  // Each direction starts at id 3, index 2, and the probe sends it to index 1, the inner helper.
  for (auto [navdir, direction] : directions) {
    EXPECT_EQ(helper->accNavigate(navdir, OleVariant(3), var), S_OK);
    expect_inner(var);
    EXPECT_EQ(helper->Directions.back(), direction);
  }
  helper->NavigationTarget = 2;
  EXPECT_EQ(helper->accNavigate(NAVDIR_NEXT, OleVariant(1), var), S_OK);
  expect_id(var, 3);
  // The start is id 1, index 0. Target 0 stays where it is, -1 is no target, and 3 is one past the
  // last of three children.
  for (int target : {0, -1, 3}) {
    helper->NavigationTarget = target;
    EXPECT_EQ(helper->accNavigate(NAVDIR_NEXT, OleVariant(1), var), S_FALSE) << target;
    EXPECT_EQ(var.vt, VT_EMPTY);
  }
  EXPECT_EQ(helper->accNavigate(NAVDIR_NEXT, OleVariant(4), var), E_INVALIDARG);
  // 0 is none of the NAVDIR_ values, so the direction is refused although the child id is good.
  EXPECT_EQ(helper->accNavigate(0, OleVariant(1), var), E_INVALIDARG);

  // From the object itself the parent answers, starting at the object's place among its children.
  helper->NavigationTarget = 2;
  // The inner helper is at index 1 of its parent, so the parent's target 2 answers as id 3. With
  // target 1 the move would end at the inner helper itself, which answers S_FALSE.
  EXPECT_EQ(inner->accNavigate(NAVDIR_NEXT, OleVariant(CHILDID_SELF), var), S_OK);
  expect_id(var, 3);
  EXPECT_EQ(helper->Directions.back(), andNext);
  helper->NavigationTarget = 1;
  EXPECT_EQ(inner->accNavigate(NAVDIR_NEXT, OleVariant(CHILDID_SELF), var), S_FALSE);
  helper->Properties = {};
  EXPECT_EQ(inner->accNavigate(NAVDIR_NEXT, OleVariant(CHILDID_SELF), var), S_FALSE);
  helper->Properties = kAll;
  TInterfaceRef<IkxAccessibilityHelper>(helper.Object)->OwnerObjectGone();
  EXPECT_EQ(inner->accNavigate(NAVDIR_NEXT, OleVariant(CHILDID_SELF), var), S_FALSE);
}

TEST(AccessibilityHelper, NextSelectableChild) {
  Probe helper;
  Probe first, second, third;
  helper->Children = {first.Object, second.Object, third.Object};
  // With just index 2 selectable, a start of -1 finds it in either direction. A start of 2 does
  // not return itself, so it answers -1 both ways.
  third->Selectable = true;
  EXPECT_EQ(helper.Object->GetNextSelectableChildIndex(-1, true), 2);
  EXPECT_EQ(helper.Object->GetNextSelectableChildIndex(-1, false), 2);
  EXPECT_EQ(helper.Object->GetNextSelectableChildIndex(2, true), -1);
  EXPECT_EQ(helper.Object->GetNextSelectableChildIndex(2, false), -1);
  first->Selectable = true;
  // Now 0 and 2 are selectable: back from 2 and forward from 0 both pass over index 1.
  EXPECT_EQ(helper.Object->GetNextSelectableChildIndex(2, false), 0);
  EXPECT_EQ(helper.Object->GetNextSelectableChildIndex(0, true), 2);
  // Three children make 2 the highest start index; 3, equal to the count, already raises.
  EXPECT_THROW(helper.Object->GetNextSelectableChildIndex(3, true), EqxException);
  EXPECT_THROW(helper.Object->GetNextSelectableChildIndex(5, true), EqxException);
}

// One count for all the interfaces; the last reference frees the helper.
TEST(AccessibilityHelper, InterfacesShareOneCount) {
  bool freed = false;
  // Held by a bare pointer instead of a Probe, so that the references in the block below are the
  // only ones and its end frees the helper.
  auto* helper = NewObject<TProbe>(nullptr);
  helper->Freed = &freed;
  {
    TInterfaceRef<IAccessible> acc(helper);
    // The expected pointers are cast the way the class must answer. IInterface goes by way of
    // TInterfacedObject, because several bases lead to it and a direct cast would be ambiguous.
    const std::pair<TGUID, void*> interfaces[] = {
        {IInterface::IID, static_cast<IInterface*>(static_cast<TInterfacedObject*>(helper))},
        {IDispatch::IID, static_cast<IDispatch*>(static_cast<IAccessible*>(helper))},
        {IAccessible::IID, static_cast<IAccessible*>(helper)},
        {IOleWindow::IID, static_cast<IOleWindow*>(helper)},
        {IkxAccessibilityHelper::IID, static_cast<IkxAccessibilityHelper*>(helper)},
    };
    for (const auto& [iid, expected] : interfaces) {
      void* obj = nullptr;
      EXPECT_EQ(acc->QueryInterface(iid, &obj), S_OK);
      EXPECT_EQ(obj, expected);
    }
    // One reference from acc and one from each of the five successful queries.
    EXPECT_EQ(helper->RefCount(), 6);
    // The five are given back through a single interface, which works because the count is shared.
    // It leaves the one held by acc; a sixth release would free the helper under it.
    for (int i = 0; i < 5; ++i) static_cast<IOleWindow*>(helper)->_Release();
    // Starts non-null so that the refused query can be seen to clear it.
    void* obj = &freed;
    EXPECT_EQ(acc->QueryInterface(TGUID::Parse("{11111111-2222-3333-4444-555555555555}"), &obj),
              E_NOINTERFACE);
    EXPECT_EQ(obj, nullptr);
    TInterfaceRef<IkxAccessibilityHelper> own(helper);
    EXPECT_EQ(own->GetHelperObject(), helper);
    int count = -1;
    EXPECT_EQ(helper->GetTypeInfoCount(count), E_NOTIMPL);
    EXPECT_EQ(helper->Invoke(0, IInterface::IID, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(helper->ContextSensitiveHelp(TRUE), S_OK);
    EXPECT_FALSE(freed);
  }
  // Leaving the block dropped the last references, so the destructor has set the flag.
  EXPECT_TRUE(freed);
}

TEST(AccessibilityHelper, VisibilityAndTopmostHelper) {
  Probe top, middle, leaf;
  middle->ParentHelper = top.Object;
  leaf->ParentHelper = middle.Object;
  // Climbs the parent links from leaf through middle to top; a helper without a parent is its own
  // topmost.
  EXPECT_EQ(leaf.Object->TopmostHelper(), top.Object);
  EXPECT_EQ(top.Object->TopmostHelper(), top.Object);
  EXPECT_TRUE(leaf.Object->GetVisible());
  // A second state bit is set as well, so visibility has to test the invisible bit rather than
  // compare the whole state.
  leaf->State = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_PRESSED;
  EXPECT_FALSE(leaf.Object->GetVisible());
  TInterfaceRef<IDispatch> parent;
  EXPECT_EQ(leaf->get_accParent(parent), S_OK);
  EXPECT_EQ(parent.Get(), DispatchOf(middle.Object));
  HWND wnd = nullptr;
  leaf->Window = HandleFromNumber<HWND>(42);
  EXPECT_EQ(leaf->GetWindow(wnd), S_OK);
  EXPECT_EQ(wnd, leaf->Window);
}

// --- the accessibility library ---------------------------------------------------------------------

struct FoundObject {
  HWND Wnd = nullptr;
  // Starts at a value other than OBJID_WINDOW, which is 0, so a lookup that never happened cannot
  // pass for the right one.
  DWORD ObjectID = 99;
  TkxAccessibilityHelper* Answer = nullptr;
};
// The fake export is a plain function without a context argument, so its answer and the arguments
// it received go through this shared object. A test sets Answer before the fake can be called.
FoundObject& found_object() {
  static FoundObject found;
  return found;
}

HRESULT fake_accessible_object_from_window(HWND AWnd, DWORD AObjectID, const TGUID& AIID, void** AObject) {
  found_object().Wnd = AWnd;
  found_object().ObjectID = AObjectID;
  // QueryInterface adds a reference for the caller, which then owns it. Answer is used without a
  // check and must point to a live helper.
  return static_cast<IAccessible*>(found_object().Answer)->QueryInterface(AIID, AObject);
}

LRESULT plain_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

// Without a parent helper the window's object comes from the library: the parent window's for a
// child window, the desktop's otherwise. Without the library there is none.
TEST(AccessibilityHelper, ParentObjectFromTheAccessibilityLibrary) {
  // Registered once per process: a second RegisterClassW with the same name would fail if the test
  // were repeated.
  static bool registered = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = &plain_proc;
    cls.lpszClassName = u"AccessibilityTestWindow";
    return RegisterClassW(&cls) != 0;
  }();
  ASSERT_TRUE(registered);
  // One window without a parent and a child inside it, for the two cases of the lookup.
  HWND top = CreateWindowExW(0, u"AccessibilityTestWindow", u"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
  HWND inner = CreateWindowExW(0, u"AccessibilityTestWindow", u"", WS_CHILD, 0, 0, 10, 10, top, nullptr,
                               nullptr, nullptr);
  Probe helper;
  Probe window_object;
  helper->Window = inner;
  TInterfaceRef<IDispatch> parent;
  {
    TqxUnitsScope units({&kxAccessibilityUnit});
    EXPECT_EQ(helper->get_accParent(parent), S_FALSE) << "the library is absent";
  }

  // Registered between the two unit scopes, so the same call is seen first without the library and
  // then with it.
  kx::win::RegisterModuleExport(u"oleacc.dll", "AccessibleObjectFromWindow",
                                &fake_accessible_object_from_window);
  found_object().Answer = window_object.Object;
  {
    TqxUnitsScope units({&kxAccessibilityUnit});
    EXPECT_EQ(helper->get_accParent(parent), S_OK);
    EXPECT_EQ(parent.Get(), DispatchOf(window_object.Object));
    EXPECT_EQ(found_object().Wnd, top);
    EXPECT_EQ(found_object().ObjectID, static_cast<DWORD>(OBJID_WINDOW));
    // One reference belongs to the probe wrapper and one to parent; a third would mean the helper
    // had added its own and leaked it.
    EXPECT_EQ(window_object->RefCount(), 2) << "the library's reference is the output's";
    helper->Window = top;
    EXPECT_EQ(helper->get_accParent(parent), S_OK);
    EXPECT_EQ(found_object().Wnd, GetDesktopWindow());
    // Without a window there is nothing to look up. The output is emptied, which gives back the
    // reference from the previous answer and brings the count to 1 below.
    helper->Window = nullptr;
    EXPECT_EQ(helper->get_accParent(parent), S_FALSE);
    EXPECT_FALSE(parent);
  }
  // Modules are registered outside the test's own objects, so the fake is taken out again before
  // other tests run.
  kx::win::UnregisterModule(u"oleacc.dll");
  EXPECT_EQ(window_object->RefCount(), 1);
  // Destroying the top window destroys its child window with it.
  DestroyWindow(top);
}

} // namespace
