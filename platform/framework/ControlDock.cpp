// Docking: a control becomes a dock client of a windowed dock site (its child there) and leaves it
// by docking elsewhere or by floating. The site it leaves is asked first and told afterwards; a
// form floats as a window of its own, any other control in a floating dock form.

#include <algorithm>

#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"

// --- the client ----------------------------------------------------------------------------------------

bool TControl::GetFloating() const {
  if (FHostDockSite) return dynamic_cast<TCustomDockForm*>(FHostDockSite) != nullptr;
  return !FParent && dynamic_cast<const TCustomForm*>(this) != nullptr;
}

void TControl::SetHostDockSite(TWinControl* AValue) {
  if (AValue == FHostDockSite) return;
  if (AValue)
    ManualDock(AValue);
  else
    ManualDock(nullptr);
}

bool TControl::ManualDock(TWinControl* ANewDockSite, TControl* ADropControl, TAlign AControlSide) {
  if (!ANewDockSite) {
    TPoint origin{FLeft, FTop};
    if (FParent) origin = FParent->ClientToScreen(origin);
    return ManualFloat(TRect(origin.X, origin.Y, origin.X + GetUndockWidth(), origin.Y + GetUndockHeight()));
  }
  if (FHostDockSite && !FHostDockSite->DoUnDock(ANewDockSite, this)) return false;
  TDragDockObject dockObject(this);
  // Where the control stands now, on the screen; the site takes it from there.
  TPoint origin{FLeft, FTop};
  if (FParent) origin = FParent->ClientToScreen(origin);
  dockObject.SetDockRect(TRect(origin.X, origin.Y, origin.X + FWidth, origin.Y + FHeight));
  dockObject.SetDropAlign(AControlSide);
  dockObject.SetDropOnControl(ADropControl);
  dockObject.SetDragTarget(ANewDockSite);
  ANewDockSite->DockDrop(&dockObject, 0, 0);
  return true;
}

bool TControl::ManualFloat(const TRect& AScreenPos) {
  // The site's OnUnDock may free this control with the site or the form.
  detail::component_watch self(this);
  if (FHostDockSite && !FHostDockSite->DoUnDock(nullptr, this)) return false;
  if (!self.alive()) return false;
  FUndockWidth = AScreenPos.Width();
  FUndockHeight = AScreenPos.Height();
  if (dynamic_cast<TCustomForm*>(this)) {
    Dock(nullptr, AScreenPos);
    return true;
  }
  // The floating window's client area takes the control at its undocked size.
  auto* host = NewObject<TCustomDockForm>(Application);
  host->SetBoundsRect(AScreenPos);
  host->SetClientWidth(AScreenPos.Width());
  host->SetClientHeight(AScreenPos.Height());
  // Taking its new place may raise the control's handlers, which may free it or the window.
  detail::component_watch floating(host);
  Dock(host, TRect(0, 0, AScreenPos.Width(), AScreenPos.Height()));
  if (!self.alive()) {
    if (floating.alive() && host->GetDockClientCount() == 0) host->Release();
    return false;
  }
  if (FVisible && floating.alive()) host->Show();
  return true;
}

// Leaving the parent and taking the new place raise handlers (a form shown or resized, the pages
// of a site changed) that may free this control, either site or the form of all three: the docking
// goes on with those that live.
void TControl::Dock(TWinControl* ANewDockSite, const TRect& ARect) {
  TWinControl* previous = FHostDockSite;
  if (previous != ANewDockSite) {
    if (previous) std::erase(previous->FDockClients, this);
    if (ANewDockSite) ANewDockSite->FDockClients.push_back(this);
  }
  detail::component_watch self(this), site(ANewDockSite), left(previous);
  // Freed before the new site became its host, the control is taken off that site's list here.
  TControl* const client = this;
  const auto finish = [&] {
    if (self.alive())
      FControlState.Exclude(csDocking);
    else if (site.alive())
      std::erase(ANewDockSite->FDockClients, client);
  };
  FControlState.Include(csDocking);
  try {
    TRect r = ARect;
    DoDock(ANewDockSite, r);
    if (self.alive() && previous != ANewDockSite) {
      // The host is a weak link: a site that goes lets go of it (Notification).
      FHostDockSite = site.alive() ? ANewDockSite : nullptr;
      if (FHostDockSite) FHostDockSite->FreeNotification(this);
      if (site.alive()) ANewDockSite->DoAddDockClient(this, r);
      if (self.alive() && !site.alive()) FHostDockSite = nullptr;
      if (self.alive() && left.alive()) previous->Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(ANewDockSite), this);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// A form that leaves its parent shows, and its handlers may free it.
void TControl::DoDock(TWinControl* ANewDockSite, TRect& ARect) {
  detail::component_watch self(this);
  if (!ANewDockSite) SetParent(nullptr);
  if (self.alive()) SetBoundsRect(ARect);
}

void TControl::DoStartDock(TDragObject*& ADragObject) {
  if (FOnStartDock) {
    TDragDockObject* dockObject = dynamic_cast<TDragDockObject*>(ADragObject);
    FOnStartDock(this, dockObject);
    ADragObject = dockObject;
  }
}

void TControl::DoEndDock(TObject* ATarget, int X, int Y) {
  if (FOnEndDock) FOnEndDock(this, ATarget, X, Y);
}

void TControl::SendDockNotification(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!FHostDockSite) return;
  TDockNotifyRec rec{AMsg, AWParam, ALParam};
  FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), &rec);
}

void TDragDockObject::EndDragControl(TObject* ATarget, int X, int Y) {
  if (GetControl()) GetControl()->DoEndDock(ATarget, X, Y);
}

// --- the site ------------------------------------------------------------------------------------------

// Docking raises the client's handlers, which may free this site.
void TWinControl::DockDrop(TDragDockObject* ASource, int X, int Y) {
  detail::component_watch self(this);
  Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(ASource), static_cast<LPARAM>(MAKELONG(X, Y)));
  if (self.alive() && FOnDockDrop) FOnDockDrop(this, ASource, X, Y);
}

void TWinControl::DockOver(TDragDockObject* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  AAccept = true;
  if (FOnDockOver) FOnDockOver(this, ASource, X, Y, AState, AAccept);
}

void TWinControl::GetSiteInfo(TControl* AClient, TRect& AInfluenceRect, TPoint AMousePos, bool& ACanDock) {
  const TPoint origin = ClientToScreen(TPoint(0, 0));
  AInfluenceRect = TRect(origin.X, origin.Y, origin.X + FWidth, origin.Y + FHeight);
  ACanDock = true;
  if (FOnGetSiteInfo) FOnGetSiteInfo(this, AClient, AInfluenceRect, AMousePos, ACanDock);
}

void TWinControl::DoAddDockClient(TControl* AClient, const TRect& ARect) {
  AClient->SetParent(this);
  AClient->SetBoundsRect(ARect);
}

bool TWinControl::DoUnDock(TWinControl* ANewTarget, TControl* AClient) {
  bool allow = true;
  if (FOnUnDock) FOnUnDock(this, AClient, ANewTarget, allow);
  return allow;
}

// The dock rectangle is on the screen; the client lands at its place in this control.
void TWinControl::CMDockClient(TMessage& AMessage) {
  auto* source = reinterpret_cast<TDragDockObject*>(AMessage.WParam);
  AMessage.Result = 0;
  if (!source || !source->GetControl()) return;
  const TRect screen = source->GetDockRect();
  const TPoint topLeft = ScreenToClient(TPoint(screen.Left, screen.Top));
  const TRect dest(topLeft.X, topLeft.Y, topLeft.X + screen.Width(), topLeft.Y + screen.Height());
  detail::component_watch self(this);
  DisableAlign();
  try {
    source->GetControl()->Dock(this, dest);
  } catch (...) {
    if (self.alive()) EnableAlign();
    throw;
  }
  if (!self.alive()) return;
  EnableAlign();
  AMessage.Result = 1;
}

void TWinControl::CMUnDockClient(TMessage& AMessage) {
  DoRemoveDockClient(reinterpret_cast<TControl*>(AMessage.LParam));
  AMessage.Result = 0;
}

// --- the floating dock form -------------------------------------------------------------------------------

KX_CLASS_INFO(TCustomDockForm) {}

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) {
  SetBorderStyle(bsSizeToolWin);
  SetDockSite(true);
}

void TCustomDockForm::DoAddDockClient(TControl* AClient, const TRect& ARect) {
  TCustomForm::DoAddDockClient(AClient, ARect);
  AClient->SetAlign(alClient);
  SetCaption(AClient->GetCaption());
}

void TCustomDockForm::DoRemoveDockClient(TControl* AClient) {
  TCustomForm::DoRemoveDockClient(AClient);
  if (GetDockClientCount() == 0) Release();
}
