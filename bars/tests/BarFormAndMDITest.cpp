// The manager and its form: floating bars follow the activation of the form and of the program,
// F1 over an item asks the application's help, and in an MDI frame the maximized child shows its
// system menu and its buttons on the main menu, which the child's own main menu joins.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "BarTestBars.h"
#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarSystemMenuItem.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Streams.h"
#include "platform/gdi/syscolors.h"
#include "foundation/qxFading.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Records the MDI buttons it draws: (button, state) in drawing order.
class TMDIRecordingPainter : public TqxBarEnhancedPainter {
  KX_CLASS(TMDIRecordingPainter, TqxBarEnhancedPainter)
  using TqxBarEnhancedPainter::TqxBarEnhancedPainter;
  void BarDrawMDIButton(TqxBarControl*, int AButton, int AState, HDC, const TRect&) override {
    Drawn.emplace_back(AButton, AState);
  }
  static inline std::vector<std::pair<int, int>> Drawn;
};

// The recording painter that also draws for the fader.
class TMDIFadingPainter : public TMDIRecordingPainter, public IqxBarPainterFadingSupport {
  KX_CLASS(TMDIFadingPainter, TMDIRecordingPainter)
  using TMDIRecordingPainter::TMDIRecordingPainter;
  bool NeedsOpaqueFadingImages() override { return false; }
  void DrawButtonLikeControlForFading(TqxBarItemControlDrawParams*, const TRect&) override {}
  void DrawBarMarkForFading(TCustomqxBarControl*, HDC, const TRect&, int) override {}
};

class TMDIRecordingManager : public TqxBarManager {
  KX_CLASS(TMDIRecordingManager, TqxBarManager)
  explicit TMDIRecordingManager(TComponent* AOwner) : TqxBarManager(AOwner) {}
  TqxBarPainterClass ChoosePainterClass() override { return TMDIRecordingPainter::StaticClass(); }
};

// A button whose control cannot go while it is selected, as an edit holding a bad value cannot.
class TPinnedButtonControl : public TqxBarButtonControl {
  KX_CLASS(TPinnedButtonControl, TqxBarButtonControl)
  using TqxBarButtonControl::TqxBarButtonControl;
  bool CanBeHidden() override { return false; }
};

class TPinnedButton : public TqxBarButton {
  KX_CLASS(TPinnedButton, TqxBarButton)
  using TqxBarButton::TqxBarButton;
  TqxBarItemControlClass GetControlClass(bool) override { return TPinnedButtonControl::StaticClass(); }
};

class TMDIFrameForm : public TForm {
  KX_CLASS(TMDIFrameForm, TForm)
  explicit TMDIFrameForm(TComponent* AOwner) : TForm(AOwner) {
    SetFormStyle(fsMDIForm);
    SetBounds(50, 50, 800, 600);
    SetVisible(true);
  }
};

// A document window; with a manager of its own when asked, whose main menu holds "Window".
class TMDIChildForm : public TForm {
  KX_CLASS(TMDIChildForm, TForm)
  explicit TMDIChildForm(TComponent* AOwner) : TForm(AOwner) {
    SetFormStyle(fsMDIChild);
    SetBounds(10, 10, 300, 200);
    if (!WithBars) return;
    Bars = NewObject<TqxBarManager>(this);
    Menu = Bars->AddToolBar(true);
    TqxBarItem* item = Bars->AddItem(TqxBarButton::StaticClass());
    item->SetCaption(u"Window");
    Menu->GetItemLinks()->Add(item);
  }
  static inline bool WithBars = false;
  TqxBarManager* Bars = nullptr;
  TqxBar* Menu = nullptr;
};

} // namespace

KX_CLASS_INFO(TMDIRecordingPainter) {}
KX_CLASS_INFO(TMDIFadingPainter) {}
KX_CLASS_INFO(TMDIRecordingManager) {}
KX_CLASS_INFO(TPinnedButtonControl) {}
KX_CLASS_INFO(TPinnedButton) {}
KX_CLASS_INFO(TMDIFrameForm) {}
KX_CLASS_INFO(TMDIChildForm) {}

namespace {

TqxBarControl* control_of(TqxBar* ABar) { return static_cast<TqxBarControl*>(ABar->GetControl()); }

POINT screen_point(TWinControl* AControl, const TPoint& AClientPoint) {
  const TPoint p = AControl->ClientToScreen(AClientPoint);
  return POINT{p.X, p.Y};
}

POINT centre_of(TWinControl* AControl, const TRect& AClientRect) {
  return screen_point(AControl, TPoint((AClientRect.Left + AClientRect.Right) / 2,
                                       (AClientRect.Top + AClientRect.Bottom) / 2));
}

// --- the form's activation and help ----------------------------------------------------------------

class BarFormMessagesTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Form->Show();
    Pump();
    Floating = Manager->GetBars()->Add();
    Floating->SetCaption(u"Floating");
    Floating->GetItemLinks()->Add(Manager->AddItem(TqxBarButton::StaticClass()));
    Floating->SetFloatLeft(800);
    Floating->SetFloatTop(300);
    Floating->SetVisible(true);
    Pump();
  }
  HWND FloatingWindow() const { return Floating->GetControl()->GetHandle(); }
  void SwitchToOtherProgram() {
    SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, FALSE, 0);
    SendMessageW(Form->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
  }
  void SwitchBack() {
    SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
    SendMessageW(Form->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
  }
  TqxBarManager* Manager = nullptr;
  TqxBar* Floating = nullptr;
};

TEST_F(BarFormMessagesTest, FloatingBarsLeaveWithTheProgramsActivationAndComeBackWithoutTheFocus) {
  ASSERT_TRUE(Manager->GetMainFormActive());
  const HWND focus = GetFocus();
  ASSERT_TRUE(IsWindowVisible(FloatingWindow()));

  SwitchToOtherProgram();
  EXPECT_FALSE(Manager->GetMainFormActive());
  EXPECT_FALSE(IsWindowVisible(FloatingWindow()));
  EXPECT_TRUE(Floating->GetVisible()) << "hidden for the while, not closed";
  SwitchBack();
  EXPECT_TRUE(IsWindowVisible(FloatingWindow()));
  EXPECT_EQ(GetFocus(), focus);
  EXPECT_NE(GetActiveWindow(), FloatingWindow());

  // Bars that stay only turn their captions inactive.
  Manager->SetHideFloatingBarsWhenInactive(false);
  SwitchToOtherProgram();
  EXPECT_FALSE(Manager->GetMainFormActive());
  EXPECT_TRUE(IsWindowVisible(FloatingWindow()));
  SwitchBack();
  EXPECT_TRUE(Manager->GetMainFormActive());
}

// A floating bar whose selected control cannot go now stays when the program loses the foreground;
// the others leave.
TEST_F(BarFormMessagesTest, AFloatingBarThatCannotBeHiddenStaysWhenTheProgramIsLeft) {
  TqxBar* pinned = Manager->GetBars()->Add();
  pinned->SetCaption(u"Pinned");
  TqxBarItem* button = Manager->AddItem(TPinnedButton::StaticClass());
  pinned->GetItemLinks()->Add(button);
  pinned->SetFloatLeft(800);
  pinned->SetFloatTop(500);
  pinned->SetVisible(true);
  Pump();
  kx::win::InjectMouseMove(centre_of(control_of(pinned), button->GetLink(0)->GetItemRect()));
  Pump();
  ASSERT_EQ(control_of(pinned)->GetSelectedControl(), button->GetLink(0)->GetControl());
  SwitchToOtherProgram();
  EXPECT_TRUE(IsWindowVisible(control_of(pinned)->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(FloatingWindow()));
  SwitchBack();
  EXPECT_TRUE(IsWindowVisible(FloatingWindow()));
}

TEST_F(BarFormMessagesTest, AModalBoxKeepsTheFloatingBarsAndAnotherFormHidesThem) {
  // A box of the program's own that disables the form (a modal message box) is no form.
  HWND box = CreateWindowExW(0, u"STATIC", u"Box", WS_POPUP, 200, 200, 100, 50, Form->GetHandle(), nullptr,
                             nullptr, nullptr);
  EnableWindow(Form->GetHandle(), FALSE);
  ShowWindow(box, SW_SHOW);
  SetActiveWindow(box);
  Pump();
  EXPECT_TRUE(Manager->GetMainFormActive());
  EXPECT_TRUE(IsWindowVisible(FloatingWindow()));
  EnableWindow(Form->GetHandle(), TRUE);
  DestroyWindow(box);
  SetActiveWindow(Form->GetHandle());
  Pump();
  ASSERT_TRUE(IsWindowVisible(FloatingWindow()));

  auto* other = NewObject<TForm>(Application);
  other->SetBounds(300, 300, 200, 150);
  other->Show();
  Pump();
  EXPECT_FALSE(Manager->GetMainFormActive());
  EXPECT_FALSE(IsWindowVisible(FloatingWindow()));
  SetActiveWindow(Form->GetHandle());
  Pump();
  EXPECT_TRUE(IsWindowVisible(FloatingWindow()));
}

// A form the manager's form owns (its tool window) keeps the form active for the bars; when the
// program goes on from it to another form, the floating bars leave as they do from the form.
TEST_F(BarFormMessagesTest, TheActivationOfAToolWindowOfTheFormCountsForTheFormsBars) {
  auto* tool = NewObject<TForm>(Application);
  tool->SetPopupMode(pmExplicit);
  tool->SetPopupParent(Form);
  tool->SetBounds(300, 300, 200, 150);
  tool->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), tool->GetHandle());
  EXPECT_TRUE(Manager->GetMainFormActive());
  EXPECT_TRUE(IsWindowVisible(FloatingWindow()));

  auto* other = NewObject<TForm>(Application);
  other->SetBounds(600, 300, 200, 150);
  other->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), other->GetHandle());
  EXPECT_FALSE(Manager->GetMainFormActive());
  EXPECT_FALSE(IsWindowVisible(FloatingWindow()));
}

TEST_F(BarFormMessagesTest, F1OverAnItemAsksForItsHelpOrTheBarsHelp) {
  std::vector<std::pair<WORD, LONG_PTR>> requests;
  Application->SetOnHelp(THelpEvent([&requests](WORD ACommand, LONG_PTR AData, bool&) {
    requests.emplace_back(ACommand, AData);
    return true;
  }));
  Manager->SetHelpContext(9);
  control_of(Floating)->SetHelpContext(4);
  TqxBarItemLinks* links = Floating->GetItemLinks();
  TqxBarItem* own = Manager->AddItem(TqxBarButton::StaticClass());
  own->SetHelpContext(5);
  links->Add(own);
  Pump();
  // The form may make its window again (and the bar its own) when its border icons change.
  auto press_f1_over = [&](int AIndex) {
    TqxBarControl* bar = control_of(Floating);
    const TRect r = links->VisibleItemAt(AIndex)->GetItemRect();
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, 0, bar->GetHandle(), 0, centre_of(bar, r)};
    SendMessageW(Form->GetHandle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  };
  using Requests = std::vector<std::pair<WORD, LONG_PTR>>;
  press_f1_over(1);
  press_f1_over(0);
  EXPECT_EQ(requests, (Requests{{HELP_CONTEXT, 5}, {HELP_CONTEXT, 4}})) << "without the help border icon";

  // With the help border icon: a pop-up under the item when the item has a context of its own.
  requests.clear();
  Form->SetBorderIcons({biSystemMenu, biHelp});
  Pump();
  control_of(Floating)->SetHelpContext(4); // a new window may have come with the form's
  press_f1_over(1);
  press_f1_over(0);
  TqxBarControl* bar = control_of(Floating);
  const TRect r = links->VisibleItemAt(1)->GetItemRect();
  const TPoint bottom = bar->ClientToScreen(TPoint((r.Left + r.Right) / 2, r.Bottom));
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], (std::pair<WORD, LONG_PTR>{HELP_SETPOPUP_POS, MAKELONG(bottom.X, bottom.Y)}));
  EXPECT_EQ(requests[1], (std::pair<WORD, LONG_PTR>{HELP_CONTEXTPOPUP, 5}));
  EXPECT_EQ(requests[2], (std::pair<WORD, LONG_PTR>{HELP_CONTEXTPOPUP, 4}));
  Application->SetOnHelp(nullptr);
}

// F1 in an open menu asks for the help of the selected entry; an entry without a context of its
// own takes the context of the entry that opened its menu, shown under that entry.
TEST_F(BarFormMessagesTest, F1InAMenuWalksUpToTheEntryThatHasHelp) {
  std::vector<std::pair<WORD, LONG_PTR>> requests;
  Application->SetOnHelp(THelpEvent([&requests](WORD ACommand, LONG_PTR AData, bool&) {
    requests.emplace_back(ACommand, AData);
    return true;
  }));
  Form->SetBorderIcons({biSystemMenu, biHelp});
  Pump();
  Manager->SetHelpContext(9);
  // A title with a context of its own over an entry without one, and one over an entry with one.
  auto title_over = [this](const char16_t* ATitle, int ATitleContext, int AEntryContext) {
    auto* title = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
    title->SetCaption(ATitle);
    title->SetHelpContext(ATitleContext);
    TqxBarItem* entry = Manager->AddItem(TqxBarButton::StaticClass());
    entry->SetHelpContext(AEntryContext);
    title->GetItemLinks()->Add(entry);
    Floating->GetItemLinks()->Add(title);
    return std::pair{title, entry};
  };
  const auto [file, open] = title_over(u"File", 7, 0);
  const auto [edit, paste] = title_over(u"Edit", 2, 3);
  Pump();
  // F1 on the entry of the title's open menu; answers the bottom centre of the item whose help shows.
  auto f1_on = [&](TqxBarSubItem* ATitle, TqxBarItem* AEntry, bool ATitleHelp) {
    TqxBarControl* bar = control_of(Floating);
    auto* title = static_cast<TqxBarSubItemControl*>(ATitle->GetLink(0)->GetControl());
    bar->SetIsDowned(true);
    title->Trigger(true, 0);
    Pump();
    auto* menu = static_cast<TqxBarSubMenuControl*>(ATitle->GetItemLinks()->GetBarControl());
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr) return TPoint();
    TqxBarItemControl* entry = AEntry->GetLink(0)->GetControl();
    menu->SetKeySelectedControl(entry);
    EXPECT_EQ(qxBarGetActiveBarControl(), menu);
    TqxBarItemControl* shown = ATitleHelp ? static_cast<TqxBarItemControl*>(title) : entry;
    const TRect r = shown->GetItemBounds();
    const TPoint bottom = shown->GetParent()->ClientToScreen(TPoint((r.Left + r.Right) / 2, r.Bottom));
    kx::win::InjectKey(VK_F1, true);
    kx::win::InjectKey(VK_F1, false);
    Pump();
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << "the menus close";
    return bottom;
  };
  using Requests = std::vector<std::pair<WORD, LONG_PTR>>;
  const TPoint under_file = f1_on(file, open, true);
  EXPECT_EQ(requests, (Requests{{HELP_SETPOPUP_POS, MAKELONG(under_file.X, under_file.Y)}, {HELP_CONTEXTPOPUP, 7}}));
  requests.clear();
  const TPoint under_paste = f1_on(edit, paste, false);
  EXPECT_EQ(requests, (Requests{{HELP_SETPOPUP_POS, MAKELONG(under_paste.X, under_paste.Y)}, {HELP_CONTEXTPOPUP, 3}}));
  Application->SetOnHelp(nullptr);
}

// The form deactivated for another window of the program: the bar under the mouse stops being hot,
// since it would never hear that the mouse left it.
TEST_F(BarFormMessagesTest, DeactivationEndsTheHotLookOfTheBarUnderTheMouse) {
  TqxBarControl* bar = control_of(Floating);
  const TRect r = Floating->GetItemLinks()->VisibleItemAt(0)->GetItemRect();
  kx::win::InjectMouseMove(centre_of(bar, r));
  Pump();
  ASSERT_NE(bar->GetSelectedControl(), nullptr);
  HWND box = CreateWindowExW(0, u"STATIC", u"Tool", WS_POPUP, 200, 200, 100, 50, Form->GetHandle(), nullptr,
                             nullptr, nullptr);
  SendMessageW(Form->GetHandle(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(bar->GetSelectedControl(), nullptr);
  EXPECT_TRUE(IsWindowVisible(FloatingWindow())) << "a tool window of the program keeps the bars";
  DestroyWindow(box);
}

int mouse_leaves = 0;
WNDPROC bar_proc = nullptr;
LRESULT counting_bar_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_MOUSELEAVE) ++mouse_leaves;
  return CallWindowProcW(bar_proc, AWnd, AMsg, AWParam, ALParam);
}

// The bar of the item under the mouse is told that the mouse left when the program loses the
// foreground, hints shown or not.
TEST_F(BarFormMessagesTest, SwitchingToAnotherProgramTellsTheBarOfTheSelectedItemTheMouseLeft) {
  Manager->SetShowHint(false);
  Manager->SetHideFloatingBarsWhenInactive(false);
  TqxBarControl* bar = control_of(Floating);
  const TRect r = Floating->GetItemLinks()->VisibleItemAt(0)->GetItemRect();
  kx::win::InjectMouseMove(centre_of(bar, r));
  Pump();
  ASSERT_EQ(Manager->GetSelectedItem(), bar->GetSelectedControl());
  ASSERT_NE(bar->GetSelectedControl(), nullptr);
  mouse_leaves = 0;
  bar_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(bar->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_bar_proc)));
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(mouse_leaves, 1);
  SetWindowLongPtrW(bar->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bar_proc));
  // The bar takes it as the mouse leaving: nothing stays selected or hot under the resting pointer.
  Pump();
  EXPECT_EQ(bar->GetSelectedControl(), nullptr);
  EXPECT_EQ(bar->GetViewState(), bvsNormal);
  EXPECT_EQ(bar->GetLastMousePos(), TPoint(-1, -1));
}

// The menus that close because the program lost the foreground run their handlers in a program
// already known to be in the background.
TEST_F(BarFormMessagesTest, MenusClosedBySwitchingToAnotherProgramSeeItInTheBackground) {
  TqxBarSubItem* file = nullptr;
  TqxBar* menu = NewFileMenuBar(Manager, file);
  Pump();
  std::vector<bool> foreground;
  file->SetOnCloseUp([&](TObject*) { foreground.push_back(qxBarApplicationIsForeground()); });
  kx::win::InjectClick(centre_of(control_of(menu), file->GetLink(0)->GetItemRect()));
  Pump();
  ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr);
  ASSERT_TRUE(qxBarApplicationIsForeground());
  SwitchToOtherProgram();
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_EQ(foreground, std::vector<bool>{false});
  SwitchBack();
  EXPECT_TRUE(qxBarApplicationIsForeground());
  file->SetOnCloseUp(nullptr);
}

// A menu closed because its form lost the mouse's mode, the program or the activation, or for the
// help of its entry, may free the form as it closes: its manager then stops there.
TEST_F(BarFormMessagesTest, AFormFreedAsItsMenuClosesOnAMessageOfTheFormEndsTheMessage) {
  HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, 0, nullptr, 0, POINT{}};
  struct Case {
    const char* Name;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
  } const cases[] = {
      {"cancel mode", WM_CANCELMODE, 0, 0},
      {"another program", WM_ACTIVATEAPP, FALSE, 0},
      {"another window", WM_ACTIVATE, WA_INACTIVE, 0},
      {"help", WM_HELP, 0, reinterpret_cast<LPARAM>(&help)},
  };
  Application->SetOnHelp(THelpEvent([](WORD, LONG_PTR, bool&) { return true; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* form = NewObject<TForm>(Application);
    form->SetBounds(100, 100, 400, 300);
    auto* manager = NewObject<TqxBarManager>(form);
    form->Show();
    TqxBarSubItem* file = nullptr;
    TqxBar* menu = NewFileMenuBar(manager, file);
    file->SetHelpContext(7);
    Pump();
    kx::win::InjectClick(centre_of(control_of(menu), file->GetLink(0)->GetItemRect()));
    Pump();
    ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr);
    const HWND wnd = form->GetHandle();
    file->SetOnCloseUp([&form](TObject*) {
      if (form == nullptr) return;
      form->Free();
      form = nullptr;
    });
    SendMessageW(wnd, c.Message, c.WParam, c.LParam);
    Pump();
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  }
  Application->SetOnHelp(nullptr);
}

TEST_F(BarFormMessagesTest, AFloatingBarsHotMarkCoolsDownOnceTheMouseHasLeftIt) {
  TqxBarControl* bar = control_of(Floating);
  ASSERT_TRUE(bar->CanUseMark());
  kx::win::InjectMouseMove(centre_of(bar, bar->GetMarkRect()));
  Pump();
  ASSERT_EQ(bar->GetMarkState(), msSelected);
  EXPECT_TRUE(bar->GetMoreButtonsHintTimerActive());
  // Out through the caption onto the desktop.
  const TRect caption = bar->GetCaptionRect();
  kx::win::InjectMouseMove(screen_point(bar, TPoint(caption.Left + 2, caption.Top + 2)));
  kx::win::InjectMouseMove(POINT{1900, 1060});
  Pump();
  kx::win::AdvanceClock(50);
  Pump();
  EXPECT_EQ(bar->GetMarkState(), msNone);
  EXPECT_FALSE(bar->GetMoreButtonsHintTimerActive()) << "an idle bar runs no timer";
  // A click opens the quick-customization popup and the mark stays pressed while it is open.
  kx::win::InjectClick(centre_of(bar, bar->GetMarkRect()));
  Pump();
  EXPECT_EQ(bar->GetMarkState(), msPressed);
  EXPECT_NE(bar->GetQuickPopup(), nullptr);
}

// --- MDI --------------------------------------------------------------------------------------------

class BarMDITest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    TMDIChildForm::WithBars = false;
    TMDIRecordingPainter::Drawn.clear();
    Application->CreateForm(Frame);
    Manager = NewObject<TMDIRecordingManager>(Frame);
    Manager->StyleChanged();
    Manager->GetBuiltInDockControl(dsTop)->SetHeight(60);
    Menu = Manager->AddToolBar(true);
    TqxBarItem* file = Manager->AddItem(TqxBarButton::StaticClass());
    file->SetCaption(u"File");
    Menu->GetItemLinks()->Add(file);
    Pump();
  }
  void TearDown() override {
    TMDIChildForm::WithBars = false;
    // A test that failed with a button held must not leave the keyboard dead for the next ones.
    if (MDIButtonPressed) ReleaseCapture();
    MDIButtonPressed = false;
    BarsTest::TearDown();
  }
  TMDIChildForm* NewChild(bool AWithBars = false) {
    TMDIChildForm::WithBars = AWithBars;
    auto* child = NewObject<TMDIChildForm>(Application);
    Pump();
    return child;
  }
  void Maximize(TForm* AChild) {
    SendMessageW(Frame->GetClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(AChild->GetHandle()), 0);
    Pump();
  }
  // The docks do not lay their rows out by themselves yet: the main menu gets its size here.
  TqxBarControl* SizeMenu() {
    // The top dock lays the main menu out across the frame.
    Pump();
    return control_of(Menu);
  }
  void Restore(TForm* AChild) {
    SendMessageW(Frame->GetClientHandle(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(AChild->GetHandle()), 0);
    Pump();
  }
  // The system-menu item leading the main menu; null when none does.
  TSystemMenuSubItem* SystemMenuItem() const {
    TqxBarItemLinks* links = Menu->GetItemLinks();
    return links->GetCount() > 0 ? dynamic_cast<TSystemMenuSubItem*>(links->LinkAt(0)->GetItem()) : nullptr;
  }
  String Captions(TqxBar* ABar) const {
    String text;
    TqxBarItemLinks* links = ABar->GetItemLinks();
    for (int i = 0; i < links->GetCount(); ++i)
      if (links->LinkAt(i)->GetItem() != nullptr)
        text += (text.empty() ? u"" : u",") + links->LinkAt(i)->GetItem()->GetCaption();
    return text;
  }
  TMDIFrameForm* Frame = nullptr;
  TqxBarManager* Manager = nullptr;
  TqxBar* Menu = nullptr;
};

TEST_F(BarMDITest, TheMaximizedChildsIconLeadsTheMainMenuUntilItIsRestored) {
  TMDIChildForm* first = NewChild();
  EXPECT_EQ(TqxBarManager::ActiveMDIChild(), first->GetHandle());
  EXPECT_EQ(SystemMenuItem(), nullptr);
  Maximize(first);
  ASSERT_NE(SystemMenuItem(), nullptr);
  EXPECT_EQ(SystemMenuItem()->GetMDIChildHandle(), first->GetHandle());
  EXPECT_EQ(Manager->GetItemCount(), 1) << "the system-menu item is the manager's own, not the user's";

  // A child made while one is maximized is maximized too and takes the place.
  TMDIChildForm* second = NewChild();
  ASSERT_NE(SystemMenuItem(), nullptr);
  EXPECT_EQ(SystemMenuItem()->GetMDIChildHandle(), second->GetHandle());
  EXPECT_EQ(Manager->GetInternalItemCount(), 1);
  EXPECT_EQ(Menu->GetItemLinks()->GetCount(), 2);

  // Its sub-menu, opened by a click on the icon, is the child's system menu; its restore entry
  // restores the child.
  TSystemMenuSubItem* item = SystemMenuItem();
  kx::win::InjectClick(centre_of(SizeMenu(), Menu->GetItemLinks()->LinkAt(0)->GetItemRect()));
  Pump();
  TqxBarItemLinks* entries = item->GetItemLinks();
  ASSERT_NE(entries->GetBarControl(), nullptr) << "the system menu opened";
  TqxBarItemLink* restore = nullptr;
  for (int i = 0; i < entries->GetCount(); ++i)
    if (auto* button = dynamic_cast<TqxBarButton*>(entries->LinkAt(i)->GetItem());
        button != nullptr && button->GetTag() == static_cast<std::intptr_t>(SC_RESTORE))
      restore = entries->LinkAt(i);
  ASSERT_NE(restore, nullptr);
  kx::win::InjectClick(centre_of(entries->GetBarControl(), restore->GetItemRect()));
  Pump();
  EXPECT_FALSE(IsZoomed(second->GetHandle()));
  EXPECT_EQ(SystemMenuItem(), nullptr);
  EXPECT_EQ(Captions(Menu), u"File");
}

// Activating another child that is not maximized changes no bar: none of them repaints.
// The customization dialog hides and shows with the program's main MDI form, also for the bars of
// a form outside it.
TEST_F(BarMDITest, TheCustomizationDialogHidesAndShowsWithTheMainForm) {
  auto* tools = NewObject<TForm>(Application);
  tools->SetBounds(600, 100, 300, 200);
  tools->Show();
  auto* manager = NewObject<TqxBarManager>(tools);
  manager->Customizing(true);
  Pump();
  TForm* dialog = qxBarActiveCustomizationForm();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(IsWindowVisible(dialog->GetHandle()));
  Frame->Hide();
  Pump();
  EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));
  ShowWindow(Frame->GetHandle(), SW_SHOWNA);
  Pump();
  EXPECT_TRUE(IsWindowVisible(dialog->GetHandle()));

  manager->Customizing(false);
}

TEST_F(BarMDITest, AnotherChildActivatedWithoutMaximizingRepaintsNoBar) {
  TMDIChildForm* first = NewChild();
  NewChild();
  TqxBarControl* menu = SizeMenu();
  ASSERT_FALSE(GetUpdateRect(menu->GetHandle(), nullptr, FALSE));
  SendMessageW(Frame->GetClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->GetHandle()), 0);
  ASSERT_EQ(TqxBarManager::ActiveMDIChild(), first->GetHandle());
  EXPECT_FALSE(GetUpdateRect(menu->GetHandle(), nullptr, FALSE));
  Maximize(first);
  EXPECT_NE(SystemMenuItem(), nullptr) << "a change of the bars still shows";
}

TEST_F(BarMDITest, ACopiedLinkListKeepsTheSystemMenuLinkFirstEvenWhenTheCopyFails) {
  Maximize(NewChild());
  TSystemMenuSubItem* system_menu = SystemMenuItem();
  ASSERT_NE(system_menu, nullptr);
  TqxBar* source = Manager->AddToolBar();
  for (const char16_t* caption : {u"Edit", u"View"}) {
    TqxBarItem* item = Manager->AddItem(TqxBarButton::StaticClass());
    item->SetCaption(caption);
    source->GetItemLinks()->Add(item);
  }
  Menu->GetItemLinks()->Assign(source->GetItemLinks());
  EXPECT_EQ(SystemMenuItem(), system_menu);
  EXPECT_EQ(Menu->GetItemLinks()->GetCount(), 3);
  EXPECT_EQ(Captions(Menu), u"Edit,View");

  // A list that refuses an item stops copying there, and still gets its system-menu link back.
  auto* owner = NewObject<TTestLinksOwner>(Frame, Manager);
  owner->Links->Add(system_menu);
  owner->Links->Add(source->GetItemLinks()->LinkAt(0)->GetItem());
  owner->Refused = source->GetItemLinks()->LinkAt(1)->GetItem();
  EXPECT_THROW(owner->Links->Assign(source->GetItemLinks()), EqxException);
  ASSERT_EQ(owner->Links->GetCount(), 2);
  EXPECT_EQ(owner->Links->LinkAt(0)->GetItem(), system_menu);
  EXPECT_EQ(owner->Links->LinkAt(1)->GetItem()->GetCaption(), u"Edit");
  owner->Free();
}

TEST_F(BarMDITest, TheChildsMainMenuMergesWhileTheChildIsMaximizedOrAlwaysWithAlwaysMerge) {
  TMDIChildForm* child = NewChild(true);
  child->Menu->SetVisible(true);
  EXPECT_EQ(Captions(Menu), u"File") << "an unmaximized child keeps its menu";
  Maximize(child);
  EXPECT_EQ(child->Menu->GetMergeData()->MergedWith, Menu);
  EXPECT_FALSE(child->Menu->GetVisible());
  EXPECT_NE(Captions(Menu).find(u"Window"), String::npos);
  Restore(child);
  EXPECT_EQ(child->Menu->GetMergeData()->MergedWith, nullptr);
  EXPECT_TRUE(child->Menu->GetVisible());
  EXPECT_EQ(Captions(Menu), u"File");

  Manager->SetAlwaysMerge(true);
  TMDIChildForm* other = NewChild(true);
  other->Menu->SetVisible(true);
  auto activate = [this](TForm* AChild) {
    SendMessageW(Frame->GetClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(AChild->GetHandle()), 0);
    Pump();
  };
  activate(child);
  activate(other);
  ASSERT_EQ(TqxBarManager::ActiveMDIChild(), other->GetHandle());
  EXPECT_FALSE(IsZoomed(other->GetHandle()));
  EXPECT_EQ(other->Menu->GetMergeData()->MergedWith, Menu) << "merged on activation";
  Maximize(other);
  Restore(other);
  EXPECT_EQ(other->Menu->GetMergeData()->MergedWith, Menu) << "restoring keeps it merged";
  // Another child taking the activation takes the main menu from it.
  activate(child);
  EXPECT_EQ(other->Menu->GetMergeData()->MergedWith, nullptr);
  EXPECT_TRUE(other->Menu->GetVisible());
}

// A child whose main menu merges on activation hides that menu; what the application does on the
// change (here it moves the child) stays on screen, while the child keeps the bounds it had.
TEST_F(BarMDITest, HidingAMergedMenuWritesTheChildsBoundsBackWithoutMovingItsWindow) {
  Manager->SetAlwaysMerge(true);
  TMDIChildForm* child = NewChild(true);
  child->Menu->SetVisible(true);
  Pump();
  const TRect bounds = child->GetBoundsRect();
  child->Bars->SetOnBarVisibleChange(
      [child](TqxBarManager*, TqxBar*) { child->SetBounds(40, 30, 260, 180); });
  SendMessageW(Frame->GetClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->GetHandle()), 0);
  Pump();
  ASSERT_EQ(child->Menu->GetMergeData()->MergedWith, Menu);
  child->Bars->SetOnBarVisibleChange(nullptr);
  EXPECT_EQ(child->GetBoundsRect(), bounds);
  RECT window{};
  GetWindowRect(child->GetHandle(), &window);
  POINT origin{0, 0};
  ClientToScreen(Frame->GetClientHandle(), &origin);
  EXPECT_EQ(
      TRect(window.left - origin.x, window.top - origin.y, window.right - origin.x, window.bottom - origin.y),
      TRect(40, 30, 300, 210))
      << "the window stays where the application put it";
}

TEST_F(BarMDITest, TheMDIButtonsOfAMaximizedChild) {
  TMDIChildForm* child = NewChild();
  Maximize(child);
  TqxBarControl* bar = SizeMenu();
  ASSERT_TRUE(bar->HasMDIButtons());
  const TRect minimize = bar->GetMDIButtonRect(mdibMinimize);
  const TRect restore = bar->GetMDIButtonRect(mdibRestore);
  const TRect close = bar->GetMDIButtonRect(mdibClose);
  EXPECT_EQ(minimize.Width(), GetSystemMetrics(SM_CXMENUSIZE) - 2);
  EXPECT_EQ(minimize.Height(), GetSystemMetrics(SM_CYMENUSIZE) - 4);
  EXPECT_EQ(restore.Left, minimize.Right);
  EXPECT_EQ(close.Left, restore.Right + 2);
  EXPECT_EQ(close.Right, bar->GetClientWidth() - bar->GetMarkSizeIfAny());

  // Pressed, moved off and released elsewhere: nothing runs; back over it, it shows pressed.
  kx::win::InjectMouseMove(centre_of(bar, restore));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_TRUE(MDIButtonPressed) << "keys are dropped meanwhile";
  kx::win::InjectMouseMove(centre_of(bar, minimize));
  Pump();
  TMDIRecordingPainter::Drawn.clear();
  kx::win::InjectMouseMove(centre_of(bar, restore));
  Pump();
  ASSERT_FALSE(TMDIRecordingPainter::Drawn.empty());
  EXPECT_EQ(TMDIRecordingPainter::Drawn[1], (std::pair<int, int>{mdibRestore, 4}));
  kx::win::InjectMouseMove(centre_of(bar, minimize));
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_FALSE(MDIButtonPressed);
  EXPECT_TRUE(IsZoomed(child->GetHandle()));

  // A minimize the child's system menu greys is drawn disabled and takes no press.
  EnableMenuItem(GetSystemMenu(child->GetHandle(), FALSE), SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
  TMDIRecordingPainter::Drawn.clear();
  bar->RedrawMDIButtons();
  ASSERT_EQ(TMDIRecordingPainter::Drawn.size(), 3u);
  EXPECT_EQ(TMDIRecordingPainter::Drawn[0], (std::pair<int, int>{mdibMinimize, 1}));
  kx::win::InjectClick(centre_of(bar, minimize));
  Pump();
  EXPECT_FALSE(IsIconic(child->GetHandle()));

  kx::win::InjectClick(centre_of(bar, restore));
  Pump();
  EXPECT_FALSE(IsZoomed(child->GetHandle()));
  EXPECT_FALSE(bar->HasMDIButtons());
}

// A child restored by the program while an MDI button is held takes the buttons away: the release
// still ends the press, so the keyboard and the mouse are free again, and runs no command.
TEST_F(BarMDITest, APressWhoseButtonsGoWithARestoredChildEndsOnTheRelease) {
  TMDIChildForm* child = NewChild();
  Maximize(child);
  TqxBarControl* bar = SizeMenu();
  kx::win::InjectMouseMove(centre_of(bar, bar->GetMDIButtonRect(mdibMinimize)));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  ASSERT_TRUE(MDIButtonPressed);
  Restore(child);
  ASSERT_FALSE(bar->ShowsMDIButtons());
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_FALSE(MDIButtonPressed) << "every key would still be dropped";
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(IsIconic(child->GetHandle()));
}

// With a painter that draws for the fader, the hot MDI button fades in and the one the mouse left
// fades out, between pictures the painter drew in the normal and the hot state.
TEST_F(BarMDITest, TheHotMDIButtonFadesWithAPainterThatCanFade) {
  // The mouse may rest where an earlier test left it, on a button of the bar about to be made.
  kx::win::InjectMouseMove(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
  Pump();
  TqxFader* fader = qxFaderInstance();
  fader->SetState(fasEnabled);
  TMDIChildForm* child = NewChild();
  Maximize(child);
  TqxBarControl* bar = SizeMenu();
  auto* painter = NewObject<TMDIFadingPainter>(nullptr);
  bar->SetPainter(painter);
  TqxBarControlMDIButtonFadingHelper* minimize = bar->GetMDIButtonFadingHelper(mdibMinimize);
  TqxBarControlMDIButtonFadingHelper* restore = bar->GetMDIButtonFadingHelper(mdibRestore);
  TMDIRecordingPainter::Drawn.clear();
  kx::win::InjectMouseMove(centre_of(bar, bar->GetMDIButtonRect(mdibMinimize)));
  Pump();
  EXPECT_FALSE(minimize->IsEmpty());
  ASSERT_GE(TMDIRecordingPainter::Drawn.size(), 2u);
  EXPECT_EQ(TMDIRecordingPainter::Drawn[0], (std::pair<int, int>{mdibMinimize, 0}));
  EXPECT_EQ(TMDIRecordingPainter::Drawn[1], (std::pair<int, int>{mdibMinimize, 2}));
  kx::win::InjectMouseMove(centre_of(bar, bar->GetMDIButtonRect(mdibRestore)));
  Pump();
  EXPECT_FALSE(restore->IsEmpty()) << "the new hot button fades in";
  EXPECT_FALSE(minimize->IsEmpty()) << "the old one fades out";
  bar->SetPainter(nullptr);
  fader->Clear();
  painter->Free();
  fader->SetState(fasDefault);
}

// The flat look lays the MDI button's glyph on the face of the button's state: black on the hot
// face, grey and flat on a disabled button.
TEST_F(BarMDITest, TheFlatMDIButtonsLayTheirGlyphOnTheStatesFace) {
  kx::win::InjectMouseMove(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
  Pump();
  TMDIChildForm* child = NewChild();
  Maximize(child);
  TqxBarControl* bar = SizeMenu();
  auto* painter = NewObject<TqxBarFlatPainter>(nullptr);
  bar->SetPainter(painter);
  const TRect minimize = bar->GetMDIButtonRect(mdibMinimize);
  // How many pixels of the button show each colour.
  auto count = [&](COLORREF AColor) {
    RedrawWindow(bar->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    HDC dc = GetDC(bar->GetHandle());
    int n = 0;
    for (int y = minimize.Top; y < minimize.Bottom; ++y)
      for (int x = minimize.Left; x < minimize.Right; ++x)
        if (GetPixel(dc, x, y) == AColor) ++n;
    ReleaseDC(bar->GetHandle(), dc);
    return n;
  };
  kx::win::InjectMouseMove(centre_of(bar, minimize));
  Pump();
  LOGBRUSH hot{};
  GetObjectW(bar->GetToolbarSelBrush(), sizeof(hot), &hot);
  const int face = (minimize.Width() - 2) * (minimize.Height() - 2);
  EXPECT_GT(count(hot.lbColor), face / 2) << "the hot face around the glyph";
  EXPECT_GT(count(GetSysColor(COLOR_BTNTEXT)), 0) << "the glyph";

  kx::win::InjectMouseMove(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
  Pump();
  EnableMenuItem(GetSystemMenu(child->GetHandle(), FALSE), SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_GT(count(GetSysColor(COLOR_GRAYTEXT)), 0) << "the disabled glyph";
  EXPECT_EQ(count(GetSysColor(COLOR_BTNHIGHLIGHT)), 0) << "no embossed light";
  bar->SetPainter(nullptr);
  painter->Free();
}

// The keyboard on the main menu starts at its first title, not at the maximized child's system menu
// that leads it.
TEST_F(BarMDITest, TheKeyboardOnTheMainMenuPassesOverTheChildsSystemMenu) {
  TMDIChildForm* child = NewChild();
  Maximize(child);
  TqxBarControl* bar = SizeMenu();
  ASSERT_NE(SystemMenuItem(), nullptr);
  bar->BarGetFocus(nullptr);
  ASSERT_NE(bar->GetSelectedControl(), nullptr);
  EXPECT_EQ(bar->GetSelectedControl()->GetItem()->GetCaption(), u"File");
  bar->HideAll(bcrCancel);
}

// Steps of a drag, one per input the drag loop has read (the loop runs inside the press).
constexpr UINT kMDIDragTick = WM_APP + 0x106;
std::vector<std::function<void()>> mdi_drag_steps;
HWND mdi_drag_capture = nullptr;

LRESULT run_mdi_drag_step(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && mdi_drag_capture != nullptr) {
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
      PostMessageW(mdi_drag_capture, kMDIDragTick, 0, 0);
    } else if (msg->message == kMDIDragTick && GetCapture() == mdi_drag_capture && !mdi_drag_steps.empty()) {
      const std::function<void()> step = mdi_drag_steps.front();
      mdi_drag_steps.erase(mdi_drag_steps.begin());
      step();
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

// A link dragged across the maximized child's icon at design time leaves the child's system menu
// closed: nothing can be dropped into it.
TEST_F(BarMDITest, ADragOverTheChildsIconKeepsItsSystemMenuClosed) {
  TMDIChildForm* child = NewChild();
  Maximize(child);
  TqxBarControl* bar = SizeMenu();
  TSystemMenuSubItem* system_menu = SystemMenuItem();
  ASSERT_NE(system_menu, nullptr);
  Manager->SetDesigning(true, false);
  Pump();
  TqxBarItemLink* file = Menu->GetItemLinks()->LinkAt(1);
  TqxBarItemLink* icon = Menu->GetItemLinks()->LinkAt(0);
  const POINT start = centre_of(bar, file->GetItemRect());
  const POINT over_icon = centre_of(bar, icon->GetItemRect());
  kx::win::InjectMouseMove(start);
  Pump();
  bool opened = true;
  mdi_drag_capture = Manager->PopupOwnerWindow();
  mdi_drag_steps = {[&] { kx::win::InjectMouseMove(over_icon); },
                    [&] {
                      opened = system_menu->GetItemLinks()->GetBarControl() != nullptr;
                      kx::win::InjectMouseMove(start);
                    },
                    [] { kx::win::InjectMouseButton(VK_LBUTTON, false); }};
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_mdi_drag_step, nullptr, GetCurrentThreadId());
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Manager->PerformItemDrag(file->GetItem(), file);
  UnhookWindowsHookEx(hook);
  mdi_drag_capture = nullptr;
  EXPECT_TRUE(mdi_drag_steps.empty()) << "the drag ended early";
  mdi_drag_steps.clear();
  Pump();
  EXPECT_FALSE(opened) << "the system menu stayed closed under the drag";
  EXPECT_FALSE(Manager->GetIsDragging());
  EXPECT_EQ(SystemMenuItem(), system_menu);
  EXPECT_EQ(Menu->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(Captions(Menu), u"File") << "the link stayed where it was";
  Manager->SetDesigning(false, false);
}

TEST_F(BarMDITest, TheCloseButtonAloneWithoutAMaximizedChild) {
  Menu->SetVisible(false);
  Manager->SetShowCloseButton(true);
  Menu->SetVisible(true);
  Pump();
  int clicks = 0;
  Manager->SetOnCloseButtonClick(TNotifyEvent([&clicks](TObject*) { ++clicks; }));
  TqxBarControl* bar = SizeMenu();
  ASSERT_TRUE(bar->ShowsMDIButtons());
  EXPECT_FALSE(bar->HasMDIButtons());
  const TRect close = bar->GetMDIButtonRect(mdibClose);
  EXPECT_EQ(close.Right, bar->GetClientWidth() - bar->GetMarkSizeIfAny());
  TMDIRecordingPainter::Drawn.clear();
  bar->RedrawMDIButtons();
  EXPECT_EQ(TMDIRecordingPainter::Drawn, (std::vector<std::pair<int, int>>{{mdibClose, 0}}));
  kx::win::InjectClick(centre_of(bar, close));
  Pump();
  EXPECT_EQ(clicks, 1);
}

// The MDI buttons are the bar's client area, not its grip: a double click on the close button
// clicks it twice and leaves the menu bar docked.
TEST_F(BarMDITest, ADoubleClickOnTheCloseButtonLeavesTheMenuBarDocked) {
  Menu->SetVisible(false);
  Manager->SetShowCloseButton(true);
  Menu->SetVisible(true);
  Pump();
  int clicks = 0;
  Manager->SetOnCloseButtonClick(TNotifyEvent([&clicks](TObject*) { ++clicks; }));
  TqxBarControl* bar = SizeMenu();
  const POINT close = centre_of(bar, bar->GetMDIButtonRect(mdibClose));
  EXPECT_EQ(SendMessageW(bar->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLIENT);
  EXPECT_EQ(bar->GetHitTest(), 0);
  kx::win::InjectClick(close);
  kx::win::InjectClick(close);
  Pump();
  EXPECT_EQ(Menu->GetDockingStyle(), dsTop);
  EXPECT_GE(clicks, 1);
}

TEST_F(BarMDITest, FormsOfAControlInAnMDIChild) {
  TMDIChildForm* child = NewChild();
  auto* panel = NewObject<TPanel>(child);
  panel->SetParent(child);
  EXPECT_EQ(qxBarFormOfControl(panel, qxBarMDIChildForm), child);
  EXPECT_EQ(qxBarFormOfControl(panel, qxBarTopLevelForm), Frame);
}

// --- merging managers -------------------------------------------------------------------------------

class BarManagerMergeTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 400);
    Form->Show();
    Child = NewObject<TForm>(Application);
    Child->SetBounds(300, 300, 400, 300);
    Child->Show();
    Main = NewObject<TqxBarManager>(Form);
    Other = NewObject<TqxBarManager>(Child);
    Pump();
  }
  TqxBar* NewBar(TqxBarManager* AManager, const String& ACaption, const String& AItemCaption) {
    TqxBar* bar = AManager->GetBars()->Add();
    bar->SetCaption(ACaption);
    bar->SetDockingStyle(dsTop);
    TqxBarItem* item = AManager->AddItem(TqxBarButton::StaticClass());
    item->SetCaption(AItemCaption);
    bar->GetItemLinks()->Add(item);
    bar->SetVisible(true);
    return bar;
  }
  static int LinkCount(TqxBar* ABar) { return ABar->GetItemLinks()->GetCount(); }
  TForm* Child = nullptr;
  TqxBarManager* Main = nullptr;
  TqxBarManager* Other = nullptr;
};

class TRecordingMergeHandler : public IqxBarMergeOperationHandler {
public:
  void DoMergeOperation(TqxBarManager*, int AOperation, bool& AHandled) override {
    Operations.push_back(AOperation);
    AHandled = Handles;
  }
  std::vector<int> Operations;
  bool Handles = true;
};

TEST_F(BarManagerMergeTest, BarsOfTheSameCaptionMergeAndTheOthersGetNewBarsOnlyWhenAllowed) {
  TqxBar* standard = NewBar(Main, u"Standard", u"Open");
  TqxBar* childStandard = NewBar(Other, u"Standard", u"Print");
  TqxBar* childExtra = NewBar(Other, u"Extra", u"Zoom");
  TqxDockControl* top = Main->GetBuiltInDockControl(dsTop);
  Pump();

  Other->GetBars()->BarAt(0)->SetVisible(false);
  Main->Merge(Other, false);
  EXPECT_EQ(Main->GetBars()->GetCount(), 1) << "no caption match and no new bars: nothing changes";
  EXPECT_FALSE(childExtra->IsMerged());
  EXPECT_TRUE(childExtra->GetVisible());
  EXPECT_EQ(LinkCount(standard), 1) << "a hidden bar is not merged";

  childStandard->SetVisible(true);
  const int rows = top->GetRowCount();
  Main->Merge(Other, true);
  EXPECT_EQ(LinkCount(standard), 2);
  ASSERT_EQ(Main->GetBars()->GetCount(), 2);
  TqxBar* created = Main->GetBars()->BarAt(1);
  EXPECT_TRUE(created->GetMergeData()->CreatedByMerging);
  EXPECT_EQ(created->GetCaption(), u"Extra");
  EXPECT_EQ(created->GetDockingStyle(), dsTop);
  EXPECT_EQ(created->GetRow(), rows) << "in a new row at the bottom of the top dock";
  EXPECT_TRUE(created->GetVisible());
  EXPECT_EQ(LinkCount(created), 1);
  EXPECT_FALSE(childExtra->GetVisible());

  try {
    Main->Merge(Other, true);
    ADD_FAILURE() << "a second merge raises";
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"One of the toolbars of the specified bar manager is already merged");
  }
  EXPECT_EQ(Main->GetBars()->GetCount(), 2);

  Main->Unmerge(Other);
  EXPECT_EQ(Main->GetBars()->GetCount(), 1) << "the bar made by merging goes with its merged bar";
  EXPECT_EQ(LinkCount(standard), 1);
  EXPECT_TRUE(childExtra->GetVisible());
  EXPECT_TRUE(childStandard->GetVisible());
}

TEST_F(BarManagerMergeTest, ASaveDuringAMergeStoresTheLayoutAsItWasBeforeMerging) {
  Main->SetName(u"MainManager");
  Other->SetName(u"ChildManager");
  const std::pair<TqxBar*, const char16_t*> bars[] = {{NewBar(Main, u"Standard", u"Open"), u"OpenButton"},
                                                      {NewBar(Other, u"Standard", u"Print"), u"PrintButton"},
                                                      {NewBar(Other, u"Extra", u"Zoom"), u"ZoomButton"}};
  for (const auto& [bar, name] : bars) bar->GetItemLinks()->LinkAt(0)->GetItem()->SetName(name);
  Pump();
  Main->Merge(Other, true);
  ASSERT_EQ(Main->GetBars()->GetCount(), 2);
  ASSERT_EQ(LinkCount(bars[0].first), 2);
  ASSERT_TRUE(bars[1].first->IsMerged());
  ASSERT_FALSE(bars[1].first->GetVisible());

  auto save = [](TqxBarManager* AManager) {
    TMemoryStream stream;
    AManager->SaveToStream(&stream);
    return std::string(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize()));
  };
  // The value of a key in the section whose name ends with ASection.
  auto value = [](const std::string& AText, const std::string& ASection, const std::string& AKey) {
    std::size_t at = AText.find(ASection + "]\r\n");
    if (at == std::string::npos) return std::string("(no section)");
    const std::size_t end = AText.find('[', at);
    at = AText.find("\r\n" + AKey + "=", at);
    if (at == std::string::npos || at > end) return std::string("(no key)");
    at += AKey.size() + 3;
    return AText.substr(at, AText.find("\r\n", at) - at);
  };
  const std::string main = save(Main);
  EXPECT_EQ(value(main, "Main", "BarCount"), "1") << "the bar made by merging is not stored";
  EXPECT_EQ(value(main, "Bar0", "ItemLinkCount"), "1");
  EXPECT_EQ(value(main, "Bar0.ItemLink0", "ItemName"), "OpenButton");
  EXPECT_EQ(main.find("Print"), std::string::npos);
  EXPECT_EQ(main.find("Zoom"), std::string::npos);
  EXPECT_EQ(main.find("Extra"), std::string::npos);

  const std::string child = save(Other);
  EXPECT_EQ(value(child, "Main", "BarCount"), "2");
  EXPECT_EQ(value(child, "Bar0", "Visible"), "1") << "shown before merging";
  EXPECT_EQ(value(child, "Bar1", "Visible"), "1");
  EXPECT_EQ(value(child, "Bar1.ItemLink0", "ItemName"), "ZoomButton");
}

// Customizing shows every bar unmerged and merges them again afterwards; a bar freed in between
// is merged no more, and a new bar that takes its place in memory is not taken for it.
TEST_F(BarManagerMergeTest, ABarFreedWhileCustomizingIsNotMergedAgain) {
  TqxBar* standard = NewBar(Main, u"Standard", u"Open");
  TqxBar* childStandard = NewBar(Other, u"Standard", u"Print");
  TqxBar* childExtra = NewBar(Main, u"Extra", u"Zoom");
  standard->Merge(childExtra);
  Main->Merge(Other, false);
  ASSERT_EQ(LinkCount(standard), 3);
  Main->Customizing(true);
  Pump();
  EXPECT_EQ(LinkCount(standard), 1);
  TqxBarMergeData* data = standard->GetMergeData();
  ASSERT_EQ(data->SavedMergedBarCount(), 2);
  childStandard->Free();
  ASSERT_EQ(data->SavedMergedBarCount(), 1);
  EXPECT_EQ(data->SavedMergedBar(0), childExtra);
  EXPECT_THROW(data->SavedMergedBar(1), EListError);
  TqxBar* fresh = NewBar(Other, u"Fresh", u"Find");
  Main->Customizing(false);
  Pump();
  EXPECT_EQ(data->SavedMergedBarCount(), 0);
  EXPECT_FALSE(fresh->IsMerged());
  EXPECT_TRUE(fresh->GetVisible());
  EXPECT_EQ(LinkCount(standard), 2) << "the bar that is still there is merged again";
  EXPECT_EQ(childExtra->GetMergeData()->MergedWith, standard);
}

// While the main form customizes, its bars show unmerged: a bar of its own merged into another
// gets its visibility back; a child form's merged bar stays off the child form.
TEST_F(BarManagerMergeTest, CustomizingGivesVisibilityBackOnlyToTheManagersOwnMergedBars) {
  TqxBar* standard = NewBar(Main, u"Standard", u"Open");
  TqxBar* extra = NewBar(Main, u"Extra", u"Zoom");
  TqxBar* childStandard = NewBar(Other, u"Standard", u"Print");
  standard->Merge(extra);
  Main->Merge(Other, false);
  Pump();
  ASSERT_FALSE(extra->GetVisible());
  ASSERT_FALSE(childStandard->GetVisible());
  Main->Customizing(true);
  Pump();
  EXPECT_EQ(LinkCount(standard), 1);
  EXPECT_TRUE(extra->GetVisible());
  EXPECT_FALSE(childStandard->GetVisible()) << "the child's bar stays off the child form";
  EXPECT_EQ(childStandard->GetControl(), nullptr);
  Main->Customizing(false);
  Pump();
  EXPECT_EQ(LinkCount(standard), 3);
  EXPECT_FALSE(extra->GetVisible());
  EXPECT_FALSE(childStandard->GetVisible());
  Main->Unmerge(Other);
  EXPECT_TRUE(childStandard->GetVisible()) << "the visibility it had before merging";
}

// A layout read into a merged bar leaves it merged into nothing: the host lets go of it and its
// links, so the child form can go and the main form customize afterwards.
// Unmerge takes back the bars of the manager it names, and only those: naming no manager takes
// back nothing.
TEST_F(BarManagerMergeTest, UnmergeTakesBackOnlyTheNamedManagersBars) {
  auto* third = NewObject<TForm>(Application);
  third->Show();
  auto* thirdManager = NewObject<TqxBarManager>(third);
  TqxBar* standard = NewBar(Main, u"Standard", u"Open");
  TqxBar* childStandard = NewBar(Other, u"Standard", u"Print");
  TqxBar* thirdStandard = NewBar(thirdManager, u"Standard", u"Mail");
  Pump();
  Main->Merge(Other, false);
  Main->Merge(thirdManager, false);
  ASSERT_EQ(LinkCount(standard), 3);

  Main->Unmerge(nullptr);
  EXPECT_EQ(LinkCount(standard), 3);
  EXPECT_EQ(childStandard->GetMergeData()->MergedWith, standard);
  EXPECT_EQ(thirdStandard->GetMergeData()->MergedWith, standard);
  EXPECT_FALSE(childStandard->GetVisible());
  EXPECT_FALSE(thirdStandard->GetVisible());

  Main->Unmerge(Other);
  ASSERT_EQ(LinkCount(standard), 2);
  EXPECT_EQ(childStandard->GetMergeData()->MergedWith, nullptr);
  EXPECT_TRUE(childStandard->GetVisible());
  EXPECT_EQ(thirdStandard->GetMergeData()->MergedWith, standard);
  EXPECT_FALSE(thirdStandard->GetVisible());
  EXPECT_EQ(standard->GetItemLinks()->LinkAt(1)->GetItem()->GetCaption(), u"Mail");
}

TEST_F(BarManagerMergeTest, ReadingAMergedBarsLayoutUnmergesIt) {
  Other->SetName(u"ChildManager");
  TqxBar* standard = NewBar(Main, u"Standard", u"Open");
  TqxBar* childStandard = NewBar(Other, u"Standard", u"Print");
  childStandard->GetItemLinks()->LinkAt(0)->GetItem()->SetName(u"PrintButton");
  Pump();
  TMemoryStream stream;
  Other->SaveToStream(&stream);
  Main->Merge(Other, false);
  ASSERT_EQ(LinkCount(standard), 2);
  stream.SetPosition(0);
  Other->LoadFromStream(&stream);
  Pump();
  EXPECT_EQ(childStandard->GetMergeData()->MergedWith, nullptr);
  EXPECT_TRUE(standard->GetMergeData()->MergedBars.empty());
  EXPECT_EQ(LinkCount(standard), 1) << "the host dropped the child's links";
  EXPECT_TRUE(childStandard->GetVisible()) << "as the layout stored it";
  EXPECT_EQ(LinkCount(childStandard), 1);

  Child->Free();
  Pump();
  Main->Customizing(true);
  Pump();
  EXPECT_EQ(LinkCount(standard), 1);
  Main->Customizing(false);
  Pump();
  EXPECT_EQ(LinkCount(standard), 1);
}

TEST_F(BarManagerMergeTest, AMergeHandlerThatTakesTheOperationLeavesTheBarsAlone) {
  TqxBar* standard = NewBar(Main, u"Standard", u"Open");
  NewBar(Other, u"Standard", u"Print");
  TRecordingMergeHandler handler;
  Main->AddMergeOperationHandler(&handler);
  Main->Merge(Other, true);
  Main->Unmerge(Other);
  EXPECT_EQ(handler.Operations, (std::vector<int>{0, 1}));
  EXPECT_EQ(LinkCount(standard), 1);
  EXPECT_EQ(Main->GetBars()->GetCount(), 1);
  Main->RemoveMergeOperationHandler(&handler);
  Main->Merge(Other, false);
  EXPECT_EQ(LinkCount(standard), 2);
}

TEST_F(BarManagerMergeTest, OnMenuMergeLetsTheApplicationMergeAndTheChildsMenuStepsAside) {
  TqxBar* menu = Main->AddToolBar(true);
  TqxBar* childMenu = Other->AddToolBar(true);
  std::vector<bool> calls;
  Main->SetOnMenuMerge(TqxBarMergeEvent(
      [&calls](TqxBarManager*, TqxBarManager*, bool AAddItems) { calls.push_back(AAddItems); }));
  Main->MergeMainMenus(Other, 0);
  EXPECT_FALSE(childMenu->GetVisible());
  EXPECT_EQ(childMenu->GetMergeData()->MergedWith, menu);
  Main->MergeMainMenus(Other, 1);
  EXPECT_TRUE(childMenu->GetVisible());
  EXPECT_EQ(childMenu->GetMergeData()->MergedWith, nullptr);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

// --- customizing a manager of an MDI child -------------------------------------------------------

using BarMDICustomizingTest = BarsTest;

// The customization dialog disables the child whose manager it customizes, and a disabled child
// lets the mouse through to the frame; a click on the child's toolbar still reaches the toolbar
// and selects the button it hits.
TEST_F(BarMDICustomizingTest, AClickOnTheCustomizedChildsToolbarSelectsItsButton) {
  TMDIFrameForm* frame = nullptr;
  Application->CreateForm(frame);
  TMDIChildForm::WithBars = false;
  auto* child = NewObject<TMDIChildForm>(Application);
  auto* manager = NewObject<TqxBarManager>(child);
  TqxBar* bar = manager->AddToolBar();
  TqxBarItem* button = manager->AddItem(TqxBarButton::StaticClass());
  button->SetCaption(u"Open");
  bar->GetItemLinks()->Add(button);
  Pump();
  manager->Customizing(true);
  Pump();
  ASSERT_FALSE(IsWindowEnabled(child->GetHandle()));
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(0);
  kx::win::InjectClick(centre_of(bar->GetControl(), link->GetItemRect()));
  Pump();
  EXPECT_EQ(qxBarDesignControllerInstance()->GetLastSelectedItem(), static_cast<IqxBarSelectableItem*>(link));
  manager->Customizing(false);
  Pump();
}

} // namespace
