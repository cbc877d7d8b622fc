/*
 * Keeps one units loader for the whole library and works out which Windows platform the program
 * runs on. The core's own unit record at the end ties both together: its initialization fills the
 * platform flags, and its finalization frees the resource strings and then the loader. Units hand
 * their procedures to the loader through qxUnitsLoaderInstance, which makes it on first use. The
 * loader runs start-up work at once or on Initialize, depending on the kind of module, and
 * shut-down work on Finalize, RemoveUnit or its own destruction.
 */
#include "foundation/qxCore.h"

#include <algorithm>

#include "platform/win/winbase.h"

bool qxPlatformWin9x = false;
bool qxPlatformWin95 = false;
bool qxPlatformNT = false;
bool qxPlatformWin2000 = false;
bool qxPlatformWinXPOrLater = false;
bool qxPlatformVistaOrLater = false;
bool qxPlatformWin7 = false;
bool qxPlatformWow64 = false;

namespace {

// Returns a reference to the pointer itself, so that the accessor below can fill it and the
// finalization can clear it.
TqxUnitsLoader*& loader() {
  static TqxUnitsLoader* instance = nullptr;
  return instance;
}

bool is_wow64() {
  using TIsWow64Process = BOOL (*)(HANDLE, BOOL*);
  HMODULE kernel = GetModuleHandleW(u"kernel32.dll");
  // Through a plain function type, as every entry point looked up by name is.
  auto is_wow64_process = reinterpret_cast<TIsWow64Process>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "IsWow64Process")));
  BOOL wow64 = FALSE;
  // The entry point is looked up by name because older systems lack it. A missing entry point or a
  // failed call both count as not running under WOW64.
  return is_wow64_process && is_wow64_process(GetCurrentProcess(), &wow64) && wow64;
}

void core_initialization() { qxInitPlatformInfo(); }

void core_finalization() {
  detail::free_resource_strings_repository();
  TqxUnitsLoader* units = loader();
  // Cleared before the loader is freed, so finalize procedures run by its destructor cannot reach
  // the object being destroyed.
  loader() = nullptr;
  if (!units) return;
  if (qxModuleIsLibrary() && units->HasFinalizeProcs()) {
    units->Free();
    throw Exception(u"Need call qxFinalize before free library!");
  }
  units->Free();
}

} // namespace

// --- TqxUnitsLoader -------------------------------------------------------------------------

KX_CLASS_INFO(TqxUnitsLoader) {}

TqxUnitsLoader::TqxUnitsLoader(bool AModuleIsLibrary) : FModuleIsLibrary(AModuleIsLibrary) {}

TqxUnitsLoader::TqxUnitsLoader() : TqxUnitsLoader(qxModuleIsLibrary()) {}

TqxUnitsLoader::~TqxUnitsLoader() {
  try {
    Finalize();
  } catch (...) {
    // A failing finalize procedure cannot stop the loader from going.
  }
}

void TqxUnitsLoader::AddUnit(TqxProc AInitializeProc, TqxProc AFinalizeProc) {
  if (AInitializeProc) {
    if (FModuleIsLibrary) {
      InitializeList.push_back(AInitializeProc);
    } else {
      // Set before the call, because RemoveUnit and Finalize run finalize procedures only while
      // this flag is on.
      FInitialized = true;
      AInitializeProc();
    }
  }
  // Reached only if the initialize procedure returned: one that throws leaves its finalize
  // procedure unlisted.
  if (AFinalizeProc) FinalizeList.push_back(AFinalizeProc);
}

void TqxUnitsLoader::RemoveUnit(TqxProc AFinalizeProc) {
  auto found = std::find(FinalizeList.begin(), FinalizeList.end(), AFinalizeProc);
  if (found == FinalizeList.end()) return;
  // Only the first match goes, so a procedure added twice must be removed twice. It is erased
  // before it is called, which keeps Finalize from running it again.
  FinalizeList.erase(found);
  if (FInitialized && AFinalizeProc) AFinalizeProc();
}

void TqxUnitsLoader::Initialize() {
  std::vector<TqxProc> procs;
  // The swap empties the list, so a second Initialize does not repeat these procedures, and a unit
  // added by one of them cannot disturb the loop.
  procs.swap(InitializeList);
  FInitialized = true;
  for (TqxProc proc : procs)
    if (proc) proc();
}

void TqxUnitsLoader::Finalize() {
  if (FInitialized) {
    // Taken out before they run, so a procedure that removes its unit cannot run twice.
    std::vector<TqxProc> procs;
    procs.swap(FinalizeList);
    FInitialized = false;
    // Units added as A, B, C finish as C, B, A, so a later unit can still use the earlier ones
    // while it shuts down.
    for (auto it = procs.rbegin(); it != procs.rend(); ++it)
      if (*it) (*it)();
  }
  FInitialized = false;
  FinalizeList.clear();
}

TqxUnitsLoader* qxUnitsLoaderInstance() {
  if (!loader()) loader() = NewObject<TqxUnitsLoader>();
  return loader();
}

bool qxModuleIsLibrary() { return false; }

// --- platform flags -------------------------------------------------------------------------

void detail::set_platform_flags(DWORD APlatformId, DWORD AMajorVersion, DWORD AMinorVersion, bool AWow64) {
  // Version 6.1 on NT sets the XP, Vista and Windows 7 flags together, while 5.0 sets only the
  // Windows 2000 flag beside NT. Under the 9x platform, 4.0 is Windows 95 and 4.10 is not.
  qxPlatformWin9x = APlatformId == VER_PLATFORM_WIN32_WINDOWS;
  qxPlatformWin95 = qxPlatformWin9x && AMinorVersion == 0;
  qxPlatformNT = APlatformId == VER_PLATFORM_WIN32_NT;
  qxPlatformWin2000 = qxPlatformNT && AMajorVersion == 5 && AMinorVersion == 0;
  qxPlatformWinXPOrLater = qxPlatformNT && AMajorVersion >= 5 && !qxPlatformWin2000;
  qxPlatformVistaOrLater = qxPlatformNT && AMajorVersion >= 6;
  qxPlatformWin7 = qxPlatformNT && AMajorVersion == 6 && AMinorVersion == 1;
  qxPlatformWow64 = AWow64;
}

void qxInitPlatformInfo() {
  OSVERSIONINFOW info{};
  // GetVersionExW requires the structure size to be filled in beforehand.
  info.dwOSVersionInfoSize = sizeof info;
  // A failed query leaves platform and version at zero, which matches neither 9x nor NT, so every
  // version flag becomes false.
  if (!GetVersionExW(&info)) info = OSVERSIONINFOW{};
  detail::set_platform_flags(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, is_wow64());
}

const TqxUnit qxCoreUnit = {u"qxCore", &core_initialization, &core_finalization};
