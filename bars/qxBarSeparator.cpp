/*
 * Defines the menu separator as a label that menus take on the label's own terms, while any other
 * place is refused with a translated text.
 */
#include "bars/qxBarSeparator.h"

#include "bars/qxBarStrs.h"

KX_CLASS_INFO(TqxBarSeparator) {
  C.Property(u"ShowCaption", &TqxBarSeparator::GetShowCaption, &TqxBarSeparator::SetShowCaption)
      .Default(true);
}

bool TqxBarSeparator::CanBePlacedOn(bool AInMenu, TqxBar* ABar, String& AErrorText) {
  if (AInMenu) return TqxBarLabel::CanBePlacedOn(AInMenu, ABar, AErrorText);
  AErrorText = kxTranslatedResString(&qxSBAR_CANTPLACESEPARATOR);
  return false;
}

String TqxBarSeparator::GetDefaultCaption() const {
  return kxTranslatedResString(&qxSBAR_NEWSEPARATORCAPTION);
}
