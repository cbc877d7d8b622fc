/*
 * Numbers the messages controls exchange and gives typed views of their parameters. A handler gets
 * a TMessage, and AsRecord reinterprets that same storage as the record matching the message, so
 * nothing is copied and a value stored in Result through the view lands in the message itself.
 * Unions let a handler read a packed half or the whole word. Nothing checks at run time that the
 * record suits the number, so the caller must pick the right pair; the assertions near the end
 * test layout at compile time.
 */
#pragma once
// The framework's own notifications (CM_, from 0xB000), the reflected child notifications (CN_,
// 0xBC00 plus the message), and the message records the controls' handlers take. Every record has
// the layout of TMessage: the message number, the WParam word, the LParam word and the result.

#include <cstddef>

#include "platform/framework/Messages.h"
#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

// The records below hold pointers to these types and nothing more, so declarations are enough and
// the control headers need not be included here.
class TControl;
class TWinControl;
struct THintInfo;
struct TDragRec;
struct TDockNotifyRec;

// --- shift state --------------------------------------------------------------------------------

KX_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen,
        ssCommand);
using TShiftState = TSet<TShiftStateItem>;
KX_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle);

// MK_ flags of a mouse message's WParam.
TShiftState KeysToShiftState(WORD AKeys);
// The Alt bit of a key message's key data, Shift and Ctrl from the key state.
TShiftState KeyDataToShiftState(LONG AKeyData);
TShiftState KeyboardStateToShiftState(const BYTE* AKeyboardState);
TShiftState KeyboardStateToShiftState();

// --- framework notifications ---------------------------------------------------------------------

constexpr UINT CM_BASE = 0xB000;
// The numbers lie in the range Windows leaves to applications, 0x8000 to 0xBFFF, so they can't
// meet a system message or one based on WM_USER. CM_ENTER, for example, is 0xB000 + 0x1A = 0xB01A.
// The highest here, 0xB054, stays well below CN_BASE.
constexpr UINT CM_ACTIVATE = CM_BASE + 0x00;
constexpr UINT CM_DEACTIVATE = CM_BASE + 0x01;
constexpr UINT CM_GOTFOCUS = CM_BASE + 0x02;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 0x03;
constexpr UINT CM_CANCELMODE = CM_BASE + 0x04;
constexpr UINT CM_DIALOGKEY = CM_BASE + 0x05;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 0x06;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 0x07;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 0x08;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 0x09;
constexpr UINT CM_HITTEST = CM_BASE + 0x0A;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 0x0B;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 0x0C;
constexpr UINT CM_COLORCHANGED = CM_BASE + 0x0D;
constexpr UINT CM_FONTCHANGED = CM_BASE + 0x0E;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 0x0F;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 0x10;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 0x11;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 0x12;
constexpr UINT CM_MOUSEENTER = CM_BASE + 0x13;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 0x14;
constexpr UINT CM_MENUCHANGED = CM_BASE + 0x15;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 0x16;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 0x17;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 0x18;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 0x19;
constexpr UINT CM_ENTER = CM_BASE + 0x1A;
constexpr UINT CM_EXIT = CM_BASE + 0x1B;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 0x1C;
constexpr UINT CM_ICONCHANGED = CM_BASE + 0x1D;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 0x1E;
constexpr UINT CM_INVOKEHELP = CM_BASE + 0x1F;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 0x20;
constexpr UINT CM_RELEASE = CM_BASE + 0x21;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 0x22;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 0x23;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 0x24;
constexpr UINT CM_WININICHANGE = CM_BASE + 0x25;
constexpr UINT CM_FONTCHANGE = CM_BASE + 0x26;
constexpr UINT CM_TIMECHANGE = CM_BASE + 0x27;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 0x28;
constexpr UINT CM_UIACTIVATE = CM_BASE + 0x29;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 0x2A;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 0x2B;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 0x2C;
constexpr UINT CM_GETDATALINK = CM_BASE + 0x2D;
constexpr UINT CM_CHILDKEY = CM_BASE + 0x2E;
constexpr UINT CM_DRAG = CM_BASE + 0x2F;
constexpr UINT CM_HINTSHOW = CM_BASE + 0x30;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 0x31;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 0x32;
constexpr UINT CM_RECREATEWND = CM_BASE + 0x33;
constexpr UINT CM_INVALIDATE = CM_BASE + 0x34;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 0x35;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 0x36;
constexpr UINT CM_CHANGED = CM_BASE + 0x37;
constexpr UINT CM_DOCKCLIENT = CM_BASE + 0x38;
constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 0x39;
constexpr UINT CM_FLOAT = CM_BASE + 0x3A;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 0x3B;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 0x3C;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 0x3D;
constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 0x3E;
constexpr UINT CM_ACTIONUPDATE = CM_BASE + 0x3F;
constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 0x40;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 0x41;
// From here the values are neither in order nor consecutive: 0x44 stands before 0x43, and 0x42,
// 0x46, 0x52 and 0x53 have no constant in this list. Compare a new number with all the values, not
// just with the last line.
constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 0x44;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 0x43;
constexpr UINT CM_ISSHORTCUT = CM_BASE + 0x45;
constexpr UINT CM_INVALIDATEDOCKHOST = CM_BASE + 0x47;
constexpr UINT CM_SETACTIVECONTROL = CM_BASE + 0x48;
constexpr UINT CM_POPUPHWNDDESTROY = CM_BASE + 0x49;
constexpr UINT CM_CREATEPOPUP = CM_BASE + 0x4A;
constexpr UINT CM_DESTROYHANDLE = CM_BASE + 0x4B;
constexpr UINT CM_MOUSEACTIVATE = CM_BASE + 0x4C;
constexpr UINT CM_CONTROLLISTCHANGING = CM_BASE + 0x4D;
constexpr UINT CM_BUFFEREDPRINTCLIENT = CM_BASE + 0x4E;
constexpr UINT CM_UNTHEMECONTROL = CM_BASE + 0x4F;
constexpr UINT CM_DOUBLEBUFFEREDCHANGED = CM_BASE + 0x50;
constexpr UINT CM_PARENTDOUBLEBUFFEREDCHANGED = CM_BASE + 0x51;
constexpr UINT CM_GESTUREMANAGERCHANGED = CM_BASE + 0x54;

// --- reflected notifications ---------------------------------------------------------------------

constexpr UINT CN_BASE = 0xBC00;
// Adding the base keeps a notification meant for the parent apart from the same message sent to
// the child itself. WM_COMMAND, 0x0111, becomes 0xBD11. Messages below WM_USER (0x0400) all fit,
// since 0xBC00 + 0x03FF is 0xBFFF, the end of the application range.
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// CM_DRAG's WParam.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

// --- message records ------------------------------------------------------------------------------
// Narrow fields sit at the low end of their word, as the platform packs them.

struct TWMNoParams {
  // The unused words still take their space, which keeps Result in fourth place. On a 64-bit build
  // the words start at 8, 16 and 24, with padding after the four-byte Msg.
  UINT Msg;
  WPARAM Unused0;
  LPARAM Unused1;
  LRESULT Result;
};

struct TWMMouse {
  UINT Msg;
  // The whole WParam; KeysToShiftState takes a WORD, so just the low 16 bits with the MK_ flags
  // reach it.
  WPARAM Keys;
  // The halves are signed, because a captured mouse can be left of or above the control:
  // 0xFFF60014 gives XPos 20 and YPos -10. On a 64-bit build they cover the low 32 bits alone, so
  // storing to them leaves the rest of LParamValue as it was.
  union {
    struct {
      SHORT XPos;
      SHORT YPos;
    };
    POINTS Pos;
    LPARAM LParamValue;
  };
  LRESULT Result;
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMRButtonDblClk = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMButtonUp = TWMMouse;
using TWMMButtonDblClk = TWMMouse;
using TWMMouseMove = TWMMouse;
using TCMDesignHitTest = TWMMouse;
using TCMHitTest = TWMMouse;

struct TWMMouseWheel {
  UINT Msg;
  // The delta is signed and sits in the high half: 0xFF880004 gives WheelDelta -120, one notch
  // towards the user, and Keys 4, which is MK_SHIFT.
  union {
    struct {
      SHORT Keys;
      SHORT WheelDelta;
    };
    WPARAM WParamValue;
  };
  // Screen coordinates, unlike the client coordinates of the button and move messages, so they
  // need converting before they are compared with a control's area.
  union {
    struct {
      SHORT XPos;
      SHORT YPos;
    };
    POINTS Pos;
    LPARAM LParamValue;
  };
  LRESULT Result;
};

// CM_MOUSEWHEEL: the shift state's bits in the low word, the delta in the high word.
struct TCMMouseWheel {
  // Both words are split at the same places as in TWMMouseWheel, but the low half of WParam is
  // coded differently. It must hold the bits of a TShiftState; MK_ flags left there would be
  // misread by ShiftState().
  UINT Msg;
  union {
    struct {
      WORD ShiftStateBits;
      SHORT WheelDelta;
    };
    WPARAM WParamValue;
  };
  union {
    struct {
      SHORT XPos;
      SHORT YPos;
    };
    POINTS Pos;
    LPARAM LParamValue;
  };
  LRESULT Result;
  TShiftState ShiftState() const { return TShiftState::FromBits(ShiftStateBits); }
};

struct TWMKey {
  UINT Msg;
  // CharCode is a virtual key in the key-down and key-up messages and a character in the char
  // messages. Storing zero in it clears the low 16 bits, not the whole WParam.
  union {
    WORD CharCode;
    WPARAM WParamValue;
  };
  union {
    // The low 32 bits of LParam, in the form KeyDataToShiftState takes. 0x20000001 means a repeat
    // count of 1 with the Alt bit, bit 29, set.
    LONG KeyData;
    LPARAM LParamValue;
  };
  LRESULT Result;
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TWMSysKeyUp = TWMKey;
using TWMSysChar = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

struct TCMChildKey {
  UINT Msg;
  union {
    WORD CharCode;
    WPARAM WParamValue;
  };
  // LParam carries a control here, not key data, so there is nothing to hand to
  // KeyDataToShiftState; the modifiers have to come from the keyboard state.
  TWinControl* Sender;
  LRESULT Result;
};

struct TWMPaint {
  UINT Msg;
  // The system leaves this word zero in its own WM_PAINT; a DC appears here when another control
  // asks for the painting. TGraphicControl::WMPaint does nothing when it is null.
  HDC DC;
  LPARAM Unused;
  LRESULT Result;
};
using TWMEraseBkgnd = TWMPaint;
using TWMPrintClient = TWMPaint;

struct TWMSize {
  UINT Msg;
  WPARAM SizeType;
  // Sizes are unsigned where positions are signed. A width of 40000 read through a SHORT would
  // come out as -25536.
  union {
    struct {
      WORD Width;
      WORD Height;
    };
    LPARAM LParamValue;
  };
  LRESULT Result;
};

struct TWMMove {
  UINT Msg;
  WPARAM Unused;
  // Signed, since a window may lie left of or above the origin: a low half of 0xFF38 is -200, not
  // 65336.
  union {
    struct {
      SHORT XPos;
      SHORT YPos;
    };
    POINTS Pos;
    LPARAM LParamValue;
  };
  LRESULT Result;
};

struct TWMSetFocus {
  UINT Msg;
  // The other window of the exchange: the one losing focus in WM_SETFOCUS, the one gaining it in
  // WM_KILLFOCUS. It may be null.
  HWND FocusedWnd;
  LPARAM Unused;
  LRESULT Result;
};
using TWMKillFocus = TWMSetFocus;

struct TWMCommand {
  UINT Msg;
  // A control's notification has its code in the high half: 0x03000065 is EN_CHANGE from item 101.
  // For a menu choice the code is 0 and for an accelerator 1, and Ctl is null in both.
  union {
    struct {
      WORD ItemID;
      WORD NotifyCode;
    };
    WPARAM WParamValue;
  };
  HWND Ctl;
  LRESULT Result;
};

struct TWMNCHitTest {
  UINT Msg;
  WPARAM Unused;
  // Screen coordinates; the answer, an HT code, goes back in Result.
  union {
    struct {
      SHORT XPos;
      SHORT YPos;
    };
    POINTS Pos;
    LPARAM LParamValue;
  };
  LRESULT Result;
};

struct TWMSetCursor {
  UINT Msg;
  HWND CursorWnd;
  // HitTest is signed because some HT codes are negative. 0x0200FFFE reads as HTERROR (-2) with
  // MouseMsg WM_MOUSEMOVE.
  union {
    struct {
      SHORT HitTest;
      WORD MouseMsg;
    };
    LPARAM LParamValue;
  };
  LRESULT Result;
};

struct TWMContextMenu {
  UINT Msg;
  HWND hWnd;
  // Screen coordinates, or -1 in both halves when the menu was asked for from the keyboard and no
  // mouse position applies.
  union {
    struct {
      SHORT XPos;
      SHORT YPos;
    };
    POINTS Pos;
    LPARAM LParamValue;
  };
  LRESULT Result;
};

struct TWMActivate {
  UINT Msg;
  // Test Active, not WParamValue: a minimized window being deactivated has Active 0 but a nonzero
  // word.
  union {
    struct {
      WORD Active;
      WORD Minimized;
    };
    WPARAM WParamValue;
  };
  HWND ActiveWindow;
  LRESULT Result;
};

struct TWMActivateApp {
  UINT Msg;
  WPARAM Active;
  union {
    DWORD ThreadId;
    LPARAM LParamValue;
  };
  LRESULT Result;
};

struct TWMNCActivate {
  UINT Msg;
  WPARAM Active;
  LPARAM Unused;
  LRESULT Result;
};

struct TWMShowWindow {
  UINT Msg;
  WPARAM Show;
  LPARAM Status;
  LRESULT Result;
};

struct TWMSysCommand {
  UINT Msg;
  // The system uses the low four bits itself, so mask with 0xFFF0 before comparing: dragging the
  // caption sends 0xF012, which masks to SC_MOVE, 0xF010.
  WPARAM CmdType;
  union {
    struct {
      SHORT XPos;
      SHORT YPos;
    };
    LPARAM LParamValue;
  };
  LRESULT Result;
};

struct TWMTimer {
  UINT Msg;
  WPARAM TimerID;
  TIMERPROC TimerProc;
  LRESULT Result;
};

struct TWMWindowPosMsg {
  UINT Msg;
  WPARAM Unused;
  // Points at the sender's structure and is good for the length of the message. Changes made
  // through it during WM_WINDOWPOSCHANGING alter the move or resize about to happen.
  WINDOWPOS* WindowPos;
  LRESULT Result;
};
using TWMWindowPosChanged = TWMWindowPosMsg;
using TWMWindowPosChanging = TWMWindowPosMsg;

struct TWMGetMinMaxInfo {
  UINT Msg;
  WPARAM Unused;
  MINMAXINFO* MinMaxInfo;
  LRESULT Result;
};

struct TWMNCCalcSize {
  UINT Msg;
  WPARAM CalcValidRects;
  // Holds a full structure when CalcValidRects is nonzero. When it is zero the pointer leads to a
  // single RECT, so nothing past rgrc[0] may be touched.
  NCCALCSIZE_PARAMS* CalcSize_Params;
  LRESULT Result;
};

struct TWMGetText {
  UINT Msg;
  // Counts characters, not bytes, and includes the terminating null.
  WPARAM TextMax;
  LPWSTR Text;
  LRESULT Result;
};

struct TWMSetText {
  UINT Msg;
  WPARAM Unused;
  LPCWSTR Text;
  LRESULT Result;
};

struct TWMCtlColor {
  UINT Msg;
  // The handler sets colours on this DC and returns a background brush in Result. The system
  // doesn't delete that brush, so it must outlive the painting and be freed by its maker.
  HDC ChildDC;
  HWND ChildWnd;
  LRESULT Result;
};

struct TWMEnable {
  UINT Msg;
  WPARAM Enabled;
  LPARAM Unused;
  LRESULT Result;
};

// Derived rather than an alias, so it is a type of its own; it adds no member and the layout stays
// the same.
struct TWMCancelMode : TWMNoParams {};

// CM_ records.

struct TCMFocusChanged {
  UINT Msg;
  WPARAM Unused;
  TWinControl* Sender;
  LRESULT Result;
};

struct TCMCancelMode {
  UINT Msg;
  WPARAM Unused;
  TControl* Sender;
  LRESULT Result;
};

// CM_MOUSEENTER / CM_MOUSELEAVE: LParam names the control the mouse entered or left (null: the
// receiver itself).
struct TCMMouseEnterLeave {
  UINT Msg;
  WPARAM Unused;
  TControl* Control;
  LRESULT Result;
};

struct TCMHintShow {
  UINT Msg;
  WPARAM Reserved;
  THintInfo* HintInfo;
  LRESULT Result;
};

struct TCMHintShowPause {
  UINT Msg;
  WPARAM WasActive;
  // A pointer, so a handler can change the sender's value by writing through it.
  int* Pause;
  LRESULT Result;
};

struct TCMControlChange {
  UINT Msg;
  TControl* Control;
  LPARAM Inserting;
  LRESULT Result;
};

struct TCMControlListChange {
  UINT Msg;
  TControl* Control;
  LPARAM Inserting;
  LRESULT Result;
};

struct TCMDrag {
  UINT Msg;
  // The enumerator covers the low end of WParam. Fill the word through WParamValue, or the bytes
  // beside the enumerator keep what they held.
  union {
    TDragMessage DragMessage;
    WPARAM WParamValue;
  };
  TDragRec* DragRec;
  LRESULT Result;
};

struct TCMDockNotification {
  UINT Msg;
  TControl* Client;
  TDockNotifyRec* NotifyRec;
  LRESULT Result;
};

struct TCMSetActiveControl {
  UINT Msg;
  WPARAM Unused;
  TWinControl* ActiveControl;
  LRESULT Result;
};

struct TCMEnter : TWMNoParams {};
using TCMExit = TCMEnter;
using TCMEnabledChanged = TWMNoParams;
using TCMVisibleChanged = TMessage;

namespace detail {
// Compares the total size and the place of Result, which shift when a field in between is too
// wide. The offsets of the two parameter words are not compared.
template <class M>
constexpr bool has_message_layout = sizeof(M) == sizeof(TMessage) &&
                                    offsetof(M, Result) == offsetof(TMessage, Result);
}
// A record is tested only if it is named here, so one added with a packed word needs a term of its
// own.
static_assert(detail::has_message_layout<TWMMouse> && detail::has_message_layout<TWMKey> &&
              detail::has_message_layout<TWMMouseWheel> && detail::has_message_layout<TCMMouseWheel> &&
              detail::has_message_layout<TWMCommand> && detail::has_message_layout<TWMSetCursor> &&
              detail::has_message_layout<TCMDrag> && detail::has_message_layout<TWMActivate>);

// Views a message as one of the records above.
template <class M> M& AsRecord(TMessage& AMessage) { return reinterpret_cast<M&>(AMessage); }
