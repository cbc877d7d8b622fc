#pragma once
// The draw parameters of the item kinds beyond buttons: static texts and separators. Their
// controls fill them; the painters only read them.

#include "bars/qxBarItemControl.h"

// Scoped: the framework's static texts have a border style of their own with a "none".
enum class TqxBarStaticBorderStyle { sbsNone, sbsLowered, sbsRaised, sbsEtched, sbsBump };

class TqxBarStaticLikeControlDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarStaticLikeControlDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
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
