#pragma once
// The base of a bar manager's small option objects; the designer names them after the manager.

#include "platform/framework/Persistent.h"

class TqxBarManager;

class TqxBarPersistent : public TPersistent {
  KX_CLASS(TqxBarPersistent, TPersistent)
  using TCreateArgs = std::tuple<TqxBarManager*>;
  explicit TqxBarPersistent(TqxBarManager* ABarManager) : FBarManager(ABarManager) {}
  TqxBarManager* GetBarManager() const { return FBarManager; }
  TPersistent* GetOwner() override;

protected:
  TqxBarManager* FBarManager;
};
