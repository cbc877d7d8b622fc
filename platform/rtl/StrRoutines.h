#pragma once
// The run-time library's string routines. Positions and indexes are 1-based, as the platform
// counts them; a result of 0 means "not found".

#include <initializer_list>

#include "platform/rtl/String.h"

int Pos(StringView ASubStr, StringView AStr, int AOffset = 1);
inline int PosEx(StringView ASubStr, StringView AStr, int AOffset = 1) { return Pos(ASubStr, AStr, AOffset); }
inline int AnsiPos(StringView ASubStr, StringView AStr) { return Pos(ASubStr, AStr); }
// ACount characters from AIndex; an index below 1 counts from 1, a count past the end stops there.
String Copy(StringView AStr, int AIndex, int ACount);
void Delete(String& AStr, int AIndex, int ACount);
void Insert(StringView ASource, String& ADest, int AIndex);
String StringOfChar(Char AChar, int ACount);
String DupeString(StringView AText, int ACount);

// Trimming removes spaces and control characters (everything up to U+0020).
String Trim(StringView AStr);
String TrimLeft(StringView AStr);
String TrimRight(StringView AStr);

// ASCII letters only.
String UpperCase(StringView AStr);
String LowerCase(StringView AStr);
Char UpCase(Char AChar);
// Every letter, by the Unicode simple case mapping.
String AnsiUpperCase(StringView AStr);
String AnsiLowerCase(StringView AStr);

// Ordinal: the difference of the first differing code units, else of the lengths.
int CompareStr(StringView AS1, StringView AS2);
// Ordinal with ASCII letters folded to upper case.
int CompareText(StringView AS1, StringView AS2);
bool SameStr(StringView AS1, StringView AS2);
bool SameText(StringView AS1, StringView AS2);
// The locale's order (CompareStringW): negative, 0 or positive.
int AnsiCompareStr(StringView AS1, StringView AS2);
int AnsiCompareText(StringView AS1, StringView AS2);
bool AnsiSameStr(StringView AS1, StringView AS2);
bool AnsiSameText(StringView AS1, StringView AS2);
bool AnsiStartsText(StringView ASubText, StringView AText);
bool AnsiContainsText(StringView AText, StringView ASubText);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
class TReplaceFlags {
public:
  TReplaceFlags() = default;
  TReplaceFlags(TReplaceFlag AFlag) : FBits(AFlag) {}
  TReplaceFlags(std::initializer_list<TReplaceFlag> AFlags) {
    for (TReplaceFlag f : AFlags) FBits |= f;
  }
  bool Contains(TReplaceFlag AFlag) const { return (FBits & AFlag) != 0; }

private:
  unsigned FBits = 0;
};
// Scans left to right; replaced text is not scanned again; an empty pattern changes nothing.
String StringReplace(StringView AStr, StringView AOldPattern, StringView ANewPattern, TReplaceFlags AFlags = {});

String QuotedStr(StringView AStr);
String AnsiQuotedStr(StringView AStr, Char AQuote);
// The text between the quotes with doubled quotes made single; the text itself when it does not
// start with AQuote.
String AnsiDequotedStr(StringView AStr, Char AQuote);

// The 1-based index of the last character of AStr that is one of ADelimiters, or 0.
int LastDelimiter(StringView ADelimiters, StringView AStr);
bool IsDelimiter(StringView ADelimiters, StringView AStr, int AIndex);

// "True"/"False" with AUseBoolStrs, else "-1"/"0".
String BoolToStr(bool AValue, bool AUseBoolStrs = false);
// "True"/"False" in any case, or a number (non-zero is true); else EConvertError.
bool StrToBool(StringView AStr);
bool StrToBoolDef(StringView AStr, bool ADefault);
bool TryStrToBool(StringView AStr, bool& AValue);

// The platform's text for an error code of the system (an errno value here).
String SysErrorMessage(int AErrorCode);
