// The program: the stream list window first, as the main window, then the settings window,
// which the list window shows when the operator asks for it.

#include "app/Main.h"
#include "app/Unit1.h"

int main() {
  Application->Initialize();
  Application->CreateForm(frm_main);
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
