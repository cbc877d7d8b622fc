// The in-process clipboard: one set of formats and an owner, open by one window at a time. Text
// is offered in both forms: CF_UNICODETEXT (UTF-16) and CF_TEXT (the ANSI code page, UTF-8).

#include <cstring>

#include "platform/win/display.h"
#include "platform/win/internal.h"

namespace {

using namespace kx::win::detail;

// Stores clipboard handles by format in one shared record and converts text between its forms on
// request. A writer opens the clipboard, empties it to become owner, sets data and closes it;
// opened_here enforces the opening by the calling thread. A null handle marks a format the owner
// renders later, when GetClipboardData sends WM_RENDERFORMAT. The record is touched under
// state_lock, but window messages go out with the lock released, because their handlers may call
// back into these functions. When another application owns the desktop clipboard, its text
// replaces the stored data.
struct ClipboardState {
  bool Open = false;
  DWORD OpenThread = 0;
  HWND OpenWindow = nullptr;
  HWND Owner = nullptr;
  std::vector<std::pair<UINT, HANDLE>> Data; // a null handle: rendered on request by the owner
  DWORD Sequence = 1;
};

ClipboardState& clipboard() {
  static auto* state = new ClipboardState;
  return *state;
}

// Call with state_lock held. On failure the error code is already set, so callers simply return.
bool opened_here() {
  ClipboardState& c = clipboard();
  if (c.Open && c.OpenThread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

// Null means the format is absent, while a pointer to a null handle means it is promised but not
// rendered. The pointer reaches into Data and goes stale once an entry is added or removed.
HANDLE* slot(UINT AFormat) {
  for (auto& [format, data] : clipboard().Data)
    if (format == AFormat) return &data;
  return nullptr;
}

bool is_text(UINT AFormat) {
  return AFormat == CF_TEXT || AFormat == CF_UNICODETEXT || AFormat == CF_OEMTEXT;
}

// Skips promised but unrendered forms, so it can return null although a text format is listed.
HANDLE text_source() {
  for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    if (HANDLE* data = slot(format); data && *data) return *data;
  return nullptr;
}

// Converts the stored text into the asked form, as a new block the clipboard owns.
HANDLE synthesize(UINT AFormat) {
  HANDLE source = nullptr;
  UINT source_format = 0;
  // UTF-16 is preferred, so the other forms are made from it whenever it is present.
  for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    if (HANDLE* data = slot(format); data && *data) {
      source = *data;
      source_format = format;
      break;
    }
  if (!source) return nullptr;
  auto* bytes = static_cast<const char*>(GlobalLock(source));
  SIZE_T size = GlobalSize(source);
  HANDLE result = nullptr;
  if (bytes) {
    if (source_format == CF_UNICODETEXT) {
      auto* chars = reinterpret_cast<const char16_t*>(bytes);
      // Stops at a terminator or at the end of the block: in 5 bytes without a terminator it reads
      // two characters and leaves the odd byte.
      std::size_t length = 0;
      while (length * 2 + 1 < size && chars[length]) ++length;
      std::string text = StringToUTF8(StringView(chars, length));
      result = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
      if (auto* out = static_cast<char*>(GlobalLock(result))) {
        std::memcpy(out, text.c_str(), text.size() + 1);
        GlobalUnlock(result);
      }
    } else {
      // Bounded by the block size, since the data may lack a terminator.
      std::size_t length = strnlen(bytes, size);
      String text = UTF8ToString(std::string_view(bytes, length));
      if (AFormat == CF_UNICODETEXT) {
        result = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
        if (auto* out = static_cast<char16_t*>(GlobalLock(result))) {
          std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
          GlobalUnlock(result);
        }
      } else {
        // CF_TEXT and CF_OEMTEXT share one encoding here, so the bytes are copied without
        // conversion.
        result = GlobalAlloc(GMEM_MOVEABLE, length + 1);
        if (auto* out = static_cast<char*>(GlobalLock(result))) {
          std::memcpy(out, bytes, length);
          out[length] = 0;
          GlobalUnlock(result);
        }
      }
    }
    GlobalUnlock(source);
  }
  // Stored beside the source, so the next request finds it ready and emptying the clipboard frees
  // it.
  if (result) clipboard().Data.emplace_back(AFormat, result);
  return result;
}

// Whether another application owns the desktop's clipboard; asked before taking the lock, since
// the display may have to ask its server.
bool foreign_owner() { return kx::win::CurrentDisplay().ForeignClipboard(); }

std::vector<UINT> available_formats(bool AForeign) {
  // Foreign content is offered as text in its three forms, without looking at what is stored here.
  if (AForeign) return {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT};
  std::vector<UINT> list;
  for (auto& [format, data] : clipboard().Data) list.push_back(format);
  // A promised text form counts as well. With just CF_TEXT stored, the list becomes CF_TEXT,
  // CF_UNICODETEXT, CF_OEMTEXT.
  if (text_source() || slot(CF_UNICODETEXT) || slot(CF_TEXT))
    for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
      if (std::find(list.begin(), list.end(), format) == list.end()) list.push_back(format);
  return list;
}

} // namespace

BOOL OpenClipboard(HWND AOwner) {
  StateGuard guard(state_lock());
  ClipboardState& c = clipboard();
  // The same thread may open again with the same window. Openings are not counted, so one
  // CloseClipboard ends them all.
  if (c.Open && (c.OpenThread != GetCurrentThreadId() || c.OpenWindow != AOwner)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.Open = true;
  c.OpenThread = GetCurrentThreadId();
  c.OpenWindow = AOwner;
  return TRUE;
}

BOOL CloseClipboard() {
  StateGuard guard(state_lock());
  if (!opened_here()) return FALSE;
  ClipboardState& c = clipboard();
  c.Open = false;
  c.OpenThread = 0;
  c.OpenWindow = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  HWND previous_owner;
  {
    StateGuard guard(state_lock());
    if (!opened_here()) return FALSE;
    previous_owner = clipboard().Owner;
  }
  // Sent before the data is freed and without the lock, so the old owner can still use the
  // clipboard functions in its handler.
  if (previous_owner && IsWindow(previous_owner)) SendMessageW(previous_owner, WM_DESTROYCLIPBOARD, 0, 0);
  {
    StateGuard guard(state_lock());
    ClipboardState& c = clipboard();
    for (auto& [format, data] : c.Data)
      if (data) GlobalFree(data);
    c.Data.clear();
    // Ownership passes to the window given to OpenClipboard, which is null if none was given.
    c.Owner = c.OpenWindow;
    c.Sequence++;
  }
  kx::win::CurrentDisplay().ClipboardClaimed();
  return TRUE;
}

HANDLE SetClipboardData(UINT AFormat, HANDLE AData) {
  StateGuard guard(state_lock());
  if (!opened_here()) return nullptr;
  ClipboardState& c = clipboard();
  if (is_text(AFormat)) {
    // New text replaces every stored form of the old one.
    for (auto it = c.Data.begin(); it != c.Data.end();)
      if (is_text(it->first) && it->first != AFormat) {
        if (it->second) GlobalFree(it->second);
        it = c.Data.erase(it);
      } else {
        ++it;
      }
  }
  if (HANDLE* existing = slot(AFormat)) {
    // The clipboard owns the handles it stores and frees a replaced one, except when the same
    // handle is set again.
    if (*existing && *existing != AData) GlobalFree(*existing);
    *existing = AData;
  } else {
    c.Data.emplace_back(AFormat, AData);
  }
  c.Sequence++;
  return AData;
}

HANDLE GetClipboardData(UINT AFormat) {
  // Asked first, because data still stored here would be out of date once another application has
  // copied.
  if (is_text(AFormat) && foreign_owner()) {
    {
      StateGuard guard(state_lock());
      // The opening is checked in a short lock of its own, so the display is not waited on while
      // the lock is held.
      if (!opened_here()) return nullptr;
    }
    String text;
    if (!kx::win::CurrentDisplay().ForeignClipboardText(text)) return nullptr;
    StateGuard guard(state_lock());
    // What was stored here belongs to an older copy; the other application's text replaces it.
    ClipboardState& c = clipboard();
    for (auto& [format, data] : c.Data)
      if (data) GlobalFree(data);
    c.Data.clear();
    // No owner remains, so nothing will be asked to render the imported text.
    c.Owner = nullptr;
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    if (auto* out = static_cast<char16_t*>(GlobalLock(block))) {
      std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
      GlobalUnlock(block);
    }
    c.Data.emplace_back(CF_UNICODETEXT, block);
    // The other forms are made from the block just stored, which synthesize finds as
    // CF_UNICODETEXT.
    return AFormat == CF_UNICODETEXT ? block : synthesize(AFormat);
  }
  HWND owner = nullptr;
  {
    StateGuard guard(state_lock());
    if (!opened_here()) return nullptr;
    if (HANDLE* data = slot(AFormat)) {
      // The handle stays the clipboard's property; the caller reads it but must not free it.
      if (*data) return *data;
      owner = clipboard().Owner;
    } else if (is_text(AFormat)) {
      return synthesize(AFormat);
    } else {
      return nullptr;
    }
  }
  // Delayed rendering: the owner puts the data now.
  if (owner && IsWindow(owner)) SendMessageW(owner, WM_RENDERFORMAT, AFormat, 0);
  StateGuard guard(state_lock());
  // Looked up afresh, since the owner's SetClipboardData may have moved the entries. If nothing
  // was rendered, the handle is still null.
  HANDLE* data = slot(AFormat);
  return data ? *data : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT AFormat) {
  // Asked before the lock is taken; the clipboard need not be open for this query.
  bool foreign = foreign_owner();
  StateGuard guard(state_lock());
  auto list = available_formats(foreign);
  return std::find(list.begin(), list.end(), AFormat) != list.end();
}

int CountClipboardFormats() {
  bool foreign = foreign_owner();
  StateGuard guard(state_lock());
  return static_cast<int>(available_formats(foreign).size());
}

UINT EnumClipboardFormats(UINT AFormat) {
  bool foreign = foreign_owner();
  StateGuard guard(state_lock());
  if (!opened_here()) return 0;
  auto list = available_formats(foreign);
  // Zero also marks the end of the list, so a cleared error code tells that apart from a failure.
  SetLastError(ERROR_SUCCESS);
  // Zero starts the walk; each later call passes the format returned before and gets the one after
  // it.
  if (AFormat == 0) return list.empty() ? 0 : list.front();
  auto it = std::find(list.begin(), list.end(), AFormat);
  return it == list.end() || it + 1 == list.end() ? 0 : *(it + 1);
}

UINT RegisterClipboardFormatW(LPCWSTR AName) {
  if (!AName || !*AName || IS_INTRESOURCE(AName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The number comes from the atom table that also serves window class names.
  return register_atom(AName);
}

int GetClipboardFormatNameW(UINT AFormat, LPWSTR AName, int AMaxCount) {
  String name;
  if (!AName || AMaxCount <= 0 || !atom_name(AFormat, name)) return 0;
  int count = std::min<int>(static_cast<int>(name.size()), AMaxCount - 1);
  std::memcpy(AName, name.data(), static_cast<std::size_t>(count) * sizeof(WCHAR));
  AName[count] = 0;
  return count;
}

HWND GetClipboardOwner() {
  StateGuard guard(state_lock());
  return clipboard().Owner;
}

HWND GetOpenClipboardWindow() {
  StateGuard guard(state_lock());
  // Null also when the clipboard was opened without a window, so it does not prove the clipboard
  // closed.
  return clipboard().Open ? clipboard().OpenWindow : nullptr;
}

DWORD GetClipboardSequenceNumber() {
  StateGuard guard(state_lock());
  return clipboard().Sequence;
}

namespace kx::win {

void DisplayClipboardLost() {
  HWND previous_owner;
  {
    StateGuard guard(state_lock());
    previous_owner = clipboard().Owner;
  }
  // The owner is told while its data still exists, with the lock released for its handler.
  if (previous_owner && IsWindow(previous_owner)) SendMessageW(previous_owner, WM_DESTROYCLIPBOARD, 0, 0);
  StateGuard guard(state_lock());
  ClipboardState& c = clipboard();
  for (auto& [format, data] : c.Data)
    if (data) GlobalFree(data);
  c.Data.clear();
  c.Owner = nullptr;
  // Counts as a change, so programs that compare sequence numbers notice the loss.
  c.Sequence++;
}

bool ClipboardTextForDisplay(String& AText) {
  StateGuard guard(state_lock());
  HANDLE* unicode = slot(CF_UNICODETEXT);
  // If the UTF-16 form is missing or merely promised, it is made from another stored text form;
  // the owner is not asked to render.
  HANDLE source = unicode && *unicode ? *unicode : synthesize(CF_UNICODETEXT);
  if (!source) return false;
  auto* chars = static_cast<const char16_t*>(GlobalLock(source));
  if (!chars) return false;
  // The limit is in characters, so text that fills its block without a terminator is still read to
  // the end and no further.
  std::size_t limit = GlobalSize(source) / sizeof(char16_t), length = 0;
  while (length < limit && chars[length]) ++length;
  AText.assign(chars, length);
  GlobalUnlock(source);
  return true;
}

} // namespace kx::win
