// Any bytes load into a string list without a crash; saved in UTF-16 (which carries any text) and
// loaded again they give the same lines.
#include <cstdint>
#include <cstdlib>

#include "platform/framework/Streams.h"
#include "platform/framework/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TBytesStream input(TBytes(AData, AData + ASize));
  TStringList list;
  list.LoadFromStream(&input);
  TMemoryStream saved;
  list.SaveToStream(&saved, TEncoding::Unicode());
  saved.SetPosition(0);
  TStringList back;
  back.LoadFromStream(&saved);
  if (!back.Equals(&list)) std::abort();
  list.SetCommaText(list.GetText());
  return 0;
}
