#pragma once
// Run-time type information: type infos of property types, the published properties of each
// class (in declaration order, inherited ones first) and their access by name and kind.
//
// A class publishes in its source file:
//   KX_CLASS_INFO(TFoo) {
//     C.Property(u"Count", &TFoo::GetCount, &TFoo::SetCount).Default(0);
//     C.Message(WM_PAINT, &TFoo::WMPaint);
//   }

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/framework/Events.h"
#include "platform/framework/Object.h"
#include "platform/framework/Sets.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

KX_DECLARE_EXCEPTION(EPropertyConvertError, Exception);

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
  tkClassRef,
  tkPointer,
  tkProcedure
};
using TTypeKinds = TSet<TTypeKind>;
enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

inline const TTypeKinds tkAny = TTypeKinds::FromBits((std::uint64_t(1) << (tkProcedure + 1)) - 1);
inline const TTypeKinds tkProperties =
    tkAny - TTypeKinds{tkMethod, tkUnknown, tkArray, tkRecord, tkInterface};
inline const TTypeKinds tkOrdinal = {tkInteger, tkChar, tkEnumeration, tkSet, tkWChar};
inline const TTypeKinds tkStrings = {tkString, tkLString, tkWString, tkUString};

// What a method made from a callable (MakeMethodCalling) tells the callable at a call: whether the
// handler of this event may answer (a parameter it may set, or a Boolean result), and the way to
// give the answer other than the one the event came with.
struct TMethodCall {
  bool Answerable = false;
  // Each parameter the handler may set takes another value: a Boolean the opposite, a number,
  // character, key or enumeration 0 (1 where it was 0), a text none (or OtherText where it had
  // none), a variant Null (or OtherText where it had none), an object reference nil; a Boolean
  // result is True. Other parameters are left alone.
  std::function<void()> GiveOtherAnswer;
  // The text a handler gives where it was given none (an error's text, say, that a box then shows).
  static constexpr const char16_t* OtherText = u"the handler's own text";
};

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  String Name;
  TOrdType OrdType = otSLong;
  std::int64_t MinValue = 0;
  std::int64_t MaxValue = 0;
  std::vector<String> NameList;        // an enumeration's identifiers, in value order
  const TTypeInfo* CompType = nullptr; // a set's element type
  TFloatType FloatType = ftDouble;
  TClass ClassType = nullptr; // a class type's class
  // A method type's maker of methods of its own signature from a callable: the method calls it,
  // leaves the arguments as they came unless the callable gives the other answer, and answers a
  // value-initialized result.
  TMethod (*MethodCalling)(std::function<void(TMethodCall&)> ACallable) = nullptr;
};
using PTypeInfo = const TTypeInfo*;

constexpr std::int32_t NoDefault = INT32_MIN;

namespace detail {

// How a property's value is read and written, by representation; a property answers only for
// its own kind.
struct prop_accessor {
  virtual ~prop_accessor() = default;
  virtual bool readable() const = 0;
  virtual bool writable() const = 0;
  virtual std::int64_t get_ord(TObject*) const { return 0; }
  virtual void set_ord(TObject*, std::int64_t) const {}
  virtual double get_float(TObject*) const { return 0; }
  virtual void set_float(TObject*, double) const {}
  virtual String get_str(TObject*) const { return {}; }
  virtual void set_str(TObject*, const String&) const {}
  virtual TObject* get_obj(TObject*) const { return nullptr; }
  virtual void set_obj(TObject*, TObject*) const {}
  virtual TMethod get_method(TObject*) const { return {}; }
  virtual bool set_method(TObject*, const TMethod&) const { return false; }
  virtual Variant get_variant(TObject*) const { return {}; }
  virtual void set_variant(TObject*, const Variant&) const {}
};

} // namespace detail

struct TPropInfo {
  PTypeInfo PropType = nullptr;
  String Name;
  int NameIndex = 0;
  std::int32_t Default = NoDefault;
  bool StoredConst = true;
  std::function<bool(TObject*)> StoredFunc;
  std::shared_ptr<const detail::prop_accessor> Access;
};
using PPropInfo = const TPropInfo*;
using TPropList = std::vector<PPropInfo>;

namespace detail {

struct class_tables {
  std::vector<std::unique_ptr<TPropInfo>> OwnProps;
  std::vector<message_handler> OwnHandlers;
  TPropList Props;                              // inherited first, by NameIndex
  std::vector<const message_handler*> Handlers; // sorted by message number, most derived wins
};

PTypeInfo make_enum_type_info(const char16_t* AName, const char* AIdentifiers, std::vector<String>* AOut);
PTypeInfo make_type_info(TTypeKind AKind, const char16_t* AName);

// Type info of a property type; types outside the built-in ones provide
// kx_type_info(T*) found by argument-dependent lookup.
template <class T, class = void> struct type_info_of {
  static PTypeInfo get() { return kx_type_info(static_cast<T*>(nullptr)); }
};

PTypeInfo ordinal_type_info(TTypeKind AKind, const char16_t* AName, TOrdType AOrdType, std::int64_t AMin,
                            std::int64_t AMax);
PTypeInfo float_type_info(const char16_t* AName, TFloatType AFloatType);
PTypeInfo boolean_type_info();
PTypeInfo set_type_info(PTypeInfo AElement);
PTypeInfo class_type_info(TClass AClass);
PTypeInfo method_type_info(TMethod (*AMethodCalling)(std::function<void(TMethodCall&)>));

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
         !std::is_same_v<T, char16_t>) struct type_info_of<T> {
  static PTypeInfo get() {
    if constexpr (sizeof(T) == 8) {
      static PTypeInfo info = ordinal_type_info(tkInt64, std::is_signed_v<T> ? u"Int64" : u"UInt64", otSLong,
                                                std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
      return info;
    } else {
      constexpr TOrdType ord = sizeof(T) == 1   ? (std::is_signed_v<T> ? otSByte : otUByte)
                               : sizeof(T) == 2 ? (std::is_signed_v<T> ? otSWord : otUWord)
                                                : (std::is_signed_v<T> ? otSLong : otULong);
      static PTypeInfo info = ordinal_type_info(tkInteger, u"Integer", ord, std::numeric_limits<T>::min(),
                                                std::numeric_limits<T>::max());
      return info;
    }
  }
};
template <> struct type_info_of<bool> {
  static PTypeInfo get() { return boolean_type_info(); }
};
template <> struct type_info_of<char> {
  static PTypeInfo get() {
    static PTypeInfo info = ordinal_type_info(tkChar, u"AnsiChar", otUByte, 0, 255);
    return info;
  }
};
template <> struct type_info_of<char16_t> {
  static PTypeInfo get() {
    static PTypeInfo info = ordinal_type_info(tkWChar, u"Char", otUWord, 0, 65535);
    return info;
  }
};
template <> struct type_info_of<float> {
  static PTypeInfo get() { return float_type_info(u"Single", ftSingle); }
};
template <> struct type_info_of<double> {
  static PTypeInfo get() { return float_type_info(u"Double", ftDouble); }
};
template <> struct type_info_of<long double> {
  static PTypeInfo get() { return float_type_info(u"Extended", ftExtended); }
};
template <> struct type_info_of<String> {
  static PTypeInfo get() {
    static PTypeInfo info = make_type_info(tkUString, u"string");
    return info;
  }
};
template <> struct type_info_of<std::string> {
  static PTypeInfo get() {
    static PTypeInfo info = make_type_info(tkLString, u"AnsiString");
    return info;
  }
};
template <> struct type_info_of<Currency> {
  static PTypeInfo get() { return float_type_info(u"Currency", ftCurr); }
};
template <> struct type_info_of<Variant> {
  static PTypeInfo get() {
    static PTypeInfo info = make_type_info(tkVariant, u"Variant");
    return info;
  }
};
template <class E> struct type_info_of<TSet<E>> {
  static PTypeInfo get() {
    static PTypeInfo info = set_type_info(type_info_of<E>::get());
    return info;
  }
};
template <class T>
requires std::is_base_of_v<TObject, T>
struct type_info_of<T*> {
  static PTypeInfo get() { return class_type_info(T::StaticClass()); }
};
// A parameter's other answer (answer_param); can_answer tells whether it has one.
template <class T> bool can_answer(const T& AValue) {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, String> ||
                std::is_same_v<T, Variant>)
    return true;
  else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_pointer_t<T>>)
    return AValue != nullptr;
  else
    return false;
}
template <class T> void give_other_answer(T& AValue) {
  if constexpr (std::is_same_v<T, bool>)
    AValue = !AValue;
  else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
    AValue = AValue == T() ? static_cast<T>(1) : T();
  else if constexpr (std::is_same_v<T, String>)
    AValue = AValue.empty() ? String(TMethodCall::OtherText) : String();
  else if constexpr (std::is_same_v<T, Variant>)
    AValue = AValue.IsNull() || AValue.IsEmpty() ? Variant(String(TMethodCall::OtherText)) : Null();
  else if constexpr (std::is_pointer_v<T>)
    AValue = nullptr;
}
// Only what the handler may set: a parameter passed by a reference it may write through.
template <class P> constexpr bool settable_v = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
template <class P> bool can_answer_param(P& AValue) {
  if constexpr (settable_v<P>)
    return can_answer<std::remove_cvref_t<P>>(AValue);
  else
    return false;
}
template <class P> void answer_param(P& AValue) {
  if constexpr (settable_v<P>)
    if (can_answer<std::remove_cvref_t<P>>(AValue)) give_other_answer<std::remove_cvref_t<P>>(AValue);
}

template <class R, class... A> struct type_info_of<TDelegate<R(A...)>> {
  static TMethod method_calling(std::function<void(TMethodCall&)> ACallable) {
    return TDelegate<R(A...)>([ACallable = std::move(ACallable)](A... AArgs) -> R {
      bool answered = false;
      TMethodCall call;
      call.Answerable = std::is_same_v<R, bool> || (can_answer_param<A>(AArgs) || ...);
      call.GiveOtherAnswer = [&] {
        if (answered) return;
        answered = true;
        (answer_param<A>(AArgs), ...);
      };
      ACallable(call);
      if constexpr (std::is_same_v<R, bool>)
        return answered;
      else if constexpr (!std::is_void_v<R>)
        return R();
    }).AsMethod();
  }
  // One type info per signature: a method made from it fits every event of that signature.
  static PTypeInfo get() {
    static PTypeInfo info = method_type_info(&method_calling);
    return info;
  }
};

} // namespace detail

template <class T> PTypeInfo TypeInfo() { return detail::type_info_of<std::remove_cv_t<T>>::get(); }

// An enumeration with its type info: KX_ENUM(TAlign, alNone, alTop, alBottom). Its storage is a
// whole int, so a value beyond its names (read from a damaged file, say) can be held and refused.
#define KX_ENUM(Name, ...)                                                                                   \
  enum Name : int { __VA_ARGS__ };                                                                           \
  KX_ENUM_TYPE_INFO(Name, __VA_ARGS__)
// Type info for an enumeration declared elsewhere (its values must count from 0).
#define KX_ENUM_TYPE_INFO(Name, ...)                                                                         \
  inline PTypeInfo kx_type_info(Name*) {                                                                     \
    static PTypeInfo info = ::detail::make_enum_type_info(u"" #Name, #__VA_ARGS__, nullptr);                 \
    return info;                                                                                             \
  }

// --- property access --------------------------------------------------------------------------

namespace detail {

template <class T> constexpr bool is_set_v = false;
template <class E> constexpr bool is_set_v<TSet<E>> = true;
template <class T> constexpr bool is_delegate_v = false;
template <class S> constexpr bool is_delegate_v<TDelegate<S>> = true;
template <class T> constexpr bool is_object_ptr_v = false;
template <class T> constexpr bool is_object_ptr_v<T*> = std::is_base_of_v<TObject, T>;

[[noreturn]] void raise_wrong_class(TObject* AValue);

template <class C, class T, class G, class S> struct typed_accessor final : prop_accessor {
  G FGetter;
  S FSetter;
  typed_accessor(G AGetter, S ASetter) : FGetter(AGetter), FSetter(ASetter) {}

  static constexpr bool has_getter = !std::is_same_v<G, std::nullptr_t>;
  static constexpr bool has_setter = !std::is_same_v<S, std::nullptr_t>;

  bool readable() const override { return has_getter; }
  bool writable() const override { return has_setter; }

  T read(TObject* AInstance) const {
    if constexpr (has_getter)
      return std::invoke(FGetter, static_cast<C*>(AInstance));
    else
      return T{};
  }
  void write(TObject* AInstance, const T& AValue) const {
    if constexpr (std::is_member_object_pointer_v<S>)
      std::invoke(FSetter, static_cast<C*>(AInstance)) = AValue;
    else if constexpr (has_setter)
      std::invoke(FSetter, static_cast<C*>(AInstance), AValue);
  }

  std::int64_t get_ord(TObject* AInstance) const override {
    if constexpr (is_set_v<T>)
      return static_cast<std::int64_t>(read(AInstance).Bits());
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
      return static_cast<std::int64_t>(read(AInstance));
    else
      return 0;
  }
  void set_ord(TObject* AInstance, std::int64_t AValue) const override {
    if constexpr (is_set_v<T>)
      write(AInstance, T::FromBits(static_cast<std::uint64_t>(AValue)));
    else if constexpr (std::is_same_v<T, bool>)
      write(AInstance, AValue != 0);
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
      write(AInstance, static_cast<T>(AValue));
  }
  double get_float(TObject* AInstance) const override {
    if constexpr (std::is_floating_point_v<T>)
      return static_cast<double>(read(AInstance));
    else if constexpr (std::is_same_v<T, Currency>)
      return read(AInstance).ToDouble();
    else
      return 0;
  }
  void set_float(TObject* AInstance, double AValue) const override {
    if constexpr (std::is_floating_point_v<T>)
      write(AInstance, static_cast<T>(AValue));
    else if constexpr (std::is_same_v<T, Currency>)
      write(AInstance, Currency(AValue));
  }
  Variant get_variant(TObject* AInstance) const override {
    if constexpr (std::is_same_v<T, Variant>)
      return read(AInstance);
    else
      return {};
  }
  void set_variant(TObject* AInstance, const Variant& AValue) const override {
    if constexpr (std::is_same_v<T, Variant>) write(AInstance, AValue);
  }
  String get_str(TObject* AInstance) const override {
    if constexpr (std::is_same_v<T, String>)
      return read(AInstance);
    else if constexpr (std::is_same_v<T, std::string>)
      return UTF8ToString(read(AInstance));
    else
      return {};
  }
  void set_str(TObject* AInstance, const String& AValue) const override {
    if constexpr (std::is_same_v<T, String>)
      write(AInstance, AValue);
    else if constexpr (std::is_same_v<T, std::string>)
      write(AInstance, StringToUTF8(AValue));
  }
  TObject* get_obj(TObject* AInstance) const override {
    if constexpr (is_object_ptr_v<T>)
      return read(AInstance);
    else
      return nullptr;
  }
  void set_obj(TObject* AInstance, TObject* AValue) const override {
    if constexpr (is_object_ptr_v<T>) {
      auto* typed = dynamic_cast<T>(AValue);
      if (AValue && !typed) raise_wrong_class(AValue);
      write(AInstance, typed);
    }
  }
  TMethod get_method(TObject* AInstance) const override {
    if constexpr (is_delegate_v<T>)
      return read(AInstance).AsMethod();
    else
      return {};
  }
  bool set_method(TObject* AInstance, const TMethod& AValue) const override {
    if constexpr (is_delegate_v<T>) {
      T event;
      if (!event.SetMethod(AValue)) return false;
      write(AInstance, event);
      return true;
    } else {
      return false;
    }
  }
};

template <class C> std::function<bool(TObject*)> stored_function(bool (C::*AFunc)() const) {
  return [AFunc](TObject* AInstance) { return (static_cast<C*>(AInstance)->*AFunc)(); };
}
template <class C> std::function<bool(TObject*)> stored_function(bool (C::*AFunc)()) {
  return [AFunc](TObject* AInstance) { return (static_cast<C*>(AInstance)->*AFunc)(); };
}

} // namespace detail

// Refines a property while its class is described.
class TPropBuilder {
public:
  explicit TPropBuilder(TPropInfo& AInfo) : FInfo(AInfo) {}
  template <class V> TPropBuilder& Default(V AValue) {
    if constexpr (detail::is_set_v<V>)
      FInfo.Default = static_cast<std::int32_t>(AValue.Bits());
    else
      FInfo.Default = static_cast<std::int32_t>(AValue);
    return *this;
  }
  TPropBuilder& NoDefault() {
    FInfo.Default = ::NoDefault;
    return *this;
  }
  TPropBuilder& Stored(bool AStored) {
    FInfo.StoredConst = AStored;
    FInfo.StoredFunc = nullptr;
    return *this;
  }
  template <class F> TPropBuilder& Stored(F AFunc) {
    if constexpr (std::is_member_function_pointer_v<F>)
      FInfo.StoredFunc = detail::stored_function(AFunc);
    else
      FInfo.StoredFunc = AFunc;
    return *this;
  }

private:
  TPropInfo& FInfo;
};

template <class C> class TClassBuilder {
public:
  explicit TClassBuilder(detail::class_tables& ATables) : FTables(ATables) {}

  // A published property. The getter and setter are member functions, a field, or callables
  // taking the object (and the value); nullptr leaves the property read-only (or write-only).
  template <class G, class S = std::nullptr_t>
  TPropBuilder Property(const char16_t* AName, G AGetter, S ASetter = nullptr) {
    using T = std::remove_cvref_t<std::invoke_result_t<G, C*>>;
    auto info = std::make_unique<TPropInfo>();
    info->PropType = TypeInfo<T>();
    info->Name = AName;
    info->Access = std::make_shared<detail::typed_accessor<C, T, G, S>>(AGetter, ASetter);
    FTables.OwnProps.push_back(std::move(info));
    return TPropBuilder(*FTables.OwnProps.back());
  }

  // A message handler; M is TMessage or a message record of the same layout.
  template <class M, class D>
  requires std::is_base_of_v<D, C>
  void Message(unsigned AMsg, void (D::*AHandler)(M&)) {
    using P = void (D::*)(M&);
    static_assert(sizeof(P) <= sizeof(detail::message_handler::Method));
    detail::message_handler handler;
    handler.Msg = AMsg;
    std::memcpy(handler.Method, &AHandler, sizeof(P));
    handler.Invoke = [](const detail::message_handler& AHandler, TObject* AObject, TMessage& AMessage) {
      P method;
      std::memcpy(&method, AHandler.Method, sizeof(P));
      (static_cast<D*>(static_cast<C*>(AObject))->*method)(reinterpret_cast<M&>(AMessage));
    };
    FTables.OwnHandlers.push_back(handler);
  }

private:
  detail::class_tables& FTables;
};

namespace detail {
template <class T> void describe_class(class_tables& ATables) {
  TClassBuilder<T> builder(ATables);
  T::kx_describe_class(builder);
}
} // namespace detail

// Defines a class's record; the block that follows describes its published properties and
// message handlers (it may stay empty).
#define KX_CLASS_INFO(Name)                                                                                  \
  constinit const TClassRecord Name::kx_class_record{                                                        \
      u"" #Name, &Name::inherited::kx_class_record, &::detail::describe_class<Name>,                         \
      ::detail::create_function<Name>(), &::detail::args_tag<Name::TCreateArgs>};                            \
  void Name::kx_describe_class([[maybe_unused]] TClassBuilder<Name>& C)

// --- the platform's property routines ------------------------------------------------------

PPropInfo GetPropInfo(TClass AClass, const String& APropName, TTypeKinds AKinds = tkAny);
PPropInfo GetPropInfo(const TObject* AInstance, const String& APropName, TTypeKinds AKinds = tkAny);
// Published properties in declaration order, inherited ones first.
TPropList GetPropList(TClass AClass, TTypeKinds AKinds = tkAny);
TPropList GetPropList(const TObject* AInstance, TTypeKinds AKinds = tkAny);
bool IsPublishedProp(TClass AClass, const String& APropName);
bool IsPublishedProp(const TObject* AInstance, const String& APropName);
bool PropIsType(TClass AClass, const String& APropName, TTypeKind AKind);
bool PropIsType(const TObject* AInstance, const String& APropName, TTypeKind AKind);
TTypeKind PropType(TClass AClass, const String& APropName);
TTypeKind PropType(const TObject* AInstance, const String& APropName);
bool IsStoredProp(TObject* AInstance, PPropInfo APropInfo);
bool IsStoredProp(TObject* AInstance, const String& APropName);

std::int64_t GetOrdProp(TObject* AInstance, PPropInfo APropInfo);
std::int64_t GetOrdProp(TObject* AInstance, const String& APropName);
void SetOrdProp(TObject* AInstance, PPropInfo APropInfo, std::int64_t AValue);
void SetOrdProp(TObject* AInstance, const String& APropName, std::int64_t AValue);
String GetEnumProp(TObject* AInstance, PPropInfo APropInfo);
String GetEnumProp(TObject* AInstance, const String& APropName);
void SetEnumProp(TObject* AInstance, PPropInfo APropInfo, const String& AValue);
void SetEnumProp(TObject* AInstance, const String& APropName, const String& AValue);
String GetSetProp(TObject* AInstance, PPropInfo APropInfo, bool ABrackets = false);
String GetSetProp(TObject* AInstance, const String& APropName, bool ABrackets = false);
void SetSetProp(TObject* AInstance, PPropInfo APropInfo, const String& AValue);
void SetSetProp(TObject* AInstance, const String& APropName, const String& AValue);
String GetStrProp(TObject* AInstance, PPropInfo APropInfo);
String GetStrProp(TObject* AInstance, const String& APropName);
void SetStrProp(TObject* AInstance, PPropInfo APropInfo, const String& AValue);
void SetStrProp(TObject* AInstance, const String& APropName, const String& AValue);
double GetFloatProp(TObject* AInstance, PPropInfo APropInfo);
double GetFloatProp(TObject* AInstance, const String& APropName);
void SetFloatProp(TObject* AInstance, PPropInfo APropInfo, double AValue);
void SetFloatProp(TObject* AInstance, const String& APropName, double AValue);
std::int64_t GetInt64Prop(TObject* AInstance, PPropInfo APropInfo);
std::int64_t GetInt64Prop(TObject* AInstance, const String& APropName);
void SetInt64Prop(TObject* AInstance, PPropInfo APropInfo, std::int64_t AValue);
void SetInt64Prop(TObject* AInstance, const String& APropName, std::int64_t AValue);
TObject* GetObjectProp(TObject* AInstance, PPropInfo APropInfo, TClass AMinClass = nullptr);
TObject* GetObjectProp(TObject* AInstance, const String& APropName, TClass AMinClass = nullptr);
void SetObjectProp(TObject* AInstance, PPropInfo APropInfo, TObject* AValue);
void SetObjectProp(TObject* AInstance, const String& APropName, TObject* AValue);
TClass GetObjectPropClass(PPropInfo APropInfo);
TClass GetObjectPropClass(TObject* AInstance, const String& APropName);
Variant GetVariantProp(TObject* AInstance, PPropInfo APropInfo);
Variant GetVariantProp(TObject* AInstance, const String& APropName);
void SetVariantProp(TObject* AInstance, PPropInfo APropInfo, const Variant& AValue);
void SetVariantProp(TObject* AInstance, const String& APropName, const Variant& AValue);
TMethod GetMethodProp(TObject* AInstance, PPropInfo APropInfo);
// A method of the event type ATypeInfo's own signature that calls ACallable: any event property can
// be given a handler without naming its signature. The second form lets the callable give the
// other answer (TMethodCall).
TMethod MakeMethodCalling(PTypeInfo ATypeInfo, std::function<void()> ACallable);
TMethod MakeMethodCalling(PTypeInfo ATypeInfo, std::function<void(TMethodCall&)> ACallable);
TMethod GetMethodProp(TObject* AInstance, const String& APropName);
void SetMethodProp(TObject* AInstance, PPropInfo APropInfo, const TMethod& AValue);
void SetMethodProp(TObject* AInstance, const String& APropName, const TMethod& AValue);

// Enumeration identifiers and values; GetEnumValue answers -1 for an unknown name.
String GetEnumName(PTypeInfo ATypeInfo, int AValue);
int GetEnumValue(PTypeInfo ATypeInfo, const String& AName);
// Set text: "a,b" (or "[a,b]"); an unknown element raises "Invalid property element: %s".
String SetToString(PTypeInfo ASetType, std::int64_t AValue, bool ABrackets = false);
std::int64_t StringToSet(PTypeInfo ASetType, const String& AValue);
