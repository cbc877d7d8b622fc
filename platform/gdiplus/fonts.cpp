// Font families, fonts, font collections and string formats.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/fontconfig_match.h"
#include "platform/gdiplus/text.h"
#include "platform/rtl/StrRoutines.h"

using namespace kx::gdiplus;

namespace {

// Implements the flat Gdip* calls for font families, fonts, font collections and string formats.
// Each call turns its handle into the concrete object with as<>, rejects bad arguments with
// InvalidParameter, and then reads or changes plain fields. Families and fonts hold a name and
// settings but no face: face_of looks the face up again by name and style whenever a metric is
// needed. Objects are built by the helpers in the anonymous namespace or by copying, and are
// handed over as raw pointers that the caller gives back to the matching delete call. Work that
// allocates or looks up faces runs inside guarded, whose Status is returned.
Status new_family(const String& AName, GpFontFamily** AOut) {
  if (!AOut) return InvalidParameter;
  auto f = std::make_unique<FontFamilyObject>();
  f->Name = AName;
  *AOut = f.release();
  return Ok;
}

// A metric of a family's face in a style, in font units.
template <typename F> Status family_metric(const GpFontFamily* family, INT style, UINT16* AOut, F&& AValue) {
  // AValue picks one number out of the face, so the four metric getters share the same checks,
  // lookup and range handling.
  auto* f = as<FontFamilyObject>(family);
  if (!f || !AOut) return InvalidParameter;
  return guarded([&] {
    auto face = face_of(f->Name, style);
    // Without a face the output stays untouched. Otherwise the metric is clamped before it is
    // narrowed to 16 bits: 70000 becomes 65535 and -1 becomes 0, where a bare cast would give 4464
    // and 65535.
    if (!face) return FontStyleNotFound;
    *AOut = UINT16(std::clamp(AValue(*face), 0, 65535));
    return Ok;
  });
}

// UnitDisplay lies between UnitWorld and UnitMillimeter, so the range test alone would let it
// through and it has to be excluded by name.
bool valid_font_unit(INT AUnit) {
  return AUnit >= UnitWorld && AUnit <= UnitMillimeter && AUnit != UnitDisplay;
}

// Checks nothing itself: the caller must already have validated the size and the unit and made
// sure AOut is not null. The pointer is released only after all fields are set, so an exception
// while copying the name frees the object and leaves AOut unwritten.
Status new_font(const String& AFamily, REAL AEmSize, INT AStyle, INT AUnit, GpFont** AOut) {
  auto f = std::make_unique<FontObject>();
  f->Family = AFamily;
  f->EmSize = AEmSize;
  f->Style = AStyle;
  f->SizeUnit = Unit(AUnit);
  *AOut = f.release();
  return Ok;
}

// Shared by the device context and LOGFONT entry points. It settles the name first, then the
// style, then the em size, because the size of a cell-height font depends on the face that name
// and style select.
Status font_from_logfont(const LOGFONTW& ALog, GpFont** AOut) {
  // The search stops at the end of the array, so a face name that fills all LF_FACESIZE units
  // without a terminator is still read within bounds.
  String name(ALog.lfFaceName, std::find(ALog.lfFaceName, ALog.lfFaceName + LF_FACESIZE, u'\0'));
  // An empty or unknown face name does not fail the call; the generic sans serif family takes its
  // place.
  if (name.empty() || !family_exists(name)) name = kGenericSansSerif;
  // Any weight from 600 up counts as bold and anything below as regular, so 500 is lost.
  // GdipGetLogFontW writes only 700 or 400, so a weight of 600 comes back as 700.
  INT style = (ALog.lfWeight >= 600 ? FontStyleBold : 0) | (ALog.lfItalic ? FontStyleItalic : 0) |
              (ALog.lfUnderline ? FontStyleUnderline : 0) | (ALog.lfStrikeOut ? FontStyleStrikeout : 0);
  // A negative height already is the em size, so -16 gives 16 and skips the conversion below.
  double em = std::abs(ALog.lfHeight);
  // With 2048 units per em, ascent 1854 and descent 434, a height of 20 gives 20 * 2048 / 2288,
  // about 17.9. The max keeps the divisor from being zero, and without a face the height itself
  // serves as the em.
  if (ALog.lfHeight > 0) {
    // A positive height is the cell: the em is what is left of it without the internal leading.
    if (auto face = face_of(name, style))
      em = em * face->UnitsPerEm / std::max(1, face->Ascent + face->Descent);
  }
  // A height of zero asks for a default size; without this the font would have an em of zero,
  // which GdipCreateFont refuses.
  if (em == 0) em = 13;
  return new_font(name, REAL(em), style, UnitPixel, AOut);
}

// Takes a const handle yet returns a mutable object, so the getters and the setters can share it.
StringFormatObject* format_of(const GpStringFormat* AFormat) { return as<StringFormatObject>(AFormat); }

// The plain variant keeps the defaults of StringFormatObject; the typographic one overrides the
// flags and trimming and marks the object as typographic.
Status new_format(GpStringFormat** AOut, bool ATypographic) {
  if (!AOut) return InvalidParameter;
  auto f = std::make_unique<StringFormatObject>();
  if (ATypographic) {
    f->Typographic = true;
    f->Flags = StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip;
    f->Trimming = StringTrimmingNone;
  }
  *AOut = f.release();
  return Ok;
}

} // namespace

// --- families --------------------------------------------------------------------------------

Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                    GpFontFamily** fontFamily) {
  // Both pointers are checked before the output is cleared, so a lookup that fails later leaves
  // the caller with null and not with a stale pointer.
  if (!name || !fontFamily) return InvalidParameter;
  *fontFamily = nullptr;
  return guarded([&] {
    String wanted(name);
    // A private collection answers only from its own list, even if the family exists elsewhere.
    // With no collection, or an installed one, family_exists decides.
    if (auto* c = as<FontCollectionObject>(fontCollection); c && !c->Installed) {
      bool found = std::any_of(c->Families.begin(), c->Families.end(),
                               [&](const String& f) { return SameText(f, wanted); });
      if (!found) return FontFamilyNotFound;
    } else if (!family_exists(wanted)) {
      return FontFamilyNotFound;
    }
    // The family keeps the name as the caller spelled it, not the spelling found in the
    // collection.
    return new_family(wanted, fontFamily);
  });
}

Status GdipDeleteFontFamily(GpFontFamily* fontFamily) {
  if (!fontFamily) return InvalidParameter;
  delete fontFamily;
  return Ok;
}

Status GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily) {
  auto* f = as<FontFamilyObject>(fontFamily);
  if (!f) return InvalidParameter;
  // The output pointer is not checked here because new_family rejects a null one; the generic
  // family getters rely on the same check.
  return guarded([&] { return new_family(f->Name, clonedFontFamily); });
}

// Each call makes a new object, not a shared one, so every result needs its own
// GdipDeleteFontFamily.
Status GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily) {
  return guarded([&] { return new_family(kGenericSansSerif, nativeFamily); });
}

Status GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily) {
  return guarded([&] { return new_family(kGenericSerif, nativeFamily); });
}

Status GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily) {
  return guarded([&] { return new_family(kGenericMonospace, nativeFamily); });
}

Status GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID) {
  auto* f = as<FontFamilyObject>(family);
  if (!f || !name) return InvalidParameter;
  // One unit is kept for the terminator: with LF_FACESIZE at 32, a name of 40 units is cut to its
  // first 31. The language argument is ignored.
  std::size_t n = std::min<std::size_t>(f->Name.size(), LF_FACESIZE - 1);
  std::copy(f->Name.begin(), f->Name.begin() + std::ptrdiff_t(n), name);
  name[n] = 0;
  return Ok;
}

// The style is not looked at; only the handle and the output pointer can make this fail.
Status GdipIsStyleAvailable(const GpFontFamily* family, INT, BOOL* isStyleAvailable) {
  if (!as<FontFamilyObject>(family) || !isStyleAvailable) return InvalidParameter;
  // Missing bold and italic faces are made from the regular one.
  *isStyleAvailable = TRUE;
  return Ok;
}

Status GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* emHeight) {
  return family_metric(family, style, emHeight, [](const Face& f) { return f.UnitsPerEm; });
}

Status GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* cellAscent) {
  return family_metric(family, style, cellAscent, [](const Face& f) { return f.Ascent; });
}

Status GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* cellDescent) {
  return family_metric(family, style, cellDescent, [](const Face& f) { return f.Descent; });
}

// Line spacing is a value of its own in the face and is not computed here from ascent and descent.
Status GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* lineSpacing) {
  return family_metric(family, style, lineSpacing, [](const Face& f) { return f.LineSpacing; });
}

// --- collections -----------------------------------------------------------------------------

Status GdipNewInstalledFontCollection(GpFontCollection** fontCollection) {
  if (!fontCollection) return InvalidParameter;
  return guarded([&] {
    auto c = std::make_unique<FontCollectionObject>();
    // The names are copied once, so families that appear later do not show up in this collection.
    for (const auto& f : kx::text::ListFamilies()) c->Families.push_back(f.Family);
    *fontCollection = c.release();
    return Ok;
  });
}

Status GdipNewPrivateFontCollection(GpFontCollection** fontCollection) {
  if (!fontCollection) return InvalidParameter;
  return guarded([&] {
    auto c = std::make_unique<FontCollectionObject>();
    // This flag is what lets GdipPrivateAddFontFile accept the collection and what confines name
    // lookups to its own list.
    c->Installed = false;
    *fontCollection = c.release();
    return Ok;
  });
}

// Takes the address of the caller's pointer so that it can be set to null after the delete.
Status GdipDeletePrivateFontCollection(GpFontCollection** fontCollection) {
  if (!fontCollection || !as<FontCollectionObject>(*fontCollection)) return InvalidParameter;
  delete *fontCollection;
  *fontCollection = nullptr;
  return Ok;
}

Status GdipGetFontCollectionFamilyCount(GpFontCollection* fontCollection, INT* numFound) {
  auto* c = as<FontCollectionObject>(fontCollection);
  if (!c || !numFound) return InvalidParameter;
  *numFound = INT(c->Families.size());
  return Ok;
}

Status GdipGetFontCollectionFamilyList(GpFontCollection* fontCollection, INT numSought,
                                       GpFontFamily* gpfamilies[], INT* numFound) {
  auto* c = as<FontCollectionObject>(fontCollection);
  if (!c || !gpfamilies || !numFound || numSought < 0) return InvalidParameter;
  return guarded([&] {
    // The result is the smaller of the room offered and the families held: room for 3 out of 5
    // fills 3 entries and reports 3. The full total comes from GdipGetFontCollectionFamilyCount.
    INT n = std::min<INT>(numSought, INT(c->Families.size()));
    // Each entry is a new family object that the caller must delete.
    for (INT i = 0; i < n; ++i) new_family(c->Families[std::size_t(i)], &gpfamilies[i]);
    *numFound = n;
    return Ok;
  });
}

Status GdipPrivateAddFontFile(GpFontCollection* fontCollection, const WCHAR* filename) {
  auto* c = as<FontCollectionObject>(fontCollection);
  if (!c || c->Installed || !filename) return InvalidParameter;
  return guarded([&] {
    std::string file = StringToUTF8(String(filename));
    // The list has to be taken before the file is added: AddPrivateFontFile is used only to tell
    // success from failure, so the new names are found by comparing the lists from before and
    // after.
    auto before = kx::text::ListFamilies();
    if (kx::text::AddPrivateFontFile(file) == 0) return FileNotFound;
    for (const auto& f : kx::text::ListFamilies()) {
      bool known = std::any_of(before.begin(), before.end(),
                               [&](const auto& b) { return SameText(b.Family, f.Family); });
      if (!known) c->Families.push_back(f.Family);
    }
    return Ok;
  });
}

// --- fonts -----------------------------------------------------------------------------------

Status GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font) {
  auto* f = as<FontFamilyObject>(fontFamily);
  // Writing the test as !(emSize > 0) also turns away NaN, which emSize <= 0 would let pass;
  // isfinite then rejects infinity. The style bits are stored unchecked.
  if (!f || !font || !(emSize > 0) || !std::isfinite(emSize) || !valid_font_unit(unit))
    return InvalidParameter;
  return guarded([&] { return new_font(f->Name, emSize, style, unit, font); });
}

Status GdipCreateFontFromDC(HDC hdc, GpFont** font) {
  if (!hdc || !font) return InvalidParameter;
  LOGFONTW log{};
  HGDIOBJ current = GetCurrentObject(hdc, OBJ_FONT);
  // The selected font is read back as a LOGFONTW, so from here on this takes the same path as
  // GdipCreateFontFromLogfontW.
  if (!current || GetObjectW(current, sizeof log, &log) == 0) return InvalidParameter;
  return guarded([&] { return font_from_logfont(log, font); });
}

Status GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font) {
  // The device context must not be null, but it plays no part in the result.
  if (!hdc || !logfont || !font) return InvalidParameter;
  return guarded([&] { return font_from_logfont(*logfont, font); });
}

Status GdipCloneFont(GpFont* font, GpFont** cloneFont) {
  auto* f = as<FontObject>(font);
  if (!f || !cloneFont) return InvalidParameter;
  return guarded([&] {
    *cloneFont = new FontObject(*f);
    return Ok;
  });
}

Status GdipDeleteFont(GpFont* font) {
  if (!font) return InvalidParameter;
  delete font;
  return Ok;
}

Status GdipGetFamily(GpFont* font, GpFontFamily** family) {
  auto* f = as<FontObject>(font);
  if (!f) return InvalidParameter;
  // A font stores only its family's name, so a new family object is built that the caller owns
  // separately from the font.
  return guarded([&] { return new_family(f->Family, family); });
}

Status GdipGetFontStyle(GpFont* font, INT* style) {
  auto* f = as<FontObject>(font);
  if (!f || !style) return InvalidParameter;
  *style = f->Style;
  return Ok;
}

// The size is in the font's own unit, not in pixels; it means something only together with
// GdipGetFontUnit.
Status GdipGetFontSize(GpFont* font, REAL* size) {
  auto* f = as<FontObject>(font);
  if (!f || !size) return InvalidParameter;
  *size = f->EmSize;
  return Ok;
}

Status GdipGetFontUnit(GpFont* font, GpUnit* unit) {
  auto* f = as<FontObject>(font);
  if (!f || !unit) return InvalidParameter;
  *unit = f->SizeUnit;
  return Ok;
}

Status GdipGetFontHeightGivenDPI(const GpFont* font, REAL dpi, REAL* height) {
  auto* f = as<FontObject>(font);
  if (!f || !height || !(dpi > 0)) return InvalidParameter;
  // The em in pixels at 96 dpi is scaled to the given dpi and then by line spacing over units per
  // em. An em of 16 at 144 dpi, with spacing 2355 and 2048 units, gives 24 * 2355 / 2048, about
  // 27.6.
  return guarded([&] {
    auto face = face_of(f->Family, f->Style);
    if (!face) return FontStyleNotFound;
    *height = REAL(em_pixels(*f) * dpi / 96.0 * face->LineSpacing / face->UnitsPerEm);
    return Ok;
  });
}

// The graphics object is optional and only its type is checked; the height is worked out at 96 dpi
// whatever it is.
Status GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height) {
  if (graphics && !as<GraphicsObject>(graphics)) return InvalidParameter;
  return GdipGetFontHeightGivenDPI(font, 96, height);
}

Status GdipGetLogFontW(GpFont* font, GpGraphics*, LOGFONTW* logfontW) {
  auto* f = as<FontObject>(font);
  if (!f || !logfontW) return InvalidParameter;
  *logfontW = LOGFONTW{};
  // The minus sign marks the value as an em height and not a cell height, so font_from_logfont
  // reads it back without conversion. Rounding loses fractions: 17.9 becomes -18 and returns as
  // 18.
  logfontW->lfHeight = -LONG(std::lround(em_pixels(*f)));
  logfontW->lfWeight = f->Style & FontStyleBold ? 700 : 400;
  logfontW->lfItalic = f->Style & FontStyleItalic ? 1 : 0;
  logfontW->lfUnderline = f->Style & FontStyleUnderline ? 1 : 0;
  logfontW->lfStrikeOut = f->Style & FontStyleStrikeout ? 1 : 0;
  logfontW->lfCharSet = 1;
  logfontW->lfQuality = 4;
  // At most LF_FACESIZE - 1 units are copied, and the structure was zeroed above, so the name ends
  // in a terminator without one being written.
  std::size_t n = std::min<std::size_t>(f->Family.size(), LF_FACESIZE - 1);
  std::copy(f->Family.begin(), f->Family.begin() + std::ptrdiff_t(n), logfontW->lfFaceName);
  return Ok;
}

// --- string formats --------------------------------------------------------------------------

Status GdipCreateStringFormat(INT formatAttributes, LANGID, GpStringFormat** format) {
  return guarded([&] {
    Status s = new_format(format, false);
    // The new object is touched only after Ok, since new_format reports a null output pointer by
    // its status. The flags replace the defaults entirely.
    if (s == Ok) format_of(*format)->Flags = formatAttributes;
    return s;
  });
}

Status GdipStringFormatGetGenericDefault(GpStringFormat** format) {
  return guarded([&] { return new_format(format, false); });
}

Status GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  return guarded([&] { return new_format(format, true); });
}

Status GdipDeleteStringFormat(GpStringFormat* format) {
  if (!format) return InvalidParameter;
  delete format;
  return Ok;
}

Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** newFormat) {
  auto* f = format_of(format);
  if (!f || !newFormat) return InvalidParameter;
  return guarded([&] {
    *newFormat = new StringFormatObject(*f);
    return Ok;
  });
}

Status GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  auto* f = format_of(format);
  if (!f) return InvalidParameter;
  // Replaces the whole set of flags; to add one, read the current value first and combine them.
  f->Flags = flags;
  return Ok;
}

Status GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags) {
  auto* f = format_of(format);
  if (!f || !flags) return InvalidParameter;
  *flags = f->Flags;
  return Ok;
}

Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  auto* f = format_of(format);
  // The range test relies on the alignment values being consecutive from Near to Far, and it keeps
  // a cast integer out of the object.
  if (!f || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
  f->Align = align;
  return Ok;
}

Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align) {
  auto* f = format_of(format);
  if (!f || !align) return InvalidParameter;
  *align = f->Align;
  return Ok;
}

Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  auto* f = format_of(format);
  if (!f || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
  f->LineAlign = align;
  return Ok;
}

Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align) {
  auto* f = format_of(format);
  if (!f || !align) return InvalidParameter;
  *align = f->LineAlign;
  return Ok;
}

Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) {
  auto* f = format_of(format);
  if (!f || trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return InvalidParameter;
  f->Trimming = trimming;
  return Ok;
}

Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming) {
  auto* f = format_of(format);
  if (!f || !trimming) return InvalidParameter;
  *trimming = f->Trimming;
  return Ok;
}

Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix) {
  auto* f = format_of(format);
  if (!f || hotkeyPrefix < HotkeyPrefixNone || hotkeyPrefix > HotkeyPrefixHide) return InvalidParameter;
  f->HotkeyPrefix = hotkeyPrefix;
  return Ok;
}

Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* hotkeyPrefix) {
  auto* f = format_of(format);
  if (!f || !hotkeyPrefix) return InvalidParameter;
  *hotkeyPrefix = f->HotkeyPrefix;
  return Ok;
}

Status GdipSetStringFormatTabStops(GpStringFormat* format, REAL firstTabOffset, INT count,
                                   const REAL* tabStops) {
  auto* f = format_of(format);
  // A count of zero is valid even with a null array and clears the stored stops.
  if (!f || count < 0 || (count > 0 && !tabStops)) return InvalidParameter;
  return guarded([&] {
    f->FirstTabOffset = firstTabOffset;
    f->TabStops.assign(tabStops, tabStops + count);
    return Ok;
  });
}

Status GdipGetStringFormatTabStops(const GpStringFormat* format, INT count, REAL* firstTabOffset,
                                   REAL* tabStops) {
  auto* f = format_of(format);
  // The array must have room for all stored stops: with 4 stored, a count of 3 fails before
  // anything is written. A larger count is fine, and the extra entries stay untouched.
  // GdipGetStringFormatTabStopCount gives the size needed.
  if (!f || !firstTabOffset || !tabStops || count < INT(f->TabStops.size())) return InvalidParameter;
  *firstTabOffset = f->FirstTabOffset;
  std::copy(f->TabStops.begin(), f->TabStops.end(), tabStops);
  return Ok;
}

Status GdipGetStringFormatTabStopCount(const GpStringFormat* format, INT* count) {
  auto* f = format_of(format);
  if (!f || !count) return InvalidParameter;
  *count = INT(f->TabStops.size());
  return Ok;
}

Status GdipSetStringFormatDigitSubstitution(GpStringFormat* format, LANGID language,
                                            StringDigitSubstitute substitute) {
  auto* f = format_of(format);
  if (!f) return InvalidParameter;
  f->DigitLanguage = language;
  f->DigitSubstitute = substitute;
  return Ok;
}

Status GdipGetStringFormatDigitSubstitution(const GpStringFormat* format, LANGID* language,
                                            StringDigitSubstitute* substitute) {
  auto* f = format_of(format);
  if (!f) return InvalidParameter;
  // Unlike in the other getters, either output may be null, so a caller can ask for just one of
  // the two values.
  if (language) *language = f->DigitLanguage;
  if (substitute) *substitute = f->DigitSubstitute;
  return Ok;
}

Status GdipGetStringFormatMeasurableCharacterRangeCount(const GpStringFormat* format, INT* count) {
  auto* f = format_of(format);
  if (!f || !count) return InvalidParameter;
  *count = INT(f->Ranges.size());
  return Ok;
}

Status GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT rangeCount,
                                                    const CharacterRange* ranges) {
  auto* f = format_of(format);
  // At most 32 ranges are accepted; 33 fails and leaves the earlier list in place. A successful
  // call replaces the list, and a count of zero empties it.
  if (!f || rangeCount < 0 || rangeCount > 32 || (rangeCount > 0 && !ranges)) return InvalidParameter;
  return guarded([&] {
    f->Ranges.assign(ranges, ranges + rangeCount);
    return Ok;
  });
}
