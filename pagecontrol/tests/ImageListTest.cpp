/*
 * Checks the helpers that turn, extend, set and normalize rectangle sides, then the wrapper that
 * holds the base and hot image lists and draws from them. The image tests share one picture whose
 * bar and square sit off-centre, so a wrong turn direction shows up at the sampled pixels. Each
 * test creates its own wrapper and frees it by hand, while the lists are assigned to it by plain
 * pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/qxExceptions.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCImageList.h"
#include "testing/ReferenceImage.h"

namespace {

using kx::graphics_test::CanvasBitmap;
using kx::graphics_test::SolidBitmap;

// Turned is what the top-row offsets {1, 2, 3, 4} (left, top, right, bottom) become at Position.
// The top offset 2 follows the outer edge: it lands on the bottom for tpBottom, on the left for
// tpLeft and on the right for tpRight.
struct RotateCase {
  TkxTabPosition Position;
  TRect Turned;
};
const RotateCase kRotateCases[] = {
    {tpTop, {1, 2, 3, 4}}, {tpBottom, {3, 4, 1, 2}}, {tpLeft, {2, 3, 4, 1}}, {tpRight, {4, 1, 2, 3}}};

TEST(PCGeometry, OffsetsForATopRowTurnToEveryPositionAndBack) {
  for (const RotateCase& c : kRotateCases) {
    EXPECT_EQ(kxPCRotateRectSides({1, 2, 3, 4}, c.Position), c.Turned) << c.Position;
    EXPECT_EQ(kxPCRotateRectSidesBack(c.Turned, c.Position), TRect(1, 2, 3, 4)) << c.Position;
  }
  TRect r{10, 20, 30, 40};
  // Offsets are added side by side, so negative left and top values grow the rectangle: 10 - 1 = 9
  // and 30 + 3 = 33.
  EXPECT_EQ(kxPCExtendRect(r, {-1, -2, 3, 4}), TRect(9, 18, 33, 44));
  // The first flag picks left/top over right/bottom, and the second picks the vertical side of
  // that pair.
  kxPCSetRectSide(r, true, false, 1);
  kxPCSetRectSide(r, true, true, 2);
  kxPCSetRectSide(r, false, false, 3);
  kxPCSetRectSide(r, false, true, 4);
  EXPECT_EQ(r, TRect(1, 2, 3, 4));
  // Right 5 lies before left 10 and bottom 8 above top 20; the sides are not swapped, the far ones
  // are pulled up to the near ones, leaving an empty rectangle.
  TRect inverted{10, 20, 5, 8};
  EXPECT_EQ(kxPCNormalizeRect(inverted), TRect(10, 20, 10, 20));
}

// An image list of one 16 x 24 image on a magenta key: an orange bar along the top with a stem
// down the middle, and a blue square in the bottom-left corner.
std::unique_ptr<TCustomImageList> arrow_images(int ACount = 1) {
  auto images = std::make_unique<TCustomImageList>(16, 24);
  auto image = SolidBitmap(16, 24, clFuchsia);
  TCanvas* canvas = image->GetCanvas();
  canvas->GetBrush()->SetColor(TColor(0x0080FF));
  canvas->FillRect({2, 1, 14, 2});
  canvas->FillRect({7, 1, 9, 23});
  canvas->GetBrush()->SetColor(clBlue);
  canvas->FillRect({1, 18, 6, 23});
  for (int i = 0; i < ACount; ++i) images->AddMasked(image.get(), clFuchsia);
  return images;
}

TEST(PCImageList, ReportsChangesAndForgetsAListThatIsFreed) {
  auto* wrapper = NewObject<TkxPCImageList>(nullptr);
  int changes = 0;
  wrapper->SetOnChange([&](TObject* ASender) {
    EXPECT_EQ(ASender, wrapper);
    ++changes;
  });
  auto* hot = NewObject<TCustomImageList>(nullptr);
  hot->SetSize(16, 24);
  wrapper->SetBaseHotImages(hot);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(wrapper->IsImagesAssigned());
  EXPECT_EQ(wrapper->GetBaseImageSize(), TSize(16, 24)) << "the hot list's, with no other";
  EXPECT_EQ(wrapper->GetRotatedImageSize(), TSize(16, 24));
  wrapper->SetImageRotationAngle(raPlus90);
  EXPECT_EQ(wrapper->GetRotatedImageSize(), TSize(24, 16));
  // Only the size falls back to the hot list; a normal draw still has no images.
  EXPECT_EQ(wrapper->DrawingImages(false), nullptr);
  EXPECT_EQ(wrapper->DrawingImages(true), hot);
  hot->Free();
  EXPECT_EQ(wrapper->GetBaseHotImages(), nullptr);
  // The turn and the freeing together add just one notification to the one from the assignment.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(wrapper->GetBaseImageSize(), TSize(0, 0));
  wrapper->Free();
}

TEST(PCImageList, DrawingWithoutAListOrOutsideItRaisesAndDrawsNothing) {
  auto images = arrow_images(5);
  auto* wrapper = NewObject<TkxPCImageList>(nullptr);
  CanvasBitmap b(40, 40);
  auto expect_error = [&](int AIndex, bool AHot, const char16_t* AMessage) {
    try {
      wrapper->Draw(b.Canvas, 0, 0, AIndex, clNone, false, true, AHot);
      ADD_FAILURE() << "no error";
    } catch (const EqxException& e) {
      EXPECT_EQ(String(e.Message()), AMessage);
    }
    // Runs after each caught error: an empty ink rectangle means the white canvas was left
    // untouched.
    EXPECT_EQ(b.InkBesides(0xFFFFFF), TRect());
  };
  wrapper->SetBaseHotImages(images.get());
  // The assigned hot list does not stand in for the missing base list.
  expect_error(0, false, u"TkxPCImageList.Draw: BaseImages is not assigned");
  expect_error(-1, true, u"TkxPCImageList.Draw: Index (-1) must be between 0 and 4");
  expect_error(5, true, u"TkxPCImageList.Draw: Index (5) must be between 0 and 4");
  wrapper->Free();
}

TEST(PCImageList, TurnedImagesBlendWithWhatIsUnderThem) {
  auto images = arrow_images();
  auto* wrapper = NewObject<TkxPCImageList>(nullptr);
  wrapper->SetBaseImages(images.get());
  CanvasBitmap b(84, 30);
  // Stripes under the images show through their transparent pixels.
  for (int x = 0; x < 84; x += 4) b.Canvas->FillRect({x, 0, x + 2, 30}, clLime);
  const TkxRotationAngle angles[] = {ra0, raPlus90, raMinus90};
  // Turned images cover 24 x 16, so they span x 24 to 47 and 54 to 77 without overlapping.
  const TPoint at[] = {{2, 2}, {24, 6}, {54, 6}};
  for (int i = 0; i < 3; ++i) {
    wrapper->SetImageRotationAngle(angles[i]);
    wrapper->Draw(b.Canvas, at[i].X, at[i].Y, 0, clNone, false, true, false);
  }
  constexpr COLORREF orange = 0x0080FF, blue = 0xFF0000, lime = 0x00FF00, white = 0xFFFFFF;
  // Upright: the bar on top, the square bottom-left.
  EXPECT_EQ(b.At(2 + 2, 2 + 1), orange);
  EXPECT_EQ(b.At(2 + 1, 2 + 22), blue);
  // A quarter turn one way: the bar on the left, the square bottom-right; the other way the bar on
  // the right and the square top-left.
  EXPECT_EQ(b.At(24 + 1, 6 + 2), orange);
  EXPECT_EQ(b.At(24 + 1, 6 + 13), orange);
  // A source pixel (x, y) lands at (y, 15 - x) here, so the square's (1, 22) goes to (22, 14); the
  // opposite turn sends it to (23 - y, x), which is (1, 1).
  EXPECT_EQ(b.At(24 + 22, 6 + 14), blue);
  EXPECT_EQ(b.At(54 + 22, 6 + 2), orange);
  EXPECT_EQ(b.At(54 + 1, 6 + 1), blue);
  // Where the image is transparent the stripes stay.
  EXPECT_EQ(b.At(24 + 0, 6 + 0), lime);
  // Stripes are lime where x mod 4 is 0 or 1; x = 26 gives 2, hence white.
  EXPECT_EQ(b.At(24 + 2, 6 + 0), white);
  EXPECT_EQ(b.At(54 + 10, 6 + 15), lime);
  kx::testing::ExpectMatchesReference(*b.Picture(), "pagecontrol_turned_images");
  wrapper->Free();
}

} // namespace
