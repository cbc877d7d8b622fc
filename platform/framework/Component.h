#pragma once
// TComponent: owned objects with names. An owner frees what it owns; other references are kept
// valid by free notifications. Free a component with Free() (or FreeAndNil), which runs its
// notifications while the whole object is still alive.

#include <cstdint>
#include <vector>

#include "platform/framework/Events.h"
#include "platform/framework/Persistent.h"

enum TOperation { opInsert, opRemove };
KX_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
        csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance);
using TComponentState = TSet<TComponentStateItem>;
KX_ENUM(TComponentStyleItem, csInheritable, csCheckPropAvail, csSubComponent, csTransient);
using TComponentStyle = TSet<TComponentStyleItem>;

class TComponent;
class TBasicAction;
using TGetChildProc = TMethodEvent<TComponent*>;

// The form designer of a root component being designed: it is told when something on it changed,
// so that the design can be saved again.
class IDesignerNotify {
public:
  virtual void Modified() = 0;

protected:
  ~IDesignerNotify() = default;
};

class TComponent : public TPersistent, public IInterface {
  KX_CLASS(TComponent, TPersistent)
  using TCreateArgs = std::tuple<TComponent*>;

  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  void BeforeDestruction() override;

  TComponent* GetOwner() override { return FOwner; }
  const String& GetName() const { return FName; }
  virtual void SetName(const String& ANewName);
  std::intptr_t GetTag() const { return FTag; }
  void SetTag(std::intptr_t AValue) { FTag = AValue; }
  // Where a designer placed a component that is not a control: left in the low word, top in the
  // high one.
  std::int32_t GetDesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(std::int32_t AValue) { FDesignInfo = AValue; }
  TComponentState GetComponentState() const { return FComponentState; }
  TComponentStyle GetComponentStyle() const { return FComponentStyle; }
  String GetNamePath() override { return FName; }

  // Owned components, in the order they were inserted.
  int GetComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* GetComponent(int AIndex) const;
  int GetComponentIndex() const;
  void SetComponentIndex(int AValue);
  // The owned component of that name (compared without case), or null.
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  void Destroying();

  // AComponent is told (Notification opRemove) when this component is freed, and the other way.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  virtual void Notification(TComponent* AComponent, TOperation AOperation);

  virtual void Loaded();
  virtual void Updating();
  virtual void Updated();
  virtual void ReadState(TReader* AReader);
  virtual void WriteState(TWriter* AWriter);
  virtual void GetChildren(TGetChildProc AProc, TComponent* ARoot);
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent*, int) {}
  virtual TComponent* GetParentComponent() { return nullptr; }
  virtual bool HasParent() { return false; }
  virtual void SetParentComponent(TComponent*) {}
  virtual void ValidateRename(TComponent* AComponent, const String& ACurName, const String& ANewName);
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void ValidateInsert(TComponent*) {}
  // A target-based action that handles this component runs (or updates) on it: True then.
  virtual bool ExecuteAction(TBasicAction* AAction);
  virtual bool UpdateAction(TBasicAction* AAction);
  // The designer of the root of the design the component belongs to: the component itself or its
  // nearest owner that holds one; nil when none does (always at run time).
  IDesignerNotify* FindRootDesigner();
  // The designer this component holds as a root (a form has one while it is designed).
  virtual IDesignerNotify* GetDesigner() { return nullptr; }

  void SetDesigning(bool AValue, bool ASetChildren = true);
  void SetAncestor(bool AValue);
  void SetInline(bool AValue);
  void SetSubComponent(bool AIsSubComponent);
  // The reader's and writer's bracket flags.
  void IncludeState(TComponentStateItem AItem) { FComponentState.Include(AItem); }
  void ExcludeState(TComponentStateItem AItem) { FComponentState.Exclude(AItem); }

  // Components answer interface queries but are not counted: their owner decides their lifetime.
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }

protected:
  virtual void ChangeName(const String& ANewName) { FName = ANewName; }

private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();

  TComponent* FOwner = nullptr;
  String FName;
  std::intptr_t FTag = 0;
  std::int32_t FDesignInfo = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle = {csInheritable};
  bool FOwnerNotified = false;
};
using TComponentClass = TClassOf<TComponent>;

namespace detail {
// Tells whether a component outlived a call that may free it (a user's event handler may free its
// control or the whole form): the watch reads dead from the moment the component's destructor runs.
// Watches live on the stack of one thread.
class component_watch {
public:
  explicit component_watch(const TComponent* AComponent);
  ~component_watch();
  component_watch(const component_watch&) = delete;
  component_watch& operator=(const component_watch&) = delete;
  bool alive() const { return FComponent != nullptr; }

private:
  friend class ::TComponent;
  const TComponent* FComponent;
  component_watch* FPrevious;
  component_watch* FNext = nullptr;
};
} // namespace detail

// A component name: a letter or "_", then letters, digits and "_".
bool IsValidIdent(StringView AIdent, bool AAllowDots = false);
