/*
 * Loads the entries of an input history into the caller's array; slots past the last line read
 * stay empty, whatever they held before.
 */
#include "edithist.h"

#include <cstdio>
#include <cstring>

#include "plat/files.h"

int ReadEditHistory(const std::string& path, std::string* out, int max) {
  for (int i = 0; i < max; ++i) out[i].clear();
  FILE* f = plat::fopen(path.c_str(), "r+");
  if (!f) return 0;
  int count = 0;
  char line[1024];
  while (count < max && std::fgets(line, sizeof line, f)) {
    size_t n = std::strlen(line);
    if (n && line[n - 1] == '\n') line[--n] = 0;
    out[count++] = line;
  }
  std::fclose(f);
  return count;
}
