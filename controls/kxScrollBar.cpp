/*
 * Turns mouse input, timer ticks and scroll messages into moves of a position within a range, and
 * paints the result. The view info holds the rectangles of the parts; the bar hit-tests and draws
 * from them, so they are laid out again whenever size, kind, range, page, position or enabled
 * state changes. Steps go through Scroll, which lets OnScroll adjust the target and then stores
 * it. A thumb drag works the other way: the rectangle moves first and the position is read back
 * from it. Event handlers may destroy the bar, so code that goes on after them checks an
 * object_watch first.
 */
#include "controls/kxScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"

namespace {

// How far the pointer may stray from a vertical bar (across and along; the other way round for a
// horizontal one) while it drags the thumb before the thumb goes back where it started.
constexpr int kTrackingToleranceAcross = 136;
constexpr int kTrackingToleranceAlong = 34;
// HandleTimer also uses this value as a mark: an interval still equal to it means that the first
// repeat has not happened yet.
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 60;

// The parts that repeat on the timer while held; the thumb is dragged instead.
bool is_arrow_or_page(TkxScrollBarPart APart) { return APart != sbpNone && APart != sbpThumbnail; }

// MulDiv's rounding (halves away from zero) for ranges that may span the whole Integer range.
std::int64_t scroll_mul_div(std::int64_t ANumber, std::int64_t ANumerator, std::int64_t ADenominator) {
  // MulDiv gives -1 here too. The callers keep their divisor from being zero by testing for an
  // empty range or a track without room first.
  if (ADenominator == 0) return -1;
  // A range can be almost 2^32 wide, and multiplied by a pixel length it could outgrow 64 bits, so
  // the product is taken in 128.
  const __int128 product = static_cast<__int128>(ANumber) * ANumerator;
  __int128 quotient = product / ADenominator;
  const __int128 remainder = product % ADenominator;
  const __int128 magnitude = remainder < 0 ? -remainder : remainder;
  // The division cut towards zero; a remainder of at least half the divisor moves the quotient one
  // further from zero. 5 * 1 / 2 gives 2 with remainder 1, so 3; -5 * 1 / 2 gives -2 with
  // remainder -1, so -3.
  if (2 * magnitude >= (ADenominator < 0 ? -static_cast<__int128>(ADenominator) : ADenominator))
    quotient += (product < 0) != (ADenominator < 0) ? -1 : 1;
  return static_cast<std::int64_t>(quotient);
}

// The steps keep the range of their type, 1 to 32767.
TScrollBarInc valid_step(TScrollBarInc AValue) { return AValue < 1 ? TScrollBarInc(1) : AValue; }
} // namespace

KX_CLASS_INFO(TkxScrollBarViewInfo) {}

KX_CLASS_INFO(TkxScrollBar) {
  // The Default values below repeat the initial values of the fields in the class; change both
  // together.
  C.Property(u"Ctl3D", &TkxScrollBar::GetCtl3D, &TkxScrollBar::SetCtl3D).Stored(&TkxScrollBar::IsCtl3DStored);
  C.Property(u"Kind", &TkxScrollBar::GetKind, &TkxScrollBar::SetKind).Default(sbHorizontal);
  C.Property(u"LargeChange", &TkxScrollBar::GetLargeChange, &TkxScrollBar::SetLargeChange).Default(1);
  C.Property(u"LookAndFeel", &TkxScrollBar::GetLookAndFeel, &TkxScrollBar::SetLookAndFeel);
  C.Property(u"Max", &TkxScrollBar::GetMax, &TkxScrollBar::SetMax).Default(100);
  C.Property(u"Min", &TkxScrollBar::GetMin, &TkxScrollBar::SetMin).Default(0);
  C.Property(u"PageSize", &TkxScrollBar::GetPageSize, &TkxScrollBar::SetPageSize).Default(0);
  C.Property(u"Position", &TkxScrollBar::GetPosition, &TkxScrollBar::SetPosition).Default(0);
  C.Property(u"SmallChange", &TkxScrollBar::GetSmallChange, &TkxScrollBar::SetSmallChange).Default(1);
  C.Property(u"UnlimitedTracking", &TkxScrollBar::GetUnlimitedTracking, &TkxScrollBar::SetUnlimitedTracking)
      .Default(false);
  C.Property(u"OnChange", &TkxScrollBar::GetOnChange, &TkxScrollBar::SetOnChange);
  C.Property(u"OnScroll", &TkxScrollBar::GetOnScroll, &TkxScrollBar::SetOnScroll);

  C.Message(WM_ERASEBKGND, &TkxScrollBar::WMEraseBkgnd);
  C.Message(WM_CANCELMODE, &TkxScrollBar::WMCancelMode);
  C.Message(CM_VISIBLECHANGED, &TkxScrollBar::CMVisibleChanged);
  C.Message(CM_ENABLEDCHANGED, &TkxScrollBar::CMEnabledChanged);
  C.Message(CM_MOUSEENTER, &TkxScrollBar::CMMouseEnter);
  C.Message(CM_MOUSELEAVE, &TkxScrollBar::CMMouseLeave);
  C.Message(CM_CTL3DCHANGED, &TkxScrollBar::CMCtl3DChanged);
  C.Message(CM_SYSCOLORCHANGE, &TkxScrollBar::CMSysColorChange);
  C.Message(CN_CTLCOLORSCROLLBAR, &TkxScrollBar::CNCtlColorScrollBar);
  // Both directions share one handler, since the scroll code alone decides the move and Kind
  // decides the direction.
  C.Message(CN_HSCROLL, &TkxScrollBar::CNScroll);
  C.Message(CN_VSCROLL, &TkxScrollBar::CNScroll);
}

// --- the view info ---------------------------------------------------------------------------

void TkxScrollBarViewInfo::CalculateRects() {
  const int width = FScrollBar->GetWidth();
  const int height = FScrollBar->GetHeight();
  if (FScrollBar->GetKind() == sbVertical) {
    // The arrows are as long as a system bar is thick, but at most half the bar, so they cannot
    // overlap. With a system size of 17, a height of 200 leaves a track from 17 to 183, while a
    // height of 20 gives two arrows of 10 and no track.
    const int arrow = std::min(GetSystemMetrics(SM_CXVSCROLL), height / 2);
    FTopLeftArrowRect = {0, 0, width, arrow};
    FBottomRightArrowRect = {0, height - arrow, width, height};
  } else {
    const int arrow = std::min(GetSystemMetrics(SM_CYHSCROLL), width / 2);
    FTopLeftArrowRect = {0, 0, arrow, height};
    FBottomRightArrowRect = {width - arrow, 0, width, height};
  }
  // Comes last because the track is measured between the two arrow rectangles set above.
  CalculateThumbnailRect();
}

// Kept in a field, so it must be read again whenever the painter may have changed, and before the
// thumb is laid out.
void TkxScrollBarViewInfo::CalculateMinThumnailSize() { FThumbnailSize = FScrollBar->GetMinThumbnailSize(); }

void TkxScrollBarViewInfo::CalculateThumbnailRect() {
  // Cleared first, so that each early return below leaves a bar without thumb and page areas;
  // painting and hit testing take an empty rectangle as a missing part.
  FThumbnailRect = {};
  FPageUpRect = {};
  FPageDownRect = {};
  if (!FScrollBar->GetEnabled()) return;
  const bool vertical = FScrollBar->GetKind() == sbVertical;
  const int start = vertical ? FTopLeftArrowRect.Bottom : FTopLeftArrowRect.Right;
  const int track = (vertical ? FBottomRightArrowRect.Top : FBottomRightArrowRect.Left) - start;
  const int min = FScrollBar->FMin, max = FScrollBar->FMax;
  const int page = FScrollBar->FPageSize;
  // In 64 bits, because Max - Min can exceed an int.
  const std::int64_t span = std::int64_t(max) - min, position = std::int64_t(FScrollBar->FPosition) - min;
  int length;
  int offset = 0;
  if (page != 0) {
    // The thumb takes the page's share of the track. For a range of 0 to 99, a page of 10 and a
    // track of 166, 10 * 166 / 100 is 16.6, so the thumb is 17 long.
    length = static_cast<int>(std::min<std::int64_t>(track, scroll_mul_div(page, track, span + 1)));
    // No thumb if the track cannot hold the shortest one allowed, or if the range has a single
    // value.
    if (track < FThumbnailSize || max == min) return;
    length = std::max(length, FThumbnailSize);
    // The thumb reaches the end of its track when the last full page is in view, not at Max. In
    // the example the range is 99 - 10 + 1 = 90: position 45 gives 149 * 45 / 90 = 74.5, so offset
    // 75, and positions 90 to 99 all give 149. SetScrollParams holds the page to at most Max -
    // Min, which keeps this divisor at 1 or more.
    const std::int64_t range = span - page + 1;
    offset = static_cast<int>(scroll_mul_div(track - length, std::min(position, range), range));
  } else {
    // Without a page the thumb has the system's fixed length, and the painter's minimum plays no
    // part.
    length = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (track < length) return;
    // A thumb that just fits, or a range of a single value, leaves the offset at 0, which also
    // avoids a division by zero.
    if (track > length && max != min)
      offset = static_cast<int>(scroll_mul_div(track - length, position, span));
  }
  if (vertical)
    FThumbnailRect = {0, start + offset, FScrollBar->GetWidth(), start + offset + length};
  else
    FThumbnailRect = {start + offset, 0, start + offset + length, FScrollBar->GetHeight()};
  AdjustPageRects();
}

// Kept apart from the thumb's layout because a drag moves the thumb without laying it out from the
// position, and the page areas must still follow it.
void TkxScrollBarViewInfo::AdjustPageRects() {
  if (FThumbnailRect.IsEmpty()) {
    FPageUpRect = {};
    FPageDownRect = {};
    return;
  }
  if (FScrollBar->GetKind() == sbVertical) {
    const int width = FScrollBar->GetWidth();
    FPageUpRect = {0, FTopLeftArrowRect.Bottom, width, FThumbnailRect.Top};
    FPageDownRect = {0, FThumbnailRect.Bottom, width, FBottomRightArrowRect.Top};
  } else {
    const int height = FScrollBar->GetHeight();
    FPageUpRect = {FTopLeftArrowRect.Right, 0, FThumbnailRect.Left, height};
    FPageDownRect = {FThumbnailRect.Right, 0, FBottomRightArrowRect.Left, height};
  }
}

// Neither limits APos to the track nor moves the page areas: the caller clamps the value and calls
// AdjustPageRects afterwards.
void TkxScrollBarViewInfo::SetThumbnailPos(int APos) {
  if (FScrollBar->GetKind() == sbVertical)
    FThumbnailRect.Offset(0, APos - FThumbnailRect.Top);
  else
    FThumbnailRect.Offset(APos - FThumbnailRect.Left, 0);
}

// --- the scroll bar ----------------------------------------------------------------------------

TkxScrollBar::TkxScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FLookAndFeel = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this));
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxScrollBar::HandleLookAndFeelChanged));
  // The view info does not exist yet; a Resize caused by setting the size here passes through
  // UpdateViewInfo, which then does nothing.
  SetWidth(121);
  // csCaptureMouse keeps mouse messages coming while a button is held outside the bar, which thumb
  // dragging and the capture test in HandleTimer rely on.
  FControlStyle = {csCaptureMouse, csFramed, csOpaque};
  SetHeight(GetSystemMetrics(SM_CYHSCROLL));
  FThemeChangedNotificator = NewObject<TqxThemeChangedNotificator>();
  FThemeChangedNotificator->SetOnThemeChanged(TqxThemeChangedEvent(this, &TkxScrollBar::HandleThemeChanged));
  FTimer = kxNewTimer(kFirstRepeatDelay, false, TNotifyEvent(this, &TkxScrollBar::HandleTimer));
}

// The view info comes from the class a descendant names, so it is made once the whole object
// stands; until then there is nothing to lay out.
void TkxScrollBar::AfterConstruction() {
  inherited::AfterConstruction();
  FViewInfo = static_cast<TkxScrollBarViewInfo*>(GetViewInfoClass().Create(this));
  // The minimum has to be known before Calculate, which uses it for the thumb's length.
  FViewInfo->CalculateMinThumnailSize();
  FViewInfo->Calculate();
}

TkxScrollBar::~TkxScrollBar() {
  kxNilObjectLinks(this);
  // The timer and the theme notificator go first, as their handlers use the view info and the
  // look-and-feel.
  FreeAndNil(FTimer);
  FreeAndNil(FThemeChangedNotificator);
  FreeAndNil(FViewInfo);
  FreeAndNil(FLookAndFeel);
}

void TkxScrollBar::UpdateViewInfo() {
  if (FViewInfo) FViewInfo->Calculate();
}

TkxCustomLookAndFeelPainter* TkxScrollBar::GetPainter() const {
  return FLookAndFeel->GetAvailablePainter(totScrollBar);
}

// The setters of Min, Max, PageSize and Position all come through here, so each is checked against
// the other three values as they stand.
void TkxScrollBar::SetScrollParams(int AMin, int AMax, int APosition, int APageSize, bool ARedraw) {
  // The page may be at most Max - Min: a range of 0 to 100 takes a page of up to 100. The test
  // precedes every assignment, so a refused call leaves the bar as it was.
  if (AMax < AMin || std::int64_t(AMax) - AMin < APageSize)
    throw EInvalidOperation(u"Scrollbar property out of range");
  const bool redraw = ARedraw && HandleAllocated();
  APosition = std::clamp(APosition, AMin, AMax);
  const bool unchanged = AMin == FMin && AMax == FMax && APosition == FPosition && APageSize == FPageSize;
  FMin = AMin;
  FMax = AMax;
  FPageSize = APageSize;
  // A new range or page with the same position moves or resizes the thumb but does not count as a
  // change, so OnChange is not raised.
  if (APosition == FPosition) {
    if (FViewInfo) FViewInfo->CalculateThumbnailRect();
    if (redraw && !unchanged) Invalidate();
    return;
  }
  // A new position also enables the bar. This comes before the layout, since a disabled bar gets
  // no thumb.
  SetEnabled(true);
  FPosition = APosition;
  if (FViewInfo) FViewInfo->CalculateThumbnailRect();
  if (redraw) Invalidate();
  // Last, because OnChange may free the bar.
  NotifyChange();
}

void TkxScrollBar::SetSmallChange(TScrollBarInc AValue) { FSmallChange = valid_step(AValue); }

void TkxScrollBar::SetLargeChange(TScrollBarInc AValue) { FLargeChange = valid_step(AValue); }

void TkxScrollBar::SetKind(TScrollBarKind AValue) {
  if (FKind == AValue) return;
  FKind = AValue;
  // While loading, the size is taken to fit the new kind already, so only the parts are laid out
  // again. Otherwise width and height change places: a bar of 121 by 17 becomes 17 by 121.
  if (GetComponentState().Contains(csLoading))
    UpdateViewInfo();
  else
    SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
  Invalidate();
}

void TkxScrollBar::SetCtl3D(bool AValue) {
  // Remembers the user's choice apart from the window's flag, which a skin may switch off and
  // which is restored from here later.
  FRealCtl3D = AValue;
  ApplyCtl3D(AValue);
}

// Sets the flag only when it differs. Its change notification leads through CMCtl3DChanged back to
// this method, and the test ends that circle.
void TkxScrollBar::ApplyCtl3D(bool AValue) {
  if (TWinControl::GetCtl3D() != AValue) TWinControl::SetCtl3D(AValue);
}

void TkxScrollBar::NotifyChange() {
  Changed();
  InvokeEvent(FOnChange, this);
}

// The position is passed by reference, so an OnScroll handler can replace the target before Scroll
// applies it.
void TkxScrollBar::NotifyScroll(TScrollCode AScrollCode, int& AScrollPos) {
  InvokeEvent(FOnScroll, this, AScrollCode, AScrollPos);
}

// Without a painter the thumb may shrink to 8 pixels.
int TkxScrollBar::GetMinThumbnailSize() {
  TkxCustomLookAndFeelPainter* painter = GetPainter();
  return painter ? painter->ScrollBarMinimalThumbSize(FKind == sbVertical) : 8;
}

bool TkxScrollBar::IsButtonHotTrack() {
  TkxCustomLookAndFeelPainter* painter = GetPainter();
  return painter && painter->IsButtonHotTrack();
}

// --- scrolling ---------------------------------------------------------------------------------

void TkxScrollBar::Scroll(TScrollCode AScrollCode) {
  // In 64 bits, so that a step from a position near the limits of int cannot overflow before it is
  // clamped.
  std::int64_t step = FPosition;
  switch (AScrollCode) {
  case scLineUp:
    step -= FSmallChange;
    break;
  case scLineDown:
    step += FSmallChange;
    break;
  case scPageUp:
    step -= FLargeChange;
    break;
  case scPageDown:
    step += FLargeChange;
    break;
  case scTop:
    step = FMin;
    break;
  case scBottom:
    step = FMax;
    break;
  // scTrack, scPosition and scEndScroll keep the current position: they report to OnScroll, and
  // the bar moves only if the handler changes the value.
  default:
    break;
  }
  // With a range of 0 to 100, a page step of 10 down from 98 gives 108, and the handler is offered
  // 100.
  int position = static_cast<int>(std::clamp<std::int64_t>(step, FMin, FMax));
  detail::object_watch self(this);
  NotifyScroll(AScrollCode, position);
  if (!self.alive()) return;
  // Clamped again, since the handler may have set any value or changed the range itself.
  position = std::clamp(position, FMin, FMax);
  if (position == FPosition) return;
  // Tracking stores the position directly, without OnChange, and Update paints at once instead of
  // waiting for the next paint message. The other codes go through SetPosition, which raises
  // OnChange.
  if (AScrollCode == scTrack) {
    FPosition = position;
    if (FViewInfo) FViewInfo->CalculateThumbnailRect();
    Invalidate();
    Update();
  } else {
    SetPosition(position);
  }
}

void TkxScrollBar::ScrollByPart(TkxScrollBarPart APart) {
  switch (APart) {
  case sbpLineUp:
    Scroll(scLineUp);
    break;
  case sbpLineDown:
    Scroll(scLineDown);
    break;
  case sbpPageUp:
    Scroll(scPageUp);
    break;
  case sbpPageDown:
    Scroll(scPageDown);
    break;
  default:
    break;
  }
}

void TkxScrollBar::CNScroll(TMessage& AMessage) { Scroll(static_cast<TScrollCode>(LOWORD(AMessage.WParam))); }

// The reverse of CalculateThumbnailRect. In its example, with the track starting at 17, a thumb at
// 92 is 75 into a room of 149, and 90 * 75 / 149 = 45.3 gives position 45.
int TkxScrollBar::GetPositionFromThumbnail() {
  const TRect& first = FViewInfo->GetTopLeftArrowRect();
  const TRect& second = FViewInfo->GetBottomRightArrowRect();
  const TRect& thumb = FViewInfo->GetThumbnailRect();
  const bool vertical = FKind == sbVertical;
  const int start = vertical ? first.Bottom : first.Right;
  const int room =
      (vertical ? second.Top : second.Left) - start - (vertical ? thumb.Height() : thumb.Width());
  // A thumb that fills its track cannot move, and so cannot move the position.
  if (room <= 0) return FPosition;
  // Must match the range used for laying out the thumb: one less than the page is taken off if
  // there is a page, otherwise it is all of Max - Min.
  const std::int64_t range = std::int64_t(FMax) - FMin + (FPageSize > 0 ? 1 - FPageSize : 0);
  return static_cast<int>(std::clamp<std::int64_t>(
      FMin + scroll_mul_div(range, (vertical ? thumb.Top : thumb.Left) - start, room), FMin, FMax));
}

// --- hit testing and states ------------------------------------------------------------------------

TkxScrollBarPart TkxScrollBar::HitTestPart(const TPoint& P) {
  if (!GetClientRect().Contains(P) || !FViewInfo) return sbpNone;
  if (FViewInfo->GetTopLeftArrowRect().Contains(P)) return sbpLineUp;
  if (FViewInfo->GetBottomRightArrowRect().Contains(P)) return sbpLineDown;
  // Without a thumb the page areas are empty as well, so the track between the arrows does not
  // react.
  if (FViewInfo->GetThumbnailRect().IsEmpty()) return sbpNone;
  if (FViewInfo->GetThumbnailRect().Contains(P)) return sbpThumbnail;
  if (FViewInfo->GetPageUpRect().Contains(P)) return sbpPageUp;
  if (FViewInfo->GetPageDownRect().Contains(P)) return sbpPageDown;
  return sbpNone;
}

// A part looks pressed only while it is also the hot part, so a held arrow looks normal once
// CMMouseLeave has cleared HotPart. While one part is pressed, no other lights up. The thumb turns
// hot only if the painter does hot tracking.
TkxButtonState TkxScrollBar::GetPartState(TkxScrollBarPart APart) {
  if (!GetEnabled()) return kxbsDisabled;
  if (APart != FState.HotPart) return kxbsNormal;
  if (FState.PressedPart != sbpNone) return APart == FState.PressedPart ? kxbsPressed : kxbsNormal;
  if (GetComponentState().Contains(csDesigning)) return kxbsNormal;
  if (APart == sbpThumbnail && !IsButtonHotTrack()) return kxbsNormal;
  return kxbsHot;
}

// --- painting --------------------------------------------------------------------------------------

void TkxScrollBar::Paint() {
  // Drawn off-screen and copied in one go, so the background is not seen before the parts cover
  // it.
  TkxBitmap bitmap(GetClientRect());
  DrawScrollBar(bitmap.GetkxCanvas());
  GetCanvas()->Draw(0, 0, &bitmap);
}

void TkxScrollBar::DrawScrollBar(TkxCanvas* ACanvas) {
  DrawScrollBarBackground(ACanvas, GetClientRect());
  DrawScrollBarPart(ACanvas, FViewInfo->GetTopLeftArrowRect(), sbpLineUp);
  DrawScrollBarPart(ACanvas, FViewInfo->GetBottomRightArrowRect(), sbpLineDown);
  if (!FViewInfo->GetThumbnailRect().IsEmpty())
    DrawScrollBarPart(ACanvas, FViewInfo->GetThumbnailRect(), sbpThumbnail);
  if (!FViewInfo->GetPageUpRect().IsEmpty())
    DrawScrollBarPart(ACanvas, FViewInfo->GetPageUpRect(), sbpPageUp);
  if (!FViewInfo->GetPageDownRect().IsEmpty())
    DrawScrollBarPart(ACanvas, FViewInfo->GetPageDownRect(), sbpPageDown);
}

void TkxScrollBar::DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R) {
  if (TkxCustomLookAndFeelPainter* painter = GetPainter())
    painter->DrawScrollBarBackground(ACanvas, R, FKind == sbHorizontal);
}

void TkxScrollBar::DrawScrollBarPart(TkxCanvas* ACanvas, const TRect& R, TkxScrollBarPart APart) {
  DoDrawScrollBarPart(ACanvas, R, APart, GetPartState(APart));
}

void TkxScrollBar::DoDrawScrollBarPart(TkxCanvas* ACanvas, const TRect& R, TkxScrollBarPart APart,
                                       TkxButtonState AState) {
  if (TkxCustomLookAndFeelPainter* painter = GetPainter())
    painter->DrawScrollBarPart(ACanvas, FKind == sbHorizontal, R, APart, AState);
}

// Tells Windows that the background is done; Paint covers the whole client area, and erasing it
// first would flicker.
void TkxScrollBar::WMEraseBkgnd(TWMEraseBkgnd& AMessage) { AMessage.Result = 1; }

void TkxScrollBar::Resize() {
  // OnResize may free the bar.
  detail::object_watch self(this);
  inherited::Resize();
  if (self.alive()) UpdateViewInfo();
}

// --- mouse and timer -------------------------------------------------------------------------------

// OnMouseDown, OnScroll and OnChange may free the bar (with its form): every step after them looks
// whether it is still there.
void TkxScrollBar::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::object_watch self(this);
  inherited::MouseDown(AButton, AShift, X, Y);
  if (!self.alive() || AButton != mbLeft) return;
  const TkxScrollBarPart part = HitTestPart({X, Y});
  if (part == sbpNone) return;
  if (part == sbpThumbnail) {
    // The drag is measured from these three: where the pointer went down, the position to return
    // to if it strays too far, and where the thumb began.
    FDownMousePos = {X, Y};
    FSavePosition = FPosition;
    FSaveThumbnailPos = FViewInfo->GetThumbnailRect().TopLeft();
    Scroll(scTrack);
    if (!self.alive()) return;
  }
  FState.PressedPart = part;
  // GetPartState needs the part to be hot as well as pressed to show it pressed.
  FState.HotPart = part;
  if (part != sbpThumbnail) {
    // The first step happens on the press itself; the timer starts only afterwards.
    ScrollByPart(part);
    if (!self.alive()) return;
    // The previous press may have left the short repeat interval behind.
    FTimer->SetInterval(kFirstRepeatDelay);
    FTimer->SetEnabled(true);
  }
  Repaint();
}

// A timer tick carries no mouse position, so the cursor is asked for it.
bool TkxScrollBar::IsPointerOverPressedPart() {
  return HitTestPart(ScreenToClient(Mouse->GetCursorPos())) == FState.PressedPart;
}

void TkxScrollBar::HandleTimer(TObject*) {
  // Once the capture is lost, the release may go to another window, so the press is ended here.
  if (!MouseCapture() || !is_arrow_or_page(FState.PressedPart)) {
    EndTracking();
    return;
  }
  if (FTimer->GetInterval() == kFirstRepeatDelay) FTimer->SetInterval(kRepeatInterval);
  detail::object_watch self(this);
  ScrollByPart(FState.PressedPart);
  // Tested after the step, because the step may move the thumb under the pointer: paging towards a
  // held pointer stops when the thumb reaches it. MouseMove starts the timer again if the pointer
  // comes back to the part.
  if (self.alive()) FTimer->SetEnabled(IsPointerOverPressedPart());
}

void TkxScrollBar::MouseMove(TShiftState AShift, int X, int Y) {
  detail::object_watch self(this);
  inherited::MouseMove(AShift, X, Y);
  if (!self.alive()) return;
  if (is_arrow_or_page(FState.PressedPart)) {
    // Leaving the held part pauses the repeat and returning to it resumes it; the press itself
    // lasts until EndTracking.
    FTimer->SetEnabled(HitTestPart({X, Y}) == FState.PressedPart);
    return;
  }
  if (FState.PressedPart == sbpNone) {
    const TkxScrollBarPart part = HitTestPart({X, Y});
    if (part != FState.HotPart && IsButtonHotTrack()) {
      // Set before Repaint, which paints at once and reads the hot part through GetPartState.
      FState.HotPart = part;
      Repaint();
    }
    FState.HotPart = part;
    return;
  }

  // From here on the thumb is being dragged.
  const bool vertical = FKind == sbVertical;
  TRect tolerance = GetClientRect();
  if (vertical)
    tolerance.Inflate(kTrackingToleranceAcross, kTrackingToleranceAlong);
  else
    tolerance.Inflate(kTrackingToleranceAlong, kTrackingToleranceAcross);
  // A vertical bar of 17 by 200 lets the pointer go from -136 to 153 across and from -34 to 234
  // along. Beyond that the old position returns, with OnChange from SetPosition and then a track
  // report.
  if (!tolerance.Contains({X, Y}) && !FUnlimitedTracking) {
    if (FSavePosition != FPosition) {
      SetPosition(FSavePosition);
      if (self.alive()) Scroll(scTrack);
    }
    return;
  }
  // Measured from the point of the press, not from the last move, so rounding does not add up and
  // the thumb stays under the pointer.
  const int offset = vertical ? Y - FDownMousePos.Y : X - FDownMousePos.X;
  if (offset == 0) return;
  const TRect& thumb = FViewInfo->GetThumbnailRect();
  const int first =
      vertical ? FViewInfo->GetTopLeftArrowRect().Bottom : FViewInfo->GetTopLeftArrowRect().Right;
  const int last =
      (vertical ? FViewInfo->GetBottomRightArrowRect().Top : FViewInfo->GetBottomRightArrowRect().Left) -
      (vertical ? thumb.Height() : thumb.Width());
  const int saved = vertical ? FSaveThumbnailPos.Y : FSaveThumbnailPos.X;
  // Keeps the thumb between the arrows. With a track from 17 to 183 and a thumb of 17, the last
  // place is 166: a thumb saved at 92 and dragged by 100 stops there.
  FViewInfo->SetThumbnailPos(std::max(first, std::min(saved + offset, last)));
  FViewInfo->AdjustPageRects();
  Repaint();
  const int position = GetPositionFromThumbnail();
  if (position != FPosition) {
    // Stored directly, because SetPosition would lay the thumb out again and make it jump from the
    // pointer to the rounded place of its position. Scroll then finds the position unchanged
    // unless OnScroll alters it, so OnChange is raised separately.
    FPosition = position;
    Scroll(scTrack);
    if (self.alive()) NotifyChange();
  }
}

void TkxScrollBar::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::object_watch self(this);
  inherited::MouseUp(AButton, AShift, X, Y);
  if (self.alive()) EndTracking();
  // EndTracking has cleared the hot part; the place of the release decides it anew.
  if (self.alive()) FState.HotPart = HitTestPart({X, Y});
}

void TkxScrollBar::EndTracking() {
  // Lets callers end a press without first testing whether there is one.
  if (FState.PressedPart == sbpNone) return;
  detail::object_watch self(this);
  if (FState.PressedPart == sbpThumbnail) {
    // Read back from a thumb that never moved, the position could round to a neighbour.
    if (FViewInfo->GetThumbnailRect().TopLeft() != FSaveThumbnailPos) FPosition = GetPositionFromThumbnail();
    Scroll(scPosition);
    if (!self.alive()) return;
  }
  // The timer and the state are reset before scEndScroll is reported, so a handler that ends
  // tracking again finds nothing pressed.
  FTimer->SetEnabled(false);
  FState.PressedPart = sbpNone;
  FState.HotPart = sbpNone;
  Scroll(scEndScroll);
  if (!self.alive()) return;
  // A drag leaves the thumb at the pointer's pixel; this puts it at the exact place for its
  // position.
  if (FViewInfo) FViewInfo->CalculateThumbnailRect();
  Invalidate();
}

void TkxScrollBar::WMCancelMode(TMessage& AMessage) {
  detail::object_watch self(this);
  EndTracking();
  if (self.alive()) DispatchInherited(StaticClass(), AMessage);
}

void TkxScrollBar::CMVisibleChanged(TMessage& AMessage) {
  detail::object_watch self(this);
  if (!GetVisible()) EndTracking();
  if (self.alive()) DispatchInherited(StaticClass(), AMessage);
}

void TkxScrollBar::CMEnabledChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // The enabled state decides whether there is a thumb, so the parts are laid out again.
  UpdateViewInfo();
  if (!GetEnabled()) EndTracking();
}

void TkxScrollBar::CMMouseEnter(TCMMouseEnterLeave& AMessage) {
  if (IsButtonHotTrack() || is_arrow_or_page(FState.PressedPart)) Repaint();
  DispatchInherited(StaticClass(), AMessage);
}

void TkxScrollBar::CMMouseLeave(TCMMouseEnterLeave& AMessage) {
  // A dragged thumb stays hot outside the bar, because the drag goes on there and it must still
  // look pressed.
  if (FState.PressedPart != sbpThumbnail) {
    FState.HotPart = sbpNone;
    Invalidate();
  }
  DispatchInherited(StaticClass(), AMessage);
}

// --- look-and-feel and theme -----------------------------------------------------------------------

void TkxScrollBar::HandleLookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) {
  // Ctl3D, not the window's flag: once the skin has switched 3-D off, the flag alone would put the
  // user's value back, whose change notification would switch it off again, without end.
  if (FLookAndFeel->GetSkinPainter() && GetCtl3D())
    ApplyCtl3D(false);
  else
    ApplyCtl3D(FRealCtl3D);
  // The look-and-feel may report a change before AfterConstruction has made the view info.
  if (!FViewInfo) return;
  FViewInfo->CalculateMinThumnailSize();
  FViewInfo->Calculate();
  Invalidate();
}

void TkxScrollBar::CMCtl3DChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // The skin's own switching must not become the user's setting.
  if (!FLookAndFeel->GetSkinPainter()) FRealCtl3D = TWinControl::GetCtl3D();
  // Applies the skin's override again after any change of the flag.
  HandleLookAndFeelChanged(FLookAndFeel, {});
}

void TkxScrollBar::HandleThemeChanged() {
  // The notificator is connected in the constructor, so a theme change can arrive before the view
  // info exists. The minimum is read again first, as the new theme may bring another painter.
  if (FViewInfo) {
    FViewInfo->CalculateMinThumnailSize();
    FViewInfo->Calculate();
  }
  UpdateScrollBarCheckerBitmaps();
  Invalidate();
  if (GetParent()) GetParent()->Realign();
}

void TkxScrollBar::CMSysColorChange(TMessage& AMessage) {
  UpdateScrollBarCheckerBitmaps();
  DispatchInherited(StaticClass(), AMessage);
}

void TkxScrollBar::CNCtlColorScrollBar(TMessage& AMessage) {
  UpdateScrollBarCheckerBitmaps();
  AMessage.Result = DefWindowProcW(GetHandle(), AMessage.Msg, AMessage.WParam, AMessage.LParam);
}
