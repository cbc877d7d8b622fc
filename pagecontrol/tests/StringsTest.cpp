/*
 * Checks the page control's message strings twice over: as entries in the resource string
 * repository, and as the text of an error raised from one. A single table gives the expected name,
 * record and text, and its order and length are part of what is checked. The first test runs the
 * units in an inner block, compares the product's list with the table, and looks the product up
 * again once the block has ended.
 */
#include <gtest/gtest.h>

#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPageControlUnits.h"

namespace {

// Record is compared by address with what the product's list returns, so a row has to point at the
// record itself.
struct TableRow {
  const char16_t* Name;
  PResStringRec Record;
  const char16_t* Text;
};

// In registration order, each numbered after the one before.
const TableRow kStrings[] = {
    {u"skxPCImageListIndexError", &skxPCImageListIndexError, u"Index (%d) must be between 0 and %d"},
    {u"skxPCNoBaseImages", &skxPCNoBaseImages, u"BaseImages is not assigned"},
    {u"skxPCNoRegisteredStyles", &skxPCNoRegisteredStyles, u"There are no styles registered"},
    {u"skxPCPageIndexError", &skxPCPageIndexError,
     u"%d is an invalid PageIndex value.  PageIndex must be between 0 and %d"},
    {u"skxPCPainterClassError", &skxPCPainterClassError, u"PCPainterClass is nil"},
    {u"skxPCStandardStyleError", &skxPCStandardStyleError, u"%s is an unsupported standard style"},
    {u"skxPCStyleNameError", &skxPCStyleNameError, u"%s is an unregistered style name"},
    {u"skxPCTabCountEqualsZero", &skxPCTabCountEqualsZero, u"Tabs.Count = 0"},
    {u"skxPCTabIndexError", &skxPCTabIndexError, u"Tab's index (%d) out of bounds"},
    {u"skxPCTabVisibleIndexOutsOfBounds", &skxPCTabVisibleIndexOutsOfBounds,
     u"TabVisibleIndex (%d) must be between 0 and %d"},
    {u"skxPCVisibleTabListEmpty", &skxPCVisibleTabListEmpty, u"There are no visible tabs"},
    {u"skxPCAllowRotateError", &skxPCAllowRotateError, u"%s style does not support rotation of tabs"},
    {u"skxPCDefaultHintCloseButton", &skxPCDefaultHintCloseButton, u"Close active tab"},
    {u"skxPCDefaultHintGoDialogButton", &skxPCDefaultHintGoDialogButton, u"Open go dialog"},
    {u"skxPCDefaultHintTopLeftButton", &skxPCDefaultHintTopLeftButton, u"Previous tab"},
    {u"skxPCDefaultHintBottomRightButton", &skxPCDefaultHintBottomRightButton, u"Next tab"},
    {u"skxPCDefaultHintTabCloseButton", &skxPCDefaultHintTabCloseButton, u"Close tab"},
    {u"skxPCDefaultHintNewButton", &skxPCDefaultHintNewButton, u"New tab"},
};

TEST(PageControlStrings, TheProductListsItsStringsWhileItsUnitRuns) {
  {
    TqxUnitsScope units(kxPageControlUnits());
    TqxResourceStringsRepository* repository = qxResourceStringsRepositoryInstance();
    int index = repository->GetProductIndexByName(u"StravoPageControl");
    ASSERT_GE(index, 0);
    TqxProductResourceStrings* product = repository->GetProducts(index);
    EXPECT_EQ(product->GetResStringsCount(), static_cast<int>(std::size(kStrings)));
    for (std::size_t i = 0; i < std::size(kStrings); ++i) {
      const TableRow& row = kStrings[i];
      // The identifiers follow the table's order: skxPCNoRegisteredStyles, at i = 2, must be
      // kxPageControlStrsBase + 2. A row put in the middle shifts those after it.
      EXPECT_EQ(row.Record->Identifier, kxPageControlStrsBase + i) << StringToUTF8(row.Name);
      EXPECT_EQ(kxTranslatedResString(row.Record), row.Text) << StringToUTF8(row.Name);
      // Looked up by name, so the product's list may be in another order than the table.
      int at = product->GetIndexByName(row.Name);
      ASSERT_GE(at, 0) << StringToUTF8(row.Name);
      EXPECT_EQ(product->GetResStrings(at), row.Record);
    }
  }
  // The units ended with the block above, and the product must have left the repository with them.
  EXPECT_LT(qxResourceStringsRepositoryInstance()->GetProductIndexByName(u"StravoPageControl"), 0);
}

TEST(PageControlStrings, ErrorsNameTheClassAndTheOperation) {
  try {
    kxPCRaise(u"TkxCustomTabControl", u"SetStyleByName", &skxPCStyleNameError, {String(u"default")});
    // Reached when nothing was thrown; without it a kxPCRaise that returned would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(String(e.Message()),
              u"TkxCustomTabControl.SetStyleByName: default is an unregistered style name");
  }
}

} // namespace
