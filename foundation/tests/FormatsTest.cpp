/*
 * Checks the strings the global format controller derives from FormatSettings (edit masks, display
 * formats, regular expressions, the currency pattern) and how it tells its listeners of changes.
 * The fixture pins the locale and the settings before it starts the foundation units, so the
 * expected strings do not depend on the machine. A test then changes FormatSettings, calls Rebuild
 * and reads the controller again; without the rebuild the getters still give the former masks.
 * Listeners live on the test's stack and are shared with that one controller, so a test removes
 * them before it returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/kxFormats.h"
#include "foundation/kxLibraryStrs.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/winnls.h"
#include "platform/win/settings.h"
#include "platform/win/winuser.h"

namespace {

// Offers both listener interfaces, so one AddListener call is enough to hear of format changes and
// of time changes. The two counters keep the kinds apart, which lets a test show that one kind did
// not come with the other.
class TListener : public TObject, public IkxFormatControllerListener, public IkxFormatTimeListener {
  KX_CLASS(TListener, TObject)
  void HandleFormatChange() override { ++FormatChanges; }
  void HandleTimeChange() override { ++TimeChanges; }
  int FormatChanges = 0;
  int TimeChanges = 0;
};
KX_CLASS_INFO(TListener) {}

// Lacks the time interface and is no TObject: a listener has to offer the format interface alone,
// and a time change must pass it by.
class TFormatOnlyListener : public IkxFormatControllerListener {
public:
  void HandleFormatChange() override { ++FormatChanges; }
  int FormatChanges = 0;
};

// US English, as the C locale gives it: short date M/d/yyyy, long time h:mm:ss tt.
class FormatsTest : public ::testing::Test {
protected:
  // Locale and settings come first because the controller fetched at the end builds its first
  // masks from them, and MasksOfAUSLocale reads those without a Rebuild.
  void SetUp() override {
    kx::SetProcessLocale("C");
    FormatSettings = TFormatSettings::Invariant();
    Units = new TqxUnitsScope(qxFoundationUnits());
    Controller = kxGlobalFormatController();
  }
  // The units take the global controller with them, so they go before the translations and the
  // locale are put back. UpdateFormatSettings comes last, as it has to read the restored locale.
  void TearDown() override {
    delete Units;
    kxClearResStringTranslations();
    kx::SetProcessLocale("");
    UpdateFormatSettings();
  }
  // Rebuilds from changed settings.
  void Rebuild() { Controller->GetFormats(); }

  // A pointer rather than a plain member, so that a test can end the units early. Such a test must
  // set it to null or to new units, since TearDown deletes whatever it holds.
  TqxUnitsScope* Units = nullptr;
  TkxFormatController* Controller = nullptr;
};

// Casts each UTF-16 unit to a char, which is right for ASCII alone; the results go into failure
// messages.
std::string narrow(const String& AText) { return std::string(AText.begin(), AText.end()); }

const String kShortMonths = u"'Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|'Sep'|'Oct'|'Nov'|'Dec'";
// Either a number from 1 to 12 with an optional leading zero or a quoted short name: 3, 03 and 12
// match, 0 and 13 do not.
const String kMonth = u"((0?[1-9]|1[012])|(" + kShortMonths + u"))";
// Three alternatives cover 1 to 31: the first takes 1 to 29 except 10 and 20, the second takes 10,
// 20 and 30, and 31 stands alone. 0, 00 and 32 match none of them as a whole.
const String kDay = u"([012]?[1-9]|[123]0|31)";
// The order matters, because whole expressions are compared as text. 'now' is left out here: it
// follows these words in the date and time expression and is absent from the date one.
const String kWords =
    u"'today'|'yesterday'|'tomorrow'|'Sunday'|'Monday'|'Tuesday'|'Wednesday'|'Thursday'|"
    u"'Friday'|'Saturday'|'first'|'second'|'third'|'fourth'|'fifth'|'sixth'|'seventh'|'bom'|'eom'";
// An optional sign with one to four digits, as in today+7. The groups are nested so that a further
// digit can follow only where the one before it is present; +12345 has one too many.
const String kOffset = u"((\\+|-)\\d(\\d(\\d\\d?)?)?)?";

TEST_F(FormatsTest, MasksOfAUSLocale) {
  String date = kMonth + u"\\/" + kDay + u"\\/\\d\\d\\d\\d";
  String time = u"(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '('AM'|'PM')?";
  EXPECT_EQ(Controller->GetStandardDateEditMask(), u"!99/99/9999;1; ");
  EXPECT_EQ(Controller->GetDateEditMask(), u"!99/99/9999;1; ");
  // The offset stands after the second group, and alternation binds loosest, so it belongs to the
  // words: today+7 matches, a written date followed by +7 does not.
  EXPECT_EQ(Controller->GetRegExprDateEditMask(), u"(" + date + u")|(" + kWords + u")" + kOffset);
  EXPECT_EQ(Controller->GetRegExprDateTimeEditMask(),
            u"(" + date + u" ' '(" + time + u")?)|(" + kWords + u"|'now')" + kOffset);
  EXPECT_EQ(Controller->GetStandardDateTimeEditMask(), u"!99/99/9999\\ 99:99:99\\ cc;1; ");
  EXPECT_EQ(Controller->GetDateEditFormat(), u"MM/dd/yyyy");
  EXPECT_EQ(Controller->GetMaskedDateEditFormat(), u"mm/dd/yyyy");
  // Minutes are nn here, which keeps them apart from the month's mm in the same string.
  EXPECT_EQ(Controller->GetMaskedDateTimeEditFormat(), u"mm/dd/yyyy' 'hh:nn:ss' 'ampm");
  EXPECT_EQ(Controller->GetCurrencyFormat(), u"$,0.00;($,0.00)");
}

// A dash in the format is literal text, so the mask escapes it and the expression quotes it. The
// slash is different: it stands for the date separator, which the second half of the test
// replaces.
TEST_F(FormatsTest, MasksOfAnISODate) {
  FormatSettings.ShortDateFormat = u"yyyy-MM-dd";
  Rebuild();
  EXPECT_EQ(Controller->GetStandardDateEditMask(), u"!9999\\-99\\-99;1; ");
  EXPECT_EQ(Controller->GetRegExprDateEditMask(),
            u"(\\d\\d\\d\\d'-'" + kMonth + u"'-'" + kDay + u")|(" + kWords + u")" + kOffset);
  EXPECT_EQ(Controller->GetMaskedDateEditFormat(), u"yyyy'-'mm'-'dd");
  EXPECT_EQ(Controller->GetDateEditFormat(), u"yyyy-MM-dd");

  // Long names, a space as separator and no separator at all.
  FormatSettings.ShortDateFormat = u"d/MMMM/yy";
  // The mask keeps its slash whatever the separator is, while the expression gets the real
  // character, here a quoted space between day and month.
  FormatSettings.DateSeparator = u' ';
  Rebuild();
  // A month by its long name still takes three letter places in the mask.
  EXPECT_EQ(Controller->GetStandardDateEditMask(), u"!99/lll/99;1; ");
  EXPECT_TRUE(
      Controller->GetRegExprDateEditMask().starts_with(u"(" + kDay + u"' '((0?[1-9]|1[012])|('January'|"));
  // With a zero separator nothing is put between the parts: the day's group and the month's group
  // follow each other directly.
  FormatSettings.DateSeparator = 0;
  Rebuild();
  EXPECT_TRUE(
      Controller->GetRegExprDateEditMask().starts_with(u"(" + kDay + u"((0?[1-9]|1[012])|('January'|"));
}

// One era item spoils the whole format: parsing leaves no items, so the masks built from them are
// empty. The expression keeps its shape with an empty date group, and the words can still be
// typed.
TEST_F(FormatsTest, AnEraMakesAFormatUnparsable) {
  FormatSettings.ShortDateFormat = u"gg yyyy/MM/dd";
  Rebuild();
  EXPECT_EQ(Controller->GetDateFormatInfo()->ItemCount(), 0);
  EXPECT_EQ(Controller->GetStandardDateEditMask(), u"");
  EXPECT_EQ(Controller->GetMaskedDateEditFormat(), u"");
  EXPECT_EQ(Controller->GetRegExprDateEditMask(), u"()|(" + kWords + u")" + kOffset);
  EXPECT_EQ(Controller->RegExprCustomDateEditMask(u"yyyy G"), u"");
}

TEST_F(FormatsTest, CustomMasksOfTimes) {
  struct Case {
    const char16_t* Format;
    const char16_t* Expression;
  };
  // An hour is limited to 1 to 12 when a designator is in the format and runs from 0 to 23
  // otherwise, even for hh as in the last case. That case also shows yy asking for four digits,
  // and zzz adding nothing after its separator.
  const Case cases[] = {
      // Minutes from "mm" after an hour, separators between allowed.
      {u"HH:mm:ss", u"([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d"},
      {u"h:mm AM/PM", u"(0?[1-9]|1[012])\\:[0-5]?\\d' '(AM|PM)?"},
      {u"h:nn a/p", u"(0?[1-9]|1[012])\\:[0-5]?\\d' '(A|P)?"},
      // Without an hour a designator means nothing and is dropped.
      {u"yyyy AM/PM", u"\\d\\d\\d\\d' '"},
      {u"yy 'at' hh:zzz", u"\\d\\d' at '([01]?\\d|2[0-3])\\:"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Controller->RegExprCustomDateEditMask(c.Format), c.Expression) << narrow(c.Format);
}

// A copy of one item with equality, so that a whole parse can be compared with a list in one
// expectation.
struct ParsedItem {
  TkxDateTimeFormatItemKind Kind;
  String Data;
  friend bool operator==(const ParsedItem&, const ParsedItem&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParsedItem; otherwise a failure would show raw bytes.
void PrintTo(const ParsedItem& AItem, std::ostream* AOut) {
  *AOut << AItem.Kind << ":" << std::string(AItem.Data.begin(), AItem.Data.end());
}

TEST_F(FormatsTest, ParsesFormatsIntoItems) {
  // Read when dddddd is parsed, with no Rebuild needed. Of "dddd, MMMM d, yyyy" the single d is
  // dropped because a day is already there, so the space before it and the comma and space after
  // it merge into " , ".
  FormatSettings.LongDateFormat = u"dddd, MMMM d, yyyy";
  struct Case {
    const char16_t* Format;
    std::vector<ParsedItem> Items;
  };
  const Case cases[] = {
      {u"hh:MM ampm",
       {{dtikHour, u"12HH"},
        {dtikTimeSeparator, u""},
        {dtikMin, u"NN"},
        {dtikString, u" "},
        {dtikTimeSuffix, u"AMPM"}}},
      {u"HH 'o''clock' mmm", {{dtikHour, u"24HH"}, {dtikString, u" oclock "}, {dtikMin, u"NN"}}},
      // Items of a kind count once; literals merge (quoted ones too); "aaa" is a day name; a lone
      // "a" is text.
      {u"yyyy yy aaa a", {{dtikYear, u"YYYY"}, {dtikString, u"  "}, {dtikDay, u"DDD"}, {dtikString, u" a"}}},
      {u"dddddd",
       {{dtikDay, u"DDDD"},
        {dtikString, u", "},
        {dtikMonth, u"MMMM"},
        {dtikString, u" , "},
        {dtikYear, u"YYYY"}}},
      {u"t",
       {{dtikHour, u"12H"},
        {dtikTimeSeparator, u""},
        {dtikMin, u"NN"},
        {dtikString, u" "},
        {dtikTimeSuffix, u"AMPM"}}},
  };
  // One info serves all the cases, so a parse has to replace the items of the one before it. It
  // has no owner and is freed at the end.
  TkxDateTimeFormatInfo* info = NewObject<TkxDateTimeFormatInfo>();
  auto items = [info] {
    std::vector<ParsedItem> list;
    for (int i = 0; i < info->ItemCount(); ++i)
      list.push_back({info->GetItem(i)->Kind, info->GetItem(i)->Data});
    return list;
  };
  for (const Case& c : cases) {
    Controller->ParseDateTimeFormat(c.Format, info);
    EXPECT_EQ(items(), c.Items) << narrow(c.Format);
  }
  // An empty format is "C": the short date, a space and the long time.
  Controller->ParseDateTimeFormat(u"", info);
  // Month, day and year with two separators are items 0 to 4, the space is 5, hour, minute and
  // second with two separators are 6 to 10, then a space and the designator: 13.
  EXPECT_EQ(info->ItemCount(), 13);
  EXPECT_EQ(info->GetItem(5)->Data, u" ");
  EXPECT_EQ(info->GetItem(6)->Data, u"12H");
  info->Free();
}

TEST_F(FormatsTest, StandardMaskZonesOfTheDateTimeFormat) {
  TkxDateTimeFormatInfo* info = Controller->GetDateTimeFormatInfo(); // "MM/DD/YYYY HH:NN:SS AM"
  // The date takes 10 places, the time 8, the designator 2 and the two spaces between them 2,
  // which makes 22.
  EXPECT_EQ(Controller->GetDateTimeStandardMaskStringLength(info), 22);
  struct Case {
    int Pos;
    TkxDateTimeFormatItemKind Kind;
    int Start, Length;
  };
  // Positions count from 1, and a position inside an item answers with the whole item's zone: 10
  // is the last digit of the year, whose zone starts at 7 and is 4 long.
  const Case cases[] = {{1, dtikMonth, 1, 2},       {2, dtikMonth, 1, 2},    {3, dtikDateSeparator, 3, 1},
                        {10, dtikYear, 7, 4},       {11, dtikString, 11, 1}, {12, dtikHour, 12, 2},
                        {22, dtikTimeSuffix, 21, 2}};
  for (const Case& c : cases) {
    TkxDateTimeFormatItemInfo found;
    ASSERT_TRUE(Controller->GetDateTimeFormatItemStandardMaskInfo(info, c.Pos, found)) << c.Pos;
    EXPECT_EQ(found.Kind, c.Kind) << c.Pos;
    EXPECT_EQ(found.ItemZoneStart, c.Start) << c.Pos;
    EXPECT_EQ(found.ItemZoneLength, c.Length) << c.Pos;
  }
  TkxDateTimeFormatItemInfo found;
  EXPECT_TRUE(Controller->GetDateTimeFormatItemStandardMaskInfo(info, 21, found));
  EXPECT_EQ(found.TimeSuffixKind, tskAMPMString);
  // 0 and 23 lie just outside the 22 places, and an info without items has no zone even at 1.
  EXPECT_FALSE(Controller->GetDateTimeFormatItemStandardMaskInfo(info, 0, found));
  EXPECT_FALSE(Controller->GetDateTimeFormatItemStandardMaskInfo(info, 23, found));
  TkxDateTimeFormatInfo* empty = NewObject<TkxDateTimeFormatInfo>();
  EXPECT_FALSE(Controller->GetDateTimeFormatItemStandardMaskInfo(empty, 1, found));
  empty->Free();
}

TEST_F(FormatsTest, CurrencyPatterns) {
  struct Case {
    const char16_t* Symbol;
    unsigned char Decimals, Positive, Negative;
    const char16_t* Format;
  };
  // A dot or comma within the symbol is quoted, since it would otherwise be read as the decimal
  // point or the thousands separator: "kr." becomes kr'.'. No decimals still leave the point after
  // the 0, and the negative pattern 16 gives an empty second section.
  const Case cases[] = {
      {u"$", 2, 0, 1, u"$,0.00;-$,0.00"},         {u"$", 2, 3, 8, u",0.00 $;-,0.00 $"},
      {u"$", 2, 0, 0, u"$,0.00;($,0.00)"},        {u"kr.", 0, 1, 15, u",0.kr'.';(,0. kr'.')"},
      {u"R,", 1, 2, 12, u"R',' ,0.0;R',' -,0.0"}, {u"$", 2, 0, 16, u"$,0.00;"},
      {u"€", 2, 3, 13, u",0.00 €;,0.00- €"},
  };
  for (const Case& c : cases) {
    FormatSettings.CurrencyString = c.Symbol;
    FormatSettings.CurrencyDecimals = c.Decimals;
    FormatSettings.CurrencyFormat = c.Positive;
    FormatSettings.NegCurrFormat = c.Negative;
    Rebuild();
    // The casts print the patterns as numbers; an unsigned char would be written as a character.
    EXPECT_EQ(Controller->GetCurrencyFormat(), c.Format) << int(c.Positive) << "/" << int(c.Negative);
  }
}

TEST_F(FormatsTest, AnAssignedValueStaysUntilItsFlagIsCleared) {
  TListener listener;
  Controller->AddListener(&listener);
  String current = Controller->GetCurrencyFormat();
  // Assigning the value it already has still sets the flag, which is what protects it from the
  // rebuild below, although no listener is told.
  Controller->SetCurrencyFormat(current);
  EXPECT_TRUE(Controller->GetAssignedCurrencyFormat());
  EXPECT_EQ(listener.FormatChanges, 0); // unchanged: no refresh

  FormatSettings.CurrencyString = u"EUR";
  Rebuild();
  EXPECT_EQ(Controller->GetCurrencyFormat(), current);
  // Clearing the flag computes the value from the current settings at once, without another
  // Rebuild, and tells the listeners.
  Controller->SetAssignedCurrencyFormat(false);
  EXPECT_EQ(Controller->GetCurrencyFormat(), u"EUR,0.00;(EUR,0.00)");
  EXPECT_EQ(listener.FormatChanges, 1);

  Controller->SetStandardDateEditMask(u"!99.99.99;1;_");
  EXPECT_EQ(listener.FormatChanges, 2);
  FormatSettings.ShortDateFormat = u"yyyy-MM-dd";
  Rebuild();
  EXPECT_EQ(Controller->GetStandardDateEditMask(), u"!99.99.99;1;_");
  // The flag guards one value: the standard mask stays as assigned while this one follows the new
  // short date.
  EXPECT_EQ(Controller->GetDateEditMask(), u"!9999\\-99\\-99;1; ");
  Controller->RemoveListener(&listener);
}

TEST_F(FormatsTest, ListenersAreToldOnceAfterEndUpdate) {
  TListener listener;
  TFormatOnlyListener plain;
  Controller->AddListener(&listener);
  Controller->AddListener(&listener); // listed once
  Controller->AddListener(&plain);
  // Updates nest: the first EndUpdate leaves one open, and the three setters in between add up to
  // a single notification.
  Controller->BeginUpdate();
  Controller->BeginUpdate();
  // Changed without a Rebuild to show that EndUpdate tells the listeners but does not read the
  // settings again.
  FormatSettings.ShortDateFormat = u"yyyy-MM-dd";
  Controller->SetFirstWeekOfYear(fwyJan1);
  Controller->SetUseVelmarDateTimeFormats(true);
  Controller->SetCurrencyFormat(u"x");
  Controller->EndUpdate();
  EXPECT_EQ(listener.FormatChanges, 0);
  Controller->EndUpdate();
  EXPECT_EQ(listener.FormatChanges, 1);
  EXPECT_EQ(plain.FormatChanges, 1);
  EXPECT_EQ(Controller->GetStandardDateEditMask(), u"!99/99/9999;1; "); // not rebuilt
  Controller->EndUpdate();                                              // unbalanced: nothing
  EXPECT_EQ(listener.FormatChanges, 1);
  Controller->RemoveListener(&listener);
  Controller->RemoveListener(&plain);
}

TEST_F(FormatsTest, RegionalSettingsAndTimeChangesReachTheListeners) {
  TListener listener;
  TFormatOnlyListener plain;
  Controller->AddListener(&listener);
  Controller->AddListener(&plain);
  // Differs from the locale's own format on purpose, so that a second reading of the locale shows:
  // it turns back into M/d/yyyy.
  FormatSettings.ShortDateFormat = u"yyyy-MM-dd";
  Rebuild();
  ASSERT_EQ(Controller->GetStandardDateEditMask(), u"!9999\\-99\\-99;1; ");

  // Neither an environment change nor a drop shadow change concerns formats, so both must pass
  // without a refresh.
  kx::win::BroadcastSettingChange(0, u"Environment");
  kx::win::BroadcastSettingChange(SPI_SETDROPSHADOW);
  EXPECT_EQ(listener.FormatChanges, 0);
  // "intl": the settings are read from the locale again and the masks rebuilt.
  kx::win::BroadcastSettingChange(0, u"intl");
  EXPECT_EQ(FormatSettings.ShortDateFormat, u"M/d/yyyy");
  EXPECT_EQ(Controller->GetStandardDateEditMask(), u"!99/99/9999;1; ");
  EXPECT_EQ(listener.FormatChanges, 1);
  EXPECT_EQ(plain.FormatChanges, 1);

  // Not while the application keeps its format settings.
  FormatSettings.ShortDateFormat = u"yyyy-MM-dd";
  Application->SetUpdateFormatSettings(false);
  kx::win::BroadcastSettingChange(0, u"intl");
  // Put back before the checks, as Application outlives this test.
  Application->SetUpdateFormatSettings(true);
  EXPECT_EQ(FormatSettings.ShortDateFormat, u"yyyy-MM-dd");
  EXPECT_EQ(listener.FormatChanges, 1);

  // Sent straight to the controller's own window. It reaches the listener with the time interface
  // and leaves the format counters alone.
  EXPECT_EQ(SendMessageW(Controller->GetHandle(), WM_TIMECHANGE, 0, 0), 0);
  EXPECT_EQ(listener.TimeChanges, 1);
  EXPECT_EQ(listener.FormatChanges, 1);
  Controller->RemoveListener(&listener);
  Controller->RemoveListener(&plain);
}

TEST_F(FormatsTest, SmartDateWordsFollowTranslations) {
  String expression = u"x";
  kxAddSmartDateWords(expression, true);
  EXPECT_EQ(expression, u"(x)|(" + kWords + u"|'now')" + kOffset);

  TListener listener;
  Controller->AddListener(&listener);
  // The apostrophe would end the quoted word, so the expression closes the quote, adds an escaped
  // apostrophe and opens the quote again. Setting the translation is not enough: the listeners of
  // the repository are told by the next call, and that makes the controller rebuild.
  kxSetResStringTranslation(&kxSDateToday, u"aujourd'hui");
  qxResourceStringsRepositoryInstance()->NotifyListeners();
  EXPECT_EQ(listener.FormatChanges, 1);
  EXPECT_NE(Controller->GetRegExprDateEditMask().find(u")|('aujourd'\\''hui'|'yesterday'|"), String::npos);
  Controller->RemoveListener(&listener);
}

TEST_F(FormatsTest, TheFirstDayOfTheWeek) {
  EXPECT_EQ(kxLocaleStartOfWeek(), dSunday); // the C locale's
  EXPECT_FALSE(Controller->GetAssignedStartOfWeek());
  TListener listener;
  Controller->AddListener(&listener);
  Controller->SetStartOfWeek(dMonday);
  EXPECT_EQ(kxStartOfWeek(), dMonday);
  EXPECT_TRUE(Controller->GetAssignedStartOfWeek());
  EXPECT_EQ(listener.FormatChanges, 1);
  // Goes back to the locale's day without telling the listeners, unlike the currency flag; the
  // count checked below is still 1.
  Controller->SetAssignedStartOfWeek(false);
  EXPECT_EQ(Controller->GetStartOfWeek(), dSunday);
  // Setting the flag alone keeps the day in force, here Sunday, and tells nobody.
  Controller->SetAssignedStartOfWeek(true);
  EXPECT_EQ(Controller->GetStartOfWeek(), dSunday);
  EXPECT_EQ(listener.FormatChanges, 1);
  Controller->SetAssignedStartOfWeek(false);
  Controller->RemoveListener(&listener);
}

TEST_F(FormatsTest, TheGlobalControllerIsTheFirstMadeAndGoesWithTheUnit) {
  TkxFormatController* global = kxGlobalFormatController();
  auto* second = NewObject<TkxFormatController>();
  EXPECT_EQ(kxGlobalFormatController(), global);
  second->Free();
  // Ends the global controller, so the next one made takes its place. Units is set to null in case
  // the test stops before new units are made.
  delete Units;
  Units = nullptr;
  auto* first = NewObject<TkxFormatController>();
  EXPECT_EQ(kxGlobalFormatController(), first);
  first->Free(); // freeing it clears the global reference
  // With no controller left, asking for the global one makes it.
  TkxFormatController* fresh = kxGlobalFormatController();
  EXPECT_NE(fresh, nullptr);
  Units = new TqxUnitsScope(qxFoundationUnits());
  fresh->Free();
}

} // namespace
