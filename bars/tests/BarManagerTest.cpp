/*
 * Tests the bar manager as built in code: who may own it, its defaults and value limits, the
 * choice of painter, fonts, categories with their items, and the screen tip it passes on to the
 * hints. A shared fixture supplies the form, and a second one adds a manager with three categories
 * and four items whose order the category tests rely on. Several tests change state that belongs
 * to the whole process, such as string translations or the skin painter class, and put it back
 * themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarOffice11Painter.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarUnits.h"
#include "bars/qxBars.h"
#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "controls/qxScreenTip.h"
#include "editors/kxEditorsUnits.h"
#include "foundation/qxExceptions.h"
#include "platform/display/headless.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Lists.h"
#include "platform/rtl/IntText.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/settings.h"
#include "platform/win/winuser.h"

#include "BarTestSupport.h"

namespace {

using BarManagerTest = BarsTest;

TEST_F(BarManagerTest, TheOwnerMustBeWindowedAndHoldOnlyOneManager) {
  const String bad_owner = u"TqxBarManager should have TWinControl as its Owner";
  const String second = u"A control should contain only a single TqxBarManager";
  // Checked first because a manager without an owner falls back to the main form; with one present
  // the next line would expect the wrong result.
  ASSERT_EQ(Application->GetMainForm(), nullptr);
  EXPECT_EQ(CreationError(nullptr), bad_owner) << "no owner and no main form";
  // An owner is not enough, it has to be a windowed control; a bare component is refused with the
  // same message as none.
  auto* plain = NewObject<TComponent>(Form);
  EXPECT_EQ(CreationError(plain), bad_owner);

  auto* manager = NewObject<TqxBarManager>(Form);
  // Taken before the refused attempt, so that a manager that registered with the form and then
  // failed would show up as a higher count.
  const int components = Form->GetComponentCount();
  EXPECT_EQ(CreationError(Form), second);
  EXPECT_EQ(Form->GetComponentCount(), components) << "the refused manager left nothing behind";
  EXPECT_EQ(TqxBarManagerList::Count(), 1);
  EXPECT_EQ(qxBarManagerOfOwner(Form), manager);

  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* on_panel = NewObject<TqxBarManager>(panel);
  EXPECT_EQ(TqxBarManagerList::Count(), 2) << "the rule is per owner";
  // The main form is found through the panel's parent form, not taken to be the direct owner.
  EXPECT_EQ(on_panel->GetMainForm(), Form);
  on_panel->Free();
  manager->Free();
  EXPECT_EQ(TqxBarManagerList::Count(), 0);
}

TEST_F(BarManagerTest, ANilOwnerIsTheMainForm) {
  TForm* main_form = nullptr;
  // The first form created through the application becomes its main form, which the manager then
  // takes as its owner.
  Application->CreateForm(main_form);
  ASSERT_EQ(Application->GetMainForm(), main_form);
  auto* manager = NewObject<TqxBarManager>(nullptr);
  EXPECT_EQ(manager->GetOwner(), main_form);
}

TEST_F(BarManagerTest, Defaults) {
  auto* m = NewObject<TqxBarManager>(Form);
  EXPECT_FALSE(m->GetAllowCallFromAnotherForm());
  EXPECT_TRUE(m->GetAllowReset());
  EXPECT_TRUE(m->GetAutoDockColor());
  EXPECT_TRUE(m->GetScaled());
  EXPECT_EQ(m->GetButtonArrowWidth(), 11);
  EXPECT_EQ(m->GetLargeButtonArrowWidth(), 13);
  EXPECT_TRUE(m->GetCanCustomize());
  EXPECT_TRUE(m->GetHideFloatingBarsWhenInactive());
  EXPECT_EQ(m->GetMenuAnimations(), maNone);
  EXPECT_TRUE(m->GetMenusShowRecentItemsFirst());
  EXPECT_EQ(m->GetMostRecentItemsPercents(), 95);
  // Follows from the 95 percent above: 100 / (100 - 95) = 20.
  EXPECT_EQ(m->GetMostRecentlyUsedUseCount(), 20);
  EXPECT_TRUE(m->GetNotDocking().Empty());
  EXPECT_TRUE(m->GetShowFullMenusAfterDelay());
  EXPECT_TRUE(m->GetShowHint());
  EXPECT_TRUE(m->GetShowHintForDisabledItems());
  EXPECT_FALSE(m->GetShowShortCutInHint());
  EXPECT_EQ(m->GetStyle(), bmsEnhanced);
  EXPECT_TRUE(m->GetUseBarHintWindow());
  EXPECT_TRUE(m->GetUseF10ForMenu());
  EXPECT_TRUE(m->GetUseSystemFont());
  EXPECT_EQ(m->GetWaitForDockingTime(), 21);
  EXPECT_EQ(m->GetPainterClass(), TqxBarPainterClass(TqxBarEnhancedPainter::StaticClass()));
  ASSERT_EQ(m->GetCategories()->GetCount(), 1);
  EXPECT_EQ(m->GetCategories()->Get(0), u"Default");
  // While the dock colour follows the owner, it is the owner's; setting one stops that.
  Form->SetColor(clRed);
  // Read after the form's colour changed, so the manager has to follow the owner at the time of
  // asking and not a colour noted at creation.
  EXPECT_EQ(m->GetDockColor(), clRed);
  m->SetDockColor(clBlue);
  EXPECT_FALSE(m->GetAutoDockColor());
  EXPECT_EQ(m->GetDockColor(), clBlue);
}

TEST_F(BarManagerTest, ATranslatedDefaultCategoryNamesANewManagersCategory) {
  // Has to be in place before the manager is created, because the constructor is what names the
  // first category.
  kxSetResStringTranslation(&qxSBAR_DEFAULTCATEGORYNAME, u"Standard");
  auto* m = NewObject<TqxBarManager>(Form);
  // Cleared ahead of the checks, so a failing one cannot leave the translation to later tests. It
  // also shows that the category keeps its name once the translation is gone.
  kxClearResStringTranslations();
  ASSERT_EQ(m->GetCategories()->GetCount(), 1);
  EXPECT_EQ(m->GetCategories()->Get(0), u"Standard");
}

// One manager runs through the table, so each row also tests switching away from the painter of
// the row before. The kind matters solely for bmsUseLookAndFeel; the other rows use lfUltraFlat,
// which would give the flat painter if it were consulted.
TEST_F(BarManagerTest, TheStyleChoosesThePainterAndThePaintStyle) {
  struct Case {
    TqxBarManagerStyle Style;
    TkxLookAndFeelKind Kind;
    TClass Painter;
    TqxBarManagerStyle PaintStyle;
  };
  // No visual styles here: bmsXP paints with the enhanced painter yet still looks like bmsXP.
  const Case cases[] = {
      {bmsStandard, lfUltraFlat, TqxBarStandardPainter::StaticClass(), bmsStandard},
      {bmsEnhanced, lfUltraFlat, TqxBarEnhancedPainter::StaticClass(), bmsEnhanced},
      {bmsFlat, lfUltraFlat, TqxBarFlatPainter::StaticClass(), bmsFlat},
      {bmsXP, lfUltraFlat, TqxBarEnhancedPainter::StaticClass(), bmsXP},
      {bmsOffice11, lfUltraFlat, TqxBarOffice11Painter::StaticClass(), bmsOffice11},
      {bmsUseLookAndFeel, lfFlat, TqxBarEnhancedPainter::StaticClass(), bmsEnhanced},
      {bmsUseLookAndFeel, lfStandard, TqxBarStandardPainter::StaticClass(), bmsStandard},
      {bmsUseLookAndFeel, lfUltraFlat, TqxBarFlatPainter::StaticClass(), bmsFlat},
      {bmsUseLookAndFeel, lfOffice11, TqxBarOffice11Painter::StaticClass(), bmsOffice11},
  };
  auto* m = NewObject<TqxBarManager>(Form);
  for (const Case& c : cases) {
    m->GetLookAndFeel()->SetKind(c.Kind);
    m->SetStyle(c.Style);
    EXPECT_EQ(m->GetPainter()->ClassType(), c.Painter) << c.Style << " kind " << c.Kind;
    EXPECT_EQ(m->GetPaintStyle(), c.PaintStyle) << c.Style << " kind " << c.Kind;
    // Tied to the paint style and not to the style itself: bmsUseLookAndFeel with lfStandard gives
    // no recent items, though bmsUseLookAndFeel with lfFlat does.
    EXPECT_EQ(m->CanShowRecentItems(), c.PaintStyle != bmsStandard);
  }
}

// A docked toolbar of a look-and-feel manager: a change of kind leaves it drawn by the new painter,
// nothing of the old one on screen.
TEST_F(BarManagerTest, AChangeOfLookAndFeelKindRepaintsTheBars) {
  Form->SetBounds(0, 0, 400, 200);
  Form->Show();
  auto* m = NewObject<TqxBarManager>(Form);
  // Under bmsUseLookAndFeel this kind selects the enhanced painter, so the later change to
  // lfUltraFlat is a real change of painter.
  m->GetLookAndFeel()->SetKind(lfFlat);
  m->SetStyle(bmsUseLookAndFeel);
  TqxBar* bar = m->GetBars()->Add();
  bar->SetCaption(u"Stream");
  for (const char16_t* caption : {u"Play", u"Stop"}) {
    TqxBarItem* button = m->AddItem(TqxBarButton::StaticClass());
    button->SetCaption(caption);
    // The comparison is true for Stop alone, which puts a separator between the two buttons and
    // gives the painters one more thing to draw.
    bar->GetItemLinks()->Add(button)->SetBeginGroup(String(caption) == u"Stop");
  }
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  auto* control = static_cast<TqxBarControl*>(bar->GetControl());
  // The picture is taken after the messages were handled, so the bar has been painted once in its
  // first look.
  const auto before = kx::win::CaptureWindow(control->GetHandle());
  m->GetLookAndFeel()->SetKind(lfUltraFlat);
  Pump();
  ASSERT_EQ(m->GetPainter()->ClassType(), TqxBarFlatPainter::StaticClass());
  const auto after = kx::win::CaptureWindow(control->GetHandle());
  // Forces the whole window to be drawn afresh, frame and background included. If the picture does
  // not change by it, the change of kind had already repainted everything.
  RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  const auto repainted = kx::win::CaptureWindow(control->GetHandle());
  auto same = [](const kx::gdi::Surface& A, const kx::gdi::Surface& B) {
    // Comparing the sizes first also keeps the loops from asking B for pixels outside it.
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if ((A.Pixel(x, y) & 0xFFFFFF) != (B.Pixel(x, y) & 0xFFFFFF)) return false;
    return true;
  };
  // Without this check the next one would prove little: two pictures that never changed would be
  // equal as well.
  EXPECT_FALSE(same(*before, *after)) << "the flat look differs from the enhanced one";
  EXPECT_TRUE(same(*after, *repainted)) << "nothing was left to repaint";
}

TEST_F(BarManagerTest, UnderASkinThePainterIsTheSkinClassAndThePaintStyleTheKinds) {
  auto* m = NewObject<TqxBarManager>(Form);
  TkxCustomLookAndFeelPainter* skin = PaintersManager()->GetPainter(lfsFlat);
  m->GetLookAndFeel()->SetKind(lfOffice11);
  m->GetLookAndFeel()->SetSkinPainter(skin); // as a skin in use would leave it
  m->SetStyle(bmsUseLookAndFeel);
  // With a skin painter set, the kind no longer picks the painter: lfOffice11 would give the
  // Office 11 one. The paint style still follows the kind.
  EXPECT_EQ(m->GetPainter()->ClassType(), TqxBarStandardPainter::StaticClass());
  EXPECT_EQ(m->GetPaintStyle(), bmsOffice11);
  // The class is a variable shared by all managers, so it is saved here and restored after the
  // check.
  TqxBarPainterClass saved = qxBarSkinPainterClass;
  qxBarSkinPainterClass = TqxBarFlatPainter::StaticClass();
  // The painter is chosen when the style changes; going to bmsFlat and back makes the manager
  // choose again with the new skin class.
  m->SetStyle(bmsFlat);
  m->SetStyle(bmsUseLookAndFeel);
  EXPECT_EQ(m->GetPainter()->ClassType(), TqxBarFlatPainter::StaticClass()) << "a skin unit's class";
  qxBarSkinPainterClass = saved;
  m->GetLookAndFeel()->SetSkinPainter(nullptr);
}

TEST_F(BarManagerTest, RecentItemsUseCountsAndOutOfRangeValues) {
  auto* m = NewObject<TqxBarManager>(Form);
  // The count is 100 / (100 - percent): 99 gives 100, 50 gives 2 and 0 gives 1. At 100 the
  // division would be by zero, and the count is 0 instead; 150 is cut to 100 and so gives 0 too.
  const std::pair<int, int> percents[] = {{95, 20}, {100, 0}, {99, 100}, {0, 1}, {50, 2}, {150, 0}};
  for (auto [value, count] : percents) {
    m->SetMostRecentItemsPercents(static_cast<BYTE>(value));
    EXPECT_EQ(m->GetMostRecentlyUsedUseCount(), count) << value;
  }
  EXPECT_EQ(m->GetMostRecentItemsPercents(), 100) << "above 100 is 100";

  // One below the smallest accepted value in each case: widths start at 2 and the docking time at
  // 0. These calls leave 11, 13 and 21 in force, while the limits themselves are accepted further
  // down.
  m->SetButtonArrowWidth(1);
  m->SetLargeButtonArrowWidth(1);
  m->SetWaitForDockingTime(-1);
  EXPECT_EQ(m->GetButtonArrowWidth(), 11);
  EXPECT_EQ(m->GetLargeButtonArrowWidth(), 13);
  EXPECT_EQ(m->GetWaitForDockingTime(), 21);
  m->SetButtonArrowWidth(2);
  m->SetLargeButtonArrowWidth(2);
  m->SetWaitForDockingTime(0);
  EXPECT_EQ(m->GetButtonArrowWidth(), 2);
  EXPECT_EQ(m->GetLargeButtonArrowWidth(), 2);
  EXPECT_EQ(m->GetWaitForDockingTime(), 0);
}

TEST_F(BarManagerTest, TheRegistryPathStartsAndEndsWithABackslash) {
  auto* m = NewObject<TqxBarManager>(Form);
  // A backslash is added at an end that lacks one and not doubled where it is present; a lone
  // backslash serves as both ends.
  const std::pair<const char16_t*, const char16_t*> paths[] = {
      {u"Software\\Relay", u"\\Software\\Relay\\"},
      {u"\\Software\\Relay\\", u"\\Software\\Relay\\"},
      {u"\\", u"\\"},
      {u"", u""},
  };
  for (auto [value, stored] : paths) {
    m->SetRegistryPath(value);
    EXPECT_EQ(m->GetRegistryPath(), stored) << StringToUTF8(value);
  }
}

TEST_F(BarManagerTest, TheFontIsTheMenuFontUntilOneIsSet) {
  NONCLIENTMETRICSW metrics{};
  // The system call reads the size to learn which layout the caller expects, so it has to be set
  // before the call.
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0);
  auto* m = NewObject<TqxBarManager>(Form);
  EXPECT_EQ(m->GetFont()->GetHeight(), metrics.lfMenuFont.lfHeight);
  EXPECT_EQ(m->GetFont()->GetName(), String(metrics.lfMenuFont.lfFaceName));
  // Font heights are negative when they give the character height in pixels, so "at least 11
  // pixels" becomes "less than or equal to -11".
  EXPECT_LE(m->GetEditFont()->GetHeight(), -11) << "edit items' text is at least 11 pixels";

  auto font = std::make_unique<TFont>();
  font->SetName(u"Courier New");
  m->SetScaled(false);
  // Setting a font turns UseSystemFont off by itself, and the edit font follows the new one.
  m->SetFont(font.get());
  EXPECT_FALSE(m->GetUseSystemFont());
  EXPECT_EQ(m->GetFont()->GetName(), u"Courier New");
  EXPECT_EQ(m->GetEditFont()->GetName(), u"Courier New");

  m->SetUseSystemFont(true);
  EXPECT_EQ(m->GetFont()->GetName(), String(metrics.lfMenuFont.lfFaceName));

  // A new menu font reaches the manager through the system information.
  metrics.lfMenuFont.lfHeight = -19;
  // Changes the stored metrics alone; it is the broadcast below, delivered by Pump, that makes the
  // manager read them again.
  SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, 0, &metrics, 0);
  kx::win::BroadcastSettingChange(SPI_SETNONCLIENTMETRICS);
  Pump();
  EXPECT_EQ(m->GetFont()->GetHeight(), -19);
  // The new height came in as the system font, so it must not count as a font set by the program.
  EXPECT_TRUE(m->GetUseSystemFont());
}

// Category names with their items' names, as the manager holds them.
std::vector<std::string> categories_with_items(TqxBarManager* AManager) {
  std::vector<std::string> result;
  for (int i = 0; i < AManager->GetCategories()->GetCount(); ++i) {
    std::string line = StringToUTF8(AManager->GetCategories()->Get(i)) + ":";
    std::vector<TqxBarItem*> items;
    // Takes hidden items too, so the lines show membership in a category regardless of visibility.
    // An example is "File: New Open"; a category without items leaves just its name and the colon.
    AManager->GetAllItemsByCategory(i, items);
    for (TqxBarItem* item : items) line += " " + StringToUTF8(item->GetName());
    result.push_back(line);
  }
  return result;
}

// Starts each test with Default, File and Edit at 0, 1 and 2. The manager lists the items as New,
// Open, Copy, About, and the index tests build on exactly that order.
class BarCategoriesTest : public BarManagerTest {
protected:
  void SetUp() override {
    BarManagerTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->GetCategories()->Add(u"File");
    Manager->GetCategories()->Add(u"Edit");
    AddItem(u"New", 1);
    AddItem(u"Open", 1);
    AddItem(u"Copy", 2);
    AddItem(u"About", 0);
  }
  TqxBarItem* AddItem(const String& AName, int ACategory) {
    // Created by the manager itself, which starts it in a default category; SetCategory then moves
    // it to the wanted one.
    TqxBarItem* item = Manager->AddItem(TqxBarItem::StaticClass());
    item->SetName(AName);
    item->SetCategory(ACategory);
    return item;
  }
  using Lines = std::vector<std::string>;
  TqxBarManager* Manager = nullptr;
};

// What the designer stores changes with every change of the categories, their visibility and
// their items' visibility; a visibility set again is no change.
TEST_F(BarCategoriesTest, EveryChangeOfTheCategoriesTellsTheDesigner) {
  struct Case {
    const char* Name;
    std::function<void(TqxBarManager*)> Change;
    bool Modifies;
  };
  const Case cases[] = {
      {"add", [](TqxBarManager* M) { M->GetCategories()->Add(u"View"); }, true},
      {"rename", [](TqxBarManager* M) { M->GetCategories()->Put(0, u"Main"); }, true},
      {"hide", [](TqxBarManager* M) { M->SetCategoryVisible(0, false); }, true},
      {"show again", [](TqxBarManager* M) { M->SetCategoryVisible(0, true); }, false},
      {"items never", [](TqxBarManager* M) { M->SetCategoryItemsVisible(0, ivNever); }, true},
  };
  for (const Case& c : cases) {
    for (bool designing : {false, true}) {
      // The panel is new each time because a control may own a single manager, and the form
      // already has the fixture's one.
      auto* m = NewObject<TqxBarManager>(NewObject<TPanel>(Form));
      m->SetDesigning(designing, false);
      // Guards the check after the change: a manager already marked as modified would pass it
      // without having noticed anything.
      ASSERT_FALSE(m->GetModified());
      c.Change(m);
      EXPECT_EQ(m->GetModified(), c.Modifies) << c.Name << (designing ? " at design time" : "");
      m->Free();
    }
  }
}

// Each category keeps data of its own: assigning copies the values of another manager's
// categories, and the objects of a plain string list are no category data.
TEST_F(BarCategoriesTest, AssignedCategoriesCopyTheirValuesAndKeepTheirOwnData) {
  Manager->SetCategoryVisible(1, false);
  Manager->SetCategoryItemsVisible(2, ivInCustomizing);
  auto* other = NewObject<TqxBarManager>(NewObject<TPanel>(Form));
  // Copies names and values together. The changes below, one on each side, show that the two
  // managers do not share the data behind their categories.
  other->SetCategories(Manager->GetCategories());
  ASSERT_EQ(other->GetCategories()->GetCount(), 3);
  EXPECT_FALSE(other->GetCategoryVisible(1));
  EXPECT_EQ(other->GetCategoryItemsVisible(2), ivInCustomizing);
  EXPECT_TRUE(other->GetCategoryVisible(0));
  Manager->SetCategoryVisible(1, true);
  EXPECT_FALSE(other->GetCategoryVisible(1)) << "a change of one manager's category stays there";
  other->SetCategoryVisible(2, false);
  EXPECT_TRUE(Manager->GetCategoryVisible(2));

  TStringList plain;
  TStringList kept;
  // The list carries an object of its own, in the place where the manager's categories keep their
  // data; taking it over as such would misread it.
  plain.AddObject(u"Tools", &kept);
  plain.Add(u"Help");
  other->SetCategories(&plain);
  EXPECT_EQ(other->GetCategories()->GetObject(0), nullptr) << "the list's object is not taken";
  EXPECT_TRUE(other->GetCategoryVisible(0));
  EXPECT_EQ(other->GetCategoryItemsVisible(0), ivAlways);
  // Checks that a category assigned from a plain list has working data of its own and not just
  // readable defaults.
  other->SetCategoryVisible(0, false);
  EXPECT_FALSE(other->GetCategoryVisible(0));
  other->Free();
  // Freeing the manager must not touch the object of the list it was assigned from.
  EXPECT_EQ(plain.GetObject(0), &kept);
  EXPECT_EQ(Manager->GetCategoryItemsVisible(2), ivInCustomizing) << "freeing the other kept these";
}

TEST_F(BarCategoriesTest, ItemsFollowTheirCategoriesThroughInsertMoveExchangeAndSort) {
  EXPECT_EQ(categories_with_items(Manager), (Lines{"Default: About", "File: New Open", "Edit: Copy"}));
  // Everything moves up by one: About goes from category 0 to 1, New and Open from 1 to 2. Without
  // renumbering, About would appear under Tools.
  Manager->GetCategories()->Insert(0, u"Tools");
  EXPECT_EQ(categories_with_items(Manager),
            (Lines{"Tools:", "Default: About", "File: New Open", "Edit: Copy"}));
  Manager->GetCategories()->Add(u"Help");
  Manager->GetCategories()->Insert(5, u"Window"); // appending renumbers nothing
  EXPECT_EQ(categories_with_items(Manager),
            (Lines{"Tools:", "Default: About", "File: New Open", "Edit: Copy", "Help:", "Window:"}));
  // Tools goes from the front to the end, leaving Default, File, Edit, Help, Window, Tools; the
  // next move takes Edit from index 2 to the front.
  Manager->GetCategories()->Move(0, 5);
  Manager->GetCategories()->Move(2, 0);
  EXPECT_EQ(categories_with_items(Manager),
            (Lines{"Edit: Copy", "Default: About", "File: New Open", "Help:", "Window:", "Tools:"}));
  Manager->GetCategories()->Exchange(0, 2);
  EXPECT_EQ(categories_with_items(Manager),
            (Lines{"File: New Open", "Default: About", "Edit: Copy", "Help:", "Window:", "Tools:"}));
  // Sorting may move several categories at once, so the items have to be renumbered by the whole
  // new order and not by a single shift.
  Manager->GetCategories()->CustomSort(
      [](TStringList* AList, int A, int B) { return AList->Get(A).compare(AList->Get(B)); });
  EXPECT_EQ(categories_with_items(Manager),
            (Lines{"Default: About", "Edit: Copy", "File: New Open", "Help:", "Tools:", "Window:"}));
}

TEST_F(BarCategoriesTest, DeletingACategoryDeletesItsItemsAndTheLastLeavesDefault) {
  // Removes File with New and Open, which leaves two of the four items; Copy has to follow Edit
  // from index 2 down to 1.
  Manager->GetCategories()->Delete(1);
  EXPECT_EQ(categories_with_items(Manager), (Lines{"Default: About", "Edit: Copy"}));
  EXPECT_EQ(Manager->GetItemCount(), 2);
  Manager->GetCategories()->Delete(0);
  // By now Edit has moved to index 0 and is the last category. Deleting it leaves not an empty
  // list but a new Default without items.
  Manager->GetCategories()->Delete(0);
  EXPECT_EQ(categories_with_items(Manager), (Lines{"Default:"}));
  EXPECT_EQ(Manager->GetItemCount(), 0);
  EXPECT_EQ(Form->FindComponent(u"Copy"), nullptr);
}

TEST_F(BarCategoriesTest, ACategorysVisibilityReachesOnlyTheItemsThatFollowedIt) {
  // Fetched while the item is still visible, since GetItemByCategory skips items that are not
  // actually visible.
  TqxBarItem* open = Manager->GetItemByCategory(1, 1);
  ASSERT_NE(open, nullptr);
  open->SetVisible(ivInCustomizing);
  Manager->SetCategoryItemsVisible(1, ivNever);
  EXPECT_EQ(Manager->GetCategoryItemsVisible(1), ivNever);
  // New can no longer be reached by category once it is hidden, so it is found through its place
  // directly before Open in the manager's list.
  EXPECT_EQ(Manager->GetItem(Manager->IndexOfItem(open) - 1)->GetVisible(), ivNever) << "New followed";
  EXPECT_EQ(open->GetVisible(), ivInCustomizing) << "set on its own, it stays";
  std::vector<TqxBarItem*> items;
  EXPECT_EQ(Manager->GetAllItemsByCategory(1, items), 2);
  EXPECT_EQ(Manager->GetItemsByCategory(1, items), 0) << "neither is actually visible";
  EXPECT_EQ(Manager->GetCountByCategory(1), 0);
  EXPECT_EQ(Manager->GetItemByCategory(1, 0), nullptr);
  Manager->SetCategoryItemsVisible(1, ivAlways);
  // The category's value reaches New again because New had kept following it, even while hidden.
  EXPECT_EQ(Manager->GetCountByCategory(1), 1) << "New is back; Open still only while customizing";

  // The categories are 0 to 2, so 3 is outside; the answers are the hidden ones and nothing is
  // raised.
  EXPECT_EQ(Manager->GetCategoryItemsVisible(3), ivNever) << "outside the list";
  EXPECT_FALSE(Manager->GetCategoryVisible(3));
  Manager->SetCategoryVisible(1, false);
  EXPECT_EQ(Manager->VisibleCategoryToIndex(0), 0);
  // With File hidden the visible ones are Default and Edit, so visible number 1 is category 2, and
  // a third does not exist.
  EXPECT_EQ(Manager->VisibleCategoryToIndex(1), 2) << "File is hidden";
  EXPECT_EQ(Manager->VisibleCategoryToIndex(2), -1);
}

TEST_F(BarCategoriesTest, ItemsByNameAndUniqueItemNames) {
  EXPECT_EQ(Manager->GetItemByName(u"OPEN"), Manager->GetItemByCategory(1, 1)) << "without case";
  EXPECT_EQ(Manager->GetItemByName(u"Paste"), nullptr);
  EXPECT_EQ(Manager->GetUniqueItemName(TqxBarItem::StaticClass()), u"qxBarItem1");
  // Differs from the first free name in case alone and still occupies it, as component names are
  // compared without case.
  AddItem(u"QXBARITEM1", 0);
  AddItem(u"qxBarItem3", 0);
  // With 1 and 3 taken the search returns the gap at 2 and does not continue after the highest
  // number.
  EXPECT_EQ(Manager->GetUniqueItemName(TqxBarItem::StaticClass()), u"qxBarItem2");
}

TEST_F(BarCategoriesTest, ItemIndexesOutsideTheListRaiseTheListIndexError) {
  auto order = [this] {
    std::string text;
    for (int i = 0; i < Manager->GetItemCount(); ++i)
      text += StringToUTF8(Manager->GetItem(i)->GetName()) + " ";
    return text;
  };
  const std::string before = order();
  // From New, Open, Copy, About this gives About, New, Open, Copy; the exchange then swaps New and
  // Open.
  Manager->MoveItem(3, 0);
  Manager->ExchangeItems(1, 2);
  EXPECT_EQ(order(), "About Open New Copy ");
  Manager->ExchangeItems(1, 2);
  // Undoes both steps in reverse order, so the failing calls below start from the original list.
  Manager->MoveItem(0, 3);
  ASSERT_EQ(order(), before);
  // Four items make 0 to 3 the valid range. Bad is the index the message has to name, whichever
  // argument it came from; two equal indexes are still refused when they lie outside.
  const struct {
    bool Move;
    int From, To, Bad;
  } cases[] = {{true, 0, 7, 7},  {true, 4, 0, 4},    {true, -1, 0, -1},
               {false, 0, 4, 4}, {false, -2, 1, -2}, {false, 5, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + (c.Move ? " moved to " : " exchanged with ") +
                 std::to_string(c.To));
    try {
      c.Move ? Manager->MoveItem(c.From, c.To) : Manager->ExchangeItems(c.From, c.To);
      // Reached when the call returned normally, which would otherwise pass unnoticed.
      ADD_FAILURE() << "nothing raised";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + IntToStr(c.Bad) + u")");
    }
    // A refused call has to check its indexes before it changes the list.
    EXPECT_EQ(order(), before);
  }
}

TEST_F(BarCategoriesTest, NewItemsGoToTheCategoryNamedDefaultUntranslated) {
  kxSetResStringTranslation(&qxSBAR_DEFAULTCATEGORYNAME, u"Standard");
  // The category now bears the translated name, and the lookup still asks for the untranslated
  // "Default", so it finds none and falls back to the first category.
  Manager->GetCategories()->Put(0, u"Standard");
  EXPECT_EQ(Manager->AddItem(TqxBarItem::StaticClass())->GetCategory(), 0) << "no \"Default\": category 0";
  Manager->GetCategories()->Put(2, u"Default");
  EXPECT_EQ(Manager->AddItem(TqxBarItem::StaticClass())->GetCategory(), 2);
  kxClearResStringTranslations();
}

TEST_F(BarManagerTest, AsTheHintsManagerItAnswersItsForm) {
  auto* m = NewObject<TqxBarManager>(Form);
  // Asks through the interface on purpose: the hint code knows the manager by this type alone.
  IqxManager* manager = m;
  EXPECT_EQ(manager->GetMainForm(), Form);
}

// A bar window as the hints see it: it belongs to a manager.
class TManagedWindow : public TCustomControl, public IqxManagedObject {
  KX_CLASS(TManagedWindow, TCustomControl)
  using TCustomControl::TCustomControl;
  TqxBarManager* Manager = nullptr;
  IqxManager* GetManager() override { return Manager; }
};
KX_CLASS_INFO(TManagedWindow) {}

// An item control under the hint: it offers a screen tip and a shortcut.
class TTipOffer : public TObject, public IqxScreenTipProvider {
  KX_CLASS(TTipOffer, TObject)
  TqxScreenTip* Tip = nullptr;
  TBasicAction* GetAction() override { return nullptr; }
  // Hands out a tip that belongs to a repository; the offer itself does not own it.
  TqxScreenTip* GetScreenTip() override { return Tip; }
  String GetShortCut() override { return u" (F5)"; }
};
KX_CLASS_INFO(TTipOffer) {}

class TTipController : public TkxCustomHintStyleController {
  KX_CLASS(TTipController, TkxCustomHintStyleController)
  explicit TTipController(TComponent* AOwner) : TkxCustomHintStyleController(AOwner) {
    // Chooses the style class the controller creates, which is what makes the cast of GetHintStyle
    // in the test valid.
    SetHintStyleClass(TqxScreenTipStyle::StaticClass());
  }
};
KX_CLASS_INFO(TTipController) {}

// FindScreenTip goes from the window to its manager and from there to the manager's hint object,
// which may or may not offer a tip. The test changes the hint object step by step and asks again
// with the same window.
TEST_F(BarManagerTest, TheScreenTipOfABarWindowIsTheOneOfTheManagersHintObject) {
  auto* m = NewObject<TqxBarManager>(Form);
  auto* window = NewObject<TManagedWindow>(Form);
  window->SetParent(Form);
  window->Manager = m;
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  auto* style = static_cast<TqxScreenTipStyle*>(NewObject<TTipController>(Form)->GetHintStyle());
  TTipOffer offer;
  offer.Tip = repository->GetItems()->Add();

  TqxScreenTip* found = nullptr;
  String shortCut;
  style->FindScreenTip(window, found, shortCut);
  EXPECT_EQ(found, nullptr) << "no hint object";
  // A bare object does not implement the provider interface, so the search has to test for it
  // before asking for a tip.
  TObject other;
  m->SetHintObject(&other);
  style->FindScreenTip(window, found, shortCut);
  EXPECT_EQ(found, nullptr) << "a hint object that offers no tip";
  m->SetHintObject(&offer);
  style->FindScreenTip(window, found, shortCut);
  EXPECT_EQ(found, offer.Tip);
  EXPECT_EQ(shortCut, u" (F5)");
  // The hint object is a local of this test and the manager outlives it, so the reference is
  // removed before the object goes away.
  m->SetHintObject(nullptr);
}

} // namespace
