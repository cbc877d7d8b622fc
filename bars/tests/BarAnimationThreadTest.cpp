#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarAnimationThread.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBars.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/Thread.h"
#include "platform/gdi/guiresources.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

namespace {

// Rows of 20 on a one-pixel frame, each row's background striped in colours of its own, so that
// any pixel of the menu shown in the wrong place is seen.
class TStripedMenuPainter : public TqxBarPainter {
  KX_CLASS(TStripedMenuPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  int SubMenuControlTextSize(TkxCanvas*) override { return 20; }
  int SubMenuControlNCBorderSize() override { return 1; }
  TRect SubMenuControlContentRectOffset(TCustomqxBarControl*) override { return TRect(1, 1, 1, 1); }
  int SubMenuControlClientBorderSize() override { return 1; }
  void SubMenuControlDrawBackground(TCustomqxBarControl*, TkxCanvas* ACanvas, TColor, HBRUSH,
                                    const TRect& R) override {
    HDC dc = ACanvas->GetHandle();
    for (int x = R.Left; x < R.Right; x += 3) {
      const RECT stripe{x, R.Top, std::min<LONG>(x + 3, R.Right), R.Bottom};
      HBRUSH brush = CreateSolidBrush(RGB((x * 7) & 0xFF, (R.Top * 5) & 0xFF, ((x + R.Top) * 3) & 0xFF));
      FillRect(dc, &stripe, brush);
      DeleteObject(brush);
    }
  }
};
KX_CLASS_INFO(TStripedMenuPainter) {}

// Runs the frames of an animation one by one on the calling thread.
class TFrameStepper : public TqxBarAnimationThread {
  KX_CLASS(TFrameStepper, TqxBarAnimationThread)
  using TqxBarAnimationThread::TqxBarAnimationThread;
  void Step(int AIndex) { AnimationStep(AIndex); }
};
KX_CLASS_INFO(TFrameStepper) {}

struct PlacedFrame {
  HWND Wnd;
  RECT Bounds;
  UINT Flags;
  bool Visible;
};
std::vector<PlacedFrame> g_placements;
// Frames then leave no paint behind: opening a menu (which flushes paint messages) serves no more
// than the frame already waiting.
bool g_frames_leave_no_paint = false;

LRESULT note_placements(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(ALParam);
  if (ACode == HC_ACTION && message->message == WM_WINDOWPOSCHANGED) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
    g_placements.push_back({message->hwnd, RECT{pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy}, pos->flags,
                            IsWindowVisible(message->hwnd) != FALSE});
    // After the window's own handling, which invalidates what it resized.
    if (g_frames_leave_no_paint)
      RedrawWindow(message->hwnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOINTERNALPAINT);
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

DWORD gdi_objects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

class BarAnimationThreadTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
    Painter = std::make_unique<TStripedMenuPainter>(nullptr);
    g_placements.clear();
    g_frames_leave_no_paint = false;
    FHook = SetWindowsHookExW(WH_CALLWNDPROCRET, note_placements, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(FHook);
    BarsTest::TearDown();
  }

  TTestLinksOwner* NewLinks(int ACount) {
    auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
    for (int i = 0; i < ACount; ++i) {
      TqxBarItem* item = Manager->AddItem(TTestBarItem::StaticClass());
      item->SetCaption(String(1, char16_t(u'A' + i)));
      owner->Links->Add(item);
    }
    return owner;
  }
  // A menu opened by the mouse (so it may animate) at AAt.
  TqxBarSubMenuControl* OpenMenu(TTestLinksOwner* AOwner, TPoint AAt, int AMinWidth = 0) {
    auto* menu = NewObject<TqxBarSubMenuControl>(Manager);
    menu->SetItemLinks(AOwner->Links.get());
    AOwner->Links->SetBarControl(menu);
    menu->SetPainter(Painter.get());
    menu->SetLeft(AAt.X);
    menu->SetTop(AAt.Y);
    menu->SetMinWidth(AMinWidth);
    menu->SetOnCloseUp([this](TObject*, TqxBarCloseUpReason) { ++CloseUps; });
    menu->Show();
    return menu;
  }
  // Where and how large the menu is when it opens without animation; warms up what a first
  // opening creates once.
  TRect PlainPlacement(TTestLinksOwner* AOwner, TPoint AAt, int AMinWidth) {
    const TqxBarMenuAnimations kind = Manager->GetMenuAnimations();
    Manager->SetMenuAnimations(maNone);
    TqxBarSubMenuControl* menu = OpenMenu(AOwner, AAt, AMinWidth);
    Pump();
    RECT r;
    GetWindowRect(menu->GetHandle(), &r);
    menu->Hide();
    Pump();
    Manager->SetMenuAnimations(kind);
    g_placements.clear();
    return TRect(r);
  }
  // Serves the worker's frames until the window shows: a wait for messages would serve them all.
  static void ServeFirstFrame(HWND AWnd) {
    MSG msg;
    while (!IsWindowVisible(AWnd)) {
      PeekMessageW(&msg, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE);
      std::this_thread::yield();
    }
  }
  // Serves the worker until the thread object is gone.
  static void WaitUntilFreed(TkxObjectLink* AThread) {
    while (AThread->Ref != nullptr) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE | QS_POSTMESSAGE);
      Pump();
      CheckSynchronize();
    }
  }
  // The frames placed on AWnd: sized while shown, before the final placement.
  static std::vector<RECT> Frames(HWND AWnd) {
    std::vector<RECT> frames;
    for (const PlacedFrame& p : g_placements)
      if (p.Wnd == AWnd && p.Visible && !(p.Flags & (SWP_NOSIZE | SWP_FRAMECHANGED))) frames.push_back(p.Bounds);
    return frames;
  }
  static int FinalPlacements(HWND AWnd) {
    return static_cast<int>(std::count_if(g_placements.begin(), g_placements.end(), [&](const PlacedFrame& p) {
      return p.Wnd == AWnd && (p.Flags & SWP_FRAMECHANGED);
    }));
  }

  TqxBarManager* Manager = nullptr;
  std::unique_ptr<TStripedMenuPainter> Painter;
  int CloseUps = 0;

private:
  HHOOK FHook = nullptr;
};

// Near the bottom-right corner a free pop-up flips to the left and upward of its point, and then
// grows from its bottom-right corner.
const TPoint kCorner(1900, 1060);
const TPoint kOpen(300, 200);

struct OpeningCase {
  const char* Name;
  TqxBarMenuAnimations Kind;
  int Links;
  int MinWidth;
  TPoint At;
};

TEST_F(BarAnimationThreadTest, AnOpeningRunsItsFramesOnTheWorkerAndEndsAtTheFullPlacement) {
  const OpeningCase cases[] = {
      {"unfold, taller than wide", maUnfold, 10, 100, kOpen},
      {"unfold, wider than tall", maUnfold, 3, 300, kOpen},
      {"unfold from the corner", maUnfold, 10, 100, kCorner},
      {"slide", maSlide, 10, 0, kOpen},
      {"slide from the corner", maSlide, 10, 0, kCorner},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestLinksOwner* owner = NewLinks(c.Links);
    const TRect full = PlainPlacement(owner, c.At, c.MinWidth);
    const DWORD objects = gdi_objects();
    Manager->SetMenuAnimations(c.Kind);
    TqxBarSubMenuControl* menu = OpenMenu(owner, c.At, c.MinWidth);
    ASSERT_NE(menu->GetAnimationThread(), nullptr);
    TkxObjectLink* thread = kxNewObjectLink(menu->GetAnimationThread());
    const HWND wnd = menu->GetHandle();
    WaitUntilFreed(thread);
    kxFreeObjectLink(thread);

    EXPECT_EQ(menu->GetAnimationThread(), nullptr);
    EXPECT_FALSE(menu->GetShowAnimation());
    RECT placed;
    GetWindowRect(wnd, &placed);
    EXPECT_EQ(TRect(placed), full);
    EXPECT_EQ(FinalPlacements(wnd), 1);
    const int clientWidth = full.Width() - 2, clientHeight = full.Height() - 2;
    const std::vector<RECT> frames = Frames(wnd);
    const size_t expected =
        c.Kind == maUnfold ? std::min(clientWidth, clientHeight) / 8 : clientHeight / 17;
    EXPECT_EQ(frames.size(), expected);
    for (size_t i = 0; i < frames.size(); ++i) {
      const TRect f(frames[i]);
      SCOPED_TRACE(testing::Message() << "frame " << i + 1);
      // The edge the menu grows from stays where the full menu has it.
      if (c.At == kCorner) {
        EXPECT_EQ(f.BottomRight(), full.BottomRight());
      } else {
        EXPECT_EQ(f.TopLeft(), full.TopLeft());
      }
      EXPECT_LE(f.Width(), full.Width());
      EXPECT_LE(f.Height(), full.Height());
      if (i > 0) {
        EXPECT_GT(f.Height(), TRect(frames[i - 1]).Height());
      }
      if (c.Kind == maSlide) {
        EXPECT_EQ(f.Width(), full.Width());
      }
    }
    // The last frame falls short by less than a step; the hand-back makes up the rest.
    if (!frames.empty()) {
      const int step = c.Kind == maUnfold ? 8 : 17;
      EXPECT_LT(full.Height() - TRect(frames.back()).Height(), step);
      EXPECT_LT(full.Width() - TRect(frames.back()).Width(), step);
    }
    menu->Hide();
    Pump();
    EXPECT_EQ(gdi_objects(), objects) << "the worker's memory DC, bitmap and the object it replaced go back";
  }
}

TEST_F(BarAnimationThreadTest, EachFrameShowsTheGrowingPartOfTheMenusPicture) {
  struct Case {
    const char* Name;
    TqxBarMenuAnimations Kind;
    int Links;
    int MinWidth;
    bool Left;
    bool Top;
  };
  const Case cases[] = {
      {"unfold down and right", maUnfold, 10, 100, false, false},
      {"unfold up", maUnfold, 10, 100, false, true},
      {"unfold left", maUnfold, 10, 100, true, false},
      {"unfold a wide menu up and left", maUnfold, 3, 300, true, true},
      {"slide down", maSlide, 8, 0, false, false},
      {"slide up", maSlide, 8, 0, false, true},
      {"slide left", maSlide, 8, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBarSubMenuControl* menu = OpenMenu(NewLinks(c.Links), kOpen, c.MinWidth);
    Pump();
    const HWND wnd = menu->GetHandle();
    auto picture = kx::win::CaptureWindow(wnd, true);
    TqxBarAnimationInfo info;
    info.AnimationMenu = menu;
    info.AnimationType = c.Kind;
    info.LeftDirection = c.Left;
    info.TopDirection = c.Top;
    info.RealLeft = menu->GetLeft();
    info.RealTop = menu->GetTop();
    info.RealClientWidth = menu->GetClientWidth();
    info.RealClientHeight = menu->GetClientHeight();
    info.BorderWidth = menu->GetWidth() - info.RealClientWidth;
    info.BorderHeight = menu->GetHeight() - info.RealClientHeight;
    ASSERT_EQ(picture->Width(), info.RealClientWidth);
    TqxBarAnimationThread::InitFrames(info);
    auto* stepper = NewObject<TFrameStepper>(info);
    const int count = TqxBarAnimationThread::FrameCount(info);
    ASSERT_GT(count, 2);
    for (int i = 1; i <= count; ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i);
      stepper->Step(i);
      auto shot = kx::win::CaptureWindow(wnd, true);
      const int w = shot->Width(), h = shot->Height();
      ASSERT_EQ(TSize(w, h), TqxBarAnimationThread::FrameClientSize(info, i));
      // Upward the top of the picture shows first, leftward its bottom-right part, otherwise its
      // bottom part.
      const TPoint from = c.Top    ? TPoint(0, 0)
                          : c.Left ? TPoint(info.RealClientWidth - w, info.RealClientHeight - h)
                                   : TPoint(0, info.RealClientHeight - h);
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (shot->Pixel(x, y) != picture->Pixel(from.X + x, from.Y + y)) ++wrong;
      ASSERT_EQ(wrong, 0);
    }
    stepper->Free();
    menu->Hide();
    Pump();
  }
}

TEST_F(BarAnimationThreadTest, OnlyUnfoldingAndSlidingOpeningsByTheMouseStartTheThread) {
  struct Case {
    TqxBarMenuAnimations Kind;
    bool ByMouse;
    bool Starts;
  };
  const Case cases[] = {
      {maNone, true, false}, {maFade, true, false}, {maUnfold, false, false}, {maUnfold, true, true},
      {maSlide, true, true},
  };
  TTestLinksOwner* owner = NewLinks(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.Kind) << (c.ByMouse ? " by mouse" : " by keyboard"));
    Manager->SetMenuAnimations(c.Kind);
    auto* menu = NewObject<TqxBarSubMenuControl>(Manager);
    menu->SetItemLinks(owner->Links.get());
    owner->Links->SetBarControl(menu);
    menu->SetPainter(Painter.get());
    menu->SetLeft(kOpen.X);
    menu->SetTop(kOpen.Y);
    menu->SetShowAnimation(c.ByMouse);
    menu->Show();
    EXPECT_EQ(menu->GetAnimationThread() != nullptr, c.Starts);
    if (!c.Starts) {
      EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
    }
    menu->Hide();
    Pump();
  }
}

TEST_F(BarAnimationThreadTest, AKeyOrAMouseMoveFinishesTheOpeningAndClosingDropsIt) {
  enum Stop { ByKey, ByMouse, ByClosing, ByFreeing };
  struct Case {
    const char* Name;
    Stop How;
  };
  const Case cases[] = {
      {"a key press finishes", ByKey},
      {"a mouse move finishes", ByMouse},
      {"closing drops the rest", ByClosing},
      {"freeing drops the rest", ByFreeing},
  };
  // A long slide: dozens of frames, of which opening the menu serves a few at most.
  Manager->SetMenuAnimations(maSlide);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    g_frames_leave_no_paint = false;
    TTestLinksOwner* owner = NewLinks(40);
    const TRect full = PlainPlacement(owner, kOpen, 100);
    const DWORD objects = gdi_objects();
    CloseUps = 0;
    g_frames_leave_no_paint = true;
    // Opening flushes the paint messages, which serves the worker a frame each time; on a busy
    // machine the worker can keep up and have much of the slide served. The stop needs an opening
    // still under way, so an opening served nearly to its end is dropped and made again.
    TqxBarSubMenuControl* menu = nullptr;
    HWND wnd = nullptr;
    for (int attempt = 1;; ++attempt) {
      g_placements.clear();
      menu = OpenMenu(owner, kOpen, 100);
      ASSERT_NE(menu->GetAnimationThread(), nullptr);
      wnd = menu->GetHandle();
      ServeFirstFrame(wnd);
      ASSERT_NE(menu->GetAnimationThread(), nullptr) << "the worker draws only while served";
      // Under way: the menu has slid out less than three quarters of its height.
      const std::vector<RECT> frames = Frames(wnd);
      if (frames.empty() || frames.back().bottom - frames.back().top < full.Height() * 3 / 4) break;
      ASSERT_LT(attempt, 20) << "every opening was served nearly to its end";
      menu->Free();
      Pump();
      CloseUps = 0;
    }
    TkxObjectLink* thread = kxNewObjectLink(menu->GetAnimationThread());
    switch (c.How) {
    case ByKey:
      kx::win::InjectKey(VK_DOWN, true);
      kx::win::InjectKey(VK_DOWN, false);
      break;
    case ByMouse:
      kx::win::InjectMouseMove(POINT{full.Left + 3, full.Top + 3});
      break;
    case ByClosing:
      menu->Hide();
      break;
    case ByFreeing:
      menu->Free();
      break;
    }
    Pump();
    // Stopping waits for the worker: it is gone at once.
    EXPECT_EQ(thread->Ref, nullptr);
    kxFreeObjectLink(thread);
    if (c.How == ByKey || c.How == ByMouse) {
      EXPECT_EQ(menu->GetAnimationThread(), nullptr);
      EXPECT_FALSE(menu->GetShowAnimation());
      RECT placed;
      GetWindowRect(wnd, &placed);
      EXPECT_EQ(TRect(placed), full);
      EXPECT_EQ(FinalPlacements(wnd), 1);
      EXPECT_EQ(CloseUps, 0);
      if (c.How == ByKey) {
        EXPECT_EQ(menu->GetSelectedLink(), owner->Links->LinkAt(0)) << "the key still acts";
      }
      menu->Hide();
      Pump();
    } else {
      EXPECT_EQ(FinalPlacements(wnd), 0);
      EXPECT_FALSE(IsWindow(wnd));
    }
    if (c.How != ByFreeing) {
      EXPECT_EQ(CloseUps, 1);
    }
    EXPECT_EQ(gdi_objects(), objects);
    kx::win::InjectMouseMove(POINT{1900, 10});
    Pump();
  }
}

// Links a program adds while a sub-item's menu, opened by a click on its toolbar, still opens: the
// menu ends tall enough to show every link, whichever way it opens.
TEST_F(BarAnimationThreadTest, LinksAddedWhileASubItemsMenuOpensAreShownWhenItEnds) {
  TqxBarSubItem* file = Manager->AddSubItem();
  file->SetCaption(u"File");
  auto add_entries = [&](int AFrom, int ATo) {
    for (int i = AFrom; i < ATo; ++i) {
      TqxBarItem* item = Manager->AddButton();
      item->SetCaption(u"Entry with a caption long enough to unfold slowly " + String(1, char16_t(u'A' + i)));
      file->GetItemLinks()->Add(item);
    }
  };
  add_entries(0, 30);
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  bar->GetItemLinks()->Add(file);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  const TPoint at = CenterOf(bar->GetItemLinks()->LinkAt(0));
  // As the user closes it: the menu, then the toolbar's own selection.
  auto CloseByEscape = [&] {
    Keys({VK_ESCAPE, VK_ESCAPE});
    MoveTo(TPoint(at.X, at.Y + 200));
    ASSERT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
  };
  for (TqxBarMenuAnimations kind : {maUnfold, maSlide}) {
    SCOPED_TRACE(kind == maUnfold ? "unfold" : "slide");
    Manager->SetMenuAnimations(kind);
    // Opening serves the worker frames while it flushes paint; on a busy machine the whole
    // opening may be served before the click returns, and is then made again.
    TqxBarSubMenuControl* menu = nullptr;
    for (int attempt = 1;; ++attempt) {
      MoveTo(at);
      kx::win::AdvanceClock(1000); // not a double click of the last opening's
      kx::win::InjectClick(POINT{at.X, at.Y});
      MSG msg;
      while (file->GetItemLinks()->GetBarControl() == nullptr && Application->ProcessMessage(msg)) {
      }
      menu = static_cast<TqxBarSubMenuControl*>(file->GetItemLinks()->GetBarControl());
      ASSERT_NE(menu, nullptr) << "the click opens the menu";
      if (menu->GetAnimationThread() != nullptr) {
        ServeFirstFrame(menu->GetHandle());
        if (menu->GetAnimationThread() != nullptr) break;
      }
      ASSERT_LT(attempt, 8) << "every opening was served to its end";
      CloseByEscape();
    }
    TkxObjectLink* thread = kxNewObjectLink(menu->GetAnimationThread());
    const int before = file->GetItemLinks()->GetCount();
    add_entries(before, before + 4);
    WaitUntilFreed(thread);
    kxFreeObjectLink(thread);
    Pump();
    ASSERT_EQ(file->GetItemLinks()->GetBarControl(), menu);
    EXPECT_FALSE(menu->GetShowAnimation());
    RECT client{};
    GetClientRect(menu->GetHandle(), &client);
    for (int i = 0; i < file->GetItemLinks()->GetCount(); ++i) {
      const TRect r = file->GetItemLinks()->LinkAt(i)->GetItemRect();
      EXPECT_FALSE(r.IsEmpty()) << "link " << i;
      EXPECT_LE(r.Bottom, client.bottom) << "link " << i << " lies inside the menu";
    }
    CloseByEscape();
    // The next opening starts from the first links only.
    while (file->GetItemLinks()->GetCount() > 30)
      file->GetItemLinks()->LinkAt(file->GetItemLinks()->GetCount() - 1)->Free();
  }
}

} // namespace
