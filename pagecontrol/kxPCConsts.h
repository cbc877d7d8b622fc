/*
 * Gives each message and hint an identifier at a fixed offset from kxPageControlStrsBase, and
 * declares the function that raises the messages as errors. The unit record declared at the end is
 * what connects the strings to the repository. A string added here also needs its line in
 * add_strings to belong to the registered product.
 */
#pragma once
// The page control's messages and default button hints, registered as the product
// "StravoPageControl". Its errors read "<class>.<operation>: <text>".

#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"
#include "platform/rtl/Format.h"

// Offsets run from 0 to 17 without a gap and must stay unique within the block.
KX_RESOURCESTRING(skxPCImageListIndexError, kxPageControlStrsBase + 0);
KX_RESOURCESTRING(skxPCNoBaseImages, kxPageControlStrsBase + 1);
KX_RESOURCESTRING(skxPCNoRegisteredStyles, kxPageControlStrsBase + 2);
KX_RESOURCESTRING(skxPCPageIndexError, kxPageControlStrsBase + 3);
KX_RESOURCESTRING(skxPCPainterClassError, kxPageControlStrsBase + 4);
KX_RESOURCESTRING(skxPCStandardStyleError, kxPageControlStrsBase + 5);
KX_RESOURCESTRING(skxPCStyleNameError, kxPageControlStrsBase + 6);
KX_RESOURCESTRING(skxPCTabCountEqualsZero, kxPageControlStrsBase + 7);
KX_RESOURCESTRING(skxPCTabIndexError, kxPageControlStrsBase + 8);
KX_RESOURCESTRING(skxPCTabVisibleIndexOutsOfBounds, kxPageControlStrsBase + 9);
KX_RESOURCESTRING(skxPCVisibleTabListEmpty, kxPageControlStrsBase + 10);
KX_RESOURCESTRING(skxPCAllowRotateError, kxPageControlStrsBase + 11);
// Offsets 12 to 17 are button hints; those before are error texts.
KX_RESOURCESTRING(skxPCDefaultHintCloseButton, kxPageControlStrsBase + 12);
KX_RESOURCESTRING(skxPCDefaultHintGoDialogButton, kxPageControlStrsBase + 13);
KX_RESOURCESTRING(skxPCDefaultHintTopLeftButton, kxPageControlStrsBase + 14);
KX_RESOURCESTRING(skxPCDefaultHintBottomRightButton, kxPageControlStrsBase + 15);
KX_RESOURCESTRING(skxPCDefaultHintTabCloseButton, kxPageControlStrsBase + 16);
KX_RESOURCESTRING(skxPCDefaultHintNewButton, kxPageControlStrsBase + 17);

// An error of the page control: AClassName + "." + AOperation + ": " + the formatted text.
[[noreturn]] void kxPCRaise(const String& AClassName, const String& AOperation, PResStringRec AText,
                            TVarRecs AArgs = {});

// A namespace-scope const is internal to its source file by default; this extern declaration, seen
// before the definition, makes it linkable from others.
extern const TqxUnit kxPCConstsUnit;
