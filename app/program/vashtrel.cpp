// The program: the stream list window first, as the main window, then the settings window,
// which the list window shows when the operator asks for it.

#include "app/Program.h"
#include "platform/framework/Forms.h"

int main() {
  try {
    StartProgram();
  } catch (...) {
    // Nothing stands to run: the operator is told why, and the program ends.
    Application->HandleException(Application);
    return 1;
  }
  Application->Run();
  EndProgram();
  return 0;
}
