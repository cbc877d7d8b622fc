/*
 * Stores object properties in an INI file, one section per object, with two free functions that
 * turn a value into its text and back. Reader and writer each own a TMemIniFile from construction
 * to destruction. BeginReading must run before ReadProperty, because the version it finds picks
 * the unescaping rules. The writer changes the copy in memory until EndWriting, or the last
 * Release if it is held, calls UpdateFile.
 */
#include "foundation/kxStorageIni.h"

#include <sys/stat.h>

#include "platform/rtl/Rtl.h"

namespace {

constexpr int kStorageVersion = 2;
const char16_t* const kMainSection = u"Main";
const char16_t* const kVersionKey = u"Version";

// BuildSectionLists takes this form apart again, so the two must agree: "Form1/Panel1" and
// "TPanel" give "Form1/Panel1: TPanel".
String section_name(const String& AObjectFullName, const String& AClassName) {
  return AObjectFullName + u": " + AClassName;
}

// "\" is doubled and CR LF is "\n", TAB "\t" as the format has always had them. A CR or LF
// standing alone would end the line in the file, so it is written "\r" or "\l": earlier files
// never hold these pairs (their "\" is always doubled), so they read as before.
String escape_text(StringView AText) {
  // Quotes inside the text are left as they are, since ini_decode_value looks at the outer pair
  // alone. The text a\b followed by CR LF becomes "a\\b\n", outer quotes included.
  String result;
  result.reserve(AText.size() + 2);
  result += u'"';
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char16_t c = AText[i];
    if (c == u'\\')
      result += u"\\\\";
    else if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') {
      result += u"\\n";
      ++i;
    } else if (c == u'\t')
      result += u"\\t";
    else if (c == u'\r')
      result += u"\\r";
    else if (c == u'\n')
      result += u"\\l";
    else
      result += c;
  }
  result += u'"';
  return result;
}

String unescape_text(StringView AText) {
  String result;
  result.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char16_t c = AText[i];
    if (c != u'\\') {
      result += c;
      continue;
    }
    if (++i == AText.size()) break;
    switch (AText[i]) {
    case u'n':
      result += u"\r\n";
      break;
    case u't':
      result += u'\t';
      break;
    case u'r':
      result += u'\r';
      break;
    case u'l':
      result += u'\n';
      break;
    // A doubled "\" ends up here and gives a single one.
    default:
      result += u'\\';
      break;
    }
  }
  return result;
}

// The first format had "\n" after a space for a line break and "\\n" for the text "\n".
String unescape_text_version0(StringView AText) {
  // The order of the two steps matters. A space followed by "\\n" is passed over here and becomes
  // " \n" in the next step; with the steps swapped, that result would be taken for a line break.
  String result = StringReplace(AText, u" \\n", u"\r\n", {rfReplaceAll, rfIgnoreCase});
  return StringReplace(result, u"\\\\n", u"\\n", {rfReplaceAll, rfIgnoreCase});
}

bool file_exists(const String& AFileName) {
  struct stat info {};
  return !AFileName.empty() && ::stat(StringToUTF8(AFileName).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace

bool kx::detail::ini_encode_value(const Variant& AValue, String& AText) {
  switch (AValue.VarType()) {
  case varSmallint:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInteger:
  case varInt64:
    // The whole value: a 64-bit one cut to 32 bits would come back as another number.
    AText = IntToStr(AValue.AsInt64());
    return true;
  case varUInt64:
    AText = UIntToStr(AValue.AsUInt64());
    return true;
  case varSingle:
  case varDouble:
  case varCurrency:
    AText = FloatToStr(AValue.AsDouble());
    return true;
  case varDate:
    AText = DateTimeToStr(AValue.AsDateTime());
    return true;
  case varString:
  case varUString:
  case varOleStr:
    AText = escape_text(AValue.AsString());
    return true;
  default:
    return false;
  }
}

Variant kx::detail::ini_decode_value(const String& AText, int AVersion) {
  // The length test keeps a lone quote from serving as both ends. Quoted text is a string whatever
  // it holds, so "12" stays text while a bare 12 becomes an integer.
  if (AText.size() >= 2 && AText.front() == u'"' && AText.back() == u'"') {
    StringView inner = StringView(AText).substr(1, AText.size() - 2);
    if (AVersion == 1 || AVersion == 2) return Variant(unescape_text(inner));
    if (AVersion == 0) return Variant(unescape_text_version0(inner));
    // With no version or an unknown one, the inner text is returned as it stands, escapes
    // included.
    return Variant(inner);
  }
  // The narrowest reading is tried first: 12 fits an int, 3000000000 exceeds 2147483647 and
  // becomes a 64-bit integer, 1.5 goes on to the float. Text that none of the readings accepts is
  // returned as a string.
  int int_value;
  if (TryStrToInt(AText, int_value)) return Variant(int_value);
  std::int64_t int64_value;
  if (TryStrToInt64(AText, int64_value)) return Variant(int64_value);
  // A copy, so that the decimal point set here does not change the global settings.
  TFormatSettings point = FormatSettings;
  point.DecimalSeparator = u'.';
  double float_value;
  if (TryStrToFloat(AText, float_value, point)) return Variant(float_value);
  TDateTime date_value;
  if (TryStrToDateTime(AText, date_value)) return Variant::FromDate(date_value);
  return Variant(AText);
}

// --- TkxIniFileReader ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxIniFileReader) {}

TkxIniFileReader::TkxIniFileReader(const String& AStorageName, TStream* AStorageStream)
    : TkxCustomReader(AStorageName, AStorageStream), FIniFile(NewObject<TMemIniFile>(AStorageName)) {}

TkxIniFileReader::~TkxIniFileReader() {
  TObject::Free(FClassNameList);
  TObject::Free(FObjectNameList);
  TObject::Free(FPathList);
  TObject::Free(FIniFile);
}

bool TkxIniFileReader::CanReadStorage() { return file_exists(FStorageName); }

void TkxIniFileReader::BeginReading() {
  FStorageVersion = FIniFile->ReadInteger(kMainSection, kVersionKey, -1);
}

void TkxIniFileReader::ReadProperties(const String& AObjectFullName, const String& AClassName,
                                      TStrings* AProperties) {
  FIniFile->ReadSection(section_name(AObjectFullName, AClassName), AProperties);
}

Variant TkxIniFileReader::ReadProperty(const String& AObjectFullName, const String& AClassName,
                                       const String& AName) {
  return kx::detail::ini_decode_value(
      FIniFile->ReadString(section_name(AObjectFullName, AClassName), AName, {}), FStorageVersion);
}

// Splits the section names once and keeps the result for later ReadChildren calls, the three lists
// sharing one index. "Form1/Panel1: TPanel" gives the path "Form1/", the name "Panel1" and the
// class "TPanel"; a section without a slash gets an empty path.
void TkxIniFileReader::BuildSectionLists() {
  if (FPathList) return;
  FPathList = NewObject<TStringList>();
  FObjectNameList = NewObject<TStringList>();
  FClassNameList = NewObject<TStringList>();
  TStringList sections;
  FIniFile->ReadSections(&sections);
  for (int i = 0; i < sections.GetCount(); ++i) {
    const String section = sections.Get(i);
    std::size_t slash = section.rfind(u'/');
    std::size_t name_start = slash == String::npos ? 0 : slash + 1;
    String rest = section.substr(name_start);
    std::size_t colon = rest.find(u':');
    FPathList->Add(section.substr(0, name_start));
    FObjectNameList->Add(rest.substr(0, colon));
    FClassNameList->Add(colon == String::npos ? String() : Trim(StringView(rest).substr(colon + 1)));
  }
}

void TkxIniFileReader::ReadChildren(const String& AObjectFullName, const String&,
                                    TStrings* AChildrenClassNames, TStrings* AChildrenNames) {
  BuildSectionLists();
  // Stored paths keep their closing "/", so the parent's name gets one too. A section without a
  // slash, such as Main, has an empty path and cannot match. Upper case on both sides makes the
  // comparison ignore case.
  const String path = AnsiUpperCase(AObjectFullName + u"/");
  for (int i = 0; i < FPathList->GetCount(); ++i)
    if (AnsiUpperCase(FPathList->Get(i)) == path) {
      AChildrenNames->Add(FObjectNameList->Get(i));
      AChildrenClassNames->Add(FClassNameList->Get(i));
    }
}

// --- TkxIniFileWriter ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxIniFileWriter) {}

TkxIniFileWriter::TkxIniFileWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream)
    : TkxCustomWriter(AStorageName, AReCreate, AStorageStream),
      // A file that is rewritten from scratch need not be readable first.
      FIniFile(NewObject<TMemIniFile>(AReCreate ? String() : AStorageName)) {
  // Sets the file name without loading the file, so after a re-create the contents stay empty
  // until something is written.
  FIniFile->Rename(AStorageName, false);
  FIniFile->SetEncoding(TEncoding::UTF8());
  FIniFile->SetCaseSensitive(false);
}

TkxIniFileWriter::~TkxIniFileWriter() { TObject::Free(FIniFile); }

void TkxIniFileWriter::BeginWriting() { FIniFile->WriteInteger(kMainSection, kVersionKey, kStorageVersion); }

void TkxIniFileWriter::EndWriting() {
  if (FHolds > 0) {
    FPending = true;
    return;
  }
  FIniFile->UpdateFile();
}

void TkxIniFileWriter::Release() {
  // With two holds, the first Release lowers the count to 1 and returns; the second reaches 0 and
  // writes if an EndWriting was put off meanwhile. A Release without a hold does nothing.
  if (FHolds == 0 || --FHolds > 0 || !FPending) return;
  FPending = false;
  FIniFile->UpdateFile();
}

void TkxIniFileWriter::BeginWriteObject(const String& AObjectFullName, const String& AClassName) {
  // Makes the section exist even if no property follows, so that the reader can still list the
  // object as a child.
  FIniFile->WriteString(section_name(AObjectFullName, AClassName), {}, {});
}

void TkxIniFileWriter::WriteProperty(const String& AObjectFullName, const String& AClassName,
                                     const String& AName, const Variant& AValue) {
  String text;
  if (kx::detail::ini_encode_value(AValue, text))
    FIniFile->WriteString(section_name(AObjectFullName, AClassName), AName, text);
}
