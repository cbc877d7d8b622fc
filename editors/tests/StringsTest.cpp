/*
 * Holds the expected texts of three string products and compares them with what the resource
 * repository gives. Each table lists its strings in registration order, and one shared check walks
 * it, looking at the text, the identifier and the entry in the product. A row's place therefore
 * matters as much as its content: the identifier is expected to be the product's base plus the
 * row's index. The last test starts and ends the units itself and sees that the products come and
 * go with them.
 */
#include "editors/kxDataConsts.h"
#include "editors/kxEditConsts.h"
#include "editors/kxFilterControlStrs.h"
#include "editors/tests/TestSupport.h"
#include "foundation/qxHooks.h"
#include "foundation/qxResourceStrings.h"

#include <set>

namespace {

// One expected string. The name finds the entry in its product, the record's address leads to its
// text and identifier, and the text is what must come out. A new string needs a row at the place
// where its identifier falls, since that is worked out from the row's index.
struct TableRow {
  // Spelled exactly like the record's variable; the product is searched by this text, and failures
  // are reported with it.
  const char16_t* Name;
  // The address of the record itself, not a copy, so the check can ask whether the product holds
  // this very object.
  PResStringRec Record;
  const char16_t* Text;
};

// The texts exactly as the string tables must hold them, in registration order.
const TableRow kDataTable[] = {
    {u"kxSDataReadError", &kxSDataReadError, u"Stream read error"},
    {u"kxSDataWriteError", &kxSDataWriteError, u"Stream write error"},
    {u"kxSDataItemExistError", &kxSDataItemExistError, u"Item already exists"},
    {u"kxSDataRecordIndexError", &kxSDataRecordIndexError, u"RecordIndex out of range"},
    {u"kxSDataItemIndexError", &kxSDataItemIndexError, u"ItemIndex out of range"},
    {u"kxSDataProviderModeError", &kxSDataProviderModeError,
     u"This operation is not supported in provider mode"},
    {u"kxSDataInvalidStreamFormat", &kxSDataInvalidStreamFormat, u"Invalid stream format"},
    {u"kxSDataRowIndexError", &kxSDataRowIndexError, u"RowIndex out of range"},
    {u"kxSDataCustomDataSourceInvalidCompare", &kxSDataCustomDataSourceInvalidCompare,
     u"GetInfoForCompare not implemented"},
    {u"kxSDBDetailFilterControllerNotFound", &kxSDBDetailFilterControllerNotFound,
     u"DetailFilterController not found"},
    {u"kxSDBNotInGridMode", &kxSDBNotInGridMode, u"DataController not in GridMode"},
    {u"kxSDBKeyFieldNotFound", &kxSDBKeyFieldNotFound, u"Key Field not found"},
};

// Some texts occur more than once, such as True for kxSEditCheckBoxChecked and for kxSTextTrue.
// They are still separate strings with their own records and identifiers, so such rows must not be
// merged. A row with an empty text counts like the others: leaving it out would shift the
// identifiers expected for the rows after it. The %s places, the & before a letter and the bar
// between a name and its description are part of the text and are compared with it.
const TableRow kEditTable[] = {
    {u"kxSEditButtonCancel", &kxSEditButtonCancel, u"Cancel"},
    {u"kxSEditButtonOK", &kxSEditButtonOK, u"OK"},
    {u"kxSEditDateConvertError", &kxSEditDateConvertError, u"Could not convert to date"},
    {u"kxSEditInvalidRepositoryItem", &kxSEditInvalidRepositoryItem,
     u"The repository item is not acceptable"},
    {u"kxSEditNumericValueConvertError", &kxSEditNumericValueConvertError,
     u"Could not convert to numeric value"},
    {u"kxSEditPopupCircularReferencingError", &kxSEditPopupCircularReferencingError,
     u"Circular referencing is not allowed"},
    {u"kxSEditPostError", &kxSEditPostError, u"An error occured during posting edit value"},
    {u"kxSEditTimeConvertError", &kxSEditTimeConvertError, u"Could not convert to time"},
    {u"kxSEditValidateErrorText", &kxSEditValidateErrorText,
     u"Invalid input value. Use escape key to abandon changes"},
    {u"kxSEditValueOutOfBounds", &kxSEditValueOutOfBounds, u"Value out of bounds"},
    {u"kxSEditCheckBoxChecked", &kxSEditCheckBoxChecked, u"True"},
    {u"kxSEditCheckBoxGrayed", &kxSEditCheckBoxGrayed, u""},
    {u"kxSEditCheckBoxUnchecked", &kxSEditCheckBoxUnchecked, u"False"},
    {u"kxSRadioGroupDefaultCaption", &kxSRadioGroupDefaultCaption, u""},
    {u"kxSTextTrue", &kxSTextTrue, u"True"},
    {u"kxSTextFalse", &kxSTextFalse, u"False"},
    {u"kxSBlobButtonOK", &kxSBlobButtonOK, u"&OK"},
    {u"kxSBlobButtonCancel", &kxSBlobButtonCancel, u"&Cancel"},
    {u"kxSBlobButtonClose", &kxSBlobButtonClose, u"&Close"},
    {u"kxSBlobMemo", &kxSBlobMemo, u"(MEMO)"},
    {u"kxSBlobMemoEmpty", &kxSBlobMemoEmpty, u"(memo)"},
    {u"kxSBlobPicture", &kxSBlobPicture, u"(PICTURE)"},
    {u"kxSBlobPictureEmpty", &kxSBlobPictureEmpty, u"(picture)"},
    {u"kxSMenuItemCaptionCut", &kxSMenuItemCaptionCut, u"Cu&t"},
    {u"kxSMenuItemCaptionCopy", &kxSMenuItemCaptionCopy, u"&Copy"},
    {u"kxSMenuItemCaptionPaste", &kxSMenuItemCaptionPaste, u"&Paste"},
    {u"kxSMenuItemCaptionDelete", &kxSMenuItemCaptionDelete, u"&Delete"},
    {u"kxSMenuItemCaptionLoad", &kxSMenuItemCaptionLoad, u"&Load..."},
    {u"kxSMenuItemCaptionSave", &kxSMenuItemCaptionSave, u"Save &As..."},
    {u"kxSDatePopupClear", &kxSDatePopupClear, u"Clear"},
    {u"kxSDatePopupNow", &kxSDatePopupNow, u"Now"},
    {u"kxSDatePopupOK", &kxSDatePopupOK, u"OK"},
    {u"kxSDatePopupToday", &kxSDatePopupToday, u"Today"},
    {u"kxSDateError", &kxSDateError, u"Invalid Date"},
    {u"skxSCalcError", &skxSCalcError, u"Error"},
    {u"skxSHyperLinkPrefix", &skxSHyperLinkPrefix, u"http://"},
    {u"skxSHyperLinkDoubleSlash", &skxSHyperLinkDoubleSlash, u"//"},
    {u"kxNavigatorHint_First", &kxNavigatorHint_First, u"First record"},
    {u"kxNavigatorHint_Prior", &kxNavigatorHint_Prior, u"Prior record"},
    {u"kxNavigatorHint_PriorPage", &kxNavigatorHint_PriorPage, u"Prior page"},
    {u"kxNavigatorHint_Next", &kxNavigatorHint_Next, u"Next record"},
    {u"kxNavigatorHint_NextPage", &kxNavigatorHint_NextPage, u"Next page"},
    {u"kxNavigatorHint_Last", &kxNavigatorHint_Last, u"Last record"},
    {u"kxNavigatorHint_Insert", &kxNavigatorHint_Insert, u"Insert record"},
    {u"kxNavigatorHint_Append", &kxNavigatorHint_Append, u"Append record"},
    {u"kxNavigatorHint_Delete", &kxNavigatorHint_Delete, u"Delete record"},
    {u"kxNavigatorHint_Edit", &kxNavigatorHint_Edit, u"Edit record"},
    {u"kxNavigatorHint_Post", &kxNavigatorHint_Post, u"Post edit"},
    {u"kxNavigatorHint_Cancel", &kxNavigatorHint_Cancel, u"Cancel edit"},
    {u"kxNavigatorHint_Refresh", &kxNavigatorHint_Refresh, u"Refresh data"},
    {u"kxNavigatorHint_SaveBookmark", &kxNavigatorHint_SaveBookmark, u"Save Bookmark"},
    {u"kxNavigatorHint_GotoBookmark", &kxNavigatorHint_GotoBookmark, u"Goto Bookmark"},
    {u"kxNavigatorHint_Filter", &kxNavigatorHint_Filter, u"Filter data"},
    {u"kxNavigator_DeleteRecordQuestion", &kxNavigator_DeleteRecordQuestion, u"Delete record?"},
    {u"kxNavigatorInfoPanelDefaultDisplayMask", &kxNavigatorInfoPanelDefaultDisplayMask,
     u"[RecordIndex] of [RecordCount]"},
    {u"skxSEditRepositoryBlobItem", &skxSEditRepositoryBlobItem, u"BlobEdit|Represents the BLOB editor"},
    {u"skxSEditRepositoryButtonItem", &skxSEditRepositoryButtonItem,
     u"ButtonEdit|Represents an edit control with embedded buttons"},
    {u"skxSEditRepositoryCalcItem", &skxSEditRepositoryCalcItem,
     u"CalcEdit|Represents an edit control with a dropdown calculator window"},
    {u"skxSEditRepositoryCheckBoxItem", &skxSEditRepositoryCheckBoxItem,
     u"CheckBox|Represents a check box control that allows selecting an option"},
    {u"skxSEditRepositoryComboBoxItem", &skxSEditRepositoryComboBoxItem,
     u"ComboBox|Represents the combo box editor"},
    {u"skxSEditRepositoryCurrencyItem", &skxSEditRepositoryCurrencyItem,
     u"CurrencyEdit|Represents an editor enabling editing currency data"},
    {u"skxSEditRepositoryDateItem", &skxSEditRepositoryDateItem,
     u"DateEdit|Represents an edit control with a dropdown calendar"},
    {u"skxSEditRepositoryHyperLinkItem", &skxSEditRepositoryHyperLinkItem,
     u"HyperLink|Represents a text editor with hyperlink functionality"},
    {u"skxSEditRepositoryImageComboBoxItem", &skxSEditRepositoryImageComboBoxItem,
     u"ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown "
     u"window"},
    {u"skxSEditRepositoryImageItem", &skxSEditRepositoryImageItem, u"Image|Represents an image editor"},
    {u"skxSEditRepositoryLookupComboBoxItem", &skxSEditRepositoryLookupComboBoxItem,
     u"LookupComboBox|Represents a lookup combo box control"},
    {u"skxSEditRepositoryMaskItem", &skxSEditRepositoryMaskItem,
     u"MaskEdit|Represents a generic masked edit control."},
    {u"skxSEditRepositoryMemoItem", &skxSEditRepositoryMemoItem,
     u"Memo|Represents an edit control that allows editing memo data"},
    {u"skxSEditRepositoryMRUItem", &skxSEditRepositoryMRUItem,
     u"MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a "
     u"dropdown window"},
    {u"skxSEditRepositoryPopupItem", &skxSEditRepositoryPopupItem,
     u"PopupEdit|Represents an edit control with a dropdown list"},
    {u"skxSEditRepositorySpinItem", &skxSEditRepositorySpinItem, u"SpinEdit|Represents a spin editor"},
    {u"skxSEditRepositoryRadioGroupItem", &skxSEditRepositoryRadioGroupItem,
     u"RadioGroup|Represents a group of radio buttons"},
    {u"skxSEditRepositoryTextItem", &skxSEditRepositoryTextItem,
     u"TextEdit|Represents a single line text editor"},
    {u"skxSEditRepositoryTimeItem", &skxSEditRepositoryTimeItem,
     u"TimeEdit|Represents an editor displaying time values"},
    {u"skxRegExprLine", &skxRegExprLine, u"Line"},
    {u"skxRegExprChar", &skxRegExprChar, u"Char"},
    {u"skxRegExprNotAssignedSourceStream", &skxRegExprNotAssignedSourceStream,
     u"The source stream is not assigned"},
    {u"skxRegExprEmptySourceStream", &skxRegExprEmptySourceStream, u"The source stream is empty"},
    {u"skxRegExprCantUsePlusQuantifier", &skxRegExprCantUsePlusQuantifier,
     u"The '+' quantifier cannot be applied here"},
    {u"skxRegExprCantUseStarQuantifier", &skxRegExprCantUseStarQuantifier,
     u"The '*' quantifier cannot be applied here"},
    {u"skxRegExprCantCreateEmptyAlt", &skxRegExprCantCreateEmptyAlt, u"The alternative should not be empty"},
    {u"skxRegExprCantCreateEmptyBlock", &skxRegExprCantCreateEmptyBlock, u"The block should not be empty"},
    {u"skxRegExprIllegalSymbol", &skxRegExprIllegalSymbol, u"Illegal '%s'"},
    {u"skxRegExprIllegalQuantifier", &skxRegExprIllegalQuantifier, u"Illegal quantifier '%s'"},
    {u"skxRegExprNotSupportQuantifier", &skxRegExprNotSupportQuantifier,
     u"The parameter quantifiers are not supported"},
    {u"skxRegExprIllegalIntegerValue", &skxRegExprIllegalIntegerValue, u"Illegal integer value"},
    {u"skxRegExprTooBigReferenceNumber", &skxRegExprTooBigReferenceNumber, u"Too big reference number"},
    {u"skxRegExprCantCreateEmptyEnum", &skxRegExprCantCreateEmptyEnum, u"Can't create empty enumeration"},
    {u"skxRegExprSubrangeOrder", &skxRegExprSubrangeOrder,
     u"The starting character of the subrange must be less than the finishing one"},
    {u"skxRegExprHexNumberExpected0", &skxRegExprHexNumberExpected0, u"Hexadecimal number expected"},
    {u"skxRegExprHexNumberExpected", &skxRegExprHexNumberExpected,
     u"Hexadecimal number expected but '%s' found"},
    {u"skxRegExprMissing", &skxRegExprMissing, u"Missing '%s'"},
    {u"skxRegExprUnnecessary", &skxRegExprUnnecessary, u"Unnecessary '%s'"},
    {u"skxRegExprIncorrectSpace", &skxRegExprIncorrectSpace,
     u"The space character is not allowed after '\\'"},
    {u"skxRegExprNotCompiled", &skxRegExprNotCompiled, u"Regular expression is not compiled"},
    {u"skxRegExprIncorrectParameterQuantifier", &skxRegExprIncorrectParameterQuantifier,
     u"Incorrect parameter quantifier"},
    {u"skxRegExprCantUseParameterQuantifier", &skxRegExprCantUseParameterQuantifier,
     u"The parameter quantifier cannot be applied here"},
    {u"skxMaskEditRegExprError", &skxMaskEditRegExprError, u"Regular expression errors:"},
    {u"skxMaskEditInvalidEditValue", &skxMaskEditInvalidEditValue, u"The edit value is invalid"},
    {u"skxMaskEditNoMask", &skxMaskEditNoMask, u"None"},
    {u"skxMaskEditIllegalFileFormat", &skxMaskEditIllegalFileFormat, u"Illegal file format"},
    {u"skxMaskEditEmptyMaskCollectionFile", &skxMaskEditEmptyMaskCollectionFile,
     u"The mask collection file is empty"},
    {u"skxMaskEditMaskCollectionFiles", &skxMaskEditMaskCollectionFiles, u"Mask collection files"},
    {u"kxSSpinEditInvalidNumericValue", &kxSSpinEditInvalidNumericValue, u"Invalid numeric value"},
    {u"sqxAlertWindowNavigationPanelDefaultDisplayMask", &sqxAlertWindowNavigationPanelDefaultDisplayMask,
     u"[MessageIndex] of [MessageCount]"},
    {u"sqxAlertWindowPreviousMessage", &sqxAlertWindowPreviousMessage, u"Previous message"},
    {u"sqxAlertWindowNextMessage", &sqxAlertWindowNextMessage, u"Next message"},
    {u"sqxAlertWindowPin", &sqxAlertWindowPin, u"Pin"},
    {u"sqxAlertWindowClose", &sqxAlertWindowClose, u"Close"},
    {u"sqxAlertWindowDropdown", &sqxAlertWindowDropdown, u"Show Drop-down Menu"},
    {u"sqxBreadcrumbEditInvalidPath", &sqxBreadcrumbEditInvalidPath,
     u"Cannot find \"%s\". Check the spelling and try again."},
    {u"sqxColorGalleryThemeColors", &sqxColorGalleryThemeColors, u"Theme Colors"},
    {u"sqxColorGalleryStandardColors", &sqxColorGalleryStandardColors, u"Standard Colors"},
};

// The identifiers here start again from this product's own base, so the first row is the base
// itself and kxSFilterAddCondition, the sixth row, is the base plus 5. Texts such as AND and OR
// stand twice, once for the condition tree and once for the dialog, each with its own record. The
// extension flt is repeated in the new file's name, the default extension and the file filter, so
// a change to it touches three rows.
const TableRow kFilterControlTable[] = {
    {u"kxSFilterBoolOperatorAnd", &kxSFilterBoolOperatorAnd, u"AND"},
    {u"kxSFilterBoolOperatorOr", &kxSFilterBoolOperatorOr, u"OR"},
    {u"kxSFilterBoolOperatorNotAnd", &kxSFilterBoolOperatorNotAnd, u"NOT AND"},
    {u"kxSFilterBoolOperatorNotOr", &kxSFilterBoolOperatorNotOr, u"NOT OR"},
    {u"kxSFilterRootButtonCaption", &kxSFilterRootButtonCaption, u"Filter"},
    {u"kxSFilterAddCondition", &kxSFilterAddCondition, u"Add &Condition"},
    {u"kxSFilterAddGroup", &kxSFilterAddGroup, u"Add &Group"},
    {u"kxSFilterRemoveRow", &kxSFilterRemoveRow, u"&Remove Row"},
    {u"kxSFilterClearAll", &kxSFilterClearAll, u"Clear &All"},
    {u"kxSFilterFooterAddCondition", &kxSFilterFooterAddCondition,
     u"press the button to add a new condition"},
    {u"kxSFilterGroupCaption", &kxSFilterGroupCaption, u"applies to the following conditions"},
    {u"kxSFilterRootGroupCaption", &kxSFilterRootGroupCaption, u"<root>"},
    {u"kxSFilterControlNullString", &kxSFilterControlNullString, u"<empty>"},
    {u"kxSFilterErrorBuilding", &kxSFilterErrorBuilding, u"Can't build filter from source"},
    {u"kxSFilterDialogCaption", &kxSFilterDialogCaption, u"Custom Filter"},
    {u"kxSFilterDialogInvalidValue", &kxSFilterDialogInvalidValue, u"Invalid value"},
    {u"kxSFilterDialogUse", &kxSFilterDialogUse, u"Use"},
    {u"kxSFilterDialogSingleCharacter", &kxSFilterDialogSingleCharacter,
     u"to represent any single character"},
    {u"kxSFilterDialogCharactersSeries", &kxSFilterDialogCharactersSeries,
     u"to represent any series of characters"},
    {u"kxSFilterDialogOperationAnd", &kxSFilterDialogOperationAnd, u"AND"},
    {u"kxSFilterDialogOperationOr", &kxSFilterDialogOperationOr, u"OR"},
    {u"kxSFilterDialogRows", &kxSFilterDialogRows, u"Show rows where:"},
    {u"kxSFilterControlDialogCaption", &kxSFilterControlDialogCaption, u"Filter builder"},
    {u"kxSFilterControlDialogNewFile", &kxSFilterControlDialogNewFile, u"untitled.flt"},
    {u"kxSFilterControlDialogOpenDialogCaption", &kxSFilterControlDialogOpenDialogCaption,
     u"Open an existing filter"},
    {u"kxSFilterControlDialogSaveDialogCaption", &kxSFilterControlDialogSaveDialogCaption,
     u"Save the active filter to file"},
    {u"kxSFilterControlDialogActionSaveCaption", &kxSFilterControlDialogActionSaveCaption, u"&Save As..."},
    {u"kxSFilterControlDialogActionSaveHint", &kxSFilterControlDialogActionSaveHint,
     u"Save As|Saves the active filter with a new name"},
    {u"kxSFilterControlDialogActionOpenCaption", &kxSFilterControlDialogActionOpenCaption, u"&Open..."},
    {u"kxSFilterControlDialogActionOpenHint", &kxSFilterControlDialogActionOpenHint,
     u"Open|Opens an existing filter"},
    {u"kxSFilterControlDialogActionApplyCaption", &kxSFilterControlDialogActionApplyCaption, u"&Apply"},
    {u"kxSFilterControlDialogActionOkCaption", &kxSFilterControlDialogActionOkCaption, u"OK"},
    {u"kxSFilterControlDialogActionCancelCaption", &kxSFilterControlDialogActionCancelCaption, u"Cancel"},
    {u"kxSFilterControlDialogFileExt", &kxSFilterControlDialogFileExt, u"flt"},
    {u"kxSFilterControlDialogFileFilter", &kxSFilterControlDialogFileFilter, u"Filters (*.flt)|*.flt"},
};

// Adds nothing to the base fixture; it gives the tests below a group name of their own.
class EditorStrings : public EditorsTest {};

} // namespace

// Compares in both directions: the count shows a string that the product has and the table lacks,
// and the search by name shows one that the table has and the product lacks. Then it makes sure
// that the three products do not share identifiers.
TEST_F(EditorStrings, ProductsListEveryStringWithItsTableText) {
  TqxResourceStringsRepository* repository = qxResourceStringsRepositoryInstance();
  // The checks for one product. It returns nothing, as ASSERT requires, and a failed ASSERT leaves
  // only this call, so the remaining products are still checked. The table comes as a pointer and
  // a count because the three arrays differ in length.
  auto check = [&](const char16_t* AProduct, UINT ABase, const TableRow* ARows, std::size_t ACount) {
    int index = repository->GetProductIndexByName(AProduct);
    // A negative index means that no product has this name. The check stops here, because the
    // index is used right below to fetch the product.
    ASSERT_GE(index, 0) << utf8(AProduct);
    TqxProductResourceStrings* product = repository->GetProducts(index);
    // The loop below visits only the rows of the table, so a string registered without a row would
    // go unnoticed if the counts were not compared.
    EXPECT_EQ(product->GetResStringsCount(), static_cast<int>(ACount));
    for (std::size_t i = 0; i < ACount; ++i) {
      const TableRow& row = ARows[i];
      // The text is fetched through the record and not by name, so this also shows that the record
      // leads to its own text and not to a neighbour's.
      EXPECT_EQ(kxTranslatedResString(row.Record), row.Text) << utf8(row.Name);
      // The identifiers count up in the order of the table.
      EXPECT_EQ(row.Record->Identifier, ABase + i) << utf8(row.Name);
      // Only a found index is asked for; where the product keeps the entry is not compared with i.
      int at = product->GetIndexByName(row.Name);
      // Stops this product's check at the first missing name, since the index is used in the next
      // line.
      ASSERT_GE(at, 0) << utf8(row.Name);
      // Compares addresses: the product must hold the record itself, as another record with the
      // same text would not do.
      EXPECT_EQ(product->GetResStrings(at), row.Record) << utf8(row.Name);
    }
  };
  // Each product name goes with its own base and table. A wrong pairing would fail at the first
  // row, because both the text and the identifier would differ.
  check(u"StravoDataController", kxDataConstsBase, kDataTable, std::size(kDataTable));
  check(u"StravoEditors Library", kxEditConstsBase, kEditTable, std::size(kEditTable));
  check(u"StravoFilterControl", kxFilterControlStrsBase, kFilterControlTable, std::size(kFilterControlTable));
  // The check above compares the table only with the product, so a string removed from both would
  // still pass. The fixed number makes such a change show; it has to be raised or lowered together
  // with the table.
  EXPECT_EQ(std::size(kEditTable), 113u);
  EXPECT_EQ(std::size(kFilterControlTable), 35u);
  // Every identifier is its own: two strings sharing one would read the same text.
  std::set<UINT> identifiers;
  // A set keeps one copy of equal identifiers, so any clash makes it smaller than the number of
  // rows put in.
  for (const TableRow& row : kDataTable) identifiers.insert(row.Record->Identifier);
  for (const TableRow& row : kEditTable) identifiers.insert(row.Record->Identifier);
  for (const TableRow& row : kFilterControlTable) identifiers.insert(row.Record->Identifier);
  // The three tables have 12, 113 and 35 rows, so 160 different identifiers are expected. The loop
  // above shows that the numbers run on within a product; this shows that the range of one product
  // does not reach into that of another, which could happen if a table grew past the next base.
  EXPECT_EQ(identifiers.size(),
            std::size(kDataTable) + std::size(kEditTable) + std::size(kFilterControlTable));
}

// A plain TEST without the fixture, because here the units must start and end in the middle of the
// test, and a fixture would hold them for its whole length.
TEST(EditorStringsUnits, ProductsLeaveWithTheirUnits) {
  TqxResourceStringsRepository* repository = qxResourceStringsRepositoryInstance();
  {
    // The container unit hooks the thread through the shared hooks.
    TqxUnitsScope hooks({&qxHooksUnit});
    TqxUnitsScope units(kxEditorsUnits());
    // Shows that the products are really there while the units run; without this the checks after
    // the scope would pass even if nothing had ever been registered.
    EXPECT_GE(repository->GetProductIndexByName(u"StravoEditors Library"), 0);
    EXPECT_GE(repository->GetProductIndexByName(u"StravoFilterControl"), 0);
  }
  // Asked for again after the units have ended, so the checks below look at the current repository
  // and do not depend on the pointer taken before.
  repository = qxResourceStringsRepositoryInstance();
  // A negative index means not found: the end of its unit must have removed the product, or its
  // entry would outlive the unit that registered it.
  EXPECT_LT(repository->GetProductIndexByName(u"StravoEditors Library"), 0);
  EXPECT_LT(repository->GetProductIndexByName(u"StravoFilterControl"), 0);
  EXPECT_LT(repository->GetProductIndexByName(u"StravoDataController"), 0);
}
