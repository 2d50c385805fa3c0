// A removable disk as slow as a real one, for a test that must click while a program writes
// onto it: put before the C library (LD_PRELOAD) in a program the test starts, it writes the
// streams open on files below the folder $ULDRA_TEST_SLOW_MEDIUM names ("<bytes a second>:
// <host folder>") no faster than that. Built in the tests' library folder, never installed.
#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

struct Medium {
  long long speed = 0;  // bytes a second; 0: no slow medium
  std::string folder;   // its real host path, ending with '/'
};

Medium Named() {
  Medium m;
  const char* v = std::getenv("ULDRA_TEST_SLOW_MEDIUM");
  if (!v) return m;
  char* end = nullptr;
  const long long speed = std::strtoll(v, &end, 10);
  char real[PATH_MAX];
  if (speed <= 0 || !end || *end != ':' || !realpath(end + 1, real)) return m;
  m.speed = speed;
  m.folder = std::string(real) + "/";
  return m;
}

bool OnTheMedium(FILE* f, const Medium& m) {
  const int fd = fileno(f);
  if (fd < 0) return false;
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
  return n > 0 && std::string(path, (size_t)n).compare(0, m.folder.size(), m.folder) == 0;
}

}  // namespace

extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
  using Fn = size_t (*)(const void*, size_t, size_t, FILE*);
  static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fwrite"));
  static const Medium medium = Named();
  const unsigned long long bytes = (unsigned long long)size * count;
  if (medium.speed > 0 && bytes > 0 && OnTheMedium(f, medium))
    usleep((useconds_t)(bytes * 1000000ULL / (unsigned long long)medium.speed));
  return next(data, size, count, f);
}
