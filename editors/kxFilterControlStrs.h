/*
 * Gives every filter control string a name and a number counted up from kxFilterControlStrsBase,
 * and declares the unit that registers them. The offsets run from 0 to 34 without a gap or a
 * repeat. Only names and numbers stand here, not the texts.
 */
#pragma once
// The filter control's strings: connectives, row commands, group captions, the custom filter dialog
// and the filter builder's actions and files. Registered as the product "StravoFilterControl".

#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"

// Each offset may be used once: two names with the same offset would stand for the same number. An
// entry's number is the base plus its offset, so kxSFilterClearAll is the base plus 8.
KX_RESOURCESTRING(kxSFilterBoolOperatorAnd, kxFilterControlStrsBase + 0);
KX_RESOURCESTRING(kxSFilterBoolOperatorOr, kxFilterControlStrsBase + 1);
KX_RESOURCESTRING(kxSFilterBoolOperatorNotAnd, kxFilterControlStrsBase + 2);
KX_RESOURCESTRING(kxSFilterBoolOperatorNotOr, kxFilterControlStrsBase + 3);
KX_RESOURCESTRING(kxSFilterRootButtonCaption, kxFilterControlStrsBase + 4);
KX_RESOURCESTRING(kxSFilterAddCondition, kxFilterControlStrsBase + 5);
KX_RESOURCESTRING(kxSFilterAddGroup, kxFilterControlStrsBase + 6);
KX_RESOURCESTRING(kxSFilterRemoveRow, kxFilterControlStrsBase + 7);
KX_RESOURCESTRING(kxSFilterClearAll, kxFilterControlStrsBase + 8);
KX_RESOURCESTRING(kxSFilterFooterAddCondition, kxFilterControlStrsBase + 9);
KX_RESOURCESTRING(kxSFilterGroupCaption, kxFilterControlStrsBase + 10);
KX_RESOURCESTRING(kxSFilterRootGroupCaption, kxFilterControlStrsBase + 11);
KX_RESOURCESTRING(kxSFilterControlNullString, kxFilterControlStrsBase + 12);
KX_RESOURCESTRING(kxSFilterErrorBuilding, kxFilterControlStrsBase + 13);
KX_RESOURCESTRING(kxSFilterDialogCaption, kxFilterControlStrsBase + 14);
KX_RESOURCESTRING(kxSFilterDialogInvalidValue, kxFilterControlStrsBase + 15);
KX_RESOURCESTRING(kxSFilterDialogUse, kxFilterControlStrsBase + 16);
KX_RESOURCESTRING(kxSFilterDialogSingleCharacter, kxFilterControlStrsBase + 17);
KX_RESOURCESTRING(kxSFilterDialogCharactersSeries, kxFilterControlStrsBase + 18);
KX_RESOURCESTRING(kxSFilterDialogOperationAnd, kxFilterControlStrsBase + 19);
KX_RESOURCESTRING(kxSFilterDialogOperationOr, kxFilterControlStrsBase + 20);
KX_RESOURCESTRING(kxSFilterDialogRows, kxFilterControlStrsBase + 21);
// From here on the prefix is kxSFilterControlDialog, while offsets 14 to 21 use kxSFilterDialog.
// Both groups have a caption, at 14 and at 22, so a mixed-up prefix can still compile and name the
// wrong string.
KX_RESOURCESTRING(kxSFilterControlDialogCaption, kxFilterControlStrsBase + 22);
KX_RESOURCESTRING(kxSFilterControlDialogNewFile, kxFilterControlStrsBase + 23);
KX_RESOURCESTRING(kxSFilterControlDialogOpenDialogCaption, kxFilterControlStrsBase + 24);
KX_RESOURCESTRING(kxSFilterControlDialogSaveDialogCaption, kxFilterControlStrsBase + 25);
KX_RESOURCESTRING(kxSFilterControlDialogActionSaveCaption, kxFilterControlStrsBase + 26);
KX_RESOURCESTRING(kxSFilterControlDialogActionSaveHint, kxFilterControlStrsBase + 27);
KX_RESOURCESTRING(kxSFilterControlDialogActionOpenCaption, kxFilterControlStrsBase + 28);
KX_RESOURCESTRING(kxSFilterControlDialogActionOpenHint, kxFilterControlStrsBase + 29);
KX_RESOURCESTRING(kxSFilterControlDialogActionApplyCaption, kxFilterControlStrsBase + 30);
KX_RESOURCESTRING(kxSFilterControlDialogActionOkCaption, kxFilterControlStrsBase + 31);
KX_RESOURCESTRING(kxSFilterControlDialogActionCancelCaption, kxFilterControlStrsBase + 32);
KX_RESOURCESTRING(kxSFilterControlDialogFileExt, kxFilterControlStrsBase + 33);
// The last offset in use. The block takes 35 numbers from the base, and a further string would get
// offset 35.
KX_RESOURCESTRING(kxSFilterControlDialogFileFilter, kxFilterControlStrsBase + 34);

extern const TqxUnit kxFilterControlStrsUnit;
