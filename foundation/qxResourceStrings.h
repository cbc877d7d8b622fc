#pragma once
// Library resource strings and the repository of them by product.
//
// Every user-visible text of the library is a resource string: a record whose identifier names
// its text in the program's string tables (resources/ and each layer's resources/ folder). A unit
// declares each of its strings in its header with one line,
//
//   KX_RESOURCESTRING(skxLockedStateText, kxLibraryStrsBase + 4);
//
// lists the same identifier with its text in its string-table manifest, and reads the text with
// kxTranslatedResString(&skxLockedStateText) whenever it is needed, never once and for all: a
// translation installed at run time then reaches every later use.
//
// Identifiers are numbered per unit: each unit that declares strings owns 256 of them (sixteen
// string-table blocks of sixteen), starting at the base given below, and numbers its strings from
// its base in the order of its table. Units whose strings belong to no product take the ranges
// from 0x5000 up, in the order they are added here.
//
// A unit registers its strings by name under a product (TqxResourceStringsRepository), so that a
// localizer can list them, replace their texts (kxSetResStringTranslation) and tell the
// listening controls to redraw (NotifyListeners).

#include <vector>

#include "platform/framework/Events.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/StringList.h"
#include "platform/rtl/windef.h"

constexpr UINT kxLibraryStrsBase = 0x4000;       // "StravoLibrary"
constexpr UINT kxDataConstsBase = 0x4100;        // "StravoDataController"
constexpr UINT kxEditConstsBase = 0x4200;        // "StravoEditors Library"
constexpr UINT kxFilterConstsBase = 0x4300;      // "StravoDataFilter"
constexpr UINT kxFilterControlStrsBase = 0x4400; // "StravoFilterControl"
constexpr UINT kxPageControlStrsBase = 0x4500;   // "StravoPageControl"
constexpr UINT qxBarStrsBase = 0x4600;           // "StravoBars"
constexpr UINT kxUnlistedStrsBase = 0x5000;      // strings of no product, 256 per unit
constexpr UINT qxGDIPlusAPIStrsBase = kxUnlistedStrsBase + 0x000; // qxGDIPlusAPI

// The platform's resource-string record: a module (null: the program) and the identifier.
struct TResStringRec {
  HINSTANCE Module;
  UINT Identifier;
};
using PResStringRec = const TResStringRec*;

// Inline, so the record has one address in the whole program: the repository and the
// translations know a string by it.
#define KX_RESOURCESTRING(Name, Identifier)                                                                  \
  inline constexpr TResStringRec Name { nullptr, (Identifier) }
// In a product's add procedure: the string under its own name.
#define KX_ADD_RESOURCESTRING(AProduct, Name) (AProduct)->Add(u"" #Name, &(Name))

// The text in the string table; empty when the table has none.
String LoadResString(PResStringRec AResString);
// The text of a library string: its translation when one is installed, else the string table's.
String kxTranslatedResString(PResStringRec AResString);
// Replaces a string's text from now on (what a translation hook does); the listeners are not
// told here: the localizer notifies them once it is done.
void kxSetResStringTranslation(PResStringRec AResString, const String& AText);
// Every string reads its string table's text again.
void kxClearResStringTranslations();

// Like the framework's interfaces, not derived from IInterface, so that a component can listen
// without a second IInterface in its bases.
class IqxLocalizerListener {
  KX_INTERFACE(IqxLocalizerListener, "{50531B62-3749-4301-B8B7-5BC0F4A806AF}")
  virtual void TranslationChanged() = 0;

protected:
  virtual ~IqxLocalizerListener() = default;
};

class TqxProductResourceStrings;
using TqxAddResourceStringsProcedure = void (*)(TqxProductResourceStrings* AProduct);
using TqxLocalizationTranslateResStringEvent = TMethodEvent<const String&, PResStringRec>;

// One product's strings, by name (without case; a second entry of a name is ignored).
class TqxProductResourceStrings : public TObject {
  KX_CLASS(TqxProductResourceStrings, TObject)
  // Fills the list through AInitializeProc.
  TqxProductResourceStrings(const String& AName, TqxAddResourceStringsProcedure AInitializeProc);
  ~TqxProductResourceStrings() override;

  void Add(const String& AResStringName, PResStringRec AResStringAddr);
  void Clear();
  int GetIndexByName(const String& AName) const;
  int GetResStringsCount() const { return FResStringNames->GetCount(); }
  // In the order of names.
  String GetNames(int AIndex) const { return FResStringNames->Get(AIndex); }
  PResStringRec GetResStrings(int AIndex) const;
  // The current text (translated when a translation is installed).
  String GetValues(int AIndex) const { return kxTranslatedResString(GetResStrings(AIndex)); }
  // Hands every name with its record to the hook.
  void Translate(const TqxLocalizationTranslateResStringEvent& AHook);
  const String& GetName() const { return FName; }

private:
  String FName;
  TqxAddResourceStringsProcedure FInitializeProc;
  TStringList* FResStringNames;
};

class TqxResourceStringsRepository : public TObject {
  KX_CLASS(TqxResourceStringsRepository, TObject)
  TqxResourceStringsRepository();
  ~TqxResourceStringsRepository() override;

  // A name registered already is registered again, as a second product.
  void RegisterProduct(const String& AProductName, TqxAddResourceStringsProcedure AAddStringsProc);
  // Frees the first product of exactly that name; nothing when there is none.
  void UnRegisterProduct(const String& AProductName);
  int GetProductIndexByName(const String& AName) const;
  // The string table's text of the first product (in registration order) that lists the name;
  // empty when none does. Translations are not consulted.
  String GetOriginalValue(const String& AName) const;
  // Calls OnTranslateResString with every name of every product; nothing without a handler.
  void Translate();
  // A listener is listed once; listeners are held, not counted.
  void AddListener(IqxLocalizerListener* AListener);
  void RemoveListener(IqxLocalizerListener* AListener);
  // In the order they were added.
  void NotifyListeners();
  int GetProductsCount() const { return static_cast<int>(FProducts.size()); }
  TqxProductResourceStrings* GetProducts(int AIndex) const;
  int GetListenersCount() const { return static_cast<int>(FListeners.size()); }
  const TqxLocalizationTranslateResStringEvent& GetOnTranslateResString() const {
    return FOnTranslateResString;
  }
  void SetOnTranslateResString(const TqxLocalizationTranslateResStringEvent& AValue) {
    FOnTranslateResString = AValue;
  }

private:
  std::vector<IqxLocalizerListener*> FListeners;
  std::vector<TqxProductResourceStrings*> FProducts;
  TqxLocalizationTranslateResStringEvent FOnTranslateResString;
};

// Created on first use; the core unit frees it at its finalization.
TqxResourceStringsRepository* qxResourceStringsRepositoryInstance();

namespace detail {
void free_resource_strings_repository();
} // namespace detail
