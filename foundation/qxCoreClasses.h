#pragma once
// Small base classes most of the library derives from: an object answering interface queries
// without reference counting, persistents that remember their owner, a relay of free
// notifications and an intrusive doubly linked list.

#include "platform/framework/Component.h"

// Its lifetime belongs to its owner: _AddRef and _Release answer -1 and never free it.
class TkxIUnknownObject : public TObject, public IInterface {
  KX_CLASS(TkxIUnknownObject, TObject)
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }
};

class TkxInterfacedPersistent : public TInterfacedPersistent {
  KX_CLASS(TkxInterfacedPersistent, TInterfacedPersistent)
  using TCreateArgs = std::tuple<TPersistent*>;
  explicit TkxInterfacedPersistent(TPersistent* AOwner) : FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }

protected:
  TPersistent* FOwner;
};
using TkxInterfacedPersistentClass = TClassOf<TkxInterfacedPersistent>;

class TkxOwnedPersistent : public TPersistent {
  KX_CLASS(TkxOwnedPersistent, TPersistent)
  using TCreateArgs = std::tuple<TPersistent*>;
  explicit TkxOwnedPersistent(TPersistent* AOwner) : FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  // A source of this class (or a descendant) is copied by CopyFrom; others as the framework does.
  void Assign(TPersistent* ASource) override;

protected:
  virtual void CopyFrom(TPersistent*) {}
  TPersistent* FOwner;
};
using TkxOwnedPersistentClass = TClassOf<TkxOwnedPersistent>;

using TkxFreeNotificationEvent = TMethodEvent<TComponent*>;

// Tells its handler when any of the components it watches is freed.
class TkxFreeNotificator : public TComponent {
  KX_CLASS(TkxFreeNotificator, TComponent)
  using TComponent::TComponent;
  void AddSender(TComponent* ASender);
  void RemoveSender(TComponent* ASender);
  const TkxFreeNotificationEvent& GetOnFreeNotification() const { return FOnFreeNotification; }
  void SetOnFreeNotification(const TkxFreeNotificationEvent& AValue) { FOnFreeNotification = AValue; }

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  TkxFreeNotificationEvent FOnFreeNotification;
};

class TkxDoublyLinkedObject : public TObject {
  KX_CLASS(TkxDoublyLinkedObject, TObject)
  TkxDoublyLinkedObject* GetPrev() const { return FPrev; }
  TkxDoublyLinkedObject* GetNext() const { return FNext; }
  void SetPrev(TkxDoublyLinkedObject* AValue) { FPrev = AValue; }
  void SetNext(TkxDoublyLinkedObject* AValue) { FNext = AValue; }

private:
  TkxDoublyLinkedObject* FPrev = nullptr;
  TkxDoublyLinkedObject* FNext = nullptr;
};
using TkxDoublyLinkedObjectClass = TClassOf<TkxDoublyLinkedObject>;

// Only the tail is kept: First and Count walk the list.
class TkxDoublyLinkedObjectList : public TObject {
  KX_CLASS(TkxDoublyLinkedObjectList, TObject)
  TkxDoublyLinkedObjectList() = default;
  ~TkxDoublyLinkedObjectList() override;

  virtual TkxDoublyLinkedObject* Add();
  // Unlinks the node from its neighbours; the node itself keeps its links and stays alive.
  virtual void Delete(TkxDoublyLinkedObject* ALinkedObject);
  virtual void Remove(TkxDoublyLinkedObject*& ALinkedObject);
  void InsertBefore(TkxDoublyLinkedObject* ADestination, TkxDoublyLinkedObject* ASource);
  void InsertAfter(TkxDoublyLinkedObject* ADestination, TkxDoublyLinkedObject* ASource);
  void Clear();
  TkxDoublyLinkedObject* GetFirst() const;
  TkxDoublyLinkedObject* GetLast() const { return FLast; }
  int GetCount() const;

protected:
  virtual TkxDoublyLinkedObject* NewLinkedObject();
  virtual TkxDoublyLinkedObjectClass LinkedObjectClass();

private:
  TkxDoublyLinkedObject* FLast = nullptr;
};
