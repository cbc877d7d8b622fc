#pragma once
// A dock control: a window along one edge of a form (or anywhere, for a dock the developer
// places) that holds docked toolbars in rows. A manager makes one for each edge of its form.

#include "bars/qxBarManager.h"
#include "platform/framework/Controls.h"

class TqxDockControl : public TCustomControl {
  KX_CLASS(TqxDockControl, TCustomControl)
  explicit TqxDockControl(TComponent* AOwner);
  // A built-in dock of AManager along the edge of ADockingStyle.
  TqxDockControl(TComponent* AOwner, TqxBarDockingStyle ADockingStyle, TqxBarManager* ABarManager);
  ~TqxDockControl() override;

  TqxBarManager* GetBarManager() const { return FBarManager; }
  // Leaves the old manager's docks and joins the new one's.
  void SetBarManager(TqxBarManager* AValue);
  // The edge the dock lies along, from its alignment.
  TqxBarDockingStyle GetDockingStyle() const;
  bool IsBuiltInDock() const { return FDockingStyle != dsNone; }
  // Left and right docks hold their rows side by side.
  bool IsVerticalDock() const;

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  TqxBarManager* FBarManager = nullptr;
  TqxBarDockingStyle FDockingStyle = dsNone;
};
