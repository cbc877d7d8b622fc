// The combo box: text changes reach the lookup data when the list style asks for it, the editor's
// own clicks fire no OnClick, a double click may step to the next item, and a drag from the
// editor into the open list is handed to the list.

#include "editors/kxComboBox.h"

#include <algorithm>
#include <utility>

#include "controls/kxControlsRoutines.h"
#include "editors/kxVariants.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

// Passes the combo box's work on to its lookup data, which holds the current item and supplies the
// list shown in the pop-up. Typed text goes through InnerEditChanged, which asks
// ShouldNotifyLookup before it reports the change. The pop-up methods have the lookup data measure
// and place its visual area, and the mouse methods step through its items or hand it a drag. Event
// handlers may free the editor at several points, so methods that go on afterwards take a watch
// first and test it before they touch a member again.
KX_CLASS_INFO(TkxCustomComboBoxInnerEdit) {
  C.Message(WM_LBUTTONUP, &TkxCustomComboBoxInnerEdit::HandleWmLButtonUp);
}

KX_CLASS_INFO(TkxCustomComboBox) { C.Message(WM_LBUTTONUP, &TkxCustomComboBox::HandleWmLButtonUp); }

KX_CLASS_INFO(TkxComboBox) {
  using E = TkxComboBox;
  C.Property(u"Properties", &E::GetProperties, &E::SetProperties);
  // Follows Text: not stored in the form.
  C.Property(u"ItemIndex", &E::GetItemIndex, &E::SetItemIndex).Stored(false);
  C.Property(u"Text", &TControl::GetText, &TControl::SetText);
  C.Property(u"TextHint", &E::GetTextHint, &E::SetTextHint);
  C.Property(u"Style", &E::GetStyle, &TkxContainer::SetStyle);
  C.Property(u"StyleDisabled", &E::GetStyleDisabled, &TkxContainer::SetStyleDisabled);
  C.Property(u"StyleFocused", &E::GetStyleFocused, &TkxContainer::SetStyleFocused);
  C.Property(u"StyleHot", &E::GetStyleHot, &TkxContainer::SetStyleHot);
}

void TkxCustomComboBoxInnerEdit::HandleWmLButtonUp(TMessage& AMessage) {
  // The flag has to go before the message is passed on. Cleared later, the inherited handler would
  // still find a click pending.
  SetControlState(GetControlState() - TControlState{csClicked});
  DispatchInherited(TkxCustomComboBoxInnerEdit::StaticClass(), AMessage);
}

TkxCustomEditPropertiesClass TkxCustomComboBox::GetPropertiesClass() const {
  return TkxCustomComboBoxProperties::StaticClass();
}

TkxCustomEditPropertiesClass TkxComboBox::GetPropertiesClass() const {
  return TkxComboBoxProperties::StaticClass();
}

TClassOf<TWinControl> TkxCustomComboBox::GetInnerEditClass() const {
  return TkxCustomComboBoxInnerEdit::StaticClass();
}

void TkxCustomComboBox::InitializeEdit() {
  inherited::InitializeEdit();
  // Done after the inherited setup, so that nothing in it can put the style back.
  FControlStyle.Exclude(csClickEvents);
}

void TkxCustomComboBox::HandleWmLButtonUp(TMessage& AMessage) {
  // The same for a release that arrives at the combo box's own window instead of the inner
  // editor's.
  SetControlState(GetControlState() - TControlState{csClicked});
  DispatchInherited(TkxCustomComboBox::StaticClass(), AMessage);
}

bool TkxCustomComboBox::CanSpellCheck() {
  // Only the style with free text is checked; in the others the text comes from the list.
  return inherited::CanSpellCheck() && GetActiveProperties()->GetDropDownListStyle() == lsEditList;
}

int TkxCustomComboBox::GetSelectedItem() {
  IkxTextEditLookupData* lookupData = GetILookupData();
  // -1 stands for no item and is also the answer without lookup data.
  return lookupData ? lookupData->GetListItemIndex() : -1;
}

void TkxCustomComboBox::SetSelectedItem(int AValue) {
  if (IkxTextEditLookupData* lookupData = GetILookupData()) lookupData->SetListItemIndex(AValue);
}

// --- text and current item -----------------------------------------------------------------------

bool TkxCustomComboBox::ShouldNotifyLookup() {
  // The locks come first and win even over an open pop-up.
  if (FLookupDataTextChangedLocked || FEditModeSetting) return false;
  if (HasPopupWindow()) return true;
  TkxCustomComboBoxProperties* properties = GetActiveProperties();
  const TkxEditEditingStyle style = properties->EditingStyle();
  MSG msg;
  // A pop-up request still waiting in the queue counts as an open pop-up. PM_NOREMOVE leaves it
  // there for its real receiver. Only the plain edit style needs this, as the other styles answer
  // true just below.
  if (style == esEdit && !properties->GetIncrementalSearch() && FPopupWindow &&
      FPopupWindow->HandleAllocated() &&
      PeekMessageW(&msg, FPopupWindow->GetHandle(), kxRepeatPopupMessage, kxRepeatPopupMessage, PM_NOREMOVE))
    return true;
  if (style != esEdit) return true;
  IkxTextEditLookupData* lookupData = GetILookupData();
  // A closed plain edit reports only what the user can have typed: it must have the focus, and its
  // text must differ from the current item's.
  return Focused() && lookupData &&
         !kxTextEquals(GetText(), lookupData->GetDisplayText(lookupData->GetCurrentKey()), false);
}

void TkxCustomComboBox::LookupTextChanged() {
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (lookupData && GetActiveProperties()->UseLookupData()) lookupData->TextChanged();
}

void TkxCustomComboBox::InnerEditChanged(TObject* ASender) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  // Kept from before the change, to tell at the end whether the search moved to another item.
  const Variant key = lookupData ? lookupData->GetCurrentKey() : Variant();
  // The change events delivered at the end may free the editor.
  {
    detail::change_events_lock locked(this);
    // Clicks stay locked while the text and the item change. Both the normal and the failing path
    // undo the lock, but only on an editor that still exists.
    LockClick(true);
    try {
      inherited::InnerEditChanged(ASender);
      // The inherited call may have freed the editor, so this is tested before the members are
      // used.
      if (locked.Alive() && lookupData && ShouldNotifyLookup()) lookupData->TextChanged();
    } catch (...) {
      if (locked.Alive()) LockClick(false);
      throw;
    }
    if (!locked.Alive()) return;
    LockClick(false);
    // The change events held back until now go out here, hence the second test after it.
    locked.Release();
    if (!locked.Alive()) return;
  }
  // An incremental search that lands on another item counts as a choice by the user. It is
  // reported only after the click lock is off.
  if (lookupData && !kxVariantsMatch(lookupData->GetCurrentKey(), key) &&
      GetActiveProperties()->GetIncrementalSearch())
    MarkModifiedAndClick();
}

// --- the pop-up ----------------------------------------------------------------------------------

void TkxCustomComboBox::Activate(TkxCustomEditData*& AEditData, bool ANeedSetFocus) {
  // OnPopup and the other handlers of the activation may free the editor.
  detail::component_watch self(this);
  inherited::Activate(AEditData, ANeedSetFocus);
  // Brings the lookup data in line with the text the editor was activated with.
  if (self.alive()) LookupTextChanged();
}

bool TkxCustomComboBox::HasPopupContent() {
  IkxTextEditLookupData* lookupData = GetILookupData();
  // Missing lookup data does not count as an empty list. PopupContentSize then answers with a size
  // of zero.
  return !lookupData || !lookupData->IsEmpty();
}

void TkxCustomComboBox::PopupContentSize(TSize& ASize) {
  IkxTextEditLookupData* lookupData = GetILookupData();
  if (!lookupData || !FPopupWindow) {
    ASize = {};
    return;
  }
  TkxCustomComboBoxProperties* properties = GetActiveProperties();
  // Measuring the pop-up's border asks its handler, which may free the combo box.
  detail::object_watch self(this);
  const TSize room = FPopupWindow->GetMaxPopupSize();
  // Cleared before the test, so the caller gets a defined size even if the combo box is gone.
  ASize = {};
  if (!self.alive()) return;
  // A sizeable or automatically wide list may use all the room there is.
  int width = room.cx;
  if (!properties->GetDropDownSizeable() && !properties->GetDropDownAutoWidth()) {
    const TRect extent = FPopupWindow->GetBorderExtent();
    if (!self.alive()) return;
    // A width below 1 means the owner's width. The borders come off before the limit: 200 with
    // borders of 1 on each side leaves 198 for the list.
    width = properties->GetDropDownWidth() >= 1 ? properties->GetDropDownWidth() : PopupOwnerBounds().Width();
    width = std::min(width - extent.Left - extent.Right, room.cx);
  }
  ASize = lookupData->GetVisualAreaPreferredSize(room.cy, width);
}

void TkxCustomComboBox::PositionPopupContent(const TRect& ARect) {
  if (IkxTextEditLookupData* lookupData = GetILookupData()) lookupData->PositionVisualArea(ARect);
}

void TkxCustomComboBox::ApplyPopupSettings() {
  inherited::ApplyPopupSettings();
  // A sizeable list gets the panel band with its size grip.
  GetPopupWindow()->SetSysPanelStyle(GetActiveProperties()->GetPopupSizeable());
}

void TkxCustomComboBox::PreparePopupWindow() {
  detail::object_watch self(this);
  inherited::PreparePopupWindow();
  if (!self.alive()) return;
  if (IkxTextEditLookupData* lookupData = GetILookupData())
    if (TControl* list = lookupData->GetActiveControl()) list->Invalidate();
}

void TkxCustomComboBox::HandlePopupShowed(TObject* ASender) {
  detail::object_watch self(this);
  inherited::HandlePopupShowed(ASender);
  if (!self.alive()) return;
  IkxTextEditLookupData* lookupData = GetILookupData();
  // A list that is not a window of its own takes no part in this lock.
  if (!lookupData || !dynamic_cast<TWinControl*>(lookupData->GetActiveControl())) return;
  // A list that opens under a resting pointer keeps its highlight until the pointer moves.
  if (lookupData->IsMouseOverList(QueryCursorPos())) FPopupMouseMoveLocked = true;
}

// --- mouse ---------------------------------------------------------------------------------------

// The click, the step's OnClick, posting and the change events may free the editor.
void TkxCustomComboBox::HandleDblClick() {
  detail::object_watch self(this);
  inherited::HandleDblClick();
  if (!self.alive()) return;
  IkxTextEditLookupData* lookupData = GetILookupData();
  // Stepping is for a closed, revertable combo box. With the list open, the double click does
  // nothing more.
  if (!lookupData || HasPopupWindow() || !GetActiveProperties()->GetRevertable()) return;
  detail::change_events_lock locked(this);
  detail::owned_flag_scope scrolling(this, FLookupItemsScrolling, true);
  const Variant key = lookupData->GetCurrentKey();
  lookupData->Go(egdNext, true);
  // The tests run from left to right: the editor must still exist and the item must have moved.
  // ValidateEdit comes last, so it runs only when a post would follow.
  if (locked.Alive() && !kxVariantsMatch(key, lookupData->GetCurrentKey()) && CanPostEditValue() &&
      GetActiveProperties()->GetImmediatePost() && ValidateEdit(true))
    InternalPostEditValue(false);
}

void TkxCustomComboBox::HandleMouseMove(TShiftState AShift, int X, int Y) {
  // OnMouseMove may free the editor.
  detail::component_watch self(this);
  inherited::HandleMouseMove(AShift, X, Y);
  if (!self.alive()) return;
  IkxTextEditLookupData* lookupData = GetILookupData();
  // Holding the capture means that the press began in this window and the button is still down.
  // Moves without a drag end here.
  if (!lookupData || !HandleAllocated() || GetCapture() != GetHandle() || !HasPopupWindow()) return;
  auto* list = dynamic_cast<TWinControl*>(lookupData->GetActiveControl());
  if (!list) return;
  // The combo box, the pop-up and the list each have their own origin, so the point travels
  // through screen coordinates.
  const TPoint screen = ClientToScreen({X, Y});
  const TPoint inPopup = FPopupWindow->ScreenToClient(screen);
  if (!FPopupWindow->GetViewClientRect().Contains(inPopup) || !lookupData->IsMouseOverList(screen)) return;
  // The list takes the capture from here on, so that releasing over a row chooses it.
  const TPoint p = list->ScreenToClient(screen);
  // Once the list holds the capture, the test above ends later moves, so the press is not sent
  // twice.
  kxSendMouseMessage(list, WM_LBUTTONDOWN, AShift, p);
}

// The handler may free the combo box; callers look before they go on.
void TkxCustomComboBox::NotifyDrawItem(TkxCanvas* ACanvas, int AIndex, const TRect& ARect,
                                       TOwnerDrawState AState) {
  detail::component_watch self(this);
  InvokeEvent(GetProperties()->GetOnDrawItem(), this, ACanvas, AIndex, ARect, AState);
  // With a repository item the active properties are asked too, after the editor's own.
  if (self.alive() && GetRepositoryItem())
    InvokeEvent(GetActiveProperties()->GetOnDrawItem(), this, ACanvas, AIndex, ARect, AState);
}

void TkxCustomComboBox::NotifyMeasureItem(int AIndex, TkxCanvas* ACanvas, int& AHeight) {
  detail::component_watch self(this);
  InvokeEvent(GetProperties()->GetOnMeasureItem(), this, AIndex, ACanvas, AHeight);
  // Both handlers share AHeight: the second one sees the first one's result and may replace it.
  if (self.alive() && GetRepositoryItem())
    InvokeEvent(GetActiveProperties()->GetOnMeasureItem(), this, AIndex, ACanvas, AHeight);
}

bool TkxCustomComboBox::HasDrawItemHandler() {
  // Looks at both places NotifyDrawItem calls, so a handler in either one counts.
  return static_cast<bool>(GetProperties()->GetOnDrawItem()) ||
         static_cast<bool>(GetActiveProperties()->GetOnDrawItem());
}

bool TkxCustomComboBox::HasMeasureItemHandler() {
  return static_cast<bool>(GetProperties()->GetOnMeasureItem()) ||
         static_cast<bool>(GetActiveProperties()->GetOnMeasureItem());
}
