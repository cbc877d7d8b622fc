#pragma once
// The library core: the units loader, the platform flags and the shared routines
// (qxCoreRoutines.h). The core owns the resource-strings repository (qxResourceStrings.h) and
// frees it, and then the loader, when it is finalized.

#include <vector>

#include "foundation/qxCoreRoutines.h"
#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"

using TqxProc = void (*)();

// The corner of a rectangle something sits in (a size grip, a pop-up's panel).
KX_ENUM(TqxCorner, coTopLeft, coTopRight, coBottomLeft, coBottomRight);

// Start-up and shut-down procedures of units that must not run while a library module is being
// loaded. In a program every initialize procedure runs as soon as it is added; in a library it
// waits for Initialize.
class TqxUnitsLoader : public TObject {
  KX_CLASS(TqxUnitsLoader, TObject)
  // The kind of module is fixed when the loader is made.
  explicit TqxUnitsLoader(bool AModuleIsLibrary);
  TqxUnitsLoader();
  ~TqxUnitsLoader() override;

  void AddUnit(TqxProc AInitializeProc, TqxProc AFinalizeProc);
  // Runs AFinalizeProc at once when it was listed and the units are initialized.
  void RemoveUnit(TqxProc AFinalizeProc);
  void Initialize();
  // The finalize procedures, last added first.
  void Finalize();
  bool GetInitialized() const { return FInitialized; }
  bool HasFinalizeProcs() const { return !FinalizeList.empty(); }

private:
  std::vector<TqxProc> FinalizeList;
  std::vector<TqxProc> InitializeList;
  bool FModuleIsLibrary;
  bool FInitialized = false;
};

TqxUnitsLoader* qxUnitsLoaderInstance();
// False here: the library is linked into the program.
bool qxModuleIsLibrary();

// Set once by the core's initialization from the version the platform reports.
extern bool qxPlatformWin9x;
extern bool qxPlatformWin95;
extern bool qxPlatformNT;
extern bool qxPlatformWin2000;
extern bool qxPlatformWinXPOrLater;
extern bool qxPlatformVistaOrLater;
extern bool qxPlatformWin7;
extern bool qxPlatformWow64;
// The names the skins and the page control read the same two flags by.
inline bool& IsWinVistaOrLater = qxPlatformVistaOrLater;
inline bool& IsWinVersion61 = qxPlatformWin7;

void qxInitPlatformInfo();

namespace detail {
// The flags of a platform id and version.
void set_platform_flags(DWORD APlatformId, DWORD AMajorVersion, DWORD AMinorVersion, bool AWow64);
} // namespace detail
