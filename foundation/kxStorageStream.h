#pragma once
// The stream pair of the storage engine. The writer collects the tree of one walk in memory and
// writes it when the walk ends; the reader reads one tree when a walk begins, so a stream holds
// the trees of several walks one after another. An object is its name, its class name, its
// properties (name, type code, value) and its children, in the component stream's value
// encoding.

#include "foundation/kxStorage.h"
#include "platform/framework/Filer.h"

class TkxStreamPropertyData : public TObject {
  KX_CLASS(TkxStreamPropertyData, TObject)
  TkxStreamPropertyData(const String& AName, const Variant& AValue) : FName(AName), FValue(AValue) {}
  const String& GetName() const { return FName; }
  const Variant& GetValue() const { return FValue; }

private:
  String FName;
  Variant FValue;
};

class TkxStreamObjectData : public TObject {
  KX_CLASS(TkxStreamObjectData, TObject)
  TkxStreamObjectData(const String& AName, const String& AClassName);
  ~TkxStreamObjectData() override;

  const String& GetName() const { return FName; }
  const String& GetClassName() const { return FClassName; }
  int GetChildCount() const { return FChildren->GetCount(); }
  TkxStreamObjectData* GetChild(int AIndex) const {
    return static_cast<TkxStreamObjectData*>(FChildren->Get(AIndex));
  }
  // The child of exactly that name, or null.
  TkxStreamObjectData* FindChild(const String& AName) const;
  int GetPropertyCount() const { return FProperties->GetCount(); }
  TkxStreamPropertyData* GetProperty(int AIndex) const {
    return static_cast<TkxStreamPropertyData*>(FProperties->Get(AIndex));
  }
  // Takes ownership.
  void AddChild(TkxStreamObjectData* AChild) { FChildren->Add(AChild); }
  void AddProperty(TkxStreamPropertyData* AProperty) { FProperties->Add(AProperty); }

  void WriteTo(TWriter* AWriter) const;
  // Raises EReadError for a stream that is truncated or holds no such tree.
  static TkxStreamObjectData* ReadFrom(TReader* AReader, int ADepth = 0);

private:
  String FClassName;
  TObjectList* FChildren;
  String FName;
  TObjectList* FProperties;
};

class TkxStreamReader : public TkxCustomReader {
  KX_CLASS(TkxStreamReader, TkxCustomReader)
  explicit TkxStreamReader(const String& AStorageName, TStream* AStorageStream = nullptr);
  ~TkxStreamReader() override;

  // Needs a stream that holds something.
  bool CanReadStorage() override;
  // Reads the tree when the stream's position is before its end.
  void BeginReading() override;
  void EndReading() override;
  void ReadProperties(const String& AObjectFullName, const String& AClassName,
                      TStrings* AProperties) override;
  Variant ReadProperty(const String& AObjectFullName, const String& AClassName, const String& AName) override;
  void ReadChildren(const String& AObjectFullName, const String& AClassName, TStrings* AChildrenClassNames,
                    TStrings* AChildrenNames) override;

private:
  TkxStreamObjectData* FindObject(const String& AObjectFullName);
  void FreeTree();

  TkxStreamObjectData* FCurrentObject = nullptr;
  String FCurrentObjectFullName;
  TkxStreamObjectData* FRootObject = nullptr;
  TReader* FReader = nullptr;
};

class TkxStreamWriter : public TkxCustomWriter {
  KX_CLASS(TkxStreamWriter, TkxCustomWriter)
  TkxStreamWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream = nullptr);
  ~TkxStreamWriter() override;

  // Needs a stream.
  bool CanWriteStorage() override;
  void BeginWriting() override;
  void EndWriting() override;
  void BeginWriteObject(const String& AObjectFullName, const String& AClassName) override;
  void WriteProperty(const String& AObjectFullName, const String& AClassName, const String& AName,
                     const Variant& AValue) override;

private:
  void FreeTree();

  TkxStreamObjectData* FCurrentObject = nullptr;
  TkxStreamObjectData* FRootObject = nullptr;
  TWriter* FWriter = nullptr;
};
