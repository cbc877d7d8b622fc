/*
 * Checks the registry that pairs an item class with the control class showing it, and the order in
 * which the bar unit starts and stops its services. Items ask the registry for their control class
 * at the call, so a record added later takes effect on items that already exist. A record also
 * makes its class known by name to the streaming system, and deleting the record ends that. The
 * last test works on process-wide state: it stops the started units from the bar unit onward, then
 * starts the bar unit again and compares the steps reported to an observer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "bars/qxBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarItemList.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarStaticControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarSubItemControl.h"

#include "BarTestSupport.h"
#include "bars/qxBarDesignController.h"

namespace {

using BarItemClassRegistryTest = BarsTest;

// A button of the program's own: the button's registration does not show it.
class TOwnButton : public TqxBarButton {
  KX_CLASS(TOwnButton, TqxBarButton)
  using TqxBarButton::TqxBarButton;
};
KX_CLASS_INFO(TOwnButton) {}

TEST_F(BarItemClassRegistryTest, OffersTheItemClassesInRegistrationOrderAndMatchesExactClasses) {
  TqxBarItemList* registry = qxBarItemClassRegistry();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->VisibleItemCount(), 9) << "every class but the label";
  EXPECT_EQ(registry->VisibleItemClassAt(0).Class(), TqxBarButton::StaticClass());
  EXPECT_EQ(registry->VisibleItemClassAt(4).Class(), TqxBarCombo::StaticClass());
  EXPECT_EQ(registry->VisibleItemClassAt(8).Class(), TqxBarSeparator::StaticClass())
      << "the label is skipped";
  // Nine offered classes take the indexes 0 to 8, so 9 is one past the end and -1 one before the
  // start. Both answer an empty class here, while the accessors of the raw records raise.
  EXPECT_EQ(registry->VisibleItemClassAt(9).Class(), nullptr);
  EXPECT_EQ(registry->VisibleItemClassAt(-1).Class(), nullptr);
  EXPECT_EQ(GetClass(u"TqxBarListItem"), TqxBarListItem::StaticClass()) << "registered for streaming";

  auto* manager = NewObject<TqxBarManager>(Form);
  EXPECT_EQ(manager->AddItem(TqxBarLargeButton::StaticClass())->GetControlClass(false).Class(),
            TqxBarLargeButtonControl::StaticClass());
  EXPECT_EQ(manager->AddItem(TqxBarLabel::StaticClass())->GetControlClass(false).Class(),
            TqxBarCustomStaticControl::StaticClass());
  TqxBarItem* combo = manager->AddItem(TqxBarCombo::StaticClass());
  EXPECT_EQ(combo->GetControlClass(false).Class(), TqxBarComboControl::StaticClass());
  EXPECT_EQ(combo->GetControlClass(true).Class(), TqxBarButtonControl::StaticClass())
      << "a button on a vertical bar";
  // The class derives from a registered one, yet the lookup compares exact classes and finds
  // nothing until a record for TOwnButton itself is added further down.
  TqxBarItem* own = manager->AddItem(TOwnButton::StaticClass());
  EXPECT_EQ(own->GetControlClass(false).Class(), nullptr) << "not by inheritance";
  // The quick customization's own entries are shown through the registry too, never offered.
  const std::pair<TqxBarItemClass, TClass> quick[] = {
      {TqxBarQuickCustExtButton::StaticClass(), TqxBarQuickCustExtButtonControl::StaticClass()},
      {TqxBarQuickCustItem::StaticClass(), TqxBarQuickCustItemControl::StaticClass()},
      {TqxBarQuickAccessItem::StaticClass(), TqxBarSubItemControl::StaticClass()},
  };
  for (const auto& [item_class, control_class] : quick) {
    EXPECT_EQ(manager->AddItem(item_class)->GetControlClass(false).Class(), control_class);
    EXPECT_EQ(GetClass(item_class->FName), item_class.Class());
  }

  // A second record for a class changes nothing for it; deleting it unregisters the class.
  const int count = registry->GetCount();
  // The duplicate lands at index count and the record of TOwnButton at count + 1, which is the
  // index deleted below. For TqxBarButton the earlier record wins, so its control class stays
  // TqxBarButtonControl and not the large one.
  qxBarRegisterItemClass(TqxBarButton::StaticClass(), TqxBarLargeButtonControl::StaticClass(), true);
  qxBarRegisterItemClass(TOwnButton::StaticClass(), TqxBarButtonControl::StaticClass(), false);
  EXPECT_EQ(manager->AddItem(TqxBarButton::StaticClass())->GetControlClass(false).Class(),
            TqxBarButtonControl::StaticClass());
  // This item was made before its class had a record, which shows that the control class is looked
  // up at each call and not fixed when the item is made.
  EXPECT_EQ(own->GetControlClass(false).Class(), TqxBarButtonControl::StaticClass());
  EXPECT_EQ(GetClass(u"TOwnButton"), TOwnButton::StaticClass());
  registry->Delete(count + 1);
  EXPECT_EQ(GetClass(u"TOwnButton"), nullptr);
  EXPECT_EQ(registry->GetCount(), count + 1);
}

TEST_F(BarItemClassRegistryTest, BadIndexesRaiseTheListIndexErrorAndChangeNothing) {
  TqxBarItemList* registry = qxBarItemClassRegistry();
  const int count = registry->GetCount();
  // One index below the range, the first one past the end, and one far past it. With 14 records
  // these would be -1, 14 and 114.
  for (int index : {-1, count, count + 100}) {
    EXPECT_THROW(registry->Delete(index), EListError) << index;
    EXPECT_THROW(registry->Items(index), EListError) << index;
    EXPECT_THROW(registry->ItemClass(index), EListError) << index;
  }
  EXPECT_EQ(registry->GetCount(), count);
  EXPECT_EQ(registry->ItemClass(count - 1), registry->Items(count - 1)->FItemClass);
}

// The observer is a plain function pointer and cannot capture anything, so the steps are gathered
// at namespace level and cleared before each phase.
std::vector<String> steps;
void record_step(const char16_t* AStep) { steps.emplace_back(AStep); }

TEST_F(BarItemClassRegistryTest, TheUnitStartsAndStopsItsServicesInOrder) {
  // The bar unit and the units started after it, which build on it, end.
  const TqxUnitTable& started = qxStartedUnits();
  // The number of units that stay running: with the bar unit at position 5 of 8, units 0 to 4 stay
  // and 5 to 7 end. If it were not started, find would give the end and the assertion below would
  // stop the test.
  const std::size_t keep = std::find(started.begin(), started.end(), &qxBarUnit) - started.begin();
  ASSERT_LT(keep, started.size());
  auto* manager = NewObject<TqxBarManager>(Form);
  // Made before the stop, so that one live control is on record when the services end. Afterwards
  // the tests pass its pointer only to the live-control functions.
  auto* menu = NewObject<TqxBarSubMenuControl>(manager);
  EXPECT_TRUE(qxBarIsLiveBarControl(menu));
  steps.clear();
  qxBarUnitStepObserver = &record_step;
  qxStopUnits(keep);
  EXPECT_EQ(steps, (std::vector<String>{u"navigation controller", u"live bar controls", u"item classes",
                                        u"design controller", u"flat painter and checker brush",
                                        u"manager list"}));
  EXPECT_TRUE(qxBarUnitFinalizing());
  EXPECT_EQ(qxBarItemClassRegistry(), nullptr) << "not made again during the end";
  EXPECT_EQ(qxBarDesignControllerInstance(), nullptr);
  EXPECT_EQ(qxBarLiveBarControls(), nullptr);
  EXPECT_FALSE(qxBarIsLiveBarControl(menu));
  qxBarAddLiveBarControl(menu);
  EXPECT_FALSE(qxBarIsLiveBarControl(menu)) << "no entries once the end has begun";
  EXPECT_EQ(GetClass(u"TqxBarButton"), nullptr);

  steps.clear();
  qxStartUnits({&qxBarUnit});
  // Taken away once the start has been recorded, so that nothing later writes into steps.
  qxBarUnitStepObserver = nullptr;
  EXPECT_EQ(steps, (std::vector<String>{u"streaming classes", u"user32 procedures", u"manager list",
                                        u"navigation controller", u"item classes", u"cursors",
                                        u"start-up procedure"}));
  EXPECT_FALSE(qxBarUnitFinalizing());
  // The stop took the old registry away, so this one is made anew and holds the unit's own
  // registrations, not records that a test added earlier.
  EXPECT_EQ(qxBarItemClassRegistry()->GetCount(), 14);
  EXPECT_NE(qxBarLiveBarControls(), nullptr);
  EXPECT_EQ(GetClass(u"TqxBarGroup"), TqxBarGroup::StaticClass());
  EXPECT_NE(qxAnimateWindow, nullptr);
  EXPECT_NE(qxUpdateLayeredWindow, nullptr);
  EXPECT_NE(qxSetLayeredWindowAttributes, nullptr);

  // The four cursors are the bars' own, each its own picture.
  std::vector<HCURSOR> cursors;
  // Each handle is compared with the default cursor and with those already collected, and is added
  // only after that check, so it is never counted against itself.
  for (TCursor cursor : {crqxBarDrag, crqxBarDragCopy, crqxBarDragNoDrop, crqxBarEditSizing}) {
    HCURSOR handle = Screen->GetCursors(cursor);
    EXPECT_NE(handle, Screen->GetCursors(crDefault)) << cursor;
    EXPECT_EQ(std::count(cursors.begin(), cursors.end(), handle), 0) << cursor;
    cursors.push_back(handle);
  }
}

} // namespace
