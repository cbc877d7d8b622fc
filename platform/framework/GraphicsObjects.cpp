// Fonts, pens and brushes: their data, published properties and the GDI objects made from them.

#include <algorithm>
#include <cstring>

#include "platform/framework/Graphics.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"

// Keeps the state of fonts, pens and brushes and turns it into GDI objects on demand. Most setters
// store a value and drop the handle through DataChanged; the next GetHandle reaches GetGdiHandle,
// which has the class's MakeHandle build an object from the current fields. SetHandle runs the
// other way: it reads the fields out of a given GDI object, then AdoptHandle makes that object the
// held one. FHandle is owned, so whoever passes a handle in must not delete it.
KX_CLASS_INFO(TGraphicsObject) {}

KX_CLASS_INFO(TFont) {
  C.Property(u"Charset", &TFont::GetCharset, &TFont::SetCharset).Default(DEFAULT_CHARSET);
  C.Property(u"Color", &TFont::GetColor, &TFont::SetColor).NoDefault();
  C.Property(u"Height", &TFont::GetHeight, &TFont::SetHeight).NoDefault();
  C.Property(u"Name", &TFont::GetName, &TFont::SetName);
  C.Property(u"Orientation", &TFont::GetOrientation, &TFont::SetOrientation).Default(0);
  C.Property(u"Pitch", &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
  // Size is Height expressed in points, so only Height needs to be stored.
  C.Property(u"Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
  C.Property(u"Style", &TFont::GetStyle, &TFont::SetStyle).Default(TFontStyles{});
  C.Property(u"Quality", &TFont::GetQuality, &TFont::SetQuality).Default(fqDefault);
}

KX_CLASS_INFO(TPen) {
  C.Property(u"Color", &TPen::GetColor, &TPen::SetColor).Default(clBlack);
  C.Property(u"Mode", &TPen::GetMode, &TPen::SetMode).Default(pmCopy);
  C.Property(u"Style", &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
  C.Property(u"Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

KX_CLASS_INFO(TBrush) {
  C.Property(u"Color", &TBrush::GetColor, &TBrush::SetColor).Default(clWhite);
  C.Property(u"Style", &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid);
}

int ScreenLogPixels() { return 96; }

const TFontData& DefFontData() {
  static const TFontData data = [] {
    TFontData d;
    // A negative height asks GDI for character height instead of cell height. 8 points at 96
    // pixels per inch are 10.67 pixels, rounded to 11, so Height becomes -11.
    d.Height = -MulDiv(8, ScreenLogPixels(), 72);
    d.Name = u"Tahoma";
    return d;
  }();
  return data;
}

// --- TGraphicsObject ----------------------------------------------------------------------------

TGraphicsObject::~TGraphicsObject() {
  if (FHandle) DeleteObject(FHandle);
}

void TGraphicsObject::Changed() { InvokeEvent(OnChange, this); }

HGDIOBJ TGraphicsObject::GetGdiHandle() {
  if (!FHandle) {
    if (FOwnerLock) {
      std::lock_guard<TRecursiveLock> guard(*FOwnerLock);
      // Tested again under the lock: a thread that waited here finds the handle made meanwhile,
      // and making another would leak the first.
      if (!FHandle) FHandle = MakeHandle();
    } else {
      FHandle = MakeHandle();
    }
  }
  return FHandle;
}

void TGraphicsObject::AdoptHandle(HGDIOBJ AHandle) {
  // Without this return, adopting the handle already held would delete the very object that stays
  // in use.
  if (AHandle == FHandle) return;
  HGDIOBJ old = FHandle;
  // The new handle is in place before Changed, so a listener asking for it gets the new object
  // while the old one still exists. If a listener throws, the old object is deleted before the
  // exception goes on.
  FHandle = AHandle;
  try {
    Changed();
  } catch (...) {
    if (old) DeleteObject(old);
    throw;
  }
  if (old) DeleteObject(old);
}

void TGraphicsObject::DataChanged() {
  // The listeners (a canvas) deselect the old object before it goes.
  HGDIOBJ old = FHandle;
  // With FHandle null, the next GetGdiHandle builds from the current fields, even when a listener
  // asks during Changed. The fields must therefore be set before DataChanged is called.
  FHandle = nullptr;
  try {
    Changed();
  } catch (...) {
    if (old) DeleteObject(old);
    throw;
  }
  if (old) DeleteObject(old);
}

// --- TFont ------------------------------------------------------------------------------------

TFont::TFont() : FData(DefFontData()), FPixelsPerInch(ScreenLogPixels()) {}

void TFont::Assign(TPersistent* ASource) {
  if (auto* font = dynamic_cast<TFont*>(ASource)) {
    if (font == this) return;
    std::unique_ptr<std::lock_guard<TRecursiveLock>> guard;
    if (GetOwnerCriticalSection())
      guard = std::make_unique<std::lock_guard<TRecursiveLock>>(*GetOwnerCriticalSection());
    TFontData data = font->FData;
    // A font of another resolution keeps its point size.
    if (font->FPixelsPerInch != FPixelsPerInch) data.Height = -MulDiv(font->GetSize(), FPixelsPerInch, 72);
    // The handle itself is not copied; DataChanged drops the old one, and this font builds its own
    // when asked.
    FColor = font->FColor;
    FData = data;
    DataChanged();
    return;
  }
  inherited::Assign(ASource);
}

LOGFONTW TFont::GetLogFont() const {
  LOGFONTW lf{};
  lf.lfHeight = FData.Height;
  // Both angles get the same value, so the glyphs turn together with the line of text.
  lf.lfEscapement = FData.Orientation;
  lf.lfOrientation = FData.Orientation;
  lf.lfWeight = FData.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FData.Style.Contains(fsItalic);
  lf.lfUnderline = FData.Style.Contains(fsUnderline);
  lf.lfStrikeOut = FData.Style.Contains(fsStrikeOut);
  lf.lfCharSet = FData.Charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = static_cast<BYTE>(FData.Quality);
  lf.lfPitchAndFamily = FData.Pitch == fpVariable ? VARIABLE_PITCH : FData.Pitch == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
  // The name Default, in any letter case, is replaced only in the LOGFONT; FData.Name keeps what
  // was set.
  const String& name = SameText(FData.Name, u"Default") ? DefFontData().Name : FData.Name;
  // At most 31 characters are copied, which leaves the last element of the zeroed lfFaceName as
  // terminator.
  std::size_t n = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
  std::copy_n(name.begin(), n, lf.lfFaceName);
  return lf;
}

HGDIOBJ TFont::MakeHandle() {
  LOGFONTW lf = GetLogFont();
  return CreateFontIndirectW(&lf);
}

HFONT TFont::GetHandle() { return static_cast<HFONT>(GetGdiHandle()); }

// FData is filled before AdoptHandle notifies, so listeners see values that match the new handle.
// If AValue is null or can't be read as a LOGFONT, FData stays, and after null the next GetHandle
// rebuilds the font from it.
void TFont::SetHandle(HFONT AValue) {
  LOGFONTW lf{};
  if (AValue && GetObjectW(AValue, sizeof lf, &lf) == int(sizeof lf)) {
    FData.Height = lf.lfHeight;
    FData.Style = {};
    // Weight is reduced to bold or not: 800 sets fsBold, 600 does not.
    if (lf.lfWeight >= FW_BOLD) FData.Style += fsBold;
    if (lf.lfItalic) FData.Style += fsItalic;
    if (lf.lfUnderline) FData.Style += fsUnderline;
    if (lf.lfStrikeOut) FData.Style += fsStrikeOut;
    FData.Charset = lf.lfCharSet;
    // The search is bounded by LF_FACESIZE, so a name that fills the array is taken whole without
    // reading past it.
    FData.Name.assign(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0'));
    switch (lf.lfPitchAndFamily & 0x0F) {
    case VARIABLE_PITCH: FData.Pitch = fpVariable; break;
    case FIXED_PITCH: FData.Pitch = fpFixed; break;
    default: FData.Pitch = fpDefault;
    }
    FData.Orientation = lf.lfOrientation;
    FData.Quality = lf.lfQuality <= fqClearTypeNatural ? static_cast<TFontQuality>(lf.lfQuality) : fqDefault;
  }
  AdoptHandle(AValue);
}

void TFont::SetData(const TFontData& AData) {
  FData = AData;
  DataChanged();
}

// Colour is not part of a LOGFONT, so the handle stays valid and a plain notification is enough.
void TFont::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  Changed();
}

// Like the setters below, changes a copy and hands it to SetData, which costs one handle drop and
// one notification. An equal value returns early and keeps the handle.
void TFont::SetHeight(int AValue) {
  if (AValue == FData.Height) return;
  TFontData data = FData;
  data.Height = AValue;
  SetData(data);
}

int TFont::GetSize() const { return -MulDiv(FData.Height, 72, FPixelsPerInch); }

// 10 points at 96 pixels per inch become height -13, which GetSize turns from 9.75 back into 10.
void TFont::SetSize(int AValue) { SetHeight(-MulDiv(AValue, FPixelsPerInch, 72)); }

void TFont::SetName(const TFontName& AValue) {
  // An empty name is ignored and the current one stays.
  if (AValue.empty() || AValue == FData.Name) return;
  TFontData data = FData;
  data.Name = AValue;
  SetData(data);
}

void TFont::SetStyle(TFontStyles AValue) {
  if (AValue == FData.Style) return;
  TFontData data = FData;
  data.Style = AValue;
  SetData(data);
}

void TFont::SetPitch(TFontPitch AValue) {
  if (AValue == FData.Pitch) return;
  TFontData data = FData;
  data.Pitch = AValue;
  SetData(data);
}

void TFont::SetCharset(TFontCharset AValue) {
  if (AValue == FData.Charset) return;
  TFontData data = FData;
  data.Charset = AValue;
  SetData(data);
}

void TFont::SetOrientation(int AValue) {
  if (AValue == FData.Orientation) return;
  TFontData data = FData;
  data.Orientation = AValue;
  SetData(data);
}

void TFont::SetQuality(TFontQuality AValue) {
  if (AValue == FData.Quality) return;
  TFontData data = FData;
  data.Quality = AValue;
  SetData(data);
}

// --- TPen -------------------------------------------------------------------------------------

void TPen::Assign(TPersistent* ASource) {
  if (auto* pen = dynamic_cast<TPen*>(ASource)) {
    if (pen == this) return;
    FColor = pen->FColor;
    FMode = pen->FMode;
    FStyle = pen->FStyle;
    FWidth = pen->FWidth;
    DataChanged();
    return;
  }
  inherited::Assign(ASource);
}

HGDIOBJ TPen::MakeHandle() {
  LOGPEN lp{};
  // These two styles have no LOGPEN counterpart and are drawn solid. The others are cast directly,
  // so TPenStyle must keep the order of the PS_ constants.
  lp.lopnStyle = static_cast<UINT>(FStyle == psUserStyle || FStyle == psAlternate ? psSolid : FStyle);
  lp.lopnWidth.x = FWidth;
  lp.lopnColor = ColorToRGB(FColor);
  return CreatePenIndirect(&lp);
}

HPEN TPen::GetHandle() { return static_cast<HPEN>(GetGdiHandle()); }

void TPen::SetHandle(HPEN AValue) {
  LOGPEN lp{};
  if (AValue && GetObjectW(AValue, sizeof lp, &lp) == int(sizeof lp)) {
    FColor = static_cast<TColor>(lp.lopnColor);
    FWidth = lp.lopnWidth.x;
    UINT style = lp.lopnStyle & PS_STYLE_MASK;
    // A style beyond PS_INSIDEFRAME has no simple pen equivalent and is read as psSolid, matching
    // what MakeHandle does.
    FStyle = style <= PS_INSIDEFRAME ? static_cast<TPenStyle>(style) : psSolid;
  }
  AdoptHandle(AValue);
}

void TPen::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  DataChanged();
}

void TPen::SetMode(TPenMode AValue) {
  if (AValue == FMode) return;
  // The mode is a DC setting, not part of the GDI pen.
  FMode = AValue;
  Changed();
}

void TPen::SetStyle(TPenStyle AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  DataChanged();
}

void TPen::SetWidth(int AValue) {
  // Negative widths are ignored; 0 is accepted, which GDI draws one pixel wide.
  if (AValue < 0 || AValue == FWidth) return;
  FWidth = AValue;
  DataChanged();
}

// --- TBrush -----------------------------------------------------------------------------------

TBrush::~TBrush() = default;

void TBrush::Assign(TPersistent* ASource) {
  if (auto* brush = dynamic_cast<TBrush*>(ASource)) {
    if (brush == this) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    FBitmap = brush->FBitmap;
    DataChanged();
    return;
  }
  inherited::Assign(ASource);
}

HGDIOBJ TBrush::MakeHandle() {
  // A non-empty bitmap takes precedence over colour and style; an empty one falls through to them.
  if (FBitmap && !FBitmap->GetEmpty()) return CreatePatternBrush(FBitmap->GetHandle());
  LOGBRUSH lb{};
  lb.lbColor = ColorToRGB(FColor);
  switch (FStyle) {
  case bsSolid: lb.lbStyle = BS_SOLID; break;
  case bsClear: lb.lbStyle = BS_HOLLOW; break;
  default:
    lb.lbStyle = BS_HATCHED;
    // The hatch number is the distance from bsHorizontal, so the hatched styles must follow it in
    // the order of the HS_ constants. SetHandle relies on the same order when it adds the number
    // back.
    lb.lbHatch = static_cast<ULONG_PTR>(FStyle - bsHorizontal);
  }
  return CreateBrushIndirect(&lb);
}

HBRUSH TBrush::GetHandle() { return static_cast<HBRUSH>(GetGdiHandle()); }

void TBrush::SetHandle(HBRUSH AValue) {
  LOGBRUSH lb{};
  if (AValue && GetObjectW(AValue, sizeof lb, &lb) == int(sizeof lb)) {
    FColor = static_cast<TColor>(lb.lbColor);
    // Cleared because MakeHandle prefers the bitmap: a leftover one would override the colour and
    // style read here at the next rebuild.
    FBitmap = nullptr;
    if (lb.lbStyle == BS_NULL)
      FStyle = bsClear;
    else if (lb.lbStyle == BS_HATCHED && lb.lbHatch <= HS_DIAGCROSS)
      FStyle = static_cast<TBrushStyle>(bsHorizontal + int(lb.lbHatch));
    else
      FStyle = bsSolid;
  }
  AdoptHandle(AValue);
}

void TBrush::SetColor(TColor AValue) {
  // Giving a clear brush a colour makes it solid, even if the colour is the one it already has.
  // The early return therefore leaves out bsClear.
  if (AValue == FColor && FStyle != bsClear) return;
  FColor = AValue;
  if (FStyle == bsClear) FStyle = bsSolid;
  DataChanged();
}

void TBrush::SetStyle(TBrushStyle AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  DataChanged();
}

void TBrush::SetBitmap(TBitmap* AValue) {
  if (AValue == FBitmap) return;
  FBitmap = AValue;
  DataChanged();
}
