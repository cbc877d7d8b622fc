/*
 * Saves chosen properties of components to an ini file, the registry or a stream and puts them
 * back. A store owns a collection of items, each tying one component to a list of dotted property
 * paths. Before a save or a load the item resolves its paths into target objects and final names,
 * then hands itself to a TkxStorage together with the reader or writer. If the store's owner is a
 * form, the store puts itself in front of the form's create and destroy events to restore and save
 * by itself. Free notifications remove the items of a component that goes away.
 */
#include "foundation/kxPropertiesStore.h"

#include <memory>

#include "foundation/kxClassesBases.h"
#include "foundation/kxStorageIni.h"
#include "foundation/kxStorageRegistry.h"
#include "foundation/kxStorageStream.h"
#include "platform/rtl/Rtl.h"

namespace {

// Lets unique_ptr release framework objects through TObject::Free, so storages, readers and
// writers are freed on each way out, exceptions included.
struct free_object {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
template <class T> using owned = std::unique_ptr<T, free_object>;

// Components are left out because a reference to one is stored as its name, not as its contents.
// Null gives false as well.
bool is_stored_persistent(TObject* AObject) {
  return dynamic_cast<TPersistent*>(AObject) && !dynamic_cast<TComponent*>(AObject);
}

// Reads a segment as a position in a collection: "2" is accepted when AObject is a collection of
// at least three items. AItem is left untouched on failure.
bool collection_index(TObject* AObject, const String& ASegment, TCollectionItem*& AItem) {
  auto* collection = dynamic_cast<TCollection*>(AObject);
  int index;
  if (!collection || !TryStrToInt(ASegment, index) || index < 0 || index >= collection->GetCount())
    return false;
  AItem = collection->GetItem(index);
  return true;
}

// The persistent that a path segment leads to from AObject, or null.
TObject* step_into(TObject* AObject, const String& ASegment) {
  // A readable class property is tried first. If its value is null or a component, the segment
  // still gets its chance as a collection index.
  if (PPropInfo prop = GetPropInfo(AObject, ASegment);
      prop && prop->PropType->Kind == tkClass && prop->Access->readable()) {
    TObject* value = GetObjectProp(AObject, prop);
    if (is_stored_persistent(value)) return value;
  }
  TCollectionItem* item;
  return collection_index(AObject, ASegment, item) ? item : nullptr;
}

const char16_t* const kOnCreate = u"OnCreate";
const char16_t* const kOnDestroy = u"OnDestroy";

// Known by the framework's form class name: the library sits above the framework's forms and
// needs nothing of them but their published create and destroy events.
bool is_form(TComponent* AComponent) {
  if (!AComponent) return false;
  // Climbs the class chain by name, so descendants of the form class match too.
  for (TClass c = AComponent->ClassType(); c; c = c->ClassParent())
    if (c->ClassNameIs(u"TCustomForm")) return true;
  return false;
}

} // namespace

// --- TkxPropertiesStoreComponent ----------------------------------------------------------------

KX_CLASS_INFO(TkxPropertiesStoreComponent) {
  C.Property(u"Component", &TkxPropertiesStoreComponent::GetComponent,
             &TkxPropertiesStoreComponent::SetComponent);
  // The cast picks the getter without parameters; the overload that takes a TStrings is the one
  // that fills a list with the paths.
  C.Property(u"Properties",
             static_cast<TStrings* (TkxPropertiesStoreComponent::*)() const>(
                 &TkxPropertiesStoreComponent::GetProperties),
             &TkxPropertiesStoreComponent::SetProperties);
}

// FPropertiesEx runs parallel to FProperties: entry i holds the last segment of path i and, as its
// object, the instance that segment belongs to. It stays empty until BuildPropertiesEx runs.
TkxPropertiesStoreComponent::TkxPropertiesStoreComponent(TCollection* ACollection)
    : TkxInterfacedCollectionItem(ACollection), FProperties(NewObject<TStringList>()),
      FPropertiesEx(NewObject<TStringList>()) {}

TkxPropertiesStoreComponent::~TkxPropertiesStoreComponent() {
  kxNilObjectLinks(this);
  TObject::Free(FPropertiesEx);
  TObject::Free(FProperties);
}

// Goes through SetComponent so that this item's own store gets the free notification.
// FPropertiesEx is not copied, since each save or load rebuilds it.
void TkxPropertiesStoreComponent::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxPropertiesStoreComponent*>(ASource)) {
    SetComponent(source->FComponent);
    FProperties->Assign(source->FProperties);
  } else {
    TkxInterfacedCollectionItem::Assign(ASource);
  }
}

// Null when the item has no collection or the collection's owner is not a store. The item still
// works then, but without free notifications or collected errors.
TkxCustomPropertiesStore* TkxPropertiesStoreComponent::GetStore() {
  return GetCollection() ? dynamic_cast<TkxCustomPropertiesStore*>(GetCollection()->GetOwner()) : nullptr;
}

void TkxPropertiesStoreComponent::SetComponent(TComponent* AValue) {
  if (FComponent == AValue) return;
  TComponent* previous = FComponent;
  // Assigned before the search below; otherwise the search would find this item itself and the
  // previous component would keep notifying the store.
  FComponent = AValue;
  TkxCustomPropertiesStore* store = GetStore();
  if (!store) return;
  if (previous && !previous->GetComponentState().Contains(csDestroying)) {
    // Another item may still list it: the store must go on hearing of its end.
    TkxPropertiesStoreComponent* other;
    if (!store->GetComponents()->FindComponentItemByComponent(previous, other))
      previous->RemoveFreeNotification(store);
  }
  if (FComponent) FComponent->FreeNotification(store);
}

// Resolves each path against the live component. "Panels.0.Text" steps to the Panels collection,
// then to its item 0, and leaves "Text" with that item as the object. The objects are plain
// pointers that may be replaced between runs, so RestoreFrom and StoreTo call this first.
void TkxPropertiesStoreComponent::BuildPropertiesEx() {
  FPropertiesEx->Clear();
  for (int i = 0; i < FProperties->GetCount(); ++i) {
    String rest = FProperties->Get(i);
    TObject* object = rest.empty() ? nullptr : FComponent;
    for (std::size_t dot; object && (dot = rest.find(u'.')) != String::npos;) {
      object = step_into(object, rest.substr(0, dot));
      rest.erase(0, dot + 1);
    }
    // An empty or unresolvable path is added too, with a null object, because both lists must keep
    // the same indexes.
    FPropertiesEx->AddObject(rest, object);
  }
}

// Finds the full path in FProperties and reads the target at the same index of FPropertiesEx. The
// second bound covers paths added since the last build. AObject may be set even when the result is
// false.
bool TkxPropertiesStoreComponent::FindProperty(const String& APath, TObject*& AObject, PPropInfo& AProp) {
  int index = FProperties->IndexOf(APath);
  if (index < 0 || index >= FPropertiesEx->GetCount()) return false;
  AObject = FPropertiesEx->GetObject(index);
  AProp = AObject ? GetPropInfo(AObject, FPropertiesEx->Get(index)) : nullptr;
  return AProp != nullptr;
}

// Looks in the topmost parent if that is a form, then in the direct parent, then in the owner; the
// first hit wins. FComponent must not be null, which SetPropertyValue checks beforehand.
TComponent* TkxPropertiesStoreComponent::FindComponentByName(const String& AName) {
  TComponent* parent = FComponent->GetParentComponent();
  if (parent) {
    TComponent* top = parent;
    // The limit of 1000 steps ends the climb even if the parent chain were to loop.
    for (int guard = 0; guard < 1000 && top->GetParentComponent(); ++guard) top = top->GetParentComponent();
    if (is_form(top))
      if (TComponent* found = top->FindComponent(AName)) return found;
    if (TComponent* found = parent->FindComponent(AName)) return found;
  }
  TComponent* owner = FComponent->GetOwner();
  return owner ? owner->FindComponent(AName) : nullptr;
}

void TkxPropertiesStoreComponent::ConfigureStorage(TkxStorage* AStorage) {
  AStorage->SetOnGetStorageModes([] { return TkxStorageModes{smChildrenCreating, smChildrenDeleting}; });
  AStorage->SetModes({smChildrenCreating, smChildrenDeleting, smSavePublishedClassProperties});
  AStorage->SetUseInterfaceOnly(true);
  AStorage->SetSaveComponentPropertiesByName(true);
  AStorage->SetOnTestClassProperty(
      [](const String&, TObject* AObject) { return is_stored_persistent(AObject); });
  // Names the storage asks for are resolved by the store, from its parent component or owner. The
  // item's own FindComponentByName serves SetPropertyValue instead.
  if (TkxCustomPropertiesStore* store = GetStore())
    AStorage->SetOnGetComponentByName(
        TkxGetComponentByNameEvent(store, &TkxCustomPropertiesStore::FindComponentByName));
  else
    AStorage->SetOnGetComponentByName(nullptr);
}

void TkxPropertiesStoreComponent::RestoreFrom(TkxStorage* AStorage, TkxCustomReader* AReader) {
  // GetChildren and FindProperty read the resolved list, so it has to be ready before the storage
  // starts.
  BuildPropertiesEx();
  ConfigureStorage(AStorage);
  AStorage->RestoreWithExistingReader(this, AReader);
}

void TkxPropertiesStoreComponent::StoreTo(TkxStorage* AStorage, TkxCustomWriter* AWriter) {
  BuildPropertiesEx();
  ConfigureStorage(AStorage);
  // Taken from the writer on each call, which lets the store's StoreTo switch the flag off after
  // the first item.
  AStorage->SetReCreate(AWriter->GetReCreate());
  AStorage->StoreWithExistingWriter(this, AWriter);
}

// Restores this item alone, outside a run of the whole store, so the first property that fails
// ends it with an exception. The reader is declared after the storage and is therefore freed
// before it.
void TkxPropertiesStoreComponent::RestoreFromIniFile(const String& AStorageName) {
  owned<TkxStorage> storage(NewObject<TkxStorage>(AStorageName));
  owned<TkxCustomReader> reader(NewObject<TkxIniFileReader>(AStorageName));
  RestoreFrom(storage.get(), reader.get());
}

void TkxPropertiesStoreComponent::RestoreFromRegistry(const String& AStorageName) {
  owned<TkxStorage> storage(NewObject<TkxStorage>(AStorageName));
  owned<TkxCustomReader> reader(NewObject<TkxRegistryReader>(AStorageName));
  RestoreFrom(storage.get(), reader.get());
}

void TkxPropertiesStoreComponent::RestoreFromStream(TStream* AStream) {
  owned<TkxStorage> storage(NewObject<TkxStorage>(AStream));
  owned<TkxCustomReader> reader(NewObject<TkxStreamReader>(String(), AStream));
  RestoreFrom(storage.get(), reader.get());
}

void TkxPropertiesStoreComponent::StoreToIniFile(const String& AStorageName, bool AReCreate) {
  owned<TkxStorage> storage(NewObject<TkxStorage>(AStorageName));
  owned<TkxCustomWriter> writer(NewObject<TkxIniFileWriter>(AStorageName, AReCreate));
  StoreTo(storage.get(), writer.get());
}

void TkxPropertiesStoreComponent::StoreToRegistry(const String& AStorageName, bool AReCreate) {
  owned<TkxStorage> storage(NewObject<TkxStorage>(AStorageName));
  owned<TkxCustomWriter> writer(NewObject<TkxRegistryWriter>(AStorageName, AReCreate));
  StoreTo(storage.get(), writer.get());
}

void TkxPropertiesStoreComponent::StoreToStream(TStream* AStream, bool AReCreate) {
  owned<TkxStorage> storage(NewObject<TkxStorage>(AStream));
  owned<TkxCustomWriter> writer(NewObject<TkxStreamWriter>(String(), AReCreate, AStream));
  StoreTo(storage.get(), writer.get());
}

// Creates nothing: the children are objects that already exist at the end of a path, as
// GetChildren lists them.
TObject* TkxPropertiesStoreComponent::CreateChild(const String&, const String&) { return nullptr; }

// Only collection items are freed. Another kind of child is the value of a property and stays with
// the object that holds it.
void TkxPropertiesStoreComponent::DeleteChild(const String&, TObject* AObject) {
  if (auto* item = dynamic_cast<TCollectionItem*>(AObject)) item->Free();
}

// Lists the paths that end in an object rather than a plain value: "Panels.0" gives the collection
// item itself, "Font" the persistent behind that property. The child is named by its full path,
// not by its last segment. Component references are left to GetPropertyValue.
void TkxPropertiesStoreComponent::GetChildren(TStringList* AChildren) {
  for (int i = 0; i < FPropertiesEx->GetCount() && i < FProperties->GetCount(); ++i) {
    TObject* object = FPropertiesEx->GetObject(i);
    if (!object) continue;
    const String last = FPropertiesEx->Get(i);
    TCollectionItem* item;
    if (collection_index(object, last, item)) {
      AChildren->AddObject(FProperties->Get(i), item);
      continue;
    }
    PPropInfo prop = GetPropInfo(object, last);
    if (prop && prop->PropType->Kind == tkClass && prop->Access->readable()) {
      TObject* value = GetObjectProp(object, prop);
      if (is_stored_persistent(value)) AChildren->AddObject(FProperties->Get(i), value);
    }
  }
}

// A component without a name is known by its item's position: the third item gives "Component2".
// Moving such an item changes the name its values are stored under.
void TkxPropertiesStoreComponent::GetObjectName(String& AName) {
  AName = FComponent && !FComponent->GetName().empty() ? FComponent->GetName()
                                                       : u"Component" + IntToStr(GetIndex());
}

bool TkxPropertiesStoreComponent::GetProperties(TStrings* AProperties) {
  AProperties->Assign(FProperties);
  return true;
}

// Leaves AValue as the caller passed it when the path does not resolve. A null reference becomes
// an empty string and a component its name, the two forms SetPropertyValue reads back; other
// persistents go through GetChildren.
void TkxPropertiesStoreComponent::GetPropertyValue(const String& AName, Variant& AValue) {
  TObject* object;
  PPropInfo prop;
  if (!FComponent || !FindProperty(AName, object, prop)) return;
  if (prop->PropType->Kind == tkClass) {
    if (!prop->Access->readable()) return;
    TObject* value = GetObjectProp(object, prop);
    if (!value)
      AValue = Variant(String());
    else if (auto* component = dynamic_cast<TComponent*>(value))
      AValue = Variant(component->GetName());
    return;
  }
  bool via_interface;
  Variant value = kx::detail::storage_get_property(object, prop, false, via_interface);
  // A value flagged as via_interface is not passed on, and AValue keeps its former content.
  if (!via_interface) AValue = value;
}

// Labels the item in error messages, for example "Edit1: TkxPropertiesStoreComponent".
String TkxPropertiesStoreComponent::SectionName() {
  String name;
  GetObjectName(name);
  return name + u": " + ClassName();
}

// A null variant or a path that does not resolve leaves the property as it is.
void TkxPropertiesStoreComponent::SetPropertyValue(const String& AName, const Variant& AValue) {
  TObject* object;
  PPropInfo prop;
  if (!FComponent || AValue.IsNull() || !FindProperty(AName, object, prop)) return;
  if (prop->PropType->Kind != tkClass) {
    try {
      kx::detail::storage_set_property(object, prop, AValue);
    } catch (const Exception&) {
      if (TkxCustomPropertiesStore* store = GetStore())
        store->RestoreFailed(SectionName(), AName);
      else
        throw;
    }
    return;
  }
  if (!prop->Access->writable()) return;
  const String name = VarToStr(AValue);
  // An empty name stands for a null reference, as GetPropertyValue writes it.
  if (name.empty()) {
    SetObjectProp(object, prop, nullptr);
    return;
  }
  TComponent* component = FindComponentByName(name);
  TClass prop_class = GetObjectPropClass(prop);
  // A name that is not found, or a component of an unsuitable class, leaves the present reference
  // in place. Without a known property class any component is accepted.
  if (component && (!prop_class || component->InheritsFrom(prop_class)))
    SetObjectProp(object, prop, component);
}

// --- TkxPropertiesStoreComponents ---------------------------------------------------------------

KX_CLASS_INFO(TkxPropertiesStoreComponents) {}

// Gives the first match only, though several items may list the same component. AItem is null when
// there is none.
bool TkxPropertiesStoreComponents::FindComponentItemByComponent(TComponent* AComponent,
                                                                TkxPropertiesStoreComponent*& AItem) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetComponent() == AComponent) {
      AItem = GetItem(i);
      return true;
    }
  AItem = nullptr;
  return false;
}

// --- TkxCustomPropertiesStore -------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomPropertiesStore) {}

// The store is passed as the collection's owner, and that is how an item's GetStore finds its way
// back.
TkxCustomPropertiesStore::TkxCustomPropertiesStore(TComponent* AOwner)
    : TComponent(AOwner),
      FComponents(NewObject<TkxPropertiesStoreComponents>(this, TkxPropertiesStoreComponent::StaticClass())) {
}

TkxCustomPropertiesStore::~TkxCustomPropertiesStore() {
  kxNilObjectLinks(this);
  FreeAndNil(FComponents);
}

void TkxCustomPropertiesStore::BeforeDestruction() {
  // The form's events must stop pointing at this store's methods before it is destroyed.
  Unhook();
  TComponent::BeforeDestruction();
}

TComponent* TkxCustomPropertiesStore::FindComponentByName(const String& AName) {
  TComponent* root = GetParentComponent() ? GetParentComponent() : GetOwner();
  return root ? root->FindComponent(AName) : nullptr;
}

// Restores the items one after another and carries on past failures; the errors are gathered and
// thrown as a single exception at the end.
void TkxCustomPropertiesStore::RestoreFrom() {
  const String storage_name = GetStorageName();
  owned<TkxStorage> storage(FStorageType == stStream ? NewObject<TkxStorage>(FStorageStream)
                                                     : NewObject<TkxStorage>(storage_name));
  owned<TkxCustomReader> reader;
  switch (FStorageType) {
  case stIniFile:
    reader.reset(NewObject<TkxIniFileReader>(storage_name));
    break;
  case stRegistry:
    reader.reset(NewObject<TkxRegistryReader>(storage_name));
    break;
  case stStream:
    reader.reset(NewObject<TkxStreamReader>(storage_name, FStorageStream));
    break;
  }
  FRestoreErrors.clear();
  // While this is set, RestoreFailed collects errors instead of throwing them.
  FRestoring = true;
  // A handler of a restored value (the component's OnChange) may free the store or an item.
  const detail::object_watch self(this);
  try {
    // The count is read anew on each pass because a handler may remove items.
    for (int i = 0; i < FComponents->GetCount(); ++i) {
      TkxPropertiesStoreComponent* item = FComponents->GetItem(i);
      const detail::object_watch restored(item);
      try {
        item->RestoreFrom(storage.get(), reader.get());
      } catch (const Exception&) {
        // With the store gone its error list is gone too, so the exception goes straight to the
        // caller.
        if (!self.alive()) throw;
        // The section name needs a living item. The empty property name marks a failure of the
        // item as a whole.
        if (restored.alive()) RestoreFailed(item->SectionName(), String());
      }
      // No member may be touched after the store has been freed; the storage and reader are locals
      // and are still released.
      if (!self.alive()) return;
    }
  } catch (...) {
    if (!self.alive()) throw;
    FRestoring = false;
    FRestoreErrors.clear();
    throw;
  }
  FRestoring = false;
  if (FRestoreErrors.empty()) return;
  std::vector<std::exception_ptr> errors;
  // Moved to a local, so the store holds no old errors once the exception below leaves.
  errors.swap(FRestoreErrors);
  // One error for all of them, of the first one's class.
  String message;
  for (const std::exception_ptr& error : errors) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      message += (message.empty() ? String() : String(u"\r\n")) + e.Message();
    }
  }
  try {
    std::rethrow_exception(errors.front());
  } catch (Exception& e) {
    e.SetMessage(message);
    throw;
  }
}

// Call it only while an exception is being handled. It puts the place into the message, as in:
// Cannot restore Width of [Edit1: TkxPropertiesStoreComponent] from "app.ini": followed by the
// original text. The file part is dropped for a stream and the property part when AProperty is
// empty.
void TkxCustomPropertiesStore::RestoreFailed(const String& ASection, const String& AProperty) {
  std::exception_ptr error = std::current_exception();
  try {
    throw;
  } catch (Exception& e) {
    const String storage = FStorageType == stStream ? String() : GetStorageName();
    e.SetMessage(u"Cannot restore " + (AProperty.empty() ? String() : AProperty + u" of ") + u"[" + ASection +
                 u"]" + (storage.empty() ? String() : u" from \"" + storage + u"\"") + u": " + e.Message());
    // Outside the store's RestoreFrom nobody would report a collected error, so it goes on to the
    // caller.
    if (!FRestoring) throw;
  }
  FRestoreErrors.push_back(error);
}

// Writes all items through one storage and one writer. The first item's error ends the run, unlike
// RestoreFrom, which continues with the next item.
void TkxCustomPropertiesStore::StoreTo(bool AReCreate) {
  const String storage_name = GetStorageName();
  owned<TkxStorage> storage(FStorageType == stStream ? NewObject<TkxStorage>(FStorageStream)
                                                     : NewObject<TkxStorage>(storage_name));
  // Without items nothing is written: the file of an earlier run stays as it was.
  if (FComponents->GetCount() == 0) return;
  owned<TkxCustomWriter> writer;
  switch (FStorageType) {
  case stIniFile:
    writer.reset(NewObject<TkxIniFileWriter>(storage_name, AReCreate));
    break;
  case stRegistry:
    writer.reset(NewObject<TkxRegistryWriter>(storage_name, AReCreate));
    break;
  case stStream:
    writer.reset(NewObject<TkxStreamWriter>(storage_name, AReCreate, FStorageStream));
    break;
  }
  // One write of the whole file at the end rather than one per item.
  auto* ini = dynamic_cast<TkxIniFileWriter*>(writer.get());
  if (ini) ini->Hold();
  try {
    FComponents->GetItem(0)->StoreTo(storage.get(), writer.get());
    // Recreating applies to the first item only; the later ones add to what it has written.
    writer->SetReCreate(false);
    for (int i = 1; i < FComponents->GetCount(); ++i)
      FComponents->GetItem(i)->StoreTo(storage.get(), writer.get());
  } catch (...) {
    // What was stored before the error is written, as each item's own write would have done.
    if (ini) {
      // An error from this write is swallowed so that the caller gets the one that stopped the
      // items.
      try {
        ini->Release();
      } catch (...) {
      }
    }
    throw;
  }
  // On the normal path a failed write does reach the caller.
  if (ini) ini->Release();
}

void TkxCustomPropertiesStore::Loaded() {
  TComponent::Loaded();
  // At design time the form's events keep the form's own handlers.
  if (!GetComponentState().Contains(csDesigning)) Hook();
}

// Saves the form's two handlers and puts the store's in their place. A second pass would save
// FormCreate as the form's own handler and make it call itself without end, which FHooked
// prevents. Unless both events exist, neither is replaced.
void TkxCustomPropertiesStore::Hook() {
  TComponent* form = GetOwner();
  if (FHooked || !is_form(form)) return;
  PPropInfo on_create = GetPropInfo(form, kOnCreate, {tkMethod});
  PPropInfo on_destroy = GetPropInfo(form, kOnDestroy, {tkMethod});
  if (!on_create || !on_destroy) return;
  FOnCreateHandler.SetMethod(GetMethodProp(form, on_create));
  FOnDestroyHandler.SetMethod(GetMethodProp(form, on_destroy));
  SetMethodProp(form, on_create, TNotifyEvent(this, &TkxCustomPropertiesStore::FormCreate).AsMethod());
  SetMethodProp(form, on_destroy, TNotifyEvent(this, &TkxCustomPropertiesStore::FormDestroy).AsMethod());
  FHooked = true;
}

// A store freed before its form gives the form its own handlers back.
void TkxCustomPropertiesStore::Unhook() {
  if (!FHooked) return;
  FHooked = false;
  TComponent* form = GetOwner();
  if (!form || form->GetComponentState().Contains(csDestroying)) return;
  auto restore = [&](const char16_t* AName, void (TkxCustomPropertiesStore::*AHook)(TObject*),
                     const TNotifyEvent& ASaved) {
    PPropInfo prop = GetPropInfo(form, AName, {tkMethod});
    // Gives the handler back only if the event still points at this store; one assigned since then
    // is kept.
    if (prop && GetMethodProp(form, prop) == TNotifyEvent(this, AHook).AsMethod())
      SetMethodProp(form, prop, ASaved.AsMethod());
  };
  restore(kOnCreate, &TkxCustomPropertiesStore::FormCreate, FOnCreateHandler);
  restore(kOnDestroy, &TkxCustomPropertiesStore::FormDestroy, FOnDestroyHandler);
}

void TkxCustomPropertiesStore::FormCreate(TObject* Sender) {
  // Restoring comes first, so the form's own handler already sees the restored values.
  if (FActive) RestoreFrom();
  InvokeEvent(FOnCreateHandler, Sender);
}

// The form's own handler may free the store: then there is nothing left to store.
void TkxCustomPropertiesStore::FormDestroy(TObject* Sender) {
  detail::object_watch self(this);
  InvokeEvent(FOnDestroyHandler, Sender);
  // Storing comes after the form's handler, so values changed there are saved too. A stream is not
  // written on its own; that takes a direct call of StoreTo.
  if (self.alive() && FActive && FStorageType != stStream) StoreTo(true);
}

void TkxCustomPropertiesStore::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation != opRemove || GetComponentState().Contains(csDestroying) || !FComponents) return;
  // Runs backwards because freeing an item shifts those behind it, and goes through the whole
  // collection because several items may list the component.
  for (int i = FComponents->GetCount() - 1; i >= 0; --i)
    if (FComponents->GetItem(i)->GetComponent() == AComponent) FComponents->GetItem(i)->Free();
}

KX_CLASS_INFO(TkxPropertiesStore) {
  // By the framework's convention a default only names the value that form streaming may omit, so
  // it has to agree with the field's initial value.
  C.Property(u"Active", &TkxPropertiesStore::GetActive, &TkxPropertiesStore::SetActive).Default(true);
  C.Property(u"Components", &TkxPropertiesStore::GetComponents, &TkxPropertiesStore::SetComponents);
  C.Property(u"StorageName", &TkxPropertiesStore::GetStorageName, &TkxPropertiesStore::SetStorageName);
  C.Property(u"StorageType", &TkxPropertiesStore::GetStorageType, &TkxPropertiesStore::SetStorageType)
      .Default(stIniFile);
}
