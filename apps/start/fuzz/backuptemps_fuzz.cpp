// The launcher's clearing of killed backups' temporaries, in a folder that may be a
// medium holding anything: names from the input, each a file, a folder or a link (to a file
// off the medium, or to a folder). It removes only plain files of its own name pattern and
// never what a link points at.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/paths.h"
#include "startbackup.h"

namespace fs = std::filesystem;

namespace {

void WriteHost(const std::string& host, const std::string& bytes) { uldra::fuzz::WriteHostFile(host, bytes); }
std::string ReadHost(const std::string& host) { return uldra::fuzz::ReadHostFile(host); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string medium = [] {
    std::string dir = uldra::fuzz::Root() + "/medium";
    fs::create_directories(dir);
    plat::SetDrive('A', dir, true);
    return dir;
  }();
  static const std::string outside = uldra::fuzz::Root() + "/outside";
  // Anything a temporary of a backup can be named, hidden or not, with or without the
  // archiver's suffix.
  static const std::regex kOwn(
      R"(^\.?(data1|data[0-9]{12}-1|mst[1-4])\.lzh\.(([0-9]{1,10})-([0-9]{1,20})\.)?tmp(\.tmp-[A-Za-z0-9]{6})?$)");
  std::error_code ec;
  fs::remove_all(medium, ec);
  fs::remove_all(outside, ec);
  fs::create_directories(medium);
  fs::create_directories(outside + "/folder");
  const std::string secret = outside + "/secret";
  WriteHost(secret, "keep");

  // Entries: a kind byte, then the name up to a newline.
  struct Entry {
    std::string name;
    int kind;  // 0 file, 1 folder, 2 link to the file off the medium, 3 link to a folder
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < size && entries.size() < 64;) {
    const int kind = data[i++] % 4;
    std::string name;
    while (i < size && data[i] != '\n') name.push_back(static_cast<char>(data[i++]));
    ++i;
    if (name.empty() || name == "." || name == ".." || name.size() > 200 || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
      continue;
    entries.push_back({name, kind});
  }
  std::set<std::string> made;
  for (const Entry& e : entries) {
    const std::string host = medium + "/" + e.name;
    if (fs::exists(fs::symlink_status(host, ec))) continue;
    switch (e.kind) {
      case 0: WriteHost(host, "x"); break;
      case 1: fs::create_directory(host, ec); break;
      case 2: fs::create_symlink(secret, host, ec); break;
      default: fs::create_directory_symlink(outside + "/folder", host, ec); break;
    }
    if (fs::exists(fs::symlink_status(host, ec))) made.insert(e.name);
  }
  const int removed = RemoveDeadBackupTemps("A:\\");

  if (ReadHost(secret) != "keep" || !fs::is_directory(outside + "/folder"))
    __builtin_trap();
  int gone = 0;
  for (const Entry& e : entries) {
    if (!made.count(e.name)) continue;
    made.erase(e.name);
    const std::string host = medium + "/" + e.name;
    if (fs::exists(fs::symlink_status(host, ec))) continue;
    ++gone;
    // Only plain files of its own pattern go.
    if (e.kind != 0 || !std::regex_match(e.name, kOwn)) __builtin_trap();
  }
  if (gone != removed) __builtin_trap();
  return 0;
}
