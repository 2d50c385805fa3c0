// Painting of the estimate view: the grid, its titles, cells and row heads, the material-
// list titles, the screen button, and the redraw functions that invalidate exactly what a
// change affects. Painting reads the document and writes no file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/afxgdi.h"
#include "ostrel3/rzfsymbol.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/windc.h"
#include "startparam.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
// Leaves out the top and left pixel lines, where the grid lines run. Right and bottom need no
// change, because a fill stops before them.
RECT Inset(RECT r) {
  r.left += 1;
  r.top += 1;
  return r;
}
void Text(HDC dc, const char* text, RECT r, UINT flags, COLORREF colour, const char* face, int height,
          int weight) {
  LOGFONT lf{};
  MakeLogFont(&lf, face, height, 0, weight, 0, 0, 0);
  DrawText2(dc, text, &r, (int)flags, 100, 1, colour, &lf, 0, 0);
}
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}
void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}
// Declared ahead because PaintAll calls it, while its body needs ForEachPaintedCell further down.
void FillOutsideCells(const CVaro4View* v, HDC dc, const RECT& clip);
}  // namespace

// The screen's bitmap files as one paint draws them: each file is read once, stretched once
// to each size it is drawn at, and copied to every place it recurs (the row heads and column
// titles draw the same few files dozens of times).
class PaintBitmaps {
 public:
  explicit PaintBitmaps(HDC target) : target_(target) {}
  ~PaintBitmaps() {
    for (auto& [key, made] : made_) {
      if (!made.dc) continue;
      // The first bitmap goes back into the device context before the made one is deleted, since
      // GDI does not delete a bitmap that is still selected.
      SelectObject(made.dc, made.old);
      DeleteObject(made.bitmap);
      DeleteDC(made.dc);
    }
    for (auto& [path, file] : files_)
      if (file.block) GlobalFree(file.block);
  }
  // The destructor frees raw handles, so a copy would free them a second time.
  PaintBitmaps(const PaintBitmaps&) = delete;
  PaintBitmaps& operator=(const PaintBitmaps&) = delete;

  void Draw(HDC dc, const RECT& r, const std::string& path) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Copies in device pixels stand for the drawing only on the paint's own device, unscaled.
    if (dc != target_ || w <= 0 || h <= 0 || GetMapMode(dc) != MM_TEXT) {
      DrawBitmapFile(dc, &r, path.c_str(), SRCCOPY);
      return;
    }
    File& file = files_[path];
    if (!file.tried) {
      // Marked before the read, so a file that fails is not opened again for every cell that wants
      // it during this paint.
      file.tried = true;
      file.block = ReadBitmapFile(path.c_str(), &file.bitsOffset);
    }
    if (!file.block) return;  // unreadable or not a picture: nothing drawn, as by DrawBitmapFile
    // The size is part of the key: one file drawn at two cell sizes is read once but stretched
    // into two bitmaps.
    Made& made = made_[Key{path, w, h}];
    if (!made.tried) {
      made.tried = true;
      made.dc = CreateCompatibleDC(dc);
      made.bitmap = made.dc ? CreateCompatibleBitmap(dc, w, h) : nullptr;
      if (!made.bitmap) {
        // After a failure the context is released and left null. Later draws at this size then go
        // straight to the direct drawing below, and the destructor skips the entry.
        if (made.dc) DeleteDC(made.dc);
        made.dc = nullptr;
      } else {
        made.old = SelectObject(made.dc, made.bitmap);
        // The stretch mode is taken from the target, so that the scaled copy comes out as a direct
        // drawing would.
        SetStretchBltMode(made.dc, GetStretchBltMode(dc));
        const RECT size{0, 0, w, h};
        made.drawn = DrawBitmapFile3(made.dc, &size, file.block, file.bitsOffset, SRCCOPY) != 0;
      }
    }
    if (!made.dc) {
      DrawBitmapFile(dc, &r, path.c_str(), SRCCOPY);
      return;
    }
    // When the picture could not be drawn into the copy, nothing is put on the screen, since the
    // bitmap's content would be undefined.
    if (made.drawn) BitBlt(dc, r.left, r.top, w, h, made.dc, 0, 0, SRCCOPY);
  }

 private:
  struct File {
    bool tried = false;
    HGLOBAL block = nullptr;
    int bitsOffset = 0;
  };
  struct Key {
    std::string path;
    int w, h;
    bool operator<(const Key& o) const { return std::tie(path, w, h) < std::tie(o.path, o.w, o.h); }
  };
  struct Made {
    bool tried = false, drawn = false;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
  };
  HDC target_;
  std::map<std::string, File> files_;
  std::map<Key, Made> made_;
};

void CVaro4View::OnPaint() {
  {
    CPaintDC dc(this);
    PaintAll(dc.GetSafeHdc());
  }
  // What the open has to write waits for the first paint: the window shows first.
  if (m_openAtrWrite && !m_openAtrPosted) {
    // Set before the message is posted, so later paints do not post it again. Posting rather than
    // sending lets this paint finish before the write is handled.
    m_openAtrPosted = true;
    PostMessage(WM_VARO4_OPENWRITE, 0, 0);
  }
}

// Tells whether a rectangle overlaps the area being painted. Edges that merely meet do not count:
// a rectangle ending at x = 100 does not touch a clip that starts at 100.
bool CVaro4View::PaintTouches(const RECT& r) const {
  return r.left < m_paintClip.right && m_paintClip.left < r.right && r.top < m_paintClip.bottom &&
         m_paintClip.top < r.bottom;
}

// Paints from back to front: white where no cell will be, then lines, titles, cells and row heads,
// then the lower pane and the top bar. The clip is kept in a member because the drawing methods
// ask PaintTouches about it.
void CVaro4View::PaintAll(HDC dc) {
  PaintBitmaps bitmaps(dc);
  m_paintBitmaps = &bitmaps;
  struct Done {
    CVaro4View* v;
    // The pointer must not outlive the local bitmaps. As done is declared later, it is destroyed
    // first and clears the pointer on every way out, an exception included.
    ~Done() { v->m_paintBitmaps = nullptr; }
  } done{this};
  RECT all{0, 0, m_clientW, m_clientH};
  // Only what the paint covers is drawn: a scrolled row repaints one band, not the sheet.
  if (GetClipBox(dc, &m_paintClip) == NULLREGION || m_paintClip.right <= m_paintClip.left) m_paintClip = all;
  FillOutsideCells(this, dc, m_paintClip);
  RECT bar{0, 0, m_clientW, 2 * m_rowH};
  if (!Tanpyou() && PaintTouches(bar)) {
    DrawTitleArea(dc);
    DrawRoumuSagyou(dc);
  }
  if (m_screenLayout == 2) {
    DrawGridLines3(dc);
    DrawColumnTitles(dc);
    DrawCells3(dc);
  } else {
    DrawGridLines(dc);
    DrawColumnTitles(dc);
    DrawCells(dc);
  }
  DrawRowHeads(dc);
  const int n = GetVisibleRows();
  const RECT below{0, (n + 2) * m_rowH, m_clientW, m_clientH};
  if (m_lowerPane == 1 && PaintTouches(below)) DrawZaiListTitles(dc);
  if (m_lowerPane == 2 && PaintTouches(below)) DrawKeihiPanel(dc);
  RECT r;
  if (PaintTouches(*GetTopBarRect(13, &r))) DrawZenkeiTitle(dc);
  if (!Tanpyou() && PaintTouches(*GetTopBarRect(11, &r))) DrawKaisoukeiTitle(dc);
  if (PaintTouches(*GetTopBarRect(14, &r))) DrawZenkei(dc);
  if (!Tanpyou() && PaintTouches(*GetTopBarRect(12, &r))) DrawKaisoukei(dc);
  if (!Tanpyou()) DrawScreenButton(dc);
  // Outside a paint the clip covers the whole client area, so PaintTouches does not answer from an
  // old, smaller band.
  m_paintClip = all;
}

void CVaro4View::DrawBmp(HDC dc, const RECT& r, const char* file) { DrawBmpFile(dc, r, m_bmpSubFolder + file); }

// Through the paint's own bitmaps while a paint runs.
void CVaro4View::DrawBmpFile(HDC dc, const RECT& r, const std::string& path) {
  if (m_paintBitmaps)
    m_paintBitmaps->Draw(dc, r, path);
  else
    DrawBitmapFile(dc, &r, path.c_str(), SRCCOPY);
}

// ---- grid lines ---------------------------------------------------------------------------------
void CVaro4View::DrawGridLines(HDC dc) {
  const int n = GetVisibleRows();
  HPEN pen = CreatePen(PS_SOLID, 1, GetUserColor(5, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  // n + 1 lines bound the title row and the n - 1 data rows. They start at twice the row height
  // because the two rows above belong to the title area.
  for (int i = 0; i <= n; ++i) Line(dc, 0, m_rowH * (i + 2), m_gridW, m_rowH * (i + 2));
  const int* e = CurEdges();
  for (int p = 0; p <= 1; ++p) Line(dc, e[p], 2 * m_rowH, e[p], (n + 2) * m_rowH);
  const int last = Tanpyou() ? 7 : (m_screenLayout == 1 ? 10 : 9);
  const CVaro4Doc* doc = GetDocument();
  for (int p = 2; p <= last; ++p) {
    Line(dc, e[p], 2 * m_rowH, e[p], 3 * m_rowH);
    for (int v = 0; v <= n - 2; ++v) {
      const int r = m_topRow + v;
      // A row of kind 16 gets no inner column lines and so looks like one wide cell. That is why
      // the lines are drawn row by row and not in one stroke.
      if (doc && doc->m_cur && r < 300 && doc->m_cur->rows[r].kind == 16) continue;
      Line(dc, e[p], (v + 3) * m_rowH, e[p], (v + 4) * m_rowH);
    }
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The counterpart of DrawGridLines for layout 2, with its own edges up to number 18. The gap for
// rows of kind 16 must be kept alike in both.
void CVaro4View::DrawGridLines3(HDC dc) {
  const int n = GetVisibleRows();
  HPEN pen = CreatePen(PS_SOLID, 1, GetUserColor(5, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int i = 0; i <= n; ++i) Line(dc, 0, m_rowH * (i + 2), m_gridW, m_rowH * (i + 2));
  const int* e = m_colEdge.e2;
  for (int p = 0; p <= 1; ++p) Line(dc, e[p], 2 * m_rowH, e[p], (n + 2) * m_rowH);
  const CVaro4Doc* doc = GetDocument();
  for (int p = 2; p <= 18; ++p) {
    Line(dc, e[p], 2 * m_rowH, e[p], 3 * m_rowH);
    for (int v = 0; v <= n - 2; ++v) {
      const int r = m_topRow + v;
      if (doc && doc->m_cur && r < 300 && doc->m_cur->rows[r].kind == 16) continue;
      Line(dc, e[p], (v + 3) * m_rowH, e[p], (v + 4) * m_rowH);
    }
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// ---- column titles ----------------------------------------------------------------------------------
namespace {
// The argument is a column kind, not a position on the screen. The three text columns also show
// their input mode, with imeOn holding name, specification and remarks in that order.
const char* TitleOf(int kind, const int imeOn[3]) {
  switch (kind) {
    case 1: return imeOn[0] ? "名称 (あ)" : "名称 (A)";
    case 2: return imeOn[1] ? "規格 (あ)" : "規格 (A)";
    case 3: return "拾数";
    case 4: return IsMituKind(Varo4StartParam.mituKind) ? "見積" : "請求";
    case 5: return "単位";
    case 6: return "単価";
    case 7: return "金額";
    case 8: return imeOn[2] ? "備考 (あ)" : "備考 (A)";
    case 9: return "区";
    case 10: return "原単価";
    case 11: return "原価金額";
    case 12: return "利益額";
    case 13: return "歩掛1";
    case 14: return "歩掛2";
    case 15: return "工数1";
    case 16: return "工数2";
    case 17: return "割掛";
    default: return "";
  }
}
// This form has no counted-quantity column, so from kind 3 on the numbers are one lower than in
// TitleOf: the amount is 6 here and 7 there. The remarks still use imeOn[2], though their kind is
// 7.
const char* TanpyouTitle(int kind, const int imeOn[3]) {
  switch (kind) {
    case 1: return imeOn[0] ? "名称 (あ)" : "名称 (A)";
    case 2: return imeOn[1] ? "規格 (あ)" : "規格 (A)";
    case 3: return IsMituKind(Varo4StartParam.mituKind) ? "見積" : "請求";
    case 4: return "単位";
    case 5: return "単価";
    case 6: return "金額";
    case 7: return imeOn[2] ? "備考 (あ)" : "備考 (A)";
    default: return "";
  }
}
}  // namespace

void CVaro4View::DrawColumnTitles(HDC dc) {
  const RECT band{0, 2 * m_rowH, m_clientW, 3 * m_rowH};
  if (!PaintTouches(band)) return;
  SetBkMode(dc, TRANSPARENT);
  RECT r;
  // Row -1 stands for the title row, and column 0 of it is the corner, which shows the picture of
  // the current level. Without a document level 1 is shown.
  GetCellRect(&r, 0, -1, 0);
  const CVaro4Doc* doc = GetDocument();
  std::string layer;
  GetLayerBitmap(doc ? doc->m_level : 1, layer);
  DrawBmpFile(dc, Inset(r), layer);
  if (m_screenLayout == 2)
    DrawColumnTitles3(dc);
  else if (m_screenLayout == 1 && !Tanpyou())
    DrawColumnTitlesCost(dc);
  else
    DrawColumnTitlesNormal(dc);
}

void CVaro4View::DrawColumnTitlesNormal(HDC dc) {
  const int h = m_rowH * 70 / 100;
  const int last = Tanpyou() ? 7 : 9;
  for (int k = 1; k <= last; ++k) {
    RECT r;
    GetCellRect(&r, 0, -1, k);
    r = Inset(r);
    DrawBmp(dc, r, "sheet_title1.bmp");
    Text(dc, Tanpyou() ? TanpyouTitle(k, m_imeOn) : TitleOf(k, m_imeOn), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
         RGB(0, 0, 0), "ＭＳ ゴシック", h, 400);
  }
}

void CVaro4View::DrawColumnTitlesCost(HDC dc) {
  const int h = m_rowH * 70 / 100;
  // The cost layout shows name and specification and then jumps to the cost kinds, so the kinds
  // are listed instead of counted. The ten entries match the ten cell positions of this layout.
  static const int kKinds[] = {1, 2, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int k : kKinds) {
    RECT r;
    GetCellRect(&r, 0, -1, k);
    r = Inset(r);
    // Kinds from 10 up are the cost columns and get a title picture of their own;
    // DrawColumnTitles3 draws the same line.
    DrawBmp(dc, r, k >= 10 ? "sheet_title2.bmp" : "sheet_title1.bmp");
    Text(dc, TitleOf(k, m_imeOn), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(0, 0, 0), "ＭＳ ゴシック", h, 400);
  }
}

void CVaro4View::DrawColumnTitles3(HDC dc) {
  const int h = m_rowH * 70 / 100;
  for (int k = 1; k <= 17; ++k) {
    RECT r;
    GetCellRect(&r, 0, -1, k);
    r = Inset(r);
    DrawBmp(dc, r, k >= 10 ? "sheet_title2.bmp" : "sheet_title1.bmp");
    Text(dc, TitleOf(k, m_imeOn), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(0, 0, 0), "ＭＳ ゴシック", h, 400);
  }
}

// ---- cells ---------------------------------------------------------------------------------------------
namespace {
// The last cell position of a row in the view's screen layout, as its paint draws them.
int LastCellPos(const CVaro4View* v) {
  if (v->m_screenLayout == 2) return 17;
  return Tanpyou() ? 7 : (v->m_screenLayout == 1 ? 10 : 9);
}

// Every cell the paint fills, in the order it draws them: visible row, sheet row, position,
// column kind and the cell's inner rectangle.
template <class Fn>
void ForEachPaintedCell(const CVaro4View* v, int lastPos, Fn fn) {
  const CVaro4Doc* doc = v->GetDocument();
  if (!doc || !doc->m_cur) return;
  const int n = v->GetVisibleRows();
  for (int vr = 0; vr <= n - 2; ++vr) {
    const int r = v->m_topRow + vr;
    if (r >= 300) break;
    const RECT band{0, (vr + 3) * v->m_rowH, v->m_gridW, (vr + 4) * v->m_rowH};
    if (!v->PaintTouches(band)) continue;
    const SheetRow& row = doc->m_cur->rows[r];
    for (int p = 1; p <= lastPos; ++p) {
      // The position p counts columns from the left, while the kind says what the column holds.
      // The rectangle is asked for with the row's kind as well as the column's.
      const int c = v->GetColumnKind(v->m_topRow, SheetCellPos{p, vr});
      RECT rc;
      v->GetCellRect(&rc, row.kind, vr, c);
      fn(vr, r, p, c, Inset(rc));
    }
  }
}

// White under the part of the paint the cells leave: the cells fill their own rectangles
// whole a little later, so the screen is written once rather than twice.
void FillOutsideCells(const CVaro4View* v, HDC dc, const RECT& clip) {
  std::vector<RECT> cells;
  ForEachPaintedCell(v, LastCellPos(v), [&](int, int, int, int, const RECT& rc) {
    RECT in{std::max(rc.left, clip.left), std::max(rc.top, clip.top), std::min(rc.right, clip.right),
            std::min(rc.bottom, clip.bottom)};
    // Cells wholly outside the clip come out empty or inverted after the cut and are dropped.
    if (in.left < in.right && in.top < in.bottom) cells.push_back(in);
  });
  // Bands of the rows between successive tops and bottoms; in each, the gaps between the
  // cells that cross the whole band.
  std::vector<LONG> ys{clip.top, clip.bottom};
  for (const RECT& c : cells) {
    ys.push_back(c.top);
    ys.push_back(c.bottom);
  }
  // With each distinct top and bottom as a band limit, a cell either covers a band completely or
  // stays out of it, so the test below needs no partial overlaps.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // A gap that continues the one of the same columns just above grows downwards, so that
  // the lines between the columns are one rectangle each rather than one per row.
  std::vector<RECT> gaps;
  std::map<std::pair<LONG, LONG>, size_t> open;  // columns -> the gap ending where the next band starts
  auto add = [&](LONG l, LONG r, LONG y0, LONG y1) {
    auto it = open.find({l, r});
    // Equal columns alone are not enough: the earlier gap must end exactly where this band starts,
    // otherwise the rectangle would grow over cells in between.
    if (it != open.end() && gaps[it->second].bottom == y0) {
      gaps[it->second].bottom = y1;
      return;
    }
    open[{l, r}] = gaps.size();
    gaps.push_back(RECT{l, y0, r, y1});
  };
  std::vector<std::pair<LONG, LONG>> spans;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const LONG y0 = ys[i], y1 = ys[i + 1];
    if (y0 < clip.top || y1 > clip.bottom) continue;
    spans.clear();
    for (const RECT& c : cells)
      if (c.top <= y0 && c.bottom >= y1) spans.emplace_back(c.left, c.right);
    std::sort(spans.begin(), spans.end());
    // Sweeps from left to right, with x as the end of what is covered so far. In a clip from 0 to
    // 100 with cells at 10-40 and 41-90, the gaps are 0-10, 40-41 and 90-100.
    LONG x = clip.left;
    for (const auto& [l, r] : spans) {
      if (l > x) add(x, l, y0, y1);
      // The larger value is kept because a cell may end before an earlier, overlapping one;
      // stepping back would paint white over it.
      x = std::max(x, r);
    }
    if (x < clip.right) add(x, clip.right, y0, y1);
  }
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  for (const RECT& g : gaps) FillRect(dc, &g, white);
  DeleteObject(white);
}

void DrawCellsOf(CVaro4View* v, HDC dc, int lastPos) {
  // Not tested for null here: the walk calls back just when the document and its sheet exist.
  const CVaro4Doc* doc = v->GetDocument();
  const int h = v->m_rowH * v->m_fontScale[0] / 100;
  // The amount and remarks columns have other kind numbers in the single-form layout, 6 and 7
  // instead of 7 and 8. The sign rule and the alignment below both depend on this.
  const int amountKind = Tanpyou() && v->m_screenLayout != 2 ? 6 : 7;
  ForEachPaintedCell(v, lastPos, [&](int vr, int r, int p, int c, RECT rc) {
    const SheetRow& row = doc->m_cur->rows[r];
    // The background comes first, and it fills the inner rectangle whole because FillOutsideCells
    // has left it untouched.
    Fill(dc, rc, v->GetRowBackColor(r));
    char text[256] = {};
    doc->GetCellText(v->m_topRow, c, vr, text);
    // Rows of kind 46 show their amount without its sign: a text of -1500 is drawn as 1500. The
    // stored row keeps its value.
    if (row.kind == 46 && c == amountKind) crt_sprintf(text, "%ld", std::labs((long)crt_atoi(text)));
    // The symbol must be drawn before the text, because it moves the left edge of rc, and the name
    // is then drawn beside it and not over it.
    if (p == 1 && GetSymbolAttr2(&row) && v->m_palShown[6] == 1) v->DrawRowSymbol(dc, &row, &rc);
    // Name, specification, kind 22 and remarks are aligned left, everything else right. Kind 8 or
    // kind 7 is the remarks column, depending on which amount kind applies.
    const bool right = !(c == 1 || c == 2 || c == 22 || (c == 8 && amountKind == 7) ||
                         (c == 7 && amountKind == 6));
    const UINT flags = right ? DT_RIGHT | DT_VCENTER | DT_SINGLELINE : DT_VCENTER | DT_SINGLELINE;
    char shown[256] = {};
    // Number columns are shown either with separators or aligned on the decimal point, as the
    // view's switch says; other text is copied unchanged.
    if (v->IsNumberColumn(row.kind, c)) {
      if (v->m_showKanma == 1)
        std::snprintf(shown, sizeof shown, "%s", KanmaFormat_2(text));
      else
        AlignDecimalText(shown, text);
    } else {
      std::snprintf(shown, sizeof shown, "%s", text);
    }
    SetBkMode(dc, TRANSPARENT);
    // A text wider than its cell is shrunk to fit rather than cut.
    LOGFONT lf{};
    MakeLogFont(&lf, v->m_fontFace.c_str(), h, 0, 400, 0, 0, 0);
    DrawText2(dc, shown, &rc, (int)flags, 100, 0, v->GetRowTextColor(doc->m_cur->rows, r), &lf, 0, 0);
    SetBkColor(dc, RGB(255, 255, 255));
  });
}
}  // namespace

void CVaro4View::DrawCells(HDC dc) { DrawCellsOf(this, dc, LastCellPos(this)); }

void CVaro4View::DrawCells3(HDC dc) { DrawCellsOf(this, dc, 17); }

void CVaro4View::DrawRowSymbol(HDC dc, const SheetRow* row, RECT* textRect) {
  if (!IsZairyou(row->kind)) return;
  char code[22] = {};
  // Copies 21 bytes into a zeroed buffer of 22, so the code ends with a zero even when the field
  // is full. A code that is empty or starts with a blank means no symbol.
  std::memcpy(code, row->subText, 21);
  if (!code[0] || code[0] == ' ') return;
  // The symbol is drawn into a copy: the text moves by one row height when it was drawn.
  RECT symbol = *textRect;
  if (DrawSymbol(dc, m_veskoPath.c_str(), m_bmpFolder.c_str(), code, &symbol, 100, 0, 1, SRCCOPY, 1) == 1)
    textRect->left += m_rowH;
}

// ---- row heads -------------------------------------------------------------------------------------------
void CVaro4View::DrawRowHeads(HDC dc) {
  const CVaro4Doc* doc = GetDocument();
  const int n = GetVisibleRows();
  // The lock affects just the pictures of the kinds 21, 31 and 32, which have a second set of
  // files ending in L.
  const bool locked = m_btnLock[1] != 0;
  for (int v = 0; v <= n - 2; ++v) {
    const int r = m_topRow + v;
    if (r >= 300) break;
    RECT rc;
    GetCellRect(&rc, 0, v, 0);
    if (!PaintTouches(rc)) continue;
    rc = Inset(rc);
    // Without a sheet the heads are still drawn, as kind 0 with their numbers and without marks.
    const SheetRow* row = doc && doc->m_cur ? &doc->m_cur->rows[r] : nullptr;
    const int kind = row ? row->kind : 0;
    const bool mark = row && row->reserved5 != 0;
    std::string file;
    if (kind == 21)
      file = std::string(mark ? "no_title_koumoku1_2" : "no_title_koumoku1_1") + (locked ? "L.bmp" : ".bmp");
    else if (kind == 31 || kind == 32)
      file = std::string(mark ? "no_title_koumoku2_2" : "no_title_koumoku2_1") + (locked ? "L.bmp" : ".bmp");
    else if ((kind >= 4 && kind <= 8) || kind == 25 || IsRoumuhi(kind, 0))
      file = mark ? "no_title4.bmp" : "no_title2.bmp";
    else
      file = mark ? "no_title3.bmp" : "no_title1.bmp";
    DrawBmp(dc, rc, file.c_str());
    char num[16];
    crt_sprintf(num, "%3d", r + 1);
    // Red marks the row under the pointer while an edit mode runs; in normal editing all numbers
    // are black. OnMouseMove and ExtendSelection redraw the heads for this.
    const COLORREF colour = m_editMode != 0 && v == m_curCell.row ? RGB(255, 0, 0) : RGB(0, 0, 0);
    SetBkMode(dc, TRANSPARENT);
    Text(dc, num, rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, colour, "ＭＳ ゴシック", m_rowH * 70 / 100, 400);
    if (row && IsZairyou(kind)) DrawRowMarks(dc, rc, row);
  }
}

// Draws a small coloured bar for each of four attributes that is switched off. Each attribute has
// a fixed place from top to bottom, so a missing bar leaves a gap and the others do not move up.
void CVaro4View::DrawRowMarks(HDC dc, const RECT& cell, const SheetRow* row) {
  const int top = cell.top + 2;
  const int h = cell.bottom - top;
  // The bar height is kept in hundredths of a pixel so that rounding does not add up. For h = 17,
  // c is 425, the bars start at 0, 4, 8 and 12, the last ends at 17, and each is 2 pixels wide.
  const int c = h * 100 / 4;
  const bool clear[4] = {!GetYokoCalkAttr2(row), !GetTateCalkAttr2(row), !GetKeihiAttr2(row), !GetTaxAttr2(row)};
  static const COLORREF kColours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  for (int k = 0; k < 4; ++k) {
    if (!clear[k]) continue;
    RECT b{cell.left, top + k * c / 100, cell.left + c / 200, top + (k + 1) * c / 100};
    Fill(dc, b, kColours[k]);
  }
}

// ---- material-list titles and the screen button -------------------------------------------------------------
void CVaro4View::DrawZaiListTitles(HDC dc) {
  const int n = GetVisibleRows();
  const int top = (n + 2) * m_rowH, bottom = top + m_rowH;
  const int* l = m_colEdge.l;
  // The third title ends before the buttons at the right edge, and how many button widths they
  // take depends on the form and on the screen-size switch.
  int thirdRight;
  if (Tanpyou())
    thirdRight = m_clientW - m_btnW - m_rowH;
  else
    thirdRight = m_clientW - (m_scrSizeToggle == 1 ? 5 : 4) * m_btnW;
  const RECT cells[3] = {{3 * m_btnW, top, l[1], bottom}, {l[1], top, l[2], bottom}, {l[2], top, thirdRight, bottom}};
  const int h = m_rowH * 70 / 100;
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  for (int i = 0; i < 3; ++i) {
    DrawBmp(dc, cells[i], "sheet_title1.bmp");
    SetBkMode(dc, TRANSPARENT);
    if (i == 0) Text(dc, "工事材料", cells[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 0, 0), "ＭＳ ゴシック", h, 400);
    if (i == 1) Text(dc, "材料種類", cells[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 0, 0), "ＭＳ ゴシック", h, 400);
    if (i == 2) {
      LOGFONT lf{};
      MakeLogFont(&lf, "ＭＳ ゴシック", h, 0, 400, 0, 0, 0);
      RECT r = cells[i];
      // With the cost-rate display on, the title is aligned right, so that its arrow points to
      // what stands beside it.
      if (m_genkaRituFlag == 1)
        DrawText2(dc, "材料名称  　原価率→", &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 70, 1, RGB(255, 0, 0), &lf, 0, 0);
      else
        DrawText2(dc, "材料名称", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 70, 1, RGB(255, 0, 0), &lf, 0, 0);
    }
    // The frame is drawn after the picture and the text, which would otherwise cover it.
    FrameRect(dc, &cells[i], black);
  }
  DeleteObject(black);
}

void CVaro4View::DrawScreenButton(HDC dc) {
  RECT r{m_gridW, 2 * m_rowH, m_gridW + m_sideW, 3 * m_rowH};
  DrawBmp(dc, r, m_screenLayout == 0 ? "screenbt1.bmp" : "screenbt2.bmp");
}

// ---- redraws ---------------------------------------------------------------------------------------------------
namespace {
void Inval(CVaro4View* v, int l, int t, int r, int b, BOOL erase) {
  RECT rc{l, t, r, b};
  v->InvalidateRect(&rc, erase);
}
}  // namespace

// Takes visible rows in either order and paints them at once instead of waiting for the next paint
// message. Rows 5 and 2 at a row height of 20 cover y from 100 to 180. fromCol0 = 1 includes the
// row heads.
void CVaro4View::RedrawRows(int a, int b, int fromCol0) {
  if (!m_hWnd) return;
  const int lo = a < b ? a : b, hi = a < b ? b : a;
  const int left = fromCol0 == 1 ? CurEdges()[0] : CurEdges()[1];
  Inval(this, left, (lo + 3) * m_rowH, m_gridW, (hi + 4) * m_rowH, FALSE);
  UpdateWindow();
}

// Works on the rows now on the screen. A rowKind of -1 accepts every kind, and a colKind of -1
// takes the full row, head included.
void CVaro4View::RedrawColumnOfKind(int colKind, int rowKind) {
  if (!m_hWnd) return;
  const CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return;
  const int n = GetVisibleRows();
  for (int v = 0; v <= n - 2; ++v) {
    const int r = m_topRow + v;
    if (r >= 300) break;
    const int k = doc->m_cur->rows[r].kind;
    if (rowKind != -1 && k != rowKind) continue;
    if (colKind == -1) {
      Inval(this, 0, (v + 3) * m_rowH, m_gridW, (v + 4) * m_rowH, FALSE);
    } else {
      RECT rc;
      GetCellRect(&rc, k, v, colKind);
      InvalidateRect(&rc, FALSE);
    }
  }
}

void CVaro4View::RedrawRowHeads() {
  if (!m_hWnd) return;
  const int n = GetVisibleRows();
  Inval(this, CurEdges()[0], 3 * m_rowH, CurEdges()[1], (n + 2) * m_rowH, FALSE);
}

// Repaints the row heads from the first visible one down to the given sheet row. A row off the
// screen leaves everything as it is, even when it lies below the window.
void CVaro4View::RedrawRowsTo(int sheetRow) {
  if (!m_hWnd) return;
  const int v = sheetRow - m_topRow;
  if (v < 0 || v > GetVisibleRows() - 2) return;
  Inval(this, CurEdges()[0], 3 * m_rowH, CurEdges()[1], (v + 4) * m_rowH, FALSE);
}

// Despite the name this covers the row head alone, from edge 0 to edge 1; RedrawRows is the one
// that reaches the cells.
void CVaro4View::RedrawRow(int sheetRow) {
  if (!m_hWnd) return;
  const int v = sheetRow - m_topRow;
  if (v < 0 || v > GetVisibleRows() - 2) return;
  Inval(this, CurEdges()[0], (v + 3) * m_rowH, CurEdges()[1], (v + 4) * m_rowH, TRUE);
}

void CVaro4View::RedrawDataRows() {
  if (!m_hWnd) return;
  Inval(this, 0, 3 * m_rowH, m_gridW, (GetVisibleRows() + 2) * m_rowH, FALSE);
}

// Includes the column titles but leaves out the row heads, while RedrawDataRows does the opposite.
void CVaro4View::RedrawGridBody() {
  if (!m_hWnd) return;
  Inval(this, CurEdges()[1], 2 * m_rowH, m_gridW, (GetVisibleRows() + 2) * m_rowH, FALSE);
}

void CVaro4View::RedrawScreenButton() {
  if (!m_hWnd) return;
  Inval(this, m_gridW, 2 * m_rowH, m_gridW + m_sideW, 3 * m_rowH, FALSE);
}

void CVaro4View::RedrawLayerTab() {
  if (!m_hWnd) return;
  Inval(this, CurEdges()[0] + 1, 2 * m_rowH + 1, CurEdges()[1], 3 * m_rowH, FALSE);
}

// Mode 0 takes titles, heads and cells, mode 1 leaves out the head column, and mode 3 takes just
// that column. Other values redraw nothing.
void CVaro4View::RedrawSheet(int mode) {
  if (!m_hWnd) return;
  const int bottom = (GetVisibleRows() + 2) * m_rowH;
  if (mode == 0) Inval(this, 0, 2 * m_rowH, m_gridW, bottom, TRUE);
  if (mode == 1) Inval(this, CurEdges()[1], 2 * m_rowH, m_gridW, bottom, TRUE);
  if (mode == 3) Inval(this, CurEdges()[0], 2 * m_rowH, CurEdges()[1], bottom, TRUE);
}

// Invalidates one column in the rows of the listed kinds and leaves the other rows alone. A row
// kind whose figures must follow a recalculation has to be in this list to be repainted.
void CVaro4View::RedrawCalcRows(int colKind) {
  static const int kKinds[] = {14, 19, 54, 18, 20, 22, 56, 57, 49, 29, 30, 52, 25, 23, 10,
                               11, 12, 13, 28, 48, 4,  5,  6,  7,  8,  9,  46, 17, 33};
  for (int k : kKinds) RedrawColumnOfKind(colKind, k);
}

// Covers the two labour columns, cost amount, profit and the kind 17 column, for nine row kinds
// that also appear in the list of RedrawCalcRows.
void CVaro4View::RedrawCostColsOfTotals() {
  static const int kRows[] = {18, 20, 22, 56, 57, 49, 29, 30, 52};
  static const int kCols[] = {15, 16, 11, 12, 17};
  for (int r : kRows)
    for (int c : kCols) RedrawColumnOfKind(c, r);
}

// Repaints just the heads of item rows, whose picture changes with the lock and the mark, so the
// cells beside them do not flicker.
void CVaro4View::RedrawItemRowHeads() {
  if (!m_hWnd) return;
  const CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return;
  const int n = GetVisibleRows();
  for (int v = 0; v <= n - 2 && m_topRow + v < 300; ++v)
    if (IsKoumoku(doc->m_cur->rows[m_topRow + v].kind))
      Inval(this, CurEdges()[0], (v + 3) * m_rowH, CurEdges()[1], (v + 4) * m_rowH, FALSE);
}

void CVaro4View::RedrawZaiListTitles() {
  if (!m_hWnd) return;
  const int n = GetVisibleRows();
  Inval(this, 0, (n + 2) * m_rowH, m_clientW, (n + 3) * m_rowH, FALSE);
}

void CVaro4View::RedrawImeTitle(int col) {
  if (!m_hWnd) return;
  const int* e = CurEdges();
  if (col < 0 || col > 18) return;
  // Starts one pixel inside the left and top edges, so the grid lines around the title are not
  // part of the repaint.
  Inval(this, e[col] + 1, 2 * m_rowH + 1, e[col + 1], 3 * m_rowH, FALSE);
}
