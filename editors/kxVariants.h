#pragma once
// Variants as the editors compare, classify and store them. The stream form of a variant is a
// tag byte (the component stream's value codes) followed by the value, every number
// little-endian.

#include "platform/framework/Filer.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/Variant.h"

// The stream tags are the component stream's value codes (TValueType).

// Negative, 0 or positive. Empty sorts first, then Null, then the values; an array sorts after
// any scalar, and arrays by length, then element by element. A value that cannot be compared
// with the other sorts first.
int kxCompareVariants(const Variant& A, const Variant& B);
inline bool kxVariantsEqual(const Variant& A, const Variant& B) { return kxCompareVariants(A, B) == 0; }
// Equality where a Boolean also matches its text ("True" matches True).
bool kxVariantsMatch(const Variant& A, const Variant& B);
bool kxVarTypeIsDateTime(TVarType AVarType);
bool kxVariantIsDateTime(const Variant& AValue);
bool kxVariantIsNumber(const Variant& AValue);
// Null, or a string variant holding "".
bool kxVariantIsBlank(const Variant& AValue);

// EWriteError "Stream write error" for a value that has no stream form.
void WriteVariantToStream(TStream* AStream, const Variant& AValue);
// EReadError "Stream read error" for an unknown tag, a damaged count or length, or lists nested
// deeper than kxMaxVariantStreamDepth; a short stream fails in the stream's own read.
void ReadVariantFromStream(TStream* AStream, Variant& AValue);

constexpr int kxMaxVariantStreamDepth = 64;

namespace detail {
// VarToStr, except that a date outside the years 1 to 9999, which the calendar routines cannot
// take, shows as its number.
String variant_text(const Variant& AValue);
} // namespace detail
