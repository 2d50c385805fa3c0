// The material-types and material-names tables without windows: the commit rules of
// their columns, codes, room for rows, paste, the removal of a selection from the files
// (also across construction materials and kinds), and a failing write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "plat/faultinject.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "zaimst2model.h"
#include "zaimst3model.h"

namespace {

using V = std::vector<std::string>;

// Drives a table of type rows and a table of name rows against master files in a test
// installation. The commit tests work on a table in memory and read the result back as cell text.
// The fixture tests add a place (trade, kind, group and file number, plus a type for names) that
// says which lines are read or written. Copies and moves start with TakeSnapshot on the source,
// and Paste inserts the snapshot rows at the target. A move then removes the source rows from the
// file and rereads the table, so the order of these calls decides the result.
class ZaiTables : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // Makes the folders of trade 2 for sets -1 to 3, so that a test can write a master of any of
    // these kinds straight away.
    for (int set = -1; set < 4; ++set) plat::MakeDirs(GetMstDrv(2, set).c_str());
  }
  // Reads in binary so that line ends count in a comparison. A file that cannot be opened gives an
  // empty string.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The name comes from the file number, not from the group code: file 3 of group 7 is
  // zai003-3.mst.
  static std::string NamesFile(int set, int no) {
    char name[32];
    std::snprintf(name, sizeof name, "zai%03d-3.mst", no);
    return std::string(GetMstDrv(2, set).c_str()) + name;
  }
  static ZaiMst2Place TypesAt(int set, int code, int no) {
    ZaiMst2Place p;
    p.trade = 2;
    p.kind = set;
    p.group.groupCode = code;
    p.group.fileNo = (int16_t)no;
    std::snprintf(p.group.name, sizeof p.group.name, "g%d", code);
    return p;
  }
  // The parameters run code, then file number, as in TypesAt, but the struct takes the file number
  // first: NamesAt(1, 7, 3, 2) builds {2, 1, 3, 7, 2}.
  static ZaiMst3Place NamesAt(int set, int code, int no, int type) { return ZaiMst3Place{2, set, no, code, type}; }
  // Names "<prefix>1".. of a type, item codes 1..n.
  static void MakeNames(const ZaiMst3Place& at, int n, const char* prefix) {
    // One buffer serves all calls, so it is cleared first and rows of an earlier, longer list
    // cannot remain. n must not pass 300.
    static ZaiItemRec items[300];
    std::memset(items, 0, sizeof items);
    for (int i = 0; i < n; ++i) {
      items[i].itemNo = i + 1;
      std::snprintf(items[i].name, sizeof items[i].name, "%s%d", prefix, i + 1);
      // Prices follow the code (item 3 costs 300), so a test can tell by its price which row was
      // copied.
      items[i].salePrices[0] = 100 * (i + 1);
      std::strcpy(items[i].unit, "m");
    }
    // A failed ASSERT leaves only this helper. The calling test goes on and fails at its end.
    ASSERT_EQ(UpdateZaiMst3(items, at.fileNo, at.groupCode, at.typeCode, n, at.trade, at.kind), 1);
  }
  static V Names(const ZaiMst3Table& t, int n) {
    V out;
    for (int i = 0; i < n; ++i) out.push_back(t.rows[i].name);
    return out;
  }
  // Reads into a fresh table, so the result shows the file and not what a test still holds in
  // memory. A type without names gives an empty list.
  static V FileNames(const ZaiMst3Place& at) {
    ZaiMst3Table t;
    const int n = t.Read(at);
    return Names(t, n);
  }
  // The count from Read reaches to the last used row, so empty rows before it appear as "" in the
  // list.
  static V TypeNames(const ZaiMst2Place& at) {
    ZaiMst2Table t;
    const int n = t.Read(at);
    V out;
    for (int i = 0; i < n; ++i) out.push_back(t.rows[i].name);
    return out;
  }
};

TEST(ZaiTypesCommit, RatesAndMarkUpsAreClampedWithTheirMessages) {
  struct Case {
    int col;
    const char* text;
    int stored;
    bool message;
  };
  // A fraction is cut toward zero without a message: 12.7 gives 12 and -99.5 gives -99. The bounds
  // are checked before that cut, so 100.9 brings the message although the stored 100 is allowed.
  // Text that is no number counts as 0 and is accepted.
  const Case cases[] = {
      {1, "１２．７", 12, false}, {1, "250", 200, true},  {1, "-5", 0, true},       {3, "abc", 0, false},
      {5, "200", 200, false},     {6, "-150", -100, true}, {8, "100.9", 100, true}, {7, "-99.5", -99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.col));
    ZaiMst2Table t;
    std::strcpy(t.rows[0].name, "type");
    t.rows[0].kindCode = 1;
    t.rows[0].supportRates[1] = 7;
    const ZaiCellNote note = t.CommitCell(0, c.col, c.text);
    EXPECT_EQ(!note.text.empty(), c.message) << note.text;
    EXPECT_EQ(t.CellText(0, c.col), std::to_string(c.stored));
  }
  ZaiMst2Table t;
  // Row 0 has no name yet, but the clamped values are stored all the same.
  EXPECT_EQ(t.CommitCell(0, 6, "-150").text, "-100から100までの数字でなければなりません");
  EXPECT_EQ(t.CommitCell(0, 2, "201").text, "0から200までの数字でなければなりません");
  // A row without a name shows no numbers; naming it shows them at once.
  EXPECT_EQ(t.CellText(0, 2), "");
  t.CommitCell(0, 0, "new");
  EXPECT_EQ(t.CellText(0, 2), "200");
}

TEST(ZaiTypesCommit, NamesAreCutWholeAndACodedRowKeepsItsName) {
  ZaiMst2Table t;
  // Sixty bytes is exactly what the name column takes, so this one passes without a message.
  const std::string sixty(60, 'a');
  EXPECT_TRUE(t.CommitCell(0, 0, sixty.c_str()).text.empty());
  EXPECT_EQ(t.CellText(0, 0), sixty);
  EXPECT_EQ(t.rows[0].kindCode, 1);
  // 59 bytes and a double-byte character: the character does not fit and goes whole.
  const std::string over = std::string(59, 'b') + "あ";
  const ZaiCellNote note = t.CommitCell(1, 0, over.c_str());
  EXPECT_EQ(note.text, "文字数が60バイトを越えています");
  EXPECT_EQ(t.CellText(1, 0), std::string(59, 'b'));
  // Row 0 has code 1 by now, so an empty name is refused and the old one stays.
  EXPECT_EQ(t.CommitCell(0, 0, "").text, "削除ﾒﾆｭ-で削除して下さい。");
  EXPECT_EQ(t.CellText(0, 0), sixty);
  // Row 5 has no code, so emptying it is accepted and the row stays unused.
  EXPECT_TRUE(t.CommitCell(5, 0, "").text.empty());
  EXPECT_FALSE(ZaiMst2Table::Used(t.rows[5]));
}

TEST(ZaiNamesCommit, EveryColumnKeepsToItsMasterLine) {
  struct Case {
    int page, col;
    const char* text;
    const char* shown;   // the cell text afterwards, without separators
    bool message;
  };
  // The sign takes up one column: a ten-column price runs from -999999999 to 9999999999, an
  // eight-column one from -9999999 to 99999999. Reading stops at the first character that is no
  // digit, so "1,234" gives 1. Full-width digits count on pages 0 and 1 but read as zero on page
  // 2. There 100 is clamped with a message, while 99.9996 only loses its last digit.
  const Case cases[] = {
      {0, 2, "1,234", "1", false},
      {0, 3, "１２３４", "1234", false},
      {1, 2, "１２３４", "1234", false},
      {2, 2, "１２３４", "0.000", false},
      {0, 4, "10000000000", "9999999999", true},
      {0, 2, "-1000000000", "-999999999", true},
      {1, 3, "123456789", "99999999", true},
      {1, 4, "-10000000", "-9999999", true},
      {1, 2, "9999999999", "9999999999", false},
      {2, 3, "100", "99.999", true},
      {2, 6, "99.9996", "99.999", false},
      {2, 5, "-1", "0.000", true},
      {2, 4, "1.5", "1.500", false},
      {1, 5, "b", "B", false},
      {1, 5, "G", "", true},
      {1, 5, "", "", false},
      {0, 5, "ｍ", "ｍ", false},
      {0, 5, "123456789", "12345678", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on page " + std::to_string(c.page) + " column " + std::to_string(c.col));
    ZaiMst3Table t;
    std::strcpy(t.rows[0].name, "name");
    t.rows[0].itemNo = 1;
    // The row starts with a letter so that a refused "G" can be seen to clear the cell instead of
    // leaving the A.
    t.rows[0].classLetter = 'A';
    const ZaiCellNote note = t.CommitCell(c.page, c.col, 0, c.text);
    EXPECT_EQ(!note.text.empty(), c.message) << note.text;
    EXPECT_EQ(t.CellText(c.page, c.col, 0, false), c.shown);
  }
  ZaiMst3Table t;
  std::strcpy(t.rows[0].name, "name");
  t.rows[0].itemNo = 1;
  EXPECT_EQ(t.CommitCell(0, 2, 0, "12345678").text, "");
  EXPECT_EQ(t.CellText(0, 2, 0, true), "12,345,678");
  // A typed price also becomes the base that later adjustments start from. Sale prices have their
  // bases at 3 to 5 and cost prices at 0 to 2, so the second cost price below lands in
  // bases[0][1].
  EXPECT_EQ(t.bases[0][3], 12345678);
  t.CommitCell(1, 3, 0, "55");
  EXPECT_EQ(t.bases[0][1], 55);
  // This message has no caption of its own; the field is null, not an empty string.
  EXPECT_STREQ(t.CommitCell(2, 2, 0, "100").caption, nullptr);
  EXPECT_EQ(t.CommitCell(1, 5, 0, "G").text, "区分範囲が正しくありません。");
  // The letter and 15 more bytes make 16. Unlike a name, a symbol that is too long is refused
  // whole, so subText stays empty.
  EXPECT_EQ(t.CommitSymbol(0, "B" + std::string(15, 's')).text, "文字数が15バイトを越えています");
  EXPECT_EQ(t.rows[0].subText[0], 0);
  EXPECT_EQ(t.CommitSymbol(0, "Bpump").text, "");
  EXPECT_STREQ(t.rows[0].subText, "Bpump");
}

// A zero typed or pasted with a sign is a zero: over a price or a labour factor it
// stores and shows 0, never "-0".
TEST(ZaiNamesCommit, ASignedZeroIsAZero) {
  // The last entry is too small for a double and turns into a zero that can still carry its sign,
  // so looking for "0" in the text would not be enough.
  const char* zeros[] = {"-0", "−０", "－０．０", "-0.000", "-1e-400"};
  const struct { int page, col; const char* shown; } cells[] = {{0, 2, "0"}, {1, 3, "0"}, {2, 4, "0.000"}};
  for (const char* zero : zeros) {
    for (const auto& c : cells) {
      SCOPED_TRACE(std::string(zero) + " on page " + std::to_string(c.page) + " column " + std::to_string(c.col));
      ZaiMst3Table t;
      std::strcpy(t.rows[0].name, "name");
      t.rows[0].itemNo = 1;
      // A value other than zero goes in first, so the zero has something to replace.
      ASSERT_EQ(t.CommitCell(c.page, c.col, 0, c.page == 2 ? "1.5" : "1234").text, "");
      EXPECT_EQ(t.CommitCell(c.page, c.col, 0, zero).text, "");
      EXPECT_EQ(t.CellText(c.page, c.col, 0, false), c.shown);
      EXPECT_TRUE(t.modified);
    }
  }
}

TEST(ZaiNamesCommit, NamesTakeTheSmallestFreeCodeAndAreCutWhole) {
  ZaiMst3Table t;
  t.rows[0].itemNo = 1;
  std::strcpy(t.rows[0].name, "a");
  t.rows[2].itemNo = 3;
  std::strcpy(t.rows[2].name, "c");
  EXPECT_TRUE(t.CommitCell(0, 0, 1, std::string(60, 'x').c_str()).text.empty());
  // Codes 1 and 3 are taken, so this row gets 2 and the next named row, index 5, gets 4.
  EXPECT_EQ(t.rows[1].itemNo, 2);
  const std::string over = std::string(59, 'y') + "い";
  EXPECT_EQ(t.CommitCell(0, 0, 5, over.c_str()).text, "文字数が60バイトを越えています");
  EXPECT_EQ(std::string(t.rows[5].name), std::string(59, 'y'));
  EXPECT_EQ(t.rows[5].itemNo, 4);
  EXPECT_EQ(t.CommitCell(0, 1, 6, std::string(61, 'z').c_str()).text, "文字数が60バイトを越えています");
  EXPECT_EQ(t.rows[6].itemNo, 0);   // a 規格 text alone gives no code
}

TEST_F(ZaiTables, TypesKeepTheirRowPositionsAndReuseAFreedCode) {
  const ZaiMst2Place at = TypesAt(0, 1, 1);
  ZaiMst2Table t;
  t.CommitCell(0, 0, "first");
  t.CommitCell(5, 0, "sixth");
  // The count runs to the last used row: two names at indexes 0 and 5 make six rows, and the file
  // keeps the four empty ones as well.
  EXPECT_EQ(t.GetRowCount(), 6);
  ASSERT_TRUE(t.Write(at));
  ZaiKindRec file[150]{};
  EXPECT_EQ(GetZaiMst2_1(file, 1, nullptr, 2, 0), 6);
  ZaiMst2Table back;
  back.Read(at);
  EXPECT_STREQ(back.rows[0].name, "first");
  EXPECT_STREQ(back.rows[5].name, "sixth");
  // Codes follow the order of naming, not the position, so the row at index 5 has code 2.
  EXPECT_EQ(back.rows[5].kindCode, 2);
  // Code 1 freed: the next named row takes it.
  back.TakeSnapshot();
  // Works on the file with the rows of the snapshot. The table in memory still shows the old rows
  // until it is read again.
  ASSERT_TRUE(ZaiMst2Table::RemoveFromFile(at, back.snap, 0, 0));
  back.Read(at);
  EXPECT_EQ(TypeNames(at), (V{"", "", "", "", "sixth"}));
  back.CommitCell(1, 0, "new");
  EXPECT_EQ(back.rows[1].kindCode, 1);
}

TEST_F(ZaiTables, TypesPasteNeedsRoomAndCarriesTheirNames) {
  const ZaiMst2Place std1 = TypesAt(1, 7, 3), user = TypesAt(0, 1, 1);
  ZaiMst2Table s;
  s.CommitCell(0, 0, "pipe");
  s.CommitCell(1, 0, "duct");
  ASSERT_TRUE(s.Write(std1));
  MakeNames(NamesAt(1, 7, 3, 1), 2, "p");
  MakeNames(NamesAt(1, 7, 3, 2), 3, "d");

  ZaiMst2Table u;
  u.CommitCell(0, 0, "own");
  ASSERT_TRUE(u.Write(user));
  s.TakeSnapshot();
  // Handing the snapshot to another table is how rows get from one construction material to
  // another.
  std::memcpy(u.snap, s.snap, sizeof u.snap);
  // Five rows from 147 would pass row 150; at 145 they fill 145..149 without shifting.
  EXPECT_EQ(u.Paste(std1, 0, 4, 147, user), ZaiMst2Table::kNoRoom);
  EXPECT_EQ(u.GetRowCount(), 1);
  EXPECT_EQ(u.Paste(std1, 0, 4, 145, user), ZaiMst2Table::kDone);
  EXPECT_STREQ(u.rows[145].name, "pipe");
  EXPECT_STREQ(u.rows[146].name, "duct");
  // "own" already has code 1 here, so the pasted types take 2 and 3 instead of keeping their
  // source codes 1 and 2.
  EXPECT_EQ(u.rows[145].kindCode, 2);
  EXPECT_EQ(u.rows[146].kindCode, 3);
  // The names of a type move with it to its new code: source type 1 becomes type 2 in this group's
  // names file.
  EXPECT_EQ(FileNames(NamesAt(0, 1, 1, 2)), (V{"p1", "p2"}));
  EXPECT_EQ(FileNames(NamesAt(0, 1, 1, 3)), (V{"d1", "d2", "d3"}));
  EXPECT_EQ(FileNames(NamesAt(1, 7, 3, 2)), (V{"d1", "d2", "d3"}));   // the source stays
  // A full table refuses even one row.
  std::strcpy(u.rows[149].name, "last");
  EXPECT_FALSE(u.MakeRoom(0, 1));
}

TEST_F(ZaiTables, TypesDeleteAndMoveCloseUpByCode) {
  const ZaiMst2Place at = TypesAt(0, 1, 1);
  ZaiMst2Table t;
  for (int i : {0, 1, 3, 4, 5}) t.CommitCell(i, 0, ("t" + std::to_string(i)).c_str());
  ASSERT_TRUE(t.Write(at));
  // The names are given to the type at index 3, which has code 3, so its removal can be checked in
  // the names file too.
  MakeNames(NamesAt(0, 1, 1, t.rows[3].kindCode), 2, "n");
  t.TakeSnapshot();
  // Rows 1..3 with the empty row 2 go; the rows below move up.
  ASSERT_TRUE(ZaiMst2Table::RemoveFromFile(at, t.snap, 1, 3));
  EXPECT_EQ(TypeNames(at), (V{"t0", "t4", "t5"}));
  EXPECT_EQ(FileNames(NamesAt(0, 1, 1, 3)), V{});

  // Move rows 0..1 below row 2: the copies carry new codes, the source rows go.
  t.Read(at);
  t.TakeSnapshot();
  // For types, Paste writes the file itself, so no Write is needed before the removal. The file
  // then holds t0, t4, t5, t0, t4, and taking out the first two leaves t5, t0, t4.
  ASSERT_EQ(t.Paste(at, 0, 1, 3, at), ZaiMst2Table::kDone);
  ASSERT_TRUE(ZaiMst2Table::RemoveFromFile(at, t.snap, 0, 1));
  EXPECT_EQ(TypeNames(at), (V{"t5", "t0", "t4"}));
}

TEST_F(ZaiTables, NamesCopyAndMoveWithinATypeLandAsTheUserSawThem) {
  const ZaiMst3Place at = NamesAt(0, 1, 1, 1);
  MakeNames(at, 12, "r");
  ZaiMst3Table t;
  t.Read(at);
  t.TakeSnapshot();
  // Rows 3..5 (indexes 2..4) copied to row 4: 3, the copies, then the old 4 and 5.
  ASSERT_EQ(t.Paste(2, 4, 3), ZaiMst3Table::kDone);
  EXPECT_EQ(Names(t, 9), (V{"r1", "r2", "r3", "r3", "r4", "r5", "r4", "r5", "r6"}));
  // Codes 1 to 12 are in use, so the copies get 13, 14 and 15.
  EXPECT_EQ(t.rows[3].itemNo, 13);
  EXPECT_EQ(t.rows[5].itemNo, 15);
  // The copy of r3 brings its sale price 300, and the base is set along with it.
  EXPECT_EQ(t.bases[3][3], 300);

  // Moving them to row 10 (index 9) pastes there, removes the old rows and rereads: the
  // copies stand at rows 7..9, just before the old row 10.
  t.Read(at);
  t.TakeSnapshot();
  // The first paste was not saved, so the Read above has already dropped it.
  ASSERT_EQ(t.Paste(2, 4, 9), ZaiMst3Table::kDone);
  // For names, Paste changes only the table. The copies must be saved before the old rows are
  // removed from the file, or the reread would lose both.
  ASSERT_TRUE(t.Save(at));
  t.SyncSnapCodes(2, 4, 0);
  ASSERT_TRUE(t.RemoveFromFile(at, 2, 4));
  t.Read(at);
  // After the paste the copies stood at indexes 9 to 11. Removing three rows above them moves them
  // to 6 to 8.
  EXPECT_EQ(Names(t, 12), (V{"r1", "r2", "r6", "r7", "r8", "r9", "r3", "r4", "r5", "r10", "r11", "r12"}));
  EXPECT_EQ(t.rows[6].itemNo, 13);

  // Paste room: five rows at 297 would pass row 300.
  t.TakeSnapshot();
  EXPECT_EQ(t.Paste(0, 4, 297), ZaiMst3Table::kNoRoom);
  EXPECT_EQ(t.Paste(0, 4, 295), ZaiMst3Table::kDone);
  // The five pasted rows end at index 299 with r8, the fifth row of the snapshot. As the last row
  // is now used, Insert has no room anywhere.
  EXPECT_STREQ(t.rows[299].name, "r8");
  EXPECT_EQ(t.Insert(0), ZaiMst3Table::kNoRoom);
}

TEST_F(ZaiTables, NamesCopiedIntoAnotherConstructionMaterialKeepEveryField) {
  const ZaiMst3Place from = NamesAt(1, 7, 3, 2), to = NamesAt(0, 1, 1, 5);
  ZaiMst3Table s;
  ZaiItemRec& r = s.rows[0];
  // Code 4 in the first row differs from the 1 that an empty target gives, so the change of code
  // can be seen.
  r.itemNo = 4;
  r.cadCode1 = 12;
  r.cadCode2 = 345;
  r.classLetter = 'C';
  std::strcpy(r.name, "valve");
  std::strcpy(r.subText, "Bvalve");
  std::strcpy(r.spec, "20A");
  std::strcpy(r.unit, "個");
  r.costPrices[1] = 1234;
  r.salePrices[2] = 5678;
  // 1.25 and 0.5 are exact in binary, so they come back from the file with the same bytes.
  r.laborRates1[3] = 1.25f;
  r.laborRate2 = 0.5f;
  ASSERT_TRUE(s.Save(from));
  s.Read(from);
  s.TakeSnapshot();

  ZaiMst3Table d;
  d.Read(to);
  std::memcpy(d.snap, s.snap, sizeof d.snap);
  ASSERT_EQ(d.Paste(0, 0, 0), ZaiMst3Table::kDone);
  ASSERT_TRUE(d.Save(to));
  ZaiMst3Table back;
  ASSERT_EQ(back.Read(to), 1);
  ZaiItemRec want = s.rows[0];
  // The code is the one field allowed to change. The rest is compared byte for byte, including
  // what follows the end of each text.
  want.itemNo = 1;
  EXPECT_EQ(std::memcmp(&back.rows[0], &want, sizeof want), 0);
}

TEST_F(ZaiTables, AFailedSaveLeavesTheFilesAsTheyWere) {
  using plat::test::FileStep;
  const ZaiMst3Place at = NamesAt(0, 1, 1, 1);
  const ZaiMst2Place types = TypesAt(0, 1, 1);
  MakeNames(at, 5, "r");
  ZaiMst2Table k;
  k.CommitCell(0, 0, "t");
  ASSERT_TRUE(k.Write(types));
  const std::string names = Slurp(NamesFile(0, 1));
  const std::string kinds = Slurp(std::string(GetMstDrv(2, 0).c_str()) + "zairyou2.mst");
  // Every write step of each save fails once in turn.
  const std::function<bool()> saves[] = {
      [&] {
        ZaiMst3Table t;
        t.Read(at);
        t.CommitCell(0, 0, 1, "changed");
        const bool ok = t.Save(at);
        // A failed save must leave the table marked as changed, so that the edit is not taken for
        // stored. A successful save clears the mark.
        EXPECT_EQ(t.modified, !ok);
        return ok;
      },
      [&] {
        ZaiMst2Table t;
        t.Read(types);
        t.CommitCell(0, 0, "changed");
        const bool ok = t.Write(types);
        EXPECT_EQ(t.modified, !ok);
        return ok;
      }};
  for (const auto& save : saves) {
    std::vector<std::pair<FileStep, int>> steps;
    {
      plat::test::FileFault probe;
      // The first run has no fault and only records which file steps the save goes through.
      steps = plat::test::FileStepsOf([&] { save(); });
    }
    // The recording run really saved its change, so both files are put back before the faults
    // begin.
    MakeNames(at, 5, "r");
    ASSERT_TRUE(k.Write(types));
    int failed = 0;
    for (auto [step, n] : steps) {
      // A fault while opening or reading is not a failed write, so those steps are left out.
      if (step == FileStep::Read || step == FileStep::Open) continue;
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      bool ok;
      {
        // The fault ends with this block, before the files are compared.
        plat::test::FileFault fault(step, n);
        ok = save();
      }
      EXPECT_FALSE(ok);
      ++failed;
      // The unchanged bytes also matter to the next round, which starts from these same files.
      EXPECT_EQ(Slurp(NamesFile(0, 1)), names);
      EXPECT_EQ(Slurp(std::string(GetMstDrv(2, 0).c_str()) + "zairyou2.mst"), kinds);
    }
    // Without this, a save with no recorded write step would pass without having been checked.
    EXPECT_GT(failed, 0);
  }
}

}  // namespace
