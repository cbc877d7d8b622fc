#pragma once
// The scroll bars and the size grip a library control lays along its client bounds. A bar keeps
// what its control asked for as pending data until the control has settled which bars show.

#include "controls/kxControlsBase.h"
#include "controls/kxScrollBar.h"

struct TkxScrollBarData {
  int Min = 0;
  int Max = 0;
  int Position = 0;
  int PageSize = 0;
  TScrollBarInc SmallChange = 1;
  TScrollBarInc LargeChange = 1;
  bool Enabled = false;
  bool Visible = false;
  bool AllowShow = false;
  bool AllowHide = false;
};

class TkxControlScrollBar : public TkxScrollBar {
  KX_CLASS(TkxControlScrollBar, TkxScrollBar)
  explicit TkxControlScrollBar(TComponent* AOwner);
  ~TkxControlScrollBar() override;

  // Moves the pending data into the bar.
  void ApplyData();
  TkxScrollBarData Data;
  // The control shows or hides its bars with its own showing.
  using TWinControl::UpdateControlState;

protected:
  void DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R) override;
  void WndProc(TMessage& AMessage) override;
  // Whatever is asked, the bar goes to the top of its siblings.
  void SetZOrder(bool ATopMost) override;
  virtual void FocusParent();
};

class TkxSizeGrip : public TCustomControl {
  KX_CLASS(TkxSizeGrip, TCustomControl)
  explicit TkxSizeGrip(TComponent* AOwner);
  ~TkxSizeGrip() override;
  TkxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel; }
  using TWinControl::UpdateControlState;

protected:
  void Paint() override;
  void SetZOrder(bool ATopMost) override;

private:
  void HandleLookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  void WMEraseBkgnd(TWMEraseBkgnd& AMessage);
  TkxLookAndFeel* FLookAndFeel = nullptr;
};

// The private message that makes a control size its bars from the system metrics.
constexpr UINT kxUpdateScrollBarsSizesMessage = 0x8065;
