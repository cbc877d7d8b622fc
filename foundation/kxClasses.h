#pragma once
// The library's class unit: containers and class registries (kxClassesLists.h,
// kxClassesRegistered.h), component collections and lists (kxClassesComponents.h), component
// bases and weak links (kxClassesBases.h), the shared-window timer (kxClassesTimer.h), and the
// routines below: owners and unique names of components, the two halves of "description|hint"
// texts, characters of strings and a few arithmetic helpers.

#include "foundation/kxClassesBases.h"
#include "foundation/kxClassesComponents.h"
#include "foundation/kxClassesLists.h"
#include "foundation/kxClassesRegistered.h"
#include "foundation/kxClassesTimer.h"
#include "platform/framework/Types.h"
#include "platform/rtl/windef.h"

// The outermost form among the component's owners, or null.
TComponent* kxFindOwnerForm(TComponent* AComponent);
// The end of the owner chain (the component itself when it has no owner).
TComponent* kxRootOwner(TComponent* AComponent);
// A name no component owned (directly or deeper) by AOwner bears, made of the parent's name, a
// base from the suffix or the class name, and a number when needed. A null AOwner means the
// component's root owner.
String kxMakeUniqueComponentName(TComponent* AOwner, TComponent* AParent, TComponent* AComponent,
                                 const String& ASuffix = {}, const String& AClassNamePrefix = {});
// The window's class name; empty when there is no such window.
String kxWindowClassName(HWND AWnd);
// The text before / after the first "|"; the whole text when there is none.
String kxDescriptionPart(const String& S);
String kxHintPart(const String& S);
// The character at a 1-based index (kept inside the string and its terminating zero).
const WideChar* kxCharPointer(const String& S, int AIndex);
// The code units of the character at a 1-based index, as the platform steps through text.
int kxCharLength(const String& S, int AIndex);
void kxInvokeNotifyEvent(TObject* Sender, const TNotifyEvent& AEvent);
bool kxSameMethod(const TMethod& A, const TMethod& B);
TPersistent* kxGetPersistentOwner(TPersistent* APersistent);
TSize kxMakeSize(int AWidth, int AHeight);
// Rounded toward minus infinity.
int kxRangeMiddle(int A, int B);
int kxSignOf(int X);
