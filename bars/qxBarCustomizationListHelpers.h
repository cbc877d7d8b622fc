#pragma once
// The behaviour of the customization dialog's three lists: each helper takes over its list box's
// window procedure for as long as it lives and handles the lists' private messages, the mouse
// and the keys.

#include "bars/qxBarCustomizationPainters.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/WndMethods.h"

class TqxBar;
class TqxBarManager;
class TqxBarCustomCustomizationForm;

class TqxBarCustomizationFormListBoxHelper : public TObject {
  KX_CLASS(TqxBarCustomizationFormListBoxHelper, TObject)
  TqxBarCustomizationFormListBoxHelper(TqxBarCustomCustomizationForm* AOwner, TCustomListBox* AListBox);
  // Gives the list box its window procedure back.
  ~TqxBarCustomizationFormListBoxHelper() override;

  TqxBarManager* GetBarManager() const;
  TqxBarCustomizationFormPainterClass GetPainterClass() const;
  TCustomListBox* GetListBox() const { return FListBox; }

protected:
  // The base passes everything to the list box's own procedure.
  virtual void WndProc(TMessage& AMessage);
  void CallOldWndProc(TMessage& AMessage);
  // The row under a client point, -1 when none.
  int RowAt(int X, int Y);

  TCustomListBox* FListBox;
  TWndMethod FOldWndProc;
  TqxBarCustomCustomizationForm* FOwner;
};

class TqxBarCustomizationFormBarListHelper : public TqxBarCustomizationFormListBoxHelper {
  KX_CLASS(TqxBarCustomizationFormBarListHelper, TqxBarCustomizationFormListBoxHelper)
  TqxBarCustomizationFormBarListHelper(TqxBarCustomCustomizationForm* AOwner, TCustomListBox* AListBox);

  // The point lies on a row, less than the row height right of the row's left edge.
  bool IsCheckBoxArea(int X, int Y);

protected:
  void WndProc(TMessage& AMessage) override;

private:
  void DrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState);
  void Refill(TObject* AObject, int ARow);
  void MouseDown(TMessage& AMessage, bool ADoubleClick);
  bool KeyDown(WORD AKey);
};

class TqxBarCustomizationFormCategoryListHelper : public TqxBarCustomizationFormListBoxHelper {
  KX_CLASS(TqxBarCustomizationFormCategoryListHelper, TqxBarCustomizationFormListBoxHelper)
  TqxBarCustomizationFormCategoryListHelper(TqxBarCustomCustomizationForm* AOwner, TCustomListBox* AListBox);

protected:
  void WndProc(TMessage& AMessage) override;

private:
  void Refill();
  void DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  bool KeyDown(WORD AKey);
  void RightMouseDown(int X, int Y);

  int FDraggingCategoryIndex = -1;
};

class TqxBarCustomizationFormItemsListHelper : public TqxBarCustomizationFormListBoxHelper {
  KX_CLASS(TqxBarCustomizationFormItemsListHelper, TqxBarCustomizationFormListBoxHelper)
  TqxBarCustomizationFormItemsListHelper(TqxBarCustomCustomizationForm* AOwner, TCustomListBox* AListBox);

protected:
  void WndProc(TMessage& AMessage) override;

private:
  void Refill(TObject* AObject, int ARow);
  void MouseDown(TMessage& AMessage);
  // True when the key was used up.
  bool KeyDown(WORD AKey);
  void EraseBackground(TMessage& AMessage);
  void DrawFocusRectOn(TMessage& AMessage);
};
