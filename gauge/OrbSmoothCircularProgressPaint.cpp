// The gauge's layout and painting: the dial, the ring clipped to the value's angle, the step
// marks with their labels, the shadows and the digits drawn character by character as outlines,
// over a copy of the parent's background.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "gauge/OrbSmoothCircularProgress.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/RtlMath.h"

namespace {

using path_ptr = std::unique_ptr<TGPGraphicsPath>;

constexpr float kDigitScale = 0.55f;
constexpr TGPRectF kMeasureBox{0, 0, 10000, 10000};
// Beyond this many marks a dial shows nothing but a solid ring of lines.
constexpr int kMaxStepMarks = 10000;

bool has_area(const TGPRectF& AR) { return AR.Width > 0 && AR.Height > 0; }
bool non_zero(const TGPRectF& AR) { return AR.Width != 0 && AR.Height != 0; }

// A centred rectangle of the given size inside ARect.
TGPRectF centred(const TGPRectF& ARect, float AWidth, float AHeight) {
  return {(ARect.Width - AWidth) / 2 + ARect.X, (ARect.Height - AHeight) / 2 + ARect.Y, AWidth, AHeight};
}

int half_rounded(const TGPRectF& AR) {
  float side = AR.Width > AR.Height ? AR.Height : AR.Width;
  return std::isfinite(side) ? static_cast<int>(Round(side / 2)) : 0;
}

void fill_in(TGDIPFill* AFill, TGPGraphics* AGraphics, const TGPRectF& AR) {
  if (AR.Width == 0 || AR.Height == 0) return;
  AFill->Fill(AGraphics, TGPRectF{AR.X, AR.Y, AR.Width - 1, AR.Height - 1}, 255, 255, 255, 255, 255);
}

void fill_blend(TGPGraphics* AGraphics, TGPGraphicsPath* APath, const ARGB (&AColors)[3],
                const float (&APositions)[3]) {
  TGPPathGradientBrush brush(APath);
  brush.SetWrapMode(WrapModeClamp);
  brush.SetInterpolationColors(AColors, APositions, 3);
  AGraphics->FillPath(&brush, APath);
}

std::unique_ptr<TGPStringFormat> centred_format() {
  std::unique_ptr<TGPStringFormat> format(new TGPStringFormat);
  format->SetAlignment(StringAlignmentCenter);
  format->SetLineAlignment(StringAlignmentCenter);
  return format;
}

} // namespace

int TOrbSmoothCircularProgress::FontStyleToGPStyle(TFontStyles AStyle) {
  return static_cast<int>(AStyle.Bits() & 15);
}

// --- layout ------------------------------------------------------------------------------------------

bool TOrbSmoothCircularProgress::CalculateLayout() {
  if (!FOuterCircle || !FInnerCircle || !FProgressCircle || !FDigits) return true;
  detail::component_watch self(this);
  TGDIPFill* outer = FOuterCircle->GetFill();
  TGDIPFill* inner = FInnerCircle->GetFill();
  TGDIPFill* ring = FProgressCircle->GetFill();
  // The roundings below must not lay the gauge out again; the ring's track still reports.
  const TNotifyEvent outer_change = outer->GetOnChange();
  const TNotifyEvent inner_change = inner->GetOnChange();
  const TNotifyEvent ring_change = ring->GetOnChange();
  outer->SetOnChange(nullptr);
  inner->SetOnChange(nullptr);
  ring->SetOnChange(nullptr);
  try {
    const auto width = static_cast<float>(GetWidth());
    const auto height = static_cast<float>(GetHeight());
    if (!FAspectRatio)
      FOuterRect = {0, 0, width, height};
    else if (height > width)
      FOuterRect = {0, (height - width) / 2, width, width};
    else
      FOuterRect = {(width - height) / 2, 0, height, height};

    const auto inner_size = static_cast<float>(FInnerCircle->GetSize());
    FInnerRect =
        centred(FOuterRect, inner_size * FOuterRect.Width / 100, inner_size * FOuterRect.Height / 100);
    const auto ring_size = static_cast<float>(100 - FOuterCircle->GetSize());
    FProgressRect =
        centred(FOuterRect, ring_size * FOuterRect.Width / 100, ring_size * FOuterRect.Height / 100);

    TGPRectF text = MeasureDigits();
    if (!self.alive()) return false;
    FDigitsRect = {(FOuterRect.Width - text.Width) / 2 + FOuterRect.X,
                   (FInnerRect.Height - text.Height) / 2 + FInnerRect.Y, text.Width, text.Height};

    if (FAutoRounding) {
      outer->SetRounding(half_rounded(FOuterRect));
      inner->SetRounding(half_rounded(FInnerRect));
      ring->SetRounding(half_rounded(FProgressRect));
      // The track's change reports to the program, which may free the gauge.
      FProgressCircle->GetBackGroundFill()->SetRounding(half_rounded(FProgressRect));
      if (!self.alive()) return false;
    }
  } catch (...) {
    outer->SetOnChange(outer_change);
    inner->SetOnChange(inner_change);
    ring->SetOnChange(ring_change);
    throw;
  }
  outer->SetOnChange(outer_change);
  inner->SetOnChange(inner_change);
  ring->SetOnChange(ring_change);
  return true;
}

TGPRectF TOrbSmoothCircularProgress::MeasureDigitCharacter(TGPGraphics* AGraphics, const String& AText) {
  std::unique_ptr<TBitmap> bitmap;
  std::unique_ptr<TGPGraphics> own;
  if (!AGraphics) {
    bitmap = std::make_unique<TBitmap>(1, 1);
    own.reset(new TGPGraphics(bitmap->GetCanvas()->GetHandle()));
    AGraphics = own.get();
  }
  std::unique_ptr<TGPFont> font(AGraphics->MakeFont(FDigits->GetFont()));
  std::unique_ptr<TGPStringFormat> format = centred_format();
  TGPRectF box{};
  AGraphics->MeasureString(AText, font.get(), kMeasureBox, format.get(), box);
  box.Width *= kDigitScale;
  box.Height *= kDigitScale;
  return box;
}

// A character's box is measured once: the digits' font decides it, and any change drops it.
TGPRectF TOrbSmoothCircularProgress::MeasureDigits() {
  TGPRectF total{};
  detail::component_watch self(this);
  const String text = GetPositionString();
  if (!self.alive()) return total;
  for (char16_t c : text) {
    auto known = FDigitBoxes.find(c);
    if (known == FDigitBoxes.end())
      known = FDigitBoxes.emplace(c, MeasureDigitCharacter(nullptr, String(1, c))).first;
    const TGPRectF& m = known->second;
    total.Width += m.Width;
    if (m.Height > total.Height) total.Height = m.Height;
  }
  return total;
}

// --- painting ----------------------------------------------------------------------------------------

namespace {

// A transparent picture of the gauge's size with ADraw's drawing on it; nil when it cannot be made.
template <typename TDraw>
std::unique_ptr<TGPBitmap> paint_layer(int AWidth, int AHeight, TDraw ADraw) {
  if (AWidth <= 0 || AHeight <= 0) return nullptr;
  std::unique_ptr<TGPBitmap> bitmap(new TGPBitmap(AWidth, AHeight, PixelFormat32bppPARGB));
  std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(bitmap.get()));
  if (bitmap->GetLastStatus() != Ok || graphics->GetLastStatus() != Ok) return nullptr;
  graphics->SetSmoothingMode(SmoothingModeAntiAlias);
  graphics->SetTextRenderingHint(TextRenderingHintAntiAlias);
  ADraw(graphics.get());
  return bitmap;
}

} // namespace

std::unique_ptr<TOrbSmoothCircularProgress::TLayers> TOrbSmoothCircularProgress::PaintLayers() {
  const int width = GetWidth(), height = GetHeight();
  if (width <= 0 || height <= 0) return nullptr;
  auto layers = std::make_unique<TLayers>();
  auto layer = [&](auto ADraw) { return paint_layer(width, height, ADraw); };
  layers->Under = layer([this](TGPGraphics* AGraphics) {
    DrawOuterCircle(AGraphics);
    DrawProgressBackground(AGraphics);
  });
  layers->Over = layer([this](TGPGraphics* AGraphics) {
    DrawSteps(AGraphics);
    DrawOuterShadow(AGraphics);
    DrawInnerShadow(AGraphics);
    DrawInnerCircle(AGraphics);
  });
  if (!layers->Under || !layers->Over) return nullptr;
  layers->RingOnUnder = UnderOpaqueBeneathRing(layers->Under.get());
  return layers;
}

// Where the under layer is opaque, the ring drawn onto a copy of it gives the very pixels it gives
// drawn onto the canvas after the layer; under a translucent dial the blending would round apart.
bool TOrbSmoothCircularProgress::UnderOpaqueBeneathRing(TGPBitmap* AUnder) {
  if (!has_area(FProgressRect)) return false;
  TGDIPFill* fill = FProgressCircle->GetFill();
  auto mask = paint_layer(GetWidth(), GetHeight(), [&](TGPGraphics* AGraphics) {
    path_ptr ring(CreateRoundRectPath(FProgressRect, fill->GetRounding(), fill->GetRoundingType()));
    TGPSolidBrush brush(0xFFFFFFFF);
    AGraphics->FillPath(&brush, ring.get());
  });
  if (!mask) return false;
  const int left = std::max(0, static_cast<int>(std::floor(FProgressRect.X)) - 1);
  const int top = std::max(0, static_cast<int>(std::floor(FProgressRect.Y)) - 1);
  const int right = std::min(GetWidth(), static_cast<int>(std::ceil(FProgressRect.X + FProgressRect.Width)) + 1);
  const int bottom =
      std::min(GetHeight(), static_cast<int>(std::ceil(FProgressRect.Y + FProgressRect.Height)) + 1);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      ARGB covered = 0, under = 0;
      if (mask->GetPixel(x, y, covered) != Ok) return false;
      if ((covered >> 24) == 0) continue;
      if (AUnder->GetPixel(x, y, under) != Ok || (under >> 24) != 0xFF) return false;
    }
  return true;
}

// What does not move with the value is painted once into two layers, under and over the value's
// ring, and laid on the frames that follow; any change but the value's paints them again. Step
// labels that a handler may write differently each time are never kept.
void TOrbSmoothCircularProgress::Paint() {
  detail::component_watch self(this);
  std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(GetCanvas()->GetHandle()));
  TGPGraphics* g = graphics.get();
  g->SetSmoothingMode(SmoothingModeAntiAlias);
  g->SetTextRenderingHint(TextRenderingHintAntiAlias);
  if (FOnGetStepValue)
    FLayers.reset();
  else if (!FLayers)
    FLayers = PaintLayers();
  const TGPRect whole{0, 0, GetWidth(), GetHeight()};
  float start = 0, sweep = 0;
  const bool ring = ValueRingAngles(start, sweep);
  if (!ring || !FLayers || !FLayers->RingOnUnder) FRing.reset();
  if (ring && FLayers && FLayers->RingOnUnder) {
    // At rest a repaint lays one picture down: the under layer with the ring drawn onto it,
    // painted again when the ring's angles change.
    if (!FRing || FRing->Start != start || FRing->Sweep != sweep) {
      FRing.reset();
      auto bitmap = paint_layer(GetWidth(), GetHeight(), [&](TGPGraphics* AGraphics) {
        AGraphics->DrawImageRect(FLayers->Under.get(), whole);
        DrawValueRing(AGraphics, start, sweep);
      });
      if (bitmap) FRing.reset(new TRing{std::move(bitmap), start, sweep});
    }
    if (FRing) {
      g->DrawImageRect(FRing->Bitmap.get(), whole);
    } else {
      g->DrawImageRect(FLayers->Under.get(), whole);
      DrawValueRing(g, start, sweep);
    }
  } else {
    if (FLayers) {
      g->DrawImageRect(FLayers->Under.get(), whole);
    } else {
      DrawOuterCircle(g);
      DrawProgressBackground(g);
    }
    if (ring) DrawValueRing(g, start, sweep);
  }
  if (FLayers) {
    g->DrawImageRect(FLayers->Over.get(), whole);
  } else {
    DrawSteps(g);
    if (!self.alive()) return;
    DrawOuterShadow(g);
    DrawInnerShadow(g);
    DrawInnerCircle(g);
  }
  DrawDigits(g);
}

void TOrbSmoothCircularProgress::DrawOuterCircle(TGPGraphics* AGraphics) {
  fill_in(FOuterCircle->GetFill(), AGraphics, FOuterRect);
}

void TOrbSmoothCircularProgress::DrawProgressBackground(TGPGraphics* AGraphics) {
  fill_in(FProgressCircle->GetBackGroundFill(), AGraphics, FProgressRect);
}

void TOrbSmoothCircularProgress::DrawProgress(TGPGraphics* AGraphics) {
  fill_in(FProgressCircle->GetFill(), AGraphics, FProgressRect);
}

void TOrbSmoothCircularProgress::DrawInnerCircle(TGPGraphics* AGraphics) {
  fill_in(FInnerCircle->GetFill(), AGraphics, FInnerRect);
}

// The ring shows from AStart over ASweep degrees (the pie of what is not filled is cut out of it).
// An empty range has no angle to show.
bool TOrbSmoothCircularProgress::ValueRingAngles(float& AStart, float& ASweep) const {
  if (!((FPosition > FMinimum || FStyle == pbstMarquee) && has_area(FProgressRect) && has_area(FInnerRect)))
    return false;
  const float range = std::fabs(FMaximum - FMinimum);
  if (!(range > 0) || !std::isfinite(range)) return false;
  if (FStyle == pbstNormal) {
    float filled = (FPosition - FMinimum) * (360 / range);
    AStart = -90;
    ASweep = -(360 - filled);
  } else {
    if (!(FStep > 0)) return false;
    AStart = -90 - (360 - 360 / range * FMarqueePos);
    ASweep = 360 - 360 / FStep;
  }
  return true;
}

// The ring is the progress fill clipped to the ring's shape less the pie of what is not filled.
void TOrbSmoothCircularProgress::DrawValueRing(TGPGraphics* AGraphics, float AStart, float ASweep) {
  TGDIPFill* fill = FProgressCircle->GetFill();
  path_ptr ring(CreateRoundRectPath(FProgressRect, fill->GetRounding(), fill->GetRoundingType()));
  TGPGraphicsPath pie;
  pie.AddPie(FOuterRect, AStart, ASweep);
  TGPRegion region(ring.get());
  region.Exclude(&pie);
  AGraphics->SetClip(&region, CombineModeReplace);
  DrawProgress(AGraphics);
  AGraphics->ResetClip();
}

void TOrbSmoothCircularProgress::DrawSteps(TGPGraphics* AGraphics) {
  if (!FProgressCircle->GetStepsVisible() || FStep == 0 || !non_zero(FProgressRect) || !non_zero(FInnerRect))
    return;
  // Marks need intervals to count: no range or no positive step, no marks.
  if (!(FStep > 0) || !(FMaximum != FMinimum) || !std::isfinite(FMaximum - FMinimum)) return;
  TGPPen pen(ColorToArgb(200, FProgressCircle->GetStepLineColor()),
             static_cast<float>(FProgressCircle->GetStepLineWidth()));
  std::unique_ptr<TGPFont> font(AGraphics->MakeFont(FProgressCircle->GetStepFont()));
  TGPSolidBrush brush(ColorToArgb(255, FProgressCircle->GetStepFont()->GetColor()));

  float lo = FMinimum, hi = FMaximum;
  float inc = (hi - lo) / FStep;
  // The marks are counted on whole numbers: scale until one interval has no fraction.
  float scale = 1;
  for (int k = 0; Frac(inc) != 0 && k < 16; ++k) {
    inc *= 10;
    scale *= 10;
  }
  lo *= scale;
  hi *= scale;
  const float in_x = FInnerRect.Width / 2 + 1, in_y = FInnerRect.Height / 2 + 1;
  const float out_x = FProgressRect.Width / 2 - 1, out_y = FProgressRect.Height / 2 - 1;
  const float mid = (hi + lo) / 2;
  int marks = 0;
  for (float v = lo; v <= hi && marks < kMaxStepMarks; ++marks) {
    const float angle = 360 / (hi - lo) * (v - lo) - 90;
    const double rad = angle * std::numbers::pi / 180;
    const TGPPointF p1{static_cast<float>(FInnerRect.Width / 2 + FInnerRect.X + std::cos(rad) * in_x),
                       static_cast<float>(FInnerRect.Height / 2 + FInnerRect.Y + std::sin(rad) * in_y)};
    const TGPPointF p2{
        static_cast<float>(FProgressRect.Width / 2 + FProgressRect.X + std::cos(rad) * out_x),
        static_cast<float>(FProgressRect.Height / 2 + FProgressRect.Y + std::sin(rad) * out_y)};
    String label = FormatFloat(FProgressCircle->GetStepFormat(), v / scale);
    if (FOnGetStepValue) {
      detail::component_watch self(this);
      FOnGetStepValue(this, v / scale, label);
      if (!self.alive()) return;
    }
    TGPRectF size{};
    AGraphics->MeasureString(label, font.get(), kMeasureBox, size);
    const float lw = size.Width, lh = size.Height;
    const bool middle = v == mid;
    if (middle) {
      // The mark at 6 o'clock leaves room for its label.
      const float my = (p2.Y - p1.Y) / 2 + p1.Y;
      AGraphics->DrawLine(&pen, p1.X, p1.Y, p2.X, my - lw / 2);
      AGraphics->DrawLine(&pen, p1.X, p2.Y, p2.X, my + lw / 2);
    } else {
      AGraphics->DrawLine(&pen, p1, p2);
    }
    AGraphics->TranslateTransform((p2.X - p1.X) / 2 + p1.X, (p2.Y - p1.Y) / 2 + p1.Y);
    AGraphics->RotateTransform(angle);
    // Labels on the left half turn over so they never stand upside down.
    if (v >= mid) AGraphics->ScaleTransform(-1, -1);
    AGraphics->DrawString(label, font.get(), TGPPointF{-lw / 2, middle ? -lh / 2 : 0}, &brush);
    AGraphics->ResetTransform();
    const float next = v + inc;
    if (next == v) break;
    v = next;
  }
}

void TOrbSmoothCircularProgress::DrawOuterShadow(TGPGraphics* AGraphics) {
  if (!non_zero(FProgressRect) || !non_zero(FOuterRect) || !FOuterCircle->GetShadow()) return;
  TGDIPFill* ring = FProgressCircle->GetFill();
  path_ptr path(CreateRoundRectPath(FProgressRect, ring->GetRounding(), ring->GetRoundingType()));
  const TColor colour = FOuterCircle->GetShadowColor();
  fill_blend(AGraphics, path.get(), {ColorToArgb(50, colour), ColorToArgb(0, colour), ColorToArgb(0, colour)},
             {0, 0.08f, 1.0f});
}

void TOrbSmoothCircularProgress::DrawInnerShadow(TGPGraphics* AGraphics) {
  if (!FInnerCircle->GetShadow()) return;
  const TGPRectF r{FInnerRect.X, FInnerRect.Y, FInnerRect.Width - 1, FInnerRect.Height - 1};
  const float dx = r.Width / 100 * 5, dy = r.Height / 100 * 5;
  const TGPRectF spread{r.X - dx, r.Y - dy, r.Width + 2 * dx, r.Height + 2 * dy};
  TGDIPFill* inner = FInnerCircle->GetFill();
  path_ptr path(CreateRoundRectPath(spread, inner->GetRounding(), inner->GetRoundingType()));
  const TColor colour = FInnerCircle->GetShadowColor();
  fill_blend(AGraphics, path.get(), {ColorToArgb(0, colour), ColorToArgb(50, colour), ColorToArgb(0, colour)},
             {0, 0.1f, 1.0f});
}

// Characters drawn before at the same place over the same pixels are laid down as they came out.
void TOrbSmoothCircularProgress::DrawDigits(TGPGraphics* AGraphics) {
  if (!FDigits->GetVisible() || !non_zero(FDigitsRect)) return;
  HDC dc = GetCanvas()->GetHandle();
  float x = FDigitsRect.X;
  detail::component_watch self(this);
  const String text = GetPositionString();
  if (!self.alive()) return;
  for (char16_t c : text) {
    String character(1, c);
    TGPRectF m = MeasureDigitCharacter(AGraphics, character);
    const TGPRectF cell{x, FDigitsRect.Y, m.Width, FDigitsRect.Height};
    if (!FDigitCells.Replay(dc, c, cell))
      FDigitCells.Draw(
          dc, c, cell, [&] { return DigitCharacterArea(cell, character); },
          [&] { DrawDigitCharacter(AGraphics, cell, character); });
    x += m.Width;
  }
}

namespace {

struct digit_face {
  std::unique_ptr<TGPFontFamily> Family;
  std::unique_ptr<TGPStringFormat> Format = centred_format();
  int Style;
  float EmSize;
  void AddTo(TGPGraphicsPath& APath, const String& AText, const TGPRectF& ALayoutRect) const {
    APath.AddString(AText, Family.get(), Style, EmSize, ALayoutRect, Format.get());
  }
};

digit_face digit_face_of(TFont* AFont) {
  digit_face face;
  face.Family.reset(new TGPFontFamily(AFont->GetName()));
  Status status = face.Family->GetLastStatus();
  if (status == FontFamilyNotFound || status == FontStyleNotFound)
    face.Family.reset(new TGPFontFamily(u"Arial"));
  face.Style = TOrbSmoothCircularProgress::FontStyleToGPStyle(AFont->GetStyle());
  // The point size serves as a size in pixels.
  face.EmSize = static_cast<float>(AFont->GetSize());
  return face;
}

// Our pens keep the default miter limit: a join reaches at most this many half widths out.
constexpr float kMiterLimit = 10;

} // namespace

RECT TOrbSmoothCircularProgress::DigitCharacterArea(const TGPRectF& ALayoutRect, const String& AText) {
  const digit_face face = digit_face_of(FDigits->GetFont());
  TGPGraphicsPath path(FillModeAlternate);
  face.AddTo(path, AText, ALayoutRect);
  if (path.GetPointCount() == 0) return RECT{0, 0, 0, 0};
  TGPRectF b{};
  path.GetBounds(b);
  // Anti-aliasing reaches into the next pixel, the flattened outline the bounds come from lies
  // within a pixel of the curves, and the shadow is the outline two pixels down and right.
  const float pen =
      static_cast<float>(std::max(1, std::abs(FDigits->GetBorderWidth()))) * kMiterLimit / 2 + 2;
  const float shadow = FDigits->GetShadow() ? 2 : 0;
  const float left = std::floor(b.X - pen), top = std::floor(b.Y - pen);
  const float right = std::ceil(b.X + b.Width + pen + shadow),
              bottom = std::ceil(b.Y + b.Height + pen + shadow);
  // Beyond any surface: a drawing that cannot be bounded may touch all of it.
  constexpr int kFar = 1 << 24;
  if (!std::isfinite(left + top + right + bottom)) return RECT{-kFar, -kFar, kFar, kFar};
  auto bound = [](float AValue) { return static_cast<int>(std::clamp<float>(AValue, -kFar, kFar)); };
  return RECT{bound(left), bound(top), bound(right), bound(bottom)};
}

void TOrbSmoothCircularProgress::DrawDigitCharacter(TGPGraphics* AGraphics, const TGPRectF& ALayoutRect,
                                                    const String& AText) {
  TFont* font = FDigits->GetFont();
  const digit_face face = digit_face_of(font);
  TGPGraphicsPath path(FillModeAlternate);
  if (FDigits->GetShadow()) {
    face.AddTo(path, AText,
               TGPRectF{ALayoutRect.X + 2, ALayoutRect.Y + 2, ALayoutRect.Width, ALayoutRect.Height});
    TGPSolidBrush shadow(ColorToArgb(75, FDigits->GetShadowColor()));
    AGraphics->FillPath(&shadow, &path);
  }
  path.Reset();
  face.AddTo(path, AText, ALayoutRect);
  TGPSolidBrush fill(ColorToArgb(255, font->GetColor()));
  AGraphics->FillPath(&fill, &path);
  TGPPen outline(ColorToArgb(255, FDigits->GetBorderColor()), static_cast<float>(FDigits->GetBorderWidth()));
  AGraphics->DrawPath(&outline, &path);

  AGraphics->SetClip(&path, CombineModeReplace);
  if (FDigits->GetOverlay()) {
    TGPLinearGradientBrush gloss(ALayoutRect, ColorToArgb(0, clSilver), ColorToArgb(100, clWhite),
                                 LinearGradientModeForwardDiagonal);
    AGraphics->FillPath(&gloss, &path);
  }
  AGraphics->ResetClip();
}

// --- WM_PAINT ---------------------------------------------------------------------------------------

// The parent's background is painted under the gauge first, so the dial's round shape shows
// what lies behind it; double buffering goes through the gauge's own bitmap.
void TOrbSmoothCircularProgress::HandleWmPaint(TWMPaint& AMessage) {
  HDC dc = AMessage.DC;
  TWinControl* parent = GetParent();
  if (parent && dc) {
    // The parent's paint raises its own and its windowless children's OnPaint, which may free
    // the parent or the gauge.
    detail::component_watch self(this), behind(parent);
    int saved = SaveDC(dc);
    POINT origin{0, 0};
    ::ClientToScreen(GetHandle(), &origin);
    ::ScreenToClient(parent->GetHandle(), &origin);
    OffsetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (behind.alive()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    if (behind.alive())
      if (auto* hack = dynamic_cast<TWinCtrl*>(parent)) hack->PaintCtrls(dc, nullptr);
    RestoreDC(dc, saved);
    if (!self.alive()) return;
  }
  if (!GetDoubleBuffered() || dc) {
    PaintHandler(AMessage);
    return;
  }
  RECT client;
  ::GetClientRect(GetHandle(), &client);
  // Painting may run handlers that free the gauge.
  const HWND wnd = GetHandle();
  PAINTSTRUCT ps;
  HDC window_dc = BeginPaint(wnd, &ps);
  HDC memory_dc = CreateCompatibleDC(window_dc);
  HBITMAP bitmap = CreateCompatibleBitmap(window_dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory_dc, bitmap);
  try {
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory_dc), reinterpret_cast<LPARAM>(memory_dc));
    AMessage.DC = memory_dc;
    HandleWmPaint(AMessage);
    AMessage.DC = nullptr;
    BitBlt(window_dc, 0, 0, client.right, client.bottom, memory_dc, 0, 0, SRCCOPY);
  } catch (...) {
    AMessage.DC = nullptr;
    SelectObject(memory_dc, old);
    DeleteObject(bitmap);
    DeleteDC(memory_dc);
    EndPaint(wnd, &ps);
    throw;
  }
  SelectObject(memory_dc, old);
  DeleteObject(bitmap);
  DeleteDC(memory_dc);
  EndPaint(wnd, &ps);
}
