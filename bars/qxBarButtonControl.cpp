/*
 * Opens, closes, measures and draws the bar controls that are pressed like a button and may drop
 * something down. Activate either drops down at once or starts a pause, Deactivate either closes
 * at once or starts another, and the timers come back into the same two methods with the immediate
 * flag set. The pending open and the pending close are shared by the whole program, so a control
 * has to withdraw from both before it goes. Opening a menu, hiding one or toggling a button can
 * destroy the control in the middle of a method, so those methods hold an object link and test it
 * before they touch a member again.
 */
#include "bars/qxBarButtonControl.h"

#include <algorithm>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarPopupMenu.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxOffice11.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarButtonLikeControl) {}
KX_CLASS_INFO(TqxBarButtonControl) {}
KX_CLASS_INFO(TqxBarLargeButtonControl) {}

namespace {

// The pause before a hovered drop-down opens, and before a left one closes.
constexpr UINT kDelayedActionTime = 400;

// Control and Timer are set together and cleared together by cancel; a null Control with a zero
// Timer means that nothing is waiting.
struct DelayedAction {
  TqxBarButtonLikeControl* Control = nullptr;
  UINT_PTR Timer = 0;
};
DelayedAction pending_open;
DelayedAction pending_close;

// Harmless on an idle action. The timers have no window, so the id kept in Timer is the only way
// to stop them.
void cancel(DelayedAction& AAction) {
  if (AAction.Timer != 0) KillTimer(nullptr, AAction.Timer);
  AAction = DelayedAction();
}

// The control is copied out before cancel clears it. Cancelling comes first because a Windows
// timer repeats until it is killed, and because Activate may itself touch the pending actions.
void open_timer_proc(HWND, UINT, UINT_PTR, DWORD) {
  TqxBarButtonLikeControl* control = pending_open.Control;
  cancel(pending_open);
  if (control != nullptr) control->Activate(true, true);
}

// Passing true makes Deactivate skip its delayed branch; with false a menu entry would only start
// the same pause again.
void close_timer_proc(HWND, UINT, UINT_PTR, DWORD) {
  TqxBarButtonLikeControl* control = pending_close.Control;
  cancel(pending_close);
  if (control != nullptr) control->Deactivate(true);
}

} // namespace

// --- button-like controls -------------------------------------------------------------------------

TqxBarButtonLikeControl::~TqxBarButtonLikeControl() { KillDelayedActions(); }

TClass TqxBarButtonLikeControl::GetAccessibilityHelperClass() {
  return TqxBarButtonLikeControlAccessibilityHelper::StaticClass();
}

// Takes null, so callers can pass SubMenuControl() without a test of their own.
void TqxBarButtonLikeControl::HideSubMenu(TCustomqxBarControl* AMenu) {
  if (AMenu == nullptr) return;
  if (auto* menu = dynamic_cast<TqxBarSubMenuControl*>(AMenu)) {
    // A menu already closing is freed by whoever closes it.
    if (!menu->IsDestroying() && !menu->GetState().Contains(bsDestroyingWindow)) menu->Hide();
  } else if (AMenu->HandleAllocated()) {
    ShowWindow(AMenu->GetHandle(), SW_HIDE);
  }
}

bool TqxBarButtonLikeControl::FadingAllowed() { return IsFadingAvailable() && !IsDroppedDown(); }

// Draws the item twice into bitmaps of its own size, unselected for AFadeOut and selected for
// AFadeIn. Both stay null in a menu or when the painter has no fading support. Nothing here frees
// the bitmaps; they are handed to the caller.
void TqxBarButtonLikeControl::MakeFadingImages(TBitmap*& AFadeOut, TBitmap*& AFadeIn) {
  AFadeOut = nullptr;
  AFadeIn = nullptr;
  if (GetPaintType() == ptMenu) return;
  auto* fading = Supports<IqxBarPainterFadingSupport>(GetPainter());
  if (fading == nullptr) return;
  const TRect bounds = GetItemBounds();
  TqxBarItemControlDrawParams* params = FDrawParams;
  // Drawing goes through the control's one FDrawParams, so the two values changed for the pictures
  // are kept here and put back at the end.
  const bool selected = params->DrawSelected;
  const int hot = params->HotPartIndex;
  auto draw = [&](bool ASelected) {
    auto* bitmap = NewObject<TkxBitmap32>(bounds.Width(), bounds.Height(), true);
    TkxCanvas* canvas = bitmap->GetkxCanvas();
    POINT origin{};
    // The painter draws in the bar's coordinates. An item at Left 40, Top 2 gets the origin (-40,
    // -2), so its corner lands on pixel (0, 0) of the bitmap.
    SetViewportOrgEx(canvas->GetHandle(), -bounds.Left, -bounds.Top, &origin);
    FActiveCanvas = canvas;
    // The refill has to come before the two overrides below, since it writes to the same
    // parameters.
    FillDrawParams(true);
    params->DrawSelected = ASelected;
    // An unselected picture must not show a hot part either, and -1 names no part.
    if (!ASelected) params->HotPartIndex = -1;
    fading->DrawButtonLikeControlForFading(params, bounds);
    FActiveCanvas = nullptr;
    SetViewportOrgEx(canvas->GetHandle(), origin.x, origin.y, nullptr);
    if (fading->NeedsOpaqueFadingImages()) bitmap->MakeOpaque();
    return bitmap;
  };
  AFadeOut = draw(false);
  AFadeIn = draw(true);
  params->DrawSelected = selected;
  params->HotPartIndex = hot;
  // The parameters are shared with normal painting, so they are pointed back at the paint canvas
  // and away from the bitmaps, which leave with the caller.
  params->Canvas = GetPaintCanvas();
}

// The state is worked out from FDrawParams as last filled. A painter that does not offer button
// states leaves the answer to the base class.
bool TqxBarButtonLikeControl::IsFadingSelected() {
  auto* states = Supports<IqxBarPainterButtonState>(GetPainter());
  if (states == nullptr) return TqxBarItemControl::IsFadingSelected();
  const int state = states->GetButtonState(FDrawParams);
  return state == 2 || state == 3 || state == 7;
}

TqxBarButtonLikeControl* TqxBarButtonLikeControl::PendingOpen() { return pending_open.Control; }
TqxBarButtonLikeControl* TqxBarButtonLikeControl::PendingClose() { return pending_close.Control; }

// Takes over the one open slot, so a control that was waiting there loses its turn. A close
// pending for another control keeps running; Activate carries it out just before this one drops
// down.
void TqxBarButtonLikeControl::StartDelayedOpen() {
  if (pending_close.Control == this) cancel(pending_close);
  cancel(pending_open);
  pending_open.Control = this;
  pending_open.Timer = SetTimer(nullptr, 0, kDelayedActionTime, open_timer_proc);
}

// The pending open goes first, even when nothing is dropped down: an entry left before its 400 ms
// are over does not open. The close pause itself is started only for an open drop-down.
void TqxBarButtonLikeControl::StartDelayedClose() {
  if (pending_open.Control == this) cancel(pending_open);
  if (!IsDroppedDown()) return;
  cancel(pending_close);
  pending_close.Control = this;
  pending_close.Timer = SetTimer(nullptr, 0, kDelayedActionTime, close_timer_proc);
}

// Carries out a waiting close now instead of at the end of its pause. Activate calls it before
// dropping down, so the entry just left does not keep its menu open beside the new one.
void TqxBarButtonLikeControl::FirePendingClose() {
  TqxBarButtonLikeControl* control = pending_close.Control;
  cancel(pending_close);
  if (control != nullptr) control->Deactivate(true);
}

// Clears only the slots that hold this control, so a pause started by another one runs on.
// Destructors rely on it: a timer firing later would otherwise call into a freed object.
void TqxBarButtonLikeControl::KillDelayedActions() {
  if (pending_open.Control == this) cancel(pending_open);
  if (pending_close.Control == this) cancel(pending_close);
}

// The group position and the text flags are refreshed by a full fill only, the arrow size by every
// fill.
void TqxBarButtonLikeControl::FillDrawParams(bool AFull) {
  TqxBarItemControl::FillDrawParams(AFull);
  TqxBarButtonLikeControlDrawParams* params = ButtonLikeDrawParams();
  if (AFull) {
    params->ButtonGroup = FViewInfo->GetRealPositionInButtonGroup();
    params->IsTextSelected = GetIsTextSelected();
    params->IsFlatText = GetIsFlatText();
  }
  params->ArrowSize = TSize(GetArrowWidth(), FParent != nullptr ? FParent->FMenuArrowHeight : 0);
}

void TqxBarButtonLikeControl::DrawContent(const TRect& ARect, TqxBarPaintType) {
  if (TqxBarPainter* painter = GetPainter()) painter->DrawButtonLikeControl(FDrawParams, ARect);
}

// Entries of a menu share the arrow width kept by their parent bar; elsewhere the painter decides.
// Without a parent or a painter the width is 0.
int TqxBarButtonLikeControl::GetArrowWidth() {
  if (FParent == nullptr) return 0;
  if (FParent->Kind() == bkSubMenu) return FParent->FMenuArrowWidth;
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->RealButtonArrowWidth(GetBarManager()) : 0;
}

// A disabled item passes while the manager is designing. This opens only the way through Activate;
// TqxBarButtonControl::DropDown tests GetEnabled again for itself.
bool TqxBarButtonLikeControl::AllowsActivation() {
  TqxBarManager* manager = GetBarManager();
  return GetEnabled() || (manager != nullptr && manager->GetDesigning());
}

// Only puts the bar into its downed state and opens nothing; TqxBarButtonControl adds the opening.
void TqxBarButtonLikeControl::DoDropDown(bool) {
  if (FParent != nullptr) FParent->SetIsDowned(true);
}

bool TqxBarButtonLikeControl::GetIsFlatText() { return PainterUsesItemTextColorForArrow(); }

bool TqxBarButtonLikeControl::GetIsTextSelected() {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr && painter->IsCustomSelectedTextColorExists(this);
}

// Inside a menu only the right arrow opens an entry, so up and down are not claimed there. On
// other bars up and down both open the drop-down.
bool TqxBarButtonLikeControl::HandlesKey(WORD AKey) {
  if (!HasDropDown()) return false;
  if (FParent != nullptr && FParent->Kind() == bkSubMenu) return AKey == VK_RIGHT;
  return AKey == VK_UP || AKey == VK_DOWN;
}

void TqxBarButtonLikeControl::KeyDown(WORD& AKey, TShiftState) {
  if (HandlesKey(AKey)) DoDropDown(false);
}

// Coming back to an entry that is still open just drops the pending actions, which saves it from
// its own pending close. Otherwise the control drops down now or after the pause, depending on the
// bar, on customizing and on AImmediately.
void TqxBarButtonLikeControl::Activate(bool AImmediately, bool AByMouse) {
  if (IsDroppedDown()) {
    KillDelayedActions();
    return;
  }
  // Set before the tests below, so a control without a drop-down, or one that may not open,
  // becomes active as well.
  FIsActive = true;
  if (!HasDropDown() || !AllowsActivation()) return;
  TqxBarManager* manager = GetBarManager();
  const bool customizing = manager != nullptr && manager->GetIsCustomizing();
  if (FParent != nullptr && FParent->Kind() == bkBarControl) {
    // A toolbar drops down only in menu mode or while customizing, and then at once.
    if (!customizing && !FParent->GetIsDowned()) return;
    AImmediately = true;
  }
  if (AImmediately || customizing) {
    // An open pause of this same control may still be running here, as after a hover followed by a
    // click. When it fires, the IsDroppedDown test at the top ends it without a second drop-down.
    FirePendingClose();
    DropDown(AByMouse);
  } else {
    StartDelayedOpen();
  }
}

// Only an entry outside a toolbar gets the pause, and only while its bar stays alive and nobody is
// customizing. The delayed branch leaves FIsActive as it is; the timer comes back with
// AImmediately true and clears it then.
void TqxBarButtonLikeControl::Deactivate(bool AImmediately) {
  TqxBarManager* manager = GetBarManager();
  if (FParent == nullptr || FParent->Kind() == bkBarControl || AImmediately || FParent->IsDestroying() ||
      (manager != nullptr && manager->GetIsCustomizing())) {
    FIsActive = false;
    CloseUp(SubMenuControl() != nullptr);
  } else {
    StartDelayedClose();
  }
}

// The pauses are dropped first so that no timer acts on a control that is already closing.
// AHadSubMenu tells whether there is a window to hide; without one only the repaint is left.
void TqxBarButtonLikeControl::CloseUp(bool AHadSubMenu) {
  KillDelayedActions();
  if (AHadSubMenu) {
    // Hiding the menu can destroy this control. Ref turns null in that case and has to be read
    // before the link is freed; after that the method must leave without touching a member.
    TkxObjectLink* self = kxNewObjectLink(this);
    HideSubMenu(SubMenuControl());
    const bool alive = self->Ref != nullptr;
    kxFreeObjectLink(self);
    if (!alive) return;
  }
  Repaint();
}

// Example: an image 32 wide and a text 50 wide give 32 + 56 + 10 = 98 with the glyph at the side,
// max(32, 56) + 10 = 66 with it above or below, and 42 without text. On a vertical control the
// image's height is used instead of its width.
int TqxBarButtonLikeControl::GetLargeWidth() {
  TSize image;
  GetImageSize(cvsLarge, image);
  const int along = IsVertical() ? image.cy : image.cx;
  if (!FDrawParams->ViewStructure.Contains(cpText)) return along + 10;
  const int text = GetTextWidth() + 6;
  const int layout = PainterLargeGlyphLayout();
  const int width = layout == glLeft || layout == glRight ? along + text : std::max(along, text);
  return width + 10;
}

// Example: an image 32 high and a text 13 high give 32 + 13 + 7 = 52 with the glyph above or
// below, and max(32, 13) + 6 = 38 with it at the side. A vertical control takes the image's width.
int TqxBarButtonLikeControl::GetLargeHeight() {
  TSize image;
  GetImageSize(cvsLarge, image);
  const int across = IsVertical() ? image.cx : image.cy;
  if (!FDrawParams->ViewStructure.Contains(cpText)) return across + 6;
  const int text = TextHeight();
  const int layout = PainterLargeGlyphLayout();
  if (layout == glTop || layout == glBottom) return across + text + 7;
  return std::max(across, text) + 6;
}

// --- buttons --------------------------------------------------------------------------------------

TClass TqxBarButtonControl::GetAccessibilityHelperClass() {
  return TqxBarButtonControlAccessibilityHelper::StaticClass();
}

// The menu has to be hidden at this level: once the base destructor runs, SubMenuControl resolves
// to the base version, which returns null.
TqxBarButtonControl::~TqxBarButtonControl() {
  KillDelayedActions();
  HideSubMenu(SubMenuControl());
}

// Null when there is no item or it is of another class, so each caller tests the result.
TqxBarButton* TqxBarButtonControl::ButtonItem() const { return dynamic_cast<TqxBarButton*>(GetItem()); }

// Follows the button to its popup menu, its links and their bar control, and gives null as soon as
// one of them is missing. The window is found through the menu, so buttons that share a menu all
// find the same one.
TCustomqxBarControl* TqxBarButtonControl::SubMenuControl() {
  TqxBarButton* button = ButtonItem();
  TqxBarPopupMenu* menu = button != nullptr ? button->GetDropDownMenu() : nullptr;
  return menu != nullptr && menu->GetItemLinks() != nullptr ? menu->GetItemLinks()->GetBarControl() : nullptr;
}

// The flag tells that this button did the opening, the window that the menu still exists. Either
// alone would mislead when two buttons share a menu or when the menu has gone.
bool TqxBarButtonControl::IsDroppedDown() { return FDroppedDown && SubMenuControl() != nullptr; }

bool TqxBarButtonControl::HasDropDown() {
  TqxBarButton* button = ButtonItem();
  if (button == nullptr) return false;
  const TqxBarButtonStyle style = button->GetButtonStyle();
  return style == bsDropDown || style == bsCheckedDropDown;
}

// Part 0 is the button itself and part 1 the arrow; Press and PerformClick depend on this
// numbering.
int TqxBarButtonControl::GetPartCount() { return FDrawParams->IsDropDown ? 2 : 1; }

void TqxBarButtonControl::BuildParts() {
  TqxBarButtonLikeControl::BuildParts();
  if (TqxBarPainter* painter = GetPainter()) painter->CalculateButtonParts(FDrawParams, FParts);
}

// While customizing, the base selection is ignored, but a click that is running still counts.
bool TqxBarButtonControl::IsSelected() const {
  const bool customizing = FParent != nullptr && FParent->IsCustomizing();
  return (!customizing && TqxBarButtonLikeControl::IsSelected()) || FPressed;
}

// The second half leaves out checked buttons, since a click toggles their down state. Holding the
// mouse on part 0 gives the pressed look to every style.
bool TqxBarButtonControl::IsPressedLook() {
  TqxBarButton* button = ButtonItem();
  const bool checked = button != nullptr && (button->GetButtonStyle() == bsChecked ||
                                             button->GetButtonStyle() == bsCheckedDropDown);
  return (IsSelected() && FParent != nullptr && FParent->GetIsActive() && IsMousePressedInside() &&
          FHotPartIndex == 0) ||
         (FPressed && !checked);
}

// All of this belongs to a full fill; a partial one stops after the base class. DroppedDown copies
// the bare flag, while DroppedDownFlat also needs the menu window to exist.
void TqxBarButtonControl::FillDrawParams(bool AFull) {
  TqxBarButtonLikeControl::FillDrawParams(AFull);
  if (!AFull) return;
  TqxBarButtonLikeControlDrawParams* params = ButtonLikeDrawParams();
  TqxBarButton* button = ButtonItem();
  TqxBarPainter* painter = GetPainter();
  params->ShortCut = ShortCutToText(GetShortCutValue());
  params->IsPressed = IsPressedLook();
  params->Downed = button != nullptr && button->GetDown();
  params->DrawDowned = params->IsPressed;
  params->DroppedDown = FDroppedDown;
  params->DroppedDownFlat = painter != nullptr && painter->IsFlatItemText() && IsDroppedDown();
  params->SplitDropDown = true;
  params->DropDownEnabled = button == nullptr || button->GetDropDownEnabled();
  params->GrayScale = IsGrayScale();
  params->IsLowered = button != nullptr && button->GetLowered();
}

TqxBarItemControlViewStructure TqxBarButtonControl::GetViewStructure() {
  if (FViewInfo->GetViewLevel() == ivlSmallIcon) return {cpIcon};
  return TqxBarButtonLikeControl::GetViewStructure();
}

// In the default case a menu entry shows icon and text, and a toolbar button its icon alone. A
// toolbar button without an image falls back to its text, as it would otherwise come out blank.
TqxBarItemControlViewStructure TqxBarButtonControl::GetDefaultViewStructure() {
  const bool menu = GetPaintType() == ptMenu;
  switch (GetPaintStyle()) {
  case psCaption:
    return {cpText};
  case psCaptionInMenu:
    return menu ? TqxBarItemControlViewStructure{cpText} : TqxBarItemControlViewStructure{cpIcon};
  case psCaptionGlyph:
    return {cpIcon, cpText};
  default:
    if (menu) return {cpIcon, cpText};
    return HasImage(GetViewSize()) ? TqxBarItemControlViewStructure{cpIcon}
                                   : TqxBarItemControlViewStructure{cpText};
  }
}

// Only the standard style on a toolbar is refined; any other style set on the link is kept as it
// is.
TqxBarPaintStyle TqxBarButtonControl::GetPaintStyle() {
  TqxBarPaintStyle style = FItemLink != nullptr ? FItemLink->GetPaintStyle() : psStandard;
  if (style == psStandard && FParent != nullptr && FParent->Kind() == bkBarControl) RefinePaintStyle(style);
  return style;
}

void TqxBarButtonControl::RefinePaintStyle(TqxBarPaintStyle& APaintStyle) {
  if (!HasImage(GetViewSize())) APaintStyle = psCaption;
}

// Example: a base width of 50, an arrow that adds 11, a lowered border of 1 and offsets of 2 on
// each side give 50 + 11 + 2 + 4 = 67. GetHeight adds border and offsets in the same way, but no
// arrow.
int TqxBarButtonControl::GetWidth() {
  TSize size(TqxBarButtonLikeControl::GetWidth(), 0);
  TqxBarPainter* painter = GetPainter();
  if (painter != nullptr) PainterAddDropDownArrowSize(size);
  TqxBarButton* button = ButtonItem();
  if (painter != nullptr && button != nullptr && button->GetLowered())
    size.cx += 2 * painter->LoweredBorderSize();
  const TRect& offset = ButtonLikeDrawParams()->ContentOffset;
  return size.cx + offset.Left + offset.Right;
}

int TqxBarButtonControl::GetHeight() {
  int height = TqxBarButtonLikeControl::GetHeight();
  TqxBarPainter* painter = GetPainter();
  TqxBarButton* button = ButtonItem();
  if (painter != nullptr && button != nullptr && button->GetLowered())
    height += 2 * painter->LoweredBorderSize();
  const TRect& offset = ButtonLikeDrawParams()->ContentOffset;
  return height + offset.Top + offset.Bottom;
}

// A button with text is at least as high as the default button, so it lines up with its
// neighbours. A vertical one compares with the default width, because its sides are swapped.
int TqxBarButtonControl::GetSmallHeight() {
  int height = TqxBarButtonLikeControl::GetSmallHeight();
  if (FDrawParams->ViewStructure.Contains(cpText))
    height = std::max(height,
                      IsVertical() ? FDrawParams->DefaultButtonSize.cx : FDrawParams->DefaultButtonSize.cy);
  return height;
}

// Acts only on a toolbar that is already downed, or on another kind of bar. A press on the arrow
// opens the drop-down; a press elsewhere just repaints to show the pressed look.
void TqxBarButtonControl::Press(bool AByMouse, WORD) {
  if (FParent == nullptr) return;
  const bool toolbar = FParent->Kind() == bkBarControl;
  if (toolbar && !FParent->GetIsDowned()) return;
  if (HasDropDown() && IsMousePressedInside() && FHotPartIndex == 1) {
    DoDropDown(AByMouse);
    return;
  }
  if (toolbar || HasDropDown()) Repaint();
}

void TqxBarButtonControl::PerformClick(bool AByMouse) {
  // A mouse click counts on the button's own part only: not on the arrow, nor off the button.
  if (AByMouse && FHotPartIndex != 0) return;
  TqxBarButton* button = ButtonItem();
  // The toggle and Deactivate can each destroy this control, so the link is tested after both. The
  // base click comes last and therefore runs with the new down state and with the drop-down
  // closed.
  TkxObjectLink* self = kxNewObjectLink(this);
  if (button != nullptr &&
      (button->GetButtonStyle() == bsChecked || button->GetButtonStyle() == bsCheckedDropDown))
    button->SetDown(!button->GetDown());
  // Going down may have rebuilt the bar's controls.
  if (self->Ref != nullptr) Deactivate(true);
  const bool alive = self->Ref != nullptr;
  kxFreeObjectLink(self);
  if (alive) TqxBarButtonLikeControl::PerformClick(AByMouse);
}

// Selecting an open button again on its own part gives the focus back to the bar instead of going
// through the base class. A bar whose sub-menus capture the mouse first has to lose the focus it
// holds.
void TqxBarButtonControl::Reselect(bool AWasSelected, bool& AHandled) {
  if (AWasSelected && FParent != nullptr && FParent->GetIsDowned() && IsDroppedDown() && FHotPartIndex == 0) {
    TCustomqxBarControl* parent = FParent;
    if (parent->BehaviorOptions().Contains(bboSubMenuCaptureMouse)) parent->BarLostFocus();
    parent->BarGetFocus(this);
    return;
  }
  TqxBarButtonLikeControl::Reselect(AWasSelected, AHandled);
}

// False only for a button outside a toolbar whose item asks for the menu to stay open.
bool TqxBarButtonControl::ClosesMenuOnClick() {
  TqxBarButton* button = ButtonItem();
  return (FParent != nullptr && FParent->Kind() == bkBarControl) || button == nullptr ||
         button->GetCloseSubMenuOnClick();
}

bool TqxBarButtonControl::NeedsCaptureOnPress() {
  return !FDroppedDown && FParent != nullptr && FParent->Kind() == bkBarQuickControl;
}

// The style decides whether icon and text are shown, and so the width; the whole bar is redone
// because the neighbours may have to move.
void TqxBarButtonControl::PaintStyleChanged() {
  if (FParent != nullptr) FParent->RepaintBar();
}

bool TqxBarButtonControl::GetIsFlatText() {
  return !GetIsTextSelected() || TqxBarButtonLikeControl::GetIsFlatText();
}

// Matters only for painters with flat item text. A button that is merely hovered fails the first
// test, which wants it pressed, or down and selected, but it can still pass the second one.
bool TqxBarButtonControl::GetIsTextSelected() {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr || !painter->IsFlatItemText()) return false;
  TqxBarButton* button = ButtonItem();
  const bool down = button != nullptr && button->GetDown();
  const bool pressed = IsPressedLook();
  if ((pressed || (down && IsSelected())) && painter->IsItemTextSelectedInverted()) return true;
  return (pressed || down || IsSelected()) &&
         ((qxHighContrastWhiteActive() && !IsDroppedDown()) || TqxBarButtonLikeControl::GetIsTextSelected());
}

// The flag is cleared before the base class hides the menu and repaints, so the button counts as
// closed during both.
void TqxBarButtonControl::CloseUp(bool AHadSubMenu) {
  FDroppedDown = false;
  TqxBarButtonLikeControl::CloseUp(AHadSubMenu);
}

// The order matters on a toolbar: Activate returns early unless the bar is downed, and the base
// call is what makes it so.
void TqxBarButtonControl::DoDropDown(bool AByMouse) {
  TqxBarButtonLikeControl::DoDropDown(AByMouse);
  Activate(true, AByMouse);
}

// Leaves quietly when already dropped down, disabled, without a menu or without a bar.
void TqxBarButtonControl::DropDown(bool AByMouse) {
  TqxBarButton* button = ButtonItem();
  if (FDroppedDown || !GetEnabled() || button == nullptr || !button->GetDropDownEnabled() ||
      button->GetDropDownMenu() == nullptr || FParent == nullptr)
    return;
  // Set before the menu is opened, so that the repaint shows the button dropped down and a nested
  // call stops at the test above.
  FDroppedDown = true;
  FParent->ItemKeySelected(this);
  Repaint();
  const TRect r = GetItemBounds();
  TPoint point;
  // A menu entry opens to its right, raised by the border so that the first sub-entry lines up
  // with it: with Top 40 and a border of 3 the menu starts at 37. A vertical bar opens to the
  // right, a horizontal one below.
  if (FParent->Kind() == bkSubMenu) {
    point = TPoint(r.Right, r.Top - FParent->GetBorderSize());
  } else if (FParent->IsRealVertical()) {
    point = TPoint(r.Right, r.Top);
  } else {
    point = TPoint(r.Left, r.Bottom);
  }
  point = FParent->ClientToScreen(point);
  // The control may be gone when the menu call returns, so the painter and Repaint are reached
  // only if the link still holds.
  TkxObjectLink* alive = kxNewObjectLink(this);
  button->DropDownFromControl(this, point.X, point.Y, AByMouse);
  const bool stillAlive = alive->Ref != nullptr;
  kxFreeObjectLink(alive);
  if (!stillAlive) return;
  if (TqxBarPainter* painter = GetPainter(); painter != nullptr && painter->IsDropDownRepaintNeeded())
    Repaint();
}

// --- large buttons --------------------------------------------------------------------------------

TqxBarLargeButton* TqxBarLargeButtonControl::LargeButtonItem() const {
  return dynamic_cast<TqxBarLargeButton*>(GetItem());
}

TqxBarItemViewLevels TqxBarLargeButtonControl::GetPossibleViewLevels() {
  return TqxBarButtonControl::GetPossibleViewLevels() + ivlLargeIconWithText;
}

// In a menu a large button is laid out like an ordinary one. On a bar the icon stays in any case
// and the text depends on ShowCaption.
TqxBarItemControlViewStructure TqxBarLargeButtonControl::GetDefaultViewStructure() {
  if (GetPaintType() == ptMenu) return TqxBarButtonControl::GetDefaultViewStructure();
  TqxBarItem* item = GetItem();
  if (item != nullptr && item->GetShowCaption()) return {cpIcon, cpText};
  return {cpIcon};
}

TqxBarItemControlViewSize TqxBarLargeButtonControl::GetDefaultViewSize() {
  return GetPaintType() == ptMenu ? TqxBarButtonControl::GetDefaultViewSize() : cvsLarge;
}

// Grey only at rest: a selected button shows its colours, and a disabled one is not greyed by this
// path.
bool TqxBarLargeButtonControl::IsGrayScale() {
  TqxBarLargeButton* item = LargeButtonItem();
  return !IsSelected() && GetEnabled() && item != nullptr && item->GetAutoGrayScale();
}

int TqxBarLargeButtonControl::GetArrowWidth() {
  if (FParent == nullptr || FParent->Kind() == bkSubMenu) return TqxBarButtonControl::GetArrowWidth();
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->RealLargeButtonArrowWidth(GetBarManager()) : 0;
}

int TqxBarLargeButtonControl::GetGlyphLayout() {
  TqxBarLargeButton* item = LargeButtonItem();
  return item != nullptr ? static_cast<int>(item->GetGlyphLayout()) : 0;
}

// For the large size the answer is either a bitmap in AGlyph or a list in AImages with an index.
// When neither is found the result is false and the index stays -1, though AImages may still name
// a list.
bool TqxBarLargeButtonControl::GetImageInfo(TqxBarItemControlViewSize AViewSize, bool AHot, int& AImageIndex,
                                            TCustomImageList*& AImages, TBitmap*& AGlyph) {
  if (AViewSize != cvsLarge)
    return TqxBarButtonControl::GetImageInfo(AViewSize, AHot, AImageIndex, AImages, AGlyph);
  AImageIndex = -1;
  AImages = nullptr;
  AGlyph = nullptr;
  TqxBarLargeButton* item = LargeButtonItem();
  // The item's own bitmap wins over the image list. Outputs are written only on success, so a
  // failed try leaves them clean for the other lambda.
  auto hot = [&] {
    if (TBitmap* glyph = item != nullptr ? item->GetHotGlyph() : nullptr; glyph != nullptr && !glyph->GetEmpty()) {
      AGlyph = glyph;
      return true;
    }
    TCustomImageList* images = UsedHotImages();
    const int index = item != nullptr ? item->GetHotImageIndex() : -1;
    if (images == nullptr || index < 0 || index >= images->GetCount()) return false;
    AImages = images;
    AImageIndex = index;
    return true;
  };
  auto large = [&] {
    TBitmap* glyph = GetLargeGlyph();
    if (glyph != nullptr && !glyph->GetEmpty()) {
      AGlyph = glyph;
      return true;
    }
    TCustomImageList* images = UsedLargeImages();
    const int index = GetLargeImageIndex();
    if (images == nullptr || index < 0 || index >= images->GetCount()) return false;
    AImages = images;
    AImageIndex = index;
    return true;
  };
  // Each kind of picture stands in for the other: a hot button without a hot image shows the large
  // one, and a button with only a hot image shows that at rest.
  if (AHot ? hot() || large() : large() || hot()) return true;
  AImages = UsedLargeImages() != nullptr ? UsedLargeImages() : UsedHotImages();
  return false;
}

// A height set on the item replaces the calculated one; 0 means to calculate. The width below
// follows the same rule.
int TqxBarLargeButtonControl::GetHorzHeight() {
  TqxBarLargeButton* item = LargeButtonItem();
  return item != nullptr && item->GetHeight() != 0 ? item->GetHeight() : TqxBarButtonControl::GetHorzHeight();
}

int TqxBarLargeButtonControl::GetHorzWidth() {
  TqxBarLargeButton* item = LargeButtonItem();
  return item != nullptr && item->GetWidth() != 0 ? item->GetWidth() : TqxBarButtonControl::GetHorzWidth();
}

// Without a caption there is no text to turn, so the button counts as horizontal even on a
// vertical bar.
bool TqxBarLargeButtonControl::IsVertical() {
  TqxBarItem* item = GetItem();
  return FParent != nullptr && FParent->IsVertical() && item != nullptr && item->GetShowCaption();
}

// Also called when the hot image changes. With both width and height fixed a new image cannot
// change the size, so a repaint will do; otherwise the bar has to be laid out again. The cached
// image goes first, or the old one would be drawn.
void TqxBarLargeButtonControl::LargeImageChanged() {
  if (FDrawParams->GetViewSize() != cvsLarge) return;
  InvalidateImageCache(false);
  TqxBarLargeButton* item = LargeButtonItem();
  if ((item != nullptr && item->GetWidth() != 0 && item->GetHeight() != 0) || GetPaintType() == ptMenu)
    Repaint();
  else if (FParent != nullptr)
    FParent->RepaintBar();
}
