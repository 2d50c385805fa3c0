// The update description info.txt and the pictures of the wizard.
#include <gtest/gtest.h>

#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "updatewin.h"

namespace {

// Writes the low bytes of v with the least significant first, as bitmap headers store numbers:
// Le(40, 4) is 28 00 00 00 in hex.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += (char)((v >> (8 * i)) & 0xFF);
  return s;
}

// An info.txt with every fixed line and the given archive lines.
std::string InfoTxt(const std::vector<std::string>& archives) {
  std::string t;
  const char* fixed[42] = {"ULDRA 積算", "OTHER", "", "", "", "", "", "", "", "", "", "", "", "", "",
                           "C:\\ULDRA\\start", "3", "1", "NULL", "2", "9.1S",
                           "BMP\\MAIN.BMP", "BMP\\START.BMP", "BMP\\DEST.BMP", "BMP\\CONF.BMP",
                           "first\t_second", "a\t_b\t_c",
                           "電気", "水道", "", "", "", "", "", "", "", "", "", "", "", "", ""};
  for (const char* f : fixed) t += std::string(f) + "\r\n";
  for (const std::string& a : archives) t += a + "\r\n";
  return t;
}

TEST(InfoTxtTest, EveryLineOfTheTable) {
  plat::test::TempSuite suite;
  suite.Write("C:\\UPD\\info.txt", InfoTxt({"1,1,start,", "2,0,bmp\\new.bmp,BMP\\", "1,1,mst,master\\"}));
  UpdateInfo info;
  ASSERT_TRUE(ReadInfoTxt("C:\\UPD\\", info));
  EXPECT_EQ(info.Line(1), "ULDRA 積算");
  EXPECT_EQ(info.Line(2), "OTHER");
  EXPECT_EQ(info.Line(16), "C:\\ULDRA\\start");
  EXPECT_EQ(info.MasterAdjust(), 1);
  EXPECT_EQ(info.Line(19), "NULL");
  EXPECT_EQ(info.Line(21), "9.1S");
  EXPECT_EQ(info.Line(25), "BMP\\CONF.BMP");
  EXPECT_EQ(info.Line(26), "first\r\nsecond") << "a TAB and its filler make one break";
  EXPECT_EQ(info.Line(27), "a\r\nb\r\nc");
  EXPECT_EQ(info.Line(28), "電気");
  EXPECT_EQ(info.Line(29), "水道");
  ASSERT_EQ(info.archives.size(), 3u);
  // The fields of "1,1,start," are disk, kind, name and folder; the closing comma leaves the
  // folder empty.
  const UpdateArchive& a = info.archives[0];
  EXPECT_EQ(a.disk, 1);
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.name, "START") << "names are upper-cased";
  EXPECT_EQ(a.folder, "");
  EXPECT_EQ(a.line, 43);
  EXPECT_TRUE(ArchiveLineIsSafe(a));
  EXPECT_EQ(info.archives[1].name, "BMP\\NEW.BMP");
  EXPECT_EQ(info.archives[1].folder, "BMP\\");
  EXPECT_EQ(info.archives[2].line, 45);
}

TEST(InfoTxtTest, NoFileLeavesEverythingEmpty) {
  plat::test::TempSuite suite;
  UpdateInfo info;
  EXPECT_FALSE(ReadInfoTxt("C:\\NONE\\", info));
  for (int n = 1; n <= 42; ++n) EXPECT_EQ(info.Line(n), "");
  EXPECT_TRUE(info.archives.empty());
}

TEST(InfoTxtTest, TabBreaksAreCountedPerLine) {
  EXPECT_EQ(TabToCrLf("x\t"), "x\r\n") << "a TAB at the end still breaks";
  std::string many, expected;
  // Of the 101 pieces with a TAB, the first 100 get a break and the last stays as it was, filler
  // included.
  for (int i = 0; i < 101; ++i) many += "a\t_";
  for (int i = 0; i < 100; ++i) expected += "a\r\n";
  expected += "a\t_";
  EXPECT_EQ(TabToCrLf(many), expected) << "at most 100 breaks";
}

TEST(InfoTxtTest, ArchiveLineLimitsAndShortLines) {
  // At the limit and one past it: 100 archives are kept either way, so the last name is F99.TXT,
  // while archiveLinesRead still counts the line beyond.
  for (int count : {100, 101}) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("1,0,f" + std::to_string(i) + ".txt,");
    UpdateInfo info;
    ParseInfoTxt(InfoTxt(lines), info);
    EXPECT_EQ(info.archives.size(), 100u) << count;
    EXPECT_EQ(info.archiveLinesRead, count);
    EXPECT_EQ(info.archives.back().name, "F99.TXT");
  }
  // The refused lines lack the third comma, have no name, give a folder without its closing
  // backslash, climb with "..", or put a drive, a leading backslash or a double quote into the
  // name. A subfolder in the name is accepted.
  struct Case {
    const char* line;
    bool safe;
  } cases[] = {
      {"1,1,START,", true},       {"1,1,START", false},        {"1,1,,BMP\\", false},
      {"1,0,a.txt,BMP", false},   {"1,0,..\\a.txt,", false},   {"1,0,a.txt,..\\", false},
      {"1,0,C:a.txt,", false},    {"1,0,\\a.txt,", false},     {"1,0,a\".txt,", false},
      {"1,0,a.txt,x\\..\\", false}, {"1,0,sub\\a.txt,表\\", true}, {",", false},
  };
  for (const Case& c : cases) {
    UpdateInfo info;
    ParseInfoTxt(InfoTxt({c.line}), info);
    // The parser keeps refused lines as well; refusing is up to ArchiveLineIsSafe.
    ASSERT_EQ(info.archives.size(), 1u) << c.line;
    EXPECT_EQ(ArchiveLineIsSafe(info.archives[0]), c.safe) << c.line;
  }
  // Blank lines name nothing: passed over wherever they stand, the others keep their
  // line numbers.
  UpdateInfo info;
  ParseInfoTxt(InfoTxt({"1,1,START,", "", "1,0,a.txt,", " \t", "", ""}), info);
  ASSERT_EQ(info.archives.size(), 2u);
  EXPECT_EQ(info.archiveLinesRead, 2);
  EXPECT_EQ(info.archives[0].line, 43);
  EXPECT_EQ(info.archives[1].line, 45);
  EXPECT_EQ(info.archives[1].name, "A.TXT");
}

// A bitmap of 2 x 2 pixels: top-left, top-right, bottom-left, bottom-right colours, as
// palette indices (bpp <= 8, palette given) or as colours (24).
std::string Bitmap(int bpp, const std::vector<COLORREF>& palette, const int px[4], const COLORREF rgb[4]) {
  // Packs one row of two pixels. Below 8 bits the left pixel takes the high bits: indices 1 and 2
  // give 0x12 at 4 bits, and 1 and 0 give 0x80 at 1 bit.
  auto row = [&](int a, int b) {
    std::string r;
    if (bpp == 24) {
      for (int i : {a, b}) r += std::string{(char)GetBValue(rgb[i]), (char)GetGValue(rgb[i]), (char)GetRValue(rgb[i])};
    } else if (bpp == 8) {
      r = std::string{(char)px[a], (char)px[b]};
    } else if (bpp == 4) {
      r = std::string(1, (char)((px[a] << 4) | px[b]));
    } else {
      r = std::string(1, (char)((px[a] << 7) | (px[b] << 6)));
    }
    // Rows are padded to a multiple of four bytes: at 24 bits, (48 + 31) / 32 * 4 is 8, for 6
    // bytes of colour.
    r.resize((bpp * 2 + 31) / 32 * 4, '\0');
    return r;
  };
  const std::string bits = row(2, 3) + row(0, 1);  // bottom-up
  std::string table;
  for (COLORREF c : palette) table += std::string{(char)GetBValue(c), (char)GetGValue(c), (char)GetRValue(c), 0};
  // The fields of a 40-byte BITMAPINFOHEADER in order; the positive height is what declares the
  // rows bottom-up.
  const std::string info = Le(40, 4) + Le(2, 4) + Le(2, 4) + Le(1, 2) + Le(bpp, 2) + Le(0, 4) + Le(0, 4) + Le(0, 4) +
                           Le(0, 4) + Le((uint32_t)palette.size(), 4) + Le(0, 4);
  // The bits begin after the 14-byte file header, the info header and the table: at 54 with no
  // palette, at 62 with two colours.
  const uint32_t off = 14 + 40 + (uint32_t)table.size();
  return "BM" + Le(off + (uint32_t)bits.size(), 4) + Le(0, 4) + Le(off, 4) + info + table + bits;
}

TEST(DrawBmpFileTest, DepthsHeadersAndShortFiles) {
  plat::test::TempSuite suite;
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), black = RGB(0, 0, 0);
  const int idx[4] = {0, 1, 1, 0};
  const int idx4[4] = {1, 2, 3, 0};
  const COLORREF rgb[4] = {red, green, blue, black};
  struct Case {
    const char* name;
    std::string bytes;
    COLORREF topLeft, bottomRight;
    bool drawn;
  } cases[] = {
      {"1 bit", Bitmap(1, {red, blue}, idx, rgb), red, red, true},
      {"4 bit", Bitmap(4, {black, red, green, blue}, idx4, rgb), red, black, true},
      {"8 bit", Bitmap(8, {black, red, green, blue}, idx4, rgb), red, black, true},
      {"24 bit", Bitmap(24, {}, idx, rgb), red, black, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    suite.Write("C:\\p.bmp", c.bytes);
    HDC dc = plat::CreateImageDC(40, 40);
    // The 2 x 2 picture is stretched so that a pixel covers 20 x 20, and the probes at (5, 5) and
    // (35, 35) fall in the top-left and bottom-right ones.
    const RECT r{0, 0, 40, 40};
    ASSERT_TRUE(DrawBmpFile(dc, &r, "C:\\p.bmp", SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 5, 5), c.topLeft);
    EXPECT_EQ(GetPixel(dc, 35, 35), c.bottomRight);
    DeleteDC(dc);
  }
  // Not drawn: a 12-byte core header, a short file, no file, not a bitmap.
  std::string core = Bitmap(24, {}, idx, rgb);
  // Offset 14 is the size field that opens the info header.
  core.replace(14, 4, Le(12, 4));
  std::string shortFile = Bitmap(24, {}, idx, rgb);
  // Cuts two padding bytes and one colour byte from the top row, which is stored last.
  shortFile.resize(shortFile.size() - 3);
  for (const std::string& bytes : {core, shortFile, std::string("BM"), std::string("PK") + std::string(60, 'x')}) {
    suite.Write("C:\\p.bmp", bytes);
    HDC dc = plat::CreateImageDC(10, 10);
    const RECT r{0, 0, 10, 10};
    EXPECT_FALSE(DrawBmpFile(dc, &r, "C:\\p.bmp", SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255)) << "nothing drawn";
    DeleteDC(dc);
  }
  HDC dc = plat::CreateImageDC(10, 10);
  const RECT r{0, 0, 10, 10};
  EXPECT_FALSE(DrawBmpFile(dc, &r, "C:\\missing.bmp", SRCCOPY));
  DeleteDC(dc);
}

}  // namespace
