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

// The system configuration with the project's aliases parsed on top of it, released at exit
// (fontconfig keeps parts of a live configuration where a leak checker cannot see them).
FcConfig* config() {
  if (!config_instance) {
    config_instance = FcInitLoadConfigAndFonts();
    if (!config_instance) config_instance = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(config_instance, reinterpret_cast<const FcChar8*>(detail::kFontAliasConfig),
                                   FcTrue);
    std::atexit([] {
      std::lock_guard lock(config_mutex());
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

// Fills AResult with the best face for AFamily; false when nothing matched. AExact tells whether the
// face found carries that family name (faces may carry several).
bool match_one(const String& AFamily, const FaceQuery& AQuery, FaceMatch& AResult, bool* AExact = nullptr) {
  FcPattern* pattern = FcPatternCreate();
  std::string family = StringToUTF8(AFamily);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(std::clamp(AQuery.Weight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, AQuery.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult status = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config(), pattern, FcFalse, nullptr, &status);
  FcPatternDestroy(pattern);
  if (!sorted) return false;
  bool ok = false;
  for (int i = 0; i < sorted->nfont && !ok; ++i) {
    FcPattern* found = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    FcBool scalable = FcFalse;
    if (FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetBool(found, FC_SCALABLE, 0, &scalable);
    // Glyphs are drawn at any size and rotated, and the shaper reads OpenType tables.
    if (!scalable || FcPatternGetString(found, FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
    std::string kind = reinterpret_cast<const char*>(format);
    if (kind != "TrueType" && kind != "CFF") continue;
    FcChar8* foundFamily = nullptr;
    int index = 0, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
    double weight = FC_WEIGHT_REGULAR;
    FcPatternGetString(found, FC_FAMILY, 0, &foundFamily);
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    FcPatternGetInteger(found, FC_SPACING, 0, &spacing);
    FcPatternGetDouble(found, FC_WEIGHT, 0, &weight);
    AResult.File = reinterpret_cast<const char*>(file);
    AResult.Index = index;
    AResult.Family = to_string(foundFamily);
    AResult.Weight = platform_weight(weight);
    AResult.Italic = slant != FC_SLANT_ROMAN;
    AResult.Monospace = spacing == FC_MONO;
    if (AExact) {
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

} // namespace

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
  String wanted = AQuery.Face.empty() ? default_family(AQuery.PitchAndFamily) : substituted_family(AQuery.Face);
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
