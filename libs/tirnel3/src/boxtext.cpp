// Text in boxes, fitting and underlines.
#include "tirnel3/boxtext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/verttext.h"

namespace {

// The last text extent: the whole text's extent each time a text is drawn as it is.
SIZE g_lastExtent = {0, 0};
// The rectangle the last vertical text took (DrawTextRectSizeRet2 returns it for such a text).
RECT g_lastColumn = {0, 0, 0, 0};

const UINT kAlignBits = 0x0F;

// A font made from a record, selected for the life of the object.
class FontIn {
 public:
  FontIn(HDC dc, const LOGFONT& lf) : dc_(dc), font_(CreateFontIndirect(&lf)) { old_ = SelectObject(dc_, font_); }
  ~FontIn() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  FontIn(const FontIn&) = delete;
  FontIn& operator=(const FontIn&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

SIZE Extent(HDC dc, const char* text, int n = -1) {
  SIZE s{0, 0};
  if (n < 0) n = (int)std::strlen(text);
  GetTextExtentPoint32(dc, text, n, &s);
  return s;
}

// Width of text in the record's font at height h (the record's width kept unless given).
// h is taken as the font takes it: 0 the default height, below 0 a character height.
int WidthAt(HDC dc, const LOGFONT& font, const char* text, int h, bool widthZero = false) {
  LOGFONT lf = font;
  lf.lfHeight = h;
  if (widthZero) lf.lfWidth = 0;
  FontIn f(dc, lf);
  return Extent(dc, text).cx;
}

// Drawing as it is: the record's font, the colour, single line and no prefix; the whole
// text's extent becomes the last text extent.
// Draws text on one line in the font the device has, whose extent in it is known.
void DrawSelected(HDC dc, const char* text, RECT* box, UINT flags, COLORREF colour, const SIZE& extent) {
  SetTextColor(dc, colour);
  DrawText(dc, text, -1, box, flags | DT_SINGLELINE | DT_NOPREFIX);
  g_lastExtent = extent;
}

void DrawAsIs(HDC dc, const char* text, RECT* box, UINT flags, COLORREF colour, const LOGFONT& lf) {
  FontIn f(dc, lf);
  DrawSelected(dc, text, box, flags, colour, Extent(dc, text));
}

// Where the underline goes (and what DrawTextRectSizeRet2 returns): the last extent's
// width placed by the alignment, or the whole box when the text is as wide or wider.
RECT UnderlineRect(const RECT& box, UINT flags) {
  LONG W = box.right - box.left;
  LONG T = g_lastExtent.cx;
  RECT r = box;
  if (T < W) {
    if (flags & DT_CENTER) r.left = box.left + (W - T) / 2;
    else if (flags & DT_RIGHT) r.left = box.right - T;
    r.right = r.left + T;
  } else {
    g_lastExtent.cx = W;
  }
  return r;
}

void TwoLines(HDC dc, const std::string& first0, const std::string& second0, RECT* box, UINT flags, int percent,
              COLORREF colour, const LOGFONT& font) {
  std::string first = first0, second = second0;
  LONG H = box->bottom - box->top;
  int R = (int)(H / 2) * std::min(percent, 50) / 50;
  // Leading blanks move the box's left edge by one blank width each.
  int blank = WidthAt(dc, font, " ", font.lfHeight, true);
  std::string& lead = first.empty() ? second : first;
  size_t count = 0;
  while (count < lead.size() && lead[count] == ' ') ++count;
  lead.erase(0, count);
  box->left += (LONG)count * blank;
  LOGFONT lf = font;
  lf.lfHeight = std::max(1, R);
  lf.lfWidth = 0;
  FontIn f(dc, lf);
  SetTextColor(dc, colour);
  UINT base = flags & ~kAlignBits;
  if (second.empty()) {
    RECT r = *box;
    DrawText(dc, first.c_str(), -1, &r, base | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return;
  }
  RECT top = *box, bottom = *box;
  top.bottom = box->top + H / 2;
  bottom.top = box->top + H / 2;
  DrawText(dc, first.c_str(), -1, &top, base | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
  DrawText(dc, second.c_str(), -1, &bottom, base | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
}

// The fitting's choice for a text too wide at its own height: 0 one line at *height,
// 1 two lines (first/second filled).
int Fit(HDC dc, const char* text, const RECT& box, int fine, const LOGFONT& font, int percent, int* height,
        std::string* first, std::string* second) {
  LONG W = box.right - box.left, H = box.bottom - box.top;
  auto at = [&](int i) { return std::max(1, (int)(H * i / 20)); };
  if (WidthAt(dc, font, text, at(10)) <= W) {
    if (fine == 1) {
      *height = font.lfHeight;
      for (int i = 11; i <= 20; ++i)
        if (WidthAt(dc, font, text, at(i)) > W) {
          *height = at(i - 1);
          break;
        }
      return 0;
    }
    *first = text;
    second->clear();
    return 1;
  }
  int R = (int)(H / 2) * std::min(percent, 50) / 50;
  int n = (int)std::strlen(text);
  std::string head, rest;
  std::vector<char> h(n + 1), r(n + 1);
  int k = 1;
  for (;; ++k) {
    int more = mbsplit(text, h.data(), r.data(), k);
    if (WidthAt(dc, font, h.data(), std::max(1, R), true) > W) break;  // as TwoLines draws
    if (more == 1) { k++; break; }  // the whole text fits
  }
  mbsplit(text, h.data(), r.data(), k - 1);
  if (k - 1 == 0) {
    h[0] = 0;
    std::strcpy(r.data(), text);
  }
  *first = h.data();
  *second = r.data();
  return 1;
}

}  // namespace

int mbsplit(const char* text, char* head, char* rest, int n) {
  size_t hn = 0, rn = 0;
  int chars = 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text ? text : "");
  for (size_t i = 0; s[i];) {
    size_t len = (IsDBCSLeadByte(s[i]) && s[i + 1]) ? 2 : 1;
    ++chars;
    bool toHead = n == 0 || chars <= n;
    for (size_t k = 0; k < len; ++k) {
      if (toHead) head[hn++] = (char)s[i + k];
      else rest[rn++] = (char)s[i + k];
    }
    i += len;
  }
  head[hn] = 0;
  rest[rn] = 0;
  return rn ? 2 : 1;
}

int DrawNumberFit(HDC dc, const char* text, RECT* box, UINT flags, COLORREF colour, const LOGFONT* font) {
  if (!dc || !text || !box || !font) return 0;
  const LONG W = std::max<LONG>(1, box->right - box->left);
  LOGFONT lf = *font;
  const int sign = lf.lfHeight < 0 ? -1 : 1;
  int h = std::abs(lf.lfHeight);
  if (h == 0) h = std::max<LONG>(1, box->bottom - box->top);
  lf.lfHeight = sign * h;
  // Smaller by the overshoot, then a step at a time: glyph widths do not scale exactly.
  for (int width = WidthAt(dc, lf, text, lf.lfHeight, true); width > W && h > 1;
       width = WidthAt(dc, lf, text, lf.lfHeight, true)) {
    h = std::max(1, std::min(h - 1, (int)((long long)h * W / width)));
    lf.lfHeight = sign * h;
    lf.lfWidth = 0;
  }
  DrawAsIs(dc, text, box, flags, colour, lf);
  return lf.lfHeight;
}

int MyGetTextLength(CDC* dc, const char* text, LOGFONT* font) {
  if (!dc || !text || !font) return 0;
  FontIn f(dc->m_hDC, *font);
  return Extent(dc->m_hDC, text).cx;
}

void DrawUnderLine(CDC* dc, const RECT* box, int length, int penWidth, COLORREF colour) {
  if (!dc || !box) return;
  HDC h = dc->m_hDC;
  HPEN pen = CreatePen(PS_SOLID, penWidth, colour);
  HGDIOBJ old = SelectObject(h, pen);
  MoveToEx(h, box->left, box->bottom, nullptr);
  LineTo(h, box->left + length, box->bottom);
  SelectObject(h, old);
  DeleteObject(pen);
}

int DrawText2(CDC* cdc, const char* text, RECT* box, int flags, int percent, int kind, COLORREF colour, LOGFONT* font,
              int vertical, int fine) {
  if (!cdc || !text || !box || !font) return 0;
  HDC dc = cdc->m_hDC;
  char buf[1000];
  plat::SjisCopyCut(buf, text, sizeof buf);
  UINT fl = (UINT)flags;
  if (IsMyPrinterDC(dc) && kind == 1 && vertical == 0) {
    int u = font->lfUnderline;
    font->lfUnderline = 0;
    DrawAsIs(dc, buf, box, fl, colour, *font);
    RECT ur = UnderlineRect(*box, fl);
    if (u != 0) DrawUnderLine(cdc, &ur, g_lastExtent.cx, u, colour);
    return 0;
  }
  if (font->lfUnderline != 0) font->lfUnderline = 1;
  int result = 0;
  if (vertical == 1) {
    font->lfUnderline = 0;
    // The column is measured before it is placed: a text longer than its box is drawn
    // smaller, so that its last character is not cut at the box's (or the card's) edge.
    LOGFONT fitted = *font;
    FitTateFont(cdc, buf, box, &fitted);
    DrawTateText2(cdc, buf, box, 1, colour, &fitted);
    g_lastColumn = TateColumnRect(cdc, buf, *box, fitted);
    result = 1;
  } else if (kind == 2) {
    // Wrapped lines.
    FontIn f(dc, *font);
    SetTextColor(dc, colour);
    LONG W = box->right - box->left;
    LONG y = box->top;
    const char* s = text;  // wrapping takes the whole text
    size_t n = std::strlen(s), i = 0;
    while (i < n && y < box->bottom) {
      std::string line;
      while (i < n) {
        unsigned char c = (unsigned char)s[i];
        if (c == '\r') {
          ++i;
          if (i < n && s[i] == '\n') ++i;
          break;
        }
        bool dbcs = IsDBCSLeadByte(c) && i + 1 < n;
        std::string probe = line;
        if (dbcs) probe += ' ';  // its first byte measures as a half-width character
        if (!line.empty() && Extent(dc, probe.c_str(), (int)probe.size()).cx >= W) break;
        line.append(s + i, dbcs ? 2 : 1);
        i += dbcs ? 2 : 1;
      }
      RECT r{box->left, y, box->right, box->bottom};
      DrawText(dc, line.c_str(), (int)line.size(), &r, DT_NOPREFIX);
      SIZE e = Extent(dc, line.empty() ? " " : line.c_str());
      y += std::max<LONG>(1, e.cy);
    }
    result = 1;
  } else if (kind == 0) {
    LONG W = box->right - box->left;
    // The text is measured once in its own font, which then draws it when it fits.
    FontIn f(dc, *font);
    const SIZE whole = Extent(dc, buf);
    if (whole.cx <= W) {
      DrawSelected(dc, buf, box, fl, colour, whole);
    } else {
      int height = font->lfHeight;
      std::string first, second;
      if (Fit(dc, buf, *box, fine, *font, percent, &height, &first, &second) == 0) {
        LOGFONT lf = *font;
        lf.lfHeight = height;
        DrawAsIs(dc, buf, box, fl, colour, lf);
      } else {
        TwoLines(dc, first, second, box, fl, percent, colour, *font);
        result = 1;
      }
    }
  } else {
    DrawAsIs(dc, buf, box, fl, colour, *font);
  }
  UnderlineRect(*box, fl);
  return result;
}

int DrawTextRectSizeRet2(CDC* dc, const char* text, RECT* box, int flags, int kind, COLORREF colour, LOGFONT* font,
                         int vertical, int fine) {
  if (!box) return 0;
  int r = DrawText2(dc, text, box, flags, 100, kind, colour, font, vertical, fine);
  if (vertical == 1 && dc && text && font) {
    // A column: the last extent belongs to texts written across, not to this one.
    *box = g_lastColumn;
    return r;
  }
  RECT u = UnderlineRect(*box, (UINT)flags);
  box->left = u.left;
  box->right = u.right;
  return r;
}

int DrawText2Ext(CDC* cdc, const char* text1, RECT* box1, const char* text2, RECT* box2, int flags, COLORREF colour,
                 LOGFONT* font) {
  if (!cdc || !text1 || !box1 || !font) return 0;
  HDC dc = cdc->m_hDC;
  auto heightFor = [&](const char* t, const RECT* b) {
    int h = font->lfHeight;
    if (!t || !b) return h;
    LONG W = b->right - b->left, H = b->bottom - b->top;
    if (WidthAt(dc, *font, t, h) <= W) return h;
    for (int n = 20; n >= 1; --n) {
      int hh = (int)(H * n / 20);
      if (WidthAt(dc, *font, t, hh) <= W) return hh;
    }
    return (int)H;
  };
  int h = std::min(heightFor(text1, box1), heightFor(text2, box2));
  LOGFONT lf = *font;
  lf.lfHeight = h;
  FontIn f(dc, lf);
  SetTextColor(dc, colour);
  DrawText(dc, text1, -1, box1, (UINT)flags | DT_SINGLELINE | DT_NOPREFIX);
  return 0;
}

int DrawDblTextUnderLine(CDC* dc, const RECT* lineBox, const RECT* textBox, const char*, const char* text,
                         LOGFONT* font, int, int penWidth, COLORREF colour) {
  if (!dc || !lineBox || !textBox) return 0;
  int c = std::min<int>(MyGetTextLength(dc, text, font), textBox->right - textBox->left);
  RECT r{lineBox->left, lineBox->top, lineBox->right, lineBox->bottom};
  DrawUnderLine(dc, &r, lineBox->right + c - lineBox->left, penWidth, colour);
  return lineBox->right + c - lineBox->left;
}

int DrawDblTextUnderLineExt(CDC* cdc, const RECT* lineBox, const RECT* textBox, const char*, const char* text,
                            LOGFONT* font, int flags, int penWidth, COLORREF colour) {
  if (!cdc || !lineBox || !textBox || !text || !font) return 0;
  HDC dc = cdc->m_hDC;
  LONG W = textBox->right - textBox->left;
  int c = WidthAt(dc, *font, text, font->lfHeight);
  if (c > W) {
    int height = font->lfHeight;
    std::string first, second;
    if (Fit(dc, text, *textBox, 1, *font, 100, &height, &first, &second) != 0) return 0;
    c = WidthAt(dc, *font, text, height);
  }
  if (flags & DT_CENTER) c = c + (W - c) / 2;
  else if (flags & DT_RIGHT) c = W;
  RECT r = *lineBox;
  DrawUnderLine(cdc, &r, lineBox->right + c - lineBox->left, penWidth, colour);
  return lineBox->right + c - lineBox->left;
}
