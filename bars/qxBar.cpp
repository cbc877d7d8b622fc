#include "bars/qxBar.h"

#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarRoutines.h"
#include "platform/framework/Forms.h"

namespace {

TInitProcLink startup_link;
bool finalizing = false;

// The procedures chained before run first; then whatever sound still plays stops.
void qxBarStartupProc() {
  startup_link.CallPrevious();
  qxBarPlayMenuSound(qxBarMenuSoundStop);
}

void initialize_bar_unit() {
  finalizing = false;
  startup_link.Chain(&qxBarStartupProc);
}

void finalize_bar_unit() {
  finalizing = true;
  startup_link.Unchain();
  qxBarFreePaintResources();
}

} // namespace

bool qxBarUnitFinalizing() { return finalizing; }

const TqxUnit qxBarUnit = {u"qxBar", &initialize_bar_unit, &finalize_bar_unit};
