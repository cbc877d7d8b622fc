#pragma once
// Files an encoder test feeds the encoder: a source to relay, a logo, the text overlay's font.

#include <string>

namespace kx::testing {

// A test picture with a tone, ASeconds long, small, in an MPEG transport stream (made with ffmpeg).
// False when ffmpeg is missing or failed.
bool MakeTestSource(const std::string& AFile, int ASeconds = 5);

// An opaque PNG of AWidth x AHeight: a red field with a white frame, easy to find in a picture.
bool MakeLogo(const std::string& AFile, int AWidth = 64, int AHeight = 48);

// Copies a DejaVu font into AFolder as "trado.ttf", the file the text overlay reads.
bool CopyOverlayFont(const std::string& AFolder);

} // namespace kx::testing
