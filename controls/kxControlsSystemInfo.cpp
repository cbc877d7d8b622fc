/*
 * Caches two Windows settings, the drop-shadow flag and the non-client metrics, at construction
 * and again when WM_SETTINGCHANGE names the matching SPI_SET code. Both refreshes go through
 * GetParameter, and the listeners are called after the refresh, so they read current values.
 */
#include "controls/kxControlsSystemInfo.h"

#include <algorithm>

#include "foundation/qxCore.h"

KX_CLASS_INFO(TqxSystemInfo) {}

TqxSystemInfo::TqxSystemInfo() {
  UpdateDropShadow();
  UpdateNonClientMetrics();
}

TqxSystemInfo::~TqxSystemInfo() = default;

// A listener added twice is called twice, and each RemoveListener takes out one entry.
void TqxSystemInfo::AddListener(IqxSystemInfoListener* AListener) {
  if (AListener) FListeners.push_back(AListener);
}

void TqxSystemInfo::RemoveListener(IqxSystemInfoListener* AListener) {
  auto it = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (it != FListeners.end()) FListeners.erase(it);
}

bool TqxSystemInfo::GetParameter(UINT AParameter, void* AValue) {
  UINT ui_param = 0;
  switch (AParameter) {
  case SPI_GETICONTITLELOGFONT:
    ui_param = sizeof(LOGFONTW);
    break;
  case SPI_GETNONCLIENTMETRICS:
    // Before version 6 the record ended before the padded border width.
    static_cast<NONCLIENTMETRICSW*>(AValue)->cbSize =
        qxPlatformVistaOrLater ? sizeof(NONCLIENTMETRICSW) : sizeof(NONCLIENTMETRICSW) - sizeof(int);
    break;
  case SPI_GETANIMATION:
    static_cast<ANIMATIONINFO*>(AValue)->cbSize = sizeof(ANIMATIONINFO);
    ui_param = sizeof(ANIMATIONINFO);
    break;
  }
  return SystemParametersInfoW(AParameter, ui_param, AValue, 0) != FALSE;
}

bool TqxSystemInfo::GetIsRemoteSession() const { return GetSystemMetrics(SM_REMOTESESSION) == 1; }

// The field is a BOOL because Windows writes four bytes through the pointer; a bool would be
// overrun.
void TqxSystemInfo::UpdateDropShadow() { GetParameter(SPI_GETDROPSHADOW, &FIsDropShadow); }

void TqxSystemInfo::UpdateNonClientMetrics() { GetParameter(SPI_GETNONCLIENTMETRICS, &FNonClientMetrics); }

void TqxSystemInfo::WndProc(TMessage& AMessage) {
  if (AMessage.Msg != WM_SETTINGCHANGE || AMessage.WParam == 0) {
    inherited::WndProc(AMessage);
    return;
  }
  switch (AMessage.WParam) {
  case SPI_SETDROPSHADOW:
    UpdateDropShadow();
    break;
  case SPI_SETNONCLIENTMETRICS:
    UpdateNonClientMetrics();
    break;
  }
  // Indexing with a fresh size check keeps the loop valid when a listener adds another during its
  // call and the vector reallocates.
  for (std::size_t i = 0; i < FListeners.size(); ++i)
    FListeners[i]->SystemInfoChanged(static_cast<int>(AMessage.WParam));
  AMessage.Result = 0;
}
