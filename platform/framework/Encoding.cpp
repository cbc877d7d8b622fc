/*
 * Converts text to bytes and back as UTF-8 or as UTF-16 in either byte order, and recognises an
 * encoding by the mark at the start of a buffer. The four standard encodings are static objects
 * made on first use and handed out by pointer, so an encoding is told by its address.
 * GetBufferEncoding answers how many bytes to skip before decoding; the UTF-16 decoder does not
 * strip a mark itself and would return it as a character.
 */
#include "platform/framework/Encoding.h"

#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TEncoding) {}

namespace {

class TUTF8Encoding : public TEncoding {
public:
  explicit TUTF8Encoding(bool AMark) : FMark(AMark) {}
  TBytes GetPreamble() const override { return FMark ? TBytes{0xEF, 0xBB, 0xBF} : TBytes{}; }
  TBytes GetBytes(StringView AText) const override {
    std::string bytes = StringToUTF8(AText);
    return TBytes(bytes.begin(), bytes.end());
  }
  String GetString(const std::uint8_t* AData, std::size_t ACount) const override {
    return UTF8ToString(std::string_view(reinterpret_cast<const char*>(AData), ACount));
  }
  String GetEncodingName() const override { return FMark ? u"Unicode (UTF-8)" : u"ANSI (UTF-8)"; }

private:
  bool FMark;
};

class TUTF16Encoding : public TEncoding {
public:
  explicit TUTF16Encoding(bool ABigEndian) : FBigEndian(ABigEndian) {}
  TBytes GetPreamble() const override { return FBigEndian ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }
  // Works on 16-bit units, so a surrogate pair passes through as two of them. U+0041 becomes 41
  // 00, or 00 41 in big-endian order.
  TBytes GetBytes(StringView AText) const override {
    TBytes bytes;
    bytes.reserve(AText.size() * 2);
    for (char16_t c : AText) {
      std::uint8_t lo = static_cast<std::uint8_t>(c), hi = static_cast<std::uint8_t>(c >> 8);
      bytes.push_back(FBigEndian ? hi : lo);
      bytes.push_back(FBigEndian ? lo : hi);
    }
    return bytes;
  }
  String GetString(const std::uint8_t* AData, std::size_t ACount) const override {
    String text;
    text.reserve(ACount / 2 + 1);
    // The test on i + 1 keeps the second read inside the buffer: of 5 bytes, those at 0 to 3 make
    // two characters and the one at 4 is left over.
    for (std::size_t i = 0; i + 1 < ACount; i += 2)
      text.push_back(FBigEndian ? char16_t(AData[i] << 8 | AData[i + 1])
                                : char16_t(AData[i + 1] << 8 | AData[i]));
    // A dangling odd byte is shown, not dropped.
    if (ACount % 2) text.push_back(u'\uFFFD');
    return text;
  }
  String GetEncodingName() const override {
    return FBigEndian ? u"Unicode (UTF-16BE)" : u"Unicode (UTF-16LE)";
  }

private:
  bool FBigEndian;
};

bool starts_with(const std::uint8_t* AData, std::size_t ACount, const TBytes& APrefix) {
  // An empty prefix is no match, so an encoding without a mark is not reported as found.
  if (APrefix.empty() || ACount < APrefix.size()) return false;
  for (std::size_t i = 0; i < APrefix.size(); ++i)
    if (AData[i] != APrefix[i]) return false;
  return true;
}

} // namespace

TEncoding* TEncoding::Default() {
  static TUTF8Encoding encoding(false);
  return &encoding;
}
TEncoding* TEncoding::UTF8() {
  static TUTF8Encoding encoding(true);
  return &encoding;
}
TEncoding* TEncoding::Unicode() {
  static TUTF16Encoding encoding(false);
  return &encoding;
}
TEncoding* TEncoding::BigEndianUnicode() {
  static TUTF16Encoding encoding(true);
  return &encoding;
}

bool TEncoding::IsStandardEncoding(const TEncoding* AEncoding) {
  return AEncoding == Default() || AEncoding == UTF8() || AEncoding == Unicode() ||
         AEncoding == BigEndianUnicode();
}

std::size_t TEncoding::GetBufferEncoding(const std::uint8_t* AData, std::size_t ACount, TEncoding*& AEncoding,
                                         TEncoding* ADefault) {
  // An encoding given by the caller is kept even when its mark is absent; the answer is then 0.
  if (AEncoding) {
    TBytes preamble = AEncoding->GetPreamble();
    return starts_with(AData, ACount, preamble) ? preamble.size() : 0;
  }
  // The three marks start with different bytes, so at most one can match.
  for (TEncoding* candidate : {UTF8(), Unicode(), BigEndianUnicode()}) {
    TBytes preamble = candidate->GetPreamble();
    if (starts_with(AData, ACount, preamble)) {
      AEncoding = candidate;
      return preamble.size();
    }
  }
  AEncoding = ADefault ? ADefault : Default();
  return 0;
}
