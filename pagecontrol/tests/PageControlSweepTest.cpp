// Every event the page control and the tab control raise on their users' path, each as a program
// builds it, and at each one a handler that frees, hides or waits (testing/EventSweep.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/qxCustomHint.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "testing/SweepScripts.h"

namespace {

using kx::testing::RecordSweep;
using kx::testing::RunSweep;
using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepFixture;
using kx::testing::TSweepScript;
using kx::testing::TSweepStep;
using kx::testing::sweep::Click;
using kx::testing::sweep::KeyStep;
using kx::testing::sweep::MoveTo;
using kx::testing::sweep::ScreenPoint;
using kx::testing::sweep::Step;
using kx::testing::sweep::TControlScript;

// A tab control as a program declares its own: the events published, so a form sets them. It asks
// only the plain question before a tab closes, the selected tab's (the page control asks the extended
// one for any tab): with OnCanCloseEx unpublished, no hook of the sweep takes its place.
class TSweptTabControl : public TkxCustomTabControl {
  KX_CLASS(TSweptTabControl, TkxCustomTabControl)
  using TkxCustomTabControl::TkxCustomTabControl;
};
KX_CLASS_INFO(TSweptTabControl) {
  using P = TSweptTabControl;
  C.Property(u"OnCanClose", &P::GetOnCanClose, &P::SetOnCanClose);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnChanging", &P::GetOnChanging, &P::SetOnChanging);
  C.Property(u"OnDrawTab", &P::GetOnDrawTab, &P::SetOnDrawTab);
  C.Property(u"OnDrawTabEx", &P::GetOnDrawTabEx, &P::SetOnDrawTabEx);
  C.Property(u"OnGetImageIndex", &P::GetOnGetImageIndex, &P::SetOnGetImageIndex);
  C.Property(u"OnGetTabHint", &P::GetOnGetTabHint, &P::SetOnGetTabHint);
  C.Property(u"OnNewTabButtonClick", &P::GetOnNewTabButtonClick, &P::SetOnNewTabButtonClick);
  C.Property(u"OnNewTabCreate", &P::GetOnNewTabCreate, &P::SetOnNewTabCreate);
  C.Property(u"OnPaintDragImage", &P::GetOnPaintDragImage, &P::SetOnPaintDragImage);
}

// Three small pictures for the tabs, owned by the form.
TCustomImageList* NewTabImages(TForm* AForm) {
  auto* images = NewObject<TCustomImageList>(AForm);
  for (TColor colour : {clRed, clGreen, clBlue}) {
    auto image = kx::graphics_test::SolidBitmap(16, 16, colour);
    images->AddMasked(image.get(), clNone);
  }
  return images;
}

// What a program sets on either control: pictures, close buttons on the tabs and in the navigator,
// the go-to button, hot tracking, closing by the middle button and tabs dragged to other places.
void SetUpTabs(TkxCustomTabControlProperties* AProperties, TCustomImageList* AImages) {
  AProperties->SetImages(AImages);
  AProperties->SetCloseButtonMode(cbmEveryTab);
  AProperties->SetOptions(kxPCDefaultOptions + pcoCloseButton + pcoGoDialog);
  AProperties->SetHotTrack(true);
  AProperties->SetCloseTabWithMiddleClick(true);
  AProperties->SetAllowTabDragDrop(true);
}

TkxPageControl* NewSweptPageControl(TForm* AForm, int APages = 8) {
  auto* control = NewObject<TkxPageControl>(AForm);
  control->SetBounds(10, 10, 300, 200);
  // Sized with its form, as a program's main page control is.
  control->SetAnchors({akLeft, akTop, akRight, akBottom});
  control->SetParent(AForm);
  TCustomImageList* images = NewTabImages(AForm);
  for (int i = 0; i < APages; ++i) {
    auto* page = NewObject<TkxTabSheet>(AForm);
    page->SetName(u"Page" + IntToStr(i));
    page->SetCaption(u"Page " + IntToStr(i));
    page->SetImageIndex(i % 3);
    page->SetPageControl(control);
  }
  SetUpTabs(control->GetProperties(), images);
  return control;
}

TSweptTabControl* NewSweptTabControl(TForm* AForm) {
  auto* control = NewObject<TSweptTabControl>(AForm);
  control->SetBounds(10, 10, 300, 200);
  control->SetAnchors({akLeft, akTop, akRight, akBottom});
  control->SetParent(AForm);
  TkxCustomTabControlProperties* properties = control->GetProperties();
  for (int i = 0; i < 8; ++i) {
    const int index = properties->GetTabs()->Add(u"Tab " + IntToStr(i));
    properties->GetTabs()->GetTabs(index)->SetImageIndex(i % 3);
  }
  properties->SetTabIndex(0);
  SetUpTabs(properties, NewTabImages(AForm));
  return control;
}

// The control's parts where they stand when the step runs: tabs close, scroll and move on the way.
// Once the control is gone (a scene's handler freed it) the steps give no input.
class TLiveTabs {
public:
  explicit TLiveTabs(TkxCustomTabControl* AControl)
      : FControl(AControl), FWatch(std::make_shared<detail::component_watch>(AControl)) {}

  TkxCustomTabControl* Control() const { return FWatch->alive() ? FControl : nullptr; }

  // The middle of the tab shown at AVisibleIndex, or of the selected one (-1).
  std::optional<POINT> Tab(int AVisibleIndex) const {
    TkxTabViewInfo* tab = TabInfo(AVisibleIndex);
    if (!tab) return std::nullopt;
    return Screen(tab->GetVisibleRect().CenterPoint());
  }
  std::optional<POINT> CloseButton(int AVisibleIndex) const {
    TkxTabViewInfo* tab = TabInfo(AVisibleIndex);
    if (!tab || !tab->GetCloseButtonInfo()) return std::nullopt;
    return Screen(tab->GetCloseButtonInfo()->AbsoluteBounds().CenterPoint());
  }
  std::optional<POINT> Navigator(TkxPCNavigatorButton AButton) const {
    TkxCustomTabControl* control = Control();
    if (!control) return std::nullopt;
    TkxPCNavigatorButtonViewInfo* button = control->GetViewInfo()->GetNavigatorButtonInfo(AButton);
    if (!button) return std::nullopt;
    return Screen(button->AbsoluteBounds().CenterPoint());
  }
  std::optional<POINT> NewButton() const {
    TkxCustomTabControl* control = Control();
    TkxTab* tab = control ? control->GetProperties()->GetNewButton() : nullptr;
    TkxTabViewInfo* button = tab ? tab->GetViewInfo() : nullptr;
    if (!button || button->GetVisibleRect().IsEmpty()) return std::nullopt;
    return Screen(button->GetVisibleRect().CenterPoint());
  }
  // The program's button in the header.
  std::optional<POINT> HeaderButton() const {
    TkxCustomTabControl* control = Control();
    if (!control) return std::nullopt;
    TkxCustomTabControlViewInfo* info = control->GetViewInfo();
    for (int i = 0; i < info->GetNavigatorButtonCount(); ++i)
      if (dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(i)))
        return Screen(info->GetNavigatorButtonInfos(i)->AbsoluteBounds().CenterPoint());
    return std::nullopt;
  }
  // The program's button on the tab shown at AVisibleIndex.
  std::optional<POINT> TabButton(int AVisibleIndex) const {
    TkxTabViewInfo* tab = TabInfo(AVisibleIndex);
    if (!tab) return std::nullopt;
    for (int i = 0; i < tab->FButtonInfos->GetCount(); ++i)
      if (dynamic_cast<TkxPCTabButtonViewInfo*>(tab->FButtonInfos->GetItem(i)))
        return Screen(tab->FButtonInfos->GetItem(i)->AbsoluteBounds().CenterPoint());
    return std::nullopt;
  }
  // The visible indexes of the first and the last tab the strip shows, -1 for none.
  std::pair<int, int> Shown() const {
    TkxCustomTabControl* control = Control();
    if (!control) return {-1, -1};
    return {control->GetViewInfo()->FFirstTabVisibleIndex, control->GetViewInfo()->FLastTabVisibleIndex};
  }
  int SelectedVisibleIndex() const {
    TkxCustomTabControl* control = Control();
    if (!control) return -1;
    const int index = control->GetProperties()->GetTabIndex();
    TkxTabs* tabs = control->GetProperties()->GetTabs();
    return index >= 0 && index < tabs->GetCount() ? tabs->GetTabs(index)->GetVisibleIndex() : -1;
  }

private:
  TkxTabViewInfo* TabInfo(int AVisibleIndex) const {
    TkxCustomTabControl* control = Control();
    if (!control) return nullptr;
    const int index = AVisibleIndex < 0 ? SelectedVisibleIndex() : AVisibleIndex;
    TkxTabsViewInfo* tabs = control->GetViewInfo()->GetTabsViewInfo();
    if (index < 0 || index >= tabs->ViewInfoCount()) return nullptr;
    TkxTabViewInfo* tab = tabs->GetViewInfo(index);
    return tab->GetVisibleRect().IsEmpty() ? nullptr : tab;
  }
  POINT Screen(const TPoint& P) const {
    const TPoint p = FControl->ClientToScreen(P);
    return POINT{p.X, p.Y};
  }

  TkxCustomTabControl* FControl;
  std::shared_ptr<detail::component_watch> FWatch;
};

// Clicks the point when there is one.
void ClickAt(std::optional<POINT> APoint, UINT AButton = VK_LBUTTON) {
  if (APoint) Click(*APoint, AButton);
}

// The go-to button's menu, and what the keys queued behind the click do in its loop.
void GoMenu(const TLiveTabs& ATabs, std::initializer_list<UINT> AKeys) {
  const std::optional<POINT> button = ATabs.Navigator(nbGoDialog);
  if (!button) return;
  kx::win::InjectClick(*button);
  for (UINT key : AKeys) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
  SweepPump();
}

// The mouse moved off the tabs, well below them, and left there a while.
TSweepStep LeaveTabs(const TLiveTabs& ATabs) {
  return Step("the mouse leaves the tabs", [ATabs] {
    if (const std::optional<POINT> p = ATabs.Tab(0)) MoveTo({p->x, p->y + 120});
    SweepWait(500);
  });
}

// What users do to the tabs themselves, after the shared mouse and keyboard.
void TabSteps(TkxCustomTabControl* AControl, TSweepScript& AScript) {
  const TLiveTabs tabs(AControl);
  AScript.push_back(Step("a click on another tab", [tabs] { ClickAt(tabs.Tab(2)); }));
  AScript.push_back(Step("hot tracking over the tabs", [tabs] {
    for (int i = 0; i < 4; ++i)
      if (const std::optional<POINT> p = tabs.Tab(i)) MoveTo(*p);
    SweepWait(500);
    if (const std::optional<POINT> p = tabs.Tab(0)) MoveTo({p->x, p->y + 120});
  }));
  AScript.push_back(Step("a double click on a tab", [tabs] {
    const std::optional<POINT> p = tabs.Tab(1);
    ClickAt(p);
    ClickAt(p);
  }));
  AScript.push_back(Step("the active tab's close button", [tabs] { ClickAt(tabs.CloseButton(-1)); }));
  AScript.push_back(Step("a middle click on the active tab", [tabs] { ClickAt(tabs.Tab(-1), VK_MBUTTON); }));
  AScript.push_back(Step("the navigator's close button", [tabs] { ClickAt(tabs.Navigator(nbClose)); }));
  // The left arrow scrolls back the same way.
  AScript.push_back(Step("the navigator's right arrow held", [tabs] {
    const std::optional<POINT> p = tabs.Navigator(nbBottomRight);
    if (!p) return;
    MoveTo(*p);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    SweepPump();
    SweepWait(600);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    SweepPump();
  }));
  // Esc closes the menu as choosing does, without the change.
  AScript.push_back(Step("the go-to button, an entry chosen", [tabs] { GoMenu(tabs, {VK_DOWN, VK_DOWN, VK_RETURN}); }));
  // The arrow scrolled the tabs: the first one shown goes to the last one's place.
  AScript.push_back(Step("a tab dragged to another place", [tabs] {
    const auto [first, last] = tabs.Shown();
    const std::optional<POINT> from = tabs.Tab(first), to = tabs.Tab(last);
    if (first < 0 || first == last || !from || !to) return;
    MoveTo(*from);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    SweepPump();
    for (const POINT p : {POINT{from->x, from->y + 1}, POINT{from->x + 8, from->y + 1}, POINT{to->x + 10, to->y}})
      MoveTo(p);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    SweepPump();
  }));
}

// The keys of a focused tab control: the tab key in and out, accelerators, the keys that move the
// selection and those of the context menu. The editing keys of the shared keyboard take the same
// way through the control as any key it does not handle, and are left out.
void TabKeyboard(const TControlScript& AShared, TSweepScript& AScript) {
  const POINT at = AShared.At;
  AScript.push_back(Step("focused by a click", [at] { Click(at); }));
  AScript.push_back(KeyStep("Tab out", VK_TAB));
  AScript.push_back(KeyStep("Shift+Tab back", VK_TAB, {VK_SHIFT}));
  AScript.push_back(Step("letters", [] {
    kx::win::InjectText(u"p2");
    SweepPump();
  }));
  struct key {
    const char* Name;
    UINT Key;
    std::vector<UINT> Modifiers;
  };
  // Up and Down move as Left and Right do on tabs along the top, End as Home, Ctrl+Shift+Tab as
  // Ctrl+Tab.
  const key keys[] = {
      {"Left", VK_LEFT, {}}, {"Right", VK_RIGHT, {}}, {"Home", VK_HOME, {}}, {"Ctrl+Tab", VK_TAB, {VK_CONTROL}},
      {"Esc", VK_ESCAPE, {}},
  };
  for (const key& k : keys) AScript.push_back(KeyStep(k.Name, k.Key, k.Modifiers));
  AScript.push_back(Step("the application key, then Esc", [] {
    for (UINT key : {VK_APPS, VK_ESCAPE}) {
      kx::win::InjectKey(key, true);
      kx::win::InjectKey(key, false);
    }
    SweepPump();
  }));
  AScript.push_back(KeyStep("Tab out at the end", VK_TAB));
}

// The shared mouse on a tab: sizing, passing, every button, the wheel, colours and timers. Its
// middle click closes the active tab, as the tab steps' does; its double click is the tab steps'
// on a tab that was not active yet.
TSweepScript PageMouseScript(TComponent* AObject) {
  auto* control = static_cast<TkxCustomTabControl*>(AObject);
  const TPoint tab = control->GetViewInfo()->Tab(1)->GetVisibleRect().CenterPoint();
  const TControlScript shared(control, tab.X, tab.Y);
  TSweepScript script;
  shared.Mouse(script);
  std::erase_if(script, [](const TSweepStep& AStep) { return AStep.Name == "a double click"; });
  return script;
}

// The keys of the focused control, then what users do to the tabs themselves.
TSweepScript PageTabsScript(TComponent* AObject) {
  auto* control = static_cast<TkxCustomTabControl*>(AObject);
  const TPoint tab = control->GetViewInfo()->Tab(1)->GetVisibleRect().CenterPoint();
  const TControlScript shared(control, tab.X, tab.Y);
  TSweepScript script;
  TabKeyboard(shared, script);
  TabSteps(control, script);
  std::erase_if(script, [](const TSweepStep& AStep) { return AStep.Name == "a middle click on the active tab"; });
  return script;
}

class PageControlSweepTest : public pc_test::PageControlUnitsTest {};

// A page is visible while it is the active page; a program hides one by its tab.
void HidePage(TControl* AControl) {
  if (auto* page = dynamic_cast<TkxTabSheet*>(AControl))
    page->SetTabVisible(false);
  else
    AControl->SetVisible(false);
}

// The page control's script in two halves, each played in four parts: each part is its own test, and
// the parts play side by side.
class PageControlSweepParts : public PageControlSweepTest, public ::testing::WithParamInterface<int> {};

TEST_P(PageControlSweepParts, PageControl) {
  RunSweep({.Folder = "pagecontrol",
            .Name = "TkxPageControl",
            .Build = [](TForm* AForm) -> TComponent* { return NewSweptPageControl(AForm); },
            .Script = PageMouseScript,
            .Shard = GetParam(),
            .Shards = 4});
}

TEST_P(PageControlSweepParts, PageControlKeysAndTabs) {
  RunSweep({.Folder = "pagecontrol",
            .Name = "TkxPageControl, keys and tabs",
            .Build = [](TForm* AForm) -> TComponent* { return NewSweptPageControl(AForm); },
            .Script = PageTabsScript,
            .Hide = HidePage,
            .Shard = GetParam(),
            .Shards = 4});
}

INSTANTIATE_TEST_SUITE_P(Part, PageControlSweepParts, ::testing::Range(0, 4));

// A program whose handlers change the tabs while they are drawn and laid out: OnDrawTabEx marks the
// caption of the tab under the mouse, and OnGetImageIndex hides the tab it is asked about once the
// script has armed it (at a click on a tab and at the go-to button).
TEST_F(PageControlSweepTest, PageControlWhoseHandlersChangeItsTabs) {
  const auto armed = std::make_shared<bool>(false);
  const auto build = [armed](TForm* AForm) -> TComponent* {
    TkxPageControl* control = NewSweptPageControl(AForm);
    control->SetOnDrawTabEx(TkxDrawTabExEvent([control](TkxCustomTabControl*, TkxTab* ATab, TFont*) {
      const int index = ATab->GetIndex();
      if (!ATab->GetHotTrack() || index < 0 || index >= control->GetPageCount()) return;
      TkxTabSheet* page = control->GetPages(index);
      if (!page->GetCaption().ends_with(u"*")) page->SetCaption(page->GetCaption() + u"*");
    }));
    control->SetOnGetImageIndex(TkxGetTabImageEvent([control, armed](TObject*, int ATabIndex, int&) {
      if (!*armed || ATabIndex < 0 || ATabIndex >= control->GetPageCount()) return;
      *armed = false;
      control->GetPages(ATabIndex)->SetTabVisible(false);
    }));
    return control;
  };
  const auto script = [armed](TComponent* AObject) {
    const TLiveTabs tabs(static_cast<TkxCustomTabControl*>(AObject));
    TSweepScript steps;
    steps.push_back(Step("hot tracking over the tabs", [tabs] {
      for (int i = 0; i < 4; ++i)
        if (const std::optional<POINT> p = tabs.Tab(i)) MoveTo(*p);
      SweepWait(500);
    }));
    steps.push_back(Step("a click on a tab, one hidden as the tabs are laid out", [tabs, armed] {
      *armed = true;
      ClickAt(tabs.Tab(2));
      *armed = false;
    }));
    steps.push_back(Step("the go-to button, one hidden as its menu is made, an entry chosen", [tabs, armed] {
      *armed = true;
      GoMenu(tabs, {VK_DOWN, VK_DOWN, VK_RETURN});
      *armed = false;
    }));
    steps.push_back(LeaveTabs(tabs));
    return steps;
  };
  RunSweep({.Folder = "pagecontrol",
            .Name = "TkxPageControl, handlers that change its tabs",
            .Build = build,
            .Script = script,
            .Hide = HidePage});
}

// A page control with the options a program sets for its own look: tabs it draws itself, hints
// on the tabs and the new-tab button.
TEST_F(PageControlSweepTest, PageControlWithOwnerDrawnTabsHintsAndTheNewTabButton) {
  const auto build = [](TForm* AForm) -> TComponent* {
    TkxPageControl* control = NewSweptPageControl(AForm, 3);
    TkxCustomTabControlProperties* properties = control->GetProperties();
    properties->SetOwnerDraw(true);
    properties->SetShowTabHints(true);
    properties->SetNewButtonMode(nbmTab);
    return control;
  };
  const auto script = [](TComponent* AObject) {
    const TLiveTabs tabs(static_cast<TkxCustomTabControl*>(AObject));
    TSweepScript steps;
    steps.push_back(Step("the mouse rests on a tab, then on the new-tab button", [tabs] {
      for (const std::optional<POINT> p : {tabs.Tab(1), tabs.NewButton()}) {
        if (!p) continue;
        MoveTo(*p);
        SweepWait(1500);
      }
    }));
    steps.push_back(Step("a click on another tab", [tabs] { ClickAt(tabs.Tab(2)); }));
    steps.push_back(Step("the new-tab button clicked", [tabs] { ClickAt(tabs.NewButton()); }));
    steps.push_back(LeaveTabs(tabs));
    return steps;
  };
  RunSweep({.Folder = "pagecontrol",
            .Name = "TkxPageControl, owner-drawn tabs, hints and the new-tab button",
            .Build = build,
            .Script = script,
            .Hide = HidePage});
}

// A page control with the program's own buttons, one in the header and one on every tab, and hints
// on its tabs and buttons shown by a hint style controller of the form.
TEST_F(PageControlSweepTest, PageControlWithItsOwnButtonsAndAHintStyleController) {
  const auto build = [](TForm* AForm) -> TComponent* {
    TkxPageControl* control = NewSweptPageControl(AForm, 3);
    for (int i = 0; i < control->GetPageCount(); ++i)
      control->GetPages(i)->SetTabHint(u"What page " + IntToStr(i) + u" holds");
    TkxCustomTabControlProperties* properties = control->GetProperties();
    properties->SetShowTabHints(true);
    properties->SetShowButtonHints(true);
    TkxPCCustomButtons* custom = properties->GetCustomButtons();
    custom->SetMode(cbmEveryTab);
    for (const auto& [position, hint] :
         {std::pair{pcbpHeader, u"Pin the pages"}, {pcbpTabs, u"Pin this page"}}) {
      TkxPCButton* button = custom->GetButtons()->Add();
      button->SetPosition(position);
      button->SetHint(hint);
    }
    NewObject<TkxCustomHintStyleController>(AForm);
    return control;
  };
  const auto script = [](TComponent* AObject) {
    const TLiveTabs tabs(static_cast<TkxCustomTabControl*>(AObject));
    const auto rest = [](std::optional<POINT> APoint) {
      if (!APoint) return;
      MoveTo(*APoint);
      SweepWait(500);
    };
    TSweepScript steps;
    steps.push_back(Step("the mouse rests on a tab, then on its button", [tabs, rest] {
      rest(tabs.Tab(1));
      rest(tabs.TabButton(1));
    }));
    steps.push_back(
        Step("the mouse rests on the header button", [tabs, rest] { rest(tabs.HeaderButton()); }));
    steps.push_back(Step("the header button clicked", [tabs] { ClickAt(tabs.HeaderButton()); }));
    steps.push_back(Step("the button of another tab clicked", [tabs] { ClickAt(tabs.TabButton(1)); }));
    steps.push_back(LeaveTabs(tabs));
    return steps;
  };
  RunSweep({.Folder = "pagecontrol",
            .Name = "TkxPageControl, its own buttons and a hint style controller",
            .Build = build,
            .Script = script,
            .Hide = HidePage});
}

// A window a program docks into its page control, dragged by its docking kind: a form owned by the
// program's form. A form floats as its own window (any other control floats in a dock window the
// application owns).
TForm* NewDockableWindow(TForm* AForm) {
  auto* window = NewObject<TForm>(AForm);
  window->SetName(u"Docked");
  window->SetCaption(u"Docked");
  window->SetBounds(500, 400, 120, 90);
  window->SetDragKind(dkDock);
  window->SetDragMode(dmAutomatic);
  window->Show();
  return window;
}

// The docked window where it stands when the step runs: its tab while the page control holds it, its
// middle while it floats. Once it is gone (a scene's handler freed it) the steps give no input.
class TLiveDockedWindow {
public:
  TLiveDockedWindow(TkxPageControl* ASite, TControl* AWindow)
      : FTabs(ASite), FWindow(AWindow), FWatch(std::make_shared<detail::component_watch>(AWindow)) {}

  std::optional<POINT> Tab() const {
    if (!FWatch->alive()) return std::nullopt;
    auto* page = dynamic_cast<TkxTabSheet*>(FWindow->GetParent());
    if (!page || page->GetPageControl() != FTabs.Control() || page->GetTabIndex() < 0) return std::nullopt;
    return FTabs.Tab(page->GetTabIndex());
  }
  std::optional<POINT> Floating() const {
    if (!FWatch->alive() || FWindow->GetParent() || !FWindow->GetVisible()) return std::nullopt;
    return ScreenPoint(FWindow, FWindow->GetClientWidth() / 2, FWindow->GetClientHeight() / 2);
  }
  // The middle of the site's pages, while it lives.
  std::optional<POINT> Site() const {
    TkxCustomTabControl* site = FTabs.Control();
    if (!site) return std::nullopt;
    return ScreenPoint(site, site->GetWidth() / 2, site->GetHeight() / 2);
  }

private:
  TLiveTabs FTabs;
  TControl* FWindow;
  std::shared_ptr<detail::component_watch> FWatch;
};

// A press at AFrom dragged past the drag threshold to ATo, and released there.
void DragAndDrop(std::optional<POINT> AFrom, std::optional<POINT> ATo) {
  if (!AFrom || !ATo) return;
  MoveTo(*AFrom);
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  SweepPump();
  for (const POINT p : {POINT{AFrom->x, AFrom->y + 10}, *ATo, POINT{ATo->x + 4, ATo->y + 4}}) MoveTo(p);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  SweepPump();
}

// A page control that takes docked windows, each on a page of its own.
TComponent* BuildDockSite(TForm* AForm) {
  // Made before the page control, the window is met as the form's own (and not as a child of the
  // page it leaves).
  TForm* window = NewDockableWindow(AForm);
  TkxPageControl* control = NewSweptPageControl(AForm, 3);
  control->SetDockSite(true);
  window->ManualDock(control);
  return control;
}

// The window's tab dragged off to float, the window dragged back, its tab double-clicked to float it
// again.
TSweepScript DockSiteScript(TComponent* AObject) {
  auto* control = static_cast<TkxPageControl*>(AObject);
  const TLiveDockedWindow window(control, static_cast<TControl*>(control->GetOwner()->FindComponent(u"Docked")));
  // Off the form, where no window stands.
  const TPoint off = control->ClientToScreen({control->GetWidth() + 200, 60});
  TSweepScript steps;
  steps.push_back(Step("the docked window's tab dragged off the control and dropped", [window, off] {
    DragAndDrop(window.Tab(), POINT{off.X, off.Y});
  }));
  steps.push_back(Step("the floating window dragged back onto the page control", [window] {
    DragAndDrop(window.Floating(), window.Site());
  }));
  steps.push_back(Step("a double click on the docked window's tab", [window] {
    const std::optional<POINT> p = window.Tab();
    ClickAt(p);
    ClickAt(p);
  }));
  return steps;
}

TEST_P(PageControlSweepParts, PageControlAsADockSite) {
  RunSweep({.Folder = "pagecontrol",
            .Name = "TkxPageControl, a dock site",
            .Build = BuildDockSite,
            .Script = DockSiteScript,
            .Hide = HidePage,
            .Shard = GetParam(),
            .Shards = 4});
}

// The tab control lays out and paints its tabs as the page control does; its script keeps what
// takes another way through it: the selection, closing and moving of tabs that are no pages.
TSweepScript TabsOnlyScript(TComponent* AObject) {
  auto* control = static_cast<TkxCustomTabControl*>(AObject);
  TSweepScript steps;
  TabSteps(control, steps);
  const std::vector<std::string> own = {"a click on another tab", "the active tab's close button",
                                        "a middle click on the active tab", "the navigator's close button",
                                        "the go-to button, an entry chosen", "a tab dragged to another place"};
  std::erase_if(steps, [&](const TSweepStep& AStep) { return std::ranges::find(own, AStep.Name) == own.end(); });
  steps.insert(steps.begin() + 1, KeyStep("Right", VK_RIGHT));
  return steps;
}

class TabControlSweepParts : public PageControlSweepTest, public ::testing::WithParamInterface<int> {};

TEST_P(TabControlSweepParts, TabControl) {
  RunSweep({.Folder = "pagecontrol",
            .Name = "TkxCustomTabControl",
            .Build = [](TForm* AForm) -> TComponent* { return NewSweptTabControl(AForm); },
            .Script = TabsOnlyScript,
            .Shard = GetParam(),
            .Shards = 2});
}

INSTANTIATE_TEST_SUITE_P(Part, TabControlSweepParts, ::testing::Range(0, 2));

} // namespace
