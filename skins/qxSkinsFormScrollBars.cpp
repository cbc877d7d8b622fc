// The skinned window scroll bars: layout from the system's scroll-bar information, part states, hit
// testing, auto-repeating arrow and page presses, and thumb tracking that scrolls only on release.

#include "skins/qxSkinsFormScrollBars.h"

#include <algorithm>
#include <cmath>

#include "foundation/kxClassesTimer.h"
#include "foundation/qxExceptions.h"
#include "skins/qxSkinsFormController.h"

KX_CLASS_INFO(TqxSkinFormScrollBarPartViewInfo) {}
KX_CLASS_INFO(TqxSkinFormScrollBarViewInfo) {}
KX_CLASS_INFO(TqxSkinFormScrollBarsController) {}

namespace {

// A held arrow or page waits this long before its first repeat; ScrollTimerHandler then switches
// to the shorter kRepeatInterval.
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 60;

// The SCROLLBARINFO state entry of each part, in TkxScrollBarPart order.
constexpr int kPartState[] = {0, 1, 5, 3, 2, 4};

// These four tables are indexed by the bar kind, horizontal entry first, and have to keep the same
// order.
const LONG kObjectId[] = {OBJID_HSCROLL, OBJID_VSCROLL};
const DWORD kStyleBit[] = {WS_HSCROLL, WS_VSCROLL};
const UINT kScrollMessage[] = {WM_HSCROLL, WM_VSCROLL};
const int kBar[] = {SB_HORZ, SB_VERT};

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int round_position(float AValue) { return static_cast<int>(std::lround(AValue)); }

} // namespace

// --- one bar ---------------------------------------------------------------------------------------------

TqxSkinFormScrollBarViewInfo::TqxSkinFormScrollBarViewInfo(TqxSkinFormScrollBarsController* AController,
                                                           TqxSkinFormScrollBar AKind)
    : FController(AController), FKind(AKind) {
  // GetScrollBarInfo requires the structure's size to be filled in before the call.
  FInfo.cbSize = sizeof FInfo;
  for (TkxScrollBarPart part : {sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown})
    FParts[part] = new TqxSkinFormScrollBarPartViewInfo(this, part);
}

TqxSkinFormScrollBarViewInfo::~TqxSkinFormScrollBarViewInfo() {
  // The bar owns its parts. FHotPart and FPressedPart in the controller merely point at them, so
  // the parts have to live as long as the controller uses those pointers.
  for (auto*& part : FParts) delete part;
}

// Splits FBounds along the bar's axis using the arrow length and thumb offsets in FInfo, which
// count from the start of the bar. A vertical bar from 31 to 231 with arrows of 17 and a thumb at
// 50..80 gives line up 31..48, page up 48..81, thumb 81..111, page down 111..214 and line down
// 214..231. FInfo and FBounds must be set beforehand, as CalculateScrollArea does.
void TqxSkinFormScrollBarViewInfo::CalculateParts() {
  bool horizontal = GetIsHorizontal();
  int p1 = horizontal ? FBounds.Left : FBounds.Top;
  int p2 = horizontal ? FBounds.Right : FBounds.Bottom;
  int arrow = FInfo.dxyLineButton;
  auto span = [&](TkxScrollBarPart APart) -> std::pair<int, int> {
    switch (APart) {
    case sbpLineUp:
      return {p1, p1 + arrow};
    case sbpLineDown:
      return {p2 - arrow, p2};
    case sbpThumbnail:
      return {p1 + FInfo.xyThumbTop, p1 + FInfo.xyThumbBottom};
    case sbpPageUp:
      return {p1 + arrow, p1 + FInfo.xyThumbTop};
    case sbpPageDown:
      return {p1 + FInfo.xyThumbBottom, p2 - arrow};
    default:
      return {-1, -1};
    }
  };
  for (auto* part : FParts) {
    auto [from, to] = span(part->FKind);
    TRect r = FBounds;
    if (part->FKind == sbpNone || from == -1) {
      // the whole bar
    } else if (from >= to) {
      // An empty track beside a thumb at its end: a part of no length is nothing to draw or hit.
      r = TRect();
    } else if (horizontal) {
      r.Left = from;
      r.Right = to;
    } else {
      r.Top = from;
      r.Bottom = to;
    }
    // A part the system reports as invisible gets empty bounds, so neither HitTest nor
    // DrawScrollBar takes it up.
    part->FVisible = !(FInfo.rgstate[kPartState[part->FKind]] & STATE_SYSTEM_INVISIBLE);
    part->FBounds = part->FVisible ? r : TRect();
  }
  CalculateStates();
}

// The first matching case wins: hidden, pressed, disabled, hot, normal. A pressed arrow or page
// looks pressed only while it is also the hot part, so sliding off it releases the look but not
// the press. A dragged thumb keeps the pressed look wherever the cursor goes.
void TqxSkinFormScrollBarViewInfo::CalculateStates() {
  for (auto* part : FParts) {
    DWORD state = FInfo.rgstate[kPartState[part->FKind]];
    if (!part->FVisible)
      part->FState = kxbsDefault;
    else if ((state & STATE_SYSTEM_PRESSED) || (part == FController->FPressedPart &&
                                                (FController->FIsTracking || part == FController->FHotPart)))
      part->FState = kxbsPressed;
    else if (state & STATE_SYSTEM_UNAVAILABLE)
      part->FState = kxbsDisabled;
    else if ((state & STATE_SYSTEM_HOTTRACKED) || part == FController->FHotPart)
      part->FState = kxbsHot;
    else
      part->FState = kxbsNormal;
  }
}

// The whole-bar entry is the background behind the others: it never answers a hit.
TqxSkinFormScrollBarPartViewInfo* TqxSkinFormScrollBarViewInfo::HitTest(const TPoint& P) const {
  if (!FVisible || !FBounds.Contains(P)) return nullptr;
  for (auto* part : FParts)
    if (part->FKind != sbpNone && part->FVisible && part->FBounds.Contains(P)) return part;
  return nullptr;
}

// --- the controller
// -----------------------------------------------------------------------------------------

TqxSkinFormScrollBarsController::TqxSkinFormScrollBarsController(TqxSkinCustomFormController* AController)
    : FController(AController) {
  for (TqxSkinFormScrollBar kind : {saeHorzScroll, saeVertScroll})
    FScrollBarViewInfo[kind] = new TqxSkinFormScrollBarViewInfo(this, kind);
}

TqxSkinFormScrollBarsController::~TqxSkinFormScrollBarsController() {
  // The timer goes before the bars, since its handler reads parts that the bars own.
  FreeAndNil(FScrollTimer);
  for (auto*& bar : FScrollBarViewInfo) delete bar;
}

TqxSkinFormNonClientAreaInfo* TqxSkinFormScrollBarsController::GetViewInfo() const {
  return FController->GetViewInfo();
}

HWND TqxSkinFormScrollBarsController::GetWindow() const { return FController->GetHandle(); }

bool TqxSkinFormScrollBarsController::GetSizeGripVisible() const {
  // The grip fills the corner between two bars, so one bar alone has none.
  return FScrollBarViewInfo[saeHorzScroll]->FVisible && FScrollBarViewInfo[saeVertScroll]->FVisible;
}

bool TqxSkinFormScrollBarsController::GetHasScrollsArea() const {
  return FScrollBarViewInfo[saeHorzScroll]->FVisible || FScrollBarViewInfo[saeVertScroll]->FVisible;
}

void TqxSkinFormScrollBarsController::ReadScrollBarInfo(TqxSkinFormScrollBarViewInfo* ABar) {
  HWND wnd = GetWindow();
  // The record is cleared first, so a failed query leaves no states or measures from an earlier
  // one.
  ABar->FInfo = SCROLLBARINFO{};
  ABar->FInfo.cbSize = sizeof(SCROLLBARINFO);
  bool tracked = FIsTracking && GetTrackingScrollBarKind() == ABar->FKind;
  int saved = 0;
  if (tracked) {
    // The system reports the thumb where the drag has it.
    FController->LockRedraw();
    // SetScrollPos gets FALSE and redrawing is locked, so the brief change of position does not
    // show. The position found here is put back right after the query.
    saved = GetScrollPos(wnd, kBar[ABar->FKind]);
    SetScrollPos(wnd, kBar[ABar->FKind], round_position(FTrackPosition), FALSE);
  }
  bool known = QueryScrollBarInfo(wnd, kObjectId[ABar->FKind], ABar->FInfo);
  if (tracked) {
    SetScrollPos(wnd, kBar[ABar->FKind], saved, FALSE);
    FController->UnlockRedraw();
  }
  TRect reported(ABar->FInfo.rcScrollBar);
  // A bar counts as visible only if the query succeeded, the window style has the bar's bit, and
  // the reported rectangle is not empty.
  ABar->FVisible = known && (static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)) & kStyleBit[ABar->FKind]) &&
                   !reported.IsEmpty();
}

bool TqxSkinFormScrollBarsController::QueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo) {
  AInfo.cbSize = sizeof(SCROLLBARINFO);
  return GetScrollBarInfo(AWnd, AObjectId, &AInfo) != FALSE;
}

// Reads both bars, places them just outside the client rectangle, then splits the visible ones
// into parts. Reading comes first because the FVisible flags it sets decide on the grip.
// FClientBounds must be up to date.
void TqxSkinFormScrollBarsController::CalculateScrollArea() {
  TRect client = GetViewInfo()->FClientBounds;
  auto* horz = FScrollBarViewInfo[saeHorzScroll];
  auto* vert = FScrollBarViewInfo[saeVertScroll];
  for (auto* bar : {horz, vert}) ReadScrollBarInfo(bar);
  horz->FBounds =
      TRect(client.Left, client.Bottom, client.Right, client.Bottom + GetSystemMetrics(SM_CYHSCROLL));
  vert->FBounds =
      TRect(client.Right, client.Top, client.Right + GetSystemMetrics(SM_CXVSCROLL), client.Bottom);
  FSizeGripBounds = TRect();
  // With a client of (8, 31)-(283, 431) and bars 17 thick, the horizontal bar is (8, 431)-(283,
  // 448), the vertical one (283, 31)-(300, 431), and the grip takes the corner (283, 431)-(300,
  // 448).
  if (GetSizeGripVisible()) {
    horz->FBounds.Right = vert->FBounds.Left;
    vert->FBounds.Bottom = horz->FBounds.Top;
    FSizeGripBounds = TRect(client.Right, client.Bottom, vert->FBounds.Right, horz->FBounds.Bottom);
  }
  for (auto* bar : {horz, vert})
    if (bar->FVisible) bar->CalculateParts();
}

// Adds the visible bars and the grip to ARegion, which must be an existing region in screen
// coordinates; the stored window coordinates are shifted by the window's corner. CombineRgn copies
// the shape, so each temporary region is deleted at once.
void TqxSkinFormScrollBarsController::CalculateDrawRegion(HRGN ARegion) {
  RECT window{};
  GetWindowRect(GetWindow(), &window);
  auto add = [&](TRect R) {
    if (R.IsEmpty()) return;
    R.Offset(window.left, window.top);
    HRGN part = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
    CombineRgn(ARegion, ARegion, part, RGN_OR);
    DeleteObject(part);
  };
  for (auto* bar : FScrollBarViewInfo)
    if (bar->FVisible) add(bar->FBounds);
  if (GetSizeGripVisible()) add(FSizeGripBounds);
}

TqxSkinFormScrollBarPartViewInfo* TqxSkinFormScrollBarsController::HitTest(const TPoint& P) const {
  TqxSkinFormScrollBarPartViewInfo* part = nullptr;
  HitTest(P, part);
  return part;
}

// The first visible bar that contains P settles the answer, even when none of its parts is hit.
// APart is null whenever the result is false.
bool TqxSkinFormScrollBarsController::HitTest(const TPoint& P,
                                              TqxSkinFormScrollBarPartViewInfo*& APart) const {
  APart = nullptr;
  for (TqxSkinFormScrollBar kind : {saeHorzScroll, saeVertScroll}) {
    auto* bar = FScrollBarViewInfo[kind];
    if (!bar->FVisible || !bar->FBounds.Contains(P)) continue;
    APart = bar->HitTest(P);
    return APart != nullptr;
  }
  return false;
}

TqxSkinFormScrollBar TqxSkinFormScrollBarsController::GetTrackingScrollBarKind() const {
  // Valid only during a thumb drag. ReadScrollBarInfo tests FIsTracking before it calls this, so
  // an ordinary recalculation does not throw.
  if (!FIsTracking || !FPressedPart) throw EqxException(u"GetTrackingScrollBarKind");
  return FPressedPart->GetOwner()->GetKind();
}

void TqxSkinFormScrollBarsController::Changed() {
  // Recalculation comes before drawing, because DrawScrollBar paints from the bounds and states
  // stored in the parts.
  FController->CalculateViewInfo();
  FController->DrawWindowBorder(nullptr);
}

void TqxSkinFormScrollBarsController::SetHotPart(TqxSkinFormScrollBarPartViewInfo* AValue) {
  // Mouse moves within one part end here, without a recalculation and repaint for each.
  if (FHotPart == AValue) return;
  FHotPart = AValue;
  Changed();
}

void TqxSkinFormScrollBarsController::SetPressedPart(TqxSkinFormScrollBarPartViewInfo* AValue) {
  if (FPressedPart == AValue) return;
  FPressedPart = AValue;
  Changed();
}

// Gives the cursor in window coordinates, the same as the part bounds. Timer ticks bring no mouse
// point, so the position is asked for here.
TPoint TqxSkinFormScrollBarsController::CursorInWindow() const {
  POINT p{};
  GetCursorPos(&p);
  RECT window{};
  GetWindowRect(GetWindow(), &window);
  return TPoint(p.x - window.left, p.y - window.top);
}

// The message is handled before SendMessageW returns, and the handler may destroy the window.
// False means the controller is gone: the caller must return without touching a member, the
// controller's redraw lock included.
bool TqxSkinFormScrollBarsController::SendScroll(TqxSkinFormScrollBar AKind, WORD ACode, WORD APosition) {
  detail::object_watch alive(FController);
  SendMessageW(GetWindow(), kScrollMessage[AKind], MAKEWPARAM(ACode, APosition), 0);
  return alive.alive();
}

void TqxSkinFormScrollBarsController::MouseDown(const TPoint& P) {
  // FHotPart is set directly, so that the single repaint in SetPressedPart shows the new hot and
  // pressed parts together. A press that misses the parts clears the pressed part and takes no
  // capture.
  FHotPart = HitTest(P);
  SetPressedPart(FHotPart);
  if (!FPressedPart) return;
  FScrolling = true;
  SetCapture(GetWindow());
  if (FPressedPart->GetKind() == sbpThumbnail) {
    StartTracking(P);
  } else {
    if (!FScrollTimer) FScrollTimer = NewObject<TkxTimer>(nullptr);
    FScrollTimer->SetInterval(kFirstRepeatDelay);
    FScrollTimer->SetOnTimer(TNotifyEvent(this, &TqxSkinFormScrollBarsController::ScrollTimerHandler));
    FScrollTimer->SetEnabled(true);
  }
  // The first scroll happens at once, and the timer only repeats it. It stands last because the
  // window's handler may destroy this object. For the thumb it sends no message and just redraws
  // the frame.
  DoScroll();
}

void TqxSkinFormScrollBarsController::StartTracking(const TPoint& P) {
  TqxSkinFormScrollBarViewInfo* bar = FPressedPart->GetOwner();
  FIsTracking = true;
  FTrackingLastPoint = P;
  // The nPos read here is the position before the drag; MouseUp puts it back before it reports the
  // new one.
  FTrackingAreaInfo = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(GetWindow(), kBar[bar->GetKind()], &FTrackingAreaInfo);
  auto length = [&](TkxScrollBarPart APart) {
    const TRect& r = bar->GetPart(APart)->GetBounds();
    return bar->GetIsHorizontal() ? r.Width() : r.Height();
  };
  // A thumb that fills its track leaves nothing to drag over: the drag moves nothing.
  int track = length(sbpPageUp) + length(sbpPageDown);
  // The scale is scroll positions per pixel of free track. With nMin 0, nMax 110, nPage 10 and
  // page areas totalling 200 pixels it is 100 / 200 = 0.5, so dragging 10 pixels moves 5
  // positions.
  int range = FTrackingAreaInfo.nMax - FTrackingAreaInfo.nMin - static_cast<int>(FTrackingAreaInfo.nPage);
  FTrackingScale = track > 0 ? static_cast<float>(range) / static_cast<float>(track) : 0.0f;
  FTrackPosition = static_cast<float>(FTrackingAreaInfo.nPos);
}

// The window's handler may destroy the window, and its controller and these bars with it: then
// nothing more is done.
void TqxSkinFormScrollBarsController::DoScroll() {
  if (!FPressedPart) return;
  TqxSkinFormScrollBar kind = FPressedPart->GetOwner()->GetKind();
  bool alive = true;
  // The lock holds back drawing while the window handles the message; the frame is then redrawn
  // once, after the unlock.
  FController->LockRedraw();
  switch (FPressedPart->GetKind()) {
  case sbpLineUp:
    alive = SendScroll(kind, SB_LINEUP);
    break;
  case sbpLineDown:
    alive = SendScroll(kind, SB_LINEDOWN);
    break;
  case sbpPageUp:
  case sbpPageDown: {
    // Paging stops once the thumb has come under the cursor.
    TqxSkinFormScrollBarPartViewInfo* thumb = FPressedPart->GetOwner()->GetPart(sbpThumbnail);
    if (!(thumb->GetVisible() && thumb->GetBounds().Contains(CursorInWindow())))
      alive = SendScroll(kind, FPressedPart->GetKind() == sbpPageUp ? SB_PAGEUP : SB_PAGEDOWN);
    break;
  }
  default:
    break;
  }
  // The controller that held the lock no longer exists, so there is nothing to unlock.
  if (!alive) return;
  FController->UnlockRedraw();
  FController->RedrawFrame(true);
}

void TqxSkinFormScrollBarsController::ScrollTimerHandler(TObject*) {
  if (!FScrolling || !FPressedPart) return;
  // Replaces the longer first delay from the first tick on. It is set before DoScroll, after which
  // this object may be gone.
  FScrollTimer->SetInterval(kRepeatInterval);
  // Off the pressed part the ticks go on but scroll nothing, so repeating resumes when the cursor
  // comes back.
  if (FPressedPart->GetBounds().Contains(CursorInWindow())) DoScroll();
}

// Without a drag this only moves the hot part. In a drag it shifts the thumb and repaints, but
// sends the window no scroll message; that waits for MouseUp.
void TqxSkinFormScrollBarsController::MouseMove(const TPoint& P) {
  if (!FIsTracking) {
    SetHotPart(HitTest(P));
    return;
  }
  TqxSkinFormScrollBar kind = GetTrackingScrollBarKind();
  int delta = kind == saeHorzScroll ? P.X - FTrackingLastPoint.X : P.Y - FTrackingLastPoint.Y;
  // The highest position is the one the page allows, so a drag back from beyond the end moves at once.
  int highest = FTrackingAreaInfo.nMax - std::max(static_cast<int>(FTrackingAreaInfo.nPage) - 1, 0);
  // The position stays a float, so slow drags add up: at a scale of 0.3, one pixel gives 0.3 and
  // still rounds to 0, while a second gives 0.6 and rounds to 1.
  FTrackPosition = std::clamp(FTrackPosition + static_cast<float>(delta) * FTrackingScale,
                              static_cast<float>(FTrackingAreaInfo.nMin),
                              static_cast<float>(std::max(highest, FTrackingAreaInfo.nMin)));
  SetScrollPos(GetWindow(), kBar[kind], round_position(FTrackPosition), FALSE);
  Changed();
  FTrackingLastPoint = P;
}

void TqxSkinFormScrollBarsController::MouseUp(const TPoint&) {
  if (!FScrolling) return;
  // Over before anything is sent: a handler that takes the capture, as a modal box does, or the
  // capture's going at the end, would end the scrolling once more.
  FScrolling = false;
  FreeAndNil(FScrollTimer);
  // The kind is taken while FPressedPart is still set, since the messages below need it.
  TqxSkinFormScrollBar kind = FPressedPart ? FPressedPart->GetOwner()->GetKind() : saeVertScroll;
  HWND wnd = GetWindow();
  if (FIsTracking) {
    FIsTracking = false;
    FController->LockRedraw();
    // The old position returns first, so the window's handler finds its scroll position unchanged
    // and takes the new one from the SB_THUMBPOSITION message.
    SetScrollPos(wnd, kBar[kind], FTrackingAreaInfo.nPos, FALSE);
    if (!SendScroll(kind, SB_THUMBPOSITION, static_cast<WORD>(round_position(FTrackPosition)))) return;
    FController->UnlockRedraw();
  }
  if (!SendScroll(kind, SB_ENDSCROLL)) return;
  // A handler may have moved the capture elsewhere, so it is released only if this window still
  // has it.
  if (GetCapture() == wnd) ReleaseCapture();
  SetPressedPart(nullptr);
}

// Works from stored bounds, so ACanvas must accept window coordinates. The background goes first,
// then the visible parts over it; parts of no length are skipped.
void TqxSkinFormScrollBarsController::DrawScrollBar(TkxCanvas* ACanvas, TqxSkinFormScrollBar AScrollBar,
                                                    TkxCustomLookAndFeelPainter* APainter) {
  auto* bar = FScrollBarViewInfo[AScrollBar];
  if (!bar->FVisible || !APainter) return;
  bool horizontal = bar->GetIsHorizontal();
  APainter->DrawScrollBarBackground(ACanvas, bar->FBounds, horizontal);
  for (auto* part : bar->FParts)
    if (part->FVisible && !part->FBounds.IsEmpty())
      APainter->DrawScrollBarPart(ACanvas, horizontal, part->FBounds, part->FKind, part->FState);
}
