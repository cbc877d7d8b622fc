/*
 * Shows bar hints through a view info that the window owns. CalcHintRect replaces the previous
 * view info, lets the new one prepare the window and measure itself, and Paint then draws that
 * same object. Preparing also sets the screen-tip flag, which steers painting, placement and the
 * pauses. Hiding the window frees the view info, so each showing needs a fresh CalcHintRect.
 */
#include "bars/qxBarHintWindow.h"

#include <utility>

#include "bars/qxBarHints.h"
#include "bars/qxBarManager.h"
#include "platform/framework/Forms.h"

KX_CLASS_INFO(TqxBarScreenTip) {}
KX_CLASS_INFO(TqxBarCustomHintViewInfo) {}
KX_CLASS_INFO(TqxBarHintViewInfoHelper) {}
KX_CLASS_INFO(TqxBarHintViewInfo) {}
KX_CLASS_INFO(TqxBarScreenTipViewInfo) {}
KX_CLASS_INFO(TqxBarHintWindow) { C.Message(WM_SHOWWINDOW, &TqxBarHintWindow::WMShowWindow); }

void TqxBarCustomHintViewInfo::PrepareHintWindow(TqxBarHintWindow* AWindow) {
  AWindow->SetIsScreenTipWindow(IsScreenTip());
  AWindow->HandleNeeded();
}

void TqxBarHintViewInfoHelper::SelectSystemHintFont(TCanvas* ACanvas) {
  // Without a manager, which CalcHintRect allows, the system hint font is used as well.
  if (FBarManager == nullptr || FBarManager->GetUseSystemFont())
    TqxHintViewInfoHelper::SelectSystemHintFont(ACanvas);
  else
    ACanvas->GetFont()->Assign(FBarManager->GetFont());
}

void TqxBarHintViewInfo::PrepareHintWindow(TqxBarHintWindow* AWindow) {
  TqxBarCustomHintViewInfo::PrepareHintWindow(AWindow);
  // The cast holds because CreateHelper returns a descendant of TqxHintViewInfoHelper; an override
  // must keep to that.
  AWindow->SetCaption(static_cast<TqxHintViewInfoHelper*>(GetHelper())->GetText());
  if (Application != nullptr) AWindow->SetColor(Application->GetHintColor());
}

TqxCustomHintViewInfoHelper* TqxBarHintViewInfo::CreateHelper() {
  return NewObject<TqxBarHintViewInfoHelper>(FBarManager, FHint, FShortCut, FCursorPos);
}

// Only the painter is freed here; the screen tip is left alone.
TqxBarScreenTipViewInfo::~TqxBarScreenTipViewInfo() { FreeAndNil(FPainter); }

TqxCustomHintViewInfoHelper* TqxBarScreenTipViewInfo::CreateHelper() {
  return NewObject<TqxScreenTipViewInfoHelper>(FPainter, FScreenTip, FHint, FShortCut);
}

TqxBarHintWindow::TqxBarHintWindow(TComponent* AOwner) : TkxBaseHintWindow(AOwner) {
  SetColor(clInfoBk);
  FAnimationStyle = kxhaNone;
  FNeedEraseBackground = true;
}

TqxBarHintWindow::~TqxBarHintWindow() { FreeAndNil(FViewInfo); }

TRect TqxBarHintWindow::CalcHintRect(int, const String& AHint, void* AData) {
  FreeAndNil(FViewInfo);
  auto* manager = static_cast<TqxBarManager*>(AData);
  const String shortcut = manager != nullptr ? manager->GetHintShortCut() : String();
  // No manager, no hint object, an object that is no hint source, or a source answering nil all
  // lead to the plain hint below.
  if (auto* source = manager != nullptr ? dynamic_cast<IqxBarHintSource*>(manager->GetHintObject()) : nullptr)
    FViewInfo = source->CreateHintViewInfo(AHint, shortcut);
  if (FViewInfo == nullptr) {
    POINT cursor{};
    GetCursorPos(&cursor);
    FViewInfo = NewObject<TqxBarHintViewInfo>(manager, AHint, shortcut, TPoint(cursor));
  }
  FViewInfo->PrepareHintWindow(this);
  FViewInfo->Calculate(GetCanvas());
  return FViewInfo->GetBoundsRect();
}

int TqxBarHintWindow::ComingHintShowPause(TqxBarManager* AManager, const String& AHint) {
  auto* source = AManager != nullptr ? dynamic_cast<IqxBarHintSource*>(AManager->GetHintObject()) : nullptr;
  bool screen_tip = false;
  if (source != nullptr) {
    String hint = AHint, shortcut;
    if (hint.empty()) source->GetHintText(hint, shortcut);
    // The view info the window would make for it tells which kind the hint is.
    TqxBarCustomHintViewInfo* view_info = source->CreateHintViewInfo(hint, shortcut);
    screen_tip = view_info != nullptr && view_info->IsScreenTip();
    FreeAndNil(view_info);
  }
  // ShowPause reads the flag, so the coming hint's kind is swapped in just for the call. With a
  // plain hint last shown and a screen tip coming, the answer is 900, not 1000, and the flag
  // returns to false.
  const bool was_screen_tip = std::exchange(FIsScreenTipWindow, screen_tip);
  const int pause = ShowPause();
  FIsScreenTipWindow = was_screen_tip;
  return pause;
}

void TqxBarHintWindow::ApplyWindowRegion() {
  // After a successful call the system owns the region, so it is not deleted here.
  SetWindowRgn(GetHandle(), CreateRoundRectRgn(0, 0, GetWidth(), GetHeight(), 2, 2), TRUE);
}

void TqxBarHintWindow::KeepInsideWorkArea(TRect& R) {
  if (FIsScreenTipWindow) {
    R.Right += 1;
    R.Bottom += 1;
  }
  TkxBaseHintWindow::KeepInsideWorkArea(R);
}

void TqxBarHintWindow::Paint() {
  if (!FIsScreenTipWindow) TkxBaseHintWindow::Paint();
  if (FViewInfo != nullptr) FViewInfo->Paint(GetCanvas());
}

void TqxBarHintWindow::WMShowWindow(TMessage& AMessage) {
  // A zero WParam means the window is being hidden.
  if (AMessage.WParam == 0) FreeAndNil(FViewInfo);
  DispatchInherited(StaticClass(), AMessage);
}
