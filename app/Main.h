#pragma once
// The stream list window's unit: the window Tfrm_main, the stream list file "stream.ipt", and the
// encoder consoles, which are launched with a title of their own and found again by it.

#include <vector>

#include "editors/kxButtons.h"
#include "editors/kxCheckBox.h"
#include "editors/kxGroupBox.h"
#include "foundation/kxPropertiesStore.h"
#include "pagecontrol/kxPC.h"
#include "platform/framework/ComCtrls.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/StringList.h"
#include "platform/win/process.h"
#include "platform/win/winuser.h"

// Every console's title begins so; what follows is the stream's name.
inline constexpr const char16_t* ConsoleTitlePrefix = u"vashtrel-";

// The state texts of the "Stat" column.
inline constexpr const char16_t* StateAdded = u"offline";
inline constexpr const char16_t* StateOn = u"ON";
inline constexpr const char16_t* StateOffline = u"Offline";
inline constexpr const char16_t* StateStopped = u"Stopped";
inline constexpr const char16_t* StateRestart = u"Restart";

class Tfrm_main : public TForm {
  KX_CLASS(Tfrm_main, TForm)
  explicit Tfrm_main(TComponent* AOwner);
  ~Tfrm_main() override;

  TPanel* Panel2;
  TLabel* Label1;
  TkxButton* kxButton5;
  TkxPageControl* kxPageControl1;
  TkxTabSheet* kxTabSheet1;
  TkxGroupBox* kxGroupBox1;
  TListView* lv1;
  TPanel* Panel3;
  TkxButton* kxButton4;
  TkxButton* kxButton2;
  TkxButton* kxButton1;
  TkxCheckBox* hideconsole;
  TkxCheckBox* autostart;
  TPanel* Panel1;
  TMemo* Memo1;
  TMemo* Memo2;
  TTimer* tmr1;
  TPopupMenu* pm1;
  TMenuItem* S1;
  TMenuItem* R1;
  TkxPropertiesStore* kxPropertiesStore1;

  void FormCreate(TObject* Sender);
  void kxButton1Click(TObject* Sender);
  void kxButton2Click(TObject* Sender);
  void kxButton4Click(TObject* Sender);
  void kxButton5Click(TObject* Sender);
  void S1Click(TObject* Sender);
  void R1Click(TObject* Sender);
  void tmr1Timer(TObject* Sender);
  void lv1CustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int SubItem, TCustomDrawState State,
                            bool& DefaultDraw);

  // The stream list file: every row as one line, its caption and sub-items joined by "|".
  void ListViewSaveToFile(TListView* ListView, const String& FileName);
  // Replaces the rows with the file's lines; the rows stay as they were when the file cannot be
  // read.
  void ListViewLoadFromFile(TListView* ListView, const String& FileName);

protected:
  // The create handler runs also when the property store could not restore "collist.ini".
  void DoCreate() override;

private:
  // Appends the date and time, AText and the stream's name to the log.
  void Log(const String& AText, const String& AName);
  // Stops the selected stream's console and marks it "Stopped"; null when no row is selected.
  TListItem* StopSelected();
  // Copies the row's stream into the settings window and starts its encoder; raises when the
  // command line cannot be built.
  void StartStream(TListItem* AItem);
  // Starts it, or logs why it could not be started and answers the reason.
  bool TryStartStream(TListItem* AItem, String& AReason);
  // Starts the stream of that row through the settings window, keeping what the operator has
  // typed there while that window is open.
  void RestartAutomatically(TListItem* AItem);
  // Shows the settings window modally, restored when it was left minimized.
  void ShowSettings();
  // Selects the row the operator had chosen before an automatic start, or none when it has gone.
  void GiveBackSelection(TListItem* AChosen);
  template <class T> T* MakeControl(TWinControl* AParent, const String& AName);
  TkxButton* MakeButton(TWinControl* AParent, const String& AName, const String& ACaption, int ATop);
  TMenuItem* MakeMenuItem(const String& AName, const String& ACaption);

  bool FCreateHandled = false;
  bool FWatching = false;
};

extern Tfrm_main* frm_main;

// --- the stream rows -------------------------------------------------------------------------------

// Sub-item AIndex of the row, empty where a short row has none.
String StreamField(TListItem* AItem, int AIndex);
// Writes sub-item AIndex, giving a short row empty cells up to it.
void SetStreamField(TListItem* AItem, int AIndex, const String& AValue);
inline String StreamState(TListItem* AItem) { return StreamField(AItem, 4); }
inline void SetStreamState(TListItem* AItem, const String& AValue) { SetStreamField(AItem, 4, AValue); }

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

// The title a stream's console is listed under: the prefix and the name, cut as titles are.
String ConsoleTitleOf(const String& AStreamName);
// The title of a console list entry (the text before its last "="), and its window handle (the
// number after it; null when there is none).
String EntryTitle(const String& AEntry);
HWND EntryHandle(const String& AEntry);
// The window of the stream's console in ConsoleWindowList: the first entry whose title is
// exactly the stream's; null when none is.
HWND FindConsoleWindow(const String& AStreamName);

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
