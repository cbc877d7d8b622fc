// The shared fixtures against the real programs: the streaming server sees a plain publisher come
// and go, and the media helpers make files the encoder reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/ChildProcess.h"
#include "testing/MediaFiles.h"
#include "testing/RtmpServer.h"
#include "testing/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace kx::testing;

using scratch_folder = kx::testing::ScratchFolder;

// Runs ffprobe with its output sent to a scratch file and returns that text. The exit code is not
// looked at, so a failed run shows up only as text the callers' checks do not accept. The csv form
// without section names gives bare values, such as 40,30 for a width and height.
std::string probe(const std::string& AFile, const std::string& AEntries) {
  scratch_folder scratch;
  const std::string log = scratch / "probe.txt";
  RunProgram({"ffprobe", "-v", "error", "-show_entries", AEntries, "-of", "csv=p=0", AFile}, log);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Follows one stream name through three states: absent before the publisher starts, present while
// it runs, absent again after it is killed. The port is kept outside the inner block because it is
// used once more after the server object is gone.
TEST(RtmpServer, SeesAPublisherComeAndGo) {
  scratch_folder scratch;
  const std::string source = scratch / "source.ts";
  ASSERT_TRUE(MakeTestSource(source, 20));
  int port = 0;
  {
    RtmpServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    port = server.Port();
    EXPECT_NE(server.Port(), server.StatisticsPort());
    EXPECT_EQ(server.Url(), "rtmp://127.0.0.1:" + std::to_string(port) + "/live/");
    EXPECT_FALSE(server.IsPublishing("probe"));

    // With -re the 20-second source is read at its own pace, so the publisher stays connected long
    // enough to be observed instead of sending everything at once.
    ChildProcess publisher({"ffmpeg", "-nostdin", "-v", "error", "-re", "-i", source, "-c:v", "libx264", "-preset",
                            "ultrafast", "-c:a", "aac", "-f", "flv", server.Url() + "probe"},
                           scratch / "publisher.log");
    ASSERT_TRUE(publisher.Started());
    EXPECT_TRUE(WaitUntil([&] { return server.IsPublishing("probe"); }, 20s)) << server.Statistics() << server.Log();
    EXPECT_TRUE(publisher.Running());
    // A shorter and a longer name must both miss, which rules out matching by prefix.
    EXPECT_FALSE(server.IsPublishing("prob"));
    EXPECT_FALSE(server.IsPublishing("probe2"));

    publisher.Kill();
    EXPECT_TRUE(WaitUntil([&] { return !server.IsPublishing("probe"); }, 10s)) << server.Statistics();
  }
  // The server went with its object: nothing listens on its port any more.
  ChildProcess again({"ffprobe", "-v", "error", "-rw_timeout", "2000000",
                      "rtmp://127.0.0.1:" + std::to_string(port) + "/live/probe"});
  // The probe's own timeout is 2000000 microseconds, two seconds, so it should give up well within
  // the ten allowed here.
  ASSERT_TRUE(again.WaitForExit(10s));
  EXPECT_NE(again.ExitCode(), 0);
}

// The statistics page as the server writes it, around the cases that decide.
std::string page(const std::string& AApplications) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rtmp>\n<server>\n" + AApplications + "</server>\n</rtmp>\n";
}

// The client count follows the streams, so an application without streams still has a filled live
// section.
std::string application(const std::string& AName, const std::string& AStreams) {
  return "<application>\n<name>" + AName + "</name>\n<live>\n" + AStreams + "<nclients>1</nclients>\n</live>\n" +
         "</application>\n";
}

// APublishing puts the flag directly in the stream's entry, while AClients can carry the same flag
// one level deeper, inside a client. The two vary separately so that a case can hold one without
// the other.
std::string stream(const std::string& AName, bool APublishing, const std::string& AClients = "") {
  return "<stream>\n<name>" + AName + "</name>\n<time>2671</time><bw_in>0</bw_in>\n" + AClients +
         "<nclients>1</nclients>\n" + (APublishing ? "<publishing/>\n<active/>\n" : "") + "</stream>\n";
}

TEST(RtmpServer, ReadsWhichStreamsPublish) {
  const std::string publisher = "<client><id>1</id><publishing/><active/></client>\n";
  const std::string player = "<client><id>2</id><active/></client>\n";
  struct Case {
    std::string Page, Name;
    bool Publishing;
  };
  // The cases pin down where the flag counts: in the entry of the exactly named stream, under the
  // live application. Names are compared after XML unescaping, so a&amp;b on the page answers to
  // a&b. An empty page or one cut off before its closing tags reads as not publishing, even if the
  // flag is already there.
  const Case cases[] = {
      {page(application("live", stream("cam1", true, publisher))), "cam1", true},
      {page(application("live", stream("cam1", true, publisher))), "cam", false},
      {page(application("live", stream("cam10", true, publisher))), "cam1", false},
      {page(application("live", stream("cam1", false, player))), "cam1", false},
      // a client's flag inside another stream's entry is not this stream's
      {page(application("live", stream("cam1", false, publisher) + stream("cam2", true))), "cam1", false},
      {page(application("live", stream("cam1", false) + stream("cam2", true))), "cam2", true},
      {page(application("other", stream("cam1", true))), "cam1", false},
      {page(application("other", stream("x", true)) + application("live", stream("cam1", true))), "cam1", true},
      {page(application("live", stream("a&amp;b", true))), "a&b", true},
      {page(application("live", "")), "cam1", false},
      {"", "cam1", false},
      {"<application><name>live</name><stream><name>cam1</name><publishing/>", "cam1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StatisticsShowPublishing(c.Page, c.Name), c.Publishing) << c.Name << "\n" << c.Page;
}

TEST(MediaFiles, MakeWhatTheEncoderReads) {
  scratch_folder scratch;
  ASSERT_TRUE(MakeTestSource(scratch / "source.ts", 3));
  const std::string kinds = probe(scratch / "source.ts", "stream=codec_type");
  EXPECT_NE(kinds.find("video"), std::string::npos) << kinds;
  EXPECT_NE(kinds.find("audio"), std::string::npos) << kinds;
  const std::string seconds = probe(scratch / "source.ts", "format=duration");
  // Empty output is read as 0, because std::stod would throw on it; the check then fails normally.
  // Anything from 2.8 to 3.2 seconds passes.
  EXPECT_NEAR(std::stod(seconds.empty() ? "0" : seconds), 3.0, 0.2) << seconds;

  ASSERT_TRUE(MakeLogo(scratch / "logo.png", 40, 30));
  // Compared whole, line end included, so an extra stream or message in the output fails too.
  EXPECT_EQ(probe(scratch / "logo.png", "stream=width,height"), "40,30\n");

  ASSERT_TRUE(CopyOverlayFont(scratch / ""));
  // The size check catches a copy that exists but is empty or cut short.
  EXPECT_GT(fs::file_size(scratch / "trado.ttf"), 10000u);
}

// Covers how outcomes are told apart: a program's own exit code comes back as it is, while -1
// stands for one that could not be run and for one that was killed.
TEST(ChildProcess, RunsProgramsDirectlyAndEndsThem) {
  scratch_folder scratch;
  // A word a shell would expand stays one argument.
  EXPECT_EQ(RunProgram({"touch", "$(false);x"}, "/dev/null", scratch / ""), 0);
  // A shell would have run the part in parentheses and split at the semicolon, so a file with this
  // literal name shows that none was involved.
  EXPECT_TRUE(fs::exists(scratch / "$(false);x"));
  EXPECT_EQ(RunProgram({"false"}), 1);
  EXPECT_EQ(RunProgram({"no-such-program-anywhere"}), -1);

  ChildProcess sleeper({"sleep", "60"});
  ASSERT_TRUE(sleeper.Running());
  // A wait that runs out returns false and leaves the process running, so Kill still has something
  // to end.
  EXPECT_FALSE(sleeper.WaitForExit(20ms));
  sleeper.Kill();
  // Checked straight after Kill with no wait between, so Kill must not return before the process
  // counts as ended.
  EXPECT_FALSE(sleeper.Running());
  EXPECT_EQ(sleeper.ExitCode(), -1);
}

} // namespace
