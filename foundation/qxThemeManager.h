#pragma once
// One theme handle per kind of themed object, opened on first use and shared by every painter,
// and the news of theme and system-colour changes. Without the visual-styles library every
// request answers 0 and nothing is ever told.

#include "foundation/qxUnits.h"
#include "platform/framework/Events.h"
#include "platform/framework/Messages.h"
#include "platform/framework/Object.h"
#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/String.h"
#include "platform/win/uxtheme.h"

KX_ENUM(TqxThemedObjectType, totButton, totClock, totComboBox, totEdit, totExplorerBar, totHeader, totListBox,
        totListView, totMenu, totPage, totProgress, totRebar, totScrollBar, totSpin, totStartPanel, totStatus,
        totTab, totTaskBand, totTaskBar, totToolBar, totToolTip, totTrackBar, totTrayNotify, totTreeview,
        totWindow);
using TqxThemedObjectTypes = TSet<TqxThemedObjectType>;

struct TqxThemeData {
  HTHEME Theme = nullptr;
  // The list Theme was opened with; kept when a theme change closes the handle, so the next open
  // asks for the same classes.
  String ClassNameList;
};

// Whether the user has visual styles switched on, as last read.
extern bool qxThemeIsActiveFlag;

// The empty set asks whether themes can be used at all; otherwise each type must also open.
bool qxAreThemesAvailable(TqxThemedObjectTypes ATypes = {});
bool qxThemeAvailableFor(TqxThemedObjectType AType);
// The type's handle, opened with AClassList (null: the list last used, else the type's own
// class); another list than the open one's replaces the handle. 0 without themes.
HTHEME qxThemeHandleFor(TqxThemedObjectType AType, LPCWSTR AClassList = nullptr);
void qxReleaseThemeHandle(TqxThemedObjectType AType);
void qxReleaseAllThemeHandles();
bool qxIsStockWindowsTheme();
bool qxSameClassList(const String& S1, const String& S2);
const TqxThemeData& qxThemeData(TqxThemedObjectType AType);

using TqxThemeChangedEvent = TMethodEvent<>;

// Told after every theme or system-colour change, in the order of creation. Its owner frees it.
class TqxThemeChangedNotificator : public TObject {
  KX_CLASS(TqxThemeChangedNotificator, TObject)
  TqxThemeChangedNotificator();
  ~TqxThemeChangedNotificator() override;

  const TqxThemeChangedEvent& GetOnThemeChanged() const { return FOnThemeChanged; }
  void SetOnThemeChanged(const TqxThemeChangedEvent& AValue) { FOnThemeChanged = AValue; }

protected:
  friend class TqxThemeChangedEventReceiver;
  virtual void NotifyThemeChanged();

private:
  TqxThemeChangedEvent FOnThemeChanged;
};

// The hidden window that hears the theme and system-colour changes.
class TqxThemeChangedEventReceiver : public TObject {
  KX_CLASS(TqxThemeChangedEventReceiver, TObject)
  TqxThemeChangedEventReceiver();
  ~TqxThemeChangedEventReceiver() override;
  HWND GetWindowHandle() const { return FWindowHandle; }

private:
  void HandleWindowMessage(TMessage& AMessage);
  void NotifyListeners();
  HWND FWindowHandle = nullptr;
};

// Runs after qxUxThemeUnit.
extern const TqxUnit qxThemeManagerUnit;
