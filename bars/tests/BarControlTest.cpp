#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarNavigationController.h"
#include "controls/kxControlsMouse.h"
#include "foundation/qxFading.h"
#include "controls/qxCustomHint.h"
#include "controls/qxScreenTip.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"
#include "testing/GdiBalance.h"

namespace {

class BarControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    TPressControl::Presses = 0;
    TPressControl::MouseDowns = 0;
    TPressControl::Windowed = false;
    TPressControl::Pinned = false;
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
  }
  TTestLayoutBar* NewBar(std::initializer_list<const char16_t*> ACaptions, bool AVertical = false,
                         int ATop = 0) {
    TTestLayoutBar* bar = NewTestLayoutBar(Form, Manager, ACaptions, AVertical, ATop);
    Pump();
    return bar;
  }
  static TqxBarItemControl* ControlOf(TCustomqxBarControl* ABar, int AIndex) {
    return ABar->GetItemLinks()->LinkAt(AIndex)->GetControl();
  }
  static int SelectedIndex(TCustomqxBarControl* ABar) {
    return ABar->GetSelectedLink() != nullptr ? ABar->GetItemLinks()->IndexOf(ABar->GetSelectedLink()) : -1;
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  static void ClickAt(TControl* AControl, TPoint APoint) {
    const TPoint p = AControl->ClientToScreen(APoint);
    kx::win::InjectClick(POINT{p.X, p.Y});
    Pump();
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarControlTest, ABarWhoseLinksAreAllHiddenLaysOutNoControl) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  for (int i = 0; i < 2; ++i) bar->GetItemLinks()->LinkAt(i)->SetVisible(false);
  bar->UpdateBar(true);
  EXPECT_EQ(bar->GetViewInfo()->ItemControlCount(), 0);
  for (int x = 0; x < 300; x += 7)
    for (int y = 0; y < 20; y += 3) ASSERT_EQ(bar->ItemAtPos(TPoint(x, y)), nullptr) << x << "," << y;
  bar->BarGetFocus(nullptr);
  Key(VK_HOME);
  EXPECT_EQ(bar->GetSelectedLink(), nullptr);
  Key(VK_END);
  EXPECT_EQ(bar->GetSelectedLink(), nullptr);
}

// Down and Up step through the links of a vertical bar: they are turned into Right and Left, and
// Right and Left into Down and Up, which step nowhere.
TEST_F(BarControlTest, ArrowKeysStepThroughTheLinksAlongTheBar) {
  struct Case {
    bool Vertical;
    std::vector<UINT> Keys;
    std::vector<int> Selected;
  };
  const Case cases[] = {
      {false, {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_END, VK_HOME}, {0, 1, 0, 2, 0}},
      {true, {VK_DOWN, VK_DOWN, VK_UP, VK_END, VK_HOME}, {0, 1, 0, 2, 0}},
      {true, {VK_DOWN, VK_RIGHT, VK_LEFT}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    TTestLayoutBar* bar = NewBar({u"A", u"B", u"C"}, c.Vertical);
    bar->BarGetFocus(nullptr);
    std::vector<int> selected;
    for (UINT key : c.Keys) {
      Key(key);
      selected.push_back(SelectedIndex(bar));
    }
    EXPECT_EQ(selected, c.Selected) << (c.Vertical ? "vertical" : "horizontal");
    bar->Free();
  }
}

TEST_F(BarControlTest, AUniqueAcceleratorClicksAtOnceASharedOneOnlySelects) {
  TTestLayoutBar* bar = NewBar({u"&Open", u"&Save", u"&Sum", u"&Close"});
  int clicks = 0;
  for (int i = 0; i < 4; ++i)
    bar->GetItemLinks()->LinkAt(i)->GetItem()->SetOnClick([&](TObject*) { ++clicks; });
  bar->BarGetFocus(nullptr);
  Key('S');
  EXPECT_EQ(SelectedIndex(bar), 1);
  Key('S');
  EXPECT_EQ(SelectedIndex(bar), 2);
  Key('S');
  EXPECT_EQ(SelectedIndex(bar), 1) << "round again";
  EXPECT_EQ(clicks, 0);
  Key('O');
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(bar->Closed, std::vector<TqxBarCloseUpReason>{bcrEnter}) << "the click closed the chain";
}

TEST_F(BarControlTest, AltAndF10CloseAChainInKeyboardMode) {
  struct Case {
    UINT Key;
    bool UseF10;
    bool Closes;
  };
  for (const Case& c : {Case{VK_MENU, false, true}, Case{VK_F10, true, true}, Case{VK_F10, false, false}}) {
    Manager->SetUseF10ForMenu(c.UseF10);
    TTestLayoutBar* bar = NewBar({u"A", u"B"});
    bar->BarGetFocus(ControlOf(bar, 0));
    TMessage message{WM_KEYDOWN, c.Key, 0, 0};
    bar->GetWindowProc()(message);
    if (c.Closes) {
      EXPECT_EQ(bar->Closed, std::vector<TqxBarCloseUpReason>{bcrCancel}) << c.Key;
      EXPECT_EQ(message.WParam, 0u) << "swallowed";
      EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    } else {
      EXPECT_TRUE(bar->Closed.empty());
      EXPECT_EQ(qxBarGetActiveBarControl(), bar);
    }
    bar->Free();
  }
}

TEST_F(BarControlTest, AClickNeverActivatesTheBarAndADoubleClickIsAPress) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  EXPECT_EQ(SendMessageW(bar->GetHandle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Form->GetHandle()),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  const HWND active = GetActiveWindow();
  ClickAt(bar, TPoint(50, 10));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(TPressControl::Presses, 1);
  // The second click within the double-click time arrives as a double click.
  bar->SetIsActive(false);
  ClickAt(bar, TPoint(50, 10));
  EXPECT_EQ(TPressControl::Presses, 2);
}

// A click elsewhere closes the chain first (the input hooks); a hover over another bar must not
// hot-track it.
TEST_F(BarControlTest, AnOwnerIsAdjacentWhenAnEdgeMeetsTheBarOverASharedSpan) {
  TTestLayoutBar* bar = NewBar({u"A"}); // (0, 0, 300, 20)
  struct Case {
    TRect Owner;
    bool Adjacent;
  };
  const Case cases[] = {
      {TRect(10, -20, 60, 0), true},    // above, bottom edge on the bar's top
      {TRect(10, 20, 60, 40), true},    // below
      {TRect(300, 0, 340, 20), true},   // right
      {TRect(-40, 5, 0, 15), true},     // left
      {TRect(300, -20, 340, 0), false}, // only the corners meet
      {TRect(10, -21, 60, -1), false},  // a pixel apart
      {TRect(10, 5, 60, 15), false},    // inside
      {TRect(), false},                 // no owner
  };
  for (const Case& c : cases) {
    bar->SetOwnerBounds(c.Owner);
    EXPECT_EQ(bar->IsOwnerAdjacent(), c.Adjacent) << c.Owner.Left << "," << c.Owner.Top;
  }
  bar->SetOwnerControl(Form);
  EXPECT_EQ(bar->GetOwnerControl(), nullptr) << "no owner rectangle";
  bar->SetOwnerBounds(TRect(0, 20, 10, 30));
  EXPECT_EQ(bar->GetOwnerControl(), Form);
}

TEST_F(BarControlTest, TheOwnerLinkIsTheSeamWithoutTheOwnersCorners) {
  TTestLayoutBar* bar = NewBar({u"A"}); // (0, 0, 300, 20)
  struct Case {
    TRect Owner;
    TRect Window;
    TRect Screen;
  };
  const Case cases[] = {
      {TRect(10, -20, 60, 0), TRect(11, 0, 59, 1), TRect(11, -1, 59, 0)},         // above
      {TRect(-10, 20, 310, 40), TRect(1, 19, 299, 20), TRect(1, 20, 299, 21)},    // below, wider
      {TRect(-40, 5, 0, 15), TRect(0, 6, 1, 14), TRect(-1, 6, 0, 14)},            // left
      {TRect(300, 0, 340, 20), TRect(299, 1, 300, 19), TRect(300, 1, 301, 19)},   // right, as tall
      {TRect(300, -20, 340, 0), TRect(), TRect()},                                // corners only
  };
  for (const Case& c : cases) {
    bar->SetOwnerBounds(c.Owner);
    TRect link;
    bar->CalcOwnerLinkRect(false, link);
    EXPECT_EQ(link, c.Window) << c.Owner.Left << "," << c.Owner.Top;
    bar->CalcOwnerLinkRect(true, link);
    EXPECT_EQ(link, c.Screen) << c.Owner.Left << "," << c.Owner.Top;
  }

  // The base painter fills the seam with the owner brush and nothing else.
  bar->SetOwnerBounds(TRect(10, -20, 60, 0));
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(300, 20);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  FillRect(dc, TRect(0, 0, 300, 20).AsRECT(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Manager->GetPainter()->BarDrawOwnerLink(bar, dc);
  EXPECT_NE(GetPixel(dc, 11, 0) & 0xFFFFFF, 0u);
  EXPECT_NE(GetPixel(dc, 58, 0) & 0xFFFFFF, 0u);
  for (const POINT p : {POINT{10, 0}, POINT{59, 0}, POINT{11, 1}})
    EXPECT_EQ(GetPixel(dc, p.x, p.y) & 0xFFFFFF, 0u) << p.x << "," << p.y;
}

TEST_F(BarControlTest, APointBelowTheCursorFlipsAboveTheBarAtTheWorkAreasBottom) {
  TTestLayoutBar* bar = NewBar({u"A"}, false, 100);
  TPoint point(50, 500);
  bar->CalcPointBelowCursor(point, 40);
  EXPECT_EQ(point, TPoint(50, 520));
  const int bottom = Screen->GetWorkAreaRect().Bottom;
  point = TPoint(50, bottom - 30);
  bar->CalcPointBelowCursor(point, 40);
  EXPECT_EQ(point.Y, bar->ClientToScreen(TPoint(0, 0)).Y - 40);
}

// Non-client painting runs on the window DC and gives it back; a clipped background fill stays in
// its region.
TEST_F(BarControlTest, NonClientPaintingKeepsItsDeviceContextsAndRegions) {
  TTestLayoutBar* bar = NewBar({u"A"});
  {
    kx::testing::GdiBalance balance;
    SendMessageW(bar->GetHandle(), WM_NCPAINT, 1, 0);
    EXPECT_EQ(balance.Changes(), "");
  }
  EXPECT_EQ(bar->NCPaints, 1);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(300, 20);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  FillRect(dc, TRect(0, 0, 300, 20).AsRECT(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HRGN region = CreateRectRgn(10, 5, 20, 15);
  {
    kx::testing::GdiBalance balance(dc);
    bar->DrawNonClientClipped(dc, region, true, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(balance.Changes(), "");
  }
  DeleteObject(region);
  EXPECT_EQ(GetPixel(dc, 15, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(GetPixel(dc, 25, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(GetPixel(dc, 15, 2) & 0xFFFFFF, 0u);
}

// The focus goes back to the manager's form unless a windowed item control is selected.
TEST_F(BarControlTest, ABarKeepsTheFocusOnlyForASelectedWindowedControl) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  ::SetFocus(bar->GetHandle());
  Pump();
  EXPECT_EQ(GetFocus(), Form->GetHandle());
  TPressControl::Windowed = true;
  bar->BarGetFocus(ControlOf(bar, 1));
  ::SetFocus(bar->GetHandle());
  Pump();
  EXPECT_EQ(GetFocus(), bar->GetHandle());
}

TEST_F(BarControlTest, WhileAChainIsActiveMouseMessagesToOtherBarsAreDropped) {
  TTestLayoutBar* menu = NewBar({u"A", u"B"});
  TTestLayoutBar* other = NewBar({u"C", u"D"}, false, 100);
  menu->BarGetFocus(ControlOf(menu, 0));
  const TPoint on_other = other->ClientToScreen(TPoint(50, 10));
  kx::win::InjectMouseMove(POINT{on_other.X, on_other.Y});
  Pump();
  EXPECT_EQ(other->GetSelectedLink(), nullptr);
  EXPECT_EQ(other->GetViewState(), bvsNormal);
  menu->SetIsActive(false);
  kx::win::InjectMouseMove(POINT{on_other.X + 1, on_other.Y});
  Pump();
  EXPECT_EQ(SelectedIndex(other), 1) << "no chain active";
}

TEST_F(BarControlTest, HideAllFromInsideDoHideAllDoesNothing) {
  TTestLayoutBar* bar = NewBar({u"A"});
  bar->OnDoHideAll = [bar] { bar->HideAll(bcrEscape); };
  bar->HideAll(bcrCancel);
  EXPECT_EQ(bar->Closed, std::vector<TqxBarCloseUpReason>{bcrCancel});
  EXPECT_EQ(bar->GetCloseUpReason(), bcrCancel);
  bar->HideAll(bcrEnter);
  EXPECT_EQ(bar->Closed.size(), 2u) << "the flag is cleared afterwards";
}

// The click handler frees the bar: the key and mouse handlers stop without touching it.
TEST_F(BarControlTest, ABarFreedFromItsOwnClickHandlerIsNotTouchedAfterwards) {
  for (bool by_mouse : {false, true}) {
    TTestLayoutBar* bar = NewBar({u"&Go", u"Stay"});
    TComponent* witness = NewObject<TComponent>(Form);
    bar->GetItemLinks()->LinkAt(0)->GetItem()->SetOnClick([&](TObject*) { bar->Free(); });
    if (by_mouse) {
      ClickAt(bar, TPoint(10, 10));
    } else {
      bar->BarGetFocus(nullptr);
      Key('G');
    }
    EXPECT_FALSE(qxBarIsLiveBarControl(bar)) << by_mouse;
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << by_mouse;
    EXPECT_EQ(witness->GetOwner(), Form) << "nothing else was touched";
  }
}

TEST_F(BarControlTest, TheCanvasWorksBeforeTheWindowExists) {
  auto* bar = NewObject<TTestLayoutBar>(Manager, false);
  bar->GetFont()->SetHeight(-20);
  TkxCanvas* early = bar->GetCanvas();
  ASSERT_NE(early, nullptr);
  EXPECT_FALSE(bar->HandleAllocated());
  TEXTMETRICW metrics{};
  GetTextMetricsW(early->GetHandle(), &metrics);
  EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 20) << "measured in the bar's font";
  bar->SetParent(Form);
  bar->HandleNeeded();
  TkxCanvas* canvas = bar->GetCanvas();
  EXPECT_EQ(canvas->GetCanvas(), bar->TCustomControl::GetCanvas()) << "the window's own canvas now";
  EXPECT_EQ(canvas->GetFont()->GetHeight(), -20) << "the font set again";
  EXPECT_EQ(bar->FTextSize, metrics.tmHeight + 6);
}

// As a managed object the bar answers its manager; as a mouse-tracking caller it hears when the
// cursor leaves it.
TEST_F(BarControlTest, ABarAnswersItsManagerAndHearsTheMouseLeave) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  auto* managed = Supports<IqxManagedObject>(bar);
  ASSERT_NE(managed, nullptr);
  EXPECT_EQ(managed->GetManager(), static_cast<IqxManager*>(Manager));

  const TPoint on_item = bar->ClientToScreen(TPoint(50, 10));
  kx::win::InjectMouseMove(POINT{on_item.X, on_item.Y});
  Pump();
  EXPECT_EQ(bar->GetViewState(), bvsHot);
  EXPECT_EQ(SelectedIndex(bar), 1) << "hot tracking";
  EXPECT_TRUE(IsMouseTrackingActive(static_cast<IkxMouseTrackingCaller2*>(bar)));
  const TPoint outside = Form->ClientToScreen(TPoint(200, 250));
  kx::win::InjectMouseMove(POINT{outside.X, outside.Y});
  Pump();
  for (int i = 0; i < 5 && bar->GetViewState() == bvsHot; ++i) {
    kx::win::AdvanceClock(20);
    Pump();
  }
  EXPECT_EQ(bar->GetViewState(), bvsNormal);
  EXPECT_EQ(bar->GetLastMousePos(), TPoint(-1, -1));
  EXPECT_EQ(bar->GetSelectedLink(), nullptr);
  EXPECT_FALSE(IsMouseTrackingActive(static_cast<IkxMouseTrackingCaller2*>(bar)));
}

} // namespace

namespace {

class TBarControlHintController : public TkxCustomHintStyleController {
  KX_CLASS(TBarControlHintController, TkxCustomHintStyleController)
  using TkxCustomHintStyleController::TkxCustomHintStyleController;
};
KX_CLASS_INFO(TBarControlHintController) {}

// The hints reach the controller of the form that owns a real bar's manager, through the bar.
TEST_F(BarControlTest, AHintedBarTakesTheHintControllerOfItsManagersForm) {
  auto* global = NewObject<TBarControlHintController>(Application);
  auto* own = NewObject<TBarControlHintController>(Form);
  own->SetGlobal(false);
  auto* bar_form = NewObject<TForm>(Application);
  auto* bar = NewTestLayoutBar(bar_form, Manager, {u"A"});
  HintController()->SetHintedControl(bar);
  EXPECT_EQ(ActiveHintStyleController(), own) << "the controller on the manager's form";
  HintController()->SetHintedControl(nullptr);
  bar->Free();
  for (auto* c : {global, own}) c->Free();
}

} // namespace

namespace {

class TBarTipOffer : public TObject, public IqxScreenTipProvider {
  KX_CLASS(TBarTipOffer, TObject)
  TqxScreenTip* Tip = nullptr;
  TBasicAction* GetAction() override { return nullptr; }
  TqxScreenTip* GetScreenTip() override { return Tip; }
  String GetShortCut() override { return u" (F6)"; }
};
KX_CLASS_INFO(TBarTipOffer) {}

class TBarTipController : public TkxCustomHintStyleController {
  KX_CLASS(TBarTipController, TkxCustomHintStyleController)
  explicit TBarTipController(TComponent* AOwner) : TkxCustomHintStyleController(AOwner) {
    SetHintStyleClass(TqxScreenTipStyle::StaticClass());
  }
};
KX_CLASS_INFO(TBarTipController) {}

// A real bar finds the screen tip of its manager's hint object.
TEST_F(BarControlTest, TheScreenTipOfARealBarIsTheOneOfItsManagersHintObject) {
  TTestLayoutBar* bar = NewBar({u"A"});
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  auto* style = static_cast<TqxScreenTipStyle*>(NewObject<TBarTipController>(Form)->GetHintStyle());
  TBarTipOffer offer;
  offer.Tip = repository->GetItems()->Add();
  TqxScreenTip* found = nullptr;
  String shortcut;
  Manager->SetHintObject(&offer);
  style->FindScreenTip(bar, found, shortcut);
  EXPECT_EQ(found, offer.Tip);
  EXPECT_EQ(shortcut, u" (F6)");
  Manager->SetHintObject(nullptr);
}


// A dragged item drops before or after the link under the point, by the nearer edge along the bar.
TEST_F(BarControlTest, ADropTargetIsTheLinkUnderThePointAndItsNearerEdge) {
  struct Case {
    bool vertical;
    TPoint at;
    int link; // -1: no target
    bool before;
  };
  const Case cases[] = {
      {false, {5, 10}, 0, true},   {false, {35, 10}, 0, false}, {false, {45, 10}, 1, true},
      {false, {79, 2}, 1, false},  {false, {150, 10}, -1, false}, {true, {20, 3}, 0, true},
      {true, {20, 17}, 0, false},  {true, {20, 22}, 1, true},
  };
  for (const Case& c : cases) {
    TTestLayoutBar* bar = NewBar({u"A", u"B"}, c.vertical);
    TqxBarItemLink* link = nullptr;
    bool atSeparator = true, before = !c.before, vertical = !c.vertical;
    const bool found = bar->GetDropTarget(c.at, link, atSeparator, before, vertical);
    SCOPED_TRACE(testing::Message() << c.at.X << "," << c.at.Y << (c.vertical ? " vertical" : ""));
    EXPECT_EQ(vertical, c.vertical);
    EXPECT_FALSE(atSeparator);
    if (c.link < 0) {
      EXPECT_FALSE(found);
      EXPECT_EQ(link, nullptr);
    } else {
      EXPECT_TRUE(found);
      EXPECT_EQ(link, bar->GetItemLinks()->LinkAt(c.link));
      EXPECT_EQ(before, c.before);
    }
    bar->Free();
  }
}

// Stands for the quick-customization popup: notes when its hiding timer ran out.
class THidingPopup : public TTestLayoutBar {
  KX_CLASS(THidingPopup, TTestLayoutBar)
  using TTestLayoutBar::TTestLayoutBar;
  int Elapsed = 0;

protected:
  void HidingTimerElapsed() override { ++Elapsed; }
};
KX_CLASS_INFO(THidingPopup) {}

// While the quick-customization popup is open and not in use, a selection on another bar makes it
// hide 200 ms later; while it is closed a selection starts nothing.
TEST_F(BarControlTest, ASelectionElsewhereStartsTheQuickPopupsHidingTimer) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  auto* popup = NewObject<THidingPopup>(Manager, false);
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager, true);
  owner->Links->SetBarControl(popup);
  popup->SetItemLinks(owner->Links.get());
  popup->SetBounds(0, 40, 100, 20);
  popup->SetParent(Form);
  popup->SetVisible(true);
  popup->HandleNeeded();
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  controller->SetQuickControl(popup);

  EXPECT_FALSE(popup->IsHidingTimerRunning());
  bar->SetKeySelectedControl(ControlOf(bar, 0));
  EXPECT_TRUE(popup->IsHidingTimerRunning());
  kx::win::AdvanceClock(199);
  Pump();
  EXPECT_EQ(popup->Elapsed, 0);
  kx::win::AdvanceClock(1);
  Pump();
  EXPECT_EQ(popup->Elapsed, 1);
  EXPECT_FALSE(popup->IsHidingTimerRunning()) << "it runs once";

  popup->SetVisible(false);
  bar->SetKeySelectedControl(ControlOf(bar, 1));
  EXPECT_FALSE(popup->IsHidingTimerRunning()) << "a closed popup has nothing to hide";
  controller->SetQuickControl(nullptr);
  popup->Free();
}

// A window that answers the commands it is sent.
class TCommandTaker : public TCustomControl {
  KX_CLASS(TCommandTaker, TCustomControl)
  using TCustomControl::TCustomControl;
  std::vector<WPARAM> Commands;

protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_COMMAND) {
      Commands.push_back(AMessage.WParam);
      AMessage.Result = 7;
      return;
    }
    TCustomControl::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TCommandTaker) {}

// An edit's change notice that nothing on the bar takes goes back to the window that sent it; other
// commands do not.
TEST_F(BarControlTest, AnUntakenChangeNoticeGoesBackToItsEditWindow) {
  TTestLayoutBar* bar = NewBar({u"A"});
  auto* edit = NewObject<TCommandTaker>(Form);
  edit->SetParent(Form);
  const auto sender = reinterpret_cast<LPARAM>(edit->GetHandle());
  EXPECT_EQ(SendMessageW(bar->GetHandle(), WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), sender), 7);
  EXPECT_EQ(SendMessageW(bar->GetHandle(), WM_COMMAND, MAKEWPARAM(5, 0x0100), sender), 0);
  EXPECT_EQ(SendMessageW(bar->GetHandle(), WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), 0), 0);
  EXPECT_EQ(edit->Commands, std::vector<WPARAM>{MAKEWPARAM(5, EN_CHANGE)});
}

} // namespace

namespace {

// The keyboard enters a hooked bar at its first link.
class THookedBarHelper : public TCustomqxBarControlAccessibilityHelper {
  KX_CLASS(THookedBarHelper, TCustomqxBarControlAccessibilityHelper)
  using TCustomqxBarControlAccessibilityHelper::TCustomqxBarControlAccessibilityHelper;
  IqxBarAccessibilityHelper* GetDefaultNavigationObject() override {
    return BarControl()->GetItemLinks()->First()->GetControl()->IAccessibilityHelper();
  }
};
KX_CLASS_INFO(THookedBarHelper) {}

// A test bar whose hooks a test sets: its behaviour options, whether it is internal or pop-up
// like, whether it keeps a partly shown last link, and what its customize popup would do.
class THookedBar : public TTestLayoutBar {
  KX_CLASS(THookedBar, TTestLayoutBar)
  explicit THookedBar(TComponent* AOwner) : TTestLayoutBar(AOwner, false) {}
  TqxBarBehaviorOptions BehaviorOptions() override { return Options; }
  bool IsInternal() override { return Internal; }
  bool IsPopupLike() override { return PopupLike; }
  TClass GetAccessibilityHelperClass() override { return THookedBarHelper::StaticClass(); }
  TqxBarBehaviorOptions Options;
  bool Internal = false;
  bool PopupLike = false;
  bool KeepPartial = false;
  // Lays the links out from the top down, one under the other, as menus do.
  bool TopDown = false;
  int CustomizePopups = 0;

protected:
  bool KeepsPartialLastItem() override { return KeepPartial; }
  void ShowSelectedCustomizePopup() override { ++CustomizePopups; }
  void DoUpdate(bool ARecreateControls) override {
    if (!TopDown) {
      TTestLayoutBar::DoUpdate(ARecreateControls);
      return;
    }
    if (ARecreateControls) RecreateItemControls();
    CalcItemsRect();
    CalcControls(1);
    CalcViewInfo();
  }
};
KX_CLASS_INFO(THookedBar) {}

// Records the window shapes it is asked to give.
class TShapingPainter : public TqxBarPainter {
  KX_CLASS(TShapingPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  void SetWindowRgn(HWND AWnd, const TRect& ARect, bool) override { Shapes.emplace_back(AWnd, ARect); }
  bool CustomHintsSupported() override { return CustomHints; }
  std::vector<std::pair<HWND, TRect>> Shapes;
  bool CustomHints = true;
};
KX_CLASS_INFO(TShapingPainter) {}

class BarControlHooksTest : public BarControlTest {
protected:
  THookedBar* NewHookedBar(std::initializer_list<const char16_t*> ACaptions,
                           const std::function<void(THookedBar*)>& ASetUp = nullptr, int AHeight = 20) {
    auto* owner = NewObject<TTestLinksOwner>(Form, Manager, true);
    auto* bar = NewObject<THookedBar>(Manager);
    if (ASetUp) ASetUp(bar);
    owner->Links->SetBarControl(bar);
    bar->SetItemLinks(owner->Links.get());
    for (const char16_t* caption : ACaptions) {
      TqxBarItem* item = Manager->AddItem(TPressItem::StaticClass());
      item->SetCaption(caption);
      owner->Links->Add(item);
    }
    bar->SetBounds(0, 0, 300, AHeight);
    bar->SetParent(Form);
    bar->SetVisible(true);
    bar->HandleNeeded();
    bar->UpdateBar(false);
    Pump();
    return bar;
  }
  static void MoveTo(TControl* AControl, TPoint APoint) {
    const TPoint p = AControl->ClientToScreen(APoint);
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
  }
  // Moves the mouse off the bars and lets the mouse tracking notice.
  void LeaveBars(TCustomqxBarControl* ABar) {
    MoveTo(Form, TPoint(200, 250));
    for (int i = 0; i < 5 && ABar->GetViewState() == bvsHot; ++i) {
      kx::win::AdvanceClock(20);
      Pump();
    }
  }
};

// Enter on the selected control ends the key tips that were coming or showing, then triggers it.
TEST_F(BarControlHooksTest, EnterEndsTheKeyTipsThenTriggersTheSelectedControl) {
  TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
  for (bool showing : {false, true}) {
    SCOPED_TRACE(showing ? "showing" : "waiting");
    TTestLayoutBar* bar = NewBar({u"A", u"B"});
    bar->BarGetFocus(ControlOf(bar, 1));
    if (showing)
      navigation->SetKeyTipsShowingState(bar->IAccessibilityHelper(), String());
    else
      navigation->BeginKeyTipsWaiting(bar->IAccessibilityHelper());
    const int presses = TPressControl::Presses;
    Key(VK_RETURN);
    EXPECT_FALSE(navigation->IsKeyTipsWaiting());
    EXPECT_FALSE(navigation->GetKeyTipsHandlingMode());
    EXPECT_EQ(TPressControl::Presses, presses + 1) << "the selected control was triggered";
    navigation->StopKeyboardHandling();
    bar->Free();
  }
}

// A bar with the item customize popup opens it on the right button's release; the design
// environment's own bars, and bars without that option, open it on the press.
TEST_F(BarControlHooksTest, TheCustomizePopupOpensOnThePressOrTheRelease) {
  struct Case {
    bool Option;
    bool Internal;
    int OnPress;
    int OnRelease;
  };
  for (const Case& c : {Case{true, false, 0, 1}, Case{true, true, 1, 0}, Case{false, false, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "option " << c.Option << ", internal " << c.Internal);
    THookedBar* bar = NewHookedBar({u"A", u"B"}, [&](THookedBar* ABar) {
      if (c.Option) ABar->Options.Include(bboItemCustomizePopup);
      ABar->Internal = c.Internal;
    });
    MoveTo(bar, TPoint(50, 10));
    kx::win::InjectMouseButton(VK_RBUTTON, true);
    Pump();
    EXPECT_EQ(bar->CustomizePopups, c.OnPress);
    kx::win::InjectMouseButton(VK_RBUTTON, false);
    Pump();
    EXPECT_EQ(bar->CustomizePopups, c.OnPress + c.OnRelease);
    bar->Free();
  }
}

// A bar laid out from the top keeps its last, partly shown link only when it says so.
TEST_F(BarControlHooksTest, APartlyShownLastLinkIsKeptOnlyWhereTheBarSaysSo) {
  for (bool keep : {false, true}) {
    THookedBar* bar = NewHookedBar(
        {u"A", u"B", u"C"},
        [&](THookedBar* ABar) {
          ABar->TopDown = true;
          ABar->KeepPartial = keep;
        },
        1);
    const int height = bar->FTextSize * 2 + bar->FTextSize / 2;
    bar->SetBounds(0, 0, 300, height);
    bar->UpdateBar(false);
    TqxBarItemLinks* links = bar->GetItemLinks();
    EXPECT_EQ(links->LinkAt(1)->GetItemRect(), TRect(0, bar->FTextSize, 300, bar->FTextSize * 2));
    EXPECT_EQ(links->LinkAt(2)->GetItemRect(),
              keep ? TRect(0, bar->FTextSize * 2, 300, bar->FTextSize * 3) : TRect())
        << keep;
    bar->Free();
  }
}

// The keyboard's bar keeps its item however the mouse moves when the bar says the mouse cannot
// take it; other bars follow the mouse.
TEST_F(BarControlHooksTest, TheMouseCannotTakeTheKeyboardsItemWhereTheBarForbidsIt) {
  for (bool forbid : {false, true}) {
    THookedBar* bar = NewHookedBar({u"A", u"B"}, [&](THookedBar* ABar) {
      if (forbid) ABar->Options.Include(bboMouseCantUnselectNavigationItem);
    });
    // The keyboard enters the bar as Alt does: its first link is selected for navigation.
    TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
    navigation->SelectDefaultObject(bar->IAccessibilityHelper());
    ASSERT_EQ(SelectedIndex(bar), 0);
    ASSERT_TRUE(navigation->IsNavigationBarControl(bar));
    MoveTo(bar, TPoint(50, 10));
    EXPECT_EQ(SelectedIndex(bar), forbid ? 0 : 1) << forbid;
    navigation->StopKeyboardHandling();
    navigation->ClearNavigationMode();
    bar->HideAll(bcrCancel);
    bar->Free();
  }
}

// With nothing selected the bar's cursor goes back to the default one a control may have set.
TEST_F(BarControlHooksTest, TheCursorGoesBackWhenTheSelectionGoes) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  MoveTo(bar, TPoint(50, 10));
  ASSERT_EQ(SelectedIndex(bar), 1);
  bar->SetCursor(crHSplit);
  LeaveBars(bar);
  EXPECT_EQ(bar->GetSelectedLink(), nullptr);
  EXPECT_EQ(bar->GetCursor(), crDefault);
}

// A pop-up-like bar takes its shape from the painter whenever it is sized; others do not.
TEST_F(BarControlHooksTest, APopupLikeBarIsShapedByThePainterAsItIsSized) {
  auto* painter = NewObject<TShapingPainter>(nullptr);
  for (bool popup_like : {false, true}) {
    THookedBar* bar = NewHookedBar({u"A"}, [&](THookedBar* ABar) {
      ABar->PopupLike = popup_like;
      ABar->SetPainter(painter);
    });
    painter->Shapes.clear();
    bar->SetBounds(0, 0, 120, 30);
    if (popup_like) {
      ASSERT_FALSE(painter->Shapes.empty());
      EXPECT_EQ(painter->Shapes.back(), std::make_pair(bar->GetHandle(), TRect(0, 0, 120, 30)));
    } else {
      EXPECT_TRUE(painter->Shapes.empty());
    }
    bar->Free();
  }
  painter->Free();
}

// What the bar answers about itself: its client area on the screen, the edit font, the control it
// hints for, the fader, and whether its painter draws hints itself, which its items follow.
TEST_F(BarControlHooksTest, TheBarsOwnAnswers) {
  auto* painter = NewObject<TShapingPainter>(nullptr);
  THookedBar* bar = NewHookedBar({u"A"}, [&](THookedBar* ABar) { ABar->SetPainter(painter); });
  const TPoint origin = bar->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(bar->ClientBounds(), TRect(origin.X, origin.Y, origin.X + 300, origin.Y + 20));
  EXPECT_EQ(bar->EditFontHandle(), Manager->GetEditFont()->GetHandle());
  EXPECT_EQ(bar->GetHintedControl(), bar);
  EXPECT_EQ(bar->GetFader(), qxFaderInstance());
  for (bool custom : {true, false}) {
    painter->CustomHints = custom;
    EXPECT_EQ(bar->IsCustomHintSupported(), custom);
    EXPECT_EQ(ControlOf(bar, 0)->IsCustomHintSupported(), custom);
  }
  bar->Free();
  painter->Free();
}

// Changing the docking style drops the painted background kept for the old one.
TEST_F(BarControlHooksTest, AnotherDockingStyleDropsTheKeptBackground) {
  TTestLayoutBar* bar = NewBar({u"A"});
  bar->GetBackgroundTempBitmap()->SetSize(10, 10);
  bar->SetDockingStyle(dsLeft);
  EXPECT_TRUE(bar->GetBackgroundTempBitmap()->GetEmpty());
}

// While the customization dialog is open, the focus a bar window is given goes to the dialog,
// which may also take it from any bar but the bar's own window.
TEST_F(BarControlHooksTest, WhileCustomizingTheFocusGoesToTheCustomizationDialog) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  Manager->Customizing(true);
  Pump();
  TForm* dialog = qxBarActiveCustomizationForm();
  ASSERT_NE(dialog, nullptr);
  ::SetFocus(Form->GetHandle());
  ::SetFocus(bar->GetHandle());
  Pump();
  const HWND focus = GetFocus();
  EXPECT_TRUE(focus == dialog->GetHandle() || IsChild(dialog->GetHandle(), focus));
  // The dialog's own manager (its toolbars): the bar lets the keyboard go to it.
  TqxBarManager* dialog_manager = nullptr;
  for (int i = 0; i < dialog->GetComponentCount() && dialog_manager == nullptr; ++i)
    dialog_manager = dynamic_cast<TqxBarManager*>(dialog->GetComponent(i));
  ASSERT_NE(dialog_manager, nullptr);
  bar->BarGetFocus(ControlOf(bar, 0));
  TPressControl::Pinned = true;
  EXPECT_TRUE(bar->CanDeactivateTo(dialog_manager, dialog->GetHandle()));
  EXPECT_FALSE(bar->CanDeactivateTo(dialog_manager, bar->GetHandle())) << "its own window";
  EXPECT_FALSE(bar->CanDeactivateTo(Manager, dialog->GetHandle())) << "another manager";
  TPressControl::Pinned = false;
  Manager->Customizing(false);
  Pump();
  ::SetFocus(bar->GetHandle());
  Pump();
  EXPECT_EQ(GetFocus(), Form->GetHandle()) << "without the dialog the manager's form takes it";
}

// An update while customizing puts the customizing selection on the link's new control.
TEST_F(BarControlHooksTest, AnUpdateWhileCustomizingKeepsTheSelectedLinkSelected) {
  TTestLayoutBar* bar = NewBar({u"A", u"B"});
  Manager->SetDesigning(true, false);
  ClickAt(bar, TPoint(50, 10));
  ASSERT_EQ(Manager->GetSelectedItem(), ControlOf(bar, 1));
  bar->GetItemLinks()->LinkAt(1)->GetItem()->SetCaption(u"Bee");
  bar->RepaintBar();
  Pump();
  EXPECT_EQ(SelectedIndex(bar), 1);
  ASSERT_NE(ControlOf(bar, 1), nullptr);
  EXPECT_EQ(Manager->GetSelectedItem(), ControlOf(bar, 1));
  Manager->SetDesigning(false, false);
}

// A dock that paints its bars with a painter of its own.
class TOwnPainterDock : public TqxBarDockControl {
  KX_CLASS(TOwnPainterDock, TqxBarDockControl)
  using TqxBarDockControl::TqxBarDockControl;
  TqxBarPainter* GetPainter() override { return Own != nullptr ? Own : TqxBarDockControl::GetPainter(); }
  TqxBarPainter* Own = nullptr;
};
KX_CLASS_INFO(TOwnPainterDock) {}

// A docked toolbar paints with its dock's painter.
TEST_F(BarControlHooksTest, ADockedToolbarPaintsWithItsDocksPainter) {
  auto* painter = NewObject<TShapingPainter>(nullptr);
  auto* dock = NewObject<TOwnPainterDock>(Form);
  dock->Own = painter;
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TqxBar* bar = Manager->GetBars()->Add();
  bar->GetItemLinks()->Add(Manager->AddItem(TPressItem::StaticClass()));
  bar->SetDockControl(dock);
  bar->SetVisible(true);
  Pump();
  ASSERT_NE(bar->GetControl(), nullptr);
  EXPECT_EQ(bar->GetControl()->Painter(), painter);
  dock->Own = nullptr;
  EXPECT_EQ(bar->GetControl()->Painter(), Manager->GetPainter());
  bar->Free();
  painter->Free();
}

// Steps run from inside a menu's own message loop, each on a timer, so that the input a step
// injects is taken before the next one runs.
class TLoopSteps {
public:
  TLoopSteps() : FWnd(AllocateHWnd(TWndMethod(this, &TLoopSteps::Proc))) {}
  ~TLoopSteps() { DeallocateHWnd(FWnd); }
  void Run(std::vector<std::function<void()>> ASteps) {
    FSteps = std::move(ASteps);
    Next();
  }

private:
  void Next() {
    SetTimer(FWnd, 1, 10, nullptr);
    kx::win::AdvanceClock(10);
  }
  void Proc(TMessage& AMessage) {
    if (AMessage.Msg != WM_TIMER) return;
    KillTimer(FWnd, 1);
    if (FSteps.empty()) return;
    auto step = std::move(FSteps.front());
    FSteps.erase(FSteps.begin());
    step();
    if (!FSteps.empty()) Next();
  }
  HWND FWnd;
  std::vector<std::function<void()>> FSteps;
};

// The application's hint follows the entry under the mouse while a pop-up menu runs its own
// message loop (the idle handling that would show it does not run meanwhile).
TEST_F(BarControlHooksTest, APopupMenuWithItsOwnLoopSetsTheApplicationHint) {
  Manager->SetMenuAnimations(maNone);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  TqxBarItem* open = Manager->AddItem(TqxBarButton::StaticClass());
  open->SetCaption(u"Open");
  open->SetHint(u"Open|Opens a file");
  menu->GetItemLinks()->Add(open);
  Application->SetHint(String());
  String seen;
  TLoopSteps steps;
  steps.Run({[&] {
               TCustomqxBarControl* window = menu->GetSubMenuControl();
               ASSERT_NE(window, nullptr);
               const TRect r = open->GetLink(0)->GetItemRect();
               const TPoint p = window->ClientToScreen(TPoint(r.Left + 10, r.Top + r.Height() / 2));
               kx::win::InjectMouseMove(POINT{p.X, p.Y});
             },
             [&] {
               seen = Application->GetHint();
               ASSERT_NE(menu->GetSubMenuControl()->GetSelectedControl(), nullptr) << "the entry is selected";
               menu->GetSubMenuControl()->HideAll(bcrCancel);
             }});
  menu->Popup(200, 100);
  Pump();
  EXPECT_EQ(seen, u"Opens a file");
}

// A toolbar of the given captions docked at the top in ARow, at ALeft along it.
TqxBar* DockedToolbar(TqxBarManager* AManager, std::initializer_list<const char16_t*> ACaptions, int ARow = 0,
                      int ALeft = 0) {
  TqxBar* bar = AManager->GetBars()->Add();
  bar->SetShowMark(false);
  for (const char16_t* caption : ACaptions) {
    TqxBarItem* item = AManager->AddItem(TPressItem::StaticClass());
    item->SetCaption(caption);
    bar->GetItemLinks()->Add(item);
  }
  bar->SetDockingStyle(dsTop);
  bar->SetRow(ARow);
  bar->SetDockedLeft(ALeft);
  bar->SetVisible(true);
  return bar;
}

// A toolbar leaving the keyboard stops being the manager's focused bar and is no longer drawn
// pressed.
TEST_F(BarControlHooksTest, AToolbarThatStopsBeingActiveLeavesTheKeyboard) {
  TqxBar* bar = DockedToolbar(Manager, {u"A", u"B"});
  Pump();
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  control->BarGetFocus(ControlOf(control, 0));
  control->SetIsDowned(true);
  ASSERT_EQ(Manager->GetFocusedBarControl(), control);
  control->SetIsActive(false);
  EXPECT_FALSE(control->GetIsDowned());
  EXPECT_NE(Manager->GetFocusedBarControl(), control);
  EXPECT_EQ(control->GetSelectedLink(), nullptr);
}

// Where a docked toolbar sits among its dock's rows and columns.
TEST_F(BarControlHooksTest, AToolbarKnowsItsRowAndColumnInItsDock) {
  TqxBar* first = DockedToolbar(Manager, {u"A"}, 0, 0);
  TqxBar* second = DockedToolbar(Manager, {u"B"}, 0, 200);
  TqxBar* third = DockedToolbar(Manager, {u"C"}, 1, 0);
  Pump();
  struct Case {
    TqxBar* Bar;
    int Row, Col;
  };
  for (const Case& c : {Case{first, 0, 0}, Case{second, 0, 1}, Case{third, 1, 0}}) {
    auto* control = static_cast<TqxBarControl*>(c.Bar->GetControl());
    EXPECT_EQ(control->GetDockRowIndex(), c.Row) << c.Row << "," << c.Col;
    EXPECT_EQ(control->GetDockColIndex(), c.Col) << c.Row << "," << c.Col;
    ASSERT_NE(control->GetDockCol(), nullptr);
    EXPECT_EQ(control->GetDockCol()->GetBarControl(), control);
  }
  second->SetDockingStyle(dsNone);
  Pump();
  auto* floating = static_cast<TqxBarControl*>(second->GetControl());
  EXPECT_EQ(floating->GetDockRowIndex(), 0);
  EXPECT_EQ(floating->GetDockColIndex(), 0);
  EXPECT_EQ(floating->GetDockCol(), nullptr);
}

// While the manager's update block is open a toolbar asked to repaint only notes it; it is drawn
// when the block ends.
TEST_F(BarControlHooksTest, AToolbarRepaintedUnderTheUpdateBlockIsMarkedChanged) {
  TqxBar* bar = DockedToolbar(Manager, {u"A"});
  Pump();
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  bar->SetChanged(false);
  Manager->BeginUpdate();
  control->Repaint();
  EXPECT_TRUE(bar->GetChanged());
  Manager->EndUpdate();
  Pump();
  EXPECT_FALSE(bar->GetChanged()) << "refreshed when the block ended";
}

// A toolbar put in a dock with a background of its own becomes double buffered at once.
TEST_F(BarControlHooksTest, AToolbarInADockWithItsOwnBackgroundIsDoubleBuffered) {
  TqxBar* bar = DockedToolbar(Manager, {u"A"});
  Pump();
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  ASSERT_FALSE(control->GetDoubleBuffered());
  auto* dock = NewObject<TqxBarDockControl>(Form);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  dock->GetBackgroundBitmap()->SetSize(8, 8);
  ASSERT_TRUE(dock->HasCustomBackground());
  control->SetDockControl(dock);
  EXPECT_TRUE(control->GetDoubleBuffered());
  control->SetDockControl(Manager->GetBuiltInDockControl(dsTop));
}

} // namespace
