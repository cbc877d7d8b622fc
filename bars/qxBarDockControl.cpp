/*
 * Arranges docked toolbar windows in rows and columns along an edge. A row lists the bars that
 * belong to it and, apart from that, a column for each toolbar window in it, holding the position
 * asked for. Inserting or moving a window changes these lists and calls UpdateDock, which lays out
 * the rows, applies the windows' bounds and then fits the dock's thickness to them. Drop points
 * become row and column indexes through bands cut from the same row rectangles. Program handlers
 * may run in between and free the dock, so several steps check a watch before going on.
 */
#include "bars/qxBarDockControl.h"

#include <algorithm>
#include <utility>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/qxCore.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxDockCol) {}
KX_CLASS_INFO(TqxDockRow) {}
KX_CLASS_INFO(TqxDockControl) {}
KX_CLASS_INFO(TqxBarDockControl) {
  using D = TqxBarDockControl;
  C.Property(u"Align", &D::GetDockAlign, &D::SetDockAlign).Default(dalTop);
  C.Property(u"AllowDocking", &D::GetAllowDocking, &D::SetAllowDocking).Default(true);
  C.Property(u"AllowZeroSizeInDesignTime", &D::GetAllowZeroSizeInDesignTime, &D::SetAllowZeroSizeInDesignTime)
      .Default(false);
  C.Property(u"BarManager", &D::GetBarManager, &D::SetBarManager);
  // The extent across the dock follows its rows: stored only when it is not the least size.
  C.Property(u"Width", &D::GetWidth, &D::SetWidth).Stored([](TObject* AObject) {
    // A left dock without rows is 3 wide at design time, which equals the least size, so its width
    // is not stored while its height is. Height below is the mirror case.
    auto* dock = static_cast<D*>(AObject);
    return !dock->IsVerticalDock() || dock->GetWidth() != dock->GetDesignMinSize();
  });
  C.Property(u"Height", &D::GetHeight, &D::SetHeight).Stored([](TObject* AObject) {
    auto* dock = static_cast<D*>(AObject);
    return dock->IsVerticalDock() || dock->GetHeight() != dock->GetDesignMinSize();
  });
  auto own_color = [](TObject* AObject) {
    // Color and ParentColor share this test. It holds only while ParentColor is false, so a stored
    // ParentColor is a false one, and a dock that follows its manager stores neither.
    auto* dock = static_cast<D*>(AObject);
    return dock->GetUseOwnColor() && !dock->GetParentColor();
  };
  C.Property(u"Color", &D::GetColor, &D::SetColor).Default(clWindow).Stored(own_color);
  C.Property(u"ParentColor", &D::GetParentColor, &D::SetParentColor).Stored(own_color);
  // The setter switches the own border on, so the value is stored only when the dock already has
  // its own; otherwise loading it would cut the dock off from the manager's setting.
  C.Property(u"SunkenBorder", &D::GetSunkenBorder, &D::SetSunkenBorder).Stored(&D::GetUseOwnSunkenBorder);
  C.Property(u"UseOwnColor", &D::GetUseOwnColor, &D::SetUseOwnColor).Default(false);
  C.Property(u"UseOwnSunkenBorder", &D::GetUseOwnSunkenBorder, &D::SetUseOwnSunkenBorder).Default(false);
  C.Property(u"BackgroundBitmap", &D::GetBackgroundBitmap, &D::SetBackgroundBitmap);
}

namespace {

// The width of the line inside a row's band on which a dropped bar starts a row of its own.
constexpr int kInsertLineSize = 5;

bool dock_style_vertical(TqxBarDockingStyle AStyle) { return AStyle == dsLeft || AStyle == dsRight; }

// Alignment of the dock's parent held off for a scope, so that the framework does not realign
// children while the dock changes its rows or its size. A program's handler run meanwhile (a
// toolbar item's drawing) may free the control.
class DockAlignScope {
public:
  explicit DockAlignScope(TWinControl* AControl) : FControl(AControl), FAlive(AControl) {
    if (FControl != nullptr) FControl->DisableAlign();
  }
  ~DockAlignScope() {
    // The control is asked only if it outlived the scope; otherwise this would call into freed
    // memory.
    if (FAlive.alive()) FControl->EnableAlign();
  }
  DockAlignScope(const DockAlignScope&) = delete;
  DockAlignScope& operator=(const DockAlignScope&) = delete;

private:
  TWinControl* FControl;
  detail::component_watch FAlive;
};

} // namespace

// --- columns ------------------------------------------------------------------------------------

void TqxDockCol::AssignPosition() { FPos = TPoint(FBarControl->GetLeft(), FBarControl->GetTop()); }

// --- rows ---------------------------------------------------------------------------------------

TqxDockRow::~TqxDockRow() {
  // Columns go before the bars are told, and each bar leaves the list before its DockRowGone call,
  // so whatever that call looks up here no longer finds it.
  FColList.clear();
  while (!FBars.empty()) {
    TqxBar* bar = FBars.back();
    FBars.pop_back();
    bar->DockRowGone(this);
  }
}

TqxBar* TqxDockRow::GetBar(int AIndex) const {
  qxBarCheckListIndex(AIndex, GetBarCount());
  return FBars[AIndex];
}

TqxDockCol* TqxDockRow::ColAt(int AIndex) const {
  qxBarCheckListIndex(AIndex, GetColCount());
  return FColList[AIndex].get();
}

bool TqxDockRow::HasBar(TqxBar* ABar) const {
  return std::find(FBars.begin(), FBars.end(), ABar) != FBars.end();
}

void TqxDockRow::AppendBar(TqxBar* ABar) {
  // Membership and display are separate: a hidden bar is listed in FBars without a column. A
  // column is added only when the bar's window is docked in this very dock and has none yet, so
  // calling this twice adds nothing.
  if (!HasBar(ABar)) FBars.push_back(ABar);
  auto* control = dynamic_cast<TqxBarControl*>(ABar->GetControl());
  if (control == nullptr || control->GetDockingStyle() == dsNone || control->GetDockControl() != FDockControl ||
      IndexOfCol(control) >= 0)
    return;
  TqxDockCol* col = AddCol(control);
  // The new column starts from the place the bar remembers, which the next layout takes as the
  // wanted position.
  col->SetPos(TPoint(ABar->GetDockedLeft(), ABar->GetDockedTop()));
}

void TqxDockRow::RemoveBar(TqxBar* ABar, bool AFreeEmptyRow) {
  std::erase(FBars, ABar);
  if (auto* control = dynamic_cast<TqxBarControl*>(ABar->GetControl())) DeleteCol(control);
  // DeleteRow destroys this row, so no member may be touched after this call.
  if (AFreeEmptyRow && FBars.empty()) FDockControl->DeleteRow(this);
}

int TqxDockRow::IndexOfCol(const TqxBarControl* ABarControl) const {
  for (int i = 0; i < GetColCount(); ++i)
    if (FColList[i]->GetBarControl() == ABarControl) return i;
  return -1;
}

TqxDockCol* TqxDockRow::AddCol(TqxBarControl* ABarControl) { return InsertCol(GetColCount(), ABarControl); }

TqxDockCol* TqxDockRow::InsertCol(int AIndex, TqxBarControl* ABarControl) {
  // An index outside the list is brought to its nearest end, so callers may pass the column count
  // to append.
  AIndex = std::clamp(AIndex, 0, GetColCount());
  auto it = FColList.insert(FColList.begin() + AIndex, std::make_unique<TqxDockCol>(this, ABarControl));
  UpdateOneOnRow();
  return it->get();
}

void TqxDockRow::DeleteCol(TqxBarControl* ABarControl) {
  const int index = IndexOfCol(ABarControl);
  if (index >= 0) DeleteCol(index);
}

void TqxDockRow::DeleteCol(int AIndex) {
  if (AIndex < 0 || AIndex >= GetColCount()) return;
  FColList.erase(FColList.begin() + AIndex);
  UpdateOneOnRow();
}

// Runs after each change of the column list. When a second window joins a row of one, both bars go
// from true to false; when it leaves, the remaining one goes back to true. ChooseInsertRow reads
// this flag when it restores a bar to its row.
void TqxDockRow::UpdateOneOnRow() {
  // The bars shown in the row: a hidden bar keeps what it had when it was last shown.
  const bool alone = GetColCount() == 1;
  for (const auto& col : FColList)
    if (TqxBar* bar = col->GetBarControl()->GetBar()) bar->SetOneOnRow(alone);
}

// Hidden bars keep their row alive, so a row can exist with nothing to show; layout skips such a
// row and it has no thickness.
bool TqxDockRow::GetVisible() const {
  for (TqxBar* bar : FBars)
    if (TCustomqxBarControl* control = bar->GetControl();
        control != nullptr && control->GetDockingStyle() != dsNone && control->GetDockControl() == FDockControl)
      return true;
  // A dragged window is shown in a row before its bar hears of it.
  for (const auto& col : FColList)
    if (col->GetBarControl()->GetDockingStyle() != dsNone) return true;
  return false;
}

// --- the dock: construction ---------------------------------------------------------------------

TqxDockControl::TqxDockControl(TComponent* AOwner)
    : TCustomControl(AOwner), FBackgroundBitmap(std::make_unique<TBitmap>()),
      FBackgroundTempBitmap(std::make_unique<TBitmap>()) {
  SetParentColor(true);
  FBackgroundBitmap->OnChange = TNotifyEvent(this, &TqxDockControl::BackgroundChanged);
}

TqxDockControl::TqxDockControl(TComponent* AOwner, TqxBarDockingStyle ADockingStyle,
                               TqxBarManager* ABarManager)
    : TqxDockControl(AOwner) {
  // The table is indexed by the docking style's value, so its order has to follow that
  // enumeration.
  static constexpr TAlign aligns[] = {alNone, alLeft, alTop, alRight, alBottom};
  SetAlign(aligns[ADockingStyle]);
  TControlStyle style = GetControlStyle();
  style.Include(csNoDesignVisible);
  style.Include(csDoubleClicks);
  // InitiateAction walks all of the manager's bars, so one action client among the built-in docks
  // is enough; more would update the same actions again.
  if (ADockingStyle == dsTop) style.Include(csActionClient);
  SetControlStyle(style);
  FDockingStyle = ADockingStyle;
  SetBarManager(ABarManager);
}

TqxDockControl::~TqxDockControl() {
  // The order matters from here on: the toolbar windows forget the dock, then the manager
  // unregisters it, and only then do the rows go, each telling its bars.
  qxBarDetachAccessibilityHelper(FIAccessibilityHelper);
  // The toolbar windows inside outlive the dock for a moment: they forget it.
  for (const auto& row : FRowList)
    for (int i = 0; i < row->GetColCount(); ++i) row->ColAt(i)->GetBarControl()->SetDockControl(nullptr);
  // So do the windows of the manager's bars that still name it outside its rows.
  if (TqxBars* bars = GetBars())
    for (int i = 0; i < bars->GetCount(); ++i)
      if (auto* control = dynamic_cast<TqxBarControl*>(bars->BarAt(i)->GetControl());
          control != nullptr && control->GetDockControl() == this)
        control->SetDockControl(nullptr);
  SetBarManager(nullptr);
  while (!FRowList.empty()) DeleteRow(FRowList.back().get());
  // The bitmap is a member and outlives this body; without its handler it can no longer call into
  // a dock that is being destroyed.
  FBackgroundBitmap->OnChange = nullptr;
}

IqxBarAccessibilityHelper* TqxDockControl::IAccessibilityHelper() {
  // The helper is made on the first request and kept until the destructor detaches it.
  if (!FIAccessibilityHelper)
    FIAccessibilityHelper = qxBarCreateAccessibilityHelper(GetAccessibilityHelperClass(), this);
  return FIAccessibilityHelper.Get();
}

TClass TqxDockControl::GetAccessibilityHelperClass() { return TqxDockControlAccessibilityHelper::StaticClass(); }

// The link runs both ways: the manager lists the dock, and the dock asks for a notice when the
// manager is freed. Notification then comes back here with null, so FBarManager does not dangle
// when the manager goes first.
void TqxDockControl::SetBarManager(TqxBarManager* AValue) {
  if (FBarManager == AValue) return;
  if (FBarManager != nullptr) {
    FBarManager->RemoveDockControl(this);
    FBarManager->RemoveFreeNotification(this);
  }
  FBarManager = AValue;
  if (FBarManager != nullptr) {
    FBarManager->AddDockControl(this);
    FBarManager->FreeNotification(this);
  }
  RefreshAppearance();
}

// Every alignment other than left, right and bottom reads as top, alNone included.
TqxBarDockingStyle TqxDockControl::EffectiveDockingStyle() const {
  switch (GetAlign()) {
  case alLeft:
    return dsLeft;
  case alRight:
    return dsRight;
  case alBottom:
    return dsBottom;
  default:
    return dsTop;
  }
}

bool TqxDockControl::IsVerticalDock() const { return dock_style_vertical(GetDockingStyle()); }

// Rows of a left or top dock count from the edge of the form inwards, so row 0 is the outermost.
// In a right or bottom dock the last row lies at the edge.
bool TqxDockControl::IsNearEdgeDock() const {
  const TqxBarDockingStyle style = GetDockingStyle();
  return style == dsLeft || style == dsTop;
}

void TqxDockControl::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FBarManager) SetBarManager(nullptr);
}

void TqxDockControl::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  // The styles of the base class are replaced, not extended. WS_CLIPCHILDREN keeps the background
  // from being painted over the toolbars, and without CS_DBLCLKS the window would get no
  // WM_LBUTTONDBLCLK, which opens customizing.
  AParams.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  AParams.ExStyle = 0;
  AParams.WindowClass.style = CS_DBLCLKS;
}

void TqxDockControl::CreateWnd() {
  TCustomControl::CreateWnd();
  // The owner's window made again brings the built-in docks' bars back itself, in the order they
  // went; a built-in dock whose window alone was made again brings back its own.
  if (!IsUserDockControl() && FBarManager != nullptr &&
      !FBarManager->GetInternalState().Contains(bisHandleCreating))
    FBarManager->RestoreBars(this);
}

bool TqxDockControl::IsLoadingOrCreating() {
  // True while bars are loaded or the owner's window is being made. Bars then arrive one at a time
  // with stored places, so InsertBarControl must not replace those by what a half-filled dock
  // shows.
  return FBarManager != nullptr &&
         (FBarManager->GetBarsLoading() || FBarManager->GetInternalState().Contains(bisHandleCreating));
}

// --- rows ---------------------------------------------------------------------------------------

TqxDockRow* TqxDockControl::RowAt(int AIndex) const {
  qxBarCheckListIndex(AIndex, GetRowCount());
  return FRowList[AIndex].get();
}

int TqxDockControl::IndexOfRow(const TqxDockRow* ARow) const {
  for (int i = 0; i < GetRowCount(); ++i)
    if (FRowList[i].get() == ARow) return i;
  return -1;
}

TqxDockRow* TqxDockControl::AddRow() { return InsertRow(GetRowCount()); }

TqxDockRow* TqxDockControl::InsertRow(int AIndex) {
  // The index is clamped, so the row count or anything above it appends.
  AIndex = std::clamp(AIndex, 0, GetRowCount());
  return FRowList.insert(FRowList.begin() + AIndex, std::make_unique<TqxDockRow>(this))->get();
}

void TqxDockControl::DeleteRow(TqxDockRow* ARow) {
  int index = IndexOfRow(ARow);
  if (index < 0) return;
  // Out of the list first: the bars that lose the row may ask for the rows.
  std::unique_ptr<TqxDockRow> row = std::move(FRowList[index]);
  // The row itself is destroyed when the local pointer goes out of scope, after the list has
  // closed up. Its destructor then informs the bars still in it.
  FRowList.erase(FRowList.begin() + index);
}

// The thickest window decides, and each row but the last adds the painter's indent. Windows 26 and
// 30 high in the first of two rows with an indent of 2 give 32; in the last row they give 30.
int TqxDockControl::GetRowThickness(int ARowIndex) {
  TqxDockRow* row = RowAt(ARowIndex);
  if (!row->GetVisible() || row->GetColCount() == 0) return 0;
  int result = 0;
  for (int i = 0; i < row->GetColCount(); ++i) {
    TqxBarControl* control = row->ColAt(i)->GetBarControl();
    result = std::max(result, IsVerticalDock() ? control->GetWidth() : control->GetHeight());
  }
  if (ARowIndex < GetRowCount() - 1)
    if (TqxBarPainter* painter = GetPainter()) result += painter->BarDockedGetRowIndent();
  return result;
}

int TqxDockControl::GetRowsThickness() {
  int result = 0;
  for (int i = 0; i < GetRowCount(); ++i) result += GetRowThickness(i);
  return result;
}

int TqxDockControl::GetDockThickness() {
  const int rows = GetRowsThickness();
  // The sunken edge takes one pixel on either side, the same pixels that WM_NCCALCSIZE cuts off
  // the client area. A dock with no thickness gets no border, so it can vanish.
  return rows > 0 && GetSunkenBorder() ? rows + 2 : rows;
}

TRect TqxDockControl::GetRowRect(int ARowIndex) {
  // An index outside the rows gives an empty rectangle, while RowAt would go through the index
  // check.
  if (ARowIndex < 0 || ARowIndex >= GetRowCount()) return TRect();
  const TRect client = GetClientRect();
  const bool vertical = IsVerticalDock();
  int start = 0;
  TqxBars* bars = GetBars();
  if (bars != nullptr && bars->IsMoving() && !IsNearEdgeDock()) {
    // While a bar is dragged a far-edge dock grows away from its edge: rows count from there.
    start = vertical ? client.Width() : client.Height();
    // With a client height of 60 and rows of 28 and 26, a bottom dock during a drag puts row 0 at
    // 60 - 28 - 26 = 6 and row 1 at 34. Without a drag they are at 0 and 28.
    for (int i = ARowIndex; i < GetRowCount(); ++i) start -= GetRowThickness(i);
  } else {
    for (int i = 0; i < ARowIndex; ++i) start += GetRowThickness(i);
  }
  const int thickness = GetRowThickness(ARowIndex);
  return vertical ? Bounds(start, 0, thickness, client.Height()) : Bounds(0, start, client.Width(), thickness);
}

// --- row layout ---------------------------------------------------------------------------------

int TqxDockControl::OffsetsAlong(TqxBarControl* AControl) {
  // Along a left or right dock means vertically, so the vertical offsets count there;
  // OffsetsAcross takes the other pair. A window without a bar has no offsets.
  TqxBar* bar = AControl->GetBar();
  if (bar == nullptr) return 0;
  return IsVerticalDock() ? bar->GetVertContentOffsets(GetDockingStyle()) : bar->GetHorzContentOffsets(GetDockingStyle());
}

int TqxDockControl::OffsetsAcross(TqxBarControl* AControl) {
  TqxBar* bar = AControl->GetBar();
  if (bar == nullptr) return 0;
  return IsVerticalDock() ? bar->GetHorzContentOffsets(GetDockingStyle()) : bar->GetVertContentOffsets(GetDockingStyle());
}

TSize TqxDockControl::RowBarSizeForLength(TqxBarControl* AControl, int ALength) {
  // Length goes in with the bar's offsets and is calculated without them. The thickness that comes
  // back lacks them too, so callers add OffsetsAcross.
  int length = ALength - OffsetsAlong(AControl);
  TqxBarPainter* painter = GetPainter();
  TqxBar* bar = AControl->GetBar();
  if (painter != nullptr && !painter->BarAllowQuickCustomizing() && bar != nullptr && bar->GetShowMark())
    length -= AControl->FMarkSize;
  TSize size;
  if (IsVerticalDock()) {
    AControl->CalcSizeForExtent(GetDockingStyle(), length, size);
    // The result is in row terms, cx along the row and cy across it, so a vertical dock swaps the
    // two.
    return TSize(size.cy, size.cx);
  }
  AControl->CalcSizeForWidth(GetDockingStyle(), length, size);
  return size;
}

int TqxDockControl::RowBarFullThickness(TqxBarControl* AControl) {
  return IsVerticalDock() ? AControl->CalcMaxWidth(GetDockingStyle()) : AControl->CalcMaxHeight(GetDockingStyle());
}

void TqxDockControl::LayoutRows() {
  const int length = IsVerticalDock() ? GetClientHeight() : GetClientWidth();
  // Ascending order matters: outside a far-edge drag GetRowRect places a row behind the current
  // sizes of the rows before it, and those have just been applied.
  for (int i = 0; i < GetRowCount(); ++i)
    if (RowAt(i)->GetVisible()) LayoutRow(i, length);
}

void TqxDockControl::LayoutRow(int ARowIndex, int ALength) {
  TqxDockRow* row = RowAt(ARowIndex);
  if (row->GetColCount() == 0) return;
  // Everything up to RowApplyBounds works in row terms, so one set of formulas serves all four
  // edges. A left dock's row at x 30, 26 wide and 400 high becomes Left 0, Top 30, Right 400,
  // Bottom 56.
  TRect R = GetRowRect(ARowIndex);
  // In row terms: Left runs along the row, Top across it.
  if (IsVerticalDock()) R = TRect(R.Top, R.Left, R.Bottom, R.Right);
  int thickness = 0;
  const TqxBarDockingStyle style = GetDockingStyle();
  int total = 0;
  // The sizes below ask for every item's size many times over: each is measured once.
  struct Measuring {
    std::vector<TqxBarControl*> Controls;
    // The destructor ends the measuring also when a size calculation throws, so no window keeps
    // its measuring state beyond this layout.
    ~Measuring() { End(); }
    void End() {
      for (TqxBarControl* control : Controls) control->EndMeasuring();
      Controls.clear();
    }
  } measuring;
  for (int i = 0; i < row->GetColCount(); ++i) {
    measuring.Controls.push_back(row->ColAt(i)->GetBarControl());
    measuring.Controls.back()->BeginMeasuring();
  }
  for (int i = 0; i < row->GetColCount(); ++i) {
    TqxBarControl* control = row->ColAt(i)->GetBarControl();
    // Truncation and the recent item count are left over from the previous layout and are reset
    // before the sizes are asked for, or a bar once shortened would be measured as shortened.
    control->SetTruncated(false);
    if (TqxBarItemLinks* links = control->GetItemLinks()) links->SetRecentItemCount(-1);
    const int along = OffsetsAlong(control);
    // FMinSize and FMaxSize are extents along the row with the offsets included; the placing
    // methods below compare them directly with the row length.
    control->FMinSize = (IsVerticalDock() ? control->CalcMinHeight(style) : control->CalcMinWidth(style)) + along;
    control->FMaxSize = (IsVerticalDock() ? control->CalcMaxHeight(style) : control->CalcMaxWidth(style)) + along;
    // Room for the mark that truncation brings, unless the mark shows anyway.
    TqxBar* bar = control->GetBar();
    // A bar that can shrink from 200 to 40 and has a mark of 12 gets a least size of 52.
    if (bar != nullptr && bar->GetShowMark() && !control->HasMark() && control->FMinSize != control->FMaxSize)
      control->FMinSize += control->FMarkSize;
    total += control->FMaxSize;
  }
  TqxBarControl* first = row->ColAt(0)->GetBarControl();
  // A bar that wants the whole row gets at least the row's length, and only the first column is
  // placed in this branch. Insertion through CheckNewRow opens another row rather than adding a
  // neighbour to it.
  if (first->GetBar() != nullptr && first->GetBar()->GetWholeRow()) {
    first->NewLeft = R.Left;
    first->NewTop = R.Top;
    first->NewWidth = std::max(first->FMinSize, ALength);
    first->NewHeight = RowBarSizeForLength(first, first->NewWidth).cy + OffsetsAcross(first);
    first->SetTruncated(!first->IsMultiRow() && first->NewWidth < first->FMaxSize);
    thickness = first->NewHeight;
  } else if (ALength >= total) {
    RowPlaceBarsAtFullSize(row, R, ALength, thickness);
  } else {
    RowPlaceBarsShrinking(row, R, ALength, thickness);
  }
  // Up to here only the New fields are filled; the windows do not move before RowApplyBounds. The
  // alignment step may still change lefts and widths, so it has to come in between.
  RowAlignBars(row, ALength);
  // The sizes for the final lengths and the items laid out in them take the sizes measured here.
  RowApplyBounds(row, ALength, thickness);
}

void TqxDockControl::RowPlaceBarsAtFullSize(TqxDockRow* ARow, const TRect& R, int ALength, int& AThickness) {
  int end = ALength;
  // Works from the last bar back, pushing a bar towards the start when the one behind it needs the
  // room. With length 300, bars of 100 and 120 and wanted places 50 and 100, the second stays at
  // 100, and the first would end at 150, so it moves to 0.
  for (int i = ARow->GetColCount() - 1; i >= 0; --i) {
    TqxDockCol* col = ARow->ColAt(i);
    TqxBarControl* control = col->GetBarControl();
    control->NewTop = R.Top;
    control->NewWidth = control->FMaxSize;
    control->NewHeight = control->IsMultiRow() ? RowBarSizeForLength(control, control->NewWidth).cy
                                               : RowBarFullThickness(control);
    control->NewHeight += OffsetsAcross(control);
    AThickness = std::max(AThickness, control->NewHeight);
    int before = 0;
    // The bars before this one need this much, so it may not go further left. As all full sizes
    // fit into the length, this bound and the right limit do not conflict.
    for (int j = 0; j < i; ++j) before += ARow->ColAt(j)->GetBarControl()->FMaxSize;
    int p = Along(col->GetPos());
    if (p + control->NewWidth > end) p = end - control->NewWidth;
    p = std::max(p, before);
    control->NewLeft = p;
    end = p;
  }
}

void TqxDockControl::RowPlaceBarsShrinking(TqxDockRow* ARow, const TRect& R, int ALength, int& AThickness) {
  TqxBars* bars = GetBars();
  int end = ALength;
  // Also runs from the last bar back, but a bar may end up anywhere between its least and full
  // size. With length 200 and two bars of least 40 and full 150, wanted at 0 and 120, the second
  // gets the 80 from 120 to 200 and the first the remaining 120.
  for (int i = ARow->GetColCount() - 1; i >= 0; --i) {
    TqxDockCol* col = ARow->ColAt(i);
    TqxBarControl* control = col->GetBarControl();
    int min_before = 0, max_before = 0;
    for (int j = 0; j < i; ++j) {
      min_before += ARow->ColAt(j)->GetBarControl()->FMinSize;
      max_before += ARow->ColAt(j)->GetBarControl()->FMaxSize;
    }
    // The wanted place is held between the room the earlier bars need at least and the room they
    // can use at most, so no gap opens that they could not fill.
    int p = std::min(std::max(Along(col->GetPos()), min_before), max_before);
    if (i > 0 && bars != nullptr && ARow->ColAt(i - 1)->GetBarControl() == bars->GetMovingBarControl()) {
      // The bar after a dragged bar follows it.
      TqxDockCol* dragged = ARow->ColAt(i - 1);
      TqxBarControl* dragged_control = dragged->GetBarControl();
      const int q = std::max(Along(dragged->GetPos()), min_before - dragged_control->FMinSize) + dragged_control->FMaxSize;
      // Say a bar of least 40 and full 150 comes first, then the dragged one of least 30 and full
      // 100 at 60, then this one wanted at 240. The least sizes sum to 70, so q is max(60, 70 -
      // 30) + 100 = 160, and this bar moves from 240 to 160. The new place is written to the
      // column too, so later layouts start from it.
      if (q < p) {
        TPoint pos = col->GetPos();
        (IsVerticalDock() ? pos.Y : pos.X) = q;
        col->SetPos(pos);
        p = q;
      }
    }
    const int room = end - p;
    if (room >= control->FMaxSize) {
      control->NewWidth = control->FMaxSize;
      control->NewHeight = control->IsMultiRow() ? RowBarSizeForLength(control, control->NewWidth).cy
                                                 : RowBarFullThickness(control);
    } else {
      // A bar that wraps into several lines, or whose least and full sizes are equal, has no items
      // to hide and is not marked as truncated.
      control->SetTruncated(!control->IsMultiRow() && control->FMinSize != control->FMaxSize);
      control->NewWidth = std::max(room, control->FMinSize);
      control->NewHeight = RowBarSizeForLength(control, control->NewWidth).cy;
    }
    // The first bar also takes what the others left over, so the row has no gap at its start.
    if (i == 0) control->NewWidth = std::max(control->NewWidth, end);
    control->NewLeft = std::min(std::max(end - control->NewWidth, min_before), max_before);
    control->NewTop = R.Top;
    control->NewHeight += OffsetsAcross(control);
    AThickness = std::max(AThickness, control->NewHeight);
    // The next bar to the left must end where this one begins, so the free length shrinks by the
    // final width, not by the wanted one.
    end -= control->NewWidth;
  }
}

void TqxDockControl::RowAlignBars(TqxDockRow* ARow, int ALength) {
  const bool auto_align = FBarManager != nullptr && FBarManager->GetAutoAlignBars();
  // Runs from the first bar on, because each bar is set against the end of the previous one, which
  // must already be final.
  for (int i = 0; i < ARow->GetColCount(); ++i) {
    TqxBarControl* control = ARow->ColAt(i)->GetBarControl();
    const bool rest = control->GetBar() != nullptr && control->GetBar()->GetUseRestSpace();
    if (!rest && !auto_align) continue;
    if (i == 0) {
      control->NewLeft = 0;
    } else {
      TqxBarControl* previous = ARow->ColAt(i - 1)->GetBarControl();
      control->NewLeft = previous->NewLeft + previous->NewWidth;
    }
    if (rest) {
      // A bar that uses the rest space reaches to the next bar or to the end of the row. As the
      // last bar at 100 in a row of 300 it becomes 200 wide, but it does not go below its least
      // size.
      const int next = i == ARow->GetColCount() - 1 ? ALength : ARow->ColAt(i + 1)->GetBarControl()->NewLeft;
      control->NewWidth = std::max(next - control->NewLeft, control->FMinSize);
    }
  }
}

void TqxDockControl::RowApplyBounds(TqxDockRow* ARow, int ALength, int AThickness) {
  for (int i = 0; i < ARow->GetColCount(); ++i) {
    TqxBarControl* control = ARow->ColAt(i)->GetBarControl();
    // A truncated last bar is stretched to the end of the row, so the room left there can still
    // show items.
    if (control->GetTruncated() && i == ARow->GetColCount() - 1)
      control->NewWidth = std::max(control->FMinSize, ALength - control->NewLeft);
    // All windows of a row get the thickness of its thickest bar.
    control->NewHeight = AThickness;
    // Wrapped rows, and the recent links a row has room for, follow the final length.
    RowBarSizeForLength(control, control->NewWidth);
    if (IsVerticalDock()) {
      // Back from row terms to window coordinates, which ApplyNewBounds is given; this must follow
      // the size call above, which still needs the length along the row.
      std::swap(control->NewLeft, control->NewTop);
      std::swap(control->NewWidth, control->NewHeight);
    }
    control->ApplyNewBounds();
    // The size calculation laid the bar out with every link: it is laid out as it now shows.
    control->CalcViewInfo();
  }
}

// --- bars ---------------------------------------------------------------------------------------

TqxDockCol* TqxDockControl::FindCol(const TqxBarControl* ABarControl, int* ARowIndex, int* AColIndex) const {
  // Either index pointer may be null. When the window has no column here, both targets stay
  // untouched and the result is null.
  for (int i = 0; i < GetRowCount(); ++i) {
    const int col = RowAt(i)->IndexOfCol(ABarControl);
    if (col < 0) continue;
    if (ARowIndex != nullptr) *ARowIndex = i;
    if (AColIndex != nullptr) *AColIndex = col;
    return RowAt(i)->ColAt(col);
  }
  return nullptr;
}

int TqxDockControl::ChooseInsertRow(TqxBarControl* ABarControl, const TPoint& APoint, bool& ANewRow) {
  TqxBar* bar = ABarControl->GetBar();
  int index = 0;
  // A locked window is being put back by code, so its bar's stored row counts and not the point; a
  // window docked by a drag goes where the point says.
  if (ABarControl->IsInternalLocked() && bar != nullptr) {
    index = UsesBarRows() ? bar->GetRow() : 0;
    ANewRow = bar->GetOneOnRow();
    // Bars may arrive in any order while loading. One stored in row 2 that comes first makes rows
    // 0 to 2, and the others find theirs waiting.
    if (IsLoadingOrCreating())
      while (GetRowCount() <= index) AddRow();
  } else {
    index = RowIndexAtPoint(APoint, ANewRow);
  }
  if (bar != nullptr && bar->GetWholeRow()) ANewRow = true;
  // A new row may go behind the last one, while an existing row ends at the count less one. In an
  // empty dock that gives -1, raised to 0 below, and CheckNewRow then asks for a new row.
  index = std::min(index, ANewRow ? GetRowCount() : GetRowCount() - 1);
  return std::max(index, 0);
}

bool TqxDockControl::CheckNewRow(int ARowIndex, TqxBar* ABar, bool ANewRow) {
  if (ANewRow || ARowIndex >= GetRowCount()) return true;
  TqxDockRow* row = RowAt(ARowIndex);
  // A bar that takes a whole row accepts no neighbour, so a newcomer gets a row of its own. The
  // inserted bar itself does not count, as it may already stand in this row.
  for (int i = 0; i < row->GetColCount(); ++i)
    if (TqxBar* other = row->ColAt(i)->GetBarControl()->GetBar(); other != ABar && other != nullptr && other->GetWholeRow())
      return true;
  return false;
}

void TqxDockControl::InsertBarControl(TqxBarControl* ABarControl, const TPoint& APoint, bool AUpdate) {
  if (FBarManager == nullptr || ABarControl == nullptr) return;
  TqxBar* bar = ABarControl->GetBar();
  const bool locked = ABarControl->IsInternalLocked();
  bool new_row = false;
  int index = ChooseInsertRow(ABarControl, APoint, new_row);
  new_row = CheckNewRow(index, bar, new_row);
  // Taken before anything changes, since SetDockRow below gives the bar its new row.
  TqxDockRow* old_row = bar != nullptr ? bar->GetDockRow() : nullptr;
  TqxDockRow* row = nullptr;
  TqxDockCol* col = nullptr;
  if (new_row) {
    // During loading the row with this index may already have been made for this bar by
    // ChooseInsertRow, so it is used as it is; inserting another would shift the stored rows
    // behind it.
    if (locked && IsLoadingOrCreating() && index < GetRowCount())
      row = RowAt(index);
    else if (old_row != nullptr && IndexOfRow(old_row) == index && old_row->GetColCount() == 0)
      row = old_row; // the bar's own row, emptied when its window left it
    else
      row = InsertRow(index);
    col = row->AddCol(ABarControl);
  } else {
    row = RowAt(index);
    col = row->InsertCol(ColIndexAtPoint(index, APoint), ABarControl);
  }
  // The bar moves to its new row first, and only then is the old one checked for remaining bars.
  // That row may belong to another dock, so its own dock deletes it.
  if (bar != nullptr && old_row != row) {
    bar->SetDockRow(row);
    // A row its bar left for another holds nobody: it goes.
    if (old_row != nullptr && old_row->GetBarCount() == 0) old_row->GetDockControl()->DeleteRow(old_row);
  }
  TPoint point = APoint;
  // A dragged point is where the mouse is. Taking off the drag offset and the grab offset gives
  // the window's corner, which is what a column stores; a locked window's point is used without
  // this correction.
  if (!locked) {
    if (TqxBars* bars = GetBars(); bars != nullptr && bars->IsMoving()) point = point - bars->GetMovingOffset();
    TPoint grab;
    ABarControl->GetGrabOffset(GetDockingStyle(), grab);
    point = point - grab;
  }
  if (HandleAllocated()) point = ScreenToClient(point);
  // Only the coordinate along the dock is kept from going negative; the one across it follows from
  // the row.
  if (IsVerticalDock())
    point.Y = std::max(point.Y, 0);
  else
    point.X = std::max(point.X, 0);
  // This is the wanted position, which the layout may shift to fit the neighbours.
  col->SetPos(point);
  if (!AUpdate) return;
  if (!ABarControl->GetMoving() && ABarControl->HandleAllocated()) {
    ABarControl->InternalLock();
    SetWindowPos(ABarControl->GetHandle(), nullptr, point.X, point.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ABarControl->InternalUnlock();
  }
  // A dock that changes its size closes a menu open from its manager's toolbars: the menu's
  // OnCloseUp may free the dock, the bar or the form.
  const detail::component_watch self(this), control(ABarControl);
  UpdateDock();
  if (!self.alive() || !control.alive()) return;
  // After the layout the column takes the place the window really got, so the next layout starts
  // from what is shown. During loading the wanted place stays, because the bars still to come
  // would change the result.
  if (!IsLoadingOrCreating() && ABarControl->HandleAllocated()) col->AssignPosition();
}

void TqxDockControl::RemoveBarControl(TqxBarControl* ABarControl, TqxDockCol* ACol, bool AUpdate) {
  if (FBarManager == nullptr) return;
  for (int i = 0; i < GetRowCount(); ++i) {
    TqxDockRow* row = RowAt(i);
    for (int j = 0; j < row->GetColCount(); ++j) {
      TqxDockCol* col = row->ColAt(j);
      // With a column given, that very column is looked for; otherwise the first one of the
      // window. At most one is removed, and the loops end there because the lists have changed.
      if (ACol != nullptr ? col != ACol : col->GetBarControl() != ABarControl) continue;
      // The row stays even without columns, since its bars still belong to it. InsertBarControl
      // may use it again, which spares making a new one when a bar is only moved.
      row->DeleteCol(j);
      if (AUpdate) UpdateDock();
      return;
    }
  }
}

void TqxDockControl::MoveBarControl(TqxBarControl* ABarControl, const TPoint& APoint) {
  // Removal does not update the dock, so the rows are not laid out in between without the window;
  // the insertion does it once for both steps.
  RemoveBarControl(ABarControl, FindCol(ABarControl), false);
  InsertBarControl(ABarControl, APoint, true);
  // A toolbar over a picture or native background has to be painted anew at its new place, even
  // where its size did not change.
  if (HasCustomBackground()) {
    ClearBackgroundCache();
    RepaintBarControls();
  }
}

void TqxDockControl::AssignColumnPositions() {
  for (int i = 0; i < GetRowCount(); ++i)
    for (int j = 0; j < RowAt(i)->GetColCount(); ++j) RowAt(i)->ColAt(j)->AssignPosition();
}

void TqxDockControl::UpdateDock() {
  if (FBarManager == nullptr || FBarManager->IsUpdateLocked() || FBarManager->IsDestroying() || FUpdating) return;
  // Repainting the toolbars runs a program's drawing of their items, which may free the dock.
  detail::component_watch self(this);
  // Changing bounds makes the framework align the dock, which leads through AlignControls back
  // here; the flag stops that inner call.
  FUpdating = true;
  struct Done {
    const detail::component_watch& Self;
    bool& Flag;
    ~Done() {
      if (Self.alive()) Flag = false;
    }
  } done{self, FUpdating};
  // The layout comes first, because UpdateSize adds up the thickness of the windows as they have
  // just been placed.
  Recalculate();
  if (self.alive()) UpdateSize();
}

void TqxDockControl::Recalculate() {
  if (FRowList.empty() || FBarManager == nullptr || FBarManager->GetBarsLoading() || FBarManager->IsDestroying())
    return;
  // At run time the dock is raised above its siblings without being activated; in the designer the
  // order the developer chose is kept.
  if (!IsDesignTime() && HandleAllocated())
    SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  {
    DockAlignScope scope(this);
    LayoutRows();
  }
  if (HandleAllocated()) Repaint();
}

void TqxDockControl::UpdateSize() {
  const int thickness = GetDockThickness();
  const bool vertical = IsVerticalDock();
  const int before = vertical ? GetWidth() : GetHeight();
  // An unchanged thickness ends here, so a layout that alters nothing neither resizes the dock nor
  // closes an open menu.
  if (before == thickness) return;
  const TqxBarDockingStyle style = GetDockingStyle();
  // A right dock at 500 that grows from 30 to 58 moves to 500 + 30 - 58 = 472, so its right edge
  // stays at 530. Left and top docks need only the new size.
  if (style == dsRight || style == dsBottom) {
    // The far edge stays where it is.
    DockAlignScope scope(GetParent());
    if (vertical)
      SetBounds(GetLeft() + before - thickness, GetTop(), thickness, GetHeight());
    else
      SetBounds(GetLeft(), GetTop() + before - thickness, GetWidth(), thickness);
  } else if (vertical) {
    SetWidth(thickness);
  } else {
    SetHeight(thickness);
  }
  if (!GetVisible()) return;
  // A menu open from a toolbar of this dock's manager would hang beside a moved bar: it closes.
  TCustomqxBarControl* active = qxBarGetActiveBarControl();
  TCustomqxBarControl* toolbar = active != nullptr ? qxBarTopToolbarControl(active) : nullptr;
  // The quick customizing popup stays open, and so does a menu that holds the mouse capture; both
  // are still in use while the dock changes under them.
  if (toolbar == nullptr || active->Kind() == bkBarQuickControl) return;
  if (active->HandleAllocated() && GetCapture() == active->GetHandle()) return;
  if (toolbar->GetBarManager() != FBarManager && GetParentFormOf() != nullptr) return;
  // A placed dock leaves alone the menus of toolbars that do not lie on a placed dock.
  if (IsUserDockControl()) {
    auto* bar_control = dynamic_cast<TqxBarControl*>(toolbar);
    TqxDockControl* dock = bar_control != nullptr ? bar_control->GetDockControl() : nullptr;
    if (dock == nullptr || !dock->IsUserDockControl()) return;
  }
  active->HideAll(bcrCancel);
}

void TqxDockControl::RecreateBarWindows() {
  if (!HandleAllocated()) return;
  // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, where the room for the sunken border is set
  // aside. The windows are not made again: their frames are recalculated and the dock is laid out.
  SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < GetRowCount(); ++i)
    for (int j = 0; j < RowAt(i)->GetColCount(); ++j) RowAt(i)->ColAt(j)->GetBarControl()->RecalcNonClientArea();
  UpdateDock();
}

// --- drop zones ---------------------------------------------------------------------------------

TRect TqxDockControl::GetDockingZone() {
  // The zone is in screen coordinates once the dock has a window; before that it is built from the
  // client rectangle. With a zone size of 23, a top dock at 0 to 800 by 0 to 26 catches from -23
  // to 823 and from -23 to 49.
  TRect r = GetClientRect();
  if (HandleAllocated()) {
    RECT window{};
    GetWindowRect(GetHandle(), &window);
    r = TRect(window.left, window.top, window.right, window.bottom);
  }
  TqxBars* bars = GetBars();
  const int zone = bars != nullptr ? bars->GetDockingZoneSize() : 23;
  // A top or bottom dock catches a bar also beyond its ends.
  if (IsVerticalDock())
    r.Inflate(zone, 0);
  else
    r.Inflate(zone, zone);
  return r;
}

void TqxDockControl::GetInsertZone(int ARowIndex, int AKind, int& AStart, int& AEnd) {
  TqxBars* bars = GetBars();
  const int zone = bars != nullptr ? bars->GetDockingZoneSize() : 23;
  const int client = IsVerticalDock() ? GetClientWidth() : GetClientHeight();
  const int rows = GetRowsThickness();
  const bool near_edge = IsNearEdgeDock();
  // Index -1 stands for the strip before the first row and the row count for the strip behind the
  // last, so a bar can also be dropped just outside the rows.
  if (ARowIndex < 0) {
    AStart = near_edge ? -zone : client - rows - zone;
    AEnd = AStart + zone;
  } else if (ARowIndex >= GetRowCount()) {
    AStart = near_edge ? rows : client;
    AEnd = AStart + zone;
  } else {
    const TRect row = GetRowRect(ARowIndex);
    AStart = IsVerticalDock() ? row.Left : row.Top;
    AEnd = IsVerticalDock() ? row.Right : row.Bottom;
  }
  // Kind 0 is the part before the insert line, 1 the line itself and 2 the part after it. For a
  // top dock's row at 0 to 26 with zone 23 the gap is 9, so the parts are 0 to 9, 9 to 14 and 14
  // to 26. A far-edge dock measures from the row's end: 0 to 12, 12 to 17 and 17 to 26.
  const int gap = (zone - kInsertLineSize) / 2;
  const int line_start = near_edge ? AStart + gap : AEnd - gap - kInsertLineSize;
  const int line_end = line_start + kInsertLineSize;
  switch (AKind) {
  case 0:
    // In a thin row the line may lie partly outside; the limits make this part empty instead of
    // reversed.
    AEnd = std::max(AStart, std::min(line_start, AEnd));
    break;
  case 1:
    AStart = line_start;
    AEnd = line_end;
    break;
  default:
    AStart = std::min(line_end, AEnd);
    break;
  }
}

int TqxDockControl::RowIndexAtPoint(const TPoint& APoint, bool& ANewRow) {
  if (GetRowCount() == 0) {
    ANewRow = true;
    return 0;
  }
  const TPoint client = HandleAllocated() ? ScreenToClient(APoint) : APoint;
  const int across = Across(client);
  int result = -1;
  bool found = false;
  for (int i = -1; i < GetRowCount() && !found; ++i) {
    // A row without a shown bar has no band to drop on.
    if (i >= 0 && GetRowThickness(i) == 0) continue;
    for (int kind = 0; kind < 3; ++kind) {
      int start = 0, end = 0;
      GetInsertZone(i, kind, start, end);
      if (across >= start && across < end) {
        // The part before the line joins this row, the line opens a new row behind it and the part
        // after it leads to the next row. With one row at 0 to 26, a point at 5 joins row 0, while
        // 11 and 20 both give row 1, the latter because the check below finds no such row and asks
        // for a new one.
        result = kind == 0 ? i : i + 1;
        ANewRow = kind == 1;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    // Outside all bands the bar still gets a row of its own, before the rows or behind them,
    // depending on the side the point lies on.
    ANewRow = true;
    result = across < GetRowsThickness() ? 0 : GetRowCount();
  }
  if (result >= GetRowCount()) ANewRow = true;
  return std::max(result, 0);
}

int TqxDockControl::ColIndexAtPoint(int ARowIndex, const TPoint& APoint) {
  if (ARowIndex < 0 || ARowIndex >= GetRowCount() || RowAt(ARowIndex)->GetColCount() == 0) return 0;
  TPoint client = HandleAllocated() ? ScreenToClient(APoint) : APoint;
  TqxBars* bars = GetBars();
  // During a drag the window's leading edge is compared and not the mouse, so the result does not
  // depend on where the bar was grabbed.
  if (bars != nullptr && bars->IsMoving())
    if (TqxBarControl* moving = bars->GetMovingBarControl(); moving != nullptr && !moving->IsInternalLocked()) {
      TPoint grab;
      moving->GetGrabOffset(GetDockingStyle(), grab);
      client = client - grab;
    }
  const int along = Along(client);
  TqxDockRow* row = RowAt(ARowIndex);
  for (int i = 0; i < row->GetColCount(); ++i) {
    TqxBar* bar = row->ColAt(i)->GetBarControl()->GetBar();
    if (bar == nullptr) continue;
    // The first bar that starts at or behind the point gets the newcomer in front of it. With bars
    // at 0 and 120, a point at 60 gives 1 and one at 130 gives 2.
    if ((IsVerticalDock() ? bar->GetDockedTop() : bar->GetDockedLeft()) >= along) return i;
  }
  return row->GetColCount();
}

void TqxDockControl::CenterPointInRow(int ARowIndex, bool AOneOnRow, TPoint& APoint) {
  if (AOneOnRow && ARowIndex == GetRowCount() - 1) AOneOnRow = false;
  int start = 0, end = 0;
  // This reverses RowIndexAtPoint: it moves the point across the dock to where that method would
  // answer with ARowIndex. For a row of its own that is the insert line of the row before.
  if (AOneOnRow) {
    GetInsertZone(ARowIndex - 1, 1, start, end);
  } else {
    int dummy = 0;
    GetInsertZone(ARowIndex - 1, 2, start, dummy);
    GetInsertZone(ARowIndex, 0, dummy, end);
    // The part before the row's own band is no longer than the part inside it.
    int row_start = 0, row_end = 0;
    GetInsertZone(ARowIndex, 0, row_start, row_end);
    const int first = row_start - start, second = end - row_start;
    // For row 1 of two 26 pixel rows in a top dock with zone 23, the span runs from 14 to 35 with
    // the row starting at 26. The part before it, 12, is cut to 9, so the span becomes 17 to 35
    // and its middle 26.
    if (first > second) start = row_start - second;
  }
  const int middle = (start + end) / 2;
  TPoint client = HandleAllocated() ? ScreenToClient(APoint) : APoint;
  (IsVerticalDock() ? client.X : client.Y) = middle;
  APoint = HandleAllocated() ? ClientToScreen(client) : client;
}

// --- what the dock allows -----------------------------------------------------------------------

void TqxDockControl::AlignControls(TControl*, TRect&) {
  // Until its window comes (which aligns it) a size given to the dock in code stays.
  if (HandleAllocated() && FBarManager != nullptr && !FBarManager->GetComponentState().Contains(csLoading))
    UpdateDock();
}

void TqxDockControl::RequestAlign() {
  // While the window is being destroyed a request would lay out toolbars that are about to go with
  // it.
  if (!GetControlState().Contains(csDestroyingHandle)) TCustomControl::RequestAlign();
}

void TqxDockControl::InitiateAction() {
  // An update handler may hide or free bars, the dock or the form: the count is read each time.
  const detail::component_watch self(this), manager(FBarManager);
  TCustomControl::InitiateAction();
  if (!self.alive() || !manager.alive()) return;
  TqxBars* bars = GetBars();
  if (bars == nullptr) return;
  for (int i = 0; i < bars->GetCount(); ++i) {
    if (TqxBar* bar = bars->BarAt(i); bar->GetVisible()) bar->GetItemLinks()->UpdateItemActions();
    if (!self.alive() || !manager.alive()) return;
  }
}

void TqxDockControl::RefreshAppearance() { ClearBackgroundCache(); }

bool TqxDockControl::CanCustomize() { return FBarManager != nullptr && FBarManager->GetCanCustomize(); }

bool TqxDockControl::CanDocking(TqxBar*) { return FAllowDocking; }

void TqxDockControl::UpdateColor() {
  if (FBarManager == nullptr || FBarManager->GetAutoDockColor())
    SetParentColor(true);
  else
    SetColor(FBarManager->GetDockColor());
}

bool TqxDockControl::GetSunkenBorder() { return FBarManager != nullptr && FBarManager->GetSunkenBorder(); }

TqxBarPainter* TqxDockControl::GetPainter() { return FBarManager != nullptr ? FBarManager->GetPainter() : nullptr; }

// --- background ---------------------------------------------------------------------------------

void TqxDockControl::FillBackground(HDC ADC, const TRect& ARect, TColor AColor, HBRUSH ABrush) {
  const TRect client = GetClientRect();
  const bool alive = FBarManager != nullptr && !FBarManager->IsDestroying();
  TBitmap* bitmap = FBackgroundBitmap.get();
  // The dock's own picture wins over the manager's, and the painter draws only when both are
  // empty.
  if (bitmap->GetEmpty() && alive && !FBarManager->GetBackgrounds()->GetBar()->GetEmpty())
    bitmap = FBarManager->GetBackgrounds()->GetBar();
  // Without a live manager the painter is not asked; the fill is then done with the colour or
  // brush and the dock's bitmap, even an empty one.
  if (!bitmap->GetEmpty() || !alive) {
    qxBarFillRectWithBackground(ADC, ARect, client, bitmap, AColor, ABrush);
    return;
  }
  if (client.IsEmpty()) return;
  if (TqxBarPainter* painter = GetPainter()) painter->DockControlFillBackground(this, ADC, AColor, ABrush, client, ARect, ARect);
}

// Tells whether the background is more than a plain fill: an own picture, a manager's picture or a
// painter's native background. Double buffering and the repainting of toolbars after a move depend
// on it.
bool TqxDockControl::HasCustomBackground() {
  if (!FBackgroundBitmap->GetEmpty()) return true;
  if (FBarManager == nullptr || FBarManager->IsDestroying()) return false;
  TqxBarPainter* painter = GetPainter();
  return (painter != nullptr && painter->IsNativeBackground()) || !FBarManager->GetBackgrounds()->GetBar()->GetEmpty();
}

void TqxDockControl::RepaintBarControls() {
  for (int i = 0; i < GetRowCount(); ++i)
    for (int j = 0; j < RowAt(i)->GetColCount(); ++j) {
      TqxBarControl* control = RowAt(i)->ColAt(j)->GetBarControl();
      if (control->HandleAllocated()) {
        control->Invalidate();
        // Invalidate covers the client area only; RDW_FRAME adds the toolbar's border, which shows
        // the background too.
        RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      }
    }
}

void TqxDockControl::ClearBackgroundCache() {
  if (!FBackgroundTempBitmap->GetEmpty()) FBackgroundTempBitmap->SetSize(0, 0);
}

void TqxDockControl::UpdateDoubleBuffered() { SetDoubleBuffered(HasCustomBackground()); }

TCustomqxBarControlClass TqxDockControl::GetBarControlClass() { return TqxBarControl::StaticClass(); }

void TqxDockControl::BackgroundChanged(TObject*) {
  ClearBackgroundCache();
  Invalidate();
  UpdateDoubleBuffered();
  RepaintBarControls();
}

// --- messages -----------------------------------------------------------------------------------

void TqxDockControl::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_DESTROY:
    // The toolbar windows inside go after this one: the list must exist before they hear of it.
    if (FBarManager != nullptr) FBarManager->BeginBarRestoring();
    break;
  case WM_SIZE: {
    // The default handling asks for the children to be realigned; that happens once the scope
    // ends, and realigning the dock's children lays its rows out.
    DockAlignScope scope(this);
    // The cached background was made for the old size, so it goes before the default handling can
    // paint.
    ClearBackgroundCache();
    TCustomControl::WndProc(AMessage);
    return;
  }
  case WM_ERASEBKGND: {
    const TRect client = GetClientRect();
    FillBackground(reinterpret_cast<HDC>(AMessage.WParam), client, GetColor(), nullptr);
    // A nonzero result tells Windows that the background is done, so it does not erase it again.
    AMessage.Result = 1;
    return;
  }
  case WM_MOUSEACTIVATE: {
    TCustomControl::WndProc(AMessage);
    // A dock in a popup window leaves the activation to that window.
    TCustomForm* form = GetParentFormOf();
    const bool in_popup = form != nullptr && form->HandleAllocated() &&
                          (GetWindowLongW(form->GetHandle(), GWL_STYLE) & WS_POPUP) != 0;
    // A click on the dock does not activate the window at run time, so the focus stays where it
    // is; the form is still raised above other windows. In the designer the default answer stands.
    if (!IsDesignTime() && !in_popup) {
      AMessage.Result = MA_NOACTIVATE;
      if (form != nullptr && form->HandleAllocated()) SetWindowZOrder(form->GetHandle(), HWND_TOP, true);
    }
    return;
  }
  case WM_NCCALCSIZE:
    TCustomControl::WndProc(AMessage);
    if (GetSunkenBorder() && AMessage.LParam != 0) {
      // With a nonzero WParam the message carries NCCALCSIZE_PARAMS, whose first rectangle is the
      // proposed one; otherwise it carries a plain RECT. Taking one pixel off each side leaves the
      // frame that WM_NCPAINT draws.
      RECT* r = AMessage.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(AMessage.LParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(AMessage.LParam);
      InflateRect(r, -1, -1);
    }
    return;
  case WM_NCPAINT:
    TCustomControl::WndProc(AMessage);
    if (GetSunkenBorder()) {
      HDC dc = GetWindowDC(GetHandle());
      RECT window{};
      GetWindowRect(GetHandle(), &window);
      // A window DC starts at the window's own corner, so the screen rectangle is reduced to its
      // width and height.
      RECT r{0, 0, window.right - window.left, window.bottom - window.top};
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
      ReleaseDC(GetHandle(), dc);
    }
    return;
  case WM_WINDOWPOSCHANGED: {
    // Moving the dock lays its toolbars out and paints them: a program's drawing may free it.
    detail::component_watch self(this);
    TCustomControl::WndProc(AMessage);
    if (!self.alive()) return;
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(AMessage.LParam);
    // A change of order or visibility alone needs no repainting.
    if (pos == nullptr || ((pos->flags & SWP_NOSIZE) && (pos->flags & SWP_NOMOVE))) return;
    // While updates are locked UpdateDock returns at once, so the bars that may carry the size
    // grip get their frames recalculated here.
    if (FBarManager != nullptr && FBarManager->IsUpdateLocked() && GetDockingStyle() == dsBottom)
      for (int i = 0; i < GetRowCount(); ++i)
        for (int j = 0; j < RowAt(i)->GetColCount(); ++j)
          if (TqxBarControl* control = RowAt(i)->ColAt(j)->GetBarControl();
              control->GetBar() != nullptr && control->GetBar()->SizeGripAllowed())
            control->RecalcNonClientArea();
    if (HasCustomBackground()) RepaintBarControls();
    return;
  }
  case WM_LBUTTONDBLCLK:
    if (CanCustomize()) FBarManager->Customizing(true);
    AMessage.Result = 0;
    return;
  case WM_RBUTTONDOWN:
    TCustomControl::WndProc(AMessage);
    // The default handling runs first, and the popup stays away while the manager is being
    // customized.
    if (FBarManager == nullptr || !FBarManager->GetIsCustomizing()) ShowToolbarsPopup();
    return;
  case CM_SYSCOLORCHANGE:
    TCustomControl::WndProc(AMessage);
    // The 9x family tells the form's children of a colour change, not the form the manager
    // listens to: one dock hands it on.
    if (qxPlatformWin9x && FBarManager != nullptr && FDockingStyle == dsLeft)
      FBarManager->HandleOwnerMessage(HandleAllocated() ? GetHandle() : nullptr, WM_SYSCOLORCHANGE, 0, 0);
    return;
  default:
    break;
  }
  TCustomControl::WndProc(AMessage);
}

void TqxDockControl::ShowToolbarsPopup() {
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->ShowToolbarsPopup(FBarManager, GetPainter());
}

// --- the dock placed by the developer ---------------------------------------------------------------

TqxBarDockControl::TqxBarDockControl(TComponent* AOwner) : TqxDockControl(AOwner) {
  // The alignment is set first, because the default size applies to the height or the width
  // depending on the edge.
  SetAlign(alTop);
  UpdateDefaultSize();
}

void TqxBarDockControl::BackgroundChanged(TObject* ASender) {
  // The field keeps the state for the next call, so a change from one empty picture to another
  // repaints nothing, while loading, replacing or clearing a picture does.
  const bool was_empty = std::exchange(FBackgroundShownEmpty, FBackgroundBitmap->GetEmpty());
  if (was_empty && FBackgroundShownEmpty) return;
  TqxDockControl::BackgroundChanged(ASender);
}

TqxBarDockAlign TqxBarDockControl::GetDockAlign() const {
  switch (GetAlign()) {
  case alNone:
    return dalNone;
  case alBottom:
    return dalBottom;
  case alLeft:
    return dalLeft;
  case alRight:
    return dalRight;
  default:
    return dalTop;
  }
}

void TqxBarDockControl::SetDockAlign(TqxBarDockAlign AValue) {
  if (AValue == GetDockAlign()) return;
  // Indexed by TqxBarDockAlign, whose order differs from that of the docking styles in the
  // built-in docks' table; the two tables cannot be exchanged.
  static constexpr TAlign aligns[] = {alNone, alTop, alBottom, alLeft, alRight};
  TqxBarManager* manager = GetBarManager();
  // The windows are collected before the edge changes, so the loop that redocks them does not walk
  // rows that may change under it.
  std::vector<TqxBarControl*> controls;
  for (int i = 0; i < GetRowCount(); ++i)
    for (int j = 0; j < RowAt(i)->GetColCount(); ++j) controls.push_back(RowAt(i)->ColAt(j)->GetBarControl());
  if (manager != nullptr) manager->BeginUpdate();
  try {
    SetAlign(aligns[AValue]);
    // The windows are made again for the new edge; the dock lays them out when the update ends.
    for (TqxBarControl* control : controls) control->ChangeDocking(GetDockingStyle(), this);
  } catch (...) {
    // The update is closed on failure too; otherwise UpdateDock would keep returning early for all
    // docks of this manager.
    if (manager != nullptr) manager->EndUpdate();
    throw;
  }
  if (manager != nullptr) manager->EndUpdate();
  RepaintBarControls();
  if (GetParent() != nullptr) GetParent()->Invalidate();
}

void TqxBarDockControl::SetAllowZeroSizeInDesignTime(bool AValue) {
  if (FAllowZeroSizeInDesignTime == AValue) return;
  FAllowZeroSizeInDesignTime = AValue;
  // With a window, the WM_SIZE sent here passes through WndProc, which realigns the dock and gives
  // it the default size when it has no rows. Without one, the size is set directly.
  if (HandleAllocated())
    SendMessageW(GetHandle(), WM_SIZE, 0, MAKELPARAM(GetClientWidth(), GetClientHeight()));
  else
    UpdateDefaultSize();
}

bool TqxBarDockControl::GetSunkenBorder() {
  return FUseOwnSunkenBorder ? FSunkenBorder : TqxDockControl::GetSunkenBorder();
}

void TqxBarDockControl::SetSunkenBorder(bool AValue) {
  FSunkenBorder = AValue;
  // Assigning a border value makes it the dock's own, also when it equals the manager's.
  FUseOwnSunkenBorder = true;
  RecreateBarWindows();
}

void TqxBarDockControl::SetUseOwnSunkenBorder(bool AValue) {
  if (FUseOwnSunkenBorder == AValue) return;
  const bool before = GetSunkenBorder();
  // The border now shown is taken over, so switching to an own one changes nothing to the eye, and
  // the frames are recalculated only when switching back brings a different border.
  if (AValue) FSunkenBorder = before;
  FUseOwnSunkenBorder = AValue;
  if (GetSunkenBorder() != before) RecreateBarWindows();
}

void TqxBarDockControl::SetColor(TColor AValue) {
  TqxDockControl::SetColor(AValue);
  // A colour read while loading does not count as a choice; the UseOwnColor property is loaded by
  // itself and decides.
  if (!GetComponentState().Contains(csLoading)) FUseOwnColor = true;
}

void TqxBarDockControl::SetParentColor(bool AValue) {
  TqxDockControl::SetParentColor(AValue);
  if (!GetComponentState().Contains(csLoading)) FUseOwnColor = true;
}

void TqxBarDockControl::SetUseOwnColor(bool AValue) {
  if (FUseOwnColor == AValue) return;
  FUseOwnColor = AValue;
  if (!AValue) UpdateColor();
}

// An empty dock keeps 3 pixels at design time, so that it can still be seen and selected; at run
// time it shrinks to nothing.
int TqxBarDockControl::GetDesignMinSize() { return IsDesignTime() && !FAllowZeroSizeInDesignTime ? 3 : 0; }

void TqxBarDockControl::RefreshAppearance() {
  TqxDockControl::RefreshAppearance();
  UpdateColor();
  RecreateBarWindows();
}

bool TqxBarDockControl::CanDocking(TqxBar* ABar) {
  if (!TqxDockControl::CanDocking(ABar)) return false;
  // A dock inside the bar's own floating window takes no bar.
  TCustomqxBarControl* control = ABar != nullptr ? ABar->GetControl() : nullptr;
  return control == nullptr || !control->HandleAllocated() || !HandleAllocated() ||
         !IsChild(control->GetHandle(), GetHandle());
}

void TqxBarDockControl::UpdateColor() {
  if (!FUseOwnColor) TqxDockControl::UpdateColor();
}

int TqxBarDockControl::GetRowsThickness() {
  // While loading, the present extent is reported as the rows' thickness. GetDockThickness adds a
  // sunken border's 2 pixels back, so UpdateSize finds no difference and the stored size survives
  // until the bars have come.
  if (GetComponentState().Contains(csLoading)) return IsVerticalDock() ? GetClientWidth() : GetClientHeight();
  if (GetRowCount() == 0) return GetDesignMinSize();
  return TqxDockControl::GetRowsThickness();
}

void TqxBarDockControl::UpdateDefaultSize() {
  // Once there are rows, UpdateSize sets the extent from their windows.
  if (GetRowCount() > 0) return;
  if (IsVerticalDock())
    SetWidth(GetDesignMinSize());
  else
    SetHeight(GetDesignMinSize());
}

void TqxBarDockControl::CreateParams(TCreateParams& AParams) {
  TqxDockControl::CreateParams(AParams);
  // The dotted frame follows the edges, so a resize must redraw the whole dock or pieces of the
  // old frame would remain.
  if (IsDesignTime()) AParams.WindowClass.style |= CS_VREDRAW | CS_HREDRAW;
}

void TqxBarDockControl::Paint() {
  if (!IsDesignTime() || !HandleAllocated()) return;
  HDC dc = GetCanvas()->GetHandle();
  const TRect client = GetClientRect();
  HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, client.Left, client.Top, client.Right, client.Bottom);
  // The old objects go back before the pen is deleted, since GDI does not delete a pen that is
  // still selected into a DC. The stock brush needs no deleting.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

void TqxBarDockControl::WndProc(TMessage& AMessage) {
  TqxDockControl::WndProc(AMessage);
  // An empty dock that was resized returns to its least extent. That sends another WM_SIZE, which
  // finds the size already right, so it ends there.
  if (AMessage.Msg == WM_SIZE && GetRowCount() == 0 && !GetComponentState().Contains(csLoading)) UpdateDefaultSize();
  // The built-in docks' bars come back with the owner's window, this dock's with its own.
  if (AMessage.Msg == WM_CREATE && GetBarManager() != nullptr) GetBarManager()->RestoreBars(this);
}
