#include "app/encoder/EncoderAdapter.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace kx::encoder {

namespace {

// The pad that carries the deinterlaced main input into the rest of the graph.
constexpr const char* kDeinterlacedLabel = "[deint]";

bool takes_filter(const std::string& AOption) { return AOption == "-vf" || AOption == "-filter_complex"; }

std::string trim(const std::string& AText) {
  std::size_t first = AText.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = AText.find_last_not_of(" \t");
  return AText.substr(first, last - first + 1);
}

// Only the thickness option of drawbox is touched, so a banner text of a later drawtext that
// happens to hold "t=max" stays as typed.
std::string fill_box_thickness(std::string AFilters) {
  static const std::string kFilter = "drawbox=";
  for (std::size_t at = AFilters.find(kFilter); at != std::string::npos; at = AFilters.find(kFilter, at)) {
    std::size_t begin = at + kFilter.size();
    std::size_t end = AFilters.find_first_of(",;[", begin);
    if (end == std::string::npos) end = AFilters.size();
    std::string options = AFilters.substr(begin, end - begin);
    std::string rewritten;
    std::size_t start = 0;
    for (;;) {
      std::size_t colon = options.find(':', start);
      std::string option =
          options.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      if (trim(option) == "t=max") option.replace(option.find("t=max"), 5, "t=fill");
      rewritten += option;
      if (colon == std::string::npos) break;
      rewritten += ':';
      start = colon + 1;
    }
    AFilters.replace(begin, end - begin, rewritten);
    at = begin + rewritten.size();
  }
  return AFilters;
}

// The banner text in the encoder's own escaping, so that it is drawn exactly as typed: drawtext
// expands "\\" and "%" sequences, the option parser takes a quoted value (an apostrophe stands
// outside the quotes, escaped), and the graph parser removes one more level of quotes and escapes.
std::string encoder_text(const std::string& AText) {
  std::string expanded;
  for (char c : AText) {
    if (c == '\\' || c == '%') expanded += '\\';
    expanded += c;
  }
  std::string option = "'";
  for (char c : expanded) option += c == '\'' ? std::string("'\\''") : std::string(1, c);
  option += '\'';
  std::string graph;
  for (char c : option) {
    if (std::strchr("\\'[],;", c)) graph += '\\';
    graph += c;
  }
  return graph;
}

bool ends_filter(char AChar) { return AChar == ',' || AChar == ';' || AChar == '['; }

// A value the program put in single quotes, its apostrophes doubled, standing whole between two
// options: the text it holds, and where it ends.
bool read_quoted(const std::string& AFilters, std::size_t AStart, std::string& AText, std::size_t& AEnd) {
  if (AStart >= AFilters.size() || AFilters[AStart] != '\'') return false;
  AText.clear();
  for (std::size_t i = AStart + 1; i < AFilters.size(); ++i) {
    if (AFilters[i] != '\'') {
      AText += AFilters[i];
    } else if (i + 1 < AFilters.size() && AFilters[i + 1] == '\'') {
      AText += '\'';
      ++i;
    } else {
      AEnd = i + 1;
      return AEnd == AFilters.size() || AFilters[AEnd] == ':' || ends_filter(AFilters[AEnd]);
    }
  }
  return false;
}

// The program quotes the banner by doubling its apostrophes inside single quotes, which the encoder
// reads as quotes closed and opened again: the apostrophes vanish. The text of each drawtext written
// so is put in the encoder's escaping; everything else is copied as it came.
std::string escape_banner_texts(const std::string& AFilters) {
  static const std::string kFilter = "drawtext=";
  std::string result;
  std::size_t copied = 0;
  for (std::size_t at = AFilters.find(kFilter); at != std::string::npos; at = AFilters.find(kFilter, at)) {
    std::size_t before = at == 0 ? std::string::npos : AFilters.find_last_not_of(" \t", at - 1);
    std::size_t i = at + kFilter.size();
    at = i;
    if (before != std::string::npos && !std::strchr(",;]", AFilters[before])) continue;
    // Its options, up to the end of the filter.
    while (i < AFilters.size() && !ends_filter(AFilters[i])) {
      std::size_t key_end = AFilters.find_first_of("=:,;[", i);
      if (key_end == std::string::npos) break;
      std::size_t next = key_end;
      if (AFilters[key_end] == '=') {
        std::string typed;
        std::size_t end = 0;
        if (read_quoted(AFilters, key_end + 1, typed, end)) {
          if (AFilters.compare(i, key_end - i, "text") == 0) {
            result.append(AFilters, copied, key_end + 1 - copied);
            result += encoder_text(typed);
            copied = end;
          }
          next = end;
        } else {
          next = AFilters.find_first_of(":,;[", key_end + 1);
          if (next == std::string::npos) next = AFilters.size();
        }
      }
      i = next < AFilters.size() && AFilters[next] == ':' ? next + 1 : next;
    }
    at = std::max(at, i);
  }
  result.append(AFilters, copied);
  return result;
}

// yadif goes in front of the graph's main input: its first labelled input, else input 0.
std::string deinterlace_graph(const std::string& AGraph) {
  std::size_t first = AGraph.find_first_not_of(" \t");
  if (first != std::string::npos && AGraph[first] == '[') {
    std::size_t close = AGraph.find(']', first);
    if (close != std::string::npos)
      return AGraph.substr(0, close + 1) + " yadif " + kDeinterlacedLabel + " ; " + kDeinterlacedLabel +
             AGraph.substr(close + 1);
  }
  return std::string("[0] yadif ") + kDeinterlacedLabel + " ; " + kDeinterlacedLabel + " " + AGraph;
}

// Index of the option itself, not of a value that merely reads the same (an input named so).
std::ptrdiff_t find_option(const std::vector<std::string>& AArguments, const std::string& AOption) {
  for (std::size_t i = 0; i < AArguments.size(); ++i) {
    if (i > 0 && (AArguments[i - 1] == "-i" || takes_filter(AArguments[i - 1]))) continue;
    if (AArguments[i] == AOption) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

bool is_executable_file(const std::string& APath) {
  struct stat info;
  return ::stat(APath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(APath.c_str(), X_OK) == 0;
}

std::string real_path(const std::string& APath) {
  char buffer[PATH_MAX];
  return ::realpath(APath.c_str(), buffer) ? std::string(buffer) : APath;
}

} // namespace

std::vector<std::string> rewrite_arguments(std::vector<std::string> AArguments) {
  for (std::size_t i = 1; i < AArguments.size(); ++i)
    if (takes_filter(AArguments[i - 1]))
      AArguments[i] = escape_banner_texts(fill_box_thickness(AArguments[i]));

  std::ptrdiff_t deinterlace = find_option(AArguments, "-deinterlace");
  if (deinterlace < 0) return AArguments;
  AArguments.erase(AArguments.begin() + deinterlace);
  std::ptrdiff_t graph = find_option(AArguments, "-filter_complex");
  std::ptrdiff_t chain = find_option(AArguments, "-vf");
  if (graph >= 0 && graph + 1 < static_cast<std::ptrdiff_t>(AArguments.size())) {
    AArguments[graph + 1] = deinterlace_graph(AArguments[graph + 1]);
  } else if (chain >= 0 && chain + 1 < static_cast<std::ptrdiff_t>(AArguments.size())) {
    AArguments[chain + 1] = "yadif," + AArguments[chain + 1];
  } else {
    AArguments.insert(AArguments.begin() + deinterlace, {"-vf", "yadif"});
  }
  return AArguments;
}

std::string find_real_encoder(const std::string& APath, const std::string& ASelf) {
  const std::string self = real_path(ASelf);
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = APath.find(':', start);
    std::string folder = APath.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (folder.empty()) folder = ".";
    std::string candidate = folder + "/ffmpeg";
    if (is_executable_file(candidate) && real_path(candidate) != self) return candidate;
    if (colon == std::string::npos) return {};
    start = colon + 1;
  }
}

} // namespace kx::encoder
