/*
 * Converts an exception's message to UTF-8 for standard handlers and raises the abort and
 * assertion exceptions.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/rtl/RtlConsts.h"

const char* Exception::what() const noexcept {
  // Converted on first use, then kept until SetMessage clears it.
  if (FWhat.empty() && !FMessage.empty()) FWhat = StringToUTF8(FMessage);
  return FWhat.c_str();
}

void Abort() { throw EAbort(SOperationAborted); }

void Assert(bool ACondition, StringView AMessage, const char* AFile, int ALine) {
  if (ACondition) return;
  throw EAssertionFailed(SAssertError, {AMessage.empty() ? StringView(SAssertionFailed) : AMessage, AFile, ALine});
}
