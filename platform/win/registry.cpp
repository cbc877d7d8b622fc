/*
 * Serves the registry functions from a tree of keys held in memory and backed by one text file,
 * with the current user as the only root. Apart from closing a handle, a call locks the store,
 * refreshes the tree from the file if that has changed, turns its handle into a key, and then
 * reads or changes that key. A change is saved before the call returns, so memory and file agree
 * between calls. Handles hold a path of names rather than a pointer, which lets them outlive a
 * reload of the tree. A file that can't be parsed makes these calls fail before they reach the
 * save, so it isn't overwritten.
 */
#include "platform/win/registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/HandleTable.h"
#include "platform/rtl/String.h"

namespace {

// The kernel's general error numbers, under names of their own here.
constexpr LSTATUS status_ok = 0;
constexpr LSTATUS status_not_found = 2;
constexpr LSTATUS status_access_denied = 5;
constexpr LSTATUS status_invalid_handle = 6;
constexpr LSTATUS status_invalid_parameter = 87;

// Only a to z are folded, so names that differ in the case of an accented letter are different
// names. The result doesn't depend on the locale, which keeps the sort order of the keys stable.
char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Orders names without regard to ASCII case, a shorter name before a longer one that starts with
// it: "ab" against "ABC" gives -1, "abc" against "ABC" gives 0. Both the lookups and the order of
// Keys rest on this, so the two must go on using the same comparison.
int compare_names(StringView A, StringView B) {
  std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i)
    if (fold(A[i]) != fold(B[i])) return fold(A[i]) < fold(B[i]) ? -1 : 1;
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

// One named piece of data. Data holds the raw bytes as the caller gave them, with strings as
// little-endian UTF-16 including any null. The type is a label that isn't checked against the
// bytes.
struct reg_value {
  String Name;
  DWORD Type = REG_NONE;
  std::vector<BYTE> Data;
};

// A node of the tree, which owns everything below it. Sub keys are held by pointer, so a reg_key*
// stays good when its siblings are inserted or moved. Values are held directly, so a reg_value* is
// good only until the list of values changes.
struct reg_key {
  String Name;
  std::vector<std::unique_ptr<reg_key>> Keys; // in name order
  std::vector<reg_value> Values;              // in the order they were made

  // Binary search, which works only while Keys is sorted by compare_names. Answers null if there
  // is no such key.
  reg_key* find_key(StringView AName) {
    auto at = std::lower_bound(Keys.begin(), Keys.end(), AName,
                               [](const auto& k, StringView n) { return compare_names(k->Name, n) < 0; });
    return at != Keys.end() && compare_names((*at)->Name, AName) == 0 ? at->get() : nullptr;
  }
  // Answers the existing key if the name is taken in any ASCII case, and that key keeps its first
  // spelling. Otherwise the new key goes in at its sorted place, not at the end, since find_key
  // depends on the order.
  reg_key* add_key(StringView AName) {
    if (reg_key* found = find_key(AName)) return found;
    auto at = std::lower_bound(Keys.begin(), Keys.end(), AName,
                               [](const auto& k, StringView n) { return compare_names(k->Name, n) < 0; });
    auto key = std::make_unique<reg_key>();
    key->Name = String(AName);
    return Keys.insert(at, std::move(key))->get();
  }
  // A linear search, as the values aren't sorted. The empty name is an ordinary match here and
  // stands for the key's default value.
  reg_value* find_value(StringView AName) {
    for (auto& value : Values)
      if (compare_names(value.Name, AName) == 0) return &value;
    return nullptr;
  }
};

// What a handle stands for: the names leading from the root to the key, and whether changes
// through it are allowed. An empty path is the root itself.
struct open_key {
  std::vector<String> Path;
  bool Writable = true;
};

// Empty parts are dropped, so leading, trailing and doubled backslashes don't matter: "\A\\B\"
// gives A and B. Null or empty text gives no parts, which callers take as the key of the handle
// itself.
std::vector<String> split_path(LPCWSTR ASubKey) {
  std::vector<String> parts;
  if (!ASubKey) return parts;
  String current;
  for (const char16_t* p = ASubKey; *p; ++p) {
    if (*p == u'\\') {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has no promised content, so it is cleared before the next part is
      // gathered.
      current.clear();
    } else {
      current.push_back(*p);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// --- the file ---------------------------------------------------------------------------------

constexpr const char* kHeader = "KXREG 1";

// Makes text fit for one field of a line. Spaces separate fields, line ends separate records and
// backslashes separate the parts of a path, so these are written as % and two hex digits, as are %
// itself and each byte outside printable ASCII. "a b" becomes "a%20b", and "é" becomes "%C3%A9".
std::string escape(StringView AText) {
  static const char* hex = "0123456789ABCDEF";
  std::string bytes = StringToUTF8(AText), out;
  for (unsigned char c : bytes) {
    if (c <= 0x20 || c >= 0x7F || c == '%' || c == '\\') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int hex_digit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                : -1;
}

// The reverse of escape, and strict: a cut-off or non-hex % sequence, or a raw space, control
// character or backslash, is refused. AOut is set only on success.
bool unescape(const std::string& AText, String& AOut) {
  std::string bytes;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char c = AText[i];
    if (c == '%') {
      // Both digits must be there: for "%4" i is 0 and the size is 2, so 0 + 2 >= 2 refuses it.
      if (i + 2 >= AText.size()) return false;
      int hi = hex_digit(AText[i + 1]), lo = hex_digit(AText[i + 2]);
      if (hi < 0 || lo < 0) return false;
      bytes += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (static_cast<unsigned char>(c) <= 0x20 || c == '\\') {
      return false;
    } else {
      bytes += c;
    }
  }
  AOut = UTF8ToString(bytes);
  return true;
}

// Tells whether a string value can be written as readable text: whole UTF-16 units, one null at
// the end and none before it. The reader puts exactly one null back, so data with a missing,
// doubled or embedded null would come back changed; such values are written as hex instead.
bool is_text(const reg_value& AValue) {
  if (AValue.Type != REG_SZ && AValue.Type != REG_EXPAND_SZ) return false;
  const auto& d = AValue.Data;
  if (d.size() < 2 || d.size() % 2 || d[d.size() - 1] || d[d.size() - 2]) return false;
  for (std::size_t i = 0; i + 2 < d.size(); i += 2)
    if (!d[i] && !d[i + 1]) return false;
  return true;
}

// Writes a key, its values and then its sub keys, depth first. The values must come before the sub
// keys, because the reader gives a value to the latest K line. A key without values still gets its
// K line, or it would be lost on reading. The root's path is empty.
void write_key(std::string& AOut, const reg_key& AKey, const std::string& APath) {
  AOut += "K " + APath + "\n";
  for (const auto& value : AKey.Values) {
    std::string name = escape(value.Name);
    if (is_text(value)) {
      String text;
      for (std::size_t i = 0; i + 2 < value.Data.size(); i += 2)
        text.push_back(static_cast<char16_t>(value.Data[i] | value.Data[i + 1] << 8));
      AOut += "S " + name + " " + std::to_string(value.Type) + " " + escape(text) + "\n";
    } else if (value.Type == REG_DWORD && value.Data.size() == 4) {
      // The last byte is widened before the shift, since a byte of 0x80 or more moved up by 24
      // bits would overflow a signed int.
      DWORD number = value.Data[0] | value.Data[1] << 8 | value.Data[2] << 16 | DWORD(value.Data[3]) << 24;
      AOut += "D " + name + " " + std::to_string(number) + "\n";
    } else {
      static const char* hex = "0123456789ABCDEF";
      std::string data;
      for (BYTE b : value.Data) data += {hex[b >> 4], hex[b & 15]};
      AOut += "V " + name + " " + std::to_string(value.Type) + " " + data + "\n";
    }
  }
  for (const auto& key : AKey.Keys)
    write_key(AOut, *key, APath.empty() ? escape(key->Name) : APath + "\\" + escape(key->Name));
}

// Keeps empty fields, which the format needs: a default value has an empty name, so "D  5" gives
// "D", "" and "5". There is at least one field even for an empty line, so the first may be read
// without a check.
std::vector<std::string> split_fields(const std::string& ALine) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t space = ALine.find(' ', start);
    fields.push_back(ALine.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  return fields;
}

// Takes plain decimal digits up to AMax, without sign or spaces. AOut is left alone on failure.
bool parse_number(const std::string& AText, unsigned long long AMax, unsigned long long& AOut) {
  if (AText.empty() || AText.size() > 20) return false;
  unsigned long long value = 0;
  for (char c : AText) {
    if (c < '0' || c > '9') return false;
    // Tested before multiplying, so the value can't wrap round. With AMax 4294967295 and 429496729
    // read so far, a next digit 5 passes, as (4294967295 - 5) / 10 is 429496729; a 6 lowers the
    // limit to 429496728 and is refused.
    if (value > (AMax - (c - '0')) / 10) return false;
    value = value * 10 + (c - '0');
  }
  AOut = value;
  return true;
}

// Rebuilds the tree under ARoot from what write_key wrote. One bad line fails the whole text, and
// ARoot may then be partly filled, so the caller has to discard it. Values before the first K line
// go to the root.
bool parse(const std::string& AText, reg_key& ARoot) {
  std::istringstream in(AText);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  reg_key* current = &ARoot;
  while (std::getline(in, line)) {
    auto fields = split_fields(line);
    if (fields[0] == "K" && fields.size() == 2) {
      // Paths in the file are full ones, so each K line starts again from the root.
      current = &ARoot;
      if (fields[1].empty()) continue;
      std::size_t start = 0;
      while (true) {
        std::size_t slash = fields[1].find('\\', start);
        String part;
        if (!unescape(fields[1].substr(start, slash == std::string::npos ? std::string::npos : slash - start),
                      part) ||
            part.empty())
          return false;
        // Keys missing along the path are made as they are met, so a parent needs no line of its
        // own ahead of its children.
        current = current->add_key(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
      }
      continue;
    }
    if (fields.size() < 3) return false;
    reg_value value;
    if (!unescape(fields[1], value.Name)) return false;
    unsigned long long number = 0;
    if (fields[0] == "S" && fields.size() == 4) {
      String text;
      if (!parse_number(fields[2], 0xFFFFFFFFull, number) || (number != REG_SZ && number != REG_EXPAND_SZ) ||
          !unescape(fields[3], text))
        return false;
      value.Type = static_cast<DWORD>(number);
      // Back to the bytes a caller would have stored, low byte first, followed by the null that
      // the text form leaves out.
      for (char16_t c : text) value.Data.insert(value.Data.end(), {BYTE(c), BYTE(c >> 8)});
      value.Data.insert(value.Data.end(), {0, 0});
    } else if (fields[0] == "D" && fields.size() == 3) {
      if (!parse_number(fields[2], 0xFFFFFFFFull, number)) return false;
      value.Type = REG_DWORD;
      // Low byte first, matching write_key: 258 becomes the bytes 2, 1, 0, 0.
      value.Data = {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)};
    } else if (fields[0] == "V" && fields.size() == 4) {
      if (!parse_number(fields[2], 0xFFFFFFFFull, number) || fields[3].size() % 2) return false;
      value.Type = static_cast<DWORD>(number);
      for (std::size_t i = 0; i < fields[3].size(); i += 2) {
        int hi = hex_digit(fields[3][i]), lo = hex_digit(fields[3][i + 1]);
        if (hi < 0 || lo < 0) return false;
        value.Data.push_back(static_cast<BYTE>(hi * 16 + lo));
      }
    } else {
      return false;
    }
    // If a name occurs twice in one key, the later line wins but keeps the place of the first.
    if (reg_value* existing = current->find_value(value.Name))
      *existing = std::move(value);
    else
      current->Values.push_back(std::move(value));
  }
  return true;
}

// The file named by KX_REGISTRY_FILE wins, then the configuration folder, then .config in the home
// folder, then the current folder. A variable that is set but empty counts as unset.
std::string registry_path() {
  if (const char* file = std::getenv("KX_REGISTRY_FILE"); file && *file) return file;
  std::string base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    base = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.config";
  else
    base = ".";
  return base + "/vashtrel/registry";
}

// Identifies one state of the file, so that a change by another process is noticed without reading
// the contents. The inode is part of it because a file replaced by renaming may have the same size
// and time. A missing file has the default stamp, and two such stamps are equal.
struct file_stamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  long long Seconds = 0;
  long Nanoseconds = 0;
  friend bool operator==(const file_stamp&, const file_stamp&) = default;
};

file_stamp stamp_of(const std::string& APath) {
  struct stat info {};
  file_stamp stamp;
  if (::stat(APath.c_str(), &info) != 0) return stamp;
  stamp.Exists = true;
  stamp.Device = info.st_dev;
  stamp.Inode = info.st_ino;
  stamp.Size = info.st_size;
  stamp.Seconds = info.st_mtim.tv_sec;
  stamp.Nanoseconds = info.st_mtim.tv_nsec;
  return stamp;
}

// --- the store ------------------------------------------------------------------------------

class registry_store {
public:
  // Callers hold this from before refresh until they are done with any key pointer. The methods
  // below don't lock it themselves, and it isn't recursive.
  std::mutex Mutex;

  // Brings the tree up to date and must come first in any call that looks at keys. It may replace
  // the whole tree, so a reg_key* from before it is no longer good. A missing or empty file is an
  // empty registry, not an error.
  LSTATUS refresh() {
    std::string path = registry_path();
    // The path is worked out on each call, so a change of the environment takes effect at once and
    // forces a reload.
    if (path != FPath) {
      FPath = path;
      FLoaded = false;
    }
    // The stamp is taken before the contents are read. If the file changes in between, the stored
    // stamp is the older one and the next call reads again.
    file_stamp now = stamp_of(FPath);
    // A bad file is remembered too: the error is repeated without parsing again until the stamp or
    // path changes or the cache is forgotten.
    if (FLoaded && now == FStamp) return FCorrupt ? ERROR_BADDB : status_ok;
    FRoot = std::make_unique<reg_key>();
    FCorrupt = false;
    FLoaded = true;
    FStamp = now;
    if (!now.Exists) return status_ok;
    std::ifstream in(FPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) FCorrupt = true;
    std::string data = text.str();
    if (!FCorrupt && !data.empty() && !parse(data, *FRoot)) FCorrupt = true;
    // Drops whatever was parsed before the bad line, so no half-read tree is left behind.
    if (FCorrupt) FRoot = std::make_unique<reg_key>();
    return FCorrupt ? ERROR_BADDB : status_ok;
  }

  // Writes the whole tree, whatever the size of the change. It needs a refresh that succeeded
  // under the same lock, which sets FPath and makes sure the tree stands for the file's present
  // contents.
  LSTATUS save() {
    std::string data = std::string(kHeader) + "\n";
    write_key(data, *FRoot, "");
    std::error_code ignored;
    std::filesystem::path path(FPath);
    // An error here is ignored because a folder that is really missing makes the write below fail,
    // and that is reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    try {
      AtomicWriteFile(UTF8ToString(FPath), data);
    } catch (...) {
      // The file keeps the truth: what failed to reach it is read back from it.
      FLoaded = false;
      return ERROR_WRITE_FAULT;
    }
    // Takes the stamp of our own write, so that the next refresh doesn't read it back.
    FStamp = stamp_of(FPath);
    return status_ok;
  }

  // Only marks the tree as stale; the next refresh rebuilds it. Open handles stay valid, as they
  // are kept apart from it.
  void forget() { FLoaded = false; }

  // The key a handle names (with the path that leads to it).
  LSTATUS key_of(HKEY AKey, reg_key*& AOut, open_key& AInfo) {
    if (AKey == HKEY_CURRENT_USER) {
      AInfo = {};
      AOut = FRoot.get();
      return status_ok;
    }
    auto number = HandleToNumber(AKey);
    // Numbers from here up are those of the predefined keys, of which only the current user exists
    // here. The others are reported as not found, which RegCreateKeyExW turns into access denied.
    if (number >= 0x80000000u) return status_not_found;
    auto found = FHandles.Find(static_cast<std::uint32_t>(number));
    if (!found) return status_invalid_handle;
    AInfo = *found;
    // Walks the path anew each time, since the tree may have been reloaded. If a part is gone the
    // key counts as deleted, yet the same handle works again once a key is made at that path.
    reg_key* key = FRoot.get();
    for (const String& part : AInfo.Path)
      if (!(key = key->find_key(part))) return ERROR_KEY_DELETED;
    AOut = key;
    return status_ok;
  }

  HKEY open_handle(open_key AInfo) {
    return HandleFromNumber<HKEY>(FHandles.Add(std::make_shared<open_key>(std::move(AInfo))));
  }
  bool close_handle(HKEY AKey) {
    auto number = HandleToNumber(AKey);
    // Predefined keys have no entry in the table, so closing one succeeds and does nothing.
    if (number >= 0x80000000u) return true;
    return FHandles.Remove(static_cast<std::uint32_t>(number)) != nullptr;
  }

private:
  std::string FPath;
  file_stamp FStamp;
  bool FLoaded = false;
  bool FCorrupt = false;
  std::unique_ptr<reg_key> FRoot = std::make_unique<reg_key>();
  kx::HandleTable<open_key> FHandles;
};

// Made on first use, so it is ready even for calls made while other static objects are being
// built.
registry_store& store() {
  static registry_store instance;
  return instance;
}

// Either right makes the handle writable as a whole; setting values and creating sub keys aren't
// told apart afterwards.
bool writable(REGSAM ASam) { return (ASam & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0; }

// Copies AText (and its null) into a buffer of ASize characters.
LSTATUS copy_name(const String& AText, LPWSTR AOut, DWORD* ASize) {
  if (!ASize) return status_invalid_parameter;
  // The size counts the null on the way in and on failure, but not on success. For "abc", a size
  // of 3 is too small and 4 is asked for; with 4 the name is copied and 3 is answered.
  if (!AOut || *ASize <= AText.size()) {
    *ASize = static_cast<DWORD>(AText.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::copy(AText.begin(), AText.end(), AOut);
  AOut[AText.size()] = 0;
  *ASize = static_cast<DWORD>(AText.size());
  return status_ok;
}

// Without a buffer this answers the size and succeeds, so a caller can ask first and allocate
// then. A buffer that is too small gets no data, only the size needed. The type is set in either
// case.
LSTATUS copy_data(const reg_value& AValue, DWORD* AType, BYTE* AData, DWORD* ASize) {
  if (AType) *AType = AValue.Type;
  if (!ASize) return AData ? status_invalid_parameter : status_ok;
  DWORD size = static_cast<DWORD>(AValue.Data.size());
  if (AData && *ASize < size) {
    *ASize = size;
    return ERROR_MORE_DATA;
  }
  if (AData) std::copy(AValue.Data.begin(), AValue.Data.end(), AData);
  *ASize = size;
  return status_ok;
}

} // namespace

void kx::detail::registry_forget_cache() {
  std::lock_guard lock(store().Mutex);
  store().forget();
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired, void*,
                        PHKEY phkResult, DWORD* lpdwDisposition) {
  if (!phkResult) return status_invalid_parameter;
  *phkResult = nullptr;
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  // Creating under a predefined key that doesn't exist here is a refusal rather than a missing
  // file.
  if (LSTATUS status = s.key_of(hKey, key, info))
    return status == status_not_found ? status_access_denied : status;
  auto parts = split_path(lpSubKey);
  bool created = false;
  for (const String& part : parts) {
    reg_key* next = key->find_key(part);
    if (!next) {
      // Only making a key needs a writable handle; walking through existing ones doesn't. The
      // refusal comes at the first missing part, before anything has been added.
      if (!info.Writable) return status_access_denied;
      next = key->add_key(part);
      created = true;
    }
    key = next;
    info.Path.push_back(part);
  }
  // Saved once for the whole path, and before a handle is given out, so a failed write leaves no
  // open handle. Opening existing keys doesn't touch the file.
  if (created)
    if (LSTATUS status = s.save()) return status;
  // Follows the rights asked for in this call; up to here the flag was that of the parent handle.
  info.Writable = writable(samDesired);
  *phkResult = s.open_handle(std::move(info));
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return status_ok;
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return status_invalid_parameter;
  *phkResult = nullptr;
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, key, info)) return status;
  for (const String& part : split_path(lpSubKey)) {
    if (!(key = key->find_key(part))) return status_not_found;
    info.Path.push_back(part);
  }
  info.Writable = writable(samDesired);
  *phkResult = s.open_handle(std::move(info));
  return status_ok;
}

// Needs no refresh, so a handle can be closed even when the file is unreadable or its key has been
// deleted.
LSTATUS RegCloseKey(HKEY hKey) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  return s.close_handle(hKey) ? status_ok : status_invalid_handle;
}

// Changes are already saved by the calls that make them, so all that is left is to check the file
// and the handle.
LSTATUS RegFlushKey(HKEY hKey) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  return s.key_of(hKey, key, info);
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* parent;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, parent, info)) return status;
  auto parts = split_path(lpSubKey);
  // With no sub key named, the target would be the handle's own key, which isn't deleted this way.
  if (parts.empty()) return status_access_denied;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    if (!(parent = parent->find_key(parts[i]))) return status_not_found;
  reg_key* key = parent->find_key(parts.back());
  if (!key) return status_not_found;
  // Only a key without sub keys can go, so a branch is removed from the leaves up. Its values go
  // with it, and handles still open on it then answer ERROR_KEY_DELETED.
  if (!key->Keys.empty()) return status_access_denied;
  std::erase_if(parent->Keys, [&](const auto& k) { return k.get() == key; });
  return s.save();
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, key, info)) return status;
  if (!info.Writable) return status_access_denied;
  StringView name = lpValueName ? StringView(lpValueName) : StringView();
  auto at = std::find_if(key->Values.begin(), key->Values.end(),
                         [&](const reg_value& v) { return compare_names(v.Name, name) == 0; });
  if (at == key->Values.end()) return status_not_found;
  key->Values.erase(at);
  return s.save();
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
  // Null data with a size of zero is allowed and stores an empty value.
  if (!lpData && cbData) return status_invalid_parameter;
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, key, info)) return status;
  if (!info.Writable) return status_access_denied;
  String name = lpValueName ? String(lpValueName) : String();
  // An existing value keeps its place and the spelling of its name; only type and data are
  // replaced. A new one is added at the end.
  reg_value* value = key->find_value(name);
  if (!value) {
    key->Values.push_back({name, REG_NONE, {}});
    value = &key->Values.back();
  }
  value->Type = dwType;
  value->Data.assign(lpData, lpData + cbData);
  return s.save();
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD*, DWORD* lpType, BYTE* lpData,
                         DWORD* lpcbData) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, key, info)) return status;
  reg_value* value = key->find_value(lpValueName ? StringView(lpValueName) : StringView());
  if (!value) return status_not_found;
  return copy_data(*value, lpType, lpData, lpcbData);
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD*, LPWSTR, DWORD*,
                      void*) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, key, info)) return status;
  // The index counts in name order and holds only while the keys stay the same: after deleting key
  // 0, the former key 1 is the new key 0. Callers go up from 0 until ERROR_NO_MORE_ITEMS.
  if (dwIndex >= key->Keys.size()) return ERROR_NO_MORE_ITEMS;
  return copy_name(key->Keys[dwIndex]->Name, lpName, lpcchName);
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, DWORD* lpcchValueName, DWORD*,
                      DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, key, info)) return status;
  if (dwIndex >= key->Values.size()) return ERROR_NO_MORE_ITEMS;
  const reg_value& value = key->Values[dwIndex];
  // The name goes first, and if it doesn't fit, type and data aren't touched. If only the data
  // doesn't fit, the name and its length have already been written when ERROR_MORE_DATA is
  // answered.
  if (LSTATUS status = copy_name(value.Name, lpValueName, lpcchValueName)) return status;
  return copy_data(value, lpType, lpData, lpcbData);
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR, DWORD* lpcchClass, DWORD*, DWORD* lpcSubKeys,
                         DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen, DWORD* lpcValues,
                         DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor,
                         void* lpftLastWriteTime) {
  auto& s = store();
  std::lock_guard lock(s.Mutex);
  if (LSTATUS status = s.refresh()) return status;
  reg_key* key;
  open_key info;
  if (LSTATUS status = s.key_of(hKey, key, info)) return status;
  // Name lengths are in characters without the null, so a buffer for RegEnumKeyExW or
  // RegEnumValueW needs one more; the data length is in bytes. All three stay 0 for an empty key.
  DWORD max_key = 0, max_name = 0, max_data = 0;
  for (const auto& k : key->Keys) max_key = std::max(max_key, static_cast<DWORD>(k->Name.size()));
  for (const auto& v : key->Values) {
    max_name = std::max(max_name, static_cast<DWORD>(v.Name.size()));
    max_data = std::max(max_data, static_cast<DWORD>(v.Data.size()));
  }
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key->Keys.size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = max_key;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = static_cast<DWORD>(key->Values.size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = max_name;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = max_data;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  // No write times are kept, so the time is zeroed. The caller's buffer must hold 8 bytes, the
  // size of a FILETIME.
  if (lpftLastWriteTime) std::memset(lpftLastWriteTime, 0, 8);
  return status_ok;
}
