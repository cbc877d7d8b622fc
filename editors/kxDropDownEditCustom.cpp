/*
 * Runs the drop-down half of an edit control: it owns a pop-up window, opens and closes it on
 * keys, button, paste or focus changes, and carries the chosen list item back into the editor.
 * Opening goes from SetDroppedDown through OpenPopup, which raises the init event, lays the window
 * out and posts it a message; the window then reports back through the HandlePopup handlers.
 * Closing goes through ClosePopupWindow, which selects and posts the item for accepting reasons
 * before the window closes. FPopupInitialized pairs the init and finalize events, and
 * FCloseUpReason carries the reason to the close events. Event handlers may destroy the editor, so
 * code that raises them watches the object and stops once it is gone. A small look-and-feel class
 * at the end lets pop-up controls follow the editor's appearance.
 */
#include "editors/kxDropDownEdit.h"

#include <algorithm>

#include "controls/kxControlsRoutines.h"
#include "editors/kxEditStyle.h"
#include "editors/kxTextEditLookupData.h"
#include "editors/kxVariants.h"
#include "foundation/kxClassesBases.h"
#include "platform/win/winuser.h"

namespace {

// Own properties, then the repository item's when the editor uses one. False when a handler freed
// the editor.
template <class E, class... A>
bool fire_for_properties(TkxCustomDropDownEdit* AEdit, E (TkxCustomDropDownEditProperties::*AGetter)() const,
                         A&&... AArgs) {
  // AEdit itself cannot be asked whether it still exists, so the watch is set up before the first
  // handler runs.
  detail::object_watch edit(AEdit);
  TkxCustomDropDownEditProperties* own = AEdit->GetProperties();
  // The arguments go on as lvalues, not forwarded, because a second handler may need them after
  // the first has used them.
  InvokeEvent((own->*AGetter)(), AEdit, AArgs...);
  if (!edit.alive()) return false;
  // Read only after the first event, since that handler may have changed which properties are
  // active. When both are the same object the event fires once.
  TkxCustomDropDownEditProperties* active = AEdit->GetActiveProperties();
  if (active != own) InvokeEvent((active->*AGetter)(), AEdit, AArgs...);
  return edit.alive();
}

// Alt+Up, Alt+Down and plain F4 toggle the pop-up. Alt+F4 is left out because Windows uses it to
// close the window.
bool is_popup_toggle_key(WORD AKey, TShiftState AShift) {
  const bool alt = AShift.Contains(ssAlt);
  return ((AKey == VK_UP || AKey == VK_DOWN) && alt) || (AKey == VK_F4 && !alt);
}

} // namespace

KX_CLASS_INFO(TkxCustomDropDownEdit) {
  C.Message(CM_BIDIMODECHANGED, &TkxCustomDropDownEdit::HandleBiDiModeChanged);
  C.Message(kxSyncLookupWithTextMessage, &TkxCustomDropDownEdit::SyncLookupWithText);
}

TkxCustomDropDownEdit::TkxCustomDropDownEdit(TComponent* AOwner) : TkxCustomMaskEdit(AOwner) {}

TkxCustomDropDownEdit::TkxCustomDropDownEdit(TComponent* AOwner, bool AIsInplace)
    : TkxCustomMaskEdit(AOwner, AIsInplace) {}

TkxCustomDropDownEdit::~TkxCustomDropDownEdit() {
  // If the window was freed earlier, HandleComponentNotification has already set this pointer to
  // null, so it is not freed twice.
  FreeAndNil(FPopupWindow);
  FreeAndNil(FPopupControlsLookAndFeel);
}

void TkxCustomDropDownEdit::BeforeDestruction() {
  // The lookup data lets go before the destructor frees the pop-up window it was initialized with.
  if (IkxTextEditLookupData* lookupData = GetILookupData()) lookupData->Deinitialize();
  inherited::BeforeDestruction();
}

TkxCustomEditPropertiesClass TkxCustomDropDownEdit::GetPropertiesClass() const {
  return TkxCustomDropDownEditProperties::StaticClass();
}

void TkxCustomDropDownEdit::InitializeEdit() {
  inherited::InitializeEdit();
  // A design-time editor gets no pop-up, which is one reason why the opening code tests
  // FPopupWindow for null.
  if (!IsDesigning()) MakePopupWindow();
  FSendChildrenStyle = true;
  FPopupControlsLookAndFeel = NewObject<TkxEditPopupControlLookAndFeel>(this);
  FPopupControlsLookAndFeel->SetOnChanged(
      TkxLookAndFeelChangedEvent(this, &TkxCustomDropDownEdit::PopupControlsLookAndFeelChanged));
}

void TkxCustomDropDownEdit::MakePopupWindow() {
  FPopupWindow = GetActiveProperties()->PopupWindowClass().Create(static_cast<TWinControl*>(this));
  FPopupWindow->SetCaptureFocus(GetActiveProperties()->PopupTakesFocus());
  // Only a standalone editor asks for a topmost pop-up; an in-place one does not.
  FPopupWindow->SetIsTopMost(!IsInplace());
  // With the editor's look and feel as master, the window follows the editor's style without
  // copying its settings.
  FPopupWindow->GetStyle()->GetLookAndFeel()->SetMasterLookAndFeel(GetStyle()->GetLookAndFeel());
  FPopupWindow->SetBiDiMode(GetBiDiMode());
  // Asks for the opRemove notification by which HandleComponentNotification clears FPopupWindow.
  // Without it the pointer would dangle if something else freed the window.
  FPopupWindow->FreeNotification(this);
  FPopupWindow->SetOnShowing(TNotifyEvent(this, &TkxCustomDropDownEdit::HandlePopupShowing));
  FPopupWindow->SetOnShowed(TNotifyEvent(this, &TkxCustomDropDownEdit::HandlePopupShowed));
  FPopupWindow->SetOnClosing(TNotifyEvent(this, &TkxCustomDropDownEdit::HandlePopupClosing));
  FPopupWindow->SetOnClosed(TNotifyEvent(this, &TkxCustomDropDownEdit::HandlePopupClosed));
  FPopupWindow->SetOnCloseQuery(TCloseQueryEvent(this, &TkxCustomDropDownEdit::HandlePopupCloseQuery));
}

// True only while the window is visible. The window object normally exists all the time, so a null
// test on FPopupWindow answers a different question.
bool TkxCustomDropDownEdit::HasPopupWindow() { return FPopupWindow && FPopupWindow->IsVisible(); }

// An open pop-up counts as focus, so the editor still reports itself focused when the list has
// taken the keyboard.
bool TkxCustomDropDownEdit::Focused() { return inherited::Focused() || HasPopupWindow(); }

void TkxCustomDropDownEdit::SetDroppedDown(bool AValue) {
  if (!AValue) {
    ClosePopupWindow(crUnknown);
    return;
  }
  if (HasPopupWindow() || !FPopupWindow) return;
  // OpenPopup shows nothing itself but posts kxRepeatPopupMessage. If that message is still
  // queued, an opening is already under way and a second request is dropped. PM_NOREMOVE leaves
  // the message in place for the pop-up to handle.
  MSG msg;
  if (FPopupWindow->HandleAllocated() &&
      PeekMessageW(&msg, FPopupWindow->GetHandle(), kxRepeatPopupMessage, kxRepeatPopupMessage, PM_NOREMOVE))
    return;
  OpenPopup();
}

void TkxCustomDropDownEdit::OpenPopup() {
  // An editor with no window, or one that is not visible on screen, cannot drop down. Leaving
  // here, before the init event, means there is nothing to finalize.
  if (!FPopupWindow || !HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  detail::object_watch self(this);
  NotifyInitPopup();
  // OnInitPopup freed the editor, or took its pop-up away.
  if (!self.alive() || !FPopupWindow) return;
  // Checked after the init event, so a handler has had its chance to supply content. With nothing
  // to show, the cycle is closed at once to keep init and finalize paired.
  if (!HasPopupContent()) {
    NotifyFinalizePopup();
    return;
  }
  try {
    PreparePopupWindow();
  } catch (...) {
    // Nothing shows: the cycle ends, so the next drop-down inits again.
    if (self.alive()) NotifyFinalizePopup();
    throw;
  }
  // A handler raised while the list was laid out freed the editor.
  if (!self.alive()) return;
  // The post below needs a window handle, so it is created now if the pop-up has none yet.
  FPopupWindow->HandleNeeded();
  FPopupWindow->SetPopupFocusedControl(PopupFocusTarget());
  // The pop-up may therefore still be hidden when SetDroppedDown returns. Work that needs it
  // visible has to be posted after this message, as PasteFromClipboard does.
  PostMessageW(FPopupWindow->GetHandle(), kxRepeatPopupMessage, 0, 0);
}

void TkxCustomDropDownEdit::NotifyInitPopup() {
  if (FPopupInitialized) return;
  // Set before the event, so a handler that asks for the drop-down again does not raise the event
  // a second time. If the handler throws, the flag is cleared and the next attempt starts afresh.
  FPopupInitialized = true;
  detail::object_watch self(this);
  try {
    fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnInitPopup);
  } catch (...) {
    if (self.alive()) FPopupInitialized = false;
    throw;
  }
  if (!self.alive()) return;
  // Comes after the event, so the lookup data works with whatever the handler has set up.
  if (GetActiveProperties()->UseLookupData() && GetILookupData()) GetILookupData()->DropDown();
}

void TkxCustomDropDownEdit::NotifyFinalizePopup() {
  if (!FPopupInitialized) return;
  // Cleared first, so a nested or later call does nothing. HandlePopupClosed and DestroyWnd can
  // thus both call this for one cycle and the event still fires once.
  FPopupInitialized = false;
  if (GetActiveProperties()->UseLookupData() && GetILookupData()) GetILookupData()->CloseUp();
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnFinalizePopup);
}

void TkxCustomDropDownEdit::NotifyPopup() {
  // Each showing starts with no recorded reason. A pop-up that then closes without passing through
  // ClosePopupWindow reports crUnknown.
  FCloseUpReason = crUnknown;
  FCloseUpReasonSet = false;
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnPopup);
}

void TkxCustomDropDownEdit::NotifyCloseUp() {
  detail::object_watch self(this);
  NotifyClosePopup(FCloseUpReason);
  if (!self.alive()) return;
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnCloseUp);
}

// The list gets the keyboard only when it is the pop-up's content, the pop-up takes focus and its
// active control is a windowed one. In other cases the inner edit control stays the target.
TWinControl* TkxCustomDropDownEdit::PopupFocusTarget() {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (lookupData && properties->UseLookupData() && properties->LookupListIsPopupControl() &&
      properties->PopupTakesFocus())
    if (auto* list = dynamic_cast<TWinControl*>(lookupData->GetActiveControl())) return list;
  return GetInnerControl();
}

// Lays out the window both for a new opening and, from ApplyPropertiesChange, for one already on
// screen. Content and settings must be in place before CalculateSize, and the size before the
// position.
void TkxCustomDropDownEdit::PreparePopupWindow() {
  FPopupWindow->SetCaptureFocus(GetActiveProperties()->PopupTakesFocus());
  detail::object_watch self(this);
  AttachLookupToPopup();
  if (!self.alive()) return;
  ApplyPopupSettings();
  // Each LockCheckSize needs its UnlockCheckSize, so the lock is also undone when sizing throws
  // and the window still exists.
  FPopupWindow->LockCheckSize();
  try {
    // Sizing asks the border's handler, which may free the editor with its pop-up.
    FPopupWindow->CalculateSize();
    TPoint p;
    if (self.alive() && FPopupWindow) FPopupWindow->ComputePopupPosition(p);
    if (self.alive() && FPopupWindow) FPopupWindow->CorrectBoundsWithDesktopWorkArea(p);
    if (self.alive() && FPopupWindow)
      FPopupWindow->SetBounds(p.X, p.Y, FPopupWindow->GetWidth(), FPopupWindow->GetHeight());
  } catch (...) {
    if (self.alive() && FPopupWindow) FPopupWindow->UnlockCheckSize();
    throw;
  }
  // Sizing the pop-up sizes its content, whose resizing handler may free the editor.
  if (!self.alive() || !FPopupWindow) return;
  FPopupWindow->UnlockCheckSize();
  FPopupWindow->RecalculateAndRepaint();
  if (!self.alive() || !FPopupWindow) return;
  FPopupWindow->UpdateShadowRegion();
  FPopupWindow->TakeTransparencyOf(GetParentForm(this));
}

void TkxCustomDropDownEdit::AttachLookupToPopup() {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (GetILookupData() && properties->UseLookupData() && properties->LookupListIsPopupControl())
    GetILookupData()->Initialize(FPopupWindow);
}

// Settings are copied again on every layout, so property changes made while the pop-up was closed
// take effect at the next opening.
void TkxCustomDropDownEdit::ApplyPopupSettings() {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  FPopupWindow->SetOwnerParent(GetParent());
  FPopupWindow->SetDirection(properties->GetPopupDirection());
  FPopupWindow->SetAlignHorz(properties->GetPopupHorzAlignment());
  FPopupWindow->SetAlignVert(properties->GetPopupVertAlignment());
  FPopupWindow->SetClientEdge(properties->GetPopupClientEdge());
  FPopupWindow->SetMinHeight(properties->GetPopupMinHeight());
  FPopupWindow->SetMinWidth(properties->GetPopupMinWidth());
  FPopupWindow->SetPopupAutoSize(properties->GetPopupAutoSize());
  FPopupWindow->SetSizeable(properties->GetPopupSizeable());
  FPopupWindow->SetPopupWidth(PopupWidthSetting());
  FPopupWindow->SetPopupHeight(PopupHeightSetting());
  FPopupWindow->SetPopupBorderStyle(GetViewInfo()->PopupBorderStyle);
  FPopupWindow->SetSysPanelStyle(properties->GetPopupSysPanelStyle());
  FPopupWindow->SetCloseButton(GetStyle()->EffectivePopupCloseButton());
  FPopupWindow->SetNativeStyle(GetViewInfo()->NativeStyle);
  FPopupWindow->SetShadow(GetViewInfo()->Shadow);
}

// Gives the rectangle the pop-up opens against, in the coordinates of the editor's parent. For
// example, a standalone 100 by 21 editor at 10, 20 with a shadow is first cut to 97 by 18, then
// widened by 3 to 100, giving left 10, top 20, right 110, bottom 38. Without a shadow the bottom
// is 41.
TRect TkxCustomDropDownEdit::PopupOwnerBounds() {
  TRect r = ContentParams.ExternalBorderBounds;
  const bool shadow = GetViewInfo()->Shadow;
  if (!IsInplace() || r.IsEmpty()) {
    // The editor's own shadow is not part of what the pop-up opens against.
    r = {0, 0, GetWidth(), GetHeight()};
    if (!IsInplace() && shadow) {
      r.Right -= 3;
      r.Bottom -= 3;
    }
  }
  if (shadow) r.Right += 3;
  r.Offset(GetLeft(), GetTop());
  return r;
}

void TkxCustomDropDownEdit::ClosePopupWindow(TkxEditCloseUpReason AReason) {
  if (!HasPopupWindow()) return;
  // The first reason recorded wins. If closing leads to another call here, the close events still
  // report the reason that started it.
  if (!FCloseUpReasonSet) {
    FCloseUpReason = AReason;
    FCloseUpReasonSet = true;
  }
  // The chosen item's OnClick, posting and the change events may free the editor, its pop-up too.
  {
    detail::change_events_lock locked(this);
    // Tab, toggle key and Enter accept the current item. Other reasons, such as crCancel and
    // crUnknown, go straight to closing without selecting or posting.
    if (AReason == crTab || AReason == crClose || AReason == crEnter) {
      IkxTextEditLookupData* lookupData = GetILookupData();
      if (GetActiveProperties()->UseLookupData() && lookupData) {
        // The key is kept to tell whether SelectItem really changed the choice. Clicks are locked
        // meanwhile, so a move from key 2 to key 5 raises one click below, if the editor was
        // modified, and reselecting key 2 raises none.
        const Variant key = lookupData->GetCurrentKey();
        LockClick(true);
        try {
          lookupData->SelectItem();
        } catch (...) {
          if (locked.Alive()) LockClick(false);
          throw;
        }
        if (!locked.Alive()) return;
        LockClick(false);
        if (!(key == lookupData->GetCurrentKey()) && GetModifiedAfterEnter()) MarkModifiedAndClick();
        if (!locked.Alive()) return;
      }
      // Immediate posting happens here, before the window closes, unless the properties ask for it
      // afterwards; HandlePopupClosed then does it. The two tests are opposites, so one close
      // posts in only one place.
      if (!GetActiveProperties()->PostOnPopupClosed() && GetActiveProperties()->GetImmediatePost() &&
          CanPostEditValue())
        InternalPostEditValue(true);
      if (!locked.Alive()) return;
    }
    locked.Release();
    if (!locked.Alive()) return;
  }
  // An OnCloseQuery handler can refuse, so callers that need to know whether the pop-up closed
  // must test HasPopupWindow again, as ClosePopupByKey does.
  if (FPopupWindow) FPopupWindow->CloseUp();
}

// The repaint runs the content's drawing handlers, which may free the editor as OnPopup may.
void TkxCustomDropDownEdit::HandlePopupShowed(TObject*) {
  detail::object_watch self(this);
  ShortRefreshContainer(false);
  FPopupWindow->RecalculateAndRepaint();
  if (!self.alive()) return;
  NotifyPopup();
  if (!self.alive()) return;
  UpdateDrawValue();
  if (!self.alive()) return;
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  IkxTextEditLookupData* lookupData = GetILookupData();
  // When typing opened a list that takes focus, the lookup data is given the text up to the caret.
  // With "London" and the caret at 3 it gets "Lon". A negative caret counts as 0 and one past the
  // end gives the whole text.
  if (properties->UseLookupData() && lookupData && GetFindSelection() &&
      properties->GetImmediateDropDownWhenKeyPressed() && properties->PopupTakesFocus()) {
    String text;
    GetEditDisplayText(text);
    lookupData->DroppedDown(text.substr(0, std::min<std::size_t>(text.size(), std::max(GetCursorPos(), 0))));
  }
}

void TkxCustomDropDownEdit::HandlePopupCloseQuery(TObject*, bool& ACanClose) {
  // Both handlers share the one ACanClose, so the repository item's handler sees the first answer
  // and may overrule it.
  fire_for_properties(this, &TkxCustomDropDownEditProperties::GetOnCloseQuery, ACanClose);
}

// OnFinalizePopup, OnClosePopup, OnCloseUp and posting may free the editor.
void TkxCustomDropDownEdit::HandlePopupClosed(TObject*) {
  detail::object_watch self(this);
  NotifyFinalizePopup();
  if (!self.alive()) return;
  if (GetActiveProperties()->EditingStyle() == esFixedList) ShortRefreshContainer(false);
  NotifyCloseUp();
  if (!self.alive()) return;
  // Reset only after the close events have read the reason, so that the next close can record its
  // own.
  FCloseUpReasonSet = false;
  if (GetActiveProperties()->PostOnPopupClosed() && GetActiveProperties()->GetImmediatePost() && CanPostEditValue()) {
    detail::change_events_lock locked(this);
    InternalPostEditValue(true);
    locked.Release();
    if (!locked.Alive()) return;
  }
  ShortRefreshContainer(false);
}

void TkxCustomDropDownEdit::StorePopupSize() {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (!properties->GetPopupSizeable()) return;
  // An in-place editor keeps the size in its own edit data and leaves the properties alone; a
  // standalone one writes it to the properties, where the next opening finds it.
  if (IsInplace()) {
    if (TkxCustomDropDownEditData* data = DropDownEditData()) {
      data->Initialized = true;
      data->Width = FPopupWindow->GetWidth();
      data->Height = FPopupWindow->GetHeight();
    }
    return;
  }
  properties->SetPopupWidth(FPopupWindow->GetWidth());
  properties->SetPopupHeight(FPopupWindow->GetHeight());
}

void TkxCustomDropDownEdit::ProcessKeyDown(WORD& AKey, TShiftState AShift) {
  if (is_popup_toggle_key(AKey, AShift)) {
    // Open, the key closes the pop-up; closed, it opens it; used either way.
    if (!ClosePopupByKey(AKey, AShift) && !HasPopupWindow()) SetDroppedDown(true);
    AKey = 0;
    return;
  }
  // A key that closed the pop-up is used up by setting it to zero. If the close was refused, Enter
  // or Escape goes on to the inherited handling.
  if (ClosePopupByKey(AKey, AShift)) {
    AKey = 0;
    return;
  }
  inherited::ProcessKeyDown(AKey, AShift);
}

// The close-up handlers may free the editor: then the key did close the pop-up.
bool TkxCustomDropDownEdit::ClosePopupByKey(WORD AKey, TShiftState AShift) {
  if (!HasPopupWindow()) return false;
  const bool toggle = is_popup_toggle_key(AKey, AShift);
  if (!toggle && ((AKey != VK_RETURN && AKey != VK_ESCAPE) || AShift.Contains(ssAlt))) return false;
  detail::object_watch life(this);
  if (toggle) {
    // Closing by toggle key uses an accepting reason, so the item current in the list is taken
    // just as with Enter.
    ClosePopupWindow(crClose);
    return !life.alive() || !HasPopupWindow();
  }
  SetPopupWindowJustClosed(true);
  // Only this close is the operator's act: a value written by code afterwards is not.
  detail::owned_flag_scope keyboard(this, FKeyboardAction, true);
  const bool escape = AKey == VK_ESCAPE;
  // Enter accepts only if DoEditing allows the edit; otherwise it closes like Escape and the value
  // is left alone.
  ClosePopupWindow(!escape && DoEditing() ? crEnter : crCancel);
  if (!life.alive()) return true;
  if (HasPopupWindow()) return false;
  if (escape) ReleaseCapture();
  return true;
}

void TkxCustomDropDownEdit::ProcessKeyPress(WideChar& AKey) {
  TkxCustomDropDownEditProperties* properties = GetActiveProperties();
  if (kxIsNonControlChar(AKey) && properties->GetImmediateDropDownWhenKeyPressed() && !HasPopupWindow()) {
    detail::object_watch self(this);
    SetDroppedDown(true);
    if (!self.alive()) {
      AKey = 0;
      return;
    }
    // The drop-down's handlers may have freed the repository item whose properties these were.
    if (FPopupWindow && GetActiveProperties()->PopupTakesFocus() && AKey != VK_RETURN && HasPopupContent() &&
        PopupFocusTarget()) {
      // Posted messages arrive in order, so the character reaches the pop-up after the opening
      // message that SetDroppedDown queued. Clearing AKey keeps it from being typed into the edit
      // as well.
      PostMessageW(FPopupWindow->GetHandle(), kxPopupCharMessage, AKey, 0);
      AKey = 0;
      return;
    }
  }
  inherited::ProcessKeyPress(AKey);
}

void TkxCustomDropDownEdit::BeforeTabNavigation(TShiftState AShift) {
  if (HasPopupWindow() && GetActiveProperties()->GetPostPopupValueOnTab()) ClosePopupWindow(crTab);
  inherited::BeforeTabNavigation(AShift);
}

bool TkxCustomDropDownEdit::WantsTabKey() {
  // Uses the same condition as BeforeTabNavigation, so Tab is claimed exactly when it would accept
  // the item. Keep the two in step.
  return inherited::WantsTabKey() || (HasPopupWindow() && GetActiveProperties()->GetPostPopupValueOnTab());
}

void TkxCustomDropDownEdit::ButtonDown(int AButtonVisibleIndex) {
  inherited::ButtonDown(AButtonVisibleIndex);
  if (AButtonVisibleIndex == GetActiveProperties()->DropDownButtonIndex()) SetDroppedDown(true);
}

void TkxCustomDropDownEdit::HandleFocusExit() {
  detail::object_watch self(this);
  // crUnknown is not an accepting reason, so leaving the editor closes the list without taking its
  // current item.
  ClosePopupWindow(crUnknown);
  if (self.alive()) inherited::HandleFocusExit();
}

void TkxCustomDropDownEdit::ApplyPropertiesChange(TObject* ASender) {
  if (!GetActiveProperties()->GetPopupSizeable()) FPopupSizeChanged = false;
  if (HasPopupWindow()) {
    detail::object_watch self(this);
    // An open pop-up is laid out again at once, so changed sizes, borders or content show without
    // reopening.
    PreparePopupWindow();
    if (!self.alive()) return;
  }
  inherited::ApplyPropertiesChange(ASender);
}

void TkxCustomDropDownEdit::HandleComponentNotification(TComponent* AComponent, TOperation AOperation) {
  // The pop-up is a form: the screen may free it before the editor.
  if (AOperation == opRemove && AComponent == FPopupWindow) FPopupWindow = nullptr;
  inherited::HandleComponentNotification(AComponent, AOperation);
}

void TkxCustomDropDownEdit::DestroyWnd() {
  ClosePopupWindow(crUnknown);
  // Ends a cycle that was started but never shown, for instance when the opening message is still
  // queued. After a normal close it does nothing. The pop-up's handle then goes before the
  // editor's own.
  NotifyFinalizePopup();
  if (FPopupWindow && FPopupWindow->HandleAllocated()) FPopupWindow->DestroyHandle();
  inherited::DestroyWnd();
}

void TkxCustomDropDownEdit::DoStartDock(TDragObject*& ADragObject) {
  ClosePopupWindow(crUnknown);
  inherited::DoStartDock(ADragObject);
}

void TkxCustomDropDownEdit::NotifyFocusChanged() {
  // Concerns pop-ups that leave the keyboard in the edit. The editor's own Focused stays true
  // while the pop-up is open, so the inner control has to be asked whether focus has really gone.
  if (HasPopupWindow() && !GetActiveProperties()->PopupTakesFocus() && HasInnerEdit() &&
      !GetInnerEdit()->GetControl()->Focused()) {
    // The closing handlers may free the editor.
    detail::object_watch self(this);
    ClosePopupWindow(crUnknown);
    if (!self.alive()) return;
  }
  inherited::NotifyFocusChanged();
}

bool TkxCustomDropDownEdit::CanScrollLookupItems(bool AByMouseWheel) {
  if (!HasInnerEdit()) return false;
  // The one case refused is a key press in an in-place editor with a multi-row parent while the
  // list is closed. The mouse wheel passes this test in all cases.
  return AByMouseWheel || !IsInplace() || !InplaceParams.MultiRowParent || HasPopupWindow();
}

bool TkxCustomDropDownEdit::DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) {
  if (inherited::DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (!CanScrollLookupItems(true) || !HasPopupWindow() || !GetActiveProperties()->UseLookupData() || !lookupData ||
      lookupData->IsEmpty())
    return false;
  // The open list scrolls as if the wheel turned over it.
  if (TControl* list = lookupData->GetActiveControl()) {
    // The record overlays the message parameters: filling in shift state, delta and position also
    // fills the two raw values that Perform takes.
    TCMMouseWheel wheel{};
    wheel.ShiftStateBits = static_cast<WORD>(AShift.Bits());
    wheel.WheelDelta = static_cast<SHORT>(AWheelDelta);
    wheel.XPos = static_cast<SHORT>(AMousePos.X);
    wheel.YPos = static_cast<SHORT>(AMousePos.Y);
    list->Perform(CM_MOUSEWHEEL, wheel.WParamValue, wheel.LParamValue);
  }
  // The wheel counts as handled even when the lookup data has no active control to pass it to.
  return true;
}

// --- paste ---------------------------------------------------------------------------------------

// The paste's OnChange and the list's OnClick, OnInitPopup and OnPopup may free the editor.
void TkxCustomDropDownEdit::PasteFromClipboard() {
  if (!Focused()) {
    inherited::PasteFromClipboard();
    return;
  }
  detail::object_watch self(this);
  // The text is remembered so that a paste that changes nothing, such as the same text over
  // itself, does not open the list.
  const String before = FInnerEdit ? VarToStr(FInnerEdit->GetEditValue()) : String();
  {
    // The inner block limits the keyboard flag to the paste itself, so it no longer applies when
    // the list is dropped down below.
    detail::owned_flag_scope keyboard(this, FKeyboardAction, true);
    inherited::PasteFromClipboard();
  }
  if (!self.alive()) return;
  const bool changed = FInnerEdit && VarToStr(FInnerEdit->GetEditValue()) != before;
  if (!changed || !GetActiveProperties()->GetImmediateDropDownWhenKeyPressed() || HasPopupWindow()) return;
  SetDroppedDown(true);
  // The pop-up is not yet visible here, and SyncLookupWithText does nothing without a visible one.
  // Posting places the sync behind the opening message.
  if (self.alive() && GetActiveProperties()->UseLookupData() && HandleAllocated())
    PostMessageW(GetHandle(), kxSyncLookupWithTextMessage, 0, 0);
}

void TkxCustomDropDownEdit::SyncLookupWithText(TMessage&) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (!HasPopupWindow() || !lookupData) return;
  detail::object_watch self(this);
  const Variant key = lookupData->GetCurrentKey();
  // TextChanged may move the current item, so clicks are held back and the key is compared
  // afterwards. One click is raised if the key differs, none if it is the same.
  LockClick(true);
  try {
    lookupData->TextChanged();
  } catch (...) {
    if (self.alive()) LockClick(false);
    throw;
  }
  if (!self.alive()) return;
  LockClick(false);
  if (!(key == lookupData->GetCurrentKey())) MarkModifiedAndClick();
  if (!self.alive()) return;
  switch (GetActiveProperties()->EditingStyle()) {
  case esEdit:
    // Find selection needs the caret at the very end and a match in the list. With "Lon" and the
    // caret at 3 the list is searched; with the caret at 1 the result is false without a search.
    SetFindSelection(GetCursorPos() == static_cast<int>(GetText().size()) && lookupData->Find(GetText()));
    break;
  case esFixedList:
    SetFindSelection(true);
    break;
  default:
    break;
  }
}

// --- look and bidirectional mode -----------------------------------------------------------------

void TkxCustomDropDownEdit::StyleChanged(TObject* AStyle) {
  if (FPopupControlsLookAndFeel && HandleAllocated()) FPopupControlsLookAndFeel->RefreshFromEditor();
  inherited::StyleChanged(AStyle);
}

TkxContainerStyleValues TkxCustomDropDownEdit::GetNotPublishedStyleValues() const {
  TkxContainerStyleValues values = inherited::GetNotPublishedStyleValues();
  // A drop-down edit does have a button, so the values that style it are taken off the inherited
  // list of unpublished ones.
  for (TkxContainerStyleValue value : {kxesvButtonStyle, kxesvButtonTransparency, kxesvGradient, kxesvGradientButtons})
    values.Exclude(value);
  return values;
}

void TkxCustomDropDownEdit::HandleBiDiModeChanged(TMessage& AMessage) {
  // The inherited handling runs first, and the pop-up then copies the mode the editor has
  // afterwards.
  DispatchInherited(StaticClass(), AMessage);
  if (FPopupWindow) FPopupWindow->SetBiDiMode(GetBiDiMode());
}

KX_CLASS_INFO(TkxEditPopupControlLookAndFeel) {}

TkxEditPopupControlLookAndFeel::TkxEditPopupControlLookAndFeel(TkxCustomDropDownEdit* AEdit)
    : TkxLookAndFeel(AEdit) {
  RefreshCurrentState();
  RefreshPainter();
}

TkxCustomDropDownEdit* TkxEditPopupControlLookAndFeel::GetEdit() const {
  // The cast is unchecked. It holds because the constructor accepts only a TkxCustomDropDownEdit
  // and passes it on as the owner.
  return static_cast<TkxCustomDropDownEdit*>(const_cast<TkxEditPopupControlLookAndFeel*>(this)->GetOwner());
}

TkxLookAndFeelKind TkxEditPopupControlLookAndFeel::EffectiveKind() const {
  // The kind comes from the editor's buttons rather than straight from its style, so pop-up
  // controls match the drop-down button.
  return kxGetEditButtonsLookAndFeelKind(GetEdit());
}

bool TkxEditPopupControlLookAndFeel::EffectiveNativeStyle() const { return GetEdit()->GetViewInfo()->NativeStyle; }

String TkxEditPopupControlLookAndFeel::EffectiveSkinName() const {
  return GetEdit()->GetStyle()->GetLookAndFeel()->GetSkinName();
}

// Compares the current values with what the editor now calls for and reports just the differences.
// If only the skin changed, the set holds lfvSkinName alone; with no difference an empty set is
// still passed on.
void TkxEditPopupControlLookAndFeel::RefreshFromEditor() {
  TkxLookAndFeelValues changed;
  if (GetKind() != EffectiveKind()) changed.Include(lfvKind);
  if (GetNativeStyle() != EffectiveNativeStyle()) changed.Include(lfvNativeStyle);
  if (GetSkinName() != EffectiveSkinName()) changed.Include(lfvSkinName);
  ReportChange(changed);
}
