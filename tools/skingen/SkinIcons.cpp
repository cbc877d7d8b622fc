// The skin icons: a rounded tile carrying three colour swatches, the look of "a skin". The default
// icon is blue with bright swatches; a skin's own icon is its window colour with its accent, face
// and text colours.

#include <algorithm>
#include <cmath>

#include "tools/skingen/SkinArt.h"

namespace skingen {

namespace {

struct Colour {
  double R, G, B;
};

Colour colour_of(TColor AColor) {
  return {GetRValue(AColor) / 255.0, GetGValue(AColor) / 255.0, GetBValue(AColor) / 255.0};
}

// Coverage of a rounded square of side ASize and corner radius ARadius at (X, Y).
bool inside_rounded_square(double X, double Y, double ASize, double ARadius) {
  double cx = std::clamp(X, ARadius, ASize - ARadius);
  double cy = std::clamp(Y, ARadius, ASize - ARadius);
  return std::hypot(X - cx, Y - cy) <= ARadius;
}

DWORD icon_pixel(int X, int Y, int ASize, const Palette* APalette) {
  const int samples = 4;
  double alpha = 0, r = 0, g = 0, b = 0;
  const double margin = ASize / 16.0;
  const double tile = ASize - 2 * margin;
  Colour swatches[] = {{0.95, 0.35, 0.25}, {0.98, 0.80, 0.20}, {0.35, 0.80, 0.40}};
  if (APalette) {
    swatches[0] = colour_of((*APalette)[rAccent]);
    swatches[1] = colour_of((*APalette)[rFacePressed]);
    swatches[2] = colour_of((*APalette)[rText]);
  }
  for (int sy = 0; sy < samples; ++sy)
    for (int sx = 0; sx < samples; ++sx) {
      double px = X + (sx + 0.5) / samples - margin;
      double py = Y + (sy + 0.5) / samples - margin;
      if (px < 0 || py < 0 || px > tile || py > tile) continue;
      if (!inside_rounded_square(px, py, tile, tile / 5)) continue;
      double t = py / tile;
      Colour c{0.20 + 0.15 * (1 - t), 0.40 + 0.20 * (1 - t), 0.75 + 0.20 * (1 - t)};
      if (APalette) {
        const Colour top = colour_of((*APalette)[rPane]), bottom = colour_of((*APalette)[rFace]);
        c = {top.R + (bottom.R - top.R) * t, top.G + (bottom.G - top.G) * t, top.B + (bottom.B - top.B) * t};
        // The outline in the border colour.
        if (!inside_rounded_square(px - tile * 0.06, py - tile * 0.06, tile * 0.88, tile / 5 - tile * 0.06))
          c = colour_of((*APalette)[rBorder]);
      }
      for (int i = 0; i < 3; ++i) {
        double sx0 = tile * (0.27 + 0.23 * i);
        double sy0 = tile * (0.62 - 0.12 * i);
        if (std::hypot(px - sx0, py - sy0) <= tile * 0.15) c = swatches[i];
      }
      alpha += 1;
      r += c.R;
      g += c.G;
      b += c.B;
    }
  if (alpha == 0) return 0;
  auto channel = [&](double AValue) { return DWORD(std::lround(AValue / alpha * 255)); };
  DWORD a = DWORD(std::lround(alpha / (samples * samples) * 255));
  return a << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

} // namespace

Pixels DrawSkinIcon(int ASize, const Palette* APalette) {
  Pixels pixels(ASize, ASize);
  for (int y = 0; y < ASize; ++y)
    for (int x = 0; x < ASize; ++x) pixels.Set(x, y, icon_pixel(x, y, ASize, APalette));
  return pixels;
}

} // namespace skingen
