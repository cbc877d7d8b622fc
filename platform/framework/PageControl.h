#pragma once
// The page control: a row of tabs over a framed area in which exactly one tab sheet shows. A sheet
// belongs to its page control by PageControl, fills the framed area (alClient) and shows while it
// is the active page. A sheet whose TabVisible is off keeps its place in the pages but has no tab.
// Clicking a tab, and Ctrl+Tab (Ctrl+Shift+Tab backwards) while the focus is inside, change the
// page and fire OnChanging and OnChange; setting ActivePage from code fires neither.

#include <vector>

#include "platform/framework/Controls.h"

class TPageControl;

class TTabSheet : public TCustomControl {
  KX_CLASS(TTabSheet, TCustomControl)
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* GetPageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* AValue);
  // The place among all pages of the page control (-1 without one).
  int GetPageIndex() const;
  void SetPageIndex(int AValue);
  // The place among the visible tabs (-1 without a tab).
  int GetTabIndex() const;
  bool GetTabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValue);

protected:
  void Paint() override;
  void CMTextChanged(TMessage& AMessage);

private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

using TTabChangingEvent = TMethodEvent<TObject*, bool&>;

class TPageControl : public TCustomControl {
  KX_CLASS(TPageControl, TCustomControl)
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int GetPageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* GetPage(int AIndex) const { return FPages.at(static_cast<size_t>(AIndex)); }
  TTabSheet* GetActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* AValue);
  int GetActivePageIndex() const { return FActivePage ? FActivePage->GetPageIndex() : -1; }
  void SetActivePageIndex(int AValue);
  // The number of tabs shown (pages whose TabVisible is on).
  int GetTabCount() const;
  // The page of the AIndex-th visible tab.
  TTabSheet* GetTabPage(int AIndex) const;
  // The tab's rectangle in client coordinates (empty for a page without a tab).
  TRect TabRect(int ATabIndex);
  // The visible tab under a client point, or -1.
  int IndexOfTabAt(int X, int Y);
  // Moves to the next (or previous) page with a tab, wrapping; fires the change events.
  void SelectNextPage(bool AGoForward);
  TTabSheet* FindNextPage(TTabSheet* ACurrentPage, bool AGoForward, bool ACheckTabVisible) const;
  // The framed area the sheets fill, in client coordinates.
  TRect GetDisplayRect();
  void AdjustClientRect(TRect& ARect) override;
  void ShowControl(TControl* AControl) override;

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TTabChangingEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TTabChangingEvent& AValue) { FOnChanging = AValue; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void CMDialogKey(TCMDialogKey& AMessage);
  void CMFontChanged(TMessage& AMessage);
  virtual bool CanChange();
  virtual void Change();

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* APage);
  void RemovePage(TTabSheet* APage);
  void MovePage(TTabSheet* APage, int AIndex);
  void TabsChanged();
  // Changes the page as the user does: OnChanging may refuse, OnChange follows.
  void ChangeActivePage(TTabSheet* APage);
  int TabHeight();

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TNotifyEvent FOnChange;
  TTabChangingEvent FOnChanging;
};
