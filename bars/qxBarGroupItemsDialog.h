#pragma once
// The dialog that picks the items and groups to put into a group: the other groups, then each
// category's items, in one multi-select list.

#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Lists.h"
#include "platform/framework/StdCtrls.h"

class TqxBarGroup;

class TfrmAddGroupItems : public TForm {
  KX_CLASS(TfrmAddGroupItems, TForm)
  explicit TfrmAddGroupItems(TComponent* AOwner);
  ~TfrmAddGroupItems() override;

  TPanel* pnlLeft = nullptr;
  TPanel* pnlTop = nullptr;
  TPanel* pnlRight = nullptr;
  TPanel* pnlBottom = nullptr;
  TListBox* lbGroupItems = nullptr;
  TButton* btnOk = nullptr;
  TButton* btnCancel = nullptr;
  // Receives the objects of the chosen rows when the dialog closes with OK.
  TList* GroupItems = nullptr;

  // Fills the list for AGroup: its manager's other groups, then the items category by category.
  void SetGroup(TqxBarGroup* AValue);
  void lbGroupItemsDrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState);
  void lbGroupItemsMeasureItem(TWinControl* AControl, int AIndex, int& AHeight);

private:
  void FormCreate(TObject* ASender);
  void FormDestroy(TObject* ASender);
  void FormCloseQuery(TObject* ASender, bool& ACanClose);
  // The rows paint the whole list themselves: erasing first would only flicker.
  void ListBoxWndProc(TMessage& AMessage);

  TqxBarGroup* FGroup = nullptr;
  TWndMethod PrevListBoxWndProc;
};

// Lets the user choose members for AGroup; the chosen ones are appended to AList. True on OK.
bool qxBarShowAddGroupItemsDialog(TqxBarGroup* AGroup, TList* AList);
