#include "bars/qxBarDockControl.h"

#include <algorithm>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarRoutines.h"

KX_CLASS_INFO(TqxDockRow) {}
KX_CLASS_INFO(TqxDockControl) {}

// --- rows ---------------------------------------------------------------------------------------

TqxDockRow::~TqxDockRow() {
  while (!FBars.empty()) {
    TqxBar* bar = FBars.back();
    FBars.pop_back();
    bar->DockRowGone(this);
  }
}

bool TqxDockRow::HasBar(TqxBar* ABar) const {
  return std::find(FBars.begin(), FBars.end(), ABar) != FBars.end();
}

void TqxDockRow::AppendBar(TqxBar* ABar) {
  if (!HasBar(ABar)) FBars.push_back(ABar);
}

void TqxDockRow::RemoveBar(TqxBar* ABar, bool AFreeEmptyRow) {
  std::erase(FBars, ABar);
  if (AFreeEmptyRow && FBars.empty()) FDockControl->DeleteRow(this);
}

int TqxDockControl::IndexOfRow(const TqxDockRow* ARow) const {
  for (int i = 0; i < GetRowCount(); ++i)
    if (FRowList[i].get() == ARow) return i;
  return -1;
}

TqxDockRow* TqxDockControl::AddRow() {
  FRowList.push_back(std::make_unique<TqxDockRow>(this));
  return FRowList.back().get();
}

void TqxDockControl::DeleteRow(TqxDockRow* ARow) {
  int index = IndexOfRow(ARow);
  if (index < 0) return;
  // Out of the list first: the bars that lose the row may ask for the rows.
  std::unique_ptr<TqxDockRow> row = std::move(FRowList[index]);
  FRowList.erase(FRowList.begin() + index);
}

// --- the dock -----------------------------------------------------------------------------------

TqxDockControl::TqxDockControl(TComponent* AOwner) : TCustomControl(AOwner) { SetParentColor(true); }

TqxDockControl::TqxDockControl(TComponent* AOwner, TqxBarDockingStyle ADockingStyle,
                               TqxBarManager* ABarManager)
    : TqxDockControl(AOwner) {
  static constexpr TAlign aligns[] = {alNone, alLeft, alTop, alRight, alBottom};
  SetAlign(aligns[ADockingStyle]);
  TControlStyle style = GetControlStyle();
  style.Include(csNoDesignVisible);
  style.Include(csDoubleClicks);
  SetControlStyle(style);
  FDockingStyle = ADockingStyle;
  SetBarManager(ABarManager);
}

TqxDockControl::~TqxDockControl() {
  qxBarDetachAccessibilityHelper(FIAccessibilityHelper);
  SetBarManager(nullptr);
  while (!FRowList.empty()) DeleteRow(FRowList.back().get());
}

IqxBarAccessibilityHelper* TqxDockControl::IAccessibilityHelper() {
  if (!FIAccessibilityHelper)
    FIAccessibilityHelper =
        qxBarCreateAccessibilityHelper(TqxDockControlAccessibilityHelper::StaticClass(), this);
  return FIAccessibilityHelper.Get();
}

void TqxDockControl::SetBarManager(TqxBarManager* AValue) {
  if (FBarManager == AValue) return;
  if (FBarManager != nullptr) {
    FBarManager->RemoveDockControl(this);
    FBarManager->RemoveFreeNotification(this);
  }
  FBarManager = AValue;
  if (FBarManager != nullptr) {
    FBarManager->AddDockControl(this);
    FBarManager->FreeNotification(this);
  }
}

TqxBarDockingStyle TqxDockControl::GetDockingStyle() const {
  switch (GetAlign()) {
  case alLeft:
    return dsLeft;
  case alRight:
    return dsRight;
  case alBottom:
    return dsBottom;
  default:
    return dsTop;
  }
}

bool TqxDockControl::IsVerticalDock() const {
  TqxBarDockingStyle style = GetDockingStyle();
  return style == dsLeft || style == dsRight;
}

void TqxDockControl::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FBarManager) SetBarManager(nullptr);
}

void TqxDockControl::CreateWnd() {
  TCustomControl::CreateWnd();
  if (FBarManager != nullptr) FBarManager->RestoreBars(this);
}

void TqxDockControl::WndProc(TMessage& AMessage) {
  // The toolbar windows inside go after this one: the list must exist before they hear of it.
  if (AMessage.Msg == WM_DESTROY && FBarManager != nullptr) FBarManager->BeginBarRestoring();
  TCustomControl::WndProc(AMessage);
}
