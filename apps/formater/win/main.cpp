/*
 * Builds the application object before main runs, then hands control to plat::AppMain.
 */
#include "formaterapp.h"

CFormaterApp theApp;

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
