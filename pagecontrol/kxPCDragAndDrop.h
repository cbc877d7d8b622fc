#pragma once
// A tab dragged to another place in its strip: an image of the tab follows the mouse, two arrows
// mark the gap it would drop into, a single row scrolls while the mouse rests on its first or last
// visible tab, and a drop moves the tab (with its page) and selects it without change events.

#include "controls/kxControlsDragAndDrop.h"
#include "controls/kxControlsDragImages.h"
#include "pagecontrol/kxPC.h"

class TkxTimer;

class TkxTabControlDragAndDropObject : public TkxDragAndDropObject {
  KX_CLASS(TkxTabControlDragAndDropObject, TkxDragAndDropObject)
  using TCreateArgs = std::tuple<IkxTabControl*>;
  explicit TkxTabControlDragAndDropObject(IkxTabControl* AIControl);
  ~TkxTabControlDragAndDropObject() override;

  // The dragged tab and the press point (client coordinates).
  virtual void Init(int ATabVisibleIndex, const TPoint& P);

  int GetDestinationTabVisibleIndex() const { return FDestinationTabVisibleIndex; }
  int GetHitTabVisibleIndex() const { return FHitTabVisibleIndex; }
  int GetTabVisibleIndex() const { return FTabVisibleIndex; }
  int GetScrollingDirection() const { return FScrollingDirection; }
  TkxDragImage* GetDragImage() const { return FDragImage; }
  TkxDragAndDropArrow* GetDestinationArrow(int AIndex) const {
    return AIndex == 0 ? FDestinationArrowFirst : FDestinationArrowSecond;
  }
  TkxTimer* GetScrollingTimer() const { return FScrollingTimer; }
  const TPoint& GetDragPointOffset() const { return FDragPointOffset; }

protected:
  TPoint ClientCursorPosition() override;
  TCursor DropCursor(bool AAccepted) override { return AAccepted ? crDefault : crNoDrop; }
  void BeginDragAndDrop() override;
  void DragAndDrop(const TPoint& P, bool& AAccepted) override;
  void EndDragAndDrop(bool AAccepted) override;
  virtual void InitDefaultDragImage();
  virtual bool DropTab(bool AAccepted);

  TkxCustomTabControlViewInfo* GetViewInfo() const { return FIControl->GetViewInfo(); }
  bool IsHorizontal() const;

private:
  int CalculateDestinationIndex(const TPoint& P);
  void StoreDestinationIndex(int AValue);
  void FreeDestinationArrows();
  void ScrollingTimerHandler(TObject* ASender);

  int FHitTabVisibleIndex = -1;
  TkxDragImage* FDragImage = nullptr;
  TkxDragAndDropArrow* FDestinationArrowFirst = nullptr;
  TkxDragAndDropArrow* FDestinationArrowSecond = nullptr;
  int FDestinationTabVisibleIndex = -1;
  IkxTabControl* FIControl;
  int FScrollingDirection = 0;
  TkxTimer* FScrollingTimer = nullptr;
  TPoint FDragPointOffset;
  int FTabVisibleIndex = -1;
};
using TkxTabControlDragAndDropObjectClass = TClassOf<TkxTabControlDragAndDropObject>;
