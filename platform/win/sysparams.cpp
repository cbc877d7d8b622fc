// SystemParametersInfoW: the classic look's non-client metrics and fonts, the work area, animation
// and effect flags, mouse and keyboard settings; and the broadcasts of setting changes.

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gdi/syscolors.h"
#include "platform/win/display.h"
#include "platform/win/internal.h"
#include "platform/win/settings.h"

namespace {

using namespace kx::win::detail;

// The current values, held in memory only. The initializers and the constructor give the defaults,
// which ResetSystemParameters brings back by assigning a new object. Access it with settings_lock
// held.
struct Settings {
  NONCLIENTMETRICSW Metrics{};
  LOGFONTW IconTitleFont{};
  int MinAnimate = 1;
  UINT WheelLines = 3;
  UINT WheelChars = 3;
  UINT DragWidth = 4;
  UINT DragHeight = 4;
  UINT DoubleClickWidth = 4;
  UINT DoubleClickHeight = 4;
  UINT MenuShowDelay = 400;
  // The hover values, like the menu delay and the smoothing type, can be queried but have no case
  // in set, so they keep these defaults.
  UINT HoverWidth = 4;
  UINT HoverHeight = 4;
  UINT HoverTime = 400;
  BOOL FontSmoothing = TRUE;
  UINT FontSmoothingType = FE_FONTSMOOTHINGSTANDARD;
  BOOL DragFullWindows = TRUE;
  DWORD HighContrastFlags = HCF_AVAILABLE;
  // Boolean effects by their GET code.
  std::vector<std::pair<UINT, BOOL>> Flags;
  // Work areas set by the program, by the bounds of the monitor they lie on.
  std::vector<std::pair<RECT, RECT>> WorkAreas;

  Settings() {
    NONCLIENTMETRICSW& m = Metrics;
    m.cbSize = sizeof(NONCLIENTMETRICSW);
    m.iBorderWidth = 1;
    m.iScrollWidth = m.iScrollHeight = 17;
    m.iCaptionWidth = m.iCaptionHeight = 18;
    m.lfCaptionFont = kx::gdi::SystemFontLog(kx::gdi::SystemFont::Caption);
    m.iSmCaptionWidth = 12;
    m.iSmCaptionHeight = 15;
    m.lfSmCaptionFont = kx::gdi::SystemFontLog(kx::gdi::SystemFont::SmallCaption);
    m.iMenuWidth = m.iMenuHeight = 18;
    m.lfMenuFont = kx::gdi::SystemFontLog(kx::gdi::SystemFont::Menu);
    m.lfStatusFont = kx::gdi::SystemFontLog(kx::gdi::SystemFont::Status);
    m.lfMessageFont = kx::gdi::SystemFontLog(kx::gdi::SystemFont::Message);
    m.iPaddedBorderWidth = 0;
    IconTitleFont = kx::gdi::SystemFontLog(kx::gdi::SystemFont::IconTitle);
    // get looks here before its switch, so a Boolean in this list needs no case there. Each GET
    // code in kBoolSetters must have a row here, apart from SPI_GETDRAGFULLWINDOWS: set writes
    // through the pointer from Flag without a null test.
    Flags = {{SPI_GETBEEP, TRUE},
             {SPI_GETMENUANIMATION, TRUE},
             {SPI_GETMENUFADE, FALSE},
             {SPI_GETCOMBOBOXANIMATION, TRUE},
             {SPI_GETLISTBOXSMOOTHSCROLLING, TRUE},
             {SPI_GETGRADIENTCAPTIONS, TRUE},
             {SPI_GETKEYBOARDCUES, FALSE},
             {SPI_GETHOTTRACKING, TRUE},
             {SPI_GETSELECTIONFADE, TRUE},
             {SPI_GETTOOLTIPANIMATION, TRUE},
             {SPI_GETTOOLTIPFADE, TRUE},
             {SPI_GETCURSORSHADOW, TRUE},
             {SPI_GETDROPSHADOW, TRUE},
             {SPI_GETUIEFFECTS, TRUE},
             {SPI_GETFLATMENU, FALSE},
             {SPI_GETCLIENTAREAANIMATION, TRUE},
             {SPI_GETICONTITLEWRAP, TRUE},
             {SPI_GETSNAPTODEFBUTTON, FALSE},
             {SPI_GETSCREENREADER, FALSE},
             {SPI_GETKEYBOARDPREF, FALSE},
             {SPI_GETACTIVEWINDOWTRACKING, FALSE},
             {SPI_GETACTIVEWNDTRKZORDER, FALSE},
             {SPI_GETMOUSESONAR, FALSE},
             {SPI_GETMOUSECLICKLOCK, FALSE},
             {SPI_GETMOUSEVANISH, FALSE},
             {SPI_GETBLOCKSENDINPUTRESETS, FALSE},
             {SPI_GETSCREENSAVEACTIVE, FALSE},
             {SPI_GETSCREENSAVERRUNNING, FALSE},
             {SPI_GETLOWPOWERACTIVE, FALSE},
             {SPI_GETPOWEROFFACTIVE, FALSE},
             {SPI_GETFASTTASKSWITCH, TRUE},
             {SPI_GETSHOWIMEUI, FALSE},
             {SPI_GETMENUDROPALIGNMENT, FALSE}};
  }

  // Null for a code that isn't in the list. The pointer leads into the vector, so use it while the
  // lock is held and before the settings are reset.
  BOOL* Flag(UINT AGet) {
    for (auto& f : Flags)
      if (f.first == AGet) return &f.second;
    return nullptr;
  }
};

// Recursive: answering a query may read a metric that follows the settings.
std::recursive_mutex& settings_lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

Settings& settings() {
  // Like the lock, allocated once and not freed, so that calls made during exit still work.
  static auto* s = new Settings;
  return *s;
}

// The SET code of each Boolean whose new value comes in uiParam (others take it in pvParam).
struct BoolSetter {
  UINT Set;
  UINT Get;
  // The pointer itself is the value and is not read through: null means FALSE, any other pointer
  // TRUE.
  bool InPointer;
};
const BoolSetter kBoolSetters[] = {
    {SPI_SETMENUANIMATION, SPI_GETMENUANIMATION, true},
    {SPI_SETMENUFADE, SPI_GETMENUFADE, true},
    {SPI_SETCOMBOBOXANIMATION, SPI_GETCOMBOBOXANIMATION, true},
    {SPI_SETLISTBOXSMOOTHSCROLLING, SPI_GETLISTBOXSMOOTHSCROLLING, true},
    {SPI_SETGRADIENTCAPTIONS, SPI_GETGRADIENTCAPTIONS, true},
    {SPI_SETKEYBOARDCUES, SPI_GETKEYBOARDCUES, true},
    {SPI_SETHOTTRACKING, SPI_GETHOTTRACKING, true},
    {SPI_SETSELECTIONFADE, SPI_GETSELECTIONFADE, true},
    {SPI_SETTOOLTIPANIMATION, SPI_GETTOOLTIPANIMATION, true},
    {SPI_SETTOOLTIPFADE, SPI_GETTOOLTIPFADE, true},
    {SPI_SETDROPSHADOW, SPI_GETDROPSHADOW, true},
    {SPI_SETUIEFFECTS, SPI_GETUIEFFECTS, true},
    {SPI_SETFLATMENU, SPI_GETFLATMENU, true},
    {SPI_SETDRAGFULLWINDOWS, SPI_GETDRAGFULLWINDOWS, false},
};

// Writes exactly sizeof(T) bytes, so the type of the value passed decides how much of the caller's
// buffer is filled. Changing an int to a wider type at a call would overrun buffers of the old
// size. Null data counts as refused.
template <typename T> int put(void* AData, const T& AValue) {
  if (!AData) return 0;
  std::memcpy(AData, &AValue, sizeof(T));
  return 1;
}

// 1 answered, 0 refused (a bad record), -1 not a query.
int get(UINT AAction, UINT AParam, void* AData) {
  Settings& s = settings();
  if (BOOL* flag = s.Flag(AAction)) return put(AData, *flag);
  switch (AAction) {
  case SPI_GETNONCLIENTMETRICS: {
    auto* out = static_cast<NONCLIENTMETRICSW*>(AData);
    // The size without the padded border width is that of the older platforms.
    if (!out || (out->cbSize != sizeof(NONCLIENTMETRICSW) && out->cbSize != sizeof(NONCLIENTMETRICSW) - sizeof(int)))
      return 0;
    // Kept aside because the copy overwrites cbSize with the full size. A caller with the shorter
    // record gets 4 bytes less and finds its own size in cbSize again.
    UINT size = out->cbSize;
    std::memcpy(out, &s.Metrics, size);
    out->cbSize = size;
    return 1;
  }
  case SPI_GETICONTITLELOGFONT:
    // Zero is accepted as "size not given"; any other value must match the record exactly.
    if (AParam != 0 && AParam != sizeof(LOGFONTW)) return 0;
    return put(AData, s.IconTitleFont);
  case SPI_GETICONMETRICS: {
    auto* out = static_cast<ICONMETRICSW*>(AData);
    if (!out || out->cbSize != sizeof(ICONMETRICSW)) return 0;
    // The horizontal spacing metric serves both directions.
    out->iHorzSpacing = out->iVertSpacing = GetSystemMetrics(SM_CXICONSPACING);
    out->iTitleWrap = TRUE;
    out->lfFont = s.IconTitleFont;
    return 1;
  }
  case SPI_GETMINIMIZEDMETRICS: {
    auto* out = static_cast<MINIMIZEDMETRICS*>(AData);
    if (!out || out->cbSize != sizeof(MINIMIZEDMETRICS)) return 0;
    out->iWidth = GetSystemMetrics(SM_CXMINIMIZED);
    out->iHorzGap = out->iVertGap = 0;
    out->iArrange = GetSystemMetrics(SM_ARRANGE);
    return 1;
  }
  case SPI_GETANIMATION: {
    auto* out = static_cast<ANIMATIONINFO*>(AData);
    if (!out || out->cbSize != sizeof(ANIMATIONINFO)) return 0;
    out->iMinAnimate = s.MinAnimate;
    return 1;
  }
  case SPI_GETHIGHCONTRAST: {
    auto* out = static_cast<HIGHCONTRASTW*>(AData);
    if (!out || out->cbSize != sizeof(HIGHCONTRASTW)) return 0;
    out->dwFlags = s.HighContrastFlags;
    // No scheme name is kept, so the caller must expect null here.
    out->lpszDefaultScheme = nullptr;
    return 1;
  }
  case SPI_GETWORKAREA: {
    // The rectangle is that of the monitor record, not a direct look into s.WorkAreas.
    kx::win::DisplayMonitor main = primary_monitor();
    return put(AData, main.WorkArea);
  }
  case SPI_GETBORDER:
    return put(AData, s.Metrics.iBorderWidth);
  case SPI_GETMOUSE: {
    // The caller's buffer needs room for three ints.
    const int mouse[3] = {6, 10, 1};
    if (!AData) return 0;
    std::memcpy(AData, mouse, sizeof mouse);
    return 1;
  }
  case SPI_GETWHEELSCROLLLINES:
    return put(AData, s.WheelLines);
  case SPI_GETWHEELSCROLLCHARS:
    return put(AData, s.WheelChars);
  case SPI_GETMENUSHOWDELAY:
    return put(AData, static_cast<int>(s.MenuShowDelay));
  case SPI_GETMOUSEHOVERWIDTH:
    return put(AData, s.HoverWidth);
  case SPI_GETMOUSEHOVERHEIGHT:
    return put(AData, s.HoverHeight);
  case SPI_GETMOUSEHOVERTIME:
    return put(AData, s.HoverTime);
  case SPI_GETDRAGFULLWINDOWS:
    return put(AData, s.DragFullWindows);
  case SPI_GETFONTSMOOTHING:
    return put(AData, s.FontSmoothing);
  case SPI_GETFONTSMOOTHINGTYPE:
    return put(AData, s.FontSmoothingType);
  case SPI_GETFONTSMOOTHINGCONTRAST:
    // The literals' types matter in these fixed answers, since put copies by type: UINT{1400}
    // fills 4 bytes, while the input language below fills a whole handle.
    return put(AData, UINT{1400});
  case SPI_GETFONTSMOOTHINGORIENTATION:
    return put(AData, UINT{1});
  case SPI_GETKEYBOARDSPEED:
    return put(AData, 31);
  case SPI_GETKEYBOARDDELAY:
    return put(AData, 1);
  case SPI_GETMOUSESPEED:
    return put(AData, 10);
  case SPI_GETMOUSETRAILS:
    return put(AData, 0);
  case SPI_GETSCREENSAVETIMEOUT:
    return put(AData, 0);
  case SPI_ICONHORIZONTALSPACING:
  case SPI_ICONVERTICALSPACING:
    // These codes both ask and set. With null data the call is a request to change the spacing: it
    // succeeds, and the spacing stays as it is.
    return AData ? put(AData, GetSystemMetrics(SM_CXICONSPACING)) : 1;
  case SPI_GETCARETWIDTH:
  case SPI_GETFOCUSBORDERWIDTH:
  case SPI_GETFOCUSBORDERHEIGHT:
    return put(AData, UINT{1});
  case SPI_GETFOREGROUNDLOCKTIMEOUT:
    return put(AData, DWORD{200000});
  case SPI_GETACTIVEWNDTRKTIMEOUT:
    return put(AData, DWORD{0});
  case SPI_GETFOREGROUNDFLASHCOUNT:
    return put(AData, DWORD{3});
  case SPI_GETMOUSECLICKLOCKTIME:
    return put(AData, DWORD{1200});
  case SPI_GETDEFAULTINPUTLANG:
    return put(AData, HandleFromNumber<HANDLE>(0x04090409));
  default:
    // Sends SystemParametersInfoW on to set, so a new query needs a case above or a row in Flags.
    return -1;
  }
}

// Answers the GET code whose value changed (0 when nothing did), or -1 for an unknown action.
long set(UINT AAction, UINT AParam, void* AData) {
  Settings& s = settings();
  for (const BoolSetter& b : kBoolSetters)
    if (b.Set == AAction) {
      // SPI_SETMENUFADE with a non-null pvParam turns fading on, whatever uiParam says;
      // SPI_SETDRAGFULLWINDOWS looks at uiParam alone.
      BOOL value = b.InPointer ? (AData != nullptr) : (AParam != 0);
      // This one has a field of its own and no row in Flags, so Flag would answer null for it.
      if (b.Set == SPI_SETDRAGFULLWINDOWS)
        s.DragFullWindows = value;
      else
        *s.Flag(b.Get) = value;
      return static_cast<long>(b.Get);
    }
  switch (AAction) {
  case SPI_SETNONCLIENTMETRICS: {
    // The size may be the full one or up to 4 bytes less. The fields read below all lie before the
    // padded border width, so a short record is not read past its end.
    auto* in = static_cast<const NONCLIENTMETRICSW*>(AData);
    if (!in || in->cbSize < sizeof(NONCLIENTMETRICSW) - sizeof(int) || in->cbSize > sizeof(NONCLIENTMETRICSW))
      return -1;
    // The scroll-bar sizes and the fonts change; the frame and caption sizes stay the classic ones.
    if (in->iScrollWidth > 0) s.Metrics.iScrollWidth = in->iScrollWidth;
    // Zero or a negative size keeps the old value. The fonts have no such test: all five are taken
    // as they come, so a caller should fill the record with the GET call first and then change
    // what it wants.
    if (in->iScrollHeight > 0) s.Metrics.iScrollHeight = in->iScrollHeight;
    s.Metrics.lfCaptionFont = in->lfCaptionFont;
    s.Metrics.lfSmCaptionFont = in->lfSmCaptionFont;
    s.Metrics.lfMenuFont = in->lfMenuFont;
    s.Metrics.lfStatusFont = in->lfStatusFont;
    s.Metrics.lfMessageFont = in->lfMessageFont;
    return SPI_GETNONCLIENTMETRICS;
  }
  case SPI_SETANIMATION: {
    auto* in = static_cast<const ANIMATIONINFO*>(AData);
    if (!in || in->cbSize != sizeof(ANIMATIONINFO)) return -1;
    s.MinAnimate = in->iMinAnimate;
    return SPI_GETANIMATION;
  }
  case SPI_SETWHEELSCROLLLINES:
    s.WheelLines = AParam;
    return SPI_GETWHEELSCROLLLINES;
  case SPI_SETWHEELSCROLLCHARS:
    s.WheelChars = AParam;
    return SPI_GETWHEELSCROLLCHARS;
  case SPI_SETDRAGWIDTH:
    s.DragWidth = AParam;
    // These sizes have no GET code in use here, so the SET code is returned; SystemParametersInfoW
    // just tests the result for being negative.
    return SPI_SETDRAGWIDTH;
  case SPI_SETDRAGHEIGHT:
    s.DragHeight = AParam;
    return SPI_SETDRAGHEIGHT;
  case SPI_SETDOUBLECLKWIDTH:
    s.DoubleClickWidth = AParam;
    return SPI_SETDOUBLECLKWIDTH;
  case SPI_SETDOUBLECLKHEIGHT:
    s.DoubleClickHeight = AParam;
    return SPI_SETDOUBLECLKHEIGHT;
  case SPI_SETFONTSMOOTHING:
    s.FontSmoothing = AParam != 0;
    return SPI_GETFONTSMOOTHING;
  case SPI_SETWORKAREA: {
    // The work area of the monitor that holds the rectangle; null gives the primary monitor its
    // whole screen back.
    std::vector<kx::win::DisplayMonitor> monitors = kx::win::CurrentDisplay().Monitors();
    // Without a monitor, a primary one of 1920 x 1080 is assumed, so that the call can still
    // succeed.
    if (monitors.empty()) monitors.push_back({RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080}, true});
    const auto* in = static_cast<const RECT*>(AData);
    const kx::win::DisplayMonitor* target = nullptr;
    // The rectangle must lie wholly on one monitor. With monitors at 0 to 1920 and 1920 to 3840,
    // one from 1920 to 3840 picks the second, while one from 1900 to 2000 fits neither and is
    // refused below.
    for (const auto& m : monitors)
      if (in != nullptr ? in->left >= m.Bounds.left && in->top >= m.Bounds.top && in->right <= m.Bounds.right &&
                              in->bottom <= m.Bounds.bottom
                        : m.Primary)
        target = &m;
    // An empty or reversed rectangle is refused even when it lies on a monitor.
    if (target == nullptr || (in != nullptr && (in->right <= in->left || in->bottom <= in->top))) return -1;
    const RECT area = in != nullptr ? *in : target->Bounds;
    // Removing the old entry first keeps one area per monitor. Null stores the whole bounds as an
    // entry instead of just removing it, so that it also overrides the work area the display
    // reports.
    std::erase_if(s.WorkAreas, [&](const auto& w) { return std::memcmp(&w.first, &target->Bounds, sizeof(RECT)) == 0; });
    s.WorkAreas.emplace_back(target->Bounds, area);
    return SPI_GETWORKAREA;
  }
  case SPI_SETHIGHCONTRAST: {
    auto* in = static_cast<const HIGHCONTRASTW*>(AData);
    if (!in || in->cbSize != sizeof(HIGHCONTRASTW)) return -1;
    // Of the caller's flags just the "on" bit is kept, and HCF_AVAILABLE is added in any case:
    // passing 0 stores HCF_AVAILABLE alone.
    s.HighContrastFlags = (in->dwFlags & HCF_HIGHCONTRASTON) | HCF_AVAILABLE;
    return SPI_GETHIGHCONTRAST;
  }
  default:
    return -1;
  }
}

} // namespace

namespace kx::win::detail {

// The sizes that follow the settings.
int adjustable_metric(int AIndex) {
  std::lock_guard lock(settings_lock());
  Settings& s = settings();
  switch (AIndex) {
  case SM_CXDRAG:
    return static_cast<int>(s.DragWidth);
  case SM_CYDRAG:
    return static_cast<int>(s.DragHeight);
  case SM_CXDOUBLECLK:
    return static_cast<int>(s.DoubleClickWidth);
  case SM_CYDOUBLECLK:
    return static_cast<int>(s.DoubleClickHeight);
  // A bar's thickness follows the scroll width, its arrows and thumb the scroll height; both
  // bars alike, so one bar's thickness always equals the other's.
  case SM_CXVSCROLL:
  case SM_CYHSCROLL:
    // By default both sizes are 17. Setting iScrollWidth to 20 makes both bars 20 thick, while
    // their arrows stay 17 long until iScrollHeight changes too.
    return s.Metrics.iScrollWidth;
  case SM_CYVSCROLL:
  case SM_CXHSCROLL:
  case SM_CYVTHUMB:
  case SM_CXHTHUMB:
    return s.Metrics.iScrollHeight;
  default:
    return -1;
  }
}

// Puts the program's work areas over those in the list. Monitors are matched by their exact
// bounds, so one that has moved or changed its resolution keeps the area it came with.
void apply_work_area_settings(std::vector<DisplayMonitor>& AMonitors) {
  std::lock_guard lock(settings_lock());
  for (const auto& [bounds, area] : settings().WorkAreas)
    for (DisplayMonitor& m : AMonitors)
      if (std::memcmp(&m.Bounds, &bounds, sizeof(RECT)) == 0) m.WorkArea = area;
}

// Any font other than the two caption ones is answered with the menu font. The result is a copy
// made under the lock, so later changes don't touch it.
LOGFONTW system_font_log(SysFont AFont) {
  std::lock_guard lock(settings_lock());
  const NONCLIENTMETRICSW& m = settings().Metrics;
  return AFont == SysFont::Caption ? m.lfCaptionFont : AFont == SysFont::SmallCaption ? m.lfSmCaptionFont : m.lfMenuFont;
}

} // namespace kx::win::detail

// Tries the action as a query and then as a change. SPI_SETWHEELSCROLLLINES with uiParam 5 gets -1
// from get; set then stores 5 and answers a code that isn't negative, so the call succeeds.
BOOL SystemParametersInfoW(UINT AAction, UINT AParam, void* AData, UINT AWinIni) {
  long changed;
  {
    // The block ends before the broadcast. Window procedures on other threads may ask for settings
    // while they handle the message, and would wait forever if this thread still held the lock.
    std::lock_guard lock(settings_lock());
    int answer = get(AAction, AParam, AData);
    if (answer >= 0) {
      // A query that was refused ends here and isn't tried as a change.
      if (answer == 0) SetLastError(ERROR_INVALID_PARAMETER);
      return answer;
    }
    changed = set(AAction, AParam, AData);
  }
  if (changed < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Windows get the SET code the caller passed, not the GET code from set. Other bits of AWinIni
  // have no effect.
  if (AWinIni & SPIF_SENDCHANGE) kx::win::BroadcastSettingChange(AAction);
  return TRUE;
}

namespace kx::win {

void BroadcastSettingChange(UINT AAction, const char16_t* AArea) {
  // SendMessageW waits for the receivers, so AArea has to stay valid just until this returns.
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, AAction, reinterpret_cast<LPARAM>(AArea));
}

void BroadcastSysColorChange() { SendMessageW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0); }

void BroadcastThemeChange() { SendMessageW(HWND_BROADCAST, WM_THEMECHANGED, 0, 0); }

void ResetSystemParameters() {
  std::lock_guard lock(settings_lock());
  // Assigns into the same object, so references from settings() stay valid, but pointers from Flag
  // don't. Work areas set by the program are forgotten as well, and no window is told.
  settings() = Settings();
}

} // namespace kx::win
