/*
 * Recognises a conditions document by its head: eleven bytes are requested, but ten are enough to
 * match.
 */
#include "prnjouken.h"

#include <cstdio>
#include <cstring>

#include "plat/files.h"

int IsJoukenDocument(const char* path) {
  FILE* f = plat::fopen(path, "rb");
  if (!f) return 0;
  char head[11] = {};
  size_t got = std::fread(head, 1, 11, f);
  std::fclose(f);
  return got >= 10 && std::memcmp(head, "PRASKOVELD", 10) == 0 ? 1 : 0;
}
