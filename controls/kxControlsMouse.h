#pragma once
// Mouse services of the control base: watching whether the cursor has left an area, the small
// modal loop that tells a click from the start of a drag, and the anchor of middle-button
// scrolling.

#include "controls/kxControlsBase.h"
#include "foundation/kxClassesTimer.h"

class IkxMouseTrackingCaller {
  KX_INTERFACE(IkxMouseTrackingCaller, "{2A307559-37D0-4089-8E94-0E1CF99716F0}")
  // The cursor has left.
  virtual void MouseLeave() = 0;

protected:
  virtual ~IkxMouseTrackingCaller() = default;
};

// A caller that decides itself whether the cursor is still inside.
class IkxMouseTrackingCaller2 : public IkxMouseTrackingCaller {
  KX_INTERFACE(IkxMouseTrackingCaller2, "{476D5247-439B-4F6B-AF70-0C6B464B0A15}")
  // P in the tracked control's client coordinates.
  virtual bool IsPointInCaller(const TPoint& P) = 0;
};

class IkxMouseCaptureObject {
  KX_INTERFACE(IkxMouseCaptureObject, "{B2949FD5-DED6-479B-B14E-47A57E82515B}")
  // The object is no longer its control's mouse-capture object.
  virtual void DoCancelMode() = 0;

protected:
  virtual ~IkxMouseCaptureObject() = default;
};

// Checks one caller every 10 ms. A check that finds the caller still inside lets the timer rest
// until the thread takes its next message: nothing the check reads (the cursor, the control's
// handle, its enabled state, the caller's own point test) changes but while a message is handled.
class TMouseTrackingTimer : public TkxTimer {
  KX_CLASS(TMouseTrackingTimer, TkxTimer)
  TMouseTrackingTimer();
  IkxMouseTrackingCaller* Caller = nullptr;
  TWinControl* Control = nullptr;
  // Screen coordinates.
  TRect Bounds;
  // Stopped until the thread's next message.
  bool GetResting() const { return FResting; }

  // Watches AControl for the whole tracking: a control freed between two checks is forgotten.
  void SetControl(TWinControl* AControl);

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  friend struct MouseTrackingRest;
  void CheckCaller(TObject* ASender);
  bool FResting = false;
  bool FControlGone = false;
};

// ABounds in AControl's client coordinates, or in screen coordinates without a control. A caller
// already tracked keeps its first timer.
void StartMouseTracking(TWinControl* AControl, const TRect& ABounds, IkxMouseTrackingCaller* ACaller);
void StopMouseTracking(IkxMouseTrackingCaller* ACaller);
bool IsMouseTrackingActive(IkxMouseTrackingCaller* ACaller);
TMouseTrackingTimer* FindMouseTrackingTimer(IkxMouseTrackingCaller* ACaller);

// Runs under AWnd's mouse capture until a button is released (0), the cursor leaves the drag
// square around the screen point P (1), or Escape or the loss of the capture cancels (2).
int RunDragDetectLoop(HWND AWnd, const TPoint& P);

namespace detail {
struct scroll_anchor_motion {
  TkxDirection Direction;
  // 0 in the dead zone, else 1 (a line every 12 ticks) to 12 (a line every tick).
  int Speed;
};
// Where middle-button scrolling goes for the cursor at P, around an anchor AWidth pixels wide;
// the dead zone spans the whole screen across a direction that has no bar.
scroll_anchor_motion scroll_anchor_motion_at(const TPoint& AAnchor, int AWidth, bool AHorizontal, bool AVertical,
                                             const TPoint& P);
} // namespace detail

// The round window at the anchor of one scroll run, showing the bitmap for the bars there are.
HWND CreateScrollAnchorWindow(HWND AOwner, const TPoint& AAnchor, bool AHorizontal, bool AVertical, int& AWidth);
