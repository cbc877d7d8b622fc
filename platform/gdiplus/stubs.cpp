// Functions of the flat API that this library does not provide: each answers NotImplemented and
// touches none of its arguments.

#include "platform/gdiplus/gdiplusflat.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

// Keeps these entry points callable, so a program that uses them still links and learns from the
// returned status that the feature is absent. The bodies share no state and need no order of
// calls. Arguments are not checked either, so a null pointer gets the same NotImplemented as a
// good one, not InvalidParameter. A caller has to test the status before it reads an output,
// because an output variable still holds whatever it held before the call.
Status GdipDrawDriverString(GpGraphics* graphics, const UINT16* text, INT length, const GpFont* font,
                            const GpBrush* brush, const GpPointF* positions, INT flags,
                            const GpMatrix* matrix) {
  return NotImplemented;
}
Status GdipMeasureDriverString(GpGraphics* graphics, const UINT16* text, INT length, const GpFont* font,
                               const GpPointF* positions, INT flags, const GpMatrix* matrix,
                               GpRectF* boundingBox) {
  return NotImplemented;
}
Status GdipPrivateAddMemoryFont(GpFontCollection* fontCollection, const void* memory, INT length) {
  return NotImplemented;
}
Status GdipWindingModeOutline(GpPath* path, GpMatrix* matrix, REAL flatness) { return NotImplemented; }
// The path is edited in place by contract, so after this status it still holds the unwidened
// outline.
Status GdipWidenPath(GpPath* nativePath, GpPen* pen, GpMatrix* matrix, REAL flatness) {
  return NotImplemented;
}
Status GdipWarpPath(GpPath* path, GpMatrix* matrix, const GpPointF* points, INT count, REAL srcx, REAL srcy,
                    REAL srcwidth, REAL srcheight, INT warpMode, REAL flatness) {
  return NotImplemented;
}
Status GdipCreateRegionRgnData(const BYTE* regionData, INT size, GpRegion** region) { return NotImplemented; }
// The size is not written, so a buffer must not be allocated from bufferSize unless the status was
// tested first.
Status GdipGetRegionDataSize(GpRegion* region, UINT* bufferSize) { return NotImplemented; }
Status GdipGetRegionData(GpRegion* region, BYTE* buffer, UINT bufferSize, UINT* sizeFilled) {
  return NotImplemented;
}
Status GdipSaveAdd(GpImage* image, const EncoderParameters* encoderParams) { return NotImplemented; }
Status GdipSaveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters* encoderParams) {
  return NotImplemented;
}
Status GdipCreateHICONFromBitmap(GpBitmap* bitmap, HICON* hbmReturn) { return NotImplemented; }
Status GdipCreateBitmapFromResource(HINSTANCE hInstance, const WCHAR* lpBitmapName, GpBitmap** bitmap) {
  return NotImplemented;
}
Status GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* imageattr, ColorAdjustType type,
                                                       BOOL enableFlag, const WCHAR* colorProfileFilename) {
  return NotImplemented;
}
