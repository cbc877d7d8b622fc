#pragma once
// The in-process modules that LoadLibraryW, GetModuleHandleW and GetProcAddress answer for. Higher
// layers register their exports by module name ("msimg32.dll", "gdiplus.dll" ...); a module that
// nothing registered does not exist, so loading it fails as a missing library does.

#include "platform/rtl/String.h"
#include "platform/win/winbase.h"

namespace kx::win {

// Adds (or replaces) an export of a module; the module name is compared without case and
// without a path, ".dll" being added when it has no extension.
void RegisterModuleExport(StringView AModule, const char* AName, FARPROC AProc);
template <typename F> void RegisterModuleExport(StringView AModule, const char* AName, F* AProc) {
  // Through a plain function pointer: the platform hands exports out untyped.
  RegisterModuleExport(AModule, AName, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(AProc)));
}

// Takes a registered library away again: loading it by name fails from now on, as for a missing
// library, and handles loaded before find none of its exports. The platform's own modules stay.
void UnregisterModule(StringView AModule);

// The framework's SafeLoadLibrary: LoadLibraryW under the given error mode, the mode restored.
HMODULE SafeLoadLibrary(StringView AName, UINT AErrorMode = SEM_NOOPENFILEERRORBOX);

} // namespace kx::win
