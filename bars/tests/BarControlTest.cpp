#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "BarTestBars.h"
#include "BarTestKeyTips.h"
#include "BarTestSupport.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarHints.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarToolbarControl.h"
#include "controls/kxControlsMouse.h"
#include "controls/qxCustomHint.h"
#include "controls/qxScreenTip.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxFading.h"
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
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetUseF10ForMenu(true);
    Manager->SetMenuAnimations(maNone);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    Keys({VK_ESCAPE, VK_ESCAPE});
    BarsTest::TearDown();
  }
  TqxBarButton* NewButton(const char16_t* ACaption) {
    TqxBarButton* button = Manager->AddButton();
    button->SetCaption(ACaption);
    return button;
  }
  // A shown toolbar of buttons captioned ACaptions, in the dock of ADock (floating for dsNone) at
  // ARow; the main menu with AMainMenu.
  TqxBar* NewToolbar(std::initializer_list<const char16_t*> ACaptions, TqxBarDockingStyle ADock = dsTop,
                     bool AMainMenu = false, int ARow = 0) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    for (const char16_t* caption : ACaptions) bar->GetItemLinks()->Add(NewButton(caption));
    bar->SetIsMainMenu(AMainMenu);
    bar->SetFloatLeft(500);
    bar->SetFloatTop(400);
    bar->SetDockingStyle(ADock);
    bar->SetRow(ARow);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  static TqxBarItemLink* LinkOf(TqxBar* ABar, int AIndex) { return ABar->GetItemLinks()->LinkAt(AIndex); }
  static TqxBarItemControl* ControlOf(TqxBar* ABar, int AIndex) { return LinkOf(ABar, AIndex)->GetControl(); }
  static int SelectedIndex(TCustomqxBarControl* ABar) {
    TqxBarItemLink* link = ABar->GetSelectedLink();
    return link != nullptr ? ABar->GetItemLinks()->IndexOf(link) : -1;
  }
  static int SelectedIndex(TqxBar* ABar) { return SelectedIndex(ABar->GetControl()); }
  // The window rectangle of ABar on the screen.
  static TRect WindowRect(TCustomqxBarControl* ABar) {
    RECT r{};
    GetWindowRect(ABar->GetHandle(), &r);
    return TRect(r.left, r.top, r.right, r.bottom);
  }
  // Lets the clock pass the double-click time, so that the next click is a click of its own.
  static void NextClick() {
    kx::win::AdvanceClock(1000);
    Pump();
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarControlTest, ABarWhoseLinksAreAllHiddenLaysOutNoControl) {
  TqxBar* bar = NewToolbar({u"A", u"B"}, dsTop, true);
  for (int i = 0; i < 2; ++i) LinkOf(bar, i)->SetVisible(false);
  Pump();
  TCustomqxBarControl* control = bar->GetControl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetViewInfo()->ItemControlCount(), 0);
  const TRect client = control->GetClientRect();
  for (int x = 0; x < client.Right; x += 7)
    for (int y = 0; y < client.Bottom; y += 3)
      ASSERT_EQ(control->ItemAtPos(TPoint(x, y)), nullptr) << x << "," << y;
  Keys({VK_F10, VK_HOME});
  EXPECT_EQ(control->GetSelectedLink(), nullptr);
  Keys({VK_END});
  EXPECT_EQ(control->GetSelectedLink(), nullptr);
}

// The arrows step along a horizontal bar, and Down and Up along a vertical one, which turns Right
// and Left into Down and Up.
TEST_F(BarControlTest, ArrowKeysStepThroughTheLinksAlongTheBar) {
  struct Case {
    TqxBarDockingStyle Dock;
    std::vector<UINT> Keys;
    std::vector<int> Selected;
  };
  const Case cases[] = {
      {dsTop, {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_END, VK_HOME}, {1, 2, 1, 2, 0}},
      {dsLeft, {VK_DOWN, VK_DOWN, VK_UP, VK_END, VK_HOME}, {1, 2, 1, 2, 0}},
      {dsLeft, {VK_RIGHT, VK_RIGHT, VK_LEFT}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    TqxBar* bar = NewToolbar({u"A", u"B", u"C"}, c.Dock, true);
    Keys({VK_F10});
    ASSERT_EQ(SelectedIndex(bar), 0) << "F10 enters the main menu at its first link";
    std::vector<int> selected;
    for (UINT key : c.Keys) {
      Keys({key});
      selected.push_back(SelectedIndex(bar));
    }
    EXPECT_EQ(selected, c.Selected) << (c.Dock == dsLeft ? "vertical" : "horizontal");
    Keys({VK_ESCAPE});
    bar->Free();
    Pump();
  }
}

TEST_F(BarControlTest, AUniqueAcceleratorClicksAtOnceASharedOneOnlySelects) {
  TqxBar* bar = NewToolbar({u"&Open", u"&Save", u"&Sum", u"&Close"}, dsTop, true);
  int clicks = 0;
  for (int i = 0; i < 4; ++i) LinkOf(bar, i)->GetItem()->SetOnClick([&](TObject*) { ++clicks; });
  Keys({VK_F10, 'S'});
  EXPECT_EQ(SelectedIndex(bar), 1);
  Keys({'S'});
  EXPECT_EQ(SelectedIndex(bar), 2);
  Keys({'S'});
  EXPECT_EQ(SelectedIndex(bar), 1) << "round again";
  EXPECT_EQ(clicks, 0);
  Keys({'O'});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << "the click closed the chain";
  EXPECT_EQ(bar->GetControl()->GetCloseUpReason(), bcrEnter);
}

// The main menu entered from the keyboard (Alt pressed and released alone) closes on Alt, and on
// F10 where F10 is the menu key.
TEST_F(BarControlTest, AltAndF10CloseAChainInKeyboardMode) {
  struct Case {
    UINT Key;
    bool UseF10;
    bool Closes;
  };
  for (const Case& c : {Case{VK_MENU, false, true}, Case{VK_F10, true, true}, Case{VK_F10, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.Key << (c.UseF10 ? " with F10 for the menu" : ""));
    Manager->SetUseF10ForMenu(c.UseF10);
    TqxBar* bar = NewToolbar({u"A", u"B"}, dsTop, true);
    TCustomqxBarControl* control = bar->GetControl();
    Keys({VK_MENU});
    ASSERT_EQ(qxBarGetActiveBarControl(), control);
    Keys({c.Key});
    if (c.Closes) {
      EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
      EXPECT_EQ(control->GetCloseUpReason(), bcrCancel);
      EXPECT_EQ(control->GetSelectedLink(), nullptr);
    } else {
      EXPECT_EQ(qxBarGetActiveBarControl(), control);
      EXPECT_EQ(SelectedIndex(bar), 0);
    }
    Keys({VK_ESCAPE});
    bar->Free();
    Pump();
  }
}

// A floating toolbar answers the press that would activate it by not activating; a click and a
// second one within the double-click time both click.
TEST_F(BarControlTest, AClickNeverActivatesTheBarAndADoubleClickIsAPress) {
  TqxBar* bar = NewToolbar({u"A", u"B"}, dsNone);
  TCustomqxBarControl* control = bar->GetControl();
  EXPECT_EQ(SendMessageW(control->GetHandle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Form->GetHandle()),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  int clicks = 0;
  LinkOf(bar, 1)->GetItem()->SetOnClick([&](TObject*) { ++clicks; });
  const HWND active = GetActiveWindow();
  ClickAt(LinkOf(bar, 1));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(clicks, 1);
  // The manual clock stands still: the second click arrives as a double click.
  ClickAt(LinkOf(bar, 1));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(GetActiveWindow(), active);
}

// A menu dropped from a toolbar's title by a painter that joins them meets its owner, the title.
// Owner rectangles around the menu: adjacent when an edge meets the menu's over a shared span.
TEST_F(BarControlTest, AnOwnerIsAdjacentWhenAnEdgeMeetsTheBarOverASharedSpan) {
  TqxBarSubItem* file = nullptr;
  TqxBar* bar = NewFileMenuBar(Manager, file);
  Manager->SetStyle(bmsFlat);
  Pump();
  ClickAt(file->GetLink(0));
  TCustomqxBarControl* menu = file->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsOwnerAdjacent()) << "below its title";
  EXPECT_EQ(menu->GetOwnerControl(), bar->GetControl());
  const TRect r = menu->GetBoundsRect();
  const int w = r.Width(), h = r.Height();
  ASSERT_GT(h, 20);
  struct Case {
    TRect Owner; // from the menu's top left corner
    bool Adjacent;
  };
  const Case cases[] = {
      {TRect(10, -20, 60, 0), true},     // above, bottom edge on the menu's top
      {TRect(10, h, 60, h + 20), true},  // below
      {TRect(w, 0, w + 40, h), true},    // right
      {TRect(-40, 5, 0, 15), true},      // left
      {TRect(w, -20, w + 40, 0), false}, // only the corners meet
      {TRect(10, -21, 60, -1), false},   // a pixel apart
      {TRect(10, 5, 60, 15), false},     // inside
  };
  for (const Case& c : cases) {
    TRect owner = c.Owner;
    owner.Offset(r.Left, r.Top);
    menu->SetOwnerBounds(owner);
    EXPECT_EQ(menu->IsOwnerAdjacent(), c.Adjacent) << c.Owner.Left << "," << c.Owner.Top;
  }
  menu->SetOwnerBounds(TRect());
  EXPECT_FALSE(menu->IsOwnerAdjacent());
  EXPECT_EQ(menu->GetOwnerControl(), nullptr) << "no owner rectangle";
}

TEST_F(BarControlTest, TheOwnerLinkIsTheSeamWithoutTheOwnersCorners) {
  TqxBarSubItem* file = nullptr;
  NewFileMenuBar(Manager, file);
  file->GetItemLinks()->LinkAt(0)->GetItem()->SetCaption(u"An entry wide enough for every seam");
  Pump();
  ClickAt(file->GetLink(0));
  TCustomqxBarControl* menu = file->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  const TRect r = menu->GetBoundsRect();
  const int w = r.Width(), h = r.Height();
  ASSERT_GT(h, 20);
  ASSERT_GT(w, 70);
  struct Case {
    TRect Owner;  // from the menu's top left corner
    TRect Window; // in window coordinates
    TRect Screen; // from the menu's top left corner
  };
  const Case cases[] = {
      {TRect(10, -20, 60, 0), TRect(11, 0, 59, 1), TRect(11, -1, 59, 0)},                    // above
      {TRect(-10, h, w + 10, h + 20), TRect(1, h - 1, w - 1, h), TRect(1, h, w - 1, h + 1)}, // below, wider
      {TRect(-40, 5, 0, 15), TRect(0, 6, 1, 14), TRect(-1, 6, 0, 14)},                       // left
      {TRect(w, 0, w + 40, h), TRect(w - 1, 1, w, h - 1), TRect(w, 1, w + 1, h - 1)},        // right, as tall
      {TRect(w, -20, w + 40, 0), TRect(), TRect()},                                          // corners only
  };
  for (const Case& c : cases) {
    TRect owner = c.Owner;
    owner.Offset(r.Left, r.Top);
    menu->SetOwnerBounds(owner);
    TRect link;
    menu->CalcOwnerLinkRect(false, link);
    EXPECT_EQ(link, c.Window) << c.Owner.Left << "," << c.Owner.Top;
    menu->CalcOwnerLinkRect(true, link);
    TRect screen = c.Screen;
    if (!screen.IsEmpty()) screen.Offset(r.Left, r.Top);
    EXPECT_EQ(link, screen) << c.Owner.Left << "," << c.Owner.Top;
  }

  // The base painter fills the seam with the owner brush and nothing else.
  TRect owner(10, -20, 60, 0);
  owner.Offset(r.Left, r.Top);
  menu->SetOwnerBounds(owner);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(w, h);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  FillRect(dc, TRect(0, 0, w, h).AsRECT(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  TqxBarPainter base(nullptr);
  base.BarDrawOwnerLink(menu, dc);
  EXPECT_NE(GetPixel(dc, 11, 0) & 0xFFFFFF, 0u);
  EXPECT_NE(GetPixel(dc, 58, 0) & 0xFFFFFF, 0u);
  for (const POINT p : {POINT{10, 0}, POINT{59, 0}, POINT{11, 1}})
    EXPECT_EQ(GetPixel(dc, p.x, p.y) & 0xFFFFFF, 0u) << p.x << "," << p.y;
}

TEST_F(BarControlTest, APointBelowTheCursorFlipsAboveTheBarAtTheWorkAreasBottom) {
  TqxBar* bar = NewToolbar({u"A"});
  TCustomqxBarControl* control = bar->GetControl();
  TPoint point(50, 500);
  control->CalcPointBelowCursor(point, 40);
  EXPECT_EQ(point, TPoint(50, 520));
  const int bottom = Screen->GetWorkAreaRect().Bottom;
  point = TPoint(50, bottom - 30);
  control->CalcPointBelowCursor(point, 40);
  EXPECT_EQ(point.Y, control->ClientToScreen(TPoint(0, 0)).Y - 40);
}

// Non-client painting runs on the window DC and gives it back; a clipped background fill stays in
// its region.
TEST_F(BarControlTest, NonClientPaintingKeepsItsDeviceContextsAndRegions) {
  TqxBar* bar = NewToolbar({u"A"}, dsNone);
  TCustomqxBarControl* control = bar->GetControl();
  {
    kx::testing::GdiBalance balance;
    SendMessageW(control->GetHandle(), WM_NCPAINT, 1, 0);
    EXPECT_EQ(balance.Changes(), "");
  }
  const TRect window = WindowRect(control);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(window.Width(), window.Height());
  HDC dc = bitmap.GetCanvas()->GetHandle();
  FillRect(dc, TRect(0, 0, window.Width(), window.Height()).AsRECT(),
           static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HRGN region = CreateRectRgn(10, 5, 20, 15);
  {
    kx::testing::GdiBalance balance(dc);
    control->DrawNonClientClipped(dc, region, true, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(balance.Changes(), "");
  }
  DeleteObject(region);
  EXPECT_NE(GetPixel(dc, 15, 10) & 0xFFFFFF, 0u) << "the background drawn";
  EXPECT_EQ(GetPixel(dc, 25, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(GetPixel(dc, 15, 2) & 0xFFFFFF, 0u);
}

// A menu window given the focus hands it back to the form unless an edit on it is selected.
TEST_F(BarControlTest, ABarKeepsTheFocusOnlyForASelectedWindowedControl) {
  TqxBarSubItem* file = nullptr;
  NewFileMenuBar(Manager, file);
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  file->GetItemLinks()->Add(edit);
  Pump();
  ClickAt(file->GetLink(0));
  TCustomqxBarControl* menu = file->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  ::SetFocus(menu->GetHandle());
  Pump();
  EXPECT_EQ(GetFocus(), Form->GetHandle());
  ASSERT_EQ(file->GetItemLinks()->GetBarControl(), menu) << "still open";
  ClickAt(edit->GetLink(0));
  ASSERT_EQ(menu->GetSelectedControl(), edit->GetLink(0)->GetControl());
  ::SetFocus(menu->GetHandle());
  Pump();
  EXPECT_EQ(GetFocus(), menu->GetHandle());
}

TEST_F(BarControlTest, WhileAChainIsActiveMouseMessagesToOtherBarsAreDropped) {
  TqxBar* menu = NewToolbar({u"A", u"B"}, dsTop, true);
  TqxBar* other = NewToolbar({u"C", u"D"}, dsTop, false, 1);
  Keys({VK_F10});
  ASSERT_EQ(qxBarGetActiveBarControl(), menu->GetControl());
  const TPoint on_other = CenterOf(LinkOf(other, 1));
  MoveTo(on_other);
  EXPECT_EQ(other->GetControl()->GetSelectedLink(), nullptr);
  EXPECT_EQ(other->GetControl()->GetViewState(), bvsNormal);
  Keys({VK_ESCAPE});
  ASSERT_EQ(qxBarGetActiveBarControl(), nullptr);
  MoveTo(TPoint(on_other.X + 1, on_other.Y));
  EXPECT_EQ(SelectedIndex(other), 1) << "no chain active";
}

// A close-up handler that closes the menus again while they close does nothing more; the next
// close works as before.
TEST_F(BarControlTest, HideAllFromInsideDoHideAllDoesNothing) {
  TqxBarSubItem* file = nullptr;
  TqxBar* bar = NewFileMenuBar(Manager, file);
  bar->SetIsMainMenu(true);
  Pump();
  TqxBarItem* entry = file->GetItemLinks()->LinkAt(0)->GetItem();
  entry->SetCaption(u"Open");
  int closeups = 0, clicks = 0;
  file->SetOnCloseUp([&](TObject*) {
    ++closeups;
    TqxBarManager::HideAll();
  });
  entry->SetOnClick([&](TObject*) { ++clicks; });
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ClickAt(file->GetLink(0));
    TCustomqxBarControl* menu = file->GetItemLinks()->GetBarControl();
    ASSERT_NE(menu, nullptr);
    ClickAt(entry->GetLink(0));
    EXPECT_EQ(clicks, round);
    EXPECT_EQ(closeups, round);
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << "the chain closed";
    EXPECT_EQ(bar->GetControl()->GetCloseUpReason(), bcrEnter) << "closed by the entry, not again";
    EXPECT_FALSE(bar->GetControl()->GetIsActive());
    NextClick();
  }
}

// The click handler frees the bar: the key and mouse handlers stop without touching it.
TEST_F(BarControlTest, ABarFreedFromItsOwnClickHandlerIsNotTouchedAfterwards) {
  for (bool by_mouse : {false, true}) {
    SCOPED_TRACE(by_mouse ? "mouse" : "key");
    TqxBar* bar = NewToolbar({u"&Go", u"Stay"}, dsTop, true);
    TCustomqxBarControl* control = bar->GetControl();
    TComponent* witness = NewObject<TComponent>(Form);
    LinkOf(bar, 0)->GetItem()->SetOnClick([&](TObject*) { bar->Free(); });
    if (by_mouse)
      ClickAt(LinkOf(bar, 0));
    else
      Keys({VK_F10, 'G'});
    EXPECT_FALSE(qxBarIsLiveBarControl(control));
    EXPECT_EQ(Manager->GetBars()->GetCount(), 0);
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    EXPECT_EQ(witness->GetOwner(), Form) << "nothing else was touched";
    NextClick();
  }
}

// A menu measures its text in its font before its window exists, and in its window's canvas once
// it does.
TEST_F(BarControlTest, TheCanvasWorksBeforeTheWindowExists) {
  Manager->SetScaled(false);
  Manager->SetUseSystemFont(false);
  Manager->GetFont()->SetHeight(-20);
  // The menu a sub-item makes for itself, not yet given its links.
  TCustomqxBarControl* menu = Manager->AddSubItem()->CreateBarControl();
  ASSERT_NE(menu, nullptr);
  menu->GetFont()->Assign(Manager->GetFont());
  TkxCanvas* early = menu->GetCanvas();
  ASSERT_NE(early, nullptr);
  EXPECT_FALSE(menu->HandleAllocated());
  TEXTMETRICW metrics{};
  GetTextMetricsW(early->GetHandle(), &metrics);
  EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 20) << "measured in the menu's font";
  menu->HandleNeeded();
  TkxCanvas* canvas = menu->GetCanvas();
  EXPECT_EQ(canvas->GetCanvas(), menu->TCustomControl::GetCanvas()) << "the window's own canvas now";
  EXPECT_EQ(canvas->GetFont()->GetHeight(), -20) << "the font set again";
  EXPECT_EQ(menu->FTextSize, metrics.tmHeight + 6);
  menu->Free();
}

// As a managed object the bar answers its manager; as a mouse-tracking caller it hears when the
// cursor leaves it.
TEST_F(BarControlTest, ABarAnswersItsManagerAndHearsTheMouseLeave) {
  TqxBar* bar = NewToolbar({u"A", u"B"});
  TCustomqxBarControl* control = bar->GetControl();
  auto* managed = Supports<IqxManagedObject>(control);
  ASSERT_NE(managed, nullptr);
  EXPECT_EQ(managed->GetManager(), static_cast<IqxManager*>(Manager));

  MoveTo(CenterOf(LinkOf(bar, 1)));
  EXPECT_EQ(control->GetViewState(), bvsHot);
  EXPECT_EQ(SelectedIndex(bar), 1) << "hot tracking";
  EXPECT_TRUE(IsMouseTrackingActive(static_cast<IkxMouseTrackingCaller2*>(control)));
  MoveTo(Form->ClientToScreen(TPoint(200, 250)));
  for (int i = 0; i < 5 && control->GetViewState() == bvsHot; ++i) {
    kx::win::AdvanceClock(20);
    Pump();
  }
  EXPECT_EQ(control->GetViewState(), bvsNormal);
  EXPECT_EQ(control->GetLastMousePos(), TPoint(-1, -1));
  EXPECT_EQ(control->GetSelectedLink(), nullptr);
  EXPECT_FALSE(IsMouseTrackingActive(static_cast<IkxMouseTrackingCaller2*>(control)));
}

} // namespace

namespace {

class TBarControlHintController : public TkxCustomHintStyleController {
  KX_CLASS(TBarControlHintController, TkxCustomHintStyleController)
  using TkxCustomHintStyleController::TkxCustomHintStyleController;
};
KX_CLASS_INFO(TBarControlHintController) {}

// The hints of a floating toolbar, a window of its own, reach the controller of the form that owns
// the toolbar's manager.
TEST_F(BarControlTest, AHintedBarTakesTheHintControllerOfItsManagersForm) {
  auto* global = NewObject<TBarControlHintController>(Application);
  auto* own = NewObject<TBarControlHintController>(Form);
  own->SetGlobal(false);
  TqxBar* bar = NewToolbar({u"A"}, dsNone);
  ASSERT_NE(GetParentForm(bar->GetControl()), Form) << "a window of its own";
  HintController()->SetHintedControl(bar->GetControl());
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

// A toolbar finds the screen tip of its manager's hint object.
TEST_F(BarControlTest, TheScreenTipOfARealBarIsTheOneOfItsManagersHintObject) {
  TqxBar* bar = NewToolbar({u"A"});
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  auto* style = static_cast<TqxScreenTipStyle*>(NewObject<TBarTipController>(Form)->GetHintStyle());
  TBarTipOffer offer;
  offer.Tip = repository->GetItems()->Add();
  TqxScreenTip* found = nullptr;
  String shortcut;
  Manager->SetHintObject(&offer);
  style->FindScreenTip(bar->GetControl(), found, shortcut);
  EXPECT_EQ(found, offer.Tip);
  EXPECT_EQ(shortcut, u" (F6)");
  Manager->SetHintObject(nullptr);
}

// A dragged item drops before or after the link under the point, by the nearer edge along the bar;
// past the last link it goes after that one.
TEST_F(BarControlTest, ADropTargetIsTheLinkUnderThePointAndItsNearerEdge) {
  for (TqxBarDockingStyle dock : {dsTop, dsLeft}) {
    const bool vertical_bar = dock == dsLeft;
    SCOPED_TRACE(vertical_bar ? "vertical" : "horizontal");
    // The main menu stretches along its dock: its client area goes on past the last link.
    TqxBar* bar = NewToolbar({u"A", u"B"}, dock, true);
    TCustomqxBarControl* control = bar->GetControl();
    const TRect a = LinkOf(bar, 0)->GetItemRect(), b = LinkOf(bar, 1)->GetItemRect();
    // Along the bar: AOffset pixels from an item's start (or end) edge; across it: the middle.
    auto at = [&](const TRect& AItem, bool AEnd, int AOffset) {
      const TPoint middle = AItem.CenterPoint();
      return vertical_bar ? TPoint(middle.X, AEnd ? AItem.Bottom + AOffset : AItem.Top + AOffset)
                          : TPoint(AEnd ? AItem.Right + AOffset : AItem.Left + AOffset, middle.Y);
    };
    struct Case {
      TPoint At;
      int Link;
      bool Before;
    };
    const Case cases[] = {{at(a, false, 2), 0, true},
                          {at(a, true, -2), 0, false},
                          {at(b, false, 2), 1, true},
                          {at(b, true, -2), 1, false},
                          {at(b, true, 20), 1, false}};
    ASSERT_TRUE(control->GetClientRect().Contains(cases[4].At));
    for (const Case& c : cases) {
      TqxBarItemLink* link = nullptr;
      bool at_separator = true, before = !c.Before, vertical = !vertical_bar;
      EXPECT_TRUE(control->GetDropTarget(c.At, link, at_separator, before, vertical))
          << c.At.X << "," << c.At.Y;
      EXPECT_EQ(vertical, vertical_bar);
      EXPECT_FALSE(at_separator);
      EXPECT_EQ(link, LinkOf(bar, c.Link)) << c.At.X << "," << c.At.Y;
      EXPECT_EQ(before, c.Before) << c.At.X << "," << c.At.Y;
    }
    bar->Free();
    Pump();
  }
}

// While a toolbar's quick-customization popup is open and not in use, a selection on another bar
// makes it close 200 ms later.
TEST_F(BarControlTest, ASelectionElsewhereStartsTheQuickPopupsHidingTimer) {
  TqxBar* other = NewToolbar({u"A", u"B"});
  TqxBar* bar = NewToolbar({u"C", u"D"}, dsTop, false, 1);
  bar->SetShowMark(true);
  bar->SetAllowQuickCustomizing(true);
  Pump();
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  ASSERT_TRUE(control->HasMark());
  const TRect mark = control->GetMarkScreenRect();
  ClickAt(mark.CenterPoint());
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  TCustomqxBarControl* popup = controller->GetQuickControl();
  ASSERT_NE(popup, nullptr) << "the mark's click opened it";
  TkxObjectLink* alive = kxNewObjectLink(popup);
  EXPECT_FALSE(popup->IsHidingTimerRunning());
  MoveTo(CenterOf(LinkOf(other, 0)));
  ASSERT_EQ(Manager->GetSelectedItem(), ControlOf(other, 0));
  EXPECT_TRUE(popup->IsHidingTimerRunning());
  kx::win::AdvanceClock(199);
  Pump();
  EXPECT_EQ(controller->GetQuickControl(), popup) << "still open";
  kx::win::AdvanceClock(1);
  Pump();
  EXPECT_EQ(controller->GetQuickControl(), nullptr) << "closed";
  EXPECT_EQ(alive->Ref, nullptr);
  kxFreeObjectLink(alive);
}

// The mouse resting on a toolbar's mark asks for its hint; the program frees the toolbar before
// the hint shows: the hint no longer names the bar, and its timer shows nothing of it.
TEST_F(BarControlTest, AToolbarFreedWhileItsMarksHintWaitsLeavesNoHintOfIt) {
  TqxBar* bar = NewToolbar({u"C", u"D"});
  bar->SetShowMark(true);
  bar->SetAllowQuickCustomizing(true);
  Pump();
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  ASSERT_TRUE(control->HasMark());
  MoveTo(control->GetMarkScreenRect().CenterPoint());
  ASSERT_EQ(Manager->GetHintObject(), static_cast<TObject*>(control)) << "the mark's hint waits";
  bar->Free();
  EXPECT_EQ(Manager->GetHintObject(), nullptr);
  kx::win::AdvanceClock(Manager->GetHintShowPause() + 10);
  Pump();
  EXPECT_FALSE(qxBarHintWindow() != nullptr && qxBarHintWindow()->HandleAllocated() &&
               IsWindowVisible(qxBarHintWindow()->GetHandle()));
}

// A bar edit's change notice, sent to the bar it sits on, goes back to the edit's window, which
// raises the edit's OnCurChange; other commands do not.
TEST_F(BarControlTest, AnUntakenChangeNoticeGoesBackToItsEditWindow) {
  TqxBar* bar = NewToolbar({u"A"});
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  bar->GetItemLinks()->Add(edit);
  Pump();
  int changes = 0;
  edit->SetOnCurChange([&](TObject*) { ++changes; });
  ClickAt(edit->GetLink(0));
  TqxBarItemControl* control = edit->GetLink(0)->GetControl();
  const HWND window = control->GetWindowHandle();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(GetFocus(), window);
  kx::win::InjectText(u"ab");
  Pump();
  EXPECT_EQ(changes, 2) << "one per typed character";
  const HWND on = bar->GetControl()->GetHandle();
  const auto sender = reinterpret_cast<LPARAM>(window);
  SendMessageW(on, WM_COMMAND, MAKEWPARAM(5, 0x0100), sender);
  SendMessageW(on, WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), 0);
  EXPECT_EQ(changes, 2) << "neither another notice nor one without its window";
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

// A bar kind of the program's own, with the hooks no bar of the library sets: its behaviour options,
// whether it is internal, whether it keeps a partly shown last link, and what its customize popup
// would do.
class THookedBar : public TTestLayoutBar {
  KX_CLASS(THookedBar, TTestLayoutBar)
  explicit THookedBar(TComponent* AOwner) : TTestLayoutBar(AOwner, false) {}
  TqxBarBehaviorOptions BehaviorOptions() override { return Options; }
  bool IsInternal() override { return Internal; }
  TClass GetAccessibilityHelperClass() override { return THookedBarHelper::StaticClass(); }
  TqxBarBehaviorOptions Options;
  bool Internal = false;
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
    for (const char16_t* caption : ACaptions) owner->Links->Add(NewButton(caption));
    bar->SetBounds(0, 0, 300, AHeight);
    bar->SetParent(Form);
    bar->SetVisible(true);
    bar->HandleNeeded();
    bar->UpdateBar(false);
    Pump();
    return bar;
  }
  // Moves the mouse off the bars and lets the mouse tracking notice.
  void LeaveBars(TCustomqxBarControl* ABar) {
    MoveTo(Form->ClientToScreen(TPoint(200, 250)));
    for (int i = 0; i < 5 && ABar->GetViewState() == bvsHot; ++i) {
      kx::win::AdvanceClock(20);
      Pump();
    }
  }
};

// Enter on the selected control ends the key tips that Alt showed on the main menu, then clicks it.
TEST_F(BarControlHooksTest, EnterEndsTheKeyTipsThenTriggersTheSelectedControl) {
  TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
  TKeyTipWindows tips;
  TKeyTipRootHelper::Windows = &tips;
  auto* dock = NewObject<TKeyTipDock>(Form);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TqxBar* bar = NewToolbar({u"A", u"B"}, dsTop, true);
  bar->SetDockControl(dock);
  Pump();
  int clicks = 0;
  LinkOf(bar, 0)->GetItem()->SetOnClick([&](TObject*) { ++clicks; });
  Keys({VK_MENU});
  ASSERT_TRUE(navigation->GetKeyTipsHandlingMode());
  ASSERT_EQ(tips.Shown().size(), 2u) << "a tip for each button";
  ASSERT_EQ(SelectedIndex(bar), 0);
  Keys({VK_RETURN});
  EXPECT_FALSE(navigation->IsKeyTipsWaiting());
  EXPECT_FALSE(navigation->GetKeyTipsHandlingMode());
  EXPECT_TRUE(tips.Shown().empty());
  EXPECT_EQ(clicks, 1) << "the selected control was clicked";
  navigation->StopKeyboardHandling();
  TKeyTipRootHelper::Windows = nullptr;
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
    MoveTo(bar->ClientToScreen(TPoint(50, 10)));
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
    MoveTo(bar->ClientToScreen(TPoint(50, 10)));
    EXPECT_EQ(SelectedIndex(bar), forbid ? 0 : 1) << forbid;
    navigation->StopKeyboardHandling();
    navigation->ClearNavigationMode();
    bar->HideAll(bcrCancel);
    bar->Free();
  }
}

// With nothing selected the bar's cursor goes back to the default one a control may have set.
TEST_F(BarControlHooksTest, TheCursorGoesBackWhenTheSelectionGoes) {
  TqxBar* bar = NewToolbar({u"A", u"B"});
  MoveTo(CenterOf(LinkOf(bar, 1)));
  ASSERT_EQ(SelectedIndex(bar), 1);
  TCustomqxBarControl* control = bar->GetControl();
  control->SetCursor(crHSplit);
  LeaveBars(control);
  EXPECT_EQ(control->GetSelectedLink(), nullptr);
  EXPECT_EQ(control->GetCursor(), crDefault);
}

// The quick-customization popup, a pop-up-like bar, takes its shape from the painter as it is
// sized; a toolbar does not.
TEST_F(BarControlHooksTest, APopupLikeBarIsShapedByThePainterAsItIsSized) {
  auto* painter = NewObject<TShapingPainter>(nullptr);
  TqxBar* bar = NewToolbar({u"A", u"B"});
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  control->SetPainter(painter);
  bar->GetItemLinks()->Add(NewButton(u"C"));
  Pump();
  EXPECT_TRUE(painter->Shapes.empty()) << "the toolbar grew unshaped";
  bar->SetShowMark(true);
  bar->SetAllowQuickCustomizing(true);
  Pump();
  control = static_cast<TqxBarControl*>(bar->GetControl());
  control->SetPainter(painter);
  painter->Shapes.clear();
  ClickAt(control->GetMarkScreenRect().CenterPoint());
  TCustomqxBarControl* popup = qxBarDesignControllerInstance()->GetQuickControl();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsPopupLike());
  ASSERT_EQ(popup->Painter(), painter) << "its toolbar's";
  ASSERT_FALSE(painter->Shapes.empty());
  const TRect window = WindowRect(popup);
  EXPECT_EQ(painter->Shapes.back(),
            std::make_pair(popup->GetHandle(), TRect(0, 0, window.Width(), window.Height())));
  for (const auto& shape : painter->Shapes) EXPECT_EQ(shape.first, popup->GetHandle());
  Keys({VK_ESCAPE});
  control->SetPainter(nullptr);
  painter->Free();
}

// What the bar answers about itself: its client area on the screen, the edit font, the control it
// hints for, the fader, and whether its painter draws hints itself, which its items follow.
TEST_F(BarControlHooksTest, TheBarsOwnAnswers) {
  auto* painter = NewObject<TShapingPainter>(nullptr);
  TqxBar* bar = NewToolbar({u"A"});
  TCustomqxBarControl* control = bar->GetControl();
  control->SetPainter(painter);
  const TPoint origin = control->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(control->ClientBounds(), TRect(origin.X, origin.Y, origin.X + control->GetClientWidth(),
                                           origin.Y + control->GetClientHeight()));
  EXPECT_EQ(control->EditFontHandle(), Manager->GetEditFont()->GetHandle());
  EXPECT_EQ(control->GetHintedControl(), control);
  EXPECT_EQ(control->GetFader(), qxFaderInstance());
  for (bool custom : {true, false}) {
    painter->CustomHints = custom;
    EXPECT_EQ(control->IsCustomHintSupported(), custom);
    EXPECT_EQ(ControlOf(bar, 0)->IsCustomHintSupported(), custom);
  }
  control->SetPainter(nullptr);
  painter->Free();
}

// A toolbar window given another docking style, as a drag between docks gives it, drops the
// painted background kept for the old one.
TEST_F(BarControlHooksTest, AnotherDockingStyleDropsTheKeptBackground) {
  TqxBar* bar = NewToolbar({u"A"});
  TCustomqxBarControl* control = bar->GetControl();
  control->GetBackgroundTempBitmap()->SetSize(10, 10);
  control->SetDockingStyle(dsLeft);
  EXPECT_TRUE(control->GetBackgroundTempBitmap()->GetEmpty());
  control->SetDockingStyle(dsTop);
}

// While the customization dialog is open, the focus a toolbar is given goes to the dialog, which
// may also take it from any bar but the bar's own window; a selected edit lets no other manager
// have it.
TEST_F(BarControlHooksTest, WhileCustomizingTheFocusGoesToTheCustomizationDialog) {
  TqxBar* bar = NewToolbar({u"A"});
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  bar->GetItemLinks()->Add(edit);
  Pump();
  TCustomqxBarControl* control = bar->GetControl();
  Manager->Customizing(true);
  Pump();
  TForm* dialog = qxBarActiveCustomizationForm();
  ASSERT_NE(dialog, nullptr);
  ::SetFocus(Form->GetHandle());
  ::SetFocus(control->GetHandle());
  Pump();
  const HWND focus = GetFocus();
  EXPECT_TRUE(focus == dialog->GetHandle() || IsChild(dialog->GetHandle(), focus));
  // The dialog's own manager (its toolbars): the bar lets the keyboard go to it.
  TqxBarManager* dialog_manager = nullptr;
  for (int i = 0; i < dialog->GetComponentCount() && dialog_manager == nullptr; ++i)
    dialog_manager = dynamic_cast<TqxBarManager*>(dialog->GetComponent(i));
  ASSERT_NE(dialog_manager, nullptr);
  ClickAt(edit->GetLink(0));
  ASSERT_EQ(control->GetSelectedControl(), edit->GetLink(0)->GetControl());
  auto* elsewhere = NewObject<TForm>(Application);
  auto* other_manager = NewObject<TqxBarManager>(elsewhere);
  EXPECT_TRUE(control->CanDeactivateTo(dialog_manager, dialog->GetHandle()));
  EXPECT_FALSE(control->CanDeactivateTo(dialog_manager, control->GetHandle())) << "its own window";
  EXPECT_FALSE(control->CanDeactivateTo(other_manager, dialog->GetHandle())) << "another manager";
  EXPECT_TRUE(control->CanDeactivateTo(Manager, dialog->GetHandle())) << "its own manager";
  Manager->Customizing(false);
  Pump();
}

// An update while customizing puts the customizing selection on the link's new control.
TEST_F(BarControlHooksTest, AnUpdateWhileCustomizingKeepsTheSelectedLinkSelected) {
  TqxBar* bar = NewToolbar({u"A", u"B"});
  Manager->SetDesigning(true, false);
  ClickAt(LinkOf(bar, 1));
  ASSERT_EQ(Manager->GetSelectedItem(), ControlOf(bar, 1));
  TkxObjectLink* old = kxNewObjectLink(ControlOf(bar, 1));
  LinkOf(bar, 1)->GetItem()->SetCaption(u"Bee");
  Pump();
  EXPECT_EQ(old->Ref, nullptr) << "the controls were made anew";
  kxFreeObjectLink(old);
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
  bar->GetItemLinks()->Add(NewButton(u"A"));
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

// A toolbar menu mode leaves: it stops being the manager's focused bar and is no longer drawn
// pressed.
TEST_F(BarControlHooksTest, AToolbarThatStopsBeingActiveLeavesTheKeyboard) {
  TqxBarSubItem* file = nullptr;
  TqxBar* bar = NewFileMenuBar(Manager, file);
  Pump();
  TCustomqxBarControl* control = bar->GetControl();
  ClickAt(file->GetLink(0));
  ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr);
  ASSERT_TRUE(control->GetIsDowned()) << "in menu mode";
  ASSERT_EQ(Manager->GetFocusedBarControl(), control);
  ClickAt(Form->ClientToScreen(TPoint(200, 250)));
  EXPECT_FALSE(control->GetIsActive());
  EXPECT_FALSE(control->GetIsDowned());
  EXPECT_NE(Manager->GetFocusedBarControl(), control);
  EXPECT_EQ(control->GetSelectedLink(), nullptr);
}

// Where a docked toolbar sits among its dock's rows and columns.
TEST_F(BarControlHooksTest, AToolbarKnowsItsRowAndColumnInItsDock) {
  TqxBar* first = NewToolbar({u"A"});
  TqxBar* second = NewToolbar({u"B"});
  second->SetDockedLeft(200);
  TqxBar* third = NewToolbar({u"C"}, dsTop, false, 1);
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
  TqxBar* bar = NewToolbar({u"A"});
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
  TqxBar* bar = NewToolbar({u"A"});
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
