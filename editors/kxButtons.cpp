/*
 * Implements a push button whose face is drawn by the look-and-feel painters, with optional
 * speed-button groups and a drop-down menu. WndProc takes in the messages; mouse and key handling
 * turns them into flags in FInternalState, and CNDrawItem derives the pressed and default looks
 * from these before RenderButton draws into a bitmap. Buttons of one group keep in step through
 * CM_BUTTONPRESSED, broadcast by their parent. The menu opens and closes through messages the
 * button sends to its own window. Handlers can free the button at many points, so the methods hold
 * a component_watch and test it before touching members again.
 */
#include "editors/kxButtons.h"

#include <algorithm>

#include "controls/kxControlsRoutines.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Forms.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"

namespace {

// Whether the visual style's push button in that state leaves parts of its rectangle undrawn.
bool themed_face_is_see_through(TkxButtonState AState) {
  constexpr int kPushButtonPart = 1;
  // Normal, hot, pressed, disabled and defaulted, by the painters' button state.
  constexpr int kPushButtonStates[] = {5, 1, 2, 3, 4};
  HTHEME theme = qxThemeHandleFor(totButton);
  // Without a theme handle the answer is false, and RenderButton then skips the parent's
  // background for a native painter.
  return theme && qxThemeIsPartiallyTransparent(theme, kPushButtonPart, kPushButtonStates[AState]);
}

} // namespace

// The declared defaults agree with the constructor, which fills every slot with clDefault; the two
// have to change together.
KX_CLASS_INFO(TkxButtonColors) {
  using O = TkxButtonColors;
  C.Property(u"AssignedColors", &O::GetAssignedColors, &O::SetAssignedColors);
  C.Property(u"Default", &O::Get<kxbcDefault>, &O::Set<kxbcDefault>).Default(clDefault);
  C.Property(u"DefaultText", &O::Get<kxbcDefaultText>, &O::Set<kxbcDefaultText>).Default(clDefault);
  C.Property(u"Normal", &O::Get<kxbcNormal>, &O::Set<kxbcNormal>).Default(clDefault);
  C.Property(u"NormalText", &O::Get<kxbcNormalText>, &O::Set<kxbcNormalText>).Default(clDefault);
  C.Property(u"Hot", &O::Get<kxbcHot>, &O::Set<kxbcHot>).Default(clDefault);
  C.Property(u"HotText", &O::Get<kxbcHotText>, &O::Set<kxbcHotText>).Default(clDefault);
  C.Property(u"Pressed", &O::Get<kxbcPressed>, &O::Set<kxbcPressed>).Default(clDefault);
  C.Property(u"PressedText", &O::Get<kxbcPressedText>, &O::Set<kxbcPressedText>).Default(clDefault);
  C.Property(u"Disabled", &O::Get<kxbcDisabled>, &O::Set<kxbcDisabled>).Default(clDefault);
  C.Property(u"DisabledText", &O::Get<kxbcDisabledText>, &O::Set<kxbcDisabledText>).Default(clDefault);
}
KX_CLASS_INFO(TkxSpeedButtonOptions) {
  using O = TkxSpeedButtonOptions;
  C.Property(u"GroupIndex", &O::GetGroupIndex, &O::SetGroupIndex).Default(0);
  C.Property(u"CanBeFocused", &O::GetCanBeFocused, &O::SetCanBeFocused).Default(true);
  C.Property(u"AllowAllUp", &O::GetAllowAllUp, &O::SetAllowAllUp).Default(false);
  C.Property(u"Down", &O::GetDown, &O::SetDown).Default(false);
  C.Property(u"Flat", &O::GetFlat, &O::SetFlat).Default(false);
  C.Property(u"Transparent", &O::GetTransparent, &O::SetTransparent).Default(false);
}
KX_CLASS_INFO(TkxButtonActionLink) {}
KX_CLASS_INFO(TkxCustomButton) {}
KX_CLASS_INFO(TkxButton) {
  using B = TkxButton;
  C.Property(u"Glyph", &B::GetGlyph, &B::SetGlyph);
  C.Property(u"Layout", &B::GetLayout, &B::SetLayout).Default(blGlyphLeft);
  C.Property(u"Margin", &B::GetMargin, &B::SetMargin).Default(-1);
  C.Property(u"NumGlyphs", &B::GetNumGlyphs, &B::SetNumGlyphs).Default(1);
  C.Property(u"Spacing", &B::GetSpacing, &B::SetSpacing).Default(4);
  C.Property(u"CanBeFocused", &B::GetCanBeFocused, &B::SetCanBeFocused).Default(true);
  C.Property(u"GroupIndex", &B::GetGroupIndex, &B::SetGroupIndex).Default(0);
  C.Property(u"Down", &B::GetDown, &B::SetDown).Default(false);
  C.Property(u"AllowAllUp", &B::GetAllowAllUp, &B::SetAllowAllUp).Default(false);
  C.Property(u"Cancel", &B::GetCancel, &B::SetCancel).Default(false);
  // Caption is the control's own text rather than a field of the button. The CM_TEXTCHANGED case
  // in WndProc refits and repaints the button after a change.
  C.Property(u"Caption", &TControl::GetText, &TControl::SetText);
  C.Property(u"Colors", &B::GetColors, &B::SetColors);
  C.Property(u"Default", &B::GetDefault, &B::SetDefault).Default(false);
  C.Property(u"DropDownMenu", &B::GetDropDownMenu, &B::SetDropDownMenu);
  C.Property(u"Enabled", &B::GetEnabled, &B::SetEnabled).Default(true);
  C.Property(u"Font", &B::GetFont, &B::SetFont);
  C.Property(u"Kind", &B::GetKind, &B::SetKind).Default(kxbkStandard);
  C.Property(u"LookAndFeel", &B::GetLookAndFeel, &B::SetLookAndFeel);
  C.Property(u"ModalResult", &B::GetModalResult, &B::SetModalResult).Default(0);
  C.Property(u"OptionsImage", &B::GetOptionsImage, &B::SetOptionsImage);
  C.Property(u"PaintStyle", &B::GetPaintStyle, &B::SetPaintStyle).Default(bpsDefault);
  C.Property(u"PopupAlignment", &B::GetPopupAlignment, &B::SetPopupAlignment).Default(paLeft);
  C.Property(u"PopupMenu", &B::GetPopupMenu, &B::SetPopupMenu);
  C.Property(u"SpeedButtonOptions", &B::GetSpeedButtonOptions, &B::SetSpeedButtonOptions);
  C.Property(u"TabStop", &B::GetTabStop, &B::SetTabStop).Default(true);
  C.Property(u"UseSystemPaint", &B::GetUseSystemPaint, &B::SetUseSystemPaint).Default(false);
  C.Property(u"Visible", &B::GetVisible, &B::SetVisible).Default(true);
  C.Property(u"WordWrap", &B::GetWordWrap, &B::SetWordWrap).Default(false);
  C.Property(u"OnClick", &B::GetOnClick, &B::SetOnClick);
  C.Property(u"OnDropDownMenuPopup", &B::GetOnDropDownMenuPopup, &B::SetOnDropDownMenuPopup);
  C.Property(u"OnGetDrawParams", &B::GetOnGetDrawParams, &B::SetOnGetDrawParams);
}

// --- colours -------------------------------------------------------------------------------------

TkxButtonColors::TkxButtonColors(TkxCustomButton* AOwner) : FButton(AOwner) { FColors.fill(clDefault); }

TPersistent* TkxButtonColors::GetOwner() { return FButton; }

// Keeps FColors and FAssignedColors in step: an item is in the set exactly when its slot holds
// something other than clDefault. clNone counts as clDefault here, so either one takes the
// assignment back.
void TkxButtonColors::SetColor(TkxButtonAssignedColor AIndex, TColor AValue) {
  if (AValue == clNone || AValue == clDefault) {
    FColors[AIndex] = clDefault;
    FAssignedColors.Exclude(AIndex);
  } else if (FColors[AIndex] != AValue) {
    FColors[AIndex] = AValue;
    FAssignedColors.Include(AIndex);
  }
  FButton->Invalidate();
}

void TkxButtonColors::SetAssignedColors(TkxButtonAssignedColors AValue) {
  // The set only tidies the colours in the designer; at run time the colours themselves rule.
  if (AValue == FAssignedColors || !FButton->GetComponentState().Contains(csDesigning)) return;
  // Ten slots: a face and a text colour for each of five states. Items missing from the new set
  // lose their colour, and items without a colour drop out of the set. If Normal is red, Hot is
  // unset and the new set is just Hot, Normal is reset, Hot is excluded, and the set ends up
  // empty.
  for (int i = 0; i < 10; ++i) {
    auto item = static_cast<TkxButtonAssignedColor>(i);
    if (!AValue.Contains(item)) FColors[i] = clDefault;
    else if (FColors[i] == clDefault) AValue.Exclude(item);
  }
  FAssignedColors = AValue;
  FButton->Invalidate();
}

void TkxButtonColors::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxButtonColors*>(ASource);
  if (!source) {
    TPersistent::Assign(ASource);
    return;
  }
  // Colours and set are copied as a pair, which keeps them consistent without going through
  // SetColor slot by slot.
  FColors = source->FColors;
  FAssignedColors = source->FAssignedColors;
  FButton->Invalidate();
}

// Finds the colour for a state by index arithmetic: the text colour is read one slot after the
// face colour, so the enum must keep each text item directly behind its face item.
TColor TkxButtonColors::Resolve(TkxButtonState AState, bool AText) const {
  int offset = AText ? 1 : 0;
  auto at = [&](TkxButtonAssignedColor AItem) { return FColors[AItem + offset]; };
  TkxButtonAssignedColor item;
  switch (AState) {
  case kxbsDefault: item = kxbcDefault; break;
  case kxbsHot: item = kxbcHot; break;
  case kxbsPressed: item = kxbcPressed; break;
  case kxbsDisabled: item = kxbcDisabled; break;
  default: item = kxbcNormal; break;
  }
  TColor result = at(item);
  if (result != clDefault) return result;
  // The fallback is a single step. An unset Hot yields Normal, and an unset Normal yields Default;
  // with both Hot and Normal unset the result for Hot is clDefault, even if Default has a colour.
  // Callers must therefore be ready for clDefault, as RenderButton is for the text.
  return item == kxbcNormal ? at(kxbcDefault) : at(kxbcNormal);
}

TColor TkxButtonColors::ResolveColor(TkxButtonState AState) const { return Resolve(AState, false); }
TColor TkxButtonColors::ResolveTextColor(TkxButtonState AState) const { return Resolve(AState, true); }

// --- speed-button options --------------------------------------------------------------------------

TkxSpeedButtonOptions::TkxSpeedButtonOptions(TkxCustomButton* AOwner) : FOwner(AOwner) {}

TPersistent* TkxSpeedButtonOptions::GetOwner() { return FOwner; }

// The options take effect for a button that belongs to a group or that never takes the focus; for
// others the values are merely stored.
bool TkxSpeedButtonOptions::Active() const { return FOwner && (FGroupIndex != 0 || !FCanBeFocused); }

void TkxSpeedButtonOptions::EndUpdate() {
  // Nested updates notify once: with a count of 2 the first call brings it to 1 and stays silent,
  // the second reaches 0 and tells the group.
  if (--FLockCount == 0) NotifyGroup();
}

// Tells the siblings about this button through the parent's broadcast. WParam carries the group
// index, by which receivers in WndProc decide whether they are meant, and LParam carries the
// sender, whose options and down state they then read. Nothing is sent while locked, outside a
// group or without a parent.
void TkxSpeedButtonOptions::NotifyGroup() {
  if (IsLocked() || !Active() || FGroupIndex == 0 || !FOwner->GetParent()) return;
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(FOwner), 0};
  FOwner->GetParent()->Broadcast(message);
}

bool TkxSpeedButtonOptions::GetDown() const { return FOwner->GetDown(); }

void TkxSpeedButtonOptions::SetDown(bool AValue) {
  // Staying down needs a group, so a button with group index 0 can be released here but not
  // pressed.
  if (FGroupIndex == 0) AValue = false;
  bool down = GetDown();
  if (AValue == down) return;
  // A grouped button is released by pressing another one of its group.
  if (down && !FAllowAllUp && FGroupIndex != 0 && !IsLocked()) return;
  // The state must be set before the group is told, because the receivers ask the sender whether
  // it is down. A release is not announced, since it requires nothing of the other buttons.
  FOwner->SetInternalState(bisDown, AValue);
  if (AValue) NotifyGroup();
  FOwner->Invalidate();
}

void TkxSpeedButtonOptions::SetGroupIndex(int AValue) {
  if (AValue == FGroupIndex) return;
  // Stored before SetDown is called: with the index already 0, the rule that keeps a grouped
  // button down no longer applies, and the button leaving its group is released.
  FGroupIndex = AValue;
  if (AValue == 0) SetDown(false);
  else NotifyGroup();
}

void TkxSpeedButtonOptions::SetAllowAllUp(bool AValue) {
  if (AValue == FAllowAllUp) return;
  FAllowAllUp = AValue;
  // The receivers copy this option from the sender, so setting it on one button sets it for the
  // group.
  NotifyGroup();
}

void TkxSpeedButtonOptions::SetCanBeFocused(bool AValue) {
  if (AValue == FCanBeFocused) return;
  FCanBeFocused = AValue;
  NotifyGroup();
  FOwner->RepaintNow();
}

void TkxSpeedButtonOptions::SetFlat(bool AValue) {
  if (AValue == FFlat) return;
  FFlat = AValue;
  // The value is kept in any case, but it has no visible effect until the options are active, so
  // there is nothing to announce or redraw.
  if (!Active()) return;
  NotifyGroup();
  FOwner->Invalidate();
}

void TkxSpeedButtonOptions::SetTransparent(bool AValue) {
  if (AValue == FTransparent) return;
  FTransparent = AValue;
  if (!Active()) return;
  NotifyGroup();
  FOwner->Invalidate();
}

void TkxSpeedButtonOptions::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxSpeedButtonOptions*>(ASource);
  if (!source) {
    TPersistent::Assign(ASource);
    return;
  }
  // The group index has to come first: SetDown turns true into false while the index is 0, and the
  // source's pressed state would be lost.
  SetGroupIndex(source->GetGroupIndex());
  SetAllowAllUp(source->GetAllowAllUp());
  SetCanBeFocused(source->GetCanBeFocused());
  SetDown(source->GetDown());
  SetFlat(source->GetFlat());
  SetTransparent(source->GetTransparent());
}

// --- the action link -------------------------------------------------------------------------------

TkxButtonActionLink::TkxButtonActionLink(TObject* AClient) : TButtonActionLink(AClient) { AssignClient(AClient); }

// Takes the action's image off the glyph when the link ends. A button that is being destroyed is
// left alone, because its destructor may already have freed the glyph.
TkxButtonActionLink::~TkxButtonActionLink() {
  if (FkxButton && !FkxButton->GetComponentState().Contains(csDestroying)) {
    FkxButton->GetButtonGlyph()->SetImages(nullptr);
    FkxButton->GetButtonGlyph()->SetImageIndex(-1);
  }
}

// A virtual call made inside a base constructor does not reach this override, so the link's own
// constructor calls it to fill FkxButton. For a client that is not a TkxCustomButton the field is
// null, which the other methods test for.
void TkxButtonActionLink::AssignClient(TObject* AClient) {
  TButtonActionLink::AssignClient(AClient);
  FkxButton = dynamic_cast<TkxCustomButton*>(AClient);
}

// The image index counts as linked as long as the button shows the same index as the action. Once
// the button has been given another one, SetImageIndex leaves it untouched when the action
// changes.
bool TkxButtonActionLink::IsImageIndexLinked() {
  return TButtonActionLink::IsImageIndexLinked() && FkxButton &&
         FkxButton->GetOptionsImage()->GetImageIndex() == CustomAction()->GetImageIndex();
}

void TkxButtonActionLink::SetImageIndex(int AValue) {
  if (IsImageIndexLinked()) FkxButton->GetOptionsImage()->SetImageIndex(AValue);
}

// --- the button ------------------------------------------------------------------------------------

TkxCustomButton::TkxCustomButton(TComponent* AOwner) : TCustomButton(AOwner) {
  TkxButtonGlyphClass glyph_class = ChooseGlyphClass();
  FGlyph = glyph_class.Create(this);
  // From here on a change in the glyph ends in GlyphChanged, which redraws the button.
  FGlyph->SetOnChange(TNotifyEvent(this, &TkxCustomButton::GlyphChanged));
  FColors = NewObject<TkxButtonColors>(this);
  FLookAndFeel = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this));
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxCustomButton::LookAndFeelChanged));
  FSpeedButtonOptions = NewObject<TkxSpeedButtonOptions>(this);
  FOptionsImage = NewObject<TkxButtonImageOptions>(this);
  FDoubleBuffered = true;
  // csOpaque declares that the button covers its whole client area, so RenderButton has to paint
  // the parent's background itself wherever the face lets it show.
  FControlStyle += TControlStyle{csOpaque, csReflector};
}

TkxCustomButton::~TkxCustomButton() {
  // Comes first, so that the mouse tracking cannot call back into a button whose parts are being
  // freed.
  StopMouseTracking(this);
  // Freed in the reverse order of creation. The fields become null on the way, which the null
  // tests in Notification rely on if a removal is announced meanwhile.
  FreeAndNil(FOptionsImage);
  FreeAndNil(FSpeedButtonOptions);
  FreeAndNil(FLookAndFeel);
  FreeAndNil(FColors);
  FreeAndNil(FGlyph);
}

TControlActionLinkClass TkxCustomButton::GetActionLinkClass() const { return TkxButtonActionLink::StaticClass(); }

// Takes over the action's image index, unless defaults are to be respected and the button already
// has an index of its own. With ACheckDefaults set, an index of 3 is kept and -1 is replaced.
void TkxCustomButton::ActionChange(TObject* ASender, bool ACheckDefaults) {
  TCustomButton::ActionChange(ASender, ACheckDefaults);
  if (auto* action = dynamic_cast<TCustomAction*>(ASender))
    if (!ACheckDefaults || FOptionsImage->GetImageIndex() == -1) FOptionsImage->SetImageIndex(action->GetImageIndex());
  RefreshGlyphSource();
}

bool TkxCustomButton::UpdateAction(TBasicAction* AAction) {
  const bool handled = TCustomButton::UpdateAction(AAction);
  RefreshGlyphSource();
  return handled;
}

TkxButtonGlyphClass TkxCustomButton::ChooseGlyphClass() { return TkxButtonGlyph::StaticClass(); }

void TkxCustomButton::GlyphChanged(TObject*) { Invalidate(); }

void TkxCustomButton::LookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) {
  // Whether the window is owner-drawn is decided in CreateParams, so a system-painted button needs
  // a new window where others just need a redraw.
  if (FUseSystemPaint) RecreateWnd();
  else Invalidate();
}

void TkxCustomButton::SetInternalState(TkxButtonInternalStateItem AItem, bool AOn) {
  if (AOn) FInternalState.Include(AItem);
  else FInternalState.Exclude(AItem);
}

// Paints at once instead of waiting for the next paint message, so painting handlers run inside
// this call and callers must check afterwards that the button still exists. The handle test avoids
// creating a window merely to paint it.
void TkxCustomButton::RepaintNow() {
  if (HandleAllocated()) Repaint();
}

void TkxCustomButton::SetAutoSize(bool AValue) {
  if (AValue == FAutoSize) return;
  FAutoSize = AValue;
  AdjustAutoSize();
}

void TkxCustomButton::AdjustAutoSize() {
  if (!FAutoSize) return;
  TSize size = GetOptimalSize();
  SetBounds(GetLeft(), GetTop(), size.cx, size.cy);
}

// With automatic sizing the proposed width and height are replaced by the optimal ones, so a
// resize from outside cannot stretch the button.
bool TkxCustomButton::CanResize(int& ANewWidth, int& ANewHeight) {
  if (FAutoSize) {
    TSize size = GetOptimalSize();
    ANewWidth = size.cx;
    ANewHeight = size.cy;
  }
  return TCustomButton::CanResize(ANewWidth, ANewHeight);
}

// Measures the caption on a screen device context, which works before the button has a window.
TSize TkxCustomButton::GetOptimalSize() {
  TCanvas canvas;
  HDC dc = GetDC(nullptr);
  canvas.SetHandle(dc);
  canvas.GetFont()->Assign(GetFont());
  String text = kxStripAmpersands(GetCaption());
  if (text.empty()) text = u" ";
  TEXTMETRICW metrics{};
  // GetTextMetricsW bypasses the canvas, so the font must already be selected into the device
  // context when it is called.
  canvas.RequiredState({csHandleValid, csFontValid});
  GetTextMetricsW(canvas.GetHandle(), &metrics);
  // The width is the text plus three letters R, the height 14/8 of the font's. A caption 40 wide
  // with an R of 8 and a font height of 16 gives 64 by 28.
  TSize result(canvas.TextWidth(text) + 3 * canvas.TextWidth(u"R"), MulDiv(metrics.tmHeight, 14, 8));
  // The canvas must let go of the device context before it is released, or it would be left
  // holding an invalid handle.
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  return result;
}

void TkxCustomButton::SetDropDownMenu(TPopupMenu* AValue) {
  if (AValue == FDropDownMenu) return;
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = AValue;
  // Asks to be told when the menu is freed; Notification then clears the pointer, which would
  // otherwise dangle.
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
}

void TkxCustomButton::SetPopupMenu(TComponent* AValue) {
  if (AValue == FPopupMenu) return;
  // A component that is neither a TPopupMenu nor an implementer of IkxComponentPopupMenu is
  // ignored without an error, and the old menu stays.
  if (AValue && !dynamic_cast<TPopupMenu*>(AValue) && !Supports<IkxComponentPopupMenu>(AValue)) return;
  TCustomButton::SetPopupMenu(AValue);
}

void TkxCustomButton::SetKind(TkxButtonKind AValue) {
  if (AValue == FKind) return;
  FKind = AValue;
  RecreateWnd();
}

void TkxCustomButton::SetPaintStyle(TkxButtonPaintStyle AValue) {
  if (AValue == FPaintStyle) return;
  FPaintStyle = AValue;
  Invalidate();
}

void TkxCustomButton::SetShowFocusRect(bool AValue) {
  if (AValue == FShowFocusRect) return;
  FShowFocusRect = AValue;
  Invalidate();
}

void TkxCustomButton::SetUseSystemPaint(bool AValue) {
  if (AValue == FUseSystemPaint) return;
  FUseSystemPaint = AValue;
  RecreateWnd();
}

void TkxCustomButton::SetWordWrap(bool AValue) {
  if (AValue == FWordWrap) return;
  FWordWrap = AValue;
  Invalidate();
}

void TkxCustomButton::SetEnabled(bool AValue) {
  // Dropped before the button is disabled, so that enabling it again does not bring back a stale
  // hot look.
  if (!AValue) SetInternalState(bisHot, false);
  TCustomButton::SetEnabled(AValue);
  Invalidate();
}

bool TkxCustomButton::CanFocus() {
  // In the designer a button may take the focus even when CanBeFocused is off.
  return TCustomButton::CanFocus() && (GetCanBeFocused() || GetComponentState().Contains(csDesigning));
}

bool TkxCustomButton::IsFlatTransparent() const {
  return !GetCanBeFocused() && (FSpeedButtonOptions->GetFlat() || FSpeedButtonOptions->GetTransparent());
}

// Returns the area that opens the menu: the whole button for kxbkDropDown, the right-hand strip
// for kxbkDropDownButton, and otherwise an empty rectangle, which contains no point.
TRect TkxCustomButton::ArrowPartRect() const {
  TRect client(0, 0, GetWidth(), GetHeight());
  if (FKind == kxbkDropDown) return client;
  if (FKind != kxbkDropDownButton) return TRect(0, 0, 0, 0);
  client.Left = client.Right - kxButtonArrowPartWidth;
  return client;
}

UINT TkxCustomButton::BiDiTextFlags() const {
  UINT flags = 0;
  // Plain right-to-left mode sets both flags; the other modes that are not left-to-right change
  // the reading order and leave the alignment as it is.
  if (FBiDiMode == bdRightToLeft) flags |= DT_RIGHT;
  if (FBiDiMode != bdLeftToRight) flags |= DT_RTLREADING;
  return flags;
}

void TkxCustomButton::CreateParams(TCreateParams& AParams) {
  TCustomButton::CreateParams(AParams);
  // BS_OWNERDRAW makes Windows ask for each drawing, and the request arrives in WndProc as
  // CN_DRAWITEM. Without it RenderButton would not be reached.
  if (!PaintsNatively()) AParams.Style |= BS_OWNERDRAW;
}

void TkxCustomButton::CreateWnd() {
  TCustomButton::CreateWnd();
  FGlyph->EnsureStateCell(GetEnabled() ? kxbsNormal : kxbsDisabled);
}

// The default look is drawn by us: the native button must keep its owner-drawn style.
void TkxCustomButton::SetButtonStyle(bool ADefault) {
  if (PaintsNatively()) {
    TCustomButton::SetButtonStyle(ADefault);
    return;
  }
  if (ADefault == FIsFocused) return;
  // Remembers the default look in place of the native style; CNDrawItem turns it into
  // FIsPaintDefault.
  FIsFocused = ADefault;
  Invalidate();
}

void TkxCustomButton::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomButton::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
  // Both objects are tested because a removal may be announced while the button is still being
  // built or already being torn down.
  if (FOptionsImage) FOptionsImage->HandleImagesRemoved(AComponent);
  if (FGlyph) FGlyph->HandleImagesRemoved(AComponent);
}

// --- painting --------------------------------------------------------------------------------------

TkxCustomLookAndFeelPainter* TkxCustomButton::GetPainter() const {
  TkxCustomLookAndFeelPainter* painter = FLookAndFeel->GetPainter();
  // Without a skin, the lfsOffice11 style does not draw buttons itself: the native painter
  // replaces it when button themes are available, else the standard one. If neither is registered,
  // the original painter is kept.
  if (painter && !FLookAndFeel->GetSkinPainter() && painter->LookAndFeelStyle() == lfsOffice11) {
    TkxCustomLookAndFeelPainter* other = nullptr;
    if (qxThemeAvailableFor(totButton)) PaintersManager()->GetPainter(lfsNative, other);
    if (!other) PaintersManager()->GetPainter(lfsStandard, other);
    if (other) painter = other;
  }
  return painter;
}

// The order of the tests is the priority: disabled, pressed, hot, default, normal. FIsPaintPressed
// and FIsPaintDefault come from CNDrawItem, which has to set them before RenderButton asks for the
// state.
TkxButtonState TkxCustomButton::ResolvePaintState() const {
  if (!const_cast<TkxCustomButton*>(this)->GetEnabled()) return kxbsDisabled;
  if (FIsPaintPressed) return kxbsPressed;
  TkxCustomLookAndFeelPainter* painter = GetPainter();
  if (FInternalState.Contains(bisHot) && painter && painter->IsButtonHotTrack() &&
      !const_cast<TkxCustomButton*>(this)->PaintsNatively()) return kxbsHot;
  return FIsPaintDefault ? kxbsDefault : kxbsNormal;
}

void TkxCustomButton::DrawBackground(TkxCanvas* ACanvas, TkxCustomLookAndFeelPainter* APainter, const TRect& R,
                                     TkxButtonState AState, TColor AColor, TColor ATextColor) {
  if (!IsFlatTransparent()) {
    APainter->DrawButton(ACanvas, R, String(), AState, true, AColor, ATextColor, FWordWrap);
    return;
  }
  TRect r = R;
  TkxLookAndFeelStyle style = APainter->LookAndFeelStyle();
  // A flat button at rest shows no border at run time; in the designer it keeps one so that its
  // extent stays visible.
  bool quiet = FSpeedButtonOptions->GetFlat() && !GetComponentState().Contains(csDesigning) &&
               (AState == kxbsDisabled || AState == kxbsNormal);
  if (style != lfsSkin && style != lfsNative && style != lfsOffice11 && !quiet) {
    APainter->DrawButtonBorder(ACanvas, r, AState);
    // The face or the parent's background is then confined to the inside of the border just drawn.
    // For skin, native and lfsOffice11 painters and for quiet buttons the full rectangle remains.
    r.Inflate(-APainter->ButtonBorderSize(AState), -APainter->ButtonBorderSize(AState));
  }
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(r);
  // A transparent button still gets a face while it is hot, pressed or down; otherwise the
  // parent's background is painted in its place.
  bool hot_or_pressed = AState == kxbsHot || AState == kxbsPressed || GetDown();
  if (!FSpeedButtonOptions->GetTransparent() || hot_or_pressed)
    APainter->DrawButton(ACanvas, r, String(), AState, false, AColor, ATextColor, FWordWrap);
  else
    kxPaintParentBackground(this, ACanvas, r, false);
  // From here nothing but the canvas is touched, because painting the parent's background may have
  // freed the button. The canvas belongs to the caller.
  ACanvas->RestoreClipRegion();
}

void TkxCustomButton::RenderButton(TkxCanvas* ACanvas) {
  if (PaintsNatively()) return;
  TkxCustomLookAndFeelPainter* painter = GetPainter();
  TRect client = GetClientRect();
  // Outside the painters' lifetime (start-up, shut-down) the face alone is shown.
  if (!painter) {
    ACanvas->FillRect(client, clBtnFace);
    return;
  }
  bool is_skin = painter->LookAndFeelStyle() == lfsSkin;
  TkxButtonState state = ResolvePaintState();
  // The parent's background is painted by its paint handler, and a handler may free the button.
  detail::component_watch self(this);
  // A skin, or a themed face with see-through parts, lets what lies beneath show, so the parent's
  // background goes down first.
  if (is_skin || (painter->LookAndFeelStyle() == lfsNative && themed_face_is_see_through(state))) {
    kxPaintParentBackground(this, ACanvas, client, false);
    if (!self.alive()) return;
  }
  TRect button = client;
  TRect arrow;
  if (FKind == kxbkDropDownButton) {
    arrow = ArrowPartRect();
    button.Right -= kxButtonArrowPartWidth;
    // The face reaches two pixels under the arrow part unless the button is flat or transparent.
    // If the strip were 16 wide, a client of 100 would give an arrow from 84 to 100 and a face
    // from 0 to 86.
    if (!IsFlatTransparent()) button.Right += 2;
  }
  ACanvas->GetCanvas()->GetFont()->Assign(GetFont());
  TColor color = FColors->ResolveColor(state);
  TColor text_color = FColors->ResolveTextColor(state);
  // No colour was assigned for this state or its fallback, so the painter chooses one, given the
  // font's own colour.
  if (text_color == clDefault) text_color = painter->ButtonSymbolColor(state, ACanvas->GetCanvas()->GetFont()->GetColor());
  ACanvas->GetCanvas()->GetFont()->SetColor(text_color);
  if (FOnGetDrawParams) {
    // A handler that freed the button leaves nothing to paint.
    FOnGetDrawParams(this, state, color, ACanvas->GetCanvas()->GetFont());
    if (!self.alive()) return;
  }
  // Read back from the font, because the OnGetDrawParams handler receives that font and may have
  // changed its colour.
  text_color = ACanvas->GetCanvas()->GetFont()->GetColor();
  DrawBackground(ACanvas, painter, button, state, color, text_color);
  if (!self.alive()) return;

  TPoint offset = state == kxbsPressed ? TPoint(painter->ButtonTextShift(), painter->ButtonTextShift()) : TPoint(0, 0);
  TRect clip = client;
  clip.Inflate(-painter->ButtonBorderSize(state), -painter->ButtonBorderSize(state));
  // The layout is always inset by the border of the default state, while the clip follows the
  // current one. If the default border were 3 and the hot one 1, the caption would still be placed
  // 3 in from the edge and would not jump when the state changes.
  TRect layout = client;
  layout.Inflate(-painter->ButtonBorderSize(kxbsDefault), -painter->ButtonBorderSize(kxbsDefault));
  if (FKind == kxbkDropDownButton) {
    clip.Right = std::min(clip.Right, button.Right);
    layout.Right = std::min(layout.Right, button.Right);
  }
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(clip);
  // Done after the handlers and just before drawing, so that Draw works with the current source of
  // the image.
  RefreshGlyphSource();
  FGlyph->Draw(ACanvas->GetCanvas(), layout, offset, GetCaption(), FOptionsImage->GetLayout(),
               FOptionsImage->GetMargin(), FOptionsImage->GetSpacing(), state, BiDiTextFlags(),
               painter->LookAndFeelStyle() == lfsNative, FWordWrap, is_skin);
  ACanvas->RestoreClipRegion();

  if (FKind == kxbkDropDownButton) {
    // The arrow has its own state: pressed while the menu is open, but not when just the face is
    // pressed. In that case it looks hot with the focus and normal without it.
    TkxButtonState arrow_state = state;
    if (FInternalState.Contains(bisMenuVisible)) arrow_state = kxbsPressed;
    else if (arrow_state == kxbsPressed) arrow_state = Focused() ? kxbsHot : kxbsNormal;
    DrawBackground(ACanvas, painter, arrow, arrow_state, color, text_color);
    if (!self.alive()) return;
    painter->DrawScrollBarArrow(ACanvas, arrow, arrow_state, adDown);
  }
  if (Focused() && GetCanBeFocused() && FShowFocusRect && !FInternalState.Contains(bisMenuVisible)) {
    TRect focus = painter->ButtonFocusRect(ACanvas, client);
    // Keeps the focus rectangle on the face, clear of the arrow strip.
    if (FKind == kxbkDropDownButton) focus.Right = std::min(focus.Right, button.Right - 2);
    ACanvas->DrawFocusRect(focus);
  }
}

void TkxCustomButton::CNDrawItem(TMessage& AMessage) {
  if (GetComponentState().Contains(csDestroying)) return;
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(AMessage.LParam);
  bool selected = (item->itemState & ODS_SELECTED) != 0;
  // Three things look pressed: a native press that did not start on the arrow, a kxbkDropDown
  // button while its menu is open, and a speed button that is down or is held with the pointer
  // over it. The last case is needed because such a button may never pass its press to the native
  // control.
  FIsPaintPressed = (selected && !FInternalState.Contains(bisMenuButtonPressed)) ||
                    (FInternalState.Contains(bisMenuVisible) && FKind == kxbkDropDown) ||
                    (IsSpeedButton() && (GetDown() || (FInternalState.Contains(bisHot) &&
                                                       FInternalState.Contains(bisPressed))));
  bool focused = (item->itemState & ODS_FOCUS) != 0;
  // A button that cannot take the focus never shows the default look, whichever of the three
  // reasons applies.
  FIsPaintDefault = (focused || (GetDefault() && GetComponentState().Contains(csDesigning)) || FIsFocused) &&
                    GetCanBeFocused();
  TRect client = GetClientRect();
  // Drawn off screen and copied in one go, so the separate layers of background, face and caption
  // do not flicker.
  TkxBitmap bitmap(client, pf32bit);
  TkxCanvas* canvas = bitmap.GetkxCanvas();
  RenderButton(canvas);
  // RenderButton may return with the button already freed, so the rest uses local variables and
  // the message alone.
  BitBlt(item->hDC, 0, 0, client.Width(), client.Height(), bitmap.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
  AMessage.Result = 1;
}

// --- mouse and keys -------------------------------------------------------------------------------

void TkxCustomButton::PressAt(int X, int Y) {
  FArrowPressed = false;
  if (FKind == kxbkStandard) {
    SetInternalState(bisPressed, true);
    return;
  }
  TRect arrow = ArrowPartRect();
  bool in_arrow = arrow.Contains(TPoint(X, Y));
  // Kept apart from the state flags, which MouseUp clears: the CN_COMMAND case uses it to tell a
  // click on the arrow from one on the face.
  FArrowPressed = in_arrow;
  SetInternalState(in_arrow ? bisMenuButtonPressed : bisPressed, true);
  // A split button opens its menu on the press itself; a kxbkDropDown button waits for Click. The
  // closing flag stops the press that has just dismissed the menu from opening it again.
  if (FKind == kxbkDropDownButton && in_arrow && !FInternalState.Contains(bisMenuVisible) &&
      !FIsDropDownMenuClosing)
    RequestDropDown();
}

void TkxCustomButton::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (AButton == mbLeft) {
    // The handlers of the painting and of the drop-down menu may free the button.
    detail::component_watch self(this);
    // A button that never takes the focus may keep the native control out of the press, so it
    // captures the mouse itself to be sure of receiving the release.
    if (!GetCanBeFocused()) SetMouseCapture(true);
    PressAt(X, Y);
    if (self.alive()) RepaintNow();
    if (!self.alive()) return;
  }
  TCustomButton::MouseDown(AButton, AShift, X, Y);
}

void TkxCustomButton::MouseMove(TShiftState AShift, int X, int Y) {
  // OnMouseMove may free the button.
  detail::component_watch self(this);
  TCustomButton::MouseMove(AShift, X, Y);
  if (!self.alive()) return;
  // With the mouse captured, moves arrive from outside the button too, so the position decides
  // between entering and leaving.
  if (GetClientRect().Contains(TPoint(X, Y))) HandleMouseEnter();
  else if (FInternalState.Contains(bisHot)) HandleMouseLeave();
}

void TkxCustomButton::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  // Worked out before the inherited handling, whose handlers may change the flags. It applies to
  // buttons that never take the focus, where the click has to be raised here rather than by the
  // native control.
  bool click = !GetCanBeFocused() && AButton == mbLeft && FInternalState.Contains(bisHot) &&
               (FInternalState.Contains(bisPressed) ||
                (FKind == kxbkDropDown && FInternalState.Contains(bisMenuButtonPressed)));
  // Click toggles the down state just for buttons that can take the focus, so this does not toggle
  // twice.
  if (click) SetDown(!GetDown());
  // OnMouseUp and OnClick may free the button.
  detail::component_watch self(this);
  TCustomButton::MouseUp(AButton, AShift, X, Y);
  if (!self.alive()) return;
  if (click) {
    if (MouseCapture()) SetMouseCapture(false);
    Click();
    if (!self.alive()) return;
  }
  // Cleared after Click, which reads these two flags to tell a press on the face from one on the
  // arrow.
  SetInternalState(bisPressed, false);
  SetInternalState(bisMenuButtonPressed, false);
  Invalidate();
  // The press that closed the menu ends with this release, so the next press may open it again.
  if (!FInternalState.Contains(bisMenuVisible)) FIsDropDownMenuClosing = false;
}

void TkxCustomButton::HandleMouseEnter() {
  // MouseMove calls this for every move inside the button, so tracking and repainting are limited
  // to the first one.
  if (FInternalState.Contains(bisHot)) return;
  StartMouseTracking(this, GetClientRect(), this);
  SetInternalState(bisHot, true);
  if (GetEnabled()) RepaintNow();
}

void TkxCustomButton::HandleMouseLeave() {
  StopMouseTracking(this);
  if (!FInternalState.Contains(bisHot)) return;
  SetInternalState(bisHot, false);
  if (GetEnabled()) Invalidate();
}

void TkxCustomButton::MouseLeave() { HandleMouseLeave(); }

// Alt or Shift with Up or Down opens the menu of a split button. The key is set to zero so that it
// is not also used to move the focus.
void TkxCustomButton::KeyDown(WORD& AKey, TShiftState AShift) {
  if (FKind == kxbkDropDownButton && (AKey == VK_UP || AKey == VK_DOWN) &&
      (AShift.Contains(ssAlt) || AShift.Contains(ssShift))) {
    if (!FInternalState.Contains(bisMenuVisible)) RequestDropDown();
    AKey = 0;
    return;
  }
  TCustomButton::KeyDown(AKey, AShift);
}

void TkxCustomButton::Click() {
  bool pressed = FInternalState.Contains(bisPressed);
  bool menu_pressed = FInternalState.Contains(bisMenuButtonPressed);
  // The down state changes on a click on the face, or on one with neither press flag set, such as
  // a click from the keyboard or from code. A press on the arrow alone and an accelerator leave it
  // as it is.
  if (GetCanBeFocused() && (pressed || !menu_pressed) && !FInternalState.Contains(bisAccelExecute))
    SetDown(!GetDown());
  if (FKind == kxbkDropDown) RequestDropDown();
  else TCustomButton::Click();
}

// --- the drop-down menu -----------------------------------------------------------------------------

void TkxCustomButton::RequestDropDown() {
  if (FInternalState.Contains(bisMenuVisible) || FIsDropDownMenuClosing || !HandleAllocated()) return;
  // Posted rather than called, so the mouse or key handling that asked for the menu finishes
  // before the menu's own message loop starts.
  PostMessageW(GetHandle(), DXM_DROPDOWNPOPUPMENU, 0, 0);
}

void TkxCustomButton::NotifyDropDownMenuPopup(TPopupMenu*& APopupMenu, bool& AHandled) {
  if (FOnDropDownMenuPopup) FOnDropDownMenuPopup(this, APopupMenu, AHandled);
}

void TkxCustomButton::DoDropDownMenu() {
  if (FKind == kxbkStandard) return;
  // A local copy, since the handler may put another menu in its place for this one time without
  // changing the property.
  TPopupMenu* menu = FDropDownMenu;
  bool handled = false;
  // OnDropDownMenuPopup and the chosen item's OnClick may free the button, the menu or both.
  detail::component_watch self(this);
  NotifyDropDownMenuPopup(menu, handled);
  if (!self.alive() || handled || !menu) return;
  SetInternalState(bisMenuButtonPressed, false);
  SetInternalState(bisMenuVisible, true);
  FIsDropDownMenuClosing = false;
  // Popup does not return until the menu closes, so the pressed look has to be on the screen
  // before it is called.
  RepaintNow();
  if (!self.alive()) return;
  int x = FPopupAlignment == paLeft ? 0 : FPopupAlignment == paRight ? GetWidth() : GetWidth() / 2;
  TPoint p = ClientToScreen(TPoint(x, GetHeight()));
  TRect work = WorkAreaAtPoint(p);
  // If the menu would cross the lower edge of the work area, it goes above the button. With the
  // button's bottom at 900, its height 25, a menu of 200 and a work area ending at 1000, 1100 is
  // too far, so Y becomes 900 - 227 = 673 and the menu ends at 873, two pixels above the button's
  // top at 875.
  if (p.Y + kxPopupMenuHeight(menu) > work.Bottom) p.Y -= kxPopupMenuHeight(menu) + GetHeight() + 2;
  TPopupAlignment saved = menu->GetAlignment();
  TPopupAlignment alignment = FPopupAlignment;
  // The menu turns towards the screen at its edges; the menu loop keeps it inside the work area.
  if (p.X <= work.Left) alignment = paRight;
  else if (p.X >= work.Right) alignment = paLeft;
  menu->SetAlignment(alignment);
  menu->SetPopupComponent(this);
  // The menu gets a watch of its own, because it can be freed while the button lives on. Its
  // alignment is put back on both the normal and the failing path.
  detail::component_watch menuAlive(menu);
  try {
    menu->Popup(p.X, p.Y);
  } catch (...) {
    if (menuAlive.alive()) menu->SetAlignment(saved);
    throw;
  }
  if (menuAlive.alive()) menu->SetAlignment(saved);
  // Posted, because Windows hands out posted messages before mouse input: DoCloseUpMenu then runs
  // while the click that closed the menu is still waiting in the queue.
  if (self.alive() && HandleAllocated()) PostMessageW(GetHandle(), DXM_CLOSEUPPOPUPMENU, 0, 0);
}

void TkxCustomButton::DoCloseUpMenu() {
  bool closing = FInternalState.Contains(bisMenuButtonPressed);
  MSG msg;
  // Looks for that waiting click without removing it. If it lies on the arrow part, the closing
  // flag is set, PressAt and RequestDropDown ignore the press, and a second click on the arrow
  // closes the menu instead of reopening it.
  if (!closing && HandleAllocated() &&
      (PeekMessageW(&msg, GetHandle(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) ||
       PeekMessageW(&msg, GetHandle(), WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE)))
    closing = ArrowPartRect().Contains(TPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)));
  if (closing) FIsDropDownMenuClosing = true;
  SetInternalState(bisMenuVisible, false);
  RepaintNow();
}

bool TkxCustomButton::ShowContextMenu(const TPoint& P) {
  return kxShowPopupMenuAt(this, FPopupMenu, P.X, P.Y);
}

// Takes over the sender's options, so a group shares one set of them, and releases this button if
// the sender is down.
void TkxCustomButton::ReceiveButtonPressed(TkxCustomButton* ASender) {
  if (ASender == this || !FSpeedButtonOptions->Active()) return;
  TkxSpeedButtonOptions* theirs = ASender->GetSpeedButtonOptions();
  // The lock serves two ends: it lets SetDown release the button although AllowAllUp is off, and
  // it keeps NotifyGroup silent. The options are written straight to the fields because their
  // setters would redraw for each one.
  FSpeedButtonOptions->BeginUpdate();
  FSpeedButtonOptions->FCanBeFocused = theirs->GetCanBeFocused();
  FSpeedButtonOptions->FAllowAllUp = theirs->GetAllowAllUp();
  FSpeedButtonOptions->FFlat = theirs->GetFlat();
  FSpeedButtonOptions->FTransparent = theirs->GetTransparent();
  if (ASender->GetDown() && GetDown()) {
    FSpeedButtonOptions->SetDown(false);
    // Unchecks the linked action as well, so that it agrees with the released button.
    if (auto* action = dynamic_cast<TCustomAction*>(GetAction())) action->SetChecked(false);
  }
  // Unlocked without telling the group again: the sender has told it already.
  FSpeedButtonOptions->FLockCount--;
  Invalidate();
}

// --- messages ----------------------------------------------------------------------------------------

void TkxCustomButton::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case CN_DRAWITEM:
    CNDrawItem(AMessage);
    return;
  case WM_ERASEBKGND:
    // Reports the background as erased without painting it; RenderButton covers the whole client
    // area, and erasing first would flicker.
    AMessage.Result = 1;
    return;
  case CN_CTLCOLORBTN:
    return;
  case DXM_DROPDOWNPOPUPMENU:
    DoDropDownMenu();
    return;
  case DXM_CLOSEUPPOPUPMENU:
    DoCloseUpMenu();
    return;
  case CM_BUTTONPRESSED:
    if (static_cast<int>(AMessage.WParam) == GetGroupIndex() && GetGroupIndex() != 0)
      if (auto* sender = dynamic_cast<TkxCustomButton*>(reinterpret_cast<TObject*>(AMessage.LParam)))
        ReceiveButtonPressed(sender);
    return;
  case CM_MOUSEENTER: {
    detail::component_watch self(this);
    TCustomButton::WndProc(AMessage);
    if (self.alive() && !GetComponentState().Contains(csDesigning)) HandleMouseEnter();
    return;
  }
  case CM_MOUSELEAVE: {
    detail::component_watch self(this);
    TCustomButton::WndProc(AMessage);
    if (!self.alive()) return;
    if (!GetComponentState().Contains(csDesigning)) HandleMouseLeave();
    // The framework's leaving calls MouseLeave, which here is the mouse tracking's: the button's
    // own leaving raises the framework's event itself.
    if (AMessage.LParam == 0) TCustomButton::MouseLeave();
    return;
  }
  case WM_CAPTURECHANGED: {
    detail::component_watch self(this);
    TCustomButton::WndProc(AMessage);
    if (!self.alive()) return;
    POINT p{};
    GetCursorPos(&p);
    // Losing the capture cancels the press when the pointer is elsewhere. Over the button the
    // flags stay, which MouseUp needs: it gives up the capture just before Click, and Click still
    // reads bisPressed.
    if (!GetComponentState().Contains(csDesigning) && WindowFromPoint(p) != GetHandle()) {
      SetInternalState(bisHot, false);
      SetInternalState(bisPressed, false);
      SetInternalState(bisMenuButtonPressed, false);
      RepaintNow();
    }
    return;
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    int x = GET_X_LPARAM(AMessage.LParam), y = GET_Y_LPARAM(AMessage.LParam);
    // A speed button that never takes the focus keeps the native button out of the press.
    if (FSpeedButtonOptions->Active() && !GetCanBeFocused() && !GetComponentState().Contains(csDesigning)) {
      if (AMessage.Msg == WM_LBUTTONDOWN) {
        MouseDown(mbLeft, KeysToShiftState(static_cast<WORD>(AMessage.WParam)), x, y);
      } else {
        // The second press of a double click counts as a new press, so fast clicking toggles each
        // time; grouped buttons raise the double-click event before it.
        SetMouseCapture(true);
        detail::component_watch self(this);
        if (GetGroupIndex() != 0) DblClick();
        if (!self.alive()) return;
        PressAt(x, y);
        RepaintNow();
      }
      return;
    }
    if (AMessage.Msg == WM_LBUTTONDBLCLK) {
      // The native button is given a plain press in place of the double click. The message is then
      // restored for the caller, without touching the button, which a handler may have freed.
      AMessage.Msg = WM_LBUTTONDOWN;
      TCustomButton::WndProc(AMessage);
      AMessage.Msg = WM_LBUTTONDBLCLK;
      return;
    }
    break;
  }
  case WM_CONTEXTMENU:
    if (AMessage.Result == 0 && !GetComponentState().Contains(csDesigning) && FPopupMenu) {
      TPoint p(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
      // Windows sends -1, -1 when the menu was asked for from the keyboard. There is no pointer
      // position then, so the menu appears at the button's top left corner.
      bool keyboard = p.X == -1 && p.Y == -1;
      if (keyboard || GetClientRect().Contains(ScreenToClient(p))) {
        bool handled = false;
        detail::component_watch self(this);
        DoContextPopup(keyboard ? TPoint(-1, -1) : ScreenToClient(p), handled);
        if (self.alive() && !handled && ShowContextMenu(keyboard ? ClientToScreen(TPoint(0, 0)) : p))
          AMessage.Result = 1;
        return;
      }
    }
    break;
  case CN_COMMAND:
    if (HIWORD(AMessage.WParam) == BN_CLICKED && FKind == kxbkDropDownButton) {
      // The press on the arrow has already asked for the menu; passing the native click on would
      // raise OnClick as well.
      if (FArrowPressed) return;
    }
    break;
  case CN_KEYDOWN:
  case CN_SYSKEYDOWN: {
    auto& key = reinterpret_cast<TWMKey&>(AMessage);
    if (FPopupMenu && kxCheckPopupMenuShortCut(FPopupMenu, key)) {
      AMessage.Result = 1;
      return;
    }
    // Alt with an arrow key arrives as a system key and Shift with one as a normal key, which is
    // why both messages share this case.
    TShiftState shift = KeyDataToShiftState(static_cast<LONG>(key.KeyData));
    if (FKind == kxbkDropDownButton && (key.CharCode == VK_UP || key.CharCode == VK_DOWN) &&
        (shift.Contains(ssAlt) || shift.Contains(ssShift))) {
      if (!FInternalState.Contains(bisMenuVisible)) RequestDropDown();
      AMessage.Result = 1;
      return;
    }
    break;
  }
  case CM_DIALOGCHAR: {
    auto& message = reinterpret_cast<TCMDialogChar&>(AMessage);
    if (IsAccel(message.CharCode, GetCaption()) && CanFocus()) {
      // Tells Click not to toggle the down state. The flag is removed on both the normal and the
      // failing path, provided the button still exists.
      SetInternalState(bisAccelExecute, true);
      detail::component_watch self(this);
      try {
        Click();
      } catch (...) {
        if (self.alive()) SetInternalState(bisAccelExecute, false);
        throw;
      }
      if (self.alive()) SetInternalState(bisAccelExecute, false);
      AMessage.Result = 1;
      return;
    }
    break;
  }
  case WM_MEASUREITEM:
    if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(AMessage.LParam)) {
      item->itemWidth = GetWidth();
      item->itemHeight = GetHeight();
    }
    return;
  case WM_WINDOWPOSCHANGED: {
    // OnResize may free the button.
    detail::component_watch self(this);
    TCustomButton::WndProc(AMessage);
    // A transparent button shows a piece of its parent, and after a move that piece is a different
    // one.
    if (self.alive() && FSpeedButtonOptions->GetTransparent() && !GetCanBeFocused()) Invalidate();
    return;
  }
  case WM_DESTROY:
    // Sent, not posted: a posted message would be lost with the window, and bisMenuVisible would
    // stay set for the next window of a recreated button.
    if (FInternalState.Contains(bisMenuVisible)) SendMessageW(GetHandle(), DXM_CLOSEUPPOPUPMENU, 0, 0);
    break;
  case CM_TEXTCHANGED:
  case CM_FONTCHANGED:
    // The inherited handling comes first, so that AdjustAutoSize measures with the new text or
    // font in effect.
    TCustomButton::WndProc(AMessage);
    AdjustAutoSize();
    Invalidate();
    return;
  case CM_ENABLEDCHANGED:
    TCustomButton::WndProc(AMessage);
    Invalidate();
    return;
  }
  TCustomButton::WndProc(AMessage);
}
