/*
 * Loads UxTheme.dll at run time and sends each wrapper's call through a table of function
 * addresses. One macro list generates both the slot numbers and the export names, so a slot means
 * the same entry in either. Start-up fills the slots, a wrapper casts its slot to the signature it
 * needs and calls it, and shut-down empties the slots again. Calls must therefore fall between the
 * two. The library's own result goes back to the caller unchanged, with no translation of error
 * codes into exceptions.
 */
#include "foundation/qxUxTheme.h"

#include <iterator>

#include "platform/win/commctrl.h"
#include "platform/win/winbase.h"

// Set by initialize and cleared by finalize; null in between means that loading failed and that
// the slots were left empty.
HMODULE qxUxThemeLibrary = nullptr;

namespace {

// Every entry the library binds, each to its own slot; the wrappers call a few of them.
#define KX_UXTHEME_ENTRIES(X)                                                                                \
  X(CloseThemeData)                                                                                          \
  X(DrawThemeBackground)                                                                                     \
  X(DrawThemeEdge)                                                                                           \
  X(DrawThemeIcon)                                                                                           \
  X(DrawThemeParentBackground)                                                                               \
  X(DrawThemeText)                                                                                           \
  X(DrawThemeTextEx)                                                                                         \
  X(EnableThemeDialogTexture)                                                                                \
  X(GetCurrentThemeName)                                                                                     \
  X(GetThemeAppProperties)                                                                                   \
  X(GetThemeBackgroundContentRect)                                                                           \
  X(GetThemeBackgroundRegion)                                                                                \
  X(GetThemeBackgroundExtent)                                                                                \
  X(GetThemeBool)                                                                                            \
  X(GetThemeColor)                                                                                           \
  X(GetThemeDocumentationProperty)                                                                           \
  X(GetThemeEnumValue)                                                                                       \
  X(GetThemeFilename)                                                                                        \
  X(GetThemeFont)                                                                                            \
  X(GetThemeInt)                                                                                             \
  X(GetThemeIntList)                                                                                         \
  X(GetThemeMargins)                                                                                         \
  X(GetThemeMetric)                                                                                          \
  X(GetThemePartSize)                                                                                        \
  X(GetThemePosition)                                                                                        \
  X(GetThemePropertyOrigin)                                                                                  \
  X(GetThemeRect)                                                                                            \
  X(GetThemeString)                                                                                          \
  X(GetThemeSysBool)                                                                                         \
  X(GetThemeSysColor)                                                                                        \
  X(GetThemeSysColorBrush)                                                                                   \
  X(GetThemeSysFont)                                                                                         \
  X(GetThemeSysInt)                                                                                          \
  X(GetThemeSysSize)                                                                                         \
  X(GetThemeSysString)                                                                                       \
  X(GetThemeTextExtent)                                                                                      \
  X(GetThemeTextMetrics)                                                                                     \
  X(GetWindowTheme)                                                                                          \
  X(HitTestThemeBackground)                                                                                  \
  X(IsAppThemed)                                                                                             \
  X(IsThemeActive)                                                                                           \
  X(IsThemePartDefined)                                                                                      \
  X(IsThemeBackgroundPartiallyTransparent)                                                                   \
  X(IsThemeDialogTextureEnabled)                                                                             \
  X(OpenThemeData)                                                                                           \
  X(SetThemeAppProperties)                                                                                   \
  X(SetWindowTheme)                                                                                          \
  X(BufferedPaintInit)                                                                                       \
  X(BufferedPaintUnInit)                                                                                     \
  X(BeginBufferedPaint)                                                                                      \
  X(EndBufferedPaint)                                                                                        \
  X(BufferedPaintSetAlpha)

// Turns each name of the list into an enumerator: CloseThemeData becomes eCloseThemeData with
// value 0, DrawThemeBackground becomes eDrawThemeBackground with value 1, and entry_count ends up
// as the number of names.
#define KX_ENTRY_ID(name) e##name,
enum entry_id { KX_UXTHEME_ENTRIES(KX_ENTRY_ID) entry_count };
#undef KX_ENTRY_ID
#define KX_ENTRY_NAME(name) #name,
// The same list again, now as strings in the same order, so entry_names[eDrawThemeEdge] is
// "DrawThemeEdge". The spelling in the list is what GetProcAddress looks up, so it must match the
// export exactly, including case.
constexpr const char* entry_names[] = {KX_UXTHEME_ENTRIES(KX_ENTRY_NAME)};
#undef KX_ENTRY_NAME
// Binding walks both by one index, so they must have the same length.
static_assert(std::size(entry_names) == entry_count);

// Null until bound, and null for good where the loaded library does not export the name.
FARPROC entries[entry_count] = {};

// The bound entry as the function type the caller knows it by.
template <typename F> F* entry(entry_id AId) {
  // The cast checks nothing: F has to agree with the real export in parameters, result and calling
  // convention, or the call corrupts its arguments. An unbound slot comes back as a null pointer,
  // which qxThemeIsActive relies on.
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(entries[AId]));
}

void bind_entries() {
  // Each name is looked up on its own, so a library that lacks some exports leaves just those
  // slots null and the others usable. The handle must be valid here; initialize calls this only
  // after a successful load.
  for (int i = 0; i < entry_count; ++i) entries[i] = GetProcAddress(qxUxThemeLibrary, entry_names[i]);
}

void unbind_entries() {
  // Without this the slots would keep addresses inside a library that may already be unloaded.
  for (auto& e : entries) e = nullptr;
}

void initialize() {
  InitCommonControls();
  // A failed load is not an error: start-up goes on with a null handle and empty slots, and
  // qxThemeIsActive then answers false.
  qxUxThemeLibrary = LoadLibraryW(u"UxTheme.dll");
  if (qxUxThemeLibrary) bind_entries();
}

void finalize() {
  // Gives back the one reference that initialize took. Handle and slots are reset even when
  // nothing was loaded, so the state afterwards equals the state before start-up and the unit can
  // be started again.
  if (qxUxThemeLibrary) FreeLibrary(qxUxThemeLibrary);
  qxUxThemeLibrary = nullptr;
  unbind_entries();
}

} // namespace

// Tells that the library was loaded, not that a particular entry was found in it.
bool qxUxThemeBound() { return qxUxThemeLibrary != nullptr; }

// The returned handle is what the drawing and measuring wrappers take as ATheme, and it is
// released through qxThemeCloseDataDirect. The library answers null when it has no theme data for
// the class list, so the result needs a test before use.
HTHEME qxThemeOpenDataDirect(HWND AWnd, LPCWSTR AClassList) {
  return entry<HTHEME(HWND, LPCWSTR)>(eOpenThemeData)(AWnd, AClassList);
}

// Ends the life of a handle from qxThemeOpenDataDirect; it must not be passed to another wrapper
// afterwards.
HRESULT qxThemeCloseDataDirect(HTHEME ATheme) { return entry<HRESULT(HTHEME)>(eCloseThemeData)(ATheme); }

HRESULT qxThemeDrawBackgroundDirect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                    const RECT* AClipRect) {
  return entry<HRESULT(HTHEME, HDC, int, int, const RECT*, const RECT*)>(eDrawThemeBackground)(
      ATheme, DC, APartId, AStateId, ARect, AClipRect);
}

// Adds nothing to the direct form; a change to the call belongs there and reaches both.
HRESULT qxThemeDrawBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                              const RECT* AClipRect) {
  return qxThemeDrawBackgroundDirect(ATheme, DC, APartId, AStateId, ARect, AClipRect);
}

// ACharCount counts UTF-16 units, and -1 tells the library to read up to the terminating null.
HRESULT qxThemeDrawTextDirect(HTHEME ATheme, HDC DC, int APartId, int AStateId, LPCWSTR AText, int ACharCount,
                              DWORD ATextFlags, DWORD ATextFlags2, const RECT* ARect) {
  return entry<HRESULT(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*)>(eDrawThemeText)(
      ATheme, DC, APartId, AStateId, AText, ACharCount, ATextFlags, ATextFlags2, ARect);
}

// Takes the library's String instead of a raw pointer. ACharCount is passed on as given and is not
// derived from AText, so it must be -1 or at most the length of the text.
HRESULT qxThemeDrawText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const String& AText, int ACharCount,
                        DWORD ATextFlags, DWORD ATextFlags2, const RECT* ARect) {
  return qxThemeDrawTextDirect(ATheme, DC, APartId, AStateId, AText.c_str(), ACharCount, ATextFlags,
                               ATextFlags2, ARect);
}

// Works inwards: from the outer rectangle of a part it computes the area left for content and
// writes it to AContentRect.
HRESULT qxThemeGetContentRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ABoundingRect,
                              RECT* AContentRect) {
  return entry<HRESULT(HTHEME, HDC, int, int, const RECT*, RECT*)>(eGetThemeBackgroundContentRect)(
      ATheme, DC, APartId, AStateId, ABoundingRect, AContentRect);
}

// Both other part-size wrappers end here, so the entry's signature is spelled out once.
HRESULT qxThemeGetPartSizeDirect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                 THEMESIZE ASizeKind, SIZE* ASize) {
  return entry<HRESULT(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*)>(eGetThemePartSize)(
      ATheme, DC, APartId, AStateId, ARect, ASizeKind, ASize);
}

HRESULT qxThemeGetPartSizeInRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                 THEMESIZE ASizeKind, SIZE* ASize) {
  return qxThemeGetPartSizeDirect(ATheme, DC, APartId, AStateId, ARect, ASizeKind, ASize);
}

// For callers with no target rectangle: the null passed on means that the size is not fitted to
// any particular area.
HRESULT qxThemeGetPartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, THEMESIZE ASizeKind,
                           SIZE* ASize) {
  return qxThemeGetPartSizeDirect(ATheme, DC, APartId, AStateId, nullptr, ASizeKind, ASize);
}

// On success ARegion receives a GDI region handle, which then has to be deleted like any other
// region.
HRESULT qxThemeGetBackgroundRegion(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                   HRGN* ARegion) {
  return entry<HRESULT(HTHEME, HDC, int, int, const RECT*, HRGN*)>(eGetThemeBackgroundRegion)(
      ATheme, DC, APartId, AStateId, ARect, ARegion);
}

HRESULT qxThemeDrawEdge(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ADestRect, UINT AEdge,
                        UINT AFlags, RECT* AContentRect) {
  return entry<HRESULT(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*)>(eDrawThemeEdge)(
      ATheme, DC, APartId, AStateId, ADestRect, AEdge, AFlags, AContentRect);
}

// Answers a plain BOOL, not an HRESULT, so nonzero means yes here. A caller uses it to decide
// whether the parent's background has to be drawn first, which is the job of
// qxThemeDrawParentBackground.
BOOL qxThemeIsPartiallyTransparent(HTHEME ATheme, int APartId, int AStateId) {
  return entry<BOOL(HTHEME, int, int)>(eIsThemeBackgroundPartiallyTransparent)(ATheme, APartId, AStateId);
}

HRESULT qxThemeDrawParentBackground(HWND AWnd, HDC DC, const RECT* ARect) {
  // The parent's painting may leave its own font selected.
  HGDIOBJ font = GetCurrentObject(DC, OBJ_FONT);
  // The result is held back rather than returned at once, because the font has to be restored
  // first.
  HRESULT result = entry<HRESULT(HWND, HDC, const RECT*)>(eDrawThemeParentBackground)(AWnd, DC, ARect);
  // Runs whether the drawing succeeded or failed. The font was only read from DC, not created
  // here, so there is nothing to delete.
  SelectObject(DC, font);
  return result;
}

// AColor is meaningful only when the result is a success code; nothing here gives it a default.
HRESULT qxThemeGetColor(HTHEME ATheme, int APartId, int AStateId, int APropId, COLORREF* AColor) {
  return entry<HRESULT(HTHEME, int, int, int, COLORREF*)>(eGetThemeColor)(ATheme, APartId, AStateId, APropId,
                                                                          AColor);
}

HRESULT qxThemeGetMargins(HTHEME ATheme, HDC DC, int APartId, int AStateId, int APropId, const RECT* ARect,
                          MARGINS* AMargins) {
  return entry<HRESULT(HTHEME, HDC, int, int, int, const RECT*, MARGINS*)>(eGetThemeMargins)(
      ATheme, DC, APartId, AStateId, APropId, ARect, AMargins);
}

bool qxThemeIsActive() {
  // The slot is null both when the library is absent and when it lacks this entry. Testing it
  // before the call makes this the one wrapper that can be called without any prior check, even
  // before start-up.
  auto* is_active = entry<BOOL()>(eIsThemeActive);
  return is_active && is_active();
}

// The three sizes are counts of characters, not bytes: a buffer declared as WCHAR name[260] is
// passed with 260, not 520.
HRESULT qxThemeGetCurrentName(LPWSTR AFileName, int AMaxFileNameChars, LPWSTR AColorBuff, int AMaxColorChars,
                              LPWSTR ASizeBuff, int AMaxSizeChars) {
  return entry<HRESULT(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(eGetCurrentThemeName)(
      AFileName, AMaxFileNameChars, AColorBuff, AMaxColorChars, ASizeBuff, AMaxSizeChars);
}

// Opens a buffered paint: the caller draws into the context returned through ADC instead of
// ATargetDC. A null result means that no buffer was made and ADC must not be drawn to. Each buffer
// obtained here has to be closed by qxThemeBufferedPaintEnd.
HPAINTBUFFER qxThemeBufferedPaintBegin(HDC ATargetDC, const RECT* ATargetRect, BP_BUFFERFORMAT AFormat,
                                       BP_PAINTPARAMS* APaintParams, HDC* ADC) {
  return entry<HPAINTBUFFER(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC*)>(eBeginBufferedPaint)(
      ATargetDC, ATargetRect, AFormat, APaintParams, ADC);
}

// Copies the buffer to the target when AUpdateTarget is true and drops the drawing otherwise.
// Either way the buffer and its context are gone afterwards.
HRESULT qxThemeBufferedPaintEnd(HPAINTBUFFER ABufferedPaint, BOOL AUpdateTarget) {
  return entry<HRESULT(HPAINTBUFFER, BOOL)>(eEndBufferedPaint)(ABufferedPaint, AUpdateTarget);
}

// Belongs between begin and end, after the drawing whose alpha it is to set: GDI calls that draw
// later can overwrite the alpha bytes again.
HRESULT qxThemeBufferedPaintAlpha(HPAINTBUFFER ABufferedPaint, const RECT* ARect, BYTE AAlpha) {
  return entry<HRESULT(HPAINTBUFFER, const RECT*, BYTE)>(eBufferedPaintSetAlpha)(ABufferedPaint, ARect,
                                                                                 AAlpha);
}

// A const object at namespace scope is normally private to its source file; the extern declaration
// in the header is what lets the unit tables link to this one.
const TqxUnit qxUxThemeUnit = {u"qxUxTheme", &initialize, &finalize};
