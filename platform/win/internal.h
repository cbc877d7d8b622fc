#pragma once
// Shared state of the window system. Everything here is guarded by state_lock(); no window
// procedure, hook or callback is ever called while it is held.

#include <pixman.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/display.h"
#include "platform/rtl/String.h"
#include "platform/win/winuser.h"

namespace kx::win::detail {

std::recursive_mutex& state_lock();
using StateGuard = std::lock_guard<std::recursive_mutex>;

// A pixman region with value semantics.
class Region {
public:
  Region() { pixman_region32_init(&FData); }
  explicit Region(const RECT& ARect) {
    pixman_region32_init(&FData);
    Set(ARect);
  }
  explicit Region(const pixman_region32_t* AData) {
    pixman_region32_init(&FData);
    if (AData) pixman_region32_copy(&FData, AData);
  }
  Region(const Region& AOther) {
    pixman_region32_init(&FData);
    pixman_region32_copy(&FData, &AOther.FData);
  }
  Region& operator=(const Region& AOther) {
    if (this != &AOther) pixman_region32_copy(&FData, &AOther.FData);
    return *this;
  }
  ~Region() { pixman_region32_fini(&FData); }

  pixman_region32_t* Data() { return &FData; }
  const pixman_region32_t* Data() const { return &FData; }
  bool Empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&FData)); }
  RECT Bounds() const;
  int Type() const; // NULLREGION, SIMPLEREGION or COMPLEXREGION
  void Clear() { pixman_region32_clear(&FData); }
  void Set(const RECT& ARect);
  void Add(const RECT& ARect);
  void Add(const Region& AOther) { pixman_region32_union(&FData, &FData, &AOther.FData); }
  void Subtract(const RECT& ARect);
  void Subtract(const Region& AOther) { pixman_region32_subtract(&FData, &FData, &AOther.FData); }
  void Intersect(const RECT& ARect);
  void Intersect(const Region& AOther) { pixman_region32_intersect(&FData, &FData, &AOther.FData); }
  void Offset(int DX, int DY) { pixman_region32_translate(&FData, DX, DY); }
  bool Contains(POINT APoint) const;
  bool Equals(const Region& AOther) const;

private:
  pixman_region32_t FData;
};

RECT make_rect(int ALeft, int ATop, int ARight, int ABottom);
bool rect_empty(const RECT& ARect);
RECT intersect_rects(const RECT& A, const RECT& B);
RECT offset_rect(RECT ARect, int DX, int DY);
bool point_in_rect(const RECT& ARect, POINT APoint);
inline int rect_width(const RECT& R) { return R.right - R.left; }
inline int rect_height(const RECT& R) { return R.bottom - R.top; }

struct ThreadState;
struct ScrollBarState; // controls.h

struct WindowClass {
  String Name; // as registered
  ATOM Atom = 0;
  UINT Style = 0;
  WNDPROC Proc = nullptr;
  int ClsExtra = 0;
  int WndExtra = 0;
  HINSTANCE Instance = nullptr;
  HICON Icon = nullptr;
  HICON IconSm = nullptr;
  HCURSOR Cursor = nullptr;
  HBRUSH Background = nullptr;
  String MenuName;
  std::vector<BYTE> Extra;
  int WindowCount = 0;
  bool System = false;
};

struct Window {
  HWND Handle = nullptr;
  std::shared_ptr<WindowClass> Class;
  std::shared_ptr<ThreadState> Thread;
  DWORD ThreadId = 0;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  WNDPROC Proc = nullptr;
  HINSTANCE Instance = nullptr;
  LONG_PTR Id = 0;
  LONG_PTR UserData = 0;
  String Text;
  Window* Parent = nullptr; // the desktop for top-level windows
  Window* Owner = nullptr;
  std::vector<Window*> Children; // topmost first
  RECT Rect{};                   // whole window, parent's client coordinates
  RECT Client{};                 // client area, parent's client coordinates
  RECT NormalRect{};             // restored placement while minimized or maximized
  bool HasNormalRect = false;
  std::vector<std::pair<String, HANDLE>> Props;
  std::vector<BYTE> Extra;
  bool Destroying = false; // WM_DESTROY sent or being sent
  bool Dead = false;       // removed from the handle table
  bool IsDesktop = false;
  bool IsMessageRoot = false;
  // Painting, in window coordinates (origin at the window's top-left corner).
  Region Update;
  bool NeedErase = false;
  bool NeedNcPaint = false;
  bool InternalPaint = false;
  std::unique_ptr<Region> Shape;         // SetWindowRgn, window coordinates
  std::shared_ptr<gdi::Surface> Surface; // top-level windows only
  bool Layered = false;
  COLORREF LayeredKey = 0;
  BYTE LayeredAlpha = 255;
  DWORD LayeredFlags = 0;
  // UpdateLayeredWindow gave the window its picture: it is shown as it is, never painted.
  bool LayeredPicture = false;
  Window* LastActivePopup = nullptr;
  // The non-client model.
  HMENU Menu = nullptr;       // the menu bar of a top-level window
  HMENU SystemMenu = nullptr; // the window's own copy, made by GetSystemMenu
  HICON IconBig = nullptr;    // WM_SETICON
  HICON IconSmall = nullptr;
  bool NcActive = false;      // the frame is drawn active (WM_NCACTIVATE)
  bool Flashed = false;       // FlashWindow inverted the frame
  LRESULT NcPressed = 0;      // the caption button drawn pushed
  std::shared_ptr<ScrollBarState> ScrollBars[2]; // WS_HSCROLL, WS_VSCROLL (made on first use)

  bool IsChildStyle() const { return (Style & WS_CHILD) != 0; }
  bool IsTopLevel() const { return Parent && Parent->IsDesktop; }
};

std::shared_ptr<WindowClass> find_class(LPCWSTR AName);
// A procedure given as a 32-bit window long stands for a pointer; answers the pointer.
WNDPROC resolve_proc(WNDPROC AProc);
void store_window_text(Window* AWindow, LPCWSTR AText);

// --- handles and lookup --------------------------------------------------------------------------
HWND register_window(std::shared_ptr<Window> AWindow);
void unregister_window(HWND AWnd);
// The live window of a handle; sets ERROR_INVALID_WINDOW_HANDLE and answers null otherwise.
std::shared_ptr<Window> get_window(HWND AWnd, bool ASetError = true);
Window* desktop();
Window* message_root();
// A window pointer still in the table (under the lock).
Window* window_ptr(HWND AWnd);

// --- geometry (under the lock) -------------------------------------------------------------------
POINT client_origin_on_screen(const Window* AWindow);
POINT window_origin_on_screen(const Window* AWindow);
RECT screen_rect(const Window* AWindow);
RECT client_rect_in_window(const Window* AWindow); // client area in window coordinates
Window* top_level_of(Window* AWindow);
// Window coordinates of AWindow to window coordinates of its top-level (the surface).
POINT offset_in_top_level(const Window* AWindow);
bool is_visible_chain(const Window* AWindow); // it and all its parents visible
bool is_enabled_chain(const Window* AWindow);
bool is_descendant(const Window* AAncestor, const Window* AWindow); // strict, by parent links
void link_child(Window* AParent, Window* AChild, HWND AInsertAfter);
void unlink_child(Window* AChild);
std::vector<HWND> top_level_order(); // topmost first
void normalise_top_level_order();    // topmost band first, owned windows above their owners
void announce_z_order();

// --- threads ------------------------------------------------------------------------------------
struct SentMessage {
  HWND Hwnd = nullptr;
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  bool Done = false;
  bool Abandoned = false;
  bool Notify = false; // nobody waits for the answer
  bool Replied = false;
  std::shared_ptr<ThreadState> Sender;
};

struct Timer {
  HWND Hwnd = nullptr;
  UINT_PTR Id = 0;
  UINT Interval = 0;
  TIMERPROC Proc = nullptr;
  ULONGLONG Due = 0;
  std::function<void()> Internal; // system timers (caret blink, hover) run this instead of a message
};

struct Hook {
  HHOOK Handle = nullptr;
  int Kind = 0;
  HOOKPROC Proc = nullptr;
  DWORD ThreadId = 0;
  bool Removed = false;
  std::shared_ptr<Hook> Next;
};
constexpr int kHookKinds = 15; // WH_MSGFILTER (-1) .. WH_MOUSE_LL (14)

struct InputEvent {
  enum Kind { MouseMove, MouseButton, MouseWheel, Key };
  Kind Type = MouseMove;
  POINT Pt{};
  UINT Button = 0; // virtual key of the button, or of the key
  bool Down = false;
  int WheelDelta = 0;
  bool Horizontal = false;
  UINT ScanCode = 0;
  bool Extended = false;
  DWORD Time = 0;
  WPARAM Keys = 0;  // MK_ flags at injection
  bool Alt = false; // modifiers at injection
  bool Ctrl = false;
  std::uint64_t Serial = 0;
  bool HasText = false; // keys from a desktop's input method carry their characters
  String Text;
  bool StateOnly = false; // a key's state as a desktop reports it, with no message
};

// The characters of the last key-down taken from the queue, for TranslateMessage.
struct KeyText {
  bool Valid = false;
  WPARAM Vk = 0;
  LPARAM Data = 0;
  DWORD Time = 0;
  String Text;
};

struct CaretState {
  HWND Hwnd = nullptr;
  HBITMAP Bitmap = nullptr;
  int Width = 0;
  int Height = 0;
  POINT Pos{};
  int HideCount = 1;
  bool On = false; // currently drawn
};

struct ThreadState {
  DWORD Id = 0;
  bool Alive = true;
  std::deque<MSG> Posted;
  std::deque<InputEvent> Input;
  std::deque<std::shared_ptr<SentMessage>> Sent;
  std::vector<std::shared_ptr<SentMessage>> Receiving; // messages from other threads being handled
  bool QuitPending = false;
  int QuitCode = 0;
  std::vector<Timer> Timers;
  std::array<std::shared_ptr<Hook>, kHookKinds> Hooks;
  std::vector<std::shared_ptr<Hook>> HookCalls; // hooks whose procedure is running
  DWORD LastTime = 0;
  POINT LastPos{};
  HWND Focus = nullptr;
  HWND Active = nullptr;
  HWND Capture = nullptr;
  HWND TrackWnd = nullptr;
  DWORD TrackFlags = 0;
  DWORD HoverTime = 400;
  RECT HoverRect{};
  ULONGLONG HoverStart = 0;
  CaretState Caret;
  std::array<BYTE, 256> KeyState{};
  KeyText LastKeyText;
  std::vector<char> CallKinds;  // per running window procedure: 1 when sent by another thread
  std::uint64_t Generation = 0; // grows whenever something arrives for the thread
  std::uint64_t PeekGeneration = 0;
  int WindowCount = 0;
  int WakeFd = -1;
  bool Sleeping = false;
  // Until then (steady nanoseconds) the display has nothing new: its descriptor was idle when the
  // thread last woke.
  std::uint64_t DisplayQuietUntil = 0;
};

// The calling thread's state (created on first use).
ThreadState& current_thread();
std::shared_ptr<ThreadState> current_thread_ptr();
std::shared_ptr<ThreadState> find_thread(DWORD AThreadId);
std::size_t thread_count();
// Whether the display need not be asked for events: the thread's last wait found none, and not
// long ago (a loop that only peeks still hears the display every tick).
bool display_quiet(const ThreadState& AThread);
// Wakes a thread blocked in a wait (under the lock).
void wake_thread(ThreadState& AThread);
void wake_all_threads();
bool is_current_thread(const Window* AWindow);

// --- messages -----------------------------------------------------------------------------------
// Sends to a window of the calling thread: WH_CALLWNDPROC, the procedure, WH_CALLWNDPROCRET.
LRESULT call_window(const std::shared_ptr<Window>& AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam,
                    bool AFromOtherThread = false);
LRESULT send_message(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
void post_to_thread(ThreadState& AThread, const MSG& AMsg);
// Handles messages sent by other threads to the calling thread.
void process_sent_messages();
bool message_available(ThreadState& AThread, UINT AWakeMask);
// Blocks until something may have arrived or ADeadline (clock ms; 0 = none) passed. AHandles are
// kernel objects to watch too. Answers false when the wait would never end (manual clock, nothing
// pending).
bool wait_for_work(std::uint64_t ASeen, HWND AFilter, UINT AMin, UINT AMax);
// Something arrived for a thread: waits that saw an older generation end (under the lock).
void touch_thread(ThreadState& AThread);
bool filter_matches(HWND AFilter, HWND AWnd);
bool range_matches(UINT AMin, UINT AMax, UINT AMsg);
// Removes posted messages and queued input for a window being destroyed.
void purge_window_messages(HWND AWnd);

// --- timers -------------------------------------------------------------------------------------
// The earliest due time of the thread's timers (0 when none).
ULONGLONG next_timer_due(ThreadState& AThread);
// Runs due system timers; answers whether any ran.
bool run_internal_timers();
UINT_PTR set_internal_timer(HWND AWnd, UINT_PTR AId, UINT AInterval, std::function<void()> ACallback);
void kill_internal_timer(HWND AWnd, UINT_PTR AId);
bool find_due_timer(ThreadState& AThread, HWND AFilter, bool ARemove, MSG& AMsg);
void kill_window_timers(HWND AWnd);
bool timer_proc_valid(ThreadState& AThread, HWND AWnd, UINT_PTR AId, TIMERPROC AProc);

// --- hooks --------------------------------------------------------------------------------------
bool has_hooks(ThreadState& AThread, int AKind);
LRESULT call_hooks(int AKind, int ACode, WPARAM AWParam, LPARAM ALParam);

// --- input --------------------------------------------------------------------------------------
// Turns the first queued input event that matches the filter into a message (AMsg); answers false
// when there is none. Events that hooks or disabled windows discard are removed on the way.
bool take_input_message(ThreadState& AThread, HWND AFilter, UINT AMin, UINT AMax, bool ARemove, MSG& AMsg);
POINT cursor_pos();
POINT clip_cursor_point(POINT APoint);
void check_mouse_leave(ThreadState& AThread, POINT APoint);
void window_gone_from_input(HWND AWnd);
WPARAM mouse_key_flags();
// The window under a screen point and its hit-test code (sends WM_NCHITTEST to the calling thread's
// windows).
HWND hit_test_point(POINT APoint, LRESULT& AHitTest);

std::shared_ptr<ThreadState> foreground_thread();
void set_foreground_thread(const std::shared_ptr<ThreadState>& AThread);
UINT specific_vk(UINT AVk);
UINT generic_vk(UINT AVk);
bool key_scan_code(UINT AVk, UINT& AScan, bool& AExtended);
// Re-checks mouse tracking after windows moved or disappeared.
void recheck_mouse_tracking();
// A top-level window was shown, hidden, moved or sized: the window under the pointer may be another.
void top_level_moved_under_pointer();

// --- focus and activation ------------------------------------------------------------------------
bool activate_window(HWND AWnd, bool AMouse, bool AFromShow);
void activate_other_window(HWND AWnd);
void focus_gone(HWND AWnd); // a window (or an ancestor of the focus) disappears

// --- painting -----------------------------------------------------------------------------------
// Invalidation of a window (window coordinates) following RedrawWindow's rules.
void redraw_window(Window* AWindow, const Region* AArea, UINT AFlags);
// The next window of the thread that needs WM_PAINT (filter: null or a window and its children).
HWND find_paint_window(ThreadState& AThread, HWND AFilter);
bool needs_paint(const Window* AWindow);
// The part of a window (window coordinates) not covered by clipping siblings, children (when
// AClipChildren) or ancestors, inside the window's and ancestors' shapes.
Region visible_region(const Window* AWindow, bool AClient, bool AClipChildren, bool AClipSiblings);
void update_now(Window* AWindow, bool AChildren, bool AEraseOnly);
void surface_for(Window* AWindow);
void present(Window* AWindow, const Region& ADamage); // window coordinates of AWindow
void paint_state_gone(HWND AWnd);
void validate_tree(Window* AWindow);

// --- carets -------------------------------------------------------------------------------------
void caret_hide_for_paint(HWND AWnd);
void caret_show_after_paint(HWND AWnd);
void caret_window_gone(HWND AWnd);

// --- positions ------------------------------------------------------------------------------------
BOOL set_window_pos(HWND AWnd, HWND AInsertAfter, int X, int Y, int CX, int CY, UINT AFlags);
RECT default_nc_client(const Window* AWindow, const RECT& AWindowRect); // standard frame
void frame_sizes(DWORD AStyle, DWORD AExStyle, RECT& AInsets);
// The platform's defaults for a window, then the window's WM_GETMINMAXINFO answer.
MINMAXINFO min_max_info(HWND AWnd);
// Where a maximized window goes (parent client coordinates).
RECT maximized_rect(HWND AWnd, const MINMAXINFO& AInfo);
// Where a window goes when minimized (parent client coordinates).
RECT minimized_rect(HWND AWnd);

// --- the non-client model ------------------------------------------------------------------------
// Where the standard frame puts things, in window coordinates.
struct NcLayout {
  RECT Bounds{};  // the whole window
  int Border = 0; // thickness of the outer frame
  RECT Caption{}; // the coloured caption bar (empty without one)
  RECT Icon{};    // the system-menu icon
  RECT Close{}, Max{}, Min{}, Help{};
  RECT TextArea{}; // where the caption text goes
  RECT MenuBar{};
  RECT VScroll{}, HScroll{}, Grip{};
  RECT Client{}; // as the window's client area is now
};
NcLayout nc_layout(const Window* AWindow); // under the lock
LRESULT nc_hit_test(const Window* AWindow, POINT AScreenPoint); // under the lock
// Paints the frame; ARegion: 0 or 1 for all of it, else an update region in screen coordinates.
void nc_paint(HWND AWnd, HRGN ARegion, HDC ADC = nullptr);
LRESULT nc_activate(HWND AWnd, WPARAM AActive, LPARAM ALParam);
void nc_button_down(HWND AWnd, WPARAM AHitTest, POINT AScreenPoint, bool ADouble);
LRESULT sys_command(HWND AWnd, WPARAM ACommand, LPARAM ALParam);
HICON window_small_icon(HWND AWnd); // for the caption, with the application icon as the last resort
// Draws a caption bar with icon, text and buttons as DrawCaption and the frame do.
void draw_caption_bar(HDC ADC, const RECT& ARect, HWND AWnd, UINT AFlags, const NcLayout* ALayout);
// Text in the system fonts (the caption font, the small caption font or the menu font).
enum class SysFont { Caption, SmallCaption, Menu };
void draw_sys_text(HDC ADC, const String& AText, RECT ARect, SysFont AFont, COLORREF AColour, UINT AFormat);
SIZE measure_sys_text(const String& AText, SysFont AFont, UINT AFormat);
int sys_font_height(SysFont AFont);
LOGFONTW system_font_log(SysFont AFont);
int adjustable_metric(int AIndex); // -1 for the metrics the settings do not change
// The modal move and size loop; ACommand is SC_MOVE or SC_SIZE with its low four bits.
void move_size(HWND AWnd, WPARAM ACommand, POINT AScreenPoint);

// --- menus ----------------------------------------------------------------------------------------
int menu_bar_height(HWND AWnd, HMENU AMenu, int AWidth); // 0 without items
void draw_menu_bar(HWND AWnd, HDC ADC, const RECT& ABar); // window coordinates
// Opens the menu bar (AItem its item, -1 the first) or the system menu from the keyboard or mouse.
void track_menu_bar(HWND AWnd, int AItem, bool AKeyboard, POINT AScreenPoint);
void track_system_menu(HWND AWnd, POINT AScreenPoint, bool AKeyboard);
int menu_bar_item_at(HWND AWnd, POINT AScreenPoint);
int menu_mnemonic_index(HMENU AMenu, WCHAR AChar);
void update_system_menu(HWND AWnd, HMENU AMenu);
bool system_close_enabled(HWND AWnd);
void window_menus_gone(Window* AWindow);

// --- the display ----------------------------------------------------------------------------------
std::vector<DisplayMonitor> display_monitors(); // never empty
// A work area set with SPI_SETWORKAREA replaces the display's for the monitor it lies on.
void apply_work_area_settings(std::vector<DisplayMonitor>& AMonitors);
DisplayMonitor primary_monitor();
void display_created(Window* AWindow);
void display_destroyed(HWND AWnd);

// --- registered atoms (window messages and clipboard formats share them) -------------------------
UINT register_atom(StringView AName);
bool atom_name(UINT AAtom, String& AName);

// --- text helpers ---------------------------------------------------------------------------------
String upper_text(StringView AText);
bool same_text(StringView A, StringView B);
String text_of(LPCWSTR AText);
// A class or property name given as an atom (MAKEINTATOM) or as text, in one comparable form.
String name_key(LPCWSTR AName);

} // namespace kx::win::detail
