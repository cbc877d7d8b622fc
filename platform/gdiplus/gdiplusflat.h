#pragma once
// The flat API of the anti-aliased drawing library, as the platform publishes it. Every function
// answers a status; null handles and out-of-range arguments answer InvalidParameter, functions
// the library does not provide answer NotImplemented. The same functions are exported by name
// from the module "gdiplus.dll".

#include "platform/gdiplus/gdiplustypes.h"

// --- start-up and memory ---------------------------------------------------------------------

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Takes the token that GdiplusStartup wrote and answers no status. Each start-up needs its own
// shutdown, and graphics, brushes, images and the rest must be deleted first, because their delete
// calls need a running library.
void GdiplusShutdown(ULONG_PTR token);
// Belongs to a start-up that suppressed the library's background thread; the program then hooks
// and unhooks from its own message loop. The token written here is separate from the start-up
// token and goes only to GdipNotificationUnhook's counterpart below.
Status GdiplusNotificationHook(ULONG_PTR* token);
void GdiplusNotificationUnhook(ULONG_PTR token);
// Returns the memory itself instead of a status, so null is the only sign of failure. The block
// must go back through GdipFree, not through free or delete, since it may come from a different
// heap.
void* GdipAlloc(std::size_t size);
void GdipFree(void* ptr);

// --- graphics --------------------------------------------------------------------------------

Status GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
Status GdipCreateFromHDC2(HDC hdc, HANDLE hDevice, GpGraphics** graphics);
Status GdipCreateFromHWND(HWND hwnd, GpGraphics** graphics);
Status GdipCreateFromHWNDICM(HWND hwnd, GpGraphics** graphics);
// The device context or window the graphics was made on still belongs to the caller and must
// outlive it. Delete the graphics first, then release the context.
Status GdipDeleteGraphics(GpGraphics* graphics);
// Lends out a device context for plain GDI drawing. Until GdipReleaseDC gets the same handle back
// the graphics counts as busy and other calls on it fail, so keep the stretch between the two
// short and free of early returns.
Status GdipGetDC(GpGraphics* graphics, HDC* hdc);
Status GdipReleaseDC(GpGraphics* graphics, HDC hdc);
Status GdipFlush(GpGraphics* graphics, GpFlushIntention intention);
// Drawing then lands in the image's own pixels. The image must stay alive until this graphics is
// deleted, and images with a palette-indexed pixel format cannot be drawn on this way.
Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);

// Chooses between blending and overwriting. Half-transparent red 0x80FF0000 on opaque white gives
// about (255, 127, 127) when blended, since 255 * (1 - 128/255) = 127; in copy mode the pixel
// becomes 0x80FF0000 itself, alpha included.
Status GdipSetCompositingMode(GpGraphics* graphics, CompositingMode compositingMode);
Status GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* compositingMode);
Status GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality compositingQuality);
Status GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* compositingQuality);
// Shifts the starting point of hatch patterns and dithering, not the position of shapes. It
// matters when a window is repainted in pieces, where patterns would otherwise fail to meet at the
// seams.
Status GdipSetRenderingOrigin(GpGraphics* graphics, INT x, INT y);
Status GdipGetRenderingOrigin(GpGraphics* graphics, INT* x, INT* y);
// Governs the edges of lines, curves and filled shapes. Text ignores it and follows
// GdipSetTextRenderingHint instead.
Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode smoothingMode);
Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* smoothingMode);
// Decides whether pixel centres sit on whole coordinates or on halves. Without an offset pixel 0
// spans -0.5 to 0.5, so a smoothed fill starting at x = 0 covers half of it; with the half offset
// the pixel spans 0 to 1 and the edge is sharp.
Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode pixelOffsetMode);
Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* pixelOffsetMode);
Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode);
Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode);
Status GdipSetTextContrast(GpGraphics* graphics, UINT contrast);
Status GdipGetTextContrast(GpGraphics* graphics, UINT* contrast);
// The general settings (default, low, high quality) stand for concrete filters, so the getter may
// answer a different value from the one set. Save and restore what the getter answers, and don't
// compare it with the value passed in.
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode interpolationMode);
Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* interpolationMode);

// Replaces the mapping from world to page coordinates; page unit, page scale and resolution then
// map page to device. With a shift of 2 in x, inches as page unit and 96 dpi, world x = 1 becomes
// page 3 and device 288.
Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipResetWorldTransform(GpGraphics* graphics);
Status GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order);
// The order decides whether the step applies before or after the existing transform. On a graphics
// already scaled by 2, a shift of 10 takes x = 1 to (1 + 10) * 2 = 22 when prepended and to 1 * 2
// + 10 = 12 when appended.
Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order);
Status GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order);
// The angle is in degrees, not radians. Positive angles turn clockwise on screen, because y grows
// downwards.
Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order);
Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipResetPageTransform(GpGraphics* graphics);
Status GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
Status GdipGetPageScale(GpGraphics* graphics, REAL* scale);
// World units are not accepted here, since the page unit is what gives world-derived coordinates a
// physical size.
Status GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
// Multiplies on top of the page unit. In millimetres at 254 dpi one unit is 10 pixels, and a scale
// of 2 makes it 20.
Status GdipSetPageScale(GpGraphics* graphics, REAL scale);
Status GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
Status GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
// The destination space comes before the source space, and both have the same type, so swapped
// arguments compile and run the inverse mapping. The points are overwritten in place.
Status GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                           GpPointF* points, INT count);
// Results are stored as whole numbers, so a trip from world to device and back need not restore
// the starting points.
Status GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace destSpace, GpCoordinateSpace srcSpace,
                            GpPoint* points, INT count);
// The colour is both input and output: it is read as the wanted colour and overwritten with the
// closest one the device can show.
Status GdipGetNearestColor(GpGraphics* graphics, ARGB* argb);
// Answers a palette handle instead of a status, with null for failure. The caller owns the handle
// and frees it with DeleteObject.
HPALETTE GdipCreateHalftonePalette();

// Captures transform, clip and quality modes and writes a token for them. States behave as a
// stack: after saving A and then B, restoring A also discards B, so B's token can no longer be
// used.
Status GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
Status GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);
// Opens a nested drawing scope. Transforms set inside combine with the one in force at this call,
// and the outer clip still limits drawing, so nested code can set its own transform without
// knowing its surroundings. Close with GdipEndContainer and the token written here.
Status GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state);
Status GdipEndContainer(GpGraphics* graphics, GraphicsContainer state);

// --- clipping and visibility -----------------------------------------------------------------

Status GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* srcgraphics, CombineMode combineMode);
// The rectangle is in world coordinates and is placed by the transform in force now; changing the
// transform later does not move the clip on screen. With a clip spanning x 0 to 10, a rectangle
// from 5 to 20 leaves 5 to 10 when intersected and 5 to 20 when replacing.
Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                       CombineMode combineMode);
Status GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode combineMode);
Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode combineMode);
Status GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode combineMode);
// GDI regions are expressed in device units, unlike the rectangle and path variants, which take
// world coordinates.
Status GdipSetClipHrgn(GpGraphics* graphics, HRGN hRgn, CombineMode combineMode);
Status GdipResetClip(GpGraphics* graphics);
Status GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy);
Status GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy);
// Fills a region the caller has already created, as the single pointer shows; it does not make a
// new one.
Status GdipGetClip(GpGraphics* graphics, GpRegion* region);
Status GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect);
Status GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect);
Status GdipIsClipEmpty(GpGraphics* graphics, BOOL* result);
// Intersects the clip with the area that can be drawn on at all. On an unclipped 200 by 100 bitmap
// this is 0, 0, 200, 100, whereas GdipGetClipBounds answers the huge rectangle that stands for no
// limit.
Status GdipGetVisibleClipBounds(GpGraphics* graphics, GpRectF* rect);
Status GdipGetVisibleClipBoundsI(GpGraphics* graphics, GpRect* rect);
Status GdipIsVisibleClipEmpty(GpGraphics* graphics, BOOL* result);
Status GdipIsVisiblePoint(GpGraphics* graphics, REAL x, REAL y, BOOL* result);
Status GdipIsVisiblePointI(GpGraphics* graphics, INT x, INT y, BOOL* result);
// A rectangle counts as visible as soon as part of it meets the visible area, so TRUE does not
// mean that it is wholly inside.
Status GdipIsVisibleRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, BOOL* result);
Status GdipIsVisibleRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, BOOL* result);

// --- drawing ---------------------------------------------------------------------------------

Status GdipGraphicsClear(GpGraphics* graphics, ARGB color);
Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
// Joins consecutive points, so count points give count - 1 segments and at least two are needed.
// The last point is not joined to the first; GdipDrawPolygon does that.
Status GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
// The rectangle bounds the full ellipse the arc is cut from. Angles are degrees clockwise from the
// positive x axis: in a 100 by 100 box at the origin, start 0 and sweep 90 run from (100, 50) to
// (50, 100).
Status GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle);
Status GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                    REAL sweepAngle);
Status GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                      REAL x4, REAL y4);
Status GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3,
                       INT x4, INT y4);
// Neighbouring curves share an end point, so the count must be 1 plus a multiple of 3: 4 points
// make one curve, 7 make two.
Status GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawBeziersI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
// The stroke is centred on the edges, so the outline reaches past the given size. With a one-pixel
// pen and no smoothing, width 10 touches 11 pixel columns, whereas GdipFillRectangle with the same
// numbers covers 10.
Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
Status GdipDrawRectangles(GpGraphics* graphics, GpPen* pen, const GpRectF* rects, INT count);
Status GdipDrawRectanglesI(GpGraphics* graphics, GpPen* pen, const GpRect* rects, INT count);
Status GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
// Adds the two radii to the arc, so the outline is closed, unlike GdipDrawArc.
Status GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle);
Status GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                    REAL sweepAngle);
Status GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
Status GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
Status GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
// The curve passes through every point and tension sets how tightly: 0 gives straight segments,
// and 0.5 is what the variant without this argument uses.
Status GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension);
Status GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, REAL tension);
// Draws part of the curve while the neighbouring points still shape it. With count 6, offset 1 and
// 3 segments it runs from points[1] to points[4]; offset plus numberOfSegments may not exceed
// count - 1.
Status GdipDrawCurve3(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, INT offset,
                      INT numberOfSegments, REAL tension);
Status GdipDrawCurve3I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, INT offset,
                       INT numberOfSegments, REAL tension);
// Adds a segment from the last point back to the first, so count points give count segments, and
// at least three points are needed.
Status GdipDrawClosedCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawClosedCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
Status GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count,
                            REAL tension);
Status GdipDrawClosedCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count,
                             REAL tension);

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
Status GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, const GpRectF* rects, INT count);
Status GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count);
// The fill mode only matters where the outline crosses or overlaps itself. The centre of a
// five-pointed star drawn in one stroke stays empty in alternate mode and is filled in winding
// mode.
Status GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                       GpFillMode fillMode);
Status GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                        GpFillMode fillMode);
// Has no fill mode argument and fills in alternate mode.
Status GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count);
Status GdipFillPolygon2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count);
Status GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
Status GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                   REAL startAngle, REAL sweepAngle);
Status GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height,
                    REAL startAngle, REAL sweepAngle);
// The fill mode comes from the path itself; set it with GdipSetPathFillMode.
Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
Status GdipFillClosedCurve(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count);
Status GdipFillClosedCurveI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count);
Status GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                            REAL tension, GpFillMode fillMode);
Status GdipFillClosedCurve2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                             REAL tension, GpFillMode fillMode);
// An infinite region, which is what GdipCreateRegion makes, fills everything the clip lets
// through.
Status GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);

// Draws at the image's physical size, not one image pixel per device pixel. An image 300 pixels
// wide at 150 dpi is 2 inches and covers 192 pixels on a 96 dpi graphics. Use GdipDrawImageRect to
// fix the size.
Status GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y);
Status GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
// Three points place the image's upper-left, upper-right and lower-left corners, and the fourth
// corner follows as second + third - first. For (0, 0), (100, 0) and (20, 50) it is (120, 50),
// which shears the image.
Status GdipDrawImagePoints(GpGraphics* graphics, GpImage* image, const GpPointF* dstpoints, INT count);
Status GdipDrawImagePointsI(GpGraphics* graphics, GpImage* image, const GpPoint* dstpoints, INT count);
Status GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcx, REAL srcy,
                              REAL srcwidth, REAL srcheight, GpUnit srcUnit);
Status GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcx, INT srcy,
                               INT srcwidth, INT srcheight, GpUnit srcUnit);
// Stretches the source rectangle, measured in srcUnit, over the destination; 50 source units onto
// 200 give a factor of 4. The callback is polled while drawing and stops it by answering TRUE,
// which can leave the image partly drawn. Attributes, callback and its data may be null.
Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                             REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                             GpUnit srcUnit, const GpImageAttributes* imageAttributes,
                             DrawImageAbort callback, void* callbackData);
Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                              INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                              const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                              void* callbackData);
Status GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, const GpPointF* points, INT count,
                               REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                               const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                               void* callbackData);
Status GdipDrawImagePointsRectI(GpGraphics* graphics, GpImage* image, const GpPoint* points, INT count,
                                INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                                const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                                void* callbackData);

// Converts the bitmap to the format of this graphics' device so that it can be drawn quickly. It
// is a snapshot: later changes to the bitmap do not show in it, and after a change of display
// format it must be built again.
Status GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cachedBitmap);
Status GdipDeleteCachedBitmap(GpCachedBitmap* cachedBitmap);
// Pixels are copied without resampling, so the world transform may only shift; a scaled or rotated
// graphics makes the call fail.
Status GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cachedBitmap, INT x, INT y);

// --- text ------------------------------------------------------------------------------------

Status GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                      const GpRectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush);
// Lays the text out as GdipDrawString would and reports the box, the characters that fitted and
// the lines used. Pass the same font, rectangle and format to both calls or the results won't
// agree. A length of -1 means the string is null-terminated. The box includes some margin unless a
// typographic format is used.
Status GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                         const GpRectF* layoutRect, const GpStringFormat* stringFormat, GpRectF* boundingBox,
                         INT* codepointsFitted, INT* linesFilled);
// Writes one region for each range set through GdipSetStringFormatMeasurableCharacterRanges, in
// the same order. The regions must already exist, and regionCount must be at least the number of
// ranges.
Status GdipMeasureCharacterRanges(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                  const GpRectF* layoutRect, const GpStringFormat* stringFormat,
                                  INT regionCount, GpRegion** regions);
// Skips layout: no wrapping, alignment or trimming. The flags say whether the 16-bit values are
// characters or glyph indices, and whether positions holds a point for each or just the first, so
// the array's needed length depends on them.
Status GdipDrawDriverString(GpGraphics* graphics, const UINT16* text, INT length, const GpFont* font,
                            const GpBrush* brush, const GpPointF* positions, INT flags,
                            const GpMatrix* matrix);
Status GdipMeasureDriverString(GpGraphics* graphics, const UINT16* text, INT length, const GpFont* font,
                               const GpPointF* positions, INT flags, const GpMatrix* matrix,
                               GpRectF* boundingBox);

// A null collection means the installed fonts. Names added through GdipPrivateAddFontFile are
// found only when their own collection is passed.
Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                    GpFontFamily** fontFamily);
Status GdipDeleteFontFamily(GpFontFamily* fontFamily);
Status GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily);
Status GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily);
Status GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily);
Status GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily);
// The buffer must hold LF_FACESIZE characters, terminator included. The array size in the
// declaration is not enforced, because the parameter is really a plain pointer.
Status GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID language);
Status GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* isStyleAvailable);
// Metrics are in font design units and this value is the scale for them. With an em of 2048 and an
// ascent of 1854, a 16-pixel font rises 1854 * 16 / 2048, about 14.5 pixels, above the baseline.
Status GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* emHeight);
Status GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* cellAscent);
Status GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* cellDescent);
Status GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* lineSpacing);

Status GdipNewInstalledFontCollection(GpFontCollection** fontCollection);
Status GdipNewPrivateFontCollection(GpFontCollection** fontCollection);
// Takes the address of the collection pointer, unlike the other delete calls, which take the
// pointer itself.
Status GdipDeletePrivateFontCollection(GpFontCollection** fontCollection);
Status GdipGetFontCollectionFamilyCount(GpFontCollection* fontCollection, INT* numFound);
// numSought is the capacity of the array and numFound the number written. Get the capacity from
// GdipGetFontCollectionFamilyCount first.
Status GdipGetFontCollectionFamilyList(GpFontCollection* fontCollection, INT numSought,
                                       GpFontFamily* gpfamilies[], INT* numFound);
Status GdipPrivateAddFontFile(GpFontCollection* fontCollection, const WCHAR* filename);
Status GdipPrivateAddMemoryFont(GpFontCollection* fontCollection, const void* memory, INT length);

// emSize is read in the given unit, so the pixel size can depend on the target's resolution: 12
// points are 16 pixels at 96 dpi and 32 at 192.
Status GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font);
Status GdipCreateFontFromDC(HDC hdc, GpFont** font);
// A negative height in the LOGFONTW is the em height and a positive one the cell height, following
// GDI, so changing the sign changes the font's size. Fonts that are not TrueType are refused.
Status GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font);
Status GdipCloneFont(GpFont* font, GpFont** cloneFont);
Status GdipDeleteFont(GpFont* font);
Status GdipGetFamily(GpFont* font, GpFontFamily** family);
Status GdipGetFontStyle(GpFont* font, INT* style);
Status GdipGetFontSize(GpFont* font, REAL* size);
Status GdipGetFontUnit(GpFont* font, GpUnit* unit);
// Answers the line spacing, not the em size, using the resolution of the graphics. With an em of
// 2048 and a spacing of 2355, a 12-point font at 96 dpi gives 2355 * 16 / 2048, about 18.4 pixels.
Status GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height);
Status GdipGetFontHeightGivenDPI(const GpFont* font, REAL dpi, REAL* height);
Status GdipGetLogFontW(GpFont* font, GpGraphics* graphics, LOGFONTW* logfontW);

Status GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format);
Status GdipStringFormatGetGenericDefault(GpStringFormat** format);
Status GdipStringFormatGetGenericTypographic(GpStringFormat** format);
Status GdipDeleteStringFormat(GpStringFormat* format);
Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** newFormat);
// Replaces the whole set of flags. To add one, read the current set, combine it with the new bit
// and write the result back.
Status GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
Status GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags);
// Near and far follow the reading direction, so near is the right-hand side for right-to-left
// text. GdipSetStringFormatLineAlign does the same across the lines.
Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align);
Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align);
Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming);
// Controls how an ampersand is treated. "&File" is drawn as it stands, as File with the F
// underlined, or as File without the underline.
Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix);
Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* hotkeyPrefix);
// Each stop is a distance from the one before, not a position from the left edge. With an offset
// of 0, the stops 50 and 30 lie at 50 and 80.
Status GdipSetStringFormatTabStops(GpStringFormat* format, REAL firstTabOffset, INT count,
                                   const REAL* tabStops);
Status GdipGetStringFormatTabStops(const GpStringFormat* format, INT count, REAL* firstTabOffset,
                                   REAL* tabStops);
// Call this first to size the array that GdipGetStringFormatTabStops fills.
Status GdipGetStringFormatTabStopCount(const GpStringFormat* format, INT* count);
Status GdipSetStringFormatDigitSubstitution(GpStringFormat* format, LANGID language,
                                            StringDigitSubstitute substitute);
Status GdipGetStringFormatDigitSubstitution(const GpStringFormat* format, LANGID* language,
                                            StringDigitSubstitute* substitute);
Status GdipGetStringFormatMeasurableCharacterRangeCount(const GpStringFormat* format, INT* count);
Status GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT rangeCount,
                                                    const CharacterRange* ranges);

// --- pens ------------------------------------------------------------------------------------

Status GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
// The brush paints the stroke, so a gradient or texture shows through the line's shape. Width
// counts in the given unit: under a world scale of 3, a width of 2 is 6 pixels wide in world units
// and stays 2 in pixel units.
Status GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
Status GdipClonePen(GpPen* pen, GpPen** clonepen);
Status GdipDeletePen(GpPen* pen);
Status GdipSetPenWidth(GpPen* pen, REAL width);
Status GdipGetPenWidth(GpPen* pen, REAL* width);
Status GdipSetPenUnit(GpPen* pen, GpUnit unit);
Status GdipGetPenUnit(GpPen* pen, GpUnit* unit);
// The digits are part of the exported name, so programs that find the function by name depend on
// them. Sets both ends and the dash cap in one step.
Status GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap);
Status GdipSetPenStartCap(GpPen* pen, GpLineCap startCap);
Status GdipSetPenEndCap(GpPen* pen, GpLineCap endCap);
Status GdipSetPenDashCap197819(GpPen* pen, GpDashCap dashCap);
Status GdipGetPenStartCap(GpPen* pen, GpLineCap* startCap);
Status GdipGetPenEndCap(GpPen* pen, GpLineCap* endCap);
Status GdipGetPenDashCap197819(GpPen* pen, GpDashCap* dashCap);
Status GdipSetPenLineJoin(GpPen* pen, GpLineJoin lineJoin);
Status GdipGetPenLineJoin(GpPen* pen, GpLineJoin* lineJoin);
// Limits how far a sharp corner may stick out, as a multiple of the pen width. The ratio is 1 /
// sin(angle / 2): about 1.41 for a right angle and 11.5 for 10 degrees, so a limit of 10 cuts the
// second one short.
Status GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit);
Status GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit);
Status GdipSetPenMode(GpPen* pen, GpPenAlignment penMode);
Status GdipGetPenMode(GpPen* pen, GpPenAlignment* penMode);
// Deforms the pen tip, not the line's path; the translation part has no effect. With scales of 1
// and 4, horizontal lines come out four times as thick as vertical ones.
Status GdipSetPenTransform(GpPen* pen, GpMatrix* matrix);
Status GdipGetPenTransform(GpPen* pen, GpMatrix* matrix);
Status GdipResetPenTransform(GpPen* pen);
Status GdipMultiplyPenTransform(GpPen* pen, const GpMatrix* matrix, GpMatrixOrder order);
Status GdipTranslatePenTransform(GpPen* pen, REAL dx, REAL dy, GpMatrixOrder order);
Status GdipScalePenTransform(GpPen* pen, REAL sx, REAL sy, GpMatrixOrder order);
Status GdipRotatePenTransform(GpPen* pen, REAL angle, GpMatrixOrder order);
Status GdipSetPenColor(GpPen* pen, ARGB argb);
// Only meaningful for a pen with a solid fill; check GdipGetPenFillType first when the pen may
// carry another brush.
Status GdipGetPenColor(GpPen* pen, ARGB* argb);
Status GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
Status GdipGetPenBrushFill(GpPen* pen, GpBrush** brush);
Status GdipGetPenFillType(GpPen* pen, GpPenType* type);
Status GdipGetPenDashStyle(GpPen* pen, GpDashStyle* dashstyle);
Status GdipSetPenDashStyle(GpPen* pen, GpDashStyle dashstyle);
Status GdipGetPenDashOffset(GpPen* pen, REAL* offset);
// Counted in pen widths, like the dash array. With dashes {3, 1}, width 2 and offset 1, the line
// starts 2 units into the pattern and its first dash is 4 long.
Status GdipSetPenDashOffset(GpPen* pen, REAL offset);
Status GdipGetPenDashCount(GpPen* pen, INT* count);
// Entries alternate dash and gap in multiples of the pen width and must be positive. {3, 1} with
// width 2 draws 6 and skips 2. Setting an array also switches the dash style to custom.
Status GdipSetPenDashArray(GpPen* pen, const REAL* dash, INT count);
Status GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count);
Status GdipGetPenCompoundCount(GpPen* pen, INT* count);
Status GdipSetPenCompoundArray(GpPen* pen, const REAL* dash, INT count);
Status GdipGetPenCompoundArray(GpPen* pen, REAL* dash, INT count);

// --- brushes ---------------------------------------------------------------------------------

Status GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush);
// Serves every kind of brush, since solid, hatch, texture and gradient brushes have no delete call
// of their own here.
Status GdipDeleteBrush(GpBrush* brush);
// Check the kind before casting to one of the specific brush types, because their functions expect
// exactly that kind.
Status GdipGetBrushType(GpBrush* brush, GpBrushType* type);

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
Status GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
Status GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);

// Style and colours are fixed at creation, as only getters follow; to change one, create a new
// brush. The pattern keeps its size in pixels whatever the world transform, and starts from the
// rendering origin.
Status GdipCreateHatchBrush(GpHatchStyle hatchstyle, ARGB forecol, ARGB backcol, GpHatch** brush);
Status GdipGetHatchStyle(GpHatch* brush, GpHatchStyle* hatchstyle);
Status GdipGetHatchForegroundColor(GpHatch* brush, ARGB* forecol);
Status GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* backcol);

Status GdipCreateTexture(GpImage* image, GpWrapMode wrapmode, GpTexture** texture);
Status GdipCreateTexture2(GpImage* image, GpWrapMode wrapmode, REAL x, REAL y, REAL width, REAL height,
                          GpTexture** texture);
Status GdipCreateTexture2I(GpImage* image, GpWrapMode wrapmode, INT x, INT y, INT width, INT height,
                           GpTexture** texture);
// There is no wrap mode argument here, as the attributes carry it; see
// GdipSetImageAttributesWrapMode. The rectangle selects the part of the image used as the tile.
Status GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y,
                           REAL width, REAL height, GpTexture** texture);
Status GdipCreateTextureIAI(GpImage* image, const GpImageAttributes* imageAttributes, INT x, INT y, INT width,
                            INT height, GpTexture** texture);
Status GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix);
Status GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix);
Status GdipResetTextureTransform(GpTexture* brush);
Status GdipMultiplyTextureTransform(GpTexture* brush, const GpMatrix* matrix, GpMatrixOrder order);
Status GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, GpMatrixOrder order);
Status GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order);
Status GdipRotateTextureTransform(GpTexture* brush, REAL angle, GpMatrixOrder order);
// Decides what lies beyond the first tile. With a tile 10 wide, x = 13 shows the tile at 3 when
// repeating and at 7 when flipped in x; when clamped nothing is painted there.
Status GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrapmode);
Status GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrapmode);
Status GdipGetTextureImage(GpTexture* brush, GpImage** image);

// Colour changes along the line between the points and is constant at right angles to it. From (0,
// 0) to (100, 0), x = 25 holds a quarter of color2, and beyond the ends the wrap mode repeats the
// run. The points must differ, and clamping is not accepted.
Status GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                           GpWrapMode wrapMode, GpLineGradient** lineGradient);
Status GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
                            GpWrapMode wrapMode, GpLineGradient** lineGradient);
Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                   GpWrapMode wrapMode, GpLineGradient** lineGradient);
Status GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                    GpWrapMode wrapMode, GpLineGradient** lineGradient);
// With isAngleScalable the angle is adapted to the rectangle's proportions; otherwise it is used
// as given, in degrees clockwise from the x axis.
Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
                                            BOOL isAngleScalable, GpWrapMode wrapMode,
                                            GpLineGradient** lineGradient);
Status GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
                                             BOOL isAngleScalable, GpWrapMode wrapMode,
                                             GpLineGradient** lineGradient);
Status GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2);
// Writes two values, start then end colour, so the pointer must refer to an array of two.
Status GdipGetLineColors(GpLineGradient* brush, ARGB* colors);
Status GdipGetLineRect(GpLineGradient* brush, GpRectF* rect);
Status GdipGetLineRectI(GpLineGradient* brush, GpRect* rect);
Status GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL useGammaCorrection);
Status GdipGetLineGammaCorrection(GpLineGradient* brush, BOOL* useGammaCorrection);
Status GdipGetLineBlendCount(GpLineGradient* brush, INT* count);
Status GdipGetLineBlend(GpLineGradient* brush, REAL* blend, REAL* positions, INT count);
Status GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count);
Status GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count);
Status GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions, INT count);
// Gives a colour at each position in place of the two-colour run, so the colours from creation no
// longer show. At least two entries are needed, the first at 0 and the last at 1.
Status GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count);
Status GdipSetLineSigmaBlend(GpLineGradient* brush, REAL focus, REAL scale);
// The end colour peaks at focus with a share of scale and falls off evenly on both sides. Over a
// length of 100, focus 0.25 and scale 0.8 put 80% of color2 at 25 and none at 0 or 100. The sigma
// variant follows a bell curve instead.
Status GdipSetLineLinearBlend(GpLineGradient* brush, REAL focus, REAL scale);
Status GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrapmode);
Status GdipGetLineWrapMode(GpLineGradient* brush, GpWrapMode* wrapmode);
Status GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix);
Status GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix);
Status GdipResetLineTransform(GpLineGradient* brush);
Status GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, GpMatrixOrder order);
Status GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, GpMatrixOrder order);
Status GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, GpMatrixOrder order);
Status GdipRotateLineTransform(GpLineGradient* brush, REAL angle, GpMatrixOrder order);

Status GdipCreatePathGradient(const GpPointF* points, INT count, GpWrapMode wrapMode,
                              GpPathGradient** polyGradient);
Status GdipCreatePathGradientI(const GpPoint* points, INT count, GpWrapMode wrapMode,
                               GpPathGradient** polyGradient);
Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** polyGradient);
Status GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colors);
Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colors);
Status GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* color, INT* count);
// count is read as the number of colours offered and written back as the number used, so don't
// pass a constant or reuse it unchecked. There may be no more colours than boundary points; with
// fewer, the last one serves the remaining points.
Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* color, INT* count);
Status GdipGetPathGradientPath(GpPathGradient* brush, GpPath* path);
Status GdipSetPathGradientPath(GpPathGradient* brush, const GpPath* path);
Status GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* points);
Status GdipGetPathGradientCenterPointI(GpPathGradient* brush, GpPoint* points);
Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* points);
Status GdipSetPathGradientCenterPointI(GpPathGradient* brush, const GpPoint* points);
Status GdipGetPathGradientRect(GpPathGradient* brush, GpRectF* rect);
Status GdipGetPathGradientRectI(GpPathGradient* brush, GpRect* rect);
Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
Status GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count);
Status GdipSetPathGradientGammaCorrection(GpPathGradient* brush, BOOL useGammaCorrection);
Status GdipGetPathGradientGammaCorrection(GpPathGradient* brush, BOOL* useGammaCorrection);
Status GdipGetPathGradientBlendCount(GpPathGradient* brush, INT* count);
Status GdipGetPathGradientBlend(GpPathGradient* brush, REAL* blend, REAL* positions, INT count);
// Positions run from the boundary at 0 to the centre point at 1, so a list written for a line
// brush from start to end reads here from outside to inside.
Status GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* blend, const REAL* positions, INT count);
Status GdipGetPathGradientPresetBlendCount(GpPathGradient* brush, INT* count);
Status GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend, REAL* positions, INT count);
Status GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions,
                                      INT count);
Status GdipSetPathGradientSigmaBlend(GpPathGradient* brush, REAL focus, REAL scale);
Status GdipSetPathGradientLinearBlend(GpPathGradient* brush, REAL focus, REAL scale);
Status GdipGetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode* wrapmode);
Status GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrapmode);
Status GdipGetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
Status GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
Status GdipResetPathGradientTransform(GpPathGradient* brush);
Status GdipMultiplyPathGradientTransform(GpPathGradient* brush, const GpMatrix* matrix, GpMatrixOrder order);
Status GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, GpMatrixOrder order);
Status GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, GpMatrixOrder order);
Status GdipRotatePathGradientTransform(GpPathGradient* brush, REAL angle, GpMatrixOrder order);
Status GdipGetPathGradientFocusScales(GpPathGradient* brush, REAL* xScale, REAL* yScale);
// Enlarges the centre from a point to a scaled copy of the boundary filled with the centre colour.
// On a 200 by 100 shape, 0.5 and 0.25 give a core of 100 by 25.
Status GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL xScale, REAL yScale);

// --- paths -----------------------------------------------------------------------------------

Status GdipCreatePath(GpFillMode brushMode, GpPath** path);
// The two arrays run in parallel, one type byte per point: 0 starts a figure, 1 ends a line, 3
// belongs to a Bezier curve, and adding 0x80 closes the figure. A triangle is 0, 1, 0x81.
Status GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, GpFillMode fillMode,
                       GpPath** path);
Status GdipCreatePath2I(const GpPoint* points, const BYTE* types, INT count, GpFillMode fillMode,
                        GpPath** path);
Status GdipClonePath(GpPath* path, GpPath** clonePath);
Status GdipDeletePath(GpPath* path);
Status GdipResetPath(GpPath* path);
Status GdipGetPointCount(GpPath* path, INT* count);
Status GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
Status GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
Status GdipGetPathPointsI(GpPath* path, GpPoint* points, INT count);
Status GdipGetPathFillMode(GpPath* path, GpFillMode* fillmode);
Status GdipSetPathFillMode(GpPath* path, GpFillMode fillmode);
// The caller provides both arrays inside the structure, sized by GdipGetPointCount, and sets its
// count before calling.
Status GdipGetPathData(GpPath* path, GpPathData* pathData);
// Begins a new figure without closing the current one. Without it the next open piece is joined to
// the last point by a line.
Status GdipStartPathFigure(GpPath* path);
Status GdipClosePathFigure(GpPath* path);
Status GdipClosePathFigures(GpPath* path);
Status GdipSetPathMarker(GpPath* path);
Status GdipClearPathMarkers(GpPath* path);
Status GdipReversePath(GpPath* path);
Status GdipGetPathLastPoint(GpPath* path, GpPointF* lastPoint);

// If the current figure is open, a connecting line is added first: (0, 0)-(10, 0) followed by (20,
// 5)-(30, 5) also yields the segment from (10, 0) to (20, 5).
Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
Status GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count);
// Stored as Bezier curves of at most 90 degrees each, so the points read back from the path are
// not the arguments passed in. A quarter turn becomes one curve with four points.
Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle);
Status GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
Status GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                         REAL y4);
Status GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
Status GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathBeziersI(GpPath* path, const GpPoint* points, INT count);
Status GdipAddPathCurve(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathCurveI(GpPath* path, const GpPoint* points, INT count);
Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension);
Status GdipAddPathCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension);
Status GdipAddPathCurve3(GpPath* path, const GpPointF* points, INT count, INT offset, INT numberOfSegments,
                         REAL tension);
Status GdipAddPathCurve3I(GpPath* path, const GpPoint* points, INT count, INT offset, INT numberOfSegments,
                          REAL tension);
Status GdipAddPathClosedCurve(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathClosedCurveI(GpPath* path, const GpPoint* points, INT count);
Status GdipAddPathClosedCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension);
Status GdipAddPathClosedCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension);
Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height);
Status GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count);
Status GdipAddPathRectanglesI(GpPath* path, const GpRect* rects, INT count);
Status GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height);
Status GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle);
Status GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count);
// With connect set, the first added figure continues the path's last figure through a joining
// line, provided both are open; otherwise it stays separate.
Status GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect);
// Adds glyph outlines as geometry, so it takes family, style and size in place of a font. emSize
// is in the path's own units, not points; for a point size, convert first, for example 12 points
// to 16 at 96 dpi.
Status GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family, INT style,
                         REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format);
Status GdipAddPathStringI(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family,
                          INT style, REAL emSize, const GpRect* layoutRect, const GpStringFormat* format);

// Replaces curves by line segments that stray from them by at most flatness; smaller values mean
// more points. The curves cannot be recovered, so clone the path first if they are still needed.
// The matrix may be null.
Status GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness);
Status GdipWindingModeOutline(GpPath* path, GpMatrix* matrix, REAL flatness);
// Replaces the path with the outline of the area the pen would cover, so filling it afterwards
// looks like stroking the original.
Status GdipWidenPath(GpPath* nativePath, GpPen* pen, GpMatrix* matrix, REAL flatness);
Status GdipWarpPath(GpPath* path, GpMatrix* matrix, const GpPointF* points, INT count, REAL srcx, REAL srcy,
                    REAL srcwidth, REAL srcheight, INT warpMode, REAL flatness);
Status GdipTransformPath(GpPath* path, GpMatrix* matrix);
// With a pen the box grows to take in the stroke, including its joins and caps; with null it
// covers the bare geometry.
Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
Status GdipGetPathWorldBoundsI(GpPath* path, GpRect* bounds, const GpMatrix* matrix, const GpPen* pen);
Status GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);
Status GdipIsVisiblePathPointI(GpPath* path, INT x, INT y, GpGraphics* graphics, BOOL* result);
// Tests the stroke the pen would draw, whereas GdipIsVisiblePathPoint tests the filled interior. A
// point in the middle of a large rectangle passes that test and fails this one.
Status GdipIsOutlineVisiblePathPoint(GpPath* path, REAL x, REAL y, GpPen* pen, GpGraphics* graphics,
                                     BOOL* result);
Status GdipIsOutlineVisiblePathPointI(GpPath* path, INT x, INT y, GpPen* pen, GpGraphics* graphics,
                                      BOOL* result);

// --- matrices --------------------------------------------------------------------------------

Status GdipCreateMatrix(GpMatrix** matrix);
// Points are row vectors: x' = m11 * x + m21 * y + dx and y' = m12 * x + m22 * y + dy. The
// elements 2, 0, 0, 3, 5, 7 take (1, 1) to (7, 10).
Status GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
// dstplg points to three corners: upper-left, upper-right, lower-left. Mapping a 10 by 10
// rectangle at the origin to (0, 0), (20, 0), (0, 30) gives scales of 2 and 3.
Status GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix);
Status GdipCreateMatrix3I(const GpRect* rect, const GpPoint* dstplg, GpMatrix** matrix);
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix);
Status GdipDeleteMatrix(GpMatrix* matrix);
Status GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
// The output array needs room for six values, in the order GdipSetMatrixElements takes them.
Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* matrixOut);
Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order);
Status GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, GpMatrixOrder order);
Status GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order);
Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order);
Status GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, GpMatrixOrder order);
// Works in place and fails when m11 * m22 - m12 * m21 is zero, as for 1, 2, 2, 4. Ask
// GdipIsMatrixInvertible beforehand if the elements come from outside.
Status GdipInvertMatrix(GpMatrix* matrix);
Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count);
Status GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count);
// Leaves out dx and dy, as suits directions and sizes. The matrix 2, 0, 0, 3, 5, 7 takes (1, 1) to
// (2, 3) here, not to (7, 10).
Status GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count);
Status GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count);
Status GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result);
Status GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result);
Status GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* matrix2, BOOL* result);

// --- regions ---------------------------------------------------------------------------------

Status GdipCreateRegion(GpRegion** region);
Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region);
Status GdipCreateRegionRectI(const GpRect* rect, GpRegion** region);
Status GdipCreateRegionPath(GpPath* path, GpRegion** region);
Status GdipCreateRegionRgnData(const BYTE* regionData, INT size, GpRegion** region);
Status GdipCreateRegionHrgn(HRGN hRgn, GpRegion** region);
Status GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion);
Status GdipDeleteRegion(GpRegion* region);
Status GdipSetInfinite(GpRegion* region);
Status GdipSetEmpty(GpRegion* region);
// The region is the left operand and receives the result. For a region spanning 0 to 10 and a
// rectangle 5 to 20, exclude leaves 0 to 5, complement leaves 10 to 20, and xor keeps both of
// those parts.
Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode combineMode);
Status GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode combineMode);
Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode combineMode);
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* region2, CombineMode combineMode);
Status GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy);
Status GdipTranslateRegionI(GpRegion* region, INT dx, INT dy);
Status GdipTransformRegion(GpRegion* region, GpMatrix* matrix);
Status GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect);
Status GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* rect);
// Converts to a new GDI region in device units, using the graphics' transform. The caller frees it
// with DeleteObject. An infinite region comes back as a null handle, which GDI also reads as no
// clipping.
Status GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hRgn);
Status GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
Status GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
Status GdipIsEqualRegion(GpRegion* region, GpRegion* region2, GpGraphics* graphics, BOOL* result);
Status GdipGetRegionDataSize(GpRegion* region, UINT* bufferSize);
// Writes a byte form that GdipCreateRegionRgnData can read back. Get the buffer size from
// GdipGetRegionDataSize, and ask again if the region has changed since.
Status GdipGetRegionData(GpRegion* region, BYTE* buffer, UINT bufferSize, UINT* sizeFilled);
Status GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result);
Status GdipIsVisibleRegionPointI(GpRegion* region, INT x, INT y, GpGraphics* graphics, BOOL* result);
Status GdipIsVisibleRegionRect(GpRegion* region, REAL x, REAL y, REAL width, REAL height,
                               GpGraphics* graphics, BOOL* result);
Status GdipIsVisibleRegionRectI(GpRegion* region, INT x, INT y, INT width, INT height, GpGraphics* graphics,
                                BOOL* result);
Status GdipGetRegionScansCount(GpRegion* region, UINT* count, GpMatrix* matrix);
// Breaks the region into rectangles after applying the matrix. Use the same matrix in
// GdipGetRegionScansCount when sizing the array, because rotation or scaling changes how many
// there are.
Status GdipGetRegionScans(GpRegion* region, GpRectF* rects, INT* count, GpMatrix* matrix);
Status GdipGetRegionScansI(GpRegion* region, GpRect* rects, INT* count, GpMatrix* matrix);

// --- images ----------------------------------------------------------------------------------

Status GdipLoadImageFromStream(IStream* stream, GpImage** image);
// The file stays open and locked until the image is disposed, as pixels may be decoded late. To
// overwrite or delete the file meanwhile, copy the pixels into another bitmap and dispose this
// one.
Status GdipLoadImageFromFile(const WCHAR* filename, GpImage** image);
Status GdipLoadImageFromStreamICM(IStream* stream, GpImage** image);
Status GdipLoadImageFromFileICM(const WCHAR* filename, GpImage** image);
Status GdipCloneImage(GpImage* image, GpImage** cloneImage);
// Also the way to release a GpBitmap, which has no delete call of its own.
Status GdipDisposeImage(GpImage* image);
// The encoder is named by the class identifier from GdipGetImageEncoders, not by the format
// identifier that GdipGetImageRawFormat answers. Saving onto the file the image was loaded from
// fails because of the lock.
Status GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                           const EncoderParameters* encoderParams);
Status GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                             const EncoderParameters* encoderParams);
// Continues a multi-frame file begun by a save call whose parameters asked for several frames. Add
// the frames in order, then finish with a call whose parameters request the flush.
Status GdipSaveAdd(GpImage* image, const EncoderParameters* encoderParams);
Status GdipSaveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters* encoderParams);
Status GdipGetImageBounds(GpImage* image, GpRectF* srcRect, GpUnit* srcUnit);
Status GdipGetImageDimension(GpImage* image, REAL* width, REAL* height);
Status GdipGetImageType(GpImage* image, ImageType* type);
Status GdipGetImageWidth(GpImage* image, UINT* width);
Status GdipGetImageHeight(GpImage* image, UINT* height);
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
Status GdipGetImageFlags(GpImage* image, UINT* flags);
Status GdipGetImageRawFormat(GpImage* image, GUID* format);
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
Status GdipGetImageThumbnail(GpImage* image, UINT thumbWidth, UINT thumbHeight, GpImage** thumbImage,
                             GetThumbnailImageAbort callback, void* callbackData);
Status GdipGetEncoderParameterListSize(GpImage* image, const CLSID* clsidEncoder, UINT* size);
Status GdipGetEncoderParameterList(GpImage* image, const CLSID* clsidEncoder, UINT size,
                                   EncoderParameters* buffer);
Status GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count);
Status GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensionIDs, UINT count);
// Step three of four: count the dimensions, list them, count the frames in one, then select a
// frame. Frame indices start at 0, so a three-page image takes 0 to 2.
Status GdipImageGetFrameCount(GpImage* image, const GUID* dimensionID, UINT* count);
Status GdipImageSelectActiveFrame(GpImage* image, const GUID* dimensionID, UINT frameIndex);
// Changes the image in place. Quarter turns swap the sides, so 640 by 480 becomes 480 by 640 and
// sizes read earlier no longer hold.
Status GdipImageRotateFlip(GpImage* image, RotateFlipType rfType);
Status GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size);
Status GdipSetImagePalette(GpImage* image, const ColorPalette* palette);
Status GdipGetImagePaletteSize(GpImage* image, INT* size);
Status GdipGetPropertyCount(GpImage* image, UINT* numOfProperty);
Status GdipGetPropertyIdList(GpImage* image, UINT numOfProperty, PROPID* list);
Status GdipGetPropertyItemSize(GpImage* image, PROPID propId, UINT* size);
// The buffer takes the structure followed by its value, to which the structure points. Allocate
// the size that GdipGetPropertyItemSize answers, not sizeof, and keep the block whole while the
// value is in use.
Status GdipGetPropertyItem(GpImage* image, PROPID propId, UINT propSize, PropertyItem* buffer);
Status GdipGetPropertySize(GpImage* image, UINT* totalBufferSize, UINT* numProperties);
Status GdipGetAllPropertyItems(GpImage* image, UINT totalBufferSize, UINT numProperties,
                               PropertyItem* allItems);
Status GdipRemovePropertyItem(GpImage* image, PROPID propId);
Status GdipSetPropertyItem(GpImage* image, const PropertyItem* item);
Status GdipImageForceValidation(GpImage* image);

Status GdipGetImageDecodersSize(UINT* numDecoders, UINT* size);
// size is in bytes and exceeds numDecoders times the structure size, because names and patterns
// follow the array in the same block. Pass both numbers exactly as GdipGetImageDecodersSize wrote
// them.
Status GdipGetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders);
Status GdipGetImageEncodersSize(UINT* numEncoders, UINT* size);
Status GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

Status GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
Status GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap);
Status GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap);
Status GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap);
// stride is the bytes per row and must be a multiple of 4: 5 pixels at 24 bits take 15 bytes,
// rounded up to 16. With a null scan0 the library allocates the pixels; otherwise the caller's
// buffer is used directly and must outlive the bitmap.
Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                 GpBitmap** bitmap);
Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap);
Status GdipCreateBitmapFromGdiDib(const BITMAPINFO* gdiBitmapInfo, void* gdiBitmapData, GpBitmap** bitmap);
Status GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE hpal, GpBitmap** bitmap);
// Transparent parts are blended onto the background colour. The caller owns the new handle and
// frees it with DeleteObject.
Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbmReturn, ARGB background);
Status GdipCreateBitmapFromHICON(HICON hicon, GpBitmap** bitmap);
Status GdipCreateHICONFromBitmap(GpBitmap* bitmap, HICON* hbmReturn);
Status GdipCreateBitmapFromResource(HINSTANCE hInstance, const WCHAR* lpBitmapName, GpBitmap** bitmap);
Status GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* srcBitmap,
                           GpBitmap** dstBitmap);
Status GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* srcBitmap,
                            GpBitmap** dstBitmap);
// Gives direct access to the pixels, converted to the requested format. Step between rows by the
// stride in lockedBitmapData, not by width times pixel size, since rows can be padded or run
// upwards.
Status GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                          BitmapData* lockedBitmapData);
// Needs the same structure that the lock filled. Changes made in a converted copy reach the bitmap
// only here, so without this call they can be lost and the bitmap stays locked.
Status GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData);
Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
Status GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
// Changes the recorded resolution and leaves the pixels alone. It still alters the size at which
// GdipDrawImage draws the bitmap: doubling the dpi halves it.
Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);

// --- image attributes ------------------------------------------------------------------------

Status GdipCreateImageAttributes(GpImageAttributes** imageattr);
Status GdipCloneImageAttributes(const GpImageAttributes* imageattr, GpImageAttributes** cloneImageattr);
Status GdipDisposeImageAttributes(GpImageAttributes* imageattr);
Status GdipSetImageAttributesToIdentity(GpImageAttributes* imageattr, ColorAdjustType type);
Status GdipResetImageAttributes(GpImageAttributes* imageattr, ColorAdjustType type);
// Channels run from 0 to 1 and form a row vector with a fifth element of 1, so the last row adds
// constants: 0.2 in its red column adds 51 of 255. The flags decide whether greys are left alone
// or go through grayMatrix.
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                         const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                                         ColorMatrixFlags flags);
// Pushes each channel to its minimum or maximum. With 0.5, a channel value of 200 becomes 255 and
// one of 100 becomes 0.
Status GdipSetImageAttributesThreshold(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                       REAL threshold);
Status GdipSetImageAttributesGamma(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                   REAL gamma);
// Switches adjustment off for the category without discarding its settings; passing FALSE brings
// them back into effect.
Status GdipSetImageAttributesNoOp(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag);
// A pixel turns fully transparent when red, green and blue each lie between the matching parts of
// the two colours, so every part of colorLow must not exceed that of colorHigh.
Status GdipSetImageAttributesColorKeys(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                       ARGB colorLow, ARGB colorHigh);
Status GdipSetImageAttributesOutputChannel(GpImageAttributes* imageattr, ColorAdjustType type,
                                           BOOL enableFlag, ColorChannelFlags channelFlags);
Status GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* imageattr, ColorAdjustType type,
                                                       BOOL enableFlag, const WCHAR* colorProfileFilename);
// Replaces exact matches only, alpha included, so blended edge pixels keep their old colour.
// mapSize counts the entries, not bytes.
Status GdipSetImageAttributesRemapTable(GpImageAttributes* imageattr, ColorAdjustType type, BOOL enableFlag,
                                        UINT mapSize, const ColorMap* map);
// Applies where the source rectangle reaches past the image. In clamp mode those pixels take the
// argb colour; in the tiling modes the image repeats and argb has no effect.
Status GdipSetImageAttributesWrapMode(GpImageAttributes* imageAttr, WrapMode wrap, ARGB argb, BOOL clamp);
Status GdipSetImageAttributesICMMode(GpImageAttributes* imageAttr, BOOL on);
Status GdipSetImageAttributesCachedBackground(GpImageAttributes* imageattr, BOOL enableFlag);
// Rewrites the palette's entries in place with the adjustments of the given category, so pass a
// copy if the original colours are still needed.
Status GdipGetImageAttributesAdjustedPalette(GpImageAttributes* imageAttr, ColorPalette* colorPalette,
                                             ColorAdjustType colorAdjustType);
