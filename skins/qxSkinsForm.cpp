#include "skins/qxSkinsForm.h"

KX_CLASS_INFO(TqxSkinController) {
  C.Property(u"UseImageSet", &TqxSkinController::GetUseImageSet, &TqxSkinController::SetUseImageSet)
      .Default(imsDefault)
      .Stored(false);
}

// Element drawing reads the image set: the look-and-feels are told only while skins are in use.
void TqxSkinController::SetUseImageSet(TqxSkinImageSet AValue) {
  if (qxSkinImageSet == AValue) return;
  qxSkinImageSet = AValue;
  if (!kxSkinsEnabled) return;
  if (TkxLookAndFeel* root = GetRootLookAndFeel()) root->Refresh();
}
