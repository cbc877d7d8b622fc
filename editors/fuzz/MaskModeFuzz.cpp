// Any bytes as a mask of any kind and a text: the mask compiles or raises EkxMaskEditError; a
// compiled mask lays the text out, takes it back and judges it.
#include <cstdint>

#include "editors/kxMaskEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < 2) return 0;
  const auto kind = static_cast<TkxEditMaskKind>(AData[0] % 3);
  const String input = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AData + 2), ASize - 2));
  const std::size_t split = std::min<std::size_t>(AData[1], input.size());
  const String mask = input.substr(0, split);
  const String text = input.substr(split);

  auto* properties = NewObject<TkxMaskEditProperties>(nullptr);
  properties->SetCaseInsensitive(AData[0] & 4);
  properties->SetIgnoreMaskBlank(AData[0] & 8);
  TkxMaskEditCustomMode* mode = properties->ModeClassOf(kind).Create(nullptr, properties);
  try {
    mode->Compile(mask);
    if (mode->IsCompiled()) {
      const String formatted = mode->GetFormattedText(text, AData[0] & 16);
      mode->GetUpdatedText(formatted, AData[0] & 32);
      mode->IsFullValidText(formatted);
      mode->IsFullValidText(text);
      mode->GetEmptyString();
    }
  } catch (const EkxMaskEditError&) {
  }
  delete mode;
  properties->Free();
  return 0;
}
