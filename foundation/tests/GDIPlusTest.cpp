// The drawing library bound at run time, its image classes and its drawing surfaces.

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "foundation/qxGDIPlusClasses.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/rtl/Variant.h"
#include "platform/win/modules.h"

namespace {

using kx::gdi::test::Canvas;

// FUnits is a member, so the units are up before SetUp asks for the library and go down after
// TearDown. If the library cannot be bound, the assertion keeps the test body from running.
class GDIPlus : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(qxGdiPlusAvailable()); }
  TqxUnitsScope FUnits{qxFoundationUnits()};
};

// An image of pixels (premultiplied) from the library's PNG encoder.
std::vector<std::uint8_t> PngOf(int w, int h, const std::vector<DWORD>& APixels) {
  TqxGPImage image(w, h, APixels, true);
  TMemoryStream stream;
  image.SaveToStreamByCodec(&stream, qxImagePng);
  // The bytes are copied out because the stream's memory goes with the stream on return.
  auto* bytes = static_cast<std::uint8_t*>(stream.GetMemory());
  return std::vector<std::uint8_t>(bytes, bytes + stream.GetSize());
}

void LoadBytes(TqxGPImage& AImage, const std::vector<std::uint8_t>& ABytes) {
  TMemoryStream stream;
  stream.WriteBuffer(ABytes.data(), std::int64_t(ABytes.size()));
  // Writing leaves the position at the end, and the image loads from the current position. The
  // stream is gone when this returns, so the image has to keep the data itself; it may be decoded
  // much later.
  stream.SetPosition(0);
  AImage.LoadFromStream(&stream);
}

std::vector<std::uint8_t> Saved(TqxGPImage& AImage) {
  TMemoryStream stream;
  AImage.SaveToStream(&stream);
  auto* bytes = static_cast<std::uint8_t*>(stream.GetMemory());
  return std::vector<std::uint8_t>(bytes, bytes + stream.GetSize());
}

// The straight pixels the library decodes from an encoded image.
std::vector<ARGB> Decoded(const std::vector<std::uint8_t>& ABytes) {
  TMemoryStream stream;
  stream.WriteBuffer(ABytes.data(), std::int64_t(ABytes.size()));
  stream.SetPosition(0);
  TqxGPStreamAdapter adapter(&stream);
  GpImage* image = nullptr;
  EXPECT_EQ(GdipLoadImageFromStream(&adapter, &image), Ok);
  std::vector<ARGB> pixels;
  UINT w = 0, h = 0;
  GdipGetImageWidth(image, &w);
  GdipGetImageHeight(image, &h);
  // Row by row from the top, so pixel (x, y) is at y * w + x. The values are not premultiplied,
  // unlike those given to PngOf.
  for (UINT y = 0; y < h; ++y)
    for (UINT x = 0; x < w; ++x) {
      ARGB c = 0;
      GdipBitmapGetPixel(static_cast<GpBitmap*>(image), INT(x), INT(y), &c);
      pixels.push_back(c);
    }
  // Disposed before the adapter and the stream end, because GDI+ may read from the stream for as
  // long as the image lives.
  GdipDisposeImage(image);
  return pixels;
}

bool IsPng(const std::vector<std::uint8_t>& ABytes) {
  // The size is checked first, so that comparing the first four bytes of the signature cannot read
  // past a short buffer.
  return ABytes.size() > 8 && std::memcmp(ABytes.data(), "\x89PNG", 4) == 0;
}

// --- binding ---------------------------------------------------------------------------------

TEST_F(GDIPlus, AMissingOrIncompleteLibraryIsNotAvailableAndRaisesNothing) {
  // Drops the library that SetUp bound, so that the next question looks for a module under the
  // changed name.
  qxUnbindGdiPlus();
  const char16_t* name = detail::gdiplus_module_name;
  detail::gdiplus_module_name = u"nothere.dll";
  EXPECT_FALSE(qxGdiPlusAvailable());
  EXPECT_FALSE(qxGdiPlusAvailable(false));
  // One entry missing makes the whole library absent.
  kx::win::RegisterModuleExport(u"gdiplus-partial.dll", "GdipAlloc", &GdipAlloc);
  // Two entries out of the whole table: the module loads, but binding has to fail as a whole and
  // leave the table without a startup function.
  kx::win::RegisterModuleExport(u"gdiplus-partial.dll", "GdipFree", &GdipFree);
  qxUnbindGdiPlus();
  detail::gdiplus_module_name = u"gdiplus-partial.dll";
  EXPECT_FALSE(qxGdiPlusAvailable());
  EXPECT_EQ(qxGdip.GdiplusStartup, nullptr);
  // Forgets the failed attempt, so that the restored name is tried. The last expectation also
  // leaves the library bound for the tests that follow.
  qxUnbindGdiPlus();
  detail::gdiplus_module_name = name;
  EXPECT_TRUE(qxGdiPlusAvailable());
}

// An entry called with nothing to work on: null handles and pointers, zero sizes and modes.
template <typename R, typename... A> void CallWithNothing(const char* AName, R (*AEntry)(A...)) {
  // The argument types are deduced from the entry's own signature, and A{} makes a null or a zero
  // of each. Entries that return something other than a Status are checked for being bound but are
  // not called.
  ASSERT_NE(AEntry, nullptr) << AName;
  if constexpr (std::is_same_v<R, Status>) {
    EXPECT_NE(AEntry(A{}...), Ok) << AName;
  }
}

TEST_F(GDIPlus, EveryBoundEntryAnswersMissingArgumentsWithAStatus) {
// The list that declares the entries is expanded into one call for each, so an entry added to it
// is covered here without further work.
#define QX_CALL_ENTRY(Name) CallWithNothing(#Name, qxGdip.Name);
  QX_GDIPLUS_ENTRIES(QX_CALL_ENTRY)
#undef QX_CALL_ENTRY
}

TEST_F(GDIPlus, ColoursBecomeArgb) {
  // No colour gives 0, fully transparent, even when an alpha of 255 is asked for.
  EXPECT_EQ(qxGPColor(clNone, 255), 0u);
  EXPECT_EQ(qxGPColor(clRed, 128), 0x80FF0000u);
  // A TColor holds red in its lowest byte: 0x00332211 is red 11, green 22, blue 33, which as ARGB
  // with full alpha is FF112233.
  EXPECT_EQ(qxGPColor(TColor(0x00332211), 255), 0xFF112233u);
}

TEST_F(GDIPlus, FailedStatusesRaiseWithTheirCode) {
  EXPECT_EQ(qxGPCheck(Ok), Ok);
  try {
    qxGPCheck(InvalidParameter);
    FAIL() << "no exception";
  } catch (const EqxGdipException& e) {
    EXPECT_EQ(e.GetStatus(), InvalidParameter);
    // InvalidParameter has the value 2, the code shown in the text.
    EXPECT_EQ(e.Message(), u"Invalid operation in GDI+ (Code: 2)");
  }
}

TEST_F(GDIPlus, EncodersAreFoundOnceByMimeType) {
  TGUID png = qxPNGEncoderClsid;
  EXPECT_NE(png.D1, 0u);
  EXPECT_FALSE(png == qxJPEGEncoderClsid);
  TGUID preset;
  // An id whose first part is not zero counts as found, so it is kept although the MIME type
  // exists and would give another one.
  preset.D1 = 7;
  qxGPEnsureEncoderClsid(u"image/png", preset);
  EXPECT_EQ(preset.D1, 7u);
  TGUID unknown;
  // Finding reports an unknown type by its status, while ensuring raises.
  EXPECT_EQ(qxGPFindEncoderClsid(u"image/x-none", unknown), GenericError);
  EXPECT_THROW(qxGPEnsureEncoderClsid(u"image/x-none", unknown), EqxGdipException);
}

TEST_F(GDIPlus, DrawingObjectsLiveInTheLibrarysMemoryWhileItIsThere) {
  // Made with new, so its memory comes from the library's allocator; the second canvas is on the
  // stack and reports that it does not.
  std::unique_ptr<TqxGPCanvas> canvas(new TqxGPCanvas());
  EXPECT_TRUE(canvas->GetIsGPUsed());
  TqxGPCanvas local;
  EXPECT_FALSE(local.GetIsGPUsed());
}

TEST_F(GDIPlus, ThePictureFormatsAreRegistered) {
  EXPECT_EQ(TPicture::FindGraphicClass(u"PNG").Class(), TqxPNGImage::StaticClass());
  EXPECT_NE(TPicture::GraphicFilter(nullptr).find(u"All graphics (*.TIF;*.GIF;*.BMP)|*.TIF;*.GIF;*.BMP"),
            String::npos);
  EXPECT_EQ(GetClass(u"TqxSmartImage"), TqxSmartImage::StaticClass());
}

// --- images ----------------------------------------------------------------------------------

TEST_F(GDIPlus, APngRoundTripKeepsEveryPixel) {
  std::vector<std::uint8_t> png =
      PngOf(3, 2, {0xFF102030, 0x80402000, 0x00000000, 0xFFFFFFFF, 0x40101010, 0xC0A08060});
  TqxGPImage image;
  LoadBytes(image, png);
  EXPECT_EQ(image.GetImageDataFormat(), qxImagePng);
  std::vector<std::uint8_t> again = Saved(image);
  ASSERT_TRUE(IsPng(again));
  // Pixels are compared and not bytes, since two encodings of one image may differ.
  EXPECT_EQ(Decoded(again), Decoded(png));
}

TEST_F(GDIPlus, APngImageSavesPngWhateverItLoaded) {
  TqxGPImage jpegSource(4, 4, std::vector<DWORD>(16, 0xFF336699), false);
  TMemoryStream jpeg;
  jpegSource.SaveToStreamByCodec(&jpeg, qxImageJpeg);
  jpeg.SetPosition(0);
  TqxPNGImage image;
  image.LoadFromStream(&jpeg);
  EXPECT_EQ(image.GetImageDataFormat(), qxImageJpeg);
  // The image holds JPEG data and says so, but its class decides what is saved.
  EXPECT_TRUE(IsPng(Saved(image)));
  EXPECT_THROW(qxEncoderClsidOfFormat(qxImageUnknown), EqxException);
}

TEST_F(GDIPlus, BitmapsWithoutAlphaGiveOpaqueImages) {
  TBitmap opaque;
  opaque.SetPixelFormat(pf24bit);
  opaque.SetSize(3, 3);
  TqxGPImage fromOpaque(&opaque);
  EXPECT_FALSE(fromOpaque.GetIsAlphaUsed());
  TqxGPImage translucent(2, 1, {0xFF000000, 0x80000000}, true);
  EXPECT_TRUE(translucent.GetIsAlphaUsed());
}

TEST_F(GDIPlus, AResizeOfDataOnlyImageWaitsForTheImage) {
  TqxGPImage image;
  LoadBytes(image, PngOf(4, 4, std::vector<DWORD>(16, 0xFF00FF00)));
  // The image holds just its encoded data at this point. The new size has to be remembered and
  // applied once drawing decodes it, which is why it is read after StretchDraw.
  image.Resize(10, 10);
  Canvas c(12, 12);
  image.StretchDraw(c.DC(), TRect(0, 0, 12, 12));
  EXPECT_EQ(image.GetWidth(), 10);
  EXPECT_EQ(image.GetHeight(), 10);
}

TEST_F(GDIPlus, ABlobWithTheGraphicHeaderLoadsTheSameImage) {
  std::vector<std::uint8_t> png = PngOf(2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF});
  auto blob = [](const std::vector<std::uint8_t>& ABytes) {
    Variant v = VarArrayCreate({0, int(ABytes.size()) - 1}, varByte);
    std::memcpy(VarArrayLock(v), ABytes.data(), ABytes.size());
    VarArrayUnlock(v);
    return v;
  };
  // The header is 1, 0, 0, 1 and then the length in four bytes, lowest first: a length of 300
  // would be written as 2C 01 00 00. The picture's own bytes follow.
  std::vector<std::uint8_t> headed = {1, 0, 0, 1};
  std::uint32_t length = std::uint32_t(png.size());
  for (int i = 0; i < 4; ++i) headed.push_back(std::uint8_t(length >> (8 * i)));
  headed.insert(headed.end(), png.begin(), png.end());
  TqxGPImage plain, withHeader;
  plain.LoadFromFieldValue(blob(png));
  withHeader.LoadFromFieldValue(blob(headed));
  // Checked before the comparison because two empty images compare equal, so a failure to load
  // both would otherwise pass.
  EXPECT_EQ(plain.GetWidth(), 2);
  EXPECT_TRUE(plain.Compare(&withHeader));
}

TEST_F(GDIPlus, ImagesCompareBySizeAndPixels) {
  TqxGPImage emptyA, emptyB;
  EXPECT_TRUE(emptyA.Compare(&emptyB));
  // The second pixels differ by a single step of blue, so the comparison has to be exact.
  TqxGPImage a(2, 1, {0xFF000000, 0xFF000000}, true), b(2, 1, {0xFF000000, 0xFF000001}, true);
  EXPECT_FALSE(a.Compare(&b));
  std::unique_ptr<TqxGPImage> copy(a.Clone());
  EXPECT_TRUE(a.Compare(copy.get()));
  a.SetWidth(40);
  a.SetHeight(40);
  // Setting width and height leaves the picture's size alone; Resize is what changes it.
  EXPECT_EQ(a.GetWidth(), 2);
  TqxPNGImage png(2, 1, {0xFF000000, 0xFF000000}, true);
  std::unique_ptr<TqxGPImage> pngCopy(png.Clone());
  // A clone has the class of its source even when it is reached through the base type.
  EXPECT_EQ(pngCopy->ClassType(), TqxPNGImage::StaticClass());
}

TEST_F(GDIPlus, UndecodableDataFailsWhenRealizedAndCanStillBeReplaced) {
  TqxGPImage image;
  // Loading accepts whatever bytes it gets. The failure comes when the handle is asked for, and it
  // must not keep the image from taking new data.
  LoadBytes(image, {'n', 'o', 'n', 'e'});
  EXPECT_THROW(image.GetHandle(), EqxGdipException);
  LoadBytes(image, PngOf(1, 1, {0xFF000000}));
  EXPECT_EQ(image.GetWidth(), 1);
}

TEST_F(GDIPlus, ACompositionIsTransparentWhereNeitherImageDraws) {
  // The second pixel is empty in both images and has to stay 0 in the result rather than turn into
  // an opaque background.
  TqxGPImage base(2, 1, {0xFF0000FF, 0}, true), overlay(2, 1, {0, 0}, true);
  std::unique_ptr<TqxGPImage> composed(base.MakeComposition(&overlay, 255));
  TRGBColors bits = composed->GetBitmapBits();
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_EQ(bits[0], 0xFF0000FFu);
  EXPECT_EQ(bits[1], 0u);
}

// --- drawing ---------------------------------------------------------------------------------

struct ImageDraw {
  TRect Dest, Source;
  GpImageAttributes* Attributes;
};
std::vector<ImageDraw> image_draws;
decltype(qxGdip.GdipDrawImageRectRectI) real_draw = nullptr;

// Stands in for the library's entry: it turns the origins and sizes into rectangles, notes them
// and passes the call on, so the pixels are still drawn and can be checked too.
Status record_draw(GpGraphics* g, GpImage* image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy, INT sw,
                   INT sh, GpUnit unit, const GpImageAttributes* attributes, DrawImageAbort callback,
                   void* data) {
  image_draws.push_back({TRect(dx, dy, dx + dw, dy + dh), TRect(sx, sy, sx + sw, sy + sh),
                         const_cast<GpImageAttributes*>(attributes)});
  return real_draw(g, image, dx, dy, dw, dh, sx, sy, sw, sh, unit, attributes, callback, data);
}

class GDIPlusDrawing : public GDIPlus {
protected:
  void SetUp() override {
    GDIPlus::SetUp();
    // The base SetUp has bound the table by now, so this is the library's real function. It must
    // be saved before the next line replaces it.
    real_draw = qxGdip.GdipDrawImageRectRectI;
    qxGdip.GdipDrawImageRectRectI = &record_draw;
    image_draws.clear();
  }
  // The table is shared by the whole program, so the real entry has to go back or later tests
  // would go on recording.
  void TearDown() override { qxGdip.GdipDrawImageRectRectI = real_draw; }
  Canvas FCanvas{40, 40};
};

TEST_F(GDIPlusDrawing, AStretchedSourceKeepsItsPixelsAndNoneAroundIt) {
  // Black, white, black columns: the white one stretched, opaque on top and translucent over red
  // below, shows no black at any edge and none of its own pixels left out.
  TRGBColors pixels(9, 0xFF000000);
  // Pixels 1, 4 and 7 are the middle column of the three rows.
  for (int y = 0; y < 3; ++y) pixels[y * 3 + 1] = 0xFFFFFFFF;
  TqxGPImage strip(3, 3, pixels, true);
  FCanvas.Fill(0x00FF0000);
  GpGraphics* graphics = nullptr;
  qxGPCheck(qxGdip.GdipCreateFromHDC(FCanvas.DC(), &graphics));
  qxGPDrawImageStretched(graphics, TRect(0, 0, 40, 20), TRect(1, 0, 2, 3), strip.GetHandle(), 255);
  qxGPDrawImageStretched(graphics, TRect(0, 20, 40, 40), TRect(1, 0, 2, 3), strip.GetHandle(), 128);
  // Deleted before the pixels are read, so that drawing the library may have held back is on the
  // canvas.
  qxGdip.GdipDeleteGraphics(graphics);
  ASSERT_EQ(image_draws.size(), 2u);
  EXPECT_EQ(image_draws[0].Source, TRect(1, 0, 2, 3));
  // The outermost columns are where smoothing would mix in the black neighbours of the one source
  // column.
  for (int x : {0, 39}) {
    EXPECT_EQ(FCanvas.At(x, 0) & 0xFFFFFF, 0xFFFFFFu) << x;
    EXPECT_EQ(FCanvas.At(x, 19) & 0xFFFFFF, 0xFFFFFFu) << x;
    for (int y : {20, 39}) {
      DWORD c = FCanvas.At(x, y);
      EXPECT_EQ(c >> 16 & 0xFF, 0xFFu) << x << "," << y;
      // White at alpha 128 over pure red leaves red at 255 and lifts green and blue from 0 to
      // about 128; the tolerance of 2 allows for rounding.
      EXPECT_NEAR(int(c >> 8 & 0xFF), 0x80, 2) << x << "," << y;
      EXPECT_NEAR(int(c & 0xFF), 0x80, 2) << x << "," << y;
    }
  }
}

TEST_F(GDIPlusDrawing, TranslucentTilesAreDrawnOneByOneAndCutAtTheEdges) {
  TqxGPImage tile(10, 10, std::vector<DWORD>(100, 0x80000000), true);
  TqxGPCanvas canvas(FCanvas.DC());
  canvas.DrawTile(&tile, TRect(0, 0, 25, 25), 128);
  // 25 pixels need three tiles of 10 in each direction, so nine draws, row by row. The third
  // column starts at 20 and has 5 pixels left, and its source is cut to 5 as well, so the tile is
  // not squeezed.
  ASSERT_EQ(image_draws.size(), 9u);
  EXPECT_EQ(image_draws[2].Dest, TRect(20, 0, 25, 10));
  EXPECT_EQ(image_draws[2].Source, TRect(0, 0, 5, 10));
  EXPECT_EQ(image_draws[8].Dest, TRect(20, 20, 25, 25));
  image_draws.clear();
  // Opaque tiles fill one off-screen bitmap through a texture instead.
  TRGBColors marked(100, 0xFF000000);
  // The red corner marks where a tile starts. At (20, 20) a new tile begins and shows red, while
  // (24, 24) is its pixel (4, 4) and black.
  marked[0] = 0xFFFF0000;
  TqxGPImage opaque(10, 10, marked, true);
  FCanvas.Fill(0x00FFFFFF);
  canvas.DrawTile(&opaque, TRect(0, 0, 25, 25), 255);
  EXPECT_TRUE(image_draws.empty());
  EXPECT_EQ(FCanvas.At(20, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(FCanvas.At(24, 24) & 0xFFFFFF, 0u);
  // Just past the right edge and, below, just past the bottom one: the partial tiles must not
  // spill over.
  EXPECT_EQ(FCanvas.At(25, 24) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(FCanvas.At(24, 25) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GDIPlusDrawing, ShapesFollowTheCallersAngles) {
  TqxGPCanvas canvas(FCanvas.DC());
  // Angles run counterclockwise from the right, so 0 to 90 fills the upper right quarter. GDI+
  // itself measures clockwise and would fill the lower right one, which is checked to stay white.
  canvas.Pie(TRect(0, 0, 40, 40), 0, 90, clNone, clBlack);
  EXPECT_EQ(FCanvas.At(30, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(FCanvas.At(10, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(FCanvas.At(30, 30) & 0xFFFFFF, 0xFFFFFFu);
  GpPath* path = qxGPRoundRectPath(TRect(0, 0, 30, 30), 50, 50);
  GpPointF first{};
  // Room for 64 points, which has to be no less than the count the path reports; four rounded
  // corners stay well below that.
  std::vector<GpPointF> points(64);
  INT count = 0;
  GdipGetPointCount(path, &count);
  GdipGetPathPoints(path, points.data(), count);
  first = points[0];
  // Radii larger than a third of the side are a third.
  EXPECT_FLOAT_EQ(first.X, 10);
  EXPECT_FLOAT_EQ(first.Y, 0);
  GdipDeletePath(path);
}

TEST_F(GDIPlusDrawing, NestedPaintsRestoreTheOuterOne) {
  Canvas other(10, 10);
  TqxGPPaintCanvas* shared = qxGPSharedPaintCanvas();
  shared->BeginPaint(FCanvas.DC(), TRect(0, 0, 40, 40));
  GpGraphics* outer = shared->GetHandle();
  // The same canvas object begins a second paint on another DC before the first has ended. It has
  // to set the outer graphics aside and bring it back at the matching EndPaint.
  shared->BeginPaint(other.DC(), TRect(0, 0, 10, 10));
  EXPECT_NE(shared->GetHandle(), outer);
  EXPECT_EQ(shared->GetCounter(), 2);
  shared->EndPaint();
  EXPECT_EQ(shared->GetHandle(), outer);
  shared->EndPaint();
  EXPECT_EQ(shared->GetHandle(), nullptr);
  EXPECT_FALSE(qxGPNeedsDoubleBuffer(FCanvas.DC()));
}

// A paint through the 32-bit buffer that low-colour devices get.
class BufferedCanvas : public TqxGPCustomPaintCanvas {
  KX_CLASS(BufferedCanvas, TqxGPCustomPaintCanvas)
  void Begin(HDC DC, const TRect& R) {
    // The DC and the rectangle tell EndPaint where the buffer goes. Begin takes the buffered way
    // directly, because the test canvas does not need a double buffer, as the test above shows.
    // The graphics is made last, on the buffer's DC and not on the target's.
    FDrawDC = DC;
    FDrawRect = R;
    CreateBuffer(DC, R);
    qxGPCheck(qxGdip.GdipCreateFromHDC(FBuffer->GetCanvas()->GetHandle(), &FHandle));
  }
};
KX_CLASS_INFO(BufferedCanvas) {}

TEST_F(GDIPlusDrawing, ABufferedPaintUsesTheDCsCoordinatesAndLandsThere) {
  BufferedCanvas canvas;
  canvas.Begin(FCanvas.DC(), TRect(10, 10, 20, 20));
  // Given in the target's coordinates. The buffer starts at (10, 10), so this is (2, 2) within it
  // and must still land at (12, 12).
  canvas.Rectangle(TRect(12, 12, 14, 14), clNone, clBlack);
  canvas.EndPaint();
  EXPECT_EQ(FCanvas.At(12, 12) & 0xFFFFFF, 0u);
  EXPECT_EQ(FCanvas.At(13, 13) & 0xFFFFFF, 0u);
  // Right and bottom are exclusive, so this pixel is outside the rectangle but inside the buffer:
  // it shows that copying the buffer keeps the background. The next check would catch a buffer
  // copied to the origin.
  EXPECT_EQ(FCanvas.At(14, 14) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(FCanvas.At(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
