/*
 * Drives a check box editor on a real form and checks its state changes, its values and texts, and
 * the pixels it paints. The fixture builds a form before each test; NewBox puts a box on it whose
 * OnClick adds to the shared Clicks counter, and Shoot returns a picture of the painted box for
 * colour checks. State changes made by code are tested on a form that is not shown, while mouse,
 * key, focus and pixel tests call Show first. Injected input has to be followed by Pump before its
 * effect is read. The last two tests take glyph strips from the choice of a cell to the drawing of
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editors/kxCheckBox.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Forms.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "testing/ReferenceImage.h"

namespace {

class CheckBoxTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    // The form is not shown here: a test that needs focus, input or painting calls Show itself
    // once its boxes are set up.
    Form = NewObject<TForm>(Application);
    Form->SetBounds(100, 100, 300, 200);
    // Name and size are fixed because the drawing test looks for caption ink in a band just nine
    // pixels wide, which another font could leave empty.
    Form->GetFont()->SetName(u"Tahoma");
    Form->GetFont()->SetSize(8);
  }
  // The default width of 121 is the one the first test expects of a box nobody has sized. The
  // handler captures the fixture, so clicks of all boxes made in a test add up in the same
  // counter.
  TkxCheckBox* NewBox(const String& ACaption, int ATop = 10, int AWidth = 121) {
    auto* box = NewObject<TkxCheckBox>(Form);
    box->SetParent(Form);
    box->SetBounds(10, ATop, AWidth, 21);
    box->SetCaption(ACaption);
    box->SetOnClick([this](TObject*) { ++Clicks; });
    return box;
  }
  // Repaint and Pump come before the capture so that the picture shows the state just set. The
  // cast is unchecked, so AControl must be a TWinControl. Callers assert the result before reading
  // pixels.
  std::unique_ptr<kx::gdi::Surface> Shoot(TControl* AControl) {
    AControl->Repaint();
    Pump();
    return kx::win::CaptureWindow(static_cast<TWinControl*>(AControl)->GetHandle(), true);
  }
  // ColorToRGB turns a system colour such as clBtnFace into its current value, so expectations
  // follow the desktop's colours. A COLORREF keeps red in the low byte while the shot's pixels
  // keep it in the third, hence the swap: COLORREF 0x123456 becomes 0x563412.
  static std::uint32_t Rgb(TColor AColor) {
    COLORREF c = ColorToRGB(AColor);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  // Columns from AFrom to ATo (excluded) holding a pixel of the colour.
  static bool HasColor(const kx::gdi::Surface& AShot, int AFrom, int ATo, TColor AColor) {
    // The whole height of each column is searched, so a frame or a focus rectangle counts as much
    // as text. The mask drops the top byte, which Rgb leaves at zero. Columns are not clipped
    // here: the caller keeps them inside the shot.
    for (int x = AFrom; x < ATo; ++x)
      for (int y = 0; y < AShot.Height(); ++y)
        if ((AShot.Pixel(x, y) & 0xFFFFFF) == Rgb(AColor)) return true;
    return false;
  }
  TForm* Form = nullptr;
  int Clicks = 0;
};

TEST_F(CheckBoxTest, ANewBoxIsUncheckedAndEveryChangeOfStateClicksOnce) {
  auto* box = NewBox(u"Hide console");
  // This second box gets neither parent nor bounds, so that its own defaults can be read.
  auto* fresh = NewObject<TkxCheckBox>(Form);
  EXPECT_EQ(fresh->GetWidth(), 121);
  EXPECT_FALSE(fresh->GetChecked());
  EXPECT_EQ(fresh->GetState(), cbsUnchecked);

  box->SetChecked(true);
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(box->GetChecked());
  // Writing the state the box already has is no change, so the count stays at 1. Grayed then makes
  // it 2 and Clear, going from grayed to unchecked, makes it 3.
  box->SetChecked(true);
  EXPECT_EQ(Clicks, 1);
  box->SetState(cbsGrayed);
  EXPECT_EQ(Clicks, 2);
  EXPECT_FALSE(box->GetChecked());
  box->Clear();
  EXPECT_EQ(box->GetState(), cbsUnchecked);
  EXPECT_EQ(Clicks, 3);

  // A value that is none of the three reads grayed; set as the edit value it does not click.
  box->SetEditValue(5);
  EXPECT_EQ(box->GetState(), cbsGrayed);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(Clicks, 3);
  Variant five = 5;
  // Reading grayed does not make 5 a legal value: the box shows it, yet its properties still
  // report it as invalid.
  EXPECT_FALSE(box->GetProperties()->IsEditValueValid(five, false));

  // The properties store reads and writes Checked by name.
  SetOrdProp(box, u"Checked", 1);
  // Writing Checked by name also moves State, so both names reach the same state. Checked is
  // reported as not stored even though it is now true.
  EXPECT_EQ(GetEnumProp(box, u"State"), u"cbsChecked");
  EXPECT_FALSE(IsStoredProp(box, u"Checked"));
}

// A filter row offers the box's two texts in a fixed list; no choice filters on Null.
TEST_F(CheckBoxTest, AFilterRowChoosesCheckedOrUncheckedInAFixedList) {
  TkxCheckBox* box = NewBox(u"Active");
  TkxCustomCheckBoxProperties* properties = box->GetProperties();
  // Values and display texts are four different strings, so a value returned where a text belongs
  // would show.
  properties->SetValueChecked(u"yes");
  properties->SetValueUnchecked(u"no");
  properties->SetDisplayChecked(u"On");
  properties->SetDisplayUnchecked(u"Off");
  TkxCustomFilterEditHelperClass helper = GetFilterEditsController()->FindHelper(properties->ClassType());
  ASSERT_EQ(helper, kxFilterEditHelperClass<TkxFilterCheckBoxHelper>());
  // The caller has to free the edit the helper returns. The deleter does so through Free, also
  // when an ASSERT below leaves the test early.
  std::unique_ptr<TkxCustomEdit, void (*)(TkxCustomEdit*)> edit(helper->GetFilterEdit(properties),
                                                                 [](TkxCustomEdit* AEdit) { AEdit->Free(); });
  auto* combo = dynamic_cast<TkxCustomComboBox*>(edit.get());
  ASSERT_NE(combo, nullptr);
  TkxCustomComboBoxProperties* row = combo->GetActiveProperties();
  // The checked text comes first, so item 0 means checked and item 1 unchecked; the cases below
  // rely on this order.
  EXPECT_EQ(row->GetItems()->GetText(), u"On\r\nOff\r\n");
  EXPECT_EQ(row->GetDropDownListStyle(), lsFixedList);
  EXPECT_EQ(row->GetIDefaultValuesProvider(), nullptr);
  EXPECT_TRUE(helper->UseDisplayValue());

  // Each case runs both ways: Value selects ItemIndex, and that item gives back Filter and Text.
  // So "yes" selects item 0, which returns "yes" and "On", while Null selects -1 and returns Null
  // with an empty text.
  struct Case {
    Variant Value;
    int ItemIndex;
    Variant Filter;
    String Text;
  } cases[] = {{u"yes", 0, u"yes", u"On"}, {u"no", 1, u"no", u"Off"}, {Null(), -1, Null(), u""}};
  for (const Case& c : cases) {
    // The combo starts on a different item from the expected one, so SetFilterValue has to move
    // it: from 1 for item 0, from 0 for items 1 and -1.
    combo->SetItemIndex(c.ItemIndex == 0 ? 1 : 0);
    helper->SetFilterValue(combo, properties, c.Value);
    EXPECT_EQ(combo->GetItemIndex(), c.ItemIndex);
    // Both outputs start with values no case expects, so an output left unwritten fails the check.
    Variant value = 7;
    String text = u"x";
    helper->GetFilterValue(combo, properties, value, text);
    EXPECT_TRUE(kxVariantsMatch(value, c.Filter)) << c.ItemIndex;
    EXPECT_EQ(text, c.Text);
  }
}

TEST_F(CheckBoxTest, AStateLoadedFromTheFormIsTakenAfterLoadingWithoutAClick) {
  auto* box = NewObject<TkxCheckBox>(Form);
  // The loading flag has to be on before the state is written, which is why the box is built by
  // hand here and not by NewBox.
  box->IncludeState(csLoading);
  box->SetParent(Form);
  box->SetOnClick([this](TObject*) { ++Clicks; });
  int changes = 0;
  box->GetProperties()->SetOnChange([&](TObject*) { ++changes; });
  box->SetState(cbsChecked);
  EXPECT_EQ(box->GetState(), cbsChecked);
  // Loaded ends the loading phase. The state was readable before it, and neither handler has run;
  // the same handlers do run for the next change, so their silence comes from loading and not from
  // a missing link.
  box->Loaded();
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(changes, 0);
  box->SetChecked(false);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(CheckBoxTest, ABoxFollowsItsActionsCheckedWithoutClicking) {
  auto* box = NewBox(u"Active");
  auto* action = NewObject<TAction>(Form);
  // The action is already checked when it is linked, so the box must take the value at that moment
  // and not wait for the next change. While box and action agree, the box has no state of its own
  // to store.
  action->SetChecked(true);
  box->SetAction(action);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_FALSE(box->StoresState());
  action->SetChecked(false);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(Clicks, 0);
  // A grayed box no longer shows the action's value.
  box->SetState(cbsGrayed);
  action->SetChecked(true);
  EXPECT_EQ(box->GetState(), cbsGrayed);
  EXPECT_TRUE(box->StoresState());
}

TEST_F(CheckBoxTest, ToggleCyclesThroughGrayedOnlyWhenAllowed) {
  auto* box = NewBox(u"Active");
  struct Case {
    bool AllowGrayed;
    TkxCheckBoxState From, To;
  };
  // Without grayed the box alternates between unchecked and checked, and a grayed one goes to
  // checked. With it the circle is unchecked, grayed, checked, unchecked.
  const Case cases[] = {
      {false, cbsUnchecked, cbsChecked}, {false, cbsChecked, cbsUnchecked}, {false, cbsGrayed, cbsChecked},
      {true, cbsUnchecked, cbsGrayed},   {true, cbsGrayed, cbsChecked},     {true, cbsChecked, cbsUnchecked},
  };
  for (const Case& c : cases) {
    box->GetProperties()->SetAllowGrayed(c.AllowGrayed);
    box->SetState(c.From);
    // SetState may have clicked on the way to the starting state, so the counter is cleared to
    // count the toggle alone.
    Clicks = 0;
    box->ToggleState();
    EXPECT_EQ(box->GetState(), c.To) << c.AllowGrayed << " from " << c.From;
    EXPECT_EQ(Clicks, 1);
  }
  // The owner's further activation of the editor toggles too.
  TkxCustomEdit* editor = box;
  // The last case left the box unchecked with grayed allowed, so one more toggle ends on grayed.
  editor->ActivateFurther();
  EXPECT_EQ(box->GetState(), cbsGrayed);
}

TEST_F(CheckBoxTest, TheOperatorTogglesWithTheMouseAndSpace) {
  auto* box = NewBox(u"Auto start on error");
  Form->Show();
  Pump();
  // x 8 falls inside the mark, which spans 2 to 15.
  kx::win::InjectClick(At(box, 8, box->GetHeight() / 2));
  Pump();
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(Clicks, 1);

  // Pressed on the box, released off it: nothing.
  kx::win::InjectMouseMove(At(box, 8, box->GetHeight() / 2));
  Pump();
  // Press, move and release are pumped one by one, so the box has handled the press before the
  // pointer leaves it. The release comes 40 pixels below its lower edge.
  kx::win::InjectMouseButton(0x01, true);
  Pump();
  kx::win::InjectMouseMove(At(box, 8, box->GetHeight() + 40));
  Pump();
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(Clicks, 1);

  box->SetFocus();
  Pump();
  kx::win::InjectKey(VK_SPACE, true);
  Pump();
  // Space down changes just the look of the mark; the value toggles when the key comes up.
  EXPECT_EQ(box->GetCheckBoxViewInfo()->CheckBoxState, ecsPressed);
  EXPECT_TRUE(box->GetChecked());
  kx::win::InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(Clicks, 2);
}

TEST_F(CheckBoxTest, ValuesAndTextsRefuseWhatWouldMakeThemAmbiguous) {
  auto* properties = NewBox(u"")->GetProperties();
  // Null and then false are both refused, and the checked value stays true. A distinct string is
  // taken and from then on counts as stored.
  properties->SetValueChecked(Null());
  EXPECT_TRUE(kxVariantsMatchSameType(properties->GetValueChecked(), true));
  properties->SetValueChecked(false);
  EXPECT_TRUE(kxVariantsMatchSameType(properties->GetValueChecked(), true));
  properties->SetValueChecked(String(u"yes"));
  EXPECT_TRUE(kxVariantsMatchSameType(properties->GetValueChecked(), String(u"yes")));
  EXPECT_TRUE(properties->IsValueCheckedStored());
  properties->SetValueGrayed(Null());
  EXPECT_FALSE(properties->IsValueGrayedStored());

  properties->SetDisplayChecked(u"True");
  // A text equal to the default is not stored even when it was written explicitly; a different one
  // is.
  EXPECT_FALSE(properties->IsDisplayCheckStateStored(cbsChecked));
  properties->SetDisplayChecked(u"On");
  EXPECT_EQ(properties->GetDisplayChecked(), u"On");
  EXPECT_TRUE(properties->IsDisplayCheckStateStored(cbsChecked));
  // The value "yes" was made the checked value above, so it reads as the checked text. 7 matches
  // none of the values and gives an empty text.
  EXPECT_EQ(properties->GetDisplayText(String(u"yes"), false, false), u"On");
  EXPECT_EQ(properties->GetDisplayText(7, false, false), u"");
}

// The default ultra-flat look: a ring of the background, the frame (hot while focused), the mark
// on the window colour; the standard look: the classic sunken 3D box.
TEST_F(CheckBoxTest, TheMarkSitsAtTheLeftAndTheCaptionThreePixelsRightOfIt) {
  auto* box = NewBox(u"Hide console");
  auto* classic = NewBox(u"Hide console", 40);
  classic->GetStyle()->GetLookAndFeel()->SetKind(lfStandard);
  box->SetChecked(true);
  classic->SetChecked(true);
  Form->Show();
  Pump();
  // The frame is expected in the hot colour, so the focus must be on the first box before its
  // picture is taken.
  ASSERT_TRUE(box->Focused());
  for (TkxCheckBox* b : {box, classic}) {
    const TkxCustomCheckBoxViewInfo* info = b->GetCheckBoxViewInfo();
    const TRect mark = info->CheckBoxRect;
    // With a height of 21 the top is (21 - 13) / 2 = 4, so the mark is 2, 4, 15, 17 and the text
    // starts at 18.
    EXPECT_EQ(mark, TRect(2, (b->GetHeight() - 13) / 2, 15, (b->GetHeight() - 13) / 2 + 13));
    EXPECT_EQ(info->TextRect.Left, mark.Right + 3);
  }
  auto shot = Shoot(box);
  ASSERT_TRUE(shot);
  const TRect mark = box->GetCheckBoxViewInfo()->CheckBoxRect;
  // Row 10 is the middle of the mark. Along it column 2 is the background ring, columns 3 and 13
  // are the frame, and 4 to 12 are the inside with tick and window colour.
  const int y = mark.Top + 6;
  EXPECT_EQ(shot->Pixel(2, y) & 0xFFFFFF, Rgb(clBtnFace));
  EXPECT_EQ(shot->Pixel(3, y) & 0xFFFFFF, Rgb(clHighlight));
  EXPECT_EQ(shot->Pixel(mark.Right - 2, y) & 0xFFFFFF, Rgb(clHighlight));
  EXPECT_TRUE(HasColor(*shot, mark.Left + 2, mark.Right - 2, clBtnText));
  EXPECT_TRUE(HasColor(*shot, mark.Left + 2, mark.Right - 2, clWindow));
  // Caption ink only from three pixels right of the mark; the focus rectangle one pixel before.
  EXPECT_FALSE(HasColor(*shot, mark.Right, mark.Right + 2, clWindowText));
  EXPECT_TRUE(HasColor(*shot, mark.Right + 3, mark.Right + 12, clWindowText));
  kx::testing::SaveTestPicture(*shot, "editors_check_box");

  // mark and y from the first box still hold: both boxes have the same size, and each shot has its
  // own origin.
  shot = Shoot(classic);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Pixel(1, y) & 0xFFFFFF, Rgb(clBtnFace));
  EXPECT_EQ(shot->Pixel(2, y) & 0xFFFFFF, Rgb(clBtnShadow));
  EXPECT_EQ(shot->Pixel(3, y) & 0xFFFFFF, Rgb(cl3DDkShadow));
  EXPECT_EQ(shot->Pixel(mark.Right - 1, y) & 0xFFFFFF, Rgb(clBtnHighlight));
  EXPECT_EQ(shot->Pixel(mark.Right - 2, y) & 0xFFFFFF, Rgb(cl3DLight));
  EXPECT_TRUE(HasColor(*shot, mark.Left + 2, mark.Right - 2, clWindowText));
  // The focus is on the other box, so no focus rectangle is drawn here and the empty band can be
  // one column wider than above.
  EXPECT_FALSE(HasColor(*shot, mark.Right, mark.Right + 3, clWindowText));
  EXPECT_TRUE(HasColor(*shot, mark.Right + 3, mark.Right + 12, clWindowText));
  kx::testing::SaveTestPicture(*shot, "editors_check_box_classic");
}

TEST_F(CheckBoxTest, ACentredMarkDrawsNoCaptionAndFramesTheFocusAroundTheClientArea) {
  auto* box = NewBox(u"Hidden caption");
  box->GetProperties()->SetHorzAlignment(taCenter);
  // In place, a box without text centres its mark by itself; asked to, it shows the focus.
  auto* inplace = static_cast<TkxCheckBox*>(kxCreateInplaceEdit(TkxCheckBox::StaticClass(), Form));
  inplace->ContentParams.Options.Include(ecoShowFocusRectWhenInplace);
  inplace->SetParent(Form);
  inplace->SetBounds(10, 60, 60, 20);
  Form->Show();
  inplace->SetFocus();
  Pump();
  // The focus is on the in-place box, so no focus rectangle can add ink beside the centred mark.
  // At 121 wide that mark starts at (121 - 13) / 2 = 54, and a caption on either side of it would
  // be found.
  auto shot = Shoot(box);
  ASSERT_TRUE(shot);
  const TkxCustomCheckBoxViewInfo* info = box->GetCheckBoxViewInfo();
  EXPECT_EQ(info->CheckBoxRect.Left, (box->GetWidth() - 13) / 2);
  EXPECT_FALSE(HasColor(*shot, 0, info->CheckBoxRect.Left, clWindowText));
  EXPECT_FALSE(HasColor(*shot, info->CheckBoxRect.Right, box->GetWidth(), clWindowText));

  info = inplace->GetCheckBoxViewInfo();
  ASSERT_TRUE(inplace->Focused());
  EXPECT_EQ(info->Alignment, taCenter);
  TRect client = info->ClientRect;
  // The focus rectangle lies one pixel inside the client area on each side, as there is no caption
  // to put it around.
  client.Inflate(-1, -1);
  EXPECT_EQ(info->FocusRect, client);
}

TEST_F(CheckBoxTest, AStripOfGlyphsGivesEachStateItsCell) {
  struct Case {
    TkxCheckBoxState State;
    TkxEditCheckState Visual;
    bool SupportsGrayed;
    int Count, Index;
  };
  // A strip holds a block of normal cells, then a block of pressed ones, each with three cells if
  // grayed is supported and two if not. Pressed and grayed of 6 is 3 + 2 = 5; pressed and checked
  // of 4 without grayed is 2 + 1 = 3. Where the pressed cell does not exist the normal one is
  // used: pressed and checked of 4 with grayed would be 4, so it is 1. The result can still exceed
  // the strip, as 2 of 1 shows.
  const Case cases[] = {
      {cbsUnchecked, ecsNormal, true, 6, 0},  {cbsChecked, ecsNormal, true, 6, 1},
      {cbsGrayed, ecsHot, true, 6, 2},        {cbsUnchecked, ecsPressed, true, 6, 3},
      {cbsGrayed, ecsPressed, true, 6, 5},    {cbsChecked, ecsPressed, false, 4, 3},
      {cbsGrayed, ecsNormal, false, 4, 2},    {cbsChecked, ecsPressed, true, 4, 1},
      {cbsGrayed, ecsPressed, true, 3, 2},    {cbsChecked, ecsPressed, false, 2, 1},
      {cbsGrayed, ecsNormal, true, 1, 2},     {cbsChecked, ecsDisabled, true, 6, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetEditCheckGlyphIndex(c.State, c.Visual, c.SupportsGrayed, c.Count), c.Index)
        << c.State << " " << c.Visual << " " << c.SupportsGrayed << " " << c.Count;
}

// A strip is drawn from only while it has at least one pixel per cell; any other draws the
// classic mark, and a cell is never read outside the strip.
TEST_F(CheckBoxTest, GlyphsOfAnySizeAndCountDrawWithoutFault) {
  // The sizes run from an empty bitmap to six cells of 13 pixels, and the counts include zero, a
  // negative one and 7, which does not divide 78.
  const TSize sizes[] = {{0, 0}, {1, 1}, {5, 13}, {78, 13}, {3, 40}, {13, 13}};
  const int counts[] = {0, -1, 1, 4, 6, 7};
  TBitmap target;
  target.SetSize(40, 40);
  TkxCanvas canvas(target.GetCanvas());
  auto* box = NewBox(u"Glyph");
  Form->Show();
  for (const TSize& size : sizes)
    for (int count : counts) {
      SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy << " count " << count);
      TBitmap glyph;
      glyph.SetSize(size.cx, size.cy);
      // Dividing the width by the count must leave at least one pixel: 5 wide with 4 cells gives
      // cells of 1, with 6 it is refused. The fallback size is 13 by 13.
      const bool valid = count > 0 && size.cx >= count && size.cy > 0;
      EXPECT_EQ(kxIsEditCheckGlyphValid(&glyph, count), valid);
      const TSize cell = kxGetEditCheckSize(nullptr, &glyph, count);
      EXPECT_EQ(cell, valid ? TSize(size.cx / count, size.cy) : TSize(13, 13));
      for (TkxCheckBoxState state : {cbsUnchecked, cbsChecked, cbsGrayed})
        for (TkxEditCheckState visual : {ecsNormal, ecsPressed, ecsDisabled}) {
          TkxEditCheckParams params;
          // The rectangle takes the cell size even if that exceeds the target: a single cell of 78
          // reaches column 82 of a bitmap 40 wide.
          params.R = {4, 4, 4 + cell.cx, 4 + cell.cy};
          params.State = state;
          params.CheckState = visual;
          params.Glyph = &glyph;
          params.GlyphCount = count;
          DrawEditCheck(&canvas, params);
        }
      box->GetProperties()->SetGlyph(&glyph);
      box->GetProperties()->SetGlyphCount(count);
      box->Repaint();
      // The box has to arrive at the same cell size as the free function, the fallback included.
      EXPECT_EQ(box->GetCheckBoxViewInfo()->CheckBoxSize, cell);
    }
}

} // namespace
