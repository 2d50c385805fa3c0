/*
 * Constructs the application object before main hands control to plat::AppMain.
 */
#include "startapp.h"

CStartApp theApp;

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
