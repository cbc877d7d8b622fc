#pragma once
// The list a combo item drops down: a borderless owner-draw list box whose framework parent is
// the bar window of the combo's control but which stands on screen as a top-level tool window
// owned by that bar window.
// The bar painter draws its frame; it follows the mouse like a menu, and a click chooses the entry
// and closes the whole chain of bars.

#include "platform/framework/StdCtrls.h"

class TqxBarCustomCombo;
class TqxBarPainter;

class TqxBarDropDownListBox : public TCustomListBox {
  KX_CLASS(TqxBarDropDownListBox, TCustomListBox)
  explicit TqxBarDropDownListBox(TComponent* AOwner);

  TqxBarCustomCombo* GetCombo() const { return FCombo; }
  void SetCombo(TqxBarCustomCombo* AValue) { FCombo = AValue; }
  bool GetWaitForCapture() const { return FWaitForCapture; }
  // The list holds the capture for a button still held on the combo and waits for the mouse.
  void SetWaitForCapture(bool AValue) { FWaitForCapture = AValue; }
  // The painter of the bar window that is the list's parent; nil without one.
  TqxBarPainter* GetPainter();

protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void Click() override;
  void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) override;
  void MeasureItem(int AIndex, int& AHeight) override;

private:
  int BorderSize();
  void NCPaint();
  void LButtonUp(TMessage& AMessage);

  TqxBarCustomCombo* FCombo = nullptr;
  bool FWaitForCapture = false;
};

// The height of the small system panel below drop-downs.
int qxBarSysPanelHeight();
