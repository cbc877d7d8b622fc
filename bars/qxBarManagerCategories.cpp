#include "bars/qxBarManagerCategories.h"

#include "bars/qxBarManager.h"
#include "bars/qxBarStrs.h"

KX_CLASS_INFO(TqxBarManagerCategories) {}

TqxBarManagerCategories::TqxBarManagerCategories(TqxBarManager* AOwner) : FOwner(AOwner) {
  if (!FOwner->GetComponentState().Contains(csLoading))
    Add(kxTranslatedResString(&qxSBAR_DEFAULTCATEGORYNAME));
}
