#pragma once
// A context menu made of item links, shown at a screen point. A control of the manager's form
// opens it on its context-menu request through a pop-up menu link.

#include "bars/qxBarComponent.h"

class TqxBarPopupMenu : public TqxBarComponent {
  KX_CLASS(TqxBarPopupMenu, TqxBarComponent)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TqxBarPopupMenu(TComponent* AOwner) : TqxBarComponent(AOwner) {}
};
