/*
 * Implements the pressed, grouped and drop-down behaviour of buttons, and the paired small and
 * large images of large buttons. A button's style is kept as a set of states, and the checked
 * state decides whether it can go down or belong to a group. Groups have no object of their own:
 * members find each other by scanning the bar manager's items for the same GroupIndex. A drop-down
 * button borrows its menu, watches for its freeing, and answers questions about its links through
 * it. Large buttons add rules for image indexes that must hold both at run time and while
 * properties are being read in varying order.
 */
#include "bars/qxBarButton.h"

#include "bars/qxBarButtonControl.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarStrs.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Filer.h"

KX_CLASS_INFO(TqxBarButtonLikeItem) {}
KX_CLASS_INFO(TqxBarButton) {
  C.Property(u"AllowAllUp", &TqxBarButton::GetAllowAllUp, &TqxBarButton::SetAllowAllUp).Default(false);
  // ButtonStyle stands before GroupIndex, and GroupIndex before Down. SetGroupIndex turns the
  // value into 0 unless the style is checked, and both setters release the button, so a Down
  // applied earlier would be lost.
  C.Property(u"ButtonStyle", &TqxBarButton::GetButtonStyle, &TqxBarButton::SetButtonStyle).Default(bsDefault);
  C.Property(u"CloseSubMenuOnClick", &TqxBarButton::GetCloseSubMenuOnClick,
             &TqxBarButton::SetCloseSubMenuOnClick)
      .Default(true);
  C.Property(u"DropDownEnabled", &TqxBarButton::GetDropDownEnabled, &TqxBarButton::SetDropDownEnabled)
      .Default(true);
  C.Property(u"DropDownMenu", &TqxBarButton::GetDropDownMenu, &TqxBarButton::SetDropDownMenu);
  C.Property(u"GroupIndex", &TqxBarButton::GetGroupIndex, &TqxBarButton::SetGroupIndex).Default(0);
  C.Property(u"Down", &TqxBarButton::GetDown, &TqxBarButton::SetDown).Default(false);
  C.Property(u"Glyph", &TqxBarButton::GetGlyph, &TqxBarButton::SetGlyph);
  C.Property(u"ImageIndex", &TqxBarButton::GetImageIndex, &TqxBarButton::SetImageIndex)
      .Default(-1)
      .Stored(&TqxBarButton::IsImageIndexStored);
  C.Property(u"LargeGlyph", &TqxBarButton::GetLargeGlyph, &TqxBarButton::SetLargeGlyph);
  C.Property(u"LargeImageIndex", &TqxBarButton::GetLargeImageIndex, &TqxBarButton::SetLargeImageIndex)
      .Default(-1);
  C.Property(u"Lowered", &TqxBarButton::GetLowered, &TqxBarButton::SetLowered).Default(false);
  C.Property(u"PaintStyle", &TqxBarButton::GetPaintStyle, &TqxBarButton::SetPaintStyle).Default(psStandard);
  C.Property(u"ShortCut", &TqxBarButton::GetShortCut, &TqxBarButton::SetShortCut)
      .Default(0)
      .Stored(&TqxBarButton::IsShortCutStored);
  C.Property(u"UnclickAfterDoing", &TqxBarButton::GetUnclickAfterDoing, &TqxBarButton::SetUnclickAfterDoing)
      .Default(true);
  C.Property(u"OnClick", &TqxBarButton::GetOnClick, &TqxBarButton::SetOnClick)
      .Stored(&TqxBarButton::IsOnClickStored);
}
KX_CLASS_INFO(TqxBarLargeButton) {
  using L = TqxBarLargeButton;
  C.Property(u"AutoGrayScale", &L::GetAutoGrayScale, &L::SetAutoGrayScale).Default(true);
  C.Property(u"GlyphLayout", &L::GetGlyphLayout, &L::SetGlyphLayout).Default(glTop);
  C.Property(u"Height", &L::GetHeight, &L::SetHeight).Default(0);
  C.Property(u"HotGlyph", &L::GetHotGlyph, &L::SetHotGlyph);
  C.Property(u"HotImageIndex", &L::GetHotImageIndex, &L::SetHotImageIndex).Default(-1);
  // Not stored as an ordinary property, because DefineProperties writes and reads a value of the
  // same name under its own condition.
  C.Property(u"ImageIndex", &L::GetImageIndex, &L::SetImageIndex).Stored(false);
  C.Property(u"ShowCaption", &L::GetShowCaption, &L::SetShowCaption).Default(true);
  C.Property(u"SyncImageIndex", &L::GetSyncImageIndex, &L::SetSyncImageIndex).Default(true);
  C.Property(u"Width", &L::GetWidth, &L::SetWidth).Default(0);
}

namespace {

// Indexed by TqxBarButtonStyle, so the order must match that enumeration: bsCheckedDropDown is 3
// and selects the set with both states.
constexpr TqxBarButtonStates kStylesStates[] = {TqxBarButtonStates(), TqxBarButtonStates{bstChecked},
                                                TqxBarButtonStates{bstDropDown},
                                                TqxBarButtonStates{bstChecked, bstDropDown}};

} // namespace

TqxBarButton::TqxBarButton(TComponent* AOwner) : TqxBarButtonLikeItem(AOwner) {}

void TqxBarButton::Click() {
  // Toggled before the inherited click, so whatever that runs sees the new state. In a group
  // without AllowAllUp, clicking the only down button leaves it down, yet the inherited click
  // still happens.
  if (GetEnabled() && IsChecked()) SetDown(!FDown);
  TqxBarButtonLikeItem::Click();
}

String TqxBarButton::GetDefaultCaption() const { return kxTranslatedResString(&qxSBAR_NEWBUTTONCAPTION); }

TqxBarButtonStyle TqxBarButton::GetButtonStyle() const {
  for (int style = bsDefault; style <= bsCheckedDropDown; ++style)
    if (kStylesStates[style] == FInternalStates) return static_cast<TqxBarButtonStyle>(style);
  return bsDefault;
}

void TqxBarButton::SetButtonStyle(TqxBarButtonStyle AValue) {
  if (GetButtonStyle() == AValue) return;
  FInternalStates = kStylesStates[AValue];
  // Written directly rather than through SetDown, whose group rule could refuse to release the
  // last down button.
  FDown = false;
  if (!IsLoading()) UpdateBars();
  Changed(false);
}

// Finds group members through the manager's item list, so a button without a manager, or one
// missing from that list, has no partners here.
TqxBarButton* TqxBarButton::OtherDownButtonOfGroup() const {
  if (FBarManager == nullptr) return nullptr;
  for (int i = 0; i < FBarManager->GetItemCount(); ++i) {
    auto* button = dynamic_cast<TqxBarButton*>(FBarManager->GetItem(i));
    if (button != nullptr && button != this && button->IsChecked() && button->FGroupIndex == FGroupIndex &&
        button->FDown)
      return button;
  }
  return nullptr;
}

void TqxBarButton::SetDown(bool AValue) {
  if (AValue && !IsChecked()) return;
  if (FDown == AValue) return;
  TqxBarButton* released = nullptr;
  // Group rules wait until loading is over; while properties are read, each button simply takes
  // its own value.
  if (FGroupIndex != 0 && !IsLoading()) {
    TqxBarButton* other = OtherDownButtonOfGroup();
    if (AValue)
      released = other;
    else if (!FAllowAllUp && other == nullptr)
      return;
  }
  // This button must be down before the other is released. Say A is down in group 3 and B is
  // pressed: B goes down first, then A's SetDown(false) finds B down and proceeds. In the reverse
  // order A would find no other down button and, without AllowAllUp, refuse to go up.
  FDown = AValue;
  if (released != nullptr) released->SetDown(false);
  if (!IsLoading()) RepaintControls();
}

void TqxBarButton::SetGroupIndex(int AValue) {
  // An unchecked button cannot join a group, so any value becomes 0 for it.
  if (!IsChecked()) AValue = 0;
  if (FGroupIndex == AValue) return;
  FGroupIndex = AValue;
  // Moving to another group always releases the button, even where AllowAllUp is off, so it cannot
  // arrive as a second down button there.
  FDown = false;
  if (!IsLoading()) RepaintControls();
}

void TqxBarButton::SetAllowAllUp(bool AValue) {
  FAllowAllUp = AValue;
  if (FGroupIndex == 0 || FBarManager == nullptr) return;
  for (int i = 0; i < FBarManager->GetItemCount(); ++i)
    if (auto* button = dynamic_cast<TqxBarButton*>(FBarManager->GetItem(i)))
      if (button->FGroupIndex == FGroupIndex) button->FAllowAllUp = AValue;
}

void TqxBarButton::SetDropDownMenu(TqxBarPopupMenu* AValue) {
  if (FDropDownMenu == AValue) return;
  // Checked before anything changes, so after the exception the button still has its former menu.
  if (AValue != nullptr && AValue->GetItemLinks()->IsReferencedBy(this))
    throw EqxException(kxTranslatedResString(&qxSBAR_RECURSIVEMENUS));
  if (FDropDownMenu != nullptr) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = AValue;
  // Asks to be told when the menu is freed; Notification then clears the pointer, since the button
  // does not own the menu.
  if (FDropDownMenu != nullptr) FDropDownMenu->FreeNotification(this);
}

void TqxBarButtonLikeItem::DropDownFromFirstLink(bool AByMouse) {
  for (int i = 0; i < GetLinkCount(); ++i) {
    auto* control = dynamic_cast<TqxBarButtonLikeControl*>(GetLink(i)->GetControl());
    TCustomqxBarControl* bar = control != nullptr ? control->GetParent() : nullptr;
    // A docked or floating bar's window is shown without its Visible flag: ask the window.
    if (bar == nullptr || !bar->HandleAllocated() || !IsWindowVisible(bar->GetHandle())) continue;
    // Selecting the control or focusing the bar can free the control. The link's Ref becomes nil
    // in that case, so it is tested again before each further step.
    TkxObjectLink* alive = kxNewObjectLink(control);
    if (AByMouse) bar->SetMouseSelectedControl(control);
    if (alive->Ref != nullptr) bar->BarGetFocus(control);
    if (alive->Ref != nullptr) control->DoDropDown(AByMouse);
    kxFreeObjectLink(alive);
    return;
  }
}

void TqxBarButton::DropDownFromControl(TqxBarItemControl* AControl, int X, int Y, bool AByMouse) {
  if (FDropDownMenu == nullptr || AControl == nullptr) return;
  TCustomqxBarControl* bar = AControl->GetParent();
  const TRect r = AControl->GetItemBounds();
  TRect ownerBounds;
  const bool withBounds = bar != nullptr && bar->HandleAllocated() && bar->ChildrenHaveShadows();
  // The item's rectangle is passed in screen coordinates, and only for bars whose children have
  // shadows. With the bar's client origin at (100, 200), an item at (10, 5)-(60, 27) becomes (110,
  // 205)-(160, 227).
  if (withBounds) {
    ownerBounds = r;
    const TPoint origin = bar->ClientToScreen(TPoint(0, 0));
    ownerBounds.Offset(origin.X, origin.Y);
  }
  // Only one extent of the item is passed on. For an item 50 wide and 22 high, a submenu or
  // vertical bar gives 50 and 0, a horizontal bar 0 and 22.
  const bool across = bar != nullptr && (bar->Kind() == bkSubMenu || bar->IsRealVertical());
  // A local copy, because the button itself may be freed while the menu pops up. No member of the
  // button may be read after PopupEx.
  TqxBarPopupMenu* menu = FDropDownMenu;
  TkxObjectLink* alive = kxNewObjectLink(AControl);
  // The menu's OnPopup may free the menu, as well as the button or its form.
  detail::object_watch menuAlive(menu);
  menu->SetOwnerItemControl(AControl);
  try {
    menu->PopupEx(X, Y, across ? r.Width() : 0, across ? 0 : r.Height(), AControl->GetShowAnimation(),
                  withBounds ? &ownerBounds : nullptr, false, bar);
  } catch (...) {
    if (alive->Ref != nullptr && menuAlive.alive()) menu->SetOwnerItemControl(nullptr);
    kxFreeObjectLink(alive);
    throw;
  }
  // Has to be read before the link is freed; the answer is needed further down.
  const bool controlAlive = alive->Ref != nullptr;
  kxFreeObjectLink(alive);
  if (!menuAlive.alive()) return;
  menu->SetOwnerItemControl(nullptr);
  auto* shown = dynamic_cast<TqxBarSubMenuControl*>(menu->GetSubMenuControl());
  // Without a submenu control there is nothing to attach, and a control that has gone cannot be
  // its drop-down button.
  if (shown == nullptr || !controlAlive) return;
  shown->SetDropDownButton(AControl);
  // Opened from the keyboard, the menu starts with its first item selected so that the keys have a
  // place to start from; opened by mouse, it does not.
  if (!AByMouse && shown->CanSelectFirstItem())
    if (TqxBarItemLink* first = shown->GetItemLinks()->First()) shown->SetKeySelectedControl(first->GetControl());
  if (bar != nullptr && bar->Kind() == bkSubMenu) bar->SetChildBar(shown);
}

bool TqxBarButton::CanSelectByAccelerator(TqxBarItemLink* ALink) {
  if (!TqxBarButtonLikeItem::CanSelectByAccelerator(ALink)) return false;
  // Anywhere but on a toolbar the inherited answer is enough; on one, the caption must also be
  // showing.
  if (!IsOnToolbar(ALink)) return true;
  TqxBarPaintStyle style = ALink->GetPaintStyle();
  // A link of the standard style shows its caption when its control has no glyph to show.
  if (auto* control = dynamic_cast<TqxBarButtonControl*>(ALink->GetControl()))
    style = control->GetPaintStyle();
  return style == psCaption || style == psCaptionGlyph;
}

bool TqxBarLargeButton::CanSelectByAccelerator(TqxBarItemLink* ALink) {
  // The inherited check looks at the paint style alone, so a toolbar link also needs ShowCaption,
  // without which no caption is there to carry the accelerator.
  return TqxBarButton::CanSelectByAccelerator(ALink) && (!IsOnToolbar(ALink) || GetShowCaption());
}

void TqxBarButton::PaintStyleChanged() {
  ForEachLinkControl([](TqxBarItemControl* AControl) { AControl->PaintStyleChanged(); }, udPaintStyle);
  Changed(false);
}

TqxBarCustomizationActions TqxBarButton::GetAllowedCustomizationActions() {
  TqxBarCustomizationActions result = TqxBarButtonLikeItem::GetAllowedCustomizationActions() + caChangeButtonPaintStyle;
  if (GetBarManager() != nullptr && GetBarManager()->GetDesigning()) result += caChangeButtonGroup;
  return result;
}

TqxBarItemLinks* TqxBarButton::OwnedItemLinks() {
  return FDropDownMenu != nullptr ? FDropDownMenu->GetItemLinks() : nullptr;
}

bool TqxBarButton::CanContainItem(TqxBarItem* AItem, String& AErrorText) {
  // Without a menu nothing objects: the answer is true and AErrorText stays as it was.
  return FDropDownMenu == nullptr || FDropDownMenu->CanContainItem(AItem, AErrorText);
}

TCustomqxBarControl* TqxBarButton::CreateBarControl() {
  return FDropDownMenu != nullptr ? FDropDownMenu->CreateBarControl() : nullptr;
}

void TqxBarButton::Notification(TComponent* AComponent, TOperation AOperation) {
  TqxBarButtonLikeItem::Notification(AComponent, AOperation);
  // The menu is already being freed, so the pointer is just dropped, without going through
  // SetDropDownMenu.
  if (AOperation == opRemove && AComponent != nullptr && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TqxBarButton::ActionChange(TObject* ASender, bool ACheckDefaults) {
  TqxBarButtonLikeItem::ActionChange(ASender, ACheckDefaults);
  // With ACheckDefaults on, a button that is already down keeps its state; otherwise Checked is
  // taken over. SetDown still applies its own rules, so a button without a checked style ignores a
  // checked action.
  if (auto* action = dynamic_cast<TCustomAction*>(ASender))
    if (!ACheckDefaults || !FDown) SetDown(action->GetChecked());
}

TqxBarLargeButton::TqxBarLargeButton(TComponent* AOwner) : TqxBarButton(AOwner) {
  // These starting values must agree with the defaults declared in the class info, because a
  // property equal to its default is not stored and has to come out right from the constructor.
  // The layout field is set directly, as no bar needs laying out yet.
  FGlyphLayout = glTop;
  SetShowCaption(true);
  FHotGlyph->OnChange = TNotifyEvent(this, &TqxBarLargeButton::HotGlyphChanged);
}

void TqxBarLargeButton::SetHotImageIndex(int AValue) {
  if (FHotImageIndex == AValue) return;
  FHotImageIndex = AValue;
  HotImageChanged();
}

void TqxBarLargeButton::SetAutoGrayScale(bool AValue) {
  if (FAutoGrayScale == AValue) return;
  FAutoGrayScale = AValue;
  if (!IsLoading()) RepaintControls();
}

void TqxBarLargeButton::SyncImageIndex() {
  // FInSyncImageIndex stops the copy from starting again inside itself, and tells SetImageIndex
  // that a change made meanwhile is not the user's own.
  if (!FSyncImageIndex || FInSyncImageIndex) return;
  FInSyncImageIndex = true;
  TqxBarButton::SetImageIndex(GetLargeImageIndex());
  FInSyncImageIndex = false;
}

void TqxBarLargeButton::SetImageIndex(int AValue) {
  // An outside change ends the pairing. After SetLargeImageIndex(4) both are 4; SetImageIndex(2)
  // then leaves 2 and 4, and a later SetLargeImageIndex(5) no longer touches the 2.
  if (!FInSyncImageIndex && !IsLoading()) FSyncImageIndex = false;
  TqxBarButton::SetImageIndex(AValue);
}

void TqxBarLargeButton::SetLargeImageIndex(int AValue) {
  TqxBarButton::SetLargeImageIndex(AValue);
  if (IsLoading()) {
    FSetLargeImageIndex = true;
    // A small image read before keeps the pair following only while both are the same.
    if (FSetImageIndex && FSyncImageIndex) FSyncImageIndex = GetImageIndex() == AValue;
  }
  SyncImageIndex();
}

void TqxBarLargeButton::SetSyncImageIndex(bool AValue) {
  // Recorded even when the value does not change, since ReadImageIndex needs to know whether the
  // setting was read explicitly.
  if (IsLoading()) FSetSyncImageIndex = true;
  if (FSyncImageIndex == AValue) return;
  FSyncImageIndex = AValue;
  SyncImageIndex();
}

void TqxBarLargeButton::DefineProperties(TFiler* AFiler) {
  TqxBarButton::DefineProperties(AFiler);
  // The last argument says whether there is anything to write: while the pair follows the large
  // image, the small index can be derived and is left out.
  AFiler->DefineProperty(u"ImageIndex", TReaderProc(this, &TqxBarLargeButton::ReadImageIndex),
                         TWriterProc(this, &TqxBarLargeButton::WriteImageIndex), !FSyncImageIndex);
}

void TqxBarLargeButton::ReadImageIndex(TReader* AReader) {
  const int value = AReader->ReadInteger();
  // Held over both base setters, so that neither change sets off a sync or ends the pairing.
  FInSyncImageIndex = true;
  TqxBarButton::SetImageIndex(value);
  // An image read before its large one also stands for the large one.
  if (GetLargeImageIndex() == -1 && (FSyncImageIndex || !FSetSyncImageIndex))
    TqxBarButton::SetLargeImageIndex(value);
  FInSyncImageIndex = false;
  FSetImageIndex = true;
}

void TqxBarLargeButton::WriteImageIndex(TWriter* AWriter) { AWriter->WriteInteger(GetImageIndex()); }

void TqxBarLargeButton::Loaded() {
  TqxBarButton::Loaded();
  // These flags describe a single load. Left set, they would make the next load compare against
  // values read in this one.
  FSetImageIndex = false;
  FSetLargeImageIndex = false;
  FSetSyncImageIndex = false;
}

void TqxBarButton::SetDropDownEnabled(bool AValue) {
  if (FDropDownEnabled == AValue) return;
  FDropDownEnabled = AValue;
  if (!IsLoading()) PartsChanged();
}

void TqxBarLargeButton::LargeImageChanged() {
  TqxBarButton::LargeImageChanged();
  // Does nothing while SyncImageIndex is off, so a small image chosen separately survives a new
  // large one.
  SyncImageIndex();
}

void TqxBarLargeButton::SetGlyphLayout(TqxBarGlyphLayout AValue) {
  if (AValue == FGlyphLayout) return;
  FGlyphLayout = AValue;
  if (!IsLoading()) UpdateBars();
}

void TqxBarLargeButton::SetHeight(int AValue) {
  // Zero passes the check, so the default height can be restored after another was set.
  if (AValue < 0 || AValue == FHeight) return;
  FHeight = AValue;
  UpdateBars();
}
