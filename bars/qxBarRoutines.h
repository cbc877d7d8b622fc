#pragma once
// The bar unit's text, key and geometry routines that the manager, the bar windows, the item
// controls and the painters share.

#include <vector>

#include "bars/qxBarTypes.h"
#include "controls/kxAccessibility.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Types.h"
#include "platform/rtl/String.h"

// Where a bar layout is stored: INI-file style sections, or registry keys.
KX_ENUM(TqxBarStoringKind, skIni, skReg);
// The delimiter between a layout's section names: a dot in INI files, a backslash in the registry.
String StoringKindDelimiter(TqxBarStoringKind AKind);
// The names of an enumeration's values, and of a set's element type's values.
std::vector<String> qxBarEnumNames(PTypeInfo ATypeInfo);
std::vector<String> qxBarSetElementNames(PTypeInfo ATypeInfo);

// The shortcut a key message stands for: the key with Shift and Ctrl as they are held now, and
// Alt when bit 29 (the context code) of the key data is set. 0 for key 0.
TShortCut qxBarShortCutOfKeyMessage(WORD AKey, LPARAM AKeyData);
// " (Ctrl+S)" after a hint; empty when the shortcut has no text.
String qxBarShortCutHintSuffix(TShortCut AShortCut);
// The 1-based position of the accelerator character: the one after a single "&" ("&&" is a
// literal "&"), the last such marker when there are several; 0 when there is none. A "&" that
// ends the text marks nothing and stays. With ARemoveMarkers every single marker goes, every
// "&&" becomes "&", and the position is in the shortened text.
int qxBarAcceleratorCharPos(String& AText, bool ARemoveMarkers);
String qxBarRemoveAccelChars(const String& AText);
// The key types a printable character that is neither a space nor a control character.
bool qxBarKeyProducesPrintableChar(WORD AKey);
// The twelve button-down and double-click messages, client and non-client, of the three buttons.
bool qxBarIsMouseDownMessage(UINT AMsg);
TqxBarItemVisible qxBarBooleanToItemVisible(bool AVisible);
// The framework's list index error, unless 0 <= AIndex < ACount.
void qxBarCheckListIndex(int AIndex, int ACount);
// The highest of the levels ivlLargeIconWithText .. ivlControlOnly in the set; 255 when none.
int qxBarHighestViewLevel(TqxBarItemViewLevels ALevels);

// The size of an item's small arrow in ARect: down when AKind is 1, else right.
int qxBarItemArrowSize(const TRect& ARect, int AKind);

// Which of the candidate rectangles (screen bounds) the keyboard moves to from ASelected in a
// direction: the nearest one lying wholly that way, then the one least off the direction's axis.
// Left and right wrap round to the opposite side when AWrap is set. -1 when none qualifies, and
// always for andPrev and andNext.
int qxBarFindNearestRectInDirection(const TRect& ASelected, const std::vector<TRect>& ACandidates,
                                    TkxAccessibilityNavigationDirection ADirection, bool AWrap);

// Tells the helper, when there is one, that its owner object goes away, and drops the reference.
void qxBarDetachAccessibilityHelper(TInterfaceRef<IkxAccessibilityHelper>& AHelper);

class IqxBarAccessibilityHelper;
class TqxBarAccessibilityHelper;
void qxBarDetachAccessibilityHelper(TInterfaceRef<IqxBarAccessibilityHelper>& AHelper);
// The object's bar accessibility helper interface; false and nil when it has none.
bool qxBarQueryAccessibilityHelper(TObject* AHelperObject, IqxBarAccessibilityHelper*& AIntf);
// The nearest key-tip container above AHelper (the last helper reached when none above is one);
// nil when AHelper has no key-tip parent.
TqxBarAccessibilityHelper* qxBarParentKeyTipContainer(TqxBarAccessibilityHelper* AHelper);
// Escape in the key tips of the container shown: back to the container above.
void qxBarEscapeActiveKeyTipContainer(IqxBarAccessibilityHelper* AContainer);
// qxBarFindNearestRectInDirection over the helpers' screen bounds; nil when none qualifies.
TqxBarAccessibilityHelper* qxBarFindNearestInDirection(TqxBarAccessibilityHelper* ASelected,
                                                       const std::vector<TqxBarAccessibilityHelper*>& ACandidates,
                                                       TkxAccessibilityNavigationDirection ADirection, bool AWrap);

// Menu sounds: 0 the system's "MenuPopup", 1 its "MenuCommand", while menu sounds are enabled;
// 2 stops any sound.
constexpr int qxBarMenuSoundPopup = 0;
constexpr int qxBarMenuSoundCommand = 1;
constexpr int qxBarMenuSoundStop = 2;
extern bool qxBarMenuSoundsEnabled;
void qxBarPlayMenuSound(int ASound);

// Removes the next pending message of the range (of AWnd, or of any window when nil). A pending
// WM_QUIT comes whatever the range: it is posted again with its exit code and False returned, so
// that the loop asking stops and the program still ends as it was asked to.
bool qxBarPeekMessage(MSG& AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax);
// Dispatches the pending mouse messages (0x0200 to 0x020E) while there are any.
void qxBarDispatchMouseMessages();
// Removes and dispatches every pending WM_PAINT.
void qxBarFlushPaintMessages();
