// Any bytes read as an INI file without a crash, and the lines it writes read back the same.
#include <cstdint>
#include <cstdlib>

#include "platform/framework/IniFiles.h"
#include "platform/framework/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TBytesStream input(TBytes(AData, AData + ASize));
  TStringList lines;
  lines.LoadFromStream(&input);
  TMemIniFile ini(u"");
  ini.SetStrings(&lines);
  TStringList sections, keys;
  ini.ReadSections(&sections);
  for (int i = 0; i < sections.GetCount(); ++i) {
    ini.ReadSection(sections[i], &keys);
    for (int j = 0; j < keys.GetCount(); ++j) {
      ini.ReadString(sections[i], keys[j], u"");
      ini.ReadInteger(sections[i], keys[j], 0);
      TMemoryStream blob;
      ini.ReadBinaryStream(sections[i], keys[j], &blob);
    }
  }
  TStringList written;
  ini.GetStrings(&written);
  TMemIniFile again(u"");
  again.SetStrings(&written);
  TStringList rewritten;
  again.GetStrings(&rewritten);
  if (!rewritten.Equals(&written)) std::abort();
  return 0;
}
