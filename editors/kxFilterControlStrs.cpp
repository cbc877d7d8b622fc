/*
 * Hands the filter control's strings to the resource string repository and takes them back. The
 * unit record at the end drives both: its first function registers the product name together with
 * add_strings, its second removes the product by name. The constants come from the header, so a
 * new string needs a declaration there and a line in add_strings here.
 */
#include "editors/kxFilterControlStrs.h"

namespace {

// Given to the repository by address, and fills the product it is handed. The constants stand in
// the order of their offsets in the header, 0 to 34, which makes a forgotten one easy to spot.
void add_strings(TqxProductResourceStrings* AProduct) {
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoolOperatorAnd);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoolOperatorOr);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoolOperatorNotAnd);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterBoolOperatorNotOr);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterRootButtonCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterAddCondition);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterAddGroup);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterRemoveRow);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterClearAll);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterFooterAddCondition);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterGroupCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterRootGroupCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlNullString);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterErrorBuilding);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogInvalidValue);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogUse);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogSingleCharacter);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogCharactersSeries);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogOperationAnd);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogOperationOr);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterDialogRows);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogNewFile);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogOpenDialogCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogSaveDialogCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogActionSaveCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogActionSaveHint);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogActionOpenCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogActionOpenHint);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogActionApplyCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogActionOkCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogActionCancelCaption);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogFileExt);
  KX_ADD_RESOURCESTRING(AProduct, kxSFilterControlDialogFileFilter);
}

} // namespace

// The product name is all the removal has to go by, so both functions must spell it alike. The
// repository instance is fetched inside the functions, when they run, and not while this constant
// is being initialized.
const TqxUnit kxFilterControlStrsUnit = {
    u"kxFilterControlStrs",
    [] { qxResourceStringsRepositoryInstance()->RegisterProduct(u"StravoFilterControl", &add_strings); },
    [] { qxResourceStringsRepositoryInstance()->UnRegisterProduct(u"StravoFilterControl"); }};
