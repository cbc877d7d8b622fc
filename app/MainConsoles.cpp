/*
 * Keeps stream rows, their text file and the encoder consoles in step. Rows go to the file as
 * delimited lines and come back through SplitFields. A console is tied to its row only by its
 * title: enumeration puts matching windows into the shared ConsoleWindowList, and
 * FindConsoleWindow compares those entries with the title ConsoleTitleOf builds from the row's
 * caption. The list is a snapshot, so CollectConsoleWindows has to run before a lookup that must
 * see current windows, and CloseConsoleWindow then takes the handle found.
 */
#include <memory>

#include "app/Main.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"

// Made by Tfrm_main's constructor, freed and set back to null by its destructor; outside that span
// it is null.
TStringList* ConsoleWindowList = nullptr;

namespace detail {
encoder_launcher launch_encoder = &LaunchEncoder;
window_enumerator enum_windows = &EnumWindows;
} // namespace detail

namespace {

// Lets unique_ptr release framework objects through TObject::Free, so a list or row is freed also
// when an exception leaves the function.
struct free_object {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
template <class T> using owned = std::unique_ptr<T, free_object>;

// Titles are read into 255 characters, so longer ones are listed cut to this many.
constexpr std::size_t kTitleLength = 254;

} // namespace

// --- the stream rows -------------------------------------------------------------------------------

String StreamField(TListItem* AItem, int AIndex) {
  TStrings* sub_items = AItem->GetSubItems();
  return AIndex < sub_items->GetCount() ? sub_items->Get(AIndex) : String();
}

void SetStreamField(TListItem* AItem, int AIndex, const String& AValue) {
  TStrings* sub_items = AItem->GetSubItems();
  // The watch writes the state of running and offline rows on each tick; an unchanged value
  // returns here without touching the row.
  if (AIndex < sub_items->GetCount() && sub_items->Get(AIndex) == AValue) return;
  // Writing index 4 to a row with two sub-items first adds three empty ones, since Put needs the
  // index to exist.
  sub_items->BeginUpdate();
  while (sub_items->GetCount() <= AIndex) sub_items->Add(String());
  sub_items->Put(AIndex, AValue);
  sub_items->EndUpdate();
}

void Tfrm_main::ListViewSaveToFile(TListView* ListView, const String& FileName) {
  owned<TStringList> list(NewObject<TStringList>());
  String line;
  TListItems* items = ListView->GetItems();
  for (int i = 0; i < items->GetCount(); ++i) {
    TListItem* item = items->GetItem(i);
    AppendField(line, item->GetCaption());
    TStrings* sub_items = item->GetSubItems();
    for (int j = 0; j < sub_items->GetCount(); ++j) AppendField(line, sub_items->Get(j));
    FlushLine(list.get(), line);
  }
  list->SaveToFile(FileName, TEncoding::UTF8());
}

void Tfrm_main::ListViewLoadFromFile(TListView* ListView, const String& FileName) {
  owned<TStringList> list(NewObject<TStringList>());
  // Read before the rows are cleared: an exception here leaves the list view untouched.
  list->LoadFromFile(FileName);
  TListItems* items = ListView->GetItems();
  items->BeginUpdate();
  try {
    items->Clear();
    for (int i = 0; i < list->GetCount(); ++i) {
      std::vector<String> fields = SplitFields(list->Get(i), u"|");
      // Filled before it joins the list: a row in the list looks itself up on every change.
      owned<TListItem> item(NewObject<TListItem>(nullptr));
      // SplitFields returns at least one field, even for an empty line, so index 0 exists.
      item->SetCaption(fields[0]);
      TStrings* sub_items = item->GetSubItems();
      for (std::size_t j = 1; j < fields.size(); ++j) sub_items->Add(fields[j]);
      items->AddItem(item.release());
    }
  } catch (...) {
    items->EndUpdate();
    throw;
  }
  items->EndUpdate();
}

// --- the stream list file ---------------------------------------------------------------------

std::vector<String> SplitFields(const String& S, const String& Delimiter) {
  std::vector<String> fields;
  std::size_t position = 0;
  do {
    std::size_t found = Delimiter.empty() ? String::npos : S.find(Delimiter, position);
    if (found == String::npos) {
      fields.push_back(S.substr(position));
      // Past the end, so the loop stops after the last field. "cam||srv" gives "cam", "" and
      // "srv"; an empty cell in the middle keeps its place.
      position = S.size() + 1;
    } else {
      fields.push_back(S.substr(position, found - position));
      position = found + Delimiter.size();
    }
  } while (position < S.size());
  return fields;
}

void AppendField(String& Line, const String& Value) { Line += Value + u"|"; }

void FlushLine(TStrings* List, String& Line) {
  List->Add(Line.empty() ? Line : Line.substr(0, Line.size() - 1));
  Line.clear();
}

// --- the encoder consoles ---------------------------------------------------------------------

HANDLE LaunchEncoder(const String& CommandLine, const String& Title, unsigned Width, bool Hidden,
                     unsigned Height) {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  info.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESIZE | STARTF_USEPOSITION;
  info.wShowWindow = Hidden ? SW_HIDE : SW_SHOWNORMAL;
  // Both lpTitle and the command line are passed as writable buffers, and CreateProcessW may
  // modify the latter, hence the local copies.
  String title = Title;
  info.lpTitle = title.data();
  info.dwXSize = Width;
  info.dwYSize = Height;
  // Centred on the whole desktop; a console larger than it starts left of or above it.
  int desktop_width = Screen ? Screen->GetDesktopWidth() : 0;
  int desktop_height = Screen ? Screen->GetDesktopHeight() : 0;
  // Signed arithmetic first: a desktop 1920 wide and a console 800 wide give 560, while a wider
  // console gives a negative offset that unsigned subtraction would spoil.
  info.dwX = static_cast<DWORD>((desktop_width - static_cast<int>(Width)) / 2);
  info.dwY = static_cast<DWORD>((desktop_height - static_cast<int>(Height)) / 2);

  String command_line = CommandLine;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                      nullptr, &info, &process))
    return nullptr;
  // Only the thread handle is closed here; the process handle passes to the caller, who has to
  // close it.
  CloseHandle(process.hThread);
  return process.hProcess;
}

BOOL EnumConsoleWindowsProc(HWND Handle, LPARAM) {
  char16_t buffer[255] = {};
  GetWindowTextW(Handle, buffer, 255);
  String title = buffer;
  if (ConsoleWindowList && title.find(ConsoleTitlePrefix) != String::npos)
    ConsoleWindowList->Add(title + u"=" + UIntToStr(HandleToNumber(Handle)));
  // TRUE keeps the enumeration going, also past windows that do not match.
  return TRUE;
}

void CollectConsoleWindows() {
  ConsoleWindowList->Clear();
  if (!detail::enum_windows(&EnumConsoleWindowsProc, 0)) ShowMessage(u"erre");
}

int LineOfText(const String& Text, TMemo* Memo) {
  Memo->SetWordWrap(false);
  // Pos counts from 1 and answers 0 for no match, whereas EM_LINEFROMCHAR counts from 0. Wrapping
  // is off so that a long line counts as one.
  int position = Pos(Text, Memo->GetText());
  if (position == 0) return -1;
  return static_cast<int>(SendMessageW(Memo->GetHandle(), EM_LINEFROMCHAR, position - 1, 0));
}

String ConsoleTitleOf(const String& AStreamName) {
  // Cut to the length the enumeration can read, or a long name would never equal its listed title.
  // The prefix takes 9 characters, leaving 245 for the name.
  return (ConsoleTitlePrefix + AStreamName).substr(0, kTitleLength);
}

String EntryTitle(const String& AEntry) {
  // The last "=" is the separator because a name may hold one itself: "vashtrel-a=b=1234" yields
  // "vashtrel-a=b".
  std::size_t equals = AEntry.rfind(u'=');
  return equals == String::npos ? AEntry : AEntry.substr(0, equals);
}

HWND EntryHandle(const String& AEntry) {
  std::size_t equals = AEntry.rfind(u'=');
  std::int64_t number = 0;
  if (equals == String::npos || !TryStrToInt64(AEntry.substr(equals + 1), number) || number <= 0) return nullptr;
  return HandleFromNumber<HWND>(static_cast<std::uintptr_t>(number));
}

HWND FindConsoleWindow(const String& AStreamName) {
  const String title = ConsoleTitleOf(AStreamName);
  for (int i = 0; i < ConsoleWindowList->GetCount(); ++i) {
    const String& entry = ConsoleWindowList->Get(i);
    // Whole titles are compared, so looking for "cam" does not find the console of "cam2".
    if (EntryTitle(entry) == title) return EntryHandle(entry);
  }
  return nullptr;
}

String TextAfter(const String& Delimiter, const String& S) {
  std::size_t found = S.find(Delimiter);
  // An empty delimiter would be found at position 0 and return all of S, so it is treated as not
  // found.
  if (Delimiter.empty() || found == String::npos) return {};
  return S.substr(found + Delimiter.size());
}

void CloseConsoleWindow(HWND Handle) {
  DWORD_PTR result = 0;
  // Blocks the calling thread for up to 5 seconds, less when the window is hung; the result is
  // ignored because IsWindow decides what follows.
  SendMessageTimeoutW(Handle, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  if (!IsWindow(Handle)) return;
  DWORD process_id = 0;
  GetWindowThreadProcessId(Handle, &process_id);
  if (process_id == 0) return;
  HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, process_id);
  if (!process) return;
  TerminateProcess(process, 0);
  CloseHandle(process);
}
