/*
 * Keeps a process-wide, mutex-guarded table from interface identifiers to cast functions.
 * GetInterface and Supports look up a caster there and run it on the object; only GetInterface
 * hands out a pointer and takes a reference. The counting in TInterfacedObject then decides when
 * the object is freed.
 */
#include "platform/framework/Interfaces.h"

#include <mutex>
#include <vector>

#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"

namespace {

struct interface_entry {
  TGUID IID;
  detail::interface_caster Caster;
};

// Both statics live inside functions, so the table exists for the first registration whichever
// static initializer runs first.
std::mutex& interfaces_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<interface_entry>& interfaces() {
  static std::vector<interface_entry> entries;
  return entries;
}

} // namespace

bool detail::register_interface(const TGUID& AIID, interface_caster ACaster) {
  std::lock_guard lock(interfaces_mutex());
  for (auto& entry : interfaces())
    if (entry.IID == AIID) {
      entry.Caster = ACaster;
      return true;
    }
  interfaces().push_back({AIID, ACaster});
  return true;
}

detail::interface_caster detail::find_interface(const TGUID& AIID) {
  std::lock_guard lock(interfaces_mutex());
  for (const auto& entry : interfaces())
    if (entry.IID == AIID) return entry.Caster;
  return nullptr;
}

bool TObject::GetInterface(const TGUID& AIID, void** AObj) {
  *AObj = nullptr;
  auto caster = detail::find_interface(AIID);
  if (!caster) return false;
  *AObj = caster(this);
  if (!*AObj) return false;
  // The reference handed out counts, as the platform's interface assignment does.
  if (auto* unknown = dynamic_cast<IInterface*>(this)) unknown->_AddRef();
  return true;
}

bool Supports(TObject* AObject, const TGUID& AIID) {
  if (!AObject) return false;
  auto caster = detail::find_interface(AIID);
  return caster && caster(AObject);
}

KX_CLASS_INFO(TInterfacedObject) {}

HRESULT TInterfacedObject::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}

int TInterfacedObject::_AddRef() { return ++FRefCount; }

int TInterfacedObject::_Release() {
  int result = --FRefCount;
  // Only the local result is used after this, since Free may have destroyed the object.
  if (result == 0) Free();
  return result;
}

void TInterfacedObject::BeforeDestruction() {
  // A count of 0 passes: the last _Release leaves it, and so does an object that was never
  // referenced.
  if (FRefCount != 0) throw EInvalidPointer(u"Invalid pointer operation"); // freed while still referenced
}
