/*
 * Checks that a form with a bar manager survives being written to a stream and read back. The
 * tests build the form in code, send it through a memory stream and compare the copy's categories,
 * items, groups, bars and links with what was set up. Some go lower and drive a writer or reader
 * by hand, to store one object against an ancestor or to imitate an older layout. Classes have to
 * be registered before a read, and a stream has to be rewound between writing and reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "bars/qxBarBar.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Filer.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/IntText.h"

#include "BarTestSupport.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarToolbarControl.h"
#include "platform/win/input.h"

namespace {

// An item as the item classes store themselves: with its category and visibility.
class TStoredItem : public TqxBarItem {
  KX_CLASS(TStoredItem, TqxBarItem)
  explicit TStoredItem(TComponent* AOwner) : TqxBarItem(AOwner) {}
};

} // namespace

// Publishing these two properties is what puts them into the stream, so an item read back brings
// its own category number and visibility along.
KX_CLASS_INFO(TStoredItem) {
  C.Property(u"Category", &TqxBarItem::GetCategory, &TqxBarItem::SetCategory);
  C.Property(u"Visible", &TqxBarComponent::GetVisible, &TqxBarComponent::SetVisible).Default(ivAlways);
}

namespace {

class BarManagerStreamTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    // A reader creates components from the class names in the stream, so the classes a stored form
    // mentions are registered before a test reads one.
    RegisterClasses({TqxBarManager::StaticClass(), TStoredItem::StaticClass(), TPanel::StaticClass(),
                     TqxBarGroup::StaticClass()});
    // The name becomes part of the stored bytes and of the text in the broken-links box, which
    // starts with "StoredForm.BarManager1".
    Form->SetName(u"StoredForm");
  }
  void TearDown() override {
    // The list mirrors the one in SetUp, so the registrations do not reach into later tests.
    // Classes that a single test registers are removed by that test.
    UnRegisterClasses({TqxBarManager::StaticClass(), TStoredItem::StaticClass(), TPanel::StaticClass(),
                       TqxBarGroup::StaticClass()});
    BarsTest::TearDown();
  }
  // The item is owned by the manager's owner, normally the form, and not by the manager; that
  // makes it a component stored with the form. The form's manager picks it up without a call here.
  // SetCategory also places it: a new item lands behind the items already in its category.
  TStoredItem* AddItem(TqxBarManager* AManager, const String& AName, int ACategory) {
    auto* item = NewObject<TStoredItem>(AManager->GetOwner());
    item->SetName(AName);
    item->SetCategory(ACategory);
    return item;
  }
  static std::string Written(TComponent* ARoot) {
    TMemoryStream stream;
    stream.WriteComponent(ARoot);
    // The size is passed explicitly because the binary form contains zero bytes, at which a plain
    // C string would end. The result can then be compared whole or searched for a property name.
    return std::string(static_cast<const char*>(stream.GetMemory()),
                       static_cast<std::size_t>(stream.GetSize()));
  }
  // A new form read from what ARoot writes, as a program's stored definition is.
  static TForm* ReadBack(TComponent* ARoot) {
    TMemoryStream stream;
    stream.WriteComponent(ARoot);
    // Writing leaves the position at the end of the data; without the rewind the read would find
    // nothing.
    stream.SetPosition(0);
    // The copy has no owner, so it is not a component of Form and cannot turn up in a later write
    // of Form.
    auto* copy = NewObject<TForm>(nullptr);
    stream.ReadComponent(copy);
    return copy;
  }
};

// Gives the manager a value of many different kinds, sends the form through a stream once and
// checks each on the copy. The last check writes the copy again, which also covers stored values
// that have no expectation of their own.
TEST_F(BarManagerStreamTest, AManagerReadFromItsStoredFormIsTheSameManager) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetName(u"Panel1");
  panel->SetParent(Form);
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->SetName(u"BarManager1");
  TqxBarManagerCategories* categories = manager->GetCategories();
  // A new manager already has the category Default at index 0, so File, Edit and View become 1, 2
  // and 3.
  categories->Add(u"File");
  categories->Add(u"Edit");
  categories->Add(u"View");
  // The categories are given out of order, 2, 1, 0, 1, so that the order of the items read back
  // shows more than the order of creation.
  AddItem(manager, u"Copy", 2);
  AddItem(manager, u"New", 1);
  AddItem(manager, u"About", 0);
  TStoredItem* open = AddItem(manager, u"Open", 1);
  manager->AddItem(TqxBarItem::StaticClass())->SetName(u"Own"); // the manager's: not stored
  TqxBarGroup* group = manager->CreateGroup();
  group->SetName(u"FileGroup");
  group->Add(open);
  // Done after the items exist, so the value reaches New and Open, the items of category 1; Open
  // is checked for it after reading.
  manager->SetCategoryItemsVisible(1, ivInCustomizing);
  manager->SetCategoryVisible(3, false);
  manager->SetStyle(bmsFlat);
  manager->SetShowHint(false);
  manager->SetRegistryPath(u"Software\\Relay");
  manager->GetImageOptions()->SetLargeIcons(true);
  TBitmap picture(4, 3);
  manager->GetBackgrounds()->SetBar(&picture);
  // The link refers to a control outside the manager, so reading it back requires the reference to
  // be resolved to the copy's own panel.
  TqxBarPopupMenuLink* link = manager->GetPopupMenuLinks()->Add();
  link->SetControl(panel);
  link->SetProcessChildren(false);
  // Left and bottom get sizes while the right dock control is left alone; its width of 0 after
  // reading shows that the sizes do not spill over to other sides.
  manager->GetBuiltInDockControl(dsLeft)->SetWidth(30);
  manager->GetBuiltInDockControl(dsBottom)->SetHeight(26);
  EXPECT_FALSE(manager->CanResetBars()) << "made in code, not read";

  TForm* copy = ReadBack(Form);
  // The manager is looked up through its owner, the copied form; a null result ends the test here,
  // since the checks below dereference it.
  TqxBarManager* read = qxBarManagerOfOwner(copy);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), u"BarManager1");
  EXPECT_EQ(read->GetCategories()->GetText(), u"Default\r\nFile\r\nEdit\r\nView\r\n");
  EXPECT_EQ(read->GetCategoryItemsVisible(1), ivInCustomizing);
  EXPECT_FALSE(read->GetCategoryVisible(3));
  std::vector<String> items;
  for (int i = 0; i < read->GetItemCount(); ++i)
    items.push_back(read->GetItem(i)->GetName() + u":" + IntToStr(read->GetItem(i)->GetCategory()));
  // Open was created last but stands behind New, because it joined the items of category 1: Copy,
  // New, About became Copy, New, Open, About.
  EXPECT_EQ(items, (std::vector<String>{u"Copy:2", u"New:1", u"Open:1", u"About:0"}))
      << "the manager's order";
  EXPECT_EQ(read->GetItemByName(u"Open")->GetVisible(), ivInCustomizing);
  ASSERT_EQ(read->GetGroupCount(), 1);
  EXPECT_EQ(read->GetGroup(0)->GetName(), u"FileGroup");
  ASSERT_EQ(read->GetGroup(0)->GetCount(), 1);
  // Compares pointers and not names: the group has to hold the item of the copied form, not an
  // equally named one from elsewhere.
  EXPECT_EQ(read->GetGroup(0)->GetItem(0), read->GetItemByName(u"Open"));
  EXPECT_EQ(read->GetStyle(), bmsFlat);
  // The path was set as Software\Relay; the manager keeps it with a backslash at both ends, and
  // that is what comes back.
  EXPECT_EQ(read->GetRegistryPath(), u"\\Software\\Relay\\");
  EXPECT_TRUE(read->GetLargeIcons());
  EXPECT_EQ(read->GetBackgrounds()->GetBar()->GetWidth(), 4);
  ASSERT_EQ(read->GetPopupMenuLinks()->GetCount(), 1);
  EXPECT_EQ(read->GetPopupMenuLinks()->GetItem(0)->GetControl(), copy->FindComponent(u"Panel1"));
  EXPECT_TRUE(read->CanResetBars());
  EXPECT_EQ(read->GetBuiltInDockControl(dsLeft)->GetWidth(), 30);
  EXPECT_EQ(read->GetBuiltInDockControl(dsBottom)->GetHeight(), 26);
  EXPECT_EQ(read->GetBuiltInDockControl(dsRight)->GetWidth(), 0);
  EXPECT_FALSE(read->GetComponentState().Contains(csLoading));

  // Everything that was stored is stored again, byte for byte.
  EXPECT_EQ(Written(copy), Written(Form));
}

TEST_F(BarManagerStreamTest, AnItemGivenAnotherManagerAsItsParentMovesToItWithItsMenu) {
  auto* formManager = NewObject<TqxBarManager>(Form);
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  // Its owner is the panel, so it can exist beside the form's manager, while new items owned by
  // the form still go to the form's manager.
  auto* panelManager = NewObject<TqxBarManager>(panel);
  TStoredItem* item = AddItem(formManager, u"Pasted", 0);
  auto* sub = static_cast<TqxBarSubItem*>(NewObject<TqxBarSubItem>(Form));
  ASSERT_EQ(item->GetBarManager(), formManager) << "the form's manager takes a new item of the form";
  // A designer pasting the items onto the panel's manager makes them that manager's.
  for (TqxBarItem* pasted : std::initializer_list<TqxBarItem*>{item, sub}) {
    // The parent component of an item is its manager, so this call has to take it out of one list
    // and put it into the other; the loop checks both sides.
    pasted->SetParentComponent(panelManager);
    EXPECT_EQ(pasted->GetBarManager(), panelManager);
    EXPECT_EQ(formManager->IndexOfItem(pasted), -1);
    EXPECT_GE(panelManager->IndexOfItem(pasted), 0);
  }
  EXPECT_EQ(sub->GetItemLinks()->GetBarManager(), panelManager) << "the sub-menu follows its item";
}

// Items with a category and groups are stored as children of the manager. The two GetChildren
// calls show that the manager and the form divide the components between them, so that nothing is
// stored twice.
TEST_F(BarManagerStreamTest, TheChildrenAreTheItemsOfTheFormThatBelongToCategories) {
  auto* manager = NewObject<TqxBarManager>(Form);
  AddItem(manager, u"First", 0);
  manager->AddItem(TqxBarItem::StaticClass())->SetName(u"Own");
  // Category -1 means the item belongs to no category. The manager then leaves it out of its
  // children and the form lists it instead.
  AddItem(manager, u"Internal", 0)->SetCategoryDirectly(-1);
  // Created before Last, yet expected behind it, so the order of the children is not simply the
  // order of creation.
  manager->CreateGroup()->SetName(u"Group");
  AddItem(manager, u"Last", 0);
  std::vector<String> children;
  manager->GetChildren([&](TComponent* AChild) { children.push_back(AChild->GetName()); }, Form);
  EXPECT_EQ(children, (std::vector<String>{u"First", u"Last", u"Group"})) << "the groups after the items";
  // The children are listed under the manager but owned by the form, and a reader has to give them
  // that same owner.
  EXPECT_EQ(manager->GetChildOwner(), Form);

  std::vector<String> form_children;
  Form->GetChildren([&](TComponent* AChild) { form_children.push_back(AChild->GetName()); }, Form);
  EXPECT_EQ(std::count(form_children.begin(), form_children.end(), u"First"), 0)
      << "stored under the manager";
  EXPECT_EQ(std::count(form_children.begin(), form_children.end(), u"Internal"), 1);
  Form->FindComponent(u"Internal")->Free();
}

// At design time the visibility of a category is recorded without touching its items; a read at
// run time applies it. Three items show the cases: New follows its category, Open has a value of
// its own, and About is in another category.
TEST_F(BarManagerStreamTest, ACategoryVisibilityStoredAtDesignTimeReachesItsItemsWhenRead) {
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->GetCategories()->Add(u"File");
  AddItem(manager, u"New", 1);
  // A value that differs from the category's ivAlways marks the item as set on its own, which is
  // why ivNever passes it by later.
  AddItem(manager, u"Open", 1)->SetVisible(ivInCustomizing);
  AddItem(manager, u"About", 0);
  Form->SetDesigning(true);
  manager->SetCategoryItemsVisible(1, ivNever);
  EXPECT_EQ(manager->GetItemByName(u"New")->GetVisible(), ivAlways) << "a designer changes no item";
  // Back to run time before the form is written, so the copy is compared under run-time rules.
  Form->SetDesigning(false);

  TqxBarManager* read = qxBarManagerOfOwner(ReadBack(Form));
  EXPECT_EQ(read->GetCategoryItemsVisible(1), ivNever);
  // The stream holds ivAlways for New and ivNever for its category, so the value found here comes
  // from the category and not from the item.
  EXPECT_EQ(read->GetItemByName(u"New")->GetVisible(), ivNever) << "applied once loaded";
  EXPECT_EQ(read->GetItemByName(u"Open")->GetVisible(), ivInCustomizing) << "set on its own";
  EXPECT_EQ(read->GetItemByName(u"About")->GetVisible(), ivAlways);
}

// Stores the categories of one manager against those of another as the ancestor and looks for
// property names in the bytes. The visibility lists are left out as long as both sides agree in
// count and values; the names are compared separately.
TEST_F(BarManagerStreamTest, CategoryValuesAreStoredUnlessAnAncestorHasTheSame) {
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->GetCategories()->Add(u"File");
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  // Owned by the panel, since one control may hold a single manager. Both managers now have two
  // categories with equal visibilities but different names, File against Edit.
  auto* other = NewObject<TqxBarManager>(panel);
  other->GetCategories()->Add(u"Edit");
  auto written = [](TStrings* AStrings, TPersistent* AAncestor) {
    TMemoryStream stream;
    {
      // The writer lives in its own block, so it is gone, and whatever it buffered is in the
      // stream, before the bytes are taken.
      TWriter writer(&stream);
      writer.SetAncestor(AAncestor);
      writer.WriteProperties(AStrings);
    }
    return std::string(static_cast<const char*>(stream.GetMemory()),
                       static_cast<std::size_t>(stream.GetSize()));
  };
  auto has = [](const std::string& ABytes, const char* AName) {
    return ABytes.find(AName) != std::string::npos;
  };
  std::string alone = written(manager->GetCategories(), nullptr);
  EXPECT_TRUE(has(alone, "ItemsVisibles") && has(alone, "Visibles") && has(alone, "Strings"));
  std::string same = written(manager->GetCategories(), other->GetCategories());
  EXPECT_FALSE(has(same, "ItemsVisibles") || has(same, "Visibles")) << "same values, other names";
  EXPECT_TRUE(has(same, "Strings"));
  other->SetCategoryVisible(1, false);
  std::string differing = written(manager->GetCategories(), other->GetCategories());
  EXPECT_TRUE(has(differing, "Visibles"));
  // Needed beside the check above: "ItemsVisibles" contains "Visibles", so the shorter name is
  // proved to be stored by itself only when the longer one is absent.
  EXPECT_FALSE(has(differing, "ItemsVisibles"));
  // The other manager now has three categories against two, and lists of different length count as
  // different whatever their values are.
  other->GetCategories()->Add(u"View");
  EXPECT_TRUE(has(written(manager->GetCategories(), other->GetCategories()), "ItemsVisibles"))
      << "another count";
}

// A manager that forbids no docking stores nothing of it; one that forbids a side keeps it.
TEST_F(BarManagerStreamTest, NotDockingIsStoredOnlyWhenItForbidsASide) {
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->SetName(u"BarManager1");
  EXPECT_EQ(Written(Form).find("NotDocking"), std::string::npos);
  manager->SetNotDocking(TqxBarDockingStyles{dsLeft, dsBottom});
  EXPECT_NE(Written(Form).find("NotDocking"), std::string::npos);
  EXPECT_EQ(qxBarManagerOfOwner(ReadBack(Form))->GetNotDocking(), (TqxBarDockingStyles{dsLeft, dsBottom}));
}

TEST_F(BarManagerStreamTest, AtDesignTimeBrokenLinksAreOfferedForDeletion) {
  // Needed for Recent, which is stored with the form; the fixture does not register this class.
  RegisterClasses({TqxBarSubItem::StaticClass()});
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->SetName(u"BarManager1");
  TStoredItem* open = AddItem(manager, u"Open", 0);
  // The manager's own items are not stored with the form: links to them come back broken.
  TqxBarItem* own = manager->AddItem(TqxBarItem::StaticClass());
  own->SetName(u"Own");
  auto* recent = NewObject<TqxBarSubItem>(Form);
  recent->SetName(u"Recent");
  // This is the sub-menu's single link, and it points at an item that is not stored. With the
  // three links of the bar, of which one points at Own, the counts read back are 3 and 1, or 2 and
  // 0 once the broken links are deleted.
  recent->GetItemLinks()->Add(own);
  TqxBar* bar = manager->GetBars()->Add();
  bar->SetCaption(u"Standard");
  bar->GetItemLinks()->Add(open);
  bar->GetItemLinks()->Add(own);
  bar->GetItemLinks()->Add(recent);
  // Written once and read four times, so each read sees the same bytes and differs only in design
  // mode and answer.
  TMemoryStream stream;
  stream.WriteComponent(Form);
  // The log and the prepared answers are shared by every message box of the process, so read
  // resets both before each attempt.
  auto& log = detail::message_box_log();
  auto& answers = detail::message_box_answers();
  // The form as a designer reads it, answering the box with AAnswer.
  auto read = [&](bool ADesigning, int AAnswer) {
    log.clear();
    answers.assign({AAnswer});
    stream.SetPosition(0);
    auto* copy = NewObject<TForm>(nullptr);
    // Set before reading, because the question about broken links is asked while the form loads.
    copy->SetDesigning(ADesigning);
    try {
      stream.ReadComponent(copy);
    } catch (...) {
      // Cancel leaves ReadComponent by an exception, so the caller gets no pointer to the
      // half-read form and it has to be freed here.
      copy->Free();
      throw;
    }
    return copy;
  };
  auto links = [](TForm* AForm) {
    TqxBarManager* read = qxBarManagerOfOwner(AForm);
    // First the links of the first bar, then those of Recent, so one comparison covers both places
    // that hold a link to Own.
    return std::pair{
        read->GetBars()->BarAt(0)->GetItemLinks()->GetCount(),
        static_cast<TqxBarSubItem*>(AForm->FindComponent(u"Recent"))->GetItemLinks()->GetCount()};
  };

  TForm* copy = read(false, IDYES);
  EXPECT_TRUE(log.empty()) << "only at design time";
  EXPECT_EQ(links(copy), std::pair(3, 1));
  copy->Free();

  copy = read(true, IDNO);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Owner, nullptr);
  EXPECT_EQ(log[0].Caption, u"StravoBars");
  EXPECT_EQ(log[0].Type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING));
  EXPECT_EQ(log[0].Text, u"StoredForm.BarManager1 has broken bar item links. These links are not associated "
                         u"with any bar item, and may cause problems when creating a bar layout.\r\n\r\n"
                         u"Do you want to delete broken bar item links?");
  EXPECT_EQ(links(copy), std::pair(3, 1)) << "No keeps them";
  copy->Free();

  EXPECT_THROW(read(true, IDCANCEL), EAbort) << "Cancel stops loading silently";

  copy = read(true, IDYES);
  // One question covers the broken link of the bar and that of the sub-menu together.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(links(copy), std::pair(2, 0));
  TqxBarItemLinks* kept = qxBarManagerOfOwner(copy)->GetBars()->BarAt(0)->GetItemLinks();
  EXPECT_EQ(kept->LinkAt(0)->GetItem()->GetName(), u"Open");
  EXPECT_EQ(kept->LinkAt(1)->GetItem()->GetName(), u"Recent");
  copy->Free();
  // Leaves no prepared answer behind for a message box in a later test.
  answers.clear();
  UnRegisterClasses({TqxBarSubItem::StaticClass()});
}

// A designed form read back is not modified by reading it: its popup menu's links settle without
// telling the form's designer.
TEST_F(BarManagerStreamTest, ReadingADesignedFormWithAPopupMenuLeavesTheFormUnmodified) {
  RegisterClasses({TqxBarPopupMenu::StaticClass()});
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->SetName(u"BarManager1");
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->SetName(u"Menu");
  menu->GetItemLinks()->Add(AddItem(manager, u"Open", 0));
  menu->GetItemLinks()->Add(AddItem(manager, u"Close", 0))->SetBeginGroup(true);
  TMemoryStream stream;
  stream.WriteComponent(Form);
  stream.SetPosition(0);
  // Counts the notifications, so that a single change reported during the read is enough to fail
  // the test.
  struct CountingDesigner : IDesignerNotify {
    void Modified() override { ++Count; }
    int Count = 0;
  } designer;
  auto* copy = NewObject<TForm>(nullptr);
  copy->SetDesigning(true);
  // Attached before the read, since it is the loading itself that must stay silent.
  copy->SetDesigner(&designer);
  stream.ReadComponent(copy);
  auto* read = dynamic_cast<TqxBarPopupMenu*>(copy->FindComponent(u"Menu"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(read->GetItemLinks()->LinkAt(1)->GetItem(), copy->FindComponent(u"Close"));
  EXPECT_EQ(designer.Count, 0);
  // The designer is a local object and the form outlives no use of it: it is detached before Free
  // so that destruction cannot notify it.
  copy->SetDesigner(nullptr);
  copy->Free();
  UnRegisterClasses({TqxBarPopupMenu::StaticClass()});
}

// A popup menu read before its form's manager starts with the manager made first, on another form;
// the manager it names is found only after its links were read, and moving to it keeps them.
TEST_F(BarManagerStreamTest, APopupMenuReadBeforeItsManagerKeepsItsLinks) {
  RegisterClasses({TqxBarPopupMenu::StaticClass()});
  auto* other = NewObject<TForm>(Application);
  NewObject<TqxBarManager>(other);
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->SetName(u"BarManager1");
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->SetName(u"Menu");
  menu->GetItemLinks()->Add(AddItem(manager, u"Open", 0));
  menu->GetItemLinks()->Add(AddItem(manager, u"Close", 0))->SetBeginGroup(true);
  // Moves the menu to the front of the form's components, so it is stored ahead of the manager and
  // of the two items its links name.
  menu->SetComponentIndex(0);
  TForm* copy = ReadBack(Form);
  auto* read = dynamic_cast<TqxBarPopupMenu*>(copy->FindComponent(u"Menu"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetBarManager(), copy->FindComponent(u"BarManager1"));
  // The menu and its link list each answer for a manager, and both have to end up at the copied
  // form's manager.
  EXPECT_EQ(read->GetItemLinks()->GetBarManager(), read->GetBarManager());
  ASSERT_EQ(read->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(read->GetItemLinks()->LinkAt(0)->GetItem(), copy->FindComponent(u"Open"));
  EXPECT_EQ(read->GetItemLinks()->LinkAt(1)->GetItem(), copy->FindComponent(u"Close"));
  EXPECT_TRUE(read->GetItemLinks()->LinkAt(1)->GetBeginGroup());
  copy->Free();
  UnRegisterClasses({TqxBarPopupMenu::StaticClass()});
}

// A link stored against the link an inherited form starts from names its item only where the two
// differ; read while the inherited form loads, it answers the item it names before it is resolved.
TEST_F(BarManagerStreamTest, ALinkAgainstItsAncestorNamesItsItemOnlyWhereTheyDiffer) {
  auto* manager = NewObject<TqxBarManager>(Form);
  TStoredItem* open = AddItem(manager, u"Open", 0);
  TStoredItem* save = AddItem(manager, u"Save", 0);
  TqxBar* bar = manager->GetBars()->Add();
  TqxBarItemLinks* links = bar->GetItemLinks();
  // This link has no item. It has index 0, and those to Open and Save have 1 and 2, which are the
  // numbers in the trace messages.
  TqxBarItemLink* plain = links->Add();
  TqxBarItemLink* with_open = links->Add(open);
  TqxBarItemLink* with_save = links->Add(save);
  auto written = [](TqxBarItemLink* ALink, TqxBarItemLink* AAncestor) {
    TMemoryStream stream;
    {
      TWriter writer(&stream);
      writer.SetAncestor(AAncestor);
      writer.WriteProperties(ALink);
    }
    return std::string(static_cast<const char*>(stream.GetMemory()),
                       static_cast<std::size_t>(stream.GetSize()));
  };
  const struct {
    TqxBarItemLink* Link;
    TqxBarItemLink* Ancestor;
    // True where the item's name has to appear in the bytes. A link without an item stored against
    // one to Open still needs the name written, as otherwise it would inherit Open; against no
    // ancestor it needs nothing.
    bool Named;
  } cases[] = {{with_open, nullptr, true},   {plain, nullptr, false},  {with_open, with_open, false},
               {with_save, with_open, true}, {plain, with_open, true}, {with_open, plain, true},
               {plain, plain, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Link->GetIndex()) + " against " +
                 (c.Ancestor ? std::to_string(c.Ancestor->GetIndex()) : std::string("none")));
    EXPECT_EQ(written(c.Link, c.Ancestor).find("ItemName") != std::string::npos, c.Named);
  }

  const std::string stored = written(with_save, with_open);
  auto read_into = [&](TqxBarItemLink* ALink) {
    TMemoryStream stream;
    stream.WriteBuffer(stored.data(), static_cast<std::int64_t>(stored.size()));
    // WriteProperties puts out bare properties with no end mark, and the loop below stops at one,
    // so it is added by hand.
    TWriter(&stream).WriteListEnd();
    stream.SetPosition(0);
    TReader reader(&stream);
    while (!reader.EndOfList()) reader.ReadProperty(ALink);
  };
  read_into(plain);
  EXPECT_EQ(plain->GetItem(), nullptr) << "not resolved before it is loaded";
  // These two calls imitate a bar on an inherited form in the middle of loading; under that state
  // the link looks up its item by the stored name.
  bar->SetAncestor(true);
  bar->IncludeState(csLoading);
  EXPECT_EQ(plain->GetItem(), save) << "an inherited form is loading";
  bar->ExcludeState(csLoading);
  bar->SetAncestor(false);
  // With the loading state taken back, Loaded resolves the name for good, and the answer no longer
  // depends on that state.
  links->Loaded();
  EXPECT_EQ(plain->GetItem(), save);
}

TEST_F(BarManagerStreamTest, AtDesignTimeLoadingSortsTheItemsByCategoryKeepingTheirOrder) {
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->GetCategories()->Add(u"File");
  manager->GetCategories()->Add(u"Edit");
  for (auto [name, category] :
       {std::pair{u"Copy", 2}, {u"New", 1}, {u"About", 0}, {u"Paste", 2}, {u"Open", 1}}) {
    // Added with category 0 first; setting the number directly then changes the category without
    // moving the item, so the list stays Copy, New, About, Paste, Open.
    TStoredItem* item = AddItem(manager, name, 0);
    item->SetCategoryDirectly(category); // as read: in stored order
  }
  manager->Loaded();
  EXPECT_EQ(manager->GetItem(0)->GetName(), u"Copy") << "not at run time";
  Form->SetDesigning(true);
  manager->Loaded();
  std::vector<String> order;
  for (int i = 0; i < manager->GetItemCount(); ++i) order.push_back(manager->GetItem(i)->GetName());
  // Sorted by category 0, 1, 1, 2, 2. New stays ahead of Open and Copy ahead of Paste, as in the
  // stored order.
  EXPECT_EQ(order, (std::vector<String>{u"About", u"New", u"Open", u"Copy", u"Paste"}));
}

} // namespace

namespace {

// The user closes a floating toolbar of a form read from its stored definition: its manager tells
// of the bar's visibility.
TEST_F(BarManagerStreamTest, ClosingAToolbarOfAReadFormIsReportedByItsManager) {
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->SetName(u"BarManager1");
  TqxBar* bar = manager->GetBars()->Add();
  bar->SetCaption(u"Tools");
  // With dsNone the bar floats, so it has a window of its own with a close button; the left and
  // top values place that window on the screen.
  bar->SetDockingStyle(dsNone);
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(80);
  bar->SetVisible(true);
  TForm* copy = ReadBack(Form);
  TqxBarManager* read = qxBarManagerOfOwner(copy);
  std::vector<String> heard;
  // Attached after the read and before the form is shown, so the list also proves that showing the
  // form reports nothing for this bar.
  read->SetOnBarVisibleChange(TqxBarVisibleChangeEvent([&heard](TqxBarManager*, TqxBar* ABar) {
    heard.push_back(ABar->GetCaption() + (ABar->GetVisible() ? u" shown" : u" hidden"));
  }));
  copy->Show();
  Pump();
  TqxBar* tools = read->BarByCaption(u"Tools");
  auto* control = dynamic_cast<TqxBarControl*>(tools->GetControl());
  ASSERT_NE(control, nullptr);
  const TRect close = control->GetCloseButtonRect();
  // Aims at the middle of the button: a left edge of 10 and a width of 14 would give 17. The
  // rectangle is in client coordinates and the click needs screen coordinates, hence the
  // conversion.
  const TPoint over = control->ClientToScreen(TPoint(close.Left + close.Width() / 2, close.Top + close.Height() / 2));
  kx::win::InjectClick(POINT{over.X, over.Y});
  Pump();
  EXPECT_FALSE(tools->GetVisible());
  EXPECT_EQ(heard, std::vector<String>{u"Tools hidden"});
}

// The old stored format kept the bars as a collection of the manager, each with its own name: the
// bars come back named by the manager, with the stored name as their old name.
TEST_F(BarManagerStreamTest, BarsOfTheOldFormatKeepTheirStoredNamesAsOldNames) {
  TMemoryStream stream;
  {
    TWriter writer(&stream);
    // The layout is written by hand: signature, class and name of the form, its properties closed
    // by a list end, then its children, here the manager with its bars.
    writer.WriteSignature();
    writer.WriteStr(u"TForm");
    writer.WriteStr(u"StoredForm");
    writer.WriteListEnd();
    writer.WriteStr(u"TqxBarManager");
    writer.WriteStr(u"BarManager1");
    writer.WriteStr(u"Bars");
    // Marks the value as a collection; each bar in it is a list of property names and values with
    // its own begin and end.
    writer.WriteValue(vaCollection);
    for (const char16_t* name : {u"ToolBar1", u"MenuBar"}) {
      writer.WriteListBegin();
      writer.WriteStr(u"Name");
      writer.WriteString(name);
      writer.WriteStr(u"Caption");
      writer.WriteString(String(u"Caption of ") + name);
      writer.WriteListEnd();
    }
    // Four ends in a row: of the collection, of the manager's properties, of the manager's
    // children and of the form's children. A missing one would shift the meaning of those that
    // follow.
    writer.WriteListEnd();
    writer.WriteListEnd();
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  stream.SetPosition(0);
  auto* copy = NewObject<TForm>(nullptr);
  stream.ReadComponent(copy);
  TqxBarManager* read = qxBarManagerOfOwner(copy);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetBars()->GetCount(), 2);
  for (const char16_t* name : {u"ToolBar1", u"MenuBar"}) {
    TqxBar* bar = read->BarByOldName(name);
    // The length tells the two names apart in a failure message: 8 is ToolBar1 and 7 is MenuBar.
    ASSERT_NE(bar, nullptr) << std::u16string(name).size();
    EXPECT_EQ(bar->GetCaption(), String(u"Caption of ") + name);
    EXPECT_NE(bar->GetName(), name);
    EXPECT_FALSE(bar->GetName().empty());
  }
  // Named again outside the old format, a bar takes the name.
  read->GetBars()->BarAt(0)->SetName(u"Standard");
  EXPECT_EQ(read->GetBars()->BarAt(0)->GetName(), u"Standard");
  // Naming the bar now changes its name alone; the old name stays, so it can still be found by
  // BarByOldName.
  EXPECT_EQ(read->GetBars()->BarAt(0)->GetOldName(), u"ToolBar1");
}

} // namespace
