#pragma once
// The bar manager: the non-visual component that owns a form's toolbars, menus, pop-up menus,
// items, categories and the painter that draws them, and through which several managers of one
// program share the keyboard, the mouse and the hints. It works with no bars at all: the page
// control's tab menu puts one on a hidden form.

#include <memory>
#include <vector>

#include "bars/qxBarComponentList.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarTypes.h"
#include "controls/kxControlsSystemInfo.h"
#include "controls/kxLookAndFeels.h"
#include "controls/qxCustomHint.h"
#include "controls/qxScreenTip.h"
#include "platform/framework/Component.h"
#include "platform/framework/Graphics.h"

class TqxBarGroup;
class TqxBarItem;
class TqxBarManagerCategories;
using TqxBarItemClass = TClassOf<TqxBarItem>;

KX_ENUM(TqxBarManagerStyle, bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11, bmsUseLookAndFeel);
KX_ENUM(TqxBarMenuAnimations, maNone, maRandom, maUnfold, maSlide, maFade);
KX_ENUM(TqxBarDockingStyle, dsNone, dsLeft, dsTop, dsRight, dsBottom);
using TqxBarDockingStyles = TSet<TqxBarDockingStyle>;

// The painter class made for a look-and-feel with a skin; a skin unit may put a skin-aware
// painter here.
extern TqxBarPainterClass qxBarSkinPainterClass;

class TqxBarManager : public TComponent,
                      public IqxManager,
                      public IqxScreenTipProvider,
                      public IqxSystemInfoListener {
  KX_CLASS(TqxBarManager, TComponent)
  // A nil owner stands for the application's main form. The owner must be windowed and may hold
  // no other manager.
  explicit TqxBarManager(TComponent* AOwner);
  ~TqxBarManager() override;

  // IqxManager
  TCustomForm* GetMainForm() override;
  // IqxScreenTipProvider: the answers of the hint object when it is a provider itself, else none.
  TBasicAction* GetAction() override;
  TqxScreenTip* GetScreenTip() override;
  String GetShortCut() override;
  // The object whose hint shows now (an item control), or null.
  TObject* GetHintObject() const { return FHintObject; }
  void SetHintObject(TObject* AValue) { FHintObject = AValue; }
  // IqxSystemInfoListener
  void SystemInfoChanged(int AParameter) override;

  // Hints through the process-wide hint window (qxBarHints.cpp).
  void ActivateHint(bool AShow, const String& ACustomHint, TObject* AHintObject);
  void HideHint() { ActivateHint(false, String(), nullptr); }
  // The hint window is of the class this manager's hints need: the application's for the
  // custom hint, else the bar hint window.
  void EnsureHintWindow();

  bool GetDesigning() const { return GetComponentState().Contains(csDesigning); }
  bool GetIsCustomizing() const { return FIsCustomizing || GetDesigning(); }

  // Update blocks: bars lay themselves out again once the last block closes.
  void BeginUpdate() { ++FLockUpdateCount; }
  void EndUpdate(bool ACheckBarsChanges = true);
  bool IsUpdateLocked() const { return FLockUpdateCount > 0; }

  // Items, in the manager's order.
  int GetItemCount() const { return static_cast<int>(FItems.size()); }
  TqxBarItem* GetItem(int AIndex) const { return FItems[AIndex]; }
  int IndexOfItem(TqxBarItem* AItem) const;
  // A new item of AClass owned by the manager, in the category named by the untranslated
  // "Default" (category 0 when none has that name).
  TqxBarItem* AddItem(TqxBarItemClass AClass);
  // The item of that name, compared without case; null when none.
  TqxBarItem* GetItemByName(const String& AName) const;
  // The class name without its first letter followed by the first number no item's name has
  // (compared without case).
  String GetUniqueItemName(TqxBarItemClass AItemClass) const;
  void ExchangeItems(int AIndex1, int AIndex2);
  void MoveItem(int ACurIndex, int ANewIndex);
  // Called by the items themselves.
  void AddToItemList(TqxBarItem* AItem) { FItems.push_back(AItem); }
  void RemoveFromItemList(TqxBarItem* AItem);

  // Groups, in the manager's order; the groups belong to the owner's components.
  int GetGroupCount() const { return FGroups->GetCount(); }
  TqxBarGroup* GetGroup(int AIndex) const;
  TqxBarComponentList* GetGroups() const { return FGroups.get(); }
  // A new group owned by the manager's owner.
  TqxBarGroup* CreateGroup();

  // Categories.
  TqxBarItemVisible GetCategoryItemsVisible(int AIndex) const;
  // Items whose Visible was the category's keep following it; items set otherwise keep theirs.
  void SetCategoryItemsVisible(int AIndex, TqxBarItemVisible AValue);
  bool GetCategoryVisible(int AIndex) const;
  void SetCategoryVisible(int AIndex, bool AValue);
  // The category that is the AVisibleIndex-th visible one; -1 when none.
  int VisibleCategoryToIndex(int AVisibleIndex) const;
  int GetAllItemsByCategory(int ACategory, std::vector<TqxBarItem*>& AList) const;
  // Outside design time only the items that are actually visible and do not leave themselves out.
  int GetItemsByCategory(int ACategory, std::vector<TqxBarItem*>& AList) const;
  int GetCountByCategory(int ACategory) const;
  TqxBarItem* GetItemByCategory(int ACategory, int AIndex) const;
  TqxBarPainter* GetPainter() const { return FDefaultPainter.get(); }
  TqxBarPainterClass GetPainterClass() const;
  // The style the bars look like (not the painter's class): bmsXP stays bmsXP without visual
  // styles, and a look-and-feel gives the style of its kind even under a skin.
  TqxBarManagerStyle GetPaintStyle() const;
  bool CanShowRecentItems() const { return GetPaintStyle() != bmsStandard; }
  virtual TqxBarPainterClass ChoosePainterClass();

  bool GetAllowCallFromAnotherForm() const { return FAllowCallFromAnotherForm; }
  void SetAllowCallFromAnotherForm(bool AValue) { FAllowCallFromAnotherForm = AValue; }
  bool GetAllowReset() const { return FAllowReset; }
  void SetAllowReset(bool AValue) { FAllowReset = AValue; }
  bool GetAlwaysMerge() const { return FAlwaysMerge; }
  void SetAlwaysMerge(bool AValue) { FAlwaysMerge = AValue; }
  bool GetAlwaysSaveText() const { return FAlwaysSaveText; }
  void SetAlwaysSaveText(bool AValue) { FAlwaysSaveText = AValue; }
  bool GetAutoAlignBars() const { return FAutoAlignBars; }
  void SetAutoAlignBars(bool AValue) { FAutoAlignBars = AValue; }
  bool GetAutoDockColor() const { return FAutoDockColor; }
  void SetAutoDockColor(bool AValue) { FAutoDockColor = AValue; }
  bool GetAutoHideEmptyBars() const { return FAutoHideEmptyBars; }
  void SetAutoHideEmptyBars(bool AValue) { FAutoHideEmptyBars = AValue; }
  int GetButtonArrowWidth() const { return FButtonArrowWidth; }
  void SetButtonArrowWidth(int AValue);
  bool GetCanCustomize() const { return FCanCustomize; }
  void SetCanCustomize(bool AValue) { FCanCustomize = AValue; }
  TqxBarManagerCategories* GetCategories() const { return FCategories.get(); }
  // While AutoDockColor is on, the owner's colour.
  TColor GetDockColor() const;
  void SetDockColor(TColor AValue);
  bool GetFlatCloseButton() const { return FFlatCloseButton; }
  void SetFlatCloseButton(bool AValue) { FFlatCloseButton = AValue; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TFont* GetEditFont() const { return FEditFont.get(); }
  TFont* GetBarCaptionFont() const { return FBarCaptionFont.get(); }
  int GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(int AValue) { FHelpContext = AValue; }
  bool GetHideFloatingBarsWhenInactive() const { return FHideFloatingBarsWhenInactive; }
  void SetHideFloatingBarsWhenInactive(bool AValue) { FHideFloatingBarsWhenInactive = AValue; }
  const String& GetIniFileName() const { return FIniFileName; }
  void SetIniFileName(const String& AValue) { FIniFileName = AValue; }
  int GetLargeButtonArrowWidth() const { return FLargeButtonArrowWidth; }
  void SetLargeButtonArrowWidth(int AValue);
  TkxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  TqxBarMenuAnimations GetMenuAnimations() const { return FMenuAnimations; }
  void SetMenuAnimations(TqxBarMenuAnimations AValue) { FMenuAnimations = AValue; }
  bool GetMenusShowRecentItemsFirst() const { return FMenusShowRecentItemsFirst; }
  void SetMenusShowRecentItemsFirst(bool AValue) { FMenusShowRecentItemsFirst = AValue; }
  BYTE GetMostRecentItemsPercents() const { return FMostRecentItemsPercents; }
  // Above 100 is 100; the use count follows every time.
  void SetMostRecentItemsPercents(BYTE AValue);
  // How often an item must be used before menus count it as recent; 0 when all are.
  int GetMostRecentlyUsedUseCount() const { return FMostRecentlyUsedUseCount; }
  TqxBarDockingStyles GetNotDocking() const { return FNotDocking; }
  void SetNotDocking(TqxBarDockingStyles AValue);
  const String& GetRegistryPath() const { return FRegistryPath; }
  // A path that is not empty starts and ends with "\".
  void SetRegistryPath(const String& AValue);
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool AValue);
  bool GetShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool AValue) { FShowCloseButton = AValue; }
  bool GetShowFullMenusAfterDelay() const { return FShowFullMenusAfterDelay; }
  void SetShowFullMenusAfterDelay(bool AValue) { FShowFullMenusAfterDelay = AValue; }
  bool GetShowHelpButton() const { return FShowHelpButton; }
  void SetShowHelpButton(bool AValue) { FShowHelpButton = AValue; }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue) { FShowHint = AValue; }
  bool GetShowHintForDisabledItems() const { return FShowHintForDisabledItems; }
  void SetShowHintForDisabledItems(bool AValue) { FShowHintForDisabledItems = AValue; }
  bool GetShowShortCutInHint() const { return FShowShortCutInHint; }
  void SetShowShortCutInHint(bool AValue) { FShowShortCutInHint = AValue; }
  bool GetStoreInIniFile() const { return FStoreInIniFile; }
  void SetStoreInIniFile(bool AValue) { FStoreInIniFile = AValue; }
  bool GetStoreInRegistry() const { return FStoreInRegistry; }
  void SetStoreInRegistry(bool AValue) { FStoreInRegistry = AValue; }
  TqxBarManagerStyle GetStyle() const { return FStyle; }
  void SetStyle(TqxBarManagerStyle AValue);
  bool GetSunkenBorder() const { return FSunkenBorder; }
  void SetSunkenBorder(bool AValue) { FSunkenBorder = AValue; }
  bool GetUseBarHintWindow() const { return FUseBarHintWindow; }
  void SetUseBarHintWindow(bool AValue) { FUseBarHintWindow = AValue; }
  bool GetUseF10ForMenu() const { return FUseF10ForMenu; }
  void SetUseF10ForMenu(bool AValue) { FUseF10ForMenu = AValue; }
  bool GetUseFullReset() const { return FUseFullReset; }
  void SetUseFullReset(bool AValue) { FUseFullReset = AValue; }
  bool GetUseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool AValue);
  int GetWaitForDockingTime() const { return FWaitForDockingTime; }
  void SetWaitForDockingTime(int AValue);

protected:
  // The style that decides the painter's class.
  TqxBarManagerStyle GetPainterStyle() const;
  void StyleChanged();
  void RecreatePainter();
  // The system's menu font becomes the manager's font (with UseSystemFont), or lends it its
  // height (with Scaled).
  void RefreshFontFromSystem();
  void HandleFontChanged(TObject* ASender);

private:
  static TComponent* CheckedOwner(TComponent* AOwner);
  TqxBarManagerStyle PaintStyleOfLookAndFeel() const;
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);

  std::vector<TqxBarItem*> FItems;
  std::unique_ptr<TqxBarComponentList> FGroups;
  TObject* FHintObject = nullptr;
  bool FCustomHintSuppoted = false;
  int FLockUpdateCount = 0;
  bool FIsCustomizing = false;
  bool FCreating = true;
  bool FDestroying = false;
  bool FStyleChanging = false;
  bool FInternalFontChange = false;
  bool FThemeAvailable = false;
  bool FListening = false;
  bool FAllowCallFromAnotherForm = false;
  bool FAllowReset = true;
  bool FAlwaysMerge = false;
  bool FAlwaysSaveText = false;
  bool FAutoAlignBars = false;
  bool FAutoDockColor = true;
  bool FAutoHideEmptyBars = false;
  int FButtonArrowWidth = 11;
  bool FCanCustomize = true;
  TColor FDockColor = clBtnFace;
  bool FFlatCloseButton = false;
  int FHelpContext = 0;
  bool FHideFloatingBarsWhenInactive = true;
  String FIniFileName;
  int FLargeButtonArrowWidth = 13;
  TqxBarMenuAnimations FMenuAnimations = maNone;
  bool FMenusShowRecentItemsFirst = true;
  BYTE FMostRecentItemsPercents = 95;
  int FMostRecentlyUsedUseCount = 0;
  TqxBarDockingStyles FNotDocking;
  String FRegistryPath;
  bool FScaled = true;
  bool FShowCloseButton = false;
  bool FShowFullMenusAfterDelay = true;
  bool FShowHelpButton = false;
  bool FShowHint = true;
  bool FShowHintForDisabledItems = true;
  bool FShowShortCutInHint = false;
  bool FStoreInIniFile = false;
  bool FStoreInRegistry = false;
  TqxBarManagerStyle FStyle = bmsEnhanced;
  bool FSunkenBorder = false;
  bool FUseBarHintWindow = true;
  bool FUseF10ForMenu = true;
  bool FUseFullReset = false;
  bool FUseSystemFont = false;
  int FWaitForDockingTime = 21;
  std::unique_ptr<TkxLookAndFeel> FLookAndFeel;
  std::unique_ptr<TqxBarPainter> FDefaultPainter;
  std::unique_ptr<TqxBarManagerCategories> FCategories;
  std::unique_ptr<TFont> FBarCaptionFont;
  std::unique_ptr<TFont> FEditFont;
  std::unique_ptr<TFont> FFont;
};

// The manager whose owner is AComponent (AComponent itself when it is one); null when none.
TqxBarManager* qxBarManagerOfOwner(TComponent* AComponent);
