/*
 * Constructs the application object before main enters plat::AppMain.
 */
#include "varo5app.h"

CVaro5App theApp;

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
