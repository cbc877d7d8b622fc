// The image list with its stored images: editing in update blocks that keep the platform list
// and the stored images in step, reading images back, drawing through glyph drawing, and the
// stored form ("FormatVersion", "DesignInfo", "ImageInfo").

#include "foundation/kxGraphicsImageList.h"

#include <cstring>
#include <memory>

#include "foundation/qxCoreRoutines.h"
#include "platform/rtl/RtlMath.h"

// Keeps two copies of an image list's pictures: the platform list, and FImages, whose items hold
// the bitmaps with the mask or mask colour they were added with. Edits change both inside update
// blocks; when the outermost block ends, Change compares the two counts and rebuilds the stored
// items from the platform list if they differ. Loading goes the other way: ReadImageInfo fills
// FImages and LoadImagesFromStore adds the items to the platform list, with FSynchronization set
// so that they are not stored a second time. Drawing goes through kxDrawGlyphOrImage while
// FAlphaBlending is on.
KX_CLASS_INFO(TkxImageInfo) {}

KX_CLASS_INFO(TkxImageInfoItem) {
  C.Property(u"Image", &TkxImageInfoItem::GetImage, &TkxImageInfoItem::SetImage);
  C.Property(u"Mask", &TkxImageInfoItem::GetMask, &TkxImageInfoItem::SetMask);
  C.Property(u"MaskColor", &TkxImageInfoItem::GetMaskColor, &TkxImageInfoItem::SetMaskColor).Default(clNone);
}

KX_CLASS_INFO(TkxImageInfoCollection) {}

// The default of ColorDepth has to agree with the depth Initialize sets, since a property equal to
// its default is left out of the stored form.
KX_CLASS_INFO(TkxImageList) {
  C.Property(u"BlendColor", &TkxImageList::GetBlendColor, &TkxImageList::SetBlendColor).Default(clNone);
  C.Property(u"BkColor", &TkxImageList::GetBkColor, &TkxImageList::SetBkColor).Default(clNone);
  C.Property(u"ColorDepth", &TkxImageList::GetColorDepth, &TkxImageList::SetColorDepth).Default(cd32Bit);
  C.Property(u"CompressData", &TkxImageList::GetCompressData, &TkxImageList::SetCompressData).Default(false);
  C.Property(u"DrawingStyle", &TkxImageList::GetDrawingStyle, &TkxImageList::SetDrawingStyle)
      .Default(dsNormal);
  // Height and Width both go through SetSize, which empties the list when the size really changes,
  // so they must be set before images are added.
  C.Property(u"Height", &TkxImageList::GetHeight, [](TkxImageList* L, int V) {
     L->SetSize(L->GetWidth(), V);
   }).Default(16);
  C.Property(u"ImageType", &TkxImageList::GetImageType, &TkxImageList::SetImageType).Default(itImage);
  C.Property(u"ShareImages", &TkxImageList::GetShareImages, &TkxImageList::SetShareImages).Default(false);
  C.Property(u"Width", &TkxImageList::GetWidth, [](TkxImageList* L, int V) {
     L->SetSize(V, L->GetHeight());
   }).Default(16);
  C.Property(
      u"OnChange", [](TkxImageList* L) { return L->OnChange; },
      [](TkxImageList* L, const TNotifyEvent& E) { L->OnChange = E; });
}

namespace {

// All the pixels a platform list may hold in its images and masks.
constexpr long long kMaxStoredPixels = 2LL << 26;

// The platform's stream interface over a framework stream.
class stream_adapter final : public IStream {
public:
  explicit stream_adapter(TStream* AStream) : FStream(AStream) {}
  HRESULT Read(void* AData, ULONG ACount, ULONG* ARead) override {
    // A short read still returns S_OK; the caller learns the real length from ARead.
    std::int64_t n = FStream->Read(AData, ACount);
    if (ARead) *ARead = ULONG(n);
    return S_OK;
  }
  HRESULT Write(const void* AData, ULONG ACount, ULONG* AWritten) override {
    std::int64_t n = FStream->Write(AData, ACount);
    if (AWritten) *AWritten = ULONG(n);
    // A partly written block counts as a failure, so the platform does not take a cut-off image
    // for a complete one.
    return n == std::int64_t(ACount) ? S_OK : E_FAIL;
  }
  HRESULT Seek(LARGE_INTEGER AMove, DWORD AOrigin, ULARGE_INTEGER* ANewPosition) override {
    // An origin that is neither the start nor the current position is taken as the end.
    TSeekOrigin origin = AOrigin == STREAM_SEEK_SET   ? soBeginning
                         : AOrigin == STREAM_SEEK_CUR ? soCurrent
                                                      : soEnd;
    std::int64_t position = FStream->Seek(AMove, origin);
    if (ANewPosition) *ANewPosition = ULARGE_INTEGER(position);
    return S_OK;
  }

private:
  TStream* FStream;
};

// ARect of a platform bitmap copied into ABitmap, which takes ARect's size.
void copy_native_rect(HBITMAP ANative, const RECT& ARect, TBitmap* ABitmap) {
  ABitmap->SetSize(ARect.right - ARect.left, ARect.bottom - ARect.top);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ANative);
  BitBlt(ABitmap->GetCanvas()->GetHandle(), 0, 0, ABitmap->GetWidth(), ABitmap->GetHeight(), dc, ARect.left,
         ARect.top, SRCCOPY);
  // The bitmap belongs to the caller or to an image list, so it is taken out of the device context
  // before that is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
}

// pfCustom names no definite layout in which a new bitmap could be created, so pieces of such a
// bitmap are made with 32 bits.
TPixelFormat piece_format(TBitmap* ABitmap) {
  TPixelFormat format = ABitmap->GetPixelFormat();
  return format == pfCustom ? pf32bit : format;
}

// Stored bitmaps are seldom needed, and Dormant lets them give up their GDI handles until the next
// use. Otherwise a long list would tie up two handles for each item.
void make_dormant(TkxImageInfo* AInfo) {
  AInfo->GetImage()->Dormant();
  AInfo->GetMask()->Dormant();
}

} // namespace

// --- free routines ------------------------------------------------------------------------------

void kxCopyBitmapInto(TBitmap* ADest, TBitmap* ASource) {
  kxDrawBitmapToDC(ADest->GetCanvas()->GetHandle(), ASource, {0, 0, ADest->GetWidth(), ADest->GetHeight()},
                   {0, 0}, SRCCOPY);
  // Drawing through the raw handle bypasses the canvas, so the change is reported by hand.
  ADest->SetModified(true);
}

// The caller owns the returned bitmap. The unique_ptr frees it if Assign throws.
TBitmap* kxCopyBitmap(TBitmap* ABitmap) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(ABitmap);
  return copy.release();
}

// Zero width and height mean the size of the source. The caller owns the new handle.
HBITMAP kxCopyBitmapHandle(HBITMAP ABitmap) {
  return static_cast<HBITMAP>(CopyImage(ABitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// Compares counts first, then the bytes ImageList_Write produces for each list. Two empty lists
// are equal without being written.
bool kxImageListsEqual(TCustomImageList* AImages1, TCustomImageList* AImages2) {
  if (AImages1->GetCount() != AImages2->GetCount()) return false;
  if (AImages1->GetCount() == 0) return true;
  TMemoryStream first, second;
  stream_adapter adapter1(&first), adapter2(&second);
  ImageList_Write(AImages1->GetHandle(), &adapter1);
  ImageList_Write(AImages2->GetHandle(), &adapter2);
  return first.GetSize() == second.GetSize() &&
         std::memcmp(first.GetMemory(), second.GetMemory(), std::size_t(first.GetSize())) == 0;
}

// Works out how many cells a bitmap divides into: 64 by 32 in cells of 16 by 16 gives 4 * 2 = 8. A
// width of 60 does not divide evenly and counts as one image, as does a cell size of zero or less.
int kxImageCountOfBitmap(TBitmap* ABitmap, int AWidth, int AHeight) {
  const int w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  if (AWidth <= 0 || AHeight <= 0 || w % AWidth != 0 || h % AHeight != 0) return 1;
  return (w / AWidth) * (h / AHeight);
}

// --- TkxImageInfo -------------------------------------------------------------------------------

TkxImageInfo::TkxImageInfo() : FImage(new TkxBitmap), FMask(new TkxBitmap), FInternalMask(new TkxBitmap) {}

TkxImageInfo::~TkxImageInfo() {
  FreeAndNil(FInternalMask);
  FreeAndNil(FMask);
  FreeAndNil(FImage);
}

void TkxImageInfo::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxImageInfo*>(ASource)) {
    SetImage(source->FImage);
    SetMask(source->FMask);
    FMaskColor = source->FMaskColor;
    return;
  }
  inherited::Assign(ASource);
}

// HandleNeeded makes the copy build its GDI bitmap now rather than at some later first use.
void TkxImageInfo::SetImage(TBitmap* AValue) {
  FImage->Assign(AValue);
  FImage->HandleNeeded();
}

void TkxImageInfo::SetMask(TBitmap* AValue) {
  FMask->Assign(AValue);
  FMask->HandleNeeded();
}

// --- TkxImageInfoItem ---------------------------------------------------------------------------

TkxImageInfoItem::TkxImageInfoItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FImageInfo(NewObject<TkxImageInfo>()) {
  // A new item takes over the compression of its collection, so items added after SetCompressData
  // match the earlier ones. Another kind of collection leaves the bitmaps' own setting.
  if (auto* images = dynamic_cast<TkxImageInfoCollection*>(ACollection))
    SetCompressData(images->GetCompressData());
}

// AMask is null when the transparency comes from AMaskColor or when the image is fully opaque.
TkxImageInfoItem::TkxImageInfoItem(TCollection* ACollection, TBitmap* AImage, TBitmap* AMask,
                                   TColor AMaskColor)
    : TkxImageInfoItem(ACollection) {
  SetImage(AImage);
  SetMask(AMask);
  SetMaskColor(AMaskColor);
}

TkxImageInfoItem::~TkxImageInfoItem() { FreeAndNil(FImageInfo); }

void TkxImageInfoItem::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxImageInfoItem*>(ASource)) {
    FImageInfo->Assign(source->FImageInfo);
    return;
  }
  inherited::Assign(ASource);
}

// True only if image and mask are both compressed.
bool TkxImageInfoItem::GetCompressData() const {
  return FImageInfo->GetImage()->GetCompressData() && FImageInfo->GetMask()->GetCompressData();
}

void TkxImageInfoItem::SetCompressData(bool AValue) {
  if (AValue == GetCompressData()) return;
  FImageInfo->GetImage()->SetCompressData(AValue);
  FImageInfo->GetMask()->SetCompressData(AValue);
}

// --- TkxImageInfoCollection ---------------------------------------------------------------------

TkxImageInfoCollection::TkxImageInfoCollection(TkxImageList* AImageList)
    : TCollection(TkxImageInfoItem::StaticClass()), FImageList(AImageList) {}

// The item joins the collection through its constructor and is owned by it; the returned pointer
// is for further use only.
TCollectionItem* TkxImageInfoCollection::Add(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor) {
  return NewObject<TkxImageInfoItem>(this, AImage, AMask, AMaskColor);
}

void TkxImageInfoCollection::Move(int ACurrentIndex, int ANewIndex) {
  GetItem(ACurrentIndex)->SetIndex(ANewIndex);
}

// An index of -1 means all items, so that TkxImageList::Delete can hand on its index unchanged.
void TkxImageInfoCollection::Delete(int AIndex) {
  if (AIndex == -1)
    Clear();
  else
    TCollection::Delete(AIndex);
}

TPersistent* TkxImageInfoCollection::GetOwner() { return FImageList; }

// The field serves items created later, and the loop brings the present ones into line.
void TkxImageInfoCollection::SetCompressData(bool AValue) {
  if (AValue == FCompressData) return;
  FCompressData = AValue;
  for (int i = 0; i < GetCount(); ++i) GetInfoItem(i)->SetCompressData(AValue);
}

// --- TkxImageList: life and updates ---------------------------------------------------------------

TkxImageList::TkxImageList(TComponent* AOwner) : TDragImageList(AOwner) { Initialize(); }

TkxImageList::~TkxImageList() {
  // FImages is cleared before the items are freed, so a Change that arrives during destruction
  // finds no collection and returns.
  TkxImageInfoCollection* images = FImages;
  FImages = nullptr;
  images->Free();
}

// The lock keeps Change quiet while the list is half set up, and CancelUpdate releases it without
// a notification. A collection that already exists is kept.
void TkxImageList::Initialize() {
  BeginUpdate();
  inherited::Initialize();
  if (!FImages) FImages = NewObject<TkxImageInfoCollection>(this);
  FAlphaBlending = true;
  SetColorDepth(cd32Bit);
  CancelUpdate();
}

// Runs an edit as one update. The block is closed on an exception as well, since a lock left
// behind would silence Change for good. A return inside the operation leaves only the lambda, so
// results travel through captured variables.
template <typename F> void TkxImageList::Updating(F AOperation) {
  BeginUpdate();
  try {
    AOperation();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxImageList::EndUpdate() {
  // A call without a matching BeginUpdate is ignored. In nested blocks only the last EndUpdate
  // reaches Change.
  if (FLockCount == 0) return;
  if (--FLockCount == 0) Change();
}

// Gives back one lock without calling Change, even if it was the last.
void TkxImageList::CancelUpdate() {
  if (FLockCount > 0) --FLockCount;
}

// The point where the two copies are brought back into step. A 40 by 16 bitmap added to a list of
// 16 by 16 images gives two platform images but one stored item, so the counts 2 and 1 differ and
// the items are rebuilt from the platform list. Equal counts are taken as agreement and lead to
// the notification.
void TkxImageList::Change() {
  if (FLockCount > 0 || !FImages) return;
  const TComponentState state = GetComponentState();
  // While the component is being read or destroyed the two sides may differ for a time;
  // ReadImageInfo makes its own comparison at the end.
  if (state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csDestroying)) return;
  if (GetCount() == FImages->GetCount())
    inherited::Change();
  else
    StoreImagesFromHandle();
}

// --- building and editing -----------------------------------------------------------------------

int TkxImageList::Add(TBitmap* AImage, TBitmap* AMask) {
  if (!AImage) return -1;
  HBITMAP mask = nullptr, opaque = nullptr;
  if (AMask) {
    mask = AMask->GetHandle();
  } else {
    // A mask of zero bits: every pixel opaque.
    std::vector<std::uint8_t> zeros(std::size_t((GetWidth() + 15) / 16 * 2) * std::size_t(GetHeight()), 0);
    mask = opaque = CreateBitmap(GetWidth(), GetHeight(), 1, 1, zeros.data());
  }
  const int result = ImageList_Add(GetHandle(), AImage->GetHandle(), mask);
  // The platform list has copied the bits by now, so only the mask made here is deleted; the
  // handle of AMask stays with its bitmap.
  if (opaque) DeleteObject(opaque);
  // While LoadImagesFromStore is running the image comes from FImages and must not be stored
  // again. Storing comes before Change, which would otherwise see unequal counts and rebuild
  // everything.
  if (result != -1 && !FSynchronization) StoreNewImage(AImage, AMask, clNone);
  Change();
  return result;
}

int TkxImageList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  // Without a mask colour there is nothing to mask out, so the image goes in fully opaque.
  if (AMaskColor == clNone) return TkxImageList::Add(AImage, nullptr);
  if (!AImage) return -1;
  int result = -1;
  Updating([&] {
    // The platform gets a copy, so whatever it does to the pixels while masking cannot reach
    // AImage, which is stored just below.
    std::unique_ptr<TBitmap> copy(kxCopyBitmap(AImage));
    result = ImageList_AddMasked(GetHandle(), copy->GetHandle(), ColorToRGB(AMaskColor));
    if (result >= GetCount()) result = -1;
    // The colour is stored instead of a mask, so a later AddStoredImage can repeat the same masked
    // add.
    if (result != -1 && !FSynchronization) StoreNewImage(AImage, nullptr, AMaskColor);
  });
  return result;
}

int TkxImageList::AddIcon(TIcon* AIcon) {
  int result = -1;
  Updating([&] {
    result = inherited::AddIcon(AIcon);
    if (result == -1 || FSynchronization) return;
    TBitmap image, mask;
    image.SetPixelFormat(pf32bit);
    image.SetSize(GetWidth(), GetHeight());
    mask.SetMonochrome(true);
    mask.SetSize(GetWidth(), GetHeight());
    // An icon is no bitmap that could be stored as it is, so the new last image is read back from
    // the platform list as a 32-bit image and a one-bit mask.
    GetImageInfo(GetHandle(), GetCount() - 1, &image, &mask);
    make_dormant(static_cast<TkxImageInfoItem*>(FImages->Add(&image, &mask, clNone))->GetImageInfo());
  });
  return result;
}

// Fits the bitmap to one image of the list before adding it. Unlike Add, a 32 by 16 bitmap in a
// list of 16 by 16 images is therefore resized to a single image, not split into two. AMaskColor
// does not decide transparency when a mask is given.
int TkxImageList::AddBitmap(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor, bool AStretch, bool ASmooth) {
  if (!AImage) return -1;
  std::unique_ptr<TkxBitmap32> image, mask;
  auto fitted = [&](TBitmap* ABitmap, bool ASmoothIt, TColor ABackground) {
    auto copy = std::make_unique<TkxBitmap32>(ABitmap->GetWidth(), ABitmap->GetHeight());
    copy->CopyBitmap(ABitmap);
    kxResizeBitmap32(copy.get(), GetWidth(), GetHeight(), AStretch, ASmoothIt, ABackground);
    return copy;
  };
  TBitmap* toAdd = AImage;
  if (AImage->GetWidth() != GetWidth() || AImage->GetHeight() != GetHeight()) {
    // Smoothing is kept for stretched 32-bit images, because blended edge pixels would no longer
    // match AMaskColor. That colour also serves as the background of the resized copy.
    image = fitted(AImage, AStretch && ASmooth && AImage->GetPixelFormat() == pf32bit, AMaskColor);
    toAdd = image.get();
  }
  TBitmap* maskToAdd = AMask;
  if (AMask && (AMask->GetWidth() != GetWidth() || AMask->GetHeight() != GetHeight())) {
    // A mask is resized without smoothing, as in-between values have no meaning in it.
    mask = fitted(AMask, false, clNone);
    maskToAdd = mask.get();
  }
  return maskToAdd ? TkxImageList::Add(toAdd, maskToAdd) : TkxImageList::AddMasked(toAdd, AMaskColor);
}

// Adds at the end and then moves each new image into place. With 3 images, inserting a 32 by 16
// bitmap at 1 into a list of 16 by 16 images adds 3 and 4; Move(3, 1) and Move(4, 2) then keep the
// pair in order. An index equal to the count appends.
void TkxImageList::Insert(int AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (AIndex < 0 || AIndex > GetCount() || !AImage) return;
  Updating([&] {
    const int first = TkxImageList::Add(AImage, AMask);
    if (first < 0) return;
    for (int i = 0, n = kxImageCountOfBitmap(AImage, GetWidth(), GetHeight()); i < n; ++i)
      TkxImageList::Move(first + i, AIndex + i);
  });
}

// Works like Insert, with transparency taken from a colour.
void TkxImageList::InsertMasked(int AIndex, TBitmap* AImage, TColor AMaskColor) {
  if (AIndex < 0 || AIndex > GetCount() || !AImage) return;
  Updating([&] {
    const int first = TkxImageList::AddMasked(AImage, AMaskColor);
    if (first < 0) return;
    for (int i = 0, n = kxImageCountOfBitmap(AImage, GetWidth(), GetHeight()); i < n; ++i)
      TkxImageList::Move(first + i, AIndex + i);
  });
}

// An icon adds a single image, so one Move is enough.
void TkxImageList::InsertIcon(int AIndex, TIcon* AIcon) {
  if (AIndex < 0 || AIndex > GetCount()) return;
  const int added = TkxImageList::AddIcon(AIcon);
  if (added >= 0) TkxImageList::Move(added, AIndex);
}

// Deleting first makes room at the same index. For the last of 3 images the count drops to 2, and
// Insert accepts index 2 as an append. The outer update keeps listeners from seeing the list
// without the image.
void TkxImageList::Replace(int AIndex, TBitmap* AImage, TBitmap* AMask) {
  Updating([&] {
    TkxImageList::Delete(AIndex);
    TkxImageList::Insert(AIndex, AImage, AMask);
  });
}

void TkxImageList::ReplaceMasked(int AIndex, TBitmap* AImage, TColor AMaskColor) {
  Updating([&] {
    TkxImageList::Delete(AIndex);
    TkxImageList::InsertMasked(AIndex, AImage, AMaskColor);
  });
}

void TkxImageList::ReplaceIcon(int AIndex, TIcon* AIcon) {
  Updating([&] {
    TkxImageList::Delete(AIndex);
    TkxImageList::InsertIcon(AIndex, AIcon);
  });
}

// Swaps the image with its neighbour step by step, so the images in between shift by one and keep
// their order: from 4 to 1 the pairs are 4 and 3, 3 and 2, 2 and 1. An index out of range throws.
void TkxImageList::Move(int ACurIndex, int ANewIndex) {
  const int count = GetCount();
  if (ACurIndex < 0 || ACurIndex >= count || ANewIndex < 0 || ANewIndex >= count)
    throw EInvalidOperation(Consts::SImageIndexError);
  if (ACurIndex == ANewIndex) return;
  Updating([&] {
    HIMAGELIST handle = GetHandle();
    const int direction = ANewIndex > ACurIndex ? 1 : -1;
    for (int i = ACurIndex; i != ANewIndex; i += direction)
      ImageList_Copy(handle, i + direction, handle, i, ILCF_SWAP);
    // An image that went in as several platform images has one stored item; the stored items
    // are rebuilt at the end of the update when the two disagree.
    if (!FSynchronization && count == FImages->GetCount()) FImages->Move(ACurIndex, ANewIndex);
  });
}

// An index of -1 passes the comparison below and empties the stored items too. The comparison also
// covers an update in which the platform list has more images than there are stored items.
void TkxImageList::Delete(int AIndex) {
  Updating([&] {
    inherited::Delete(AIndex);
    if (!FSynchronization && AIndex < FImages->GetCount()) FImages->Delete(AIndex);
  });
}

int TkxImageList::AddImage(TCustomImageList* AValue, int AIndex) {
  if (!AValue || AIndex < 0 || AIndex >= AValue->GetCount()) return -1;
  // New images go to the end, so the count before the copy is the index of the added one.
  const int result = GetCount();
  CopyImages(AValue, AIndex, AIndex);
  return result;
}

void TkxImageList::AddImages(TCustomImageList* AImages) {
  // -1 as the end index means up to the last image.
  if (AImages) CopyImages(AImages, 0, -1);
}

void TkxImageList::CopyImages(TCustomImageList* AImages, int AStartIndex, int AEndIndex) {
  if (!AImages) return;
  Updating([&] {
    auto* source = dynamic_cast<TkxImageList*>(AImages);
    if (!source) {
      // A plain image list has no stored items, so a temporary TkxImageList is assigned from it
      // first and then serves as the source.
      std::unique_ptr<TkxImageList, void (*)(TkxImageList*)> copy(NewObject<TkxImageList>(nullptr),
                                                                  [](TkxImageList* L) { L->Free(); });
      copy->Assign(AImages);
      CopyImages(copy.get(), AStartIndex, AEndIndex);
      return;
    }
    // The bounds are fixed before the loop, so a list that copies from itself does not chase its
    // own growing end.
    const int count = source->FImages->GetCount();
    const int last = AEndIndex == -1 || AEndIndex >= count ? count - 1 : AEndIndex;
    for (int i = std::max(AStartIndex, 0); i <= last; ++i)
      AddStoredImage(source->FImages->GetInfoItem(i)->GetImageInfo());
  });
}

void TkxImageList::Assign(TPersistent* ASource) {
  auto* list = dynamic_cast<TCustomImageList*>(ASource);
  if (!list) {
    inherited::Assign(ASource);
    return;
  }
  // Clearing this list first would lose the very images to be copied.
  if (list == this) return;
  Updating([&] {
    // The base assignment comes first for the list's settings. Images it brings along are cleared
    // again, because they must enter through Add to be stored as well.
    inherited::Assign(list);
    TkxImageList::Clear();
    if (auto* source = dynamic_cast<TkxImageList*>(list)) {
      // Copying from the stored items keeps mask colours and original pixel formats, which cannot
      // be read back from a platform list.
      for (int i = 0; i < source->FImages->GetCount(); ++i)
        AddStoredImage(source->FImages->GetInfoItem(i)->GetImageInfo());
      return;
    }
    TBitmap image, mask;
    image.SetPixelFormat(pf32bit);
    mask.SetMonochrome(true);
    for (int i = 0, n = list->GetCount(); i < n; ++i) {
      GetImageInfo(list->GetHandle(), i, &image, &mask);
      TkxImageList::Add(&image, &mask);
    }
  });
}

// The images are copied out of a temporary list that holds AValue, so this list goes on with a
// platform list of its own.
void TkxImageList::SetHandle(HIMAGELIST AValue) {
  std::unique_ptr<TCustomImageList, void (*)(TCustomImageList*)> owner(
      NewObject<TCustomImageList>(nullptr), [](TCustomImageList* L) { L->Free(); });
  owner->SetHandle(AValue);
  Assign(owner.get());
}

void TkxImageList::SetSize(int AWidth, int AHeight) {
  // A size of at least 1 matters beyond the platform list: StoreNewImage divides by the width and
  // height.
  AWidth = std::max(AWidth, 1);
  AHeight = std::max(AHeight, 1);
  if (AWidth == GetWidth() && AHeight == GetHeight()) return;
  Updating([&] {
    // Images of the old size do not fit the new one, so both copies are emptied. Setting the
    // present size again returns earlier and keeps them.
    TkxImageList::Clear();
    inherited::SetSize(AWidth, AHeight);
  });
}

bool TkxImageList::LoadImage(HINSTANCE AInstance, const String& AResourceName, TColor AMaskColor, int AWidth,
                             TLoadResources AFlags) {
  UINT flags = LR_CREATEDIBSECTION;
  if (AFlags.Contains(lrDefaultSize)) flags |= LR_DEFAULTSIZE;
  if (AFlags.Contains(lrFromFile)) flags |= LR_LOADFROMFILE;
  if (AFlags.Contains(lrMap3DColors)) flags |= LR_LOADMAP3DCOLORS;
  if (AFlags.Contains(lrTransparent)) flags |= LR_LOADTRANSPARENT;
  if (AFlags.Contains(lrMonoChrome)) flags |= LR_MONOCHROME;
  // These two symbolic colours have platform constants of their own and must not be turned into an
  // RGB value.
  const COLORREF mask = AMaskColor == clNone      ? CLR_NONE
                        : AMaskColor == clDefault ? CLR_DEFAULT
                                                  : ColorToRGB(AMaskColor);
  HIMAGELIST loaded =
      ImageList_LoadImageW(AInstance, AResourceName.c_str(), AWidth, GetAllocBy(), mask, IMAGE_BITMAP, flags);
  if (!loaded) return false;
  std::unique_ptr<TCustomImageList, void (*)(TCustomImageList*)> owner(
      NewObject<TCustomImageList>(nullptr), [](TCustomImageList* L) { L->Free(); });
  owner->SetHandle(loaded);
  // The loaded images are appended to those already here. If loading fails the list is not
  // touched.
  CopyImages(owner.get(), 0, -1);
  return true;
}

// The base class loads into the platform list behind the back of FImages, so the stored items are
// rebuilt at once.
bool TkxImageList::FileLoad(TResType AResType, const String& AName, TColor AMaskColor) {
  bool result = false;
  Updating([&] {
    result = inherited::FileLoad(AResType, AName, AMaskColor);
    StoreImagesFromHandle();
  });
  return result;
}

bool TkxImageList::GetResource(TResType AResType, const String& AName, int AWidth, TLoadResources ALoadFlags,
                               TColor AMaskColor) {
  bool result = false;
  Updating([&] {
    result = inherited::GetResource(AResType, AName, AWidth, ALoadFlags, AMaskColor);
    // Waiting for Change would not be enough, as it rebuilds only when the counts differ and would
    // miss images replaced by the same number.
    StoreImagesFromHandle();
  });
  return result;
}

bool TkxImageList::GetInstRes(HINSTANCE AInstance, TResType AResType, const String& AName, int AWidth,
                              TLoadResources ALoadFlags, TColor AMaskColor) {
  bool result = false;
  Updating([&] {
    result = inherited::GetInstRes(AInstance, AResType, AName, AWidth, ALoadFlags, AMaskColor);
    StoreImagesFromHandle();
  });
  return result;
}

bool TkxImageList::GetInstRes(HINSTANCE AInstance, TResType AResType, DWORD AResID, int AWidth,
                              TLoadResources ALoadFlags, TColor AMaskColor) {
  bool result = false;
  Updating([&] {
    // Rebuilt items all have a one-bit mask and clNone, so mask colours stored before the load are
    // gone afterwards.
    result = inherited::GetInstRes(AInstance, AResType, AResID, AWidth, ALoadFlags, AMaskColor);
    StoreImagesFromHandle();
  });
  return result;
}

bool TkxImageList::ResourceLoad(TResType AResType, const String& AName, TColor AMaskColor) {
  bool result = false;
  Updating([&] {
    result = inherited::ResourceLoad(AResType, AName, AMaskColor);
    StoreImagesFromHandle();
  });
  return result;
}

bool TkxImageList::ResInstLoad(HINSTANCE AInstance, TResType AResType, const String& AName,
                               TColor AMaskColor) {
  bool result = false;
  Updating([&] {
    result = inherited::ResInstLoad(AInstance, AResType, AName, AMaskColor);
    StoreImagesFromHandle();
  });
  return result;
}

// --- the stored images --------------------------------------------------------------------------

int TkxImageList::AddStoredImage(TkxImageInfo* AInfo) {
  if (kxGlyphPresent(AInfo->GetMask())) return TkxImageList::Add(AInfo->GetImage(), AInfo->GetMask());
  return TkxImageList::AddMasked(AInfo->GetImage(), AInfo->GetMaskColor());
}

// Stores a strip as one item per cell, matching the single images of the platform list: 48 by 16
// in cells of 16 by 16 gives items from offsets 0, 16 and 32. A bitmap of exactly one cell, or one
// that does not divide evenly, is stored whole.
void TkxImageList::StoreNewImage(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor) {
  const int w = GetWidth(), h = GetHeight();
  const int iw = AImage->GetWidth(), ih = AImage->GetHeight();
  const bool mask = kxGlyphPresent(AMask);
  if (iw % w == 0 && ih % h == 0 && (iw != w || ih != h)) {
    for (int row = 0; row < ih / h; ++row)
      for (int column = 0; column < iw / w; ++column) {
        TkxBitmap image(w, h, piece_format(AImage));
        // The mask is cut at the same offsets as the image, so each item gets the part that
        // belongs to it.
        image.CopyBitmap(AImage, image.GetClientRect(), {column * w, row * h});
        std::unique_ptr<TkxBitmap> piece;
        if (mask) {
          piece = std::make_unique<TkxBitmap>(w, h, piece_format(AMask));
          piece->CopyBitmap(AMask, piece->GetClientRect(), {column * w, row * h});
        }
        make_dormant(
            static_cast<TkxImageInfoItem*>(FImages->Add(&image, piece.get(), AMaskColor))->GetImageInfo());
      }
    return;
  }
  make_dormant(static_cast<TkxImageInfoItem*>(FImages->Add(AImage, mask ? AMask : nullptr, AMaskColor))
                   ->GetImageInfo());
}

// Takes the platform list as the truth and replaces the stored items. Original formats and mask
// colours are lost, because each image comes back with 32 bits and a separate mask.
void TkxImageList::StoreImagesFromHandle() {
  FImages->BeginUpdate();
  try {
    FImages->Clear();
    TBitmap image, mask;
    image.SetPixelFormat(pf32bit);
    image.SetSize(GetWidth(), GetHeight());
    mask.SetMonochrome(true);
    mask.SetSize(GetWidth(), GetHeight());
    for (int i = 0, n = GetCount(); i < n; ++i) {
      GetImageInfo(GetHandle(), i, &image, &mask);
      make_dormant(static_cast<TkxImageInfoItem*>(FImages->Add(&image, &mask, clNone))->GetImageInfo());
    }
  } catch (...) {
    FImages->EndUpdate();
    throw;
  }
  FImages->EndUpdate();
}

// The reverse of StoreImagesFromHandle: refills the platform list from the stored items.
void TkxImageList::LoadImagesFromStore() {
  BeginUpdate();
  // Keeps Add, AddMasked and Delete away from FImages, which is being walked below.
  FSynchronization = true;
  try {
    TkxImageList::Clear();
    int i = 0;
    while (i < FImages->GetCount()) {
      TkxImageInfo* info = FImages->GetInfoItem(i)->GetImageInfo();
      if (AddStoredImage(info) == -1) {
        // An item the platform list refuses is dropped, so indexes on both sides stay equal. i
        // stays as it is, because the next item has moved into this place.
        FImages->Delete(i);
      } else {
        make_dormant(info);
        ++i;
      }
    }
  } catch (...) {
    FSynchronization = false;
    EndUpdate();
    throw;
  }
  // Reset before EndUpdate, which may run a change handler; images added there must be stored
  // again.
  FSynchronization = false;
  EndUpdate();
}

// --- reading images back --------------------------------------------------------------------------

void TkxImageList::GetImageInfo(int AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (AIndex < 0 || AIndex >= GetCount()) return;
  // Inside an update the platform list can be ahead of the stored items.
  if (AIndex >= FImages->GetCount()) {
    GetImageInfo(GetHandle(), AIndex, AImage, AMask);
    return;
  }
  TkxImageInfo* info = FImages->GetInfoItem(AIndex)->GetImageInfo();
  TkxBitmap* image = info->GetImage();
  if (image->GetPixelFormat() == pf32bit) {
    if (AImage) {
      AImage->SetSize(image->GetWidth(), image->GetHeight());
      kxCopyBitmapInto(AImage, image);
    }
    if (AMask) {
      TkxBitmap* mask = info->GetMask();
      if (!kxGlyphPresent(mask)) {
        // An item without a mask of its own, such as one added by colour, gets the platform list's
        // mask here; it is kept in the item and used again at the next call.
        mask = info->GetInternalMask();
        if (!kxGlyphPresent(mask)) GetImageInfo(GetHandle(), AIndex, nullptr, mask);
      }
      AMask->SetSize(mask->GetWidth(), mask->GetHeight());
      kxCopyBitmapInto(AMask, mask);
    }
  } else {
    GetImageInfo(GetHandle(), AIndex, AImage, AMask);
  }
  image->Dormant();
}

// Picks the stored images if the list has them and the bare platform list otherwise. A null list
// leaves the bitmaps as they are.
void TkxImageList::GetImageInfo(TCustomImageList* AImages, int AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (auto* list = dynamic_cast<TkxImageList*>(AImages))
    list->GetImageInfo(AIndex, AImage, AMask);
  else if (AImages)
    GetImageInfo(AImages->GetHandle(), AIndex, AImage, AMask);
}

void TkxImageList::GetImageInfo(HIMAGELIST AHandle, int AIndex, TBitmap* AImage, TBitmap* AMask) {
  IMAGEINFO info{};
  // For -1, which stands for the whole bitmap with all images, image 0 is asked, since the bitmap
  // handles are the same. An empty list fails here and changes nothing.
  if (!ImageList_GetImageInfo(AHandle, AIndex == -1 ? 0 : AIndex, &info)) return;
  BITMAP whole{};
  GetObjectW(info.hbmImage, sizeof whole, &whole);
  const RECT all{0, 0, whole.bmWidth, whole.bmHeight};
  const RECT& area = AIndex == -1 ? all : info.rcImage;
  if (AMask) {
    if (info.hbmMask) {
      copy_native_rect(info.hbmMask, area, AMask);
    } else {
      AMask->SetSize(area.right - area.left, area.bottom - area.top);
      // Black is zero in a mask, so a list without masks reports its images as fully opaque.
      kxFillBitmapBlack(AMask);
    }
  }
  if (AImage) {
    if (AIndex == -1) {
      AImage->SetHandle(kxCopyBitmapHandle(info.hbmImage));
    } else {
      // The list's own bitmap is only read, so it is read where it is.
      copy_native_rect(info.hbmImage, area, AImage);
      AImage->SetModified(true);
    }
  }
}

// Returns the bits per pixel of the list's bitmap, or 0 if there is no image to ask about.
int TkxImageList::GetPixelFormat(HIMAGELIST AHandle) {
  IMAGEINFO info{};
  BITMAP bm{};
  if (!ImageList_GetImageInfo(AHandle, 0, &info) || !GetObjectW(info.hbmImage, sizeof bm, &bm)) return 0;
  return bm.bmBitsPixel;
}

// --- drawing --------------------------------------------------------------------------------------

void TkxImageList::Draw(TCanvas* ACanvas, const TRect& ARect, int AIndex, bool AStretch, bool ASmoothResize,
                        bool AEnabled) {
  // Indexed by the drawing style, so the order has to follow that enumeration.
  static const UINT styles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  const UINT style = styles[GetDrawingStyle()] | (GetImageType() == itMask ? ILD_MASK : 0);
  DrawImage(AIndex, ACanvas, AEnabled, ASmoothResize, AStretch, style, ARect);
}

void TkxImageList::DoDraw(int AIndex, TCanvas* ACanvas, int X, int Y, UINT AStyle, bool AEnabled) {
  // The rectangle has exactly the image's size, so DrawImage neither centres nor stretches.
  DrawImage(AIndex, ACanvas, AEnabled, false, false, AStyle, Bounds(X, Y, GetWidth(), GetHeight()));
}

void TkxImageList::DrawImage(int AIndex, TCanvas* ACanvas, bool AEnabled, bool ASmooth, bool AStretch,
                             UINT AStyle, const TRect& ARect) {
  const int w = GetWidth(), h = GetHeight();
  // At the image's own size there is nothing to stretch, which also avoids the temporary bitmap
  // below.
  if (ARect.Width() == w && ARect.Height() == h) AStretch = false;
  // An image that is not stretched is centred: width 16 in 0 to 20 starts at 2. In 0 to 13 the
  // value is -1.5 and Floor gives -2, where integer division would give -1.
  const TRect image = AStretch ? ARect
                               : Bounds(Floor((ARect.Left + ARect.Right - w) / 2.0),
                                        Floor((ARect.Top + ARect.Bottom - h) / 2.0), w, h);
  const TkxImageDrawMode mode = AEnabled ? idmNormal : idmDisabled;
  // This path does not use AStyle. ARect is passed as the background without a brush, so what lies
  // around the image is preserved.
  if (FAlphaBlending) {
    kxDrawGlyphOrImage(ACanvas->GetHandle(), image, ARect, nullptr, this, AIndex, mode, ASmooth, nullptr,
                       clNone, true);
    return;
  }
  // The platform drawing has no stretching here, so the image is drawn at its own size first and
  // then scaled as a glyph.
  if (AStretch) {
    TBitmap drawn;
    drawn.SetPixelFormat(pf32bit);
    drawn.SetSize(w, h);
    inherited::DoDraw(AIndex, drawn.GetCanvas(), 0, 0, AStyle, AEnabled);
    kxDrawGlyphOrImage(ACanvas->GetHandle(), image, ARect, &drawn, nullptr, 0, mode, ASmooth, nullptr, clNone,
                       true);
  } else {
    inherited::DoDraw(AIndex, ACanvas, image.Left, image.Top, AStyle, AEnabled);
  }
}

// --- the stored form ------------------------------------------------------------------------------

void TkxImageList::DefineProperties(TFiler* AFiler) {
  if (dynamic_cast<TReader*>(AFiler)) {
    // Older stored forms hold the platform list's own data.
    inherited::DefineProperties(AFiler);
    // Older data fills only the platform list, so the stored items are made from it.
    StoreImagesFromHandle();
  } else {
    // Writing skips the base class's image data, as the images go out through ImageInfo instead.
    TComponent::DefineProperties(AFiler);
  }
  // Null without an ancestor of this type. With one, only what differs from it is written.
  auto* ancestor = dynamic_cast<TkxImageList*>(AFiler->GetAncestor());
  AFiler->DefineProperty(u"FormatVersion", TReaderProc(this, &TkxImageList::ReadFormatVersion),
                         TWriterProc(this, &TkxImageList::WriteFormatVersion), true);
  AFiler->DefineProperty(u"DesignInfo", TReaderProc(this, &TkxImageList::ReadDesignInfo),
                         TWriterProc(this, &TkxImageList::WriteDesignInfo),
                         !ancestor || ancestor->GetDesignInfo() != GetDesignInfo());
  AFiler->DefineProperty(u"ImageInfo", TReaderProc(this, &TkxImageList::ReadImageInfo),
                         TWriterProc(this, &TkxImageList::WriteImageInfo),
                         ancestor ? !kxImageListsEqual(this, ancestor) : GetCount() > 0);
}

void TkxImageList::ReadFormatVersion(TReader* AReader) { FFormatVersion = AReader->ReadInteger(); }

void TkxImageList::WriteFormatVersion(TWriter* AWriter) {
  FFormatVersion = 1;
  AWriter->WriteInteger(FFormatVersion);
}

void TkxImageList::ReadDesignInfo(TReader* AReader) { SetDesignInfo(AReader->ReadInteger()); }

void TkxImageList::WriteDesignInfo(TWriter* AWriter) { AWriter->WriteInteger(GetDesignInfo()); }

void TkxImageList::ReadImageInfo(TReader* AReader) {
  // The value type has to be consumed before ReadCollection, which goes on with the items.
  if (AReader->ReadValue() != vaCollection) throw EReadError(Consts::SImageReadFail);
  FImages->Clear();
  // More pixels than a platform list holds, images and masks, are no list's images: refused before
  // they are made.
  long long budget = kMaxStoredPixels;
  // The budget is a local variable, so the pointer must be cleared on both ways out, before this
  // function ends.
  kx::graphics::detail::read_pixel_budget = &budget;
  try {
    AReader->ReadCollection(FImages);
  } catch (...) {
    kx::graphics::detail::read_pixel_budget = nullptr;
    // Half-read items are thrown away, so a failed read leaves no partial set behind.
    FImages->Clear();
    throw;
  }
  kx::graphics::detail::read_pixel_budget = nullptr;
  LoadImagesFromStore();
  // A stored image that went in as several platform images: the stored images follow the list.
  if (GetCount() != FImages->GetCount()) StoreImagesFromHandle();
}

void TkxImageList::WriteImageInfo(TWriter* AWriter) { AWriter->WriteCollection(FImages); }
