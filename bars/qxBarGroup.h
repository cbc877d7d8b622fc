#pragma once
// Items and other groups gathered under one name: enabling or showing the group enables or shows
// all its members at once. A group never contains itself, at any depth.

#include <functional>
#include <memory>

#include "bars/qxBarComponentList.h"
#include "platform/framework/StringList.h"

class TqxBarGroup : public TqxBarComponent {
  KX_CLASS(TqxBarGroup, TqxBarComponent)
  explicit TqxBarGroup(TComponent* AOwner);
  ~TqxBarGroup() override;

  int GetCount() const { return FItems->GetCount(); }
  TqxBarComponent* GetItem(int AIndex) const { return FItems->GetItem(AIndex); }
  TqxBarComponentList* GetItems() const { return FItems.get(); }
  // Nil and members already present are ignored; a group that is this one or contains it raises.
  void Add(TqxBarComponent* AItem);
  void Delete(int AIndex) { FItems->Delete(AIndex); }
  int IndexOf(TqxBarComponent* AItem) const { return FItems->IndexOf(AItem); }
  void Move(int AFromIndex, int AToIndex) { FItems->Move(AFromIndex, AToIndex); }
  void Remove(TqxBarComponent* AItem) { FItems->Remove(AItem); }
  // AItem is a member of this group or of one of its member groups.
  bool Contains(TqxBarComponent* AItem) const;

  // The position in the manager's groups.
  int GetIndex() const;
  void SetIndex(int AValue);
  void SetEnabled(bool AValue) override;
  void SetVisible(TqxBarItemVisible AValue) override;
  void SetName(const String& ANewName) override;

  TComponent* GetParentComponent() override;
  bool HasParent() override;
  void SetParentComponent(TComponent* AParent) override;

protected:
  void DefineProperties(TFiler* AFiler) override;
  void Loaded() override;

private:
  bool SameItems(TqxBarGroup* AAncestor) const;
  void ReadItems(TReader* AReader);
  void WriteItems(TWriter* AWriter);
  // The names to write: the pending ones while an inherited form streams, else the members'.
  std::vector<String> ItemNames() const;
  void AddByName(const String& AName);
  // Every member, inside one update block of the manager; not while loading or destroying.
  void ApplyToMembers(const std::function<void(TqxBarComponent*)>& AApply);

  std::unique_ptr<TqxBarComponentList> FItems;
  std::unique_ptr<TStringList> FItemsNames;
};
