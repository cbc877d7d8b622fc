#pragma once
// A bar manager's category names, in order. Items refer to categories by index.

#include "platform/framework/StringList.h"

class TqxBarManager;

class TqxBarManagerCategories : public TStringList {
  KX_CLASS(TqxBarManagerCategories, TStringList)
  // A manager that is not being loaded from a stream starts with the translated "Default".
  explicit TqxBarManagerCategories(TqxBarManager* AOwner);
  bool IndexInRange(int AIndex) const { return AIndex >= 0 && AIndex < GetCount(); }

private:
  TqxBarManager* FOwner;
};
