#pragma once
// What the bars' sweep scripts share: where a part of a control and a shown link stand on the screen,
// and the manager of a form.

#include <gtest/gtest.h>

#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "platform/framework/Controls.h"

namespace bar_sweep_support {

inline POINT ScreenCentre(TControl* AControl, const TRect& AClientRect) {
  const TPoint p = AControl->ClientToScreen(AClientRect.CenterPoint());
  return POINT{p.X, p.Y};
}

// The middle of a link's item; a link not shown fails the test and answers the screen's corner.
inline POINT ScreenOf(TqxBarItemLink* ALink) {
  if (ALink == nullptr || ALink->GetControl() == nullptr) {
    ADD_FAILURE() << (ALink != nullptr ? StringToUTF8(ALink->GetCaption()) : std::string("a link")) << " is not shown";
    return POINT{0, 0};
  }
  return ScreenCentre(ALink->GetControl()->GetParent(), ALink->GetItemRect());
}

inline TqxBarManager* ManagerOf(TComponent* AForm) {
  return AForm != nullptr ? dynamic_cast<TqxBarManager*>(qxBarManagerOfOwner(AForm)) : nullptr;
}

} // namespace bar_sweep_support
