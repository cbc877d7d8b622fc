#pragma once
// A picture that keeps the encoded image file as it was loaded and draws it through the
// anti-aliased drawing library, decoding it again for each drawing.

#include <memory>

#include "gauge/OrbGDIP.h"
#include "platform/framework/Graphics.h"

class TOrbGDIPPicture : public TGraphic {
  KX_CLASS(TOrbGDIPPicture, TGraphic)
  TOrbGDIPPicture();
  ~TOrbGDIPPicture() override;

  // Null clears it; another picture's data, or any framework graphic saved in its own format.
  void Assign(TPersistent* ASource) override;
  // A file that cannot be read leaves the picture empty; nothing is raised.
  void LoadFromFile(const String& AFileName) override;
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;
  void LoadFromClipboardFormat(WORD, HANDLE, HPALETTE) override {}
  void SaveToClipboardFormat(WORD&, HANDLE&, HPALETTE&) override {}
  bool GetEmpty() override { return FIsEmpty; }
  // The last known size: from the file's header when loaded from a file, else from decoding.
  int GetHeight() override { return FHeight; }
  int GetWidth() override { return FWidth; }
  void SetHeight(int) override {}
  void SetWidth(int) override {}

  // Decodes the data for its size; false when it does not decode.
  bool GetImageSizes();
  // The size from the file's header, chosen by the file's extension (0 x 0 for others).
  void GetImageSizesFromFileName(const String& AFileName);
  void GDIPDraw(TGPGraphics* AGraphics, const TRect& AR);
  void GDIPDraw(TGPGraphics* AGraphics, const TGPRectF& AR);
  // The picture tiled over the path or the rectangle.
  void FillPath(TGPGraphics* AGraphics, TGPGraphicsPath* APath);
  void FillRect(TGPGraphics* AGraphics, const TGPRectF& AR);
  void LoadFromResourceName(HINSTANCE AInstance, const String& AName);
  void LoadFromResourceID(HINSTANCE AInstance, int AID);
  // "RES://name" (a resource of the program) or "FILE://path"; anything else is ignored.
  void LoadFromURL(const String& AURL);

  TMemoryStream* GetDataStream() const { return FDatastream; }
  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool AValue) { FDoubleBuffered = AValue; }
  const TNotifyEvent& GetOnClear() const { return FOnClear; }
  void SetOnClear(const TNotifyEvent& AValue) { FOnClear = AValue; }
  TTransparentMode GetBitmapTransparentMode() const { return FBitmapTransparentMode; }
  void SetBitmapTransparentMode(TTransparentMode AValue) { FBitmapTransparentMode = AValue; }
  TColor GetBitmapTransparentColor() const { return FBitmapTransparentColor; }
  void SetBitmapTransparentColor(TColor AValue) { FBitmapTransparentColor = AValue; }
  // Filled when the picture is drawn.
  int GetPixelDepth() const { return FPixelDepth; }
  bool GetHasAlpha() const { return FHasAlpha; }
  bool GetHasPalette() const { return FHasPalette; }

protected:
  void Draw(TCanvas* ACanvas, const TRect& AR) override;
  void ReadData(TStream* AStream) override;
  void WriteData(TStream* AStream) override;

private:
  // The image decoded from the data, or null; raises only when no memory is left for the copy.
  std::unique_ptr<TGPImage> Decode();
  void DrawDecoded(TGPGraphics* AGraphics, TGPImage* AImage, const TGPRectF& AR);
  void LoadResource(HINSTANCE AInstance, LPCWSTR AName, bool ACheck);

  bool FDrawing = false;
  TMemoryStream* FDatastream = nullptr;
  bool FIsEmpty = true;
  int FWidth = 0;
  int FHeight = 0;
  bool FDoubleBuffered = false;
  TNotifyEvent FOnClear;
  TTransparentMode FBitmapTransparentMode = tmAuto;
  TColor FBitmapTransparentColor = clWhite;
  String FID;
  int FPixelDepth = 0;
  bool FHasAlpha = false;
  bool FHasPalette = false;
  int FPixelFormat = 0;
};
