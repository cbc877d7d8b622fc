/*
 * Checks the tab list of a real tab control in a shown form: what adding, changing, moving and
 * deleting tabs does to the selection, the change reports and the layout. The fixture hooks a log
 * to the list's changed handlers, so a test acts on Tabs and compares Entries, one string for each
 * report. AddTabs empties the log again, which leaves a test with the changes it makes itself.
 * Questions about places go through the control's view info, with tab sizes from the fixed rows
 * painter. Loading is played by setting csLoading.
 */
#include <string>
#include <vector>

#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/tests/TestTabControl.h"
#include "platform/rtl/Exceptions.h"

namespace pc_test {
namespace {

// Every change the list reports: the tab (its caption, "-" for none) and the kind.
class TChangeLog : public TObject {
  KX_CLASS(TChangeLog, TObject)
  explicit TChangeLog(TkxTabs* ATabs) {
    ATabs->GetChangedHandlers()->Add(TkxEventHandler(this, &TChangeLog::Heard));
  }
  void Heard(TObject*, const void* AArgs) {
    const auto* args = static_cast<const TkxTabChangedEventArgs*>(AArgs);
    // The caption is read when the report comes, so a tab renamed from A to Z is logged as "Z:7".
    Entries.push_back((args->Tab ? StringToUTF8(args->Tab->GetCaption()) : std::string("-")) + ":" +
                      std::to_string(args->Change));
  }
  std::vector<std::string> Entries;
};
KX_CLASS_INFO(TChangeLog) {}

// The library's tab control, whose loading a test ends as the loader does.
class TLoadingTabControl : public TkxCustomTabControl {
  KX_CLASS(TLoadingTabControl, TkxCustomTabControl)
  using TkxCustomTabControl::Loaded;
  using TkxCustomTabControl::TkxCustomTabControl;
};
KX_CLASS_INFO(TLoadingTabControl) {}

const std::string kLayout = ":" + std::to_string(tcLayout);

// A shown tab control 300 by 100 in the fixed rows style, and the log of its tabs' changes.
class TabsTest : public FixedRowsTest {
protected:
  void SetUp() override {
    // The base registers the fixed rows style, which UseFixedRows needs below.
    FixedRowsTest::SetUp();
    TForm* form = NewForm();
    Control = NewObject<TLoadingTabControl>(form);
    Control->SetBounds(10, 10, 300, 100);
    Control->SetParent(form);
    Painter = UseFixedRows(Control);
    form->Show();
    Pump();
    Tabs = Control->GetProperties()->GetTabs();
    Log = NewObject<TChangeLog>(Tabs);
  }
  void TearDown() override {
    // The log goes last: the list's handler points at it, and a change reported during the base
    // teardown would otherwise reach a freed object.
    FixedRowsTest::TearDown();
    Log->Free();
  }
  TkxCustomTabControlViewInfo* ViewInfo() { return Control->GetViewInfo(); }
  TLoadingTabControl* Control = nullptr;
  TFixedRowsPainter* Painter = nullptr;
  void AddTabs(std::initializer_list<const char16_t*> ACaptions) {
    for (const char16_t* caption : ACaptions) Tabs->Add(caption);
    Log->Entries.clear();
  }
  TkxTabs* Tabs = nullptr;
  TChangeLog* Log = nullptr;
};

TEST_F(TabsTest, TheFirstTabIsSelectedWithoutAskingAndEveryInsertionIsOneLayoutChange) {
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  int events = 0;
  // Both events share one counter, so a count of 0 shows that the first tab got selected with
  // neither a question nor a notice.
  properties->SetOnChanging([&](TObject*, bool&) { ++events; });
  properties->SetOnChange([&](TObject*) { ++events; });
  EXPECT_EQ(Tabs->Add(u"A"), 0);
  EXPECT_EQ(properties->GetTabIndex(), 0);
  EXPECT_EQ(events, 0);
  Tabs->AddObject(u"B", Control);
  Tabs->Insert(1, u"C");
  Tabs->Insert(3, u"D");
  EXPECT_EQ(properties->GetTabIndex(), 0) << "only the first tab selects itself";
  EXPECT_EQ(Log->Entries, (std::vector<std::string>(4, "-" + kLayout)));
  // Strings and objects are the tabs' captions and objects; a tab remembers where it came in.
  EXPECT_EQ(Tabs->GetCommaText(), u"A,C,B,D");
  // B came in at 1 and moved to 2 when C was inserted at 1; its object moved with it.
  EXPECT_EQ(Tabs->GetObject(2), Control);
  EXPECT_EQ(Tabs->GetTabs(3)->GetStoredImageIndex(), 3);
  EXPECT_EQ(Tabs->GetTabs(1)->GetStoredImageIndex(), 1);
  // Four tabs have the indexes 0 to 3, so 4 is out of range; an insertion at 6 lies beyond the end
  // too.
  EXPECT_THROW(Tabs->GetTabs(4), EListError);
  EXPECT_THROW(Tabs->Insert(6, u"E"), EListError);
}

TEST_F(TabsTest, NothingIsSelectedOrToldWhileTheControlLoads) {
  Control->IncludeState(csLoading);
  Tabs->Add(u"A");
  Tabs->GetTabs(0)->SetCaption(u"B");
  Tabs->Delete(0);
  EXPECT_EQ(Control->GetProperties()->GetTabIndex(), -1);
  EXPECT_TRUE(Log->Entries.empty());
  Control->ExcludeState(csLoading);
}

TEST_F(TabsTest, EachSetterReportsItsOwnKindOnlyWhenTheValueChanges) {
  AddTabs({u"A"});
  TkxTab* tab = Tabs->GetTabs(0);
  tab->SetColor(clRed);
  // The same colour again adds no entry, which is why the eight setter calls up to Put leave
  // seven.
  tab->SetColor(clRed);
  tab->SetEnabled(false);
  tab->SetHighlighted(true);
  tab->SetAllowCloseButton(false);
  tab->SetVisible(false);
  tab->SetImageIndex(-7);
  EXPECT_EQ(tab->GetStoredImageIndex(), -1) << "a negative index is stored as -1";
  Tabs->Put(0, u"Z");
  // In call order: 1 is the colour, 2 the enabled state, 4 the highlight and 11 the visibility,
  // while the close button, the image index and the caption share 7.
  EXPECT_EQ(Log->Entries, (std::vector<std::string>{"A:1", "A:2", "A:4", "A:7", "A:11", "A:7", "Z:7"}));
  // Setting the object tells nobody.
  Log->Entries.clear();
  Tabs->PutObject(0, Control);
  EXPECT_EQ(tab->GetData(), Control);
  EXPECT_TRUE(Log->Entries.empty());
}

TEST_F(TabsTest, DeletingMovingAndClearingEachTellOneLayoutChange) {
  AddTabs({u"A", u"B", u"C", u"D"});
  Tabs->Delete(1);
  EXPECT_EQ(Log->Entries, std::vector<std::string>{"-" + kLayout});
  Tabs->Move(0, 2);
  EXPECT_EQ(Tabs->GetCommaText(), u"C,D,A");
  Tabs->BeginUpdate();
  Tabs->Add(u"E");
  Tabs->Add(u"F");
  Tabs->EndUpdate();
  // One entry for the deletion, one for the move and one for both insertions together.
  EXPECT_EQ(Log->Entries.size(), 3u) << "insertions in an update of the list tell once at its end";
  Log->Entries.clear();
  Tabs->Clear();
  EXPECT_EQ(Log->Entries, std::vector<std::string>{"-" + kLayout});
  EXPECT_EQ(Tabs->GetCount(), 0);
}

TEST_F(TabsTest, TheNewTabButtonIsLaidOutLikeATabButIsNotInTheList) {
  AddTabs({u"A", u"B"});
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  TkxPCNewButton* button = properties->GetNewButton();
  EXPECT_EQ(button->GetIndex(), -2);
  EXPECT_TRUE(button->IsNewTabButton());
  EXPECT_EQ(properties->GetNewButtonMode(), nbmNone);
  properties->SetNewButtonMode(nbmTab);
  button->SetWidth(30);
  EXPECT_EQ(Tabs->GetCount(), 2);
  // The captions are empty but there is no "-", so the reports name the button itself: 11 for its
  // appearing, 7 for its width.
  EXPECT_EQ(Log->Entries, (std::vector<std::string>{":11", ":7"}));

  // The layout shows it last.
  EXPECT_EQ(Tabs->GetVisibleTabsCount(), 3);
  EXPECT_EQ(Tabs->GetTabsByVisibleIndex(2), button);
  EXPECT_TRUE(ViewInfo()->Tab(2)->InheritsFrom(TkxPCNewButtonViewInfo::StaticClass()));
  EXPECT_EQ(button->GetVisibleIndex(), 2);
  EXPECT_EQ(ViewInfo()->GetTabsViewInfo()->LastRealTabVisibleIndex(), 1);
  // Not at design time.
  Control->SetDesigning(true);
  // Going to none and back makes the mode really change under the design flag; nbmTab on its own
  // would set what is already there.
  properties->SetNewButtonMode(nbmNone);
  properties->SetNewButtonMode(nbmTab);
  EXPECT_EQ(Tabs->GetVisibleTabsCount(), 2);
  Control->SetDesigning(false);
}

// Tabs of 40 two apart; the second hidden.
TEST_F(TabsTest, WhatTheLayoutShowsOfATab) {
  // While loading there is no layout, so the tabs exist without a place. Spacing and hot tracking
  // are set in time for the layout that follows Loaded.
  Control->IncludeState(csLoading);
  AddTabs({u"A", u"B", u"C"});
  Tabs->GetTabs(1)->SetVisible(false);
  EXPECT_EQ(Tabs->GetVisibleTabsCount(), 0) << "no layout yet";
  EXPECT_EQ(Tabs->GetTabs(0)->GetVisibleIndex(), -1);
  Painter->Spacing = {2, 0};
  Control->GetProperties()->SetHotTrack(true);
  Control->ExcludeState(csLoading);
  Control->Loaded();
  Pump();
  TkxTab* c = Tabs->GetTabs(2);
  EXPECT_EQ(Tabs->GetVisibleTabsCount(), 2);
  EXPECT_EQ(Tabs->GetTabsByVisibleIndex(1), c);
  EXPECT_EQ(Tabs->GetTabsByVisibleIndex(2), nullptr);
  EXPECT_EQ(c->GetVisibleIndex(), 1);
  EXPECT_EQ(Tabs->GetTabs(1)->GetVisibleIndex(), -1);
  // A takes 0 to 40, the hidden B no room, and the gap is 2, so C runs from 42 to 82; 20 is the
  // painter's fixed height.
  EXPECT_EQ(c->GetFullRect(), TRect(42, 0, 82, 20));
  EXPECT_EQ(c->GetVisibleRect(), TRect(42, 0, 82, 20));
  EXPECT_FALSE(c->GetHotTrack());
  kx::win::InjectMouseMove(POINT(Control->ClientToScreen(TPoint(60, 10))));
  Pump();
  EXPECT_TRUE(c->GetHotTrack()) << "under the mouse";
  EXPECT_TRUE(c->GetRealVisible());
  EXPECT_FALSE(Tabs->GetTabs(1)->GetRealVisible());
  // A tab scrolled out of the row is laid out but not shown: in 70 the arrows take 30 and leave A
  // alone, and the one to the right scrolls it out.
  Control->SetWidth(70);
  Pump();
  TkxPCNavigatorButtonViewInfo* forward = ViewInfo()->GetNavigatorButtonInfo(nbBottomRight);
  ASSERT_NE(forward, nullptr);
  kx::win::InjectMouseMove(POINT(Control->ClientToScreen(forward->FBounds.CenterPoint())));
  kx::win::InjectMouseButton(1, true);
  kx::win::InjectMouseButton(1, false);
  Pump();
  TkxTab* a = Tabs->GetTabs(0);
  ASSERT_EQ(ViewInfo()->FFirstTabVisibleIndex, 1);
  EXPECT_EQ(a->GetVisibleRect(), TRect());
  EXPECT_EQ(a->GetFullRect().Size(), TSize(40, 20));
  EXPECT_FALSE(c->GetVisibleRect().IsEmpty());

  // A tab that goes takes its view info along, and whatever pointed at it.
  Control->SetWidth(300);
  kx::win::InjectMouseMove(POINT(Control->ClientToScreen(TPoint(60, 10))));
  Pump();
  ASSERT_EQ(ViewInfo()->FFirstTabVisibleIndex, 0);
  ASSERT_EQ(ViewInfo()->FHotTrackTabVisibleIndex, 1);
  // List index 2 is C, which has the visible index 1 and is the hot-tracked tab, so its deletion
  // has to reset that index too.
  Tabs->Delete(2);
  EXPECT_EQ(Tabs->GetVisibleTabsCount(), 1);
  EXPECT_EQ(ViewInfo()->FHotTrackTabVisibleIndex, -1);
}

TEST_F(TabsTest, OnlyTheSelectedTabTakesTheSelectionMarkWhileItIsShown) {
  AddTabs({u"A", u"B", u"C"});
  Tabs->GetTabs(2)->SetVisible(false);
  Log->Entries.clear();
  TkxTab* a = Tabs->GetTabs(0);
  TkxTab* b = Tabs->GetTabs(1);
  b->SetSelected(true);
  EXPECT_FALSE(b->GetSelected()) << "B is not the selected tab";
  // A became the selected tab when it was added first. Its mark going on and off gives the two
  // entries below, while B and C add none.
  a->SetSelected(true);
  EXPECT_TRUE(a->GetSelected());
  a->SetSelected(false);
  // A tab that is not shown keeps the mark silently.
  Tabs->GetTabs(2)->SetSelected(true);
  EXPECT_TRUE(Tabs->GetTabs(2)->GetSelected());
  EXPECT_EQ(Log->Entries, (std::vector<std::string>{"A:9", "A:9"}));
}

TEST_F(TabsTest, ATabShowsTheImageIndexTheImagesHold) {
  AddTabs({u"A", u"B", u"C"});
  TCustomImageList images(16, 16);
  auto image = kx::graphics_test::SolidBitmap(16, 16, clRed);
  // Two images give the valid indexes 0 and 1, so the third tab's stored 2 has nothing to show.
  for (int i = 0; i < 2; ++i) images.AddMasked(image.get(), clNone);
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  EXPECT_EQ(Tabs->GetTabs(1)->GetImageIndex(), -1) << "no images";
  properties->SetHotImages(&images);
  EXPECT_EQ(Tabs->GetTabs(1)->GetImageIndex(), 1) << "the hot images hold it";
  EXPECT_EQ(Tabs->GetTabs(2)->GetImageIndex(), -1);
  // The handler's answer changes the index shown, here to 0 for the third tab, and leaves the
  // stored 2 alone.
  properties->SetOnGetImageIndex([](TObject*, int ATabIndex, int& AIndex) {
    if (ATabIndex == 2) AIndex = 0;
  });
  EXPECT_EQ(Tabs->GetTabs(2)->GetImageIndex(), 0);
  EXPECT_EQ(Tabs->GetTabs(2)->GetStoredImageIndex(), 2);
  // The image list is local to this test and the control lives until TearDown, so it has to be
  // taken off first.
  properties->SetHotImages(nullptr);
}

TEST_F(TabsTest, AssigningATabCopiesItsStateAndAnythingElseIsRefused) {
  AddTabs({u"A", u"B"});
  TkxTab* a = Tabs->GetTabs(0);
  TkxTab* b = Tabs->GetTabs(1);
  a->SetEnabled(false);
  a->SetHighlighted(true);
  // Hidden before it is marked: a tab that is not shown takes the mark whether or not it is the
  // selected one.
  a->SetVisible(false);
  a->SetSelected(true);
  a->SetImageIndex(5);
  Tabs->PutObject(0, Control);
  Log->Entries.clear();
  // b already has a's caption when it reports, so both entries below say A though they come from
  // b: 7 for the image index going from 1 to -1, 11 for the hiding.
  b->Assign(a);
  EXPECT_EQ(b->GetCaption(), u"A");
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_TRUE(b->GetHighlighted());
  EXPECT_EQ(b->GetData(), Control);
  EXPECT_FALSE(b->GetVisible());
  EXPECT_TRUE(b->GetSelected());
  EXPECT_EQ(b->GetStoredImageIndex(), -1) << "the image index a has without images";
  // Caption, enabled state and highlight are copied silently.
  EXPECT_EQ(Log->Entries, (std::vector<std::string>{"A:7", "A:11"}));
  EXPECT_THROW(Control->GetProperties()->GetTabSlants()->Assign(a), EConvertError);
}

} // namespace
} // namespace pc_test
