#pragma once
// Two optional interfaces a bar painter may offer on top of its operations: one draws elements
// for the fader, the other names the state of a button the way themed toolbar buttons number
// theirs. No painter of the library offers either, so every user falls back to the painter's
// plain operations; an item control asks for them through Supports on the painter.

#include "bars/qxBarItemControlDrawParams.h"
#include "platform/framework/Interfaces.h"
#include "platform/rtl/windef.h"

class TCustomqxBarControl;

class IqxBarPainterFadingSupport {
  KX_INTERFACE(IqxBarPainterFadingSupport, "{EFADA58C-B1C5-4CDF-A266-356329DAD59E}")
  // The fader's two pictures lose their transparency before it takes them.
  virtual bool NeedsOpaqueFadingImages() = 0;
  // Draws a button-like item control into ARect of its draw parameters' canvas.
  virtual void DrawButtonLikeControlForFading(TqxBarItemControlDrawParams* ADrawParams, const TRect& ARect) = 0;
  // Draws a toolbar's mark into ARect of DC: AState 0 normal, 1 hot.
  virtual void DrawBarMarkForFading(TCustomqxBarControl* ABarControl, HDC DC, const TRect& ARect,
                                    int AState) = 0;

protected:
  virtual ~IqxBarPainterFadingSupport() = default;
};

// The states follow the themed toolbar button: 1 normal, 2 hot, 3 pressed, 4 disabled, 5 checked,
// 6 hot and checked, 7 near hot, 8 hot on the other part.
class IqxBarPainterButtonState {
  KX_INTERFACE(IqxBarPainterButtonState, "{434ED927-CEDB-410B-9F19-EAB03BD89EAC}")
  virtual int GetButtonState(TqxBarItemControlDrawParams* ADrawParams) = 0;

protected:
  virtual ~IqxBarPainterButtonState() = default;
};
