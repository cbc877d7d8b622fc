/*
 * Caches one theme handle per kind of object and renews the cache when the theme or the system
 * colours change. Painters ask for a handle, which is opened on demand while the active flag is
 * set. A change message reaches the receiver's window, which closes all handles, reads the flag
 * again and then calls the notificators, so their handlers already work with the new theme. The
 * unit's initialize must run before a notificator is created, or it is not listed.
 */
#include "foundation/qxThemeManager.h"

#include <algorithm>
#include <vector>

#include "foundation/qxUxTheme.h"
#include "platform/framework/Forms.h"
#include "platform/framework/WndMethods.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

bool qxThemeIsActiveFlag = false;

namespace {

// Indexed by TqxThemedObjectType, so both must keep the same order: totComboBox is 2 and finds
// ComboBox. The assertion below checks only the count, 25, not the order.
constexpr const char16_t* standard_class_names[] = {
    u"Button",     u"Clock",      u"ComboBox", u"Edit",     u"ExplorerBar", u"Header",    u"ListBox",
    u"ListView",   u"Menu",       u"Page",     u"Progress", u"Rebar",       u"ScrollBar", u"Spin",
    u"StartPanel", u"Status",     u"Tab",      u"TaskBand", u"TaskBar",     u"ToolBar",   u"ToolTip",
    u"TrackBar",   u"TrayNotify", u"TreeView", u"Window"};
constexpr int type_count = totWindow + 1;
static_assert(std::size(standard_class_names) == type_count);

// Kept in upper case, because the file name is upper-cased before the comparison.
constexpr const char16_t* stock_theme_file_names[] = {u"LUNA.MSSTYLES", u"ROYALE.MSSTYLES"};

TqxThemeData theme_data[type_count];
std::vector<TqxThemeChangedNotificator*>* theme_changed_list = nullptr;
TqxThemeChangedEventReceiver* receiver = nullptr;

void initialize() {
  if (!qxUxThemeBound()) return;
  qxThemeIsActiveFlag = qxThemeIsActive();
  receiver = NewObject<TqxThemeChangedEventReceiver>();
  theme_changed_list = new std::vector<TqxThemeChangedNotificator*>;
}

void finalize() {
  if (qxUxThemeBound()) {
    // The receiver goes first: its window can then bring no more changes while the handles and the
    // list are torn down. Its destructor also clears the active flag, so no handle can be opened
    // again.
    FreeAndNil(receiver);
    qxReleaseAllThemeHandles();
    delete theme_changed_list;
    theme_changed_list = nullptr;
  }
  for (auto& data : theme_data) data = TqxThemeData();
}

} // namespace

bool qxAreThemesAvailable(TqxThemedObjectTypes ATypes) {
  if (!qxThemeIsActiveFlag || !qxUxThemeBound()) return false;
  for (int type = 0; type < type_count; ++type) {
    auto t = static_cast<TqxThemedObjectType>(type);
    // Asking about a type opens its handle and leaves it cached. qxThemeHandleFor calls back with
    // the empty set, which skips this test, so the recursion ends there.
    if (ATypes.Contains(t) && !qxThemeHandleFor(t)) return false;
  }
  return true;
}

bool qxThemeAvailableFor(TqxThemedObjectType AType) {
  return qxThemeIsActiveFlag && qxUxThemeBound() && qxThemeHandleFor(AType) != nullptr;
}

HTHEME qxThemeHandleFor(TqxThemedObjectType AType, LPCWSTR AClassList) {
  if (!qxAreThemesAvailable()) return nullptr;
  TqxThemeData& data = theme_data[AType];
  if (data.Theme) {
    // Case does not matter: a handle opened for "Button" also serves "BUTTON". A different list
    // closes the old handle first, so a type never holds two.
    if (!AClassList || qxSameClassList(AClassList, data.ClassNameList)) return data.Theme;
    qxReleaseThemeHandle(AType);
  }
  String list = AClassList                    ? String(AClassList)
                : !data.ClassNameList.empty() ? data.ClassNameList
                                              : String(standard_class_names[AType]);
  data.Theme = qxThemeOpenDataDirect(nullptr, list.c_str());
  // A failed open forgets the list, so the next request without one tries the standard class.
  data.ClassNameList = data.Theme ? list : String();
  return data.Theme;
}

void qxReleaseThemeHandle(TqxThemedObjectType AType) {
  TqxThemeData& data = theme_data[AType];
  if (!qxAreThemesAvailable() || !data.Theme) return;
  qxThemeCloseDataDirect(data.Theme);
  data.Theme = nullptr;
  // Unlike the release of all handles, this also forgets the class list, so the next open without
  // a list starts from the standard class.
  data.ClassNameList.clear();
}

// Does not ask whether themes are available, since it must still close handles after the active
// flag has been cleared, as in finalize.
void qxReleaseAllThemeHandles() {
  for (auto& data : theme_data) {
    if (!data.Theme) continue;
    qxThemeCloseDataDirect(data.Theme);
    data.Theme = nullptr;
  }
}

bool qxIsStockWindowsTheme() {
  if (!qxAreThemesAvailable()) return false;
  WCHAR path[1024] = {};
  if (qxThemeGetCurrentName(path, 1024, nullptr, 0, nullptr, 0) != S_OK) return false;
  String file(path);
  // Leaves only the file name: "C:\Themes\Luna.msstyles" becomes "Luna.msstyles". A path without a
  // separator stays whole.
  std::size_t slash = file.find_last_of(u"\\/:");
  if (slash != String::npos) file.erase(0, slash + 1);
  file = AnsiUpperCase(file);
  return std::any_of(std::begin(stock_theme_file_names), std::end(stock_theme_file_names),
                     [&](const char16_t* AName) { return file == AName; });
}

bool qxSameClassList(const String& S1, const String& S2) { return AnsiUpperCase(S1) == AnsiUpperCase(S2); }

const TqxThemeData& qxThemeData(TqxThemedObjectType AType) { return theme_data[AType]; }

// --- TqxThemeChangedNotificator -------------------------------------------------------------

KX_CLASS_INFO(TqxThemeChangedNotificator) {
  C.Property(u"OnThemeChanged", &TqxThemeChangedNotificator::GetOnThemeChanged,
             &TqxThemeChangedNotificator::SetOnThemeChanged);
}

TqxThemeChangedNotificator::TqxThemeChangedNotificator() {
  if (theme_changed_list) theme_changed_list->push_back(this);
}

TqxThemeChangedNotificator::~TqxThemeChangedNotificator() {
  // The list is gone after finalize, so a notificator that lives longer has nothing to leave.
  if (!theme_changed_list) return;
  auto& list = *theme_changed_list;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TqxThemeChangedNotificator::NotifyThemeChanged() { InvokeEvent(FOnThemeChanged); }

// --- TqxThemeChangedEventReceiver -----------------------------------------------------------

KX_CLASS_INFO(TqxThemeChangedEventReceiver) {}

TqxThemeChangedEventReceiver::TqxThemeChangedEventReceiver()
    : FWindowHandle(AllocateHWnd(TWndMethod(this, &TqxThemeChangedEventReceiver::HandleWindowMessage))) {}

TqxThemeChangedEventReceiver::~TqxThemeChangedEventReceiver() {
  qxThemeIsActiveFlag = false;
  DeallocateHWnd(FWindowHandle);
}

void TqxThemeChangedEventReceiver::HandleWindowMessage(TMessage& AMessage) {
  if (AMessage.Msg != WM_THEMECHANGED && AMessage.Msg != WM_SYSCOLORCHANGE) {
    AMessage.Result = DefWindowProcW(FWindowHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
    return;
  }
  try {
    // The order matters: old handles are closed first and the flag is read again before the
    // listeners run, so a handler that asks for a handle gets one opened under the new state.
    qxReleaseAllThemeHandles();
    DefWindowProcW(FWindowHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
    qxThemeIsActiveFlag = qxThemeIsActive();
    NotifyListeners();
    AMessage.Result = 0;
  } catch (...) {
    // An exception from a handler ends the walk and is reported here instead of leaving the
    // message handler.
    if (Application) Application->HandleException(this);
  }
}

void TqxThemeChangedEventReceiver::NotifyListeners() {
  if (!theme_changed_list) return;
  // A listener that frees a notificator from its handler shortens the walk instead of reading
  // past the list's end.
  std::size_t count = theme_changed_list->size();
  // The count is taken once, so a notificator created by a handler during the walk waits for the
  // next change.
  for (std::size_t i = 0; i < count && i < theme_changed_list->size(); ++i)
    (*theme_changed_list)[i]->NotifyThemeChanged();
}

const TqxUnit qxThemeManagerUnit = {u"qxThemeManager", &initialize, &finalize};
