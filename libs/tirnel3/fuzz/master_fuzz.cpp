// The material master files (groups, work kinds, items) read by their readers and copied
// from a folder into a master, as a removable-disk restore does, and every
// line of the input through the line formats: fields split, records extracted and
// formatted again into buffers of exactly the promised size.
#include <cstring>
#include <string>
#include <vector>

#include "../tests/itemfile_oracle.h"
#include "tirnel3/master.h"
#include "tirnel3fuzz.h"

namespace {

// Three groups of two work kinds each, two materials to a kind: every group and kind the
// target's last and first bytes choose (the copies' group 1-3, the rewrite's kind 1-2) has
// lines to take.
void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  const char* groupNames[3] = {"電線・ケーブル", "配管", "器具"};
  ZaiGroupRec groups[3] = {};
  for (int g = 0; g < 3; ++g) {
    groups[g].groupCode = g + 1;
    std::strcpy(groups[g].name, groupNames[g]);
    groups[g].fileNo = 1;
  }
  UpdateZaiMst1(groups, 3, 1, 0);
  for (int g = 1; g <= 3; ++g) {
    ZaiKindRec kinds[2] = {};
    kinds[0].kindCode = 1;
    std::strcpy(kinds[0].name, "ＩＶ電線");
    kinds[0].supplyRate = 5;
    kinds[0].supportRates[1] = 10;
    kinds[0].markupRates[2] = 100;
    kinds[1] = kinds[0];
    kinds[1].kindCode = 2;
    std::strcpy(kinds[1].name, "ＶＶＦ");
    UpdateZaiMst2_1(kinds, g, 2, 1, 0);
    for (int k = 1; k <= 2; ++k) {
      ZaiItemRec items[2] = {};
      items[0].cadCode1 = 12;
      items[0].cadCode2 = 3456;
      items[0].itemNo = 1;
      items[0].classLetter = 'A';
      std::strcpy(items[0].name, "ＩＶ");
      std::strcpy(items[0].subText, "1.6mm");
      std::strcpy(items[0].spec, "600V ビニル絶縁電線");
      std::strcpy(items[0].unit, "ｍ");
      items[0].costPrices[0] = 12.5;
      items[0].salePrices[2] = 9999999;
      items[0].laborRates1[0] = 0.012f;
      items[0].laborRate2 = 0.5f;
      items[1] = items[0];
      items[1].itemNo = 2;
      UpdateZaiMst3(items, 1, g, k, 2, 1, 0);
    }
  }
  uldra::fuzz::SaveSeedFile(dir, "zairyou1.mst", tirnel3::fuzz::MstFile(0, "zairyou1.mst"));
  uldra::fuzz::SaveSeedFile(dir, "zairyou2.mst", tirnel3::fuzz::MstFile(0, "zairyou2.mst"));
  uldra::fuzz::SaveSeedFile(dir, "zai001-3.mst", tirnel3::fuzz::MstFile(0, "zai001-3.mst"));
}

// Exactly n bytes on the heap, so that a write past them is seen.
struct Exact {
  explicit Exact(size_t n) : bytes(n, 'x') {}
  char* get() { return bytes.data(); }
  std::vector<char> bytes;
};

void Lines(const std::string& text) {
  size_t at = 0;
  int n = 0;
  while (at < text.size() && n++ < 50) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    line.resize(strnlen(line.c_str(), line.size()));
    Exact exact(line.size() + 1);  // the line alone, so that a read past its end is seen
    std::memcpy(exact.get(), line.c_str(), line.size() + 1);
    const char* l = exact.get();
    char f[20][300];
    char labour[4][30];
    SetMst1Data(l, f[0], f[1], f[2]);
    SetMst2Data(l, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]);
    SetMst3Data(l, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14],
                f[15], labour, f[16]);
    ZaiGroupRec g;
    ZaiKindRec k;
    ZaiItemRec i;
    ExtractToMst1(l, &g);
    ExtractToMst2(l, &k);
    ExtractToMst3(l, &i);
    // Each formats into a buffer of exactly the line length it promises.
    Exact o1(69), o2(110), o3(253);
    FormatMst1(o1.get(), &g);
    FormatMst2(o2.get(), &k, g.groupCode);
    FormatMst3(o3.get(), &i, g.groupCode, k.kindCode);
    Exact m(13);
    MakeRzfCode(m.get(), i.cadCode1, i.cadCode2);
    Exact mv(40);
    mymemmove(mv.get(), l, 39, line.size() & 1);
  }
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  for (const char* name : {"zairyou1.mst", "zairyou2.mst", "zairyou3.mst"})
    uldra::fuzz::WriteSuiteFile(std::string("C:\\FUZZ\\") + name, data, size);
  static std::vector<ZaiGroupRec> groups(kZaiGroupMax);
  static std::vector<ZaiKindRec> kinds(kZaiKindMax);
  static std::vector<ZaiItemRec> items(kZaiItemMax);
  int n = GetZaiMst1_1(groups.data(), "C:\\FUZZ\\");
  if (n < 0 || n > kZaiGroupMax) __builtin_trap();
  n = GetZaiMst2_1(kinds.data(), -1, "C:\\FUZZ\\", 1, 0);
  if (n > kZaiKindMax) __builtin_trap();
  GetZaiMst2_2(kinds.data(), 1, 1, "C:\\FUZZ\\", 1, 0);
  for (int kind : {0, 1, size ? (int)data[0] : 2}) {
    n = GetZaiMst3(items.data(), -1, -1, kind, "C:\\FUZZ\\", 1, 0);
    if (n < 0 || n > kZaiItemMax) __builtin_trap();
  }
  // The removable-disk restore's copies from the same files into a master folder, which
  // starts empty each time so that it never grows from run to run.
  uldra::fuzz::WriteSuiteFile("C:\\FUZZDST\\zairyou2.mst", "", 0);
  uldra::fuzz::WriteSuiteFile("C:\\FUZZDST\\zai001-3.mst", "", 0);
  const int group = size ? (int)(data[size - 1] % 4) : 1;
  CopyZaiMst2_3(CString("C:\\FUZZDST\\"), 7, CString("C:\\FUZZ\\"), group);
  CopyZaiMst3_4(CString("C:\\FUZZDST\\"), 1, 7, -1, CString("C:\\FUZZ\\"), -1, group, -1);
  CopyZaiMst3_4(CString("C:\\FUZZDST\\"), 1, 7, 3, CString("C:\\FUZZ\\"), -1, -1, group);
  // The item-file rewrites give the bytes of the reference that takes every line in
  // pieces, whatever the file holds: the library rewrites file 1, the reference file 2.
  const std::string mine = tirnel3::fuzz::MstFile(0, "zai001-3.mst");
  const std::string theirs = tirnel3::fuzz::MstFile(0, "zai002-3.mst");
  const int kind = size ? (int)(data[0] % 4) : 1;
  uldra::fuzz::WriteSuiteFile(mine, data, size);
  uldra::fuzz::WriteSuiteFile(theirs, data, size);
  items[0] = ZaiItemRec{};
  items[0].itemNo = 5;
  if (UpdateZaiMst3(items.data(), 1, group, kind, 1, 1, 0) != 1 ||
      itemfile_oracle::UpdateZaiMst3(items.data(), 2, group, kind, 1, 1, 0) != 1)
    __builtin_trap();
  std::string a, b;
  if (!plat::ReadWholeFile(mine, a) || !plat::ReadWholeFile(theirs, b) || a != b) __builtin_trap();
  Lines(std::string((const char*)data, size));
  return 0;
}
