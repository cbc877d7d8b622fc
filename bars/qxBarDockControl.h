#pragma once
// A dock control: a window along one edge of a form (or anywhere, for a dock the developer
// places) that holds docked toolbars in rows. Each row holds columns, one per toolbar window,
// ordered along the row. The dock lays each row out so that the bars keep the positions the user
// gave them as far as the row allows, shrinks bars down to their least length (truncating their
// links behind the mark) when the row is short, and takes the sum of its rows' thicknesses as its
// own extent across its edge.

#include <memory>
#include <vector>

#include "bars/qxBarControl.h"
#include "bars/qxBarManager.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"

KX_ENUM(TqxBarDockAlign, dalNone, dalTop, dalBottom, dalLeft, dalRight);

class TqxBarControl;
class TqxBarPainter;
class TqxDockControl;
class IqxBarAccessibilityHelper;
class TqxDockRow;

// One toolbar window in a row, with the position the user gave it (dock client coordinates; X
// runs along the rows of top and bottom docks, Y along those of left and right docks).
class TqxDockCol : public TObject {
  KX_CLASS(TqxDockCol, TObject)
  TqxDockCol(TqxDockRow* ADockRow, TqxBarControl* ABarControl) : FBarControl(ABarControl), FDockRow(ADockRow) {}

  TqxBarControl* GetBarControl() const { return FBarControl; }
  TqxDockRow* GetDockRow() const { return FDockRow; }
  const TPoint& GetPos() const { return FPos; }
  void SetPos(const TPoint& AValue) { FPos = AValue; }
  // The window's present place becomes the preferred one.
  void AssignPosition();

private:
  TqxBarControl* FBarControl;
  TqxDockRow* FDockRow;
  TPoint FPos{};
};

// One row of a dock: the bars registered in it, in the order they joined, and the columns of
// their shown windows in the order along the row.
class TqxDockRow : public TObject {
  KX_CLASS(TqxDockRow, TObject)
  explicit TqxDockRow(TqxDockControl* ADockControl) : FDockControl(ADockControl) {}
  // The columns go first; the bars still in the row then lose it.
  ~TqxDockRow() override;

  TqxDockControl* GetDockControl() const { return FDockControl; }
  int GetBarCount() const { return static_cast<int>(FBars.size()); }
  TqxBar* GetBar(int AIndex) const;
  bool HasBar(TqxBar* ABar) const;
  // ABar joins the row; its shown window gets a column at (DockedLeft, DockedTop) when it lies
  // in this row's dock and has none yet.
  void AppendBar(TqxBar* ABar);
  // ABar and its window's column leave the row; with AFreeEmptyRow a row left without bars
  // leaves its dock and is freed.
  void RemoveBar(TqxBar* ABar, bool AFreeEmptyRow);

  int GetColCount() const { return static_cast<int>(FColList.size()); }
  TqxDockCol* ColAt(int AIndex) const;
  int IndexOfCol(const TqxBarControl* ABarControl) const;
  TqxDockCol* AddCol(TqxBarControl* ABarControl);
  TqxDockCol* InsertCol(int AIndex, TqxBarControl* ABarControl);
  void DeleteCol(TqxBarControl* ABarControl);
  void DeleteCol(int AIndex);
  // Every bar of the row is alone in it or not.
  void UpdateOneOnRow();
  // Some bar of the row shows a docked window.
  bool GetVisible() const;

private:
  TqxDockControl* FDockControl;
  std::vector<TqxBar*> FBars;
  std::vector<std::unique_ptr<TqxDockCol>> FColList;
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
  TqxBars* GetBars() const { return FBarManager != nullptr ? FBarManager->GetBars() : nullptr; }
  // The edge the dock lies along, from its alignment.
  TqxBarDockingStyle GetDockingStyle() const { return EffectiveDockingStyle(); }
  virtual TqxBarDockingStyle EffectiveDockingStyle() const;
  bool IsBuiltInDock() const { return FDockingStyle != dsNone; }
  // Left and right docks hold their rows side by side.
  bool IsVerticalDock() const;
  // Left and top docks count their rows from the form's edge.
  bool IsNearEdgeDock() const;
  bool GetAllowDocking() const { return FAllowDocking; }
  void SetAllowDocking(bool AValue) { FAllowDocking = AValue; }
  int GetRowMarginSize() const { return FRowMarginSize; }
  TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TBitmap* AValue) { FBackgroundBitmap->Assign(AValue); }
  // The cache a painter keeps its painted background in.
  TBitmap* GetBackgroundTempBitmap() const { return FBackgroundTempBitmap.get(); }
  bool IsBarHandleDestroying() const { return FIsBarHandleDestroying; }
  void SetBarHandleDestroying(bool AValue) { FIsBarHandleDestroying = AValue; }

  // --- rows ------------------------------------------------------------------------------------
  // Index 0 at the near edge.
  int GetRowCount() const { return static_cast<int>(FRowList.size()); }
  TqxDockRow* RowAt(int AIndex) const;
  int IndexOfRow(const TqxDockRow* ARow) const;
  // A new empty row after the last one, or at AIndex.
  TqxDockRow* AddRow();
  TqxDockRow* InsertRow(int AIndex);
  // Frees ARow; its bars lose it.
  void DeleteRow(TqxDockRow* ARow);
  // The row rectangle in client coordinates; empty for an index outside the rows.
  TRect GetRowRect(int ARowIndex);
  int GetRowThickness(int ARowIndex);
  virtual int GetRowsThickness();
  // The rows' thickness, and the sunken border's two pixels when there are rows.
  int GetDockThickness();

  // --- bars --------------------------------------------------------------------------------------
  // APoint in screen coordinates. A control locked by its bar takes the bar's row (and a row of
  // its own with OneOnRow); a dragged one the row and column under the point.
  void InsertBarControl(TqxBarControl* ABarControl, const TPoint& APoint, bool AUpdate);
  // The column of ABarControl (or ACol when given) leaves its row; rows stay.
  void RemoveBarControl(TqxBarControl* ABarControl, TqxDockCol* ACol, bool AUpdate);
  // Takes the control out and inserts it at the screen point again.
  void MoveBarControl(TqxBarControl* ABarControl, const TPoint& APoint);
  // Every column takes its window's present place as the preferred one.
  void AssignColumnPositions();
  // The column of ABarControl, with its row and column index; nil when it has none.
  TqxDockCol* FindCol(const TqxBarControl* ABarControl, int* ARowIndex = nullptr, int* AColIndex = nullptr) const;
  // Lays the rows out and sizes the dock to them. The bars are painted at once, or, with APaintNow
  // false, at the next paint (for a caller that must not run the program's drawing of their items).
  void UpdateDock(bool APaintNow = true);
  void Recalculate(bool APaintNow = true);
  virtual void UpdateSize();
  virtual void LayoutRows();
  virtual void LayoutRow(int ARowIndex, int ALength);
  void RecreateBarWindows();

  // --- drop zones while dragging ---------------------------------------------------------------
  // The screen rectangle in which a dragged bar docks here.
  TRect GetDockingZone();
  // The band of ARowIndex (-1 before the first row, RowCount after the last) across the rows,
  // (start, end), split by its 5-pixel insertion line: AKind 0 the part before the line, 1 the
  // line, 2 the part after it.
  void GetInsertZone(int ARowIndex, int AKind, int& AStart, int& AEnd);
  // APoint in screen coordinates.
  int RowIndexAtPoint(const TPoint& APoint, bool& ANewRow);
  int ColIndexAtPoint(int ARowIndex, const TPoint& APoint);
  // Moves APoint (screen) across the rows to the middle of the band that keeps a bar in its row.
  void CenterPointInRow(int ARowIndex, bool AOneOnRow, TPoint& APoint);

  // --- what the dock allows and how it looks ---------------------------------------------------
  virtual void RefreshAppearance();
  virtual bool CanCustomize();
  virtual bool CanDocking(TqxBar* ABar);
  virtual void UpdateColor();
  virtual bool GetSunkenBorder();
  virtual bool UsesBarRows() { return true; }
  // A right click on the dock outside customizing: the manager's toolbars.
  virtual void ShowToolbarsPopup();
  virtual TqxBarPainter* GetPainter();
  virtual void FillBackground(HDC ADC, const TRect& ARect, TColor AColor, HBRUSH ABrush);
  virtual bool HasOwnBackground() { return !FBackgroundBitmap->GetEmpty(); }
  virtual bool IsDesignTime() { return GetComponentState().Contains(csDesigning); }
  virtual bool HasCustomBackground();
  virtual void RepaintBarControls();
  virtual void ClearBackgroundCache();
  virtual void UpdateDoubleBuffered();
  // The dock's accessibility helper, made on first use.
  IqxBarAccessibilityHelper* IAccessibilityHelper();
  // The class of the dock's helper, the root of keyboard navigation over its bars.
  virtual TClass GetAccessibilityHelperClass();
  // The class of the windows that show the bars docked here.
  virtual TCustomqxBarControlClass GetBarControlClass();

  // The items on the manager's shown bars follow their actions' state (the top dock takes part
  // in the form's action updates).
  void InitiateAction() override;
  // The rows place the bar windows: aligning a dock that has a window lays its rows out again,
  // unless the manager is loading.
  void AlignControls(TControl* AControl, TRect& ARect) override;
  // While its window goes the dock asks its parent for no alignment.
  void RequestAlign() override;

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void WndProc(TMessage& AMessage) override;
  virtual void BackgroundChanged(TObject* ASender);
  virtual bool IsUserDockControl() { return false; }

  std::unique_ptr<TBitmap> FBackgroundBitmap;

private:
  bool IsLoadingOrCreating();
  // The row a bar goes into and whether it needs one of its own.
  int ChooseInsertRow(TqxBarControl* ABarControl, const TPoint& APoint, bool& ANewRow);
  bool CheckNewRow(int ARowIndex, TqxBar* ABar, bool ANewRow);
  // The dock's coordinate across the rows, and along them, of a client point.
  int Across(const TPoint& AClient) const { return IsVerticalDock() ? AClient.X : AClient.Y; }
  int Along(const TPoint& AClient) const { return IsVerticalDock() ? AClient.Y : AClient.X; }
  // The row layout's steps.
  TSize RowBarSizeForLength(TqxBarControl* AControl, int ALength);
  int RowBarFullThickness(TqxBarControl* AControl);
  void RowPlaceBarsAtFullSize(TqxDockRow* ARow, const TRect& R, int ALength, int& AThickness);
  void RowPlaceBarsShrinking(TqxDockRow* ARow, const TRect& R, int ALength, int& AThickness);
  void RowAlignBars(TqxDockRow* ARow, int ALength);
  void RowApplyBounds(TqxDockRow* ARow, int ALength, int AThickness);
  int OffsetsAlong(TqxBarControl* AControl);
  int OffsetsAcross(TqxBarControl* AControl);

  bool FAllowDocking = true;
  std::unique_ptr<TBitmap> FBackgroundTempBitmap;
  TqxBarManager* FBarManager = nullptr;
  TqxBarDockingStyle FDockingStyle = dsNone;
  bool FIsBarHandleDestroying = false;
  std::vector<std::unique_ptr<TqxDockRow>> FRowList;
  TInterfaceRef<IqxBarAccessibilityHelper> FIAccessibilityHelper;
  int FRowMarginSize = 10;
  bool FUpdating = false;
};

// The dock the developer places on a form: any edge of any container, its own colour and
// sunken border when asked, and at design time a least size to be found by.
class TqxBarDockControl : public TqxDockControl {
  KX_CLASS(TqxBarDockControl, TqxDockControl)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TqxBarDockControl(TComponent* AOwner);

  TqxBarDockAlign GetDockAlign() const;
  // The docked bars take the style of the new edge.
  void SetDockAlign(TqxBarDockAlign AValue);
  bool GetAllowZeroSizeInDesignTime() const { return FAllowZeroSizeInDesignTime; }
  void SetAllowZeroSizeInDesignTime(bool AValue);
  bool GetSunkenBorder() override;
  void SetSunkenBorder(bool AValue);
  // A colour the developer gives the dock is its own: the manager's dock colour no longer applies.
  void SetColor(TColor AValue);
  void SetParentColor(bool AValue);
  bool GetUseOwnColor() const { return FUseOwnColor; }
  void SetUseOwnColor(bool AValue);
  bool GetUseOwnSunkenBorder() const { return FUseOwnSunkenBorder; }
  void SetUseOwnSunkenBorder(bool AValue);
  // Three pixels at design time unless zero is allowed, else none.
  virtual int GetDesignMinSize();

  void RefreshAppearance() override;
  bool CanDocking(TqxBar* ABar) override;
  void UpdateColor() override;
  int GetRowsThickness() override;

protected:
  bool IsUserDockControl() override { return true; }
  // A background that was empty and stays empty changes nothing shown.
  void BackgroundChanged(TObject* ASender) override;
  // At design time the whole dock repaints as it is sized, for its dotted frame.
  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

private:
  // Without rows the dock keeps its design minimal size across its edge.
  void UpdateDefaultSize();

  bool FAllowZeroSizeInDesignTime = false;
  bool FBackgroundShownEmpty = true;
  bool FSunkenBorder = false;
  bool FUseOwnColor = false;
  bool FUseOwnSunkenBorder = false;
};
