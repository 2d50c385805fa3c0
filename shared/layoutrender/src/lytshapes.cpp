// Lines, rectangles, ellipses, pictures, free-frame decorations and the selection frame.
#include <string>

#include "layoutrender/lytrender.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/startup.h"

namespace {

// Draws a content's lines, rectangles, ellipses and picture, and the frame that marks a selection.
// The methods that draw with a pen take the content's place from ContentBox, which turns its
// percentages into device units for the label and scale asked, and truncate to int only when
// drawing. Their pen is a ContentPen, so the device context has its former pen back when the
// method ends. DrawFrameDecor calls these line and shape methods by the bits of the content's
// decoration, while DrawPict works without a pen on the rectangle of GetContentDeviceRect.
struct Box {
  double left, top, right, bottom;
};

// The pen of a content for one drawing, put back and deleted afterwards.
class ContentPen {
 public:
  ContentPen(CDC* dc, int style, int width, COLORREF colour)
      : dc_(*dc), pen_(::CreatePen(style, width, colour)), old_(::SelectObject(dc_, pen_)) {}
  // The former pen goes back first, because GDI does not delete a pen that is still selected.
  ~ContentPen() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(pen_);
  }
 private:
  // The members are initialised in this order, whatever the constructor's list says: old_ selects
  // pen_ into dc_, so both must be declared before it.
  HDC dc_;
  HPEN pen_;
  HGDIOBJ old_;
};

// LineTo leaves out its end point, so the outline runs back to its first corner and leaves no gap
// there.
void Outline(HDC dc, int l, int t, int r, int b) {
  ::MoveToEx(dc, l, t, nullptr);
  ::LineTo(dc, r, t);
  ::LineTo(dc, r, b);
  ::LineTo(dc, l, b);
  ::LineTo(dc, l, t);
}

}  // namespace

// The content's box in doubles, as GetContentDeviceRect computes it before truncating.
static Box ContentBox(const CLytRender* r, const LytContent* c, int sheetKind, int label, int offsetX, int offsetY,
                      double scale) {
  // cw and ch are the size of one label, or of the whole printable area when the sheet kind has no
  // labels. In a cell 800 wide, a content with x 10 and width 50 starts 80 right of the cell's
  // edge and is 400 wide.
  double cw, ch, ox, oy;
  r->GetLabelGeometry(sheetKind, label, scale, &cw, &ch, &ox, &oy);
  Box b;
  b.left = offsetX + ox + r->paperRect[3] + cw * c->x / 100;
  b.top = offsetY + oy + r->paperRect[0] + ch * c->y / 100;
  b.right = b.left + cw * c->width / 100;
  b.bottom = b.top + ch * c->height / 100;
  return b;
}

// A printer gets the low byte of lineAttr as the width, any other device one unit: 0x0103 gives 3
// on paper and 1 on the screen.
int CLytRender::GetLinePenWidth(CDC* dc, int lineAttr) { return IsMyPrinterDC(dc) ? (lineAttr & 0xFF) : 1; }

void CLytRender::DrawYokoLine(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX,
                              int offsetY, double scale) {
  const Box b = ContentBox(this, c, sheetKind, label, offsetX, offsetY, scale);
  ContentPen pen(dc, penStyle, GetLinePenWidth(dc, c->lineAttr), ContentColour(c));
  // The line runs through the middle of the box, so the content's height only moves it: top 100
  // and bottom 141 give 120.
  const int y = (int)(b.top + (b.bottom - b.top) / 2);
  ::MoveToEx(*dc, (int)b.left, y, nullptr);
  ::LineTo(*dc, (int)b.right, y);
}

void CLytRender::DrawTateLine(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX,
                              int offsetY, double scale) {
  const Box b = ContentBox(this, c, sheetKind, label, offsetX, offsetY, scale);
  ContentPen pen(dc, penStyle, GetLinePenWidth(dc, c->lineAttr), ContentColour(c));
  const int x = (int)(b.left + (b.right - b.left) / 2);
  ::MoveToEx(*dc, x, (int)b.top, nullptr);
  ::LineTo(*dc, x, (int)b.bottom);
}

void CLytRender::DrawRect(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX,
                          int offsetY, double scale) {
  const Box b = ContentBox(this, c, sheetKind, label, offsetX, offsetY, scale);
  // A filled rectangle is done without a pen, so penStyle and the line width have no effect on it.
  if (IsLineFilled(c->lineAttr)) {
    const RECT r{(LONG)b.left, (LONG)b.top, (LONG)b.right, (LONG)b.bottom};
    HBRUSH brush = ::CreateSolidBrush(ContentColour(c));
    ::FillRect(*dc, &r, brush);
    ::DeleteObject(brush);
    return;
  }
  ContentPen pen(dc, penStyle, GetLinePenWidth(dc, c->lineAttr), ContentColour(c));
  Outline(*dc, (int)b.left, (int)b.top, (int)b.right, (int)b.bottom);
}

void CLytRender::DrawEllipse(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX,
                             int offsetY, double scale) {
  const Box b = ContentBox(this, c, sheetKind, label, offsetX, offsetY, scale);
  ContentPen pen(dc, penStyle, GetLinePenWidth(dc, c->lineAttr), ContentColour(c));
  const int l = (int)b.left, t = (int)b.top, r = (int)b.right, bt = (int)b.bottom;
  // Filled, the pen draws the rim and the brush the inside. Unfilled, an Arc whose start and end
  // points are the same draws the full ellipse and leaves what lies inside it untouched.
  if (IsLineFilled(c->lineAttr)) {
    HBRUSH brush = ::CreateSolidBrush(ContentColour(c));
    HGDIOBJ old = ::SelectObject(*dc, brush);
    ::Ellipse(*dc, l, t, r, bt);
    ::SelectObject(*dc, old);
    ::DeleteObject(brush);
  } else {
    ::Arc(*dc, l, t, r, bt, l, t, l, t);
  }
}

void CLytRender::DrawPict(CDC* dc, int sheetKind, int label, const LytContent* c, const char*, int offsetX,
                          int offsetY, double scale) {
  const RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  // The text of an F_PICT content is used as the path as it stands; for other keys it is a name
  // below the layout folder.
  const std::string path =
      c->key == "F_PICT" ? std::string((const char*)c->text)
                         : std::string((const char*)GetLayoutDrv()) + (const char*)c->text;
  DrawBitmapFile(*dc, &box, path.c_str(), SRCCOPY);  // a missing picture draws nothing
}

void CLytRender::DrawSelectFrame(CDC* dc, int sheetKind, int label, const LytContent* c, int offsetX, int offsetY,
                                 double scale) {
  const Box b = ContentBox(this, c, sheetKind, label, offsetX, offsetY, scale);
  // Neither the user's colour setting nor the content's own line width changes this pen.
  ContentPen pen(dc, PS_DASHDOT, 1, RGB(255, 0, 0));
  Outline(*dc, (int)b.left, (int)b.top, (int)b.right, (int)b.bottom);
}

void CLytRender::DrawFrameDecor(CDC* dc, int sheetKind, int label, const LytContent* c, int offsetX, int offsetY,
                                double scale) {
  // The bits are independent and may be combined: 5 draws the horizontal line and the rectangle.
  const int decor = GetFrameDecor(c->option);
  if (decor & 1) DrawYokoLine(dc, sheetKind, label, c, PS_SOLID, offsetX, offsetY, scale);
  if (decor & 2) DrawTateLine(dc, sheetKind, label, c, PS_SOLID, offsetX, offsetY, scale);
  if (decor & 4) DrawRect(dc, sheetKind, label, c, PS_SOLID, offsetX, offsetY, scale);
  if (decor & 8) DrawEllipse(dc, sheetKind, label, c, PS_SOLID, offsetX, offsetY, scale);
}
