#pragma once
// Pens turned into pixels: cosmetic one-pixel lines with the platform's dash patterns, and wide
// geometric strokes with caps and joins. Also the path recorder that drawing calls feed while a
// path is open.

#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/raster.h"

namespace kx::gdi::detail {

struct PenInfo {
  bool Null = false;
  bool Wide = false; // geometric, drawn as a filled stroke
  bool InsideFrame = false;
  int Width = 1;
  COLORREF Color = 0;
  std::vector<int> Dashes; // on, off, on, off... in pixels; empty for solid
  UINT EndCap = PS_ENDCAP_ROUND;
  UINT Join = PS_JOIN_ROUND;
};

PenInfo pen_info(const DCObject& ADC);

// Draws connected one-pixel segments through device points; the dash pattern runs on across
// them. The last point is drawn only with ALast (closed figures draw every point once).
void draw_cosmetic(DCObject& ADC, Target& ATarget, const PenInfo& APen, const std::vector<POINT>& APoints,
                   bool AClosed, bool ALast);
// The region a wide pen covers along the points (device pixel indexes; the centre line runs
// through pixel centres).
Region wide_stroke_region(const PenInfo& APen, const std::vector<PointF>& APoints, bool AClosed);
// Strokes device points with the DC's pen, whatever its kind.
void stroke_points(DCObject& ADC, Target& ATarget, const std::vector<POINT>& APoints, bool AClosed, bool ALast);

// Path recording: true when a path is open and the call was recorded instead of drawn.
bool path_open(const DCObject& ADC);
void path_move_to(DCObject& ADC, POINT ADevice);
void path_line_to(DCObject& ADC, POINT ADevice);
void path_add_figure(DCObject& ADC, const std::vector<POINT>& ADevice, bool AClosed);

} // namespace kx::gdi::detail
