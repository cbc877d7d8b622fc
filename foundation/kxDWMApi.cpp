/*
 * Fetches a fixed list of functions from dwmapi.dll at start-up and calls one of them to tell
 * whether composition is on. A query needs both the flag kept by initialize and a non-null entry,
 * so it answers false when the library or that function is absent, and after finalize.
 */
#include "foundation/kxDWMApi.h"

#include <iterator>

#include "foundation/qxCore.h"
#include "platform/win/winbase.h"

namespace {

constexpr const char* entry_names[] = {
    "DwmDefWindowProc",      "DwmEnableBlurBehindWindow",     "DwmEnableComposition",
    "DwmEnableMMCSS",        "DwmExtendFrameIntoClientArea",  "DwmGetColorizationColor",
    "DwmGetWindowAttribute", "DwmIsCompositionEnabled",       "DwmSetWindowAttribute",
    "DwmSetIconicThumbnail", "DwmSetIconicLivePreviewBitmap", "DwmInvalidateIconicBitmaps"};
constexpr int entry_count = static_cast<int>(std::size(entry_names));
// Zero-based position of DwmIsCompositionEnabled in entry_names; it moves if a name is put in
// before it.
constexpr int is_composition_enabled_entry = 7;

HMODULE dwm_library = nullptr;
bool dwm_api_available = false;
FARPROC entries[entry_count] = {};

void unbind() {
  for (auto& e : entries) e = nullptr;
  if (dwm_library) FreeLibrary(dwm_library);
  dwm_library = nullptr;
}

void initialize() { dwm_api_available = BindDwmApi(); }

void finalize() {
  unbind();
  dwm_api_available = false;
}

} // namespace

bool BindDwmApi() {
  if (!qxPlatformVistaOrLater) return false;
  if (!dwm_library) dwm_library = LoadLibraryW(u"dwmapi.dll");
  if (!dwm_library) return false;
  // A name the library lacks leaves null in its slot without failing the whole binding.
  for (int i = 0; i < entry_count; ++i) entries[i] = GetProcAddress(dwm_library, entry_names[i]);
  return true;
}

bool DwmApiAvailable() { return dwm_api_available; }

bool DwmCompositionActive() {
  using TDwmIsCompositionEnabled = HRESULT (*)(BOOL*);
  auto is_enabled = reinterpret_cast<TDwmIsCompositionEnabled>(
      reinterpret_cast<void (*)()>(entries[is_composition_enabled_entry]));
  if (!dwm_api_available || !is_enabled) return false;
  BOOL enabled = FALSE;
  return is_enabled(&enabled) >= 0 && enabled != FALSE;
}

const TqxUnit kxDWMApiUnit = {u"kxDWMApi", &initialize, &finalize};
