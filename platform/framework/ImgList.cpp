// Image lists over the platform's image list.

#include "platform/framework/ImgList.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/Filer.h"
#include "platform/gdi/winuser_draw.h"

KX_CLASS_INFO(TChangeLink) {}
KX_CLASS_INFO(TCustomImageList) {}
KX_CLASS_INFO(TDragImageList) {}
// The defaults here repeat what Initialize sets, and false for ShareImages repeats its field
// initializer. Change a default in both places, or a freshly built list no longer agrees with its
// published defaults.
KX_CLASS_INFO(TImageList) {
  C.Property(u"AllocBy", &TImageList::GetAllocBy, &TImageList::SetAllocBy).Default(4);
  C.Property(u"BlendColor", &TImageList::GetBlendColor, &TImageList::SetBlendColor).Default(clNone);
  C.Property(u"BkColor", &TImageList::GetBkColor, &TImageList::SetBkColor).Default(clNone);
  C.Property(u"ColorDepth", &TImageList::GetColorDepth, &TImageList::SetColorDepth).Default(cdDeviceDependent);
  C.Property(u"DrawingStyle", &TImageList::GetDrawingStyle, &TImageList::SetDrawingStyle).Default(dsNormal);
  C.Property(u"Height", &TImageList::GetHeight, &TImageList::SetHeight).Default(16);
  C.Property(u"ImageType", &TImageList::GetImageType, &TImageList::SetImageType).Default(itImage);
  C.Property(u"Masked", &TImageList::GetMasked, &TImageList::SetMasked).Default(true);
  C.Property(u"OnChange", [](TImageList* L) { return L->OnChange; },
             [](TImageList* L, const TNotifyEvent& E) { L->OnChange = E; });
  C.Property(u"ShareImages", &TImageList::GetShareImages, &TImageList::SetShareImages).Default(false);
  C.Property(u"Width", &TImageList::GetWidth, &TImageList::SetWidth).Default(16);
}

namespace {

// clNone and clDefault are markers rather than colours, so they are mapped to the platform's own
// markers before ColorToRGB can turn them into a real colour.
COLORREF list_color(TColor AColor) {
  if (AColor == clNone) return CLR_NONE;
  if (AColor == clDefault) return CLR_DEFAULT;
  return ColorToRGB(AColor);
}

// cdDeviceDependent has no case of its own and takes the default branch, which gives a
// device-dependent bitmap.
UINT depth_flags(TColorDepth ADepth) {
  switch (ADepth) {
  case cd4Bit: return ILC_COLOR4;
  case cd8Bit: return ILC_COLOR8;
  case cd16Bit: return ILC_COLOR16;
  case cd24Bit: return ILC_COLOR24;
  case cd32Bit: return ILC_COLOR32;
  default: return ILC_COLORDDB;
  }
}

// Indexed directly by TDrawingStyle, so the order must follow that enumeration: dsNormal is 2 and
// picks ILD_NORMAL. kImageTypes depends on TImageType in the same way.
const UINT kDrawingStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
const UINT kImageTypes[] = {0, ILD_MASK};

// The platform's stream interface over a framework stream.
class stream_adapter final : public IStream {
public:
  // The stream is borrowed and must outlive the adapter. ReadData and WriteData build the adapter
  // on the stack for the length of one platform call.
  explicit stream_adapter(TStream* AStream) : FStream(AStream) {}
  HRESULT Read(void* AData, ULONG ACount, ULONG* ARead) override {
    // A short read still answers S_OK, and the reader learns of it through the count in ARead.
    // Write differs: anything less than the full count is a failure.
    std::int64_t n = FStream->Read(AData, ACount);
    if (ARead) *ARead = ULONG(n);
    return S_OK;
  }
  HRESULT Write(const void* AData, ULONG ACount, ULONG* AWritten) override {
    std::int64_t n = FStream->Write(AData, ACount);
    if (AWritten) *AWritten = ULONG(n);
    return n == std::int64_t(ACount) ? S_OK : E_FAIL;
  }
  HRESULT Seek(LARGE_INTEGER AMove, DWORD AOrigin, ULARGE_INTEGER* ANewPosition) override {
    TSeekOrigin origin = AOrigin == STREAM_SEEK_SET ? soBeginning : AOrigin == STREAM_SEEK_CUR ? soCurrent : soEnd;
    std::int64_t position = FStream->Seek(AMove, origin);
    if (ANewPosition) *ANewPosition = ULARGE_INTEGER(position);
    return S_OK;
  }

private:
  TStream* FStream;
};

} // namespace

// --- TChangeLink ------------------------------------------------------------------------------

TChangeLink::~TChangeLink() {
  // FSender is non-null only while the link follows a list. The list's destructor resets it, so a
  // link that outlives its list does not call into a dead object here.
  if (FSender) FSender->UnRegisterChanges(this);
}

// Told with the list it follows, or with none: an owner that lets its list go hears of it too.
void TChangeLink::Change() { InvokeEvent(OnChange, FSender); }

// --- TCustomImageList -------------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) { Initialize(); }

// Initialize runs first because it sets both sizes to 16, which would overwrite the requested
// ones. Sizes below 1 are raised to 1, so (0, 24) gives images of 1 by 24.
TCustomImageList::TCustomImageList(int AWidth, int AHeight) : TComponent(nullptr) {
  Initialize();
  FWidth = std::max(AWidth, 1);
  FHeight = std::max(AHeight, 1);
}

TCustomImageList::~TCustomImageList() {
  // The links are detached directly instead of through UnRegisterChanges, which erases from
  // FClients and would invalidate this loop. Clearing the sender also keeps a link's destructor
  // from calling back later.
  for (TChangeLink* link : FClients) link->SetSender(nullptr);
  FClients.clear();
  FreeHandle();
}

void TCustomImageList::Initialize() {
  FWidth = 16;
  FHeight = 16;
  FAllocBy = 4;
  FBkColor = clNone;
  FBlendColor = clNone;
  FColorDepth = cdDeviceDependent;
  FDrawingStyle = dsNormal;
  FImageType = itImage;
  FMasked = true;
}

void TCustomImageList::FreeHandle() {
  // A shared platform list belongs to someone else and is only forgotten. The field is cleared in
  // both cases, so the next GetHandle creates a new list.
  if (FHandle && !FShareImages) ImageList_Destroy(FHandle);
  FHandle = nullptr;
}

// Any images held so far are lost, since the new platform list starts empty. When creation fails,
// FHandle stays null and the exception leaves the object without a list. The background colour is
// set again because a new platform list knows nothing of FBkColor.
void TCustomImageList::CreateImageList() {
  FreeHandle();
  FHandle = ImageList_Create(FWidth, FHeight, depth_flags(FColorDepth) | (FMasked ? ILC_MASK : 0), FAllocBy, FAllocBy);
  if (!FHandle) throw EInvalidOperation(Consts::SInvalidImageSize);
  ImageList_SetBkColor(FHandle, list_color(FBkColor));
}

// The platform list is made on first demand, so size, depth and mask can be set beforehand at no
// cost. Code that only wants to know whether a list exists must use HandleAllocated, because
// asking here creates one.
HIMAGELIST TCustomImageList::GetHandle() {
  if (!FHandle) CreateImageList();
  return FHandle;
}

void TCustomImageList::SetHandle(HIMAGELIST AValue) {
  // Without this test, setting the same handle again would let FreeHandle destroy the very list
  // that is to be kept.
  if (AValue == FHandle) return;
  FreeHandle();
  FHandle = AValue;
  if (FHandle) {
    // An adopted list dictates the image size and background colour, so the fields are read back
    // from it. FMasked and FColorDepth keep their values. A null handle skips this and leaves the
    // size for the next list to be created.
    int cx = 0, cy = 0;
    ImageList_GetIconSize(FHandle, &cx, &cy);
    FWidth = cx;
    FHeight = cy;
    FBkColor = ImageList_GetBkColor(FHandle) == CLR_NONE ? clNone : TColor(ImageList_GetBkColor(FHandle));
  }
  Change();
}

// Does not create the platform list: no handle simply counts as no images.
int TCustomImageList::GetCount() { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

void TCustomImageList::Change() {
  FChanged = true;
  // Inside an update the change is only recorded in FChanged, and EndUpdate sends the notification
  // later.
  if (FUpdateCount > 0) return;
  // A link may unsubscribe while it is told.
  std::vector<TChangeLink*> clients = FClients;
  // The loop walks a copy, so links may come and go in FClients meanwhile. Each one is looked up
  // again before the call, because a link that an earlier one removed may already be destroyed.
  for (TChangeLink* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
  InvokeEvent(OnChange, this);
}

void TCustomImageList::EndUpdate() {
  // Updates nest: after two BeginUpdate calls the first EndUpdate brings the count from 2 to 1 and
  // stays silent, and the second one notifies. A call without a matching BeginUpdate does not take
  // the count below zero.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && FChanged) {
    FChanged = false;
    Change();
  }
}

// Registering a link twice keeps one entry, so it is told once per change. A link remembers a
// single sender and should leave its old list before joining another, the order RelinkImageList
// follows.
void TCustomImageList::RegisterChanges(TChangeLink* AValue) {
  if (!AValue) return;
  AValue->SetSender(this);
  if (std::find(FClients.begin(), FClients.end(), AValue) == FClients.end()) FClients.push_back(AValue);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* AValue) {
  auto it = std::find(FClients.begin(), FClients.end(), AValue);
  // A link this list doesn't know is left alone, since its sender may be another list.
  if (it == FClients.end()) return;
  FClients.erase(it);
  AValue->SetSender(nullptr);
}

bool RelinkImageList(TCustomImageList*& AField, TCustomImageList* AValue, TChangeLink* ALink,
                     TComponent* AClient) {
  if (AField == AValue) return false;
  // The old list is released while AField still points at it, and only then is the field moved on.
  // No change event is raised here: the caller learns from the true result that it has to refresh.
  if (AField) {
    if (ALink) AField->UnRegisterChanges(ALink);
    if (AClient) AField->RemoveFreeNotification(AClient);
  }
  AField = AValue;
  if (AField) {
    if (ALink) AField->RegisterChanges(ALink);
    if (AClient) AField->FreeNotification(AClient);
  }
  return true;
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 1);
  AHeight = std::max(AHeight, 1);
  // The comparison follows the clamping, so asking for width 0 on a list of width 1 changes
  // nothing and keeps the images. A real change empties the platform list, because
  // ImageList_SetIconSize removes its images.
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FHandle) ImageList_SetIconSize(FHandle, FWidth, FHeight);
  Change();
}

void TCustomImageList::SetBkColor(TColor AValue) {
  if (AValue == FBkColor) return;
  FBkColor = AValue;
  if (FHandle) ImageList_SetBkColor(FHandle, list_color(AValue));
  Change();
}

void TCustomImageList::SetColorDepth(TColorDepth AValue) {
  if (AValue == FColorDepth) return;
  FColorDepth = AValue;
  // Colour depth is fixed when a platform list is created, so an existing one has to be replaced,
  // and its images go with it. SetMasked does the same for the mask. Without a handle the new
  // setting just waits for GetHandle.
  if (FHandle) CreateImageList();
  Change();
}

void TCustomImageList::SetMasked(bool AValue) {
  if (AValue == FMasked) return;
  FMasked = AValue;
  if (FHandle) CreateImageList();
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle AValue) {
  if (AValue == FDrawingStyle) return;
  FDrawingStyle = AValue;
  Change();
}

void TCustomImageList::SetImageType(TImageType AValue) {
  if (AValue == FImageType) return;
  FImageType = AValue;
  Change();
}

void TCustomImageList::Assign(TPersistent* ASource) {
  if (!ASource) {
    Clear();
    return;
  }
  if (auto* list = dynamic_cast<TCustomImageList*>(ASource)) {
    if (list == this) return;
    BeginUpdate();
    try {
      // The old list must go before FShareImages is reset below, because FreeHandle consults the
      // flag and would otherwise destroy a list that is only shared. The copy is a duplicate and
      // therefore owned, whatever the source's own flag says.
      FreeHandle();
      FMasked = list->FMasked;
      FImageType = list->FImageType;
      FDrawingStyle = list->FDrawingStyle;
      FShareImages = false;
      FColorDepth = list->FColorDepth;
      FAllocBy = list->FAllocBy;
      FBlendColor = list->FBlendColor;
      FBkColor = list->FBkColor;
      FWidth = list->FWidth;
      FHeight = list->FHeight;
      if (list->FHandle) FHandle = ImageList_Duplicate(list->FHandle);
      Change();
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  inherited::Assign(ASource);
}

// An image of exactly the list's size passes, as does a larger one; with 16 by 16 images a bitmap
// of 64 by 15 is refused. Null passes too, so callers test for it themselves.
void TCustomImageList::CheckImage(TGraphic* AImage) {
  if (AImage && (AImage->GetHeight() < FHeight || AImage->GetWidth() < FWidth))
    throw EInvalidOperation(Consts::SInvalidImageSize);
}

int TCustomImageList::Add(TBitmap* AImage, TBitmap* AMask) {
  if (!AImage) return -1;
  CheckImage(AImage);
  // A mask is ignored when the list was set up without masks.
  HBITMAP mask = FMasked && AMask ? AMask->GetHandle() : nullptr;
  int result = ImageList_Add(GetHandle(), AImage->GetHandle(), mask);
  Change();
  return result;
}

int TCustomImageList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  if (!AImage) return -1;
  CheckImage(AImage);
  int result;
  // Without masks the colour has no use and the bitmap goes in as it is. Otherwise ColorToRGB
  // resolves the colour, except clDefault, which is passed on as the platform's own marker.
  if (FMasked)
    result = ImageList_AddMasked(GetHandle(), AImage->GetHandle(),
                                 AMaskColor == clDefault ? CLR_DEFAULT : ColorToRGB(AMaskColor));
  else
    result = ImageList_Add(GetHandle(), AImage->GetHandle(), nullptr);
  Change();
  return result;
}

int TCustomImageList::AddIcon(TIcon* AImage) {
  if (!AImage) return -1;
  CheckImage(AImage);
  int result = ImageList_AddIcon(GetHandle(), AImage->GetHandle());
  Change();
  return result;
}

void TCustomImageList::AddImages(TCustomImageList* AValue) {
  if (!AValue || !AValue->FHandle) return;
  BeginUpdate();
  try {
    // Each image travels with its mask through a list-sized bitmap pair.
    for (int i = 0, n = AValue->GetCount(); i < n; ++i) {
      // The platform keeps many images in one bitmap, and rcImage tells where this one lies: left
      // 16 and right 32 give a width of 16, copied from column 16. The information is fetched anew
      // for each image because adding can replace those bitmaps when the source is this list.
      IMAGEINFO info{};
      if (!ImageList_GetImageInfo(AValue->FHandle, i, &info)) continue;
      int w = info.rcImage.right - info.rcImage.left, h = info.rcImage.bottom - info.rcImage.top;
      TBitmap image(w, h), mask;
      image.SetPixelFormat(pf32bit);
      {
        HDC src = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(src, info.hbmImage);
        BitBlt(image.GetCanvas()->GetHandle(), 0, 0, w, h, src, info.rcImage.left, info.rcImage.top, SRCCOPY);
        if (info.hbmMask) {
          mask.SetMonochrome(true);
          mask.SetSize(w, h);
          SelectObject(src, info.hbmMask);
          BitBlt(mask.GetCanvas()->GetHandle(), 0, 0, w, h, src, info.rcImage.left, info.rcImage.top, SRCCOPY);
        }
        // The original bitmap goes back into the DC before the DC is deleted, so the source list's
        // bitmap is not left selected. The image and mask blits share this one DC, and old still
        // holds what it had at first.
        SelectObject(src, old);
        DeleteDC(src);
      }
      ImageList_Add(GetHandle(), image.GetHandle(), info.hbmMask ? mask.GetHandle() : nullptr);
    }
    Change();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCustomImageList::Delete(int AIndex) {
  // -1 is let through because ImageList_Remove takes it as "all images", which Clear relies on.
  // Without a handle the count is 0, so any index but -1 raises.
  if (AIndex >= GetCount() || AIndex < -1) throw EInvalidOperation(Consts::SImageIndexError);
  if (FHandle) ImageList_Remove(FHandle, AIndex);
  Change();
}

// The new images are appended and then moved into place one at a time. A strip of two images
// inserted at 1 in a list of three lands at 3 and 4, then Move(3, 1) and Move(4, 2) bring both
// forward in their order. An index out of range is ignored without an exception. The update
// bracket turns the changes from Add and each Move into one notification.
void TCustomImageList::Insert(int AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (AIndex < 0 || AIndex > GetCount()) return;
  BeginUpdate();
  try {
    int first = GetCount();
    Add(AImage, AMask);
    for (int i = 0, n = GetCount() - first; i < n; ++i) Move(first + i, AIndex + i);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCustomImageList::InsertMasked(int AIndex, TBitmap* AImage, TColor AMaskColor) {
  if (AIndex < 0 || AIndex > GetCount()) return;
  BeginUpdate();
  try {
    int first = GetCount();
    AddMasked(AImage, AMaskColor);
    for (int i = 0, n = GetCount() - first; i < n; ++i) Move(first + i, AIndex + i);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCustomImageList::InsertIcon(int AIndex, TIcon* AImage) {
  if (AIndex < 0 || AIndex > GetCount()) return;
  BeginUpdate();
  try {
    int first = GetCount();
    // An icon adds one image, so one move is enough. After a null or refused icon there is nothing
    // to move.
    if (AddIcon(AImage) >= 0) Move(first, AIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCustomImageList::Move(int ACurIndex, int ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  int count = GetCount();
  if (ACurIndex < 0 || ACurIndex >= count || ANewIndex < 0 || ANewIndex >= count)
    throw EInvalidOperation(Consts::SImageIndexError);
  HIMAGELIST handle = GetHandle();
  // Each step swaps two neighbours, which shifts the images between by one place and keeps their
  // order. Moving 0 to 2 in A B C gives B A C, then B C A. A single swap of the two ends would
  // give C B A.
  if (ACurIndex < ANewIndex)
    for (int i = ACurIndex; i < ANewIndex; ++i) ImageList_Copy(handle, i + 1, handle, i, ILCF_SWAP);
  else
    for (int i = ACurIndex; i > ANewIndex; --i) ImageList_Copy(handle, i - 1, handle, i, ILCF_SWAP);
  Change();
}

void TCustomImageList::Replace(int AIndex, TBitmap* AImage, TBitmap* AMask) {
  if (AIndex < 0 || AIndex >= GetCount() || !AImage) throw EInvalidOperation(Consts::SReplaceImage);
  CheckImage(AImage);
  // FHandle can be used directly, since an index that passed the test above proves there is a list
  // with images.
  if (!ImageList_Replace(FHandle, AIndex, AImage->GetHandle(), FMasked && AMask ? AMask->GetHandle() : nullptr))
    throw EInvalidOperation(Consts::SReplaceImage);
  Change();
}

void TCustomImageList::ReplaceMasked(int AIndex, TBitmap* AImage, TColor AMaskColor) {
  if (AIndex < 0 || AIndex >= GetCount() || !AImage) throw EInvalidOperation(Consts::SReplaceImage);
  CheckImage(AImage);
  // The masked image is made in a list of its own, then put in place with its mask.
  HIMAGELIST temp = ImageList_Create(FWidth, FHeight, depth_flags(FColorDepth) | ILC_MASK, 1, 1);
  bool ok = false;
  if (ImageList_AddMasked(temp, AImage->GetHandle(), AMaskColor == clDefault ? CLR_DEFAULT : ColorToRGB(AMaskColor)) >= 0) {
    IMAGEINFO info{};
    ImageList_GetImageInfo(temp, 0, &info);
    // The two bitmaps belong to temp, so the replacement has to happen before temp is destroyed.
    // The outcome is kept in ok so that temp is released on failure too, before the exception is
    // raised.
    ok = ImageList_Replace(FHandle, AIndex, info.hbmImage, info.hbmMask);
  }
  ImageList_Destroy(temp);
  if (!ok) throw EInvalidOperation(Consts::SReplaceImage);
  Change();
}

void TCustomImageList::ReplaceIcon(int AIndex, TIcon* AImage) {
  if (AIndex < 0 || AIndex >= GetCount() || !AImage) throw EInvalidOperation(Consts::SReplaceImage);
  CheckImage(AImage);
  // The platform would take index -1 as a request to append; the range test above rules that out,
  // so here a negative result can only mean failure.
  if (ImageList_ReplaceIcon(FHandle, AIndex, AImage->GetHandle()) < 0) throw EInvalidOperation(Consts::SReplaceImage);
  Change();
}

bool TCustomImageList::Overlay(int AImageIndex, TOverlay AOverlay) {
  // Overlay numbers start at 0 here and at 1 on the platform, hence the + 1, which DrawOverlay
  // repeats. Overlay 0 is stored as platform overlay 1.
  return FHandle && ImageList_SetOverlayImage(FHandle, AImageIndex, AOverlay + 1);
}

// --- drawing -----------------------------------------------------------------------------------

void TCustomImageList::Draw(TCanvas* ACanvas, int X, int Y, int AIndex, bool AEnabled) {
  Draw(ACanvas, X, Y, AIndex, FDrawingStyle, FImageType, AEnabled);
}

void TCustomImageList::Draw(TCanvas* ACanvas, int X, int Y, int AIndex, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool AEnabled) {
  if (!FHandle || !ACanvas) return;
  DoDraw(AIndex, ACanvas, X, Y, kDrawingStyles[ADrawingStyle] | kImageTypes[AImageType], AEnabled);
}

void TCustomImageList::DrawOverlay(TCanvas* ACanvas, int X, int Y, int AImageIndex, TOverlay AOverlay, bool AEnabled) {
  // The draw style has four bits for the overlay, and 0 in them means none. AOverlay 14 becomes 15
  // and still fits, while 15 would become 16 and spill out, so it is refused.
  if (!FHandle || !ACanvas || AOverlay < 0 || AOverlay > 14) return;
  DoDraw(AImageIndex, ACanvas, X, Y,
         kDrawingStyles[FDrawingStyle] | kImageTypes[FImageType] | INDEXTOOVERLAYMASK(UINT(AOverlay + 1)), AEnabled);
}

void TCustomImageList::DoDraw(int AIndex, TCanvas* ACanvas, int X, int Y, UINT AStyle, bool AEnabled) {
  if (!FHandle) return;
  HDC dc = ACanvas->GetHandle();
  if (AEnabled) {
    ImageList_DrawEx(FHandle, AIndex, dc, X, Y, 0, 0, list_color(FBkColor), list_color(FBlendColor), AStyle);
    return;
  }
  // Disabled: the image's non-white pixels embossed, highlight one pixel down and right, shadow
  // on top.
  HBITMAP mono = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
  HDC monoDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDC, mono);
  PatBlt(monoDC, 0, 0, FWidth, FHeight, WHITENESS);
  ImageList_DrawEx(FHandle, AIndex, monoDC, 0, 0, 0, 0, CLR_DEFAULT, 0, ILD_TRANSPARENT);
  TBrush* brush = ACanvas->GetBrush();
  TColor oldColor = brush->GetColor();
  TBrushStyle oldStyle = brush->GetStyle();
  // When a one-bit bitmap is copied to a colour DC, 0 bits take the text colour and 1 bits the
  // background colour. White text on a black background thus makes the image's pixels the ones the
  // brush is applied to.
  COLORREF oldText = SetTextColor(dc, 0xFFFFFF);
  COLORREF oldBk = ::SetBkColor(dc, 0);
  brush->SetColor(clBtnHighlight);
  // The brush has to be selected into the DC before the blit can use it. The two colours are set
  // again afterwards, so the blit doesn't depend on what the canvas did to the DC meanwhile.
  ACanvas->RequiredState({csHandleValid, csBrushValid});
  SetTextColor(dc, 0xFFFFFF);
  ::SetBkColor(dc, 0);
  BitBlt(dc, X + 1, Y + 1, FWidth, FHeight, monoDC, 0, 0, 0x00E20746);
  brush->SetColor(clBtnShadow);
  ACanvas->RequiredState({csHandleValid, csBrushValid});
  SetTextColor(dc, 0xFFFFFF);
  ::SetBkColor(dc, 0);
  BitBlt(dc, X, Y, FWidth, FHeight, monoDC, 0, 0, 0x00E20746);
  SetTextColor(dc, oldText);
  ::SetBkColor(dc, oldBk);
  brush->SetColor(oldColor);
  brush->SetStyle(oldStyle);
  // GDI won't delete a bitmap that is still selected into a DC, so mono is taken out first and
  // deleted last.
  SelectObject(monoDC, old);
  DeleteDC(monoDC);
  DeleteObject(mono);
}

bool TCustomImageList::GetBitmap(int AIndex, TBitmap* AImage) {
  if (!AImage || !FHandle || AIndex < 0 || AIndex >= GetCount()) return false;
  AImage->SetSize(FWidth, FHeight);
  // The white fill has to come before drawing, since transparent parts of the image leave the
  // pixels beneath them as they are.
  AImage->GetCanvas()->GetBrush()->SetColor(clWhite);
  AImage->GetCanvas()->FillRect(Rect(0, 0, FWidth, FHeight));
  Draw(AImage->GetCanvas(), 0, 0, AIndex);
  return true;
}

void TCustomImageList::GetIcon(int AIndex, TIcon* AImage) {
  if (!AImage || !FHandle) return;
  AImage->SetHandle(ImageList_GetIcon(FHandle, AIndex, ILD_NORMAL));
}

// The platform holds all images in shared bitmaps, so asking about image 0 is enough to get at
// them. The handle stays the list's property and must not be deleted by the caller. An empty list
// gives null.
HBITMAP TCustomImageList::GetImageBitmap() {
  IMAGEINFO info{};
  return GetCount() > 0 && ImageList_GetImageInfo(FHandle, 0, &info) ? info.hbmImage : nullptr;
}

HBITMAP TCustomImageList::GetMaskBitmap() {
  IMAGEINFO info{};
  return GetCount() > 0 && ImageList_GetImageInfo(FHandle, 0, &info) ? info.hbmMask : nullptr;
}

// --- loading -----------------------------------------------------------------------------------

bool TCustomImageList::GetInstRes(HINSTANCE AInstance, TResType AResType, const String& AName, int AWidth,
                                  TLoadResources ALoadFlags, TColor AMaskColor) {
  return LoadInstRes(AInstance, AResType, AName.c_str(), AWidth, ALoadFlags, AMaskColor);
}

bool TCustomImageList::GetInstRes(HINSTANCE AInstance, TResType AResType, DWORD AResID, int AWidth,
                                  TLoadResources ALoadFlags, TColor AMaskColor) {
  // The number travels in place of the name pointer, reduced to its low 16 bits, so LoadInstRes
  // must pass it on without reading it as text.
  return LoadInstRes(AInstance, AResType, MAKEINTRESOURCEW(WORD(AResID)), AWidth, ALoadFlags, AMaskColor);
}

bool TCustomImageList::LoadInstRes(HINSTANCE AInstance, TResType AResType, LPCWSTR AName, int AWidth,
                                   TLoadResources ALoadFlags, TColor AMaskColor) {
  if (AResType != rtBitmap) return false;
  UINT flags = LR_CREATEDIBSECTION;
  if (ALoadFlags.Contains(lrDefaultSize)) flags |= LR_DEFAULTSIZE;
  if (ALoadFlags.Contains(lrFromFile)) flags |= LR_LOADFROMFILE;
  if (ALoadFlags.Contains(lrMap3DColors)) flags |= LR_LOADMAP3DCOLORS;
  if (ALoadFlags.Contains(lrTransparent)) flags |= LR_LOADTRANSPARENT;
  if (ALoadFlags.Contains(lrMonoChrome)) flags |= LR_MONOCHROME;
  HIMAGELIST handle =
      ImageList_LoadImageW(AInstance, AName, AWidth, FAllocBy, list_color(AMaskColor), IMAGE_BITMAP, flags);
  // A failed load returns before anything is touched, so the present images stay.
  if (!handle) return false;
  bool share = FShareImages;
  FShareImages = false;
  SetHandle(handle);
  FShareImages = share;
  return true;
}

bool TCustomImageList::GetResource(TResType AResType, const String& AName, int AWidth, TLoadResources ALoadFlags,
                                   TColor AMaskColor) {
  return GetInstRes(nullptr, AResType, AName, AWidth, ALoadFlags, AMaskColor);
}

bool TCustomImageList::FileLoad(TResType AResType, const String& AName, TColor AMaskColor) {
  // With lrFromFile the name is a file path instead of a resource name, and the list's current
  // width decides how the bitmap is cut into images.
  return GetResource(AResType, AName, FWidth, {lrFromFile}, AMaskColor);
}

bool TCustomImageList::ResourceLoad(TResType AResType, const String& AName, TColor AMaskColor) {
  return GetInstRes(nullptr, AResType, AName, FWidth, {}, AMaskColor);
}

bool TCustomImageList::ResInstLoad(HINSTANCE AInstance, TResType AResType, const String& AName, TColor AMaskColor) {
  return GetInstRes(AInstance, AResType, AName, FWidth, {}, AMaskColor);
}

// --- stored data: the platform list's own stream form --------------------------------------------

void TCustomImageList::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  bool hasData = GetCount() > 0;
  if (auto* ancestor = dynamic_cast<TCustomImageList*>(AFiler->GetAncestor())) {
    TMemoryStream mine, theirs;
    // WriteData goes through GetHandle, which would create a list, so both sides are written only
    // when they have one and otherwise count as empty streams. If this list is empty but the
    // ancestor's has images, the sizes differ and the empty state is stored, overriding the
    // inherited images.
    if (FHandle) WriteData(&mine);
    if (ancestor->FHandle) ancestor->WriteData(&theirs);
    hasData = mine.GetSize() != theirs.GetSize() ||
              std::memcmp(mine.GetMemory(), theirs.GetMemory(), std::size_t(mine.GetSize())) != 0;
  }
  AFiler->DefineBinaryProperty(u"Bitmap", TStreamProc(this, &TCustomImageList::ReadData),
                               TStreamProc(this, &TCustomImageList::WriteData), hasData);
}

void TCustomImageList::ReadData(TStream* AStream) {
  stream_adapter adapter(AStream);
  HIMAGELIST handle = ImageList_Read(&adapter);
  if (!handle) throw EReadError(Consts::SImageReadFail);
  // The list is taken over only after a complete read, so a failed one leaves the present images
  // in place. SetHandle also brings the size fields in line with the stored images.
  SetHandle(handle);
}

void TCustomImageList::WriteData(TStream* AStream) {
  stream_adapter adapter(AStream);
  if (!ImageList_Write(GetHandle(), &adapter)) throw EWriteError(Consts::SImageWriteFail);
}

// --- TDragImageList ----------------------------------------------------------------------------

TDragImageList::~TDragImageList() {
  // Runs before the base destructor destroys the platform list, so the drag ends while its images
  // still exist.
  if (FDragging) EndDrag();
}

bool TDragImageList::SetDragImage(int AIndex, int AHotSpotX, int AHotSpotY) {
  if (!HandleAllocated()) return false;
  // Index and hot spot are remembered even if the platform refuses the drag, and BeginDrag tries
  // again with them.
  FDragIndex = AIndex;
  FDragHotspot = Point(AHotSpotX, AHotSpotY);
  FDragging = ImageList_BeginDrag(GetHandle(), AIndex, AHotSpotX, AHotSpotY) != FALSE;
  return FDragging;
}

bool TDragImageList::BeginDrag(HWND AWindow, int X, int Y) {
  if (!HandleAllocated()) return false;
  if (!FDragging && !SetDragImage(FDragIndex, FDragHotspot.X, FDragHotspot.Y)) return false;
  return DragLock(AWindow, X, Y);
}

bool TDragImageList::DragLock(HWND AWindow, int XPos, int YPos) {
  if (!FDragging) return false;
  // Going to another window first leaves the old one, so FDragHandle names the window that the
  // next DragUnlock has to leave.
  if (AWindow != FDragHandle) {
    DragUnlock();
    FDragHandle = AWindow;
  }
  return ImageList_DragEnter(AWindow, XPos, YPos) != FALSE;
}

bool TDragImageList::DragMove(int X, int Y) { return FDragging && ImageList_DragMove(X, Y); }

void TDragImageList::DragUnlock() {
  if (FDragging) ImageList_DragLeave(FDragHandle);
  FDragHandle = nullptr;
}

bool TDragImageList::EndDrag() {
  if (!FDragging) return false;
  // Must come before FDragging is cleared, since DragUnlock leaves the window only while a drag is
  // on.
  DragUnlock();
  ImageList_EndDrag();
  FDragging = false;
  return true;
}

void TDragImageList::HideDragImage() {
  if (FDragging) ImageList_DragShowNolock(FALSE);
}

void TDragImageList::ShowDragImage() {
  if (FDragging) ImageList_DragShowNolock(TRUE);
}
