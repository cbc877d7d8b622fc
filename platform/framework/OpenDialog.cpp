// The file-open dialog: a folder box with an Up button, the folder's subfolders and the files that
// pass the chosen filter (name, size, type, date), a file-name box, the filter list, Open and
// Cancel. A typed name may be a file, a folder to go into, a path, or a pattern to list.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/framework/ComCtrls.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/StdCtrls.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

namespace fs = std::filesystem;

namespace {

// Reset at the start of each GetOpenFileNameW, so FALSE together with 0 here means that no file
// was chosen, not that the call failed.
thread_local DWORD g_extended_error = 0;
// The form now being shown, or null. GetOpenFileNameW puts the previous value back afterwards, so
// a nested dialog hands over to the outer one again.
TForm* g_open_form = nullptr;

struct filter_entry {
  String Description;
  String Masks; // "*.txt;*.log"
};

struct folder_entry {
  String Name;
  bool Folder = false;
  std::uintmax_t Size = 0;
  TDateTime Modified = 0;
};

fs::path path_of(const String& APath) { return fs::path(StringToUTF8(APath)); }
String string_of(const fs::path& APath) { return UTF8ToString(APath.string()); }

// A path made whole: relative names start at AFolder, "~" is the home folder, "." and ".."
// are resolved and no separator is left at the end (but for the root).
String combine_path(const String& AFolder, const String& AName) {
  String name = Trim(AName);
  String path;
  if (!name.empty() && name[0] == u'/') {
    path = name;
  } else if (!name.empty() && name[0] == u'~' && (name.size() == 1 || name[1] == u'/')) {
    // Without HOME, "~/x" becomes "//x", and the split below drops the empty part. "~name" does
    // not come here: it counts as a relative name.
    const char* home = std::getenv("HOME");
    path = UTF8ToString(home ? home : "/") + name.substr(1);
  } else {
    path = AFolder + u"/" + name;
  }
  // Works on the text alone, without asking the disk, so links are not followed. "/home/a" with
  // "../b//./c" gives "/home/b/c", and ".." at the root has nothing to remove and stays there.
  std::vector<String> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'/', start);
    if (end == String::npos) end = path.size();
    String part = path.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  String result;
  for (const String& part : parts) result += u"/" + part;
  return result.empty() ? String(u"/") : result;
}

String parent_of(const String& AFolder) { return combine_path(AFolder, u".."); }

String name_part(const String& APath) {
  std::size_t slash = APath.rfind(u'/');
  return slash == String::npos ? APath : APath.substr(slash + 1);
}

// One pattern against a name, without regard to case; "*" and "?" as wildcards.
bool match_pattern(StringView AName, StringView APattern) {
  // Keeps one point to return to: starP is the last star met and starN the place in the name where
  // its match ends. On a mismatch the star takes one more character and matching resumes behind
  // it. For "a.b.c" against "*.c" the star first takes "a", fails at "b", and ends up taking
  // "a.b".
  std::size_t n = 0, p = 0, starP = String::npos, starN = 0;
  while (n < AName.size()) {
    if (p < APattern.size() && (APattern[p] == u'?' || std::towlower(APattern[p]) == std::towlower(AName[n]))) {
      ++n;
      ++p;
    } else if (p < APattern.size() && APattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != String::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < APattern.size() && APattern[p] == u'*') ++p;
  // The name is used up, so only the rest of the pattern decides: "a*" accepts "a" because a star
  // may stand for nothing, while "a?" does not.
  return p == APattern.size();
}

// Masks are separated by ";" and one match is enough. No masks at all accept every name, but an
// empty piece between two separators accepts nothing.
bool matches_masks(const String& AName, const String& AMasks) {
  String masks = Trim(AMasks);
  if (masks.empty()) return true;
  std::size_t start = 0;
  while (start <= masks.size()) {
    std::size_t end = masks.find(u';', start);
    if (end == String::npos) end = masks.size();
    String mask = Trim(masks.substr(start, end - start));
    // "*.*" is every file, with a dot in its name or not.
    if (mask == u"*.*" || mask == u"*" || (!mask.empty() && match_pattern(AName, mask))) return true;
    start = end + 1;
  }
  return false;
}

bool has_wildcard(const String& AText) { return AText.find_first_of(u"*?") != String::npos; }

TDateTime local_time_of(fs::file_time_type ATime) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::file_clock::to_sys(ATime).time_since_epoch())
                     .count();
  // tm counts years from 1900 and months from 0, hence the offsets below. Its seconds may reach 60
  // for a leap second, which is taken as 59. Date and clock add up because a TDateTime holds whole
  // days plus the time of day as a fraction.
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  TDateTime date = 0, clock = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0, clock);
  return date + clock;
}

// The folder's subfolders and the files that pass the masks, folders first, each by name. False
// (with the reason) when the folder cannot be read.
bool read_folder(const String& AFolder, const String& AMasks, bool AHidden, std::vector<folder_entry>& AEntries,
                 String& AError) {
  std::error_code error;
  fs::directory_iterator it(path_of(AFolder), fs::directory_options::skip_permission_denied, error);
  if (error) {
    AError = UTF8ToString(error.message());
    return false;
  }
  // Cleared only after the folder has opened, so a failed call leaves the caller's list as it was.
  AEntries.clear();
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    folder_entry entry;
    entry.Name = string_of(it->path().filename());
    if (!AHidden && !entry.Name.empty() && entry.Name[0] == u'.') continue;
    std::error_code statError;
    // Masks are applied to files alone, so subfolders can be reached under every filter. An entry
    // whose kind cannot be found out is treated as a file.
    entry.Folder = it->is_directory(statError);
    if (!entry.Folder) {
      if (!matches_masks(entry.Name, AMasks)) continue;
      entry.Size = it->file_size(statError);
      if (statError) entry.Size = 0;
    }
    auto written = it->last_write_time(statError);
    // 0 stands for an unknown time; Fill then leaves the date cell blank.
    entry.Modified = statError ? 0 : local_time_of(written);
    AEntries.push_back(entry);
  }
  // Names that differ only in case compare equal as text, so the plain comparison decides between
  // them and the order does not depend on how the disk lists them.
  std::sort(AEntries.begin(), AEntries.end(), [](const folder_entry& A, const folder_entry& B) {
    if (A.Folder != B.Folder) return A.Folder;
    int byText = AnsiCompareText(A.Name, B.Name);
    return byText != 0 ? byText < 0 : A.Name < B.Name;
  });
  return true;
}

String size_text(std::uintmax_t ABytes) {
  // Rounds up, so 1 byte and 1024 bytes both show as 1 KB, 1025 bytes as 2 KB and an empty file as
  // 0 KB.
  std::uintmax_t kilobytes = (ABytes + 1023) / 1024;
  return Format(u"%.0n KB", {static_cast<double>(kilobytes)});
}

std::vector<filter_entry> parse_filter_list(LPCWSTR AFilter) {
  std::vector<filter_entry> filters;
  if (!AFilter) return filters;
  const char16_t* p = AFilter;
  // Each round takes two strings, the description and its masks, and steps over the 0 behind each.
  // An empty description ends the list.
  while (*p) {
    String description = p;
    p += description.size() + 1;
    String masks = p;
    p += masks.size() + 1;
    filters.push_back({description, masks});
    // Empty masks may mean that the 0 just passed was the list's last, so reading on could leave
    // the buffer. The entry is kept, and its empty masks accept every file.
    if (masks.empty()) break;
  }
  return filters;
}

// The request taken out of an OPENFILENAMEW as copies, so the form does not depend on the caller's
// pointers while it is shown.
struct open_settings {
  String Title;
  String Folder;
  String FileName;
  std::vector<filter_entry> Filters;
  int FilterIndex = 0; // 0-based
  DWORD Flags = 0;
  String DefaultExt;
};

// The dialog's form; the controls carry names so tests can find them.
class TOpenDialogForm : public TForm {
  KX_CLASS(TOpenDialogForm, TForm)
  TOpenDialogForm(TComponent* AOwner, const open_settings& ASettings);

  // The full path set by Accept. It stays empty until then, which GetOpenFileNameW takes as
  // nothing chosen.
  String Result;
  // 0-based and kept within FSettings.Filters, since CurrentMasks indexes with it unchecked.
  // GetOpenFileNameW reads it back once the form has closed.
  int FilterIndex = 0;

private:
  template <class T> T* Make(const char16_t* AName, int X, int Y, int W, int H, TAnchors AAnchors) {
    // The form is both owner and parent, so the controls go with it and the class needs no
    // destructor for them.
    T* control = NewObject<T>(this);
    control->SetName(AName);
    control->SetBounds(X, Y, W, H);
    control->SetAnchors(AAnchors);
    control->SetParent(this);
    return control;
  }
  bool Navigate(const String& AFolder);
  void Fill();
  String CurrentMasks() const;
  void Accept(const String& APath);
  void Warn(const String& AText);
  const folder_entry* SelectedEntry();

  void OpenClick(TObject* ASender);
  void UpClick(TObject* ASender);
  void ListDblClick(TObject* ASender);
  void ListSelectItem(TObject* ASender, TListItem* AItem, bool ASelected);
  void FilterSelect(TObject* ASender);

  open_settings FSettings;
  String FFolder;
  // A pattern typed into the name box. While it is not empty it replaces the chosen filter's
  // masks; choosing a filter clears it.
  String FCustomMask;
  // Row i of the list shows entry i, and the selection code depends on that. Whoever replaces the
  // entries must call Fill as well, as Navigate does.
  std::vector<folder_entry> FEntries;
  TEdit* FFolderEdit;
  TListView* FList;
  TEdit* FNameEdit;
  TComboBox* FFilterCombo;
};

KX_CLASS_INFO(TOpenDialogForm) {}

TOpenDialogForm::TOpenDialogForm(TComponent* AOwner, const open_settings& ASettings)
    : TForm(AOwner), FilterIndex(ASettings.FilterIndex), FSettings(ASettings) {
  SetCaption(ASettings.Title.empty() ? String(u"Open") : ASettings.Title);
  SetBorderStyle((ASettings.Flags & OFN_ENABLESIZING) ? bsSizeable : bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  // The bounds below are laid out for this client size, so it is set before the anchored controls
  // are made. The list, for example, ends at 8 + 504 = 512 and keeps 8 pixels to the right edge.
  SetClientWidth(520);
  SetClientHeight(334);
  TAnchors topWide{akLeft, akTop, akRight}, topRight{akTop, akRight}, all{akLeft, akTop, akRight, akBottom};
  TAnchors bottomLeft{akLeft, akBottom}, bottomWide{akLeft, akRight, akBottom}, bottomRight{akRight, akBottom};

  auto* lookIn = Make<TLabel>(u"LookInLabel", 8, 12, 70, 15, {akLeft, akTop});
  lookIn->SetCaption(u"Look &in:");
  FFolderEdit = Make<TEdit>(u"FolderEdit", 90, 8, 370, 21, topWide);
  lookIn->SetFocusControl(FFolderEdit);
  auto* up = Make<TButton>(u"UpButton", 468, 6, 44, 25, topRight);
  up->SetCaption(u"&Up");
  up->SetOnClick(TNotifyEvent(this, &TOpenDialogForm::UpClick));

  FList = Make<TListView>(u"FileList", 8, 38, 504, 218, all);
  FList->SetViewStyle(vsReport);
  FList->SetRowSelect(true);
  FList->SetHideSelection(false);
  FList->SetReadOnly(true);
  const struct {
    const char16_t* Caption;
    int Width;
    TAlignment Alignment;
  } columns[] = {{u"Name", 210, taLeftJustify},
                 {u"Size", 70, taRightJustify},
                 {u"Type", 60, taLeftJustify},
                 {u"Date modified", 140, taLeftJustify}};
  for (const auto& c : columns) {
    TListColumn* column = FList->GetColumns()->Add();
    column->SetCaption(c.Caption);
    column->SetWidth(c.Width);
    column->SetAlignment(c.Alignment);
  }
  FList->SetOnDblClick(TNotifyEvent(this, &TOpenDialogForm::ListDblClick));
  FList->SetOnSelectItem(TLVSelectItemEvent(this, &TOpenDialogForm::ListSelectItem));

  auto* nameLabel = Make<TLabel>(u"FileNameLabel", 8, 270, 88, 15, bottomLeft);
  nameLabel->SetCaption(u"File &name:");
  FNameEdit = Make<TEdit>(u"FileNameEdit", 100, 266, 320, 21, bottomWide);
  nameLabel->SetFocusControl(FNameEdit);
  auto* open = Make<TButton>(u"OpenButton", 432, 264, 80, 25, bottomRight);
  open->SetCaption(u"&Open");
  // Enter presses this button from the edit boxes and the list too, which is why OpenClick asks
  // which control is active.
  open->SetDefault(true);
  open->SetOnClick(TNotifyEvent(this, &TOpenDialogForm::OpenClick));

  auto* typeLabel = Make<TLabel>(u"FilterLabel", 8, 300, 88, 15, bottomLeft);
  typeLabel->SetCaption(u"Files of &type:");
  FFilterCombo = Make<TComboBox>(u"FilterCombo", 100, 296, 320, 21, bottomWide);
  FFilterCombo->SetStyle(csDropDownList);
  typeLabel->SetFocusControl(FFilterCombo);
  auto* cancel = Make<TButton>(u"CancelButton", 432, 296, 80, 25, bottomRight);
  cancel->SetCaption(u"Cancel");
  cancel->SetCancel(true);
  // Needs no click handler: the modal result alone ends ShowModal, and GetOpenFileNameW drops any
  // result but mrOk.
  cancel->SetModalResult(mrCancel);

  // With at least one filter the upper bound of the clamp below cannot fall under 0, and
  // CurrentMasks has an entry to read. Index 7 with three filters becomes 2.
  if (FSettings.Filters.empty()) FSettings.Filters.push_back({u"All files (*.*)", u"*.*"});
  for (const auto& filter : FSettings.Filters) FFilterCombo->GetItems()->Add(filter.Description);
  FilterIndex = std::clamp(FilterIndex, 0, static_cast<int>(FSettings.Filters.size()) - 1);
  FFilterCombo->SetItemIndex(FilterIndex);
  FFilterCombo->SetOnSelect(TNotifyEvent(this, &TOpenDialogForm::FilterSelect));

  FNameEdit->SetText(FSettings.FileName);
  // Comes after the filters and FilterIndex are settled, because Navigate lists through
  // CurrentMasks. A start folder that cannot be read gives way to the root.
  if (!Navigate(FSettings.Folder)) Navigate(u"/");
  FNameEdit->SetTabOrder(0);
}

String TOpenDialogForm::CurrentMasks() const {
  if (!FCustomMask.empty()) return FCustomMask;
  return FSettings.Filters[static_cast<std::size_t>(FilterIndex)].Masks;
}

// Reads into a local list first, so on failure the folder, the entries and the rows stay as they
// were. AFolder has to be a whole path as combine_path makes it, since UpClick and OpenClick
// compare FFolder as text.
bool TOpenDialogForm::Navigate(const String& AFolder) {
  std::vector<folder_entry> entries;
  String error;
  if (!read_folder(AFolder, CurrentMasks(), (FSettings.Flags & OFN_FORCESHOWHIDDEN) != 0, entries, error)) {
    // The box takes the form's window as its owner, so before there is one the failure is reported
    // by the return value alone.
    if (HandleAllocated()) Warn(AFolder + u"\n" + error);
    return false;
  }
  FFolder = AFolder;
  FEntries = std::move(entries);
  FFolderEdit->SetText(FFolder);
  Fill();
  return true;
}

void TOpenDialogForm::Fill() {
  TListItems* items = FList->GetItems();
  items->BeginUpdate();
  items->Clear();
  for (const folder_entry& entry : FEntries) {
    TListItem* item = items->Add();
    item->SetCaption(entry.Name);
    // The caption fills the first column; the subitems follow in the order of the remaining ones:
    // size, type, date.
    item->GetSubItems()->Add(entry.Folder ? String() : size_text(entry.Size));
    item->GetSubItems()->Add(entry.Folder ? u"Folder" : u"File");
    item->GetSubItems()->Add(entry.Modified > 0 ? FormatDateTime(u"ddddd t", entry.Modified) : String());
  }
  items->EndUpdate();
}

// The pointer leads into FEntries and is good only until the next Navigate replaces them. Null
// when no row is selected or the index has no entry.
const folder_entry* TOpenDialogForm::SelectedEntry() {
  TListItem* item = FList->GetSelected();
  if (!item) return nullptr;
  int index = item->GetIndex();
  return index >= 0 && index < static_cast<int>(FEntries.size()) ? &FEntries[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

void TOpenDialogForm::Warn(const String& AText) {
  MessageBoxW(GetHandle(), AText.c_str(), GetCaption().c_str(), MB_OK | MB_ICONWARNING);
}

void TOpenDialogForm::Accept(const String& APath) {
  Result = APath;
  SetModalResult(mrOk);
}

void TOpenDialogForm::UpClick(TObject*) {
  // The root is its own parent, so there Up would merely list the same folder again.
  if (FFolder != u"/") Navigate(parent_of(FFolder));
}

void TOpenDialogForm::FilterSelect(TObject*) {
  // No selection is index -1, which counts as the first filter. The typed pattern has to go before
  // Navigate, or it would still override the new filter.
  FilterIndex = std::max(0, FFilterCombo->GetItemIndex());
  FCustomMask.clear();
  Navigate(FFolder);
}

void TOpenDialogForm::ListSelectItem(TObject*, TListItem* AItem, bool ASelected) {
  // The event also comes for the row that loses the selection. Selecting a folder leaves the name
  // box alone, so a typed name survives.
  if (!ASelected || !AItem) return;
  int index = AItem->GetIndex();
  if (index >= 0 && index < static_cast<int>(FEntries.size()) && !FEntries[static_cast<std::size_t>(index)].Folder)
    FNameEdit->SetText(FEntries[static_cast<std::size_t>(index)].Name);
}

// A folder opens, a file is chosen.
void TOpenDialogForm::ListDblClick(TObject*) {
  const folder_entry* entry = SelectedEntry();
  if (!entry) return;
  // The path is made before Navigate, which replaces the entries that entry points into.
  String path = combine_path(FFolder, entry->Name);
  if (entry->Folder)
    Navigate(path);
  else
    Accept(path);
}

void TOpenDialogForm::OpenClick(TObject*) {
  // Enter in the folder box goes where it says.
  if (GetActiveControl() == FFolderEdit && combine_path(FFolder, FFolderEdit->GetText()) != FFolder) {
    // Reached only when the box names something other than the current folder; an unedited box
    // falls through to the file name below. A file's path typed here is chosen at once.
    String path = combine_path(FFolder, FFolderEdit->GetText());
    std::error_code error;
    if (fs::is_directory(path_of(path), error))
      Navigate(path);
    else if (fs::is_regular_file(path_of(path), error))
      Accept(path);
    else
      Warn(u"The folder \"" + path + u"\" does not exist.");
    return;
  }
  const folder_entry* selected = SelectedEntry();
  String name = Trim(FNameEdit->GetText());
  // A highlighted folder opens if the list has the focus or no name is given. Otherwise the name
  // in the box wins over the highlight.
  if (selected && selected->Folder && (GetActiveControl() == FList || name.empty())) {
    Navigate(combine_path(FFolder, selected->Name));
    return;
  }
  if (name.empty()) return;
  String path = combine_path(FFolder, name);
  std::error_code error;
  // Tested before the wildcards, so a folder with "*" in its name can still be entered. The name
  // is cleared only after a successful move, so it can be corrected otherwise.
  if (fs::is_directory(path_of(path), error)) {
    if (Navigate(path)) FNameEdit->SetText(String());
    return;
  }
  if (has_wildcard(name)) {
    // A pattern lists what it matches, in its folder.
    String folder = combine_path(FFolder, name + u"/..");
    FCustomMask = name_part(path);
    if (!Navigate(folder)) FCustomMask.clear();
    return;
  }
  // "report" with the extension "txt" becomes "report.txt" if that file exists or if neither does;
  // it stays "report" when only that exists. A dot anywhere in the name keeps it as typed.
  if (!FSettings.DefaultExt.empty() && name_part(path).find(u'.') == String::npos) {
    String withExt = path + u"." + FSettings.DefaultExt;
    if (fs::exists(path_of(withExt), error) || !fs::exists(path_of(path), error)) path = withExt;
  }
  if (fs::is_regular_file(path_of(path), error)) {
    Accept(path);
    return;
  }
  if (FSettings.Flags & OFN_FILEMUSTEXIST) {
    Warn(name_part(path) + u"\nFile not found.\nCheck the file name and try again.");
    return;
  }
  // A new file name passes as long as its folder exists. Without this flag and OFN_FILEMUSTEXIST,
  // a path with nothing behind it is accepted too.
  if ((FSettings.Flags & OFN_PATHMUSTEXIST) && !fs::is_directory(path_of(parent_of(path)), error)) {
    Warn(name_part(path) + u"\nPath does not exist.\nCheck the path and try again.");
    return;
  }
  Accept(path);
}

String current_folder() {
  std::error_code error;
  fs::path current = fs::current_path(error);
  return error ? String(u"/") : string_of(current);
}

} // namespace

TForm* detail::open_dialog_form() { return g_open_form; }

DWORD CommDlgExtendedError() { return g_extended_error; }

BOOL GetOpenFileNameW(LPOPENFILENAMEW AInfo) {
  g_extended_error = 0;
  if (!AInfo || AInfo->lStructSize != sizeof(OPENFILENAMEW)) {
    g_extended_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  // The buffer carries the initial name in and the chosen path out, so the call cannot do without
  // it.
  if (!AInfo->lpstrFile || AInfo->nMaxFile == 0) {
    g_extended_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  open_settings settings;
  settings.Title = AInfo->lpstrTitle ? String(AInfo->lpstrTitle) : String();
  settings.Filters = parse_filter_list(AInfo->lpstrFilter);
  // The caller counts filters from 1 and 0 means no choice: 3 becomes 2, while 1 and 0 both become
  // 0. The form's constructor limits the upper end.
  settings.FilterIndex = AInfo->nFilterIndex > 0 ? static_cast<int>(AInfo->nFilterIndex) - 1 : 0;
  settings.Flags = AInfo->Flags;
  settings.DefaultExt = AInfo->lpstrDefExt ? String(AInfo->lpstrDefExt) : String();
  String initial = AInfo->lpstrFile;
  String folder = AInfo->lpstrInitialDir && *AInfo->lpstrInitialDir ? String(AInfo->lpstrInitialDir) : String();
  String current = current_folder();
  // A name given with its folder opens that folder.
  if (!initial.empty() && initial.find(u'/') != String::npos) {
    // The name is relative to the initial folder, and that to the current one. From "/home/a" with
    // "docs" and "../x.txt" the folder becomes "/home/a" and the name "x.txt".
    String full = combine_path(folder.empty() ? current : combine_path(current, folder), initial);
    folder = parent_of(full);
    initial = name_part(full);
  }
  settings.Folder = combine_path(current, folder.empty() ? String(u".") : folder);
  settings.FileName = initial;

  auto* form = NewObject<TOpenDialogForm>(Application, settings);
  TForm* outer = g_open_form;
  g_open_form = form;
  int result = mrNone;
  try {
    result = form->ShowModal();
  } catch (...) {
    // Put back before the form is freed, so open_dialog_form does not hand out a form that is
    // going away. The exception then travels on to the caller.
    g_open_form = outer;
    form->Free();
    throw;
  }
  g_open_form = outer;
  // Copied out first, since Free ends the form and its members.
  String path = form->Result;
  int filterIndex = form->FilterIndex;
  form->Free();
  if (result != mrOk || path.empty()) return FALSE;
  // The ending 0 needs room as well: a path of 259 characters takes a buffer of 260. If it does
  // not fit, the needed size goes into the buffer's first WORD, capped at 0xFFFF.
  if (path.size() + 1 > AInfo->nMaxFile) {
    g_extended_error = FNERR_BUFFERTOOSMALL;
    if (AInfo->nMaxFile >= 2) *reinterpret_cast<WORD*>(AInfo->lpstrFile) = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
    return FALSE;
  }
  std::copy(path.begin(), path.end(), AInfo->lpstrFile);
  AInfo->lpstrFile[path.size()] = 0;
  std::size_t slash = path.rfind(u'/');
  // Offsets count characters from the start of the path: "/home/a/x.txt" gives 8 for the name and
  // 10 for the extension. A dot before the last slash belongs to a folder, so "/a.b/c" has
  // extension offset 0.
  AInfo->nFileOffset = static_cast<WORD>(slash == String::npos ? 0 : slash + 1);
  std::size_t dot = path.rfind(u'.');
  AInfo->nFileExtension = static_cast<WORD>(dot == String::npos || dot < AInfo->nFileOffset ? 0 : dot + 1);
  AInfo->nFilterIndex = static_cast<DWORD>(filterIndex + 1);
  if (AInfo->lpstrFileTitle && AInfo->nMaxFileTitle > 0) {
    String title = path.substr(AInfo->nFileOffset);
    // The title is cut to fit with its ending 0: room for 4 characters turns "x.txt" into "x.t".
    std::size_t n = std::min<std::size_t>(title.size(), AInfo->nMaxFileTitle - 1);
    std::copy(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(n), AInfo->lpstrFileTitle);
    AInfo->lpstrFileTitle[n] = 0;
  }
  return TRUE;
}

// --- the component ---------------------------------------------------------------------------------------

KX_CLASS_INFO(TCommonDialog) {
  C.Property(u"Ctl3D", &TCommonDialog::GetCtl3D, &TCommonDialog::SetCtl3D).Default(true);
  C.Property(u"HelpContext", &TCommonDialog::GetHelpContext, &TCommonDialog::SetHelpContext).Default(0);
  C.Property(u"OnClose", &TCommonDialog::GetOnClose, &TCommonDialog::SetOnClose);
  C.Property(u"OnShow", &TCommonDialog::GetOnShow, &TCommonDialog::SetOnShow);
}
KX_CLASS_INFO(TOpenDialog) {
  C.Property(u"DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt);
  C.Property(u"FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName);
  C.Property(u"Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter);
  // Filters count from 1 here, as in OPENFILENAMEW, so 1 is the first one.
  C.Property(u"FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  C.Property(u"InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir);
  C.Property(u"Options", &TOpenDialog::GetOptions, &TOpenDialog::SetOptions);
  C.Property(u"Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) { FFiles = NewObject<TStringList>(); }

TOpenDialog::~TOpenDialog() { FreeAndNil(FFiles); }

// Runs the dialog and takes over its answer. On cancel or failure it returns false and leaves the
// file name, the filter index and the file list unchanged.
bool TOpenDialog::Execute() {
  static const std::pair<TOpenOption, DWORD> flags[] = {
      {ofReadOnly, OFN_READONLY},         {ofHideReadOnly, OFN_HIDEREADONLY},
      {ofNoChangeDir, OFN_NOCHANGEDIR},   {ofShowHelp, OFN_SHOWHELP},
      {ofNoValidate, OFN_NOVALIDATE},     {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
      {ofPathMustExist, OFN_PATHMUSTEXIST}, {ofFileMustExist, OFN_FILEMUSTEXIST},
      {ofCreatePrompt, OFN_CREATEPROMPT}, {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
      {ofEnableSizing, OFN_ENABLESIZING}, {ofForceShowHidden, OFN_FORCESHOWHIDDEN},
  };
  // "Description|masks|..." becomes the platform's list of strings ended by a 0 each.
  String filter = FFilter;
  for (char16_t& c : filter)
    if (c == u'|') c = 0;
  // One 0 ends the last masks, the other is the empty string that ends the list. An empty filter
  // stays empty and is passed as null below.
  if (!filter.empty()) filter.append(2, u'\0');
  // At least 0x8000 characters, or more if the present name needs them with its ending 0. The zero
  // fill terminates the copied name.
  std::vector<WCHAR> file(std::max<std::size_t>(FFileName.size() + 1, 0x8000), 0);
  std::copy(FFileName.begin(), FFileName.end(), file.begin());
  OPENFILENAMEW info{};
  info.lStructSize = sizeof info;
  // Asks for the handle only if the window already exists, so that opening the dialog does not
  // create it.
  if (Application && Application->GetMainForm() && Application->GetMainForm()->HandleAllocated())
    info.hwndOwner = Application->GetMainForm()->GetHandle();
  info.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  info.nFilterIndex = static_cast<DWORD>(FFilterIndex);
  info.lpstrFile = file.data();
  info.nMaxFile = static_cast<DWORD>(file.size());
  info.lpstrInitialDir = FInitialDir.empty() ? nullptr : FInitialDir.c_str();
  info.lpstrTitle = FTitle.empty() ? nullptr : FTitle.c_str();
  info.lpstrDefExt = FDefaultExt.empty() ? nullptr : FDefaultExt.c_str();
  info.Flags = OFN_EXPLORER;
  for (const auto& [option, flag] : flags)
    if (FOptions.Contains(option)) info.Flags |= flag;
  DoShow();
  BOOL chosen = FALSE;
  try {
    chosen = GetOpenFileNameW(&info);
  } catch (...) {
    // DoClose runs on this path too, so a DoShow that returned is matched by one DoClose even when
    // the dialog throws.
    DoClose();
    throw;
  }
  DoClose();
  if (!chosen) return false;
  FFileName = file.data();
  FFilterIndex = static_cast<int>(info.nFilterIndex);
  FFiles->Clear();
  FFiles->Add(FFileName);
  return true;
}
