// Bad arguments answer a status, never a crash; functions the library does not provide answer
// NotImplemented through the module as well as directly.

#include <functional>

#include "platform/gdiplus/tests/GdiplusTestSupport.h"
#include "platform/win/winbase.h"

namespace kx::gdiplus::test {
namespace {

// Checks the statuses that flat API calls answer, both when linked directly and when looked up in
// the module. The first test keeps its cases as a table: each row pairs a label and an expected
// status with a closure, and one loop runs the closures and compares the results. The closures
// capture the test's local objects by reference, so those objects must stay alive until the loop
// is over. The second test fetches two functions by name, casts them to their real signatures and
// expects the answers that direct calls give.
struct Call {
  const char* What;
  Status Expected;
  std::function<Status()> Run;
};

using ParametersTest = Started;

// Working objects are made first, so that a row can spoil one argument and still pass a real
// graphics, pen or brush for the others. To add a case, add a row; the loop needs no change.
TEST_F(ParametersTest, BadArgumentsAnswerTheirStatus) {
  // Declared before the graphics made on its DC, and so still alive when that graphics is deleted
  // at the end of the test.
  Canvas canvas(4, 4);
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(canvas.DC(), &g);
  GpPen* pen = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitPixel, &pen);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFF000000, &brush);
  GpBitmap* bitmap = nullptr;
  // Two pixels wide, so the valid columns are 0 and 1; the "pixel outside" row asks for column 2,
  // the first one past the edge.
  GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  GpPoint points[2] = {{0, 0}, {1, 1}};
  GpImage* image = nullptr;
  GpBitmap* made = nullptr;
  GpGraphics* none = nullptr;
  // Room for 2 rows of 2 pixels at 4 bytes each. A row needs 2 * 4 = 8 bytes, so the stride of 6
  // in the "odd stride" row is too short and also not a multiple of four.
  BYTE memory[16] = {};
  const CLSID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};

  // The closures run only in the loop below, not while the table is built. The "absurd size" row
  // asks for 2^20 * 2^20 pixels of 4 bytes, which is 2^42 bytes: more than a 32-bit size can hold,
  // and expected to answer OutOfMemory rather than InvalidParameter.
  const Call calls[] = {
      {"no graphics", InvalidParameter, [&] { return GdipDrawLineI(nullptr, pen, 0, 0, 1, 1); }},
      {"no pen", InvalidParameter, [&] { return GdipDrawLineI(g, nullptr, 0, 0, 1, 1); }},
      {"no brush", InvalidParameter, [&] { return GdipFillRectangleI(g, nullptr, 0, 0, 1, 1); }},
      {"one point", InvalidParameter, [&] { return GdipDrawLinesI(g, pen, points, 1); }},
      {"no points", InvalidParameter,
       [&] { return GdipFillPolygonI(g, brush, nullptr, 3, FillModeAlternate); }},
      {"bad fill mode", InvalidParameter, [&] { return GdipFillPolygonI(g, brush, points, 2, FillMode(9)); }},
      {"no DC", OutOfMemory, [&] { return GdipCreateFromHDC(nullptr, &none); }},
      {"negative size", InvalidParameter,
       [&] { return GdipCreateBitmapFromScan0(-1, 4, 0, PixelFormat32bppARGB, nullptr, &made); }},
      {"unknown format", InvalidParameter,
       [&] { return GdipCreateBitmapFromScan0(4, 4, 0, 0x12345, nullptr, &made); }},
      {"odd stride", InvalidParameter,
       [&] { return GdipCreateBitmapFromScan0(2, 2, 6, PixelFormat32bppARGB, memory, &made); }},
      {"absurd size", OutOfMemory,
       [&] { return GdipCreateBitmapFromScan0(1 << 20, 1 << 20, 0, PixelFormat32bppARGB, nullptr, &made); }},
      {"pixel outside", InvalidParameter, [&] { return GdipBitmapSetPixel(bitmap, 2, 0, 0); }},
      {"no stream", InvalidParameter, [&] { return GdipLoadImageFromStream(nullptr, &image); }},
      {"unknown encoder", FileNotFound,
       [&] { return GdipSaveImageToFile(bitmap, u"/nonexistent/x", &unknown, nullptr); }},
      {"bad smoothing", InvalidParameter, [&] { return GdipSetSmoothingMode(g, SmoothingModeInvalid); }},
      {"bad hatch", InvalidParameter,
       [&] {
         GpHatch* h = nullptr;
         return GdipCreateHatchBrush(HatchStyle(99), 0, 0, &h);
       }},
      {"singular world", InvalidParameter,
       [&] {
         GpMatrix* m = nullptr;
         // All six elements are zero, so the determinant is 0 * 0 - 0 * 0 = 0 and the matrix has
         // no inverse. Making it is allowed; using it as the world transform is what must be
         // refused.
         GdipCreateMatrix2(0, 0, 0, 0, 0, 0, &m);
         // The status is kept in a local so that the matrix can be deleted before returning.
         Status s = GdipSetWorldTransform(g, m);
         GdipDeleteMatrix(m);
         return s;
       }},
      {"unknown family", FontFamilyNotFound,
       [&] {
         GpFontFamily* f = nullptr;
         return GdipCreateFontFamilyFromName(u"Nothing Like This", nullptr, &f);
       }},
      {"not provided", NotImplemented,
       [&] { return GdipWarpPath(nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0); }},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the label tells which row failed.
  for (const auto& call : calls) EXPECT_EQ(call.Run(), call.Expected) << call.What;

  GdipDisposeImage(bitmap);
  GdipDeleteBrush(brush);
  GdipDeletePen(pen);
  GdipDeleteGraphics(g);
}

TEST_F(ParametersTest, FunctionsFoundByNameAnswerAsTheDirectOnes) {
  HMODULE module = LoadLibraryW(u"gdiplus.dll");
  using Widen = Status (*)(GpPath*, GpPen*, GpMatrix*, REAL);
  // The cast goes through void (*)() because compilers that warn about casts between unlike
  // function types accept that one as a neutral middle step. The final type must match the real
  // signature exactly, or the call is undefined.
  auto widen = reinterpret_cast<Widen>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GdipWidenPath")));
  ASSERT_NE(widen, nullptr);
  EXPECT_EQ(widen(nullptr, nullptr, nullptr, 0), NotImplemented);
  using Create = Status (*)(ARGB, GpSolidFill**);
  auto create =
      reinterpret_cast<Create>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GdipCreateSolidFill")));
  GpSolidFill* brush = nullptr;
  // A function that succeeds shows that the arguments and the out pointer pass correctly through
  // the looked-up address.
  EXPECT_EQ(create(0xFF00FF00, &brush), Ok);
  // Made through the module but released by the direct function, so both ways must work on the
  // same kind of object.
  GdipDeleteBrush(brush);
  // Comes last, since the looked-up addresses may be used only while the module is loaded.
  FreeLibrary(module);
}

} // namespace
} // namespace kx::gdiplus::test
