// Support of the fuzz targets (the fuzz configuration only, made by scripts/fuzz).
//
// Each process gets a private installation in a temporary folder: HOME, TMPDIR, the XDG folders,
// the window registry and the drive table (C: -> <tmp>/C) point into it, the suite's current
// folder is C:\, and the folder goes when the process ends. Readers that take a path read
// the fuzz input from a file there, written anew for each input (InputFile).
//
// Seeds: run with ULDRA_FUZZ_SEEDS=<folder>, a target that declares ULDRA_FUZZ_SEEDS(fn)
// calls fn(folder), which writes sample files with the suite's own writers and saves
// them there (SaveSeed / SaveSeedFile), and exits; scripts/fuzz does this before a
// target's first run.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "plat/library.h"
#include "plat/paths.h"

namespace uldra::fuzz {

// Host path of the private folder, made (with the environment around it) on first use.
inline const std::string& Root() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    // In $ULDRA_FUZZ_TMP (scripts/fuzz makes one and removes it with what crashed runs
    // leave), else in memory where the machine has it: the suite's writers sync every
    // file they replace.
    std::error_code ec;
    const char* given = std::getenv("ULDRA_FUZZ_TMP");
    fs::path base = given && *given                    ? fs::path(given)
                    : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
    // The folder's name holds the process id: what a process that crashed or was killed
    // left (its exit handler never ran) is removed by the next process that starts.
    for (const auto& entry : fs::directory_iterator(base, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("uldra-fuzz-", 0) != 0) continue;
      long pid = std::strtol(name.c_str() + 11, nullptr, 10);
      if (pid > 0 && kill((pid_t)pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
    std::string tmpl = (base / ("uldra-fuzz-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) std::abort();
    for (const char* sub : {"/C", "/home/.local/share", "/home/.local/state", "/home/.config", "/registry",
                            "/atoms", "/runtime", "/tmp"})
      fs::create_directories(tmpl + sub);
    fs::permissions(tmpl + "/runtime", fs::perms::owner_all, ec);
    setenv("XDG_RUNTIME_DIR", (tmpl + "/runtime").c_str(), 1);
    setenv("TMPDIR", (tmpl + "/tmp").c_str(), 1);  // the coders' scratch files too
    setenv("HOME", (tmpl + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (tmpl + "/home/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (tmpl + "/home/.local/state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmpl + "/home/.config").c_str(), 1);
    setenv("ULDRA_WINDOW_REGISTRY", (tmpl + "/registry").c_str(), 1);
    setenv("ULDRA_ATOM_DIR", (tmpl + "/atoms").c_str(), 1);
    setenv("ULDRA_DRIVES", ("C=" + tmpl + "/C").c_str(), 1);
    setenv("ULDRA_CWD", "C:\\", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "JST-9", 1);
    plat::ReloadDriveTable();  // the current folder C:\ (the host's stays, for the inputs named on the command line)
    static std::string forRemoval;
    forRemoval = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(forRemoval, ec);
    });
    return tmpl;
  }();
  return root;
}

// Loads the named suite libraries ("dralin500.dll") for the whole life of the process. The
// code under test loads and frees them as it goes, but libFuzzer keeps the coverage
// counters of every instrumented library it has seen: one unloaded again would leave them
// dangling and crash the fuzzer itself.
inline void KeepLoaded(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (!LoadLibrary(name)) std::fprintf(stderr, "fuzz: %s cannot be loaded (%s)\n", name, plat::LibraryFolder().c_str());
}

// Makes suitePath the suite's current folder; the host's current folder stays where it was.
inline void SetSuiteFolder(const char* suitePath) {
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  _chdir(suitePath);
  if (!ec) std::filesystem::current_path(here, ec);
}

// Writes bytes to the file of a suite path, making its folders.
inline void WriteSuiteFile(const std::string& suitePath, const void* data, size_t size) {
  Root();
  std::filesystem::path host = plat::HostPath(suitePath);
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// The whole file of a host path ("" when there is none).
inline std::string ReadHostFile(const std::string& host) {
  std::string bytes;
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// Writes bytes to a host path whose folder is there; nothing when it cannot be made.
inline void WriteHostFile(const std::string& host, const std::string& bytes) {
  if (FILE* f = std::fopen(host.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// The whole file of a suite path ("" when there is none).
inline std::string ReadSuiteFile(const std::string& suitePath) {
  Root();
  return ReadHostFile(plat::HostPath(suitePath));
}

// Defects known and being mended elsewhere are stepped around by the targets, so that a
// run goes on past them, unless ULDRA_FUZZ_ALL is set (scripts/fuzz --all-defects). Each
// step-around names its defect and goes once the defect is mended.
inline bool AllDefects() {
  static const bool all = std::getenv("ULDRA_FUZZ_ALL") != nullptr;
  return all;
}

// The fuzz input as the file suitePath (one file per process, rewritten for each input);
// returns the suite path.
inline const char* InputFile(const uint8_t* data, size_t size, const char* suitePath = "C:\\FUZZ\\input.bin") {
  WriteSuiteFile(suitePath, data, size);
  return suitePath;
}

// Seeds: a file named name in the seed folder with the given bytes, or with the bytes of
// the file at suitePath (written there by the suite's writers).
inline void SaveSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}
inline void SaveSeedFile(const std::string& folder, const std::string& name, const std::string& suitePath) {
  SaveSeed(folder, name, ReadSuiteFile(suitePath));
}

}  // namespace uldra::fuzz

// Declares the target's seed writer (void fn(const std::string& folder)) and sets up the
// private installation before the first input.
#define ULDRA_FUZZ_SEEDS(fn)                                  \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {        \
    uldra::fuzz::Root();                                      \
    if (const char* seeds = std::getenv("ULDRA_FUZZ_SEEDS")) { \
      fn(seeds);                                              \
      std::exit(0);                                           \
    }                                                         \
    return 0;                                                 \
  }
