// The one walk of a folder others may write, over a tree they made: each input is a list of
// entries to make below the walked folder (files, folders, links to anywhere, FIFOs) with
// names of any bytes. Whatever they made, the walk ends, takes only regular files as files,
// never lists what lies below a link, leaves the lock files out, and every file it takes
// opens from the held folder without waiting; a walk below a file or a FIFO lists nothing
// below it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/heldfolder.h"
#include "plat/paths.h"

namespace {

namespace fs = std::filesystem;

const char kWalked[] = "C:\\FUZZ\\data\\";

// Input: records of [kind byte][length byte][name bytes]; kind % 5: a file, a folder (the
// next records go into it), up a folder, a link (its target the name), a FIFO.
void Build(const uint8_t* data, size_t size, const std::string& top) {
  std::string at = top;
  std::error_code ec;
  for (size_t i = 0; i + 2 <= size;) {
    const int kind = data[i] % 5;
    const size_t n = std::min<size_t>(data[i + 1] % 24, size - i - 2);
    std::string name(reinterpret_cast<const char*>(data + i + 2), n);
    i += 2 + n;
    for (char& c : name)
      if (c == '/' || c == 0) c = '_';
    if (kind == 2) {
      if (at != top) at = fs::path(at).parent_path().string();
      continue;
    }
    if (name.empty() || name == "." || name == "..") continue;
    const std::string path = at + "/" + name;
    switch (kind) {
      case 0: {
        // Made only where the name is free: a FIFO there would hold the maker itself.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) close(fd);
        break;
      }
      case 1:
        if (fs::create_directory(path, ec)) at = path;
        break;
      case 3: symlink((name[0] & 1) ? top.c_str() : (top + "/../outside").c_str(), path.c_str()); break;
      default: mkfifo(path.c_str(), 0600); break;
    }
  }
}

void Seeds(const std::string& folder) {
  const std::string tree = std::string("\x00\x09stems.lck", 11) + "\x01\x04\xe8\xa6\x8b\xe7" + "\x00\x05a.dt1" +
                           "\x03\x04link" + "\x04\x04fifo" + "\x02\x00" + "\x01\x02x\\" + "\x00\x02zz";
  uldra::fuzz::SaveSeed(folder, "tree", tree);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string top = uldra::fuzz::Root() + "/C/FUZZ/data";
  std::error_code ec;
  fs::remove_all(uldra::fuzz::Root() + "/C/FUZZ", ec);
  fs::create_directories(top, ec);
  fs::create_directories(uldra::fuzz::Root() + "/C/FUZZ/outside", ec);
  if (FILE* f = std::fopen((uldra::fuzz::Root() + "/C/FUZZ/outside/secret").c_str(), "wb")) std::fclose(f);
  Build(data, size, top);
  plat::HeldFolder held(kWalked);
  if (!held.ok()) std::abort();
  std::vector<plat::HeldFolder::Entry> out;
  held.Walk("", [](const std::string&) { return true; }, true, {"stems.lck"}, out);
  for (const plat::HeldFolder::Entry& e : out) {
    if (e.rel == "stems.lck") std::abort();
    // A name no suite path spells leads elsewhere by its path: it is not looked up by it.
    if (!e.spelled) continue;
    // A link the walk names is the one the look before a restore names on the way to it.
    if (e.kind == plat::HeldFolder::Entry::Link && held.LinkOnTheWay(kWalked + e.rel + "\\x") != kWalked + e.rel)
      std::abort();
    if (e.kind != plat::HeldFolder::Entry::File) continue;
    // The look before a restore finds no link on the way to a file the walk took.
    if (!held.LinkOnTheWay(kWalked + e.rel).empty()) std::abort();
    // Nothing on its way below the walked folder is a link.
    const std::string host = plat::HostPath(kWalked + e.rel);
    for (fs::path p = host; !host.empty() && p.string().size() > top.size(); p = p.parent_path()) {
      struct stat st;
      if (lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) std::abort();
    }
    if (FILE* f = held.Open(kWalked + e.rel)) std::fclose(f);
  }
  // A walk of a folder below what is no folder (a file, a FIFO) lists nothing below it, and
  // what stands in the way at most once.
  for (const plat::HeldFolder::Entry& e : out) {
    if (!e.spelled || (e.kind != plat::HeldFolder::Entry::File && e.kind != plat::HeldFolder::Entry::Odd)) continue;
    std::vector<plat::HeldFolder::Entry> below;
    if (held.Walk(e.rel + "\\x", [](const std::string&) { return true; }, true, {}, below)) std::abort();
    if (below.size() > 1 || (below.size() == 1 && below[0].kind == plat::HeldFolder::Entry::File)) std::abort();
  }
  return 0;
}
