// TWinControl: its window, its children, and painting them.

#include <algorithm>
#include <unordered_map>

#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/winuser_draw.h"

namespace {
// The leading fields of the window system's item and notification records, up to the window
// each one comes from.
struct draw_item_record {
  UINT CtlType, CtlID, itemID, itemAction, itemState;
  HWND hwndItem;
};
// The measuring record names no window, so WMDrawItem has to find the child by its control ID or
// by its creation state.
struct measure_item_record {
  UINT CtlType, CtlID;
};
struct delete_item_record {
  UINT CtlType, CtlID, itemID;
  HWND hwndItem;
};
struct compare_item_record {
  UINT CtlType, CtlID;
  HWND hwndItem;
};
struct notify_header {
  HWND hwndFrom;
};
} // namespace

// Befriended by TWinControl: the window procedure reaches the control's internals through it.
struct detail_window_bridge {
  static void attach(TWinControl* AControl, HWND AWnd) { AControl->FHandle = AWnd; }
  // Tells whether the window is the one the control holds now; the map may still lead to the
  // control from a window it has set aside through SetWindowHandle(nullptr).
  static bool holds(const TWinControl* AControl, HWND AWnd) { return AControl->FHandle == AWnd; }
  static LRESULT call(TWinControl* AControl, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    TMessage message{AMsg, AWParam, ALParam, 0};
    AControl->MainWndProc(message);
    return message.Result;
  }
};

namespace {

// The one map from window to control, which both the window procedures and FindControl read. An
// entry is made by a window's first message or by SetWindowHandle, and has to go when the window
// ends or is released, or messages would reach a control that no longer owns the window.
std::unordered_map<HWND, TWinControl*>& window_controls() {
  static std::unordered_map<HWND, TWinControl*> map;
  return map;
}

// Hands the control from CreateWnd to init_wnd_proc, as the first message carries no pointer to
// it. The window system sends the creation messages on the creating thread, so one slot per thread
// is enough.
thread_local TWinControl* creation_control = nullptr;

LRESULT std_wnd_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto& map = window_controls();
  auto it = map.find(AWnd);
  if (it == map.end()) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  // A kept window the control does not hold at the moment ends without touching the control.
  if (AMsg == WM_NCDESTROY && !detail_window_bridge::holds(it->second, AWnd)) {
    map.erase(it);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  return detail_window_bridge::call(it->second, AMsg, AWParam, ALParam);
}

// The class procedure of every framework window: the first message a new window receives ties it
// to the control being created, and from then on the window's procedure is std_wnd_proc.
LRESULT init_wnd_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TWinControl* control = creation_control;
  if (!control) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  // Emptied before anything else runs: handlers of the creation messages may create further
  // windows, which must not be tied to this control. CreateWnd also reads the cleared slot as
  // proof that the window got its first message.
  creation_control = nullptr;
  window_controls()[AWnd] = control;
  detail_window_bridge::attach(control, AWnd);
  SetWindowLongPtrW(AWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&std_wnd_proc));
  // The message that made the tie is passed on as well, so the control sees its window's messages
  // from the very first one.
  return std_wnd_proc(AWnd, AMsg, AWParam, ALParam);
}

} // namespace

// Gives null for a null handle and for windows outside the framework, so the message handlers can
// pass on whatever handle a message carries and fall back to default handling.
TWinControl* FindControl(HWND AHandle) {
  if (!AHandle) return nullptr;
  auto& map = window_controls();
  auto it = map.find(AHandle);
  return it == map.end() ? nullptr : it->second;
}

bool IsFrameworkWindow(HWND AHandle) { return FindControl(AHandle) != nullptr; }

// Ties property names to their getters and setters, and message numbers to the methods that handle
// them. A handler added to the class takes effect for a message only once it has its line here, or
// a direct caller.
KX_CLASS_INFO(TWinControl) {
  C.Property(u"BorderWidth", &TWinControl::GetBorderWidth, &TWinControl::SetBorderWidth).Default(0);
  C.Property(u"Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D);
  C.Property(u"ParentCtl3D", &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
  C.Property(u"DockSite", &TWinControl::GetDockSite, &TWinControl::SetDockSite).Default(false);
  C.Property(u"DoubleBuffered", &TWinControl::GetDoubleBuffered, &TWinControl::SetDoubleBuffered);
  C.Property(u"Padding", &TWinControl::GetPadding, &TWinControl::SetPadding);
  C.Property(u"ParentBackground", &TWinControl::GetParentBackground, &TWinControl::SetParentBackground);
  C.Property(u"ParentDoubleBuffered", &TWinControl::GetParentDoubleBuffered,
             &TWinControl::SetParentDoubleBuffered);
  C.Property(u"TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder).Default(-1);
  C.Property(u"TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
  C.Property(u"UseDockManager", &TWinControl::GetUseDockManager, &TWinControl::SetUseDockManager)
      .Default(false);
  C.Property(u"OnDockDrop", &TWinControl::GetOnDockDrop, &TWinControl::SetOnDockDrop);
  C.Property(u"OnDockOver", &TWinControl::GetOnDockOver, &TWinControl::SetOnDockOver);
  C.Property(u"OnGetSiteInfo", &TWinControl::GetOnGetSiteInfo, &TWinControl::SetOnGetSiteInfo);
  C.Property(u"OnUnDock", &TWinControl::GetOnUnDock, &TWinControl::SetOnUnDock);
  C.Property(u"OnEnter", &TWinControl::GetOnEnter, &TWinControl::SetOnEnter);
  C.Property(u"OnExit", &TWinControl::GetOnExit, &TWinControl::SetOnExit);
  C.Property(u"OnKeyDown", &TWinControl::GetOnKeyDown, &TWinControl::SetOnKeyDown);
  C.Property(u"OnKeyPress", &TWinControl::GetOnKeyPress, &TWinControl::SetOnKeyPress);
  C.Property(u"OnKeyUp", &TWinControl::GetOnKeyUp, &TWinControl::SetOnKeyUp);

  C.Message(WM_PAINT, &TWinControl::WMPaint);
  C.Message(WM_ERASEBKGND, &TWinControl::WMEraseBkgnd);
  C.Message(WM_PRINTCLIENT, &TWinControl::WMPrintClient);
  C.Message(WM_SIZE, &TWinControl::WMSize);
  C.Message(WM_MOVE, &TWinControl::WMMove);
  C.Message(WM_WINDOWPOSCHANGED, &TWinControl::WMWindowPosChanged);
  C.Message(WM_SETFOCUS, &TWinControl::WMSetFocus);
  C.Message(WM_KILLFOCUS, &TWinControl::WMKillFocus);
  C.Message(WM_SETCURSOR, &TWinControl::WMSetCursor);
  C.Message(WM_COMMAND, &TWinControl::WMCommand);
  C.Message(WM_NOTIFY, &TWinControl::WMNotify);
  // The four item messages share one handler, which tells them apart by Msg because their records
  // hold the window at different places or not at all.
  C.Message(WM_DRAWITEM, &TWinControl::WMDrawItem);
  C.Message(WM_MEASUREITEM, &TWinControl::WMDrawItem);
  C.Message(WM_DELETEITEM, &TWinControl::WMDrawItem);
  C.Message(WM_COMPAREITEM, &TWinControl::WMDrawItem);
  // All the colour messages go to one handler too; it keeps them distinct by adding CN_BASE to the
  // number it received.
  C.Message(WM_CTLCOLORMSGBOX, &TWinControl::WMCtlColor);
  C.Message(WM_CTLCOLOREDIT, &TWinControl::WMCtlColor);
  C.Message(WM_CTLCOLORLISTBOX, &TWinControl::WMCtlColor);
  C.Message(WM_CTLCOLORBTN, &TWinControl::WMCtlColor);
  C.Message(WM_CTLCOLORDLG, &TWinControl::WMCtlColor);
  C.Message(WM_CTLCOLORSCROLLBAR, &TWinControl::WMCtlColor);
  C.Message(WM_CTLCOLORSTATIC, &TWinControl::WMCtlColor);
  C.Message(WM_HSCROLL, &TWinControl::WMHScroll);
  C.Message(WM_VSCROLL, &TWinControl::WMVScroll);
  C.Message(WM_KEYDOWN, &TWinControl::WMKeyDown);
  C.Message(WM_SYSKEYDOWN, &TWinControl::WMSysKeyDown);
  C.Message(WM_KEYUP, &TWinControl::WMKeyUp);
  C.Message(WM_SYSKEYUP, &TWinControl::WMSysKeyUp);
  C.Message(WM_CHAR, &TWinControl::WMChar);
  C.Message(WM_SYSCHAR, &TWinControl::WMSysChar);
  C.Message(WM_GETDLGCODE, &TWinControl::WMGetDlgCode);
  C.Message(WM_CONTEXTMENU, &TWinControl::WMContextMenu);
  C.Message(WM_NCDESTROY, &TWinControl::WMNCDestroy);
  C.Message(CN_KEYDOWN, &TWinControl::CNKeyDown);
  C.Message(CN_KEYUP, &TWinControl::CNKeyUp);
  C.Message(CN_CHAR, &TWinControl::CNChar);
  C.Message(CN_SYSKEYDOWN, &TWinControl::CNSysKeyDown);
  C.Message(CN_SYSCHAR, &TWinControl::CNSysChar);
  C.Message(CM_CHILDKEY, &TWinControl::CMChildKey);
  C.Message(CM_DIALOGKEY, &TWinControl::CMDialogKey);
  C.Message(CM_DIALOGCHAR, &TWinControl::CMDialogChar);
  C.Message(CM_ENTER, &TWinControl::CMEnter);
  C.Message(CM_EXIT, &TWinControl::CMExit);
  C.Message(CM_FOCUSCHANGED, &TWinControl::CMFocusChanged);
  C.Message(CM_SHOWINGCHANGED, &TWinControl::CMShowingChanged);
  C.Message(CM_VISIBLECHANGED, &TWinControl::CMVisibleChanged);
  C.Message(CM_ENABLEDCHANGED, &TWinControl::CMEnabledChanged);
  C.Message(CM_COLORCHANGED, &TWinControl::CMColorChanged);
  C.Message(CM_FONTCHANGED, &TWinControl::CMFontChanged);
  C.Message(CM_PARENTCTL3DCHANGED, &TWinControl::CMParentCtl3DChanged);
  C.Message(CM_CTL3DCHANGED, &TWinControl::CMCtl3DChanged);
  C.Message(CM_TEXTCHANGED, &TWinControl::CMTextChanged);
  C.Message(CM_SHOWHINTCHANGED, &TWinControl::CMShowHintChanged);
  C.Message(CM_RECREATEWND, &TWinControl::CMRecreateWnd);
  C.Message(CM_INVALIDATE, &TWinControl::CMInvalidate);
  C.Message(CM_CONTROLCHANGE, &TWinControl::CMControlChange);
  C.Message(CM_CANCELMODE, &TWinControl::CMCancelMode);
  C.Message(CM_MOUSEWHEEL, &TWinControl::CMMouseWheel);
  C.Message(CM_SYSCOLORCHANGE, &TWinControl::CMSysColorChange);
  C.Message(CM_WININICHANGE, &TWinControl::CMWinIniChange);
  C.Message(CM_DRAG, &TWinControl::CMDrag);
  C.Message(CM_DOCKCLIENT, &TWinControl::CMDockClient);
  C.Message(CM_UNDOCKCLIENT, &TWinControl::CMUnDockClient);
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  FBrush = NewObject<TBrush>();
  // The brush fills the background and is handed to the window system's controls, so it starts out
  // in the control's colour; CMColorChanged keeps the two in step.
  FBrush->SetColor(FColor);
  FPadding = new TPadding(this);
  FPadding->SetOnChange(TNotifyEvent(this, &TControl::DoMarginChange));
  // Stands for a control that takes over no system class. CreateWnd replaces it with the procedure
  // of the class in use, and the painting code compares it with DefWindowProcW to tell whether the
  // window system draws the control.
  FDefWndProc = &DefWindowProcW;
}

TWinControl::~TWinControl() {
  FreeAndNil(FPadding);
  FreeAndNil(FBrush);
}

// Tears down from the outside in: the destroying state is set first so that handlers can see it,
// then the focus is moved while the parent is still known, then the window goes, and only then the
// children. The base class comes last, when no child is left.
void TWinControl::BeforeDestruction() {
  Destroying();
  if (FParent) RemoveFocus(true);
  if (FHandle) DestroyWindowHandle();
  // Children go with their parent, whoever owns them.
  while (GetControlCount() > 0) {
    // Taken from the end, and the count is read again each time, since freeing one child may free
    // others. The loop relies on a freed child leaving the lists.
    TControl* child = GetControl(GetControlCount() - 1);
    child->Free();
  }
  TControl::BeforeDestruction();
}

// --- the window ------------------------------------------------------------------------------------

HWND TWinControl::GetHandle() {
  if (FHandle) return FHandle;
  // Making the window may run a handler that frees the control: it has no window then.
  detail::component_watch self(this);
  HandleNeeded();
  return self.alive() ? FHandle : nullptr;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) {
    // The parent's window comes first; its handlers may free this control on the way.
    detail::component_watch self(this);
    FParent->HandleNeeded();
    if (!self.alive()) return;
  }
  // CreateHandle checks FHandle again, as making the parent's window may already have made this
  // one through UpdateShowing.
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND AValue) {
  // Only a control without a framework parent can sit directly in a foreign window; with FParent
  // set the call has no effect.
  if (FParent || FParentWindow == AValue) return;
  // Going from one foreign parent to another keeps the window and its state. When either side is
  // null the window is destroyed instead, and UpdateControlState makes a new one if the control
  // can show.
  if (FHandle && FParentWindow && AValue) {
    ::SetParent(FHandle, AValue);
    FParentWindow = AValue;
    return;
  }
  DestroyHandle();
  FParentWindow = AValue;
  UpdateControlState();
}

void TWinControl::CreateParams(TCreateParams& AParams) {
  AParams = TCreateParams();
  AParams.Caption = FText;
  AParams.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    AParams.Style |= WS_CLIPCHILDREN;
    AParams.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // In the designer a disabled control keeps an enabled window; CMEnabledChanged follows the same
  // rule for later changes.
  if (!GetComponentState().Contains(csDesigning) && !FEnabled) AParams.Style |= WS_DISABLED;
  if (FTabStop) AParams.Style |= WS_TABSTOP;
  AParams.X = FLeft;
  AParams.Y = FTop;
  AParams.Width = FWidth;
  AParams.Height = FHeight;
  // Asking for the parent's handle makes the parent's window when it has none, so the chain of
  // windows is built from the top down.
  AParams.WndParent = FParent ? FParent->GetHandle() : FParentWindow;
  AParams.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // This is the procedure the control falls back on, not the one the class is registered with:
  // CreateWnd moves it to FDefWndProc and registers init_wnd_proc in its place.
  AParams.WindowClass.lpfnWndProc = &DefWindowProcW;
  AParams.WinClassName = ClassName();
}

// Takes over a system window class: the control's window is of a class of its own name that
// behaves as AControlClassName does.
void TWinControl::CreateSubClass(TCreateParams& AParams, const char16_t* AControlClassName) {
  WNDCLASSW info{};
  // When the system class is unknown the parameters stay as they were, and the control becomes a
  // plain window.
  if (!GetClassInfoW(nullptr, AControlClassName, &info)) return;
  // Copying the whole record brings the system class's procedure along, which CreateWnd then
  // stores in FDefWndProc. That is how DefaultHandler ends up calling the original behaviour.
  // WinClassName is not touched, so the window class still carries the control's own name.
  AParams.WindowClass = info;
  AParams.WindowClass.hInstance = nullptr;
  // The new class is private to the program and its windows share ordinary device contexts, so the
  // bits for own, class or parent contexts and for a global class are taken out.
  AParams.WindowClass.style &= ~UINT(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS);
}

// The returned handle is not needed: init_wnd_proc stores it in FHandle while CreateWindowExW is
// still running.
void TWinControl::CreateWindowHandle(const TCreateParams& AParams) {
  CreateWindowExW(AParams.ExStyle, AParams.WinClassName.c_str(), AParams.Caption.c_str(), AParams.Style,
                  AParams.X, AParams.Y, AParams.Width, AParams.Height, AParams.WndParent, nullptr, nullptr,
                  AParams.Param);
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Checked before any class is registered, so a child control without a parent fails with its
  // name in the message and leaves nothing behind.
  if (!params.WndParent && (params.Style & WS_CHILD) && !FParentWindow)
    throw EInvalidOperation(u"Control '%s' has no parent window", {GetName()});
  FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : &DefWindowProcW;
  WNDCLASSW existing{};
  bool registered = GetClassInfoW(nullptr, params.WinClassName.c_str(), &existing) != 0;
  // A class is registered once and shared by every later control of that class name. A class of
  // the same name with another procedure is replaced, because without init_wnd_proc the new window
  // would never be tied to its control. While the right class exists, changes to the other fields
  // of WindowClass have no effect.
  if (!registered || existing.lpfnWndProc != &init_wnd_proc) {
    if (registered) UnregisterClassW(params.WinClassName.c_str(), nullptr);
    WNDCLASSW cls = params.WindowClass;
    cls.lpfnWndProc = &init_wnd_proc;
    cls.hInstance = nullptr;
    cls.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassW(&cls)) throw EOutOfResources(u"Error creating window class");
  }
  FWinClassName = params.WinClassName;
  // Set as late as possible and cleared on every way out, so that no unrelated window picks up
  // this control.
  creation_control = this;
  // The messages of the window's creation raise handlers (OnResize) that may free the control.
  detail::component_watch self(this);
  try {
    CreateWindowHandle(params);
  } catch (...) {
    creation_control = nullptr;
    throw;
  }
  // The new window's first message ties it to this control; a window that fails to be made never
  // gets that far.
  const bool made = creation_control != this;
  creation_control = nullptr;
  if (!self.alive()) return;
  // A handler met on the way may have taken the new window again (a modal loop that closed the
  // pop-up the control was shown in), or freed the parent's window and this one with it: the
  // control stays without a window until it is shown again.
  if (!FHandle && (made || (params.WndParent && !IsWindow(params.WndParent)))) return;
  if (!FHandle) throw EOutOfResources(u"Error creating window");
  // The font goes through Perform and not straight to the window, so the control's own handlers
  // see it as they do in CMFontChanged.
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 1);
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  // WMDrawItem looks for this state: a child that asks for item sizes during its creation is
  // recognised by it before its handle is known.
  FControlState.Include(csCreating);
  detail::component_watch self(this);
  try {
    CreateWnd();
  } catch (...) {
    if (self.alive()) FControlState.Exclude(csCreating);
    throw;
  }
  if (!self.alive()) return;
  FControlState.Exclude(csCreating);
  if (!FHandle) return;
  if (FParent) {
    // Windows stack in the order of the parent's list: later ones above, also when this one's
    // handle is made after theirs (a new child window starts at the bottom).
    HWND after = HWND_TOP;
    auto& siblings = FParent->FWinControls;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    for (auto next = it == siblings.end() ? it : it + 1; next != siblings.end(); ++next)
      if ((*next)->FHandle) {
        after = (*next)->FHandle;
        break;
      }
    // Its window's first move lays the control out, whose handlers may free it.
    SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!self.alive()) return;
  }
  // The window system may have given other bounds than were asked for, so the real ones are read
  // back before the anchors and the alignment are worked out from them.
  UpdateBounds();
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->UpdateAnchorRules();
  // Alignment held back while there was no window is done now; otherwise it runs only when no
  // DisableAlign is in force.
  if (FControlState.Contains(csAlignmentNeeded) || FAlignLevel == 0) Realign();
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // Children go first, while their windows still exist, so that DestroyWnd can save the text of
  // each one. Destroying only the parent's window would take theirs along without that step.
  for (auto* child : FWinControls) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The text lives on in the control until the next window.
  int length = static_cast<int>(CallWindowProcW(FDefWndProc, FHandle, WM_GETTEXTLENGTH, 0, 0));
  if (length >= 0) {
    // One extra place for the closing null that WM_GETTEXT writes: for "OK" the length is 2, the
    // buffer holds 3, and the copied count of 2 cuts the null off again. The procedure is called
    // directly so that the control's own message handlers do not take part.
    String text(static_cast<std::size_t>(length) + 1, u'\0');
    int copied = static_cast<int>(
        CallWindowProcW(FDefWndProc, FHandle, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    FText = text;
  }
  DestroyWindowHandle();
}

// The window going takes the activation and the focus away, whose handlers may free the control.
void TWinControl::DestroyWindowHandle() {
  detail::component_watch self(this);
  FControlState.Include(csDestroyingHandle);
  // Kept apart from FHandle because DestroyWindow normally clears that through WMNCDestroy, and a
  // handler may even have given the control a new window meanwhile.
  HWND handle = FHandle;
  if (handle) DestroyWindow(handle);
  if (!self.alive()) return;
  FControlState.Exclude(csDestroyingHandle);
  // Only true when WM_NCDESTROY did not do the cleaning up. A new window made on the way has a
  // different handle and is left alone.
  if (FHandle == handle) {
    window_controls().erase(handle);
    FHandle = nullptr;
  }
  FShowing = false;
}

// Passing null only makes the control let go of its window: the map entry stays, so messages still
// arrive, and std_wnd_proc lets such a window end without touching the control. A window given
// here gets an entry, but its window procedure is not changed.
void TWinControl::SetWindowHandle(HWND AValue) {
  FHandle = AValue;
  if (AValue) window_controls()[AValue] = this;
}

// Gives a window up without destroying it. The map entry is removed and the window's procedure set
// back to the class's own, so later messages bypass the control. A window that belongs to another
// control, or to none, is left as it is.
void TWinControl::ReleaseWindow(HWND AWnd) {
  auto& map = window_controls();
  auto it = map.find(AWnd);
  if (it == map.end() || it->second != this) return;
  map.erase(it);
  SetWindowLongPtrW(AWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefWndProc));
  // The window released may be one that was set aside earlier; then the control's present window
  // and showing state stay.
  if (FHandle == AWnd) {
    FHandle = nullptr;
    FShowing = false;
  }
}

void TWinControl::WMNCDestroy(TMessage& AMessage) {
  // Default handling comes first because it needs FHandle. WM_NCDESTROY is the last message a
  // window gets, so the entry and the handle can be dropped right after it.
  DefaultHandler(AMessage);
  window_controls().erase(FHandle);
  FHandle = nullptr;
  FShowing = false;
}

// Used when something fixed at creation, such as a style, has changed. DestroyHandle keeps the
// texts, and UpdateControlState builds the window again only when every parent is showing;
// otherwise it is made when next needed. Without a window there is nothing to do, since the next
// one will take the new settings anyway.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  FControlState.Include(csRecreating);
  try {
    DestroyHandle();
    UpdateControlState();
  } catch (...) {
    FControlState.Exclude(csRecreating);
    throw;
  }
  FControlState.Exclude(csRecreating);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  // Asked before the window goes, as destroying it takes the focus away. The focus returns only if
  // a new window was really made.
  bool wasFocused = Focused();
  RecreateWnd();
  if (wasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT rect;
  GetWindowRect(FHandle, &rect);
  // For a pop-up window GetParent returns its owner, whose coordinates do not apply; so only real
  // child windows are converted, and others keep screen coordinates.
  HWND parent = (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) ? ::GetParent(FHandle) : nullptr;
  // Both corners are converted in one call. A window at (110,220)-(210,260) on the screen, in a
  // parent whose client area starts at (100,200), becomes (10,20)-(110,60): left 10, top 20, width
  // 100, height 40.
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  TRect bounds(rect);
  if (bounds.Left == FLeft && bounds.Top == FTop && bounds.Width() == FWidth && bounds.Height() == FHeight)
    return;
  FLeft = bounds.Left;
  FTop = bounds.Top;
  FWidth = bounds.Width();
  FHeight = bounds.Height();
  // The explicit bounds remember what was asked for. Sizes that come from alignment must not
  // overwrite them, or the control could not return to its own size once it is no longer aligned.
  if (!FAligning) {
    FExplicitLeft = FLeft;
    FExplicitTop = FTop;
    FExplicitWidth = FWidth;
    FExplicitHeight = FHeight;
  }
  UpdateAnchorRules();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The size check comes before the comparison and may refuse the change altogether.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // OnResize may free the control.
  detail::component_watch self(this);
  if (FHandle && !IsIconic(FHandle)) {
    // The fields are not set here: the move sends WM_WINDOWPOSCHANGED, and UpdateBounds reads the
    // result back from the window. Both ways of changing bounds, by program and by user, thus end
    // in the same place.
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!self.alive()) return;
  } else {
    // Without a window, or with a minimised one, no message reports the new bounds, so this branch
    // stores them and does the realigning and the Resize call itself. A mere move skips both.
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (!FAligning) {
      FExplicitLeft = FLeft;
      FExplicitTop = FTop;
      FExplicitWidth = FWidth;
      FExplicitHeight = FHeight;
    }
    UpdateAnchorRules();
    if (resized) {
      Realign();
      if (!self.alive()) return;
      if (!GetComponentState().Contains(csLoading)) Resize();
      if (!self.alive()) return;
    }
  }
  RequestAlign();
}

TRect TWinControl::GetClientRect() {
  if (FHandle) {
    RECT rect;
    ::GetClientRect(FHandle, &rect);
    return TRect(rect);
  }
  TCreateParams params;
  if (!FParent && dynamic_cast<TCustomForm*>(this)) {
    // A form without its window yet: the frame its window will have.
    CreateParams(params);
    RECT frame{0, 0, 0, 0};
    // Starting from an empty client area, the result is the frame alone. With edges -8, -31, 8, 8
    // it takes 16 from the width and 39 from the height, so a 300 by 200 form has a client area of
    // 284 by 161. A form smaller than its frame gives 0, not a negative size.
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    return TRect(0, 0, std::max(0, FWidth - (frame.right - frame.left)),
                 std::max(0, FHeight - (frame.bottom - frame.top)));
  }
  return TRect(0, 0, FWidth, FHeight);
}

TPoint TWinControl::GetClientOrigin() {
  // A top-level control without a window answers from its stored position, so that asking does not
  // create the window. In the other cases GetHandle makes one if needed.
  if (!FHandle && !FParent) return TPoint(FLeft, FTop);
  POINT origin{0, 0};
  ::ClientToScreen(GetHandle(), &origin);
  return TPoint(origin);
}

void TWinControl::SetBorderWidth(int AValue) {
  if (FBorderWidth == AValue) return;
  FBorderWidth = AValue;
  Realign();
}

void TWinControl::WMSize(TWMSize& AMessage) {
  // The new size has to be in the fields before Realign, which places the children by it. Resize
  // comes last, when the children already stand where they belong, and is left out while the
  // control is loading.
  UpdateBounds();
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  detail::component_watch self(this);
  Realign();
  if (self.alive() && !GetComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TWMMove& AMessage) {
  UpdateBounds();
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMWindowPosChanged(TWMWindowPosChanged& AMessage) {
  // The inverted flags leave a bit set for a move or a resize that did take place. With both
  // SWP_NOSIZE (1) and SWP_NOMOVE (2) set nothing remains and the bounds are not read; with only
  // SWP_NOSIZE set, 2 remains and they are.
  if (AMessage.WindowPos && (~AMessage.WindowPos->flags & (SWP_NOSIZE | SWP_NOMOVE))) UpdateBounds();
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

// --- message plumbing ----------------------------------------------------------------------------------

void TWinControl::MainWndProc(TMessage& AMessage) {
  // An exception must not travel through the window system's code that called the window
  // procedure, so it ends here and goes to the application's handler. AMessage.Result then keeps
  // the value it had when the exception was thrown.
  try {
    if (FWindowProc)
      FWindowProc(AMessage);
    else
      WndProc(AMessage);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
  TControlCanvas::FreeDeviceContexts();
}

void TWinControl::DefaultHandler(TMessage& AMessage) {
  // Without a window there is no window procedure to call, so the message ends in the base class.
  if (!FHandle) {
    TControl::DefaultHandler(AMessage);
    return;
  }
  UINT msg = AMessage.Msg;
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    // A child of ours colours itself through its reflected notification.
    if (TWinControl* child = FindControl(reinterpret_cast<HWND>(AMessage.LParam))) {
      // The child receives the same number shifted by CN_BASE. If it has no handler of its own for
      // it, the message comes to the child's DefaultHandler and is answered by the branch below.
      AMessage.Result = child->Perform(CN_BASE + msg, AMessage.WParam, AMessage.LParam);
      return;
    }
  }
  if (msg >= CN_CTLCOLORMSGBOX && msg <= CN_CTLCOLORSTATIC) {
    // A control of the window system draws in the control's font colour on its brush.
    HDC dc = reinterpret_cast<HDC>(AMessage.WParam);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(FFont->GetColor())));
    SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(FBrush->GetColor())));
    // The brush is the answer to a colour message and still belongs to the control; the window
    // system only fills with it.
    AMessage.Result = reinterpret_cast<LRESULT>(FBrush->GetHandle());
    return;
  }
  // Reaches the system class's procedure for a control that took one over, and DefWindowProcW for
  // the others.
  AMessage.Result = CallWindowProcW(FDefWndProc, FHandle, msg, AMessage.WParam, AMessage.LParam);
}

void TWinControl::CMTextChanged(TMessage&) {}

void TWinControl::WMCommand(TWMCommand& AMessage) {
  // Commands from menus and accelerators carry no control window; FindControl then gives null and
  // the command gets default handling here.
  if (TWinControl* child = FindControl(AMessage.Ctl))
    AMessage.Result =
        child->Perform(CN_COMMAND, AMessage.WParamValue, reinterpret_cast<LPARAM>(AMessage.Ctl));
  else
    DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMNotify(TMessage& AMessage) {
  auto* header = reinterpret_cast<notify_header*>(AMessage.LParam);
  if (header)
    if (TWinControl* child = FindControl(header->hwndFrom)) {
      AMessage.Result = child->Perform(CN_NOTIFY, AMessage.WParam, AMessage.LParam);
      return;
    }
  DefaultHandler(AMessage);
}

// Owner-drawn items go back to the control they belong to as CN_ notifications.
void TWinControl::WMDrawItem(TMessage& AMessage) {
  HWND item = nullptr;
  switch (AMessage.Msg) {
  case WM_DRAWITEM:
    item = reinterpret_cast<draw_item_record*>(AMessage.LParam)->hwndItem;
    break;
  case WM_DELETEITEM:
    item = reinterpret_cast<delete_item_record*>(AMessage.LParam)->hwndItem;
    break;
  case WM_COMPAREITEM:
    item = reinterpret_cast<compare_item_record*>(AMessage.LParam)->hwndItem;
    break;
  default:
    break;
  }
  TWinControl* child = item ? FindControl(item) : nullptr;
  if (!child && AMessage.Msg == WM_MEASUREITEM && AMessage.LParam) {
    // Measuring comes while the child is being created, before its handle is known.
    UINT id = reinterpret_cast<measure_item_record*>(AMessage.LParam)->CtlID;
    for (auto* c : FWinControls)
      if ((c->FHandle && id != 0 && GetDlgCtrlID(c->FHandle) == static_cast<int>(id)) ||
          c->FControlState.Contains(csCreating)) {
        child = c;
        break;
      }
  }
  // A message that names this control's own window is not reflected, so it goes to default
  // handling instead of coming back as a notification.
  if (child && child != this && AMessage.LParam) {
    AMessage.Result = child->Perform(CN_BASE + AMessage.Msg, AMessage.WParam, AMessage.LParam);
    return;
  }
  DefaultHandler(AMessage);
}

void TWinControl::WMCtlColor(TWMCtlColor& AMessage) {
  if (TWinControl* child = FindControl(AMessage.ChildWnd))
    AMessage.Result = child->Perform(CN_BASE + AMessage.Msg, reinterpret_cast<WPARAM>(AMessage.ChildDC),
                                     reinterpret_cast<LPARAM>(AMessage.ChildWnd));
  else
    DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMHScroll(TMessage& AMessage) {
  // LParam is null when the scrolling comes from the window's own scroll bar and not from a scroll
  // bar control; the message then stays with this window.
  if (TWinControl* child = FindControl(reinterpret_cast<HWND>(AMessage.LParam)))
    AMessage.Result = child->Perform(CN_HSCROLL, AMessage.WParam, AMessage.LParam);
  else
    DefaultHandler(AMessage);
}

void TWinControl::WMVScroll(TMessage& AMessage) {
  if (TWinControl* child = FindControl(reinterpret_cast<HWND>(AMessage.LParam)))
    AMessage.Result = child->Perform(CN_VSCROLL, AMessage.WParam, AMessage.LParam);
  else
    DefaultHandler(AMessage);
}

void TWinControl::CMInvalidate(TMessage& AMessage) {
  if (FHandle && !GetComponentState().Contains(csDestroying)) {
    // The parent is told with WParam 1, which means news only: it passes the message further up
    // but does not repaint itself. Only WParam 0, the control's own request, marks the window for
    // painting, and an opaque control does so without having its background erased.
    if (FParent) FParent->Perform(CM_INVALIDATE, 1);
    if (AMessage.WParam == 0) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
  }
}

void TWinControl::CMControlChange(TCMControlChange&) {}

void TWinControl::CMSysColorChange(TMessage& AMessage) { Broadcast(AMessage); }

void TWinControl::CMWinIniChange(TMessage& AMessage) { Broadcast(AMessage); }

// --- children ----------------------------------------------------------------------------------------

TControl* TWinControl::GetControl(int AIndex) const {
  // Windowless children come first, then the windowed ones, in a single numbering. With 2
  // windowless and 3 windowed children, index 3 is the second windowed one. Adding a windowless
  // child therefore shifts the index of each windowed child.
  int windowless = static_cast<int>(FControls.size());
  if (AIndex < 0 || AIndex >= GetControlCount()) throw EListError(u"List index out of bounds (%d)", {AIndex});
  return AIndex < windowless ? FControls[static_cast<std::size_t>(AIndex)]
                             : FWinControls[static_cast<std::size_t>(AIndex - windowless)];
}

// A control counts as containing itself, and null is contained in nothing.
bool TWinControl::ContainsControl(TControl* AControl) const {
  for (TControl* c = AControl; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

// Changes the lists and the parent link only; InsertControl adds the messages, the window and the
// alignment. A new child goes to the end, which is the top of the stacking order. The tab list is
// separate so that tab order and stacking can change independently.
void TWinControl::Insert(TControl* AControl) {
  if (!AControl) return;
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(win);
    FTabList.push_back(win);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
}

void TWinControl::Remove(TControl* AControl) {
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    std::erase(FTabList, win);
    std::erase(FWinControls, win);
  } else {
    std::erase(FControls, AControl);
  }
  AControl->FParent = nullptr;
}

void TWinControl::InsertControl(TControl* AControl) {
  // Runs before the lists change, so a container that refuses the control by throwing is left as
  // it was.
  AControl->ValidateContainer(this);
  Perform(CM_CONTROLLISTCHANGING, reinterpret_cast<WPARAM>(AControl), 1);
  Insert(AControl);
  // A control still being read from a stream gets its settings later; taking over the parent's
  // colour, font and hints now, or making its window, would be too early.
  if (!AControl->GetComponentState().Contains(csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED);
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    AControl->Perform(CM_PARENTBIDIMODECHANGED);
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
      win->Perform(CM_PARENTCTL3DCHANGED);
      // Comes after the parent's settings are taken over, so that the window is created with them.
      // It is made only if the whole chain of parents is showing.
      win->UpdateControlState();
    } else if (FHandle) {
      AControl->Invalidate();
    }
    AlignControl(AControl);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  // Mirrors InsertControl: listeners hear of the removal while the control is still in the list,
  // and CM_CONTROLLISTCHANGE follows when it is out.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  Perform(CM_CONTROLLISTCHANGING, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    // Focus and window have to go before Remove clears FParent, as both still depend on the place
    // in the parent. A windowless control has no window to take away, so its area is marked for
    // repainting instead.
    win->RemoveFocus(true);
    win->DestroyHandle();
  } else if (FHandle) {
    AControl->InvalidateControl(AControl->FVisible, false);
  }
  Remove(AControl);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  Realign();
}

// A control told may free itself, a sibling, or this control with its form (a handler of the
// painting a focus change starts): the message goes on only while this control lives, and to the
// control that took the place of one freed.
void TWinControl::Broadcast(TMessage& AMessage) {
  detail::component_watch self(this);
  for (int i = 0; i < GetControlCount(); ++i) {
    TControl* control = GetControl(i);
    detail::component_watch told(control);
    control->GetWindowProc()(AMessage);
    // A child that sets a result other than zero ends the round, and the remaining children do not
    // get the message.
    if (!self.alive() || AMessage.Result != 0) return;
    // When the child at index 1 is freed, the one at index 2 moves down to 1. Stepping back makes
    // the loop visit index 1 again, so that child is not skipped.
    if (!told.alive()) --i;
  }
}

void TWinControl::NotifyControls(UINT AMsg) {
  TMessage message{AMsg, 0, 0, 0};
  Broadcast(message);
}

void TWinControl::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  for (int i = 0; i < GetControlCount(); ++i) {
    TControl* control = GetControl(i);
    // Children owned by another component are left out, even though they sit in this control.
    if (control->GetOwner() == ARoot) AProc(control);
  }
}

TControl* TWinControl::ControlAtPos(TPoint APos, bool AAllowDisabled, bool AAllowWinControls,
                                    bool AAllLevels) {
  auto hit = [&](TControl* C, TPoint P) {
    if (!(C->FVisible || C->GetComponentState().Contains(csDesigning))) return false;
    if (!(C->FEnabled || AAllowDisabled)) return false;
    // P is in this control's client coordinates, as are the child's bounds. The hit test wants the
    // child's own: for a child at (10,20), the point (15,30) becomes (5,10). CM_HITTEST lets an
    // oddly shaped control refuse points within its rectangle.
    if (!PtInRect(C->GetBoundsRect(), P)) return false;
    TPoint local(P.X - C->FLeft, P.Y - C->FTop);
    return C->Perform(CM_HITTEST, 0, MAKELPARAM(WORD(local.X), WORD(local.Y))) != 0;
  };
  // Windowed children are tried first because their windows lie over anything drawn on the parent.
  // Each list is searched from its end, so the topmost control wins.
  if (AAllowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it, APos)) {
        TControl* result = *it;
        if (AAllLevels) {
          TPoint local(APos.X - result->FLeft, APos.Y - result->FTop);
          // The search below always admits windowed controls and all levels. If nothing deeper is
          // hit, the child itself is the answer.
          if (TControl* deeper = (*it)->ControlAtPos(local, AAllowDisabled, true, true)) result = deeper;
        }
        return result;
      }
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it, APos)) return *it;
  return nullptr;
}

void TWinControl::ShowControl(TControl* AControl) {
  // Only hands the request upwards, naming this control as the one to bring into view; a parent
  // with something to switch or scroll can act on it.
  if (FParent) FParent->ShowControl(this);
  (void)AControl;
}

// --- showing ---------------------------------------------------------------------------------------

void TWinControl::UpdateShowing() {
  bool show =
      (FVisible || GetComponentState().Contains(csDesigning)) && !FControlState.Contains(csReadingState);
  // Making the window and showing the children raise handlers that may free the control.
  detail::component_watch self(this);
  if (show) {
    if (!FHandle) CreateHandle();
    if (!self.alive() || !FHandle) return;
    // Works on a copy because handlers can change the list during the loop, which would invalidate
    // its iterators. The search in the real list then drops any child that has left.
    auto children = FWinControls;
    for (auto* child : children) {
      // A handler met on the way may have freed a child still to show, or taken this control's
      // window with its parent's.
      if (std::find(FWinControls.begin(), FWinControls.end(), child) == FWinControls.end()) continue;
      child->UpdateShowing();
      if (!self.alive() || !FHandle) return;
    }
  }
  // The children were dealt with first, so the window appears with its children in place. When
  // hiding, the children are not visited: their windows vanish with the parent's.
  if (FHandle && FShowing != show) {
    // Set before the message because CMShowingChanged reads it to choose between showing and
    // hiding. If a handler throws, the old value returns so that the next call tries again.
    FShowing = show;
    try {
      Perform(CM_SHOWINGCHANGED);
    } catch (...) {
      FShowing = !show;
      throw;
    }
  }
}

void TWinControl::UpdateControlState() {
  TWinControl* control = this;
  // Walks to the topmost parent and gives up at the first one not showing, since the control will
  // be reached from that parent's UpdateShowing later. The control's own FShowing is not tested,
  // as it is what may have to change.
  while (control->FParent) {
    control = control->FParent;
    if (!control->FShowing) return;
  }
  // The top of the chain must be a form or sit in a foreign window; a tree of controls without
  // either has no place for its windows yet.
  if (dynamic_cast<TCustomForm*>(control) || control->FParentWindow) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& AMessage) {
  // Taking the focus away raises OnExit, whose handler may free the control.
  detail::component_watch self(this);
  if (!FVisible && FParent) RemoveFocus(false);
  if (!self.alive()) return;
  if (!GetComponentState().Contains(csDesigning) || FControlState.Contains(csDesignerHide))
    UpdateControlState();
  (void)AMessage;
}

void TWinControl::CMEnabledChanged(TMessage& AMessage) {
  if (!FEnabled && FParent) RemoveFocus(false);
  if (FHandle && !GetComponentState().Contains(csDesigning)) EnableWindow(FHandle, FEnabled);
  TControl::CMEnabledChanged(AMessage);
}

void TWinControl::CMColorChanged(TMessage& AMessage) {
  TControl::CMColorChanged(AMessage);
  // Background erasing and the colour messages use the brush and not FColor, so it has to follow
  // before anything is painted again.
  FBrush->SetColor(FColor);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& AMessage) {
  TControl::CMFontChanged(AMessage);
  // Without a window nothing is sent, as CreateWnd sets the font on a new one. The children are
  // told in both cases, so that those using the parent's font follow.
  if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

void TWinControl::SetCtl3D(bool AValue) {
  if (FCtl3D == AValue) return;
  FCtl3D = AValue;
  // A value set directly ends the link to the parent. The children are told through
  // CM_CTL3DCHANGED.
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool AValue) {
  if (FParentCtl3D == AValue) return;
  FParentCtl3D = AValue;
  if (AValue) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (FParentCtl3D && FParent) {
    SetCtl3D(FParent->FCtl3D);
    // SetCtl3D has just cleared the link when the value changed, so it has to be set again here;
    // otherwise the control would follow its parent only once.
    FParentCtl3D = true;
  }
}

void TWinControl::CMCtl3DChanged(TMessage&) { NotifyControls(CM_PARENTCTL3DCHANGED); }

void TWinControl::SetDoubleBuffered(bool AValue) {
  if (FDoubleBuffered == AValue) return;
  FDoubleBuffered = AValue;
  FParentDoubleBuffered = false;
  Perform(CM_DOUBLEBUFFEREDCHANGED);
}

void TWinControl::SetParentBackground(bool AValue) {
  if (GetParentBackground() == AValue) return;
  if (AValue)
    FControlStyle.Include(csParentBackground);
  else
    FControlStyle.Exclude(csParentBackground);
  Invalidate();
}

void TWinControl::SetZOrderPosition(int APosition) {
  if (!FParent) return;
  auto& list = FParent->FWinControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  int old = static_cast<int>(it - list.begin());
  // The control was found in the list, so the list is not empty and the upper limit is at least 0.
  // Positions count from the bottom: 0 lies lowest, the last one on top.
  APosition = std::clamp(APosition, 0, static_cast<int>(list.size()) - 1);
  if (old != APosition) {
    // The position applies to the list after the control is taken out. Moving A to position 1 in
    // A, B, C gives B, C and then B, A, C.
    list.erase(it);
    list.insert(list.begin() + APosition, this);
  }
  if (FHandle) {
    // A window is placed below the one named here, so the next higher sibling that has a window is
    // the right one. In B, A, C that is C; with no such sibling the control goes to the very top.
    HWND after = HWND_TOP;
    for (std::size_t i = static_cast<std::size_t>(APosition) + 1; i < list.size(); ++i)
      if (list[i]->FHandle) {
        after = list[i]->FHandle;
        break;
      }
    SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  FParent->Realign();
}

void TWinControl::SetZOrder(bool ATopMost) {
  if (FParent) {
    SetZOrderPosition(ATopMost ? static_cast<int>(FParent->FWinControls.size()) - 1 : 0);
  } else if (FHandle) {
    SetWindowPos(FHandle, ATopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TWinControl::ChangeScale(int AM, int AD) {
  if (AM == AD) return;
  // Each child changes its bounds here, and realigning after each step would place children by a
  // half-scaled layout. EnableAlign has to follow on both ways out to keep the two calls balanced.
  DisableAlign();
  try {
    for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->ChangeScale(AM, AD);
    TControl::ChangeScale(AM, AD);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

// --- painting ------------------------------------------------------------------------------------------

// Through CM_INVALIDATE, so that a control that repaints more than itself hears of it.
void TWinControl::Invalidate() { Perform(CM_INVALIDATE); }

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  // Invalidate only marks the area; UpdateWindow then has it painted at once instead of when the
  // message queue runs empty.
  Invalidate();
  Update();
}

void TWinControl::WMPaint(TWMPaint& AMessage) {
  // A control of the window system paints itself, unless windowless children need painting too.
  if (!AMessage.DC && FDefWndProc != &DefWindowProcW && !FDoubleBuffered && FControls.empty() &&
      !FControlState.Contains(csCustomPaint)) {
    DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
    return;
  }
  if (!AMessage.DC && FDoubleBuffered && !FInPaintTo) {
    // Painted off-screen and copied in one piece, with no erasing in between. Painting may run
    // handlers that free the control.
    const HWND wnd = FHandle;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT client;
    ::GetClientRect(FHandle, &client);
    HDC memDC = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memDC, bitmap);
    // The bitmap's context is passed in both parameters. WMEraseBkgnd recognises by this that the
    // erasing is meant for the bitmap and does not skip it.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memDC), reinterpret_cast<LPARAM>(memDC));
    // As the message carries a context, PaintHandler draws into the bitmap and leaves BeginPaint
    // and EndPaint to this method.
    TWMPaint inner{WM_PAINT, memDC, 0, 0};
    PaintHandler(inner);
    BitBlt(dc, 0, 0, client.right, client.bottom, memDC, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back in
    // first.
    SelectObject(memDC, old);
    DeleteObject(bitmap);
    DeleteDC(memDC);
    // Uses the copied handle, since FHandle cannot be read any more if a handler freed the
    // control.
    EndPaint(wnd, &ps);
    return;
  }
  PaintHandler(AMessage);
}

// Painting may run handlers that free the control.
void TWinControl::PaintHandler(TWMPaint& AMessage) {
  detail::component_watch self(this);
  const HWND wnd = FHandle;
  PAINTSTRUCT ps{};
  HDC dc = AMessage.DC;
  if (!dc) dc = BeginPaint(wnd, &ps);
  // Erasing the background may have painted the parent under the control, and run its handler.
  if (!self.alive()) {
    if (!AMessage.DC) EndPaint(wnd, &ps);
    return;
  }
  try {
    // The windowless children are drawn after the window itself, over it.
    int saved = SaveDC(dc);
    // The areas of opaque windowless children are cut out of the clipping, so the window does not
    // paint what they will cover anyway, which avoids flicker. RestoreDC brings the areas back
    // before the children draw themselves.
    for (TControl* control : FControls)
      if ((control->FVisible || control->GetComponentState().Contains(csDesigning)) &&
          control->FControlStyle.Contains(csOpaque))
        ExcludeClipRect(dc, control->FLeft, control->FTop, control->FLeft + control->FWidth,
                        control->FTop + control->FHeight);
    PaintWindow(dc);
    RestoreDC(dc, saved);
    if (self.alive()) PaintControls(dc, nullptr);
  } catch (...) {
    if (!AMessage.DC) EndPaint(wnd, &ps);
    throw;
  }
  if (!AMessage.DC) EndPaint(wnd, &ps);
}

void TWinControl::PaintWindow(HDC ADC) {
  // The window system's controls draw into a given DC when asked to print their client area.
  bool native = FDefWndProc != &DefWindowProcW;
  // WM_PRINTCLIENT with PRF_CLIENT makes a system control draw its client area into ADC. It is
  // sent through DefaultHandler, so it does not come back to WMPrintClient, which would start the
  // painting again.
  TMessage message{native ? WM_PRINTCLIENT : WM_PAINT, reinterpret_cast<WPARAM>(ADC),
                   native ? LPARAM(PRF_CLIENT) : 0, 0};
  DefaultHandler(message);
}

void TWinControl::PaintControls(HDC ADC, TControl* AFirst) {
  auto start = FControls.begin();
  if (AFirst) {
    start = std::find(FControls.begin(), FControls.end(), AFirst);
    // An AFirst that is not in the list counts as none, and all windowless children are painted.
    // The order of the list puts later ones over earlier ones.
    if (start == FControls.end()) start = FControls.begin();
  }
  for (auto it = start; it != FControls.end(); ++it) {
    TControl* control = *it;
    if (!(control->FVisible || control->GetComponentState().Contains(csDesigning))) continue;
    RECT bounds = control->GetBoundsRect();
    if (!RectVisible(ADC, &bounds)) continue;
    int saved = SaveDC(ADC);
    POINT origin;
    GetWindowOrgEx(ADC, &origin);
    // Moves the origin so that the child draws from (0,0). With the origin at (0,0) and a child at
    // (30,40) it becomes (-30,-40), and the child's (0,0) lands on (30,40). Working from the
    // current origin keeps this right when the painting is nested.
    SetWindowOrgEx(ADC, origin.x - control->FLeft, origin.y - control->FTop, nullptr);
    // Given in the child's coordinates, as the origin has already moved. A windowless control
    // could otherwise draw over its neighbours.
    IntersectClipRect(ADC, 0, 0, control->FWidth, control->FHeight);
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(ADC), 0);
    RestoreDC(ADC, saved);
  }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& AMessage) {
  if (FDoubleBuffered && AMessage.DC && reinterpret_cast<LPARAM>(AMessage.DC) != AMessage.Unused &&
      !FInPaintTo) {
    // The double-buffered paint erases into its own bitmap.
    AMessage.Result = 1;
    return;
  }
  if (!AMessage.DC) {
    AMessage.Result = 0;
    return;
  }
  RECT client;
  ::GetClientRect(FHandle, &client);
  FillRect(AMessage.DC, &client, FBrush->GetHandle());
  AMessage.Result = 1;
}

void TWinControl::WMPrintClient(TWMPrintClient& AMessage) {
  if (!AMessage.DC) return;
  // A control painted into another's background runs its paint handlers, which may free it.
  detail::component_watch self(this);
  // Lets the paint handlers see that they draw into a given context and not on the screen. It is
  // cleared on both ways out, but only while the control still exists.
  FControlState.Include(csPrintClient);
  try {
    TWMPaint paint{WM_PAINT, AMessage.DC, 0, 0};
    PaintHandler(paint);
  } catch (...) {
    if (self.alive()) FControlState.Exclude(csPrintClient);
    throw;
  }
  if (!self.alive()) return;
  FControlState.Exclude(csPrintClient);
  AMessage.Result = 0;
}

void TWinControl::PaintTo(HDC ADC, int X, int Y) {
  if (!FHandle) return;
  FInPaintTo = true;
  try {
    int saved = SaveDC(ADC);
    POINT origin;
    GetWindowOrgEx(ADC, &origin);
    SetWindowOrgEx(ADC, origin.x - X, origin.y - Y, nullptr);
    IntersectClipRect(ADC, 0, 0, FWidth, FHeight);
    // Both messages carry the target context, so the painting neither asks for a window context
    // nor goes through the off-screen bitmap.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(ADC), 0);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(ADC), 0);
    // Origin and clipping are put back before the children are drawn, because each child gets a
    // position in the caller's coordinates: with X at 10 and a child at 5, it is painted at 15.
    // The list runs from bottom to top, so overlapping children cover each other as on the screen.
    RestoreDC(ADC, saved);
    for (auto* child : FWinControls)
      if (child->FVisible && child->FHandle) child->PaintTo(ADC, X + child->FLeft, Y + child->FTop);
  } catch (...) {
    FInPaintTo = false;
    throw;
  }
  FInPaintTo = false;
}

void TWinControl::PaintTo(TCanvas* ACanvas, int X, int Y) {
  // The canvas stays locked while its handle is in use, and an exception from the painting unlocks
  // it before going on to the caller.
  ACanvas->Lock();
  try {
    PaintTo(ACanvas->GetHandle(), X, Y);
  } catch (...) {
    ACanvas->Unlock();
    throw;
  }
  ACanvas->Unlock();
}
