#pragma once
// Telling every top-level window that the system's settings changed, as the platform does after
// SystemParametersInfoW with SPIF_SENDCHANGE, SetSysColors or a change of the visual style.

#include "platform/rtl/windef.h"

namespace kx::win {

// WM_SETTINGCHANGE with the parameter that changed (0 and an area name such as u"intl" for others).
void BroadcastSettingChange(UINT AAction, const char16_t* AArea = nullptr);
// WM_SYSCOLORCHANGE; call it after SetSysColors.
void BroadcastSysColorChange();
void BroadcastThemeChange();
// The classic settings again (tests).
void ResetSystemParameters();

} // namespace kx::win
