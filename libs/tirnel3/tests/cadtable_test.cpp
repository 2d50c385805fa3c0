// CAD-code and digitizer-panel tables.
#include "tirnel3/cadtable.h"

#include <sys/stat.h>
#include <utime.h>

#include <string>

#include "data_fixture.h"

namespace {

// Widths count bytes, and the literals are Shift-JIS at run time: 照明 fills 4 of its 60 columns and
// gets 56 spaces. A text longer than the width would wrap the unsigned subtraction and make the
// string constructor throw.
std::string Pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

// Gives a 251-byte row with the code at offset 0, the link letter at 14 and the group from 15. The
// code is not padded, so it must have 12 characters or the later columns shift.
std::string ItemLine(const std::string& cad, char link, int group) {
  std::string l = cad + " " + "K" + std::string(1, link) + Pad(std::to_string(group), 4) + "1   1   " +
                  std::string(60 + 15 + 60 + 8 + 56, ' ');
  for (int i = 0; i < 5; ++i) l += Pad("0", 5);
  return l;
}

class CadTableTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Group 31 keeps its materials in file 2; group 5 in file 1.
    Put(std::string(kMst) + "zairyou1.mst",
        Crlf({"31  " + Pad("照明", 60) + "2  ", "5   " + Pad("配線", 60) + "1  ", "7   " + Pad("空", 60) + "9  "}));
    Put(std::string(kMst) + "zai002-3.mst",
        Crlf({ItemLine("000010000001", 'A', 31), ItemLine("000000000000", 'Z', 31),
              ItemLine("000010000002", 'Z', 31), ItemLine("000010000003", 'B', 31),
              ItemLine("000010000004", ' ', 31)}));
    Put(std::string(kMst) + "zai001-3.mst",
        Crlf({ItemLine("000020000001", 'X', 5), ItemLine("000020000002", 'B', 5)}));
  }
  std::string Table(const char* name) { return Get(std::string("C:\\ULDRA\\start\\") + name); }
  // Moves the last-write time of a file back by seconds.
  void Age(const std::string& path, int seconds) {
    const std::string host = Host(path);
    struct stat st;
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    struct utimbuf times{st.st_atime, st.st_mtime - seconds};
    ASSERT_EQ(utime(host.c_str(), &times), 0);
  }
};

TEST_F(CadTableTest, CadCodeTableNumbersRunWithoutGaps) {
  EXPECT_EQ(MakeCadtable("cad1_1.tbl", 1, 0), 1);
  EXPECT_EQ(Table("cad1_1.tbl"), Crlf({"00001000000100200000", "00001000000200200001",
                                       "00001000000400200002"}));
}

TEST_F(CadTableTest, PanelTableNumbersAreLineIndexes) {
  EXPECT_EQ(MakePavrelTable("pavrel1_1.tbl", 1, 0), 1);
  EXPECT_EQ(Table("pavrel1_1.tbl"), Crlf({"00001000000200200002", "00001000000300200003",
                                          "00002000000200100001"}));
}

TEST_F(CadTableTest, NoGroupsGiveAnEmptyTable) {
  Put(std::string(kMst) + "zairyou1.mst", "");
  EXPECT_EQ(MakeCadtable("cad1_1.tbl", 1, 0), 0);
  EXPECT_TRUE(Has("C:\\ULDRA\\start\\cad1_1.tbl"));
  EXPECT_EQ(Table("cad1_1.tbl"), "");
}

TEST_F(CadTableTest, RebuildsOnlyWhenAMasterIsNewer) {
  EXPECT_EQ(UpdateCadtable(1, 0), 1);
  const std::string built = Table("cad1_1.tbl");
  ASSERT_FALSE(built.empty());
  // A table newer than every master file stays.
  Put("C:\\ULDRA\\start\\cad1_1.tbl", "kept");
  for (const char* f : {"zairyou1.mst", "zai001-3.mst", "zai002-3.mst"}) Age(std::string(kMst) + f, 100);
  EXPECT_EQ(UpdateCadtable(1, 0), 1);
  EXPECT_EQ(Table("cad1_1.tbl"), "kept");
  // Touching one master file rebuilds it.
  Age("C:\\ULDRA\\start\\cad1_1.tbl", 200);
  // The table now lies 200 s back and the masters 100 s, so they are newer by about 100 s.
  EXPECT_EQ(UpdateCadtable(1, 0), 1);
  EXPECT_EQ(Table("cad1_1.tbl"), built);
}

TEST_F(CadTableTest, TableNamesByTrade) {
  Put("C:\\ULDRA\\MASTER\\水道\\1\\zairyou1.mst", Crlf({"1   " + Pad("g", 60) + "1  "}));
  Put("C:\\ULDRA\\MASTER\\水道\\1\\zai001-3.mst", Crlf({ItemLine("000030000001", 'A', 1)}));
  EXPECT_EQ(UpdateCadtable(2, 0), 1);
  EXPECT_EQ(Table("cad2_1.tbl"), "00003000000100100000\r\n");
  EXPECT_FALSE(Has("C:\\ULDRA\\start\\cad4_1.tbl"));
  EXPECT_EQ(UpdateCadtable(4, 0), 1);  // no master files: nothing is built
  EXPECT_FALSE(Has("C:\\ULDRA\\start\\cad4_1.tbl"));
}

TEST_F(CadTableTest, PanelUpdate) {
  EXPECT_EQ(UpdatePavrelTable("pavrel1_1.tbl", 1, 0), 1);
  // A row is 20 digits plus CR LF, hence 22 bytes.
  EXPECT_EQ(Table("pavrel1_1.tbl").size(), 3u * 22);
}

}  // namespace
