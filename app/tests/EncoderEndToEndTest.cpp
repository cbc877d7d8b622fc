#include "app/tests/AppFormTest.h"
#include "app/tests/AppTestSupport.h"

namespace {

using namespace kx::test;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Two seconds of a test picture with a tone: the source of every line, so a run ends by itself.
bool make_source(const fs::path& AFile) {
  return run_program({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
                      "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:v", "mpeg2video",
                      "-c:a", "mp2", "-shortest", AFile.string()}) == 0;
}

bool make_logo(const fs::path& AFile) {
  return run_program({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=red:size=64x48", "-frames:v", "1",
                      AFile.string()}) == 0;
}

std::string stream_types(const fs::path& AFile) {
  fs::path log = AFile.string() + ".probe";
  run_program({"ffprobe", "-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", AFile.string()}, {},
              {}, log);
  return read_file(log);
}

struct run {
  std::string What;
  fs::path Folder;
  fs::path Output;
  PROCESS_INFORMATION Process{};
  BOOL Started = FALSE;
};

// The runs started so far; whatever ends the test, none is left running.
struct started_runs {
  std::vector<run> Runs;
  started_runs() = default;
  started_runs(const started_runs&) = delete;
  started_runs& operator=(const started_runs&) = delete;
  ~started_runs() {
    for (run& r : Runs) {
      if (!r.Started) continue;
      if (WaitForSingleObject(r.Process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(r.Process.hProcess, 1);
        WaitForSingleObject(r.Process.hProcess, 10000);
      }
      CloseHandle(r.Process.hProcess);
      CloseHandle(r.Process.hThread);
    }
  }
};

class EncoderEndToEndTest : public AppFormTest {};

// Each line the settings window builds, both source types by the four overlay choices, runs
// through the adapter and the installed encoder in a hidden console of its own, and leaves a
// file with a video and an audio stream. The live lines send to a file in place of a server.
TEST_F(EncoderEndToEndTest, EveryLineRunsOnTheInstalledEncoder) {
  scratch_folder scratch;
  const fs::path source = scratch / "source.ts";
  ASSERT_TRUE(make_source(source));
  ASSERT_TRUE(fs::exists(kFont));

  started_runs started;
  std::vector<run>& runs = started.Runs;
  for (int type : {0, 1})
    for (bool text : {false, true})
      for (bool logo : {false, true}) {
        run r;
        r.What = std::string(type == 0 ? "live" : "file") + (text ? ", text" : "") + (logo ? ", logo" : "");
        r.Folder = scratch / ("run" + std::to_string(runs.size()));
        fs::create_directory(r.Folder);
        fs::copy_file(kFont, r.Folder / "trado.ttf");
        ASSERT_TRUE(make_logo(r.Folder / "logo.png"));
        r.Output = type == 0 ? r.Folder / "live.flv" : r.Folder / "output.mp4";

        auto* form = NewObject<TForm1>(Application);
        form->kxComboBox1->SetItemIndex(type);
        form->sourceurl->SetText(UTF8ToString(source.string()));
        form->serverurl->SetText(UTF8ToString(r.Folder.string()));
        form->keyy->SetText(u"live.flv");
        form->logo->SetText(u"logo.png");
        form->kxComboBox2->SetItemIndex(runs.size() % 2);
        form->activetext->SetChecked(text);
        form->logoactive->SetChecked(logo);
        String line = u"\"" + UTF8ToString(KX_ENCODER_ADAPTER) + u"\" " + form->BuildCommandLine();
        form->Free();
        std::filesystem::remove("config.ini");

        STARTUPINFOW info{};
        info.cb = sizeof info;
        info.dwFlags = STARTF_USESHOWWINDOW;
        info.wShowWindow = SW_HIDE;
        String title = u"vashtrel-end-to-end";
        info.lpTitle = title.data();
        String folder = UTF8ToString(r.Folder.string());
        r.Started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                                   folder.c_str(), &info, &r.Process);
        runs.push_back(std::move(r));
      }

  for (run& r : runs) {
    ASSERT_TRUE(r.Started) << r.What;
    EXPECT_EQ(WaitForSingleObject(r.Process.hProcess, 60000), WAIT_OBJECT_0) << r.What;
    DWORD code = 1;
    GetExitCodeProcess(r.Process.hProcess, &code);
    EXPECT_EQ(code, 0u) << r.What;
    EXPECT_EQ(stream_types(r.Output), "video\naudio\n") << r.What;
  }
}

} // namespace
