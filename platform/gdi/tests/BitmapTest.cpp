// Bitmaps: DIB sections of every depth and row order, DIB bits in and out, compatible bitmaps,
// copies and icons.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/DIBSection.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/tests/GdiFixture.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

namespace {

struct Info {
  BITMAPINFOHEADER Header{};
  RGBQUAD Colors[256]{};
  BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

Info MakeInfo(int w, int h, int bits, DWORD compression = BI_RGB) {
  Info i;
  i.Header.biSize = sizeof(BITMAPINFOHEADER);
  i.Header.biWidth = w;
  i.Header.biHeight = h;
  i.Header.biPlanes = 1;
  i.Header.biBitCount = WORD(bits);
  i.Header.biCompression = compression;
  return i;
}

} // namespace

TEST(DIBSection, OnTheCallersMemoryItDrawsThereAndLeavesIt) {
  for (int rowsDown : {1, -1}) {
    // Kept contents, the bits of the section, and a fill drawn into them.
    std::vector<std::uint32_t> memory(4 * 3, 0x11223344);
    Info info = MakeInfo(4, 3 * rowsDown * -1, 32);
    HBITMAP dib = CreateDIBSectionOnMemory(info.Get(), memory.data());
    ASSERT_NE(dib, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(dib, sizeof section, &section), int(sizeof section));
    EXPECT_EQ(section.dsBm.bmBits, memory.data());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    EXPECT_EQ(GetPixel(dc, 0, 0), COLORREF(0x00443322));
    RECT top{1, 0, 3, 1};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &top, red);
    DeleteObject(red);
    GdiFlush();
    // The top row is the first in memory for rows running down, the last otherwise.
    const std::size_t topRow = rowsDown > 0 ? 0 : 8;
    EXPECT_EQ(memory[topRow + 1] & 0xFFFFFF, 0xFF0000u) << rowsDown;
    EXPECT_EQ(memory[topRow + 2] & 0xFFFFFF, 0xFF0000u) << rowsDown;
    EXPECT_EQ(memory[topRow], 0x11223344u) << rowsDown;
    EXPECT_EQ(memory[4 + 1], 0x11223344u) << rowsDown;
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(dib));
    EXPECT_EQ(memory[topRow + 1] & 0xFFFFFF, 0xFF0000u) << rowsDown;
  }
  // Formats whose drawing keeps pixels apart from the bits are refused.
  std::vector<std::uint8_t> memory(64);
  Info info = MakeInfo(4, 3, 24);
  EXPECT_EQ(CreateDIBSectionOnMemory(info.Get(), memory.data()), nullptr);
  Info empty = MakeInfo(4, 3, 32);
  EXPECT_EQ(CreateDIBSectionOnMemory(empty.Get(), nullptr), nullptr);
}

TEST(DIBSection, EveryDepthDrawsAndReadsBackThroughItsOwnBits) {
  // For each depth: fill the top-left pixel red through GDI and find it in the caller's bits.
  struct Case {
    int Bits;
    int Height; // negative: top-down
  };
  const Case cases[] = {{1, 2}, {4, 2}, {8, -2}, {16, 2}, {24, -2}, {32, 2}};
  for (const auto& k : cases) {
    Info info = MakeInfo(4, k.Height, k.Bits);
    if (k.Bits <= 8) {
      info.Colors[0] = {0, 0, 0, 0};
      info.Colors[1] = {255, 255, 255, 0};
      info.Colors[2] = {0, 0, 255, 0}; // red
    }
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr) << k.Bits;
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    COLORREF colour = k.Bits == 1 ? RGB(255, 255, 255) : RGB(255, 0, 0);
    SetPixel(dc, 0, 0, colour);
    int stride = ((4 * k.Bits + 31) / 32) * 4;
    const auto* top = static_cast<const BYTE*>(bits) + (k.Height > 0 ? stride * (k.Height - 1) : 0);
    switch (k.Bits) {
    case 1: EXPECT_EQ(top[0] & 0x80, 0x80); break;
    case 4: EXPECT_EQ(top[0] >> 4, 2); break;
    case 8: EXPECT_EQ(top[0], 2); break;
    case 16: EXPECT_EQ(top[0] | (top[1] << 8), 0x7C00); break;
    case 24: EXPECT_EQ(top[2], 255); EXPECT_EQ(top[0], 0); break;
    case 32: EXPECT_EQ(top[2], 255); break;
    }
    // Writing the bits directly is seen by the next GDI call.
    std::memset(bits, 0, std::size_t(stride) * 2);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << k.Bits;
    DIBSECTION ds;
    EXPECT_EQ(GetObjectW(bmp, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, k.Bits);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  Info bad = MakeInfo(4, 2, 7);
  EXPECT_EQ(CreateDIBSection(nullptr, bad.Get(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  Info huge = MakeInfo(1 << 20, 1 << 20, 32);
  EXPECT_EQ(CreateDIBSection(nullptr, huge.Get(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(DIBits, RoundTripInEitherRowOrderKeepingAlpha) {
  HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
  const std::uint32_t bottomUp[4] = {0x11000001, 0x22000002, 0x33000003, 0x44000004}; // bottom row first
  Info info = MakeInfo(2, 2, 32);
  EXPECT_EQ(SetDIBits(nullptr, bmp, 0, 2, bottomUp, info.Get(), DIB_RGB_COLORS), 2);
  Info down = MakeInfo(2, -2, 32);
  std::uint32_t topDown[4] = {};
  EXPECT_EQ(GetDIBits(nullptr, bmp, 0, 2, topDown, down.Get(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(topDown[0], 0x33000003u);
  EXPECT_EQ(topDown[3], 0x22000002u);
  // Only the header: the bitmap's own format.
  Info query{};
  query.Header.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_NE(GetDIBits(nullptr, bmp, 0, 0, nullptr, query.Get(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(query.Header.biWidth, 2);
  EXPECT_EQ(query.Header.biBitCount, 32);
  EXPECT_EQ(query.Header.biSizeImage, 16u);
  // 24-bit out: the alpha byte is dropped, rows padded to four bytes.
  Info rgb = MakeInfo(2, -2, 24);
  BYTE out[16] = {};
  GetDIBits(nullptr, bmp, 0, 2, out, rgb.Get(), DIB_RGB_COLORS);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[8], 1);
  DeleteObject(bmp);
}

TEST(DIBits, MonochromeBitmapsGiveTheirBits) {
  const BYTE bits[] = {0xF0, 0x00, 0x0F, 0x00};
  HBITMAP mono = CreateBitmap(8, 2, 1, 1, bits);
  BYTE back[4] = {};
  EXPECT_EQ(GetBitmapBits(mono, 4, back), 4);
  EXPECT_EQ(std::memcmp(bits, back, 4), 0);
  Info info = MakeInfo(8, -2, 1);
  DWORD rows[2] = {};
  EXPECT_EQ(GetDIBits(nullptr, mono, 0, 2, rows, info.Get(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[0] & 0xFF, 0xF0u);
  EXPECT_EQ(info.Colors[1].rgbRed, 255);
  const BYTE swapped[] = {0x0F, 0x00, 0xF0, 0x00};
  EXPECT_EQ(SetBitmapBits(mono, 4, swapped), 4);
  GetBitmapBits(mono, 4, back);
  EXPECT_EQ(back[0], 0x0F);
  DeleteObject(mono);
}

// Pens and brushes on a monochrome bitmap: black and white stay as they are; any other colour is
// the DC's background colour, which takes the nearer of the two, or else the other one.
TEST(Bitmaps, PensAndBrushesOnAMonochromeBitmapTakeTheirColourFromTheBackground) {
  struct Case {
    COLORREF Ink;
    COLORREF Background;
    COLORREF Expected;
  };
  const COLORREF face = RGB(212, 208, 200), shadow = RGB(128, 128, 128);
  const Case cases[] = {
      {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
      {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)},
      {shadow, RGB(255, 255, 255), RGB(0, 0, 0)},
      {face, RGB(255, 255, 255), RGB(0, 0, 0)},
      {face, face, RGB(255, 255, 255)},
      {shadow, face, RGB(0, 0, 0)},
      {shadow, RGB(0, 0, 0), RGB(255, 255, 255)},
      {RGB(40, 40, 40), RGB(30, 30, 30), RGB(255, 255, 255)},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(8, 4, 1, 1, nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, mono);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << "ink " << c.Ink << ", background " << c.Background);
    SetBkColor(dc, c.Background);
    HBRUSH brush = CreateSolidBrush(c.Ink);
    RECT r{0, 0, 8, 2};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HPEN pen = CreatePen(PS_SOLID, 1, c.Ink);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 8, 3);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    EXPECT_EQ(GetPixel(dc, 4, 1), c.Expected) << "brush";
    EXPECT_EQ(GetPixel(dc, 4, 3), c.Expected) << "pen";
  }
  SelectObject(dc, old_bitmap);
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST(Bitmaps, CompatibleBitmapsFollowTheDC) {
  HDC memory = CreateCompatibleDC(nullptr);
  BITMAP bm;
  // A fresh memory DC holds a 1 x 1 monochrome bitmap, so its compatible bitmaps are monochrome.
  HBITMAP fromFresh = CreateCompatibleBitmap(memory, 4, 4);
  GetObjectW(fromFresh, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  Canvas screenLike(1, 1);
  HBITMAP colour = CreateCompatibleBitmap(screenLike.DC(), 4, 4);
  GetObjectW(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  HBITMAP empty = CreateCompatibleBitmap(screenLike.DC(), 0, 5);
  GetObjectW(empty, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(CreateBitmap(-1, 2, 1, 32, nullptr), nullptr);
  DeleteObject(fromFresh);
  DeleteObject(colour);
  DeleteDC(memory);
}

// Memory bitmaps of double-buffered painting come and go on every paint and may reuse the memory
// of earlier ones: each starts all zero all the same, and two live ones never share pixels.
TEST(Bitmaps, ANewBitmapStartsBlackWhateverWasFreedBefore) {
  Canvas screenLike(1, 1);
  const std::vector<std::uint32_t> white(300 * 300, 0xFFFFFFFFu);
  for (int round = 0; round < 3; ++round) {
    // The same size, then smaller ones that fit in the memory of the first.
    const int width = 300 - round * 40, height = 300 - round * 30;
    HBITMAP first = CreateCompatibleBitmap(screenLike.DC(), width, height);
    HBITMAP second = CreateCompatibleBitmap(screenLike.DC(), width, height);
    const LONG bytes = LONG(width) * height * 4;
    std::vector<std::uint32_t> back(std::size_t(width) * height, 1);
    ASSERT_EQ(GetBitmapBits(first, bytes, back.data()), bytes);
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](std::uint32_t p) { return p == 0; })) << round;
    ASSERT_EQ(GetBitmapBits(second, bytes, back.data()), bytes);
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](std::uint32_t p) { return p == 0; })) << round;
    SetBitmapBits(first, DWORD(bytes), white.data());
    ASSERT_EQ(GetBitmapBits(second, bytes, back.data()), bytes);
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](std::uint32_t p) { return p == 0; })) << round;
    SetBitmapBits(second, DWORD(bytes), white.data());
    DeleteObject(first);
    DeleteObject(second);
  }
}

TEST(Bitmaps, StretchDIBitsAndSetDIBitsToDevice) {
  Canvas c(4, 2);
  const std::uint32_t pixels[2] = {0x00FF0000, 0x000000FF}; // one row: red, blue
  Info info = MakeInfo(2, 1, 32);
  EXPECT_EQ(StretchDIBits(c.DC(), 0, 0, 4, 1, 0, 0, 2, 1, pixels, info.Get(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(c.At(1, 0), 0x00FF0000u);
  EXPECT_EQ(c.At(2, 0), 0x000000FFu);
  EXPECT_EQ(SetDIBitsToDevice(c.DC(), 1, 1, 2, 1, 0, 0, 0, 1, pixels, info.Get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(c.At(1, 1), 0x00FF0000u);
  EXPECT_EQ(c.At(2, 1), 0x000000FFu);
  EXPECT_EQ(c.At(3, 1), 0x00FFFFFFu);
}

TEST(Bitmaps, PatternBrushesTileFromTheBrushOrigin) {
  // The 8 x 8 checker of the library: monochrome patterns use the text and background colours.
  BYTE checker[16];
  for (int y = 0; y < 8; ++y) checker[y * 2] = (y & 1) ? 0x55 : 0xAA, checker[y * 2 + 1] = 0;
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, checker);
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern); // the brush keeps its own copy
  Canvas c(4, 2);
  SetTextColor(c.DC(), RGB(255, 0, 0));
  SetBkColor(c.DC(), RGB(0, 0, 255));
  RECT r{0, 0, 4, 2};
  FillRect(c.DC(), &r, brush);
  EXPECT_EQ(c.At(0, 0), Px(RGB(0, 0, 255))); // 1 bit
  EXPECT_EQ(c.At(1, 0), Px(RGB(255, 0, 0))); // 0 bit
  EXPECT_EQ(c.At(0, 1), Px(RGB(255, 0, 0)));
  LOGBRUSH lb;
  GetObjectW(brush, sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, BS_PATTERN);
  DeleteObject(brush);
}

TEST(Bitmaps, CopyImageMakesIndependentCopies) {
  Canvas c(4, 4, 0x00123456);
  HBITMAP copy = static_cast<HBITMAP>(CopyImage(c.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(copy, nullptr);
  DIBSECTION ds;
  EXPECT_EQ(GetObjectW(copy, sizeof ds, &ds), int(sizeof ds));
  EXPECT_EQ(static_cast<std::uint32_t*>(ds.dsBm.bmBits)[0], 0x00123456u);
  HBITMAP half = static_cast<HBITMAP>(CopyImage(c.Bitmap(), IMAGE_BITMAP, 2, 2, 0));
  BITMAP bm;
  GetObjectW(half, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  HBITMAP mono = static_cast<HBITMAP>(CopyImage(c.Bitmap(), IMAGE_BITMAP, 0, 0, LR_MONOCHROME));
  GetObjectW(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  for (HBITMAP h : {copy, half, mono}) DeleteObject(h);
}

TEST(Icons, MaskAndColourDrawTransparently) {
  // A 2 x 1 icon: the left pixel opaque red, the right one transparent.
  const BYTE maskBits[] = {0x40, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
  HBITMAP colour = CreateBitmap(2, 1, 1, 32, nullptr);
  const std::uint32_t px[2] = {0x00FF0000, 0};
  SetBitmapBits(colour, 8, px);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  DeleteObject(mask); // the icon holds copies
  DeleteObject(colour);
  Canvas c(3, 1, 0x0000FF00);
  EXPECT_TRUE(DrawIconEx(c.DC(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.At(0, 0), 0x00FF0000u);
  EXPECT_EQ(c.At(1, 0), 0x0000FF00u);
  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  EXPECT_EQ(back.fIcon, TRUE);
  BITMAP bm;
  GetObjectW(back.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(back.hbmMask);
  DeleteObject(back.hbmColor);
  HICON big = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 4, 2, 0));
  Canvas d(4, 2, 0x0000FF00);
  DrawIconEx(d.DC(), 0, 0, big, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(d.At(1, 1), 0x00FF0000u);
  EXPECT_EQ(d.At(2, 1), 0x0000FF00u);
  EXPECT_EQ(GetObjectType(icon), 0u); // not a GDI object
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DestroyIcon(big));
  EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Icons, AlphaIconsBlendByTheirAlpha) {
  HBITMAP mask = CreateBitmap(1, 1, 1, 1, nullptr);
  HBITMAP colour = CreateBitmap(1, 1, 1, 32, nullptr);
  const std::uint32_t half = 0x80FF0000; // red at alpha 128 (straight)
  SetBitmapBits(colour, 4, &half);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  Canvas c(1, 1, 0);
  DrawIconEx(c.DC(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ((c.At(0, 0) >> 16) & 0xFF, 0x80u);
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(colour);
}

// A window's backing store keeps what both sizes share when it is resized, whichever way and
// however often; the rest is zero.
TEST(Bitmaps, AResizedSurfaceKeepsTheSharedPixelsAndZeroesTheRest) {
  struct Size {
    int Width, Height;
  };
  const auto pixel = [](int x, int y) { return 0xFF000000u | std::uint32_t(y * 16 + x); };
  for (const Size c : {Size{7, 5}, Size{3, 2}, Size{2, 9}, Size{9, 1}, Size{0, 4}, Size{5, 5}, Size{4, 6}}) {
    Surface surface(5, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) surface.Row(y)[x] = pixel(x, y);
    // There and back: what the smaller size left out comes back zero.
    for (const Size s : {c, Size{6, 6}}) {
      surface.Resize(s.Width, s.Height);
      ASSERT_EQ(surface.Width(), s.Width);
      ASSERT_EQ(surface.Height(), s.Height);
      for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
          const bool kept = x < 5 && y < 5 && x < c.Width && y < c.Height;
          ASSERT_EQ(surface.Pixel(x, y), kept ? pixel(x, y) : 0u)
              << c.Width << "x" << c.Height << " then " << s.Width << "x" << s.Height << " at " << x << "," << y;
        }
    }
  }
}
