// TGraphic: what every drawable picture class shares (files, stored data, transparent drawing).

#include <cstring>

#include "platform/framework/Filer.h"
#include "platform/framework/Graphics.h"

// Builds file access, comparison, stored properties and blended drawing on what a derived graphic
// supplies: its stream format, size, emptiness and Draw. File and stored-data paths both end in
// LoadFromStream and SaveToStream unless a class overrides ReadData and WriteData. Changed sets
// the modified flag before raising OnChange, so a listener already sees it set.
KX_CLASS_INFO(TGraphic) {}

void TGraphic::LoadFromFile(const String& AFileName) {
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& AFileName) {
  TFileStream stream(AFileName, fmCreate);
  SaveToStream(&stream);
}

void TGraphic::LoadFromClipboardFormat(WORD, HANDLE, HPALETTE) {
  throw EInvalidGraphic(Consts::SUnknownClipboardFormat);
}

void TGraphic::SaveToClipboardFormat(WORD&, HANDLE&, HPALETTE&) {
  throw EInvalidGraphic(Consts::SUnknownClipboardFormat);
}

bool TGraphic::Equals(TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->ClassType() != ClassType()) return false;
  // Two empty graphics are equal, an empty and a filled one are not; WriteData below runs only
  // when both hold an image.
  if (GetEmpty() || AGraphic->GetEmpty()) return GetEmpty() && AGraphic->GetEmpty();
  TMemoryStream mine, theirs;
  WriteData(&mine);
  AGraphic->WriteData(&theirs);
  return mine.GetSize() == theirs.GetSize() &&
         std::memcmp(mine.GetMemory(), theirs.GetMemory(), std::size_t(mine.GetSize())) == 0;
}

void TGraphic::SetSize(int AWidth, int AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool AValue) {
  if (AValue == FTransparent) return;
  FTransparent = AValue;
  Changed(this);
}

void TGraphic::SetModified(bool AValue) {
  // Setting true also raises OnChange through Changed; clearing the flag notifies nobody.
  if (AValue)
    Changed(this);
  else
    FModified = false;
}

void TGraphic::Changed(TObject*) {
  FModified = true;
  InvokeEvent(OnChange, this);
}

void TGraphic::DefineProperties(TFiler* AFiler) {
  bool hasData = !GetEmpty();
  // An ancestor's image replaces the emptiness test: an empty graphic is still written if its
  // ancestor has an image.
  if (auto* ancestor = dynamic_cast<TGraphic*>(AFiler->GetAncestor())) hasData = !Equals(ancestor);
  AFiler->DefineBinaryProperty(u"Data", TStreamProc(this, &TGraphic::ReadData),
                               TStreamProc(this, &TGraphic::WriteData), hasData);
}

void TGraphic::ReadData(TStream* AStream) { LoadFromStream(AStream); }

void TGraphic::WriteData(TStream* AStream) { SaveToStream(AStream); }

void TGraphic::DrawTransparent(TCanvas* ACanvas, const TRect& ARect, BYTE AOpacity) {
  int w = ARect.Width(), h = ARect.Height();
  if (w <= 0 || h <= 0) return;
  // Draw into a copy of what lies under the graphic, then blend the copy back.
  TBitmap copy;
  copy.SetPixelFormat(pf32bit);
  copy.SetSize(w, h);
  HDC dst = ACanvas->GetHandle();
  HDC tmp = copy.GetCanvas()->GetHandle();
  BitBlt(tmp, 0, 0, w, h, dst, ARect.Left, ARect.Top, SRCCOPY);
  Draw(copy.GetCanvas(), Rect(0, 0, w, h));
  // The zero alpha format ignores per-pixel alpha. With AOpacity 128, 200 drawn over 100 gives
  // about 150; pixels Draw left alone blend with themselves and stay unchanged.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, AOpacity, 0};
  AlphaBlend(dst, ARect.Left, ARect.Top, w, h, tmp, 0, 0, w, h, blend);
}
