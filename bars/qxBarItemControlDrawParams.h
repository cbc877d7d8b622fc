#pragma once
// What an item control tells the painter about itself before it is drawn, and the prepared image
// of its glyph. Each family of item controls fills its own descendant of the draw parameters; the
// painters read the fields by name.

#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarTypes.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"

class TqxBarItemControl;
class TqxBarCustomEditControl;
class TkxCanvas;
class TkxAlphaBitmap;
class TCustomImageList;

// Where an item is drawn: on a horizontal bar, in a menu, on a vertical bar.
KX_ENUM(TqxBarPaintType, ptHorz, ptMenu, ptVert);
KX_ENUM(TqxBarItemControlViewSize, cvsSmall, cvsMedium, cvsLarge);
KX_ENUM(TqxBarItemControlPart, cpIcon, cpText);
using TqxBarItemControlViewStructure = TSet<TqxBarItemControlPart>;
// A button's place in a run of grouped buttons as it is drawn.
KX_ENUM(TqxBarButtonGroupRealPosition, bgrpNone, bgrpStart, bgrpMember, bgrpFinish, bgrpSingle);

class TqxBarItemControlDrawParams : public TObject {
  KX_CLASS(TqxBarItemControlDrawParams, TObject)
  using TCreateArgs = std::tuple<TqxBarItemControl*>;
  explicit TqxBarItemControlDrawParams(TqxBarItemControl* ABarItemControl)
      : FBarItemControl(ABarItemControl) {}
  TqxBarItemControl* GetBarItemControl() const { return FBarItemControl; }
  TqxBarItemControlViewSize GetViewSize() const { return FViewSize; }
  // Another size needs another prepared image.
  void SetViewSize(TqxBarItemControlViewSize AValue);

  TkxCanvas* Canvas = nullptr;
  String Caption;
  String Description;
  String ShortCut;
  TqxBarPaintType PaintType = ptHorz;
  TqxBarItemControlViewStructure ViewStructure;
  bool Enabled = true;
  bool CanSelect = true;
  bool DrawSelected = false;
  bool DroppedDown = false;
  bool IsDropDown = false;
  int HotPartIndex = -1;
  bool IsCustomizing = false;
  bool IsPressed = false;
  bool SelectedByKey = false;
  TSize DefaultButtonSize{};

private:
  TqxBarItemControlViewSize FViewSize = cvsSmall;
  TqxBarItemControl* FBarItemControl;
};
using TqxBarItemControlDrawParamsClass = TClassOf<TqxBarItemControlDrawParams>;

class TqxBarButtonLikeControlDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarButtonLikeControlDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
  TSize ArrowSize{};
  TqxBarButtonGroupRealPosition ButtonGroup = bgrpNone;
  TRect ContentOffset{};
  bool Downed = false;
  bool DrawDowned = false;
  bool DropDownEnabled = true;
  bool DroppedDownFlat = false;
  bool GrayScale = false;
  bool IsFlatText = false;
  bool IsLowered = false;
  bool IsMenuItem = false;
  bool IsTextSelected = false;
  bool SplitDropDown = false;
};

class TqxBarEditLikeControlDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarEditLikeControlDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
  bool Focused = false;
  bool IsTransparent = false;
  TqxBarItemViewLayout ViewLayout = ivlGlyphCaptionControl;
  // The owning control as an edit control; nil when a control of another kind fills them.
  TqxBarCustomEditControl* GetBarEditControl() const;
};

// The glyph of an item control drawn once into an alpha bitmap, for as long as its source and its
// draw mode stay the same.
class TqxCachedImageOptions : public TObject {
  KX_CLASS(TqxCachedImageOptions, TObject)
  TqxCachedImageOptions();
  ~TqxCachedImageOptions() override;

  bool GetCached() const { return FCached; }
  void SetCached(bool AValue) { FCached = AValue; }
  TkxAlphaBitmap* GetGlyph() const { return FGlyph; }
  // Draws AGlyph, else image AImageIndex of AImages, into the bitmap at ARect's size.
  void Cache(const TRect& ARect, TBitmap* AGlyph, TCustomImageList* AImages, int AImageIndex,
             TkxImageDrawMode ADrawMode, const TqxBarGlyphTransparency& ATransparency = {});
  // The prepared image shows AGlyph (when given, else an image of AImages) in ADrawMode.
  bool IsCached(TkxImageDrawMode ADrawMode, TBitmap* AGlyph, TCustomImageList* AImages,
                const TqxBarGlyphTransparency& ATransparency = {}) const;

private:
  bool FCached = false;
  TkxAlphaBitmap* FGlyph;
  TkxImageDrawMode FCachedDrawMode = idmNormal;
  TCustomImageList* FCachedImages = nullptr;
  TBitmap* FCachedGlyph = nullptr;
  TqxBarGlyphTransparency FCachedTransparency;
};
