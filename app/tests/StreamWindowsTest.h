#pragma once
// The windows as the operator drives them: injected clicks and keys, the five-second watch on the
// manual clock, and consoles that a test makes, ends and watches closing without starting any
// encoder (a stand-in for the console hosts, installed while a test runs).

#include <map>
#include <set>

#include "app/Program.h"
#include "app/tests/AppFormTest.h"
#include "platform/win/foreign.h"
#include "platform/win/input.h"

namespace kx::test {

class fake_consoles : public kx::win::ForeignWindows {
public:
  HWND Open(const String& ATitle) {
    HWND handle = HandleFromNumber<HWND>(kx::win::kForeignWindowBase + 0x100 + FNext++);
    FTitles[handle] = ATitle;
    return handle;
  }
  // The encoder died: its console went with it.
  void Kill(HWND AWindow) { FTitles.erase(AWindow); }
  HWND Find(const String& ATitle) const {
    for (const auto& [handle, title] : FTitles)
      if (title == ATitle) return handle;
    return nullptr;
  }
  int Count() const { return static_cast<int>(FTitles.size()); }
  int Closed() const { return FClosed; }

  std::vector<HWND> TopLevelWindows() override {
    std::vector<HWND> windows;
    for (const auto& entry : FTitles) windows.push_back(entry.first);
    return windows;
  }
  bool IsWindow(HWND AWnd) override { return FTitles.count(AWnd) != 0; }
  bool IsWindowVisible(HWND) override { return false; }
  bool GetWindowText(HWND AWnd, String& AText) override {
    auto found = FTitles.find(AWnd);
    if (found == FTitles.end()) return false;
    AText = found->second;
    return true;
  }
  DWORD GetWindowThreadProcessId(HWND AWnd, DWORD* AProcessId) override {
    if (AProcessId) *AProcessId = IsWindow(AWnd) ? 1 : 0;
    return 0;
  }
  bool SendMessageTimeout(HWND AWnd, UINT AMsg, WPARAM, LPARAM, UINT, UINT, DWORD_PTR* AResult) override {
    if (!IsWindow(AWnd)) return false;
    if (AMsg == WM_CLOSE) {
      FTitles.erase(AWnd);
      ++FClosed;
    }
    if (AResult) *AResult = 0;
    return true;
  }

private:
  std::map<HWND, String> FTitles;
  std::uintptr_t FNext = 0;
  int FClosed = 0;
};

struct launch_record {
  String CommandLine, Title;
  bool Hidden;
};

class StreamWindowsTest : public AppFormTest {
protected:
  StreamWindowsTest() : AppFormTest(false) {}
  void SetUp() override {
    AppFormTest::SetUp();
    FSavedConsoles = kx::win::GetForeignWindows();
    kx::win::SetForeignWindows(&Consoles);
    s_current = this;
    ::detail::launch_encoder = &Launch;
  }
  void TearDown() override {
    Application->SetOnIdle(nullptr);
    ::EndProgram();
    Pump();
    AppFormTest::TearDown();
    ::detail::launch_encoder = &LaunchEncoder;
    s_current = nullptr;
    kx::win::SetForeignWindows(FSavedConsoles);
  }
  // The program's own start-up; the main window shown as the message loop would show it.
  static void StartProgram() {
    ::StartProgram();
    frm_main->Show();
    Pump();
  }
  // The program's own exit, as when the operator closes the main window.
  static void EndProgram() {
    ::EndProgram();
    Pump();
  }
  static void Tick() {
    kx::win::AdvanceClock(5000);
    Pump();
  }
  static TPoint Centre(TControl* AControl) {
    return AControl->ClientToScreen(TPoint{AControl->GetWidth() / 2, AControl->GetHeight() / 2});
  }
  static void Click(TControl* AControl, UINT AButton = VK_LBUTTON) {
    TPoint centre = Centre(AControl);
    kx::win::InjectClick(POINT{centre.X, centre.Y}, AButton);
  }
  static void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  template <class E> static void TypeInto(E* AEditor, const String& AText) {
    Click(AEditor->GetInnerControl());
    kx::win::InjectText(AText);
  }
  // Clicks the row in the stream list.
  static void ClickRow(int AIndex, UINT AButton = VK_LBUTTON) {
    TRect bounds = frm_main->lv1->GetItems()->GetItem(AIndex)->DisplayRect(drBounds);
    TPoint point = frm_main->lv1->ClientToScreen(TPoint{bounds.Left + 20, (bounds.Top + bounds.Bottom) / 2});
    kx::win::InjectClick(POINT{point.X, point.Y}, AButton);
  }
  // Runs AScript once the next modal window waits for the operator.
  static void WhenShown(std::function<void()> AScript) {
    Application->SetOnIdle([AScript](TObject*, bool&) {
      std::function<void()> script = AScript; // clearing the handler frees the closure
      Application->SetOnIdle(nullptr);
      script();
    });
  }
  static std::vector<String> Row(int AIndex) {
    TListItem* item = frm_main->lv1->GetItems()->GetItem(AIndex);
    std::vector<String> row{item->GetCaption()};
    for (int i = 0; i < item->GetSubItems()->GetCount(); ++i) row.push_back(item->GetSubItems()->Get(i));
    return row;
  }
  static String LastLog() {
    TStrings* lines = frm_main->Memo1->GetLines();
    return lines->Get(lines->GetCount() - 1);
  }
  static std::vector<String> LogSince(int AFirst) {
    std::vector<String> lines;
    TStrings* log = frm_main->Memo1->GetLines();
    for (int i = AFirst; i < log->GetCount(); ++i) lines.push_back(log->Get(i));
    return lines;
  }

  fake_consoles Consoles;
  std::vector<launch_record> Launches;
  // Console titles whose encoder ends as soon as it starts: no console is left to find.
  std::set<String> DiesAtOnce;

private:
  // Every start opens its console at once, as the encoder's console host would.
  static HANDLE Launch(const String& ACommandLine, const String& ATitle, unsigned, bool AHidden, unsigned) {
    s_current->Launches.push_back({ACommandLine, ATitle, AHidden});
    if (!s_current->DiesAtOnce.count(ATitle)) s_current->Consoles.Open(ATitle.substr(0, 254));
    return nullptr;
  }
  static inline StreamWindowsTest* s_current = nullptr;
  kx::win::ForeignWindows* FSavedConsoles = nullptr;
};

} // namespace kx::test
