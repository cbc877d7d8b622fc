#pragma once
// Events are delegates of an object and a method (the platform's "of object" procedures): they
// are assigned, compared, cleared and saved in a type-erased TMethod. A delegate may also hold
// any callable; such a delegate equals only its own copies.

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

class TObject;

namespace detail {
template <class S> inline constexpr char signature_tag = 0;
}

// A method reference without its signature: what published method properties carry.
class TMethod {
public:
  TMethod() = default;
  TMethod(std::nullptr_t) {}

  bool Assigned() const { return FInvoker != nullptr; }
  explicit operator bool() const { return Assigned(); }
  // The object the method is bound to (null for a free callable).
  void* Data() const { return FData; }
  friend bool operator==(const TMethod& A, const TMethod& B) {
    return A.FInvoker == B.FInvoker && A.FData == B.FData && A.FClosure == B.FClosure &&
           std::memcmp(A.FCode, B.FCode, sizeof A.FCode) == 0;
  }

private:
  template <class> friend class TDelegate;
  using invoker_type = void (*)();

  void* FData = nullptr;
  alignas(void*) unsigned char FCode[2 * sizeof(void*)] = {};
  std::shared_ptr<void> FClosure;
  invoker_type FInvoker = nullptr;
  const void* FSignature = nullptr;
};

template <class S> class TDelegate;

template <class R, class... Args> class TDelegate<R(Args...)> {
public:
  TDelegate() = default;
  TDelegate(std::nullptr_t) {}

  // An object and one of its methods (or a method of one of its ancestors).
  template <class C, class M, class MR>
  requires std::is_base_of_v<M, C> TDelegate(C* AObject, MR (M::*AMethod)(Args...)) {
    bind_member<M>(static_cast<M*>(AObject), AMethod);
  }
  template <class C, class M, class MR>
  requires std::is_base_of_v<M, C> TDelegate(C* AObject, MR (M::*AMethod)(Args...) const) {
    bind_member<M>(static_cast<M*>(AObject), AMethod);
  }
  // Any other callable: a lambda, a function.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, TDelegate> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
           std::is_invocable_v<std::decay_t<F>&, Args...>) TDelegate(F&& ACallable) {
    using Fn = std::decay_t<F>;
    FMethod.FClosure = std::make_shared<Fn>(std::forward<F>(ACallable));
    FMethod.FInvoker = reinterpret_cast<TMethod::invoker_type>(&invoke_closure<Fn>);
    FMethod.FSignature = &detail::signature_tag<R(Args...)>;
  }

  bool Assigned() const { return FMethod.Assigned(); }
  explicit operator bool() const { return Assigned(); }
  void Clear() { FMethod = TMethod(); }
  friend bool operator==(const TDelegate& A, const TDelegate& B) { return A.FMethod == B.FMethod; }
  friend bool operator==(const TDelegate& A, std::nullptr_t) { return !A.Assigned(); }

  // Calling an unassigned event does nothing (and answers a value-initialized result).
  R operator()(Args... AArgs) const {
    if (!FMethod.FInvoker) {
      if constexpr (!std::is_void_v<R>)
        return R();
      else
        return;
    }
    auto invoker = reinterpret_cast<R (*)(const TMethod&, Args...)>(FMethod.FInvoker);
    return invoker(FMethod, std::forward<Args>(AArgs)...);
  }

  const TMethod& AsMethod() const { return FMethod; }
  // False when AMethod was made for another signature (then the delegate is left unchanged).
  bool SetMethod(const TMethod& AMethod) {
    if (AMethod.Assigned() && AMethod.FSignature != &detail::signature_tag<R(Args...)>) return false;
    FMethod = AMethod;
    return true;
  }
  static bool Accepts(const TMethod& AMethod) {
    return !AMethod.Assigned() || AMethod.FSignature == &detail::signature_tag<R(Args...)>;
  }

private:
  template <class M, class P> void bind_member(M* AObject, P AMethod) {
    static_assert(sizeof(P) <= sizeof(TMethod::FCode));
    FMethod.FData = AObject;
    std::memcpy(FMethod.FCode, &AMethod, sizeof(P));
    FMethod.FInvoker = reinterpret_cast<TMethod::invoker_type>(&invoke_member<M, P>);
    FMethod.FSignature = &detail::signature_tag<R(Args...)>;
  }
  template <class M, class P> static R invoke_member(const TMethod& AMethod, Args... AArgs) {
    P method;
    std::memcpy(&method, AMethod.FCode, sizeof(P));
    if constexpr (std::is_void_v<R>)
      (static_cast<M*>(AMethod.FData)->*method)(std::forward<Args>(AArgs)...);
    else
      return static_cast<R>((static_cast<M*>(AMethod.FData)->*method)(std::forward<Args>(AArgs)...));
  }
  template <class Fn> static R invoke_closure(const TMethod& AMethod, Args... AArgs) {
    // A handler may clear or replace its own event while it runs: it stays alive till it returns.
    const std::shared_ptr<void> keep = AMethod.FClosure;
    Fn& callable = *static_cast<Fn*>(keep.get());
    if constexpr (std::is_void_v<R>)
      callable(std::forward<Args>(AArgs)...);
    else
      return static_cast<R>(callable(std::forward<Args>(AArgs)...));
  }

  TMethod FMethod;
};

// Procedures of object, the usual shape of an event.
template <class... Args> using TMethodEvent = TDelegate<void(Args...)>;

using TNotifyEvent = TMethodEvent<TObject*>;

// Fires an event when it is assigned.
template <class E, class... A> void InvokeEvent(const E& AEvent, A&&... AArgs) {
  if (AEvent) AEvent(std::forward<A>(AArgs)...);
}
