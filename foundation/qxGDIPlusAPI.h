/*
 * Ties the GDI+ flat API to the rest of the library. One macro list names the functions, and its
 * expansions give both the pointer table and the lookups that fill it. Callers ask
 * qxGdiPlusAvailable before they use qxGdip, since the pointers start out null, and pass the
 * statuses they get to qxGPCheck. TqxGPBase routes the allocation of its descendants through the
 * same table. The encoder ids are filled on request from the codecs that GDI+ reports, and
 * qxGDIPlusAPIUnit registers the shutdown.
 */
#pragma once
// The anti-aliased drawing library, bound at run time: "gdiplus.dll" is loaded by name on first
// need, its entry points bound and the library started once. While it is missing or incomplete
// qxGdiPlusAvailable answers false and the library's users leave their drawing to others. Every
// status other than Ok becomes an EqxGdipException through qxGPCheck.

#include "foundation/qxExceptions.h"
#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/Object.h"
#include "platform/framework/Types.h"
// The declarations give the bound entries their types; calls go through qxGdip.
#include "platform/gdiplus/gdiplusflat.h"

// The text takes one argument, the status as an integer, which the exception's constructor formats
// into it. A string added to this block needs an offset of its own from the base.
KX_RESOURCESTRING(sqxGdipInvalidOperation, qxGDIPlusAPIStrsBase + 0);

// The entries bound by name, in the order they are looked up.
#define QX_GDIPLUS_ENTRIES(X)                                                                                \
  X(GdipAlloc)                                                                                               \
  X(GdipFree)                                                                                                \
  X(GdiplusStartup)                                                                                          \
  X(GdiplusShutdown)                                                                                         \
  X(GdipCloneBrush)                                                                                          \
  X(GdipDeleteBrush)                                                                                         \
  X(GdipGetBrushType)                                                                                        \
  X(GdipCreateSolidFill)                                                                                     \
  X(GdipSetSolidFillColor)                                                                                   \
  X(GdipGetSolidFillColor)                                                                                   \
  X(GdipCreateLineBrushFromRectI)                                                                            \
  X(GdipGetLineRectI)                                                                                        \
  X(GdipSetLineColors)                                                                                       \
  X(GdipGetLineColors)                                                                                       \
  X(GdipSetLineWrapMode)                                                                                     \
  X(GdipGetLineWrapMode)                                                                                     \
  X(GdipCreateHatchBrush)                                                                                    \
  X(GdipGetHatchStyle)                                                                                       \
  X(GdipGetHatchForegroundColor)                                                                             \
  X(GdipGetHatchBackgroundColor)                                                                             \
  X(GdipCreatePen1)                                                                                          \
  X(GdipCreatePen2)                                                                                          \
  X(GdipClonePen)                                                                                            \
  X(GdipDeletePen)                                                                                           \
  X(GdipGetPenFillType)                                                                                      \
  X(GdipSetPenBrushFill)                                                                                     \
  X(GdipGetPenBrushFill)                                                                                     \
  X(GdipSetPenColor)                                                                                         \
  X(GdipGetPenColor)                                                                                         \
  X(GdipSetPenMode)                                                                                          \
  X(GdipGetPenMode)                                                                                          \
  X(GdipSetPenWidth)                                                                                         \
  X(GdipGetPenWidth)                                                                                         \
  X(GdipGetPenDashStyle)                                                                                     \
  X(GdipSetPenDashStyle)                                                                                     \
  X(GdipCreateFromHDC)                                                                                       \
  X(GdipDeleteGraphics)                                                                                      \
  X(GdipGetDC)                                                                                               \
  X(GdipReleaseDC)                                                                                           \
  X(GdipGraphicsClear)                                                                                       \
  X(GdipDrawLineI)                                                                                           \
  X(GdipDrawLinesI)                                                                                          \
  X(GdipFillRectangleI)                                                                                      \
  X(GdipDrawArcI)                                                                                            \
  X(GdipDrawBezierI)                                                                                         \
  X(GdipDrawRectangleI)                                                                                      \
  X(GdipDrawEllipseI)                                                                                        \
  X(GdipDrawPieI)                                                                                            \
  X(GdipDrawPolygonI)                                                                                        \
  X(GdipDrawCurve2I)                                                                                         \
  X(GdipDrawClosedCurve2I)                                                                                   \
  X(GdipFillPolygonI)                                                                                        \
  X(GdipFillEllipseI)                                                                                        \
  X(GdipFillPieI)                                                                                            \
  X(GdipFillClosedCurveI)                                                                                    \
  X(GdipLoadImageFromStream)                                                                                 \
  X(GdipCreateBitmapFromFile)                                                                                \
  X(GdipCreateBitmapFromStream)                                                                              \
  X(GdipCreateBitmapFromStreamICM)                                                                           \
  X(GdipCreateHBITMAPFromBitmap)                                                                             \
  X(GdipLoadImageFromFile)                                                                                   \
  X(GdipGetImageDimension)                                                                                   \
  X(GdipDrawImageRectI)                                                                                      \
  X(GdipDisposeImage)                                                                                        \
  X(GdipGetImageEncodersSize)                                                                                \
  X(GdipGetImageEncoders)                                                                                    \
  X(GdipSaveImageToStream)                                                                                   \
  X(GdipCreateBitmapFromHBITMAP)                                                                             \
  X(GdipIsVisibleRect)                                                                                       \
  X(GdipIsVisibleRectI)                                                                                      \
  X(GdipGetVisibleClipBoundsI)                                                                               \
  X(GdipGetEncoderParameterListSize)                                                                         \
  X(GdipGetEncoderParameterList)                                                                             \
  X(GdipCreateBitmapFromGdiDib)                                                                              \
  X(GdipCreateBitmapFromScan0)                                                                               \
  X(GdipBitmapLockBits)                                                                                      \
  X(GdipBitmapUnlockBits)                                                                                    \
  X(GdipDrawImageRectRectI)                                                                                  \
  X(GdipDrawImageRectRect)                                                                                   \
  X(GdipDrawImagePointRect)                                                                                  \
  X(GdipCloneImage)                                                                                          \
  X(GdipCreateTexture2I)                                                                                     \
  X(GdipCreateImageAttributes)                                                                               \
  X(GdipDisposeImageAttributes)                                                                              \
  X(GdipSetImageAttributesColorMatrix)                                                                       \
  X(GdipSetImageAttributesWrapMode)                                                                          \
  X(GdipAddPathArc)                                                                                          \
  X(GdipAddPathLine)                                                                                         \
  X(GdipClosePathFigure)                                                                                     \
  X(GdipCreatePath)                                                                                          \
  X(GdipDeletePath)                                                                                          \
  X(GdipDrawPath)                                                                                            \
  X(GdipFillPath)                                                                                            \
  X(GdipStartPathFigure)                                                                                     \
  X(GdipSetInterpolationMode)                                                                                \
  X(GdipGetInterpolationMode)                                                                                \
  X(GdipCreateCachedBitmap)                                                                                  \
  X(GdipDeleteCachedBitmap)                                                                                  \
  X(GdipDrawCachedBitmap)                                                                                    \
  X(GdipCreateBitmapFromGraphics)                                                                            \
  X(GdipGetImageGraphicsContext)                                                                             \
  X(GdipGetImageWidth)                                                                                       \
  X(GdipGetImageHeight)                                                                                      \
  X(GdipSetCompositingMode)                                                                                  \
  X(GdipGetCompositingMode)                                                                                  \
  X(GdipSetCompositingQuality)                                                                               \
  X(GdipGetCompositingQuality)                                                                               \
  X(GdipSetSmoothingMode)                                                                                    \
  X(GdipGetSmoothingMode)                                                                                    \
  X(GdipCloneBitmapAreaI)                                                                                    \
  X(GdipGetImageRawFormat)                                                                                   \
  X(GdipCreateRegion)                                                                                        \
  X(GdipDeleteRegion)                                                                                        \
  X(GdipGetClip)                                                                                             \
  X(GdipResetClip)                                                                                           \
  X(GdipSetClipRegion)                                                                                       \
  X(GdipSetClipRectI)

// The bound entries: one procedure pointer per function of the flat API, null until bound.
struct TqxGdiPlusEntries {
// For GdipFree this gives decltype(&::GdipFree) GdipFree = nullptr. The leading colons pick the
// global function, because the member has the same name. decltype does not evaluate its operand,
// so naming a function here makes no link-time reference to it.
#define QX_GDIPLUS_ENTRY(Name) decltype(&::Name) Name = nullptr;
  // qxBindGdiPlus expands the same list and turns each name into the string it looks up, so a name
  // has to match the exported one exactly. Adding a name gives both the member and its lookup. It
  // also makes the function compulsory: if the loaded library lacks it, binding fails as a whole.
  QX_GDIPLUS_ENTRIES(QX_GDIPLUS_ENTRY)
#undef QX_GDIPLUS_ENTRY
};
// Every drawing call of the library goes through these.
extern TqxGdiPlusEntries qxGdip;

// A failed drawing call with its status.
class EqxGdipException : public EqxException {
public:
  // Builds the message from the number of the status, so InvalidParameter, which is 2, appears in
  // the text as 2.
  explicit EqxGdipException(Status AStatus);
  String ClassName() const override { return u"EqxGdipException"; }
  Status GetStatus() const { return FStatus; }

private:
  // Kept apart from the message so that a handler can tell statuses apart without reading the
  // text.
  Status FStatus;
};

// The root of the library's drawing objects: its instances live in the drawing library's memory
// while the library is available.
class TqxGPBase : public TObject {
  KX_CLASS(TqxGPBase, TObject)
  TqxGPBase();
  // Descendants inherit this operator, so ASize is the size of the whole derived object. With a
  // header of 16 bytes, an object of 40 bytes takes a block of 56, and the returned address lies
  // 16 bytes into it. Arrays made with new[] and objects that are locals or members do not pass
  // through here. If neither allocator has memory, the global operator new throws std::bad_alloc.
  static void* operator new(std::size_t ASize);
  // Null is ignored. Any other pointer must come from the operator new above, because the code
  // steps back over the header to find the real start of the block and its allocator. The header
  // decides, not whether the library is available now, since an object made before GDI+ was bound
  // may be freed after it.
  static void operator delete(void* APointer) noexcept;
  // Tells where the memory came from when the object was built; binding or unbinding the library
  // later does not change it. It is false for an object from the ordinary heap and for one that is
  // a local variable or a member.
  bool GetIsGPUsed() const { return FIsGPUsed; }

protected:
  // The constructor's initialiser takes precedence over this false: it compares the object's
  // address with the one operator new has just noted. A descendant has to keep this class at the
  // start of its layout, or the addresses differ and the flag stays false.
  bool FIsGPUsed = false;
};

// Binds the library on first use (and tries again on every call while it is missing).
// AShowError: callers of the skins pass false; no message is shown either way.
bool qxGdiPlusAvailable(bool AShowError = false);
// Raises EqxGdipException for any status but Ok.
Status qxGPCheck(Status AStatus);
// A 32-bit premultiplied bitmap of that size (caller disposes it).
GpBitmap* qxGPCreateBitmap(int AWidth, int AHeight);
// Only the size of R counts: a rectangle from (10, 20) to (110, 70) gives a bitmap of 100 by 50
// pixels, whose own origin is (0, 0). An empty rectangle asks for a size of zero, which GDI+
// refuses, so the call raises EqxGdipException. The caller disposes the bitmap.
GpBitmap* qxGPCreateBitmapOfRect(const TRect& R);
// 0 for clNone; otherwise the colour (system colours resolved) with that alpha.
ARGB qxGPColor(TColor AColor, BYTE AAlpha = 255);
// Takes a width and a height where TRect holds right and bottom edges: 10, 20, 100, 50 describes
// the area that ends at x 110 and y 70.
GpRect qxGPMakeRect(int X, int Y, int AWidth, int AHeight);

// The encoders' class ids by MIME type, looked up once.
extern TGUID qxBMPEncoderClsid;
// All zero until qxInitImageEncoders or qxGPEnsureEncoderClsid fills it, so one of them has to run
// before an image is saved with it. The same holds for the other ids.
extern TGUID qxPNGEncoderClsid;
extern TGUID qxJPEGEncoderClsid;
extern TGUID qxTIFFEncoderClsid;
extern TGUID qxGIFEncoderClsid;
// Looks up BMP, PNG, JPEG, TIFF and GIF in that order and raises EqxGdipException at the first one
// that is not found. The ids before it keep their values and those after it are not tried. A
// further call skips the ids already set and tries the missing one again.
void qxInitImageEncoders();
// AClsid is input as well as output: a value whose first eight bytes are not all zero counts as
// found and is left alone, without asking GDI+. Otherwise the codecs are searched, and a failed
// search raises EqxGdipException.
void qxGPEnsureEncoderClsid(const String& AMimeType, TGUID& AClsid);
// Reports failure by status rather than by exception. Ok means AClsid was set from the first codec
// whose MIME type matches, ignoring case; otherwise AClsid keeps its value and the status is
// GenericError, whatever GDI+ itself returned. It binds the library if necessary and lists the
// codecs anew on each call, which qxGPEnsureEncoderClsid avoids for an id already set.
Status qxGPFindEncoderClsid(const String& AMimeType, TGUID& AClsid);

// Does nothing when the library is already running. Failure is not raised: a missing module, a
// missing entry, a refused startup or a refused hook just leaves the library unavailable. Callers
// that need the outcome use qxGdiPlusAvailable, which calls this and returns it.
void qxBindGdiPlus();
// May be called when binding failed or did not happen: GDI+ is then not shut down, and a module
// that was loaded is still freed. GDI+ objects have to be disposed before it. A later
// qxGdiPlusAvailable loads and starts the library afresh.
void qxUnbindGdiPlus();

// Initialising the unit does not itself load GDI+; it hands the loader two procedures, one that
// marks the library unavailable and qxUnbindGdiPlus for the end.
extern const TqxUnit qxGDIPlusAPIUnit;

namespace detail {
// The module name the library is loaded by; tests point it at a module that is not there.
extern const char16_t* gdiplus_module_name;
} // namespace detail
