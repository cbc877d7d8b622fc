/*
 * Saves an object tree through a writer and restores it through a reader. The entry points build
 * the reader or writer, set FStoredObject, and bracket the walk with its begin and end calls.
 * StoreObject and RestoreObject then handle a single object: its property values first, then its
 * children, each through a new storage made by CreateChildStorage, so the recursion carries the
 * path in FObjectNamePrefix. Values pass through the two property functions in kx::detail, or
 * through the object's own IkxStorableObject where the property's kind or the settings call for
 * it. FStoredObject must be set before the property and child helpers run, as they work on it.
 */
#include "foundation/kxStorage.h"

#include <climits>
#include <memory>

#include "foundation/kxClassesBases.h"
#include "foundation/kxStorageIni.h"
#include "foundation/kxStorageRegistry.h"
#include "foundation/kxStorageStream.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/rtl/Rtl.h"

namespace {

// Lets a unique_ptr release through TObject::Free, so readers, writers and child storages are also
// released when a walk throws.
struct free_object {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
template <class T> using owned = std::unique_ptr<T, free_object>;

// Turns a Boolean variant into the text True or False, and hands back other types as they are. It
// covers Booleans held in variant properties and those supplied by an object's interface.
Variant boolean_as_text(Variant AValue) {
  if (AValue.VarType() == varBoolean) return Variant(String(AValue.AsBoolean() ? u"True" : u"False"));
  return AValue;
}

} // namespace

// --- readers and writers ------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomReader) {}

TkxCustomReader::TkxCustomReader(const String& AStorageName, TStream* AStorageStream)
    : FStorageName(AStorageName), FStorageStream(AStorageStream) {}

// The base reader finds nothing: no property names, Null values and no children. RestoreObject
// skips Null and empty lists, so a walk with these defaults changes no property value.
void TkxCustomReader::ReadProperties(const String&, const String&, TStrings*) {}

Variant TkxCustomReader::ReadProperty(const String&, const String&, const String&) { return Null(); }

void TkxCustomReader::ReadChildren(const String&, const String&, TStrings*, TStrings*) {}

// StreamChanged runs only when the pointer differs. Passing the same stream again does nothing,
// even if its contents or position have changed.
void TkxCustomReader::SetStream(TStream* AStream) {
  if (AStream != FStorageStream) StreamChanged(AStream);
}

KX_CLASS_INFO(TkxCustomWriter) {}

TkxCustomWriter::TkxCustomWriter(const String& AStorageName, bool AReCreate, TStream* AStorageStream)
    : FReCreate(AReCreate), FStorageName(AStorageName), FStorageStream(AStorageStream) {}

void TkxCustomWriter::BeginWriteObject(const String&, const String&) {}

void TkxCustomWriter::EndWriteObject(const String&, const String&) {}

void TkxCustomWriter::WriteProperty(const String&, const String&, const String&, const Variant&) {}

void TkxCustomWriter::SetStream(TStream* AStream) {
  if (AStream != FStorageStream) StreamChanged(AStream);
}

// --- property values by kind --------------------------------------------------------------------

Variant kx::detail::storage_get_property(TObject* AObject, PPropInfo AProp,
                                         bool ASaveComponentPropertiesByName, bool& AViaInterface) {
  // Cleared before the readability check, so a property that cannot be read gives an unassigned
  // value without sending the caller to the interface; StoreObject then writes nothing for it.
  AViaInterface = false;
  if (!AProp->Access->readable()) return {};
  Variant result;
  switch (AProp->PropType->Kind) {
  case tkInteger:
  case tkChar:
  case tkWChar: {
    std::int64_t value = GetOrdProp(AObject, AProp);
    // An unsigned 32-bit property keeps its value rather than wrapping to a negative one.
    if (value >= INT_MIN && value <= INT_MAX)
      result = Variant(static_cast<int>(value));
    else
      result = Variant(value);
    break;
  }
  case tkEnumeration:
    result = Variant(GetEnumProp(AObject, AProp));
    break;
  case tkFloat:
    result = Variant(GetFloatProp(AObject, AProp));
    break;
  case tkString:
  case tkLString:
  case tkUString:
    result = Variant(GetStrProp(AObject, AProp));
    break;
  case tkWString:
    result = Variant::FromOleStr(GetStrProp(AObject, AProp));
    break;
  case tkSet:
    // The last argument asks for brackets, so a font style set is stored as text like
    // [fsBold,fsItalic].
    result = Variant(GetSetProp(AObject, AProp, true));
    break;
  case tkClass:
    // By name, a reference that is null or not a component stays unassigned and is not written,
    // and the interface is not asked. Without this setting a class property has no value of its
    // own here, so the interface is asked for one.
    if (ASaveComponentPropertiesByName) {
      if (auto* component = dynamic_cast<TComponent*>(GetObjectProp(AObject, AProp)))
        result = Variant(component->GetName());
    } else {
      AViaInterface = true;
    }
    break;
  case tkVariant:
    result = GetVariantProp(AObject, AProp);
    break;
  case tkInt64:
    result = Variant(GetInt64Prop(AObject, AProp));
    break;
  default:
    AViaInterface = true;
    break;
  }
  return boolean_as_text(std::move(result));
}

// The result says whether the kind was dealt with here, not whether a value changed: a read-only
// property also returns true, which keeps SetPropertyValue from passing it on to the interface.
bool kx::detail::storage_set_property(TObject* AObject, PPropInfo AProp, const Variant& AValue) {
  TTypeKind kind = AProp->PropType->Kind;
  if (kind == tkClass || !tkProperties.Contains(kind) || kind == tkMethod) return false;
  // A property without a setter has nothing to restore.
  if (!AProp->Access->writable()) return true;
  switch (kind) {
  case tkInteger:
  case tkChar:
  case tkWChar:
    SetOrdProp(AObject, AProp, AValue.AsInteger());
    return true;
  case tkEnumeration:
    SetEnumProp(AObject, AProp, VarToStr(AValue));
    return true;
  case tkFloat:
    SetFloatProp(AObject, AProp, AValue.AsDouble());
    return true;
  case tkString:
  case tkLString:
  case tkUString:
  case tkWString:
    SetStrProp(AObject, AProp, VarToStr(AValue));
    return true;
  case tkSet:
    SetSetProp(AObject, AProp, VarToStr(AValue));
    return true;
  case tkVariant:
    SetVariantProp(AObject, AProp, AValue);
    return true;
  case tkInt64:
    SetInt64Prop(AObject, AProp, AValue.AsInt64());
    return true;
  default:
    return false;
  }
}

// --- TkxStorage ---------------------------------------------------------------------------------

KX_CLASS_INFO(TkxStorage) {}

TkxStorage::TkxStorage(const String& AStorageName, TStream* AStorageStream)
    : FStorageName(AStorageName), FStream(AStorageStream) {}

TkxStorage::TkxStorage(TStream* AStream) : FStream(AStream) {}

// The delegate is called afresh at each use, so its answer can differ between calls; RestoreObject
// therefore takes the modes once for its own matching and deleting.
TkxStorageModes TkxStorage::EffectiveModes() const {
  return FOnGetStorageModes ? FOnGetStorageModes() : FModes;
}

bool TkxStorage::EffectiveUseInterfaceOnly() const {
  return FOnGetUseInterfaceOnly ? FOnGetUseInterfaceOnly() : FUseInterfaceOnly;
}

// Takes the given name, else the one from the interface, else the component's name, and falls back
// to Object, so the result is never empty. The prefix is added last, to a given name as well:
// prefix Main and component Grid1 give Main.Grid1.
String TkxStorage::GetObjectName(TObject* AObject, const String& AGivenName) {
  String name = AGivenName;
  if (name.empty()) {
    if (auto* storable = Supports<IkxStorableObject>(AObject))
      storable->GetObjectName(name);
    else if (auto* component = dynamic_cast<TComponent*>(AObject))
      name = component->GetName();
    if (name.empty()) name = u"Object";
  }
  if (!FNamePrefix.empty()) name = FNamePrefix + u"." + name;
  return name;
}

void TkxStorage::GetProperties(TStrings* AProperties) {
  if (auto* storable = Supports<IkxStorableObject>(FStoredObject))
    if (storable->GetProperties(AProperties)) return;
  // An interface that returns false may already have added names; they are dropped so that only
  // published properties are listed. With interface-only use the list stays empty.
  AProperties->Clear();
  if (EffectiveUseInterfaceOnly()) return;
  for (PPropInfo prop : GetPropList(FStoredObject))
    if (prop->PropType->Kind != tkMethod) AProperties->Add(prop->Name);
}

Variant TkxStorage::GetPropertyValue(const String& AName) {
  Variant result;
  // Starts true so that a name without a published property, or any name under interface-only use,
  // goes to the interface. If the object has no such interface either, the result stays
  // unassigned.
  bool via_interface = true;
  if (!EffectiveUseInterfaceOnly())
    if (PPropInfo prop = GetPropInfo(FStoredObject, AName))
      result = kx::detail::storage_get_property(FStoredObject, prop, FSaveComponentPropertiesByName,
                                                via_interface);
  if (via_interface)
    if (auto* storable = Supports<IkxStorableObject>(FStoredObject)) {
      storable->GetPropertyValue(AName, result);
      result = boolean_as_text(std::move(result));
    }
  return result;
}

void TkxStorage::SetPropertyValue(const String& AName, const Variant& AValue) {
  if (!EffectiveUseInterfaceOnly())
    if (PPropInfo prop = GetPropInfo(FStoredObject, AName)) {
      if (prop->PropType->Kind == tkClass) {
        TClass prop_class = GetObjectPropClass(prop);
        // The counterpart of saving components by name: the stored text is looked up and the
        // component found is assigned. Other class properties drop through to the interface at the
        // end.
        if (FSaveComponentPropertiesByName && VarIsStr(AValue) && prop_class &&
            prop_class->InheritsFrom(TComponent::StaticClass())) {
          if (prop->Access->writable())
            if (TComponent* component = FOnGetComponentByName(VarToStr(AValue)))
              SetObjectProp(FStoredObject, prop, component);
          // Returns even when no component was found or the property cannot be written: the
          // reference keeps its present value, and the interface does not receive the bare name.
          return;
        }
      } else if (kx::detail::storage_set_property(FStoredObject, prop, AValue)) {
        return;
      }
    }
  if (auto* storable = Supports<IkxStorableObject>(FStoredObject)) storable->SetPropertyValue(AName, AValue);
}

// Children named by the object's own IkxStorableParent come first and do not depend on the modes.
// Collection items and class properties are added only with smSavePublishedClassProperties and
// without interface-only use.
void TkxStorage::GetChildren(TStringList* AChildren) {
  auto* parent = Supports<IkxStorableParent>(FStoredObject);
  if (parent) parent->GetChildren(AChildren);
  if (!EffectiveModes().Contains(smSavePublishedClassProperties) || EffectiveUseInterfaceOnly()) return;
  // Items are named by position, so three items become 0, 1 and 2. A collection that implements
  // IkxStorableParent has already listed its children itself, and adding them here would list them
  // twice.
  if (auto* collection = dynamic_cast<TCollection*>(FStoredObject); collection && !parent)
    for (int i = 0; i < collection->GetCount(); ++i)
      AChildren->AddObject(IntToStr(i), collection->GetItem(i));
  for (PPropInfo prop : GetPropList(FStoredObject, {tkClass})) {
    if (!prop->Access->readable()) continue;
    TObject* value = GetObjectProp(FStoredObject, prop);
    // Null references are left out, since a child must be an object that can be walked.
    if (value && (!FOnTestClassProperty || FOnTestClassProperty(prop->Name, value)))
      AChildren->AddObject(prop->Name, value);
  }
}

// The caller owns the result. The slash ends the parent's path: a child Columns of Form1 gets the
// full name Form1/Columns, and its first item Form1/Columns/0.
TkxStorage* TkxStorage::CreateChildStorage(const String& AFullName, TObject* AChild) {
  auto* storage = NewObject<TkxStorage>(FStorageName, FStream);
  storage->FObjectNamePrefix = AFullName + u"/";
  storage->FStoredObject = AChild;
  storage->FOnTestClassProperty = FOnTestClassProperty;
  storage->FOnGetComponentByName = FOnGetComponentByName;
  storage->FModes = FModes;
  storage->FSaveComponentPropertiesByName = FSaveComponentPropertiesByName;
  return storage;
}

void TkxStorage::StoreObject(TkxCustomWriter* AWriter, const String& AObjectName) {
  const String full_name = FObjectNamePrefix + GetObjectName(FStoredObject, AObjectName);
  const String class_name = FStoredObject->ClassName();
  AWriter->BeginWriteObject(full_name, class_name);
  TStringList properties;
  GetProperties(&properties);
  for (int i = 0; i < properties.GetCount(); ++i) {
    const String name = properties.Get(i);
    if (name.empty()) continue;
    Variant value = GetPropertyValue(name);
    // Unassigned and Null values are not written, so they cannot be told apart from properties
    // that were never stored.
    if (!value.IsEmpty() && !value.IsNull()) AWriter->WriteProperty(full_name, class_name, name, value);
  }
  TStringList children;
  GetChildren(&children);
  for (int i = 0; i < children.GetCount(); ++i) {
    owned<TkxStorage> child(CreateChildStorage(full_name, children.GetObject(i)));
    // Children are written before the parent's EndWriteObject, so a writer sees properly nested
    // begin and end calls.
    child->StoreObject(AWriter, children.Get(i));
  }
  AWriter->EndWriteObject(full_name, class_name);
}

// Setting a value may run a handler that frees the object (a property store's item goes with its
// store): the walk stops there.
void TkxStorage::RestoreObject(TkxCustomReader* AReader, const String& AObjectName) {
  const detail::object_watch stored(FStoredObject);
  const String full_name = FObjectNamePrefix + GetObjectName(FStoredObject, AObjectName);
  const String class_name = FStoredObject->ClassName();
  TStringList properties;
  AReader->ReadProperties(full_name, class_name, &properties);
  for (int i = 0; i < properties.GetCount(); ++i) {
    const String name = properties.Get(i);
    if (name.empty()) continue;
    Variant value = AReader->ReadProperty(full_name, class_name, name);
    // A missing value leaves the property as it is rather than clearing it.
    if (!value.IsNull() && !value.IsEmpty()) SetPropertyValue(name, value);
    if (!stored.alive()) return;
  }

  TStringList stored_classes, stored_names;
  AReader->ReadChildren(full_name, class_name, &stored_classes, &stored_names);
  // Listed only after the properties are set, because a setter may create or replace child
  // objects, and the current ones are to be matched.
  TStringList present;
  GetChildren(&present);
  for (int i = 0; i < present.GetCount(); ++i)
    if (present.Get(i).empty()) present.Put(i, GetObjectName(present.GetObject(i), {}));

  const TkxStorageModes modes = EffectiveModes();
  auto* parent = Supports<IkxStorableParent>(FStoredObject);
  auto* collection = dynamic_cast<TCollection*>(FStoredObject);
  for (int i = 0; i < stored_names.GetCount(); ++i) {
    const String name = stored_names.Get(i);
    TObject* child = nullptr;
    // Names match without regard to case. A matched child leaves the list, so it cannot be matched
    // twice, and what remains at the end are the children with no stored counterpart.
    for (int j = 0; j < present.GetCount(); ++j)
      if (AnsiSameText(present.Get(j), name)) {
        child = present.GetObject(j);
        present.Delete(j);
        break;
      }
    if (!child && modes.Contains(smChildrenCreating)) {
      // The class name list may be shorter than the name list; a child beyond its end is created
      // with an empty class name.
      const String child_class = i < stored_classes.GetCount() ? stored_classes.Get(i) : String();
      if (parent) child = parent->CreateChild(name, child_class);
      // A plain collection adds the item at its end, whatever the stored name. With one item
      // present and 0, 1 and 2 stored, item 0 is matched and two are added. If no child results,
      // its stored subtree is skipped.
      if (!child && collection) child = collection->Add();
    }
    if (child) {
      owned<TkxStorage> storage(CreateChildStorage(full_name, child));
      storage->RestoreObject(AReader, name);
      // Restoring a child can free this object too, and the next round would use its parent
      // interface or collection.
      if (!stored.alive()) return;
    }
  }

  // With items 0, 1 and 2 present and only 0 and 1 stored, item 2 is removed here. A parent
  // interface decides about every leftover, including class property objects listed by
  // GetChildren. Otherwise only items belonging to this very collection are freed, so objects held
  // by class properties stay. The list holds pointers, so freeing one item does not shift the
  // others.
  if (modes.Contains(smChildrenDeleting))
    for (int i = 0; i < present.GetCount(); ++i) {
      TObject* child = present.GetObject(i);
      if (parent)
        parent->DeleteChild(present.Get(i), child);
      else if (auto* item = dynamic_cast<TCollectionItem*>(child);
               item && collection && item->GetCollection() == collection)
        item->Free();
    }
}

void TkxStorage::RestoreFrom(TObject* AObject, TkxCustomReaderClass AReaderClass) {
  owned<TkxCustomReader> reader(AReaderClass.Create(FStorageName, FStream));
  RestoreWithExistingReader(AObject, reader.get());
}

void TkxStorage::RestoreWithExistingReader(TObject* AObject, TkxCustomReader* AReader) {
  // A reader that is null or refuses the storage ends the call silently: the object is untouched
  // and neither BeginReading nor EndReading runs.
  if (!AReader || !AReader->CanReadStorage()) return;
  FStoredObject = AObject;
  AReader->BeginReading();
  try {
    RestoreObject(AReader, {});
  } catch (...) {
    // The walk's own error is the one the caller hears of.
    try {
      AReader->EndReading();
    } catch (...) {
    }
    throw;
  }
  // Kept outside the try block, so an error raised here reaches the caller and does not cause a
  // second EndReading.
  AReader->EndReading();
}

void TkxStorage::StoreTo(TObject* AObject, TkxCustomWriterClass AWriterClass) {
  // The writer lives only for this call, so whatever it must save has to be finished by EndWriting
  // or its destructor.
  owned<TkxCustomWriter> writer(AWriterClass.Create(FStorageName, FReCreate, FStream));
  StoreWithExistingWriter(AObject, writer.get());
}

void TkxStorage::StoreWithExistingWriter(TObject* AObject, TkxCustomWriter* AWriter) {
  if (!AWriter || !AWriter->CanWriteStorage()) return;
  FStoredObject = AObject;
  AWriter->BeginWriting();
  try {
    StoreObject(AWriter, {});
  } catch (...) {
    // EndWriting still runs after a failed walk. Its own error is dropped, since it would
    // otherwise replace the one rethrown below.
    try {
      AWriter->EndWriting();
    } catch (...) {
    }
    throw;
  }
  AWriter->EndWriting();
}

// These shortcuts differ only in the reader or writer class. The storage name and stream held by
// this object are passed to whichever class is chosen, so set them beforehand.
void TkxStorage::RestoreFromIni(TObject* AObject) { RestoreFrom(AObject, TkxIniFileReader::StaticClass()); }
void TkxStorage::RestoreFromRegistry(TObject* AObject) {
  RestoreFrom(AObject, TkxRegistryReader::StaticClass());
}
void TkxStorage::RestoreFromStream(TObject* AObject) { RestoreFrom(AObject, TkxStreamReader::StaticClass()); }
void TkxStorage::StoreToIni(TObject* AObject) { StoreTo(AObject, TkxIniFileWriter::StaticClass()); }
void TkxStorage::StoreToRegistry(TObject* AObject) { StoreTo(AObject, TkxRegistryWriter::StaticClass()); }
void TkxStorage::StoreToStream(TObject* AObject) { StoreTo(AObject, TkxStreamWriter::StaticClass()); }
