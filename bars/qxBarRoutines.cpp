/*
 * Supplies free helper functions for toolbar code: accelerator and shortcut text, arrow geometry,
 * keyboard navigation between rectangles, key tip containers, menu sounds and message pumping.
 * Navigation runs in layers: the helper version collects screen bounds, the rectangle version
 * decides about wrapping, and an internal search scores the candidates. The two message loops
 * share one peek function, which keeps a quit request from being lost. The one piece of state kept
 * between calls is the switch for menu sounds.
 */
#include "bars/qxBarRoutines.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "bars/qxBarAccessibilityHelper.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/mmsystem.h"
#include "platform/win/winuser.h"

String StoringKindDelimiter(TqxBarStoringKind AKind) { return AKind == skIni ? u"." : u"\\"; }

std::vector<String> qxBarEnumNames(PTypeInfo ATypeInfo) {
  return ATypeInfo != nullptr ? ATypeInfo->NameList : std::vector<String>();
}

// A set type keeps its element enumeration in CompType; a null at either level ends as an empty
// list.
std::vector<String> qxBarSetElementNames(PTypeInfo ATypeInfo) {
  return qxBarEnumNames(ATypeInfo != nullptr ? ATypeInfo->CompType : nullptr);
}

TShortCut qxBarShortCutOfKeyMessage(WORD AKey, LPARAM AKeyData) {
  if (AKey == 0) return 0;
  TShortCut result = AKey;
  if (GetKeyState(VK_SHIFT) < 0) result += scShift;
  if (GetKeyState(VK_CONTROL) < 0) result += scCtrl;
  // Bit 29 of the key data is set while Alt is down, so Alt is read from the message and Shift and
  // Ctrl from the key state.
  if ((AKeyData & 0x20000000) != 0) result += scAlt;
  return result;
}

String qxBarShortCutHintSuffix(TShortCut AShortCut) {
  String text = ShortCutToText(AShortCut);
  return text.empty() ? String() : u" (" + text + u")";
}

// Returns the 1-based position of the last marked character, or 0 without one. With removal
// "A&&B&C" becomes "A&BC" and gives 4; without removal the text stays and the result is 6. A lone
// ampersand at the end is kept as plain text.
int qxBarAcceleratorCharPos(String& AText, bool ARemoveMarkers) {
  int result = 0;
  std::size_t i = 0;
  // The length is read on every step: removing markers shortens the text under the scan.
  while (i < AText.size()) {
    if (AText[i] != u'&' || i + 1 == AText.size()) {
      ++i;
    } else if (AText[i + 1] == u'&') {
      if (ARemoveMarkers)
        AText.erase(i, 1);
      else
        ++i;
      ++i;
    } else {
      if (ARemoveMarkers)
        AText.erase(i, 1);
      else
        ++i;
      result = static_cast<int>(i) + 1;
      ++i;
    }
  }
  return result;
}

String qxBarRemoveAccelChars(const String& AText) { return kxStripAmpersands(AText); }

bool qxBarKeyProducesPrintableChar(WORD AKey) {
  UINT code = MapVirtualKeyW(AKey, MAPVK_VK_TO_CHAR);
  // Dead keys come back with the top bit set, so the 0x10000 limit rejects them; 0 means the key
  // has no character.
  return code != 0 && code < 0x10000 && code != u' ' && kxIsNonControlChar(static_cast<Char>(code));
}

bool qxBarIsMouseDownMessage(UINT AMsg) {
  switch (AMsg) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
  case WM_NCRBUTTONDOWN:
  case WM_NCRBUTTONDBLCLK:
  case WM_NCMBUTTONDOWN:
  case WM_NCMBUTTONDBLCLK:
    return true;
  default:
    return false;
  }
}

TqxBarItemVisible qxBarBooleanToItemVisible(bool AVisible) { return AVisible ? ivAlways : ivNever; }

void qxBarCheckListIndex(int AIndex, int ACount) {
  if (AIndex < 0 || AIndex >= ACount) throw EListError(Consts::SListIndexError, {AIndex});
}

int qxBarHighestViewLevel(TqxBarItemViewLevels ALevels) {
  for (int level = ivlControlOnly; level >= ivlLargeIconWithText; --level)
    if (ALevels.Contains(static_cast<TqxBarItemViewLevel>(level))) return level;
  // No level is in the set; callers must test for 255 before using the result as a level.
  return 255;
}

int qxBarItemArrowSize(const TRect& ARect, int AKind) {
  int f = AKind == 1 ? ARect.Width() - 8 : ARect.Height() - 6;
  // An even f gives f / 2 - 1 and an odd one (f + 1) / 2: 12 gives 5, 13 gives 7. Small rectangles
  // still get 3.
  int size = (f - 1) / 2;
  if (f % 2 != 0) ++size;
  return std::max(size, 3);
}

namespace {

struct DirectionChoice {
  int Index = -1;
  LONG Distance = 0;
  double Deviation = 0;
};

DirectionChoice nearest_in_direction(const TRect& R1, const std::vector<TRect>& ACandidates,
                                     TkxAccessibilityNavigationDirection ADirection) {
  // Indexed by the direction, so the order must match the enumeration. Screen y grows downward,
  // which puts up at 270 degrees.
  static constexpr double kAxis[] = {180, 270, 0, 90}; // andLeft, andUp, andRight, andDown
  DirectionChoice best;
  for (std::size_t i = 0; i < ACandidates.size(); ++i) {
    const TRect& R2 = ACandidates[i];
    LONG distance = 0;
    switch (ADirection) {
    case andLeft:
      distance = R1.Left - R2.Right;
      break;
    case andUp:
      distance = R1.Top - R2.Bottom;
      break;
    case andRight:
      distance = R2.Left - R1.Right;
      break;
    default:
      distance = R2.Top - R1.Bottom;
      break;
    }
    // The gap is measured between facing edges, so a candidate that overlaps the start rectangle
    // along this axis is passed over; touching edges count as 0.
    if (distance < 0) continue;
    double dx = (R2.Left + R2.Right) / 2.0 - (R1.Left + R1.Right) / 2.0;
    double dy = (R2.Top + R2.Bottom) / 2.0 - (R1.Top + R1.Bottom) / 2.0;
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (angle < 0) angle += 360;
    angle -= kAxis[ADirection];
    // The deviation is taken the short way round the circle: 350 degrees against the right axis is
    // 10, not 350.
    double shifted = angle > 0 ? angle - 360 : angle + 360;
    double deviation = std::min(std::abs(angle), std::abs(shifted));
    // The smaller gap wins and the angle only breaks ties; on a full tie the earlier candidate
    // stays.
    if (best.Index < 0 || distance < best.Distance ||
        (distance == best.Distance && deviation < best.Deviation))
      best = {static_cast<int>(i), distance, deviation};
  }
  return best;
}

} // namespace

int qxBarFindNearestRectInDirection(const TRect& ASelected, const std::vector<TRect>& ACandidates,
                                    TkxAccessibilityNavigationDirection ADirection, bool AWrap) {
  // Previous and next have no axis, and the search would take them for down.
  if (ADirection == andPrev || ADirection == andNext) return -1;
  DirectionChoice best = nearest_in_direction(ASelected, ACandidates, ADirection);
  if (best.Index < 0 && AWrap && (ADirection == andLeft || ADirection == andRight)) {
    // Seen from far beyond the opposite edge, the nearest candidate is the one nearest that side.
    TRect beyond = ASelected;
    // Width, top and bottom are kept, so rows still break ties. Half the LONG range leaves room
    // for the subtractions. If the selected rectangle is itself a candidate, wrapping can return
    // it.
    if (ADirection == andLeft) {
      beyond.Left = 0x3FFFFFFF - ASelected.Width();
      beyond.Right = 0x3FFFFFFF;
    } else {
      beyond.Right = -0x3FFFFFFF + ASelected.Width();
      beyond.Left = -0x3FFFFFFF;
    }
    best = nearest_in_direction(beyond, ACandidates, ADirection);
  }
  return best.Index;
}

void qxBarDetachAccessibilityHelper(TInterfaceRef<IkxAccessibilityHelper>& AHelper) {
  if (!AHelper) return;
  AHelper->OwnerObjectGone();
  AHelper.Reset();
}

void qxBarDetachAccessibilityHelper(TInterfaceRef<IqxBarAccessibilityHelper>& AHelper) {
  if (!AHelper) return;
  AHelper->OwnerObjectGone();
  AHelper.Reset();
}

bool qxBarQueryAccessibilityHelper(TObject* AHelperObject, IqxBarAccessibilityHelper*& AIntf) {
  AIntf = dynamic_cast<IqxBarAccessibilityHelper*>(AHelperObject);
  return AIntf != nullptr;
}

// Climbs to the nearest ancestor that acts as a container; if none does, the topmost ancestor is
// returned. Null means there is no helper or it has no parent.
TqxBarAccessibilityHelper* qxBarParentKeyTipContainer(TqxBarAccessibilityHelper* AHelper) {
  TqxBarAccessibilityHelper* container = AHelper != nullptr ? AHelper->GetKeyTipParent() : nullptr;
  while (container != nullptr && !container->ActsAsKeyTipContainer()) {
    TqxBarAccessibilityHelper* parent = container->GetKeyTipParent();
    if (parent == nullptr) break;
    container = parent;
  }
  return container;
}

void qxBarEscapeActiveKeyTipContainer(IqxBarAccessibilityHelper* AContainer) {
  if (TqxBarAccessibilityHelper* container = qxBarHelperObject(AContainer)) container->EscapeKeyTips();
}

TqxBarAccessibilityHelper* qxBarFindNearestInDirection(TqxBarAccessibilityHelper* ASelected,
                                                       const std::vector<TqxBarAccessibilityHelper*>& ACandidates,
                                                       TkxAccessibilityNavigationDirection ADirection, bool AWrap) {
  if (ASelected == nullptr) return nullptr;
  std::vector<TRect> bounds;
  bounds.reserve(ACandidates.size());
  for (TqxBarAccessibilityHelper* candidate : ACandidates) bounds.push_back(candidate->ScreenBounds());
  const int index = qxBarFindNearestRectInDirection(ASelected->ScreenBounds(), bounds, ADirection, AWrap);
  // The bounds were gathered in candidate order, so the index fits both lists.
  return index >= 0 ? ACandidates[index] : nullptr;
}

bool qxBarMenuSoundsEnabled = true;

void qxBarPlayMenuSound(int ASound) {
  constexpr DWORD flags = SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;
  switch (ASound) {
  case qxBarMenuSoundPopup:
    if (qxBarMenuSoundsEnabled) PlaySoundW(u"MenuPopup", nullptr, flags);
    break;
  case qxBarMenuSoundCommand:
    if (qxBarMenuSoundsEnabled) PlaySoundW(u"MenuCommand", nullptr, flags);
    break;
  case qxBarMenuSoundStop:
    // Stopping ignores the switch, so a sound begun before it was turned off can still be
    // silenced.
    PlaySoundW(nullptr, nullptr, 0);
    break;
  default:
    break;
  }
}

bool qxBarPeekMessage(MSG& AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax) {
  if (!PeekMessageW(&AMsg, AWnd, AFilterMin, AFilterMax, PM_REMOVE)) return false;
  if (AMsg.message != WM_QUIT) return true;
  // WM_QUIT arrives whatever the filter, and the peek has removed it. It is posted again with its
  // exit code for the outer message loop, and false ends the caller's loop.
  PostQuitMessage(static_cast<int>(AMsg.wParam));
  return false;
}

void qxBarDispatchMouseMessages() {
  MSG msg;
  while (qxBarPeekMessage(msg, nullptr, WM_MOUSEFIRST, 0x020E)) DispatchMessageW(&msg);
}

// Peeking does not take WM_PAINT off the queue; the loop ends once the windows have validated
// their update regions while handling it.
void qxBarFlushPaintMessages() {
  MSG msg;
  while (qxBarPeekMessage(msg, nullptr, WM_PAINT, WM_PAINT)) DispatchMessageW(&msg);
}
