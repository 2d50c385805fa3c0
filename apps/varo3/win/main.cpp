/*
 * Defines the global application object and passes main's arguments to plat::AppMain.
 */
#include "varo3app.h"

CVaro3App theApp;

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
