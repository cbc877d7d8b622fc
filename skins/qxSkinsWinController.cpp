#include "skins/qxSkinsWinController.h"

#include <deque>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxControlsWindowProc.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/StrRoutines.h"
#include "skins/qxSkinsForm.h"
#include "skins/qxSkinsLookAndFeelPainter.h"

KX_CLASS_INFO(TqxSkinWinController) {}
KX_CLASS_INFO(TqxSkinWinControllersList) {}
KX_CLASS_INFO(TqxSkinSkinnedControlsControllers) {}

namespace {

TqxSkinSkinnedControlsControllers* skinned_controls_controllers = nullptr;

String class_name_of(HWND AHandle) {
  if (!AHandle) return {};
  char16_t name[256] = {};
  int length = GetClassNameW(AHandle, name, 256);
  return String(name, length > 0 ? std::size_t(length) : 0);
}

} // namespace

TqxSkinSkinnedControlsControllers* qxSkinnedControlsControllers() { return skinned_controls_controllers; }

void detail::set_skinned_controls_controllers(TqxSkinSkinnedControlsControllers* AList) {
  skinned_controls_controllers = AList;
}

// --- the controller ---------------------------------------------------------------------------------

TqxSkinWinController::TqxSkinWinController(HWND AHandle)
    : FHandle(AHandle), FWinControl(AHandle ? FindControl(AHandle) : nullptr), FCreateHandle(AHandle) {}

TqxSkinWinController::~TqxSkinWinController() { kxNilObjectLinks(this); }

void TqxSkinWinController::AfterConstruction() {
  inherited::AfterConstruction();
  BindWindow(FCreateHandle);
}

void TqxSkinWinController::BeforeDestruction() {
  ReleaseDependants();
  StopMouseTracking(this);
  BindWindow(nullptr);
  inherited::BeforeDestruction();
}

HRESULT TqxSkinWinController::QueryInterface(const TGUID& AIID, void** AObj) {
  if (AIID == IkxMouseTrackingCaller::IID) {
    *AObj = static_cast<IkxMouseTrackingCaller*>(this);
    return S_OK;
  }
  return inherited::QueryInterface(AIID, AObj);
}

TqxSkinWinController* TqxSkinWinController::GetMaster() {
  if (!FWinControl || !skinned_controls_controllers) return nullptr;
  TCustomForm* form = GetParentForm(FWinControl);
  if (!form || !form->HandleAllocated()) return nullptr;
  return skinned_controls_controllers->GetControllerByHandle(form->GetHandle());
}

bool TqxSkinWinController::GetCanUseSkin() { return TqxSkinControllersList::CanSkinControl(FWinControl); }

bool TqxSkinWinController::UseSkin() { return FCanUseSkin && GetLookAndFeelPainter() != nullptr; }

void TqxSkinWinController::DefWndProc(TMessage& AMessage) {
  if (FWindowProcObject) FWindowProcObject->DefaultProc(AMessage);
}

void TqxSkinWinController::Hook() {
  Unhook();
  if (!FHandle || !NeedHook()) return;
  TkxWindowProcController* controller = WindowProcControllerInstance();
  if (!controller) return;
  const TWndMethod proc(this, &TqxSkinWinController::WndProc);
  FWindowProcObject = FWinControl ? controller->Add(FWinControl, proc) : controller->Add(FHandle, proc);
}

void TqxSkinWinController::ReleaseDependants() {
  if (skinned_controls_controllers) skinned_controls_controllers->NotifyMasterDestroying(this);
}

void TqxSkinWinController::Unhook() {
  if (!FWindowProcObject) return;
  if (TkxWindowProcController* controller = WindowProcControllerInstance())
    controller->Remove(FWindowProcObject);
  FWindowProcObject = nullptr;
}

void TqxSkinWinController::InvalidateNC() {
  if (FHandle)
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The painter and the answer come through the skin controllers' events, which may destroy the
// window, and this controller with it: nothing more is done then.
void TqxSkinWinController::RefreshController() {
  FMaster = GetMaster();
  detail::object_watch alive(this);
  TqxSkinLookAndFeelPainter* painter = GetSkinPainter();
  if (!alive.alive()) return;
  FLookAndFeelPainter = painter;
  const bool can_use = GetCanUseSkin();
  if (alive.alive()) FCanUseSkin = can_use;
}

void TqxSkinWinController::Update() {
  Hook();
  Refresh();
  RedrawFrame(GetHasGraphicChildren());
}

void TqxSkinWinController::RefreshControllerAndUpdate() {
  detail::object_watch alive(this);
  RefreshController();
  if (alive.alive()) Update();
}

void TqxSkinWinController::RedrawFrame(bool AUpdateNow) {
  if (!FHandle) return;
  UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;
  if (AUpdateNow) flags |= RDW_UPDATENOW;
  RedrawWindow(FHandle, nullptr, nullptr, flags);
}

void TqxSkinWinController::ReleaseWindowForRecreation() {
  Unhook();
  FHandle = nullptr;
}

void TqxSkinWinController::BindWindow(HWND AValue) {
  Unhook();
  FHandle = AValue;
  FWinControl = AValue ? FindControl(AValue) : nullptr;
  Update();
}

TqxSkinLookAndFeelPainter* TqxSkinWinController::GetLookAndFeelPainter() {
  return FMaster ? FMaster->GetLookAndFeelPainter() : FLookAndFeelPainter;
}

bool TqxSkinWinController::GetHasGraphicChildren() const {
  if (!FWinControl) return false;
  for (int i = 0; i < FWinControl->GetControlCount(); ++i)
    if (!FWinControl->GetControl(i)->InheritsFrom(TWinControl::StaticClass())) return true;
  return false;
}

bool TqxSkinWinController::IsMDIChildWindow(HWND AHandle) {
  auto* form = dynamic_cast<TCustomForm*>(FindControl(AHandle));
  return form && form->GetFormStyle() == fsMDIChild;
}

bool TqxSkinWinController::IsMDIClientWindow(HWND AHandle) {
  return AHandle && SameText(class_name_of(AHandle), u"MDICLIENT");
}

bool TqxSkinWinController::IsMessageDlgWindow(HWND AHandle) {
  const String name = class_name_of(AHandle);
  return SameText(name, u"TMessageForm") || SameText(name, u"TForm");
}

bool TqxSkinWinController::IsSkinActive(HWND AHandle) {
  if (!skinned_controls_controllers) return false;
  TqxSkinWinController* controller = skinned_controls_controllers->GetControllerByHandle(AHandle);
  return controller && controller->UseSkin();
}

// --- the lists ---------------------------------------------------------------------------------------

TqxSkinWinController* TqxSkinWinControllersList::GetControllerByControl(TWinControl* AControl) const {
  if (!AControl) return nullptr;
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetWinControl() == AControl) return GetItem(i);
  return nullptr;
}

TqxSkinWinController* TqxSkinWinControllersList::GetControllerByHandle(HWND AHandle) const {
  if (!AHandle) return nullptr;
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetHandle() == AHandle) return GetItem(i);
  return nullptr;
}

// A controller refreshed may see other windows go, and their controllers with them: those listed
// when the refresh began are refreshed while they live.
void TqxSkinWinControllersList::Refresh() {
  std::vector<TqxSkinWinController*> controllers;
  std::deque<detail::object_watch> alive;
  for (int i = 0; i < GetCount(); ++i) {
    controllers.push_back(GetItem(i));
    alive.emplace_back(controllers.back());
  }
  for (std::size_t i = 0; i < controllers.size(); ++i)
    if (alive[i].alive()) controllers[i]->RefreshController();
  for (std::size_t i = 0; i < controllers.size(); ++i)
    if (alive[i].alive()) controllers[i]->Update();
}

void TqxSkinSkinnedControlsControllers::NotifyMasterDestroying(TqxSkinWinController* AMaster) {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetMasterController() == AMaster) GetItem(i)->ClearMaster();
}

void TqxSkinSkinnedControlsControllers::Refresh(TWinControl* AControl) {
  Refresh(GetControllerByControl(AControl));
}

void TqxSkinSkinnedControlsControllers::Refresh(HWND AHandle) { Refresh(GetControllerByHandle(AHandle)); }

void TqxSkinSkinnedControlsControllers::Refresh(TqxSkinWinController* AMaster) {
  if (!AMaster) return;
  TqxSkinWinControllersList list(false);
  list.Add(AMaster);
  for (int i = 0; i < GetCount(); ++i)
    if (GetItem(i)->GetMasterController() == AMaster) list.Add(GetItem(i));
  list.Refresh();
}

// --- the form helper -----------------------------------------------------------------------------------

TCustomForm* TqxSkinFormHelper::GetForm(HWND AHandle) {
  return dynamic_cast<TCustomForm*>(FindControl(AHandle));
}

bool TqxSkinFormHelper::CanUseSkin(TCustomForm* AForm) {
  if (!AForm) return false;
  return !kxMsgHasOwnSkinEngine || AForm->Perform(kxMsgHasOwnSkinEngine, 0, 0) == 0;
}

TCustomForm* TqxSkinFormHelper::GetActiveMDIChild(HWND AHandle) {
  TCustomForm* form = GetForm(AHandle);
  return form ? form->GetActiveMDIChild() : nullptr;
}

TCustomForm* TqxSkinFormHelper::GetZoomedMDIChild(HWND AHandle) {
  TCustomForm* child = GetActiveMDIChild(AHandle);
  return child && child->HandleAllocated() && IsZoomed(child->GetHandle()) ? child : nullptr;
}

int TqxSkinFormHelper::GetClientOffset(HWND AHandle) {
  TCustomForm* form = GetForm(AHandle);
  return form ? form->GetBorderWidth() : 0;
}

bool TqxSkinFormHelper::HasClientEdge(HWND AHandle) {
  return (GetWindowLongW(AHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

bool TqxSkinFormHelper::IsAlphaBlendUsed(HWND AHandle) {
  HWND parent = GetParent(AHandle);
  if (TqxSkinWinController::IsMDIClientWindow(parent)) AHandle = GetParent(parent);
  return (GetWindowLongW(AHandle, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

String qxSkinGetWindowText(HWND AHandle) {
  if (TWinControl* control = FindControl(AHandle)) return control->GetText();
  const int length = GetWindowTextLengthW(AHandle);
  if (length <= 0) return {};
  String text(std::size_t(length) + 1, u'\0');
  text.resize(std::size_t(std::max(0, GetWindowTextW(AHandle, text.data(), length + 1))));
  return text;
}

void qxSkinExcludeOpaqueChildren(TWinControl* AControl, HDC DC) {
  if (!AControl) return;
  for (int i = 0; i < AControl->GetControlCount(); ++i) {
    TControl* child = AControl->GetControl(i);
    if (!child->GetVisible() || !child->GetControlStyle().Contains(csOpaque)) continue;
    const TRect r = child->GetBoundsRect();
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
  }
}
