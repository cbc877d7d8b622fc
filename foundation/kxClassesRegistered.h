#pragma once
// Two registries of classes: a class-to-class map resolved through inheritance (the nearest
// registered ancestor wins; among registrations of one class, the latest), and a list of classes
// with a description and a hint, sortable by description.

#include <vector>

#include "platform/framework/Object.h"

class TkxRegisteredClassListItemData : public TObject {
  KX_CLASS(TkxRegisteredClassListItemData, TObject)
  TkxRegisteredClassListItemData(TClass AItemClass, TClass ARegisteredClass)
      : ItemClass(AItemClass), RegisteredClass(ARegisteredClass) {}
  TClass ItemClass;
  TClass RegisteredClass;
};

// Every class is kept after its ancestors' registrations, and a repeated registration of one
// class after the earlier ones.
class TkxRegisteredClassList : public TObject {
  KX_CLASS(TkxRegisteredClassList, TObject)
  TkxRegisteredClassList() = default;
  ~TkxRegisteredClassList() override;
  void Clear();
  // The class registered for AItemClass or its nearest registered ancestor, or null.
  TClass FindClass(TClass AItemClass);
  virtual void Register(TClass AItemClass, TClass ARegisteredClass);
  // Removes every pair of exactly these two classes.
  virtual void Unregister(TClass AItemClass, TClass ARegisteredClass);
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TkxRegisteredClassListItemData* GetItem(int AIndex) const;

protected:
  // Scans from the last pair: True at the first pair for AItemClass or an ancestor (AIndex is
  // its index). On False, AIndex is the lowest index of a registration for a descendant, or
  // unchanged when there is none.
  virtual bool Find(TClass AItemClass, int& AIndex);

private:
  std::vector<TkxRegisteredClassListItemData*> FItems;
};

// Each entry is "description|hint" with its class.
class TkxRegisteredClasses : public TObject {
  KX_CLASS(TkxRegisteredClasses, TObject)
  // With ARegisterClasses, registered classes are also registered for streaming by name.
  explicit TkxRegisteredClasses(bool ARegisterClasses = false) : FRegisterClasses(ARegisterClasses) {}
  void Clear() { FItems.clear(); }
  void Register(TClass AClass, const String& ADescription);
  void Unregister(TClass AClass);
  TClass FindByClassName(const String& AClassName) const;
  TClass FindByDescription(const String& ADescription) const;
  String GetDescriptionByClass(TClass AClass) const;
  String GetHintByClass(TClass AClass) const;
  int GetIndexByClass(TClass AClass) const;
  int GetCount() const { return static_cast<int>(FItems.size()); }
  String GetDescription(int AIndex) const;
  String GetHint(int AIndex) const;
  TClass GetItem(int AIndex) const;
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  // By description, without regard to case in the locale's order; equal ones keep their order.
  virtual void Sort();

protected:
  virtual int CompareItems(int AIndex1, int AIndex2);

private:
  struct TEntry {
    String Text;
    TClass Class;
  };
  const TEntry& entry(int AIndex) const;
  std::vector<TEntry> FItems;
  bool FRegisterClasses;
  bool FSorted = false;
};
