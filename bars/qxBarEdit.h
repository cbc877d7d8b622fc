#pragma once
// Items that host an editor window in their controls (window items), and the edit item.
// They are not clicked: they take the focus.

#include "bars/qxBarItem.h"
#include "platform/framework/Controls.h"

class TqxBarWinControl;

class TqxBarWindowItem : public TqxBarItem {
  KX_CLASS(TqxBarWindowItem, TqxBarItem)
  using TqxBarItem::TqxBarItem;
  bool AcceptsClick() override { return false; }
  // On a vertical bar the links show a button instead of the editor.
  TqxBarItemControlClass GetControlClass(bool AIsVertical) override;

  virtual String GetText() const { return FText; }
  // A different text repaints the controls, fires OnChange and repaints them again.
  virtual void SetText(const String& AValue);
  // The text of the current link's control while one is current, else Text.
  String GetCurText();
  void SetCurText(const String& AValue);
  // The first link whose control is active; nil when none.
  TqxBarItemLink* GetCurItemLink() const;
  // The current link while its control is a window control holding the focus.
  TqxBarItemLink* GetFocusedItemLink() const;
  // The current link's window control; nil when none.
  TqxBarWinControl* CurWinControl() const;
  // Gives the focus to the first link whose control is a window control (on a visible bar with
  // ACheckBarControlVisibility).
  virtual void SetFocus(bool ACheckBarControlVisibility = false);
  bool GetEmptyWindow() const { return FEmptyWindow; }

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TNotifyEvent& GetOnCurChange() const { return FOnCurChange; }
  void SetOnCurChange(const TNotifyEvent& AValue) { FOnCurChange = AValue; }
  const TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  void SetOnEnter(const TNotifyEvent& AValue) { FOnEnter = AValue; }
  const TNotifyEvent& GetOnExit() const { return FOnExit; }
  void SetOnExit(const TNotifyEvent& AValue) { FOnExit = AValue; }
  const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(const TKeyEvent& AValue) { FOnKeyDown = AValue; }
  const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(const TKeyPressEvent& AValue) { FOnKeyPress = AValue; }
  const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(const TKeyEvent& AValue) { FOnKeyUp = AValue; }

  // The events the window controls raise, each only when assigned.
  virtual void DoCurChange();
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(WORD& AKey, TShiftState AShift);
  virtual void KeyPress(char16_t& AKey);
  virtual void KeyUp(WORD& AKey, TShiftState AShift);

protected:
  // OnChange, not while loading.
  virtual void DoChange();
  void TextChanged();

  bool FEmptyWindow = false;
  String FText;

private:
  TNotifyEvent FOnChange;
  TNotifyEvent FOnCurChange;
  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;
  TKeyEvent FOnKeyDown;
  TKeyPressEvent FOnKeyPress;
  TKeyEvent FOnKeyUp;
};

// Two style slots: the item's and its edit area's.
class TqxCustomBarEdit : public TqxBarWindowItem {
  KX_CLASS(TqxCustomBarEdit, TqxBarWindowItem)
  explicit TqxCustomBarEdit(TComponent* AOwner) : TqxBarWindowItem(AOwner) {
    CreateStylesData(2);
    SetWidth(100);
  }
  TkxStyle* GetStyleEdit() const { return GetStylesData()->GetStyle(1); }
  void SetStyleEdit(TkxStyle* AValue) { GetStylesData()->SetStyle(1, AValue); }
  // On a toolbar only with ShowCaption.
  bool CanSelectByAccelerator(TqxBarItemLink* ALink) override;
  // A caption cell and a value box.
  void DrawCustomizationRow(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                            TqxBarCustomizationFormPainter* APainter) override;

protected:
  // The glyph is cleared before the first state is read; the reads after it (an inherited form's)
  // keep what the first gave.
  void ReadState(TReader* AReader) override;

private:
  bool FGlyphLoaded = false;
};

class TqxBarEdit : public TqxCustomBarEdit {
  KX_CLASS(TqxBarEdit, TqxCustomBarEdit)
  using TqxCustomBarEdit::TqxCustomBarEdit;
  int GetMaxLength() const { return FMaxLength; }
  // Negative lengths become 0.
  void SetMaxLength(int AValue) { FMaxLength = AValue < 0 ? 0 : AValue; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  // The field of AControl (which shows ALink) while it draws its text itself, inside ARect on
  // ACanvas, whose brush and font carry the field's colours: the painter's plain text.
  virtual void DrawInterior(TqxBarItemControl* AControl, TCanvas* ACanvas, TqxBarItemLink* ALink,
                            const TRect& ARect);

private:
  int FMaxLength = 0;
  bool FReadOnly = false;
};
