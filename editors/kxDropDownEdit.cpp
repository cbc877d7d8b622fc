/*
 * Implements a text editor that hosts an inner control, and a combo box built on it. The editor's
 * own text is the value and the inner control mirrors it. Input runs from InnerChanged through
 * SetText to CMTextChanged, which raises OnChange; text set by the program reaches CMTextChanged
 * directly and is then shown in the inner control. FTakingInnerText and FAdjustingText keep these
 * two directions from feeding each other. The combo box adds a properties object with items and a
 * style, whose changes are copied into the inner list.
 */
#include "editors/kxDropDownEdit.h"

#include <algorithm>

#include "platform/framework/Colors.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TkxBasicTextEdit) { C.Message(CM_TEXTCHANGED, &TkxBasicTextEdit::CMTextChanged); }

TkxBasicTextEdit::TkxBasicTextEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Exclude(csSetCaption);
  FParentColor = false;
  FColor = clWindow;
  // This already reaches PlaceInnerControl, which must therefore cope with a missing inner
  // control.
  SetBounds(FLeft, FTop, 121, 21);
}

// The inner control is made once the editor's class is complete, so each editor gets its own.
void TkxBasicTextEdit::AfterConstruction() {
  TCustomControl::AfterConstruction();
  FInnerControl = CreateInnerControl();
  FInnerControl->SetParent(this);
  PlaceInnerControl();
  // CMTextChanged skips the inner control while there is none, so a text set before this point is
  // shown now.
  ShowTextInInner(GetText());
}

TWinControl* TkxBasicTextEdit::CreateInnerControl() {
  auto* edit = NewObject<TEdit>(this);
  edit->SetBorderStyle(bsNone);
  edit->SetOnChange(TNotifyEvent(this, &TkxBasicTextEdit::InnerChanged));
  return edit;
}

String TkxBasicTextEdit::InnerText() { return FInnerControl->GetText(); }

void TkxBasicTextEdit::ShowTextInInner(const String& AText) { FInnerControl->SetText(AText); }

void TkxBasicTextEdit::InnerChanged(TObject*) {
  // While the flag is set, change events raised during SetText are ignored here, and CMTextChanged
  // does not write the text back into the control being typed in.
  if (FTakingInnerText) return;
  FTakingInnerText = true;
  try {
    SetText(InnerText());
  } catch (...) {
    // Must be cleared on failure too, or all later input would be ignored.
    FTakingInnerText = false;
    throw;
  }
  FTakingInnerText = false;
  // The editor may have refused the text (a fixed list): the inner control shows what it kept.
  if (InnerText() != GetText()) ShowTextInInner(GetText());
}

void TkxBasicTextEdit::PlaceInnerControl() {
  if (!FInnerControl) return;
  int height = GetHeight();
  // Leaves at least 2 pixels above and below. In a 21-pixel editor an inner control of 15 stays 15
  // high at top 3, while one of 20 is cut to 17 at top 2.
  int inner_height = std::min(height - 4, FInnerControl->GetHeight());
  FInnerControl->SetBounds(3, (height - inner_height) / 2, std::max(0, GetWidth() - 6), inner_height);
}

void TkxBasicTextEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlaceInnerControl();
}

void TkxBasicTextEdit::Resize() {
  PlaceInnerControl();
  TCustomControl::Resize();
}

void TkxBasicTextEdit::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect bounds = GetClientRect();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(bounds);
  canvas->GetBrush()->SetColor(clBtnShadow);
  canvas->FrameRect(bounds);
}

void TkxBasicTextEdit::DoChange() { InvokeEvent(FOnChange, this); }

void TkxBasicTextEdit::CMTextChanged(TMessage& AMessage) {
  DispatchInherited(TkxBasicTextEdit::StaticClass(), AMessage);
  // The comparison avoids rewriting a text the inner control already shows. OnChange follows below
  // for typed and programmatic changes alike.
  if (FInnerControl && !FTakingInnerText && InnerText() != GetText()) ShowTextInInner(GetText());
  Invalidate();
  DoChange();
}

// --- the combo box ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxComboBoxProperties) {
  C.Property(u"DropDownListStyle", &TkxComboBoxProperties::GetDropDownListStyle,
             &TkxComboBoxProperties::SetDropDownListStyle)
      .Default(lsEditList);
  C.Property(u"Items", &TkxComboBoxProperties::GetItems, &TkxComboBoxProperties::SetItems);
}

KX_CLASS_INFO(TkxCustomComboBox) { C.Message(CM_TEXTCHANGED, &TkxCustomComboBox::CMTextChanged); }

KX_CLASS_INFO(TkxComboBox) {
  C.Property(u"Properties", &TkxComboBox::GetProperties, &TkxComboBox::SetProperties);
  C.Property(u"ItemIndex", &TkxComboBox::GetItemIndex, &TkxComboBox::SetItemIndex);
  C.Property(u"Text", &TControl::GetText, &TControl::SetText);
  C.Property(u"OnChange", &TkxComboBox::GetOnChange, &TkxComboBox::SetOnChange);
}

TkxComboBoxProperties::TkxComboBoxProperties() : FItems(NewObject<TStringList>()) {
  // Editing the list directly, without going through SetItems, thus also reaches the owner of the
  // properties.
  FItems->SetOnChange(TNotifyEvent(this, &TkxComboBoxProperties::ItemsChanged));
}

void TkxComboBoxProperties::SetDropDownListStyle(TkxEditDropDownListStyle AValue) {
  if (FDropDownListStyle == AValue) return;
  FDropDownListStyle = AValue;
  InvokeEvent(FOnChanged, this);
}

void TkxComboBoxProperties::ItemsChanged(TObject*) { InvokeEvent(FOnChanged, this); }

TkxComboBoxProperties::~TkxComboBoxProperties() { FItems->Free(); }

void TkxComboBoxProperties::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxComboBoxProperties*>(ASource)) {
    // Copies the strings, so each object keeps and frees its own list. The owner hears of changes
    // through the list's event and the style setter.
    FItems->Assign(source->FItems);
    SetDropDownListStyle(source->FDropDownListStyle);
    return;
  }
  TPersistent::Assign(ASource);
}

// Case is ignored and the first match wins: with "Red" and "red" in the list, "RED" gives 0. No
// match gives -1.
int TkxComboBoxProperties::FindItemByText(const String& AText) const {
  for (int i = 0; i < FItems->GetCount(); ++i)
    if (AnsiSameText(FItems->Get(i), AText)) return i;
  return -1;
}

TkxCustomComboBox::TkxCustomComboBox(TComponent* AOwner)
    : TkxBasicTextEdit(AOwner), FProperties(NewObject<TkxComboBoxProperties>()) {
  FProperties->SetOnChanged(TNotifyEvent(this, &TkxCustomComboBox::PropertiesChanged));
}

void TkxCustomComboBox::AfterConstruction() {
  TkxBasicTextEdit::AfterConstruction();
  // The inherited call showed the text while the inner combo box had neither items nor style; this
  // loads both and shows the text again.
  PropertiesChanged(this);
}

// The native combo box keeps the height of its font and draws its own frame: it spans the
// editor's width, centred in its height, and the editor around it shows its parent's colour.
void TkxCustomComboBox::PlaceInnerControl() {
  if (!FInnerControl) return;
  FInnerControl->SetBounds(0, 0, GetWidth(), FInnerControl->GetHeight());
  // Uses the height the combo box reports after the width is set. In a 30-pixel editor a 21-pixel
  // combo box gets top 4; one taller than the editor gets a negative top and overhangs on both
  // sides.
  FInnerControl->SetTop((GetHeight() - FInnerControl->GetHeight()) / 2);
}

void TkxCustomComboBox::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(GetParent() ? GetParent()->GetColor() : clBtnFace);
  canvas->FillRect(GetClientRect());
}

TWinControl* TkxCustomComboBox::CreateInnerControl() {
  auto* combo = NewObject<TComboBox>(this);
  combo->SetOnChange(TNotifyEvent(this, &TkxCustomComboBox::InnerChanged));
  // A choice from the list arrives through OnSelect and typing through OnChange; both end in the
  // same transfer to the editor's text.
  combo->SetOnSelect(TNotifyEvent(this, &TkxCustomComboBox::InnerChanged));
  return combo;
}

// The inner list follows the items and the style, and shows the editor's text again.
void TkxCustomComboBox::PropertiesChanged(TObject*) {
  auto* combo = static_cast<TComboBox*>(FInnerControl);
  // Properties may change before the inner control is made; AfterConstruction catches up on them.
  if (!combo) return;
  combo->SetStyle(FProperties->GetDropDownListStyle() == lsFixedList ? csDropDownList : csDropDown);
  // Must precede showing the text, since the index found among the properties' items is valid in
  // the inner list only once it holds the same items.
  combo->GetItems()->Assign(FProperties->GetItems());
  ShowTextInInner(GetText());
}

String TkxCustomComboBox::InnerText() {
  auto* combo = static_cast<TComboBox*>(FInnerControl);
  // A fixed list takes its text from the selected item instead, and no selection (-1) reads as
  // empty.
  if (combo->GetStyle() != csDropDownList) return combo->GetText();
  int index = combo->GetItemIndex();
  return index >= 0 && index < combo->GetItems()->GetCount() ? combo->GetItems()->Get(index) : String();
}

// The inner list selects the item the text names, so that the keys step on from it.
void TkxCustomComboBox::ShowTextInInner(const String& AText) {
  auto* combo = static_cast<TComboBox*>(FInnerControl);
  int index = FProperties->FindItemByText(AText);
  if (combo->GetStyle() == csDropDownList) {
    combo->SetItemIndex(index);
    return;
  }
  // Selecting rewrites the inner text on the way (an item's own spelling, or nothing): the editor
  // must not take those passing texts for the operator's.
  TNotifyEvent changed = combo->GetOnChange();
  combo->SetOnChange(TNotifyEvent());
  try {
    // Selection first, text second: with the item "Red" and the text "red", selecting index 0 puts
    // "Red" into the box and SetText then restores "red". The other order would lose the
    // operator's spelling.
    combo->SetItemIndex(index);
    combo->SetText(AText);
  } catch (...) {
    combo->SetOnChange(changed);
    throw;
  }
  combo->SetOnChange(changed);
}

TkxCustomComboBox::~TkxCustomComboBox() { FProperties->Free(); }

// The index is not stored but looked up from the text on each call. With the items "a", "b", "a",
// setting index 2 therefore reads back as 0.
int TkxCustomComboBox::GetItemIndex() const {
  return FProperties->FindItemByText(const_cast<TkxCustomComboBox*>(this)->GetText());
}

void TkxCustomComboBox::SetItemIndex(int AValue) {
  TStrings* items = FProperties->GetItems();
  // An index outside the list, such as -1, clears the text.
  SetText(AValue >= 0 && AValue < items->GetCount() ? items->Get(AValue) : String());
}

// A fixed list shows an item's own text or nothing: a text that selects no item is refused.
void TkxCustomComboBox::CMTextChanged(TMessage& AMessage) {
  // With the items "Red" and "Green", the text "red" becomes "Red" and "Blue" becomes empty. An
  // empty text matches itself and passes. The flag lets the corrected text through without a
  // second check.
  if (!FAdjustingText && FProperties->GetDropDownListStyle() == lsFixedList) {
    String text = GetText();
    int index = FProperties->FindItemByText(text);
    String shown = index >= 0 ? FProperties->GetItems()->Get(index) : String();
    if (shown != text) {
      FAdjustingText = true;
      try {
        SetText(shown);
      } catch (...) {
        FAdjustingText = false;
        throw;
      }
      FAdjustingText = false;
      // The nested SetText has already sent the corrected text through this handler, so passing on
      // the outer message as well would raise OnChange twice.
      return;
    }
  }
  // An accepted text goes on to the base editor's handler, which updates the inner control and
  // raises OnChange.
  DispatchInherited(TkxCustomComboBox::StaticClass(), AMessage);
}
