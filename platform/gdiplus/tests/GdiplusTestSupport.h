#pragma once
// What the library's tests share: the library started for a test, a DC over a DIB section whose
// pixels the tests read, and anti-aliased pictures compared with their references within a
// tolerance.

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/tests/GdiFixture.h"
#include "platform/gdiplus/gdiplus.h"

namespace kx::gdiplus::test {

using gdi::test::Canvas;
using gdi::test::Rows;

// The library started for the life of a test.
class Started : public ::testing::Test {
protected:
  Started() {
    GdiplusStartupInput input;
    GdiplusStartup(&FToken, &input, nullptr);
  }
  ~Started() override { GdiplusShutdown(FToken); }

private:
  ULONG_PTR FToken = 0;
};

// A surface over the canvas's pixels, for saving and comparing.
gdi::Surface SurfaceOf(Canvas& ACanvas);

// The picture matches reference/<name>.png when no more than APixels pixels have a colour channel
// more than AChannel levels away (anti-aliased edges may shift a little between library versions).
void ExpectNearReference(const gdi::Surface& APicture, const std::string& AName, int AChannel = 24,
                         int APixels = 16);

// A pixel's channels as 0xRRGGBB, alpha left out.
inline std::uint32_t Rgb(std::uint32_t APixel) { return APixel & 0xFFFFFF; }
// Whether two pixels' colour channels are within ADelta levels of each other.
bool Near(std::uint32_t A, std::uint32_t B, int ADelta);

} // namespace kx::gdiplus::test
