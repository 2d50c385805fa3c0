// Fixture of the layout-file tests: a private installation whose layout folder is
// C:\ULDRA\LAYOUT\, and layouts filled with texts that test the format's escapes.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "plat/files.h"
#include "rovena3/rovena3.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

// Base class of the layout tests. SetUp prepares the installation before it makes the layout
// folder; the static helpers build sample records and compare them field by field.
class LytTest : public tirnel3::test::InstallationTest {
 protected:
  static constexpr const char* kLayoutDir = "C:\\ULDRA\\LAYOUT\\";
  void SetUp() override {
    // Leaves SetUp at once when the base setup fails, so the folder is not made without a prepared
    // installation.
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    plat::MakeDirs(kLayoutDir);
  }

  // A content whose every field differs from its neighbours'.
  static LytContent Sample(int i) {
    LytContent c;
    c.key = i % 2 ? "STATIC" : "@KINGAKU";
    // Thirds, tenths and 1e-5 have no exact binary form. Written with too few digits they would
    // read back as other doubles, which the exact comparison in ExpectSame would show.
    c.x = 1.0 / 3 + i;
    c.y = 12.5 + i;
    c.width = 0.1 * (i + 1);
    c.height = 1e-5 + i;
    c.lineAttr = 0x105 + i;
    c.colour = 0x0000FF + i;
    c.fontName = "ＭＳ 明朝";
    c.fontSize = 80 + i;
    c.format = 37;
    c.weight = 700;
    c.italic = 1;
    c.underline = 8;
    c.strikeOut = i % 2;
    c.lineCount = 3;
    // CR LF, a tab, "<" and escapes as plain text, a lone line feed, and "表" / "ソ"
    // whose trail byte is 0x5C.
    c.text = "御見積書\r\n<CE>\tA<B<LT>\n表ソ\\";
    c.vertical = i % 2;
    // Runs -1, -2, -3 and so on, which takes the minus sign through the integer writer and parser.
    c.option = -(i + 1);
    return c;
  }
  static LytSheetBlock SampleSheet() {
    LytSheetBlock s;
    s.rows = 30;
    // Eight columns are filled; the places behind them keep their defaults and are written to the
    // file as well.
    s.cols = 8;
    const char* keys[] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考"};
    for (int i = 0; i < 8; ++i) {
      s.key[i] = keys[i];
      // The tab inside the caption must become "<TB>", or it would split the table line into one
      // field more.
      s.caption[i] = std::string(keys[i]) + "\t欄";
      s.colWidth[i] = 10 + i;
      s.headFace[i] = "ＭＳ ゴシック";
      s.bodyFace[i] = "ＭＳ 明朝";
      s.headSize[i] = 60;
      s.bodySize[i] = 70 + i;
      // Values that rise with the column make a shift by one place visible.
      s.bodyAlign[i] = i;
      s.bodyComma[i] = i % 2;
      s.headExtra[i] = 100 + i;
    }
    for (int i = 0; i < LYT_TABLE_LINES; ++i) {
      s.lineWidth[i] = i;
      s.lineStyle[i] = i % 5;
      s.lineColour[i] = i * 1000;
    }
    s.totalText = "合　計";
    s.nextText = "次頁へ";
    // Stored as "小計<LT>1>": the opening sign is escaped, the closing one stays raw.
    s.tanpTotalText = "小計<1>";
    s.tanpNextText = "繰越";
    s.totalAlign = 1;
    s.tanpNextAlign = 2;
    return s;
  }

  // EXPECT rather than ASSERT, so one run reports each differing field. The doubles are compared
  // exactly, without a tolerance, because the format promises an exact read-back.
  static void ExpectSame(const LytContent& a, const LytContent& b) {
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.lineAttr, b.lineAttr);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.format, b.format);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.italic, b.italic);
    EXPECT_EQ(a.underline, b.underline);
    EXPECT_EQ(a.strikeOut, b.strikeOut);
    EXPECT_EQ(a.lineCount, b.lineCount);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.vertical, b.vertical);
    EXPECT_EQ(a.option, b.option);
  }
  static void ExpectSame(const LytSheetBlock& a, const LytSheetBlock& b) {
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.cols, b.cols);
    // Goes to the full array size and not to cols, so the unused columns must survive the round
    // trip too.
    for (int i = 0; i < LYT_MAX_COLS; ++i) {
      EXPECT_EQ(a.key[i], b.key[i]);
      EXPECT_EQ(a.caption[i], b.caption[i]);
      EXPECT_EQ(a.colWidth[i], b.colWidth[i]);
      EXPECT_EQ(a.headFace[i], b.headFace[i]);
      EXPECT_EQ(a.bodyFace[i], b.bodyFace[i]);
      EXPECT_EQ(a.headSize[i], b.headSize[i]);
      EXPECT_EQ(a.headExtra[i], b.headExtra[i]);
      EXPECT_EQ(a.bodySize[i], b.bodySize[i]);
      EXPECT_EQ(a.bodyAlign[i], b.bodyAlign[i]);
      EXPECT_EQ(a.bodyComma[i], b.bodyComma[i]);
    }
    for (int i = 0; i < LYT_TABLE_LINES; ++i) {
      EXPECT_EQ(a.lineWidth[i], b.lineWidth[i]);
      EXPECT_EQ(a.lineStyle[i], b.lineStyle[i]);
      EXPECT_EQ(a.lineColour[i], b.lineColour[i]);
    }
    EXPECT_EQ(a.totalText, b.totalText);
    EXPECT_EQ(a.nextText, b.nextText);
    EXPECT_EQ(a.tanpTotalText, b.tanpTotalText);
    EXPECT_EQ(a.tanpNextText, b.tanpNextText);
    EXPECT_EQ(a.totalAlign, b.totalAlign);
    EXPECT_EQ(a.tanpNextAlign, b.tanpNextAlign);
  }
};
