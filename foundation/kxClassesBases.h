#pragma once
// The bases of the library's non-visual components, and weak object links: references that
// become nil when their target is destroyed, so that code calling out to handlers can tell
// whether its object survived.

#include "platform/framework/Filer.h"
#include "platform/framework/Lists.h"

class TkxComponent : public TComponent {
  KX_CLASS(TkxComponent, TComponent)
  using TComponent::TComponent;
  // Every weak link to the component reads nil from here on.
  ~TkxComponent() override;
  // Descendants see IsDestroying during their whole destruction.
  void BeforeDestruction() override;
  void Loaded() override;

  bool IsDesigning() const { return GetComponentState().Contains(csDesigning); }
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }

protected:
  // The components this one refers to, which the form designer must keep referenced.
  virtual void GetFakeComponentLinks(TList*) {}
  void UpdateFakeLinks();

private:
  TComponent* FFakeComponentLink1 = nullptr;
  TComponent* FFakeComponentLink2 = nullptr;
  TComponent* FFakeComponentLink3 = nullptr;
};

// Remembers the screen resolution it was designed at and rescales itself when loaded on a screen
// of another resolution.
class TkxScalableComponent : public TkxComponent {
  KX_CLASS(TkxScalableComponent, TkxComponent)
  explicit TkxScalableComponent(TComponent* AOwner);
  void Loaded() override;
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  bool GetScalable() const { return FScalable; }
  void SetScalable(bool AValue) { FScalable = AValue; }

protected:
  void DefineProperties(TFiler* AFiler) override;
  virtual void RescaleToDPI(int /*M*/, int /*D*/) {}
  int FPixelsPerInch;
  bool FScalable = true;

private:
  void ReadPixelsPerInch(TReader* AReader);
  void WritePixelsPerInch(TWriter* AWriter);
};

class TkxObjectLink : public TObject {
  KX_CLASS(TkxObjectLink, TObject)
  TObject* Ref = nullptr;
};

class TkxObjectLinkController : public TObject {
  KX_CLASS(TkxObjectLinkController, TObject)
  TkxObjectLinkController();
  ~TkxObjectLinkController() override;
  TkxObjectLink* AddLink(TObject* AObject);
  void RemoveLink(TkxObjectLink* ALink);
  // Every link to AObject reads nil and leaves the list; the links stay with their holders.
  void ClearLinks(TObject* AObject);

private:
  TList* FLinks;
};

// Nil for a nil object.
TkxObjectLink* kxNewObjectLink(TObject* AObject);
// Frees the link (nil is ignored); the last link freed takes the controller with it.
void kxFreeObjectLink(TkxObjectLink* ALink);
void kxNilObjectLinks(TObject* AObject);

namespace detail {
// A weak link held for a scope: whether the object outlived a call that may free it, such as a
// user's event handler. The object must clear its links when destroyed (kxNilObjectLinks).
class object_watch {
public:
  explicit object_watch(TObject* AObject) : FLink(kxNewObjectLink(AObject)) {}
  ~object_watch() { kxFreeObjectLink(FLink); }
  object_watch(const object_watch&) = delete;
  object_watch& operator=(const object_watch&) = delete;
  bool alive() const { return FLink && FLink->Ref; }

private:
  TkxObjectLink* FLink;
};
} // namespace detail
