// Direct pixel access to a DC for the anti-aliased drawing library.

#include "platform/gdi/DCPixels.h"

#include "platform/gdi/internal.h"

namespace kx::gdi {

using namespace detail;

// Opens a DC's pixels by holding a Target for as long as the object lives, along with the DC
// itself. An unknown handle leaves no Target, so check Valid before asking for pixels, offsets or
// clip; MarkWritten copes without one. FLogicalToDevice carries only the difference of the
// origins, not scale or world transform.
DCPixels::DCPixels(HDC ADC) {
  auto dc = find_dc(ADC);
  if (!dc) return;
  FKeep = dc;
  FTarget = std::make_unique<Target>(*dc);
  FLogicalToDevice = {dc->State.ViewportOrg.x - dc->State.WindowOrg.x,
                      dc->State.ViewportOrg.y - dc->State.WindowOrg.y};
}

DCPixels::~DCPixels() = default;

bool DCPixels::Valid() const { return FTarget && FTarget->Valid(); }
Surface& DCPixels::Pixels() const { return FTarget->Pixels(); }
int DCPixels::OffsetX() const { return FTarget->OffsetX(); }
int DCPixels::OffsetY() const { return FTarget->OffsetY(); }
const pixman_region32_t* DCPixels::Clip() const { return FTarget->Clip().Data(); }
void DCPixels::MarkWritten() {
  if (FTarget) FTarget->MarkWritten();
}

} // namespace kx::gdi
