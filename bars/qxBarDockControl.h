#pragma once
// A dock control: a window along one edge of a form (or anywhere, for a dock the developer
// places) that holds docked toolbars in rows. A manager makes one for each edge of its form.

#include <memory>
#include <vector>

#include "bars/qxBarManager.h"
#include "platform/framework/Controls.h"

class TqxDockControl;
class IqxBarAccessibilityHelper;

// One row of a dock: the bars registered in it, in the order they joined.
class TqxDockRow : public TObject {
  KX_CLASS(TqxDockRow, TObject)
  explicit TqxDockRow(TqxDockControl* ADockControl) : FDockControl(ADockControl) {}
  // The bars still in the row lose it.
  ~TqxDockRow() override;

  TqxDockControl* GetDockControl() const { return FDockControl; }
  int GetBarCount() const { return static_cast<int>(FBars.size()); }
  TqxBar* GetBar(int AIndex) const { return FBars[AIndex]; }
  bool HasBar(TqxBar* ABar) const;
  void AppendBar(TqxBar* ABar);
  // With AFreeEmptyRow a row left without bars leaves its dock and is freed.
  void RemoveBar(TqxBar* ABar, bool AFreeEmptyRow);

private:
  TqxDockControl* FDockControl;
  std::vector<TqxBar*> FBars;
};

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

  // The rows, index 0 at the near edge.
  int GetRowCount() const { return static_cast<int>(FRowList.size()); }
  TqxDockRow* RowAt(int AIndex) const { return FRowList[AIndex].get(); }
  int IndexOfRow(const TqxDockRow* ARow) const;
  // A new empty row after the last one.
  TqxDockRow* AddRow();
  // Frees ARow; its bars lose it.
  void DeleteRow(TqxDockRow* ARow);
  // Lays the rows out again.
  void UpdateDock() {}
  // The dock's accessibility helper, made on first use.
  IqxBarAccessibilityHelper* IAccessibilityHelper();

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // The bars whose windows went with the dock's last window come back with the new one.
  void CreateWnd() override;
  void WndProc(TMessage& AMessage) override;

private:
  TqxBarManager* FBarManager = nullptr;
  TqxBarDockingStyle FDockingStyle = dsNone;
  std::vector<std::unique_ptr<TqxDockRow>> FRowList;
  TInterfaceRef<IqxBarAccessibilityHelper> FIAccessibilityHelper;
};
