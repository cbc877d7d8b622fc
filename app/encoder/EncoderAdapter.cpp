#include "app/encoder/EncoderAdapter.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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
      std::string option = options.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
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
    if (takes_filter(AArguments[i - 1])) AArguments[i] = fill_box_thickness(AArguments[i]);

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
