/*
 * Shows a modal list of the other groups and of the manager's items by category, and hands the
 * selected components back in a caller's list. SetGroup fills the rows, each component row
 * carrying its object and each heading none; drawing and collecting both rely on that difference.
 * The list box is owner-drawn and its background erase is suppressed, so the draw handler must
 * cover the whole client area. The group itself is not changed here: the selection is copied out
 * when the dialog closes with OK.
 */
#include "bars/qxBarGroupItemsDialog.h"

#include "bars/qxBarDialogControls.h"

#include "bars/qxBarGroup.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarStrs.h"
#include "foundation/qxResourceStrings.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TfrmAddGroupItems) {}

namespace {

// Rows whose text starts with this are headings: the groups' and each category's.
constexpr char16_t kHeadingMark = u'~';
// Added only when a row is drawn, so the stored row text stays the bare caption or name.
const String kRowIndent = u"   ";

TButton* group_items_button(TWinControl* AParent, int X, const String& ACaption, TModalResult AResult) {
  auto* button = NewObject<TButton>(AParent);
  button->SetParent(AParent);
  button->SetBounds(X, 5, 75, 25);
  button->SetAnchors(TAnchors{akTop, akRight});
  button->SetCaption(ACaption);
  button->SetModalResult(AResult);
  return button;
}

// DT_NOPREFIX shows an ampersand in a caption as it is instead of underlining the next letter.
void group_items_text(TCanvas* ACanvas, TRect ARect, const String& AText) {
  RECT r = ARect;
  DrawTextW(ACanvas->GetHandle(), AText.c_str(), static_cast<int>(AText.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

TfrmAddGroupItems::TfrmAddGroupItems(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"Add Group Items");
  SetWidth(364);
  SetHeight(400);
  SetPosition(poScreenCenter);
  pnlBottom = qxBarDialogPanel(this, this, alBottom, 34);
  pnlTop = qxBarDialogPanel(this, this, alTop, 5);
  pnlLeft = qxBarDialogPanel(this, this, alLeft, 5);
  pnlRight = qxBarDialogPanel(this, this, alRight, 5);
  lbGroupItems = NewObject<TListBox>(this);
  lbGroupItems->SetParent(this);
  // The list takes the space that the four edge panels leave, so those panels act as its margins.
  lbGroupItems->SetAlign(alClient);
  lbGroupItems->SetMultiSelect(true);
  lbGroupItems->SetStyle(lbOwnerDrawVariable);
  lbGroupItems->SetItemHeight(16);
  lbGroupItems->SetOnDrawItem(TDrawItemEvent(this, &TfrmAddGroupItems::lbGroupItemsDrawItem));
  lbGroupItems->SetOnMeasureItem(TMeasureItemEvent(this, &TfrmAddGroupItems::lbGroupItemsMeasureItem));
  // Buttons are placed from the right edge inwards. With a panel 360 wide, right is 355, Cancel
  // starts at 280 and OK at 199, which ends at 274 and leaves the gap of 6.
  const int right = pnlBottom->GetClientWidth() - 5;
  btnCancel = group_items_button(pnlBottom, right - 75, kxTranslatedResString(&qxSBAR_DIALOGCANCEL), mrCancel);
  btnCancel->SetCancel(true);
  btnOk = group_items_button(pnlBottom, right - 75 - 6 - 75, kxTranslatedResString(&qxSBAR_DIALOGOK), mrOk);
  btnOk->SetDefault(true);
  lbGroupItems->SetTabOrder(0);
  SetOnCreate(TNotifyEvent(this, &TfrmAddGroupItems::FormCreate));
  SetOnDestroy(TNotifyEvent(this, &TfrmAddGroupItems::FormDestroy));
  SetOnCloseQuery(TCloseQueryEvent(this, &TfrmAddGroupItems::FormCloseQuery));
}

TfrmAddGroupItems::~TfrmAddGroupItems() = default;

void TfrmAddGroupItems::FormCreate(TObject*) {
  // Item rows are split at their middle: a change of width repaints them whole.
  HWND list = lbGroupItems->GetHandle();
  SetClassLongPtrW(list, GCL_STYLE, static_cast<LONG_PTR>(GetClassLongPtrW(list, GCL_STYLE) | CS_HREDRAW));
  // The old procedure is saved before it is replaced, because ListBoxWndProc forwards to it and
  // FormDestroy puts it back.
  PrevListBoxWndProc = lbGroupItems->GetWindowProc();
  lbGroupItems->SetWindowProc(TWndMethod(this, &TfrmAddGroupItems::ListBoxWndProc));
}

void TfrmAddGroupItems::FormDestroy(TObject*) {
  if (PrevListBoxWndProc) lbGroupItems->SetWindowProc(PrevListBoxWndProc);
}

void TfrmAddGroupItems::ListBoxWndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_ERASEBKGND) {
    // A nonzero result tells Windows that the background is already erased. This avoids flicker,
    // and lbGroupItemsDrawItem paints the rows and the space below them instead.
    AMessage.Result = 1;
    return;
  }
  PrevListBoxWndProc(AMessage);
}

// Without a group or a manager the rows stay as they are. FGroup is stored first, since the draw
// handler uses it to recognise existing members.
void TfrmAddGroupItems::SetGroup(TqxBarGroup* AValue) {
  FGroup = AValue;
  TqxBarManager* manager = AValue != nullptr ? AValue->GetBarManager() : nullptr;
  if (manager == nullptr) return;
  GetFont()->Assign(manager->GetFont());
  TStrings* rows = lbGroupItems->GetItems();
  rows->BeginUpdate();
  try {
    rows->Clear();
    // With a single group there would be no other group to offer, so the heading is left out as
    // well.
    if (manager->GetGroupCount() > 1) {
      rows->Add(String(1, kHeadingMark) + u"< Groups >");
      for (int i = 0; i < manager->GetGroupCount(); ++i)
        if (TqxBarGroup* group = manager->GetGroup(i); group != AValue) rows->AddObject(group->GetName(), group);
    }
    TqxBarManagerCategories* categories = manager->GetCategories();
    for (int i = 0; i < categories->GetCount(); ++i) {
      std::vector<TqxBarItem*> items;
      // An empty category gets no heading.
      if (manager->GetAllItemsByCategory(i, items) == 0) continue;
      rows->Add(String(1, kHeadingMark) + categories->Get(i));
      for (TqxBarItem* item : items) rows->AddObject(item->GetCaption(), item);
    }
  } catch (...) {
    rows->EndUpdate();
    throw;
  }
  rows->EndUpdate();
}

void TfrmAddGroupItems::lbGroupItemsMeasureItem(TWinControl*, int, int& AHeight) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, lbGroupItems->GetFont()->GetHandle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The two extra pixels leave one above and one below the text, which is drawn from Top + 1: a
  // font 16 high gives rows of 18.
  AHeight = metrics.tmHeight + 2;
}

void TfrmAddGroupItems::lbGroupItemsDrawItem(TWinControl*, int AIndex, TRect ARect, TOwnerDrawState AState) {
  TCanvas* canvas = lbGroupItems->GetCanvas();
  TStrings* rows = lbGroupItems->GetItems();
  const String text = rows->Get(AIndex);
  if (!text.empty() && text[0] == kHeadingMark) {
    canvas->GetFont()->SetColor(clBtnText);
    canvas->GetBrush()->SetColor(clBtnFace);
    // The mark is cut off before drawing; it only tells headings apart from component rows.
    canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 1, text.substr(1));
  } else {
    auto* component = dynamic_cast<TqxBarComponent*>(rows->GetObject(AIndex));
    // Only direct members are greyed. A component that belongs to the group through a nested group
    // looks like the others.
    if (FGroup != nullptr && component != nullptr && FGroup->IndexOf(component) >= 0) {
      // Members already there are shown greyed.
      canvas->GetFont()->SetColor(clBtnFace);
      canvas->GetBrush()->SetColor(clWindow);
    }
    canvas->FillRect(ARect);
    // Transparent mode keeps the text from painting its own background over the filled row. The
    // old mode is restored below, as the canvas serves the other rows too.
    const int old_mode = SetBkMode(canvas->GetHandle(), TRANSPARENT);
    if (auto* item = dynamic_cast<TqxBarItem*>(component)) {
      // Caption on the left, component name on the right. For a row from 0 to 300 the caption ends
      // at 150, the dividing line is drawn at 150 and the name's rectangle starts at 151.
      const int middle = (ARect.Left + ARect.Right) / 2;
      group_items_text(canvas, TRect(ARect.Left, ARect.Top, middle, ARect.Bottom), kRowIndent + item->GetCaption());
      canvas->GetPen()->SetColor(AState.Contains(odSelected) ? clHighlightText : clWindowText);
      canvas->MoveTo(middle, ARect.Top);
      canvas->LineTo(middle, ARect.Bottom);
      const TRect right(middle + 1, ARect.Top, ARect.Right, ARect.Bottom);
      canvas->TextRect(right, right.Left + 2, right.Top + 1, item->GetName());
    } else if (component != nullptr) {
      // Groups have no caption column, so their name may use the full width.
      group_items_text(canvas, ARect, kRowIndent + component->GetName());
    }
    SetBkMode(canvas->GetHandle(), old_mode);
  }
  if (AIndex == rows->GetCount() - 1) {
    // The list does not erase its background: below the last row the dialog's face shows.
    const TRect client = lbGroupItems->GetClientRect();
    if (ARect.Bottom < client.Bottom) {
      canvas->GetBrush()->SetColor(clBtnFace);
      canvas->FillRect(TRect(client.Left, ARect.Bottom, client.Right, client.Bottom));
    }
  }
}

// Closing is never refused; the event only serves to collect the selection while the list box
// still exists. Selected headings are passed over because they carry no object. Greyed members are
// collected too if selected, which does no harm when the result goes through TqxBarGroup::Add, as
// it ignores duplicates.
void TfrmAddGroupItems::FormCloseQuery(TObject*, bool&) {
  if (GetModalResult() != mrOk || GroupItems == nullptr) return;
  TStrings* rows = lbGroupItems->GetItems();
  for (int i = 0; i < rows->GetCount(); ++i)
    if (lbGroupItems->GetSelected(i))
      if (TObject* object = rows->GetObject(i)) GroupItems->Add(object);
}

bool qxBarShowAddGroupItemsDialog(TqxBarGroup* AGroup, TList* AList) {
  TfrmAddGroupItems* dialog = NewObject<TfrmAddGroupItems>(nullptr);
  struct Release {
    TfrmAddGroupItems* Dialog;
    // Frees the dialog on each way out, including an exception from SetGroup or ShowModal.
    ~Release() { Dialog->Free(); }
  } release{dialog};
  // The list must be set before ShowModal, as FormCloseQuery fills it during that call. It is
  // appended to, not cleared, and holds plain pointers to components that the manager's side still
  // owns. On Cancel it is left untouched.
  dialog->GroupItems = AList;
  dialog->SetGroup(AGroup);
  return dialog->ShowModal() == mrOk;
}
