#pragma once
// The dialog that makes a new command of the customization dialog: its type, category, name and
// caption.

#include "bars/qxBarItem.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"

class TqxBarManager;

class TqxBarItemAddEditor : public TForm {
  KX_CLASS(TqxBarItemAddEditor, TForm)
  explicit TqxBarItemAddEditor(TComponent* AOwner);

  // The item made by OK; nil until then.
  TqxBarItem* ABarItem = nullptr;
  TqxBarManager* BarManager = nullptr;

  TLabel* LType = nullptr;
  TLabel* LCategory = nullptr;
  TLabel* LName = nullptr;
  TLabel* LCaption = nullptr;
  // The type and the category.
  TComboBox* ComboBox1 = nullptr;
  TComboBox* ComboBox2 = nullptr;
  // The name and the caption.
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TButton* BOk = nullptr;
  TButton* BCancel = nullptr;

  // Fills the lists for AManager with ACategory chosen (the first one when out of range).
  void Prepare(TqxBarManager* AManager, int ACategory);
  // The class chosen in the type list.
  TqxBarItemClass ChosenClass() const;
  void ComboBox1Click(TObject* ASender);
  // Makes the item; a name or caption it refuses is told to the user, and the dialog stays open
  // with a fresh name.
  void BOkClick(TObject* ASender);

private:
  void FormShow(TObject* ASender);
};

// The new command, or nil when the dialog was cancelled.
TqxBarItem* qxBarShowAddItemDialog(TqxBarManager* AManager, int ACategory);
