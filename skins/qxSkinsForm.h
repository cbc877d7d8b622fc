#pragma once
// The skin controller: the component an application drops on a form to run the program in a
// skin. Its kind, native style and skin name are the root look-and-feel's, so every library
// control that does not set its own values paints with the named skin; its image set is the
// skins' one process-wide choice.
//
// No skin painter and no skinned window exist yet: a named skin keeps the standard look.

#include "controls/kxLookAndFeels.h"
#include "skins/qxSkinsCore.h"

class TqxSkinController : public TkxLookAndFeelController {
  KX_CLASS(TqxSkinController, TkxLookAndFeelController)
  explicit TqxSkinController(TComponent* AOwner) : TkxLookAndFeelController(AOwner) {}

  TqxSkinImageSet GetUseImageSet() const { return qxSkinImageSet; }
  void SetUseImageSet(TqxSkinImageSet AValue);
};
