/*
 * Runs a form's toolbars, menus and items from one component: it holds the lists of bars, items,
 * groups, pop-up menus and docks and chooses the painter they draw with. Changes reach the windows
 * through a shared update lock: setters mark bars as changed, and the outermost end of the lock
 * rebuilds them and lays out the docks. Loading gives bars their designed state, takes a snapshot,
 * then applies the stored layout and the categories' visibility. Program handlers may free bars or
 * the manager itself in the middle of a call, so longer methods watch for that and work on copies
 * of the lists.
 */
#include "bars/qxBarManager.h"

#include <algorithm>
#include <memory>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarDragAndDrop.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarNameDialog.h"
#include "bars/qxBarOffice11Painter.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBarXPPainter.h"
#include "bars/qxBars.h"
#include "controls/kxControls.h"
#include "controls/kxControlsRoutines.h"
#include "editors/kxContainerRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxExceptions.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/gdi/syscolors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"

// Publishes the properties and events under the names a stored form uses, so renaming one here
// breaks forms already saved. A default given here has to agree with the value a new manager
// starts with.
KX_CLASS_INFO(TqxBarManager) {
  using M = TqxBarManager;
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
  C.Property(u"Font", &M::GetFont, &M::SetFont);
  C.Property(u"Backgrounds", &M::GetBackgrounds, &M::SetBackgrounds);
  C.Property(u"ButtonArrowWidth", &TqxBarManager::GetButtonArrowWidth, &TqxBarManager::SetButtonArrowWidth)
      .Default(11);
  C.Property(u"CanCustomize", &TqxBarManager::GetCanCustomize, &TqxBarManager::SetCanCustomize).Default(true);
  C.Property(u"Categories", &M::GetCategories, &M::SetCategories);
  // Stored only while the automatic color is off, because SetDockColor turns AutoDockColor off
  // whenever it is called, reading a form included.
  C.Property(u"DockColor", &TqxBarManager::GetDockColor, &TqxBarManager::SetDockColor)
      .Stored([](TObject* AObject) { return !static_cast<TqxBarManager*>(AObject)->GetAutoDockColor(); });
  C.Property(u"FlatCloseButton", &TqxBarManager::GetFlatCloseButton, &TqxBarManager::SetFlatCloseButton)
      .Default(false);
  C.Property(u"HelpButtonGlyph", &M::GetHelpButtonGlyph, &M::SetHelpButtonGlyph);
  C.Property(u"HelpContext", &TqxBarManager::GetHelpContext, &TqxBarManager::SetHelpContext).Default(0);
  C.Property(u"HideFloatingBarsWhenInactive", &TqxBarManager::GetHideFloatingBarsWhenInactive,
             &TqxBarManager::SetHideFloatingBarsWhenInactive)
      .Default(true);
  C.Property(u"ImageOptions", &M::GetImageOptions, &M::SetImageOptions);
  // Views of the image options, stored with them.
  C.Property(u"DisabledImages", &M::GetDisabledImages, &M::SetDisabledImages).Stored(false);
  C.Property(u"DisabledLargeImages", &M::GetDisabledLargeImages, &M::SetDisabledLargeImages).Stored(false);
  C.Property(u"HotImages", &M::GetHotImages, &M::SetHotImages).Stored(false);
  C.Property(u"Images", &M::GetImages, &M::SetImages).Stored(false);
  C.Property(u"LargeImages", &M::GetLargeImages, &M::SetLargeImages).Stored(false);
  C.Property(u"ImageListBkColor", &M::GetImageListBkColor, &M::SetImageListBkColor).Stored(false);
  C.Property(u"LargeIcons", &M::GetLargeIcons, &M::SetLargeIcons).Stored(false);
  C.Property(u"MakeDisabledImagesFaded", &M::GetMakeDisabledImagesFaded, &M::SetMakeDisabledImagesFaded)
      .Stored(false);
  C.Property(u"StretchGlyphs", &M::GetStretchGlyphs, &M::SetStretchGlyphs).Stored(false);
  C.Property(u"UseLargeImagesForLargeIcons", &M::GetUseLargeImagesForLargeIcons,
             &M::SetUseLargeImagesForLargeIcons)
      .Stored(false);
  C.Property(u"IniFileName", &TqxBarManager::GetIniFileName, &TqxBarManager::SetIniFileName);
  C.Property(u"LargeButtonArrowWidth", &TqxBarManager::GetLargeButtonArrowWidth,
             &TqxBarManager::SetLargeButtonArrowWidth)
      .Default(13);
  C.Property(u"LookAndFeel", &M::GetLookAndFeel, &M::SetLookAndFeel);
  C.Property(u"MenuAnimations", &TqxBarManager::GetMenuAnimations, &TqxBarManager::SetMenuAnimations)
      .Default(maNone);
  C.Property(u"MenusShowRecentItemsFirst", &TqxBarManager::GetMenusShowRecentItemsFirst,
             &TqxBarManager::SetMenusShowRecentItemsFirst)
      .Default(true);
  C.Property(u"MostRecentItemsPercents", &TqxBarManager::GetMostRecentItemsPercents,
             &TqxBarManager::SetMostRecentItemsPercents)
      .Default(95);
  C.Property(u"NotDocking", &TqxBarManager::GetNotDocking, &TqxBarManager::SetNotDocking)
      .Default(TqxBarDockingStyles());
  C.Property(u"PopupMenuLinks", &M::GetPopupMenuLinks, &M::SetPopupMenuLinks);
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
  // The constructor sets FStyle to the same bmsEnhanced. The two have to change together, or a
  // form that leaves the property out would come up in another style.
  C.Property(u"Style", &TqxBarManager::GetStyle, &TqxBarManager::SetStyle).Default(bmsEnhanced);
  C.Property(u"SunkenBorder", &TqxBarManager::GetSunkenBorder, &TqxBarManager::SetSunkenBorder)
      .Default(false);
  C.Property(u"UseBarHintWindow", &TqxBarManager::GetUseBarHintWindow, &TqxBarManager::SetUseBarHintWindow)
      .Default(true);
  C.Property(u"UseF10ForMenu", &TqxBarManager::GetUseF10ForMenu, &TqxBarManager::SetUseF10ForMenu)
      .Default(true);
  C.Property(u"UseFullReset", &TqxBarManager::GetUseFullReset, &TqxBarManager::SetUseFullReset)
      .Default(false);
  // Given no default here. The flag also changes without its setter being called:
  // HandleFontChanged clears it when the font is changed from outside.
  C.Property(u"UseSystemFont", &TqxBarManager::GetUseSystemFont, &TqxBarManager::SetUseSystemFont);
  C.Property(u"WaitForDockingTime", &TqxBarManager::GetWaitForDockingTime,
             &TqxBarManager::SetWaitForDockingTime)
      .Default(21);
  C.Property(u"OnBarAdd", &M::GetOnBarAdd, &M::SetOnBarAdd);
  C.Property(u"OnBarAfterReset", &M::GetOnBarAfterReset, &M::SetOnBarAfterReset);
  C.Property(u"OnBarBeforeReset", &M::GetOnBarBeforeReset, &M::SetOnBarBeforeReset);
  C.Property(u"OnBarClose", &M::GetOnBarClose, &M::SetOnBarClose);
  C.Property(u"OnBarDelete", &M::GetOnBarDelete, &M::SetOnBarDelete);
  C.Property(u"OnBarDockingStyleChange", &M::GetOnBarDockingStyleChange, &M::SetOnBarDockingStyleChange);
  C.Property(u"OnBarVisibleChange", &M::GetOnBarVisibleChange, &M::SetOnBarVisibleChange);
  C.Property(u"OnItemLinkAdd", &M::GetOnItemLinkAdd, &M::SetOnItemLinkAdd);
  C.Property(u"OnItemLinkChange", &M::GetOnItemLinkChange, &M::SetOnItemLinkChange);
  C.Property(u"OnItemLinkDelete", &M::GetOnItemLinkDelete, &M::SetOnItemLinkDelete);
  C.Property(u"OnMergeItemLink", &M::GetOnMergeItemLink, &M::SetOnMergeItemLink);
  C.Property(u"OnCloseButtonClick", &M::GetOnCloseButtonClick, &M::SetOnCloseButtonClick);
  C.Property(u"OnHelpButtonClick", &M::GetOnHelpButtonClick, &M::SetOnHelpButtonClick);
  C.Property(u"OnHideCustomizingForm", &M::GetOnHideCustomizingForm, &M::SetOnHideCustomizingForm);
  C.Property(u"OnShowCustomizingForm", &M::GetOnShowCustomizingForm, &M::SetOnShowCustomizingForm);
  C.Property(u"OnDocking", &M::GetOnDocking, &M::SetOnDocking);
  C.Property(u"OnMenuMerge", &M::GetOnMenuMerge, &M::SetOnMenuMerge);
  C.Property(u"OnMerge", &M::GetOnMerge, &M::SetOnMerge);
  C.Property(u"OnBarReset", &M::GetOnBarReset, &M::SetOnBarReset);
  C.Property(u"OnShowCustomizingPopup", &M::GetOnShowCustomizingPopup, &M::SetOnShowCustomizingPopup);
  C.Property(u"OnShowToolbarsPopup", &M::GetOnShowToolbarsPopup, &M::SetOnShowToolbarsPopup);
  C.Property(u"OnClickItem", &M::GetOnClickItem, &M::SetOnClickItem);
}

// ChoosePainterClass answers this class when the look and feel has a skin painter. It is a
// variable, so until another class is assigned a skinned manager draws with the standard painter.
TqxBarPainterClass qxBarSkinPainterClass = TqxBarStandardPainter::StaticClass();

// Finds the manager that belongs to a component: a manager stands for itself, and otherwise the
// global list is searched for one owned by AComponent. Null goes in and comes out as null.
// CheckedOwner relies on this to keep one manager per owner.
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
  // The division drops the remainder. At 95 percent, 19 × 5 / 100 is still 0 and 20 × 5 / 100 is
  // 1, so the answer is 20; at 50 percent it is 2. The factor is at least 1 here, so for percents
  // from 0 up the loop ends by 100.
  int n = 1;
  while (n * (100 - APercents) / 100 == 0) ++n;
  return n;
}

// Fonts of the bars are never smaller than 11 pixels.
LONG at_least_11_pixels(LONG AHeight) { return AHeight > -11 ? -11 : AHeight; }

} // namespace

// Runs before the base class is constructed, so a bad owner raises an exception before the manager
// has registered itself or taken any resource. A missing owner is replaced by the application's
// main form; what remains must be a window control that has no manager yet.
TComponent* TqxBarManager::CheckedOwner(TComponent* AOwner) {
  if (AOwner == nullptr && Application != nullptr) AOwner = Application->GetMainForm();
  if (dynamic_cast<TWinControl*>(AOwner) == nullptr)
    throw EqxException(kxTranslatedResString(&qxSBAR_BARMANAGERBADOWNER));
  if (qxBarManagerOfOwner(AOwner) != nullptr)
    throw EqxException(kxTranslatedResString(&qxSBAR_BARMANAGERMORETHANONE));
  return AOwner;
}

// The order of the steps matters. The painter is made from the look and feel, so that comes first.
// SetUseSystemFont goes through SystemInfoChanged, which does nothing before FBars exists, and
// ends in HandleFontChanged, which writes to the edit and caption fonts; all of these must exist
// by then. The change handlers of the image options are attached once the options are built.
TqxBarManager::TqxBarManager(TComponent* AOwner) : TComponent(CheckedOwner(AOwner)) {
  FCreating = false;
  FBackgrounds = std::make_unique<TqxBarBackgrounds>(this);
  RegisterBarManager(this);
  FLookAndFeel = std::make_unique<TkxLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TqxBarManager::LookAndFeelChanged));
  FStyle = bmsEnhanced;
  // FBars is still null at this point, so this call only creates the painter; StyleChanged tests
  // for that.
  StyleChanged();
  FCategories = std::make_unique<TqxBarManagerCategories>(this);
  FCategories->SetOnChange(TNotifyEvent(this, &TqxBarManager::CategoriesChanged));
  // The bars bring the four docks along the form's edges.
  FBars = std::make_unique<TqxBars>(this);
  FGroups = std::make_unique<TqxBarComponentList>();
  FPopupMenus = std::make_unique<TqxBarComponentList>();
  FBarCaptionFont = std::make_unique<TFont>();
  FEditFont = std::make_unique<TFont>();
  FFont = std::make_unique<TFont>();
  FFont->OnChange = TNotifyEvent(this, &TqxBarManager::HandleFontChanged);
  FHelpButtonGlyph = std::make_unique<TBitmap>();
  FHelpButtonGlyph->OnChange = TNotifyEvent(this, &TqxBarManager::HelpButtonGlyphChanged);
  // A change of visual styles may change the painter's class (bmsXP).
  FThemeChangedNotificator = NewObject<TqxThemeChangedNotificator>();
  FThemeChangedNotificator->SetOnThemeChanged(TqxThemeChangedEvent(this, &TqxBarManager::ThemeChanged));
  // Derived from the percentage as in SetMostRecentItemsPercents, because the field's starting
  // value never passed through the setter.
  FMostRecentlyUsedUseCount = most_recently_used_use_count(FMostRecentItemsPercents);
  FPopupMenuLinks = std::make_unique<TqxBarPopupMenuLinks>(this);
  SetUseSystemFont(true);
  CreateColorResources();
  FDragInfo = new TqxBarDragInfo(this);
  FImageOptions = std::make_unique<TqxBarImageOptions>(this);
  FImageOptions->GetImagesChangeLink()->OnChange = TNotifyEvent(this, &TqxBarManager::ImagesChanged);
  FImageOptions->GetLargeImagesChangeLink()->OnChange = TNotifyEvent(this, &TqxBarManager::LargeImagesChanged);
  FImageOptions->GetHotImagesChangeLink()->OnChange = TNotifyEvent(this, &TqxBarManager::HotImagesChanged);
  FImageOptions->GetDisabledImagesChangeLink()->OnChange =
      TNotifyEvent(this, &TqxBarManager::DisabledImagesChanged);
  FImageOptions->GetDisabledLargeImagesChangeLink()->OnChange =
      TNotifyEvent(this, &TqxBarManager::DisabledLargeImagesChanged);
  FImageOptions->OnImageOptionsChange = TNotifyEvent(this, &TqxBarManager::ImageOptionsChanged);
  FImageOptions->OnLargeIconsChange = TNotifyEvent(this, &TqxBarManager::LargeIconsChanged);
  if (TqxSystemInfo* info = SystemInfoInstance()) {
    info->AddListener(this);
    // Remembers that the listener was really added, since there may be no system information
    // object; the destructor removes it only in that case.
    FListening = true;
  }
}

// Takes the manager apart while it can still answer its parts. FDestroying goes first, which
// silences StyleChanged, item list events, designer notifications and the work at the end of an
// update. Bars, groups, menus and items go next, then the remaining owned components, and only
// then is the manager unregistered and its fonts, images and brushes given up.
TqxBarManager::~TqxBarManager() {
  FDestroying = true;
  // Whoever watches the manager through a handler that freed it stops now.
  kxNilObjectLinks(this);
  FreeAndNil(FThemeChangedNotificator);
  FBars->Clear();
  while (FGroups->GetCount() > 0) FGroups->Last()->Free(); // each leaves the list
  while (FPopupMenus->GetCount() > 0) FPopupMenus->Last()->Free();
  FInternalItems->Clear();
  while (!FItems.empty()) FItems.back()->Free(); // each leaves the list
  // What else the manager owns (the design controller's popups and their items) goes while the
  // manager is still whole: their destruction talks to it.
  DestroyComponents();
  if (FListening)
    if (TqxSystemInfo* info = SystemInfoInstance()) info->RemoveListener(this);
  UnregisterBarManager(this);
  // The font and the look and feel outlive this body as members, so their handlers are detached
  // before the rest is torn down; a late change would otherwise call into a manager half gone.
  if (FFont) FFont->OnChange = nullptr;
  if (FLookAndFeel) FLookAndFeel->SetOnChanged(nullptr);
  FImageOptions.reset();
  delete FDragInfo;
  FDragInfo = nullptr;
  FreeColorResources();
}

// Creates the brushes of the flat and themed bars from the system colors and takes a reference on
// the shared Office 11 colors. FreeColorResources undoes both, so the two calls must stay paired;
// a second creation without a release in between would lose the brushes already held.
void TqxBarManager::CreateColorResources() {
  auto scaled = [](COLORREF AColor, auto AChannel) {
    return RGB(AChannel(GetRValue(AColor)), AChannel(GetGValue(AColor)), AChannel(GetBValue(AColor)));
  };
  auto brush = [](TColor AColor) { return CreateSolidBrush(ColorToRGB(kxNearestScreenColor(AColor))); };
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The border is the button shadow at 80 percent of each channel: 160 becomes MulDiv(160, 8, 10)
  // = 128.
  FFlatToolbarsBorderBrush =
      brush(static_cast<TColor>(scaled(shadow, [](int c) { return MulDiv(c, 8, 10); })));
  // The face color moves 16 percent of the way to white in each channel. A channel of 240 gains
  // MulDiv(15, 16, 100) = 2 and becomes 242, and 255 stays as it is, so no channel can overflow.
  FFlatToolbarsBrush =
      brush(static_cast<TColor>(scaled(face, [](int c) { return c + MulDiv(255 - c, 16, 100); })));
  FFlatToolbarsDownedBrush = brush(qxMixSystemLightColor(11, 9, 73));
  FFlatToolbarsDownedSelBrush = brush(qxMixSystemLightColor(14, 44, 40));
  FFlatToolbarsSelBrush = brush(qxMixSystemLightColor(-2, 30, 72));
  FThemeToolbarsBrush = CreateSolidBrush(qxBarThemedToolbarColor());
  qxAddOffice11ColorsRef();
}

void TqxBarManager::FreeColorResources() {
  for (HBRUSH* brush : {&FFlatToolbarsBorderBrush, &FFlatToolbarsBrush, &FFlatToolbarsDownedBrush,
                        &FFlatToolbarsDownedSelBrush, &FFlatToolbarsSelBrush, &FThemeToolbarsBrush})
    if (*brush != nullptr) {
      // The handle is cleared after deletion, so no brush is deleted twice even if this runs
      // again.
      DeleteObject(*brush);
      *brush = nullptr;
    }
  // Gives back the one reference CreateColorResources took. Unlike the brushes this has no guard,
  // so it must run once for each creation.
  qxDropOffice11ColorsRef();
}

void TqxBarManager::BeforeDestruction() {
  // The customization dialog of this manager goes first: it talks to the manager to the end.
  if (OwnCustomizationForm() != nullptr) qxBarShowCustomizationForm(this, false);
  // Before the docks hear that the manager goes, so that they still leave it.
  if (!FCreating) FBars->FreeDockControls();
  TComponent::BeforeDestruction();
}

// A dock already in the list is not added again, so registering it twice is harmless and one
// removal is enough.
void TqxBarManager::AddDockControl(TqxDockControl* ADockControl) {
  if (std::find(FDockControls.begin(), FDockControls.end(), ADockControl) == FDockControls.end())
    FDockControls.push_back(ADockControl);
}

void TqxBarManager::RemoveDockControl(TqxDockControl* ADockControl) {
  std::erase(FDockControls, ADockControl);
}

TqxDockControl* TqxBarManager::GetDockControl(int AIndex) const {
  qxBarCheckListIndex(AIndex, GetDockControlCount());
  return FDockControls[AIndex];
}

// Answers null when the manager has no built-in dock for that side; the streaming of the dock
// sizes depends on this to skip it.
TqxDockControl* TqxBarManager::GetBuiltInDockControl(TqxBarDockingStyle AStyle) const {
  for (TqxDockControl* dock : FDockControls)
    if (dock->IsBuiltInDock() && dock->GetDockingStyle() == AStyle) return dock;
  return nullptr;
}

TCustomForm* TqxBarManager::GetMainForm() {
  // The first form met walking up from the owner's window.
  for (TControl* control = dynamic_cast<TControl*>(GetOwner()); control != nullptr;
       control = control->GetParent())
    if (auto* form = dynamic_cast<TCustomForm*>(control)) return form;
  return nullptr;
}

// Looks for the manager of the window the owner lies in. Parents whose window does not exist yet
// are skipped. If the search leads back to this manager the answer is null, so a caller that
// climbs from parent to parent does not stand still here.
TqxBarManager* TqxBarManager::GetParentBarManager() {
  auto* owner = dynamic_cast<TControl*>(GetOwner());
  TWinControl* parent = owner != nullptr ? owner->GetParent() : nullptr;
  while (parent != nullptr && !parent->HandleAllocated()) parent = parent->GetParent();
  TqxBarManager* result = parent != nullptr ? qxBarManagerOfComponent(parent) : nullptr;
  return result != this ? result : nullptr;
}

// This and the selection methods below hand over to the design helper when one is installed.
// Without it, deletion is allowed, nothing counts as selected, changes of the selection do nothing
// and UniqueName answers an empty string.
bool TqxBarManager::CanDeleteComponent(TComponent* AComponent) {
  return FqxBarDesignHelper == nullptr || FqxBarDesignHelper->CanDeleteComponent(AComponent);
}

void TqxBarManager::GetSelection(TList* AList) {
  if (FqxBarDesignHelper != nullptr) FqxBarDesignHelper->GetSelection(AList);
}

TqxBarSelectionStatus TqxBarManager::GetSelectionStatus(TPersistent* AComponent) {
  return FqxBarDesignHelper != nullptr ? FqxBarDesignHelper->GetSelectionStatus(AComponent) : ssUnselected;
}

bool TqxBarManager::IsComponentSelected(TPersistent* AComponent) {
  return FqxBarDesignHelper != nullptr && FqxBarDesignHelper->IsComponentSelected(AComponent);
}

void TqxBarManager::SelectComponent(TPersistent* AComponent, TqxBarSelectionOperation ASelectionOperation) {
  if (FqxBarDesignHelper != nullptr) FqxBarDesignHelper->SelectComponent(AComponent, ASelectionOperation);
}

void TqxBarManager::SetSelection(TList* AList) {
  if (FqxBarDesignHelper != nullptr) FqxBarDesignHelper->SetSelection(AList);
}

void TqxBarManager::ShowDefaultEventHandler(TqxBarItem* AItem) {
  if (FqxBarDesignHelper != nullptr) FqxBarDesignHelper->ShowDefaultEventHandler(AItem);
}

String TqxBarManager::UniqueName(const String& ABaseName) {
  return FqxBarDesignHelper != nullptr ? FqxBarDesignHelper->UniqueName(ABaseName) : String();
}

// The action, the screen tip and the shortcut are asked of the object the hint is for. The dynamic
// cast gives null both when there is no hint object and when the object offers no screen tip, and
// the answer is then empty.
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

// Reacts to two system settings: new window metrics refresh the font, and a new work area brings
// floating bars back into it. Other parameters are ignored. SetUseSystemFont calls this directly,
// so the checks for destruction and for missing bars cover that path too.
void TqxBarManager::SystemInfoChanged(int AParameter) {
  TComponent* owner = GetOwner();
  if (FDestroying || (owner != nullptr && owner->GetComponentState().Contains(csDestroying))) return;
  // The customization dialog's own manager follows the dialog, not the system.
  if (TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm(); form != nullptr && owner == form) return;
  if (!FBars) return;
  if (AParameter == static_cast<int>(SPI_SETNONCLIENTMETRICS))
    RefreshFontFromSystem();
  else if (AParameter == static_cast<int>(SPI_SETWORKAREA))
    FitFloatingBarsToWorkArea();
}

TqxBarPainterClass TqxBarManager::GetPainterClass() const {
  return FDefaultPainter ? TqxBarPainterClass(FDefaultPainter->ClassType()) : TqxBarPainterClass();
}

// Maps the kind of look and feel to a bar style. Kinds without a case of their own, any added
// later included, fall to the Office 11 style.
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

// The style that is really painted, unlike GetPaintStyle. bmsXP falls back to bmsEnhanced without
// visual styles, and bmsUseLookAndFeel is resolved in the order native, skin, kind. Visual styles
// are judged by FThemeAvailable, which RecreatePainter refreshes, so the answer stays in step with
// the painter in use.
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

// Resolves the look and feel to a plain style for callers that need one. It differs from
// GetPainterStyle in three ways: bmsXP is answered even without visual styles, a skin is reported
// by its look and feel kind, and the availability of themes is asked afresh.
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

// Theme availability is refreshed before the class is chosen, because ChoosePainterClass reads it
// through GetPainterStyle. The old painter is destroyed before the new one exists, so painter
// pointers must not be kept across this call.
void TqxBarManager::RecreatePainter() {
  FThemeAvailable = qxAreThemesAvailable();
  FDefaultPainter.reset();
  FDefaultPainter.reset(ChoosePainterClass().Create(FLookAndFeel->GetSkinPainter()));
}

// Swaps the painter and then makes bars, docks and the manager's own customization dialog follow
// it. The flag stops a nested call, which a control may cause while it refreshes, from replacing
// the painter under the loop. It is lowered on the exception path too, since otherwise later style
// changes would be ignored.
void TqxBarManager::StyleChanged() {
  if (FDestroying || FStyleChanging) return;
  FStyleChanging = true;
  try {
    RecreatePainter();
    if (FBars && FBars->GetCount() > 0) {
      // All bars take the new style before anything is painted, so docks and bars are drawn once,
      // with the measures of the new painter.
      for (int i = 0; i < FBars->GetCount(); ++i)
        if (auto* control = dynamic_cast<TqxBarControl*>(FBars->BarAt(i)->GetControl())) control->RefreshStyle();
      RepaintDocksAndBars();
    }
    if (OwnCustomizationForm() != nullptr) qxBarCustomizationFormStyleChanged();
  } catch (...) {
    FStyleChanging = false;
    throw;
  }
  FStyleChanging = false;
}

// The docks paint their background afresh with the painter, and every bar repaints.
void TqxBarManager::LookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) { StyleChanged(); }

void TqxBarManager::ThemeChanged() { StyleChanged(); }

// --- what the open customization dialog shows -------------------------------------------------------

TqxBarCustomCustomizationForm* TqxBarManager::OwnCustomizationForm() const {
  // The dialog is shared by all managers. It counts as this manager's own only when it currently
  // shows this one, which keeps option changes here from refreshing a dialog open for another
  // manager.
  TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm();
  return form != nullptr && form->GetBarManager() == this ? form : nullptr;
}

// An option the dialog shows changed: the designer hears of it and the dialog follows.
#define KX_DIALOG_OPTION(Setter, Type, Field)                                                                \
  void TqxBarManager::Setter(Type AValue) {                                                                  \
    if (Field == AValue) return;                                                                             \
    Field = AValue;                                                                                          \
    NotifyDesignerModified();                                                                                \
    if (OwnCustomizationForm() != nullptr) qxBarCustomizationFormUpdateOptions();                            \
  }
// Setting the value an option already has does nothing, so neither the designer nor the dialog
// hears of it. A further option that the dialog shows needs one more line here and its field.
KX_DIALOG_OPTION(SetMenuAnimations, TqxBarMenuAnimations, FMenuAnimations)
KX_DIALOG_OPTION(SetMenusShowRecentItemsFirst, bool, FMenusShowRecentItemsFirst)
KX_DIALOG_OPTION(SetShowFullMenusAfterDelay, bool, FShowFullMenusAfterDelay)
KX_DIALOG_OPTION(SetShowHint, bool, FShowHint)
KX_DIALOG_OPTION(SetShowShortCutInHint, bool, FShowShortCutInHint)
#undef KX_DIALOG_OPTION

void TqxBarManager::SetShowHelpButton(bool AValue) {
  if (FShowHelpButton == AValue) return;
  FShowHelpButton = AValue;
  if (OwnCustomizationForm() != nullptr) qxBarCustomizationFormUpdateHelpButton();
}

// The bitmap is copied into the manager's own one. The dialog is updated through the bitmap's
// OnChange handler, so drawing on the glyph directly has the same effect as assigning it.
void TqxBarManager::SetHelpButtonGlyph(TBitmap* AValue) { FHelpButtonGlyph->Assign(AValue); }

void TqxBarManager::HelpButtonGlyphChanged(TObject*) {
  if (OwnCustomizationForm() != nullptr) qxBarCustomizationFormUpdateHelpButton();
}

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

// Turning the option off clears the hidden marks, because SetCategoryItemsVisible reads and sets
// them only while the option is on; a mark left behind would be acted on when it is turned on
// again.
void TqxBarManager::SetAutoHideEmptyBars(bool AValue) {
  if (FAutoHideEmptyBars == AValue) return;
  FAutoHideEmptyBars = AValue;
  if (!AValue)
    for (int i = 0; i < FBars->GetCount(); ++i) FBars->BarAt(i)->SetInternallyHidden(false);
}

// Widths below 2 are ignored without an error, and the old width stays. A new width rebuilds the
// item controls of all bars.
void TqxBarManager::SetButtonArrowWidth(int AValue) {
  if (AValue <= 1 || AValue == FButtonArrowWidth) return;
  FButtonArrowWidth = AValue;
  RebuildBarControls();
}

// Has the same lower limit as the small arrow, 2, but only asks the existing windows to repaint.
void TqxBarManager::SetLargeButtonArrowWidth(int AValue) {
  if (AValue < 2 || AValue == FLargeButtonArrowWidth) return;
  FLargeButtonArrowWidth = AValue;
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (TCustomqxBarControl* control = FBars->BarAt(i)->GetControl(); control != nullptr && control->HandleAllocated())
      control->Invalidate();
}

void TqxBarManager::SetAutoAlignBars(bool AValue) {
  if (FAutoAlignBars == AValue) return;
  FAutoAlignBars = AValue;
  // The pair changes nothing in between; it is used for its ending, which lays out the docks
  // again. The false keeps bars from being rebuilt, since their contents are the same.
  BeginUpdate();
  EndUpdate(false);
}

void TqxBarManager::SetFlatCloseButton(bool AValue) {
  if (FFlatCloseButton == AValue) return;
  FFlatCloseButton = AValue;
  MainMenuCloseButtonChanged();
}

void TqxBarManager::SetShowCloseButton(bool AValue) {
  if (FShowCloseButton == AValue) return;
  FShowCloseButton = AValue;
  MainMenuCloseButtonChanged();
}

// The main menu's selection is dropped before the repaint, since the buttons around it are about
// to change. The liveness check before painting is needed because giving up the selection may run
// code that removes the menu.
void TqxBarManager::MainMenuCloseButtonChanged() {
  TCustomqxBarControl* menu = GetMainMenuControl();
  if (menu == nullptr || !menu->HandleAllocated()) return;
  if (FSelectedItem != nullptr && FSelectedItemBar == menu) AssignSelectedItem(nullptr);
  menu->SetSelectedLink(nullptr);
  if (qxBarIsLiveBarControl(menu)) menu->RepaintBar();
}

void TqxBarManager::SetSunkenBorder(bool AValue) {
  if (FSunkenBorder == AValue) return;
  FSunkenBorder = AValue;
  // Works on a copy of the list, because recreating windows may add docks to it or remove them
  // while the loop runs.
  for (TqxDockControl* dock : std::vector<TqxDockControl*>(FDockControls)) dock->RecreateBarWindows();
}

TCustomqxBarControl* TqxBarManager::GetMainMenuControl() const {
  return FMainMenuBar != nullptr ? FMainMenuBar->GetControl() : nullptr;
}

void TqxBarManager::HideAll() {
  if (TCustomqxBarControl* active = qxBarGetActiveBarControl()) active->HideAll(bcrCancel);
}

// The marks must be set after BeginUpdate: the outermost lock clears them when it starts, so marks
// set earlier would be lost and nothing rebuilt. Inside an outer update the work waits for the end
// of that one.
void TqxBarManager::RebuildBarControls() {
  if (!FBars) return;
  BeginUpdate();
  for (int i = 0; i < FBars->GetCount(); ++i) FBars->BarAt(i)->SetChanged(true);
  EndUpdate();
}

// A negative time is ignored and the current one kept; 0 is accepted.
void TqxBarManager::SetWaitForDockingTime(int AValue) {
  if (AValue >= 0) FWaitForDockingTime = AValue;
}

// Values above 100 become 100, for which the use count is 0. The count is a cached result of the
// percentage, so the percentage must not be changed elsewhere without computing it again.
void TqxBarManager::SetMostRecentItemsPercents(BYTE AValue) {
  FMostRecentItemsPercents = std::min<BYTE>(AValue, 100);
  FMostRecentlyUsedUseCount = most_recently_used_use_count(FMostRecentItemsPercents);
}

// With the automatic color the docks follow the owner's present color, read anew at each call. The
// stored color serves when the automatic one is off or the owner is not a control.
TColor TqxBarManager::GetDockColor() const {
  if (FAutoDockColor)
    if (auto* owner = dynamic_cast<TControl*>(const_cast<TqxBarManager*>(this)->GetOwner()))
      return owner->GetColor();
  return FDockColor;
}

// Choosing a color switches the automatic one off. There is no test for an equal value, because
// giving the color already stored still has to end the automatic mode.
void TqxBarManager::SetDockColor(TColor AValue) {
  FAutoDockColor = false;
  FDockColor = AValue;
  for (TqxDockControl* dock : FDockControls) dock->UpdateColor();
}

void TqxBarManager::SetAutoDockColor(bool AValue) {
  if (FAutoDockColor == AValue) return;
  FAutoDockColor = AValue;
  for (TqxDockControl* dock : FDockControls) dock->UpdateColor();
}

// Brings the path into one form with a backslash at both ends: Software\App becomes
// \Software\App\. A single backslash already meets both conditions and stays single. An empty path
// is left empty and not turned into a root path.
void TqxBarManager::SetRegistryPath(const String& AValue) {
  FRegistryPath = AValue;
  if (FRegistryPath.empty()) return;
  if (FRegistryPath.front() != u'\\') FRegistryPath.insert(FRegistryPath.begin(), u'\\');
  if (FRegistryPath.back() != u'\\') FRegistryPath.push_back(u'\\');
}

// A refresh is needed only for a font of the program's own, which then takes the system's height.
// With the system font in use the whole font has already come from the system.
void TqxBarManager::SetScaled(bool AValue) {
  if (FScaled == AValue) return;
  FScaled = AValue;
  if (FScaled && !FUseSystemFont) RefreshFontFromSystem();
}

// Turning the flag off leaves the font as it stands. Turning it on takes the same path as a change
// of the system's metrics, with the checks made there.
void TqxBarManager::SetUseSystemFont(bool AValue) {
  if (FUseSystemFont == AValue) return;
  FUseSystemFont = AValue;
  if (FUseSystemFont) SystemInfoChanged(SPI_SETNONCLIENTMETRICS);
}

// With the system font the whole menu font is taken over; with scaling alone only its height, so
// the program's face and style survive. With neither, nothing changes.
void TqxBarManager::RefreshFontFromSystem() {
  TqxSystemInfo* info = SystemInfoInstance();
  if (info == nullptr) return;
  const LOGFONTW& menu = info->GetNonClientMetrics().lfMenuFont;
  if (FUseSystemFont) {
    // Marks the change as the manager's own. Without it HandleFontChanged would take it for a
    // choice of the program and switch the system font off at once.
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

// Derives the edit and caption fonts from the bar font and passes the result on to handlers, bars
// and pop-up menus. A change from outside ends the use of the system font. With scaling on, such a
// font keeps its face but is given the height of the system's menu font, so a size the program
// sets does not last.
void TqxBarManager::HandleFontChanged(TObject*) {
  if (!FInternalFontChange) FUseSystemFont = false;
  if (FScaled) {
    TNotifyEvent saved = FFont->OnChange;
    // The refresh changes the very font whose handler is running. With the handler detached it
    // cannot call itself again, and it is put back on the exception path too, or later font
    // changes would go unnoticed.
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
  // Scaled edits take the height of the icon title font, but at least 11 pixels: a height of -9
  // becomes -11, while -15 stays. If the system does not answer, the edit font remains a plain
  // copy of the bar font.
  if (FScaled && info != nullptr) {
    LOGFONTW icon_title{};
    if (info->GetParameter(SPI_GETICONTITLELOGFONT, &icon_title))
      FEditFont->SetHeight(at_least_11_pixels(icon_title.lfHeight));
  }
  if (info != nullptr) {
    LOGFONTW caption = info->GetNonClientMetrics().lfSmCaptionFont;
    if (!FUseSystemFont) {
      const String& face = FFont->GetName();
      // The face name goes into a fixed array of 32 characters. At most 31 are copied, and the
      // zero goes right behind them, so a longer name is cut and not written past the end.
      std::size_t length = std::min<std::size_t>(face.size(), std::size(caption.lfFaceName) - 1);
      std::copy_n(face.begin(), length, caption.lfFaceName);
      caption.lfFaceName[length] = 0;
      caption.lfHeight = at_least_11_pixels(caption.lfHeight);
    }
    FBarCaptionFont->SetHandle(CreateFontIndirectW(&caption));
  }
  // The derived fonts are complete before anybody is told, because listeners, bars and menus may
  // read them while they answer.
  FSystemFontChangedHandlers->CallEvents(this);
  if (FBars)
    for (int i = 0; i < FBars->GetCount(); ++i) FBars->BarAt(i)->TakeManagerFont();
  if (FPopupMenus)
    for (int i = 0; i < FPopupMenus->GetCount(); ++i)
      if (auto* menu = dynamic_cast<TqxBarCustomPopupMenu*>(FPopupMenus->GetItem(i))) menu->TakeManagerFont();
}

// Both ends of an update. Locks are counted: with two nested updates the first lock stops the
// docks' redraw and clears the change marks, the inner pair only counts, and the last unlock does
// all the work. That work is to rebuild the changed bars, restore the customizing selection, clean
// and lay out the docks, and refresh the frames of the other bars.
void TqxBarManager::ApplyUpdateState(bool ALock, bool ACheckBarsChanges) {
  auto redraw = [this](bool AOn) {
    for (TqxDockControl* dock : FDockControls)
      if (dock->GetVisible() && dock->HandleAllocated()) SendMessageW(dock->GetHandle(), WM_SETREDRAW, AOn, 0);
  };
  // Resets the marks that setters and bars leave on a bar during the update. They are cleared at
  // the start, so old marks count for nothing, and again at the end on both the normal and the
  // failing path.
  auto forget_changes = [this] {
    if (FBars)
      for (int i = 0; i < FBars->GetCount(); ++i) FBars->BarAt(i)->SetChanged(false);
  };
  if (ALock) {
    if (FLockUpdateCount++ == 0) {
      redraw(false);
      forget_changes();
    }
    return;
  }
  // An unlock without a matching lock is ignored, so the count cannot become negative.
  if (FLockUpdateCount == 0) return;
  // While the manager is being destroyed the count still goes down, but no window is rebuilt or
  // painted.
  if (--FLockUpdateCount > 0 || FDestroying) return;
  try {
    redraw(true);
    // The field is emptied before the menu repaints, so that a change noted during the painting is
    // kept for later and not erased.
    if (TCustomqxBarControl* menu = std::exchange(FChangedSubMenuControl, nullptr))
      if (qxBarIsLiveBarControl(menu)) menu->RepaintBar();
    // The bars to rebuild are collected before the first of them is touched, so marks set during
    // the rebuilding do not lengthen the list.
    std::vector<TCustomqxBarControl*> changed;
    if (ACheckBarsChanges)
      for (int i = 0; i < FBars->GetCount(); ++i)
        if (TqxBar* bar = FBars->BarAt(i); bar->GetChanged() && bar->GetControl() != nullptr)
          changed.push_back(bar->GetControl());
    // The customizing selection names a control that is made anew here: it goes to the link's new
    // control afterwards, as a bar's own update does.
    TCustomqxBarControl* selectedBar = nullptr;
    TqxBarItemLink* selectedLink = nullptr;
    if (GetIsCustomizing() && FSelectedItem != nullptr &&
        std::find(changed.begin(), changed.end(), FSelectedItemBar) != changed.end()) {
      selectedBar = FSelectedItemBar;
      selectedLink = FSelectedItem->GetItemLink();
    }
    const detail::object_watch selectedAlive(selectedLink);
    // The item controls of all changed bars are made first and the bars updated in a second pass.
    // Code run by the first pass may free a bar, so each is checked before it is updated.
    for (TCustomqxBarControl* control : changed) control->RecreateItemControls();
    for (TCustomqxBarControl* control : changed)
      if (qxBarIsLiveBarControl(control)) control->UpdateBar(false);
    // The selection is restored only if nothing else was selected meanwhile and the link is alive,
    // still on that bar, and has a control again. Otherwise it stays empty.
    if (selectedAlive.alive() && FSelectedItem == nullptr && qxBarIsLiveBarControl(selectedBar) &&
        selectedBar->GetItemLinks() != nullptr && selectedBar->GetItemLinks()->IndexOf(selectedLink) >= 0 &&
        selectedLink->GetControl() != nullptr)
      selectedBar->SetKeySelectedControl(selectedLink->GetControl());
    // The docks drop the rows their bars left and lay out again.
    for (TqxDockControl* dock : std::vector<TqxDockControl*>(FDockControls)) {
      // Runs from the last row to the first, because deleting a row moves the later ones up.
      for (int i = dock->GetRowCount() - 1; i >= 0; --i)
        if (dock->RowAt(i)->GetBarCount() == 0) dock->DeleteRow(dock->RowAt(i));
      if (dock->GetVisible() && dock->HandleAllocated()) {
        dock->UpdateDock();
        // A wParam of 1 makes the window repaint its entire frame, which the layout alone does not
        // do.
        SendMessageW(dock->GetHandle(), WM_NCPAINT, 1, 0);
      }
    }
    for (int i = 0; i < FBars->GetCount(); ++i) {
      auto* control = dynamic_cast<TqxBarControl*>(FBars->BarAt(i)->GetControl());
      // The bars rebuilt above are skipped. The others keep their item controls, but their place
      // or border may have changed with the docks, so their frame is measured again and they
      // repaint.
      if (control == nullptr || !control->HandleAllocated() ||
          std::find(changed.begin(), changed.end(), control) != changed.end())
        continue;
      control->RecalcNonClientArea();
      control->Invalidate();
    }
  } catch (...) {
    forget_changes();
    throw;
  }
  forget_changes();
}

// Opens an update that does not stop the docks from drawing. It shares the counter with
// ApplyUpdateState, so both kinds may nest; the outermost start decides whether redraw is stopped,
// and the outermost end decides what is rebuilt.
void TqxBarManager::BeginUpdateKeepingRedraw() {
  if (FLockUpdateCount++ == 0 && FBars)
    for (int i = 0; i < FBars->GetCount(); ++i) FBars->BarAt(i)->SetChanged(false);
}

// Ends an update without rebuilding bars: it lets the docks draw again and drops the change marks.
// If it closes the outermost level, changes marked by updates nested inside are discarded too.
void TqxBarManager::EndUpdateRedrawOnly() {
  if (FLockUpdateCount == 0 || --FLockUpdateCount > 0 || FDestroying) return;
  for (TqxDockControl* dock : FDockControls)
    if (dock->GetVisible() && dock->HandleAllocated()) SendMessageW(dock->GetHandle(), WM_SETREDRAW, TRUE, 0);
  for (int i = 0; i < FBars->GetCount(); ++i) FBars->BarAt(i)->SetChanged(false);
}

// Cached backgrounds are dropped for hidden docks as well, so that a dock shown later does not
// appear in the old style. Only docks and bars that have a window are laid out and painted.
void TqxBarManager::RepaintDocksAndBars() {
  for (TqxDockControl* dock : std::vector<TqxDockControl*>(FDockControls)) {
    dock->ClearBackgroundCache();
    if (dock->GetVisible() && dock->HandleAllocated()) {
      dock->UpdateDock();
      RedrawWindow(dock->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    }
  }
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (auto* control = dynamic_cast<TqxBarControl*>(FBars->BarAt(i)->GetControl());
        control != nullptr && control->HandleAllocated()) {
      control->RecalcNonClientArea();
      control->RepaintBar();
    }
}

// --- the state the bar windows share --------------------------------------------------------------

void TqxBarManager::SetSelectedItem(TqxBarItemControl* AValue) {
  TqxBarItemControl* old = FSelectedItem;
  if (GetIsCustomizing() && old != nullptr && old != AValue) {
    TCustomqxBarControl* oldBar = old->GetParent();
    if (oldBar != nullptr && (AValue == nullptr || AValue->GetParent() != oldBar)) {
      // The selection is emptied before the old menu is hidden or the old bar repainted, so the
      // code run by that finds no item that is about to go.
      AssignSelectedItem(nullptr);
      // A selection in a customized menu goes with that menu alone: the new selection may lie on
      // the bar or menu it dropped from.
      if (auto* menu = dynamic_cast<TqxBarSubMenuControl*>(oldBar)) {
        menu->Hide();
      } else {
        oldBar->SetSelectedLink(nullptr);
        oldBar->InvalidateAll();
      }
    }
  }
  AssignSelectedItem(AValue);
}

// The bar is remembered next to the item, so that later comparisons need not ask an item whose
// control may already be partly destroyed. The two fields change together here; set neither of
// them alone.
void TqxBarManager::AssignSelectedItem(TqxBarItemControl* AValue) {
  FSelectedItem = AValue;
  FSelectedItemBar = AValue != nullptr ? AValue->GetParent() : nullptr;
}

// Item controls report here when they go. Without this FSelectedItem would point to a freed
// control.
void TqxBarManager::ForgetItemControl(TqxBarItemControl* AItemControl) {
  if (FSelectedItem == AItemControl) AssignSelectedItem(nullptr);
}

// Clears the references to a bar window that is going: selection, focus, postponed repaint, hint
// and mouse tracking. A new field that points to a bar window has to be cleared here as well.
void TqxBarManager::ForgetBarControl(TCustomqxBarControl* ABarControl) {
  if (FSelectedItem != nullptr && FSelectedItemBar == ABarControl) {
    AssignSelectedItem(nullptr);
    HideHint();
  }
  if (FFocusedBarControl == ABarControl) FFocusedBarControl = nullptr;
  if (FChangedSubMenuControl == ABarControl) FChangedSubMenuControl = nullptr;
  // A bar's mark or a menu's own button may be the hint object: a hint that waits or shows must
  // not come back to a bar that is gone.
  if (FHintObject == static_cast<TObject*>(ABarControl)) {
    HideHint();
    FHintObject = nullptr;
  }
  EndBarMouseTracking(ABarControl);
}

// Makes the bar under the resting mouse take notice of it again, for instance after its items
// changed. Null stands for any bar; otherwise nothing happens unless the cursor is over the given
// one.
void TqxBarManager::ResendMouseMove(TCustomqxBarControl* ABarControl) {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return;
  auto* bar = dynamic_cast<TCustomqxBarControl*>(FindControl(WindowFromPoint(cursor)));
  if (bar == nullptr || (ABarControl != nullptr && bar != ABarControl) || !bar->HandleAllocated()) return;
  // The mouse belongs to the drag of a bar: nothing turns hot under it.
  if (auto* moving = dynamic_cast<TqxBarControl*>(bar); moving != nullptr && moving->GetMoving()) return;
  // The remembered position is forgotten first, because the new message carries the same place and
  // could otherwise pass for no movement.
  bar->ForgetLastMousePos();
  POINT client = cursor;
  ScreenToClient(bar->GetHandle(), &client);
  // Each coordinate is cut to 16 bits, the form in which WM_MOUSEMOVE carries it: an x of -5
  // travels as 0xFFFB. The message is posted and not sent, so it is handled after the current call
  // has finished.
  const auto lparam = static_cast<LPARAM>(static_cast<WORD>(client.x)) |
                      (static_cast<LPARAM>(static_cast<WORD>(client.y)) << 16);
  PostMessageW(bar->GetHandle(), WM_MOUSEMOVE, 0, lparam);
}

// One bar at a time is tracked. The bar left before gets its leave call first, and only then does
// the new one start, so two bars cannot both appear hot.
void TqxBarManager::BeginBarMouseTracking(TCustomqxBarControl* ABarControl) {
  if (ABarControl == nullptr) return;
  if (FMouseTrackingBarControl != nullptr && FMouseTrackingBarControl != ABarControl &&
      qxBarIsLiveBarControl(FMouseTrackingBarControl)) {
    // The bar left repaints: a program's drawing may free this manager or the bar entered.
    detail::component_watch self(this), entered(ABarControl);
    // The field is emptied before the call, so code run by the leaving bar does not find it still
    // registered as tracked.
    std::exchange(FMouseTrackingBarControl, nullptr)->BarMouseLeave();
    if (!self.alive() || !entered.alive()) return;
  }
  FMouseTrackingBarControl = ABarControl;
  ABarControl->StartBarMouseTracking();
}

// Also serves bars that are not the tracked one: their own tracking stops, while the field is
// cleared only if it names this bar.
void TqxBarManager::EndBarMouseTracking(TCustomqxBarControl* ABarControl) {
  if (ABarControl == nullptr) return;
  ABarControl->StopBarMouseTracking();
  if (FMouseTrackingBarControl == ABarControl) FMouseTrackingBarControl = nullptr;
}

// Disables the windows of the floating bars and remembers them for EnableFloatingBars. A second
// call before that adds to the same list, so a single enabling covers both.
void TqxBarManager::DisableFloatingBars() {
  if (!FDisabledFloatingBars) FDisabledFloatingBars = std::make_unique<std::vector<HWND>>();
  for (int i = 0; i < FBars->GetCount(); ++i) {
    TqxBar* bar = FBars->BarAt(i);
    TCustomqxBarControl* control = bar->GetControl();
    if (bar->GetDockingStyle() == dsNone && control != nullptr && control->HandleAllocated())
      kxDisableAndRememberWindow(*FDisabledFloatingBars, control->GetHandle());
  }
}

void TqxBarManager::EnableFloatingBars() {
  kxEnableRememberedWindows(FDisabledFloatingBars.get());
  FDisabledFloatingBars.reset();
}

// Answers the outermost form around the owner, where GetMainForm takes the innermost. A running
// MDI child ends the climb, since it acts as a master of its own inside the frame; in the designer
// that exception does not apply.
TCustomForm* TqxBarManager::GetMasterForm() {
  TCustomForm* result = nullptr;
  for (TControl* control = dynamic_cast<TControl*>(GetOwner()); control != nullptr;
       control = control->GetParent())
    if (auto* form = dynamic_cast<TCustomForm*>(control)) {
      if (form->GetFormStyle() == fsMDIChild && !form->GetComponentState().Contains(csDesigning)) return form;
      result = form;
    }
  return result;
}

// Chooses the window that pop-ups belong to. The customization dialog comes first while
// customizing, so menus stay above it, then the application's window if it is visible, and last
// the owner's.
HWND TqxBarManager::PopupOwnerWindow() {
  if (TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm();
      form != nullptr && GetIsCustomizing() && form->HandleAllocated())
    return form->GetHandle();
  if (Application != nullptr && Application->GetHandle() != nullptr && IsWindowVisible(Application->GetHandle()))
    return Application->GetHandle();
  auto* owner = dynamic_cast<TWinControl*>(GetOwner());
  return owner != nullptr ? owner->GetHandle() : nullptr;
}

// The design controller serves all managers, so its last selected object counts only if it is an
// item link that belongs to this one.
TqxBarItemLink* TqxBarManager::GetSelectedItemLink() {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  if (controller == nullptr) return nullptr;
  auto* link = dynamic_cast<TqxBarItemLink*>(controller->GetLastSelectedItem());
  return link != nullptr && link->GetBarManager() == this ? link : nullptr;
}

// False only for an owner that is both in the designer and inline, such as a frame placed on
// another form. Having no owner counts as editable.
bool TqxBarManager::IsOwnerEditable() {
  TComponent* owner = GetOwner();
  return owner == nullptr ||
         !(owner->GetComponentState().Contains(csDesigning) && owner->GetComponentState().Contains(csInline));
}

int TqxBarManager::IndexOfItem(TqxBarItem* AItem) const {
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TqxBarManager::AddToItemList(TqxBarItem* AItem) {
  FItems.push_back(AItem);
  ItemListChanged(AItem, ccnAdded);
}

void TqxBarManager::RemoveFromItemList(TqxBarItem* AItem) {
  if (std::erase(FItems, AItem) > 0) ItemListChanged(AItem, ccnExtracted);
}

// Reports a change of the item list, or only notes it while list updates are counted. Adding three
// items inside one update therefore raises a single event at its end, with a null item and
// ccnChanged.
void TqxBarManager::ItemListChanged(TComponent* AItem, TkxComponentCollectionNotification AAction) {
  if (FItemListUpdateCount > 0) {
    FItemListChanged = true;
    return;
  }
  if (FOnItemListChanged && !FDestroying) FOnItemListChanged(this, AItem, AAction);
}

// Closes a list update without an event. The noted change is dropped only when the outermost level
// closes; cancelling an inner level leaves it for the outer one to report.
void TqxBarManager::CancelItemListUpdate() {
  if (FItemListUpdateCount == 0) return;
  if (--FItemListUpdateCount == 0) FItemListChanged = false;
}

void TqxBarManager::EndItemListUpdate() {
  if (FItemListUpdateCount == 0 || --FItemListUpdateCount > 0 || !FItemListChanged) return;
  FItemListChanged = false;
  ItemListChanged(nullptr, ccnChanged);
}

void TqxBarManager::RenameToolBar(TqxBar* ABar) {
  if (ABar == nullptr) return;
  String caption = ABar->GetCaption();
  // The program's timers may free the bar, or this manager with its form, while the dialog waits.
  const detail::component_watch self(this), bar(ABar);
  if (!qxBarShowNameDialog(caption, 0, 1, ABar, this) || !self.alive() || !bar.alive()) return;
  ABar->SetCaption(caption);
  NotifyDesignerModified();
}

TqxBarButton* TqxBarManager::AddButton() {
  return static_cast<TqxBarButton*>(AddItem(TqxBarButton::StaticClass()));
}

TqxBarSubItem* TqxBarManager::AddSubItem() {
  return static_cast<TqxBarSubItem*>(AddItem(TqxBarSubItem::StaticClass()));
}

// Creates the item and puts it into the default category, or into the category at index 0 when
// there is none of that name.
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

// Drops the first letter of the class name and appends the lowest free number from 1: TqxBarButton
// gives qxBarButton1, then qxBarButton2. In the designer the helper chooses the name, since it
// knows more than this manager's items.
String TqxBarManager::GetUniqueItemName(TqxBarItemClass AItemClass) const {
  const String base = AItemClass.Class()->ClassName().substr(1);
  if (GetDesigning() && FqxBarDesignHelper != nullptr) return FqxBarDesignHelper->UniqueName(base);
  for (int n = 1;; ++n) {
    String name = base + IntToStr(n);
    if (GetItemByName(name) == nullptr) return name;
  }
}

void TqxBarManager::CheckItemIndex(int AIndex) const { qxBarCheckListIndex(AIndex, GetItemCount()); }

TqxBarItem* TqxBarManager::GetItem(int AIndex) const {
  CheckItemIndex(AIndex);
  return FItems[AIndex];
}

void TqxBarManager::ExchangeItems(int AIndex1, int AIndex2) {
  CheckItemIndex(AIndex1);
  CheckItemIndex(AIndex2);
  if (AIndex1 == AIndex2) return;
  std::swap(FItems[AIndex1], FItems[AIndex2]);
  ItemListChanged(nullptr, ccnChanged);
  NotifyDesignerModified();
}

// ANewIndex is the place after the item has been taken out. With A, B, C, D, moving 0 to 2 gives
// B, C, A, D. Both indexes are checked before anything changes, so a bad one leaves the list as it
// was.
void TqxBarManager::MoveItem(int ACurIndex, int ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  CheckItemIndex(ACurIndex);
  CheckItemIndex(ANewIndex);
  TqxBarItem* item = FItems[ACurIndex];
  FItems.erase(FItems.begin() + ACurIndex);
  FItems.insert(FItems.begin() + ANewIndex, item);
  ItemListChanged(nullptr, ccnChanged);
  NotifyDesignerModified();
}

// --- bars -------------------------------------------------------------------------------------

TqxBar* TqxBarManager::AddToolBar(bool AIsMainMenu, bool ANeedEditCaption) {
  String caption = GetUniqueToolbarCaption(kxTranslatedResString(&qxSBAR_TOOLBARNEWNAME));
  // The program's timers while the name dialog waits, and the handlers the new bar raises (OnBarAdd
  // first), may free the new bar, or this manager with its form.
  const detail::component_watch self(this);
  // A cancelled dialog leaves before the updates are begun, so there is nothing to undo on this
  // path.
  if (ANeedEditCaption && (!qxBarShowNameDialog(caption, 0, 0, nullptr, this) || !self.alive())) return nullptr;
  // The updates end while this manager stands; the bar is answered while it stands too.
  const auto finish = [&](TqxBar* ABar) -> TqxBar* {
    if (!self.alive()) return nullptr;
    // The updates close in the reverse of the order they were opened. Each way out after
    // BeginUpdate has to pass through here, or the docks would stay without redraw.
    FBars->EndUpdate();
    EndUpdate();
    return ABar;
  };
  BeginUpdate();
  FBars->BeginUpdate();
  TqxBar* bar = nullptr;
  std::unique_ptr<detail::component_watch> made;
  // May be used only after the watch on the bar has been made; the check right after Add therefore
  // looks into the list of bars instead.
  const auto standing = [&] { return self.alive() && made->alive(); };
  try {
    bar = FBars->Add();
    // A bar freed by OnBarAdd has left the bars.
    if (!self.alive() || FBars->IndexOf(bar) < 0) return finish(nullptr);
    made = std::make_unique<detail::component_watch>(bar);
    bar->SetCaption(caption);
    if (auto* owner = dynamic_cast<TControl*>(GetOwner())) {
      // Beside the owner: to its left, or to its right where the left edge of the screen's work
      // area is in the way.
      MONITORINFO monitor{};
      monitor.cbSize = sizeof(monitor);
      GetMonitorInfoW(MonitorFromPoint(POINT{owner->GetLeft(), owner->GetTop()}, MONITOR_DEFAULTTONEAREST),
                      &monitor);
      // With the owner at left 30 and 600 wide on a work area that starts at 0, 30 - 50 is -20, so
      // the bar goes to 30 + 600 + 10 = 640. This is only the place it takes when it floats; it is
      // docked at the top below.
      int left = owner->GetLeft() - 50;
      if (left < monitor.rcWork.left) left = owner->GetLeft() + owner->GetWidth() + 10;
      int top = owner->GetTop();
      if (top < monitor.rcWork.top) top = monitor.rcWork.top + 10;
      bar->SetFloatLeft(left);
      bar->SetFloatTop(top);
    }
    bar->SetDockingStyle(dsTop);
    if (!standing()) return finish(nullptr);
    if (AIsMainMenu) {
      bar->SetRow(0);
      bar->SetIsMainMenu(true);
      bar->SetVisible(true);
    } else {
      TqxDockControl* dock = bar->GetRealDockControl();
      // Rows count from 0, so a dock with two rows gives the new bar row 2, below the others.
      bar->SetRow(dock != nullptr ? dock->GetRowCount() : 0);
      // While it is shown the bar claims the row for itself, so it does not join an existing one.
      // The claim is lifted afterwards, and the user may then put other bars beside it.
      bar->SetOneOnRow(true);
      bar->SetVisible(true);
      if (standing()) bar->SetOneOnRow(false);
    }
  } catch (...) {
    finish(nullptr);
    throw;
  }
  if (!standing()) return finish(nullptr);
  finish(bar);
  // Ending the updates rebuilds windows and may run handlers again, so the bar is checked once
  // more before it is selected and answered.
  if (!standing()) return nullptr;
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->SelectItem(bar, soExclusive);
  return standing() ? bar : nullptr;
}

void TqxBarManager::DeleteToolBar(TqxBar* ABar, bool AConfirmation) {
  if (ABar == nullptr) return;
  if (AConfirmation &&
      qxBarMessageBox(Format(kxTranslatedResString(&qxSBAR_WANTTODELETETOOLBAR), {ABar->GetCaption()}),
                      MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  ABar->Free();
}

// Compares captions exactly, letter case included, unlike GetItemByName. If several bars share a
// caption the first one is answered; if none has it, null.
TqxBar* TqxBarManager::BarByCaption(const String& ACaption) const {
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (FBars->BarAt(i)->GetCaption() == ACaption) return FBars->BarAt(i);
  return nullptr;
}

TqxBar* TqxBarManager::BarByComponentName(const String& AName) const {
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (FBars->BarAt(i)->GetName() == AName) return FBars->BarAt(i);
  return nullptr;
}

TqxBar* TqxBarManager::BarByOldName(const String& AName) const {
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (FBars->BarAt(i)->GetOldName() == AName) return FBars->BarAt(i);
  return nullptr;
}

String TqxBarManager::GetUniqueToolbarCaption(const String& ABaseName) const {
  for (int n = 1;; ++n)
    if (String caption = ABaseName + IntToStr(n); BarByCaption(caption) == nullptr) return caption;
}

String TqxBarManager::GetUniqueToolbarName(const String& ABaseName) const {
  if (GetDesigning() && !GetComponentState().Contains(csLoading) && FqxBarDesignHelper != nullptr)
    return FqxBarDesignHelper->UniqueName(ABaseName);
  for (int n = 1;; ++n)
    if (String name = ABaseName + IntToStr(n); BarByComponentName(name) == nullptr) return name;
}

TqxBarGroup* TqxBarManager::GetGroup(int AIndex) const {
  return static_cast<TqxBarGroup*>(FGroups->GetItem(AIndex));
}

// The group belongs to the manager's owner and not to the manager, which lets GetChildren stream
// it along with that form.
TqxBarGroup* TqxBarManager::CreateGroup() {
  auto* group = NewObject<TqxBarGroup>(GetOwner());
  FGroups->Add(group);
  group->SetBarManager(this);
  return group;
}

// An unknown category shows nothing. A known one without data has not been changed, so its items
// are always visible.
TqxBarItemVisible TqxBarManager::GetCategoryItemsVisible(int AIndex) const {
  if (!FCategories->IndexInRange(AIndex)) return ivNever;
  TqxBarCategoryData* data = FCategories->GetData(AIndex);
  return data == nullptr ? ivAlways : data->ItemsVisible;
}

// Applies a category's setting to its items and, with FAutoHideEmptyBars, to the bars that become
// empty or filled by it. While loading the value is only kept for Loaded, and in the designer only
// the category data changes, so items and bars stay visible there.
void TqxBarManager::SetCategoryItemsVisible(int AIndex, TqxBarItemVisible AValue) {
  if (!FCategories->IndexInRange(AIndex)) return;
  TqxBarItemVisible old = GetCategoryItemsVisible(AIndex);
  TqxBarCategoryData* data = FCategories->NeedData(AIndex);
  // The items may not have been read yet, so the value waits in a field of its own until Loaded
  // passes it in again.
  if (GetComponentState().Contains(csLoading)) {
    data->LoadedItemsVisible = AValue;
    return;
  }
  data->ItemsVisible = AValue;
  if (GetDesigning()) {
    if (AValue != old) NotifyDesignerModified();
    return;
  }
  BeginUpdate();
  try {
    auto shows_nothing = [](TqxBar* ABar) {
      return ABar->GetItemLinks() == nullptr || ABar->GetItemLinks()->GetAvailableItemCount() == 0;
    };
    // Bars that were empty before the change are noted, so that only bars emptied by it are hidden
    // below.
    std::vector<TqxBar*> empty_bars;
    if (FAutoHideEmptyBars)
      for (int i = 0; i < FBars->GetCount(); ++i)
        if (shows_nothing(FBars->BarAt(i))) empty_bars.push_back(FBars->BarAt(i));
    std::vector<TqxBarItem*> items;
    GetAllItemsByCategory(AIndex, items);
    // Items are shown in the reverse of the order in which they are hidden.
    if (AValue == ivAlways) std::reverse(items.begin(), items.end());
    // Only items that still have the category's former value follow it. An item that was given
    // another visibility of its own keeps it.
    for (TqxBarItem* item : items)
      if (item->GetVisible() == old) item->SetVisible(AValue);
    if (FAutoHideEmptyBars) {
      for (int i = 0; i < FBars->GetCount(); ++i) {
        TqxBar* bar = FBars->BarAt(i);
        if (AValue == ivNever && bar->GetVisible() && shows_nothing(bar) &&
            std::find(empty_bars.begin(), empty_bars.end(), bar) == empty_bars.end()) {
          bar->SetVisible(false);
          // The mark separates a bar hidden here from one the user closed: only marked bars come
          // back when the category is shown again and they have something to show.
          bar->SetInternallyHidden(true);
        } else if (AValue == ivAlways && bar->GetInternallyHidden() && !shows_nothing(bar)) {
          bar->SetVisible(true);
          bar->SetInternallyHidden(false);
        }
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  if (AValue != old) NotifyDesignerModified();
}

bool TqxBarManager::GetCategoryVisible(int AIndex) const {
  if (!FCategories->IndexInRange(AIndex)) return false;
  TqxBarCategoryData* data = FCategories->GetData(AIndex);
  return data == nullptr || data->Visible;
}

void TqxBarManager::SetCategoryVisible(int AIndex, bool AValue) {
  if (!FCategories->IndexInRange(AIndex) || AValue == GetCategoryVisible(AIndex)) return;
  FCategories->NeedData(AIndex)->Visible = AValue;
  NotifyDesignerModified();
}

void TqxBarManager::CategoriesChanged(TObject*) { NotifyDesignerModified(); }

// Turns a position among the visible categories into a real index. With visible, hidden, visible,
// position 1 gives index 2, because the counter goes down only at visible ones. Past the end the
// answer is -1. In the designer all categories are listed, so the index is passed through as it
// is.
int TqxBarManager::VisibleCategoryToIndex(int AVisibleIndex) const {
  if (GetDesigning()) return AVisibleIndex;
  for (int i = 0; i < FCategories->GetCount(); ++i)
    if (GetCategoryVisible(i) && AVisibleIndex-- == 0) return i;
  return -1;
}

// Empties the list before filling it, so nothing a caller left in it survives. A category out of
// range gives an empty list.
int TqxBarManager::GetAllItemsByCategory(int ACategory, std::vector<TqxBarItem*>& AList) const {
  AList.clear();
  if (FCategories->IndexInRange(ACategory))
    for (TqxBarItem* item : FItems)
      if (item->GetCategory() == ACategory) AList.push_back(item);
  return static_cast<int>(AList.size());
}

// At run time items that are invisible or hidden from the lists are left out, so positions here
// differ from those of GetAllItemsByCategory. In the designer both give the same list.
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

// AIndex counts within the filtered list, which is built again at each call; for a loop over a
// category it is cheaper to fetch the list once with GetItemsByCategory.
TqxBarItem* TqxBarManager::GetItemByCategory(int ACategory, int AIndex) const {
  std::vector<TqxBarItem*> items;
  GetItemsByCategory(ACategory, items);
  return AIndex >= 0 && AIndex < static_cast<int>(items.size()) ? items[AIndex] : nullptr;
}

// --- owned objects ----------------------------------------------------------------------------

void TqxBarManager::SetCategories(TStrings* AValue) { FCategories->Assign(AValue); }

void TqxBarManager::SetBackgrounds(TqxBarBackgrounds* AValue) { FBackgrounds->Assign(AValue); }

int TqxBarManager::GetImageGlyphSize() const { return FImageOptions->GetGlyphSize(); }

void TqxBarManager::SetImageOptions(TqxBarImageOptions* AValue) { FImageOptions->Assign(AValue); }

void TqxBarManager::SetPopupMenuLinks(TqxBarPopupMenuLinks* AValue) { FPopupMenuLinks->Assign(AValue); }

// These accessors keep nothing themselves. A setter only changes the image options, and the
// repainting comes back through the change handlers attached in the constructor.
TCustomImageList* TqxBarManager::GetDisabledImages() const { return FImageOptions->GetDisabledImages(); }
void TqxBarManager::SetDisabledImages(TCustomImageList* AValue) { FImageOptions->SetDisabledImages(AValue); }
TCustomImageList* TqxBarManager::GetDisabledLargeImages() const {
  return FImageOptions->GetDisabledLargeImages();
}
void TqxBarManager::SetDisabledLargeImages(TCustomImageList* AValue) {
  FImageOptions->SetDisabledLargeImages(AValue);
}
TCustomImageList* TqxBarManager::GetHotImages() const { return FImageOptions->GetHotImages(); }
void TqxBarManager::SetHotImages(TCustomImageList* AValue) { FImageOptions->SetHotImages(AValue); }
TCustomImageList* TqxBarManager::GetImages() const { return FImageOptions->GetImages(); }
void TqxBarManager::SetImages(TCustomImageList* AValue) { FImageOptions->SetImages(AValue); }
TCustomImageList* TqxBarManager::GetLargeImages() const { return FImageOptions->GetLargeImages(); }
void TqxBarManager::SetLargeImages(TCustomImageList* AValue) { FImageOptions->SetLargeImages(AValue); }
TColor TqxBarManager::GetImageListBkColor() const { return FImageOptions->GetImageListBkColor(); }
void TqxBarManager::SetImageListBkColor(TColor AValue) { FImageOptions->SetImageListBkColor(AValue); }
bool TqxBarManager::GetLargeIcons() const { return FImageOptions->GetLargeIcons(); }
void TqxBarManager::SetLargeIcons(bool AValue) {
  if (GetLargeIcons() == AValue) return;
  FImageOptions->SetLargeIcons(AValue);
}
bool TqxBarManager::GetMakeDisabledImagesFaded() const { return FImageOptions->GetMakeDisabledImagesFaded(); }
void TqxBarManager::SetMakeDisabledImagesFaded(bool AValue) {
  FImageOptions->SetMakeDisabledImagesFaded(AValue);
}
bool TqxBarManager::GetStretchGlyphs() const { return FImageOptions->GetStretchGlyphs(); }
void TqxBarManager::SetStretchGlyphs(bool AValue) { FImageOptions->SetStretchGlyphs(AValue); }
bool TqxBarManager::GetUseLargeImagesForLargeIcons() const {
  return FImageOptions->GetUseLargeImagesForLargeIcons();
}
void TqxBarManager::SetUseLargeImagesForLargeIcons(bool AValue) {
  FImageOptions->SetUseLargeImagesForLargeIcons(AValue);
}

// Repaints the controls of the items that the given test picks out, within one update. It does
// nothing while loading or during destruction, when items may be incomplete. The loop runs over a
// copy, as repainting may change the item list.
void TqxBarManager::RefreshItemGlyphs(bool (*AUsesList)(TqxBarItem* AItem, TqxBarManager* AManager)) {
  if (FDestroying || GetComponentState().Contains(csLoading)) return;
  BeginUpdate();
  try {
    for (TqxBarItem* item : std::vector<TqxBarItem*>(FItems))
      if (AUsesList(item, this)) item->RepaintControls();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxBarManager::ImagesChanged(TObject*) {
  // Items without an image index draw nothing from this list and are left alone. The hot and
  // disabled lists go through the same handler, so they share this test.
  RefreshItemGlyphs([](TqxBarItem* AItem, TqxBarManager*) { return AItem->GetImageIndex() >= 0; });
}

// Large pictures show only with large icons; an item without a large one shows its small one.
void TqxBarManager::LargeImagesChanged(TObject*) {
  RefreshItemGlyphs([](TqxBarItem* AItem, TqxBarManager* AManager) {
    return AManager->GetLargeIcons() && AItem->GetLargeImageIndex() >= 0;
  });
}

void TqxBarManager::HotImagesChanged(TObject*) { ImagesChanged(nullptr); }
void TqxBarManager::DisabledImagesChanged(TObject*) { ImagesChanged(nullptr); }
void TqxBarManager::DisabledLargeImagesChanged(TObject*) { LargeImagesChanged(nullptr); }

void TqxBarManager::ImageOptionsChanged(TObject*) { RebuildBarControls(); }

void TqxBarManager::LargeIconsChanged(TObject*) {
  // The glyph size must be brought up to date before the bars are rebuilt, or the new item
  // controls would be measured with the old size.
  FImageOptions->UpdateGlyphSize();
  NotifyDesignerModified();
  if (OwnCustomizationForm() != nullptr) qxBarCustomizationFormUpdateOptions();
  RebuildBarControls();
}

// --- streaming --------------------------------------------------------------------------------

void TqxBarManager::DefineProperties(TFiler* AFiler) {
  TComponent::DefineProperties(AFiler);
  // There is no writer, so the old collection can still be read but is not saved again; a form
  // loses it the next time it is stored.
  AFiler->DefineProperty(u"Bars", TReaderProc(this, &TqxBarManager::ReadOldBars), nullptr, false);
  AFiler->DefineProperty(u"DockControlHeights", TReaderProc(this, &TqxBarManager::ReadDockControlHeights),
                         TWriterProc(this, &TqxBarManager::WriteDockControlHeights), true);
}

void TqxBarManager::ReadOldBars(TReader* AReader) {
  // The old format stored the bars as a collection of the manager; the names it gave them are
  // kept as their old names.
  FReadingOldBars = true;
  try {
    // The flag is raised just for this call, and also lowered when reading fails, so bars made
    // later are not taken for bars of the old format.
    FBars->ReadItems(AReader);
  } catch (...) {
    FReadingOldBars = false;
    throw;
  }
  FReadingOldBars = false;
}

namespace {

// The order the built-in docks' extents across their edges are stored in.
constexpr TqxBarDockingStyle stored_dock_order[] = {dsLeft, dsRight, dsTop, dsBottom};

} // namespace

void TqxBarManager::ReadDockControlHeights(TReader* AReader) {
  AReader->ReadListBegin();
  for (TqxBarDockingStyle style : stored_dock_order) {
    // The number is read even if there is no dock for it, since each one skipped would shift the
    // rest. Left and right docks take it as their width, top and bottom ones as their height.
    int extent = AReader->ReadInteger();
    if (TqxDockControl* dock = GetBuiltInDockControl(style)) {
      if (dock->IsVerticalDock())
        dock->SetWidth(extent);
      else
        dock->SetHeight(extent);
    }
  }
  AReader->ReadListEnd();
}

void TqxBarManager::WriteDockControlHeights(TWriter* AWriter) {
  AWriter->WriteListBegin();
  for (TqxBarDockingStyle style : stored_dock_order) {
    TqxDockControl* dock = GetBuiltInDockControl(style);
    // A missing dock writes 0 to hold its place, so the list has four numbers in any case, as the
    // reader expects.
    AWriter->WriteInteger(dock == nullptr          ? 0
                          : dock->IsVerticalDock() ? dock->GetWidth()
                                                   : dock->GetHeight());
  }
  AWriter->WriteListEnd();
}

// Passes on the bars, the items and the groups that ARoot owns, in the order SetChildOrder counts
// with. Items with a negative category are left out and so are not stored with the form.
void TqxBarManager::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (TqxBar* bar = FBars->BarAt(i); bar->GetOwner() == ARoot) AProc(bar);
  for (TqxBarItem* item : std::vector<TqxBarItem*>(FItems))
    if (item->GetOwner() == ARoot && item->GetCategory() >= 0) AProc(item);
  for (int i = 0; i < GetGroupCount(); ++i)
    if (TqxBarGroup* group = GetGroup(i); group->GetOwner() == ARoot) AProc(group);
}

// Turns the position among all children into one within the child's own list, as bars, items and
// groups follow one another. With 3 bars and 10 items, order 5 is item 2 and order 14 is group 1.
// Results outside the list are moved to its nearest end.
void TqxBarManager::SetChildOrder(TComponent* AChild, int AOrder) {
  TComponent::SetChildOrder(AChild, AOrder);
  const int bar_count = FBars->GetCount();
  if (auto* bar = dynamic_cast<TqxBar*>(AChild)) {
    if (bar->GetIndex() >= 0) bar->SetIndex(std::clamp(AOrder, 0, bar_count - 1));
  } else if (auto* item = dynamic_cast<TqxBarItem*>(AChild)) {
    int index = IndexOfItem(item);
    // An index of 0 or more means the list holds at least this item, so the upper limit of the
    // clamp is not below the lower one.
    if (index >= 0) MoveItem(index, std::clamp(AOrder - bar_count, 0, GetItemCount() - 1));
  } else if (auto* group = dynamic_cast<TqxBarGroup*>(AChild)) {
    if (group->GetIndex() >= 0)
      group->SetIndex(std::clamp(AOrder - bar_count - GetItemCount(), 0, GetGroupCount() - 1));
  }
}

void TqxBarManager::ReadState(TReader* AReader) {
  ++FReadStateCount;
  TComponent::ReadState(AReader);
}

// Finishes loading in a fixed order: links are resolved, the bars get their state and the stored
// layout, and last the categories' visibility is applied to the items. Updates locked from outside
// make it leave early.
void TqxBarManager::Loaded() {
  TComponent::Loaded();
  if (IsUpdateLocked()) return;
  // TComponent::Loaded has already ended the loading state, so this flag keeps the steps below
  // from marking the form as modified.
  FInternalState.Include(bisAfterLoading);
  // The framework loads the manager before the items it owns: the sub-menus and drop-down menus
  // are resolved here, so that the snapshot taken below already holds them.
  for (TqxBarItem* item : std::vector<TqxBarItem*>(FItems))
    if (TqxBarItemLinks* links = item->OwnedItemLinks()) links->Loaded();
  for (int i = 0; i < FBars->GetCount(); ++i) FBars->BarAt(i)->GetItemLinks()->Loaded();
  if (GetDesigning()) SortItemsByCategory();
  LoadBars();
  BeginUpdate();
  try {
    for (int i = 0; i < FCategories->GetCount(); ++i)
      if (TqxBarCategoryData* data = FCategories->GetData(i))
        SetCategoryItemsVisible(i, data->LoadedItemsVisible);
  } catch (...) {
    EndUpdate();
    FInternalState.Exclude(bisAfterLoading);
    throw;
  }
  EndUpdate();
  FInternalState.Exclude(bisAfterLoading);
  // Comes after the flag is cleared, so that deleting links here does count as a change of the
  // form.
  if (GetDesigning()) CheckBrokenItemLinks();
}

void TqxBarManager::LoadBars() {
  FInternalState.Include(bisBarsLoading);
  try {
    for (int i = 0; i < FBars->GetCount(); ++i) {
      TqxBar* bar = FBars->BarAt(i);
      bar->SetIsPredefined(true);
      // A dock of its own takes precedence; the stored docking style counts only for a bar without
      // one. Visibility comes last, when the bar already knows its place.
      bar->SetDockControl(bar->GetLoadedDockControl());
      if (bar->GetDockControl() == nullptr) bar->SetDockingStyle(bar->GetLoadedDockingStyle());
      bar->SetVisible(bar->GetLoadedVisible());
    }
    // The snapshot must precede the loading of a stored layout, so that it holds the bars as
    // designed and not as the user left them.
    SaveStateSnapshot();
    if (!GetDesigning()) {
      // The registry is read first and the INI file after it, so with both switched on the INI
      // file has the last word on what both contain.
      if (FStoreInRegistry) LoadFromRegistry(FRegistryPath);
      if (FStoreInIniFile) LoadFromIniFile(FIniFileName);
    }
  } catch (...) {
    FInternalState.Exclude(bisBarsLoading);
    throw;
  }
  FInternalState.Exclude(bisBarsLoading);
}

void TqxBarManager::SortItemsByCategory() {
  // Stable: an item moves one place forward only past an item of a greater category.
  for (bool moved = true; moved;) {
    moved = false;
    for (int i = 0; i + 1 < GetItemCount(); ++i)
      if (FItems[i + 1]->GetCategory() < FItems[i]->GetCategory()) {
        // Categories 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. A further pass without a move ends
        // the loop. Items of equal category are not exchanged, which keeps their order.
        MoveItem(i + 1, i);
        moved = true;
      }
  }
}

// Gathers links that have no item, from the lists the items own and from the bars. It only
// collects, as freeing links during the walk would shift the indexes.
void TqxBarManager::CollectBrokenItemLinks(std::vector<TCollectionItem*>& ALinks) {
  auto collect = [&ALinks](TqxBarItemLinks* AItemLinks) {
    for (int i = 0; i < AItemLinks->GetCount(); ++i)
      // Buttons may share one drop-down menu: each of its links is taken once.
      if (TqxBarItemLink* link = AItemLinks->LinkAt(i);
          link->GetItem() == nullptr && std::find(ALinks.begin(), ALinks.end(), link) == ALinks.end())
        ALinks.push_back(link);
  };
  for (TqxBarItem* item : FItems)
    if (TqxBarItemLinks* links = item->OwnedItemLinks()) collect(links);
  for (int i = 0; i < FBars->GetCount(); ++i) collect(FBars->BarAt(i)->GetItemLinks());
}

// Asks the developer what to do with links that lost their item. Yes deletes them and marks the
// form as changed, No leaves them for the next loading, and Cancel ends the loading by an
// exception.
void TqxBarManager::CheckBrokenItemLinks() {
  std::vector<TCollectionItem*> links;
  CollectBrokenItemLinks(links);
  if (links.empty()) return;
  const String text = kxComponentNamePath(this) +
                      u" has broken bar item links. These links are not associated with any bar item, and "
                      u"may cause problems when creating a bar layout.\r\n\r\n"
                      u"Do you want to delete broken bar item links?";
  switch (MessageBoxW(nullptr, text.c_str(), u"StravoBars", MB_YESNOCANCEL | MB_ICONWARNING)) {
  case IDCANCEL:
    // Abort throws, so control does not run on into the deletion below.
    Abort();
  case IDYES:
    for (TCollectionItem* link : links) link->Free();
    NotifyDesignerModified();
    break;
  default:
    break;
  }
}

// Clears pop-up menu links that point to a component being removed, so none keeps a dead pointer.
// The links themselves stay, with that side empty. Notices can arrive while the link list does not
// exist, hence the test for it.
void TqxBarManager::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation != opRemove || !FPopupMenuLinks) return;
  auto* control = dynamic_cast<TControl*>(AComponent);
  auto* menu = dynamic_cast<TqxBarPopupMenu*>(AComponent);
  for (int i = 0; i < FPopupMenuLinks->GetCount(); ++i) {
    TqxBarPopupMenuLink* link = FPopupMenuLinks->GetItem(i);
    if (control != nullptr && link->GetControl() == control) link->SetControl(nullptr);
    if (menu != nullptr && link->GetPopupMenu() == menu) link->SetPopupMenu(nullptr);
  }
}

// In the designer, items named after the manager follow when it is renamed: from BarManager1 to
// MainBars, BarManager1Button2 becomes MainBarsButton2. The prefix is compared without regard to
// case, and items of another owner are left alone.
void TqxBarManager::SetName(const String& ANewName) {
  const String old_name = GetName();
  TComponent::SetName(ANewName);
  // A manager named for the first time renames nothing: every name begins with "".
  if (!GetDesigning() || old_name.empty() || old_name == GetName()) return;
  for (TqxBarItem* item : std::vector<TqxBarItem*>(FItems)) {
    const String& name = item->GetName();
    if (item->GetOwner() != GetOwner() || name.size() < old_name.size() ||
        !SameText(name.substr(0, old_name.size()), old_name))
      continue;
    try {
      item->SetName(GetName() + name.substr(old_name.size()));
    } catch (const EComponentError&) {
      // A name the form refuses keeps the old one.
    }
  }
}

// Gives the editors on the bars a look that matches the painter. Earlier settings and the skin
// name are cleared first, so nothing of a former style remains. Only with a skin is the manager's
// own look and feel copied whole; the enhanced and standard styles both get the flat look.
void TqxBarManager::AssignEditLookAndFeel(TkxLookAndFeel* ALookAndFeel) {
  ALookAndFeel->Reset();
  ALookAndFeel->SetSkinName(String());
  switch (GetPainterStyle()) {
  case bmsFlat:
    ALookAndFeel->SetStyle(lfsUltraFlat);
    break;
  case bmsXP:
    ALookAndFeel->SetStyle(lfsNative);
    break;
  case bmsOffice11:
    ALookAndFeel->SetStyle(lfsOffice11);
    break;
  case bmsUseLookAndFeel:
    ALookAndFeel->Assign(FLookAndFeel.get());
    break;
  default:
    ALookAndFeel->SetStyle(lfsFlat);
    break;
  }
}

// --- notifications ----------------------------------------------------------------------------

void TqxBarManager::NotifyClickItem(TqxBarItem* AItem) {
  if (FOnClickItem) FOnClickItem(this, AItem);
}

bool TqxBarManager::NotifyDocking(TqxBar* ABar, TqxBarDockingStyle AStyle, TqxDockControl* ADockControl) {
  // A dock placed by the developer takes whatever its own rules let in; the built-in docks
  // follow the manager's.
  bool result = ABar == nullptr || !ABar->GetNotDocking().Contains(AStyle);
  // A refusal by the bar itself is not looked at further. Otherwise no dock at all is treated like
  // a built-in one and judged by the manager's forbidden sides.
  if (result)
    result = ADockControl == nullptr || ADockControl->IsBuiltInDock() ? !FNotDocking.Contains(AStyle)
                                                                      : ADockControl->CanDocking(ABar);
  // The handler is called even when the rules refuse, and it receives the result to change, so the
  // program has the last word either way.
  if (FOnDocking) FOnDocking(ABar, AStyle, ADockControl, result);
  return result;
}

// Without a handler the answer is false and the caller's wish for a confirmation stays as it came.
bool TqxBarManager::NotifyBarReset(TqxBar* ABar, bool& AShowConfirmation) {
  bool handled = false;
  if (FOnBarReset) FOnBarReset(this, ABar, handled, AShowConfirmation);
  return handled;
}

void TqxBarManager::NotifyBarAfterReset(TqxBar* ABar) {
  if (FOnBarAfterReset) FOnBarAfterReset(this, ABar);
}

void TqxBarManager::NotifyBarBeforeReset(TqxBar* ABar) {
  if (FOnBarBeforeReset) FOnBarBeforeReset(this, ABar);
}

void TqxBarManager::NotifyBarClose(TqxBar* ABar) {
  if (FOnBarClose) FOnBarClose(this, ABar);
}

void TqxBarManager::NotifyBarDockingStyleChange(TqxBar* ABar) {
  if (FOnBarDockingStyleChange) FOnBarDockingStyleChange(this, ABar);
}

void TqxBarManager::NotifyCloseButtonClick() {
  if (FOnCloseButtonClick) FOnCloseButtonClick(this);
}

void TqxBarManager::NotifyHelpButtonClick() {
  if (FOnHelpButtonClick) FOnHelpButtonClick(this);
}

void TqxBarManager::NotifyShowCustomizingPopup(TqxBarItemLinks* APopupItemLinks) {
  if (FOnShowCustomizingPopup) FOnShowCustomizingPopup(this, APopupItemLinks);
}

void TqxBarManager::NotifyShowToolbarsPopup(TqxBarItemLinks* APopupItemLinks) {
  if (FOnShowToolbarsPopup) FOnShowToolbarsPopup(this, APopupItemLinks);
}

void TqxBarManager::NotifyBarAdd(TqxBar* ABar) {
  if (FOnBarAdd) FOnBarAdd(this, ABar);
}

void TqxBarManager::NotifyBarDelete(TqxBar* ABar) {
  if (FOnBarDelete) FOnBarDelete(this, ABar);
}

void TqxBarManager::BarChanged(TqxBar* ABar) {
  // Bars hidden while the form goes tell nobody.
  if (!IsDestroying() && !GetComponentState().Contains(csDestroying)) NotifyBarVisibleChange(ABar);
}

void TqxBarManager::NotifyBarVisibleChange(TqxBar* ABar) {
  if (FOnBarVisibleChange) FOnBarVisibleChange(this, ABar);
}

void TqxBarManager::NotifyItemLinkAdd(TqxBarItemLink* AItemLink) {
  if (FOnItemLinkAdd) FOnItemLinkAdd(this, AItemLink);
}

void TqxBarManager::NotifyItemLinkChange(TqxBarItemLink* AItemLink) {
  if (FOnItemLinkChange) FOnItemLinkChange(this, AItemLink);
}

void TqxBarManager::NotifyItemLinkDelete(TqxBarItemLink* AItemLink) {
  if (FOnItemLinkDelete) FOnItemLinkDelete(this, AItemLink);
}

// The kind and the index of the merge are handed to the program for changing; without a handler
// the caller's values stand.
void TqxBarManager::NotifyMergeItemLink(TqxBarItemLinks* ADstItemLinks, TqxBarItemLinks* ASrcItemLinks,
                                        TqxBarItemLink* ASrcItemLink, TqxBarItemMergeKind& AMergeKind,
                                        int& AMergeIndex) {
  if (FOnMergeItemLink)
    FOnMergeItemLink(this, ADstItemLinks, ASrcItemLinks, ASrcItemLink, AMergeKind, AMergeIndex);
}

void TqxBarManager::NotifyMerge(TqxBarManager* AChildBarManager, bool AAddItems, bool AMenu) {
  const TqxBarMergeEvent& event = AMenu ? FOnMenuMerge : FOnMerge;
  if (event) event(this, AChildBarManager, AAddItems);
}

void TqxBarManager::NotifyShowCustomizingForm(bool AShow) {
  const TNotifyEvent& event = AShow ? FOnShowCustomizingForm : FOnHideCustomizingForm;
  if (event) event(this);
}

// --- bars waiting for their windows ---------------------------------------------------------------

void TqxBarManager::BeginBarRestoring() {
  // The existence of the list is what switches the waiting on: RememberBarForRestore does nothing
  // without it. A list already present is kept with its bars.
  if (!FBarRestoringList) FBarRestoringList = std::make_unique<std::vector<TqxBar*>>();
}

void TqxBarManager::RememberBarForRestore(TqxBar* ABar) {
  // A bar is entered once, so one removal takes it out completely.
  if (FBarRestoringList && !IsBarWaitingForRestore(ABar)) FBarRestoringList->push_back(ABar);
}

void TqxBarManager::ForgetBarForRestore(TqxBar* ABar) {
  if (FBarRestoringList) std::erase(*FBarRestoringList, ABar);
}

// Enters or leaves customizing. Menus are closed and item controls given up while the old mode
// still holds, then the flag changes, and controls and visible lists are made anew for the new
// mode before the dialog is shown or hidden. A start is refused while a customization dialog is
// already active.
void TqxBarManager::Customizing(bool AShow) {
  if (AShow == FIsCustomizing || (AShow && qxBarIsCustomizationFormActive())) return;
  // The menus closing, and the controls given back and made anew, raise the program's handlers
  // (a close-up, a container's filling), which may free the manager with its form.
  const detail::component_watch self(this);
  for (int i = FBars->GetCount() - 1; i >= 0; --i) {
    // Closing menus may remove bars, so the index is tested again. For the same reason the
    // controls are destroyed only if the number of bars is unchanged and the bar still has this
    // window.
    if (i >= FBars->GetCount()) continue;
    TCustomqxBarControl* control = FBars->BarAt(i)->GetControl();
    if (control == nullptr) continue;
    const int count = FBars->GetCount();
    control->HideAll(bcrCancel);
    if (!self.alive()) return;
    if (count == FBars->GetCount() && FBars->BarAt(i)->GetControl() == control) control->DestroyItemControls();
    if (!self.alive()) return;
  }
  // Stands between the destroying and the making of the controls, because the new ones are built
  // according to this flag.
  FIsCustomizing = AShow;
  if (!AShow)
    if (TqxBarDesignController* controller = qxBarDesignControllerInstance()) controller->CustomizingEnded(this);
  for (int i = 0; i < FBars->GetCount(); ++i) {
    TqxBar* bar = FBars->BarAt(i);
    bar->GetItemLinks()->RebuildVisibleLists();
    if (TCustomqxBarControl* control = bar->GetControl()) control->RecreateItemControls();
    if (!self.alive()) return;
  }
  // Sub-items and pop-up menus have no window to rebuild here; their lists of visible links depend
  // on the mode all the same.
  for (TqxBarItem* item : FItems)
    if (auto* subItem = dynamic_cast<TCustomqxBarSubItem*>(item)) subItem->GetItemLinks()->RebuildVisibleLists();
  for (int i = 0; i < FPopupMenus->GetCount(); ++i)
    if (auto* menu = dynamic_cast<TqxBarCustomPopupComponent*>(FPopupMenus->GetItem(i)))
      menu->GetItemLinks()->RebuildVisibleLists();
  // So may the handlers of the dialog's showing or hiding.
  qxBarShowCustomizationForm(this, AShow);
  if (!self.alive()) return;
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (TCustomqxBarControl* control = FBars->BarAt(i)->GetControl()) {
      control->UpdateDoubleClicks();
      control->RepaintBar();
    }
}

// Marks the layout as modified and, in the designer, the form too. FModified is set at run time as
// well, so the tests above it hold for both uses, while those after it only keep the designer from
// being told during loading, updating or the creation of windows.
void TqxBarManager::NotifyDesignerModified() {
  if (GetComponentState().Contains(csLoading) || FInternalState.Contains(bisAfterLoading) || FDestroying) return;
  if (FLockDesignerModifiedCount > 0) {
    // While locked a request is only remembered; LockDesignerModified raises it once at the end.
    FDesignerModifiedWanted = true;
    return;
  }
  FModified = true;
  if (!GetDesigning() || GetComponentState().Contains(csUpdating)) return;
  if (GetOwner() != nullptr && GetOwner()->GetComponentState().Contains(csLoading)) return;
  if (FInternalState.Contains(bisBarsLoading) || FInternalState.Contains(bisHandleCreating)) return;
  if (FImageOptions != nullptr && FImageOptions->IsLoading()) return;
  if (TkxDesignController* controller = qxBarDesignControllerInstance()) controller->DesignerModified(GetMainForm());
}

// Bundles several changes into one notice. The first lock forgets earlier requests, and the last
// unlock repeats the call once if something asked for it. Without ANotify the changes pass
// silently, and the next outermost lock clears the remembered request.
void TqxBarManager::LockDesignerModified(bool ALock, bool ANotify) {
  if (ALock) {
    if (FLockDesignerModifiedCount++ == 0) FDesignerModifiedWanted = false;
    return;
  }
  if (FLockDesignerModifiedCount == 0 || --FLockDesignerModifiedCount > 0) return;
  if (ANotify && FDesignerModifiedWanted) {
    FDesignerModifiedWanted = false;
    NotifyDesignerModified();
  }
}

bool TqxBarManager::IsOtherManagerCustomizing() const {
  for (int i = 0; i < TqxBarManagerList::Count(); ++i) {
    TqxBarManager* manager = TqxBarManagerList::Items(i);
    if (manager != this && manager->GetRunTimeCustomizing()) return true;
  }
  return false;
}

bool TqxBarManager::IsBarWaitingForRestore(const TqxBar* ABar) const {
  return FBarRestoringList &&
         std::find(FBarRestoringList->begin(), FBarRestoringList->end(), ABar) != FBarRestoringList->end();
}

// Shows the bars that waited for a window. With a dock given these are the bars docked there; with
// null they are the bars without a dock and those whose dock already has its window. The rest go
// on waiting.
void TqxBarManager::RestoreBars(TqxDockControl* ADockControl) {
  // Showing a bar takes it out of the list, and may take others with it: the index is checked
  // against the list as it is at each step.
  for (int i = FBarRestoringList ? static_cast<int>(FBarRestoringList->size()) - 1 : -1; i >= 0; --i) {
    if (!FBarRestoringList || i >= static_cast<int>(FBarRestoringList->size())) continue;
    TqxBar* bar = (*FBarRestoringList)[i];
    TqxDockControl* dock = bar->GetRealDockControl();
    const bool belongs = ADockControl != nullptr
                             ? bar->GetDockingStyle() != dsNone && dock == ADockControl
                             : dock == nullptr || dock->HandleAllocated();
    if (belongs) bar->SetVisible(true);
  }
}

// Runs when the owner's window exists. The docks get their windows first, because RestoreBars with
// null passes over bars whose dock has none. The state flag keeps all this from counting as a
// change made in the designer.
void TqxBarManager::RestoreBarsOnOwnerCreate() {
  if (!FBarRestoringList) return;
  FInternalState.Include(bisHandleCreating);
  try {
    for (TqxDockControl* dock : std::vector<TqxDockControl*>(FDockControls))
      if (kxControlCanHaveHandle(dock)) dock->HandleNeeded();
    RestoreBars(nullptr);
  } catch (...) {
    FInternalState.Exclude(bisHandleCreating);
    throw;
  }
  FInternalState.Exclude(bisHandleCreating);
  // The list goes only once it is empty. Bars that could not be shown yet stay in it for a later
  // call.
  if (FBarRestoringList && FBarRestoringList->empty()) FBarRestoringList.reset();
}
