// Handlers that free the form, the page control, hide it, run a modal loop or free a sibling from
// inside the events the page control and its sheets raise on the user's path.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "testing/HandlerScenes.h"

namespace {

using kx::testing::THandlerAct;
using kx::testing::THandlerCase;

class PageControlHandlerScenesTest : public pc_test::PageControlUnitsTest {
protected:
  // 300 by 200 at (10, 10) with three pages owned by the form, the first one active.
  static TkxPageControl* NewScenePageControl(TForm* AForm) {
    auto* control = NewObject<TkxPageControl>(AForm);
    control->SetBounds(10, 10, 300, 200);
    control->SetParent(AForm);
    pc_test::AddNumberedSheets(control, 3, AForm);
    Pump();
    return control;
  }
  static TkxPageControl* Control(TComponent* AControl) { return static_cast<TkxPageControl*>(AControl); }
  static void Click(POINT P) {
    kx::win::InjectClick(P);
    Pump();
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  static POINT Center(TkxPageControl* AControl, const TRect& ABounds) {
    return Screen(AControl, ABounds.CenterPoint());
  }
  static POINT HeaderButtonPoint(TkxPageControl* AControl) {
    TkxCustomTabControlViewInfo* info = Info(AControl);
    for (int i = 0; i < info->GetNavigatorButtonCount(); ++i)
      if (auto* button = dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(i)))
        return Center(AControl, button->AbsoluteBounds());
    ADD_FAILURE() << "no header button";
    return {};
  }
};

TEST_F(PageControlHandlerScenesTest, ThePageControlStopsWhenItsHandlerEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* { return NewScenePageControl(AForm); };
  const auto build_with = [](auto ASetUp) {
    return [ASetUp](TForm* AForm) -> TComponent* {
      TkxPageControl* control = NewScenePageControl(AForm);
      ASetUp(control);
      Pump();
      return control;
    };
  };
  const auto notify = [](void (TkxCustomTabControl::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (Control(AControl)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  const auto page_event = [](int APage, void (TkxTabSheet::*ASetter)(const TNotifyEvent&)) {
    return [APage, ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (Control(AControl)->GetPages(APage)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  const auto mouse = [](void (TControl::*ASetter)(const TMouseEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (Control(AControl)->*ASetter)(
          TMouseEvent([AHandler](TObject*, TMouseButton, TShiftState, int, int) { AHandler(); }));
    };
  };
  // From the first page to the second, whichever page is active.
  const auto click_second_tab = [](TComponent* AControl) {
    const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
    Click(first);
    Click(second);
  };
  // The selected tab takes the focus; the key goes to the next one.
  const auto right_key = [](TComponent* AControl) {
    Click(TabPoint(Control(AControl), 0));
    Key(VK_RIGHT);
  };
  const auto close_first_tab = [](TComponent* AControl) {
    TkxTabViewInfo* tab = Info(Control(AControl))->Tab(0);
    ASSERT_NE(tab->GetCloseButtonInfo(), nullptr);
    Click(Center(Control(AControl), tab->GetCloseButtonInfo()->AbsoluteBounds()));
  };
  const auto with_close_buttons = build_with(
      [](TkxPageControl* AControl) { AControl->GetProperties()->SetCloseButtonMode(cbmEveryTab); });
  const auto with_new_button =
      build_with([](TkxPageControl* AControl) { AControl->GetProperties()->SetNewButtonMode(nbmTab); });
  const THandlerCase cases[] = {
      {.Name = "OnChange from a click on a tab",
       .Build = build,
       .Hook = notify(&TkxCustomTabControl::SetOnChange),
       .Input = click_second_tab},
      {.Name = "OnChange from an arrow key",
       .Build = build,
       .Hook = notify(&TkxCustomTabControl::SetOnChange),
       .Input = right_key},
      {.Name = "OnChanging from a click on a tab",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnChanging(
                 TkxTabChangingEvent([AHandler](TObject*, bool&) { AHandler(); }));
           },
       .Input = click_second_tab},
      {.Name = "OnPageChanging from a click on a tab",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnPageChanging(
                 TkxPageChangingEvent([AHandler](TObject*, TkxTabSheet*, bool&) { AHandler(); }));
           },
       .Input = click_second_tab},
      {.Name = "the old page's OnHide from a click on a tab",
       .Build = build,
       .Hook = page_event(0, &TkxTabSheet::SetOnHide),
       .Input = click_second_tab},
      {.Name = "the new page's OnShow from a click on a tab",
       .Build = build,
       .Hook = page_event(1, &TkxTabSheet::SetOnShow),
       .Input = click_second_tab},
      {.Name = "the old page's OnHide ending the page that shows next",
       .Build = [](TForm* AForm) -> TComponent* { return NewScenePageControl(AForm)->GetPages(1); },
       .Hook =
           [](TComponent* APage, std::function<void()> AHandler) {
             auto* page = static_cast<TkxTabSheet*>(APage);
             // Its own OnShow reads it, as a user's handler does.
             page->SetOnShow(
                 TNotifyEvent([](TObject* ASender) { static_cast<TkxTabSheet*>(ASender)->GetCaption(); }));
             page->GetPageControl()->GetPages(0)->SetOnHide(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input =
           [click_second_tab](TComponent* APage) {
             click_second_tab(static_cast<TkxTabSheet*>(APage)->GetPageControl());
           }},
      {.Name = "OnCanClose from a tab's close button",
       .Build = with_close_buttons,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnCanClose(
                 TkxPCCanCloseEvent([AHandler](TObject*, bool&) { AHandler(); }));
           },
       .Input = close_first_tab},
      {.Name = "OnCanCloseEx from a tab's close button",
       .Build = with_close_buttons,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnCanCloseEx(
                 TkxPCCanCloseEventEx([AHandler](TObject*, int, bool&) { AHandler(); }));
           },
       .Input = close_first_tab},
      {.Name = "OnNewTabButtonClick from the new-tab button",
       .Build = with_new_button,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnNewTabButtonClick(
                 TkxPCNewTabButtonClickEvent([AHandler](TObject*, bool&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             Click(TabPoint(Control(AControl), Control(AControl)->GetPageCount()));
           }},
      {.Name = "OnNewTabCreate from the new-tab button",
       .Build = with_new_button,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnNewTabCreate(
                 TkxPCNewTabCreateEvent([AHandler](TObject*, int) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             Click(TabPoint(Control(AControl), Control(AControl)->GetPageCount()));
           }},
      {.Name = "a custom header button's OnClick",
       .Build = build_with([](TkxPageControl* AControl) {
         AControl->GetProperties()->GetCustomButtons()->GetButtons()->Add();
       }),
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->GetProperties()->GetCustomButtons()->GetButtons()->GetItem(0)->SetOnClick(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = [](TComponent* AControl) { Click(HeaderButtonPoint(Control(AControl))); }},
      {.Name = "the tab-click event",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->GetProperties()->SetOnTabClick(
                 TkxPCTabClickEvent([AHandler](TObject*, int, TShiftState) { AHandler(); }));
           },
       .Input = click_second_tab},
      {.Name = "OnMouseDown on a tab",
       .Build = build,
       .Hook = mouse(&TControl::SetOnMouseDown),
       .Input = click_second_tab},
      {.Name = "OnMouseUp on a tab",
       .Build = build,
       .Hook = mouse(&TControl::SetOnMouseUp),
       .Input = click_second_tab},
      {.Name = "OnMouseMove over the tabs",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnMouseMove(
                 TMouseMoveEvent([AHandler](TObject*, TShiftState, int, int) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
             kx::win::InjectMouseMove(first);
             Pump();
             kx::win::InjectMouseMove(second);
             Pump();
           }},
      {.Name = "OnMouseWheelDown over the tabs",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnMouseWheelDown(
                 TMouseWheelUpDownEvent([AHandler](TObject*, TShiftState, TPoint, bool&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             Click(TabPoint(Control(AControl), 0));
             kx::win::InjectMouseWheel(-WHEEL_DELTA);
             Pump();
           }},
      {.Name = "OnKeyDown of an arrow key",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnKeyDown(
                 TKeyEvent([AHandler](TObject*, WORD&, TShiftState) { AHandler(); }));
           },
       .Input = right_key},
  };
  kx::testing::RunHandlerScenes(cases);
}

} // namespace

// Owner drawing that changes the control from inside the painting: the painter that is painting
// and the tab view infos it walks stay until the painting has returned.
TEST_F(PageControlHandlerScenesTest, OwnerDrawingThatRestylesOrRenamesATabPaintsOnWithTheNewState) {
  struct Case {
    const char* Name;
    // Hooks the change; it acts once, on its first call for the second tab.
    std::function<void(TkxPageControl*, bool& AActed)> Hook;
    std::function<void(TkxPageControl*)> Expect;
  };
  const auto second_tab = [](TkxTab* ATab, bool& AActed) {
    if (AActed || ATab->GetIndex() != 1) return false;
    return AActed = true;
  };
  const Case cases[] = {
      {"OnDrawTab changes the style",
       [second_tab](TkxPageControl* AControl, bool& AActed) {
         AControl->SetOnDrawTab(
             TkxDrawTabEvent([second_tab, &AActed](TkxCustomTabControl* AOwner, TkxTab* ATab, bool&) {
               if (second_tab(ATab, AActed)) AOwner->SetStandardStyle(tsFlatButtons);
             }));
       },
       [](TkxPageControl* AControl) {
         EXPECT_EQ(AControl->GetPainter()->ClassType(),
                   PaintersFactory()->GetPainterClass(AControl->GetProperties()->GetStyle()).Class());
         EXPECT_NE(AControl->GetProperties()->GetStyle(), 0);
       }},
      {"OnDrawTabEx changes its tab's caption",
       [second_tab](TkxPageControl* AControl, bool& AActed) {
         AControl->SetOnDrawTabEx(
             TkxDrawTabExEvent([second_tab, &AActed](TkxCustomTabControl*, TkxTab* ATab, TFont*) {
               if (second_tab(ATab, AActed)) ATab->SetCaption(u"A much longer caption");
             }));
       },
       [](TkxPageControl* AControl) {
         EXPECT_EQ(Info(AControl)->Tab(1)->GetCaption(), u"A much longer caption");
       }},
      {"OnDrawTabEx hides its tab",
       [second_tab](TkxPageControl* AControl, bool& AActed) {
         AControl->SetOnDrawTabEx(
             TkxDrawTabExEvent([second_tab, &AActed](TkxCustomTabControl*, TkxTab* ATab, TFont*) {
               if (second_tab(ATab, AActed)) ATab->SetVisible(false);
             }));
       },
       [](TkxPageControl* AControl) { EXPECT_EQ(Info(AControl)->GetTabsViewInfo()->ViewInfoCount(), 2); }},
  };
  const char* only = std::getenv("KX_HANDLER_SCENE");
  for (const Case& c : cases) {
    if (only && std::string(c.Name).find(only) == std::string::npos) continue;
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control = NewScenePageControl(form);
    control->GetProperties()->SetOwnerDraw(true);
    bool acted = false;
    c.Hook(control, acted);
    form->Show();
    Pump();
    EXPECT_TRUE(acted);
    // The next painting shows the new state.
    kx::win::InjectMouseMove(TabPoint(control, 0));
    Pump();
    c.Expect(control);
    form->Free();
    Pump();
  }
}
