/*
 * Checks how a scrolling control lays out, shows and drives its own scroll bars, and how it keeps
 * its border, bounds, pop-up menu and child components. The tests put a content control of known
 * size on a form, change its content or settings, and read the result from the bars, the recorded
 * scroll calls or a captured picture. An update request makes the control state each bar's range
 * through InitScrollBarsParameters and SetScrollBarInfo; a bar that shows narrows the client area
 * and so can make the other one necessary. Small subclasses replace that step, or Scroll, to reach
 * cases plain content cannot.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ControlTestSupport.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

// The Standard look with a 2-pixel border.
class TBorderPainter : public TestPainter {
  KX_CLASS(TBorderPainter, TestPainter)
  TBorderPainter() : TestPainter(u"Standard", lfsStandard) {}
  int BorderSize() override { return 2; }
  // The frame is as thick as BorderSize reports and red, a colour the content does not use at the
  // pixels read, so a captured pixel tells frame from content.
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override {
    ACanvas->FrameRect(R, clRed, 2);
  }
};
KX_CLASS_INFO(TBorderPainter) {}

// A component that serves as a pop-up menu without being the framework's.
class TMenuComponent : public TComponent, public IkxComponentPopupMenu {
  KX_CLASS(TMenuComponent, TComponent)
  explicit TMenuComponent(TComponent* AOwner) : TComponent(AOwner) {}
  bool IsShortCutKey(TWMKey& AMessage) override { return AMessage.CharCode == 'K'; }
  void Popup(int X, int Y) override { Shown.push_back({X, Y}); }
  std::vector<TPoint> Shown;
};
KX_CLASS_INFO(TMenuComponent) {}

class ControlBaseTest : public LibraryControlTest {
protected:
  // The default content size of 0 by 0 needs no bars, so tests that are not about scrolling get a
  // bare control. The pump lets the new window settle before anything is measured.
  TContentControl* NewControl(int AWidth, int AHeight, int AContentWidth = 0, int AContentHeight = 0) {
    TForm* form = NewForm(600, 500);
    auto* control = Add<TContentControl>(form, 10, 10, AWidth, AHeight);
    control->SetContent(AContentWidth, AContentHeight);
    Pump();
    return control;
  }
  // The pair is horizontal first, vertical second; every expectation below relies on that order.
  static std::pair<bool, bool> Shown(TContentControl* AControl) {
    return {AControl->GetHScrollBar()->GetVisible(), AControl->GetVScrollBar()->GetVisible()};
  }
};

// --- the control base ------------------------------------------------------------------------------

TEST_F(ControlBaseTest, ClientBoundsLeaveOutTheBorderAndTheShownBars) {
  // The test painter carries the name "Standard" too, so the registered one has to go first for
  // the control's lfStandard look to find the bordered one.
  PaintersManager()->Unregister(u"Standard");
  PaintersManager()->Register(NewPainter<TBorderPainter>());
  TContentControl* control = NewControl(100, 50, 50, 500);
  control->GetLookAndFeel()->SetKind(lfStandard);
  control->SetBorderStyle(kxcbsDefault);
  ASSERT_EQ(Shown(control), std::pair(false, true));
  EXPECT_EQ(control->GetVScrollBar()->GetWidth(), 17);
  // The border takes 2 pixels on each side and the bar 17 more on the right: 100 - 2 - 17 = 81.
  // The bar fills 81 to 98, inside the frame, which keeps columns 98 and 99.
  EXPECT_EQ(control->GetClientBounds(), TRect(2, 2, 81, 48));
  EXPECT_EQ(control->GetVScrollBar()->GetBoundsRect(), TRect(81, 2, 98, 48));

  // The painter frames the bounds; the content starts inside the frame.
  control->Repaint();
  auto picture = kx::win::CaptureWindow(control->GetHandle(), true);
  // The picture holds pixels as red, green, blue from the high byte down, so clRed, which is
  // 0x0000FF as a COLORREF, reads as 0xFF0000. The point (98, 20) lies just right of the bar and
  // shows that the bar does not cover the frame.
  for (TPoint p : {TPoint(0, 0), TPoint(1, 1), TPoint(99, 49), TPoint(98, 20)})
    EXPECT_EQ(picture->Pixel(p.X, p.Y) & 0xFFFFFF, 0xFF0000u) << p.X << "," << p.Y;
  EXPECT_EQ(picture->Pixel(2, 2) & 0xFFFFFF, 0xD0E0F0u);
}

TEST_F(ControlBaseTest, BoundsAreTheExplicitOnesElseTheClientAreaElseTheSize) {
  auto* control = NewObject<TContentControl>(nullptr);
  control->SetBounds(5, 5, 80, 40);
  // With no parent there is no window to ask, so the size alone counts; the position 5, 5 does not
  // enter the bounds.
  EXPECT_EQ(control->GetBounds(), TRect(0, 0, 80, 40));
  control->SetExplicitBounds({3, 4, 30, 20});
  EXPECT_EQ(control->GetBounds(), TRect(3, 4, 30, 20));
  // An empty rectangle withdraws the explicit bounds, so the next check sees the client area
  // again.
  control->SetExplicitBounds({});

  TForm* form = NewForm();
  control->SetParent(form);
  Pump();
  SetWindowLongW(control->GetHandle(), GWL_STYLE, GetWindowLongW(control->GetHandle(), GWL_STYLE) | WS_BORDER);
  // Windows recalculates the client area for a changed style only when told with SWP_FRAMECHANGED.
  // The border then takes one pixel on each side, which makes 80 by 40 into 78 by 38.
  SetWindowPos(control->GetHandle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_EQ(control->GetBounds(), TRect(0, 0, 78, 38)) << "the window's client area";
  control->SetExplicitBounds({3, 4, 30, 20});
  EXPECT_EQ(control->GetBounds(), TRect(3, 4, 30, 20));
}

TEST_F(ControlBaseTest, OnlyPopupMenusAreKeptAndAFreedMenuIsForgotten) {
  TContentControl* control = NewControl(100, 50);
  TForm* form = static_cast<TForm*>(control->GetParent());
  auto* other = NewObject<TComponent>(form);
  // A plain component offers neither the framework's menu nor IkxComponentPopupMenu, so the
  // control keeps null instead of it.
  control->SetPopupMenu(other);
  EXPECT_EQ(control->GetPopupMenuComponent(), nullptr);

  auto* component = NewObject<TMenuComponent>(form);
  control->SetPopupMenu(component);
  EXPECT_EQ(control->GetPopupMenuComponent(), component);
  EXPECT_EQ(control->GetPopupMenu(), nullptr) << "the framework sees only its own menus";
  // The form owns the menu, not the control, so it can be freed while still assigned. The control
  // has to drop its pointer then, or the next context menu would use a dead object.
  component->Free();
  EXPECT_EQ(control->GetPopupMenuComponent(), nullptr);

  auto* menu = NewObject<TPopupMenu>(form);
  control->SetPopupMenu(menu);
  EXPECT_EQ(control->GetPopupMenu(), menu);
  menu->Free();
  EXPECT_EQ(control->GetPopupMenuComponent(), nullptr);
}

TEST_F(ControlBaseTest, TheWheelScrollsVerticallyOnlyWithAVerticalBar) {
  // The 500-pixel width needs the horizontal bar. That leaves 100 - 17 = 83 pixels of height,
  // still enough for 50, so no vertical bar appears.
  TContentControl* control = NewControl(200, 100, 500, 50);
  ASSERT_EQ(Shown(control), std::pair(true, false));
  EXPECT_EQ(control->GetMouseWheelScrollingKind(), 0);
  control->SetContent(500, 500);
  EXPECT_EQ(control->GetMouseWheelScrollingKind(), 2);
}

// --- scroll bars -----------------------------------------------------------------------------------

TEST_F(ControlBaseTest, SetScrollBarInfoKeepsWhatTheBarIsToShow) {
  TContentControl* control = NewControl(200, 100);
  TkxScrollBarData& h = control->GetHScrollBar()->Data;
  TkxScrollBarData& v = control->GetVScrollBar()->Data;

  // The arguments after the kind are minimum, maximum, small step, page, position, may show and
  // may hide. The page of 20 also becomes the large step.
  control->SetScrollBarInfo(sbHorizontal, 0, 99, 5, 20, 30, true, true);
  EXPECT_TRUE(h.Visible && h.Enabled);
  EXPECT_EQ((std::vector<int>{h.Min, h.Max, h.Position, h.PageSize, h.SmallChange, h.LargeChange}),
            (std::vector<int>{0, 99, 30, 20, 5, 20}));

  struct Case {
    int Min, Max, Page, Pos;
    bool AllowHide;
    bool Visible, Enabled;
  };
  // Unusable values: hidden when the bar may hide, else shown disabled with its old range.
  for (const Case& c : {Case{0, 99, 100, 0, true, false, true}, Case{0, 99, 100, 0, false, true, false},
                        Case{10, 5, 1, 10, false, true, false}, Case{10, 50, 1, 5, true, false, true}}) {
    // Each case starts from the same good range, so a Max of 99 and a page of 20 afterwards prove
    // that the refused values were not stored.
    control->SetScrollBarInfo(sbHorizontal, 0, 99, 5, 20, 30, true, true);
    control->SetScrollBarInfo(sbHorizontal, c.Min, c.Max, 5, c.Page, c.Pos, true, c.AllowHide);
    EXPECT_EQ(h.Visible, c.Visible) << c.Min << ".." << c.Max << " page " << c.Page << " at " << c.Pos;
    EXPECT_EQ(h.Enabled, c.Enabled);
    EXPECT_EQ(h.Max, 99);
    EXPECT_EQ(h.PageSize, 20);
  }

  control->SetScrollBars(ssHorizontal);
  // The call itself permits showing, yet the control's style has the last word and clears
  // AllowShow.
  control->SetScrollBarInfo(sbVertical, 0, 999, 1, 10, 0, true, false);
  EXPECT_FALSE(v.Visible) << "the style has no vertical bar";
  EXPECT_FALSE(v.AllowShow);

  // A page beyond the 16-bit step scrolls by the largest step, not backwards.
  control->SetScrollBarInfo(sbHorizontal, 0, 99999, 0, 40000, 0, true, true);
  // As a signed 16-bit number 40000 would turn into -25536, hence the cap at 32767. A small step
  // of 0 is raised to 1, since a line click could not move otherwise.
  EXPECT_EQ(h.LargeChange, 32767);
  EXPECT_EQ(h.SmallChange, 1);
}

TEST_F(ControlBaseTest, LockedRequestsMakeOneRecalculationAtTheLastUnlock) {
  TContentControl* control = NewControl(200, 100, 500, 500);
  // Building the control has already caused recalculations, so the count starts afresh here.
  control->Recalculations = 0;
  control->LockScrollBars();
  control->LockScrollBars();
  for (int i = 0; i < 3; ++i) control->RequestScrollBarsUpdate();
  // Locks nest: this unlock leaves one lock in place, so the three requests stay pending until the
  // next one.
  control->UnlockScrollBars();
  EXPECT_EQ(control->Recalculations, 0);
  control->UnlockScrollBars();
  EXPECT_EQ(control->Recalculations, 1);
  control->UnlockScrollBars();
  EXPECT_EQ(control->Recalculations, 1) << "unlocking an unlocked control does nothing";
  control->LockScrollBars();
  control->UnlockScrollBars();
  EXPECT_EQ(control->Recalculations, 1) << "no request, no recalculation";
}

// Needs the horizontal bar only while the vertical one shows, and the vertical one only while
// the horizontal one does not: each answer undoes the other.
class TFlickeringControl : public TContentControl {
  KX_CLASS(TFlickeringControl, TContentControl)
  using TContentControl::TContentControl;
  bool Flickering = false;

protected:
  // A page of 10 fills the range 0 to 9 exactly, so that bar can hide, while 0 to 999 needs one.
  // Both answers are taken before either bar is changed, so they describe the same state; reading
  // the second after the first call could change the cycle the test expects.
  void InitScrollBarsParameters() override {
    const bool horizontal = Flickering && GetVScrollBar()->GetVisible();
    const bool vertical = Flickering && !GetHScrollBar()->GetVisible();
    SetScrollBarInfo(sbHorizontal, 0, horizontal ? 999 : 9, 1, 10, 0, true, true);
    SetScrollBarInfo(sbVertical, 0, vertical ? 999 : 9, 1, 10, 0, true, true);
  }
};
KX_CLASS_INFO(TFlickeringControl) {}

TEST_F(ControlBaseTest, BarsThatUndoEachOtherStopWithTheChangingOneShownDisabled) {
  TForm* form = NewForm();
  auto* control = Add<TFlickeringControl>(form, 10, 10, 200, 100);
  ASSERT_EQ(Shown(control), std::pair(false, false));
  control->Flickering = true;
  control->Recalculations = 0;
  control->RequestScrollBarsUpdate();
  // The limit of 8 leaves room for one full cycle and a settling pass, but fails if the control
  // keeps going round.
  EXPECT_LE(control->Recalculations, 8);
  // Vertical first, then both, then horizontal only, then neither: back where it began, so the
  // horizontal bar, which changed, stays shown but disabled.
  EXPECT_EQ(Shown(control), std::pair(true, false));
  EXPECT_FALSE(control->GetHScrollBar()->GetEnabled());
  control->Recalculations = 0;
  // This request starts from the state the first one stopped in, a shown but disabled bar, which
  // must not set off an endless cycle either.
  control->RequestScrollBarsUpdate();
  EXPECT_LE(control->Recalculations, 8) << "and the next request ends as well";
}

TEST_F(ControlBaseTest, BarsShowAndHideAsTheControlIsResized) {
  TContentControl* control = NewControl(200, 150, 300, 200);
  struct Step {
    int Width, Height;
    bool H, V;
  };
  // The content is 300 by 200. At 320 by 150 the vertical bar leaves 303 pixels of width, so no
  // horizontal bar is needed; at 290 by 250 the horizontal one leaves 233 of height, so no
  // vertical. At 300 by 230 the width fits exactly. Each step begins with the bars of the one
  // before, so hiding and showing are both exercised.
  for (const Step& s : {Step{200, 150, true, true}, Step{320, 150, false, true}, Step{400, 250, false, false},
                        Step{300, 230, false, false}, Step{290, 250, true, false}, Step{200, 100, true, true}}) {
    control->SetBounds(10, 10, s.Width, s.Height);
    Pump();
    SCOPED_TRACE(testing::Message() << s.Width << "x" << s.Height);
    EXPECT_EQ(Shown(control), std::pair(s.H, s.V));
    EXPECT_EQ(control->GetSizeGrip()->GetVisible(), s.H && s.V);
    const TRect client = control->GetClientBounds();
    if (s.H) {
      // The bar ends at the client's right edge, not the control's, and so leaves the corner to
      // the size grip when both bars show.
      EXPECT_EQ(control->GetHScrollBar()->GetBoundsRect(), TRect(0, client.Bottom, client.Right, s.Height));
      EXPECT_EQ(control->GetHScrollBar()->GetPageSize(), client.Width());
      // Positions count from 0, so content 300 pixels wide ends at 299.
      EXPECT_EQ(control->GetHScrollBar()->GetMax(), 299);
    }
    if (s.V) {
      EXPECT_EQ(control->GetVScrollBar()->GetBoundsRect(), TRect(client.Right, 0, s.Width, client.Bottom));
    }
    if (s.H && s.V) {
      EXPECT_EQ(control->GetSizeGrip()->GetBoundsRect(), TRect(client.Right, client.Bottom, s.Width, s.Height));
    }
    // The bar is a window of its own; its real state has to agree with the Visible property.
    EXPECT_TRUE(IsWindowVisible(control->GetVScrollBar()->GetHandle()) == s.V);
  }
}

TEST_F(ControlBaseTest, ClicksAndDragsOnTheBarsScrollTheContentAndFocusTheControl) {
  TContentControl* control = NewControl(200, 100, 150, 1000);
  TkxControlScrollBar* bar = control->GetVScrollBar();
  ASSERT_TRUE(bar->GetVisible());
  ASSERT_FALSE(control->IsFocused());
  // The content is narrower than the control, so only the vertical bar shows and runs the full 100
  // pixels. Its down arrow takes the last 17, from 83 on.
  kx::win::InjectClick(At(bar, 8, 90)); // the down arrow
  Pump();
  EXPECT_TRUE(control->IsFocused());
  EXPECT_EQ(control->Offset.Y, 10);
  EXPECT_EQ(bar->GetPosition(), 10);

  // The 100-pixel bar has a 66-pixel track, an 8-pixel thumb for a page of 100 in 1000, and
  // 901 positions along the 58 pixels the thumb moves in.
  control->Scrolls.clear();
  // The top is read after the click, because the thumb may have moved with the 10 pixels already
  // scrolled.
  const int thumb = bar->GetViewInfo()->GetThumbnailRect().Top;
  Press(At(bar, 8, thumb + 2));
  MoveTo(At(bar, 8, thumb + 2 + 29));
  Button(VK_LBUTTON, false);
  // The thumb's distance from the track start, its top less the 17-pixel arrow, plus the drag of
  // 29 is scaled to the 901 positions. With the thumb still at 17 this would be 901 * 29 / 58 =
  // 450.5, which MulDiv rounds to 451.
  EXPECT_EQ(control->Offset.Y, MulDiv(901, thumb - 17 + 29, 58));
  EXPECT_EQ(bar->GetPosition(), control->Offset.Y);
  ASSERT_GE(control->Scrolls.size(), 3u);
  EXPECT_EQ(control->Scrolls.back().Code, scEndScroll);
  // The release reports the final position first and then the end of scrolling, so scPosition is
  // the last call but one.
  EXPECT_EQ(control->Scrolls[control->Scrolls.size() - 2].Code, scPosition);
}

// Lines addressed by the whole Integer range, one page of them in view.
class TWholeRangeControl : public TContentControl {
  KX_CLASS(TWholeRangeControl, TContentControl)
  using TContentControl::TContentControl;
  int First = INT_MIN;

protected:
  void InitScrollBarsParameters() override {
    SetScrollBarInfo(sbHorizontal, 0, 0, 1, 1, 0, true, true);
    // The range holds 2^32 positions, more than an int can count, so any plain INT_MAX - INT_MIN
    // on the way to the bar would overflow. The horizontal range above is a single position with a
    // page of 1, which keeps that bar hidden.
    SetScrollBarInfo(sbVertical, INT_MIN, INT_MAX, 1, GetClientBounds().Height(), First, true, true);
  }
  // The position becomes the first line in view, and the request hands it back to the bar through
  // InitScrollBarsParameters. Without the request the bar would keep its old position.
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    Scrolls.push_back({AKind, ACode, APosition});
    First = APosition;
    RequestScrollBarsUpdate();
  }
};
KX_CLASS_INFO(TWholeRangeControl) {}

TEST_F(ControlBaseTest, ContentAlongTheWholeIntegerRangeGetsAWorkingBar) {
  TForm* form = NewForm();
  auto* control = Add<TWholeRangeControl>(form, 10, 10, 200, 100);
  TkxControlScrollBar* bar = control->GetVScrollBar();
  ASSERT_TRUE(bar->GetVisible());
  EXPECT_TRUE(bar->GetEnabled());
  EXPECT_EQ(bar->GetMin(), INT_MIN);
  EXPECT_EQ(bar->GetMax(), INT_MAX);
  kx::win::InjectClick(At(bar, 8, 90)); // the down arrow
  Pump();
  EXPECT_EQ(control->Scrolls.front(), (ScrollCall{sbVertical, scLineDown, INT_MIN + 1}));
  EXPECT_EQ(bar->GetPosition(), INT_MIN + 1);
}

TEST_F(ControlBaseTest, ScrollingContentAsksTheControlToScrollFromTheBarPosition) {
  TContentControl* control = NewControl(200, 100, 500, 500);
  // Setting Offset does not touch the bar; the request below carries the 5 over to it.
  control->Offset = {0, 5};
  control->RequestScrollBarsUpdate();
  ASSERT_EQ(control->GetVScrollBar()->GetPosition(), 5);
  control->Scrolls.clear();
  control->ScrollContent(dirUp);
  control->ScrollContent(dirNone);
  control->ScrollContent(dirRight);
  EXPECT_EQ(control->Scrolls,
            (std::vector<ScrollCall>{{sbVertical, scLineUp, 5}, {sbHorizontal, scLineDown, 0}}));
}

TEST_F(ControlBaseTest, TheBarsFollowTheSystemScrollBarSize) {
  TContentControl* control = NewControl(200, 100, 500, 500);
  NONCLIENTMETRICSW metrics{};
  // Windows checks cbSize to know which structure it was given, so it must be set before the call.
  // The rest is read first so that only the scroll width changes.
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0);
  metrics.iScrollWidth = 25;
  SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, 0, &metrics, 0);
  // With a last argument of 0 SystemParametersInfoW changes the setting but tells no window, so
  // the message is sent separately.
  kx::win::BroadcastSettingChange(SPI_SETNONCLIENTMETRICS);
  Pump();
  EXPECT_EQ(control->GetVScrollBar()->GetWidth(), 25);
  EXPECT_EQ(control->GetHScrollBar()->GetHeight(), 25);
  // Both bars take 25 pixels: 200 - 25 = 175 and 100 - 25 = 75.
  EXPECT_EQ(control->GetClientBounds(), TRect(0, 0, 175, 75));
}

TEST_F(ControlBaseTest, TheSizeGripShowsThePaintersColourAndTheContentItsCells) {
  TContentControl* control = NewControl(100, 80, 500, 500);
  control->Repaint();
  Pump();
  auto picture = kx::win::CaptureWindow(control->GetHandle(), true);
  const TColor grip = PaintersManager()->GetPainter(lfsUltraFlat)->DefaultSizeGripAreaColor();
  const COLORREF rgb = ColorToRGB(grip);
  // The bars leave a client area of 83 by 63, so (90, 70) lies in the grip's corner. A COLORREF
  // has red in its low byte and the picture has it in the high one, so the bytes are swapped
  // before comparing.
  EXPECT_EQ(picture->Pixel(90, 70) & 0xFFFFFF, (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb));
  EXPECT_EQ(picture->Pixel(5, 5) & 0xFFFFFF, 0xD0E0F0u) << "the first cell";
  EXPECT_EQ(picture->Pixel(25, 5) & 0xFFFFFF, 0x4080C0u) << "the second cell";
}

// The whole control as the operator sees it, scrolled into the middle, in the two looks whose bars
// differ most.
TEST_F(ControlBaseTest, ScrolledContentWithItsOwnBarsInTheUltraFlatAndOffice11Looks) {
  const std::pair<TkxLookAndFeelKind, const char*> looks[] = {{lfUltraFlat, "control_base_ultraflat"},
                                                              {lfOffice11, "control_base_office11"}};
  for (const auto& [kind, name] : looks) {
    SCOPED_TRACE(name);
    TContentControl* control = NewControl(160, 120, 400, 300);
    // Native style is switched off so that the kind set next decides the look.
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->GetLookAndFeel()->SetKind(kind);
    for (int i = 0; i < 3; ++i) control->ScrollContent(dirDown);
    control->ScrollContent(dirRight);
    // Three steps down and one to the right at 10 pixels each; a wrong offset stops the test here
    // instead of showing up as a puzzling picture difference.
    ASSERT_EQ(control->Offset, TPoint(10, 30));
    control->Repaint();
    Pump();
    kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(control->GetHandle(), true), name);
  }
}

} // namespace

namespace {

class TChild : public TkxControlChildComponent {
  KX_CLASS(TChild, TkxControlChildComponent)
  using TkxControlChildComponent::TkxControlChildComponent;
  bool Initialized = false;

protected:
  void Initialize() override { Initialized = true; }
};
KX_CLASS_INFO(TChild) {}

TEST_F(ControlBaseTest, ChildComponentsBelongToTheirControl) {
  TContentControl* control = NewControl(100, 50);
  // The child takes the control's owner as its own and has the control only as its parent, so the
  // two relations are checked separately.
  auto* owned = NewObject<TChild>(control, true);
  EXPECT_TRUE(owned->Initialized);
  EXPECT_EQ(owned->GetOwner(), control->GetOwner());
  EXPECT_EQ(owned->GetParentComponent(), control);
  EXPECT_TRUE(owned->HasParent());

  auto* loose = NewObject<TChild>(nullptr);
  EXPECT_FALSE(loose->HasParent());
  // A child made without a control gets one afterwards through its parent, and GetControl has to
  // follow.
  loose->SetParentComponent(control); // as the component reader does
  EXPECT_EQ(loose->GetControl(), control);
  loose->Free();
  owned->Free();
}

} // namespace
