// System metrics: the classic look's sizes at 96 dots per inch, and the screen from the display.

#include <algorithm>
#include <climits>

#include "platform/win/display.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

// Answers GetSystemMetrics in three steps: an adjustable value if there is one, then a table of
// fixed sizes, then a figure worked out from the monitors. The first two steps return a negative
// number to pass the question on. The monitor list is read from the display at each call, and one
// primary monitor of 1920 by 1080 is put in when the display reports none, so callers can take the
// first entry. Work area settings are applied last and so reach that fallback too.
std::vector<DisplayMonitor> display_monitors() {
  auto list = CurrentDisplay().Monitors();
  if (list.empty()) list.push_back({RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080}, true});
  apply_work_area_settings(list);
  return list;
}

// Returns a copy, as the list is local. When no monitor is flagged primary, the first one serves.
DisplayMonitor primary_monitor() {
  auto list = display_monitors();
  for (auto& m : list)
    if (m.Primary) return m;
  return list.front();
}

} // namespace kx::win::detail

namespace {

using namespace kx::win::detail;

// Sizes that do not depend on the screen; -1 for those that do.
int fixed_metric(int AIndex) {
  switch (AIndex) {
  case SM_CYCAPTION:
  case SM_CYMENU:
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
  case SM_CXDOUBLECLK:
  case SM_CYDOUBLECLK:
  case SM_CXDRAG:
  case SM_CYDRAG:
    return 4;
  case SM_CXICONSPACING:
  case SM_CYICONSPACING:
    return 75;
  case SM_CXEDGE:
  case SM_CYEDGE:
    return 2;
  case SM_CXSMICON:
  case SM_CYSMICON:
  case SM_CYSMCAPTION:
    return 16;
  case SM_CXSMSIZE:
    return 12;
  case SM_CYSMSIZE:
    return 15;
  case SM_CXMINIMIZED:
  case SM_CXMINSPACING:
    return 160;
  case SM_CYMINIMIZED:
  case SM_CYMINSPACING:
    return 24;
  case SM_CXMENUCHECK:
  case SM_CYMENUCHECK:
    return 13;
  case SM_NETWORK:
    return 3;
  case SM_CMOUSEBUTTONS:
    return 3;
  case SM_MOUSEPRESENT:
  case SM_MOUSEWHEELPRESENT:
  case SM_MOUSEHORIZONTALWHEELPRESENT:
  case SM_SAMEDISPLAYFORMAT:
    return 1;
  default:
    return -1;
  }
}

RECT virtual_screen(const std::vector<kx::win::DisplayMonitor>& AList) {
  // Starts inside out, so the first monitor replaces all four sides. Monitors spanning -1280 to 0
  // and 0 to 1920 give left -1280 and right 1920, a width of 3200.
  RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (auto& m : AList) {
    r.left = std::min(r.left, m.Bounds.left);
    r.top = std::min(r.top, m.Bounds.top);
    r.right = std::max(r.right, m.Bounds.right);
    r.bottom = std::max(r.bottom, m.Bounds.bottom);
  }
  return r;
}

} // namespace

int GetSystemMetrics(int AIndex) {
  int adjusted = adjustable_metric(AIndex);
  // Zero counts as an answer here; only a negative value falls through to the next step.
  if (adjusted >= 0) return adjusted;
  int fixed = fixed_metric(AIndex);
  if (fixed >= 0) return fixed;
  auto list = display_monitors();
  kx::win::DisplayMonitor main = primary_monitor();
  int screen_w = rect_width(main.Bounds), screen_h = rect_height(main.Bounds);
  int work_w = rect_width(main.WorkArea), work_h = rect_height(main.WorkArea);
  RECT virt = virtual_screen(list);
  switch (AIndex) {
  case SM_CXSCREEN:
    return screen_w;
  case SM_CYSCREEN:
    return screen_h;
  case SM_CXFULLSCREEN:
    return work_w;
  case SM_CYFULLSCREEN:
    // The height left under a caption: a work area 1040 high gives 1040 - 19 = 1021.
    return work_h - fixed_metric(SM_CYCAPTION);
  case SM_CXMAXTRACK:
    // Measured over all monitors, not just the primary: a width of 1920 gives 1920 + 2 * 4 + 4 =
    // 1932.
    return rect_width(virt) + 2 * fixed_metric(SM_CXFRAME) + 4;
  case SM_CYMAXTRACK:
    return rect_height(virt) + 2 * fixed_metric(SM_CYFRAME) + 4;
  case SM_CXMAXIMIZED:
    return work_w + 2 * fixed_metric(SM_CXFRAME);
  case SM_CYMAXIMIZED:
    return work_h + 2 * fixed_metric(SM_CYFRAME);
  case SM_XVIRTUALSCREEN:
    // Negative when a monitor lies to the left of the origin, so callers can't read a negative
    // result as failure.
    return virt.left;
  case SM_YVIRTUALSCREEN:
    return virt.top;
  case SM_CXVIRTUALSCREEN:
    return rect_width(virt);
  case SM_CYVIRTUALSCREEN:
    return rect_height(virt);
  case SM_CMONITORS:
    return static_cast<int>(list.size());
  case SM_ARRANGE:
    return CurrentDisplay().HidesMinimizedWindows() ? ARW_HIDE : ARW_BOTTOMLEFT | ARW_RIGHT;
  default:
    // Swapped buttons, remote sessions, debugging, pen, double-byte and mid-east systems: none.
    return 0;
  }
}
