#include "bars/qxBarManagerList.h"

#include <algorithm>

namespace {

std::vector<TqxBarManager*>& managers() {
  static std::vector<TqxBarManager*> list;
  return list;
}

} // namespace

int TqxBarManagerList::Count() { return static_cast<int>(managers().size()); }

TqxBarManager* TqxBarManagerList::Items(int AIndex) { return managers()[AIndex]; }

void TqxBarManagerList::Add(TqxBarManager* AManager) { managers().push_back(AManager); }

void TqxBarManagerList::Remove(TqxBarManager* AManager) { std::erase(managers(), AManager); }
