// ffmpeg.exe: the program's encoder, installed beside it. It takes the program's command line,
// adapts it for the installed ffmpeg and replaces itself with that ffmpeg, so the console
// host's close request and the exit code reach the encoder itself.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/encoder/EncoderAdapter.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  arguments = kx::encoder::rewrite_arguments(std::move(arguments));

  const char* path = std::getenv("PATH");
  std::string encoder = kx::encoder::find_real_encoder(path ? path : "/usr/bin:/bin", "/proc/self/exe");
  if (encoder.empty()) {
    std::fprintf(stderr, "ffmpeg.exe: no ffmpeg found on PATH\n");
    return 127;
  }
  std::vector<char*> exec_argv;
  exec_argv.push_back(const_cast<char*>("ffmpeg"));
  for (std::string& argument : arguments) exec_argv.push_back(argument.data());
  exec_argv.push_back(nullptr);
  ::execv(encoder.c_str(), exec_argv.data());
  std::fprintf(stderr, "ffmpeg.exe: cannot start %s: %s\n", encoder.c_str(), std::strerror(errno));
  return 126;
}
