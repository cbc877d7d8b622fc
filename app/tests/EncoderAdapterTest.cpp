/*
 * Checks the adapter that stands between the program's command lines and the installed ffmpeg, at
 * three levels. A table drives rewrite_arguments as a plain function; the built adapter is run as
 * a child process with a PATH made for the test; and banners typed into the real form are drawn by
 * ffmpeg and compared pixel by pixel. For the last, a line goes from the form through the command
 * line splitter and rewrite_arguments to ffmpeg, next to a reference that takes the same banner
 * from a file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>

#include "app/encoder/EncoderAdapter.h"
#include "app/tests/AppFormTest.h"
#include "app/tests/AppTestSupport.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/process.h"

namespace {

using namespace kx::test;
using Args = std::vector<std::string>;

// This box and the filled one differ only in t=max against t=fill. The banner in kText is itself
// t=max, so a rewrite that replaced the text everywhere in the filter would show up.
const std::string kBox = "drawbox=y=(ih/PHI)+80:color=black@0.50:width=iw:height=80:t=max";
const std::string kFilledBox = "drawbox=y=(ih/PHI)+80:color=black@0.50:width=iw:height=80:t=fill";
const std::string kText = "drawtext=fontfile=trado.ttf:text='t=max':fontcolor=white:fontsize=38";
// The same banner in the encoder's escaping.
const std::string kEscapedText = "drawtext=fontfile=trado.ttf:text=\\'t=max\\':fontcolor=white:fontsize=38";

struct RewriteCase {
  const char* what;
  Args in;
  Args out;
};

// Stays below the strings it is built from: objects in one file are initialized in order of
// definition. With no video filter, -deinterlace turns into two arguments in its own place; with
// one, it disappears and yadif goes to the head of the filter. In a graph, yadif takes [0] and its
// output [deint] stands in as the first overlay input, so [0] [1] overlay becomes [deint] [1]
// overlay.
const RewriteCase kRewriteCases[] = {
    {"no video filter: yadif takes the option's place",
     {"-i", "in.ts", "-maxrate", "1500k", "-deinterlace", "-vcodec", "libx264", "out.flv"},
     {"-i", "in.ts", "-maxrate", "1500k", "-vf", "yadif", "-vcodec", "libx264", "out.flv"}},
    {"text overlay: yadif heads the -vf chain, the box thickness and the banner's quoting change",
     {"-i", "in.ts", "-vf", "format=yuv444p, " + kBox + ",  " + kText + ", format=yuv420p", "-deinterlace",
      "o"},
     {"-i", "in.ts", "-vf", "yadif,format=yuv444p, " + kFilledBox + ",  " + kEscapedText + ", format=yuv420p",
      "o"}},
    {"logo overlay: yadif in front of input 0",
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex", "overlay=main_w-overlay_w-10:5", "-deinterlace",
      "o"},
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex",
      "[0] yadif [deint] ; [deint] overlay=main_w-overlay_w-10:5", "o"}},
    {"both overlays: yadif in front of the graph's first input",
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex",
      "[0] [1] overlay=0:0 [b] ; [b] " + kBox + ",  " + kText, "-deinterlace", "o"},
     {"-i", "in.ts", "-i", "logo.png", "-filter_complex",
      "[0] yadif [deint] ; [deint] [1] overlay=0:0 [b] ; [b] " + kFilledBox + ",  " + kEscapedText, "o"}},
    {"nothing to adapt",
     {"-i", "in.ts", "-af", "volume=1.50", "-f", "flv", "rtmp://h/app/t=max"},
     {"-i", "in.ts", "-af", "volume=1.50", "-f", "flv", "rtmp://h/app/t=max"}},
    {"an input named like the option is data",
     {"-i", "-deinterlace", "-deinterlace", "o"},
     {"-i", "-deinterlace", "-vf", "yadif", "o"}},
    {"no arguments", {}, {}},
};

TEST(EncoderAdapter, RewritesOnlyWhatTheEncoderRefusesOrReadsOtherwise) {
  for (const auto& c : kRewriteCases) EXPECT_EQ(kx::encoder::rewrite_arguments(c.in), c.out) << c.what;
}

void write_script(const fs::path& APath, const std::string& ABody) {
  // The search along PATH needs an executable file, hence the shebang here and the mode set
  // afterwards.
  write_file(APath, "#!/bin/sh\n" + ABody);
  ::chmod(APath.c_str(), 0755);
}

// The adapter becomes the ffmpeg on PATH (its exit code is the encoder's), skipping itself
// when a folder of PATH holds it under the encoder's name.
TEST(EncoderAdapter, BecomesTheEncoderFoundOnPath) {
  scratch_folder scratch;
  fs::create_directory(scratch / "self");
  fs::create_directory(scratch / "real");
  // The adapter under the encoder's name, in the folder that PATH lists first. Without the skip it
  // would start itself over and over.
  fs::create_symlink(KX_ENCODER_ADAPTER, scratch / "self" / "ffmpeg");
  // Records its own path and then each argument on a line of its own, in the working folder. Exit
  // code 3 is distinct from plain success and from the 127 of a missing encoder.
  write_script(scratch / "real" / "ffmpeg", "printf '%s\\n' \"$0\" \"$@\" > args\nexit 3\n");
  std::string path = "PATH=" + (scratch / "self").string() + ":" + (scratch / "real").string();

  int code =
      run_program({KX_ENCODER_ADAPTER, "-i", "a b.ts", "-deinterlace", "out.flv"}, scratch.path(), {path});
  EXPECT_EQ(code, 3);
  EXPECT_EQ(read_file(scratch / "args"),
            (scratch / "real" / "ffmpeg").string() + "\n-i\na b.ts\n-vf\nyadif\nout.flv\n");
}

class EncoderBanner : public AppFormTest {
protected:
  // The text filter of the program's own line for that banner, as the encoder's console passes it on.
  static std::string TextFilter(const String& ABanner) {
    auto* form = NewObject<TForm1>(Application);
    form->kxComboBox1->SetItemIndex(1);
    form->sourceurl->SetText(u"in.ts");
    form->serverurl->SetText(u"out/");
    form->activetext->SetChecked(true);
    form->textdraww->SetText(ABanner);
    // The splitter treats the first word as the program, so a name is put in front of the options.
    // Splitting undoes the command line quoting and leaves the filter as one argument.
    std::vector<String> arguments = kx::detail::split_command_line(u"ffmpeg.exe " + form->BuildCommandLine());
    form->Free();
    // Removed so that the form made for the next banner does not find settings from this one.
    std::filesystem::remove("config.ini");
    auto vf = std::find(arguments.begin(), arguments.end(), u"-vf");
    return vf != arguments.end() && vf + 1 != arguments.end() ? StringToUTF8(*(vf + 1)) : std::string();
  }
  // One frame drawn by the installed encoder with that filter, in a process of its own; empty when
  // it failed.
  std::future<std::string> Frame(const std::string& AFilter, const std::string& AName) {
    fs::path frame = Scratch() / (AName + ".rgb");
    // Raw rgb24 has no header: 640 x 480 x 3 gives 921600 bytes of pixels, so equal files mean
    // equal pictures.
    std::vector<std::string> argv{
        "ffmpeg",      "-v", "error", "-y",    "-f", "lavfi",    "-i",       "color=gray:size=640x480",
        "-frames:v",   "1",  "-vf",   AFilter, "-f", "rawvideo", "-pix_fmt", "rgb24",
        frame.string()};
    // The lambda owns copies because it outlives this call. A future from std::async waits in its
    // destructor, so a test that leaves early still lets its encoders finish before the fixture is
    // torn down.
    return std::async(std::launch::async, [argv, frame, folder = Scratch().path()] {
      return run_program(argv, folder) == 0 ? read_file(frame) : std::string();
    });
  }
};

// The banner as the encoder draws it from the adapted line, against the same banner read from a
// file and drawn without any expansion: the same pixels, apostrophes and all.
TEST_F(EncoderBanner, IsDrawnExactlyAsTyped) {
  // The filter names the font without a folder, so it must lie in the folder where the encoder
  // runs.
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", Scratch() / "trado.ttf");
  struct drawing {
    std::string What, Adapted;
    std::future<std::string> Drawn, Expected;
  };
  std::vector<drawing> drawings;
  for (const char16_t* banner :
       {u"textdraww", u"Today's show", u"''quoted'' 'twice'", u"a:b, c;d [e] =f", u"100% \\live\\ %{pts}"}) {
    drawing d;
    d.What = StringToUTF8(banner);
    const std::string line = TextFilter(banner);
    ASSERT_FALSE(line.empty()) << d.What;
    // Index 1 is the filter: there is no -deinterlace here, so -vf stays at index 0.
    d.Adapted = kx::encoder::rewrite_arguments({"-vf", line})[1];
    const std::string name = std::to_string(drawings.size());
    write_file(Scratch() / ("banner" + name + ".txt"), d.What);
    // QuotedStr doubles apostrophes, so Today's show is looked for as text='Today''s show', just
    // as it stands in the form's line.
    const std::string quoted = "text=" + StringToUTF8(QuotedStr(banner));
    std::string reference = line;
    reference.replace(reference.find(quoted), quoted.size(),
                      "textfile=banner" + name + ".txt:expansion=none");
    d.Drawn = Frame(d.Adapted, "drawn" + name);
    // The reference is rewritten as well, so both pictures get the same box and only the source of
    // the banner differs.
    d.Expected = Frame(kx::encoder::rewrite_arguments({"-vf", reference})[1], "expected" + name);
    drawings.push_back(std::move(d));
  }
  // Results are collected in a second loop, after every encoder has been started, so the runs
  // overlap.
  for (drawing& d : drawings) {
    std::string drawn = d.Drawn.get(), expected = d.Expected.get();
    // Two failed runs would both give an empty string and compare as equal.
    ASSERT_FALSE(expected.empty()) << d.What;
    EXPECT_FALSE(drawn.empty()) << d.What << ": " << d.Adapted;
    // Compared as a boolean, so a mismatch prints the filter and not the raw pixels.
    EXPECT_TRUE(drawn == expected) << d.What << ": " << d.Adapted;
  }
}

TEST(EncoderAdapter, FailsClearlyWithoutAnEncoder) {
  scratch_folder scratch;
  // The adapter is started by its own path, so a PATH holding nothing but the scratch folder
  // affects only its search for ffmpeg. The code 127 is the one shells use for a command that is
  // not found.
  int code = run_program({KX_ENCODER_ADAPTER, "-version"}, scratch.path(),
                         {"PATH=" + scratch.path().string()}, scratch / "log");
  EXPECT_EQ(code, 127);
  EXPECT_NE(read_file(scratch / "log").find("no ffmpeg found on PATH"), std::string::npos);
}

} // namespace
