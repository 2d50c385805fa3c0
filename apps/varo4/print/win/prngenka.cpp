// The built-in statement pages drawn by program code: a grid of 257 x 182 units stretched
// over the page, its text and line primitives, the page furniture, and the cost statement
// (its cover and its table pages in four layouts).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mituprndlg.h"
#include "plat/crt.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/verttext.h"

namespace {
const char kMincho[] = "ＭＳ 明朝";
const double kGridW = 257.0, kGridH = 182.0;

// Rounds by way of decimal text, so the result is the double nearest to the printed number:
// 0.123456 at 5 decimals gives 0.12346.
double Round(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return crt_atof(buf);
}

// A whole-yen text read from its leading digits (an empty text reads 0).
long long LeadingNumber(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// An empty text stays empty, so that GenkaCell can still recognise a blank cell and skip it.
std::string Commas(const std::string& s) { return s.empty() ? s : std::string(KanmaFormat_2(s.c_str())); }
}  // namespace

// ---- grid ----------------------------------------------------------------------------------
void CMituPrnDlg::SetFracRect(FracRect* r, double top, double bottom, double left, double right) {
  r->top = top;
  r->bottom = bottom;
  r->left = left;
  r->right = right;
}

// Cuts a band by height: 1 upper half, 2 lower half, 3 the middle half. A band from 10 to 20 gives
// 12.5 to 17.5 for part 3. Any other part leaves *r untouched, so the caller must have filled it.
void CMituPrnDlg::SetFracBandRect(FracRect* r, double top, double bottom, double left, double right, int part) {
  const double h = bottom - top;
  switch (part) {
    case 1: SetFracRect(r, top, top + h / 2, left, right); break;
    case 2: SetFracRect(r, top + h / 2, bottom, left, right); break;
    case 3: SetFracRect(r, top + h / 4, top + 3 * h / 4, left, right); break;
    default: break;
  }
}

// Grid units to a rectangle of fractions.
static FracRect Grid(double top, double bottom, double left, double right) {
  // Mind the initialiser's order: right stands before left, the reverse of the parameters.
  return FracRect{top / kGridH, bottom / kGridH, right / kGridW, left / kGridW};
}
// The same parts as SetFracBandRect, but in grid units and with any other part meaning the whole
// band. For a row from 34 to 44, part 1 is 34 to 39 and part 3 is 36.5 to 41.5.
static FracRect GridPart(double top, double bottom, double left, double right, int part) {
  const double h = bottom - top;
  if (part == 1) bottom = top + h / 2;
  else if (part == 2) top = top + h / 2;
  else if (part == 3) return Grid(top + h / 4, top + 3 * h / 4, left, right);
  return Grid(top, bottom, left, right);
}

void CMituPrnDlg::FracOrigin(int x, int y, double scale, int* dx, int* dy) {
  *dx = x;
  *dy = y;
  // Only drawing at scale 2 with a preview attached follows the scroll position. The print jobs
  // draw at scale 1.0 and so are never shifted here.
  if (scale == 2 && m_Preview) {
    *dx -= m_Preview->m_ScrollX;
    *dy -= m_Preview->m_ScrollY;
  }
}

// Turns page fractions into device pixels. The extent is scaled by the factor, but the origin of
// m_PageRect is added unscaled. Width and height are rounded on their own rather than taken from
// two rounded edges, so boxes of equal fractions get equal pixel sizes wherever they lie.
void CMituPrnDlg::MapFracRect(const FracRect& in, RECT* out, int x, int y, double scale) {
  const double W = (m_PageRect[2] - m_PageRect[0]) * scale, H = (m_PageRect[3] - m_PageRect[1]) * scale;
  int dx, dy;
  FracOrigin(x, y, scale, &dx, &dy);
  // The top edge keeps ten decimals and the others five, so that row positions lose less than
  // sizes do.
  const double top = Round(in.top, 10), bottom = Round(in.bottom, 5), left = Round(in.left, 5);
  const double width = Round(in.right - in.left, 5), height = Round(bottom - top, 5);
  // Adding 0.5 before floor rounds to the nearest pixel. For a page 2000 pixels high, a top of 34
  // grid units is 373.6 and becomes 374; a height of 10 units is 109.9 and becomes 110, which puts
  // the bottom at 484.
  out->top = dy + m_PageRect[1] + (LONG)std::floor(H * top + 0.5);
  out->bottom = out->top + (LONG)std::floor(H * height + 0.5);
  out->left = dx + m_PageRect[0] + (LONG)std::floor(W * left + 0.5);
  out->right = out->left + (LONG)std::floor(W * width + 0.5);
}

void CMituPrnDlg::DrawBoxTextMode(CDC* dc, const char* text, const FracRect& r, int flags, int fit, int size, int x,
                                  int y, double scale, int opaque) {
  RECT box;
  MapFracRect(r, &box, x, y, scale);
  dc->SetBkMode(opaque ? OPAQUE : TRANSPARENT);
  // The size is the font height in tenths of the box height, cut to whole pixels. Half a row is 5
  // of 182 units, so on a page 2000 pixels high size 7 gives 38. A box of half the height
  // therefore gets half the letter height too.
  const int height = (int)((r.bottom - r.top) * (m_PageRect[3] - m_PageRect[1]) * scale * size / 10);
  LOGFONT lf;
  MakeLogFont(&lf, kMincho, height, 0, 400, 0, 0, 0);
  // Flag 2 pulls the right edge in, by one pixel at origin 0,0 and by four elsewhere. The value 38
  // contains it (32 + 4 + 2), while 36 and 37 do not.
  if (flags & 2) box.right -= (x == 0 && y == 0) ? 1 : 4;
  DrawLytText(dc, text, &box, flags, 100, fit, RGB(0, 0, 0), &lf, 0, 0);
  // The context is left transparent whichever mode was asked for, so an opaque text does not
  // affect what is drawn next.
  dc->SetBkMode(TRANSPARENT);
}

void CMituPrnDlg::DrawBoxText(CDC* dc, const char* text, const FracRect& r, int flags, int fit, int size, int x, int y,
                              double scale) {
  DrawBoxTextMode(dc, text, r, flags, fit, size, x, y, scale, 0);
}

void CMituPrnDlg::DrawBoxTextOpaque(CDC* dc, const char* text, const FracRect& r, int flags, int fit, int size, int x,
                                    int y, double scale) {
  DrawBoxTextMode(dc, text, r, flags, fit, size, x, y, scale, 1);
}

// The end point comes first in the parameters; the line runs from (x1, y1) to (x2, y2). Pixels are
// truncated here but rounded in MapFracRect, so a line and a box edge at the same fraction can
// differ by one pixel.
void CMituPrnDlg::DrawFracLine(CDC* dc, double x2, double y2, double x1, double y1, int x, int y, double scale) {
  const double W = (m_PageRect[2] - m_PageRect[0]) * scale, H = (m_PageRect[3] - m_PageRect[1]) * scale;
  int dx, dy;
  FracOrigin(x, y, scale, &dx, &dy);
  dc->MoveTo(dx + m_PageRect[0] + (int)(W * x1), dy + m_PageRect[1] + (int)(H * y1));
  dc->LineTo(dx + m_PageRect[0] + (int)(W * x2), dy + m_PageRect[1] + (int)(H * y2));
}

// A line in grid units.
void CMituPrnDlg::GridLine(CDC* dc, double x1, double y1, double x2, double y2, int x, int y, double scale) {
  // Callers give the start point first, so the two points are swapped here to suit DrawFracLine.
  DrawFracLine(dc, x2 / kGridW, y2 / kGridH, x1 / kGridW, y1 / kGridH, x, y, scale);
}

// ---- page furniture -------------------------------------------------------------------------
void CMituPrnDlg::DrawStatementTitle(CDC* dc, int kind, int x, int y, double scale) {
  static const char* const kTitles[] = {"［工事項目明細]", "［内 訳 明 細 書］", "［材 料 集 計 表］", "［原 価 計 算 書］"};
  // The kind counts from 1 and indexes the table as kind - 1; other values draw no title.
  if (kind < 1 || kind > 4) return;
  dc->SetTextColor(RGB(0, 0, 0));
  DrawBoxText(dc, kTitles[kind - 1], Grid(15, 20, 105, 155), 1, 1, 10, x, y, scale);
  dc->SetTextColor(RGB(0, 0, 0));
}

std::string CMituPrnDlg::StatementNoText() {
  return (m_IsEstimate == 1 ? "見積No." : "請求No.") + m_MituNo[0];
}

void CMituPrnDlg::DrawStatementNo(CDC* dc, int x, int y, double scale) {
  DrawBoxText(dc, StatementNoText().c_str(), Grid(16, 20, 205, 245), 0, 1, 10, x, y, scale);
}

void CMituPrnDlg::DrawStatementPageNo(CDC* dc, int x, int y, double scale) {
  // Page 0 stands for no number. The width of two keeps the text even: page 3 prints as "P- 3".
  if (m_CurPage == 0) return;
  DrawBoxText(dc, crt_format("P-%2d", m_CurPage).c_str(), Grid(165, 169, 220, 240), 0, 1, 10, x, y, scale);
}

// ---- the cost statement ---------------------------------------------------------------------
void CMituPrnDlg::DrawGenkaPage(CDC* dc, int x, int y, double scale) {
  // Page 1 is the cover, and every other page is a table page with a footer.
  if (m_CurPage == 1) {
    DrawGenkaCover(dc, x, y, scale);
    return;
  }
  int group = 0;
  // The rows are loaded before anything is drawn, because DrawGenkaVariant decides its dividing
  // lines from m_GenkaRows and DrawGenkaRow prints them. The result tells whether the table goes
  // on, and group names what the footer sums.
  const int continues = LoadGenkaPageRows(m_CurPage, &group);
  // Indexes kLayouts: the old layout adds 2 and leaving out the second hours adds 1, so both
  // together give layout 3.
  const int variant = (m_OldGenkaLayout ? 2 : 0) + (m_GenkaNoKousuu2 ? 1 : 0);
  DrawGenkaVariant(dc, variant, x, y, scale);
  double t[4] = {0, 0, 0, 0};
  // Mode 3 leaves the footer blank, 2 prints the "next page" note and 1 prints the subtotal. A
  // table that continues never shows a subtotal, and the sums are fetched only when they are going
  // to be printed.
  int mode = 3;
  if (continues) {
    mode = 2;
  } else if (m_PrnType[1] == 1) {
    mode = 1;
    SumGenkaGroup(group, &t[0], &t[1], &t[2], &t[3]);
  }
  DrawGenkaFooterVariant(dc, variant, t[0], t[1], t[2], t[3], x, y, scale, mode);
}

void CMituPrnDlg::DrawGenkaCover(CDC* dc, int x, int y, double scale) {
  char ty[8] = {}, tm[4] = {}, td[4] = {};
  GetDate(ty, tm, td);
  const int todayYear = std::atoi(ty), todayMonth = std::atoi(tm);
  // The texts and the sums must both be ready before the cells table below is built, since its
  // values are taken from them at that moment.
  LoadGenkaTexts();
  double t1 = 0, t2 = 0, t3 = 0, t4 = 0;
  SumGenkaGroup(0, &t1, &t2, &t3, &t4);
  DrawBoxText(dc, StatementNoText().c_str(), Grid(17, 22, 190, 270), 0, 1, 10, x, y, scale);
  if (IsDatePrinted()) {
    std::string Y = EditText(161).substr(0, 7), M = EditText(162).substr(0, 7), D = EditText(133).substr(0, 7);
    std::string text;
    // Three forms of the date: the plain four-digit year, the era name from the settings when the
    // entered year and month count as current against today, and 平成 for the rest.
    if (IsSeireki()) {
      text = crt_format("%4s年%2s月%2s日", Y.c_str(), M.c_str(), D.c_str());
    } else if (EraYearIsCurrent(std::atoi(Y.c_str()), std::atoi(M.c_str()), todayYear, todayMonth)) {
      char era[100] = {};
      GetGengouIni(era);
      // The first year of an era is written 元 and not 1. This must follow the EraYearIsCurrent
      // test, which needs the year as a number.
      if (std::atoi(Y.c_str()) == 1) Y = "元";
      text = crt_format("%s%2s年%2s月%2s日", era, Y.c_str(), M.c_str(), D.c_str());
    } else {
      text = crt_format("平成%2s年%2s月%2s日", Y.c_str(), M.c_str(), D.c_str());
    }
    DrawBoxText(dc, text.c_str(), Grid(25, 30, 190, 270), 0, 1, 10, x, y, scale);
  }
  DrawBoxText(dc, "原  価  計  算  書", Grid(20, 26.5, 80, 180), 0, 1, 10, x, y, scale);
  const struct { const char* label; int edit; double top; } addressee[] = {
      {"得意先", 135, 55}, {"工事名", 136, 63}, {"件　名", 145, 71}};
  for (const auto& a : addressee) {
    // The label is padded to twelve bytes so that the three values start in one column.
    const std::string t = crt_format("%-12s%s", a.label, EditText(a.edit).substr(0, 99).c_str());
    DrawBoxText(dc, t.c_str(), Grid(a.top, a.top + 5.5, 20, 277), 0, 1, 10, x, y, scale);
  }
  // A backslash is the yen sign in Japanese fonts and code page 932.
  auto yen = [](double v) { return std::string("\\") + KanmaFormat_1(v, 0); };
  // Each entry has the top of its line, the label with its left and right edges, then the value
  // with its own edges and fit. Label boxes may run over the value's area. The profit is the
  // difference of the two budgets: 1,200,000 against 1,000,000 gives 200,000.
  const struct { double top; const char* label; double l0, l1; std::string value; double v0, v1; int fit; } cells[] = {
      {85, "工期", 20, 100, m_GenkaTexts[0], 48, 100, 0},
      {85, "施工場所", 100, 176, m_GenkaTexts[1], 126.4, 176, 0},
      {85, "設計事務所", 180, 244, m_GenkaTexts[2], 208, 244, 0},
      {92, "請負金額", 20, 92, m_GenkaTexts[3], 48, 92, 1},
      {92, "利益額", 100, 156, yen(t1 - t2), 126.4, 156, 1},
      {92, "建物用途", 180, 236, m_GenkaTexts[4], 208, 236, 0},
      {99, "直接工事費", 20, 92, m_GenkaTexts[5], 48, 92, 1},
      {99, "見積予算", 100, 156, yen(t1), 126.4, 156, 1},
      {99, "実行予算", 180, 236, yen(t2), 208, 236, 1},
      {106, "延工数1", 20, 76, crt_format("%.3lf", t3), 48, 76, 1},
      {106, "延工数2", 100, 156, crt_format("%.3lf", t4), 126.4, 156, 1},
  };
  for (const auto& c : cells) {
    DrawBoxText(dc, c.label, Grid(c.top, c.top + 7, c.l0, c.l1), 0, 1, 7, x, y, scale);
    DrawBoxText(dc, c.value.c_str(), Grid(c.top, c.top + 7, c.v0, c.v1), 32, c.fit, 7, x, y, scale);
  }
  DrawGenkaStampBoxes(dc, x, y, scale);
  DrawGenkaRemarks(dc, x, y, scale);
}

void CMituPrnDlg::DrawGenkaStampBoxes(CDC* dc, int x, int y, double scale) {
  GridLine(dc, 170, 33, 240, 33, x, y, scale);
  GridLine(dc, 170, 48, 240, 48, x, y, scale);
  // Six uprights, from 170 to 240 in steps of 14, close five boxes of 14 by 15 units between the
  // two lines above.
  for (int i = 0; i < 6; ++i) GridLine(dc, 170 + 14 * i, 48, 170 + 14 * i, 33, x, y, scale);
}

void CMituPrnDlg::DrawGenkaRemarks(CDC* dc, int x, int y, double scale) {
  DrawBoxText(dc, "記 事", Grid(120, 127, 20, 237), 36, 1, 7, x, y, scale);
  // Seven rules from 127 to 169 leave six writing lines of 7 units. The text box below has the
  // same height of 42 units but sits 0.7 lower, so the letters stay clear of the rules.
  for (int i = 0; i < 7; ++i) GridLine(dc, 20, 127 + 7 * i, 237, 127 + 7 * i, x, y, scale);
  RECT box;
  MapFracRect(Grid(127.7, 169.7, 20, 237), &box, x, y, scale);
  LOGFONT lf;
  MakeLogFont(&lf, kMincho, 0, 0, 400, 0, 0, 0);
  DrawFixMultiYokoText(dc, m_GenkaRemarks.c_str(), &box, 6, 32, 0, 70, RGB(0, 0, 0), &lf);
}

// ---- the table pages --------------------------------------------------------------------------
namespace {
// The geometry of one table layout in grid units. colCount counts edges, so there is one column
// fewer, and unused places at the end of cols are zero and must not be read. The title edges bound
// a heading that runs across the row.
struct GenkaLayout {
  double cols[12];
  int colCount;        // edges
  double titleLeft, titleRight;
};
// The order is the variant number from DrawGenkaPage. The dividing lines in DrawGenkaVariant and
// the boxes in DrawGenkaFooterVariant repeat these edges as plain numbers, so a moved edge has to
// be changed there as well.
const GenkaLayout kLayouts[4] = {
    {{10, 70, 96, 107, 133, 159, 173.5, 188, 203, 218, 229.5, 247}, 12, 12.195, 249.5},
    {{10, 90, 116, 127, 153, 179, 193.5, 208.5, 220, 247}, 10, 12.1, 247},
    {{10, 70, 93, 104, 127, 153, 176, 202, 217, 232, 249.5}, 11, 12.195, 249.5},
    {{10, 70, 93, 104, 127, 153, 176, 202, 217, 247}, 10, 12.195, 247},
};
// The heads take 24 to 34, so row 0 starts at 34. Row 12 runs from 154 to 164, which is the band
// the footer draws in.
double RowTop(int r) { return 34 + 10.0 * r; }
}  // namespace

// A cell of a column: part 1 upper, 2 lower, 3 middle half of the row's band.
void CMituPrnDlg::GenkaCell(CDC* dc, const std::string& text, int row, double l, double r, int part, int x, int y,
                            double scale) {
  if (text.empty()) return;
  // One hundredth of the column width is kept free on the right, so that right-hand digits do not
  // touch the line.
  const double in = (r - l) / 100;
  DrawBoxText(dc, text.c_str(), GridPart(RowTop(row), RowTop(row) + 10, l, r - in, part), 38, 0, 7, x, y, scale);
}

void CMituPrnDlg::DrawGenkaHeadsOf(CDC* dc, int v, int x, int y, double scale) {
  const double* c = kLayouts[v].cols;
  const char* qty1 = m_IsEstimate == 1 ? "見積数量" : "請求数量";
  // A single head sits in the middle half of the band, while a pair fills the upper and the lower
  // half. The letters come out the same height because each of these boxes is 5 units high.
  auto one = [&](const char* t, double l, double r) {
    DrawBoxText(dc, t, GridPart(24, 34, l, r, 3), 37, 1, 7, x, y, scale);
  };
  auto two = [&](const char* a, const char* b, double l, double r, int size) {
    DrawBoxText(dc, a, GridPart(24, 34, l, r, 1), 37, 1, size, x, y, scale);
    DrawBoxText(dc, b, GridPart(24, 34, l, r, 2), 37, 1, size, x, y, scale);
  };
  one("名　称　規   格", c[0], c[1]);
  two(qty1, "実行数量", c[1], c[2], 6);
  one("単位", c[2], c[3]);
  // Layouts 0 and 1 stack price over cost and the two budgets over each other; 2 and 3 give each
  // its own column and stack the hours and the profit instead. DrawGenkaRow must fill the columns
  // in this same order.
  if (v <= 1) {
    two("単　価", "原　価", c[3], c[4], 7);
    two("見積予算", "実行予算", c[4], c[5], 7);
    if (v == 0) {
      one("工数1", c[5], c[6]);
      one("工数2", c[6], c[7]);
      one("延工数1", c[7], c[8]);
      one("延工数2", c[8], c[9]);
      one("利益率", c[9], c[10]);
      one("利益額", c[10], c[11]);
    } else {
      one("工数1", c[5], c[6]);
      one("延工数1", c[6], c[7]);
      one("利益率", c[7], c[8]);
      one("利益額", c[8], c[9]);
    }
  } else {
    one("単　価", c[3], c[4]);
    one("見積予算", c[4], c[5]);
    one("原　価", c[5], c[6]);
    one("実行予算", c[6], c[7]);
    two("工数1", "延工数1", c[7], c[8], 7);
    if (v == 2) {
      two("工数2", "延工数2", c[8], c[9], 7);
      two("利益率", "利益額", c[9], c[10], 7);
    } else {
      two("利益率", "利益額", c[8], c[9], 7);
    }
  }
}

// Draws heads, lines and then rows, in that order: a heading row is printed with an opaque
// background, which covers the lines behind its letters only if they are already there.
void CMituPrnDlg::DrawGenkaVariant(CDC* dc, int v, int x, int y, double scale) {
  const GenkaLayout& L = kLayouts[v];
  const double* c = L.cols;
  const double left = c[0], right = c[L.colCount - 1];
  DrawGenkaHeadsOf(dc, v, x, y, scale);
  CPen thin, thick;
  thin.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  thick.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&thick);
  // Fifteen lines from 24 to 164 bound the head band and thirteen rows.
  for (int i = 0; i <= 14; ++i) GridLine(dc, left, 24 + 10.0 * i, right, 24 + 10.0 * i, x, y, scale);
  dc->SelectObject(&thin);
  // A line through the middle of a band, 5 units below its top; band 0 is the head.
  auto half = [&](int band, double l, double r) { GridLine(dc, l, 29 + 10.0 * band, r, 29 + 10.0 * band, x, y, scale); };
  for (int i = 0; i <= 13; ++i) {
    // Band 0 has no row behind it, so the pointer is null there and the tests below must check i
    // first. Band i shows row i - 1.
    const std::string* row = i >= 1 ? m_GenkaRows[i - 1] : nullptr;
    switch (v) {
      case 0: half(i, 70, 96); half(i, 107, 133); half(i, 133, 159); break;
      case 1: half(i, 90, 116); half(i, 127, 153); half(i, 153, 179); break;
      default: {
        // A cell is divided only when it holds two different values. DrawGenkaRow makes the same
        // comparisons to choose between two halves and one centred value; if the two drift apart,
        // a line runs through a number. The hours test leaves the last row undivided.
        const bool qtyTwo = i == 0 || (row && i - 1 <= 12 && row[2] != row[6]);
        const bool hoursTwo = i == 0 || (row && i - 1 <= 11 && row[9] != row[10] && !row[9].empty());
        if (qtyTwo) half(i, 70, 93);
        if (hoursTwo) {
          half(i, 202, 217);
          if (v == 2) half(i, 217, 232);
        }
        // The profit cell is divided in every band, since rate and amount are stacked there.
        if (v == 2) half(i, 232, 249.5);
        else half(i, 217, 247);
        break;
      }
    }
  }
  for (int k = 0; k < L.colCount; ++k) {
    dc->SelectObject(k == 0 || k == L.colCount - 1 ? &thick : &thin);
    GridLine(dc, c[k], 24, c[k], 164, x, y, scale);
  }
  // The old pen goes back first, because GDI cannot delete a pen while it is selected.
  dc->SelectObject(old);
  thin.DeleteObject();
  thick.DeleteObject();
  for (int r = 0; r <= 12; ++r) DrawGenkaRow(dc, v, r, x, y, scale);
  DrawStatementTitle(dc, 4, x, y, scale);
  DrawStatementNo(dc, x, y, scale);
  DrawStatementPageNo(dc, x, y, scale);
}

void CMituPrnDlg::DrawGenkaRow(CDC* dc, int v, int r, int x, int y, double scale) {
  const GenkaLayout& L = kLayouts[v];
  const double* c = L.cols;
  const std::string* s = m_GenkaRows[r];
  const double top = RowTop(r);
  const double in = (c[1] - c[0]) / 100;
  // A row with a name but neither second text nor quantity is a heading and runs across the table
  // in small letters. "TOP" is excepted and prints like an ordinary name in the upper half. A
  // wholly empty row comes through here too and draws nothing.
  if (s[0] != "TOP" && s[1].empty() && s[2].empty()) {
    if (!s[0].empty())
      DrawBoxTextOpaque(dc, s[0].c_str(), Grid(top, top + 10, L.titleLeft, L.titleRight), 36, 0, 4, x, y, scale);
  } else if (!s[0].empty()) {
    DrawBoxText(dc, s[0].c_str(), GridPart(top, top + 10, c[0] + in, c[1], 1), 36, 0, 7, x, y, scale);
  }
  if (!s[1].empty()) DrawBoxText(dc, s[1].c_str(), GridPart(top, top + 10, c[0] + in, c[1], 2), 36, 0, 7, x, y, scale);
  // Profit: whole yen, 64-bit.
  const long long a = LeadingNumber(s[5]), b = LeadingNumber(s[8]);
  std::string rate, amount;
  // A budget of zero leaves rate and amount blank and avoids dividing by zero. With 1200 against
  // 900 the rate is 25.00 and the amount 300.
  if (a != 0) {
    rate = crt_format("%.2lf", (double)(a - b) * 100 / (double)a);
    amount = Commas(crt_format("%lld", a - b));
  }
  auto cell = [&](const std::string& t, int col, int part) { GenkaCell(dc, t, r, c[col], c[col + 1], part, x, y, scale); };
  if (v <= 1) {
    // Layout 0 leaves out a quantity of "0.00"; layout 1 prints it.
    cell(v == 0 && s[2] == "0.00" ? std::string() : Commas(s[2]), 1, 1);
    cell(v == 0 && s[6] == "0.00" ? std::string() : Commas(s[6]), 1, 2);
    cell(s[3], 2, 3);
    cell(Commas(s[4]), 3, 1);
    cell(Commas(s[7]), 3, 2);
    cell(Commas(s[5]), 4, 1);
    cell(Commas(s[8]), 4, 2);
    // The hours are not stored in print order: 9 and 11 are the unit hours, 10 and 12 their
    // totals. Layout 0 therefore prints 9, 11, 10, 12.
    cell(s[9], 5, 3);
    if (v == 0) {
      cell(s[11], 6, 3);
      cell(s[10], 7, 3);
      cell(s[12], 8, 3);
      cell(rate, 9, 3);
      cell(amount, 10, 3);
    } else {
      cell(s[10], 6, 3);
      cell(rate, 7, 3);
      cell(amount, 8, 3);
    }
    return;
  }
  // Equal quantities are printed once in the middle, in a cell that DrawGenkaVariant left
  // undivided.
  if (s[2] == s[6]) {
    cell(Commas(s[2]), 1, 3);
  } else {
    cell(Commas(s[2]), 1, 1);
    cell(Commas(s[6]), 1, 2);
  }
  cell(s[3], 2, 3);
  cell(Commas(s[4]), 3, 3);
  cell(Commas(s[5]), 4, 3);
  cell(Commas(s[7]), 5, 3);
  cell(Commas(s[8]), 6, 3);
  // The unit hours appear above the total only when they are given and differ from it; otherwise
  // the total stands alone.
  const bool hoursTwo = s[9] != s[10] && !s[9].empty();
  if (hoursTwo) {
    cell(s[9], 7, 1);
    cell(s[10], 7, 2);
  } else {
    cell(s[10], 7, 3);
  }
  int profitCol = 8;
  if (v == 2) {
    // The second hours follow the split of the first and not a comparison of their own, because
    // the dividing line is drawn for both columns on the same test.
    if (hoursTwo) {
      cell(s[11], 8, 1);
      cell(s[12], 8, 2);
    } else {
      cell(s[12], 8, 3);
    }
    profitCol = 9;
  }
  // The percent sign is added only to a rate that exists, so a blank cell stays blank.
  cell(rate.empty() ? rate : rate + "％", profitCol, 1);
  cell(amount, profitCol, 2);
}

void CMituPrnDlg::DrawGenkaFooterVariant(CDC* dc, int v, double t1, double t2, double t3, double t4, int x, int y,
                                         double scale, int mode) {
  const double top = 154, bottom = 164;
  const double* c = kLayouts[v].cols;
  // Neither of these modes prints sums. Mode 3 passes an empty text and so leaves the band free.
  if (mode == 2 || mode == 3) {
    DrawBoxText(dc, mode == 2 ? "次  項  へ" : "", GridPart(top, bottom, 10, v == 1 ? 50 : 40, 3), 37, 1, 7, x, y,
                scale);
    return;
  }
  if (mode != 1) return;
  DrawBoxText(dc, "小　　　　計", GridPart(top, bottom, 10, c[1], 3), 37, 1, 7, x, y, scale);
  auto budget = [&](double t) {
    return m_YenMark == 1 ? std::string("\\") + KanmaFormat_1(t, 0) : std::string(KanmaFormat_1(t, 0));
  };
  std::string rate;
  // Without a budget there is no rate to divide for, but the amount is still printed. Budgets of
  // 500,000 and 400,000 give 20.00 and 100,000.
  if (t1 != 0) rate = crt_format("%.2lf", (t1 - t2) * 100 / t1);
  const std::string amount = Commas(crt_format(m_YenMark == 1 ? "\\%.0lf" : "%.0lf", t1 - t2));
  auto box = [&](const std::string& t, double l, double r, int part) {
    DrawBoxText(dc, t.c_str(), GridPart(top, bottom, l, r, part), 38, 0, 7, x, y, scale);
  };
  // The boxes repeat the column edges of kLayouts for each variant. Layouts 0 and 1 stack the
  // budgets in one column; 2 and 3 place them in separate columns and stack rate over amount.
  switch (v) {
    case 0:
      box(budget(t1), 133, 159, 1);
      box(budget(t2), 133, 159, 2);
      box(crt_format("%.3lf", t3), 188, 203, 3);
      box(crt_format("%.3lf", t4), 203, 218, 3);
      box(rate, 218, 229.5, 3);
      box(amount, 229.5, 247, 3);
      break;
    case 1:
      box(budget(t1), 153, 179, 1);
      box(budget(t2), 153, 179, 2);
      box(crt_format("%.3lf", t3), 193.5, 208.5, 3);
      box(rate, 208.5, 220, 3);
      box(amount, 220, 247, 3);
      break;
    default: {
      box(budget(t1), 127, 153, 3);
      box(budget(t2), 176, 202, 3);
      box(crt_format("%.3lf", t3), 202, 217, 3);
      if (v == 2) box(crt_format("%.3lf", t4), 217, 232, 3);
      const double l = v == 2 ? 232 : 217, r = v == 2 ? 249.5 : 247;
      box(rate.empty() ? rate : rate + "％", l, r, 1);
      box(amount, l, r, 2);
      break;
    }
  }
}

// The named entries of the four layouts.
void CMituPrnDlg::DrawGenkaTable(CDC* dc, int x, int y, double scale) { DrawGenkaVariant(dc, 0, x, y, scale); }
void CMituPrnDlg::DrawGenkaTableNoKousuu2(CDC* dc, int x, int y, double scale) { DrawGenkaVariant(dc, 1, x, y, scale); }
void CMituPrnDlg::DrawGenkaTableOld(CDC* dc, int x, int y, double scale) { DrawGenkaVariant(dc, 2, x, y, scale); }
void CMituPrnDlg::DrawGenkaTableOldNoKousuu2(CDC* dc, int x, int y, double scale) {
  DrawGenkaVariant(dc, 3, x, y, scale);
}
