/*
 * Hangs the menu of a set of item links below a small caption window, so that it can be edited
 * while customizing. qxBarShowSubMenuEditor is the way in: it turns customizing on, makes or
 * reuses the editor held in active_editor, hands it the links and calls FormActivate, which
 * creates the links' bar control as a popup under the caption. From then on WndProc holds the two
 * windows together, moving the menu after the editor and hiding it on a press of the close button.
 * When the links' owner is freed, Notification drops the links, and SetItemLinks then releases the
 * editor.
 */
#include "bars/qxBarSubMenuEditor.h"

#include <algorithm>

#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDragAndDrop.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/qxResourceStrings.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarSubMenuEditor) {}

namespace {

TqxBarSubMenuEditor* active_editor = nullptr;

} // namespace

TqxBarSubMenuEditor::TqxBarSubMenuEditor(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(kxTranslatedResString(&qxSBAR_SUBMENUEDITORCAPTION));
  SetTag(100);
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetClientWidth(196);
  SetClientHeight(4);
  SetOnActivate(TNotifyEvent(this, &TqxBarSubMenuEditor::FormActivate));
  SetOnClose(TCloseEvent(this, &TqxBarSubMenuEditor::FormClose));
  SetOnDestroy(TNotifyEvent(this, &TqxBarSubMenuEditor::FormDestroy));
}

TqxBarSubMenuEditor::~TqxBarSubMenuEditor() {
  if (active_editor == this) active_editor = nullptr;
}

void TqxBarSubMenuEditor::SetItemLinks(TqxBarItemLinks* AValue) {
  if (FItemLinks == AValue) return;
  if (FItemLinks != nullptr) {
    // HideSubMenu finds the menu through FItemLinks, so it has to run before the field takes the
    // new value; afterwards the old menu could no longer be reached.
    HideSubMenu();
    if (FItemLinksOwner != nullptr) FItemLinksOwner->RemoveFreeNotification(this);
    FItemLinksOwner = nullptr;
  }
  FItemLinks = AValue;
  if (FItemLinks != nullptr) {
    FItemLinksOwner = FItemLinks->GetOwnerComponent();
    if (FItemLinksOwner != nullptr) FItemLinksOwner->FreeNotification(this);
  } else {
    Release();
  }
}

void TqxBarSubMenuEditor::Release() {
  if (GetComponentState().Contains(csDestroying)) return;
  if (HandleAllocated())
    TForm::Release();
  else
    Free();
}

void TqxBarSubMenuEditor::Notification(TComponent* AComponent, TOperation AOperation) {
  TForm::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent != nullptr && AComponent == FItemLinksOwner) {
    // Cleared first, so that SetItemLinks does not call RemoveFreeNotification on a component that
    // is just being removed.
    FItemLinksOwner = nullptr;
    SetItemLinks(nullptr);
  }
}

void TqxBarSubMenuEditor::FormActivate(TObject*) {
  if (FItemLinks == nullptr || !HandleAllocated()) return;
  if (TqxBarManager* manager = FItemLinks->GetBarManager())
    if (TqxBarDragInfo* drag = manager->GetDragInfo())
      if (TqxBarItem* item = drag->GetDraggingItem(); item != nullptr && !FItemLinks->CanContainItem(item)) return;
  if (FItemLinks->GetBarControl() == nullptr) {
    FItemLinks->CreateBarControl();
    TCustomqxBarControl* bar = FItemLinks->GetBarControl();
    auto* window = dynamic_cast<IqxBarPopupWindow*>(bar);
    // A bar control that is no popup window cannot be placed under the editor: it is destroyed
    // again, and neither the stored width nor the editor's own changes.
    if (window == nullptr) {
      FItemLinks->DestroyBarControl();
      return;
    }
    RECT bounds{};
    GetWindowRect(GetHandle(), &bounds);
    bar->SetLeft(bounds.left);
    bar->SetTop(bounds.bottom);
    TqxBarPopupWindowParams params;
    params.OwnerHeight = bounds.bottom - bounds.top;
    params.ParentWnd = GetHandle();
    params.ShowAnimation = false;
    window->SetPopupParams(params);
    window->Show();
  }
  if (TCustomqxBarControl* bar = FItemLinks->GetBarControl()) {
    // Stored before the resize, so that a size query arriving during SetWidth already gets the new
    // width.
    FSubMenuWidth = bar->GetWidth();
    SetWidth(FSubMenuWidth);
  }
}

void TqxBarSubMenuEditor::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  AParams.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU;
  AParams.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  AParams.WindowClass.style |= CS_OWNDC | CS_SAVEBITS;
  // This window is a popup, so WndParent names its owner. The editor is owned by the window that
  // GetParent reports for the customization form, and an owned window stays above its owner.
  if (TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm(); form != nullptr && form->HandleAllocated())
    if (HWND owner = ::GetParent(form->GetHandle())) AParams.WndParent = owner;
}

void TqxBarSubMenuEditor::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_GETMINMAXINFO: {
    TForm::WndProc(AMessage);
    auto* info = reinterpret_cast<MINMAXINFO*>(AMessage.LParam);
    RECT bounds{};
    GetWindowRect(GetHandle(), &bounds);
    // Equal lower and upper limits pin the height to what it is now. The width is pinned the same
    // way once a menu has been measured; until then FSubMenuWidth is 0 and the width is left free.
    info->ptMinTrackSize.y = info->ptMaxTrackSize.y = bounds.bottom - bounds.top;
    if (FSubMenuWidth > 0) info->ptMinTrackSize.x = info->ptMaxTrackSize.x = FSubMenuWidth;
    return;
  }
  case WM_WINDOWPOSCHANGED:
    TForm::WndProc(AMessage);
    MoveSubMenu();
    return;
  case WM_NCLBUTTONDOWN:
    // The menu goes as soon as the close button is pressed, before the base class handles the
    // closing. A press anywhere else on the frame brings back a menu that had gone.
    if (AMessage.WParam == static_cast<WPARAM>(HTCLOSE))
      HideSubMenu();
    else
      FormActivate(this);
    break;
  default:
    break;
  }
  TForm::WndProc(AMessage);
}

void TqxBarSubMenuEditor::MoveSubMenu() {
  TCustomqxBarControl* bar = FItemLinks != nullptr ? FItemLinks->GetBarControl() : nullptr;
  if (bar == nullptr || !bar->HandleAllocated() || !HandleAllocated()) return;
  RECT bounds{};
  GetWindowRect(GetHandle(), &bounds);
  SetWindowPos(bar->GetHandle(), nullptr, bounds.left, bounds.bottom, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TqxBarSubMenuEditor::HideSubMenu() {
  TCustomqxBarControl* bar = FItemLinks != nullptr ? FItemLinks->GetBarControl() : nullptr;
  if (bar == nullptr) return;
  if (auto* menu = dynamic_cast<TqxBarSubMenuControl*>(bar))
    menu->Hide();
  else
    FItemLinks->DestroyBarControl();
}

void TqxBarSubMenuEditor::FormClose(TObject*, TCloseAction& AAction) { AAction = caFree; }

void TqxBarSubMenuEditor::FormDestroy(TObject*) {
  HideSubMenu();
  if (active_editor == this) active_editor = nullptr;
}

void qxBarShowSubMenuEditor(TqxBarItemLinks* AItemLinks) {
  if (AItemLinks == nullptr || AItemLinks->GetBarManager() == nullptr) return;
  TqxBarManager* manager = AItemLinks->GetBarManager();
  manager->Customizing(true);
  Application->ProcessMessages();
  if (manager->GetIsCustomizing())
    if (TqxBarCustomCustomizationForm* form = qxBarActiveCustomizationForm()) form->SwitchToItemsPage();
  if (active_editor == nullptr) {
    active_editor = NewObject<TqxBarSubMenuEditor>(Application);
    active_editor->SetPosition(poDesigned);
  }
  TqxBarSubMenuEditor* editor = active_editor;
  // With no client height only the caption remains, and the menu comes to lie directly under it.
  editor->SetClientHeight(0);
  editor->SetItemLinks(AItemLinks);
  MSG msg{};
  while (qxBarPeekMessage(msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST)) DispatchMessageW(&msg);
  editor->Show();
  // Showing activates the editor only when it was not the active window already: the menu of
  // new links must come up either way.
  editor->FormActivate(editor);
  RECT bounds{};
  GetWindowRect(editor->GetHandle(), &bounds);
  // Only the top left corner is kept inside the work area: with an area from 0 to 1920, an editor
  // at 2500 moves to 1919. The std::max keeps the upper limit from falling below the lower one in
  // an empty area, which std::clamp does not allow.
  const TRect area = qxBarWorkAreaAt(TPoint(bounds.left, bounds.top));
  const int left = std::clamp(static_cast<int>(bounds.left), area.Left, std::max(area.Left, area.Right - 1));
  const int top = std::clamp(static_cast<int>(bounds.top), area.Top, std::max(area.Top, area.Bottom - 1));
  if (left != bounds.left || top != bounds.top) editor->SetBounds(left, top, editor->GetWidth(), editor->GetHeight());
}

TqxBarSubMenuEditor* qxBarActiveSubMenuEditor() { return active_editor; }
