#pragma once
// The stream list window's unit: the window Tfrm_main, the stream list file "stream.ipt", and the
// encoder consoles, which are launched with a title of their own and found again by it.

#include <vector>

#include "editors/kxCheckBox.h"
#include "platform/framework/ComCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/StringList.h"
#include "platform/win/process.h"
#include "platform/win/winuser.h"

// Every console's title begins so; what follows is the stream's name.
inline constexpr const char16_t* ConsoleTitlePrefix = u"vashtrel-";

class Tfrm_main : public TForm {
  KX_CLASS(Tfrm_main, TForm)
  explicit Tfrm_main(TComponent* AOwner);

  TListView* lv1;
  TkxCheckBox* hideconsole;
  TMemo* Memo2;

  // The stream list file: every row as one line, its caption and sub-items joined by "|".
  void ListViewSaveToFile(TListView* ListView, const String& FileName);
  // Replaces the rows with the file's lines; the rows stay as they were when the file cannot be
  // read.
  void ListViewLoadFromFile(TListView* ListView, const String& FileName);
};

extern Tfrm_main* frm_main;

// --- the stream list file ---------------------------------------------------------------------

// The fields of one line, split at every Delimiter; a trailing delimiter adds no empty field.
std::vector<String> SplitFields(const String& S, const String& Delimiter);
void AppendField(String& Line, const String& Value);
// Adds Line less its last character (the "|" after the last field) and empties Line.
void FlushLine(TStrings* List, String& Line);

// --- the encoder consoles ---------------------------------------------------------------------

// Starts the command in a console of its own with that title, size and show state, centred on
// the desktop; answers the process handle, or 0 when the process could not be started.
HANDLE LaunchEncoder(const String& CommandLine, const String& Title, unsigned Width, bool Hidden,
                     unsigned Height);

// One entry per top-level window whose title holds the console prefix: title, "=", handle.
extern TStringList* ConsoleWindowList;
BOOL EnumConsoleWindowsProc(HWND Handle, LPARAM Param);

// Refills ConsoleWindowList from the top-level windows; says "erre" when the enumeration fails.
void CollectConsoleWindows();
// The zero-based line of the memo that holds the first occurrence of Text; -1 when none does.
int LineOfText(const String& Text, TMemo* Memo);

// The text of S after the first Delimiter; empty when S holds none.
String TextAfter(const String& Delimiter, const String& S);
// Asks the console to close (its encoder finishes its output); ends its process when the
// window is still there afterwards.
void CloseConsoleWindow(HWND Handle);

namespace detail {
// What the settings window starts the encoder with; tests put a recorder in its place.
using encoder_launcher = HANDLE (*)(const String& ACommandLine, const String& ATitle, unsigned AWidth,
                                    bool AHidden, unsigned AHeight);
extern encoder_launcher launch_encoder;
// How the consoles are enumerated; tests put a failing one in its place.
using window_enumerator = BOOL (*)(WNDENUMPROC AProc, LPARAM AParam);
extern window_enumerator enum_windows;
} // namespace detail
