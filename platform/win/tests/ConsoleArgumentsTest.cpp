#include <gtest/gtest.h>

#include "platform/win/consoles.h"
#include "platform/win/display.h"

namespace {

using kx::consoles::host_arguments;

TEST(ConsoleArguments, RoundTripKeepsEveryFieldAsData) {
  host_arguments in;
  in.Title = u"vashtrel-a \"b\" $(c) `d` ; e\nf -- --title \u00e9";
  in.Desktop = "x11/host:3";
  in.ShowWindow = 0;
  in.UsePosition = true;
  in.X = -150;
  in.Y = 2000;
  in.UseSize = true;
  in.Width = 300;
  in.Height = 100;
  in.StatusFd = 3;
  in.Program = "/usr/bin/ffmpeg";
  in.Argv = {"ffmpeg.exe", "--", "--title", ""};

  auto out = kx::consoles::parse_host_arguments(kx::consoles::format_host_arguments(in));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Title, in.Title);
  EXPECT_EQ(out->Desktop, in.Desktop);
  EXPECT_EQ(out->ShowWindow, 0);
  EXPECT_TRUE(out->UsePosition);
  EXPECT_EQ(out->X, -150);
  EXPECT_EQ(out->Y, 2000);
  EXPECT_TRUE(out->UseSize);
  EXPECT_EQ(out->Width, 300u);
  EXPECT_EQ(out->Height, 100u);
  EXPECT_EQ(out->StatusFd, 3);
  EXPECT_EQ(out->Program, in.Program);
  EXPECT_EQ(out->Argv, in.Argv);

  host_arguments plain;
  plain.Title = u"t";
  plain.Program = "/bin/true";
  plain.Argv = {"true"};
  out = kx::consoles::parse_host_arguments(kx::consoles::format_host_arguments(plain));
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->UsePosition);
  EXPECT_FALSE(out->UseSize);
  EXPECT_EQ(out->ShowWindow, 1);
  EXPECT_EQ(out->StatusFd, -1);
  EXPECT_EQ(out->Desktop, "") << "a host of a build before desktops";
}

// One X server, one desktop, however its name is written.
TEST(ConsoleArguments, TheDesktopOfAnXDisplayNameIsItsServer) {
  const std::pair<const char*, const char*> cases[] = {
      {":1", "x11/:1"},
      {":1.0", "x11/:1"},
      {"unix:1.2", "x11/:1"},
      {"unix/:01", "x11/:1"},
      {"localhost:10.0", "x11/localhost:10"},
      {"tcp/host:2", "x11/host:2"},
      {"", ""},
      {":", ""},
      {"host", ""},
      {":1x", ""},
  };
  for (const auto& [name, desktop] : cases) EXPECT_EQ(kx::win::X11Desktop(name), desktop) << name;
}

TEST(ConsoleArguments, AnythingElseIsNotAConsoleHost) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--title", "t", "--exec", "/bin/true", "--", "true"},
      {"--kx-console-host", "--exec", "/bin/true", "--", "true"},
      {"--kx-console-host", "--title", "t", "--", "true"},
      {"--kx-console-host", "--title", "t", "--exec", "/bin/true", "--"},
      {"--kx-console-host", "--title", "t", "--exec", "/bin/true", "true"},
      {"--kx-console-host", "--title", "t", "--show", "x", "--exec", "/bin/true", "--", "true"},
      {"--kx-console-host", "--title", "t", "--pos", "1", "--exec", "/bin/true", "--", "true"},
      {"--kx-console-host", "--title", "t", "--size", "1", "-2", "--exec", "/bin/true", "--", "true"},
      {"--kx-console-host", "--title", "t", "--other", "--exec", "/bin/true", "--", "true"},
      {"--kx-console-host", "--title"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& arg : c) shown += arg + " ";
    EXPECT_FALSE(kx::consoles::parse_host_arguments(c)) << shown;
  }
}

} // namespace
