/*
 * Checks that the foundation's resource strings load the expected texts and that the repository
 * lists, finds, translates and drops them as products come and go. Two tables pair each name with
 * its record and text, and one test follows them through the direct lookup, the repository and the
 * product. Starting the units registers the two products and stopping them frees the repository,
 * so the fixture gives each of its tests a fresh one. The last test runs the units itself to watch
 * that happen. Products and listeners a test adds by hand are taken out again before it ends.
 */
#include <gtest/gtest.h>

#include "foundation/kxFilterConsts.h"
#include "foundation/kxLibraryStrs.h"
#include "foundation/qxCore.h"

namespace {

// One expected string: the name its product lists it under, the address of its record and the text
// it must load. The record is compared as a pointer too, so a product that lists the right name
// with another record fails even if the two texts agree.
struct TableRow {
  const char16_t* Name;
  PResStringRec Record;
  const char16_t* Text;
};

// The texts exactly as the string tables must hold them.
const TableRow kLibraryTable[] = {
    {u"skxCantCreateRegistryKey", &skxCantCreateRegistryKey, u"Can't create the registry key: \\%s"},
    {u"skxCantOpenRegistryKey", &skxCantOpenRegistryKey, u"Can't open the registry key: \\%s"},
    {u"skxErrorStoreObject", &skxErrorStoreObject, u"Error store %s object"},
    {u"skxConverterCantCreateStyleRepository", &skxConverterCantCreateStyleRepository,
     u"Can't create the Style Repository"},
    {u"skxLockedStateText", &skxLockedStateText, u"Please wait..."},
    {u"kxSDateToday", &kxSDateToday, u"today"},
    {u"kxSDateYesterday", &kxSDateYesterday, u"yesterday"},
    {u"kxSDateTomorrow", &kxSDateTomorrow, u"tomorrow"},
    {u"kxSDateSunday", &kxSDateSunday, u"Sunday"},
    {u"kxSDateMonday", &kxSDateMonday, u"Monday"},
    {u"kxSDateTuesday", &kxSDateTuesday, u"Tuesday"},
    {u"kxSDateWednesday", &kxSDateWednesday, u"Wednesday"},
    {u"kxSDateThursday", &kxSDateThursday, u"Thursday"},
    {u"kxSDateFriday", &kxSDateFriday, u"Friday"},
    {u"kxSDateSaturday", &kxSDateSaturday, u"Saturday"},
    {u"kxSDateFirst", &kxSDateFirst, u"first"},
    {u"kxSDateSecond", &kxSDateSecond, u"second"},
    {u"kxSDateThird", &kxSDateThird, u"third"},
    {u"kxSDateFourth", &kxSDateFourth, u"fourth"},
    {u"kxSDateFifth", &kxSDateFifth, u"fifth"},
    {u"kxSDateSixth", &kxSDateSixth, u"sixth"},
    {u"kxSDateSeventh", &kxSDateSeventh, u"seventh"},
    {u"kxSDateBOM", &kxSDateBOM, u"bom"},
    {u"kxSDateEOM", &kxSDateEOM, u"eom"},
    {u"kxSDateNow", &kxSDateNow, u"now"},
};
// 25 rows above and 50 here make the 75 strings the translation test counts. Each product must
// list exactly the rows of its table, so a string added to a product or taken from it needs the
// same change here, or the counts no longer match.
const TableRow kFilterTable[] = {
    {u"kxSFilterOperatorEqual", &kxSFilterOperatorEqual, u"equals"},
    {u"kxSFilterOperatorNotEqual", &kxSFilterOperatorNotEqual, u"does not equal"},
    {u"kxSFilterOperatorLess", &kxSFilterOperatorLess, u"is less than"},
    {u"kxSFilterOperatorLessEqual", &kxSFilterOperatorLessEqual, u"is less than or equal to"},
    {u"kxSFilterOperatorGreater", &kxSFilterOperatorGreater, u"is greater than"},
    {u"kxSFilterOperatorGreaterEqual", &kxSFilterOperatorGreaterEqual, u"is greater than or equal to"},
    {u"kxSFilterOperatorLike", &kxSFilterOperatorLike, u"like"},
    {u"kxSFilterOperatorNotLike", &kxSFilterOperatorNotLike, u"not like"},
    {u"kxSFilterOperatorBetween", &kxSFilterOperatorBetween, u"between"},
    {u"kxSFilterOperatorNotBetween", &kxSFilterOperatorNotBetween, u"not between"},
    {u"kxSFilterOperatorInList", &kxSFilterOperatorInList, u"in"},
    {u"kxSFilterOperatorNotInList", &kxSFilterOperatorNotInList, u"not in"},
    {u"kxSFilterOperatorYesterday", &kxSFilterOperatorYesterday, u"is yesterday"},
    {u"kxSFilterOperatorToday", &kxSFilterOperatorToday, u"is today"},
    {u"kxSFilterOperatorTomorrow", &kxSFilterOperatorTomorrow, u"is tomorrow"},
    {u"kxSFilterOperatorLast7Days", &kxSFilterOperatorLast7Days, u"is last 7 days"},
    {u"kxSFilterOperatorLastWeek", &kxSFilterOperatorLastWeek, u"is last week"},
    {u"kxSFilterOperatorLast14Days", &kxSFilterOperatorLast14Days, u"is last 14 days"},
    {u"kxSFilterOperatorLastTwoWeeks", &kxSFilterOperatorLastTwoWeeks, u"is last two weeks"},
    {u"kxSFilterOperatorLast30Days", &kxSFilterOperatorLast30Days, u"is last 30 days"},
    {u"kxSFilterOperatorLastMonth", &kxSFilterOperatorLastMonth, u"is last month"},
    {u"kxSFilterOperatorLastYear", &kxSFilterOperatorLastYear, u"is last year"},
    {u"kxSFilterOperatorPast", &kxSFilterOperatorPast, u"is past"},
    {u"kxSFilterOperatorThisWeek", &kxSFilterOperatorThisWeek, u"is this week"},
    {u"kxSFilterOperatorThisMonth", &kxSFilterOperatorThisMonth, u"is this month"},
    {u"kxSFilterOperatorThisYear", &kxSFilterOperatorThisYear, u"is this year"},
    {u"kxSFilterOperatorNext7Days", &kxSFilterOperatorNext7Days, u"is next 7 days"},
    {u"kxSFilterOperatorNextWeek", &kxSFilterOperatorNextWeek, u"is next week"},
    {u"kxSFilterOperatorNext14Days", &kxSFilterOperatorNext14Days, u"is next 14 days"},
    {u"kxSFilterOperatorNextTwoWeeks", &kxSFilterOperatorNextTwoWeeks, u"is next two weeks"},
    {u"kxSFilterOperatorNext30Days", &kxSFilterOperatorNext30Days, u"is next 30 days"},
    {u"kxSFilterOperatorNextMonth", &kxSFilterOperatorNextMonth, u"is next month"},
    {u"kxSFilterOperatorNextYear", &kxSFilterOperatorNextYear, u"is next year"},
    {u"kxSFilterOperatorFuture", &kxSFilterOperatorFuture, u"is future"},
    {u"kxSFilterAndCaption", &kxSFilterAndCaption, u"and"},
    {u"kxSFilterOrCaption", &kxSFilterOrCaption, u"or"},
    {u"kxSFilterNotCaption", &kxSFilterNotCaption, u"not"},
    {u"kxSFilterBlankCaption", &kxSFilterBlankCaption, u"blank"},
    {u"kxSFilterOperatorIsNull", &kxSFilterOperatorIsNull, u"is blank"},
    {u"kxSFilterOperatorIsNotNull", &kxSFilterOperatorIsNotNull, u"is not blank"},
    {u"kxSFilterOperatorBeginsWith", &kxSFilterOperatorBeginsWith, u"begins with"},
    {u"kxSFilterOperatorDoesNotBeginWith", &kxSFilterOperatorDoesNotBeginWith, u"does not begin with"},
    {u"kxSFilterOperatorEndsWith", &kxSFilterOperatorEndsWith, u"ends with"},
    {u"kxSFilterOperatorDoesNotEndWith", &kxSFilterOperatorDoesNotEndWith, u"does not end with"},
    {u"kxSFilterOperatorContains", &kxSFilterOperatorContains, u"contains"},
    {u"kxSFilterOperatorDoesNotContain", &kxSFilterOperatorDoesNotContain, u"does not contain"},
    {u"kxSFilterBoxAllCaption", &kxSFilterBoxAllCaption, u"(All)"},
    {u"kxSFilterBoxCustomCaption", &kxSFilterBoxCustomCaption, u"(Custom...)"},
    {u"kxSFilterBoxBlanksCaption", &kxSFilterBoxBlanksCaption, u"(Blanks)"},
    {u"kxSFilterBoxNonBlanksCaption", &kxSFilterBoxNonBlanksCaption, u"(NonBlanks)"},
};

// The foundation's units started as the program starts them.
class ResourceStrings : public ::testing::Test {
protected:
  // googletest builds a new fixture for each test, so the units start before the test body and
  // stop after it, even when an assertion ends the body early.
  TqxUnitsScope FUnits{qxFoundationUnits()};
  // Asks for the instance at each call and keeps no pointer, because the repository is freed when
  // the units stop.
  TqxResourceStringsRepository* Repository() { return qxResourceStringsRepositoryInstance(); }
};

// These two borrow ids from the start of the library's range so that they load real texts. The
// tests compare with LoadResString of the record and not with a literal, so the wording does not
// matter, but the two texts must differ, or the check of which product wins would prove nothing.
KX_RESOURCESTRING(sTestFirst, kxLibraryStrsBase + 0);
KX_RESOURCESTRING(sTestSecond, kxLibraryStrsBase + 1);
// An id with no text behind it: loading it is expected to give an empty string, not an error.
KX_RESOURCESTRING(sTestMissing, kxUnlistedStrsBase + 0xFF);

// Callback handed to RegisterProduct to fill the new product. Both names point at the same record;
// Shared is the name that add_second uses as well, in other letter case.
void add_first(TqxProductResourceStrings* AProduct) {
  AProduct->Add(u"Shared", &sTestFirst);
  AProduct->Add(u"OnlyFirst", &sTestFirst);
}
// The two spellings count as one name, so the product ends up with a single string, and it keeps
// sTestSecond, the record added first.
void add_second(TqxProductResourceStrings* AProduct) {
  AProduct->Add(u"SHARED", &sTestSecond);
  AProduct->Add(u"shared", &sTestFirst); // a second entry of a name is ignored
}

// Writes its name to a log that several listeners can share, so the log shows who was told and in
// what order. Log starts as null and is used unchecked, so it must be set before the first
// notification.
class TListener : public TObject, public IqxLocalizerListener {
public:
  void TranslationChanged() override { Log->push_back(Name); }
  String Name;
  std::vector<String>* Log = nullptr;
};

} // namespace

TEST_F(ResourceStrings, TablesHoldTheLibraryTextsAndProductsListThemByName) {
  // An ASSERT inside the lambda leaves only the lambda, so a failure in the first product still
  // lets the second be checked.
  auto check = [&](const char16_t* AProduct, const TableRow* ARows, std::size_t ACount) {
    int index = Repository()->GetProductIndexByName(AProduct);
    // A name that is not found gives -1, which must not go on to GetProducts as an index.
    ASSERT_GE(index, 0) << StringToUTF8(AProduct);
    TqxProductResourceStrings* product = Repository()->GetProducts(index);
    EXPECT_EQ(product->GetResStringsCount(), static_cast<int>(ACount));
    for (std::size_t i = 0; i < ACount; ++i) {
      const TableRow& row = ARows[i];
      // Each row is read along four paths: the record itself, the repository by name, and the
      // product's record and value at the index found by name. They must agree with the table as
      // long as no translation is set.
      EXPECT_EQ(kxTranslatedResString(row.Record), row.Text) << StringToUTF8(row.Name);
      EXPECT_EQ(Repository()->GetOriginalValue(row.Name), row.Text) << StringToUTF8(row.Name);
      int at = product->GetIndexByName(row.Name);
      ASSERT_GE(at, 0) << StringToUTF8(row.Name);
      EXPECT_EQ(product->GetResStrings(at), row.Record);
      EXPECT_EQ(product->GetValues(at), row.Text);
    }
  };
  check(u"StravoLibrary", kLibraryTable, std::size(kLibraryTable));
  check(u"StravoDataFilter", kFilterTable, std::size(kFilterTable));
  // The text comes back unformatted, with one backslash and the %s still in it.
  EXPECT_EQ(kxTranslatedResString(&skxCantOpenRegistryKey), u"Can't open the registry key: \\%s");
  // String names are found without regard to case. An unknown name gives an empty text and no
  // error, so a caller cannot tell it by the value from a string that is really empty.
  EXPECT_EQ(Repository()->GetOriginalValue(u"KXSDATETODAY"), u"today");
  EXPECT_EQ(Repository()->GetOriginalValue(u"NoSuchString"), u"");
  EXPECT_EQ(LoadResString(&sTestMissing), u"");
}

TEST_F(ResourceStrings, EarlierProductWinsAndUnregisteringRemovesOneProductPerCall) {
  // Later counts and indexes are relative to this, so the test does not depend on how many
  // products the units register.
  int before = Repository()->GetProductsCount();
  Repository()->RegisterProduct(u"Test", &add_first);
  Repository()->RegisterProduct(u"Other", &add_second);
  // A product name may be registered twice. Nothing is merged: the list grows to before + 3 in the
  // order Test, Other, Test.
  Repository()->RegisterProduct(u"Test", &add_first);
  EXPECT_EQ(Repository()->GetProductsCount(), before + 3);
  // Test and Other both list this name. The product registered earlier wins, so the text of
  // sTestFirst comes back and not that of sTestSecond.
  EXPECT_EQ(Repository()->GetOriginalValue(u"sHaReD"), LoadResString(&sTestFirst));
  TqxProductResourceStrings* other = Repository()->GetProducts(Repository()->GetProductIndexByName(u"Other"));
  EXPECT_EQ(other->GetResStringsCount(), 1);
  EXPECT_EQ(other->GetResStrings(0), &sTestSecond);
  // Product names, unlike string names, must match in case.
  EXPECT_EQ(Repository()->GetProductIndexByName(u"test"), -1);
  // One call takes away only the earlier Test, so Other moves from before + 1 to before and the
  // second Test from before + 2 to before + 1.
  Repository()->UnRegisterProduct(u"Test");
  EXPECT_EQ(Repository()->GetProductIndexByName(u"Other"), before);
  EXPECT_EQ(Repository()->GetProductIndexByName(u"Test"), before + 1);
  Repository()->UnRegisterProduct(u"Test");
  // No Test is left by now, so this call must do nothing; if it took another product, the final
  // count would come out short.
  Repository()->UnRegisterProduct(u"Test");
  Repository()->UnRegisterProduct(u"Other");
  EXPECT_EQ(Repository()->GetProductsCount(), before);
}

TEST_F(ResourceStrings, TranslationReachesEveryReaderAndListenersHearOfIt) {
  Repository()->Translate(); // nothing happens without a hook
  std::vector<std::pair<String, PResStringRec>> seen;
  // The hook gets the name and record of each listed string. It changes a text by storing a
  // translation for the record, and it does so for one string only, which the checks below compare
  // with its original.
  Repository()->SetOnTranslateResString([&](const String& AName, PResStringRec ARecord) {
    seen.emplace_back(AName, ARecord);
    if (ARecord == &skxLockedStateText) kxSetResStringTranslation(ARecord, u"Bitte warten...");
  });
  Repository()->Translate();
  // 25 + 50 = 75 calls. This is an ASSERT because front, back and index 24 below need a filled
  // vector.
  ASSERT_EQ(seen.size(), std::size(kLibraryTable) + std::size(kFilterTable));
  // Products in registration order, names in sorted order.
  EXPECT_EQ(seen.front().first, u"kxSDateBOM");
  EXPECT_EQ(seen[std::size(kLibraryTable) - 1].first, u"skxLockedStateText");
  EXPECT_EQ(seen.back().first, u"kxSFilterOrCaption");

  // The direct lookup and the product's value both follow the translation, while GetOriginalValue
  // keeps giving the text of the string table.
  EXPECT_EQ(kxTranslatedResString(&skxLockedStateText), u"Bitte warten...");
  int library = Repository()->GetProductIndexByName(u"StravoLibrary");
  TqxProductResourceStrings* product = Repository()->GetProducts(library);
  EXPECT_EQ(product->GetValues(product->GetIndexByName(u"skxLockedStateText")), u"Bitte warten...");
  EXPECT_EQ(Repository()->GetOriginalValue(u"skxLockedStateText"), u"Please wait...");

  std::vector<String> log;
  TListener first, second;
  first.Name = u"first";
  second.Name = u"second";
  first.Log = second.Log = &log;
  Repository()->AddListener(&first);
  Repository()->AddListener(&second);
  // Adding a listener a second time changes nothing: the count stays at two, and first is told
  // once per notice.
  Repository()->AddListener(&first);
  EXPECT_EQ(Repository()->GetListenersCount(), 2);
  Repository()->NotifyListeners();
  Repository()->RemoveListener(&first);
  Repository()->NotifyListeners();
  Repository()->RemoveListener(&second);
  // The first notice reaches both in the order they were added, the second only the one still
  // registered.
  EXPECT_EQ(log, (std::vector<String>{u"first", u"second", u"second"}));

  // Clearing the translations brings the original text back without another Translate.
  kxClearResStringTranslations();
  EXPECT_EQ(kxTranslatedResString(&skxLockedStateText), u"Please wait...");
}

// A plain TEST without the fixture, because the units must start and stop at chosen points inside
// the body.
TEST(ResourceStringsUnits, ProductsComeAndGoWithTheirUnits) {
  {
    TqxUnitsScope units{qxFoundationUnits()};
    auto* repository = qxResourceStringsRepositoryInstance();
    ASSERT_EQ(repository->GetProductsCount(), 2);
    EXPECT_EQ(repository->GetProducts(0)->GetName(), u"StravoLibrary");
    EXPECT_EQ(repository->GetProducts(1)->GetName(), u"StravoDataFilter");
    // The argument is the number of units that stay started. One less than now stops just the unit
    // started last, and its product goes with it.
    qxStopUnits(qxStartedUnitCount() - 1); // the filter constants go first
    EXPECT_EQ(repository->GetProductsCount(), 1);
  }
  // The core's finalization freed the repository; a new one starts empty.
  EXPECT_EQ(qxResourceStringsRepositoryInstance()->GetProductsCount(), 0);
  // The check above made a repository with no units scope around it to free it, so that is done by
  // hand.
  detail::free_resource_strings_repository();
}
