#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/encoder/EncoderAdapter.h"
#include "app/tests/AppTestSupport.h"

namespace {

using namespace kx::test;
using Args = std::vector<std::string>;

const std::string kBox = "drawbox=y=(ih/PHI)+80:color=black@0.50:width=iw:height=80:t=max";
const std::string kFilledBox = "drawbox=y=(ih/PHI)+80:color=black@0.50:width=iw:height=80:t=fill";
const std::string kText = "drawtext=fontfile=trado.ttf:text='t=max':fontcolor=white:fontsize=38";

struct RewriteCase {
  const char* what;
  Args in;
  Args out;
};

const RewriteCase kRewriteCases[] = {
    {"no video filter: yadif takes the option's place",
     {"-i", "in.ts", "-maxrate", "1500k", "-deinterlace", "-vcodec", "libx264", "out.flv"},
     {"-i", "in.ts", "-maxrate", "1500k", "-vf", "yadif", "-vcodec", "libx264", "out.flv"}},
    {"text overlay: yadif heads the -vf chain, only the box thickness changes",
     {"-i", "in.ts", "-vf", "format=yuv444p, " + kBox + ",  " + kText + ", format=yuv420p", "-deinterlace", "o"},
     {"-i", "in.ts", "-vf", "yadif,format=yuv444p, " + kFilledBox + ",  " + kText + ", format=yuv420p", "o"}},
    {"logo overlay: yadif in front of input 0",
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex", "overlay=main_w-overlay_w-10:5", "-deinterlace", "o"},
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex",
      "[0] yadif [deint] ; [deint] overlay=main_w-overlay_w-10:5", "o"}},
    {"both overlays: yadif in front of the graph's first input",
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex", "[0] [1] overlay=0:0 [b] ; [b] " + kBox + ",  " + kText,
      "-deinterlace", "o"},
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex",
      "[0] yadif [deint] ; [deint] [1] overlay=0:0 [b] ; [b] " + kFilledBox + ",  " + kText, "o"}},
    {"nothing to adapt", {"-i", "in.ts", "-af", "volume=1.50", "-f", "flv", "rtmp://h/app/t=max"},
     {"-i", "in.ts", "-af", "volume=1.50", "-f", "flv", "rtmp://h/app/t=max"}},
    {"an input named like the option is data",
     {"-i", "-deinterlace", "-deinterlace", "o"},
     {"-i", "-deinterlace", "-vf", "yadif", "o"}},
    {"no arguments", {}, {}},
};

TEST(EncoderAdapter, RewritesOnlyTheTwoRefusedConstructs) {
  for (const auto& c : kRewriteCases) EXPECT_EQ(kx::encoder::rewrite_arguments(c.in), c.out) << c.what;
}

void write_script(const fs::path& APath, const std::string& ABody) {
  write_file(APath, "#!/bin/sh\n" + ABody);
  ::chmod(APath.c_str(), 0755);
}

// The adapter becomes the ffmpeg on PATH (its exit code is the encoder's), skipping itself
// when a folder of PATH holds it under the encoder's name.
TEST(EncoderAdapter, BecomesTheEncoderFoundOnPath) {
  scratch_folder scratch;
  fs::create_directory(scratch / "self");
  fs::create_directory(scratch / "real");
  fs::create_symlink(KX_ENCODER_ADAPTER, scratch / "self" / "ffmpeg");
  write_script(scratch / "real" / "ffmpeg", "printf '%s\\n' \"$0\" \"$@\" > args\nexit 3\n");
  std::string path = "PATH=" + (scratch / "self").string() + ":" + (scratch / "real").string();

  int code = run_program({KX_ENCODER_ADAPTER, "-i", "a b.ts", "-deinterlace", "out.flv"}, scratch.path(), {path});
  EXPECT_EQ(code, 3);
  EXPECT_EQ(read_file(scratch / "args"), (scratch / "real" / "ffmpeg").string() + "\n-i\na b.ts\n-vf\nyadif\nout.flv\n");
}

TEST(EncoderAdapter, FailsClearlyWithoutAnEncoder) {
  scratch_folder scratch;
  int code = run_program({KX_ENCODER_ADAPTER, "-version"}, scratch.path(), {"PATH=" + scratch.path().string()},
                         scratch / "log");
  EXPECT_EQ(code, 127);
  EXPECT_NE(read_file(scratch / "log").find("no ffmpeg found on PATH"), std::string::npos);
}

} // namespace
