/*
 * Checks observable rectangle and size objects, their binary form, their lookup by class name, and
 * the plain rectangle functions. The object tests install a counter as the change handler, drive
 * the setters or load a stream, then compare the final value and often the number of
 * notifications. The stream tests compare raw bytes, so a change of field order or width shows up
 * even if loading and saving still agree with each other.
 */
#include <gtest/gtest.h>

#include "foundation/kxGeometry.h"

namespace {

// Reads the stream's memory from its start whatever the current position, so no rewind is needed
// after saving.
std::vector<std::uint8_t> bytes_of(TMemoryStream& AStream) {
  const auto* data = static_cast<const std::uint8_t*>(AStream.GetMemory());
  return std::vector<std::uint8_t>(data, data + AStream.GetSize());
}

// The handler holds the counter's address, so a counter must stay where it is while an object can
// still notify it.
struct ChangeCounter {
  int Count = 0;
  TNotifyEvent Event() {
    return [this](TObject*) { ++Count; };
  }
};

// Keeps its rectangle inside 0..100 on both axes.
class TClampedRect : public TkxRect {
  KX_CLASS(TClampedRect, TkxRect)
  using TkxRect::TkxRect;

protected:
  // Each edge is clamped on its own, so a rectangle lying partly outside is cut, not moved.
  void AdjustRect(TRect& ARect) override {
    for (LONG* v : {&ARect.Left, &ARect.Top, &ARect.Right, &ARect.Bottom})
      *v = *v < 0 ? 0 : *v > 100 ? 100 : *v;
  }
};
KX_CLASS_INFO(TClampedRect) {}

} // namespace

TEST(Geometry, RectReportsOnlyRealChanges) {
  TkxRect rect(nullptr);
  ChangeCounter changes;
  rect.SetOnChange(changes.Event());
  rect.SetRect({1, 2, 3, 4});
  rect.SetRect({1, 2, 3, 4});
  EXPECT_EQ(changes.Count, 1);
  // Width and height move the right and bottom edges: 1 + 10 = 11 and 2 - 5 = -3. The negative
  // height is kept and makes the rectangle empty.
  rect.SetWidth(10);
  rect.SetHeight(-5);
  EXPECT_TRUE(rect.IsEqual(TRect{1, 2, 11, -3}));
  EXPECT_EQ(rect.GetHeight(), -5);
  EXPECT_TRUE(rect.IsEmpty());
  rect.SetValue(7, 99);            // no such coordinate
  EXPECT_EQ(rect.GetValue(7), -3); // any other index reads the bottom
  rect.SetBottomRight({20, 30});
  rect.SetTopLeft({5, 6});
  EXPECT_EQ(rect.GetTopRight().X, 20);
  EXPECT_EQ(rect.GetBottomLeft().Y, 30);
  // SetRect, width, height, bottom-right and top-left give one each; the repeated SetRect and the
  // bad index add none.
  EXPECT_EQ(changes.Count, 5);

  TkxRect copy(nullptr);
  ChangeCounter copies;
  copy.SetOnChange(copies.Event());
  copy.Assign(&rect);
  copy.Assign(&rect);
  EXPECT_TRUE(copy.IsEqual(&rect));
  EXPECT_EQ(copies.Count, 1);

  TClampedRect clamped(nullptr);
  clamped.SetRect({-5, 50, 500, 60});
  EXPECT_TRUE(clamped.IsEqual(TRect{0, 50, 100, 60}));
}

TEST(Geometry, SizeNeverGoesNegativeAndStoresOnlyNonZeroParts) {
  TkxSize size(nullptr);
  ChangeCounter changes;
  size.SetOnChange(changes.Event());
  size.SetSize({-5, 3});
  EXPECT_TRUE(size.IsEqual(TSize{0, 3}));
  size.SetWidth(-1); // clamps to the same value: no change
  EXPECT_EQ(changes.Count, 1);
  // One zero part does not make a size empty: 0 by 3 still counts as non-empty.
  EXPECT_FALSE(size.IsEmpty());
  EXPECT_FALSE(IsStoredProp(&size, u"Width"));
  EXPECT_TRUE(IsStoredProp(&size, u"Height"));
  EXPECT_EQ(GetOrdProp(&size, u"Height"), 3);
  SetOrdProp(&size, u"Width", 8);
  EXPECT_EQ(size.GetWidth(), 8);
  TkxSize copy(nullptr);
  copy.Assign(&size);
  EXPECT_TRUE(copy.IsEqual(&size));
}

TEST(Geometry, StreamFormsAreExactAndChecked) {
  TkxRect rect(nullptr);
  rect.SetRect({1, 2, 3, 4});
  TMemoryStream stream;
  rect.SaveToStream(&stream);
  EXPECT_EQ(bytes_of(stream), (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));

  TMemoryStream negative;
  const std::uint8_t size_bytes[] = {0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00}; // (-5, 256)
  negative.WriteBuffer(size_bytes, sizeof size_bytes);
  negative.SetPosition(0);
  TkxSize size(nullptr);
  ChangeCounter changes;
  size.SetOnChange(changes.Event());
  // Loading clamps as the setter does, so -5 becomes 0, and both parts arrive in a single
  // notification.
  size.LoadFromStream(&negative);
  EXPECT_TRUE(size.IsEqual(TSize{0, 256}));
  EXPECT_EQ(changes.Count, 1);
  TMemoryStream saved;
  size.SaveToStream(&saved);
  EXPECT_EQ(bytes_of(saved), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 0, 0}));

  // Extreme values come back unchanged and do not overflow what reads them.
  TMemoryStream extreme;
  const std::uint8_t rect_bytes[] = {0,    0,    0,    0x80, 0,    0,    0,    0x80,
                                     0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F};
  extreme.WriteBuffer(rect_bytes, sizeof rect_bytes);
  extreme.SetPosition(0);
  rect.LoadFromStream(&extreme);
  EXPECT_EQ(rect.GetLeft(), INT32_MIN);
  // The true difference is (2^31 - 1) + 2^31 = 2^32 - 1, which is -1 in 32 bits.
  EXPECT_EQ(rect.GetWidth(), -1); // wraps as the platform's integers do
  TMemoryStream again;
  rect.SaveToStream(&again);
  EXPECT_EQ(bytes_of(again), std::vector<std::uint8_t>(std::begin(rect_bytes), std::end(rect_bytes)));

  TMemoryStream short_stream;
  short_stream.WriteBuffer(rect_bytes, 12);
  short_stream.SetPosition(0);
  EXPECT_THROW(rect.LoadFromStream(&short_stream), EReadError);
  EXPECT_EQ(rect.GetLeft(), INT32_MIN); // unchanged
}

TEST(Geometry, RectIsFoundByNameWhileItsUnitRuns) {
  EXPECT_EQ(GetClass(u"TkxRect"), nullptr);
  {
    // The class can be found only while this scope object lives, so the lookup works inside the
    // braces and fails again after them.
    TqxUnitsScope unit{{&kxGeometryUnit}};
    EXPECT_EQ(FindClass(u"TkxRect"), TkxRect::StaticClass());
  }
  EXPECT_EQ(GetClass(u"TkxRect"), nullptr);
}

TEST(Geometry, RectangleRoutines) {
  struct Case {
    const char* Name;
    TRect Result, Expected;
  };
  const TRect r{10, 20, 30, 60};
  // The centring rows fix the rounding: 11 - 4 leaves 7, so 3 goes before and 4 after, while 3 - 6
  // = -3 halves to -2, not -1. Aspect fitting keeps the top-left corner and truncates: 10 x 2 / 3
  // gives a height of 6.
  const Case cases[] = {
      {"expand", kxRectExpand(r, 1, 2, 3, 4), {9, 18, 33, 64}},
      {"shift", kxRectShift(r, 5, -5), {15, 15, 35, 55}},
      {"shift back", kxRectShift(r, 5, -5, false), {5, 25, 25, 65}},
      {"transpose", kxRectTranspose(r), {20, 10, 60, 30}},
      {"normalized", kxRectNormalized({30, 60, 10, 20}), r},
      {"horizontal span", kxRectWithHorzSpan(r, 3, 4), {3, 20, 7, 60}},
      {"from points", kxRectFromPoints({1, 2}, {3, 4}), {1, 2, 3, 4}},
      {"fit aspect: too tall", kxRectFitAspect(r, 1, 1), {10, 20, 30, 40}},
      {"fit aspect: too wide", kxRectFitAspect({0, 0, 100, 10}, 3, 1), {0, 0, 30, 10}},
      {"fit aspect: truncated", kxRectFitAspect({0, 0, 10, 10}, 3, 2), {0, 0, 10, 6}},
      {"fit aspect: empty ratio", kxRectFitAspect(r, 0, 5), r},
      {"centred: odd space goes after", kxRectPlaceCentered({0, 0, 11, 11}, 4, 4), {3, 3, 7, 7}},
      {"centred: negative space", kxRectPlaceCentered({0, 0, 3, 3}, 6, 6), {-2, -2, 4, 4}},
  };
  for (const auto& c : cases) EXPECT_TRUE(kxRectSame(c.Result, c.Expected)) << c.Name;
  EXPECT_TRUE(kxRectIsVoid({5, 0, 5, 10}));
  EXPECT_FALSE(kxRectIsVoid(r));
  // The left and top edges belong to the rectangle, the right edge does not.
  EXPECT_TRUE(kxRectContainsXY(r, 10, 20));
  EXPECT_FALSE(kxRectContainsXY(r, 30, 20));
  EXPECT_EQ(kxPointNegated({3, -4}), (TPoint{-3, 4}));
  EXPECT_EQ(kxPointShift({1, 1}, 2, 3, false), (TPoint{-1, -2}));
  EXPECT_EQ(kxMakePoint(1, 2), (TPoint{1, 2}));
  EXPECT_TRUE(kxSizeSame(kxSizeMake(1, 2), TSize{1, 2}));
}
