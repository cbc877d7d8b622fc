#pragma once
// A memory DC over a 32-bit top-down DIB section whose pixels the tests read directly.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/png.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"

namespace kx::gdi::test {

// A pixel as a DIB section stores it (0xAARRGGBB) from a COLORREF, alpha 0.
constexpr std::uint32_t Px(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

class Canvas {
public:
  Canvas(int AWidth, int AHeight, std::uint32_t AFill = 0x00FFFFFF) : FWidth(AWidth), FHeight(AHeight) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = AWidth;
    bi.bmiHeader.biHeight = -AHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    FBitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
    FDC = CreateCompatibleDC(nullptr);
    FOld = SelectObject(FDC, FBitmap);
    Fill(AFill);
  }
  ~Canvas() {
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
    DeleteObject(FBitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC DC() const { return FDC; }
  HBITMAP Bitmap() const { return FBitmap; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  std::uint32_t& At(int x, int y) { return FBits[std::size_t(y) * FWidth + x]; }
  std::uint32_t At(int x, int y) const { return FBits[std::size_t(y) * FWidth + x]; }
  void Fill(std::uint32_t APixel) { std::fill(FBits, FBits + std::size_t(FWidth) * FHeight, APixel); }

  // The pixels as rows of characters: '.' for ABackground, '#' for AInk, '?' for anything else.
  std::string Picture(std::uint32_t AInk, std::uint32_t ABackground = 0x00FFFFFF) const {
    std::string s;
    for (int y = 0; y < FHeight; ++y) {
      for (int x = 0; x < FWidth; ++x) {
        std::uint32_t p = At(x, y);
        s += p == AInk ? '#' : p == ABackground ? '.' : '?';
      }
      s += '\n';
    }
    return s;
  }
  // Saves a PNG under the test output folder for looking at.
  void Save(const std::string& AName) const {
    const char* dir = std::getenv("KX_TEST_OUTPUT");
    if (!dir) return;
    std::string cmd = std::string("mkdir -p '") + dir + "'";
    if (std::system(cmd.c_str()) != 0) return;
    SaveBitmapPNG(FBitmap, std::string(dir) + "/" + AName + ".png");
  }

private:
  int FWidth, FHeight;
  HBITMAP FBitmap = nullptr;
  std::uint32_t* FBits = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

// Rows joined with newlines, for comparing with Picture().
inline std::string Rows(std::initializer_list<const char*> ARows) {
  std::string s;
  for (const char* r : ARows) (s += r) += '\n';
  return s;
}

} // namespace kx::gdi::test
