#pragma once
// The encoder adapter: the program starts "ffmpeg.exe" with the command line it builds, which
// the installed ffmpeg no longer takes whole. The adapter rewrites the constructs that ffmpeg
// refuses or reads otherwise and then becomes the real ffmpeg found on PATH.

#include <string>
#include <vector>

namespace kx::encoder {

// The arguments (without the program name) as the installed ffmpeg takes them:
// "-deinterlace" becomes the filter yadif at the head of the video chain, the drawbox thickness
// "t=max" becomes "t=fill", and the banner text of drawtext, quoted with doubled apostrophes,
// is put in the encoder's own escaping so it is drawn as typed. Everything else is kept as it came.
std::vector<std::string> rewrite_arguments(std::vector<std::string> AArguments);

// The file that PATH names for "ffmpeg", other than ASelf (the adapter itself); empty when
// there is none.
std::string find_real_encoder(const std::string& APath, const std::string& ASelf);

} // namespace kx::encoder
