#pragma once
// Windows that follow the mouse during drag operations: a translucent image with a hot spot, a
// checkered sizing frame, and the arrows that mark where a dragged item would drop. None of them
// takes the mouse: clicks and hit tests pass to the windows below.

#include "controls/kxControlsPopupWindow.h"
#include "foundation/kxGraphicsBitmaps.h"

class TkxCustomDragImage : public TkxPopupWindow, public IkxSkinnable {
  KX_CLASS(TkxCustomDragImage, TkxPopupWindow)
  explicit TkxCustomDragImage(TComponent* AOwner = nullptr);
  ~TkxCustomDragImage() override;

  // The size of the source bounds; the hot spot where ASourcePoint lies in them.
  void Init(const TRect& ASourceBounds, const TPoint& ASourcePoint);
  // The hot spot to APosition (screen), the size unchanged; makes the window when needed.
  void MoveTo(const TPoint& APosition);
  // ShowWindow with the command, then an immediate repaint.
  void Show(int ACmdShow);
  void Hide();
  // The window exists and is visible.
  bool GetVisible();
  // Shows without activating, or hides, on a change only.
  void SetVisible(bool AValue) override;
  // Translucent when layered windows are available.
  bool AlphaBlended();
  const TPoint& GetPositionOffset() const { return FPositionOffset; }

protected:
  void CreateParams(TCreateParams& AParams) override;
  void WMEraseBkgnd(TMessage& AMessage);
  void WMNCHitTest(TMessage& AMessage);

  TPoint FPositionOffset;
};

class TkxDragImage : public TkxCustomDragImage {
  KX_CLASS(TkxDragImage, TkxCustomDragImage)
  explicit TkxDragImage(TComponent* AOwner = nullptr);
  ~TkxDragImage() override;
  // The bitmap follows the window's size.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TkxCanvas* GetCanvas() { return FImage->GetkxCanvas(); }
  TkxBitmap* GetImage() const { return FImage; }

protected:
  void Paint() override;

private:
  TkxBitmap* FImage;
};

class TkxSizeFrame : public TkxCustomDragImage {
  KX_CLASS(TkxSizeFrame, TkxCustomDragImage)
  using TCreateArgs = std::tuple<int>;
  explicit TkxSizeFrame(int AFrameWidth);
  ~TkxSizeFrame() override;

  // The frame around R (screen), or the outline of ARegion (window coordinates) placed on R.
  void DrawSizeFrame(const TRect& R);
  void DrawSizeFrame(const TRect& R, TkxRegion* ARegion);
  // A frame of the region's own width keeps its window region until it fits twice in the bounds.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  bool GetFillSelection() const { return FFillSelection; }
  void SetFillSelection(bool AValue) { FFillSelection = AValue; }
  int GetFrameWidth() const { return FFrameWidth; }

protected:
  void Paint() override;

private:
  void HollowRegion();

  bool FFillSelection = false;
  int FFrameWidth;
  TkxRegion* FRegion;
};

KX_ENUM(TkxArrowPlace, apLeft, apTop, apRight, apBottom);

// A green arrow beside an area, pointing at it.
class TkxDragAndDropArrow : public TkxDragImage {
  KX_CLASS(TkxDragAndDropArrow, TkxDragImage)
  using TCreateArgs = std::tuple<bool>;
  explicit TkxDragAndDropArrow(bool ATransparent);

  virtual TColor GetBackgroundColor() { return clFuchsia; }
  // AAreaBounds and AClientRect in the owner's client coordinates (screen ones without owner).
  void Init(TControl* AOwner, const TRect& AAreaBounds, const TRect& AClientRect, TkxArrowPlace APlace);
  void Init(const TPoint& AOwnerOrigin, const TRect& AAreaBounds, const TRect& AClientRect,
            TkxArrowPlace APlace);
  // The background shows through: layered windows are available.
  bool Transparent();

  // The arrow's rectangle beside the area, in the area's coordinates.
  static TRect ArrowBounds(const TRect& AAreaBounds, const TRect& AClientRect, TkxArrowPlace APlace);
  // Seven points in R; AExtend 1 gives the outline for the window region, 0 the one drawn.
  static std::vector<TPoint> ArrowPoints(const TRect& R, TkxArrowPlace APlace, int AExtend);

private:
  void DrawArrow(TkxArrowPlace APlace);

  bool FTransparent;
};
