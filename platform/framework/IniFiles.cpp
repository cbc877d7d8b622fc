/*
 * Reads and writes settings kept as text in named sections of key=value lines. TCustomIniFile
 * turns integers, booleans, floats and binary data into strings and passes them through ReadString
 * and WriteString, which its descendants supply. TMemIniFile holds the whole file in memory as a
 * list of sections, each with its own list of lines, and touches the disk only on loading and in
 * UpdateFile. TIniFile works through a cached TMemIniFile: before each operation it compares the
 * file's stamp with the remembered one and reloads if they differ, and after each change it writes
 * the whole file back.
 */
#include "platform/framework/IniFiles.h"

#include <sys/stat.h>

#include "platform/framework/Streams.h"
#include "platform/rtl/Rtl.h"

// --- TCustomIniFile -------------------------------------------------------------------------

KX_CLASS_INFO(TCustomIniFile) {}

int TCustomIniFile::ReadInteger(const String& ASection, const String& AIdent, int ADefault) {
  String text = ReadString(ASection, AIdent, u"");
  // C-style hexadecimal is rewritten to the $ form that StrToIntDef reads, so "0x1F" becomes "$1F"
  // and gives 31. A bare "0x" has no digits and is left alone. A missing key yields empty text and
  // so the default.
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
    text = u"$" + text.substr(2);
  return StrToIntDef(text, ADefault);
}

void TCustomIniFile::WriteInteger(const String& ASection, const String& AIdent, int AValue) {
  WriteString(ASection, AIdent, IntToStr(AValue));
}

bool TCustomIniFile::ReadBool(const String& ASection, const String& AIdent, bool ADefault) {
  // Goes through ReadInteger, so any number but 0 is true, and a word such as "yes" falls back to
  // the default.
  return ReadInteger(ASection, AIdent, ADefault ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& ASection, const String& AIdent, bool AValue) {
  WriteString(ASection, AIdent, AValue ? u"1" : u"0");
}

double TCustomIniFile::ReadFloat(const String& ASection, const String& AName, double ADefault) {
  String text = ReadString(ASection, AName, u"");
  double value;
  return !text.empty() && TryStrToFloat(text, value) ? value : ADefault;
}

void TCustomIniFile::WriteFloat(const String& ASection, const String& AName, double AValue) {
  WriteString(ASection, AName, FloatToStr(AValue));
}

int TCustomIniFile::ReadBinaryStream(const String& ASection, const String& AName, TStream* AValue) {
  String text = ReadString(ASection, AName, u"");
  auto digit = [](char16_t c) {
    return c >= u'0' && c <= u'9'   ? c - u'0'
           : c >= u'A' && c <= u'F' ? c - u'A' + 10
           : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                    : -1;
  };
  TBytes bytes;
  // Decoding stops at the first pair that isn't hexadecimal and keeps what came before: "0AFFzz"
  // gives the bytes 10 and 255. A single digit left at the end is dropped.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  if (!bytes.empty()) {
    // The position is put back to where the data begins, so the caller can read it straight away.
    // With nothing decoded the stream isn't touched.
    std::int64_t position = AValue->GetPosition();
    AValue->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    AValue->SetPosition(position);
  }
  return static_cast<int>(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const String& ASection, const String& AName, TStream* AValue) {
  static const char16_t* hex = u"0123456789ABCDEF";
  // Only the part from the current position to the end is stored, so a caller wanting all of it
  // must rewind first. A position past the end counts as no data.
  std::int64_t count = AValue->GetSize() - AValue->GetPosition();
  TBytes bytes(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  if (!bytes.empty()) AValue->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  String text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text += hex[b >> 4];
    text += hex[b & 15];
  }
  WriteString(ASection, AName, text);
}

// A section that is present but holds no lines is reported as missing.
bool TCustomIniFile::SectionExists(const String& ASection) {
  TStringList keys;
  ReadSection(ASection, &keys);
  return keys.GetCount() > 0;
}

bool TCustomIniFile::ValueExists(const String& ASection, const String& AIdent) {
  TStringList keys;
  ReadSection(ASection, &keys);
  return keys.IndexOf(AIdent) >= 0;
}

// --- TMemIniFile ----------------------------------------------------------------------------

KX_CLASS_INFO(TMemIniFile) {}

TMemIniFile::TMemIniFile(const String& AFileName, TEncoding* AEncoding)
    : TCustomIniFile(AFileName), FSections(new TStringList(true)), FEncoding(AEncoding),
      FMemFileName(AFileName) {
  try {
    LoadValues();
  } catch (...) {
    // The destructor doesn't run for an object whose constructor throws, so the section list has
    // to be released here.
    FSections->Free();
    throw;
  }
}

TMemIniFile::~TMemIniFile() { FSections->Free(); }

void TMemIniFile::Clear() { FSections->Clear(); }

TStringList* TMemIniFile::FindSection(const String& ASection) const {
  int index = FSections->IndexOf(ASection);
  return index >= 0 ? static_cast<TStringList*>(FSections->GetObject(index)) : nullptr;
}

// Does not look for an existing section, so callers try FindSection first. The new list takes over
// the current case setting, which SetCaseSensitive passes only to sections that already exist.
TStringList* TMemIniFile::AddSection(const String& ASection) {
  auto* strings = new TStringList();
  strings->SetCaseSensitive(FCaseSensitive);
  FSections->AddObject(ASection, strings);
  return strings;
}

void TMemIniFile::SetCaseSensitive(bool AValue) {
  if (FCaseSensitive == AValue) return;
  FCaseSensitive = AValue;
  FSections->SetCaseSensitive(AValue);
  for (int i = 0; i < FSections->GetCount(); ++i)
    static_cast<TStringList*>(FSections->GetObject(i))->SetCaseSensitive(AValue);
}

void TMemIniFile::LoadValues() {
  // No name or no file means an empty set of values rather than an error, so a new file can be
  // started by writing to it.
  if (FMemFileName.empty()) {
    Clear();
    return;
  }
  struct stat info {};
  if (::stat(StringToUTF8(FMemFileName).c_str(), &info) != 0) {
    Clear();
    return;
  }
  TStringList list;
  // Loading goes into a separate list, so if it fails the exception comes before SetStrings clears
  // the present values.
  list.LoadFromFile(FMemFileName, FEncoding);
  SetStrings(&list);
}

void TMemIniFile::SetStrings(TStrings* AList) {
  Clear();
  TStringList* strings = nullptr;
  for (int i = 0; i < AList->GetCount(); ++i) {
    String line = Trim(AList->Get(i));
    // Blank lines and comments are not kept, so they are absent from what GetStrings returns.
    // Lines ahead of the first section header are dropped as well.
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[' && line.back() == u']' && line.size() >= 2) {
      String name = Trim(StringView(line).substr(1, line.size() - 2));
      // A section that appears twice is one section.
      strings = FindSection(name);
      if (!strings) strings = AddSection(name);
    } else if (strings) {
      // The split is at the first equals sign, and spaces around it go: "path = a=b" is stored as
      // "path=a=b". A line without one is kept whole.
      std::size_t at = line.find(u'=');
      if (at != String::npos)
        strings->Add(Trim(StringView(line).substr(0, at)) + u"=" + Trim(StringView(line).substr(at + 1)));
      else
        strings->Add(line);
    }
  }
}

void TMemIniFile::GetStrings(TStrings* AList) {
  AList->BeginUpdate();
  try {
    for (int i = 0; i < FSections->GetCount(); ++i) {
      AList->Add(u"[" + FSections->Get(i) + u"]");
      auto* strings = static_cast<TStringList*>(FSections->GetObject(i));
      for (int j = 0; j < strings->GetCount(); ++j) AList->Add(strings->Get(j));
      AList->Add(u"");
    }
  } catch (...) {
    AList->EndUpdate();
    throw;
  }
  AList->EndUpdate();
}

void TMemIniFile::Rename(const String& AFileName, bool AReload) {
  FMemFileName = AFileName;
  // Without a reload the values in memory stay, and the next UpdateFile writes them under the new
  // name.
  if (AReload) LoadValues();
}

String TMemIniFile::ReadString(const String& ASection, const String& AIdent, const String& ADefault) {
  if (TStringList* strings = FindSection(ASection)) {
    int index = strings->IndexOfName(AIdent);
    // A key that is present answers its stored value even if that is empty; the default is for a
    // missing section or key.
    if (index >= 0) return strings->GetValueFromIndex(index);
  }
  return ADefault;
}

void TMemIniFile::WriteString(const String& ASection, const String& AIdent, const String& AValue) {
  TStringList* strings = FindSection(ASection);
  if (!strings) strings = AddSection(ASection);
  String line = AIdent + u"=" + AValue;
  int index = strings->IndexOfName(AIdent);
  // An existing line is overwritten in place, which keeps the order of the keys when the file is
  // written.
  if (index >= 0)
    strings->Put(index, line);
  else
    strings->Add(line);
}

void TMemIniFile::ReadSection(const String& ASection, TStrings* AStrings) {
  AStrings->BeginUpdate();
  try {
    AStrings->Clear();
    if (TStringList* strings = FindSection(ASection))
      for (int i = 0; i < strings->GetCount(); ++i) AStrings->Add(strings->GetName(i));
  } catch (...) {
    AStrings->EndUpdate();
    throw;
  }
  AStrings->EndUpdate();
}

void TMemIniFile::ReadSections(TStrings* AStrings) {
  AStrings->BeginUpdate();
  try {
    AStrings->Clear();
    for (int i = 0; i < FSections->GetCount(); ++i) AStrings->Add(FSections->Get(i));
  } catch (...) {
    AStrings->EndUpdate();
    throw;
  }
  AStrings->EndUpdate();
}

void TMemIniFile::ReadSectionValues(const String& ASection, TStrings* AStrings) {
  AStrings->BeginUpdate();
  try {
    AStrings->Clear();
    if (TStringList* strings = FindSection(ASection)) AStrings->AddStrings(strings);
  } catch (...) {
    AStrings->EndUpdate();
    throw;
  }
  AStrings->EndUpdate();
}

void TMemIniFile::EraseSection(const String& ASection) {
  int index = FSections->IndexOf(ASection);
  if (index >= 0) FSections->Delete(index);
}

void TMemIniFile::DeleteKey(const String& ASection, const String& AIdent) {
  if (TStringList* strings = FindSection(ASection)) {
    int index = strings->IndexOfName(AIdent);
    if (index >= 0) strings->Delete(index);
  }
}

void TMemIniFile::UpdateFile() {
  TStringList list;
  GetStrings(&list);
  list.SaveToFile(FMemFileName, FEncoding ? FEncoding : TEncoding::UTF8());
}

// --- TIniFile -------------------------------------------------------------------------------

KX_CLASS_INFO(TIniFile) {}

TIniFile::TIniFile(const String& AFileName) : TCustomIniFile(AFileName) {}

TIniFile::~TIniFile() { TObject::Free(FFile); }

TIniFile::stamp_t TIniFile::StampNow() const {
  struct stat info {};
  stamp_t now;
  // The inode is part of the stamp so that a file swapped for another of equal size and time is
  // still noticed. If the file can't be examined, the stamp keeps its initial state.
  if (::stat(StringToUTF8(GetFileName()).c_str(), &info) == 0)
    now = {true, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
           static_cast<long long>(info.st_ino)};
  return now;
}

void TIniFile::Store(TMemIniFile& AFile) {
  // Until the file is written, what is in memory is not what is on the disk.
  FStamp = {};
  AFile.UpdateFile();
  // The new stamp is taken after writing, so the object's own change doesn't make the next Current
  // load the file again.
  FStamp = StampNow();
}

// The stamp is taken before loading, so a change made during the load shows up as a difference
// next time. The new object is built before the old one is freed, so a failed load leaves FFile
// valid. The returned reference lasts until a later call reloads.
TMemIniFile& TIniFile::Current() {
  stamp_t now = StampNow();
  if (!FFile || !(now == FStamp)) {
    auto* file = new TMemIniFile(GetFileName());
    TObject::Free(FFile);
    FFile = file;
    FStamp = now;
  }
  return *FFile;
}

String TIniFile::ReadString(const String& ASection, const String& AIdent, const String& ADefault) {
  return Current().ReadString(ASection, AIdent, ADefault);
}

void TIniFile::WriteString(const String& ASection, const String& AIdent, const String& AValue) {
  // One reference serves both the edit and Store. Calling Current again in between could reload
  // the file and lose the edit.
  TMemIniFile& file = Current();
  file.WriteString(ASection, AIdent, AValue);
  Store(file);
}

void TIniFile::ReadSection(const String& ASection, TStrings* AStrings) {
  Current().ReadSection(ASection, AStrings);
}

void TIniFile::ReadSections(TStrings* AStrings) { Current().ReadSections(AStrings); }

void TIniFile::ReadSectionValues(const String& ASection, TStrings* AStrings) {
  Current().ReadSectionValues(ASection, AStrings);
}

void TIniFile::EraseSection(const String& ASection) {
  TMemIniFile& file = Current();
  // The file is written back even when no such section was there to erase; DeleteKey does
  // likewise.
  file.EraseSection(ASection);
  Store(file);
}

void TIniFile::DeleteKey(const String& ASection, const String& AIdent) {
  TMemIniFile& file = Current();
  file.DeleteKey(ASection, AIdent);
  Store(file);
}
