#include <gtest/gtest.h>

#include "editors/kxGroupBox.h"
#include "platform/framework/Forms.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

class GroupBoxTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    Pump();
  }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  static TForm* NewForm(int AClientWidth, int AClientHeight) {
    auto* form = NewObject<TForm>(Application);
    form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
    form->SetClientWidth(AClientWidth);
    form->SetClientHeight(AClientHeight);
    return form;
  }
  static TkxGroupBox* NewGroupBox(TWinControl* AParent, TkxCaptionAlignment AAlignment,
                                  const String& ACaption, TRect ABounds) {
    auto* box = NewObject<TkxGroupBox>(AParent);
    box->SetBoundsRect(ABounds);
    box->SetParent(AParent);
    box->SetAlignment(AAlignment);
    box->SetCaption(ACaption);
    return box;
  }
  // The height of a line of the control's font.
  static int LineHeight(TControl* AControl) {
    TBitmap bitmap;
    bitmap.SetSize(1, 1);
    bitmap.GetCanvas()->SetFont(AControl->GetFont());
    return bitmap.GetCanvas()->TextHeight(u"Wg");
  }
};

struct LayoutCase {
  TkxCaptionAlignment Alignment;
  const char* Name;
};

const LayoutCase kLayoutCases[] = {
    {alTopLeft, "top left"},
    {alTopCenter, "top centre"},
    {alBottomCenter, "bottom centre"},
    {alCenterCenter, "centre"},
};

TEST_F(GroupBoxTest, ChildrenLieInsideTheFrameClearOfTheCaption) {
  const int W = 200, H = 120;
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm(300, 200);
    TkxGroupBox* box = NewGroupBox(form, c.Alignment, u"Stream list", TRect(10, 10, 10 + W, 10 + H));
    auto* child = NewObject<TCustomControl>(form);
    child->SetParent(box);
    child->SetAlign(alClient);
    TRect caption = box->GetCaptionRect();
    TRect inside = child->GetBoundsRect();
    int line = LineHeight(box);
    ASSERT_FALSE(caption.IsEmpty());
    EXPECT_EQ(caption.Height(), line);
    EXPECT_EQ(inside.Left, 2);
    EXPECT_EQ(inside.Right, W - 2);
    switch (c.Alignment) {
    case alTopLeft:
    case alTopCenter:
      EXPECT_EQ(caption.Top, 0);
      EXPECT_EQ(caption.Left, c.Alignment == alTopLeft ? 8 : (W - caption.Width()) / 2);
      // Below the caption by the frame's offset (half a line) and three pixels.
      EXPECT_EQ(inside.Top, caption.Bottom + line / 2 + 1 + 3);
      EXPECT_EQ(inside.Bottom, H - 2);
      break;
    case alBottomCenter:
      EXPECT_EQ(caption.Bottom, H);
      EXPECT_EQ(caption.Left, (W - caption.Width()) / 2);
      EXPECT_EQ(inside.Top, 2);
      EXPECT_EQ(inside.Bottom, caption.Top - 2 - 3);
      break;
    default:
      // A caption in the middle takes no strip: only the frame.
      EXPECT_EQ(inside, TRect(2, 2, W - 2, H - 2));
      break;
    }
    form->Free();
  }
}

TEST_F(GroupBoxTest, ACaptionChangeLaysTheChildrenOutAgain) {
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alTopLeft, u"", TRect(10, 10, 210, 130));
  auto* child = NewObject<TCustomControl>(form);
  child->SetParent(box);
  child->SetAlign(alClient);
  EXPECT_TRUE(box->GetCaptionRect().IsEmpty());
  int top = child->GetTop();
  box->SetCaption(u"Audio");
  EXPECT_EQ(child->GetTop(), top + LineHeight(box));
  box->SetAlignment(alBottomCenter);
  EXPECT_EQ(child->GetTop(), 2);
  form->Free();
}

TEST_F(GroupBoxTest, ThePictureShowsTheCaptionsOverAnEtchedFrame) {
  TForm* form = NewForm(420, 100);
  TkxGroupBox* boxes[] = {
      NewGroupBox(form, alTopLeft, u"Server and source", TRect(8, 8, 140, 92)),
      NewGroupBox(form, alTopCenter, u"Audio", TRect(144, 8, 276, 92)),
      NewGroupBox(form, alBottomCenter, u"Volume", TRect(280, 8, 412, 92)),
  };
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(form->GetHandle(), true);
  ASSERT_TRUE(shot);
  // The frame's line stops at the caption and goes on after it.
  TkxGroupBox* first = boxes[0];
  TRect caption = first->GetCaptionRect();
  int frameY = 8 + first->GetBorderExtent().Top - 2;
  auto rgb = [](TColor AColor) {
    COLORREF c = ColorToRGB(AColor);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  };
  EXPECT_EQ(shot->Pixel(8 + 4, frameY) & 0xFFFFFF, rgb(clBtnShadow));
  EXPECT_EQ(shot->Pixel(8 + caption.Right + 4, frameY) & 0xFFFFFF, rgb(clBtnShadow));
  EXPECT_NE(shot->Pixel(8 + caption.Left + 1, frameY + 1) & 0xFFFFFF, rgb(clBtnHighlight));
  kx::testing::ExpectMatchesReference(*shot, "editors_group_boxes", kx::testing::kAntiAliasedText);
}

} // namespace
