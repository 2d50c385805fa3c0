/*
 * Hands control to plat::AppMain; theApp is already constructed when main starts.
 */
#include "updatewin.h"

CUpDateApp theApp;

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
