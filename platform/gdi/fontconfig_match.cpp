#include "platform/gdi/fontconfig_match.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace kx::text {
namespace detail {
extern const char* const kFontAliasConfig;
} // namespace detail

namespace {

std::mutex& config_mutex() {
  static std::mutex mutex;
  return mutex;
}

FcConfig* config_instance = nullptr;

void clear_covering_cache();

// The system configuration with the project's aliases parsed on top of it, released at exit
// (fontconfig keeps parts of a live configuration where a leak checker cannot see them).
FcConfig* config() {
  if (!config_instance) {
    config_instance = FcInitLoadConfigAndFonts();
    if (!config_instance) config_instance = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(config_instance,
                                   reinterpret_cast<const FcChar8*>(detail::kFontAliasConfig), FcTrue);
    std::atexit([] {
      std::lock_guard lock(config_mutex());
      clear_covering_cache();
      FcConfigDestroy(config_instance);
      config_instance = nullptr;
    });
  }
  return config_instance;
}

String to_string(const FcChar8* AText) {
  return AText ? UTF8ToString(reinterpret_cast<const char*>(AText)) : String();
}

// Family names compare as fontconfig compares them: blanks and case do not count.
bool same_family(const String& A, const String& B) {
  auto folded = [](const String& AName) {
    String result;
    for (char16_t c : AName) {
      if (c == u' ') continue;
      result.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    return result;
  };
  return folded(A) == folded(B);
}

int platform_weight(double AFontconfigWeight) {
  int weight = static_cast<int>(FcWeightToOpenTypeDouble(AFontconfigWeight) + 0.5);
  return std::clamp(weight, 100, 900);
}

String default_family(unsigned APitchAndFamily) {
  unsigned family = APitchAndFamily & 0xF0;
  if ((APitchAndFamily & 0x03) == 1 || family == 0x30) return u"DejaVu Sans Mono"; // FIXED_PITCH, FF_MODERN
  if (family == 0x10) return u"DejaVu Serif";                                      // FF_ROMAN
  return kFallbackFamily;
}

// The first family a name turns into once the configuration has substituted it.
String substituted_family(const String& AFace) {
  FcPattern* pattern = FcPatternCreate();
  std::string face = StringToUTF8(AFace);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcConfigSubstitute(config(), pattern, FcMatchPattern);
  FcChar8* family = nullptr;
  String result = AFace;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch) result = to_string(family);
  FcPatternDestroy(pattern);
  return result;
}

// Whether the shaper and the rasterizer can use the face fontconfig found; fills AResult with it.
bool usable_face(FcPattern* AFound, FaceMatch& AResult) {
  FcChar8* file = nullptr;
  FcChar8* format = nullptr;
  FcBool scalable = FcFalse;
  if (FcPatternGetString(AFound, FC_FILE, 0, &file) != FcResultMatch) return false;
  FcPatternGetBool(AFound, FC_SCALABLE, 0, &scalable);
  // Glyphs are drawn at any size and rotated, and the shaper reads OpenType tables.
  if (!scalable || FcPatternGetString(AFound, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  std::string kind = reinterpret_cast<const char*>(format);
  if (kind != "TrueType" && kind != "CFF") return false;
  FcChar8* foundFamily = nullptr;
  int index = 0, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
  double weight = FC_WEIGHT_REGULAR;
  FcPatternGetString(AFound, FC_FAMILY, 0, &foundFamily);
  FcPatternGetInteger(AFound, FC_INDEX, 0, &index);
  FcPatternGetInteger(AFound, FC_SLANT, 0, &slant);
  FcPatternGetInteger(AFound, FC_SPACING, 0, &spacing);
  FcPatternGetDouble(AFound, FC_WEIGHT, 0, &weight);
  AResult.File = reinterpret_cast<const char*>(file);
  AResult.Index = index;
  AResult.Family = to_string(foundFamily);
  AResult.Weight = platform_weight(weight);
  AResult.Italic = slant != FC_SLANT_ROMAN;
  AResult.Monospace = spacing == FC_MONO;
  return true;
}

// Every face in fontconfig's order for the family and style (and a character, when given).
FcFontSet* sorted_faces(const String& AFamily, const FaceQuery& AQuery, const char32_t* ACode = nullptr) {
  FcPattern* pattern = FcPatternCreate();
  std::string family = StringToUTF8(AFamily);
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(std::clamp(AQuery.Weight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, AQuery.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (ACode) {
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, *ACode);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
  }
  FcConfigSubstitute(config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult status = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config(), pattern, FcFalse, nullptr, &status);
  FcPatternDestroy(pattern);
  return sorted;
}

// Fills AResult with the best face for AFamily; false when nothing matched. AExact tells whether the
// face found carries that family name (faces may carry several).
bool match_one(const String& AFamily, const FaceQuery& AQuery, FaceMatch& AResult, bool* AExact = nullptr) {
  FcFontSet* sorted = sorted_faces(AFamily, AQuery);
  if (!sorted) return false;
  bool ok = false;
  for (int i = 0; i < sorted->nfont && !ok; ++i) {
    FcPattern* found = sorted->fonts[i];
    if (!usable_face(found, AResult)) continue;
    if (AExact) {
      FcChar8* foundFamily = nullptr;
      *AExact = false;
      for (int n = 0; FcPatternGetString(found, FC_FAMILY, n, &foundFamily) == FcResultMatch; ++n)
        if (same_family(to_string(foundFamily), AFamily)) {
          AResult.Family = to_string(foundFamily);
          *AExact = true;
          break;
        }
    }
    ok = true;
  }
  FcFontSetDestroy(sorted);
  return ok;
}

using CacheKey = std::tuple<std::string, int, bool, unsigned>;

std::map<CacheKey, FaceMatch>& match_cache() {
  static std::map<CacheKey, FaceMatch> cache;
  return cache;
}

// The face names the alias file maps, read from the file itself.
std::vector<String> alias_names() {
  std::vector<String> names;
  const std::string text = detail::kFontAliasConfig;
  const std::string open = "<test name=\"family\"";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    std::size_t start = text.find("<string>", at);
    std::size_t end = text.find("</string>", start);
    if (start == std::string::npos || end == std::string::npos) break;
    start += 8;
    names.push_back(UTF8ToString(text.substr(start, end - start)));
  }
  return names;
}

// The faces found for characters a family lacks, with what each covers, and the characters no
// face has: most texts need one query per script and family.
struct CoveringFaces {
  struct Face {
    FaceMatch Match;
    FcCharSet* Coverage = nullptr;
  };
  std::vector<Face> Faces;
  std::set<char32_t> Missing;
};

using CoveringKey = std::tuple<std::string, int, bool>;

std::map<CoveringKey, CoveringFaces>& covering_cache() {
  static auto* cache = new std::map<CoveringKey, CoveringFaces>;
  return *cache;
}

void clear_covering_cache() {
  for (auto& [key, entry] : covering_cache())
    for (CoveringFaces::Face& face : entry.Faces) FcCharSetDestroy(face.Coverage);
  covering_cache().clear();
}

// The first usable face in fontconfig's order for the family and style that has ACode.
bool query_covering(const FaceQuery& AQuery, char32_t ACode, CoveringFaces::Face& AResult) {
  FcFontSet* sorted = sorted_faces(AQuery.Face, AQuery, &ACode);
  if (!sorted) return false;
  bool ok = false;
  for (int i = 0; i < sorted->nfont && !ok; ++i) {
    FcPattern* found = sorted->fonts[i];
    FcCharSet* coverage = nullptr;
    FcBool color = FcFalse;
    if (FcPatternGetCharSet(found, FC_CHARSET, 0, &coverage) != FcResultMatch ||
        !FcCharSetHasChar(coverage, ACode))
      continue;
    // Colour glyphs are pictures, not coverage to blend in the text colour.
    if (FcPatternGetBool(found, FC_COLOR, 0, &color) == FcResultMatch && color) continue;
    if (!usable_face(found, AResult.Match)) continue;
    AResult.Coverage = FcCharSetCopy(coverage);
    AResult.Match.Name = AResult.Match.Family;
    ok = true;
  }
  FcFontSetDestroy(sorted);
  return ok;
}

} // namespace

bool MatchFaceCovering(const FaceQuery& AQuery, char32_t ACode, FaceMatch& AResult) {
  std::lock_guard lock(config_mutex());
  std::string lowered = StringToUTF8(AQuery.Face);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  CoveringFaces& known = covering_cache()[CoveringKey{lowered, AQuery.Weight, AQuery.Italic}];
  for (const CoveringFaces::Face& face : known.Faces)
    if (FcCharSetHasChar(face.Coverage, ACode)) {
      AResult = face.Match;
      return true;
    }
  if (known.Missing.count(ACode)) return false;
  CoveringFaces::Face found;
  if (!query_covering(AQuery, ACode, found)) {
    known.Missing.insert(ACode);
    return false;
  }
  AResult = found.Match;
  known.Faces.push_back(std::move(found));
  return true;
}

FaceMatch MatchFace(const FaceQuery& AQuery) {
  std::lock_guard lock(config_mutex());
  std::string lowered = StringToUTF8(AQuery.Face);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  CacheKey key{lowered, AQuery.Weight, AQuery.Italic, AQuery.PitchAndFamily};
  auto cached = match_cache().find(key);
  if (cached != match_cache().end()) {
    FaceMatch result = cached->second;
    // Names differing in case share the entry; each keeps its own spelling.
    if (!AQuery.Face.empty() && same_family(result.Name, AQuery.Face)) result.Name = AQuery.Face;
    return result;
  }

  FaceMatch result;
  String wanted =
      AQuery.Face.empty() ? default_family(AQuery.PitchAndFamily) : substituted_family(AQuery.Face);
  bool exact = false;
  bool found = match_one(wanted, AQuery, result, &exact) && exact;
  if (found) {
    result.Name = AQuery.Face.empty() ? result.Family : AQuery.Face;
  } else {
    // Fontconfig answers its own default for a name it does not know; the platform's fallback is
    // the one face the project guarantees.
    if (!match_one(kFallbackFamily, AQuery, result)) match_one(u"sans-serif", AQuery, result);
    result.Name = result.Family;
  }
  match_cache().emplace(key, result);
  return result;
}

int AddPrivateFontFile(const std::string& AFile) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  FT_Face face = nullptr;
  int faces = 0;
  if (FT_New_Face(library, AFile.c_str(), -1, &face) == 0) {
    faces = static_cast<int>(face->num_faces);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  if (faces <= 0) return 0;
  std::lock_guard lock(config_mutex());
  if (!FcConfigAppFontAddFile(config(), reinterpret_cast<const FcChar8*>(AFile.c_str()))) return 0;
  match_cache().clear();
  clear_covering_cache();
  return faces;
}

std::vector<FamilyInfo> ListFamilies() {
  std::lock_guard lock(config_mutex());
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(config(), pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);

  std::map<std::string, FamilyInfo> families;
  auto key_of = [](const String& AFamily) {
    std::string key = StringToUTF8(AFamily);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
  };
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    double weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
    FcPatternGetDouble(set->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
    FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
    String name = to_string(family);
    FamilyInfo& info = families[key_of(name)];
    if (info.Family.empty()) info.Family = name;
    info.Monospace = info.Monospace || spacing == FC_MONO;
    info.Weights.push_back(platform_weight(weight));
    info.Italics.push_back(slant != FC_SLANT_ROMAN);
  }
  if (set) FcFontSetDestroy(set);

  // The system faces the program asks for exist as far as it can tell: they list with the
  // styles of the face they stand for.
  for (const String& alias : alias_names()) {
    std::string key = key_of(alias);
    if (families.count(key)) continue;
    auto target = families.find(key_of(substituted_family(alias)));
    if (target == families.end()) continue;
    FamilyInfo info = target->second;
    info.Family = alias;
    families.emplace(key, std::move(info));
  }
  std::vector<FamilyInfo> result;
  for (auto& [key, info] : families) result.push_back(std::move(info));
  return result;
}

} // namespace kx::text
