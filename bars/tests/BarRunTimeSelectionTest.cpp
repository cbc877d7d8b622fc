// The run-time designer: at most one bar and one item selected, other components kept once
// added, and a repaint request for every component that enters or leaves the selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarRunTimeSelectionController.h"
#include "bars/qxBars.h"

namespace {

// An item that counts the selection changes it is told of.
class TCountingItem : public TTestBarItem {
  KX_CLASS(TCountingItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  void SelectionChanged() override { ++Notified; }
  int Notified = 0;
};

} // namespace

KX_CLASS_INFO(TCountingItem) {}

namespace {

class BarRunTimeSelectionTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Controller = new TqxBarRunTimeSelectionController();
    Reference = Controller;
    Controller->SetOnSelectionChanged([this](TObject* ASender) {
      EXPECT_EQ(ASender, Controller);
      ++Changes;
    });
    Objects["bar1"] = Manager->GetBars()->Add();
    Objects["bar2"] = Manager->GetBars()->Add();
    Objects["item1"] = Item1 = static_cast<TCountingItem*>(Manager->AddItem(TCountingItem::StaticClass()));
    Objects["item2"] = Item2 = static_cast<TCountingItem*>(Manager->AddItem(TCountingItem::StaticClass()));
    Objects["manager"] = Manager;
    Objects["nil"] = nullptr;
  }
  void TearDown() override {
    Manager->SetDesignHelper(nullptr);
    Reference.Reset();
    BarsTest::TearDown();
  }
  std::vector<TPersistent*> Selection() {
    TList list;
    Controller->GetSelection(&list);
    std::vector<TPersistent*> result;
    for (int i = 0; i < list.GetCount(); ++i)
      result.push_back(dynamic_cast<TPersistent*>(static_cast<TObject*>(list.Get(i))));
    return result;
  }
  std::vector<TPersistent*> Named(const std::vector<std::string>& ANames) {
    std::vector<TPersistent*> result;
    for (const std::string& name : ANames) result.push_back(Objects.at(name));
    return result;
  }

  TqxBarManager* Manager = nullptr;
  TqxBarRunTimeSelectionController* Controller = nullptr;
  TInterfaceRef<TqxBarRunTimeSelectionController> Reference;
  std::map<std::string, TPersistent*> Objects;
  TCountingItem* Item1 = nullptr;
  TCountingItem* Item2 = nullptr;
  int Changes = 0;
};

// Selections in turn and what the list holds afterwards.
TEST_F(BarRunTimeSelectionTest, ABarAndAnItemAtATime) {
  struct Step {
    std::string Name;
    TqxBarSelectionOperation Operation;
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"a second bar replaces the first", {{"bar1", soAdd}, {"bar2", soExclusive}}, {"bar2"}},
      {"an item keeps the bar",
       {{"bar1", soAdd}, {"item1", soExclusive}, {"item2", soAdd}},
       {"bar1", "item2"}},
      {"nothing is excluded",
       {{"bar1", soAdd}, {"item1", soAdd}, {"item1", soExclude}, {"bar1", soExclude}, {"bar2", soExclude}},
       {"bar1", "item1"}},
      {"the manager drops the item and stays",
       {{"bar1", soAdd}, {"item1", soAdd}, {"manager", soExclusive}, {"item2", soAdd}, {"bar2", soAdd}},
       {"manager", "item2", "bar2"}},
      {"nil takes the item out", {{"item1", soAdd}, {"bar1", soAdd}, {"nil", soExclusive}}, {"bar1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reference = new TqxBarRunTimeSelectionController();
    Controller = Reference.Get();
    for (const Step& step : c.Steps) Controller->SelectComponent(Objects.at(step.Name), step.Operation);
    EXPECT_EQ(Selection(), Named(c.Expected));
    for (const auto& [name, object] : Objects) {
      const bool selected = std::find(c.Expected.begin(), c.Expected.end(), name) != c.Expected.end();
      EXPECT_EQ(Controller->IsComponentSelected(object), selected && object != nullptr) << name;
      EXPECT_EQ(Controller->GetSelectionStatus(object), selected && object ? ssActiveSelected : ssUnselected)
          << name;
    }
  }
}

// A whole selection goes in as one change, by the same rule; an item is told each time it enters
// or leaves, and selecting it again changes nothing.
TEST_F(BarRunTimeSelectionTest, SetSelectionAndNotifications) {
  TList list;
  for (const char* name : {"bar1", "item1", "bar2"}) list.Add(static_cast<TObject*>(Objects.at(name)));
  Controller->SetSelection(&list);
  EXPECT_EQ(Selection(), Named({"item1", "bar2"}));
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Item1->Notified, 1);

  Controller->SelectComponent(Item1, soExclusive);
  EXPECT_EQ(Changes, 1) << "already selected";
  EXPECT_EQ(Item1->Notified, 1);
  EXPECT_EQ(Selection(), Named({"item1", "bar2"}));

  Controller->SelectComponent(Item2, soAdd);
  EXPECT_EQ(Item1->Notified, 2) << "told as it leaves";
  EXPECT_EQ(Item2->Notified, 1);
  EXPECT_GT(Changes, 1);

  // A component freed elsewhere leaves the selection.
  Item2->Free();
  Objects.erase("item2");
  EXPECT_EQ(Selection(), Named({"bar2"}));
}

// Plugged into a manager, it is the designer links and items select through: a link selects its
// item, and everything may be deleted.
TEST_F(BarRunTimeSelectionTest, LinksSelectTheirItems) {
  Manager->SetDesignHelper(Controller);
  auto* bar = static_cast<TqxBar*>(Objects.at("bar1"));
  TqxBarItemLink* link = bar->GetItemLinks()->Add(Item1);
  link->ChangeSelection(soExclusive);
  EXPECT_EQ(Selection(), Named({"item1"}));
  EXPECT_TRUE(link->IsActiveSelected());
  bar->ChangeSelection(soAdd);
  EXPECT_EQ(Selection(), Named({"item1", "bar1"}));
  EXPECT_TRUE(Manager->CanDeleteComponent(bar));
  EXPECT_EQ(Manager->UniqueName(u"Button"), String());
}

} // namespace
