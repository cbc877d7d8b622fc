/*
 * Loads GDI+, fills the qxGdip table and starts the library, all of it or nothing:
 * gdiplus_available ends up true only if every entry was found, the startup succeeded and its
 * notification hook was set. The drawing helpers and the encoder search call through the filled
 * table and turn failures into exceptions or statuses. Objects derived from TqxGPBase get their
 * memory from GDI+ when it is available and from the heap otherwise, and a header in front of each
 * one remembers which.
 */
#include "foundation/qxGDIPlusAPI.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/qxCore.h"
#include "platform/gdiplus/gdiplusflat.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/modules.h"

TqxGdiPlusEntries qxGdip;

TGUID qxBMPEncoderClsid;
TGUID qxPNGEncoderClsid;
TGUID qxJPEGEncoderClsid;
TGUID qxTIFFEncoderClsid;
TGUID qxGIFEncoderClsid;

namespace detail {
const char16_t* gdiplus_module_name = u"gdiplus.dll";
} // namespace detail

namespace {

HMODULE gdiplus_module = nullptr;
bool gdiplus_available = false;
GdiplusStartupInput startup_input = [] {
  GdiplusStartupInput input;
  input.GdiplusVersion = 1;
  input.DebugEventCallback = nullptr;
  // Without its background thread GDI+ hands back a hook and an unhook function, which the
  // application has to call itself after startup and before shutdown.
  input.SuppressBackgroundThread = TRUE;
  input.SuppressExternalCodecs = FALSE;
  return input;
}();
GdiplusStartupOutput startup_output{};
ULONG_PTR startup_token = 0;
ULONG_PTR hook_token = 0;

// One entry: looked up only while every earlier one was found.
template <typename F> void qxGdiPlusProc(const char* AName, F& AEntry) {
  // Cleared even when an earlier entry was missing, so that no later entry keeps a pointer from a
  // previous binding.
  AEntry = nullptr;
  if (!gdiplus_available) return;
  // Through a plain function type, as every entry point found by name is.
  AEntry = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(gdiplus_module, AName)));
  gdiplus_available = AEntry != nullptr;
}

TGUID to_tguid(const GUID& AGuid) {
  TGUID g;
  g.D1 = AGuid.Data1, g.D2 = AGuid.Data2, g.D3 = AGuid.Data3;
  std::memcpy(g.D4, AGuid.Data4, 8);
  return g;
}

// The allocation a TqxGPBase came from, kept in front of the instance so that it goes back to the
// same allocator whatever happened to the library meanwhile.
struct alignas(std::max_align_t) InstanceHeader {
  bool FromGdiPlus;
};
// Carries the address from operator new to the constructor that follows it; per thread, so that
// objects created in parallel do not mix.
thread_local const void* last_gdiplus_instance = nullptr;

void startup_proc() { gdiplus_available = false; }

} // namespace

// --- EqxGdipException ------------------------------------------------------------------------

EqxGdipException::EqxGdipException(Status AStatus)
    : EqxException(Format(kxTranslatedResString(&sqxGdipInvalidOperation), {int(AStatus)})),
      FStatus(AStatus) {}

// --- TqxGPBase -------------------------------------------------------------------------------

KX_CLASS_INFO(TqxGPBase) {}

// Equal addresses mean that GdipAlloc supplied this very object. The mark is cleared so that a
// later object at the same address is not taken for one.
TqxGPBase::TqxGPBase() : FIsGPUsed(last_gdiplus_instance == this) { last_gdiplus_instance = nullptr; }

void* TqxGPBase::operator new(std::size_t ASize) {
  void* block = nullptr;
  bool fromGdiPlus = false;
  if (gdiplus_available && qxGdip.GdipAlloc) {
    block = qxGdip.GdipAlloc(sizeof(InstanceHeader) + ASize);
    fromGdiPlus = block != nullptr;
  }
  // Reached when the library is not bound and also when GdipAlloc returns null.
  if (!block) block = ::operator new(sizeof(InstanceHeader) + ASize);
  auto* header = static_cast<InstanceHeader*>(block);
  header->FromGdiPlus = fromGdiPlus;
  void* instance = header + 1;
  last_gdiplus_instance = fromGdiPlus ? instance : nullptr;
  return instance;
}

void TqxGPBase::operator delete(void* APointer) noexcept {
  if (!APointer) return;
  auto* header = static_cast<InstanceHeader*>(APointer) - 1;
  if (header->FromGdiPlus && qxGdip.GdipFree)
    qxGdip.GdipFree(header);
  else if (header->FromGdiPlus)
    std::free(header);
  else
    ::operator delete(header);
}

// --- binding ---------------------------------------------------------------------------------

void qxBindGdiPlus() {
  if (gdiplus_available) return;
  // A module loaded by an earlier attempt is kept rather than loaded again.
  if (!gdiplus_module)
    gdiplus_module = kx::win::SafeLoadLibrary(detail::gdiplus_module_name, SEM_NOOPENFILEERRORBOX);
  // Set for the time being, since qxGdiPlusProc looks entries up only while this flag is true; a
  // missing entry resets it.
  gdiplus_available = gdiplus_module != nullptr;
  if (!gdiplus_available) return;
#define QX_BIND_ENTRY(Name) qxGdiPlusProc(#Name, qxGdip.Name);
  QX_GDIPLUS_ENTRIES(QX_BIND_ENTRY)
#undef QX_BIND_ENTRY
  if (!gdiplus_available) return;
  Status status = qxGdip.GdiplusStartup(&startup_token, &startup_input, &startup_output);
  if (status == Ok && startup_output.NotificationHook && startup_output.NotificationHook(&hook_token) == Ok)
    return;
  // A library that started but refused the hook is shut down again, not left running.
  if (status == Ok) qxGdip.GdiplusShutdown(startup_token);
  // The module handle stays, so the next attempt skips the loading but looks up the entries and
  // starts the library again.
  gdiplus_available = false;
  startup_output = {};
}

// The order matters: the hook is removed while GDI+ still runs, GDI+ is shut down while its code
// is loaded, and the module is freed last.
void qxUnbindGdiPlus() {
  if (gdiplus_available) {
    if (startup_output.NotificationUnhook) startup_output.NotificationUnhook(hook_token);
    qxGdip.GdiplusShutdown(startup_token);
  }
  if (gdiplus_module) FreeLibrary(gdiplus_module);
  gdiplus_module = nullptr;
  gdiplus_available = false;
}

bool qxGdiPlusAvailable(bool) {
  if (!gdiplus_available) qxBindGdiPlus();
  return gdiplus_available;
}

Status qxGPCheck(Status AStatus) {
  if (AStatus != Ok) throw EqxGdipException(AStatus);
  return Ok;
}

GpBitmap* qxGPCreateBitmap(int AWidth, int AHeight) {
  GpBitmap* bitmap = nullptr;
  // With no pixel memory passed, GDI+ allocates it itself; the stride of 0 goes with that.
  qxGPCheck(qxGdip.GdipCreateBitmapFromScan0(AWidth, AHeight, 0, PixelFormat32bppPARGB, nullptr, &bitmap));
  return bitmap;
}

GpBitmap* qxGPCreateBitmapOfRect(const TRect& R) { return qxGPCreateBitmap(R.Width(), R.Height()); }

ARGB qxGPColor(TColor AColor, BYTE AAlpha) { return AColor == clNone ? 0 : qxColorToBGRA(AColor, AAlpha); }

GpRect qxGPMakeRect(int X, int Y, int AWidth, int AHeight) { return {X, Y, AWidth, AHeight}; }

// --- encoders --------------------------------------------------------------------------------

Status qxGPFindEncoderClsid(const String& AMimeType, TGUID& AClsid) {
  Status result = GenericError;
  if (!qxGdiPlusAvailable()) return result;
  UINT count = 0, size = 0;
  if (qxGdip.GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return result;
  // Sized in bytes as GDI+ asks, because the strings the codec records point to lie in the same
  // block as the records; the buffer must outlive the comparison.
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.get());
  if (qxGdip.GdipGetImageEncoders(count, size, codecs) != Ok) return result;
  for (UINT i = 0; i < count; ++i)
    if (codecs[i].MimeType && SameText(String(codecs[i].MimeType), AMimeType)) {
      AClsid = to_tguid(codecs[i].Clsid);
      return Ok;
    }
  return result;
}

void qxGPEnsureEncoderClsid(const String& AMimeType, TGUID& AClsid) {
  // Only the first eight bytes tell whether the id was looked up.
  if (AClsid.D1 == 0 && AClsid.D2 == 0 && AClsid.D3 == 0) qxGPCheck(qxGPFindEncoderClsid(AMimeType, AClsid));
}

void qxInitImageEncoders() {
  qxGPEnsureEncoderClsid(u"image/bmp", qxBMPEncoderClsid);
  qxGPEnsureEncoderClsid(u"image/png", qxPNGEncoderClsid);
  qxGPEnsureEncoderClsid(u"image/jpeg", qxJPEGEncoderClsid);
  qxGPEnsureEncoderClsid(u"image/tiff", qxTIFFEncoderClsid);
  qxGPEnsureEncoderClsid(u"image/gif", qxGIFEncoderClsid);
}

const TqxUnit qxGDIPlusAPIUnit = {u"qxGDIPlusAPI",
                                  [] { qxUnitsLoaderInstance()->AddUnit(&startup_proc, &qxUnbindGdiPlus); },
                                  [] {
                                    // The loader can be null by then, and there is nothing to
                                    // withdraw in that case.
                                    if (TqxUnitsLoader* loader = qxUnitsLoaderInstance())
                                      loader->RemoveUnit(&qxUnbindGdiPlus);
                                  }};
