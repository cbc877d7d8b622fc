// Painting a fill: the rounded outline, the shadow, the one or two gradient parts, the border,
// the glow, the focus outline and the pictures.

#include <cmath>
#include <memory>

#include "gauge/GDIPFill.h"
#include "platform/rtl/RtlMath.h"

namespace {

using path_ptr = std::unique_ptr<TGPGraphicsPath>;

// Traces the outline clockwise from the top left. Each corner is a quarter of a circle in a square
// of side 2r: with r = 10 on a 100 x 40 rectangle at 0,0 the first arc starts at 180 degrees, runs
// from (0,10) to (10,0), and the line after it goes on to (90,0). GDI+ joins the end of one piece
// to the start of the next with a straight line, so a line that stops short of a square corner, as
// in rtLeft, still gives a connected outline.
void add_rounding_outline(TGPGraphicsPath* APath, const TGPRectF& AR, float ARadius,
                          TFillRoundingType AType) {
  const float x = AR.X, y = AR.Y, r = ARadius, d = 2 * ARadius;
  const float right = AR.X + AR.Width, bottom = AR.Y + AR.Height;
  auto arc = [&](float AX, float AY, float AStart) { APath->AddArc(AX, AY, d, d, AStart, 90); };
  auto line = [&](float X1, float Y1, float X2, float Y2) { APath->AddLine(X1, Y1, X2, Y2); };
  switch (AType) {
  case rtNone:
    line(x, y, right, y);
    line(right, y, right, bottom);
    line(right, bottom, x, bottom);
    line(x, bottom, x, y);
    break;
  case rtTop:
    arc(x, y, 180);
    line(x + r, y, right - r, y);
    arc(right - d, y, 270);
    line(right, y + r, right, bottom);
    line(right, bottom, x, bottom);
    line(x, bottom, x, y + r);
    break;
  case rtBottom:
    line(x, y, right, y);
    line(right, y, right, bottom - r);
    arc(right - d, bottom - d, 0);
    line(right - r, bottom, x + r, bottom);
    arc(x, bottom - d, 90);
    line(x, bottom - r, x, y);
    break;
  case rtBoth:
    arc(x, y, 180);
    line(x + r, y, right - r, y);
    arc(right - d, y, 270);
    line(right, y + r, right, bottom - r);
    arc(right - d, bottom - d, 0);
    line(right - r, bottom, x + r, bottom);
    arc(x, bottom - d, 90);
    line(x, bottom - r, x, y + r);
    break;
  case rtLeft:
    arc(x, y, 180);
    line(x + r, y, right - r, y);
    line(right, y, right, bottom);
    line(right - r, bottom, x + r, bottom);
    arc(x, bottom - d, 90);
    line(x, bottom - r, x, y + r);
    break;
  case rtRight:
    line(x, y, right - r, y);
    arc(right - d, y, 270);
    line(right, y + r, right, bottom - r);
    arc(right - d, bottom - d, 0);
    line(right - r, bottom, x, bottom);
    line(x, bottom - r, x, y + r);
    break;
  }
}

// An argument of 255 means "not given": 100 against a property of 200 yields 100, 255 yields 200.
// Applying it again to its own result changes nothing, so Fill can resolve the opacities and
// DrawGradientBackGround can resolve them once more.
BYTE effective(BYTE AArgument, BYTE AProperty) { return AArgument < 255 ? AArgument : AProperty; }

TRect whole_pixels(const TGPRectF& AR, int ADx, int ADy) {
  auto left = static_cast<LONG>(Round(AR.X)), top = static_cast<LONG>(Round(AR.Y));
  auto right = static_cast<LONG>(Round(AR.X + AR.Width)), bottom = static_cast<LONG>(Round(AR.Y + AR.Height));
  return TRect(left + ADx, top + ADy, right + ADx, bottom + ADy);
}

// A brush of a clamped path gradient whose colours run through the preset stops.
void fill_with_blend(TGPGraphics* AGraphics, TGPGraphicsPath* APath, const ARGB (&AColors)[3],
                     const float (&APositions)[3]) {
  TGPPathGradientBrush brush(APath);
  brush.SetWrapMode(WrapModeClamp);
  // Position 0 is the path's edge and position 1 its centre. With the shadow's stops the colour
  // rises from transparent at the edge to alpha 180 a tenth of the way in and stays there.
  brush.SetInterpolationColors(AColors, APositions, 3);
  AGraphics->FillPath(&brush, APath);
}

// Rejects NaN and infinite values; zero or negative sizes still pass.
bool usable(const TGPRectF& AR) {
  return std::isfinite(AR.X) && std::isfinite(AR.Y) && std::isfinite(AR.Width) && std::isfinite(AR.Height);
}

} // namespace

TGPGraphicsPath* CreateRoundRectPath(const TGPRectF& AR, int ARadius, TFillRoundingType ARoundingType, bool) {
  auto* path = new TGPGraphicsPath(FillModeAlternate);
  add_rounding_outline(path, AR, static_cast<float>(ARadius), ARoundingType);
  // Closing adds the last side where the pieces end short of the start, as in rtRight, which stops
  // at y + r on the left side.
  path->CloseFigure();
  return path;
}

// Paints the outline flat in the edge colour, then lays an elliptical gradient over it. In the
// upper form A is the edge colour and B the colour of the glowing centre; in the lower form the
// two swap roles, opacities included.
void DrawRadialGradient(TGPGraphics* AGraphics, const TGPRectF& AR, TColor AColorA, TColor AColorB,
                        BYTE AOpacityA, BYTE AOpacityB, bool AUpperForm, int ARounding,
                        TFillRoundingType ARoundingType) {
  if (!AGraphics) return;
  path_ptr outline(CreateRoundRectPath(AR, ARounding, ARoundingType));
  {
    // The path gradient paints nothing outside its ellipse, so without this base the corners of
    // the rectangle would stay empty.
    TGPSolidBrush base(AUpperForm ? ColorToArgb(AOpacityA, AColorA) : ColorToArgb(AOpacityB, AColorB));
    AGraphics->FillPath(&base, outline.get());
  }
  // The gradient is later filled over the whole rectangle; the clip keeps it out of the rounded
  // corners.
  AGraphics->SetClip(outline.get());
  const float x = AR.X, y = AR.Y, w = AR.Width, h = AR.Height;
  TGPGraphicsPath ellipse;
  TGPPointF centre;
  if (AUpperForm) {
    // With y = 0 and h = 40 the ellipse spans -20 to 40, touching the bottom edge, and its centre
    // colour is moved to y = 0. The lower form mirrors this: it spans 0 to 60 with the centre
    // colour at 40.
    ellipse.AddEllipse(x, y - h / 2, w, h + h / 2);
    centre = {x + w / 2, y};
  } else {
    ellipse.AddEllipse(x, y, w, h + h / 2);
    centre = {x + w / 2, y + h};
  }
  TGPPathGradientBrush brush(&ellipse);
  ARGB surround = AUpperForm ? ColorToArgb(AOpacityA, AColorA) : ColorToArgb(AOpacityB, AColorB);
  brush.SetCenterColor(AUpperForm ? ColorToArgb(AOpacityB, AColorB) : ColorToArgb(AOpacityA, AColorA));
  int count = 1;
  brush.SetSurroundColors(&surround, count);
  brush.SetCenterPoint(centre);
  AGraphics->FillRectangle(&brush, AR);
  // This removes clipping altogether, so a clip the caller had set before the call is not
  // restored.
  AGraphics->ResetClip();
}

void FitPictureSize(int APicW, int APicH, int ARectW, int ARectH, TPictureMode AMode, int& AWidth,
                    int& AHeight) {
  AWidth = AHeight = 0;
  if (APicW <= 0 || APicH <= 0 || ARectW <= 0 || ARectH <= 0) return;
  // A picture smaller than the rectangle on both sides keeps its size in pmNormal; in pmStretch it
  // is enlarged. One that reaches the rectangle on either side is fitted in both modes.
  if (APicW < ARectW && APicH < ARectH && AMode == pmNormal) {
    AWidth = APicW;
    AHeight = APicH;
  } else if (double(ARectW) / ARectH > double(APicW) / APicH) {
    // The rectangle is relatively wider than the picture, so the height limits: 200 x 100 in 300 x
    // 100 stays 200 x 100. The product is taken in 64 bits because it can exceed an int.
    AHeight = ARectH;
    AWidth = static_cast<int>(std::int64_t(APicW) * ARectH / APicH);
  } else {
    // Here the width limits: 200 x 100 in 100 x 100 becomes 100 x 50. The division truncates, so a
    // very flat picture can end with height 0, such as 1000 x 1 in 100 x 100.
    AWidth = ARectW;
    AHeight = static_cast<int>(std::int64_t(APicH) * ARectW / APicW);
  }
}

// APicW and APicH are the size to draw at, which may differ from the picture's own. Tiling ignores
// them, and stretching uses them just for the aspect. AR is a private copy, so the centring
// helpers may move its edges.
void DrawFillPicture(TGPGraphics* AGraphics, bool AAspectRatio, TPictureMode AAspectMode,
                     TOrbGDIPPicture* APicture, TFillPicturePosition APosition, int APicW, int APicH,
                     TRect AR, int X, int Y) {
  if (!APicture || APicture->GetEmpty() || !AGraphics) return;
  // A picture wider than the rectangle gets a negative offset and overhangs both sides: 80 wide in
  // 0 to 50 is drawn from -15 to 65.
  auto centre_horizontally = [&] { AR.Left += (AR.Right - AR.Left - APicW) / 2; };
  auto centre_vertically = [&] { AR.Top += (AR.Bottom - AR.Top - APicH) / 2; };
  auto draw_at = [&](LONG ALeft, LONG ATop) {
    APicture->GDIPDraw(AGraphics, TRect(ALeft, ATop, ALeft + APicW, ATop + APicH));
  };
  switch (APosition) {
  case ppTopLeft:
    draw_at(AR.Left, AR.Top);
    break;
  case ppTopCenter:
    centre_horizontally();
    draw_at(AR.Left, AR.Top);
    break;
  case ppTopRight:
    draw_at(AR.Right - APicW, AR.Top);
    break;
  case ppBottomLeft:
    draw_at(AR.Left, AR.Bottom - APicH);
    break;
  case ppBottomCenter:
    centre_horizontally();
    draw_at(AR.Left, AR.Bottom - APicH);
    break;
  case ppBottomRight:
    draw_at(AR.Right - APicW, AR.Bottom - APicH);
    break;
  case ppCenterLeft:
    centre_vertically();
    draw_at(AR.Left, AR.Top);
    break;
  case ppCenterCenter:
    centre_horizontally();
    centre_vertically();
    draw_at(AR.Left, AR.Top);
    break;
  case ppCenterRight:
    centre_vertically();
    draw_at(AR.Right - APicW, AR.Top);
    break;
  case ppCustom:
    // X and Y are coordinates of the graphics, not offsets from AR.
    draw_at(X, Y);
    break;
  case ppStretched: {
    int w = AR.Right - AR.Left, h = AR.Bottom - AR.Top;
    // Without the aspect flag w and h stay those of the whole rectangle. With it the fitted size
    // is centred below: 200 x 100 in a 100 x 100 rectangle becomes 100 x 50, starting 25 down.
    if (AAspectRatio) FitPictureSize(APicW, APicH, AR.Right - AR.Left, AR.Bottom - AR.Top, AAspectMode, w, h);
    LONG left = AR.Left + static_cast<LONG>(Round((AR.Right - AR.Left - w) / 2.0));
    LONG top = AR.Top + static_cast<LONG>(Round((AR.Bottom - AR.Top - h) / 2.0));
    APicture->GDIPDraw(AGraphics, TRect(left, top, left + w, top + h));
    break;
  }
  case ppTiled: {
    TGradientPaintParams params;
    params.Graphics = AGraphics;
    params.Rect = {float(AR.Left), float(AR.Top), float(AR.Right - AR.Left), float(AR.Bottom - AR.Top)};
    params.GradientType = gtTexture;
    params.Picture = APicture;
    PaintGradient(params);
    break;
  }
  }
}

// Collects the colours, hatch, opacities and corners of one part, upper or mirror, and hands them
// to PaintGradient.
void TGDIPFill::DrawGradientBackGround(TGPGraphics* AGraphics, const TGPRectF& AR, bool AMirror,
                                       BYTE AOpacity, BYTE AOpacityTo, BYTE AOpacityMirror,
                                       BYTE AOpacityMirrorTo) {
  if (!AGraphics) return;
  TColor color1 = AMirror ? FColorMirror : FColor;
  TColor color2 = AMirror ? FColorMirrorTo : FColorTo;
  TGradientPaintParams params;
  params.Graphics = AGraphics;
  params.Rect = AR;
  params.Color1 = color1;
  params.Color2 = color2;
  params.Hatch = AMirror ? FHatchStyleMirror : FHatchStyle;
  params.Opacity1 = AMirror ? effective(AOpacityMirror, FOpacityMirror) : effective(AOpacity, FOpacity);
  params.Opacity2 =
      AMirror ? effective(AOpacityMirrorTo, FOpacityMirrorTo) : effective(AOpacityTo, FOpacityTo);
  // Missing colours override the chosen type: no first colour gives gtNone, no second colour gives
  // gtSolid, even when a hatch or texture is set.
  params.GradientType = color1 == clNone   ? gtNone
                        : color2 == clNone ? gtSolid
                                           : (AMirror ? FGradientMirrorType : FGradientType);
  params.Angle = FAngle;
  // The picture goes along for tiling; the other positions are left to DrawPictures.
  params.Picture = FBackGroundPicturePosition == ppTiled ? FBackGroundPicture : nullptr;
  params.BorderColor = clNone;
  params.Mirror = AMirror;
  path_ptr path;
  if (FRounding != 0) {
    TFillRoundingType type = FRoundingType;
    // Of two parts, each keeps only its own corners.
    if (FColorMirror != clNone) {
      // rtBoth is split into rtTop for the upper part and rtBottom for the mirror, which keeps the
      // seam between them square. A type that names the other part's edge becomes rtNone, while
      // rtLeft and rtRight pass through unchanged.
      if (AMirror)
        type = (type == rtNone || type == rtTop)      ? rtNone
               : (type == rtBottom || type == rtBoth) ? rtBottom
                                                      : type;
      else
        type = (type == rtNone || type == rtBottom) ? rtNone
               : (type == rtTop || type == rtBoth)  ? rtTop
                                                    : type;
    }
    path.reset(CreateRoundRectPath(AR, FRounding, type));
    // The parameters hold a bare pointer, so path must live until PaintGradient has returned.
    params.Path = path.get();
    params.FillPath = true;
  }
  SmoothingMode saved = SmoothingModeDefault;
  if (path) {
    saved = AGraphics->GetSmoothingMode();
    // Curved corners need antialiasing; a plain rectangle is painted in the caller's mode. The
    // saved mode is put back after painting.
    AGraphics->SetSmoothingMode(SmoothingModeAntiAlias);
  }
  PaintGradient(params);
  if (path) AGraphics->SetSmoothingMode(saved);
}

// Draws the glow one pixel inside AR: a thin outline with a light band at the top and bottom, a
// radial light from below, or both.
void TGDIPFill::DrawGlow(TGPGraphics* AGraphics, const TGPRectF& AR) {
  if (FGlow == gmNone || !AGraphics) return;
  {
    // The radial ellipse is far taller than the fill, and this clip cuts off what lies outside it.
    TGPRegion clip(AR);
    AGraphics->SetClip(&clip);
  }
  const TGPRectF r{AR.X + 1, AR.Y + 1, AR.Width - 2, AR.Height - 2};
  const float right = r.X + r.Width, bottom = r.Y + r.Height;
  if (FGlow == gmGradient || FGlow == gmRadialGradient) {
    {
      path_ptr outline(CreateRoundRectPath(r, FRounding, FRoundingType));
      TGPPen pen(ColorToArgb(200, FGlowGradientColor), 1);
      AGraphics->DrawPath(&pen, outline.get());
    }
    auto band = [&](const TGPRectF& ABand, BYTE AFrom, BYTE ATo, float AEdge, float AInner) {
      // A linear gradient repeats beyond its rectangle, so the brush is one pixel larger than the
      // band on each side to keep the repeat off its edges. The band therefore misses the end
      // values slightly: the top one, 4 high in a brush 6 high, runs from about alpha 146 to 29
      // instead of 175 to 0.
      TGPLinearGradientBrush brush(TGPRectF{ABand.X - 1, ABand.Y - 1, ABand.Width + 2, ABand.Height + 2},
                                   ColorToArgb(AFrom, FGlowGradientColor),
                                   ColorToArgb(ATo, FGlowGradientColor), LinearGradientModeVertical);
      // The triangles taper the band over five pixels towards each side, full depth at the inner
      // end and nothing at the corner.
      const TGPPointF left_corner[] = {{r.X, AEdge}, {r.X + 5, AEdge}, {r.X + 5, AInner}};
      const TGPPointF right_corner[] = {{right, AEdge}, {right - 5, AEdge}, {right - 5, AInner}};
      AGraphics->FillPolygon(&brush, left_corner, 3);
      AGraphics->FillPolygon(&brush, right_corner, 3);
      AGraphics->FillRectangle(&brush, ABand);
    };
    band(TGPRectF{r.X + 5, r.Y, r.Width - 10, 4}, 175, 0, r.Y, r.Y + 4);
    band(TGPRectF{r.X + 5, bottom - 7, r.Width - 10, 7}, 0, 220, bottom, bottom - 7);
  }
  if (FGlow == gmRadial || FGlow == gmRadialGradient) {
    TGPGraphicsPath ellipse;
    // With r.Y = 0 and a height of 40 the ellipse spans -20 to 100, so its centre lies at 40, on
    // the bottom edge, and the light seems to rise from there.
    TGPRectF box{r.X + 10, r.Y - r.Height / 2, r.Width - 20, 3 * r.Height};
    ellipse.AddEllipse(box);
    TGPPathGradientBrush brush(&ellipse);
    brush.SetCenterPoint(TGPPointF{box.X + box.Width / 2, box.Y + box.Height / 2});
    brush.SetCenterColor(ColorToArgb(150, FGlowRadialColor));
    ARGB surround = ColorToArgb(0, FColor);
    int count = 1;
    brush.SetSurroundColors(&surround, count);
    AGraphics->FillPath(&brush, &ellipse);
  }
  AGraphics->ResetClip();
}

// Draws the background picture, and just for gtTexture. Fill calls this twice, before the border
// with AInside true and after the focus outline with false; the picture mode lets one of the two
// calls through.
void TGDIPFill::DrawPictures(TGPGraphics* AGraphics, const TGPRectF& AR, bool AInside) {
  TOrbGDIPPicture* picture = FBackGroundPicture;
  if (picture->GetEmpty() || FGradientType != gtTexture) return;
  if ((FBackGroundPictureMode == pmInsideFill) != AInside) return;
  // A zero width or height is taken as not measured yet, so the sizes are requested before they
  // are read below.
  if (picture->GetWidth() == 0 || picture->GetHeight() == 0) picture->GetImageSizes();
  path_ptr clip;
  if (AInside) {
    clip.reset(CreateRoundRectPath(AR, FRounding, FRoundingType));
    AGraphics->SetClip(clip.get());
  }
  // For ppCustom the left and top values are the position itself, so the rectangle must not be
  // shifted by them too. For other positions they move the whole rectangle: a left value of 10
  // also pushes a right-aligned picture 10 to the right.
  bool custom = FBackGroundPicturePosition == ppCustom;
  DrawFillPicture(AGraphics, FBackGroundPictureAspectRatio, FBackGroundPictureAspectMode, picture,
                  FBackGroundPicturePosition, picture->GetWidth(), picture->GetHeight(),
                  whole_pixels(AR, custom ? 0 : FBackGroundPictureLeft, custom ? 0 : FBackGroundPictureTop),
                  FBackGroundPictureLeft, FBackGroundPictureTop);
  if (AInside) AGraphics->ResetClip();
}

// Paints from back to front: shadow, gradient parts, inside picture, border, glow, focus outline,
// outside picture, and FPicture on top. The shadow step shrinks AR, and everything after it works
// with the smaller rectangle, so the order matters.
TGPRectF TGDIPFill::Fill(TGPGraphics* AGraphics, TGPRectF AR, BYTE ABorderOpacity, BYTE AOpacity,
                         BYTE AOpacityTo, BYTE AOpacityMirror, BYTE AOpacityMirrorTo) {
  // On this early return AR comes back untouched and FFocusRect keeps its earlier value.
  if (!AGraphics || !usable(AR)) return AR;
  const BYTE border_opacity = effective(ABorderOpacity, FBorderOpacity);
  const BYTE opacity = effective(AOpacity, FOpacity);
  const BYTE opacity_to = effective(AOpacityTo, FOpacityTo);
  const BYTE opacity_mirror = effective(AOpacityMirror, FOpacityMirror);
  const BYTE opacity_mirror_to = effective(AOpacityMirrorTo, FOpacityMirrorTo);
  const bool has_border = FBorderWidth > 0 && FBorderColor != clNone;

  // A fill exactly one unit high or wide is reduced to a line in the border's colour, without
  // shadow, gradient or inside picture. The glow, focus outline and remaining pictures still
  // follow.
  if (AR.Height == 1 || AR.Width == 1) {
    if (has_border) {
      TGPPen pen(ColorToArgb(border_opacity, FBorderColor), static_cast<float>(FBorderWidth));
      AGraphics->DrawLine(&pen, AR.X, AR.Y, AR.X + AR.Width, AR.Y + AR.Height);
    }
  } else {
    if (FShadowOffset > 0 && FShadowColor != clNone) {
      const ARGB colors[3] = {0, ColorToArgb(180, FShadowColor), ColorToArgb(180, FShadowColor)};
      const float positions[3] = {0, 0.1f, 1.0f};
      const float offset = static_cast<float>(FShadowOffset);
      switch (FShadowType) {
      case stRightBottom: {
        path_ptr path(CreateRoundRectPath(AR, FRounding, FRoundingType));
        fill_with_blend(AGraphics, path.get(), colors, positions);
        // The shadow was painted over the whole rectangle; shrinking leaves a strip of it visible
        // at the right and bottom. A 100 x 40 fill with offset 4 becomes 96 x 36.
        AR.Width -= offset;
        AR.Height -= offset;
        break;
      }
      case stSurround: {
        // The surrounding shadow is rounded by its own offset on all four corners, whatever the
        // fill's rounding. The fill then moves in on each side: 100 x 40 with offset 4 leaves 92 x
        // 32.
        path_ptr path(CreateRoundRectPath(AR, FShadowOffset, rtBoth));
        fill_with_blend(AGraphics, path.get(), colors, positions);
        AR = {AR.X + offset, AR.Y + offset, AR.Width - 2 * offset, AR.Height - 2 * offset};
        break;
      }
      case stBottom:
        // The strip is twice the offset high, opaque at the middle of its top and transparent at
        // its rim. The fill, painted afterwards, reaches down over its upper half.
        DrawRadialGradient(AGraphics, TGPRectF{AR.X, AR.Y + AR.Height - 2 * offset, AR.Width, 2 * offset},
                           FShadowColor, FShadowColor, 0, 255, true, FRounding, rtBottom);
        AR.Height -= offset;
        break;
      }
    }

    // ARadialRounding matters to the radial type alone; DrawGradientBackGround works out its
    // corners itself. Without a second colour the radial form reuses the first, so that just the
    // opacity can vary.
    auto single_part = [&](const TGPRectF& APart, TFillRoundingType ARadialRounding) {
      if (FGradientType == gtRadial) {
        if (FColor != clNone)
          DrawRadialGradient(AGraphics, APart, FColor, FColorTo == clNone ? FColor : FColorTo, opacity,
                             opacity_to, true, FRounding, ARadialRounding);
      } else {
        DrawGradientBackGround(AGraphics, APart, false, opacity, opacity_to, opacity_mirror,
                               opacity_mirror_to);
      }
    };
    // Hatches and textures cover the rectangle in one piece even when a mirror colour is set.
    if (FGradientType == gtHatch || FGradientType == gtTexture || FColorMirror == clNone) {
      single_part(AR, FRoundingType);
    } else {
      // The two parts overlap by two rows in the middle.
      const float half = AR.Height / 2;
      // For a height of 40 at y = 0 half is 20: the upper part covers 0 to 21 and the mirror 19 to
      // 40.
      single_part(TGPRectF{AR.X, AR.Y, AR.Width, AR.Height - half + 1}, rtTop);
      const TGPRectF mirror{AR.X, AR.Y + half - 1, AR.Width, AR.Height - half + 1};
      if (FGradientMirrorType == gtRadial)
        DrawRadialGradient(AGraphics, mirror, FColorMirror,
                           FColorMirrorTo == clNone ? FColorMirror : FColorMirrorTo, opacity_mirror,
                           opacity_mirror_to, false, FRounding, rtBottom);
      else
        DrawGradientBackGround(AGraphics, mirror, true, opacity, opacity_to, opacity_mirror,
                               opacity_mirror_to);
    }

    // Comes before the border so that the border is drawn over the picture's edge.
    DrawPictures(AGraphics, AR, true);

    if (has_border) {
      path_ptr path(CreateRoundRectPath(AR, FRounding, FRoundingType));
      TGPPen pen(ColorToArgb(border_opacity, FBorderColor), static_cast<float>(FBorderWidth));
      AGraphics->DrawPath(&pen, path.get());
    }
  }

  DrawGlow(AGraphics, AR);

  const float inset = static_cast<float>(FBorderWidth);
  // Stored whether or not the focus is shown, and inset by the border width even when the border
  // has no colour.
  FFocusRect = {AR.X + inset, AR.Y + inset, AR.Width - 2 * inset, AR.Height - 2 * inset};
  if (FFocus) {
    // Reducing the radius by the same inset keeps the focus corners parallel to the border's.
    path_ptr path(CreateRoundRectPath(FFocusRect, FRounding - FBorderWidth, FRoundingType));
    SmoothingMode saved = AGraphics->GetSmoothingMode();
    // Turns antialiasing off so that the one-pixel dots stay sharp; the caller's mode returns
    // afterwards.
    AGraphics->SetSmoothingMode(SmoothingModeDefault);
    TGPPen pen(ColorToArgb(opacity, FFocusColor), 1);
    pen.SetDashStyle(DashStyleDot);
    AGraphics->DrawPath(&pen, path.get());
    AGraphics->SetSmoothingMode(saved);
  }

  DrawPictures(AGraphics, AR, false);

  if (!FPicture->GetEmpty()) {
    if (FPicture->GetWidth() == 0 || FPicture->GetHeight() == 0) FPicture->GetImageSizes();
    // The custom size replaces both measured dimensions, and with ppStretched and the aspect flag
    // it also sets the proportions.
    int w = FPictureSize == psCustom ? FPictureWidth : FPicture->GetWidth();
    int h = FPictureSize == psCustom ? FPictureHeight : FPicture->GetHeight();
    bool custom = FPicturePosition == ppCustom;
    DrawFillPicture(AGraphics, FPictureAspectRatio, FPictureAspectMode, FPicture, FPicturePosition, w, h,
                    whole_pixels(AR, custom ? 0 : FPictureLeft, custom ? 0 : FPictureTop), FPictureLeft,
                    FPictureTop);
  }
  return AR;
}
