/*
 * Finds the text of a string by its record, first in a table of installed translations and then in
 * the module's string table. A repository holds products, and each product holds a sorted list
 * that ties names to record addresses. A translation pass runs from the repository through the
 * products to the hook, which can install replacements; telling the listeners is a separate call
 * for afterwards. The translation table and the repository are both made on first use.
 */
#include "foundation/qxResourceStrings.h"

#include <algorithm>
#include <map>

#include "platform/framework/Consts.h"
#include "platform/win/winbase.h"

namespace {

// Keyed by the record's address, not its identifier, so two records with the same identifier would
// be translated separately.
std::map<PResStringRec, String>& translations() {
  static std::map<PResStringRec, String> table;
  return table;
}

// Returns the pointer by reference, so the accessor can fill it and the final release can set it
// back to nil.
TqxResourceStringsRepository*& repository() {
  static TqxResourceStringsRepository* instance = nullptr;
  return instance;
}

// The sorted list keeps the record's address in its object slot.
TObject* as_object(PResStringRec ARecord) {
  return reinterpret_cast<TObject*>(const_cast<TResStringRec*>(ARecord));
}
PResStringRec as_record(TObject* AObject) { return reinterpret_cast<PResStringRec>(AObject); }

} // namespace

String LoadResString(PResStringRec AResString) {
  if (!AResString) return {};
  // A buffer size of 0 asks for a pointer into the table itself.
  const char16_t* text = nullptr;
  // With size 0 the call writes a pointer through the buffer argument, hence the cast. The text in
  // the table need not end in a null character, so the returned length sets its end.
  int length = LoadStringW(AResString->Module, AResString->Identifier, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? String(text, static_cast<std::size_t>(length)) : String();
}

String kxTranslatedResString(PResStringRec AResString) {
  auto& table = translations();
  if (!table.empty()) {
    auto found = table.find(AResString);
    // A translation to an empty text still counts: it is returned as it is, without falling back
    // to the string table.
    if (found != table.end()) return found->second;
  }
  return LoadResString(AResString);
}

void kxSetResStringTranslation(PResStringRec AResString, const String& AText) {
  if (AResString) translations()[AResString] = AText;
}

void kxClearResStringTranslations() { translations().clear(); }

// --- TqxProductResourceStrings --------------------------------------------------------------

KX_CLASS_INFO(TqxProductResourceStrings) {}

TqxProductResourceStrings::TqxProductResourceStrings(const String& AName,
                                                     TqxAddResourceStringsProcedure AInitializeProc)
    : FName(AName), FInitializeProc(AInitializeProc), FResStringNames(NewObject<TStringList>()) {
  // Sorting is set before the first Add, because both the ignoring of duplicates and Find depend
  // on a sorted list.
  FResStringNames->SetSorted(true);
  FResStringNames->SetDuplicates(dupIgnore);
  if (FInitializeProc) {
    try {
      FInitializeProc(this);
    } catch (...) {
      // A constructor that throws never reaches its destructor, so the list must be freed here.
      FResStringNames->Free();
      throw;
    }
  }
}

TqxProductResourceStrings::~TqxProductResourceStrings() { FResStringNames->Free(); }

void TqxProductResourceStrings::Add(const String& AResStringName, PResStringRec AResStringAddr) {
  FResStringNames->AddObject(AResStringName, as_object(AResStringAddr));
}

void TqxProductResourceStrings::Clear() { FResStringNames->Clear(); }

int TqxProductResourceStrings::GetIndexByName(const String& AName) const {
  int index = -1;
  // The result of Find decides, not index, which may hold an insertion place after a miss.
  return FResStringNames->Find(AName, index) ? index : -1;
}

PResStringRec TqxProductResourceStrings::GetResStrings(int AIndex) const {
  return as_record(FResStringNames->GetObject(AIndex));
}

void TqxProductResourceStrings::Translate(const TqxLocalizationTranslateResStringEvent& AHook) {
  if (!AHook) return;
  for (int i = 0; i < GetResStringsCount(); ++i) AHook(GetNames(i), GetResStrings(i));
}

// --- TqxResourceStringsRepository -----------------------------------------------------------

KX_CLASS_INFO(TqxResourceStringsRepository) {}

TqxResourceStringsRepository::TqxResourceStringsRepository() = default;

TqxResourceStringsRepository::~TqxResourceStringsRepository() {
  std::vector<TqxProductResourceStrings*> products;
  // The member list is emptied first, so it never holds a product that is already freed.
  products.swap(FProducts);
  for (auto* product : products) product->Free();
}

void TqxResourceStringsRepository::RegisterProduct(const String& AProductName,
                                                   TqxAddResourceStringsProcedure AAddStringsProc) {
  FProducts.push_back(NewObject<TqxProductResourceStrings>(AProductName, AAddStringsProc));
}

void TqxResourceStringsRepository::UnRegisterProduct(const String& AProductName) {
  int index = GetProductIndexByName(AProductName);
  if (index < 0) return;
  TqxProductResourceStrings* product = FProducts[index];
  // Later products move down by one: with three products, removing index 0 turns index 1 into 0.
  // An index kept from before is no longer valid.
  FProducts.erase(FProducts.begin() + index);
  product->Free();
}

int TqxResourceStringsRepository::GetProductIndexByName(const String& AName) const {
  for (int i = 0; i < GetProductsCount(); ++i)
    if (FProducts[i]->GetName() == AName) return i;
  return -1;
}

TqxProductResourceStrings* TqxResourceStringsRepository::GetProducts(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetProductsCount()) TList::Error(Consts::SListIndexError, AIndex);
  return FProducts[AIndex];
}

String TqxResourceStringsRepository::GetOriginalValue(const String& AName) const {
  for (auto* product : FProducts) {
    int index = product->GetIndexByName(AName);
    // The first product listing the name ends the search, even if its string table yields an empty
    // text.
    if (index >= 0) return LoadResString(product->GetResStrings(index));
  }
  return {};
}

void TqxResourceStringsRepository::Translate() {
  if (!FOnTranslateResString) return;
  for (auto* product : FProducts) product->Translate(FOnTranslateResString);
}

void TqxResourceStringsRepository::AddListener(IqxLocalizerListener* AListener) {
  // Null is dropped here, so the notifying walk can call every entry without a check.
  if (AListener && std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TqxResourceStringsRepository::RemoveListener(IqxLocalizerListener* AListener) {
  auto found = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (found != FListeners.end()) FListeners.erase(found);
}

void TqxResourceStringsRepository::NotifyListeners() {
  // By index and count read again, so a listener that leaves during the walk costs no crash.
  for (std::size_t i = 0; i < FListeners.size(); ++i) FListeners[i]->TranslationChanged();
}

TqxResourceStringsRepository* qxResourceStringsRepositoryInstance() {
  if (!repository()) repository() = NewObject<TqxResourceStringsRepository>();
  return repository();
}

void detail::free_resource_strings_repository() { FreeAndNil(repository()); }
