// Painting: update regions, WM_PAINT while something is invalid, BeginPaint/EndPaint, window DCs
// clipped to the visible region, scrolling, and each top-level window's backing surface.

#include <algorithm>
#include <cstring>

#include "platform/win/display.h"
#include "platform/win/gdibridge.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

// Keeps track of what each window must repaint and gives out the device contexts that draw it.
// redraw_window gathers invalid area in a window's Update region and wakes its thread;
// find_paint_window picks the next window, and BeginPaint takes the region, sends the frame and
// erase messages and makes a clipped DC. A window's DC draws on the surface of its top-level
// window, stays in live_dcs until release_live, and has its area passed to present on release.
// Window state and the DC list are guarded by the state lock, which these functions let go before
// they send messages.
RECT Region::Bounds() const {
  const pixman_box32_t* box = pixman_region32_extents(const_cast<pixman_region32_t*>(&FData));
  if (Empty()) return RECT{0, 0, 0, 0};
  return RECT{box->x1, box->y1, box->x2, box->y2};
}

// The results are GDI's region codes: 1 for an empty region, 2 for a single rectangle and 3 for a
// complex one. pixman takes non-const pointers even for queries, hence the casts.
int Region::Type() const {
  int count = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&FData));
  return count == 0 ? 1 : count == 1 ? 2 : 3;
}

void Region::Set(const RECT& R) {
  // The old contents are freed first, as initialising over them would leak their rectangle list.
  pixman_region32_fini(&FData);
  // An empty or inverted rectangle becomes an empty region; cast to unsigned, a negative width
  // would turn into a huge one.
  if (rect_empty(R))
    pixman_region32_init(&FData);
  else
    pixman_region32_init_rect(&FData, R.left, R.top, static_cast<unsigned>(R.right - R.left),
                              static_cast<unsigned>(R.bottom - R.top));
}

void Region::Add(const RECT& R) {
  if (!rect_empty(R))
    pixman_region32_union_rect(&FData, &FData, R.left, R.top, static_cast<unsigned>(R.right - R.left),
                               static_cast<unsigned>(R.bottom - R.top));
}

void Region::Subtract(const RECT& R) {
  if (rect_empty(R)) return;
  Region other(R);
  pixman_region32_subtract(&FData, &FData, other.Data());
}

void Region::Intersect(const RECT& R) {
  // Unlike in Add and Subtract, an empty rectangle cannot be ignored here: intersecting with
  // nothing leaves nothing.
  if (rect_empty(R)) {
    Clear();
    return;
  }
  pixman_region32_intersect_rect(&FData, &FData, R.left, R.top, static_cast<unsigned>(R.right - R.left),
                                 static_cast<unsigned>(R.bottom - R.top));
}

bool Region::Contains(POINT P) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&FData), P.x, P.y, nullptr);
}

bool Region::Equals(const Region& AOther) const {
  return pixman_region32_equal(const_cast<pixman_region32_t*>(&FData),
                               const_cast<pixman_region32_t*>(&AOther.FData));
}

namespace {

// One entry for each DC handed out, from creation until release_live. The window, kind and flags
// are kept so that surface_for can work out the clip again when the window moves or is resized.
struct LiveDC {
  HDC Dc;
  HWND Hwnd;
  bool WindowDC;
  DWORD Flags;
  // Set for BeginPaint's DC, whose clip is the update region taken at that time; surface_for
  // leaves such a DC as it is.
  bool Paint;
  // This is the full area the DC may draw into, not what was actually drawn, so a release presents
  // all of it.
  Region Damage; // surface coordinates of the top-level
};

std::vector<LiveDC>& live_dcs() {
  // The list is allocated once and not freed, so it stays usable while other statics are destroyed
  // at exit.
  static auto* list = new std::vector<LiveDC>;
  return *list;
}

// The one window locked by LockWindowUpdate, or null. Its descendants are locked with it.
HWND g_locked = nullptr;

std::shared_ptr<gdi::Surface>& screen_surface() {
  static auto* surface = new std::shared_ptr<gdi::Surface>;
  return *surface;
}

RECT whole_window(const Window* AWindow) {
  return RECT{0, 0, rect_width(AWindow->Rect), rect_height(AWindow->Rect)};
}

bool locked_out(const Window* AWindow) {
  if (!g_locked) return false;
  for (const Window* w = AWindow; w; w = w->Parent)
    if (w->Handle == g_locked) return true;
  return false;
}

// The region a DC of the window may draw into, in the window's coordinates.
Region dc_region(const Window* AWindow, bool AWindowDC, DWORD AFlags) {
  bool clip_children = (AFlags & DCX_CLIPCHILDREN) || (AWindow->Style & WS_CLIPCHILDREN);
  bool clip_siblings = (AFlags & DCX_CLIPSIBLINGS) || (AWindow->Style & WS_CLIPSIBLINGS);
  Region region = visible_region(AWindow, !AWindowDC, clip_children, clip_siblings);
  // An empty region makes drawing in a locked window vanish. LockWindowUpdate invalidates the tree
  // on unlocking to bring the lost drawing back.
  if (locked_out(AWindow) && !(AFlags & DCX_LOCKWINDOWUPDATE)) region.Clear();
  return region;
}

// Needs the state lock held. The result is null if the window has no top-level surface. AExtra and
// APaintArea are in window coordinates, so both are applied before the region is shifted to the
// surface.
HDC make_dc(Window* AWindow, bool AWindowDC, DWORD AFlags, const Region* AExtra, bool AIntersect, bool APaint,
            const Region* APaintArea) {
  Window* top = top_level_of(AWindow);
  if (!top || !top->Surface) return nullptr;
  Region region = dc_region(AWindow, AWindowDC, AFlags);
  if (APaintArea) region.Intersect(*APaintArea);
  if (AExtra) {
    if (AIntersect)
      region.Intersect(*AExtra);
    else
      region.Subtract(*AExtra);
  }
  POINT offset = offset_in_top_level(AWindow);
  region.Offset(offset.x, offset.y);
  RECT client = client_rect_in_window(AWindow);
  // A window DC has its origin at the window's corner, a client DC at the client's. With the
  // window at (10, 30) in its top level and the client at (2, 2) inside it, the client DC starts
  // at (12, 32).
  POINT origin = AWindowDC ? offset : POINT{offset.x + client.left, offset.y + client.top};
  HDC dc = dc_create(top->Surface, origin, region.Data(), AWindow->Handle, window_origin_on_screen(top));
  live_dcs().push_back(LiveDC{dc, AWindow->Handle, AWindowDC, AFlags, APaint, region});
  return dc;
}

void release_live(HDC ADC, bool APresent) {
  HWND hwnd = nullptr;
  Region damage;
  {
    StateGuard guard(state_lock());
    auto& list = live_dcs();
    auto it = std::find_if(list.begin(), list.end(), [&](const LiveDC& d) { return d.Dc == ADC; });
    // An unknown DC is ignored, so a second release of the same one does nothing.
    if (it == list.end()) return;
    hwnd = it->Hwnd;
    damage = it->Damage;
    list.erase(it);
  }
  dc_delete(ADC);
  if (!APresent) return;
  StateGuard guard(state_lock());
  // The window is looked up again by handle, because the lock was released in between and it may
  // be gone.
  Window* w = window_ptr(hwnd);
  if (!w) return;
  Window* top = top_level_of(w);
  if (top && !damage.Empty()) present(top, damage);
}

void sync_paint(Window* AWindow) {
  // The thread is woken so a loop waiting for messages sees the paint.
  if (needs_paint(AWindow) && AWindow->Thread) touch_thread(*AWindow->Thread);
}

void send_erase_now(HWND AWnd) {
  auto window = get_window(AWnd, false);
  if (!window) return;
  bool nc, erase;
  {
    StateGuard guard(state_lock());
    nc = window->NeedNcPaint;
    erase = window->NeedErase;
    // The flags are cleared before the messages go out, so an invalidation made by a handler is
    // not lost.
    window->NeedNcPaint = false;
    window->NeedErase = false;
  }
  if (nc) send_message(AWnd, WM_NCPAINT, 1, 0);
  if (erase) {
    HDC dc;
    {
      StateGuard guard(state_lock());
      // Works on a copy: Update stays as it is, and the WM_PAINT for the area still follows.
      Region area = window->Update;
      area.Intersect(client_rect_in_window(window.get()));
      dc = make_dc(window.get(), false, 0, nullptr, true, false, &area);
    }
    if (send_message(AWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0) {
      StateGuard guard(state_lock());
      // A zero answer means the background was not erased, so the flag goes back and BeginPaint
      // asks again.
      window->NeedErase = true;
    }
    release_live(dc, true);
  }
}

// Redraw with the area in client coordinates (the convention of the public functions).
BOOL redraw_client_area(HWND AWnd, const Region* AClientArea, UINT AFlags) {
  if (!AWnd) {
    // A null window stands for all top-level windows.
    for (HWND top : top_level_order()) redraw_client_area(top, AClientArea, AFlags);
    return TRUE;
  }
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  if (window->IsDesktop) {
    // The area is dropped for the desktop, since it is in the desktop's coordinates and not in
    // those of each top-level window; they are redrawn whole.
    for (HWND top : top_level_order()) redraw_client_area(top, nullptr, AFlags);
    return TRUE;
  }
  {
    StateGuard guard(state_lock());
    if (AClientArea) {
      Region area = *AClientArea;
      RECT client = client_rect_in_window(window.get());
      // Update regions are kept in window coordinates, frame included, so the client area's
      // position is added.
      area.Offset(client.left, client.top);
      redraw_window(window.get(), &area, AFlags);
    } else {
      redraw_window(window.get(), nullptr, AFlags);
    }
  }
  // Runs after the lock is released, because it sends messages. With both flags given, the full
  // paint wins over erasing alone.
  if (AFlags & (RDW_UPDATENOW | RDW_ERASENOW))
    update_now(window.get(),
               (AFlags & RDW_ALLCHILDREN) ||
                   (!(AFlags & RDW_NOCHILDREN) && !(window->Style & WS_CLIPCHILDREN)),
               !(AFlags & RDW_UPDATENOW));
  return TRUE;
}

Region region_from(HRGN ARegion) { return Region(region_data(ARegion)); }

// Passes an area of the window's client area (window coordinates) on to the children it covers.
void redraw_children(Window* AWindow, Region AArea, UINT AFlags) {
  RECT client = client_rect_in_window(AWindow);
  AArea.Intersect(client);
  for (Window* child : AWindow->Children) {
    // A hidden child has nothing to invalidate, but validation still has to reach it.
    if (!(child->Style & WS_VISIBLE) && !(AFlags & RDW_VALIDATE)) continue;
    RECT r = offset_rect(child->Rect, client.left, client.top);
    Region part = AArea;
    part.Intersect(r);
    if (part.Empty()) continue;
    // Moves the part into the child's own window coordinates. With the client at 4 and the child
    // at 20 in it, r.left is 24, so x 30 in the parent is x 6 in the child.
    part.Offset(-r.left, -r.top);
    redraw_window(child, &part, AFlags);
  }
}

} // namespace

bool needs_paint(const Window* AWindow) {
  return !AWindow->Update.Empty() || AWindow->InternalPaint || AWindow->NeedNcPaint;
}

// The result is in AWindow's window coordinates, even when only the client area is asked for. The
// start is the window or its client area; shape, children, ancestors and siblings then cut it
// down. Other top-level windows are not considered, since each has a surface of its own.
Region visible_region(const Window* AWindow, bool AClient, bool AClipChildren, bool AClipSiblings) {
  Region region;
  if (!is_visible_chain(AWindow)) return region;
  RECT client = client_rect_in_window(AWindow);
  region.Set(AClient ? client : whole_window(AWindow));
  if (AWindow->Shape) region.Intersect(*AWindow->Shape);
  if (AClipChildren)
    for (const Window* child : AWindow->Children) {
      if (!(child->Style & WS_VISIBLE)) continue;
      // A child shows only inside our client area: the frame and scroll bars it overhangs stay ours.
      RECT r = offset_rect(child->Rect, client.left, client.top);
      Region shown(child->Shape ? *child->Shape : Region(RECT{0, 0, rect_width(r), rect_height(r)}));
      shown.Offset(r.left, r.top);
      shown.Intersect(client);
      region.Subtract(shown);
    }
  // Walk up: each parent's client area clips, and siblings above clip when asked to.
  const Window* current = AWindow;
  POINT origin{0, 0}; // the current window's origin in AWindow's coordinates
  bool clip_siblings = AClipSiblings;
  while (current->Parent && !current->IsTopLevel() && !current->Parent->IsMessageRoot) {
    const Window* parent = current->Parent;
    // A parent's client origin seen from here: with the window at 20 in its parent, to_here.x is
    // -20, and a parent client of width 100 clips to -20 through 80.
    POINT to_here{origin.x - current->Rect.left, origin.y - current->Rect.top}; // parent client -> ours
    region.Intersect(offset_rect(RECT{0, 0, rect_width(parent->Client), rect_height(parent->Client)},
                                 to_here.x, to_here.y));
    if (clip_siblings) {
      for (const Window* sibling : parent->Children) {
        // Siblings are listed topmost first, so those before the current window lie above it and
        // the rest cannot hide it.
        if (sibling == current) break;
        if (!(sibling->Style & WS_VISIBLE)) continue;
        RECT r = offset_rect(sibling->Rect, to_here.x, to_here.y);
        if (sibling->Shape) {
          Region shape = *sibling->Shape;
          shape.Offset(r.left, r.top);
          region.Subtract(shape);
        } else {
          region.Subtract(r);
        }
      }
    }
    RECT parent_client = client_rect_in_window(parent);
    // Steps from the parent's client origin to its window corner, where the next round starts: -20
    // with a client inset of 4 gives -24.
    origin = POINT{to_here.x - parent_client.left, to_here.y - parent_client.top};
    if (parent->Shape) {
      Region shape = *parent->Shape;
      shape.Offset(origin.x, origin.y);
      region.Intersect(shape);
    }
    current = parent;
    // The caller's wish counts for the window itself only; from here up each ancestor's own style
    // decides.
    clip_siblings = (current->Style & WS_CLIPSIBLINGS) != 0;
  }
  return region;
}

// Call with the state lock held. A null area means the client area, or the whole window when the
// frame is included. Invalidation comes before validation, so a call with both flags ends with the
// area valid.
void redraw_window(Window* AWindow, const Region* AArea, UINT AFlags) {
  if (!AWindow || AWindow->Dead) return;
  RECT whole = whole_window(AWindow);
  RECT client = client_rect_in_window(AWindow);
  if ((AFlags & RDW_INVALIDATE) && is_visible_chain(AWindow) && !AWindow->LayeredPicture) {
    Region add = AArea ? *AArea : Region((AFlags & RDW_FRAME) ? whole : client);
    if (!(AFlags & RDW_FRAME)) add.Intersect(client);
    add.Intersect(whole);
    if (!add.Empty()) {
      Region nc = add;
      // Whatever lies outside the client area belongs to the frame and asks for a WM_NCPAINT.
      nc.Subtract(client);
      if (!nc.Empty()) AWindow->NeedNcPaint = true;
      AWindow->Update.Add(add);
      if (AFlags & RDW_ERASE) AWindow->NeedErase = true;
    }
  }
  if ((AFlags & RDW_INTERNALPAINT) && is_visible_chain(AWindow)) AWindow->InternalPaint = true;
  if (AFlags & RDW_VALIDATE) {
    Region sub = AArea ? *AArea : Region((AFlags & RDW_NOFRAME) ? client : whole);
    AWindow->Update.Subtract(sub);
    Region nc = AWindow->Update;
    nc.Subtract(client);
    // The frame's paint stays pending while some of its area is still invalid, or when the caller
    // leaves the frame out.
    if (nc.Empty() && !(AFlags & RDW_NOFRAME)) AWindow->NeedNcPaint = false;
    if (AWindow->Update.Empty()) AWindow->NeedErase = false;
  }
  if (AFlags & RDW_NOINTERNALPAINT) AWindow->InternalPaint = false;
  if (AFlags & RDW_NOERASE) AWindow->NeedErase = false;
  sync_paint(AWindow);

  bool children =
      (AFlags & RDW_ALLCHILDREN) || (!(AFlags & RDW_NOCHILDREN) && !(AWindow->Style & WS_CLIPCHILDREN));
  if (!children) return;
  // The area covers the children's frames as well as their insides, so RDW_FRAME is added for
  // them. RDW_CLIPCHILDREN does not exist as a flag: a parent with WS_CLIPCHILDREN reaches its
  // children only through RDW_ALLCHILDREN.
  redraw_children(AWindow, AArea ? *AArea : Region(client), AFlags | RDW_FRAME);
}

HWND find_paint_window(ThreadState& AThread, HWND AFilter) {
  // Parents before their children, top-level windows in z-order.
  std::vector<Window*> stack;
  // Pushed in reverse, so the stack gives back the topmost window first.
  for (auto it = desktop()->Children.rbegin(); it != desktop()->Children.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    Window* w = stack.back();
    stack.pop_back();
    // A hidden window drops its whole subtree. A visible one that fails the thread or filter test
    // is still searched for children.
    if (!(w->Style & WS_VISIBLE)) continue;
    if (w->ThreadId == AThread.Id && needs_paint(w) && filter_matches(AFilter, w->Handle)) return w->Handle;
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

void update_now(Window* AWindow, bool AChildren, bool AEraseOnly) {
  // Handles are collected first and the messages sent later without the lock. A paint handler can
  // destroy windows, so each handle is looked up again before use.
  std::vector<HWND> order;
  {
    StateGuard guard(state_lock());
    std::vector<Window*> stack{AWindow};
    while (!stack.empty()) {
      Window* w = stack.back();
      stack.pop_back();
      if (!is_visible_chain(w)) continue;
      order.push_back(w->Handle);
      if (AChildren)
        for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) stack.push_back(*it);
    }
  }
  for (HWND hwnd : order) {
    bool paint;
    {
      StateGuard guard(state_lock());
      Window* w = window_ptr(hwnd);
      // Windows of other threads are passed over; their own message loops paint them.
      if (!w || !is_current_thread(w)) continue;
      paint = needs_paint(w);
    }
    if (!paint) continue;
    if (AEraseOnly)
      send_erase_now(hwnd);
    else
      send_message(hwnd, WM_PAINT, 0, 0);
  }
}

void surface_for(Window* AWindow) {
  if (!AWindow->IsTopLevel()) {
    AWindow->Surface.reset();
    return;
  }
  int width = std::max(0, rect_width(AWindow->Rect)), height = std::max(0, rect_height(AWindow->Rect));
  if (!AWindow->Surface)
    AWindow->Surface = std::make_shared<gdi::Surface>(width, height);
  else if (AWindow->Surface->Width() != width || AWindow->Surface->Height() != height)
    AWindow->Surface->Resize(width, height);
  // Live DCs of the window's tree follow the new geometry.
  for (auto& live : live_dcs()) {
    Window* w = window_ptr(live.Hwnd);
    if (!w || top_level_of(w) != AWindow) continue;
    Region region = dc_region(w, live.WindowDC, live.Flags);
    POINT offset = offset_in_top_level(w);
    region.Offset(offset.x, offset.y);
    RECT client = client_rect_in_window(w);
    POINT origin = live.WindowDC ? offset : POINT{offset.x + client.left, offset.y + client.top};
    // A client DC held across a resize gets its new origin and clip here; a paint DC keeps the
    // area it was opened for.
    if (!live.Paint) dc_set_visible(live.Dc, origin, region.Data(), window_origin_on_screen(AWindow));
  }
}

void present(Window* ATopLevel, const Region& ADamage) {
  if (!ATopLevel->Surface || ADamage.Empty()) return;
  CurrentDisplay().SurfacePresented(ATopLevel->Handle, *ADamage.Data());
}

void paint_state_gone(HWND AWnd) {
  // The DCs are gathered before being released, since release_live erases from the very list being
  // walked. Nothing is presented for a window that is going away.
  std::vector<HDC> orphans;
  {
    StateGuard guard(state_lock());
    for (auto& live : live_dcs())
      if (live.Hwnd == AWnd) orphans.push_back(live.Dc);
    if (g_locked == AWnd) g_locked = nullptr;
  }
  for (HDC dc : orphans) release_live(dc, false);
}

// Validates a window and its children (hidden windows keep no pending paint).
void validate_tree(Window* AWindow) {
  AWindow->Update.Clear();
  AWindow->NeedErase = AWindow->NeedNcPaint = AWindow->InternalPaint = false;
  for (Window* child : AWindow->Children) validate_tree(child);
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

HDC BeginPaint(HWND AWnd, PAINTSTRUCT* APaint) {
  auto window = get_window(AWnd);
  if (!window || !APaint) return nullptr;
  std::memset(APaint, 0, sizeof *APaint);
  caret_hide_for_paint(AWnd);
  bool nc;
  {
    StateGuard guard(state_lock());
    nc = window->NeedNcPaint;
    // Cleared before the message, so a frame invalidated by the handler stays pending. The message
    // itself goes out without the lock and before the update region is taken.
    window->NeedNcPaint = false;
  }
  if (nc) send_message(AWnd, WM_NCPAINT, 1, 0);
  HDC dc;
  bool erase;
  RECT bounds;
  {
    StateGuard guard(state_lock());
    RECT client = client_rect_in_window(window.get());
    Region area = window->Update;
    area.Intersect(client);
    erase = window->NeedErase;
    // The region is emptied before WM_ERASEBKGND is sent, so whatever a handler invalidates from
    // then on leads to another WM_PAINT.
    window->Update.Clear();
    window->NeedErase = false;
    window->InternalPaint = false;
    // The paint of a parent that does not clip its children covers all of them, so whatever lies
    // under it, painted since the parent was invalidated or not, is painted again after it.
    if (!(window->Style & WS_CLIPCHILDREN) && !area.Empty())
      redraw_children(window.get(), area, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    bounds = area.Bounds();
    // rcPaint is in client coordinates, while Update is kept in window coordinates.
    bounds = offset_rect(bounds, -client.left, -client.top);
    if (area.Empty()) bounds = RECT{0, 0, 0, 0};
    dc = make_dc(window.get(), false, 0, nullptr, true, true, &area);
  }
  // fErase tells the program that the background is still its own job: it is set when the erase
  // handler answered zero.
  if (erase) APaint->fErase = send_message(AWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  APaint->hdc = dc;
  APaint->rcPaint = bounds;
  return dc ? dc : reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0));
}

BOOL EndPaint(HWND AWnd, const PAINTSTRUCT* APaint) {
  // The release presents the painted area, so the result reaches the display here.
  if (APaint && APaint->hdc) release_live(APaint->hdc, true);
  caret_show_after_paint(AWnd);
  return TRUE;
}

HDC GetDCEx(HWND AWnd, HRGN AClip, DWORD AFlags) {
  if (!AWnd || AWnd == GetDesktopWindow()) {
    StateGuard guard(state_lock());
    auto& screen = screen_surface();
    RECT r = desktop()->Rect;
    // Most take the screen's DC for its metrics only: its pixels come with the first drawing.
    if (!screen)
      screen =
          std::make_shared<kx::gdi::Surface>(rect_width(r), rect_height(r), kx::gdi::Surface::Deferred{});
    HDC dc = dc_create(screen, POINT{0, 0}, nullptr, nullptr, POINT{0, 0});
    // A screen DC is recorded with no window and no damage, so releasing it presents nothing.
    live_dcs().push_back(LiveDC{dc, nullptr, true, AFlags, false, Region()});
    return dc;
  }
  auto window = get_window(AWnd);
  if (!window) return nullptr;
  StateGuard guard(state_lock());
  bool window_dc = (AFlags & DCX_WINDOW) != 0;
  Region extra;
  const Region* extra_ptr = nullptr;
  bool intersect = true;
  if (AClip && (AFlags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    extra = region_from(AClip);
    // The clip region follows the kind of DC: client coordinates for a client DC, window
    // coordinates for a window DC, as nc_paint supplies.
    if (!window_dc) {
      RECT client = client_rect_in_window(window.get());
      extra.Offset(client.left, client.top);
    }
    extra_ptr = &extra;
    intersect = (AFlags & DCX_INTERSECTRGN) != 0;
  }
  Region update;
  const Region* paint_area = nullptr;
  if (AFlags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE)) {
    update = window->Update;
    if (AFlags & DCX_EXCLUDEUPDATE) {
      // make_dc can only intersect with the paint area, so excluding the update region is done by
      // passing the rest of the window.
      Region all(whole_window(window.get()));
      all.Subtract(update);
      update = all;
    }
    paint_area = &update;
    if ((AFlags & DCX_INTERSECTUPDATE) && (AFlags & DCX_VALIDATE)) {
      window->Update.Clear();
      window->NeedErase = false;
    }
  }
  return make_dc(window.get(), window_dc, AFlags, extra_ptr, intersect, false, paint_area);
}

HDC GetDC(HWND AWnd) { return GetDCEx(AWnd, nullptr, DCX_CACHE); }
HDC GetWindowDC(HWND AWnd) { return GetDCEx(AWnd, nullptr, DCX_CACHE | DCX_WINDOW); }

// The DC alone identifies the entry; the window argument is not used.
int ReleaseDC(HWND, HDC ADC) {
  if (!ADC) return 0;
  release_live(ADC, true);
  return 1;
}

HWND WindowFromDC(HDC ADC) { return dc_window(ADC); }

BOOL InvalidateRect(HWND AWnd, const RECT* ARect, BOOL AErase) {
  Region area;
  if (ARect) area.Set(*ARect);
  // A null rectangle means the whole client area, an empty one nothing at all, so the two must
  // stay distinct.
  return redraw_client_area(AWnd, ARect ? &area : nullptr, RDW_INVALIDATE | (AErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND AWnd, HRGN ARegion, BOOL AErase) {
  Region area = region_from(ARegion);
  return redraw_client_area(AWnd, ARegion ? &area : nullptr, RDW_INVALIDATE | (AErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND AWnd, const RECT* ARect) {
  Region area;
  if (ARect) area.Set(*ARect);
  // RDW_NOFRAME keeps a pending frame paint, and RDW_NOCHILDREN leaves the children's own regions
  // alone.
  return redraw_client_area(AWnd, ARect ? &area : nullptr, RDW_VALIDATE | RDW_NOCHILDREN | RDW_NOFRAME);
}

BOOL ValidateRgn(HWND AWnd, HRGN ARegion) {
  Region area = region_from(ARegion);
  return redraw_client_area(AWnd, ARegion ? &area : nullptr, RDW_VALIDATE | RDW_NOCHILDREN | RDW_NOFRAME);
}

BOOL RedrawWindow(HWND AWnd, const RECT* AUpdate, HRGN ARegion, UINT AFlags) {
  Region area;
  bool has_area = false;
  // A region takes precedence over the rectangle. With neither, the flags decide how much of the
  // window is meant.
  if (ARegion) {
    area = region_from(ARegion);
    has_area = true;
  } else if (AUpdate) {
    area.Set(*AUpdate);
    has_area = true;
  }
  return redraw_client_area(AWnd, has_area ? &area : nullptr, AFlags);
}

BOOL UpdateWindow(HWND AWnd) {
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  update_now(window.get(), true, false);
  return TRUE;
}

BOOL GetUpdateRect(HWND AWnd, LPRECT ARect, BOOL AErase) {
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  // Erasing sends messages, so it happens before the lock is taken; the region read afterwards
  // includes changes made by the handlers.
  if (AErase) send_erase_now(AWnd);
  StateGuard guard(state_lock());
  RECT client = client_rect_in_window(window.get());
  Region area = window->Update;
  area.Intersect(client);
  if (ARect) *ARect = area.Empty() ? RECT{0, 0, 0, 0} : offset_rect(area.Bounds(), -client.left, -client.top);
  return !area.Empty();
}

int GetUpdateRgn(HWND AWnd, HRGN ARegion, BOOL AErase) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  if (AErase) send_erase_now(AWnd);
  StateGuard guard(state_lock());
  RECT client = client_rect_in_window(window.get());
  Region area = window->Update;
  area.Intersect(client);
  area.Offset(-client.left, -client.top);
  if (ARegion) region_assign(ARegion, area.Data());
  return area.Type();
}

BOOL LockWindowUpdate(HWND AWnd) {
  HWND unlocked = nullptr;
  {
    StateGuard guard(state_lock());
    if (AWnd) {
      // Only one window can be locked at a time, so a second request fails until the first is
      // undone with null.
      if (g_locked) return FALSE;
      if (!window_ptr(AWnd)) return FALSE;
      g_locked = AWnd;
      return TRUE;
    }
    unlocked = g_locked;
    g_locked = nullptr;
  }
  if (unlocked)
    RedrawWindow(unlocked, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

int ScrollWindowEx(HWND AWnd, int DX, int DY, const RECT* AScroll, const RECT* AClip, HRGN AUpdate,
                   LPRECT AUpdateRect, UINT AFlags) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  Region uncovered;
  std::vector<HWND> moved_children;
  {
    StateGuard guard(state_lock());
    Window* w = window.get();
    RECT client = client_rect_in_window(w);
    RECT bounds{0, 0, rect_width(client), rect_height(client)};
    RECT source = AScroll ? intersect_rects(*AScroll, bounds) : bounds;
    RECT clip = AClip ? intersect_rects(*AClip, bounds) : bounds;
    // Client coordinates from here on.
    Region visible = dc_region(w, false, 0);
    visible.Offset(-client.left, -client.top);
    // The pixels that can be copied: visible source area, shifted, then cut to the clip and to
    // what is visible at the destination. Hidden source pixels are left out, since the surface
    // does not hold this window's content there.
    Region moved = visible;
    moved.Intersect(source);
    moved.Offset(DX, DY);
    moved.Intersect(clip);
    moved.Intersect(visible);
    Window* top = top_level_of(w);
    if (top && top->Surface && !moved.Empty()) {
      POINT offset = offset_in_top_level(w);
      int ox = offset.x + client.left, oy = offset.y + client.top;
      kx::gdi::Surface& surface = *top->Surface;
      RECT box = moved.Bounds();
      int bw = rect_width(box), bh = rect_height(box);
      // Source and destination overlap in most scrolls, so the pixels go through a buffer; copying
      // in place would read rows already overwritten.
      std::vector<std::uint32_t> copy(static_cast<std::size_t>(bw) * bh, 0);
      for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
          // Each target pixel looks back by the distance: with DY at -10, row 0 is read from row
          // 10.
          int sx = box.left + x - DX + ox, sy = box.top + y - DY + oy;
          if (sx >= 0 && sy >= 0 && sx < surface.Width() && sy < surface.Height())
            copy[static_cast<std::size_t>(y) * bw + x] = surface.Pixel(sx, sy);
        }
      int count = 0;
      const pixman_box32_t* rects = pixman_region32_rectangles(moved.Data(), &count);
      // Only the rectangles of the region are written, as its bounding box may cover pixels of
      // other windows.
      for (int i = 0; i < count; ++i)
        for (int y = rects[i].y1; y < rects[i].y2; ++y)
          for (int x = rects[i].x1; x < rects[i].x2; ++x) {
            int dx = x + ox, dy = y + oy;
            if (dx >= 0 && dy >= 0 && dx < surface.Width() && dy < surface.Height())
              surface.Row(dy)[dx] = copy[static_cast<std::size_t>(y - box.top) * bw + (x - box.left)];
          }
      Region damage = moved;
      damage.Offset(ox, oy);
      present(top, damage);
    }
    uncovered.Set(source);
    uncovered.Intersect(clip);
    uncovered.Intersect(visible);
    // What the copy did not fill has to be painted. A client 100 high scrolled by -10 has rows 0
    // to 89 filled and rows 90 to 99 uncovered.
    uncovered.Subtract(moved);
    // The pending update region moves with the content it belongs to.
    Region pending = w->Update;
    pending.Offset(-client.left, -client.top);
    Region inside = pending;
    inside.Intersect(source);
    if (!inside.Empty()) {
      // Invalid area inside the source moves by the same distance and is clipped; area outside it
      // stays where it was.
      pending.Subtract(source);
      inside.Offset(DX, DY);
      inside.Intersect(clip);
      pending.Add(inside);
      pending.Offset(client.left, client.top);
      Region nc = w->Update;
      nc.Subtract(client);
      w->Update = pending;
      w->Update.Add(nc);
    }
    if (AFlags & SW_INVALIDATE) {
      Region add = uncovered;
      add.Offset(client.left, client.top);
      redraw_window(w, &add, RDW_INVALIDATE | ((AFlags & SW_ERASE) ? RDW_ERASE : 0) | RDW_ALLCHILDREN);
    }
    // Children are only noted here and moved once the lock is released. With a scroll rectangle,
    // only those touching it move.
    if (AFlags & SW_SCROLLCHILDREN)
      for (Window* child : w->Children)
        if (!AScroll || !rect_empty(intersect_rects(child->Rect, source)))
          moved_children.push_back(child->Handle);
  }
  for (HWND child : moved_children) {
    RECT r;
    GetWindowRect(child, &r);
    POINT p{r.left, r.top};
    ScreenToClient(AWnd, &p);
    SetWindowPos(child, nullptr, p.x + DX, p.y + DY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (AUpdate) region_assign(AUpdate, uncovered.Data());
  if (AUpdateRect) *AUpdateRect = uncovered.Bounds();
  return uncovered.Type();
}

BOOL ScrollWindow(HWND AWnd, int DX, int DY, const RECT* AScroll, const RECT* AClip) {
  // Without a rectangle the children move along with the content; with one, only pixels move. The
  // region code is at least 1 for a live window, so the result is FALSE only when the window is
  // gone.
  return ScrollWindowEx(AWnd, DX, DY, AScroll, AClip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (AScroll ? 0 : SW_SCROLLCHILDREN)) != 0;
}
