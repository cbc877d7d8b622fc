// Fonts as the DC sees them: realizing a logical font, its metrics, widths and names, font
// enumeration, private fonts and the system's own fonts.

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/text_dc.h"

namespace kx::gdi::detail {

// Turns GDI font requests into engine fonts and carries the results back in the Windows
// structures. A query on a DC finds the DC, takes its selected font object, realizes that object's
// LOGFONTW through a FontSpec and copies out metrics, names or glyph widths. The realized font is
// kept in the font object, and the engine mutex guards that slot. Enumeration selects nothing into
// the DC: it realizes a fresh font for each style it reports and hands it to the callback.
text::FontSpec font_spec(const LOGFONTW& ALog) {
  text::FontSpec spec;
  spec.Height = ALog.lfHeight;
  spec.Width = ALog.lfWidth;
  spec.Escapement = ALog.lfEscapement;
  spec.Orientation = ALog.lfOrientation;
  spec.Weight = ALog.lfWeight;
  spec.Italic = ALog.lfItalic != 0;
  spec.Underline = ALog.lfUnderline != 0;
  spec.StrikeOut = ALog.lfStrikeOut != 0;
  spec.CharSet = ALog.lfCharSet;
  spec.OutPrecision = ALog.lfOutPrecision;
  spec.ClipPrecision = ALog.lfClipPrecision;
  spec.Quality = ALog.lfQuality;
  spec.PitchAndFamily = ALog.lfPitchAndFamily;
  // A name that fills all LF_FACESIZE characters has no terminator, so the scan is bounded by the
  // array as well as by the zero.
  std::size_t n = 0;
  while (n < LF_FACESIZE && ALog.lfFaceName[n]) ++n;
  spec.Face.assign(ALog.lfFaceName, n);
  return spec;
}

// Realizes the font on first use and keeps it in the object, so later calls return the same font.
// The mutex covers both the test and the store; without it two threads could each realize the
// font. Once Realized is set, the Log is not read again here, so a change to it would go unseen.
// The caller gets its own share and can keep the font past the object's life.
std::shared_ptr<text::Font> realized_font(const FontObject& AFont) {
  std::lock_guard lock(text::EngineMutex());
  if (!AFont.Realized) AFont.Realized = text::RealizeFont(font_spec(AFont.Log));
  return AFont.Realized;
}

// A DC with no font object in its state draws with the stock system font, so callers get a
// reference in either case. The reference owns nothing: it is good only while the DC's font or the
// stock object lives.
FontObject& selected_font(DCObject& ADC) {
  if (auto* font = ADC.State.Font.As<FontObject>()) return *font;
  return static_cast<FontObject&>(*stock_object(SYSTEM_FONT));
}

namespace {

void copy_metrics(const text::TextMetrics& AFrom, TEXTMETRICW& ATo) {
  ATo.tmHeight = AFrom.Height;
  ATo.tmAscent = AFrom.Ascent;
  ATo.tmDescent = AFrom.Descent;
  ATo.tmInternalLeading = AFrom.InternalLeading;
  ATo.tmExternalLeading = AFrom.ExternalLeading;
  ATo.tmAveCharWidth = AFrom.AveCharWidth;
  ATo.tmMaxCharWidth = AFrom.MaxCharWidth;
  ATo.tmWeight = AFrom.Weight;
  ATo.tmOverhang = AFrom.Overhang;
  ATo.tmDigitizedAspectX = AFrom.DigitizedAspectX;
  ATo.tmDigitizedAspectY = AFrom.DigitizedAspectY;
  ATo.tmFirstChar = AFrom.FirstChar;
  ATo.tmLastChar = AFrom.LastChar;
  ATo.tmDefaultChar = AFrom.DefaultChar;
  ATo.tmBreakChar = AFrom.BreakChar;
  ATo.tmItalic = AFrom.Italic;
  ATo.tmUnderlined = AFrom.Underlined;
  ATo.tmStruckOut = AFrom.StruckOut;
  ATo.tmPitchAndFamily = AFrom.PitchAndFamily;
  ATo.tmCharSet = AFrom.CharSet;
}

// Metrics depend on the request as well as on the realized font, so both go to MetricsOf. AFont,
// when given, receives the very font that was measured, which spares the caller a second lookup.
text::TextMetrics dc_metrics(DCObject& ADC, std::shared_ptr<text::Font>* AFont = nullptr) {
  FontObject& object = selected_font(ADC);
  auto font = realized_font(object);
  if (AFont) *AFont = font;
  return text::MetricsOf(*font, font_spec(object.Log));
}

// Cuts the name to ACapacity - 1 characters and always terminates it: with a capacity of 32, a
// name of 40 characters keeps 31. ACapacity must be at least 1, since 0 - 1 wraps round.
// Characters after the terminator are left as they were.
void copy_name(WCHAR* ATo, std::size_t ACapacity, const String& AName) {
  std::size_t n = std::min(AName.size(), ACapacity - 1);
  std::copy(AName.begin(), AName.begin() + static_cast<std::ptrdiff_t>(n), ATo);
  ATo[n] = 0;
}

// Weights from 600 up count as bold, and the rest add no word. So 700 with italic gives "Bold
// Italic", 400 with italic gives "Italic", and 300 upright gives "Regular".
String style_name(int AWeight, bool AItalic) {
  String style = AWeight >= 600 ? u"Bold" : u"";
  if (AItalic) style += style.empty() ? u"Italic" : u" Italic";
  return style.empty() ? u"Regular" : style;
}

} // namespace

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;
namespace text = kx::text;

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm) {
  auto dc = find_dc(hdc);
  if (!dc || !lptm) return FALSE;
  copy_metrics(dc_metrics(*dc), *lptm);
  return TRUE;
}

int GetTextFaceW(HDC hdc, int c, LPWSTR lpName) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  const String& name = realized_font(selected_font(*dc))->FaceName();
  // Without a buffer the answer is the size needed, terminator included, and c is not looked at.
  if (!lpName) return static_cast<int>(name.size()) + 1;
  if (c <= 0) return 0;
  // c counts the terminator too. With c = 5 and the name "DejaVu Sans", four characters and a zero
  // are written and 5 is returned.
  std::size_t n = std::min(name.size(), static_cast<std::size_t>(c - 1));
  std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), lpName);
  lpName[n] = 0;
  return static_cast<int>(n) + 1;
}

// Builds one block, the structure followed by four zero-terminated strings, then copies as much of
// it as the caller has room for. The size depends on the names, so callers ask first with a null
// potm and allocate what is returned.
UINT GetOutlineTextMetricsW(HDC hdc, UINT cjCopy, OUTLINETEXTMETRICW* potm) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  std::shared_ptr<text::Font> font;
  text::TextMetrics metrics = dc_metrics(*dc, &font);
  const text::OutlineMetrics& o = font->Outline();
  String family = font->FaceName();
  String style = o.StyleName.empty() ? u"Regular" : o.StyleName;
  // Regular and Book are plain styles and add nothing to the face name, though Book still appears
  // as the style string.
  String face = style == u"Regular" || style == u"Book" ? family : family + u" " + style;
  // This order must match the order of fields[] below, as both are walked with the same index. The
  // face name and the full name are the same text, stored twice.
  const String* names[] = {&family, &face, &style, &face};
  std::size_t size = sizeof(OUTLINETEXTMETRICW);
  std::size_t offsets[4];
  for (int i = 0; i < 4; ++i) {
    // Each string starts where the one before it ended. "DejaVu Sans" has 11 characters, so with
    // its terminator it moves the next offset on by 24 bytes.
    offsets[i] = size;
    size += (names[i]->size() + 1) * sizeof(WCHAR);
  }
  if (!potm) return static_cast<UINT>(size);
  // The zero fill also supplies the string terminators, because only the characters themselves are
  // copied in later.
  std::vector<unsigned char> buffer(size, 0);
  OUTLINETEXTMETRICW m{};
  m.otmSize = static_cast<UINT>(size);
  copy_metrics(metrics, m.otmTextMetrics);
  std::memcpy(&m.otmPanoseNumber, o.Panose.data(), sizeof(PANOSE));
  m.otmfsSelection = o.FsSelection;
  m.otmfsType = o.FsType;
  m.otmsCharSlopeRise = o.SlopeRise;
  m.otmsCharSlopeRun = o.SlopeRun;
  m.otmItalicAngle = o.ItalicAngle;
  m.otmEMSquare = static_cast<UINT>(o.EmSquare);
  m.otmAscent = o.Ascent;
  m.otmDescent = o.Descent;
  // The target field is unsigned, so a negative gap is held at 0 rather than wrapping to a huge
  // value.
  m.otmLineGap = static_cast<UINT>(std::max(0, o.LineGap));
  m.otmsCapEmHeight = static_cast<UINT>(std::max(0, o.CapEmHeight));
  m.otmsXHeight = static_cast<UINT>(std::max(0, o.XHeight));
  m.otmrcFontBox = {o.BoxLeft, o.BoxTop, o.BoxRight, o.BoxBottom};
  m.otmMacAscent = o.MacAscent;
  m.otmMacDescent = o.MacDescent;
  m.otmMacLineGap = static_cast<UINT>(std::max(0, o.MacLineGap));
  m.otmusMinimumPPEM = static_cast<UINT>(o.MinimumPPEM);
  m.otmptSubscriptSize = {o.SubscriptSizeX, o.SubscriptSizeY};
  m.otmptSubscriptOffset = {o.SubscriptOffsetX, o.SubscriptOffsetY};
  m.otmptSuperscriptSize = {o.SuperscriptSizeX, o.SuperscriptSizeY};
  m.otmptSuperscriptOffset = {o.SuperscriptOffsetX, o.SuperscriptOffsetY};
  m.otmsStrikeoutSize = static_cast<UINT>(o.StrikeoutSize);
  m.otmsStrikeoutPosition = o.StrikeoutPosition;
  m.otmsUnderscoreSize = o.UnderscoreSize;
  m.otmsUnderscorePosition = o.UnderscorePosition;
  // These fields are declared as pointers but hold byte offsets from the start of the structure. A
  // reader adds the structure's address to reach the string, and the block can therefore be moved
  // or copied freely.
  char** fields[] = {&m.otmpFamilyName, &m.otmpFaceName, &m.otmpStyleName, &m.otmpFullName};
  for (int i = 0; i < 4; ++i) {
    *fields[i] = reinterpret_cast<char*>(offsets[i]);
    std::memcpy(buffer.data() + offsets[i], names[i]->data(), names[i]->size() * sizeof(WCHAR));
  }
  // The structure goes into the block only now, after the loop has put the offsets in it.
  std::memcpy(buffer.data(), &m, sizeof(m));
  // A cjCopy below the full size gives a cut-off block, possibly without its strings, while the
  // return value still reports the full size.
  std::memcpy(potm, buffer.data(), std::min<std::size_t>(cjCopy, size));
  return static_cast<UINT>(size);
}

// The buffer needs iLast - iFirst + 1 entries, since both ends are included: 'A' to 'Z' fills 26.
// An inverted range fails before anything is written.
BOOL GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, INT* lpBuffer) {
  auto dc = find_dc(hdc);
  if (!dc || !lpBuffer || iLast < iFirst) return FALSE;
  auto font = realized_font(selected_font(*dc));
  for (UINT code = iFirst; code <= iLast; ++code)
    lpBuffer[code - iFirst] = font->GlyphAdvance(font->GlyphOf(static_cast<char32_t>(code)));
  return TRUE;
}

BOOL GetCharWidthW(HDC hdc, UINT iFirst, UINT iLast, INT* lpBuffer) {
  return GetCharWidth32W(hdc, iFirst, iLast, lpBuffer);
}

BOOL GetCharABCWidthsW(HDC hdc, UINT wFirst, UINT wLast, ABC* lpABC) {
  auto dc = find_dc(hdc);
  if (!dc || !lpABC || wLast < wFirst) return FALSE;
  auto font = realized_font(selected_font(*dc));
  // Taken after realized_font has returned, because that function locks the same mutex for itself;
  // this order keeps the two locks from nesting. It is then held for the whole run of glyph boxes.
  std::lock_guard lock(text::EngineMutex());
  for (UINT code = wFirst; code <= wLast; ++code) {
    text::GlyphBox box = font->Glyphs().Box(font->GlyphOf(static_cast<char32_t>(code)));
    ABC& abc = lpABC[code - wFirst];
    abc.abcA = box.Left;
    abc.abcB = static_cast<UINT>(box.Width);
    // C is what remains of the advance, so A + B + C always gives it back. Left 1, width 6 and
    // advance 8 give C = 1; a glyph 9 wide from 0 with the same advance overhangs, and C is -1.
    abc.abcC = box.Advance - box.Left - box.Width;
  }
  return TRUE;
}

// The charset comes from the metrics of the selected font, and lpSig is optional. With no such DC
// the answer is DEFAULT_CHARSET, which a caller can't tell from a failure by the value alone.
int GetTextCharsetInfo(HDC hdc, FONTSIGNATURE* lpSig, DWORD) {
  auto dc = find_dc(hdc);
  if (!dc) return DEFAULT_CHARSET;
  std::shared_ptr<text::Font> font;
  text::TextMetrics metrics = dc_metrics(*dc, &font);
  if (lpSig) {
    for (int i = 0; i < 4; ++i) lpSig->fsUsb[i] = font->Outline().UnicodeRanges[i];
    for (int i = 0; i < 2; ++i) lpSig->fsCsb[i] = font->Outline().CodePageRanges[i];
  }
  return metrics.CharSet;
}

int GetTextCharset(HDC hdc) { return GetTextCharsetInfo(hdc, nullptr, 0); }

int EnumFontFamiliesExW(HDC hdc, LOGFONTW* lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD) {
  if (!find_dc(hdc) || !lpLogfont || !lpProc) return 0;
  text::FontSpec wanted = font_spec(*lpLogfont);
  // The charset doesn't filter families. It is only passed on to the realized font and reported
  // back, with DEFAULT_CHARSET turned into ANSI_CHARSET first.
  BYTE charset = lpLogfont->lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lpLogfont->lfCharSet;
  // Compares names without regard to case for the letters A to Z only, by adding 32 to a capital;
  // other letters must match exactly.
  auto same = [](const String& A, const String& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
      char16_t a = A[i] >= u'A' && A[i] <= u'Z' ? static_cast<char16_t>(A[i] + 32) : A[i];
      char16_t b = B[i] >= u'A' && B[i] <= u'Z' ? static_cast<char16_t>(B[i] + 32) : B[i];
      if (a != b) return false;
    }
    return true;
  };
  // When no family matches, the callback never runs and this 1 is returned.
  int result = 1;
  for (const text::FamilyInfo& family : text::ListFamilies()) {
    if (!wanted.Face.empty() && !same(family.Family, wanted.Face)) continue;
    // One entry per family, or one per style when a family is named.
    std::size_t styles = wanted.Face.empty() ? 1 : family.Weights.size();
    for (std::size_t i = 0; i < styles; ++i) {
      // The unnamed listing describes each family as 400 upright, whichever faces it has. A named
      // one takes entry i from both Weights and Italics, which run in parallel.
      int weight = wanted.Face.empty() ? 400 : family.Weights[i];
      bool italic = wanted.Face.empty() ? false : family.Italics[i];
      text::FontSpec spec;
      spec.Face = family.Family;
      spec.Height = 16;
      spec.Weight = weight;
      spec.Italic = italic;
      spec.CharSet = charset;
      auto font = text::RealizeFont(spec);
      ENUMLOGFONTEXW elf{};
      elf.elfLogFont.lfHeight = font->Metrics().Height;
      elf.elfLogFont.lfWidth = font->Metrics().AveCharWidth;
      elf.elfLogFont.lfWeight = weight;
      elf.elfLogFont.lfItalic = italic ? 1 : 0;
      elf.elfLogFont.lfCharSet = charset;
      elf.elfLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
      elf.elfLogFont.lfClipPrecision = CLIP_STROKE_PRECIS;
      elf.elfLogFont.lfQuality = DRAFT_QUALITY;
      elf.elfLogFont.lfPitchAndFamily =
          static_cast<BYTE>((family.Monospace ? FIXED_PITCH : VARIABLE_PITCH) | (font->Metrics().PitchAndFamily & 0xF0));
      copy_name(elf.elfLogFont.lfFaceName, LF_FACESIZE, family.Family);
      String style = style_name(weight, italic);
      copy_name(elf.elfFullName, LF_FULLFACESIZE, style == u"Regular" ? family.Family : family.Family + u" " + style);
      copy_name(elf.elfStyle, LF_FACESIZE, style);
      copy_name(elf.elfScript, LF_FACESIZE, charset == ANSI_CHARSET ? u"Western" : u"");
      NEWTEXTMETRICEXW ntm{};
      TEXTMETRICW tm{};
      text::TextMetrics metrics = text::MetricsOf(*font, spec);
      copy_metrics(metrics, tm);
      // NEWTEXTMETRICW begins with the same fields as TEXTMETRICW, so one copy fills them and only
      // the ntm fields that follow are set by hand.
      std::memcpy(&ntm.ntmTm, &tm, sizeof(tm));
      const int em = font->Outline().EmSquare;
      ntm.ntmTm.ntmFlags = (weight >= 600 ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0) |
                           (weight < 600 && !italic ? NTM_REGULAR : 0) | NTM_TT_OPENTYPE;
      ntm.ntmTm.ntmSizeEM = static_cast<UINT>(em);
      // Font units per pixel, to bring the pixel metrics back to the design grid. An em of 2048 at
      // 16 pixels gives 128, so a height of 19 becomes 2432. The floor of 1.0 keeps the division
      // from meeting zero, and the 0.5 below rounds to nearest.
      double scale = em / std::max(1.0, font->PixelsPerEmY());
      ntm.ntmTm.ntmCellHeight = static_cast<UINT>(metrics.Height * scale + 0.5);
      ntm.ntmTm.ntmAvgWidth = static_cast<UINT>(metrics.AveCharWidth * scale + 0.5);
      for (int k = 0; k < 4; ++k) ntm.ntmFontSig.fsUsb[k] = font->Outline().UnicodeRanges[k];
      for (int k = 0; k < 2; ++k) ntm.ntmFontSig.fsCsb[k] = font->Outline().CodePageRanges[k];
      // The callback gets pointers to the leading parts of the larger structures and may cast them
      // back to ENUMLOGFONTEXW and NEWTEXTMETRICEXW. Both are locals, so it must copy what it
      // wants to keep.
      result = lpProc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&ntm), TRUETYPE_FONTTYPE, lParam);
      // A zero from the callback ends the whole enumeration, not just this family; otherwise the
      // last answer is what the caller gets.
      if (result == 0) return 0;
    }
  }
  return result;
}

// The flags and the reserved pointer are ignored: whatever they say, the file is added for this
// process only. The result is the number of faces added, 0 for a null or empty name.
int AddFontResourceExW(LPCWSTR name, DWORD, void*) {
  if (!name || !*name) return 0;
  return text::AddPrivateFontFile(StringToUTF8(name));
}

namespace kx::gdi {

LOGFONTW SystemFontLog(SystemFont AKind) {
  // The cast goes by number, so SystemFont and SystemFontKind must keep their values in step.
  text::FontSpec spec = text::SystemFontSpec(static_cast<text::SystemFontKind>(AKind));
  // Fields not set below stay zero, so only the height, weight and face of the spec reach the
  // caller.
  LOGFONTW log{};
  log.lfHeight = spec.Height;
  log.lfWeight = spec.Weight;
  log.lfCharSet = DEFAULT_CHARSET;
  log.lfOutPrecision = OUT_DEFAULT_PRECIS;
  log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  log.lfQuality = DEFAULT_QUALITY;
  log.lfPitchAndFamily = DEFAULT_PITCH;
  copy_name(log.lfFaceName, LF_FACESIZE, spec.Face);
  return log;
}

} // namespace kx::gdi
