#pragma once
// The draw parameters of the item kinds beyond buttons: static texts and separators, and the kinds
// the painters draw although no item of this program shows them (colour combos, spin edits,
// progress bars, in-place sub-items). Their controls fill them; the painters only read them.

#include <vector>

#include "bars/qxBarItemControl.h"

class TqxBarCustomStaticControl;

// The rectangles of a control's parts: for edit-like controls part 0 the text box content, 1 the
// glyph area, 2 the caption area, 3 the drop-down or up button, 4 the custom-colour or down button.
using TqxBarItemControlParts = std::vector<TRect>;

// Scoped: the framework's static texts have a border style of their own with a "none".
enum class TqxBarStaticBorderStyle { sbsNone, sbsLowered, sbsRaised, sbsEtched, sbsBump };

class TqxBarStaticLikeControlDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarStaticLikeControlDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
  // The owning control as a static control; nil when a control of another kind fills them.
  TqxBarCustomStaticControl* GetBarStaticControl() const;
  TAlignment Alignment = taLeftJustify;
  bool AllowCenter = false;
  TRect BorderOffsets{};
  TqxBarStaticBorderStyle BorderStyle = TqxBarStaticBorderStyle::sbsNone;
};

class TqxBarSeparatorControlDrawParams : public TqxBarStaticLikeControlDrawParams {
  KX_CLASS(TqxBarSeparatorControlDrawParams, TqxBarStaticLikeControlDrawParams)
  using TqxBarStaticLikeControlDrawParams::TqxBarStaticLikeControlDrawParams;
  // The separator is the first visible link of its list.
  bool IsTop = false;
};

class TqxBarColorComboControlDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarColorComboControlDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
  bool IsShowCustomColorButton = true;
  TqxBarItemControlParts Parts = TqxBarItemControlParts(5);
};

class TqxBarSpinEditDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarSpinEditDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
  TSize ArrowSize{};
  // The part held down (3 up, 4 down), -1 for none.
  int ActiveButtonIndex = -1;
  TqxBarItemControlParts Parts = TqxBarItemControlParts(5);
};

class TqxBarProgressControlDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarProgressControlDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
  bool Smooth = false;
  int Position = 0;
  int Min = 0;
  int Max = 100;
};

class TqxBarInPlaceSubItemControlDrawParams : public TqxBarButtonLikeControlDrawParams {
  KX_CLASS(TqxBarInPlaceSubItemControlDrawParams, TqxBarButtonLikeControlDrawParams)
  using TqxBarButtonLikeControlDrawParams::TqxBarButtonLikeControlDrawParams;
  bool IsExpanded = false;
};
