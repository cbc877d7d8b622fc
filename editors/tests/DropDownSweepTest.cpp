// The sweep of callback sites over the drop-down editors, the in-place drop-down editor driven by
// its owner, the container's inner list box, the group box and the button: each built as a program
// builds it, then given the input of its users (testing/EventSweep.h).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editors/kxButtons.h"
#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxContainerInnerListBox.h"
#include "editors/kxDropDownEdit.h"
#include "editors/kxEditRepository.h"
#include "editors/kxGroupBox.h"
#include "editors/kxPopupEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"
#include "testing/EventSweep.h"
#include "testing/ScheduledInput.h"
#include "testing/SweepScripts.h"

namespace {

using kx::testing::RecordSweep;
using kx::testing::RunSweep;
using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepFixture;
using kx::testing::TSweepScript;
using namespace kx::testing::sweep;

template <class T> T* Put(TWinControl* AParent, TComponent* AOwner, TRect ABounds, TAnchors AAnchors = {akLeft, akTop}) {
  auto* control = NewObject<T>(AOwner);
  control->SetParent(AParent);
  control->SetBounds(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
  control->SetAnchors(AAnchors);
  return control;
}

UINT& pending_escape() {
  static UINT id = 0;
  return id;
}

// Esc pressed a while later, for a pop-up left open while time passes.
void EscapeLater(UINT AMilliseconds) {
  pending_escape() = SetTimer(nullptr, 0, AMilliseconds, [](HWND, UINT, UINT_PTR AId, DWORD) {
    KillTimer(nullptr, AId);
    Queue({VK_ESCAPE});
  });
}

POINT ButtonOf(TkxCustomEdit* AEdit, int AButtonVisibleIndex = 0) {
  const TRect r = AEdit->GetViewInfo()->ButtonsInfo[AButtonVisibleIndex]->Bounds;
  return ScreenPoint(AEdit, r.CenterPoint().X, r.CenterPoint().Y);
}

// Opening and closing a drop-down every way its user does: the keys, the button, a click inside
// the pop-up and outside it, and time passing while it is open.
void DropDowns(TSweepScript& AScript, POINT AText, POINT AButton, POINT AInside, POINT AOutside) {
  struct way { const char* Name; std::vector<UINT> Open; UINT OpenModifier; std::vector<UINT> Close; UINT CloseModifier; };
  const way keys[] = {
      {"F4 opens, Enter closes", {VK_F4}, 0, {VK_RETURN}, 0},
      {"Alt+Down opens, Esc closes", {VK_DOWN}, VK_MENU, {VK_ESCAPE}, 0},
      {"Alt+Down opens, Alt+Up closes", {VK_DOWN}, VK_MENU, {VK_UP}, VK_MENU},
      {"F4 opens, Down, F4 closes", {VK_F4, VK_DOWN}, 0, {VK_F4}, 0},
  };
  for (const way& w : keys)
    AScript.push_back(Step(w.Name, [=] {
      Click(AText);
      Queue(w.Open, w.OpenModifier);
      Queue(w.Close, w.CloseModifier);
      SweepPump();
    }));
  AScript.push_back(Step("the button opens, a click inside closes", [=] {
    kx::win::InjectClick(AButton);
    kx::win::InjectClick(AInside);
    Queue({VK_ESCAPE});
    SweepPump();
  }));
  AScript.push_back(Step("the button opens, a click outside closes", [=] {
    kx::win::InjectClick(AButton);
    kx::win::InjectClick(AOutside);
    SweepPump();
  }));
  AScript.push_back(Step("the button opens, the button closes", [=] {
    kx::win::InjectClick(AButton);
    kx::win::AdvanceClock(600);
    kx::win::InjectClick(AButton);
    SweepPump();
  }));
  AScript.push_back(Step("opened, time passes, Esc", [=] {
    kx::win::InjectClick(AButton);
    EscapeLater(1500);
    SweepPump();
    SweepWait(2000);
    KillTimer(nullptr, pending_escape());
  }));
}

struct TSweepKey {
  const char* Name;
  UINT Key;
  std::vector<UINT> Modifiers;
};

// The keys of an editor's text. F4 and Alt+Down/Up are the drop-downs' own.
const std::vector<TSweepKey>& TextKeys() {
  static const std::vector<TSweepKey> keys = {
      {"Backspace", VK_BACK, {}},           {"Left", VK_LEFT, {}},
      {"Delete", VK_DELETE, {}},            {"Ctrl+Z", 'Z', {VK_CONTROL}},
      {"Shift+Home", VK_HOME, {VK_SHIFT}},  {"Ctrl+C", 'C', {VK_CONTROL}},
      {"End", VK_END, {}},                  {"Ctrl+V", 'V', {VK_CONTROL}},
      {"Shift+Insert", VK_INSERT, {VK_SHIFT}}, {"Home", VK_HOME, {}},
      {"Shift+End", VK_END, {VK_SHIFT}},    {"Ctrl+X", 'X', {VK_CONTROL}},
      {"Ctrl+Z again", 'Z', {VK_CONTROL}},  {"Shift+Left", VK_LEFT, {VK_SHIFT}},
      {"Shift+Delete", VK_DELETE, {VK_SHIFT}}, {"Alt+Backspace", VK_BACK, {VK_MENU}},
      {"Right", VK_RIGHT, {}},              {"Up", VK_UP, {}},
      {"Down", VK_DOWN, {}},                {"Page Up", VK_PRIOR, {}},
      {"Page Down", VK_NEXT, {}},           {"Enter", VK_RETURN, {}},
      {"Esc", VK_ESCAPE, {}},
  };
  return keys;
}

// In by a click and Tab, the letters and digits, the keys, the context menu keys, and out. Where
// typing opens the editor's pop-up, Esc closes it after each.
void Keyboard(TSweepScript& AScript, POINT AAt, const std::vector<TSweepKey>& AKeys, bool ATypingOpens = false) {
  AScript.push_back(Step("focused by a click", [=] { Click(AAt); }));
  AScript.push_back(KeyStep("Tab out", VK_TAB));
  AScript.push_back(KeyStep("Shift+Tab back", VK_TAB, {VK_SHIFT}));
  AScript.push_back(Step("focused again", [=] { Click(AAt); }));
  for (const char16_t* text : {u"ab", u"12"})
    AScript.push_back(Step(text[0] == u'a' ? "letters" : "digits", [=] {
      kx::win::InjectText(text);
      if (ATypingOpens) Queue({VK_ESCAPE});
      SweepPump();
    }));
  for (const TSweepKey& k : AKeys)
    AScript.push_back(Step(k.Name, [=] {
      Queue({k.Key}, k.Modifiers.empty() ? 0 : k.Modifiers.front());
      if (ATypingOpens) Queue({VK_ESCAPE});
      SweepPump();
    }));
  // A context menu's loop reads what waits in the queue: Esc goes before the pump.
  AScript.push_back(Step("the application key, then Esc", [] {
    Queue({VK_APPS, VK_ESCAPE});
    SweepPump();
  }));
  AScript.push_back(Step("Shift+F10, then Esc", [] {
    Queue({VK_F10}, VK_SHIFT);
    Queue({VK_ESCAPE});
    SweepPump();
  }));
  AScript.push_back(KeyStep("Tab out at the end", VK_TAB));
}

// The script every drop-down editor shares: the mouse, the platform edit's context menu, the keys,
// and its drop-down opened and closed every way.
TSweepScript EditorScript(TkxCustomEdit* AEdit, POINT AInside, bool ATypingOpens = false) {
  TSweepScript script;
  const TControlScript s(AEdit, 12, AEdit->GetHeight() / 2);
  s.Mouse(script);
  s.ContextMenu(script, 6);
  const POINT at = s.At;
  // Delete from the platform edit's own menu takes a selection.
  script.push_back(Step("the whole text selected, Delete from the context menu", [=] {
    Click(at);
    Key(VK_END);
    Key(VK_HOME, {VK_SHIFT});
    kx::win::InjectClick(at, VK_RBUTTON);
    Queue({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE});
    SweepPump();
  }));
  Keyboard(script, at, TextKeys(), ATypingOpens);
  // Esc in the keys above took the typing back: text typed and left as it is is validated on exit.
  // A pop-up the typing opened has its loop read what waits in the queue: Tab goes before the pump,
  // and Esc after it closes what stays open when Tab finds no other control.
  script.push_back(Step("typed, then left by Tab", [at, ATypingOpens] {
    Click(at);
    kx::win::InjectText(u"7");
    Queue({VK_TAB});
    if (ATypingOpens) Queue({VK_ESCAPE});
    SweepPump();
  }));
  DropDowns(script, at, ButtonOf(AEdit), AInside, ScreenPoint(AEdit, 300, 200));
  return script;
}

class DropDownSweepTest : public EditorsOnScreenTest {};

// A script with many places is played in parts, each its own test, so that they run side by side.
class DropDownSweepParts : public DropDownSweepTest, public ::testing::WithParamInterface<int> {
protected:
  void Play(TSweepFixture AFixture, int AShards) const {
    AFixture.Shard = GetParam();
    AFixture.Shards = AShards;
    RunSweep(AFixture);
  }
};
class ComboBoxSweep : public DropDownSweepParts {};
class PopupEditSweep : public DropDownSweepParts {};
class DropDownEditBaseSweep : public DropDownSweepParts {};
class InnerListBoxSweep : public DropDownSweepParts {};
class GroupBoxSweep : public DropDownSweepParts {};
class ButtonSweep : public DropDownSweepParts {};
class ButtonWithActionSweep : public DropDownSweepParts {};
class ComboBoxInPlaceSweep : public DropDownSweepParts {};
class ComboBoxOfARepositoryItemSweep : public DropDownSweepParts {};
class CheckBoxInPlaceSweep : public DropDownSweepParts {};

// A program's repository item of combo boxes: the library has none.
class TSweepComboBoxItem : public TkxEditRepositoryItem {
  KX_CLASS(TSweepComboBoxItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
  TkxCustomEditPropertiesClass GetEditPropertiesClass() const override { return TkxComboBoxProperties::StaticClass(); }
};

} // namespace

KX_CLASS_INFO(TSweepComboBoxItem) {}

namespace {

// --- the drop-down editors -----------------------------------------------------------------------

// A combo box on the form with its sample rates, as the program lists them.
TkxComboBox* PutSampleRates(TForm* AForm, TkxComboBoxProperties* AProperties = nullptr) {
  auto* combo = Put<TkxComboBox>(AForm, AForm, {10, 10, 210, 34}, {akLeft, akTop, akRight});
  if (!AProperties) AProperties = combo->GetProperties();
  for (const char16_t* item : {u"22050", u"44100", u"48000", u"88200", u"96000", u"192000"})
    AProperties->GetItems()->Add(item);
  return combo;
}

// The combo box's drop-down opened and closed every way.
TSweepScript ComboBoxDropDowns(TkxComboBox* ACombo) {
  TSweepScript script;
  DropDowns(script, ScreenPoint(ACombo, 12, ACombo->GetHeight() / 2), ButtonOf(ACombo),
            ScreenPoint(ACombo, 30, ACombo->GetHeight() + 28), ScreenPoint(ACombo, 300, 200));
  return script;
}

TEST_P(ComboBoxSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxComboBox",
      .Build = [](TForm* AForm) -> TComponent* {
        TkxComboBox* combo = PutSampleRates(AForm);
        combo->SetText(u"44100");
        return combo;
      },
      .Script = [](TComponent* AObject) {
        auto* combo = static_cast<TkxComboBox*>(AObject);
        return EditorScript(combo, ScreenPoint(combo, 30, combo->GetHeight() + 28));
      }}, 6);
}
INSTANTIATE_TEST_SUITE_P(Of6, ComboBoxSweep, ::testing::Range(0, 6));

// A fixed list the user types into: a typed key finds the entry that begins with what is typed so
// far, or else with the key alone.
TEST_F(DropDownSweepTest, ComboBoxWithAFixedListTypedInto) {
  RunSweep(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxComboBox, a fixed list typed into",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* combo = Put<TkxComboBox>(AForm, AForm, {10, 10, 210, 34}, {akLeft, akTop, akRight});
        TkxComboBoxProperties* properties = combo->GetProperties();
        for (const char16_t* item : {u"22050", u"44100", u"48000", u"96000", u"192000"})
          properties->GetItems()->Add(item);
        properties->SetDropDownListStyle(lsFixedList);
        properties->SetFixedListSelection(false);
        combo->SetText(u"44100");
        return combo;
      },
      .Script = [](TComponent* AObject) {
        auto* combo = static_cast<TkxComboBox*>(AObject);
        const POINT at = ScreenPoint(combo, 12, combo->GetHeight() / 2);
        return TSweepScript{
            Step("a click opens its list, Esc closes it", [at] {
              Click(at);
              Key(VK_ESCAPE);
            }),
            Step("9 typed", [] {
              kx::win::InjectText(u"9");
              SweepPump();
            }),
            Step("4 typed, which no entry after 9 has", [] {
              kx::win::InjectText(u"4");
              SweepPump();
            }),
            KeyStep("Backspace", VK_BACK),
            KeyStep("Tab out", VK_TAB),
        };
      }});
}

// The program draws the pop-up's border itself (true: a frame of its own width) or leaves it to the
// library after a look (false); each played in two parts.
class ComboBoxPopupBorderSweep : public DropDownSweepTest,
                                 public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(ComboBoxPopupBorderSweep, DrawnByTheProgram) {
  const auto [drawn, shard] = GetParam();
  RunSweep(TSweepFixture{
      .Folder = "editors",
      .Name = drawn ? "TkxComboBox, its pop-up's border drawn by the program"
                    : "TkxComboBox, its pop-up's border looked at by the program",
      .Build = [drawn = drawn](TForm* AForm) -> TComponent* {
        TkxComboBox* combo = PutSampleRates(AForm);
        combo->GetPopupWindow()->GetViewInfo()->SetOnCustomDrawBorder(
            [combo, drawn](TkxCustomEditPopupWindowViewInfo*, TkxCanvas* ACanvas, const TRect& R, bool& AHandled,
                           int& AWidth) {
              if (drawn) {
                AHandled = true;
                AWidth = 2;
                if (ACanvas) ACanvas->FrameRect(R, clHighlight, AWidth);
              }
              kx::testing::SweepProgramHandler(combo, "OnCustomDrawBorder", AHandled, AWidth);
            });
        return combo;
      },
      .Script = [](TComponent* AObject) { return ComboBoxDropDowns(static_cast<TkxComboBox*>(AObject)); },
      .Shard = shard,
      .Shards = 2});
}
INSTANTIATE_TEST_SUITE_P(ByAnswerOf2, ComboBoxPopupBorderSweep, ::testing::Combine(::testing::Bool(), ::testing::Range(0, 2)));

// The combo box of a repository item: its list owner-drawn, a button of the item's own, and a text
// typed that is none of the items.
TEST_P(ComboBoxOfARepositoryItemSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxComboBox, bound to a repository item",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* repository = NewObject<TkxEditRepository>(AForm);
        TkxEditRepositoryItem* item = repository->CreateItem(TSweepComboBoxItem::StaticClass());
        auto* properties = static_cast<TkxComboBoxProperties*>(item->GetProperties());
        properties->GetButtons()->Add()->SetKind(bkEllipsis);
        properties->SetOnButtonClick([properties](TObject*, int) {
          kx::testing::SweepProgramHandler(properties, "OnButtonClick");
        });
        TkxComboBox* combo = PutSampleRates(AForm, properties);
        combo->SetRepositoryItem(item);
        combo->SetText(u"44100");
        return combo;
      },
      .Script = [](TComponent* AObject) {
        auto* combo = static_cast<TkxComboBox*>(AObject);
        TSweepScript script = ComboBoxDropDowns(combo);
        const POINT at = ScreenPoint(combo, 12, combo->GetHeight() / 2), button = ButtonOf(combo, 1);
        script.push_back(Step("a click on the item's button", [button] { Click(button); }));
        script.push_back(Step("a rate that is none of the items typed, then Tab", [at] {
          Click(at);
          Key(VK_END);
          Key(VK_HOME, {VK_SHIFT});
          kx::win::InjectText(u"32000");
          Queue({VK_TAB});
          SweepPump();
        }));
        return script;
      },
      // Neither the repository's items nor an item's properties are published; a program sets their
      // handlers all the same.
      .Held = [](TObject* AObject, std::vector<std::pair<std::string, TObject*>>& AHeld) {
        if (auto* repository = dynamic_cast<TkxEditRepository*>(AObject))
          for (int i = 0; i < repository->GetCount(); ++i)
            AHeld.emplace_back("Items[" + std::to_string(i) + "]", repository->GetItem(i));
        if (auto* item = dynamic_cast<TkxEditRepositoryItem*>(AObject)) AHeld.emplace_back("Properties", item->GetProperties());
      }}, 3);
}
INSTANTIATE_TEST_SUITE_P(Of3, ComboBoxOfARepositoryItemSweep, ::testing::Range(0, 3));

TEST_P(PopupEditSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxPopupEdit",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* edit = Put<TkxPopupEdit>(AForm, AForm, {10, 10, 210, 34}, {akLeft, akTop, akRight});
        auto* content = Put<TPanel>(AForm, AForm, {10, 120, 170, 190});
        content->SetVisible(false);
        Put<TEdit>(content, AForm, {10, 10, 120, 32});
        edit->GetProperties()->SetPopupControl(content);
        edit->SetText(u"popup");
        return edit;
      },
      .Script = [](TComponent* AObject) {
        auto* edit = static_cast<TkxPopupEdit*>(AObject);
        return EditorScript(edit, ScreenPoint(edit, 30, edit->GetHeight() + 22), true);
      }}, 8);
}
INSTANTIATE_TEST_SUITE_P(Of8, PopupEditSweep, ::testing::Range(0, 8));

// A pop-up with the sizing band and its close button, which asks the program before it closes.
TEST_F(DropDownSweepTest, PopupEditWithItsCloseButton) {
  RunSweep(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxPopupEdit, with its close button",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* edit = Put<TkxPopupEdit>(AForm, AForm, {10, 10, 210, 34}, {akLeft, akTop, akRight});
        auto* content = Put<TPanel>(AForm, AForm, {10, 120, 170, 190});
        content->SetVisible(false);
        edit->GetProperties()->SetPopupControl(content);
        edit->GetProperties()->SetPopupSizeable(true);
        edit->GetProperties()->SetPopupSysPanelStyle(true);
        return edit;
      },
      .Script = [](TComponent* AObject) {
        auto* edit = static_cast<TkxPopupEdit*>(AObject);
        const POINT button = ButtonOf(edit);
        const auto watch = std::make_shared<detail::component_watch>(edit);
        // The close button where the open pop-up shows it; none once the editor or its pop-up went.
        const auto closeButton = [edit, watch]() -> std::optional<POINT> {
          TkxCustomEditPopupWindow* popup = watch->alive() ? edit->GetPopupWindow() : nullptr;
          if (!popup || !popup->HandleAllocated() || !IsWindowVisible(popup->GetHandle())) return std::nullopt;
          RECT window{};
          GetWindowRect(popup->GetHandle(), &window);
          const TPoint centre = popup->GetViewInfo()->CloseButtonRect.CenterPoint();
          return POINT{window.left + centre.X, window.top + centre.Y};
        };
        // The open pop-up runs its own loop: the input on its close button comes on the clock, once
        // the button stands where it is aimed at; Esc closes what a handler left open.
        TSweepScript script;
        script.push_back(Step("the button opens, the close button closes", [=] {
          kx::win::InjectClick(button);
          kx::testing::Schedule(100, [=] {
            if (const std::optional<POINT> close = closeButton()) kx::win::InjectClick(*close);
            kx::testing::Schedule(100, [] { Queue({VK_ESCAPE}); });
          });
          SweepPump();
          SweepWait(300);
        }));
        script.push_back(Step("the button opens, the close button pressed and left, Esc", [=] {
          kx::win::InjectClick(button);
          kx::testing::Schedule(100, [=] {
            if (const std::optional<POINT> close = closeButton()) {
              kx::win::InjectMouseMove(*close);
              kx::win::InjectMouseButton(VK_LBUTTON, true);
              kx::win::InjectMouseMove({close->x + 40, close->y + 30});
              kx::win::InjectMouseButton(VK_LBUTTON, false);
            }
            Queue({VK_ESCAPE});
          });
          SweepPump();
          SweepWait(300);
        }));
        return script;
      }});
}

TEST_P(DropDownEditBaseSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxCustomDropDownEdit",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* edit = Put<TkxCustomDropDownEdit>(AForm, AForm, {10, 10, 210, 34}, {akLeft, akTop, akRight});
        for (const char16_t* item : {u"Apple", u"Banana", u"Cherry"}) edit->GetProperties()->GetLookupItems()->Add(item);
        edit->SetText(u"Banana");
        return edit;
      },
      .Script = [](TComponent* AObject) {
        auto* edit = static_cast<TkxCustomDropDownEdit*>(AObject);
        return EditorScript(edit, ScreenPoint(edit, 30, edit->GetHeight() + 20));
      },
      // A program sets the events of the base class's properties in code.
      .Held = [](TObject* AObject, std::vector<std::pair<std::string, TObject*>>& AHeld) {
        if (auto* edit = dynamic_cast<TkxCustomDropDownEdit*>(AObject)) AHeld.emplace_back("Properties", edit->GetProperties());
      }}, 4);
}
INSTANTIATE_TEST_SUITE_P(Of4, DropDownEditBaseSweep, ::testing::Range(0, 4));

// --- the in-place drop-down editor ----------------------------------------------------------------

// A grid in little: two cells side by side, and one editor of AClass in place that a click, a
// letter or F2 starts in a cell and that Enter, Esc, Tab or a click on the other cell ends. The
// column sets the editor up as ASetUp does.
class TSweepCellOwner : public TCustomControl {
  KX_CLASS(TSweepCellOwner, TCustomControl)
  TSweepCellOwner(TComponent* AOwner, TkxCustomEditClass AClass, const std::function<void(TkxCustomEdit*)>& ASetUp)
      : TCustomControl(AOwner) {
    SetTabStop(true);
    FEditor = kxCreateInplaceEdit(AClass, this);
    FEditor->SetVisible(false);
    FEditor->SetParent(this);
    ASetUp(FEditor);
    FEditor->SetOnKeyDown(TKeyEvent(this, &TSweepCellOwner::EditorKeyDown));
  }
  void BeforeDestruction() override {
    FreeAndNil(FEditData);
    inherited::BeforeDestruction();
  }
  TkxCustomEdit* Editor() const { return FEditor; }
  // As a program that turns the grid's editing off: the editor goes and no cell starts it again.
  void StopEditing() {
    FEditable = false;
    if (FEditor) FEditor->SetVisible(false);
  }
  static TRect Cell(int AIndex) { return {AIndex * 110, 0, AIndex * 110 + 108, 26}; }

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override {
    detail::component_watch self(this);
    inherited::MouseDown(AButton, AShift, X, Y);
    if (!self.alive() || AButton != mbLeft || !EndEditing()) return;
    if (!self.alive() || !FEditor || !FEditable) return;
    Place(X < Cell(1).Left ? 0 : 1);
    if (!self.alive() || !FEditor) return;
    FEditor->ActivateByMouse(AShift, X, Y, FEditData);
  }
  void KeyDown(WORD& AKey, TShiftState AShift) override {
    detail::component_watch self(this);
    inherited::KeyDown(AKey, AShift);
    if (!self.alive() || AKey != VK_F2 || !FEditor || !FEditable) return;
    Place(FCell);
    if (!self.alive() || !FEditor) return;
    FEditor->Activate(FEditData, true);
  }
  void KeyPress(char16_t& AKey) override {
    detail::component_watch self(this);
    inherited::KeyPress(AKey);
    if (!self.alive() || AKey < u' ' || !FEditor || !FEditable) return;
    Place(FCell);
    if (!self.alive() || !FEditor) return;
    FEditor->ActivateByKey(AKey, FEditData);
  }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FEditor) FEditor = nullptr;
  }

private:
  // The editor's OnResize may free it or its owner.
  void Place(int ACell) {
    FCell = ACell;
    const TRect r = Cell(ACell);
    FEditor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
  // False when the editor keeps its value (it refused it) or something went with the ending.
  bool EndEditing() {
    if (!FEditor || !FEditor->GetVisible()) return true;
    detail::component_watch self(this);
    const bool ended = FEditor->Deactivate();
    if (!self.alive()) return false;
    // Hidden, the editor loses the focus: its OnExit may free this control.
    if (ended && FEditor) FEditor->SetVisible(false);
    if (!self.alive()) return false;
    if (CanFocus()) SetFocus();
    return ended;
  }
  void EditorKeyDown(TObject*, WORD& AKey, TShiftState AShift) {
    if (AKey != VK_RETURN && AKey != VK_ESCAPE && AKey != VK_TAB) return;
    const WORD key = AKey;
    AKey = 0;
    detail::component_watch self(this);
    if (!EndEditing() || !self.alive()) return;
    if (key == VK_TAB) FCell = AShift.Contains(ssShift) ? 0 : 1;
  }

  TkxCustomEdit* FEditor = nullptr;
  TkxCustomEditData* FEditData = nullptr;
  int FCell = 0;
  bool FEditable = true;
};

} // namespace

KX_CLASS_INFO(TSweepCellOwner) {}

namespace {

// The fixture of a cell owner whose editor of AClass the column sets up as ASetUp does: the
// grid holds its editor, and a handler hides it by turning the grid's editing off (a later click or
// letter on a cell would start it again).
TSweepFixture InPlaceFixture(std::string AName, TkxCustomEditClass AClass, std::function<void(TkxCustomEdit*)> ASetUp,
                             std::function<TSweepScript(TSweepCellOwner*)> AScript) {
  return TSweepFixture{
      .Folder = "editors",
      .Name = std::move(AName),
      .Build = [AClass, ASetUp](TForm* AForm) -> TComponent* {
        auto* owner = NewObject<TSweepCellOwner>(AForm, AClass, ASetUp);
        owner->SetParent(AForm);
        owner->SetBounds(10, 10, 230, 50);
        owner->SetAnchors({akLeft, akTop, akRight});
        return owner;
      },
      .Script = [AScript](TComponent* AObject) { return AScript(static_cast<TSweepCellOwner*>(AObject)); },
      .Held = [](TObject* AObject, std::vector<std::pair<std::string, TObject*>>& AHeld) {
        if (auto* owner = dynamic_cast<TSweepCellOwner*>(AObject); owner && owner->Editor())
          AHeld.emplace_back("Editor", owner->Editor());
      },
      .Hide = [](TControl* AControl) {
        if (auto* owner = dynamic_cast<TSweepCellOwner*>(AControl->GetParent()))
          owner->StopEditing();
        else
          AControl->SetVisible(false);
      }};
}

// Its list opens as it starts.
TEST_P(ComboBoxInPlaceSweep, Part) {
  Play(InPlaceFixture(
      "TkxComboBox, in place", TkxComboBox::StaticClass(),
      [](TkxCustomEdit* AEditor) {
        TkxComboBoxProperties* properties = static_cast<TkxComboBox*>(AEditor)->GetProperties();
        for (const char16_t* item : {u"Mono", u"Stereo", u"Quad", u"Surround"}) properties->GetItems()->Add(item);
        properties->SetImmediateDropDownWhenActivated(true);
      },
      [](TSweepCellOwner* AOwner) {
        const POINT first = ScreenPoint(AOwner, 30, 12), second = ScreenPoint(AOwner, 140, 12);
        // The list opens under the cell's editor.
        const POINT inList = ScreenPoint(AOwner, 30, TSweepCellOwner::Cell(0).Bottom + 28);
        const POINT below = ScreenPoint(AOwner, 200, 50);
        TSweepScript script;
        TCustomForm* form = GetParentForm(AOwner);
        script.push_back(SizeForm("the form sized larger by its border", form, 60, 40));
        script.push_back(SizeForm("the form sized smaller by its border", form, -60, -40));
        script.push_back(Step("a click on a cell starts the editor, Esc closes its list, Enter ends", [=] {
          kx::win::InjectClick(first);
          Queue({VK_ESCAPE, VK_RETURN});
          SweepPump();
        }));
        script.push_back(Step("a letter starts the editor, a click in its list, Esc ends", [=] {
          Click(below);
          kx::win::InjectText(u"q");
          kx::win::InjectClick(inList);
          Queue({VK_ESCAPE});
          SweepPump();
        }));
        script.push_back(Step("F2 starts the editor, Enter ends with its list open", [=] {
          Click(below);
          Queue({VK_F2, VK_DOWN, VK_RETURN});
          SweepPump();
        }));
        script.push_back(Step("F2 starts the editor, Tab ends with its list open", [=] {
          Click(below);
          Queue({VK_F2, VK_TAB});
          SweepPump();
        }));
        script.push_back(Step("a click on the other cell ends the editor with its list open", [=] {
          kx::win::InjectClick(first);
          kx::win::AdvanceClock(600);
          kx::win::InjectClick(second);
          kx::win::AdvanceClock(600);
          kx::win::InjectClick(below);
          SweepPump();
        }));
        script.push_back(Step("the editor started, time passes, its list open", [=] {
          kx::win::InjectClick(first);
          SweepPump();
          SweepWait(1500);
          Click(below);
        }));
        script.push_back(Step("the editor's keys", [=] {
          Click(first);
          Queue({VK_ESCAPE});
          kx::win::InjectText(u"St");
          Queue({VK_BACK, VK_DOWN, VK_UP});
          Queue({'Z'}, VK_CONTROL);
          Queue({VK_DOWN}, VK_MENU);
          Queue({VK_UP}, VK_MENU);
          Queue({VK_ESCAPE});
          SweepPump();
        }));
        return script;
      }), 3);
}
INSTANTIATE_TEST_SUITE_P(Of3, ComboBoxInPlaceSweep, ::testing::Range(0, 3));

// A check box in place that posts each toggle at once, as a grid's column of switches sets it: the
// grid takes the posted value and paints the cell's background behind it.
TEST_P(CheckBoxInPlaceSweep, PostingAtOnce) {
  Play(InPlaceFixture(
      "TkxCheckBox, in place, posting at once", TkxCheckBox::StaticClass(),
      [](TkxCustomEdit* AEditor) {
        AEditor->GetProperties()->SetImmediatePost(true);
        AEditor->SetOnPostEditValue([AEditor](TObject*) { kx::testing::SweepProgramHandler(AEditor, "OnPostEditValue"); });
        AEditor->GetViewInfo()->SetOnDrawBackground([AEditor](TkxCustomEditViewInfo*, TkxCanvas*, bool& AHandled) {
          kx::testing::SweepProgramHandler(AEditor, "OnDrawBackground", AHandled);
        });
      },
      [](TSweepCellOwner* AOwner) {
        // The box stands in the middle of its cell.
        const POINT first = ScreenPoint(AOwner, TSweepCellOwner::Cell(0).CenterPoint().X, 13);
        const POINT second = ScreenPoint(AOwner, TSweepCellOwner::Cell(1).CenterPoint().X, 13);
        const POINT below = ScreenPoint(AOwner, 200, 50);
        TSweepScript script;
        TCustomForm* form = GetParentForm(AOwner);
        script.push_back(SizeForm("the form sized larger by its border", form, 60, 40));
        script.push_back(SizeForm("the form sized smaller by its border", form, -60, -40));
        script.push_back(Step("a click on a cell starts the editor and toggles it, Enter ends", [=] {
          kx::win::InjectClick(first);
          Queue({VK_RETURN});
          SweepPump();
        }));
        script.push_back(Step("Space starts the editor and toggles it, Space again, Esc ends", [=] {
          Click(below);
          Queue({VK_SPACE, VK_SPACE, VK_ESCAPE});
          SweepPump();
        }));
        script.push_back(Step("F2 starts the editor, Space toggles it, Tab ends", [=] {
          Click(below);
          Queue({VK_F2, VK_SPACE, VK_TAB});
          SweepPump();
        }));
        script.push_back(Step("a click on the other cell ends the editor", [=] {
          kx::win::InjectClick(first);
          kx::win::AdvanceClock(600);
          kx::win::InjectClick(second);
          kx::win::AdvanceClock(600);
          kx::win::InjectClick(below);
          SweepPump();
        }));
        return script;
      }), 2);
}
INSTANTIATE_TEST_SUITE_P(Of2, CheckBoxInPlaceSweep, ::testing::Range(0, 2));

// --- the inner list box, the group box, the button -----------------------------------------------

// A container wrapping the library's list box, dragged by a press in its list.
TkxCustomInnerListBox* PutListInContainer(TForm* AForm) {
  auto* container = Put<TkxContainer>(AForm, AForm, {10, 10, 190, 130}, {akLeft, akTop, akRight, akBottom});
  auto* list = NewObject<TkxCustomInnerListBox>(container);
  list->SetParent(container);
  list->SetContainer(container);
  container->SetInnerControl(list);
  container->SetDragMode(dmAutomatic);
  for (const char16_t* item : {u"apple", u"apricot", u"banana", u"cherry", u"date", u"fig", u"grape", u"kiwi",
                               u"lemon", u"lime", u"mango", u"melon", u"olive", u"peach", u"pear", u"plum"})
    list->GetItems()->Add(item);
  container->ShortRefreshContainer(false);
  return list;
}


TEST_P(InnerListBoxSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxCustomInnerListBox",
      .Build = [](TForm* AForm) -> TComponent* { return PutListInContainer(AForm); },
      .Script = [](TComponent* AObject) {
        auto* list = static_cast<TkxCustomInnerListBox*>(AObject);
        TSweepScript script;
        const TControlScript s(list, 30, 20);
        s.Mouse(script);
        Keyboard(script, s.At,
                 {{"Up", VK_UP, {}}, {"Down", VK_DOWN, {}}, {"Shift+Down", VK_DOWN, {VK_SHIFT}}, {"Home", VK_HOME, {}},
                  {"End", VK_END, {}}, {"Page Up", VK_PRIOR, {}}, {"Page Down", VK_NEXT, {}}, {"Space", VK_SPACE, {}},
                  {"Delete", VK_DELETE, {}}, {"Ctrl+C", 'C', {VK_CONTROL}}, {"Enter", VK_RETURN, {}},
                  {"Esc", VK_ESCAPE, {}}});
        const POINT at = s.At;
        script.push_back(Step("letters search the items", [=] {
          Click(at);
          kx::win::InjectText(u"pe");
          SweepPump();
          SweepWait(1500);
        }));
        return script;
      }}, 4);
}
INSTANTIATE_TEST_SUITE_P(Of4, InnerListBoxSweep, ::testing::Range(0, 4));

// The container dragged by a press on its list. The click comes first, and nothing presses the list
// in the two steps after it: a drag that a handler's modal loop left waiting for the release would
// hold the mouse through the checks.
TEST_F(DropDownSweepTest, InnerListBoxDraggingItsContainer) {
  RunSweep(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxCustomInnerListBox, its container dragged",
      .Build = [](TForm* AForm) -> TComponent* { return PutListInContainer(AForm); },
      .Script = [](TComponent* AObject) {
        auto* list = static_cast<TkxCustomInnerListBox*>(AObject);
        const POINT item = ScreenPoint(list, 30, 20);
        const POINT onForm = ScreenPoint(GetParentForm(list), 300, 120);
        // Pressed on an item and moved in steps to ATo.
        const auto dragTo = [item](POINT ATo) {
          MoveTo(item);
          kx::win::InjectMouseButton(VK_LBUTTON, true);
          SweepPump();
          for (int i = 1; i <= 4; ++i)
            MoveTo({item.x + (ATo.x - item.x) * i / 4, item.y + (ATo.y - item.y) * i / 4});
        };
        return TSweepScript{
            Step("a click on an item", [item] { Click(item); }),
            KeyStep("Down", VK_DOWN),
            Step("time passes", [] { SweepWait(1000); }),
            Step("an item dragged onto the form and dropped", [=] {
              dragTo(onForm);
              kx::win::InjectMouseButton(VK_LBUTTON, false);
              SweepPump();
            }),
            Step("an item dragged onto the form, Esc", [=] {
              dragTo(onForm);
              Key(VK_ESCAPE);
              kx::win::InjectMouseButton(VK_LBUTTON, false);
              SweepPump();
            }),
        };
      }});
}

TEST_P(GroupBoxSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxGroupBox",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* box = Put<TkxGroupBox>(AForm, AForm, {10, 10, 230, 140}, {akLeft, akTop, akRight, akBottom});
        box->SetCaption(u"&Audio");
        Put<TEdit>(box, AForm, {10, 40, 130, 64});
        return box;
      },
      .Script = [](TComponent* AObject) {
        auto* box = static_cast<TkxGroupBox*>(AObject);
        TSweepScript script;
        const TControlScript s(box, 60, 100);
        s.Mouse(script);
        script.push_back(KeyStep("its accelerator", 'A', {VK_MENU}));
        script.push_back(KeyStep("Tab out", VK_TAB));
        return script;
      }}, 3);
}
INSTANTIATE_TEST_SUITE_P(Of3, GroupBoxSweep, ::testing::Range(0, 3));

// A drop-down button with its menu.
TkxButton* PutButton(TForm* AForm) {
  auto* button = Put<TkxButton>(AForm, AForm, {10, 10, 160, 40}, {akLeft, akTop, akRight});
  button->SetCaption(u"&Play");
  auto* menu = NewObject<TPopupMenu>(AForm);
  for (const char16_t* caption : {u"Now", u"Later"}) {
    auto* item = NewObject<TMenuItem>(menu);
    item->SetCaption(caption);
    menu->GetItems()->Add(item);
  }
  button->SetKind(kxbkDropDownButton);
  button->SetDropDownMenu(menu);
  return button;
}

TSweepScript ButtonScript(TComponent* AObject) {
  auto* button = static_cast<TkxButton*>(AObject);
  TSweepScript script;
  const TControlScript s(button, 20, 15);
  s.Mouse(script);
  Keyboard(script, s.At,
           {{"Space", VK_SPACE, {}}, {"Enter", VK_RETURN, {}}, {"Esc", VK_ESCAPE, {}}, {"Down", VK_DOWN, {}},
            {"F4", VK_F4, {}}, {"Alt+Down", VK_DOWN, {VK_MENU}}, {"Alt+Up", VK_UP, {VK_MENU}}});
  const POINT arrow = ScreenPoint(button, button->GetWidth() - 6, 15);
  script.push_back(Step("the arrow opens the menu, Down and Enter choose", [=] {
    kx::win::InjectClick(arrow);
    Queue({VK_DOWN, VK_RETURN});
    SweepPump();
  }));
  script.push_back(Step("the arrow opens the menu, Esc closes", [=] {
    kx::win::InjectClick(arrow);
    Queue({VK_ESCAPE});
    SweepPump();
  }));
  script.push_back(KeyStep("its accelerator", 'P', {VK_MENU}));
  script.push_back(KeyStep("Space", VK_SPACE));
  return script;
}

TEST_P(ButtonSweep, Part) {
  Play(TSweepFixture{.Folder = "editors", .Name = "TkxButton", .Build = PutButton, .Script = ButtonScript}, 4);
}
INSTANTIATE_TEST_SUITE_P(Of4, ButtonSweep, ::testing::Range(0, 4));

// The button linked to an action of the form's, whose hint it shows; a click handler of the
// button's own goes before the action. The form's handler places the button.
TEST_P(ButtonWithActionSweep, Part) {
  Play(TSweepFixture{
      .Folder = "editors",
      .Name = "TkxButton, with an action, placed by its form",
      .Build = [](TForm* AForm) -> TComponent* {
        TkxButton* button = PutButton(AForm);
        auto* action = NewObject<TAction>(AForm);
        action->SetCaption(u"&Play");
        action->SetHint(u"Play the stream");
        button->SetAction(action);
        button->SetShowHint(true);
        AForm->SetOnAlignPosition([](TWinControl*, TControl* AControl, int& ALeft, int& ATop, int& AWidth,
                                     int& AHeight, TRect&) {
          kx::testing::SweepProgramHandler(AControl, "OnAlignPosition", ALeft, ATop, AWidth, AHeight);
        });
        button->SetAlign(alCustom);
        return button;
      },
      .Script = ButtonScript}, 4);
}
INSTANTIATE_TEST_SUITE_P(Of4, ButtonWithActionSweep, ::testing::Range(0, 4));

} // namespace
