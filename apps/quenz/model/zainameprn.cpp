/*
 * Draws the name list of one material type onto a printer DC. PrintNamePrnType walks the items,
 * opens a page at each 25th one, has DrawNamePrnFrame lay down the headings and ruling, and then
 * adds one DrawNamePrnRow per item. Frame and rows share the column and row fractions below, and
 * NamePrnText and Line scale and shift them by the same formula, which keeps the texts inside
 * their cells.
 */
#include "zainameprn.h"

#include <cstring>

#include "plat/afxgdi.h"
#include "plat/crt.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

// Thirteen boundaries enclose twelve columns, column c lying between X[c] and X[c + 1]. The
// header's extern declaration is what gives these constants external linkage; const alone would
// make them local to this unit.
const double kNamePrnX[13] = {0.082418, 0.285714, 0.410228, 0.456921, 0.509450, 0.561979, 0.614508,
                              0.665092, 0.715675, 0.766259, 0.816843, 0.867426, 0.9};
// The header row and 25 data rows end at 0.155642 + 26 * 0.029183 = 0.9144, which is where the
// page number's box begins.
const double kNamePrnTop = 0.155642, kNamePrnRow = 0.029183;

namespace {
const char* const kFace = "ＭＳ ゴシック";
enum { kLeft = 0x24, kCenter = 0x25, kRight = 0x26 };

// The fraction is cut to whole units before the offset is added, so an offset shifts all positions
// by the same amount.
int PX(const NamePrnPage& p, double fx) { return (int)(fx * p.W) + p.offX; }
int PY(const NamePrnPage& p, double fy) { return (int)(fy * p.H) + p.offY; }

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

void Line(CDC* dc, const NamePrnPage& p, double x1, double y1, double x2, double y2) {
  dc->MoveTo(PX(p, x1), PY(p, y1));
  dc->LineTo(PX(p, x2), PY(p, y2));
}
}  // namespace

int NamePrnOffset(int setting, int physical) {
  if (setting == 2) return physical;
  if (setting == 3) return -physical;
  return 0;
}

std::string NamePrnPrice(double value) {
  return KanmaFormat_2(crt_format("%.0lf", value).c_str());
}

std::string NamePrnLabor(float value) { return crt_format("%.3lf", (double)value); }

void NamePrnText(CDC* dc, const NamePrnPage& page, const char* text, double left, double right,
                 double top, double bottom, int inset, int size, int flags, int fit) {
  // Both the box bottom and the font come from this one truncated height. A height of 100 with
  // size 6 gives a font height of 60.
  const int height = (int)((bottom - top) * page.H);
  RECT box;
  box.left = (int)(left * page.W) + page.offX;
  // The inset is in device units, not a fraction, and keeps right-aligned figures clear of the
  // ruling.
  box.right = (int)(right * page.W) - inset + page.offX;
  box.top = (int)(top * page.H) + page.offY;
  box.bottom = (int)(top * page.H) + height + page.offY;
  LOGFONT font;
  MakeLogFont(&font, kFace, height * size / 10, 0, 400, 0, 0, 0);
  DrawText2(dc, text, &box, flags, 100, fit, 0, &font, 0, 0);
}

void DrawNamePrnFrame(CDC* dc, const NamePrnPage& page, const char* groupName, const char* typeName,
                      int pageNo) {
  const double* X = kNamePrnX;
  const double T = kNamePrnTop, R = kNamePrnRow;
  dc->SetBkMode(TRANSPARENT);
  const std::string title = crt_format("材料名称一覧 [%s:%s]", groupName, typeName);
  NamePrnText(dc, page, title.c_str(), 0.054945, 1.054945, 0.097276, 0.124514, 0, 10, kLeft, 0);

  static const char* const kTexts[3] = {"材料名称", "規格", "単位"};
  for (int c = 0; c < 3; ++c) NamePrnText(dc, page, kTexts[c], X[c], X[c + 1], T, T + R, 0, 5, kCenter, 0);
  static const char* const kUpper[3] = {"原価1", "原価2", "原価3"};
  static const char* const kLower[3] = {"単価1", "単価2", "定価"};
  // The price columns stack two headings in half rows, cost above sale, in the same order as
  // DrawNamePrnRow places the values.
  for (int c = 0; c < 3; ++c) {
    NamePrnText(dc, page, kUpper[c], X[3 + c], X[4 + c], T, T + R / 2, 0, 9, kCenter, 0);
    NamePrnText(dc, page, kLower[c], X[3 + c], X[4 + c], T + R / 2, T + R, 0, 9, kCenter, 0);
  }
  static const char* const kRight6[6] = {"歩掛1-1", "歩掛1-2", "歩掛1-3", "歩掛1-4", "歩掛2", "区分"};
  for (int c = 0; c < 6; ++c) NamePrnText(dc, page, kRight6[c], X[6 + c], X[7 + c], T, T + R, 0, 5, kCenter, 0);

  CPen solid(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&solid);
  // Twenty-seven horizontal lines bound 26 rows: the header and 25 data rows.
  for (int i = 0; i <= 26; ++i) Line(dc, page, X[12], T + i * R, X[0], T + i * R);
  for (int c = 0; c <= 12; ++c) Line(dc, page, X[c], T, X[c], T + 26 * R);
  CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
  dc->SelectObject(&dotted);
  // The dotted lines halve each row, the header included, but only across the three price columns
  // from X[3] to X[6].
  for (int i = 0; i <= 25; ++i) Line(dc, page, X[6], T + R / 2 + i * R, X[3], T + R / 2 + i * R);
  // The old pen goes back before solid and dotted are destroyed at the end of the function, as a
  // GDI pen must not be deleted while selected.
  dc->SelectObject(old);

  const std::string number = crt_format("P-%2d", pageNo);
  NamePrnText(dc, page, number.c_str(), 0.879121, 0.989011, 0.914397, 0.937743, 0, 10, kLeft, 0);
}

void DrawNamePrnRow(CDC* dc, const NamePrnPage& page, const ZaiItemRec& item, int row) {
  const double* X = kNamePrnX;
  // Row 0 is the header, so data rows count from 1: row 1 starts at 0.155642 + 0.029183 =
  // 0.184825.
  const double top = kNamePrnTop + row * kNamePrnRow, bottom = kNamePrnTop + (row + 1) * kNamePrnRow;
  const double mid = top + kNamePrnRow / 2;
  dc->SetBkMode(TRANSPARENT);
  NamePrnText(dc, page, Field(item.name, sizeof item.name).c_str(), X[0], X[1], top, bottom, 0, 6, kLeft, 0);
  NamePrnText(dc, page, Field(item.spec, sizeof item.spec).c_str(), X[1], X[2], top, bottom, 0, 6, kLeft, 0);
  NamePrnText(dc, page, Field(item.unit, sizeof item.unit).c_str(), X[2], X[3], top, bottom, 2, 6, kRight, 1);
  for (int c = 0; c < 3; ++c) {
    NamePrnText(dc, page, NamePrnPrice(item.costPrices[c]).c_str(), X[3 + c], X[4 + c], top, mid, 1, 9, kRight, 0);
    NamePrnText(dc, page, NamePrnPrice(item.salePrices[c]).c_str(), X[3 + c], X[4 + c], mid, bottom, 1, 9, kRight, 0);
  }
  // Gathering the separate laborRate2 behind the four laborRates1 values lets one loop fill
  // columns 6 to 10.
  const float labor[5] = {item.laborRates1[0], item.laborRates1[1], item.laborRates1[2], item.laborRates1[3],
                          item.laborRate2};
  for (int c = 0; c < 5; ++c)
    NamePrnText(dc, page, NamePrnLabor(labor[c]).c_str(), X[6 + c], X[7 + c], top, bottom, 2, 5, kRight, 0);
  // A zero letter ends the C string at once, so the cell stays blank.
  const std::string letter = crt_format("%c", item.classLetter);
  NamePrnText(dc, page, letter.c_str(), X[11], X[12], top, bottom, 0, 6, kCenter, 0);
}

bool PrintNamePrnType(CDC* dc, const NamePrnPage& page, const char* groupName, const char* typeName,
                      const ZaiItemRec* items, int count, const NamePrnHooks& hooks) {
  bool pageOpen = false, stopped = false;
  for (int i = 0; i < count; ++i) {
    // The stop is asked before a page is opened for the row, so stopping between pages starts no
    // further page.
    if (hooks.stop && hooks.stop()) {
      stopped = true;
      break;
    }
    if (i % kNamePrnRows == 0) {
      // A failed step is only reported; the loop carries on and still treats the page as open.
      if (dc->StartPage() <= 0 && hooks.error) hooks.error("StartPage ERR");
      pageOpen = true;
      DrawNamePrnFrame(dc, page, groupName, typeName, i / kNamePrnRows + 1);
    }
    DrawNamePrnRow(dc, page, items[i], i % kNamePrnRows + 1);
    // The page closes with its 25th row. Exactly 25 items therefore end at i = 24 with pageOpen
    // false, and no empty second page follows.
    if (i % kNamePrnRows == kNamePrnRows - 1) {
      if (dc->EndPage() <= 0 && hooks.error) hooks.error("EndPage ERR");
      pageOpen = false;
    }
  }
  // This closes a page left partly filled, whether the items ran out or a stop broke the loop.
  if (pageOpen && dc->EndPage() <= 0 && hooks.error) hooks.error("EndPage ERR");
  return !stopped;
}
