#pragma once
// Shared by the skin tests and the skin fuzz targets: pictures and a writer of hand-built skin
// stream bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/qxGDIPlusAPI.h"
#include "platform/framework/Streams.h"
#include "skins/qxSkinsCore.h"

namespace skins_test {

// The units the skin data needs, in start-up order.
inline TqxUnitTable units() {
  TqxUnitTable table = qxFoundationUnits();
  table.insert(table.end(), {&qxGDIPlusAPIUnit, &qxGDIPlusClassesUnit});
  table.insert(table.end(), qxSkinsUnits().begin(), qxSkinsUnits().end());
  return table;
}

// A PNG of ASize square pixels of one colour.
inline std::vector<std::uint8_t> png_bytes(int ASize, DWORD AColor) {
  TqxPNGImage image(ASize, ASize, TRGBColors(std::size_t(ASize * ASize), AColor), true);
  TMemoryStream stream;
  image.SaveToStream(&stream);
  auto* data = static_cast<const std::uint8_t*>(stream.GetMemory());
  return std::vector<std::uint8_t>(data, data + stream.GetSize());
}

// Little-endian bytes of a skin stream, written item by item.
struct Bytes {
  std::vector<std::uint8_t> Data;
  template <class T> Bytes& raw(T AValue) {
    std::uint8_t buffer[sizeof(T)];
    std::memcpy(buffer, &AValue, sizeof(T));
    Data.insert(Data.end(), buffer, buffer + sizeof(T));
    return *this;
  }
  Bytes& i32(std::int32_t AValue) { return raw(AValue); }
  Bytes& u8(std::uint8_t AValue) { return raw(AValue); }
  Bytes& u16(std::uint16_t AValue) { return raw(AValue); }
  Bytes& ansi(const std::string& AText) {
    i32(std::int32_t(AText.size()));
    Data.insert(Data.end(), AText.begin(), AText.end());
    return *this;
  }
  Bytes& wide(const std::u16string& AText) {
    i32(std::int32_t(AText.size()));
    for (char16_t c : AText) raw(std::uint16_t(c));
    return *this;
  }
  Bytes& rect(int L, int T, int R, int B) { return i32(L).i32(T).i32(R).i32(B); }
  Bytes& header(double AVersion) {
    i32(0);
    for (char c : std::string("qxSkin")) u8(std::uint8_t(c));
    return raw(AVersion);
  }
  Bytes& append(const Bytes& AOther) {
    Data.insert(Data.end(), AOther.Data.begin(), AOther.Data.end());
    return *this;
  }
  // A memory stream of the bytes, positioned at its start.
  void into(TMemoryStream& AStream) const {
    AStream.Clear();
    if (!Data.empty()) AStream.WriteBuffer(Data.data(), std::int64_t(Data.size()));
    AStream.SetPosition(0);
  }
};

// A fuzz target's start: the skin units running (started once and never stopped: the platform's
// own statics may be gone at exit) and the input as a stream at its start.
inline void fuzz_input(const std::uint8_t* AData, std::size_t ASize, TMemoryStream& AStream) {
  static TqxUnitsScope* running = new TqxUnitsScope(units());
  (void)running;
  if (ASize) AStream.WriteBuffer(AData, static_cast<std::int64_t>(ASize));
  AStream.SetPosition(0);
}

// Every element of the skin draws in every state at three image indexes, or raises the drawing
// library's error for a texture it cannot decode.
inline void draw_every_element(TqxSkin* ASkin) {
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(24, 24);
  HDC dc = target.GetCanvas()->GetHandle();
  for (int g = 0; g < ASkin->GroupCount(); ++g) {
    TqxSkinControlGroup* group = ASkin->GetGroups(g);
    for (int e = 0; e < group->GetCount(); ++e)
      for (int state = 0; state < qxSkinElementStateCount; ++state)
        for (int index : {-1, 0, 5}) try {
            group->GetElements(e)->Draw(dc, {2, 2, 22, 22}, index, TqxSkinElementState(state));
          } catch (const Exception&) {
          }
  }
}

} // namespace skins_test
