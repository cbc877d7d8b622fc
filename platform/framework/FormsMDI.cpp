// Multiple-document forms: an fsMDIForm keeps its fsMDIChild forms in a client window of the
// window system's "MDICLIENT" class, which creates, activates and destroys them.

#include "platform/framework/Forms.h"

namespace {

constexpr UINT kFirstChildId = 0xFF00;

HWND mdi_client_of_main_form() {
  TCustomForm* main = Application ? Application->GetMainForm() : nullptr;
  if (!main || main->GetFormStyle() != fsMDIForm) return nullptr;
  main->HandleNeeded();
  return main->GetClientHandle();
}

bool is_control_colour(UINT AMsg) {
  return (AMsg >= WM_CTLCOLORMSGBOX && AMsg <= WM_CTLCOLORSTATIC) ||
         (AMsg >= CN_CTLCOLORMSGBOX && AMsg <= CN_CTLCOLORSTATIC);
}

} // namespace

void TCustomForm::MDIChildParams(TCreateParams& AParams) {
  HWND client = mdi_client_of_main_form();
  if (!client) throw EInvalidOperation(u"Cannot create form. No MDI forms are currently active");
  AParams.Style = (AParams.Style & ~DWORD(WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS;
  if (FVisible) AParams.Style |= WS_VISIBLE;
  AParams.ExStyle |= WS_EX_MDICHILD;
  AParams.WndParent = client;
}

void TCustomForm::CreateWindowHandle(const TCreateParams& AParams) {
  if (FFormStyle == fsMDIChild && !FParent) {
    // The client makes the window; the form takes its handle from the first message as usual.
    MDICREATESTRUCTW create{AParams.WinClassName.c_str(),
                            AParams.Caption.c_str(),
                            nullptr,
                            AParams.X,
                            AParams.Y,
                            AParams.Width,
                            AParams.Height,
                            AParams.Style,
                            reinterpret_cast<LPARAM>(AParams.Param)};
    SendMessageW(AParams.WndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create));
    if (FHandle) FFormState.Include(fsCreatedMDIChild);
    return;
  }
  detail::component_watch self(this);
  TWinControl::CreateWindowHandle(AParams);
  if (!self.alive() || FFormStyle != fsMDIForm || FParent || !FHandle) return;
  CLIENTCREATESTRUCT client{nullptr, kFirstChildId};
  RECT area{};
  ::GetClientRect(FHandle, &area);
  FClientHandle = CreateWindowExW(WS_EX_CLIENTEDGE, u"MDICLIENT", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_CLIPCHILDREN |
                                      WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES,
                                  0, 0, area.right, area.bottom, FHandle, nullptr, nullptr, &client);
}

void TCustomForm::DestroyWindowHandle() {
  if (FFormState.Contains(fsCreatedMDIChild) && FHandle) {
    // The client lets the next child take over before the window goes.
    FControlState.Include(csDestroyingHandle);
    SendMessageW(::GetParent(FHandle), WM_MDIDESTROY, reinterpret_cast<WPARAM>(FHandle), 0);
    FControlState.Exclude(csDestroyingHandle);
    FFormState.Exclude(fsCreatedMDIChild);
  }
  detail::component_watch self(this);
  TWinControl::DestroyWindowHandle();
  if (self.alive()) FClientHandle = nullptr;
}

// The client window fills what the aligned controls leave of the frame.
void TCustomForm::AlignControls(TControl* AControl, TRect& ARect) {
  detail::component_watch self(this);
  TWinControl::AlignControls(AControl, ARect);
  if (self.alive() && FClientHandle)
    SetWindowPos(FClientHandle, HWND_BOTTOM, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(),
                 SWP_NOACTIVATE);
}

void TCustomForm::DefaultHandler(TMessage& AMessage) {
  if (FHandle && !is_control_colour(AMessage.Msg)) {
    if (FClientHandle) {
      // The frame places its client itself (AlignControls), so its size changes skip the frame's default.
      AMessage.Result =
          AMessage.Msg == WM_SIZE
              ? DefWindowProcW(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam)
              : DefFrameProcW(FHandle, FClientHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
      return;
    }
    if (FFormState.Contains(fsCreatedMDIChild)) {
      AMessage.Result = DefMDIChildProcW(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
      return;
    }
  }
  TWinControl::DefaultHandler(AMessage);
}

// The documents' handlers (of the focus moved, of the activation, of the painting the frame's new
// look starts) may free this document or its frame.
void TCustomForm::WMMDIActivate(TMessage& AMessage) {
  detail::component_watch self(this);
  DefaultHandler(AMessage);
  if (!self.alive()) return;
  bool activated = reinterpret_cast<HWND>(AMessage.LParam) == FHandle;
  if (activated && !FActive) {
    FActive = true;
    if (GetActiveWindow() == GetAncestor(FHandle, GA_ROOT)) SetWindowFocus();
    if (!self.alive()) return;
    Perform(CM_ACTIVATE);
  } else if (!activated && FActive) {
    FActive = false;
    Perform(CM_DEACTIVATE);
  }
}

TCustomForm* TCustomForm::GetActiveMDIChild() const {
  if (FFormStyle != fsMDIForm || !FClientHandle) return nullptr;
  auto active = reinterpret_cast<HWND>(SendMessageW(FClientHandle, WM_MDIGETACTIVE, 0, 0));
  return dynamic_cast<TCustomForm*>(FindControl(active));
}
