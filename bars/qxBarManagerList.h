#pragma once
// The process-wide list of bar managers, in the order they were made. A manager is in it from
// its construction to its destruction.

#include <vector>

class TqxBarManager;

class TqxBarManagerList {
public:
  static int Count();
  static TqxBarManager* Items(int AIndex);
  static void Add(TqxBarManager* AManager);
  static void Remove(TqxBarManager* AManager);
};
