#pragma once
// What the tab painters share besides their base: an HSB colour model to lighten colours, a light
// button face, the six notebook-divider colours that follow the Office-2003 scheme, and the
// outlines of polygon tabs. The unit's start-up registers the built-in tab painter classes with
// the painter factory and keeps the divider colours current as the system colours change.

#include <array>
#include <vector>

#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxUnits.h"
#include "pagecontrol/kxPCPaintersFactory.h"

// The side or corner of a tab a segment of its outline lies on.
KX_ENUM(TLinePosition, lpL, lpLT, lpT, lpRT, lpR, lpRB, lpB, lpLB);
using TPoints = std::vector<TPoint>;
// Segment k runs from point k to point k + 1 and lies on position k.
using TLinePositions = std::vector<TLinePosition>;

// The button face with each channel raised by 20 (at most 255), taken once at start-up.
extern TColor kxPCLightBtnFaceColor;
// 0: outline and selected tab; 1: outline of the others; 3: hot-tracked tab; 5: the others' fill.
extern std::array<TColor, 6> kxPCOneNoteColors;

// Hue in degrees from 0 to below 360; saturation and brightness in percent; extended precision.
void kxPCColorToHSB(TColor AColor, long double& AHue, long double& ASaturation, long double& ABrightness);
TColor kxPCHSBToColor(long double AHue, long double ASaturation, long double ABrightness);
// The brightness scaled by (100 + APercent) / 100, at most 100.
TColor kxPCLightColor(TColor AColor, BYTE APercent);
// From the current Office-2003 scheme; the system colours without one.
void kxPCLoadOneNoteColors();

// A rectangle's extent along and across a tab strip.
void kxPCGetOrientedSize(const TRect& R, bool AHorizontal, int& AWidth, int& AHeight);
void kxPCAddOutlinePoints(TPoints& APoints, const TPoints& ANewPoints, TLinePositions& ALinePositions,
                          const TLinePositions& ANewPositions);
bool kxPCHasLinePosition(TLinePosition APosition, const TLinePositions& ALinePositions);
// The outline widened inwards (for painting) or outwards (for clipping) per segment, filled by
// the winding rule. The caller frees the region.
TkxRegion* kxPCCreateOutlineRegion(const TPoints& APoints, const TLinePositions& ALinePositions,
                                   bool AForPainting);
// One-pixel lines along the given sides of R, each in its colour, each moving R's side in by one;
// with AExcludeFromClip the ring drawn leaves the clip.
void kxPCDrawEdges(TkxCanvas* ACanvas, TRect& R, const std::vector<TkxBorder>& APositions,
                   const std::vector<TColor>& AColors, bool AExcludeFromClip);
inline void kxPCSwapSpacing(TPoint& ASpacing) { std::swap(ASpacing.X, ASpacing.Y); }

// The built-in tab painter classes in registration order.
const std::vector<TkxPCPainterClass>& kxPCBuiltInPainterClasses();

extern const TqxUnit kxPCPaintersUnit;
