#pragma once
// The program's start-up and shut-down: main() runs them around the message loop, and the tests
// that drive the windows run them too, so both start and end the program the same way.

#include "foundation/qxUnits.h"

// Every unit the program starts, in start-up order; they are finalized in reverse at exit.
const TqxUnitTable& ProgramUnits();

// The units (which chain their start-up procedures), the application object (whose Initialize
// runs those procedures, COM's first), the stream list window (the main window, which loads
// "stream.ipt"), then the settings window (which restores "config.ini" and sets the skin). The
// message loop is the caller's. When a step raises, what it had started is ended again and the
// error goes on.
void StartProgram();

// The settings window is destroyed first, its store writing "config.ini", then the list window;
// then the units are finalized. Does nothing more when the program was ended already.
void EndProgram();
