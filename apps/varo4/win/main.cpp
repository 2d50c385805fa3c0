/*
 * Hands program start to plat::AppMain; theApp is constructed before main.
 */
#include "varo4app.h"

CVaro4App theApp;

int main(int argc, char** argv) {
  return plat::AppMain(argc, argv);
}
