/*
 * Maps the Windows library calls onto dlopen, dlsym and dlclose. A full drive path is resolved
 * through plat::HostPath, while a bare name is looked for in the folder of the binary holding this
 * code. The handle given out is dlopen's own, merely cast, so GetProcAddress and FreeLibrary cast
 * it back. Failed loads and symbol look-ups set the last error; FreeLibrary does not.
 */
#include "plat/library.h"

#include <dlfcn.h>
#include <errno.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plat/module.h"
#include "plat/paths.h"

namespace {

// ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND, ERROR_INVALID_NAME as on Windows.
constexpr DWORD kModNotFound = 126;
constexpr DWORD kProcNotFound = 127;
constexpr DWORD kInvalidName = 123;

}  // namespace

namespace plat {

std::string LibraryFolder() {
  Dl_info info{};
  // Asks the loader which binary contains LoadLibrary's own address, so the result doesn't depend
  // on the working directory.
  if (dladdr(reinterpret_cast<const void*>(&LoadLibrary), &info) == 0 || !info.dli_fname) return "";
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace plat

namespace {
// A library named by its full suite path: the file itself, or for "X.dll" the file
// "libX.so" beside it; nothing else is looked for.
HMODULE LoadLibraryByPath(const char* path) {
  const std::string host = plat::HostPath(path);
  std::string tried = host;
  struct stat st{};
  if (!host.empty() && stat(host.c_str(), &st) != 0) {
    const size_t slash = host.rfind('/');
    // Without a slash, npos + 1 wraps to 0, so the whole name is the leaf.
    std::string leaf = host.substr(slash + 1);
    if (leaf.size() > 4 && strcasecmp(leaf.c_str() + leaf.size() - 4, ".dll") == 0) {
      leaf.resize(leaf.size() - 4);
      tried = host.substr(0, slash + 1) + "lib" + leaf + ".so";
      const std::string suiteForm = plat::SuitePath(tried);
      if (!suiteForm.empty()) tried = plat::HostPath(suiteForm);  // the name without regard to case
    }
  }
  // RTLD_NOW makes unresolved functions fail here rather than at their first call.
  void* so = !tried.empty() && stat(tried.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                 ? dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL)
                 : nullptr;
  if (!so) SetLastError(kModNotFound);
  return reinterpret_cast<HMODULE>(so);
}
}  // namespace

HMODULE LoadLibrary(const char* name) {
  const bool fullPath = name && std::isalpha((unsigned char)name[0]) && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
  if (fullPath) return LoadLibraryByPath(name);
  // "C:\x\Y.dll" has already gone by path; "C:Y.dll" still has its colon and is refused here.
  if (!name || !*name || std::strpbrk(name, "/\\:") || std::strstr(name, "..")) {
    SetLastError(kInvalidName);
    return nullptr;
  }
  std::string stem = name;
  size_t dot = stem.rfind('.');
  if (dot != std::string::npos) {
    std::string ext = stem.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Other endings stay in the stem: "A.DLL" gives libA.so, but "a.b" gives liba.b.so.
    if (ext == ".dll") stem.erase(dot);
  }
  const std::string path = plat::LibraryFolder() + "/lib" + stem + ".so";
  void* so = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!so) {
    // Names compare without regard to case, as on Windows: "UNLHA32" is libunlha32.so.
    std::string lower = stem;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != stem) so = dlopen((plat::LibraryFolder() + "/lib" + lower + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!so) {
    SetLastError(kModNotFound);
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(so);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) {
    SetLastError(kProcNotFound);
    return nullptr;
  }
  void* p = dlsym(reinterpret_cast<void*>(module), name);
  if (!p) SetLastError(kProcNotFound);
  return reinterpret_cast<FARPROC>(p);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  // dlopen counts its openings, so each successful load needs its own release before the library
  // can be unloaded.
  if (dlclose(reinterpret_cast<void*>(module)) != 0) {
    const char* why = dlerror();
    std::fprintf(stderr, "FreeLibrary: the library could not be released: %s\n", why ? why : "");
    return FALSE;
  }
  return TRUE;
}
