#pragma once
// The bars of a manager, in their order. They are components of the manager's form, so that
// they are stored with it, and are named after the manager.

#include "bars/qxBarBar.h"
#include "foundation/kxClassesComponents.h"

class TqxBarManager;

class TqxBars : public TkxComponentCollection {
  KX_CLASS(TqxBars, TkxComponentCollection)
  explicit TqxBars(TqxBarManager* ABarManager);

  TqxBar* Add() { return static_cast<TqxBar*>(TkxComponentCollection::Add()); }
  TqxBar* Insert(int AIndex) { return static_cast<TqxBar*>(TkxComponentCollection::Insert(AIndex)); }
  TqxBar* BarAt(int AIndex) const { return static_cast<TqxBar*>(GetItem(AIndex)); }
  TqxBarManager* GetBarManager() const { return FBarManager; }
  // Whether a bar is being moved with the mouse.
  bool IsMoving() const { return false; }

protected:
  // The manager's name, "Bar" and the first number no bar has.
  void SetItemName(TkxComponentCollectionItem* AItem) override;

private:
  TqxBarManager* FBarManager;
};
