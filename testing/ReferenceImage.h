#pragma once
// Pictures a test draws, compared with reference images kept beside the test
// (<test folder>/reference/<name>.png). KX_UPDATE_REFERENCES=1 rewrites the references after a
// deliberate change; every picture is also written to $KX_TEST_OUTPUT to be looked at, and a
// picture that does not match leaves <name>-diff.png there too.

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/Surface.h"

namespace kx::testing {

// How far a picture may stray from its reference: a pixel differs when one of its colour channels
// is more than Channel levels away from the reference's, and the picture matches while no more
// than Pixels pixels differ. The default is exact, for everything our own rasterizer decides.
struct Tolerance {
  int Channel = 0;
  int Pixels = 0;
};

// Anti-aliased text: the font rasterizer of another version may put an edge's coverage a few levels
// off, on any number of pixels; another glyph or a line moved by a pixel changes far more.
inline constexpr Tolerance kAntiAliasedText{24, 8};

// Writes the picture to $KX_TEST_OUTPUT/<name>.png (when the variable is set).
void SaveTestPicture(const gdi::Surface& APicture, const std::string& AName);

// Whether the picture's colours (alpha ignored) match the reference's within the tolerance.
::testing::AssertionResult MatchesReference(const gdi::Surface& APicture, const std::string& AName,
                                            Tolerance ATolerance = {});
inline void ExpectMatchesReference(const gdi::Surface& APicture, const std::string& AName,
                                   Tolerance ATolerance = {}) {
  EXPECT_TRUE(MatchesReference(APicture, AName, ATolerance));
}

} // namespace kx::testing
