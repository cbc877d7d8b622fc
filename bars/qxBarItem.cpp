/*
 * Keeps the state of one bar command and passes changes on to the controls that show it. An item
 * belongs to a manager's item list and reaches its on-screen controls through FLinks, so setters
 * store a value, skip links that carry their own, and then notify the controls or repaint the
 * bars. An attached action feeds the same setters through ActionChange, and clicks and shortcuts
 * run back through DirectClick to a handler or to the action. While loading, setters mostly just
 * store; Loaded then pulls in the action's values. Handlers may free items, links or the manager,
 * so several paths work on copies or weak links.
 */
#include "bars/qxBarItem.h"

#include <algorithm>

#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationPainters.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemActionLink.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarItemList.h"

#include "bars/qxBarButton.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarSubItem.h"
#include "controls/qxScreenTip.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/Consts.h"
#include "platform/framework/Forms.h"

// The Stored tests keep a value that is linked to the action out of the saved form, since the
// action supplies it again on loading.
KX_CLASS_INFO(TqxBarItem) {
  C.Property(u"Action", &TqxBarItem::GetAction, &TqxBarItem::SetAction);
  C.Property(u"Align", &TqxBarItem::GetAlign, &TqxBarItem::SetAlign).Default(iaLeft);
  C.Property(u"Caption", &TqxBarItem::GetCaption, &TqxBarItem::SetCaption)
      .Stored(&TqxBarItem::IsCaptionStored);
  C.Property(u"Category", &TqxBarItem::GetCategory, &TqxBarItem::SetCategory);
  C.Property(u"Description", &TqxBarItem::GetDescription, &TqxBarItem::SetDescription);
  C.Property(u"Enabled", &TqxBarItem::GetEnabled, &TqxBarItem::SetEnabled)
      .Default(true)
      .Stored(&TqxBarItem::IsEnabledStored);
  C.Property(u"HelpContext", &TqxBarItem::GetHelpContext, &TqxBarItem::SetHelpContext)
      .Default(0)
      .Stored(&TqxBarItem::IsHelpContextStored);
  C.Property(u"Hint", &TqxBarItem::GetHint, &TqxBarItem::SetHint).Stored(&TqxBarItem::IsHintStored);
  C.Property(u"KeyTip", &TqxBarItem::GetKeyTip, &TqxBarItem::SetKeyTip);
  C.Property(u"MergeKind", &TqxBarItem::GetMergeKind, &TqxBarItem::SetMergeKind).Default(mkAdd);
  C.Property(u"MergeOrder", &TqxBarItem::GetMergeOrder, &TqxBarItem::SetMergeOrder).Default(0);
  C.Property(u"ScreenTip", &TqxBarItem::GetScreenTip, &TqxBarItem::SetScreenTip);
  C.Property(u"Style", &TqxBarItem::GetStyle, &TqxBarItem::SetStyle);
  C.Property(u"Visible", &TqxBarItem::GetVisible, &TqxBarItem::SetVisible)
      .Default(ivAlways)
      .Stored(&TqxBarItem::IsVisibleStored);
  C.Property(u"OnDestroy", &TqxBarItem::GetOnDestroy, &TqxBarItem::SetOnDestroy);
  C.Property(u"OnGetScreenTip", &TqxBarItem::GetOnGetScreenTip, &TqxBarItem::SetOnGetScreenTip);
}

namespace {

// The caption as a hint shows it: without its first "&" and its first "...".
String caption_as_hint(String AText) {
  // Each marker is removed at most once, so "Save &As..." gives "Save As" and "R&&D" gives "R&D".
  for (const char16_t* marker : {u"&", u"..."})
    if (auto at = AText.find(marker); at != String::npos)
      AText.erase(at, std::char_traits<char16_t>::length(marker));
  return AText;
}

// Starts with the owner itself and climbs the ownership chain. With no manager on the way it falls
// back to the first registered one, and returns null when there is none, which is why FBarManager
// is tested before use.
TqxBarManager* manager_of(TComponent* AOwner) {
  for (TComponent* owner = AOwner; owner != nullptr; owner = owner->GetOwner())
    if (TqxBarManager* manager = qxBarManagerOfOwner(owner)) return manager;
  return TqxBarManagerList::Count() > 0 ? TqxBarManagerList::Items(0) : nullptr;
}

// A weak link to an item for a scope: Alive() turns false once the item is freed.
class ItemClickLife {
public:
  // The link object belongs to this guard. Its Ref is cleared by the kxNilObjectLinks call in the
  // item's destructor, so Alive() can be asked after the item's memory is gone.
  explicit ItemClickLife(TObject* AObject) : FLink(kxNewObjectLink(AObject)) {}
  ~ItemClickLife() { kxFreeObjectLink(FLink); }
  // Copying is barred because two guards would free the same link.
  ItemClickLife(const ItemClickLife&) = delete;
  ItemClickLife& operator=(const ItemClickLife&) = delete;
  bool Alive() const { return FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

} // namespace

TqxBarItem::TqxBarItem(TComponent* AOwner)
    : TqxBarComponent(AOwner), FGlyph(std::make_unique<TBitmap>()), FLargeGlyph(std::make_unique<TBitmap>()) {
  CreateStylesData(1);
  FGlyph->OnChange = TNotifyEvent(this, &TqxBarItem::GlyphChanged);
  FLargeGlyph->OnChange = TNotifyEvent(this, &TqxBarItem::LargeGlyphChanged);
  // The item joins the list last, when its glyphs and style data already exist for whoever looks
  // at it from the list.
  FBarManager = manager_of(AOwner);
  if (FBarManager != nullptr) FBarManager->AddToItemList(this);
}

TqxBarItem::~TqxBarItem() {
  // Weak links are cleared before any member is torn down, so a guard such as the one in
  // DirectClick sees the item as gone from here on.
  kxNilObjectLinks(this);
  FStylesData.reset();
  FActionLink.reset();
  // BeforeDestruction has already set FBarManager to null if the manager was freed meanwhile, so
  // this does not touch a dead manager.
  if (FBarManager != nullptr) FBarManager->RemoveFromItemList(this);
}

// Besides storing the number, this keeps items of one category together by moving the item behind
// the last other one in it. Setting the same category again therefore still moves the item to the
// end of its group. A category outside the manager's range is stored without a move.
void TqxBarItem::SetCategory(int AValue) {
  if (GetComponentState().Contains(csLoading)) {
    FCategory = AValue;
    return;
  }
  FCategory = AValue;
  if (FBarManager != nullptr && FBarManager->GetCategories()->IndexInRange(AValue)) {
    int last = -1;
    for (int i = 0; i < FBarManager->GetItemCount(); ++i)
      if (FBarManager->GetItem(i) != this && FBarManager->GetItem(i)->GetCategory() == AValue) last = i;
    int current = FBarManager->IndexOfItem(this);
    // The target index counts the list without this item. With last = 2 and current = 5 it goes to
    // 3; with last = 4 and current = 1 it goes to 4, because taking the item out shifts the last
    // one down to 3.
    if (last >= 0) FBarManager->MoveItem(current, last < current ? last + 1 : last);
  }
  Changed(true);
}

TComponent* TqxBarItem::GetParentComponent() {
  if (!HasParent()) return nullptr;
  return FBarManager;
}

// Customizing overrides CanBeVisible, so that an item which is normally held back can still be
// arranged. The other Visible values give false in both modes.
bool TqxBarItem::GetActuallyVisible() const {
  bool customizing = FBarManager != nullptr && FBarManager->GetIsCustomizing();
  return (GetVisible() == ivAlways && (CanBeVisible() || customizing)) ||
         (GetVisible() == ivInCustomizing && customizing);
}

void TqxBarItem::BeforeDestruction() {
  // Read before the inherited call, which can set csDestroying itself. True means the item is
  // being freed on its own, false that the destruction had already begun, in which case the
  // owner's list is left alone.
  const bool outright = !GetComponentState().Contains(csDestroying);
  TqxBarComponent::BeforeDestruction();
  // The item leaves what its owner's and its manager's destruction walk before a handler runs, so
  // that one that frees the form or the manager does not reach it; it goes on with the manager only
  // while that lives.
  const detail::object_watch manager(FBarManager);
  // Called after each step that can run foreign code, because any of them may free the manager and
  // leave FBarManager dangling.
  const auto forget_freed_manager = [&] {
    if (!manager.alive()) FBarManager = nullptr;
  };
  if (TComponent* owner = GetOwner(); outright && owner != nullptr) owner->RemoveComponent(this);
  if (FBarManager != nullptr) FBarManager->RemoveFromItemList(this);
  forget_freed_manager();
  if (FOnDestroy) FOnDestroy(this);
  forget_freed_manager();
  // The links go after OnDestroy, so the handler still finds them, and before the destructor,
  // while virtual calls still reach the derived class.
  DeleteAllLinks();
  forget_freed_manager();
}

void TqxBarItem::SetName(const String& ANewName) {
  // Compared before the inherited call, which replaces the name. Clearing the name in the designer
  // is not reported as a change.
  const bool renamed = ANewName != GetName();
  TqxBarComponent::SetName(ANewName);
  if (renamed && !(GetComponentState().Contains(csDesigning) && ANewName.empty())) Changed(false);
}

void TqxBarItem::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarItem*>(ASource);
  if (source == nullptr) {
    TqxBarComponent::Assign(ASource);
    return;
  }
  // The action comes first because SetAction overwrites caption, hint, shortcut and more with the
  // action's values. The setters below then put the source's own values back on top.
  SetAction(source->GetAction());
  SetAlign(source->GetAlign());
  SetCaption(source->GetCaption());
  SetCategory(source->GetCategory());
  SetDescription(source->GetDescription());
  // Takes the stored flag from the base class, since the item's own GetEnabled may answer true
  // merely because the bars are being customized.
  SetEnabled(source->TqxBarComponent::GetEnabled());
  SetHelpContext(source->GetHelpContext());
  SetHint(source->GetHint());
  SetKeyTip(source->GetKeyTip());
  SetMergeKind(source->GetMergeKind());
  SetMergeOrder(source->GetMergeOrder());
  SetStyle(source->GetStyle());
  SetScreenTip(source->GetScreenTip());
  SetVisible(source->GetVisible());
  SetData(source->GetData());
  SetGlyph(source->GetGlyph());
  SetImageIndex(source->GetImageIndex());
  SetLargeGlyph(source->GetLargeGlyph());
  SetLargeImageIndex(source->GetLargeImageIndex());
  SetShortCut(source->GetShortCut());
  SetOnClick(source->GetOnClick());
}

// The reverse of ActionChange: it fills an action from the item. Checked is set just for buttons,
// as other items have no down state to give.
void TqxBarItem::AssignTo(TPersistent* ADest) {
  auto* action = dynamic_cast<TCustomAction*>(ADest);
  if (action == nullptr) {
    TqxBarComponent::AssignTo(ADest);
    return;
  }
  action->SetCaption(FCaption);
  if (auto* button = dynamic_cast<TqxBarButton*>(this)) action->SetChecked(button->GetDown());
  action->SetEnabled(TqxBarComponent::GetEnabled());
  action->SetHelpContext(FHelpContext);
  action->SetHint(FHint);
  action->SetImageIndex(FImageIndex);
  action->SetShortCut(FShortCut);
  // An item shown only while customizing leaves the action's visibility as it is.
  if (GetVisible() != ivInCustomizing) action->SetVisible(GetVisible() == ivAlways);
  action->SetOnExecute(FOnClick);
}

// Throws EListError for an index outside 0 to GetLinkCount() - 1 instead of returning null.
TqxBarItemLink* TqxBarItem::GetLink(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetLinkCount()) throw EListError(Consts::SListIndexError, {AIndex});
  return FLinks[static_cast<std::size_t>(AIndex)];
}

bool TqxBarItem::IsOnToolbar(TqxBarItemLink* ALink) {
  TCustomqxBarControl* bar = ALink != nullptr ? ALink->GetBarControl() : nullptr;
  return bar != nullptr && bar->Kind() == bkBarControl;
}

int TqxBarItem::GetIndex() const {
  return FBarManager != nullptr ? FBarManager->IndexOfItem(const_cast<TqxBarItem*>(this)) : -1;
}

// An item without a place in a manager's list is left alone, whatever the value. Otherwise an
// index outside the list throws, and nothing has moved by then.
void TqxBarItem::SetIndex(int AValue) {
  const int current = GetIndex();
  if (current < 0 || current == AValue) return;
  if (AValue < 0 || AValue >= FBarManager->GetItemCount())
    throw EListError(Consts::SListIndexError, {AValue});
  FBarManager->MoveItem(current, AValue);
}

bool TqxBarItem::GetVisibleForUser() const {
  return std::any_of(FLinks.begin(), FLinks.end(),
                     [](TqxBarItemLink* ALink) { return ALink->GetCanVisibleIndex() >= 0; });
}

void TqxBarItem::RemoveLink(TqxBarItemLink* ALink) { std::erase(FLinks, ALink); }

void TqxBarItem::DeleteAllLinks() {
  // Each leaves the list; one already on its way (whose OnItemLinkDelete handler freed this item)
  // only lets go of the item.
  while (!FLinks.empty()) {
    // The last link is fetched afresh each round, because freeing one can run handlers that change
    // FLinks. Both branches must take the link out of the list, or the loop would not end.
    TqxBarItemLink* link = FLinks.back();
    if (link->FGoing)
      link->LeaveItem();
    else
      link->Free();
  }
}

void TqxBarItem::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  // The hint must be adjusted before FCaption is assigned: the old caption is passed by reference
  // to that very field, and afterwards the comparison would be made with the new text.
  SyncHintWithCaption(FCaption, AValue);
  FCaption = AValue;
  if (GetComponentState().Contains(csLoading)) return;
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->CaptionChanged(); }, udCaption);
  Changed(false);
}

void TqxBarItem::SetShowCaption(bool AValue) {
  if (FShowCaption == AValue) return;
  FShowCaption = AValue;
  UpdateBars();
}

void TqxBarItem::SetAlign(TqxBarItemAlign AValue) {
  if (FAlign == AValue) return;
  FAlign = AValue;
  UpdateBars();
}

void TqxBarItem::SetDescription(const String& AValue) {
  if (FDescription == AValue) return;
  FDescription = AValue;
  Changed(false);
}

void TqxBarItem::SetPaintStyle(TqxBarPaintStyle AValue) {
  if (FPaintStyle == AValue) return;
  FPaintStyle = AValue;
  if (!IsLoading()) PaintStyleChanged();
}

void TqxBarItem::SetWidth(int AValue) {
  // Negative widths are ignored, not clamped, and the previous width stays.
  if (AValue < 0 || AValue == FWidth) return;
  FWidth = AValue;
  WidthChanged();
}

void TqxBarItem::WidthChanged() {
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->WidthChanged(); }, udWidth);
}

// Calls AProc for the control of each link that has one. When AOwnValue is given, links that
// define that value themselves are passed over: with udCaption, a link with its own caption is not
// told that the item's caption changed.
void TqxBarItem::ForEachLinkControl(const std::function<void(TqxBarItemControl*)>& AProc,
                                    std::optional<TqxBarUserDefine> AOwnValue) {
  for (TqxBarItemLink* link : std::vector<TqxBarItemLink*>(FLinks)) {
    // AProc may delete links, so the loop runs over a copy and looks each pointer up in the live
    // list before using it. A freed link is only compared, not dereferenced.
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) continue;
    if (AOwnValue && link->GetUserDefine().Contains(*AOwnValue)) continue;
    if (TqxBarItemControl* control = link->GetControl()) AProc(control);
  }
}

TqxBarCustomizationActions TqxBarItem::GetAllowedCustomizationActions() {
  if (GetBarManager() != nullptr && GetBarManager()->GetDesigning()) {
    // At design time the full set is offered only while an item link is being customized;
    // otherwise the item can just be deleted. At run time the smaller set below applies.
    TqxBarDesignController* controller = qxBarDesignControllerInstance();
    if (controller == nullptr || !controller->IsItemLinkCustomized()) return {caDelete};
    return {caReset,          caDelete,           caDeleteItem,        caDeleteLink,       caSelectLink,
            caChangeCaption,  caChangePosition,   caChangeViewLevels,  caChangeDistributed, caChangeBeginGroup,
            caChangeVisible,  caChangeRecentList};
  }
  return {caReset, caDeleteLink, caChangeCaption, caChangeBeginGroup};
}

void TqxBarItem::DeleteFromSelection(IqxBarSelectableItem*& AReference, bool ADestruction) {
  if (!CanBeDeleted(ADestruction)) return;
  // An item still placed on bars loses its links and itself survives. It goes to the inherited
  // deletion once it has no links, or when destruction is asked for.
  if (ADestruction || FLinks.empty()) {
    TqxBarComponent::DeleteFromSelection(AReference, ADestruction);
    return;
  }
  DeleteAllLinks();
}

bool TqxBarItem::CanBePlacedOn(bool, TqxBar*, String& AErrorText) {
  AErrorText.clear();
  return true;
}

void TqxBarItem::Click() {
  if (AcceptsClick()) DirectClick();
}

// Skips the AcceptsClick test that Click makes, but still refuses a disabled item. Exceptions from
// handlers end at the application's handler, so callers do not see them.
void TqxBarItem::DirectClick() {
  if (!GetEnabled()) return;
  try {
    ItemClickLife self(this);
    if (TqxBarManager* manager = GetBarManager()) manager->NotifyClickItem(this);
    // The manager's handler may have freed the item.
    if (self.Alive()) DoClick();
  } catch (...) {
    Application->HandleException(this);
  }
}

// Without a registry the result is an empty class reference, which callers must expect.
TqxBarItemControlClass TqxBarItem::GetControlClass(bool) {
  TqxBarItemList* registry = qxBarItemClassRegistry();
  return registry != nullptr ? registry->ControlClassOf(ClassType()) : TqxBarItemControlClass();
}

void TqxBarItem::CreateStylesData(int AStyleCount) {
  FStylesData = std::make_unique<TqxBarItemStylesData>(this, AStyleCount);
  FStylesData->SetOnChange(TqxBarItemStyleChangeEvent(this, &TqxBarItem::StylesChanged));
}

void TqxBarItem::StylesChanged(TqxBarItemStyleChangeKind AKind) {
  // A structural change needs new controls and a new layout of the bars; other changes just
  // refresh the existing controls and repaint them.
  const bool recreate = AKind == sckStructure;
  for (TqxBarItemLink* link : std::vector<TqxBarItemLink*>(FLinks))
    if (link->GetControl() != nullptr) {
      if (recreate)
        link->RecreateControl();
      else
        link->RefreshControl();
    }
  if (recreate)
    UpdateBars();
  else
    RepaintControls();
}

void TqxBarItem::RepaintControls() {
  for (TqxBarItemLink* link : FLinks)
    if (link->GetControl() != nullptr) link->GetControl()->Repaint();
}

bool TqxBarItem::HintFollowsCaption() const {
  // Compares only the short hint, the part before "|". The caption "&Open..." matches the hint
  // "Open|Opens a file"; a hint without "|" is compared whole, and an empty one does not count as
  // following.
  return !FHint.empty() && FHint.substr(0, FHint.find(u'|')) == caption_as_hint(FCaption);
}

// Rewrites the short hint only if it is empty or still matches the old caption, and keeps the part
// from "|" on. Changing "&Open..." to "&Load..." turns "Open|Opens a file" into "Load|Opens a
// file", while a hint such as "Get a file" stays.
void TqxBarItem::SyncHintWithCaption(const String& AOldCaption, const String& ANewCaption) {
  // While FCheckDefaults is set, filling an empty hint from the caption would make ActionChange
  // see it as already set and skip the action's own hint.
  if (FCheckDefaults || dynamic_cast<TCustomqxBarSubItem*>(this) != nullptr) return; // sub-items keep theirs
  const auto bar = FHint.find(u'|');
  if (!FHint.empty() && FHint.substr(0, bar) != caption_as_hint(AOldCaption)) return;
  if (GetComponentState().Contains(csLoading)) return;
  FHint = caption_as_hint(ANewCaption) + (bar != String::npos ? FHint.substr(bar) : String());
}

// Without an action link the answer is false, so the Stored tests below then let the values be
// saved.
bool TqxBarItem::IsLinked(bool (TqxBarItemActionLink::*ATest)()) const {
  return FActionLink && ((*FActionLink).*ATest)();
}

bool TqxBarItem::IsCaptionStored() const { return !IsLinked(&TqxBarItemActionLink::IsCaptionLinked); }
bool TqxBarItem::IsEnabledStored() const { return !IsLinked(&TqxBarItemActionLink::IsEnabledLinked); }
bool TqxBarItem::IsHelpContextStored() const { return !IsLinked(&TqxBarItemActionLink::IsHelpContextLinked); }
bool TqxBarItem::IsHintStored() const { return !IsLinked(&TqxBarItemActionLink::IsHintLinked); }
bool TqxBarItem::IsImageIndexStored() const { return !IsLinked(&TqxBarItemActionLink::IsImageIndexLinked); }
bool TqxBarItem::IsShortCutStored() const { return !IsLinked(&TqxBarItemActionLink::IsShortCutLinked); }
bool TqxBarItem::IsVisibleStored() const { return !IsLinked(&TqxBarItemActionLink::IsVisibleLinked); }
bool TqxBarItem::IsOnClickStored() const { return !IsLinked(&TqxBarItemActionLink::IsOnExecuteLinked); }

TBasicAction* TqxBarItem::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

void TqxBarItem::SetAction(TBasicAction* AValue) {
  // Detaching leaves the values the action had supplied in place; only the link goes.
  if (AValue == nullptr) {
    if (TBasicAction* action = GetAction()) action->RemoveFreeNotification(this);
    FActionLink.reset();
    return;
  }
  // The link object is made on first use and reused when one action replaces another.
  if (!FActionLink) FActionLink.reset(GetActionLinkClass().Create(static_cast<TObject*>(this)));
  FActionLink->SetAction(AValue);
  FActionLink->SetOnChange(TNotifyEvent(this, &TqxBarItem::DoActionChange));
  // An action that is itself still loading may fill only the values the item has at default.
  ActionChange(AValue, AValue->GetComponentState().Contains(csLoading));
  // Asks for the opRemove notice on which Notification drops the link, so the item does not keep a
  // pointer to a freed action.
  AValue->FreeNotification(this);
}

void TqxBarItem::DoActionChange(TObject* ASender) {
  // Ignores a late notice from an action that is no longer the item's.
  if (ASender != nullptr && ASender == GetAction()) ActionChange(ASender, false);
}

// Copies the action's values through the setters, so controls are told as for a direct change.
// With ACheckDefaults a value is taken only where the item still has its default: a loaded caption
// "Print" survives, an empty one takes the action's.
void TqxBarItem::ActionChange(TObject* ASender, bool ACheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(ASender);
  if (action == nullptr) return;
  FCheckDefaults = ACheckDefaults;
  try {
    if (!ACheckDefaults || FCaption.empty()) SetCaption(action->GetCaption());
    // True is the default for Enabled, so an item that was loaded disabled stays disabled whatever
    // the action says.
    if (!ACheckDefaults || GetEnabled()) SetEnabled(action->GetEnabled());
    if (!ACheckDefaults || FHelpContext == 0) SetHelpContext(action->GetHelpContext());
    if (!ACheckDefaults || FHint.empty()) SetHint(action->GetHint());
    if (!ACheckDefaults || GetCustomizationImageIndex() == -1)
      SetCustomizationImageIndex(action->GetImageIndex());
    if (!ACheckDefaults || FShortCut == 0) SetShortCut(action->GetShortCut());
    if (!ACheckDefaults || GetVisible() == ivAlways)
      SetVisible(qxBarBooleanToItemVisible(action->GetVisible()));
    if (!ACheckDefaults || !FOnClick) SetOnClick(action->GetOnExecute());
  } catch (...) {
    // The flag must be cleared when a setter throws too, or the hint would stop following the
    // caption for good.
    FCheckDefaults = false;
    throw;
  }
  FCheckDefaults = false;
}

void TqxBarItem::Notification(TComponent* AComponent, TOperation AOperation) {
  TqxBarComponent::Notification(AComponent, AOperation);
  // The action is being destroyed, so its link is simply dropped; the values already copied stay.
  if (AOperation == opRemove && AComponent != nullptr && AComponent == GetAction()) FActionLink.reset();
  if (AOperation == opRemove && AComponent != nullptr && AComponent == FScreenTip) FScreenTip = nullptr;
}

void TqxBarItem::SetScreenTip(TqxScreenTip* AValue) {
  if (FScreenTip == AValue) return;
  if (FScreenTip != nullptr) FScreenTip->RemoveFreeNotification(this);
  FScreenTip = AValue;
  if (FScreenTip != nullptr) FScreenTip->FreeNotification(this);
}

void TqxBarItem::Loaded() {
  TqxBarComponent::Loaded();
  // Runs after the item's properties are read, and with the defaults check, so the action does not
  // overwrite what the form had stored.
  if (TBasicAction* action = GetAction()) ActionChange(action, true);
  if (FOnCreate) FOnCreate(this);
}

void TqxBarItem::DoClick() {
  TBasicAction* action = GetAction();
  // A handler of the item's own takes precedence over the action. One that equals the action's
  // OnExecute was copied from it by ActionChange, so the click goes through the link instead and
  // the action executes as a whole. In the designer the action is not executed.
  if (FOnClick && (action == nullptr || FOnClick != action->GetOnExecute()))
    FOnClick(this);
  else if (FActionLink && !GetComponentState().Contains(csDesigning))
    FActionLink->Execute(this);
}

// Returns true when the key was used. A disabled item blocks the shortcuts of the items it
// contains as well.
bool TqxBarItem::IsShortCut(TShortCut AShortCut) {
  if (!GetEnabled()) return false;
  // Zero means no shortcut, so it must not match an item that has none.
  if (AcceptsClick() && AShortCut != 0 && AShortCut == FShortCut) {
    Click();
    return true;
  }
  // Items that own links, such as submenus, pass the key on to them if it is not their own.
  TqxBarItemLinks* links = OwnedItemLinks();
  return links != nullptr && links->DispatchShortCut(AShortCut);
}

void TqxBarItem::SetVisible(TqxBarItemVisible AValue) {
  TqxBarComponent::SetVisible(AValue);
  // In the designer the value is stored but the links are not hidden, so the item stays within
  // reach.
  if (GetComponentState().Contains(csDesigning)) return;
  // Loaded items wait for the manager's own loading to apply them.
  if (GetComponentState().Contains(csLoading) &&
      (FBarManager == nullptr || !FBarManager->GetInternalState().Contains(bisAfterLoading)))
    return;
  VisibleChanged();
}

bool TqxBarItem::GetEnabled() const {
  // At run time, customizing makes an item with a category count as enabled, so that it can be
  // picked and dragged. The stored flag is unchanged and is read through the base class.
  if (FCategory >= 0 && FBarManager != nullptr && FBarManager->GetIsCustomizing() &&
      !FBarManager->GetDesigning())
    return true;
  return TqxBarComponent::GetEnabled();
}

void TqxBarItem::SetEnabled(bool AValue) {
  // Compares with the stored flag, since GetEnabled could answer true during customizing and hide
  // a real change.
  if (TqxBarComponent::GetEnabled() == AValue) return;
  TqxBarComponent::SetEnabled(AValue);
  if (!IsLoading()) EnabledChanged();
}

void TqxBarItem::SetImageIndex(int AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  ImageChanged();
}

void TqxBarItem::SetLargeImageIndex(int AValue) {
  if (FLargeImageIndex == AValue) return;
  FLargeImageIndex = AValue;
  LargeImageChanged();
}

void TqxBarItem::EnabledChanged() {
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->EnabledChanged(); });
  Changed(false);
}

void TqxBarItem::ImageChanged() {
  if (IsLoading()) return;
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->ImageChanged(); }, udGlyph);
  Changed(false);
}

void TqxBarItem::PartsChanged() {
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->PartsChanged(); });
}

void TqxBarItem::HotImageChanged() {
  if (IsLoading()) return;
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->HotImageChanged(); });
  Changed(false);
}

void TqxBarItem::LargeImageChanged() {
  if (IsLoading()) return;
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->LargeImageChanged(); });
  Changed(false);
}

void TqxBarItem::VisibleChanged() {
  // Works on a copy, because applying visibility may alter the bars and with them FLinks.
  std::vector<TqxBarItemLink*> links = FLinks;
  for (TqxBarItemLink* link : links) link->ApplyVisibility();
}

void TqxBarItem::SetShortCut(TShortCut AValue) {
  if (FShortCut == AValue) return;
  FShortCut = AValue;
  if (!GetComponentState().Contains(csLoading)) ShortCutChanged();
}

// Gathers the bars first and repaints afterwards, each once: two links on the same toolbar cause
// one repaint. Bars of kinds outside AKinds are left out.
void TqxBarItem::UpdateBars(TqxBarKinds AKinds) {
  std::vector<TCustomqxBarControl*> bars;
  for (TqxBarItemLink* link : FLinks) {
    TqxBarItemControl* control = link->GetControl();
    TCustomqxBarControl* bar = control != nullptr ? control->GetParent() : nullptr;
    if (bar == nullptr || !AKinds.Contains(bar->Kind()) || std::find(bars.begin(), bars.end(), bar) != bars.end())
      continue;
    // A bar in use keeps the control the user is on where it is.
    if (bar->GetSelectedControl() == control && bar->GetIsActive()) continue;
    bars.push_back(bar);
  }
  for (TCustomqxBarControl* bar : bars)
    if (qxBarIsLiveBarControl(bar)) bar->RepaintBar();
}

void TqxBarItem::ReadState(TReader* AReader) {
  // The manager is switched before the properties are read, so that their setters already work
  // with the right one.
  if (auto* manager = dynamic_cast<TqxBarManager*>(AReader->GetParent())) MoveToBarManager(manager);
  TqxBarComponent::ReadState(AReader);
}

void TqxBarItem::SetParentComponent(TComponent* AParent) {
  // During loading ReadState has done this already.
  if (GetComponentState().Contains(csLoading)) return;
  if (auto* manager = dynamic_cast<TqxBarManager*>(AParent)) MoveToBarManager(manager);
}

// AManager must not be null; both callers check it. The item leaves the old list before it joins
// the new one, so it is not in two at once, and BarManagerChanged runs when the move is complete.
void TqxBarItem::MoveToBarManager(TqxBarManager* AManager) {
  if (AManager == FBarManager) return;
  if (FBarManager != nullptr) FBarManager->RemoveFromItemList(this);
  FBarManager = AManager;
  FBarManager->AddToItemList(this);
  BarManagerChanged();
}

// Finds the link whose control is in use now, the first if there are several, or null when none is
// active.
TqxBarItemLink* TqxBarItem::GetCurItemLink() const {
  for (int i = 0; i < GetLinkCount(); ++i)
    if (TqxBarItemControl* control = GetLink(i)->GetControl(); control != nullptr && control->IsActive())
      return GetLink(i);
  return nullptr;
}

// --- the customization dialog's commands list ---------------------------------------------------

void TqxBarItem::DrawCustomizationRow(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                                      TqxBarCustomizationFormPainter* APainter) {
  // Without a painter nothing is drawn. The accelerator marks are stripped because the row is a
  // plain list entry.
  if (APainter != nullptr)
    APainter->DrawButtonOrSubItem(ACanvas, ARect, this, qxBarRemoveAccelChars(GetCaption()), ASelected);
}

void TqxBarItem::DrawCustomizationValue(TCanvas* ACanvas, const TRect& ARect) {
  // The base item has no value to show, so the cell is just cleared to the window colour.
  ACanvas->GetBrush()->SetColor(clWindow);
  ACanvas->FillRect(ARect);
}
