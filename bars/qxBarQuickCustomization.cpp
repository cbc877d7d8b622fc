/*
 * Drops a small toolbar down from a toolbar's mark, holding the links that are hidden or cut off
 * and a sub-menu that switches links on and off. The popup shows the links of an internal bar made
 * in InitPopup; FillQuickPopupLinks copies the master's links into it, and the sub-menu is filled
 * when it opens. Each switching entry carries its toolbar link as a pointer in Data, so
 * MasterLinkDestroying must drop such entries before the link goes. Closing first announces the
 * removal, which may run handlers that free the popup, and only then frees what is left.
 */
#include "bars/qxBarQuickCustomization.h"

#include <algorithm>
#include <memory>

#include "bars/qxBarBar.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarPopupControl) {}
KX_CLASS_INFO(TqxBarQuickControl) {}
KX_CLASS_INFO(TqxBarQuickAccessItem) {}
KX_CLASS_INFO(TqxBarQuickAccessSubControl) {}
KX_CLASS_INFO(TqxBarQuickCustItem) {}
KX_CLASS_INFO(TqxBarQuickCustExtButton) {}
KX_CLASS_INFO(TqxCustomQuickCustItemControl) {}
KX_CLASS_INFO(TqxBarQuickCustItemControl) {}
KX_CLASS_INFO(TqxBarQuickCustExtButtonControl) {}

namespace {

// The popup's entries are announced gone before anything of it goes: the handlers may free the
// popup, its toolbar, the manager or the form.
void free_quick_popup(TqxBarPopupControl*& APopup) {
  TqxBarPopupControl* popup = APopup;
  // Cleared before anything is announced, so a handler that closes the popup again finds none and
  // returns.
  APopup = nullptr;
  if (popup == nullptr || popup->IsDestroying()) return;
  if (popup->AnnounceRemoval() && !popup->IsDestroying()) popup->Free();
}

} // namespace

// --- the popup toolbar --------------------------------------------------------------------------------

TqxBarPopupControl::TqxBarPopupControl(TComponent* AOwner)
    : TqxBarControl(AOwner), FInternalItems(std::make_unique<TComponentList>(true)) {}

TqxBarPopupControl::~TqxBarPopupControl() {
  // The list owns its items, so they are freed here while the internal bar and its links still
  // stand.
  FInternalItems.reset();
  // The internal bar goes after the window and the controls that show its links.
  DestroyItemControls();
  if (HandleAllocated()) DestroyHandle();
  if (TqxBarItemLinks* links = GetItemLinks(); links != nullptr && links->GetBarControl() == this)
    links->SetBarControl(nullptr);
  SetItemLinks(nullptr);
  FBar = nullptr;
  if (FInternalBar != nullptr) {
    // Without this the bar's end would call InternalBarDestroyed on a popup that is half gone. A
    // bar already being destroyed is left to finish by itself.
    FInternalBar->SetOnDestroy(TNotifyEvent());
    if (!FInternalBar->GetComponentState().Contains(csDestroying)) FInternalBar->Free();
  }
  FInternalBar = nullptr;
}

// The result tells only whether this popup survived: after false the caller may touch nothing of
// it.
bool TqxBarPopupControl::AnnounceRemoval() {
  const detail::component_watch self(this);
  // The items made for the popup go first, with the entries of their own menus.
  for (int i = FInternalItems->GetCount() - 1; i >= 0; --i) {
    auto* item = dynamic_cast<TqxBarItem*>(FInternalItems->GetItem(i));
    if (TqxBarItemLinks* own = item != nullptr ? item->OwnedItemLinks() : nullptr) own->AnnounceDeletion();
    if (!self.alive()) return false;
    // Handlers may have shortened the list. With i at 4 and two items left, i becomes 2 and the
    // loop's step takes it to 1, the last valid index.
    i = std::min(i, FInternalItems->GetCount());
  }
  if (FInternalBar == nullptr) return true;
  const detail::component_watch bar(FInternalBar);
  // A false from the links skips the bar's own announcement, but the popup may well have survived,
  // so its watch gives the answer.
  if (!FInternalBar->GetItemLinks()->AnnounceDeletion() || !self.alive()) return self.alive();
  if (bar.alive()) FInternalBar->AnnounceDeletion();
  return self.alive();
}

// Runs when the internal bar goes before the popup. The controls showing its links are destroyed
// first, then each pointer to the bar or its links is dropped, which leaves the destructor nothing
// to free twice.
void TqxBarPopupControl::InternalBarDestroyed(TObject*) {
  DestroyItemControls();
  if (TqxBarItemLinks* links = GetItemLinks(); links != nullptr && links->GetBarControl() == this)
    links->SetBarControl(nullptr);
  SetItemLinks(nullptr);
  if (FBar == FInternalBar) FBar = nullptr;
  FInternalBar = nullptr;
}

void TqxBarPopupControl::InitPopup(TCustomqxBarControl* AParentBar, TqxBar* AMasterBar) {
  // The master bar is set first and gives way to the internal bar further down; without a manager
  // or a controller the popup stays with the master.
  SetBar(AMasterBar);
  // The popup stands in no dock, whatever the master's.
  FDockControl = nullptr;
  FMasterBar = AMasterBar;
  SetParentBar(AParentBar);
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr && AMasterBar != nullptr) manager = AMasterBar->GetBarManager();
  if (manager == nullptr) return;
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  if (controller == nullptr) return;
  // OnBarAdd or OnBarVisibleChange of the new bar may free the manager, and this popup with it, or
  // the master bar.
  const detail::component_watch self(this), master(AMasterBar);
  TqxBar* internal = controller->AddInternalBar(manager);
  if (!self.alive() || internal == nullptr) return;
  // GetMasterControl reads FMasterBar later, so a master freed by a handler must not stay in it.
  if (AMasterBar != nullptr && !master.alive()) FMasterBar = nullptr;
  FInternalBar = internal;
  // Hooked up before the popup starts using the bar, so that its end clears FBar and the links
  // here.
  FInternalBar->SetOnDestroy(TNotifyEvent(this, &TqxBarPopupControl::InternalBarDestroyed));
  // A floating window of the internal bar, whatever the master's docking.
  SetBar(FInternalBar);
  FInternalBar->SetUseOwnFont(false);
  TqxBarItemLinks* links = FInternalBar->GetItemLinks();
  links->SetBarControl(this);
  links->SetInternal(true);
  SetItemLinks(links);
}

// xdLeft lines up the right edges, so the popup extends to the left: an owner ending at 300 and a
// width of 120 give X = 180. Otherwise the left edges line up. Both hang below the owner.
void TqxBarPopupControl::CalcPopupPosition(const TSize& ASize, const TRect& AOwnerRect, TPoint& APosition,
                                           TXDirection ADirection) {
  APosition = ADirection == xdLeft ? TPoint(AOwnerRect.Right - ASize.cx, AOwnerRect.Bottom)
                                   : TPoint(AOwnerRect.Left, AOwnerRect.Bottom);
}

// An overflow on the right shifts the popup back: X = 950, width 120 and a work area ending at
// 1000 give 880. An overflow below moves it above the owner: with the owner's top at 760 and a
// height of 100, Y becomes 660. The right edge is tested last, so a popup wider than the area
// sticks out on the left.
void TqxBarPopupControl::CorrectPopupPosition(TPoint& APosition, const TSize& ASize, const TRect& AWorkArea,
                                              const TRect& AOwnerRect) {
  APosition.X = std::max(APosition.X, AWorkArea.Left);
  if (APosition.X + ASize.cx > AWorkArea.Right) APosition.X = AWorkArea.Right - ASize.cx;
  if (APosition.Y + ASize.cy > AWorkArea.Bottom) APosition.Y = AOwnerRect.Top - ASize.cy;
}

// A parent without a mark yields an empty rectangle, which contains no cursor position.
void TqxBarPopupControl::GetOwnerMarkScreenRect(TRect& ARect) {
  auto* owner = dynamic_cast<TqxBarControl*>(GetParentBar());
  ARect = owner != nullptr && owner->HasMark() ? owner->GetMarkScreenRect() : TRect();
}

void TqxBarPopupControl::CloseUp() {
  if (FOnCloseUp) FOnCloseUp(this);
  // A popup held by its parent toolbar goes through that toolbar, so that the mark's state and
  // FQuickPopup follow; one that is not held frees itself below.
  if (auto* owner = dynamic_cast<TqxBarControl*>(GetParentBar()); owner != nullptr && owner->GetQuickPopup() == this) {
    // The change of state may already have freed this popup, hence the test of the bare pointer
    // before the owner is asked to close it.
    owner->SetMarkState(msNone);
    // Customizing keeps the mark as it is: the popup goes all the same.
    if (qxBarIsLiveBarControl(this) && owner->GetQuickPopup() == this) owner->CloseQuickCustomizationPopup();
    return;
  }
  if (!IsDestroying() && AnnounceRemoval() && !IsDestroying()) Free();
}

// Drops what still refers to ALink: the copies in the popup by their original link, and the
// switching entries by the pointer in their Data. A leftover entry would read a freed link at its
// next paint or click. The link loops run backwards because Free takes links out of the lists.
void TqxBarPopupControl::MasterLinkDestroying(TqxBarItemLink* ALink) {
  if (TqxBarItemLinks* links = GetItemLinks())
    for (int i = links->GetCount() - 1; i >= 0; --i)
      if (links->LinkAt(i)->GetOriginalItemLink() == ALink) links->LinkAt(i)->Free();
  for (int i = 0; i < FInternalItems->GetCount(); ++i)
    if (auto* item = dynamic_cast<TqxBarQuickCustItem*>(FInternalItems->GetItem(i)))
      for (int j = item->GetLinkCount() - 1; j >= 0; --j)
        if (item->GetLink(j)->GetData() == reinterpret_cast<std::intptr_t>(ALink)) item->GetLink(j)->Free();
}

void TqxBarPopupControl::PopupEx(const TRect& AOwnerRect, TXDirection APopupDirection) {
  HandleNeeded();
  // The links came after the window: their controls are made now, before the popup is measured.
  RecreateItemControls();
  TSize size;
  GetPopupSize(size);
  TPoint position;
  CalcPopupPosition(size, AOwnerRect, position, APopupDirection);
  // The work area is looked up at the wanted position rather than at the owner, and the correction
  // then keeps to that area.
  const TRect work = qxBarWorkAreaAt(position);
  CorrectPopupPosition(position, size, work, AOwnerRect);
  // The popup's place is its own, not its internal bar's.
  InternalLock();
  SetWindowPos(GetHandle(), nullptr, position.X, position.Y, size.cx, size.cy, SWP_NOACTIVATE);
  InternalUnlock();
  RepaintBar();
  // Shown without activation, so the focus stays where it was.
  ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
}

void TqxBarPopupControl::BeforeCaptionButtonClick() {
  if (IsPopupLike()) CloseUp();
}

void TqxBarPopupControl::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_NCHITTEST:
    // The base answers first; its non-client results are then turned into a plain border, on which
    // Windows starts no move or sizing.
    TqxBarControl::WndProc(AMessage);
    // Its frame neither moves, sizes nor closes the popup.
    if (AMessage.Result != HTCLIENT) AMessage.Result = HTBORDER;
    FHitTest = HTCLIENT;
    return;
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
    // Its frame is only a border: a press there leaves the popup open.
    AMessage.Result = 0;
    return;
  case WM_WINDOWPOSCHANGED: {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(AMessage.LParam);
    // Read before the base handles the message, since the popup may be gone afterwards. ShowWindow
    // with SW_HIDE arrives with this flag, so hiding the window counts as closing the popup.
    const bool hidden = pos != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0;
    TqxBarControl::WndProc(AMessage);
    if (hidden && !IsDestroying() && IsPopupLike() && qxBarIsLiveBarControl(this)) CloseUp();
    return;
  }
  default:
    break;
  }
  TqxBarControl::WndProc(AMessage);
}

void TqxBarPopupControl::DoHideAll(TqxBarCloseUpReason AReason) {
  // The base call may free the popup; the weak link tells before a member is touched.
  TkxObjectLink* self = kxNewObjectLink(this);
  TqxBarControl::DoHideAll(AReason);
  const bool alive = self->Ref != nullptr;
  kxFreeObjectLink(self);
  if (!alive || IsDestroying() || !IsPopupLike()) return;
  // The press on the mark that closes the popup must not open it again.
  if (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0) {
    // GetAsyncKeyState reports the physical buttons, hence the swap test above; a negative value
    // means the button is down now.
    TRect mark;
    GetOwnerMarkScreenRect(mark);
    POINT cursor{};
    GetCursorPos(&cursor);
    if (mark.Contains(TPoint(cursor.x, cursor.y)) && GetParentBar() != nullptr)
      GetParentBar()->IgnoreNextMouseClick();
  }
  CloseUp();
}

// Another bar selected an item meanwhile: the popup goes when that selection is still elsewhere.
void TqxBarPopupControl::HidingTimerElapsed() {
  TqxBarManager* manager = GetBarManager();
  TqxBarItemControl* selected = manager != nullptr ? manager->GetSelectedItem() : nullptr;
  // With nothing selected, or with one of its own items selected, the popup stays open.
  if (selected != nullptr && selected->GetParent() != this) CloseUp();
}

// --- the mark's popup -------------------------------------------------------------------------------

HBRUSH TqxBarQuickControl::GetToolbarBrush() {
  TqxBarPainter* painter = Painter();
  return painter != nullptr ? painter->BarToolbarBrushEx2(this) : nullptr;
}

void TqxBarQuickControl::InitPopup(TCustomqxBarControl* AParentBar, TqxBar* AMasterBar) {
  const detail::component_watch self(this);
  TqxBarPopupControl::InitPopup(AParentBar, AMasterBar);
  // The base runs handlers while it makes the internal bar, and one of them may have freed this
  // popup.
  if (!self.alive()) return;
  // The bounds are the mark's, not the whole toolbar's.
  if (TqxBarControl* master = GetMasterControl()) SetOwnerBounds(master->GetMarkScreenRect());
  SetOwnerControl(GetMasterControl());
}

// Goes by FMasterBar because FBar is the popup's internal bar after InitPopup. It is looked up at
// each call and is null while the master has no toolbar control.
TqxBarControl* TqxBarQuickControl::GetMasterControl() {
  return FMasterBar != nullptr ? dynamic_cast<TqxBarControl*>(FMasterBar->GetControl()) : nullptr;
}

bool TqxBarQuickControl::IsBesideVerticalMaster() {
  TqxBarControl* master = GetMasterControl();
  return master != nullptr && master->IsRealVertical();
}

// The frame is added to the measured content: 100 by 60 with offsets of 3 on each side gives 106
// by 66. Without a painter or a bar the content size stands alone.
void TqxBarQuickControl::GetPopupSize(TSize& ASize) {
  CalcSizeForWidth(dsNone, 0, ASize);
  if (TqxBarPainter* painter = Painter(); painter != nullptr && FBar != nullptr) {
    const TRect offsets = painter->GetToolbarContentOffsets(FBar, dsNone, false);
    ASize.cx += offsets.Left + offsets.Right;
    ASize.cy += offsets.Top + offsets.Bottom;
  }
}

void TqxBarQuickControl::CalcPopupPosition(const TSize& ASize, const TRect& AOwnerRect, TPoint& APosition,
                                           TXDirection ADirection) {
  // Beside a vertical toolbar the popup opens to the right of the mark, with their tops level.
  if (IsBesideVerticalMaster())
    APosition = TPoint(AOwnerRect.Right, AOwnerRect.Top);
  else
    TqxBarPopupControl::CalcPopupPosition(ASize, AOwnerRect, APosition, ADirection);
}

void TqxBarQuickControl::CorrectPopupPosition(TPoint& APosition, const TSize& ASize, const TRect& AWorkArea,
                                              const TRect& AOwnerRect) {
  if (!IsBesideVerticalMaster()) {
    TqxBarPopupControl::CorrectPopupPosition(APosition, ASize, AWorkArea, AOwnerRect);
    return;
  }
  // No room on the right puts the popup on the mark's other side: a mark from 980 to 1000, a width
  // of 120 and an area ending at 1024 give X = 860.
  if (APosition.X + ASize.cx > AWorkArea.Right) APosition.X = AOwnerRect.Left - ASize.cx;
  // The top limit is applied last, so a popup taller than the work area keeps its upper end in
  // view.
  APosition.Y = std::max(std::min(APosition.Y, AWorkArea.Bottom - ASize.cy), AWorkArea.Top);
}

void TqxBarQuickControl::Popup(const TRect& AOwnerRect) {
  TqxBarControl* master = GetMasterControl();
  TqxBarPainter* painter = Painter();
  // The popup extends to the left unless the master floats, or is missing, and the painter asks
  // for the other side.
  TXDirection direction = xdLeft;
  if ((master == nullptr || master->GetDockingStyle() == dsNone) && painter != nullptr &&
      painter->IsQuickControlPopupOnRight())
    direction = xdRight;
  PopupEx(AOwnerRect, direction);
}

void TqxBarQuickControl::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_RBUTTONDOWN:
    // No customize popup here.
    AMessage.Result = DefWindowProcW(GetHandle(), AMessage.Msg, AMessage.WParam, AMessage.LParam);
    return;
  case WM_NCPAINT:
    // The frame is painted first and the link to the owner drawn over it. That needs a window DC,
    // as a client DC does not reach the frame.
    TqxBarPopupControl::WndProc(AMessage);
    if (HandleAllocated())
      if (TqxBarPainter* painter = Painter()) {
        HDC dc = GetWindowDC(GetHandle());
        painter->BarDrawOwnerLink(this, dc);
        ReleaseDC(GetHandle(), dc);
      }
    return;
  default:
    break;
  }
  TqxBarPopupControl::WndProc(AMessage);
}

// --- the toolbar's side -----------------------------------------------------------------------------

bool TqxBarControl::ShowQuickCustomizationPopup() {
  // The manager's handlers raised as the old popup goes, or as the new one is filled, may free
  // this bar.
  const detail::component_watch self(this);
  CloseQuickCustomizationPopup();
  if (!self.alive()) return false;
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  if (controller == nullptr) return false;
  TRect mark = GetMarkScreenRect();
  controller->ShowQuickControl(this, mark);
  // Success is read from FQuickPopup, since the call itself reports nothing and the popup may have
  // been closed again meanwhile.
  return self.alive() && FQuickPopup != nullptr;
}

void TqxBarControl::CloseQuickCustomizationPopup() { free_quick_popup(FQuickPopup); }

TClassOf<TqxBarPopupControl> TqxBarControl::GetQuickControlClass() { return TqxBarQuickControl::StaticClass(); }

bool TqxBarControl::CanQuickCustomize() { return FBar != nullptr && FBar->GetAllowQuickCustomizing(); }

void TqxBarControl::FillQuickPopupLinks(TqxBarPopupControl* APopup) {
  TqxBarItemLinks* links = GetItemLinks();
  TqxBarItemLinks* target = APopup->GetItemLinks();
  if (links == nullptr || target == nullptr) return;
  // Walks the links that can be visible and copies those the user cannot reach on the toolbar: the
  // ones without a visible index and the ones whose rectangle is empty.
  for (int i = 0; i < links->GetCanVisibleItemCount(); ++i) {
    TqxBarItemLink* link = links->CanVisibleItemAt(i);
    const bool shown = link->GetVisibleIndex() >= 0;
    // A shown link that has no control yet has no rectangle to judge by and does not count as cut
    // off.
    const bool truncated = link->GetControl() != nullptr && link->GetItemRect().IsEmpty();
    if (shown && !truncated) continue;
    TqxBarItemLink* copy = target->Add();
    copy->Assign(link);
    // Ties the copy to its source, by which MasterLinkDestroying finds it when the source goes.
    copy->SetOriginalItemLink(link);
  }
  if (CanQuickCustomize()) AddQuickAccessItem(APopup);
}

void TqxBarControl::AddQuickAccessItem(TqxBarPopupControl* APopup) {
  TqxBarItemLinks* target = APopup->GetItemLinks();
  if (target == nullptr) return;
  TqxBarItemLink* link = nullptr;
  {
    // The guard lasts until the item has been handed over as internal, so it covers the creation
    // and the registration together.
    const TqxBarUnreportedItems unreported(target->GetBarManager());
    link = target->AddItemOfClass(TqxBarQuickAccessItem::StaticClass(), nullptr);
    if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
      controller->AddInternalItem(link->GetItem(), APopup->GetInternalItems());
  }
  TqxBarItem* item = link->GetItem();
  item->SetCaption(kxTranslatedResString(&qxSBAR_ADDREMOVEBUTTONS));
  // An entry without a glyph: its caption says what it is.
  item->SetShowCaption(true);
  // Sets the entry apart from the copied links above it.
  link->SetBeginGroup(true);
  // The sub-menu is filled at each opening, so it shows the links as they are then. The cast holds
  // because the item was created with this very class.
  static_cast<TqxBarQuickAccessItem*>(item)->SetOnPopup(TNotifyEvent(this, &TqxBarControl::FillQuickAccessSubMenu));
}

void TqxBarControl::FillQuickAccessSubMenu(TObject* AItem) {
  auto* entry = dynamic_cast<TqxBarQuickAccessItem*>(AItem);
  if (entry == nullptr) return;
  // The entries of an earlier opening go first; otherwise they would pile up with each one.
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->FreeLinkedItems(entry->GetItemLinks());
  // The entries are announced once the menu is filled.
  TqxBarItemLinks* links = entry->GetItemLinks();
  // Must be paired with the release below, or the entries would stay unannounced.
  links->HoldAnnouncements();
  FillQuickCustomizeLinks(links);
  links->ReleaseAnnouncements();
}

void TqxBarControl::FillQuickCustomizeLinks(TqxBarItemLinks* ALinks) {
  TqxBarItemLinks* links = GetItemLinks();
  TqxBarManager* manager = GetBarManager();
  if (links == nullptr || manager == nullptr) return;
  // The entries live as long as the popup does.
  TComponentList* list = FQuickPopup != nullptr ? FQuickPopup->GetInternalItems() : nullptr;
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  // One item serves all the switching entries: each is a further link to it, told apart only by
  // the toolbar link in its Data.
  TqxBarQuickCustItem* item = nullptr;
  {
    const TqxBarUnreportedItems unreported(manager);
    item = NewObject<TqxBarQuickCustItem>(manager->GetOwner());
    if (controller != nullptr) controller->AddInternalItem(item, list);
  }
  // Runs over the available links, so hidden ones get an entry too and can be switched on again.
  for (int i = 0; i < links->GetAvailableItemCount(); ++i) {
    TqxBarItemLink* link = links->AvailableItemAt(i);
    // A link without a control cannot be asked and is kept.
    if (link->GetControl() != nullptr && !link->GetControl()->IsCustomizable()) continue;
    ALinks->Add(item)->SetData(reinterpret_cast<std::intptr_t>(link));
  }
  // Without a controller the menu holds just the switching entries.
  if (controller == nullptr) return;
  // The controller keeps these two: their menu is gone by the time they are clicked.
  const bool reset = manager->CanResetBars() && FBar != nullptr && FBar->CanReset();
  if (reset) {
    // By the time the entry is clicked a handler may have freed this toolbar: the entry then resets
    // nothing.
    const std::shared_ptr<TkxObjectLink> toolbar(kxNewObjectLink(this), &kxFreeObjectLink);
    controller->AddInternalItem(ALinks, TqxBarQuickCustExtButton::StaticClass(),
                                kxTranslatedResString(&qxSBAR_RESETTOOLBAR), TNotifyEvent([toolbar](TObject*) {
                                  if (auto* control = static_cast<TqxBarControl*>(toolbar->Ref))
                                    control->ResetBar(nullptr);
                                }),
                                0, true);
  }
  // The last argument is true for whichever of the two entries comes first: the reset entry passes
  // true itself, and this one does so only when there is no reset entry.
  controller->AddCustomizeItem(ALinks, TqxBarQuickCustExtButton::StaticClass(), !reset);
}

void TqxBarControl::ResetBar(TObject*) {
  if (FBar != nullptr) FBar->ResetWithConfirmation();
}

// --- the entries ------------------------------------------------------------------------------------

TqxBarQuickAccessItem::TqxBarQuickAccessItem(TComponent* AOwner) : TqxBarSubItem(AOwner) { SetIsInternal(true); }

// Gives the entry a sub-menu window of its own class, in place of the one a plain sub-item would
// make.
TCustomqxBarControl* TqxBarQuickAccessItem::CreateBarControl() {
  return NewObject<TqxBarQuickAccessSubControl>(GetBarManager());
}

// Flips the visibility of the toolbar link behind the clicked entry. Without a clicked link, or
// once that toolbar link is gone, only the ordinary click happens.
void TqxBarQuickCustItem::DoClick() {
  TqxBarItemLink* clicked = GetClickItemLink();
  // The click's handlers may take the toolbar link away.
  TkxObjectLink* represented =
      kxNewObjectLink(clicked != nullptr ? reinterpret_cast<TqxBarItemLink*>(clicked->GetData()) : nullptr);
  // The click's handlers run before the flip and so still see the old visibility.
  TqxBarButton::DoClick();
  if (auto* link = represented != nullptr ? static_cast<TqxBarItemLink*>(represented->Ref) : nullptr)
    link->SetVisible(!link->GetVisible());
  kxFreeObjectLink(represented);
}

// Draws in layers: the frame, the check square's background, the button's own content, the check,
// and last the selected frame, which must lie over the others. Changing the order would let the
// background fill cover the check.
void TqxCustomQuickCustItemControl::DrawContent(const TRect& ARect, TqxBarPaintType APaintType) {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr || FDrawParams->Canvas == nullptr) return;
  HDC dc = FDrawParams->Canvas->GetHandle();
  const bool selected = FDrawParams->DrawSelected;
  TRect content = ARect;
  TRect check = ARect;
  painter->DrawQuickCustItemFrame(this, dc, selected, content, check);
  // The square is the entry's own: an entry without a check shows the item's background there.
  if (HBRUSH brush = FParent != nullptr && FParent->FBkBrush != nullptr ? FParent->FBkBrush
                                                                        : GetSysColorBrush(COLOR_MENU))
    FillRect(dc, check.AsRECT(), brush);
  TqxBarButtonControl::DrawContent(content, APaintType);
  DrawCheck(dc, check, selected);
  painter->DrawQuickCustItemFrameSelected(this, dc, selected, content, check);
}

// Adds a square as wide as the entry is high for the check: a width of 120 and a height of 22 give
// 142.
int TqxCustomQuickCustItemControl::GetWidth() { return TqxBarButtonControl::GetWidth() + GetHeight(); }

// Data holds a plain pointer with no guard of its own; it stays valid because MasterLinkDestroying
// frees the entry along with the toolbar link. The getters below fall back to the entry's own
// values when it is null.
TqxBarItemLink* TqxBarQuickCustItemControl::GetRepresentedLink() {
  return FItemLink != nullptr ? reinterpret_cast<TqxBarItemLink*>(FItemLink->GetData()) : nullptr;
}

// Caption and glyph come from the link rather than its item, so the entry looks as the link does
// on the toolbar.
String TqxBarQuickCustItemControl::GetCaption() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr ? link->GetCaption() : TqxCustomQuickCustItemControl::GetCaption();
}

TBitmap* TqxBarQuickCustItemControl::GetGlyph() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr ? link->GetGlyph() : TqxCustomQuickCustItemControl::GetGlyph();
}

// The image index belongs to the link's item, which may be missing; the entry's own index is used
// then.
int TqxBarQuickCustItemControl::GetImageIndex() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr && link->GetItem() != nullptr ? link->GetItem()->GetImageIndex()
                                                       : TqxCustomQuickCustItemControl::GetImageIndex();
}

TBitmap* TqxBarQuickCustItemControl::GetLargeGlyph() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr && link->GetItem() != nullptr ? link->GetItem()->GetLargeGlyph()
                                                       : TqxCustomQuickCustItemControl::GetLargeGlyph();
}

int TqxBarQuickCustItemControl::GetLargeImageIndex() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr && link->GetItem() != nullptr ? link->GetItem()->GetLargeImageIndex()
                                                       : TqxCustomQuickCustItemControl::GetLargeImageIndex();
}

String TqxBarQuickCustItemControl::GetHint() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr && link->GetItem() != nullptr ? link->GetItem()->GetHint()
                                                       : TqxCustomQuickCustItemControl::GetHint();
}

// Gives the represented item's shortcut, since the item shared by the entries stands for no single
// command.
TShortCut TqxBarQuickCustItemControl::GetShortCutValue() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr && link->GetItem() != nullptr ? link->GetItem()->GetShortCut()
                                                       : TqxCustomQuickCustItemControl::GetShortCutValue();
}

// An image index means something only in the image lists of the manager it belongs to, so this has
// to follow the same item as GetImageIndex.
TqxBarManager* TqxBarQuickCustItemControl::GetImagesManager() {
  TqxBarItemLink* link = GetRepresentedLink();
  return link != nullptr && link->GetItem() != nullptr ? link->GetItem()->GetBarManager()
                                                       : TqxCustomQuickCustItemControl::GetImagesManager();
}

// The click may close the menu and free this control. If it is left, it repaints to show the new
// state of the check.
void TqxBarQuickCustItemControl::PerformClick(bool AByMouse) {
  TkxObjectLink* self = kxNewObjectLink(this);
  TqxCustomQuickCustItemControl::PerformClick(AByMouse);
  const bool alive = self->Ref != nullptr;
  kxFreeObjectLink(self);
  if (alive) Repaint();
}

// The check mirrors the Visible value of the toolbar link; without a link the square keeps the
// plain background drawn before.
void TqxBarQuickCustItemControl::DrawCheck(HDC ADC, const TRect& ARect, bool ASelected) {
  TqxBarPainter* painter = GetPainter();
  TqxBarItemLink* link = GetRepresentedLink();
  if (painter == nullptr || link == nullptr) return;
  painter->DrawGlyph(this, ADC, false, link->GetVisible(), ASelected, ptMenu, ARect);
}

// Moves the text by the entry's height, the same amount GetWidth adds for the check square: a base
// offset of 4 and a height of 22 give 26.
int TqxBarQuickCustExtButtonControl::GetTextAreaOffset() {
  return TqxCustomQuickCustItemControl::GetTextAreaOffset() + GetHeight();
}
