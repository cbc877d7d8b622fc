// TControl: parent, bounds, state, appearance, text and the framework notifications that follow
// their changes.

#include <algorithm>

#include "platform/framework/Controls.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/RtlMath.h"

namespace {
const char16_t* const SControlParentSetToSelf = u"A control cannot have itself as its parent";
} // namespace

// The Stored predicates tie Caption, Enabled, Hint, Visible and OnClick to the action link: each
// returns false while the link still supplies the value, so the value can be left to the action
// instead of being saved with the control.
KX_CLASS_INFO(TControl) {
  C.Property(u"Left", &TControl::GetLeft, &TControl::SetLeft);
  C.Property(u"Top", &TControl::GetTop, &TControl::SetTop);
  C.Property(u"Width", &TControl::GetWidth, &TControl::SetWidth);
  C.Property(u"Height", &TControl::GetHeight, &TControl::SetHeight);
  C.Property(u"Action", &TControl::GetAction, &TControl::SetAction);
  C.Property(u"Align", &TControl::GetAlign, &TControl::SetAlign).Default(alNone);
  C.Property(u"AlignWithMargins", &TControl::GetAlignWithMargins, &TControl::SetAlignWithMargins)
      .Default(false);
  C.Property(u"Anchors", &TControl::GetAnchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop});
  C.Property(u"AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(false);
  C.Property(u"BiDiMode", &TControl::GetBiDiMode, &TControl::SetBiDiMode);
  C.Property(u"Caption", &TControl::GetCaption, &TControl::SetCaption).Stored(&TControl::IsCaptionStored);
  C.Property(u"Color", &TControl::GetColor, &TControl::SetColor);
  C.Property(u"Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
  C.Property(u"Cursor", &TControl::GetCursor, &TControl::SetCursor).Default(crDefault);
  C.Property(u"DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor).Default(crDrag);
  C.Property(u"DragKind", &TControl::GetDragKind, &TControl::SetDragKind).Default(dkDrag);
  C.Property(u"DragMode", &TControl::GetDragMode, &TControl::SetDragMode).Default(dmManual);
  C.Property(u"Enabled", &TControl::GetEnabled, &TControl::SetEnabled)
      .Default(true)
      .Stored(&TControl::IsEnabledStored);
  C.Property(u"Font", &TControl::GetFont, &TControl::SetFont);
  C.Property(u"Hint", &TControl::GetHint, &TControl::SetHint).Stored(&TControl::IsHintStored);
  C.Property(u"Margins", &TControl::GetMargins, &TControl::SetMargins);
  C.Property(u"ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
  C.Property(u"ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
  C.Property(u"ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
  C.Property(u"ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
  C.Property(u"PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
  C.Property(u"ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
  C.Property(u"Visible", &TControl::GetVisible, &TControl::SetVisible)
      .Default(true)
      .Stored(&TControl::IsVisibleStored);
  C.Property(u"OnClick", &TControl::GetOnClick, &TControl::SetOnClick).Stored(&TControl::IsOnClickStored);
  C.Property(u"OnContextPopup", &TControl::GetOnContextPopup, &TControl::SetOnContextPopup);
  C.Property(u"OnDblClick", &TControl::GetOnDblClick, &TControl::SetOnDblClick);
  C.Property(u"OnDragDrop", &TControl::GetOnDragDrop, &TControl::SetOnDragDrop);
  C.Property(u"OnDragOver", &TControl::GetOnDragOver, &TControl::SetOnDragOver);
  C.Property(u"OnEndDrag", &TControl::GetOnEndDrag, &TControl::SetOnEndDrag);
  C.Property(u"OnMouseDown", &TControl::GetOnMouseDown, &TControl::SetOnMouseDown);
  C.Property(u"OnMouseEnter", &TControl::GetOnMouseEnter, &TControl::SetOnMouseEnter);
  C.Property(u"OnMouseLeave", &TControl::GetOnMouseLeave, &TControl::SetOnMouseLeave);
  C.Property(u"OnMouseMove", &TControl::GetOnMouseMove, &TControl::SetOnMouseMove);
  C.Property(u"OnMouseUp", &TControl::GetOnMouseUp, &TControl::SetOnMouseUp);
  C.Property(u"OnMouseWheel", &TControl::GetOnMouseWheel, &TControl::SetOnMouseWheel);
  C.Property(u"OnResize", &TControl::GetOnResize, &TControl::SetOnResize);
  C.Property(u"OnStartDrag", &TControl::GetOnStartDrag, &TControl::SetOnStartDrag);
  C.Property(u"OnStartDock", &TControl::GetOnStartDock, &TControl::SetOnStartDock);
  C.Property(u"OnEndDock", &TControl::GetOnEndDock, &TControl::SetOnEndDock);

  C.Message(WM_LBUTTONDOWN, &TControl::WMLButtonDown);
  C.Message(WM_RBUTTONDOWN, &TControl::WMRButtonDown);
  C.Message(WM_MBUTTONDOWN, &TControl::WMMButtonDown);
  C.Message(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk);
  C.Message(WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk);
  C.Message(WM_MBUTTONDBLCLK, &TControl::WMMButtonDblClk);
  C.Message(WM_LBUTTONUP, &TControl::WMLButtonUp);
  C.Message(WM_RBUTTONUP, &TControl::WMRButtonUp);
  C.Message(WM_MBUTTONUP, &TControl::WMMButtonUp);
  C.Message(WM_MOUSEMOVE, &TControl::WMMouseMove);
  C.Message(WM_MOUSEWHEEL, &TControl::WMMouseWheel);
  C.Message(WM_CONTEXTMENU, &TControl::WMContextMenu);
  C.Message(WM_WINDOWPOSCHANGED, &TControl::WMWindowPosChanged);
  C.Message(WM_CANCELMODE, &TControl::WMCancelMode);
  C.Message(CM_VISIBLECHANGED, &TControl::CMVisibleChanged);
  C.Message(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged);
  C.Message(CM_FONTCHANGED, &TControl::CMFontChanged);
  C.Message(CM_COLORCHANGED, &TControl::CMColorChanged);
  C.Message(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged);
  C.Message(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged);
  C.Message(CM_PARENTSHOWHINTCHANGED, &TControl::CMParentShowHintChanged);
  C.Message(CM_PARENTBIDIMODECHANGED, &TControl::CMParentBiDiModeChanged);
  C.Message(CM_HITTEST, &TControl::CMHitTest);
  C.Message(CM_MOUSEENTER, &TControl::CMMouseEnter);
  C.Message(CM_MOUSELEAVE, &TControl::CMMouseLeave);
  C.Message(CM_MOUSEWHEEL, &TControl::CMMouseWheel);
  C.Message(CM_HINTSHOW, &TControl::CMHintShow);
  C.Message(CM_DESIGNHITTEST, &TControl::CMDesignHitTest);
  C.Message(CM_DRAG, &TControl::CMDrag);
}

// The control owns the font, constraints and margins made here, and the destructor frees them.
// Each OnChange is attached once its object exists and leads back into the control: FontChanged
// sends CM_FONTCHANGED, DoConstraintsChange checks the size again, and DoMarginChange asks the
// parent for a new alignment.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FWindowProc = TWndMethod(this, &TControl::WndProc);
  FFont = NewObject<TFont>();
  FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
  FConstraints = new TSizeConstraints(this);
  FConstraints->SetOnChange(TNotifyEvent(this, &TControl::DoConstraintsChange));
  FMargins = new TMargins(this);
  FMargins->SetOnChange(TNotifyEvent(this, &TControl::DoMarginChange));
}

// Just the owned helper objects are freed here. The ties to the parent, dock site, popup menu and
// action are cut earlier, in BeforeDestruction.
TControl::~TControl() {
  FreeAndNil(FMargins);
  FreeAndNil(FConstraints);
  FreeAndNil(FFont);
}

void TControl::BeforeDestruction() {
  // The control leaves its parent while its whole object is alive, so the parent's notifications
  // still see what it is.
  Destroying();
  // A drag that this control started is cancelled first, because its drag object points back to
  // the control. The dynamic_cast stands before the static_cast in the condition, so the latter
  // runs on an object already known to have that type.
  if (IsDragging() && DragObject() && dynamic_cast<TBaseDragControlObject*>(DragObject()) &&
      static_cast<TBaseDragControlObject*>(DragObject())->GetControl() == this)
    CancelDrag();
  // A drag over the control goes on over nothing (its drop handler may have freed it).
  if (IsDragging() && DragObject() && DragObject()->GetDragTarget() == this)
    DragObject()->SetDragTarget(nullptr);
  if (Application) Application->ControlDestroyed(this);
  // A site lists its docked clients: a freed one leaves the list.
  if (FHostDockSite) std::erase(FHostDockSite->FDockClients, this);
  FHostDockSite = nullptr;
  if (FParent) FParent->RemoveControl(this);
  // The menu must forget this control, or it would later notify a freed object. SetAction(nullptr)
  // below does the same for the action side by freeing the link, and the inherited call comes
  // last, when these ties are gone.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = nullptr;
  SetAction(nullptr);
  TComponent::BeforeDestruction();
}

// --- messages ---------------------------------------------------------------------------------------

LRESULT TControl::Perform(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // The message starts with a Result of 0, which is what the caller gets if no handler sets it. It
  // goes through FWindowProc, so code that replaced that method pointer sees the messages the
  // control sends itself; WndProc is called directly when the pointer is empty.
  TMessage message{AMsg, AWParam, ALParam, 0};
  if (FWindowProc)
    FWindowProc(message);
  else
    WndProc(message);
  return message.Result;
}

// The text messages end here, with FText as the store behind them. A derived class that answers
// them itself can keep its text elsewhere, because GetText and SetText work through messages and
// do not touch FText.
void TControl::DefaultHandler(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_GETTEXT: {
    auto& m = AsRecord<TWMGetText>(AMessage);
    if (!m.Text || m.TextMax == 0) {
      m.Result = 0;
      return;
    }
    // TextMax counts the terminator, so one place is kept for it; the zero check above keeps the
    // subtraction from wrapping. For "Caption" and a TextMax of 5, count is min(7, 4) = 4: the
    // buffer gets "Capt" and a 0 at index 4, and Result is 4, without the terminator.
    std::size_t count = std::min<std::size_t>(FText.size(), m.TextMax - 1);
    std::copy_n(FText.data(), count, m.Text);
    m.Text[count] = 0;
    m.Result = static_cast<LRESULT>(count);
    return;
  }
  case WM_GETTEXTLENGTH:
    AMessage.Result = static_cast<LRESULT>(FText.size());
    return;
  case WM_SETTEXT: {
    auto& m = AsRecord<TWMSetText>(AMessage);
    // A null pointer is accepted and means empty text.
    FText = m.Text ? String(m.Text) : String();
    m.Result = 1;
    return;
  }
  default:
    TComponent::DefaultHandler(AMessage);
  }
}

// --- parent --------------------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  // The cast brings both pointers to the same type before they are compared. The check comes
  // before RemoveControl, so a refused call leaves the control in its old parent.
  if (static_cast<TControl*>(AParent) == this) throw EInvalidOperation(SControlParentSetToSelf);
  // The old parent lets go before the new one takes the control, so it is not in two child lists
  // at once. A null AParent ends here and leaves the control without a parent.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) {
    AParent->InsertControl(this);
    // Anchor distances are measured against the parent's client area, so they are taken again once
    // the control is in its new parent.
    UpdateAnchorRules();
  }
}

TComponent* TControl::GetParentComponent() { return FParent; }

void TControl::ReadState(TReader* AReader) {
  // The parent is set before the inherited call, so FParent is already in place while the rest of
  // the state is read. A reader parent that is not a TWinControl leaves the current one as it is.
  if (auto* parent = dynamic_cast<TWinControl*>(AReader->GetParent())) SetParent(parent);
  TComponent::ReadState(AReader);
}

void TControl::SetParentComponent(TComponent* AValue) {
  // A null or windowless component fails the cast and changes nothing, so this method cannot be
  // used to detach the control; SetParent(nullptr) does that.
  if (auto* parent = dynamic_cast<TWinControl*>(AValue)) SetParent(parent);
}

TCustomForm* TControl::GetParentFormOf() const { return GetParentForm(const_cast<TControl*>(this)); }

HWND TControl::GetParentWindowHandle() const {
  // The nearest ancestor that already has a window wins, and ancestors without one are passed
  // over. The result is null when no ancestor has a window yet.
  for (TWinControl* p = FParent; p; p = p->FParent)
    if (p->HandleAllocated()) return p->FHandle;
  return nullptr;
}

void TControl::SetName(const String& AValue) {
  // A control whose caption still shows its old name follows the new one.
  bool follow = FControlStyle.Contains(csSetCaption) && GetName() == GetText() && !GetName().empty();
  // The comparison above has to be made before the name changes. With Name and text both
  // "Button1", a rename to "OkButton" changes the text too; with the text "OK" the rename leaves
  // it alone.
  TComponent::SetName(AValue);
  if (follow) SetText(AValue);
}

void TControl::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  // Pointers to other components are dropped when those components go away, so none is left
  // dangling. The popup menu and the action get here because SetPopupMenu and SetAction ask them
  // for a free notification.
  if (AOperation != opRemove) return;
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
  if (AComponent == FHostDockSite) FHostDockSite = nullptr;
  if (FActionLink && AComponent == FActionLink->GetAction()) SetAction(nullptr);
}

void TControl::Loaded() {
  TComponent::Loaded();
  if (FParent) {
    // SetParentColor and SetParentFont send nothing while the control is being read, so the
    // parent's values are taken over here. Handlers return early if their Parent flag is off.
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED);
  }
  // UpdateAnchorRules returns early while csLoading is set, which is why the distances are
  // measured here, after the inherited Loaded, from the bounds that were read. The alignment
  // request follows, so it works with fresh rules.
  UpdateAnchorRules();
  RequestAlign();
}

// --- state ---------------------------------------------------------------------------------------

void TControl::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  // VisibleChanging runs while FVisible still holds the old value; the message below is sent after
  // the field has changed.
  VisibleChanging();
  FVisible = AValue;
  // Showing or hiding raises OnShow or OnHide (a form's OnDeactivate too), which may free the control.
  detail::component_watch self(this);
  Perform(CM_VISIBLECHANGED, AValue ? 1 : 0);
  if (self.alive()) RequestAlign();
}

void TControl::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  // The field is set before the message goes out, so handlers that read Enabled see the new state.
  FEnabled = AValue;
  Perform(CM_ENABLEDCHANGED);
}

bool TControl::IsControlVisible() const { return FVisible || GetComponentState().Contains(csDesigning); }

void TControl::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  // A colour set directly ends the following of the parent. CMParentColorChanged also comes
  // through here and therefore turns the flag on again afterwards.
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool AValue) {
  if (FParentColor == AValue) return;
  FParentColor = AValue;
  // Turning the flag on fetches the parent's colour at once, turning it off keeps the present
  // colour. During reading the fetch is left to Loaded, when the parent's own properties have had
  // their chance to be read.
  if (FParent && AValue && !GetComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool AValue) {
  if (FParentFont == AValue) return;
  FParentFont = AValue;
  if (FParent && AValue && !GetComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetDesktopFont(bool AValue) {
  if (FDesktopFont == AValue) return;
  FDesktopFont = AValue;
  if (AValue && Screen) {
    FFont->Assign(Screen->GetIconFont());
    // Assigning the icon font can fire FontChanged, which takes it for a font set by hand and
    // clears FDesktopFont, so the flag is set a second time. FParentFont stays cleared, since the
    // font no longer comes from the parent.
    FDesktopFont = true;
  }
}

void TControl::FontChanged(TObject*) {
  // A font set by hand stops following the parent's (and the desktop's).
  if (!FromParentFont) {
    FParentFont = false;
    FDesktopFont = false;
  }
  if (FFont->GetHeight() != 0) FFont->SetPixelsPerInch(FFont->GetPixelsPerInch());
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentShowHint(bool AValue) {
  if (FParentShowHint == AValue) return;
  FParentShowHint = AValue;
  // There is no csReading test here, unlike in the colour and font setters: the message goes out
  // as soon as there is a parent, and Loaded sends it again.
  if (FParent && AValue) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetShowHint(bool AValue) {
  if (FShowHint == AValue) return;
  FShowHint = AValue;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode AValue) {
  if (FBiDiMode == AValue) return;
  FBiDiMode = AValue;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool AValue) {
  if (FParentBiDiMode == AValue) return;
  FParentBiDiMode = AValue;
  if (FParent && AValue) Perform(CM_PARENTBIDIMODECHANGED);
}

void TControl::SetCursor(TCursor AValue) {
  if (FCursor == AValue) return;
  FCursor = AValue;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TComponent* AValue) {
  if (FPopupMenu == AValue) return;
  // The old menu's notification is withdrawn before the pointer is replaced. The new menu is asked
  // for one in turn, so that Notification can clear FPopupMenu when the menu is freed.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TControl::CMVisibleChanged(TMessage&) {
  // The first argument is true even for a control that has just been hidden, because Invalidate
  // would then skip it and leave its old picture on the parent. A hidden control also does not
  // count as opaque, so the background under it is erased.
  InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& AMessage) {
  if (!FParentFont) return;
  // A nonzero WParam means that LParam carries the font to use; otherwise the parent's font is
  // taken. With neither there is nothing to follow and the font stays.
  TFont* source =
      AMessage.WParam ? reinterpret_cast<TFont*>(AMessage.LParam) : (FParent ? FParent->FFont : nullptr);
  if (!source) return;
  // The new font may size the control, and a handler of its resizing may free it or its form.
  detail::component_watch self(this);
  // FontChanged reads this flag to tell an inherited font from one set by hand; without it the
  // assignment would clear FParentFont. It must be reset on both the normal and the exception
  // path, or later fonts set by hand would count as inherited.
  FromParentFont = true;
  try {
    FFont->Assign(source);
  } catch (...) {
    if (self.alive()) FromParentFont = false;
    throw;
  }
  if (!self.alive()) return;
  FromParentFont = false;
  FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& AMessage) {
  if (!FParentColor) return;
  // The colour comes from LParam when WParam is nonzero, else from the parent. Without a parent it
  // is the control's own colour, for which SetColor does nothing.
  TColor color =
      AMessage.WParam ? static_cast<TColor>(AMessage.LParam) : (FParent ? FParent->FColor : FColor);
  detail::component_watch self(this);
  SetColor(color);
  // SetColor has cleared the flag if the colour changed, so it is restored here. The watch is
  // needed because the colour message sent in between runs handlers that may free the control.
  if (self.alive()) FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent) {
    SetShowHint(FParent->FShowHint);
    // SetShowHint clears FParentShowHint when the value changes, so the flag is put back to keep
    // the control following its parent. The BiDiMode handler below works the same way.
    FParentShowHint = true;
  }
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (FParentBiDiMode && FParent) {
    SetBiDiMode(FParent->FBiDiMode);
    FParentBiDiMode = true;
  }
}

void TControl::CMHitTest(TCMHitTest& AMessage) { AMessage.Result = HTCLIENT; }

void TControl::CMHintShow(TCMHintShow& AMessage) {
  // A Result of 1 is set when the link refuses the hint. TControlActionLink::DoShowHint itself
  // returns true on each path, so a refusal has to come from a derived link.
  if (FActionLink && !FActionLink->DoShowHint(AMessage.HintInfo->HintStr)) AMessage.Result = 1;
}

void TControl::CMDesignHitTest(TCMDesignHitTest& AMessage) { AMessage.Result = 0; }

// --- text ----------------------------------------------------------------------------------------

int TControl::GetTextLen() { return static_cast<int>(Perform(WM_GETTEXTLENGTH)); }

int TControl::GetTextBuf(char16_t* ABuffer, int ABufSize) {
  // ABufSize is the whole buffer in characters, terminator included, and the return value is the
  // number of characters copied without it.
  return static_cast<int>(Perform(WM_GETTEXT, static_cast<WPARAM>(ABufSize), ABuffer));
}

// The new text's change handlers (an edit's OnChange) may free the control.
void TControl::SetTextBuf(const char16_t* ABuffer) {
  detail::component_watch self(this);
  Perform(WM_SETTEXT, 0, const_cast<char16_t*>(ABuffer));
  if (self.alive()) Perform(CM_TEXTCHANGED);
}

String TControl::GetText() {
  int length = GetTextLen();
  if (length <= 0) return {};
  // The buffer has one place more than the text for the terminator, and the resize below cuts it
  // off again. For "OK" the length is 2, the buffer 3 and the copied count 2. Resizing to the
  // copied count also covers a handler that delivers less than it announced.
  String text(static_cast<std::size_t>(length) + 1, u'\0');
  int copied = GetTextBuf(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, copied)));
  return text;
}

void TControl::SetText(const String& AValue) {
  // Equal text ends the call before any message is sent, so change handlers do not run for an
  // assignment that changes nothing.
  if (GetText() == AValue) return;
  SetTextBuf(AValue.c_str());
}

// --- painting ------------------------------------------------------------------------------------

void TControl::InvalidateControl(bool AIsVisible, bool AIsOpaque) {
  // The control draws on its parent's window, so without that window there is nothing to
  // invalidate.
  if (!FParent || !FParent->HandleAllocated()) return;
  if (!(AIsVisible || GetComponentState().Contains(csDesigning))) return;
  RECT rect = GetBoundsRect();
  // The last argument asks Windows to erase the background first. It is false for an opaque
  // control, which covers its whole area, and for a double-buffered parent, where erasing would
  // only add flicker.
  InvalidateRect(FParent->FHandle, &rect, !(AIsOpaque || FParent->FDoubleBuffered));
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  if (!FParent || !FParent->HandleAllocated() || !IsControlVisible()) return;
  // An opaque control can be drawn at once over what is there. Any other shows the parent through
  // it, so the area is invalidated and the parent brought up to date instead.
  if (FControlStyle.Contains(csOpaque)) {
    HDC dc = GetDC(FParent->FHandle);
    int saved = SaveDC(dc);
    // Clipping to the control's bounds keeps the drawing from touching the rest of the parent.
    // SaveDC and RestoreDC enclose it, so the clip region does not outlive this call.
    IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    FParent->PaintControls(dc, this);
    RestoreDC(dc, saved);
    ReleaseDC(FParent->FHandle, dc);
  } else {
    Invalidate();
    Update();
  }
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool ATopMost) {
  if (!FParent) return;
  int count = static_cast<int>(FParent->FControls.size());
  // The end of FControls is the front and index 0 the back.
  SetZOrderPosition(ATopMost ? count - 1 : 0);
}

void TControl::SetZOrderPosition(int APosition) {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  int old = static_cast<int>(it - list.begin());
  // The list holds at least this control here, so the upper limit is not below 0 and clamp is
  // valid.
  APosition = std::clamp(APosition, 0, static_cast<int>(list.size()) - 1);
  if (old == APosition) return;
  list.erase(it);
  // The position counts in the list without the control, which is why erasing comes first. Moving
  // A to 2 in A, B, C leaves B, C and then inserts at the end: B, C, A.
  list.insert(list.begin() + APosition, this);
  InvalidateControl(FVisible, true);
  FParent->Realign();
}

// --- coordinates -----------------------------------------------------------------------------------

TRect TControl::GetClientRect() { return TRect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int AValue) { SetClientSize(TPoint(AValue, GetClientHeight())); }
void TControl::SetClientHeight(int AValue) { SetClientSize(TPoint(GetClientWidth(), AValue)); }

void TControl::SetClientSize(TPoint AValue) {
  TRect client = GetClientRect();
  // The difference between outer and client size is kept. With a Width of 200, a client width of
  // 184 and 300 asked for, the new Width is 200 - 184 + 300 = 316. For a control without a frame
  // the difference is 0.
  SetBounds(FLeft, FTop, FWidth - client.Right + AValue.X, FHeight - client.Bottom + AValue.Y);
}

TPoint TControl::GetClientOrigin() {
  if (!FParent) return TPoint(FLeft, FTop);
  // Each level adds its own position to the origin its parent reports, so the recursion ends at a
  // control without a parent or at an override that answers by itself.
  TPoint origin = FParent->GetClientOrigin();
  return TPoint(origin.X + FLeft, origin.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint APoint) {
  TPoint origin = GetClientOrigin();
  return TPoint(APoint.X + origin.X, APoint.Y + origin.Y);
}

TPoint TControl::ScreenToClient(TPoint APoint) {
  TPoint origin = GetClientOrigin();
  return TPoint(APoint.X - origin.X, APoint.Y - origin.Y);
}

TPoint TControl::ClientToParent(TPoint APoint, TWinControl* AParent) {
  if (!AParent) AParent = FParent;
  if (!AParent) throw EInvalidOperation(u"Control has no parent window");
  TPoint result = APoint;
  TControl* control = this;
  // Positions are added up level by level until the given ancestor is met. For a control at (10,
  // 5) in a panel at (20, 30), the point (1, 1) becomes (31, 36) in the panel's parent. Running
  // out of parents means AParent was no ancestor, and that throws.
  while (control && control != AParent) {
    result.X += control->FLeft;
    result.Y += control->FTop;
    control = control->FParent;
  }
  if (!control) throw EInvalidOperation(u"Control is not a child of the given parent");
  return result;
}

TPoint TControl::ParentToClient(TPoint APoint, TWinControl* AParent) {
  // The control's own origin, expressed in the parent's coordinates, is the offset to subtract.
  // ClientToParent raises its exceptions for a missing or wrong parent here too.
  TPoint origin = ClientToParent(TPoint(0, 0), AParent);
  return TPoint(APoint.X - origin.X, APoint.Y - origin.Y);
}

// --- scaling, events ---------------------------------------------------------------------------------

void TControl::ChangeScale(int AM, int AD) {
  if (AM == AD) return;
  int left = MulDiv(FLeft, AM, AD);
  int top = MulDiv(FTop, AM, AD);
  // The right edge is scaled and the left one subtracted, so touching controls still touch after
  // rounding. At 3/2, a control at 10 with width 30 gets left 15 and right edge 60, and a
  // neighbour at 40 also lands on 60.
  int width = FControlStyle.Contains(csFixedWidth) ? FWidth : MulDiv(FLeft + FWidth, AM, AD) - left;
  int height = FControlStyle.Contains(csFixedHeight) ? FHeight : MulDiv(FTop + FHeight, AM, AD) - top;
  // The limits are scaled before SetBounds, which checks the new size against them. Writing the
  // fields directly avoids a Change, and so an AdjustSize, after each one. A limit of 0 stays 0
  // and still means none.
  FConstraints->FMinWidth = MulDiv(FConstraints->FMinWidth, AM, AD);
  FConstraints->FMaxWidth = MulDiv(FConstraints->FMaxWidth, AM, AD);
  FConstraints->FMinHeight = MulDiv(FConstraints->FMinHeight, AM, AD);
  FConstraints->FMaxHeight = MulDiv(FConstraints->FMaxHeight, AM, AD);
  SetBounds(left, top, width, height);
  // A font taken from the parent is left alone, because it changes with the parent's; scaling it
  // here would also clear FParentFont.
  if (!FParentFont) FFont->SetSize(MulDiv(FFont->GetSize(), AM, AD));
}

void TControl::Click() {
  // An OnClick of its own wins over the action; without one the action runs.
  TBasicAction* action = GetAction();
  if (FOnClick && action && !(FOnClick == action->GetOnExecute()))
    FOnClick(this);
  else if (!GetComponentState().Contains(csDesigning) && FActionLink && action)
    FActionLink->Execute(this);
  else if (FOnClick)
    FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, this); }

void TControl::Resize() {
  if (FOnResize) FOnResize(this);
}

void TControl::SendCancelMode(TControl* ASender) {
  // The search starts with the control itself, so a form handles its own call. A control outside
  // any form sends nothing.
  for (TControl* control = this; control; control = control->FParent)
    if (auto* form = dynamic_cast<TCustomForm*>(control)) {
      form->Perform(CM_CANCELMODE, 0, ASender);
      return;
    }
}

void TControl::WMCancelMode(TWMNoParams& AMessage) {
  // With the capture held, it is released first, and a press still recorded is then ended by a
  // button-up message through the normal handler. Without the capture, clearing the flag is enough
  // to forget the press.
  if (MouseCapture()) {
    SetMouseCapture(false);
    if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, LPARAM(0x7FFF7FFF));
  } else {
    FControlState.Exclude(csLButtonDown);
  }
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}
