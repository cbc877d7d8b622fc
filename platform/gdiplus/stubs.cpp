// Functions of the flat API that this library does not provide: each answers NotImplemented and
// touches none of its arguments.

#include "platform/gdiplus/gdiplusflat.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

Status GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) { return NotImplemented; }
Status GdipCreateFromHDC2(HDC hdc, HANDLE hDevice, GpGraphics** graphics) { return NotImplemented; }
Status GdipCreateFromHWND(HWND hwnd, GpGraphics** graphics) { return NotImplemented; }
Status GdipCreateFromHWNDICM(HWND hwnd, GpGraphics** graphics) { return NotImplemented; }
Status GdipDeleteGraphics(GpGraphics* graphics) { return NotImplemented; }
Status GdipGetDC(GpGraphics* graphics, HDC* hdc) { return NotImplemented; }
Status GdipReleaseDC(GpGraphics* graphics, HDC hdc) { return NotImplemented; }
Status GdipFlush(GpGraphics* graphics, GpFlushIntention intention) { return NotImplemented; }
Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) { return NotImplemented; }
Status GdipSetCompositingMode(GpGraphics* graphics, CompositingMode compositingMode) {
  return NotImplemented;
}
Status GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* compositingMode) {
  return NotImplemented;
}
Status GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality compositingQuality) {
  return NotImplemented;
}
Status GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* compositingQuality) {
  return NotImplemented;
}
Status GdipSetRenderingOrigin(GpGraphics* graphics, INT x, INT y) { return NotImplemented; }
Status GdipGetRenderingOrigin(GpGraphics* graphics, INT* x, INT* y) { return NotImplemented; }
Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode smoothingMode) { return NotImplemented; }
Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* smoothingMode) { return NotImplemented; }
Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode pixelOffsetMode) {
  return NotImplemented;
}
Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* pixelOffsetMode) {
  return NotImplemented;
}
Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode) { return NotImplemented; }
Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode) { return NotImplemented; }
Status GdipSetTextContrast(GpGraphics* graphics, UINT contrast) { return NotImplemented; }
Status GdipGetTextContrast(GpGraphics* graphics, UINT* contrast) { return NotImplemented; }
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode interpolationMode) {
  return NotImplemented;
}
Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* interpolationMode) {
  return NotImplemented;
}
Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) { return NotImplemented; }
Status GdipResetWorldTransform(GpGraphics* graphics) { return NotImplemented; }
Status GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) { return NotImplemented; }
Status GdipResetPageTransform(GpGraphics* graphics) { return NotImplemented; }
Status GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit) { return NotImplemented; }
Status GdipGetPageScale(GpGraphics* graphics, REAL* scale) { return NotImplemented; }
Status GdipSetPageUnit(GpGraphics* graphics, GpUnit unit) { return NotImplemented; }
Status GdipSetPageScale(GpGraphics* graphics, REAL scale) { return NotImplemented; }
Status GdipGetDpiX(GpGraphics* graphics, REAL* dpi) { return NotImplemented; }
Status GdipGetDpiY(GpGraphics* graphics, REAL* dpi) { return NotImplemented; }
Status GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                           GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                            GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipGetNearestColor(GpGraphics* graphics, ARGB* argb) { return NotImplemented; }
Status GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) { return NotImplemented; }
Status GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) { return NotImplemented; }
Status GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state) { return NotImplemented; }
Status GdipEndContainer(GpGraphics* graphics, GraphicsContainer state) { return NotImplemented; }
Status GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* srcgraphics, CombineMode combineMode) {
  return NotImplemented;
}
Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                       CombineMode combineMode) {
  return NotImplemented;
}
Status GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode combineMode) {
  return NotImplemented;
}
Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode combineMode) { return NotImplemented; }
Status GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode combineMode) {
  return NotImplemented;
}
Status GdipSetClipHrgn(GpGraphics* graphics, HRGN hRgn, CombineMode combineMode) { return NotImplemented; }
Status GdipResetClip(GpGraphics* graphics) { return NotImplemented; }
Status GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy) { return NotImplemented; }
Status GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy) { return NotImplemented; }
Status GdipGetClip(GpGraphics* graphics, GpRegion* region) { return NotImplemented; }
Status GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect) { return NotImplemented; }
Status GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect) { return NotImplemented; }
Status GdipIsClipEmpty(GpGraphics* graphics, BOOL* result) { return NotImplemented; }
Status GdipGetVisibleClipBounds(GpGraphics* graphics, GpRectF* rect) { return NotImplemented; }
Status GdipGetVisibleClipBoundsI(GpGraphics* graphics, GpRect* rect) { return NotImplemented; }
Status GdipIsVisibleClipEmpty(GpGraphics* graphics, BOOL* result) { return NotImplemented; }
Status GdipIsVisiblePoint(GpGraphics* graphics, REAL x, REAL y, BOOL* result) { return NotImplemented; }
Status GdipIsVisiblePointI(GpGraphics* graphics, INT x, INT y, BOOL* result) { return NotImplemented; }
Status GdipIsVisibleRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, BOOL* result) {
  return NotImplemented;
}
Status GdipIsVisibleRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, BOOL* result) {
  return NotImplemented;
}
Status GdipGraphicsClear(GpGraphics* graphics, ARGB color) { return NotImplemented; }
Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return NotImplemented;
}
Status GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  return NotImplemented;
}
Status GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle) {
  return NotImplemented;
}
Status GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                    REAL sweepAngle) {
  return NotImplemented;
}
Status GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                      REAL x4, REAL y4) {
  return NotImplemented;
}
Status GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3,
                       INT x4, INT y4) {
  return NotImplemented;
}
Status GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipDrawBeziersI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return NotImplemented;
}
Status GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return NotImplemented;
}
Status GdipDrawRectangles(GpGraphics* graphics, GpPen* pen, const GpRectF* rects, INT count) {
  return NotImplemented;
}
Status GdipDrawRectanglesI(GpGraphics* graphics, GpPen* pen, const GpRect* rects, INT count) {
  return NotImplemented;
}
Status GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return NotImplemented;
}
Status GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return NotImplemented;
}
Status GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle) {
  return NotImplemented;
}
Status GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                    REAL sweepAngle) {
  return NotImplemented;
}
Status GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) { return NotImplemented; }
Status GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipDrawCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension) {
  return NotImplemented;
}
Status GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, REAL tension) {
  return NotImplemented;
}
Status GdipDrawCurve3(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, INT offset,
                      INT numberOfSegments, REAL tension) {
  return NotImplemented;
}
Status GdipDrawCurve3I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, INT offset,
                       INT numberOfSegments, REAL tension) {
  return NotImplemented;
}
Status GdipDrawClosedCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipDrawClosedCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count,
                            REAL tension) {
  return NotImplemented;
}
Status GdipDrawClosedCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count,
                             REAL tension) {
  return NotImplemented;
}
Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return NotImplemented;
}
Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return NotImplemented;
}
Status GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, const GpRectF* rects, INT count) {
  return NotImplemented;
}
Status GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count) {
  return NotImplemented;
}
Status GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                       GpFillMode fillMode) {
  return NotImplemented;
}
Status GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                        GpFillMode fillMode) {
  return NotImplemented;
}
Status GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipFillPolygon2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return NotImplemented;
}
Status GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return NotImplemented;
}
Status GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                   REAL startAngle, REAL sweepAngle) {
  return NotImplemented;
}
Status GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height,
                    REAL startAngle, REAL sweepAngle) {
  return NotImplemented;
}
Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) { return NotImplemented; }
Status GdipFillClosedCurve(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count) {
  return NotImplemented;
}
Status GdipFillClosedCurveI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count) {
  return NotImplemented;
}
Status GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                            REAL tension, GpFillMode fillMode) {
  return NotImplemented;
}
Status GdipFillClosedCurve2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                             REAL tension, GpFillMode fillMode) {
  return NotImplemented;
}
Status GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region) { return NotImplemented; }
Status GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y) { return NotImplemented; }
Status GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) { return NotImplemented; }
Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  return NotImplemented;
}
Status GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  return NotImplemented;
}
Status GdipDrawImagePoints(GpGraphics* graphics, GpImage* image, const GpPointF* dstpoints, INT count) {
  return NotImplemented;
}
Status GdipDrawImagePointsI(GpGraphics* graphics, GpImage* image, const GpPoint* dstpoints, INT count) {
  return NotImplemented;
}
Status GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcx, REAL srcy,
                              REAL srcwidth, REAL srcheight, GpUnit srcUnit) {
  return NotImplemented;
}
Status GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcx, INT srcy,
                               INT srcwidth, INT srcheight, GpUnit srcUnit) {
  return NotImplemented;
}
Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                             REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                             GpUnit srcUnit, const GpImageAttributes* imageAttributes,
                             DrawImageAbort callback, void* callbackData) {
  return NotImplemented;
}
Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                              INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                              const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                              void* callbackData) {
  return NotImplemented;
}
Status GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, const GpPointF* points, INT count,
                               REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                               const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                               void* callbackData) {
  return NotImplemented;
}
Status GdipDrawImagePointsRectI(GpGraphics* graphics, GpImage* image, const GpPoint* points, INT count,
                                INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                                const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                                void* callbackData) {
  return NotImplemented;
}
Status GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cachedBitmap) {
  return NotImplemented;
}
Status GdipDeleteCachedBitmap(GpCachedBitmap* cachedBitmap) { return NotImplemented; }
Status GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cachedBitmap, INT x, INT y) {
  return NotImplemented;
}
Status GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                      const GpRectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush) {
  return NotImplemented;
}
Status GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                         const GpRectF* layoutRect, const GpStringFormat* stringFormat, GpRectF* boundingBox,
                         INT* codepointsFitted, INT* linesFilled) {
  return NotImplemented;
}
Status GdipMeasureCharacterRanges(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                  const GpRectF* layoutRect, const GpStringFormat* stringFormat,
                                  INT regionCount, GpRegion** regions) {
  return NotImplemented;
}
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
Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                    GpFontFamily** fontFamily) {
  return NotImplemented;
}
Status GdipDeleteFontFamily(GpFontFamily* fontFamily) { return NotImplemented; }
Status GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily) {
  return NotImplemented;
}
Status GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily) { return NotImplemented; }
Status GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily) { return NotImplemented; }
Status GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily) { return NotImplemented; }
Status GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID language) {
  return NotImplemented;
}
Status GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* isStyleAvailable) {
  return NotImplemented;
}
Status GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* emHeight) { return NotImplemented; }
Status GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* cellAscent) { return NotImplemented; }
Status GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* cellDescent) {
  return NotImplemented;
}
Status GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* lineSpacing) {
  return NotImplemented;
}
Status GdipNewInstalledFontCollection(GpFontCollection** fontCollection) { return NotImplemented; }
Status GdipNewPrivateFontCollection(GpFontCollection** fontCollection) { return NotImplemented; }
Status GdipDeletePrivateFontCollection(GpFontCollection** fontCollection) { return NotImplemented; }
Status GdipGetFontCollectionFamilyCount(GpFontCollection* fontCollection, INT* numFound) {
  return NotImplemented;
}
Status GdipGetFontCollectionFamilyList(GpFontCollection* fontCollection, INT numSought,
                                       GpFontFamily* gpfamilies[], INT* numFound) {
  return NotImplemented;
}
Status GdipPrivateAddFontFile(GpFontCollection* fontCollection, const WCHAR* filename) {
  return NotImplemented;
}
Status GdipPrivateAddMemoryFont(GpFontCollection* fontCollection, const void* memory, INT length) {
  return NotImplemented;
}
Status GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font) {
  return NotImplemented;
}
Status GdipCreateFontFromDC(HDC hdc, GpFont** font) { return NotImplemented; }
Status GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font) { return NotImplemented; }
Status GdipCloneFont(GpFont* font, GpFont** cloneFont) { return NotImplemented; }
Status GdipDeleteFont(GpFont* font) { return NotImplemented; }
Status GdipGetFamily(GpFont* font, GpFontFamily** family) { return NotImplemented; }
Status GdipGetFontStyle(GpFont* font, INT* style) { return NotImplemented; }
Status GdipGetFontSize(GpFont* font, REAL* size) { return NotImplemented; }
Status GdipGetFontUnit(GpFont* font, GpUnit* unit) { return NotImplemented; }
Status GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height) {
  return NotImplemented;
}
Status GdipGetFontHeightGivenDPI(const GpFont* font, REAL dpi, REAL* height) { return NotImplemented; }
Status GdipGetLogFontW(GpFont* font, GpGraphics* graphics, LOGFONTW* logfontW) { return NotImplemented; }
Status GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format) {
  return NotImplemented;
}
Status GdipStringFormatGetGenericDefault(GpStringFormat** format) { return NotImplemented; }
Status GdipStringFormatGetGenericTypographic(GpStringFormat** format) { return NotImplemented; }
Status GdipDeleteStringFormat(GpStringFormat* format) { return NotImplemented; }
Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** newFormat) {
  return NotImplemented;
}
Status GdipSetStringFormatFlags(GpStringFormat* format, INT flags) { return NotImplemented; }
Status GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags) { return NotImplemented; }
Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) { return NotImplemented; }
Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align) {
  return NotImplemented;
}
Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) { return NotImplemented; }
Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align) {
  return NotImplemented;
}
Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) { return NotImplemented; }
Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming) {
  return NotImplemented;
}
Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix) { return NotImplemented; }
Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* hotkeyPrefix) {
  return NotImplemented;
}
Status GdipSetStringFormatTabStops(GpStringFormat* format, REAL firstTabOffset, INT count,
                                   const REAL* tabStops) {
  return NotImplemented;
}
Status GdipGetStringFormatTabStops(const GpStringFormat* format, INT count, REAL* firstTabOffset,
                                   REAL* tabStops) {
  return NotImplemented;
}
Status GdipGetStringFormatTabStopCount(const GpStringFormat* format, INT* count) { return NotImplemented; }
Status GdipSetStringFormatDigitSubstitution(GpStringFormat* format, LANGID language,
                                            StringDigitSubstitute substitute) {
  return NotImplemented;
}
Status GdipGetStringFormatDigitSubstitution(const GpStringFormat* format, LANGID* language,
                                            StringDigitSubstitute* substitute) {
  return NotImplemented;
}
Status GdipGetStringFormatMeasurableCharacterRangeCount(const GpStringFormat* format, INT* count) {
  return NotImplemented;
}
Status GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT rangeCount,
                                                    const CharacterRange* ranges) {
  return NotImplemented;
}
Status GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) { return NotImplemented; }
Status GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen) { return NotImplemented; }
Status GdipClonePen(GpPen* pen, GpPen** clonepen) { return NotImplemented; }
Status GdipDeletePen(GpPen* pen) { return NotImplemented; }
Status GdipSetPenWidth(GpPen* pen, REAL width) { return NotImplemented; }
Status GdipGetPenWidth(GpPen* pen, REAL* width) { return NotImplemented; }
Status GdipSetPenUnit(GpPen* pen, GpUnit unit) { return NotImplemented; }
Status GdipGetPenUnit(GpPen* pen, GpUnit* unit) { return NotImplemented; }
Status GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap) {
  return NotImplemented;
}
Status GdipSetPenStartCap(GpPen* pen, GpLineCap startCap) { return NotImplemented; }
Status GdipSetPenEndCap(GpPen* pen, GpLineCap endCap) { return NotImplemented; }
Status GdipSetPenDashCap197819(GpPen* pen, GpDashCap dashCap) { return NotImplemented; }
Status GdipGetPenStartCap(GpPen* pen, GpLineCap* startCap) { return NotImplemented; }
Status GdipGetPenEndCap(GpPen* pen, GpLineCap* endCap) { return NotImplemented; }
Status GdipGetPenDashCap197819(GpPen* pen, GpDashCap* dashCap) { return NotImplemented; }
Status GdipSetPenLineJoin(GpPen* pen, GpLineJoin lineJoin) { return NotImplemented; }
Status GdipGetPenLineJoin(GpPen* pen, GpLineJoin* lineJoin) { return NotImplemented; }
Status GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit) { return NotImplemented; }
Status GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit) { return NotImplemented; }
Status GdipSetPenMode(GpPen* pen, GpPenAlignment penMode) { return NotImplemented; }
Status GdipGetPenMode(GpPen* pen, GpPenAlignment* penMode) { return NotImplemented; }
Status GdipSetPenTransform(GpPen* pen, GpMatrix* matrix) { return NotImplemented; }
Status GdipGetPenTransform(GpPen* pen, GpMatrix* matrix) { return NotImplemented; }
Status GdipResetPenTransform(GpPen* pen) { return NotImplemented; }
Status GdipMultiplyPenTransform(GpPen* pen, const GpMatrix* matrix, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipTranslatePenTransform(GpPen* pen, REAL dx, REAL dy, GpMatrixOrder order) { return NotImplemented; }
Status GdipScalePenTransform(GpPen* pen, REAL sx, REAL sy, GpMatrixOrder order) { return NotImplemented; }
Status GdipRotatePenTransform(GpPen* pen, REAL angle, GpMatrixOrder order) { return NotImplemented; }
Status GdipSetPenColor(GpPen* pen, ARGB argb) { return NotImplemented; }
Status GdipGetPenColor(GpPen* pen, ARGB* argb) { return NotImplemented; }
Status GdipSetPenBrushFill(GpPen* pen, GpBrush* brush) { return NotImplemented; }
Status GdipGetPenBrushFill(GpPen* pen, GpBrush** brush) { return NotImplemented; }
Status GdipGetPenFillType(GpPen* pen, GpPenType* type) { return NotImplemented; }
Status GdipGetPenDashStyle(GpPen* pen, GpDashStyle* dashstyle) { return NotImplemented; }
Status GdipSetPenDashStyle(GpPen* pen, GpDashStyle dashstyle) { return NotImplemented; }
Status GdipGetPenDashOffset(GpPen* pen, REAL* offset) { return NotImplemented; }
Status GdipSetPenDashOffset(GpPen* pen, REAL offset) { return NotImplemented; }
Status GdipGetPenDashCount(GpPen* pen, INT* count) { return NotImplemented; }
Status GdipSetPenDashArray(GpPen* pen, const REAL* dash, INT count) { return NotImplemented; }
Status GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count) { return NotImplemented; }
Status GdipGetPenCompoundCount(GpPen* pen, INT* count) { return NotImplemented; }
Status GdipSetPenCompoundArray(GpPen* pen, const REAL* dash, INT count) { return NotImplemented; }
Status GdipGetPenCompoundArray(GpPen* pen, REAL* dash, INT count) { return NotImplemented; }
Status GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush) { return NotImplemented; }
Status GdipDeleteBrush(GpBrush* brush) { return NotImplemented; }
Status GdipGetBrushType(GpBrush* brush, GpBrushType* type) { return NotImplemented; }
Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush) { return NotImplemented; }
Status GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) { return NotImplemented; }
Status GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) { return NotImplemented; }
Status GdipCreateHatchBrush(GpHatchStyle hatchstyle, ARGB forecol, ARGB backcol, GpHatch** brush) {
  return NotImplemented;
}
Status GdipGetHatchStyle(GpHatch* brush, GpHatchStyle* hatchstyle) { return NotImplemented; }
Status GdipGetHatchForegroundColor(GpHatch* brush, ARGB* forecol) { return NotImplemented; }
Status GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* backcol) { return NotImplemented; }
Status GdipCreateTexture(GpImage* image, GpWrapMode wrapmode, GpTexture** texture) { return NotImplemented; }
Status GdipCreateTexture2(GpImage* image, GpWrapMode wrapmode, REAL x, REAL y, REAL width, REAL height,
                          GpTexture** texture) {
  return NotImplemented;
}
Status GdipCreateTexture2I(GpImage* image, GpWrapMode wrapmode, INT x, INT y, INT width, INT height,
                           GpTexture** texture) {
  return NotImplemented;
}
Status GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y,
                           REAL width, REAL height, GpTexture** texture) {
  return NotImplemented;
}
Status GdipCreateTextureIAI(GpImage* image, const GpImageAttributes* imageAttributes, INT x, INT y, INT width,
                            INT height, GpTexture** texture) {
  return NotImplemented;
}
Status GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix) { return NotImplemented; }
Status GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix) { return NotImplemented; }
Status GdipResetTextureTransform(GpTexture* brush) { return NotImplemented; }
Status GdipMultiplyTextureTransform(GpTexture* brush, const GpMatrix* matrix, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipRotateTextureTransform(GpTexture* brush, REAL angle, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrapmode) { return NotImplemented; }
Status GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrapmode) { return NotImplemented; }
Status GdipGetTextureImage(GpTexture* brush, GpImage** image) { return NotImplemented; }
Status GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                           GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  return NotImplemented;
}
Status GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
                            GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  return NotImplemented;
}
Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                   GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  return NotImplemented;
}
Status GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                    GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  return NotImplemented;
}
Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
                                            BOOL isAngleScalable, GpWrapMode wrapMode,
                                            GpLineGradient** lineGradient) {
  return NotImplemented;
}
Status GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
                                             BOOL isAngleScalable, GpWrapMode wrapMode,
                                             GpLineGradient** lineGradient) {
  return NotImplemented;
}
Status GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2) { return NotImplemented; }
Status GdipGetLineColors(GpLineGradient* brush, ARGB* colors) { return NotImplemented; }
Status GdipGetLineRect(GpLineGradient* brush, GpRectF* rect) { return NotImplemented; }
Status GdipGetLineRectI(GpLineGradient* brush, GpRect* rect) { return NotImplemented; }
Status GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL useGammaCorrection) { return NotImplemented; }
Status GdipGetLineGammaCorrection(GpLineGradient* brush, BOOL* useGammaCorrection) { return NotImplemented; }
Status GdipGetLineBlendCount(GpLineGradient* brush, INT* count) { return NotImplemented; }
Status GdipGetLineBlend(GpLineGradient* brush, REAL* blend, REAL* positions, INT count) {
  return NotImplemented;
}
Status GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count) {
  return NotImplemented;
}
Status GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count) { return NotImplemented; }
Status GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions, INT count) {
  return NotImplemented;
}
Status GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count) {
  return NotImplemented;
}
Status GdipSetLineSigmaBlend(GpLineGradient* brush, REAL focus, REAL scale) { return NotImplemented; }
Status GdipSetLineLinearBlend(GpLineGradient* brush, REAL focus, REAL scale) { return NotImplemented; }
Status GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrapmode) { return NotImplemented; }
Status GdipGetLineWrapMode(GpLineGradient* brush, GpWrapMode* wrapmode) { return NotImplemented; }
Status GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix) { return NotImplemented; }
Status GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix) { return NotImplemented; }
Status GdipResetLineTransform(GpLineGradient* brush) { return NotImplemented; }
Status GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipRotateLineTransform(GpLineGradient* brush, REAL angle, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipCreatePathGradient(const GpPointF* points, INT count, GpWrapMode wrapMode,
                              GpPathGradient** polyGradient) {
  return NotImplemented;
}
Status GdipCreatePathGradientI(const GpPoint* points, INT count, GpWrapMode wrapMode,
                               GpPathGradient** polyGradient) {
  return NotImplemented;
}
Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** polyGradient) {
  return NotImplemented;
}
Status GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colors) { return NotImplemented; }
Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colors) { return NotImplemented; }
Status GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* color, INT* count) {
  return NotImplemented;
}
Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* color, INT* count) {
  return NotImplemented;
}
Status GdipGetPathGradientPath(GpPathGradient* brush, GpPath* path) { return NotImplemented; }
Status GdipSetPathGradientPath(GpPathGradient* brush, const GpPath* path) { return NotImplemented; }
Status GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* points) { return NotImplemented; }
Status GdipGetPathGradientCenterPointI(GpPathGradient* brush, GpPoint* points) { return NotImplemented; }
Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* points) {
  return NotImplemented;
}
Status GdipSetPathGradientCenterPointI(GpPathGradient* brush, const GpPoint* points) {
  return NotImplemented;
}
Status GdipGetPathGradientRect(GpPathGradient* brush, GpRectF* rect) { return NotImplemented; }
Status GdipGetPathGradientRectI(GpPathGradient* brush, GpRect* rect) { return NotImplemented; }
Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) { return NotImplemented; }
Status GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count) { return NotImplemented; }
Status GdipSetPathGradientGammaCorrection(GpPathGradient* brush, BOOL useGammaCorrection) {
  return NotImplemented;
}
Status GdipGetPathGradientGammaCorrection(GpPathGradient* brush, BOOL* useGammaCorrection) {
  return NotImplemented;
}
Status GdipGetPathGradientBlendCount(GpPathGradient* brush, INT* count) { return NotImplemented; }
Status GdipGetPathGradientBlend(GpPathGradient* brush, REAL* blend, REAL* positions, INT count) {
  return NotImplemented;
}
Status GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* blend, const REAL* positions, INT count) {
  return NotImplemented;
}
Status GdipGetPathGradientPresetBlendCount(GpPathGradient* brush, INT* count) { return NotImplemented; }
Status GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend, REAL* positions, INT count) {
  return NotImplemented;
}
Status GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions,
                                      INT count) {
  return NotImplemented;
}
Status GdipSetPathGradientSigmaBlend(GpPathGradient* brush, REAL focus, REAL scale) { return NotImplemented; }
Status GdipSetPathGradientLinearBlend(GpPathGradient* brush, REAL focus, REAL scale) {
  return NotImplemented;
}
Status GdipGetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode* wrapmode) { return NotImplemented; }
Status GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrapmode) { return NotImplemented; }
Status GdipGetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) { return NotImplemented; }
Status GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) { return NotImplemented; }
Status GdipResetPathGradientTransform(GpPathGradient* brush) { return NotImplemented; }
Status GdipMultiplyPathGradientTransform(GpPathGradient* brush, const GpMatrix* matrix, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipRotatePathGradientTransform(GpPathGradient* brush, REAL angle, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipGetPathGradientFocusScales(GpPathGradient* brush, REAL* xScale, REAL* yScale) {
  return NotImplemented;
}
Status GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL xScale, REAL yScale) {
  return NotImplemented;
}
Status GdipCreatePath(GpFillMode brushMode, GpPath** path) { return NotImplemented; }
Status GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, GpFillMode fillMode,
                       GpPath** path) {
  return NotImplemented;
}
Status GdipCreatePath2I(const GpPoint* points, const BYTE* types, INT count, GpFillMode fillMode,
                        GpPath** path) {
  return NotImplemented;
}
Status GdipClonePath(GpPath* path, GpPath** clonePath) { return NotImplemented; }
Status GdipDeletePath(GpPath* path) { return NotImplemented; }
Status GdipResetPath(GpPath* path) { return NotImplemented; }
Status GdipGetPointCount(GpPath* path, INT* count) { return NotImplemented; }
Status GdipGetPathTypes(GpPath* path, BYTE* types, INT count) { return NotImplemented; }
Status GdipGetPathPoints(GpPath* path, GpPointF* points, INT count) { return NotImplemented; }
Status GdipGetPathPointsI(GpPath* path, GpPoint* points, INT count) { return NotImplemented; }
Status GdipGetPathFillMode(GpPath* path, GpFillMode* fillmode) { return NotImplemented; }
Status GdipSetPathFillMode(GpPath* path, GpFillMode fillmode) { return NotImplemented; }
Status GdipGetPathData(GpPath* path, GpPathData* pathData) { return NotImplemented; }
Status GdipStartPathFigure(GpPath* path) { return NotImplemented; }
Status GdipClosePathFigure(GpPath* path) { return NotImplemented; }
Status GdipClosePathFigures(GpPath* path) { return NotImplemented; }
Status GdipSetPathMarker(GpPath* path) { return NotImplemented; }
Status GdipClearPathMarkers(GpPath* path) { return NotImplemented; }
Status GdipReversePath(GpPath* path) { return NotImplemented; }
Status GdipGetPathLastPoint(GpPath* path, GpPointF* lastPoint) { return NotImplemented; }
Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) { return NotImplemented; }
Status GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) { return NotImplemented; }
Status GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) { return NotImplemented; }
Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count) { return NotImplemented; }
Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle) {
  return NotImplemented;
}
Status GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return NotImplemented;
}
Status GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                         REAL y4) {
  return NotImplemented;
}
Status GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
  return NotImplemented;
}
Status GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count) { return NotImplemented; }
Status GdipAddPathBeziersI(GpPath* path, const GpPoint* points, INT count) { return NotImplemented; }
Status GdipAddPathCurve(GpPath* path, const GpPointF* points, INT count) { return NotImplemented; }
Status GdipAddPathCurveI(GpPath* path, const GpPoint* points, INT count) { return NotImplemented; }
Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  return NotImplemented;
}
Status GdipAddPathCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension) {
  return NotImplemented;
}
Status GdipAddPathCurve3(GpPath* path, const GpPointF* points, INT count, INT offset, INT numberOfSegments,
                         REAL tension) {
  return NotImplemented;
}
Status GdipAddPathCurve3I(GpPath* path, const GpPoint* points, INT count, INT offset, INT numberOfSegments,
                          REAL tension) {
  return NotImplemented;
}
Status GdipAddPathClosedCurve(GpPath* path, const GpPointF* points, INT count) { return NotImplemented; }
Status GdipAddPathClosedCurveI(GpPath* path, const GpPoint* points, INT count) { return NotImplemented; }
Status GdipAddPathClosedCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  return NotImplemented;
}
Status GdipAddPathClosedCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension) {
  return NotImplemented;
}
Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) { return NotImplemented; }
Status GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height) { return NotImplemented; }
Status GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count) { return NotImplemented; }
Status GdipAddPathRectanglesI(GpPath* path, const GpRect* rects, INT count) { return NotImplemented; }
Status GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) { return NotImplemented; }
Status GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height) { return NotImplemented; }
Status GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle) {
  return NotImplemented;
}
Status GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return NotImplemented;
}
Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) { return NotImplemented; }
Status GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count) { return NotImplemented; }
Status GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect) { return NotImplemented; }
Status GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family, INT style,
                         REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format) {
  return NotImplemented;
}
Status GdipAddPathStringI(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family,
                          INT style, REAL emSize, const GpRect* layoutRect, const GpStringFormat* format) {
  return NotImplemented;
}
Status GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness) { return NotImplemented; }
Status GdipWindingModeOutline(GpPath* path, GpMatrix* matrix, REAL flatness) { return NotImplemented; }
Status GdipWidenPath(GpPath* nativePath, GpPen* pen, GpMatrix* matrix, REAL flatness) {
  return NotImplemented;
}
Status GdipWarpPath(GpPath* path, GpMatrix* matrix, const GpPointF* points, INT count, REAL srcx, REAL srcy,
                    REAL srcwidth, REAL srcheight, INT warpMode, REAL flatness) {
  return NotImplemented;
}
Status GdipTransformPath(GpPath* path, GpMatrix* matrix) { return NotImplemented; }
Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen) {
  return NotImplemented;
}
Status GdipGetPathWorldBoundsI(GpPath* path, GpRect* bounds, const GpMatrix* matrix, const GpPen* pen) {
  return NotImplemented;
}
Status GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result) {
  return NotImplemented;
}
Status GdipIsVisiblePathPointI(GpPath* path, INT x, INT y, GpGraphics* graphics, BOOL* result) {
  return NotImplemented;
}
Status GdipIsOutlineVisiblePathPoint(GpPath* path, REAL x, REAL y, GpPen* pen, GpGraphics* graphics,
                                     BOOL* result) {
  return NotImplemented;
}
Status GdipIsOutlineVisiblePathPointI(GpPath* path, INT x, INT y, GpPen* pen, GpGraphics* graphics,
                                      BOOL* result) {
  return NotImplemented;
}
Status GdipCreateMatrix(GpMatrix** matrix) { return NotImplemented; }
Status GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
  return NotImplemented;
}
Status GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix) {
  return NotImplemented;
}
Status GdipCreateMatrix3I(const GpRect* rect, const GpPoint* dstplg, GpMatrix** matrix) {
  return NotImplemented;
}
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix) { return NotImplemented; }
Status GdipDeleteMatrix(GpMatrix* matrix) { return NotImplemented; }
Status GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  return NotImplemented;
}
Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* matrixOut) { return NotImplemented; }
Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order) { return NotImplemented; }
Status GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order) { return NotImplemented; }
Status GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, GpMatrixOrder order) {
  return NotImplemented;
}
Status GdipInvertMatrix(GpMatrix* matrix) { return NotImplemented; }
Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count) { return NotImplemented; }
Status GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count) { return NotImplemented; }
Status GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count) { return NotImplemented; }
Status GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count) { return NotImplemented; }
Status GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result) { return NotImplemented; }
Status GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result) { return NotImplemented; }
Status GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* matrix2, BOOL* result) {
  return NotImplemented;
}
Status GdipCreateRegion(GpRegion** region) { return NotImplemented; }
Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region) { return NotImplemented; }
Status GdipCreateRegionRectI(const GpRect* rect, GpRegion** region) { return NotImplemented; }
Status GdipCreateRegionPath(GpPath* path, GpRegion** region) { return NotImplemented; }
Status GdipCreateRegionRgnData(const BYTE* regionData, INT size, GpRegion** region) { return NotImplemented; }
Status GdipCreateRegionHrgn(HRGN hRgn, GpRegion** region) { return NotImplemented; }
Status GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion) { return NotImplemented; }
Status GdipDeleteRegion(GpRegion* region) { return NotImplemented; }
Status GdipSetInfinite(GpRegion* region) { return NotImplemented; }
Status GdipSetEmpty(GpRegion* region) { return NotImplemented; }
Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode combineMode) {
  return NotImplemented;
}
Status GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode combineMode) {
  return NotImplemented;
}
Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode combineMode) {
  return NotImplemented;
}
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* region2, CombineMode combineMode) {
  return NotImplemented;
}
Status GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy) { return NotImplemented; }
Status GdipTranslateRegionI(GpRegion* region, INT dx, INT dy) { return NotImplemented; }
Status GdipTransformRegion(GpRegion* region, GpMatrix* matrix) { return NotImplemented; }
Status GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect) { return NotImplemented; }
Status GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* rect) { return NotImplemented; }
Status GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hRgn) { return NotImplemented; }
Status GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) { return NotImplemented; }
Status GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) { return NotImplemented; }
Status GdipIsEqualRegion(GpRegion* region, GpRegion* region2, GpGraphics* graphics, BOOL* result) {
  return NotImplemented;
}
Status GdipGetRegionDataSize(GpRegion* region, UINT* bufferSize) { return NotImplemented; }
Status GdipGetRegionData(GpRegion* region, BYTE* buffer, UINT bufferSize, UINT* sizeFilled) {
  return NotImplemented;
}
Status GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result) {
  return NotImplemented;
}
Status GdipIsVisibleRegionPointI(GpRegion* region, INT x, INT y, GpGraphics* graphics, BOOL* result) {
  return NotImplemented;
}
Status GdipIsVisibleRegionRect(GpRegion* region, REAL x, REAL y, REAL width, REAL height,
                               GpGraphics* graphics, BOOL* result) {
  return NotImplemented;
}
Status GdipIsVisibleRegionRectI(GpRegion* region, INT x, INT y, INT width, INT height, GpGraphics* graphics,
                                BOOL* result) {
  return NotImplemented;
}
Status GdipGetRegionScansCount(GpRegion* region, UINT* count, GpMatrix* matrix) { return NotImplemented; }
Status GdipGetRegionScans(GpRegion* region, GpRectF* rects, INT* count, GpMatrix* matrix) {
  return NotImplemented;
}
Status GdipGetRegionScansI(GpRegion* region, GpRect* rects, INT* count, GpMatrix* matrix) {
  return NotImplemented;
}
Status GdipLoadImageFromStream(IStream* stream, GpImage** image) { return NotImplemented; }
Status GdipLoadImageFromFile(const WCHAR* filename, GpImage** image) { return NotImplemented; }
Status GdipLoadImageFromStreamICM(IStream* stream, GpImage** image) { return NotImplemented; }
Status GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image) { return NotImplemented; }
Status GdipCloneImage(GpImage* image, GpImage** cloneImage) { return NotImplemented; }
Status GdipDisposeImage(GpImage* image) { return NotImplemented; }
Status GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                           const EncoderParameters* encoderParams) {
  return NotImplemented;
}
Status GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                             const EncoderParameters* encoderParams) {
  return NotImplemented;
}
Status GdipSaveAdd(GpImage* image, const EncoderParameters* encoderParams) { return NotImplemented; }
Status GdipSaveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters* encoderParams) {
  return NotImplemented;
}
Status GdipGetImageBounds(GpImage* image, GpRectF* srcRect, GpUnit* srcUnit) { return NotImplemented; }
Status GdipGetImageDimension(GpImage* image, REAL* width, REAL* height) { return NotImplemented; }
Status GdipGetImageType(GpImage* image, ImageType* type) { return NotImplemented; }
Status GdipGetImageWidth(GpImage* image, UINT* width) { return NotImplemented; }
Status GdipGetImageHeight(GpImage* image, UINT* height) { return NotImplemented; }
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) { return NotImplemented; }
Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) { return NotImplemented; }
Status GdipGetImageFlags(GpImage* image, UINT* flags) { return NotImplemented; }
Status GdipGetImageRawFormat(GpImage* image, GUID* format) { return NotImplemented; }
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) { return NotImplemented; }
Status GdipGetImageThumbnail(GpImage* image, UINT thumbWidth, UINT thumbHeight, GpImage** thumbImage,
                             GetThumbnailImageAbort callback, void* callbackData) {
  return NotImplemented;
}
Status GdipGetEncoderParameterListSize(GpImage* image, const CLSID* clsidEncoder, UINT* size) {
  return NotImplemented;
}
Status GdipGetEncoderParameterList(GpImage* image, const CLSID* clsidEncoder, UINT size,
                                   EncoderParameters* buffer) {
  return NotImplemented;
}
Status GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count) { return NotImplemented; }
Status GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensionIDs, UINT count) {
  return NotImplemented;
}
Status GdipImageGetFrameCount(GpImage* image, const GUID* dimensionID, UINT* count) { return NotImplemented; }
Status GdipImageSelectActiveFrame(GpImage* image, const GUID* dimensionID, UINT frameIndex) {
  return NotImplemented;
}
Status GdipImageRotateFlip(GpImage* image, RotateFlipType rfType) { return NotImplemented; }
Status GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size) { return NotImplemented; }
Status GdipSetImagePalette(GpImage* image, const ColorPalette* palette) { return NotImplemented; }
Status GdipGetImagePaletteSize(GpImage* image, INT* size) { return NotImplemented; }
Status GdipGetPropertyCount(GpImage* image, UINT* numOfProperty) { return NotImplemented; }
Status GdipGetPropertyIdList(GpImage* image, UINT numOfProperty, PROPID* list) { return NotImplemented; }
Status GdipGetPropertyItemSize(GpImage* image, PROPID propId, UINT* size) { return NotImplemented; }
Status GdipGetPropertyItem(GpImage* image, PROPID propId, UINT propSize, PropertyItem* buffer) {
  return NotImplemented;
}
Status GdipGetPropertySize(GpImage* image, UINT* totalBufferSize, UINT* numProperties) {
  return NotImplemented;
}
Status GdipGetAllPropertyItems(GpImage* image, UINT totalBufferSize, UINT numProperties,
                               PropertyItem* allItems) {
  return NotImplemented;
}
Status GdipRemovePropertyItem(GpImage* image, PROPID propId) { return NotImplemented; }
Status GdipSetPropertyItem(GpImage* image, const PropertyItem* item) { return NotImplemented; }
Status GdipImageForceValidation(GpImage* image) { return NotImplemented; }
Status GdipGetImageDecodersSize(UINT* numDecoders, UINT* size) { return NotImplemented; }
Status GdipGetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders) { return NotImplemented; }
Status GdipGetImageEncodersSize(UINT* numEncoders, UINT* size) { return NotImplemented; }
Status GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) { return NotImplemented; }
Status GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) { return NotImplemented; }
Status GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap) { return NotImplemented; }
Status GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) { return NotImplemented; }
Status GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap) { return NotImplemented; }
Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                 GpBitmap** bitmap) {
  return NotImplemented;
}
Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap) {
  return NotImplemented;
}
Status GdipCreateBitmapFromGdiDib(const BITMAPINFO* gdiBitmapInfo, void* gdiBitmapData, GpBitmap** bitmap) {
  return NotImplemented;
}
Status GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE hpal, GpBitmap** bitmap) { return NotImplemented; }
Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbmReturn, ARGB background) {
  return NotImplemented;
}
Status GdipCreateBitmapFromHICON(HICON hicon, GpBitmap** bitmap) { return NotImplemented; }
Status GdipCreateHICONFromBitmap(GpBitmap* bitmap, HICON* hbmReturn) { return NotImplemented; }
Status GdipCreateBitmapFromResource(HINSTANCE hInstance, const WCHAR* lpBitmapName, GpBitmap** bitmap) {
  return NotImplemented;
}
Status GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* srcBitmap,
                           GpBitmap** dstBitmap) {
  return NotImplemented;
}
Status GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* srcBitmap,
                            GpBitmap** dstBitmap) {
  return NotImplemented;
}
Status GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                          BitmapData* lockedBitmapData) {
  return NotImplemented;
}
Status GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData) { return NotImplemented; }
Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) { return NotImplemented; }
Status GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) { return NotImplemented; }
Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) { return NotImplemented; }
Status GdipCreateImageAttributes(GpImageAttributes** imageattr) { return NotImplemented; }
Status GdipCloneImageAttributes(const GpImageAttributes* imageattr, GpImageAttributes** cloneImageattr) {
  return NotImplemented;
}
Status GdipDisposeImageAttributes(GpImageAttributes* imageattr) { return NotImplemented; }
Status GdipSetImageAttributesToIdentity(GpImageAttributes* imageattr, ColorAdjustType type) {
  return NotImplemented;
}
Status GdipResetImageAttributes(GpImageAttributes* imageattr, ColorAdjustType type) { return NotImplemented; }
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                         const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                                         ColorMatrixFlags flags) {
  return NotImplemented;
}
Status GdipSetImageAttributesThreshold(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                       REAL threshold) {
  return NotImplemented;
}
Status GdipSetImageAttributesGamma(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                   REAL gamma) {
  return NotImplemented;
}
Status GdipSetImageAttributesNoOp(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag) {
  return NotImplemented;
}
Status GdipSetImageAttributesColorKeys(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                       ARGB colorLow, ARGB colorHigh) {
  return NotImplemented;
}
Status GdipSetImageAttributesOutputChannel(GpImageAttributes* imageattr, ColorAdjustType type,
                                           BOOL enableFlag, ColorChannelFlags channelFlags) {
  return NotImplemented;
}
Status GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* imageattr, ColorAdjustType type,
                                                       BOOL enableFlag, const WCHAR* colorProfileFilename) {
  return NotImplemented;
}
Status GdipSetImageAttributesRemapTable(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                        UINT mapSize, const ColorMap* map) {
  return NotImplemented;
}
Status GdipSetImageAttributesWrapMode(GpImageAttributes* imageAttr, WrapMode wrap, ARGB argb, BOOL clamp) {
  return NotImplemented;
}
Status GdipSetImageAttributesICMMode(GpImageAttributes* imageAttr, BOOL on) { return NotImplemented; }
Status GdipSetImageAttributesCachedBackground(GpImageAttributes* imageattr, BOOL enableFlag) {
  return NotImplemented;
}
Status GdipGetImageAttributesAdjustedPalette(GpImageAttributes* imageAttr, ColorPalette* colorPalette,
                                             ColorAdjustType colorAdjustType) {
  return NotImplemented;
}
