#include "skins/qxSkinsStdControls.h"

#include "controls/kxControlsMouse.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"
#include "skins/qxSkinsLookAndFeelPainter.h"

KX_CLASS_INFO(TqxSkinCustomControlViewInfo) {}
KX_CLASS_INFO(TqxSkinButtonViewInfo) {}
KX_CLASS_INFO(TqxSkinCustomControlPainter) {}
KX_CLASS_INFO(TqxSkinButtonController) {}
KX_CLASS_INFO(TqxSkinPanelController) {}

namespace {

constexpr WORD kUisSet = 1;
constexpr WORD kUisClear = 2;

// Draws the text in the canvas's font and the colour, without filling behind it.
void draw_std_control_text(TCanvas* ACanvas, TFont* AFont, TColor AColor, const String& AText, TRect R,
                           UINT AFlags) {
  ACanvas->GetFont()->Assign(AFont);
  ACanvas->GetFont()->SetColor(AColor);
  ACanvas->GetBrush()->SetStyle(bsClear);
  HDC dc = ACanvas->GetHandle();
  const int mode = SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(AColor));
  RECT r{R.Left, R.Top, R.Right, R.Bottom};
  DrawTextW(dc, AText.c_str(), int(AText.size()), &r, AFlags);
  SetBkMode(dc, mode);
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

// The default look belongs to the focused control when that is a button, else to the default one.
bool is_active_for(const TqxSkinButtonViewInfo* AViewInfo, TWinControl* AFocused) {
  return dynamic_cast<TButton*>(AFocused) ? AFocused == AViewInfo->GetController()->GetWinControl()
                                          : AViewInfo->GetIsDefault();
}

// The panel's windowless children are painted on the controller's DC, as the panel would.
struct TqxSkinPanelChildrenPainter : TWinControl {
  static void Paint(TWinControl* APanel, HDC DC) {
    (APanel->*&TqxSkinPanelChildrenPainter::PaintControls)(DC, nullptr);
  }
};

} // namespace

// --- view infos --------------------------------------------------------------------------------------

TRect TqxSkinCustomControlViewInfo::GetClientRect() const {
  RECT r{};
  if (GetHandle()) GetWindowRect(GetHandle(), &r);
  return TRect(0, 0, r.right - r.left, r.bottom - r.top);
}

bool TqxSkinCustomControlViewInfo::GetIsEnabled() const { return IsWindowEnabled(GetHandle()) != FALSE; }

bool TqxSkinCustomControlViewInfo::GetIsFocused() const { return GetHandle() && GetFocus() == GetHandle(); }

bool TqxSkinCustomControlViewInfo::GetIsMouseAtControl() const {
  POINT p{};
  GetCursorPos(&p);
  return GetHandle() && WindowFromPoint(p) == GetHandle();
}

TqxSkinButtonViewInfo::TqxSkinButtonViewInfo(TqxSkinWinController* AController)
    : TqxSkinCustomControlViewInfo(AController) {
  FCaption = qxSkinGetWindowText(GetHandle());
  FActive = GetIsDefault();
  UpdateState();
}

void TqxSkinButtonViewInfo::SetActive(bool AValue) {
  if (FActive == AValue) return;
  FActive = AValue;
  UpdateState();
}

void TqxSkinButtonViewInfo::FocusChanged(TWinControl* AFocused) { SetActive(is_active_for(this, AFocused)); }

void TqxSkinButtonViewInfo::ReadWindow() {
  FCaption = qxSkinGetWindowText(GetHandle());
  TCustomForm* form = GetParentForm(FController->GetWinControl());
  FActive = is_active_for(this, form ? form->GetActiveControl() : nullptr);
}

bool TqxSkinButtonViewInfo::GetIsDefault() const {
  auto* button = dynamic_cast<TCustomButton*>(FController->GetWinControl());
  return button && button->GetDefault();
}

bool TqxSkinButtonViewInfo::GetIsPressed() const {
  return GetHandle() && (SendMessageW(GetHandle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

bool TqxSkinButtonViewInfo::GetWordWrap() const {
  return GetHandle() && (GetWindowLongW(GetHandle(), GWL_STYLE) & BS_MULTILINE) != 0;
}

void TqxSkinButtonViewInfo::SetState(TkxButtonState AValue) {
  if (!GetIsEnabled()) AValue = kxbsDisabled;
  if (FState == AValue) return;
  FState = AValue;
  if (FController->UseSkin()) FController->RedrawFrame(true);
}

void TqxSkinButtonViewInfo::UpdateState() {
  if (GetIsPressed())
    SetState(kxbsPressed);
  else if (GetIsMouseAtControl())
    SetState(kxbsHot);
  else if (FActive)
    SetState(kxbsDefault);
  else
    SetState(kxbsNormal);
}

// --- the painter -----------------------------------------------------------------------------------------

TqxSkinCustomControlPainter::TqxSkinCustomControlPainter(TqxSkinCustomControlViewInfo* AViewInfo,
                                                         bool ADoubleBuffered)
    : FCanvas(NewObject<TCanvas>()), FDoubleBuffered(ADoubleBuffered), FViewInfo(AViewInfo) {
  FkxCanvas = NewObject<TkxCanvas>(FCanvas);
}

TqxSkinCustomControlPainter::~TqxSkinCustomControlPainter() {
  FreeAndNil(FkxCanvas);
  FreeAndNil(FCanvas);
}

TqxSkinLookAndFeelPainter* TqxSkinCustomControlPainter::GetPainter() const {
  return GetController()->GetLookAndFeelPainter();
}

void TqxSkinCustomControlPainter::BeginPaint(HDC ADC) {
  FNeedRelease = ADC == nullptr;
  FDC = FNeedRelease ? GetDCEx(FViewInfo->GetHandle(), nullptr,
                               DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE)
                     : ADC;
  HDC target = FDC;
  if (FDoubleBuffered) {
    const TRect r = FViewInfo->GetClientRect();
    FMemDC = CreateCompatibleDC(FDC);
    FMemBmp = CreateCompatibleBitmap(FDC, std::max(1, r.Width()), std::max(1, r.Height()));
    FMemOldBmp = SelectObject(FMemDC, FMemBmp);
    target = FMemDC;
  }
  FCanvas->Lock();
  FCanvas->SetHandle(target);
}

void TqxSkinCustomControlPainter::EndPaint() {
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
  if (FMemDC) {
    const TRect r = FViewInfo->GetClientRect();
    BitBlt(FDC, 0, 0, r.Width(), r.Height(), FMemDC, 0, 0, SRCCOPY);
    SelectObject(FMemDC, FMemOldBmp);
    DeleteObject(FMemBmp);
    DeleteDC(FMemDC);
    FMemDC = nullptr;
    FMemBmp = nullptr;
    FMemOldBmp = nullptr;
  }
  if (FNeedRelease) ReleaseDC(FViewInfo->GetHandle(), FDC);
  FDC = nullptr;
  FNeedRelease = false;
}

void TqxSkinCustomControlPainter::DrawBackground() {
  if (TWinControl* control = GetController()->GetWinControl())
    kxPaintParentBackground(control, FkxCanvas, FViewInfo->GetClientRect(), true);
}

void TqxSkinCustomControlPainter::DrawButton(const String& ACaption, const TRect& R, TFont* AFont,
                                             bool AWordWrap, TkxButtonState AState) {
  TqxSkinLookAndFeelPainter* painter = GetPainter();
  if (!painter) return;
  painter->DrawButton(FkxCanvas, R, String(), AState, true, clDefault, clDefault, false, false);
  if (ACaption.empty()) return;
  UINT flags = DT_CENTER | DT_VCENTER;
  flags |= AWordWrap ? DT_WORDBREAK : DT_SINGLELINE;
  TRect text_rect = R;
  if (AWordWrap) {
    // A wrapped caption is centred as a block.
    FCanvas->GetFont()->Assign(AFont);
    RECT m{R.Left, R.Top, R.Right, R.Bottom};
    DrawTextW(FCanvas->GetHandle(), ACaption.c_str(), int(ACaption.size()), &m, flags | DT_CALCRECT);
    const int height = m.bottom - m.top;
    text_rect.Top = R.Top + (R.Height() - height) / 2;
    text_rect.Bottom = text_rect.Top + height;
  }
  draw_std_control_text(FCanvas, AFont, painter->ButtonSymbolColor(AState), ACaption, text_rect, flags);
}

void TqxSkinCustomControlPainter::DrawFocus(const TRect& R) {
  FCanvas->GetBrush()->SetStyle(bsSolid);
  FCanvas->DrawFocusRect(R);
}

// --- the button ------------------------------------------------------------------------------------------

TqxSkinCustomControlViewInfoClass TqxSkinButtonController::GetViewInfoClass() {
  return TqxSkinButtonViewInfo::StaticClass();
}

TqxSkinCustomControlPainter* TqxSkinButtonController::CreatePainter() {
  return NewObject<TqxSkinCustomControlPainter>(FViewInfo, true);
}

void TqxSkinButtonController::UpdateState() {
  if (!GetHandle()) return;
  GetButtonViewInfo()->UpdateState();
  // The cursor's leaving is watched while the button is hot.
  if (GetButtonViewInfo()->GetState() == kxbsHot && FWinControl)
    StartMouseTracking(FWinControl, FWinControl->GetClientRect(), this);
}

void TqxSkinButtonController::Update() {
  inherited::Update();
  if (!GetHandle()) return;
  GetButtonViewInfo()->ReadWindow();
  UpdateState();
}

void TqxSkinButtonController::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == CM_FOCUSCHANGED)
    GetButtonViewInfo()->FocusChanged(reinterpret_cast<TWinControl*>(AMessage.LParam));
  // The button's own handlers run inside: one may free its form, and the engine this controller.
  detail::object_watch alive(this);
  inherited::WndProc(AMessage);
  if (!alive.alive()) return;
  switch (AMessage.Msg) {
  case WM_ENABLE:
  case BM_SETSTATE:
  case WM_MOUSEMOVE:
  case WM_MOUSEHOVER:
  case WM_MOUSELEAVE:
  case CM_MOUSELEAVE:
    UpdateState();
    break;
  case WM_SETTEXT:
    GetButtonViewInfo()->SetCaption(
        AMessage.LParam ? String(reinterpret_cast<const char16_t*>(AMessage.LParam)) : String());
    if (UseSkin()) DrawContent(nullptr);
    break;
  case WM_UPDATEUISTATE:
    if ((LOWORD(AMessage.WParam) == kUisSet || LOWORD(AMessage.WParam) == kUisClear) && UseSkin())
      DrawContent(nullptr);
    break;
  default:
    break;
  }
}

void TqxSkinButtonController::MouseLeave() { UpdateState(); }

void TqxSkinButtonController::DrawContent(HDC DC) {
  TqxSkinButtonViewInfo* view_info = GetButtonViewInfo();
  FPainter->BeginPaint(DC);
  // The parent's paint handler may free the form, and this controller with the button.
  detail::object_watch alive(this);
  FPainter->DrawBackground();
  if (!alive.alive()) return;
  TFont* font = FWinControl ? FWinControl->GetFont() : nullptr;
  TFont fallback;
  FPainter->DrawButton(view_info->GetCaption(), view_info->GetClientRect(), font ? font : &fallback,
                       view_info->GetWordWrap(), view_info->GetState());
  if (view_info->GetIsFocused()) {
    TRect r = view_info->GetClientRect();
    r.Inflate(-4, -4);
    FPainter->DrawFocus(r);
  }
  FPainter->EndPaint();
}

// --- the panel -------------------------------------------------------------------------------------------

void TqxSkinPanelController::WndProc(TMessage& AMessage) {
  if (UseSkin()) {
    if (AMessage.Msg == WM_PRINTCLIENT) {
      if (!HandleWmPrintClient(AMessage)) DefWndProc(AMessage);
      return;
    }
    if (AMessage.Msg == CM_COLORCHANGED) RedrawFrame(false);
    if (AMessage.Msg == KXM_QUERYCLIENTFILL) {
      AMessage.Result = AMessage.LParam ? ClientFill(reinterpret_cast<TkxClientFillQuery*>(AMessage.LParam)->Rect)
                                        : kxcfUnknown;
      return;
    }
  }
  inherited::WndProc(AMessage);
}

LRESULT TqxSkinPanelController::ClientFill(const TRect& ABox) {
  auto* panel = dynamic_cast<TCustomPanel*>(FWinControl);
  TqxSkinLookAndFeelPainter* painter = GetLookAndFeelPainter();
  if (!panel || !painter || FPainting || !panel->GetParentBackground() || !panel->GetText().empty())
    return kxcfUnknown;
  TRect clear = FViewInfo->GetClientRect();
  // The panel paints its window's whole rectangle; one with a frame of its own is printed.
  RECT client{};
  GetClientRect(FViewInfo->GetHandle(), &client);
  if (client.right != clear.Width() || client.bottom != clear.Height()) return kxcfUnknown;
  if (panel->GetBevelOuter() != bvNone || panel->GetBevelInner() != bvNone)
    clear = painter->PanelBordersClearRect(clear);
  if (clear.IsEmpty() || ABox.Left < clear.Left || ABox.Top < clear.Top || ABox.Right > clear.Right ||
      ABox.Bottom > clear.Bottom)
    return kxcfUnknown;
  return kxWindowlessChildIn(panel, ABox) ? kxcfUnknown : kxcfParent;
}

bool TqxSkinPanelController::HandleWmPaint(TMessage& AMessage) {
  if (FPainting) return false;
  FPainting = true;
  detail::object_watch alive(this);
  try {
    inherited::HandleWmPaint(AMessage);
  } catch (...) {
    if (alive.alive()) FPainting = false;
    throw;
  }
  if (alive.alive()) FPainting = false;
  return true;
}

bool TqxSkinPanelController::HandleWmPrintClient(TMessage& AMessage) {
  if (AMessage.Result == 1) return false;
  if ((AMessage.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(FHandle)) return false;
  return HandleWmPaint(AMessage);
}

void TqxSkinPanelController::DrawContent(HDC DC) {
  auto* panel = dynamic_cast<TCustomPanel*>(FWinControl);
  TqxSkinLookAndFeelPainter* painter = GetLookAndFeelPainter();
  if (!panel || !painter) return;
  FPainter->BeginPaint(DC);
  TkxCanvas* canvas = FPainter->GetkxCanvas();
  const TRect r = FViewInfo->GetClientRect();
  canvas->SaveClipRegion();
  if (!panel->GetControlState().Contains(csPaintCopy))
    qxSkinExcludeOpaqueChildren(panel, canvas->GetHandle());
  // The parent's paint handler may free the form, and this controller with the panel.
  detail::object_watch alive(this);
  if (panel->GetParentBackground()) {
    kxPaintParentBackground(panel, canvas, r, false);
    if (!alive.alive()) return;
  } else if (panel->GetColor() == clBtnFace)
    painter->DrawPanelContent(canvas, r, false);
  else
    painter->DrawPanelBackground(canvas, panel, r, panel->GetColor());
  if (panel->GetBevelOuter() != bvNone || panel->GetBevelInner() != bvNone)
    painter->DrawPanelBorders(canvas, r);

  TColor text_color = panel->GetFont()->GetColor();
  if (text_color == clWindowText && painter->PanelTextColor() != clDefault)
    text_color = painter->PanelTextColor();
  UINT flags = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS;
  if (panel->GetAlignment() == taRightJustify)
    flags |= DT_RIGHT;
  else if (panel->GetAlignment() == taCenter)
    flags |= DT_CENTER;
  if (panel->UseRightToLeftReading()) flags |= DT_RTLREADING;
  draw_std_control_text(FPainter->GetCanvas(), panel->GetFont(), text_color, panel->GetText(), r, flags);

  canvas->RestoreClipRegion();
  TqxSkinPanelChildrenPainter::Paint(panel, canvas->GetHandle());
  FPainter->EndPaint();
}
