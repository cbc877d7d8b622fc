// The canvas's text output with the library's text flags, measuring, pies by angle, glyphs and
// images, translucent bitmaps, and turning and mirroring bitmaps pixel by pixel.

#include <cmath>
#include <numbers>

#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/framework/Menus.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Masks that isolate one axis, so DrawTexT can tell an alignment given alone from a combination of
// flags.
constexpr int horizontal_flags = kxAlignLeft | kxAlignRight | kxAlignHCenter;
constexpr int vertical_flags = kxAlignTop | kxAlignBottom | kxAlignVCenter;

} // namespace

// Turns both angles into points on the ellipse inscribed in R and lets the radial overload draw
// between them.
void TkxCanvas::Pie(const TRect& R, int AStartAngle, int ASweepAngle) {
  if (R.IsEmpty() || ASweepAngle == 0) return;
  const int rx = R.Width() / 2, ry = R.Height() / 2;
  const TPoint centre{R.Left + rx, R.Top + ry};
  // The point of the ellipse in the direction of the angle.
  auto point_at = [&](double AAngle) {
    double t = AAngle * std::numbers::pi / 180;
    // Stays 0 when R is under two pixels wide or high, which puts both points on the centre and
    // avoids dividing by zero.
    double d = 0;
    if (rx != 0 && ry != 0) {
      double s = std::sin(t), c = std::cos(t);
      // Distance from the centre to the ellipse in direction t. For rx 100 and ry 50 it is 100 at
      // 0 degrees and 50 at 90 degrees. Y is subtracted below because it grows downwards.
      d = double(rx) * ry / std::sqrt(double(rx) * rx * s * s + double(ry) * ry * c * c);
    }
    return TPoint{centre.X + static_cast<LONG>(Round(std::cos(t) * d)),
                  centre.Y - static_cast<LONG>(Round(std::sin(t) * d))};
  };
  TPoint start = point_at(AStartAngle);
  TPoint end = ASweepAngle == 360 ? start : point_at(AStartAngle + ASweepAngle);
  // GDI draws the full ellipse when both points coincide. That suits a sweep of 360, but a small
  // sweep whose ends round to the same pixel would fill everything, so it is skipped.
  if (start != end || ASweepAngle > 180) Pie(R, start, end);
}

// An enabled glyph is copied with its transparent colour replaced by the brush. A disabled one
// goes through a temporary image list, which draws the disabled look.
void TkxCanvas::DrawGlyph(int X, int Y, TBitmap* AGlyph, bool AEnabled, TColor ABackgroundColor) {
  if (!kxGlyphPresent(AGlyph)) return;
  const int w = AGlyph->GetWidth(), h = AGlyph->GetHeight();
  if (AEnabled) {
    TBrushStyle style = GetBrush()->GetStyle();
    if (ABackgroundColor == clNone)
      GetBrush()->SetStyle(bsClear);
    else
      SetBrushColor(ABackgroundColor);
    BrushCopy({X, Y, X + w, Y + h}, AGlyph, {0, 0, w, h}, AGlyph->GetTransparentColor());
    // Just the style is put back; an ABackgroundColor that was given stays the brush colour.
    GetBrush()->SetStyle(style);
    return;
  }
  TCustomImageList images(w, h);
  images.AddMasked(AGlyph,
                   AGlyph->GetTransparentMode() == tmFixed ? AGlyph->GetTransparentColor() : clDefault);
  if (ABackgroundColor == clNone) {
    images.Draw(FCanvas, X, Y, 0, false);
    return;
  }
  // The background and the disabled glyph are put together off screen and reach the canvas in one
  // Draw.
  TBitmap background;
  background.SetSize(w, h);
  background.GetCanvas()->GetBrush()->SetColor(ABackgroundColor);
  background.GetCanvas()->FillRect({0, 0, w, h});
  images.Draw(background.GetCanvas(), 0, 0, 0, false);
  Draw(X, Y, &background);
}

void TkxCanvas::DrawImage(TCustomImageList* Images, int X, int Y, int Index, bool Enabled) {
  if (!kxImageIndexValid(Images, Index)) return;
  // The image list draws on the device context itself, so its state is saved around the call. The
  // catch block restores it too, as SaveDC also locked the canvas.
  SaveDC();
  try {
    Images->Draw(FCanvas, X, Y, Index, Enabled);
  } catch (...) {
    RestoreDC();
    throw;
  }
  RestoreDC();
}

// Blends in a temporary bitmap that starts as the background and then draws the result at (X, Y).
// An AAlpha of 0 leaves the background as it was, 255 gives the bitmap alone.
void TkxCanvas::TransparentDraw(int X, int Y, TBitmap* ABitmap, BYTE AAlpha, TBitmap* ABackground) {
  if (!kxGraphicPresent(ABitmap)) return;
  const int w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  TBitmap blended;
  blended.SetPixelFormat(pf32bit);
  blended.SetSize(w, h);
  if (ABackground)
    blended.GetCanvas()->Draw(0, 0, ABackground);
  else
    blended.GetCanvas()->CopyRect({0, 0, w, h}, FCanvas, {X, Y, X + w, Y + h});
  if (kxAlphaBlendAvailable()) {
    // The final 0 in the blend function means the bitmap's own alpha channel is ignored and AAlpha
    // applies to every pixel alike.
    kxAlphaBlendProc(blended.GetCanvas()->GetHandle(), 0, 0, w, h, ABitmap->GetCanvas()->GetHandle(), 0, 0, w,
                     h, BLENDFUNCTION{AC_SRC_OVER, 0, AAlpha, 0});
  } else {
    std::vector<DWORD> destination, source;
    if (qxReadBitmapPixels(&blended, destination, true) && qxReadBitmapPixels(ABitmap, source, true)) {
      for (std::size_t i = 0; i < destination.size(); ++i) {
        // The top byte is kept from the background; the loop blends the three colour bytes below
        // it.
        DWORD d = destination[i], s = source[i], result = d & 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
          // The weights add up to 255, so the sum cannot carry into the next byte. With AAlpha
          // 128, 200 over which 100 is drawn gives 100 + 50 = 150.
          int channel =
              MulDiv((d >> shift) & 0xFF, 255 - AAlpha, 255) + MulDiv((s >> shift) & 0xFF, AAlpha, 255);
          result |= DWORD(channel) << shift;
        }
        destination[i] = result;
      }
      qxWriteBitmapPixels(&blended, destination, true);
    }
  }
  Draw(X, Y, &blended);
}

// AFont stays set on the canvas after the call.
int TkxCanvas::FontHeight(TFont* AFont) {
  SetFont(AFont);
  return kxTextMetricHeight(GetHandle());
}

TSize TkxCanvas::TextExtent(const String& Text) {
  TSize size;
  kxMeasureTextInDC(GetHandle(), Text, size);
  return size;
}

// R comes in as the room available and goes out as the text's rectangle, moved within that room by
// the alignment flags.
void TkxCanvas::TextExtent(const String& Text, TRect& R, int Flags) {
  const int w0 = R.Width(), h0 = R.Height();
  const UINT format = kxTextFlagsToDT(static_cast<WORD>(Flags));
  // Gives the measuring call a width of at least one pixel, while w0 keeps the original for the
  // alignment below.
  if (w0 <= 0 && !Text.empty()) R.Right = R.Left + 1;
  // The measuring call gets no DT_VCENTER, since centring is done below from the sizes. A result
  // of 0 collapses R to its top left corner.
  if (kxDrawTextInDC(GetHandle(), Text, R, (format & ~DT_VCENTER) | DT_CALCRECT) == 0)
    R = {R.Left, R.Top, R.Left, R.Top};
  const int w1 = R.Width(), h1 = R.Height();
  // Room 0..100 and text 40 wide give 30..70 centred and 60..100 right-aligned. Room of zero width
  // at 0 gives -20..20 centred, so the text then spreads around R.Left.
  if (format & DT_CENTER)
    R.Offset((w0 - w1) / 2, 0);
  else if (format & DT_RIGHT)
    R.Offset(w0 - w1, 0);
  if (format & DT_VCENTER)
    R.Offset(0, (h0 - h1) / 2);
  else if (format & DT_BOTTOM)
    R.Offset(0, h0 - h1);
}

void TkxCanvas::SetFontAngle(int Value) {
  LOGFONTW lf{};
  kxReadLogFont(GetFont()->GetHandle(), lf);
  // The font's escapement is in tenths of a degree, so 45 becomes 450. The angle is absolute and
  // replaces an earlier one.
  lf.lfEscapement = Value * 10;
  // Bitmap fonts cannot be turned freely, so an angled font asks for TrueType.
  if (Value != 0) lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  GetFont()->SetHandle(CreateFontIndirectW(&lf));
}

// Copies the pixels to an array, moves each to its new row and column, and writes them back. The
// flip is applied after the turn, by mirroring the target row.
void TkxCanvas::RotateBitmap(TBitmap* ABitmap, TkxRotationAngle ARotationAngle, bool AFlipVertically) {
  if (ARotationAngle == ra0 && !AFlipVertically) return;
  std::vector<DWORD> source;
  if (!qxReadBitmapPixels(ABitmap, source, true)) return;
  const int w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  const bool quarter = ARotationAngle == raPlus90 || ARotationAngle == raMinus90;
  // A quarter turn swaps the sides, so target rows are h pixels long.
  const int newWidth = quarter ? h : w;
  std::vector<DWORD> target(source.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int row, column;
      switch (ARotationAngle) {
      // Reached just with AFlipVertically, because no turn and no flip returned at the top.
      case ra0:
        row = h - 1 - y, column = x;
        break;
      case raPlus90:
        // For a bitmap 3 wide and 2 high, the pixel at x 2, y 0 goes to row 0, column 0, and the
        // one at x 0, y 1 to row 2, column 1, the last of six.
        row = AFlipVertically ? x : w - 1 - x, column = y;
        break;
      case raMinus90:
        row = AFlipVertically ? w - 1 - x : x, column = h - 1 - y;
        break;
      default:
        row = AFlipVertically ? y : h - 1 - y, column = w - 1 - x;
      }
      target[static_cast<std::size_t>(row) * newWidth + column] = source[static_cast<std::size_t>(y) * w + x];
    }
  if (quarter) {
    // Height 0 comes first so that the bitmap does not pass through a size of h by h. Its old
    // contents no longer matter, as target holds the result.
    ABitmap->SetHeight(0);
    ABitmap->SetWidth(h);
    ABitmap->SetHeight(w);
  }
  qxWriteBitmapPixels(ABitmap, target, true);
}

void TkxCanvas::FlipHorizontally(TBitmap* ABitmap) {
  std::vector<DWORD> pixels;
  if (!qxReadBitmapPixels(ABitmap, pixels, true)) return;
  const std::size_t w = static_cast<std::size_t>(ABitmap->GetWidth());
  // Here row is the index of a row's first pixel, not a row number.
  for (std::size_t row = 0; row + w <= pixels.size(); row += w)
    std::reverse(pixels.begin() + static_cast<std::ptrdiff_t>(row),
                 pixels.begin() + static_cast<std::ptrdiff_t>(row + w));
  qxWriteBitmapPixels(ABitmap, pixels, true);
}

void TkxCanvas::DrawTexT(const String& Text, TRect R, int Flags, bool Enabled) {
  DrawTexT(Text, R, Flags, Enabled, ra0);
}

// Text that is multi-line, rotated, or has prefixes or ellipses goes through kxDrawTextRotated.
// Plain single-line text is placed here and put out directly. Disabled text runs the same drawing
// step twice, offset by one pixel.
void TkxCanvas::DrawTexT(const String& Text, TRect R, int Flags, bool Enabled,
                         TkxRotationAngle ARotationAngle) {
  if (Text.empty()) return;
  const bool drawText = !(Flags & kxSingleLine) || ARotationAngle != ra0 ||
                        (Flags & (kxShowPrefix | kxEndEllipsis | kxPathEllipsis));
  const TSize size = TextExtent(Text);
  // Text that fits R when measured on one line needs no clipping.
  if (size.cx <= R.Width() && size.cy <= R.Height()) Flags |= kxNoClip;
  // Disabled text is one pixel larger each way, so right and bottom alignment leave room for its
  // highlight.
  const int e = Enabled ? 0 : 1;
  UINT format = 0;
  if (drawText) {
    if (!(Flags & kxSingleLine) && (Flags & (kxAlignBottom | kxAlignVCenter)))
      AlignMultiLineTextRectVertically(R, Text, (Flags & kxAlignBottom) ? vaBottom : vaCenter,
                                       Flags & kxWordBreak, Flags & kxShowPrefix, Enabled,
                                       Flags & kxKeepWords, Flags & kxEndEllipsis);
    format = kxTextFlagsToDT(static_cast<WORD>(Flags));
  } else {
    // Single-line text is placed by hand; only an alignment given alone on its axis moves it.
    const int horizontal = Flags & horizontal_flags, vertical = Flags & vertical_flags;
    // Text as wide as R or wider is not moved and starts at R.Left. Disabled right-aligned text 40
    // wide in 0..100 starts at 59: the highlight covers 60..100 and the shadow 59..99.
    if (size.cx < R.Width()) {
      if (horizontal == kxAlignRight)
        R.Left = R.Right - size.cx - e;
      else if (horizontal == kxAlignHCenter)
        R.Left = (R.Left + R.Right - size.cx) / 2;
    }
    if (size.cy < R.Height()) {
      if (vertical == kxAlignBottom)
        R.Top = R.Bottom - size.cy - e;
      else if (vertical == kxAlignVCenter)
        R.Top = (R.Top + R.Bottom - size.cy) / 2;
    }
    format = (Flags & kxNoClip) ? 0 : ETO_CLIPPED;
  }
  // Captures R by reference, so each call draws at the position R has at that moment.
  auto draw = [&] {
    if (drawText)
      kxDrawTextRotated(this, Text, R, ARotationAngle, clDefault, format);
    else
      kxTextOutInDC(GetHandle(), Text, R.TopLeft(), &R, format);
  };
  const TBrushStyle brushStyle = GetBrush()->GetStyle();
  const TColor fontColor = GetFont()->GetColor();
  try {
    if (!Enabled) {
      // Moving Left and Top in, then the whole rectangle back by one, gives both passes rectangles
      // of equal size within the original R.
      ++R.Left;
      ++R.Top;
      // With a clear brush the shadow pass does not paint a background over the highlight drawn
      // before it.
      GetBrush()->SetStyle(bsClear);
      GetFont()->SetColor(clBtnHighlight);
      draw();
      R.Offset(-1, -1);
      GetFont()->SetColor(clBtnShadow);
    }
    draw();
  } catch (...) {
    // Puts style and colour back before passing the exception on, so a failed draw does not leave
    // the canvas in the disabled colours.
    GetBrush()->SetStyle(brushStyle);
    GetFont()->SetColor(fontColor);
    throw;
  }
  if (GetBrush()->GetStyle() != brushStyle) GetBrush()->SetStyle(brushStyle);
  GetFont()->SetColor(fontColor);
}

void TkxCanvas::DrawTexT(const String& Text, const TRect& R, TAlignment AAlignmentHorz,
                         TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis) {
  if (Text.empty()) return;
  // Both tables are indexed by the alignment's numeric value, so they have to follow the order of
  // TAlignment and TkxAlignmentVert.
  static constexpr int horizontal[] = {kxAlignLeft, kxAlignRight, kxAlignHCenter};
  static constexpr int vertical[] = {kxAlignTop, kxAlignBottom, kxAlignVCenter};
  int flags =
      horizontal[AAlignmentHorz] | vertical[AAlignmentVert] | (AMultiLine ? kxWordBreak : kxSingleLine);
  if (AShowEndEllipsis) flags |= kxEndEllipsis;
  DrawTexT(Text, R, flags, true);
}

// Moves just R.Top, so that text drawn from the top of R ends up centred or at the bottom. Text
// taller than R moves the top above its old place.
void TkxCanvas::AlignMultiLineTextRectVertically(TRect& R, const String& AText,
                                                 TkxAlignmentVert AAlignmentVert, bool AWordBreak,
                                                 bool AShowPrefix, bool AEnabled, bool ADontBreakChars,
                                                 bool AEndEllipsis) {
  if (AAlignmentVert == vaTop) return;
  const int e = AEnabled ? 0 : 1;
  TRect measured{0, 0, R.Width() - e, 0};
  int flags = kxAlignLeft | kxAlignTop;
  if (AWordBreak) flags |= kxWordBreak;
  if (AShowPrefix) flags |= kxShowPrefix;
  if (AWordBreak && AEndEllipsis) {
    // An ellipsis cuts the text at the last whole line that fits.
    const int lineHeight = TextHeight(u"Zq");
    const int lines = lineHeight > 0 ? std::max(1, (R.Height() - e) / lineHeight) : 1;
    measured.Bottom = lineHeight * lines;
  } else {
    if (ADontBreakChars) flags |= kxKeepWords;
    TextExtent(AText, measured, flags);
  }
  if (AAlignmentVert == vaBottom)
    R.Top = R.Bottom + measured.Top - e - measured.Bottom;
  else
    R.Top = (R.Top + R.Bottom + measured.Top - measured.Bottom) / 2;
}

// Takes the text apart line by line, shortening its own copy until nothing is left. Rectangles are
// appended to ABounds, which is not cleared first.
void TkxCanvas::GetTextStringsBounds(String Text, TRect R, int Flags, bool Enabled, TRectArray& ABounds) {
  if (Text.empty()) return;
  if (Flags & kxShowPrefix) {
    // The prefix marks are not drawn as characters, so they are removed to keep them out of the
    // measured widths.
    Text = StripHotkey(Text);
    Flags &= ~kxShowPrefix;
  }
  if (!Enabled) {
    // Leaves the pixel that the highlight of disabled text takes up.
    --R.Right;
    --R.Bottom;
  }
  TRect block = R;
  TextExtent(Text, block, Flags);
  if (Flags & kxAlignBottom)
    block.Offset(0, R.Bottom - block.Bottom);
  else if (Flags & kxAlignVCenter)
    block.Offset(0, (R.Bottom - block.Bottom) / 2);
  const bool left = (Flags & kxAlignLeft) || !(Flags & (kxAlignRight | kxAlignHCenter));
  HDC dc = GetHandle();
  int top = block.Top;
  while (!Text.empty()) {
    const int length = static_cast<int>(Text.size());
    int fit = 0;
    SIZE extent{};
    GetTextExtentExPointW(dc, Text.c_str(), length, R.Width(), &fit, nullptr, &extent);
    // At least one character is taken per pass, so the loop ends even when R is too narrow for
    // one.
    const int n = std::max(fit, 1);
    int lineLength = std::min(n, length), deleted = lineLength;
    int breakAt = -1;
    for (int i = 0; i < lineLength; ++i)
      if (Text[static_cast<std::size_t>(i)] == u'\r' || Text[static_cast<std::size_t>(i)] == u'\n') {
        breakAt = i;
        break;
      }
    if (breakAt >= 0) {
      lineLength = breakAt;
      // A CR and LF pair in either order is one break, while two equal characters are two. For
      // "ab" + CR LF + "cd" the line has 2 characters and 4 are removed.
      char16_t other = Text[static_cast<std::size_t>(breakAt)] == u'\r' ? u'\n' : u'\r';
      deleted =
          breakAt + ((breakAt + 1 < length && Text[static_cast<std::size_t>(breakAt + 1)] == other) ? 2 : 1);
    } else if (n < length) {
      // The nearest space at or before position n + 1 (1-based) ends a shorter line.
      int space = 0;
      // For "one two three" with n = 6, the space at position 4 ends the line and 4 characters go.
      // With no space found, the line is cut at n, inside the word.
      for (int s = n + 1; s >= 1; --s)
        if (Text[static_cast<std::size_t>(s - 1)] == u' ') {
          space = s;
          break;
        }
      if (space != 0 && space < n) {
        lineLength = deleted = space;
        // Centred and right-aligned lines leave out the trailing space, which would shift the
        // visible text; it is still removed from the rest.
        if (!left) lineLength = space - 1;
      }
    }
    TSize size;
    kxMeasureTextInDC(dc, Text, size, lineLength);
    TRect line{block.Left, top, block.Right, top + size.cy};
    if (left)
      line.Right = line.Left + size.cx;
    else if (Flags & kxAlignRight)
      line.Left = line.Right - size.cx;
    else {
      line.Left = (block.Left + block.Right - size.cx) / 2;
      line.Right = line.Left + size.cx;
    }
    ABounds.push_back(line);
    top = line.Bottom;
    // Takes off the characters of this line along with its break, which can be more than were
    // measured.
    Text.erase(0, static_cast<std::size_t>(deleted));
  }
}
