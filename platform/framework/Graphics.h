#pragma once
// The framework's graphics: fonts, pens and brushes that make their GDI objects on demand, the
// canvas that selects them into a device context only when a drawing call needs them, and the
// graphic classes (bitmaps, icons, pictures) that draw themselves on a canvas.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/framework/Colors.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/RecursiveLock.h"
#include "platform/framework/Streams.h"
#include "platform/framework/Types.h"
#include "platform/gdi/wingdi.h"

KX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
KX_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

namespace Consts {
inline constexpr const char16_t* SNoCanvasHandle = u"Canvas does not allow drawing";
inline constexpr const char16_t* SInvalidBitmap = u"Bitmap image is not valid";
inline constexpr const char16_t* SInvalidIcon = u"Icon image is not valid";
inline constexpr const char16_t* SInvalidPixelFormat = u"Invalid pixel format";
inline constexpr const char16_t* SScanLine = u"Scan line index out of range";
inline constexpr const char16_t* SUnknownExtension = u"Unknown picture file extension (.%s)";
inline constexpr const char16_t* SUnknownClipboardFormat = u"Unsupported clipboard format";
inline constexpr const char16_t* SChangeIconSize = u"Cannot change the size of an icon";
inline constexpr const char16_t* SResNotFound = u"Resource %s not found";
} // namespace Consts

class TCanvas;
class TBitmap;
class TGraphic;

// --- fonts, pens, brushes ---------------------------------------------------------------------

KX_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
using TFontStyles = TSet<TFontStyle>;
KX_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed);
KX_ENUM(TFontQuality, fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType,
        fqClearTypeNatural);
using TFontCharset = BYTE;
using TFontName = String;

KX_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle,
        psAlternate);
KX_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
        pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor);
// The binary raster operation of each pen mode, in the order of TPenMode.
inline constexpr int PenModes[16] = {R2_BLACK,       R2_WHITE,       R2_NOP,         R2_NOT,
                                     R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                     R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,    R2_NOTMERGEPEN,
                                     R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};

KX_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross);

// The font every new TFont starts from.
struct TFontData {
  int Height = 0;
  TFontPitch Pitch = fpDefault;
  TFontStyles Style;
  TFontCharset Charset = DEFAULT_CHARSET;
  int Orientation = 0;
  TFontQuality Quality = fqDefault;
  TFontName Name;
};
const TFontData& DefFontData();
// Logical pixels per inch of the screen (96 here).
int ScreenLogPixels();

// Base of TFont, TPen and TBrush: an owned GDI object made from the object's data on first use
// and dropped when the data changes.
class TGraphicsObject : public TPersistent {
  KX_CLASS(TGraphicsObject, TPersistent)
  ~TGraphicsObject() override;

  TNotifyEvent OnChange;
  // A canvas's lock, taken while the handle is made, so another thread cannot change the
  // object halfway (set by the canvas that owns it).
  TRecursiveLock* GetOwnerCriticalSection() const { return FOwnerLock; }
  void SetOwnerCriticalSection(TRecursiveLock* AValue) { FOwnerLock = AValue; }
  bool HandleAllocated() const { return FHandle != nullptr; }

protected:
  virtual void Changed();
  // The GDI object, made by MakeHandle when there is none.
  HGDIOBJ GetGdiHandle();
  // Adopts a GDI object made elsewhere (owned from now on) without a change of the data.
  void AdoptHandle(HGDIOBJ AHandle);
  // Drops the GDI object after telling the listeners, so a canvas can deselect it first.
  void DataChanged();
  virtual HGDIOBJ MakeHandle() = 0;

private:
  HGDIOBJ FHandle = nullptr;
  TRecursiveLock* FOwnerLock = nullptr;
};

class TFont : public TGraphicsObject {
  KX_CLASS(TFont, TGraphicsObject)
  TFont();

  void Assign(TPersistent* ASource) override;

  HFONT GetHandle();
  // Takes over the font (it is deleted with this object); the data are read from it.
  void SetHandle(HFONT AValue);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  int GetHeight() const { return FData.Height; }
  void SetHeight(int AValue);
  // Points: -Height * 72 / PixelsPerInch, rounded as MulDiv rounds.
  int GetSize() const;
  void SetSize(int AValue);
  const TFontName& GetName() const { return FData.Name; }
  void SetName(const TFontName& AValue);
  TFontStyles GetStyle() const { return FData.Style; }
  void SetStyle(TFontStyles AValue);
  TFontPitch GetPitch() const { return FData.Pitch; }
  void SetPitch(TFontPitch AValue);
  TFontCharset GetCharset() const { return FData.Charset; }
  void SetCharset(TFontCharset AValue);
  int GetOrientation() const { return FData.Orientation; }
  void SetOrientation(int AValue);
  TFontQuality GetQuality() const { return FData.Quality; }
  void SetQuality(TFontQuality AValue);
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int AValue) { FPixelsPerInch = AValue > 0 ? AValue : FPixelsPerInch; }
  // The LOGFONTW the handle is (or will be) made from.
  LOGFONTW GetLogFont() const;

protected:
  HGDIOBJ MakeHandle() override;

private:
  void SetData(const TFontData& AData);
  TFontData FData;
  TColor FColor = clWindowText;
  int FPixelsPerInch;
};

class TPen : public TGraphicsObject {
  KX_CLASS(TPen, TGraphicsObject)
  TPen() = default;

  void Assign(TPersistent* ASource) override;

  HPEN GetHandle();
  void SetHandle(HPEN AValue);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode AValue);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle AValue);
  int GetWidth() const { return FWidth; }
  void SetWidth(int AValue);

protected:
  HGDIOBJ MakeHandle() override;

private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
};

class TBrush : public TGraphicsObject {
  KX_CLASS(TBrush, TGraphicsObject)
  TBrush() = default;
  ~TBrush() override;

  void Assign(TPersistent* ASource) override;

  HBRUSH GetHandle();
  void SetHandle(HBRUSH AValue);
  // Setting a colour makes a clear brush solid.
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle AValue);
  // A pattern brush of that bitmap (not owned; the pattern is taken when the handle is made).
  TBitmap* GetBitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* AValue);

protected:
  HGDIOBJ MakeHandle() override;

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

// --- the canvas ----------------------------------------------------------------------------------

KX_ENUM(TCanvasStates, csHandleValid, csFontValid, csPenValid, csBrushValid);
using TCanvasState = TSet<TCanvasStates>;
KX_ENUM(TFillStyle, fsSurface, fsBorder);
KX_ENUM(TCanvasOrientation, coLeftToRight, coRightToLeft);
using TCopyMode = DWORD;

constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
  KX_CLASS(TCanvas, TPersistent)
  TCanvas();
  ~TCanvas() override;

  // The device context with the font, pen and brush selected; reading it makes one
  // (CreateHandle) when there is none.
  HDC GetHandle();
  // Takes a DC drawn on from now on (the caller keeps owning it); the objects are selected again
  // on the next drawing call.
  void SetHandle(HDC AValue);
  bool HandleAllocated() const { return FHandle != nullptr; }

  void Lock();
  void Unlock();
  bool TryLock();
  int GetLockCount() const { return FLockCount; }

  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TPen* GetPen() const { return FPen; }
  void SetPen(TPen* AValue) { FPen->Assign(AValue); }
  TBrush* GetBrush() const { return FBrush; }
  void SetBrush(TBrush* AValue) { FBrush->Assign(AValue); }
  TCopyMode GetCopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode AValue) { FCopyMode = AValue; }
  // The current position of the DC.
  TPoint GetPenPos();
  void SetPenPos(const TPoint& AValue) { MoveTo(AValue.X, AValue.Y); }
  // The clip box in logical coordinates.
  TRect GetClipRect();
  // ExtTextOutW options added to every TextOut and TextRect (ETO_RTLREADING and the like).
  int GetTextFlags() const { return FTextFlags; }
  void SetTextFlags(int AValue) { FTextFlags = AValue; }
  TCanvasOrientation GetCanvasOrientation();
  TColor GetPixel(int X, int Y);
  void SetPixel(int X, int Y, TColor AValue);

  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void ArcTo(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  // Copies the bitmap's Source rectangle to Dest; pixels of AColor take the brush (or, with a
  // clear brush, leave what is there).
  void BrushCopy(const TRect& ADest, TBitmap* ABitmap, const TRect& ASource, TColor AColor);
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void CopyRect(const TRect& ADest, TCanvas* ACanvas, const TRect& ASource);
  void Draw(int X, int Y, TGraphic* AGraphic);
  void Draw(int X, int Y, TGraphic* AGraphic, BYTE AOpacity);
  void DrawFocusRect(const TRect& ARect);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& ARect) { Ellipse(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }
  void FillRect(const TRect& ARect);
  void FloodFill(int X, int Y, TColor AColor, TFillStyle AFillStyle);
  void FrameRect(const TRect& ARect);
  void LineTo(int X, int Y);
  void MoveTo(int X, int Y);
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Polygon(const std::vector<TPoint>& APoints) { Polygon(APoints.data(), int(APoints.size())); }
  void Polygon(const TPoint* APoints, int ACount);
  void Polyline(const std::vector<TPoint>& APoints) { Polyline(APoints.data(), int(APoints.size())); }
  void Polyline(const TPoint* APoints, int ACount);
  void PolyBezier(const std::vector<TPoint>& APoints) { PolyBezier(APoints.data(), int(APoints.size())); }
  void PolyBezier(const TPoint* APoints, int ACount);
  void PolyBezierTo(const std::vector<TPoint>& APoints) { PolyBezierTo(APoints.data(), int(APoints.size())); }
  void PolyBezierTo(const TPoint* APoints, int ACount);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& ARect) { Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }
  // Deselects the drawing objects, so they are selected again on the next drawing call.
  void Refresh();
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void RoundRect(const TRect& ARect, int CX, int CY) {
    RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, CX, CY);
  }
  void StretchDraw(const TRect& ARect, TGraphic* AGraphic);
  TSize TextExtent(const String& AText);
  int TextHeight(const String& AText) { return TextExtent(AText).cy; }
  // Draws at (X, Y) and moves the pen position past the text.
  void TextOut(int X, int Y, const String& AText);
  // Draws at (X, Y) clipped to ARect; the rectangle is filled with the brush unless it is clear.
  void TextRect(const TRect& ARect, int X, int Y, const String& AText);
  int TextWidth(const String& AText) { return TextExtent(AText).cx; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Makes the DC and the listed drawing objects valid; raises "Canvas does not allow drawing"
  // when no DC can be had.
  void RequiredState(TCanvasState AReqState);
  TCanvasState GetState() const { return FState; }

protected:
  virtual void Changed();
  virtual void Changing();
  // Gives the canvas a DC when it has none; a plain canvas has nowhere to get one.
  virtual void CreateHandle() {}

private:
  void CreateFont();
  void CreatePen();
  void CreateBrush();
  void DeselectHandles();
  void FontChanged(TObject* ASender);
  void PenChanged(TObject* ASender);
  void BrushChanged(TObject* ASender);

  HDC FHandle = nullptr;
  TCanvasState FState;
  TFont* FFont;
  TPen* FPen;
  TBrush* FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  int FTextFlags = 0;
  TRecursiveLock FLock;
  int FLockCount = 0;
};

// --- graphics ------------------------------------------------------------------------------------

class TGraphic : public TInterfacedPersistent {
  KX_CLASS(TGraphic, TInterfacedPersistent)
  TGraphic() = default;

  virtual void LoadFromFile(const String& AFileName);
  virtual void SaveToFile(const String& AFileName);
  virtual void LoadFromStream(TStream* AStream) = 0;
  virtual void SaveToStream(TStream* AStream) = 0;
  // Clipboard exchange in the platform's formats; graphics without one raise
  // "Unsupported clipboard format".
  virtual void LoadFromClipboardFormat(WORD AFormat, HANDLE AData, HPALETTE APalette);
  virtual void SaveToClipboardFormat(WORD& AFormat, HANDLE& AData, HPALETTE& APalette);
  virtual bool Equals(TGraphic* AGraphic);

  virtual bool GetEmpty() = 0;
  virtual int GetHeight() = 0;
  virtual int GetWidth() = 0;
  virtual void SetHeight(int AValue) = 0;
  virtual void SetWidth(int AValue) = 0;
  virtual void SetSize(int AWidth, int AHeight);
  virtual HPALETTE GetPalette() { return nullptr; }
  virtual void SetPalette(HPALETTE) {}
  virtual bool GetTransparent() { return FTransparent; }
  virtual void SetTransparent(bool AValue);
  bool GetModified() const { return FModified; }
  virtual void SetModified(bool AValue);

  TNotifyEvent OnChange;

protected:
  friend class TCanvas;
  friend class TPicture;
  virtual void Changed(TObject* ASender);
  void DefineProperties(TFiler* AFiler) override;
  virtual void Draw(TCanvas* ACanvas, const TRect& ARect) = 0;
  // Draws with a constant opacity; the base blends a copy drawn by Draw.
  virtual void DrawTransparent(TCanvas* ACanvas, const TRect& ARect, BYTE AOpacity);
  // The stored "Data": the graphic's own stream, as SaveToStream writes it.
  virtual void ReadData(TStream* AStream);
  virtual void WriteData(TStream* AStream);

  bool FTransparent = false;

private:
  bool FModified = false;
};
using TGraphicClass = TClassOf<TGraphic>;

KX_ENUM(TBitmapHandleType, bmDIB, bmDDB);
KX_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom);
KX_ENUM(TTransparentMode, tmAuto, tmFixed);

class TBitmap : public TGraphic {
  KX_CLASS(TBitmap, TGraphic)
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;

  void Assign(TPersistent* ASource) override;
  void LoadFromStream(TStream* AStream) override;
  // A bitmap file (the platform's file header, then the DIB) with rows bottom-up.
  void SaveToStream(TStream* AStream) override;
  // RT_BITMAP resources of a module (0: the program).
  void LoadFromResourceName(HINSTANCE AInstance, const String& AResName);
  void LoadFromResourceID(HINSTANCE AInstance, int AResID);
  void LoadFromClipboardFormat(WORD AFormat, HANDLE AData, HPALETTE APalette) override;
  void SaveToClipboardFormat(WORD& AFormat, HANDLE& AData, HPALETTE& APalette) override;

  TCanvas* GetCanvas();
  // The bitmap handle; reading it makes the bitmap (again, after Dormant).
  HBITMAP GetHandle();
  // Takes over a bitmap (deleted with this object).
  void SetHandle(HBITMAP AValue);
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded() { GetHandle(); }
  // Gives the bitmap away: the caller owns it and this bitmap is empty.
  HBITMAP ReleaseHandle();
  TBitmapHandleType GetHandleType() const { return FHandleType; }
  void SetHandleType(TBitmapHandleType AValue);
  TPixelFormat GetPixelFormat() const;
  void SetPixelFormat(TPixelFormat AValue);
  bool GetMonochrome() const { return FBitsPerPixel == 1 && FHandleType == bmDDB; }
  void SetMonochrome(bool AValue);
  // A monochrome mask: TransparentColor white, every other colour black.
  HBITMAP GetMaskHandle();
  HBITMAP ReleaseMaskHandle();
  // Turns the bitmap into its mask of ATransparentColor.
  void Mask(TColor ATransparentColor);
  // The first byte of a row of pixels (row 0 at the top), for DIBs: a DDB becomes a DIB.
  void* ScanLine(int ARow);
  // Keeps the pixels in memory and lets the GDI bitmap go; the next use makes it again.
  void Dormant();
  bool IsDormant() const { return !FHandle && FSaved != nullptr; }
  // Lets go of a memory copy that the GDI bitmap makes unnecessary.
  void FreeImage();

  bool GetEmpty() override;
  int GetHeight() override { return FHeight; }
  int GetWidth() override { return FWidth; }
  void SetHeight(int AValue) override { SetSize(FWidth, AValue); }
  void SetWidth(int AValue) override { SetSize(AValue, FHeight); }
  // Keeps the pixels both sizes share; new ones are white. Negative extents count as 0.
  void SetSize(int AWidth, int AHeight) override;
  HPALETTE GetPalette() override { return FPalette; }
  void SetPalette(HPALETTE AValue) override;
  // The colour that is left out when drawn transparently, as a palette-relative RGB value:
  // fixed, or the bottom-left pixel (white for a monochrome bitmap).
  TColor GetTransparentColor();
  void SetTransparentColor(TColor AValue);
  TTransparentMode GetTransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode AValue);
  bool Equals(TGraphic* AGraphic) override;

protected:
  void Changed(TObject* ASender) override;
  virtual void Changing(TObject* ASender);
  void Draw(TCanvas* ACanvas, const TRect& ARect) override;
  void DrawTransparent(TCanvas* ACanvas, const TRect& ARect, BYTE AOpacity) override;
  // "Data": an Int32 size, then the bitmap file.
  void ReadData(TStream* AStream) override;
  void WriteData(TStream* AStream) override;

private:
  friend class TBitmapCanvas;
  friend class TBrush;
  // Replaces the image by a new GDI bitmap of that size and format with the old pixels copied in.
  void Rebuild(int AWidth, int AHeight, TBitmapHandleType AType, int ABits, bool AMono, DWORD ACompression);
  void ReadBitmapFile(TStream* AStream, std::int64_t ASize);
  void WriteBitmapFile(TStream* AStream);
  void LoadDIB(const std::uint8_t* AData, std::size_t ASize, std::int64_t ABitsOffset);
  void FreeHandles();
  void FreeContext();
  void ReadHandleInfo();

  HBITMAP FHandle = nullptr;
  HBITMAP FMaskHandle = nullptr;
  bool FMaskValid = false;
  HPALETTE FPalette = nullptr;
  TCanvas* FCanvas = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  TBitmapHandleType FHandleType = bmDDB;
  int FBitsPerPixel = 0; // 0: the device's
  DWORD FCompression = BI_RGB;
  DWORD FMasks[3] = {0, 0, 0};  // a DIB's bit fields
  bool FTopDown = false;        // a DIB section adopted with SetHandle may run top-down
  std::vector<RGBQUAD> FColors; // a DIB's colour table
  void* FBits = nullptr;        // a DIB section's bits, bottom-up
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::unique_ptr<TMemoryStream> FSaved; // the pixels of a dormant bitmap, as a bitmap file
};

class TIcon : public TGraphic {
  KX_CLASS(TIcon, TGraphic)
  TIcon();
  ~TIcon() override;

  void Assign(TPersistent* ASource) override;
  // An icon file (the platform's directory and images); the image nearest to the requested size
  // (SetSize before loading, else the system icon size) with the most colours is taken.
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;
  void LoadFromResourceName(HINSTANCE AInstance, const String& AResName);

  HICON GetHandle();
  void SetHandle(HICON AValue);
  bool HandleAllocated() const { return FHandle != nullptr; }
  HICON ReleaseHandle();

  bool GetEmpty() override { return !FHandle && FData.empty(); }
  int GetHeight() override;
  int GetWidth() override;
  void SetHeight(int AValue) override;
  void SetWidth(int AValue) override;
  bool GetTransparent() override { return true; }
  void SetTransparent(bool) override {}

protected:
  void Draw(TCanvas* ACanvas, const TRect& ARect) override;

private:
  void NewImage(HICON AHandle, std::vector<std::uint8_t> AData);
  HICON FHandle = nullptr;
  std::vector<std::uint8_t> FData; // the file the icon was loaded from, saved again as it was
  int FRequestedWidth = 0;
  int FRequestedHeight = 0;
  int FWidth = 0;
  int FHeight = 0;
};

// A holder of any graphic, which finds the graphic class by file extension.
class TPicture : public TInterfacedPersistent {
  KX_CLASS(TPicture, TInterfacedPersistent)
  TPicture();
  ~TPicture() override;

  void Assign(TPersistent* ASource) override;
  void LoadFromFile(const String& AFileName);
  void SaveToFile(const String& AFileName);
  // The stream's first bytes decide the graphic class (bitmap, icon, or a registered class that
  // says it can load the stream).
  void LoadFromStream(TStream* AStream);
  void SaveToStream(TStream* AStream);

  // The graphic, made a bitmap (icon) first when it is another class.
  TBitmap* GetBitmap();
  void SetBitmap(TBitmap* AValue) { SetGraphic(AValue); }
  TIcon* GetIcon();
  void SetIcon(TIcon* AValue) { SetGraphic(AValue); }
  TGraphic* GetGraphic() const { return FGraphic; }
  // Takes a copy of AValue (a new graphic of its class, assigned).
  void SetGraphic(TGraphic* AValue);
  int GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
  int GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

  static void RegisterFileFormat(const String& AExtension, const String& ADescription, TGraphicClass AGraphicClass);
  static void UnregisterGraphicClass(TGraphicClass AClass);
  // The class registered for the extension (without the dot, compared without case), or null.
  static TGraphicClass FindGraphicClass(const String& AExtension);
  // "Description (*.ext)|*.ext|..." of the registered formats of that class (null: all).
  static String GraphicFilter(TGraphicClass AGraphicClass);
  static bool SupportsClipboardFormat(WORD AFormat);
  static void RegisterClipboardFormat(WORD AFormat, TGraphicClass AGraphicClass);

  TNotifyEvent OnChange;

protected:
  virtual void Changed(TObject* ASender);
  void DefineProperties(TFiler* AFiler) override;

private:
  void ForceType(TGraphicClass AClass);
  void ReadData(TStream* AStream);
  void WriteData(TStream* AStream);
  TGraphic* FGraphic = nullptr;
};

// Graphics classes that can load a stream say so here, for TPicture.LoadFromStream.
using TGraphicStreamCheck = bool (*)(TStream* AStream);
void RegisterGraphicStreamCheck(TGraphicClass AClass, TGraphicStreamCheck ACheck);

// --- helpers ---------------------------------------------------------------------------------

// Draws ASrcRect of ASrcDC into ADest of ADstDC leaving out the pixels where AMaskDC (a
// monochrome mask, 1 = transparent) is set.
void TransparentStretchBlt(HDC ADstDC, int ADstX, int ADstY, int ADstW, int ADstH, HDC ASrcDC, int ASrcX, int ASrcY,
                           int ASrcW, int ASrcH, HDC AMaskDC, int AMaskX, int AMaskY);
// An 8 by 8 checker of the two colours, AFgColor where row and column are both even or both odd:
// the brush pattern of dotted frames. Shared and never freed by the caller.
TBitmap* AllocPatternBitmap(TColor ABkColor, TColor AFgColor);
// Bytes of a DIB row of that width and depth, aligned to AAlign bits.
int BytesPerScanline(int APixelsPerScanline, int ABitsPerPixel, int AAlignment);
