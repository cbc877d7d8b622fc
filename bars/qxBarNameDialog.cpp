/*
 * Builds a fixed-size dialog in code and runs it modally to get one name for a toolbar or a
 * category. qxBarShowNameDialog creates the form, hands it the manager and bar, sets the captions
 * and first text, and then waits in ShowModal. While it waits, each edit change switches the OK
 * button, and a close through OK is checked against the manager's other bars. The manager and bar
 * must be set before the form is shown, since the close check reads them.
 */
#include "bars/qxBarNameDialog.h"

#include "bars/qxBarDialogControls.h"

#include "bars/qxBar.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/qxResourceStrings.h"
#include "platform/rtl/Format.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarNameEd) {}

TqxBarNameEd::TqxBarNameEd(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons());
  SetClientWidth(266);
  SetClientHeight(87);
  SetColor(clBtnFace);
  SetPosition(poScreenCenter);
  LName = qxBarDialogControl<TLabel>(this, this, 8, 8, 251, 13);
  LName->SetCaption(kxTranslatedResString(&qxSBAR_TOOLBARNAME));
  LName->SetTransparent(true);
  EName = qxBarDialogControl<TEdit>(this, this, 8, 27, 251, 21);
  EName->SetOnChange(TNotifyEvent(this, &TqxBarNameEd::ENameChange));
  BOK = qxBarDialogControl<TButton>(this, this, 106, 58, 73, 23);
  BOK->SetCaption(kxTranslatedResString(&qxSBAR_DIALOGOK));
  BOK->SetDefault(true);
  BOK->SetModalResult(mrOk);
  BCancel = qxBarDialogControl<TButton>(this, this, 186, 58, 73, 23);
  BCancel->SetCaption(kxTranslatedResString(&qxSBAR_DIALOGCANCEL));
  BCancel->SetCancel(true);
  BCancel->SetModalResult(mrCancel);
  LName->SetFocusControl(EName);
  SetOnCloseQuery(TCloseQueryEvent(this, &TqxBarNameEd::FormCloseQuery));
}

// Any AKind other than 0 counts as a category. An AMode out of range falls back to the adding
// caption, so a toolbar with mode 2 reads as an add.
void TqxBarNameEd::SetKindAndMode(int AKind, int AMode) {
  Kind = AKind;
  static const PResStringRec toolbar_captions[] = {&qxSBAR_TOOLBARADD, &qxSBAR_TOOLBARRENAME};
  static const PResStringRec category_captions[] = {&qxSBAR_CATEGORYADD, &qxSBAR_CATEGORYINSERT,
                                                    &qxSBAR_CATEGORYRENAME};
  if (AKind == 0) {
    SetCaption(kxTranslatedResString(toolbar_captions[AMode == 1 ? 1 : 0]));
    LName->SetCaption(kxTranslatedResString(&qxSBAR_TOOLBARNAME));
  } else {
    SetCaption(kxTranslatedResString(category_captions[AMode >= 0 && AMode <= 2 ? AMode : 0]));
    LName->SetCaption(kxTranslatedResString(&qxSBAR_CATEGORYNAME));
  }
}

void TqxBarNameEd::Notification(TComponent* AComponent, TOperation AOperation) {
  TForm::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  // Only the pointers are compared and dropped. The notice comes because qxBarShowNameDialog
  // registers the dialog with FreeNotification on both objects.
  if (AComponent == BarManager) BarManager = nullptr;
  if (AComponent == Bar) Bar = nullptr;
}

void TqxBarNameEd::ENameChange(TObject*) { BOK->SetEnabled(!EName->GetText().empty()); }

void TqxBarNameEd::FormCloseQuery(TObject*, bool& ACanClose) {
  // Cancelling, naming a category and having no manager all skip the duplicate check, so the close
  // goes ahead.
  if (GetModalResult() != mrOk || Kind != 0 || BarManager == nullptr) return;
  const String name = EName->GetText();
  TqxBar* other = BarManager->BarByCaption(name);
  // Finding the bar being renamed is no clash, so a rename can be confirmed with its caption
  // unchanged.
  if (other == nullptr || other == Bar) return;
  qxBarMessageBox(Format(kxTranslatedResString(&qxSBAR_TOOLBAREXISTS), {name}), MB_ICONERROR);
  ACanClose = false;
}

bool qxBarShowNameDialog(String& AName, int AKind, int AMode, TqxBar* ABar, TqxBarManager* AManager) {
  TqxBarNameEd* dialog = NewObject<TqxBarNameEd>(nullptr);
  // Frees the dialog on each way out, exceptions included, and only after the text has been copied
  // to AName.
  struct Release {
    TqxBarNameEd* Dialog;
    ~Release() { Dialog->Free(); }
  } release{dialog};
  dialog->SetParentWindow(GetActiveWindow());
  if (AManager != nullptr) {
    dialog->GetFont()->SetName(AManager->GetFont()->GetName());
    dialog->GetFont()->SetCharset(AManager->GetFont()->GetCharset());
  }
  dialog->BarManager = AManager;
  dialog->Bar = ABar;
  if (AManager != nullptr) AManager->FreeNotification(dialog);
  if (ABar != nullptr) ABar->FreeNotification(dialog);
  dialog->SetKindAndMode(AKind, AMode);
  dialog->EName->SetText(AName);
  // Sets the button for the first text directly, so an empty name starts with OK disabled without
  // relying on a change event.
  dialog->BOK->SetEnabled(!AName.empty());
  // The edit comes first in the tab order: it has the focus when the dialog shows.
  dialog->EName->SetTabOrder(0);
  if (dialog->ShowModal() != mrOk) return false;
  AName = dialog->EName->GetText();
  return true;
}
