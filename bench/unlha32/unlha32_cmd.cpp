// One archiver command line run as a program of its own, so that the bench times the whole
// process (start, work, end) the same way as lhasa's and gzip's. The arguments are joined
// into the command line; the answer is the exit status (0 or 1), the message goes to stderr.
#include <cstdio>
#include <string>

#include "unlha32/unlha32.h"

int main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  char out[1024] = {};
  const int rc = ArcCommand(nullptr, line.c_str(), out, sizeof out);
  if (rc != 0) std::fprintf(stderr, "%s\n", out);
  return rc == 0 ? 0 : 1;
}
