#pragma once
// TPersistent: objects that can be assigned to each other and stream their published state.

#include "platform/framework/Interfaces.h"
#include "platform/framework/TypInfo.h"

class TFiler;
class TReader;
class TWriter;

class TPersistent : public TObject {
  KX_CLASS(TPersistent, TObject)
  // Copies Source into this object: Source->AssignTo(this) unless a descendant knows Source.
  virtual void Assign(TPersistent* ASource);
  // "Owner.Property" path used in messages and by designers.
  virtual String GetNamePath();
  // The object this one belongs to in the streaming and naming sense (null here).
  virtual TPersistent* GetOwner() { return nullptr; }

protected:
  virtual void AssignTo(TPersistent* ADest);
  // Extra stored data besides the published properties (DefineProperty, DefineBinaryProperty).
  virtual void DefineProperties(TFiler*) {}
  // "Cannot assign a %s to a %s".
  [[noreturn]] void AssignError(TPersistent* ASource);

  friend class TFiler;
  friend class TReader;
  friend class TWriter;
};
using TPersistentClass = TClassOf<TPersistent>;

// A persistent that answers interface queries; reference counting goes to its owner's interface
// (uncounted, -1, when it has none), so its lifetime stays with its owner.
class TInterfacedPersistent : public TPersistent, public IInterface {
  KX_CLASS(TInterfacedPersistent, TPersistent)
  void AfterConstruction() override;
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;
  int _AddRef() override;
  int _Release() override;

private:
  IInterface* FOwnerInterface = nullptr;
};
