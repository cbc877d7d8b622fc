// Monitors as the display reports them: the one that holds a point, a rectangle or a window, their
// bounds and work areas, and their enumeration.

#include <algorithm>

#include "platform/win/display.h"
#include "platform/win/internal.h"

namespace {

using kx::win::detail::display_monitors;

// Finds monitors for points, rectangles and windows, and reports or enumerates them. A handle is a
// monitor's position in the display's list plus one, which leaves zero to mean none. The list is
// fetched anew by each call, so a handle stands for whatever monitor holds that position then. A
// window is looked up by its rectangle, and a rectangle that overlaps no monitor by its centre
// point.
HMONITOR monitor_handle(std::size_t AIndex) { return HandleFromNumber<HMONITOR>(AIndex + 1); }

long long distance_to(const RECT& R, POINT P) {
  // Right and bottom edges lie outside: with right at 1920, x = 1919 gives 0 and x = 1920 gives 1.
  // The result is a squared distance, enough for comparing.
  long long dx = P.x < R.left ? R.left - P.x : P.x >= R.right ? P.x - R.right + 1 : 0;
  long long dy = P.y < R.top ? R.top - P.y : P.y >= R.bottom ? P.y - R.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

} // namespace

HMONITOR MonitorFromPoint(POINT APoint, DWORD AFlags) {
  auto list = display_monitors();
  std::size_t best = 0;
  long long best_distance = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    long long d = distance_to(list[i].Bounds, APoint);
    // A monitor holding the point wins whatever the flags say; they matter only for a point
    // outside them all.
    if (d == 0) return monitor_handle(i);
    if (best_distance < 0 || d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  if (AFlags == MONITOR_DEFAULTTONULL) return nullptr;
  if (AFlags == MONITOR_DEFAULTTOPRIMARY)
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].Primary) return monitor_handle(i);
  return monitor_handle(best);
}

HMONITOR MonitorFromRect(const RECT* ARect, DWORD AFlags) {
  if (!ARect) return nullptr;
  auto list = display_monitors();
  std::size_t best = 0;
  long long best_area = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    RECT r = kx::win::detail::intersect_rects(*ARect, list[i].Bounds);
    long long area = static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    // On equal areas the earlier monitor stays.
    if (area > best_area) {
      best_area = area;
      best = i;
    }
  }
  if (best_area > 0) return monitor_handle(best);
  return MonitorFromPoint(POINT{(ARect->left + ARect->right) / 2, (ARect->top + ARect->bottom) / 2}, AFlags);
}

HMONITOR MonitorFromWindow(HWND AWnd, DWORD AFlags) {
  RECT r;
  // Without a rectangle, the monitor at the origin is taken, or the primary one if none is there.
  if (!GetWindowRect(AWnd, &r))
    return AFlags == MONITOR_DEFAULTTONULL ? nullptr
                                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  return MonitorFromRect(&r, AFlags);
}

BOOL GetMonitorInfoW(HMONITOR AMonitor, MONITORINFO* AInfo) {
  auto list = display_monitors();
  std::size_t index = HandleToNumber(AMonitor);
  // The caller must set cbSize beforehand, as it tells which of the two structures was passed.
  if (!AInfo || index == 0 || index > list.size() ||
      (AInfo->cbSize != sizeof(MONITORINFO) && AInfo->cbSize != sizeof(MONITORINFOEXW)))
    return FALSE;
  const auto& m = list[index - 1];
  AInfo->rcMonitor = m.Bounds;
  AInfo->rcWork = m.WorkArea;
  AInfo->dwFlags = m.Primary ? MONITORINFOF_PRIMARY : 0;
  if (AInfo->cbSize == sizeof(MONITORINFOEXW)) {
    auto* ex = static_cast<MONITORINFOEXW*>(AInfo);
    std::u16string name = u"\\\\.\\DISPLAY" + std::u16string(1, static_cast<char16_t>(u'0' + index % 10));
    // Clearing the whole field first leaves the shorter name null-terminated.
    std::fill(std::begin(ex->szDevice), std::end(ex->szDevice), u'\0');
    std::copy(name.begin(), name.end(), ex->szDevice);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC, const RECT* AClip, MONITORENUMPROC AProc, LPARAM AParam) {
  if (!AProc) return FALSE;
  auto list = display_monitors();
  for (std::size_t i = 0; i < list.size(); ++i) {
    RECT r = AClip ? kx::win::detail::intersect_rects(*AClip, list[i].Bounds) : list[i].Bounds;
    // Skipped monitors still count in the numbering, so handles match those of the other calls.
    if (AClip && kx::win::detail::rect_empty(r)) continue;
    if (!AProc(monitor_handle(i), nullptr, &r, AParam)) return FALSE;
  }
  return TRUE;
}
