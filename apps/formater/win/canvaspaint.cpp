// Painting of the canvas: the paper with its flap or postcard marks, the guides, the
// statement table with sample rows and every content in its preview form.
#include <cstdio>
#include <cstring>
#include <string>

#include "canvascompany.h"
#include "canvasedit.h"
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "layoutrender/lytrender.h"
#include "plat/dc.h"
#include "plat/gdi.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

namespace {

// A pen selected for the lifetime of the object.
class Pen {
 public:
  // The pen is selected at once and the previous object remembered. The destructor selects that
  // one back before deleting the pen, as GDI must not be asked to delete an object still selected
  // in a DC.
  Pen(HDC dc, int style, int width, COLORREF colour) : dc_(dc), pen_(::CreatePen(style, width, colour)) {
    old_ = ::SelectObject(dc, pen_);
  }
  // A copy would restore and delete the same pen a second time.
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  ~Pen() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(pen_);
  }

 private:
  HDC dc_;
  HPEN pen_;
  HGDIOBJ old_;
};

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

// The null brush leaves the inside unpainted; the border takes whatever pen the caller has
// selected.
void Outline(HDC dc, const RECT& r) {
  const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, old);
}

// Marks the place of a bitmap that could not be drawn.
void FillGrey(HDC dc, const RECT& r) {
  const HBRUSH grey = ::CreateSolidBrush(RGB(128, 128, 128));
  ::FillRect(dc, &r, grey);
  ::DeleteObject(grey);
}

// Screen pens are thinner than the printer's: a third and one pixel.
int ScreenPen(int width) { return width / 3 + 1; }

bool Is(const LytContent& c, const char* key) { return std::strcmp(c.key.c_str(), key) == 0; }

// Rectangles that only share an edge do not overlap.
bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The colour codes and alignment codes of the own-company and footer attributes.
COLORREF CodeColour(int code) {
  static const COLORREF kColours[] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 255, 0),  RGB(0, 0, 255),
                                      RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255)};
  // A code outside 0..6 falls back to black, which also keeps the index inside the table.
  return code >= 0 && code <= 6 ? kColours[code] : RGB(0, 0, 0);
}
int CodeAlign(int code) { return code == 2 ? DT_CENTER : (code == 3 ? DT_RIGHT : DT_LEFT); }

}  // namespace

// The settings are read at the first use in a paint and shared by the rest of it. PaintCanvas
// drops them at its start, so the returned reference must not be kept beyond the paint.
const CFormaterView::CompanySettings& CFormaterView::Company() {
  if (!company_) {
    company_ = std::make_unique<CompanySettings>();
    company_->Read();
  }
  return *company_;
}

namespace {

// PaintContent searches these two lists after its named cases. These keys show a caption and the
// key side by side, those of the second list the key alone.
const char* const kNameValueKeys[] = {"@KINGAKU", "@KINGAKU1", "@KINGAKU2", "@KENMEI", "@KOUJIMEI"};
const char* const kKeyShown[] = {"@DATE", "@NO", "@TORIHIKISAKI", "@BUSHO", "@MAIL", "@PAGE"};

}  // namespace

CanvasZoom CFormaterView::Zoom() const {
  CanvasZoom z;
  z.zoom = m_zoom;
  z.originX = m_zoomX;
  z.originY = m_zoomY;
  z.paperLeft = model_->paperLeft;
  z.paperTop = model_->paperTop;
  return z;
}

// Normalised puts the edges in order, which the comparisons in Contains and Overlaps depend on.
RECT CFormaterView::ShownRect(int i) const { return Normalised(Zoom().Show(model_->screenRect[i])); }

bool CFormaterView::IsPortrait() const { return FormaterApp()->m_target.orientCmd == ID_ORIENT_TATE; }

namespace {

// The text of a content in its box with its font; a font of no height draws nothing.
struct TextPainter {
  CLytRender* render;
  CDC* dc;
  void Draw(const char* text, const RECT& box, const LytContent& c, int format, int mode, int underline,
            const char* face = nullptr, int sizeBase = -1, COLORREF colour = (COLORREF)-1) {
    // The font height is a percentage of the box height, or of its width for vertical text, unless
    // the caller gives a base. A base of 40 with fontSize 50 gives 20 pixels.
    const int base = sizeBase >= 0 ? sizeBase : (c.vertical == 1 ? box.right - box.left : box.bottom - box.top);
    const int height = (int)((long long)base * c.fontSize / 100);
    if (height <= 0) return;
    LOGFONT lf;
    MakeLogFont(&lf, face ? face : c.fontName.c_str(), height, 0, c.weight, (BYTE)c.italic, (BYTE)(underline != 0),
                (BYTE)c.strikeOut);
    RECT r = box;
    // A colour of -1 stands for the content's own colour.
    render->DrawLytText(dc, text, &r, format, 100, mode, colour == (COLORREF)-1 ? (COLORREF)c.colour : colour, &lf,
                        c.vertical, 1);
  }
};

}  // namespace

// Paints from back to front: paper and guides, the table, the contents, then the handles and the
// rubber band. Later parts cover earlier ones, so the order matters.
void CFormaterView::PaintCanvas(HDC dc) {
  const EditTarget& t = FormaterApp()->m_target;
  const LayoutModel& m = *model_;
  const CanvasZoom z = Zoom();
  ::SetBkMode(dc, TRANSPARENT);
  company_.reset();
  // A repaint of a few rectangles draws only the contents that reach into them.
  if (::GetClipBox(dc, &clip_) == 0) clip_ = RECT{-100000, -100000, 100000, 100000};
  // flat is the paper without zoom and paper the same with it. The printable area is worked out on
  // flat and zoomed afterwards.
  const RECT flat{(int)m.paperLeft, (int)m.paperTop, (int)m.paperRight, (int)m.paperBottom};
  const RECT paper{(int)z.X(flat.left), (int)z.Y(flat.top), (int)z.X(flat.right), (int)z.Y(flat.bottom)};
  if (paper.right > paper.left) {
    {
      Pen pen(dc, PS_SOLID, 2, RGB(0, 0, 0));
      Outline(dc, paper);
    }
    if (t.pageCmd == ID_PAGE_FUUTOU && m_paper.flap > 0) {
      Pen pen(dc, m_paper.flapSolid ? PS_SOLID : PS_DOT, 1, RGB(0, 0, 0));
      POINT pts[4];
      FlapPoints(paper, m_paper.flap * m_zoom, IsPortrait(), t.fuutouSide == 1, pts);
      ::Polyline(dc, pts, 4);
    }
    if (t.pageCmd == ID_PAGE_HAGAKI && t.hagakiSide == 1) {
      RECT stamp, codes[7];
      HagakiMarkRects(paper, &stamp, codes);
      Pen thin(dc, PS_SOLID, 1, RGB(255, 0, 0));
      Outline(dc, stamp);
      for (int i = 3; i < 7; ++i) Outline(dc, codes[i]);
      // The second pen is destroyed before the first, so each puts back the object it found. Boxes
      // 0 to 2 get the thick line, 3 to 6 the thin one.
      Pen thick(dc, PS_SOLID, 2, RGB(255, 0, 0));
      for (int i = 0; i < 3; ++i) Outline(dc, codes[i]);
    }
    if (m_centerLines) {
      Pen pen(dc, PS_DASHDOTDOT, 1, RGB(128, 128, 128));
      const int mx = (paper.left + paper.right) / 2, my = (paper.top + paper.bottom) / 2;
      Line(dc, mx, paper.top, mx, paper.bottom);
      Line(dc, paper.left, my, paper.right, my);
    }
    if (m_printAreaOk && t.pageCmd != ID_PAGE_FUUTOU && t.pageCmd != ID_PAGE_ADRESS) {
      const RECT a = PrintableAreaRect(flat, m_printArea[IsPortrait() ? 0 : 1]);
      Pen pen(dc, PS_SOLID, 1, RGB(0, 255, 255));
      Outline(dc, RECT{(int)z.X(a.left), (int)z.Y(a.top), (int)z.X(a.right), (int)z.Y(a.bottom)});
    }
  }
  // The first table is drawn with its texts before any content, so contents placed over it stay
  // visible. PaintContent later draws its rules again without the texts.
  for (int i = 0; i < m.count; ++i)
    if (Is(m.contents[i], "@SHEET")) {
      PaintTable(dc, i, true);
      break;
    }
  for (int i = 0; i < m.count; ++i) {
    // The same widening as in RepaintRect is used, so a content is redrawn when only its frame
    // reaches into the clip box.
    RECT big = ShownRect(i);
    ToBigRect(&big);
    big.right += 1;
    big.bottom += 1;
    if (Overlaps(big, clip_)) PaintContent(dc, i);
  }
  if (m.current >= 0 && m.current < m.count) {
    // Handles only: the content's own frame shows where it is.
    const COLORREF bk = ::SetBkColor(dc, RGB(0, 0, 0));
    // The eight handles are filled through ETO_OPAQUE, which paints the box in the background
    // colour set above; that colour is put back after the loop.
    for (int h = CRectTracker::hitTopLeft; h <= CRectTracker::hitLeft; ++h) {
      RECT box;
      tracker_.GetHandleRect(h, &box);
      ::ExtTextOut(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    }
    ::SetBkColor(dc, bk);
  }
  // A drag that hit nothing is the rubber band; drags of a content are not outlined here.
  if (tracker_.IsDragging() && tracker_.DragHit() == CRectTracker::hitNothing) {
    Pen pen(dc, PS_DOT, 1, RGB(0, 0, 0));
    Outline(dc, Normalised(tracker_.m_rect));
  }
}

void CFormaterView::PaintTable(HDC dc, int i, bool withTexts) {
  const LytSheetBlock& s = model_->sheet;
  const LytContent& c = model_->contents[i];
  const RECT r = ShownRect(i);
  // Rows and columns are clamped to the sizes of the arrays, as the counts come from the layout.
  const int rows = s.rows < 0 ? 0 : (s.rows > LYT_MAX_ROWS ? LYT_MAX_ROWS : s.rows);
  const int cols = s.cols < 0 ? 0 : (s.cols > LYT_MAX_COLS ? LYT_MAX_COLS : s.cols);
  // No rows means nothing to draw, and it would make the row height a division by zero.
  if (rows == 0) return;
  const double width = r.right - r.left, rowH = (double)(r.bottom - r.top) / rows;
  int edges[LYT_MAX_COLS + 1];
  double sum = 0;
  edges[0] = r.left;
  for (int k = 0; k < cols; ++k) {
    // Each edge is computed from the running sum, so truncation does not add up. Widths of 30, 20
    // and 50 percent on 400 pixels from left = 10 give edges 10, 130, 210 and 410.
    sum += s.colWidth[k];
    edges[k + 1] = r.left + (int)(width * sum / 100);
  }
  if (withTexts) {
    CDC* cdc = CDC::FromHandle(dc);
    for (int row = 0; row < rows; ++row) {
      // The bottom of a row uses the same formula as the top of the next, so rows meet without
      // gaps.
      const int top = r.top + (int)(rowH * row), bottom = r.top + (int)(rowH * (row + 1));
      if (bottom < clip_.top || top > clip_.bottom) continue;
      for (int k = 0; k < cols; ++k) {
        const bool head = row == 0;
        // The font size is a percentage of the row height: 60 in a row of 30 pixels gives 18.
        const int size = (int)((bottom - top) * (head ? s.headSize[k] : s.bodySize[k]) / 100);
        if (size <= 0) continue;
        char text[64];
        // Row 0 holds the captions. The rows below show samples: a number with separators for
        // comma columns, the row number for 行番, and plain letters otherwise.
        if (head) std::snprintf(text, sizeof text, "%s", s.caption[k].c_str());
        else if (s.bodyComma[k] == 1) std::snprintf(text, sizeof text, "%s", KanmaFormat_2("12345"));
        else if (std::strcmp(s.key[k].c_str(), "行番") == 0) std::snprintf(text, sizeof text, "%d", row);
        else std::snprintf(text, sizeof text, "ABCDE");
        LOGFONT lf;
        MakeLogFont(&lf, head ? s.headFace[k].c_str() : s.bodyFace[k].c_str(), size, 0,
                    head ? s.headWeight[k] : s.bodyWeight[k], (BYTE)(head ? s.headItalic[k] : s.bodyItalic[k]),
                    (BYTE)((head ? s.headUnderline[k] : s.bodyUnderline[k]) != 0),
                    (BYTE)(head ? s.headStrike[k] : s.bodyStrike[k]));
        RECT cell{edges[k], top, edges[k + 1], bottom};
        if (!Overlaps(cell, clip_)) continue;
        render_->DrawLytText(cdc, text, &cell, head ? s.headAlign[k] : s.bodyAlign[k], 100, 1,
                             (COLORREF)(head ? s.headColour[k] : s.bodyColour[k]), &lf, 0, 1);
      }
    }
  }
  // Pen cannot be copied, so this lambda depends on the returned object being built directly in
  // the caller's variable, as C++17 guarantees.
  auto pen = [&](int slot) { return Pen(dc, s.lineStyle[slot], ScreenPen(s.lineWidth[slot]), s.lineColour[slot]); };
  for (int row = 0; row <= rows; ++row) {
    // Horizontal rules use slots 0 and 1 for the outer edges, 4 below the heading, 5 above the
    // last row and 6 between. Five rows give 0, 4, 6, 6, 5, 1. The order of the tests matters in
    // small tables: two rows give 0, 4, 1.
    const int slot = row == 0 ? 0 : row == rows ? 1 : row == 1 ? 4 : row == rows - 1 ? 5 : 6;
    const int y = r.top + (int)(rowH * row);
    Pen p = pen(slot);
    Line(dc, edges[0], y, edges[cols], y);
  }
  for (int k = 0; k <= cols; ++k) {
    // Vertical rules use slot 3 on the left and 2 on the right; the inner ones start at slot 7,
    // one for each column boundary.
    const int slot = k == 0 ? 3 : k == cols ? 2 : 6 + k;
    Pen p = pen(slot);
    Line(dc, edges[k], r.top, edges[k], r.bottom);
  }
  (void)c;
}

// The key selects the preview form. A key that is found nowhere draws nothing, not even a frame or
// mark.
void CFormaterView::PaintContent(HDC dc, int i) {
  const EditTarget& t = FormaterApp()->m_target;
  const LytContent& c = model_->contents[i];
  const RECT r = ShownRect(i);
  CDC* cdc = CDC::FromHandle(dc);
  TextPainter text{render_.get(), cdc};
  const char* key = c.key.c_str();
  auto nameValue = [&](const char* name, const char* value, bool alwaysName) {
    // option packs two values: the low three bits say whether the name is shown, the rest is a
    // distance. 241 gives n = 1 and p = 30.
    const int n = c.option % 8, p = c.option / 8;
    if (c.format & DT_CENTER) {
      // For centred text p is a number of spaces between name and value, and both are drawn as one
      // string.
      std::string one = n ? std::string(name) + std::string(p > 0 ? p : 0, ' ') + value : value;
      text.Draw(one.c_str(), r, c, c.format, 1, c.underline);
      return;
    }
    RECT nameBox = r, valueBox = r;
    // Otherwise p is the percentage of the box given to the name: 30 in a box 200 wide puts the
    // split at 60. Vertical text is split by height instead.
    if (c.vertical == 1) nameBox.bottom = valueBox.top = r.top + (int)((long long)(r.bottom - r.top) * p / 100);
    else nameBox.right = valueBox.left = r.left + (int)((long long)(r.right - r.left) * p / 100);
    // Name and value are drawn with the underline off, since DrawDblTextUnderLineExt below adds it
    // for both together.
    if (n || alwaysName) text.Draw(name, nameBox, c, c.format, 1, 0, nullptr, c.vertical == 1 ? r.right - r.left : r.bottom - r.top);
    text.Draw(value, valueBox, c, c.format, 1, 0, nullptr, c.vertical == 1 ? r.right - r.left : r.bottom - r.top);
    if (c.underline) {
      const int height = (int)((long long)(c.vertical == 1 ? r.right - r.left : r.bottom - r.top) * c.fontSize / 100);
      if (height <= 0) return;
      LOGFONT lf;
      MakeLogFont(&lf, c.fontName.c_str(), height, 0, c.weight, (BYTE)c.italic, 0, (BYTE)c.strikeOut);
      DrawDblTextUnderLineExt(cdc, &nameBox, &valueBox, name, value, &lf, c.format, c.underline, (COLORREF)c.colour);
    }
  };
  bool handled = true;
  if (Is(c, "STATIC")) {
    text.Draw(c.text.c_str(), r, c, c.format, 1, c.underline);
  } else if (Is(c, "STATIC3")) {
    char parts[3][128] = {};
    Split3text(c.text.c_str(), parts[0], parts[1], parts[2]);
    // The text holds one variant for each kind of document; any radio other than the two named
    // shows the first.
    const int which = t.docRadio == IDC_DOC_SEIKYUU ? 1 : (t.docRadio == IDC_DOC_NOUHIN ? 2 : 0);
    text.Draw(parts[which], r, c, c.format, 1, c.underline);
  } else if (Is(c, "STATICTAX")) {
    char parts[2][128] = {};
    Split2text(c.text.c_str(), parts[0], parts[1]);
    text.Draw(parts[0], r, c, c.format, 1, c.underline);
  } else if (Is(c, "@MEMO")) {
    text.Draw("@MEMO", r, c, c.format, 2, c.underline);
  } else if (Is(c, "@TAX")) {
    nameValue("消費税", key, false);
  } else if (Is(c, "@BIKOU")) {
    char label[32];
    // The remark number is in the low three bits of option. The label serves as name and value,
    // and the name is drawn even when those bits are zero.
    std::snprintf(label, sizeof label, "@BIKOU%d", c.option % 8);
    nameValue(label, label, true);
  } else if (Is(c, "@ADD1")) {
    static const char* const kParts[] = {"県", "市", "町", "番", "ア"};
    std::string shown = "@";
    // The bits are shown in order from the lowest: option 5 gives @県町. With none of the five set
    // the plain key appears.
    for (int b = 0; b < 5; ++b)
      if (c.option & (1 << b)) shown += kParts[b];
    text.Draw(shown == "@" ? "@ADD1" : shown.c_str(), r, c, c.format, 1, c.underline);
  } else if (Is(c, "@ADD2")) {
    char shown[32];
    // option counts from 0 and the label from 1, so option 2 shows @ADD2-3.
    std::snprintf(shown, sizeof shown, "@ADD2-%d", c.option + 1);
    text.Draw(shown, r, c, c.format, 1, c.underline);
  } else if (Is(c, "@ADD3")) {
    PaintJishaBlock(dc, i);
  } else if (Is(c, "@FOOTER")) {
    const CompanySettings::Item& f = Company().footer;
    // Horizontal alignment, colour and face come from the footer settings, the vertical position
    // from the content's format. An empty face falls back to the content's font.
    text.Draw("@FOOTER", r, c, CodeAlign(f.align) | (c.format & (DT_VCENTER | DT_BOTTOM)), 1, c.underline,
              f.face[0] ? f.face : nullptr, -1, CodeColour(f.colour));
  } else if (Is(c, "@TELFAX")) {
    text.Draw(c.option == 1 ? "@FAX" : "@TEL", r, c, c.format, 1, c.underline);
  } else if (Is(c, "LINE1") || Is(c, "LINE2")) {
    // For lines, format holds the pen style and the low byte of lineAttr the printer width: 6
    // becomes 6 / 3 + 1 = 3 pixels on screen.
    Pen pen(dc, c.format, ScreenPen(c.lineAttr & 0xFF), (COLORREF)c.colour);
    if (Is(c, "LINE1")) Line(dc, r.left, (r.top + r.bottom) / 2, r.right, (r.top + r.bottom) / 2);
    else Line(dc, (r.left + r.right) / 2, r.top, (r.left + r.right) / 2, r.bottom);
  } else if (Is(c, "RECT")) {
    Pen pen(dc, PS_SOLID, ScreenPen(c.lineAttr & 0xFF), (COLORREF)c.colour);
    Outline(dc, r);
  } else if (Is(c, "PICT")) {
    // No separator is added between the two parts, so the folder string has to end with its own.
    const std::string path = std::string(GetLayoutDrv().c_str()) + c.text.c_str();
    if (!DrawBitmapFile(dc, &r, path.c_str(), SRCCOPY)) FillGrey(dc, r);
  } else if (Is(c, "@SHEET")) {
    // The texts are left out here because PaintCanvas has already drawn them beneath the contents.
    PaintTable(dc, i, false);
  } else {
    handled = false;
    for (const char* k : kNameValueKeys)
      if (Is(c, k)) {
        nameValue(c.text.c_str(), key, false);
        handled = true;
      }
    for (const char* k : kKeyShown)
      if (Is(c, k)) {
        text.Draw(key, r, c, c.format, 1, c.underline);
        handled = true;
      }
  }
  if (!handled) return;
  RECT big = r;
  ToBigRect(&big);
  if (t.showFrames == 1) {
    const HBRUSH frame = ::CreateSolidBrush(RGB(128, 0, 0));
    ::FrameRect(dc, &big, frame);
    ::DeleteObject(frame);
  }
  // DrawFocusRect works by XOR, so drawing it twice in the same place would remove it; it belongs
  // after everything else of this content.
  if (model_->marked[i]) ::DrawFocusRect(dc, &big);
}

void CFormaterView::PaintJishaBlock(HDC dc, int i) {
  const LytContent& c = model_->contents[i];
  const RECT r = ShownRect(i);
  const long long w = r.right - r.left, h = r.bottom - r.top;
  auto place = [&](int x, int y, int pw, int ph) {
    // Settings are in thousandths of the block, so it scales with its content: x = 250 in a block
    // 400 wide lies 100 pixels from the left.
    const int left = r.left + (int)(w * x / 1000), top = r.top + (int)(h * y / 1000);
    return RECT{left, top, left + (int)(w * pw / 1000), top + (int)(h * ph / 1000)};
  };
  const CompanySettings& cs = Company();
  const RECT logo = place(cs.logo.x, cs.logo.y, cs.logo.w, cs.logo.h);
  const std::string path = std::string(GetLayoutDrv().c_str()) + "logo.bmp";
  if (!DrawBitmapFile(dc, &logo, path.c_str(), SRCCOPY)) FillGrey(dc, logo);
  TextPainter text{render_.get(), CDC::FromHandle(dc)};
  // Each line uses its own alignment, colour and face, but font size, weight and underline come
  // from the content. The size is a percentage of the line's own box, so lines of different
  // heights differ in size.
  for (const CompanySettings::Item& it : cs.lines)
    text.Draw(it.text, place(it.x, it.y, it.w, it.h), c, CodeAlign(it.align) | DT_VCENTER, 1, c.underline,
              it.face[0] ? it.face : nullptr, -1, CodeColour(it.colour));
}
