/*
 * Binds pop-up menus to controls and finds the link that answers a request. Setting a link's
 * control hooks WndProc into that control's message chain; WM_CONTEXTMENU there puts
 * HandleContextPopup in place for the length of the default processing, and that handler ends in
 * ShowPopupAt. The collection is the second way in: it offers a screen point or a shortcut to its
 * links and then to the parent manager. User handlers run in the middle of these paths and may
 * free the link, so members are read afterwards only once a watch says it is alive.
 */
#include "bars/qxBarPopupMenuLinks.h"

#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "controls/kxControls.h"
#include "controls/kxControlsWindowProc.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxCoreClasses.h"

KX_CLASS_INFO(TqxBarPopupMenuLink) {
  using L = TqxBarPopupMenuLink;
  C.Property(u"Control", &L::GetControl, &L::SetControl);
  C.Property(u"PopupMenu", &L::GetPopupMenu, &L::SetPopupMenu);
  // The default repeats the initial value of FProcessChildren in the header; the two have to
  // change together.
  C.Property(u"ProcessChildren", &L::GetProcessChildren, &L::SetProcessChildren).Default(true);
  C.Property(u"OnAction", &L::GetOnAction, &L::SetOnAction);
}

KX_CLASS_INFO(TqxBarPopupMenuLinks) {}

TqxBarPopupMenuLink::~TqxBarPopupMenuLink() {
  // Weak references go nil before the hook is taken out, so code still running above sees the link
  // as gone.
  kxNilObjectLinks(this);
  // Takes the hook out of the control's chain, which would otherwise keep calling into a freed
  // link.
  SetControl(nullptr);
}

TqxBarManager* TqxBarPopupMenuLink::GetBarManager() const {
  auto* links = static_cast<TqxBarPopupMenuLinks*>(GetCollection());
  return links != nullptr ? links->GetBarManager() : nullptr;
}

// Without a manager, or when its owner is not a windowed control, the answer is false, and
// SetControl then stores none.
bool TqxBarPopupMenuLink::LiesOnOwner(TControl* AControl) const {
  TqxBarManager* manager = GetBarManager();
  auto* owner = manager != nullptr ? dynamic_cast<TWinControl*>(manager->GetOwner()) : nullptr;
  if (owner == nullptr) return false;
  if (AControl == owner) return true;
  auto* windowed = dynamic_cast<TWinControl*>(AControl);
  // With both handles made the window tree decides, at any depth. Otherwise, as for a control
  // without a window, the Parent chain is walked.
  if (windowed != nullptr && windowed->HandleAllocated() && owner->HandleAllocated())
    return IsChild(owner->GetHandle(), windowed->GetHandle()) != 0;
  for (TWinControl* parent = AControl->GetParent(); parent != nullptr; parent = parent->GetParent())
    if (parent == owner) return true;
  return false;
}

void TqxBarPopupMenuLink::SetControl(TControl* AValue) {
  // Tested before the comparison with the current control, so a foreign control also unhooks the
  // one held now.
  if (AValue != nullptr && !LiesOnOwner(AValue)) AValue = nullptr;
  if (FControl == AValue) return;
  // Through the control's hook chain, links of one control may go in any order.
  TkxWindowProcController* controller = WindowProcControllerInstance();
  if (FWndProcObject != nullptr && controller != nullptr) controller->Remove(FWndProcObject);
  FWndProcObject = nullptr; // without the controller, its chains are gone already
  FControl = AValue;
  if (FControl == nullptr) return;
  // A collection item is no component and cannot be notified itself; the manager hears of the
  // control's end for it.
  if (TqxBarManager* manager = GetBarManager()) FControl->FreeNotification(manager);
  if (controller != nullptr)
    FWndProcObject = controller->Add(FControl, TWndMethod(this, &TqxBarPopupMenuLink::WndProc));
}

void TqxBarPopupMenuLink::WndProc(TMessage& AMessage) {
  TkxWindowProcLinkedObject* hook = FWndProcObject;
  // The last test catches a request that arrives while this link's handler is already in place.
  // Saving that handler as the previous one would make it call itself without end.
  if (AMessage.Msg != WM_CONTEXTMENU || FControl->GetComponentState().Contains(csDesigning) ||
      FControl->GetOnContextPopup() == TContextPopupEvent(this, &TqxBarPopupMenuLink::HandleContextPopup)) {
    hook->DefaultProc(AMessage);
    return;
  }
  TControl* control = FControl;
  // Two links on one control nest: the inner hook saves the outer link's handler as its previous
  // one. The outer link is thus asked first, and the inner one opens its menu only if AHandled is
  // still false.
  const TContextPopupEvent saved = control->GetOnContextPopup();
  FPrevOnContextPopup = saved;
  control->SetOnContextPopup(TContextPopupEvent(this, &TqxBarPopupMenuLink::HandleContextPopup));
  // An entry of the menu may free the control or this link: only a control that is left gets its
  // handler back, and nothing of the link is read.
  bool controlFreed = false;
  TkxFreeNotificator* watch = NewObject<TkxFreeNotificator>(nullptr);
  watch->SetOnFreeNotification([&controlFreed](TComponent*) { controlFreed = true; });
  watch->AddSender(control);
  auto restore = [&] {
    if (!controlFreed) {
      watch->RemoveSender(control);
      control->SetOnContextPopup(saved);
    }
    watch->Free();
  };
  try {
    hook->DefaultProc(AMessage);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TqxBarPopupMenuLink::HandleContextPopup(TObject* ASender, TPoint AMousePos, bool& AHandled) {
  if (FPrevOnContextPopup) {
    detail::object_watch self(this);
    FPrevOnContextPopup(ASender, AMousePos, AHandled);
    // The control's own handler may free the link or the control: no menu opens for either.
    if (!self.alive() || FControl == nullptr) return;
  }
  // Disabled and windowed children count as hits too. With ProcessChildren off, a point over a
  // child opens nothing here and the request stays unhandled.
  TControl* child = nullptr;
  if (auto* windowed = dynamic_cast<TWinControl*>(FControl))
    child = windowed->ControlAtPos(AMousePos, true, true);
  if (!AHandled && (FProcessChildren || child == nullptr)) AHandled = ShowPopupAt(AMousePos);
}

bool TqxBarPopupMenuLink::ShowPopupAt(const TPoint& APoint) {
  int X = APoint.X;
  int Y = APoint.Y;
  // Both coordinates must be -1 for a keyboard request; (-1, 5) still counts as the mouse. It is
  // settled before OnAction, which may change X and Y.
  const bool clickedByMouse = !(X == -1 && Y == -1);
  bool allowPopup = FPopupMenu != nullptr;
  if (FOnAction) {
    // The handler may free the link or its control: the menu then has nowhere to open.
    detail::object_watch self(this);
    FOnAction(this, X, Y, clickedByMouse, allowPopup);
    if (!self.alive() || FControl == nullptr) return false;
  }
  // The menu is tested again because OnAction may have cleared it or allowed a popup with none
  // bound. In the latter case the result is still true and the request counts as taken.
  if (allowPopup && FPopupMenu != nullptr) {
    TPoint screen = FControl->ClientToScreen(TPoint(X, Y));
    FPopupMenu->Popup(screen.X, screen.Y);
  }
  // Popup may return only after the menu has closed, when the link can be gone, so the result
  // comes from a local.
  return allowPopup;
}

// OnAction works in client coordinates, so the screen point is converted here and back again in
// ShowPopupAt.
bool TqxBarPopupMenuLink::DoAction(HWND, const TPoint& AP) {
  return FControl != nullptr && ShowPopupAt(FControl->ScreenToClient(AP));
}

// No menu is shown: OnAction is asked as for a keyboard request, what it does to X and Y is
// ignored, and the menu's links look for the shortcut.
bool TqxBarPopupMenuLink::DispatchShortCut(TShortCut AShortCut) {
  bool allowPopup = FPopupMenu != nullptr;
  int X = -1;
  int Y = -1;
  if (FOnAction) {
    detail::object_watch self(this);
    FOnAction(this, X, Y, false, allowPopup);
    if (!self.alive()) return false;
  }
  return allowPopup && FPopupMenu != nullptr && FPopupMenu->GetItemLinks()->DispatchShortCut(AShortCut);
}

bool TqxBarPopupMenuLink::ControlContains(HWND AWnd) const {
  auto* windowed = dynamic_cast<TWinControl*>(FControl);
  return windowed != nullptr && windowed->HandleAllocated() && AWnd != nullptr &&
         (windowed->GetHandle() == AWnd || IsChild(windowed->GetHandle(), AWnd));
}

void TqxBarPopupMenuLink::SetPopupMenu(TqxBarPopupMenu* AValue) {
  if (FPopupMenu == AValue) return;
  FPopupMenu = AValue;
  if (FPopupMenu != nullptr)
    if (TqxBarManager* manager = GetBarManager()) FPopupMenu->FreeNotification(manager);
}

// Names missing on this form, and controls that have no window, end up as none. OnAction keeps
// this link's own value.
void TqxBarPopupMenuLink::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarPopupMenuLink*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  TqxBarManager* manager = GetBarManager();
  TComponent* owner = manager != nullptr ? manager->GetOwner() : nullptr;
  TComponent* control = nullptr;
  TComponent* menu = nullptr;
  if (owner != nullptr) {
    if (source->FControl != nullptr) control = owner->FindComponent(source->FControl->GetName());
    if (source->FPopupMenu != nullptr) menu = owner->FindComponent(source->FPopupMenu->GetName());
  }
  SetControl(dynamic_cast<TWinControl*>(control));
  SetPopupMenu(dynamic_cast<TqxBarPopupMenu*>(menu));
  FProcessChildren = source->FProcessChildren;
}

TqxBarPopupMenuLinks::TqxBarPopupMenuLinks(TqxBarManager* ABarManager)
    : TCollection(TqxBarPopupMenuLink::StaticClass()), FBarManager(ABarManager) {}

TPersistent* TqxBarPopupMenuLinks::GetOwner() { return FBarManager; }

bool TqxBarPopupMenuLinks::DoAction(TControl* AControl, HWND AWnd, const TPoint& AP) {
  if (FBarManager != nullptr && FBarManager->GetDesigning()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetControl() == AControl && GetItem(i)->DoAction(AWnd, AP)) return true;
  // A control also contains its own window, so a link that declined in the first pass can be asked
  // again here.
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarPopupMenuLink* link = GetItem(i);
    if (link->GetProcessChildren() && link->ControlContains(AWnd) && link->DoAction(AWnd, AP)) return true;
  }
  TqxBarManager* parent = FBarManager != nullptr ? FBarManager->GetParentBarManager() : nullptr;
  return parent != nullptr && parent->GetPopupMenuLinks()->DoAction(AControl, AWnd, AP);
}

bool TqxBarPopupMenuLinks::IsShortCut(TControl* AControl, TShortCut AShortCut) {
  // A link's OnAction may free the manager, and these links with it, or the control that has the
  // keyboard: the key is taken then, and nothing else is tried with it.
  const bool managed = FBarManager != nullptr;
  const detail::component_watch manager(FBarManager), control(AControl);
  const auto gone = [&] {
    return (managed && !manager.alive()) || (AControl != nullptr && !control.alive());
  };
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItem(i)->GetControl() == AControl && GetItem(i)->DispatchShortCut(AShortCut)) return true;
    // Must come before the loop reads GetCount again, since the collection may have gone with the
    // manager.
    if (gone()) return true;
  }
  auto* windowed = dynamic_cast<TWinControl*>(AControl);
  // A control without a window gives a null handle, which ControlContains refuses, so the second
  // pass then offers nothing.
  HWND wnd = windowed != nullptr && windowed->HandleAllocated() ? windowed->GetHandle() : nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarPopupMenuLink* link = GetItem(i);
    if (link->GetProcessChildren() && link->ControlContains(wnd) && link->DispatchShortCut(AShortCut))
      return true;
    if (gone()) return true;
  }
  TqxBarManager* parent = FBarManager != nullptr ? FBarManager->GetParentBarManager() : nullptr;
  return parent != nullptr && parent->GetPopupMenuLinks()->IsShortCut(AControl, AShortCut);
}
