/*
 * Creates the application object before main, then runs it through plat::AppMain.
 */
#include "quenzapp.h"

CQuenzApp theApp;

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
