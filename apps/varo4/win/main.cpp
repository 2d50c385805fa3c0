#include "seams.h"
#include "varo4app.h"
#include "view_print.h"

CVaro4App theApp;

int main(int argc, char** argv) {
  SetPrintHook(&RunMituPrnDialog);   // the print command opens the print dialog
  return plat::AppMain(argc, argv);
}
