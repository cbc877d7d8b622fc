#pragma once
// The editor framework's base unit: the registry of editor kinds, the edit repository
// (kxEditRepository.h), the edit buttons (kxEditButtons.h), the edit properties
// (kxEditProperties.h), the edit style and its controller (kxEditStyle.h), the edit view info
// (kxEditViewInfo.h) and the view data that fills it (kxEditViewData.h), the editor base with its
// data binding and the in-place edit lists, and the routines the editors share.

#include <functional>

#include "editors/kxContainer.h"
#include "editors/kxEditButtons.h"
#include "editors/kxEditProperties.h"
#include "editors/kxEditRepository.h"
#include "editors/kxEditErrors.h"
#include "editors/kxEditStyle.h"
#include "editors/kxEditViewData.h"
#include "editors/kxEditViewInfo.h"
#include "foundation/kxClassesRegistered.h"
#include "platform/rtl/RtlMath.h"

class TkxCanvas;
class TkxRegion;

class TkxCustomEdit;
class TkxEditDataBinding;
class TkxTimer;
class TkxWindowProcLinkedObject;
class TkxFreeNotificator;
using TkxEditDataBindingClass = TClassOf<TkxEditDataBinding>;
using TkxEditEditingEvent = TMethodEvent<TObject*, bool&>;

// The mouse-wheel scrolling cursor of the editors, in the screen's cursor list.
constexpr int crkxEditMouseWheel = 4101;
// The size request of an editor that asks for nothing in particular.
constexpr TkxEditSizeProperties kxDefaultEditSizeProperties{-1, 0, -1};

// The container part of every editor.
class TkxCustomEditContainer : public TkxContainer {
  KX_CLASS(TkxCustomEditContainer, TkxContainer)
  using TkxContainer::TkxContainer;
};

// What the editor needs of its inner edit, a native child control.
class IkxCustomInnerEdit : public IkxContainerInnerControl {
  KX_INTERFACE(IkxCustomInnerEdit, "{263EECFB-F3D5-4BE4-A2E1-EE9C83C8B9EA}")
  virtual LRESULT CallDefWndProc(UINT AMsg, WPARAM WParam, LPARAM LParam) = 0;
  virtual bool CanProcessClipboardMessages() = 0;
  virtual Variant GetEditValue() = 0;
  virtual TNotifyEvent GetOnChange() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void LockBounds(bool ALock) = 0;
  virtual void SafelySetFocus() = 0;
  virtual void SetEditValue(const Variant& AValue) = 0;
  virtual void SetParent(TWinControl* AValue) = 0;
  virtual void SetOnChange(const TNotifyEvent& AValue) = 0;
  virtual void SetReadOnly(bool AValue) = 0;

protected:
  ~IkxCustomInnerEdit() override = default;
};

// Offered by an inner edit that keeps its IkxCustomInnerEdit in a helper object.
class IkxInnerEditHelperProvider {
  KX_INTERFACE(IkxInnerEditHelperProvider, "{99F3C5C0-C6DF-46CF-8A8E-E81789765D1E}")
  virtual IkxCustomInnerEdit* GetHelper() = 0;

protected:
  virtual ~IkxInnerEditHelperProvider() = default;
};

struct TkxEditModifiedState {
  bool Modified;
  bool ModifiedAfterEnter;
};

// Holds an editor's OnChange and OnEditValueChanged while change events are locked and raises
// them at the outermost unlock that asks for it.
class TkxEditChangeEventsCatcher : public TObject {
  KX_CLASS(TkxEditChangeEventsCatcher, TObject)
  explicit TkxEditChangeEventsCatcher(TkxCustomEdit* AEdit) : FEdit(AEdit) {}
  bool IsLocked() const { return FLockCount > 0; }
  // An unlock that does not invoke leaves the pending events to be dropped by the next lock.
  void Lock(bool ALock, bool AInvokeChangedOnUnlock = true);
  // A pending event without a handler stays pending.
  void InvokeEditChangedEvents();

private:
  friend class TkxCustomEdit;
  TkxCustomEdit* FEdit;
  int FLockCount = 0;
  bool FOnChangeEvent = false;
  bool FOnEditValueChangedEvent = false;
};

// The stand-alone binding: the value lives in the editor, the data questions are answered by
// the default-values provider.
class TkxEditDataBinding : public TPersistent {
  KX_CLASS(TkxEditDataBinding, TPersistent)
  using TCreateArgs = std::tuple<TkxCustomEdit*>;
  explicit TkxEditDataBinding(TkxCustomEdit* AEdit);
  ~TkxEditDataBinding() override;
  void AfterConstruction() override;
  TPersistent* GetOwner() override;

  virtual void DefaultValuesChanged();
  virtual Variant GetDisplayValue();
  virtual bool GetIsDataAvailable();
  virtual bool GetEditing();
  virtual bool GetModified();
  virtual Variant GetStoredValue();
  virtual bool DataIsReadOnly() { return !GetIsDataAvailable(); }
  virtual void ResetValue();
  virtual void SetDisplayValue(const Variant& AValue);
  virtual bool EnterEditMode();
  virtual void SetStoredValue(const Variant&) {}
  virtual bool CanCheckEditorValue();
  virtual bool CanModify() { return GetIsDataAvailable(); }
  virtual bool CanPostEditorValue() { return GetModified(); }
  virtual bool ExecuteAction(TBasicAction*) { return false; }
  virtual TClassOf<TkxCustomEditDefaultValuesProvider> GetDefaultValuesProviderClass() const;
  virtual void SetModified();
  virtual bool UpdateAction(TBasicAction*) { return false; }
  virtual void UpdateDisplayValue();
  virtual void UpdateNotConnectedDBEditDisplayValue() {}

  IkxEditDefaultValuesProvider* GetIDefaultValuesProvider() const { return FIDefaultValuesProvider; }
  TkxCustomEdit* GetEdit() const { return FEdit; }

private:
  TkxCustomEditDefaultValuesProvider* FIDefaultValuesProvider = nullptr;
  TkxCustomEdit* FEdit;
};

// What an in-place editor's owner keeps of one editor between activations. A cleared data is
// reapplied by the editor (ResetEditData) when it is next current.
class TkxCustomEditData : public TObject {
  KX_CLASS(TkxCustomEditData, TObject)
  using TCreateArgs = std::tuple<TkxCustomEdit*>;
  // Follows the editor's life: a freed editor is forgotten.
  explicit TkxCustomEditData(TkxCustomEdit* AEdit);
  ~TkxCustomEditData() override;
  void Clear();
  bool GetCleared() const { return FCleared; }
  TkxCustomEdit* GetEdit() const { return FEdit; }

private:
  friend class TkxCustomEdit;
  void EditFreed(TComponent* AComponent);
  bool FCleared = false;
  TkxCustomEdit* FEdit;
  TkxFreeNotificator* FFreeNotificator = nullptr;
};
using TkxCustomEditDataClass = TClassOf<TkxCustomEditData>;

// The base of every editor control: its properties (own or a repository item's), an optional
// inner edit, a data binding and the edit value with its change events. Stand-alone on a form, or
// in place: hidden by a grid or bar and shown over a cell.
class TkxCustomEdit : public TkxCustomEditContainer, public IkxEditRepositoryItemListener {
  KX_CLASS(TkxCustomEdit, TkxCustomEditContainer)
  explicit TkxCustomEdit(TComponent* AOwner);
  TkxCustomEdit(TComponent* AOwner, bool AIsInplace);
  ~TkxCustomEdit() override;
  // The properties come first: the styles are of their style class; then InitializeEdit.
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;
  void ReadState(TReader* AReader) override;
  void SetName(const String& ANewName) override;
  void SetParent(TWinControl* AParent) override;
  void Click() override;
  bool ExecuteAction(TBasicAction* AAction) override;
  bool UpdateAction(TBasicAction* AAction) override;
  void InitiateAction() override;
  // The framework's question with the new size stays beside the editor's own below.
  using TkxCustomEditContainer::CanAutoSize;

  // The properties class the editor creates; each editor class answers its own.
  virtual TkxCustomEditPropertiesClass GetPropertiesClass() const;
  TkxContainerStyleClass GetStyleClass() const override;
  TkxContainerViewInfoClass GetViewInfoClass() const override;
  bool IsInplace() const override { return FIsInplace; }
  TkxCustomEditViewInfo* GetViewInfo() const { return static_cast<TkxCustomEditViewInfo*>(FViewInfo); }
  // The repository item's properties when the editor has one, else its own.
  TkxCustomEditProperties* GetActiveProperties() const;
  TkxCustomEditProperties* GetProperties() const { return FProperties; }
  void SetProperties(TkxCustomEditProperties* AValue) { FProperties->Assign(AValue); }
  TkxEditRepositoryItem* GetRepositoryItem() const { return FRepositoryItem; }
  // Raises EkxEditError for an item whose properties do not suit the editor.
  void SetRepositoryItem(TkxEditRepositoryItem* AValue);
  virtual bool IsRepositoryItemAcceptable(TkxEditRepositoryItem* ARepositoryItem);
  TkxCustomEditStyle* GetStyle() const { return static_cast<TkxCustomEditStyle*>(TkxContainer::GetStyle()); }
  TkxCustomEditStyle* GetStyleDisabled() const {
    return static_cast<TkxCustomEditStyle*>(TkxContainer::GetStyleDisabled());
  }
  TkxCustomEditStyle* GetStyleFocused() const {
    return static_cast<TkxCustomEditStyle*>(TkxContainer::GetStyleFocused());
  }
  TkxCustomEditStyle* GetStyleHot() const { return static_cast<TkxCustomEditStyle*>(TkxContainer::GetStyleHot()); }
  // The style of the editor's present state, which it is laid out and painted with.
  TkxCustomEditStyle* GetCurrentStyle() { return static_cast<TkxCustomEditStyle*>(GetActiveStyle()); }
  bool HasInnerEdit() const { return FInnerEdit != nullptr; }
  TkxEditDataBinding* GetDataBinding() const { return FDataBinding; }
  IkxCustomInnerEdit* GetInnerEdit() const { return FInnerEdit; }
  TkxEditChangeEventsCatcher* GetChangeEventsCatcher() const { return FChangeEventsCatcher; }
  bool GetAutoSize() const { return FAutoSize; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  // The active properties do not depend on the focus, or the editor has it.
  bool InternalFocused();
  // Makes sure of the window first, so that a pending automatic height is applied.
  int GetHeight();

  // The edit value and its change events.
  virtual Variant GetEditValue() const { return FEditValue; }
  virtual void SetEditValue(const Variant& AValue);
  Variant GetInternalEditValue() const { return GetEditValue(); }
  virtual void SetInternalEditValue(const Variant& AValue);
  // The value being typed while the editor is focused, modified and not validated.
  virtual Variant GetEditingValue();
  // Written as the operator's change: it needs edit mode and marks the editor modified after enter.
  void SetValidatableEditValue(const Variant& AEditValue);
  bool GetEditModified() const { return FModified; }
  void SetEditModified(bool AValue);
  bool GetModifiedAfterEnter() const { return FModifiedAfterEnter; }
  void SetModifiedAfterEnter(bool AValue);
  bool ValidateEdit(bool ARaiseExceptionOnError);
  void PostEditValue();
  bool CanPostEditValue();
  // Whether the value may change now; may put the binding in edit mode.
  bool DoEditing();
  void Reset();
  void Clear();
  void LockChangeEvents(bool ALock, bool AInvokeChangedOnUnlock = true);
  bool AreChangeEventsLocked() const { return FChangeEventsCatcher->IsLocked(); }
  void LockClick(bool ALock);
  void LockEditValueChanging(bool ALock);
  // Converts a display value into an edit value; nothing in the base.
  virtual void PrepareEditValue(const Variant&, Variant&, bool) {}
  // The flags of the focus cycle that the value steps rely on.
  void ProcessEnter();
  void ProcessExit(bool AInvokeOnExit);

  virtual bool IsChildWindow(HWND AWnd);
  virtual bool IsEditClass() { return false; }
  virtual bool HasTextBaseLine() { return false; }
  virtual int GetTextBaseLine() { return 0; }
  virtual void CopyToClipboard() {}
  virtual void CutToClipboard() {}
  virtual void PasteFromClipboard() {}
  virtual void SelectAll() {}
  // The text the editor shows; empty in the base.
  virtual void GetEditDisplayText(String& AText) { AText.clear(); }
  // The visible index of the button that holds the mouse capture; -1 when none.
  int GetCaptureButtonVisibleIndex() const { return FCaptureButtonVisibleIndex; }
  void SetCaptureButtonVisibleIndex(int AValue) { FCaptureButtonVisibleIndex = AValue; }

  const TkxEditEditingEvent& GetOnEditing() const { return FOnEditing; }
  void SetOnEditing(const TkxEditEditingEvent& AValue) { FOnEditing = AValue; }
  const TNotifyEvent& GetOnPostEditValue() const { return FOnPostEditValue; }
  void SetOnPostEditValue(const TNotifyEvent& AValue) { FOnPostEditValue = AValue; }
  const TKeyEvent& GetOnAfterKeyDown() const { return FOnAfterKeyDown; }
  void SetOnAfterKeyDown(const TKeyEvent& AValue) { FOnAfterKeyDown = AValue; }

  // keyboard, focus and in-place activation
  // Called by the owner of an in-place editor; a new edit data is handed back to be kept.
  virtual void Activate(TkxCustomEditData*& AEditData, bool ANeedSetFocus);
  // The key becomes the editor's first character when SendsActivationKey lets it.
  virtual void ActivateByKey(WideChar AKey, TkxCustomEditData*& AEditData);
  // X and Y in the parent's client coordinates.
  virtual void ActivateByMouse(TShiftState AShift, int X, int Y, TkxCustomEditData*& AEditData);
  // What a further activation by the owner does besides activating: nothing here; a check box
  // toggles.
  virtual void ActivateFurther() {}
  // Raises for an invalid value: the owner keeps the editor active then.
  virtual bool Deactivate();
  TkxCustomEditData* GetEditData() const { return FEditData; }
  bool IsClickKey(TShortCut AShortCut);
  virtual bool KeyClicksButton(WORD AKey, TShiftState AShift);
  bool IsClearOrClickKey(WORD AKey, TShiftState AShift);
  // The visible index of the button marked Default; -1 when none.
  int GetDefaultButtonIndex();
  // The inner edit passes its keys and its focus changes here.
  void HandleKeyDown(WORD& AKey, TShiftState AShift) override;
  virtual void HandleKeyPress(WideChar& AKey);
  void HandleKeyUp(WORD& AKey, TShiftState AShift);
  void NotifyFocusChanged() override;
  // A WM_CONTEXTMENU the container left unhandled focuses the editor and is performed on it.
  bool InnerControlMenuHandler(TMessage& AMessage) override;
  void GetTabOrderList(std::vector<TWinControl*>& AList) override;

  // mouse, buttons, hints and size
  // The visible index of the first button whose bounds hold P (client coordinates); -1 if none.
  int GetButtonIndexAt(const TPoint& P);
  // The view info for where the cursor is now, with the keyboard's shift state and no button.
  void RefreshForCursor();
  // A view data of the current style lays the view info out over (0, 0, Width, Height).
  void RecalculateViewInfo(const TPoint& P, TkxMouseButton AButton, bool AIsMouseEvent, TShiftState AShift);
  void MarkModifiedAndClick();
  // OnClosePopup of the own properties, then of the repository item's.
  void NotifyClosePopup(TkxEditCloseUpReason AReason);
  // In place the wheel belongs to the owner unless UseMouseWheel or Ctrl claims it.
  bool CanUseMouseWheel(TShiftState AShift);
  // Ignored in place; switched on, the editor takes its automatic size at once.
  void SetAutoSize(bool AValue) override;
  bool HasAutoWidth();
  bool HasFixedAutoWidth();
  // The proposed size corrected to the automatic one; nothing unless CanAutoSize.
  void CalculateAutoSize(int& AWidth, int& AHeight);
  bool CanResize(int& ANewWidth, int& ANewHeight) override;
  void ChangeScale(int AM, int AD) override;
  // The error mark the view info shows left of the editor: Error with an assigned glyph.
  bool GetError() const { return FError; }
  void SetError(bool AValue);
  TBitmap* GetErrorGlyph() const { return FErrorGlyph; }
  void SetErrorGlyph(TBitmap* AValue);

  // Supplied by the owner of an in-place editor.
  TkxEditContentParams ContentParams;
  TkxInplaceEditParams InplaceParams;

  // The repository item tells of its going and of its properties' changes.
  void NotifyItemRemoved(TkxEditRepositoryItem* AItem) override;
  void NotifyPropertiesChanged(TkxEditRepositoryItem* AItem) override;

protected:
  // The editor's own operations, in the order the library gives them.
  virtual void AdjustInnerEditBounds();
  virtual void EndPosting() { FIsPosting = false; }
  virtual void BeginPosting() { FIsPosting = true; }
  virtual void CalculateAnchors();
  virtual bool CanAutoSize() { return !IsInplace() && FAutoSize; }
  virtual bool KeepsWidthOnAutoSize() { return false; }
  virtual bool HasButtonsAutoWidth();
  virtual bool KeyNeedsEditMode(WORD, TShiftState) { return false; }
  virtual bool CharNeedsEditMode(WideChar) { return false; }
  virtual bool IsEditingAllowed();
  virtual bool RaisesPostErrors() { return !IsInplace(); }
  virtual void InnerEditChanged(TObject* ASender);
  virtual void CreateInnerEdit(IkxCustomInnerEdit*& AInnerEdit);
  // The layout of the editor for its current style; the caller frees it.
  virtual TkxCustomEditViewData* MakeViewData();
  virtual void AutoSizeChanged() {}
  virtual void ButtonDown(int) {}
  virtual void ButtonUp(int) {}
  virtual void NotifyChange();
  virtual void NotifyEditValueChanged();
  virtual void ValidateDisplayText(Variant& ADisplayValue, String& AErrorText, bool& AError);
  virtual void CallOnChange();
  virtual void CallOnEditValueChanged();
  virtual void SyncInnerEditReadOnlyHook() { SyncInnerEditReadOnly(); }
  virtual void GetEmptyValue(Variant& AValue) { AValue = Null(); }
  virtual TkxEditDataBindingClass GetDataBindingClass() const;
  virtual TClassOf<TWinControl> GetInnerEditClass() const { return {}; }
  // Focuses the editor and beeps, then raises the error, or the silent abort for no text.
  virtual void ReportValidationError(const String& AErrorText, bool ARaiseAbort);
  virtual void InitializeEdit();
  virtual void ResetEditData() {}
  virtual void InitializeInnerEdit();
  virtual void InitializeViewData(TkxCustomEditViewData* AViewData);
  virtual bool CanStartEditing() { return true; }
  virtual void GetCurrentEditingValue(Variant& AValue) { AValue = GetEditValue(); }
  virtual void StoreDisplayValue(const Variant&) {}
  // The second flag is for descendants.
  virtual void StoreEditValue(const Variant& AValue, bool);
  virtual void ApplyDisplayValue(const Variant& ADisplayValue);
  virtual bool IsFocusedInForm();
  // True makes the view info leave the buttons to the editor.
  virtual bool PaintsButtonsItself(TkxCanvas*) { return false; }
  virtual bool AllowsClickWhileLoading() { return false; }
  virtual bool EditValueIsStored() { return !GetEditValue().IsNull(); }
  virtual bool HasTransparentContent() { return false; }
  virtual bool IsTransparent() { return !IsInplace() && FTransparent; }
  virtual void PrepareDisplayValueForEdit(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);
  virtual void ApplyPropertiesChange(TObject* ASender);
  virtual bool IsEffectivelyReadOnly();
  virtual void RepositoryItemAssigned() {}
  virtual void RepositoryItemAssigning() {}
  virtual void ResetEditValue();
  virtual bool SendsActivationKey(WORD) { return true; }
  // Whether AText was stored as the display value; nothing is in the base.
  virtual bool TrySetDisplayText(const String&) { return false; }
  virtual void ShowDisplayValue(const Variant&) {}
  virtual void SynchronizeDisplayValue() {}
  virtual void UpdateEditValueFromText() {}
  virtual bool WantsTabKey() { return IsInplace(); }
  // The dialog keys the editor's own key handling takes, asked before the form's default and
  // Cancel buttons: Enter with ValidateOnEnter, Esc on a value changed since entering that Esc
  // resets, and the clear and click keys.
  virtual bool WantsDialogKey(WORD AKey, TShiftState AShift);
  virtual bool RefreshesDisplayOnFocus() { return true; }
  virtual void UpdateDrawValue() {}
  virtual bool KeepsNavigationKeys() { return false; }
  virtual bool UsesAnchors() { return UsesAnchorX() || UsesAnchorY(); }
  virtual bool UsesAnchorX() { return false; }
  virtual bool UsesAnchorY() { return false; }
  virtual bool SupportsSpelling() { return false; }
  virtual void SetIsBarControl(bool AValue) { FIsBarControl = AValue; }
  virtual void SetTextBySpellChecker(const String&, bool) {}
  virtual void StoreEditValueUnchecked(const Variant& AValue) { StoreEditValue(AValue, false); }

  // The container's operations.
  bool HandlesTabKey() override { return false; }
  TkxEditStateColorKind GetSkinPaintState() override;
  TkxContainerStyleValues GetNotPublishedStyleValues() const override;
  bool IsTransparentBackground() override { return HasTransparentContent() || IsTransparent(); }
  void GetExcludedWindowRect(TRect& R) override { R = GetViewInfo()->GetErrorBounds(); }
  bool IsNativeStyle() override;
  void FocusInnerControl() override;
  void HandleComponentNotification(TComponent* AComponent, TOperation AOperation) override;

  // keyboard, focus and in-place activation
  void KeyPress(char16_t& AKey) override { HandleKeyPress(AKey); }
  void KeyUp(WORD& AKey, TShiftState AShift) override { HandleKeyUp(AKey, AShift); }
  void DoEnter() override { HandleFocusEnter(); }
  void DoExit() override { HandleFocusExit(); }
  void CreateWnd() override { AllocateWindow(); }
  bool DoInnerControlDefaultHandler(TMessage& AMessage) override;
  virtual void HandleFocusEnter();
  virtual void HandleFocusExit();
  virtual void AllocateWindow();
  virtual TkxCustomEditDataClass GetEditDataClass() const { return {}; }
  // Resets the current edit data when it was cleared.
  void ApplyEditData(TkxCustomEditData* AEditData);
  virtual void FocusAndSelect();
  virtual void ProcessKeyDown(WORD& AKey, TShiftState AShift);
  virtual void ProcessKeyPress(WideChar& AKey) { CheckKeyPress(AKey); }
  virtual void ProcessKeyUp(WORD&, TShiftState) {}
  virtual void BeforeTabNavigation(TShiftState) {}
  virtual void FocusChanged();
  // True raises OnAfterKeyDown once more after the key handling.
  virtual bool RaisesAfterKeyDown(WORD, TShiftState) { return false; }
  virtual bool CanProcessKey(WORD& AKey, TShiftState AShift);
  // False when the character was refused (with a beep) or edit mode was not allowed.
  virtual bool CheckKeyPress(WideChar& AKey);
  virtual bool IsCharAccepted(WideChar AChar);
  virtual bool HasBlobValue() { return false; }
  // The editor paints a copy of a data cell; never so without data-aware editors.
  virtual bool IsPaintCopyDrawing() { return false; }
  bool CanResetWithEscape() { return HasBlobValue() || GetActiveProperties()->IsResetEditClass(); }
  void NotifyAfterKeyDown(WORD& AKey, TShiftState AShift);
  virtual void InnerEditWindowHook(TMessage& AMessage);
  virtual void HookInnerEditWindowProc();
  virtual void UnhookInnerEditWindowProc();
  void HandleWmCopy(TMessage& AMessage);
  void HandleWmCut(TMessage& AMessage);
  void HandleWmPaste(TMessage& AMessage);
  void HandleCmEnter(TMessage& AMessage);
  void HandleCmDialogChar(TCMDialogChar& AMessage);
  void HandleCmWantSpecialKey(TMessage& AMessage);

  // mouse, buttons, hints and size
  virtual void ClickDefaultButton();
  // The button's action with the editor as target, then OnButtonClick of the own properties and
  // of the repository item's.
  virtual void DoButtonClick(int AButtonVisibleIndex);
  virtual void GetEditSizeProperties(TkxEditSizeProperties& AProperties);
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void DblClick() override { HandleDblClick(); }
  // Over a button, a second fast click presses the button again instead of raising OnDblClick.
  virtual void HandleDblClick();
  bool RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift, bool AIsMouseEvent) override;
  // Releases, clicks and presses the buttons whose state the last mouse event changed.
  void ProcessViewInfoChanges() override;
  bool FocusOnClickAllowed() override;
  void GetBorderExtent(TRect& R) override;
  // The size update: the automatic size, then the inner edit's bounds.
  void AdjustInnerControlBounds() override;
  void DefineProperties(TFiler* AFiler) override;
  void HandleCmHintShow(TCMHintShow& AMessage);
  // Shown, the editor takes its automatic size and places its inner edit again.
  void HandleCmShowingChanged(TMessage& AMessage);
  void Paint() override;
  // The copy of an editor bound to a BLOB value; no value here is one, so it paints as usual.
  virtual void PaintCopy() { inherited::Paint(); }

  // Steps of the key handling: the clear key, Enter with ValidateOnEnter, and Esc.
  void ClearByKey();
  void ValidateAndPostByEnter();
  void ResetByEscape();

  void SaveModifiedState();
  void RestoreModifiedState();
  // ACall with the modified flags set for its duration when AMarkModified.
  void CallWithModifiedState(bool AMarkModified, const std::function<void()>& ACall);
  void SyncInnerEditReadOnly();
  void InternalPostEditValue(bool AValidateEdit);
  void ForcePostEditValue();

  bool FIsEditValidated = false;
  bool FIsEditValidating = false;
  bool FIsHiding = false;
  bool FIsPosting = false;
  bool FKeyboardAction = false;
  bool FEditModeSetting = false;
  bool FValidateErrorProcessing = false;
  int FLockValidate = 0;
  Variant FPrevEditValue;
  std::vector<TkxEditModifiedState> FPrevModifiedList;
  bool FIsContentParamsInitialized = false;
  IkxCustomInnerEdit* FInnerEdit = nullptr;
  bool FIsKeyPressHandled = false;

private:
  friend class TkxEditChangeEventsCatcher;
  friend class TkxEditDataBinding;
  friend class TkxCustomEditData;
  // The view data asks the container for its skin border colour.
  friend class TkxCustomEditViewData;
  // The view info asks whether the content is transparent.
  friend class TkxCustomEditViewInfo;
  void DoubleClickTimerHandler(TObject* ASender);
  void HookPropertiesChanged(bool AHook);
  void MarkReplicatable(TControl* AControl);
  // Those of a fresh view data.
  void InitializeContentParams();
  // Being destroyed, or needing an inner edit that does not exist.
  bool IsInnerEditMissing();

  // mouse, buttons, hints and size
  void EnsureWindowHandle();
  void ReadAnchorX(TReader* AReader);
  void ReadAnchorY(TReader* AReader);
  void WriteAnchorX(TWriter* AWriter);
  void WriteAnchorY(TWriter* AWriter);
  void ReadHeight(TReader* AReader);
  void ReadWidth(TReader* AReader);
  void WriteHeight(TWriter* AWriter);
  void WriteWidth(TWriter* AWriter);
  TScalingFlags FAnchorScalingFlags;
  bool FHandleAllocating = false;
  bool FError = false;
  // Not owned.
  TBitmap* FErrorGlyph = nullptr;

  int FAnchorX = MaxInt;
  int FAnchorY = MaxInt;
  bool FAutoSize = true;
  int FCaptureButtonVisibleIndex = -1;
  TkxEditChangeEventsCatcher* FChangeEventsCatcher = nullptr;
  int FClickLockCount = 0;
  TkxTimer* FDblClickTimer = nullptr;
  int FEditValueChangingLockCount = 0;
  bool FFocused = false;
  bool FIsBarControl = false;
  bool FIsFirstSetSize = false;
  bool FIsInplace = false;
  bool FIsJustCreated = false;
  bool FModified = false;
  bool FModifiedAfterEnter = false;
  bool FNeedFocusOnClick = false;
  TKeyEvent FOnAfterKeyDown;
  TkxCustomEditData* FEditData = nullptr;
  TkxWindowProcLinkedObject* FWindowProcObject = nullptr;
  TkxEditEditingEvent FOnEditing;
  TNotifyEvent FOnPostEditValue;
  TkxEditRepositoryItem* FRepositoryItem = nullptr;
  bool FTransparent = false;
  bool FUpdate = false;
  TkxEditDataBinding* FDataBinding = nullptr;
  Variant FEditValue = Null();
  TkxCustomEditProperties* FProperties = nullptr;
};

// For one owner (a grid, a bar): one hidden in-place editor per properties object, or per
// properties class for editors asked for by class.
class TkxInplaceEditList : public TObject {
  KX_CLASS(TkxInplaceEditList, TObject)
  explicit TkxInplaceEditList(TComponent* AEditorOwner);
  ~TkxInplaceEditList() override;
  // The editor always carries a current copy of AProperties.
  TkxCustomEdit* GetEdit(TkxCustomEditProperties* AProperties);
  TkxCustomEdit* GetEdit(TkxCustomEditPropertiesClass APropertiesClass);
  // An entry matched by class only is bound to AProperties.
  TkxCustomEdit* FindEdit(TkxCustomEditProperties* AProperties);
  TkxCustomEdit* FindEdit(TkxCustomEditPropertiesClass APropertiesClass);
  void RemoveItem(TkxCustomEditProperties* AProperties);
  void RemoveItem(TkxCustomEditPropertiesClass APropertiesClass);
  // The entry keeps its editor but is matched by class from now on.
  void DisconnectProperties(TkxCustomEditProperties* AProperties);
  int GetCount() const { return static_cast<int>(FItems.size()); }

private:
  struct TkxEditListItem {
    TkxCustomEdit* Edit;
    TkxCustomEditProperties* Properties;
  };
  TkxCustomEdit* CreateEdit(TkxCustomEditPropertiesClass APropertiesClass);
  int FindItem(TkxCustomEditProperties* AProperties, bool AClassMatch);
  // The first entry without properties whose editor is of that class.
  int FindItem(TkxCustomEditClass AEditClass);
  void RemoveAt(int AIndex);

  std::vector<TkxEditListItem> FItems;
  TComponent* FEditorOwner;
};

namespace detail {

// Change events of an editor locked for a scope: leaving it delivers what was recorded meanwhile,
// also when leaving by an exception (whose handlers must then not end the program). A handler may
// free the editor: nothing of it is touched afterwards, and Alive() tells the caller so.
class change_events_lock {
public:
  explicit change_events_lock(TkxCustomEdit* AEdit);
  ~change_events_lock() noexcept(false);
  change_events_lock(const change_events_lock&) = delete;
  change_events_lock& operator=(const change_events_lock&) = delete;
  // Delivers the recorded events now; the destructor has nothing left to do.
  void Release();
  bool Alive() const { return FEdit.alive(); }

private:
  TkxCustomEdit* FEditor;
  object_watch FEdit;
  bool FLocked = true;
  int FUncaught;
};

// A flag of an object raised (or lowered) for a scope and put back on every way out of it, unless
// a handler freed the object meanwhile.
class owned_flag_scope {
public:
  owned_flag_scope(TObject* AOwner, bool& AFlag, bool AValue) : FOwner(AOwner), FFlag(AFlag), FSaved(AFlag) {
    FFlag = AValue;
  }
  ~owned_flag_scope() {
    if (FOwner.alive()) FFlag = FSaved;
  }
  owned_flag_scope(const owned_flag_scope&) = delete;
  owned_flag_scope& operator=(const owned_flag_scope&) = delete;

private:
  object_watch FOwner;
  bool& FFlag;
  bool FSaved;
};

} // namespace detail

// A new editor of AClass created in place, as the class's own constructor cannot be told so.
TkxCustomEdit* kxCreateInplaceEdit(TkxCustomEditClass AClass, TComponent* AOwner);
// Every in-place edit list of the program forgets AProperties; called as properties go.
void kxNotifyInplaceEditListsOfPropertiesDestroy(TkxCustomEditProperties* AProperties);
// How many in-place edit lists exist; the program-wide list lives while one does.
int kxInplaceEditListCount();

// The editor kinds with their "caption|description", sorted; made on first use.
TkxRegisteredClasses* GetEditPropertiesRegistry();

// Sends AMessage to the receiver's window with the key in wParam and 0 in lParam.
void kxSimulateKeyMessage(TWinControl* AReceiver, UINT AMessage, WORD AKey, TShiftState AShift);
void kxSimulateKeyDown(TWinControl* AReceiver, WORD AKey, TShiftState AShift);
void kxSimulateKeyPress(TWinControl* AReceiver, WideChar AKey);
// The shift state as MK_ flags in wParam, Y in the high and X in the low word of lParam.
LRESULT kxSendMouseMessage(TWinControl* AControl, UINT AMsg, TShiftState AShift, const TPoint& P);
TShiftState kxMouseButtonToShift(TMouseButton AButton);
TShiftState kxContainerMouseButtonToShift(TkxMouseButton AButton);
// ADest becomes the union of both.
void kxAddRegion(TkxRegion* ADest, TkxRegion* ASource);
// #0, tab, line feed, form feed, carriage return and space.
bool kxIsSeparatorChar(WideChar C);
bool kxVariantsMatchSameType(const Variant& V1, const Variant& V2);
// Both numbers or of one type, or both strings, and equal.
bool kxVariantsMatchComparable(const Variant& V1, const Variant& V2);
// Each component raised to the other's when that is larger.
void kxSizeMax(TSize& ASize, const TSize& ASize2);
// A one-pixel frame on all four sides, then R shrinks by one.
void kxDrawFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor AColor);
void kxDrawComplexFrameAndShrink(TkxCanvas* ACanvas, TRect& R, TColor ALeftTopColor,
                                 TColor ARightBottomColor);

// Loads the mouse-wheel cursor and makes the default edit style controller; at shut-down frees
// them and the registry of editor kinds.
extern const TqxUnit kxEditUnit;
