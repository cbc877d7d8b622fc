#include "bars/qxBarManager.h"

#include <algorithm>

#include "bars/qxBarGroup.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarStrs.h"
#include "controls/kxControls.h"
#include "foundation/qxExceptions.h"
#include "foundation/qxThemeManager.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TqxBarManager) {
  C.Property(u"AllowCallFromAnotherForm", &TqxBarManager::GetAllowCallFromAnotherForm,
             &TqxBarManager::SetAllowCallFromAnotherForm)
      .Default(false);
  C.Property(u"AllowReset", &TqxBarManager::GetAllowReset, &TqxBarManager::SetAllowReset).Default(true);
  C.Property(u"AlwaysMerge", &TqxBarManager::GetAlwaysMerge, &TqxBarManager::SetAlwaysMerge).Default(false);
  C.Property(u"AlwaysSaveText", &TqxBarManager::GetAlwaysSaveText, &TqxBarManager::SetAlwaysSaveText)
      .Default(false);
  C.Property(u"AutoAlignBars", &TqxBarManager::GetAutoAlignBars, &TqxBarManager::SetAutoAlignBars)
      .Default(false);
  C.Property(u"AutoDockColor", &TqxBarManager::GetAutoDockColor, &TqxBarManager::SetAutoDockColor)
      .Default(true);
  C.Property(u"AutoHideEmptyBars", &TqxBarManager::GetAutoHideEmptyBars, &TqxBarManager::SetAutoHideEmptyBars)
      .Default(false);
  C.Property(u"Scaled", &TqxBarManager::GetScaled, &TqxBarManager::SetScaled).Default(true);
  C.Property(u"ButtonArrowWidth", &TqxBarManager::GetButtonArrowWidth, &TqxBarManager::SetButtonArrowWidth)
      .Default(11);
  C.Property(u"CanCustomize", &TqxBarManager::GetCanCustomize, &TqxBarManager::SetCanCustomize).Default(true);
  C.Property(u"DockColor", &TqxBarManager::GetDockColor, &TqxBarManager::SetDockColor)
      .Stored([](TObject* AObject) { return !static_cast<TqxBarManager*>(AObject)->GetAutoDockColor(); });
  C.Property(u"FlatCloseButton", &TqxBarManager::GetFlatCloseButton, &TqxBarManager::SetFlatCloseButton)
      .Default(false);
  C.Property(u"HelpContext", &TqxBarManager::GetHelpContext, &TqxBarManager::SetHelpContext).Default(0);
  C.Property(u"HideFloatingBarsWhenInactive", &TqxBarManager::GetHideFloatingBarsWhenInactive,
             &TqxBarManager::SetHideFloatingBarsWhenInactive)
      .Default(true);
  C.Property(u"IniFileName", &TqxBarManager::GetIniFileName, &TqxBarManager::SetIniFileName);
  C.Property(u"LargeButtonArrowWidth", &TqxBarManager::GetLargeButtonArrowWidth,
             &TqxBarManager::SetLargeButtonArrowWidth)
      .Default(13);
  C.Property(u"MenuAnimations", &TqxBarManager::GetMenuAnimations, &TqxBarManager::SetMenuAnimations)
      .Default(maNone);
  C.Property(u"MenusShowRecentItemsFirst", &TqxBarManager::GetMenusShowRecentItemsFirst,
             &TqxBarManager::SetMenusShowRecentItemsFirst)
      .Default(true);
  C.Property(u"MostRecentItemsPercents", &TqxBarManager::GetMostRecentItemsPercents,
             &TqxBarManager::SetMostRecentItemsPercents)
      .Default(95);
  C.Property(u"NotDocking", &TqxBarManager::GetNotDocking, &TqxBarManager::SetNotDocking);
  C.Property(u"RegistryPath", &TqxBarManager::GetRegistryPath, &TqxBarManager::SetRegistryPath);
  C.Property(u"ShowCloseButton", &TqxBarManager::GetShowCloseButton, &TqxBarManager::SetShowCloseButton)
      .Default(false);
  C.Property(u"ShowFullMenusAfterDelay", &TqxBarManager::GetShowFullMenusAfterDelay,
             &TqxBarManager::SetShowFullMenusAfterDelay)
      .Default(true);
  C.Property(u"ShowHelpButton", &TqxBarManager::GetShowHelpButton, &TqxBarManager::SetShowHelpButton)
      .Default(false);
  C.Property(u"ShowHint", &TqxBarManager::GetShowHint, &TqxBarManager::SetShowHint).Default(true);
  C.Property(u"ShowHintForDisabledItems", &TqxBarManager::GetShowHintForDisabledItems,
             &TqxBarManager::SetShowHintForDisabledItems)
      .Default(true);
  C.Property(u"ShowShortCutInHint", &TqxBarManager::GetShowShortCutInHint,
             &TqxBarManager::SetShowShortCutInHint)
      .Default(false);
  C.Property(u"StoreInIniFile", &TqxBarManager::GetStoreInIniFile, &TqxBarManager::SetStoreInIniFile)
      .Default(false);
  C.Property(u"StoreInRegistry", &TqxBarManager::GetStoreInRegistry, &TqxBarManager::SetStoreInRegistry)
      .Default(false);
  C.Property(u"Style", &TqxBarManager::GetStyle, &TqxBarManager::SetStyle).Default(bmsEnhanced);
  C.Property(u"SunkenBorder", &TqxBarManager::GetSunkenBorder, &TqxBarManager::SetSunkenBorder)
      .Default(false);
  C.Property(u"UseBarHintWindow", &TqxBarManager::GetUseBarHintWindow, &TqxBarManager::SetUseBarHintWindow)
      .Default(true);
  C.Property(u"UseF10ForMenu", &TqxBarManager::GetUseF10ForMenu, &TqxBarManager::SetUseF10ForMenu)
      .Default(true);
  C.Property(u"UseFullReset", &TqxBarManager::GetUseFullReset, &TqxBarManager::SetUseFullReset)
      .Default(false);
  C.Property(u"UseSystemFont", &TqxBarManager::GetUseSystemFont, &TqxBarManager::SetUseSystemFont);
  C.Property(u"WaitForDockingTime", &TqxBarManager::GetWaitForDockingTime,
             &TqxBarManager::SetWaitForDockingTime)
      .Default(21);
}

TqxBarPainterClass qxBarSkinPainterClass = TqxBarStandardPainter::StaticClass();

TqxBarManager* qxBarManagerOfOwner(TComponent* AComponent) {
  if (AComponent == nullptr) return nullptr;
  if (auto* manager = dynamic_cast<TqxBarManager*>(AComponent)) return manager;
  for (int i = 0; i < TqxBarManagerList::Count(); ++i)
    if (TqxBarManagerList::Items(i)->GetOwner() == AComponent) return TqxBarManagerList::Items(i);
  return nullptr;
}

namespace {

// The smallest use count n for which n × (100 − percents) div 100 is not 0; 0 at 100 percent.
int most_recently_used_use_count(int APercents) {
  if (APercents >= 100) return 0;
  int n = 1;
  while (n * (100 - APercents) / 100 == 0) ++n;
  return n;
}

// Fonts of the bars are never smaller than 11 pixels.
LONG at_least_11_pixels(LONG AHeight) { return AHeight > -11 ? -11 : AHeight; }

} // namespace

TComponent* TqxBarManager::CheckedOwner(TComponent* AOwner) {
  if (AOwner == nullptr && Application != nullptr) AOwner = Application->GetMainForm();
  if (dynamic_cast<TWinControl*>(AOwner) == nullptr)
    throw EqxException(kxTranslatedResString(&qxSBAR_BARMANAGERBADOWNER));
  if (qxBarManagerOfOwner(AOwner) != nullptr)
    throw EqxException(kxTranslatedResString(&qxSBAR_BARMANAGERMORETHANONE));
  return AOwner;
}

TqxBarManager::TqxBarManager(TComponent* AOwner) : TComponent(CheckedOwner(AOwner)) {
  FCreating = false;
  RegisterBarManager(this);
  FLookAndFeel = std::make_unique<TkxLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TqxBarManager::LookAndFeelChanged));
  FStyle = bmsEnhanced;
  StyleChanged();
  FCategories = std::make_unique<TqxBarManagerCategories>(this);
  FGroups = std::make_unique<TqxBarComponentList>();
  FBarCaptionFont = std::make_unique<TFont>();
  FEditFont = std::make_unique<TFont>();
  FFont = std::make_unique<TFont>();
  FFont->OnChange = TNotifyEvent(this, &TqxBarManager::HandleFontChanged);
  FMostRecentlyUsedUseCount = most_recently_used_use_count(FMostRecentItemsPercents);
  SetUseSystemFont(true);
  if (TqxSystemInfo* info = SystemInfoInstance()) {
    info->AddListener(this);
    FListening = true;
  }
}

TqxBarManager::~TqxBarManager() {
  FDestroying = true;
  while (FGroups->GetCount() > 0) FGroups->Last()->Free(); // each leaves the list
  while (!FItems.empty()) FItems.back()->Free(); // each leaves the list
  if (FListening)
    if (TqxSystemInfo* info = SystemInfoInstance()) info->RemoveListener(this);
  UnregisterBarManager(this);
  if (FFont) FFont->OnChange = nullptr;
  if (FLookAndFeel) FLookAndFeel->SetOnChanged(nullptr);
}

TCustomForm* TqxBarManager::GetMainForm() {
  // The first form met walking up from the owner's window.
  for (TControl* control = dynamic_cast<TControl*>(GetOwner()); control != nullptr;
       control = control->GetParent())
    if (auto* form = dynamic_cast<TCustomForm*>(control)) return form;
  return nullptr;
}

TBasicAction* TqxBarManager::GetAction() {
  auto* provider = dynamic_cast<IqxScreenTipProvider*>(FHintObject);
  return provider ? provider->GetAction() : nullptr;
}

TqxScreenTip* TqxBarManager::GetScreenTip() {
  auto* provider = dynamic_cast<IqxScreenTipProvider*>(FHintObject);
  return provider ? provider->GetScreenTip() : nullptr;
}

String TqxBarManager::GetShortCut() {
  auto* provider = dynamic_cast<IqxScreenTipProvider*>(FHintObject);
  return provider ? provider->GetShortCut() : String();
}

void TqxBarManager::SystemInfoChanged(int AParameter) {
  TComponent* owner = GetOwner();
  if (FDestroying || (owner != nullptr && owner->GetComponentState().Contains(csDestroying))) return;
  if (AParameter == static_cast<int>(SPI_SETNONCLIENTMETRICS)) RefreshFontFromSystem();
}

TqxBarPainterClass TqxBarManager::GetPainterClass() const {
  return FDefaultPainter ? TqxBarPainterClass(FDefaultPainter->ClassType()) : TqxBarPainterClass();
}

TqxBarManagerStyle TqxBarManager::PaintStyleOfLookAndFeel() const {
  switch (FLookAndFeel->GetKind()) {
  case lfFlat:
    return bmsEnhanced;
  case lfStandard:
    return bmsStandard;
  case lfUltraFlat:
    return bmsFlat;
  default:
    return bmsOffice11;
  }
}

TqxBarManagerStyle TqxBarManager::GetPainterStyle() const {
  switch (FStyle) {
  case bmsXP:
    return FThemeAvailable ? bmsXP : bmsEnhanced;
  case bmsUseLookAndFeel:
    if (FLookAndFeel->GetNativeStyle() && FThemeAvailable) return bmsXP;
    if (FLookAndFeel->GetSkinPainter() != nullptr) return bmsUseLookAndFeel; // stands for the skin
    return PaintStyleOfLookAndFeel();
  default:
    return FStyle;
  }
}

TqxBarManagerStyle TqxBarManager::GetPaintStyle() const {
  if (FStyle != bmsUseLookAndFeel) return FStyle;
  if (FLookAndFeel->GetNativeStyle() && qxAreThemesAvailable()) return bmsXP;
  return PaintStyleOfLookAndFeel();
}

TqxBarPainterClass TqxBarManager::ChoosePainterClass() {
  switch (GetPainterStyle()) {
  case bmsEnhanced:
    return TqxBarEnhancedPainter::StaticClass();
  case bmsFlat:
    return TqxBarFlatPainter::StaticClass();
  case bmsXP:
    return TqxBarXPPainter::StaticClass();
  case bmsOffice11:
    return TqxBarOffice11Painter::StaticClass();
  case bmsUseLookAndFeel:
    return qxBarSkinPainterClass;
  default:
    return TqxBarStandardPainter::StaticClass();
  }
}

void TqxBarManager::RecreatePainter() {
  FThemeAvailable = qxAreThemesAvailable();
  FDefaultPainter.reset();
  FDefaultPainter.reset(ChoosePainterClass().Create(FLookAndFeel->GetSkinPainter()));
}

void TqxBarManager::StyleChanged() {
  if (FDestroying || FStyleChanging) return;
  FStyleChanging = true;
  try {
    RecreatePainter();
  } catch (...) {
    FStyleChanging = false;
    throw;
  }
  FStyleChanging = false;
}

void TqxBarManager::LookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) { StyleChanged(); }

void TqxBarManager::SetStyle(TqxBarManagerStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  StyleChanged();
}

void TqxBarManager::SetNotDocking(TqxBarDockingStyles AValue) {
  if (FNotDocking == AValue) return;
  FNotDocking = AValue;
  StyleChanged();
}

void TqxBarManager::SetButtonArrowWidth(int AValue) {
  if (AValue > 1) FButtonArrowWidth = AValue;
}

void TqxBarManager::SetLargeButtonArrowWidth(int AValue) {
  if (AValue >= 2) FLargeButtonArrowWidth = AValue;
}

void TqxBarManager::SetWaitForDockingTime(int AValue) {
  if (AValue >= 0) FWaitForDockingTime = AValue;
}

void TqxBarManager::SetMostRecentItemsPercents(BYTE AValue) {
  FMostRecentItemsPercents = std::min<BYTE>(AValue, 100);
  FMostRecentlyUsedUseCount = most_recently_used_use_count(FMostRecentItemsPercents);
}

TColor TqxBarManager::GetDockColor() const {
  if (FAutoDockColor)
    if (auto* owner = dynamic_cast<TControl*>(const_cast<TqxBarManager*>(this)->GetOwner()))
      return owner->GetColor();
  return FDockColor;
}

void TqxBarManager::SetDockColor(TColor AValue) {
  FAutoDockColor = false;
  FDockColor = AValue;
}

void TqxBarManager::SetRegistryPath(const String& AValue) {
  FRegistryPath = AValue;
  if (FRegistryPath.empty()) return;
  if (FRegistryPath.front() != u'\\') FRegistryPath.insert(FRegistryPath.begin(), u'\\');
  if (FRegistryPath.back() != u'\\') FRegistryPath.push_back(u'\\');
}

void TqxBarManager::SetScaled(bool AValue) {
  if (FScaled == AValue) return;
  FScaled = AValue;
  if (FScaled && !FUseSystemFont) RefreshFontFromSystem();
}

void TqxBarManager::SetUseSystemFont(bool AValue) {
  if (FUseSystemFont == AValue) return;
  FUseSystemFont = AValue;
  if (FUseSystemFont) SystemInfoChanged(SPI_SETNONCLIENTMETRICS);
}

void TqxBarManager::RefreshFontFromSystem() {
  TqxSystemInfo* info = SystemInfoInstance();
  if (info == nullptr) return;
  const LOGFONTW& menu = info->GetNonClientMetrics().lfMenuFont;
  if (FUseSystemFont) {
    FInternalFontChange = true;
    try {
      FFont->SetHandle(CreateFontIndirectW(&menu));
    } catch (...) {
      FInternalFontChange = false;
      throw;
    }
    FInternalFontChange = false;
  } else if (FScaled) {
    FFont->SetHeight(menu.lfHeight);
  }
}

void TqxBarManager::HandleFontChanged(TObject*) {
  if (!FInternalFontChange) FUseSystemFont = false;
  if (FScaled) {
    TNotifyEvent saved = FFont->OnChange;
    FFont->OnChange = nullptr;
    try {
      RefreshFontFromSystem();
    } catch (...) {
      FFont->OnChange = saved;
      throw;
    }
    FFont->OnChange = saved;
  }
  FEditFont->Assign(FFont.get());
  TqxSystemInfo* info = SystemInfoInstance();
  if (FScaled && info != nullptr) {
    LOGFONTW icon_title{};
    if (info->GetParameter(SPI_GETICONTITLELOGFONT, &icon_title))
      FEditFont->SetHeight(at_least_11_pixels(icon_title.lfHeight));
  }
  if (info != nullptr) {
    LOGFONTW caption = info->GetNonClientMetrics().lfSmCaptionFont;
    if (!FUseSystemFont) {
      const String& face = FFont->GetName();
      std::size_t length = std::min<std::size_t>(face.size(), std::size(caption.lfFaceName) - 1);
      std::copy_n(face.begin(), length, caption.lfFaceName);
      caption.lfFaceName[length] = 0;
      caption.lfHeight = at_least_11_pixels(caption.lfHeight);
    }
    FBarCaptionFont->SetHandle(CreateFontIndirectW(&caption));
  }
}

void TqxBarManager::EndUpdate(bool) {
  if (FLockUpdateCount > 0) --FLockUpdateCount;
}

int TqxBarManager::IndexOfItem(TqxBarItem* AItem) const {
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TqxBarManager::RemoveFromItemList(TqxBarItem* AItem) { std::erase(FItems, AItem); }

TqxBarItem* TqxBarManager::AddItem(TqxBarItemClass AClass) {
  TqxBarItem* item = AClass.Create(this);
  // The untranslated name: a translation renames the category, not the rule.
  int category = FCategories->IndexOf(LoadResString(&qxSBAR_DEFAULTCATEGORYNAME));
  item->SetCategory(category < 0 ? 0 : category);
  return item;
}

TqxBarItem* TqxBarManager::GetItemByName(const String& AName) const {
  for (TqxBarItem* item : FItems)
    if (SameText(item->GetName(), AName)) return item;
  return nullptr;
}

String TqxBarManager::GetUniqueItemName(TqxBarItemClass AItemClass) const {
  const String base = AItemClass.Class()->ClassName().substr(1);
  for (int n = 1;; ++n) {
    String name = base + IntToStr(n);
    if (GetItemByName(name) == nullptr) return name;
  }
}

void TqxBarManager::ExchangeItems(int AIndex1, int AIndex2) {
  if (AIndex1 == AIndex2) return;
  std::swap(FItems.at(AIndex1), FItems.at(AIndex2));
}

void TqxBarManager::MoveItem(int ACurIndex, int ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  TqxBarItem* item = FItems.at(ACurIndex);
  FItems.erase(FItems.begin() + ACurIndex);
  FItems.insert(FItems.begin() + ANewIndex, item);
}

TqxBarGroup* TqxBarManager::GetGroup(int AIndex) const {
  return static_cast<TqxBarGroup*>(FGroups->GetItem(AIndex));
}

TqxBarGroup* TqxBarManager::CreateGroup() {
  auto* group = NewObject<TqxBarGroup>(GetOwner());
  FGroups->Add(group);
  group->SetBarManager(this);
  return group;
}

TqxBarItemVisible TqxBarManager::GetCategoryItemsVisible(int AIndex) const {
  if (!FCategories->IndexInRange(AIndex)) return ivNever;
  TqxBarCategoryData* data = FCategories->GetData(AIndex);
  return data == nullptr ? ivAlways : data->ItemsVisible;
}

void TqxBarManager::SetCategoryItemsVisible(int AIndex, TqxBarItemVisible AValue) {
  if (!FCategories->IndexInRange(AIndex)) return;
  TqxBarItemVisible old = GetCategoryItemsVisible(AIndex);
  TqxBarCategoryData* data = FCategories->NeedData(AIndex);
  if (GetComponentState().Contains(csLoading)) {
    data->LoadedItemsVisible = AValue;
    return;
  }
  data->ItemsVisible = AValue;
  if (GetDesigning()) return;
  BeginUpdate();
  try {
    std::vector<TqxBarItem*> items;
    GetAllItemsByCategory(AIndex, items);
    if (AValue == ivAlways) std::reverse(items.begin(), items.end());
    for (TqxBarItem* item : items)
      if (item->GetVisible() == old) item->SetVisible(AValue);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TqxBarManager::GetCategoryVisible(int AIndex) const {
  if (!FCategories->IndexInRange(AIndex)) return false;
  TqxBarCategoryData* data = FCategories->GetData(AIndex);
  return data == nullptr || data->Visible;
}

void TqxBarManager::SetCategoryVisible(int AIndex, bool AValue) {
  if (!FCategories->IndexInRange(AIndex) || AValue == GetCategoryVisible(AIndex)) return;
  FCategories->NeedData(AIndex)->Visible = AValue;
}

int TqxBarManager::VisibleCategoryToIndex(int AVisibleIndex) const {
  if (GetDesigning()) return AVisibleIndex;
  for (int i = 0; i < FCategories->GetCount(); ++i)
    if (GetCategoryVisible(i) && AVisibleIndex-- == 0) return i;
  return -1;
}

int TqxBarManager::GetAllItemsByCategory(int ACategory, std::vector<TqxBarItem*>& AList) const {
  AList.clear();
  if (FCategories->IndexInRange(ACategory))
    for (TqxBarItem* item : FItems)
      if (item->GetCategory() == ACategory) AList.push_back(item);
  return static_cast<int>(AList.size());
}

int TqxBarManager::GetItemsByCategory(int ACategory, std::vector<TqxBarItem*>& AList) const {
  GetAllItemsByCategory(ACategory, AList);
  if (!GetDesigning())
    std::erase_if(AList, [](TqxBarItem* AItem) {
      return !AItem->GetActuallyVisible() || AItem->HiddenInCategoryLists();
    });
  return static_cast<int>(AList.size());
}

int TqxBarManager::GetCountByCategory(int ACategory) const {
  std::vector<TqxBarItem*> items;
  return GetItemsByCategory(ACategory, items);
}

TqxBarItem* TqxBarManager::GetItemByCategory(int ACategory, int AIndex) const {
  std::vector<TqxBarItem*> items;
  GetItemsByCategory(ACategory, items);
  return AIndex >= 0 && AIndex < static_cast<int>(items.size()) ? items[AIndex] : nullptr;
}
