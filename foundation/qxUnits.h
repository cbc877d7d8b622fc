#pragma once
// Unit start-up and shut-down. Each library unit that needs work at start-up describes itself
// with a TqxUnit; the program's main (and a test fixture) runs a table of units in start-up order
// and, at exit, finalizes them in reverse. Nothing here runs from static constructors, so the
// order is exactly the table's.
//
// A layer lists its units in start-up order in one table (the foundation's is below); the
// program's table interleaves the layers' units in the order the program starts them.

#include <cstddef>
#include <initializer_list>
#include <vector>

struct TqxUnit {
  const char16_t* Name;
  void (*Initialization)(); // either may be null
  void (*Finalization)();
};
using TqxUnitTable = std::vector<const TqxUnit*>;

// Initializes each unit of the table that is not started yet, in order. When an initialization
// raises, the units started by this call are finalized (last first) and the exception goes on.
void qxStartUnits(const TqxUnitTable& AUnits);
// Finalizes the started units, last started first, until only AKeep of them remain. Every
// finalization runs even when one raises; the first exception is raised again at the end.
void qxStopUnits(std::size_t AKeep = 0);
bool qxUnitStarted(const TqxUnit* AUnit);
std::size_t qxStartedUnitCount();
// The started units, first started first.
const TqxUnitTable& qxStartedUnits();

// Starts a table for the lifetime of a scope (a program's main, a test fixture) and stops the
// units it started when it ends.
class TqxUnitsScope {
public:
  explicit TqxUnitsScope(const TqxUnitTable& AUnits);
  ~TqxUnitsScope();
  TqxUnitsScope(const TqxUnitsScope&) = delete;
  TqxUnitsScope& operator=(const TqxUnitsScope&) = delete;

private:
  std::size_t FKeep;
};

// The foundation's units.
extern const TqxUnit qxCoreUnit;         // platform flags; frees the loader and the string repository
extern const TqxUnit kxGeometryUnit;     // TkxRect for streaming by class name
extern const TqxUnit kxLibraryStrsUnit;  // product "StravoLibrary"
extern const TqxUnit kxFilterConstsUnit; // product "StravoDataFilter"

// Declared with their own units: kxClassesUnit (kxClassesTimer.h), qxUxThemeUnit, qxThemeManagerUnit,
// qxOffice11Unit, kxGraphicsUnit, kxDrawTextUtilsUnit, qxGDIPlusAPIUnit, qxGDIPlusClassesUnit, kxDWMApiUnit,
// kxDateUtilsUnit, kxFormatsUnit, qxHooksUnit and qxFadingUnit.

// The foundation's units in their start-up order. The filter constants come last: the program
// starts them after the editors' products.
const TqxUnitTable& qxFoundationUnits();
