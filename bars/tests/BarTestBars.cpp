/*
 * Builds two kinds of bar for tests: a bare layout window wired by hand to a links owner, and a
 * real toolbar added through the manager's bar list.
 */
#include "BarTestBars.h"

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"

KX_CLASS_INFO(TPressControl) {}
KX_CLASS_INFO(TPressItem) {}
KX_CLASS_INFO(TTestLayoutViewInfo) {}
KX_CLASS_INFO(TTestLayoutBar) {}

TTestLayoutBar* NewTestLayoutBar(TForm* AForm, TqxBarManager* AManager,
                                 std::initializer_list<const char16_t*> ACaptions, bool AVertical, int ATop) {
  // A row gets toolbar links, a column menu links; AForm owns this links owner while AManager owns
  // the bar.
  auto* owner = NewObject<TTestLinksOwner>(AForm, AManager, !AVertical);
  auto* bar = NewObject<TTestLayoutBar>(AManager, AVertical);
  TqxBarItemLinks* links = owner->Links.get();
  links->SetBarControl(bar);
  bar->SetItemLinks(links);
  for (const char16_t* caption : ACaptions) {
    auto* item = static_cast<TPressItem*>(AManager->AddItem(TPressItem::StaticClass()));
    item->SetCaption(caption);
    links->Add(item);
  }
  // At 40 x 20 a cell, a row shows seven whole cells (280 of 300) and a column ten (200).
  bar->SetBounds(0, ATop, AVertical ? 40 : 300, AVertical ? 200 : 20);
  bar->SetParent(AForm);
  bar->SetVisible(true);
  bar->HandleNeeded();
  bar->UpdateBar(false);
  return bar;
}

TqxBar* NewFileMenuBar(TqxBarManager* AManager, TqxBarSubItem*& AFile, bool AShow) {
  AFile = AManager->AddSubItem();
  AFile->SetCaption(u"File");
  AFile->GetItemLinks()->Add(AManager->AddButton());
  TqxBar* bar = AManager->GetBars()->Add();
  bar->SetCaption(u"Menu");
  bar->GetItemLinks()->Add(AFile);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(AShow);
  return bar;
}
