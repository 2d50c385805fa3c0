// Vertical and fixed multi-line text.
#include "tirnel3/verttext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "tirnel3/fontbmp.h"

namespace {

// Characters drawn turned by 270 degrees (they advance by their width).
bool IsTurned(const unsigned char* c, int len) {
  if (len == 1) {
    switch (c[0]) {
      case 0x28: case 0x29: case 0x2D: case 0xB0: case 0x5B: case 0x5D: case 0x3C: case 0x3E: case 0x7B: case 0x7D:
        return true;
    }
    return false;
  }
  unsigned v = (unsigned)c[0] << 8 | c[1];
  switch (v) {
    case 0x8169: case 0x816A: case 0x815B: case 0x817C: case 0x8175: case 0x8176: case 0x8160: case 0x8183:
    case 0x8184: case 0x8179: case 0x817A: case 0x81E1: case 0x81E2: case 0x816F: case 0x8170:
      return true;
  }
  return false;
}

// The length test matters: the same values can be the second byte of a two-byte character, which
// is no mark.
bool IsVoicedMark(const unsigned char* c, int len) { return len == 1 && (c[0] == 0xDE || c[0] == 0xDF); }

// One step of the character walk. pos is a byte offset, so a Ch is only valid with the very text
// that Chars was given.
struct Ch {
  int pos, len;
  bool turned, mark, cr;  // cr: a carriage return (with its line feed)
};

std::vector<Ch> Chars(const char* text) {
  std::vector<Ch> v;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  size_t n = std::strlen(text);
  for (size_t i = 0; i < n;) {
    // A lead byte that ends the text counts as a single byte, so the terminator is never taken for
    // its second half.
    int len = (IsDBCSLeadByte(s[i]) && i + 1 < n) ? 2 : 1;
    Ch c{(int)i, len, IsTurned(s + i, len), IsVoicedMark(s + i, len), s[i] == '\r'};
    // CR LF becomes one entry of two bytes: "A\r\nB" gives entries at 0, 1 and 3. A line feed
    // without a carriage return stays an ordinary character.
    if (c.cr && i + 1 < n && s[i + 1] == '\n') len = 2, c.len = 2;
    v.push_back(c);
    i += (size_t)len;
  }
  return v;
}

// The upright and the turned fonts of one record, and the character walk.
class Vert {
 public:
  Vert(HDC dc, const LOGFONT& lf, COLORREF colour) : dc_(dc) {
    upright_ = CreateFontIndirect(&lf);
    LOGFONT t = lf;
    // GDI counts these angles in tenths of a degree, so 2700 is 270 degrees and the text runs down
    // the column.
    t.lfEscapement = 2700;
    t.lfOrientation = 2700;
    turned_ = CreateFontIndirect(&t);
    // The upright font stays selected between calls. Width and DrawMark rely on that, so a method
    // that selects the turned font must put the upright one back.
    old_ = SelectObject(dc_, upright_);
    SetTextColor(dc_, colour);
  }
  ~Vert() {
    // The old font goes back first, because GDI does not delete a font that is still selected. The
    // text colour is not restored.
    SelectObject(dc_, old_);
    DeleteObject(upright_);
    DeleteObject(turned_);
  }
  // A copy would delete the same two fonts a second time.
  Vert(const Vert&) = delete;
  Vert& operator=(const Vert&) = delete;

  // The advance of a character (its width when turned, its height when upright; 0 for a
  // voiced mark after an upright character) and its height.
  void Measure(const char* text, const Ch& c, bool afterUpright, int* advance, int* height) {
    if (c.cr) { *advance = 0; *height = 0; return; }
    SIZE s{};
    SelectObject(dc_, c.turned ? turned_ : upright_);
    // GDI measures extents as if the text were not turned, so for a turned character cx is the
    // length down the column and cy the room across it.
    GetTextExtentPoint32(dc_, text + c.pos, c.len, &s);
    SelectObject(dc_, upright_);
    *height = s.cy;
    *advance = c.turned ? s.cx : s.cy;
    if (c.mark && afterUpright) *advance = 0;
  }
  int Width(const char* text, const Ch& c) {
    SIZE s{};
    GetTextExtentPoint32(dc_, text + c.pos, c.len, &s);
    return s.cx;
  }

  // Draws one character at y in the column [left, right). turnedAtRight draws turned
  // characters at the column's right edge instead of centring them.
  void Draw(const char* text, const Ch& c, LONG left, LONG right, LONG y, LONG bottom, bool turnedAtRight = false) {
    if (c.turned) {
      SIZE s{};
      SelectObject(dc_, turned_);
      GetTextExtentPoint32(dc_, text + c.pos, c.len, &s);
      // Turned text extends leftwards from its anchor, so x is the right edge of the glyph. In a
      // column from 0 to 40 with cy 20, x is 30 and the glyph covers 10 to 30.
      LONG x = turnedAtRight ? right : right - ((right - left) - s.cy) / 2;
      UINT a = SetTextAlign(dc_, TA_LEFT | TA_TOP);
      TextOut(dc_, x, y, text + c.pos, c.len);
      SetTextAlign(dc_, a);
      SelectObject(dc_, upright_);
      return;
    }
    RECT r{left, y, right, bottom};
    DrawText(dc_, text + c.pos, c.len, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  void DrawMark(const char* text, const Ch& mark, const Ch& prev, LONG left, LONG right, LONG y) {
    // The mark starts right of the column's middle by 7/20 of the base character's width: in a
    // column from 0 to 40, a width of 20 gives x 27.
    LONG x = (left + right) / 2 + Width(text, prev) * 7 / 20;
    UINT a = SetTextAlign(dc_, TA_LEFT | TA_TOP);
    TextOut(dc_, x, y, text + mark.pos, mark.len);
    SetTextAlign(dc_, a);
  }

 private:
  HDC dc_;
  HFONT upright_ = nullptr, turned_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Draws characters from index i down a column; stop(used, adv, height) says, before a
// character is drawn, whether the column is full; after(used, height) after it is drawn.
// Returns the index of the first character not drawn.
template <typename StopBefore, typename StopAfter>
size_t Column(Vert& v, const char* text, const std::vector<Ch>& cs, size_t i, LONG left, LONG right, LONG top,
              LONG bottom, StopBefore before, StopAfter after, LONG* usedOut = nullptr, bool turnedAtRight = false,
              bool stopAtCr = false, bool* endedAtCr = nullptr) {
  LONG used = 0;
  if (endedAtCr) *endedAtCr = false;
  while (i < cs.size()) {
    const Ch& c = cs[i];
    if (c.cr) {
      // The carriage return is consumed before the stop, so the next column starts behind it.
      // Without stopAtCr it is skipped and takes no room.
      ++i;
      if (stopAtCr) {
        if (endedAtCr) *endedAtCr = true;
        break;
      }
      continue;
    }
    int adv, h;
    // Passing false is right here: a mark that follows an upright character is drawn further down
    // and never reaches this line, so a mark seen here takes the room of a full character.
    v.Measure(text, c, false, &adv, &h);
    if (before(used, adv, h)) break;
    v.Draw(text, c, left, right, top + used, bottom, turnedAtRight);
    // y is kept before used moves on, because the mark belongs beside the character just drawn.
    LONG y = top + used;
    used += adv;
    ++i;
    if (!c.turned && i < cs.size() && cs[i].mark) {
      v.DrawMark(text, cs[i], c, left, right, y);
      ++i;
    }
    if (after(used, h)) break;
  }
  if (usedOut) *usedOut = used;
  return i;
}

// The total advance of a text (voiced marks after upright characters take none).
LONG TotalAdvance(Vert& v, const char* text, const std::vector<Ch>& cs, bool* fits, LONG H) {
  LONG sum = 0;
  if (fits) *fits = true;
  for (size_t i = 0; i < cs.size(); ++i) {
    int adv, h;
    bool afterUpright = i > 0 && !cs[i - 1].turned && !cs[i - 1].mark;
    v.Measure(text, cs[i], afterUpright, &adv, &h);
    sum += adv;
    // Demands a further character height below the text. With H 100 and characters 20 high, three
    // fit (60 + 20 < 100) but four do not (80 + 20 is not below 100).
    if (fits && sum + h >= H) *fits = false;
  }
  return sum;
}

// Resizes the caller's own font record, keeping face and weight, so the new size is still there
// after the drawing functions return. The face is bounded by LF_FACESIZE in case it has no
// terminator.
void Rebuild(LOGFONT* font, int height, bool keepItalic, bool keepUnderline) {
  LOGFONT lf;
  std::string face(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
  MakeLogFont(&lf, face.c_str(), height, 0, font->lfWeight, keepItalic ? font->lfItalic : 0,
              keepUnderline ? font->lfUnderline : 0, 0);
  *font = lf;
}

}  // namespace

int DrawTateText2(CDC* cdc, const char* text0, RECT* box, int oneColumn, COLORREF colour, LOGFONT* font) {
  if (!cdc || !text0 || !box || !font) return 1;
  HDC dc = cdc->m_hDC;
  if (font->lfUnderline != 0) font->lfUnderline = 1;
  char text[152];
  // Offsets in cs refer to this cut copy, so all later measuring and drawing must use text and not
  // text0.
  plat::SjisCopyCut(text, text0, sizeof text);
  Vert v(dc, *font, colour);
  std::vector<Ch> cs = Chars(text);
  LONG H = box->bottom - box->top, W = box->right - box->left;
  int columns = 1;
  // Dry run that only counts columns, up to three. It applies the same half-height rule as
  // halfRuleAfter, so that the drawing below breaks where the count did.
  if (oneColumn != 1) {
    LONG sum = 0;
    columns = 1;
    for (size_t i = 0; i < cs.size(); ++i) {
      int adv, h;
      bool afterUpright = i > 0 && !cs[i - 1].turned && !cs[i - 1].mark;
      v.Measure(text, cs[i], afterUpright, &adv, &h);
      sum += adv;
      // A column is full once less than half a character height is left: with H 100 and characters
      // 30 high, 10 remain after the third, less than 15, and a new column starts. The last
      // character opens none.
      if (H - sum < h / 2 && i + 1 < cs.size()) {
        if (columns == 3) break;
        ++columns;
        sum = 0;
      }
    }
  }
  auto never = [](LONG, int, int) { return false; };
  // Used for every column, but it is the sole limit of the last one: a character is still drawn
  // while used has not passed H, so the last may reach beyond the bottom.
  auto oneRuleBefore = [H](LONG used, int, int) { return used > H; };
  auto noAfter = [](LONG, int) { return false; };
  auto halfRuleAfter = [H](LONG used, int h) { return H - used < h / 2; };
  (void)never;
  if (columns == 1) {
    Column(v, text, cs, 0, box->left, box->right, box->top, box->bottom, oneRuleBefore, noAfter);
  } else if (columns == 2) {
    // Columns run from right to left, so the text starts in the right half and goes on at index i
    // in the left.
    LONG mid = box->left + W / 2;
    size_t i = Column(v, text, cs, 0, mid, box->right, box->top, box->bottom, oneRuleBefore, halfRuleAfter);
    Column(v, text, cs, i, box->left, mid, box->top, box->bottom, oneRuleBefore, noAfter);
  } else {
    // The last column reaches to box->left and takes the rounding rest: a width of 100 gives 33,
    // 33 and 34.
    LONG third = W / 3;
    size_t i = Column(v, text, cs, 0, box->right - third, box->right, box->top, box->bottom, oneRuleBefore,
                      halfRuleAfter);
    i = Column(v, text, cs, i, box->right - 2 * third, box->right - third, box->top, box->bottom, oneRuleBefore,
               halfRuleAfter);
    Column(v, text, cs, i, box->left, box->right - 2 * third, box->top, box->bottom, oneRuleBefore, noAfter);
  }
  return 1;
}

int FitTateFont(CDC* cdc, const char* text0, const RECT* box, LOGFONT* font) {
  if (!cdc || !text0 || !box || !font) return 0;
  char text[152];
  plat::SjisCopyCut(text, text0, sizeof text);
  const LONG H = box->bottom - box->top;
  // A positive H also keeps the division below sound, since it is reached only when length is
  // greater than H.
  if (H <= 0 || !text[0]) return 0;
  std::vector<Ch> cs = Chars(text);
  int changed = 0;
  // Fonts do not scale exactly with their height, so each new size is measured again, at most 64
  // times. Height 40 with H 100 and length 130 goes to 30 first.
  for (int tries = 0; tries < 64; ++tries) {
    LONG length;
    {
      // The inner block frees this pair of fonts before the height changes, as Vert builds its
      // fonts from the record once.
      Vert v(cdc->m_hDC, *font, 0);
      length = TotalAdvance(v, text, cs, nullptr, H);
    }
    const LONG height = font->lfHeight < 0 ? -font->lfHeight : font->lfHeight;
    if (length <= H || height <= 1) break;
    // In proportion first; one unit less when that is not enough.
    LONG next = height * H / length;
    if (next >= height) next = height - 1;
    if (next < 1) next = 1;
    // The sign is kept because GDI reads a negative height as character height and a positive one
    // as cell height. Width 0 lets the font mapper choose a width to match.
    font->lfHeight = font->lfHeight < 0 ? -next : next;
    font->lfWidth = 0;
    changed = 1;
  }
  return changed;
}

RECT TateColumnRect(CDC* cdc, const char* text0, const RECT& box, const LOGFONT& font) {
  // Null input yields this empty rectangle at the box's top left corner.
  RECT r{box.left, box.top, box.left, box.top};
  if (!cdc || !text0) return r;
  char text[152];
  plat::SjisCopyCut(text, text0, sizeof text);
  std::vector<Ch> cs = Chars(text);
  Vert v(cdc->m_hDC, font, 0);
  const LONG H = box.bottom - box.top;
  LONG widest = 0;
  for (const Ch& c : cs) {
    if (c.cr) continue;
    int adv, h;
    v.Measure(text, c, false, &adv, &h);
    // A turned character lies on its side, so its height is what it takes across the column.
    widest = std::max<LONG>(widest, c.turned ? h : v.Width(text, c));
  }
  // Clamped to the range 0 to H, so a text too long for the box, or a box of negative height,
  // never gives a rectangle beyond it.
  const LONG length = std::min(TotalAdvance(v, text, cs, nullptr, H), std::max<LONG>(H, 0));
  const LONG W = box.right - box.left;
  widest = std::min(widest, std::max<LONG>(W, 0));
  r.left = box.left + (W - widest) / 2;
  r.right = r.left + widest;
  r.bottom = box.top + length;
  return r;
}

int DrawSingleTateText(CDC* cdc, const char* text, RECT* box, int, COLORREF colour, LOGFONT* font) {
  if (!cdc || !text || !box || !font) return 1;
  HDC dc = cdc->m_hDC;
  LONG W = box->right - box->left, H = box->bottom - box->top;
  std::vector<Ch> cs = Chars(text);
  int chosen = 0;
  LONG length = 0;
  // Tries the full column width as font height, then a tenth less each time: a width of 40 gives
  // 40, 36, 32 and so on down to 4. The first size that fits wins.
  for (int f = 10; f >= 1; --f) {
    Rebuild(font, std::max<LONG>(1, W * f / 10), false, false);
    Vert v(dc, *font, colour);
    bool fits;
    LONG L = TotalAdvance(v, text, cs, &fits, H);
    if (fits) {
      chosen = f;
      length = L;
      break;
    }
  }
  if (!chosen) {
    // Not even a tenth of the width fits: the smallest size, from the top.
    Rebuild(font, std::max<LONG>(1, W / 10), false, false);
    length = H;
  }
  RECT r = *box;
  // Centres the text vertically: H 200 and length 120 move the top down by 40. The size that did
  // not fit has length H and so no shift.
  r.top += std::max<LONG>(0, (H - length) / 2);
  return DrawTateText2(cdc, text, &r, 1, colour, font);
}

int DrawMaltiTateText(CDC* cdc, const char* text, RECT* box, int n, COLORREF colour, LOGFONT* font) {
  // More than five columns is refused without drawing, yet the result is 1 as on success.
  if (!cdc || !text || !box || !font || n > 5) return 1;
  if (n < 1) n = 1;
  HDC dc = cdc->m_hDC;
  LONG W = box->right - box->left, H = box->bottom - box->top;
  std::vector<Ch> cs = Chars(text);
  std::vector<std::string> cols;
  int k = n;
  // Each round lays the whole text out afresh with k columns and a font as high as a column is
  // wide; more columns mean smaller characters, until everything is placed.
  for (; k <= 5; ++k) {
    Rebuild(font, std::max<LONG>(1, W / k), false, false);
    Vert v(dc, *font, colour);
    cols.assign(1, std::string());
    LONG sum = 0;
    bool placed = true;
    for (size_t i = 0; i < cs.size(); ++i) {
      const Ch& c = cs[i];
      int adv, h;
      bool afterUpright = i > 0 && !cs[i - 1].turned && !cs[i - 1].mark;
      v.Measure(text, c, afterUpright, &adv, &h);
      // A character may overhang by less than a fifth of its height: with H 100 and characters 20
      // high, one is taken at sum 80 (96 < 100) but not at 84. A column also holds at most 99
      // bytes.
      bool full = !(sum + adv - h / 5 < H) || cols.back().size() + (size_t)c.len > 99;
      // An empty column takes its character even when it is too tall; otherwise the layout would
      // open empty columns without getting on.
      if (full && !cols.back().empty()) {
        if ((int)cols.size() == k) { placed = false; break; }
        cols.emplace_back();
        sum = 0;
      }
      cols.back().append(text + c.pos, (size_t)c.len);
      sum += adv;
    }
    if (placed) break;
  }
  if (k > 5) k = 5;  // five columns are not enough: what fits in five is drawn
  LONG c = W / k;
  Rebuild(font, std::max<LONG>(1, c), false, false);
  if (cols.size() == 1) {
    RECT r{box->left + (W - c) / 2, box->top, box->left + (W - c) / 2 + c, box->bottom};
    DrawTateText2(cdc, cols[0].c_str(), &r, 1, colour, font);
  } else if (cols.size() == 2) {
    // Each of the two columns is centred in its own half: with W 100 and c 25 the right one covers
    // 62 to 87 and the left one 12 to 37.
    LONG half = W / 2;
    RECT right{box->left + half + (half - c) / 2, box->top, 0, box->bottom};
    right.right = right.left + c;
    RECT left{box->left + (half - c) / 2, box->top, 0, box->bottom};
    left.right = left.left + c;
    DrawTateText2(cdc, cols[0].c_str(), &right, 1, colour, font);
    DrawTateText2(cdc, cols[1].c_str(), &left, 1, colour, font);
  } else {
    // Three or more columns are set side by side from the right edge; columns left unused stay
    // blank at the left.
    for (size_t j = 0; j < cols.size(); ++j) {
      RECT r{box->right - (LONG)(j + 1) * c, box->top, box->right - (LONG)j * c, box->bottom};
      DrawTateText2(cdc, cols[j].c_str(), &r, 1, colour, font);
    }
  }
  return 1;
}

int DrawFixMultiTateText(CDC* cdc, const char* text, RECT* box, int n, int, int m, int p, COLORREF colour,
                         LOGFONT* font) {
  if (!cdc || !text || !box || !font || n < 1) return 1;
  HDC dc = cdc->m_hDC;
  LONG W = box->right - box->left;
  LONG c = W / n;
  // Read before Rebuild clears it, since the underline is drawn by hand as a line beside each
  // column.
  int underline = font->lfUnderline;
  Rebuild(font, std::max<LONG>(1, p * c / 100), true, false);
  Vert v(dc, *font, colour);
  std::vector<Ch> cs = Chars(text);
  unsigned char marker[3] = {0, 0, 0};
  if (m == 1) marker[0] = 0x87, marker[1] = 0x40;       // "①"
  else if (m != 0) marker[0] = 0x81, marker[1] = 0x45;  // "・"
  LONG textTop = box->top;
  if (m != 0) {
    SIZE s{};
    GetTextExtentPoint32(dc, (const char*)marker, 2, &s);
    // Room for the marker is kept at the top of every column, also those that show none, so that
    // all columns start level.
    textTop += s.cy;
  }
  LONG avail = box->bottom - textTop;
  size_t i = 0;
  bool prevCr = false;
  for (int j = 0; j < n && i < cs.size(); ++j) {
    LONG right = box->right - j * c, left = right - c;
    // A marker stands only where a paragraph starts: in the first column and after one that ended
    // at a carriage return, not where a full column merely runs on.
    if (m != 0 && ((j == 0 && !cs.empty()) || prevCr)) {
      UINT a = SetTextAlign(dc, TA_LEFT | TA_TOP);
      TextOut(dc, left, box->top, (const char*)marker, 2);
      SetTextAlign(dc, a);
      // The next number is the next character code, so 0x40 is followed by 0x41.
      if (m == 1) marker[1]++;
    }
    LONG used = 0;
    bool endedAtCr = false;
    // Stricter than the rules of DrawTateText2: a character that would pass the bottom is left for
    // the next column.
    auto before = [avail](LONG u, int adv, int) { return u + adv > avail; };
    auto after = [](LONG, int) { return false; };
    i = Column(v, text, cs, i, left, right, textTop, box->bottom, before, after, &used, true, true, &endedAtCr);
    prevCr = endedAtCr;
    if (underline == 1 && used > 0) {
      // The line is a twenty-fifth of the column wide and as far from its right edge: c 50 gives
      // 2. Below 25 the width is 0, which GDI draws as one pixel.
      int pw = (int)(c / 25);
      HPEN pen = CreatePen(PS_SOLID, pw, colour);
      HGDIOBJ old = SelectObject(dc, pen);
      MoveToEx(dc, right - c / 25, textTop, nullptr);
      LineTo(dc, right - c / 25, textTop + used);
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  }
  return 1;
}

int DrawFixMultiYokoText(CDC* cdc, const char* text, RECT* box, int n, int flags, int m, int p, COLORREF colour,
                         LOGFONT* font) {
  if (!cdc || !text || !box || !font || n < 1) return 1;
  HDC dc = cdc->m_hDC;
  LONG H = box->bottom - box->top;
  LONG h = H / n;
  Rebuild(font, std::max<LONG>(1, p * h / 100), true, true);
  HFONT f = CreateFontIndirect(font);
  // Markers get their own font without the underline, which would otherwise run beneath them too.
  LOGFONT plain = *font;
  plain.lfUnderline = 0;
  HFONT fm = CreateFontIndirect(&plain);
  HGDIOBJ old = SelectObject(dc, f);
  SetTextColor(dc, colour);
  LONG textLeft = box->left;
  const char* dot = "\x81\x45";  // "・"
  if (m != 0) {
    SIZE s{};
    // Stands in for the "%2d." marker, so the indent is the same for each number.
    if (m == 1) GetTextExtentPoint32(dc, "  .", 3, &s);
    else GetTextExtentPoint32(dc, dot, 2, &s);
    textLeft += s.cx;
  }
  LONG textW = box->right - textLeft;
  size_t len = std::strlen(text), i = 0;
  int counter = 1;
  bool prevCr = false;
  for (int line = 0; line < n && i < len; ++line) {
    RECT r{textLeft, box->top + line * h, box->right, box->top + (line + 1) * h};
    if (m != 0 && ((line == 0 && len > 0) || prevCr)) {
      char mk[16];
      if (m == 1) std::snprintf(mk, sizeof mk, "%2d.", counter++);
      else std::strcpy(mk, dot);
      RECT mr{box->left, r.top, box->right, r.bottom};
      SelectObject(dc, fm);
      DrawText(dc, mk, -1, &mr, DT_VCENTER);
      // The text font must be back before the loop below measures with it.
      SelectObject(dc, f);
    }
    size_t start = i;
    prevCr = false;
    std::string lineText;
    while (i < len) {
      if (text[i] == '\r') {
        ++i;
        if (i < len && text[i] == '\n') ++i;
        // Makes the next line start with a marker. A line that ends by wrapping leaves this false
        // and its continuation gets only the indent.
        prevCr = true;
        break;
      }
      int b = (IsDBCSLeadByte((unsigned char)text[i]) && i + 1 < len) ? 2 : 1;
      SIZE s{};
      // Measures the whole line up to and including the new character instead of adding up single
      // widths.
      GetTextExtentPoint32(dc, text + start, (int)(i - start) + b, &s);
      // The first character of a line is taken even when too wide, so each line makes progress.
      if (s.cx > textW && i > start) break;
      lineText.append(text + i, (size_t)b);
      i += (size_t)b;
    }
    DrawText(dc, lineText.c_str(), (int)lineText.size(), &r, (UINT)flags | DT_VCENTER);
  }
  SelectObject(dc, old);
  DeleteObject(f);
  DeleteObject(fm);
  return 1;
}

// Puts a line feed behind each character, in place. The caller's buffer must have room for up to
// twice the text plus the terminator: "AB" becomes "A\nB\n" and needs 5 bytes.
char* FormatTateText(char* text) {
  if (!text) return text;
  std::string out;
  size_t n = std::strlen(text);
  for (size_t i = 0; i < n;) {
    size_t b = (IsDBCSLeadByte((unsigned char)text[i]) && i + 1 < n) ? 2 : 1;
    out.append(text + i, b);
    out += '\n';
    i += b;
  }
  std::memcpy(text, out.c_str(), out.size() + 1);
  return text;
}
