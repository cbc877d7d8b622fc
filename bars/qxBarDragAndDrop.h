#pragma once
// Dragging links in customizing mode: a link moves along its bar or to another bar window, is
// copied with Ctrl held, goes away when dropped off every bar, or a command of the customization
// dialog becomes a new link. The drag runs its own message loop under the mouse capture; an
// inverted I-beam shows where the drop goes.

#include "bars/qxBarTypes.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"

class TkxObjectLink;
class TCustomqxBarControl;
class TqxBarItem;
class TqxBarItemControl;
class TqxBarItemLink;
class TqxBarItemLinks;
class TqxBarManager;

KX_ENUM(TqxBarDraggingState, dsNoDrag, dsNoDrop, dsBeginGroup, dsCategory, dsCopy, dsDrag);

// The width of the insertion mark.
constexpr int qxBarDragLineSize = 6;

// Draws the insertion mark against ARect inverted (so a second call restores the pixels): at the
// leading edge with AFirstPart, else at the trailing one; across the rectangle's height on a
// horizontal bar, across its width on a vertical one.
void qxBarDrawDragLine(HDC ADC, const TRect& ARect, bool AFirstPart, bool AVertical);

class TqxBarDragInfo : public TObject {
  KX_CLASS(TqxBarDragInfo, TObject)
  using TCreateArgs = std::tuple<TqxBarManager*>;
  explicit TqxBarDragInfo(TqxBarManager* ABarManager);
  ~TqxBarDragInfo() override;

  // AItemLink nil drags AItem as a new link (a command of the customization dialog).
  void BeginDrag(TqxBarItem* AItem, TqxBarItemLink* AItemLink);
  // The loop: until the left button is released (a drop), Esc is pressed or the capture is lost.
  void HandleDragging();
  void DragDrop();
  void EndDrag();
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();

  TqxBarManager* GetBarManager() const { return FBarManager; }
  // Between BeginDrag and EndDrag.
  bool IsDragging() const { return FDraggingItem != nullptr; }
  // The dragged item and link; nil once freed during the drag (which ends it).
  TqxBarItem* GetDraggingItem() const;
  TqxBarItemLink* GetDraggingItemLink() const;
  TqxBarItemControl* GetDraggingControl() const;
  TqxBarDraggingState GetDraggingState() const { return FDraggingState; }
  void SetDraggingState(TqxBarDraggingState AValue);
  TCustomqxBarControl* GetDragOverBarControl() const;
  TqxBarItemLinks* GetDragOverBarItemLinks() const;
  TqxBarItemLink* GetDragOverItemLink() const;
  TqxBarItemControl* GetDragOverItemControl() const;
  bool GetDragOverBeginGroup() const { return FDragOverBeginGroup; }
  void SetDragOverBeginGroup(bool AValue);
  bool GetDragOverFirstPart() const { return FDragOverFirstPart; }
  void SetDragOverFirstPart(bool AValue);
  bool GetDragOverVerticalDirection() const { return FDragOverVerticalDirection; }
  void SetDragOverVerticalDirection(bool AValue);
  // The insertion mark as it is shown: its bar window, rectangle and edge.
  bool GetDragLineVisible() const { return FDragLineVisible; }
  TCustomqxBarControl* GetDragLineBarControl() const;
  const TRect& GetDragLineRect() const { return FDragLineRect; }
  bool GetDragLineFirstPart() const { return FDragLineFirstPart; }
  HWND GetCaptureWnd() const { return FCaptureWnd; }

  // An item control is under the cursor, or a bar window without shown links.
  bool CanDrop() const;
  // Ctrl is held, or a new link is dragged.
  bool IsCopying() const;
  // Dropping here would leave the dragged link where it is.
  bool IsDropPositionUnchanged() const;

private:
  void MouseMove();
  // A new item from the customization dialog over its categories list: the row under the cursor
  // is offered as the item's new category. Answers whether the move ends there.
  bool MoveOverCategories(HWND AWnd, const TPoint& AScreenPoint);
  void DropCategory();
  TCustomqxBarControl* FindDropBarControl(HWND AWnd, const TPoint& AScreenPoint) const;
  bool AcceptsDrop(TCustomqxBarControl* ABarControl) const;
  void SetDragOverBarControl(TCustomqxBarControl* AValue);
  void SetDragOverItemLink(TqxBarItemLink* AValue);
  void UpdateDragFeedback();
  void ShowDragLine();
  void HideDragLine();
  void DrawDragLine();
  void DropBeginGroup();
  void DropItemLink();
  // The dropped link becomes the selected one of its bar window and of the manager.
  void SelectDroppedLink(TCustomqxBarControl* ABar, TqxBarItemLink* ALink);
  // False when the handlers of the link going freed the manager (and this with it).
  bool RemoveDraggedLink();
  void NotifyDesigner();
  // The dragged item or link went away meanwhile.
  bool IsDraggedObjectGone() const;

  TqxBarManager* FBarManager;
  int FLockCount = 0;
  bool FModified = false;
  HWND FCaptureWnd = nullptr;
  TCursor FDefaultCursor = crDefault;
  TPoint FDragDownPoint{};
  bool FDragLineVisible = false;
  TkxObjectLink* FDragLineBarControlLink = nullptr;
  bool FDragLineFirstPart = false;
  TRect FDragLineRect{};
  bool FDragLineVerticalDirection = false;
  // Weak: other code may free the item or the links while the loop runs.
  TkxObjectLink* FDraggingItem = nullptr;
  TkxObjectLink* FDraggingItemLink = nullptr;
  bool FDraggingLink = false;
  HWND FDraggingItemLinkParentHandle = nullptr;
  TqxBarDraggingState FDraggingState = dsNoDrag;
  bool FDragOverFirstPart = false;
  bool FDragOverBeginGroup = false;
  bool FDragOverVerticalDirection = false;
  TkxObjectLink* FDragOverBarControlLink = nullptr;
  TkxObjectLink* FDragOverItemLink = nullptr;
};
