/*
 * Builds what the painter tests draw with: bars of test items, a toolbar shown for a bar, a pop-up
 * with a chosen client area, and a small glyph. An entry's kind selects the item class in
 * NewSheetBar, the item selects its control class, and the control selects the class of draw
 * parameters, which decides the painter operation a test calls. A test runs SetUp, makes a bar,
 * fetches a control with ControlAt and fills its parameters with Prepare before it draws. TearDown
 * takes the painters away from the form's bars before the base class tears down.
 */
#include "BarPainterScene.h"

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBars.h"

KX_CLASS_INFO(TSheetItem) {}
KX_CLASS_INFO(TSheetButtonControl) {}
KX_CLASS_INFO(TSheetStaticControl) {}
KX_CLASS_INFO(TSheetSeparatorControl) {}
KX_CLASS_INFO(TSheetInPlaceControl) {}
KX_CLASS_INFO(TSheetBar) {}
KX_CLASS_INFO(TSheetEditItem) {}
KX_CLASS_INFO(TSheetEditControl) {}
KX_CLASS_INFO(TSheetToolbar) {}

TqxBar* NewSheetToolbarBar(TqxBarManager* AManager, const String& ACaption,
                           std::initializer_list<const char16_t*> AButtons) {
  TqxBar* bar = AManager->GetBars()->Add();
  bar->SetCaption(ACaption);
  int index = 0;
  for (const char16_t* caption : AButtons) {
    auto* button = static_cast<TqxBarButton*>(AManager->AddItem(TqxBarButton::StaticClass()));
    button->SetCaption(caption);
    // The counter runs from zero, so the third caption alone gets true; with one or two captions
    // no group begins.
    bar->GetItemLinks()->Add(button)->SetBeginGroup(index++ == 2);
  }
  return bar;
}

TSheetToolbar* ShowSheetToolbar(TqxBarManager* AManager, TqxBar* ABar, TqxBarPainter* APainter) {
  auto* control = NewObject<TSheetToolbar>(AManager);
  ABar->GetItemLinks()->SetBarControl(control);
  control->SetItemLinks(ABar->GetItemLinks());
  control->SetPainter(APainter);
  control->SetBar(ABar);
  control->ShowForBar();
  // Showing the toolbar leaves messages in the queue; they are drained here so that the caller
  // gets a window that has already handled them.
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
  return control;
}

TqxBarItemControlClass TSheetEditItem::GetControlClass(bool) { return TSheetEditControl::StaticClass(); }
TqxBarItemControlDrawParamsClass TSheetEditControl::GetDrawParamsClass() {
  return TqxBarEditLikeControlDrawParams::StaticClass();
}

// Kind is read at the moment of the call, so it has to be set before the item's control is made;
// NewSheetBar sets it before it adds the link.
TqxBarItemControlClass TSheetItem::GetControlClass(bool) {
  switch (Kind) {
  case SheetKind::Static:
    return TSheetStaticControl::StaticClass();
  case SheetKind::Separator:
    return TSheetSeparatorControl::StaticClass();
  case SheetKind::InPlace:
    return TSheetInPlaceControl::StaticClass();
  default:
    return TSheetButtonControl::StaticClass();
  }
}

TqxBarItemControlDrawParamsClass TSheetButtonControl::GetDrawParamsClass() {
  return TqxBarButtonLikeControlDrawParams::StaticClass();
}
TqxBarItemControlDrawParamsClass TSheetStaticControl::GetDrawParamsClass() {
  return TqxBarStaticLikeControlDrawParams::StaticClass();
}
TqxBarItemControlDrawParamsClass TSheetSeparatorControl::GetDrawParamsClass() {
  return TqxBarSeparatorControlDrawParams::StaticClass();
}
TqxBarItemControlDrawParamsClass TSheetInPlaceControl::GetDrawParamsClass() {
  return TqxBarInPlaceSubItemControlDrawParams::StaticClass();
}

namespace {

TRect popup_client; // of the pop-up being made, in window coordinates

// WM_NCCALCSIZE brings the proposed window rectangle in one of two shapes, depending on AWParam,
// and takes back the client rectangle in the same place. For a window at 200, 200 and
// popup_client.Left of 3, the client starts at 203.
LRESULT non_client_popup_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg != WM_NCCALCSIZE) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  RECT& r =
      AWParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(ALParam)->rgrc[0] : *reinterpret_cast<RECT*>(ALParam);
  r = RECT{r.left + popup_client.Left, r.top + popup_client.Top, r.left + popup_client.Right,
           r.top + popup_client.Bottom};
  return 0;
}

} // namespace

HWND NewNonClientPopup(const TRect& AWindow, const TRect& AClient) {
  static const bool registered = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = &non_client_popup_proc;
    cls.lpszClassName = u"BarNonClientPopup";
    return RegisterClassW(&cls) != 0;
  }();
  if (!registered) return nullptr;
  // Has to be set before CreateWindowExW, which sends WM_NCCALCSIZE while it is still running.
  popup_client = AClient;
  HWND popup =
      CreateWindowExW(WS_EX_TOOLWINDOW, u"BarNonClientPopup", u"", WS_POPUP | WS_VISIBLE, AWindow.Left,
                      AWindow.Top, AWindow.Width(), AWindow.Height(), nullptr, nullptr, nullptr, nullptr);
  if (popup) UpdateWindow(popup);
  return popup;
}

std::unique_ptr<TBitmap> SheetGlyph() {
  auto glyph = kx::graphics_test::SolidBitmap(16, 16, clWhite);
  TCanvas* canvas = glyph->GetCanvas();
  canvas->GetBrush()->SetColor(TColor(RGB(0x20, 0x40, 0xC0)));
  canvas->FillRect({1, 1, 15, 15});
  for (int i = 1; i < 15; ++i) canvas->SetPixel(i, i, TColor(RGB(0xF0, 0xE0, 0x10)));
  // Filled after the diagonal, so it covers the yellow pixels 1 to 4; the diagonal shows from 5 to
  // 14.
  canvas->GetBrush()->SetColor(TColor(RGB(0xE0, 0x20, 0xE0)));
  canvas->FillRect({1, 1, 5, 5});
  return glyph;
}

void BarPainterScene::SetUp() {
  BarsTest::SetUp();
  Manager = NewObject<TqxBarManager>(Form);
  Form->SetBounds(0, 0, 400, 300);
  Form->Show();
  Glyph = SheetGlyph();
}

// A painter made in a test body is destroyed before TearDown runs, so the bars must drop their
// pointers before the base class goes on.
void BarPainterScene::TearDown() {
  for (int i = 0; i < Form->GetComponentCount(); ++i)
    if (auto* bar = dynamic_cast<TCustomqxBarControl*>(Form->GetComponent(i))) bar->SetPainter(nullptr);
  BarsTest::TearDown();
}

TSheetBar* BarPainterScene::NewSheetBar(const std::vector<SheetEntry>& AEntries, bool AMenu,
                                        TqxBarPainter* APainter) {
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager, !AMenu);
  auto* bar = NewObject<TSheetBar>(Form, AMenu);
  bar->SetPainter(APainter);
  TqxBarItemLinks* links = owner->Links.get();
  links->SetBarControl(bar);
  bar->SetItemLinks(links);
  for (const SheetEntry& entry : AEntries) {
    TqxBarItem* item = Manager->AddItem(entry.Kind == SheetKind::Edit ? TSheetEditItem::StaticClass()
                                                                      : TSheetItem::StaticClass());
    item->SetCaption(entry.Caption);
    // The cast gives null for an edit entry, whose item class has no Kind and picks its control by
    // itself.
    if (auto* sheet_item = dynamic_cast<TSheetItem*>(item)) sheet_item->Kind = entry.Kind;
    if (entry.Glyph) item->SetGlyph(Glyph.get());
    links->Add(item);
  }
  // Forty pixels an entry, and one entry's width for an empty list: nine entries give 360, none
  // gives 40.
  bar->SetBounds(0, 0, 40 * std::max<int>(1, int(AEntries.size())), 20);
  bar->SetParent(Form);
  bar->SetVisible(true);
  bar->HandleNeeded();
  bar->UpdateBar(false);
  // Fixed metrics, written after UpdateBar has run, so that these are the values in place when
  // drawing begins. APainter is asked for the arrow width and must not be null.
  bar->FTextSize = 20;
  bar->FIconAreaSize = 20;
  bar->FMarkSize = 14;
  bar->FMenuArrowHeight = 5;
  bar->FMenuArrowWidth = APainter->SubMenuControlArrowWidth(20);
  bar->FBkBrush = bar->GetToolbarBrush();
  return bar;
}

void TSheetBar::DrawNonClient(HDC ADC, const TRect& ARect, bool AFlag, TColor AColor, HBRUSH ABrush) {
  TqxBarPainter* painter = Painter();
  if (!Menu || painter == nullptr || ABrush == nullptr) {
    TTestLayoutBar::DrawNonClient(ADC, ARect, AFlag, AColor, ABrush);
    return;
  }
  const int saved = SaveDC(ADC);
  IntersectClipRect(ADC, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  TCanvas canvas;
  canvas.SetHandle(ADC);
  TkxCanvas kx_canvas(&canvas);
  painter->SubMenuControlDrawBackground(this, &kx_canvas, AColor, ABrush, ARect);
  // The canvas lets go of the caller's DC before the saved state returns and before the canvas
  // itself is destroyed.
  canvas.SetHandle(nullptr);
  RestoreDC(ADC, saved);
}

TqxBarItemControl* BarPainterScene::ControlAt(TSheetBar* ABar, int AIndex) {
  return ABar->GetItemLinks()->LinkAt(AIndex)->GetControl();
}

// Writes the shared fields anew on each call, so a control drawn in one state carries none of
// these into the next. Callers make their own changes, such as a drop-down flag or a large view
// size, after this call.
TqxBarItemControlDrawParams* BarPainterScene::Prepare(TqxBarItemControl* AControl, TkxCanvas* ACanvas,
                                                      TqxBarPaintType APaintType, const SheetState& AState) {
  TqxBarItemControlDrawParams* params = AControl->GetDrawParams();
  TqxBarItem* item = AControl->GetItem();
  item->SetEnabled(AState.Enabled);
  params->Canvas = ACanvas;
  params->PaintType = APaintType;
  params->Caption = item->GetCaption();
  params->Description = item->GetDescription();
  params->Enabled = AState.Enabled;
  params->DrawSelected = AState.Selected;
  params->IsPressed = AState.Pressed;
  params->DroppedDown = false;
  params->IsDropDown = false;
  params->DefaultButtonSize = TSize(22, 22);
  params->ViewStructure = {cpText};
  if (item->GetGlyph() != nullptr && !item->GetGlyph()->GetEmpty()) params->ViewStructure.Include(cpIcon);
  params->SetViewSize(cvsSmall);
  if (auto* button = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(params)) {
    button->ArrowSize = TSize(APaintType == ptMenu ? 16 : 11, 5);
    // Down is the checked state and Pressed the held one; they go to separate fields and can be
    // set independently.
    button->Downed = AState.Down;
    button->DrawDowned = AState.Pressed;
    button->IsMenuItem = false;
    button->SplitDropDown = false;
    button->IsTextSelected = false;
  }
  return params;
}
