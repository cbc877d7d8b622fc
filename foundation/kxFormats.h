#pragma once
// The format controller: the locale's date, time and currency formats turned into what the
// library's editors use (the currency display format, the date edit format, standard and
// regular-expression edit masks of dates and date-times, display formats of masked date
// editors). It rebuilds them when the regional settings change or the library's strings are
// translated, and tells its listeners.

#include <array>
#include <vector>

#include "foundation/kxDateUtils.h"
#include "foundation/kxMessageWindow.h"
#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"

KX_ENUM(TkxFirstWeekOfYear, fwySystem, fwyJan1, fwyFirstFullWeek, fwyFirstFourDays);
KX_ENUM(TkxDateTimeFormatItemKind, dtikString, dtikYear, dtikMonth, dtikDay, dtikHour, dtikMin, dtikSec,
        dtikMSec, dtikTimeSuffix, dtikDateSeparator, dtikTimeSeparator);
KX_ENUM(TkxTimeSuffixKind, tskAP, tskAMPM, tskAMPMString);

using TkxDateTimeFormatItemKindArray = std::array<bool, dtikTimeSeparator + 1>;

// One element of a parsed format. Data holds the literal text, or the format letters in upper
// case ("YYYY", "MMM", "12H"/"24HH" for the first hour, "AM/PM" as written), empty for separators.
class TkxDateTimeFormatItem : public TObject {
  KX_CLASS(TkxDateTimeFormatItem, TObject)
  TkxDateTimeFormatItem(TkxDateTimeFormatItemKind AKind, const String& AData) : Data(AData), Kind(AKind) {}
  String Data;
  TkxDateTimeFormatItemKind Kind;
};

class TkxDateTimeFormatInfo : public TObject {
  KX_CLASS(TkxDateTimeFormatInfo, TObject)
  TkxDateTimeFormatInfo() = default;
  ~TkxDateTimeFormatInfo() override;
  void AddItem(TkxDateTimeFormatItemKind AKind, const String& AData);
  void RemoveItem(int AIndex);
  void ClearFormatInfo();
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  TkxDateTimeFormatItem* GetItem(int AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }
  bool GetDefinedItem(TkxDateTimeFormatItemKind AKind) const { return FDefinedItems[AKind]; }
  void SetDefinedItem(TkxDateTimeFormatItemKind AKind, bool AValue) { FDefinedItems[AKind] = AValue; }

private:
  TkxDateTimeFormatItemKindArray FDefinedItems{};
  std::vector<TkxDateTimeFormatItem*> FItems;
};

struct TkxDateTimeFormatItemInfo {
  TkxDateTimeFormatItemKind Kind = dtikString;
  int ItemZoneStart = 0; // 1-based, in the standard mask's text
  int ItemZoneLength = 0;
  TkxTimeSuffixKind TimeSuffixKind = tskAP;
};

class IkxFormatControllerListener {
  KX_INTERFACE(IkxFormatControllerListener, "{1422D042-C75E-4EEB-884B-FD85CEC29DA2}")
  virtual void HandleFormatChange() = 0;

protected:
  virtual ~IkxFormatControllerListener() = default;
};

// A listener of the controller that also wants to hear of changes of the system time.
class IkxFormatTimeListener {
  KX_INTERFACE(IkxFormatTimeListener, "{BD8D4414-4767-45DF-B221-D601FAE4BDEC}")
  virtual void HandleTimeChange() = 0;

protected:
  virtual ~IkxFormatTimeListener() = default;
};

class TkxFormatController : public TkxMessageWindow, public IqxLocalizerListener {
  KX_CLASS(TkxFormatController, TkxMessageWindow)
  // The first controller made becomes the global one.
  TkxFormatController();
  ~TkxFormatController() override;

  void AddListener(IkxFormatControllerListener* AListener);
  void RemoveListener(IkxFormatControllerListener* AListener);
  void NotifyListeners();
  void BeginUpdate() { ++FLockCount; }
  // Notifies once the last update ends; the formats are not rebuilt.
  void EndUpdate();
  void GetFormats();
  void TranslationChanged() override { Refresh(); }

  // Setting one of these marks it assigned (even to its current value): the locale no longer
  // rebuilds it until its assigned flag is cleared.
  const String& GetCurrencyFormat() const { return FCurrencyFormat; }
  void SetCurrencyFormat(const String& AValue);
  const String& GetRegExprDateEditMask() const { return FRegExprDateEditMask; }
  void SetRegExprDateEditMask(const String& AValue);
  const String& GetRegExprDateTimeEditMask() const { return FRegExprDateTimeEditMask; }
  void SetRegExprDateTimeEditMask(const String& AValue);
  const String& GetStandardDateEditMask() const { return FStandardDateEditMask; }
  void SetStandardDateEditMask(const String& AValue);
  const String& GetStandardDateTimeEditMask() const { return FStandardDateTimeEditMask; }
  void SetStandardDateTimeEditMask(const String& AValue);

  bool GetAssignedCurrencyFormat() const { return FAssignedCurrencyFormat; }
  void SetAssignedCurrencyFormat(bool AValue) { SetAssigned(FAssignedCurrencyFormat, AValue); }
  bool GetAssignedRegExprDateEditMask() const { return FAssignedRegExprDateEditMask; }
  void SetAssignedRegExprDateEditMask(bool AValue) { SetAssigned(FAssignedRegExprDateEditMask, AValue); }
  bool GetAssignedRegExprDateTimeEditMask() const { return FAssignedRegExprDateTimeEditMask; }
  void SetAssignedRegExprDateTimeEditMask(bool AValue) {
    SetAssigned(FAssignedRegExprDateTimeEditMask, AValue);
  }
  bool GetAssignedStandardDateEditMask() const { return FAssignedStandardDateEditMask; }
  void SetAssignedStandardDateEditMask(bool AValue) { SetAssigned(FAssignedStandardDateEditMask, AValue); }
  bool GetAssignedStandardDateTimeEditMask() const { return FAssignedStandardDateTimeEditMask; }
  void SetAssignedStandardDateTimeEditMask(bool AValue) {
    SetAssigned(FAssignedStandardDateTimeEditMask, AValue);
  }

  TkxFirstWeekOfYear GetFirstWeekOfYear() const { return FFirstWeekOfYear; }
  void SetFirstWeekOfYear(TkxFirstWeekOfYear AValue);
  // False: the long time format comes from the locale's own time format string.
  bool GetUseVelmarDateTimeFormats() const { return FUseVelmarDateTimeFormats; }
  void SetUseVelmarDateTimeFormats(bool AValue);
  TDay GetStartOfWeek() const { return kxStartOfWeek(); }
  void SetStartOfWeek(TDay AValue);
  // Neither refreshes nor notifies.
  bool GetAssignedStartOfWeek() const { return kxStartOfWeekAssigned(); }
  void SetAssignedStartOfWeek(bool AValue);

  const String& GetDateEditFormat() const { return FDateEditFormat; }
  const String& GetDateEditMask() const { return FDateEditMask; }
  const String& GetMaskedDateEditFormat() const { return FMaskedDateEditFormat; }
  const String& GetMaskedDateTimeEditFormat() const { return FMaskedDateTimeEditFormat; }
  TkxDateTimeFormatInfo* GetDateFormatInfo() const { return FDateFormatInfo; }
  TkxDateTimeFormatInfo* GetDateTimeFormatInfo() const { return FDateTimeFormatInfo; }
  TkxDateTimeFormatInfo* GetTimeFormatInfo() const { return FTimeFormatInfo; }

  // The regular-expression mask of any format (date-time when it has an hour), without the
  // relative date words.
  String RegExprCustomDateEditMask(const String& AFormatString);
  // The item whose zone of the standard mask's text holds the 1-based position.
  bool GetDateTimeFormatItemStandardMaskInfo(TkxDateTimeFormatInfo* AFormatInfo, int APos,
                                             TkxDateTimeFormatItemInfo& AItemInfo);
  int GetDateTimeStandardMaskStringLength(TkxDateTimeFormatInfo* AFormatInfo);
  // The long time format the controller parses.
  String GetLongTimeFormat() const;
  // Parses a format into AInfo; an unparsable one ("G", the era) leaves it empty.
  void ParseDateTimeFormat(const String& AFormat, TkxDateTimeFormatInfo* AInfo);

protected:
  void WndProc(TMessage& AMessage) override;

private:
  void Refresh();
  void SetAssigned(bool& AFlag, bool AValue);
  void SetAssignedString(bool& AFlag, String& AField, const String& AValue);
  void BuildEditMasks();

  bool FAssignedCurrencyFormat = false;
  bool FAssignedRegExprDateEditMask = false;
  bool FAssignedRegExprDateTimeEditMask = false;
  bool FAssignedStandardDateEditMask = false;
  bool FAssignedStandardDateTimeEditMask = false;
  String FCurrencyFormat;
  String FDateEditFormat;
  String FDateEditMask;
  TkxFirstWeekOfYear FFirstWeekOfYear = fwySystem;
  std::vector<IkxFormatControllerListener*> FList;
  int FLockCount = 0;
  String FMaskedDateEditFormat;
  String FMaskedDateTimeEditFormat;
  String FRegExprDateEditMask;
  String FRegExprDateTimeEditMask;
  String FStandardDateEditMask;
  String FStandardDateTimeEditMask;
  bool FUseVelmarDateTimeFormats = false;
  TkxDateTimeFormatInfo* FDateFormatInfo = nullptr;
  TkxDateTimeFormatInfo* FDateTimeFormatInfo = nullptr;
  TkxDateTimeFormatInfo* FTimeFormatInfo = nullptr;
};

// Made on first use; the unit's finalization frees it.
TkxFormatController* kxGlobalFormatController();
// AExpression, or one of the relative date words ("today", "eom"; "now" too when asked) with an
// optional signed offset of up to four digits.
void kxAddSmartDateWords(String& AExpression, bool AWithNow);

extern const TqxUnit kxFormatsUnit;
