#include "skins/qxSkinsFormController.h"

#include "controls/kxControlsWindowProc.h"
#include "platform/framework/TypInfo.h"
#include "skins/qxSkinsForm.h"
#include "skins/qxSkinsStdControls.h"

KX_CLASS_INFO(TqxSkinCustomController) {}
KX_CLASS_INFO(TqxSkinCustomFormController) {}
KX_CLASS_INFO(TqxSkinFormController) {}
KX_CLASS_INFO(TqxSkinMDIClientController) {}
KX_CLASS_INFO(TqxSkinFrameController) {}

// --- child windows painted by their controller ---------------------------------------------------------

TqxSkinCustomController::TqxSkinCustomController(HWND AHandle) : TqxSkinWinController(AHandle) {}

TqxSkinCustomController::~TqxSkinCustomController() {
  FreeAndNil(FPainter);
  FreeAndNil(FViewInfo);
}

// The view info and the painter exist before the window is bound.
void TqxSkinCustomController::AfterConstruction() {
  FViewInfo = GetViewInfoClass().Create(this);
  FPainter = CreatePainter();
  inherited::AfterConstruction();
}

TqxSkinCustomControlViewInfoClass TqxSkinCustomController::GetViewInfoClass() {
  return TqxSkinCustomControlViewInfo::StaticClass();
}

TqxSkinCustomControlPainter* TqxSkinCustomController::CreatePainter() {
  return NewObject<TqxSkinCustomControlPainter>(FViewInfo, false);
}

void TqxSkinCustomController::WndProc(TMessage& AMessage) {
  bool done = false;
  if (UseSkin()) {
    if (AMessage.Msg == WM_PAINT)
      done = HandleWmPaint(AMessage);
    else if (AMessage.Msg == WM_ERASEBKGND)
      done = HandleWmEraseBkgnd(AMessage);
  }
  if (!done) DefWndProc(AMessage);
}

void TqxSkinCustomController::DrawBackground(HDC DC) {
  if (!FPainter) return;
  FPainter->BeginPaint(DC);
  FPainter->DrawBackground();
  FPainter->EndPaint();
}

bool TqxSkinCustomController::HandleWmEraseBkgnd(TMessage& AMessage) {
  AMessage.Result = 1;
  return true;
}

bool TqxSkinCustomController::HandleWmPaint(TMessage& AMessage) {
  if (AMessage.WParam) {
    DrawContent(reinterpret_cast<HDC>(AMessage.WParam));
  } else {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(FHandle, &paint);
    DrawContent(dc);
    EndPaint(FHandle, &paint);
  }
  AMessage.Result = 0;
  return true;
}

// --- top-level windows ---------------------------------------------------------------------------------

void TqxSkinCustomFormController::DefWndProc(TMessage& AMessage) {
  if (FSkinForm)
    FSkinForm->InheritedWndProc(AMessage);
  else
    inherited::DefWndProc(AMessage);
}

void TqxSkinCustomFormController::WndProc(TMessage& AMessage) { DefWndProc(AMessage); }

TCustomForm* TqxSkinCustomFormController::GetForm() const {
  if (FSkinForm) return FSkinForm;
  return TqxSkinFormHelper::GetForm(FHandle);
}

TqxSkinFormController* TqxSkinFormController::CreateEx(TqxSkinForm* ASkinForm) {
  auto* controller = new TqxSkinFormController(ASkinForm->GetHandle());
  controller->FSkinForm = ASkinForm;
  try {
    controller->AfterConstruction();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

TqxSkinLookAndFeelPainter* TqxSkinFormController::GetSkinPainter() {
  return TqxSkinControllersList::CanSkinForm(GetForm());
}

bool TqxSkinFormController::GetCanUseSkin() { return TqxSkinFormHelper::CanUseSkin(GetForm()); }

TqxSkinWinController* TqxSkinMDIClientController::GetMaster() {
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  return list && FHandle ? list->GetControllerByHandle(GetParent(FHandle)) : nullptr;
}

bool TqxSkinMDIClientController::UseSkin() { return inherited::UseSkin() && FMaster && FMaster->UseSkin(); }
