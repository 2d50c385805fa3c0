// Library start-up: cfg\style.ini, the stroke-font files and the dictionaries in the
// library's own folder. Each case copies the library into a folder of its own and loads it
// from there, so that it starts with that folder's settings.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "loaded_copy.h"
#include "uldratest/testsupport.h"
#include "qorv_fixture.h"

using namespace qtest;
namespace fs = std::filesystem;

namespace {
// A dictionary file: kind, short code, name, long name, then metric lines.
std::string Dictionary(int kind, const char* code, const char* name, const char* longName,
                       const std::string& metrics) {
  return std::to_string(kind) + "\r\n" + code + "\r\n" + name + "\r\n" + longName + "\r\n" + metrics;
}

std::string MetricLine(int code, double m1, double m2, double m3, double m4, double m5) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%-10d%-20g%-20g%-20g%-20g%-20g\r\n", code, m1, m2, m3, m4, m5);
  return buf;
}
}  // namespace

TEST(Startup, WithoutSettingsTheBuiltInStylesAndWhiteColoursHold) {
  auto colors = std::make_unique<QorvColorEntry[]>(257);
  auto styles = std::make_unique<QorvLineStyle[]>(32);
  double widths[16];
  ASSERT_EQ(QorvStyleGet(colors.get(), styles.get(), widths), 1);
  for (int i = 0; i < 257; ++i) {
    EXPECT_EQ(colors[i].red, 255);
    EXPECT_EQ(colors[i].green, 255);
    EXPECT_EQ(colors[i].blue, 255);
    EXPECT_STREQ(colors[i].name, "");
  }
  EXPECT_STREQ(styles[0].name, "実線");
  EXPECT_EQ(styles[0].count, 0);
  EXPECT_STREQ(styles[16].name, "三点二短鎖線");
  EXPECT_EQ(styles[16].count, 10);
  EXPECT_EQ(styles[7].dash[5], 1.5);
  EXPECT_STREQ(styles[17].name, "");
  const double built[16] = {0.13, 1.0, 2.0, 0.18, 0.25, 0.35, 0.5, 0.7, 1.4, 0.13, 0.13, 0.13, 0.13, 0.13, 0.13, 0.13};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(widths[i], built[i]);
  EXPECT_EQ(QorvGetFontNum(1), 0);
  EXPECT_EQ(QorvGetFontNum(3), 0);

  // A style table handed in is copied by every drawing made afterwards.
  styles[1].dash[0] = 9.5;
  widths[2] = 4.0;
  ASSERT_EQ(QorvStyleInit(nullptr, styles.get(), widths), 1);
  QorvDbHandle h{};
  QorvCreateDB(&h);
  EXPECT_EQ(QorvGetDbInfoPtr(0, &h)->styles[1].dash[0], 9.5);
  EXPECT_EQ(QorvGetDbInfoPtr(0, &h)->penWidth[2], 4.0);
  QorvDeleteDB(&h);
  styles[1].dash[0] = 2.0;
  widths[2] = 2.0;
  QorvStyleInit(nullptr, styles.get(), widths);
}

TEST(Startup, SettingsFileFontsAndDictionaries) {
  plat::test::TempSuite suite;
  suite.Write("C:\\QV\\cfg\\style.ini",
              "[COLOR]\r\nCOLOR001=0000ff\r\nNAME001=青\r\nCOLOR002=A0b1C2\r\n"
              "[WIDTH]\r\nWIDTH03=-1\r\nWIDTH04=0\r\nWIDTH05=0.45\r\n"
              "[STYLE]\r\nSTYLE00=3\r\nNAME0=新しい線\r\nSTYLE00_00=1.5\r\nSTYLE00_01=0.5\r\nSTYLE00_02=-2\r\n"
              "VIEWWIDTH1=3.5\r\nVIEWWIDTH2=-1\r\n");
  suite.Write("C:\\QV\\cfg\\vect_s2.edf", "stroke font");
  suite.Write("C:\\QV\\CFG\\vdic_s.dat",
              Dictionary(0, "ABCD", "半角", "半角の辞書", ";comment\r\n" + MetricLine(65, 6, 1, 6, 0, 9)));
  suite.Write("C:\\QV\\CFG\\vdic_w.dat", Dictionary(1, "WXYZ", "全角", "全角の辞書", ""));
  suite.Write("C:\\QV\\CFG\\vdic_bad.dat", "0\r\nTOOLONG\r\nname\r\nlong\r\n");
  suite.Write("C:\\QV\\CFG\\vdicoffset.dat", "65" + std::string(28, ' ') + "-2.5\r\n0" + std::string(29, ' ') + "7\r\n");
  LoadedCopy copy(suite, "QV");
  ASSERT_NE(copy.so, nullptr) << dlerror();

  auto styleGet = copy.Fn<decltype(QorvStyleGet)>("QorvStyleGet");
  auto colors = std::make_unique<QorvColorEntry[]>(257);
  auto styles = std::make_unique<QorvLineStyle[]>(32);
  double widths[16];
  ASSERT_EQ(styleGet(colors.get(), styles.get(), widths), 1);
  EXPECT_EQ(colors[1].red, 0);
  EXPECT_EQ(colors[1].green, 0);
  EXPECT_EQ(colors[1].blue, 255);
  EXPECT_STREQ(colors[1].name, "青");
  EXPECT_EQ(colors[2].red, 0xA0);
  EXPECT_EQ(colors[2].green, 0xB1);
  EXPECT_EQ(colors[2].blue, 0xC2);
  EXPECT_EQ(colors[0].red, 255);
  EXPECT_EQ(widths[3], 0.18);
  EXPECT_EQ(widths[4], 0.0);
  EXPECT_EQ(widths[5], 0.45);
  EXPECT_EQ(styles[0].count, 3);
  EXPECT_STREQ(styles[0].name, "新しい線");
  EXPECT_EQ(styles[0].dash[0], 1.5);
  EXPECT_EQ(styles[0].dash[1], 0.5);
  EXPECT_EQ(styles[0].dash[2], 0.0);
  EXPECT_STREQ(styles[1].name, "破線(2)");  // no STYLE01: the rest keep their built-in values
  EXPECT_EQ(styles[16].count, 10);

  auto fontNum = copy.Fn<decltype(QorvGetFontNum)>("QorvGetFontNum");
  EXPECT_EQ(fontNum(1), 1);
  EXPECT_EQ(fontNum(2), 1);
  EXPECT_EQ(fontNum(3), 1);
  EXPECT_EQ(fontNum(4), 1);
  EXPECT_EQ(fontNum(5), 0);
  EXPECT_EQ(fontNum(9), 0);
  auto fontNm = copy.Fn<decltype(QorvGetFontNm)>("QorvGetFontNm");
  char buf[64] = {};
  EXPECT_EQ(fontNm(1, 0, buf), 0);  // copies the short code and still gives 0
  EXPECT_STREQ(buf, "ABCD");
  EXPECT_EQ(fontNm(2, 0, buf), 0);
  EXPECT_STREQ(buf, "WXYZ");
  auto lname = copy.Fn<decltype(QorvGetDicLname)>("QorvGetDicLname");
  std::strcpy(buf, "ABCD");
  EXPECT_EQ(lname(buf), 1);
  EXPECT_STREQ(buf, "半角の辞書");
  std::strcpy(buf, "NONE");
  EXPECT_EQ(lname(buf), 0);

  // The dictionary sub-functions take their texts through references of this copy.
  auto reg = copy.Fn<decltype(QorvRefRegister)>("QorvRefRegister");
  auto dic = copy.Fn<decltype(QorvDicFunction)>("QorvDicFunction");
  uint8_t block[400] = {};
  char font[32] = "VectorPF ABCD WXYZ";
  char text[] = "AB";
  QorvRef fontRef = reg(font, QORV_REF_CALLER, nullptr), textRef = reg(text, QORV_REF_CALLER, nullptr);
  auto setD = [&](int off, double v) { std::memcpy(block + off, &v, 8); };
  auto getD = [&](int off) { double v; std::memcpy(&v, block + off, 8); return v; };
  auto setU = [&](int off, uint32_t v) { std::memcpy(block + off, &v, 4); };
  auto getI = [&](int off) { int32_t v; std::memcpy(&v, block + off, 4); return v; };
  setU(334, fontRef);
  setU(338, textRef);
  setD(294, 6.0);
  setD(302, 1.0);
  EXPECT_EQ(dic(4, block), 1);
  EXPECT_DOUBLE_EQ(getD(310), 6.0);  // "A" of height 6, factor 1, width 6 in its dictionary
  EXPECT_EQ(dic(8, block), 1);
  EXPECT_EQ(getI(8), 0);
  EXPECT_EQ(dic(9, block), 1);
  EXPECT_EQ(getI(8), 1);  // indices count over the whole table
  EXPECT_EQ(dic(19, block), 123);
  setU(334, textRef);
  EXPECT_EQ(dic(22, block), 0);
  EXPECT_DOUBLE_EQ(getD(294), 2.5);
  char name[32] = "半角";
  setU(0, reg(name, QORV_REF_CALLER, nullptr));
  EXPECT_EQ(dic(1, block), 1);
  EXPECT_STREQ(name, "ABCD");
  EXPECT_EQ(dic(25, block), 0);
}

// Loading the library reads no font or dictionary: a program that draws no text never
// waits for them. The first question about them reads them, once.
TEST(Startup, FontsAndDictionariesAreReadWhenFirstNeeded) {
  plat::test::TempSuite suite;
  suite.Write("C:\\QL\\CFG\\vdic_s.dat", Dictionary(0, "ABCD", "半角", "半角の辞書", MetricLine(65, 6, 1, 6, 0, 9)));
  LoadedCopy copy(suite, "QL");
  ASSERT_NE(copy.so, nullptr) << dlerror();
  // What the folder holds when text is first asked about counts.
  suite.Write("C:\\QL\\CFG\\vdic_s.dat", Dictionary(0, "EFGH", "半角", "後の辞書", MetricLine(65, 6, 1, 6, 0, 9)));
  suite.Write("C:\\QL\\cfg\\vect_s1.vdf", "stroke font");
  auto fontNum = copy.Fn<decltype(QorvGetFontNum)>("QorvGetFontNum");
  auto fontNm = copy.Fn<decltype(QorvGetFontNm)>("QorvGetFontNm");
  char buf[64] = {};
  EXPECT_EQ(fontNum(1), 1);
  EXPECT_EQ(fontNum(3), 1);
  EXPECT_EQ(fontNm(1, 0, buf), 0);
  EXPECT_STREQ(buf, "EFGH");
  // Read once: a later change of the files is not seen.
  suite.Write("C:\\QL\\CFG\\vdic_s.dat", Dictionary(0, "IJKL", "半角", "三つ目", ""));
  EXPECT_EQ(fontNm(1, 0, buf), 0);
  EXPECT_STREQ(buf, "EFGH");
}

TEST(Startup, AStyleCountAbove16StopsTheReadingAtOnce) {
  plat::test::TempSuite suite;
  suite.Write("C:\\QW\\cfg\\style.ini", "[STYLE]\r\nSTYLE00=17\r\nNAME0=never\r\nSTYLE01=2\r\n");
  LoadedCopy copy(suite, "QW");
  ASSERT_NE(copy.so, nullptr) << dlerror();
  auto styles = std::make_unique<QorvLineStyle[]>(32);
  copy.Fn<decltype(QorvStyleGet)>("QorvStyleGet")(nullptr, styles.get(), nullptr);
  EXPECT_STREQ(styles[0].name, "実線");
  EXPECT_EQ(styles[0].count, 0);
  EXPECT_EQ(styles[1].count, 2);
  EXPECT_EQ(styles[1].dash[0], 2.0);
}
