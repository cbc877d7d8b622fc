// Items written with their form and read back: published values with their defaults, and what is
// stored only under its own rules.

#include <gtest/gtest.h>

#include <string>

#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarSubItem.h"
#include "controls/qxScreenTip.h"
#include "platform/framework/Streams.h"

namespace {

class BarItemStreamTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    RegisterClasses({TqxBarManager::StaticClass()});
    Form->SetName(u"StoredForm");
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetName(u"BarManager1");
    Manager->GetCategories()->Add(u"File");
  }
  void TearDown() override {
    UnRegisterClasses({TqxBarManager::StaticClass()});
    BarsTest::TearDown();
  }
  template <class T> T* NewItem(const String& AName, int ACategory = 0) {
    auto* item = NewObject<T>(Form);
    item->SetName(AName);
    item->SetCategory(ACategory);
    return item;
  }
  std::string Written() {
    TMemoryStream stream;
    stream.WriteComponent(Form);
    return std::string(static_cast<const char*>(stream.GetMemory()),
                       static_cast<std::size_t>(stream.GetSize()));
  }
  TForm* ReadBack() {
    TMemoryStream stream;
    stream.WriteComponent(Form);
    stream.SetPosition(0);
    auto* copy = NewObject<TForm>(nullptr);
    stream.ReadComponent(copy);
    return copy;
  }
  template <class T> static T* Find(TForm* AForm, const String& AName) {
    return dynamic_cast<T*>(AForm->FindComponent(AName));
  }
  TqxBarManager* Manager = nullptr;
};

TEST_F(BarItemStreamTest, ItemsOfCategoriesComeBackWithTheirValues) {
  auto* button = NewItem<TqxBarButton>(u"Open");
  button->SetCaption(u"&Open...");
  button->SetButtonStyle(bsChecked);
  button->SetGroupIndex(3);
  button->SetAllowAllUp(true);
  button->SetDown(true);
  button->SetShortCut(ShortCut('O', {ssCtrl}));
  button->SetMergeOrder(4);
  auto* large = NewItem<TqxBarLargeButton>(u"Big");
  large->SetLargeImageIndex(6);
  large->SetImageIndex(5);
  large->SetHeight(40);
  auto* following = NewItem<TqxBarLargeButton>(u"Following");
  following->SetLargeImageIndex(2);
  auto* combo = NewItem<TqxBarCombo>(u"Quality");
  combo->GetItems()->Add(u"Low");
  combo->GetItems()->Add(u"High");
  combo->SetItemIndex(1);
  combo->SetDropDownCount(4);
  auto* edit = NewItem<TqxBarEdit>(u"Address");
  edit->SetText(u"rtmp://host");
  edit->SetMaxLength(-3);
  auto* sub = NewItem<TqxBarSubItem>(u"Recent");
  sub->SetBarSize(12);

  const std::string stream = Written();
  EXPECT_EQ(stream.find("CloseSubMenuOnClick"), std::string::npos) << "defaults are not written";
  EXPECT_EQ(stream.find("DropDownCount\x02\x08"), std::string::npos);

  TForm* copy = ReadBack();
  auto* button2 = Find<TqxBarButton>(copy, u"Open");
  ASSERT_NE(button2, nullptr);
  EXPECT_EQ(button2->GetCaption(), u"&Open...");
  EXPECT_EQ(button2->GetHint(), u"Open") << "the hint was stored as it followed the caption";
  EXPECT_EQ(button2->GetButtonStyle(), bsChecked);
  EXPECT_EQ(button2->GetGroupIndex(), 3);
  EXPECT_TRUE(button2->GetAllowAllUp());
  EXPECT_TRUE(button2->GetDown());
  EXPECT_EQ(button2->GetShortCut(), ShortCut('O', {ssCtrl}));
  EXPECT_EQ(button2->GetMergeOrder(), 4);
  EXPECT_EQ(button2->GetCategory(), 0);
  EXPECT_EQ(button2->GetBarManager(), Find<TqxBarManager>(copy, u"BarManager1"));

  auto* large2 = Find<TqxBarLargeButton>(copy, u"Big");
  EXPECT_EQ(large2->GetLargeImageIndex(), 6);
  EXPECT_EQ(large2->GetImageIndex(), 5);
  EXPECT_FALSE(large2->GetSyncImageIndex());
  EXPECT_EQ(large2->GetHeight(), 40);
  auto* following2 = Find<TqxBarLargeButton>(copy, u"Following");
  EXPECT_EQ(following2->GetImageIndex(), 2);
  EXPECT_TRUE(following2->GetSyncImageIndex());

  auto* combo2 = Find<TqxBarCombo>(copy, u"Quality");
  EXPECT_EQ(combo2->GetItems()->GetCount(), 2);
  EXPECT_EQ(combo2->GetItemIndex(), 1);
  EXPECT_EQ(combo2->GetText(), u"High");
  EXPECT_EQ(combo2->GetDropDownCount(), 4);
  auto* edit2 = Find<TqxBarEdit>(copy, u"Address");
  EXPECT_EQ(edit2->GetText(), u"rtmp://host");
  EXPECT_EQ(edit2->GetMaxLength(), 0);
  EXPECT_EQ(edit2->GetWidth(), 100);
  EXPECT_EQ(Find<TqxBarSubItem>(copy, u"Recent")->GetBarSize(), 12);
  copy->Free();
}

TEST_F(BarItemStreamTest, AnItemKeepsItsScreenTip) {
  RegisterClasses({TqxScreenTipRepository::StaticClass()});
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  repository->SetName(u"Tips");
  TqxScreenTip* tip = repository->GetItems()->Add();
  tip->SetName(u"OpenTip");
  NewItem<TqxBarButton>(u"Open")->SetScreenTip(tip);
  NewItem<TqxBarButton>(u"Close");

  TForm* copy = ReadBack();
  TqxScreenTip* read = Find<TqxBarButton>(copy, u"Open")->GetScreenTip();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), u"OpenTip");
  EXPECT_NE(read, tip) << "the copy's own tip";
  EXPECT_EQ(Find<TqxBarButton>(copy, u"Close")->GetScreenTip(), nullptr);
  copy->Free();
  UnRegisterClasses({TqxScreenTipRepository::StaticClass()});
}

TEST_F(BarItemStreamTest, ALargeButtonsSmallImageReadAloneStandsForTheLargeOne) {
  auto* large = NewItem<TqxBarLargeButton>(u"Big");
  large->SetSyncImageIndex(false);
  large->SetImageIndex(7);
  TForm* copy = ReadBack();
  auto* large2 = Find<TqxBarLargeButton>(copy, u"Big");
  EXPECT_EQ(large2->GetImageIndex(), 7);
  EXPECT_EQ(large2->GetLargeImageIndex(), -1) << "SyncImageIndex was read as off";
  copy->Free();
}

TEST_F(BarItemStreamTest, AComboKeepsItsTextAndIndexTogether) {
  auto* combo = NewItem<TqxBarCombo>(u"Quality");
  for (const char16_t* entry : {u"Low", u"Medium", u"High"}) combo->GetItems()->Add(entry);
  int changes = 0;
  combo->SetOnChange([&](TObject*) { ++changes; });
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->GetText(), u"High");
  EXPECT_EQ(changes, 1);
  combo->SetItemIndex(2);
  EXPECT_EQ(changes, 2) << "the same text still tells";
  combo->SetItemIndex(7);
  EXPECT_EQ(combo->GetItemIndex(), -1);
  EXPECT_EQ(combo->GetText(), u"");
  combo->SetText(u"Medium");
  EXPECT_EQ(combo->GetItemIndex(), 1);
  combo->SetText(u"Other");
  EXPECT_EQ(combo->GetItemIndex(), -1);
  combo->SetText(u"Low");
  combo->GetItems()->Insert(0, u"Lowest");
  EXPECT_EQ(combo->GetItemIndex(), 1) << "found again among the changed entries";
  combo->SetSorted(true);
  EXPECT_EQ(combo->GetItems()->Get(0), u"High");
  EXPECT_EQ(combo->GetItemIndex(), 1);
  const int before = changes;
  combo->SetText(u"Low");
  EXPECT_EQ(changes, before) << "an unchanged text tells nothing";
}

} // namespace
