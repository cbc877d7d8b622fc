// Handlers that free the form, the page control, hide it, run a modal loop or free a sibling from
// inside the events the page control and its sheets raise on the user's path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "testing/HandlerScenes.h"

namespace {

using kx::testing::THandlerAct;
using kx::testing::THandlerCase;

// The helpers are static so that the captureless lambdas in the case tables can call them. They
// look up tab and button positions from the current view info at the time of the call. The helpers
// that inject input also pump the message queue, so handlers run inside those calls and the
// control may be gone when they return.
class PageControlHandlerScenesTest : public pc_test::PageControlUnitsTest {
protected:
  // 300 by 200 at (10, 10) with three pages owned by the form, the first one active.
  static TkxPageControl* NewScenePageControl(TForm* AForm) {
    // The form is both owner and parent. ClickGoButton relies on the owner being the form, and
    // freeing the form in a scene takes the control with it. The bounds cover x 10 to 310 and y 10
    // to 210, which leaves room on the form for the test button at y 250 and for the outside point
    // at x 350.
    auto* control = NewObject<TkxPageControl>(AForm);
    control->SetBounds(10, 10, 300, 200);
    control->SetParent(AForm);
    pc_test::AddNumberedSheets(control, 3, AForm);
    // Pending messages are handled before a caller reads tab rectangles or attaches a handler, so
    // the building of the scene is not mixed with the input under test.
    Pump();
    return control;
  }
  // A button on every tab.
  static TkxPCButton* AddTabButton(TkxPageControl* AControl) {
    TkxPCCustomButtons* buttons = AControl->GetProperties()->GetCustomButtons();
    // Calling this twice adds a second button and sets the same mode again. A caller that wants
    // another mode must set it after this call, as this line would overwrite an earlier choice.
    buttons->SetMode(cbmEveryTab);
    TkxPCButton* button = buttons->GetButtons()->Add();
    // The position puts the button on the tabs. The header-button case adds its button without
    // this call and then finds it among the navigator buttons.
    button->SetPosition(pcbpTabs);
    Pump();
    return button;
  }
  // The cast is unchecked, so it must get the page control itself. Cases whose Build returns a
  // page cast to TkxTabSheet first and reach the control through GetPageControl, and the tab
  // control without pages has casts of its own.
  static TkxPageControl* Control(TComponent* AControl) { return static_cast<TkxPageControl*>(AControl); }
  static void Click(POINT P) {
    // The point is a plain screen coordinate, taken before the call. The handler under test runs
    // in the Pump below, so a caller that clicks twice must have computed both points beforehand
    // or know that the control outlives the first click.
    kx::win::InjectClick(P);
    Pump();
  }
  static void Key(UINT AKey) {
    // Press and release are both injected before the pump. The release therefore goes in even when
    // the handler of the press frees the form, and no key stays down for the next scene.
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  static POINT Center(TkxPageControl* AControl, const TRect& ABounds) {
    return Screen(AControl, ABounds.CenterPoint());
  }
  static POINT HeaderButtonPoint(TkxPageControl* AControl) {
    // The navigator buttons can be of several kinds, so the cast picks the first custom header
    // button and passes over the others. With none found the failure is recorded without stopping
    // the caller, which then gets the point (0, 0).
    TkxCustomTabControlViewInfo* info = Info(AControl);
    for (int i = 0; i < info->GetNavigatorButtonCount(); ++i)
      if (auto* button = dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(i)))
        return Center(AControl, button->AbsoluteBounds());
    ADD_FAILURE() << "no header button";
    return {};
  }
  static POINT GoButtonPoint(TkxPageControl* AControl) {
    // This needs pcoGoDialog among the control's options, as with_go_button sets it, for the go-to
    // button to be laid out.
    return Center(AControl, Info(AControl)->GetNavigatorButtonInfo(nbGoDialog)->FBounds);
  }
  // Presses on the second tab and drops it on the after half of the third.
  static void DragSecondTab(TkxPageControl* AControl) {
    // The three points are taken before the button goes down. From the first Pump on, a handler
    // may have freed the control, so the rest of the method works with coordinates and does not
    // touch AControl again.
    POINT from = TabPoint(AControl, 1);
    const TRect to = Info(AControl)->Tab(2)->GetNormalRect();
    // A quarter of the width in from the right edge lies in the after half. For a tab from 100 to
    // 140 the width is 40, so the drop is at 140 - 10 = 130, past the middle at 120.
    const POINT drop = Screen(AControl, {to.Right - to.Width() / 4, to.CenterPoint().Y});
    kx::win::InjectMouseMove(from);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    // The pointer moves 1 pixel down, then 8 pixels to the right of the press, then to the drop
    // point. Windows merges mouse moves that wait in the queue, so the pump after each one has the
    // control see them as separate steps of the drag.
    for (const POINT p : {POINT{from.x, from.y + 1}, POINT{from.x + 8, from.y + 1}, drop}) {
      kx::win::InjectMouseMove(p);
      Pump();
    }
    // The release is injected even when the control has ended during the drag. Otherwise the left
    // button would stay down and disturb the input that follows.
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }
  // Clicks the go-to button; once its menu shows, AInMenu acts in the menu's loop. A menu that
  // never showed leaves AInMenu with nothing to do.
  static void ClickGoButton(TkxPageControl* AControl, std::function<void(TPopupMenu*)> AInMenu) {
    // The button's place and the form are read while the control is known to exist. The delayed
    // callback below cannot ask the control for its owner, as the control may have been freed by
    // then.
    const POINT button = GoButtonPoint(AControl);
    TComponent* form = AControl->GetOwner();
    // The callback is scheduled before the click because the click's pump does not come back while
    // the menu runs its own loop. The checks go from the outside in: first whether the form still
    // exists, then whether it still owns the control. The second question is asked only of a
    // living form.
    pc_test::OnTheClock(10, [form, AControl, AInMenu] {
      // Addresses only, until the control is known to live.
      if (!kx::testing::detail::is_form(form) || !kx::testing::detail::owns(form, AControl)) return;
      if (TPopupMenu* menu = pc_test::OpenGoMenu(AControl)) AInMenu(menu);
    });
    Click(button);
  }
};

// Each row names a scene and gives three steps: Build makes the component that is to be ended,
// Hook ties the supplied act to one event, and Input plays the user's action that raises it. What
// Build returns is what Hook and Input receive, so a row that returns a page must treat its
// argument as a page.
TEST_F(PageControlHandlerScenesTest, ThePageControlStopsWhenItsHandlerEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* { return NewScenePageControl(AForm); };
  // Turns a set-up step into a Build function. The step is copied into the closure because the
  // table calls it long after this lambda has returned, and the pump after it lets the new setting
  // reach the layout before a hook is attached.
  const auto build_with = [](auto ASetUp) {
    return [ASetUp](TForm* AForm) -> TComponent* {
      TkxPageControl* control = NewScenePageControl(AForm);
      ASetUp(control);
      Pump();
      return control;
    };
  };
  // Makes a Hook from a setter given as a member pointer, so one lambda serves the control's plain
  // notify events. The act is copied into the event, which outlives the call to the hook.
  const auto notify = [](void (TkxCustomTabControl::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (Control(AControl)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  // The page is looked up by index once, when the hook runs. From then on the handler belongs to
  // that page object and not to the index, so closing or moving tabs does not pass it on to a
  // neighbour.
  const auto page_event = [](int APage, void (TkxTabSheet::*ASetter)(const TNotifyEvent&)) {
    return [APage, ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (Control(AControl)->GetPages(APage)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  // For inputs where the page that shows or hides differs from one run to the next: whichever page
  // it is, its event leads to the same act.
  const auto every_page_event = [](void (TkxTabSheet::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      for (int i = 0; i < Control(AControl)->GetPageCount(); ++i)
        (Control(AControl)->GetPages(i)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  // The setters belong to TControl, so the member pointer is of that class and is applied to the
  // page control through inheritance.
  const auto mouse = [](void (TControl::*ASetter)(const TMouseEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (Control(AControl)->*ASetter)(
          TMouseEvent([AHandler](TObject*, TMouseButton, TShiftState, int, int) { AHandler(); }));
    };
  };
  // From the first page to the second, whichever page is active.
  const auto click_second_tab = [](TComponent* AControl) {
    // Both points come first because either click may free the control. If an earlier run left the
    // second page active, the first click is already a page change and may raise the event; if
    // not, the second click is the change.
    const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
    Click(first);
    Click(second);
  };
  // The selected tab takes the focus; the key goes to the next one.
  const auto right_key = [](TComponent* AControl) {
    // The key needs no position, so nothing is read from the control after the click, which can
    // itself run the handler.
    Click(TabPoint(Control(AControl), 0));
    Key(VK_RIGHT);
  };
  const auto close_first_tab = [](TComponent* AControl) {
    TkxTabViewInfo* tab = Info(Control(AControl))->Tab(0);
    // A failed assertion here leaves this lambda and not the test, so the scene then goes on
    // without its click.
    ASSERT_NE(tab->GetCloseButtonInfo(), nullptr);
    Click(Center(Control(AControl), tab->GetCloseButtonInfo()->AbsoluteBounds()));
  };
  const auto with_close_buttons = build_with(
      [](TkxPageControl* AControl) { AControl->GetProperties()->SetCloseButtonMode(cbmEveryTab); });
  const auto with_new_button =
      build_with([](TkxPageControl* AControl) { AControl->GetProperties()->SetNewButtonMode(nbmTab); });
  const auto with_tab_drag =
      build_with([](TkxPageControl* AControl) { AControl->GetProperties()->SetAllowTabDragDrop(true); });
  // The style is what sets this apart from with_tab_drag. It feeds the two drop cases, where the
  // page change has to come from the release and not from the press.
  const auto with_button_drag = build_with([](TkxPageControl* AControl) {
    AControl->GetProperties()->SetStyle(2);
    AControl->GetProperties()->SetAllowTabDragDrop(true);
  });
  const auto with_go_button = build_with([](TkxPageControl* AControl) {
    // The go-to option is added to the defaults, so the rest of the navigator behaves as it does
    // in the other scenes.
    AControl->GetProperties()->SetOptions(kxPCDefaultOptions + pcoGoDialog);
  });
  const auto drag_second_tab = [](TComponent* AControl) { DragSecondTab(Control(AControl)); };
  // The menu closes by Esc when nothing in it was chosen.
  const auto open_go_menu = [](TComponent* AControl) {
    ClickGoButton(Control(AControl), [](TPopupMenu*) {
      // Without Esc the menu's loop would go on and the click that opened it would not return. The
      // keys are not pumped here, as the menu's own loop takes them from the queue.
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
    });
  };
  // The first item whose tab is not the selected one.
  const auto choose_another_in_go_menu = [](TComponent* AControl) {
    ClickGoButton(Control(AControl), [](TPopupMenu* AMenu) {
      // With the first page active, item 0 is checked and item 1 is chosen. After that run the
      // second page is active, item 0 is unchecked and gets chosen. Each run is thus a real change
      // of page, without which OnChange would have no reason to come.
      const UINT item = AMenu->GetItems()->GetItem(0)->GetChecked() ? 1 : 0;
      RECT r{};
      // With a null window and a popup menu, Windows finds the menu's window by itself and gives
      // the rectangle in screen coordinates, which is what the injected click takes.
      ASSERT_TRUE(GetMenuItemRect(nullptr, AMenu->GetHandle(), item, &r));
      kx::win::InjectClick({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
  };
  // The fields are named in the order of their declaration, as C++ designated initializers
  // require. Rows that leave out the trailing fields get the defaults for whether the input can be
  // played again and on which call the act comes.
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
             // The reference parameter is left as it came in, here and in the other events that
             // carry one. What the control does next is then a result of the act and not of an
             // answer the handler gave.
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
             // The argument is page 1 here, so the act ends that page and leaves the control and
             // page 0 in place.
             auto* page = static_cast<TkxTabSheet*>(APage);
             // Its own OnShow reads it, as a user's handler does.
             page->SetOnShow(
                 TNotifyEvent([](TObject* ASender) { static_cast<TkxTabSheet*>(ASender)->GetCaption(); }));
             // The act sits on page 0, which hides when page 1 is about to show. It therefore
             // falls between the two halves of the page change: once page 1 has been freed in it,
             // raising page 1's OnShow would read a dead object through the handler set above.
             page->GetPageControl()->GetPages(0)->SetOnHide(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input =
           [click_second_tab](TComponent* APage) {
             // The control is fetched from the page before the first click, while the page still
             // exists. After that the input works with the control alone.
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
             // The index the event passes is ignored. The input closes the first tab, so the act
             // needs no test of which tab is meant.
             Control(AControl)->SetOnCanCloseEx(
                 TkxPCCanCloseEventEx([AHandler](TObject*, int, bool&) { AHandler(); }));
           },
       .Input = close_first_tab},
      // Closing the active page: the page leaves the control, and the page change that follows
      // raises these before the page is freed.
      {.Name = "OnChange from the active tab's close button",
       .Build = with_close_buttons,
       .Hook = notify(&TkxCustomTabControl::SetOnChange),
       .Input = close_first_tab},
      {.Name = "OnPageChanging from the active tab's close button",
       .Build = with_close_buttons,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnPageChanging(
                 TkxPageChangingEvent([AHandler](TObject*, TkxTabSheet*, bool&) { AHandler(); }));
           },
       .Input = close_first_tab},
      {.Name = "the closed page's OnHide from its close button",
       .Build = with_close_buttons,
       .Hook = page_event(0, &TkxTabSheet::SetOnHide),
       .Input = close_first_tab,
       // The page the handler listens to is gone after the first closing.
       .Repeatable = false},
      {.Name = "the next page's OnShow from the active tab's close button",
       .Build = with_close_buttons,
       .Hook = page_event(1, &TkxTabSheet::SetOnShow),
       .Input = close_first_tab,
       // The page the handler listens to is gone after the first closing.
       .Repeatable = false},
      {.Name = "OnMouseEnter over the tabs",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             // The event comes when the pointer crosses into the control, not when it moves within
             // it, so the input below has to start from outside.
             Control(AControl)->SetOnMouseEnter(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             // The point is in the form's client coordinates. The control ends at x 310, so x 350
             // is 40 pixels to its right. If the pointer was left over the tabs by an earlier run,
             // going there first makes the next move a fresh entry.
             const POINT outside(Control(AControl)->GetParent()->ClientToScreen({350, 100}));
             const POINT tab = TabPoint(Control(AControl), 1);
             kx::win::InjectMouseMove(outside);
             Pump();
             kx::win::InjectMouseMove(tab);
             Pump();
           }},
      // The tab that turns hot is laid out again, and asks for its image.
      {.Name = "OnGetImageIndex as a tab turns hot",
       .Build = build_with([](TkxPageControl* AControl) { AControl->GetProperties()->SetHotTrack(true); }),
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnGetImageIndex(TkxGetTabImageEvent([AHandler](TObject*, int, int&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             // Two tabs are visited so that at least one of the moves changes the hot tab,
             // wherever the pointer was before.
             const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
             kx::win::InjectMouseMove(first);
             Pump();
             kx::win::InjectMouseMove(second);
             Pump();
           }},
      {.Name = "OnNewTabButtonClick from the new-tab button",
       .Build = with_new_button,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnNewTabButtonClick(
                 TkxPCNewTabButtonClickEvent([AHandler](TObject*, bool&) { AHandler(); }));
           },
       .Input =
           [](TComponent* AControl) {
             // The new-tab button is addressed as the tab after the last page. With three pages
             // the tabs are 0 to 2 and the button is 3. The count is read again on each run, so
             // after a run that added a page the index becomes 4.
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
         // No position is set, so this button belongs to the header, where HeaderButtonPoint looks
         // for it.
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
             // This event is set on the properties object and not on the control. Its handler gets
             // the tab index and shift state, neither of which the act needs.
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
             // Windows sends wheel messages to the focused window by default, so the click gives
             // the control the focus first. The negative delta of one notch means turning towards
             // the user, which is what makes it a wheel-down event.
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
      {.Name = "OnPaintDragImage from a tab drag",
       .Build = with_tab_drag,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnPaintDragImage(
                 TkxPCPaintDragImageEvent([AHandler](TObject*, TBitmap*, bool&) { AHandler(); }));
           },
       .Input = drag_second_tab},
      {.Name = "the drag image's OnDrawTab",
       .Build = build_with([](TkxPageControl* AControl) {
         // Both settings are needed: dragging so that there is a drag image at all, and owner
         // drawing so that painting it asks OnDrawTab.
         AControl->GetProperties()->SetAllowTabDragDrop(true);
         AControl->GetProperties()->SetOwnerDraw(true);
       }),
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnDrawTab(
                 TkxDrawTabEvent([AHandler](TkxCustomTabControl* AOwner, TkxTab*, bool&) {
                   // Ordinary painting of the tabs raises the same event. The painter's flag is
                   // set while it paints the drag image, so the act is kept for that moment and
                   // does not fire when the form first shows.
                   if (AOwner->GetPainter()->GetIsDragImagePainted()) AHandler();
                 }));
           },
       .Input = drag_second_tab},
      {.Name = "OnMouseMove while a tab is dragged",
       .Build = with_tab_drag,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnMouseMove(
                 TMouseMoveEvent([AControl, AHandler](TObject*, TShiftState, int, int) {
                   // The moves before the drag has begun raise this event too, and the row above
                   // for plain moves covers those. Here the act waits until the drag is in
                   // process, when the control has drag state to give up.
                   if (Control(AControl)->GetDragAndDropState() == ddsInProcess) AHandler();
                 }));
           },
       .Input = drag_second_tab},
      {.Name = "OnMouseUp dropping a tab",
       .Build = with_tab_drag,
       .Hook = mouse(&TControl::SetOnMouseUp),
       .Input = drag_second_tab},
      // Buttons leave the page where it was at the press, so the drop itself shows the dragged one;
      // every page listens, as each drop shows another.
      {.Name = "a page's OnShow from a drop",
       .Build = with_button_drag,
       .Hook = every_page_event(&TkxTabSheet::SetOnShow),
       .Input = drag_second_tab},
      {.Name = "a page's OnHide from a drop",
       .Build = with_button_drag,
       .Hook = every_page_event(&TkxTabSheet::SetOnHide),
       .Input = drag_second_tab},
      {.Name = "OnGetTabHint under the mouse",
       .Build =
           build_with([](TkxPageControl* AControl) { AControl->GetProperties()->SetShowTabHints(true); }),
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnGetTabHint(
                 TkxGetTabHintEvent([AHandler](TObject*, int, String& AHint, bool& ACanShow) {
                   // The hint and the permission are written before the act. After it the control
                   // may be gone, and the caller then has both answers already, so the path that
                   // shows a hint is really taken.
                   AHint = u"A hint";
                   ACanShow = true;
                   AHandler();
                 }));
           },
       .Input =
           [](TComponent* AControl) {
             const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
             kx::win::InjectMouseMove(first);
             Pump();
             kx::win::InjectMouseMove(second);
             Pump();
           }},
      {.Name = "OnGetImageIndex while the go-to menu is made",
       .Build = with_go_button,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnGetImageIndex(
                 TkxGetTabImageEvent([AControl, AHandler](TObject*, int, int&) {
                   // Layout and painting ask for images as well. The controller's flag narrows the
                   // act to the calls made while the menu is being filled.
                   if (Control(AControl)->GetController()->IsGoDialogShowing()) AHandler();
                 }));
           },
       .Input = open_go_menu},
      {.Name = "OnGetImageIndex ending a page while the go-to menu is made",
       .Build = [with_go_button](TForm* AForm) -> TComponent* {
         // The third page is the one to be ended. It is not the active one, so losing it does not
         // also bring a page change into the scene.
         return Control(with_go_button(AForm))->GetPages(2);
       },
       .Hook =
           [](TComponent* APage, std::function<void()> AHandler) {
             // The handler keeps the control and not the page. The event is raised for the tabs
             // that remain after the page has been freed, and asking the page for its control at
             // that point would read a dead object.
             TkxPageControl* control = static_cast<TkxTabSheet*>(APage)->GetPageControl();
             control->SetOnGetImageIndex(TkxGetTabImageEvent([control, AHandler](TObject*, int, int&) {
               if (control->GetController()->IsGoDialogShowing()) AHandler();
             }));
           },
       .Input = [open_go_menu](
                    TComponent* APage) { open_go_menu(static_cast<TkxTabSheet*>(APage)->GetPageControl()); }},
      {.Name = "OnChange from an item of the go-to menu",
       .Build = with_go_button,
       .Hook = notify(&TkxCustomTabControl::SetOnChange),
       .Input = choose_another_in_go_menu},
  };
  kx::testing::RunHandlerScenes(cases);
}

// A button of the form hides the active page's tab: the tab in its place is selected, and the
// page control and its pages tell of the change.
TEST_F(PageControlHandlerScenesTest, HidingTheActiveTabStopsWhenAHandlerOfTheChangeEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* {
    TkxPageControl* control = NewScenePageControl(AForm);
    auto* button = NewObject<TButton>(AForm);
    button->SetBounds(10, 250, 80, 30);
    button->SetParent(AForm);
    // The active page is looked up at the moment of the click. The first click hides page 0, and a
    // later one hides whichever page took its place, so the input can be played again while
    // visible tabs are left.
    button->SetOnClick(TNotifyEvent([control](TObject*) { control->GetActivePage()->SetTabVisible(false); }));
    Pump();
    return control;
  };
  const auto click_button = [](TComponent* AControl) {
    // This is the middle of the button: 10 + 80 / 2 = 50 across and 250 + 30 / 2 = 265 down, in
    // the form's client coordinates.
    Click(POINT(Control(AControl)->GetParent()->ClientToScreen({50, 265})));
  };
  const auto notify = [](void (TkxCustomTabControl::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      (Control(AControl)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  const auto every_page_event = [](void (TkxTabSheet::*ASetter)(const TNotifyEvent&)) {
    return [ASetter](TComponent* AControl, std::function<void()> AHandler) {
      // Which page hides and which one shows depends on the tab that is active at the click, so
      // the handler is put on the whole set of pages.
      for (int i = 0; i < Control(AControl)->GetPageCount(); ++i)
        (Control(AControl)->GetPages(i)->*ASetter)(TNotifyEvent([AHandler](TObject*) { AHandler(); }));
    };
  };
  const THandlerCase cases[] = {
      {.Name = "OnChanging as the active tab is hidden",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnChanging(
                 TkxTabChangingEvent([AHandler](TObject*, bool&) { AHandler(); }));
           },
       .Input = click_button},
      {.Name = "OnPageChanging as the active tab is hidden",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnPageChanging(
                 TkxPageChangingEvent([AHandler](TObject*, TkxTabSheet*, bool&) { AHandler(); }));
           },
       .Input = click_button},
      {.Name = "OnChange as the active tab is hidden",
       .Build = build,
       .Hook = notify(&TkxCustomTabControl::SetOnChange),
       .Input = click_button},
      {.Name = "a page's OnHide as the active tab is hidden",
       .Build = build,
       .Hook = every_page_event(&TkxTabSheet::SetOnHide),
       .Input = click_button},
      {.Name = "a page's OnShow as the active tab is hidden",
       .Build = build,
       .Hook = every_page_event(&TkxTabSheet::SetOnShow),
       .Input = click_button},
      // A lone page's tab hidden and shown again: showing it selects it.
      {.Name = "OnChange as the lone page's tab shows again",
       .Build = [](TForm* AForm) -> TComponent* {
         auto* control = NewObject<TkxPageControl>(AForm);
         control->SetBounds(10, 10, 300, 200);
         control->SetParent(AForm);
         pc_test::AddNumberedSheets(control, 1, AForm);
         auto* button = NewObject<TButton>(AForm);
         button->SetBounds(10, 250, 80, 30);
         button->SetParent(AForm);
         button->SetOnClick(TNotifyEvent([control](TObject*) {
           // One button does both halves: the first click finds the tab visible and hides it, the
           // second finds it hidden and shows it.
           TkxTabSheet* page = control->GetPages(0);
           page->SetTabVisible(!page->GetTabVisible());
         }));
         Pump();
         return control;
       },
       .Hook = notify(&TkxCustomTabControl::SetOnChange),
       .Input =
           [click_button](TComponent* AControl) {
             // The first click raises the change that comes from hiding, and the act lets it pass
             // because it waits for the second call. The control therefore still exists when the
             // second click works out its point.
             click_button(AControl);
             click_button(AControl);
           },
       .ActOnCall = 2},
      // The page whose tab is hidden is what the handler frees.
      {.Name = "OnChange ending the page whose tab is hidden",
       .Build = [build](TForm* AForm) -> TComponent* { return Control(build(AForm))->GetPages(0); },
       .Hook =
           [](TComponent* APage, std::function<void()> AHandler) {
             // The event is on the control while the act ends page 0, the page that is active
             // after Build and so the one the button hides. The change is told while the code that
             // hid the tab has yet to return to that page.
             static_cast<TkxTabSheet*>(APage)->GetPageControl()->SetOnChange(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = [click_button](
                    TComponent* APage) { click_button(static_cast<TkxTabSheet*>(APage)->GetPageControl()); }},
  };
  kx::testing::RunHandlerScenes(cases);
}

// The go-to menu asks each tab's image as it is made: a handler that changes the tabs there has
// the menu list the tabs it left.
TEST_F(PageControlHandlerScenesTest, AGoToMenuWhoseOnGetImageIndexChangesTheTabsListsTheTabsLeft) {
  // Both acts take away the page at index 1, one by hiding its tab and one by freeing it, so one
  // expected list of captions serves both rows.
  struct Case {
    const char* Name;
    std::function<void(TkxPageControl*)> Act;
  };
  const Case cases[] = {
      {"hides a tab", [](TkxPageControl* AControl) { AControl->GetPages(1)->SetTabVisible(false); }},
      {"frees a page", [](TkxPageControl* AControl) { AControl->GetPages(1)->Free(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control = NewScenePageControl(form);
    control->GetProperties()->SetOptions(kxPCDefaultOptions + pcoGoDialog);
    form->Show();
    Pump();
    bool acted = false;
    control->SetOnGetImageIndex(TkxGetTabImageEvent([&](TObject*, int, int&) {
      // The flag lets the act happen once. The event comes again for the tabs that are left, and
      // after page 1 has been freed index 1 means the page called Page 2, so a second act would
      // free that one too. The flag is set before the act because the act may raise the event
      // again.
      if (acted || !control->GetController()->IsGoDialogShowing()) return;
      acted = true;
      c.Act(control);
    }));
    std::vector<String> items;
    // The captions are copied while the menu is open, as the menu's items are not to be relied on
    // after it closes. If no menu shows, the list stays empty and the comparison below fails.
    ClickGoButton(control, [&items](TPopupMenu* AMenu) {
      for (int i = 0; i < AMenu->GetItems()->GetCount(); ++i)
        items.push_back(AMenu->GetItems()->GetItem(i)->GetCaption());
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
    });
    EXPECT_TRUE(acted);
    EXPECT_EQ(items, (std::vector<String>{u"Page 0", u"Page 2"}));
    // Changing the tabs in the middle of filling the menu must not leave the controller believing
    // that a menu is still open.
    EXPECT_FALSE(control->GetController()->IsGoDialogShowing());
    // The event handler refers to locals of this loop pass, so the form and its control are freed
    // before those go out of scope.
    form->Free();
    Pump();
  }
}

// A click on another tab lays the tabs out again, measuring each caption in the font its handlers
// prepare and asking the tab buttons whether they show; painting is left out here.
TEST_F(PageControlHandlerScenesTest, TheTabLayoutStopsWhenAHandlerItRaisesEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* { return NewScenePageControl(AForm); };
  // Wraps the act so that it asks about painting at the time of each call. The events in this test
  // are raised both by layout and by painting, and without the check a painting could run the act
  // before the layout is reached.
  const auto outside_paint = [](TComponent* AControl, std::function<void()> AHandler) {
    return [AControl, AHandler] {
      if (!Control(AControl)->IsPainting()) AHandler();
    };
  };
  const auto click_second_tab = [](TComponent* AControl) {
    const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
    Click(first);
    Click(second);
  };
  const auto with_tab_button = [](TkxPCButtonMode AMode) {
    return [AMode](TForm* AForm) -> TComponent* {
      TkxPageControl* control = NewScenePageControl(AForm);
      AddTabButton(control);
      // AddTabButton has just set its own mode, so the mode of the row is set after it. Hot
      // tracking is on as well, so that the tab under the pointer counts as hot.
      control->GetProperties()->GetCustomButtons()->SetMode(AMode);
      control->GetProperties()->SetHotTrack(true);
      Pump();
      return control;
    };
  };
  const auto can_show = [outside_paint](TComponent* AControl, std::function<void()> AHandler) {
    // The set-up adds a single button, so item 0 is the one on the tabs. The wrapped act is built
    // once, when the hook runs, and is stored in the event.
    TkxPCButton* button = Control(AControl)->GetProperties()->GetCustomButtons()->GetButtons()->GetItem(0);
    button->SetOnCanShow(TkxPCButtonCanShowEvent(
        [handler = outside_paint(AControl, AHandler)](TkxPCButton*, int, bool&) { handler(); }));
  };
  const THandlerCase cases[] = {
      {.Name = "OnPrepareTabCanvasFont while the tabs are laid out",
       .Build = build,
       .Hook =
           [outside_paint](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->GetProperties()->SetOnPrepareTabCanvasFont(TkxPCPrepareTabCanvasFontEvent(
                 [handler = outside_paint(AControl, AHandler)](TkxTab*, TkxCanvas*) { handler(); }));
           },
       .Input = click_second_tab},
      {.Name = "OnDrawTabEx while the tabs are laid out",
       .Build = build,
       .Hook =
           [outside_paint](TComponent* AControl, std::function<void()> AHandler) {
             // This is the OnDrawTabEx of the properties object, with its own event type. The
             // control has an event of the same name, which the painting test further down uses.
             Control(AControl)->GetProperties()->SetOnDrawTabEx(TkxPCPropertiesDrawTabExEvent(
                 [handler = outside_paint(AControl, AHandler)](TkxCustomTabControlProperties*, TkxTab*,
                                                               TFont*) { handler(); }));
           },
       .Input = click_second_tab},
      {.Name = "a tab button's OnCanShow while the tabs are laid out",
       .Build = with_tab_button(cbmEveryTab),
       .Hook = can_show,
       .Input = click_second_tab},
      // The tab the mouse comes onto shows its buttons.
      {.Name = "a tab button's OnCanShow as the mouse comes onto a tab",
       .Build = with_tab_button(cbmActiveAndHoverTabs),
       .Hook = can_show,
       .Input =
           [](TComponent* AControl) {
             // The first page is active, so its tab shows its buttons in this mode without the
             // pointer. The second tab gets them when the pointer arrives, and that is when
             // OnCanShow is asked outside a click.
             const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
             kx::win::InjectMouseMove(first);
             Pump();
             kx::win::InjectMouseMove(second);
             Pump();
           }},
  };
  kx::testing::RunHandlerScenes(cases);
}

// A tab button's OnCanShow that changes the tabs or the buttons while the layout asks it: the
// layout starts again from what the handler left.
TEST_F(PageControlHandlerScenesTest, ATabButtonsOnCanShowThatChangesTheTabsIsLaidOutAgain) {
  struct Case {
    const char* Name;
    std::function<void(TkxPageControl*)> Act;
    // Tabs is how many tabs the layout must have afterwards and Buttons how many each of them must
    // carry. The scene starts with three tabs and two buttons: deleting a button leaves 3 and 1,
    // hiding a tab leaves 2 and 2.
    int Tabs, Buttons;
  };
  const Case cases[] = {
      {"deletes its button",
       [](TkxPageControl* AControl) {
         AControl->GetProperties()->GetCustomButtons()->GetButtons()->Delete(0);
       },
       3, 1},
      {"hides the tab it is asked for",
       [](TkxPageControl* AControl) { AControl->GetPages(1)->SetTabVisible(false); }, 2, 2},
      {"hides the last tab", [](TkxPageControl* AControl) { AControl->GetPages(2)->SetTabVisible(false); }, 2,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control = NewScenePageControl(form);
    // Two buttons are added so that one remains in the row that deletes one. The layout then has
    // to give the remaining button to the tabs and cannot pass by having no buttons at all.
    AddTabButton(control);
    AddTabButton(control);
    form->Show();
    Pump();
    bool acted = false;
    // The handler is on the first button, the same one the first row deletes, so in that row the
    // button goes away while its own event is running.
    control->GetProperties()->GetCustomButtons()->GetButtons()->GetItem(0)->SetOnCanShow(
        TkxPCButtonCanShowEvent([&](TkxPCButton*, int ATabIndex, bool&) {
          // The act comes once, when the layout asks about the middle tab. From there the rows can
          // remove the very tab being asked about or the one after it, and a layout that went on
          // with its old count would run past what is left.
          if (acted || ATabIndex != 1 || control->IsPainting()) return;
          acted = true;
          c.Act(control);
        }));
    const POINT first = TabPoint(control, 0), second = TabPoint(control, 1);
    Click(first);
    Click(second);
    EXPECT_TRUE(acted);
    // The tabs' view info is fetched after the clicks, so the checks read the layout that the act
    // led to.
    TkxTabsViewInfo* tabs = Info(control)->GetTabsViewInfo();
    ASSERT_EQ(tabs->ViewInfoCount(), c.Tabs);
    for (int i = 0; i < tabs->ViewInfoCount(); ++i) {
      TkxTabViewInfo* tab = tabs->GetViewInfo(i);
      EXPECT_EQ(tab->GetButtonsCount(), c.Buttons) << "tab " << i;
      // A tab can be counted without having been placed. A rectangle that is not empty shows that
      // the new layout got as far as giving it its place.
      EXPECT_FALSE(tab->GetFullRect().IsEmpty()) << "tab " << i;
    }
    form->Free();
    Pump();
  }
}

// Painting raises the owner-drawing events of every tab it paints; a click on another tab repaints
// the tabs. Each row acts while the control paints, in each painter's own loop over the tabs.
TEST_F(PageControlHandlerScenesTest, ThePageControlStopsWhenAHandlerEndsItWhileItPaints) {
  // The control carries this state while it custom-paints. The events hooked below are also raised
  // when captions are measured for layout, and the check leaves those calls alone.
  const auto painting = [](TComponent* AControl) {
    return Control(AControl)->GetControlState().Contains(csCustomPaint);
  };
  const auto build_styled = [](const char16_t* AStyle) {
    return [AStyle](TForm* AForm) -> TComponent* {
      TkxPageControl* control = NewScenePageControl(AForm);
      control->SetStyleByStyleName(AStyle);
      // Owner drawing makes the painters raise the drawing events. It is set after the style, and
      // the pump then lets the control settle before the act is hooked.
      control->GetProperties()->SetOwnerDraw(true);
      Pump();
      return control;
    };
  };
  const auto draw_tab = [painting](TComponent* AControl, std::function<void()> AHandler) {
    Control(AControl)->SetOnDrawTab(TkxDrawTabEvent([=](TkxCustomTabControl*, TkxTab*, bool&) {
      if (painting(AControl)) AHandler();
    }));
  };
  const auto click_second_tab = [](TComponent* AControl) {
    const POINT first = TabPoint(Control(AControl), 0), second = TabPoint(Control(AControl), 1);
    Click(first);
    Click(second);
  };
  // This event is set on the view info and not on the control. It tells of a tab that has been
  // painted, so it needs no test for whether a painting is under way.
  const auto after_paint_tab = [](TComponent* AControl, std::function<void()> AHandler) {
    Info(Control(AControl))
        ->SetOnAfterPaintTab(TkxTabAfterPaintEvent(
            [AHandler](TObject*, TkxCanvas*, TkxTab*, const TkxPCOutTabImageAndTextData&) { AHandler(); }));
  };
  std::vector<THandlerCase> cases;
  // One row is made for each style name, with the name in the row's title so that a failure tells
  // which painter was at work.
  for (const char16_t* style : {u"Tabs", u"FlatButtons", u"ExtraFlat", u"Office11", u"Slanted"})
    cases.push_back({.Name = "OnDrawTab painting the " + StringToUTF8(style) + " tabs",
                     .Build = build_styled(style),
                     .Hook = draw_tab,
                     .Input = click_second_tab});
  const THandlerCase events[] = {
      {.Name = "OnDrawTabEx while the tabs paint",
       .Build = build_styled(u"Tabs"),
       .Hook =
           [painting](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnDrawTabEx(TkxDrawTabExEvent([=](TkxCustomTabControl*, TkxTab*, TFont*) {
               if (painting(AControl)) AHandler();
             }));
           },
       .Input = click_second_tab},
      {.Name = "OnPrepareTabCanvasFont while the tabs paint",
       .Build = build_styled(u"Tabs"),
       .Hook =
           [painting](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->GetProperties()->SetOnPrepareTabCanvasFont(
                 TkxPCPrepareTabCanvasFontEvent([=](TkxTab*, TkxCanvas*) {
                   if (painting(AControl)) AHandler();
                 }));
           },
       .Input = click_second_tab},
      {.Name = "OnGetImageIndex while the tabs paint",
       .Build = build_styled(u"Tabs"),
       .Hook =
           [painting](TComponent* AControl, std::function<void()> AHandler) {
             Control(AControl)->SetOnGetImageIndex(TkxGetTabImageEvent([=](TObject*, int, int&) {
               if (painting(AControl)) AHandler();
             }));
           },
       .Input = click_second_tab},
      {.Name = "OnAfterPaintTab of the Tabs tabs",
       .Build = build_styled(u"Tabs"),
       .Hook = after_paint_tab,
       .Input = click_second_tab},
      // Its tabs are painted whole before the events after their painting are told.
      {.Name = "OnAfterPaintTab of the ExtraFlat tabs",
       .Build = build_styled(u"ExtraFlat"),
       .Hook = after_paint_tab,
       .Input = click_second_tab},
      // Owner drawing that has the control painted again at once: the handler acts in that painting.
      {.Name = "OnDrawTab in a painting that owner drawing asks for",
       .Build = build_styled(u"Tabs"),
       .Hook =
           [painting](TComponent* AControl, std::function<void()> AHandler) {
             // The flag is shared because the event handler may be copied and its captures are
             // constant inside the call. A plain captured bool could be neither changed here nor
             // seen by another copy.
             auto repainted = std::make_shared<bool>(false);
             Control(AControl)->SetOnDrawTab(TkxDrawTabEvent([=](TkxCustomTabControl*, TkxTab*, bool&) {
               if (!painting(AControl)) return;
               // The exchange gives back the old value and sets the new one in one step. The first
               // call sees false and repaints. The call from inside that repaint sees true and
               // acts. If the flag were set after Repaint, the nested call would ask for another
               // painting, and so on without end.
               if (std::exchange(*repainted, true)) return AHandler();
               Control(AControl)->Repaint();
             }));
           },
       .Input = click_second_tab},
      // The page is what the handler frees: the control paints on with the pages that are left.
      {.Name = "OnDrawTab ending a page while the tabs paint",
       .Build = [build_styled](TForm* AForm) -> TComponent* {
         return Control(build_styled(u"Tabs")(AForm))->GetPages(2);
       },
       .Hook =
           [painting](TComponent* APage, std::function<void()> AHandler) {
             // The control is captured, since the page ends in the first act while the control
             // goes on painting and raising this event.
             TkxPageControl* control = static_cast<TkxTabSheet*>(APage)->GetPageControl();
             control->SetOnDrawTab(TkxDrawTabEvent([=](TkxCustomTabControl*, TkxTab*, bool&) {
               if (painting(control)) AHandler();
             }));
           },
       .Input =
           [click_second_tab](TComponent* APage) {
             click_second_tab(static_cast<TkxTabSheet*>(APage)->GetPageControl());
           }},
  };
  // The fixed rows follow the generated ones, and a single run covers them together.
  cases.insert(cases.end(), std::begin(events), std::end(events));
  kx::testing::RunHandlerScenes(cases);
}

// The tab control without pages closes a tab itself, then tells OnClose and OnChange.
TEST_F(PageControlHandlerScenesTest, TheTabControlClosingATabStopsWhenItsHandlerEndsIt) {
  const auto build = [](TForm* AForm) -> TComponent* {
    auto* control = NewObject<TkxCustomTabControl>(AForm);
    control->SetBounds(10, 10, 300, 200);
    control->SetParent(AForm);
    TkxCustomTabControlProperties* properties = control->GetProperties();
    for (int i = 0; i < 3; ++i) properties->GetTabs()->Add(u"Tab " + IntToStr(i));
    // The first tab is active, and it is the one the input closes. The closing therefore takes
    // away the selected tab, which is what brings OnChange after OnClose.
    properties->SetTabIndex(0);
    properties->SetCloseButtonMode(cbmEveryTab);
    Pump();
    return control;
  };
  const auto close_first_tab = [](TComponent* AControl) {
    // This control is not a page control, so the casts of Control and the helper Center cannot be
    // used. The point is converted with the control's own ClientToScreen instead.
    auto* control = static_cast<TkxCustomTabControl*>(AControl);
    TkxTabViewInfo* tab = control->GetViewInfo()->Tab(0);
    ASSERT_NE(tab->GetCloseButtonInfo(), nullptr);
    Click(POINT(control->ClientToScreen(tab->GetCloseButtonInfo()->AbsoluteBounds().CenterPoint())));
  };
  const THandlerCase cases[] = {
      {.Name = "the tab control's OnClose from a tab's close button",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             // OnClose belongs to the properties object while OnChange, in the next row, is set on
             // the control. Both are played with the same click on the close button.
             static_cast<TkxCustomTabControl*>(AControl)->GetProperties()->SetOnClose(
                 TkxPCCloseEvent([AHandler](TObject*, int) { AHandler(); }));
           },
       .Input = close_first_tab},
      {.Name = "the tab control's OnChange after a tab's close button",
       .Build = build,
       .Hook =
           [](TComponent* AControl, std::function<void()> AHandler) {
             static_cast<TkxCustomTabControl*>(AControl)->SetOnChange(
                 TNotifyEvent([AHandler](TObject*) { AHandler(); }));
           },
       .Input = close_first_tab},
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
  // Answers true once: for the second tab, and only if nothing has acted yet. The return assigns
  // the flag and yields true in one expression, so the flag is already up when the caller makes
  // its change. A painting or measuring that the change sets off then gets false and does not
  // change the control again.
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
         // The painter must be of the class registered for the style the control now has. That
         // alone would also hold if the style had not changed, so the next check makes sure that
         // it did.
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
         // The caption is read from the view info and not from the tab, because it is the layout
         // that has to have caught up with the new text.
         EXPECT_EQ(Info(AControl)->Tab(1)->GetCaption(), u"A much longer caption");
       }},
      {"OnDrawTabEx hides its tab",
       [second_tab](TkxPageControl* AControl, bool& AActed) {
         AControl->SetOnDrawTabEx(
             TkxDrawTabExEvent([second_tab, &AActed](TkxCustomTabControl*, TkxTab* ATab, TFont*) {
               // The tab is hidden while it is itself being drawn, which leaves two of the three
               // tabs for the next layout.
               if (second_tab(ATab, AActed)) ATab->SetVisible(false);
             }));
       },
       [](TkxPageControl* AControl) { EXPECT_EQ(Info(AControl)->GetTabsViewInfo()->ViewInfoCount(), 2); }},
  };
  // Set in the environment, this runs the rows whose names contain the text. With "hides" the last
  // row runs, and with "OnDrawTabEx" the last two. When it is not set, no row is left out.
  const char* only = std::getenv("KX_HANDLER_SCENE");
  for (const Case& c : cases) {
    if (only && std::string(c.Name).find(only) == std::string::npos) continue;
    SCOPED_TRACE(c.Name);
    TForm* form = NewForm();
    TkxPageControl* control = NewScenePageControl(form);
    control->GetProperties()->SetOwnerDraw(true);
    bool acted = false;
    // The change is hooked before the form is shown, so the first painting already raises it. The
    // handler keeps a reference to acted, which must outlive the form freed at the end of the
    // pass.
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

// Turning hot measures the tab again, in the font OnDrawTabEx sets: a handler that renames the tab
// there gets a layout of the new captions.
TEST_F(PageControlHandlerScenesTest, AHotTabWhoseOwnerDrawingRenamesItIsLaidOutAgain) {
  TForm* form = NewForm();
  TkxPageControl* control = NewScenePageControl(form);
  control->GetProperties()->SetHotTrack(true);
  control->SetOnDrawTabEx(TkxDrawTabExEvent([](TkxCustomTabControl*, TkxTab* ATab, TFont*) {
    // The test for the star ends what would otherwise go on forever: renaming the tab has it
    // measured again, which raises this event again. "Page 1" becomes "Page 1*" on the first call,
    // and the next call finds the star and leaves it.
    if (ATab->GetHotTrack() && !ATab->GetCaption().ends_with(u"*")) ATab->SetCaption(ATab->GetCaption() + u"*");
  }));
  form->Show();
  Pump();
  // Both captions are copied before the pointer moves, as the expected values are built from the
  // old text.
  const String first = Info(control)->Tab(0)->GetCaption(), second = Info(control)->Tab(1)->GetCaption();
  kx::win::InjectMouseMove(TabPoint(control, 1));
  Pump();
  EXPECT_EQ(Info(control)->Tab(1)->GetCaption(), second + u"*");
  // The first tab has not been under the pointer since the captions were read, so its caption
  // shows that the handler renamed the hot tab and no other.
  EXPECT_EQ(Info(control)->Tab(0)->GetCaption(), first);
  // The new layout must keep the tab hot. If it lost that state, the rename would have undone the
  // very change that led to it.
  EXPECT_TRUE(Info(control)->Tab(1)->FTab->GetHotTrack());
  form->Free();
  Pump();
}

// The drag image is painted by the painter as a tab is: owner drawing that changes the style
// there leaves the painter until the image is done.
TEST_F(PageControlHandlerScenesTest, ADragImageWhoseOwnerDrawingRestylesTheControlIsPaintedWhole) {
  TForm* form = NewForm();
  TkxPageControl* control = NewScenePageControl(form);
  control->GetProperties()->SetAllowTabDragDrop(true);
  control->GetProperties()->SetOwnerDraw(true);
  bool acted = false;
  control->SetOnDrawTab(TkxDrawTabEvent([&acted](TkxCustomTabControl* AOwner, TkxTab*, bool&) {
    // The drag image goes through the same event as the tabs on the control. The painter's flag
    // tells them apart, so the style changes while the image is being made and not when the form
    // first paints.
    if (acted || !AOwner->GetPainter()->GetIsDragImagePainted()) return;
    acted = true;
    AOwner->SetStandardStyle(tsFlatButtons);
  }));
  form->Show();
  Pump();
  DragSecondTab(control);
  EXPECT_TRUE(acted);
  // The style set during the drag must have taken effect in the end: the painter now in use is the
  // one registered for it, and not the one that made the image.
  EXPECT_EQ(control->GetPainter()->ClassType(), PaintersFactory()->GetPainterClass(tsFlatButtons).Class());
  // The drag must also have run to its end, with no drag state left over from before the change of
  // style.
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  form->Free();
  Pump();
}

// A page freed by owner drawing while the tabs paint leaves the tabs that are left to paint whole,
// and the next layout shows them.
TEST_F(PageControlHandlerScenesTest, APageFreedWhileTheTabsPaintLeavesTheOthersPainted) {
  TForm* form = NewForm();
  TkxPageControl* control = NewScenePageControl(form);
  control->GetProperties()->SetOwnerDraw(true);
  form->Show();
  Pump();
  std::vector<String> reported;
  // Exceptions that reach the application's handler are collected by their messages. An error
  // inside painting would not come out of Click, so without this the test could pass over it.
  Application->SetOnException(TExceptionEvent(std::function<void(TObject*, Exception*)>(
      [&](TObject*, Exception* E) { reported.push_back(E->Message()); })));
  TkxTabSheet* last = control->GetPages(2);
  std::vector<int> drawn;
  // The index is recorded before the count is tested, so a size of 2 means the second tab of the
  // painting. With the second page selected the order starts 1, 0, and the third page is freed
  // while its own tab is still to come. The pointer is cleared before the call to Free, so a
  // nested painting cannot free the page twice.
  control->SetOnDrawTab(TkxDrawTabEvent([&](TkxCustomTabControl* AOwner, TkxTab* ATab, bool&) {
    if (!AOwner->GetControlState().Contains(csCustomPaint)) return;
    drawn.push_back(ATab->GetIndex());
    // The selected tab paints first, then the others in their order: the first of those frees.
    if (last && drawn.size() == 2) std::exchange(last, nullptr)->Free();
  }));
  const POINT second = TabPoint(control, 1);
  Click(second);
  // The handler refers to a local vector, so it is taken off before the assertion below, which can
  // leave the test early.
  Application->SetOnException(TExceptionEvent());
  EXPECT_EQ(reported, std::vector<String>{});
  // A null pointer here shows that a painting got as far as its second tab and the page was really
  // freed. Otherwise the counts that follow would say nothing about this case.
  ASSERT_EQ(last, nullptr);
  EXPECT_EQ(control->GetPageCount(), 2);
  EXPECT_EQ(Info(control)->GetTabsViewInfo()->ViewInfoCount(), 2);
  // The next painting draws the two tabs that are left.
  drawn.clear();
  kx::win::InjectMouseMove(TabPoint(control, 0));
  Pump();
  // Moving the pointer need not repaint the whole control, so a full painting is asked for to have
  // the remaining tabs drawn.
  control->Repaint();
  Pump();
  // More than one painting may have run, giving for example 1, 0, 1, 0. Sorting brings equal
  // indexes together, which the removal of duplicates needs as it compares neighbours, and 0, 1 is
  // left.
  std::sort(drawn.begin(), drawn.end());
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
  form->Free();
  Pump();
}
