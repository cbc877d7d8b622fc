// The editor's automatic size and how its size and anchor are streamed.

#include <memory>

#include "editors/kxEdit.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Forms.h"

namespace {

// Lets unique_ptr release a platform object through TObject::Free in place of delete.
struct FreeSizeViewData {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};

// Whether a window can be made for AControl: its outermost parent is a form or has a window.
bool can_host_window(TWinControl* AControl) {
  TWinControl* top = AControl;
  while (top->GetParent()) top = top->GetParent();
  // A control without a parent is its own top and gets false, even if it already has a window.
  return top != AControl && (top->HandleAllocated() || dynamic_cast<TCustomForm*>(top));
}

} // namespace

void TkxCustomEdit::SetAutoSize(bool AValue) {
  // In-place editors ignore the setting altogether, so FAutoSize keeps its value for them.
  if (IsInplace() || FAutoSize == AValue) return;
  FAutoSize = AValue;
  AutoSizeChanged();
  if (!AValue) return;
  // AdjustInnerControlBounds does nothing without a window, so one is made first. Where none can
  // be made yet, the layout is done when the control shows, in HandleCmShowingChanged.
  EnsureWindowHandle();
  LockRefresh(true);
  try {
    AdjustInnerControlBounds();
  } catch (...) {
    // The lock is released on the failing path as well, otherwise the editor would stay locked
    // against refreshing.
    LockRefresh(false);
    throw;
  }
  LockRefresh(false);
  ShortRefreshContainer(false);
}

void TkxCustomEdit::HandleCmShowingChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  if (!GetShowing()) return;
  // Laid out as it shows: OnResize may free the editor.
  const detail::component_watch self(this);
  LockRefresh(true);
  try {
    AdjustInnerControlBounds();
  } catch (...) {
    // The lock belongs to the editor, so it is released only while the editor still exists. After
    // a free in OnResize even this call would touch a dead object.
    if (self.alive()) LockRefresh(false);
    throw;
  }
  if (self.alive()) LockRefresh(false);
}

void TkxCustomEdit::EnsureWindowHandle() {
  if (FHandleAllocating || HandleAllocated() || IsDestroying() || !can_host_window(this)) return;
  // HandleNeeded can lead back here while the window is being made, and the flag turns such a
  // nested call away. It is cleared on failure too, or later calls would return at once.
  FHandleAllocating = true;
  try {
    HandleNeeded();
  } catch (...) {
    FHandleAllocating = false;
    throw;
  }
  FHandleAllocating = false;
}

bool TkxCustomEdit::HasAutoWidth() {
  const TAlign align = GetAlign();
  // With alTop, alBottom or alClient the parent settles the width, so the content may not.
  return CanAutoSize() && HasButtonsAutoWidth() && (align == alNone || align == alLeft || align == alRight);
}

bool TkxCustomEdit::HasFixedAutoWidth() { return CanAutoSize() && KeepsWidthOnAutoSize(); }

void TkxCustomEdit::GetEditSizeProperties(TkxEditSizeProperties& AProperties) {
  AProperties = kxDefaultEditSizeProperties;
  AProperties.MaxLineCount = 1;
  AProperties.Width = HasAutoWidth() && !HasFixedAutoWidth() ? MaxInt : GetWidth();
}

void TkxCustomEdit::CalculateAutoSize(int& AWidth, int& AHeight) {
  // Both parameters carry the proposed size in and the adjusted size out. Without automatic size
  // they come back unchanged.
  if (!CanAutoSize()) return;
  TkxEditSizeProperties sizeProperties;
  GetEditSizeProperties(sizeProperties);
  sizeProperties.Height = AHeight;
  sizeProperties.Width = AWidth;
  // The view data serves this one measurement and is freed on leaving, also when GetEditSize
  // throws.
  std::unique_ptr<TkxCustomEditViewData, FreeSizeViewData> viewData(MakeViewData());
  const TSize size = viewData->GetEditSize(kxSharedScreenCanvas(), GetEditValue(), sizeProperties, GetViewInfo());
  if (HasAutoWidth()) AWidth = size.cx;
  const TAlign align = GetAlign();
  // Alignment decides which side follows the content. With alTop the width stays as proposed and
  // the height is measured; with alLeft the height stays and the width may be measured; with
  // alClient both stay.
  if (align == alNone || align == alTop || align == alBottom) AHeight = size.cy;
}

void TkxCustomEdit::AdjustInnerControlBounds() {
  if (!HandleAllocated() || IsDestroying()) return;
  int height = GetHeight();
  int width = GetWidth();
  CalculateAutoSize(width, height);
  // The anchors stay off in every editor class: the editor keeps its place. OnResize may free it.
  const detail::component_watch self(this);
  // The outer bounds are set first because the inner edit is then laid out within them.
  SetBounds(GetLeft(), GetTop(), width, height);
  if (self.alive()) AdjustInnerEditBounds();
}

bool TkxCustomEdit::CanResize(int& ANewWidth, int& ANewHeight) {
  const bool result = inherited::CanResize(ANewWidth, ANewHeight);
  // Runs after the inherited call, so the measured size replaces whatever that call left in the
  // parameters. While loading, the proposed size passes without measuring. The result is still the
  // inherited verdict.
  if (!IsLoading()) CalculateAutoSize(ANewWidth, ANewHeight);
  return result;
}

// --- streaming -------------------------------------------------------------------------------

void TkxCustomEdit::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  auto* ancestor = dynamic_cast<TkxCustomEdit*>(AFiler->GetAncestor());
  // A height that follows the content is not streamed. Otherwise it is written only where it
  // differs from the ancestor's: with 21 in both, nothing is written. The comparison uses
  // TControl::GetHeight, the same value WriteHeight writes.
  const bool writesHeight = !CanAutoSize() && (!ancestor || ancestor->TControl::GetHeight() != TControl::GetHeight());
  // An automatic width is left out for the same reason, unless the editor keeps its width under
  // automatic size.
  const bool writesWidth = !(HasAutoWidth() && !KeepsWidthOnAutoSize()) && (!ancestor || ancestor->GetWidth() != GetWidth());
  // The last argument governs writing only. A Height found in a stream is read even where this
  // editor would not write one.
  AFiler->DefineProperty(u"Height", TReaderProc(this, &TkxCustomEdit::ReadHeight),
                         TWriterProc(this, &TkxCustomEdit::WriteHeight), writesHeight);
  AFiler->DefineProperty(u"Width", TReaderProc(this, &TkxCustomEdit::ReadWidth),
                         TWriterProc(this, &TkxCustomEdit::WriteWidth), writesWidth);
  AFiler->DefineProperty(u"AnchorX", TReaderProc(this, &TkxCustomEdit::ReadAnchorX),
                         TWriterProc(this, &TkxCustomEdit::WriteAnchorX), UsesAnchorX());
  AFiler->DefineProperty(u"AnchorY", TReaderProc(this, &TkxCustomEdit::ReadAnchorY),
                         TWriterProc(this, &TkxCustomEdit::WriteAnchorY), UsesAnchorY());
}

void TkxCustomEdit::ReadHeight(TReader* AReader) { SetHeight(AReader->ReadInteger()); }

void TkxCustomEdit::ReadWidth(TReader* AReader) { SetWidth(AReader->ReadInteger()); }

void TkxCustomEdit::WriteHeight(TWriter* AWriter) { AWriter->WriteInteger(TControl::GetHeight()); }

void TkxCustomEdit::WriteWidth(TWriter* AWriter) { AWriter->WriteInteger(GetWidth()); }

void TkxCustomEdit::ReadAnchorX(TReader* AReader) {
  FAnchorX = AReader->ReadInteger();
  // Marks the anchor as still to be scaled, which ChangeScale looks for after loading has set the
  // value.
  FAnchorScalingFlags.Include(sfLeft);
}

void TkxCustomEdit::ReadAnchorY(TReader* AReader) {
  FAnchorY = AReader->ReadInteger();
  FAnchorScalingFlags.Include(sfTop);
}

void TkxCustomEdit::WriteAnchorX(TWriter* AWriter) { AWriter->WriteInteger(FAnchorX); }

void TkxCustomEdit::WriteAnchorY(TWriter* AWriter) { AWriter->WriteInteger(FAnchorY); }

void TkxCustomEdit::ChangeScale(int AM, int AD) {
  if (AM != AD && (!IsLoading() || !FAnchorScalingFlags.Empty())) {
    // An anchor of 100 scaled by 144 over 96 becomes 150. An anchor whose flag is not set keeps
    // its value.
    if (FAnchorScalingFlags.Contains(sfLeft)) FAnchorX = MulDiv(FAnchorX, AM, AD);
    if (FAnchorScalingFlags.Contains(sfTop)) FAnchorY = MulDiv(FAnchorY, AM, AD);
  }
  // Cleared even when AM equals AD and nothing was scaled, so a later call does not scale the same
  // anchor again.
  FAnchorScalingFlags = {};
  inherited::ChangeScale(AM, AD);
}
