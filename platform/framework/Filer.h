#pragma once
// The component stream: TWriter writes values in the platform's value encoding (a type byte,
// then the value, little-endian), published properties, collections, defined properties and
// components with their children; TReader reads them back. A corrupt stream raises EReadError
// and never reads past what the stream holds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/Events.h"
#include "platform/framework/Streams.h"

enum TValueType {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble
};
enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

class TReader;
class TWriter;
using TReaderProc = TMethodEvent<TReader*>;
using TWriterProc = TMethodEvent<TWriter*>;
using TStreamProc = TMethodEvent<TStream*>;

// The 80-bit extended float of the stream, converted from and to a double.
void DoubleToExtended(double AValue, std::uint8_t ABytes[10]);
double ExtendedToDouble(const std::uint8_t ABytes[10]);

class TFiler : public TObject {
  KX_CLASS(TFiler, TObject)
  using TCreateArgs = std::tuple<TStream*>;
  explicit TFiler(TStream* AStream) : FStream(AStream) {}

  // Stored data besides the published properties, asked for by TPersistent::DefineProperties.
  virtual void DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc AWriteData,
                              bool AHasData) = 0;
  virtual void DefineBinaryProperty(const String& AName, TStreamProc AReadData, TStreamProc AWriteData,
                                    bool AHasData) = 0;

  TComponent* GetRoot() const { return FRoot; }
  void SetRoot(TComponent* AValue) { FRoot = AValue; }
  TComponent* GetLookupRoot() const { return FLookupRoot; }
  // The object the one being written descends from (null: compare with defaults).
  TPersistent* GetAncestor() const { return FAncestor; }
  void SetAncestor(TPersistent* AValue) { FAncestor = AValue; }
  bool GetIgnoreChildren() const { return FIgnoreChildren; }
  void SetIgnoreChildren(bool AValue) { FIgnoreChildren = AValue; }

protected:
  static void define_properties(TPersistent* AInstance, TFiler* AFiler) {
    AInstance->DefineProperties(AFiler);
  }
  TStream* FStream;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
  bool FIgnoreChildren = false;
};

class TWriter : public TFiler {
  KX_CLASS(TWriter, TFiler)
  explicit TWriter(TStream* AStream, int ABufSize = 4096);

  void DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc AWriteData,
                      bool AHasData) override;
  void DefineBinaryProperty(const String& AName, TStreamProc AReadData, TStreamProc AWriteData,
                            bool AHasData) override;

  void WriteValue(TValueType AValue);
  void Write(const void* ABuffer, std::int64_t ACount) { FStream->WriteBuffer(ABuffer, ACount); }
  // Integers in their smallest form: vaInt8, vaInt16, vaInt32, vaInt64.
  void WriteInteger(std::int64_t AValue);
  void WriteBoolean(bool AValue);
  void WriteChar(char16_t AValue);
  void WriteFloat(double AValue);      // vaExtended
  void WriteSingle(float AValue);      // vaSingle
  void WriteDouble(double AValue);     // vaDouble
  void WriteCurrency(Currency AValue); // vaCurrency: the value times 10000
  void WriteDate(double AValue);       // vaDate
  // ASCII text as vaString/vaLString, other text as vaUTF8String or vaWString, whichever is shorter.
  void WriteString(const String& AValue);
  void WriteUTF8Str(const String& AValue);
  void WriteWideString(const String& AValue);
  void WriteIdent(const String& AIdent);
  // A name or short text: one length byte and at most 255 bytes of UTF-8.
  void WriteStr(const String& AValue);
  void WriteSet(PTypeInfo ASetType, std::int64_t AValue);
  void WriteBinary(const TStreamProc& AWriteData);
  // Empty as vaNil, Null as vaNull (inside a list as the identifier Null), arrays as lists, other
  // values in their own forms.
  void WriteVariant(const Variant& AValue);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteSignature();

  void WriteCollection(TCollection* AValue);
  void WriteProperties(TPersistent* AInstance);
  void WriteProperty(TPersistent* AInstance, PPropInfo APropInfo);
  void WriteComponent(TComponent* AComponent);
  void WriteData(TComponent* AInstance);
  void WriteRootComponent(TComponent* ARoot);
  void WriteDescendent(TComponent* ARoot, TComponent* AAncestor);

private:
  void WritePropName(const String& AName);
  String component_reference(TComponent* AComponent) const;
  // The ancestor's property of that name and kind, when there is an ancestor that has it.
  PPropInfo ancestor_property(PPropInfo APropInfo) const;
  // Whether a reference of the descendant stands for the ancestor's.
  bool same_reference(TObject* AValue, TObject* AAncestorValue) const;
  // What a writer on the same root writes, as bytes.
  std::string written_bytes(const std::function<void(TWriter&)>& AWrite) const;
  String FPropPath;
  TComponent* FRootAncestor = nullptr;
};

class TReader : public TFiler {
  KX_CLASS(TReader, TFiler)
  explicit TReader(TStream* AStream, int ABufSize = 4096);
  ~TReader() override;

  void DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc AWriteData,
                      bool AHasData) override;
  void DefineBinaryProperty(const String& AName, TStreamProc AReadData, TStreamProc AWriteData,
                            bool AHasData) override;

  TValueType ReadValue();
  TValueType NextValue();
  // The byte is looked at as it is: a component's flags byte is no value type.
  bool EndOfList() { return peek_byte() == vaNull; }
  void SkipValue();
  void Read(void* ABuffer, std::int64_t ACount);
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  bool ReadBoolean();
  char16_t ReadChar();
  double ReadFloat();
  float ReadSingle();
  double ReadDouble();
  Currency ReadCurrency();
  double ReadDate();
  String ReadString();
  Variant ReadVariant();
  String ReadIdent();
  String ReadStr();
  std::int64_t ReadSet(PTypeInfo ASetType);
  void ReadListBegin();
  void ReadListEnd();
  void ReadSignature();

  void ReadCollection(TCollection* ACollection);
  void ReadProperty(TPersistent* AInstance);
  TComponent* ReadComponent(TComponent* AComponent);
  void ReadData(TComponent* AInstance);
  TComponent* ReadRootComponent(TComponent* ARoot);

  TComponent* GetOwner() const { return FOwner; }
  void SetOwner(TComponent* AValue) { FOwner = AValue; }
  TComponent* GetParent() const { return FParent; }
  void SetParent(TComponent* AValue) { FParent = AValue; }

private:
  [[noreturn]] void PropValueError();
  [[noreturn]] void PropertyError(const String& AName);
  void CheckValue(TValueType AValue);
  void ReadPropValue(TPersistent* AInstance, PPropInfo APropInfo);
  double read_number(TValueType AType);
  void skip_bytes(std::int64_t ACount);
  std::int32_t read_length();
  void check_available(std::int64_t ACount);
  std::uint8_t read_byte();
  std::uint8_t peek_byte();

  TComponent* find_reference(const String& AName) const;
  // Sets the property to the component of that name, when there is one: True then.
  bool resolve_reference(TPersistent* AInstance, PPropInfo APropInfo, const String& AName);
  struct fixup {
    TPersistent* Instance;
    PPropInfo PropInfo;
    String Name;
  };

  int FPeek = -1;
  int FDepth = 0;
  std::vector<fixup> FFixups;
  String FPropName;
  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  std::vector<TComponent*> FLoaded;
};
