#pragma once
// A small bar window for tests: its links laid out in a row (or a column) of 40 x 20 cells, with
// item controls that record their presses and mouse-downs.

#include <functional>
#include <vector>

#include "BarTestClasses.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/winuser_draw.h"

// A control that records its presses and mouse-downs; a press makes its bar the bar in use, as a
// button's does.
class TPressControl : public TTestBarItemControl {
  KX_CLASS(TPressControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  void Press(bool, WORD) override {
    ++Presses;
    GetParent()->SetIsActive(true);
  }
  void MouseDown(TMouseButton, TShiftState, int, int) override { ++MouseDowns; }
  // Whether the controls stand for windowed ones (an edit's).
  bool HasWindow() override { return Windowed; }
  // Whether the controls refuse to be hidden (as an edit with a bad value does).
  bool CanBeHidden() override { return !Pinned; }
  static inline bool Windowed = false;
  static inline bool Pinned = false;
  static inline int Presses = 0;
  static inline int MouseDowns = 0;
};

class TPressItem : public TTestBarItem {
  KX_CLASS(TPressItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TPressControl::StaticClass(); }
};

// Lays its links out in a row (or a column) of 40 × 20 cells.
class TTestLayoutViewInfo : public TCustomqxBarControlViewInfo {
  KX_CLASS(TTestLayoutViewInfo, TCustomqxBarControlViewInfo)
  using TCustomqxBarControlViewInfo::TCustomqxBarControlViewInfo;
  void Calculate() override {
    TCustomqxBarControlViewInfo::Calculate();
    TqxBarItemLinks* links = GetBarControl()->GetItemLinks();
    for (int i = 0; i < links->GetVisibleItemCount(); ++i) {
      TqxBarItemLink* link = links->VisibleItemAt(i);
      if (link->GetControl() == nullptr || link->GetItemRect().IsEmpty()) continue;
      link->GetControl()->GetViewInfo()->SetBounds(link->GetItemRect());
      AppendItemControlViewInfo(link->GetControl()->GetViewInfo());
    }
  }
};

class TTestLayoutBar : public TCustomqxBarControl {
  KX_CLASS(TTestLayoutBar, TCustomqxBarControl)
  TTestLayoutBar(TComponent* AOwner, bool AVertical) : TCustomqxBarControl(AOwner), Vertical(AVertical) {}
  bool IsVertical() override { return Vertical; }
  bool IsRealVertical() override { return Vertical; }
  // Stands for the main menu's toolbar when MainMenu is set.
  bool IsMainMenuBar() override { return MainMenu; }
  TqxBarKind Kind() override { return bkBarControl; }
  void DrawNonClient(HDC ADC, const TRect& ARect, bool, TColor, HBRUSH ABrush) override {
    FillRect(ADC, ARect.AsRECT(), ABrush);
  }
  bool Vertical;
  bool MainMenu = false;
  std::vector<TqxBarCloseUpReason> Closed;
  std::function<void()> OnDoHideAll;

protected:
  TCustomqxBarControlViewInfoClass GetViewInfoClass() override { return TTestLayoutViewInfo::StaticClass(); }
  int GetBeginGroupSize() override { return 0; }
  void InvalidateItemControl(TqxBarItemControl*) override { Invalidate(); }
  void CalcItemRectsDefault() override {
    TqxBarItemLinks* links = GetItemLinks();
    for (int i = 0; i < links->GetVisibleItemCount(); ++i)
      links->VisibleItemAt(i)->SetItemRect(Vertical ? TRect(0, i * 20, 40, i * 20 + 20)
                                                    : TRect(i * 40, 0, i * 40 + 40, 20));
  }
  void DoUpdate(bool ARecreateControls) override {
    if (ARecreateControls) RecreateItemControls();
    CalcItemsRect();
    CalcControls(0);
    CalcViewInfo();
  }
  void DoHideAll(TqxBarCloseUpReason AReason) override {
    Closed.push_back(AReason);
    if (OnDoHideAll) OnDoHideAll();
    TCustomqxBarControl::DoHideAll(AReason);
  }
  void Paint() override { PaintItems(); }
  void NCPaint(HDC) override { ++NCPaints; }

public:
  int NCPaints = 0;
};

// A shown bar of the given captions on AForm at ATop, its controls laid out.
TTestLayoutBar* NewTestLayoutBar(TForm* AForm, TqxBarManager* AManager,
                                 std::initializer_list<const char16_t*> ACaptions, bool AVertical = false,
                                 int ATop = 0);

class TqxBar;
class TqxBarSubItem;

// A toolbar of AManager in the top dock holding the sub-item "File", whose menu holds one button;
// shown with AShow. Answers the toolbar; AFile is the sub-item.
TqxBar* NewFileMenuBar(TqxBarManager* AManager, TqxBarSubItem*& AFile, bool AShow = true);
