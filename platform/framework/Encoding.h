#pragma once
// Text encodings for string lists, INI files and string streams. The standard encodings are
// process-wide and never freed. "Default" is the ANSI code page, which here is UTF-8 without a
// byte-order mark (a byte that is not UTF-8 reads as Latin-1).

#include <cstdint>
#include <vector>

#include "platform/framework/Object.h"

using TBytes = std::vector<std::uint8_t>;

class TEncoding : public TObject {
  KX_CLASS(TEncoding, TObject)
  virtual TBytes GetPreamble() const = 0;
  virtual TBytes GetBytes(StringView AText) const = 0;
  virtual String GetString(const std::uint8_t* AData, std::size_t ACount) const = 0;
  String GetString(const TBytes& ABytes) const { return GetString(ABytes.data(), ABytes.size()); }
  virtual String GetEncodingName() const = 0;

  static TEncoding* Default();
  static TEncoding* ANSI() { return Default(); }
  static TEncoding* UTF8();
  static TEncoding* Unicode();
  static TEncoding* BigEndianUnicode();
  static bool IsStandardEncoding(const TEncoding* AEncoding);
  // With AEncoding null: the encoding whose byte-order mark starts the buffer, else ADefault.
  // With AEncoding given: whether its mark is there. Answers the length of the mark found.
  static std::size_t GetBufferEncoding(const std::uint8_t* AData, std::size_t ACount, TEncoding*& AEncoding,
                                       TEncoding* ADefault = nullptr);
};
