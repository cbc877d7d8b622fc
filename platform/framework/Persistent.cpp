/*
 * Copies one object into another by asking both sides: Assign hands the work to the source's
 * AssignTo, and the base AssignTo ends in a conversion error naming both classes, so a pair works
 * only where a descendant overrides one of the two.
 */
#include "platform/framework/Persistent.h"

#include "platform/framework/Consts.h"

KX_CLASS_INFO(TPersistent) {}

void TPersistent::Assign(TPersistent* ASource) {
  if (ASource)
    ASource->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* ADest) { ADest->AssignError(this); }

void TPersistent::AssignError(TPersistent* ASource) {
  String source = ASource ? ASource->ClassName() : String(u"nil");
  throw EConvertError(Consts::SAssignError, {source, ClassName()});
}

String TPersistent::GetNamePath() {
  String result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    String path = owner->GetNamePath();
    if (!path.empty()) result = path + u"." + result;
  }
  return result;
}

KX_CLASS_INFO(TInterfacedPersistent) {}

void TInterfacedPersistent::AfterConstruction() {
  inherited::AfterConstruction();
  // The owner is looked up once, so GetOwner must already answer by now; an owner without
  // IInterface leaves the pointer null and the counting calls at -1.
  if (TPersistent* owner = GetOwner()) FOwnerInterface = dynamic_cast<IInterface*>(owner);
}

HRESULT TInterfacedPersistent::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}

int TInterfacedPersistent::_AddRef() { return FOwnerInterface ? FOwnerInterface->_AddRef() : -1; }

int TInterfacedPersistent::_Release() { return FOwnerInterface ? FOwnerInterface->_Release() : -1; }
