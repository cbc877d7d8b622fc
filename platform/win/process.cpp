/*
 * Carries the Windows process calls (start, open, terminate, query, wait, close) on Linux
 * posix_spawn, waitpid and pidfds. A start splits the command line, finds the program and spawns
 * it, either directly or through a console host that reports back over a pipe. The result is a
 * shared process object, referred to by handle entries and, until it is reaped, by the children's
 * list. Later calls go from handle number to table entry to that object and settle its exit state
 * under one mutex. That mutex is not recursive: functions ending in _locked need it held, while
 * reap_exited_children takes it and so must be called before locking.
 */
#include "platform/win/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/rtl/HandleTable.h"
#include "platform/win/consoles.h"
#include "platform/win/display.h"

extern char** environ;

namespace {

constexpr std::size_t kMaxCommandLine = 32767;
// A handle is this base plus its number in the table, so entry 5 becomes 0x40000005. That lets
// is_process_handle recognise one by range alone, without a lookup.
constexpr std::uintptr_t kHandleBase = 0x40000000;
constexpr WORD kShowNormal = 1;

// A process we hold handles to. Our own children are reaped here; of other processes only
// their end is seen, not their exit code.
struct process_object {
  pid_t Pid = 0;
  bool Child = false;
  bool ConsoleHost = false;
  // Owned by this object. It is -1 when no pidfd could be opened and again once a child's exit is
  // recorded, so users need a fallback that works from Pid.
  int PidFd = -1;
  bool Exited = false;
  DWORD ExitCode = STILL_ACTIVE;
  bool Terminated = false;
  // Kept apart from the wait status, which carries only 8 bits of an exit code: a process
  // terminated with 1000 is seen as killed by signal 9, and the 1000 comes from here.
  DWORD TerminateCode = 0;

  process_object() = default;
  process_object(const process_object&) = delete;
  process_object& operator=(const process_object&) = delete;
  ~process_object() {
    if (PidFd >= 0) ::close(PidFd);
  }
};

// One per handle. Several entries may share a process object, each with the access rights it was
// opened with.
struct kernel_handle {
  std::shared_ptr<process_object> Process;
  DWORD Access = 0;
};

struct process_state {
  // Guards Children and the exit fields and PidFd of the process objects. Pid, Child and
  // ConsoleHost are set while an object is made and not changed afterwards.
  std::mutex Mutex;
  kx::HandleTable<kernel_handle> Handles;
  // These references keep a child's object alive after its last handle is closed, so that it can
  // still be reaped and leaves no zombie.
  std::vector<std::shared_ptr<process_object>> Children; // not reaped yet
};

process_state& state() {
  static process_state s_state;
  return s_state;
}

BOOL fail(DWORD AError) {
  SetLastError(AError);
  return FALSE;
}

// Answers -1 where the kernel refuses the call; has_exited_locked then probes the pid, and
// wait_for_exit sleeps in short steps.
int open_pidfd(pid_t APid) { return static_cast<int>(::syscall(SYS_pidfd_open, APid, 0)); }

// A child's wait status as the platform's exit code. A process ended by TerminateProcess
// exits with the code given there.
void record_exit(process_object& AObject, int AStatus) {
  AObject.Exited = true;
  if (WIFEXITED(AStatus))
    AObject.ExitCode = static_cast<DWORD>(WEXITSTATUS(AStatus));
  else if (AObject.Terminated)
    AObject.ExitCode = AObject.TerminateCode;
  else if (WIFSIGNALED(AStatus))
    AObject.ExitCode = 128 + static_cast<DWORD>(WTERMSIG(AStatus));
  else
    AObject.ExitCode = 0;
  // Nothing polls this descriptor once Exited is set, so it is released here rather than when the
  // last handle closes. A thread already waiting polls its own duplicate.
  if (AObject.PidFd >= 0) {
    ::close(AObject.PidFd);
    AObject.PidFd = -1;
  }
}

// Called with the state locked. Someone else may have reaped the child (SIGCHLD ignored):
// then it has gone without a code.
bool try_reap_locked(process_object& AObject, bool ABlock) {
  if (AObject.Exited) return true;
  int status = 0;
  pid_t result;
  do result = ::waitpid(AObject.Pid, &status, ABlock ? 0 : WNOHANG);
  while (result < 0 && errno == EINTR);
  if (result == AObject.Pid) {
    record_exit(AObject, status);
  } else if (result < 0 && errno == ECHILD) {
    record_exit(AObject, 0);
  } else {
    // Reached when WNOHANG answers 0 because the child still runs, or on an unexpected error; the
    // child then stays in the list for a later attempt.
    return false;
  }
  auto& children = state().Children;
  // This may drop the list's reference to AObject, so the caller must hold another one for as long
  // as it uses the object.
  children.erase(
      std::remove_if(children.begin(), children.end(),
                     [&](const std::shared_ptr<process_object>& p) { return p.get() == &AObject; }),
      children.end());
  return true;
}

void reap_locked() {
  // Copied: reaping removes from the list.
  auto children = state().Children;
  for (auto& child : children) try_reap_locked(*child, false);
}

// Whether the process has ended; never blocks.
bool has_exited_locked(process_object& AObject) {
  if (AObject.Exited) return true;
  if (AObject.Child) return try_reap_locked(AObject, false);
  bool ended;
  if (AObject.PidFd >= 0) {
    // A pidfd turns readable when its process ends; the zero timeout makes this a mere look.
    pollfd item{AObject.PidFd, POLLIN, 0};
    ended = ::poll(&item, 1, 0) > 0;
  } else {
    // Signal 0 sends nothing and only checks the target. EPERM still means that the process
    // exists, so ESRCH alone counts as ended.
    ended = ::kill(AObject.Pid, 0) != 0 && errno == ESRCH;
  }
  if (ended) {
    AObject.Exited = true;
    // The wait status of a process that is not our child cannot be had, so the code is the one we
    // terminated it with, or 0.
    AObject.ExitCode = AObject.Terminated ? AObject.TerminateCode : 0;
  }
  return ended;
}

// The shared pointer keeps the entry and its process object usable for the caller even if another
// thread closes the handle meanwhile.
std::shared_ptr<kernel_handle> find_handle(HANDLE AHandle) {
  if (!kx::process::is_process_handle(AHandle)) return nullptr;
  return state().Handles.Find(static_cast<std::uint32_t>(HandleToNumber(AHandle) - kHandleBase));
}

HANDLE add_handle(std::shared_ptr<process_object> AObject, DWORD AAccess) {
  auto entry = std::make_shared<kernel_handle>();
  entry->Process = std::move(AObject);
  entry->Access = AAccess;
  std::uint32_t number = state().Handles.Add(std::move(entry));
  // Number 0 from the table means that nothing was added, which is why the base itself does not
  // count as a handle.
  return number ? HandleFromNumber<HANDLE>(kHandleBase + number) : nullptr;
}

std::string self_folder() {
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the string is built from the returned length. Failure
  // gives an empty folder, which callers must test for.
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

std::string current_folder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool ends_with_exe(const std::string& AName) {
  // The name must be longer than the extension, so cutting off four characters never leaves an
  // empty string.
  if (AName.size() <= 4) return false;
  std::string tail = AName.substr(AName.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

// ERROR_SUCCESS for an executable file; what stands in the way otherwise.
DWORD check_program(const std::string& APath) {
  struct stat info;
  if (::stat(APath.c_str(), &info) != 0) return kx::detail::error_from_errno(errno);
  // Directories usually carry the execute bit too, so the file type has to be tested besides the
  // permission.
  if (!S_ISREG(info.st_mode) || ::access(APath.c_str(), X_OK) != 0) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// The console host: named by KX_CONSOLEHOST, or installed beside this program, or in the
// build's bin folder above it.
std::string find_console_host() {
  const std::string name(kx::consoles::kHostName);
  // A path from the environment is taken as it stands, without check_program; a wrong one shows up
  // as a failed spawn.
  if (const char* named = std::getenv("KX_CONSOLEHOST"); named && *named) return named;
  std::string folder = self_folder();
  if (folder.empty()) return {};
  if (check_program(folder + "/" + name) == ERROR_SUCCESS) return folder + "/" + name;
  // Climbs one folder at a time. From /work/out/test it tries /work/out/test/bin, /work/out/bin
  // and /work/bin; cutting at the first slash then leaves an empty string, which ends the loop.
  for (std::string dir = folder; !dir.empty();) {
    std::string candidate = dir + "/bin/" + name;
    if (check_program(candidate) == ERROR_SUCCESS) return candidate;
    std::size_t slash = dir.rfind('/');
    if (slash == std::string::npos) break;
    dir.resize(slash);
  }
  return {};
}

class spawn_actions {
public:
  spawn_actions() {
    ::posix_spawn_file_actions_init(&FActions);
    ::posix_spawnattr_init(&FAttributes);
  }
  ~spawn_actions() {
    ::posix_spawn_file_actions_destroy(&FActions);
    ::posix_spawnattr_destroy(&FAttributes);
  }
  spawn_actions(const spawn_actions&) = delete;
  spawn_actions& operator=(const spawn_actions&) = delete;
  posix_spawn_file_actions_t* Actions() { return &FActions; }
  posix_spawnattr_t* Attributes() { return &FAttributes; }

private:
  posix_spawn_file_actions_t FActions;
  posix_spawnattr_t FAttributes;
};

// Starts a program directly: no shell, no descriptor of ours inherited, signals at their
// defaults (a caller that ignores SIGINT must not make the encoder deaf to it).
int spawn(pid_t& APid, const std::string& AProgram, const std::vector<std::string>& AArgv,
          const std::string& AFolder, bool ANewSession, int AStatusFd) {
  spawn_actions setup;
  auto* actions = setup.Actions();
  // File actions run in the child in the order added. The status descriptor goes to 3 first,
  // because the later steps replace 0 to 2 and close everything from first_free up, the original
  // descriptor included. The copy made by dup2 is not close-on-exec, so the host still has it
  // after exec.
  int first_free = 3;
  if (AStatusFd >= 0) {
    ::posix_spawn_file_actions_adddup2(actions, AStatusFd, 3);
    first_free = 4;
  }
  ::posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions, 1, 2);
  if (!AFolder.empty()) ::posix_spawn_file_actions_addchdir_np(actions, AFolder.c_str());
  ::posix_spawn_file_actions_addclosefrom_np(actions, first_free);

  // The empty mask unblocks all signals, whatever the calling thread has blocked. SIGKILL and
  // SIGSTOP are left out of the defaults because their handling cannot be changed.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  auto* attributes = setup.Attributes();
  ::posix_spawnattr_setsigmask(attributes, &none);
  ::posix_spawnattr_setsigdefault(attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  // A new session also makes the child the leader of its own process group, with the group number
  // equal to its pid. TerminateProcess relies on this when it signals the negative pid.
  if (ANewSession) flags |= POSIX_SPAWN_SETSID;
  ::posix_spawnattr_setflags(attributes, flags);

  std::vector<char*> argv;
  argv.reserve(AArgv.size() + 1);
  // The pointers refer into AArgv, which outlives the call. The cast only satisfies the signature,
  // as posix_spawn does not write to the strings.
  for (const std::string& arg : AArgv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The error number is the return value here, not errno, and callers pass it on to
  // error_from_errno.
  return ::posix_spawn(&APid, AProgram.c_str(), actions, attributes, argv.data(), environ);
}

class pipe_pair {
public:
  pipe_pair() {
    // Close-on-exec keeps both ends out of spawned programs; the host gets its end only through
    // the explicit dup2.
    if (::pipe2(FFds, O_CLOEXEC) != 0) FFds[0] = FFds[1] = -1;
  }
  ~pipe_pair() {
    CloseRead();
    CloseWrite();
  }
  pipe_pair(const pipe_pair&) = delete;
  pipe_pair& operator=(const pipe_pair&) = delete;
  bool Ok() const { return FFds[0] >= 0; }
  int Read() const { return FFds[0]; }
  int Write() const { return FFds[1]; }
  void CloseRead() { close_fd(FFds[0]); }
  void CloseWrite() { close_fd(FFds[1]); }

private:
  static void close_fd(int& AFd) {
    if (AFd >= 0) ::close(AFd);
    // Resetting to -1 makes closing repeatable. Without it the destructor could close a number
    // that has been given to another file since CloseWrite.
    AFd = -1;
  }
  int FFds[2];
};

// The host reports once its program runs ("ok") or could not be started ("error <errno>").
// Nothing at all means it died first.
int read_host_status(int AFd) {
  std::string text;
  char buffer[64];
  for (;;) {
    ssize_t n = ::read(AFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > 256) break;
  }
  if (text.rfind("ok", 0) == 0) return 0;
  if (text.rfind("error ", 0) == 0) {
    int code = std::atoi(text.c_str() + 6);
    return code > 0 ? code : EIO;
  }
  return EIO;
}

// Host matters only when Console is set. The caller fills in its window settings, and start adds
// the program, arguments and status descriptor.
struct launch {
  std::string Program;
  std::vector<std::string> Argv;
  std::string Folder;
  bool Console = false;
  kx::consoles::host_arguments Host;
};

// Answers the started process, or 0 with the error left for GetLastError.
std::shared_ptr<process_object> start(launch& ALaunch) {
  auto object = std::make_shared<process_object>();
  object->Child = true;
  object->ConsoleHost = ALaunch.Console;
  pid_t pid = 0;
  if (!ALaunch.Console) {
    int error = spawn(pid, ALaunch.Program, ALaunch.Argv, ALaunch.Folder, false, -1);
    if (error != 0) {
      SetLastError(kx::detail::error_from_errno(error));
      return nullptr;
    }
  } else {
    std::string host = find_console_host();
    if (host.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    pipe_pair status;
    if (!status.Ok()) {
      SetLastError(kx::detail::error_from_errno(errno));
      return nullptr;
    }
    ALaunch.Host.Program = ALaunch.Program;
    ALaunch.Host.Argv = ALaunch.Argv;
    // Must match the number spawn duplicates the pipe to, since the host learns of the descriptor
    // only through its arguments.
    ALaunch.Host.StatusFd = 3;
    std::vector<std::string> argv = kx::consoles::format_host_arguments(ALaunch.Host);
    argv.insert(argv.begin(), host);
    int error = spawn(pid, host, argv, ALaunch.Folder, true, status.Write());
    // Our copy of the write end must go before reading starts; while it is open, the pipe never
    // reaches end of file and a host that died silently would block us.
    status.CloseWrite();
    if (error != 0) {
      SetLastError(kx::detail::error_from_errno(error));
      return nullptr;
    }
    error = read_host_status(status.Read());
    if (error != 0) {
      int ignored;
      // The failed host never enters Children, so nothing else would reap it.
      while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
      }
      SetLastError(kx::detail::error_from_errno(error));
      return nullptr;
    }
  }
  object->Pid = pid;
  object->PidFd = open_pidfd(pid);
  return object;
}

// Waits for the end of a process without holding the state's lock.
bool wait_for_exit(const std::shared_ptr<process_object>& AObject, DWORD ATimeoutMs) {
  using clock = std::chrono::steady_clock;
  auto deadline = clock::now() + std::chrono::milliseconds(ATimeoutMs);
  int pidfd;
  {
    std::lock_guard lock(state().Mutex);
    if (has_exited_locked(*AObject)) return true;
    // Another thread may record the exit and close the object's descriptor while this one polls
    // without the lock. A private duplicate stays valid, and its number cannot be reused under us.
    pidfd = AObject->PidFd >= 0 ? ::dup(AObject->PidFd) : -1;
  }
  // The screen shows what was painted before the thread waits.
  kx::win::PresentDisplayDamage();
  bool ended = false;
  for (;;) {
    long long left =
        ATimeoutMs == INFINITE
            ? 1000
            : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (pidfd >= 0) {
      pollfd item{pidfd, POLLIN, 0};
      // Waits go in slices of at most a second: 2500 ms left gives about 1000, 1000 and 500.
      // Clamping at 0 matters, because a negative timeout would make poll wait forever.
      int ready = ::poll(&item, 1, static_cast<int>(std::clamp<long long>(left, 0, 1000)));
      if (ready > 0) ended = true;
    } else if (left > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 5)));
    }
    std::lock_guard lock(state().Mutex);
    // A child's end is seen as readable descriptor just before it can be reaped.
    if (ended && AObject->Child) try_reap_locked(*AObject, true);
    if (has_exited_locked(*AObject)) {
      ended = true;
      break;
    }
    // Tested after the exit check, so a timeout of 0 still looks once before it gives up. With
    // INFINITE, left stays 1000 and this never ends the loop.
    if (left <= 0) break;
  }
  if (pidfd >= 0) ::close(pidfd);
  return ended;
}

} // namespace

namespace kx::detail {

// The result has at least one element, as the program name is added even when empty;
// CreateProcessW relies on that for args[0].
std::vector<String> split_command_line(StringView ALine) {
  std::vector<String> args;
  std::size_t i = 0, n = ALine.size();
  auto blank = [](Char c) { return c == u' ' || c == u'\t'; };

  // The program name: quotes group and vanish, backslashes are plain characters.
  String program;
  bool quoted = false;
  while (i < n && (quoted || !blank(ALine[i]))) {
    if (ALine[i] == u'"')
      quoted = !quoted;
    else
      program += ALine[i];
    ++i;
  }
  args.push_back(program);

  for (;;) {
    while (i < n && blank(ALine[i])) ++i;
    if (i >= n) break;
    String arg;
    quoted = false;
    while (i < n && (quoted || !blank(ALine[i]))) {
      // Backslashes are counted before being stored, because their meaning depends on whether a
      // quote follows the run.
      std::size_t slashes = 0;
      while (i < n && ALine[i] == u'\\') ++slashes, ++i;
      if (i < n && ALine[i] == u'"') {
        // 2n backslashes and a quote: n backslashes, the quote delimits; 2n+1: n and a quote.
        arg.append(slashes / 2, u'\\');
        // Three backslashes and a quote give one backslash and a literal quote; two and a quote
        // give one backslash and switch quoting.
        if (slashes % 2) {
          // Inside quotes, a doubled quote stands for one literal quote and quoting goes on: "a""b
          // c" becomes the single argument a"b c.
          arg += u'"';
        } else if (quoted && i + 1 < n && ALine[i + 1] == u'"') {
          arg += u'"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(slashes, u'\\');
        if (i < n && (quoted || !blank(ALine[i]))) arg += ALine[i++];
      }
    }
    // Added even when empty, so a bare pair of quotes yields an empty argument instead of
    // vanishing.
    args.push_back(std::move(arg));
  }
  return args;
}

program_lookup find_program(const std::string& AName) {
  if (AName.empty()) return {{}, ERROR_PATH_NOT_FOUND};
  // AError keeps the first failure, except that a later access denial replaces it.
  auto try_path = [](const std::string& APath, DWORD& AError) {
    DWORD error = check_program(APath);
    // A file found but not executable is remembered, yet the search goes on.
    if (error == ERROR_ACCESS_DENIED || AError == ERROR_SUCCESS) AError = error;
    return error == ERROR_SUCCESS;
  };
  DWORD error = ERROR_SUCCESS;

  // A slash means a path: only that file is tried, then the same path without .exe, and no folders
  // are searched.
  if (AName.find('/') != std::string::npos) {
    std::string path = AName[0] == '/' ? AName : current_folder() + "/" + AName;
    if (try_path(path, error)) return {path, ERROR_SUCCESS};
    if (ends_with_exe(path)) {
      std::string plain = path.substr(0, path.size() - 4);
      if (try_path(plain, error)) return {plain, ERROR_SUCCESS};
    }
    // stat reports ENOENT for a missing file and a missing folder alike, so the folder is checked
    // separately to tell the two errors apart.
    if (error == ERROR_FILE_NOT_FOUND) {
      struct stat info;
      std::string folder = path.substr(0, path.rfind('/'));
      if (!folder.empty() && (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
        error = ERROR_PATH_NOT_FOUND;
    }
    return {{}, error == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : error};
  }

  std::vector<std::string> path_dirs;
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    for (std::size_t start = 0; start <= list.size();) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      // Empty entries are dropped, so "/a::/b" gives /a and /b.
      if (end > start) path_dirs.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  error = ERROR_FILE_NOT_FOUND;
  std::vector<std::string> dirs{self_folder(), current_folder()};
  dirs.insert(dirs.end(), path_dirs.begin(), path_dirs.end());
  for (const std::string& dir : dirs) {
    // An empty string means that the folder could not be determined; joining it with the name
    // would wrongly look in the root.
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + AName;
    if (check_program(candidate) == ERROR_SUCCESS) return {candidate, ERROR_SUCCESS};
    if (::access(candidate.c_str(), F_OK) == 0) error = ERROR_ACCESS_DENIED;
  }
  // The retry without .exe covers the PATH folders only, not this program's folder or the current
  // one.
  if (ends_with_exe(AName)) {
    std::string plain = AName.substr(0, AName.size() - 4);
    for (const std::string& dir : path_dirs) {
      std::string candidate = dir + "/" + plain;
      if (check_program(candidate) == ERROR_SUCCESS) return {candidate, ERROR_SUCCESS};
      if (::access(candidate.c_str(), F_OK) == 0) error = ERROR_ACCESS_DENIED;
    }
  }
  return {{}, error};
}

DWORD error_from_errno(int AErrno) {
  switch (AErrno) {
  case 0:
    return ERROR_SUCCESS;
  case ENOENT:
    return ERROR_FILE_NOT_FOUND;
  case ENOTDIR:
    return ERROR_PATH_NOT_FOUND;
  case EACCES:
  case EPERM:
  case EISDIR:
    return ERROR_ACCESS_DENIED;
  case ENOEXEC:
    return ERROR_BAD_EXE_FORMAT;
  case E2BIG:
  case ENAMETOOLONG:
    return ERROR_FILENAME_EXCED_RANGE;
  case ENOMEM:
  case EAGAIN:
    return ERROR_NOT_ENOUGH_MEMORY;
  case EMFILE:
  case ENFILE:
    return ERROR_TOO_MANY_OPEN_FILES;
  case ETXTBSY:
    return ERROR_SHARING_VIOLATION;
  case EINVAL:
    return ERROR_INVALID_PARAMETER;
  // EIO, which read_host_status answers for a host that died without a report, ends up here.
  default:
    return ERROR_GEN_FAILURE;
  }
}

} // namespace kx::detail

namespace kx::process {

bool is_process_handle(HANDLE AHandle) {
  std::uintptr_t number = HandleToNumber(AHandle);
  return number > kHandleBase && number < 0x80000000u;
}

void reap_exited_children() {
  std::lock_guard lock(state().Mutex);
  reap_locked();
}

} // namespace kx::process

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, void* lpEnvironment,
                    LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  kx::process::reap_exited_children();
  if (!lpStartupInfo || !lpProcessInformation || (!lpApplicationName && !lpCommandLine))
    return fail(ERROR_INVALID_PARAMETER);
  if ((dwCreationFlags & DETACHED_PROCESS) && (dwCreationFlags & CREATE_NEW_CONSOLE))
    return fail(ERROR_INVALID_PARAMETER);
  // Handles are not descriptors here, and other environments are never asked for: refused
  // rather than silently ignored.
  if ((dwCreationFlags & (DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS | CREATE_SUSPENDED)) || lpEnvironment ||
      (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES))
    return fail(ERROR_NOT_SUPPORTED);

  StringView line = lpCommandLine ? StringView(lpCommandLine) : StringView(lpApplicationName);
  // Counted in UTF-16 units, before the conversion to UTF-8 that the spawned program receives.
  if (line.size() > kMaxCommandLine) return fail(ERROR_FILENAME_EXCED_RANGE);
  std::vector<String> args = kx::detail::split_command_line(line);

  launch request;
  kx::detail::program_lookup found;
  if (lpApplicationName) {
    // Named outright: no search, only the current folder for a relative name.
    std::string name = StringToUTF8(lpApplicationName);
    // The prefix supplies the slash that makes find_program take the name as a path, so "tool" is
    // looked up as ./tool under the current folder.
    found = kx::detail::find_program(name.find('/') == std::string::npos ? "./" + name : name);
  } else {
    found = kx::detail::find_program(StringToUTF8(args[0]));
  }
  if (found.Error != ERROR_SUCCESS) return fail(found.Error);
  request.Program = found.Path;
  for (const String& arg : args) request.Argv.push_back(StringToUTF8(arg));

  if (lpCurrentDirectory) {
    request.Folder = StringToUTF8(lpCurrentDirectory);
    struct stat info;
    // Checked before the spawn, so that a bad folder gets its own error instead of one mapped from
    // the child's failed chdir.
    if (::stat(request.Folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return fail(ERROR_DIRECTORY);
  }

  // This is a windowed program with no console of its own: a child gets a new console unless
  // it is to have none.
  request.Console =
      (dwCreationFlags & CREATE_NEW_CONSOLE) || !(dwCreationFlags & (DETACHED_PROCESS | CREATE_NO_WINDOW));
  // A child on the headless desktop shares ours: it is made before the child takes the environment.
  kx::win::HeadlessDesktop();
  if (request.Console) {
    const STARTUPINFOW& info = *lpStartupInfo;
    auto& host = request.Host;
    host.Title = info.lpTitle ? String(info.lpTitle) : UTF8ToString(found.Path);
    host.Desktop = kx::win::CurrentDisplay().Desktop();
    host.ShowWindow = (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : kShowNormal;
    host.UsePosition = info.dwFlags & STARTF_USEPOSITION;
    // The conversion to signed keeps positions left of or above the origin: 0xFFFFFFF6 becomes
    // -10.
    host.X = static_cast<LONG>(info.dwX);
    host.Y = static_cast<LONG>(info.dwY);
    host.UseSize = info.dwFlags & STARTF_USESIZE;
    host.Width = info.dwXSize;
    host.Height = info.dwYSize;
  }

  // Held from the spawn until the child is in the list, so OpenProcess in another thread cannot
  // take the new pid for a foreign process. Other calls that need the lock wait while a console
  // host reports.
  std::lock_guard lock(state().Mutex);
  std::shared_ptr<process_object> object = start(request);
  if (!object) return FALSE;
  state().Children.push_back(object);
  HANDLE process = add_handle(object, PROCESS_ALL_ACCESS);
  // There is no separate thread object: this second handle refers to the same process, and the pid
  // serves as thread id too. Each handle has to be closed on its own.
  HANDLE thread = add_handle(object, PROCESS_ALL_ACCESS);
  *lpProcessInformation = {process, thread, static_cast<DWORD>(object->Pid), static_cast<DWORD>(object->Pid)};
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL, DWORD dwProcessId) {
  kx::process::reap_exited_children();
  if (dwProcessId == 0 || dwProcessId > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pid = static_cast<pid_t>(dwProcessId);
  std::lock_guard lock(state().Mutex);
  std::shared_ptr<process_object> object;
  // Reusing the child's own object matters, because only that one receives the real exit code when
  // the child is reaped.
  for (auto& child : state().Children)
    if (child->Pid == pid) object = child;
  if (!object) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // Signal 0 also checks permission, so a process we may not signal is refused now rather than
    // at TerminateProcess.
    if ((dwDesiredAccess & PROCESS_TERMINATE) && ::kill(pid, 0) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    object = std::make_shared<process_object>();
    object->Pid = pid;
    object->PidFd = open_pidfd(pid);
  }
  HANDLE handle = add_handle(object, dwDesiredAccess);
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  kx::process::reap_exited_children();
  auto entry = find_handle(hProcess);
  if (!entry) return fail(ERROR_INVALID_HANDLE);
  if (!(entry->Access & PROCESS_TERMINATE)) return fail(ERROR_ACCESS_DENIED);
  process_object& object = *entry->Process;
  // A console host takes its whole group with it: its program and whatever that started.
  bool group = object.ConsoleHost ||
               (!object.Child && kx::consoles::find(kx::consoles::window_of(static_cast<DWORD>(object.Pid))));
  std::lock_guard lock(state().Mutex);
  if (has_exited_locked(object)) return fail(ERROR_ACCESS_DENIED);
  // Set before the signal and under the same lock, so whoever records the exit finds the code in
  // place. It is taken back below if the signal could not be sent.
  object.Terminated = true;
  object.TerminateCode = uExitCode;
  // A negative pid addresses the process group. For a single process the pidfd is preferred, as it
  // cannot hit a stranger that was given the same pid. Success means the signal was sent or the
  // target was already gone; the end itself is seen by waiting.
  int result;
  if (group)
    result = ::kill(-object.Pid, SIGKILL);
  else if (object.PidFd >= 0)
    result = static_cast<int>(::syscall(SYS_pidfd_send_signal, object.PidFd, SIGKILL, nullptr, 0));
  else
    result = ::kill(object.Pid, SIGKILL);
  if (result != 0 && errno != ESRCH) {
    object.Terminated = false;
    return fail(kx::detail::error_from_errno(errno));
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, DWORD* lpExitCode) {
  auto entry = find_handle(hProcess);
  if (!entry) return fail(ERROR_INVALID_HANDLE);
  if (!(entry->Access & (PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION)))
    return fail(ERROR_ACCESS_DENIED);
  if (!lpExitCode) return fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(state().Mutex);
  reap_locked();
  *lpExitCode = has_exited_locked(*entry->Process) ? entry->Process->ExitCode : STILL_ACTIVE;
  return TRUE;
}

DWORD kx::process::wait_handle(HANDLE hHandle, DWORD dwMilliseconds) {
  kx::process::reap_exited_children();
  auto entry = find_handle(hHandle);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (!(entry->Access & SYNCHRONIZE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return WAIT_FAILED;
  }
  // The entry held here keeps the process object alive during the wait, even if the handle is
  // closed elsewhere.
  return wait_for_exit(entry->Process, dwMilliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL kx::process::close_handle(HANDLE hObject) {
  if (!kx::process::is_process_handle(hObject)) return fail(ERROR_INVALID_HANDLE);
  // Removes just this handle. The object, with its pidfd, lasts until the other handles, the
  // children's list and running calls have let go of it.
  auto entry = state().Handles.Remove(static_cast<std::uint32_t>(HandleToNumber(hObject) - kHandleBase));
  if (!entry) return fail(ERROR_INVALID_HANDLE);
  // An unreaped child stays in the children's list and is reaped on a later call.
  kx::process::reap_exited_children();
  return TRUE;
}
