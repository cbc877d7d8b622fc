#pragma once
// Picture sizes read from the file headers alone, without decoding: JPEG, PNG, BMP, TIFF and GIF.
// Each reader answers false (and leaves the size alone) for data that is not of its kind, that
// ends early or whose header does not hold together; none reads past the end of the data.

#include <cstdint>
#include <span>

#include "platform/rtl/String.h"

bool GetJpegSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight);
bool GetPngSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight);
bool GetBmpSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight);
bool GetTiffSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight);
bool GetGifSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight);

// The same on a file, opened read-only; a file that cannot be read answers false.
bool GetJpegSize(const String& AFileName, int& AWidth, int& AHeight);
bool GetPngSize(const String& AFileName, int& AWidth, int& AHeight);
bool GetBmpSize(const String& AFileName, int& AWidth, int& AHeight);
bool GetTiffSize(const String& AFileName, int& AWidth, int& AHeight);
bool GetGifSize(const String& AFileName, int& AWidth, int& AHeight);
