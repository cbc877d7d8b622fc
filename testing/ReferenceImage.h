#pragma once
// Pictures a test draws, compared with reference images kept beside the test
// (<test folder>/reference/<name>.png). KX_UPDATE_REFERENCES=1 rewrites the references after a
// deliberate change; every picture is also written to $KX_TEST_OUTPUT to be looked at.

#include <string>

#include "platform/gdi/Surface.h"

namespace kx::testing {

// Writes the picture to $KX_TEST_OUTPUT/<name>.png (when the variable is set).
void SaveTestPicture(const gdi::Surface& APicture, const std::string& AName);

// Expects the picture's colours (alpha ignored) to equal the reference's, pixel for pixel.
void ExpectMatchesReference(const gdi::Surface& APicture, const std::string& AName);

} // namespace kx::testing
