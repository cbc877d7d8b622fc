/*
 * Tests a tool bar in a real window: two buttons tied to actions with a separator between them.
 * Layout and images are checked first, then injected mouse input is followed from the button to
 * the action, whose handler counts its runs. Pump comes after each round of input so that it is
 * handled before the count is read.
 */
#include "ControlTestSupport.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/ToolBar.h"

namespace {

class ToolBarTest : public ControlTest {};

TEST_F(ToolBarTest, ButtonsFollowTheirActionsAndSeparatorsLeaveAGap) {
  TForm* form = NewForm(200, 100);
  auto* actions = NewObject<TActionList>(form);
  int runs = 0;
  // Both actions share one counter, so a click that reaches either of them shows up.
  auto make_action = [&](int AImage) {
    auto* action = NewObject<TAction>(form);
    action->SetActionList(actions);
    action->SetImageIndex(AImage);
    action->SetHint(u"Add (Ins)");
    action->SetOnExecute(TNotifyEvent([&runs](TObject*) { ++runs; }));
    return action;
  };
  TAction* add = make_action(0);
  TAction* remove = make_action(1);
  auto* images = NewObject<TImageList>(form);
  auto* bar = NewObject<TToolBar>(form);
  bar->SetParent(form);
  bar->SetFlat(true);
  bar->SetShowHint(true);
  bar->SetImages(images);
  auto add_button = [&](TAction* AAction, TToolButtonStyle AStyle) {
    auto* button = NewObject<TToolButton>(form);
    button->SetParent(bar);
    button->SetStyle(AStyle);
    if (AAction) button->SetAction(AAction);
    return button;
  };
  TToolButton* b1 = add_button(add, tbsButton);
  TToolButton* gap = add_button(nullptr, tbsSeparator);
  TToolButton* b2 = add_button(remove, tbsButton);
  form->Show();
  Pump();
  EXPECT_EQ(bar->GetAlign(), alTop);
  EXPECT_EQ(bar->GetButtonCount(), 3);
  // Buttons are 23 wide and the separator 8, so the edges fall at 23, 31 and 54.
  EXPECT_EQ(b1->GetBoundsRect(), Rect(0, 0, 23, 22));
  EXPECT_EQ(gap->GetBoundsRect(), Rect(23, 0, 31, 22));
  EXPECT_EQ(b2->GetBoundsRect(), Rect(31, 0, 54, 22));
  EXPECT_EQ(b2->GetIndex(), 2);
  EXPECT_EQ(b1->GetImageIndex(), 0);
  EXPECT_EQ(b2->GetImageIndex(), 1);
  EXPECT_EQ(b1->GetHint(), u"Add (Ins)");
  // A later change to the action must reach the button that is tied to it.
  remove->SetImageIndex(3);
  EXPECT_EQ(b2->GetImageIndex(), 3);

  kx::win::InjectClick(POINT(b1->ClientToScreen(TPoint(5, 5))));
  Pump();
  EXPECT_EQ(runs, 1);
  // The point lies within the 8 wide separator, which has no action to run.
  kx::win::InjectClick(POINT(gap->ClientToScreen(TPoint(3, 5))));
  Pump();
  EXPECT_EQ(runs, 1);
  // A disabled action disables its button, and clicks on it do nothing.
  add->SetEnabled(false);
  EXPECT_FALSE(b1->GetEnabled());
  kx::win::InjectClick(POINT(b1->ClientToScreen(TPoint(5, 5))));
  Pump();
  EXPECT_EQ(runs, 1);
  // Pressed, then released outside: no click.
  kx::win::InjectMouseMove(POINT(b2->ClientToScreen(TPoint(5, 5))));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  // The bar's buttons are 22 high, so y = 60 is well below the one that was pressed.
  kx::win::InjectMouseMove(POINT(b2->ClientToScreen(TPoint(5, 60))));
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(runs, 1);
  // Freeing a button closes its gap; a freed image list leaves the bar.
  gap->Free();
  // With the 8 wide separator gone, the button moves from 31 to 23.
  EXPECT_EQ(b2->GetLeft(), 23);
  images->Free();
  EXPECT_EQ(bar->GetImages(), nullptr);
}

} // namespace
