// The material search on masters from anywhere: the input is cut into a groups file, a
// types file and the names file of every group; the search runs to its end, stepping back
// now and then, and every hit it shows lies in the masters and in the find file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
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

// Two length bytes (groups and types, in 16-byte units), then the three files.
void Lay(const std::string& bytes) {
  const size_t a = bytes.size() > 0 ? (unsigned char)bytes[0] * 16u : 0;
  const size_t b = bytes.size() > 1 ? (unsigned char)bytes[1] * 16u : 0;
  const std::string rest = bytes.size() > 2 ? bytes.substr(2) : std::string();
  const std::string groups = rest.substr(0, std::min(a, rest.size()));
  const std::string kinds = rest.substr(groups.size(), std::min(b, rest.size() - groups.size()));
  const std::string names = rest.substr(groups.size() + kinds.size());
  plat::MakeDirs(Folder());
  plat::WriteWholeFile(Folder() + "zairyou1.mst", groups);
  plat::WriteWholeFile(Folder() + "zairyou2.mst", kinds);
  // Every group file number the groups file may name shares the names.
  for (int fileNo : {1, 2, 3}) plat::WriteWholeFile(Folder() + zaisearch::ItemFileName(fileNo), names);
}

std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.insert(s.size() - 1, "\r");
  return s;
}

void Seeds(const std::string& folder) {
  char line[512];
  std::string groups, kinds, names;
  for (int g = 1; g <= 2; ++g) {
    ZaiGroupRec rec{};
    rec.groupCode = g;
    rec.fileNo = (int16_t)g;
    std::snprintf(rec.name, sizeof rec.name, "工事材料%d", g);
    groups += Crlf(FormatMst1(line, &rec));
    for (int k = 1; k <= 2; ++k) {
      ZaiKindRec kind{};
      kind.kindCode = k;
      std::snprintf(kind.name, sizeof kind.name, "種類%d", k);
      kinds += Crlf(FormatMst2(line, &kind, g));
      for (int n = 1; n <= 3; ++n) {
        ZaiItemRec item{};
        item.itemNo = n;
        std::snprintf(item.name, sizeof item.name, "ＡＢＣケーブル%d", n);
        std::snprintf(item.spec, sizeof item.spec, "ａ規格%d", n);
        names += Crlf(FormatMst3(line, &item, g, k));
      }
    }
  }
  while (groups.size() % 16) groups += ' ';
  while (kinds.size() % 16) kinds += ' ';
  std::string seed;
  seed += (char)(groups.size() / 16);
  seed += (char)(kinds.size() / 16);
  uldra::fuzz::SaveSeed(folder, "masters", seed + groups + kinds + names);
}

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
