/*
 * Builds the tables behind class references, dispatches messages through them, frees and creates
 * objects, and keeps a registry of classes by name. A class starts from its parent's merged tables
 * and then replaces or adds its own entries, so finding a handler is one binary search in a single
 * list. The registry functions share one map, guarded by one mutex.
 */
#include "platform/framework/Object.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/framework/Consts.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rtl.h"

constinit const TClassRecord TObject::kx_class_record{u"TObject", nullptr, &detail::describe_class<TObject>,
                                                      detail::create_function<TObject>(),
                                                      &detail::args_tag<TObject::TCreateArgs>};
void TObject::kx_describe_class(TClassBuilder<TObject>&) {}

bool TClassRecord::InheritsFrom(TClass AClass) const {
  for (TClass c = this; c; c = c->FParent)
    if (c == AClass) return true;
  return false;
}

bool TClassRecord::ClassNameIs(StringView AName) const { return SameText(FName, AName); }

const detail::class_tables& TClassRecord::Tables() const {
  // The parent's tables are built inside this call under the parent's own flag, so the recursion
  // does not wait on itself. If a step throws, the unique_ptr drops the partial tables and the
  // next call starts again.
  std::call_once(FBuilt, [this] {
    auto tables = std::make_unique<detail::class_tables>();
    FDescribe(*tables);
    if (FParent) {
      const detail::class_tables& parent = FParent->Tables();
      tables->Props = parent.Props;
      tables->Handlers = parent.Handlers;
    }
    for (auto& prop : tables->OwnProps) {
      // A property published again (to change its default or storage) keeps its place.
      auto same = std::find_if(tables->Props.begin(), tables->Props.end(),
                               [&](PPropInfo p) { return SameText(p->Name, prop->Name); });
      if (same != tables->Props.end()) {
        prop->NameIndex = (*same)->NameIndex;
        *same = prop.get();
      } else {
        // With inherited properties at 0 and 1, republishing the second gives the new record index
        // 1 and its slot, while a new name gets index 2.
        prop->NameIndex = static_cast<int>(tables->Props.size());
        tables->Props.push_back(prop.get());
      }
    }
    // Inserting at the lower bound keeps the list sorted by message number, which find_handler
    // relies on. The list points into OwnHandlers, so that container must stay unchanged
    // afterwards.
    for (const auto& handler : tables->OwnHandlers) {
      auto at = std::lower_bound(tables->Handlers.begin(), tables->Handlers.end(), handler.Msg,
                                 [](const detail::message_handler* h, unsigned msg) { return h->Msg < msg; });
      if (at != tables->Handlers.end() && (*at)->Msg == handler.Msg)
        *at = &handler;
      else
        tables->Handlers.insert(at, &handler);
    }
    // Records live as long as the program; their tables too.
    FTables = tables.release();
  });
  return *FTables;
}

namespace {
// The objects whose Free runs on this thread, by address; each is marked while its Free runs.
thread_local std::vector<std::uintptr_t> objects_being_freed;
struct being_freed {
  explicit being_freed(std::uintptr_t AObject) : Object(AObject) { objects_being_freed.push_back(AObject); }
  ~being_freed() { std::erase(objects_being_freed, Object); }
  being_freed(const being_freed&) = delete;
  being_freed& operator=(const being_freed&) = delete;
  std::uintptr_t Object;
};
} // namespace

void TObject::Free() {
  // A handler that the object raises as it goes and that frees it again frees nothing: it goes on.
  const auto self = reinterpret_cast<std::uintptr_t>(this);
  if (std::find(objects_being_freed.begin(), objects_being_freed.end(), self) != objects_being_freed.end()) return;
  // The mark outlives the object: its destructor runs after the delete and uses only the stored
  // address. It also clears the address when BeforeDestruction throws, so a later Free is not
  // ignored.
  const being_freed mark(self);
  BeforeDestruction();
  delete this;
}

namespace {

const detail::message_handler* find_handler(TClass AClass, unsigned AMsg) {
  if (!AClass) return nullptr;
  const auto& handlers = AClass->Tables().Handlers;
  auto at = std::lower_bound(handlers.begin(), handlers.end(), AMsg,
                             [](const detail::message_handler* h, unsigned msg) { return h->Msg < msg; });
  return at != handlers.end() && (*at)->Msg == AMsg ? *at : nullptr;
}

} // namespace

void TObject::Dispatch(TMessage& AMessage) {
  if (const auto* handler = find_handler(ClassType(), AMessage.Msg))
    handler->Invoke(*handler, this, AMessage);
  else
    DefaultHandler(AMessage);
}

void TObject::DefaultHandler(TMessage&) {}

// The search starts above AClass, not above the object's own class. Starting from ClassType()
// would find the calling handler again and recurse without end.
void TObject::DispatchInherited(TClass AClass, TMessage& AMessage) {
  if (const auto* handler = find_handler(AClass ? AClass->ClassParent() : nullptr, AMessage.Msg))
    handler->Invoke(*handler, this, AMessage);
  else
    DefaultHandler(AMessage);
}

bool TObject::HandlesMessage(unsigned AMsg) const { return find_handler(ClassType(), AMsg) != nullptr; }

// --- creation -------------------------------------------------------------------------------

void detail::raise_cannot_create(TClass AClass) {
  throw EInvalidOperation(Consts::SCannotCreateInstance, {AClass ? AClass->ClassName() : String(u"nil")});
}

void detail::raise_invalid_class(TClass, TClass) { throw EInvalidCast(Consts::SInvalidClassTypecast); }

TObject* detail::create_checked(TClass AClass, const void* AArgsTag, const void* AArgs) {
  // AArgs is untyped, so the equal tag is what shows that the tuple has the type FCreate casts it
  // to. FCreate is null for abstract classes and for those their tuple cannot construct.
  if (!AClass || !AClass->FCreate || AClass->FArgsTag != AArgsTag) raise_cannot_create(AClass);
  return AClass->FCreate(AArgs);
}

TObject* CreateInstance(TClass AClass) {
  std::tuple<> args;
  return detail::create_checked(AClass, &detail::args_tag<std::tuple<>>, &args);
}

// --- class registry -------------------------------------------------------------------------

namespace {

// Names are ordered without regard to case, so "tbutton" finds "TButton", and names differing only
// in case collide.
struct text_less {
  bool operator()(const String& A, const String& B) const { return CompareText(A, B) < 0; }
};

std::mutex& registry_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<String, TClass, text_less>& registry() {
  static std::map<String, TClass, text_less> classes;
  return classes;
}

} // namespace

void RegisterClass(TClass AClass) {
  std::lock_guard lock(registry_mutex());
  auto [at, added] = registry().emplace(AClass->ClassName(), AClass);
  // Registering the same class twice changes nothing; a different class under a taken name raises
  // and the first entry stays.
  if (!added && at->second != AClass) throw EFilerError(Consts::SDuplicateClass, {AClass->ClassName()});
}

// RegisterClass takes the non-recursive mutex itself, so it must not be held here. If one class
// raises, those before it stay registered.
void RegisterClasses(std::initializer_list<TClass> AClasses) {
  for (TClass c : AClasses) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
  std::lock_guard lock(registry_mutex());
  auto at = registry().find(AClass->ClassName());
  // A class whose name belongs to another class must not remove that one's entry.
  if (at != registry().end() && at->second == AClass) registry().erase(at);
}

void UnRegisterClasses(std::initializer_list<TClass> AClasses) {
  for (TClass c : AClasses) UnRegisterClass(c);
}

TClass GetClass(const String& AClassName) {
  std::lock_guard lock(registry_mutex());
  auto at = registry().find(AClassName);
  return at != registry().end() ? at->second : nullptr;
}

TClass FindClass(const String& AClassName) {
  TClass result = GetClass(AClassName);
  if (!result) throw EClassNotFound(Consts::SClassNotFound, {AClassName});
  return result;
}

void StartClassGroup(TClass) {}
void GroupDescendentsWith(TClass, TClass) {}
