// Material masters saved to a removable drive and restored into masters under new codes,
// without windows: the files on the disk and in the masters compared with what tirnel3's
// own writers make of the same records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "zaifd.h"

namespace {

using V = std::vector<std::string>;

ZaiGroupRec Group(int code, const char* name, int no) {
  ZaiGroupRec g{};
  g.groupCode = code;
  std::snprintf(g.name, sizeof g.name, "%s", name);
  g.fileNo = (int16_t)no;
  return g;
}
ZaiKindRec Kind(int code, const char* name, int rate = 0) {
  ZaiKindRec k{};
  k.kindCode = code;
  std::snprintf(k.name, sizeof k.name, "%s", name);
  k.supplyRate = (uint8_t)rate;
  k.markupRates[1] = 120;
  return k;
}
ZaiItemRec Item(int no, const char* name) {
  ZaiItemRec i{};
  i.itemNo = no;
  std::snprintf(i.name, sizeof i.name, "%s", name);
  std::snprintf(i.unit, sizeof i.unit, "ｍ");
  i.costPrices[0] = 100 + no;
  return i;
}

class ZaiFd : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    Put("C:\\FD\\keep", "");
    ::DeleteFile("C:\\FD\\keep");
    plat::SetDrive('A', Host("C:\\FD"), true);
    for (int trade : {1, 2, 3})
      for (int set = 0; set < 2; ++set) plat::MakeDirs(GetMstDrv(trade, set).c_str());
  }
  void TearDown() override {
    plat::SetDrive('A', "");
    InstallationTest::TearDown();
  }
  // The master of trade 1, kind 0: three construction materials; the third has code 7 and
  // names file 3, its type a name with a percent sign.
  void Master() {
    std::vector<ZaiGroupRec> g = {Group(1, "電線", 1), Group(2, "配管", 2), Group(7, "照明器具", 3)};
    ASSERT_EQ(UpdateZaiMst1(g.data(), 3, 1, 0), 1);
    ZaiKindRec k1[2] = {Kind(1, "ＩＶ", 5), Kind(2, "ＶＶＦ")};
    ASSERT_EQ(UpdateZaiMst2_1(k1, 1, 2, 1, 0), 1);
    ZaiKindRec k2[1] = {Kind(1, "ＶＥ管")};
    ASSERT_EQ(UpdateZaiMst2_1(k2, 2, 1, 1, 0), 1);
    ZaiKindRec k7[1] = {Kind(3, "ダウンライト100%")};
    ASSERT_EQ(UpdateZaiMst2_1(k7, 7, 1, 1, 0), 1);
    ZaiItemRec i1[2] = {Item(1, "1.6mm"), Item(2, "2.0mm")};
    ASSERT_EQ(UpdateZaiMst3(i1, 1, 1, 1, 2, 1, 0), 1);
    ZaiItemRec i1b[1] = {Item(1, "2.0-2C")};
    ASSERT_EQ(UpdateZaiMst3(i1b, 1, 1, 2, 1, 1, 0), 1);
    ZaiItemRec i7[2] = {Item(1, "LED 10%増"), Item(2, "φ100")};
    ASSERT_EQ(UpdateZaiMst3(i7, 3, 7, 3, 2, 1, 0), 1);
  }
  std::string Mst(int trade, int set, const std::string& name) { return Get(std::string(GetMstDrv(trade, set).c_str()) + name); }
  static V Names(const std::vector<ZaiGroupRec>& g) {
    V out;
    for (const auto& r : g) out.push_back(r.name);
    return out;
  }
  std::vector<ZaiGroupRec> Groups(int trade, int set) {
    std::vector<ZaiGroupRec> g(kZaiGroupMax);
    g.resize((size_t)std::max(0, GetZaiMst1(g.data(), trade, set)));
    return g;
  }
  std::vector<ZaiKindRec> Kinds(int trade, int set, int code) {
    std::vector<ZaiKindRec> k(kZaiKindMax);
    k.resize((size_t)std::max(0, GetZaiMst2_1(k.data(), code, nullptr, trade, set)));
    return k;
  }
  V Items(int trade, int set, int no, int code, int kind) {
    std::vector<ZaiItemRec> items(kZaiItemMax);
    const int n = GetZaiMst3(items.data(), no, code, kind, nullptr, trade, set);
    V out;
    for (int i = 0; i < n; ++i) out.push_back(items[(size_t)i].name);
    return out;
  }
};

TEST_F(ZaiFd, ConstructionMaterialsAreSavedInListOrderWithTheirTypesAndNamesFiles) {
  Master();
  std::vector<ZaiGroupRec> g = Groups(1, 0);
  std::vector<std::pair<int, int>> steps;
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {2, 0}, 1, 0, [&](int i, int k) { steps.push_back({i, k}); }),
            kZaiFdSaved);
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

  // The same records through the masters' own writers, in trade 3.
  std::vector<ZaiGroupRec> order = {g[2], g[0]};
  ASSERT_EQ(UpdateZaiMst1(order.data(), 2, 3, 0), 1);
  ZaiKindRec k7[1] = {Kind(3, "ダウンライト100%")};
  ASSERT_EQ(UpdateZaiMst2_1(k7, 7, 1, 3, 0), 1);
  ZaiKindRec k1[2] = {Kind(1, "ＩＶ", 5), Kind(2, "ＶＶＦ")};
  ASSERT_EQ(UpdateZaiMst2_1(k1, 1, 2, 3, 0), 1);
  EXPECT_EQ(Get("A:\\zairyou1.mst"), Mst(3, 0, "zairyou1.mst"));
  EXPECT_EQ(Get("A:\\zairyou2.mst"), Mst(3, 0, "zairyou2.mst"));
  // The names of code 7 come from its names file 3, "%" and all.
  EXPECT_EQ(Get("A:\\zairyou3.mst"), Mst(1, 0, "zai003-3.mst") + Mst(1, 0, "zai001-3.mst"));
  EXPECT_NE(Get("A:\\zairyou3.mst").find("LED 10%増"), std::string::npos);
  const std::string line1 = Get("A:\\zairyou1.mst").substr(0, Get("A:\\zairyou1.mst").find('\n') + 1);
  EXPECT_EQ(line1.size(), 67u + 2u);   // 67 characters and CR LF
}

TEST_F(ZaiFd, ASecondSaveReplacesTheFirstAndAShortWriteKeepsItWhole) {
  Master();
  std::vector<ZaiGroupRec> g = Groups(1, 0);
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1, 2}, 1, 0), kZaiFdSaved);
  const std::string first[3] = {Get("A:\\zairyou1.mst"), Get("A:\\zairyou2.mst"), Get("A:\\zairyou3.mst")};
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {1}, 1, 0), kZaiFdSaved);
  EXPECT_EQ(Names([&] {
              std::vector<ZaiGroupRec> d(kZaiGroupMax);
              d.resize((size_t)GetZaiMst1_1(d.data(), "A:\\"));
              return d;
            }()),
            V{"配管"});
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1, 2}, 1, 0), kZaiFdSaved);
  // Every write of a save fails in turn (the disk full there).
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    int result;
    bool fired;
    {
      plat::test::FileFault full(plat::test::FileStep::Write, nth, ENOSPC);
      result = SaveZaiGroupsToFd("A:\\", g.data(), {1}, 1, 0);
      fired = full.Fired();
    }
    if (!fired) {   // past the last write: that save went through
      ASSERT_GT(nth, 2);
      ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1, 2}, 1, 0), kZaiFdSaved);
      break;
    }
    EXPECT_EQ(result, kZaiFdShort);
    EXPECT_EQ(Get("A:\\zairyou1.mst"), first[0]);
    EXPECT_EQ(Get("A:\\zairyou2.mst"), first[1]);
    EXPECT_EQ(Get("A:\\zairyou3.mst"), first[2]);
    EXPECT_EQ(plat::ListFiles("A:\\*").size(), 3u) << "no temporary left";
  }
  {
    plat::test::FileFault refused(plat::test::FileStep::Open, 2, EACCES);
    EXPECT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {1}, 1, 0), kZaiFdNoFile);
  }
  EXPECT_EQ(Get("A:\\zairyou1.mst"), first[0]);
}

TEST_F(ZaiFd, TypesOfOneConstructionMaterialAreSavedWithTheirNames) {
  Master();
  std::vector<ZaiKindRec> k = Kinds(1, 0, 1);
  ASSERT_EQ(SaveZaiKindsToFd("A:\\", k.data(), {1, 0}, 1, 1, 1, 0), kZaiFdSaved);
  EXPECT_FALSE(Has("A:\\zairyou1.mst"));
  ZaiKindRec order[2] = {k[1], k[0]};
  ASSERT_EQ(UpdateZaiMst2_1(order, 1, 2, 3, 0), 1);
  EXPECT_EQ(Get("A:\\zairyou2.mst"), Mst(3, 0, "zairyou2.mst"));
  ZaiItemRec b[1] = {Item(1, "2.0-2C")};
  ZaiItemRec a[2] = {Item(1, "1.6mm"), Item(2, "2.0mm")};
  ASSERT_EQ(UpdateZaiMst3(b, 9, 1, 2, 1, 3, 0), 1);
  ASSERT_EQ(UpdateZaiMst3(a, 9, 1, 1, 2, 3, 0), 1);
  EXPECT_EQ(Get("A:\\zairyou3.mst"), Mst(3, 0, "zai009-3.mst"));
}

// The selected disk construction materials as the restore dialog takes them: last
// selected first, so that they end at the top in their disk order.
int Restore(const std::vector<ZaiGroupRec>& fd, const std::vector<int>& selected, int trade, int kind) {
  for (size_t i = selected.size(); i-- > 0;)
    if (RestoreFdGroup("A:\\", fd[(size_t)selected[i]], trade, kind) != 1) return 0;
  return 1;
}

TEST_F(ZaiFd, RestoredConstructionMaterialsGoOnTopUnderTheLowestFreeCodesAndNumbers) {
  Master();
  std::vector<ZaiGroupRec> g = Groups(1, 0);
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1, 2}, 1, 0), kZaiFdSaved);
  std::vector<ZaiGroupRec> fd;
  ASSERT_TRUE(ListFdGroups("A:\\", &fd));
  ASSERT_EQ(Names(fd), (V{"電線", "配管", "照明器具"}));

  // Trade 2 holds codes 1, 2, 4 with numbers 1, 2, 4.
  std::vector<ZaiGroupRec> t2 = {Group(1, "a", 1), Group(2, "b", 2), Group(4, "c", 4)};
  ASSERT_EQ(UpdateZaiMst1(t2.data(), 3, 2, 0), 1);
  ASSERT_EQ(Restore(fd, {0, 2}, 2, 0), 1);
  std::vector<ZaiGroupRec> r = Groups(2, 0);
  ASSERT_EQ(Names(r), (V{"電線", "照明器具", "a", "b", "c"}));
  // The third was restored first (code 3, number 3), then the first (code 5, number 5).
  EXPECT_EQ(int{r[1].groupCode}, 3);
  EXPECT_EQ(int{r[1].fileNo}, 3);
  EXPECT_EQ(int{r[0].groupCode}, 5);
  EXPECT_EQ(int{r[0].fileNo}, 5);
  EXPECT_EQ(Items(2, 0, 3, 3, 3), (V{"LED 10%増", "φ100"}));
  EXPECT_EQ(Items(2, 0, 5, 5, 1), (V{"1.6mm", "2.0mm"}));
  EXPECT_EQ(Kinds(2, 0, 5).size(), 2u);
  EXPECT_EQ(std::string(Kinds(2, 0, 3)[0].name), "ダウンライト100%");

  // The same one twice into an empty master: two codes and numbers, each with its own copies.
  ASSERT_EQ(Restore(fd, {1}, 1, 1), 1);
  ASSERT_EQ(Restore(fd, {1}, 1, 1), 1);
  r = Groups(1, 1);
  ASSERT_EQ(Names(r), (V{"配管", "配管"}));
  EXPECT_EQ(int{r[1].groupCode}, 1);
  EXPECT_EQ(int{r[0].groupCode}, 2);
  EXPECT_EQ(int{r[0].fileNo}, 2);
  EXPECT_EQ(Kinds(1, 1, 1).size(), 1u);
  EXPECT_EQ(Kinds(1, 1, 2).size(), 1u);

  // The master files are those the writers make of the same records.
  std::vector<ZaiGroupRec> expect = {Group(2, "配管", 2), Group(1, "配管", 1)};
  ASSERT_EQ(UpdateZaiMst1(expect.data(), 2, 3, 1), 1);
  EXPECT_EQ(Mst(1, 1, "zairyou1.mst"), Mst(3, 1, "zairyou1.mst"));

  // 498 used and 3 more do not fit; 2 do.
  std::vector<ZaiGroupRec> many;
  for (int i = 0; i < 498; ++i) many.push_back(Group(i + 1, ("m" + std::to_string(i)).c_str(), i + 1));
  ASSERT_EQ(UpdateZaiMst1(many.data(), 498, 3, 0), 1);
  EXPECT_FALSE(ZaiFdGroupsFit(3, 0, 3));
  EXPECT_TRUE(ZaiFdGroupsFit(3, 0, 2));
}

TEST_F(ZaiFd, RestoredTypesTakeNewCodesAndEveryNameOfTheirCode) {
  Master();
  // A disk of two construction materials whose types share code 1.
  std::vector<ZaiGroupRec> g = Groups(1, 0);
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1}, 1, 0), kZaiFdSaved);
  ZaiItemRec pipe[1] = {Item(1, "VE16")};
  ASSERT_EQ(UpdateZaiMst3(pipe, 2, 2, 1, 1, 1, 0), 1);
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1}, 1, 0), kZaiFdSaved);
  std::vector<ZaiKindRec> fd;
  ASSERT_TRUE(ListFdKinds("A:\\", &fd));
  V names;
  for (const auto& k : fd) names.push_back(k.name);
  ASSERT_EQ(names, (V{"ＩＶ", "ＶＶＦ", "ＶＥ管"}));

  // Into construction material 7 of trade 1, which has type 3: ＩＶ gets 1, ＶＥ管 2.
  const ZaiGroupRec dest = g[2];
  EXPECT_TRUE(ZaiFdKindsFit(dest, 2, 1, 0));
  std::vector<std::pair<int, int>> steps;
  ASSERT_EQ(RestoreFdKinds("A:\\", fd, {0, 2}, dest, 1, 0, [&](int i, int k) { steps.push_back({i, k}); }), 1);
  EXPECT_EQ(steps.size(), 2u);
  std::vector<ZaiKindRec> k = Kinds(1, 0, 7);
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(int{k[1].kindCode}, 1);
  EXPECT_EQ(int{k[2].kindCode}, 2);
  EXPECT_EQ(std::string(k[2].name), "ＶＥ管");
  EXPECT_EQ(int{k[1].supplyRate}, 5);
  // Code 1 on the disk: the names of both construction materials under it.
  EXPECT_EQ(Items(1, 0, 3, 7, 1), (V{"1.6mm", "2.0mm", "VE16"}));
  EXPECT_EQ(Items(1, 0, 3, 7, 2), (V{"1.6mm", "2.0mm", "VE16"}));
  EXPECT_EQ(Items(1, 0, 3, 7, 3), (V{"LED 10%増", "φ100"}));

  // 150 types: one more does not fit, unless the destination's code is 0.
  std::vector<ZaiKindRec> full;
  for (int i = 0; i < 150; ++i) full.push_back(Kind(i + 1, ("k" + std::to_string(i)).c_str()));
  ASSERT_EQ(UpdateZaiMst2_1(full.data(), 2, 150, 1, 0), 1);
  EXPECT_FALSE(ZaiFdKindsFit(g[1], 1, 1, 0));
  ZaiGroupRec zero = g[1];
  zero.groupCode = 0;
  EXPECT_TRUE(ZaiFdKindsFit(zero, 1, 1, 0));
}

TEST_F(ZaiFd, ADiskWithoutTheFilesListsNothing) {
  std::vector<ZaiGroupRec> g = {Group(9, "keep", 9)};
  EXPECT_FALSE(ListFdGroups("A:\\", &g));
  EXPECT_EQ(g.size(), 1u);
  Put("A:\\zairyou2.mst", "");
  Put("A:\\zairyou3.mst", "");
  EXPECT_FALSE(ZaiFdHasFiles("A:\\", true));
  EXPECT_TRUE(ZaiFdHasFiles("A:\\", false));
}

}  // namespace
