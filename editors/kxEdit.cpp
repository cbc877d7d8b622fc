/*
 * Runs the life of the base editor: it builds the properties, the inner edit, the data binding and
 * a timer, links them, and takes them apart again. The properties come first, because the style
 * and view info classes are asked of them. Their changes reach ApplyPropertiesChange through a
 * hook on the editor's own properties or, with a repository item, through its listener call, and
 * end in a refresh. The hook is off while the editor is read. Routines for messages, variants and
 * drawing follow, and the unit's start and end make and free the shared style controller.
 */
#include "editors/kxEdit.h"

#include <utility>

#include "controls/kxControlsRoutines.h"
#include "editors/kxContainerPopupWindows.h"
#include "editors/kxEditConsts.h"
#include "controls/kxControlsScrollBars.h"
#include "foundation/kxClassesTimer.h"
#include "platform/framework/Forms.h"
#include "editors/kxVariants.h"
#include "foundation/kxGraphicsCanvas.h"

namespace {

TkxRegisteredClasses* edit_properties_registry = nullptr;
TkxEditStyleController* default_edit_style_controller = nullptr;
// Read by the next editor's constructor: class references create editors with an owner only.
bool next_edit_in_place = false;

} // namespace

KX_CLASS_INFO(TkxCustomEditContainer) {}

// --- TkxCustomEdit: life ---------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomEdit) {
  C.Message(WM_COPY, &TkxCustomEdit::HandleWmCopy);
  C.Message(WM_CUT, &TkxCustomEdit::HandleWmCut);
  C.Message(WM_PASTE, &TkxCustomEdit::HandleWmPaste);
  C.Message(CM_ENTER, &TkxCustomEdit::HandleCmEnter);
  C.Message(CM_DIALOGCHAR, &TkxCustomEdit::HandleCmDialogChar);
  C.Message(CM_WANTSPECIALKEY, &TkxCustomEdit::HandleCmWantSpecialKey);
  // The editor streams its size itself, as far as the automatic size leaves it.
  C.Property(u"AutoSize", &TkxCustomEdit::GetAutoSize, &TkxCustomEdit::SetAutoSize).Default(true);
  C.Property(u"Width", &TControl::GetWidth, &TControl::SetWidth).Stored(false);
  C.Property(u"Height", &TControl::GetHeight, &TControl::SetHeight).Stored(false);
  C.Message(CM_HINTSHOW, &TkxCustomEdit::HandleCmHintShow);
  C.Message(CM_SHOWINGCHANGED, &TkxCustomEdit::HandleCmShowingChanged);
}

// The flag is read and cleared in one step, so an editor created during this one's construction
// does not turn in-place too.
TkxCustomEdit::TkxCustomEdit(TComponent* AOwner)
    : TkxCustomEditContainer(AOwner), FIsInplace(std::exchange(next_edit_in_place, false)) {}

TkxCustomEdit::TkxCustomEdit(TComponent* AOwner, bool AIsInplace)
    : TkxCustomEditContainer(AOwner), FIsInplace(AIsInplace) {}

TkxCustomEdit* kxCreateInplaceEdit(TkxCustomEditClass AClass, TComponent* AOwner) {
  next_edit_in_place = true;
  // The flag is cleared on both ways out. A creation that fails before the constructor reads it
  // would otherwise turn the next ordinary editor in-place.
  try {
    TkxCustomEdit* edit = AClass.Create(AOwner);
    next_edit_in_place = false;
    return edit;
  } catch (...) {
    next_edit_in_place = false;
    throw;
  }
}

void TkxCustomEdit::AfterConstruction() {
  // Comes before the inherited call, because GetStyleClass and GetViewInfoClass read FProperties
  // without a null test.
  FProperties = GetPropertiesClass().Create(static_cast<TPersistent*>(this));
  inherited::AfterConstruction();
  FControlStyle.Include(csActionClient);
  FIsCreating = true;
  FNeedFocusOnClick = true;
  try {
    InitializeEdit();
  } catch (...) {
    FIsCreating = false;
    throw;
  }
  FIsCreating = false;
  if (HandleAllocated()) ShortRefreshContainer(false);
}

void TkxCustomEdit::InitializeEdit() {
  FChangeEventsCatcher = NewObject<TkxEditChangeEventsCatcher>(this);
  // The properties already stand: the styles were made of their style class.
  InitializeContentParams();
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csSetCaption);
  SetTabStop(true);
  CreateInnerEdit(FInnerEdit);
  if (FInnerEdit) {
    InitializeInnerEdit();
    SetInnerControl(FInnerEdit->GetControl());
  }
  // Comes after InitializeInnerEdit, which makes the inner control a child, so that the walk
  // reaches it.
  MarkReplicatable(this);
  FDataBinding = GetDataBindingClass().Create(this);
  FAutoSize = !IsInplace();
  FCaptureButtonVisibleIndex = -1;
  FEditValue = Null();
  FLockValidate = 0;
  FUpdate = false;
  // The hook waits for FDataBinding, which ApplyPropertiesChange asks whether the value can be
  // modified.
  HookPropertiesChanged(true);
  // An in-place editor takes all keys and the arrows itself. It asks for Tab only when there is no
  // inner edit class.
  if (IsInplace()) {
    TkxKeys keys = GetKeys();
    keys.Include(kAll);
    keys.Include(kArrows);
    if (!GetInnerEditClass()) keys.Include(kTab);
    SetKeys(keys);
  }
  // Made switched off. DoubleClickTimerHandler switches it off again at the first tick, so a start
  // gives one tick.
  FDblClickTimer = kxNewTimer(kxDoubleClickTime(), false,
                              TNotifyEvent(this, &TkxCustomEdit::DoubleClickTimerHandler));
  if (!IsInplace()) FProperties->SetIDefaultValuesProvider(FDataBinding->GetIDefaultValuesProvider());
  GetViewInfo()->SetEdit(this);
  // Tells the first SetParent to apply the properties and show the value.
  FIsJustCreated = true;
}

void TkxCustomEdit::CreateInnerEdit(IkxCustomInnerEdit*& AInnerEdit) {
  // Stays null when the class gives no inner edit, or when the control offers neither interface. A
  // helper provider is asked first, so a control with both interfaces works through its helper.
  AInnerEdit = nullptr;
  TClassOf<TWinControl> innerEditClass = GetInnerEditClass();
  if (!innerEditClass) return;
  TWinControl* control = innerEditClass.Create(static_cast<TComponent*>(this));
  if (auto* provider = dynamic_cast<IkxInnerEditHelperProvider*>(control))
    AInnerEdit = provider->GetHelper();
  else
    AInnerEdit = dynamic_cast<IkxCustomInnerEdit*>(control);
}

void TkxCustomEdit::InitializeInnerEdit() {
  FInnerEdit->SetParent(this);
  if (GetActiveProperties()->InnerEditReportsChanges())
    FInnerEdit->SetOnChange(TNotifyEvent(this, &TkxCustomEdit::InnerEditChanged));
  FInnerEdit->GetControl()->SetParentShowHint(false);
}

void TkxCustomEdit::MarkReplicatable(TControl* AControl) {
  // The style is changed in a copy, so it must be set back. Children are marked too, down to the
  // last level.
  TControlStyle style = AControl->GetControlStyle();
  style.Include(csReplicatable);
  AControl->SetControlStyle(style);
  if (auto* parent = dynamic_cast<TWinControl*>(AControl))
    for (int i = 0; i < parent->GetControlCount(); ++i) MarkReplicatable(parent->GetControl(i));
}

void TkxCustomEdit::BeforeDestruction() {
  FreeAndNil(FDblClickTimer);
  if (FRepositoryItem) FRepositoryItem->RemoveListener(this);
  inherited::BeforeDestruction();
}

TkxCustomEdit::~TkxCustomEdit() {
  // The inner edit goes with the components the editor owns, after this part: it must not call
  // back into it.
  if (FInnerEdit) {
    FInnerEdit->SetOnChange({});
    FInnerEdit = nullptr;
  }
  if (FProperties) {
    // Both links are cut before FDataBinding is freed below, since the provider comes from it.
    FProperties->SetOnPropertiesChanged({});
    if (!IsInplace()) FProperties->SetIDefaultValuesProvider(nullptr);
  }
  FreeAndNil(FDataBinding);
  FPrevModifiedList.clear();
  FreeAndNil(FProperties);
  FreeAndNil(FChangeEventsCatcher);
}

void TkxCustomEdit::HookPropertiesChanged(bool AHook) {
  FProperties->SetOnPropertiesChanged(AHook ? TNotifyEvent(this, &TkxCustomEdit::ApplyPropertiesChange)
                                            : TNotifyEvent());
}

void TkxCustomEdit::SetParent(TWinControl* AParent) {
  if (FIsJustCreated) {
    // Cleared before the work, so a parent set again from inside these calls does not repeat it.
    FIsJustCreated = false;
    FDataBinding->UpdateNotConnectedDBEditDisplayValue();
    ApplyPropertiesChange(GetActiveProperties());
    FDataBinding->UpdateDisplayValue();
  }
  inherited::SetParent(AParent);
}

void TkxCustomEdit::SetName(const String& ANewName) {
  inherited::SetName(ANewName);
  FDataBinding->UpdateNotConnectedDBEditDisplayValue();
}

void TkxCustomEdit::ReadState(TReader* AReader) {
  // Reading the properties must not refresh a half-read editor.
  HookPropertiesChanged(false);
  inherited::ReadState(AReader);
}

void TkxCustomEdit::Loaded() {
  FIsFirstSetSize = true;
  inherited::Loaded();
  // Events of the set-up are dropped at the unlock.
  LockChangeEvents(true);
  LockClick(true);
  try {
    FDataBinding->UpdateNotConnectedDBEditDisplayValue();
    ShortRefreshContainer(false);
    // Undoes the unhooking in ReadState. With a repository item the hook stays off, because
    // changes then come through NotifyPropertiesChanged.
    if (!FRepositoryItem) HookPropertiesChanged(true);
    ApplyPropertiesChange(GetActiveProperties());
    FViewInfo->Shadow = false;
    StyleChanged(GetStyle());
  } catch (...) {
    // Both locks are released in reverse order on failure as well, or the editor would stay deaf
    // to clicks and changes.
    LockClick(false);
    LockChangeEvents(false, false);
    throw;
  }
  LockClick(false);
  LockChangeEvents(false, false);
}

void TkxCustomEdit::DoubleClickTimerHandler(TObject*) { FDblClickTimer->SetEnabled(false); }

void TkxCustomEdit::HandleComponentNotification(TComponent* AComponent, TOperation AOperation) {
  // The inner control can be freed before the editor. The pointer is dropped so that
  // IsInnerEditMissing tells the truth and later calls skip the freed control.
  if (AOperation == opRemove && FInnerEdit && AComponent == FInnerEdit->GetControl()) FInnerEdit = nullptr;
  inherited::HandleComponentNotification(AComponent, AOperation);
}

void TkxCustomEdit::InitializeContentParams() {
  TkxCustomEditViewData* viewData =
      GetActiveProperties()->CreateViewData(static_cast<TkxCustomEditStyle*>(GetStyle()), IsInplace());
  // The temporary view data serves only to read its starting content parameters, which
  // MakeViewData later gives to in-place editors.
  ContentParams = viewData->EditContentParams;
  viewData->Free();
  FIsContentParamsInitialized = true;
}

// The caller owns the returned object and must free it. If the set-up throws, it is freed here and
// the exception goes on.
TkxCustomEditViewData* TkxCustomEdit::MakeViewData() {
  TkxCustomEditViewData* viewData =
      GetActiveProperties()->CreateViewData(static_cast<TkxCustomEditStyle*>(GetActiveStyle()), IsInplace());
  try {
    if (IsInplace() && FIsContentParamsInitialized) viewData->EditContentParams = ContentParams;
    // While the inner edit is missing the view data gets no editor, so code that uses its editor
    // must test for null.
    viewData->SetEdit(IsInnerEditMissing() ? nullptr : this);
    viewData->WindowHandle = HandleAllocated() ? GetHandle() : nullptr;
    InitializeViewData(viewData);
  } catch (...) {
    viewData->Free();
    throw;
  }
  return viewData;
}

void TkxCustomEdit::InitializeViewData(TkxCustomEditViewData* AViewData) {
  AViewData->Enabled = GetEnabled();
  AViewData->Focused = Focused();
  TkxControlScrollBar* bar = GetHScrollBar();
  AViewData->HScrollBar = bar && bar->GetVisible() ? bar : nullptr;
  AViewData->InnerEdit = FInnerEdit;
  AViewData->IsDesigning = IsDesigning();
  bar = GetVScrollBar();
  AViewData->VScrollBar = bar && bar->GetVisible() ? bar : nullptr;
}

// True during destruction, and when the class calls for an inner edit that is not yet made or
// already gone. An editor whose class has none is not counted as missing one.
bool TkxCustomEdit::IsInnerEditMissing() { return IsDestroying() || (GetInnerEditClass() && !FInnerEdit); }

// --- TkxCustomEdit: properties and repository item --------------------------------------------

TkxCustomEditPropertiesClass TkxCustomEdit::GetPropertiesClass() const {
  return TkxCustomEditProperties::StaticClass();
}

TkxContainerStyleClass TkxCustomEdit::GetStyleClass() const { return FProperties->GetStyleClass(); }

TkxContainerViewInfoClass TkxCustomEdit::GetViewInfoClass() const { return FProperties->GetViewInfoClass(); }

bool TkxCustomEdit::IsNativeStyle() { return TkxCustomEditViewData::IsNativeStyle(GetStyle()->GetLookAndFeel()); }

TkxEditDataBindingClass TkxCustomEdit::GetDataBindingClass() const { return TkxEditDataBinding::StaticClass(); }

// The item's properties answer this editor's provider: every editor using the item sets it before use.
TkxCustomEditProperties* TkxCustomEdit::GetActiveProperties() const {
  if (!FRepositoryItem) return FProperties;
  TkxCustomEditProperties* properties = FRepositoryItem->GetProperties();
  IkxEditDefaultValuesProvider* provider = FDataBinding ? FDataBinding->GetIDefaultValuesProvider() : nullptr;
  // Comparing first avoids a needless set when the same editor asks again. An editor with no
  // provider of its own leaves the item's as it is.
  if (provider && properties->GetIDefaultValuesProvider() != provider) properties->SetIDefaultValuesProvider(provider);
  return properties;
}

// Runs after a change of the active properties and takes the editor from settings to picture:
// read-only state, transparency, inner bounds, then the refresh that shows them all.
void TkxCustomEdit::ApplyPropertiesChange(TObject*) {
  FIsEditValidated = false;
  SyncInnerEditReadOnly();
  // An editor that has become read-only drops its modified mark, so a change begun before no
  // longer counts.
  if (FModifiedAfterEnter && IsEffectivelyReadOnly()) SetModifiedAfterEnter(false);
  if (GetActiveProperties()->GetTransparent()) SetTransparent(true);
  AdjustInnerControlBounds();
  ShortRefreshContainer(false);
}

void TkxCustomEdit::SyncInnerEditReadOnly() {
  if (FInnerEdit) FInnerEdit->SetReadOnly(IsEffectivelyReadOnly());
}

bool TkxCustomEdit::IsEffectivelyReadOnly() {
  return GetActiveProperties()->GetReadOnly() || !FDataBinding->CanModify();
}

void TkxCustomEdit::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  // An opaque control promises to fill its whole area, so a transparent one must drop csOpaque for
  // its background to be painted.
  if (AValue)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  ShortRefreshContainer(false);
}

bool TkxCustomEdit::IsRepositoryItemAcceptable(TkxEditRepositoryItem* ARepositoryItem) {
  return !ARepositoryItem || ARepositoryItem->ArePropertiesCompatible(GetPropertiesClass());
}

void TkxCustomEdit::SetRepositoryItem(TkxEditRepositoryItem* AValue) {
  if (AValue == FRepositoryItem) return;
  // Thrown before anything is changed, so a refused item leaves the old one and its listener in
  // place.
  if (!IsRepositoryItemAcceptable(AValue))
    throw EkxEditError(kxTranslatedResString(&kxSEditInvalidRepositoryItem));
  RepositoryItemAssigning();
  if (FRepositoryItem) FRepositoryItem->RemoveListener(this);
  FRepositoryItem = AValue;
  if (FRepositoryItem) FRepositoryItem->AddListener(this);
  // During loading and destruction the properties are not applied; Loaded does that once for the
  // finished editor.
  const bool settingUp = IsLoading() || IsDestroying();
  if (FRepositoryItem) {
    // The item's properties now take the provider through GetActiveProperties. The editor's own
    // ones lose it, and their changes no longer refresh the picture until the item is removed.
    FProperties->SetIDefaultValuesProvider(nullptr);
    if (!settingUp) ApplyPropertiesChange(GetActiveProperties());
    HookPropertiesChanged(false);
  } else {
    if (!settingUp) HookPropertiesChanged(true);
    FProperties->SetIDefaultValuesProvider(FDataBinding->GetIDefaultValuesProvider());
  }
  RepositoryItemAssigned();
}

void TkxCustomEdit::NotifyItemRemoved(TkxEditRepositoryItem* AItem) {
  if (AItem == FRepositoryItem) SetRepositoryItem(nullptr);
}

void TkxCustomEdit::NotifyPropertiesChanged(TkxEditRepositoryItem* AItem) {
  if (AItem == FRepositoryItem && !IsLoading() && !IsDestroying()) ApplyPropertiesChange(AItem->GetProperties());
}

// --- TkxCustomEdit: the rest of the base --------------------------------------------------------

void TkxCustomEdit::AdjustInnerEditBounds() {
  if (!FInnerEdit) return;
  TWinControl* control = FInnerEdit->GetControl();
  control->SetBoundsRect(GetViewInfo()->InnerEditRect);
  TRect r = GetClientRect();
  AlignControls(control, r);
}

void TkxCustomEdit::CalculateAnchors() {
  // The anchor switches are off in every editor class.
  if (!UsesAnchors()) return;
  if (UsesAnchorX()) FAnchorX = GetLeft();
  if (UsesAnchorY()) FAnchorY = GetTop();
}

TkxContainerStyleValues TkxCustomEdit::GetNotPublishedStyleValues() const {
  return {kxesvButtonStyle,   kxesvButtonTransparency, kxesvPopupBorderStyle,
          kxesvGradientButtons, kxesvGradient,          kxesvGradientDirection};
}

bool TkxCustomEdit::HasButtonsAutoWidth() {
  return GetActiveProperties()->GetButtonsViewStyle() == bvsButtonsAutoWidth;
}

void TkxCustomEdit::ValidateDisplayText(Variant& ADisplayValue, String& AErrorText, bool& AError) {
  TkxCustomEditProperties* properties = GetActiveProperties();
  if (properties->SupportsValidation()) properties->ValidateDisplayValue(ADisplayValue, AErrorText, AError, this);
}

// The own properties' handler may free the editor: the repository item's is then not asked.
void TkxCustomEdit::CallOnChange() {
  detail::object_watch self(this);
  InvokeEvent(FProperties->GetOnChange(), this);
  if (self.alive() && FRepositoryItem) InvokeEvent(GetActiveProperties()->GetOnChange(), this);
}

void TkxCustomEdit::CallOnEditValueChanged() {
  detail::object_watch self(this);
  InvokeEvent(FProperties->GetOnEditValueChanged(), this);
  if (self.alive() && FRepositoryItem) InvokeEvent(GetActiveProperties()->GetOnEditValueChanged(), this);
}

void TkxCustomEdit::ApplyDisplayValue(const Variant& ADisplayValue) {
  detail::object_watch self(this);
  // Storing a value from here leaves the modified state as it was, also after an exception. A
  // handler may free the editor on the way, and then nothing is restored.
  SaveModifiedState();
  try {
    StoreDisplayValue(ADisplayValue);
  } catch (...) {
    if (self.alive()) RestoreModifiedState();
    throw;
  }
  if (self.alive()) RestoreModifiedState();
}

bool TkxCustomEdit::IsFocusedInForm() {
  if (Focused()) return true;
  // The form remembers its active control while another window has the focus, so an editor or its
  // inner control found there counts as focused too.
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  TWinControl* active = form->GetActiveControl();
  return active && (active == this || (FInnerEdit && active == FInnerEdit->GetControl()));
}

void TkxCustomEdit::PrepareDisplayValueForEdit(const Variant& AEditValue, Variant& ADisplayValue,
                                               bool AEditFocused) {
  GetActiveProperties()->PrepareDisplayValue(AEditValue, ADisplayValue, AEditFocused);
}

bool TkxCustomEdit::IsChildWindow(HWND AWnd) {
  // A window that does not exist has no children; testing first also keeps GetHandle from creating
  // it.
  return HandleAllocated() && (AWnd == GetHandle() || kxIsRelatedWindow(GetHandle(), AWnd));
}

bool TkxCustomEdit::InternalFocused() { return !GetActiveProperties()->DependsOnFocus() || Focused(); }

int TkxCustomEdit::GetHeight() {
  // Reading the height of an editor with a parent can create its window. An editor being destroyed
  // is left out, so that it does not get a new one.
  if (GetParent() && !IsDestroying()) HandleNeeded();
  return TControl::GetHeight();
}

TkxEditStateColorKind TkxCustomEdit::GetSkinPaintState() {
  TkxEditStateColorKind kind = inherited::GetSkinPaintState();
  if (kind != esckDisabled && FProperties->GetReadOnly()) return esckReadOnly;
  return kind;
}

void TkxCustomEdit::FocusInnerControl() {
  if (FInnerEdit) FInnerEdit->SafelySetFocus();
}

bool TkxCustomEdit::ExecuteAction(TBasicAction* AAction) {
  // The data binding is asked only when the inherited part has not taken the action; UpdateAction
  // keeps the same order.
  return inherited::ExecuteAction(AAction) || FDataBinding->ExecuteAction(AAction);
}

bool TkxCustomEdit::UpdateAction(TBasicAction* AAction) {
  return inherited::UpdateAction(AAction) || FDataBinding->UpdateAction(AAction);
}

void TkxCustomEdit::InitiateAction() {
  inherited::InitiateAction();
  GetActiveProperties()->UpdateButtonActions();
}

void TkxCustomEdit::Click() {
  if (IsDestroying() || FClickLockCount > 0) return;
  if (IsLoading() && !AllowsClickWhileLoading()) return;
  inherited::Click();
}

// --- routines -------------------------------------------------------------------------------

TkxRegisteredClasses* GetEditPropertiesRegistry() {
  // Created on demand, so classes can register before initialize_edit_unit has run.
  if (!edit_properties_registry) {
    edit_properties_registry = NewObject<TkxRegisteredClasses>();
    edit_properties_registry->SetSorted(true);
  }
  return edit_properties_registry;
}

void kxSimulateKeyMessage(TWinControl* AReceiver, UINT AMessage, WORD AKey, TShiftState) {
  SendMessageW(AReceiver->GetHandle(), AMessage, AKey, 0);
}

void kxSimulateKeyDown(TWinControl* AReceiver, WORD AKey, TShiftState AShift) {
  kxSimulateKeyMessage(AReceiver, WM_KEYDOWN, AKey, AShift);
}

void kxSimulateKeyPress(TWinControl* AReceiver, WideChar AKey) {
  kxSimulateKeyMessage(AReceiver, WM_CHAR, static_cast<WORD>(AKey), {});
}

LRESULT kxSendMouseMessage(TWinControl* AControl, UINT AMsg, TShiftState AShift, const TPoint& P) {
  // The masks keep a negative coordinate inside its own 16 bits: X of -2 and Y of 3 give
  // 0x0003FFFE.
  LPARAM position =
      static_cast<LPARAM>((static_cast<DWORD>(P.Y & 0xFFFF) << 16) | static_cast<DWORD>(P.X & 0xFFFF));
  return SendMessageW(AControl->GetHandle(), AMsg, ShiftStateToMouseKeys(AShift), position);
}

TShiftState kxMouseButtonToShift(TMouseButton AButton) {
  switch (AButton) {
  case mbLeft:
    return {ssLeft};
  case mbRight:
    return {ssRight};
  default:
    return {ssMiddle};
  }
}

TShiftState kxContainerMouseButtonToShift(TkxMouseButton AButton) {
  switch (AButton) {
  case kxmbLeft:
    return {ssLeft};
  case kxmbRight:
    return {ssRight};
  case kxmbMiddle:
    return {ssMiddle};
  default:
    return {};
  }
}

void kxAddRegion(TkxRegion* ADest, TkxRegion* ASource) { ADest->Combine(ASource, roAdd, false); }

bool kxIsSeparatorChar(WideChar C) {
  // The zero character counts too, so the end of a string also ends a word. Punctuation and the
  // no-break space do not count.
  return C == 0 || C == u'\t' || C == u'\n' || C == u'\f' || C == u'\r' || C == u' ';
}

bool kxVariantsMatchSameType(const Variant& V1, const Variant& V2) {
  // The type codes must agree first, so an integer 1 and a floating-point 1 do not match here; in
  // kxVariantsMatchComparable two numbers or two strings of different types go on to the
  // comparison.
  return V1.VarType() == V2.VarType() && kxVariantsEqual(V1, V2);
}

bool kxVariantsMatchComparable(const Variant& V1, const Variant& V2) {
  bool comparable = (kxVariantIsNumber(V1) && kxVariantIsNumber(V2)) || V1.VarType() == V2.VarType() ||
                    (VarIsStr(V1) && VarIsStr(V2));
  return comparable && kxVariantsEqual(V1, V2);
}

void kxSizeMax(TSize& ASize, const TSize& ASize2) {
  // Each side grows on its own: 10 by 40 with 30 by 20 gives 30 by 40.
  if (ASize2.cx > ASize.cx) ASize.cx = ASize2.cx;
  if (ASize2.cy > ASize.cy) ASize.cy = ASize2.cy;
}

void kxDrawFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor AColor) {
  ACanvas->FrameRect(R, AColor);
  // The caller's rectangle shrinks by the line just drawn, so repeated calls draw frames one
  // inside the other.
  R.Inflate(-1, -1);
}

void kxDrawComplexFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor ALeftTopColor,
                                 TColor ARightBottomColor) {
  ACanvas->DrawComplexFrame(R, ALeftTopColor, ARightBottomColor);
  R.Inflate(-1, -1);
}

// --- the unit -------------------------------------------------------------------------------

namespace {

void initialize_edit_unit() {
  if (Screen)
    if (HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), u"KXEDIT_MOUSEWHEEL"))
      Screen->SetCursors(crkxEditMouseWheel, cursor);
  default_edit_style_controller = NewObject<TkxEditStyleController>(nullptr);
  kxSetDefaultStyleController(default_edit_style_controller);
}

void finalize_edit_unit() {
  FreeAndNil(edit_properties_registry);
  // The default is cleared only if it is still this unit's own controller, so one set by the
  // program stays. This comes before the free, or the default would point at a freed object.
  if (kxGetDefaultStyleController() == default_edit_style_controller) kxSetDefaultStyleController(nullptr);
  FreeAndNil(default_edit_style_controller);
  detail::free_edit_hint_window();
}

} // namespace

const TqxUnit kxEditUnit = {u"kxEdit", initialize_edit_unit, finalize_edit_unit};
