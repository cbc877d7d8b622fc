#pragma once
// The SQL time stamp of the data layer: a date and time in separate fields, the fractions being
// milliseconds.

#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

struct TSQLTimeStamp {
  std::int16_t Year = 0;
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  std::uint16_t Hour = 0;
  std::uint16_t Minute = 0;
  std::uint16_t Second = 0;
  std::uint32_t Fractions = 0;
};
static_assert(sizeof(TSQLTimeStamp) == 16, "a time stamp is stored byte for byte in record buffers");

// The variant type the platform gives time stamps. A Variant cannot hold one here: the time
// stamp travels as its date-time (varDate) wherever a variant carries it.
TVarType VarSQLTimeStamp();

// The all-zero stamp is day 0; any other stamp must be a valid date and time, else
// EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& AValue);
// EConvertError "Invalid argument to date encode" outside the years 1 to 9999.
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime AValue);
