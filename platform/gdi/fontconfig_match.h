#pragma once
// Face resolution: the program's face names, through the project's alias file, to font files.

#include <string>
#include <vector>

#include "platform/rtl/String.h"

namespace kx::text {

struct FaceQuery {
  String Face;      // empty: chosen by PitchAndFamily
  int Weight = 400; // 100..900
  bool Italic = false;
  unsigned PitchAndFamily = 0; // low bits pitch, high nibble family, as a LOGFONTW has them
};

struct FaceMatch {
  std::string File;
  int Index = 0;
  String Family; // the family of the face found
  String Name;   // the name the program knows the face by
  int Weight = 400;
  bool Italic = false;
  bool Monospace = false;
};

// Never fails while any font is installed: an unknown face gives the fallback face.
FaceMatch MatchFace(const FaceQuery& AQuery);

// The face to draw ACode with when the query's face lacks it: the first installed face, in
// fontconfig's order for the query's family and style, that has the character. False when none has
// it. The query's Face is the family found for the font.
bool MatchFaceCovering(const FaceQuery& AQuery, char32_t ACode, FaceMatch& AResult);

// Adds the faces of a font file for this process; answers how many were added (0: none).
int AddPrivateFontFile(const std::string& AFile);

struct FamilyInfo {
  String Family;
  bool Monospace = false;
  std::vector<int> Weights; // one entry per face, with Italics alongside
  std::vector<bool> Italics;
};
// Every installed family, the aliased system faces among them, sorted by name.
std::vector<FamilyInfo> ListFamilies();

// The face unknown names fall back to.
inline constexpr const char16_t* kFallbackFamily = u"DejaVu Sans";

} // namespace kx::text
