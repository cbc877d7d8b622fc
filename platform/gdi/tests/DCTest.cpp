// Device contexts: state, objects, surface DCs, fills and the PNG writer.

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/guiresources.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/gdi/wingdi_text.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

// Checks what a device context remembers and how it treats the objects selected into it, then the
// DCs that draw on a shared surface, the PNG writer and the count of live GDI objects. Results are
// read back either through the getters or from the pixels of the canvas or surface. Object
// lifetime runs through many of the tests: a handle is probed with GetObjectType, which answers 0
// once the object is gone. Stock objects, system brushes and the screen depth outlive a single
// test, so tests must leave them as they found them.
TEST(DeviceContext, FillRectCoversLeftTopButNotRightBottom) {
  Canvas c(6, 5);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The rectangle is half open: columns 1 to 3 and rows 1 to 2 are filled.
  RECT r{1, 1, 4, 3};
  EXPECT_TRUE(FillRect(c.DC(), &r, red));
  EXPECT_EQ(c.Picture(Px(RGB(255, 0, 0))), Rows({"......", ".###..", ".###..", "......", "......"}));
  // GDI writes colours with a zero alpha byte.
  EXPECT_EQ(c.At(1, 1), 0x00FF0000u);
  DeleteObject(red);
}

TEST(DeviceContext, FillRectTakesSystemColourIndexPlusOne) {
  Canvas c(3, 3);
  RECT r{0, 0, 3, 3};
  // A small integer cast to a brush handle names a system colour. The added 1 keeps colour index 0
  // apart from a null handle.
  FillRect(c.DC(), &r, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_BTNSHADOW + 1)));
  EXPECT_EQ(c.At(1, 1), Px(GetSysColor(COLOR_BTNSHADOW)));
  FillRect(c.DC(), &r, GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(c.At(2, 2), Px(GetSysColor(COLOR_WINDOW)));
  // Deleting a system brush reports success but must not destroy it, since it is shared; the next
  // line asks for it again.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_WINDOW)));
  EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_WINDOW)), OBJ_BRUSH);
}

TEST(DeviceContext, WindowOriginMovesLogicalCoordinates) {
  Canvas c(6, 4);
  // A logical point becomes a device point by subtracting the window origin and adding the
  // viewport origin: (2, 1) goes to (2 - 2 + 1, 1 - 1 + 0) = (1, 0). DPtoLP below runs the same
  // sum backwards.
  SetWindowOrgEx(c.DC(), 2, 1, nullptr);
  SetViewportOrgEx(c.DC(), 1, 0, nullptr);
  RECT r{2, 1, 4, 3}; // device (1,0)-(3,2)
  FillRect(c.DC(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(0), Rows({".##...", ".##...", "......", "......"}));
  POINT p{1, 0};
  DPtoLP(c.DC(), &p, 1);
  EXPECT_EQ(p, (POINT{2, 1}));
  LPtoDP(c.DC(), &p, 1);
  EXPECT_EQ(p, (POINT{1, 0}));
}

TEST(DeviceContext, SaveAndRestoreNestAndTakeNegativeLevels) {
  Canvas c(2, 2);
  HDC dc = c.DC();
  SetTextColor(dc, RGB(1, 0, 0));
  EXPECT_EQ(SaveDC(dc), 1);
  SetTextColor(dc, RGB(2, 0, 0));
  SetWindowOrgEx(dc, 5, 5, nullptr);
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, RGB(3, 0, 0));
  EXPECT_EQ(SaveDC(dc), 3);
  // A negative level counts back from the newest save, so -1 pops level 3 only and leaves levels 1
  // and 2 on the stack.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(3, 0, 0));
  // A positive level names the save itself. Going back to 1 also discards level 2, and with it the
  // window origin of (5, 5) set before that save.
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
  POINT org;
  GetWindowOrgEx(dc, &org);
  EXPECT_EQ(org, (POINT{0, 0}));
  EXPECT_FALSE(RestoreDC(dc, 1)); // that level is gone
  EXPECT_FALSE(RestoreDC(dc, -1));
}

TEST(DeviceContext, AttributesAnswerTheirPreviousValues) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  // An unknown mode is refused with 0 and must not be stored.
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
  EXPECT_EQ(GetROP2(dc), R2_NOT);
  // The previous values answered by these setters are also the defaults of a fresh DC.
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_NE(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetNearestColor(dc, RGB(7, 8, 9)), RGB(7, 8, 9));
  EXPECT_TRUE(UpdateColors(dc));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetObjectType(dc), 0u);
  // Calls on a deleted DC must fail through their return value, here 0, instead of touching freed
  // state.
  EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
  EXPECT_FALSE(UpdateColors(dc));
}

TEST(DeviceContext, AForcedScreenDepthIsWhatTheScreenAnswers) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The depth belongs to the screen and not to a DC: the DC made before this call answers the new
  // value too.
  kx::gdi::SetScreenBitsPerPixel(8);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
  kx::gdi::SetScreenBitsPerPixel(0); // ignored
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
  // Puts the depth back to 32, which the attribute test also expects. Without this, results would
  // depend on the order in which tests run.
  kx::gdi::SetScreenBitsPerPixel(32);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  DeleteDC(dc);
}

TEST(DeviceContext, StockObjectsAndSelection) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  // A new memory DC already holds a bitmap, although none was selected.
  EXPECT_EQ(GetObjectType(GetCurrentObject(dc, OBJ_BITMAP)), OBJ_BITMAP);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  // Deletion of a stock object answers TRUE and leaves the object alive.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
  // The pen is taken out of the DC first, so that deleting it takes effect at once.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteDC(dc);
}

TEST(DeviceContext, DeletingASelectedBrushWaitsUntilItIsDeselected) {
  Canvas c(2, 1);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(c.DC(), brush);
  // Deletion succeeds while the brush is selected, but the object is only marked. It must keep
  // painting until SelectObject replaces it, at which point the handle dies.
  EXPECT_TRUE(DeleteObject(brush));
  // Still usable by the DC that holds it.
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  EXPECT_TRUE(PatBlt(c.DC(), 0, 0, 2, 1, PATCOPY));
  EXPECT_EQ(c.At(1, 0), 0x000000FFu);
  SelectObject(c.DC(), old);
  EXPECT_EQ(GetObjectType(brush), 0u);
  // A brush deleted while in a saved state goes when that state is dropped.
  HBRUSH saved = CreateSolidBrush(RGB(1, 1, 1));
  SelectObject(c.DC(), saved);
  // After the save the brush is held only by the saved state, because the next line selects the
  // old one.
  int level = SaveDC(c.DC());
  SelectObject(c.DC(), old);
  DeleteObject(saved);
  EXPECT_EQ(GetObjectType(saved), OBJ_BRUSH);
  // Restoring makes the already deleted brush current again. It lives until the last SelectObject
  // lets go of it.
  RestoreDC(c.DC(), level);
  EXPECT_EQ(GetCurrentObject(c.DC(), OBJ_BRUSH), saved);
  SelectObject(c.DC(), old);
  EXPECT_EQ(GetObjectType(saved), 0u);
}

TEST(DeviceContext, ABitmapGoesIntoOneDCAtATime) {
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oldA = SelectObject(a, bmp);
  EXPECT_NE(oldA, nullptr);
  // A bitmap already selected elsewhere is refused with null, and b keeps what it had.
  EXPECT_EQ(SelectObject(b, bmp), nullptr);
  // Selecting the old bitmap back into a releases bmp, which is what lets the next selection into
  // b succeed.
  SelectObject(a, oldA);
  EXPECT_NE(SelectObject(b, bmp), nullptr);
  DeleteDC(a);
  // Deleting b releases the bitmap still selected in it, so the DeleteObject that follows destroys
  // it at once.
  DeleteDC(b);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(GetObjectType(bmp), 0u);
}

TEST(DeviceContext, GetObjectAnswersThePlatformStructures) {
  HPEN pen = CreatePen(PS_DOT, 1, RGB(4, 5, 6));
  LOGPEN lp{};
  // GetObjectW answers the number of bytes it stored, so comparing it with the structure size
  // proves that the whole structure was filled.
  EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DOT);
  EXPECT_EQ(lp.lopnColor, RGB(4, 5, 6));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(9, 9, 9));
  LOGBRUSH lb{};
  EXPECT_EQ(GetObjectW(hatch, sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_CROSS));
  LOGFONTW lf{};
  lf.lfHeight = -13;
  lf.lfWeight = FW_BOLD;
  std::u16string face = u"Tahoma";
  // Copies the letters without a terminator; the zeroed structure supplies it.
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  LOGFONTW back{};
  // 92 is the full size of LOGFONTW: five 4-byte fields, eight single bytes and 32 UTF-16 units,
  // 20 + 8 + 64.
  EXPECT_EQ(GetObjectW(font, 92, &back), 92);
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Tahoma");
  EXPECT_EQ(GetObjectType(font), OBJ_FONT);
  Canvas c(3, 2);
  DIBSECTION ds{};
  // The canvas bitmap is a DIB section and so fills the larger DIBSECTION, where a plain bitmap
  // would answer a BITMAP.
  EXPECT_EQ(GetObjectW(c.Bitmap(), sizeof ds, &ds), int(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, 3);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  // A negative height marks rows stored from the top down, the order in which the canvas is
  // addressed.
  EXPECT_EQ(ds.dsBmih.biHeight, -2);
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  BITMAP bm{};
  HBITMAP mono = CreateBitmap(10, 3, 1, 1, nullptr);
  EXPECT_EQ(GetObjectW(mono, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Ten one-bit pixels need 10 bits, rounded up to a 16-bit word: 2 bytes for each row.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  // Without a buffer the call answers the size needed.
  EXPECT_EQ(GetObjectW(pen, 0, nullptr), int(sizeof(LOGPEN)));
  for (HGDIOBJ h : {HGDIOBJ(pen), HGDIOBJ(hatch), HGDIOBJ(font), HGDIOBJ(mono)}) DeleteObject(h);
}

// The screen's surface is deferred: what only asks a DC over it (state, metrics, clip, compatible
// bitmaps) leaves it without pixels; the first drawing or read makes them, all zero.
TEST(SurfaceDC, ADeferredSurfaceGetsPixelsOnTheFirstDrawingOrRead) {
  // Each first use answers what it read where nothing was drawn.
  struct FirstUse {
    const char* name;
    // Runs one operation on the DC and answers a pixel value; the caller expects 0 in each case.
    std::uint32_t (*use)(HDC ADC);
  };
  const FirstUse uses[] = {
      {"draws",
       [](HDC ADC) -> std::uint32_t {
         RECT r{1, 1, 2, 2};
         FillRect(ADC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
         return 0;
       }},
      {"reads", [](HDC ADC) -> std::uint32_t { return GetPixel(ADC, 2, 2); }},
      {"is copied from",
       [](HDC ADC) {
         // The canvas starts with a nonzero colour, so reading 0 afterwards proves that the copy
         // wrote there.
         Canvas out(4, 4, 0x00123456);
         BitBlt(out.DC(), 0, 0, 4, 4, ADC, 0, 0, SRCCOPY);
         return out.At(3, 3);
       }},
  };
  for (const auto& u : uses) {
    // Every use gets its own surface, because once pixels exist there is no first use left to
    // observe.
    auto surface = std::make_shared<Surface>(640, 480, Surface::Deferred{});
    HDC dc = CreateSurfaceDC(surface, {0, 0}, nullptr, nullptr);
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics;
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    SIZE extent;
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Wg", 2, &extent));
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 640, 480}));
    HBITMAP compatible = CreateCompatibleBitmap(dc, 8, 8);
    EXPECT_NE(compatible, nullptr);
    DeleteObject(compatible);
    // The text metrics, the clip box and the compatible bitmap above must not have created pixels;
    // a failure here means that one of those queries did.
    EXPECT_FALSE(surface->HasPixels()) << u.name;

    EXPECT_EQ(u.use(dc), 0u) << u.name;
    ASSERT_TRUE(surface->HasPixels()) << u.name;
    EXPECT_EQ(surface->Width(), 640);
    // The far corner lies outside what the uses draw, so it shows that new pixels start at zero.
    EXPECT_EQ(surface->Pixel(639, 479), 0u) << u.name;
    SelectObject(dc, font);
    DeleteSurfaceDC(dc);
  }
  auto drawn = std::make_shared<Surface>(4, 4, Surface::Deferred{});
  HDC dc = CreateSurfaceDC(drawn, {0, 0}, nullptr, nullptr);
  RECT r{1, 1, 2, 2};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The fill that creates the pixels must also land in them; the loop above does not look at the
  // filled pixel.
  EXPECT_EQ(drawn->Pixel(1, 1), 0x00FFFFFFu);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  DeleteSurfaceDC(dc);
}

TEST(SurfaceDC, DrawsAtItsOriginInsideTheVisibleRegion) {
  auto surface = std::make_shared<Surface>(8, 4);
  pixman_region32_t visible;
  // pixman takes x, y, width and height, so the visible part is columns 2 to 5 across the full
  // height.
  pixman_region32_init_rect(&visible, 2, 0, 4, 4);
  HDC dc = CreateSurfaceDC(surface, {2, 1}, &visible, reinterpret_cast<HWND>(std::uintptr_t(77)));
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_EQ(SurfaceDCWindow(dc), reinterpret_cast<HWND>(std::uintptr_t(77)));
  // Far larger than the surface on purpose: only the visible region limits what is painted.
  RECT r{-5, -5, 20, 20};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  std::string rows;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) rows += surface->Pixel(x, y) == 0x00FFFFFF ? '#' : '.';
    rows += '\n';
  }
  EXPECT_EQ(rows, Rows({"..####..", "..####..", "..####..", "..####.."}));
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  // The clip box is in the DC's own coordinates. Surface (2, 0)-(6, 4) minus the origin (2, 1)
  // gives (0, -1)-(4, 3).
  EXPECT_EQ(box, (RECT{0, -1, 4, 3}));
  // Moving the window moves where the DC draws.
  SetSurfaceDCVisible(dc, {0, 0}, nullptr);
  RECT one{7, 3, 8, 4};
  FillRect(dc, &one, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(surface->Pixel(7, 3), 0x00808080u);
  HRGN sys = CreateRectRgn(0, 0, 0, 0);
  SetSurfaceDCScreenOrigin(dc, {100, 50});
  EXPECT_EQ(GetRandomRgn(dc, sys, SYSRGN), 1);
  RECT sysBox;
  GetRgnBox(sys, &sysBox);
  // SYSRGN is answered in screen coordinates: the 8 by 4 surface moved by (100, 50).
  EXPECT_EQ(sysBox, (RECT{100, 50, 108, 54}));
  EXPECT_TRUE(DeleteSurfaceDC(dc));
  EXPECT_EQ(GetObjectType(dc), 0u);
  DeleteObject(sys);
  pixman_region32_fini(&visible);
}

TEST(PngWriter, WritesWhatTheDCHolds) {
  Canvas c(3, 2, 0x00102030);
  std::string path = testing::TempDir() + "gdi_png_writer.png";
  ASSERT_TRUE(SaveDCPNG(c.DC(), path));
  png_image image{};
  // libpng checks the version before it reads the file, so it must be set before the first call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // The format has to be chosen between the two read steps: PNG_IMAGE_SIZE depends on it, 3 bytes
  // for each RGB pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> data(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, data.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // The pixel 0x00102030 must come out as red 0x10, green 0x20, blue 0x30; swapped channels would
  // show here.
  EXPECT_EQ(data[0], 0x10);
  EXPECT_EQ(data[1], 0x20);
  EXPECT_EQ(data[2], 0x30);
  std::remove(path.c_str());
  EXPECT_FALSE(SaveDCPNG(c.DC(), "/nonexistent-folder/x.png"));
}

TEST(DeviceContext, TheProcessCountsItsLiveObjectsButNotStockOnes) {
  // The value -1 is the pseudo handle of the current process.
  const HANDLE self = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
  // Counts are compared with this baseline, since other objects may already be alive in the
  // process.
  const DWORD before = GetGuiResources(self, GR_GDIOBJECTS);
  GetStockObject(BLACK_PEN);
  GetSysColorBrush(COLOR_WINDOW);
  EXPECT_EQ(GetGuiResources(self, GR_GDIOBJECTS), before);
  HGDIOBJ made[] = {CreatePen(PS_SOLID, 1, 0), CreateSolidBrush(0), CreateRectRgn(0, 0, 1, 1),
                    CreateCompatibleDC(nullptr), CreateBitmap(2, 2, 1, 32, nullptr)};
  // One for each object made: the bitmap that a new memory DC holds by default must not add to the
  // count.
  EXPECT_EQ(GetGuiResources(self, GR_GDIOBJECTS), before + 5);
  EXPECT_EQ(GetGuiResources(self, GR_USEROBJECTS), 0u);
  EXPECT_EQ(GetGuiResources(reinterpret_cast<HANDLE>(std::intptr_t(4)), GR_GDIOBJECTS), 0u)
      << "another process";
  // The DC at index 3 is released with DeleteDC, so the loop below leaves it out.
  DeleteDC(static_cast<HDC>(made[3]));
  for (HGDIOBJ object : made)
    if (object != made[3]) DeleteObject(object);
  EXPECT_EQ(GetGuiResources(self, GR_GDIOBJECTS), before);
}
