/*
 * Lends an ordinary control to a drop-down editor's pop-up and takes it back out on closing. The
 * properties object names the control; NotifyInitPopup refuses one that would contain the editor,
 * PreparePopupWindow saves its state and moves it into the pop-up window, HandlePopupClosing notes
 * which inner control is active, and HandlePopupClosed sends the control home through
 * RestorePopupControl. These steps share FPrevPopupControlData, whose Control is set while a loan
 * is open. Handlers run on the way may free the editor or the control, so the moving steps watch
 * both and stop as soon as either is gone.
 */
#include "editors/kxPopupEdit.h"

#include <utility>

#include "editors/kxEditConsts.h"
#include "editors/kxEditErrors.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/TypInfo.h"

// --- the properties ----------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomPopupEditProperties) {}

// The setters run after the base constructor, so these values replace whatever it chose. They
// repeat the defaults declared for TkxPopupEditProperties below (200 high, 250 wide, at least 100
// by 100); change both places together.
TkxCustomPopupEditProperties::TkxCustomPopupEditProperties(TPersistent* AOwner)
    : TkxCustomDropDownEditProperties(AOwner) {
  SetPopupAutoSize(true);
  SetPopupHeight(200);
  SetPopupMinHeight(100);
  SetPopupMinWidth(100);
  SetPopupSizeable(true);
  SetPopupWidth(250);
}

TkxCustomEditClass TkxCustomPopupEditProperties::GetContainerClass() const { return TkxPopupEdit::StaticClass(); }

TkxCustomEditPopupWindowClass TkxCustomPopupEditProperties::PopupWindowClass() const {
  return TkxPopupEditPopupWindow::StaticClass();
}

// The free notificator follows the control held here, so the old one is dropped before the new one
// is added. Setting the same control again returns early and leaves the subscription as it is.
void TkxCustomPopupEditProperties::SetPopupControl(TControl* AValue) {
  if (FPopupControl == AValue) return;
  if (FPopupControl) GetFreeNotificator()->RemoveSender(FPopupControl);
  FPopupControl = AValue;
  if (FPopupControl) GetFreeNotificator()->AddSender(FPopupControl);
}

// Clears the field directly instead of calling SetPopupControl, so nothing is asked of the
// notificator about the component being forgotten.
void TkxCustomPopupEditProperties::ForgetImageList(TComponent* AComponent) {
  inherited::ForgetImageList(AComponent);
  if (AComponent && AComponent == FPopupControl) FPopupControl = nullptr;
}

// A source of another properties class has no pop-up control to give, and the current one then
// stays. The control itself is shared, not duplicated; going through the setter subscribes this
// object to its freeing as well.
void TkxCustomPopupEditProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  inherited::CopyFrom(AProperties);
  if (auto* source = dynamic_cast<TkxCustomPopupEditProperties*>(AProperties))
    SetPopupControl(source->GetPopupControl());
}

KX_CLASS_INFO(TkxPopupEditProperties) {
  using P = TkxPopupEditProperties;
  C.Property(u"PopupControl", &P::GetPopupControl, &P::SetPopupControl);
  C.Property(u"PopupAutoSize", &P::GetPopupAutoSize, &P::SetPopupAutoSize).Default(true);
  C.Property(u"PopupClientEdge", &P::GetPopupClientEdge, &P::SetPopupClientEdge).Default(false);
  C.Property(u"PopupHeight", &P::GetPopupHeight, &P::SetPopupHeight).Default(200);
  C.Property(u"PopupMinHeight", &P::GetPopupMinHeight, &P::SetPopupMinHeight).Default(100);
  C.Property(u"PopupMinWidth", &P::GetPopupMinWidth, &P::SetPopupMinWidth).Default(100);
  C.Property(u"PopupSizeable", &P::GetPopupSizeable, &P::SetPopupSizeable).Default(true);
  C.Property(u"PopupSysPanelStyle", &P::GetPopupSysPanelStyle, &P::SetPopupSysPanelStyle).Default(false);
  C.Property(u"PopupWidth", &P::GetPopupWidth, &P::SetPopupWidth).Default(250);
  C.Property(u"PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment).Default(taLeftJustify);
  C.Property(u"ImmediateDropDownWhenActivated", &P::GetImmediateDropDownWhenActivated,
             &P::SetImmediateDropDownWhenActivated)
      .Default(true);
  C.Property(u"ImmediateDropDownWhenKeyPressed", &P::GetImmediateDropDownWhenKeyPressed,
             &P::SetImmediateDropDownWhenKeyPressed)
      .Default(true);
  C.Property(u"AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(true);
  C.Property(u"BeepOnError", &P::GetBeepOnError, &P::SetBeepOnError).Default(false);
  C.Property(u"CaseInsensitive", &P::GetCaseInsensitive, &P::SetCaseInsensitive).Default(true);
  C.Property(u"CharCase", &P::GetCharCase, &P::SetCharCase).Default(ecNormal);
  C.Property(u"ClearKey", &P::GetClearKey, &P::SetClearKey).Default(TShortCut(0));
  C.Property(u"EchoMode", &P::GetEchoMode, &P::SetEchoMode).Default(eemNormal);
  C.Property(u"HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
  C.Property(u"IgnoreMaskBlank", &P::GetIgnoreMaskBlank, &P::SetIgnoreMaskBlank).Default(false);
  C.Property(u"ImeMode", &P::GetImeMode, &P::SetImeMode).Default(imDontCare);
  C.Property(u"IncrementalSearch", &P::GetIncrementalSearch, &P::SetIncrementalSearch).Default(true);
  C.Property(u"LookupItemsSorted", &P::GetLookupItemsSorted, &P::SetLookupItemsSorted).Default(false);
  C.Property(u"MaskKind", &P::GetMaskKind, &P::SetMaskKind).Default(emkStandard);
  C.Property(u"OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
  C.Property(u"PasswordChar", &P::GetPasswordChar, &P::SetPasswordChar).Default(WideChar(0));
  C.Property(u"UseNullString", &P::GetUseNullString, &P::SetUseNullString).Default(false);
  C.Property(u"ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
  // Properties with Stored leave the decision to a method of the class instead of comparing with
  // one fixed default.
  C.Property(u"Alignment", &P::GetAlignment, &P::SetAlignment).Stored(&P::IsAlignmentStored);
  C.Property(u"AssignedValues", &P::GetTextAssignedValues, &P::SetAssignedValues);
  C.Property(u"ButtonGlyph", &P::GetButtonGlyph, &P::SetButtonGlyph);
  C.Property(u"EditMask", &P::GetEditMask, &P::SetEditMask).Stored(&P::IsEditMaskStored);
  C.Property(u"ImeName", &P::GetImeName, &P::SetImeName);
  C.Property(u"LookupItems", &P::GetLookupItems, &P::SetLookupItems);
  C.Property(u"MaxLength", &P::GetMaxLength, &P::SetMaxLength).Stored(&P::IsMaxLengthStored);
  C.Property(u"Nullstring", &P::GetNullstring, &P::SetNullstring);
  C.Property(u"ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
  C.Property(u"UseLeftAlignmentOnEditing", &P::GetUseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing)
      .Stored(&P::IsUseLeftAlignmentOnEditingStored);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnCloseQuery", &P::GetOnCloseQuery, &P::SetOnCloseQuery);
  C.Property(u"OnCloseUp", &P::GetOnCloseUp, &P::SetOnCloseUp);
  C.Property(u"OnEditValueChanged", &P::GetOnEditValueChanged, &P::SetOnEditValueChanged);
  C.Property(u"OnInitPopup", &P::GetOnInitPopup, &P::SetOnInitPopup);
  C.Property(u"OnPopup", &P::GetOnPopup, &P::SetOnPopup);
  C.Property(u"OnValidate", &P::GetOnValidate, &P::SetOnValidate);
}

TkxPopupEditProperties::TkxPopupEditProperties(TPersistent* AOwner) : TkxCustomPopupEditProperties(AOwner) {
  // Agrees with the default of true declared for this property above.
  SetImmediateDropDownWhenActivated(true);
}

// --- the pop-up window -------------------------------------------------------------------------

KX_CLASS_INFO(TkxPopupEditPopupWindowViewInfo) {}

// ClientEdge is switched on only for the inherited drawing and put back on both the normal and the
// throwing path. With the setting at false, the border is drawn as for true and the field reads
// false again afterwards.
void TkxPopupEditPopupWindowViewInfo::DrawBorder(TkxCanvas* ACanvas, TRect& R) {
  const bool clientEdge = ClientEdge;
  ClientEdge = true;
  try {
    inherited::DrawBorder(ACanvas, R);
  } catch (...) {
    ClientEdge = clientEdge;
    throw;
  }
  ClientEdge = clientEdge;
}

KX_CLASS_INFO(TkxPopupEditPopupWindow) {}

TkxContainerViewInfoClass TkxPopupEditPopupWindow::GetViewInfoClass() const {
  return TkxPopupEditPopupWindowViewInfo::StaticClass();
}

// --- the editor --------------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomPopupEdit) {}

KX_CLASS_INFO(TkxPopupEdit) {
  using E = TkxPopupEdit;
  C.Property(u"Properties", &E::GetProperties, &E::SetProperties);
  C.Property(u"Text", &TControl::GetText, &TControl::SetText);
  C.Property(u"TextHint", &E::GetTextHint, &E::SetTextHint);
  C.Property(u"Style", &E::GetStyle, &TkxContainer::SetStyle);
  C.Property(u"StyleDisabled", &E::GetStyleDisabled, &TkxContainer::SetStyleDisabled);
  C.Property(u"StyleFocused", &E::GetStyleFocused, &TkxContainer::SetStyleFocused);
  C.Property(u"StyleHot", &E::GetStyleHot, &TkxContainer::SetStyleHot);
}

TkxCustomPopupEdit::TkxCustomPopupEdit(TComponent* AOwner) : TkxCustomDropDownEdit(AOwner) {}

TkxCustomPopupEdit::TkxCustomPopupEdit(TComponent* AOwner, bool AIsInplace)
    : TkxCustomDropDownEdit(AOwner, AIsInplace) {}

// Covers an editor destroyed while its pop-up still holds the control, which would otherwise stay
// in the pop-up window. During destruction the call reaches this class's RestorePopupControl, not
// a descendant's override.
TkxCustomPopupEdit::~TkxCustomPopupEdit() {
  if (FPrevPopupControlData.Control) RestorePopupControl();
}

// GetProperties and GetActiveProperties cast statically to this class, so an override must return
// it or a descendant.
TkxCustomEditPropertiesClass TkxCustomPopupEdit::GetPropertiesClass() const {
  return TkxCustomPopupEditProperties::StaticClass();
}

TkxCustomEditPropertiesClass TkxPopupEdit::GetPropertiesClass() const {
  return TkxPopupEditProperties::StaticClass();
}

// Walks up the editor's parents to find out whether the control contains the editor. With the
// editor on a panel and that panel as PopupControl, the first parent already matches and the error
// is raised. The check comes before the inherited call and before anything is borrowed, so a
// refused control has not been moved.
void TkxCustomPopupEdit::NotifyInitPopup() {
  if (TControl* control = GetActiveProperties()->GetPopupControl()) {
    bool circular = control == FPopupWindow || control == this;
    for (TWinControl* parent = GetParent(); parent && !circular; parent = parent->GetParent())
      circular = parent == control;
    if (circular) throw EkxEditError(kxTranslatedResString(&kxSEditPopupCircularReferencingError));
  }
  inherited::NotifyInitPopup();
}

// Null when no control is set or when it is not a windowed control and so cannot take the focus.
TWinControl* TkxCustomPopupEdit::PopupFocusTarget() {
  return dynamic_cast<TWinControl*>(GetActiveProperties()->GetPopupControl());
}

// Without a control the size is 0 by 0. With one, its current size counts, so a control that is
// already borrowed reports its stretched size.
void TkxCustomPopupEdit::PopupContentSize(TSize& ASize) {
  TControl* control = GetActiveProperties()->GetPopupControl();
  ASize = control ? TSize{control->GetWidth(), control->GetHeight()} : TSize{};
}

void TkxCustomPopupEdit::PositionPopupContent(const TRect& ARect) {
  TControl* control = GetActiveProperties()->GetPopupControl();
  if (!control) return;
  // One move: a handler of the control's resizing may free it or the editor.
  control->SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
}

void TkxCustomPopupEdit::PreparePopupWindow() {
  TControl* control = GetActiveProperties()->GetPopupControl();
  // Another control asked for while one is borrowed: the first goes home before.
  if (FPrevPopupControlData.Control && FPrevPopupControlData.Control != control) RestorePopupControl();
  // Prepared again while open (a properties change), the control is already borrowed: saving
  // again would remember the pop-up as its home.
  // Moved into the pop-up and shown, the control is sized: a handler of its resizing may free it or
  // the editor.
  detail::object_watch self(this);
  const detail::component_watch content(control);
  const auto gone = [&] { return !self.alive() || (control && !content.alive()); };
  // The state is saved before the move, since afterwards GetParent would name the pop-up. Showing
  // the control explicitly lets one that is kept hidden on its form appear here; its former
  // visibility returns on closing.
  if (control && FPopupWindow && control->GetParent() != FPopupWindow) {
    SavePopupControlData();
    control->SetParent(FPopupWindow);
    if (gone()) return;
    control->SetVisible(true);
    if (gone()) return;
  }
  inherited::PreparePopupWindow();
  // The saved alignment was read earlier, so alClient does not overwrite what RestorePopupControl
  // puts back.
  if (!gone() && control) control->SetAlign(alClient);
}

// Needs a pop-up control to be set; PreparePopupWindow checks that before calling.
void TkxCustomPopupEdit::SavePopupControlData() {
  TControl* control = GetActiveProperties()->GetPopupControl();
  FPrevPopupControlData.Control = control;
  control->FreeNotification(this);
  FPrevPopupControlData.Align = control->GetAlign();
  // A form loses its border while it is shown inside the pop-up. Its bounds are read after that,
  // and RestorePopupControl writes them back before the border returns, so both sides measure the
  // borderless form.
  if (auto* form = dynamic_cast<TCustomForm*>(control)) {
    FPrevPopupControlData.BorderStyle = form->GetBorderStyle();
    form->SetBorderStyle(bsNone);
  }
  FPrevPopupControlData.Bounds = control->GetBoundsRect();
  FPrevPopupControlData.Parent = control->GetParent();
  // The parent may be freed while its control is away; it is then not given back.
  if (FPrevPopupControlData.Parent) FPrevPopupControlData.Parent->FreeNotification(this);
  FPrevPopupControlData.Visible = control->GetVisible();
  // Forgets the active control of an earlier opening, so that its exit messages are not sent
  // again.
  FPrevPopupControlData.ActiveControl = nullptr;
}

// Records the active control while the pop-up is closing, because RestorePopupControl starts its
// chain of exits there. The notification clears the field if that control is freed in between.
void TkxCustomPopupEdit::HandlePopupClosing(TObject* ASender) {
  inherited::HandlePopupClosing(ASender);
  FPrevPopupControlData.ActiveControl = FPopupWindow->GetActiveControl();
  if (FPrevPopupControlData.ActiveControl) FPrevPopupControlData.ActiveControl->FreeNotification(this);
}

// The control goes home before the inherited handling runs, and that is skipped if a handler freed
// the editor meanwhile.
void TkxCustomPopupEdit::HandlePopupClosed(TObject* ASender) {
  detail::object_watch self(this);
  RestorePopupControl();
  if (self.alive()) inherited::HandlePopupClosed(ASender);
}

void TkxCustomPopupEdit::RestorePopupControl() {
  // Emptying the field first makes a nested call return at once: if an exit handler frees the
  // editor, its destructor finds no loan to undo.
  TControl* control = std::exchange(FPrevPopupControlData.Control, nullptr);
  // Only a borrowed control goes back: one the pop-up no longer holds is left where it is.
  if (!control || !FPopupWindow || control->GetParent() != FPopupWindow) return;
  // The controls that lose the focus with the pop-up see their exit; an OnExit may free the editor,
  // the borrowed control or a parent still to exit.
  detail::object_watch self(this);
  const detail::component_watch borrowed(control);
  TWinControl* popup = FPopupWindow;
  // Exits run from the inside out and stop below the pop-up: for an edit on a borrowed panel, the
  // edit and then the panel. The parent is read and watched before the message, since the handler
  // may free the exiting control. If the parent is gone, the chain ends but the borrowed control
  // still goes home.
  for (TWinControl* exiting = FPrevPopupControlData.ActiveControl; exiting && exiting != popup;) {
    TWinControl* parent = exiting->GetParent();
    const detail::component_watch next(parent);
    exiting->Perform(CM_EXIT);
    if (!self.alive() || !borrowed.alive()) return;
    exiting = next.alive() ? parent : nullptr;
  }
  // Each step may size the control, and a handler of its resizing may free it or the editor.
  const auto gone = [&] { return !self.alive() || !borrowed.alive(); };
  // Hidden first and shown last, so the control is not seen moving. The alignment returns before
  // the bounds, because alClient would stretch the control over its parent and override them.
  control->SetVisible(false);
  if (gone()) return;
  control->SetParent(FPrevPopupControlData.Parent);
  if (gone()) return;
  control->SetAlign(FPrevPopupControlData.Align);
  if (gone()) return;
  control->SetBoundsRect(FPrevPopupControlData.Bounds);
  if (gone()) return;
  control->SetVisible(FPrevPopupControlData.Visible);
  if (gone()) return;
  if (auto* form = dynamic_cast<TCustomForm*>(control)) form->SetBorderStyle(FPrevPopupControlData.BorderStyle);
}

// The reason is stored before the window closes, so it is already in place when the closing
// handlers run. Without a window only the reason is recorded.
void TkxCustomPopupEdit::PostClosePopup(TkxEditCloseUpReason AReason) {
  FCloseUpReason = AReason;
  FCloseUpReasonSet = true;
  if (FPopupWindow) FPopupWindow->ClosePopup();
}

// The three fields are tested separately because one component may fill two of them, as when the
// borrowed control is itself the active one. Once Control is null, RestorePopupControl has nothing
// to do.
void TkxCustomPopupEdit::HandleComponentNotification(TComponent* AComponent, TOperation AOperation) {
  if (AOperation == opRemove) {
    if (AComponent == FPrevPopupControlData.Control) FPrevPopupControlData.Control = nullptr;
    if (AComponent == FPrevPopupControlData.Parent) FPrevPopupControlData.Parent = nullptr;
    if (AComponent == FPrevPopupControlData.ActiveControl) FPrevPopupControlData.ActiveControl = nullptr;
  }
  inherited::HandleComponentNotification(AComponent, AOperation);
}
