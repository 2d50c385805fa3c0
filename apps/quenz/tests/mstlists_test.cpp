// The master editors' model without windows: the list grid, the construction materials of
// the four kinds with their types and names in the files, the construction-item and remark
// lists and the units, also when a file step fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "listmodel.h"
#include "mstlist.h"
#include "stdmstinstall.h"
#include "plat/allocfail.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "zaimst1model.h"

namespace {

using plat::test::FileStep;

// The expected numbers fit x0 = w/7, x1 = 3w/14, x2 = 5w/6, top = 0.16h and a row height of
// 0.056h: 2100 / 7 = 300 and 1250 * 0.056 = 70. The hit tests below run on the 800 by 600 grid,
// whose edges have lost their fractions.
TEST(ListGridTest, FormulasAndHitTests) {
  const ListGrid a = ListGridOf(2100, 1250);
  EXPECT_EQ((std::vector<int>{a.x0, a.x1, a.x2, a.top, a.h}), (std::vector<int>{300, 450, 1750, 200, 70}));
  const ListGrid g = ListGridOf(800, 600);   // 114.3, 171.4, 666.7, 96, 33.6: cut
  EXPECT_EQ((std::vector<int>{g.x0, g.x1, g.x2, g.top, g.h}), (std::vector<int>{114, 171, 666, 96, 33}));
  struct Hit {
    int x, y, click, number, drag;
  };
  // Each entry gives a point, then the row expected from the click, number and drag tests, -1 for
  // none. Clicks count for x from 171 to 665 and numbers for x from 114 to 170, while a drag looks
  // at y alone. Row 5 covers y 261 to 293, so y = 96 + 33 * 5 + 32 is its last pixel. Below the
  // thirteenth row a click misses but a drag stays on row 12; above the first row both give -1.
  const Hit hits[] = {
      {171, 96, 0, -1, 0},        {170, 96, -1, 12 - 12, 0},   {665, 96 + 33 * 12, 12, -1, 12},
      {666, 100, -1, -1, 0},      {300, 95, -1, -1, 0},        {300, 96 + 33 * 13, -1, -1, 12},
      {114, 96 + 33 * 2, -1, 2, 2}, {113, 96 + 33 * 2, -1, -1, 2}, {900, 96 + 33 * 5 + 32, -1, -1, 5},
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
    EXPECT_EQ(ListClickRow(g, h.x, h.y), h.click);
    EXPECT_EQ(ListNumberRow(g, h.x, h.y), h.number);
    EXPECT_EQ(ListDragRow(g, h.y), h.drag);
  }
}

// The limit counts bytes, and a double-byte character that would cross it is dropped whole. 59
// letters plus a two-byte character make 61 bytes, so a limit of 60 leaves the 59 letters. The ten
// bytes of the last text lose exactly their final character and end at 8.
TEST(ListGridTest, CutsNeverSplitACharacter) {
  const std::string a59 = std::string(59, 'a');
  EXPECT_EQ(ListCutText((a59 + "あ").c_str(), 60), a59);
  EXPECT_EQ(ListCutText(std::string(61, 'b').c_str(), 60), std::string(60, 'b'));
  EXPECT_EQ(ListCutText("単位ｍ２", 8), "単位ｍ２");
  EXPECT_EQ(ListCutText("ab単位ｍ２", 8), "ab単位ｍ");
}

// A private installation with masters of trade 2 (水道) made by the suite's writers.
class MstModel : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // Set -1 gets its folder along with the four sets 0 to 3; Sweep derives the staging folder
    // from the path GetMstDrv gives for it.
    for (int set = -1; set < 4; ++set) plat::MakeDirs(Folder(set));
  }
  static std::string Folder(int set) { return GetMstDrv(2, set).c_str(); }
  // The number is padded to three digits, so names file 7 is zai007-3.mst. Groups that carry the
  // same number share the file.
  static std::string ItemFile(int set, int no) {
    char name[32];
    std::snprintf(name, sizeof name, "zai%03d-3.mst", no);
    return Folder(set) + name;
  }
  // The record starts zeroed so that fields not set here cannot differ between two records made
  // alike. strcpy checks no length, so the name must fit the field.
  static ZaiGroupRec Group(int code, const char* name, int no) {
    ZaiGroupRec r{};
    r.groupCode = code;
    std::strcpy(r.name, name);
    r.fileNo = (int16_t)no;
    return r;
  }
  // Groups of a set; each with a type "<name>-k" and a name "<name>-n" unless bare.
  void MakeGroups(int set, const std::vector<ZaiGroupRec>& groups, bool bare = false) {
    // The writer takes a pointer it could write through, so it gets a copy and the caller's groups
    // stay as given. An ASSERT in this helper ends the helper, not the calling test.
    std::vector<ZaiGroupRec> g = groups;
    ASSERT_EQ(UpdateZaiMst1(g.data(), (int)g.size(), 2, set), 1);
    if (bare) return;
    for (const ZaiGroupRec& r : groups) {
      // Blank rows belong to the list only. They have no code under which a type or name could be
      // filed.
      if (!r.name[0]) continue;
      ZaiKindRec k{};
      k.kindCode = 1;
      std::snprintf(k.name, sizeof k.name, "%s-k", r.name);
      ASSERT_EQ(UpdateZaiMst2_1(&k, r.groupCode, 1, 2, set), 1);
      ZaiItemRec item{};
      item.itemNo = 1;
      std::snprintf(item.name, sizeof item.name, "%s-n", r.name);
      std::strcpy(item.unit, "m");
      // The name goes into the file the group's number gives, under the group's code and type 1.
      // Two groups with one number therefore both end up in the same file, which the tests of
      // shared names files rely on.
      ASSERT_EQ(UpdateZaiMst3(&item, r.fileNo, r.groupCode, 1, 1, 2, set), 1);
    }
  }
  // The type and name texts of a group as the files hold them.
  static std::vector<std::string> TypesOf(int set, int code) {
    ZaiKindRec kinds[150]{};
    const int n = GetZaiMst2_1(kinds, code, nullptr, 2, set);
    std::vector<std::string> out;
    // The reader's count drives the loop, so a count of zero or less gives an empty vector.
    for (int i = 0; i < n; ++i) out.push_back(kinds[i].name);
    return out;
  }
  static std::vector<std::string> NamesOf(int set, int no, int code) {
    std::vector<std::string> out;
    // A missing names file counts as no names, so a caller that wants to know whether the file
    // itself is gone has to ask FileExists.
    if (!plat::FileExists(ItemFile(set, no))) return out;
    static ZaiItemRec items[300];
    // The buffer is static and keeps the records of the call before, so it is cleared before each
    // read.
    std::memset(items, 0, sizeof items);
    const int n = GetZaiMst3(items, no, code, 1, nullptr, 2, set);
    for (int i = 0; i < n; ++i) out.push_back(items[i].name);
    return out;
  }
  static std::vector<std::string> Names(ZaiMst1Lists& l, int set) {
    std::vector<std::string> out;
    // Blank rows before the last used one are included as empty strings, which lets a test see
    // where a gap lies.
    for (int i = 0; i < l.UsedCount(set); ++i) out.push_back(l.Rec(set, i).name);
    return out;
  }
};

using V = std::vector<std::string>;

TEST_F(MstModel, StoringANameTakesTheSmallestFreeCodeAndNumber) {
  MakeGroups(0, {Group(1, "a", 2), Group(3, "b", 1), Group(0, "", 0), Group(4, "c", 4)}, true);
  ZaiMst1Lists l(2);
  l.ReadAll();
  // Codes 1, 3 and 4 and numbers 2, 1 and 4 are taken, so the blank row gets code 2 and number 3.
  // Code and number are searched for separately and need not match.
  EXPECT_EQ(l.StoreName(0, 2, "d"), ZaiMst1Lists::kStored);
  EXPECT_EQ(l.Rec(0, 2).groupCode, 2);
  EXPECT_EQ(l.Rec(0, 2).fileNo, 3);
  EXPECT_TRUE(l.Changed(0));
  EXPECT_EQ(l.StoreName(0, 9, ""), ZaiMst1Lists::kUnchanged) << "empty text, no code";
  EXPECT_EQ(l.StoreName(0, 0, "a"), ZaiMst1Lists::kUnchanged);
  const std::string a59(59, 'x');
  EXPECT_EQ(l.StoreName(0, 5, (a59 + "あ").c_str()), ZaiMst1Lists::kStored);
  EXPECT_EQ(std::string(l.Rec(0, 5).name), a59) << "a 61st byte is not stored";
  // An empty text over a used record only asks. The record stays until RemoveGroup is called, so a
  // refusal needs nothing undone.
  EXPECT_EQ(l.StoreName(0, 1, ""), ZaiMst1Lists::kAskDelete);
  EXPECT_STREQ(l.Rec(0, 1).name, "b") << "kept until the user agrees";

  // The bounds: 499 records with codes up to 29999 and numbers 1-499.
  ZaiMst1Lists full(2);
  // Codes run from 29501 to 29501 + 498 = 29999, the upper bound, and numbers from 1 to 499. The
  // next code must then come from the bottom, 1, while the one number left is 500.
  for (int i = 0; i < 499; ++i) {
    ZaiGroupRec& r = full.List(0)[i];
    r = Group(29501 + i, "g", i + 1);
  }
  EXPECT_EQ(full.FreeCode(0), 1);
  EXPECT_EQ(full.FreeNumber(0), 500);
  // Now codes 1 to 499 and 29999 are taken, so the gap starts at 500. With record 499 holding
  // number 500 no number is left, and 0 reports that.
  for (int i = 0; i < 499; ++i) full.List(0)[i].groupCode = i + 1;
  full.List(0)[499] = Group(29999, "z", 500);
  EXPECT_EQ(full.FreeCode(0), 500);
  EXPECT_EQ(full.FreeNumber(0), 0) << "every number used";
}

TEST_F(MstModel, ClearingANameRemovesItsTypesAndNamesAtOnce) {
  MakeGroups(0, {Group(1, "a", 1), Group(2, "b", 2)});
  ZaiMst1Lists l(2);
  l.ReadAll();
  ASSERT_EQ(l.StoreName(0, 0, ""), ZaiMst1Lists::kAskDelete);
  // Removing clears the record but leaves its row in place, unlike DeleteRange, which closes the
  // gap. The types and names leave the files at once, and names file 1 goes entirely because no
  // other group uses it.
  EXPECT_EQ(l.RemoveGroup(0, 0), ZaiMst1Lists::kDone);
  EXPECT_EQ(l.Rec(0, 0).groupCode, 0);
  EXPECT_TRUE(TypesOf(0, 1).empty());
  EXPECT_FALSE(plat::FileExists(ItemFile(0, 1)));
  EXPECT_EQ(TypesOf(0, 2), V{"b-k"});
  EXPECT_EQ(NamesOf(0, 2, 2), V{"b-n"});
}

TEST_F(MstModel, InsertNeedsAFreeLastRecord) {
  ZaiMst1Lists l(2);
  l.List(0)[0] = Group(1, "a", 1);
  l.List(0)[1] = Group(2, "b", 2);
  // The records from row 1 on move down by one, which leaves a blank row between a and b.
  EXPECT_EQ(l.Insert(0, 1), ZaiMst1Lists::kDone);
  EXPECT_EQ(Names(l, 0), (V{"a", "", "b"}));
  // A used last record would be pushed off the end, so the insert is refused and nothing moves,
  // although hundreds of rows in between are free.
  l.List(0)[499] = Group(3, "z", 3);
  EXPECT_EQ(l.Insert(0, 0), ZaiMst1Lists::kNoRoom);
  EXPECT_STREQ(l.Rec(0, 0).name, "a");
  EXPECT_STREQ(l.Rec(0, 499).name, "z");
}

TEST_F(MstModel, CopyFromTheStandardListBringsTypesAndNamesUnderNewCodes) {
  MakeGroups(1, {Group(5, "s1", 7), Group(6, "s2", 8)});
  MakeGroups(0, {Group(1, "u1", 1), Group(3, "u2", 3)});
  ZaiMst1Lists l(2);
  l.ReadAll();
  // Rows 0 to 1 of set 1 go before row 1 of set 0. Codes and numbers 1 and 3 are taken there, so
  // s1 gets 2 and s2, coming after it, gets 4. Their types and names must be filed under these new
  // codes, not under 5 and 6.
  EXPECT_EQ(l.CopyBlock(1, 0, 1, 0, 1), ZaiMst1Lists::kDone);
  EXPECT_EQ(Names(l, 0), (V{"u1", "s1", "s2", "u2"}));
  EXPECT_EQ(l.Rec(0, 1).groupCode, 2);
  EXPECT_EQ(l.Rec(0, 1).fileNo, 2);
  EXPECT_EQ(l.Rec(0, 2).groupCode, 4);
  EXPECT_EQ(l.Rec(0, 2).fileNo, 4);
  EXPECT_EQ(TypesOf(0, 2), V{"s1-k"});
  EXPECT_EQ(NamesOf(0, 2, 2), V{"s1-n"});
  EXPECT_EQ(TypesOf(0, 4), V{"s2-k"});
  EXPECT_EQ(NamesOf(0, 4, 4), V{"s2-n"});
  EXPECT_FALSE(l.Changed(0)) << "written";
  ZaiGroupRec back[500]{};
  // The list is read back from the file to show that the copy has written it, not just changed the
  // one in memory.
  EXPECT_EQ(GetZaiMst1(back, 2, 0), 4);
  EXPECT_EQ(NamesOf(1, 7, 5), V{"s1-n"}) << "the source stays";
}

TEST_F(MstModel, CopyNeedsRoomUpToTheLastRecord) {
  // The block has two records and the list 500. At 498 it fills rows 498 and 499 exactly; at 499
  // it would need a row 500.
  for (int d : {498, 499}) {
    SCOPED_TRACE(d);
    MakeGroups(0, {Group(1, "a", 1), Group(2, "b", 2)});
    ZaiMst1Lists l(2);
    l.ReadAll();
    const std::string before = Get(Folder(0) + "zairyou1.mst");
    const auto result = l.CopyBlock(0, 0, 1, 0, d);
    if (d == 498) {
      EXPECT_EQ(result, ZaiMst1Lists::kDone) << "d + n = 500";
      EXPECT_STREQ(l.Rec(0, 499).name, "b");
    } else {
      EXPECT_EQ(result, ZaiMst1Lists::kNoRoom) << "d + n = 501";
      // A refusal must come before any writing: the file keeps its bytes and the list in memory
      // its two records.
      EXPECT_EQ(Get(Folder(0) + "zairyou1.mst"), before);
      EXPECT_EQ(l.UsedCount(0), 2);
    }
  }
}

TEST_F(MstModel, MoveWithinAListLandsBeforeItsDestination) {
  std::vector<ZaiGroupRec> g;
  for (int i = 0; i < 12; ++i) g.push_back(Group(i + 1, ("g" + std::to_string(i)).c_str(), i + 1));
  MakeGroups(0, g);
  ZaiMst1Lists l(2);
  l.ReadAll();
  // The destination counts rows as they are before the move. Taking out rows 3 and 4 shifts g5 to
  // g9 up by two, so the block meant for row 10 lands on rows 8 and 9, still in front of g10.
  EXPECT_EQ(l.MoveBlock(0, 3, 4, 0, 10), ZaiMst1Lists::kDone);
  EXPECT_EQ(Names(l, 0), (V{"g0", "g1", "g2", "g5", "g6", "g7", "g8", "g9", "g3", "g4", "g10", "g11"}));
  // Codes 1 to 12 are all in use when the new ones are chosen, those of the moved groups included,
  // so the moved groups get 13 and 14 instead of their old 4 and 5.
  EXPECT_EQ(l.Rec(0, 8).groupCode, 13);
  EXPECT_EQ(l.Rec(0, 9).groupCode, 14);
  EXPECT_EQ(TypesOf(0, 13), V{"g3-k"});
  EXPECT_EQ(NamesOf(0, l.Rec(0, 9).fileNo, 14), V{"g4-n"});
  EXPECT_TRUE(TypesOf(0, 4).empty()) << "the source's types are gone";
  EXPECT_FALSE(plat::FileExists(ItemFile(0, 4)));
}

TEST_F(MstModel, DeleteClosesUpAndKeepsASharedNamesFile) {
  MakeGroups(0, {Group(1, "a", 1), Group(2, "b", 5), Group(3, "c", 5), Group(4, "d", 4)});
  ZaiMst1Lists l(2);
  l.ReadAll();
  // b and c share names file 5. Deleting b may take only the lines under code 2 out of it, since
  // the file is still needed for c.
  EXPECT_EQ(l.DeleteRange(0, 1, 1), ZaiMst1Lists::kDone);
  EXPECT_EQ(Names(l, 0), (V{"a", "c", "d"}));
  EXPECT_TRUE(TypesOf(0, 2).empty());
  EXPECT_TRUE(NamesOf(0, 5, 2).empty());
  EXPECT_EQ(NamesOf(0, 5, 3), V{"c-n"}) << "the other group's names stay";
  EXPECT_EQ(NamesOf(0, 1, 1), V{"a-n"});
  // After the first delete c has moved up to row 1, so the same call now removes c, the last user
  // of file 5, and the file goes with it.
  EXPECT_EQ(l.DeleteRange(0, 1, 1), ZaiMst1Lists::kDone);
  EXPECT_FALSE(plat::FileExists(ItemFile(0, 5))) << "no one else uses it any more";
}

// ---- commands that fail on the way ------------------------------------------------------

// The commands of the construction-materials editor that change master files, each taken
// from one installation to a hand-made one. Whatever fails on the way (each file step in
// turn, each allocation in turn), the four set folders and the lists in memory are
// afterwards exactly as before or exactly as the hand-made after, never a mixture that a
// later save would write.
class FailingMstCommand : public MstModel {
 protected:
  // A set as it is to be: the list in its order, the types (a line "<text>-k" per group, in
  // file order) and the names (a line "<text>-n" per group into its file, in order).
  struct Typed {
    // The group code under which the line is filed. The text is kept apart from the list's name
    // because a rename reaches the list alone: d may be listed as dd while its type is still d-k.
    // Build uses the number for names and ignores it for types.
    int code;
    const char* text;
    int no;
  };
  struct SetSpec {
    std::vector<ZaiGroupRec> list;
    std::vector<Typed> types, names;
  };
  using Sets = std::map<int, SetSpec>;
  struct State {
    // The keys carry set and file name but not the trade, so the folders of two trades can be
    // compared directly.
    std::map<std::string, std::string> files;   // "<set>/<name>" -> bytes
    std::string lists;                          // the records in memory, field by field
    std::string marks;
    bool operator==(const State& o) const { return files == o.files && lists == o.lists && marks == o.marks; }
  };

  static std::string FolderOf(int trade, int set) { return GetMstDrv(trade, set).c_str(); }
  // Writes the used records as text, each with its row, so a record that has merely moved makes a
  // difference too: a in row 0 gives "0:1|a|1;". Blank records are left out, and strnlen keeps a
  // name that fills its whole field from being read past its end.
  static std::string Rows(const ZaiGroupRec* list) {
    std::string out;
    for (int i = 0; i < ZaiMst1Lists::kMax; ++i) {
      const ZaiGroupRec& r = list[i];
      if (r.groupCode || r.name[0] || r.fileNo)
        out += std::to_string(i) + ":" + std::to_string(r.groupCode) + "|" + std::string(r.name, strnlen(r.name, sizeof r.name)) +
               "|" + std::to_string(r.fileNo) + ";";
    }
    return out + "\n";
  }
  // Covers the folders of sets 0 to 3 with their full bytes. The staging folder is not looked at
  // here; Sweep checks it for a journal separately.
  static std::map<std::string, std::string> Files(int trade) {
    std::map<std::string, std::string> m;
    for (int set = 0; set < 4; ++set)
      for (const plat::FileInfo& f : plat::ListFiles(FolderOf(trade, set) + "*")) {
        std::string bytes;
        if (!f.isDir && plat::ReadWholeFile(FolderOf(trade, set) + f.name, bytes))
          m[std::to_string(set) + "/" + f.name] = bytes;
      }
    return m;
  }
  static void Empty(int trade) {
    for (int set = 0; set < 4; ++set) {
      plat::MakeDirs(FolderOf(trade, set));
      for (const plat::FileInfo& f : plat::ListFiles(FolderOf(trade, set) + "*"))
        _unlink((FolderOf(trade, set) + f.name).c_str());
    }
  }
  // The sets written by the suite's writers into the folders of a trade.
  static void Build(int trade, const Sets& sets) {
    // Files left by the case before would otherwise count as part of the expected result. Sets not
    // named in the specification stay empty.
    Empty(trade);
    for (const auto& [set, spec] : sets) {
      std::vector<ZaiGroupRec> list = spec.list;
      ASSERT_EQ(UpdateZaiMst1(list.data(), (int)list.size(), trade, set), 1);
      for (const Typed& t : spec.types) {
        ZaiKindRec k{};
        k.kindCode = 1;
        std::snprintf(k.name, sizeof k.name, "%s-k", t.text);
        ASSERT_EQ(UpdateZaiMst2_1(&k, t.code, 1, trade, set), 1);
      }
      for (const Typed& t : spec.names) {
        // Appended after what the file holds: UpdateZaiMst3 replaces only this group's lines.
        ZaiItemRec item{};
        item.itemNo = 1;
        std::snprintf(item.name, sizeof item.name, "%s-n", t.text);
        std::strcpy(item.unit, "m");
        ASSERT_EQ(UpdateZaiMst3(&item, t.no, t.code, 1, 1, trade, set), 1);
      }
    }
  }
  // Goes through Rows like Now does, in the same set order, so expected and actual lists have one
  // format. A set without a specification still adds its empty line, and the types and names of a
  // specification are ignored.
  static std::string ListsOf(const Sets& sets) {
    std::string out;
    for (int set = 0; set < 4; ++set) {
      ZaiGroupRec list[ZaiMst1Lists::kMax];
      std::memset(list, 0, sizeof list);
      auto it = sets.find(set);
      if (it != sets.end())
        for (size_t i = 0; i < it->second.list.size(); ++i) list[i] = it->second.list[i];
      out += Rows(list);
    }
    return out;
  }
  static State Now(int trade, ZaiMst1Lists& l) {
    State s{Files(trade), "", ""};
    for (int set = 0; set < 4; ++set) {
      s.lists += Rows(l.List(set));
      // One digit per set, set 0 first: "1010" means that sets 0 and 2 have changes not yet
      // written.
      s.marks += l.Changed(set) ? '1' : '0';
    }
    return s;
  }

  // Before every command: ﾕｰｻﾞ a, b (sharing names file 1), c, d; 標準 s; 外部1 e. In
  // memory, not yet written, d is renamed dd and e ee.
  Sets Before() {
    return {{0, {{Group(1, "a", 1), Group(2, "b", 1), Group(3, "c", 2), Group(4, "d", 4)},
                 {{1, "a", 1}, {2, "b", 1}, {3, "c", 2}, {4, "d", 4}},
                 {{1, "a", 1}, {2, "b", 1}, {3, "c", 2}, {4, "d", 4}}}},
            {1, {{Group(5, "s", 7)}, {{5, "s", 7}}, {{5, "s", 7}}}},
            {2, {{Group(1, "e", 1)}, {{1, "e", 1}}, {{1, "e", 1}}}}};
  }
  // Leaves the marks at "1010" while the files still hold d and e. Each command thus starts with
  // unsaved work, which it must either write or keep.
  void Edit(ZaiMst1Lists& l) {
    ASSERT_EQ(l.StoreName(0, 3, "dd"), ZaiMst1Lists::kStored);
    ASSERT_EQ(l.StoreName(2, 0, "ee"), ZaiMst1Lists::kStored);
  }

  struct Case {
    const char* what;
    std::function<ZaiMst1Lists::Result(ZaiMst1Lists&)> run;
    Sets files;          // the set folders after it
    // Only the lists of these sets are compared, so the cases leave types and names empty here.
    Sets memory;         // the lists in memory after it
    std::string marks;   // the change marks after it
    long every;          // allocations: every so many made to fail
  };
  std::vector<Case> Cases() {
    const Sets before = Before();
    // Starts from the state before the command and replaces the sets named, so a case spells out
    // only what its command changes.
    auto with = [&](std::initializer_list<std::pair<const int, SetSpec>> changed) {
      Sets s = before;
      for (const auto& [set, spec] : changed) s[set] = spec;
      return s;
    };
    const SetSpec user = before.at(0), ext = before.at(2);
    // Only the list has the new name. Types and names are taken over unchanged, since a rename
    // does not touch them.
    const SetSpec userEdited{{Group(1, "a", 1), Group(2, "b", 1), Group(3, "c", 2), Group(4, "dd", 4)}, user.types,
                             user.names};
    const SetSpec extEdited{{Group(1, "ee", 1)}, ext.types, ext.names};
    const Sets edited = with({{0, userEdited}, {2, extEdited}});
    // Turns the bool into the result type of the other commands, so that the sweep can judge all
    // cases alike.
    auto write = [](ZaiMst1Lists& l) { return l.WriteChanged() ? ZaiMst1Lists::kDone : ZaiMst1Lists::kWriteFailed; };
    // The marks tell which lists a command writes. A remove writes neither, so "1010" stays. The
    // delete writes the user's list, pending dd included, and leaves "0010". The copy writes only
    // its destination and leaves "1000". The move writes both lists, and "0000" remains.
    return {
        {"both changed lists written", write, edited, edited, "0000", 17},
        // a shares its names file with b: only its lines go. The list is written later.
        {"a removed", [](ZaiMst1Lists& l) { return l.RemoveGroup(0, 0); },
         with({{0, {user.list, {{2, "b", 1}, {3, "c", 2}, {4, "d", 4}}, {{2, "b", 1}, {3, "c", 2}, {4, "d", 4}}}}}),
         with({{0, {{ZaiGroupRec{}, Group(2, "b", 1), Group(3, "c", 2), Group(4, "dd", 4)}, {}, {}}},
               {2, extEdited}}),
         "1010", 19},
        // c alone uses file 2: the file goes.
        {"c removed", [](ZaiMst1Lists& l) { return l.RemoveGroup(0, 2); },
         with({{0, {user.list, {{1, "a", 1}, {2, "b", 1}, {4, "d", 4}}, {{1, "a", 1}, {2, "b", 1}, {4, "d", 4}}}}}),
         with({{0, {{Group(1, "a", 1), Group(2, "b", 1), ZaiGroupRec{}, Group(4, "dd", 4)}, {}, {}}},
               {2, extEdited}}),
         "1010", 17},
        // b and c deleted: b's lines leave file 1, file 2 goes; the list is written with dd.
        {"b and c deleted", [](ZaiMst1Lists& l) { return l.DeleteRange(0, 2, 1); },
         with({{0, {{Group(1, "a", 1), Group(4, "dd", 4)}, {{1, "a", 1}, {4, "d", 4}}, {{1, "a", 1}, {4, "d", 4}}}}}),
         with({{0, {{Group(1, "a", 1), Group(4, "dd", 4)}, {}, {}}}, {2, extEdited}}), "0010", 29},
        // s copied to the top of 外部1 under the first free code and number there, 2.
        {"s copied into 外部1", [](ZaiMst1Lists& l) { return l.CopyBlock(1, 0, 0, 2, 0); },
         with({{2, {{Group(2, "s", 2), Group(1, "ee", 1)}, {{1, "e", 1}, {2, "s", 2}}, {{1, "e", 1}, {2, "s", 2}}}}}),
         with({{0, userEdited}, {2, {{Group(2, "s", 2), Group(1, "ee", 1)}, {}, {}}}}), "1000", 41},
        // a and b moved behind ee as 2 and 3 with files of their own; both leave ﾕｰｻﾞ whole.
        {"a and b moved into 外部1", [](ZaiMst1Lists& l) { return l.MoveBlock(0, 0, 1, 2, 1); },
         with({{0, {{Group(3, "c", 2), Group(4, "dd", 4)}, {{3, "c", 2}, {4, "d", 4}}, {{3, "c", 2}, {4, "d", 4}}}},
               {2, {{Group(1, "ee", 1), Group(2, "a", 2), Group(3, "b", 3)},
                    {{1, "e", 1}, {2, "a", 2}, {3, "b", 3}},
                    {{1, "e", 1}, {2, "a", 2}, {3, "b", 3}}}}}),
         with({{0, {{Group(3, "c", 2), Group(4, "dd", 4)}, {}, {}}},
               {2, {{Group(1, "ee", 1), Group(2, "a", 2), Group(3, "b", 3)}, {}, {}}}}),
         "0000", 53},
    };
  }

  // Runs the cases: the command whole first, then with each file step or with sampled
  // allocations failing (each command makes one to three thousand; `every` keeps the sweep
  // to some sixty runs a command), each run from the installation as it was before.
  void Sweep(bool allocations) {
    Build(2, Before());
    const std::map<std::string, std::string> beforeFiles = Files(2);
    const std::string staging = plat::StagingFolderFor(FolderOf(2, -1));
    // Points into the object that reset creates anew, so it is valid only until the next reset;
    // the lambdas reach it by reference and see the current one.
    ZaiMst1Lists* lists = nullptr;
    std::unique_ptr<ZaiMst1Lists> held;
    State before;
    auto reset = [&] {
      Empty(2);
      // The key "0/zairyou1.mst" splits into the set, its first character, and the file name from
      // the third character on. This relies on set numbers of one digit.
      for (const auto& [name, bytes] : beforeFiles) Put(FolderOf(2, name[0] - '0') + name.substr(2), bytes);
      held = std::make_unique<ZaiMst1Lists>(2);
      lists = held.get();
      lists->ReadAll();
      Edit(*lists);
      // Taken after the edits, so the state a failed command must keep includes the unsaved names
      // and their change marks, not just the files.
      before = Now(2, *lists);
    };
    for (const Case& c : Cases()) {
      SCOPED_TRACE(c.what);
      // The expected result is built in trade 3, beside trade 2 where the command runs, so neither
      // disturbs the other.
      Build(3, c.files);
      State after{Files(3), ListsOf(c.memory), c.marks};
      reset();
      // Without a fault the command must reach exactly the hand-made state; otherwise the
      // comparisons in the sweep would mean nothing.
      ASSERT_EQ(c.run(*lists), ZaiMst1Lists::kDone);
      ASSERT_EQ(Now(2, *lists), after) << "the command whole";
      int runs = 0, mixed = 0;
      // Judges a run by what the command reported: a failure must leave the state before, a
      // success the complete state after. A run that meets a fault and still reports success is
      // therefore held to the full result.
      auto check = [&](bool failed, const std::string& how) {
        ++runs;
        const State now = Now(2, *lists);
        const bool ok = failed ? now == before : now == after;
        // Counts each mixed run but describes only the first three, so that one cause does not
        // flood the output. The total is checked after the runs.
        if (!ok && ++mixed <= 3) ADD_FAILURE() << how << (failed ? ": failed but not as before" : ": done but not as after");
        EXPECT_FALSE(Has(staging + "journal")) << how << ": a swap is left to be put back";
      };
      if (allocations) {
        ZaiMst1Lists::Result result = ZaiMst1Lists::kDone;
        const long failedRuns = plat::test::SweepAllocationFailures(
            reset, [&] {
              // Set before the call because an exception skips the assignment after it, and the
              // result of the run before would otherwise remain.
              result = ZaiMst1Lists::kWriteFailed;
              result = c.run(*lists);
            },
            [&](long nth, bool threw) {
              check(threw || result != ZaiMst1Lists::kDone, "allocation " + std::to_string(nth));
            },
            20000, c.every);
        // Makes sure the sweep has really hit the command; with hardly any failed run the checks
        // would pass without proving much.
        EXPECT_GT(failedRuns, 10);
      } else {
        reset();
        // A run without a fault lists the file steps, each kind with its own running number. That
        // run carries the command out, so each later run needs a reset first.
        const auto steps = plat::test::FileStepsOf([&] { c.run(*lists); });
        EXPECT_GT(steps.size(), 5u);
        for (auto [step, n] : steps) {
          // Reads fail alike wherever they come: the first few of them stand for all.
          if (step == FileStep::Read && n > 3) continue;
          reset();
          ZaiMst1Lists::Result result;
          {
            // The fault lives only in this block. The check afterwards reads the folders itself
            // and must not run into it.
            plat::test::FileFault fault(step, n);
            result = c.run(*lists);
          }
          check(result != ZaiMst1Lists::kDone, std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
        }
      }
      EXPECT_EQ(mixed, 0) << "of " << runs << " runs";
    }
  }
};

TEST_F(FailingMstCommand, AFailingFileStepLeavesFilesAndListsAsBefore) { Sweep(false); }

TEST_F(FailingMstCommand, AFailingAllocationLeavesFilesAndListsAsBefore) { Sweep(true); }

// ---- the construction-item and remark lists, the units ---------------------------------

class ListModel : public MstModel {
 protected:
  std::string Path(int list) { return ListMasterPath(2, list); }
  // The range is half open: Lines(0, 2) gives item0 and item1. The suffix carries the tab and
  // attribute of the remark list.
  static std::string Lines(int from, int to, const char* suffix = "") {
    std::string s;
    for (int i = from; i < to; ++i) s += "item" + std::to_string(i) + suffix + "\r\n";
    return s;
  }
};

TEST_F(ListModel, DeletingRemarksTakesTheirAttributesAlong) {
  Put(Path(0), "r1\t0\r\nr2\t0\r\nr3\t1\r\nr4\t0\r\nr5\t0\r\n");
  ListMaster m(2, 0);
  ASSERT_TRUE(m.Read());
  // Takes out rows 1 to 3. r3 has attribute 1, so if the texts alone moved up, a 1 would stay
  // behind on a blank row; the loop over all 100 entries looks for that.
  m.DeleteRange(1, 3);
  EXPECT_STREQ(m.Text(1), "r5");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(m.Attr(i), 0) << i;
  EXPECT_EQ(m.Write(), 1);
  EXPECT_EQ(Get(Path(0)), "r1\t0\r\nr5\t0\r\n");
}

TEST_F(ListModel, CopyMoveAndInsertKeepAttributesAndRoom) {
  Put(Path(0), "a\t2\r\nb\t0\r\nc\t1\r\n");
  ListMaster m(2, 0);
  ASSERT_TRUE(m.Read());
  EXPECT_EQ(m.CopyBlock(0, 0, 2), ListMaster::kDone);
  EXPECT_EQ((V{m.Text(0), m.Text(1), m.Text(2), m.Text(3)}), (V{"a", "b", "a", "c"}));
  EXPECT_EQ(m.Attr(2), 2);
  // The list is a, b, a, c. Rows 2 and 3 go before row 0, giving a, c, a, b with the attributes 2,
  // 1, 2, 0 moving along.
  EXPECT_EQ(m.MoveBlock(2, 3, 0), ListMaster::kDone);
  EXPECT_EQ((V{m.Text(0), m.Text(1), m.Text(2), m.Text(3)}), (V{"a", "c", "a", "b"}));
  EXPECT_EQ((std::vector<int>{m.Attr(0), m.Attr(1), m.Attr(2), m.Attr(3)}), (std::vector<int>{2, 1, 2, 0}));
  EXPECT_EQ(m.Insert(1), ListMaster::kDone);
  EXPECT_EQ(m.Attr(1), 0);
  EXPECT_STREQ(m.Text(2), "c");
  // Entry 99 is the last one, and once it is used nothing can be pushed down: insert and copy are
  // both refused and the list stays as it is.
  m.Store(99, "last");
  EXPECT_FALSE(m.HasRoom(1));
  EXPECT_EQ(m.Insert(0), ListMaster::kNoRoom);
  EXPECT_EQ(m.CopyBlock(0, 0, 5), ListMaster::kNoRoom);
  EXPECT_STREQ(m.Text(0), "a");
  m.Store(99, "");
  EXPECT_EQ(m.CopyBlock(0, 1, 99), ListMaster::kNoRoom) << "the block would end beyond entry 99";
  // The two entries fit exactly into rows 98 and 99. Entry 1 is the blank one inserted above, so
  // row 99 is expected to be empty.
  EXPECT_EQ(m.CopyBlock(0, 1, 98), ListMaster::kDone);
  EXPECT_STREQ(m.Text(99), "");
}

TEST_F(ListModel, AnEntryInRow50OfAnEmptyListWrites51Lines) {
  ListMaster m(2, 2);
  ASSERT_TRUE(m.Read());
  // The lines before the entry must be written as empty ones, or it would come back in another
  // row. The text stored at 120 lies past the last entry, 99, and is dropped.
  m.Store(50, "x");
  m.Store(120, "beyond the editor");
  EXPECT_EQ(m.Write(), 1);
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += "\r\n";
  EXPECT_EQ(Get(Path(2)), expected + "x\r\n");
}

TEST_F(ListModel, LinesBeyondTheEditorAreWrittenBack) {
  Put(Path(2), Lines(0, 150));
  Put(Path(1), Lines(0, 320));
  Put(Path(0), Lines(0, 305, "\t1"));
  for (int list : {2, 1, 0}) {
    SCOPED_TRACE(list);
    ListMaster m(2, list);
    ASSERT_TRUE(m.Read());
    // Only the first line changes; lines past the entries the editor holds must come back in their
    // order. In the remark list the changed line also keeps its attribute 1, since Store replaces
    // the text alone.
    m.Store(0, "changed");
    EXPECT_EQ(m.Write(), 1);
    const int n = list == 2 ? 150 : list == 1 ? 320 : 305;
    const char* suffix = list == 0 ? "\t1" : "";
    EXPECT_EQ(Get(Path(list)), std::string("changed") + suffix + "\r\n" + Lines(1, n, suffix));
  }
}

TEST_F(ListModel, UnitsRoundTripAndKeepEmptyLines) {
  const std::string path = ListMasterPath(2, -1);
  Put(path, "m\r\nkg\r\n本\r\n");
  UnitMaster u(2);
  ASSERT_TRUE(u.Read());
  EXPECT_EQ(u.Write(), 1);
  EXPECT_EQ(Get(path), "m\r\nkg\r\n本\r\n");
  // An emptied unit between two others stays as an empty line, so the units after it keep their
  // positions.
  u.Units()[1][0] = 0;
  EXPECT_EQ(u.Write(), 1);
  EXPECT_EQ(Get(path), "m\r\n\r\n本\r\n");
  Put(path, Lines(0, 104));
  ASSERT_TRUE(u.Read());
  std::strcpy(u.Units()[0], "x");
  EXPECT_EQ(u.Write(), 1);
  EXPECT_EQ(Get(path), "x\r\n" + Lines(1, 104));
}

TEST_F(ListModel, AFailedWriteLeavesTheListFileAsItWas) {
  struct Case {
    int list;   // -1 units
    std::string old;
  };
  const Case cases[] = {{2, "a\r\nb\r\n"}, {0, "a\t1\r\n"}, {-1, "m\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const std::string path = ListMasterPath(2, c.list);
    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
      SCOPED_TRACE(plat::test::FileStepName(step));
      Put(path, c.old);
      // Both objects exist in each round, but only the one the case is about is read and written.
      // For the units the list master merely stands by on list 2.
      ListMaster m(2, c.list < 0 ? 2 : c.list);
      UnitMaster u(2);
      ASSERT_TRUE(c.list < 0 ? u.Read() : m.Read());
      m.Store(0, "new");
      std::strcpy(u.Units()[0], "new");
      int result = -1;
      int opens = 0;
      {
        // The open that fails is the writer's temporary file: the settings are read first.
        plat::test::FileFault probe;
        c.list < 0 ? u.Write() : m.Write();
        opens = probe.Count(FileStep::Open);
      }
      // The counting run has written the new text, so the old content is put back before the run
      // that fails.
      Put(path, c.old);
      {
        plat::test::FileFault fault(step, step == FileStep::Open ? opens : 1);
        result = c.list < 0 ? u.Write() : m.Write();
      }
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Get(path), c.old);
    }
  }
}

TEST_F(ListModel, TailPiecesAreSplitAsTheReadersSplitThem) {
  const std::string path = ListMasterPath(2, 2);
  std::vector<std::string> tail;
  EXPECT_TRUE(ReadListTail(path + "x", 61, 0, tail)) << "a missing file has no tail";
  EXPECT_TRUE(tail.empty());
  // 60 bytes and a double-byte character across the 61st byte: the character starts the
  // next piece; an empty line stays a piece.
  Put(path, "one\r\n" + std::string(60, 'a') + "あb\r\n\r\nlast");
  // Skips the first line and cuts what follows into pieces of at most 60 bytes, the size 61 less
  // one for the end of the string. The last line counts although it has no line end.
  ASSERT_TRUE(ReadListTail(path, 61, 1, tail));
  EXPECT_EQ(tail, (V{std::string(60, 'a'), "あb", "", "last"}));
}

}  // namespace
