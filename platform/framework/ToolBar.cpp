/*
 * Draws a row of buttons inside a bar and turns mouse input on them into clicks. The bar and its
 * buttons point at each other: FButtons holds the layout order and FToolBar the way back, and
 * InsertButton and RemoveButton change both sides together. A change that affects positions ends
 * in UpdateButtons, which places the visible buttons again from the left edge. A button keeps its
 * own pressed and hover state, but asks the bar for the flat look and the image list when it
 * paints.
 */
#include "platform/framework/ToolBar.h"

#include <algorithm>

#include "platform/framework/ActnList.h"
#include "platform/framework/ImgList.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TToolButtonActionLink) {}
// The defaults repeat the initial field values in ToolBar.h, so a change to one needs the same
// change in the other.
KX_CLASS_INFO(TToolButton) {
  C.Property(u"Action", &TToolButton::GetAction, &TToolButton::SetAction);
  C.Property(u"Down", &TToolButton::GetDown, &TToolButton::SetDown).Default(false);
  C.Property(u"ImageIndex", &TToolButton::GetImageIndex, &TToolButton::SetImageIndex).Default(-1);
  C.Property(u"Style", &TToolButton::GetStyle, &TToolButton::SetStyle).Default(tbsButton);
  C.Property(u"OnClick", &TToolButton::GetOnClick, &TToolButton::SetOnClick);
}
// Align takes its default from the constructor's SetAlign(alTop); 22, 23 and false repeat the
// field initialisers in the header.
KX_CLASS_INFO(TToolBar) {
  C.Property(u"Align", &TToolBar::GetAlign, &TToolBar::SetAlign).Default(alTop);
  C.Property(u"ButtonHeight", &TToolBar::GetButtonHeight, &TToolBar::SetButtonHeight).Default(22);
  C.Property(u"ButtonWidth", &TToolBar::GetButtonWidth, &TToolBar::SetButtonWidth).Default(23);
  C.Property(u"Flat", &TToolBar::GetFlat, &TToolBar::SetFlat).Default(false);
  C.Property(u"Images", &TToolBar::GetImages, &TToolBar::SetImages);
  C.Property(u"ShowHint", &TToolBar::GetShowHint, &TToolBar::SetShowHint);
}

namespace {

constexpr int kSeparatorWidth = 8;

} // namespace

// --- the button -------------------------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Clicks come from MouseUp: only a release over the pressed button is one.
  FControlStyle = {csCaptureMouse, csSetCaption};
  SetBounds(0, 0, 23, 22);
}

// Leaves the bar's list first, or FButtons would keep a pointer to a destroyed button.
TToolButton::~TToolButton() {
  if (FToolBar) FToolBar->RemoveButton(this);
}

// A button joins or leaves a bar through its parent. It leaves the old bar before the parent
// changes and enters the new one afterwards, so the layout run by InsertButton already sees the
// new parent. A parent that is not a tool bar just takes the button out of its bar.
void TToolButton::SetParent(TWinControl* AParent) {
  TToolBar* bar = dynamic_cast<TToolBar*>(AParent);
  if (FToolBar && FToolBar != bar) FToolBar->RemoveButton(this);
  TGraphicControl::SetParent(AParent);
  if (bar && FToolBar != bar) bar->InsertButton(this);
}

void TToolButton::SetToolBar(TToolBar* AValue) { SetParent(AValue); }

int TToolButton::GetIndex() const {
  if (!FToolBar) return -1;
  const auto& buttons = FToolBar->FButtons;
  return static_cast<int>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
}

void TToolButton::SetStyle(TToolButtonStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  if (FToolBar) FToolBar->UpdateButtons();
  Invalidate();
}

void TToolButton::SetImageIndex(int AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  Invalidate();
}

void TToolButton::SetDown(bool AValue) {
  if (FDown == AValue) return;
  FDown = AValue;
  Invalidate();
}

// A check button flips Down before the inherited Click, so code run by the click reads the new
// state. Separators and dividers swallow the call.
void TToolButton::Click() {
  if (FStyle == tbsSeparator || FStyle == tbsDivider) return;
  if (FStyle == tbsCheck) SetDown(!FDown);
  TGraphicControl::Click();
}

TControlActionLinkClass TToolButton::GetActionLinkClass() const { return TToolButtonActionLink::StaticClass(); }

// With ACheckDefaults set, the action's image is taken only while the button has none (-1), which
// keeps an image chosen for the button itself.
void TToolButton::ActionChange(TObject* ASender, bool ACheckDefaults) {
  TGraphicControl::ActionChange(ASender, ACheckDefaults);
  if (auto* action = dynamic_cast<TCustomAction*>(ASender))
    if (!ACheckDefaults || FImageIndex == -1) SetImageIndex(action->GetImageIndex());
}

// The image counts as linked while button and action show the same index. A button given a
// different index stops following the action.
bool TToolButtonActionLink::IsImageIndexLinked() {
  auto* button = dynamic_cast<TToolButton*>(FClient);
  return TControlActionLink::IsImageIndexLinked() && button &&
         button->GetImageIndex() == CustomAction()->GetImageIndex();
}

void TToolButtonActionLink::SetImageIndex(int AValue) {
  // The static_cast relies on IsImageIndexLinked having confirmed that the client is a
  // TToolButton.
  if (IsImageIndexLinked()) static_cast<TToolButton*>(FClient)->SetImageIndex(AValue);
}

void TToolButton::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  HDC dc = canvas->GetHandle();
  if (FStyle == tbsSeparator || FStyle == tbsDivider) {
    // An etched vertical line in the middle of the gap.
    RECT line{r.Width() / 2 - 1, r.Top, r.Width() / 2 + 1, r.Bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    return;
  }
  bool flat = FToolBar && FToolBar->GetFlat();
  // A button held by the mouse looks released while the pointer is dragged off it; one that is
  // Down stays sunken regardless.
  bool pressed = FDown || (FPressed && FMouseInside);
  RECT frame(r);
  if (pressed)
    DrawEdge(dc, &frame, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  else if (!flat || (FMouseInside && FEnabled))
    DrawEdge(dc, &frame, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
  TCustomImageList* images = FToolBar ? FToolBar->GetImages() : nullptr;
  if (images && FImageIndex >= 0 && FImageIndex < images->GetCount()) {
    // Centres the image and shifts it one pixel right and down when pressed. A 16 by 16 image in a
    // 23 by 22 button is drawn at 3, 3, or at 4, 4 when pressed.
    int x = (r.Width() - images->GetWidth()) / 2 + (pressed ? 1 : 0);
    int y = (r.Height() - images->GetHeight()) / 2 + (pressed ? 1 : 0);
    images->Draw(canvas, x, y, FImageIndex, FEnabled);
  }
}

void TToolButton::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (AButton == mbLeft && FEnabled && FStyle != tbsSeparator && FStyle != tbsDivider) {
    FPressed = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
}

void TToolButton::MouseMove(TShiftState AShift, int X, int Y) {
  bool inside = GetClientRect().Contains(TPoint(X, Y));
  // Tracks the pointer here only during a press, so the sunken frame follows it on and off the
  // button. Otherwise MouseEnter and MouseLeave keep FMouseInside.
  if (inside != FMouseInside && FPressed) {
    FMouseInside = inside;
    Invalidate();
  }
  TGraphicControl::MouseMove(AShift, X, Y);
}

void TToolButton::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  // Decided before FPressed is cleared below, because a click needs both the press and the release
  // on this button.
  bool click = AButton == mbLeft && FPressed && GetClientRect().Contains(TPoint(X, Y));
  if (AButton == mbLeft && FPressed) {
    FPressed = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(AButton, AShift, X, Y);
  // Comes last, so a click handler finds the button released and nothing here touches the button
  // after it.
  if (click) Click();
}

void TToolButton::MouseEnter() {
  FMouseInside = true;
  // Hovering changes the frame only on a flat bar, so other bars skip the repaint.
  if (FToolBar && FToolBar->GetFlat()) Invalidate();
  TGraphicControl::MouseEnter();
}

void TToolButton::MouseLeave() {
  FMouseInside = false;
  if (FToolBar && FToolBar->GetFlat()) Invalidate();
  TGraphicControl::MouseLeave();
}

// --- the bar ----------------------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FImageChangeLink = new TChangeLink;
  FImageChangeLink->OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
  SetBounds(0, 0, 150, 26);
  SetAlign(alTop);
}

TToolBar::~TToolBar() {
  // Buttons may outlive the bar; with FToolBar cleared, their destructors do not call back into
  // it.
  for (TToolButton* button : FButtons) button->FToolBar = nullptr;
  delete FImageChangeLink;
}

void TToolBar::InsertButton(TToolButton* AButton) {
  FButtons.push_back(AButton);
  AButton->FToolBar = this;
  // UpdateButtons passes over hidden buttons, so a hidden separator gets its narrow size here.
  if (AButton->FStyle == tbsSeparator || AButton->FStyle == tbsDivider) AButton->SetBounds(0, 0, kSeparatorWidth, FButtonHeight);
  UpdateButtons();
}

void TToolBar::RemoveButton(TToolButton* AButton) {
  auto it = std::find(FButtons.begin(), FButtons.end(), AButton);
  if (it == FButtons.end()) return;
  FButtons.erase(it);
  AButton->FToolBar = nullptr;
  UpdateButtons();
}

void TToolBar::UpdateButtons() {
  // FUpdating stops a nested call if placing a button leads back here; a bar being destroyed is
  // not laid out at all.
  if (FUpdating || GetComponentState().Contains(csDestroying)) return;
  FUpdating = true;
  int x = 0;
  for (TToolButton* button : FButtons) {
    // A hidden button takes no room. With default sizes, a button, a separator and another button
    // start at 0, 23 and 31.
    if (!button->GetVisible()) continue;
    bool gap = button->FStyle == tbsSeparator || button->FStyle == tbsDivider;
    int width = gap ? kSeparatorWidth : FButtonWidth;
    button->SetBounds(x, 0, width, FButtonHeight);
    x += width;
  }
  FUpdating = false;
  Invalidate();
}

void TToolBar::SetFlat(bool AValue) {
  if (FFlat == AValue) return;
  FFlat = AValue;
  Invalidate();
  for (TToolButton* button : FButtons) button->Invalidate();
}

void TToolBar::SetImages(TCustomImageList* AValue) {
  // ImageListChange ignores its sender, so it can be called directly to repaint the buttons with
  // the new list.
  if (RelinkImageList(FImages, AValue, FImageChangeLink, this)) ImageListChange(nullptr);
}

void TToolBar::SetButtonWidth(int AValue) {
  FButtonWidth = AValue;
  UpdateButtons();
}

void TToolBar::SetButtonHeight(int AValue) {
  FButtonHeight = AValue;
  UpdateButtons();
}

void TToolBar::ImageListChange(TObject*) {
  for (TToolButton* button : FButtons) button->Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomControl::Notification(AComponent, AOperation);
  // Lets go of an image list that is being removed, so that Paint does not use it afterwards.
  if (AOperation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TToolBar::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(GetClientRect());
}
