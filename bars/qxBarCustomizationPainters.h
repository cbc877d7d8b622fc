#pragma once
// How the customization dialog draws its commands list: each command as it would look in a menu
// (a glyph strip, the caption, a drop-down or sub-menu arrow; edit-like items a caption and a value
// box), in the look of the manager's bar painter. The painters hold no state: one object of each
// class serves every list. The small button that drops down the dialog's categories and commands
// menus at design time lives here too.

#include "bars/qxBarItem.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"

class TqxBarPopupMenu;
class TqxCustomBarEdit;

class TqxBarCustomizationFormPainter : public TObject {
  KX_CLASS(TqxBarCustomizationFormPainter, TObject)
  TqxBarCustomizationFormPainter() = default;

  // The row's parts: the glyph strip as wide as the row is high, the caption from 5 pixels after
  // it, and the arrow area after the caption (13 pixels for a drop-down button, none otherwise).
  // An edit-like row: its caption cell, then the value box (ARect.Left moves past each part).
  virtual void DrawEditCaption(TCanvas* ACanvas, TRect& ARect, bool ASelected, TqxBarItem* AItem);
  virtual void DrawEditBorder(TCanvas* ACanvas, TRect& ARect, bool ASelected, TqxBarItem* AItem);
  virtual void DrawEditValueArea(TCanvas* ACanvas, TRect ARect, bool ADrawArrowButton, bool ASelected,
                                 TqxBarItem* AItem);
  virtual void DrawEditCaptionText(TCanvas* ACanvas, TRect& ARect, bool ASelected, TqxBarItem* AItem,
                                   const String& AText);
  virtual void DrawEditValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected, TqxBarItem* AItem);
  virtual void CalcItemRowRects(TqxBarItem* AItem, const TRect& R, TRect& AArrowRect, TRect& ATextRect,
                                TRect& ASideStripRect);
  virtual void DrawDropDownPart(TCanvas* ACanvas, TRect ARect, bool ASelected, TqxBarItem* AItem);
  virtual void DrawRowBackground(TCanvas* ACanvas, TqxBarItem* AItem, bool ASelected, const TRect& AArrowRect,
                                 const TRect& ATextRect, const TRect& ASideStripRect);
  virtual void DrawRowGlyph(TCanvas* ACanvas, const TRect& ARect, bool ASelected, TqxBarItem* AItem);
  virtual void DrawSubMenuArrow(TCanvas* ACanvas, int X, int Y, bool ASelected);
  // A command row: background, glyph, caption and the arrow where the item needs one.
  virtual void DrawButtonOrSubItem(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem, const String& ACaption,
                                   bool ASelected);
  virtual void DrawCheckBox(TCanvas* ACanvas, TRect R, bool AChecked, bool AEnabled);
  virtual void DrawComboBoxButton(TCanvas* ACanvas, TqxBarItem* AItem, TRect ARect, bool ASelected);
  // A caption cell, then (while room is left) the value box with the drop-down button of a combo.
  virtual void DrawEdit(TCanvas* ACanvas, TRect ARect, TqxCustomBarEdit* AItem, bool ASelected,
                        bool ADrawArrowButton);
  virtual void DrawFocusedRect(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem);
  virtual TColor BrushColors(bool ASelected, TqxBarItem* AItem);
  virtual TColor FontColors(bool ASelected);
  virtual TColor GetButtonColor(TqxBarItem* AItem, bool ASelected);
  virtual TColor SideStripColor(bool ASelected, TqxBarItem* AItem);
  virtual int GetBarButtonHeight() { return 22; }
  virtual int GetComboBoxButtonWidth() { return 12; }

  // The item shows an arrow after its caption: a drop-down button, or an item that opens a menu.
  static bool ItemNeedsArrow(TqxBarItem* AItem);
  // The caption a row shows: a container that lists its entries inline shows it in parentheses.
  static String RowCaption(TqxBarItem* AItem, const String& ACaption);
  static bool ItemHasGlyph(TqxBarItem* AItem);
};

class TqxBarCustomizationFormStandardPainter : public TqxBarCustomizationFormPainter {
  KX_CLASS(TqxBarCustomizationFormStandardPainter, TqxBarCustomizationFormPainter)
  using TqxBarCustomizationFormPainter::TqxBarCustomizationFormPainter;
  void DrawFocusedRect(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem) override;
};

class TqxBarCustomizationFormFlatPainter : public TqxBarCustomizationFormPainter {
  KX_CLASS(TqxBarCustomizationFormFlatPainter, TqxBarCustomizationFormPainter)
  using TqxBarCustomizationFormPainter::TqxBarCustomizationFormPainter;
  void DrawButtonOrSubItem(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem, const String& ACaption,
                           bool ASelected) override;
  void DrawDropDownPart(TCanvas* ACanvas, TRect ARect, bool ASelected, TqxBarItem* AItem) override;
  void DrawRowGlyph(TCanvas* ACanvas, const TRect& ARect, bool ASelected, TqxBarItem* AItem) override;
  void DrawFocusedRect(TCanvas*, const TRect&, TqxBarItem*) override {}
  void DrawEditBorder(TCanvas* ACanvas, TRect& ARect, bool ASelected, TqxBarItem* AItem) override;
  void DrawEditCaptionText(TCanvas* ACanvas, TRect& ARect, bool ASelected, TqxBarItem* AItem,
                           const String& AText) override;
  void DrawComboBoxButton(TCanvas* ACanvas, TqxBarItem* AItem, TRect ARect, bool ASelected) override;
  TColor BrushColors(bool ASelected, TqxBarItem* AItem) override;
  TColor FontColors(bool ASelected) override;
  TColor SideStripColor(bool ASelected, TqxBarItem* AItem) override;

protected:
  // The frame around a selected part.
  virtual void FrameSelection(HDC DC, const TRect& R);
  // The frame around an unselected drop-down part.
  virtual void FrameNormal(HDC DC, const TRect& R);
};

class TqxBarCustomizationFormOffice11Painter : public TqxBarCustomizationFormFlatPainter {
  KX_CLASS(TqxBarCustomizationFormOffice11Painter, TqxBarCustomizationFormFlatPainter)
  using TqxBarCustomizationFormFlatPainter::TqxBarCustomizationFormFlatPainter;
  void DrawRowBackground(TCanvas* ACanvas, TqxBarItem* AItem, bool ASelected, const TRect& AArrowRect,
                         const TRect& ATextRect, const TRect& ASideStripRect) override;
  TColor BrushColors(bool ASelected, TqxBarItem* AItem) override;
  TColor FontColors(bool ASelected) override;
  TColor GetButtonColor(TqxBarItem* AItem, bool ASelected) override;

protected:
  void FrameSelection(HDC DC, const TRect& R) override;
  void FrameNormal(HDC DC, const TRect& R) override;
};

// The list painter of the visual-style bars. Without visual styles its themed parts fall back
// to the base drawing.
class TqxBarCustomizationFormXPPainter : public TqxBarCustomizationFormPainter {
  KX_CLASS(TqxBarCustomizationFormXPPainter, TqxBarCustomizationFormPainter)
  using TqxBarCustomizationFormPainter::TqxBarCustomizationFormPainter;
  // Starts after the glyph strip, unless the item is an edit or has a glyph.
  void DrawFocusedRect(TCanvas* ACanvas, const TRect& ARect, TqxBarItem* AItem) override;
  int GetComboBoxButtonWidth() override { return 13; }
};

using TqxBarCustomizationFormPainterClass = TClassOf<TqxBarCustomizationFormPainter>;

// The one object of APainterClass.
TqxBarCustomizationFormPainter* qxBarCustomizationFormPainter(TqxBarCustomizationFormPainterClass APainterClass);

// A flat button that drops its menu down below itself while it is down.
class TCheckableButton : public TGraphicControl {
  KX_CLASS(TCheckableButton, TGraphicControl)
  explicit TCheckableButton(TComponent* AOwner);
  ~TCheckableButton() override;

  // Starts 5 pixels right of AControl; the right edge stays.
  void AdjustWithControl(TControl* AControl);
  bool GetDown() const { return FDown; }
  // Going down pops the menu up at the button's bottom-left corner.
  void SetDown(bool AValue);
  TqxBarPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TqxBarPopupMenu* AValue);

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  void MenuCloseUp(TObject* ASender);
  bool CursorInside();

  bool FDown = false;
  TqxBarPopupMenu* FDropDownMenu = nullptr;
  // The press that closed the menu lies on the button: it must not open it again.
  bool LButtonDown = false;
};
