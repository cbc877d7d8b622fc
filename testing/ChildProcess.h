#pragma once
// Programs a test runs beside itself: servers, publishers, encoders. They run directly (never
// through a shell), read nothing, and end with the object that started them and with the test.

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace kx::testing {

// Where a program lies: on PATH, then in the system folders servers live in; empty when nowhere.
std::string FindProgram(const std::string& AName);

class ChildProcess {
public:
  ChildProcess() = default;
  // Starts AArgv (its first word looked up with FindProgram unless it holds a "/"), its output and
  // errors into ALog, in AFolder when one is given.
  explicit ChildProcess(const std::vector<std::string>& AArgv, const std::string& ALog = "/dev/null",
                        const std::string& AFolder = "");
  ~ChildProcess() { Kill(); }
  ChildProcess(ChildProcess&& AOther) noexcept;
  ChildProcess& operator=(ChildProcess&& AOther) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return FPid > 0 || FEnded; }
  pid_t Pid() const { return FPid; }
  // False once it has ended (and then it is reaped).
  bool Running();
  // Sends the signal and waits for the end; nothing when it has already ended.
  void Kill(int ASignal = SIGKILL);
  // Waits for the end, up to ATimeout; answers whether it ended.
  bool WaitForExit(std::chrono::milliseconds ATimeout);
  // The exit code once it has ended by itself; -1 while it runs, when it was killed or never ran.
  int ExitCode() const { return FExitCode; }

private:
  void Reaped(int AStatus);

  pid_t FPid = -1;
  bool FEnded = false;
  int FExitCode = -1;
};

// Runs a program to its end (bounded by ATimeout, then killed); answers its exit code, -1 when it
// could not start, was killed or ran too long.
int RunProgram(const std::vector<std::string>& AArgv, const std::string& ALog = "/dev/null",
               const std::string& AFolder = "", std::chrono::milliseconds ATimeout = std::chrono::minutes(2));

// Asks ACondition again every few milliseconds until it holds or ATimeout has passed; answers its
// last answer. AWhileWaiting runs between two questions (a message pump, say).
bool WaitUntil(const std::function<bool()>& ACondition, std::chrono::milliseconds ATimeout,
               const std::function<void()>& AWhileWaiting = {});

} // namespace kx::testing
