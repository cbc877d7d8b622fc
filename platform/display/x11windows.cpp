// Top-level windows as X windows: created when first shown, with the hints that keep the window
// manager's decorations off and tell it what kind of window it is; shown, moved, stacked, shaped.

#include <unistd.h>

#include <algorithm>

#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace kx::display::x11 {
namespace {

// X refuses a window of zero width or height, so an empty or inverted RECT still counts as 1. Left
// 10 and right 10 give 1; left 10 and right 110 give 100.
int width_of(const RECT& R) { return std::max(1, static_cast<int>(R.right - R.left)); }
int height_of(const RECT& R) { return std::max(1, static_cast<int>(R.bottom - R.top)); }
bool same_rect(const RECT& A, const RECT& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

// Xlib takes format 32 data as an array of C long, which is how Atom is stored, so the vector can
// be passed as it is. An empty vector writes an empty property, which wipes the values set before.
void set_atoms(::Display* ADisplay, ::Window AWindow, Atom AProperty, const std::vector<Atom>& AValues) {
  XChangeProperty(ADisplay, AWindow, AProperty, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(AValues.data()), static_cast<int>(AValues.size()));
}

// The length is in bytes and leaves out the terminating null. The caller picks the type, so the
// same helper writes UTF8_STRING titles and the XA_STRING host name.
void set_utf8(::Display* ADisplay, ::Window AWindow, Atom AProperty, Atom AType, const std::string& AText) {
  XChangeProperty(ADisplay, AWindow, AProperty, AType, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(AText.data()), static_cast<int>(AText.size()));
}

// The kernel ends the name with a newline, which has to go before it can serve as a class hint. If
// the file can't be opened or read, the buffer stays empty and "kx" is returned.
std::string program_name() {
  char buffer[256] = {};
  FILE* comm = std::fopen("/proc/self/comm", "r");
  if (comm) {
    if (!std::fgets(buffer, sizeof buffer, comm)) buffer[0] = 0;
    std::fclose(comm);
  }
  std::string name = buffer;
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name.empty() ? "kx" : name;
}

} // namespace

TopWindow* X11Display::Find(HWND AWnd) {
  auto it = FWindows.find(AWnd);
  return it == FWindows.end() ? nullptr : &it->second;
}

// Goes through the HWND instead of storing a pointer, so FWindows stays the single owner of the
// TopWindow. Gives null when either map lacks the entry.
TopWindow* X11Display::FindX(::Window AXid) {
  auto it = FByXid.find(AXid);
  return it == FByXid.end() ? nullptr : Find(it->second);
}

// Expects Bounds, Title and the layering fields to be filled in already, and leaves the window
// unmapped; Reconcile writes the hints and maps it. The visual is chosen here and stays fixed for
// the life of the X window.
void X11Display::CreateXWindow(TopWindow& AWindow, const WindowTraits& ATraits) {
  AWindow.Argb = WantsArgb(AWindow);
  AWindow.ShownRuns.clear();
  AWindow.Unmanaged = is_unmanaged(ATraits);
  XSetWindowAttributes a{};
  unsigned long mask = CWEventMask | CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWBorderPixel;
  // With no background the server paints nothing into exposed areas before our own pixels arrive.
  // North-west gravity keeps the old contents in place while the window is resized.
  a.background_pixmap = None;
  a.border_pixel = 0;
  a.bit_gravity = NorthWestGravity;
  a.event_mask = kWindowEventMask;
  a.override_redirect = AWindow.Unmanaged;
  Visual* visual = FVisual;
  int depth = FDepth;
  // A window whose depth differs from its parent's needs its own colormap and an explicit border
  // pixel, or XCreateWindow fails with BadMatch. That is why CWBorderPixel is in the mask although
  // the border is 0 wide.
  if (AWindow.Argb) {
    visual = FArgbVisual;
    depth = 32;
    AWindow.OwnColormap = XCreateColormap(FDisplay, FRoot, visual, AllocNone);
    a.colormap = AWindow.OwnColormap;
    mask |= CWColormap;
  }
  if (FCursor) {
    a.cursor = FCursor;
    mask |= CWCursor;
  }
  const RECT& b = AWindow.Bounds;
  AWindow.Xid = XCreateWindow(FDisplay, FRoot, b.left, b.top, static_cast<unsigned>(width_of(b)),
                              static_cast<unsigned>(height_of(b)), 0, depth, InputOutput, visual, mask, &a);
  AWindow.Parent = FRoot;
  // Records what the server was just given, so the MoveXWindow call that follows in Reconcile
  // sends no second request for the same place.
  AWindow.XBounds = b;
  AWindow.Map = MapState::Unmapped;
  FByXid[AWindow.Xid] = AWindow.Hwnd;
  Atom protocols[] = {FAtoms.WM_DELETE_WINDOW, FAtoms._NET_WM_PING};
  XSetWMProtocols(FDisplay, AWindow.Xid, protocols, 2);
  // A GC works only with drawables of the depth it was made for, so 32-bit windows need one of
  // their own. It is made from the first such window and shared by later ones.
  if (AWindow.Argb && !FArgbGC) FArgbGC = XCreateGC(FDisplay, AWindow.Xid, 0, nullptr);
  CreateInputContext(AWindow);
  // Shape and title may have been set while there was no X window; they were kept in the TopWindow
  // and reach the server now.
  ApplyShape(AWindow);
  ApplyTitle(AWindow);
}

// The id is copied first because ForgetXWindow sets it to 0. A window that was never shown has no
// id, and then nothing is destroyed on the server.
void X11Display::DestroyXWindow(TopWindow& AWindow) {
  ::Window xid = AWindow.Xid;
  ForgetXWindow(AWindow);
  if (xid) XDestroyWindow(FDisplay, xid);
}

// Drops what hangs on the X window but sends no destroy request for it. Hwnd, Bounds, Title,
// Visible and the layering fields survive, so CreateXWindow can build a replacement from the same
// TopWindow.
void X11Display::ForgetXWindow(TopWindow& AWindow) {
  ReleaseShm(AWindow);
  if (AWindow.Ic) XDestroyIC(AWindow.Ic);
  AWindow.Ic = nullptr;
  if (AWindow.Xid) {
    // An id left in these fields would go on naming a window that no longer exists.
    if (FFocused == AWindow.Xid) FFocused = 0;
    if (FMoveSizeHanded == AWindow.Xid) FMoveSizeHanded = 0;
    FByXid.erase(AWindow.Xid);
    std::erase(FStack, AWindow.Hwnd);
  }
  if (AWindow.OwnColormap) XFreeColormap(FDisplay, AWindow.OwnColormap);
  AWindow.OwnColormap = 0;
  AWindow.Xid = 0;
  AWindow.Map = MapState::Unmapped;
  AWindow.UnmapsExpected = 0;
  AWindow.Requested.clear();
}

// Needs an existing X window. Reconcile calls it just before mapping, when a window manager reads
// these properties, and WindowLayered calls it again for a window already shown.
void X11Display::ApplyHints(TopWindow& AWindow, const WindowTraits& ATraits) {
  ::Window xid = AWindow.Xid;
  bool unmanaged = is_unmanaged(ATraits);
  if (unmanaged != AWindow.Unmanaged) {
    XSetWindowAttributes a{};
    a.override_redirect = unmanaged;
    XChangeWindowAttributes(FDisplay, xid, CWOverrideRedirect, &a);
    AWindow.Unmanaged = unmanaged;
  }
  // Our non-client model draws the frame: the window manager adds none.
  long motif[5] = {2, 0, 0, 0, 0};
  // Format 32 data must be an array of long even where long has 64 bits, hence the type of motif
  // and of pid further down.
  XChangeProperty(FDisplay, xid, FAtoms._MOTIF_WM_HINTS, FAtoms._MOTIF_WM_HINTS, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  Atom type = FAtoms._NET_WM_WINDOW_TYPE_NORMAL;
  switch (window_kind(ATraits)) {
  case WindowKind::Dialog:
    type = FAtoms._NET_WM_WINDOW_TYPE_DIALOG;
    break;
  case WindowKind::PopupMenu:
    type = FAtoms._NET_WM_WINDOW_TYPE_POPUP_MENU;
    break;
  case WindowKind::Tooltip:
    type = FAtoms._NET_WM_WINDOW_TYPE_TOOLTIP;
    break;
  case WindowKind::Normal:
    break;
  }
  set_atoms(FDisplay, xid, FAtoms._NET_WM_WINDOW_TYPE, {type});
  TopWindow* owner = ATraits.Owner ? Find(ATraits.Owner) : nullptr;
  // A window owned by one that is never shown (the application's hidden window) stands for the
  // program on the task bar.
  bool shown_owner = owner && owner->Xid && owner->Visible;
  std::vector<Atom> state;
  if (ATraits.ExStyle & WS_EX_TOPMOST) state.push_back(FAtoms._NET_WM_STATE_ABOVE);
  // WS_EX_APPWINDOW wins over both other tests. Without it, a tool window or a window with a
  // visible owner stays off the task bar, while one whose owner is hidden keeps its button.
  if (!(ATraits.ExStyle & WS_EX_APPWINDOW) && ((ATraits.ExStyle & WS_EX_TOOLWINDOW) || shown_owner))
    state.push_back(FAtoms._NET_WM_STATE_SKIP_TASKBAR);
  set_atoms(FDisplay, xid, FAtoms._NET_WM_STATE, state);

  // The delete matters when hints are applied again: a window that has lost its owner must not
  // stay tied to the old one.
  if (owner && owner->Xid)
    XSetTransientForHint(FDisplay, xid, owner->Xid);
  else
    XDeleteProperty(FDisplay, xid, XA_WM_TRANSIENT_FOR);

  // XClassHint holds plain char pointers, so both strings have to outlive the XSetClassHint call.
  std::string name = program_name(), cls = StringToUTF8(ATraits.ClassName);
  XClassHint class_hint{name.data(), cls.data()};
  XSetClassHint(FDisplay, xid, &class_hint);

  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint;
  wm_hints.input = True;
  wm_hints.initial_state = NormalState;
  XSetWMHints(FDisplay, xid, &wm_hints);

  XSizeHints size{};
  size.flags = USPosition | PPosition | USSize | PSize;
  size.x = AWindow.Bounds.left;
  size.y = AWindow.Bounds.top;
  size.width = width_of(AWindow.Bounds);
  size.height = height_of(AWindow.Bounds);
  // Equal minimum and maximum sizes tell the window manager that the user may not resize the
  // window: a 300 by 200 window without WS_THICKFRAME gets 300 by 200 for both.
  if (!(ATraits.Style & WS_THICKFRAME)) {
    size.flags |= PMinSize | PMaxSize;
    size.min_width = size.max_width = size.width;
    size.min_height = size.max_height = size.height;
  }
  XSetWMNormalHints(FDisplay, xid, &size);

  long pid = getpid();
  XChangeProperty(FDisplay, xid, FAtoms._NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  char host[256] = {};
  // The buffer starts zeroed and its last byte is withheld from gethostname, so the name is
  // terminated even if it was cut short.
  if (gethostname(host, sizeof host - 1) == 0)
    set_utf8(FDisplay, xid, FAtoms.WM_CLIENT_MACHINE, XA_STRING, host);

  // Without an ARGB visual a window of constant alpha asks the compositor, if there is one.
  if (AWindow.Layered && !AWindow.Argb && (AWindow.LayeredFlags & LWA_ALPHA)) {
    // Repeating the alpha byte four times stretches 0..255 over the full 32-bit range: 255 becomes
    // 0xFFFFFFFF, opaque, and 128 becomes 0x80808080.
    unsigned long opacity = static_cast<unsigned long>(AWindow.Alpha) * 0x01010101UL;
    XChangeProperty(FDisplay, xid, FAtoms._NET_WM_WINDOW_OPACITY, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&opacity), 1);
  } else {
    // Removes an opacity set earlier, which would otherwise go on dimming a window that is no
    // longer layered this way.
    XDeleteProperty(FDisplay, xid, FAtoms._NET_WM_WINDOW_OPACITY);
  }
}

// Alpha needs a compositor to be seen; without one, an ARGB window would show black where it is
// transparent.
bool X11Display::WantsArgb(const TopWindow& AWindow) {
  // The answer can change while the program runs, as a compositor starts or stops, so Reconcile
  // and WindowLayered compare it with the stored Argb.
  return AWindow.Layered && FArgbVisual && XGetSelectionOwner(FDisplay, FAtoms.Compositor) != None;
}

// Constant alpha alone is left to the opacity property. A color key, or layering with neither
// flag, has to be imitated by cutting the hidden pixels out of the window's shape.
bool X11Display::CutsByPixels(const TopWindow& AWindow) const {
  bool alpha_only = (AWindow.LayeredFlags & LWA_ALPHA) && !(AWindow.LayeredFlags & LWA_COLORKEY);
  return AWindow.Layered && !AWindow.Argb && !alpha_only;
}

// Records for each row the spans of visible pixels, as start and exclusive end. Needs a Surface.
// With pixels 1, 2 and 4 visible in a row of 6, the row holds (1,3) and (4,5).
void X11Display::UpdateShownRuns(TopWindow& AWindow, int ATop, int ABottom) {
  const gdi::Surface& surface = *AWindow.Surface;
  // XRectangle positions are 16-bit signed, so rows and columns past 32767 are left out.
  int height = std::min(surface.Height(), 32767), width = std::min(surface.Width(), 32767);
  // A changed height makes the stored rows useless, so the requested range is widened to the whole
  // surface.
  if (AWindow.ShownRuns.size() != static_cast<std::size_t>(height)) {
    AWindow.ShownRuns.assign(static_cast<std::size_t>(height), {});
    ATop = 0;
    ABottom = height;
  }
  bool keyed = AWindow.LayeredFlags & LWA_COLORKEY;
  // COLORREF keeps red in its low byte while surface pixels keep blue there, so the key is
  // rearranged: RGB(255, 0, 128) becomes 0xFF0080. The pixel's top byte is masked off before
  // comparing.
  std::uint32_t key = (GetRValue(AWindow.Key) << 16) | (GetGValue(AWindow.Key) << 8) | GetBValue(AWindow.Key);
  for (int y = std::max(ATop, 0); y < std::min(ABottom, height); ++y) {
    auto& runs = AWindow.ShownRuns[static_cast<std::size_t>(y)];
    runs.clear();
    const std::uint32_t* row = surface.Row(y);
    for (int x = 0; x < width;) {
      auto shown = [&](int i) { return keyed ? (row[i] & 0xFFFFFF) != key : (row[i] >> 24) != 0; };
      if (!shown(x)) {
        ++x;
        continue;
      }
      int start = x;
      while (x < width && shown(x)) ++x;
      runs.emplace_back(static_cast<short>(start), static_cast<short>(x));
    }
  }
}

// Does nothing without the shape extension or an X window. Otherwise it replaces the bounding
// shape with the visible runs, cut down further by the window region if there is one, or with the
// region alone.
void X11Display::ApplyShape(TopWindow& AWindow) {
  if (!FShape || !AWindow.Xid) return;
  if (CutsByPixels(AWindow) && AWindow.Surface) {
    // Only the row count is compared, so a change of key or flags goes unnoticed here;
    // WindowLayered clears ShownRuns to force the rebuild.
    if (AWindow.ShownRuns.size() != static_cast<std::size_t>(std::min(AWindow.Surface->Height(), 32767)))
      UpdateShownRuns(AWindow, 0, AWindow.Surface->Height());
    std::vector<XRectangle> rects;
    for (std::size_t y = 0; y < AWindow.ShownRuns.size(); ++y)
      for (auto [x1, x2] : AWindow.ShownRuns[y])
        rects.push_back(XRectangle{x1, static_cast<short>(y), static_cast<unsigned short>(x2 - x1), 1});
    // Runs are emitted top to bottom and left to right, each one pixel high, which is the order
    // YXBanded promises the server.
    XShapeCombineRectangles(FDisplay, AWindow.Xid, ShapeBounding, 0, 0, rects.data(),
                            static_cast<int>(rects.size()), ShapeSet, YXBanded);
    if (AWindow.Shape)
      XShapeCombineRectangles(FDisplay, AWindow.Xid, ShapeBounding, 0, 0, AWindow.Shape->data(),
                              static_cast<int>(AWindow.Shape->size()), ShapeIntersect, Unsorted);
    return;
  }
  if (!AWindow.Shape) {
    // Combining with no mask takes the shape off, and the window is its full rectangle again.
    XShapeCombineMask(FDisplay, AWindow.Xid, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  auto& rects = *AWindow.Shape;
  XShapeCombineRectangles(FDisplay, AWindow.Xid, ShapeBounding, 0, 0, rects.data(),
                          static_cast<int>(rects.size()), ShapeSet, Unsorted);
}

void X11Display::ApplyTitle(TopWindow& AWindow) {
  if (!AWindow.Xid) return;
  std::string title = StringToUTF8(AWindow.Title);
  set_utf8(FDisplay, AWindow.Xid, FAtoms._NET_WM_NAME, FAtoms.UTF8_STRING, title);
  set_utf8(FDisplay, AWindow.Xid, XA_WM_NAME, FAtoms.UTF8_STRING, title);
}

// Compares with XBounds, the last geometry recorded for the server, so repeated calls with
// unchanged bounds cost nothing.
void X11Display::MoveXWindow(TopWindow& AWindow) {
  if (!AWindow.Xid || same_rect(AWindow.XBounds, AWindow.Bounds)) return;
  const RECT& b = AWindow.Bounds;
  XMoveResizeWindow(FDisplay, AWindow.Xid, b.left, b.top, static_cast<unsigned>(width_of(b)),
                    static_cast<unsigned>(height_of(b)));
  AWindow.XBounds = b;
  // Remembers the geometries asked for, newest last, and drops the oldest beyond 32 so that the
  // list can't grow without end.
  AWindow.Requested.push_back(x_rect(b));
  if (AWindow.Requested.size() > 32) AWindow.Requested.pop_front();
}

// Brings the X window in line with what the window system wants: shown or not, minimized or not,
// where it is.
void X11Display::Reconcile(TopWindow& AWindow, const WindowTraits& ATraits) {
  if (!AWindow.Visible) {
    AWindow.Iconic = false;
    if (AWindow.Xid && AWindow.Map != MapState::Unmapped) {
      // Counts the unmaps this program asks for itself. It goes up before the request is sent.
      AWindow.UnmapsExpected++;
      // An override-redirect window has no manager to tell. For the others XWithdrawWindow also
      // notifies the window manager, so that it lets go of the window.
      if (AWindow.Unmanaged)
        XUnmapWindow(FDisplay, AWindow.Xid);
      else
        XWithdrawWindow(FDisplay, AWindow.Xid, FScreen);
      AWindow.Map = MapState::Unmapped;
      std::erase(FStack, AWindow.Hwnd);
    }
    return;
  }
  // A window manager keeps a minimized window (its task bar brings it back). Without one the
  // window system shows it as a caption strip, placed as any window is.
  if (ATraits.Iconic && ManagerKeepsMinimized()) {
    if (!AWindow.Iconic && AWindow.Xid && AWindow.Map != MapState::Unmapped) {
      AWindow.UnmapsExpected++;
      // XIconifyWindow merely asks the window manager to act, so where no manager handles the
      // window it is unmapped directly.
      if (AWindow.Unmanaged || !WindowManagerSupports(0))
        XUnmapWindow(FDisplay, AWindow.Xid);
      else
        XIconifyWindow(FDisplay, AWindow.Xid, FScreen);
      AWindow.Map = MapState::Unmapped;
      std::erase(FStack, AWindow.Hwnd);
    }
    AWindow.Iconic = true;
    return;
  }
  AWindow.Iconic = false;
  // A compositor that came or went calls for another visual. Destroying the window resets Map to
  // Unmapped, so the steps below create, hint and map the new one.
  if (AWindow.Xid && WantsArgb(AWindow) != AWindow.Argb) DestroyXWindow(AWindow);
  if (!AWindow.Xid) CreateXWindow(AWindow, ATraits);
  MoveXWindow(AWindow);
  // The state becomes Requested, not mapped, because mapping a managed window is up to the window
  // manager and completes later.
  if (AWindow.Map == MapState::Unmapped) {
    ApplyHints(AWindow, ATraits);
    if (AWindow.Unmanaged)
      XMapRaised(FDisplay, AWindow.Xid);
    else
      XMapWindow(FDisplay, AWindow.Xid);
    AWindow.Map = MapState::Requested;
  }
}

// Makes only the record; the X window waits until Reconcile first shows it. If the handle is still
// known, its old X window is destroyed before the record is reset, as the reset would lose the id.
void X11Display::WindowCreated(HWND AWnd, const RECT& ABounds, std::shared_ptr<gdi::Surface> ASurface) {
  Lock lock(FMutex);
  TopWindow& w = FWindows[AWnd];
  if (w.Xid) DestroyXWindow(w);
  w = TopWindow{};
  w.Hwnd = AWnd;
  w.Bounds = ABounds;
  w.Surface = std::move(ASurface);
}

void X11Display::WindowDestroyed(HWND AWnd) {
  Lock lock(FMutex);
  auto it = FWindows.find(AWnd);
  if (it == FWindows.end()) return;
  DestroyXWindow(it->second);
  FWindows.erase(it);
  if (FPendingFocus == AWnd) FPendingFocus = nullptr;
  XFlush(FDisplay);
}

void X11Display::WindowShown(HWND AWnd, bool AVisible) {
  // The traits are read before FMutex is taken, so read_traits runs outside the lock, as in
  // WindowMoved and WindowLayered.
  WindowTraits traits = read_traits(AWnd);
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  if (!w) return;
  w->Visible = AVisible;
  Reconcile(*w, traits);
  XFlush(FDisplay);
}

void X11Display::WindowMoved(HWND AWnd, const RECT& ABounds) {
  WindowTraits traits = read_traits(AWnd);
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  if (!w) return;
  // A window the manager minimized is parked far off the screen; the X window keeps its place.
  if (!traits.Iconic || !ManagerKeepsMinimized()) w->Bounds = ABounds;
  // A window not yet shown just keeps the new bounds, and CreateXWindow uses them later.
  if (w->Xid) Reconcile(*w, traits);
  XFlush(FDisplay);
}

bool X11Display::ManagerKeepsMinimized() { return FManagerSeen || WindowManagerSupports(0); }

// Takes the lock that ManagerKeepsMinimized leaves to its callers; Reconcile and WindowMoved call
// that one with FMutex already held.
bool X11Display::HidesMinimizedWindows() {
  Lock lock(FMutex);
  return ManagerKeepsMinimized();
}

void X11Display::WindowZOrder(const std::vector<HWND>& ATopFirst) {
  Lock lock(FMutex);
  std::vector<HWND> stack;
  // Windows that are not mapped are left out, matching the way FStack drops a window when it is
  // hidden or minimized.
  for (HWND hwnd : ATopFirst)
    if (TopWindow* w = Find(hwnd); w && w->Xid && w->Map != MapState::Unmapped) stack.push_back(hwnd);
  if (stack == FStack) return;
  // Raising from the bottom up, only as deep as the order changed, leaves the rest alone.
  std::size_t deepest = 0;
  // Finds the lowest position that differs. Going from A, B, C to B, A, C gives 2, so A is raised,
  // then B, and C is not touched.
  for (std::size_t i = 0; i < stack.size(); ++i)
    if (i >= FStack.size() || stack[i] != FStack[i]) deepest = i + 1;
  for (std::size_t i = deepest; i-- > 0;)
    if (TopWindow* w = Find(stack[i])) XRaiseWindow(FDisplay, w->Xid);
  FStack = std::move(stack);
  XFlush(FDisplay);
}

// A null region takes the shape off, while an empty one leaves a shape of no rectangles, which
// hides the whole window.
void X11Display::WindowRegion(HWND AWnd, const pixman_region32_t* ARegion) {
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  if (!w) return;
  if (!ARegion) {
    w->Shape.reset();
  } else {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(ARegion), &count);
    std::vector<XRectangle> rects;
    for (int i = 0; i < count; ++i) {
      // Positions must fit a signed and sizes an unsigned 16-bit field. A box from -40000 to 50000
      // becomes -32768 to 32767, with a width of 65535.
      int x1 = std::clamp(boxes[i].x1, -32768, 32767), y1 = std::clamp(boxes[i].y1, -32768, 32767);
      int x2 = std::clamp(boxes[i].x2, x1, x1 + 65535), y2 = std::clamp(boxes[i].y2, y1, y1 + 65535);
      rects.push_back(XRectangle{static_cast<short>(x1), static_cast<short>(y1),
                                 static_cast<unsigned short>(x2 - x1), static_cast<unsigned short>(y2 - y1)});
    }
    w->Shape = std::move(rects);
  }
  ApplyShape(*w);
  XFlush(FDisplay);
}

// Moves a window between the ways of showing transparency: an ARGB visual under a compositor, the
// opacity property for constant alpha, or a shape cut from the pixels.
void X11Display::WindowLayered(HWND AWnd, bool ALayered, COLORREF AKey, BYTE AAlpha, DWORD AFlags) {
  WindowTraits traits = read_traits(AWnd);
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  if (!w) return;
  w->Layered = ALayered;
  w->Key = AKey;
  w->Alpha = AAlpha;
  w->LayeredFlags = AFlags;
  if (w->Xid) {
    bool shown = w->Map != MapState::Unmapped;
    if (WantsArgb(*w) != w->Argb) {
      // The visual is fixed when a window is made: a new one takes its place.
      DestroyXWindow(*w);
      if (shown) Reconcile(*w, traits);
    } else if (shown) {
      ApplyHints(*w, traits);
      w->ShownRuns.clear();
      ApplyShape(*w);
      // Redraws the whole window, in its own coordinates, since new layering can change how every
      // pixel looks.
      Present(*w, RECT{0, 0, w->Bounds.right - w->Bounds.left, w->Bounds.bottom - w->Bounds.top});
    }
  }
  XFlush(FDisplay);
}

// The title is stored even without an X window, where ApplyTitle does nothing; CreateXWindow
// applies it later.
void X11Display::WindowTitle(HWND AWnd, const String& ATitle) {
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  if (!w) return;
  w->Title = ATitle;
  ApplyTitle(*w);
  XFlush(FDisplay);
}

} // namespace kx::display::x11
