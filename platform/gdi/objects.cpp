// The one table of GDI handles, stock objects, pens, brushes, fonts, palettes and the object
// queries (GetObjectW, GetObjectType, DeleteObject).

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gdi/guiresources.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/HandleTable.h"

namespace kx::gdi::detail {

namespace {

// Never destroyed: objects may still be released while static destructors run.
// The first 32 handle numbers are never given out: FillRect takes a system colour index plus one
// where a brush handle goes, and those values must never name an object.
HandleTable<GdiObject>& table() {
  // Built once, on first use. The placeholders have type 0, so typed lookups such as find_dc and
  // find_pen turn down a small number passed as a handle, and GetObjectType reports 0 for it.
  static auto* t = [] {
    auto* t = new HandleTable<GdiObject>;
    for (int i = 0; i < 32; ++i) t->Add(std::make_shared<GdiObject>(0));
    return t;
  }();
  return *t;
}

// Guards Holders and DeletePending of every object.
std::mutex& holder_mutex() {
  // Left alive for the same reason as the table: an ObjRef destroyed during static teardown still
  // locks it.
  static auto* m = new std::mutex;
  return *m;
}

// The pen has no handle until add_object registers it, so callers can finish setting its fields
// first.
std::shared_ptr<PenObject> make_pen(UINT AStyle, int AWidth, COLORREF AColor) {
  auto pen = std::make_shared<PenObject>(false);
  pen->Style = AStyle;
  pen->Width = AWidth;
  pen->Color = AColor;
  return pen;
}

std::shared_ptr<BrushObject> make_solid_brush(COLORREF AColor) {
  auto brush = std::make_shared<BrushObject>();
  brush->Log = {BS_SOLID, AColor, 0};
  return brush;
}

std::shared_ptr<FontObject> make_font(LONG AHeight, LONG AWeight, BYTE APitch, const char16_t* AFace) {
  auto font = std::make_shared<FontObject>();
  font->Log.lfHeight = AHeight;
  font->Log.lfWeight = AWeight;
  font->Log.lfCharSet = DEFAULT_CHARSET;
  font->Log.lfPitchAndFamily = APitch;
  std::size_t n = std::char_traits<char16_t>::length(AFace);
  // Copies at most LF_FACESIZE - 1 characters, so the last slot of lfFaceName is never written
  // here.
  std::copy(AFace, AFace + std::min<std::size_t>(n, LF_FACESIZE - 1), font->Log.lfFaceName);
  return font;
}

// Holds the stock objects at the index of their constant. Index 9 has no constant and stays empty,
// so GetStockObject(9) returns null. These references also keep the objects alive apart from the
// handle table.
struct StockTable {
  std::shared_ptr<GdiObject> Objects[DC_PEN + 1];
  std::shared_ptr<GdiObject> DefaultBitmap;
  StockTable() {
    auto add = [](std::shared_ptr<GdiObject> AObject) {
      // Marked before registration, so the handle never leads to an unmarked object. The mark
      // makes DeleteObject succeed without removing anything, keeps the object out of
      // GetGuiResources and makes SetPaletteEntries refuse it.
      AObject->Stock = true;
      add_object(AObject);
      return AObject;
    };
    Objects[WHITE_BRUSH] = add(make_solid_brush(RGB(255, 255, 255)));
    Objects[LTGRAY_BRUSH] = add(make_solid_brush(RGB(192, 192, 192)));
    Objects[GRAY_BRUSH] = add(make_solid_brush(RGB(128, 128, 128)));
    Objects[DKGRAY_BRUSH] = add(make_solid_brush(RGB(64, 64, 64)));
    Objects[BLACK_BRUSH] = add(make_solid_brush(RGB(0, 0, 0)));
    auto null_brush = make_solid_brush(0);
    null_brush->Log.lbStyle = BS_NULL;
    Objects[NULL_BRUSH] = add(null_brush);
    Objects[WHITE_PEN] = add(make_pen(PS_SOLID, 0, RGB(255, 255, 255)));
    Objects[BLACK_PEN] = add(make_pen(PS_SOLID, 0, RGB(0, 0, 0)));
    Objects[NULL_PEN] = add(make_pen(PS_NULL, 0, 0));
    Objects[OEM_FIXED_FONT] = add(make_font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Terminal"));
    Objects[ANSI_FIXED_FONT] = add(make_font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier"));
    Objects[ANSI_VAR_FONT] = add(make_font(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif"));
    Objects[SYSTEM_FONT] = add(make_font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, u"System"));
    Objects[DEVICE_DEFAULT_FONT] = add(make_font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, u"System"));
    auto palette = std::make_shared<PaletteObject>();
    static const BYTE kColors[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                        {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                        {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    // These 20 entries are also what resolve_color looks up for palette-index colours, so their
    // order matters.
    for (auto& c : kColors) palette->Entries.push_back({c[0], c[1], c[2], 0});
    Objects[DEFAULT_PALETTE] = add(palette);
    Objects[SYSTEM_FIXED_FONT] = add(make_font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Fixedsys"));
    Objects[DEFAULT_GUI_FONT] = add(make_font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Shell Dlg"));
    auto dc_brush = make_solid_brush(RGB(255, 255, 255));
    // The flag marks a brush whose colour is meant to come from the DC; the white here is just its
    // stored colour.
    dc_brush->DCBrush = true;
    Objects[DC_BRUSH] = add(dc_brush);
    auto dc_pen = make_pen(PS_SOLID, 0, 0);
    // With this flag set, pen_info takes the colour from the DC's DCPenColor and ignores the one
    // stored in the pen.
    dc_pen->DCPen = true;
    Objects[DC_PEN] = add(dc_pen);
    DefaultBitmap = add(new_bitmap(1, 1, 1));
  }
};

// Created on first use and never destroyed, like the table its constructor registers into.
StockTable& stock() {
  static auto* s = new StockTable;
  return *s;
}

} // namespace

// Handles are 32-bit numbers carried in pointers. A larger value becomes 0, the number find_object
// treats as no object, instead of being cut down to one that might exist: 0x100000005 gives 0, not
// 5.
std::uint32_t handle_number(const void* AHandle) {
  auto n = reinterpret_cast<std::uintptr_t>(AHandle);
  return n > 0xFFFFFFFFu ? 0 : std::uint32_t(n);
}

std::uint32_t add_object(std::shared_ptr<GdiObject> AObject) {
  // The raw pointer is taken first because AObject is empty after the move, and the number to
  // store in the object is known only once Add returns.
  GdiObject* raw = AObject.get();
  std::uint32_t h = table().Add(std::move(AObject));
  raw->Handle = h;
  return h;
}

// Returns a shared reference, so the object outlives its removal from the table for as long as the
// caller holds on to it. It may be of any type; callers must check Type before casting.
std::shared_ptr<GdiObject> find_object(const void* AHandle) {
  std::uint32_t n = handle_number(AHandle);
  return n ? table().Find(n) : nullptr;
}

// Drops only the table's entry. An object that is still referenced elsewhere lives on, but can no
// longer be found by its handle.
void remove_object(std::uint32_t AHandle) { table().Remove(AHandle); }

std::shared_ptr<DCObject> find_dc(HDC ADC) {
  auto obj = find_object(ADC);
  if (!obj || (obj->Type != OBJ_DC && obj->Type != OBJ_MEMDC)) return nullptr;
  return std::static_pointer_cast<DCObject>(obj);
}

std::shared_ptr<PenObject> find_pen(const void* AHandle) {
  auto obj = find_object(AHandle);
  if (!obj || (obj->Type != OBJ_PEN && obj->Type != OBJ_EXTPEN)) return nullptr;
  return std::static_pointer_cast<PenObject>(obj);
}

std::shared_ptr<GdiObject> stock_object(int AIndex) {
  // DC_PEN is the highest index. Within the range the result can still be null, for the unused
  // slot.
  if (AIndex < 0 || AIndex > DC_PEN) return nullptr;
  return stock().Objects[AIndex];
}

std::shared_ptr<GdiObject> default_bitmap() { return stock().DefaultBitmap; }

// Counts one holder for as long as this reference exists. DeleteObject reads the count to decide
// between removing an object now and leaving it to the destructor below.
ObjRef::ObjRef(std::shared_ptr<GdiObject> AObject) : FObject(std::move(AObject)) {
  if (!FObject) return;
  std::lock_guard lock(holder_mutex());
  ++FObject->Holders;
}

ObjRef::~ObjRef() {
  if (!FObject) return;
  bool remove = false;
  {
    std::lock_guard lock(holder_mutex());
    // Decrement and test form one step under the lock, so only the last holder can see zero. An
    // object that nobody asked to delete stays in the table at zero holders.
    remove = --FObject->Holders == 0 && FObject->DeletePending;
  }
  if (remove) {
    if (FObject->Type == OBJ_BITMAP) static_cast<BitmapObject*>(FObject.get())->SelectedDC = 0;
    // FObject still owns a reference here, so reading its Handle is valid while the table lets go
    // of the object.
    remove_object(FObject->Handle);
  }
}

// Reduces a COLORREF to plain RGB. A top byte of 0x01 selects a default palette entry: 0x01000001
// gives entry 1, RGB(128, 0, 0). Other top bytes are masked off, so 0x02FF0000 becomes 0x00FF0000.
COLORREF resolve_color(COLORREF c) {
  if ((c >> 24) == 0x01) {
    // PALETTEINDEX into the default palette
    auto pal = std::static_pointer_cast<PaletteObject>(stock_object(DEFAULT_PALETTE));
    std::size_t i = c & 0xFFFF;
    // An index past the end falls back to entry 0, which is black.
    if (i >= pal->Entries.size()) i = 0;
    const auto& e = pal->Entries[i];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  return c & 0x00FFFFFF;
}

// The icon owns both bitmaps. They go through DeleteObject, so one that still has a holder is only
// marked and disappears later.
IconObject::~IconObject() {
  if (Mask) DeleteObject(Mask);
  if (Color) DeleteObject(Color);
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

HGDIOBJ GetStockObject(int i) {
  auto obj = stock_object(i);
  return obj ? to_handle<HGDIOBJ>(obj->Handle) : nullptr;
}

DWORD GetGuiResources(HANDLE hProcess, DWORD uiFlags) {
  // The value -1 is the pseudo-handle for the current process. Other processes and other kinds of
  // count yield 0.
  const auto current = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
  if (hProcess != current || uiFlags != GR_GDIOBJECTS) return 0;
  DWORD count = 0;
  table().ForEach([&](std::uint32_t, const std::shared_ptr<GdiObject>& AObject) {
    // The reserved first numbers have no type.
    if (AObject->Type && !AObject->Stock) ++count;
  });
  return count;
}

// DCs and icons are refused here. Stock objects report success but stay, so code that deletes
// whatever it was given does no harm to them.
BOOL DeleteObject(HGDIOBJ ho) {
  auto obj = find_object(ho);
  if (!obj || obj->Type == OBJ_DC || obj->Type == OBJ_MEMDC || obj->Type == kIconType) return FALSE;
  if (obj->Stock) return TRUE;
  {
    // The count is tested and the pending mark set under one lock. Otherwise the last ObjRef could
    // go away in between, miss the mark and leave the object in the table for good.
    std::lock_guard lock(holder_mutex());
    if (obj->Holders > 0) {
      // Still selected somewhere: it goes when the last DC state lets go of it.
      obj->DeletePending = true;
      return TRUE;
    }
  }
  remove_object(obj->Handle);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) {
  auto obj = find_object(h);
  if (!obj || obj->Type == kIconType) return 0;
  return obj->Type;
}

// Palettes here hold only entries and brushes have nothing to reset, so the call just reports
// whether the handle exists.
BOOL UnrealizeObject(HGDIOBJ h) { return find_object(h) ? TRUE : FALSE; }

namespace {

// Shared size rule for fixed-size records: a null buffer asks for the full size, a short one gets
// as many bytes as fit. A 16-byte LOGPEN read with c = 8 copies 8 bytes and returns 8.
template <typename T> int copy_out(const T& AValue, int c, void* pv) {
  if (!pv) return int(sizeof(T));
  int n = std::min<int>(c, int(sizeof(T)));
  if (n <= 0) return 0;
  std::memcpy(pv, &AValue, std::size_t(n));
  return n;
}

} // namespace

// Fills in the record that matches the object's type. Types without a case, such as DCs and icons,
// return 0.
int GetObjectW(HANDLE h, int c, void* pv) {
  auto obj = find_object(h);
  if (!obj) return 0;
  switch (obj->Type) {
  case OBJ_PEN: {
    auto* pen = static_cast<PenObject*>(obj.get());
    LOGPEN lp{pen->Style, {pen->Width, 0}, pen->Color};
    return copy_out(lp, c, pv);
  }
  case OBJ_EXTPEN: {
    auto* pen = static_cast<PenObject*>(obj.get());
    std::size_t n = pen->UserStyle.size();
    // The record has a variable length but always has room for one style entry, since the struct
    // declares one. No styles or one style take 4 bytes after the fixed part, three take 12.
    std::size_t size = offsetof(EXTLOGPEN, elpStyleEntry) + std::max<std::size_t>(n, 1) * sizeof(DWORD);
    if (!pv) return int(size);
    if (std::size_t(c) < size) return 0;
    auto* out = static_cast<EXTLOGPEN*>(pv);
    out->elpPenStyle = pen->Style;
    out->elpWidth = DWORD(pen->Width);
    out->elpBrushStyle = pen->BrushStyle;
    out->elpColor = pen->Color;
    out->elpHatch = pen->Hatch;
    out->elpNumEntries = DWORD(n);
    // Gives a pen without styles a defined entry; otherwise the loop overwrites it.
    out->elpStyleEntry[0] = 0;
    for (std::size_t i = 0; i < n; ++i) out->elpStyleEntry[i] = pen->UserStyle[i];
    return int(size);
  }
  case OBJ_BRUSH: {
    auto* brush = static_cast<BrushObject*>(obj.get());
    LOGBRUSH lb = brush->Log;
    // A system colour brush reports the colour in force at the time of the query, not the one
    // stored in Log.
    if (brush->SysColorIndex >= 0) lb.lbColor = GetSysColor(brush->SysColorIndex);
    return copy_out(lb, c, pv);
  }
  case OBJ_FONT:
    return copy_out(static_cast<FontObject*>(obj.get())->Log, c, pv);
  case OBJ_PAL: {
    // For a palette the result is just its number of entries, as a WORD; GetPaletteEntries returns
    // the entries themselves.
    WORD n = WORD(static_cast<PaletteObject*>(obj.get())->Entries.size());
    return copy_out(n, c, pv);
  }
  case OBJ_BITMAP: {
    auto* bmp = static_cast<BitmapObject*>(obj.get());
    // An ordinary bitmap reports a null bmBits; only a DIB section, handled next, exposes its
    // memory and its own stride.
    BITMAP bm{0, bmp->Width, bmp->Height, bmp->WidthBytes(), 1, WORD(bmp->BitsPixel), nullptr};
    if (bmp->IsDIB) {
      bm.bmWidthBytes = bmp->DIBStride;
      bm.bmBits = bmp->DIBBits;
      // The long form needs a buffer for the whole DIBSECTION. With a smaller one, or a null
      // pointer, the code falls through to BITMAP, so a size query returns sizeof(BITMAP) for DIB
      // sections too.
      if (pv && c >= int(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = bmp->Width;
        // The sign carries the row order: a top-down bitmap 100 rows high reports -100.
        ds.dsBmih.biHeight = bmp->TopDown ? -bmp->Height : bmp->Height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = WORD(bmp->BitsPixel);
        ds.dsBmih.biCompression = bmp->Compression;
        ds.dsBmih.biSizeImage = DWORD(bmp->DIBSize);
        ds.dsBmih.biClrUsed = DWORD(bmp->ColorTable.size());
        std::copy(bmp->Masks, bmp->Masks + 3, ds.dsBitfields);
        std::memcpy(pv, &ds, sizeof ds);
        return int(sizeof ds);
      }
    }
    // A caller that passes the original 32-bit platform's BITMAP size still gets the sizes.
    if (pv && c < int(offsetof(BITMAP, bmBits))) return 0;
    // With 8-byte pointers bmBits starts at offset 24, so a caller passing c = 24 gets the fields
    // before the pointer and a return value of 24.
    return copy_out(bm, c, pv);
  }
  default:
    return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Pens

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  // The mask drops cap and join bits, so pen_info later reads zeros there, which mean round caps
  // and round joins for wide pens. Styles above PS_INSIDEFRAME, such as PS_USERSTYLE, become solid
  // instead of failing.
  UINT style = UINT(iStyle) & PS_STYLE_MASK;
  if (style > PS_INSIDEFRAME) style = PS_SOLID;
  if (cWidth < 0) cWidth = 0;
  // Wide pens only draw solid; the dashed styles are cosmetic one-pixel pens.
  if (cWidth > 1 && style != PS_NULL && style != PS_INSIDEFRAME) style = PS_SOLID;
  auto pen = make_pen(style, cWidth, color);
  return to_handle<HPEN>(add_object(pen));
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
  if (!plpen) return nullptr;
  // Only the x part of lopnWidth is used.
  return CreatePen(int(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

// Unlike CreatePen, which adjusts odd arguments, this call returns null for combinations it does
// not accept. The checks come before the pen is created, so a refusal registers nothing.
HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle) {
  if (!plbrush) return nullptr;
  UINT kind = iPenStyle & PS_STYLE_MASK;
  bool geometric = (iPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (kind > PS_ALTERNATE) return nullptr;
  if (!geometric) {
    // Cosmetic pens are one pixel wide and solid-coloured.
    if (cWidth != 1 || plbrush->lbStyle != BS_SOLID) return nullptr;
    // Caps and joins apply to geometric pens only. The round variants are zero bits, so they pass
    // unnoticed.
    if (iPenStyle & (PS_ENDCAP_MASK | PS_JOIN_MASK)) return nullptr;
  } else if (kind == PS_ALTERNATE) {
    return nullptr;
  }
  if (kind == PS_USERSTYLE) {
    // A user style needs 1 to 16 lengths. The other kinds must come with neither a count nor a
    // pointer.
    if (cStyle == 0 || cStyle > 16 || !pstyle) return nullptr;
  } else if (cStyle != 0 || pstyle) {
    return nullptr;
  }
  auto pen = std::make_shared<PenObject>(true);
  // The whole style word is kept, with its type, cap and join bits: pen_info masks the parts it
  // needs, and GetObjectW hands the word back unchanged.
  pen->Style = iPenStyle;
  pen->Width = int(cWidth);
  pen->Color = plbrush->lbColor;
  pen->BrushStyle = plbrush->lbStyle;
  pen->Hatch = plbrush->lbHatch;
  // The lengths are copied, so the caller's array need not outlive the call.
  if (kind == PS_USERSTYLE) pen->UserStyle.assign(pstyle, pstyle + cStyle);
  return to_handle<HPEN>(add_object(pen));
}

// ---------------------------------------------------------------------------------------------
// Brushes

HBRUSH CreateSolidBrush(COLORREF color) { return to_handle<HBRUSH>(add_object(make_solid_brush(color))); }

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return nullptr;
  auto brush = make_solid_brush(color);
  brush->Log.lbStyle = BS_HATCHED;
  brush->Log.lbHatch = ULONG_PTR(iHatch);
  return to_handle<HBRUSH>(add_object(brush));
}

// Takes a snapshot of the bitmap's pixels. The brush does not depend on the bitmap afterwards: it
// may be changed or deleted without affecting the tile.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  auto bmp = find_bitmap(hbm);
  if (!bmp || bmp->Width == 0 || bmp->Height == 0) return nullptr;
  // Brings Pixels up to date from the DIB memory when needed, before the loop below reads them.
  if (bmp->NeedsSync()) bmp->LoadFromDIB();
  auto brush = std::make_shared<BrushObject>();
  brush->Log = {BS_PATTERN, 0, ULONG_PTR(handle_number(hbm))};
  brush->TileWidth = bmp->Width;
  brush->TileHeight = bmp->Height;
  brush->MonoTile = bmp->Monochrome();
  brush->Tile.resize(std::size_t(bmp->Width) * bmp->Height);
  for (int y = 0; y < bmp->Height; ++y) {
    const std::uint32_t* row = bmp->Pixels->Row(y);
    for (int x = 0; x < bmp->Width; ++x) {
      std::uint32_t p = row[x];
      // Rows are stored one after another without padding: in a tile 8 wide, x = 3, y = 2 is
      // element 19. A monochrome tile keeps just the low bit, which says which of two colours
      // applies.
      brush->Tile[std::size_t(y) * bmp->Width + x] = brush->MonoTile ? (p & 1) : p;
    }
  }
  return to_handle<HBRUSH>(add_object(brush));
}

// Passes each style on to its own creator. lbHatch changes meaning with lbStyle: a hatch number, a
// bitmap handle or a pointer to a packed DIB.
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush) return nullptr;
  switch (plbrush->lbStyle) {
  case BS_SOLID:
    return CreateSolidBrush(plbrush->lbColor);
  case BS_NULL: {
    auto brush = make_solid_brush(plbrush->lbColor);
    brush->Log = {BS_NULL, plbrush->lbColor, 0};
    return to_handle<HBRUSH>(add_object(brush));
  }
  case BS_HATCHED:
    return CreateHatchBrush(int(plbrush->lbHatch), plbrush->lbColor);
  case BS_PATTERN:
  case BS_PATTERN8X8:
    return CreatePatternBrush(to_handle<HBITMAP>(std::uint32_t(plbrush->lbHatch)));
  case BS_DIBPATTERNPT:
  case BS_DIBPATTERN8X8:
    return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(plbrush->lbHatch),
                                   plbrush->lbColor & 0xFFFF);
  default:
    return nullptr;
  }
}

// Reads a header, colour table and pixels laid out back to back. The pixels go through a temporary
// 32-bit bitmap, so CreatePatternBrush can do the tiling.
HBRUSH CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage) {
  if (!lpPackedDIB) return nullptr;
  const auto* info = static_cast<const BITMAPINFO*>(lpPackedDIB);
  const auto& h = info->bmiHeader;
  if (h.biWidth <= 0 || h.biHeight == 0) return nullptr;
  // Zero biClrUsed means a full table up to 8 bits per pixel, and none above. With 8 bits, a
  // 40-byte header and RGBQUAD entries, the pixels start at 40 + 256 * 4 = 1064; with WORD palette
  // indices, at 552.
  std::size_t colors = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0);
  if (h.biCompression == BI_BITFIELDS) colors = 3;
  std::size_t entry = iUsage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD);
  const auto* bits = static_cast<const std::uint8_t*>(lpPackedDIB) + h.biSize + colors * entry;
  // A negative height marks top-down rows, so its absolute value gives the size; the original sign
  // still reaches SetDIBits through info.
  HBITMAP bmp = CreateBitmap(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, 1, 32, nullptr);
  if (!bmp) return nullptr;
  SetDIBits(nullptr, bmp, 0, UINT(h.biHeight < 0 ? -h.biHeight : h.biHeight), bits, info, iUsage);
  HBRUSH result = CreatePatternBrush(bmp);
  // CreatePatternBrush may have returned null; the lookup then finds nothing and null is returned
  // after the clean-up. Otherwise its BS_PATTERN record, which names the temporary bitmap, is
  // replaced.
  if (auto brush = find_brush(result)) {
    brush->Log = {BS_DIBPATTERN, iUsage, 0};
    brush->MonoTile = false;
  }
  // The brush has its own copy of the pixels, so the temporary bitmap can go on success and
  // failure alike.
  DeleteObject(bmp);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Fonts (glyph drawing lives with the text functions)

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
  if (!lplf) return nullptr;
  auto font = std::make_shared<FontObject>();
  font->Log = *lplf;
  // The caller's name may fill the whole array, so the last slot is forced to zero; a name of 32
  // characters loses its last one.
  font->Log.lfFaceName[LF_FACESIZE - 1] = 0;
  return to_handle<HFONT>(add_object(font));
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                  DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  LOGFONTW lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  // Non-zero flags become exactly 1. A plain cast to BYTE would turn a value such as 0x100 into 0.
  lf.lfItalic = BYTE(bItalic ? 1 : 0);
  lf.lfUnderline = BYTE(bUnderline ? 1 : 0);
  lf.lfStrikeOut = BYTE(bStrikeOut ? 1 : 0);
  lf.lfCharSet = BYTE(iCharSet);
  lf.lfOutPrecision = BYTE(iOutPrecision);
  lf.lfClipPrecision = BYTE(iClipPrecision);
  lf.lfQuality = BYTE(iQuality);
  lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
  // A null name leaves lfFaceName empty. Longer names stop at 31 characters, and the zeroed struct
  // supplies the terminator.
  if (pszFaceName)
    for (int i = 0; i < LF_FACESIZE - 1 && pszFaceName[i]; ++i) lf.lfFaceName[i] = pszFaceName[i];
  return CreateFontIndirectW(&lf);
}

// ---------------------------------------------------------------------------------------------
// Palettes: a true-colour display has no hardware palette, so they only hold entries.

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  // Empty palettes are refused, which is why GetNearestPaletteIndex can return 0 as a valid index.
  // 0x300 is the version number LOGPALETTE requires.
  if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) return nullptr;
  auto pal = std::make_shared<PaletteObject>();
  pal->Entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return to_handle<HPALETTE>(add_object(pal));
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
  auto pal = find_as<PaletteObject>(hpal, OBJ_PAL);
  if (!pal) return 0;
  UINT n = UINT(pal->Entries.size());
  // Without a buffer the call is a size query and returns the total, whatever iStart says.
  if (!pPalEntries) return n;
  if (iStart >= n) return 0;
  // The check above keeps n - iStart from wrapping. With 20 entries, starting at 18 and asking for
  // 5 copies 2.
  UINT count = std::min(cEntries, n - iStart);
  std::copy_n(pal->Entries.begin() + iStart, count, pPalEntries);
  return count;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
  auto pal = find_as<PaletteObject>(hpal, OBJ_PAL);
  // Stock palettes are read-only: the default one is shared, and resolve_color depends on its
  // entries.
  if (!pal || !pPalEntries || pal->Stock) return 0;
  UINT n = UINT(pal->Entries.size());
  if (iStart >= n) return 0;
  UINT count = std::min(cEntries, n - iStart);
  std::copy_n(pPalEntries, count, pal->Entries.begin() + iStart);
  return count;
}

// Searches linearly for the smallest squared RGB distance. Against the default palette, RGB(130,
// 0, 0) is 4 away from entry 1, (128, 0, 0), and gets index 1.
UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
  auto pal = find_as<PaletteObject>(h, OBJ_PAL);
  if (!pal) return CLR_INVALID;
  UINT best = 0;
  long bestDist = -1;
  for (UINT i = 0; i < pal->Entries.size(); ++i) {
    const auto& e = pal->Entries[i];
    long dr = long(e.peRed) - GetRValue(color), dg = long(e.peGreen) - GetGValue(color),
         db = long(e.peBlue) - GetBValue(color);
    long d = dr * dr + dg * dg + db * db;
    // A bestDist of -1 means nothing has been compared yet. The strict comparison lets the lowest
    // index win a tie.
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) {
  // A true-colour display has no system palette.
  return 0;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  // The DC is only checked for existence; the answer is the same for all DCs, with palette indices
  // resolved through the default palette.
  if (!find_dc(hdc)) return CLR_INVALID;
  return resolve_color(color);
}
