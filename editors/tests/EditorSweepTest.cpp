// The sweep of the text, mask and spin editors, the check box, the edit style controller and the
// container, each put on a form as a program puts it, under the input its users give.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "editors/kxCheckBox.h"
#include "editors/kxContainer.h"
#include "editors/kxEditStyle.h"
#include "editors/kxMaskEdit.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/rtl/IntText.h"
#include "testing/EventSweep.h"
#include "testing/ScheduledInput.h"
#include "testing/SweepScripts.h"

namespace {

using kx::testing::RunSweep;
using kx::testing::TSweepFixture;
using kx::testing::TSweepScript;
using kx::testing::sweep::Click;
using kx::testing::sweep::Key;
using kx::testing::sweep::Queue;
using kx::testing::sweep::ScreenPoint;
using kx::testing::sweep::Step;
using kx::testing::sweep::TControlScript;

// The close box of a window's caption, in screen coordinates.
std::optional<POINT> CloseBoxOf(HWND AWnd) {
  RECT r{};
  GetWindowRect(AWnd, &r);
  for (int y = r.top + 1; y < r.top + 40; y += 2)
    for (int x = r.right - 2; x > r.right - 80; x -= 2)
      if (SendMessageW(AWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return POINT{x, y};
  return std::nullopt;
}

POINT CenterOf(TControl* AControl) { return ScreenPoint(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2); }

// What a program that takes numbers only refuses.
bool HoldsNoNumber(const String& AText) {
  return std::any_of(AText.begin(), AText.end(), [](char16_t c) { return c < u'0' || c > u'9'; });
}

// The entries of the platform edit's own context menu: Undo, Cut, Copy, Paste, Delete, Select All.
constexpr int kEditMenuEntries = 6;

class EditorSweepTest : public EditorsOnScreenTest {
protected:
  // Ctrl+V and Shift+Insert paste a number, which every editor here takes.
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    SetClipboardText(u"42");
  }

  // A control on the form that follows the form's width.
  template <class T> static T* Put(TForm* AForm, int ALeft, int ATop, int AWidth, int AHeight) {
    auto* control = NewObject<T>(AForm);
    control->SetBounds(ALeft, ATop, AWidth, AHeight);
    control->SetAnchors({akLeft, akTop, akRight});
    control->SetParent(AForm);
    return control;
  }

  // What the user does to an editor with an inner edit: the mouse, the keys, every entry of the
  // platform edit's context menu, then Delete from it with the whole text selected.
  static TSweepScript TextScript(TControl* AEdit) {
    TSweepScript script;
    const TControlScript user(AEdit, 8, AEdit->GetHeight() / 2);
    user.Mouse(script);
    user.Keyboard(script);
    const POINT at = user.At;
    // Esc in the keys above took the typing back: text typed and left as it is is validated on exit.
    script.push_back(Step("typed, then left by Tab", [at] {
      Click(at);
      kx::win::InjectText(u"7");
      kx::testing::SweepPump();
      Key(VK_TAB);
    }));
    user.ContextMenu(script, kEditMenuEntries);
    script.push_back(Step("the text selected, Delete from the context menu", [at] {
      Click(at);
      Key(VK_END);
      Key(VK_HOME, {VK_SHIFT});
      kx::win::InjectClick(at, VK_RBUTTON);
      for (int i = 0; i < 5; ++i) {
        kx::win::InjectKey(VK_DOWN, true);
        kx::win::InjectKey(VK_DOWN, false);
      }
      kx::win::InjectKey(VK_RETURN, true);
      kx::win::InjectKey(VK_RETURN, false);
      kx::testing::SweepPump();
    }));
    return script;
  }
  // A click on the spin editor's up button, then its down button held a while. They stand at the
  // right edge: up above, down below.
  static void SpinButtonSteps(TControl* AEdit, TSweepScript& AScript) {
    const POINT up = ScreenPoint(AEdit, AEdit->GetWidth() - 6, 5);
    const POINT down = ScreenPoint(AEdit, AEdit->GetWidth() - 6, AEdit->GetHeight() - 5);
    AScript.push_back(Step("a click on the up button", [up] { Click(up); }));
    AScript.push_back(Step("the down button held", [down] {
      kx::win::InjectMouseMove(down);
      kx::win::InjectMouseButton(VK_LBUTTON, true);
      kx::testing::SweepPump();
      kx::testing::SweepWait(1000);
      kx::win::InjectMouseButton(VK_LBUTTON, false);
      kx::testing::SweepPump();
    }));
  }
  // The texts of the messages a refused value shows.
  static std::vector<String> RefusedValueBoxes() {
    return {u"The edit value is invalid", u"Invalid input value"};
  }

  // A plain edit below the editor: a click there takes the focus from it.
  static void PutNextField(TForm* AForm) { Put<TEdit>(AForm, 10, 100, 150, 24); }

  // The program's OnValidate refuses what ARefuses says, then hands its call to the sweep.
  static void RefuseBy(TkxCustomEdit* AEdit, std::function<bool(const String&)> ARefuses) {
    AEdit->GetProperties()->SetOnValidate([ARefuses](TObject* ASender, Variant& AValue, String& AErrorText,
                                                     bool& AError) {
      AError = ARefuses(VarToStr(AValue));
      kx::testing::SweepProgramHandler(static_cast<TkxCustomEdit*>(ASender)->GetProperties(), "OnValidate", AValue,
                                       AErrorText, AError);
    });
  }

  // A refused value typed over the whole text and the editor left each way: by Tab, by a click on
  // the field below, by Enter (which validates); Esc takes the value back each time. Then a value it
  // takes, left by Tab.
  static TSweepScript RefusedValueScript(TControl* AEdit, const char16_t* ARefused, const char16_t* ATaken) {
    const POINT at = ScreenPoint(AEdit, 8, AEdit->GetHeight() / 2);
    const POINT below = ScreenPoint(AEdit, 8, 102);
    const auto typed = [at](const char16_t* AText) {
      Click(at);
      Key(VK_END);
      Key(VK_HOME, {VK_SHIFT});
      kx::win::InjectText(AText);
      kx::testing::SweepPump();
    };
    TSweepScript script;
    script.push_back(Step("a refused value typed, then Tab", [=] {
      typed(ARefused);
      Key(VK_TAB);
    }));
    script.push_back(kx::testing::sweep::KeyStep("Esc takes it back", VK_ESCAPE));
    script.push_back(Step("a refused value typed, then a click on the field below", [=] {
      typed(ARefused);
      Click(below);
    }));
    script.push_back(kx::testing::sweep::KeyStep("Esc takes it back again", VK_ESCAPE));
    script.push_back(Step("a refused value typed, then Enter", [=] {
      typed(ARefused);
      Key(VK_RETURN);
    }));
    script.push_back(kx::testing::sweep::KeyStep("Esc takes it back once more", VK_ESCAPE));
    script.push_back(Step("a value it takes typed, then Tab", [=] {
      typed(ATaken);
      Key(VK_TAB);
    }));
    return script;
  }

  // An editor put on the form by APut, validating on Enter, with a field below it: ARefused is
  // refused on each way out, ATaken taken.
  static TSweepFixture RefusedValueFixture(std::string AName, std::function<TkxCustomEdit*(TForm*)> APut,
                                           const char16_t* ARefused, const char16_t* ATaken) {
    return TSweepFixture{
        .Folder = "editors",
        .Name = std::move(AName),
        .Build = [APut](TForm* AForm) -> TComponent* {
          TkxCustomEdit* edit = APut(AForm);
          edit->GetProperties()->SetValidateOnEnter(true);
          PutNextField(AForm);
          return edit;
        },
        .Script =
            [ARefused, ATaken](TComponent* AEdit) {
              return RefusedValueScript(static_cast<TControl*>(AEdit), ARefused, ATaken);
            },
        .Boxes = RefusedValueBoxes(),
    };
  }
};

// A script with many places is played in parts, each its own test, so that they run side by side.
class EditorSweepParts : public EditorSweepTest, public ::testing::WithParamInterface<int> {
protected:
  void Play(TSweepFixture AFixture, int AShards) const {
    AFixture.Shard = GetParam();
    AFixture.Shards = AShards;
    RunSweep(AFixture);
  }
};
class TextEditorSweep : public EditorSweepParts {};
class MaskEditorSweep : public EditorSweepParts {};
class SpinEditorSweep : public EditorSweepParts {};
class CheckBoxSweep : public EditorSweepParts {};
class NativeSpinEditorSweep : public EditorSweepParts {
protected:
  void SetUp() override {
    FakeSpinTheme::Install();
    EditorSweepParts::SetUp();
  }
  void TearDown() override {
    EditorSweepParts::TearDown();
    FakeSpinTheme::Uninstall();
  }
};
class DialogEditorsSweep : public EditorSweepParts {};

TEST_P(TextEditorSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxTextEdit",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* edit = Put<TkxTextEdit>(AForm, 10, 10, 150, 24);
            edit->SetText(u"some text");
            return edit;
          },
      .Script = [](TComponent* AEdit) { return TextScript(static_cast<TControl*>(AEdit)); },
  }, 6);
}
INSTANTIATE_TEST_SUITE_P(Of6, TextEditorSweep, ::testing::Range(0, 6));

TEST_P(MaskEditorSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxMaskEdit",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* edit = Put<TkxMaskEdit>(AForm, 10, 10, 150, 24);
            edit->GetProperties()->SetMaskKind(emkStandard);
            edit->GetProperties()->SetEditMask(u"9999");
            edit->SetText(u"12");
            return edit;
          },
      .Script =
          [](TComponent* AEdit) {
            TSweepScript script = TextScript(static_cast<TControl*>(AEdit));
            // A digit typed over the first place, taken back by Ctrl+Z, then by Alt+Backspace.
            const POINT at = TControlScript(static_cast<TControl*>(AEdit), 8, 12).At;
            script.push_back(Step("a digit undone by Ctrl+Z, another by Alt+Backspace", [at] {
              Click(at);
              for (const auto& [digit, undo] : {std::pair{u"3", UINT('Z')}, std::pair{u"4", UINT(VK_BACK)}}) {
                Key(VK_HOME);
                kx::win::InjectText(digit);
                kx::testing::SweepPump();
                Key(undo, {undo == VK_BACK ? UINT(VK_MENU) : UINT(VK_CONTROL)});
              }
            }));
            return script;
          },
  }, 6);
}
INSTANTIATE_TEST_SUITE_P(Of6, MaskEditorSweep, ::testing::Range(0, 6));

// A mask editor with no mask takes its program's lookup items as the text editor does: what is
// typed that is none of them is reported as the focus leaves.
TEST_F(EditorSweepTest, UnmaskedMaskEditorWithLookupItems) {
  RunSweep(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxMaskEdit, unmasked with lookup items",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* edit = Put<TkxMaskEdit>(AForm, 10, 10, 150, 24);
            for (const char16_t* item : {u"720p", u"1080p"}) edit->GetProperties()->GetLookupItems()->Add(item);
            edit->SetText(u"720p");
            return edit;
          },
      .Script =
          [](TComponent* AEdit) {
            TSweepScript script;
            const POINT at = ScreenPoint(static_cast<TControl*>(AEdit), 8, 12);
            script.push_back(Step("typed, then left by Tab", [at] {
              Click(at);
              Key(VK_END);
              kx::win::InjectText(u"7");
              kx::testing::SweepPump();
              Key(VK_TAB);
            }));
            script.push_back(Step("typed over, then Enter", [at] {
              Click(at);
              Key(VK_END);
              Key(VK_HOME, {VK_SHIFT});
              kx::win::InjectText(u"4k");
              kx::testing::SweepPump();
              Key(VK_RETURN);
            }));
            return script;
          },
  });
}

TEST_P(SpinEditorSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxSpinEdit",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* edit = Put<TkxSpinEdit>(AForm, 10, 10, 150, 24);
            edit->SetValue(5);
            return edit;
          },
      .Script =
          [](TComponent* AObject) {
            auto* edit = static_cast<TkxSpinEdit*>(AObject);
            TSweepScript script = TextScript(edit);
            // The whole text cut with Ctrl+X and pasted back with Ctrl+V.
            const POINT at = ScreenPoint(edit, 8, edit->GetHeight() / 2);
            script.push_back(Step("the text cut and pasted back", [at] {
              Click(at);
              Key(VK_END);
              Key(VK_HOME, {VK_SHIFT});
              Key('X', {VK_CONTROL});
              Key('V', {VK_CONTROL});
            }));
            SpinButtonSteps(edit, script);
            return script;
          },
  }, 8);
}
INSTANTIATE_TEST_SUITE_P(Of8, SpinEditorSweep, ::testing::Range(0, 8));

// Drawn in the platform's visual style, with the program's look at each button before it is
// painted (it leaves the painting to the editor).
TEST_P(NativeSpinEditorSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxSpinEdit, in the platform's visual style",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* edit = Put<TkxSpinEdit>(AForm, 10, 10, 150, 24);
            edit->GetStyle()->GetLookAndFeel()->SetNativeStyle(true);
            edit->SetValue(5);
            TkxCustomEditViewInfo* info = edit->GetViewInfo();
            info->SetOnDrawButton([edit](TkxCustomEditViewInfo*, TkxCanvas*, int, bool& AHandled) {
              kx::testing::SweepProgramHandler(edit, "OnDrawButton", AHandled);
            });
            info->SetOnDrawButtonBackground(
                [edit](TkxCustomEditViewInfo*, TkxCanvas*, const TRect&, int, bool& AHandled) {
                  kx::testing::SweepProgramHandler(edit, "OnDrawButtonBackground", AHandled);
            });
            info->SetOnDrawButtonBorder([edit](TkxCustomEditViewInfo*, TkxCanvas*, int, TRect&, TRect&,
                                               bool& AHandled) {
              kx::testing::SweepProgramHandler(edit, "OnDrawButtonBorder", AHandled);
            });
            return edit;
          },
      .Script =
          [](TComponent* AObject) {
            auto* edit = static_cast<TkxSpinEdit*>(AObject);
            TSweepScript script;
            TControlScript(edit, 8, edit->GetHeight() / 2).Mouse(script);
            SpinButtonSteps(edit, script);
            return script;
          },
  }, 4);
}
INSTANTIATE_TEST_SUITE_P(Of4, NativeSpinEditorSweep, ::testing::Range(0, 4));

TEST_P(CheckBoxSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxCheckBox",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* box = Put<TkxCheckBox>(AForm, 10, 10, 150, 24);
            box->SetCaption(u"Check");
            return box;
          },
      .Script =
          [](TComponent* ABox) {
            TSweepScript script;
            const TControlScript user(static_cast<TControl*>(ABox), 8, 12);
            user.Mouse(script);
            user.Keyboard(script);
            script.push_back(kx::testing::sweep::KeyStep("Space", VK_SPACE));
            return script;
          },
  }, 3);
}
INSTANTIATE_TEST_SUITE_P(Of3, CheckBoxSweep, ::testing::Range(0, 3));

// --- values refused ------------------------------------------------------------------------------

// A mask of four required digits left with two: refused on every way out.
TEST_F(EditorSweepTest, MaskEditorWithRequiredPositions) {
  RunSweep(RefusedValueFixture("TkxMaskEdit, required positions left empty", [](TForm* AForm) -> TkxCustomEdit* {
    auto* edit = Put<TkxMaskEdit>(AForm, 10, 10, 150, 24);
    edit->GetProperties()->SetMaskKind(emkStandard);
    edit->GetProperties()->SetEditMask(u"0000");
    return edit;
  }, u"12", u"1234"));
}

// The program takes numbers only: its OnValidate refuses letters.
TEST_F(EditorSweepTest, TextEditorWhoseProgramRefusesTheValue) {
  RunSweep(RefusedValueFixture("TkxTextEdit, its program refusing the value", [](TForm* AForm) -> TkxCustomEdit* {
    auto* edit = Put<TkxTextEdit>(AForm, 10, 10, 150, 24);
    RefuseBy(edit, &HoldsNoNumber);
    return edit;
  }, u"ab", u"12"));
}

// The program takes the errors of its controls itself: the refused value shows it no box.
TEST_F(EditorSweepTest, TextEditorWhoseProgramTakesTheError) {
  struct restore_handler {
    TExceptionEvent Saved = Application->GetOnException();
    ~restore_handler() { Application->SetOnException(Saved); }
  } restore;
  TSweepFixture fixture = RefusedValueFixture(
      "TkxTextEdit, its program refusing the value and taking the error", [](TForm* AForm) -> TkxCustomEdit* {
        auto* edit = Put<TkxTextEdit>(AForm, 10, 10, 150, 24);
        RefuseBy(edit, &HoldsNoNumber);
        auto watch = std::make_shared<detail::component_watch>(edit);
        Application->SetOnException([edit, watch](TObject*, Exception*) {
          if (watch->alive()) kx::testing::SweepProgramHandler(edit, "OnException");
        });
        return edit;
      }, u"ab", u"12");
  fixture.Boxes = {};
  RunSweep(fixture);
}

// The program takes values up to 100.
TEST_F(EditorSweepTest, SpinEditorWhoseProgramRefusesTheValue) {
  RunSweep(RefusedValueFixture("TkxSpinEdit, its program refusing the value", [](TForm* AForm) -> TkxCustomEdit* {
    auto* edit = Put<TkxSpinEdit>(AForm, 10, 10, 150, 24);
    RefuseBy(edit, [](const String& AText) { return StrToIntDef(AText, 0) > 100; });
    return edit;
  }, u"500", u"50"));
}

// --- editors on a modal dialog -------------------------------------------------------------------

// A program's settings dialog, owned by the form and shown modally by the form's Settings button: a
// text editor that takes numbers only, a mask editor of four required digits, OK (the default
// button) and Cancel. Each step opens it and, once it shows, gives its input; a handler that left it
// open has it closed by Esc, then by its close box, as its user would (keys might reach the form
// once the dialog went).
TEST_P(DialogEditorsSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxTextEdit, with a mask editor on a modal dialog",
      .Build =
          [](TForm* AForm) -> TComponent* {
            TkxTextEdit* text = nullptr;
            TForm* dialog = NewDialog(AForm, {560, 420, 860, 580}, [&](TForm* ADialog) {
              text = Put<TkxTextEdit>(ADialog, 10, 10, 150, 24);
              RefuseBy(text, &HoldsNoNumber);
              auto* mask = Put<TkxMaskEdit>(ADialog, 10, 44, 150, 24);
              mask->GetProperties()->SetMaskKind(emkStandard);
              mask->GetProperties()->SetEditMask(u"0000");
            });
            NewDialogButton(AForm, dialog, u"Settings", {10, 200, 110, 226});
            return text;
          },
      .Script =
          [](TComponent* AText) {
            auto* dialog = static_cast<TForm*>(AText->GetOwner());
            const POINT settings = CenterOf(static_cast<TControl*>(dialog->GetOwner()->FindComponent(u"Settings")));
            const POINT ok = CenterOf(static_cast<TControl*>(dialog->FindComponent(u"OK")));
            const POINT text = ScreenPoint(static_cast<TControl*>(AText), 8, 12);
            const POINT mask = ScreenPoint(static_cast<TControl*>(AText), 8, 46);
            const auto watch = std::make_shared<detail::component_watch>(dialog);
            const auto open = [watch, dialog] { return watch->alive() && dialog->GetVisible(); };
            const auto opened = [=](std::string AName, std::function<void()> AInput) {
              return Step(std::move(AName), [=] {
                kx::testing::Schedule(100, AInput);
                kx::testing::Schedule(600, [open] {
                  if (open()) Queue({VK_ESCAPE, VK_ESCAPE});
                });
                kx::testing::Schedule(900, [open, dialog] {
                  if (open())
                    if (const std::optional<POINT> box = CloseBoxOf(dialog->GetHandle())) kx::win::InjectClick(*box);
                });
                Click(settings);
              });
            };
            const auto typed = [](POINT AAt, const char16_t* AText) {
              kx::win::InjectClick(AAt);
              kx::win::InjectText(AText);
            };
            return TSweepScript{
                opened("opened, a number typed, closed by a click on OK",
                       [=] {
                         typed(text, u"12");
                         kx::win::InjectClick(ok);
                       }),
                opened("opened, letters typed, closed by Enter",
                       [=] {
                         typed(text, u"ab");
                         Queue({VK_RETURN});
                       }),
                opened("opened, typed, closed by Esc",
                       [=] {
                         typed(text, u"5");
                         Queue({VK_ESCAPE, VK_ESCAPE});
                       }),
                opened("opened, the mask typed short, closed by a click on OK",
                       [=] {
                         typed(mask, u"12");
                         kx::win::InjectClick(ok);
                       }),
                opened("opened, the mask typed short, closed by Enter",
                       [=] {
                         typed(mask, u"12");
                         Queue({VK_RETURN});
                       }),
                opened("opened, a number typed, closed by Enter",
                       [=] {
                         typed(text, u"34");
                         Queue({VK_RETURN});
                       }),
            };
          },
      // The dialog's controls are its own components; a program sets their handlers all the same.
      .Held =
          [](TObject* AObject, std::vector<std::pair<std::string, TObject*>>& AHeld) {
            if (auto* dialog = dynamic_cast<TForm*>(AObject))
              for (int i = 0; i < dialog->GetComponentCount(); ++i) {
                TComponent* component = dialog->GetComponent(i);
                const String name = component->GetName();
                AHeld.emplace_back(utf8(name.empty() ? component->ClassName() + u"#" + IntToStr(i) : name), component);
              }
          },
      // The dialog's ActiveControl leads to an editor's inner edit, a part of the editor.
      .Internal = [](TComponent* AComponent) { return dynamic_cast<TkxContainer*>(AComponent->GetOwner()) != nullptr; },
      // A program hides its modal dialog by closing it.
      .Hide =
          [](TControl* AControl) {
            auto* dialog = dynamic_cast<TCustomForm*>(AControl);
            if (dialog && dialog->GetFormState().Contains(fsModal))
              dialog->Close();
            else
              AControl->SetVisible(false);
          },
      .Boxes = RefusedValueBoxes(),
  }, 3);
}
INSTANTIATE_TEST_SUITE_P(Of3, DialogEditorsSweep, ::testing::Range(0, 3));

// The controller gives its styles to a text editor beside it.
TEST_F(EditorSweepTest, EditStyleController) {
  RunSweep(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxEditStyleController",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* controller = NewObject<TkxEditStyleController>(AForm);
            controller->GetStyle()->SetBorderStyle(ebsSingle);
            auto* edit = Put<TkxTextEdit>(AForm, 10, 10, 150, 24);
            edit->GetStyle()->SetStyleController(controller);
            return controller;
          },
      .Script =
          [](TComponent* AController) {
            TSweepScript script;
            auto* form = static_cast<TForm*>(AController->GetOwner());
            TControl* edit = nullptr;
            for (int i = 0; i < form->GetControlCount() && !edit; ++i)
              if (dynamic_cast<TkxTextEdit*>(form->GetControl(i))) edit = form->GetControl(i);
            const TControlScript user(edit, 8, edit->GetHeight() / 2);
            const POINT at = user.At, desktop = user.Desktop;
            script.push_back(Step("the mouse passes over its editor", [at, desktop] {
              kx::testing::sweep::MoveTo(at);
              kx::testing::SweepWait(500);
              kx::testing::sweep::MoveTo(desktop);
              kx::testing::SweepWait(500);
            }));
            script.push_back(Step("its editor focused", [at] { Click(at); }));
            script.push_back(Step("the desktop's colours change", [] {
              const INT element = COLOR_WINDOW;
              const COLORREF colour = GetSysColor(COLOR_WINDOW);
              SetSysColors(1, &element, &colour);
              kx::testing::SweepPump();
            }));
            return script;
          },
  });
}

// A program wraps a plain edit in the container.
TEST_F(EditorSweepTest, Container) {
  RunSweep(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxContainer",
      .Build =
          [](TForm* AForm) -> TComponent* {
            auto* container = Put<TkxContainer>(AForm, 10, 10, 150, 24);
            auto* inner = NewObject<TEdit>(container);
            inner->SetText(u"inner text");
            inner->SetParent(container);
            container->SetInnerControl(inner);
            return container;
          },
      .Script =
          [](TComponent* AContainer) {
            TSweepScript script;
            const TControlScript user(static_cast<TControl*>(AContainer), 8, 12);
            user.Mouse(script);
            user.Keyboard(script);
            user.ContextMenu(script, kEditMenuEntries);
            return script;
          },
  });
}

} // namespace
