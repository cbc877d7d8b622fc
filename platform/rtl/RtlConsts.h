/*
 * Defines message texts as UTF-16 constants, some complete and some with %s and %d placeholders
 * for the code that raises them to fill. Being inline, each constant is one object shared by all
 * source files that include it. The number, order and kind of the placeholders are a contract with
 * the callers, so changing them means changing the argument lists too.
 */
#pragma once
// The run-time library's message texts, kept in one place: they reach users exactly as written.

inline constexpr char16_t SInvalidInteger[] = u"'%s' is not a valid integer value";
// The %s stands for the rejected text, as StrToInt passes it for the integer message.
inline constexpr char16_t SInvalidFloat[] = u"'%s' is not a valid floating point value";
inline constexpr char16_t SInvalidCurrency[] = u"'%s' is not a valid currency value";
inline constexpr char16_t SInvalidDate[] = u"'%s' is not a valid date";
inline constexpr char16_t SInvalidTime[] = u"'%s' is not a valid time";
inline constexpr char16_t SInvalidDateTime[] = u"'%s' is not a valid date and time";
inline constexpr char16_t SInvalidBoolean[] = u"'%s' is not a valid boolean value";
inline constexpr char16_t SDateEncodeError[] = u"Invalid argument to date encode";
inline constexpr char16_t STimeEncodeError[] = u"Invalid argument to time encode";
// Format raises this about its own format string, passed as an argument. Inserted text is not
// scanned again, so percent signs inside it do no harm.
inline constexpr char16_t SInvalidFormat[] = u"Format '%s' invalid or incompatible with argument";

inline constexpr char16_t SInvalidVarCast[] = u"Invalid variant type conversion";
inline constexpr char16_t SInvalidVarOp[] = u"Invalid variant operation";
// The source type comes first and the target second. Both are %s, so swapped arguments would go
// unnoticed and reverse the meaning.
inline constexpr char16_t SVarTypeCouldNotConvert[] = u"Could not convert variant of type (%s) into type (%s)";
inline constexpr char16_t SVarTypeConvertOverflow[] = u"Overflow while converting variant of type (%s) into type (%s)";
inline constexpr char16_t SVarBadType[] = u"Invalid variant type";
inline constexpr char16_t SVarArrayBounds[] = u"Variant or safe array index out of bounds";
inline constexpr char16_t SVarArrayCreate[] = u"Error creating variant or safe array";
inline constexpr char16_t SVarNotArray[] = u"Variant is not an array";
inline constexpr char16_t SVarArrayLocked[] = u"Variant or safe array is locked";

// The first %s is the file name inside the quotes, the second a reason after the full stop.
inline constexpr char16_t SFCreateError[] = u"Cannot create file \"%s\". %s";
inline constexpr char16_t SFOpenError[] = u"Cannot open file \"%s\". %s";
inline constexpr char16_t SReadError[] = u"Stream read error";
inline constexpr char16_t SWriteError[] = u"Stream write error";
inline constexpr char16_t SMemoryStreamError[] = u"Out of memory while expanding memory stream";
inline constexpr char16_t SOutOfMemory[] = u"Out of memory";
inline constexpr char16_t SInvalidCast[] = u"Invalid class typecast";
inline constexpr char16_t SAssertionFailed[] = u"Assertion failed";
inline constexpr char16_t SAssertError[] = u"%s (%s, line %d)";
inline constexpr char16_t SOperationAborted[] = u"Operation aborted";
inline constexpr char16_t SResNotFound[] = u"Resource %s not found";
inline constexpr char16_t SClassNotFound[] = u"Class %s not found";
inline constexpr char16_t SListIndexError[] = u"List index out of bounds (%d)";
inline constexpr char16_t SDivByZero[] = u"Division by zero";
inline constexpr char16_t SRangeError[] = u"Range check error";
inline constexpr char16_t SIntOverflow[] = u"Integer overflow";
// Has no placeholder, so it is raised without arguments, as the range checks of Round and Trunc
// do.
inline constexpr char16_t SInvalidOp[] = u"Invalid floating point operation";
inline constexpr char16_t SZeroDivide[] = u"Floating point division by zero";
inline constexpr char16_t SOverflow[] = u"Floating point overflow";

// Format's %s does not take a boolean argument, so a boolean must be turned into text before it is
// formatted.
inline constexpr char16_t STrueBoolStr[] = u"True";
inline constexpr char16_t SFalseBoolStr[] = u"False";
