// Material masters from a removable disk, from any bytes: the input is cut into the disk's
// zairyou1.mst, zairyou2.mst and zairyou3.mst; the disk's construction materials are
// listed and restored into the master of a trade, then its material types into the first
// construction material of that master, as the restore dialog does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaifd.h"

namespace {

const char kDisk[] = "C:\\FD\\";

std::string MasterFolder() { return GetMstDrv(1, 0).c_str(); }

// Two length bytes (groups and types, in 16-byte units), then the three files.
void Lay(const std::string& bytes) {
  const size_t a = bytes.size() > 0 ? (unsigned char)bytes[0] * 16u : 0;
  const size_t b = bytes.size() > 1 ? (unsigned char)bytes[1] * 16u : 0;
  const std::string rest = bytes.size() > 2 ? bytes.substr(2) : std::string();
  const std::string groups = rest.substr(0, std::min(a, rest.size()));
  const std::string kinds = rest.substr(groups.size(), std::min(b, rest.size() - groups.size()));
  plat::MakeDirs(kDisk);
  plat::WriteWholeFile(std::string(kDisk) + "zairyou1.mst", groups);
  plat::WriteWholeFile(std::string(kDisk) + "zairyou2.mst", kinds);
  plat::WriteWholeFile(std::string(kDisk) + "zairyou3.mst", rest.substr(groups.size() + kinds.size()));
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
      for (int n = 1; n <= 2; ++n) {
        ZaiItemRec item{};
        item.itemNo = n;
        std::snprintf(item.name, sizeof item.name, "ケーブル%d", n);
        names += Crlf(FormatMst3(line, &item, g, k));
      }
    }
  }
  while (groups.size() % 16) groups += ' ';
  while (kinds.size() % 16) kinds += ' ';
  std::string seed;
  seed += (char)(groups.size() / 16);
  seed += (char)(kinds.size() / 16);
  uldra::fuzz::SaveSeed(folder, "disk", seed + groups + kinds + names);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  Lay(std::string(reinterpret_cast<const char*>(data), size));
  plat::RemoveTree(MasterFolder());
  plat::MakeDirs(MasterFolder());

  std::vector<ZaiGroupRec> groups;
  if (ListFdGroups(kDisk, &groups)) {
    if (groups.size() > (size_t)kZaiGroupMax * 4) __builtin_trap();
    for (size_t i = 0; i < groups.size() && i < 3; ++i)
      if (ZaiFdGroupsFit(1, 0, 1)) RestoreFdGroup(kDisk, groups[i], 1, 0);
  }
  std::vector<ZaiKindRec> kinds;
  std::vector<ZaiGroupRec> master;
  if (ListFdKinds(kDisk, &kinds) && !kinds.empty() && !groups.empty()) {
    std::vector<int> selected;
    for (int i = 0; i < (int)kinds.size() && i < 4; ++i) selected.push_back(i);
    if (ZaiFdKindsFit(groups[0], (int)selected.size(), 1, 0)) RestoreFdKinds(kDisk, kinds, selected, groups[0], 1, 0);
  }
  return 0;
}
