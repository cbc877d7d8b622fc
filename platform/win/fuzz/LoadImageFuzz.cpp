// Any bytes as a bitmap, icon or cursor file loaded by name, and as one icon or cursor image in
// memory; and the same bytes as changes to a valid file of the kind: an image or nothing, never a
// read outside the bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/fuzz/SampleImageFiles.h"
#include "platform/win/winuser.h"
#include "testing/FuzzPatch.h"

namespace {

// The file the bytes are written to, removed when the run ends.
struct scratch_file {
  std::string Path = "/tmp/kx-fuzz-loadimage-" + std::to_string(::getpid());
  ~scratch_file() { std::remove(Path.c_str()); }
};

void load_file(const std::vector<BYTE>& ABytes, UINT AType, int ASize, UINT AFlags) {
  static scratch_file file;
  if (FILE* out = std::fopen(file.Path.c_str(), "wb")) {
    if (!ABytes.empty()) std::fwrite(ABytes.data(), 1, ABytes.size(), out);
    std::fclose(out);
  }
  std::u16string name(file.Path.begin(), file.Path.end());
  if (HANDLE image = LoadImageW(nullptr, name.c_str(), AType, ASize, ASize, AFlags)) {
    if (AType == IMAGE_BITMAP)
      DeleteObject(image);
    else
      DestroyIcon(static_cast<HICON>(image));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < 1) return 0;
  // The first byte picks the kind, the flags and the size asked for (for bitmaps, the sample).
  const std::uint8_t choice = AData[0];
  std::vector<BYTE> bytes(AData + 1, AData + ASize);
  const UINT types[] = {IMAGE_BITMAP, IMAGE_ICON, IMAGE_CURSOR, IMAGE_ICON};
  UINT type = types[choice & 3];
  UINT flags = LR_LOADFROMFILE | (choice & 4 ? LR_LOADMAP3DCOLORS : 0) |
               (choice & 8 ? LR_LOADTRANSPARENT : 0) | (choice & 16 ? LR_MONOCHROME : 0) |
               (choice & 32 ? LR_DEFAULTSIZE : 0);
  int size = choice & 64 ? 48 : choice & 128 ? 16 : 0;
  load_file(bytes, type, size, flags);
  if (HICON icon = CreateIconFromResourceEx(bytes.data(), DWORD(bytes.size()), (choice & 1) == 0, 0x30000,
                                            size, size, 0))
    DestroyIcon(icon);

  namespace samples = kx::win::fuzz;
  const std::vector<BYTE>& sample = type == IMAGE_BITMAP ? samples::sample_bitmaps()[(choice >> 6) & 1]
                                    : type == IMAGE_ICON ? samples::sample_icon()
                                                         : samples::sample_cursor();
  load_file(kx::testing::patched(sample, bytes.data(), bytes.size()), type, size, flags);
  return 0;
}
