#pragma once
// The INI pair of the storage engine. The file is held whole in memory: read when the reader or
// writer is made, written whole (UTF-8 with a byte-order mark, CR LF, replacing the old file
// atomically) when a writing walk ends.
//
//   [Main]                      Version=2
//   [<full name>: <class name>] an "=" line, then one "name=value" line per property
//
// Strings are quoted with "\" escapes; numbers and dates are written as they read.

#include "foundation/kxStorage.h"
#include "platform/framework/IniFiles.h"

class TkxIniFileReader : public TkxCustomReader {
  KX_CLASS(TkxIniFileReader, TkxCustomReader)
  explicit TkxIniFileReader(const String& AStorageName, TStream* AStorageStream = nullptr);
  ~TkxIniFileReader() override;

  // Only a file that exists is read.
  bool CanReadStorage() override;
  void BeginReading() override;
  void ReadProperties(const String& AObjectFullName, const String& AClassName,
                      TStrings* AProperties) override;
  Variant ReadProperty(const String& AObjectFullName, const String& AClassName, const String& AName) override;
  void ReadChildren(const String& AObjectFullName, const String& AClassName, TStrings* AChildrenClassNames,
                    TStrings* AChildrenNames) override;

private:
  void BuildSectionLists();

  TMemIniFile* FIniFile;
  TStringList* FPathList = nullptr;
  TStringList* FObjectNameList = nullptr;
  TStringList* FClassNameList = nullptr;
};

class TkxIniFileWriter : public TkxCustomWriter {
  KX_CLASS(TkxIniFileWriter, TkxCustomWriter)
  TkxIniFileWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream = nullptr);
  ~TkxIniFileWriter() override;

  void BeginWriting() override;
  // Writes the file; a file that cannot be written raises the file error and stays as it was.
  // While the writer is held, the file waits for the last Release instead.
  void EndWriting() override;
  // For a caller that stores many objects through this one writer: the file is written once, with
  // everything, when the last hold is released (also after a failed walk, as EndWriting would).
  void Hold() { ++FHolds; }
  void Release();
  void BeginWriteObject(const String& AObjectFullName, const String& AClassName) override;
  void WriteProperty(const String& AObjectFullName, const String& AClassName, const String& AName,
                     const Variant& AValue) override;

private:
  TMemIniFile* FIniFile;
  int FHolds = 0;
  bool FPending = false;
};

namespace kx::detail {
// The text of a value as the writer puts it after "="; false for a value it does not write.
bool ini_encode_value(const Variant& AValue, String& AText);
// A value's text read back by the rules of the file's version (-1: no version).
Variant ini_decode_value(const String& AText, int AVersion);
} // namespace kx::detail
