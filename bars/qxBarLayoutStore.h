#pragma once
// The user's bar layout in a store: which toolbars exist, where they lie, which commands they
// hold and how the user changed them, and the usage data of personalized menus. The registry, an
// INI file and a stream of INI text are written and read by the same code (qxBarLayoutStore.cpp
// holds it, for the manager, its bars and their link lists).

#include "bars/qxBarRoutines.h"
#include "platform/rtl/String.h"

class TCustomIniFile;

// What the manager's read and write handlers receive: other components keep their own keys in
// the same store, in sections that begin with BaseSection.
struct TqxBarIniFileEventData {
  TCustomIniFile* IniFile = nullptr;
  TqxBarStoringKind StoringKind = skIni;
  String BaseSection;
  String Delimiter;
};
