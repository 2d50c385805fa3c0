// Writes the drawing templates into a folder: mkcadtemplates <host folder>.
#include <cstdio>
#include <string>

#include "cadlink/cadtemplates.h"
#include "plat/paths.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mkcadtemplates <folder>\n");
    return 2;
  }
  const std::string folder = plat::SuitePath(argv[1]);
  const int n = WriteCadTemplates(folder.c_str());
  if (n != 56) {
    fprintf(stderr, "mkcadtemplates: %d of 56 written\n", n);
    return 1;
  }
  return 0;
}
