/*
 * Gives a link its visible part on a bar or menu: measuring, painting, hints, selection and the
 * click. The control reaches its item and manager through the link, and its painter and canvas
 * through the bar. FDrawParams is the state they share: FillDrawParams refreshes it and the width,
 * height and part methods then read it, so a measure taken without a fill works on old values.
 * Paint sets the active canvas and font, has UpdateFading do the full fill, and draws. A click
 * runs from Trigger through Press and PerformClick to the item's DirectClick, and may free the
 * control on the way.
 */
#include "bars/qxBarItemControl.h"

#include <algorithm>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarSubMenuControl.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxExceptions.h"
#include "foundation/qxFading.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Colors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarItemControl) {}

namespace {

// A weak link to an object for a scope: Alive() turns false once the object is freed.
class Watch {
public:
  // A null object gets no link, so Alive() is false from the start, just as for a freed one.
  // PerformClick relies on this when a control has no item or no real link.
  explicit Watch(TObject* AObject) : FLink(AObject != nullptr ? kxNewObjectLink(AObject) : nullptr) {}
  ~Watch() {
    if (FLink != nullptr) kxFreeObjectLink(FLink);
  }
  // A copy would hold the same link, and both destructors would free it.
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  bool Alive() const { return FLink != nullptr && FLink->Ref != nullptr; }

private:
  TkxObjectLink* FLink;
};

// An index of -1 and an index at or past the end of the list both count as no image, so callers
// can go on to draw or measure without a range check of their own.
bool has_image_at(TCustomImageList* AImages, int AIndex) {
  return AImages != nullptr && AIndex >= 0 && AIndex < AImages->GetCount();
}

bool glyph_assigned(TBitmap* AGlyph) { return AGlyph != nullptr && !AGlyph->GetEmpty(); }

} // namespace

// --- life -----------------------------------------------------------------------------------------

TqxBarItemControl::TqxBarItemControl(TqxBarItemLink* AItemLink)
    : FItemLink(AItemLink), FParent(AItemLink != nullptr ? AItemLink->GetBarControl() : nullptr) {}

// The helper objects are made here and not in the constructor, where a virtual call could not yet
// reach a descendant's override. The order matters: FillDrawParams writes to FDrawParams, asks
// FViewInfo for the view level and uses the text size that CalcFontAndBrush has measured.
void TqxBarItemControl::AfterConstruction() {
  TkxIUnknownObject::AfterConstruction();
  FDrawParams = GetDrawParamsClass().Create(this);
  FCachedImageOptions = NewObject<TqxCachedImageOptions>();
  FViewInfo = GetViewInfoClass().Create(this);
  CalcFontAndBrush();
  FHotPartIndex = -1;
  // Every bar control gives a new control the default level.
  FViewInfo->SetViewLevel(ivlDefault);
  FillDrawParams(true);
}

void TqxBarItemControl::BeforeDestruction() {
  // Set before the inherited step, so that an accessibility helper asked for from now on is not
  // created.
  FDestroying = true;
  TkxIUnknownObject::BeforeDestruction();
}

TqxBarItemControl::~TqxBarItemControl() {
  FDestroying = true;
  // No fading element outlives its control.
  TqxFader* fader = FParent != nullptr ? GetFader() : nullptr;
  // The bar's fader and the common one may be the same object; the comparison keeps the control
  // from being removed from it twice.
  if (fader != nullptr) fader->Remove(this, true);
  if (TqxFader* common = qxFaderInstance(); common != nullptr && common != fader) common->Remove(this, true);
  qxBarDetachAccessibilityHelper(FIAccessibilityHelper);
  // A bar that is itself being destroyed is not called back.
  if (FParent != nullptr && !FParent->IsDestroying()) FParent->ForgetItemControl(this);
  // Has to run while FParent and FItemLink are still set, since the manager, the bar and the
  // selection are all reached through them.
  ClearReferences();
  if (FBkBrush != nullptr) DeleteObject(FBkBrush);
  // Clears the weak links to this object. PerformClick and Trigger may still be on the stack with
  // a Watch on it, and their Alive() must now say false.
  kxNilObjectLinks(this);
  FreeAndNil(FViewInfo);
  FreeAndNil(FCachedImageOptions);
  FreeAndNil(FDrawParams);
  FParent = nullptr;
}

IqxBarAccessibilityHelper* TqxBarItemControl::IAccessibilityHelper() {
  // None is made for a control on its way out: nothing would detach it.
  if (!FIAccessibilityHelper && !FDestroying)
    FIAccessibilityHelper = qxBarCreateAccessibilityHelper(GetAccessibilityHelperClass(), this);
  return FIAccessibilityHelper.Get();
}

TClass TqxBarItemControl::GetAccessibilityHelperClass() {
  return TqxBarItemControlAccessibilityHelper::StaticClass();
}

void TqxBarItemControl::ClearReferences() {
  TqxBarManager* manager = GetBarManager();
  // The manager is left alone once it is being destroyed itself; the same test guards the
  // selection below.
  if (manager != nullptr && !manager->GetComponentState().Contains(csDestroying)) manager->ForgetItemControl(this);
  // Only the selection of this control's own link is dropped, and not while customizing. A link
  // that is no longer visible (index -1) loses the bar's selection altogether; one that stays
  // visible loses only the mouse-selected control, so the link may remain selected while its
  // control is replaced.
  if (FParent != nullptr && manager != nullptr && !manager->GetComponentState().Contains(csDestroying) &&
      !FParent->IsDestroying() && FItemLink != nullptr && FParent->GetSelectedLink() == FItemLink &&
      !manager->GetIsCustomizing()) {
    // The link clears its control before freeing it: the selection is judged by the link.
    if (FItemLink->GetVisibleIndex() == -1)
      FParent->SetSelectedLink(nullptr);
    else
      FParent->SetMouseSelectedControl(nullptr);
  }
  if (manager != nullptr && manager->GetHintObject() == static_cast<TObject*>(this))
    manager->SetHintObject(nullptr);
}

// --- references -----------------------------------------------------------------------------------

TqxBarItem* TqxBarItemControl::GetItem() const {
  return FItemLink != nullptr ? FItemLink->GetItem() : nullptr;
}

TqxBarManager* TqxBarItemControl::GetBarManager() const {
  return FItemLink != nullptr ? FItemLink->GetBarManager() : nullptr;
}

TqxBarPainter* TqxBarItemControl::GetPainter() const {
  return FParent != nullptr ? FParent->Painter() : nullptr;
}

TClass TqxBarItemControl::GetPainterClass() const {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->ClassType() : nullptr;
}

TRect TqxBarItemControl::GetItemBounds() const {
  // Without a link the rectangle is empty, so hit tests against it fail.
  return FItemLink != nullptr ? FItemLink->GetItemRect() : TRect();
}

bool TqxBarItemControl::IsMousePressedInside() {
  if (!GetEnabled() || FParent == nullptr || !FParent->HandleAllocated()) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (!GetItemBounds().Contains(FParent->ScreenToClient(TPoint(cursor)))) return false;
  // GetAsyncKeyState reports the physical buttons, so with swapped buttons the user's main button
  // is the right one. The top bit (0x8000) is set while the button is down.
  const int button = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

TkxStyle* TqxBarItemControl::GetItemStyle() const {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetStyle() : nullptr;
}

TkxCanvas* TqxBarItemControl::GetPaintCanvas() const {
  // While Paint runs, measuring and font selection must go to the canvas being painted, which may
  // not be the bar's own. Outside Paint the bar's canvas serves for measuring, and the result may
  // be null.
  if (FActiveCanvas != nullptr) return FActiveCanvas;
  return FParent != nullptr ? FParent->GetCanvas() : nullptr;
}

HBRUSH TqxBarItemControl::GetBkBrush() const {
  // The control's own brush exists only for an item with a background of its own; otherwise the
  // bar's is lent. The handle stays with its owner: callers must not delete it, nor keep it over a
  // style change, which replaces it.
  if (FBkBrush != nullptr) return FBkBrush;
  return FParent != nullptr ? FParent->FBkBrush : nullptr;
}

// --- state ----------------------------------------------------------------------------------------

bool TqxBarItemControl::IsSelected() const {
  if (FParent == nullptr || FParent->GetSelectedControl() != this) return false;
  // A disabled control can still show as selected when the keyboard brought the selection there,
  // but not when the mouse did. The const_cast is needed because GetEnabled is not const.
  return const_cast<TqxBarItemControl*>(this)->GetEnabled() || !FSelectedByMouse;
}

bool TqxBarItemControl::GetEnabled() {
  TqxBarItem* item = GetItem();
  // A missing item or bar does not disable the control; each one that exists has to be enabled.
  return (item == nullptr || item->GetEnabled()) && (FParent == nullptr || FParent->GetEnabled());
}

bool TqxBarItemControl::IsForeignInCustomizing() {
  // While customizing, a link of another manager's item stands in a bar only as a placeholder.
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr && manager->GetIsCustomizing() && !IsCustomizable();
}

bool TqxBarItemControl::IsCustomizable() {
  TqxBarManager* manager = GetBarManager();
  TqxBarItem* item = GetItem();
  return item == nullptr || manager == item->GetBarManager() ||
         (manager != nullptr && manager->GetComponentState().Contains(csAncestor));
}

bool TqxBarItemControl::CanSelect() { return !IsForeignInCustomizing(); }

void TqxBarItemControl::SetHotPartIndex(int AIndex) {
  // A disabled control has no hot part. The index is forced to -1 before the comparison, so one
  // that was hot when it became disabled still repaints once, and further mouse moves over it do
  // nothing.
  if (!GetEnabled()) AIndex = -1;
  if (FHotPartIndex == AIndex) return;
  FHotPartIndex = AIndex;
  Repaint();
}

void TqxBarItemControl::UpdateHotPart(const TPoint& APoint) {
  SetHotPartIndex(GetEnabled() ? GetPartIndexAt(APoint) : -1);
}

// Gives -1 outside the item, the number of the first part that holds the point, or 100 for a point
// inside the item that no part covers. Parts may overlap and the lowest number wins: with two
// parts that both span the item, as BuildParts here makes them, every point inside gives 0.
int TqxBarItemControl::GetPartIndexAt(const TPoint& APoint) const {
  if (!GetItemBounds().Contains(APoint)) return -1;
  for (size_t i = 0; i < FParts.size(); ++i)
    if (FParts[i].Contains(APoint)) return static_cast<int>(i);
  return 100;
}

void TqxBarItemControl::SetPressed(bool AValue) {
  if (FPressed == AValue) return;
  FPressed = AValue;
  PressedChanged();
}

void TqxBarItemControl::PressedChanged() {
  // Only the release repaints here; a control that shows the pressed state at once has to draw it
  // elsewhere.
  if (!FPressed) Repaint();
}

bool TqxBarItemControl::WantsDblClick() {
  TqxBarManager* manager = GetBarManager();
  // At design time double clicks are wanted whatever the control itself handles.
  return manager != nullptr && manager->GetDesigning() ? true : HandlesDblClick();
}

bool TqxBarItemControl::ChildrenHaveShadows() { return FParent != nullptr && FParent->ChildrenHaveShadows(); }

bool TqxBarItemControl::IsFadingAvailable() {
  TqxBarPainter* painter = GetPainter();
  return FParent != nullptr && FParent->FadingAllowed() && GetFader() != nullptr && painter != nullptr &&
         painter->SupportsFadingPainter();
}

void TqxBarItemControl::UpdateFading() {
  // The parameters still hold what the last paint drew.
  const bool wasHot = IsFadingSelected() && FDrawParams->HotPartIndex != -1;
  // The full fill overwrites the values of the last paint, so wasHot has to be taken first. If the
  // hot part was -1 then and is 0 now, with the control selected for fading, wasHot is false and
  // hot is true, and a fade-in starts; the way back starts a fade-out.
  FillDrawParams(true);
  const bool hot = IsFadingSelected() && FDrawParams->HotPartIndex != -1;
  // A selection made by keyboard changes at once, without fading. The parameters are filled even
  // when the method leaves here, which Paint counts on.
  if (hot == wasHot || FDrawParams->SelectedByKey || !IsFadingAvailable()) return;
  if (hot)
    GetFader()->FadeIn(this);
  else
    GetFader()->FadeOut(this);
}

TqxFader* TqxBarItemControl::GetFader() { return FParent != nullptr ? FParent->GetFader() : nullptr; }

TqxFadingOptions* TqxBarItemControl::GetFadingOptions() {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? dynamic_cast<TqxFadingOptions*>(painter->GetBarItemControlFadingOptions()) : nullptr;
}

TqxBarItemAlign TqxBarItemControl::GetActualAlign() {
  // The bar's choice of the item that takes the remaining space goes before the item's own
  // alignment.
  if (FParent != nullptr && FParent->IsRestSpaceItem(this)) return iaClient;
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetAlign() : iaLeft;
}

bool TqxBarItemControl::IsLargeIconsMode() {
  TqxBarManager* manager = GetBarManager();
  TqxBarPainter* painter = GetPainter();
  return manager != nullptr && painter != nullptr && manager->GetLargeIcons() && painter->SupportsLargeIcons();
}

bool TqxBarItemControl::IsVertical() { return FParent != nullptr && FParent->IsVertical(); }

bool TqxBarItemControl::CanSelectWithoutFocusing() {
  return FParent != nullptr && FParent->BehaviorOptions().Contains(bboAllowSelectWindowItemsWithoutFocusing);
}

bool TqxBarItemControl::HasToolbarHint() {
  return !GetHint().empty() && FParent != nullptr && FParent->Kind() == bkBarControl;
}


bool TqxBarItemControl::IsChildWindow(HWND AWnd) {
  if (FParent == nullptr || !FParent->HandleAllocated() || AWnd == nullptr) return false;
  // IsChild is false for the window itself, so the bar's own handle is compared separately.
  return AWnd == FParent->GetHandle() || IsChild(FParent->GetHandle(), AWnd);
}

// --- changes --------------------------------------------------------------------------------------

void TqxBarItemControl::Repaint() {
  // Without a window there is nothing to invalidate, and asking for the handle of a bar that has
  // none could create it.
  if (FParent == nullptr || !FParent->HandleAllocated()) return;
  TRect bounds = GetItemBounds();
  InvalidateRect(FParent->GetHandle(), bounds.AsRECT(), FALSE);
  // Makes the window paint before this call returns. Program drawing code may therefore run inside
  // Repaint, unlike in Update, which leaves the painting to the message loop.
  UpdateWindow(FParent->GetHandle());
}

void TqxBarItemControl::Update() {
  if (FParent == nullptr || !FParent->HandleAllocated()) return;
  TRect bounds = GetItemBounds();
  InvalidateRect(FParent->GetHandle(), bounds.AsRECT(), FALSE);
}

void TqxBarItemControl::BeginGroupChanged() {
  if (FParent != nullptr) FParent->RepaintBar();
}

void TqxBarItemControl::CaptionChanged() {
  if (FParent == nullptr) return;
  // Such an item is stretched by the bar and its caption does not decide its width (CalcWidth
  // returns the minimum for it), so drawing it again is enough. In the other cases a longer
  // caption may move the neighbours, and the bar has to lay out.
  if (GetActualAlign() == iaClient &&
      FParent->BehaviorOptions().Contains(bboExtendItemWhenAlignedToClient))
    Repaint();
  else
    FParent->RepaintBar();
}

void TqxBarItemControl::EnabledChanged() {
  if (TqxBarManager* manager = GetBarManager(); manager != nullptr && FParent != nullptr)
    manager->ResendMouseMove(FParent);
  // A control that has just been disabled gives up the selection before it is drawn, so the
  // repaint does not show it as selected.
  if (FParent != nullptr && !GetEnabled() && FParent->GetSelectedControl() == this)
    FParent->SetSelectedLink(nullptr);
  Repaint();
}

bool TqxBarItemControl::HasLayoutChanged() {
  // Compares what the control would allow now with what the last layout left in FViewInfo and
  // FDrawParams. A first image, for instance, adds ivlSmallIcon to the possible levels and cpIcon
  // to the structure, so the control changes its size and not just its picture.
  return GetAllowedViewLevels() != FViewInfo->GetAllowedViewLevels() ||
         GetViewStructure().Contains(cpIcon) != FDrawParams->ViewStructure.Contains(cpIcon);
}

void TqxBarItemControl::ImageChanged() {
  // The cached image goes first, since both branches below draw. No repaint is asked for here,
  // because one of them follows.
  InvalidateImageCache(false);
  if (HasLayoutChanged() && FParent != nullptr)
    FParent->RepaintBar();
  else
    Repaint();
}

void TqxBarItemControl::LargeImageChanged() {
  // A small view does not use the large image, so neither its cache nor its look changes.
  if (FDrawParams->GetViewSize() == cvsSmall) return;
  InvalidateImageCache(false);
  // In a menu the icon column has one width for the whole menu, so the new picture does not move
  // the layout; on a bar it may.
  if (GetPaintType() == ptMenu)
    Repaint();
  else if (FParent != nullptr)
    FParent->RepaintBar();
}

void TqxBarItemControl::PartsChanged() {
  UpdateParts();
  Repaint();
}

void TqxBarItemControl::VisibilityChanged() {
  if (FParent != nullptr) FParent->RepaintBar();
}

void TqxBarItemControl::WidthChanged() {
  // Menus and other kinds of bars do not lay out again for an item's new width.
  if (FParent != nullptr && FParent->Kind() == bkBarControl) FParent->RepaintBar();
}

void TqxBarItemControl::StyleChanged() {
  // The brush and the text size come from the style, so they are worked out again before the
  // repaint uses them.
  CalcFontAndBrush();
  Repaint();
}

void TqxBarItemControl::InvalidateImageCache(bool ARepaint) {
  if (FCachedImageOptions == nullptr) return;
  FCachedImageOptions->SetCached(false);
  if (ARepaint) Repaint();
}

// --- hints ----------------------------------------------------------------------------------------

TBasicAction* TqxBarItemControl::HintAction() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetAction() : nullptr;
}

String TqxBarItemControl::HintShortCutText() {
  String hint, shortcut;
  GetHintTexts(hint, shortcut);
  return shortcut;
}

String TqxBarItemControl::GetHint() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetHint() : String();
}

void TqxBarItemControl::GetHintTexts(String& AHint, String& AShortCut) {
  AHint = GetHint();
  // Only the part before the first "|" is shown as the hint: "Open|Opens a file" gives "Open". A
  // hint without a "|" is taken whole.
  const auto bar = AHint.find(u'|');
  if (bar != String::npos) AHint = AHint.substr(0, bar);
  const TShortCut shortcut = GetShortCutValue();
  AShortCut = shortcut != 0 ? qxBarShortCutHintSuffix(shortcut) : String();
}

bool TqxBarItemControl::DoHint(bool& ANeedDeactivate, String& AHintText, String& AShortCut) {
  ANeedDeactivate = false;
  AHintText.clear();
  AShortCut.clear();
  // The outputs are already cleared at this point, so a refusal here or below the hit test leaves
  // empty texts behind.
  if (FParent == nullptr || !FParent->IsInactive() || !FParent->HandleAllocated()) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  // The cursor is read anew, as it may have left the control since the hint was asked for.
  if (FParent->ItemAtPos(FParent->ScreenToClient(TPoint(cursor))) != this) return false;
  GetHintTexts(AHintText, AShortCut);
  if (auto* action = dynamic_cast<TCustomAction*>(HintAction());
      action != nullptr && !action->DoHint(AHintText)) {
    // Tells the caller that the action refused the hint; the other ways to return false leave
    // ANeedDeactivate false.
    ANeedDeactivate = true;
    return false;
  }
  return true;
}

TqxScreenTip* TqxBarItemControl::HintScreenTip() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetScreenTip() : nullptr;
}

TqxBarCustomHintViewInfo* TqxBarItemControl::CreateHintViewInfo(const String& AHintText,
                                                                const String& AShortCut) {
  return FParent != nullptr ? FParent->DoCreateHintViewInfo(AHintText, AShortCut, HintScreenTip()) : nullptr;
}

TControl* TqxBarItemControl::GetHintControl() {
  return FParent != nullptr ? FParent->GetHintedControl() : nullptr;
}

TPoint TqxBarItemControl::GetHintPosition(TPoint ACursorPos, int AHintHeight) {
  // Without a bar the hint simply goes to the cursor position.
  if (FParent == nullptr) return ACursorPos;
  TPoint result;
  FParent->CalcHintPosition(FViewInfo != nullptr ? FViewInfo->GetBounds() : TRect(), ACursorPos, result,
                            AHintHeight);
  return result;
}

TShortCut TqxBarItemControl::GetShortCutValue() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetShortCut() : 0;
}

// --- click road -----------------------------------------------------------------------------------

void TqxBarItemControl::Trigger(bool AByMouse, WORD AKey) {
  if (!GetEnabled()) return;
  Watch self(this);
  // Copied before the press: once this control is freed, FParent cannot be read any more. For the
  // same reason Alive() is the first test below, and the bar is checked for being live before it
  // is asked whether it still holds this control.
  TCustomqxBarControl* parent = FParent;
  Press(AByMouse, AKey);
  // The press may have taken the control, or its bar, with it.
  if (self.Alive() && qxBarIsLiveBarControl(parent) && parent->HasItemControl(this)) PerformClick(AByMouse);
}

void TqxBarItemControl::PerformClick(bool) {
  TqxBarItem* item = GetItem();
  auto* button = dynamic_cast<TqxBarButton*>(item);
  // Everything the click needs from the control, its link and its bar is read into locals now,
  // because HideAll below may free all of them.
  const bool in_sub_menu = FParent != nullptr && FParent->Kind() == bkSubMenu;
  if (button != nullptr && in_sub_menu) qxBarPlayMenuSound(qxBarMenuSoundCommand);
  TqxBarItemLink* real_link = FItemLink != nullptr ? FItemLink->GetRealItemLink() : nullptr;
  const bool closes = ClosesMenuOnClick();
  const bool accepts = AcceptsClick();
  // Only a click that closes the menu counts as a use of the command. When this link merely stands
  // for another one, both move up in their recent lists, and this has to happen before the menus
  // go.
  if (closes && real_link != nullptr) {
    real_link->BringToTopInRecentList(true);
    if (FItemLink != real_link) FItemLink->BringToTopInRecentList(true);
  }
  // Locals are destroyed in reverse order, so the watches have to be declared before the two
  // guards below, whose destructors still ask them.
  Watch self(this);
  Watch item_alive(item);
  Watch link_alive(real_link);
  // The pressed look is kept for the length of the click. A button may switch it off with
  // UnclickAfterDoing, and a click that closes a sub-menu skips it because the control disappears
  // anyway. An item that is not a button has no such switch.
  const bool pressed = (button == nullptr || button->GetUnclickAfterDoing()) && (!closes || !in_sub_menu);
  struct Unpress {
    TqxBarItemControl* Control;
    const Watch& Self;
    bool Pressed;
    ~Unpress() {
      if (Pressed && Self.Alive()) Control->SetPressed(false);
    }
  } unpress{this, self, pressed};
  // The guard is already in place, so the control is released even if the click leaves by an
  // exception.
  if (pressed) SetPressed(true);
  // Closing the chain may free this control and its bar: nothing of them is touched afterwards.
  if (closes && FParent != nullptr) FParent->HideAll(bcrEnter);
  // Works on locals only. Closing the menus may have run program code that freed the item, in
  // which case no click follows.
  if (!accepts || item == nullptr || !item_alive.Alive()) return;
  // A link that went away with its menu is passed as nil; the click itself still takes place.
  item->SetClickItemLink(link_alive.Alive() ? real_link : nullptr);
  // The click handler may free the item, so the link is cleared only on an item that is still
  // alive. GetClickItemLink thus gives nil again after the click.
  struct ClearClickLink {
    TqxBarItem* Item;
    const Watch& Alive;
    ~ClearClickLink() {
      if (Alive.Alive()) Item->SetClickItemLink(nullptr);
    }
  } clear{item, item_alive};
  item->DirectClick();
}

void TqxBarItemControl::Reselect(bool, bool&) {
  if (FParent == nullptr) return;
  FParent->SetIsDowned(false);
  FParent->SetKeySelectedControl(this);
}

// --- view levels ----------------------------------------------------------------------------------

TqxBarItemViewLevels TqxBarItemControl::GetPossibleViewLevels() {
  // Showing the icon alone is offered only when there is a small image; without one the control
  // would be blank.
  if (HasImage(cvsSmall)) return {ivlSmallIconWithText, ivlSmallIcon};
  return {ivlSmallIconWithText};
}

TqxBarItemViewLevels TqxBarItemControl::GetCheckedViewLevels() {
  const TqxBarItemViewLevels levels = GetPossibleViewLevels();
  // An empty set is a mistake in the control class that overrides the levels, so the exception
  // names that class.
  if (levels.Empty()) throw EqxException(ClassName() + u".GetPossibleViewLevels = []");
  return levels;
}

TqxBarItemViewLevels TqxBarItemControl::GetAllowedViewLevels() {
  const TqxBarItemViewLevels possible = GetCheckedViewLevels();
  if (FItemLink == nullptr) return possible;
  // Keeps the possible levels that the link permits too. If none is left, the link's wish is
  // dropped: with only ivlSmallIconWithText possible and only ivlSmallIcon permitted, the result
  // is ivlSmallIconWithText. The result is never empty.
  const TqxBarItemViewLevels allowed = possible * FItemLink->GetViewLevels();
  return allowed.Empty() ? possible : allowed;
}

TqxBarItemControlViewStructure TqxBarItemControl::GetViewStructure() {
  TqxBarItemControlViewStructure result;
  switch (FViewInfo->GetViewLevel()) {
  case ivlLargeIconWithText:
  case ivlSmallIconWithText:
    result = {cpText};
    break;
  case ivlSmallIcon:
    break;
  case ivlLargeControlOnly:
  case ivlControlOnly:
    return {};
  default:
    // Each control's own default decides its icon: a caption-only paint style has none.
    return GetDefaultViewStructure();
  }
  // The image is looked up for the size in use, as an item may have a picture for one size and not
  // for another. The levels that show only the control have already returned and get no icon.
  if (HasImage(GetViewSize())) result += cpIcon;
  return result;
}

TqxBarItemControlViewSize TqxBarItemControl::GetViewSize() {
  switch (FViewInfo->GetViewLevel()) {
  case ivlLargeIconWithText:
    return cvsLarge;
  case ivlSmallIconWithText:
  case ivlSmallIcon:
    return cvsSmall;
  default:
    return GetDefaultViewSize();
  }
}

TqxBarItemControlViewSize TqxBarItemControl::GetDefaultViewSize() {
  // Large menu items go before the manager's large icons: with both set the size is cvsLarge, not
  // cvsMedium.
  if (GetItemSize() == misLarge) return cvsLarge;
  if (IsLargeIconsMode()) return cvsMedium;
  return cvsSmall;
}

TqxBarPaintType TqxBarItemControl::GetPaintType() {
  return FParent != nullptr ? FParent->GetPaintType() : ptHorz;
}

TqxBarMenuItemSize TqxBarItemControl::GetItemSize() {
  TqxBarItemLinks* links = FItemLink != nullptr ? FItemLink->GetOwnerLinks() : nullptr;
  return links != nullptr ? links->GetItemSize() : misNormal;
}

// --- images ---------------------------------------------------------------------------------------

TBitmap* TqxBarItemControl::GetGlyph() { return FItemLink != nullptr ? FItemLink->GetGlyph() : nullptr; }

TBitmap* TqxBarItemControl::GetLargeGlyph() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetLargeGlyph() : nullptr;
}

int TqxBarItemControl::GetImageIndex() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetImageIndex() : -1;
}

int TqxBarItemControl::GetLargeImageIndex() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetLargeImageIndex() : -1;
}

// Image lists always come from the manager that owns the item: while customizing it may differ
// from the link's.
TqxBarManager* TqxBarItemControl::GetImagesManager() {
  TqxBarItem* item = GetItem();
  return item != nullptr ? item->GetBarManager() : nullptr;
}

TCustomImageList* TqxBarItemControl::UsedImages() {
  TqxBarManager* manager = GetImagesManager();
  if (manager == nullptr) return nullptr;
  // A disabled control falls back to the normal list when the manager has no list of disabled
  // images.
  if (!GetEnabled() && manager->GetDisabledImages() != nullptr) return manager->GetDisabledImages();
  return manager->GetImages();
}

TCustomImageList* TqxBarItemControl::UsedHotImages() {
  TqxBarManager* manager = GetImagesManager();
  return manager != nullptr ? manager->GetHotImages() : nullptr;
}

TCustomImageList* TqxBarItemControl::UsedLargeImages() {
  TqxBarManager* manager = GetImagesManager();
  if (manager == nullptr) return nullptr;
  if (!GetEnabled() && manager->GetDisabledLargeImages() != nullptr) return manager->GetDisabledLargeImages();
  return manager->GetLargeImages();
}

bool TqxBarItemControl::UseLargeImages(TqxBarItemControlViewSize AViewSize) {
  if (AViewSize == cvsLarge) return true;
  // IsLargeIconsMode is true only with a manager, so it has to stand before the unchecked
  // GetBarManager() call. Menus ignore the large icons mode and use large images only for
  // cvsLarge.
  return GetPaintType() != ptMenu && IsLargeIconsMode() && GetBarManager()->GetUseLargeImagesForLargeIcons();
}

int TqxBarItemControl::GetCurrentImageIndex(TqxBarItemControlViewSize AViewSize) {
  // Without a large index the normal index is used with the large list. With a large index of -1,
  // an image index of 3 and a large list of 10 images, this gives 3, HasLargeImage is true and
  // image 3 of the large list is shown.
  if (UseLargeImages(AViewSize) && UsedLargeImages() != nullptr && GetLargeImageIndex() != -1)
    return GetLargeImageIndex();
  return GetImageIndex();
}

bool TqxBarItemControl::HasLargeImage(TqxBarItemControlViewSize AViewSize) {
  return UseLargeImages(AViewSize) && has_image_at(UsedLargeImages(), GetCurrentImageIndex(AViewSize));
}

bool TqxBarItemControl::UseLargeGlyph(TqxBarItemControlViewSize AViewSize) {
  return glyph_assigned(GetLargeGlyph()) && UseLargeImages(AViewSize);
}

TCustomImageList* TqxBarItemControl::GetImageList(TqxBarItemControlViewSize AViewSize) {
  return HasLargeImage(AViewSize) ? UsedLargeImages() : UsedImages();
}

// Picks the picture in a fixed order: the large glyph, the large image list, the link's glyph,
// then the normal list. A glyph goes before the list, yet AImages and AImageIndex are filled all
// the same, so callers must look at AGlyph first. The result says whether there is anything to
// draw.
bool TqxBarItemControl::GetImageInfo(TqxBarItemControlViewSize AViewSize, bool, int& AImageIndex,
                                     TCustomImageList*& AImages, TBitmap*& AGlyph) {
  AImages = GetImageList(AViewSize);
  AImageIndex = GetCurrentImageIndex(AViewSize);
  if (UseLargeGlyph(AViewSize))
    AGlyph = GetLargeGlyph();
  else if (HasLargeImage(AViewSize))
    AGlyph = nullptr;
  else
    AGlyph = GetGlyph();
  if (!glyph_assigned(AGlyph)) AGlyph = nullptr;
  return AGlyph != nullptr || has_image_at(AImages, AImageIndex);
}

bool TqxBarItemControl::HasImage(TqxBarItemControlViewSize AViewSize) {
  int index = -1;
  TCustomImageList* images = nullptr;
  TBitmap* glyph = nullptr;
  return GetImageInfo(AViewSize, false, index, images, glyph);
}

bool TqxBarItemControl::IsImageEnabled(TqxBarPaintType) {
  // For a disabled control the answer is true only if the manager has a list of disabled images
  // for the size in use, as those pictures show the state themselves. A glyph has no such
  // counterpart and gives false.
  if (GetEnabled()) return true;
  TqxBarItem* item = GetItem();
  TqxBarManager* manager = item != nullptr ? item->GetBarManager() : nullptr;
  const TqxBarItemControlViewSize size = FDrawParams->GetViewSize();
  int index = -1;
  TCustomImageList* images = nullptr;
  TBitmap* glyph = nullptr;
  GetImageInfo(size, false, index, images, glyph);
  if (glyph != nullptr || manager == nullptr) return false;
  return (HasLargeImage(size) ? manager->GetDisabledLargeImages() : manager->GetDisabledImages()) != nullptr;
}

void TqxBarItemControl::GetImageSize(TqxBarItemControlViewSize AViewSize, TSize& ASize) {
  int index = -1;
  TCustomImageList* images = nullptr;
  TBitmap* glyph = nullptr;
  if (GetImageInfo(AViewSize, false, index, images, glyph)) {
    // With no glyph, a true result means the index was found in the list, so images is not null
    // here.
    ASize = glyph != nullptr ? TSize(glyph->GetWidth(), glyph->GetHeight())
                             : TSize(images->GetWidth(), images->GetHeight());
    return;
  }
  // Without a picture an area is still reserved: 20 by 20 for the large size, else a square of the
  // manager's glyph size, or of 16 without a manager.
  if (AViewSize == cvsLarge) {
    ASize = TSize(20, 20);
    return;
  }
  TqxBarManager* manager = GetBarManager();
  const int side = manager != nullptr ? manager->GetImageGlyphSize() : 16;
  ASize = TSize(side, side);
}

// --- texts, fonts and brushes ---------------------------------------------------------------------

String TqxBarItemControl::GetCaption() { return FItemLink != nullptr ? FItemLink->GetCaption() : String(); }

void TqxBarItemControl::GetTextColors(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                                      TColor& AShadowColor) {
  if (TqxBarPainter* painter = GetPainter()) {
    painter->GetItemTextColors(this, AEnabled, ASelected, AFlat, ATextColor, AShadowColor);
  } else {
    ATextColor = clBtnText;
    AShadowColor = clBtnText;
  }
}

void TqxBarItemControl::GetTextColorsWithStyle(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                                               TColor& AShadowColor) {
  const TColor style_color = qxBarGetStyleValues(GetItemStyle()).TextColor;
  // A colour from the style stands for every state: enabled, selected and flat are not looked at,
  // and the shadow takes the same colour.
  if (style_color != clDefault) {
    ATextColor = style_color;
    AShadowColor = style_color;
    return;
  }
  GetTextColors(AEnabled, ASelected, AFlat, ATextColor, AShadowColor);
}

int TqxBarItemControl::GetTextAreaOffset() {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->TextAreaOffset(this) : 0;
}

int TqxBarItemControl::EffectiveTextSize() const {
  // FTextSize counts only when the style brings a font; otherwise the bar's size is used, so that
  // plain items of one bar share their measure.
  if (qxBarGetStyleValues(GetItemStyle()).Font != nullptr) return FTextSize;
  return FParent != nullptr ? FParent->FTextSize : FTextSize;
}

int TqxBarItemControl::OwnTextSize() const {
  return qxBarGetStyleValues(GetItemStyle()).Font != nullptr ? FTextSize : 0;
}

// Puts the style's font, or else AFontHandle, into the canvas and keeps the old one in AState;
// UnselectFont with the same state brings it back. With neither font, or with no canvas, Selected
// stays false and both calls leave the canvas alone. The old font is kept as a description, not as
// a handle, since the canvas's font object gets a new handle here.
void TqxBarItemControl::SelectFont(HFONT AFontHandle, TkxStyle* AStyle, TqxBarItemControlFontState& AState) {
  TFont* style_font = qxBarGetStyleValues(AStyle).Font;
  TkxCanvas* canvas = GetPaintCanvas();
  AState.Selected = canvas != nullptr && (style_font != nullptr || AFontHandle != nullptr);
  if (!AState.Selected) return;
  LOGFONTW current{};
  GetObjectW(canvas->GetFont()->GetHandle(), sizeof(current), &current);
  AState.SavedFont = current;
  LOGFONTW description = current;
  if (AFontHandle != nullptr) GetObjectW(AFontHandle, sizeof(description), &description);
  if (style_font != nullptr) {
    // The style's face, but the text of a vertical bar stays turned.
    GetObjectW(style_font->GetHandle(), sizeof(description), &description);
    // Reading the style's font has replaced the whole description, so the turn is put back from
    // the canvas's font. If that is turned by 2700 tenths of a degree and the style's by 0, the
    // result has the style's face at 2700.
    description.lfEscapement = current.lfEscapement;
    description.lfOrientation = current.lfEscapement;
    description.lfOutPrecision = current.lfOutPrecision;
  }
  canvas->GetFont()->SetHandle(CreateFontIndirectW(&description));
}

void TqxBarItemControl::UnselectFont(TqxBarItemControlFontState& AState) {
  TkxCanvas* canvas = GetPaintCanvas();
  // The state is spent after one call, so a second one does nothing. The canvas must be the one
  // SelectFont used, which is why Paint calls this before it lets go of the active canvas.
  if (!AState.Selected || canvas == nullptr) return;
  AState.Selected = false;
  canvas->GetFont()->SetHandle(CreateFontIndirectW(&AState.SavedFont));
}

void TqxBarItemControl::CalcFontAndBrush() {
  TqxBarItemControlFontState state;
  SelectFont(nullptr, GetItemStyle(), state);
  // Runs between the two font calls because the text size is measured with the font that is in the
  // canvas.
  CalcBrushAndTextSize();
  UnselectFont(state);
}

void TqxBarItemControl::CalcBrushAndTextSize() {
  // The old brush is deleted and forgotten first: if the new style has no colour, FBkBrush stays
  // null and GetBkBrush falls back to the bar's.
  if (FBkBrush != nullptr) {
    DeleteObject(FBkBrush);
    FBkBrush = nullptr;
  }
  TqxBarItem* item = GetItem();
  if (item != nullptr && item->UsesOwnBackground()) {
    const TColor color = qxBarGetStyleValues(GetItemStyle()).Color;
    if (color != clDefault) FBkBrush = CreateSolidBrush(ColorToRGB(color));
  }
  TqxBarPainter* painter = GetPainter();
  TkxCanvas* canvas = GetPaintCanvas();
  FTextSize = painter != nullptr && canvas != nullptr ? painter->GetDefaultTextSize(canvas) : 0;
}

TSize TqxBarItemControl::TextExtent(const String& AText) {
  TkxCanvas* canvas = GetPaintCanvas();
  if (canvas == nullptr) return TSize();
  TqxBarItemControlFontState state;
  SelectFont(nullptr, GetItemStyle(), state);
  SIZE extent{};
  // Measures the text as a single line and counts every character, an "&" included.
  GetTextExtentPoint32W(canvas->GetHandle(), AText.c_str(), static_cast<int>(AText.size()), &extent);
  UnselectFont(state);
  return TSize(extent.cx, extent.cy);
}

int TqxBarItemControl::TextRectWidth(const String& AText) {
  TkxCanvas* canvas = GetPaintCanvas();
  if (canvas == nullptr) return 0;
  TqxBarItemControlFontState state;
  SelectFont(nullptr, GetItemStyle(), state);
  RECT r{};
  // DT_CALCRECT only measures. Unlike TextExtent, DrawTextW breaks at line ends and does not count
  // an "&" prefix, so "A&B" is as wide as its two letters; a description of several lines is as
  // wide as its widest line.
  DrawTextW(canvas->GetHandle(), AText.c_str(), -1, &r, DT_CALCRECT);
  UnselectFont(state);
  return r.right - r.left;
}

int TqxBarItemControl::GetTextWidth() {
  TqxBarPainter* painter = GetPainter();
  if (painter == nullptr || FDrawParams->Canvas == nullptr) return 0;
  TqxBarItemControlFontState state;
  SelectFont(nullptr, GetItemStyle(), state);
  TRect rect;
  // The painter measures from FDrawParams, so the caption and canvas in it must have been filled
  // before.
  painter->CalcCaptionTextRect(FDrawParams, rect);
  UnselectFont(state);
  return rect.Width();
}

// --- drawing parameters and parts -----------------------------------------------------------------

void TqxBarItemControl::FillDrawParams(bool AFull) {
  TqxBarItemControlDrawParams* params = FDrawParams;
  // The short fill leaves the caption, the enabled and selected states and the hot part as the
  // last full fill set them. Measuring uses the short one, so that UpdateFading can still compare
  // with the last paint; a changed caption is therefore measured only after a full fill.
  if (AFull) {
    TqxBarItem* item = GetItem();
    params->Caption = GetCaption();
    params->Description = item != nullptr ? item->GetDescription() : String();
    params->ShortCut = String();
    params->PaintType = GetPaintType();
    params->Enabled = GetEnabled();
    params->CanSelect = CanSelect();
    params->DrawSelected = IsSelected();
    params->IsDropDown = HasDropDown();
    params->HotPartIndex = FHotPartIndex;
    params->IsCustomizing = FParent != nullptr && FParent->IsCustomizing();
    params->SelectedByKey = IsSelected() && !FSelectedByMouse;
  }
  // The canvas is refreshed with every fill, because it changes when a paint begins and ends.
  params->Canvas = GetPaintCanvas();
  params->SetViewSize(GetViewSize());
  params->ViewStructure = GetViewStructure();
  TqxBarPainter* painter = GetPainter();
  TqxBarManager* manager = GetBarManager();
  const int glyphSize = manager != nullptr ? manager->GetImageGlyphSize() : 16;
  params->DefaultButtonSize =
      painter != nullptr ? painter->GetButtonSize(glyphSize, EffectiveTextSize()) : TSize();
}

// Gives every part the bounds of the whole item as they are now; the rectangles do not follow when
// the item moves until the parts are built again.
void TqxBarItemControl::BuildParts() { FParts.assign(static_cast<size_t>(GetPartCount()), GetItemBounds()); }

void TqxBarItemControl::UpdateParts() {
  // The parameters go first, so that a descendant's BuildParts can measure with them.
  FillDrawParams(false);
  BuildParts();
}

void TqxBarItemControl::CopyNonRecentToSubMenu() {
  // A null FParent makes the cast give null, so Kind() is asked only of an existing bar.
  if (auto* menu = dynamic_cast<TqxBarSubMenuControl*>(FParent); menu != nullptr && FParent->Kind() == bkSubMenu)
    menu->FNonRecent = FNonRecent;
}

void TqxBarItemControl::ClearSubMenuNonRecent() {
  if (auto* menu = dynamic_cast<TqxBarSubMenuControl*>(FParent); menu != nullptr && FParent->Kind() == bkSubMenu)
    menu->FNonRecent = false;
}

void TqxBarItemControl::BeginPainting() {
  // Needs a matching EndPainting while FDrawParams->Canvas is still the same; a fill that changes
  // the canvas in between would save one canvas and restore another.
  if (FDrawParams != nullptr && FDrawParams->Canvas != nullptr) FDrawParams->Canvas->SaveState();
}

void TqxBarItemControl::EndPainting() {
  if (FDrawParams != nullptr && FDrawParams->Canvas != nullptr) FDrawParams->Canvas->RestoreState();
}

void TqxBarItemControl::Paint(TkxCanvas* ACanvas, const TRect& ARect, TqxBarPaintType APaintType) {
  if (ARect.IsEmpty() || ACanvas == nullptr) return;
  ACanvas->SaveState();
  // Whatever the drawing does, the canvas, the font and the active canvas come back.
  // A program's drawing may free the item, and the control and its canvas with it.
  struct Restore {
    TqxBarItemControl* Control;
    TkxCanvas* Canvas;
    detail::object_watch Alive{Control};
    ~Restore() {
      if (!Alive.alive()) return;
      // The font goes back first, since UnselectFont finds the canvas through FActiveCanvas. Once
      // that is cleared, the short fill points FDrawParams back at the bar's canvas, and nothing
      // refers to ACanvas after the paint.
      Control->UnselectFont(Control->FPaintFontState);
      Control->FActiveCanvas = nullptr;
      Control->FillDrawParams(false);
      Canvas->RestoreState();
    }
  } restore{this, ACanvas};
  TkxCanvas* own = FParent != nullptr ? FParent->GetCanvas() : nullptr;
  // A foreign canvas, such as that of a bitmap, starts with the bar's font, so the text looks the
  // same there and SelectFont takes the turn of a vertical bar from it.
  if (own != nullptr && own != ACanvas) ACanvas->GetFont()->Assign(own->GetFont());
  // Set before the font is selected and the parameters are filled, as both ask GetPaintCanvas for
  // the canvas.
  FActiveCanvas = ACanvas;
  SelectFont(nullptr, GetItemStyle(), FPaintFontState);
  // Also does the full fill of the parameters that DrawContent draws from, so it cannot be left
  // out when there is no fading.
  UpdateFading();
  DrawContent(ARect, APaintType);
}

// --- sizes ----------------------------------------------------------------------------------------

int TqxBarItemControl::CalcHeight() {
  FillDrawParams(false);
  // Along a vertical bar a client-aligned item gets the space that is left, so only its minimum is
  // asked for. Where the bar also counts as vertical for its items, the minimum width is what runs
  // along it.
  if (GetActualAlign() == iaClient && FParent != nullptr && FParent->IsRealVertical())
    return FParent->IsVertical() ? MinimumWidth() : MinimumHeight();
  return GetHeight();
}

int TqxBarItemControl::CalcWidth() {
  FillDrawParams(false);
  if (GetActualAlign() == iaClient && FParent != nullptr && !FParent->IsVertical() &&
      FParent->BehaviorOptions().Contains(bboExtendItemWhenAlignedToClient))
    return MinimumWidth();
  // A width from the contents is never allowed below the minimum; the stretched item above asks
  // for no more than that minimum.
  return std::max(GetWidth(), MinimumWidth());
}

// Tries a view level by switching to it, measuring and switching back; the guard does the last
// step even if measuring throws. FDrawParams keeps the size and structure of the tried level until
// the next fill, which CalcWidth and CalcHeight do for themselves.
int TqxBarItemControl::GetWidthAtViewLevel(TqxBarItemViewLevel AViewLevel) {
  const TqxBarItemViewLevel saved = FViewInfo->GetViewLevel();
  struct Restore {
    TqxBarItemControlViewInfo* ViewInfo;
    TqxBarItemViewLevel Level;
    ~Restore() { ViewInfo->SetViewLevel(Level); }
  } restore{FViewInfo, saved};
  FViewInfo->SetViewLevel(AViewLevel);
  return CalcWidth();
}

int TqxBarItemControl::GetWidth() {
  if (GetPaintType() == ptMenu) return GetMenuWidth();
  // The measures are made for a horizontal bar, and a vertical one swaps them here and in
  // GetHeight: a control of 60 by 22 becomes 22 by 60.
  return IsVertical() ? GetHorzHeight() : GetHorzWidth();
}

bool TqxBarItemControl::IsCustomHintSupported() { return FParent != nullptr && FParent->IsCustomHintSupported(); }

int TqxBarItemControl::GetHeight() {
  if (FParent != nullptr && FParent->Kind() == bkSubMenu) return GetMenuHeight();
  return IsVertical() ? GetHorzWidth() : GetHorzHeight();
}

void TqxBarItemControl::GetPartIndents(TqxBarItemControlPart APart, TRect& AIndents) {
  TqxBarPainter* painter = GetPainter();
  AIndents = painter != nullptr ? painter->ItemControlGetIndents(FDrawParams, APart) : TRect();
}

int TqxBarItemControl::GetTextOffset() { return FParent != nullptr ? FParent->GetFont()->GetSize() / 2 : 0; }

int TqxBarItemControl::GetCaptionAreaWidth() {
  if (!FDrawParams->ViewStructure.Contains(cpText)) return 0;
  TqxBarPainter* painter = GetPainter();
  int width = GetTextWidth();
  if (GetPaintType() != ptMenu) {
    // Text without an icon gets the offset on both sides: with a font size of 8 the offset is 4,
    // and a text of 40 takes 48.
    if (!FDrawParams->ViewStructure.Contains(cpIcon)) return width + 2 * GetTextOffset();
    return width + (painter != nullptr ? painter->GlyphAreaIndents(FDrawParams).Left : 0);
  }
  TqxBarItemLinks* links = FItemLink != nullptr ? FItemLink->GetOwnerLinks() : nullptr;
  const TShortCut shortcut = GetShortCutValue();
  // The shortcut column is added to the caption: a caption of 50, a shortcut text of 40 and a bar
  // text size of 19 make 50 + 40 + 19 - 6 = 103.
  if (links != nullptr && links->ShowsShortCuts() && shortcut != 0)
    width += TextWidth(ShortCutToText(shortcut)) + (FParent != nullptr ? FParent->FTextSize : 0) - 6;
  // The description shares the width with the caption and shortcut, so the wider one counts: 103
  // against a description of 130 gives 130. The indents and the tail area are added afterwards and
  // apply to either.
  if (links != nullptr && links->GetItemSize() == misLarge && links->ShowsDescriptions() &&
      !FDrawParams->Description.empty())
    width = std::max(width, TextRectWidth(FDrawParams->Description));
  TRect indents;
  GetPartIndents(cpText, indents);
  width += indents.Left + indents.Right;
  if (painter != nullptr) width += painter->GetTailAreaSize(FDrawParams);
  return width;
}

int TqxBarItemControl::GetGlyphAreaWidth() {
  // In a menu the icon area is the same for all items and is there even without an icon, which
  // keeps the captions in line.
  if (GetPaintType() == ptMenu) return FParent != nullptr ? FParent->FIconAreaSize : 0;
  if (!FDrawParams->ViewStructure.Contains(cpIcon)) return 0;
  return IsVertical() ? FDrawParams->DefaultButtonSize.cy : FDrawParams->DefaultButtonSize.cx;
}

int TqxBarItemControl::GetSmallWidth() {
  // Glyph and caption stand side by side here, while in GetLargeWidth they share the width. A
  // glyph area of 38 and a caption of 50 take 88 here and 50 there.
  return GetGlyphAreaWidth() + GetCaptionAreaWidth() + GetControlAreaWidth();
}

int TqxBarItemControl::GetLargeWidth() {
  return std::max(GetGlyphAreaWidth(), GetCaptionAreaWidth()) + GetControlAreaWidth();
}

int TqxBarItemControl::GetMenuHeight() {
  // The height of a menu row comes from the bar; the painter has the last word on it, as on the
  // width in GetMenuWidth.
  const int height = FParent != nullptr ? FParent->GetItemHeight(this) : 0;
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->CorrectButtonControlDefaultHeight(height) : height;
}

int TqxBarItemControl::GetMenuWidth() {
  const int width = GetSmallWidth();
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->CorrectButtonControlDefaultWidth(width) : width;
}

// The taller of text and button decides: a text of 13 beside a button of 22 gives 22. With neither
// text nor icon the height is 0.
int TqxBarItemControl::GetSmallHeight() {
  int height = 0;
  if (FDrawParams->ViewStructure.Contains(cpText)) height = TextHeight();
  if (FDrawParams->ViewStructure.Contains(cpIcon))
    height = std::max(height, FDrawParams->DefaultButtonSize.cy);
  return height;
}

int TqxBarItemControl::GetHorzHeight() {
  // The medium size is measured like the small one; it differs only through the glyph size within
  // DefaultButtonSize.
  return FDrawParams->GetViewSize() == cvsLarge ? GetLargeHeight() : GetSmallHeight();
}

int TqxBarItemControl::GetHorzWidth() {
  return FDrawParams->GetViewSize() == cvsLarge ? GetLargeWidth() : GetSmallWidth();
}

// --- painter measures -----------------------------------------------------------------------------

bool TqxBarItemControl::PainterUsesItemTextColorForArrow() {
  // Without a painter this and the methods below give a neutral answer: false, 0 or an unchanged
  // argument.
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr && painter->UsesItemTextColorForArrow(FDrawParams);
}

void TqxBarItemControl::PainterAddDropDownArrowSize(TSize& ASize) {
  if (TqxBarPainter* painter = GetPainter()) {
    // The painter widens an int passed by reference; the local carries the result back into cx,
    // and cy stays as it was.
    int width = ASize.cx;
    painter->AddDropDownArrowSize(FDrawParams, width);
    ASize.cx = width;
  }
}

int TqxBarItemControl::PainterLargeGlyphLayout() {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr ? painter->LargeGlyphLayout(FDrawParams) : 0;
}

bool TqxBarItemControl::PainterIsMenuLikeItem() {
  TqxBarPainter* painter = GetPainter();
  return painter != nullptr && painter->IsMenuLikeItem(this);
}

void TqxBarItemControl::PainterEditTextRect(TRect& R) {
  if (TqxBarPainter* painter = GetPainter()) painter->EditTextRect(this, R);
}
