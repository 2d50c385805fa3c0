/*
 * Builds the global application object before main passes the arguments to plat::AppMain.
 */
#include "morvelwin.h"

CMorvelApp theApp;

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
