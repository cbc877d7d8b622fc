#include "platform/rtl/Exceptions.h"

const char* Exception::what() const noexcept {
  if (FWhat.empty() && !FMessage.empty()) FWhat = StringToUTF8(FMessage);
  return FWhat.c_str();
}
