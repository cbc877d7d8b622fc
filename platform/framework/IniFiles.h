#pragma once
// INI files: sections of "name=value" lines. TMemIniFile holds the whole file in memory (names
// compared without case, key order kept, lines trimmed, ";" lines and lines before the first
// section ignored) and writes it whole with UpdateFile, in UTF-8 with a byte-order mark unless
// an encoding was chosen. TIniFile writes every change through to the file at once.

#include <memory>

#include "platform/framework/StringList.h"

class TStream;

class TCustomIniFile : public TObject {
  KX_CLASS(TCustomIniFile, TObject)
  using TCreateArgs = std::tuple<String>;
  explicit TCustomIniFile(const String& AFileName) : FFileName(AFileName) {}
  const String& GetFileName() const { return FFileName; }

  virtual String ReadString(const String& ASection, const String& AIdent, const String& ADefault) = 0;
  virtual void WriteString(const String& ASection, const String& AIdent, const String& AValue) = 0;
  // Decimal, or hexadecimal after "0x"; the default for anything else.
  virtual int ReadInteger(const String& ASection, const String& AIdent, int ADefault);
  virtual void WriteInteger(const String& ASection, const String& AIdent, int AValue);
  // Written as "1" or "0"; read as an integer that is not 0.
  virtual bool ReadBool(const String& ASection, const String& AIdent, bool ADefault);
  virtual void WriteBool(const String& ASection, const String& AIdent, bool AValue);
  virtual double ReadFloat(const String& ASection, const String& AName, double ADefault);
  virtual void WriteFloat(const String& ASection, const String& AName, double AValue);
  // Bytes as hexadecimal text, two upper-case digits each. Reading answers the bytes written to
  // AValue at its position.
  virtual int ReadBinaryStream(const String& ASection, const String& AName, TStream* AValue);
  virtual void WriteBinaryStream(const String& ASection, const String& AName, TStream* AValue);
  virtual void ReadSection(const String& ASection, TStrings* AStrings) = 0;
  virtual void ReadSections(TStrings* AStrings) = 0;
  virtual void ReadSectionValues(const String& ASection, TStrings* AStrings) = 0;
  virtual void EraseSection(const String& ASection) = 0;
  virtual void DeleteKey(const String& ASection, const String& AIdent) = 0;
  virtual void UpdateFile() = 0;
  virtual bool SectionExists(const String& ASection);
  virtual bool ValueExists(const String& ASection, const String& AIdent);

private:
  String FFileName;
};

class TMemIniFile : public TCustomIniFile {
  KX_CLASS(TMemIniFile, TCustomIniFile)
  // Reads the file when it exists; an empty name gives an INI file with no file behind it.
  explicit TMemIniFile(const String& AFileName, TEncoding* AEncoding = nullptr);
  ~TMemIniFile() override;

  String ReadString(const String& ASection, const String& AIdent, const String& ADefault) override;
  void WriteString(const String& ASection, const String& AIdent, const String& AValue) override;
  void ReadSection(const String& ASection, TStrings* AStrings) override;
  void ReadSections(TStrings* AStrings) override;
  void ReadSectionValues(const String& ASection, TStrings* AStrings) override;
  void EraseSection(const String& ASection) override;
  void DeleteKey(const String& ASection, const String& AIdent) override;
  void UpdateFile() override;

  void Clear();
  // The file as lines, and the other way round.
  void GetStrings(TStrings* AList);
  void SetStrings(TStrings* AList);
  void Rename(const String& AFileName, bool AReload);
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool AValue);
  TEncoding* GetEncoding() const { return FEncoding; }
  void SetEncoding(TEncoding* AValue) { FEncoding = AValue; }

private:
  friend class TIniFile;
  void LoadValues();
  TStringList* FindSection(const String& ASection) const;
  TStringList* AddSection(const String& ASection);

  TStringList* FSections;
  TEncoding* FEncoding;
  bool FCaseSensitive = false;
  String FMemFileName;
};

class TIniFile : public TCustomIniFile {
  KX_CLASS(TIniFile, TCustomIniFile)
  explicit TIniFile(const String& AFileName);
  ~TIniFile() override;

  String ReadString(const String& ASection, const String& AIdent, const String& ADefault) override;
  void WriteString(const String& ASection, const String& AIdent, const String& AValue) override;
  void ReadSection(const String& ASection, TStrings* AStrings) override;
  void ReadSections(TStrings* AStrings) override;
  void ReadSectionValues(const String& ASection, TStrings* AStrings) override;
  void EraseSection(const String& ASection) override;
  void DeleteKey(const String& ASection, const String& AIdent) override;
  // Every change is in the file already.
  void UpdateFile() override {}

private:
  // The file as it is now: read again when it changed since it was last read.
  struct stamp_t {
    bool Exists = false;
    long long Size = 0, Seconds = 0, Nanoseconds = 0, Inode = 0;
    friend bool operator==(const stamp_t&, const stamp_t&) = default;
  };
  TMemIniFile& Current();
  stamp_t StampNow() const;
  void Store(TMemIniFile& AFile);
  TMemIniFile* FFile = nullptr;
  stamp_t FStamp;
};
