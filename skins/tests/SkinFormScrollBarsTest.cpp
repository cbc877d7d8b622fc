// The skinned scroll bars of a form with the system's own bars: layout, hiding, and presses with
// injected mouse input on the test clock, on real forms framed by the skin controller; a bar that
// reports a thumb filling its track, which the system never shows, on a raw window.

#include <gtest/gtest.h>

#include "skins/tests/SkinFormTestSupport.h"
#include "skins/tests/SkinnedFormTestSupport.h"

namespace {

using skinned_form_test::SkinnedFormTest;
using skinned_form_test::TLoggedForm;

// Both overrides ignore the canvas, so the tests can pass nullptr and draw without any surface.
// What stays behind is the order in which the bar asked for its parts.
class TRecordingPainter : public TkxCustomLookAndFeelPainter {
public:
  // In call order and never cleared here: a test that draws twice has to empty it in between.
  std::vector<TkxScrollBarPart> Parts;
  int Backgrounds = 0;
  void DrawScrollBarBackground(TkxCanvas*, const TRect&, bool) override { ++Backgrounds; }
  void DrawScrollBarPart(TkxCanvas*, bool, const TRect&, TkxScrollBarPart APart, TkxButtonState) override {
    Parts.push_back(APart);
  }
};

// A form with both system bars and the shortcuts to press, move and wait on them. SetUp leaves the
// skinned bars unmade, so a test can still change ranges or positions before it calls MakeBars.
class SkinFormScrollBarsTest : public SkinnedFormTest {
protected:
  // Both ranges run from 0 to 99 with a page of 10, so the highest position is 99 - 10 + 1 = 90.
  // The cursor is put in the screen's corner so that every test starts from the same mouse
  // position.
  void SetUp() override {
    SkinnedFormTest::SetUp();
    Form = NewForm(WS_VSCROLL | WS_HSCROLL, true, 300, 300);
    Wnd = Form->GetHandle();
    SetRange(SB_VERT, 99, 10);
    SetRange(SB_HORZ, 99, 10);
    kx::win::InjectMouseMove(POINT{0, 0});
    Pump();
  }
  // SIF_POS is among the flags with a position of 0, so each call also takes the bar back to its
  // start. A test that needs another position sets it afterwards.
  void SetRange(int ABar, int AMax, UINT APage) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, AMax, APage, 0, 0};
    SetScrollInfo(Wnd, ABar, &info, FALSE);
  }
  // The form's skinned frame, its bars laid out.
  void MakeBars() {
    Controller = FormControllerOf(Form);
    // A failed ASSERT leaves only this helper, not the test that called it, and Bars then stays
    // null.
    ASSERT_TRUE(Controller && Controller->UseSkin());
    Controller->RefreshControllerAndUpdate();
    Pump();
    Bars = Controller->GetScrollBarsController();
    // Calculated again after the messages were pumped, so that the bounds the tests read next are
    // current.
    Controller->CalculateViewInfo();
  }
  // Relative to the window's top left corner, not to the screen; a test adds the window's origin
  // to compare it with screen coordinates.
  TRect ClientBounds() const { return Controller->GetViewInfo()->FClientBounds; }
  // The screen point at the centre of a part.
  POINT PartPoint(TkxScrollBarPart APart) {
    // The bounds are read at the moment of the call. A point taken for the thumb or a page area no
    // longer fits once the bar has scrolled, while the arrows stay in place.
    const TRect& r = Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(APart)->GetBounds();
    return ScreenPoint(Form, r.CenterPoint());
  }
  // The button stays down until Release, which lets a test wait or move in between. The move comes
  // first, since the press lands wherever the cursor is.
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
  // Advancing the manual clock only makes timers due; pumping delivers them. Windows keeps at most
  // one WM_TIMER pending for a timer, so tests that count steps wait one interval at a time
  // instead of once for the sum.
  void Wait(ULONGLONG AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }
  // The form's own log, not a copy: it grows with each scroll message.
  const std::vector<TLoggedForm::TScroll>& Events() const { return Form->Scrolls; }
  int Count(WORD ACode) {
    return static_cast<int>(std::count_if(Events().begin(), Events().end(),
                                          [&](const TLoggedForm::TScroll& E) { return E.Code == ACode; }));
  }

  TLoggedForm* Form = nullptr;
  HWND Wnd = nullptr;
  // This and Bars are null until MakeBars has run, so ClientBounds and PartPoint can't be used
  // before it.
  TqxSkinCustomFormController* Controller = nullptr;
  TqxSkinFormScrollBarsController* Bars = nullptr;
};

} // namespace

TEST_F(SkinFormScrollBarsTest, BarsLieBesideTheClientWithAGripAndABarTheSystemHidesIsNotDrawn) {
  MakeBars();
  TRect client = ClientBounds();
  auto* vert = Bars->GetScrollBarViewInfo(saeVertScroll);
  auto* horz = Bars->GetScrollBarViewInfo(saeHorzScroll);
  ASSERT_TRUE(vert->GetVisible() && horz->GetVisible());
  // The vertical bar starts where the client ends and is exactly as tall; the horizontal one does
  // the same below. That leaves a free corner of 17 x 17 pixels, which the size grip fills.
  EXPECT_EQ(vert->GetBounds(), TRect(client.Right, client.Top, client.Right + 17, client.Bottom));
  EXPECT_EQ(horz->GetBounds(), TRect(client.Left, client.Bottom, client.Right, client.Bottom + 17));
  EXPECT_TRUE(Bars->GetSizeGripVisible());
  EXPECT_EQ(Bars->GetSizeGripBounds(),
            TRect(client.Right, client.Bottom, client.Right + 17, client.Bottom + 17));
  // Parts follow the system's arrows and thumb; the whole bar is no hit.
  EXPECT_EQ(vert->GetPart(sbpLineUp)->GetBounds().Height(), 17);
  EXPECT_EQ(vert->GetPart(sbpPageUp)->GetBounds().Height(), 0) << "the thumb is at the top";
  // HitTest has to return the very part object the view info holds, and a point inside the client
  // belongs to no part.
  EXPECT_EQ(Bars->HitTest(vert->GetPart(sbpThumbnail)->GetBounds().TopLeft()), vert->GetPart(sbpThumbnail));
  EXPECT_EQ(Bars->HitTest(TPoint(client.Left + 1, client.Top + 1)), nullptr);

  // An empty region to be filled: the handle must exist before the call, and the test deletes it
  // itself.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  Bars->CalculateDrawRegion(region);
  RECT box{};
  GetRgnBox(region, &box);
  RECT window{};
  GetWindowRect(Wnd, &window);
  // The region is in screen coordinates, so the window's origin is added to each side. The
  // bounding box alone is compared: it reaches from the client's top left corner to the outer
  // corner of the grip.
  EXPECT_EQ(box.left, window.left + client.Left);
  EXPECT_EQ(box.top, window.top + client.Top);
  EXPECT_EQ(box.right, window.left + client.Right + 17);
  EXPECT_EQ(box.bottom, window.top + client.Bottom + 17);
  DeleteObject(region);

  TRecordingPainter painter;
  Bars->DrawScrollBar(nullptr, saeVertScroll, &painter);
  EXPECT_EQ(painter.Backgrounds, 1);
  // The order counts as well as the content. sbpPageUp is absent because its height is 0 while the
  // position is 0.
  EXPECT_EQ(painter.Parts,
            (std::vector<TkxScrollBarPart>{sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageDown}));

  // A range that needs no scrolling makes the system hide its bar: the skin shows none and no grip.
  SetRange(SB_VERT, 5, 10);
  // The system knows the new range already, but the skin's layout is only read again here. With 0
  // to 5 and a page of 10 everything fits on one page.
  Bars->CalculateScrollArea();
  EXPECT_FALSE(vert->GetVisible());
  EXPECT_FALSE(Bars->GetSizeGripVisible());
  painter.Parts.clear();
  painter.Backgrounds = 0;
  Bars->DrawScrollBar(nullptr, saeVertScroll, &painter);
  EXPECT_EQ(painter.Backgrounds, 0);
  EXPECT_TRUE(painter.Parts.empty());
}

// Steps are expected at 0, 400, 460 and 520 ms. The timer has to survive the time off the arrow,
// so that the steps resume when the cursor returns, without a new press.
TEST_F(SkinFormScrollBarsTest, AnArrowScrollsAtOnceAfter400MsThenEvery60MsPausingOffTheArrow) {
  MakeBars();
  Press(PartPoint(sbpLineDown));
  EXPECT_TRUE(Bars->GetScrolling());
  EXPECT_EQ(GetCapture(), Wnd);
  EXPECT_EQ(Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpLineDown)->GetState(), kxbsPressed);
  EXPECT_EQ(Count(SB_LINEDOWN), 1);
  // 399 and then 1 ms pin the first delay to its exact edge: a shorter delay would fail the first
  // count, a longer one the second.
  Wait(399);
  EXPECT_EQ(Count(SB_LINEDOWN), 1);
  Wait(1);
  EXPECT_EQ(Count(SB_LINEDOWN), 2);
  Wait(60);
  Wait(60);
  EXPECT_EQ(Count(SB_LINEDOWN), 4);
  MoveTo(PartPoint(sbpPageDown));
  // Two whole intervals go by off the arrow, enough for two steps if the pause did not hold.
  Wait(120);
  EXPECT_EQ(Count(SB_LINEDOWN), 4) << "paused off the arrow";
  EXPECT_NE(Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpLineDown)->GetState(), kxbsPressed);
  MoveTo(PartPoint(sbpLineDown));
  Wait(60);
  EXPECT_EQ(Count(SB_LINEDOWN), 5);
  Release();
  EXPECT_EQ(Events().back().Code, SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Bars->GetScrolling());
  EXPECT_EQ(Bars->GetScrollTimer(), nullptr);
  // Long enough for many intervals: a timer left running after the release would raise the count.
  Wait(1000);
  EXPECT_EQ(Count(SB_LINEDOWN), 5);
  // Five line messages moved the position by one each, from 0 to 5.
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 5);
}

// The window does not redraw while its handler runs, so what the handler invalidates is lost: each
// step repaints it whole, also one that leaves the position where it was (a handler may use the
// arrows as up and down keys and put the bar back).
TEST_F(SkinFormScrollBarsTest, EachStepRepaintsTheWindowAlsoWhereThePositionStays) {
  // 90 is the end of the range, so a line down can't move the bar any further. It is set before
  // MakeBars so that the first layout shows it.
  SetScrollPos(Wnd, SB_VERT, 90, FALSE);
  MakeBars();
  // Reset after the layout, whose own paints must not be counted.
  Form->Paints = 0;
  Press(PartPoint(sbpLineDown));
  Wait(400);
  for (int i = 0; i < 3; ++i) Wait(60);
  // One step at the press, one at 400 ms and three at 60 ms each make five. The paints are
  // compared before the release, so that only the steps have a part in them.
  EXPECT_EQ(Count(SB_LINEDOWN), 5);
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 90);
  EXPECT_EQ(Form->Paints, 5);
  Release();
}

TEST_F(SkinFormScrollBarsTest, HoldingAPageAreaStopsWhenTheThumbReachesTheCursor) {
  MakeBars();
  POINT target = PartPoint(sbpLineDown);
  target.y -= 60; // in the page-down area, well below the thumb
  Press(target);
  Wait(400);
  // Far more repeats than are needed: nine pages of 10 would already reach 90. A bar that did not
  // stop at the cursor would therefore end there and fail the check below.
  for (int i = 0; i < 30; ++i) Wait(60);
  int pages = Count(SB_PAGEDOWN);
  EXPECT_GE(pages, 2);
  EXPECT_LT(GetScrollPos(Wnd, SB_VERT), 90) << "it stopped before the end";
  const TRect& thumb = Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpThumbnail)->GetBounds();
  RECT window{};
  GetWindowRect(Wnd, &window);
  // The target is a screen point and the thumb's bounds are relative to the window, hence the
  // subtraction of the window's origin.
  EXPECT_TRUE(thumb.Contains(TPoint(target.x - window.left, target.y - window.top)));
  Release();
  // Letting go ends the scrolling without adding another page.
  EXPECT_EQ(Count(SB_PAGEDOWN), pages);
}

TEST_F(SkinFormScrollBarsTest, DraggingTheThumbScrollsOnlyOnRelease) {
  MakeBars();
  POINT start = PartPoint(sbpThumbnail);
  Press(start);
  EXPECT_TRUE(Bars->GetIsTracking());
  // Both moves are measured from the start point, so the drag covers 40 pixels in all, not 60.
  MoveTo(POINT{start.x, start.y + 20});
  MoveTo(POINT{start.x, start.y + 40});
  EXPECT_TRUE(Events().empty()) << "no scroll message while dragging";
  // The system's position follows the thumb during the drag although the form is told nothing yet.
  // The release must report this same value.
  int dragged = GetScrollPos(Wnd, SB_VERT);
  EXPECT_GT(dragged, 10);
  EXPECT_EQ(Bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpThumbnail)->GetState(), kxbsPressed);
  Release();
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].Code, SB_THUMBPOSITION);
  EXPECT_EQ(Events()[0].Pos, dragged);
  EXPECT_EQ(Events()[1].Code, SB_ENDSCROLL);
  EXPECT_EQ(Count(SB_THUMBTRACK), 0);
  EXPECT_FALSE(Bars->GetIsTracking());
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), dragged);
}

// A modal box shown by the handler of the thumb's release takes the mouse capture: the drag has
// ended already, and each of its messages arrives once, in order.
TEST_F(SkinFormScrollBarsTest, TakingTheCaptureWhileHandlingTheThumbsReleaseEndsTheDragOnce) {
  MakeBars();
  TLoggedForm* box = NewForm(0, false, 50, 50);
  // Put at 600, 600 so that the box does not cover the thumb that is pressed next.
  box->SetBounds(600, 600, 50, 50);
  box->Show();
  Pump();
  // Runs while the release is still being handled. Moving the capture makes Windows send
  // WM_CAPTURECHANGED to the window that loses it, which would end a drag still marked as running
  // a second time.
  Form->OnScroll = [box](WORD ACode) {
    if (ACode == SB_THUMBPOSITION) SetCapture(box->GetHandle());
  };
  POINT start = PartPoint(sbpThumbnail);
  Press(start);
  MoveTo(POINT{start.x, start.y + 20});
  const int dragged = GetScrollPos(Wnd, SB_VERT);
  Release();
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].Code, SB_THUMBPOSITION);
  EXPECT_EQ(Events()[0].Pos, dragged);
  EXPECT_EQ(Events()[1].Code, SB_ENDSCROLL);
  EXPECT_EQ(Events()[1].Depth, 0) << "not from inside the first";
  EXPECT_FALSE(Bars->GetScrolling());
  EXPECT_FALSE(Bars->GetIsTracking());
  EXPECT_EQ(GetCapture(), box->GetHandle()) << "the box keeps the capture it took";
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), dragged);
}

namespace {

// Globals, because the plain window procedure below has no test object to write to.
std::vector<WORD> g_codes;
int g_position = 0;

// Reports a thumb that fills its whole track, which the system never shows.
class TFullThumbBars : public TqxSkinFormScrollBarsController {
public:
  using TqxSkinFormScrollBarsController::TqxSkinFormScrollBarsController;

protected:
  // Starts from the real answer, so the bar's place and arrow size stay true and only the thumb is
  // changed. If the base call fails, so does this one.
  bool QueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo) override {
    if (!TqxSkinFormScrollBarsController::QueryScrollBarInfo(AWnd, AObjectId, AInfo)) return false;
    int length = AObjectId == OBJID_VSCROLL ? AInfo.rcScrollBar.bottom - AInfo.rcScrollBar.top
                                            : AInfo.rcScrollBar.right - AInfo.rcScrollBar.left;
    // The thumb reaches from one arrow to the other. With a bar of 200 and arrows of 17 it would
    // lie from 17 to 183, leaving no track to move along.
    AInfo.xyThumbTop = AInfo.dxyLineButton;
    AInfo.xyThumbBottom = length - AInfo.dxyLineButton;
    // Entry 3 of rgstate is the thumb's; 0 clears flags that would mark it as invisible or
    // unavailable.
    AInfo.rgstate[3] = 0;
    return true;
  }
};

// A form controller whose bars report a thumb filling its track.
class TFullThumbController : public skin_form_test::TestFormController {
  KX_CLASS(TFullThumbController, skin_form_test::TestFormController)
  using TestFormController::TestFormController;
  void AfterConstruction() override {
    // The inherited part comes first, then the bars it leaves are freed and replaced. This happens
    // before the test's first refresh, so the layout only meets the replacement.
    inherited::AfterConstruction();
    TObject::Free(FScrollBarsController);
    FScrollBarsController = new TFullThumbBars(this);
  }
};

// A window that notes its scroll messages and takes the position the thumb's says.
LRESULT full_thumb_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg != WM_VSCROLL) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  g_codes.push_back(LOWORD(AWParam));
  if (LOWORD(AWParam) == SB_THUMBPOSITION) {
    g_position = HIWORD(AWParam);
    // Windows doesn't move the bar on SB_THUMBPOSITION by itself: the window has to set the
    // position it was told.
    SetScrollPos(AWnd, SB_VERT, g_position, FALSE);
  }
  return 0;
}

class SkinFormFullThumbTest : public skin_form_test::SkinFormTest {};

} // namespace

KX_CLASS_INFO(TFullThumbController) {}

TEST_F(SkinFormFullThumbTest, AThumbFillingItsTrackDragsNowhere) {
  // Static because a window class can be registered only once in a process; a repeated run of the
  // test reuses the first result.
  static const bool registered = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = full_thumb_proc;
    cls.lpszClassName = u"SkinFullThumbTest";
    return RegisterClassW(&cls) != 0;
  }();
  ASSERT_TRUE(registered);
  g_codes.clear();
  HWND wnd = CreateWindowExW(0, u"SkinFullThumbTest", u"bars", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE,
                             100, 100, 300, 300, nullptr, nullptr, nullptr, nullptr);
  // Handed to the fixture, whose TearDown frees the controllers first and then destroys the
  // windows.
  Windows.push_back(wnd);
  // Position 30 is neither end of the range, so a drag that fell back to 0 or jumped to 90 would
  // show.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 30, 0};
  SetScrollInfo(wnd, SB_VERT, &info, FALSE);
  auto* controller = NewObject<TFullThumbController>(wnd);
  Controllers.push_back(controller);
  controller->RefreshControllerAndUpdate();
  Pump();
  TqxSkinFormScrollBarsController* bars = controller->GetScrollBarsController();
  controller->CalculateViewInfo();
  const TRect& r = bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpThumbnail)->GetBounds();
  RECT window{};
  GetWindowRect(wnd, &window);
  const POINT start{window.left + r.CenterPoint().X, window.top + r.CenterPoint().Y};
  kx::win::InjectMouseMove(start);
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  ASSERT_TRUE(bars->GetIsTracking());
  // Track length less thumb length is 0 here, so there is no distance to turn the 25 pixels into a
  // position with. The position has to stay at 30.
  kx::win::InjectMouseMove(POINT{start.x, start.y + 25});
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  ASSERT_FALSE(g_codes.empty());
  EXPECT_EQ(g_codes[0], SB_THUMBPOSITION);
  EXPECT_EQ(g_position, 30);
  EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 30);
  // A capture still held would otherwise reach into the tests that follow.
  if (GetCapture()) ReleaseCapture();
}
