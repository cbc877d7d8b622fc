/*
 * Hooks the page control's strings into the shared resource string repository and turns a string
 * into a thrown error. The unit record holds two callbacks: one registers the product with
 * add_strings as the function that lists its strings, the other unregisters it. kxPCRaise keeps no
 * state and uses neither callback: it translates the given resource, formats it and throws.
 */
#include "pagecontrol/kxPCConsts.h"

#include "foundation/qxExceptions.h"

namespace {

void add_strings(TqxProductResourceStrings* AProduct) {
  KX_ADD_RESOURCESTRING(AProduct, skxPCImageListIndexError);
  KX_ADD_RESOURCESTRING(AProduct, skxPCNoBaseImages);
  KX_ADD_RESOURCESTRING(AProduct, skxPCNoRegisteredStyles);
  KX_ADD_RESOURCESTRING(AProduct, skxPCPageIndexError);
  KX_ADD_RESOURCESTRING(AProduct, skxPCPainterClassError);
  KX_ADD_RESOURCESTRING(AProduct, skxPCStandardStyleError);
  KX_ADD_RESOURCESTRING(AProduct, skxPCStyleNameError);
  KX_ADD_RESOURCESTRING(AProduct, skxPCTabCountEqualsZero);
  KX_ADD_RESOURCESTRING(AProduct, skxPCTabIndexError);
  KX_ADD_RESOURCESTRING(AProduct, skxPCTabVisibleIndexOutsOfBounds);
  KX_ADD_RESOURCESTRING(AProduct, skxPCVisibleTabListEmpty);
  KX_ADD_RESOURCESTRING(AProduct, skxPCAllowRotateError);
  KX_ADD_RESOURCESTRING(AProduct, skxPCDefaultHintCloseButton);
  KX_ADD_RESOURCESTRING(AProduct, skxPCDefaultHintGoDialogButton);
  KX_ADD_RESOURCESTRING(AProduct, skxPCDefaultHintTopLeftButton);
  KX_ADD_RESOURCESTRING(AProduct, skxPCDefaultHintBottomRightButton);
  KX_ADD_RESOURCESTRING(AProduct, skxPCDefaultHintTabCloseButton);
  KX_ADD_RESOURCESTRING(AProduct, skxPCDefaultHintNewButton);
}

} // namespace

void kxPCRaise(const String& AClassName, const String& AOperation, PResStringRec AText, TVarRecs AArgs) {
  // Format is applied to the translated text alone, so a percent sign in the class or operation
  // name is not read as a placeholder.
  throw EqxException(AClassName + u"." + AOperation + u": " + Format(kxTranslatedResString(AText), AArgs));
}

// Both callbacks have to give the same product name, since the name is all that the second one
// passes.
const TqxUnit kxPCConstsUnit = {
    u"kxPCConsts",
    [] { qxResourceStringsRepositoryInstance()->RegisterProduct(u"StravoPageControl", &add_strings); },
    [] { qxResourceStringsRepositoryInstance()->UnRegisterProduct(u"StravoPageControl"); }};
