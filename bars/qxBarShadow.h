#pragma once
// The soft shadow a bar window casts to its right and below it, and around a button that opened
// it and touches it, so that the two read as one outline. It is made of up to five thin pop-up
// strips beside the edges that let the mouse through; with layered windows they are alpha-blended
// black, without them (or on a screen of 256 colours or fewer) they are thinner plain windows.

#include <array>

#include "foundation/kxGraphicsBitmaps.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"

// The corner names are the framework's scroll codes as well: they keep to a namespace of their own.
namespace qxBarShadowCorners {
KX_ENUM(TqxBarShadowCorner, scLeft, scRight, scTop);
}
using qxBarShadowCorners::TqxBarShadowCorner;
using TqxBarShadowCorners = TSet<TqxBarShadowCorner>;
// spHorizontal: a strip below an edge; spVertical: a strip right of an edge.
KX_ENUM(TqxBarShadowPartKind, spHorizontal, spVertical);

class TqxBarShadow;

class TqxBarShadowPart : public TCustomControl {
  KX_CLASS(TqxBarShadowPart, TCustomControl)
  TqxBarShadowPart(TqxBarShadow* AOwner, TqxBarShadowPartKind AKind, TqxBarShadowCorners ACorners);
  ~TqxBarShadowPart() override;

  // Pushes the image to a window placed just behind the bar's and shows it without activating.
  void Show();
  // The window goes: it exists only while the part is shown.
  void Hide();
  // New bounds (screen coordinates) and a new image; shown at once while the shadow is.
  void UpdateBounds(const TRect& ABounds);

  TqxBarShadowPartKind GetKind() const { return FKind; }
  TqxBarShadowCorners GetCorners() const { return FCorners; }
  TkxBitmap32* GetImage() const { return FImage; }
  // A strip with soft corners shorter or thinner than the shadow is neither drawn nor shown.
  bool IsDrawn() const;

protected:
  using TCustomControl::UpdateBounds;
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;

private:
  void CalcImage();

  TqxBarShadowCorners FCorners;
  TkxBitmap32* FImage = nullptr;
  TqxBarShadowPartKind FKind;
  TqxBarShadow* FOwner;
};

class TqxBarShadow : public TObject {
  KX_CLASS(TqxBarShadow, TObject)
  explicit TqxBarShadow(TWinControl* AOwner) : FOwner(AOwner) {}
  ~TqxBarShadow() override;

  static constexpr int kMaxParts = 5;

  // AR1: the button that opened the window (empty when none); AR2: the window; both on the screen.
  void SetOwnerBounds(const TRect& AR1, const TRect& AR2);
  // Makes the parts again.
  void Refresh();
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  int GetShadowSize() const { return GetTransparent() ? 4 : 2; }
  // Layered windows exist and the screen shows more than 256 colours.
  static bool GetTransparent();

  TWinControl* GetOwner() const { return FOwner; }
  bool GetHorizontal() const { return FHorizontal; }
  int GetPartCount() const;
  TqxBarShadowPart* GetPart(int AIndex) const { return FParts[AIndex]; }

private:
  void AddPart(const TRect& ABounds, TqxBarShadowPartKind AKind, TqxBarShadowCorners ACorners);
  void DestroyParts();

  TWinControl* FOwner;
  TRect R1{};
  TRect R2{};
  bool FHorizontal = true;
  std::array<TqxBarShadowPart*, kMaxParts> FParts{};
  bool FVisible = false;
};
