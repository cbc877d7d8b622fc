#pragma once
// The library's image list: a platform image list of 32-bit images drawn with alpha blending,
// smooth stretching and a disabled look, which keeps beside the platform list its own stored
// images (image, mask, mask colour). The stored images are what the list writes into form files,
// optionally packed, so images with alpha channels survive storing exactly; the platform list is
// rebuilt from them when a form is read, and they are rebuilt from the platform list whenever
// images arrive by the framework's own loading routines.

#include "foundation/kxGraphicsBitmaps.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Filer.h"

class TkxImageList;

class TkxImageInfo : public TPersistent {
  KX_CLASS(TkxImageInfo, TPersistent)
  TkxImageInfo();
  ~TkxImageInfo() override;

  // From another image info: Image, then Mask, then MaskColor.
  void Assign(TPersistent* ASource) override;
  TkxBitmap* GetImage() const { return FImage; }
  // Copies the bitmap and makes the copy a GDI bitmap at once.
  virtual void SetImage(TBitmap* AValue);
  TkxBitmap* GetMask() const { return FMask; }
  virtual void SetMask(TBitmap* AValue);
  TColor GetMaskColor() const { return FMaskColor; }
  void SetMaskColor(TColor AValue) { FMaskColor = AValue; }
  // The platform list's mask of an image stored without one, fetched on first use.
  TkxBitmap* GetInternalMask() const { return FInternalMask; }

private:
  TkxBitmap* FImage;
  TkxBitmap* FMask;
  TColor FMaskColor = clNone;
  TkxBitmap* FInternalMask;
};

class TkxImageInfoItem : public TCollectionItem {
  KX_CLASS(TkxImageInfoItem, TCollectionItem)
  // Packs its bitmaps when the collection does.
  explicit TkxImageInfoItem(TCollection* ACollection);
  TkxImageInfoItem(TCollection* ACollection, TBitmap* AImage, TBitmap* AMask, TColor AMaskColor);
  ~TkxImageInfoItem() override;

  void Assign(TPersistent* ASource) override;
  TkxImageInfo* GetImageInfo() const { return FImageInfo; }
  TBitmap* GetImage() const { return FImageInfo->GetImage(); }
  void SetImage(TBitmap* AValue) { FImageInfo->SetImage(AValue); }
  TBitmap* GetMask() const { return FImageInfo->GetMask(); }
  void SetMask(TBitmap* AValue) { FImageInfo->SetMask(AValue); }
  TColor GetMaskColor() const { return FImageInfo->GetMaskColor(); }
  void SetMaskColor(TColor AValue) { FImageInfo->SetMaskColor(AValue); }
  bool GetCompressData() const;
  void SetCompressData(bool AValue);

private:
  TkxImageInfo* FImageInfo;
};

class TkxImageInfoCollection : public TCollection {
  KX_CLASS(TkxImageInfoCollection, TCollection)
  using TCreateArgs = std::tuple<TkxImageList*>;
  explicit TkxImageInfoCollection(TkxImageList* AImageList);

  using TCollection::Add;
  // A new item with copies of the bitmaps.
  TCollectionItem* Add(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor);
  void Move(int ACurrentIndex, int ANewIndex);
  // -1 deletes every item.
  void Delete(int AIndex);
  TkxImageInfoItem* GetInfoItem(int AIndex) const { return static_cast<TkxImageInfoItem*>(GetItem(AIndex)); }
  TPersistent* GetOwner() override;
  bool GetCompressData() const { return FCompressData; }
  void SetCompressData(bool AValue);

private:
  bool FCompressData = false;
  TkxImageList* FImageList;
};

class TkxImageList : public TDragImageList {
  KX_CLASS(TkxImageList, TDragImageList)
  explicit TkxImageList(TComponent* AOwner);
  ~TkxImageList() override;

  // --- building and editing; each operation tells its listeners once ---------------------------
  // Without a mask every pixel is opaque. Answers the first new index, -1 on failure.
  int Add(TBitmap* AImage, TBitmap* AMask) override;
  // clNone adds without a mask.
  int AddMasked(TBitmap* AImage, TColor AMaskColor) override;
  int AddIcon(TIcon* AIcon) override;
  // An image of another size is first fitted to the list size (stretched, or centred on
  // AMaskColor).
  int AddBitmap(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor, bool AStretch, bool ASmooth);
  // Nothing for an index outside 0..Count.
  void Insert(int AIndex, TBitmap* AImage, TBitmap* AMask) override;
  void InsertMasked(int AIndex, TBitmap* AImage, TColor AMaskColor) override;
  void InsertIcon(int AIndex, TIcon* AIcon) override;
  void Replace(int AIndex, TBitmap* AImage, TBitmap* AMask) override;
  void ReplaceMasked(int AIndex, TBitmap* AImage, TColor AMaskColor) override;
  void ReplaceIcon(int AIndex, TIcon* AIcon) override;
  // Step by step, keeping the order of the others; an index outside the list raises "Invalid
  // ImageList Index" before anything moves.
  void Move(int ACurIndex, int ANewIndex) override;
  // -1 deletes every image.
  void Delete(int AIndex) override;
  void Clear() { TkxImageList::Delete(-1); }
  // The index the copied image gets; -1 for no list or an index outside it.
  int AddImage(TCustomImageList* AValue, int AIndex);
  void AddImages(TCustomImageList* AImages) override;
  // AEndIndex -1 (or past the end): through the last image.
  void CopyImages(TCustomImageList* AImages, int AStartIndex = 0, int AEndIndex = -1);
  void Assign(TPersistent* ASource) override;
  // Takes the images of a platform list, which is destroyed.
  void SetHandle(HIMAGELIST AValue);
  // Values below 1 count as 1; a new size drops every image.
  void SetSize(int AWidth, int AHeight) override;
  bool LoadImage(HINSTANCE AInstance, const String& AResourceName, TColor AMaskColor, int AWidth,
                 TLoadResources AFlags);
  bool FileLoad(TResType AResType, const String& AName, TColor AMaskColor);
  bool GetResource(TResType AResType, const String& AName, int AWidth, TLoadResources ALoadFlags,
                   TColor AMaskColor);
  bool GetInstRes(HINSTANCE AInstance, TResType AResType, const String& AName, int AWidth,
                  TLoadResources ALoadFlags, TColor AMaskColor);
  bool GetInstRes(HINSTANCE AInstance, TResType AResType, DWORD AResID, int AWidth, TLoadResources ALoadFlags,
                  TColor AMaskColor);
  bool ResourceLoad(TResType AResType, const String& AName, TColor AMaskColor);
  bool ResInstLoad(HINSTANCE AInstance, TResType AResType, const String& AName, TColor AMaskColor);

  void BeginUpdate() { ++FLockCount; }
  // At depth 0 the list tells its listeners.
  void EndUpdate();
  void CancelUpdate();

  // --- reading images back ----------------------------------------------------------------------
  // Nothing for an index outside 0..Count - 1. Either bitmap may be null.
  void GetImageInfo(int AIndex, TBitmap* AImage, TBitmap* AMask);
  void GetImage(int AIndex, TBitmap* AImage) { GetImageInfo(AIndex, AImage, nullptr); }
  void GetMask(int AIndex, TBitmap* AMask) { GetImageInfo(AIndex, nullptr, AMask); }
  // A library list answers from its stored images, any other list from its platform list.
  static void GetImageInfo(TCustomImageList* AImages, int AIndex, TBitmap* AImage, TBitmap* AMask);
  // Index -1: the platform list's whole bitmaps.
  static void GetImageInfo(HIMAGELIST AHandle, int AIndex, TBitmap* AImage, TBitmap* AMask);
  // Bits per pixel of the platform list's images; 0 when it has none.
  static int GetPixelFormat(HIMAGELIST AHandle);

  // --- drawing ----------------------------------------------------------------------------------
  using TCustomImageList::Draw;
  // Centred in ARect, or stretched over it; ARect of exactly the list size never stretches.
  void Draw(TCanvas* ACanvas, const TRect& ARect, int AIndex, bool AStretch, bool ASmoothResize,
            bool AEnabled = true);

  bool GetCompressData() const { return FImages->GetCompressData(); }
  void SetCompressData(bool AValue) { FImages->SetCompressData(AValue); }
  int GetFormatVersion() const { return FFormatVersion; }
  TkxImageInfoCollection* GetStoredImages() const { return FImages; }

protected:
  void DefineProperties(TFiler* AFiler) override;
  void DoDraw(int AIndex, TCanvas* ACanvas, int X, int Y, UINT AStyle, bool AEnabled = true) override;
  void Initialize() override;
  // Tells the listeners when the platform list and the stored images agree; otherwise the stored
  // images are rebuilt from the platform list, silently.
  void Change() override;

private:
  int AddStoredImage(TkxImageInfo* AInfo);
  void StoreNewImage(TBitmap* AImage, TBitmap* AMask, TColor AMaskColor);
  void StoreImagesFromHandle();
  void LoadImagesFromStore();
  void DrawImage(int AIndex, TCanvas* ACanvas, bool AEnabled, bool ASmooth, bool AStretch, UINT AStyle,
                 const TRect& ARect);
  void ReadFormatVersion(TReader* AReader);
  void WriteFormatVersion(TWriter* AWriter);
  void ReadDesignInfo(TReader* AReader);
  void WriteDesignInfo(TWriter* AWriter);
  void ReadImageInfo(TReader* AReader);
  void WriteImageInfo(TWriter* AWriter);
  template <typename F> void Updating(F AOperation);

  bool FAlphaBlending = true;
  int FFormatVersion = 1;
  TkxImageInfoCollection* FImages = nullptr;
  int FLockCount = 0;
  bool FSynchronization = false;
};

// Draws ASource over ADest's whole area from (0, 0); ADest then reports a change.
void kxCopyBitmapInto(TBitmap* ADest, TBitmap* ASource);
// A new framework bitmap assigned from ABitmap; the caller owns it.
TBitmap* kxCopyBitmap(TBitmap* ABitmap);
// A DIB-section copy the caller owns.
HBITMAP kxCopyBitmapHandle(HBITMAP ABitmap);
// The same number of images, and the platform lists' stream forms byte for byte the same.
bool kxImageListsEqual(TCustomImageList* AImages1, TCustomImageList* AImages2);
// The images of the list size a bitmap holds: 1 unless both extents are whole multiples.
int kxImageCountOfBitmap(TBitmap* ABitmap, int AWidth, int AHeight);
