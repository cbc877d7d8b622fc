// TScreen and TMonitor: the screen's size, monitors and work areas, the forms, the active form
// and control, cursors and the system fonts.

#include <algorithm>

#include "platform/framework/Forms.h"

KX_CLASS_INFO(TScreen) {}
KX_CLASS_INFO(TMonitor) {}

#include "platform/gdi/wingdi_text.h"

// --- monitors -------------------------------------------------------------------------------------------

TRect TMonitor::GetBoundsRect() const {
  // Windows checks cbSize to know which structure it was given, so it has to be set before the
  // call. A monitor that can't be queried gives a default rectangle.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(FHandle, &info)) return TRect();
  return TRect(info.rcMonitor);
}

// The monitor's area without the taskbar and other docked bars.
TRect TMonitor::GetWorkareaRect() const {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(FHandle, &info)) return TRect();
  return TRect(info.rcWork);
}

// A failed query counts as not primary.
bool TMonitor::GetPrimary() const {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  return GetMonitorInfoW(FHandle, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
}

// --- the screen -------------------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

// AFont is a reference so that, when one of the font fields is passed, it is read after the block
// below has filled it. FHintFont stands for all four fonts: they are created together, and all
// must exist before ResetFonts gives them handles.
TFont* TScreen::SystemFont(TFont*& AFont) {
  if (!FHintFont) {
    FHintFont = NewObject<TFont>();
    FMenuFont = NewObject<TFont>();
    FIconFont = NewObject<TFont>();
    FCaptionFont = NewObject<TFont>();
    ResetFonts();
  }
  return AFont;
}

// The screen owns its monitor objects, font list and system fonts; the forms in FForms are not
// deleted here.
TScreen::~TScreen() {
  for (auto* monitor : FMonitors) delete monitor;
  FreeAndNil(FFonts);
  FreeAndNil(FCaptionFont);
  FreeAndNil(FIconFont);
  FreeAndNil(FMenuFont);
  FreeAndNil(FHintFont);
}

int TScreen::GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }
// The virtual screen spans all monitors, so its left and top are negative when a monitor lies left
// of or above the primary one.
int TScreen::GetDesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
int TScreen::GetDesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
int TScreen::GetDesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
int TScreen::GetDesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }

// With left -1920 and width 3840 the right edge comes to 1920.
TRect TScreen::GetDesktopRect() const {
  return TRect(GetDesktopLeft(), GetDesktopTop(), GetDesktopLeft() + GetDesktopWidth(),
               GetDesktopTop() + GetDesktopHeight());
}

TRect TScreen::GetWorkAreaRect() const {
  // The point (0, 0) belongs to the primary monitor, so this is the primary work area. If the
  // query fails, the full screen size is used.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
    return TRect(info.rcWork);
  return TRect(0, 0, GetWidth(), GetHeight());
}

// Rebuilds the list from scratch. The old TMonitor objects are deleted, so pointers handed out
// earlier are dead after this call.
void TScreen::GetMonitors() {
  for (auto* monitor : FMonitors) delete monitor;
  FMonitors.clear();
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR AMonitor, HDC, LPRECT, LPARAM AParam) -> BOOL {
        // The callback captures nothing, as a Windows callback must be a plain function; the list
        // travels through the LPARAM instead.
        auto* list = reinterpret_cast<std::vector<TMonitor*>*>(AParam);
        auto* monitor = new TMonitor;
        monitor->FHandle = AMonitor;
        // Taken before the push, so the number equals the monitor's index in the list.
        monitor->FMonitorNum = static_cast<int>(list->size());
        list->push_back(monitor);
        // TRUE asks Windows to go on to the next monitor.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&FMonitors));
}

// Enumerates on first use and then answers from the cached list.
int TScreen::GetMonitorCount() {
  if (FMonitors.empty()) GetMonitors();
  return static_cast<int>(FMonitors.size());
}

TMonitor* TScreen::GetMonitor(int AIndex) {
  if (FMonitors.empty()) GetMonitors();
  // An index out of range gives null rather than an error.
  if (AIndex < 0 || AIndex >= static_cast<int>(FMonitors.size())) return nullptr;
  return FMonitors[static_cast<std::size_t>(AIndex)];
}

// GetMonitorCount in the loop condition fills the list before it is indexed directly. Without a
// primary monitor the first one is returned, or null when the list is empty.
TMonitor* TScreen::GetPrimaryMonitor() {
  for (int i = 0; i < GetMonitorCount(); ++i)
    if (FMonitors[static_cast<std::size_t>(i)]->GetPrimary()) return FMonitors[static_cast<std::size_t>(i)];
  return GetMonitor(0);
}

namespace {
// With either flag Windows picks some monitor even for a point, window or rectangle that lies off
// every screen.
DWORD fallback_flags(TDefaultMonitor AFallback) {
  return AFallback == dmPrimary ? MONITOR_DEFAULTTOPRIMARY : MONITOR_DEFAULTTONEAREST;
}
} // namespace

TMonitor* TScreen::MonitorFromPoint(TPoint APoint, TDefaultMonitor AFallback) {
  // The :: is needed, since the method of the same name hides the Windows function.
  HMONITOR handle = ::MonitorFromPoint(POINT(APoint), fallback_flags(AFallback));
  for (int i = 0; i < GetMonitorCount(); ++i)
    if (FMonitors[static_cast<std::size_t>(i)]->FHandle == handle)
      return FMonitors[static_cast<std::size_t>(i)];
  // A handle that isn't in the cached list suggests that the displays have changed, so the list is
  // read again and searched once more. This replaces the monitor objects.
  GetMonitors();
  for (auto* monitor : FMonitors)
    if (monitor->FHandle == handle) return monitor;
  return GetPrimaryMonitor();
}

// Matches the handle against the cached list; an unknown one gives the primary monitor without a
// new enumeration.
TMonitor* TScreen::MonitorFromWindow(HWND AWnd, TDefaultMonitor AFallback) {
  HMONITOR handle = ::MonitorFromWindow(AWnd, fallback_flags(AFallback));
  for (int i = 0; i < GetMonitorCount(); ++i)
    if (FMonitors[static_cast<std::size_t>(i)]->FHandle == handle)
      return FMonitors[static_cast<std::size_t>(i)];
  return GetPrimaryMonitor();
}

TMonitor* TScreen::MonitorFromRect(const TRect& ARect, TDefaultMonitor AFallback) {
  // Windows takes a pointer to its own RECT, hence the local copy.
  RECT rect = ARect;
  HMONITOR handle = ::MonitorFromRect(&rect, fallback_flags(AFallback));
  for (int i = 0; i < GetMonitorCount(); ++i)
    if (FMonitors[static_cast<std::size_t>(i)]->FHandle == handle)
      return FMonitors[static_cast<std::size_t>(i)];
  return GetPrimaryMonitor();
}

// --- forms
// ----------------------------------------------------------------------------------------------------

void TScreen::AddForm(TCustomForm* AForm) { FForms.push_back(AForm); }

// The form leaves the list first, so handlers of the two change events below no longer find it
// there.
void TScreen::RemoveForm(TCustomForm* AForm) {
  std::erase(FForms, AForm);
  if (FActiveForm == AForm) SetActiveForm(nullptr);
  // The active control is dropped when it sits on the departing form, so that no pointer to it
  // stays behind.
  if (FActiveControl && GetParentForm(FActiveControl) == AForm) SetActiveControl(nullptr);
}

// Does nothing when the form is already active, so the event marks real changes only. It fires
// after the field and the list are up to date.
void TScreen::SetActiveForm(TCustomForm* AForm) {
  if (FActiveForm == AForm) return;
  FActiveForm = AForm;
  // The active form comes first in the list of forms.
  if (AForm) {
    // The rotation keeps the others in order: with A, B, C, activating C gives C, A, B. A form
    // missing from the list still becomes active, but nothing is moved.
    auto it = std::find(FForms.begin(), FForms.end(), AForm);
    if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
  }
  InvokeEvent(FOnActiveFormChange, this);
}

// The field is set before the event, so a handler reads the new control from the screen.
void TScreen::SetActiveControl(TWinControl* AControl) {
  if (FActiveControl == AControl) return;
  FActiveControl = AControl;
  InvokeEvent(FOnActiveControlChange, this);
}

// --- cursors
// ----------------------------------------------------------------------------------------------------

// The platform's cursors behind the framework's own numbers; the framework's drag and split
// cursors show as the nearest system ones.
void TScreen::LoadDefaultCursors() const {
  // Runs once, on the first need of a cursor; the list and the flag are changed from const
  // methods.
  if (FCursorsLoaded) return;
  FCursorsLoaded = true;
  static const std::pair<TCursor, LPCWSTR> cursors[] = {{crDefault, IDC_ARROW},
                                                        {crArrow, IDC_ARROW},
                                                        {crCross, IDC_CROSS},
                                                        {crIBeam, IDC_IBEAM},
                                                        {crSizeNESW, IDC_SIZENESW},
                                                        {crSizeNS, IDC_SIZENS},
                                                        {crSizeNWSE, IDC_SIZENWSE},
                                                        {crSizeWE, IDC_SIZEWE},
                                                        {crUpArrow, IDC_UPARROW},
                                                        {crHourGlass, IDC_WAIT},
                                                        {crDrag, IDC_ARROW},
                                                        {crNoDrop, IDC_NO},
                                                        {crHSplit, IDC_SIZEWE},
                                                        {crVSplit, IDC_SIZENS},
                                                        {crMultiDrag, IDC_ARROW},
                                                        {crSQLWait, IDC_WAIT},
                                                        {crNo, IDC_NO},
                                                        {crAppStart, IDC_APPSTARTING},
                                                        {crHelp, IDC_HELP},
                                                        {crHandPoint, IDC_HAND},
                                                        {crSizeAll, IDC_SIZEALL}};
  // An id already in the list keeps its cursor. With a null module LoadCursorW returns shared
  // system cursors, which must not be destroyed.
  for (auto [id, name] : cursors) {
    bool set = false;
    for (auto& entry : FCursorList) set = set || entry.first == id;
    if (!set) FCursorList.emplace_back(id, LoadCursorW(nullptr, name));
  }
}

// crNone gives a null handle, which makes Windows show no cursor at all.
HCURSOR TScreen::GetCursors(int AIndex) const {
  LoadDefaultCursors();
  if (AIndex == crNone) return nullptr;
  for (auto& [id, cursor] : FCursorList)
    if (id == AIndex) return cursor;
  // An unknown cursor shows as the default one.
  if (AIndex != crDefault) return GetCursors(crDefault);
  return nullptr;
}

// The defaults are loaded first so that a standard number is replaced in place. The former handle
// is dropped without being destroyed.
void TScreen::SetCursors(int AIndex, HCURSOR AValue) {
  LoadDefaultCursors();
  for (auto& entry : FCursorList)
    if (entry.first == AIndex) {
      entry.second = AValue;
      return;
    }
  FCursorList.emplace_back(AIndex, AValue);
}

// Any cursor but the default shows at once; the default is left to the window under the mouse.
void TScreen::SetCursor(TCursor AValue) {
  if (FCursor == AValue) return;
  FCursor = AValue;
  if (AValue == crDefault) {
    // The window under the mouse sets its own cursor again.
    POINT p;
    // WM_SETCURSOR is sent as if the mouse had moved over the client area, so the cursor changes
    // without waiting for a real movement.
    if (::GetCursorPos(&p))
      if (HWND window = WindowFromPoint(p))
        SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  } else {
    ::SetCursor(GetCursors(AValue));
  }
}

// Has no test for an equal value, so a repeated call sets the cursor again. crDefault is only
// recorded and leaves the picture on the screen alone.
void TScreen::SetDragCursor(TCursor AValue) {
  FDragCursor = AValue;
  if (AValue != crDefault) ::SetCursor(GetCursors(AValue));
}

// --- fonts
// --------------------------------------------------------------------------------------------------------

TStrings* TScreen::GetFonts() {
  // Built on first use and kept until ResetFonts frees it, so callers shouldn't hold on to the
  // returned list.
  if (!FFonts) {
    FFonts = NewObject<TStringList>();
    FFonts->SetSorted(true);
    // Windows can report a family once for each character set it supports; ignoring duplicates
    // leaves a single entry per name.
    FFonts->SetDuplicates(dupIgnore);
    LOGFONTW filter{};
    // DEFAULT_CHARSET with an empty face name asks for all families in all character sets.
    filter.lfCharSet = DEFAULT_CHARSET;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &filter,
        [](const LOGFONTW* AFont, const TEXTMETRICW*, DWORD, LPARAM AParam) -> int {
          reinterpret_cast<TStringList*>(AParam)->Add(String(AFont->lfFaceName));
          // A nonzero result continues the enumeration.
          return 1;
        },
        reinterpret_cast<LPARAM>(FFonts), 0);
    // A screen DC has to be given back; the enumeration needs it only during the call.
    ReleaseDC(nullptr, dc);
  }
  return FFonts;
}

// The fonts of the system's settings: hints in the status font, as the platform shows them.
void TScreen::ResetFonts() {
  // Dropping the list makes the next GetFonts read the installed fonts anew.
  FreeAndNil(FFonts);
  // If SystemFont hasn't created the fonts yet there is nothing to refresh; it calls this method
  // itself once they exist.
  if (!FHintFont) return;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // The TFont objects stay and only receive new handles, so pointers from SystemFont remain good.
  // If the query fails, they keep the fonts they had.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0)) {
    FHintFont->SetHandle(CreateFontIndirectW(&metrics.lfStatusFont));
    FMenuFont->SetHandle(CreateFontIndirectW(&metrics.lfMenuFont));
    FCaptionFont->SetHandle(CreateFontIndirectW(&metrics.lfCaptionFont));
  }
  // The icon title font isn't part of the non-client metrics and needs a query of its own.
  LOGFONTW icon{};
  if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof icon, &icon, 0))
    FIconFont->SetHandle(CreateFontIndirectW(&icon));
}
