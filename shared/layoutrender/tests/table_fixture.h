// A statement table of 25 lines in round numbers: the "@SHEET" content is item 0 with
// the device box (100, 100) - (900, 600), so a line is 20 high and the eight columns
// 行番 名称 規格 数量 単位 単価 金額 備考 (5 25 15 10 5 10 15 15 percent) start at
// 100 140 340 460 540 580 660 780 and end at 900.
#pragma once
#include <string>
#include <vector>

#include "render_fixture.h"

class TableTest : public RenderTest {
 protected:
  static void MakeTable(CLytRender& r, int rows = 25) {
    r.contents[0] = Content("@SHEET", 10, 10, 80, 50);
    r.contentCount = 1;
    Page(r);
    r.contentRects[0][0] = 100;  // top, bottom, right, left
    r.contentRects[0][1] = 100 + 20.0 * rows;
    r.contentRects[0][2] = 900;
    r.contentRects[0][3] = 100;
    LytSheetBlock& s = r.sheet;
    s.rows = rows;
    s.cols = 8;
    const char* keys[] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考"};
    const int widths[] = {5, 25, 15, 10, 5, 10, 15, 15};
    for (int c = 0; c < 8; ++c) {
      s.key[c] = keys[c];
      s.caption[c] = keys[c];
      s.colWidth[c] = widths[c];
      s.headFace[c] = s.bodyFace[c] = "ＭＳ ゴシック";
      s.headSize[c] = s.bodySize[c] = 60;
      s.headWeight[c] = s.bodyWeight[c] = 400;
      s.headAlign[c] = 0x25;
      const bool number = CLytRender::IsNumberColumn(keys[c]);
      s.bodyAlign[c] = number ? 0x26 : 0x24;
      s.bodyComma[c] = number ? 1 : 0;
    }
    for (int i = 0; i < LYT_TABLE_LINES; ++i) {
      s.lineWidth[i] = 3;
      s.lineStyle[i] = PS_SOLID;
    }
    s.totalText = "合計";
    s.nextText = "次頁へ";
    s.tanpTotalText = "総合計";
    s.tanpNextText = "次へ";
    s.totalAlign = 1;
    s.nextAlign = 1;
  }
  // Material rows numbered from 1, row i named "品i".
  static std::vector<LytPrintRow> Rows(int count = LYT_MAX_PRINT_ROWS) {
    std::vector<LytPrintRow> v((size_t)count);
    for (int i = 0; i < count; ++i) {
      v[(size_t)i].lineNo = i + 1;
      v[(size_t)i].name = ("品" + std::to_string(i)).c_str();
      v[(size_t)i].spec = "20A";
      v[(size_t)i].quantity = 2;
      v[(size_t)i].unit = "m";
      v[(size_t)i].unitPrice = 100;
      v[(size_t)i].amount = "200";
      v[(size_t)i].kind = 1;
    }
    return v;
  }
  std::vector<plat::GdiCall> Texts(const std::string& text = "") {
    std::vector<plat::GdiCall> v;
    for (const auto& c : AllCalls())
      if ((c.name == "DrawText" || c.name == "TextOut") && !c.text.empty() && (text.empty() || c.text == text))
        v.push_back(c);
    return v;
  }
  // Lines drawn (LineTo logs where it starts and ends), as x1 y1 x2 y2.
  struct Segment {
    long x1, y1, x2, y2;
    int width;
  };
  std::vector<Segment> Segments() {
    std::vector<Segment> v;
    for (const auto& c : Calls("LineTo")) v.push_back({c.args[0], c.args[1], c.args[2], c.args[3], c.penWidth});
    return v;
  }
  // Vertical segments at x.
  std::vector<Segment> Verticals(long x) {
    std::vector<Segment> v;
    for (const auto& s : Segments())
      if (s.x1 == x && s.x2 == x && s.y1 != s.y2) v.push_back(s);
    return v;
  }
  static bool Covers(const std::vector<Segment>& v, long y1, long y2) {
    for (const auto& s : v)
      if (s.y1 == y1 && s.y2 == y2) return true;
    return false;
  }
  void Draw(CLytRender& r, CDC* dc, const LytPrintRow* rows, int form, const char* mark = "1", double total = 5000,
            double multiplier = 1, int noTotalLine = 0, const LytRowForms* forms = nullptr, int firstSep = 0) {
    LytRowForms none;
    r.DrawSheetTable(dc, 0, rows, form, mark, total, multiplier, 1, 1, 1, 0, 0, 1, 1, forms ? forms : &none, 0,
                     noTotalLine, firstSep, 0);
  }
};
