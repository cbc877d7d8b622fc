// The sweep of the skins' callback sites: each class a program creates, in a built-in skin, with the
// input its users give (the skinned frame's caption buttons, system menu, caption and scroll bars
// among it), and at the first call of every event a handler that frees, hides or waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxButtons.h"
#include "editors/kxEditorsUnits.h"
#include "editors/kxGroupBox.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "platform/display/headless.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Frames.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "skins/kxPCSkinPainter.h"
#include "skins/qxSkinBlack.h"
#include "skins/qxSkinMirkalonStyle.h"
#include "skins/qxSkinsEngine.h"
#include "skins/qxSkinsForm.h"
#include "skins/qxSkinsFormController.h"
#include "skins/tests/SkinsTestSupport.h"
#include "testing/EventSweep.h"
#include "testing/SweepScripts.h"

namespace {

// A form of the program's own that has the system's scroll bars over a page of content.
class TScrolledForm : public TForm {
  KX_CLASS(TScrolledForm, TForm)
  using TForm::TForm;

protected:
  void CreateParams(TCreateParams& AParams) override {
    inherited::CreateParams(AParams);
    AParams.Style |= WS_HSCROLL | WS_VSCROLL;
  }
  void CreateWnd() override {
    inherited::CreateWnd();
    for (int bar : {SB_HORZ, SB_VERT}) {
      SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
      SetScrollInfo(GetHandle(), bar, &info, TRUE);
    }
  }
  // The position follows the bars, as a program scrolling its own page does.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_HSCROLL || AMessage.Msg == WM_VSCROLL) {
      const int bar = AMessage.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
      SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(GetHandle(), bar, &info);
      int pos = info.nPos;
      switch (LOWORD(AMessage.WParam)) {
      case SB_LINEUP: pos -= 10; break;
      case SB_LINEDOWN: pos += 10; break;
      case SB_PAGEUP: pos -= int(info.nPage); break;
      case SB_PAGEDOWN: pos += int(info.nPage); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: pos = info.nTrackPos; break;
      default: break;
      }
      SetScrollPos(GetHandle(), bar, pos, TRUE);
      Invalidate();
      AMessage.Result = 0;
      return;
    }
    inherited::WndProc(AMessage);
  }
};

// A multiple-document frame of the program's own, and its documents.
class TSweepMdiFrame : public TForm {
  KX_CLASS(TSweepMdiFrame, TForm)
  explicit TSweepMdiFrame(TComponent* AOwner) : TForm(AOwner) { SetFormStyle(fsMDIForm); }
};

class TSweepMdiDocument : public TForm {
  KX_CLASS(TSweepMdiDocument, TForm)
  explicit TSweepMdiDocument(TComponent* AOwner) : TForm(AOwner) { SetFormStyle(fsMDIChild); }
};

} // namespace

KX_CLASS_INFO(TScrolledForm) {}
KX_CLASS_INFO(TSweepMdiFrame) {}
KX_CLASS_INFO(TSweepMdiDocument) {}

namespace skin_sweep_tests {

using kx::testing::RunSweep;
using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepFixture;
using kx::testing::TSweepScript;
using namespace kx::testing::sweep;

constexpr const char16_t* kSkin = u"MirkalonStyle";

// The skinned frame of a top-level window, looked up at the time a step needs it: the window or
// its controller may be gone by then.
TqxSkinCustomFormController* FrameOf(HWND AWnd) {
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  if (!list || !IsWindow(AWnd)) return nullptr;
  auto* controller = dynamic_cast<TqxSkinCustomFormController*>(list->GetControllerByHandle(AWnd));
  return controller && controller->UseSkin() ? controller : nullptr;
}

std::optional<POINT> WindowPoint(HWND AWnd, const TRect& ABounds) {
  if (ABounds.IsEmpty()) return std::nullopt;
  RECT window{};
  GetWindowRect(AWnd, &window);
  return POINT{window.left + ABounds.CenterPoint().X, window.top + ABounds.CenterPoint().Y};
}

// Where a caption button of the window stands now.
std::optional<POINT> IconPoint(HWND AWnd, TqxSkinFormIcon AIcon) {
  TqxSkinCustomFormController* frame = FrameOf(AWnd);
  if (!frame) return std::nullopt;
  frame->CalculateViewInfo();
  TqxSkinFormIconInfo* icon = frame->GetIconsInfo()->Find(AIcon);
  return icon ? WindowPoint(AWnd, icon->FHitBounds) : std::nullopt;
}

// A point of the caption between the icon and the buttons.
std::optional<POINT> CaptionPoint(HWND AWnd) {
  TqxSkinCustomFormController* frame = FrameOf(AWnd);
  if (!frame) return std::nullopt;
  frame->CalculateViewInfo();
  return WindowPoint(AWnd, frame->GetViewInfo()->FCaptionTextBounds);
}

// Where a part of a skinned scroll bar of the window stands now.
std::optional<POINT> BarPoint(HWND AWnd, TqxSkinFormScrollBar ABar, TkxScrollBarPart APart) {
  TqxSkinCustomFormController* frame = FrameOf(AWnd);
  if (!frame) return std::nullopt;
  frame->CalculateViewInfo();
  TqxSkinFormScrollBarViewInfo* bar = frame->GetScrollBarsController()->GetScrollBarViewInfo(ABar);
  if (!bar || !bar->GetVisible()) return std::nullopt;
  return WindowPoint(AWnd, bar->GetPart(APart)->GetBounds());
}

void Keys(std::initializer_list<UINT> AKeys) {
  for (UINT key : AKeys) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
}

void AltSpace() {
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey(VK_SPACE, true);
  kx::win::InjectKey(VK_SPACE, false);
  kx::win::InjectKey(VK_MENU, false);
}

// A minimised window has no place on this desktop: the user brings it back from the task bar, which
// sends the window the command.
void RestoreFromTheTaskBar(HWND AWnd) {
  SweepWait(300);
  if (IsWindow(AWnd) && IsIconic(AWnd)) PostMessageW(AWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  SweepPump();
}

// A handler's dialog takes the input queued for the menu or the button that follows, as it would a
// user's: the window stays maximised, and the user restores it with the caption's button.
void RestoredIfMaximised(HWND AWnd) {
  if (!IsWindow(AWnd) || !IsZoomed(AWnd)) return;
  if (auto at = IconPoint(AWnd, sfiRestore)) Click(*at);
}

// The Down presses from the first entry of the window's system menu, where the keyboard opens it, to
// the entry of the command: Down passes over separators only; -1 when the menu has no such entry.
int SystemMenuDowns(HWND AWnd, UINT ACommand) {
  HMENU menu = IsWindow(AWnd) ? GetSystemMenu(AWnd, FALSE) : nullptr;
  if (!menu) return -1;
  int downs = 0;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (GetMenuItemID(menu, i) == ACommand) return downs;
    if (!(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) ++downs;
  }
  return -1;
}

// A press at the point, held while time passes, dragged to ATo and released there.
void PressHeldAndReleased(POINT AAt, POINT ATo, unsigned AHeld) {
  MoveTo(AAt);
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  SweepPump();
  SweepWait(AHeld);
  for (int i = 1; i <= 4; ++i) MoveTo({AAt.x + (ATo.x - AAt.x) * i / 4, AAt.y + (ATo.y - AAt.y) * i / 4});
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  SweepPump();
}

// The caption pressed at the point, dragged to ATo and released there: the window's move loop reads
// what waits in the queue, so the drag goes before the pump.
void CaptionDragged(POINT AAt, POINT ATo) {
  MoveTo(AAt);
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  for (int i = 1; i <= 4; ++i)
    kx::win::InjectMouseMove({AAt.x + (ATo.x - AAt.x) * i / 4, AAt.y + (ATo.y - AAt.y) * i / 4});
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  SweepPump();
}

// The skinned frame of the form: its caption buttons, system menu and caption.
void FrameScript(TCustomForm* AForm, TSweepScript& AScript) {
  const HWND wnd = AForm->GetHandle();
  const auto icon_step = [&](std::string AName, TqxSkinFormIcon AIcon, std::function<void(POINT)> ARun) {
    AScript.push_back(Step(std::move(AName), [wnd, AIcon, ARun] {
      if (auto at = IconPoint(wnd, AIcon)) ARun(*at);
    }));
  };
  AScript.push_back(Step("the mouse passes over the caption buttons", [wnd] {
    for (TqxSkinFormIcon icon : {sfiMenu, sfiMinimize, sfiMaximize, sfiClose})
      if (auto at = IconPoint(wnd, icon)) MoveTo(*at);
    if (auto at = CaptionPoint(wnd)) MoveTo(*at);
    SweepWait(500);
    MoveTo({1700, 40});
    SweepWait(500);
  }));
  for (auto [name, icon] : {std::pair{"minimise", sfiMinimize}, {"maximise", sfiMaximize}, {"close", sfiClose}})
    icon_step(std::string("the ") + name + " button pressed, held and released outside", icon, [wnd](POINT AAt) {
      PressHeldAndReleased(AAt, CaptionPoint(wnd).value_or(POINT{AAt.x - 80, AAt.y}), 600);
    });
  // Every step leaves the window as it found it, neither maximised nor minimised: a window left
  // maximised would stand over the program's other windows through the steps that follow.
  icon_step("the maximise button clicked, then the restore button", sfiMaximize, [wnd](POINT AAt) {
    Click(AAt);
    if (auto at = IconPoint(wnd, sfiRestore)) Click(*at);
    RestoredIfMaximised(wnd);
  });
  icon_step("the minimise button clicked, then the window restored", sfiMinimize, [wnd](POINT AAt) {
    Click(AAt);
    RestoreFromTheTaskBar(wnd);
  });
  icon_step("the system menu opened by a click on the icon, then Esc", sfiMenu, [](POINT AAt) {
    kx::win::InjectClick(AAt);
    Keys({VK_ESCAPE, VK_ESCAPE});
    SweepPump();
  });
  AScript.push_back(Step("the system menu opened by Alt+Space, then Esc", [] {
    AltSpace();
    Keys({VK_ESCAPE, VK_ESCAPE});
    SweepPump();
  }));
  AScript.push_back(Step("the system menu by a right click on the caption, then Esc", [wnd] {
    if (auto at = CaptionPoint(wnd)) {
      kx::win::InjectClick(*at, VK_RBUTTON);
      Keys({VK_ESCAPE, VK_ESCAPE});
      SweepPump();
    }
  }));
  // Move, Size, Minimize, Maximize, then Restore of the maximised window: each chosen, and what it
  // starts ended; Maximize and the Restore that follows are one step.
  const auto choose = [wnd](UINT ACommand, std::initializer_list<UINT> AAfter) {
    const int downs = SystemMenuDowns(wnd, ACommand);
    if (downs < 0) return;
    AltSpace();
    for (int i = 0; i < downs; ++i) Keys({VK_DOWN});
    Keys({VK_RETURN});
    for (UINT key : AAfter) Keys({key});
    // A grayed entry leaves the menu open.
    Keys({VK_ESCAPE});
    SweepPump();
  };
  AScript.push_back(Step("the system menu's Move chosen", [choose] {
    choose(SC_MOVE, {VK_RIGHT, VK_DOWN, VK_RETURN});
  }));
  AScript.push_back(Step("the system menu's Size chosen", [choose] {
    choose(SC_SIZE, {VK_RIGHT, VK_DOWN, VK_RETURN});
  }));
  AScript.push_back(Step("the system menu's Minimize chosen", [choose, wnd] {
    choose(SC_MINIMIZE, {});
    RestoreFromTheTaskBar(wnd);
  }));
  AScript.push_back(Step("the system menu's Maximize chosen, then its Restore", [choose, wnd] {
    choose(SC_MAXIMIZE, {});
    choose(SC_RESTORE, {});
    RestoredIfMaximised(wnd);
  }));
  AScript.push_back(Step("the caption dragged", [wnd] {
    if (auto at = CaptionPoint(wnd)) CaptionDragged(*at, {at->x + 40, at->y + 30});
  }));
  AScript.push_back(Step("the caption dragged back", [wnd] {
    if (auto at = CaptionPoint(wnd)) CaptionDragged(*at, {at->x - 40, at->y - 30});
  }));
  AScript.push_back(Step("the caption double clicked, and again", [wnd] {
    for (int i = 0; i < 2; ++i)
      if (auto at = CaptionPoint(wnd)) {
        Click(*at);
        Click(*at);
        SweepWait(300);
      }
  }));
}

// The last step: the close button clicked, and the form the close hid shown again by the program,
// as it opens a window again.
void CloseScript(TCustomForm* AForm, TSweepScript& AScript) {
  const HWND wnd = AForm->GetHandle();
  auto watch = std::make_shared<::detail::component_watch>(AForm);
  AScript.push_back(Step("the close button clicked, and the form shown again", [wnd, watch, AForm] {
    if (auto at = IconPoint(wnd, sfiClose)) Click(*at);
    if (watch->alive() && !AForm->GetVisible()) AForm->Show();
    SweepPump();
  }));
}

// The arrows held, the track clicked and the thumb dragged, of each skinned bar of the window.
void ScrollBarsScript(HWND AWnd, TSweepScript& AScript) {
  for (const auto& entry : {std::pair{saeVertScroll, "vertical"}, {saeHorzScroll, "horizontal"}}) {
    const auto bar = entry.first;
    const char* name = entry.second;
    const bool vertical = bar == saeVertScroll;
    AScript.push_back(Step(std::string("the ") + name + " bar's arrows clicked", [AWnd, bar] {
      for (TkxScrollBarPart part : {sbpLineDown, sbpLineUp, sbpLineDown})
        if (auto at = BarPoint(AWnd, bar, part)) Click(*at);
    }));
    AScript.push_back(Step(std::string("the ") + name + " bar's arrow held", [AWnd, bar] {
      if (auto at = BarPoint(AWnd, bar, sbpLineDown)) PressHeldAndReleased(*at, *at, 1500);
    }));
    AScript.push_back(Step(std::string("the ") + name + " bar's arrow held and left", [AWnd, bar, vertical] {
      if (auto at = BarPoint(AWnd, bar, sbpLineUp))
        PressHeldAndReleased(*at, {at->x + (vertical ? -60 : 0), at->y + (vertical ? 0 : -60)}, 800);
    }));
    AScript.push_back(Step(std::string("the ") + name + " bar's track clicked and held", [AWnd, bar] {
      if (auto at = BarPoint(AWnd, bar, sbpPageDown)) Click(*at);
      if (auto at = BarPoint(AWnd, bar, sbpPageUp)) PressHeldAndReleased(*at, *at, 1000);
    }));
    AScript.push_back(Step(std::string("the ") + name + " bar's thumb dragged", [AWnd, bar, vertical] {
      if (auto at = BarPoint(AWnd, bar, sbpThumbnail))
        PressHeldAndReleased(*at, {at->x + (vertical ? 0 : 70), at->y + (vertical ? 70 : 0)}, 0);
      if (auto at = BarPoint(AWnd, bar, sbpThumbnail))
        PressHeldAndReleased(*at, {at->x + (vertical ? 0 : -50), at->y + (vertical ? -50 : 0)}, 0);
    }));
  }
}

// The skins and the controls running, a headless desktop, and the program's skin: the controller
// of its main form, which skins every form.
class SkinSweepTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    kx::win::InjectMouseMove(POINT{1900, 1060});
    TqxUnitTable units;
    const auto add = [&](const TqxUnitTable& AUnits) {
      for (const TqxUnit* unit : AUnits)
        if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    };
    add(skins_test::units());
    add({&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    add(kxControlsUnits());
    add(kxEditorsUnits());
    add(kxPageControlUnits());
    add({&kxPCSkinPainterUnit, &qxSkinsFormUnit, &qxSkinBlackUnit, &qxSkinMirkalonStyleUnit});
    Units = std::make_unique<TqxUnitsScope>(units);
  }
  void TearDown() override {
    if (Skin) Skin->Free();
    SweepPump();
    Units.reset();
    kx::win::UseRealClock();
  }
  // The program's skin from a form of its own, outside the sweep's form.
  void SkinTheProgram() {
    Skin = NewObject<TqxSkinController>(nullptr);
    Skin->SetSkinName(kSkin);
  }
  std::unique_ptr<TqxUnitsScope> Units;
  TqxSkinController* Skin = nullptr;
};

template <class T> T* Place(TForm* AForm, int X, int Y, int W, int H) {
  auto* control = NewObject<T>(AForm);
  control->SetBounds(X, Y, W, H);
  control->SetParent(AForm);
  return control;
}

// The skin controller as a program drops it on its form: the form takes the skin, its frame is
// used, the skin changes and is turned off and on while the program runs.
class SkinSweepSkinControllerParts : public SkinSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 4 parts, each its own test.
TEST_P(SkinSweepSkinControllerParts, TheSkinControllerOnItsForm) {
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinController",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* skin = NewObject<TqxSkinController>(AForm);
        skin->SetSkinName(kSkin);
        Place<TButton>(AForm, 20, 20, 100, 30)->SetCaption(u"OK");
        return skin;
      },
      .Script =
          [](TComponent* AObject) {
        auto* skin = static_cast<TqxSkinController*>(AObject);
        auto* form = static_cast<TCustomForm*>(skin->GetOwner());
        TSweepScript script;
        TControlScript controls(form, 200, 150);
        controls.Mouse(script);
        FrameScript(form, script);
        // The program's own changes of the skin, while the controller lives.
        auto watch = std::make_shared<::detail::component_watch>(skin);
        const auto program = [&](std::string AName, std::function<void(TqxSkinController*)> AChange) {
          script.push_back(Step(std::move(AName), [watch, skin, AChange] {
            if (watch->alive()) AChange(skin);
            SweepPump();
          }));
        };
        program("the skin changed", [](TqxSkinController* ASkin) { ASkin->SetSkinName(u"Black"); });
        program("the skins turned off", [](TqxSkinController* ASkin) { ASkin->SetUseSkins(false); });
        program("the skins turned on", [](TqxSkinController* ASkin) { ASkin->SetUseSkins(true); });
        program("the skin changed back", [](TqxSkinController* ASkin) { ASkin->SetSkinName(kSkin); });
        CloseScript(form, script);
        return script;
      },
  };
  fixture.Shard = GetParam();
  fixture.Shards = 4;
  RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, SkinSweepSkinControllerParts, ::testing::Range(0, 4));

// A form that carries its own frame controller, as a program derives its forms from it.
class SkinSweepSkinFormParts : public SkinSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 2 parts, each its own test.
TEST_P(SkinSweepSkinFormParts, TheSkinForm) {
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinForm",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* skin = NewObject<TqxSkinController>(AForm);
        skin->SetSkinName(kSkin);
        return skin;
      },
      .Script =
          [](TComponent* AObject) {
        auto* form = static_cast<TCustomForm*>(static_cast<TComponent*>(AObject)->GetOwner());
        TSweepScript script;
        TControlScript controls(form, 200, 150);
        controls.Mouse(script);
        FrameScript(form, script);
        CloseScript(form, script);
        return script;
      },
      .MakeForm = [] { return static_cast<TForm*>(NewObject<TqxSkinForm>(Application)); },
  };
  fixture.Shard = GetParam();
  fixture.Shards = 2;
  RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, SkinSweepSkinFormParts, ::testing::Range(0, 2));

// The skinned scroll bars of a form that has the system's own.
TEST_F(SkinSweepTest, TheSkinnedScrollBarsOfAForm) {
  SkinTheProgram();
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinFormScrollBarsController",
      .Build = [](TForm* AForm) -> TComponent* { return Place<TPanel>(AForm, 20, 20, 120, 60); },
      .Script =
          [](TComponent* AObject) {
        auto* form = GetParentForm(static_cast<TControl*>(AObject));
        TSweepScript script;
        ScrollBarsScript(form->GetHandle(), script);
        TControlScript controls(form, 200, 150);
        script.push_back(Step("the wheel", [at = controls.At] {
          MoveTo(at);
          kx::win::InjectMouseWheel(-240);
          SweepPump();
        }));
        return script;
      },
      .MakeForm = [] { return static_cast<TForm*>(NewObject<TScrolledForm>(Application)); },
  };
  RunSweep(fixture);
}

// A point inside a window's client area, where the window stands now.
std::optional<POINT> ClientPoint(HWND AWnd, int X, int Y) {
  if (!IsWindow(AWnd) || !IsWindowVisible(AWnd) || IsIconic(AWnd)) return std::nullopt;
  POINT p{X, Y};
  ClientToScreen(AWnd, &p);
  return p;
}

// The documents of a multiple-document frame, in its skin: the frame's client window takes the
// skin's edge, and the documents their skinned frames, activated, moved, maximised and minimised
// inside it while the frame is sized.
class SkinSweepSkinnedDocumentsOfAFrameParts : public SkinSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 2 parts, each its own test.
TEST_P(SkinSweepSkinnedDocumentsOfAFrameParts, TheSkinnedDocumentsOfAFrame) {
  SkinTheProgram();
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinMDIClientController",
      .Build =
          [](TForm* AForm) -> TComponent* {
        // The documents' windows go to the main form's client window.
        EXPECT_EQ(Application->GetMainForm(), AForm);
        TSweepMdiDocument* first = nullptr;
        for (auto [caption, left, top] : {std::tuple{u"First", 10, 10}, {u"Second", 120, 60}}) {
          auto* document = NewObject<TSweepMdiDocument>(AForm);
          document->SetCaption(caption);
          document->SetBounds(left, top, 220, 150);
          document->Show();
          Place<TButton>(document, 20, 20, 90, 30)->SetCaption(u"Save");
          if (!first) first = document;
        }
        SweepPump();
        return first;
      },
      .Script =
          [](TComponent* AObject) {
        auto* first = static_cast<TCustomForm*>(AObject);
        auto* frame = static_cast<TCustomForm*>(first->GetOwner());
        HWND second = nullptr;
        for (int i = 0; i < frame->GetComponentCount(); ++i)
          if (auto* document = dynamic_cast<TSweepMdiDocument*>(frame->GetComponent(i)); document && document != first)
            second = document->GetHandle();
        const HWND wnd = first->GetHandle();
        TSweepScript script;
        // The frame's client window where no document covers it.
        TControlScript controls(frame, 40, 260);
        controls.Mouse(script);
        script.push_back(Step("the second document's caption clicked", [second] {
          if (auto at = CaptionPoint(second)) Click(*at);
        }));
        script.push_back(Step("the first document clicked inside", [wnd] {
          if (auto at = ClientPoint(wnd, 150, 90)) Click(*at);
        }));
        script.push_back(Step("the mouse passes over the first document's caption buttons", [wnd] {
          for (TqxSkinFormIcon icon : {sfiMenu, sfiMinimize, sfiMaximize, sfiClose})
            if (auto at = IconPoint(wnd, icon)) MoveTo(*at);
          SweepWait(500);
          MoveTo({1700, 40});
          SweepWait(500);
        }));
        script.push_back(Step("the first document's caption dragged, and back", [wnd] {
          // A document's move loop reads what waits in the queue: the drag goes before the pump.
          for (int d : {30, -30})
            if (auto at = CaptionPoint(wnd)) {
              MoveTo(*at);
              kx::win::InjectMouseButton(VK_LBUTTON, true);
              for (int i = 1; i <= 4; ++i) kx::win::InjectMouseMove({at->x + d * i / 4, at->y + d * i / 6});
              kx::win::InjectMouseButton(VK_LBUTTON, false);
              SweepPump();
            }
        }));
        script.push_back(Step("the first document's window menu: Next", [wnd] {
          // Its last entry, reached upwards.
          if (auto at = IconPoint(wnd, sfiMenu)) {
            kx::win::InjectClick(*at);
            Keys({VK_UP, VK_RETURN, VK_ESCAPE});
            SweepPump();
          }
        }));
        script.push_back(Step("the first document's maximise button clicked", [wnd] {
          if (auto at = IconPoint(wnd, sfiMaximize)) Click(*at);
        }));
        script.push_back(SizeForm("the frame sized larger with a document maximised", frame, 60, 40));
        script.push_back(SizeForm("the frame sized back", frame, -60, -40));
        script.push_back(Step("the maximised document restored by its window command", [wnd] {
          // The command its window menu's Restore gives; the maximised document's own caption is
          // outside the frame's client window.
          if (IsWindow(wnd) && IsZoomed(wnd)) PostMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
          SweepPump();
        }));
        for (auto [name, icon] : {std::pair{"minimise", sfiMinimize}, {"close", sfiClose}}) {
          const TqxSkinFormIcon button = icon;
          script.push_back(Step(std::string("the first document's ") + name + " button clicked, then the document restored",
                                [wnd, button] {
                                  if (auto at = IconPoint(wnd, button)) Click(*at);
                                  RestoreFromTheTaskBar(wnd);
                                }));
        }
        return script;
      },
      .MakeForm =
          [] {
        // The program's main form, as a frame of documents is.
        TSweepMdiFrame* frame = nullptr;
        Application->CreateForm(frame);
        return static_cast<TForm*>(frame);
      },
  };
  fixture.Shard = GetParam();
  fixture.Shards = 2;
  RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, SkinSweepSkinnedDocumentsOfAFrameParts, ::testing::Range(0, 2));

// The framework's button in the skin of its form.
class SkinSweepSkinnedButtonParts : public SkinSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 2 parts, each its own test.
TEST_P(SkinSweepSkinnedButtonParts, TheSkinnedButton) {
  SkinTheProgram();
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinButtonController",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* button = Place<TButton>(AForm, 20, 20, 120, 32);
        // Widened with its form.
        button->SetAnchors({akLeft, akTop, akRight});
        button->SetCaption(u"Apply");
        button->SetDefault(true);
        Place<TButton>(AForm, 20, 70, 120, 32)->SetCaption(u"Cancel");
        return button;
      },
      .Script =
          [](TComponent* AObject) {
        TSweepScript script;
        TControlScript controls(static_cast<TControl*>(AObject), 60, 16);
        controls.Mouse(script);
        // The skin draws the button's focus and its pressed look: the keys that change them. The
        // editing keys of the shared keyboard script take one path through a button.
        script.push_back(Step("focused by a click", [at = controls.At] { Click(at); }));
        script.push_back(KeyStep("Tab out", VK_TAB));
        script.push_back(KeyStep("Shift+Tab back", VK_TAB, {VK_SHIFT}));
        script.push_back(Step("letters", [] {
          kx::win::InjectText(u"ab");
          SweepPump();
        }));
        script.push_back(KeyStep("Space", VK_SPACE));
        script.push_back(KeyStep("Enter", VK_RETURN));
        script.push_back(KeyStep("Esc", VK_ESCAPE));
        script.push_back(KeyStep("Down", VK_DOWN));
        script.push_back(KeyStep("Up", VK_UP));
        script.push_back(Step("the application key, then Esc", [] {
          Keys({VK_APPS, VK_ESCAPE});
          SweepPump();
        }));
        return script;
      },
  };
  fixture.Shard = GetParam();
  fixture.Shards = 2;
  RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, SkinSweepSkinnedButtonParts, ::testing::Range(0, 2));

// The framework's panel in the skin of its form, with a label and a button on it.
TEST_F(SkinSweepTest, TheSkinnedPanel) {
  SkinTheProgram();
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinPanelController",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* panel = Place<TPanel>(AForm, 20, 20, 240, 160);
        panel->SetCaption(u"Options");
        auto* label = NewObject<TLabel>(AForm);
        label->SetBounds(10, 10, 80, 20);
        label->SetCaption(u"Level");
        label->SetParent(panel);
        auto* button = NewObject<TButton>(AForm);
        button->SetBounds(10, 110, 80, 30);
        button->SetParent(panel);
        return panel;
      },
      .Script =
          [](TComponent* AObject) {
        TSweepScript script;
        TControlScript controls(static_cast<TControl*>(AObject), 150, 60);
        controls.Mouse(script);
        return script;
      },
  };
  RunSweep(fixture);
}

// A frame on the form takes the skin's frame controller.
TEST_F(SkinSweepTest, TheSkinnedFrame) {
  SkinTheProgram();
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinFrameController",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* frame = Place<TFrame>(AForm, 20, 20, 240, 160);
        auto* button = NewObject<TButton>(AForm);
        button->SetBounds(10, 10, 80, 30);
        button->SetParent(frame);
        return frame;
      },
      .Script =
          [](TComponent* AObject) {
        TSweepScript script;
        TControlScript controls(static_cast<TControl*>(AObject), 150, 100);
        controls.Mouse(script);
        return script;
      },
  };
  RunSweep(fixture);
}

// The library's own button drawn by the skin painter its look-and-feel names.
TEST_F(SkinSweepTest, TheSkinPainterOfALibraryControl) {
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinLookAndFeelPainter",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* button = Place<TkxButton>(AForm, 20, 20, 120, 32);
        button->SetCaption(u"Start");
        button->GetLookAndFeel()->SetSkinName(u"Black");
        return button;
      },
      .Script =
          [](TComponent* AObject) {
        TSweepScript script;
        TControlScript controls(static_cast<TControl*>(AObject), 60, 16);
        controls.Mouse(script);
        // The button's own keyboard is the editors'; the keys that press it are enough here.
        script.push_back(Step("focused by a click", [at = controls.At] { Click(at); }));
        script.push_back(KeyStep("Space", VK_SPACE));
        script.push_back(KeyStep("Enter", VK_RETURN));
        script.push_back(KeyStep("Tab out", VK_TAB));
        return script;
      },
  };
  RunSweep(fixture);
}

// A group box of the library in the skin: the skin draws its frame, its caption band and its
// content, and asks the program for the caption's height and for the content's background.
TEST_F(SkinSweepTest, TheSkinPainterOfALibraryGroupBox) {
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinLookAndFeelPainter, a group box",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* box = Place<TkxGroupBox>(AForm, 20, 20, 200, 120);
        box->SetAnchors({akLeft, akTop, akRight, akBottom});
        box->SetCaption(u"&Audio");
        box->GetLookAndFeel()->SetSkinName(kSkin);
        auto* edit = NewObject<TEdit>(AForm);
        edit->SetBounds(10, 40, 120, 24);
        edit->SetParent(box);
        return box;
      },
      .Script =
          [](TComponent* AObject) {
        TSweepScript script;
        TControlScript controls(static_cast<TControl*>(AObject), 60, 80);
        controls.Mouse(script);
        script.push_back(KeyStep("its accelerator", 'A', {VK_MENU}));
        script.push_back(KeyStep("Tab out", VK_TAB));
        return script;
      },
  };
  RunSweep(fixture);
}

// Group boxes captioned on the other sides in the skin, and one captioned in its middle: the skin's
// caption and frame elements of each side, the caption turned along a side. They raise the events a
// box captioned on top raises, from the same places; the code after each handler differs by side.
// The form is sized so that each box is measured and painted again.
TEST_F(SkinSweepTest, TheSkinPainterOfLibraryGroupBoxesCaptionedOnTheOtherSides) {
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TqxSkinLookAndFeelPainter, group boxes captioned on the other sides",
      .Build = [](TForm* AForm) -> TComponent* {
        TkxGroupBox* first = nullptr;
        const std::tuple<TkxCaptionAlignment, int, int, int, int> boxes[] = {
            {alLeftCenter, 20, 20, 170, 120},
            {alBottomLeft, 200, 20, 180, 120},
            {alRightTop, 20, 150, 200, 100},
            {alCenterCenter, 230, 150, 150, 100}};
        for (const auto& [alignment, x, y, width, height] : boxes) {
          auto* box = Place<TkxGroupBox>(AForm, x, y, width, height);
          box->SetAnchors({akLeft, akTop, akRight, akBottom});
          box->SetAlignment(alignment);
          box->SetCaption(u"Audio");
          box->GetLookAndFeel()->SetSkinName(kSkin);
          if (!first) first = box;
        }
        return first;
      },
      .Script =
          [](TComponent* AObject) {
            TCustomForm* form = GetParentForm(static_cast<TControl*>(AObject));
            return TSweepScript{SizeForm("the form sized larger by its border", form, 60, 40)};
          },
  };
  RunSweep(fixture);
}

// A page control in the skin: the skin's tab painter draws it.
class SkinSweepSkinTabPainterParts : public SkinSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 3 parts, each its own test.
TEST_P(SkinSweepSkinTabPainterParts, TheSkinTabPainter) {
  TSweepFixture fixture{
      .Folder = "skins",
      .Name = "TkxPCSkinPainter",
      .Build =
          [](TForm* AForm) -> TComponent* {
        auto* pages = Place<TkxPageControl>(AForm, 10, 10, 300, 200);
        // Sized with its form.
        pages->SetAnchors({akLeft, akTop, akRight, akBottom});
        pages->GetLookAndFeel()->SetSkinName(kSkin);
        for (const char16_t* caption : {u"Streaming", u"Settings", u"Logo"}) {
          auto* sheet = NewObject<TkxTabSheet>(AForm);
          sheet->SetCaption(caption);
          sheet->SetPageControl(pages);
        }
        pages->SetActivePageIndex(0);
        return pages;
      },
      .Script =
          [](TComponent* AObject) {
        auto* pages = static_cast<TkxPageControl*>(AObject);
        TSweepScript script;
        TControlScript controls(pages, 30, 10);
        controls.Mouse(script);
        // The page control's own keyboard is swept with it; the keys that change pages are enough here.
        script.push_back(Step("focused by a click", [at = controls.At] { Click(at); }));
        script.push_back(KeyStep("Right", VK_RIGHT));
        script.push_back(KeyStep("Left", VK_LEFT));
        for (int x : {110, 170, 30})
          script.push_back(Step("a tab clicked", [at = ScreenPoint(pages, x, 10)] { Click(at); }));
        script.push_back(KeyStep("Ctrl+Tab", VK_TAB, {VK_CONTROL}));
        script.push_back(KeyStep("Ctrl+Shift+Tab", VK_TAB, {VK_CONTROL, VK_SHIFT}));
        return script;
      },
  };
  fixture.Shard = GetParam();
  fixture.Shards = 3;
  RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, SkinSweepSkinTabPainterParts, ::testing::Range(0, 3));

} // namespace skin_sweep_tests
