#pragma once
// What a drawing library of its own (the anti-aliased one) needs to draw into a DC: the pixels the
// DC draws on, where its device (0, 0) lies on them, what of them it may touch, and how its
// logical coordinates move to device ones. Held only for the length of one drawing operation.

#include <pixman.h>

#include <memory>

#include "platform/gdi/Surface.h"
#include "platform/rtl/windef.h"

namespace kx::gdi {

namespace detail {
class Target;
} // namespace detail

class DCPixels {
public:
  explicit DCPixels(HDC ADC);
  // Non-32-bit DIB sections take back what was drawn when MarkWritten was called.
  ~DCPixels();
  DCPixels(const DCPixels&) = delete;
  DCPixels& operator=(const DCPixels&) = delete;

  // False for an unknown DC or one that draws nowhere (a display information DC).
  bool Valid() const;
  Surface& Pixels() const;
  // Device (0, 0) in surface coordinates.
  int OffsetX() const;
  int OffsetY() const;
  // Everything drawing may touch, in surface coordinates: bounds, visible and clip regions.
  const pixman_region32_t* Clip() const;
  // Device point = logical point + this, as the window and viewport origins place it.
  POINT LogicalToDevice() const { return FLogicalToDevice; }
  void MarkWritten();

private:
  std::shared_ptr<void> FKeep; // the DC, which outlives the target
  std::unique_ptr<detail::Target> FTarget;
  POINT FLogicalToDevice{0, 0};
};

} // namespace kx::gdi
