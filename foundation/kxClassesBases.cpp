/*
 * Manages the end of a component's life, its rescaling after loading, and the weak links that
 * outlive it. Each link is a small object owned by its holder, while one shared controller lists
 * those whose target is still alive. When a TkxComponent is destroyed, the controller sets its
 * links to nil and drops them from the list. Other classes must call kxNilObjectLinks themselves
 * to get the same effect.
 */
#include "foundation/kxClassesBases.h"

#include "platform/gdi/wingdi.h"
#include "platform/win/winuser.h"

namespace {

TkxObjectLinkController* link_controller = nullptr;
// Counts links not yet freed by their holders, including those whose target has died, so it can
// exceed the controller's list.
int link_count = 0;

int screen_pixels_per_inch() {
  HDC dc = GetDC(nullptr);
  int result = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  // Falls back to 96 when there is no screen DC or it reports nothing usable.
  return result > 0 ? result : 96;
}

} // namespace

// --- TkxComponent ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxComponent) {}

TkxComponent::~TkxComponent() { kxNilObjectLinks(this); }

void TkxComponent::BeforeDestruction() {
  // The state may already be set when destruction was announced earlier, so it is not announced
  // twice.
  if (!IsDestroying()) Destroying();
  inherited::BeforeDestruction();
}

void TkxComponent::Loaded() {
  inherited::Loaded();
  UpdateFakeLinks();
}

void TkxComponent::UpdateFakeLinks() {
  // The links matter only at design time, for a component that has an owner and is not being
  // destroyed.
  if (!IsDesigning() || IsDestroying() || !GetOwner()) return;
  TList* list = NewObject<TList>();
  try {
    GetFakeComponentLinks(list);
    auto link = [list](int AIndex) {
      return AIndex < list->GetCount() ? static_cast<TComponent*>(list->Get(AIndex)) : nullptr;
    };
    // Only the first three entries are kept. All three fields are rewritten, so a reference that
    // has gone is cleared.
    FFakeComponentLink1 = link(0);
    FFakeComponentLink2 = link(1);
    FFakeComponentLink3 = link(2);
  } catch (...) {
    list->Free();
    throw;
  }
  list->Free();
}

// --- TkxScalableComponent -------------------------------------------------------------------

KX_CLASS_INFO(TkxScalableComponent) {}

// Starting at the current resolution means a component loaded without a stored value is not
// rescaled.
TkxScalableComponent::TkxScalableComponent(TComponent* AOwner)
    : TkxComponent(AOwner), FPixelsPerInch(screen_pixels_per_inch()) {}

void TkxScalableComponent::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  AFiler->DefineProperty(u"PixelsPerInch", TReaderProc(this, &TkxScalableComponent::ReadPixelsPerInch),
                         TWriterProc(this, &TkxScalableComponent::WritePixelsPerInch), true);
}

void TkxScalableComponent::ReadPixelsPerInch(TReader* AReader) { FPixelsPerInch = AReader->ReadInteger(); }

void TkxScalableComponent::WritePixelsPerInch(TWriter* AWriter) { AWriter->WriteInteger(FPixelsPerInch); }

void TkxScalableComponent::Loaded() {
  inherited::Loaded();
  int current = screen_pixels_per_inch();
  // Designed at 96 and loaded at 144, this calls RescaleToDPI(144, 96). The field is updated only
  // afterwards, so a repeated Loaded at the same resolution does not scale again.
  if (FScalable && FPixelsPerInch != current) RescaleToDPI(current, FPixelsPerInch);
  FPixelsPerInch = current;
}

// --- weak links -----------------------------------------------------------------------------

KX_CLASS_INFO(TkxObjectLink) {}

KX_CLASS_INFO(TkxObjectLinkController) {}

TkxObjectLinkController::TkxObjectLinkController() : FLinks(NewObject<TList>()) {}

TkxObjectLinkController::~TkxObjectLinkController() { FLinks->Free(); }

TkxObjectLink* TkxObjectLinkController::AddLink(TObject* AObject) {
  auto* link = NewObject<TkxObjectLink>();
  link->Ref = AObject;
  FLinks->Add(link);
  return link;
}

void TkxObjectLinkController::RemoveLink(TkxObjectLink* ALink) {
  // A link whose target died has left the list already.
  if (ALink->Ref) FLinks->Remove(ALink);
}

void TkxObjectLinkController::ClearLinks(TObject* AObject) {
  // Runs backwards because Delete shifts the later entries down, and several links may share one
  // target.
  for (int i = FLinks->GetCount() - 1; i >= 0; --i) {
    auto* link = static_cast<TkxObjectLink*>(FLinks->Get(i));
    if (link->Ref == AObject) {
      link->Ref = nullptr;
      FLinks->Delete(i);
    }
  }
}

TkxObjectLink* kxNewObjectLink(TObject* AObject) {
  if (!AObject) return nullptr;
  if (!link_controller) link_controller = NewObject<TkxObjectLinkController>();
  // A nil object returns before this, matching kxFreeObjectLink, which does not count nil links
  // down.
  ++link_count;
  return link_controller->AddLink(AObject);
}

void kxFreeObjectLink(TkxObjectLink* ALink) {
  if (!ALink) return;
  // Must come before Free, since RemoveLink reads the link's Ref.
  if (link_controller) link_controller->RemoveLink(ALink);
  ALink->Free();
  if (--link_count == 0) FreeAndNil(link_controller);
}

void kxNilObjectLinks(TObject* AObject) {
  if (link_controller && AObject) link_controller->ClearLinks(AObject);
}
