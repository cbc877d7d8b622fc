/*
 * Shows, replaces and withdraws one hint window on behalf of a host control. ShowHint decides
 * whether a request merely repeats the last one, then measures the text, lets the program adjust
 * or refuse the hint, activates the window and starts mouse tracking and the timers that end it.
 * HideHint withdraws the hint but leaves its object remembered, so that a repeated request can be
 * dropped; CancelHint also forgets the object and raises the count by which a ShowHint still in
 * progress learns of it.
 */
#include "controls/qxCustomHintHelper.h"

#include "controls/kxControlsRoutines.h"

KX_CLASS_INFO(TkxCustomHintHelper) {}

TkxCustomHintHelper::~TkxCustomHintHelper() {
  HideHint();
  FreeAndNil(FHintWindow);
}

void TkxCustomHintHelper::ShowHint(const TRect& AHintAreaBounds, const TRect& ATextRect, const String& AText,
                                   bool AIsHintMultiLine, TObject* AHintObject, TFont* AFont) {
  if (!HintAllowed()) return;
  // Requests without an object are told apart by their text and rectangle alone (below).
  if (AHintObject && AHintObject == FLastHintableObject) {
    if (IsHintAtMousePos()) {
      const TPoint cursor = QueryCursorPos();
      // Disabling and enabling the timer starts the hide pause afresh, so a hint that follows a
      // moving cursor does not expire on the way.
      if (FHintHideTimer && cursor != FLastHintMousePos) {
        FLastHintMousePos = cursor;
        FHintHideTimer->SetEnabled(false);
        FHintHideTimer->SetEnabled(true);
      } else if (UseHintHidePause())
        return;
    } else if (UseHintHidePause()) {
      // A repeated request is dropped even after the pause has hidden the hint. A changed text
      // forgets the object, so the next request, not this one, shows it.
      if (AText != FLastHintText) ResetLastHintElement();
      return;
    }
  }
  // This raises FCancelCount, so it has to come before the count is sampled below; otherwise the
  // request would take itself for a cancelled one.
  if (FHintableObject && FHintableObject != AHintObject) CancelHint();

  const THintWindowClass windowClass = GetHintWindowClass();
  if (!FHintWindow || FHintWindow->ClassType() != TClass(windowClass)) {
    kxRecreateHintWindow(FHintWindow, windowClass, Application ? Application->GetHintColor() : clInfoBk);
  } else if (FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->GetHandle())) {
    if (AText == FLastHintText && ATextRect == FHintTextRect) return;
    StopMouseTracking(this);
  }
  // Measuring below uses the window's canvas, so the font must be set first.
  if (AFont) FHintWindow->GetCanvas()->GetFont()->Assign(AFont);
  TRect r;
  CalculateHintWindowRect(AHintAreaBounds, ATextRect, r, AIsHintMultiLine, AText);
  THintInfo info;
  // The application's OnShowHint may free the host control (and this helper with it), or run a
  // loop in which the hint is cancelled, its object freed: nothing is shown then.
  const unsigned cancels = FCancelCount;
  // This test must precede the next one: FCancelCount is a member and cannot be read once the
  // helper is freed.
  if (!qxBuildHintInfo(info, FHintWindow, HostControl(), GetHintHidePause(), AHintObject, r, AText)) return;
  if (FCancelCount != cancels) return;
  FLastHintText = AText;
  FHintTextRect = ATextRect;
  FHintAreaBounds = AHintAreaBounds;
  FHintableObject = AHintObject;
  FLastHintableObject = AHintObject;
  if (auto* area = dynamic_cast<IkxHintWindowArea*>(FHintWindow)) {
    // Only the copy is turned into screen coordinates; FHintAreaBounds stays in client coordinates
    // for IsPointInCaller.
    TRect screenArea = FHintAreaBounds;
    if (TWinControl* tracked = TrackedWinControl())
      screenArea = {tracked->ClientToScreen(screenArea.TopLeft()),
                    tracked->ClientToScreen(screenArea.BottomRight())};
    area->SetHintAreaBounds(screenArea, IsHintAtMousePos());
  }
  qxActivateHintWindow(FHintWindow, r, info.HintStr);
  FHintHidePause = info.HideTimeout;
  StartMouseTracking(TrackedWinControl(), FHintAreaBounds, this);
  StartTimers();
}

void TkxCustomHintHelper::StartTimers() {
  // A hint replaced without a HideHint in between keeps the timers it has, with what is left of
  // the pause.
  if (FHintCheckerTimer || FHintHideTimer) return;
  FHintCheckerTimer = kxNewTimer(100, true, TNotifyEvent(this, &TkxCustomHintHelper::CheckHint));
  // The interval is at least 1: a pause of 0 or less ends the hint almost at once.
  if (UseHintHidePause())
    FHintHideTimer = kxNewTimer(static_cast<UINT>(std::max(FHintHidePause, 1)), true,
                                TNotifyEvent(this, &TkxCustomHintHelper::HideTimerExpired));
}

void TkxCustomHintHelper::CheckHint(TObject*) {
  if (!HintAllowed()) CancelHint();
}

// Hides without forgetting the object, so an expired hint does not reappear while the control
// keeps asking for it.
void TkxCustomHintHelper::HideTimerExpired(TObject*) { HideHint(); }

void TkxCustomHintHelper::HideHint() {
  FreeAndNil(FHintCheckerTimer);
  FreeAndNil(FHintHideTimer);
  StopMouseTracking(this);
  FHintableObject = nullptr;
  FHintAreaBounds = TRect();
  if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->GetHandle(), SW_HIDE);
  if (!UseHintHidePause()) FLastHintText = String();
}

void TkxCustomHintHelper::CancelHint() {
  ++FCancelCount;
  HideHint();
  ResetLastHintElement();
}

void TkxCustomHintHelper::MouseDown() {
  if (SuppressesHintOnPress()) HideHint();
}

bool TkxCustomHintHelper::IsPointInCaller(const TPoint& P) {
  if (FHintableObject) {
    IkxHintableObject* hintable = Hintable();
    return hintable && hintable->HasHintPoint(P);
  }
  TRect area = FHintAreaBounds;
  if (area.IsEmpty()) GetHintAreaDefaultBounds(area);
  return area.Contains(P);
}

bool TkxCustomHintHelper::HintAllowed() {
  if (SuppressesHintOnPress() && (GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 ||
                                  GetAsyncKeyState(VK_MBUTTON) < 0))
    return false;
  return kxIsControlUnderMouseInActiveForm(HostControl());
}

void TkxCustomHintHelper::ExpandTextRectToWindow(TRect& R) {
  const TPoint offset =
      FHintWindow->HandleAllocated() ? kxClientAreaOffset(FHintWindow->GetHandle()) : TPoint();
  R.Inflate(offset.X + 2, offset.Y + 2);
}

void TkxCustomHintHelper::GetHintAreaDefaultBounds(TRect& R) {
  TWinControl* host = HostControl();
  R = host ? host->GetClientRect() : TRect();
}

int TkxCustomHintHelper::GetHintHidePause() { return Application ? Application->GetHintHidePause() : 0; }

void TkxCustomHintHelper::CalculateHintWindowRect(const TRect&, const TRect& ATextRect, TRect& R,
                                                  bool AIsHintMultiLine, const String& AText) {
  constexpr int kUnlimitedWidth = 0x7FFFFFFF / 20;
  // A measured 106 by 19 becomes 100 by 17 here. At origin (200, 300) with a client offset of (1,
  // 1) it grows by 3 on each side to (197, 297)-(303, 320), and after fitting the bottom drops to
  // 316.
  R = FHintWindow->CalcHintRect(AIsHintMultiLine ? ATextRect.Width() : kUnlimitedWidth, AText, nullptr);
  R.Right -= 6;
  R.Bottom -= 2;
  TPoint origin = ATextRect.TopLeft();
  if (TWinControl* tracked = TrackedWinControl()) origin = tracked->ClientToScreen(origin);
  R.Offset(origin.X, origin.Y);
  ExpandTextRectToWindow(R);
  FitRectToWorkArea(R, R.TopLeft());
  R.Bottom -= 4;
}

bool TkxCustomHintHelper::IsHintAtMousePos() {
  IkxHintableObject* hintable = Hintable();
  return hintable && hintable->IsHintAtMousePos();
}

bool TkxCustomHintHelper::UseHintHidePause() {
  // Without an object the pause applies; an object that lacks the interface gets no pause.
  if (!FHintableObject) return true;
  IkxHintableObject* hintable = Hintable();
  return hintable && hintable->UseHintHidePause();
}
