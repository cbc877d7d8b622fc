#pragma once
// What the program's tests share: a scratch folder, running a program directly with its own
// arguments and environment until it ends, and comparing pictures with the tests' references.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/ReferenceImage.h"
#include "testing/ScratchFolder.h"

extern char** environ;

namespace kx::test {

namespace fs = std::filesystem;

class scratch_folder : public kx::testing::ScratchFolder {
public:
  scratch_folder() : ScratchFolder("kx-app") {}
};

// The folder the tests start in, where their fixtures lie; the first call must come before any
// test changes the working folder.
inline const fs::path& tests_folder() {
  static const fs::path folder = fs::current_path();
  return folder;
}

// Compared in the tests' own folder, where the references are kept.
inline void expect_reference(const kx::gdi::Surface* APicture, const std::string& AName) {
  ASSERT_TRUE(APicture) << AName << " was not drawn";
  const fs::path working = fs::current_path();
  fs::current_path(tests_folder());
  kx::testing::ExpectMatchesReference(*APicture, AName, kx::testing::kAntiAliasedText);
  fs::current_path(working);
}

inline std::string read_file(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const fs::path& APath, const std::string& AText) {
  std::ofstream out(APath, std::ios::binary);
  out << AText;
}

// Runs a program to its end in AFolder, its output discarded unless ALog names a file;
// AEnvironment replaces the environment when not empty. Answers the exit code, -1 when it
// could not start or was killed.
inline int run_program(const std::vector<std::string>& AArgv, const fs::path& AFolder = {},
                       const std::vector<std::string>& AEnvironment = {}, const fs::path& ALog = {}) {
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string log = ALog.empty() ? std::string("/dev/null") : ALog.string();
  ::posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!AFolder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, AFolder.c_str());
  std::vector<char*> argv;
  for (const std::string& arg : AArgv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : AEnvironment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                             AEnvironment.empty() ? environ : envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace kx::test
