#pragma once
// Image lists: a component over the platform's image list, with change links for the controls
// that show its images, and the drag image list that follows the mouse during drag and drop.

#include <vector>

#include "platform/framework/Component.h"
#include "platform/framework/Graphics.h"
#include "platform/win/imagelist.h"

namespace Consts {
inline constexpr const char16_t* SInvalidImageSize = u"Invalid image size";
inline constexpr const char16_t* SImageIndexError = u"Invalid ImageList Index";
inline constexpr const char16_t* SReplaceImage = u"Unable to Replace Image";
inline constexpr const char16_t* SImageReadFail = u"Failed to read ImageList data from stream";
inline constexpr const char16_t* SImageWriteFail = u"Failed to write ImageList data to stream";
} // namespace Consts

KX_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent);
KX_ENUM(TImageType, itImage, itMask);
KX_ENUM(TResType, rtBitmap, rtCursor, rtIcon);
KX_ENUM(TLoadResource, lrDefaultColor, lrDefaultSize, lrFromFile, lrMap3DColors, lrTransparent, lrMonoChrome);
using TLoadResources = TSet<TLoadResource>;
KX_ENUM(TColorDepth, cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit);
using TOverlay = int; // 0..15
using TImageIndex = int;

class TCustomImageList;

// A control's subscription to an image list's changes.
class TChangeLink : public TObject {
  KX_CLASS(TChangeLink, TObject)
  TChangeLink() = default;
  // Unsubscribes from its list.
  ~TChangeLink() override;

  virtual void Change();
  TCustomImageList* GetSender() const { return FSender; }
  void SetSender(TCustomImageList* AValue) { FSender = AValue; }

  TNotifyEvent OnChange;

private:
  TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
  KX_CLASS(TCustomImageList, TComponent)
  explicit TCustomImageList(TComponent* AOwner);
  // An image list of that image size without an owner.
  TCustomImageList(int AWidth, int AHeight);
  ~TCustomImageList() override;

  void Assign(TPersistent* ASource) override;

  // The editing operations are virtual so that a list keeping images of its own beside the
  // platform's stays in step when edited through this type.
  // Bitmaps are cut into images of the list's size; a bitmap smaller than one image raises
  // "Invalid image size". Answer the index of the first new image, -1 when none was added.
  virtual int Add(TBitmap* AImage, TBitmap* AMask);
  virtual int AddIcon(TIcon* AImage);
  virtual void AddImages(TCustomImageList* AValue);
  // Pixels of AMaskColor become transparent (clDefault: the top-left pixel's colour).
  virtual int AddMasked(TBitmap* AImage, TColor AMaskColor);
  void Clear() { Delete(-1); }
  // -1 deletes every image; an index past the end raises "Invalid ImageList Index".
  virtual void Delete(int AIndex);
  void Draw(TCanvas* ACanvas, int X, int Y, int AIndex, bool AEnabled = true);
  void Draw(TCanvas* ACanvas, int X, int Y, int AIndex, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool AEnabled = true);
  void DrawOverlay(TCanvas* ACanvas, int X, int Y, int AImageIndex, TOverlay AOverlay, bool AEnabled = true);
  // The image drawn on a white bitmap of the list's size.
  bool GetBitmap(int AIndex, TBitmap* AImage);
  void GetIcon(int AIndex, TIcon* AImage);
  // The list's own bitmaps (valid until it changes).
  HBITMAP GetImageBitmap();
  HBITMAP GetMaskBitmap();
  virtual void Insert(int AIndex, TBitmap* AImage, TBitmap* AMask);
  virtual void InsertIcon(int AIndex, TIcon* AImage);
  virtual void InsertMasked(int AIndex, TBitmap* AImage, TColor AMaskColor);
  // Moves an image step by step, keeping the order of the others.
  virtual void Move(int ACurIndex, int ANewIndex);
  bool Overlay(int AImageIndex, TOverlay AOverlay);
  void RegisterChanges(TChangeLink* AValue);
  void UnRegisterChanges(TChangeLink* AValue);
  virtual void Replace(int AIndex, TBitmap* AImage, TBitmap* AMask);
  virtual void ReplaceIcon(int AIndex, TIcon* AImage);
  virtual void ReplaceMasked(int AIndex, TBitmap* AImage, TColor AMaskColor);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  // Loading bitmap resources (rtBitmap; the other kinds answer false).
  bool FileLoad(TResType AResType, const String& AName, TColor AMaskColor);
  bool GetResource(TResType AResType, const String& AName, int AWidth, TLoadResources ALoadFlags, TColor AMaskColor);
  bool GetInstRes(HINSTANCE AInstance, TResType AResType, const String& AName, int AWidth,
                  TLoadResources ALoadFlags, TColor AMaskColor);
  bool GetInstRes(HINSTANCE AInstance, TResType AResType, DWORD AResID, int AWidth, TLoadResources ALoadFlags,
                  TColor AMaskColor);
  bool ResourceLoad(TResType AResType, const String& AName, TColor AMaskColor);
  bool ResInstLoad(HINSTANCE AInstance, TResType AResType, const String& AName, TColor AMaskColor);

  bool HandleAllocated() const { return FHandle != nullptr; }
  HIMAGELIST GetHandle();
  // Takes over a platform list (destroyed with this one unless ShareImages).
  void SetHandle(HIMAGELIST AValue);
  int GetCount();
  int GetAllocBy() const { return FAllocBy; }
  void SetAllocBy(int AValue) { FAllocBy = AValue > 0 ? AValue : 4; }
  TColor GetBkColor() const { return FBkColor; }
  void SetBkColor(TColor AValue);
  TColor GetBlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor AValue) { FBlendColor = AValue; }
  TColorDepth GetColorDepth() const { return FColorDepth; }
  void SetColorDepth(TColorDepth AValue);
  TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle AValue);
  int GetHeight() const { return FHeight; }
  void SetHeight(int AValue) { SetSize(FWidth, AValue); }
  int GetWidth() const { return FWidth; }
  void SetWidth(int AValue) { SetSize(AValue, FHeight); }
  // A new size drops every image.
  virtual void SetSize(int AWidth, int AHeight);
  TImageType GetImageType() const { return FImageType; }
  void SetImageType(TImageType AValue);
  bool GetMasked() const { return FMasked; }
  void SetMasked(bool AValue);
  bool GetShareImages() const { return FShareImages; }
  void SetShareImages(bool AValue) { FShareImages = AValue; }

  TNotifyEvent OnChange;

protected:
  // Tells the change links, then OnChange; held back inside BeginUpdate/EndUpdate.
  virtual void Change();
  virtual void DoDraw(int AIndex, TCanvas* ACanvas, int X, int Y, UINT AStyle, bool AEnabled = true);
  // The defaults; run by the constructors (as this class's own: a descendant calls its override
  // from its own constructor).
  virtual void Initialize();
  void DefineProperties(TFiler* AFiler) override;
  void ReadData(TStream* AStream);
  void WriteData(TStream* AStream);
  // Replaces the platform list by an empty one of the current settings.
  void CreateImageList();
  void FreeHandle();

private:
  void CheckImage(TGraphic* AImage);
  bool LoadInstRes(HINSTANCE AInstance, TResType AResType, LPCWSTR AName, int AWidth, TLoadResources ALoadFlags,
                   TColor AMaskColor);
  HIMAGELIST FHandle = nullptr;
  int FWidth = 16;
  int FHeight = 16;
  int FAllocBy = 4;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TColorDepth FColorDepth = cdDeviceDependent;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  bool FMasked = true;
  bool FShareImages = false;
  int FUpdateCount = 0;
  bool FChanged = false;
  std::vector<TChangeLink*> FClients;
};

// Points AField, a client's image-list property, at AValue: the old list forgets ALink and AClient's
// free notification, the new one gets both (either may be nil). False when AField already is AValue.
bool RelinkImageList(TCustomImageList*& AField, TCustomImageList* AValue, TChangeLink* ALink,
                     TComponent* AClient);

class TDragImageList : public TCustomImageList {
  KX_CLASS(TDragImageList, TCustomImageList)
  using TCustomImageList::TCustomImageList;
  ~TDragImageList() override;

  // Starts dragging the drag image over Window at (X, Y) (window coordinates).
  bool BeginDrag(HWND AWindow, int X, int Y);
  bool DragLock(HWND AWindow, int XPos, int YPos);
  bool DragMove(int X, int Y);
  void DragUnlock();
  bool EndDrag();
  TPoint GetHotSpot() const { return FDragHotspot; }
  void HideDragImage();
  bool SetDragImage(int AIndex, int AHotSpotX, int AHotSpotY);
  void ShowDragImage();
  bool GetDragging() const { return FDragging; }
  // The cursor shown while dragging (the controls set it on the screen).
  int GetDragCursor() const { return FDragCursor; }
  void SetDragCursor(int AValue) { FDragCursor = AValue; }

private:
  int FDragIndex = 0;
  TPoint FDragHotspot;
  HWND FDragHandle = nullptr;
  bool FDragging = false;
  int FDragCursor = -12; // the platform's drag cursor
};

// The image list components place on forms, with its settings published.
class TImageList : public TDragImageList {
  KX_CLASS(TImageList, TDragImageList)
  using TDragImageList::TDragImageList;
};
