// Clipping: the clip region of a DC (device coordinates), its queries and the visibility tests.

#include <algorithm>

#include "platform/gdi/internal.h"
#include "platform/gdi/wingdi.h"

namespace kx::gdi::detail {

// What the DC can draw on at all, in device coordinates.
Region visible_device(const DCObject& ADC) {
  // A memory DC reaches only its bitmap, and nothing when none is selected. Kinds not named here
  // get the whole screen.
  switch (ADC.DCKind) {
  case DCObject::Kind::Memory: {
    auto* bmp = ADC.State.Bitmap.As<BitmapObject>();
    return bmp ? Region(0, 0, bmp->Width, bmp->Height) : Region();
  }
  case DCObject::Kind::Surface: {
    if (!ADC.WindowSurface) return Region();
    Region r(0, 0, ADC.WindowSurface->Width(), ADC.WindowSurface->Height());
    if (ADC.Visible) r.Intersect(*ADC.Visible);
    // Done last, because Visible is applied in surface coordinates. With Origin (30, 20), surface
    // pixel (35, 25) becomes device pixel (5, 5).
    r.Translate(-ADC.Origin.x, -ADC.Origin.y);
    return r;
  }
  default:
    return Region(0, 0, screen_width(), screen_height());
  }
}

// The region drawing really reaches, device coordinates.
Region effective_clip(const DCObject& ADC) {
  Region r = visible_device(ADC);
  // An unset Clip means no restriction, whereas an empty one lets nothing through.
  if (ADC.State.Clip) r.Intersect(*ADC.State.Clip);
  return r;
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

// The new clip is built in a local region and stored after all checks, so a failed call leaves the
// old one in place.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  auto dc = find_dc(hdc);
  if (!dc) return ERROR;
  if (!hrgn) {
    if (mode != RGN_COPY) return ERROR;
    // A null region with RGN_COPY removes the clip instead of setting an empty one.
    dc->State.Clip.reset();
    return visible_device(*dc).Kind() == NULLREGION ? NULLREGION : SIMPLEREGION;
  }
  auto rgn = find_region(hrgn);
  if (!rgn || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  Region r;
  if (mode == RGN_COPY) {
    r = rgn->Rgn;
  } else {
    // With no clip set, the drawable area is the first operand, so RGN_DIFF cuts a hole out of
    // everything visible.
    r = dc->State.Clip ? *dc->State.Clip : visible_device(*dc);
    switch (mode) {
    case RGN_AND: r.Intersect(rgn->Rgn); break;
    case RGN_OR: r.Unite(rgn->Rgn); break;
    case RGN_XOR: r.Xor(rgn->Rgn); break;
    case RGN_DIFF: r.Subtract(rgn->Rgn); break;
    default: break;
    }
  }
  dc->State.Clip = std::move(r);
  // Reports what remains after the drawable area is applied: a clip wholly outside it is stored
  // but gives NULLREGION.
  return effective_clip(*dc).Kind();
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int GetClipRgn(HDC hdc, HRGN hrgn) {
  auto dc = find_dc(hdc);
  auto rgn = find_region(hrgn);
  if (!dc || !rgn) return -1;
  // 0 means that no clip is set, and hrgn is then left unchanged.
  if (!dc->State.Clip) return 0;
  rgn->Rgn = *dc->State.Clip;
  return 1;
}

int GetMetaRgn(HDC hdc, HRGN hrgn) {
  // No DC here ever has a meta region.
  return find_dc(hdc) && find_region(hrgn) ? 0 : -1;
}

int GetClipBox(HDC hdc, LPRECT lprect) {
  auto dc = find_dc(hdc);
  if (!dc || !lprect) return ERROR;
  Region r = effective_clip(*dc);
  RECT box = r.Extents();
  if (r.Empty()) {
    *lprect = {0, 0, 0, 0};
    return NULLREGION;
  }
  // A mapping that flips an axis swaps the corners, so they are sorted again after the conversion.
  POINT a = dp_to_lp(dc->State, {box.left, box.top}), b = dp_to_lp(dc->State, {box.right, box.bottom});
  *lprect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return r.Kind();
}

int GetRandomRgn(HDC hdc, HRGN hrgn, INT i) {
  auto dc = find_dc(hdc);
  auto rgn = find_region(hrgn);
  if (!dc || !rgn) return -1;
  switch (i) {
  case CLIPRGN:
  // With no meta region in play, both queries give the same clip.
  case APIRGN:
    if (!dc->State.Clip) return 0;
    rgn->Rgn = *dc->State.Clip;
    return 1;
  case METARGN:
    return 0;
  case SYSRGN: {
    Region r = visible_device(*dc);
    // Adding Origin undoes the shift made in visible_device, and ScreenOrigin then moves the
    // region to its place on the screen.
    if (dc->DCKind == DCObject::Kind::Surface)
      r.Translate(dc->Origin.x + dc->ScreenOrigin.x, dc->Origin.y + dc->ScreenOrigin.y);
    rgn->Rgn = std::move(r);
    return 1;
  }
  default:
    return -1;
  }
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = find_dc(hdc);
  if (!dc) return ERROR;
  RECT d = lp_to_dp_rect(dc->State, RECT{left, top, right, bottom});
  // As in ExtSelectClipRgn, an unset clip starts from the drawable area.
  Region r = dc->State.Clip ? *dc->State.Clip : visible_device(*dc);
  r.IntersectRect(d.left, d.top, d.right, d.bottom);
  dc->State.Clip = std::move(r);
  return effective_clip(*dc).Kind();
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = find_dc(hdc);
  if (!dc) return ERROR;
  RECT d = lp_to_dp_rect(dc->State, RECT{left, top, right, bottom});
  Region r = dc->State.Clip ? *dc->State.Clip : visible_device(*dc);
  // Unlike an intersection, this can leave several separate rectangles.
  r.Subtract(Region(d));
  dc->State.Clip = std::move(r);
  return effective_clip(*dc).Kind();
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  auto dc = find_dc(hdc);
  if (!dc) return ERROR;
  // An unset clip has nothing to move and stays unset.
  if (dc->State.Clip) {
    // Logical units, scaled to the device.
    POINT o = lp_to_dp(dc->State, {0, 0}), p = lp_to_dp(dc->State, {x, y});
    // Subtracting the mapped origin leaves only the scaled distance: if 0 maps to 50 and 10 to 70,
    // the clip moves by 20 pixels.
    dc->State.Clip->Translate(p.x - o.x, p.y - o.y);
  }
  return effective_clip(*dc).Kind();
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
  auto dc = find_dc(hdc);
  if (!dc || !lprect) return FALSE;
  RECT d = lp_to_dp_rect(dc->State, *lprect);
  Region r = effective_clip(*dc);
  r.IntersectRect(d.left, d.top, d.right, d.bottom);
  // Any overlap is enough; the rectangle need not be wholly visible.
  return r.Empty() ? FALSE : TRUE;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = find_dc(hdc);
  // An unknown DC gives -1, which is distinct from FALSE but also non-zero.
  if (!dc) return -1;
  POINT p = lp_to_dp(dc->State, {x, y});
  return effective_clip(*dc).Contains(p.x, p.y) ? TRUE : FALSE;
}
