// The toolbar model: where a bar is, its main-menu mark, merging, the manager's toolbar
// operations, and bars written with their form and read back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarNameDialog.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/Streams.h"
#include "platform/win/winuser.h"

namespace {

// Answers the toolbar-name dialog from the idle loop, one answer per dialog: a name is typed and
// OK clicked; an empty answer clicks Cancel. Each dialog's first text is kept in Offered.
struct NameDialogAnswers {
  // Answers are used up from the front, one for each dialog found. Once the list is empty the
  // handler clicks nothing, so a dialog that opens then stays open.
  std::vector<String> Answers;
  std::vector<String> Offered;
  // The handler captures this, so the object has to stay where it is while it is installed. The
  // destructor takes the handler out again before the lists go.
  NameDialogAnswers() {
    Application->SetOnIdle([this](TObject*, bool&) {
      for (int i = 0; i < Screen->GetFormCount(); ++i)
        if (auto* dialog = dynamic_cast<TqxBarNameEd*>(Screen->GetForm(i)); dialog != nullptr && dialog->GetVisible()) {
          if (Answers.empty()) return;
          // The text is read before the answer is typed over it, so Offered holds what the program
          // put in the box.
          Offered.push_back(dialog->EName->GetText());
          const String answer = Answers.front();
          Answers.erase(Answers.begin());
          if (!answer.empty()) dialog->EName->SetText(answer);
          TButton* button = answer.empty() ? dialog->BCancel : dialog->BOK;
          // The click is injected in screen coordinates at the middle of the button, so the dialog
          // closes through its real mouse handling and not through a direct call.
          const TPoint p = button->ClientToScreen(TPoint(button->GetWidth() / 2, button->GetHeight() / 2));
          kx::win::InjectClick(POINT{p.X, p.Y});
          // At most one dialog is answered per idle call. The click has yet to be processed here,
          // so going on through the forms could spend a second answer too early.
          return;
        }
    });
  }
  ~NameDialogAnswers() { Application->SetOnIdle(nullptr); }
};

// Counts what the bar tells its listeners.
struct TCountingListener : IqxBarListener {
  // Every notification adds one, whatever changed. A bar that hides and shows again therefore
  // counts 2.
  void BarChanged(TqxBar*) override { ++Count; }
  int Count = 0;
};

// A painter whose toolbars keep a wider margin.
class TWideMarginPainter : public TqxBarEnhancedPainter {
  KX_CLASS(TWideMarginPainter, TqxBarEnhancedPainter)
  using TqxBarEnhancedPainter::TqxBarEnhancedPainter;
  // Only the left and right margins grow, by 10 each, so the sum of the two is 20 more than the
  // base painter gives. Top and bottom stay the same.
  TRect GetToolbarContentOffsets(TqxBar* ABar, TqxBarDockingStyle AStyle, bool AHasSizeGrip) override {
    TRect r = TqxBarEnhancedPainter::GetToolbarContentOffsets(ABar, AStyle, AHasSizeGrip);
    return TRect(r.Left + 10, r.Top, r.Right + 10, r.Bottom);
  }
};

// A dock of the form that draws its bars with a painter of its own.
class TOwnPainterDock : public TqxBarDockControl {
  KX_CLASS(TOwnPainterDock, TqxBarDockControl)
  explicit TOwnPainterDock(TComponent* AOwner)
      : TqxBarDockControl(AOwner), Painter(std::make_unique<TWideMarginPainter>(nullptr)) {}
  // The dock keeps ownership and hands out a plain pointer, which a test can compare with the
  // bar's painter to see which one is in use.
  TqxBarPainter* GetPainter() override { return Painter.get(); }
  std::unique_ptr<TWideMarginPainter> Painter;
};

} // namespace

// The unnamed namespace is closed for these two lines and opened again below. Both parts are the
// same namespace, so the classes above can still be named here.
KX_CLASS_INFO(TWideMarginPainter) {}
KX_CLASS_INFO(TOwnPainterDock) {}

namespace {

class BarModelTest : public BarsTest {
protected:
  // The base set-up comes first, as it provides Form. The form owns the manager, and the names
  // matter: the manager's name begins the names of the bars made by AddToolBar, as in
  // BarManager1Bar1.
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetName(u"StoredForm");
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetName(u"BarManager1");
  }
  // The bar starts hidden and floating. The caption has to differ from those of the manager's
  // other bars, since setting one already in use is ignored.
  TqxBar* NewBar(const String& ACaption) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    return bar;
  }
  // A bar shown in the top dock at ARow.
  TqxBar* DockedBar(const String& ACaption, int ARow) {
    TqxBar* bar = NewBar(ACaption);
    // The style goes first, because a row number means a row of the dock the style picks. The bar
    // is shown last, as changing the dock of a visible bar would hide it and show it again.
    bar->SetDockingStyle(dsTop);
    bar->SetRow(ARow);
    bar->SetVisible(true);
    return bar;
  }
  TqxDockControl* TopDock() const { return Manager->GetBuiltInDockControl(dsTop); }
  // Gives the message of the raised EqxException, or a fixed text when nothing is raised, so both
  // outcomes can be checked with one comparison. An exception of another type passes through and
  // fails the test.
  static String MergeError(const std::function<void()>& AAction) {
    try {
      AAction();
    } catch (const EqxException& e) {
      return e.Message();
    }
    return u"(nothing raised)";
  }
  TqxBarManager* Manager = nullptr;
};

TEST_F(BarModelTest, OnlyDockedPositionsAreNeverNegative) {
  TqxBar* bar = NewBar(u"Tools");
  bar->SetDockedLeft(-5);
  bar->SetDockedTop(-1);
  bar->SetFloatLeft(-5);
  bar->SetFloatTop(-7);
  EXPECT_EQ(bar->GetDockedLeft(), 0);
  EXPECT_EQ(bar->GetDockedTop(), 0);
  // Docked positions are cut off at 0, so -5 and -1 both read back as 0. Floating positions are
  // screen coordinates and are kept as given.
  EXPECT_EQ(bar->GetFloatLeft(), -5) << "a floating bar may lie on a screen left of the main one";
  EXPECT_EQ(bar->GetFloatTop(), -7);
}

TEST_F(BarModelTest, TheManagerHasOneMainMenuWhichStaysMultiLine) {
  TqxBar* first = NewBar(u"Menu");
  TqxBar* second = NewBar(u"Other menu");
  first->SetIsMainMenu(true);
  EXPECT_TRUE(first->GetWholeRow());
  EXPECT_TRUE(first->GetMultiLine());
  // Marking a second bar takes the mark from the first, and with it the whole-row and multi-line
  // settings that the mark had brought.
  second->SetIsMainMenu(true);
  EXPECT_FALSE(first->GetIsMainMenu());
  EXPECT_FALSE(first->GetWholeRow());
  EXPECT_FALSE(first->GetMultiLine());
  EXPECT_EQ(Manager->GetMainMenuBar(), second);
  second->SetMultiLine(false);
  EXPECT_TRUE(second->GetMultiLine()) << "a main menu wraps its items";
  EXPECT_FALSE(second->CanClose());
  // The manager has to drop its pointer when the main menu bar is freed, or GetMainMenuBar would
  // return a bar that no longer exists.
  second->Free();
  EXPECT_EQ(Manager->GetMainMenuBar(), nullptr) << "a main menu that goes leaves none";
}

TEST_F(BarModelTest, ARowBeyondTheDocksRowsAddsThemAllOnlyWhileUpdatesAreLocked) {
  struct Case {
    bool Locked;
    int Rows;
    int Row;
  };
  // The dock has two rows when row 7 is asked for. Under a lock rows 2 to 7 are all added, giving
  // 8 rows with the bar in row 7. Without a lock one row is added after the last, giving 3 rows
  // with the bar in row 2.
  for (Case c : {Case{true, 8, 7}, Case{false, 3, 2}}) {
    DockedBar(u"A", 0);
    DockedBar(u"B", 1);
    ASSERT_EQ(TopDock()->GetRowCount(), 2);
    // C starts in row 0 beside A, so when it moves away row 0 still holds a bar and the row count
    // changes only by what is added.
    TqxBar* bar = DockedBar(u"C", 0);
    if (c.Locked) Manager->BeginUpdate();
    bar->SetRow(7);
    EXPECT_EQ(TopDock()->GetRowCount(), c.Rows) << c.Locked;
    EXPECT_EQ(bar->GetRow(), c.Row) << c.Locked;
    EXPECT_EQ(bar->GetDockRow(), TopDock()->RowAt(c.Row));
    if (c.Locked) {
      // The end of the update drops the rows no bar holds.
      Manager->EndUpdate();
      // Of the 8 rows only those of A, B and C hold a bar. Rows 2 to 6 go, and C's row moves from
      // index 7 to 2.
      EXPECT_EQ(TopDock()->GetRowCount(), 3);
      EXPECT_EQ(bar->GetRow(), 2);
    }
    // The bars go first, then whatever rows are left, so the second case starts from an empty dock
    // and its two-row check holds.
    Manager->GetBars()->Clear();
    while (TopDock()->GetRowCount() > 0) TopDock()->DeleteRow(TopDock()->RowAt(0));
  }
}

TEST_F(BarModelTest, ABarFollowsItsDockingStyleIntoTheRowsOfItsDock) {
  TqxBar* bar = DockedBar(u"Tools", 0);
  EXPECT_EQ(bar->GetRealDockControl(), TopDock());
  bar->SetDockingStyle(dsLeft);
  EXPECT_EQ(TopDock()->GetRowCount(), 0) << "the row it left was empty";
  TqxDockControl* left = Manager->GetBuiltInDockControl(dsLeft);
  EXPECT_EQ(bar->GetRealDockControl(), left);
  ASSERT_EQ(left->GetRowCount(), 1);
  EXPECT_TRUE(left->RowAt(0)->HasBar(bar));
  EXPECT_TRUE(bar->IsVertical());
  // A move to a point makes the bar float: the style becomes dsNone, the row it held alone in the
  // left dock goes, and the point becomes its floating position.
  bar->Move(100, 120);
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  EXPECT_EQ(bar->GetRealDockControl(), nullptr);
  EXPECT_EQ(left->GetRowCount(), 0);
  EXPECT_EQ(bar->GetFloatLeft(), 100);
  EXPECT_EQ(bar->GetFloatTop(), 120);
}

TEST_F(BarModelTest, MovingABarToWhereItIsDoesNothingAtAll) {
  DockedBar(u"A", 0);
  TqxBar* bar = DockedBar(u"B", 1);
  bar->SetDockedLeft(40);
  TCountingListener listener;
  bar->AddListener(&listener);
  // Dock, row and offset are the ones the bar already has, so Move must return before it hides the
  // bar.
  bar->Move(TopDock(), 1, 40);
  EXPECT_EQ(listener.Count, 0) << "not even hidden and shown";
  // Row and offset both change, yet the bar hides and shows just once for the two together, which
  // makes 2 notifications.
  bar->Move(dsTop, 0, 25);
  EXPECT_EQ(listener.Count, 2) << "hidden, then shown in its new place";
  EXPECT_EQ(bar->GetRow(), 0);
  EXPECT_EQ(bar->GetDockedLeft(), 25);
  EXPECT_TRUE(bar->GetVisible());
  bar->Move(dsTop, 2, 0);
  EXPECT_EQ(bar->GetRow(), 2) << "a new row after the last";
  // The listener lives on the stack while the bar lives on with the form, so it has to be taken
  // off before this function ends.
  bar->RemoveListener(&listener);
}

// Docked, a bar is measured by its dock's painter; floating, by the manager's.
TEST_F(BarModelTest, ABarTakesThePainterOfItsDock) {
  auto* dock = NewObject<TOwnPainterDock>(Form);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TqxBar* bar = NewBar(u"Tools");
  // Measured while the bar floats, with the manager's painter. The last check compares against
  // this to see that nothing of the dock's painter remains.
  const int floating = bar->GetHorzContentOffsets(dsNone);
  EXPECT_EQ(bar->GetPainter(), Manager->GetPainter());
  bar->SetDockControl(dock);
  EXPECT_EQ(bar->GetPainter(), dock->Painter.get());
  // The dock's painter adds 10 on each side, so this sum differs from what the plain painter would
  // give and shows which painter did the measuring.
  EXPECT_EQ(bar->GetHorzContentOffsets(dsTop),
            dock->Painter->GetToolbarContentOffsets(bar, dsTop, false).Left +
                dock->Painter->GetToolbarContentOffsets(bar, dsTop, false).Right);
  // Clearing the dock control does not make the bar float. It keeps the style it had from the
  // dock, here dsTop, and goes to the manager's built-in dock of that side.
  bar->SetDockControl(nullptr);
  ASSERT_EQ(bar->GetRealDockControl(), TopDock());
  EXPECT_EQ(bar->GetPainter(), Manager->GetPainter()) << "a built-in dock draws with the manager's";
  bar->SetDockingStyle(dsNone);
  EXPECT_EQ(bar->GetPainter(), Manager->GetPainter());
  EXPECT_EQ(bar->GetHorzContentOffsets(dsNone), floating);
}

// A bar that changes its dock or docking style goes and comes back: the manager hears of both.
TEST_F(BarModelTest, ChangingTheDockHidesAndShowsTheBar) {
  Form->SetBounds(0, 0, 600, 400);
  Form->Show();
  auto* own = NewObject<TqxBarDockControl>(Form);
  own->SetParent(Form);
  own->SetBarManager(Manager);
  // The alignment decides the style a bar takes from this dock. The last case relies on it: a bar
  // that leaves this dock has the style dsBottom and lands in the built-in bottom dock.
  own->SetDockAlign(dalBottom);
  std::vector<bool> changes;
  Manager->SetOnBarVisibleChange(
      TqxBarVisibleChangeEvent([&](TqxBarManager*, TqxBar* ABar) { changes.push_back(ABar->GetVisible()); }));
  TqxBar* bar = DockedBar(u"Tools", 0);
  struct Case {
    const char* Name;
    std::function<void()> Change;
    TqxDockControl* Dock;
  };
  // The cases run in this order on one bar, each starting where the one before left it, so they
  // cannot be reordered freely.
  const Case cases[] = {
      {"to the left dock", [&] { bar->SetDockingStyle(dsLeft); }, Manager->GetBuiltInDockControl(dsLeft)},
      {"floating", [&] { bar->SetDockingStyle(dsNone); }, nullptr},
      {"to a dock of the form", [&] { bar->SetDockControl(own); }, own},
      {"to the built-in dock of the same side", [&] { bar->SetDockControl(nullptr); },
       Manager->GetBuiltInDockControl(dsBottom)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    changes.clear();
    c.Change();
    // The event carries no old value, so the handler records GetVisible at each call: false as the
    // bar hides, then true as it shows in its new place.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    ASSERT_NE(bar->GetControl(), nullptr);
    EXPECT_EQ(bar->GetControl()->GetDockControl(), c.Dock);
  }
  // A hidden bar only changes its place.
  bar->SetVisible(false);
  // Hiding the bar was itself reported, so the list is emptied before the style of the hidden bar
  // changes. No event may follow, and no control is made for it.
  changes.clear();
  bar->SetDockingStyle(dsRight);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(bar->GetControl(), nullptr);
  // The handler refers to a local list, and the manager outlives this function. Left in place, it
  // would write to a list that is gone.
  Manager->SetOnBarVisibleChange(nullptr);
}

// A floating bar that hides keeps the place and size its window had, which may differ from the
// size asked of it: the window fits its items.
TEST_F(BarModelTest, AHiddenBarKeepsThePlaceAndSizeItsWindowHad) {
  Form->SetBounds(0, 0, 600, 400);
  Form->Show();
  TqxBar* bar = NewBar(u"Float");
  for (int i = 0; i < 3; ++i)
    bar->GetItemLinks()->Add(Manager->AddButton())->GetItem()->SetCaption(u"Button");
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetVisible(true);
  // The width is asked for while the window exists, so the window can answer with a smaller one
  // that fits the three buttons.
  bar->SetFloatClientWidth(500);
  Pump();
  // Both rectangles are read before the bar hides, because its control goes with it. The window
  // rectangle gives the place on the screen, the client rectangle the size without the frame.
  RECT window{}, client{};
  GetWindowRect(bar->GetControl()->GetHandle(), &window);
  GetClientRect(bar->GetControl()->GetHandle(), &client);
  // If the window had taken the full 500, the checks below could not tell the width it had from
  // the width asked for.
  ASSERT_LT(client.right, 500) << "the items take less room than asked";
  bar->SetVisible(false);
  EXPECT_EQ(bar->GetFloatLeft(), window.left);
  EXPECT_EQ(bar->GetFloatTop(), window.top);
  EXPECT_EQ(bar->GetFloatClientWidth(), client.right);
  EXPECT_EQ(bar->GetFloatClientHeight(), client.bottom);
}

// The program may free the bar when it hears the bar hide for its new place: the change ends there.
TEST_F(BarModelTest, ABarFreedAsItHidesForANewDockEndsTheChange) {
  Form->SetBounds(0, 0, 600, 400);
  Form->Show();
  auto* own = NewObject<TqxBarDockControl>(Form);
  own->SetParent(Form);
  own->SetBarManager(Manager);
  for (bool style : {true, false}) {
    TqxBar* bar = DockedBar(u"Tools", 0);
    // Set only after the bar is docked and shown. The next time the bar is reported hidden, it is
    // freed in the middle of SetDockingStyle or SetDockControl, which must not touch it
    // afterwards.
    Manager->SetOnBarVisibleChange(TqxBarVisibleChangeEvent([&](TqxBarManager*, TqxBar* ABar) {
      if (!ABar->GetVisible()) ABar->Free();
    }));
    if (style)
      bar->SetDockingStyle(dsLeft);
    else
      bar->SetDockControl(own);
    Manager->SetOnBarVisibleChange(nullptr);
    // The bar pointer is dead by now, so only the manager and the docks are asked. Neither target
    // dock may hold a row for a bar that never arrived.
    EXPECT_EQ(Manager->GetBars()->GetCount(), 0) << style;
    EXPECT_EQ(Manager->GetBuiltInDockControl(dsLeft)->GetRowCount(), 0) << style;
    EXPECT_EQ(own->GetRowCount(), 0) << style;
  }
}

// The moves and a new whole-row setting (also of a new main menu) hide the bar and show it again: a handler that frees the
// bar as it hides ends the change, and the bar's places in the docks go with it.
TEST_F(BarModelTest, ABarFreedAsItHidesForAMoveEndsTheMove) {
  Form->SetBounds(0, 0, 600, 400);
  Form->Show();
  const struct {
    const char* What;
    std::function<void(TqxBar*, TqxBar*)> Change;
  } cases[] = {
      {"to a point", [](TqxBar* ABar, TqxBar*) { ABar->Move(40, 50); }},
      {"into a dock",
       [&](TqxBar* ABar, TqxBar*) { ABar->Move(Manager->GetBuiltInDockControl(dsLeft), 0, 5); }},
      {"along its row", [](TqxBar* ABar, TqxBar*) { ABar->Move(dsTop, 0, 120); }},
      {"after another bar", [](TqxBar* ABar, TqxBar* AOther) { ABar->Move(AOther, true); }},
      {"whole row", [](TqxBar* ABar, TqxBar*) { ABar->SetWholeRow(true); }},
      {"main menu", [](TqxBar* ABar, TqxBar*) { ABar->SetIsMainMenu(true); }},
  };
  for (const auto& c : cases) {
    TqxBar* other = DockedBar(u"Other", 1);
    TqxBar* bar = DockedBar(u"Tools", 0);
    Manager->SetOnBarVisibleChange(TqxBarVisibleChangeEvent([&](TqxBarManager*, TqxBar* ABar) {
      // The test for bar keeps the other bar alive even if it hides too during the change, for
      // instance when the two are moved next to each other.
      if (ABar == bar && !ABar->GetVisible()) ABar->Free();
    }));
    c.Change(bar, other);
    Manager->SetOnBarVisibleChange(nullptr);
    // One bar left means that the freed one is out of the manager's list, and the check below
    // makes sure it was the right one that stayed.
    ASSERT_EQ(Manager->GetBars()->GetCount(), 1) << c.What;
    EXPECT_EQ(Manager->GetBars()->BarAt(0), other) << c.What;
    // In the main menu case the bar goes while it is being given the mark, so the manager must not
    // keep it as its main menu.
    EXPECT_EQ(Manager->GetMainMenuBar(), nullptr) << c.What;
    EXPECT_EQ(TopDock()->GetRowCount(), 1) << c.What << ": the freed bar's row went";
    EXPECT_EQ(Manager->GetBuiltInDockControl(dsLeft)->GetRowCount(), 0) << c.What;
    // The next case docks bars with the same captions, so the remaining bar and any rows are
    // removed first.
    other->Free();
    while (TopDock()->GetRowCount() > 0) TopDock()->DeleteRow(TopDock()->RowAt(0));
  }
}

// While an inherited form loads, a bar answers the place and visibility it was read with.
TEST_F(BarModelTest, WhileAnInheritedFormLoadsABarAnswersWhatItWasReadWith) {
  auto* own = NewObject<TqxBarDockControl>(Form);
  own->SetBarManager(Manager);
  TqxBar* stored = NewBar(u"Stored");
  stored->SetDockingStyle(dsLeft);
  stored->SetVisible(true);
  TMemoryStream stream;
  {
    TWriter writer(&stream);
    writer.WriteProperties(stored);
    // WriteProperties writes the properties alone. The list end is added by hand so that the
    // EndOfList loop below knows where to stop.
    writer.WriteListEnd();
  }
  TqxBar* bar = NewBar(u"Read");
  // With the manager loading, the values read are held back and not applied: the bar still answers
  // dsNone, hidden and without a dock.
  Manager->IncludeState(csLoading);
  stream.SetPosition(0);
  {
    TReader reader(&stream);
    while (!reader.EndOfList()) reader.ReadProperty(bar);
  }
  bar->SetDockControl(own);
  EXPECT_EQ(bar->GetDockingStyle(), dsNone) << "not yet loaded";
  EXPECT_FALSE(bar->GetVisible());
  EXPECT_EQ(bar->GetDockControl(), nullptr);
  // Both states are needed before the bar answers the values held back. The style and visibility
  // come from the stream, the dock from the call made while the manager was loading.
  bar->SetAncestor(true);
  bar->IncludeState(csLoading);
  EXPECT_EQ(bar->GetDockingStyle(), dsLeft);
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_EQ(bar->GetDockControl(), own);
  bar->ExcludeState(csLoading);
  bar->SetAncestor(false);
  Manager->ExcludeState(csLoading);
  // Taking the states away applies nothing by itself, so the bar answers its actual style again.
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
}

TEST_F(BarModelTest, ABarMovedFromADockOfTheFormToABuiltInDockLeavesItsDock) {
  auto* own = NewObject<TqxDockControl>(Form);
  own->SetBarManager(Manager);
  own->SetAlign(alTop);
  TqxBar* bar = NewBar(u"Tools");
  bar->SetDockControl(own);
  bar->SetVisible(true);
  ASSERT_EQ(bar->GetRealDockControl(), own);
  // The target is named by style alone, so the move also has to clear the bar's dock control.
  // Otherwise the form's dock would go on holding it.
  bar->Move(dsTop, 0, 10);
  EXPECT_EQ(bar->GetDockControl(), nullptr);
  EXPECT_EQ(bar->GetRealDockControl(), TopDock());
  EXPECT_EQ(bar->GetDockedLeft(), 10);
  EXPECT_TRUE(bar->GetVisible());
  ASSERT_EQ(TopDock()->GetRowCount(), 1) << "no empty row is left behind";
  EXPECT_TRUE(TopDock()->RowAt(0)->HasBar(bar));
  EXPECT_EQ(own->GetRowCount(), 0);
}

// A bar and a dock of a form that has no manager yet.
TEST_F(BarModelTest, ARowOnADockWithoutAManagerIsTakenAsOutsideAnUpdate) {
  auto* dock = NewObject<TqxDockControl>(Form);
  dock->SetAlign(alTop);
  auto* bar = NewObject<TqxBar>(Form);
  bar->SetDockControl(dock);
  ASSERT_EQ(bar->GetDockControl(), dock);
  // Without a manager there is no update lock to ask about, so the gap is not filled. The dock has
  // no rows, one is added, and row 2 becomes row 0.
  bar->SetRow(2);
  ASSERT_EQ(dock->GetRowCount(), 1) << "one new row";
  EXPECT_EQ(bar->GetDockRow(), dock->RowAt(0));
  EXPECT_EQ(bar->GetRow(), 0);
}

// A bar made in code, docked at the top, with no manager: it has no dock to move in.
TEST_F(BarModelTest, MovingADockedBarWithoutAManagerChangesNothing) {
  auto* bar = NewObject<TqxBar>(Form);
  bar->SetDockingStyle(dsTop);
  // The built-in docks belong to a manager. Without one the style dsTop stays set but leads to no
  // dock.
  ASSERT_EQ(bar->GetRealDockControl(), nullptr);
  // The typed null picks the overload that takes a dock. The call after it reaches the same
  // situation by way of the style.
  bar->Move(static_cast<TqxDockControl*>(nullptr), 1, 5);
  bar->Move(dsTop, 1, 5);
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  EXPECT_EQ(bar->GetDockedLeft(), 0);
  EXPECT_EQ(bar->GetRow(), 0);
  EXPECT_FALSE(bar->GetVisible());
}

TEST_F(BarModelTest, IndexesOutsideTheListsRaiseTheListIndexError) {
  Form->Show();
  TqxBar* bar = DockedBar(u"Tools", 0);
  Manager->AddButton();
  // Lets the pending messages run so that the dock is laid out before its rows and columns are
  // counted.
  Pump();
  TqxDockRow* row = TopDock()->RowAt(0);
  ASSERT_EQ(row->GetBarCount(), 1);
  ASSERT_EQ(row->GetColCount(), 1);
  ASSERT_EQ(row->GetBar(0), bar);
  // The lists for rows, columns, bars and items hold one entry each, so index 1 is the first one
  // past the end. Bad is the index passed by Read and has to appear in the message, as in "List
  // index out of bounds (1)".
  const struct {
    const char* What;
    int Bad;
    std::function<void()> Read;
  } cases[] = {
      {"item", 1, [&] { Manager->GetItem(1); }},
      {"item", -1, [&] { Manager->GetItem(-1); }},
      {"dock", Manager->GetDockControlCount(),
       [&] { Manager->GetDockControl(Manager->GetDockControlCount()); }},
      {"row", 1, [&] { TopDock()->RowAt(1); }},
      {"row", -1, [&] { TopDock()->RowAt(-1); }},
      {"column", 1, [&] { row->ColAt(1); }},
      {"bar", 1, [&] { row->GetBar(1); }},
      {"bar", -2, [&] { row->GetBar(-2); }},
  };
  for (const auto& c : cases) {
    try {
      c.Read();
      ADD_FAILURE() << c.What << " " << c.Bad << ": nothing raised";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + IntToStr(c.Bad) + u")") << c.What;
    }
  }
}

TEST_F(BarModelTest, ABarIsMovableUnlessEveryDockingStyleIsForbidden) {
  TqxBar* bar = NewBar(u"Tools");
  const TqxBarDockingStyles all{dsNone, dsLeft, dsTop, dsRight, dsBottom};
  // Floating counts as a docking style here. With the four sides forbidden dsNone is still left,
  // and the bar can be moved.
  bar->SetNotDocking({dsLeft, dsTop, dsRight, dsBottom});
  EXPECT_TRUE(bar->IsMovable()) << "it may still float";
  bar->SetNotDocking(all);
  EXPECT_FALSE(bar->IsMovable());
  bar->SetNotDocking({});
  // The bar's own set is empty again, so the refusal now comes from the manager's set alone.
  // Either set is enough to hold a bar in place.
  Manager->SetNotDocking(all);
  EXPECT_FALSE(bar->IsMovable());
  EXPECT_FALSE(Manager->NotifyDocking(bar, dsTop, TopDock()));
  Manager->SetNotDocking({});
  bar->SetNotDocking({dsTop});
  EXPECT_FALSE(Manager->NotifyDocking(bar, dsTop, TopDock())) << "the bar's own rule";
  // The bar forbids only the top, and a null dock does not stand in the way of the answer for
  // another side.
  EXPECT_TRUE(Manager->NotifyDocking(bar, dsBottom, nullptr));
}

TEST_F(BarModelTest, ADuplicateCaptionAndAnotherManagersDockAreIgnored) {
  TqxBar* tools = NewBar(u"Tools");
  TqxBar* view = NewBar(u"View");
  view->SetCaption(u"Tools");
  EXPECT_EQ(view->GetCaption(), u"View");
  // The search for a duplicate must pass over the bar itself, so setting its own caption again is
  // no conflict.
  tools->SetCaption(u"Tools");
  EXPECT_EQ(tools->GetCaption(), u"Tools");

  auto* other_form = NewObject<TForm>(Application);
  auto* other = NewObject<TqxBarManager>(other_form);
  auto* foreign = NewObject<TqxDockControl>(other_form);
  // The dock belongs to a second manager on another form. A bar takes docks of its own manager
  // only, and both setters ignore this one without raising.
  foreign->SetBarManager(other);
  tools->SetDockControl(foreign);
  EXPECT_EQ(tools->GetDockControl(), nullptr);
  tools->SetDockedDockControl(foreign);
  EXPECT_EQ(tools->GetDockedDockControl(), nullptr);

  auto* own = NewObject<TqxDockControl>(Form);
  own->SetBarManager(Manager);
  own->SetAlign(alBottom);
  // Shown before it is docked, so that the bar really takes a row in the dock and hiding it with
  // the dock can be seen.
  tools->SetVisible(true);
  tools->SetDockControl(own);
  EXPECT_EQ(tools->GetDockControl(), own);
  EXPECT_EQ(tools->GetDockingStyle(), dsBottom) << "the style of the dock";
  EXPECT_EQ(tools->GetRealDockControl(), own);
  ASSERT_EQ(own->GetRowCount(), 1);
  own->Free();
  EXPECT_EQ(tools->GetDockControl(), nullptr) << "a dock that goes is forgotten";
  EXPECT_FALSE(tools->GetVisible()) << "hidden with its dock";
  EXPECT_EQ(tools->GetDockRow(), nullptr);
}

TEST_F(BarModelTest, MergingIntoAThirdBarTakesTheBarFromTheFirst) {
  TqxBar* a = NewBar(u"A");
  TqxBar* b = NewBar(u"B");
  TqxBar* c = NewBar(u"C");
  // One button marks B. The button counts of A and C then tell which of them holds B's contents.
  b->GetCaptionButtons()->Add()->SetHint(u"from B");
  b->SetVisible(true);
  a->Merge(b);
  EXPECT_TRUE(a->IsMerged());
  EXPECT_FALSE(b->GetVisible()) << "a merged bar shows in its host";
  EXPECT_EQ(a->GetCaptionButtons()->GetCount(), 1);
  // B is first taken out of A, which gives up its copy of the button, and only then joins C.
  c->Merge(b);
  EXPECT_EQ(b->GetMergeData()->MergedWith, c);
  EXPECT_TRUE(a->GetMergeData()->MergedBars.empty());
  EXPECT_FALSE(a->IsMerged());
  EXPECT_EQ(a->GetCaptionButtons()->GetCount(), 0) << "A gave B's buttons back";
  EXPECT_EQ(c->GetCaptionButtons()->GetCount(), 1);
  c->Unmerge(b);
  // B was already hidden when it joined C. The visibility remembered from before the merge into A
  // is carried over, so B shows again.
  EXPECT_TRUE(b->GetVisible()) << "visible as before the first merge";
  EXPECT_FALSE(c->IsMerged());
}

// Unmerging gives each merged bar its visibility back, the last first; a handler that hears of one
// showing may free another merged bar or the host: the unmerge goes on with the bars that are left.
TEST_F(BarModelTest, AnUnmergeGoesOnWithTheBarsAHandlerLeaves) {
  for (bool freeHost : {false, true}) {
    SCOPED_TRACE(freeHost ? "the host goes" : "another merged bar goes");
    TqxBar* host = NewBar(u"Host");
    TqxBar* b = NewBar(u"B");
    TqxBar* c = NewBar(u"C");
    b->SetVisible(true);
    c->SetVisible(true);
    host->Merge(b);
    host->Merge(c);
    Manager->SetOnBarVisibleChange(TqxBarVisibleChangeEvent([&](TqxBarManager*, TqxBar* ABar) {
      // C was merged last, so it is the first to show. At that moment B or the host is freed while
      // the host's Unmerge is still at work, and the loop has to notice that its list has changed.
      if (ABar == c && ABar->GetVisible()) (freeHost ? host : b)->Free();
    }));
    host->Unmerge(nullptr);
    Manager->SetOnBarVisibleChange(nullptr);
    EXPECT_TRUE(c->GetVisible());
    EXPECT_EQ(c->GetMergeData()->MergedWith, nullptr);
    // Three bars were made and the handler freed one. When the host is the one to go, B moves up
    // to index 0.
    ASSERT_EQ(Manager->GetBars()->GetCount(), 2);
    if (freeHost) {
      EXPECT_EQ(Manager->GetBars()->BarAt(0), b);
      EXPECT_EQ(b->GetMergeData()->MergedWith, nullptr) << "the host let go of it as it went";
    } else {
      EXPECT_FALSE(host->IsMerged());
    }
    // Both passes use the same captions, and the bars left from the first would make the second
    // set of captions duplicates.
    Manager->GetBars()->Clear();
  }
}

// A merge brings the links first and the caption buttons after them; an unmerge takes them back in
// the same order.
TEST_F(BarModelTest, MergingBringsTheLinksBeforeTheCaptionButtons) {
  TqxBar* host = NewBar(u"Host");
  TqxBar* child = NewBar(u"Child");
  child->GetItemLinks()->Add(Manager->AddButton());
  child->GetCaptionButtons()->Add();
  std::vector<int> buttons_seen;
  Manager->SetOnMergeItemLink(TqxBarMergeItemLinkEvent(
      [&](TqxBarManager*, TqxBarItemLinks*, TqxBarItemLinks*, TqxBarItemLink*, TqxBarItemMergeKind&, int&) {
        // At the merge of the link the host has no button yet, so 0 is recorded.
        buttons_seen.push_back(host->GetCaptionButtons()->GetCount());
      }));
  Manager->SetOnItemLinkDelete(TqxBarItemLinkEvent([&](TqxBarManager*, TqxBarItemLink* ALink) {
    // Only links of the host count, so that the removal of a link from another list adds nothing.
    // The child's button is still in the host at this point, which records 1.
    if (ALink->GetOwnerLinks() == host->GetItemLinks())
      buttons_seen.push_back(host->GetCaptionButtons()->GetCount());
  }));
  host->Merge(child);
  EXPECT_EQ(host->GetCaptionButtons()->GetCount(), 1);
  host->Unmerge(child);
  EXPECT_EQ(host->GetCaptionButtons()->GetCount(), 0);
  EXPECT_EQ(buttons_seen, (std::vector<int>{0, 1})) << "the links first, both ways";
  // The handlers refer to locals of this test, and links are deleted again when the form goes, so
  // both are cleared here.
  Manager->SetOnMergeItemLink(TqxBarMergeItemLinkEvent());
  Manager->SetOnItemLinkDelete(TqxBarItemLinkEvent());
}

TEST_F(BarModelTest, MergeAndUnmergeMisuseRaisesBeforeAnythingChanges) {
  TqxBar* a = NewBar(u"A");
  TqxBar* b = NewBar(u"B");
  TqxBar* host = NewBar(u"Host");
  TqxBar* c = NewBar(u"C");
  TqxBar* d = NewBar(u"D");
  TqxBar* lone = NewBar(u"Lone");
  // This gives one host with B, one host with D, and two bars without any merge. Each misuse below
  // is a call on bars in one of these states.
  a->Merge(b);
  c->Merge(d);
  // A bar that is merged cannot be a host, and a bar that is a host cannot be merged, so merges do
  // not nest. Null, the bar itself and a bar that already has a host are refused as well.
  const std::pair<std::function<void()>, const char16_t*> cases[] = {
      {[&] { b->Merge(lone); }, u"You cannot merge a toolbar with a toolbar that is already merged"},
      {[&] { a->Merge(nullptr); }, u"You cannot merge with the specified toolbar"},
      {[&] { a->Merge(a); }, u"You cannot merge with the specified toolbar"},
      {[&] { a->Merge(b); }, u"The 'B' toolbar is already merged with the 'A' toolbar"},
      {[&] { host->Merge(c); }, u"The 'C' toolbar has merged toolbars"},
      {[&] { a->Unmerge(a); }, u"You cannot unmerge the specified toolbar"},
      {[&] { host->Unmerge(b); }, u"The 'B' toolbar is not merged with the 'Host' toolbar"},
  };
  for (const auto& [action, text] : cases) {
    EXPECT_EQ(MergeError(action), text);
    // Checked after each call, so a refusal that came only after part of the work was done would
    // show here.
    EXPECT_EQ(a->GetMergeData()->MergedBars, std::vector<TqxBar*>{b}) << StringToUTF8(text);
    EXPECT_EQ(c->GetMergeData()->MergedBars, std::vector<TqxBar*>{d});
    EXPECT_TRUE(host->GetMergeData()->MergedBars.empty());
    EXPECT_EQ(lone->GetMergeData()->MergedWith, nullptr);
  }
  // The bar has no host at all, and that passes quietly. B above is merged with another host, and
  // that raises.
  EXPECT_EQ(MergeError([&] { host->Unmerge(lone); }), u"(nothing raised)") << "merged nowhere: ignored";
}

TEST_F(BarModelTest, EmptyToolbarsHideAndComeBackWithTheirCategory) {
  // Index 0 is the default category, so the one added here is category 1.
  Manager->GetCategories()->Add(u"File");
  Manager->SetAutoHideEmptyBars(true);
  // A shown bar with one item of each of ACategories.
  auto bar_of = [&](const String& ACaption, std::initializer_list<int> ACategories) {
    TqxBar* bar = NewBar(ACaption);
    for (int category : ACategories) {
      TqxBarItem* item = Manager->AddItem(TqxBarButton::StaticClass());
      item->SetCategory(category);
      bar->GetItemLinks()->Add(item);
    }
    bar->SetVisible(true);
    return bar;
  };
  TqxBar* file_only = bar_of(u"File", {1});
  TqxBar* user_hid = bar_of(u"Hidden by the user", {1});
  TqxBar* mixed = bar_of(u"Mixed", {0, 1});
  // Hidden by hand before the category goes. The manager must not mark it as hidden by itself, or
  // it would show the bar when the category comes back.
  user_hid->SetVisible(false);

  // The first bar has no visible item left and is hidden with the internal mark. The mixed bar
  // keeps its item of category 0 and stays.
  Manager->SetCategoryItemsVisible(1, ivNever);
  EXPECT_FALSE(file_only->GetVisible());
  EXPECT_TRUE(file_only->GetInternallyHidden());
  EXPECT_FALSE(user_hid->GetInternallyHidden()) << "it was not the manager that hid it";
  EXPECT_TRUE(mixed->GetVisible()) << "it still shows the default category's item";

  // Only bars with the internal mark are shown again, and the mark is cleared as they come back.
  Manager->SetCategoryItemsVisible(1, ivAlways);
  EXPECT_TRUE(file_only->GetVisible());
  EXPECT_FALSE(file_only->GetInternallyHidden());
  EXPECT_FALSE(user_hid->GetVisible());
}

TEST_F(BarModelTest, NewToolbarsAreCustomNumberedInANewTopRowBesideTheOwner) {
  Form->SetBounds(300, 200, 400, 300);
  TqxBar* first = Manager->AddToolBar();
  TqxBar* second = Manager->AddToolBar();
  EXPECT_EQ(first->GetCaption(), u"Custom 1");
  EXPECT_EQ(second->GetCaption(), u"Custom 2");
  EXPECT_EQ(first->GetName(), u"BarManager1Bar1");
  EXPECT_EQ(second->GetName(), u"BarManager1Bar2");
  EXPECT_EQ(first->GetDockingStyle(), dsTop);
  EXPECT_EQ(first->GetRow(), 0);
  EXPECT_EQ(second->GetRow(), 1) << "a new bottom row";
  EXPECT_TRUE(second->GetVisible());
  EXPECT_TRUE(second->GetOneOnRow()) << "alone in its row once the dock laid it out";
  // The floating place is 50 to the left of the form, 300 - 50 = 250, and level with its top at
  // 200.
  EXPECT_EQ(first->GetFloatLeft(), 250);
  EXPECT_EQ(first->GetFloatTop(), 200);

  // The caption "Custom 1" is free again after the rename, so the next bar gets it although
  // "Custom 2" is still taken.
  first->SetCaption(u"Renamed");
  EXPECT_EQ(Manager->AddToolBar()->GetCaption(), u"Custom 1") << "the first free number";
  TqxBar* menu = Manager->AddToolBar(true);
  EXPECT_TRUE(menu->GetIsMainMenu());
  EXPECT_EQ(menu->GetRow(), 0);

  // At 0 there is no room on the left, so the place is 10 past the right edge, 0 + 400 + 10 = 410.
  // The top of -40 lies above the work area, so 10 below the top of that area is used.
  Form->SetBounds(0, -40, 400, 300);
  TqxBar* beside = Manager->AddToolBar();
  EXPECT_EQ(beside->GetFloatLeft(), 410) << "no room on the left";
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &monitor);
  EXPECT_EQ(beside->GetFloatTop(), monitor.rcWork.top + 10);

  const int count = Manager->GetBars()->GetCount();
  NameDialogAnswers names;
  // The first dialog gets a name and OK, the second is cancelled. The cancelled call returns null
  // and leaves no bar behind, so the count grows by one and not by two.
  names.Answers = {u"Named", u""};
  EXPECT_EQ(Manager->AddToolBar(false, true)->GetCaption(), u"Named");
  EXPECT_EQ(Manager->AddToolBar(false, true), nullptr);
  EXPECT_EQ(Manager->GetBars()->GetCount(), count + 1);
}

TEST_F(BarModelTest, RenamingAToolbarKeepsItsCaptionWhenTheUserCancels) {
  TqxBar* bar = Manager->AddToolBar();
  NameDialogAnswers names;
  names.Answers = {u"Tools", u""};
  Manager->RenameToolBar(bar);
  ASSERT_EQ(names.Offered.size(), 1u);
  EXPECT_EQ(names.Offered[0], u"Custom 1") << "the dialog starts from the current caption";
  EXPECT_EQ(bar->GetCaption(), u"Tools");
  Manager->RenameToolBar(bar);
  EXPECT_EQ(bar->GetCaption(), u"Tools");
  // A null bar must return before any dialog opens. The answers are used up, so a dialog here
  // would wait without end.
  Manager->RenameToolBar(nullptr);
}

TEST_F(BarModelTest, DeletingAToolbarAsksFirst) {
  TqxBar* bar = Manager->AddToolBar();
  std::vector<String> deleted;
  Manager->SetOnBarDelete(
      TqxBarEvent([&](TqxBarManager*, TqxBar* ABar) { deleted.push_back(ABar->GetCaption()); }));
  auto& log = detail::message_box_log();
  auto& answers = detail::message_box_answers();
  log.clear();
  // The recorded message box takes its results from this list, so no real box appears and the
  // answer is known beforehand.
  answers.assign({IDCANCEL});
  Manager->DeleteToolBar(bar, true);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Text, u"Are you sure you want to delete the 'Custom 1' toolbar?");
  EXPECT_EQ(log[0].Caption, Application->GetTitle());
  EXPECT_EQ(log[0].Type, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
  EXPECT_EQ(Manager->GetBars()->GetCount(), 1);
  answers.assign({IDOK});
  Manager->DeleteToolBar(bar, true);
  EXPECT_EQ(Manager->GetBars()->GetCount(), 0);
  // One entry shows that the cancelled attempt raised no delete event, and that the bar could
  // still be asked for its caption while the event ran.
  EXPECT_EQ(deleted, std::vector<String>{u"Custom 1"});
  Manager->DeleteToolBar(nullptr, true);
  EXPECT_EQ(log.size(), 2u) << "nothing to ask about";
  log.clear();
}

TEST_F(BarModelTest, BarsComeBackWithTheirFormAndAreStoredAgainByteForByte) {
  // The reader creates components by the class name in the stream, so the class has to be
  // registered before the form is read back.
  RegisterClasses({TqxBarManager::StaticClass()});
  TqxBar* menu = Manager->AddToolBar(true);
  menu->SetCaption(u"Main menu");
  TqxBar* tools = NewBar(u"Tools");
  // The values are chosen to differ from what an untouched bar would have, so a property left out
  // of the stream shows up in the checks below.
  tools->SetDockingStyle(dsLeft);
  tools->SetDockedTop(30);
  tools->SetRow(0);
  tools->SetVisible(true);
  tools->SetFloatLeft(-20);
  tools->SetFloatClientWidth(120);
  tools->SetNotDocking({dsBottom});
  tools->SetBorderStyle(bbsNone);
  tools->SetAlphaBlendValue(200);
  tools->GetCaptionButtons()->Add()->SetHint(u"Pin");
  TqxBar* hidden = NewBar(u"Hidden");
  hidden->SetDockingStyle(dsBottom);
  hidden->SetHidden(true);

  TMemoryStream stream;
  stream.WriteComponent(Form);
  stream.SetPosition(0);
  // The copy has no owner, so it is freed by hand at the end. The bars in it belong to its own
  // manager, and the checks compare with the built-in docks of that manager.
  auto* copy = NewObject<TForm>(nullptr);
  stream.ReadComponent(copy);
  TqxBarManager* read = qxBarManagerOfOwner(copy);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetBars()->GetCount(), 3);
  TqxBar* menu2 = read->BarByCaption(u"Main menu");
  ASSERT_NE(menu2, nullptr);
  EXPECT_EQ(menu2->GetName(), u"BarManager1Bar1");
  EXPECT_EQ(read->GetMainMenuBar(), menu2);
  EXPECT_TRUE(menu2->GetVisible());
  EXPECT_TRUE(menu2->GetIsPredefined());
  ASSERT_NE(menu2->GetDockRow(), nullptr);
  EXPECT_EQ(menu2->GetDockRow()->GetDockControl(), read->GetBuiltInDockControl(dsTop));
  // Read by index and not by caption, to see that the bars keep their order in the manager.
  TqxBar* tools2 = read->GetBars()->BarAt(1);
  EXPECT_EQ(tools2->GetCaption(), u"Tools");
  EXPECT_EQ(tools2->GetDockingStyle(), dsLeft);
  EXPECT_EQ(tools2->GetRealDockControl(), read->GetBuiltInDockControl(dsLeft));
  EXPECT_EQ(tools2->GetRow(), 0);
  EXPECT_EQ(tools2->GetDockedTop(), 30);
  EXPECT_EQ(tools2->GetFloatLeft(), -20);
  EXPECT_EQ(tools2->GetFloatClientWidth(), 120);
  EXPECT_EQ(tools2->GetNotDocking(), TqxBarDockingStyles{dsBottom});
  EXPECT_EQ(tools2->GetBorderStyle(), bbsNone);
  EXPECT_EQ(tools2->GetAlphaBlendValue(), 200);
  ASSERT_EQ(tools2->GetCaptionButtons()->GetCount(), 1);
  EXPECT_EQ(tools2->GetCaptionButtons()->ButtonAt(0)->GetHint(), u"Pin");
  TqxBar* hidden2 = read->BarByCaption(u"Hidden");
  EXPECT_FALSE(hidden2->GetVisible());
  EXPECT_TRUE(hidden2->GetHidden());
  EXPECT_EQ(hidden2->GetDockingStyle(), dsBottom);

  TMemoryStream again;
  again.WriteComponent(copy);
  // The strings are built with an explicit length, so zero bytes in the stream are compared too
  // and do not cut the text short.
  EXPECT_EQ(
      std::string(static_cast<const char*>(again.GetMemory()), static_cast<std::size_t>(again.GetSize())),
      std::string(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize())));
  copy->Free();
  // The registration is global, so it is taken back for the tests that follow.
  UnRegisterClasses({TqxBarManager::StaticClass()});
}

// A sub-item read with its form finds its detaching bar among the bars read with it, whatever
// order the two come in.
TEST_F(BarModelTest, ASubItemsDetachingBarComesBackWithItsForm) {
  RegisterClasses({TqxBarManager::StaticClass(), TqxBarSubItem::StaticClass()});
  NewBar(u"Main");
  NewBar(u"Tools");
  auto* item = NewObject<TqxBarSubItem>(Form);
  item->SetName(u"ToolsMenu");
  // The bar is given by its index among the manager's bars: "Main" is 0 and "Tools" is 1.
  item->SetDetachingBar(1);
  TMemoryStream stream;
  stream.WriteComponent(Form);
  stream.SetPosition(0);
  auto* copy = NewObject<TForm>(nullptr);
  stream.ReadComponent(copy);
  TqxBarManager* read = qxBarManagerOfOwner(copy);
  ASSERT_NE(read, nullptr);
  // Looked up in the copy, as the original form has a component of the same name.
  auto* item2 = dynamic_cast<TqxBarSubItem*>(copy->FindComponent(u"ToolsMenu"));
  ASSERT_NE(item2, nullptr);
  // The reference must lead to the bar in the copy's manager. A link to the bar of the original
  // form would dangle once that form goes.
  EXPECT_EQ(item2->GetDetachingBar(), read->BarByCaption(u"Tools"));
  EXPECT_EQ(item2->GetDetachingBarIndex(), 1);
  copy->Free();
  UnRegisterClasses({TqxBarManager::StaticClass(), TqxBarSubItem::StaticClass()});
}

} // namespace
