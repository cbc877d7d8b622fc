/*
 * Checks the free-standing helper routines of the editors: the registry of editor kinds, character
 * and variant comparison, simulated input, frame drawing and region merging. Results are read back
 * from real objects, such as the text of an edit box, a recorded message or the pixels of a
 * bitmap. The last test stands outside the fixture, because it must start and shut down the units
 * itself.
 */
#include "editors/kxEdit.h"
#include "editors/tests/TestSupport.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"

namespace {

// Keeps the last mouse message it was sent.
class TMouseRecorder : public TCustomControl {
  KX_CLASS(TMouseRecorder, TCustomControl)
  using TCustomControl::TCustomControl;
  // Only WM_LBUTTONDOWN is kept, so other messages that reach the window cannot overwrite the one
  // under test.
  TMessage Last{};

protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_LBUTTONDOWN) Last = AMessage;
    TCustomControl::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TMouseRecorder) {}

class EditRoutinesTest : public EditorsTest {};

TEST_F(EditRoutinesTest, EditorKindsAreListedByDescription) {
  TkxRegisteredClasses* registry = GetEditPropertiesRegistry();
  EXPECT_EQ(GetEditPropertiesRegistry(), registry) << "made once";
  EXPECT_TRUE(registry->GetSorted());
  // The text before the bar is the description and the rest is the hint. "CheckBox" is registered
  // second but must come out at index 0, since the list is sorted by description.
  registry->Register(TkxEditAlignment::StaticClass(), u"TextEdit|Represents a single line text editor");
  registry->Register(TkxCustomEditProperties::StaticClass(), u"CheckBox|Represents a check box control");
  EXPECT_EQ(registry->GetDescription(0), u"CheckBox");
  EXPECT_EQ(registry->GetHintByClass(TkxEditAlignment::StaticClass()),
            u"Represents a single line text editor");
  // The registry outlives this test, so both entries are taken out again.
  registry->Unregister(TkxEditAlignment::StaticClass());
  registry->Unregister(TkxCustomEditProperties::StaticClass());
}

TEST_F(EditRoutinesTest, SeparatorsAndVariantMatches) {
  for (WideChar c : {u'\0', u'\t', u'\n', u'\f', u'\r', u' '}) EXPECT_TRUE(kxIsSeparatorChar(c)) << int(c);
  for (WideChar c : {u'a', u'\v', u'\u00A0', u'-'}) EXPECT_FALSE(kxIsSeparatorChar(c)) << int(c);

  // Equal values only: of the same type, or comparable (both numbers or both strings).
  struct Case {
    Variant A, B;
    bool SameType, Comparable;
  };
  // 1 and 1.0 differ in type but are both numbers, so they match only as comparable; 1 and "1"
  // match in neither way. The two kinds of string holding "a" behave like the two numbers.
  const Case cases[] = {
      {Variant(1), Variant(1), true, true},
      {Variant(1), Variant(1.0), false, true},
      {Variant(1), Variant(u"1"), false, false},
      {Variant(u"a"), Variant(u"a"), true, true},
      {Variant(u"a"), Variant(std::string("a")), false, true},
      {Variant(true), Variant(true), true, true},
      {Variant(2), Variant(3), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kxVariantsMatchSameType(c.A, c.B), c.SameType)
        << utf8(VarToStr(c.A)) << " " << utf8(VarToStr(c.B));
    EXPECT_EQ(kxVariantsMatchComparable(c.A, c.B), c.Comparable)
        << utf8(VarToStr(c.A)) << " " << utf8(VarToStr(c.B));
  }

  // The maximum is taken for each side separately: {3, 9} and {5, 2} give {5, 9}, which is neither
  // of the inputs.
  TSize size{3, 9};
  kxSizeMax(size, TSize{5, 2});
  EXPECT_EQ(size.cx, 5);
  EXPECT_EQ(size.cy, 9);
  EXPECT_EQ(kxMouseButtonToShift(mbMiddle), TShiftState{ssMiddle});
  EXPECT_EQ(kxContainerMouseButtonToShift(kxmbNone), TShiftState{});
  EXPECT_EQ(kxContainerMouseButtonToShift(kxmbRight), TShiftState{ssRight});
}

TEST_F(EditRoutinesTest, KeysAndMouseMessagesReachTheControlsWindow) {
  auto* form = NewObject<TForm>(Application);
  auto* edit = NewObject<TEdit>(form);
  edit->SetParent(form);
  kxSimulateKeyPress(edit, u'x');
  kxSimulateKeyPress(edit, u'y');
  EXPECT_EQ(edit->GetText(), u"xy");

  auto* recorder = NewObject<TMouseRecorder>(form);
  recorder->SetBounds(0, 40, 100, 50);
  recorder->SetParent(form);
  // The message carries the position packed into LParam, with y in the high word and x in the low:
  // 21 * 65536 + 7 = 1376263.
  kxSendMouseMessage(recorder, WM_LBUTTONDOWN, {ssLeft, ssShift}, TPoint{7, 21});
  EXPECT_EQ(recorder->Last.WParam, WPARAM(MK_LBUTTON | MK_SHIFT));
  EXPECT_EQ(recorder->Last.LParam, LPARAM((21 << 16) | 7));
  form->Free();
}

TEST_F(EditRoutinesTest, FramesShrinkTheRectangle) {
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  auto* canvas = NewObject<TkxCanvas>(bitmap.GetCanvas());
  TRect r{0, 0, 10, 10};
  // Each call draws a frame one pixel wide and moves the rectangle in by one. Red leaves {1, 1, 9,
  // 9}; the second frame, blue at the top left and lime at the bottom right, leaves {2, 2, 8, 8}.
  // Right and bottom are exclusive, hence lime at pixel (8, 8).
  kxDrawFrameAndShrink(canvas, r, clRed);
  kxDrawComplexFrameAndShrink(canvas, r, clBlue, clLime);
  EXPECT_EQ(r, (TRect{2, 2, 8, 8}));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), clRed);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 1), clBlue);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(8, 8), clLime);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 5), clWhite) << "inside untouched";
  canvas->Free();

  TkxRegion a(TRect{0, 0, 4, 4}), b(TRect{2, 2, 6, 6});
  kxAddRegion(&a, &b);
  EXPECT_EQ(a.GetBoundsRect(), (TRect{0, 0, 6, 6}));
  EXPECT_FALSE(b.GetIsEmpty()) << "the source stays";
}

// A controller freed at shut-down must not stay the containers' default.
TEST(EditUnit, ShutDownTakesTheDefaultEditStyleControllerFromTheContainers) {
  {
    // The scopes end in reverse order, so the editors shut down while the foundation is still
    // running.
    TqxUnitsScope foundation(qxFoundationUnits());
    TqxUnitsScope editors(kxEditorsUnits());
    ASSERT_NE(kxDefaultEditStyleController(), nullptr);
  }
  EXPECT_EQ(kxGetDefaultStyleController(), nullptr);
}

} // namespace
