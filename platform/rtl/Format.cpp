#include "platform/rtl/Format.h"

#include <cstdio>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace {

[[noreturn]] void format_error(StringView AFormat) {
  throw EConvertError(u"Format '" + String(AFormat) + u"' invalid or incompatible with argument");
}

String ascii(const std::string& AText) { return String(AText.begin(), AText.end()); }

} // namespace

// A first, partial Format: integers, strings, pointers and fixed or exponent floats with '.'.
String Format(StringView AFormat, TVarRecs AArgs) {
  std::vector<const TVarRec*> args;
  for (const TVarRec& a : AArgs) args.push_back(&a);
  String result;
  std::size_t next = 0;
  for (std::size_t i = 0; i < AFormat.size(); ++i) {
    char16_t c = AFormat[i];
    if (c != u'%') {
      result.push_back(c);
      continue;
    }
    if (++i >= AFormat.size()) format_error(AFormat);
    if (AFormat[i] == u'%') {
      result.push_back(u'%');
      continue;
    }
    auto read_number = [&](int& AOut) -> bool {
      if (AFormat[i] == u'*') {
        if (next >= args.size()) format_error(AFormat);
        AOut = static_cast<int>(args[next++]->AsInt64());
        ++i;
        return true;
      }
      bool any = false;
      AOut = 0;
      while (i < AFormat.size() && AFormat[i] >= u'0' && AFormat[i] <= u'9') {
        AOut = AOut * 10 + (AFormat[i] - u'0');
        ++i;
        any = true;
      }
      return any;
    };
    int number = 0;
    std::size_t start = i;
    if (read_number(number) && i < AFormat.size() && AFormat[i] == u':') {
      next = static_cast<std::size_t>(number);
      ++i;
    } else {
      i = start;
    }
    bool left = false;
    if (i < AFormat.size() && AFormat[i] == u'-') left = true, ++i;
    int width = -1, precision = -1;
    if (i < AFormat.size() && read_number(number)) width = number;
    if (i < AFormat.size() && AFormat[i] == u'.') {
      ++i;
      if (read_number(number)) precision = number;
      else precision = 0;
    }
    if (i >= AFormat.size() || next >= args.size()) format_error(AFormat);
    const TVarRec& arg = *args[next++];
    char16_t type = AFormat[i] | 0x20;
    String text;
    char buffer[128];
    switch (type) {
    case u'd':
    case u'u':
      if (arg.Kind() != TVarRec::vtInteger && arg.Kind() != TVarRec::vtInt64) format_error(AFormat);
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(arg.AsInt64()));
      text = ascii(buffer);
      break;
    case u'x':
      if (arg.Kind() != TVarRec::vtInteger && arg.Kind() != TVarRec::vtInt64) format_error(AFormat);
      std::snprintf(buffer, sizeof buffer, "%llX",
                    arg.Kind() == TVarRec::vtInteger
                        ? static_cast<unsigned long long>(static_cast<std::uint32_t>(arg.AsInt64()))
                        : static_cast<unsigned long long>(arg.AsInt64()));
      text = ascii(buffer);
      break;
    case u's':
      if (arg.Kind() != TVarRec::vtString && arg.Kind() != TVarRec::vtChar) format_error(AFormat);
      text = arg.AsString();
      if (precision >= 0 && text.size() > static_cast<std::size_t>(precision)) text.resize(precision);
      break;
    case u'p':
      std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(arg.AsInt64()));
      text = ascii(buffer);
      break;
    case u'e':
    case u'f':
    case u'g':
    case u'n':
    case u'm': {
      if (arg.Kind() != TVarRec::vtExtended) format_error(AFormat);
      const char* spec = type == u'e' ? "%.*E" : type == u'g' ? "%.*G" : "%.*f";
      std::snprintf(buffer, sizeof buffer, spec, precision < 0 ? 2 : precision, arg.AsFloat());
      text = ascii(buffer);
      break;
    }
    default:
      format_error(AFormat);
    }
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
      String pad(width - text.size(), u' ');
      text = left ? text + pad : pad + text;
    }
    result += text;
  }
  return result;
}
