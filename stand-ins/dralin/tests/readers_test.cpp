// The three readers over lines laid out by hand in the current columns: what each hands
// out at which position, cuts at character boundaries, short lines, and the exports the
// libraries give by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dralin/readers.h"
#include "plat/library.h"

namespace {

// A line of blanks with texts put at columns.
struct Line {
  std::string s;
  explicit Line(size_t width) : s(width, ' ') {}
  Line& At(size_t col, const std::string& text) {
    s.replace(col, text.size(), text);
    return *this;
  }
};

// A names-file line: CAD code, class A, flag Z, group 12, kind 3, item 45, name, symbol
// text, spec, unit, sale 1-3, cost 1-3, labour 1-1..1-4 and 2 (thousandths).
std::string ItemLine() {
  return Line(251)
             .At(0, "0012300000045").At(13, "A").At(14, "Z").At(15, "  12").At(19, "   3").At(23, "  45")
             .At(27, "ケーブル").At(87, "SYM").At(102, "VVF2.0-3C").At(162, "m")
             .At(170, "      1200").At(180, "      1300").At(190, "      1400")
             .At(200, "       800").At(210, "     900").At(218, "    1000")
             .At(226, "  150").At(231, "  250").At(236, "  350").At(241, "  450").At(246, "   55")
             .s +
         "\n";
}

struct Buffers {
  char t[19][100];
  char labor[4][30];
  Buffers() { std::memset(this, 'x', sizeof *this); }
};

TEST(DralinReaders, EachReaderHandsOutItsFieldsInItsOwnOrder) {
  const std::string line = ItemLine();
  {
    Buffers b;
    dralin::v500::SetMst3Data(line.c_str(), b.t[2], b.t[3], b.t[4], b.t[5], b.t[6], b.t[7], b.t[8], b.t[9], b.t[10],
                              b.t[11], b.t[12], b.t[13], b.t[14], b.t[15], b.t[16], b.t[17], &b.labor[0][0], b.t[18]);
    const char* want[] = {"0012300000045", "A", "Z", "  12", "   3", "  45", "ケーブル", "SYM", "VVF2.0-3C", "m",
                          "      1200", "      1300", "      1400", "       800", "     900", "    1000"};
    for (int i = 0; i < 16; ++i) EXPECT_STREQ(b.t[i + 2], want[i]) << "500 position " << i + 2;
    EXPECT_STREQ(b.labor[0], "  150");
    EXPECT_STREQ(b.labor[3], "  450");
    EXPECT_STREQ(b.t[18], "   55");
  }
  {
    Buffers b;
    dralin::v400::SetMst3Data(line.c_str(), b.t[2], b.t[3], b.t[4], b.t[5], b.t[6], b.t[7], b.t[8], b.t[9], b.t[10],
                              b.t[11], b.t[12], b.t[13], &b.labor[0][0], b.t[15], b.t[16], b.t[17]);
    const char* want[] = {"0012300000045", "A", "Z", "  12", "   3", "  45", "ケーブル", "SYM", "VVF2.0-3C", "m",
                          "       800", "      1200"};
    for (int i = 0; i < 12; ++i) EXPECT_STREQ(b.t[i + 2], want[i]) << "400 position " << i + 2;
    EXPECT_STREQ(b.labor[1], "  250");
    EXPECT_STREQ(b.t[15], "   55");
    EXPECT_STREQ(b.t[16], "     900");
    EXPECT_STREQ(b.t[17], "    1000");
  }
  {
    Buffers b;
    dralin::v300::SetMst3Data(line.c_str(), b.t[2], b.t[3], b.t[4], b.t[5], b.t[6], b.t[7], b.t[8], b.t[9], b.t[10],
                              b.t[11], b.t[12], b.t[13], b.t[14], b.t[15], b.t[16], b.t[17], b.t[18]);
    const char* want[] = {"0012300000045", "Z", "  12", "   3", "  45", "ケーブル", "SYM", "VVF2.0-3C", "m",
                          "       800", "      1200", "  150", "  250", "     900", "    1000", "", ""};
    for (int i = 0; i < 17; ++i) EXPECT_STREQ(b.t[i + 2], want[i]) << "300 position " << i + 2;
  }
}

TEST(DralinReaders, GroupAndKindLinesAndTheUnusedOutputs) {
  const std::string g = Line(67).At(0, "   7").At(4, "幹線").At(64, "  9").s + "\r\n";
  char code[30], name[100], unused[30] = "x", no[30];
  dralin::v300::SetMst1Data(g.c_str(), code, name, unused, no);
  EXPECT_STREQ(code, "   7");
  EXPECT_STREQ(name, "幹線");
  EXPECT_STREQ(unused, "");
  EXPECT_STREQ(no, "  9");   // the CR LF is not part of the last field

  Line k(108);
  k.At(0, "   7").At(4, "  11").At(8, "配管");
  for (int i = 0; i < 8; ++i) k.At(68 + (size_t)i * 5, "   " + std::to_string(10 + i));
  char t[15][100];
  dralin::v300::SetMst2Data(k.s.c_str(), t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12],
                            t[13], t[14]);
  EXPECT_STREQ(t[1], "   7");
  EXPECT_STREQ(t[2], "  11");
  EXPECT_STREQ(t[3], "配管");
  EXPECT_STREQ(t[4], "");
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(t[5 + i], ("   " + std::to_string(10 + i)).c_str());
  EXPECT_STREQ(t[13], "");
  EXPECT_STREQ(t[14], "");
}

TEST(DralinReaders, ShortLinesAndCharactersAcrossAColumnEdge) {
  char code[30], name[100], no[30];
  dralin::v500::SetMst1Data("  12abc", code, name, no);
  EXPECT_STREQ(code, "  12");
  EXPECT_STREQ(name, "abc");
  EXPECT_STREQ(no, "");
  dralin::v500::SetMst1Data("", code, name, no);
  EXPECT_STREQ(code, "");
  // A double-byte character in columns 63-64 lies across the end of the name and the
  // start of the file number: neither field takes half of it.
  std::string l = Line(67).At(0, "   1").s;
  l.replace(4, 59, std::string(59, 'N'));
  l[63] = (char)0x82;
  l[64] = (char)0xA0;
  dralin::v500::SetMst1Data(l.c_str(), code, name, no);
  EXPECT_EQ(std::strlen(name), 59u);
  EXPECT_STREQ(no, "");
  // A lead byte at the very end of the line has no trail: it is dropped.
  dralin::v500::SetMst1Data("   1\x82", code, name, no);
  EXPECT_STREQ(name, "");
}

TEST(DralinReaders, TheLibrariesExportTheirFunctionsByName) {
  for (const char* lib : {"dralin500.dll", "dralin400.dll", "dralin300.dll"}) {
    HMODULE h = LoadLibrary(lib);
    ASSERT_NE(h, nullptr) << lib;
    for (const char* fn : {"SetMst1Data", "SetMst2Data", "SetMst3Data"}) EXPECT_NE(GetProcAddress(h, fn), nullptr) << fn;
    EXPECT_TRUE(FreeLibrary(h));
  }
  HMODULE h = LoadLibrary("dralin300.dll");
  ASSERT_NE(h, nullptr);
  auto fn = reinterpret_cast<dralin::Mst1Fn5>(GetProcAddress(h, "SetMst1Data"));
  char code[30], name[100], unused[30], no[30];
  fn("  42名前", code, name, unused, no);
  EXPECT_STREQ(code, "  42");
  EXPECT_STREQ(name, "名前");
  FreeLibrary(h);
}

}  // namespace
