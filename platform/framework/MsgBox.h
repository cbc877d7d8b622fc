#pragma once
// Message boxes. MessageBoxW shows a modal form of class "TMessageForm" (Dialogs.h) with the
// icon, the text and the buttons the style asks for. Every box is also recorded (owner, text,
// caption, style), and answers queued by tests are given without showing anything.

#include <optional>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/winuser.h"

constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

int MessageBoxW(HWND AOwner, LPCWSTR AText, LPCWSTR ACaption, UINT AType);

namespace detail {

struct message_box_record {
  HWND Owner;
  String Text;
  String Caption;
  UINT Type;
};

// Every box shown so far, oldest first.
std::vector<message_box_record>& message_box_log();
// Answers given to the next boxes instead of their default buttons, first one first.
std::vector<int>& message_box_answers();
// The button a box of that style answers with when nobody chooses.
int message_box_default_answer(UINT AType);
// Whether boxes show their dialog. Unless a test says otherwise, they do everywhere but on the
// headless display, where nobody could answer them: there a box answers with its default button.
std::optional<bool>& message_boxes_shown();
// The dialog itself (Dialogs.cpp).
int run_message_box(HWND AOwner, const String& AText, const String& ACaption, UINT AType);

} // namespace detail
