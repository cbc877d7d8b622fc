/*
 * Drives containers as real windows on a headless display and checks what an operator would
 * notice: focus, keys, hot borders, shadows, window regions, scroll bars and painted pixels. The
 * tests inject mouse and key input or change a property, then pump the messages, and only then
 * read the container's view info, its window region or a captured picture. Time moves only when a
 * test advances the clock. Small subclasses expose or fix what a test needs, such as the number of
 * calculations or a forced hot state. A second fixture runs the same set-up over a replaced
 * visual-styles library.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

#include "controls/kxControlsScrollBars.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxContainer.h"
#include "editors/kxEditorsUnits.h"
#include "editors/tests/TestSupport.h"
#include "foundation/qxOffice11.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/modules.h"
#include "platform/win/settings.h"
#include "testing/ReferenceImage.h"

namespace {

// The container with its workings open to the tests, counting its calculations and keeping the
// update region of its last paint.
class TTestContainer : public TkxContainer {
  KX_CLASS(TTestContainer, TkxContainer)
  using TkxContainer::TkxContainer;
  using TkxContainer::IsViewInfoCalculated;
  ~TTestContainer() override {
    // The region is a GDI object owned by this container. It stays null until the first paint
    // message is seen.
    if (LastPaintRegion) DeleteObject(LastPaintRegion);
  }
  int Calculations = 0;
  // Run once, inside the next refresh.
  std::function<void()> DuringRefresh;
  HRGN LastPaintRegion = nullptr;
  // Stays -1 until WM_CREATE arrives, so a window that was never created cannot pass for one
  // created with an empty caption.
  int CreationCaptionLength = -1;

protected:
  void CalculateViewInfo(const TPoint& P, bool AIsMouseEvent) override {
    ++Calculations;
    inherited::CalculateViewInfo(P, AIsMouseEvent);
  }
  bool RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift, bool AIsMouseEvent) override {
    // The member is emptied before the action runs. An action that asks for another refresh comes
    // back through here, finds nothing to run and does not recurse without end.
    if (auto action = std::exchange(DuringRefresh, nullptr)) action();
    return inherited::RefreshViewInfo(P, AButton, AShift, AIsMouseEvent);
  }
  void HandleWindowMessage(TMessage& AMessage) override {
    if (AMessage.Msg == WM_CREATE)
      CreationCaptionLength = int(std::char_traits<char16_t>::length(
          reinterpret_cast<const CREATESTRUCTW*>(AMessage.LParam)->lpszName));
    // The window's own paint; the control base paints once more through a memory DC.
    if (AMessage.Msg == WM_PAINT && AMessage.WParam == 0) {
      if (!LastPaintRegion) LastPaintRegion = CreateRectRgn(0, 0, 0, 0);
      // Must be read before the inherited handler runs: painting validates the window, after which
      // the update region is empty. The call fills an existing region, which is why one is created
      // first.
      GetUpdateRgn(GetHandle(), LastPaintRegion, FALSE);
    }
    inherited::HandleWindowMessage(AMessage);
  }
};

// Asks for the control base's scroll bars, which it lays over its inner control's.
class TScrollingContainer : public TTestContainer {
  KX_CLASS(TScrollingContainer, TTestContainer)
  using TTestContainer::TTestContainer;

protected:
  bool HasScrollBars() override { return true; }
};

// Shows the state it is told to, whatever the mouse and the focus do.
class TSheetContainer : public TkxContainer {
  KX_CLASS(TSheetContainer, TkxContainer)
  using TkxContainer::TkxContainer;
  bool Hot = false;
  bool Focus = false;

protected:
  void CalculateViewInfo(const TPoint&, bool) override {
    // Replaces the real mouse position by the middle of the control, so the outcome depends on Hot
    // alone and not on where the pointer happens to be.
    inherited::CalculateViewInfo({GetWidth() / 2, GetHeight() / 2}, Hot);
  }
  bool IsContainerFocused() override { return Focus; }
};

// An edit that answers WM_CHAR with a result of its own.
class TAnsweringEdit : public TEdit {
  KX_CLASS(TAnsweringEdit, TEdit)
  using TEdit::TEdit;
  // Differs from zero, the result a container without an inner control gives for WM_CHAR, so the
  // two cannot be mixed up.
  static constexpr LRESULT kAnswer = 0x2A;

protected:
  void WndProc(TMessage& AMessage) override {
    inherited::WndProc(AMessage);
    // Set after the inherited handler, which still enters the character and could otherwise
    // overwrite the result.
    if (AMessage.Msg == WM_CHAR) AMessage.Result = kAnswer;
  }
};

// A list box that knows its container and draws the size grip into its frame.
class TGripListBox : public TListBox, public IkxContainerInnerControl {
  KX_CLASS(TGripListBox, TListBox)
  using TListBox::TListBox;
  TWinControl* GetControl() override { return this; }
  TkxContainer* GetControlContainer() override { return Container; }
  // Null until the test sets it; WndProc leaves the grip alone until then.
  TkxContainer* Container = nullptr;
  int GripPaints = 0;

protected:
  void WndProc(TMessage& AMessage) override {
    // The list paints its own frame first. The grip is filled over it afterwards, or the frame's
    // painting could cover it.
    inherited::WndProc(AMessage);
    if (AMessage.Msg != WM_NCPAINT || !Container) return;
    TRect grip;
    kxGetSizeGripRect(this, grip);
    if (!grip.IsEmpty()) ++GripPaints;
    kxFillInnerControlArea(Container, grip);
  }
};

} // namespace

KX_CLASS_INFO(TTestContainer) {}
KX_CLASS_INFO(TScrollingContainer) {}
KX_CLASS_INFO(TSheetContainer) {}
KX_CLASS_INFO(TAnsweringEdit) {}
KX_CLASS_INFO(TGripListBox) {}

namespace {

// Turns a colour into 0xRRGGBB, the order of the captured pixels, since a COLORREF keeps red in
// its lowest byte. System colours are resolved first. For example, red 0x12, green 0x34 and blue
// 0x56 form the COLORREF 0x563412 and come out as 0x123456.
COLORREF rgb(TColor AColor) {
  const COLORREF c = ColorToRGB(AColor);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The containers on a fresh headless display with a manual clock, every unit of the program's
// library started.
class ContainerTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    // The base set-up has to come first, as the form needs the display and the application it
    // prepares. The form is shown at once, so controls parented later get their windows on a
    // visible form.
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(Application);
    Form->SetBounds(100, 100, Form->GetWidth(), Form->GetHeight());
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    Form->Show();
    Pump();
  }
  // Input is only queued by the injection; the pump delivers it, so the caller can check the
  // result straight away.
  static void MoveTo(POINT P) {
    kx::win::InjectMouseMove(P);
    Pump();
  }
  // Shift goes down before the key and up after it. The events are delivered in that order by the
  // single pump at the end.
  static void Key(UINT AKey, bool AShift = false) {
    if (AShift) kx::win::InjectKey(VK_SHIFT, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AShift) kx::win::InjectKey(VK_SHIFT, false);
    Pump();
  }
  // The bounds are set before the parent, so the window is created at its final place and size.
  // The form owns the container, so tests leave it to the form unless they need it gone earlier.
  template <class T = TTestContainer> T* NewContainer(const TRect& ABounds) {
    auto* container = NewObject<T>(Form);
    container->SetBoundsRect(ABounds);
    container->SetParent(Form);
    Pump();
    return container;
  }
  // An inner control of class T laid over the container's client rectangle.
  template <class T> T* NewInner(TkxContainer* AContainer) {
    // Owned by the container and freed with it, unless a test frees it before.
    auto* inner = NewObject<T>(AContainer);
    inner->SetParent(AContainer);
    AContainer->SetInnerControl(inner);
    AContainer->ShortRefreshContainer(false);
    Pump();
    return inner;
  }

  TForm* Form = nullptr;
};

// --- the unit's shared routines ------------------------------------------------------------------

TEST_F(ContainerTest, RectanglesByTheirEdgesBorderColoursAndTextComparison) {
  struct Case {
    TkxBorders Edges;
    TRect Grown, Shrunk;
  };
  // The two routines read the set in opposite ways: growing moves the edges in the set outwards,
  // shrinking moves the edges missing from it inwards. With left and bottom given and a width of
  // 2, growing takes left from 10 to 8 and bottom from 40 to 42, while shrinking takes top from 20
  // to 22 and right from 30 to 28.
  const Case cases[] = {
      {kxBordersAll, {8, 18, 32, 42}, {10, 20, 30, 40}},
      {{}, {10, 20, 30, 40}, {12, 22, 28, 38}},
      {{bLeft, bBottom}, {8, 20, 30, 42}, {10, 22, 28, 40}},
  };
  for (const Case& c : cases) {
    TRect grown(10, 20, 30, 40), shrunk(10, 20, 30, 40);
    kxGrowRectByEdges(grown, 2, c.Edges);
    kxShrinkRectByEdges(shrunk, 2, c.Edges);
    EXPECT_EQ(grown, c.Grown) << c.Edges.Bits();
    EXPECT_EQ(shrunk, c.Shrunk) << c.Edges.Bits();
  }
  EXPECT_EQ(kxStandardContainerBorderWidth(cbsThick), 2);
  EXPECT_EQ(kxStandardContainerBorderWidth(cbsOffice11), 1);
  // The first flag decides whether there is a highlight at all; the second one picks the Office11
  // colour and has no effect without the first.
  EXPECT_EQ(kxGetHighlightBorderColor(false, true), clBtnShadow);
  EXPECT_EQ(kxGetHighlightBorderColor(true, false), clHighlight);
  EXPECT_EQ(kxGetHighlightBorderColor(true, true), qxOffice11SelectedBorderColor);
  // The accented pair shows that ignoring case reaches beyond the ASCII letters, and the last pair
  // that a common beginning is not enough.
  for (auto [a, b, caseSensitive, equal] :
       {std::tuple{u"Edit", u"eDIT", false, true}, std::tuple{u"Edit", u"eDIT", true, false},
        std::tuple{u"\u00e9t\u00e9", u"\u00c9T\u00c9", false, true}, std::tuple{u"Edit", u"Edits", false, false}})
    EXPECT_EQ(kxTextEquals(a, b, caseSensitive), equal) << caseSensitive;
}

TEST_F(ContainerTest, AShadowRegionIsTrimmedByItsExtentAndLosesTheExcludedPart) {
  // The bounds end at x = 50, so x = 51 lies in the shadow's right strip. The top extent of 10
  // pushes that strip down: y = 12 is outside it, y = 14 inside. The point 45, 2 falls in the
  // excluded rectangle, whereas 45, 8 lies below it.
  HRGN region = kxGetWindowShadowRegion(nullptr, {0, 0, 50, 20}, {0, 10, 0, 0}, {40, 0, 50, 5}, true, false);
  ASSERT_TRUE(region);
  for (auto [x, y, inside] : {std::tuple{45, 2, false}, std::tuple{45, 8, true}, std::tuple{51, 12, false},
                              std::tuple{51, 14, true}, std::tuple{10, 21, true}})
    EXPECT_EQ(PtInRegion(region, x, y) != FALSE, inside) << x << "," << y;
  DeleteObject(region);
  EXPECT_EQ(kxGetWindowShadowRegion(nullptr, {0, 0, 50, 20}, {}, {}, false, false), nullptr);
  // The last flag wins over the wish for a shadow: with it set there is no region at all.
  EXPECT_EQ(kxGetWindowShadowRegion(nullptr, {0, 0, 50, 20}, {}, {}, true, true), nullptr);

  // Applied to a pop-up: set, and taken away when no shadow is wanted.
  auto* popup = NewObject<TForm>(Application);
  popup->SetBounds(500, 500, 60, 30);
  popup->Show();
  Pump();
  // GetWindowRgn copies into a region that already exists, so the test makes one and deletes it.
  // It answers ERROR for a window without a region, which is how these tests recognise that none
  // is set.
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  kxApplyWindowShadowRegion(popup->GetHandle(), {0, 0, 50, 20}, {}, {}, true, false);
  EXPECT_NE(GetWindowRgn(popup->GetHandle(), current), ERROR);
  kxApplyWindowShadowRegion(popup->GetHandle(), {0, 0, 50, 20}, {}, {}, false, false);
  EXPECT_EQ(GetWindowRgn(popup->GetHandle(), current), ERROR);
  DeleteObject(current);
}

TEST_F(ContainerTest, WindowsDisabledForAWhileAreEnabledAgainIfTheyStillExist) {
  auto* first = NewObject<TEdit>(Form);
  first->SetParent(Form);
  auto* second = NewObject<TEdit>(Form);
  second->SetParent(Form);
  // Disabled from the start, this edit must still be disabled at the end. That is why only windows
  // that were enabled are remembered.
  second->SetEnabled(false);
  std::vector<HWND> remembered;
  for (TWinControl* control : {static_cast<TWinControl*>(first), static_cast<TWinControl*>(second)})
    kxDisableAndRememberWindow(remembered, control->GetHandle());
  EXPECT_EQ(remembered, std::vector<HWND>{first->GetHandle()}) << "only the enabled one";
  EXPECT_FALSE(IsWindowEnabled(first->GetHandle()));
  kxEnableRememberedWindows(&remembered);
  // A null list is accepted and changes nothing.
  kxEnableRememberedWindows(nullptr);
  EXPECT_TRUE(IsWindowEnabled(first->GetHandle()));
  EXPECT_FALSE(IsWindowEnabled(second->GetHandle()));

  EXPECT_EQ(kxGetFirstNonChildWindow(first->GetHandle()), Form->GetHandle());
  EXPECT_TRUE(kxIsFormInActiveWindow(Form));
  EXPECT_TRUE(kxIsWindowActive(Form->GetHandle()));
  EXPECT_FALSE(kxIsCancelModeLocked());
}

// --- keys, focus, mouse and the caption ----------------------------------------------------------

// The shift state of a press or release on a container is kept program-wide until the mouse
// leaves it.
TEST_F(ContainerTest, ThePressAndReleaseShiftStateIsKeptUntilTheMouseLeaves) {
  auto* container = NewContainer({10, 10, 130, 40});
  const POINT inside = POINT(container->ClientToScreen({20, 10}));
  kx::win::InjectMouseMove(inside);
  Pump();
  kx::win::InjectKey(VK_CONTROL, true);
  kx::win::InjectMouseButton(1, true);
  Pump();
  EXPECT_EQ(kxContainerShiftState(), (TShiftState{ssCtrl, ssLeft}));
  // Control goes up before the button does, so the release carries no keys. The released button
  // itself is not part of the state either, which leaves the set empty.
  kx::win::InjectKey(VK_CONTROL, false);
  kx::win::InjectMouseButton(1, false);
  Pump();
  EXPECT_EQ(kxContainerShiftState(), TShiftState{});
  kx::win::InjectKey(VK_SHIFT, true);
  kx::win::InjectMouseButton(3, true);
  kx::win::InjectMouseButton(3, false);
  // Shift is let go only after the button. A key alone does not update the kept state, so the
  // shift from the button's release remains.
  kx::win::InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(kxContainerShiftState(), TShiftState{ssShift}) << "as the release left it";
  kx::win::InjectMouseMove(POINT(container->ClientToScreen({20, 100})));
  Pump();
  // Leaving is noticed only as time passes, and the clock is a manual one, so the test moves it on
  // before looking.
  kx::win::AdvanceClock(500);
  Pump();
  EXPECT_EQ(kxContainerShiftState(), TShiftState{}) << "forgotten when the mouse leaves";
}

TEST_F(ContainerTest, KeysGoToTheInnerControlAndItsAnswerComesBack) {
  auto* container = NewContainer({10, 10, 130, 40});
  auto* edit = NewInner<TAnsweringEdit>(container);
  // Refreshing the container gave the edit these bounds; the test never set any.
  EXPECT_EQ(edit->GetBoundsRect(), container->GetViewInfo()->ClientRect);
  // The character is sent to the container's window. The edit gets it, and its result is what
  // SendMessageW returns here.
  EXPECT_EQ(SendMessageW(container->GetHandle(), WM_CHAR, 'q', 0), TAnsweringEdit::kAnswer);
  EXPECT_EQ(edit->GetText(), u"q");

  // Without an inner control the control base takes the key.
  auto* alone = NewContainer({10, 50, 130, 80});
  std::vector<char16_t> pressed;
  alone->SetOnKeyPress([&](TObject*, char16_t& AKey) { pressed.push_back(AKey); });
  EXPECT_EQ(SendMessageW(alone->GetHandle(), WM_CHAR, 'z', 0), 0);
  EXPECT_EQ(pressed, std::vector<char16_t>{u'z'});
}

TEST_F(ContainerTest, TabLeavesTheInnerControlBothWaysAndComesBackIntoIt) {
  // The three controls get their parent in the order before, container, after, and the tab steps
  // below go through them in that order.
  auto* before = NewObject<TButton>(Form);
  before->SetBounds(10, 10, 60, 24);
  before->SetParent(Form);
  auto* container = NewContainer({10, 40, 130, 70});
  auto* edit = NewInner<TEdit>(container);
  auto* after = NewObject<TButton>(Form);
  after->SetBounds(10, 80, 60, 24);
  after->SetParent(Form);
  Pump();

  container->SetFocus();
  Pump();
  ASSERT_TRUE(edit->Focused()) << "the container passes its focus on";
  // The container counts as focused while its inner control holds the focus.
  EXPECT_TRUE(container->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(after->Focused());
  Key(VK_TAB, true);
  EXPECT_TRUE(edit->Focused());
  Key(VK_TAB, true);
  EXPECT_TRUE(before->Focused()) << "not back into the container from its own inner control";
  Key(VK_TAB);
  EXPECT_TRUE(edit->Focused());
}

TEST_F(ContainerTest, TheHotBorderFollowsTheMouseAndRepaintsAroundTheInnerControlOnly) {
  auto* container = NewContainer({10, 10, 130, 40});
  NewInner<TEdit>(container);
  // The container updates this same view info at each refresh, so the pointer taken once shows the
  // current state throughout the test.
  TkxContainerViewInfo* info = container->GetViewInfo();
  ASSERT_EQ(container->GetStyle()->GetBorderStyle(), cbsUltraFlat);
  EXPECT_EQ(info->BorderStyle, cbsSingle) << "an unskinned ultra-flat border is a single line";
  EXPECT_EQ(info->BorderColor, clBtnShadow);

  // In a container 30 pixels high, 1, 15 is a point on the left border halfway down, outside the
  // inner edit.
  MoveTo(At(container, 1, 15));
  EXPECT_TRUE(info->ContainerState.Contains(csHotTrack));
  EXPECT_EQ(info->BorderColor, clHighlight);
  ASSERT_TRUE(container->LastPaintRegion);
  EXPECT_TRUE(PtInRegion(container->LastPaintRegion, 1, 15));
  const TPoint middle = info->BorderRect.CenterPoint();
  // A change of the hot state invalidates the frame only. The middle belongs to the inner edit,
  // which would flicker if it were repainted each time the mouse came or went.
  EXPECT_FALSE(PtInRegion(container->LastPaintRegion, middle.X, middle.Y));
  auto picture = kx::win::CaptureWindow(container->GetHandle(), true);
  // The mask drops the byte above the three colour channels, which does not matter for the
  // comparison.
  EXPECT_EQ(picture->Pixel(1, 15) & 0xFFFFFF, rgb(clHighlight));

  // The mouse goes; within the tracking interval the container knows.
  MoveTo({1900, 1060});
  kx::win::AdvanceClock(20);
  Pump();
  EXPECT_FALSE(info->ContainerState.Contains(csHotTrack));
  EXPECT_EQ(info->BorderColor, clBtnShadow);
  picture = kx::win::CaptureWindow(container->GetHandle(), true);
  EXPECT_EQ(picture->Pixel(1, 15) & 0xFFFFFF, rgb(clBtnShadow));

  // Focused, the ultra-flat border is highlighted too. A plain edit does not tell its container
  // of its focus as the editors' inner edits do: the test refreshes for it.
  container->SetFocus();
  container->ShortRefreshContainer(false);
  Pump();
  EXPECT_TRUE(info->ContainerState.Contains(csActive));
  EXPECT_EQ(info->BorderColor, clHighlight);
}

// At design time the container takes no focus and shows neither hot tracking nor focus, but its
// ultra-flat border is always highlighted.
TEST_F(ContainerTest, AtDesignTimeTheBorderIsHighlightedAndNothingElseFollowsTheOperator) {
  auto* other = NewObject<TEdit>(Form);
  other->SetBounds(10, 60, 100, 24);
  other->SetParent(Form);
  auto* container = NewContainer({10, 10, 130, 40});
  NewInner<TEdit>(container);
  container->SetDesigning(true);
  // Gives the focus to another control first, so that a container taking it would be noticed.
  other->SetFocus();
  Pump();
  container->SetFocus();
  Pump();
  EXPECT_TRUE(other->Focused());
  EXPECT_FALSE(container->Focused());

  MoveTo(At(container, 1, 15));
  // Refreshed with the mouse still on the border, which outside design time would make the
  // container hot.
  container->ShortRefreshContainer(true);
  TkxContainerViewInfo* info = container->GetViewInfo();
  EXPECT_EQ(info->ContainerState, TkxContainerState{csNormal});
  EXPECT_EQ(info->BorderColor, clHighlight);
  // Being disabled is still shown at design time and takes the constant highlight away.
  container->SetEnabled(false);
  Pump();
  EXPECT_EQ(info->ContainerState, TkxContainerState{csDisabled});
  EXPECT_EQ(info->BorderColor, clBtnShadow);
}

TEST_F(ContainerTest, ACaptionTooLongForWindowCreationIsSetAfterwards) {
  // 65535 characters is the longest caption handed over when the window is created. One more, and
  // the window is created with an empty caption and gets its text afterwards; either way the
  // window ends up with the whole text.
  for (int length : {65535, 65536}) {
    auto* container = NewObject<TTestContainer>(Form);
    container->SetBounds(10, 10, 100, 30);
    container->SetText(String(std::size_t(length), u'c'));
    container->SetParent(Form);
    // Forces the window into being now, so that WM_CREATE has been handled before the caption
    // length is read.
    container->HandleNeeded();
    EXPECT_EQ(container->CreationCaptionLength, length == 65535 ? 65535 : 0) << length;
    EXPECT_EQ(GetWindowTextLengthW(container->GetHandle()), length);
    container->Free();
  }
}

// --- pictures ------------------------------------------------------------------------------------

// A row per border style, from none to Office11; columns normal, hot, focused and disabled, then
// the same with a shadow. The looks leave container borders to the plain painter: one picture
// holds for all four.
TEST_F(ContainerTest, EveryBorderStyleInEveryStateUnderEachLook) {
  // Pairs the kind that is set on a style with the painter style expected to serve it. The name
  // only labels a failure.
  struct Look {
    TkxLookAndFeelKind Kind;
    TkxLookAndFeelStyle Style;
    const char* Name;
  };
  const Look looks[] = {{lfStandard, lfsStandard, "standard"},
                        {lfFlat, lfsFlat, "flat"},
                        {lfUltraFlat, lfsUltraFlat, "ultraflat"},
                        {lfOffice11, lfsOffice11, "office11"}};
  constexpr int kWidth = 48, kHeight = 24, kGap = 4;
  // Room for 8 columns and 7 rows with a gap on each side: 8 * 52 + 4 = 420 pixels wide and 7 * 28
  // + 4 = 200 high. The reference picture has that size, so a change of these constants needs a
  // new one.
  Form->SetClientWidth(8 * (kWidth + kGap) + kGap);
  Form->SetClientHeight(7 * (kHeight + kGap) + kGap);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.Name);
    std::vector<TSheetContainer*> sheet;
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 8; ++column) {
        auto* container = NewObject<TSheetContainer>(Form);
        container->SetBounds(kGap + column * (kWidth + kGap), kGap + row * (kHeight + kGap), kWidth, kHeight);
        container->GetStyle()->GetLookAndFeel()->SetKind(look.Kind);
        // The row number is the border style itself, so the order of the enumeration decides the
        // order of the rows in the picture.
        container->GetStyle()->SetBorderStyle(static_cast<TkxContainerBorderStyle>(row));
        // The column holds both choices: column 6, for example, is in the shadowed half, and 6 % 4
        // = 2 makes it the focused one.
        container->GetStyle()->SetShadow(column >= 4);
        container->Hot = column % 4 == 1;
        container->Focus = column % 4 == 2;
        container->SetEnabled(column % 4 != 3);
        container->SetParent(Form);
        sheet.push_back(container);
      }
    Pump();
    EXPECT_EQ(sheet.front()->GetViewInfo()->Painter, PaintersManager()->GetPainter(look.Style));
    kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(Form->GetHandle(), true),
                                        "editors_container_borders");
    // The sheet is removed before the next look is drawn, since the new containers take exactly
    // the same places.
    for (TSheetContainer* container : sheet) container->Free();
  }
}

// --- view info, regions and refreshes ------------------------------------------------------------

TEST_F(ContainerTest, AShadowTakesThreePixelsAndTheWindowRegionCutsItsCorners) {
  auto* container = NewContainer({10, 10, 110, 40});
  container->GetStyle()->SetTransparentBorder(false);
  Pump();
  TRect plain;
  container->GetVisibleBounds(plain);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(container->GetHandle(), region), ERROR) << "nothing to cut";

  container->GetStyle()->SetShadow(true);
  Pump();
  TRect shadowed;
  container->GetVisibleBounds(shadowed);
  // The shadow takes its room from the right and bottom only; the left and top edges stay where
  // they were.
  EXPECT_EQ(shadowed, TRect(plain.Left, plain.Top, plain.Right - 3, plain.Bottom - 3));
  TRect bounds;
  container->GetShadowBounds(bounds);
  EXPECT_EQ(bounds, TRect(0, 0, 97, 27));
  ASSERT_NE(GetWindowRgn(container->GetHandle(), region), ERROR);
  // The expected shape is the body, 97 by 27, joined with the same rectangle moved 3 pixels right
  // and down. Their union leaves out two squares of 3 by 3 pixels, at the top right and the bottom
  // left.
  HRGN expected = CreateRectRgn(0, 0, 97, 27);
  HRGN copy = CreateRectRgn(3, 3, 100, 30);
  CombineRgn(expected, expected, copy, RGN_OR);
  EXPECT_TRUE(EqualRgn(region, expected));
  for (HRGN r : {region, expected, copy}) DeleteObject(r);

  // The shadow strips are painted in the button shadow colour, the cut corner not at all.
  auto picture = kx::win::CaptureWindow(Form->GetHandle(), true);
  // The picture is the form's, so the container's offset of 10 is added. Row 28 lies in the bottom
  // strip, from 27 to 29; column 98 with row 1 lies in the cut corner, where the form shows
  // through.
  EXPECT_EQ(picture->Pixel(10 + 50, 10 + 28) & 0xFFFFFF, rgb(clBtnShadow));
  EXPECT_EQ(picture->Pixel(10 + 98, 10 + 1) & 0xFFFFFF, rgb(Form->GetColor()));
}

TEST_F(ContainerTest, AWindowRegionIsSetOnlyWhenItDiffers) {
  auto* edit = NewObject<TEdit>(Form);
  edit->SetParent(Form);
  const HWND window = edit->GetHandle();
  // Static because the hook procedure is a plain function and cannot capture. It is set to zero
  // separately, as a static initialiser would run only once if the test were repeated.
  static int changes;
  changes = 0;
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int ACode, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
        // Setting a window region makes the system send this message, so counting it counts the
        // real calls, including one that would set an equal region again.
        if (reinterpret_cast<CWPSTRUCT*>(ALParam)->message == WM_WINDOWPOSCHANGING) ++changes;
        return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
      },
      nullptr, GetCurrentThreadId());
  // The region is handed over with the call, and the test does not delete it afterwards.
  kxSetWindowRegionIfChanged(window, CreateRectRgn(0, 0, 50, 20));
  EXPECT_EQ(changes, 1);
  HRGN same = CreateRectRgn(0, 0, 50, 20);
  kxSetWindowRegionIfChanged(window, same);
  EXPECT_EQ(changes, 1) << "kept the first";
  // GetObjectType answers 0 for a handle that is no longer valid. An equal region is not passed on
  // to the window, so it has to be deleted, or it would leak.
  EXPECT_EQ(GetObjectType(same), 0u) << "deleted the second";
  kxSetWindowRegionIfChanged(window, nullptr);
  EXPECT_EQ(changes, 2);
  // No region replaced by no region counts as equal, so the window is left alone.
  kxSetWindowRegionIfChanged(window, nullptr);
  EXPECT_EQ(changes, 2);
  UnhookWindowsHookEx(hook);
}

TEST_F(ContainerTest, AnInnerControlStickingOutIsCutAtTheContainersEdge) {
  auto* container = NewContainer({10, 10, 110, 40});
  auto* edit = NewInner<TEdit>(container);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(edit->GetHandle(), region), ERROR);
  const TRect client = container->GetViewInfo()->ClientRect;
  // The container is 100 wide, so an edit of 150 sticks out on the right. Window regions are
  // measured from the window's own corner, hence the visible width of 100 less the edit's left
  // offset.
  edit->SetBounds(client.Left, client.Top, 150, client.Height());
  ASSERT_NE(GetWindowRgn(edit->GetHandle(), region), ERROR);
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_EQ(TRect(box), TRect(0, 0, 100 - client.Left, client.Height()));
  edit->SetBoundsRect(client);
  EXPECT_EQ(GetWindowRgn(edit->GetHandle(), region), ERROR) << "inside again: no region";
  DeleteObject(region);
}

TEST_F(ContainerTest, ARefreshAskedForDuringARefreshLeavesTheNextPaintToCalculate) {
  auto* container = NewContainer({10, 10, 110, 40});
  EXPECT_TRUE(container->IsViewInfoCalculated());
  // The inner request comes while a refresh is already running. It does not calculate by itself
  // but leaves the view info marked as out of date.
  container->DuringRefresh = [container] { container->ShortRefreshContainer(false); };
  container->ShortRefreshContainer(false);
  EXPECT_FALSE(container->IsViewInfoCalculated());
  const int calculations = container->Calculations;
  container->Update();
  // Exactly one more calculation: the paint makes up for the skipped refresh and leaves the view
  // info valid again.
  EXPECT_EQ(container->Calculations, calculations + 1);
  EXPECT_TRUE(container->IsViewInfoCalculated());
}

// --- own scroll bars and the size grip -----------------------------------------------------------

TEST_F(ContainerTest, OwnScrollBarsLieOverTheNativeOnesAndTheGripNeedsBoth) {
  ASSERT_TRUE(kxCanUseOwnScrollBars());
  auto* container = NewContainer<TScrollingContainer>({10, 10, 210, 130});
  auto* list = NewObject<TGripListBox>(container);
  // Set before the list gets its parent, so that it is there from the list's first frame painting
  // on.
  list->Container = container;
  list->SetParent(container);
  container->SetInnerControl(list);
  // Forty items are more than a list about 120 pixels high can show, which brings up the vertical
  // bar. Nothing is wide enough yet for the horizontal one.
  for (int i = 0; i < 40; ++i) list->GetItems()->Add(u"item");
  container->UpdateScrollBarsParameters();
  Pump();

  TkxScrollBar* vertical = container->GetVScrollBar();
  TkxScrollBar* horizontal = container->GetHScrollBar();
  SCROLLBARINFO native{};
  // The system checks the size field and fails the call if it is not filled in; the same goes for
  // the other structure below.
  native.cbSize = sizeof native;
  ASSERT_TRUE(GetScrollBarInfo(list->GetHandle(), OBJID_VSCROLL, &native));
  ASSERT_TRUE(vertical->GetVisible());
  EXPECT_FALSE(horizontal->GetVisible());
  // The native bar is reported in screen coordinates, while the container's own bar is placed in
  // the container's client area.
  const TPoint topLeft = container->ScreenToClient(TRect(native.rcScrollBar).TopLeft());
  EXPECT_EQ(vertical->GetBoundsRect(), Bounds(topLeft.X, topLeft.Y, native.rcScrollBar.right - native.rcScrollBar.left,
                                              native.rcScrollBar.bottom - native.rcScrollBar.top));
  SCROLLINFO scroll{};
  scroll.cbSize = sizeof scroll;
  scroll.fMask = SIF_ALL;
  GetScrollInfo(list->GetHandle(), SB_VERT, &scroll);
  // Range and page come from the native bar, so both bars have the same thumb.
  EXPECT_EQ(vertical->GetMax(), scroll.nMax);
  EXPECT_EQ(vertical->GetPageSize(), int(scroll.nPage));
  TRect grip;
  kxGetSizeGripRect(list, grip);
  EXPECT_TRUE(grip.IsEmpty()) << "one bar: no grip";
  EXPECT_EQ(list->GripPaints, 0);

  // Wider than the list, so the horizontal bar appears as well and the corner between the two
  // becomes the grip.
  list->SetScrollWidth(1000);
  container->UpdateScrollBarsParameters();
  Pump();
  ASSERT_TRUE(horizontal->GetVisible());
  kxGetSizeGripRect(list, grip);
  RECT window;
  GetWindowRect(list->GetHandle(), &window);
  // The native rectangle was read while there was only one bar. Just its left and right are used
  // here, because the vertical bar gets shorter once the horizontal one appears. Everything is
  // measured from the list's window corner.
  EXPECT_EQ(grip, TRect(native.rcScrollBar.left - window.left, horizontal->GetTop() - list->GetTop(),
                        native.rcScrollBar.right - window.left,
                        horizontal->GetTop() - list->GetTop() + horizontal->GetHeight()));
  EXPECT_GT(list->GripPaints, 0) << "the inner control was told to paint it";

  // The grip area is the painter's, in the inner control's frame.
  HDC dc = GetWindowDC(list->GetHandle());
  RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
  // Paints the whole window black, frame included, so that whatever the next call fills stands
  // out.
  FillRect(dc, &whole, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(list->GetHandle(), dc);
  kxFillInnerControlArea(container, grip);
  auto picture = kx::win::CaptureWindow(list->GetHandle());
  EXPECT_EQ(picture->Pixel(grip.Left + 2, grip.Top + 2) & 0xFFFFFF,
            rgb(container->GetLookAndFeel()->GetPainter()->DefaultSizeGripAreaColor()));
  EXPECT_EQ(picture->Pixel(grip.Left - 20, grip.Top - 20) & 0xFFFFFF, 0u) << "inside the list: not filled";
}

// --- native style through a stand-in visual-styles library ---------------------------------------

struct FakeTheme {
  // The three channels differ in each of these colours, so a mix-up of red and blue on the way to
  // the screen would show.
  static constexpr COLORREF kBorder = RGB(0x12, 0x34, 0x56);
  static constexpr COLORREF kFill = RGB(0xAB, 0xCD, 0xEF);
  // Each opened theme gets a handle of its own, and never zero, which would mean that no theme
  // could be opened.
  static inline std::uintptr_t NextHandle = 0x100;
  static HTHEME OpenThemeData(HWND, LPCWSTR) { return HandleFromNumber<HTHEME>(NextHandle++); }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return TRUE; }
  static HRESULT GetThemeColor(HTHEME, int, int, int AProperty, COLORREF* AColor) {
    // A property other than the two known ones is refused, so callers have to do without the
    // theme's colour there.
    if (AProperty != TMT_BORDERCOLOR && AProperty != TMT_FILLCOLOR) return E_FAIL;
    *AColor = AProperty == TMT_BORDERCOLOR ? kBorder : kFill;
    return S_OK;
  }
  // The content lies one pixel inside.
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) {
    *AContent = RECT{ABounds->left + 1, ABounds->top + 1, ABounds->right - 1, ABounds->bottom - 1};
    return S_OK;
  }
  static HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return S_OK; }
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
};

class NativeContainerTest : public ContainerTest {
protected:
  void SetUp() override {
    // The exports have to be registered before the base set-up starts the library's units, so that
    // they are found from the beginning. TearDown goes the other way and removes the module last.
    kx::win::RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &FakeTheme::OpenThemeData);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &FakeTheme::CloseThemeData);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &FakeTheme::IsThemeActive);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "GetThemeColor", &FakeTheme::GetThemeColor);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect",
                                  &FakeTheme::GetThemeBackgroundContentRect);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "DrawThemeParentBackground", &FakeTheme::DrawThemeParentBackground);
    kx::win::RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &FakeTheme::GetCurrentThemeName);
    ContainerTest::SetUp();
  }
  void TearDown() override {
    ContainerTest::TearDown();
    kx::win::UnregisterModule(u"UxTheme.dll");
  }
};

TEST_F(NativeContainerTest, TheThemeGivesBorderFillAndBackground) {
  auto* container = NewContainer({10, 10, 110, 40});
  container->GetStyle()->GetLookAndFeel()->SetNativeStyle(true);
  container->GetStyle()->SetBorderStyle(cbsSingle);
  container->GetStyle()->SetShadow(true);
  Pump();
  TkxContainerViewInfo* info = container->GetViewInfo();
  ASSERT_TRUE(info->NativeStyle);
  EXPECT_EQ(info->NativePart, 3) << "NT 6.1";
  // In a control of 100 by 30 the theme's content begins 1 pixel inside, and the border rectangle
  // lies one pixel further in. So column 0 shows the theme's border colour and column 1 already
  // the background.
  EXPECT_EQ(info->BorderRect, TRect(2, 2, 98, 28));
  // A shadow was asked for above; the native style turns it off in the view info.
  EXPECT_FALSE(info->Shadow);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(container->GetHandle(), region), ERROR) << "a native border has no shadow region";
  DeleteObject(region);
  auto picture = kx::win::CaptureWindow(container->GetHandle(), true);
  EXPECT_EQ(picture->Pixel(0, 15) & 0xFFFFFF, rgb(TColor(FakeTheme::kBorder))) << "the band around the content";
  EXPECT_EQ(picture->Pixel(1, 15) & 0xFFFFFF, rgb(clWindow)) << "the content";

  // Disabled, without a colour of its own, it takes the theme's fill.
  container->SetEnabled(false);
  Pump();
  EXPECT_EQ(info->NativeState, 4);
  EXPECT_EQ(info->GetBackgroundColor(), TColor(FakeTheme::kFill));
  // A colour assigned to the disabled style goes before the theme's fill.
  container->GetStyleDisabled()->SetColor(clYellow);
  Pump();
  EXPECT_EQ(info->GetBackgroundColor(), clYellow);

  // Without a border the whole control is background, and nothing is kept for one.
  container->GetStyle()->SetBorderStyle(cbsNone);
  // The transparent border is switched off too, so that no room is reserved for a border that is
  // not drawn.
  container->GetStyle()->SetTransparentBorder(false);
  Pump();
  EXPECT_EQ(info->BorderRect, info->Bounds);
  picture = kx::win::CaptureWindow(container->GetHandle(), true);
  EXPECT_EQ(picture->Pixel(0, 15) & 0xFFFFFF, rgb(clYellow));
}

// --- what must not crash -------------------------------------------------------------------------

TEST_F(ContainerTest, FreedControllersAndInnerControlsLeaveNothingBehind) {
  auto* container = NewContainer({10, 10, 130, 40});
  auto* edit = NewInner<TEdit>(container);
  auto* controller = NewObject<TkxStyleController>(nullptr);
  auto* other = NewObject<TkxStyleController>(nullptr);
  controller->GetStyles()->GetStyle()->SetStyleController(other);
  other->GetStyles()->GetStyle()->SetStyleController(controller); // a loop: refused
  container->GetStyle()->SetStyleController(controller);
  controller->GetStyles()->GetStyle()->SetColor(clYellow);
  Pump();
  EXPECT_EQ(container->GetViewInfo()->GetBackgroundColor(), clYellow);

  controller->Free();
  // Both the refresh and the repaint ask the style for its values again. The yellow was the
  // controller's, so clWindow shows that the link is gone.
  container->ShortRefreshContainer(false);
  container->Repaint();
  EXPECT_EQ(container->GetViewInfo()->GetBackgroundColor(), clWindow);
  other->Free();

  // The inner control goes first here, while its container lives on and has to forget the pointer.
  edit->Free();
  EXPECT_EQ(container->GetInnerControl(), nullptr);
  // With nothing to pass the character to, the container handles it itself and answers 0.
  EXPECT_EQ(SendMessageW(container->GetHandle(), WM_CHAR, 'q', 0), 0);
  // Focus, mouse and painting each deal with the inner control when there is one, so each is tried
  // once without it.
  container->SetFocus();
  MoveTo(At(container, 1, 15));
  container->Repaint();
  Pump();
  // Without an inner control the container itself is the active one.
  EXPECT_EQ(container->GetActiveControl(), container);
}

} // namespace
