#pragma once
// The root of the class tree. A class reference (TClass) points to the class's record: its name,
// its parent's record, its virtual constructor, its published properties and its message
// handlers. Each class names itself with KX_CLASS in its body and KX_CLASS_INFO (TypInfo.h) in
// its source file; the record's tables are filled on first use, so no order of static
// initialization matters.

#include <cstdint>
#include <cstring>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/framework/Messages.h"
#include "platform/rtl/String.h"

class TObject;
struct TClassRecord;
using TClass = const TClassRecord*;
struct TPropInfo;
struct TGUID;
template <class T> class TClassBuilder;

namespace detail {

struct class_tables;

// A message handler of one class: the member function is kept as raw bytes and called through
// a trampoline made for its class and message record type.
struct message_handler {
  unsigned Msg = 0;
  void (*Invoke)(const message_handler&, TObject*, TMessage&) = nullptr;
  alignas(void*) unsigned char Method[2 * sizeof(void*)] = {};
};

// One address per creation signature, so a class reference never calls a constructor with the
// arguments of another hierarchy.
template <class Args> inline constexpr char args_tag = 0;

template <class T, class Tuple> struct constructible_from_tuple;
template <class T, class... A>
struct constructible_from_tuple<T, std::tuple<A...>> : std::is_constructible<T, A...> {};

template <class T> TObject* create_instance(const void* AArgs);

template <class T> constexpr TObject* (*create_function())(const void*) {
  if constexpr (!std::is_abstract_v<T> && constructible_from_tuple<T, typename T::TCreateArgs>::value)
    return &create_instance<T>;
  else
    return nullptr;
}

template <class T> void describe_class(class_tables& ATables);

} // namespace detail

// What a class reference points to. Records are constant-initialized; their tables (published
// properties, message handlers) are built once, on first use, parent first.
struct TClassRecord {
  const char16_t* FName;
  TClass FParent;
  void (*FDescribe)(detail::class_tables&);
  TObject* (*FCreate)(const void* AArgs);
  const void* FArgsTag;
  mutable std::once_flag FBuilt;
  mutable detail::class_tables* FTables = nullptr;

  constexpr TClassRecord(const char16_t* AName, TClass AParent, void (*ADescribe)(detail::class_tables&),
                         TObject* (*ACreate)(const void*), const void* AArgsTag)
      : FName(AName), FParent(AParent), FDescribe(ADescribe), FCreate(ACreate), FArgsTag(AArgsTag) {}
  TClassRecord(const TClassRecord&) = delete;
  TClassRecord& operator=(const TClassRecord&) = delete;

  String ClassName() const { return FName; }
  TClass ClassParent() const { return FParent; }
  bool InheritsFrom(TClass AClass) const;
  bool ClassNameIs(StringView AName) const;
  // The record's tables, built on first use.
  const detail::class_tables& Tables() const;
};

// The body of every class below TObject starts with KX_CLASS(Name, Parent).
#define KX_CLASS(Name, Parent)                                                                               \
public:                                                                                                      \
  using inherited = Parent;                                                                                  \
  static const TClassRecord kx_class_record;                                                                 \
  static TClass StaticClass() { return &kx_class_record; }                                                   \
  TClass ClassType() const override { return &kx_class_record; }                                             \
  static void kx_describe_class(TClassBuilder<Name>& C);                                                     \
  template <class> friend void detail::describe_class(detail::class_tables&);                                \
  template <class> friend TObject* detail::create_instance(const void*);                                     \
                                                                                                             \
public:

class TObject {
public:
  // The arguments a class reference passes to the constructors of this hierarchy.
  using TCreateArgs = std::tuple<>;

  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static const TClassRecord kx_class_record;
  static TClass StaticClass() { return &kx_class_record; }
  static void kx_describe_class(TClassBuilder<TObject>& C);

  virtual TClass ClassType() const { return &kx_class_record; }
  String ClassName() const { return ClassType()->ClassName(); }
  TClass ClassParent() const { return ClassType()->ClassParent(); }
  bool InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }
  bool ClassNameIs(StringView AName) const { return ClassType()->ClassNameIs(AName); }

  // Run by the class references and NewObject after the constructor, and by Free before the
  // destructor, while the whole object is alive.
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
  // Frees this object (BeforeDestruction, then the destructor); again while that runs, nothing.
  // For a pointer that may be null, use the static form or FreeAndNil.
  void Free();
  static void Free(TObject* AObject) {
    if (AObject) AObject->Free();
  }

  // Sends a message to the most derived handler registered for its number, else DefaultHandler.
  void Dispatch(TMessage& AMessage);
  template <class M> void Dispatch(M& AMessage) { Dispatch(reinterpret_cast<TMessage&>(AMessage)); }
  virtual void DefaultHandler(TMessage& AMessage);
  // From inside a handler of AClass: the handler that AClass inherits for the message, else
  // DefaultHandler (the platform's "inherited" in a message method).
  void DispatchInherited(TClass AClass, TMessage& AMessage);
  template <class M> void DispatchInherited(TClass AClass, M& AMessage) {
    DispatchInherited(AClass, reinterpret_cast<TMessage&>(AMessage));
  }
  // Whether a handler for the message number is registered for this class or an ancestor.
  bool HandlesMessage(unsigned AMsg) const;

  // The interface table lookup: AObj gets the interface of that identifier, or null.
  bool GetInterface(const TGUID& AIID, void** AObj);
};

template <class T> void FreeAndNil(T*& AObject) {
  static_assert(std::is_base_of_v<TObject, T>, "FreeAndNil frees framework objects");
  T* object = AObject;
  AObject = nullptr;
  TObject::Free(object);
}

// Creates an object and runs its AfterConstruction, as the platform's constructor call does.
template <class T, class... A> T* NewObject(A&&... AArgs) {
  T* object = new T(std::forward<A>(AArgs)...);
  try {
    object->AfterConstruction();
  } catch (...) {
    delete object;
    throw;
  }
  return object;
}

// A class reference typed by a hierarchy: Create calls the most derived constructor of the
// referenced class with that hierarchy's arguments (TComponentClass::Create(AOwner)).
template <class T> class TClassOf {
public:
  TClassOf() = default;
  TClassOf(std::nullptr_t) {}
  TClassOf(TClass AClass);
  template <class D, std::enable_if_t<std::is_base_of_v<T, D>, int> = 0>
  TClassOf(const TClassOf<D>& AOther) : FClass(AOther.Class()) {}

  TClass Class() const { return FClass; }
  operator TClass() const { return FClass; }
  const TClassRecord* operator->() const { return FClass; }
  explicit operator bool() const { return FClass != nullptr; }
  friend bool operator==(const TClassOf& A, const TClassOf& B) { return A.FClass == B.FClass; }

  template <class... A> T* Create(A&&... AArgs) const;

private:
  TClass FClass = nullptr;
};

// Creating an instance through a bare class reference, for classes whose hierarchy takes no
// constructor arguments.
TObject* CreateInstance(TClass AClass);

// The class registry used by streaming: classes found again by name.
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> AClasses);
void UnRegisterClass(TClass AClass);
void UnRegisterClasses(std::initializer_list<TClass> AClasses);
TClass FindClass(const String& AClassName); // raises EClassNotFound
TClass GetClass(const String& AClassName);  // null when not registered
// Class groups matter only to a design environment; there is one group here.
void StartClassGroup(TClass AClass);
void GroupDescendentsWith(TClass AClass, TClass AAncestor);

namespace detail {

[[noreturn]] void raise_cannot_create(TClass AClass);
[[noreturn]] void raise_invalid_class(TClass AClass, TClass ABase);
TObject* create_checked(TClass AClass, const void* AArgsTag, const void* AArgs);

template <class T> TObject* create_instance(const void* AArgs) {
  const auto& args = *static_cast<const typename T::TCreateArgs*>(AArgs);
  T* object = std::apply([](const auto&... a) { return new T(a...); }, args);
  try {
    object->AfterConstruction();
  } catch (...) {
    delete object;
    throw;
  }
  return object;
}

} // namespace detail

template <class T> TClassOf<T>::TClassOf(TClass AClass) : FClass(AClass) {
  if (AClass && !AClass->InheritsFrom(T::StaticClass()))
    detail::raise_invalid_class(AClass, T::StaticClass());
}

template <class T> template <class... A> T* TClassOf<T>::Create(A&&... AArgs) const {
  typename T::TCreateArgs args{std::forward<A>(AArgs)...};
  TObject* object = detail::create_checked(FClass, &detail::args_tag<typename T::TCreateArgs>, &args);
  return static_cast<T*>(object);
}
