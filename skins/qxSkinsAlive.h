#pragma once
// A weak link held for a scope. A handler the engine calls out to may destroy the window, and the
// engine frees the window's controller with it: the engine goes on only while the object lives.

#include "foundation/kxClassesBases.h"

namespace qx_skin_detail {

class Alive {
public:
  explicit Alive(TObject* AObject) : FLink(kxNewObjectLink(AObject)) {}
  ~Alive() { kxFreeObjectLink(FLink); }
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
  explicit operator bool() const { return FLink && FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

} // namespace qx_skin_detail
