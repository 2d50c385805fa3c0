// A save onto a disk that holds anything: its index and the first volume of an older split
// set (whose stamp the save reads) come from the input, and any of the set's names may be
// a link to a file off the disk. Whatever the disk holds, the file a link points at stays
// as it was, and a save that says it succeeded is listed in the index.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "index.h"
#include "nolvik3/nolvik3.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "tirnel3/startup.h"

namespace fs = std::filesystem;

namespace {

void WriteHost(const std::string& host, const std::string& bytes) { uldra::fuzz::WriteHostFile(host, bytes); }
std::string ReadHost(const std::string& host) { return uldra::fuzz::ReadHostFile(host); }

}  // namespace

namespace {

struct Disk {
  std::string folder, outside, secret;
};

const Disk& Setup() {
  static const Disk disk = [] {
    Disk d;
    d.folder = uldra::fuzz::Root() + "/floppy";
    d.outside = uldra::fuzz::Root() + "/outside";
    d.secret = "the user's own file";
    fs::create_directories(d.folder);
    fs::create_directories(d.outside);
    plat::SetDrive('A', d.folder, true);
    // One staged file that does not shrink much in the archive, so that a small disk
    // takes the set in several volumes.
    const std::string staging = std::string((const char*)GetWorkDrv()) + FD_STAGING_FOLDER;
    std::string bytes;
    uint32_t x = 12345;
    for (int i = 0; i < 3000; ++i) {
      x = x * 1103515245u + 12345u;
      bytes.push_back(static_cast<char>(x >> 24));
    }
    uldra::fuzz::WriteSuiteFile(staging + "0307.hik", bytes.data(), bytes.size());
    return d;
  }();
  return disk;
}

int g_prompts = 0;

// An input: the flags, the index's length in two bytes, the index, the older set's first
// volume.
std::string Input(uint8_t flags, const std::string& index, const std::string& volume) {
  return std::string(1, (char)flags) + (char)(index.size() >> 8) + (char)(index.size() & 0xFF) + index + volume;
}

// Indexes as the library writes them: the set the save writes (split in two and whole)
// beside others, and the stamp of its older first volume.
void Seeds(const std::string& folder) {
  const Disk& disk = Setup();
  const std::string info(kFdSaveInfoSize, ' ');
  auto entry = [&](int program, int level, const char* name, int volumes) {
    nolvik::SetEntry e;
    e.program = program;
    e.level = level;
    e.name = name;
    e.date = "2026/12/14";
    e.comment = "fuzz";
    e.stem = std::string(name) + "-1";
    e.volumes = volumes;
    e.info = info;
    return e;
  };
  const std::vector<std::vector<nolvik::SetEntry>> indexes = {
      {entry(1, 3, "fz", 2), entry(1, 1, "2006", 1)}, {entry(1, 3, "fz", 1)}, {entry(2, 3, "fz", 3), entry(1, 2, "g", 1)}};
  const std::string volume = "20261214101010" + std::string(600, 'v');
  int n = 0;
  for (const auto& sets : indexes) {
    if (!nolvik::WriteIndex("A:\\", sets)) continue;
    const std::string index = ReadHost(disk.folder + "/" + nolvik::kIndexName);
    ++n;
    uldra::fuzz::SaveSeed(folder, "small-" + std::to_string(n), Input(1, index, volume));
    uldra::fuzz::SaveSeed(folder, "large-" + std::to_string(n), Input(0, index, volume));
  }
  uldra::fuzz::SaveSeed(folder, "linked-index", Input(1 | 2, "", volume));
  uldra::fuzz::SaveSeed(folder, "linked-volume", Input(1 | 8, "", ""));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Disk& disk = Setup();
  if (size < 3) return 0;
  const uint8_t flags = data[0];
  const size_t indexSize = std::min<size_t>(size - 3, size_t(data[1]) << 8 | data[2]);
  const std::string index(reinterpret_cast<const char*>(data) + 3, indexSize);
  const std::string volume(reinterpret_cast<const char*>(data) + 3 + indexSize, size - 3 - indexSize);

  std::error_code ec;
  for (const auto& e : fs::directory_iterator(disk.folder, ec)) fs::remove_all(e.path(), ec);
  const std::string secretPath = disk.outside + "/secret";
  WriteHost(secretPath, disk.secret);
  const char* const names[] = {"FDSAVE.IDX", "fz-1.lzh", "fz-1.lz1", "fz-1.lz2"};
  for (int i = 0; i < 4; ++i) {
    const std::string host = disk.folder + "/" + names[i];
    if (flags & (2 << i)) {
      fs::create_symlink(secretPath, host, ec);
    } else if (i == 0) {
      WriteHost(host, index);
    } else if (i == 2) {
      WriteHost(host, volume);
    }
  }
  if (flags & 1)
    setenv("ULDRA_MEDIUM_CAPACITY", "1500", 1);
  else
    unsetenv("ULDRA_MEDIUM_CAPACITY");
  g_prompts = 0;
  plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return ++g_prompts <= 8 ? IDOK : IDCANCEL; });

  char info[kFdSaveInfoSize] = "104-0061";
  const int saved = FdSaveFile(nullptr, 1, 3, "A:\\", "fz", "0307", info, "fuzz");

  if (ReadHost(secretPath) != disk.secret) __builtin_trap();
  if (saved == 1) {
    std::string version;
    std::vector<nolvik::SetEntry> sets;
    if (!nolvik::ReadIndex("A:\\", version, sets)) __builtin_trap();
    bool listed = false;
    for (const nolvik::SetEntry& e : sets) listed = listed || (e.program == 1 && e.level == 3 && e.name == "fz");
    if (!listed) __builtin_trap();
  }
  return 0;
}
