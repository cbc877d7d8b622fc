/*
 * Defines interfaces named by GUID, the casts between them, and counted references. KX_INTERFACE
 * parses the identifier at compile time and registers a cast function during static
 * initialization, so the lookup behind QueryInterface can turn an identifier into a dynamic_cast.
 * The Supports templates cast directly and leave the count alone. TInterfaceRef pairs one _AddRef
 * with one _Release, which is what keeps a TInterfacedObject alive.
 */
#pragma once
// Interfaces are abstract classes; a query for one is a dynamic_cast. Each interface that the
// system names by identifier declares it with KX_INTERFACE, which also lets QueryInterface find
// it by that identifier.

#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/framework/Object.h"
#include "platform/rtl/windef.h"

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::uint8_t D4[8] = {};

  friend constexpr bool operator==(const TGUID& A, const TGUID& B) {
    if (A.D1 != B.D1 || A.D2 != B.D2 || A.D3 != B.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (A.D4[i] != B.D4[i]) return false;
    return true;
  }
  // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", checked at compile time where constant.
  static constexpr TGUID Parse(const char* AText) {
    TGUID result;
    // The opening brace is optional; from here both lambdas move pos on through the text.
    int pos = AText[0] == '{' ? 1 : 0;
    auto hex = [&](int ADigits) {
      // Each digit shifts the value by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
      std::uint32_t value = 0;
      for (int i = 0; i < ADigits; ++i) {
        char c = AText[pos++];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        // A throw cannot be part of a constant expression, so in a constexpr initializer a bad
        // digit stops the build. A text that ends early fails here too, on its terminating zero.
        if (digit < 0) throw "invalid GUID";
        value = value * 16 + static_cast<std::uint32_t>(digit);
      }
      return value;
    };
    auto dash = [&] {
      if (AText[pos++] != '-') throw "invalid GUID";
    };
    result.D1 = hex(8);
    dash();
    result.D2 = static_cast<std::uint16_t>(hex(4));
    dash();
    result.D3 = static_cast<std::uint16_t>(hex(4));
    dash();
    // The last two groups fill D4 in text order, two bytes before the dash and six after it.
    result.D4[0] = static_cast<std::uint8_t>(hex(2));
    result.D4[1] = static_cast<std::uint8_t>(hex(2));
    dash();
    for (int i = 2; i < 8; ++i) result.D4[i] = static_cast<std::uint8_t>(hex(2));
    return result;
  }
};
using TIID = TGUID;
using REFIID = const TGUID&;

namespace detail {
using interface_caster = void* (*)(TObject*);
bool register_interface(const TGUID& AIID, interface_caster ACaster);
interface_caster find_interface(const TGUID& AIID);
template <class I> void* cast_to_interface(TObject* AObject) {
  return static_cast<void*>(dynamic_cast<I*>(AObject));
}
} // namespace detail

// In an interface's body: KX_INTERFACE(IFoo, "{...}").
#define KX_INTERFACE(Name, Guid)                                                                             \
public:                                                                                                      \
  static constexpr TGUID IID = TGUID::Parse(Guid);                                                           \
  inline static const bool kx_interface_registered =                                                         \
      ::detail::register_interface(IID, &::detail::cast_to_interface<Name>);

class IInterface {
  KX_INTERFACE(IInterface, "{00000000-0000-0000-C000-000000000046}")
  virtual HRESULT QueryInterface(const TGUID& AIID, void** AObj) = 0;
  virtual int _AddRef() = 0;
  virtual int _Release() = 0;

protected:
  virtual ~IInterface() = default;
};
using IUnknown = IInterface;

// The object's interface of type I (as the platform's "as"/Supports), or null.
template <class I> I* Supports(TObject* AObject) { return dynamic_cast<I*>(AObject); }
template <class I> bool Supports(TObject* AObject, I*& AIntf) {
  AIntf = dynamic_cast<I*>(AObject);
  return AIntf != nullptr;
}
template <class I, class J> bool Supports(J* AIntf, I*& AResult) {
  AResult = dynamic_cast<I*>(AIntf);
  return AResult != nullptr;
}
bool Supports(TObject* AObject, const TGUID& AIID);

// An interface reference that counts, for the objects whose lifetime their references decide.
template <class I> class TInterfaceRef {
public:
  TInterfaceRef() = default;
  TInterfaceRef(std::nullptr_t) {}
  TInterfaceRef(I* AIntf) : FIntf(AIntf) {
    if (FIntf) FIntf->_AddRef();
  }
  TInterfaceRef(const TInterfaceRef& AOther) : TInterfaceRef(AOther.FIntf) {}
  TInterfaceRef(TInterfaceRef&& AOther) noexcept : FIntf(std::exchange(AOther.FIntf, nullptr)) {}
  ~TInterfaceRef() { Reset(); }
  // AOther is already a counted copy or a moved value, and after the swap its destructor releases
  // the old reference. Counting comes before releasing, so assigning the object already held does
  // not let its count reach 0.
  TInterfaceRef& operator=(TInterfaceRef AOther) noexcept {
    std::swap(FIntf, AOther.FIntf);
    return *this;
  }
  void Reset() {
    // Cleared before the release, since _Release may free an object whose destructor comes back to
    // this reference.
    if (I* intf = std::exchange(FIntf, nullptr)) intf->_Release();
  }
  I* Get() const { return FIntf; }
  I* operator->() const { return FIntf; }
  explicit operator bool() const { return FIntf != nullptr; }
  friend bool operator==(const TInterfaceRef& A, const TInterfaceRef& B) { return A.FIntf == B.FIntf; }

private:
  I* FIntf = nullptr;
};

// Counted: freed when its last reference is released.
class TInterfacedObject : public TObject, public IInterface {
  KX_CLASS(TInterfacedObject, TObject)
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;
  int _AddRef() override;
  int _Release() override;
  int RefCount() const { return FRefCount.load(); }
  void BeforeDestruction() override;

protected:
  // Starts at 0: the creator holds no reference, so the first TInterfaceRef brings it to 1 and its
  // release frees the object.
  std::atomic<int> FRefCount{0};
};
