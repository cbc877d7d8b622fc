// Every event the foundation's components raise on their users' path, with a handler that frees,
// hides or waits at the first call from each place: timers let run, a collection sorted from a
// click, a fade started by the pointer.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "StorageTestClasses.h"
#include "foundation/kxClassesLists.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/qxFading.h"
#include "foundation/qxUnits.h"
#include "platform/display/headless.h"
#include "platform/framework/MsgBox.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/clock.h"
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
KX_CLASS_INFO(TNoteItems) {
  C.Property(u"Sorted", &TNoteItems::GetSorted, &TNoteItems::SetSorted);
  C.Property(u"OnChange", &TNoteItems::GetOnChange, &TNoteItems::SetOnChange);
}

class TNotes : public TComponent {
  KX_CLASS(TNotes, TComponent)
  explicit TNotes(TComponent* AOwner)
      : TComponent(AOwner), Items(NewObject<TNoteItems>(this, TNoteItem::StaticClass())) {}
  ~TNotes() override { Items->Free(); }
  TNoteItems* GetItems() const { return Items; }
  TNoteItems* Items;
};
KX_CLASS_INFO(TNotes) { C.Property(u"Items", &TNotes::GetItems); }

// --- a program's control that fades in when the pointer enters it ---------------------------------

class TFadingPanel : public TCustomControl {
  KX_CLASS(TFadingPanel, TCustomControl)
  explicit TFadingPanel(TComponent* AOwner) : TCustomControl(AOwner), FHelper(new THelper(this)) {}
  ~TFadingPanel() override { delete FHelper; }
  // Told of every frame the fader hands the panel.
  TNotifyEvent OnFadingFrame;

protected:
  void WndProc(TMessage& AMessage) override {
    // A handler of the notice may free the panel.
    ::detail::component_watch self(this);
    TCustomControl::WndProc(AMessage);
    if (!self.alive()) return;
    if (AMessage.Msg == CM_MOUSEENTER && AMessage.LParam == 0) qxFaderInstance()->FadeIn(FHelper);
    if (AMessage.Msg == CM_MOUSELEAVE && AMessage.LParam == 0) qxFaderInstance()->FadeOut(FHelper);
  }

private:
  class THelper : public TqxFadingObjectHelper {
  public:
    explicit THelper(TFadingPanel* AControl) : FControl(AControl) {}
    bool IsFadingAllowed() override { return true; }
    void RepaintFadingImage() override {
      FControl->Invalidate();
      InvokeEvent(FControl->OnFadingFrame, FControl);
    }
    void ProvideFadingImages(TBitmap*& AImage1, TBitmap*& AImage2) override {
      AImage1 = picture(0xFF000000);
      AImage2 = picture(0xFF4080C0);
    }

  private:
    TBitmap* picture(DWORD APixel) {
      auto* bitmap = new TBitmap();
      bitmap->SetPixelFormat(pf32bit);
      bitmap->SetSize(FControl->GetWidth(), FControl->GetHeight());
      qxWriteBitmapPixels(
          bitmap, TRGBColors(std::size_t(FControl->GetWidth()) * FControl->GetHeight(), APixel), true);
      return bitmap;
    }
    TFadingPanel* FControl;
  };
  THelper* FHelper;
};
KX_CLASS_INFO(TFadingPanel) {
  C.Property(u"OnFadingFrame", &TFadingPanel::OnFadingFrame, &TFadingPanel::OnFadingFrame);
}

class FoundationSweepTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    ::detail::message_box_log().clear();
    Units.emplace(qxFoundationUnits());
    qxFaderInstance()->SetState(fasEnabled);
    MoveTo({1900, 1060});
  }
  void TearDown() override {
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    kx::testing::SweepPump();
    Units.reset();
    kx::win::UseRealClock();
  }

  static TSweepStep Wait(std::string AName, unsigned AMilliseconds) {
    return Step(std::move(AName), [AMilliseconds] { SweepWait(AMilliseconds); });
  }
  static TSweepStep ClickOn(std::string AName, TControl* AControl) {
    const POINT at = ScreenPoint(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2);
    return Step(std::move(AName), [at] { Click(at); });
  }

  std::optional<TqxUnitsScope> Units;
};

TEST_F(FoundationSweepTest, Timer) {
  kx::testing::RunSweep({
      .Folder = "foundation",
      .Name = "TkxTimer",
      .Build = [](TForm* AForm) -> TComponent* {
        auto* timer = NewObject<TkxTimer>(AForm);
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
        items->SetOnCompare(TkxCollectionCompareEvent([](TObject*, TCollectionItem* A, TCollectionItem* B) {
          return CompareStr(static_cast<TNoteItem*>(A)->Text, static_cast<TNoteItem*>(B)->Text);
        }));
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
          if (auto* item = static_cast<TNoteItem*>(AItems->Add())) item->Text = u"dates";
        });
        return notes;
      },
      .Script = [](TComponent* AObject) {
        auto* form = static_cast<TForm*>(AObject->GetOwner());
        TSweepScript script;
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
        auto* panel = NewObject<TFadingPanel>(AForm);
        panel->SetBounds(10, 10, 80, 40);
        panel->SetParent(AForm);
        return panel;
      },
      .Script = [](TComponent* AObject) {
        const TControlScript panel(static_cast<TControl*>(AObject), 20, 20);
        const POINT at = panel.At, away = panel.Away;
        return TSweepScript{
            Step("the pointer enters and the fade runs", [=] {
              MoveTo(away);
              MoveTo(at);
              SweepWait(500);
            }),
            Step("the pointer leaves halfway and the fade turns", [=] {
              MoveTo(away);
              MoveTo(at);
              SweepWait(100);
              MoveTo(away);
              SweepWait(500);
            }),
        };
      },
  });
}

} // namespace
