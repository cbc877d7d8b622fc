// The tab list of a tab control and the tab slants: every change of a tab is a layout change of
// the properties that own the list.

#include <algorithm>

#include "pagecontrol/kxPC.h"
#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TkxTab) {}
KX_CLASS_INFO(TkxTabs) {}
KX_CLASS_INFO(TkxTabSlants) {
  C.Property(u"Kind", &TkxTabSlants::GetKind, &TkxTabSlants::SetKind).Default(skSlant);
  C.Property(u"Positions", &TkxTabSlants::GetPositions, &TkxTabSlants::SetPositions)
      .Default(TkxTabSlantPositions{spLeft});
}

void TkxTab::Changed() {
  if (FTabs) FTabs->Changed();
}

void TkxTab::SetAllowCloseButton(bool AValue) {
  if (FAllowCloseButton == AValue) return;
  FAllowCloseButton = AValue;
  Changed();
}

void TkxTab::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  Changed();
}

void TkxTab::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  Changed();
}

void TkxTab::SetHighlighted(bool AValue) {
  if (FHighlighted == AValue) return;
  FHighlighted = AValue;
  Changed();
}

void TkxTab::SetImageIndex(int AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  Changed();
}

void TkxTab::SetSelected(bool AValue) {
  if (FSelected == AValue) return;
  FSelected = AValue;
  Changed();
}

void TkxTab::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  Changed();
}

int TkxTab::GetIndex() const { return FTabs ? FTabs->IndexOf(this) : -1; }

int TkxTab::GetVisibleIndex() const {
  if (!FTabs || !FVisible) return -1;
  int result = 0;
  for (int i = 0; i < FTabs->GetCount(); ++i) {
    TkxTab* tab = FTabs->GetTab(i);
    if (tab == this) return result;
    if (tab->FVisible) ++result;
  }
  return -1;
}

TPersistent* TkxTab::GetOwner() { return FTabs; }

TkxTabs::~TkxTabs() {
  for (TkxTab* tab : FTabItems) {
    tab->FTabs = nullptr;
    delete tab;
  }
}

void TkxTabs::CheckIndex(int AIndex, int ACount) const {
  if (AIndex < 0 || AIndex >= ACount) throw EListError(u"List index out of bounds (%d)", {AIndex});
}

TkxTab* TkxTabs::GetTab(int AIndex) const {
  CheckIndex(AIndex, GetCount());
  return FTabItems[static_cast<std::size_t>(AIndex)];
}

int TkxTabs::Add(const String& ACaption, TObject* AObject) {
  Insert(GetCount(), ACaption, AObject);
  return GetCount() - 1;
}

void TkxTabs::Insert(int AIndex, const String& ACaption, TObject* AObject) {
  CheckIndex(AIndex, GetCount() + 1);
  auto* tab = new TkxTab(this);
  tab->FCaption = ACaption;
  tab->FObject = AObject;
  tab->FImageIndex = AIndex;
  FTabItems.insert(FTabItems.begin() + AIndex, tab);
  Changed();
}

void TkxTabs::Delete(int AIndex) {
  TkxTab* tab = GetTab(AIndex);
  FTabItems.erase(FTabItems.begin() + AIndex);
  tab->FTabs = nullptr;
  delete tab;
  Changed();
}

void TkxTabs::Move(int ACurIndex, int ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  TkxTab* tab = GetTab(ACurIndex);
  CheckIndex(ANewIndex, GetCount());
  FTabItems.erase(FTabItems.begin() + ACurIndex);
  FTabItems.insert(FTabItems.begin() + ANewIndex, tab);
  Changed();
}

void TkxTabs::Clear() {
  while (!FTabItems.empty()) Delete(GetCount() - 1);
}

int TkxTabs::IndexOf(const TkxTab* ATab) const {
  auto it = std::find(FTabItems.begin(), FTabItems.end(), ATab);
  return it == FTabItems.end() ? -1 : static_cast<int>(it - FTabItems.begin());
}

int TkxTabs::GetVisibleTabsCount() const {
  return static_cast<int>(
      std::count_if(FTabItems.begin(), FTabItems.end(), [](TkxTab* t) { return t->FVisible; }));
}

TkxTab* TkxTabs::GetVisibleTab(int AVisibleIndex) const {
  if (AVisibleIndex < 0) return nullptr;
  for (TkxTab* tab : FTabItems)
    if (tab->FVisible && AVisibleIndex-- == 0) return tab;
  return nullptr;
}

TPersistent* TkxTabs::GetOwner() { return FProperties; }

void TkxTabs::Changed() {
  if (FProperties) FProperties->Changed(pctHard);
}

void TkxTabSlants::SetKind(TkxTabSlantKind AValue) {
  if (FKind == AValue) return;
  FKind = AValue;
  Changed();
}

void TkxTabSlants::SetPositions(TkxTabSlantPositions AValue) {
  if (FPositions == AValue) return;
  FPositions = AValue;
  Changed();
}

void TkxTabSlants::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxTabSlants*>(ASource)) {
    FKind = source->FKind;
    FPositions = source->FPositions;
    Changed();
    return;
  }
  TPersistent::Assign(ASource);
}
