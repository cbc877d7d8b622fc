/*
 * Builds the add-item dialog in code, fills it from a bar manager and the item class registry, and
 * creates the chosen item on OK. qxBarShowAddItemDialog runs the sequence: construct, Prepare,
 * ShowModal, then read ABarItem before the dialog is freed. Both lists keep the order of their
 * source, so a list index serves directly as the registry or category index.
 */
#include "bars/qxBarAddItemDialog.h"

#include "bars/qxBarDialogControls.h"

#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarItemList.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "foundation/kxClassesBases.h"

KX_CLASS_INFO(TqxBarItemAddEditor) {}

namespace {

TLabel* add_item_label(TWinControl* AParent, int Y, const String& ACaption) {
  auto* label = qxBarDialogControl<TLabel>(AParent, AParent, 8, Y, 47, 13);
  label->SetCaption(ACaption);
  return label;
}

} // namespace

TqxBarItemAddEditor::TqxBarItemAddEditor(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"Add New StravoBars Item");
  SetBorderStyle(bsDialog);
  SetClientWidth(263);
  SetClientHeight(150);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  // The rows are 28 apart, and each label starts four below the top of its field: 12 beside 8, 40
  // beside 36, and so on.
  LType = add_item_label(this, 12, u"Type:");
  LCategory = add_item_label(this, 40, u"Category:");
  LName = add_item_label(this, 68, u"Name:");
  LCaption = add_item_label(this, 96, u"Caption:");
  ComboBox1 = qxBarDialogControl<TComboBox>(this, this, 62, 8, 194, 21);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->SetDropDownCount(100);
  ComboBox1->SetOnClick(TNotifyEvent(this, &TqxBarItemAddEditor::ComboBox1Click));
  ComboBox2 = qxBarDialogControl<TComboBox>(this, this, 62, 36, 194, 21);
  ComboBox2->SetStyle(csDropDownList);
  Edit1 = qxBarDialogControl<TEdit>(this, this, 62, 64, 194, 21);
  Edit2 = qxBarDialogControl<TEdit>(this, this, 62, 92, 194, 21);
  Edit2->SetText(u"New Item");
  BOk = qxBarDialogControl<TButton>(this, this, 100, 122, 75, 23);
  BOk->SetCaption(u"OK");
  BOk->SetDefault(true);
  BOk->SetModalResult(mrOk);
  BOk->SetOnClick(TNotifyEvent(this, &TqxBarItemAddEditor::BOkClick));
  BCancel = qxBarDialogControl<TButton>(this, this, 184, 122, 75, 23);
  BCancel->SetCaption(u"Cancel");
  BCancel->SetCancel(true);
  BCancel->SetModalResult(mrCancel);
  ComboBox1->SetTabOrder(0);
  SetOnShow(TNotifyEvent(this, &TqxBarItemAddEditor::FormShow));
}

void TqxBarItemAddEditor::Prepare(TqxBarManager* AManager, int ACategory) {
  // Set first, because ComboBox1Click below suggests no name without it.
  BarManager = AManager;
  // It speaks in the customization dialog's font.
  if (TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm()) GetFont()->Assign(form->GetFont());
  TqxBarManagerCategories* categories = AManager->GetCategories();
  ComboBox2->GetItems()->Clear();
  for (int i = 0; i < categories->GetCount(); ++i) ComboBox2->GetItems()->Add(categories->Get(i));
  ComboBox2->SetItemIndex(ACategory >= 0 && ACategory < categories->GetCount() ? ACategory : 0);
  ComboBox1->GetItems()->Clear();
  if (TqxBarItemList* registry = qxBarItemClassRegistry())
    for (int i = 0; i < registry->VisibleItemCount(); ++i)
      ComboBox1->GetItems()->Add(registry->VisibleItemClassAt(i)->ClassName());
  ComboBox1->SetItemIndex(0);
  // Called directly so that the name field holds a suggestion for the first class before the
  // dialog shows.
  ComboBox1Click(ComboBox1);
}

TqxBarItemClass TqxBarItemAddEditor::ChosenClass() const {
  TqxBarItemList* registry = qxBarItemClassRegistry();
  const int index = ComboBox1->GetItemIndex();
  // The registry is asked afresh, so the index is right only while its visible classes keep the
  // order they had in Prepare.
  if (registry == nullptr || index < 0 || index >= registry->VisibleItemCount()) return nullptr;
  return registry->VisibleItemClassAt(index);
}

void TqxBarItemAddEditor::ComboBox1Click(TObject*) {
  // Choosing another type replaces whatever name was typed; without a class or a manager the name
  // stays.
  if (TqxBarItemClass item_class = ChosenClass(); item_class && BarManager != nullptr)
    Edit1->SetText(BarManager->GetUniqueItemName(item_class));
}

void TqxBarItemAddEditor::BOkClick(TObject*) {
  TqxBarItemClass item_class = ChosenClass();
  if (!item_class || BarManager == nullptr) return;
  // The item is created for the manager's owner, not for the dialog, so it outlives the dialog.
  TqxBarItem* item = item_class.Create(BarManager->GetOwner());
  try {
    item->SetName(Edit1->GetText());
    item->SetCategory(ComboBox2->GetItemIndex());
    item->SetCaption(Edit2->GetText());
  } catch (...) {
    // A refused name (invalid or taken) gives way to a fresh one; the rest stays as typed.
    item->Free();
    ComboBox1Click(ComboBox1);
    // Takes back the OK button's mrOk, which would otherwise end ShowModal.
    SetModalResult(mrNone);
    return;
  }
  // Reached only when all three setters have succeeded, so a freed item is never handed out.
  ABarItem = item;
}

void TqxBarItemAddEditor::FormShow(TObject*) {
  if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
}

TqxBarItem* qxBarShowAddItemDialog(TqxBarManager* AManager, int ACategory) {
  if (AManager == nullptr) return nullptr;
  TqxBarItemAddEditor* dialog = NewObject<TqxBarItemAddEditor>(nullptr);
  // Frees the dialog on every way out, including an exception from Prepare or ShowModal. The
  // return value is worked out before the destructor runs, so ABarItem is still readable there.
  struct Release {
    TqxBarItemAddEditor* Dialog;
    ~Release() { Dialog->Free(); }
  } release{dialog};
  dialog->Prepare(AManager, ACategory);
  return dialog->ShowModal() == mrOk ? dialog->ABarItem : nullptr;
}
