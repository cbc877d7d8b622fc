/*
 * Drags a control that brings its own drag object and image list over the library's controls, then
 * tests the small windows that follow the mouse: drag image, drop arrows and size frame. The
 * recording subclasses write to one shared log when they hide, show or die, so a test can compare
 * the order of those calls as a list of words. The fixture clears that log before each test, and
 * tests clear it again just before the step they measure. The window tests need no drag: they
 * place a window, then compare bounds, regions or desktop pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "platform/display/headless.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

// The log is a static that outlives the objects writing to it, so destructors can still add their
// line during a drop, a cancel or the teardown.
std::vector<std::string>& drag_log() {
  static std::vector<std::string> log;
  return log;
}

// Each override writes its word before calling the base, so the log shows when the call arrived.
// The cursor query is made public so that a test can ask for it directly.
class TRecordingDragControlObject : public TkxDragControlObject {
  KX_CLASS(TRecordingDragControlObject, TkxDragControlObject)
  using TkxDragControlObject::TkxDragControlObject;
  ~TRecordingDragControlObject() override { drag_log().push_back("object freed"); }
  void HideDragImage() override {
    drag_log().push_back("hide");
    TkxDragControlObject::HideDragImage();
  }
  void ShowDragImage() override {
    drag_log().push_back("show");
    TkxDragControlObject::ShowDragImage();
  }
  using TkxDragControlObject::GetDragCursor;
};
KX_CLASS_INFO(TRecordingDragControlObject) {}

class TRecordingDragImageList : public TkxDragImageList {
  KX_CLASS(TRecordingDragImageList, TkxDragImageList)
  using TkxDragImageList::TkxDragImageList;
  ~TRecordingDragImageList() override { drag_log().push_back("images freed"); }
};
KX_CLASS_INFO(TRecordingDragImageList) {}

// A control dragged between controls: it brings its own drag object and draws a 24 by 16 image,
// a blue rectangle on the fuchsia that the list takes as transparent.
class TDragSourceControl : public TContentControl {
  KX_CLASS(TDragSourceControl, TContentControl)
  using TContentControl::TContentControl;
  bool Refuse = false;
  // Read when the image list is made, so a test must change it before the first GetDragImages.
  TPoint ImagesSize{24, 16};

protected:
  bool StartDrag(TDragObject*) override { return !Refuse; }
  TDragControlObjectClass GetDragObjectClass() override { return TRecordingDragControlObject::StaticClass(); }
  TkxDragImageListClass GetDragImagesClass() override { return TRecordingDragImageList::StaticClass(); }
  bool HasDragImages() override { return true; }
  TPoint GetDragImagesSize() override { return ImagesSize; }
  // With the size of 24 by 16 the blue part runs from (4, 4) to (20, 12), which leaves a margin of
  // 4 pixels in the transparent colour.
  void DrawDragImage(TkxCanvas* ACanvas, const TRect& R) override {
    ACanvas->FillRect(R, clFuchsia);
    ACanvas->FillRect({R.Left + 4, R.Top + 4, R.Right - 4, R.Bottom - 4}, clBlue);
  }
};
KX_CLASS_INFO(TDragSourceControl) {}

class DragAndDropTest : public LibraryControlTest {
protected:
  void SetUp() override {
    LibraryControlTest::SetUp();
    drag_log().clear();
    Form = NewForm(600, 400);
    Form->SetColor(clWhite);
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT may leave its drag running. It is ended here, before
    // the base's teardown.
    if (IsDragging()) CancelDrag();
    LibraryControlTest::TearDown();
  }
  // The desktop's pixels in a screen rectangle.
  static std::unique_ptr<kx::gdi::Surface> DesktopPart(const TRect& R) {
    // The desktop is captured whole and the part copied out pixel by pixel. R is not clipped, so
    // it has to lie on the desktop.
    auto desktop = kx::display::CaptureDesktop();
    auto part = std::make_unique<kx::gdi::Surface>(R.Width(), R.Height());
    for (int y = 0; y < R.Height(); ++y)
      for (int x = 0; x < R.Width(); ++x) part->Row(y)[x] = desktop->Pixel(R.Left + x, R.Top + y);
    return part;
  }
  TForm* Form = nullptr;
};

TEST_F(DragAndDropTest, TheControlsOwnDragObjectCarriesItsImagesAndHidesThemAroundPainting) {
  auto* source = Add<TDragSourceControl>(Form, 10, 10, 100, 80);
  auto* target = Add<TContentControl>(Form, 200, 10, 150, 120);
  EXPECT_TRUE(source->GetControlStyle().Contains(csDisplayDragImage));
  bool accept = true;
  target->SetOnDragOver([&](TObject*, TObject*, int, int, TDragState, bool& AAccept) { AAccept = accept; });
  MoveTo(At(source, 20, 20));
  // True starts the drag at once, without waiting for the mouse to move some distance, so the drag
  // object can be read on the next line.
  source->BeginDrag(true);
  auto* object = dynamic_cast<TRecordingDragControlObject*>(DragObject());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetControl(), source);
  TDragImageList* images = source->GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetCount(), 1);
  EXPECT_EQ(images->GetWidth(), 24);
  EXPECT_EQ(images->GetHeight(), 16);
  EXPECT_EQ(source->GetDragImages(), images) << "made once";
  EXPECT_EQ(kxDragObject, nullptr) << "not over a library control yet";

  DragTo(target->ClientToScreen({30, 30}));
  EXPECT_EQ(kxDragObject, object);
  EXPECT_EQ(object->GetDragCursor(true, 0, 0), crDrag);
  EXPECT_EQ(object->GetDragCursor(false, 0, 0), crNoDrop);
  // The cursor depends on the key's state at the time of the query. Ctrl is released again below
  // so that the rest of the drag runs without it.
  kx::win::InjectKey(VK_CONTROL, true);
  Pump();
  EXPECT_EQ(object->GetDragCursor(true, 0, 0), crkxDragCopy) << "Ctrl copies";
  EXPECT_EQ(object->GetDragCursor(false, 0, 0), crNoDrop);
  kx::win::InjectKey(VK_CONTROL, false);
  Pump();

  // While the drag is over a library control its image keeps out of the way of painting and
  // scrolling there.
  drag_log().clear();
  target->Invalidate();
  // Update paints at once instead of at some later message, so the log holds exactly the one pair
  // this painting caused.
  target->Update();
  EXPECT_EQ(drag_log(), (std::vector<std::string>{"hide", "show"}));
  drag_log().clear();
  target->ScrollWindow(0, 10, nullptr);
  EXPECT_EQ(drag_log(), (std::vector<std::string>{"hide", "show"}));

  // The point is on the bare form: the target ends at (350, 130) and the source at (110, 90).
  DragTo(Form->ClientToScreen({500, 300}));
  EXPECT_EQ(kxDragObject, nullptr) << "left the library control";
  DragTo(target->ClientToScreen({40, 40}));
  EXPECT_EQ(kxDragObject, object);
  // Cleared after the last move, so that only the drop is logged. The image list goes before the
  // object, and neither hides nor shows are expected in between.
  drag_log().clear();
  DragDone(true);
  EXPECT_EQ(kxDragObject, nullptr) << "dropped: the object is gone";
  EXPECT_EQ(drag_log(), (std::vector<std::string>{"images freed", "object freed"}));
  EXPECT_FALSE(IsDragging());
}

TEST_F(DragAndDropTest, ARefusedStartLeavesNoDragAndNoObject) {
  auto* source = Add<TDragSourceControl>(Form, 10, 10, 100, 80);
  source->Refuse = true;
  MoveTo(At(source, 20, 20));
  source->BeginDrag(true);
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(DragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  // The object exists before StartDrag is asked, so a refusal has to free it. No image list is
  // logged because none was made yet.
  EXPECT_EQ(drag_log(), std::vector<std::string>{"object freed"});
}

TEST_F(DragAndDropTest, ACancelledDragOverALibraryControlLeavesNoCurrentObject) {
  auto* source = Add<TDragSourceControl>(Form, 10, 10, 100, 80);
  auto* target = Add<TContentControl>(Form, 200, 10, 150, 120);
  target->SetOnDragOver([](TObject*, TObject*, int, int, TDragState, bool& AAccept) { AAccept = true; });
  MoveTo(At(source, 20, 20));
  source->BeginDrag(true);
  DragTo(target->ClientToScreen({30, 30}));
  ASSERT_NE(kxDragObject, nullptr);
  drag_log().clear();
  CancelDrag();
  EXPECT_EQ(kxDragObject, nullptr);
  EXPECT_EQ(drag_log(), (std::vector<std::string>{"images freed", "object freed"}));
  target->Invalidate();
  target->Update(); // paints without a freed drag object to hide
}

TEST_F(DragAndDropTest, ImagesOfNoSizeGiveTheFrameworkNoList) {
  auto* source = Add<TDragSourceControl>(Form, 10, 10, 100, 80);
  // One side of zero is enough: the width stays 24.
  source->ImagesSize = {24, 0};
  EXPECT_EQ(source->GetDragImages(), nullptr);
}

// --- the windows that follow the mouse -------------------------------------------------------

TEST_F(DragAndDropTest, TheDragImageFollowsItsHotSpotAndLetsTheMouseThrough) {
  auto* image = NewObject<TkxDragImage>();
  // The offset is the hot spot less the rectangle's top left: (20, 25) less (10, 10) gives (10,
  // 15). The rectangle itself only gives the size, 40 by 30.
  image->Init(TRect(10, 10, 50, 40), TPoint(20, 25));
  EXPECT_EQ(image->GetWidth(), 40);
  EXPECT_EQ(image->GetHeight(), 30);
  EXPECT_EQ(image->GetPositionOffset(), TPoint(10, 15));
  EXPECT_EQ(image->GetImage()->GetWidth(), 40);
  EXPECT_EQ(image->GetImage()->GetHeight(), 30);
  EXPECT_FALSE(image->GetVisible());
  const TPoint hotSpot = Form->ClientToScreen({100, 100});
  image->MoveTo(hotSpot);
  // The top left is the hot spot less the offset of (10, 15). The size of 40 by 30 then puts the
  // right edge at X + 30 and the bottom at Y + 15.
  EXPECT_EQ(image->GetBoundsRect(), TRect(hotSpot.X - 10, hotSpot.Y - 15, hotSpot.X + 30, hotSpot.Y + 15));
  EXPECT_TRUE(image->AlphaBlended());
  image->GetCanvas()->FillRect({0, 0, 40, 30}, clBlue);
  image->GetCanvas()->FillRect({10, 10, 30, 20}, clYellow);
  image->SetVisible(true);
  Pump();
  EXPECT_TRUE(image->GetVisible());
  EXPECT_NE(GetActiveWindow(), image->GetHandle()) << "shown without taking the activation";
  kx::testing::ExpectMatchesReference(*DesktopPart(image->GetBoundsRect()), "controls_drag_image");

  // A click on it reaches the form below.
  std::vector<TPoint> clicks;
  Form->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int X, int Y) { clicks.push_back({X, Y}); });
  // The hot spot lies inside the visible image, so the form hears of this click only if the
  // image's window passes the mouse through.
  kx::win::InjectClick(POINT{hotSpot.X, hotSpot.Y});
  Pump();
  EXPECT_EQ(clicks, std::vector<TPoint>{TPoint(100, 100)});
  image->SetVisible(false);
  EXPECT_FALSE(image->GetVisible());
  image->Free();
}

// An empty Client means that the place is not limited.
struct ArrowCase {
  TkxArrowPlace Place;
  TRect Area, Client, Expected;
};

TEST_F(DragAndDropTest, DropArrowsStandBesideTheAreaInsideTheClientRectangle) {
  // An arrow is 9 pixels deep and 11 across. At the sides it is centred on the area's top edge, 20
  // - 5 = 15 to 26; above and below, on its left edge, 10 - 5 = 5 to 16. The client rectangle
  // limits the point it is placed from, not the arrow: a right edge of 50 becomes 39, and the
  // arrow still reaches 48. A left edge of -5 becomes 0, which gives -5 to 6.
  const ArrowCase cases[] = {
      {apRight, {10, 20, 50, 60}, {}, {50, 15, 59, 26}},
      {apLeft, {10, 20, 50, 60}, {}, {1, 15, 10, 26}},
      {apTop, {10, 20, 50, 60}, {}, {5, 11, 16, 20}},
      {apBottom, {10, 20, 50, 60}, {}, {5, 60, 16, 69}},
      // Kept to the client rectangle's last pixels first.
      {apRight, {10, 20, 50, 60}, {0, 0, 40, 40}, {39, 15, 48, 26}},
      {apBottom, {-5, 20, 50, 60}, {0, 0, 40, 40}, {-5, 39, 6, 48}},
  };
  for (const ArrowCase& c : cases)
    EXPECT_EQ(TkxDragAndDropArrow::ArrowBounds(c.Area, c.Client, c.Place), c.Expected) << c.Place;

  auto* arrow = NewObject<TkxDragAndDropArrow>(false);
  arrow->Init(Form, {10, 20, 50, 60}, {}, apRight);
  const TPoint origin = Form->ClientToScreen({0, 0});
  EXPECT_EQ(arrow->GetBoundsRect(), TRect(origin.X + 50, origin.Y + 15, origin.X + 59, origin.Y + 26));
  arrow->Free();
}

TEST_F(DragAndDropTest, DropArrowsLookLikeArrowsWithOrWithoutLayering) {
  const TRect client = Form->GetClientRect();
  std::vector<TkxDragAndDropArrow*> arrows;
  // The areas start at 20, 60, 100 and 140, far enough apart that the arrows do not overlap. The
  // outermost pixels, 11 to 146 across and 21 to 49 down, fit in the part captured below.
  int left = 20;
  for (TkxArrowPlace place : {apLeft, apTop, apRight, apBottom}) {
    // Left and right through the transparent colour, top and bottom through a window region.
    auto* arrow = NewObject<TkxDragAndDropArrow>(place == apLeft || place == apRight);
    arrow->Init(Form, {left, 30, left + 10, 40}, client, place);
    arrow->SetVisible(true);
    arrows.push_back(arrow);
    left += 40;
  }
  EXPECT_TRUE(arrows[0]->Transparent());
  EXPECT_FALSE(arrows[1]->Transparent());
  // GetWindowRgn copies into a region that must already exist, and returns ERROR for a window that
  // has none. That tells the two ways of shaping the arrow apart.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(arrows[1]->GetHandle(), region), ERROR);
  EXPECT_EQ(GetWindowRgn(arrows[0]->GetHandle(), region), ERROR);
  DeleteObject(region);
  Pump();
  const TPoint origin = Form->ClientToScreen({0, 0});
  kx::testing::ExpectMatchesReference(
      *DesktopPart({origin.X + 5, origin.Y + 15, origin.X + 155, origin.Y + 55}), "controls_drop_arrows");
  for (TkxDragAndDropArrow* arrow : arrows) arrow->Free();
}

TEST_F(DragAndDropTest, TheSizeFrameIsACheckeredBandThatKeepsItsRegionWhenTooSmall) {
  auto* frame = NewObject<TkxSizeFrame>(3);
  EXPECT_FALSE(frame->AlphaBlended());
  const TPoint origin = Form->ClientToScreen({0, 0});
  frame->HandleNeeded();
  frame->DrawSizeFrame({origin.X + 20, origin.Y + 20, origin.X + 50, origin.Y + 40});
  frame->SetVisible(true);
  Pump();
  HRGN band = CreateRectRgn(0, 0, 30, 20);
  HRGN hole = CreateRectRgn(3, 3, 27, 17);
  // What is left is the 30 by 20 rectangle without its middle, a band 3 pixels wide. Regions are
  // in window coordinates, so they start at (0, 0).
  CombineRgn(band, band, hole, RGN_DIFF);
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(frame->GetHandle(), current), ERROR);
  EXPECT_TRUE(EqualRgn(current, band));
  auto picture = DesktopPart({origin.X + 20, origin.Y + 20, origin.X + 50, origin.Y + 40});
  // A pixel is white where x + y is even and black where it is odd: (2, 2) gives 4, (2, 3) gives
  // 5. The mask drops the top byte, which is no part of the colour.
  EXPECT_EQ(picture->Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(picture->Pixel(1, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(picture->Pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(picture->Pixel(2, 3) & 0xFFFFFF, 0u);
  // In the checkered pattern (11, 10) would be black, so its white can only come from the form.
  // (3, 3) is the hole's first pixel.
  for (TPoint inside : {TPoint(10, 10), TPoint(11, 10), TPoint(3, 3)})
    EXPECT_EQ(picture->Pixel(inside.X, inside.Y) & 0xFFFFFF, 0xFFFFFFu)
        << "the white form shows through the hole";

  // Twice the frame width is not less than 6: the window keeps the region it had.
  frame->DrawSizeFrame({origin.X + 20, origin.Y + 20, origin.X + 26, origin.Y + 40});
  ASSERT_NE(GetWindowRgn(frame->GetHandle(), current), ERROR);
  EXPECT_TRUE(EqualRgn(current, band));
  // Filled, the region is the whole rectangle.
  frame->SetFillSelection(true);
  frame->DrawSizeFrame({origin.X + 20, origin.Y + 20, origin.X + 50, origin.Y + 40});
  HRGN whole = CreateRectRgn(0, 0, 30, 20);
  ASSERT_NE(GetWindowRgn(frame->GetHandle(), current), ERROR);
  EXPECT_TRUE(EqualRgn(current, whole));
  // The window keeps a region of its own and GetWindowRgn gave a copy, so these four belong to the
  // test.
  for (HRGN r : {band, hole, current, whole}) DeleteObject(r);
  frame->Free();
}

} // namespace
