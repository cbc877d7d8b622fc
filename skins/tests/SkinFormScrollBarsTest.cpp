// The skinned window scroll bars of a form controller on a window with the system's own bars:
// layout, hiding, and presses with injected mouse input on the test clock.

#include <gtest/gtest.h>

#include "skins/tests/SkinFormTestSupport.h"

using namespace skin_form_test;

namespace {

struct ScrollEvent {
  UINT Msg;
  WORD Code;
  WORD Pos;
  int Depth; // of scroll messages being handled when it came
};

std::vector<ScrollEvent> g_events;
int g_depth = 0;
int g_paints = 0;
// Runs inside the handler of the scroll message that the test waits for.
std::function<void(WORD)> g_on_scroll;

// Reports a thumb that fills its whole track.
class TFullThumbBars : public TqxSkinFormScrollBarsController {
public:
  using TqxSkinFormScrollBarsController::TqxSkinFormScrollBarsController;

protected:
  bool QueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo) override {
    if (!TqxSkinFormScrollBarsController::QueryScrollBarInfo(AWnd, AObjectId, AInfo)) return false;
    int length = AObjectId == OBJID_VSCROLL ? AInfo.rcScrollBar.bottom - AInfo.rcScrollBar.top
                                            : AInfo.rcScrollBar.right - AInfo.rcScrollBar.left;
    AInfo.xyThumbTop = AInfo.dxyLineButton;
    AInfo.xyThumbBottom = length - AInfo.dxyLineButton;
    AInfo.rgstate[3] = 0;
    return true;
  }
};

// A form controller whose bars report a thumb filling its track.
class TFullThumbController : public TestFormController {
  KX_CLASS(TFullThumbController, TestFormController)
  using TestFormController::TestFormController;
  void AfterConstruction() override {
    inherited::AfterConstruction();
    TObject::Free(FScrollBarsController);
    FScrollBarsController = new TFullThumbBars(this);
  }
};

class TRecordingPainter : public TkxCustomLookAndFeelPainter {
public:
  std::vector<TkxScrollBarPart> Parts;
  int Backgrounds = 0;
  void DrawScrollBarBackground(TkxCanvas*, const TRect&, bool) override { ++Backgrounds; }
  void DrawScrollBarPart(TkxCanvas*, bool, const TRect&, TkxScrollBarPart APart, TkxButtonState) override {
    Parts.push_back(APart);
  }
};

// A window that scrolls by what its scroll messages say, as a scrolling form does.
LRESULT test_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_PAINT) ++g_paints;
  if (AMsg != WM_VSCROLL && AMsg != WM_HSCROLL) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  g_events.push_back({AMsg, LOWORD(AWParam), HIWORD(AWParam), g_depth});
  int bar = AMsg == WM_VSCROLL ? SB_VERT : SB_HORZ;
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(AWnd, bar, &info);
  int pos = info.nPos;
  switch (LOWORD(AWParam)) {
  case SB_LINEUP:
    --pos;
    break;
  case SB_LINEDOWN:
    ++pos;
    break;
  case SB_PAGEUP:
    pos -= static_cast<int>(info.nPage);
    break;
  case SB_PAGEDOWN:
    pos += static_cast<int>(info.nPage);
    break;
  case SB_THUMBPOSITION:
    pos = HIWORD(AWParam);
    break;
  default:
    break;
  }
  SetScrollPos(AWnd, bar, pos, FALSE);
  ++g_depth;
  if (g_on_scroll) g_on_scroll(LOWORD(AWParam));
  --g_depth;
  return 0;
}

class SkinFormScrollBarsTest : public SkinFormTest {
protected:
  void SetUp() override {
    SkinFormTest::SetUp();
    static bool registered = [] {
      WNDCLASSW cls{};
      cls.lpfnWndProc = test_proc;
      cls.lpszClassName = u"SkinScrollBarsTest";
      return RegisterClassW(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
    g_events.clear();
    g_on_scroll = nullptr;
    Wnd = CreateWindowExW(0, u"SkinScrollBarsTest", u"bars",
                          WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 100, 100, 300, 300,
                          nullptr, nullptr, nullptr, nullptr);
    Windows.push_back(Wnd);
    SetRange(SB_VERT, 99, 10);
    SetRange(SB_HORZ, 99, 10);
    kx::win::InjectMouseMove(POINT{0, 0});
    Pump();
  }
  void TearDown() override {
    g_on_scroll = nullptr;
    if (GetCapture()) ReleaseCapture();
    SkinFormTest::TearDown();
  }
  void SetRange(int ABar, int AMax, UINT APage) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, AMax, APage, 0, 0};
    SetScrollInfo(Wnd, ABar, &info, FALSE);
  }
  // The window's skinned frame, its bars laid out.
  template <class T = TestFormController> void MakeBars() {
    auto* controller = NewObject<T>(Wnd);
    Controllers.push_back(controller);
    controller->RefreshControllerAndUpdate();
    Pump();
    Controller = controller;
    Bars = controller->GetScrollBarsController();
    controller->CalculateViewInfo();
  }
  TRect ClientBounds() const { return Controller->GetViewInfo()->FClientBounds; }
  // The screen point at the centre of a part.
  POINT PartPoint(TkxScrollBarPart APart) {
    const TRect& r = Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(APart)->GetBounds();
    RECT window{};
    GetWindowRect(Wnd, &window);
    return POINT{window.left + (r.Left + r.Right) / 2, window.top + (r.Top + r.Bottom) / 2};
  }
  void Press(POINT P) {
    kx::win::InjectMouseMove(P);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
  }
  void MoveTo(POINT P) {
    kx::win::InjectMouseMove(P);
    Pump();
  }
  void Release() {
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }
  void Wait(ULONGLONG AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }
  int Count(WORD ACode) {
    return static_cast<int>(std::count_if(g_events.begin(), g_events.end(),
                                          [&](const ScrollEvent& E) { return E.Code == ACode; }));
  }

  HWND Wnd = nullptr;
  TqxSkinCustomFormController* Controller = nullptr;
  TqxSkinFormScrollBarsController* Bars = nullptr;
};

} // namespace

KX_CLASS_INFO(TFullThumbController) {}

TEST_F(SkinFormScrollBarsTest, BarsLieBesideTheClientWithAGripAndABarTheSystemHidesIsNotDrawn) {
  MakeBars();
  TRect client = ClientBounds();
  auto* vert = Bars->GetScrollBarViewInfo(saeVertScroll);
  auto* horz = Bars->GetScrollBarViewInfo(saeHorzScroll);
  ASSERT_TRUE(vert->GetVisible() && horz->GetVisible());
  EXPECT_EQ(vert->GetBounds(), TRect(client.Right, client.Top, client.Right + 17, client.Bottom));
  EXPECT_EQ(horz->GetBounds(), TRect(client.Left, client.Bottom, client.Right, client.Bottom + 17));
  EXPECT_TRUE(Bars->GetSizeGripVisible());
  EXPECT_EQ(Bars->GetSizeGripBounds(),
            TRect(client.Right, client.Bottom, client.Right + 17, client.Bottom + 17));
  // Parts follow the system's arrows and thumb; the whole bar is no hit.
  EXPECT_EQ(vert->GetPart(sbpLineUp)->GetBounds().Height(), 17);
  EXPECT_EQ(vert->GetPart(sbpPageUp)->GetBounds().Height(), 0) << "the thumb is at the top";
  EXPECT_EQ(Bars->HitTest(vert->GetPart(sbpThumbnail)->GetBounds().TopLeft()), vert->GetPart(sbpThumbnail));
  EXPECT_EQ(Bars->HitTest(TPoint(client.Left + 1, client.Top + 1)), nullptr);

  HRGN region = CreateRectRgn(0, 0, 0, 0);
  Bars->CalculateDrawRegion(region);
  RECT box{};
  GetRgnBox(region, &box);
  RECT window{};
  GetWindowRect(Wnd, &window);
  EXPECT_EQ(box.left, window.left + client.Left);
  EXPECT_EQ(box.top, window.top + client.Top);
  EXPECT_EQ(box.right, window.left + client.Right + 17);
  EXPECT_EQ(box.bottom, window.top + client.Bottom + 17);
  DeleteObject(region);

  TRecordingPainter painter;
  Bars->DrawScrollBar(nullptr, saeVertScroll, &painter);
  EXPECT_EQ(painter.Backgrounds, 1);
  EXPECT_EQ(painter.Parts,
            (std::vector<TkxScrollBarPart>{sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageDown}));

  // A range that needs no scrolling makes the system hide its bar: the skin shows none and no grip.
  SetRange(SB_VERT, 5, 10);
  Bars->CalculateScrollArea();
  EXPECT_FALSE(vert->GetVisible());
  EXPECT_FALSE(Bars->GetSizeGripVisible());
  painter.Parts.clear();
  painter.Backgrounds = 0;
  Bars->DrawScrollBar(nullptr, saeVertScroll, &painter);
  EXPECT_EQ(painter.Backgrounds, 0);
  EXPECT_TRUE(painter.Parts.empty());
}

TEST_F(SkinFormScrollBarsTest, AnArrowScrollsAtOnceAfter400MsThenEvery60MsPausingOffTheArrow) {
  MakeBars();
  Press(PartPoint(sbpLineDown));
  EXPECT_TRUE(Bars->GetScrolling());
  EXPECT_EQ(GetCapture(), Wnd);
  EXPECT_EQ(Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpLineDown)->GetState(), kxbsPressed);
  EXPECT_EQ(Count(SB_LINEDOWN), 1);
  Wait(399);
  EXPECT_EQ(Count(SB_LINEDOWN), 1);
  Wait(1);
  EXPECT_EQ(Count(SB_LINEDOWN), 2);
  Wait(60);
  Wait(60);
  EXPECT_EQ(Count(SB_LINEDOWN), 4);
  MoveTo(PartPoint(sbpPageDown));
  Wait(120);
  EXPECT_EQ(Count(SB_LINEDOWN), 4) << "paused off the arrow";
  EXPECT_NE(Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpLineDown)->GetState(), kxbsPressed);
  MoveTo(PartPoint(sbpLineDown));
  Wait(60);
  EXPECT_EQ(Count(SB_LINEDOWN), 5);
  Release();
  EXPECT_EQ(g_events.back().Code, SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Bars->GetScrolling());
  EXPECT_EQ(Bars->GetScrollTimer(), nullptr);
  Wait(1000);
  EXPECT_EQ(Count(SB_LINEDOWN), 5);
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 5);
}

// The window does not redraw while its handler runs, so what the handler invalidates is lost: each
// step repaints it whole, also one that leaves the position where it was (a handler may use the
// arrows as up and down keys and put the bar back).
TEST_F(SkinFormScrollBarsTest, EachStepRepaintsTheWindowAlsoWhereThePositionStays) {
  SetScrollPos(Wnd, SB_VERT, 90, FALSE);
  MakeBars();
  g_paints = 0;
  Press(PartPoint(sbpLineDown));
  Wait(400);
  for (int i = 0; i < 3; ++i) Wait(60);
  EXPECT_EQ(Count(SB_LINEDOWN), 5);
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 90);
  EXPECT_EQ(g_paints, 5);
  Release();
}

TEST_F(SkinFormScrollBarsTest, HoldingAPageAreaStopsWhenTheThumbReachesTheCursor) {
  MakeBars();
  POINT target = PartPoint(sbpLineDown);
  target.y -= 60; // in the page-down area, well below the thumb
  Press(target);
  Wait(400);
  for (int i = 0; i < 30; ++i) Wait(60);
  int pages = Count(SB_PAGEDOWN);
  EXPECT_GE(pages, 2);
  EXPECT_LT(GetScrollPos(Wnd, SB_VERT), 90) << "it stopped before the end";
  const TRect& thumb = Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpThumbnail)->GetBounds();
  RECT window{};
  GetWindowRect(Wnd, &window);
  EXPECT_TRUE(thumb.Contains(TPoint(target.x - window.left, target.y - window.top)));
  Release();
  EXPECT_EQ(Count(SB_PAGEDOWN), pages);
}

TEST_F(SkinFormScrollBarsTest, DraggingTheThumbScrollsOnlyOnRelease) {
  MakeBars();
  POINT start = PartPoint(sbpThumbnail);
  Press(start);
  EXPECT_TRUE(Bars->GetIsTracking());
  MoveTo(POINT{start.x, start.y + 20});
  MoveTo(POINT{start.x, start.y + 40});
  EXPECT_TRUE(g_events.empty()) << "no scroll message while dragging";
  int dragged = GetScrollPos(Wnd, SB_VERT);
  EXPECT_GT(dragged, 10);
  EXPECT_EQ(Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpThumbnail)->GetState(), kxbsPressed);
  Release();
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[0].Code, SB_THUMBPOSITION);
  EXPECT_EQ(g_events[0].Pos, dragged);
  EXPECT_EQ(g_events[1].Code, SB_ENDSCROLL);
  EXPECT_EQ(Count(SB_THUMBTRACK), 0);
  EXPECT_FALSE(Bars->GetIsTracking());
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), dragged);
}

TEST_F(SkinFormScrollBarsTest, AThumbFillingItsTrackDragsNowhere) {
  MakeBars<TFullThumbController>();
  SetScrollPos(Wnd, SB_VERT, 30, FALSE);
  Bars->CalculateScrollArea();
  POINT start = PartPoint(sbpThumbnail);
  Press(start);
  ASSERT_TRUE(Bars->GetIsTracking());
  MoveTo(POINT{start.x, start.y + 25});
  Release();
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events[0].Code, SB_THUMBPOSITION);
  EXPECT_EQ(g_events[0].Pos, 30);
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 30);
}

// A modal box shown by the handler of the thumb's release takes the mouse capture: the drag has
// ended already, and each of its messages arrives once, in order.
TEST_F(SkinFormScrollBarsTest, TakingTheCaptureWhileHandlingTheThumbsReleaseEndsTheDragOnce) {
  MakeBars();
  HWND other = CreateWindowExW(0, u"SkinScrollBarsTest", u"box", WS_POPUP | WS_VISIBLE, 600, 600, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  Windows.push_back(other);
  g_on_scroll = [&](WORD ACode) {
    if (ACode == SB_THUMBPOSITION) SetCapture(other);
  };
  POINT start = PartPoint(sbpThumbnail);
  Press(start);
  MoveTo(POINT{start.x, start.y + 20});
  const int dragged = GetScrollPos(Wnd, SB_VERT);
  Release();
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[0].Code, SB_THUMBPOSITION);
  EXPECT_EQ(g_events[0].Pos, dragged);
  EXPECT_EQ(g_events[1].Code, SB_ENDSCROLL);
  EXPECT_EQ(g_events[1].Depth, 0) << "not from inside the first";
  EXPECT_FALSE(Bars->GetScrolling());
  EXPECT_FALSE(Bars->GetIsTracking());
  EXPECT_EQ(GetCapture(), other) << "the box keeps the capture it took";
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), dragged);
}
