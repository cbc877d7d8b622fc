// Every event the foundation's components raise on their users' path, with a handler that frees,
// hides or waits at the first call from each place: timers let run, a collection sorted from a
// click, a store written and restored, a fade started by the pointer, the desktop's colours changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "FadingTestControl.h"
#include "StorageTestClasses.h"
#include "foundation/kxClassesLists.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/kxPropertiesStore.h"
#include "foundation/qxFading.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUnits.h"
#include "platform/display/headless.h"
#include "platform/framework/MsgBox.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/clock.h"
#include "platform/win/modules.h"
#include "testing/ScratchFolder.h"
#include "testing/SweepScripts.h"

namespace {

using namespace kx::testing::sweep;
using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepScript;
using kx::testing::TSweepStep;

// --- a program's sorted list of notes -------------------------------------------------------------

class TNoteItem : public TkxInterfacedCollectionItem {
  KX_CLASS(TNoteItem, TkxInterfacedCollectionItem)
  using TkxInterfacedCollectionItem::TkxInterfacedCollectionItem;
  String Text;
};
KX_CLASS_INFO(TNoteItem) { C.Property(u"Text", &TNoteItem::Text, &TNoteItem::Text); }

// The program's collection class offers the events of its base to whoever sets up the list.
class TNoteItems : public TkxOwnedInterfacedCollection {
  KX_CLASS(TNoteItems, TkxOwnedInterfacedCollection)
  using TkxOwnedInterfacedCollection::TkxOwnedInterfacedCollection;
};
// OnCompare is not among these properties; the test below sets it directly.
KX_CLASS_INFO(TNoteItems) {
  C.Property(u"Sorted", &TNoteItems::GetSorted, &TNoteItems::SetSorted);
  C.Property(u"OnChange", &TNoteItems::GetOnChange, &TNoteItems::SetOnChange);
}

// Makes the collection in its constructor and frees it in its destructor, so the list lives
// exactly as long as this component. The item class passed there makes Add create TNoteItem
// objects, which the casts in the test rely on.
class TNotes : public TComponent {
  KX_CLASS(TNotes, TComponent)
  explicit TNotes(TComponent* AOwner)
      : TComponent(AOwner), Items(NewObject<TNoteItems>(this, TNoteItem::StaticClass())) {}
  ~TNotes() override { Items->Free(); }
  TNoteItems* GetItems() const { return Items; }
  TNoteItems* Items;
};
KX_CLASS_INFO(TNotes) { C.Property(u"Items", &TNotes::GetItems); }

// --- a settings form whose store keeps an edit's text and more ------------------------------------

class TSettingsForm : public TForm {
  KX_CLASS(TSettingsForm, TForm)
  TSettingsForm(TComponent* AOwner, const String& AFile) : TForm(AOwner) {
    Edit = NewObject<TEdit>(this);
    Edit->SetName(u"edit");
    Edit->SetBounds(10, 10, 200, 24);
    Edit->SetParent(this);
    // The text is not the last property restored, so a restore goes on after its OnChange.
    Store = NewKeepingStore(this, AFile, Edit, {u"Text", u"Hint", u"Width"});
    // A handler may free the store while the form and its buttons live on. Both actions therefore
    // ask this watch first, and it is shared because the actions are copied into the buttons'
    // events.
    auto kept = std::make_shared<::detail::component_watch>(Store);
    Save = button(u"Save", 10, [this, kept] {
      if (kept->alive()) Store->StoreTo();
    });
    Restore = button(u"Restore", 100, [this, kept] {
      if (kept->alive()) Store->RestoreFrom();
    });
  }
  TEdit* Edit;
  // Owned by the form but possibly freed before it. The pointer is not cleared then, so code that
  // runs after an event has to ask a watch before using it.
  TkxPropertiesStore* Store;
  TButton* Save;
  TButton* Restore;

private:
  // Makes a button that the form owns and shows. The buttons share one row and are 80 wide, so
  // with X at 10 and 100 they do not overlap and a click on the middle of one cannot reach the
  // other.
  TButton* button(const String& ACaption, int X, std::function<void()> AAction) {
    auto* b = NewObject<TButton>(this);
    b->SetCaption(ACaption);
    b->SetBounds(X, 50, 80, 26);
    b->SetParent(this);
    b->SetOnClick(TNotifyEvent([AAction](TObject*) { AAction(); }));
    return b;
  }
};
KX_CLASS_INFO(TSettingsForm) {}

// A program's component that hears of the desktop's theme and colour changes.
class TThemeFollower : public TComponent {
  KX_CLASS(TThemeFollower, TComponent)
  explicit TThemeFollower(TComponent* AOwner)
      : TComponent(AOwner), Notificator(NewObject<TqxThemeChangedNotificator>()) {}
  ~TThemeFollower() override { Notificator->Free(); }
  // Made without an owner, so the destructor has to free it, and the test names it in Held by
  // hand.
  TqxThemeChangedNotificator* Notificator;
};
KX_CLASS_INFO(TThemeFollower) {}

// Gives each test the same desktop: a manual clock, a headless display of 1920 by 1080, an empty
// message box log and freshly started units. What SetUp replaces is put back by TearDown after the
// forms and the units are gone.
class FoundationSweepTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Clock and display are replaced before the units start, so that nothing the units set up
    // depends on the real ones.
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    ::detail::message_box_log().clear();
    Units.emplace(qxFoundationUnits());
    // Set outright, so that the fading test does not depend on the state the fader starts in.
    qxFaderInstance()->SetState(fasEnabled);
    // Parks the pointer 20 pixels from the right and bottom edges, so that a script's first move
    // starts from a known place.
    MoveTo({1900, 1060});
  }
  void TearDown() override {
    // Counts down because freeing a form takes it off the screen's list; counting up would skip
    // the form that moves into its place.
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    // Handles the messages still waiting while the units are there to receive them.
    kx::testing::SweepPump();
    Units.reset();
    // Registered by the theme test alone, but removed here so that it goes even when that test
    // stops early.
    kx::win::UnregisterModule(u"UxTheme.dll");
    kx::win::UseRealClock();
  }

  static TSweepStep Wait(std::string AName, unsigned AMilliseconds) {
    return Step(std::move(AName), [AMilliseconds] { SweepWait(AMilliseconds); });
  }
  static TSweepStep ClickOn(std::string AName, TControl* AControl) {
    // The point is worked out while the script is built, not when the step runs. If a handler has
    // freed the control by then, the step does not touch it and clicks the place where it was.
    const POINT at = ScreenPoint(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2);
    return Step(std::move(AName), [at] { Click(at); });
  }

  // Optional, so that the theme test can end the units and start them again after registering its
  // exports.
  std::optional<TqxUnitsScope> Units;
};

TEST_F(FoundationSweepTest, Timer) {
  kx::testing::RunSweep({
      .Folder = "foundation",
      .Name = "TkxTimer",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* timer = NewObject<TkxTimer>(AForm);
        // With 100 ms between ticks, a wait of 1000 ms leaves room for about ten, so time goes on
        // well after a handler has acted on the first one.
        timer->SetInterval(100);
        return timer;
      },
      .Script = [](TComponent*) { return TSweepScript{Wait("time passes", 1000), Wait("more time passes", 1000)}; },
  });
}

// The user sorts the list, turns its sorting on and adds a note, each by a button.
TEST_F(FoundationSweepTest, InterfacedCollection) {
  kx::testing::RunSweep({
      .Folder = "foundation",
      .Name = "TkxOwnedInterfacedCollection",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* notes = NewObject<TNotes>(AForm);
        TNoteItems* items = notes->Items;
        // Gives Sort and the Sorted property their order, by the notes' text. The casts hold
        // because the collection was made with TNoteItem as its item class.
        items->SetOnCompare(TkxCollectionCompareEvent([](TObject*, TCollectionItem* A, TCollectionItem* B) {
          return CompareStr(static_cast<TNoteItem*>(A)->Text, static_cast<TNoteItem*>(B)->Text);
        }));
        // Out of order on purpose, so the first sort has to move items: apples, figs, pears.
        for (const char16_t* text : {u"pears", u"apples", u"figs"})
          static_cast<TNoteItem*>(items->Add())->Text = text;
        const auto button = [&](const String& ACaption, int Y, std::function<void(TNoteItems*)> AAction) {
          auto* b = NewObject<TButton>(AForm);
          b->SetCaption(ACaption);
          b->SetBounds(10, Y, 100, 26);
          b->SetParent(AForm);
          // The list may be gone by the user's next click.
          auto watch = std::make_shared<::detail::component_watch>(notes);
          b->SetOnClick(TNotifyEvent([items, watch, AAction](TObject*) {
            if (watch->alive()) AAction(items);
          }));
        };
        button(u"Sort", 10, [](TNoteItems* AItems) { AItems->Sort(); });
        button(u"Keep sorted", 50, [](TNoteItems* AItems) { AItems->SetSorted(!AItems->GetSorted()); });
        button(u"Add", 90, [](TNoteItems* AItems) {
          // The text is set after Add returns, so whatever is raised inside Add meets the note
          // while its text is still empty.
          if (auto* item = static_cast<TNoteItem*>(AItems->Add())) item->Text = u"dates";
        });
        return notes;
      },
      .Script = [](TComponent* AObject) {
        auto* form = static_cast<TForm*>(AObject->GetOwner());
        TSweepScript script;
        // Takes the buttons in the order they were put on the form, so the list is sorted and then
        // kept sorted before a note is added to it.
        for (int i = 0; i < form->GetControlCount(); ++i)
          if (auto* button = dynamic_cast<TButton*>(form->GetControl(i)))
            script.push_back(ClickOn("a click on " + StringToUTF8(button->GetCaption()), button));
        return script;
      },
  });
}

TEST_F(FoundationSweepTest, Fading) {
  kx::testing::RunSweep({
      .Folder = "foundation",
      .Name = "TqxFader",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* panel = NewObject<TFadingTestControl>(AForm);
        panel->SetBounds(10, 10, 80, 40);
        panel->SetParent(AForm);
        return panel;
      },
      .Script = [](TComponent* AObject) {
        const TControlScript panel(static_cast<TControl*>(AObject), 20, 20);
        // The steps capture these two points and not the control, so they can still run after a
        // handler has freed it.
        const POINT at = panel.At, away = panel.Away;
        return TSweepScript{
            Step("the pointer enters and the fade runs", [=] {
              // Goes away first, so that the next move is an entry wherever the step before left
              // the pointer.
              MoveTo(away);
              MoveTo(at);
              SweepWait(500);
            }),
            Step("the pointer leaves halfway and the fade turns", [=] {
              MoveTo(away);
              MoveTo(at);
              // Much shorter than the 500 ms given to a whole fade, so the pointer leaves while
              // the fade in is still running.
              SweepWait(100);
              MoveTo(away);
              SweepWait(500);
            }),
        };
      },
  });
}

// The user edits the kept text, saves, edits again and restores what was saved.
TEST_F(FoundationSweepTest, PropertiesStore) {
  // Declared before the sweep runs, so the folder outlives the forms that store into it.
  kx::testing::ScratchFolder folder;
  const std::filesystem::path saved = folder / "settings.ini";
  String file = UTF8ToString(saved.string());
  kx::testing::RunSweep({
      .Folder = "foundation",
      .Name = "TkxPropertiesStore",
      .Build = [](TForm* AForm) -> TComponent* { return static_cast<TSettingsForm*>(AForm)->Store; },
      .Script = [](TComponent* AObject) {
        auto* form = static_cast<TSettingsForm*>(AObject->GetOwner());
        const POINT edit = ScreenPoint(form->Edit, 20, 10);
        // Builds a step that appends to the edit: a click gives it the focus and End moves the
        // caret behind the text already there. AText is kept as a bare pointer, so pass string
        // literals.
        const auto type = [edit](std::string AName, const char16_t* AText) {
          return Step(std::move(AName), [edit, AText] {
            Click(edit);
            Key(VK_END);
            kx::win::InjectText(AText);
            SweepPump();
          });
        };
        // The second text comes after the save, so the restore really has to change the edit: it
        // takes off the "ba" that was added behind "ab".
        return TSweepScript{type("a text typed", u"ab"), ClickOn("saved", form->Save),
                            type("more typed", u"ba"), ClickOn("restored", form->Restore)};
      },
      .MakeForm = [&file] { return NewObject<TSettingsForm>(Application, file); },
      // Each copy keeps its settings in a file of its own, starting from what the program saved: a
      // copy's save would otherwise be what the program restores later.
      .Copied = [&file, saved](TForm* AForm) {
        std::filesystem::path own = saved;
        own += ".copy";
        // Errors are ignored because there may be no saved file yet, or no earlier copy to remove.
        // The old copy has to go first, as copy_file does not overwrite by default.
        std::error_code ignored;
        std::filesystem::remove(own, ignored);
        std::filesystem::copy_file(saved, own, ignored);
        // MakeForm holds the same variable by reference, so a form made after this uses the copy's
        // file; a form that already exists is switched by the next line.
        file = UTF8ToString(own.string());
        if (AForm) static_cast<TSettingsForm*>(AForm)->Store->SetStorageName(file);
      },
      // A handler of the kept edit's events may free the store, also while it restores the edit.
      .Owners = [](TObject* ARaiser) -> std::vector<std::pair<std::string, TObject*>> {
        // The raiser may be no component, or one that the settings form does not own, such as the
        // form itself; then there is no store to offer and the list stays empty.
        auto* component = dynamic_cast<TComponent*>(ARaiser);
        auto* form = component ? dynamic_cast<TSettingsForm*>(component->GetOwner()) : nullptr;
        if (!form) return {};
        return {{"the store", form->Store}};
      },
  });
}

// The desktop's visual styles on: the notificators hear of every change.
BOOL ThemeIsActive() { return TRUE; }
// A null handle says that a class has no theme data, so styles count as active without a theme to
// draw from.
HTHEME NoThemeData(HWND, LPCWSTR) { return nullptr; }

TEST_F(FoundationSweepTest, ThemeChangedNotificator) {
  // The units are ended and started again around the registration, so that they come up with these
  // exports in place.
  Units.reset();
  kx::win::RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &ThemeIsActive);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &NoThemeData);
  Units.emplace(qxFoundationUnits());
  kx::testing::RunSweep({
      .Folder = "foundation",
      .Name = "TqxThemeChangedNotificator",
      .Build = [](TForm* AForm) -> TComponent* { return NewObject<TThemeFollower>(AForm); },
      .Script = [](TComponent*) {
        return TSweepScript{
            Step("the desktop's colours change", [] {
              const INT element = COLOR_BTNFACE;
              const COLORREF colour = GetSysColor(COLOR_BTNFACE);
              // Writes the colour back with its present value: SetSysColors still announces a
              // change, while the colours stay as they were for later tests.
              SetSysColors(1, &element, &colour);
              SweepPump();
            }),
            Step("the desktop's visual style changes", [] {
              SendMessageW(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
              SweepPump();
            }),
        };
      },
      .Held = [](TObject* AObject, std::vector<std::pair<std::string, TObject*>>& AHeld) {
        // Names the follower's notificator to the sweep, since it is a plain field and has no
        // owner that leads to it.
        if (auto* follower = dynamic_cast<TThemeFollower*>(AObject)) AHeld.push_back({"Notificator", follower->Notificator});
      },
  });
}

} // namespace
