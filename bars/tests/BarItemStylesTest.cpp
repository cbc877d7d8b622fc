/*
 * Checks how bar items hold styles and react to them, first on a bare slot container and then
 * through real items and a popup menu. The fixture's callback appends each reported change kind to
 * a vector, so a test alters the style, compares the whole vector and clears it before the next
 * step. The style itself counts its listeners, which shows whether the slots subscribe and let go
 * as they should. The last two tests leave the container aside and give styles to items of a bar
 * manager.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarItemStyles.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarPopupMenu.h"
#include "controls/kxStyles.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/ActnList.h"

namespace {

// Counts its listeners.
class TCountingStyle : public TkxStyle {
  KX_CLASS(TCountingStyle, TkxStyle)
  explicit TCountingStyle(TComponent* AOwner) : TkxStyle(AOwner) {}
  // Calls on to the base after counting, so the style still reports its changes and one object can
  // serve both the listener tests and the change tests.
  void AddListener(IkxStyleChangeListener* AListener) override {
    ++Listeners;
    TkxStyle::AddListener(AListener);
  }
  void RemoveListener(IkxStyleChangeListener* AListener) override {
    // The count can fall below zero, so an expected 0 also catches one removal too many.
    --Listeners;
    TkxStyle::RemoveListener(AListener);
  }
  int Listeners = 0;
};
KX_CLASS_INFO(TCountingStyle) {}

class BarItemStylesTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    // Two slots make 0 and 1 the valid indexes; -1 and 2 lie just outside.
    Data = std::make_unique<TqxBarItemStylesData>(nullptr, 2);
    Data->SetOnChange([this](TqxBarItemStyleChangeKind AKind) { Changes.push_back(AKind); });
    Style = NewObject<TCountingStyle>(Form);
  }
  std::unique_ptr<TqxBarItemStylesData> Data;
  TCountingStyle* Style = nullptr;
  std::vector<TqxBarItemStyleChangeKind> Changes;
};

TEST_F(BarItemStylesTest, SlotsListenOnceToEachStyleTheyHold) {
  Data->SetStyle(0, Style);
  Data->SetStyle(1, Style);
  EXPECT_EQ(Style->Listeners, 1);
  // Slot 1 still holds the style, so clearing slot 0 must not end the listening.
  Data->SetStyle(0, nullptr);
  EXPECT_EQ(Style->Listeners, 1);
  Data->SetStyle(1, nullptr);
  EXPECT_EQ(Style->Listeners, 0);
}

TEST_F(BarItemStylesTest, BadSlotIndexesRaiseTheListIndexError) {
  for (int index : {-1, 2}) {
    EXPECT_THROW(Data->SetStyle(index, Style), EListError) << index;
    EXPECT_THROW(Data->GetStyle(index), EListError) << index;
  }
  EXPECT_EQ(Style->Listeners, 0) << "a refused slot does not listen";
  EXPECT_TRUE(Changes.empty());
}

TEST_F(BarItemStylesTest, ChangesAreToldAsDrawingOrStructure) {
  Data->SetStyle(0, Style);
  Data->SetStyle(1, Style);
  EXPECT_TRUE(Changes.empty()) << "a style that assigns nothing changes nothing";

  Style->SetColor(clBtnFace);
  EXPECT_EQ(Changes, std::vector<TqxBarItemStyleChangeKind>{sckDrawing}) << "told once for both slots";
  Changes.clear();
  // ColorToRGB turns the system colour into its plain RGB value: another TColor constant, but the
  // same colour on screen.
  Style->SetColor(static_cast<TColor>(ColorToRGB(clBtnFace)));
  EXPECT_TRUE(Changes.empty()) << "the same colour by value";
  Style->GetBitmap()->SetSize(4, 4);
  EXPECT_TRUE(Changes.empty()) << "bitmaps are not compared";
  Style->SetTextColor(clRed);
  EXPECT_EQ(Changes, std::vector<TqxBarItemStyleChangeKind>{sckDrawing});
  Changes.clear();
  Style->GetFont()->SetSize(20);
  EXPECT_EQ(Changes, std::vector<TqxBarItemStyleChangeKind>{sckStructure});
  Changes.clear();

  // Under a lock, the weightiest change is told once at the end.
  Data->LockChanges(true);
  // The three changes are drawing, structure and drawing again, so neither the first nor the last
  // of them decides what is told at the end.
  Style->SetColor(clGreen);
  Style->GetFont()->SetSize(21);
  Style->SetColor(clBlue);
  EXPECT_TRUE(Changes.empty());
  Data->LockChanges(false);
  EXPECT_EQ(Changes, std::vector<TqxBarItemStyleChangeKind>{sckStructure});

  TqxBarItemStyleValues values = qxBarGetStyleValues(Style);
  EXPECT_EQ(values.Color, clBlue);
  EXPECT_EQ(values.TextColor, clRed);
  EXPECT_EQ(values.Font, Style->GetFont());
  EXPECT_EQ(values.Bitmap, Style->GetBitmap());
  // With only the colour left as assigned, the font reads as null and the text colour as
  // clDefault, although both were set earlier.
  Style->SetAssignedValues({svColor});
  values = qxBarGetStyleValues(Style);
  EXPECT_EQ(values.Font, nullptr);
  EXPECT_EQ(values.TextColor, clDefault);
  EXPECT_EQ(qxBarGetStyleValues(nullptr).Color, clDefault);
}

TEST_F(BarItemStylesTest, AStyleThatGoesLeavesEverySlot) {
  auto* repository = NewObject<TkxStyleRepository>(Form);
  auto* style = static_cast<TkxStyle*>(repository->CreateItem(TkxStyle::StaticClass()));
  style->SetColor(clRed);
  Data->SetStyle(0, style);
  Data->SetStyle(1, style);
  // Drops whatever the two assignments reported, so the comparison below sees only what freeing
  // the style causes.
  Changes.clear();
  style->Free();
  EXPECT_EQ(Data->GetStyle(0), nullptr);
  EXPECT_EQ(Data->GetStyle(1), nullptr);
  EXPECT_EQ(Changes, std::vector<TqxBarItemStyleChangeKind>{sckDrawing}) << "the colour went with it";
  EXPECT_TRUE(Data->GetStyleData(0).AssignedValues.Empty());
}

TEST_F(BarItemStylesTest, ItemsHaveTheirSlotsAndFollowACheckedAction) {
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* button = static_cast<TqxBarButton*>(manager->AddItem(TqxBarButton::StaticClass()));
  auto* edit = static_cast<TqxBarEdit*>(manager->AddItem(TqxBarEdit::StaticClass()));
  auto* label = static_cast<TqxBarLabel*>(manager->AddItem(TqxBarLabel::StaticClass()));
  EXPECT_EQ(button->GetStylesData()->GetStyleCount(), 1);
  EXPECT_EQ(edit->GetStylesData()->GetStyleCount(), 2);
  edit->SetStyle(Style);
  edit->SetStyleEdit(Style);
  EXPECT_EQ(Style->Listeners, 1);
  edit->Free();
  EXPECT_EQ(Style->Listeners, 0) << "a freed item leaves no listener behind";

  auto* actions = NewObject<TActionList>(Form);
  auto* action = NewObject<TAction>(Form);
  action->SetActionList(actions);
  // The checked style comes first, because a button of another style does not go down.
  button->SetButtonStyle(bsChecked);
  button->SetAction(action);
  label->SetAction(action);
  action->SetChecked(true);
  EXPECT_TRUE(button->GetDown());
  action->SetChecked(false);
  EXPECT_FALSE(button->GetDown());
  EXPECT_EQ(label->GetAction(), action) << "a label has no Down to follow";
}

// An entry whose style sets a larger font gets a row tall enough for that font; the others keep the
// menu's own row height.
TEST_F(BarItemStylesTest, AMenuEntryWithALargerFontGetsARowTallEnoughForItsText) {
  Form->Show();
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  for (const char16_t* caption : {u"Plain", u"Large", u"Plain too"}) {
    auto* button = static_cast<TqxBarButton*>(manager->AddItem(TqxBarButton::StaticClass()));
    button->SetCaption(caption);
    menu->GetItemLinks()->Add(button);
  }
  Style->GetFont()->SetSize(28);
  // Only the middle entry gets the style; entries 0 and 2 serve as the plain rows to compare with.
  menu->GetItemLinks()->LinkAt(1)->GetItem()->SetStyle(Style);
  menu->Popup(300, 200);
  Pump();
  TCustomqxBarControl* window = menu->GetItemLinks()->GetBarControl();
  ASSERT_NE(window, nullptr);
  auto rowHeight = [menu](int AIndex) {
    const TRect r = menu->GetItemLinks()->LinkAt(AIndex)->GetItemRect();
    return r.Bottom - r.Top;
  };
  EXPECT_GE(rowHeight(1), kxFontTextHeight(Style->GetFont())) << "the large text is not cut";
  // The check above would also pass if every row had grown; this one and the next show that only
  // the styled row did.
  EXPECT_GT(rowHeight(1), rowHeight(0));
  EXPECT_EQ(rowHeight(0), rowHeight(2));
  window->HideAll(bcrCancel);
  Pump();
}

} // namespace
