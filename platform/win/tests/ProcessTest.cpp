/*
 * Starts real programs through CreateProcessW and checks exit codes, waits, handle rights, start
 * errors, program search, reaping, and the folder and environment a child gets. Tests go through
 * launch, whose result carries the success flag, the error and the handles. Most then hand those
 * handles to a process_guard, which ends the process and closes them even when a check fails
 * midway. Flags of 0 run the program in a console, DETACHED_PROCESS runs it directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/win/tests/ProcessTestSupport.h"

namespace {

using namespace kx::test;

// Writes an executable script that exits with the given code.
void write_program(const fs::path& APath, int AExitCode) {
  // The temporary stream closes at the end of this statement. Linux refuses to execute a file
  // still open for writing, so the script must be closed before it is launched.
  std::ofstream(APath) << "#!/bin/sh\nexit " << AExitCode << "\n";
  fs::permissions(APath, fs::perms::owner_all);
}

// Launches detached, waits up to five seconds and returns the exit code, or 0xDEAD when the start
// failed. It uses EXPECT and an early return because the ASSERT macros only work in functions
// returning void.
DWORD run_to_end(const String& ALine) {
  launched run = launch(ALine, DETACHED_PROCESS);
  EXPECT_TRUE(run.Ok) << "error " << run.Error << " for " << StringToUTF8(ALine);
  if (!run.Ok) return 0xDEAD;
  process_guard guard(run.Info);
  EXPECT_EQ(WaitForSingleObject(run.Info.hProcess, 5000), WAIT_OBJECT_0);
  DWORD code = 0xDEAD;
  EXPECT_TRUE(GetExitCodeProcess(run.Info.hProcess, &code));
  return code;
}

TEST(Process, ExitCodeOfAProgramStartedDirectlyAndInAConsole) {
  EXPECT_EQ(run_to_end(u"sh -c \"exit 3\""), 3u);

  scratch_folder scratch;
  String title = unique_title("exit");
  launched run = launch(stub_line("exit:5", scratch / "out"), 0, &title);
  ASSERT_TRUE(run.Ok) << run.Error;
  process_guard guard(run.Info);
  // Waits on the thread handle instead of the process handle: it must be signalled at the end too,
  // with the exit code already readable.
  EXPECT_EQ(WaitForSingleObject(run.Info.hThread, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(run.Info.hProcess, &code));
  EXPECT_EQ(code, 5u) << "the host exits with its program's code";
}

TEST(Process, RunningWaitTerminateAndHandleErrors) {
  scratch_folder scratch;
  launched run = launch(stub_line("run", scratch / "out"), DETACHED_PROCESS);
  ASSERT_TRUE(run.Ok) << run.Error;
  process_guard guard(run.Info);
  EXPECT_EQ(WaitForSingleObject(run.Info.hProcess, 30), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(run.Info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  // A handle without the right to end the process cannot end it.
  HANDLE query = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, run.Info.dwProcessId);
  ASSERT_NE(query, nullptr);
  EXPECT_FALSE(TerminateProcess(query, 1));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(WaitForSingleObject(query, 0), WAIT_FAILED) << "no SYNCHRONIZE right";

  EXPECT_TRUE(TerminateProcess(run.Info.hProcess, 7));
  // TerminateProcess may return before the process is gone, so the code is read only after this
  // wait; until then it could still be STILL_ACTIVE.
  EXPECT_EQ(WaitForSingleObject(run.Info.hProcess, 3000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(query, &code));
  EXPECT_EQ(code, 7u) << "another handle to the same process sees the code given to TerminateProcess";
  EXPECT_FALSE(TerminateProcess(run.Info.hProcess, 1)) << "the process has already ended";
  EXPECT_TRUE(CloseHandle(query));
  EXPECT_FALSE(CloseHandle(query));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);

  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Far above any pid Linux hands out, so no running process can match it.
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0x7FFFFFF0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

struct FailCase {
  const char* what;
  String line;
  DWORD flags;
  DWORD error;
};

TEST(Process, ProgramsThatCannotStartFailCleanly) {
  scratch_folder scratch;
  // A stream creates files without execute permission, which is what makes this one fail with
  // ERROR_ACCESS_DENIED when launched.
  std::ofstream(scratch / "plain") << "not a program\n";
  String plain = quoted(scratch / "plain");
  const FailCase cases[] = {
      {"missing, in a console", u"kx-no-such-program-42.exe -i x", 0, ERROR_FILE_NOT_FOUND},
      {"missing, detached", u"kx-no-such-program-42 -i x", DETACHED_PROCESS, ERROR_FILE_NOT_FOUND},
      {"missing folder", u"/kx-no-such-folder/prog", 0, ERROR_PATH_NOT_FOUND},
      {"not executable", plain, DETACHED_PROCESS, ERROR_ACCESS_DENIED},
      {"not executable, in a console", plain, 0, ERROR_ACCESS_DENIED},
      {"a folder", u"/tmp", DETACHED_PROCESS, ERROR_ACCESS_DENIED},
      {"empty", u"", 0, ERROR_PATH_NOT_FOUND},
      {"both console flags", u"sh", DETACHED_PROCESS | CREATE_NEW_CONSOLE, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    launched run = launch(c.line, c.flags);
    EXPECT_FALSE(run.Ok) << c.what;
    EXPECT_EQ(run.Error, c.error) << c.what;
    // Only reached when a start unexpectedly succeeds: the guard dies at once, ending the process
    // and closing its handles before the next case.
    if (run.Ok) process_guard guard(run.Info);
  }
  launched run = launch(u"sh -c true", DETACHED_PROCESS, nullptr, 0, scratch / "missing");
  EXPECT_FALSE(run.Ok);
  EXPECT_EQ(run.Error, ERROR_DIRECTORY);
}

// The platform's search: this program's folder, the current folder, PATH; "x.exe" not found
// anywhere is looked up again as "x" on PATH.
TEST(Process, ProgramSearchOrder) {
  scratch_folder scratch;
  // The pid keeps the name apart from those of parallel runs, which matters because one copy is
  // written beside the test program, outside the scratch folder.
  std::string name = "kx-probe-" + std::to_string(::getpid());
  fs::create_directories(scratch / "path");
  fs::create_directories(scratch / "cwd");
  fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / (name + ".exe");
  struct restore {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    fs::path cwd = fs::current_path();
    fs::path beside;
    // Declared after scratch, so it runs first: the process leaves the scratch folder before
    // scratch itself is destroyed.
    ~restore() {
      ::setenv("PATH", path.c_str(), 1);
      fs::current_path(cwd);
      std::error_code ignored;
      fs::remove(beside, ignored);
    }
  } restore{.beside = beside};
  ::setenv("PATH", ((scratch / "path").string() + ":" + restore.path).c_str(), 1);
  fs::current_path(scratch / "cwd");

  String command = UTF8ToString(name + ".exe");
  // Each step adds a program with its own exit code and leaves the earlier ones in place, so the
  // code tells which won. With 11 and 12 both on PATH, for example, 12 shows that the full name
  // beat the shortened one.
  write_program(scratch / "path" / name, 11);
  EXPECT_EQ(run_to_end(command), 11u) << "x.exe found as x on PATH";
  write_program(scratch / "path" / (name + ".exe"), 12);
  EXPECT_EQ(run_to_end(command), 12u) << "x.exe itself comes first";
  write_program(scratch / "cwd" / (name + ".exe"), 13);
  EXPECT_EQ(run_to_end(command), 13u) << "the current folder before PATH";
  write_program(beside, 14);
  EXPECT_EQ(run_to_end(command), 14u) << "this program's folder first";
  // The copy beside the test program, exiting with 14, would win a search; 13 shows that the path
  // was resolved against the current folder.
  EXPECT_EQ(run_to_end(UTF8ToString("./" + name + ".exe")), 13u) << "a path is not searched";
}

TEST(Process, ChildrenAreReapedThoughTheirHandlesStayOpen) {
  std::vector<launched> runs;
  for (int i = 0; i < 5; ++i) runs.push_back(launch(u"sh -c \"exit 4\"", DETACHED_PROCESS));
  for (auto& run : runs) {
    ASSERT_TRUE(run.Ok);
    // Ended, but nobody has waited for it yet: a zombie until the next call reaps it.
    EXPECT_TRUE(wait_until([&] { return !process_alive(static_cast<pid_t>(run.Info.dwProcessId)); }));
  }
  // Called for its side effect, the list is dropped. process_alive already counts a zombie as
  // ended, so the /proc entries may still exist before this call and must be gone after it.
  kx::consoles::enumerate();
  for (auto& run : runs) {
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(run.Info.dwProcessId))) << "a zombie was left";
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(run.Info.hProcess, &code));
    EXPECT_EQ(code, 4u) << "the code is kept for the handle";
    CloseHandle(run.Info.hProcess);
    CloseHandle(run.Info.hThread);
  }
}

TEST(Process, RunsInTheGivenFolderWithTheCallersEnvironment) {
  scratch_folder scratch;
  ::setenv("KX_STUB_MARK", "mark $HOME; `x`", 1);
  // The variable needs to be set only during the launch, since the child takes its copy of the
  // environment then. Its dollar sign, semicolon and backquotes would show up changed if a shell
  // expanded the value on the way.
  launched run = launch(stub_line("exit:0", scratch / "out"), DETACHED_PROCESS, nullptr, 0, scratch.path());
  ::unsetenv("KX_STUB_MARK");
  ASSERT_TRUE(run.Ok);
  process_guard guard(run.Info);
  ASSERT_EQ(WaitForSingleObject(run.Info.hProcess, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(read_text(scratch / "out.env"), scratch.path().string() + "\nmark $HOME; `x`\n");
}

} // namespace
