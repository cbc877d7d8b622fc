// Strings: measured, drawn and added to paths, from FreeType glyph outlines.

#include "platform/gdiplus/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/gdi/fontconfig_match.h"
#include "platform/gdiplus/render.h"
#include "platform/rtl/StrRoutines.h"

namespace kx::gdiplus {

const char16_t* const kGenericSansSerif = u"Microsoft Sans Serif";
const char16_t* const kGenericSerif = u"Times New Roman";
const char16_t* const kGenericMonospace = u"Courier New";

namespace {

// Recursive because layout_text holds the lock while it calls face_of, which locks again. The
// mutex is allocated once and never freed, so it can still be locked while static objects are
// being destroyed at exit.
std::recursive_mutex& text_lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// The state that load passes through FT_Outline_Decompose to the four callbacks. FreeType reports
// the start of a contour but not its end, so Open records that one has begun: the next move_to
// closes it, and load closes the last.
struct OutlineBuilder {
  PathData* Path;
  bool Open = false;
};

// Glyphs are loaded unscaled, so the coordinates are whole font units rather than 26.6 fixed point
// and need no division by 64.
GpPointF point_of(const FT_Vector* v) { return {REAL(v->x), REAL(v->y)}; }

// Like the other callbacks it returns 0, because any other value makes FreeType stop the
// decomposition.
int move_to(const FT_Vector* to, void* user) {
  auto* b = static_cast<OutlineBuilder*>(user);
  if (b->Open) b->Path->CloseFigure();
  b->Path->StartFigure();
  GpPointF p = point_of(to);
  // The start point goes into the path at once, since conic_to and cubic_to read the current point
  // from the back of Points.
  b->Path->AddLines(&p, 1);
  b->Open = true;
  return 0;
}

int line_to(const FT_Vector* to, void* user) {
  auto* b = static_cast<OutlineBuilder*>(user);
  GpPointF p = point_of(to);
  b->Path->AddLines(&p, 1);
  return 0;
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* b = static_cast<OutlineBuilder*>(user);
  // The quadratic curve as the cubic that traces it.
  GpPointF p0 = b->Path->Points.back(), c = point_of(control), p3 = point_of(to);
  // Each inner control point lies two thirds of the way from an end to the quadratic control. From
  // (0,0) to (60,0) with control (30,60) they are (20,40) and (40,40).
  GpPointF pts[4] = {p0,
                     {p0.X + 2.0f / 3 * (c.X - p0.X), p0.Y + 2.0f / 3 * (c.Y - p0.Y)},
                     {p3.X + 2.0f / 3 * (c.X - p3.X), p3.Y + 2.0f / 3 * (c.Y - p3.Y)},
                     p3};
  b->Path->AddBeziers(pts, 4);
  return 0;
}

int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* b = static_cast<OutlineBuilder*>(user);
  GpPointF pts[4] = {b->Path->Points.back(), point_of(c1), point_of(c2), point_of(to)};
  b->Path->AddBeziers(pts, 4);
  return 0;
}

// Makes the family part of the cache key: "Courier New" and "couriernew" both become "couriernew".
// Only ASCII letters are lowered; others stay as they are.
String folded(const String& AName) {
  String result;
  for (char16_t c : AName)
    if (c != u' ') result.push_back(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
  return result;
}

kx::text::FaceMatch match(const String& AFamily, int AStyle) {
  kx::text::FaceQuery q;
  q.Face = AFamily;
  q.Weight = AStyle & FontStyleBold ? 700 : 400;
  q.Italic = AStyle & FontStyleItalic;
  return kx::text::MatchFace(q);
}

// Reads one code point and leaves i on its last unit, so the caller's own ++i steps past it. D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner is returned
// unchanged.
char32_t code_at(const WCHAR* s, INT n, INT& i) {
  char32_t c = s[i];
  if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
    c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
    ++i;
  }
  return c;
}

} // namespace

// The cache in face_of is destroyed at process exit and may be the last owner. The library from
// library() is never shut down here, so it still exists for FT_Done_Face.
Face::~Face() {
  if (FFace) FT_Done_Face(static_cast<FT_Face>(FFace));
}

// Never returns null: a glyph that cannot be loaded, or that is not an outline, is cached as an
// empty one with no advance. The pointer stays valid as long as the Face, since entries are not
// erased and a rehash moves only the owning pointers.
const Glyph* Face::load(unsigned AIndex) {
  auto found = FGlyphs.find(AIndex);
  if (found != FGlyphs.end()) return found->second.get();
  auto glyph = std::make_unique<Glyph>();
  auto face = static_cast<FT_Face>(FFace);
  // Without scaling and hinting the outline is independent of size, so one cached glyph serves
  // each em size and layout_text does the scaling.
  if (FT_Load_Glyph(face, AIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline& outline = face->glyph->outline;
    // Missing bold is imitated by widening the outline horizontally, by 2048 / 24 = 85 units in a
    // 2048-unit face. The advance grows by the same amount to make room for it.
    FT_Pos strength = SyntheticBold ? UnitsPerEm / 24 : 0;
    if (strength) FT_Outline_EmboldenXY(&outline, strength, 0);
    FT_Outline_Funcs funcs{&move_to, &line_to, &conic_to, &cubic_to, 0, 0};
    OutlineBuilder builder{&glyph->Outline};
    FT_Outline_Decompose(&outline, &funcs, &builder);
    if (builder.Open) glyph->Outline.CloseFigure();
    glyph->Advance = double(face->glyph->advance.x) + double(strength);
  }
  return (FGlyphs[AIndex] = std::move(glyph)).get();
}

// FreeType answers 0 for a character the face lacks. That becomes null here, so that layout_text
// can try the fallback face before it settles for NotDef.
const Glyph* Face::GlyphOf(char32_t ACode) {
  unsigned index = FT_Get_Char_Index(static_cast<FT_Face>(FFace), ACode);
  return index ? load(index) : nullptr;
}

const Glyph* Face::NotDef() { return load(0); }

// Only the bold and italic bits enter the key, so underlined and struck-out text shares the plain
// face. A null result is not cached, and the next call tries to open the files again.
std::shared_ptr<Face> face_of(const String& AFamily, int AStyle) {
  std::lock_guard lock(text_lock());
  static std::map<std::pair<String, int>, std::shared_ptr<Face>> cache;
  auto key = std::make_pair(folded(AFamily), AStyle & (FontStyleBold | FontStyleItalic));
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  kx::text::FaceMatch m = match(AFamily, AStyle);
  FT_Face ft = nullptr;
  if (FT_New_Face(library(), m.File.c_str(), m.Index, &ft) != 0) {
    kx::text::FaceMatch fallback = match(kx::text::kFallbackFamily, AStyle);
    if (FT_New_Face(library(), fallback.File.c_str(), fallback.Index, &ft) != 0) return nullptr;
    // The synthetic styles below must be judged by the face that was really opened, so the
    // fallback's match replaces the first one. The result is still cached under the requested
    // name.
    m = fallback;
  }
  auto face = std::make_shared<Face>();
  face->FFace = ft;
  // layout_text divides by this value, so a face that reports zero gets 2048.
  face->UnitsPerEm = ft->units_per_EM ? ft->units_per_EM : 2048;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  // The Windows metrics count the descent as positive below the baseline, while FreeType's
  // descender is negative there, hence the sign change in the other branch.
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    face->Ascent = os2->usWinAscent;
    face->Descent = os2->usWinDescent;
    face->StrikeoutPosition = os2->yStrikeoutPosition;
    face->StrikeoutThickness = os2->yStrikeoutSize;
  } else {
    face->Ascent = ft->ascender;
    face->Descent = -ft->descender;
  }
  // Position and thickness are replaced together. With an ascent of 1854 in 2048 units the bar
  // sits at 618 and is 102 thick.
  if (!face->StrikeoutThickness) {
    face->StrikeoutPosition = face->Ascent / 3;
    face->StrikeoutThickness = face->UnitsPerEm / 20;
  }
  // Never less than ascent plus descent, so the cells of neighbouring lines do not overlap.
  face->LineSpacing = std::max<int>(face->Ascent + face->Descent, ft->height);
  // Font positions are y up, so the default of a tenth of the em is negative, below the baseline.
  face->UnderlinePosition = ft->underline_position ? ft->underline_position : -face->UnitsPerEm / 10;
  face->UnderlineThickness = ft->underline_thickness ? ft->underline_thickness : face->UnitsPerEm / 20;
  // Bold asks for weight 700, but a match of 600 or more is taken as bold enough; a 400 face is
  // thickened by load. Slanting is left to layout_text.
  face->SyntheticBold = (AStyle & FontStyleBold) && m.Weight < 600;
  face->SyntheticItalic = (AStyle & FontStyleItalic) && !m.Italic;
  cache[key] = face;
  return face;
}

// The name reported by the match is compared with the requested one, ignoring case, so a match
// that reports a different family counts as not installed.
bool family_exists(const String& AFamily) {
  if (AFamily.empty()) return false;
  return SameText(match(AFamily, 0).Name, AFamily);
}

// Uses a fixed 96 pixels per inch, whatever the graphics: 12 points give 12 * 96 / 72 = 16. Units
// not listed here, such as pixels, are taken as pixels already.
double em_pixels(const FontObject& AFont) {
  switch (AFont.SizeUnit) {
  case UnitPoint:
    return AFont.EmSize * 96.0 / 72;
  case UnitInch:
    return AFont.EmSize * 96.0;
  case UnitDocument:
    return AFont.EmSize * 96.0 / 300;
  case UnitMillimeter:
    return AFont.EmSize * 96.0 / 25.4;
  default:
    return AFont.EmSize;
  }
}

// Works in three passes: the text is split into lines of measured items, the block is sized and
// the number of lines settled, and then the items of those lines are placed, filling the cells
// and, if wanted, the path. The lock is held throughout because the faces and their glyph caches
// are shared.
TextLayout layout_text(const WCHAR* AText, INT ALength, const String& AFamily, INT AStyle, double AEm,
                       const GpRectF& R, const StringFormatObject* AFormat, bool AWantPath) {
  std::lock_guard lock(text_lock());
  TextLayout result;
  std::shared_ptr<Face> face = face_of(AFamily, AStyle);
  std::shared_ptr<Face> fallback = face_of(kx::text::kFallbackFamily, AStyle);
  // Written as a negated comparison so that a NaN em size is refused along with zero and negative
  // ones.
  if (!face || !fallback || !(AEm > 0)) return result;
  const StringFormatObject defaults;
  const StringFormatObject& fmt = AFormat ? *AFormat : defaults;
  double scale = AEm / face->UnitsPerEm;
  double ascent = face->Ascent * scale, lineHeight = face->LineSpacing * scale;
  // Unless the format is typographic, a sixth of the em is left free on each side: 4 pixels for a
  // 24 pixel em.
  double pad = fmt.Typographic ? 0 : AEm / 6;
  bool wrap = !(fmt.Flags & StringFormatFlagsNoWrap) && R.Width > 0;
  double available = R.Width - 2 * pad;

  // G is null only for a tab. F is the face G came from, whose units per em must be used to scale
  // both advance and outline.
  struct Item {
    const Glyph* G;
    Face* F;
    double Advance;
    INT Index; // position in the text
    bool Space, Break;
  };
  std::vector<std::vector<Item>> lines(1);
  // One cell per UTF-16 unit. Units without an item of their own (line breaks, hidden prefixes,
  // second halves of surrogate pairs) keep an empty cell.
  result.Cells.assign(std::size_t(std::max(ALength, 0)), GpRectF{});
  // A tab advances by a fixed 1.2 em wherever it falls, 24 pixels for a 20 pixel em.
  double tab = AEm * 4 * 0.3;
  for (INT i = 0; i < ALength; ++i) {
    // Kept before i moves on, so an item made from two units is filed under the first.
    INT at = i;
    char32_t c = code_at(AText, ALength, i);
    if (c == u'\r' || c == u'\n') {
      // CR LF is one break, and either character alone is one too. A break at the end of the text
      // opens a last, empty line that is counted.
      if (c == u'\r' && i + 1 < ALength && AText[i + 1] == u'\n') ++i;
      lines.emplace_back();
      continue;
    }
    if (c == u'&' && fmt.HotkeyPrefix != HotkeyPrefixNone) {
      // The prefix marks the next character; a doubled one stands for itself.
      if (i + 1 < ALength && AText[i + 1] == u'&')
        ++i;
      else
        continue;
    }
    Item item{nullptr, face.get(), 0, at, c == u' ' || c == u'\t' || c == 0x3000, c == u'\n'};
    if (c == u'\t') {
      item.Advance = tab;
    } else {
      item.G = face->GlyphOf(c);
      // F changes together with G, as the two faces may differ in units per em. If neither face
      // has the character, the requested face's own missing-glyph shape is shown.
      if (!item.G && !(fmt.Flags & StringFormatFlagsNoFontFallback))
        item.G = fallback->GlyphOf(c), item.F = fallback.get();
      if (!item.G) item.G = face->NotDef(), item.F = face.get();
      item.Advance = item.G->Advance * AEm / item.F->UnitsPerEm;
    }
    std::vector<Item>& line = lines.back();
    // Spaces never start a new line; they may run past the edge. A line that is still empty takes
    // any character, so one wider than the rectangle is placed all the same.
    if (wrap && !item.Space && !line.empty()) {
      double width = 0;
      for (const Item& it : line) width += it.Advance;
      if (width + item.Advance > available) {
        // Back to the last space, or else break before this character.
        std::size_t cut = line.size();
        // When "e" does not fit after "ab cd", the space at 2 gives cut = 3: "ab " stays, "cd"
        // moves to the new line and "e" follows it. With no space in the line, nothing moves and
        // this character opens the new line.
        for (std::size_t k = line.size(); k-- > 0;)
          if (line[k].Space) {
            cut = k + 1;
            break;
          }
        std::vector<Item> rest(line.begin() + std::ptrdiff_t(cut == line.size() ? line.size() : cut),
                               line.end());
        if (cut != line.size()) line.resize(cut);
        lines.push_back(std::move(rest));
      }
    }
    lines.back().push_back(item);
  }

  // Trailing spaces count only when the format asks for them, so by default they shift neither
  // centred nor far-aligned text, and a line of spaces has width 0.
  auto width_of = [&](const std::vector<Item>& ALine) {
    std::size_t end = ALine.size();
    if (!(fmt.Flags & StringFormatFlagsMeasureTrailingSpaces))
      while (end > 0 && ALine[end - 1].Space) --end;
    double w = 0;
    for (std::size_t k = 0; k < end; ++k) w += ALine[k].Advance;
    return w;
  };
  std::size_t count = lines.size();
  // With the line limit only whole lines count, otherwise a partly visible last line does too: a
  // height of 50 with lines of 20 gives 2 or 3. The 1e-6 keeps rounding from losing or adding a
  // line when the height is an exact multiple.
  if (R.Height > 0 && (fmt.Flags & StringFormatFlagsLineLimit))
    count = std::min(count, std::max<std::size_t>(std::size_t(R.Height / lineHeight + 1e-6), 0));
  else if (R.Height > 0)
    count = std::min(count, std::size_t(std::ceil(R.Height / lineHeight - 1e-6)));
  // Empty text still has the one line that the list starts with, so the count is reset here and
  // the bounds end up with no size.
  if (ALength <= 0) count = 0;
  double blockWidth = 0;
  for (std::size_t l = 0; l < count; ++l) blockWidth = std::max(blockWidth, width_of(lines[l]));
  double textHeight = double(count) * lineHeight;
  double blockHeight = R.Height > 0 ? std::min(textHeight, double(R.Height)) : textHeight;
  if (count) blockWidth += 2 * pad;
  // Without wrapping the width is not limited, so the bounds may be wider than the rectangle.
  if (R.Width > 0 && wrap) blockWidth = std::min(blockWidth, double(R.Width));

  bool rtl = fmt.Flags & StringFormatFlagsDirectionRightToLeft;
  StringAlignment align = fmt.Align;
  // Right to left swaps the sides that near and far stand for; the centre stays.
  if (rtl && align != StringAlignmentCenter)
    align = align == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear;
  // An extent of zero makes start an anchor. For start 100 and size 40, centre gives 80 and far
  // gives 60; with an extent of 200 they give 180 and 260.
  auto place = [](StringAlignment a, double start, double extent, double size) {
    if (a == StringAlignmentCenter) return extent > 0 ? start + (extent - size) / 2 : start - size / 2;
    if (a == StringAlignmentFar) return extent > 0 ? start + extent - size : start - size;
    return start;
  };
  double top = place(fmt.LineAlign, R.Y, R.Height, textHeight);
  // Text taller than the rectangle can start above it when centred or far-aligned. The bounds are
  // then held to the rectangle's top, while the lines keep their real position.
  result.Bounds = {REAL(place(align, R.X, R.Width, blockWidth)),
                   REAL(std::max<double>(top, R.Height > 0 ? R.Y : top)), REAL(blockWidth),
                   REAL(blockHeight)};
  if (!count) result.Bounds.Width = result.Bounds.Height = 0;
  result.Lines = INT(count);

  for (std::size_t l = 0; l < count; ++l) {
    const std::vector<Item>& line = lines[l];
    double w = width_of(line);
    double x = place(align, R.X, R.Width, w + 2 * pad) + pad;
    double baseline = top + double(l) * lineHeight + ascent;
    for (const Item& item : line) {
      // Lines beyond count are not visited, so their characters do not count as fitted.
      result.CharactersFitted = std::max(result.CharactersFitted, item.Index + 1);
      if (std::size_t(item.Index) < result.Cells.size())
        result.Cells[std::size_t(item.Index)] = {REAL(x), REAL(baseline - ascent), REAL(item.Advance),
                                                 REAL(lineHeight)};
      if (AWantPath && item.G && !item.G->Outline.Points.empty()) {
        double s = AEm / item.F->UnitsPerEm;
        double shear = item.F->SyntheticItalic ? 0.2 : 0;
        // A copy, because the cached outline must stay in font units for later calls.
        PathData glyph = item.G->Outline;
        // The negative scale turns the font's y up into y down, and the shear leans synthetic
        // italics to the right. With a 16 pixel em in 2048 units, s is 1/128 and the point
        // (256,1024) lands at x + 2 + 1.6, baseline - 8.
        glyph.Transform(Affine{s, 0, shear * s, -s, x, baseline});
        glyph.Fill = FillModeWinding;
        result.Path.AddPath(glyph, false);
      }
      x += item.Advance;
    }
    // The bars span the measured width, so uncounted trailing spaces get none. They use the
    // requested face's metrics even where glyphs came from the fallback.
    if (AWantPath && (AStyle & (FontStyleUnderline | FontStyleStrikeout)) && w > 0) {
      double left = place(align, R.X, R.Width, w + 2 * pad) + pad;
      if (AStyle & FontStyleUnderline) {
        // Never thinner than 1, so that the bar does not fade away at small sizes.
        double t = std::max(1.0, face->UnderlineThickness * scale);
        result.Path.AddRectangle(left, baseline - face->UnderlinePosition * scale - t / 2, w, t);
      }
      if (AStyle & FontStyleStrikeout) {
        double t = std::max(1.0, face->StrikeoutThickness * scale);
        result.Path.AddRectangle(left, baseline - face->StrikeoutPosition * scale - t / 2, w, t);
      }
    }
  }
  // With winding fill, overlapping contours that run the same way merge; alternate fill would
  // leave holes where they cross.
  result.Path.Fill = FillModeWinding;
  if (!count) result.CharactersFitted = 0;
  return result;
}

} // namespace kx::gdiplus

using namespace kx::gdiplus;

namespace {

GraphicsObject* graphics_of(GpGraphics* AGraphics) { return as<GraphicsObject>(AGraphics); }

// Any negative length means that the text ends at its first null character.
INT text_length(const WCHAR* AText, INT ALength) {
  if (ALength >= 0) return ALength;
  INT n = 0;
  while (AText[n]) ++n;
  return n;
}

} // namespace

// The graphics is only checked for validity: neither its transform nor its state affects the
// result. The format may be null, but a handle of another kind is refused.
Status GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                         const GpRectF* layoutRect, const GpStringFormat* stringFormat, GpRectF* boundingBox,
                         INT* codepointsFitted, INT* linesFilled) {
  auto* g = graphics_of(graphics);
  auto* f = as<FontObject>(font);
  if (!g || !string || !f || !layoutRect || !boundingBox) return InvalidParameter;
  if (stringFormat && !as<StringFormatObject>(stringFormat)) return InvalidParameter;
  return guarded([&] {
    TextLayout t = layout_text(string, text_length(string, length), f->Family, f->Style, em_pixels(*f),
                               *layoutRect, as<StringFormatObject>(stringFormat), false);
    *boundingBox = t.Bounds;
    if (codepointsFitted) *codepointsFitted = t.CharactersFitted;
    if (linesFilled) *linesFilled = t.Lines;
    return Ok;
  });
}

Status GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                      const GpRectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush) {
  auto* g = graphics_of(graphics);
  auto* f = as<FontObject>(font);
  if (!g || !string || !f || !layoutRect || !brush) return InvalidParameter;
  auto* format = as<StringFormatObject>(stringFormat);
  if (stringFormat && !format) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  return guarded([&] {
    TextLayout t = layout_text(string, text_length(string, length), f->Family, f->Style, em_pixels(*f),
                               *layoutRect, format, true);
    if (t.Path.Points.empty()) return Ok;
    // The whole state is saved because the clip and the smoothing are replaced for this one fill.
    DrawingState saved = g->State;
    // Clipping needs a rectangle bounded both ways. It also cuts off the part of a last line that
    // layout_text let in only partly.
    bool clip = !(format && (format->Flags & StringFormatFlagsNoClip)) && layoutRect->Width > 0 &&
                layoutRect->Height > 0;
    if (clip) {
      RegionNode box;
      box.Type = RegionNode::Kind::Rect;
      box.Rect = *layoutRect;
      PixRegion r = rasterize(box, world_to_device(*g, true));
      // Narrows the caller's clip rather than replacing it, so text cannot appear outside either.
      if (g->State.Clip) r.Intersect(*g->State.Clip);
      g->State.Clip = std::move(r);
    }
    TextRenderingHint hint = g->State.TextHint;
    // Text edges follow the text hint, not the smoothing mode set for shapes.
    g->State.Smoothing =
        hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit
            ? SmoothingModeNone
            : SmoothingModeAntiAlias;
    Status s = fill_path(*g, brush, t.Path);
    g->State = std::move(saved);
    return s;
  });
}

// Gives each range of the format the union of its character cells, region r belonging to range r.
// The format is required here, and there may be more regions than ranges; the extra ones are left
// untouched.
Status GdipMeasureCharacterRanges(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                  const GpRectF* layoutRect, const GpStringFormat* stringFormat,
                                  INT regionCount, GpRegion** regions) {
  auto* g = graphics_of(graphics);
  auto* f = as<FontObject>(font);
  auto* format = as<StringFormatObject>(stringFormat);
  if (!g || !string || !f || !layoutRect || !format || !regions) return InvalidParameter;
  if (regionCount < INT(format->Ranges.size())) return InvalidParameter;
  return guarded([&] {
    INT n = text_length(string, length);
    TextLayout t = layout_text(string, n, f->Family, f->Style, em_pixels(*f), *layoutRect, format, false);
    for (std::size_t r = 0; r < format->Ranges.size(); ++r) {
      auto* region = as<RegionObject>(regions[r]);
      if (!region) return InvalidParameter;
      auto root = std::make_shared<RegionNode>();
      // Starting from an empty region means that a range with no visible characters yields an
      // empty region.
      root->Type = RegionNode::Kind::Empty;
      std::shared_ptr<const RegionNode> acc = root;
      const CharacterRange& range = format->Ranges[r];
      for (INT i = std::max(range.First, 0); i < std::min(range.First + range.Length, n); ++i) {
        const GpRectF& cell = t.Cells[std::size_t(i)];
        // Skips what has no area of its own, such as line breaks, hidden prefixes and characters
        // on lines that were not laid out.
        if (cell.Width <= 0) continue;
        auto box = std::make_shared<RegionNode>();
        box->Type = RegionNode::Kind::Rect;
        box->Rect = cell;
        acc = combined(acc, box, CombineModeUnion);
      }
      region->Root = acc;
    }
    return Ok;
  });
}

// emSize is used as it is, in the path's own units, with no conversion through em_pixels.
Status GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family, INT style,
                         REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format) {
  auto* p = as<PathObject>(path);
  auto* fam = as<FontFamilyObject>(family);
  if (!p || !string || !fam || !layoutRect || !(emSize > 0)) return InvalidParameter;
  auto* fmt = as<StringFormatObject>(format);
  if (format && !fmt) return InvalidParameter;
  return guarded([&] {
    TextLayout t =
        layout_text(string, text_length(string, length), fam->Name, style, emSize, *layoutRect, fmt, true);
    p->Data.AddPath(t.Path, false);
    // Keeps segments added later from joining on to the last glyph or bar.
    p->Data.StartFigure();
    return Ok;
  });
}

Status GdipAddPathStringI(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family,
                          INT style, REAL emSize, const GpRect* layoutRect, const GpStringFormat* format) {
  // The rectangle is read here, so null must be refused first; GdipAddPathString checks the other
  // arguments.
  if (!layoutRect) return InvalidParameter;
  GpRectF r{REAL(layoutRect->X), REAL(layoutRect->Y), REAL(layoutRect->Width), REAL(layoutRect->Height)};
  return GdipAddPathString(path, string, length, family, style, emSize, &r, format);
}
