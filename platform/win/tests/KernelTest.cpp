/*
 * Checks how the platform layer's Win32 calls behave: version, modules, events, COM start-up,
 * movable memory, clipboard and caret. Plain tests need no window, while those on WinTest create
 * windows, pump messages and look up what was logged for them. Timed waits and caret blinking run
 * on a hand-driven clock, so elapsed times are compared exactly. Modules and COM counts outlive a
 * single call, so the order of loads and frees, starts and ends is part of what is tested.
 */
#include <cstring>
#include <thread>

#include "platform/win/display.h"
#include "platform/win/modules.h"
#include "platform/win/objbase.h"
#include "platform/win/tests/WinTestSupport.h"

TEST(Kernel, ThePlatformIsNt61) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  // 100 is the size of no version structure (OSVERSIONINFOW takes 20 + 256 = 276 bytes), so the
  // call has to refuse it.
  info.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExW(&info));
  // Starts as TRUE so that a call which succeeds without writing the answer fails the last check.
  BOOL wow = TRUE;
  EXPECT_TRUE(IsWow64Process(GetCurrentProcess(), &wow));
  EXPECT_FALSE(wow);
}

namespace {
int add(int A, int B) { return A + B; }
} // namespace

TEST(Kernel, LibrariesExistOnlyWhenSomethingProvidesThem) {
  for (const char16_t* absent : {u"uxtheme.dll", u"UxTheme.dll", u"dwmapi.dll", u"oleacc"}) {
    // Cleared in each round, so the code checked below comes from this load and not from the one
    // before.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(absent), nullptr) << StringToUTF8(absent);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  }
  EXPECT_EQ(kx::win::SafeLoadLibrary(u"uxtheme.dll"), nullptr);
  // SetErrorMode returns the mode it replaces, so zero shows that SafeLoadLibrary left no flags
  // behind even though its load failed.
  EXPECT_EQ(SetErrorMode(0), 0u); // restored
  HMODULE user32 = GetModuleHandleW(u"USER32.DLL");
  ASSERT_TRUE(user32);
  EXPECT_TRUE(GetProcAddress(user32, "SetLayeredWindowAttributes"));
  EXPECT_EQ(GetProcAddress(user32, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  HMODULE blend = LoadLibraryW(u"msimg32.dll");
  ASSERT_TRUE(blend);
  EXPECT_TRUE(GetProcAddress(blend, "AlphaBlend"));
  EXPECT_TRUE(GetProcAddress(blend, "GradientFill"));

  // Registered by full path in mixed case, then found as "test", "TEST.dll" and "test.dll": the
  // lookup goes by base name, ignores case and supplies a missing extension.
  kx::win::RegisterModuleExport(u"C:\\Windows\\System32\\Test.DLL", "Add", add);
  EXPECT_EQ(GetModuleHandleW(u"test.dll"), nullptr); // not loaded yet
  // Two loads give one handle and two references, so the module goes away at the second
  // FreeLibrary and the third one fails.
  HMODULE first = LoadLibraryW(u"test");
  HMODULE second = LoadLibraryW(u"TEST.dll");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  // The step through void (*)() avoids the warning compilers give for a direct cast between unlike
  // function types.
  auto proc = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void (*)()>(GetProcAddress(first, "Add")));
  EXPECT_EQ(proc(2, 3), 5);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleW(u"test.dll"), first); // one reference left
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleW(u"test.dll"), nullptr);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_TRUE(GetModuleHandleW(nullptr));

  // Taken away while loaded: the old handle finds nothing and loading fails like a missing library.
  HMODULE again = LoadLibraryW(u"test.dll");
  ASSERT_TRUE(again);
  kx::win::UnregisterModule(u"Test");
  EXPECT_EQ(GetProcAddress(again, "Add"), nullptr);
  EXPECT_EQ(LoadLibraryW(u"test.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  kx::win::UnregisterModule(u"gdi32.dll"); // the platform's own stay
  EXPECT_TRUE(LoadLibraryW(u"gdi32.dll"));
}

TEST(Kernel, EventsWakeWaitsOfAnotherThread) {
  // The second argument chooses manual reset and the third the starting state: this event begins
  // unset and keeps its signal, the next begins set and loses it to the first wait that succeeds.
  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT); // consumed
  // It does not matter which thread gets there first: a manual-reset event stays set, so a signal
  // sent before the wait begins is not lost.
  std::thread worker([&] { SetEvent(manual); });
  EXPECT_EQ(WaitForSingleObject(manual, INFINITE), WAIT_OBJECT_0);
  worker.join();
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0); // stays set
  HANDLE both[] = {automatic, manual};
  // The automatic event was used up above, so only index 1 is signalled: waiting for either gives
  // WAIT_OBJECT_0 + 1, waiting for both times out.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  ResetEvent(manual);
  EXPECT_TRUE(CloseHandle(manual));
  EXPECT_TRUE(CloseHandle(automatic));
  EXPECT_FALSE(CloseHandle(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section)); // re-entrant
  // Entering twice on one thread took two levels, and each needs its own leave before the section
  // is deleted.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

using KernelWinTest = WinTest;

// With one handle in the array, WAIT_OBJECT_0 stands for the event and WAIT_OBJECT_0 + 1 for input
// in the queue.
TEST_F(KernelWinTest, MsgWaitReturnsForMessagesAndObjects) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  PostMessageW(hwnd, WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  Pump();
  // The event resets itself when the next wait takes it, which is why the 250 ms wait further down
  // can time out.
  SetEvent(event);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  // On the manual clock a time-out passes at once, and a timer ends the wait when it is due.
  ULONGLONG start = GetTickCount64();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 250, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount64() - start, 250u);
  SetTimer(hwnd, 1, 40, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_TIMER), WAIT_OBJECT_0 + 1);
  // 250 from the time-out plus 40 for the timer: the endless wait moved the clock just as far as
  // the timer's due time.
  EXPECT_EQ(GetTickCount64() - start, 290u);
  CloseHandle(event);
}

// A thread's COM start-ups are counted: only the first answers S_OK, the model cannot change while
// any is outstanding, and another thread has an apartment of its own.
TEST(Kernel, ComStartUpsAreCountedPerThread) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  // A refused start-up is not counted. Two are outstanding here, so after one CoUninitialize the
  // next CoInitialize still answers S_FALSE.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  HRESULT other = E_FAIL;
  std::thread([&] {
    other = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
  }).join();
  EXPECT_EQ(other, S_OK);
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "one start-up is still outstanding";
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK) << "all ended: a new model may be chosen";
  CoUninitialize();
  // If the surplus call took the count below zero, the CoInitialize after it could not answer S_OK
  // as a first start-up.
  CoUninitialize(); // one too many changes nothing
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
  int reserved = 0;
  EXPECT_EQ(CoInitialize(&reserved), E_INVALIDARG);
}

TEST(Kernel, MovableMemory) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  ASSERT_TRUE(block);
  EXPECT_EQ(GlobalSize(block), 16u);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes[15], 0);
  std::strcpy(bytes, "data");
  // GlobalUnlock returns FALSE when the last lock is released, so FALSE means success here.
  EXPECT_FALSE(GlobalUnlock(block));
  // Resizing may yield another handle and move the bytes, so the handle is replaced and the text
  // is read through a new lock.
  block = GlobalReAlloc(block, 32, GMEM_MOVEABLE);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "data");
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
}

using ClipboardTest = WinTest;

namespace {
// Copies the text with its closing zero into a movable block, the kind the clipboard takes: four
// characters need (4 + 1) * 2 = 10 bytes. SetClipboardData takes the block over, so the caller
// does not free it.
HGLOBAL text_block(const String& AText) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (AText.size() + 1) * 2);
  std::memcpy(GlobalLock(block), AText.c_str(), (AText.size() + 1) * 2);
  GlobalUnlock(block);
  return block;
}
} // namespace

TEST_F(ClipboardTest, TextIsOfferedInBothFormsAndOwnersAreTold) {
  HWND a = Create(WS_POPUP, 0, 0, 10, 10);
  HWND b = Create(WS_POPUP, 0, 0, 10, 10);
  ASSERT_TRUE(OpenClipboard(a));
  // Emptying makes the window that opened the clipboard its owner, so it has to come before the
  // data is set.
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, text_block(u"Caf\u00E9"));
  UINT fill = RegisterClipboardFormatW(u"GDI+ Fill");
  EXPECT_EQ(RegisterClipboardFormatW(u"gdi+ fill"), fill);
  SetClipboardData(fill, GlobalAlloc(GMEM_MOVEABLE, 4));
  CloseClipboard();
  // Only CF_UNICODETEXT was set; CF_TEXT is offered because the clipboard converts between the
  // two.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(fill));
  EXPECT_EQ(GetClipboardOwner(), a);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // not open
  ASSERT_TRUE(OpenClipboard(b));
  EXPECT_FALSE(OpenClipboard(a) && GetOpenClipboardWindow() == a);
  auto* ansi = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  EXPECT_STREQ(ansi, "Caf\xC3\xA9"); // the ANSI code page is UTF-8
  WCHAR name[32];
  EXPECT_EQ(GetClipboardFormatNameW(fill, name, 32), 9);
  // Cleared so that the WM_DESTROYCLIPBOARD found below must come from the EmptyClipboard that
  // follows.
  Log().clear();
  EmptyClipboard();
  EXPECT_TRUE(Last(a, WM_DESTROYCLIPBOARD));
  EXPECT_EQ(GetClipboardOwner(), b);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CloseClipboard();
}

using CaretTest = WinTest;

TEST_F(CaretTest, TheCaretIsHiddenUntilShownAndCountsItsHides) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Pump();
  ASSERT_TRUE(CreateCaret(hwnd, nullptr, 2, 10));
  SetCaretPos(5, 6);
  POINT p;
  GetCaretPos(&p);
  EXPECT_EQ(p, (POINT{5, 6}));
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  EXPECT_EQ(info.hwndCaret, hwnd);
  // Position (5, 6) plus the size 2 by 10 gives right 7 and bottom 16.
  EXPECT_EQ(info.rcCaret, (RECT{5, 6, 7, 16}));
  EXPECT_FALSE(HideCaret(reinterpret_cast<HWND>(0x777)));
  EXPECT_TRUE(ShowCaret(hwnd));
  EXPECT_FALSE(ShowCaret(hwnd)); // already shown
  // Hides add up: after two of them the caret is visible again only at the second ShowCaret.
  EXPECT_TRUE(HideCaret(hwnd));
  EXPECT_TRUE(HideCaret(hwnd));
  EXPECT_TRUE(ShowCaret(hwnd));
  EXPECT_TRUE(ShowCaret(hwnd));
  // Shown, it blinks by inverting its rectangle on the blink timer.
  auto at = [&] { return kx::win::CaptureWindow(hwnd, true)->Pixel(6, 8) & 0xFFFFFF; };
  // The sampled pixel (6, 8) lies inside the caret, which covers x 5 to 6 and y 6 to 15.
  EXPECT_EQ(at(), 0xFFFFFFu); // the black client area inverted
  kx::win::AdvanceClock(GetCaretBlinkTime());
  Pump();
  EXPECT_EQ(at(), 0u);
  kx::win::AdvanceClock(GetCaretBlinkTime());
  Pump();
  EXPECT_EQ(at(), 0xFFFFFFu);
  // The caret is in its inverted phase at this moment, so destroying it has to turn the pixels
  // back.
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(at(), 0u); // nothing left behind
  EXPECT_FALSE(DestroyCaret());
}
