#pragma once
// Processes: creation from a command line, process handles, waiting and ending.
// A process that gets a console of its own runs under the console host (consoles.h), and its
// handle is the host's: the host exits with its program's exit code, and ending it ends both.

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"
#include "platform/win/winbase.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  void* lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Creation flags.
constexpr DWORD DEBUG_PROCESS = 0x00000001;
constexpr DWORD DEBUG_ONLY_THIS_PROCESS = 0x00000002;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD DETACHED_PROCESS = 0x00000008;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD IDLE_PRIORITY_CLASS = 0x00000040;
constexpr DWORD HIGH_PRIORITY_CLASS = 0x00000080;
constexpr DWORD REALTIME_PRIORITY_CLASS = 0x00000100;
constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;
constexpr DWORD CREATE_UNICODE_ENVIRONMENT = 0x00000400;
constexpr DWORD BELOW_NORMAL_PRIORITY_CLASS = 0x00004000;
constexpr DWORD ABOVE_NORMAL_PRIORITY_CLASS = 0x00008000;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;

// STARTUPINFOW flags.
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
constexpr DWORD STARTF_USESIZE = 0x00000002;
constexpr DWORD STARTF_USEPOSITION = 0x00000004;
constexpr DWORD STARTF_USECOUNTCHARS = 0x00000008;
constexpr DWORD STARTF_USEFILLATTRIBUTE = 0x00000010;
constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;

// Process access rights.
constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD PROCESS_ALL_ACCESS = 0x001FFFFF;

constexpr DWORD STILL_ACTIVE = 259;

// Error codes of process creation beyond the kernel basics below.
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_DIRECTORY = 267;

// The kernel basics (the waits, CloseHandle, the last error and their codes) are the kernel
// unit's; it hands process handles to the functions at the end of this header.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes,
                    BOOL bInheritHandles, DWORD dwCreationFlags, void* lpEnvironment,
                    LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
BOOL GetExitCodeProcess(HANDLE hProcess, DWORD* lpExitCode);

namespace kx::process {

// Process and thread handles are numbered from 0x40000000 up, apart from the handle tables of
// other kernel objects (below 2^30); CloseHandle and WaitForSingleObject of another kernel
// unit hand such handles here.
bool is_process_handle(HANDLE AHandle);
// WaitForSingleObject and CloseHandle of a process handle.
DWORD wait_handle(HANDLE AHandle, DWORD AMilliseconds);
BOOL close_handle(HANDLE AHandle);

// Reaps every child of ours that has exited, keeping its exit code for its handles, so no
// zombie outlives the next call into this unit (every process and console function calls it).
void reap_exited_children();

} // namespace kx::process

namespace kx::detail {

// The C run-time's splitting of a command line into arguments: the program name by the
// simpler first-argument rule (quotes group, backslashes are plain), then the arguments.
std::vector<String> split_command_line(StringView ALine);

// Where a program named on a command line is found: the folder of this executable, the
// current folder, then PATH; "x.exe" not found is looked up again as "x" on PATH. A name with
// a slash is taken relative to the current folder. Answers the path or an error code.
struct program_lookup {
  std::string Path;
  DWORD Error = ERROR_SUCCESS;
};
program_lookup find_program(const std::string& AName);

DWORD error_from_errno(int AErrno);

} // namespace kx::detail
