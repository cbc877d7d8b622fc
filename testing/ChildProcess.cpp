/*
 * Starts programs with fork and exec and tracks one child per object until it is reaped. FPid is
 * above zero only while the object holds an unreaped child; Running and Kill both collect the
 * status through reap and store it with Reaped. WaitForExit and RunProgram build on Running,
 * polled by WaitUntil.
 */
#include "testing/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace kx::testing {

namespace {

// With WNOHANG, waitpid answers 0 while the child still runs, which comes out as false; a wait
// interrupted by a signal is retried.
bool reap(pid_t APid, int AOptions, int& AStatus) {
  for (;;) {
    pid_t done = ::waitpid(APid, &AStatus, AOptions);
    if (done == APid) return true;
    if (done < 0 && errno == EINTR) continue;
    return false;
  }
}

} // namespace

std::string FindProgram(const std::string& AName) {
  if (AName.find('/') != std::string::npos) return ::access(AName.c_str(), X_OK) == 0 ? AName : "";
  const char* path = std::getenv("PATH");
  std::string list = std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin:/usr/local/sbin";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // Empty entries are skipped: in "/a::/b" the second turn has start and end both 3, so the
    // search moves on to 4.
    if (end > start) {
      std::string candidate = list.substr(start, end - start) + "/" + AName;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return "";
}

ChildProcess::ChildProcess(const std::vector<std::string>& AArgv, const std::string& ALog,
                           const std::string& AFolder) {
  if (AArgv.empty()) return;
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  const std::string program = FindProgram(AArgv[0]);
  if (program.empty()) return;
  std::vector<char*> argv;
  for (const std::string& arg : AArgv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  FPid = ::fork();
  if (FPid == 0) {
    // The child ends with the test even when the test itself is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Had the parent died before prctl took effect, no death signal would come; a changed parent
    // id shows it.
    if (::getppid() != parent) ::_exit(127);
    int in = ::open("/dev/null", O_RDONLY);
    // Opened before the chdir, so a relative log path is taken from the caller's folder.
    int out = ::open(ALog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::close_range(3, ~0U, 0);
    if (!AFolder.empty() && ::chdir(AFolder.c_str()) != 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

ChildProcess::ChildProcess(ChildProcess&& AOther) noexcept
    : FPid(AOther.FPid), FEnded(AOther.FEnded), FExitCode(AOther.FExitCode) {
  // The moved-from object's destructor calls Kill, which would otherwise end the child just handed
  // over.
  AOther.FPid = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& AOther) noexcept {
  if (this != &AOther) {
    Kill();
    FPid = AOther.FPid;
    FEnded = AOther.FEnded;
    FExitCode = AOther.FExitCode;
    AOther.FPid = -1;
  }
  return *this;
}

void ChildProcess::Reaped(int AStatus) {
  // After reaping, the system may reuse the pid, so Kill must no longer see it.
  FPid = -1;
  FEnded = true;
  FExitCode = WIFEXITED(AStatus) ? WEXITSTATUS(AStatus) : -1;
}

bool ChildProcess::Running() {
  if (FPid <= 0) return false;
  int status = 0;
  if (reap(FPid, WNOHANG, status)) Reaped(status);
  return FPid > 0;
}

void ChildProcess::Kill(int ASignal) {
  if (FPid <= 0) return;
  ::kill(FPid, ASignal);
  int status = 0;
  if (reap(FPid, 0, status)) Reaped(status);
  // Replaces what Reaped stored, so a child that exited with 0 just before the signal still
  // reports -1.
  FExitCode = -1;
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds ATimeout) {
  return WaitUntil([this] { return !Running(); }, ATimeout);
}

int RunProgram(const std::vector<std::string>& AArgv, const std::string& ALog, const std::string& AFolder,
               std::chrono::milliseconds ATimeout) {
  ChildProcess child(AArgv, ALog, AFolder);
  if (!child.Started() || !child.WaitForExit(ATimeout)) return -1;
  return child.ExitCode();
}

bool WaitUntil(const std::function<bool()>& ACondition, std::chrono::milliseconds ATimeout,
               const std::function<void()>& AWhileWaiting) {
  const auto deadline = std::chrono::steady_clock::now() + ATimeout;
  for (;;) {
    if (ACondition()) return true;
    // A last question catches a condition that came true since the one above.
    if (std::chrono::steady_clock::now() >= deadline) return ACondition();
    if (AWhileWaiting) AWhileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

} // namespace kx::testing
