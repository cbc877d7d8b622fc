// Skin generator: builds the program's skins "MirkalonStyle" and "Black" with the skins' own
// classes from our drawing layers, and writes their streams, the two default skin icons and a
// resource manifest naming them into the output folder given as its one argument. The output is
// the same from run to run.

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/qxCore.h"
#include "foundation/qxGDIPlusAPI.h"
#include "foundation/qxGDIPlusClasses.h"
#include "tools/skingen/SkinArt.h"

namespace {

void write_icon(const std::string& AFolder, const char* AName, int ASize) {
  TqxPNGImage image;
  skingen::DrawSkinIcon(ASize, nullptr).LoadInto(&image);
  TMemoryStream stream;
  image.SaveToStream(&stream);
  stream.SaveToFile(UTF8ToString(AFolder + "/" + AName + ".png"));
}

void write_skin(const std::string& AFolder, const char* AName, const skingen::Palette& APalette) {
  TqxSkin* skin = skingen::BuildSkin(APalette);
  TMemoryStream stream;
  skin->SaveToStream(&stream);
  skin->Free();
  stream.SaveToFile(UTF8ToString(AFolder + "/" + AName + ".skin"));
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kx_skingen <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  TqxUnitsScope units({&qxCoreUnit, &qxGDIPlusAPIUnit, &qxGDIPlusClassesUnit, &qxSkinsCoreUnit});
  if (!qxGdiPlusAvailable()) return 1;
  qxInitImageEncoders();
  write_icon(folder, "DEFAULTSKINICONSMALL", 16);
  write_icon(folder, "DEFAULTSKINICONLARGE", 48);
  write_skin(folder, "MIRKALONSTYLE", skingen::MirkalonStylePalette());
  write_skin(folder, "BLACK", skingen::BlackPalette());
  std::ofstream manifest(folder + "/skins.txt");
  manifest << "# Written by kx_skingen.\n"
           << "QXSKINS BLACK BLACK.skin\n"
           << "QXSKINS MIRKALONSTYLE MIRKALONSTYLE.skin\n"
           << "QXSKINS DEFAULTSKINICONSMALL DEFAULTSKINICONSMALL.png\n"
           << "QXSKINS DEFAULTSKINICONLARGE DEFAULTSKINICONLARGE.png\n";
  return manifest ? 0 : 1;
}
