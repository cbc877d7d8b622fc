#pragma once
// Value types: how a value of one storage kind lives in a record buffer, compares, shows as text
// and goes to a stream. Each kind is stateless; its one object stands for the class, and callers
// hold kinds as TkxValueTypeClass. A buffer is the kind's DataSize() bytes inside a record; the
// string, wide-string, variant and BLOB kinds keep a pointer to what they own there, so their
// buffers are pointer-sized (nil is Null). A text buffer is a pointer to an owned String.

#include "editors/kxDataUtils.h"
#include "editors/kxVariants.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Lists.h"
#include "platform/rtl/Bcd.h"
#include "platform/rtl/SqlTimeStamp.h"

class TkxValueType;
using TkxValueTypeClass = const TkxValueType*;

// The object that stands for the kind T.
template <class T> TkxValueTypeClass kxValueTypeClass() {
  static const T instance;
  return &instance;
}

class TkxValueType : public TObject {
  KX_CLASS(TkxValueType, TObject)
  // Compares two buffers; the pointer-held kinds compare what the pointers hold.
  virtual int CompareData(void* P1, void* P2) const;
  virtual void FreeData(void* ABuffer) const;
  // Frees the String a text buffer points to and clears the pointer (nil is allowed).
  virtual void FreeText(void* ABuffer) const;
  virtual int DataSize() const { return 0; }
  virtual void ReadData(void* ABuffer, Variant& AValue) const;
  // "" when the value has no text.
  virtual String DisplayText(void* ABuffer) const;
  virtual String ReadText(void* ATextBuffer) const;
  virtual void LoadData(void* ABuffer, TStream* AStream) const;
  virtual void LoadText(void* ATextBuffer, TStream* AStream) const;
  virtual void WriteData(void* ABuffer, const Variant& AValue) const;
  virtual void WriteText(void* ATextBuffer, const String& AText) const;
  virtual void SaveData(void* ABuffer, TStream* AStream) const;
  virtual void SaveText(void* ATextBuffer, TStream* AStream) const;
  // The class name without "Tkx" and "ValueType": "String", "BLOB".
  String Caption() const;
  // Negative, 0 or positive. The pointer-held kinds take the pointers themselves.
  virtual int CompareValues(void* P1, void* P2) const;
  // The value at ABuffer, which for the pointer-held kinds is the pointer (see PrepareValueBuffer).
  virtual Variant GetValue(void* ABuffer) const;
  virtual TVarType GetVarType() const { return varVariant; }
  // Null is valid; otherwise AValue is converted to the kind's type in place, or False.
  virtual bool IsValueValid(Variant& AValue) const;
  virtual bool IsString() const { return false; }
  // For the pointer-held kinds, replaces the buffer's address by the pointer it holds.
  virtual void PrepareValueBuffer(void*& ABuffer) const;

protected:
  virtual bool HoldsPointer() const { return false; }
};

class TkxStringValueType : public TkxValueType {
  KX_CLASS(TkxStringValueType, TkxValueType)
  void FreeData(void* ABuffer) const override;
  int DataSize() const override { return sizeof(void*); }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varUString; }
  bool IsString() const override { return true; }

protected:
  bool HoldsPointer() const override { return true; }
};

// Holds a block of a 4-byte count and the UTF-16 units.
class TkxWideStringValueType : public TkxStringValueType {
  KX_CLASS(TkxWideStringValueType, TkxStringValueType)
  void FreeData(void* ABuffer) const override;
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varOleStr; }
};

class TkxSmallintValueType : public TkxValueType {
  KX_CLASS(TkxSmallintValueType, TkxValueType)
  int DataSize() const override { return 2; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varSmallint; }
};

class TkxIntegerValueType : public TkxValueType {
  KX_CLASS(TkxIntegerValueType, TkxValueType)
  int DataSize() const override { return 4; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varInteger; }
};

class TkxWordValueType : public TkxValueType {
  KX_CLASS(TkxWordValueType, TkxValueType)
  int DataSize() const override { return 2; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varWord; }
};

class TkxBooleanValueType : public TkxValueType {
  KX_CLASS(TkxBooleanValueType, TkxValueType)
  int DataSize() const override { return 1; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varBoolean; }
};

class TkxSingleValueType : public TkxValueType {
  KX_CLASS(TkxSingleValueType, TkxValueType)
  int DataSize() const override { return 4; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varSingle; }
};

// A double in the buffer, the 10-byte extended in a stream.
class TkxFloatValueType : public TkxValueType {
  KX_CLASS(TkxFloatValueType, TkxValueType)
  int DataSize() const override { return 8; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varDouble; }
};

class TkxCurrencyValueType : public TkxValueType {
  KX_CLASS(TkxCurrencyValueType, TkxValueType)
  int DataSize() const override { return 8; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varCurrency; }
};

class TkxDateTimeValueType : public TkxValueType {
  KX_CLASS(TkxDateTimeValueType, TkxValueType)
  int DataSize() const override { return 8; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  // A value outside the calendar shows as its number.
  String DisplayText(void* ABuffer) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varDate; }
};

class TkxLargeIntValueType : public TkxValueType {
  KX_CLASS(TkxLargeIntValueType, TkxValueType)
  int DataSize() const override { return 8; }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varInt64; }
};

// A TBcd in the buffer. As a variant the decimal is its ANSI text, so its stream form is that
// text.
class TkxFMTBcdValueType : public TkxValueType {
  KX_CLASS(TkxFMTBcdValueType, TkxValueType)
  int DataSize() const override { return sizeof(TBcd); }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override;
  bool IsValueValid(Variant& AValue) const override;
};

// A TSQLTimeStamp in the buffer. As a variant it is its date-time.
class TkxSQLTimeStampValueType : public TkxValueType {
  KX_CLASS(TkxSQLTimeStampValueType, TkxValueType)
  int DataSize() const override { return sizeof(TSQLTimeStamp); }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override;
  bool IsValueValid(Variant& AValue) const override;
};

// Holds a pointer to an owned Variant; nil reads as Empty.
class TkxVariantValueType : public TkxValueType {
  KX_CLASS(TkxVariantValueType, TkxValueType)
  void FreeData(void* ABuffer) const override;
  int DataSize() const override { return sizeof(void*); }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  int CompareValues(void* P1, void* P2) const override;

protected:
  bool HoldsPointer() const override { return true; }
};

// Holds an object it owns (FreeData frees it); its value is the reference as an integer, and
// it has no stream form.
class TkxObjectValueType : public TkxIntegerValueType {
  KX_CLASS(TkxObjectValueType, TkxIntegerValueType)
  void FreeData(void* ABuffer) const override;
  int DataSize() const override { return sizeof(TObject*); }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void*, TStream*) const override {}
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void*, TStream*) const override {}
  int CompareValues(void* P1, void* P2) const override;
};

// Holds a pointer to an owned AnsiString of bytes.
class TkxBLOBValueType : public TkxValueType {
  KX_CLASS(TkxBLOBValueType, TkxValueType)
  void FreeData(void* ABuffer) const override;
  int DataSize() const override { return sizeof(void*); }
  void ReadData(void* ABuffer, Variant& AValue) const override;
  void LoadData(void* ABuffer, TStream* AStream) const override;
  void WriteData(void* ABuffer, const Variant& AValue) const override;
  void SaveData(void* ABuffer, TStream* AStream) const override;
  int CompareValues(void* P1, void* P2) const override;
  TVarType GetVarType() const override { return varString; }
  bool IsString() const override { return true; }

protected:
  bool HoldsPointer() const override { return true; }
};

class TkxValueTypeClassList : public TObject {
  KX_CLASS(TkxValueTypeClassList, TObject)
  TkxValueTypeClassList();
  ~TkxValueTypeClassList() override;
  // Appends a kind that is not listed yet.
  void RegisterItem(TkxValueTypeClass AValueTypeClass);
  void UnregisterItem(TkxValueTypeClass AValueTypeClass);
  int GetCount() const { return FItems->GetCount(); }
  TkxValueTypeClass GetItem(int AIndex) const { return static_cast<TkxValueTypeClass>(FItems->Get(AIndex)); }
  // The first kind whose Caption is exactly ACaption, or nil.
  TkxValueTypeClass ItemByCaption(const String& ACaption) const;

private:
  TList* FItems;
};

// The process-wide list, created on first use; the unit's start-up registers the sixteen kinds.
TkxValueTypeClassList* kxValueTypeRegistry();

extern const TqxUnit kxDataStorageUnit;
