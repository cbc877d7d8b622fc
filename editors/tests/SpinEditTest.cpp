// The spin editor on a form: stepping within, to and around its bounds for both value types,
// typed text, the value it reports and takes, and the stream form of a zero increment.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxEditUtils.h"
#include "editors/kxSpinEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"

namespace {

// The value with its type, so that a failure shows both.
String Typed(const Variant& AValue) { return VarTypeAsText(AValue.VarType()) + u" " + VarToStr(AValue); }

// A component that carries a spin properties object through a stream: the stream writes and reads
// components, and the properties object is only a persistent one. The zero increment test writes
// one holder and reads it into another.
class TSpinPropertiesHolder : public TComponent {
  KX_CLASS(TSpinPropertiesHolder, TComponent)
  explicit TSpinPropertiesHolder(TComponent* AOwner)
      : TComponent(AOwner), Properties(NewObject<TkxSpinEditProperties>(static_cast<TPersistent*>(this))) {}
  // The holder made the properties object in its constructor, so it frees it here; nothing outside
  // may free it as well.
  ~TSpinPropertiesHolder() override { Properties->Free(); }
  TkxSpinEditProperties* GetProperties() const { return Properties; }
  // Copies the contents instead of keeping the pointer, so two holders never share one object and
  // each destructor frees its own.
  void SetProperties(TkxSpinEditProperties* AValue) { Properties->Assign(AValue); }
  TkxSpinEditProperties* Properties;
};
// Publishes the properties under a name; without this entry the stream would carry the holder with
// no increments in it.
KX_CLASS_INFO(TSpinPropertiesHolder) {
  C.Property(u"Properties", &TSpinPropertiesHolder::GetProperties, &TSpinPropertiesHolder::SetProperties);
}

// Puts a spin editor and a plain edit on a shown form. The plain edit is there to take the focus
// away, which is what makes the spin editor settle its typed text.
class SpinEditTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    // The form has no owner, while both edits are owned by the form as well as standing on it.
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 300);
    Edit = NewObject<TkxSpinEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 120, 24);
    Other = NewObject<TEdit>(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 100, 100, 22);
    Form->Show();
    Pump();
  }
  TkxSpinEditProperties* Properties() const { return Edit->GetProperties(); }
  // Reads the text of the inner edit, which is what the user sees. It can differ from GetValue
  // while typed text is not yet settled, so the tests check the two apart.
  String Shown() const { return Edit->GetInnerControl()->GetText(); }
  // Must come before Type and Press, whose input goes to the focused control. A failed ASSERT_TRUE
  // leaves only this helper, not the test that called it.
  void Focus() {
    Edit->SetFocus();
    Pump();
    ASSERT_TRUE(Edit->Focused());
  }
  // Settles the typed text: on losing the focus the editor corrects it, clamps it or falls back to
  // its last good value.
  void Leave() {
    Other->SetFocus();
    Pump();
  }
  void Type(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  // Queues the key going down and up before pumping, so no state between the two can be seen.
  // Tests of a held key call InjectKey themselves.
  void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }

  TForm* Form = nullptr;
  TkxSpinEdit* Edit = nullptr;
  TEdit* Other = nullptr;
};

TEST_F(SpinEditTest, ANewEditorIsAnUnboundedFloatEditorShowingZero) {
  EXPECT_EQ(Properties()->GetValueType(), vtFloat);
  EXPECT_EQ(Shown(), u"0");
  EXPECT_EQ(Typed(Edit->GetValue()), u"Double 0");
  EXPECT_EQ(Properties()->GetButtons()->GetCount(), 2);
  // Equal bounds are no bounds: the settings window's text position keeps -5 in 15..15.
  Properties()->SetMinValue(15);
  Properties()->SetMaxValue(15);
  Edit->SetValue(-5);
  EXPECT_EQ(Shown(), u"-5");
  // With the default step of 1, -5 goes to -6. Had 15..15 counted as a range, the step would have
  // been refused or would have landed on 15.
  EXPECT_TRUE(Edit->Increment(sebBackward));
  EXPECT_EQ(Typed(Edit->GetValue()), u"Double -6");
  // A button value outside the four known ones is refused with an exception instead of getting
  // some default step.
  EXPECT_THROW(Properties()->GetIncrement(static_cast<TkxSpinEditButton>(7)), EqxException);
}

// One step from a given start. The field changed is what Increment must return, and expected is
// the value afterwards, which equals start when the step is refused.
struct StepCase {
  const char* name;
  TkxSpinEditValueType type;
  // Equal values, as in 0 and 0, mean that the case sets no bounds. A maximum of 100 marks the
  // case that sets the maximum alone.
  double min, max;
  bool circular;
  double increment;
  // A double even for the integer cases. The start near the integer minimum is a multiple of 1024,
  // so a double holds it exactly.
  double start;
  TkxSpinEditButton button;
  bool changed;
  double expected;
};

// An integer wrap moves by the count of values in the range, a float wrap by the distance between
// the bounds. In 0..10 the integer 10 + 1 = 11 loses 11 and gives 0, while the float 9.5 + 1 =
// 10.5 loses 10 and gives 0.5. A fast step of 10 from 0 gives -10, then -10 + 11 = 1; in 0..5 it
// takes two spans, -10 + 12 = 2.
TEST_F(SpinEditTest, StepsStopAtWrapAroundOrRefuseTheBounds) {
  // A start outside the range is not wrapped by the span: 50 going up lands on the minimum 0, not
  // on 51 less some spans, and going down lands on the maximum 10. In the last case the start is
  // 1024 above the smallest Int64, so a step of 10000 down would pass it and must stop there.
  const StepCase cases[] = {
      {"up at the maximum stays", vtInt, 0, 10, false, 1, 10, sebForward, false, 10},
      {"up at the maximum wraps", vtInt, 0, 10, true, 1, 10, sebForward, true, 0},
      {"page down from 0 wraps by the span", vtInt, 0, 10, true, 1, 0, sebFastBackward, true, 1},
      {"a step larger than the span stays inside", vtInt, 0, 5, true, 1, 0, sebFastBackward, true, 2},
      {"a float wrap stays inside", vtFloat, 0, 10, true, 1, 9.5, sebForward, true, 0.5},
      {"above the range up is refused", vtInt, 0, 10, false, 1, 50, sebForward, false, 50},
      {"above the range up wraps to the minimum", vtInt, 0, 10, true, 1, 50, sebForward, true, 0},
      {"above the range down gives the maximum", vtInt, 0, 10, false, 1, 50, sebBackward, true, 10},
      {"a half increment on a float", vtFloat, 0, 0, false, 0.5, 1, sebForward, true, 1.5},
      {"a half increment on an integer rounds to 0", vtInt, 0, 0, false, 0.5, 1, sebForward, false, 1},
      {"only a maximum: down runs to the type's minimum", vtInt, 0, 100, false, 1e4, -9223372036854774784.0,
       sebBackward, true, -9223372036854775808.0},
  };
  for (const StepCase& c : cases) {
    // Holds the changes together until EndUpdate, so the editor does not act on a mix such as a
    // new minimum with the old maximum.
    Properties()->BeginUpdate();
    // The cases share one editor. Without this the bounds of an earlier case would still hold in
    // the cases that set none. No case sets the large increment, so the fast buttons step by its
    // default.
    Properties()->GetAssignedValues()->RestoreDefaults();
    Properties()->SetValueType(c.type);
    // Leaves the minimum unassigned, although the case says 0, so that stepping down is bounded by
    // the integer type alone.
    if (c.max == 100) {
      Properties()->SetMaxValue(100);
    } else if (c.max > c.min) {
      Properties()->SetMinValue(c.min);
      Properties()->SetMaxValue(c.max);
    }
    Properties()->SetCircular(c.circular);
    Properties()->SetIncrement(c.increment);
    Properties()->EndUpdate();
    // The start is given as an Int64 because an integer editor does not take a fractional value.
    // It is set after the bounds on purpose: a value set later is not clamped, which lets a case
    // start at 50 in 0..10.
    if (c.type == vtInt)
      Edit->SetValue(static_cast<std::int64_t>(c.start));
    else
      Edit->SetValue(c.start);
    EXPECT_EQ(Edit->Increment(c.button), c.changed) << c.name;
    // Comparing as doubles is exact here, since each expected value, down to -2^63, has an exact
    // double.
    EXPECT_EQ(Edit->GetValue().AsDouble(), c.expected) << c.name;
  }
}

// A bound of 1e19 lies beyond Int64, which ends near 9.22e18. Each bound must stop at its own end
// of the type; if a conversion overflowed, the maximum could come out negative and stand below the
// minimum.
TEST_F(SpinEditTest, HugeBoundsSaturateAndKeepTheirOrder) {
  Properties()->SetValueType(vtInt);
  Properties()->SetMinValue(-1e19);
  Properties()->SetMaxValue(1e19);
  EXPECT_EQ(Properties()->GetMinValueBound().AsInt64(), INT64_MIN);
  EXPECT_EQ(Properties()->GetMaxValueBound().AsInt64(), INT64_MAX);
  // This value has no exact double, the nearest one being 2^63, so the text in the next check
  // shows that it stays an integer all the way.
  Edit->SetValue(std::int64_t{INT64_MAX - 1});
  EXPECT_EQ(Typed(Edit->GetValue()), u"Int64 9223372036854775806");
  // The fast step would overflow from one below the largest Int64. It must stop at the largest
  // value instead of turning negative.
  Edit->Increment(sebFastForward);
  EXPECT_EQ(Edit->GetValue().AsInt64(), INT64_MAX);
}

// SetValue takes numbers and text that reads as a number. Other input leaves the value as it was,
// without an exception.
TEST_F(SpinEditTest, ValueTakesNumbersAndReadableTextOnly) {
  Edit->SetValue(u"2.5");
  EXPECT_EQ(Typed(Edit->GetValue()), u"Double 2.5");
  // Neither Null nor the unreadable text replaces the 2.5 set before; a single check after both
  // covers the two.
  Edit->SetValue(Null());
  Edit->SetValue(u"abc");
  EXPECT_EQ(Typed(Edit->GetValue()), u"Double 2.5");
  // The store reads a fraction written with a decimal comma back as text.
  const Char separator = FormatSettings.DecimalSeparator;
  // FormatSettings is shared by the whole program, so the old separator is put back below. The
  // checks in between are EXPECT and not ASSERT, so a failing one cannot skip that step.
  FormatSettings.DecimalSeparator = u',';
  Edit->SetValue(u"1,5");
  // The type in front shows that the text was stored as a number; the comma comes from writing
  // that number with the current separator.
  EXPECT_EQ(Typed(Edit->GetValue()), u"Double 1,5");
  EXPECT_EQ(Shown(), u"1,5");
  FormatSettings.DecimalSeparator = separator;

  Properties()->SetValueType(vtInt);
  Edit->SetValue(3);
  // An integer editor refuses a fraction instead of rounding it: 7.6 leaves the 3 in place, where
  // rounding would give 8.
  Edit->SetValue(7.6);
  EXPECT_EQ(Typed(Edit->GetValue()), u"Int64 3");
  Edit->SetValue(7);
  EXPECT_EQ(Typed(Edit->GetValue()), u"Int64 7");
}

// Typing passes two gates: characters that cannot belong to a number are dropped as they come, and
// the text as a whole is judged only when the focus leaves.
TEST_F(SpinEditTest, TypedTextIsFilteredAndSettledOnLeaving) {
  Properties()->SetValueType(vtInt);
  Properties()->SetMinValue(0);
  Properties()->SetMaxValue(100);
  Edit->SetValue(5);
  Focus();
  Edit->SelectAll();
  // The letters a, b and c and the comma are dropped, but the e stays, as it may start an
  // exponent. The filter goes by characters, so it lets through a text that is no integer.
  Type(u"abc1e3,");
  EXPECT_EQ(Shown(), u"1e3");
  Leave();
  EXPECT_EQ(Shown(), u"5"); // unreadable as an integer: the last good value, silently

  Focus();
  Edit->SelectAll();
  // Above the maximum of 100, yet accepted while typing; it is brought down to 100 on leaving.
  Type(u"250");
  Leave();
  EXPECT_EQ(Shown(), u"100");

  Focus();
  Edit->SelectAll();
  // An emptied text becomes 0 here because 0 lies within 0..100. With a minimum above zero it
  // becomes the minimum, as a later test shows.
  Press(VK_DELETE);
  Leave();
  EXPECT_EQ(Shown(), u"0");

  Properties()->SetValueType(vtFloat);
  Focus();
  Edit->SelectAll();
  // In a float editor the comma is not dropped but turned into the current decimal separator.
  Type(u"2,5");
  EXPECT_EQ(Shown(), u"2.5");
  // The step starts from the text just typed, not from the last settled value: 2.5 + 1 = 3.5.
  Press(VK_UP);
  EXPECT_EQ(Shown(), u"3.5");
  Leave();
  EXPECT_EQ(Typed(Edit->GetValue()), u"Double 3.5");
}

// Without CanEdit the keyboard's paste and cut change nothing; with it they edit the text.
TEST_F(SpinEditTest, PasteAndCutByKeyFollowCanEdit) {
  Edit->SetValue(12);
  for (bool canEdit : {false, true}) {
    SCOPED_TRACE(canEdit);
    Properties()->SetCanEdit(canEdit);
    // The first pass ends with 34 in the editor, so the start value is set again for the second.
    Edit->SetValue(12);
    Focus();
    Edit->SelectAll();
    // Letters never make a number.
    SetClipboardText(u"abc");
    // Both paste keys are tried. The whole text is selected, so a paste that first deleted the
    // selection and then refused the letters would leave it empty instead of 12.
    PressWith(VK_CONTROL, 'V');
    PressWith(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(Shown(), u"12");
    SetClipboardText(u"789");
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Shown(), canEdit ? u"789" : u"12");
    // Empties the clipboard so that its content after the cut tells whether the cut wrote to it;
    // otherwise the 789 would still be there.
    SetClipboardText(u"");
    Edit->SetValue(34);
    Edit->SelectAll();
    PressWith(VK_CONTROL, 'X');
    EXPECT_EQ(Shown(), canEdit ? u"" : u"34");
    EXPECT_EQ(ClipboardText(), canEdit ? u"34" : u"");
    // Settles the text before the next pass changes CanEdit; with CanEdit the cut has just left it
    // empty.
    Leave();
  }
}

// Zero is outside 3..9, so an emptied text cannot settle as 0 and takes the nearest allowed value,
// 3.
TEST_F(SpinEditTest, AnEmptyTextGivesTheMinimumWhenItIsAboveZero) {
  Properties()->SetMinValue(3);
  Properties()->SetMaxValue(9);
  Focus();
  Edit->SelectAll();
  Press(VK_DELETE);
  Leave();
  EXPECT_EQ(Shown(), u"3");
}

// With this option a plain Up key must not change the value, and the same key with Ctrl must step
// it from 0 to 1.
TEST_F(SpinEditTest, CtrlIncrementLeavesTheArrowsToTheCaret) {
  Properties()->SetUseCtrlIncrement(true);
  Focus();
  Press(VK_UP);
  EXPECT_EQ(Shown(), u"0");
  // Ctrl stays down while Press pumps the messages, so the editor sees it held when it handles the
  // Up key. It is released afterwards so that it does not affect later input.
  kx::win::InjectKey(VK_CONTROL, true);
  Press(VK_UP);
  kx::win::InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Shown(), u"1");
}

// A zero step has to be marked in the stream: a new editor steps by 1, so a zero that was simply
// left out would come back as that default.
TEST_F(SpinEditTest, AZeroIncrementRoundTripsThroughTheStream) {
  // Makes the class known by name for the time of the test; it is taken out again at the end
  // because the registry is shared.
  RegisterClass(TSpinPropertiesHolder::StaticClass());
  auto* holder = NewObject<TSpinPropertiesHolder>(nullptr);
  holder->GetProperties()->SetIncrement(0);
  holder->GetProperties()->SetLargeIncrement(0);
  TMemoryStream stream;
  stream.WriteComponent(holder);
  // The length is passed along because the stream is binary: a string built from the pointer alone
  // would end at the first zero byte.
  const std::string written(static_cast<const char*>(stream.GetMemory()),
                            static_cast<std::size_t>(stream.GetSize()));
  EXPECT_NE(written.find("ZeroIncrement"), std::string::npos);
  // Writing leaves the position at the end, so without this the read would find nothing.
  stream.SetPosition(0);
  // A new holder starts with the default steps, so zeros found in it after reading must come from
  // the stream.
  auto* copy = NewObject<TSpinPropertiesHolder>(nullptr);
  stream.ReadComponent(copy);
  EXPECT_EQ(copy->GetProperties()->GetIncrement(), 0.0);
  EXPECT_EQ(copy->GetProperties()->GetLargeIncrement(), 0.0);
  copy->Free();
  holder->Free();
  UnRegisterClass(TSpinPropertiesHolder::StaticClass());
}

// Changing the bounds acts on a value already there, unlike setting a value after them. The 50
// becomes 10 under 0..10. Then the minimum 20 stands above the maximum 10 for one call, and after
// the second call the value is 20, the near end of 20..30.
TEST_F(SpinEditTest, NewBoundsBringAnUnmodifiedValueIntoThem) {
  Properties()->SetValueType(vtInt);
  Edit->SetValue(50);
  Properties()->SetMinValue(0);
  Properties()->SetMaxValue(10);
  EXPECT_EQ(Typed(Edit->GetValue()), u"Int64 10");
  EXPECT_EQ(Shown(), u"10");
  Properties()->SetMinValue(20);
  Properties()->SetMaxValue(30);
  EXPECT_EQ(Typed(Edit->GetValue()), u"Int64 20");
}

TEST_F(SpinEditTest, TheButtonStyleValuesArePublishedAndRoundTripThroughTheStream) {
  for (const char16_t* name : {u"ButtonStyle", u"ButtonTransparency", u"GradientButtons"})
    EXPECT_TRUE(Edit->IsStylePropertyPublished(name, false)) << StringToUTF8(name);
  // The spin editor has no drop-down window, so a style value for one must not be published.
  EXPECT_FALSE(Edit->IsStylePropertyPublished(u"PopupBorderStyle", false));
  TkxCustomEditStyle* style = Edit->GetStyle();
  style->SetButtonStyle(btsFlat);
  style->SetButtonTransparency(ebtHideInactive);
  // Written as its form writes it: the inner edit is the editor's own and not streamed.
  TMemoryStream stream;
  {
    // The writer lives in its own scope so that it is finished, with its buffer written out,
    // before the stream is rewound and read.
    TWriter writer(&stream);
    writer.SetRoot(Form);
    // ReadComponent expects the signature in front of the component, and a writer used directly
    // does not add it by itself.
    writer.WriteSignature();
    writer.WriteComponent(Edit);
  }
  stream.SetPosition(0);
  // The copy begins with its own default style, so the two values checked below can only have come
  // through the stream.
  auto* copy = NewObject<TkxSpinEdit>(Form);
  copy->SetParent(Form);
  stream.ReadComponent(copy);
  EXPECT_EQ(copy->GetStyle()->GetButtonStyle(), btsFlat);
  EXPECT_EQ(copy->GetStyle()->GetButtonTransparency(), ebtHideInactive);
}

// --- buttons ---------------------------------------------------------------------------------------

struct LayoutCase {
  TkxSpinEditButtonsPosition position;
  bool fast;
  // Left to right, as the buttons stand; for the stacked pair, forward above backward.
  std::vector<TkxSpinEditButton> order;
};

// Goes through each position with and without the fast buttons and compares neighbouring edges,
// widths and the outer border. For the stacked pair the order lists only the forward button; the
// backward one below it is checked separately.
TEST_F(SpinEditTest, ButtonsStandInTheirLayoutWithTheirWidths) {
  const LayoutCase cases[] = {
      {sbpVert, false, {sebForward}},
      {sbpVert, true, {sebFastBackward, sebForward, sebFastForward}},
      {sbpHorzRight, false, {sebBackward, sebForward}},
      {sbpHorzRight, true, {sebFastBackward, sebBackward, sebForward, sebFastForward}},
      {sbpHorzLeftRight, false, {sebBackward, sebForward}},
      {sbpHorzLeftRight, true, {sebFastBackward, sebBackward, sebForward, sebFastForward}},
  };
  for (const LayoutCase& c : cases) {
    // Gives each case its own number in a failure: a position of value 1 with fast buttons shows
    // as 3.
    SCOPED_TRACE(static_cast<int>(c.position) * 2 + c.fast);
    Properties()->GetSpinButtons()->SetPosition(c.position);
    Properties()->GetSpinButtons()->SetShowFastButtons(c.fast);
    Pump();
    auto* info = static_cast<TkxSpinEditViewInfo*>(Edit->GetViewInfo());
    // An ASSERT, because the lines below index this list by button and would read past its end if
    // it were too short.
    ASSERT_EQ(info->ButtonsInfo.size(), c.fast ? 4u : 2u);
    EXPECT_EQ(info->ButtonsPosition, c.position);
    // For an arrow size of 3, H is 12 - 3 = 9 and F is 13.5, which MulDiv rounds to 14; a plain
    // integer division would give 13.
    const int H = info->ArrowSize * 4 - 3, F = MulDiv(H, 3, 2);
    const TRect border = info->BorderRect;
    // The list is indexed by the button's enumerator and not by where the button stands, so the
    // visible order has to come from the case.
    auto bounds = [&](TkxSpinEditButton B) { return info->ButtonsInfo[B]->Bounds; };
    // The text stands between the two sides of the left-and-right layout.
    for (size_t i = 1; i < c.order.size(); ++i) {
      if (c.position != sbpHorzLeftRight || c.order[i] != sebForward) {
        EXPECT_EQ(bounds(c.order[i - 1]).Right, bounds(c.order[i]).Left) << i;
      }
    }
    for (TkxSpinEditButton b : c.order) {
      if (b == sebFastBackward || b == sebFastForward) {
        EXPECT_EQ(bounds(b).Width(), F) << b;
      } else if (c.position != sbpVert) {
        EXPECT_EQ(bounds(b).Width(), H) << b;
      }
      EXPECT_EQ(bounds(b).Top, border.Top);
      // Each button reaches the border's bottom except the stacked forward one, which ends where
      // the backward one begins.
      EXPECT_EQ(bounds(b).Bottom,
                c.position == sbpVert && b == sebForward ? bounds(sebBackward).Top : border.Bottom);
    }
    // The pair shares its left and right edges and splits the height, the odd pixel going to the
    // lower button: a height of 21 gives 10 above and 11 below.
    if (c.position == sbpVert) {
      EXPECT_EQ(bounds(sebBackward).Left, bounds(sebForward).Left);
      EXPECT_EQ(bounds(sebBackward).Right, bounds(sebForward).Right);
      EXPECT_EQ(bounds(sebForward).Bottom, border.Top + border.Height() / 2);
    }
    EXPECT_EQ(bounds(c.order.back()).Right, border.Right);
    if (c.position == sbpHorzLeftRight) {
      EXPECT_EQ(bounds(c.order.front()).Left, border.Left);
      EXPECT_TRUE(info->ButtonsInfo[sebBackward]->Data.LeftAlignment);
    }
  }
  // Hiding the buttons takes them out of the collection and out of the view info, so code that
  // indexes ButtonsInfo by button must expect an empty list.
  Properties()->GetSpinButtons()->SetVisible(false);
  Pump();
  EXPECT_EQ(Properties()->GetButtons()->GetCount(), 0);
  EXPECT_TRUE(Edit->GetViewInfo()->ButtonsInfo.empty());
}

// Steps the clock by hand, so the repeat is checked to the millisecond without waiting.
TEST_F(SpinEditTest, AHeldButtonStepsAtOnceAfter400MsThenEvery100Ms) {
  Pump();
  const TRect up = Edit->GetViewInfo()->ButtonsInfo[sebForward]->Bounds;
  kx::win::InjectMouseMove(At(Edit, up.CenterPoint().X, up.CenterPoint().Y));
  kx::win::InjectMouseButton(0x01, true);
  Pump();
  EXPECT_EQ(Shown(), u"1");
  // The advances add up to 399, 400, 499, 500 and 600 ms after the press. The value must not move
  // at 399 and 499 and must step at 400, 500 and 600.
  const struct {
    ULONGLONG advance;
    const char16_t* shown;
  } ticks[] = {{399, u"1"}, {1, u"2"}, {99, u"2"}, {1, u"3"}, {100, u"4"}};
  for (const auto& t : ticks) {
    kx::win::AdvanceClock(t.advance);
    Pump();
    EXPECT_EQ(Shown(), t.shown) << t.advance;
  }
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  // Releasing the button must remove the timer; the 500 ms that follow would otherwise bring
  // further steps.
  EXPECT_EQ(Edit->GetRepeatTimer(), nullptr);
  kx::win::AdvanceClock(500);
  Pump();
  EXPECT_EQ(Shown(), u"4");
}

TEST_F(SpinEditTest, AHeldUpKeyShowsTheForwardButtonPressed) {
  Focus();
  // Only the key down is sent, so the pressed state can be read before the release.
  kx::win::InjectKey(VK_UP, true);
  Pump();
  EXPECT_EQ(Shown(), u"1");
  EXPECT_EQ(Edit->GetPressedState(), epsUp);
  EXPECT_EQ(Edit->GetViewInfo()->ButtonsInfo[sebForward]->Data.State, ebsPressed);
  EXPECT_EQ(Edit->GetViewInfo()->ButtonsInfo[sebBackward]->Data.State, ebsNormal);
  kx::win::InjectKey(VK_UP, false);
  Pump();
  EXPECT_EQ(Edit->GetPressedState(), epsNone);
  // Asks only that the button is no longer pressed and leaves open which other state it has.
  EXPECT_NE(Edit->GetViewInfo()->ButtonsInfo[sebForward]->Data.State, ebsPressed);
}

// A pressed flat button inside the editor's border draws only the sides its kind names: the
// stacked forward button its bottom and its left, the border its others.
TEST_F(SpinEditTest, APressedFlatButtonDrawsTheSidesOfItsKind) {
  Focus();
  kx::win::InjectKey(VK_UP, true);
  Pump();
  auto* info = static_cast<TkxSpinEditViewInfo*>(Edit->GetViewInfo());
  ASSERT_EQ(info->ButtonsPosition, sbpVert);
  // The style and the state are asserted first, because the pixels checked below have their
  // meaning only for a pressed button of this style.
  ASSERT_EQ(info->ButtonsInfo[sebForward]->Data.Style, btsUltraFlat);
  ASSERT_EQ(info->ButtonsInfo[sebForward]->Data.State, ebsPressed);
  const TRect up = info->ButtonsInfo[sebForward]->Bounds;
  const TRect down = info->ButtonsInfo[sebBackward]->Bounds;
  auto shot = kx::win::CaptureWindow(Edit->GetHandle(), true);
  // The captured pixel holds red in its third byte and blue in its lowest, a COLORREF the other
  // way round. For example 0x2828C8 becomes 0xC82828; without the swap the comparison with the
  // border colour would fail.
  auto pixel = [&](int X, int Y) {
    const DWORD c = shot->Pixel(X, Y) & 0xFFFFFF;
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  };
  const COLORREF hot = ColorToRGB(kxGetHotBorderColor(false));
  // The sides are probed at their middle, because at a corner two sides meet and the pixel would
  // not tell which one was drawn.
  const int midY = up.CenterPoint().Y, midX = up.CenterPoint().X;
  EXPECT_EQ(pixel(up.Left, midY), hot) << "left";
  // Right and Bottom lie just outside the rectangle, so its last row is Bottom - 1.
  EXPECT_EQ(pixel(midX, up.Bottom - 1), hot) << "bottom";
  EXPECT_NE(pixel(up.Right - 1, midY), hot) << "right: the editor's border";
  EXPECT_NE(pixel(midX, up.Top), hot) << "top: the editor's border";
  EXPECT_NE(pixel(down.Left, down.CenterPoint().Y), hot) << "the normal button";
  kx::win::InjectKey(VK_UP, false);
  Pump();
}

// --- the skinned and the themed buttons -----------------------------------------------------------

struct EditorButtonCall {
  TkxEditBtnKind Kind;
  TkxButtonState State;
  TkxEditBtnPosition Position;
  // Lets whole lists of calls be compared in one EXPECT_EQ, with order and length included.
  friend bool operator==(const EditorButtonCall&, const EditorButtonCall&) = default;
};

// A skin whose editor buttons are 15 pixels high, and which tells what it is asked to draw.
class SpinSkinPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(SpinSkinPainter, TkxCustomLookAndFeelPainter)
  String LookAndFeelName() override { return u"SpinSkin"; }
  TkxLookAndFeelStyle LookAndFeelStyle() override { return lfsSkin; }
  TSize EditButtonSize() override { return {16, 15}; }
  // Paints nothing and keeps the kind, the state and the position; the canvas and the rectangle
  // are not recorded.
  void DrawEditorButton(TkxCanvas*, const TRect&, TkxEditBtnKind AKind, TkxButtonState AState,
                        TkxEditBtnPosition APosition) override {
    Calls.push_back({AKind, AState, APosition});
  }
  // Shared by all instances, so a test reads it without holding the painter. Ordinary repaints add
  // to it too, so it must be cleared just before the drawing that is to be checked.
  static inline std::vector<EditorButtonCall> Calls;
};
KX_CLASS_INFO(SpinSkinPainter) {}

TEST_F(SpinEditTest, ASkinDrawsEachSpinButtonAndSizesThemFromItsButtonHeight) {
  ASSERT_TRUE(PaintersManager()->Register(NewPainter<SpinSkinPainter>()));
  // The painter has to be registered first, as the editor refers to it by name.
  Edit->GetStyle()->GetLookAndFeel()->SetSkinName(u"SpinSkin");
  // The calls follow the button index, backward, forward, fast backward, fast forward, and not the
  // order on screen. The fast buttons ask for the same kinds as the plain ones.
  const struct {
    TkxSpinEditButtonsPosition position;
    std::vector<EditorButtonCall> calls; // by visible index
  } cases[] = {
      {sbpVert,
       {{kxbkSpinDownBtn, kxbsNormal, kxbpRight},
        {kxbkSpinUpBtn, kxbsNormal, kxbpRight},
        {kxbkSpinDownBtn, kxbsNormal, kxbpRight},
        {kxbkSpinUpBtn, kxbsNormal, kxbpRight}}},
      {sbpHorzRight,
       {{kxbkSpinLeftBtn, kxbsNormal, kxbpRight},
        {kxbkSpinRightBtn, kxbsNormal, kxbpRight},
        {kxbkSpinLeftBtn, kxbsNormal, kxbpRight},
        {kxbkSpinRightBtn, kxbsNormal, kxbpRight}}},
      {sbpHorzLeftRight,
       {{kxbkSpinLeftBtn, kxbsNormal, kxbpLeft},
        {kxbkSpinRightBtn, kxbsNormal, kxbpRight},
        {kxbkSpinLeftBtn, kxbsNormal, kxbpLeft},
        {kxbkSpinRightBtn, kxbsNormal, kxbpRight}}},
  };
  Properties()->GetSpinButtons()->SetShowFastButtons(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    Properties()->GetSpinButtons()->SetPosition(c.position);
    Pump();
    auto* info = static_cast<TkxSpinEditViewInfo*>(Edit->GetViewInfo());
    ASSERT_TRUE(info->UseSkins);
    ASSERT_EQ(info->ButtonsInfo.size(), 4u);
    // The Pump above may have painted the editor through the skin, and those calls must not count.
    SpinSkinPainter::Calls.clear();
    TBitmap bitmap;
    bitmap.SetSize(Edit->GetWidth(), Edit->GetHeight());
    TkxCanvas canvas(bitmap.GetCanvas());
    for (int i = 0; i < 4; ++i) info->DrawButton(&canvas, i);
    EXPECT_EQ(SpinSkinPainter::Calls, c.calls);
    // Half the skin's button height beside the arrow; the fast buttons half as wide again, and
    // one more for an odd height.
    const int H = 15 / 2 + info->ArrowSize, F = 3 * H / 2 + 1;
    if (c.position != sbpVert) {
      EXPECT_EQ(info->ButtonsInfo[sebForward]->Bounds.Width(), H);
    }
    EXPECT_EQ(info->ButtonsInfo[sebFastForward]->Bounds.Width(), F);
  }
  // A held key shows its button pressed to the skin.
  Properties()->GetSpinButtons()->SetPosition(sbpVert);
  Focus();
  kx::win::InjectKey(VK_DOWN, true);
  Pump();
  SpinSkinPainter::Calls.clear();
  TBitmap bitmap;
  bitmap.SetSize(Edit->GetWidth(), Edit->GetHeight());
  TkxCanvas canvas(bitmap.GetCanvas());
  Edit->GetViewInfo()->DrawButton(&canvas, sebBackward);
  EXPECT_EQ(SpinSkinPainter::Calls,
            (std::vector<EditorButtonCall>{{kxbkSpinDownBtn, kxbsPressed, kxbpRight}}));
  kx::win::InjectKey(VK_DOWN, false);
  Pump();
  // The editor gives up the skin's name before the painter is unregistered, so it does not go on
  // naming a skin that is gone.
  Edit->GetStyle()->GetLookAndFeel()->SetSkinName(u"");
  PaintersManager()->Unregister(u"SpinSkin");
}

class ThemedSpinEditTest : public SpinEditTest {
protected:
  // The theme is installed before the form and the editor are made, so they meet it from the
  // start. The native style can be turned on only once the editor exists.
  void SetUp() override {
    FakeSpinTheme::Install();
    SpinEditTest::SetUp();
    Edit->GetStyle()->GetLookAndFeel()->SetNativeStyle(true);
    Pump();
  }
  // Undoes SetUp in reverse, so that the theme is still there while the base fixture tears down.
  void TearDown() override {
    SpinEditTest::TearDown();
    FakeSpinTheme::Uninstall();
  }
};

TEST_F(ThemedSpinEditTest, ThemedButtonsArePartedByALineAndDrawnAsTheThemesSpinParts) {
  auto* info = static_cast<TkxSpinEditViewInfo*>(Edit->GetViewInfo());
  ASSERT_TRUE(info->NativeStyle);
  ASSERT_EQ(info->ButtonsPosition, sbpVert);
  const TRect up = info->ButtonsInfo[sebForward]->Bounds, down = info->ButtonsInfo[sebBackward]->Bounds;
  // The upper button takes (height - 1) div 2, the line one pixel, the lower one the rest.
  const TRect area{up.Left, up.Top, up.Right, down.Bottom};
  // An area 20 high gives (20 - 1) / 2 = 9 to the upper button, one pixel to the line and 10 to
  // the lower button.
  EXPECT_EQ(up.Height(), (area.Height() - 1) / 2);
  EXPECT_EQ(down.Top, up.Bottom + 1);
  EXPECT_EQ(info->DelimiterLine[0], TPoint(up.Left, up.Bottom));
  // The line's end is the last pixel inside the button, not the edge just outside it.
  EXPECT_EQ(info->DelimiterLine[1], TPoint(up.Right - 1, up.Bottom));
  EXPECT_EQ(info->ButtonsInfo[sebForward]->Data.NativePart, 1);
  EXPECT_EQ(info->ButtonsInfo[sebBackward]->Data.NativePart, 2);
  EXPECT_EQ(info->ButtonsInfo[sebForward]->Data.NativeState, 1);
  // Cleared right before the repaint, so the list holds that one painting: the backward button,
  // part 2, and then the forward one, part 1.
  FakeSpinTheme::Drawn.clear();
  Edit->Invalidate();
  Pump();
  auto shot = kx::win::CaptureWindow(Edit->GetHandle(), true);
  EXPECT_EQ(FakeSpinTheme::Drawn, (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
  const COLORREF background = ColorToRGB(info->GetBackgroundColor());
  // The background colour is rebuilt in the byte order of the captured pixel, with red moved up by
  // 16 bits and blue at the bottom.
  EXPECT_EQ(shot->Pixel(up.CenterPoint().X, up.Bottom) & 0xFFFFFF,
            DWORD(GetRValue(background) << 16 | GetGValue(background) << 8 | GetBValue(background)))
      << "the line between them";
  EXPECT_EQ(shot->Pixel(up.CenterPoint().X, up.CenterPoint().Y) & 0xFFFFFF, 0x2828C8u) << "part 1, state 1";

  // Side by side: the backward button goes to the bottom; the others stop a pixel above it on
  // the newer platform.
  Properties()->GetSpinButtons()->SetPosition(sbpHorzRight);
  Properties()->GetSpinButtons()->SetShowFastButtons(true);
  Pump();
  const bool newer = qxPlatformVistaOrLater;
  const TRect back = info->ButtonsInfo[sebBackward]->Bounds, forward = info->ButtonsInfo[sebForward]->Bounds;
  EXPECT_EQ(back.Bottom - forward.Bottom, newer ? 1 : 0);
  EXPECT_EQ(forward.Left, back.Right + 1) << "the line between them";
  EXPECT_EQ(info->DelimiterLine[0], TPoint(back.Right, back.Top));
  // Listed by button index: the two backward buttons share part 4 and the two forward ones part 3.
  const int parts[] = {4, 3, 4, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(info->ButtonsInfo[i]->Data.NativePart, parts[i]) << i;
  // The width comes from the text's height and the extents, the fast buttons half as wide again.
  EXPECT_EQ(info->ButtonsInfo[sebFastForward]->Bounds.Width(), MulDiv(forward.Width(), 3, 2));
}

} // namespace
