#pragma once
// TStrings, the abstract list of strings with objects, and TStringList, its sorted, change-
// notifying implementation. Files load by byte-order mark (UTF-8, UTF-16) or else in the ANSI
// code page, split at CR LF, LF or CR; they save with CR LF after every line, written whole.

#include <functional>
#include <vector>

#include "platform/framework/Encoding.h"
#include "platform/framework/Events.h"
#include "platform/framework/Lists.h"
#include "platform/framework/Persistent.h"

class TStream;

class TStrings : public TPersistent {
  KX_CLASS(TStrings, TPersistent)
  TStrings() = default;

  // The operations a descendant provides.
  virtual String Get(int AIndex) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int AIndex) const;
  virtual void Put(int AIndex, const String& AValue);
  virtual void PutObject(int AIndex, TObject* AObject);
  virtual void Insert(int AIndex, const String& AValue) = 0;
  virtual void Delete(int AIndex) = 0;
  virtual void Clear() = 0;

  virtual int Add(const String& AValue);
  virtual int AddObject(const String& AValue, TObject* AObject);
  void Append(const String& AValue) { Add(AValue); }
  virtual void AddStrings(TStrings* AStrings);
  void InsertObject(int AIndex, const String& AValue, TObject* AObject);
  virtual void Exchange(int AIndex1, int AIndex2);
  virtual void Move(int ACurIndex, int ANewIndex);
  virtual int IndexOf(const String& AValue) const;
  virtual int IndexOfName(const String& AName) const;
  int IndexOfObject(TObject* AObject) const;
  bool Equals(TStrings* AStrings) const;
  void Assign(TPersistent* ASource) override;

  String operator[](int AIndex) const { return Get(AIndex); }
  String GetName(int AIndex) const;
  String GetValue(const String& AName) const;
  void SetValue(const String& AName, const String& AValue);
  String GetValueFromIndex(int AIndex) const;
  void SetValueFromIndex(int AIndex, const String& AValue);

  // Every string followed by the line break (CR LF).
  virtual String GetTextStr() const;
  virtual void SetTextStr(const String& AValue);
  String GetText() const { return GetTextStr(); }
  void SetText(const String& AValue) { SetTextStr(AValue); }
  String GetCommaText() const;
  void SetCommaText(const String& AValue);
  String GetDelimitedText() const;
  void SetDelimitedText(const String& AValue);
  char16_t GetDelimiter() const { return FDelimiter; }
  void SetDelimiter(char16_t AValue) { FDelimiter = AValue; }
  char16_t GetQuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char16_t AValue) { FQuoteChar = AValue; }
  bool GetStrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool AValue) { FStrictDelimiter = AValue; }
  char16_t GetNameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char16_t AValue) { FNameValueSeparator = AValue; }
  const String& GetLineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& AValue) { FLineBreak = AValue; }

  void BeginUpdate();
  void EndUpdate();
  int GetUpdateCount() const { return FUpdateCount; }

  // The encoding found by the last load (null before one); saving without an encoding uses it,
  // else DefaultEncoding.
  TEncoding* GetEncoding() const { return FEncoding; }
  TEncoding* GetDefaultEncoding() const { return FDefaultEncoding; }
  void SetDefaultEncoding(TEncoding* AValue) { FDefaultEncoding = AValue ? AValue : TEncoding::Default(); }
  bool GetWriteBOM() const { return FWriteBOM; }
  void SetWriteBOM(bool AValue) { FWriteBOM = AValue; }

  // The contents are replaced only once the whole input was read.
  virtual void LoadFromFile(const String& AFileName, TEncoding* AEncoding = nullptr);
  virtual void LoadFromStream(TStream* AStream, TEncoding* AEncoding = nullptr);
  // Written to a temporary file and renamed over the old one.
  virtual void SaveToFile(const String& AFileName, TEncoding* AEncoding = nullptr);
  virtual void SaveToStream(TStream* AStream, TEncoding* AEncoding = nullptr);
  // The bytes SaveToStream writes.
  TBytes GetBytes(TEncoding* AEncoding = nullptr) const;
  // Replaces the contents with text decoded from bytes (byte-order mark first, when any).
  void LoadFromBytes(const TBytes& ABytes, TEncoding* AEncoding = nullptr);

protected:
  // The strings stream as "Strings", a list of texts, when there are any (against an ancestor:
  // when they differ from its strings).
  void DefineProperties(TFiler* AFiler) override;
  virtual void SetUpdateState(bool) {}
  virtual int CompareStrings(const String& AS1, const String& AS2) const;
  [[noreturn]] void Error(const char16_t* AMessage, int AData) const;
  String ExtractName(const String& AValue) const;

private:
  void ReadData(TReader* AReader);
  void WriteData(TWriter* AWriter);
  int FUpdateCount = 0;
  char16_t FDelimiter = u',';
  char16_t FQuoteChar = u'"';
  char16_t FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
  String FLineBreak = u"\r\n";
  TEncoding* FEncoding = nullptr;
  TEncoding* FDefaultEncoding = TEncoding::Default();
  bool FWriteBOM = true;
};

class TStringList;
using TStringListSortCompare = std::function<int(TStringList* AList, int AIndex1, int AIndex2)>;

class TStringList : public TStrings {
  KX_CLASS(TStringList, TStrings)
  TStringList() = default;
  explicit TStringList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  ~TStringList() override;

  String Get(int AIndex) const override;
  int GetCount() const override { return static_cast<int>(FList.size()); }
  TObject* GetObject(int AIndex) const override;
  void Put(int AIndex, const String& AValue) override;
  void PutObject(int AIndex, TObject* AObject) override;
  void Insert(int AIndex, const String& AValue) override;
  void Delete(int AIndex) override;
  void Clear() override;
  int Add(const String& AValue) override;
  int AddObject(const String& AValue, TObject* AObject) override;
  void Exchange(int AIndex1, int AIndex2) override;
  int IndexOf(const String& AValue) const override;

  // Binary search of a sorted list: AIndex is where AValue is or would go.
  virtual bool Find(const String& AValue, int& AIndex) const;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& ACompare);

  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  TDuplicates GetDuplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates AValue) { FDuplicates = AValue; }
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool AValue);
  bool GetOwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TNotifyEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TNotifyEvent& AValue) { FOnChanging = AValue; }

protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool AUpdating) override;
  int CompareStrings(const String& AS1, const String& AS2) const override;
  virtual void InsertItem(int AIndex, const String& AValue, TObject* AObject);

private:
  struct TStringItem {
    String FString;
    TObject* FObject = nullptr;
  };
  void check_index(int AIndex) const;
  void ExchangeItems(int AIndex1, int AIndex2);

  std::vector<TStringItem> FList;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};
