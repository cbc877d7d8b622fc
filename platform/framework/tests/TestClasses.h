/*
 * Declares the font, item, component and derived component that the tests read and write by
 * property name. A TTestObject owns a font and a collection, and TTestChild adds one property to
 * check inheritance.
 */
#pragma once
// A small class tree publishing a property of every kind, shared by the property, stream and
// collection tests.

#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"

KX_ENUM(TTestColor, tcRed, tcGreen, tcBlue);
using TTestColors = TSet<TTestColor>;

class TTestFont : public TPersistent {
  KX_CLASS(TTestFont, TPersistent)
  TTestFont() = default;
  void Assign(TPersistent* ASource) override;
  const String& GetName() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  int GetSize() const { return FSize; }
  void SetSize(int AValue) { FSize = AValue; }

private:
  String FName = u"Sans";
  int FSize = 8;
};

class TTestItem : public TCollectionItem {
  KX_CLASS(TTestItem, TCollectionItem)
  using TCollectionItem::TCollectionItem;
  String Caption;
  int Width = 0;
};

class TTestObject : public TComponent {
  KX_CLASS(TTestObject, TComponent)
  explicit TTestObject(TComponent* AOwner);
  ~TTestObject() override;

  // The starting values of Count, Color, Visible and Colors repeat the defaults published for
  // TTestObject and have to change together with them, or an untouched object would no longer hold
  // its defaults.
  std::int32_t Count = 0;
  std::uint8_t Small = 0;
  char16_t Letter = u'a';
  TTestColor Color = tcRed;
  bool Visible = true;
  TTestColors Colors = {tcRed};
  double Ratio = 0;
  float Scale = 0;
  String Caption;
  std::string Narrow;
  std::int64_t Big = 0;
  Currency Price;
  Variant Value;
  // Font and Items belong to this object; Buddy only points to a component that someone else
  // frees.
  TTestFont* Font;
  TCollection* Items;
  TComponent* Buddy = nullptr;
  TNotifyEvent OnClick;
  // Stored through DefineProperties, not published.
  String Hidden;
  TBytes Blob;

  // Copies the contents into the owned font, so the caller keeps the object it passed in.
  void SetFont(TTestFont* AValue) { Font->Assign(AValue); }
  void SetItems(TCollection* AValue) { Items->Assign(AValue); }
  bool IsCaptionStored() const { return Caption != u"skip"; }

protected:
  void DefineProperties(TFiler* AFiler) override;
};

class TTestChild : public TTestObject {
  KX_CLASS(TTestChild, TTestObject)
  using TTestObject::TTestObject;
  int Extra = 0;
};
