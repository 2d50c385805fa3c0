// The material search on masters from anywhere: the input is cut into a groups file, a
// types file and the names file of every group; the search runs to its end, stepping back
// now and then, and every hit it shows lies in the masters and in the find file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "masterinput.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaifind.h"

namespace {

struct Checker : ZaiFindTarget {
  int shown = 0;
  void FindSetTrade(int) override {}
  void FindSetKind(int) override {}
  void FindSelectGroup(int p) override {
    if (p < 0) __builtin_trap();
  }
  void FindSelectType(int p) override {
    if (p < 0) __builtin_trap();
  }
  void FindScrollTo(int r) override {
    if (r < 0) __builtin_trap();
    ++shown;
  }
  void FindClosed() override {}
};

std::string Folder() { return GetMstDrv(1, 0).c_str(); }

void Lay(const std::string& bytes) {
  const quenzfuzz::MasterFiles f = quenzfuzz::SplitMasterInput(bytes);
  static const bool made = plat::MakeDirs(Folder());  // the masters' folder is made once
  (void)made;
  plat::WriteWholeFile(Folder() + "zairyou1.mst", f.groups);
  plat::WriteWholeFile(Folder() + "zairyou2.mst", f.kinds);
  // Every group file number the groups file may name shares the names.
  for (int fileNo : {1, 2, 3}) plat::WriteWholeFile(Folder() + zaisearch::ItemFileName(fileNo), f.names);
}

void Seeds(const std::string& folder) { uldra::fuzz::SaveSeed(folder, "masters", quenzfuzz::MasterSeed(3)); }

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Lay(bytes);
  ZaiFinder finder;
  finder.Setup(1, 0);
  const int groups = finder.LoadGroups();
  if (groups < 0 || groups > kZaiGroupMax) __builtin_trap();
  std::vector<int> all;
  for (int i = 0; i < groups; ++i) all.push_back(i);
  finder.SetKey("a", 1, 1);
  finder.Choose(all);
  Checker editor;
  ZaiFinder::Outcome o = finder.Search(&editor);
  for (size_t steps = 0; o == ZaiFinder::kShown; ++steps) {
    if (finder.Hits().size() > (size_t)kZaiFindHitMax) __builtin_trap();
    for (long at : finder.Hits())
      if (at < 0 || (size_t)at > size) __builtin_trap();
    if (steps > size + 8) __builtin_trap();   // every step moves on by a line at least
    if (steps % 3 == 2 && finder.StepBack() && !finder.Next(&editor, &o)) __builtin_trap();
    if (!finder.Next(&editor, &o)) break;
  }
  return 0;
}
