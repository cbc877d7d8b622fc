// The button's glyph: cells made on first use and shared between buttons through one image list
// per cell size, and the layout of glyph and caption inside the button.

#include <algorithm>

#include "editors/kxButtons.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/framework/ActnList.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

namespace {

// Shared by the button glyphs and null until the first one is constructed. It is freed when a
// glyph is destroyed and leaves no lists behind, even if other glyphs without cells still exist,
// so code here tests it for null before use.
TkxGlyphCache* glyph_cache = nullptr;

// The cell kinds: 0 up, 1 disabled, 2 pressed (3 is never chosen by a paint state).
int cell_kind(TkxButtonState AState, int ANumGlyphs) {
  // Indexed by the numeric value of the state, so the table must keep one entry per state in enum
  // order. State value 3 maps to kind 2, which stays 2 with three glyphs but falls back to kind 0
  // with two; value 4 maps to kind 1 whatever the count.
  static const int kinds[] = {0, 0, 0, 2, 1};
  int kind = kinds[AState];
  return kind == 2 && ANumGlyphs < 3 ? 0 : kind;
}

bool is_horizontal(TButtonLayout ALayout) { return ALayout == blGlyphLeft || ALayout == blGlyphRight; }

} // namespace

KX_CLASS_INFO(TkxGlyphList) {}
KX_CLASS_INFO(TkxGlyphCache) {}
KX_CLASS_INFO(TkxButtonGlyph) {}
KX_CLASS_INFO(TkxButtonImageOptions) {
  using O = TkxButtonImageOptions;
  C.Property(u"Glyph", &O::GetGlyph, &O::SetGlyph);
  C.Property(u"ImageIndex", &O::GetImageIndex, &O::SetImageIndex).Default(-1).Stored(&O::IsImageIndexStored);
  C.Property(u"Images", &O::GetImages, &O::SetImages);
  C.Property(u"Layout", &O::GetLayout, &O::SetLayout).Default(blGlyphLeft);
  C.Property(u"Margin", &O::GetMargin, &O::SetMargin).Default(-1);
  C.Property(u"NumGlyphs", &O::GetNumGlyphs, &O::SetNumGlyphs).Default(1);
  C.Property(u"Spacing", &O::GetSpacing, &O::SetSpacing).Default(4);
}

// Null before the first button glyph exists and again after the cache has been freed, so callers
// must test the result and not keep it.
TkxGlyphCache* kxButtonGlyphCache() { return glyph_cache; }

// --- glyph lists -----------------------------------------------------------------------------------

TkxGlyphList::TkxGlyphList(int AWidth, int AHeight) : TkxImageList(nullptr) { SetSize(AWidth, AHeight); }

// Returns the lowest free slot, or appends a cell to the image list when all are taken. FUsed runs
// parallel to the image list, index for index. The slot comes back still marked free; the caller
// marks it and writes the real picture, which is why no mask is needed for the append.
int TkxGlyphList::AllocateSlot(TBitmap* AImage) {
  auto clear = std::find(FUsed.begin(), FUsed.end(), false);
  if (clear != FUsed.end()) return static_cast<int>(clear - FUsed.begin());
  int index = TkxImageList::Add(AImage, nullptr);
  FUsed.resize(index + 1, false);
  return index;
}

// With FUsed holding true, false, true, slot 1 is reused: it is marked, its old picture is
// replaced and FCount goes from 2 to 3. The index stays valid until Delete is called with it.
int TkxGlyphList::Add(TBitmap* AImage, TBitmap* AMask) {
  int slot = AllocateSlot(AImage);
  FUsed[slot] = true;
  Replace(slot, AImage, AMask);
  ++FCount;
  return slot;
}

int TkxGlyphList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  int slot = AllocateSlot(AImage);
  FUsed[slot] = true;
  ReplaceMasked(slot, AImage, AMaskColor);
  ++FCount;
  return slot;
}

// Only marks the slot free. The cell stays in the image list, because removing it would shift the
// indexes other buttons hold. An index out of range or already free is ignored, so FCount cannot
// drop twice for one cell.
void TkxGlyphList::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FUsed.size()) || !FUsed[AIndex]) return;
  FUsed[AIndex] = false;
  --FCount;
}

TkxGlyphCache::TkxGlyphCache() = default;

TkxGlyphCache::~TkxGlyphCache() {
  for (TkxGlyphList* list : FGlyphLists) list->Free();
}

// Searches from the newest list back and needs both dimensions to match, since an image list holds
// cells of one size. A new list belongs to the cache; the caller only borrows it and hands it back
// through ReturnList.
TkxGlyphList* TkxGlyphCache::GetList(int AWidth, int AHeight) {
  for (auto it = FGlyphLists.rbegin(); it != FGlyphLists.rend(); ++it)
    if ((*it)->GetWidth() == AWidth && (*it)->GetHeight() == AHeight) return *it;
  auto* list = NewObject<TkxGlyphList>(AWidth, AHeight);
  FGlyphLists.push_back(list);
  return list;
}

// Frees the list once no button has a cell in it. A null list, one with live cells or one the
// cache does not hold is left alone. The caller must drop its pointer afterwards, since the list
// may be gone.
void TkxGlyphCache::ReturnList(TkxGlyphList* AList) {
  if (!AList || AList->GetLiveCount() != 0) return;
  auto it = std::find(FGlyphLists.begin(), FGlyphLists.end(), AList);
  if (it == FGlyphLists.end()) return;
  FGlyphLists.erase(it);
  AList->Free();
}

// --- the glyph ---------------------------------------------------------------------------------------

TkxButtonGlyph::TkxButtonGlyph(TkxCustomButton* AButton) : FButton(AButton) {
  FGlyph = NewObject<TBitmap>();
  // Changes made directly to the bitmap arrive here as well as those made through SetGlyph, so
  // cached cells are dropped in both cases.
  FGlyph->OnChange = TNotifyEvent(this, &TkxButtonGlyph::HandleGlyphChange);
  FImageChangeLink = NewObject<TChangeLink>();
  FImageChangeLink->OnChange = TNotifyEvent(this, &TkxButtonGlyph::HandleImagesChange);
  if (!glyph_cache) glyph_cache = NewObject<TkxGlyphCache>();
}

// The image list is unlinked first, while the change link still exists. ReleaseCells is called
// explicitly because SetImages drops cells only when the image list was the source in use. The
// cache can be tested for emptiness only after that.
TkxButtonGlyph::~TkxButtonGlyph() {
  SetImages(nullptr);
  FImageChangeLink->Free();
  FGlyph->Free();
  ReleaseCells();
  if (glyph_cache && glyph_cache->Empty()) FreeAndNil(glyph_cache);
}

// The cell count is guessed from the shape, taking cells as square: 64 by 16 gives 4, while 80 by
// 16 (five cells) and 40 by 16 (not a whole number) give 1. A count set earlier is overwritten, so
// a caller wanting another count must set it after the bitmap.
void TkxButtonGlyph::SetGlyph(TBitmap* AValue) {
  FGlyph->Assign(AValue);
  int count = 1;
  if (AValue && AValue->GetHeight() > 0 && AValue->GetWidth() % AValue->GetHeight() == 0 &&
      AValue->GetWidth() / AValue->GetHeight() < 5)
    count = AValue->GetWidth() / AValue->GetHeight();
  SetNumGlyphs(count);
}

void TkxButtonGlyph::SetNumGlyphs(int AValue) {
  AValue = std::clamp(AValue, 1, 4);
  if (AValue == FNumGlyphs) return;
  FNumGlyphs = AValue;
  // The count decides the cell width, so cells cut with the old count are useless.
  HandleGlyphChange(this);
}

void TkxButtonGlyph::SetImageIndex(int AValue) {
  if (AValue == FImageIndex) return;
  FImageIndex = AValue;
  // The bitmap takes precedence over the image list, so a new index changes the picture only when
  // there is no bitmap and a list is set.
  if (!kxGlyphPresent(FGlyph) && FImages) HandleGlyphChange(this);
}

void TkxButtonGlyph::SetImages(TCustomImageList* AValue) {
  if (!RelinkImageList(FImages, AValue, FImageChangeLink, FButton)) return;
  if (!kxGlyphPresent(FGlyph) && FImageIndex != -1) HandleGlyphChange(this);
}

// Drops the cells before telling the listener, so a repaint started from the event cannot draw an
// old picture. New cells are made by EnsureStateCell when next painted.
void TkxButtonGlyph::HandleGlyphChange(TObject*) {
  ReleaseCells();
  InvokeEvent(FOnChange, this);
}

void TkxButtonGlyph::HandleImagesChange(TObject* ASender) {
  if (ASender == FImages) HandleGlyphChange(ASender);
}

// Each cell is given up before the list is returned, because ReturnList frees only a list with no
// live cells. The pointer is cleared whether or not the list survives for other buttons, and the
// next cell looks up a list for its own size.
void TkxButtonGlyph::ReleaseCells() {
  for (int& index : FIndexs) {
    if (index != -1 && FGlyphList) FGlyphList->Delete(index);
    index = -1;
  }
  if (glyph_cache) glyph_cache->ReturnList(FGlyphList);
  FGlyphList = nullptr;
}

void TkxButtonGlyph::HandleImagesRemoved(TComponent* AList) {
  if (AList == FImages) SetImages(nullptr);
}

bool TkxButtonGlyph::HasGlyphOrImage() const {
  return kxGlyphPresent(FGlyph) || kxImageIndexValid(FImages, FImageIndex);
}

bool TkxButtonGlyph::HasVisibleGlyph() const {
  return FButton->GetPaintStyle() != bpsCaption && HasGlyphOrImage();
}

bool TkxButtonGlyph::HasVisibleCaption() const {
  return FButton->GetPaintStyle() != bpsGlyph && !FButton->GetCaption().empty();
}

// For a bitmap this is the size of one cell: 64 by 16 with four glyphs measures 16 by 16. The
// division rounds down. With neither a bitmap nor a valid image index the size is zero.
TSize TkxButtonGlyph::MeasureImage() const {
  if (kxGlyphPresent(FGlyph)) return {FGlyph->GetWidth() / FNumGlyphs, FGlyph->GetHeight()};
  if (kxImageIndexValid(FImages, FImageIndex)) return {FImages->GetWidth(), FImages->GetHeight()};
  return {0, 0};
}

// Returns the slot of the cell for a state, building it on first use, or -1 when there is nothing
// to draw. States that share a kind share a cell. ReleaseCells resets the indexes, so anything
// that alters the picture has to go through it.
int TkxButtonGlyph::EnsureStateCell(TkxButtonState AState) {
  int kind = cell_kind(AState, FNumGlyphs);
  if (FIndexs[kind] != -1) return FIndexs[kind];
  if (!HasGlyphOrImage()) return -1;
  TSize size = MeasureImage();
  // A glyph narrower than its cell count has no cell to show.
  if (size.cx <= 0 || size.cy <= 0) return -1;
  TkxBitmap32 cell(size.cx, size.cy, true);
  TBitmap mask;
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(size.cx, size.cy);
  TRect cell_rect(0, 0, size.cx, size.cy);
  if (kxGlyphPresent(FGlyph)) {
    // A single-cell bitmap has no disabled picture of its own, so one is drawn from the normal
    // cell. With two or more cells the second is used as supplied.
    if (kind == 1 && FNumGlyphs == 1) {
      kxDrawGlyphOrImage(cell.GetCanvas()->GetHandle(), cell_rect, cell_rect, FGlyph, nullptr, -1, idmDisabled,
                         false, nullptr, GetTransparentColor(), false);
    } else {
      // Cells lie side by side from the left: with 16 pixel cells, kind 2 is copied from x 32 to
      // 48.
      int index = kind < FNumGlyphs ? kind : 0;
      cell.GetCanvas()->CopyRect(cell_rect, FGlyph->GetCanvas(),
                                 TRect(index * size.cx, 0, (index + 1) * size.cx, size.cy));
      cell.SetTransparentColor(GetTransparentColor());
    }
    kxMakeMaskFromAlpha(&cell, &mask);
    // Lets the bitmap give up its GDI handles now that the cell has been copied; it gets them back
    // when next drawn from.
    FGlyph->Dormant();
  } else if (kind != 1) {
    TkxImageList::GetImageInfo(FImages, FImageIndex, &cell, &mask);
  } else {
    kxDrawGlyphOrImage(cell.GetCanvas()->GetHandle(), cell_rect, cell_rect, nullptr, FImages, FImageIndex,
                       idmDisabled, false, nullptr, clNone, true);
    kxMakeMaskFromAlpha(&cell, &mask);
  }
  if (!FGlyphList) {
    // The cache may have been freed since this object was constructed, when another glyph was
    // destroyed while no lists were left.
    if (!glyph_cache) glyph_cache = NewObject<TkxGlyphCache>();
    FGlyphList = glyph_cache->GetList(size.cx, size.cy);
  }
  FIndexs[kind] = FGlyphList->Add(&cell, &mask);
  return FIndexs[kind];
}

TRect TkxButtonGlyph::ComputeTextInsets(TButtonLayout) {
  return HasVisibleGlyph() ? TRect(0, 0, 0, 0) : TRect(1, 0, 2, 0);
}

// Measures the caption, centres both parts across the layout's axis, resolves automatic margin and
// spacing along it, then places the glyph and puts the caption next to it. For a margin or
// spacing, -1 means automatic. Results are in canvas coordinates, moved by AOffset.
void TkxButtonGlyph::ComputeLayout(TCanvas* ACanvas, const TRect& AClient, const TPoint& AOffset,
                                   const String& ACaption, TButtonLayout ALayout, int AMargin, int ASpacing,
                                   TPoint& AGlyphPos, TRect& ATextBounds, UINT ABiDiFlags, bool AWordWrap) {
  // Right-to-left reading mirrors the side layouts only; top and bottom stay as they are.
  if (ABiDiFlags & DT_RIGHT) {
    if (ALayout == blGlyphLeft) ALayout = blGlyphRight;
    else if (ALayout == blGlyphRight) ALayout = blGlyphLeft;
  }
  TPoint text_size(0, 0);
  ATextBounds = TRect(0, 0, 0, 0);
  if (HasVisibleCaption()) {
    TRect insets = ComputeTextInsets(ALayout);
    ATextBounds = TRect(insets.Left, insets.Top, AClient.Width() - insets.Right, 0 - insets.Bottom);
    // Narrows the width in which the caption may wrap. In a client 100 wide with a 16 pixel glyph,
    // spacing 4 and margin -1, and no insets, the right edge becomes 80. The height is filled in
    // by DT_CALCRECT.
    if (is_horizontal(ALayout)) ATextBounds.Right -= MeasureImage().cx + ASpacing + std::max(AMargin, 0);
    // The text is measured through the raw handle, so the canvas must have its font selected there
    // first.
    ACanvas->RequiredState({csHandleValid, csFontValid});
    kxDrawTextInDC(ACanvas->GetHandle(), ACaption, ATextBounds,
                   DT_CALCRECT | ABiDiFlags | (AWordWrap ? DT_WORDBREAK : 0), -1, clDefault, TRANSPARENT);
    text_size = TPoint(ATextBounds.Width() + insets.Left + insets.Right,
                       ATextBounds.Height() + insets.Top + insets.Bottom);
  }
  TPoint client_size(AClient.Width(), AClient.Height());
  TSize glyph = HasVisibleGlyph() ? MeasureImage() : TSize{0, 0};
  TPoint glyph_size(glyph.cx, glyph.cy);
  TPoint text_pos(0, 0);
  AGlyphPos = TPoint(0, 0);
  if (is_horizontal(ALayout)) {
    AGlyphPos.Y = (client_size.Y - glyph_size.Y) / 2;
    // Minus 1: the caption sits a pixel higher than the glyph's centre line.
    text_pos.Y = (client_size.Y - text_size.Y - 1) / 2;
  } else {
    AGlyphPos.X = (client_size.X - glyph_size.X) / 2;
    text_pos.X = (client_size.X - text_size.X) / 2;
  }
  // Spacing only separates two parts. Zeroing it when one is absent also turns an automatic
  // spacing into a plain centring of the other part.
  if (text_size.X == 0 || glyph_size.X == 0) ASpacing = 0;
  int client = is_horizontal(ALayout) ? client_size.X : client_size.Y;
  int glyph_along = is_horizontal(ALayout) ? glyph_size.X : glyph_size.Y;
  int text_along = is_horizontal(ALayout) ? text_size.X : text_size.Y;
  // For a client of 100, glyph 16 and text 30: both automatic gives three gaps of 18. Spacing 4
  // with automatic margin gives (100 - 50) / 2 = 25. Margin 10 with automatic spacing gives (100 -
  // 26 - 30) / 2 = 22, which centres the text in the space left beside the glyph.
  if (AMargin == -1 && ASpacing == -1) {
    AMargin = (client - (glyph_along + text_along)) / 3;
    ASpacing = AMargin;
  } else if (AMargin == -1) {
    AMargin = (client - (glyph_along + ASpacing + text_along)) / 2;
  } else if (ASpacing == -1) {
    ASpacing = ((client - (AMargin + glyph_along)) - text_along) / 2;
  }
  // The margin is measured from the edge the glyph sits at. With margin 25 and spacing 4 in the
  // same client, blGlyphLeft puts the glyph at 25 and the text at 45; blGlyphRight puts the glyph
  // at 59 and the text at 25.
  switch (ALayout) {
  case blGlyphLeft:
    AGlyphPos.X = AMargin;
    text_pos.X = AGlyphPos.X + glyph_size.X + ASpacing;
    break;
  case blGlyphRight:
    AGlyphPos.X = client_size.X - AMargin - glyph_size.X;
    text_pos.X = AGlyphPos.X - ASpacing - text_size.X;
    break;
  case blGlyphTop:
    AGlyphPos.Y = AMargin;
    text_pos.Y = AGlyphPos.Y + glyph_size.Y + ASpacing;
    break;
  case blGlyphBottom:
    AGlyphPos.Y = client_size.Y - AMargin - glyph_size.Y;
    text_pos.Y = AGlyphPos.Y - ASpacing - text_size.Y;
    break;
  }
  AGlyphPos.Offset(AClient.Left + AOffset.X, AClient.Top + AOffset.Y);
  // ATextBounds still starts at the left inset, so moving it by text_pos keeps the inset inside
  // the space reserved for the caption.
  ATextBounds.Offset(text_pos.X + AClient.Left + AOffset.X, text_pos.Y + AClient.Top + AOffset.Y);
}

void TkxButtonGlyph::PaintGlyph(TCanvas* ACanvas, const TPoint& AGlyphPos, TkxButtonState AState) {
  if (!HasVisibleGlyph()) return;
  int slot = EnsureStateCell(AState);
  if (slot != -1) FGlyphList->Draw(ACanvas, AGlyphPos.X, AGlyphPos.Y, slot, true);
}

void TkxButtonGlyph::PaintCaption(TCanvas* ACanvas, const String& ACaption, bool AIsSkin, bool AWordWrap, bool,
                                  UINT ABiDiFlags, TkxButtonState AState, const TRect& ATextBounds) {
  if (!HasVisibleCaption()) return;
  // The canvas belongs to the caller, so the brush style is put back on the normal path and when
  // drawing throws.
  TBrushStyle style = ACanvas->GetBrush()->GetStyle();
  ACanvas->GetBrush()->SetStyle(bsClear);
  UINT flags = ABiDiFlags | DT_CENTER | DT_VCENTER | (AWordWrap ? DT_WORDBREAK : 0);
  try {
    // Without a skin, a disabled caption is drawn twice: first in the highlight colour one pixel
    // right and down, then in the font's own colour on top, which gives an engraved look.
    if (AState == kxbsDisabled && !AIsSkin) {
      TColor color = ACanvas->GetFont()->GetColor();
      ACanvas->GetFont()->SetColor(clBtnHighlight);
      TRect shadow = ATextBounds;
      shadow.Offset(1, 1);
      ACanvas->RequiredState({csHandleValid, csFontValid});
      kxDrawTextInDC(ACanvas->GetHandle(), ACaption, shadow, flags, -1, clDefault, TRANSPARENT);
      ACanvas->GetFont()->SetColor(color);
    }
    // The drawing routine can write to its rectangle, as ComputeLayout relies on when measuring,
    // so it gets a copy of the constant bounds.
    TRect bounds = ATextBounds;
    // Changing the font colour above leaves the handle out of step with the canvas, so the font
    // has to be selected again before drawing.
    ACanvas->RequiredState({csHandleValid, csFontValid});
    kxDrawTextInDC(ACanvas->GetHandle(), ACaption, bounds, flags, -1, clDefault, TRANSPARENT);
  } catch (...) {
    ACanvas->GetBrush()->SetStyle(style);
    throw;
  }
  ACanvas->GetBrush()->SetStyle(style);
}

void TkxButtonGlyph::Draw(TCanvas* ACanvas, const TRect& AClient, const TPoint& AOffset, const String& ACaption,
                          TButtonLayout ALayout, int AMargin, int ASpacing, TkxButtonState AState, UINT ABiDiFlags,
                          bool AIsNativeStyle, bool AWordWrap, bool AIsSkin) {
  TPoint glyph_pos;
  TRect text_bounds;
  ComputeLayout(ACanvas, AClient, AOffset, ACaption, ALayout, AMargin, ASpacing, glyph_pos, text_bounds, ABiDiFlags,
                AWordWrap);
  PaintGlyph(ACanvas, glyph_pos, AState);
  PaintCaption(ACanvas, ACaption, AIsSkin, AWordWrap, AIsNativeStyle, ABiDiFlags, AState, text_bounds);
}

// --- image options -----------------------------------------------------------------------------------

TkxButtonImageOptions::TkxButtonImageOptions(TkxCustomButton* AOwner) : FOwner(AOwner) {}

TPersistent* TkxButtonImageOptions::GetOwner() { return FOwner; }

// The bitmap and its cell count live in the button's glyph object, not here; the other options are
// held in this object's own fields.
TBitmap* TkxButtonImageOptions::GetGlyph() const { return FOwner->GetButtonGlyph()->GetGlyph(); }
void TkxButtonImageOptions::SetGlyph(TBitmap* AValue) { FOwner->GetButtonGlyph()->SetGlyph(AValue); }
int TkxButtonImageOptions::GetNumGlyphs() const { return FOwner->GetButtonGlyph()->GetNumGlyphs(); }

void TkxButtonImageOptions::SetNumGlyphs(int AValue) {
  if (AValue == GetNumGlyphs()) return;
  FOwner->GetButtonGlyph()->SetNumGlyphs(AValue);
  ApplyChange();
}

void TkxButtonImageOptions::SetImageIndex(int AValue) {
  if (AValue == FImageIndex) return;
  FImageIndex = AValue;
  ApplyChange();
}

// An index that follows the action is not written to the stream, since the action supplies it
// again. Without an action link it is left to the default check.
bool TkxButtonImageOptions::IsImageIndexStored() {
  TControlActionLink* link = FOwner->GetActionLink();
  return !link || !link->IsImageIndexLinked();
}

void TkxButtonImageOptions::SetImages(TCustomImageList* AValue) {
  if (AValue == FImages) return;
  // Free notifications go to components, so the owning button is registered rather than this
  // object. The old list is released before the field is overwritten.
  if (FImages) FImages->RemoveFreeNotification(FOwner);
  FImages = AValue;
  if (FImages) FImages->FreeNotification(FOwner);
  ApplyChange();
}

void TkxButtonImageOptions::SetLayout(TButtonLayout AValue) {
  if (AValue == FLayout) return;
  FLayout = AValue;
  ApplyChange();
}

void TkxButtonImageOptions::SetMargin(int AValue) {
  // -1 asks for automatic placement; anything lower is ignored and the old margin stays.
  if (AValue < -1 || AValue == FMargin) return;
  FMargin = AValue;
  ApplyChange();
}

void TkxButtonImageOptions::SetSpacing(int AValue) {
  if (AValue == FSpacing) return;
  FSpacing = AValue;
  ApplyChange();
}

// The glyph's source is brought up to date before the repaint is requested.
void TkxButtonImageOptions::ApplyChange() {
  FOwner->RefreshGlyphSource();
  FOwner->Invalidate();
}

void TkxButtonImageOptions::HandleImagesRemoved(TComponent* AList) {
  if (AList == FImages) SetImages(nullptr);
}

void TkxButtonImageOptions::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxButtonImageOptions*>(ASource);
  if (!source) {
    TPersistent::Assign(ASource);
    return;
  }
  // The bitmap must come before the count, because SetGlyph guesses a count of its own. Copying a
  // 64 by 16 bitmap used with two glyphs first gives 4, and SetNumGlyphs then restores 2.
  SetGlyph(source->GetGlyph());
  SetImageIndex(source->GetImageIndex());
  SetImages(source->GetImages());
  SetLayout(source->GetLayout());
  SetMargin(source->GetMargin());
  SetNumGlyphs(source->GetNumGlyphs());
  SetSpacing(source->GetSpacing());
}

// Images set in the options win; otherwise the list of the action's action list is used, and null
// if there is none. The index comes from the options in either case.
void TkxCustomButton::RefreshGlyphSource() {
  TCustomImageList* images = FOptionsImage->GetImages();
  if (!images)
    if (auto* action = dynamic_cast<TCustomAction*>(GetAction()); action && action->GetActionList())
      images = action->GetActionList()->GetImages();
  FGlyph->SetImages(images);
  FGlyph->SetImageIndex(FOptionsImage->GetImageIndex());
}
