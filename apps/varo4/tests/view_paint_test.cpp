// Painting of the estimate view into a recording device: what each row kind shows, in
// which colour and where.
#include <cstring>
#include <string>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/faultinject.h"
#include "plat/gdi.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"
#include "viewfixture.h"

namespace {

class ViewPaint : public ViewEnv {
 protected:
  std::vector<plat::GdiCall> Paint(LooseView& v) {
    HDC dc = plat::CreateRecordingDC(v.view->m_clientW, v.view->m_clientH);
    v.view->PaintAll(dc);
    std::vector<plat::GdiCall> calls = plat::RecordedCalls(dc);
    DeleteDC(dc);
    return calls;
  }
  static std::vector<plat::GdiCall> Texts(const std::vector<plat::GdiCall>& calls, const std::string& text) {
    std::vector<plat::GdiCall> out;
    for (const auto& c : calls)
      if ((c.name == "DrawText" || c.name == "TextOut" || c.name == "ExtTextOut") && c.text == text) out.push_back(c);
    return out;
  }
};

TEST_F(ViewPaint, RowKindsShowTheirTextsColoursAndMarks) {
  LooseView v(900, 540);   // R 20
  SheetRow* rows = v.doc.m_cur->rows;
  rows[0] = VRow(3, "材料A", 12.5, 1000);
  rows[1] = VRow(16, "コメント行");
  rows[2] = VRow(46, "前金");
  rows[2].amount = -5000;
  rows[3] = VRow(14, "値引き");
  rows[3].amount = -100;
  rows[4] = VRow(3, "材料B", 1, 10);
  rows[4].flags = 0;   // every calculation flag clear: all four marks
  v.view->m_showKanma = 1;
  const auto calls = Paint(v);

  // The advance payment's amount shows its absolute value with separators.
  auto maekin = Texts(calls, "5,000");
  ASSERT_FALSE(maekin.empty());
  RECT amount;
  v.view->GetCellRect(&amount, 46, 2, 7);
  EXPECT_EQ(amount.right, maekin[0].args[2]);

  // A kind-16 row is one cell from the name column to the 区 column, drawn once per
  // position with the same text.
  auto comment = Texts(calls, "コメント行");
  ASSERT_FALSE(comment.empty());
  EXPECT_EQ(v.view->m_colEdge.e0[1] + 1, comment[0].args[0]);
  EXPECT_EQ(v.view->m_colEdge.e0[9], comment[0].args[2]);

  // Colours of the row kinds.
  auto discount = Texts(calls, "値引き");
  ASSERT_FALSE(discount.empty());
  EXPECT_EQ(GetUserColor(2, 0), discount[0].textColor);
  auto material = Texts(calls, "材料A");
  ASSERT_FALSE(material.empty());
  EXPECT_EQ(RGB(0, 0, 0), material[0].textColor);

  // Numbers: separators on, "12.5" aligned through the separator formatter.
  EXPECT_FALSE(Texts(calls, "12,500").empty());

  // Attribute marks: row 4 (all clear) has four boxes, row 0 (all set) none.
  RECT head0, head4;
  v.view->GetCellRect(&head0, 3, 0, 0);
  v.view->GetCellRect(&head4, 3, 4, 0);
  int marks0 = 0, marks4 = 0;
  for (const auto& c : calls) {
    if (c.name != "FillRect" || c.args.size() < 4) continue;
    const long left = c.args[0], top = c.args[1];
    if (left != head0.left + 1) continue;
    if (top >= head0.top + 1 && top < head0.bottom && c.args[2] - left < 10) ++marks0;
    if (top >= head4.top + 1 && top < head4.bottom && c.args[2] - left < 10) ++marks4;
  }
  EXPECT_EQ(0, marks0);
  EXPECT_EQ(4, marks4);

  // Row numbers and the input-method marks of the text titles.
  EXPECT_FALSE(Texts(calls, "  1").empty());
  EXPECT_FALSE(Texts(calls, "名称 (あ)").empty());
  v.view->m_imeOn[0] = 0;
  EXPECT_FALSE(Texts(Paint(v), "名称 (A)").empty());
}

TEST_F(ViewPaint, NumbersWithoutSeparatorsAreAligned) {
  LooseView v(900, 540);
  SheetRow* rows = v.doc.m_cur->rows;
  rows[0] = VRow(3, "材料A", 12.5, 1000);
  v.view->m_showKanma = 0;
  const auto calls = Paint(v);
  char cell[128] = {};
  v.doc.GetCellText(0, 4, 0, cell);
  char aligned[128];
  AlignDecimalText(aligned, cell);
  EXPECT_FALSE(Texts(calls, aligned).empty()) << cell;
}

TEST_F(ViewPaint, TotalsOnLevelOneAndTheSingleSheetTopBar) {
  LooseView v(900, 540);
  v.doc.m_cur->rows[0] = VRow(3, "材料A", 2, 1000);
  v.view->m_showKanma = 1;
  auto calls = Paint(v);
  EXPECT_FALSE(Texts(calls, "---").empty()) << "no parent total on level 1";
  EXPECT_FALSE(Texts(calls, "計").empty());
  EXPECT_FALSE(Texts(calls, "2,000").empty());
  Varo4StartParam.tanpyou = 1;
  v.view->RecalcLayout();
  calls = Paint(v);
  EXPECT_TRUE(Texts(calls, "---").empty());
  EXPECT_FALSE(Texts(calls, "計").empty());
  EXPECT_TRUE(Texts(calls, "拾数").empty());
  EXPECT_TRUE(Texts(calls, "区").empty());
  Varo4StartParam.tanpyou = 0;
}

// A total of 15 digits in 計 and 階層計 is drawn whole: its text complete, at a size
// whose width fits the box it is drawn in. 9,999,999 x 99,999,999 = 999,999,890,000,001.
TEST_F(ViewPaint, FifteenDigitTotalsAreDrawnWhole) {
  LooseView v(900, 540);
  v.view->m_showKanma = 1;
  v.doc.m_parent->rows[0] = VRow(21, "工事", 1, 0);
  v.doc.m_parent->rows[0].childSlot = 0;
  v.doc.m_level = 2;
  v.doc.m_curBlock = 0;
  v.doc.m_cur->rows[0] = VRow(3, "材料A", 9999999, 99999999);
  HDC dc = plat::CreateRecordingDC(v.view->m_clientW, v.view->m_clientH);
  v.view->PaintAll(dc);
  const auto calls = Texts(plat::RecordedCalls(dc), "999,999,890,000,001");
  // 計 and 階層計 (and the sheet cell when it shows it on one line).
  ASSERT_GE(calls.size(), 2u);
  for (const plat::GdiCall& c : calls) {
    ASSERT_GE(c.args.size(), 4u);
    EXPECT_LE(RecordedTextWidth(dc, c), c.args[2] - c.args[0]) << c.ToString();
  }
  DeleteDC(dc);
}

// The item path is drawn whole and clear of the blue frame around it, a name too long for
// the box smaller; the totals keep a margin from the window's right edge.
TEST_F(ViewPaint, TitlesAndTotalsHaveRoom) {
  LooseView v(900, 540);
  v.view->m_showKanma = 1;
  v.doc.m_cur->rows[0] = VRow(3, "材料A", 9999999, 99999999);
  RECT title, total;
  v.view->GetTopBarRect(0, &title);
  v.view->GetTopBarRect(14, &total);
  const std::string names[][2] = {{"電灯設備工事", "仮設工事"},
                                  {"全項目", "電灯設備工事電灯設備工事電灯設備工事電灯設備工事"}};
  for (const auto& pair : names) {
    v.view->m_koumokuTitle[0] = pair[0];
    v.view->m_koumokuTitle[1] = pair[1];
    HDC dc = plat::CreateRecordingDC(v.view->m_clientW, v.view->m_clientH);
    v.view->PaintAll(dc);
    const auto calls = plat::RecordedCalls(dc);
    for (const std::string& name : pair) {
      SCOPED_TRACE(name);
      const auto drawn = Texts(calls, name);
      ASSERT_EQ(drawn.size(), 1u);
      const plat::GdiCall& c = drawn[0];
      // The frame's right line is at right - 1: the text ends a few pixels before it.
      EXPECT_LE(c.args[2], title.right - 1 - 3);
      EXPECT_GE(c.args[0], title.left + 3);
      EXPECT_LE(RecordedTextWidth(dc, c), c.args[2] - c.args[0]);
    }
    const auto sum = Texts(calls, "999,999,890,000,001");
    ASSERT_FALSE(sum.empty());
    for (const plat::GdiCall& c : sum)
      if (c.args[1] >= total.top && c.args[3] <= total.bottom) {
        EXPECT_LE(c.args[2], v.view->m_clientW - 3) << "the sheet total keeps off the window's edge";
        EXPECT_LE(RecordedTextWidth(dc, c), c.args[2] - c.args[0]);
      }
    DeleteDC(dc);
  }
}

TEST_F(ViewPaint, RangeHighlightOnlyOnTheSheetItWasChosenOn) {
  LooseView v(900, 540);
  CVaro4View& w = *v.view;
  w.m_selAnchor[0] = 1; w.m_selAnchor[1] = 2; w.m_selAnchor[2] = 0;
  w.m_selEnd[0] = 1; w.m_selEnd[1] = 4; w.m_selEnd[2] = 0;
  w.m_editMode = 1;
  EXPECT_EQ(RGB(255, 0, 0), w.GetRowBackColor(3));
  EXPECT_EQ(RGB(255, 255, 255), w.GetRowBackColor(5));
  w.m_editMode = 2;
  v.doc.m_level = 2;
  v.doc.m_curBlock = 1;
  w.m_rangeSheet[0] = 1; w.m_rangeSheet[2] = 2;
  EXPECT_EQ(RGB(0, 255, 0), w.GetRowBackColor(2));
  v.doc.m_curBlock = 0;
  EXPECT_EQ(RGB(255, 255, 255), w.GetRowBackColor(2));
  w.m_editMode = 0;
  EXPECT_EQ(RGB(255, 255, 255), w.GetRowBackColor(3));
}

TEST_F(ViewPaint, LevelTabBitmaps) {
  LooseView v(900, 540);
  std::string s;
  v.view->GetLayerBitmap(1, s);
  EXPECT_EQ("bmp\\layer1.bmp", s);
  v.view->GetLayerBitmap(3, s);
  EXPECT_EQ("bmp\\layer3.bmp", s);
  v.view->m_btnLock[1] = 1;
  v.view->GetLayerBitmap(2, s);
  EXPECT_EQ("bmp\\layer2L.bmp", s);
}

// The row heads and column titles draw the same few bitmap files over and over: a paint
// reads each file once, and every place shows the file as drawing it there alone does.
TEST_F(ViewPaint, RecurringBitmapsAreReadOnceAndDrawnAlike) {
  LooseView v(900, 540);
  HDC dc = plat::CreateImageDC(900, 540);
  int opens = 0;
  {
    plat::test::FileFault count;
    v.view->PaintAll(dc);
    opens = count.Count(plat::test::FileStep::Open);
  }
  // Files: the row head, the column title, the level tab, two total titles, the screen button.
  EXPECT_LE(opens, 6) << "files opened by one paint";
  HDC alone = plat::CreateImageDC(900, 540);
  for (int row : {0, 7, 19}) {
    RECT head;
    v.view->GetCellRect(&head, 0, row, 0);
    head.left += 1;
    head.top += 1;
    DrawBitmapFile(alone, &head, "bmp\\no_title1.bmp", SRCCOPY);
    // Left of the row number, the head is the picture alone.
    int differ = 0;
    for (int y = head.top; y < head.bottom; ++y)
      for (int x = head.left; x < head.left + (head.right - head.left) / 3; ++x)
        differ += GetPixel(dc, x, y) != GetPixel(alone, x, y);
    EXPECT_EQ(differ, 0) << "row " << row;
    EXPECT_NE(GetPixel(alone, head.left + 2, head.top + 2), RGB(255, 255, 255)) << "the picture was drawn";
  }
  DeleteDC(alone);
  DeleteDC(dc);
}

// The paint writes every pixel of the part it paints, in each screen layout, with rows
// whose cells merge (a comment row), and when only a band of the window is painted.
TEST_F(ViewPaint, EveryPixelOfThePaintedPartIsWritten) {
  const COLORREF kStale = RGB(255, 0, 255);
  struct Case {
    int layout;
    RECT clip;  // {0,0,0,0}: the whole window
  } const kCases[] = {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}, {2, {0, 0, 0, 0}}, {0, {37, 101, 613, 290}}};
  for (const Case& k : kCases) {
    LooseView v(900, 540);
    SheetRow* rows = v.doc.m_cur->rows;
    rows[0] = VRow(3, "材料A", 12.5, 1000);
    rows[1] = VRow(16, "コメント行");
    rows[2] = VRow(21, "工事");
    v.view->m_screenLayout = k.layout;
    v.view->RecalcLayout();
    HDC dc = plat::CreateImageDC(900, 540);
    const RECT all{0, 0, 900, 540};
    HBRUSH stale = CreateSolidBrush(kStale);
    FillRect(dc, &all, stale);
    DeleteObject(stale);
    const bool band = k.clip.right > 0;
    if (band) IntersectClipRect(dc, k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
    v.view->PaintAll(dc);
    SelectClipRgn(dc, nullptr);
    int unpainted = 0, outside = 0;
    for (int y = 0; y < 540; ++y)
      for (int x = 0; x < 900; ++x) {
        const bool in = !band || (x >= k.clip.left && x < k.clip.right && y >= k.clip.top && y < k.clip.bottom);
        const bool isStale = GetPixel(dc, x, y) == kStale;
        if (in && isStale) ++unpainted;
        if (!in && !isStale) ++outside;
      }
    EXPECT_EQ(unpainted, 0) << "layout " << k.layout << (band ? ", a band" : "");
    EXPECT_EQ(outside, 0) << "layout " << k.layout << ": drawn outside the painted band";
    DeleteDC(dc);
  }
}

}  // namespace
