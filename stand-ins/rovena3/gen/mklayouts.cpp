// mklayouts <host folder>: writes the standard layouts into the folder
// (scripts: build/tools/mklayouts data/install/LAYOUT).
#include <cstdio>
#include <string>

#include "plat/paths.h"
#include "stdlayouts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mklayouts <folder>\n");
    return 2;
  }
  plat::SetDrive('Y', argv[1]);
  if (!rovena3::MakeStandardLayouts("Y:\\")) {
    fprintf(stderr, "mklayouts: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
