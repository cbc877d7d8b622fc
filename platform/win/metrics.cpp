// System metrics (the classic look's sizes) and monitors, from the display.

#include <algorithm>
#include <climits>

#include "platform/win/display.h"
#include "platform/win/internal.h"

namespace {

std::vector<kx::win::DisplayMonitor> monitors() {
  auto list = kx::win::CurrentDisplay().Monitors();
  if (list.empty()) list.push_back({RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080}, true});
  return list;
}

const kx::win::DisplayMonitor& primary(const std::vector<kx::win::DisplayMonitor>& AList) {
  for (auto& m : AList)
    if (m.Primary) return m;
  return AList.front();
}

RECT virtual_screen(const std::vector<kx::win::DisplayMonitor>& AList) {
  RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (auto& m : AList) {
    r.left = std::min(r.left, m.Bounds.left);
    r.top = std::min(r.top, m.Bounds.top);
    r.right = std::max(r.right, m.Bounds.right);
    r.bottom = std::max(r.bottom, m.Bounds.bottom);
  }
  return r;
}

HMONITOR monitor_handle(std::size_t AIndex) { return HandleFromNumber<HMONITOR>(AIndex + 1); }

long long distance_to(const RECT& R, POINT P) {
  long long dx = P.x < R.left ? R.left - P.x : P.x >= R.right ? P.x - R.right + 1 : 0;
  long long dy = P.y < R.top ? R.top - P.y : P.y >= R.bottom ? P.y - R.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

} // namespace

int GetSystemMetrics(int AIndex) {
  auto list = monitors();
  const auto& main = primary(list);
  int screen_w = main.Bounds.right - main.Bounds.left, screen_h = main.Bounds.bottom - main.Bounds.top;
  int work_w = main.WorkArea.right - main.WorkArea.left, work_h = main.WorkArea.bottom - main.WorkArea.top;
  RECT virt = virtual_screen(list);
  switch (AIndex) {
  case SM_CXSCREEN:
    return screen_w;
  case SM_CYSCREEN:
    return screen_h;
  case SM_CXVSCROLL:
  case SM_CYHSCROLL:
  case SM_CYVTHUMB:
  case SM_CXHTHUMB:
  case SM_CYVSCROLL:
  case SM_CXHSCROLL:
    return 17;
  case SM_CYCAPTION:
    return 19;
  case SM_CXBORDER:
  case SM_CYBORDER:
  case SM_CXFOCUSBORDER:
  case SM_CYFOCUSBORDER:
    return 1;
  case SM_CXDLGFRAME:
  case SM_CYDLGFRAME:
    return 3;
  case SM_CXICON:
  case SM_CYICON:
  case SM_CXCURSOR:
  case SM_CYCURSOR:
    return 32;
  case SM_CYMENU:
    return 19;
  case SM_CXFULLSCREEN:
    return work_w;
  case SM_CYFULLSCREEN:
    return work_h - 19;
  case SM_SWAPBUTTON:
    return 0;
  case SM_CXMIN:
  case SM_CXMINTRACK:
    return 112;
  case SM_CYMIN:
  case SM_CYMINTRACK:
    return 27;
  case SM_CXSIZE:
  case SM_CYSIZE:
  case SM_CXMENUSIZE:
  case SM_CYMENUSIZE:
    return 18;
  case SM_CXFRAME:
  case SM_CYFRAME:
    return 4;
  case SM_CXDOUBLECLK:
  case SM_CYDOUBLECLK:
  case SM_CXDRAG:
  case SM_CYDRAG:
    return 4;
  case SM_CXICONSPACING:
  case SM_CYICONSPACING:
    return 75;
  case SM_MENUDROPALIGNMENT:
    return 0;
  case SM_CMOUSEBUTTONS:
    return 3;
  case SM_CXEDGE:
  case SM_CYEDGE:
    return 2;
  case SM_CXSMICON:
  case SM_CYSMICON:
    return 16;
  case SM_CYSMCAPTION:
    return 15;
  case SM_CXSMSIZE:
    return 12;
  case SM_CYSMSIZE:
    return 14;
  case SM_CXMINIMIZED:
    return 160;
  case SM_CYMINIMIZED:
    return 24;
  case SM_CXMAXTRACK:
    return screen_w + 12;
  case SM_CYMAXTRACK:
    return screen_h + 12;
  case SM_CXMAXIMIZED:
    return work_w + 8;
  case SM_CYMAXIMIZED:
    return work_h + 8;
  case SM_CXMENUCHECK:
  case SM_CYMENUCHECK:
    return 13;
  case SM_MOUSEWHEELPRESENT:
    return 1;
  case SM_XVIRTUALSCREEN:
    return virt.left;
  case SM_YVIRTUALSCREEN:
    return virt.top;
  case SM_CXVIRTUALSCREEN:
    return virt.right - virt.left;
  case SM_CYVIRTUALSCREEN:
    return virt.bottom - virt.top;
  case SM_CMONITORS:
    return static_cast<int>(list.size());
  case SM_SAMEDISPLAYFORMAT:
    return 1;
  case SM_REMOTESESSION:
    return 0;
  default:
    return 0;
  }
}

HMONITOR MonitorFromPoint(POINT APoint, DWORD AFlags) {
  auto list = monitors();
  std::size_t best = 0;
  long long best_distance = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    long long d = distance_to(list[i].Bounds, APoint);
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
  auto list = monitors();
  std::size_t best = 0;
  long long best_area = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    RECT r = kx::win::detail::intersect_rects(*ARect, list[i].Bounds);
    long long area = static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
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
  if (!GetWindowRect(AWnd, &r))
    return AFlags == MONITOR_DEFAULTTONULL ? nullptr
                                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  return MonitorFromRect(&r, AFlags);
}

BOOL GetMonitorInfoW(HMONITOR AMonitor, MONITORINFO* AInfo) {
  auto list = monitors();
  std::size_t index = HandleToNumber(AMonitor);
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
    std::fill(std::begin(ex->szDevice), std::end(ex->szDevice), u'\0');
    std::copy(name.begin(), name.end(), ex->szDevice);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC, const RECT* AClip, MONITORENUMPROC AProc, LPARAM AParam) {
  if (!AProc) return FALSE;
  auto list = monitors();
  for (std::size_t i = 0; i < list.size(); ++i) {
    RECT r = AClip ? kx::win::detail::intersect_rects(*AClip, list[i].Bounds) : list[i].Bounds;
    if (AClip && kx::win::detail::rect_empty(r)) continue;
    if (!AProc(monitor_handle(i), nullptr, &r, AParam)) return FALSE;
  }
  return TRUE;
}
