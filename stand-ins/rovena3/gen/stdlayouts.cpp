// The standard layouts. Positions are percent of the printable area (of one label for
// the address labels); texts and keys are what the printing programs fill.
#include "stdlayouts.h"

#include <cstdio>
#include <string>
#include <vector>

#include "plat/crt.h"
#include "plat/files.h"
#include "rovena3/rovena3.h"

namespace rovena3 {

namespace {

// Packs red into the low byte and blue into the third: RGBv(0, 0, 128) is 0x800000. Each part must
// lie in 0 to 255, since a larger one would spill into its neighbour.
constexpr int RGBv(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// DrawText bits
enum : int { L = 0, C = 1, R = 2, VC = 4, BOT = 8, ONE = 0x20 };

// What sets one group's pages apart from another's. The page functions take positions as given and
// read only faces, colour and boxing from here.
struct Style {
  const char* face;       // body texts
  const char* titleFace;  // titles
  int accent;             // colour of titles and rules (printed with coloured printing on)
  bool boxed;             // titles in a box, heavier table rules
};
// Indexed by group number less one, so group 1 is the plain style and group 2 the boxed one.
const Style kStyles[2] = {
    {"ＭＳ 明朝", "ＭＳ 明朝", RGBv(0, 0, 128), false},
    {"ＭＳ ゴシック", "ＭＳ ゴシック", RGBv(160, 0, 0), true},
};

// Caption bits and the caption's share (or blanks when centred) of amounts and titles.
constexpr int Caption(int share, int pair = 1) { return pair | (share << 3); }

// Gathers one page before it is written. The page functions append items through the helpers
// below, and Writer::Put then hands over `items` and `sheet` together. Items pile up with each
// call, so every layout needs a fresh Page.
class Page {
 public:
  // Keeps a reference, so the style must outlive the page; the entries of kStyles do.
  explicit Page(const Style& s) : style(s) {}
  const Style& style;
  std::vector<LytContent> items;
  // Filled by Table. Put passes it for pages without a table too, and there it stays as
  // constructed.
  LytSheetBlock sheet;

  // Every item is made here with the style's body face and normal weight; callers change what
  // differs through the returned reference. That reference points into `items` and holds only
  // until the next Add, which may move the vector's storage. Finish with one item before adding
  // another.
  LytContent& Add(const char* key, double x, double y, double w, double h, int format = L | VC | ONE) {
    LytContent c;
    c.key = key;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.fontName = style.face;
    c.fontSize = 80;
    c.format = format;
    c.weight = 400;
    c.lineCount = 1;
    items.push_back(c);
    return items.back();
  }
  LytContent& Text(const char* text, double x, double y, double w, double h, int format = L | VC | ONE) {
    LytContent& c = Add("STATIC", x, y, w, h, format);
    c.text = text;
    return c;
  }
  // The key is a parameter because some titles are "STATIC" and others "STATIC3". Size 75 is only
  // a default that several callers replace.
  LytContent& Title(const char* key, const char* text, double x, double y, double w, double h) {
    // The frame stands out by 1 at each side and 0.5 above and below: a title at 24, 1.5 sized 40
    // by 5 gets a frame at 23, 1 sized 42 by 6. It is added before the title, so the reference
    // returned below is still valid.
    if (style.boxed) Rect(x - 1, y - 0.5, w + 2, h + 1, 6, false);
    LytContent& c = Add(key, x, y, w, h, C | VC | ONE);
    c.text = text;
    c.fontName = style.titleFace;
    c.weight = 700;
    c.fontSize = 75;
    c.colour = style.accent;
    return c;
  }
  LytContent& Line(bool horizontal, double x, double y, double w, double h, int width) {
    LytContent& c = Add(horizontal ? "LINE1" : "LINE2", x, y, w, h, 0);
    c.lineAttr = width;
    c.colour = style.accent;
    return c;
  }
  LytContent& Rect(double x, double y, double w, double h, int width, bool filled) {
    LytContent& c = Add("RECT", x, y, w, h, 0);
    // The width shares the field with the fill flag 0x100, so it must stay below 256. A filled box
    // of width 0 gives just 0x100.
    c.lineAttr = width | (filled ? 0x100 : 0);
    // A filled box takes a pale tint whatever the style; only outlines follow the accent.
    c.colour = filled ? RGBv(230, 236, 248) : style.accent;
    return c;
  }
  // Caption and value with an underline: amounts, work name, subject, remarks.
  LytContent& Pair(const char* key, double x, double y, double w, double h, int option, int underline) {
    LytContent& c = Add(key, x, y, w, h);
    // Callers build this with Caption, which puts the pair number in the low three bits and the
    // share above them: Caption(22) is 1 | 22 << 3 = 177. A pair above 7 would run into the share.
    c.option = option;
    c.underline = underline;
    return c;
  }

  struct Column {
    const char* key;
    const char* caption;
    // Share of the table's width; the widths in each column list in this file add up to 100, so
    // widening one column means narrowing another.
    int width;
    int align;  // body alignment
  };
  // The table is kept in two places: the "@SHEET" item says where it stands, and `sheet` says what
  // is in it. A page has one `sheet`, so a second call would replace the first table's columns.
  // The columns must fit the fixed arrays of LytSheetBlock; the longest list here has eight.
  void Table(double x, double y, double w, double h, int rows, const std::vector<Column>& cols) {
    Add("@SHEET", x, y, w, h);
    sheet = LytSheetBlock();
    sheet.rows = rows;
    sheet.cols = (int)cols.size();
    for (size_t i = 0; i < cols.size(); ++i) {
      sheet.key[i] = cols[i].key;
      sheet.caption[i] = cols[i].caption;
      sheet.colWidth[i] = cols[i].width;
      sheet.headFace[i] = style.titleFace;
      sheet.headColour[i] = style.boxed ? style.accent : 0;
      sheet.headSize[i] = 60;
      sheet.headAlign[i] = C | VC;
      sheet.headWeight[i] = 700;
      sheet.bodyFace[i] = style.face;
      sheet.bodySize[i] = 65;
      sheet.bodyAlign[i] = cols[i].align | VC;
      sheet.bodyWeight[i] = 400;
      // Made a std::string so that the comparisons below look at the characters and not at the
      // addresses of the literals.
      const std::string k = cols[i].key;
      // Only quantity, unit price and amount get the comma flag; a new numeric column must be
      // named here to have it.
      sheet.bodyComma[i] = (k == "数量" || k == "単価" || k == "金額") ? 1 : 0;
    }
    const int edge = style.boxed ? 8 : 6;
    const int lines[LYT_TABLE_LINES] = {edge, edge, edge, edge, 4, 4, 1};
    for (int i = 0; i < LYT_TABLE_LINES; ++i) {
      // The first seven widths come from `lines`; from index 7 on there is one rule for each gap
      // between columns. Six columns have five gaps, so entries 7 to 11 get width 2 and the rest
      // 0. The count is cast to int before 1 is taken off, so an empty list gives -1 and no rules
      // instead of a huge unsigned number.
      sheet.lineWidth[i] = i < 7 ? lines[i] : (i - 7 < (int)cols.size() - 1 ? 2 : 0);
      sheet.lineStyle[i] = (i == 6 && !style.boxed) ? 2 : 0;  // dotted body rules in group 1
      sheet.lineColour[i] = i < 6 ? style.accent : 0;
    }
    sheet.totalText = "合　　計";
    sheet.nextText = "次　頁　へ";
    sheet.tanpTotalText = "合　　計";
    sheet.tanpNextText = "次　頁　へ";
    sheet.totalAlign = 1;
    sheet.nextAlign = 1;
    sheet.tanpTotalAlign = 1;
    sheet.tanpNextAlign = 1;
  }
};

std::string Packed3(const char* a, const char* b, const char* c) {
  // Local buffer, so the text leaves as a std::string of its own. The three texts packed together
  // must fit in 400 bytes.
  char buf[400];
  return Make3text(buf, a, b, c);
}

// ---- Pages -------------------------------------------------------------------------------------

void Cover(Page& p, bool portrait) {
  // Frames the page 3 percent in from each edge, so everything else on the cover has to stay
  // between 3 and 97.
  p.Rect(3, 3, 94, 94, p.style.boxed ? 8 : 4, false);
  // The top right corner stays free for the copy mark.
  p.Add("@NO", 54, 6, 34, 3, R | VC | ONE).text = "No.";
  p.Add("@DATE", 54, 9.5, 34, 3, R | VC | ONE);
  // The size set at the end of this statement replaces the 75 that Title gives.
  p.Title("STATIC3", Packed3("御　見　積　書", "御　請　求　書", "納　品　書").c_str(), 20, portrait ? 16 : 14, 60, 9)
      .fontSize = portrait ? 50 : 70;
  p.Line(true, 20, portrait ? 26 : 24, 60, 1, 4);
  LytContent& to = p.Add("@TORIHIKISAKI", 10, portrait ? 33 : 31, 64, 5);
  to.underline = 1;
  to.fontSize = 70;
  // Caption(18) is 1 | 18 << 3 = 145.
  p.Pair("@KOUJIMEI", 10, portrait ? 46 : 44, 80, 4, Caption(18), 3).fontSize = 65;
  p.Pair("@KENMEI", 10, portrait ? 53 : 52, 80, 4, Caption(18), 3).fontSize = 65;
  p.Add("@ADD3", 52, portrait ? 72 : 68, 42, portrait ? 20 : 24).fontSize = 60;
}

void Summary(Page& p, bool portrait, int type, int detail) {
  // Landscape moves the blocks from the customer down to the table up by one percent; the number,
  // title and date stay put.
  const double top = portrait ? 0 : -1;
  p.Add("@NO", 68, 1, 20, 2.5, R | VC | ONE).text = "No.";
  // Room for the longest date, era name included ("令和10年12月31日").
  p.Add("@DATE", 66, 3.5, 22, 2.5, R | VC | ONE).fontSize = 80;
  // The title and its frame keep clear of the date on their right.
  p.Title("STATIC3", Packed3("御　見　積　書", "御　請　求　書", "納　品　書").c_str(), 24, 1.5, 40, 5);
  p.Line(true, 24, 7, 40, 1, 3);
  LytContent& to = p.Add("@TORIHIKISAKI", 2, 9 + top, 52, 4);
  to.underline = 1;
  to.fontSize = 70;
  // Both forms leave a gap of 2 between the blocks. With type 1 the amounts span 2 to 56 and the
  // company starts at 58; otherwise the company spans 2 to 42 and the amounts start at 44.
  const double cx = type == 1 ? 2 : 44;    // form B puts the amounts on the right
  const double ax = type == 1 ? 58 : 2;    // and the company block on the left
  p.Pair("@KOUJIMEI", cx, 15 + top, 54, 3, Caption(22), 2);
  p.Pair("@KENMEI", cx, 19 + top, 54, 3, Caption(22), 2);
  LytContent& amount = p.Pair("@KINGAKU", cx, 23.5 + top, 54, 4.5, Caption(38), 6);
  amount.weight = 700;
  amount.fontSize = 65;
  p.Pair("@TAX", cx, 28.5 + top, 54, 2.8, Caption(38), 0);
  p.Add("@ADD3", ax, 14 + top, 40, 16).fontSize = 60;
  std::vector<Page::Column> cols;
  // Detail 2 adds the specification column and takes its 18 percent mostly from the name, which
  // shrinks from 40 to 28.
  if (detail == 2)
    cols = {{"名称", "名　　称", 28, L}, {"規格", "規　　格", 18, L}, {"数量", "数　量", 9, R},
            {"単位", "単位", 5, C},   {"単価", "単　価", 12, R},   {"金額", "金　　額", 14, R},
            {"備考", "備　考", 14, L}};
  else
    cols = {{"名称", "名　　称", 40, L}, {"数量", "数　量", 10, R}, {"単位", "単位", 6, C},
            {"単価", "単　価", 13, R},   {"金額", "金　　額", 15, R}, {"備考", "備　考", 16, L}};
  // Ends at 87 in portrait and at 80 in landscape, which leaves room for the remarks starting at
  // 89 or 84.
  p.Table(2, 33 + top, 96, portrait ? 54 : 48, portrait ? 20 : 12, cols);
  const double by = portrait ? 89 : 84;
  // The three remark lines share one key and differ in the low bits of the option: 81, 82 and 83
  // for pairs 1, 2 and 3.
  p.Pair("@BIKOU", 2, by, 96, 2.5, Caption(10, 1), 1);
  p.Pair("@BIKOU", 2, by + 3, 96, 2.5, Caption(10, 2), 1);
  p.Pair("@BIKOU", 2, by + 6, 96, 2.5, Caption(10, 3), 1);
  p.Add("@PAGE", 80, 97, 18, 2.5, R | VC | ONE).option = 1;
}

void Statement(Page& p, bool portrait, bool items, int detail) {
  // The number, the customer and the date keep clear of the title's frame.
  p.Add("@NO", 2, 1, 28, 2.5).text = "No.";
  p.Title("STATIC", items ? "工事項目明細書" : "内　訳　明　細　書", 32, 1, 36, 4);
  p.Add("@PAGE", 70, 1, 18, 2.5, R | VC | ONE).option = 1;
  p.Add("@TORIHIKISAKI", 2, 5.5, 50, 3);
  p.Add("@DATE", 60, 5.5, 28, 2.5, R | VC | ONE);
  p.Pair("@KOUJIMEI", 2, 8.5, 62, 2.8, Caption(15), 1);
  std::vector<Page::Column> cols;
  // Three column sets: item pages start with a line number and have a specification column only
  // with detail 2. Without `items` the detail is not looked at.
  if (items && detail == 1)
    cols = {{"行番", "No", 5, C},       {"名称", "名　　称", 40, L}, {"数量", "数　量", 10, R},
            {"単位", "単位", 6, C},     {"単価", "単　価", 12, R},   {"金額", "金　　額", 14, R},
            {"備考", "備　考", 13, L}};
  else if (items)
    cols = {{"行番", "No", 5, C},       {"名称", "名　　称", 27, L}, {"規格", "規　　格", 18, L},
            {"数量", "数　量", 9, R},   {"単位", "単位", 5, C},      {"単価", "単　価", 11, R},
            {"金額", "金　　額", 13, R}, {"備考", "備　考", 12, L}};
  else
    cols = {{"名称", "名　　称", 26, L}, {"規格", "規　　格", 20, L}, {"数量", "数　量", 9, R},
            {"単位", "単位", 5, C},     {"単価", "単　価", 11, R},   {"金額", "金　　額", 14, R},
            {"備考", "備　考", 15, L}};
  p.Table(2, 12, 96, 84, portrait ? 32 : 20, cols);
  p.Add("@FOOTER", 2, 97, 76, 2.5);
}

void Labels(Page& p) {
  p.Add("@MAIL", 6, 8, 50, 13).option = 4;
  // The address is placed twice under one key. The masks 0x07 and 0x18 have no bit in common, so
  // the two places ask for different parts; the other address pages use the same split.
  p.Add("@ADD1", 6, 24, 90, 13).option = 0x07;
  p.Add("@ADD1", 10, 38, 86, 13).option = 0x18;
  p.Add("@BUSHO", 6, 56, 88, 12);
  LytContent& to = p.Add("@TORIHIKISAKI", 6, 70, 88, 20);
  to.fontSize = 85;
  // The enclosure stamp (見積書在中 and the like) beside the postal code, printed when ticked.
  LytContent& stamp = p.Add("STATIC3", 60, 6, 36, 16, C | VC | ONE);
  stamp.colour = RGBv(255, 0, 0);
}

void Conditions(Page& p, bool portrait) {
  p.Add("@DATE", 56, 1, 32, 3, R | VC | ONE);   // above the title's frame
  p.Title("STATIC", "工　事　条　件　書", 25, 5, 50, 6).fontSize = 60;
  LytContent& to = p.Add("@TORIHIKISAKI", 4, 14, 56, 4);
  to.underline = 1;
  to.fontSize = 70;
  p.Pair("@KOUJIMEI", 4, 20, 56, 3.5, Caption(22), 2).fontSize = 70;
  p.Add("@ADD3", 62, 13, 34, 14).fontSize = 60;
  const char* captions[4] = {"工　　期", "支払条件", "有効期限", "そ の 他"};
  const double h = portrait ? 15 : 14;
  for (int i = 0; i < 4; ++i) {
    // Four boxes with gaps of 1.5. In portrait they start at 30, 46.5, 63 and 79.5 and the last
    // ends at 94.5; in landscape the last ends at 90.5.
    const double y = 30 + i * (h + 1.5);
    p.Rect(4, y, 92, h, 3, false);
    // Caption cell over the left 14 percent of the box; the memo starts at 20, clear of its right
    // edge at 18.
    p.Rect(4, y, 14, h, 0, true);
    p.Text(captions[i], 4, y, 14, h, C | VC | ONE).fontSize = portrait ? 15 : 12;
    // Memos run over several lines of about a seventh of the box.
    LytContent& memo = p.Add("@MEMO", 20, y + 1, 74, h - 2, L);
    memo.fontSize = 14;
    memo.option = i + 1;  // memos 1 to 4
  }
}

void PostcardFront(Page& p) {
  // Seven code digits over the printed boxes of the card (0.1 mm of 100 x 148 mm).
  const int xs[7] = {437, 503, 569, 645, 711, 777, 843};
  // One bit for each digit, in step with `xs`. None of them is the 4 that labels and envelopes use
  // to place the code as one item.
  const int bits[7] = {0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200};
  for (int i = 0; i < 7; ++i) {
    // Turns tenths of a millimetre into percent: across 100 mm that is a division by 10, so 437
    // becomes 43.7; down 148 mm it is a division by 14.8, so 120 becomes about 8.1. The first
    // three boxes are 8.5 mm high, the other four 8.
    LytContent& d = p.Add("@MAIL", xs[i] / 10.0, 120 / 14.8, 6.1, (i < 3 ? 85 : 80) / 14.8, C | VC | ONE);
    d.option = bits[i];
    d.fontSize = 70;
  }
  // Vertical columns run from right to left: first address part at 76, second at 64, customer at
  // 40.
  LytContent& a1 = p.Add("@ADD1", 76, 18, 12, 60, L);
  a1.option = 0x07;
  a1.vertical = 1;
  LytContent& a2 = p.Add("@ADD1", 64, 24, 10, 56, L);
  a2.option = 0x18;
  a2.vertical = 1;
  LytContent& to = p.Add("@TORIHIKISAKI", 40, 18, 16, 64, C);
  to.vertical = 1;
  to.fontSize = 55;
  p.Add("@ADD3", 4, 62, 32, 34).fontSize = 45;
}

void PostcardBack(Page& p) {
  p.Title("STATIC", "ご　案　内", 25, 6, 50, 7);
  // The loop below expects exactly four entries and sets the last one to the right. Their tops are
  // 20, 26, 32 and 38, so the last ends at 42.5, above the date at 46.
  const char* lines[] = {"拝啓　時下ますますご清栄のこととお慶び申し上げます。",
                         "平素は格別のお引き立てを賜り、厚く御礼申し上げます。",
                         "今後とも変わらぬご愛顧のほど、よろしくお願い申し上げます。", "敬具"};
  // The longest line, 29 characters, stays within its 84 % of the width at 36 % of its
  // height, also where the printable area is narrowest against its height (a card in
  // points, 30 points in from each edge): the greeting is whole on the card.
  for (int i = 0; i < 4; ++i) p.Text(lines[i], 8, 20 + i * 6, 84, 4.5, (i == 3 ? R : L) | VC | ONE).fontSize = 36;
  p.Add("@DATE", 8, 46, 50, 4);
  p.Add("@ADD3", 30, 62, 64, 32).fontSize = 60;
}

void EnvelopeFront(Page& p, bool portrait) {
  // Portrait envelopes are laid out in vertical columns read from the right, landscape ones in
  // horizontal lines read from the top.
  if (portrait) {
    p.Add("@MAIL", 42, 3, 54, 5, L | VC | ONE).option = 4;
    LytContent& a1 = p.Add("@ADD1", 78, 11, 12, 66, L);
    a1.option = 0x07;
    a1.vertical = 1;
    LytContent& a2 = p.Add("@ADD1", 66, 16, 10, 62, L);
    a2.option = 0x18;
    a2.vertical = 1;
    LytContent& to = p.Add("@TORIHIKISAKI", 36, 14, 20, 72, C);
    to.vertical = 1;
    to.fontSize = 60;
    LytContent& dep = p.Add("@BUSHO", 56, 20, 8, 50, L);
    dep.vertical = 1;
    LytContent& stamp = p.Add("STATIC3", 8, 62, 10, 26, C | VC);
    stamp.vertical = 1;
    stamp.colour = RGBv(255, 0, 0);
  } else {
    p.Add("@MAIL", 8, 6, 40, 8, L | VC | ONE).option = 4;
    p.Add("@ADD1", 10, 18, 80, 8).option = 0x07;
    p.Add("@ADD1", 14, 27, 76, 8).option = 0x18;
    p.Add("@BUSHO", 18, 40, 70, 8);
    LytContent& to = p.Add("@TORIHIKISAKI", 18, 50, 72, 13, L | VC | ONE);
    to.fontSize = 60;
    LytContent& stamp = p.Add("STATIC3", 68, 80, 24, 9, C | VC | ONE);
    stamp.colour = RGBv(255, 0, 0);
  }
}

void EnvelopeBack(Page& p, bool portrait) {
  if (portrait)
    p.Add("@ADD3", 10, 58, 80, 34).fontSize = 60;
  else
    p.Add("@ADD3", 48, 50, 46, 40).fontSize = 60;
  p.Add("@DATE", 6, 6, 40, 4);
}

// The personal layout: two columns of sums whose numbers and sign the designer fills in.
std::vector<LytContent> PersonalContents() {
  Page p(kStyles[0]);
  for (int i = 0; i < 30; ++i) {
    const double x = i < 15 ? 6 : 54;
    // Fifteen sums to a column, 6 percent apart: number 14 is at the foot of the left column, at
    // 89, and number 15 starts the right one at 5. A sum ends with its rule at y + 5.8, just short
    // of the next.
    const double y = 5 + (i % 15) * 6;
    p.Text(crt_format("V1-%d", i).c_str(), x, y, 14, 2.6, R | VC | ONE);
    p.Text("O", x + 15, y + 2.8, 4, 2.6, C | VC | ONE);
    p.Text(crt_format("V2-%d", i).c_str(), x, y + 2.8, 14, 2.6, R | VC | ONE);
    p.Line(true, x, y + 5.4, 20, 0.4, 3);
  }
  return p.items;
}

// The logo: a small 24-bit bitmap, a dark blue square with a light band and a dot.
std::string LogoBitmap() {
  // A bitmap row must fill a multiple of four bytes. 96 * 3 = 288 does, so no padding is written;
  // a width not divisible by four would need it.
  const int w = 96, h = 48, row = w * 3;
  std::string px;
  for (int y = h - 1; y >= 0; --y)  // bottom-up rows
    for (int x = 0; x < w; ++x) {
      int r = 255, g = 255, b = 255;
      const bool square = x >= 4 && x < 44 && y >= 4 && y < 44;
      if (square) {
        r = 20, g = 40, b = 120;
        // The band follows the diagonal from the top left to the bottom right corner of the
        // square.
        if (x - y > -8 && x - y < 8) r = 200, g = 220, b = 255;
      }
      const int dx = x - 70, dy = y - 24;
      // 196 is 14 squared: a disc of radius 14 around (70, 24), tested without a square root.
      if (dx * dx + dy * dy < 196) r = 200, g = 40, b = 40;
      // 24-bit bitmaps store blue first, then green, then red.
      px += (char)b;
      px += (char)g;
      px += (char)r;
    }
  // Writes the low byte first by shifting, so the file is the same whatever the byte order of the
  // machine.
  auto le32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += (char)((v >> (8 * i)) & 255);
  };
  auto le16 = [](std::string& s, uint16_t v) {
    s += (char)(v & 255);
    s += (char)(v >> 8);
  };
  std::string bmp = "BM";
  // Size of the whole file: 54 bytes of headers and 288 * 48 = 13824 of pixels, 13878 in all. The
  // 54 is the 14-byte file header plus the 40-byte info header, and is also where the pixels
  // start.
  le32(bmp, 54 + row * h);
  le32(bmp, 0);
  le32(bmp, 54);
  le32(bmp, 40);
  le32(bmp, w);
  // A positive height means bottom-up rows, which is why the pixel loop runs y downwards.
  le32(bmp, h);
  le16(bmp, 1);
  le16(bmp, 24);
  le32(bmp, 0);
  le32(bmp, row * h);
  le32(bmp, 2835);
  le32(bmp, 2835);
  le32(bmp, 0);
  le32(bmp, 0);
  return bmp + px;
}

// Writes pages into one folder and remembers whether any failed. It borrows the folder string,
// which must outlive it.
struct Writer {
  const char* folder;
  bool ok = true;
  void Put(const Page& p, int group, int orientation, int page, int doc, int type, int detail, int ex) {
    // The write stands before `&& ok` so that it still runs after an earlier failure; the other
    // way round, one failed page would skip all later ones.
    ok = WriteLayoutFile(folder, (int)p.items.size(), p.items.data(), &p.sheet, group, orientation, page, doc,
                         type, detail, ex) == 1 &&
         ok;
  }
};

}  // namespace

// Returns 0 for a null folder or when any file could not be written, 1 otherwise. A failure does
// not stop the run, so the remaining files are still attempted.
int MakeStandardLayouts(const char* folder) {
  if (!folder) return 0;
  plat::MakeDirs(folder);
  Writer out{folder};
  for (int g = 1; g <= 2; ++g) {
    const Style& st = kStyles[g - 1];
    for (int o = 1; o <= 2; ++o) {
      const bool portrait = o == 2;
      // Pages common to every group come from group 1; with the extended option each
      // group has its own (".lyt<group>").
      for (int ex = 0; ex <= 1; ++ex) {
        // Cover, statement and item pages are thus written for group 1 without and with the
        // option, and for group 2 only with it.
        if (ex == 0 && g != 1) continue;
        Page cover(st);
        Cover(cover, portrait);
        out.Put(cover, g, o, 1, 0, 0, 1, ex);
        for (int d = 1; d <= 3; ++d)
          for (int t = 1; t <= 2; ++t) {
            // Written once for each d and t, with detail always 1, because this form of Statement
            // does not depend on the detail.
            Page detailPage(st);
            Statement(detailPage, portrait, false, 1);
            out.Put(detailPage, g, o, 4, d, t, 1, ex);
            for (int detail = 1; detail <= 2; ++detail) {
              Page items(st);
              Statement(items, portrait, true, detail);
              out.Put(items, g, o, 3, d, t, detail, ex);
            }
          }
      }
      for (int d = 1; d <= 3; ++d)
        for (int t = 1; t <= 2; ++t)
          for (int detail = 1; detail <= 2; ++detail) {
            // Summaries are written for both groups without the extended option: 3 * 2 * 2 = 12
            // for each group and orientation. The layout changes with t and the detail, not with
            // d.
            Page summary(st);
            Summary(summary, portrait, t, detail);
            out.Put(summary, g, o, 2, d, t, detail, 0);
          }
      Page cond(st);
      Conditions(cond, portrait);
      out.Put(cond, g, o, 6, 0, 0, 1, 0);
      if (g == 1)
        for (int kind = 1; kind <= 14; ++kind) {
          // All 14 kinds get the same two layouts; only the page number from GetFuutouLayut
          // differs, with 1 for the front and 0 for the back.
          Page front(st), back(st);
          EnvelopeFront(front, portrait);
          EnvelopeBack(back, portrait);
          out.Put(front, g, o, GetFuutouLayut(kind, 1), 0, 0, 1, 0);
          out.Put(back, g, o, GetFuutouLayut(kind, 0), 0, 0, 1, 0);
        }
    }
    // Outside the orientation loop: postcards exist only as orientation 2, for both groups, and
    // labels only for group 1.
    Page front(st), back(st);
    PostcardFront(front);
    PostcardBack(back);
    out.Put(front, g, 2, 40, 0, 0, 1, 0);
    out.Put(back, g, 2, 41, 0, 0, 1, 0);
    if (g == 1) {
      Page labels(st);
      Labels(labels);
      out.Put(labels, g, 2, 5, 0, 0, 1, 0);
    }
  }

  std::string base = folder;
  // Adds the separator only when it is missing, as the file names are simply appended to `base`.
  if (!base.empty() && base.back() != '\\') base += '\\';
  const std::vector<LytContent> personal = PersonalContents();
  {
    plat::AtomicFile f(base + "私のﾚｲｱｳﾄ.lyt", true);
    // The order matters: the stream is used only when the file opened, Commit is reached only when
    // the contents were written, and `out.ok` comes last so that an earlier failure does not skip
    // this file.
    out.ok = f.ok() && WriteLayoutFileContents(f.stream(), (int)personal.size(), personal.data()) == 1 &&
             f.Commit() && out.ok;
  }
  out.ok = plat::WriteWholeFile(base + "logo.bmp", LogoBitmap()) && out.ok;
  // The numbers name the groups in the order of kStyles: 1 the standard one, 2 the framed one. A
  // further group needs a line here, a style and a wider loop above.
  out.ok = plat::WriteWholeFile(base + "layout.ini", "[ｸﾞﾙｰﾌﾟ]\r\n1=標準\r\n2=枠付き\r\n") && out.ok;
  return out.ok ? 1 : 0;
}

}  // namespace rovena3
