// Several rows of tabs: which tab goes into which row (greedy, then balanced so that the rows'
// squared gaps sum least), rows stretched to the full width, and the order of the rows on screen
// with the selected tab's row next to the page.

#include <cstddef>
#include <utility>

#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCViewInfo.h"

namespace {

// The rows of one group as index intervals, with the quantities the balancing minimises.
class row_bounds {
public:
  row_bounds(TkxCustomTabControlViewInfo* AViewInfo, TkxPCLineIndexBoundsArray ABounds, int AWidth,
             int ASpacing)
      : FViewInfo(AViewInfo), FBounds(std::move(ABounds)), FWidth(AWidth), FSpacing(ASpacing) {}

  const TkxPCLineIndexBoundsArray& Bounds() const { return FBounds; }
  int LastRow() const { return static_cast<int>(FBounds.size()) - 1; }

  int Width(int ARow) const {
    const TkxPCIndexInterval& r = FBounds[std::size_t(ARow)];
    int result = FSpacing * (r.Right - r.Left);
    for (int i = r.Left; i <= r.Right; ++i)
      result += FViewInfo->GetTabsViewInfo()->GetViewInfo(i)->GetNormalLength();
    return result;
  }
  double Deviation(int ARow) const {
    const float gap = static_cast<float>(FWidth - Width(ARow));
    return static_cast<double>(gap * gap);
  }
  double Total() const {
    double result = 0;
    for (int r = 0; r <= LastRow(); ++r) result += Deviation(r);
    return result;
  }

  // Takes the last tab of the row before (-1) or the first of the row after (+1) into ARow, when
  // that brings ARow closer to the width without passing it. A row is never emptied.
  bool Improve(int ARow, int ADirection) {
    if (ADirection < 0 ? ARow < 1 : ARow >= LastRow()) return false;
    const int neighbour = ARow + ADirection;
    const TkxPCIndexInterval& from = FBounds[std::size_t(neighbour)];
    if (from.Left == from.Right) return false;
    row_bounds trial = *this;
    if (ADirection < 0) {
      --trial.FBounds[std::size_t(ARow)].Left;
      --trial.FBounds[std::size_t(neighbour)].Right;
    } else {
      ++trial.FBounds[std::size_t(ARow)].Right;
      ++trial.FBounds[std::size_t(neighbour)].Left;
    }
    if (trial.Deviation(ARow) >= Deviation(ARow) || trial.Width(ARow) > FWidth) return false;
    FBounds = std::move(trial.FBounds);
    return true;
  }

  // From the last row up: each row takes tabs from the row before while that helps.
  bool ImproveFromLastRow() {
    const double limit = Total();
    row_bounds trial = *this;
    int row = trial.LastRow();
    for (;;) {
      const double before = trial.Total();
      if (trial.Improve(row, -1) && trial.Total() <= before) continue;
      if (trial.Total() < limit) {
        FBounds = std::move(trial.FBounds);
        return true;
      }
      if (--row < 0) return false;
    }
  }

  bool ImproveOneRow(int ADirection) {
    const double total = Total();
    for (int row = 0; row <= LastRow(); ++row) {
      row_bounds trial = *this;
      if (trial.Improve(row, ADirection) && trial.Total() < total) {
        FBounds = std::move(trial.FBounds);
        return true;
      }
    }
    return false;
  }

private:
  TkxCustomTabControlViewInfo* FViewInfo;
  TkxPCLineIndexBoundsArray FBounds;
  int FWidth;
  int FSpacing;
};

} // namespace

// --- into rows ---------------------------------------------------------------------------------------

// A tab as long as the row or longer takes a row of its own, and the rows before it are balanced
// as a group of their own.
void TkxCustomTabControlViewInfo::DistributeTabsToRows(int ARowWidth, int ASpacing) {
  const int count = FTabsViewInfo->ViewInfoCount();
  FRowCount = 1;
  int used = 0, groupStart = 0;
  for (int i = 0; i < count; ++i) {
    TkxTabViewInfo* tab = Tab(i);
    const int length = tab->GetNormalLength();
    if (length < ARowWidth) {
      if (length + used > ARowWidth) {
        ++FRowCount;
        used = length + ASpacing;
      } else {
        used += length + ASpacing;
      }
      tab->FRow = FRowCount - 1;
      continue;
    }
    if (used != 0) {
      ++FRowCount;
      used = 0;
    }
    if (groupStart < i && FRowCount - 1 - Tab(groupStart)->FRow > 1)
      BalanceRows(groupStart, i - 1, ARowWidth, ASpacing);
    groupStart = i + 1;
    if (!ActuallyRotate() && GetPainter()->GetMinTabNormalWidth(i) < ARowWidth) tab->FNormalWidth = ARowWidth;
    tab->FRow = FRowCount - 1;
    if (i < count - 1) ++FRowCount;
  }
  if (groupStart < count - 1 && FRowCount - 1 - Tab(groupStart)->FRow > 0)
    BalanceRows(groupStart, count - 1, ARowWidth, ASpacing);
}

// Passes move single tabs between neighbouring rows while the sum of the squared gaps falls.
void TkxCustomTabControlViewInfo::BalanceRows(int AFirst, int ALast, int ARowWidth, int ASpacing) {
  if (ActuallyRotate() && GetRaggedRight()) return;
  const int firstRow = Tab(AFirst)->FRow;
  TkxPCLineIndexBoundsArray bounds;
  for (int i = AFirst; i <= ALast; ++i) {
    const std::size_t row = std::size_t(Tab(i)->FRow - firstRow);
    if (row >= bounds.size()) bounds.resize(row + 1, TkxPCIndexInterval{i, i});
    bounds[row].Right = i;
  }
  row_bounds rows(this, std::move(bounds), ARowWidth, ASpacing);
  while (rows.ImproveFromLastRow() || rows.ImproveOneRow(+1) || rows.ImproveOneRow(-1)) {
  }
  for (int row = 0; row <= rows.LastRow(); ++row) {
    const TkxPCIndexInterval& r = rows.Bounds()[std::size_t(row)];
    for (int i = r.Left; i <= r.Right; ++i) Tab(i)->FRow = firstRow + row;
  }
}

// --- along the rows ----------------------------------------------------------------------------------

void TkxCustomTabControlViewInfo::CalculateMultiRowPositions() {
  FNavigatorButtons = GetProperties()->WantedNavigatorButtons(true);
  RebuildNavigatorButtonInfos(false);
  const int width = FTabsPosition.NormalRowWidth;
  if (width < 1) return;
  TkxPCLineIndexBoundsArray bounds(std::size_t(FRowCount), TkxPCIndexInterval{-1, -1});
  for (int i = 0; i < FTabsViewInfo->ViewInfoCount(); ++i) {
    TkxPCIndexInterval& r = bounds[std::size_t(Tab(i)->FRow)];
    if (r.Left == -1) r.Left = i;
    r.Right = i;
  }
  const int spacing = GetSpacingAlong();
  for (const TkxPCIndexInterval& r : bounds) {
    if (r.Left == -1) continue;
    if (!ActuallyRotate() && !GetRaggedRight()) {
      int used = spacing * (r.Right - r.Left), widths = 0;
      for (int i = r.Left; i <= r.Right; ++i) widths += TabLength(i);
      used += widths;
      if (used < width) DistributeRowSpace(r, width - used, widths);
    }
    PlaceTabsInRow(r.Left, r.Right, false);
  }
}

// --- rows on screen ----------------------------------------------------------------------------------

// Rows count from the control's edge; the main tab's row goes next to the page, keeping the cyclic
// order, unless the rows past it go to the page's other side.
void TkxCustomTabControlViewInfo::CalculateVisibleRows() {
  if (FRowCount < 1) return;
  const TkxTabPosition position = GetTabPosition();
  const bool rotated = ActuallyRotate();
  const bool topToBottom = GetOptions().Contains(pcoTopToBottomText);
  bool reversed = false;
  switch (position) {
  case tpTop:
    reversed = rotated && !topToBottom;
    break;
  case tpBottom:
    reversed = !(rotated && !topToBottom);
    break;
  case tpLeft:
    reversed = !rotated && topToBottom;
    break;
  case tpRight:
    reversed = !(!rotated && topToBottom);
    break;
  }
  const int count = FTabsViewInfo->ViewInfoCount();
  const int rows = FRowCount;
  for (int i = 0; i < count; ++i) Tab(i)->FVisibleRow = reversed ? rows - Tab(i)->FRow - 1 : Tab(i)->FRow;
  int topRows = rows;
  if (IsValidTabIndex(FMainTabVisibleIndex)) {
    const int mainRow = Tab(FMainTabVisibleIndex)->FVisibleRow;
    if (GetProperties()->GetScrollOpposite())
      topRows = mainRow + 1;
    else if (GetPainter()->IsMainTabBoundWithClient())
      for (int i = 0; i < count; ++i) Tab(i)->FVisibleRow = (Tab(i)->FVisibleRow + rows - mainRow - 1) % rows;
  }
  FTopOrLeftPartRowCount = topRows;
  if (position == tpBottom || position == tpRight) {
    for (int i = 0; i < count; ++i) Tab(i)->FVisibleRow = rows - Tab(i)->FVisibleRow - 1;
    FTopOrLeftPartRowCount = rows - FTopOrLeftPartRowCount;
  }
  CalculateTabPositionsAcross();
}
