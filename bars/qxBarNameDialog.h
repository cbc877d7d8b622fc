#pragma once
// The small dialog that names a toolbar or a category: when adding it, inserting it or renaming it.

#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"

class TqxBar;
class TqxBarManager;

class TqxBarNameEd : public TForm {
  KX_CLASS(TqxBarNameEd, TForm)
  explicit TqxBarNameEd(TComponent* AOwner);

  // 0: a toolbar, 1: a category.
  int Kind = 0;
  // Both read nil once freed (the program's timers run while the dialog waits).
  TqxBarManager* BarManager = nullptr;
  // The bar being renamed; nil otherwise.
  TqxBar* Bar = nullptr;

  TLabel* LName = nullptr;
  TEdit* EName = nullptr;
  TButton* BOK = nullptr;
  TButton* BCancel = nullptr;

  // The caption and the label for AKind and AMode (toolbar: 0 add, 1 rename; category: 0 add,
  // 1 insert, 2 rename).
  void SetKindAndMode(int AKind, int AMode);

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  void ENameChange(TObject* ASender);
  // A toolbar cannot take the caption of another bar of the manager.
  void FormCloseQuery(TObject* ASender, bool& ACanClose);
};

// Asks for a name; AName holds the first text and gets the confirmed one. False when cancelled.
bool qxBarShowNameDialog(String& AName, int AKind, int AMode, TqxBar* ABar, TqxBarManager* AManager);
