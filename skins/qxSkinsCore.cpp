/*
 * Builds the tree of a skin in memory: a skin holds groups and colours, a group holds elements, an
 * element holds its pictures, borders and sizes, and skin, group and element each carry a list of
 * named properties. Changes travel up this tree: an item reports to its list, the list to its
 * owner, and the skin to its listeners. An open update holds the reports back at its level, so
 * each BeginUpdate needs its EndUpdate, on failures too. Looking up a name sorts the list first
 * and can move items. Property classes are registered for the time the unit is loaded.
 */
#include "skins/qxSkinsCore.h"

#include <algorithm>

#include "controls/kxLookAndFeels.h"
#include "foundation/qxCore.h"
#include "foundation/qxGDIPlusAPI.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/rtl/winnls.h"
#include "skins/qxSkinsCoreCache.h"

TqxSkinImageSet qxSkinImageSet = imsDefault;
std::vector<TClass>* qxSkinPropertyClasses = nullptr;
TqxSkinEmptyElement* qxSkinEmptyElement = nullptr;

// Lets callers go on without a null test by giving the shared empty element for a missing one.
// That element exists only between register_skin_classes and unregister_skin_classes; outside that
// time the result can be null.
TqxSkinElement* qxSkinElementOrEmpty(TqxSkinElement* AElement) {
  return AElement ? AElement : qxSkinEmptyElement;
}

namespace {

// The lookup order: the user's locale, case-sensitive.
int compare_names(StringView A, StringView B) {
  // CompareStringW answers 1, 2 or 3, so taking off CSTR_EQUAL, which is 2, leaves -1, 0 or 1. A
  // failed call answers 0 and gives -2, which counts as less.
  return CompareStringW(LOCALE_USER_DEFAULT, 0, A.data(), int(A.size()), B.data(), int(B.size())) - CSTR_EQUAL;
}

// Null passes through as null, while an object of another class raises EInvalidCast, so a property
// of the wrong kind is not mistaken for a missing one.
template <class T> T* checked_cast(TObject* AObject) {
  if (!AObject) return nullptr;
  T* result = dynamic_cast<T*>(AObject);
  if (!result) throw EInvalidCast(SInvalidCast);
  return result;
}

// Indexed by TqxSkinElementState, so the order has to follow that enumeration. The words are part
// of the property names alternate_image_name builds: after changing one, properties stored under
// the old name are no longer found.
const char16_t* const kStateNames[qxSkinElementStateCount] = {
    u"Normal",      u"Hot",     u"Pressed",  u"Disabled",       u"Active",      u"Focused",
    u"DroppedDown", u"Checked", u"HotCheck", u"ActiveDisabled", u"CheckPressed"};

// The image index counts from 0 but the name from 1: index 0 with the state whose value is 1 gives
// AlternateImage1Hot.
String alternate_image_name(TqxSkinElementState AState, int AImageIndex) {
  return u"AlternateImage" + IntToStr(AImageIndex + 1) + kStateNames[AState];
}

} // namespace

// --- TqxSkinCustomObject -----------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinCustomObject) {
  C.Property(u"Name", &TqxSkinCustomObject::GetName, &TqxSkinCustomObject::SetName);
  C.Property(u"OnChange", &TqxSkinCustomObject::GetOnChange, &TqxSkinCustomObject::SetOnChange);
}

// A new name counts as a structural change, because elements find their alternate images by
// property name and drop the cached set on scStruct.
void TqxSkinCustomObject::SetName(const String& AValue) {
  if (FName == AValue) return;
  FName = AValue;
  Changed({scStruct});
}

// An empty set does not reach the handler: an update that closes with nothing collected is silent
// here.
void TqxSkinCustomObject::ReportChange(TqxSkinChanges AChanges) {
  if (FOnChange && !AChanges.Empty()) FOnChange(this, AChanges);
}

// --- TqxSkinPersistent -------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinPersistent) {}

// The list lives inside the object as a part and FProperties only points at it, so it must not be
// freed on its own. Its changes come back through HandleChildChange and go on as changes of this
// object.
TqxSkinPersistent::TqxSkinPersistent(TPersistent* AOwner, const String& AName)
    : TqxSkinCustomObject(AOwner, AName),
      FPropertiesPart(this, TqxSkinChangeNotify(this, &TqxSkinPersistent::HandleChildChange)) {
  FProperties = FPropertiesPart.Get();
}

TqxSkinPersistent::~TqxSkinPersistent() {
  // The list ends after this, with nobody listening.
  FProperties->SetOnChange(nullptr);
}

// Copies the properties and nothing else; the name stays. The update is closed on a failure as
// well, or FUpdateCount would stay raised and this object would hold back its reports from then
// on.
void TqxSkinPersistent::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TqxSkinPersistent*>(ASource)) {
    BeginUpdate();
    try {
      FProperties->Assign(source->FProperties);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  } else {
    TPersistent::Assign(ASource);
  }
}

// Each change is added to FChanges and waits there while an update is open. FChanges is emptied
// only after the report, so a change made meanwhile by an OnChange handler goes out with the outer
// kinds still in the set: scContent set during the report of scStruct is reported as both.
void TqxSkinPersistent::Changed(TqxSkinChanges AChanges) {
  FModified = true;
  FChanges += AChanges;
  if (FUpdateCount != 0) return;
  TqxSkinChanges changes = FChanges;
  inherited::Changed(changes);
  FChanges = {};
}

void TqxSkinPersistent::Clear() { FProperties->Clear(); }

void TqxSkinPersistent::DeleteProperty(TqxSkinProperty* AProperty) { FProperties->FreeAndRemove(AProperty); }

void TqxSkinPersistent::DeleteProperty(const String& APropertyName) {
  if (TqxSkinProperty* property = GetPropertyByName(APropertyName)) DeleteProperty(property);
}

void TqxSkinPersistent::Sort() { FProperties->Sort(); }

void TqxSkinPersistent::EndUpdate() {
  if (--FUpdateCount == 0) Changed(FChanges);
}

// Throws away the pending kinds without a report, including those an outer update has collected so
// far. FModified stays set, since Changed raises it before looking at the count.
void TqxSkinPersistent::CancelUpdate() {
  --FUpdateCount;
  FChanges = {};
}

// Adds without looking for the name first, so a second call with the same name gives a second
// property. A caller that wants just one must look it up beforehand.
TqxSkinProperty* TqxSkinPersistent::AddProperty(const String& AName, TClass APropertyClass) {
  return FProperties->Add(AName, APropertyClass);
}

// Adding the property is a structural change and setting its value one of content. The update
// joins both into one report, which goes out when the property already has its value.
TqxSkinProperty* TqxSkinPersistent::AddPropertyBool(const String& AName, bool AValue) {
  BeginUpdate();
  auto* result =
      static_cast<TqxSkinBooleanProperty*>(AddProperty(AName, TqxSkinBooleanProperty::StaticClass()));
  result->SetValue(AValue);
  EndUpdate();
  return result;
}

TqxSkinProperty* TqxSkinPersistent::AddPropertyColor(const String& AName, TColor AValue) {
  BeginUpdate();
  auto* result = static_cast<TqxSkinColor*>(AddProperty(AName, TqxSkinColor::StaticClass()));
  result->SetValue(AValue);
  EndUpdate();
  return result;
}

TqxSkinProperty* TqxSkinPersistent::AddPropertyInteger(const String& AName, int AValue) {
  BeginUpdate();
  auto* result =
      static_cast<TqxSkinIntegerProperty*>(AddProperty(AName, TqxSkinIntegerProperty::StaticClass()));
  result->SetValue(AValue);
  EndUpdate();
  return result;
}

// The lookup may sort the list, so an index used with GetProperties before it can point at another
// property afterwards.
TqxSkinProperty* TqxSkinPersistent::GetPropertyByName(StringView AName) {
  return static_cast<TqxSkinProperty*>(FProperties->FindItemByName(AName));
}

bool TqxSkinPersistent::GetPropertyByName(StringView AName, TqxSkinProperty*& AProperty) {
  AProperty = GetPropertyByName(AName);
  return AProperty != nullptr;
}

void TqxSkinPersistent::ExchangeProperty(int AIndex1, int AIndex2) {
  FProperties->Exchange(AIndex1, AIndex2);
}

int TqxSkinPersistent::PropertyCount() const { return FProperties->GetCount(); }

TqxSkinProperty* TqxSkinPersistent::GetProperties(int AIndex) const { return FProperties->GetItems(AIndex); }

// Handler for the property list and, in groups and skins, for the element, group and colour lists
// as well. It ends in Changed, so a reported change of a child marks its parent modified too.
void TqxSkinPersistent::HandleChildChange(TObject*, TqxSkinChanges AChanges) { Changed(AChanges); }

// --- TqxSkinCustomObjectList -------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinCustomObjectList) {}

TqxSkinCustomObjectList::TqxSkinCustomObjectList(TPersistent* AOwner,
                                                 const TqxSkinChangeNotify& AChangeHandler)
    : TqxSkinCustomObjectList(AOwner) {
  FOnChange = AChangeHandler;
}

TqxSkinCustomObjectList::~TqxSkinCustomObjectList() {
  // The owner is going: nobody listens to the items leaving.
  FOnChange.Clear();
  Clear();
}

void TqxSkinCustomObjectList::EndUpdate() {
  if (--FUpdateCount == 0) Changed(FChanges);
}

void TqxSkinCustomObjectList::Changed(TqxSkinChanges AChanges) {
  // The next lookup checks the order again, whatever the change; an order still whole costs it a
  // pass over the names.
  FSorted = false;
  FChanges += AChanges;
  if (FUpdateCount != 0) return;
  TqxSkinChanges changes = FChanges;
  if (FOnChange && !changes.Empty()) FOnChange(this, changes);
  FChanges = {};
}

// Rebuilds the list from ASource: each item is created with the class and name of its source and
// then copies its contents. This list is emptied first, so ASource has to be another list.
void TqxSkinCustomObjectList::Assign(TqxSkinCustomObjectList* ASource) {
  BeginUpdate();
  try {
    Clear();
    for (int i = 0; i < ASource->GetCount(); ++i) {
      TqxSkinCustomObject* source = ASource->GetItems(i);
      AddItem(source->ClassType(), source->GetName())->Assign(source);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Hands the item to the caller, who then owns it. Owner and handler are cut, because the item may
// outlive both and would otherwise report to a list it has left. An item that is not in the list
// is left as it is.
void TqxSkinCustomObjectList::ExtractItem(TqxSkinCustomObject* AItem) {
  if (!Extract(AItem)) return;
  AItem->FOwner = nullptr;
  AItem->SetOnChange({});
}

// Moves the items themselves instead of copying them, so pointers to them stay valid while owner
// and handler change to this list's. The old items of this list go first. ASource must be another
// list, as its items are read after that Clear.
void TqxSkinCustomObjectList::TakeItems(TqxSkinCustomObjectList* ASource) {
  BeginUpdate();
  try {
    Clear();
    const std::vector<void*> items = ASource->List();
    // The items leave ASource without being freed.
    ASource->TList::Clear();
    SetCapacity(int(items.size()));
    for (void* item : items) {
      auto* object = static_cast<TqxSkinCustomObject*>(item);
      object->FOwner = FOwner;
      object->SetOnChange(TqxSkinChangeNotify(this, &TqxSkinCustomObjectList::ItemChanged));
      TList::Add(object);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxSkinCustomObjectList::Sort() {
  if (FSorted) return;
  auto order = [](void* A, void* B) {
    return compare_names(static_cast<TqxSkinCustomObject*>(A)->GetName(),
                         static_cast<TqxSkinCustomObject*>(B)->GetName());
  };
  auto before = [&](void* A, void* B) { return order(A, B) < 0; };
  // Skins are built by looking a name up and adding it when missing: a sorted list with a few
  // items appended takes them in where they belong, after the names equal to theirs, which is
  // where the stable sort below would put them.
  constexpr int kFewAppended = 8;
  const std::vector<void*>& items = List();
  // Length of the leading stretch that is in order. For the names A C E B D it is 3, so two items
  // are left to place: B moves from 3 to 1, giving A B C E D, then D from 4 to 3, giving A B C D
  // E.
  const int sorted = int(std::is_sorted_until(items.begin(), items.end(), before) - items.begin());
  if (GetCount() - sorted <= kFewAppended) {
    for (int i = sorted; i < GetCount(); ++i) {
      const auto at = std::upper_bound(items.begin(), items.begin() + i, items[std::size_t(i)], before);
      Move(i, int(at - items.begin()));
    }
  } else {
    TList::Sort(order);
  }
  FSorted = true;
}

// Bisects by compare_names, so the case of the letters counts: a lookup of hot does not find Hot.
// Gives null when the name is missing, and with equal names whichever the halving meets first.
// With five items and the match at index 3, the middles tried are 2 and then 3.
TqxSkinCustomObject* TqxSkinCustomObjectList::FindItemByName(StringView AName) {
  Sort();
  // The bisection stays inside the list: its items are read without the checked accessor.
  const std::vector<void*>& items = List();
  int low = 0;
  int high = GetCount() - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    auto* item = static_cast<TqxSkinCustomObject*>(items[std::size_t(middle)]);
    int order = compare_names(item->GetName(), AName);
    if (order < 0)
      low = middle + 1;
    else if (order > 0)
      high = middle - 1;
    else
      return item;
  }
  return nullptr;
}

// The swap is reported as a change of structure, which also clears the sorted mark. The next
// lookup or Sort therefore puts differing names back in order.
void TqxSkinCustomObjectList::Exchange(int AIndex1, int AIndex2) {
  TList::Exchange(AIndex1, AIndex2);
  Changed({scStruct});
}

// Called as items come and go. The base class does its part first, so the owner is told about a
// list that is already up to date.
void TqxSkinCustomObjectList::Notify(void* AItem, TListNotification AAction) {
  inherited::Notify(AItem, AAction);
  Changed({scStruct});
}

// The item gets the list's owner as its FOwner, not the list itself: that is how an element finds
// its group and a group its skin. The handler is set before the item is added, so its changes are
// passed on from its first moment in the list.
TqxSkinCustomObject* TqxSkinCustomObjectList::AddItem(TClass AClass, String AName) {
  auto* item = TClassOf<TqxSkinCustomObject>(AClass).Create(FOwner, std::move(AName));
  item->SetOnChange(TqxSkinChangeNotify(this, &TqxSkinCustomObjectList::ItemChanged));
  TList::Add(item);
  return item;
}

KX_CLASS_INFO(TqxSkinProperties) {}

TqxSkinProperty* TqxSkinProperties::Add(String AName, TClass AClass) {
  return static_cast<TqxSkinProperty*>(AddItem(TqxSkinPropertyClass(AClass), std::move(AName)));
}

// Compares by position, not by name, and sorts neither list: the same properties in another order
// count as different.
bool TqxSkinProperties::Compare(TqxSkinProperties* AProperties) {
  if (GetCount() != AProperties->GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (!AProperties->GetItems(i)->Compare(GetItems(i))) return false;
  return true;
}

TqxSkinProperty* TqxSkinProperties::GetItems(int AIndex) const {
  return static_cast<TqxSkinProperty*>(Get(AIndex));
}

KX_CLASS_INFO(TqxSkinColors) {}

TqxSkinColor* TqxSkinColors::Add(const String& AName, TColor AValue) {
  auto* result = static_cast<TqxSkinColor*>(AddItem(TqxSkinColor::StaticClass(), AName));
  result->SetValue(AValue);
  return result;
}

TqxSkinColor* TqxSkinColors::GetItems(int AIndex) const { return static_cast<TqxSkinColor*>(Get(AIndex)); }

KX_CLASS_INFO(TqxSkinControlGroups) {}

TqxSkinControlGroup* TqxSkinControlGroups::Add(String AName) {
  return static_cast<TqxSkinControlGroup*>(AddItem(TqxSkinControlGroup::StaticClass(), std::move(AName)));
}

TqxSkinControlGroup* TqxSkinControlGroups::GetItems(int AIndex) const {
  return static_cast<TqxSkinControlGroup*>(Get(AIndex));
}

KX_CLASS_INFO(TqxSkinElements) {}

TqxSkinElement* TqxSkinElements::Add(String AName, TClass AClass) {
  return static_cast<TqxSkinElement*>(AddItem(TqxSkinElementClass(AClass), std::move(AName)));
}

TqxSkinElement* TqxSkinElements::GetItems(int AIndex) const {
  return static_cast<TqxSkinElement*>(Get(AIndex));
}

// --- properties --------------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinProperty) {}

// Cuts TqxSkin and Property out of the class name wherever they occur and whatever their case:
// TqxSkinIntegerProperty becomes Integer and TqxSkinColor becomes Color.
String TqxSkinProperty::Description() {
  String result = ClassName();
  for (const char16_t* part : {u"TqxSkin", u"Property"}) {
    String upper = UpperCase(part);
    for (std::size_t at; (at = UpperCase(result).find(upper)) != String::npos;)
      result.erase(at, upper.size());
  }
  return result;
}

bool TqxSkinProperty::Compare(TqxSkinProperty* AProperty) { return SameNameAndClass(AProperty); }

// Asks for exactly the same class, a descendant does not do, so callers may use static_cast
// afterwards. The names are compared without regard to case, unlike in the lookup of the lists.
bool TqxSkinProperty::SameNameAndClass(TqxSkinProperty* AProperty) {
  return AProperty && AProperty->ClassType() == ClassType() && SameText(FName, AProperty->FName);
}

// The vector must exist already: register_skin_classes creates it before the first call, and
// unregister_skin_classes deletes it after its last Unregister.
void TqxSkinProperty::Register(TClass AClass) {
  qxSkinPropertyClasses->push_back(AClass);
  RegisterClass(AClass);
}

void TqxSkinProperty::Unregister(TClass AClass) {
  UnRegisterClass(AClass);
  std::erase(*qxSkinPropertyClasses, AClass);
}

// Shared bodies for properties that hold one plain value. An equal value is not reported, and
// Assign goes through SetValue, so copying what is already there stays silent. Assign takes the
// value but not the name, and leaves a source of another class to TPersistent.
#define KX_SKIN_SIMPLE_PROPERTY(Class, Type)                                                                 \
  void Class::SetValue(Type AValue) {                                                                        \
    if (FValue == AValue) return;                                                                            \
    FValue = AValue;                                                                                         \
    Changed({scContent});                                                                                    \
  }                                                                                                          \
  void Class::Assign(TPersistent* ASource) {                                                                 \
    if (auto* source = dynamic_cast<Class*>(ASource))                                                        \
      SetValue(source->FValue);                                                                              \
    else                                                                                                     \
      TPersistent::Assign(ASource);                                                                          \
  }                                                                                                          \
  bool Class::Compare(TqxSkinProperty* AProperty) {                                                          \
    return SameNameAndClass(AProperty) && static_cast<Class*>(AProperty)->FValue == FValue;                  \
  }

KX_CLASS_INFO(TqxSkinIntegerProperty) {
  C.Property(u"Value", &TqxSkinIntegerProperty::GetValue, &TqxSkinIntegerProperty::SetValue).Default(0);
}
KX_SKIN_SIMPLE_PROPERTY(TqxSkinIntegerProperty, int)

KX_CLASS_INFO(TqxSkinBooleanProperty) {
  C.Property(u"Value", &TqxSkinBooleanProperty::GetValue, &TqxSkinBooleanProperty::SetValue).Default(false);
}
KX_SKIN_SIMPLE_PROPERTY(TqxSkinBooleanProperty, bool)

KX_CLASS_INFO(TqxSkinColor) {
  C.Property(u"Value", &TqxSkinColor::GetValue, &TqxSkinColor::SetValue).Default(clDefault);
}
KX_SKIN_SIMPLE_PROPERTY(TqxSkinColor, TColor)

KX_CLASS_INFO(TqxSkinRectProperty) {
  const char16_t* const names[] = {u"Left", u"Top", u"Right", u"Bottom"};
  // Each lambda holds its own copy of index, since it runs after the loop has ended.
  for (int index = 0; index < 4; ++index)
    C.Property(
        names[index], [index](TqxSkinRectProperty* P) { return P->GetValueByIndex(index); },
        [index](TqxSkinRectProperty* P, int AValue) { P->SetValueByIndex(index, AValue); });
}

// The rectangle is an object of its own, freed in the destructor. It can change without a call to
// this class, so the property learns of changes by its event.
TqxSkinRectProperty::TqxSkinRectProperty(TPersistent* AOwner, const String& AName)
    : TqxSkinProperty(AOwner, AName), FValue(NewObject<TkxRect>(this)) {
  FValue->SetOnChange(TNotifyEvent(this, &TqxSkinRectProperty::ValueChanged));
}

TqxSkinRectProperty::~TqxSkinRectProperty() { FValue->Free(); }

void TqxSkinRectProperty::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TqxSkinRectProperty*>(ASource))
    FValue->Assign(source->FValue);
  else
    TPersistent::Assign(ASource);
}

bool TqxSkinRectProperty::Compare(TqxSkinProperty* AProperty) {
  return SameNameAndClass(AProperty) && FValue->IsEqual(static_cast<TqxSkinRectProperty*>(AProperty)->FValue);
}

KX_CLASS_INFO(TqxSkinSizeProperty) {
  const char16_t* const names[] = {u"cx", u"cy"};
  for (int index = 0; index < 2; ++index)
    C.Property(
        names[index], [index](TqxSkinSizeProperty* P) { return P->GetValueByIndex(index); },
        [index](TqxSkinSizeProperty* P, int AValue) { P->SetValueByIndex(index, AValue); });
}

void TqxSkinSizeProperty::SetValue(const TSize& AValue) {
  if (FValue == AValue) return;
  FValue = AValue;
  Changed({scContent});
}

// Goes through SetValue with a changed copy, so an equal number stays unreported. Any index but 0
// means cy.
void TqxSkinSizeProperty::SetValueByIndex(int AIndex, int AValue) {
  TSize value = FValue;
  (AIndex == 0 ? value.cx : value.cy) = AValue;
  SetValue(value);
}

void TqxSkinSizeProperty::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TqxSkinSizeProperty*>(ASource))
    SetValue(source->FValue);
  else
    TPersistent::Assign(ASource);
}

bool TqxSkinSizeProperty::Compare(TqxSkinProperty* AProperty) {
  return SameNameAndClass(AProperty) && static_cast<TqxSkinSizeProperty*>(AProperty)->FValue == FValue;
}

KX_CLASS_INFO(TqxSkinStringProperty) {
  C.Property(u"Value", &TqxSkinStringProperty::GetValue, &TqxSkinStringProperty::SetValue);
}

void TqxSkinStringProperty::SetValue(const String& AValue) {
  if (FValue == AValue) return;
  FValue = AValue;
  Changed({scContent});
}

void TqxSkinStringProperty::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TqxSkinStringProperty*>(ASource))
    SetValue(source->FValue);
  else
    TPersistent::Assign(ASource);
}

// The values are compared by the user's locale, as names are, while SetValue compares the strings
// directly: two strings the locale holds equal match here but can still count as a change there.
bool TqxSkinStringProperty::Compare(TqxSkinProperty* AProperty) {
  return SameNameAndClass(AProperty) &&
         compare_names(static_cast<TqxSkinStringProperty*>(AProperty)->FValue, FValue) == 0;
}

KX_CLASS_INFO(TqxSkinWideStringProperty) {}

void TqxSkinWideStringProperty::Assign(TPersistent* ASource) { TqxSkinStringProperty::Assign(ASource); }

KX_CLASS_INFO(TqxSkinBorder) {
  C.Property(u"Color", &TqxSkinBorder::GetColor, &TqxSkinBorder::SetColor).Default(clNone);
  C.Property(u"Thin", &TqxSkinBorder::GetThin, &TqxSkinBorder::SetThin).Default(1);
}

void TqxSkinBorder::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed({scContent});
}

void TqxSkinBorder::SetThin(int AValue) {
  if (FThin == AValue) return;
  FThin = AValue;
  Changed({scContent});
}

void TqxSkinBorder::ResetToDefaults() {
  SetColor(clNone);
  SetThin(1);
}

// A source of another class is ignored, where the other properties pass it to TPersistent::Assign.
// FKind is copied without a report of its own.
void TqxSkinBorder::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxSkinBorder*>(ASource);
  if (!source) return;
  SetColor(source->FColor);
  FKind = source->FKind;
  SetThin(source->FThin);
}

// Leaves the name out, unlike SameNameAndClass, but takes FKind into account, so a left and a top
// border with the same colour and FThin differ.
bool TqxSkinBorder::Compare(TqxSkinProperty* AProperty) {
  auto* other = dynamic_cast<TqxSkinBorder*>(AProperty);
  return other && other->FColor == FColor && other->FThin == FThin && other->FKind == FKind;
}

KX_CLASS_INFO(TqxSkinBorders) {
  const char16_t* const names[] = {u"Left", u"Top", u"Right", u"Bottom"};
  for (int side = 0; side < 4; ++side)
    C.Property(
        names[side], [side](TqxSkinBorders* B) { return B->GetItem(TkxBorder(side)); },
        [side](TqxSkinBorders* B, TqxSkinBorder* AValue) { B->SetItem(TkxBorder(side), AValue); });
}

TqxSkinBorders::TqxSkinBorders(TPersistent* AOwner, const String& AName)
    : TqxSkinProperty(AOwner, AName),
      FSides{TqxSkinBorder(this, String(u"Left")), TqxSkinBorder(this, String(u"Top")),
             TqxSkinBorder(this, String(u"Right")), TqxSkinBorder(this, String(u"Bottom"))},
      FBorders{&FSides[0], &FSides[1], &FSides[2], &FSides[3]} {
  // Each side goes through the steps NewObject and Free would take for it.
  for (int side = 0; side < 4; ++side) {
    // The sides are members, not heap objects, so these hooks have to be called by hand. The kind
    // is set before the handler, so giving a side its kind cannot be reported.
    FBorders[side]->AfterConstruction();
    FBorders[side]->SetKind(TkxBorder(side));
    FBorders[side]->SetOnChange(TqxSkinChangeNotify(this, &TqxSkinBorders::BorderChanged));
  }
}

TqxSkinBorders::~TqxSkinBorders() {
  // The counterpart of the AfterConstruction calls. The sides' storage goes with this object, so
  // Free must not be called on them.
  for (TqxSkinBorder* border : FBorders) border->BeforeDestruction();
}

TRect TqxSkinBorders::ContentMargins() const {
  return TRect(FBorders[bLeft]->ContentMargin(), FBorders[bTop]->ContentMargin(),
               FBorders[bRight]->ContentMargin(), FBorders[bBottom]->ContentMargin());
}

void TqxSkinBorders::ResetToDefaults() {
  for (TqxSkinBorder* border : FBorders) border->ResetToDefaults();
}

void TqxSkinBorders::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TqxSkinBorders*>(ASource)) {
    for (int side = 0; side < 4; ++side) FBorders[side]->Assign(source->FBorders[side]);
  } else {
    TPersistent::Assign(ASource);
  }
}

bool TqxSkinBorders::Compare(TqxSkinProperty* AProperty) {
  auto* other = dynamic_cast<TqxSkinBorders*>(AProperty);
  if (!other) return false;
  for (int side = 0; side < 4; ++side)
    if (!FBorders[side]->Compare(other->FBorders[side])) return false;
  return true;
}

KX_CLASS_INFO(TqxSkinAlternateImageAttributes) {
  using A = TqxSkinAlternateImageAttributes;
  C.Property(u"Alpha", &A::GetAlpha, &A::SetAlpha).Default(255);
  // The setters of the three object properties copy the contents into the parts owned here; the
  // pointer passed in is not kept.
  C.Property(u"Borders", &A::GetBorders,
             [](A* AObject, TqxSkinBorders* AValue) { AObject->GetBorders()->Assign(AValue); });
  C.Property(u"BordersInner", &A::GetBordersInner,
             [](A* AObject, TqxSkinBorders* AValue) { AObject->GetBordersInner()->Assign(AValue); });
  C.Property(u"ContentOffsets", &A::GetContentOffsets,
             [](A* AObject, TkxRect* AValue) { AObject->GetContentOffsets()->Assign(AValue); });
  C.Property(u"Gradient", &A::GetGradient, &A::SetGradient).Default(gmHorizontal);
  C.Property(u"GradientBeginColor", &A::GetGradientBeginColor, &A::SetGradientBeginColor).Default(clNone);
  C.Property(u"GradientEndColor", &A::GetGradientEndColor, &A::SetGradientEndColor).Default(clNone);
}

// The three parts are created here and freed in the destructor. Each can be changed directly by
// whoever holds it, and the handlers bring such changes back to this property.
TqxSkinAlternateImageAttributes::TqxSkinAlternateImageAttributes(TPersistent* AOwner, const String& AName)
    : TqxSkinProperty(AOwner, AName), FBorders(NewObject<TqxSkinBorders>(this, String(u"Borders"))),
      FBordersInner(NewObject<TqxSkinBorders>(this, String(u"BordersInner"))),
      FContentOffsets(NewObject<TkxRect>(this)) {
  FBorders->SetOnChange(TqxSkinChangeNotify(this, &TqxSkinAlternateImageAttributes::PartChanged));
  FBordersInner->SetOnChange(TqxSkinChangeNotify(this, &TqxSkinAlternateImageAttributes::PartChanged));
  FContentOffsets->SetOnChange(TNotifyEvent(this, &TqxSkinAlternateImageAttributes::OffsetsChanged));
}

TqxSkinAlternateImageAttributes::~TqxSkinAlternateImageAttributes() {
  FContentOffsets->Free();
  FBordersInner->Free();
  FBorders->Free();
}

void TqxSkinAlternateImageAttributes::SetAlpha(BYTE AValue) {
  if (FAlpha == AValue) return;
  FAlpha = AValue;
  Changed({scContent});
}

void TqxSkinAlternateImageAttributes::SetGradient(TqxSkinGradientMode AValue) {
  if (FGradient == AValue) return;
  FGradient = AValue;
  Changed({scContent});
}

void TqxSkinAlternateImageAttributes::SetGradientBeginColor(TColor AValue) {
  if (FGradientBeginColor == AValue) return;
  FGradientBeginColor = AValue;
  Changed({scContent});
}

void TqxSkinAlternateImageAttributes::SetGradientEndColor(TColor AValue) {
  if (FGradientEndColor == AValue) return;
  FGradientEndColor = AValue;
  Changed({scContent});
}

// Offsets count as well as alpha: 255 with all offsets 0 gives false, while 255 with a left offset
// of 2 gives true, as does 254 with no offset.
bool TqxSkinAlternateImageAttributes::IsAlphaUsed() const {
  const TRect& offsets = FContentOffsets->GetRect();
  return FAlpha < 255 || offsets.Left != 0 || offsets.Top != 0 || offsets.Right != 0 || offsets.Bottom != 0;
}

void TqxSkinAlternateImageAttributes::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TqxSkinAlternateImageAttributes*>(ASource)) {
    SetAlpha(source->FAlpha);
    FBorders->Assign(source->FBorders);
    FBordersInner->Assign(source->FBordersInner);
    SetGradient(source->FGradient);
    SetGradientBeginColor(source->FGradientBeginColor);
    SetGradientEndColor(source->FGradientEndColor);
    FContentOffsets->Assign(source->FContentOffsets);
  } else {
    TPersistent::Assign(ASource);
  }
}

bool TqxSkinAlternateImageAttributes::Compare(TqxSkinProperty* AProperty) {
  if (!SameNameAndClass(AProperty)) return false;
  auto* other = static_cast<TqxSkinAlternateImageAttributes*>(AProperty);
  return other->FAlpha == FAlpha && other->FGradient == FGradient &&
         other->FGradientBeginColor == FGradientBeginColor && other->FGradientEndColor == FGradientEndColor &&
         FBorders->Compare(other->FBorders) && FBordersInner->Compare(other->FBordersInner) &&
         FContentOffsets->IsEqual(other->FContentOffsets);
}

// --- TqxSkinImage ------------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinImage) {
  using I = TqxSkinImage;
  C.Property(u"Gradient", &I::GetGradient, &I::SetGradient).Default(gmHorizontal);
  C.Property(u"GradientBeginColor", &I::GetGradientBeginColor, &I::SetGradientBeginColor).Default(clNone);
  C.Property(u"GradientEndColor", &I::GetGradientEndColor, &I::SetGradientEndColor).Default(clNone);
  C.Property(u"ImageCount", &I::GetImageCount, &I::SetImageCount).Default(1);
  C.Property(u"ImageLayout", &I::GetImageLayout, &I::SetImageLayout).Default(ilHorizontal);
  C.Property(u"Margins", &I::GetMargins, &I::SetMargins);
  C.Property(u"States", &I::GetStates, &I::SetStates).Default(TqxSkinElementStates{esNormal});
  C.Property(u"Stretch", &I::GetStretch, &I::SetStretch).Default(smStretch);
  C.Property(u"OnChange", &I::GetOnChange, &I::SetOnChange);
}

// FOwner is the element and is not owned here. Margins and texture are parts inside the image, and
// both report to PartChanged, so that a change made directly in one of them is not missed.
TqxSkinImage::TqxSkinImage(TqxSkinElement* AOwner) : FOwner(AOwner), FMarginsPart(this) {
  FMargins = FMarginsPart.Get();
  FTexture = FTexturePart.Get();
  FMargins->SetOnChange(TNotifyEvent(this, &TqxSkinImage::PartChanged));
  FTexture->OnChange = TNotifyEvent(this, &TqxSkinImage::PartChanged);
}

TqxSkinImage::~TqxSkinImage() {
  // The texture ends before the margins, as the parts are declared.
  FTexture->OnChange.Clear();
}

// An empty source clears this image. Otherwise the name comes from GetSourceName rather than the
// field, so a copy made from an image without a stored name still tells which element it came
// from.
void TqxSkinImage::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxSkinImage*>(ASource);
  if (!source) return;
  if (source->Empty()) {
    Clear();
  } else {
    FTexture->Assign(source->FTexture);
    FSourceName = source->GetSourceName();
  }
  SetGradientBeginColor(source->FGradientBeginColor);
  SetGradientEndColor(source->FGradientEndColor);
  SetGradient(source->FGradient);
  SetImageCount(source->FImageCount);
  SetImageLayout(source->FImageLayout);
  FMargins->Assign(source->FMargins);
  SetStretch(source->FStretch);
  SetStates(source->FStates);
}

void TqxSkinImage::Changed() {
  FIsDirty = true;
  InvokeEvent(FOnChange, this);
}

// The texture is compared last, so that test runs only when the ones before it agree.
bool TqxSkinImage::Compare(TqxSkinImage* AImage) {
  return FImageLayout == AImage->FImageLayout && Empty() == AImage->Empty() && FStates == AImage->FStates &&
         FGradient == AImage->FGradient && FGradientBeginColor == AImage->FGradientBeginColor &&
         FGradientEndColor == AImage->FGradientEndColor && FStretch == AImage->FStretch &&
         GetSize() == AImage->GetSize() && FMargins->IsEqual(AImage->FMargins) &&
         FTexture->Compare(AImage->FTexture);
}

TPersistent* TqxSkinImage::GetOwner() { return FOwner; }

// A source name alone makes the image count as not empty, even while the texture holds nothing.
bool TqxSkinImage::Empty() { return FSourceName.empty() && FTexture->GetEmpty(); }

void TqxSkinImage::Clear() {
  FSourceName.clear();
  FTexture->Clear();
  Changed();
}

void TqxSkinImage::LoadFromFile(const String& AFileName) {
  FSourceName = AFileName;
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyNone);
  FTexture->LoadFromStream(&stream);
}

void TqxSkinImage::LoadFromResource(HINSTANCE AInstance, const String& AName, LPCWSTR AType) {
  FTexture->LoadFromResource(AInstance, AName, AType);
}

void TqxSkinImage::LoadFromStream(TStream* AStream) { FTexture->LoadFromStream(AStream); }

void TqxSkinImage::SaveToStream(TStream* AStream) {
  if (!Empty()) FTexture->SaveToStream(AStream);
}

void TqxSkinImage::SaveToFile(const String& AFileName) {
  // The extension starts at the last dot of the last part of the path.
  std::size_t dot = AFileName.find_last_of(u"./");
  String name = dot != String::npos && AFileName[dot] == u'.' ? AFileName.substr(0, dot) : AFileName;
  // fmCreate replaces a file that exists. An empty image still leaves a file behind, with nothing
  // in it, as SaveToStream then writes nothing.
  TFileStream stream(name + u".png", fmCreate);
  SaveToStream(&stream);
}

// The name is made up by the element, which tells image from glyph by the pointer. Empty images
// and images without an owner have none.
String TqxSkinImage::GetName() {
  if (Empty() || !FOwner) return {};
  String name;
  FOwner->GetImageName(this, name);
  return name;
}

// Without a stored name the answer is built from the owner: the image of element Button in group
// Bars gives Bars\Button_Image.png. FSourceName is not filled in, so a later rename of the element
// shows at once.
String TqxSkinImage::GetSourceName() {
  if (FSourceName.empty() && !Empty() && FOwner) return FOwner->GetPath() + GetName();
  return FSourceName;
}

#define KX_SKIN_IMAGE_SETTER(Name, Type, Field)                                                              \
  void TqxSkinImage::Set##Name(Type AValue) {                                                                \
    if (Field == AValue) return;                                                                             \
    Field = AValue;                                                                                          \
    Changed();                                                                                               \
  }
KX_SKIN_IMAGE_SETTER(Gradient, TqxSkinGradientMode, FGradient)
KX_SKIN_IMAGE_SETTER(GradientBeginColor, TColor, FGradientBeginColor)
KX_SKIN_IMAGE_SETTER(GradientEndColor, TColor, FGradientEndColor)
KX_SKIN_IMAGE_SETTER(ImageLayout, TqxSkinImageLayout, FImageLayout)
KX_SKIN_IMAGE_SETTER(States, TqxSkinElementStates, FStates)
KX_SKIN_IMAGE_SETTER(Stretch, TqxSkinStretchMode, FStretch)

void TqxSkinImage::SetImageCount(int AValue) {
  // Anything below 2 becomes 1: 0 and -3 both give one image, and report nothing when the count is
  // 1 already.
  if (AValue < 2) AValue = 1;
  if (FImageCount == AValue) return;
  FImageCount = AValue;
  Changed();
}

// --- TqxSkinElement ----------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinElement) {
  using E = TqxSkinElement;
  C.Property(u"Alpha", &E::GetAlpha, &E::SetAlpha).Default(255);
  C.Property(u"Borders", &E::GetBorders, &E::SetBorders);
  C.Property(u"Color", &E::GetColor, &E::SetColor).Default(clDefault);
  C.Property(u"ContentOffset", &E::GetContentOffset, &E::SetContentOffset);
  C.Property(u"Glyph", &E::GetGlyph, &E::SetGlyph);
  C.Property(u"Image", &E::GetImage, &E::SetImage);
  C.Property(u"MinSize", &E::GetMinSize, &E::SetMinSize);
  C.Property(
       u"TextColor", [](E* AElement) { return AElement->GetTextColor(); }, &E::SetTextColor)
      .Default(clDefault);
}

// The parts live inside the element. All raw pointers are set before the first handler, so a
// handler does not meet a part that is still null.
TqxSkinElement::TqxSkinElement(TPersistent* AOwner, const String& AName)
    : TqxSkinPersistent(AOwner, AName), FBordersPart(this, String(u"Borders")), FContentOffsetPart(this),
      FGlyphPart(this), FImagePart(this), FMinSizePart(this) {
  FBorders = FBordersPart.Get();
  FContentOffset = FContentOffsetPart.Get();
  FGlyph = FGlyphPart.Get();
  FImage = FImagePart.Get();
  FMinSize = FMinSizePart.Get();
  FBorders->SetOnChange(TqxSkinChangeNotify(this, &TqxSkinElement::BordersChanged));
  FContentOffset->SetOnChange(TNotifyEvent(this, &TqxSkinElement::ImageChanged));
  FGlyph->SetOnChange(TNotifyEvent(this, &TqxSkinElement::ImageChanged));
  FImage->SetOnChange(TNotifyEvent(this, &TqxSkinElement::ImageChanged));
  FMinSize->SetOnChange(TNotifyEvent(this, &TqxSkinElement::ImageChanged));
}

TqxSkinElement::~TqxSkinElement() {
  // Cache and stored renderings are given up while the element is still whole, since they must not
  // outlive it.
  SetUseCache(false);
  qxSkinForgetElementRenderings(this);
  // The parts end after this, minimum size first and borders last.
  FImage->SetOnChange(nullptr);
  FGlyph->SetOnChange(nullptr);
}

void TqxSkinElement::Assign(TPersistent* ASource) {
  // Each setter reports its own change; the properties come last, in one update of their own.
  if (auto* source = dynamic_cast<TqxSkinElement*>(ASource)) {
    SetImage(source->FImage);
    SetGlyph(source->FGlyph);
    SetColor(source->FColor);
    SetAlpha(source->FAlpha);
    SetContentOffset(source->FContentOffset);
    SetBorders(source->FBorders);
    SetMinSize(source->FMinSize);
    SetTextColor(source->FTextColor);
    SetUseCache(source->GetUseCache());
  }
  TqxSkinPersistent::Assign(ASource);
}

// Runs for each change even while an update is open, so old renderings are dropped before the
// change is reported. On scStruct a property may have been freed, so the pointers cached in
// FAlternateImageSet have to be looked up again.
void TqxSkinElement::Changed(TqxSkinChanges AChanges) {
  qxSkinForgetElementRenderings(this);
  if (AChanges.Contains(scStruct)) FAlternateImageSetDirty = true;
  inherited::Changed(AChanges);
}

void TqxSkinElement::GetImageName(TqxSkinImage* AImage, String& AName) {
  AName = FName + (AImage == FImage ? u"_Image.png" : u"_Glyph.png");
}

// Names are compared without regard to case, and the pictures come last, after the simpler tests.
// UseCache and the state flags are not part of the comparison.
bool TqxSkinElement::Compare(TqxSkinElement* AElement) {
  return SameText(FName, AElement->FName) && FColor == AElement->FColor && FAlpha == AElement->FAlpha &&
         FTextColor == AElement->FTextColor && FMinSize->IsEqual(AElement->FMinSize) &&
         FContentOffset->IsEqual(AElement->FContentOffset) && FBorders->Compare(AElement->FBorders) &&
         FProperties->Compare(AElement->FProperties) && FImage->Compare(AElement->FImage) &&
         FGlyph->Compare(AElement->FGlyph);
}

// Looks for a colour property of the state's own. FTextColor is the answer when that property is
// missing, when it holds clDefault, or when the state is none of the four named: kxbsHot without
// TextColorHot gives FTextColor. A property of that name with another class raises EInvalidCast.
TColor TqxSkinElement::GetTextColor(TkxButtonState AState) {
  const char16_t* name = nullptr;
  switch (AState) {
  case kxbsNormal:
    name = u"TextColor";
    break;
  case kxbsHot:
    name = u"TextColorHot";
    break;
  case kxbsPressed:
    name = u"TextColorPressed";
    break;
  case kxbsDisabled:
    name = u"TextColorDisabled";
    break;
  default:
    break;
  }
  TColor value = clDefault;
  if (name)
    if (auto* property = checked_cast<TqxSkinColor>(GetPropertyByName(name))) value = property->GetValue();
  return value == clDefault ? FTextColor : value;
}

TqxSkinAlternateImageAttributes* TqxSkinElement::AddAlternateImageAttributes(TqxSkinElementState AState,
                                                                             int AImageIndex) {
  return static_cast<TqxSkinAlternateImageAttributes*>(
      AddProperty(alternate_image_name(AState, AImageIndex), TqxSkinAlternateImageAttributes::StaticClass()));
}

// Keeps the entries of one image index for all states, so asking again for the same image costs no
// name lookup. Another index refills the whole set, and so does a scStruct change. A missing
// property, or one of another class, gives null.
TqxSkinAlternateImageAttributes* TqxSkinElement::GetAlternateImageAttributes(int AImageIndex,
                                                                             TqxSkinElementState AState) {
  if (FAlternateImageSetDirty || FAlternateImageSetIndex != AImageIndex) {
    for (int state = 0; state < qxSkinElementStateCount; ++state)
      FAlternateImageSet[state] = dynamic_cast<TqxSkinAlternateImageAttributes*>(
          GetPropertyByName(alternate_image_name(TqxSkinElementState(state), AImageIndex)));
    FAlternateImageSetIndex = AImageIndex;
    FAlternateImageSetDirty = false;
  }
  return FAlternateImageSet[AState];
}

void TqxSkinElement::SetAlpha(BYTE AValue) {
  if (FAlpha == AValue) return;
  FAlpha = AValue;
  Changed({scContent});
}

void TqxSkinElement::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed({scContent});
}

void TqxSkinElement::SetTextColor(TColor AValue) {
  if (FTextColor == AValue) return;
  FTextColor = AValue;
  Changed({scContent});
}

TqxSkinControlGroup* TqxSkinElement::GetGroup() const { return dynamic_cast<TqxSkinControlGroup*>(FOwner); }

String TqxSkinElement::GetPath() const {
  TqxSkinControlGroup* group = GetGroup();
  return (group ? group->GetName() : String()) + u"\\";
}

KX_CLASS_INFO(TqxSkinEmptyElement) {}

// --- TqxSkinControlGroup -----------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinControlGroup) {}

TqxSkinControlGroup::TqxSkinControlGroup(TPersistent* AOwner, const String& AName)
    : TqxSkinPersistent(AOwner, AName),
      FElements(NewObject<TqxSkinElements>(
          this, TqxSkinChangeNotify(this, &TqxSkinControlGroup::HandleChildChange))) {}

TqxSkinControlGroup::~TqxSkinControlGroup() { FElements->Free(); }

// The outer update spans both lists, so elements and properties arrive as one report. The update
// that TqxSkinPersistent::Assign opens nests inside it.
void TqxSkinControlGroup::Assign(TPersistent* ASource) {
  BeginUpdate();
  try {
    if (auto* source = dynamic_cast<TqxSkinControlGroup*>(ASource)) FElements->Assign(source->FElements);
    TqxSkinPersistent::Assign(ASource);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxSkinControlGroup::Clear() {
  TqxSkinPersistent::Clear();
  FElements->Clear();
}

void TqxSkinControlGroup::Sort() {
  TqxSkinPersistent::Sort();
  FElements->Sort();
}

TqxSkinElement* TqxSkinControlGroup::AddElement(const String& AName) {
  return AddElementEx(AName, TqxSkinElement::StaticClass());
}

TqxSkinElement* TqxSkinControlGroup::AddElementEx(const String& AName, TClass AElementClass) {
  return FElements->Add(AName, AElementClass);
}

TqxSkinElement* TqxSkinControlGroup::GetElementByName(StringView AName) {
  return static_cast<TqxSkinElement*>(FElements->FindItemByName(AName));
}

bool TqxSkinControlGroup::GetElementByName(StringView AName, TqxSkinElement*& AElement) {
  AElement = GetElementByName(AName);
  return AElement != nullptr;
}

void TqxSkinControlGroup::Delete(int AIndex) { FElements->FreeAndDelete(AIndex); }

void TqxSkinControlGroup::RemoveElement(TqxSkinElement* AElement) { FElements->FreeAndRemove(AElement); }

void TqxSkinControlGroup::RemoveElementByName(const String& AName) {
  if (TqxSkinElement* element = GetElementByName(AName)) RemoveElement(element);
}

void TqxSkinControlGroup::ExchangeElements(int AIndex1, int AIndex2) {
  FElements->Exchange(AIndex1, AIndex2);
}

void TqxSkinControlGroup::ClearModified() {
  FModified = false;
  for (int i = 0; i < GetCount(); ++i) GetElements(i)->SetModified(false);
}

// One unassigned element is enough, and so is the mark on the group itself; an empty group without
// the mark misses nothing.
bool TqxSkinControlGroup::HasMissingElements() {
  if (FState.Contains(sosUnassigned)) return true;
  for (int i = 0; i < GetCount(); ++i)
    if (GetElements(i)->GetState().Contains(sosUnassigned)) return true;
  return false;
}

int TqxSkinControlGroup::GetCount() const { return FElements->GetCount(); }

TqxSkinElement* TqxSkinControlGroup::GetElements(int AIndex) const { return FElements->GetItems(AIndex); }

TqxSkin* TqxSkinControlGroup::GetSkin() const { return dynamic_cast<TqxSkin*>(FOwner); }

// --- TqxSkinDetails ----------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinDetails) {}

TqxSkinDetails::TqxSkinDetails() {
  for (TqxPNGImage*& icon : FIcons) {
    icon = NewObject<TqxPNGImage>();
    icon->OnChange = TNotifyEvent(this, &TqxSkinDetails::IconChanged);
  }
}

TqxSkinDetails::~TqxSkinDetails() {
  for (TqxPNGImage* icon : FIcons) {
    // Detached first, so that freeing the icon cannot call into details that are going away.
    icon->OnChange.Clear();
    icon->Free();
  }
}

// A source of another class is ignored. The fields go through their setters inside one update, so
// the handler runs once at the end.
void TqxSkinDetails::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxSkinDetails*>(ASource);
  if (!source) return;
  BeginUpdate();
  try {
    SetName(source->FName);
    SetNotes(source->FNotes);
    SetGroupName(source->FGroupName);
    SetDisplayName(source->FDisplayName);
    for (int size = 0; size < 2; ++size) FIcons[size]->Assign(source->FIcons[size]);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// No record is kept of changes during an update, so the outermost EndUpdate raises the event even
// when nothing changed.
void TqxSkinDetails::Changed() {
  if (FUpdateCount == 0) InvokeEvent(FOnChange, this);
}

// The fields are emptied directly, and the update holds back what the icons report, so one event
// covers everything.
void TqxSkinDetails::Clear() {
  BeginUpdate();
  FName.clear();
  FDisplayName.clear();
  FGroupName.clear();
  FNotes.clear();
  for (TqxPNGImage* icon : FIcons) icon->Clear();
  EndUpdate();
}

void TqxSkinDetails::EndUpdate() {
  --FUpdateCount;
  Changed();
}

// Loads the default icon from the program's own QXSKINS resources; any size but sis16 gets the
// large one.
void TqxSkinDetails::ResetIcon(TqxSkinIconSize ASize) {
  FIcons[ASize]->LoadFromResource(GetModuleHandleW(nullptr),
                                  ASize == sis16 ? u"DEFAULTSKINICONSMALL" : u"DEFAULTSKINICONLARGE",
                                  u"QXSKINS");
}

#define KX_SKIN_DETAILS_SETTER(Name)                                                                         \
  void TqxSkinDetails::Set##Name(const String& AValue) {                                                     \
    if (F##Name == AValue) return;                                                                           \
    F##Name = AValue;                                                                                        \
    Changed();                                                                                               \
  }
KX_SKIN_DETAILS_SETTER(DisplayName)
KX_SKIN_DETAILS_SETTER(GroupName)
KX_SKIN_DETAILS_SETTER(Name)
KX_SKIN_DETAILS_SETTER(Notes)

// --- TqxSkin -----------------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkin) {
  C.Property(u"DisplayName", &TqxSkin::GetDisplayName);
  C.Property(u"Name", &TqxSkin::GetName, &TqxSkin::SetName);
}

// With ALoadOnCreate the skin is loaded at once by way of AInstance; without it the skin starts
// with its name alone, which is how Clone uses it.
TqxSkin::TqxSkin(const String& AName, HMODULE AInstance, bool ALoadOnCreate)
    : TqxSkinPersistent(nullptr, AName), FDetails(NewObject<TqxSkinDetails>()),
      FGroups(NewObject<TqxSkinControlGroups>(this, TqxSkinChangeNotify(this, &TqxSkin::HandleChildChange))),
      FColors(NewObject<TqxSkinColors>(this, TqxSkinChangeNotify(this, &TqxSkin::HandleChildChange))) {
  FDetails->SetName(AName);
  FDetails->SetOnChange(TNotifyEvent(this, &TqxSkin::DetailsChanged));
  if (ALoadOnCreate) {
    try {
      LoadFromModuleResource(AInstance);
    } catch (...) {
      // No destructor runs for a skin whose construction fails: free what it holds here.
      FreeParts();
      throw;
    }
  }
}

TqxSkin::~TqxSkin() { FreeParts(); }

// Shared by the destructor and a failed constructor. The flag goes up first and the details lose
// their handler, so nothing freed here can reach a listener.
void TqxSkin::FreeParts() {
  FDestroying = true;
  FDetails->SetOnChange(nullptr);
  FDetails->Free();
  FListeners.clear();
  FColors->Free();
  FGroups->Free();
}

// Raises the flag before the destructor runs, so ReportChange leaves the listeners alone from here
// on.
void TqxSkin::BeforeDestruction() {
  FDestroying = true;
  inherited::BeforeDestruction();
}

// Details, colours, groups and properties are copied within one update, so the new contents are
// reported once and not piece by piece.
void TqxSkin::Assign(TPersistent* ASource) {
  BeginUpdate();
  try {
    if (auto* source = dynamic_cast<TqxSkin*>(ASource)) {
      FDetails->Assign(source->FDetails);
      FColors->Assign(source->FColors);
      FGroups->Assign(source->FGroups);
    }
    TqxSkinPersistent::Assign(ASource);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxSkin::Clear() {
  TqxSkinPersistent::Clear();
  FDetails->Clear();
  FGroups->Clear();
  FColors->Clear();
}

void TqxSkin::DeleteProperty(TqxSkinProperty* AProperty) {
  TqxSkinPersistent::DeleteProperty(AProperty);
  FColors->FreeAndRemove(AProperty);
}

void TqxSkin::Sort() {
  TqxSkinPersistent::Sort();
  FGroups->Sort();
  FColors->Sort();
}

// Makes the copy with the skin's actual class, without loading anything, and then assigns to it.
// The caller owns the result; a failed Assign frees the half-filled copy before the error goes on.
TqxSkin* TqxSkin::Clone() {
  TqxSkin* result = TqxSkinClass(ClassType()).Create(GetName(), HMODULE(nullptr), false);
  try {
    result->Assign(this);
  } catch (...) {
    result->Free();
    throw;
  }
  return result;
}

// The group leaves the list but is not freed: from here on it is the caller's.
void TqxSkin::DeleteGroup(TqxSkinControlGroup* AGroup) { FGroups->ExtractItem(AGroup); }

TqxSkinColor* TqxSkin::AddColor(const String& AName, TColor AColor) { return FColors->Add(AName, AColor); }

TqxSkinControlGroup* TqxSkin::AddGroup(const String& AName) { return FGroups->Add(AName); }

TqxSkinColor* TqxSkin::GetColorByName(StringView AName) {
  return static_cast<TqxSkinColor*>(FColors->FindItemByName(AName));
}

TqxSkinControlGroup* TqxSkin::GetGroupByName(StringView AName) {
  return static_cast<TqxSkinControlGroup*>(FGroups->FindItemByName(AName));
}

bool TqxSkin::GetGroupByName(StringView AName, TqxSkinControlGroup*& AGroup) {
  AGroup = GetGroupByName(AName);
  return AGroup != nullptr;
}

int TqxSkin::ColorCount() const { return FColors->GetCount(); }
int TqxSkin::GroupCount() const { return FGroups->GetCount(); }
TqxSkinColor* TqxSkin::GetColors(int AIndex) const { return FColors->GetItems(AIndex); }
TqxSkinControlGroup* TqxSkin::GetGroups(int AIndex) const { return FGroups->GetItems(AIndex); }
void TqxSkin::ExchangeColors(int AIndex1, int AIndex2) { FColors->Exchange(AIndex1, AIndex2); }
void TqxSkin::ExchangeGroups(int AIndex1, int AIndex2) { FGroups->Exchange(AIndex1, AIndex2); }

void TqxSkin::ClearModified() {
  FModified = false;
  for (int i = 0; i < GroupCount(); ++i) GetGroups(i)->ClearModified();
}

bool TqxSkin::HasMissingElements() {
  for (int i = 0; i < GroupCount(); ++i)
    if (GetGroups(i)->HasMissingElements()) return true;
  return false;
}

void TqxSkin::AddListener(IInterface* AListener) { FListeners.emplace_back(AListener); }

// Removes one entry per call, so a listener added twice has to be removed twice. The loop ends
// right after the erase, which makes its iterator invalid.
void TqxSkin::RemoveListener(IInterface* AListener) {
  for (auto it = FListeners.begin(); it != FListeners.end(); ++it)
    if (it->Get() == AListener) {
      FListeners.erase(it);
      return;
    }
}

String TqxSkin::GetDisplayName() const {
  return FDetails->GetDisplayName().empty() ? GetName() : FDetails->GetDisplayName();
}

// Listeners are called first and the skin's own OnChange handler last. A skin being destroyed
// skips the listeners but not the handler.
void TqxSkin::ReportChange(TqxSkinChanges AChanges) {
  if (!FDestroying) {
    // With the count raised, a change that a listener makes to the skin is only collected and
    // starts no second walk inside this one.
    ++FUpdateCount;
    // Lowers the count on every way out, also when a listener throws; otherwise the skin would
    // stay in an update for good.
    struct lower_count {
      int& Count;
      ~lower_count() { --Count; }
    } lower{FUpdateCount};
    // The count the walk began with, and never past the list's present end.
    const std::size_t count = FListeners.size();
    for (std::size_t i = 0; i < count && i < FListeners.size(); ++i) {
      IInterface* listener = FListeners[i].Get();
      // Asked first, so a listener that has both interfaces gets only the call that carries the
      // kinds of change.
      if (auto* ex = dynamic_cast<IqxSkinListenerEx*>(listener))
        ex->HandleSkinChange(this, AChanges);
      else if (auto* plain = dynamic_cast<IqxSkinListener*>(listener))
        plain->HandleSkinChange(this);
    }
  }
  inherited::ReportChange(AChanges);
}

// --- registration ------------------------------------------------------------------------------

namespace {

const TClass kPropertyClasses[] = {TqxSkinAlternateImageAttributes::StaticClass(),
                                   TqxSkinBooleanProperty::StaticClass(),
                                   TqxSkinColor::StaticClass(),
                                   TqxSkinIntegerProperty::StaticClass(),
                                   TqxSkinRectProperty::StaticClass(),
                                   TqxSkinSizeProperty::StaticClass(),
                                   TqxSkinStringProperty::StaticClass(),
                                   TqxSkinWideStringProperty::StaticClass()};

// The vector has to exist before the loop, as TqxSkinProperty::Register appends to it. The empty
// element gets no owner, so its GetGroup gives null.
void register_skin_classes() {
  qxSkinEmptyElement = NewObject<TqxSkinEmptyElement>(static_cast<TPersistent*>(nullptr), String());
  qxSkinPropertyClasses = new std::vector<TClass>;
  RegisterClasses(
      {TqxSkinControlGroup::StaticClass(), TqxSkinElement::StaticClass(), TqxSkinImage::StaticClass()});
  for (TClass property_class : kPropertyClasses) TqxSkinProperty::Register(property_class);
  if (qxGdiPlusAvailable()) qxInitImageEncoders();
}

// Undoes register_skin_classes and copes with a start that never came: the loop is guarded, since
// TqxSkinProperty::Unregister would reach through the null vector, and deleting null does nothing.
void unregister_skin_classes() {
  UnRegisterClasses(
      {TqxSkinControlGroup::StaticClass(), TqxSkinElement::StaticClass(), TqxSkinImage::StaticClass()});
  if (qxSkinPropertyClasses)
    for (TClass property_class : kPropertyClasses) TqxSkinProperty::Unregister(property_class);
  delete qxSkinPropertyClasses;
  qxSkinPropertyClasses = nullptr;
  FreeAndNil(qxSkinEmptyElement);
}

void reset_image_set() { qxSkinImageSet = imsDefault; }

void initialize() {
  detail::set_skins_reset_procedure(&reset_image_set);
  qxUnitsLoaderInstance()->AddUnit(&register_skin_classes, &unregister_skin_classes);
}

void finalize() {
  // The unit is taken out by its unregister routine, the same one given to AddUnit. The loader may
  // already be gone.
  if (TqxUnitsLoader* loader = qxUnitsLoaderInstance()) loader->RemoveUnit(&unregister_skin_classes);
  detail::set_skins_reset_procedure(nullptr);
  qxSkinImageSet = imsDefault;
}

} // namespace

const TqxUnit qxSkinsCoreUnit = {u"qxSkinsCore", &initialize, &finalize};

// Built on the first call, so it does not depend on the order in which the program's static
// objects start.
const TqxUnitTable& qxSkinsUnits() {
  static const TqxUnitTable table = {&qxSkinsCoreUnit};
  return table;
}
