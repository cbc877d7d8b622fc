#pragma once
// The bars of a manager, in their order. They are components of the manager's form, so that
// they are stored with it, and are named after the manager. The collection owns the four docks
// along the edges of the manager's form and runs the moving of a bar with the mouse: a modal
// loop that follows the mouse, docks and floats the bar as it goes, lets a floating bar dock only
// once the mouse has rested for the manager's WaitForDockingTime, and keeps the bar floating
// while Ctrl is held down.

#include "bars/qxBarBar.h"
#include "foundation/kxClassesComponents.h"

class TqxBarControl;
class TqxBarManager;
class TqxDockControl;
class TkxObjectLink;

// The procedure of the docking delay: the bar that waits for it docks where the mouse is.
void qxBarsDockingTimerFired();

class TqxBars : public TkxComponentCollection {
  KX_CLASS(TqxBars, TkxComponentCollection)
  explicit TqxBars(TqxBarManager* ABarManager);
  ~TqxBars() override;

  TqxBar* Add() { return static_cast<TqxBar*>(TkxComponentCollection::Add()); }
  TqxBar* Insert(int AIndex) { return static_cast<TqxBar*>(TkxComponentCollection::Insert(AIndex)); }
  TqxBar* BarAt(int AIndex) const { return static_cast<TqxBar*>(GetItem(AIndex)); }
  TqxBarManager* GetBarManager() const { return FBarManager; }
  // The built-in dock along an edge; nil for dsNone and once the docks are gone.
  TqxDockControl* GetDockControl(TqxBarDockingStyle AStyle) const;
  // Frees the four docks; the manager does so before its bars go.
  void FreeDockControls();
  void RepaintBars();

  // --- moving ----------------------------------------------------------------------------------
  // Whether a bar is being moved with the mouse.
  bool IsMoving() const { return FMoving; }
  bool IsDocking() const { return FDocking; }
  int GetDockingZoneSize() const { return FDockingZoneSize; }
  TqxBarControl* GetMovingBarControl() const { return FMovingBarControl; }
  void SetMovingBarControl(TqxBarControl* AValue) { FMovingBarControl = AValue; }
  TqxBarDockingStyle GetMovingBarOriginalDockingStyle() const { return FMovingBarOriginalDockingStyle; }
  const TPoint& GetMovingOffset() const { return FMovingOffset; }
  const TPoint& GetMovingStaticOffset() const { return FMovingStaticOffset; }

  // Into ADockControl, or the built-in dock of ADockingStyle when nil, at the screen point.
  void DockBarControl(TqxBarDockingStyle ADockingStyle, TqxDockControl* ADockControl, const TPoint& APoint,
                      TqxBarControl* ABarControl);
  void UndockBarControl(TqxBarDockingStyle ADockingStyle, TqxDockControl* ADockControl, TqxBarControl* ABarControl);
  // The place a bar dragged to the screen point goes: a style and a dock, dsNone and nil to float.
  void FindDockingPlace(TqxBar* ABar, const TPoint& APoint, TqxBarDockingStyle& AStyle, TqxDockControl*& ADock);
  bool PointInDockingZone(TqxDockControl* ADockControl, const TPoint& APoint);
  // One step of a move: the bar goes where the point says.
  void MoveBarControl(TqxBarControl* ABarControl, const TPoint& APoint);
  // The move loop, started from a press on the bar's grip or caption.
  void TrackBarControlMove(TqxBarControl* ABarControl);

protected:
  // The manager's name, "Bar" and the first number no bar has.
  void SetItemName(TkxComponentCollectionItem* AItem) override;
  // A changed bar is a change of the manager's design.
  void Update(TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction) override;

private:
  bool TryDockingStyle(TqxBar* ABar, TqxBarDockingStyle AStyle, const TPoint& APoint, TqxDockControl*& ADock);
  void StartDockingTimer();
  void EndTrackBarControlMove(TqxBarControl* ABarControl, TkxObjectLink* AAlive, HWND ACapture);
  // Runs when the docking delay is over.
  void DockingTimerFired();
  friend void qxBarsDockingTimerFired();

  bool FDocking = false;
  int FDockingZoneSize = 23;
  TqxBarManager* FBarManager;
  bool FMoving = false;
  TqxBarControl* FMovingBarControl = nullptr;
  TqxBarDockingStyle FMovingBarOriginalDockingStyle = dsNone;
  TPoint FMovingOffset{};
  TPoint FMovingStaticOffset{};
};
