// The library as a module found by name, and its start-up.

#include <gtest/gtest.h>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/winbase.h"

namespace {

// Every function of the flat API that the system's layers name.
const char* const kSystemNames[] = {
    "GdipAddPathArc",
    "GdipAddPathLine",
    "GdipAddPathString",
    "GdipAlloc",
    "GdipBitmapLockBits",
    "GdipBitmapUnlockBits",
    "GdipCloneBitmapAreaI",
    "GdipCloneBrush",
    "GdipCloneImage",
    "GdipCloneMatrix",
    "GdipClonePen",
    "GdipCloneStringFormat",
    "GdipClosePathFigure",
    "GdipCombineRegionPath",
    "GdipCombineRegionRegion",
    "GdipCreateBitmapFromFile",
    "GdipCreateBitmapFromGdiDib",
    "GdipCreateBitmapFromGraphics",
    "GdipCreateBitmapFromHBITMAP",
    "GdipCreateBitmapFromScan0",
    "GdipCreateBitmapFromStream",
    "GdipCreateBitmapFromStreamICM",
    "GdipCreateCachedBitmap",
    "GdipCreateFont",
    "GdipCreateFontFamilyFromName",
    "GdipCreateFromHDC",
    "GdipCreateHBITMAPFromBitmap",
    "GdipCreateHatchBrush",
    "GdipCreateImageAttributes",
    "GdipCreateLineBrushFromRectI",
    "GdipCreateMatrix",
    "GdipCreateMatrix2",
    "GdipCreateMatrix3",
    "GdipCreateMatrix3I",
    "GdipCreatePath",
    "GdipCreatePath2",
    "GdipCreatePathGradientFromPath",
    "GdipCreatePen1",
    "GdipCreatePen2",
    "GdipCreateRegion",
    "GdipCreateRegionPath",
    "GdipCreateRegionRect",
    "GdipCreateSolidFill",
    "GdipCreateStringFormat",
    "GdipCreateTexture",
    "GdipCreateTexture2",
    "GdipCreateTexture2I",
    "GdipCreateTextureIA",
    "GdipCreateTextureIAI",
    "GdipDeleteBrush",
    "GdipDeleteCachedBitmap",
    "GdipDeleteGraphics",
    "GdipDeleteMatrix",
    "GdipDeletePath",
    "GdipDeletePen",
    "GdipDeleteRegion",
    "GdipDisposeImage",
    "GdipDisposeImageAttributes",
    "GdipDrawArcI",
    "GdipDrawBezierI",
    "GdipDrawCachedBitmap",
    "GdipDrawClosedCurve2I",
    "GdipDrawCurve2I",
    "GdipDrawEllipseI",
    "GdipDrawImageI",
    "GdipDrawImagePointRect",
    "GdipDrawImageRect",
    "GdipDrawImageRectI",
    "GdipDrawImageRectRect",
    "GdipDrawImageRectRectI",
    "GdipDrawLineI",
    "GdipDrawLinesI",
    "GdipDrawPath",
    "GdipDrawPieI",
    "GdipDrawPolygonI",
    "GdipDrawRectangleI",
    "GdipFillClosedCurveI",
    "GdipFillEllipseI",
    "GdipFillPath",
    "GdipFillPieI",
    "GdipFillPolygonI",
    "GdipFillRectangleI",
    "GdipFree",
    "GdipGetBrushType",
    "GdipGetClip",
    "GdipGetCompositingMode",
    "GdipGetCompositingQuality",
    "GdipGetDC",
    "GdipGetEncoderParameterList",
    "GdipGetEncoderParameterListSize",
    "GdipGetHatchBackgroundColor",
    "GdipGetHatchForegroundColor",
    "GdipGetHatchStyle",
    "GdipGetImageDimension",
    "GdipGetImageEncoders",
    "GdipGetImageEncodersSize",
    "GdipGetImageGraphicsContext",
    "GdipGetImageHeight",
    "GdipGetImageRawFormat",
    "GdipGetImageWidth",
    "GdipGetInterpolationMode",
    "GdipGetLineColors",
    "GdipGetLineRectI",
    "GdipGetLineWrapMode",
    "GdipGetPenBrushFill",
    "GdipGetPenColor",
    "GdipGetPenDashStyle",
    "GdipGetPenFillType",
    "GdipGetPenMode",
    "GdipGetPenWidth",
    "GdipGetSmoothingMode",
    "GdipGetSolidFillColor",
    "GdipGraphicsClear",
    "GdipIsVisibleRect",
    "GdipIsVisibleRectI",
    "GdipLoadImageFromFile",
    "GdipLoadImageFromFileICM",
    "GdipLoadImageFromStream",
    "GdipLoadImageFromStreamICM",
    "GdipReleaseDC",
    "GdipResetClip",
    "GdipSaveImageToStream",
    "GdipSetClipRectI",
    "GdipSetClipRegion",
    "GdipSetCompositingMode",
    "GdipSetCompositingQuality",
    "GdipSetImageAttributesColorMatrix",
    "GdipSetInterpolationMode",
    "GdipSetLineColors",
    "GdipSetLineWrapMode",
    "GdipSetMatrixElements",
    "GdipSetPenBrushFill",
    "GdipSetPenColor",
    "GdipSetPenDashStyle",
    "GdipSetPenMode",
    "GdipSetPenWidth",
    "GdipSetSmoothingMode",
    "GdipSetSolidFillColor",
    "GdipStartPathFigure",
    "GdiplusShutdown",
    "GdiplusStartup",
};

// Loads the library by its file name, then looks up each listed name in the module's export table.
// The loop uses EXPECT and prints the name, so one run reports all the missing functions instead
// of stopping at the first.
TEST(GdiplusModule, EveryFunctionTheSystemNamesIsFoundByName) {
  HMODULE module = LoadLibraryW(u"gdiplus.dll");
  // A fatal check, because every lookup below needs a valid module handle.
  ASSERT_NE(module, nullptr);
  for (const char* name : kSystemNames) EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  // The control for the loop above: a lookup that answered something non-null for whatever string
  // it was given would pass the loop, but fails here.
  EXPECT_EQ(GetProcAddress(module, "GdipNoSuchFunction"), nullptr);
  // Balances the LoadLibraryW above, so that the test leaves the module's reference count as it
  // found it.
  FreeLibrary(module);
}

// Asks for the same 16 bytes before start-up, between start-up and shutdown, and after shutdown;
// only the middle request may succeed. The first expectation needs a process in which no earlier
// start-up is still outstanding, so a test that forgets its shutdown would make this one fail.
TEST(GdiplusModule, MemoryExistsOnlyWhileStarted) {
  EXPECT_EQ(GdipAlloc(16), nullptr);
  GdiplusStartupInput input;
  // Without its background thread the library hands the caller a pair of notification functions
  // instead, which is why this start-up also passes an output structure. The version is not set
  // here and keeps the structure's default.
  input.SuppressBackgroundThread = TRUE;
  // Zeroed first, so that a non-null NotificationHook after the call proves that start-up filled
  // it in.
  GdiplusStartupOutput output{};
  ULONG_PTR token = 0;
  ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
  // Fatal, since the pointer is called two lines further on.
  ASSERT_NE(output.NotificationHook, nullptr);
  // The hook has a token of its own: NotificationHook writes it and NotificationUnhook takes it
  // back. It is separate from the start-up token that GdiplusShutdown takes.
  ULONG_PTR hook = 0;
  EXPECT_EQ(output.NotificationHook(&hook), Ok);
  void* block = GdipAlloc(16);
  EXPECT_NE(block, nullptr);
  // The block goes back while the library is still started, as its memory functions work only
  // between start-up and shutdown.
  GdipFree(block);
  // Undone in the reverse order of set-up: the hook is removed first, then the library is shut
  // down.
  output.NotificationUnhook(hook);
  GdiplusShutdown(token);
  EXPECT_EQ(GdipAlloc(16), nullptr);
}

// Each refused call returns a status without starting the library, so there is no shutdown to pair
// with it.
TEST(GdiplusModule, StartupRejectsBadInput) {
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  // A version the library does not know has a status of its own, distinct from the
  // InvalidParameter expected for the other bad arguments.
  input.GdiplusVersion = 9;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
  // Back to the accepted version, so that the next refusal cannot come from the version check.
  input.GdiplusVersion = 1;
  input.SuppressBackgroundThread = TRUE;
  // With the background thread suppressed, the hook functions must be returned through the output
  // structure; a null output leaves nowhere to put them, so the combination is refused.
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter);
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
}

} // namespace
