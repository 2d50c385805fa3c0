// Row symbols: file names of symbol codes, the symbol library's groups, drawing and bitmap
// symbols advancing along a row, and a row of symbols as a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "ostrel3/rzfdraw.h"
#include "ostrel3/rzfsymbol.h"
#include "plat/gdi.h"
#include "plat/bitmap.h"
#include "plat/dc.h"
#include "uldratest/testsupport.h"
#include "rzfload_fixture.h"
#include "tirnel3/testing/installation.h"

using namespace ostrel3test;

namespace {

// The SC entries of SYSTEM name the group sections in slot order. Each section gives a display
// name, a folder under DENKID and the code that its symbols' file names begin with.
constexpr const char* kLibrary = "C:\\ULDRA\\DENKID\\symbl.ini";
constexpr const char* kLibraryText =
    "[SYSTEM]\r\nSC1=G1\r\nSC2=G2\r\n\r\n"
    "[G1]\r\nNAME=照明\r\nDIR=light\\\r\nDEFCODE=1001\r\n"
    "[G2]\r\nNAME=コンセント\r\nDIR=outlet\\\r\nDEFCODE=2000\r\n";

// A 2 x 2 24-bit bitmap file.
std::string SmallBmp() {
  std::string b;
  // Appends the lowest n bytes of v, low byte first, as the bitmap format wants.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  b += "BM";
  // The file size is 14 bytes of file header, 40 of info header and 16 of pixels, 70 in all; the
  // pixels therefore start at 54.
  put(14 + 40 + 16, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(2, 4);
  put(2, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(16, 4);
  put(0, 4);
  put(0, 4);
  put(0, 4);
  put(0, 4);
  // Two pixels take 6 bytes and 2 more pad the row to a multiple of 4. Bytes go blue, green, red,
  // so each row is a blue pixel followed by a red one.
  for (int row = 0; row < 2; ++row) {
    put(0x0000FF, 3);
    put(0xFF0000, 3);
    put(0, 2);
  }
  return b;
}

class RzfSymbolTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // Every test starts with the same library text because the group table stays for the whole
    // process: whichever test looks a symbol up first fills it with G1 and G2.
    Put(kLibrary, kLibraryText);
    Put("C:\\ULDRA\\DENKID\\light\\keep.txt", "");
    Put("C:\\ULDRA\\BMP\\keep.txt", "");
    MyFQorvDeleteDB();
  }
  void TearDown() override {
    MyFQorvDeleteDB();
    InstallationTest::TearDown();
  }
  // A drawing symbol of the first group: a blue circle with a red cross.
  void MakeSymbol(const std::string& name) {
    ASSERT_EQ(SaveDrawing("C:\\ULDRA\\DENKID\\light\\" + name, Form::kRzu,
                          {Colored(Circle(0, 0, 10), 1), Colored(Line(-7, -7, 7, 7), 2),
                           Colored(Line(-7, 7, 7, -7), 2)}, "sym"), 1);
  }
};

TEST_F(RzfSymbolTest, FileNamesOfCodes) {
  // A leading B gives a .bmp name and a leading C an .otcf name, capitals only. A single character
  // after the letter is too short and gives an empty name, as does an unknown letter.
  struct Case { const char* code; const char* name; } cases[] = {
      {"B1001lamp", "1001lamp.bmp"}, {"C1001lamp", "1001lamp.otcf"}, {"BX", ""}, {"C", ""},
      {"X1001lamp", ""}, {"", ""}, {"b1001lamp", ""},
  };
  for (const Case& c : cases) {
    char buf[64] = "junk";
    EXPECT_STREQ(GetFullSymFileName(c.code, buf), c.name) << c.code;
  }
}

TEST_F(RzfSymbolTest, GroupsOfTheSymbolLibrary) {
  char keys[20][50];
  EXPECT_EQ(GetVeskoRzfGroupKey("C:\\ULDRA\\", keys), 2);
  EXPECT_STREQ(keys[1], "G2");
  Put(kLibrary, "[SYSTEM]\r\nSC1=A\r\nSC5=E\r\n");
  // The result is the number of the last slot in use, not of the groups found: SC1 and SC5 give 5,
  // with the slots between them left empty.
  EXPECT_EQ(GetVeskoRzfGroupKey("C:\\ULDRA\\", keys), 5) << "empty slots before the last count";
  EXPECT_STREQ(keys[2], "");
  Put(kLibrary, "[SYSTEM]\r\n");
  EXPECT_EQ(GetVeskoRzfGroupKey("C:\\ULDRA\\", keys), 0);
  EXPECT_EQ(GetVeskoRzfGroupKey("C:\\NOWHERE\\", keys), 0);

  // The full text has to be back before the first path lookup below, which would otherwise keep
  // the reduced table.
  Put(kLibrary, kLibraryText);
  char buf[300];
  EXPECT_STREQ(GetVeskoRzfGroupName("C:\\ULDRA\\", "G1", buf), "照明");
  EXPECT_STREQ(GetVeskoRzfGroupDir("C:\\ULDRA\\", "G2", buf), "C:\\ULDRA\\DENKID\\outlet\\");
  EXPECT_EQ(GetVeskoRzfGroupCode("C:\\ULDRA\\", "G2"), 2000);
  EXPECT_EQ(GetVeskoRzfGroupCode("C:\\ULDRA\\", "NONE"), 0);
  EXPECT_STREQ(GetVeskoRzfGroupName("C:\\ULDRA\\", "NONE", buf), "");

  // The group table is read once, at the first lookup, and kept.
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", "1001lamp.otcf"), "C:\\ULDRA\\DENKID\\light\\");
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", "2000plug.otcf"), "C:\\ULDRA\\DENKID\\outlet\\")
      << "a group of code 2000 comes before the fixed one";
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", "3000x.otcf"), "");
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\ULDRA\\", ""), "");
  Put(kLibrary, "[SYSTEM]\r\n");
  // Both the emptied file and the other root are ignored, since the answer comes from the table
  // already in memory.
  EXPECT_STREQ(GetVeskoRzfSymPath("C:\\OTHER\\", "1001lamp.otcf"), "C:\\ULDRA\\DENKID\\light\\");
}

TEST_F(RzfSymbolTest, SymbolsAdvanceAlongTheRow) {
  MakeSymbol("1001lamp.otcf");
  Put("C:\\ULDRA\\BMP\\1001lamp.bmp", SmallBmp());
  HDC dc = plat::CreateRecordingDC(200, 40);
  // A drawing symbol 90 percent of 20 wide.
  RECT r{10, 0, 150, 20};
  // The symbol is 90 percent of the row height, 20 * 90 / 100 = 18, and the call moves r.left on
  // by that much, from 10 to 28.
  EXPECT_EQ(DrawSymbol(dc, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\", "C1001lamp", &r, 90, 0, 1, SRCCOPY, 1), 1);
  EXPECT_EQ(r.left, 28);
  auto lines = plat::RecordedCalls(dc, "LineTo");
  ASSERT_FALSE(lines.empty());
  for (auto& l : lines) {
    EXPECT_GE(l.args[2], 10);
    EXPECT_LE(l.args[2], 28);
  }
  // A bitmap symbol: the square of the row's height, centred.
  r = RECT{10, 0, 150, 20};
  EXPECT_EQ(DrawSymbol(dc, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\", "B1001lamp", &r, 50, 0, 1, SRCCOPY, 1), 1);
  EXPECT_EQ(r.left, 20);
  auto blits = plat::RecordedCalls(dc, "StretchDIBits");
  ASSERT_EQ(blits.size(), 1u);
  // At 50 percent the side is 10, so the top is (20 - 10) / 2 = 5 and the row advances by 10,
  // while the drawn width is one less, 9.
  EXPECT_EQ(std::vector<long>(blits[0].args.begin(), blits[0].args.begin() + 4), (std::vector<long>{10, 5, 9, 10}));
  // What cannot be read draws nothing and moves only with the advance flag.
  for (const char* code : {"C1001none", "B1001none", "X"}) {
    r = RECT{10, 0, 150, 20};
    EXPECT_EQ(DrawSymbol(dc, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\", code, &r, 90, 0, 1, SRCCOPY, 1), 0) << code;
    EXPECT_EQ(r.left, 10) << code;
    // The result stays 0 with the advance flag set, but the row still moves by 18, which leaves a
    // gap where the symbol would be.
    EXPECT_EQ(DrawSymbol(dc, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\", code, &r, 90, 1, 1, SRCCOPY, 1), 0) << code;
    EXPECT_EQ(r.left, 28) << code;
  }
  DeleteDC(dc);
}

TEST_F(RzfSymbolTest, RowOfSymbolsPicture) {
  MakeSymbol("1001lamp.otcf");
  ASSERT_EQ(SaveDrawing("C:\\ULDRA\\DENKID\\light\\1001box.otcf", Form::kRzu,
                        {Line(0, 0, 20, 0), Line(20, 0, 20, 10), Line(20, 10, 0, 10), Line(0, 10, 0, 0),
                         Line(0, 0, 20, 10)}, "sym"), 1);
  Put("C:\\ULDRA\\BMP\\1001lamp.bmp", SmallBmp());
  HDC dc = plat::CreateImageDC(240, 60);
  // The drawing's own colours, then every element black.
  for (int mode : {0, 4}) {
    // Each row is 24 high: the first runs from 4 to 28 and the second, 28 lower, from 32 to 56,
    // inside the 60-pixel picture.
    RECT r{4, 4 + (mode == 4) * 28, 236, 28 + (mode == 4) * 28};
    for (const char* code : {"C1001lamp", "C1001box", "B1001lamp", "C1001lamp"})
      DrawSymbol(dc, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\", code, &r, 100, 1, mode, SRCCOPY, 1);
    // At 100 percent each symbol is as wide as the row is high, so four of them end at 4 + 4 * 24
    // = 100, drawings and bitmap alike.
    EXPECT_EQ(r.left, 4 + 4 * 24);
  }
  EXPECT_TRUE(plat::SaveDCImagePng(dc, plat::test::RunOutputFolder("ostrel3") + "/symbol-row.png"));
  DeleteDC(dc);
}

}  // namespace
