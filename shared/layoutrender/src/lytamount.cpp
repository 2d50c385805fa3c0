// Amounts, titles and remarks: a caption and a value, split or joined by the content's
// option, with an underline drawn as a line of its own.
#include <algorithm>
#include <cstring>
#include <string>

#include "layoutrender/lytrender.h"
#include "tirnel3/boxtext.h"

namespace {

// Sets the background mode for one scope; the destructor puts the previous one back, so the early
// returns below restore it as well.
class BkMode {
 public:
  BkMode(CDC* dc, int mode) : dc_(*dc), old_(::SetBkMode(dc_, mode)) {}
  ~BkMode() { ::SetBkMode(dc_, old_); }
 private:
  HDC dc_;
  int old_;
};

// The low three bits of option say whether a caption is shown, the bits above them hold N: 241 =
// 30 * 8 + 1 means a caption and N = 30. N counts blanks in the joined form and percent in the
// split form.
int CaptionShare(const LytContent* c) { return c->option >> 3; }
bool HasCaption(const LytContent* c) { return (c->option & 7) != 0; }

// Caption, N blanks and value on one line (a blank run of any option stays bounded).
std::string Joined(const LytContent* c, const char* caption, const char* value) {
  std::string s;
  if (HasCaption(c)) {
    s = caption ? caption : "";
    s.append((size_t)std::clamp(CaptionShare(c), 0, 255), ' ');
  }
  return s + (value ? value : "");
}

// Caption box and value box: the caption takes N percent of the width (of the height
// when written vertically).
void Split(const RECT& box, const LytContent* c, bool allowVertical, RECT* cap, RECT* val) {
  *cap = *val = box;
  // The share applies even when no caption is shown. A box from 100 to 500 with N = 30 gives the
  // caption 100 to 220 and the value 220 to 500.
  const int n = CaptionShare(c);
  if (allowVertical && c->vertical == 1) {
    const int h = (int)((long long)(box.bottom - box.top) * n / 100);
    cap->bottom = box.top + h;
    val->top = box.top + h;
  } else {
    const int w = (int)((long long)(box.right - box.left) * n / 100);
    cap->right = box.left + w;
    val->left = box.left + w;
  }
}

// The old font is selected back before the delete, because a GDI font must not be deleted while a
// device context still holds it. The text must not be null.
SIZE Extent(CDC* dc, const char* text, LOGFONT* lf) {
  SIZE s{0, 0};
  HFONT font = ::CreateFontIndirect(lf);
  HGDIOBJ old = ::SelectObject(*dc, font);
  ::GetTextExtentPoint32(*dc, text, (int)strlen(text), &s);
  ::SelectObject(*dc, old);
  ::DeleteObject(font);
  return s;
}

void SolidLine(CDC* dc, int x1, int y, int x2, int width, COLORREF colour) {
  CPen pen(PS_SOLID, width, colour);
  HGDIOBJ old = ::SelectObject(*dc, pen);
  ::MoveToEx(*dc, x1, y, nullptr);
  ::LineTo(*dc, x2, y);
  ::SelectObject(*dc, old);
}

}  // namespace

// Bit 0 of format is DT_CENTER, as DrawLytText takes DrawText flags there. Centred content is
// joined into one line with the underline in the font, and the result is false with cap and val
// left unset. Otherwise both parts are drawn in their own boxes without underline, and true tells
// the caller that cap and val are filled for an underline of its own.
bool CLytRender::DrawCaptionAndValue(CDC* dc, const LytContent* c, const RECT& box, int height, COLORREF colour,
                                     const char* caption, const char* value, LOGFONT* lf, RECT* cap, RECT* val) {
  if (c->format & 1) {
    MakeContentFont(lf, c, height, c->underline);
    RECT b = box;
    DrawLytText(dc, Joined(c, caption, value).c_str(), &b, c->format, 100, 1, colour, lf, c->vertical, 0);
    return false;
  }
  MakeContentFont(lf, c, height, 0);
  Split(box, c, true, cap, val);
  if (HasCaption(c)) {
    RECT b = *cap;
    // DrawLytText gets box and font by pointer, so it works on copies; the value and the caller's
    // underline still need the originals.
    LOGFONT f = *lf;
    DrawLytText(dc, caption ? caption : "", &b, c->format, 100, 1, colour, &f, c->vertical, 0);
  }
  RECT b = *val;
  LOGFONT f = *lf;
  DrawLytText(dc, value ? value : "", &b, c->format, 100, 1, colour, &f, c->vertical, 0);
  return true;
}

void CLytRender::DrawKingaku(CDC* dc, int sheetKind, int label, const LytContent* c, const char* caption,
                             const char* value, int offsetX, int offsetY, double scale) {
  const RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  const int height = GetContentFontHeight(c, sheetKind, label, scale);
  const COLORREF colour = ContentColour(c);
  const int pen = drawMode == 1 ? 1 : c->underline;
  BkMode bk(dc, TRANSPARENT);
  LOGFONT lf;
  RECT cap, val;
  // On false the font has already carried the underline, so a second line must not follow.
  if (!DrawCaptionAndValue(dc, c, box, height, colour, caption, value, &lf, &cap, &val)) return;
  if (c->underline) {
    LOGFONT u = lf;
    DrawDblTextUnderLineExt(dc, &cap, &val, caption ? caption : "", value ? value : "", &u, c->format, pen, colour);
  }
}

void CLytRender::DrawTitleText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* caption,
                               const char* value, int offsetX, int offsetY, double scale) {
  const RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  const int height = GetContentFontHeight(c, sheetKind, label, scale);
  const COLORREF colour = ContentColour(c);
  const int pen = drawMode == 1 ? 1 : c->underline;
  const bool lone = !HasCaption(c) && c->vertical != 1;
  BkMode bk(dc, TRANSPARENT);
  LOGFONT lf;
  if (c->format & 1) {
    MakeContentFont(&lf, c, height, c->underline);
    RECT b = box;
    // A horizontal title without caption is fitted to its box.
    DrawLytText(dc, Joined(c, caption, value).c_str(), &b, c->format, 100, lone ? 0 : 1, colour, &lf, c->vertical,
                lone ? 1 : 0);
    return;
  }
  MakeContentFont(&lf, c, height, 0);
  RECT cap, val;
  Split(box, c, true, &cap, &val);
  if (HasCaption(c)) {
    RECT b = cap;
    LOGFONT f = lf;
    DrawLytText(dc, caption ? caption : "", &b, c->format, 100, 1, colour, &f, c->vertical, 0);
  }
  RECT b = val;
  LOGFONT f = lf;
  DrawLytText(dc, value ? value : "", &b, c->format, 100, 1, colour, &f, c->vertical, 0);
  // With option 240 there is no caption but N = 30, so in a box from 100 to 500 Split leaves cap
  // at 100 to 220; collapsing it to 220 keeps that strip out of the underline.
  if (lone) cap = RECT{val.left, val.top, val.left, val.bottom};  // the underline starts at the value
  if (c->underline) {
    LOGFONT u = lf;
    DrawDblTextUnderLineExt(dc, &cap, &val, caption ? caption : "", value ? value : "", &u, c->format, pen, colour);
  }
}

void CLytRender::DrawKingakuEx(CDC* dc, int sheetKind, int label, const LytContent* c, const char* caption,
                               const char* value, const char* trailing, int offsetX, int offsetY, double scale) {
  const RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  const int height = GetContentFontHeight(c, sheetKind, label, scale);
  const COLORREF colour = ContentColour(c);
  const int pen = drawMode == 1 ? 1 : c->underline;
  const int boxWidth = box.right - box.left;
  BkMode bk(dc, TRANSPARENT);
  LOGFONT lf, small;
  MakeContentFont(&lf, c, height, 0);
  // The trailing text has seven tenths of the height, 28 for 40. Measuring "0" gives its line
  // height, by which it is lowered so that both lines end level.
  MakeContentFont(&small, c, height * 7 / 10, 0);
  const SIZE smallSize = Extent(dc, "0", &small);
  if (c->format & 1) {
    const std::string text = Joined(c, caption, value);
    RECT b = box;
    LOGFONT f = lf;
    DrawLytText(dc, text.c_str(), &b, c->format, 100, 1, colour, &f, c->vertical, 0);
    const SIZE s = Extent(dc, text.c_str(), &lf);
    // The joined text is centred, so its edges follow from its measured width: 160 in a box from
    // 100 to 500 runs from 220 to 380, where the trailing text starts.
    const int extLeft = box.left + (boxWidth - s.cx) / 2, extRight = extLeft + s.cx;
    int trailWidth = 0;
    if (trailing) {
      const int top = box.top + (s.cy - smallSize.cy);
      RECT t{extRight, top, extRight + boxWidth, top + s.cy};
      LOGFONT f2 = small;
      DrawLytText(dc, trailing, &t, 0, 100, 1, colour, &f2, 0, 0);
      trailWidth = Extent(dc, trailing, &small).cx;
    }
    if (c->underline) SolidLine(dc, extLeft, box.bottom, extRight + trailWidth, pen, colour);
    return;
  }
  RECT cap, val;
  Split(box, c, false, &cap, &val);
  if (HasCaption(c)) {
    RECT b = cap;
    LOGFONT f = lf;
    DrawLytText(dc, caption ? caption : "", &b, c->format, 100, 1, colour, &f, 0, 0);
  }
  RECT b = val;
  LOGFONT f = lf;
  DrawLytText(dc, value ? value : "", &b, c->format, 100, 1, colour, &f, 0, 0);
  const int capWidth = cap.right - cap.left, valWidth = val.right - val.left;
  const SIZE vs = Extent(dc, value ? value : "", &lf);
  // A value wider than its box counts as the box width, which keeps the trailing text and the
  // underline from moving further right.
  const int textWidth = std::min<int>(vs.cx, valWidth);
  int trailWidth = 0;
  if (trailing) {
    trailWidth = Extent(dc, trailing, &small).cx;
    const int top = box.top + (vs.cy - smallSize.cy);
    const int start = cap.left + capWidth + textWidth;
    // Right-aligned values (DT_RIGHT is 2) end at val.right, so the rectangle reaches trailWidth
    // past it: with an edge at 500 and a width of 30 the trailing text takes 500 to 530. Otherwise
    // it starts directly behind the value.
    const int end = (c->format & 2) ? val.right + trailWidth : start + boxWidth;
    RECT t{start, top, end, top + vs.cy};
    LOGFONT f2 = small;
    DrawLytText(dc, trailing, &t, c->format, 100, 1, colour, &f2, 0, 0);
  }
  if (c->underline) {
    const int valueEnd = (c->format & 2) ? valWidth : textWidth;
    SolidLine(dc, cap.left, cap.bottom, cap.left + capWidth + valueEnd + trailWidth, pen, colour);
  }
}

void CLytRender::DrawBikou(CDC* dc, const LytContent* c, const char* caption, const char* value, int offsetX,
                           int offsetY, int lengthLimit, double scale) {
  const RECT box = GetContentDeviceRect(c, -1, 0, offsetX, offsetY, scale);
  const int height = GetContentFontHeight(c, -1, 0, scale);
  const COLORREF colour = ContentColour(c);
  const int pen = drawMode == 1 ? 1 : c->underline;
  BkMode bk(dc, TRANSPARENT);
  LOGFONT lf;
  RECT cap, val;
  if (!DrawCaptionAndValue(dc, c, box, height, colour, caption, value, &lf, &cap, &val)) return;
  if (c->underline) DrawUnderLine(dc, &cap, std::min<int>(box.right - box.left, lengthLimit), pen, colour);
}

// Follows the two layouts of the drawing methods without drawing: the joined line is measured
// whole, while in the split form the caption counts by its share of the box, not by its text. Box
// 400, N = 30 and a value 90 wide give 120 + 90 = 210.
int CLytRender::GetKingakuWidth(CDC* dc, const LytContent* c, const char* caption, const char* value,
                                double scale) {
  const RECT box = GetContentDeviceRect(c, -1, 0, 0, 0, scale);
  LOGFONT lf;
  MakeContentFont(&lf, c, GetContentFontHeight(c, -1, 0, scale), 0);
  if (c->format & 1) return MyGetTextLength(dc, Joined(c, caption, value).c_str(), &lf);
  return (int)((long long)(box.right - box.left) * CaptionShare(c) / 100) +
         MyGetTextLength(dc, value ? value : "", &lf);
}
