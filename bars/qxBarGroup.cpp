/*
 * Keeps an ordered list of bar components and passes the group's enabled and visible state on to
 * them through the manager, inside one update block. Membership is streamed as component names
 * rather than references. While loading, ReadItems only collects the names, and Loaded turns them
 * into members once the components can be found by name. Both the streaming path and direct calls
 * end in Add, which keeps the nesting of groups free of cycles.
 */
#include "bars/qxBarGroup.h"

#include "bars/qxBarDesignController.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarStrs.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Filer.h"

KX_CLASS_INFO(TqxBarGroup) {
  C.Property(u"Enabled", &TqxBarGroup::GetEnabled, &TqxBarGroup::SetEnabled).Default(true);
  C.Property(u"Visible", &TqxBarGroup::GetVisible, &TqxBarGroup::SetVisible).Default(ivAlways);
}

TqxBarGroup::TqxBarGroup(TComponent* AOwner)
    : TqxBarComponent(AOwner), FItems(std::make_unique<TqxBarComponentList>()) {}

TqxBarGroup::~TqxBarGroup() = default;

// Searches depth first, descending into member groups. The recursion ends because Add refuses to
// close a cycle.
bool TqxBarGroup::Contains(TqxBarComponent* AItem) const {
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarComponent* member = GetItem(i);
    if (member == AItem) return true;
    if (auto* group = dynamic_cast<TqxBarGroup*>(member); group != nullptr && group->Contains(AItem))
      return true;
  }
  return false;
}

void TqxBarGroup::Add(TqxBarComponent* AItem) {
  if (AItem == nullptr || IndexOf(AItem) >= 0) return;
  // The test must come before the insertion. If A holds B and B holds C, then C.Add(A) raises,
  // because A.Contains(C) finds C through B.
  if (auto* group = dynamic_cast<TqxBarGroup*>(AItem);
      group != nullptr && (group == this || group->Contains(this)))
    throw EqxException(kxTranslatedResString(&qxSBAR_RECURSIVEGROUPS));
  FItems->Add(AItem);
}

int TqxBarGroup::GetIndex() const {
  return FBarManager != nullptr ? FBarManager->GetGroups()->IndexOf(const_cast<TqxBarGroup*>(this)) : -1;
}

void TqxBarGroup::SetIndex(int AValue) {
  int index = GetIndex();
  // An index of 0 or more also proves that FBarManager is set, since GetIndex gives -1 without a
  // manager.
  if (index >= 0 && index != AValue) FBarManager->GetGroups()->Move(index, AValue);
}

// A member group's setters are virtual and come back here, so a change reaches nested groups too,
// with their update blocks nested in this one. During loading only the group's own value is set,
// which leaves the members with the state they were streamed with.
void TqxBarGroup::ApplyToMembers(const std::function<void(TqxBarComponent*)>& AApply) {
  if (FBarManager == nullptr || GetComponentState().Contains(csLoading) ||
      GetComponentState().Contains(csDestroying))
    return;
  FBarManager->BeginUpdate();
  try {
    for (int i = 0; i < GetCount(); ++i) AApply(GetItem(i));
  } catch (...) {
    // EndUpdate has to match BeginUpdate even when a member's setter throws, or the manager would
    // stay locked.
    FBarManager->EndUpdate();
    throw;
  }
  FBarManager->EndUpdate();
}

void TqxBarGroup::SetEnabled(bool AValue) {
  TqxBarComponent::SetEnabled(AValue);
  // The quick-customization popup of a toolbar lists working copies of its links; its members
  // wait until it is closed.
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance();
      controller != nullptr && controller->GetQuickControl() != nullptr)
    return;
  ApplyToMembers([AValue](TqxBarComponent* AMember) { AMember->SetEnabled(AValue); });
}

void TqxBarGroup::SetVisible(TqxBarItemVisible AValue) {
  TqxBarComponent::SetVisible(AValue);
  ApplyToMembers([AValue](TqxBarComponent* AMember) { AMember->SetVisible(AValue); });
}

void TqxBarGroup::SetName(const String& ANewName) {
  TqxBarComponent::SetName(ANewName);
  // Lists that show the group by name refresh it.
  Changed(false);
}

TComponent* TqxBarGroup::GetParentComponent() { return FBarManager; }

bool TqxBarGroup::HasParent() { return FBarManager != nullptr; }

void TqxBarGroup::SetParentComponent(TComponent* AParent) {
  TqxBarComponent::SetParentComponent(AParent);
  if (auto* manager = dynamic_cast<TqxBarManager*>(AParent)) {
    manager->GetGroups()->Add(this);
    SetBarManager(manager);
  }
}

std::vector<String> TqxBarGroup::ItemNames() const {
  std::vector<String> names;
  if (FItemsNames != nullptr) {
    for (int i = 0; i < FItemsNames->GetCount(); ++i) names.push_back(FItemsNames->Get(i));
  } else {
    for (int i = 0; i < GetCount(); ++i) names.push_back(GetItem(i)->GetName());
  }
  return names;
}

// The order counts: the same members in another sequence make the group differ from its ancestor,
// so Items is written.
bool TqxBarGroup::SameItems(TqxBarGroup* AAncestor) const { return ItemNames() == AAncestor->ItemNames(); }

void TqxBarGroup::DefineProperties(TFiler* AFiler) {
  TqxBarComponent::DefineProperties(AFiler);
  auto* ancestor = dynamic_cast<TqxBarGroup*>(AFiler->GetAncestor());
  AFiler->DefineProperty(u"Items", TReaderProc(this, &TqxBarGroup::ReadItems),
                         TWriterProc(this, &TqxBarGroup::WriteItems),
                         ancestor == nullptr || !SameItems(ancestor));
}

void TqxBarGroup::AddByName(const String& AName) {
  // Names are looked up among the components of the manager's owner, and among those of the
  // group's own owner while it has no manager.
  TComponent* owner = FBarManager != nullptr ? FBarManager->GetOwner() : GetOwner();
  if (owner == nullptr) return;
  // Names of components that are gone, or are no bar components, are passed over.
  if (auto* item = dynamic_cast<TqxBarComponent*>(owner->FindComponent(AName))) Add(item);
}

void TqxBarGroup::ReadItems(TReader* AReader) {
  const bool loading = GetComponentState().Contains(csLoading);
  if (loading) {
    if (FItemsNames == nullptr) FItemsNames = std::make_unique<TStringList>();
    // A later list replaces the names read before it, so a descendant form's Items overrides its
    // ancestor's instead of adding to it.
    FItemsNames->Clear();
  } else {
    FItems->Clear();
  }
  AReader->ReadListBegin();
  while (!AReader->EndOfList()) {
    String name = AReader->ReadString();
    if (loading)
      FItemsNames->Add(name);
    else
      AddByName(name);
  }
  AReader->ReadListEnd();
}

void TqxBarGroup::WriteItems(TWriter* AWriter) {
  AWriter->WriteListBegin();
  for (const String& name : ItemNames()) AWriter->WriteString(name);
  AWriter->WriteListEnd();
}

void TqxBarGroup::Loaded() {
  TqxBarComponent::Loaded();
  if (FItemsNames == nullptr) return;
  // Moving the list out leaves FItemsNames null, so from here on ItemNames reports the real
  // members and not the pending names.
  std::unique_ptr<TStringList> names = std::move(FItemsNames);
  for (int i = 0; i < names->GetCount(); ++i) AddByName(names->Get(i));
}
