// Skin generator: draws the skins' pictures with our own drawing layers and writes them, with a
// resource manifest naming them, into the output folder given as its one argument. For now it
// draws the two default skin icons that a skin without icons of its own shows.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/qxGDIPlusAPI.h"
#include "foundation/qxGDIPlusClasses.h"
#include "foundation/qxUnits.h"

namespace {

struct Colour {
  double R, G, B;
};

// Coverage of a rounded square of side ASize and corner radius ARadius at (X, Y).
double inside_rounded_square(double X, double Y, double ASize, double ARadius) {
  double cx = std::clamp(X, ARadius, ASize - ARadius);
  double cy = std::clamp(Y, ARadius, ASize - ARadius);
  return std::hypot(X - cx, Y - cy) <= ARadius ? 1 : 0;
}

// A rounded tile in a blue gradient carrying three colour swatches: the look of "a skin".
DWORD icon_pixel(int X, int Y, int ASize) {
  const int samples = 4;
  double alpha = 0, r = 0, g = 0, b = 0;
  const double margin = ASize / 16.0;
  const double tile = ASize - 2 * margin;
  const Colour swatches[] = {{0.95, 0.35, 0.25}, {0.98, 0.80, 0.20}, {0.35, 0.80, 0.40}};
  for (int sy = 0; sy < samples; ++sy)
    for (int sx = 0; sx < samples; ++sx) {
      double px = X + (sx + 0.5) / samples - margin;
      double py = Y + (sy + 0.5) / samples - margin;
      if (px < 0 || py < 0 || px > tile || py > tile) continue;
      if (!inside_rounded_square(px, py, tile, tile / 5)) continue;
      double t = py / tile;
      Colour c{0.20 + 0.15 * (1 - t), 0.40 + 0.20 * (1 - t), 0.75 + 0.20 * (1 - t)};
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

void write_icon(const std::string& AFolder, const char* AName, int ASize) {
  TRGBColors bits(std::size_t(ASize * ASize));
  for (int y = 0; y < ASize; ++y)
    for (int x = 0; x < ASize; ++x) bits[std::size_t(y * ASize + x)] = icon_pixel(x, y, ASize);
  TqxPNGImage image(ASize, ASize, bits, true);
  TMemoryStream stream;
  image.SaveToStream(&stream);
  stream.SaveToFile(UTF8ToString(AFolder + "/" + AName + ".png"));
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kx_skingen <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  TqxUnitsScope units({&qxGDIPlusAPIUnit, &qxGDIPlusClassesUnit});
  if (!qxGdiPlusAvailable()) return 1;
  qxInitImageEncoders();
  write_icon(folder, "DEFAULTSKINICONSMALL", 16);
  write_icon(folder, "DEFAULTSKINICONLARGE", 48);
  std::ofstream manifest(folder + "/skins.txt");
  manifest << "# Written by kx_skingen.\n"
           << "QXSKINS DEFAULTSKINICONSMALL DEFAULTSKINICONSMALL.png\n"
           << "QXSKINS DEFAULTSKINICONLARGE DEFAULTSKINICONLARGE.png\n";
  return manifest ? 0 : 1;
}
