// Text contents: the common text writer, plain and fixed texts, memos, free text frames,
// framed and packed texts, postal codes, the own-company block, the footer, the copy mark.
#include <cstring>
#include <string>

#include "layoutrender/lytrender.h"
#include "plat/crt.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "tirnel3/verttext.h"

namespace {

// Transparent background for the time of one drawing.
class BkMode {
 public:
  // SetBkMode returns the mode it replaces, which the destructor puts back, so an instance has to
  // be a named local that outlives the drawing call.
  BkMode(CDC* dc, int mode) : dc_(*dc), old_(::SetBkMode(dc_, mode)) {}
  ~BkMode() { ::SetBkMode(dc_, old_); }
 private:
  // dc_ stays declared before old_: members are initialised in declaration order, and the
  // initialiser of old_ already uses dc_.
  HDC dc_;
  int old_;
};

// The colour of a colour code of the company settings, black while coloured printing is off.
COLORREF CodeColour(int code) {
  if (GetUserColorId(0) != 1) return RGB(0, 0, 0);
  switch (code) {
    case 1: return RGB(255, 0, 0);
    case 2: return RGB(0, 255, 0);
    case 3: return RGB(0, 0, 255);
    case 4: return RGB(255, 255, 0);
    case 5: return RGB(255, 0, 255);
    case 6: return RGB(0, 255, 255);
    default: return RGB(0, 0, 0);
  }
}

// Maps alignment 2 to DT_CENTER and 3 to DT_RIGHT; other values give DT_LEFT. No single-line or
// vertical-centring bit is set.
int AlignFormat(int align) { return align == 2 ? 1 : align == 3 ? 2 : 0; }

// A printed number: digits with separators, sign, decimal point, yen mark and blanks.
bool IsNumberText(const char* text) {
  // Requiring one digit keeps an empty text or a lone "-" from counting as a number. The order of
  // the characters is not checked, so "03-1234" passes too.
  bool digit = false;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') digit = true;
    else if (c != ' ' && c != ',' && c != '-' && c != '.' && c != '\\') return false;
  }
  return digit;
}

}  // namespace

int CLytRender::DrawLytText(CDC* dc, const char* text, RECT* rect, int format, int sizePercent, int mode,
                            COLORREF colour, LOGFONT* font, int vertical, int fit) {
  if (!text) text = "";
  // The replacement goes into a copy because the tests below still look at the characters of the
  // original text.
  std::string shown = text;
  // With a mark M, "\-1200" becomes "\M1200" (yen mark and minus skipped by text + 2) and "-1200"
  // becomes "M1200".
  if (IsAllNumber(text)) {
    // Negative amounts print with the minus mark of the settings, behind a yen mark too.
    if (text[0] == '\\' && text[1] && crt_atof(text + 1) < 0)
      shown = std::string("\\") + (const char*)minusMark + (text + 2);
    else if (text[0] != '\\' && crt_atof(text) < 0)
      shown = std::string((const char*)minusMark) + (text + 1);
  }
  // A number is never wrapped or cut: too wide for its box at the font's height it is
  // drawn on one line at the largest height at which it fits.
  if (vertical != 1 && mode != 2 && font && rect && IsNumberText(text) &&
      MyGetTextLength(dc, shown.c_str(), font) > rect->right - rect->left) {
    // Taken before lf is changed, since the printer branch clears the flag in the font; otherwise
    // the font's own underline would print along with the ruled one.
    const int underline = font->lfUnderline;
    LOGFONT lf = *font;
    const bool printer = IsMyPrinterDC(dc) != 0;
    lf.lfUnderline = printer ? 0 : (underline != 0);
    DrawNumberFit(dc->m_hDC, shown.c_str(), rect, (UINT)format | DT_SINGLELINE | DT_NOPREFIX, colour, &lf);
    // On paper the underline byte is the pen width of a ruled underline.
    if (printer && underline) DrawUnderLine(dc, rect, rect->right - rect->left, underline, colour);
    // Here the result is 0 instead of a value from DrawText2, and sizePercent, mode and fit have
    // had no part in the size chosen.
    return 0;
  }
  return DrawText2(dc, shown.c_str(), rect, format, sizePercent, mode, colour, font, vertical, fit);
}

void CLytRender::DrawItemText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text,
                              int offsetX, int offsetY, double scale) {
  // Box and font height are derived from the same content, sheet kind, label and scale, so the
  // text keeps its proportion to the box at any zoom.
  RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  LOGFONT lf;
  MakeContentFont(&lf, c, GetContentFontHeight(c, sheetKind, label, scale), c->underline);
  BkMode bk(dc, TRANSPARENT);
  DrawLytText(dc, text, &box, c->format, 100, 1, ContentColour(c), &lf, c->vertical, 0);
}

void CLytRender::DrawMemoText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text,
                              int offsetX, int offsetY, double scale) {
  RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  LOGFONT lf;
  MakeContentFont(&lf, c, GetContentFontHeight(c, sheetKind, label, scale), c->underline);
  BkMode bk(dc, TRANSPARENT);
  // Mode 2 is the difference from DrawItemText: it bypasses the one-line number fitting in
  // DrawLytText, so a memo made up of digits still goes to DrawText2.
  DrawLytText(dc, text, &box, c->format, 100, 2, ContentColour(c), &lf, c->vertical, 0);
}

int CLytRender::DrawFreeText(CDC* dc, int sheetKind, int label, int bkMode, const LytContent* c, const char* text,
                             int lineCount, int offsetX, int offsetY, double scale) {
  RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  LOGFONT lf;
  MakeContentFont(&lf, c, GetContentFontHeight(c, sheetKind, label, scale), c->underline);
  // A bkMode of 2 fills the background behind the characters; other values leave what is already
  // drawn visible.
  BkMode bk(dc, bkMode == 2 ? OPAQUE : TRANSPARENT);
  // A font size of 0 stands for 100.
  const int size = c->fontSize ? c->fontSize : 100;
  // Both branches bypass DrawLytText, so free text gets neither the minus mark of the settings nor
  // the number fitting.
  if (c->vertical == 1)
    return DrawFixMultiTateText(dc, text ? text : "", &box, lineCount, c->format, GetFixTextMode(c->option), size,
                                ContentColour(c), &lf);
  return DrawFixMultiYokoText(dc, text ? text : "", &box, lineCount, c->format, GetFixTextMode(c->option), size,
                              ContentColour(c), &lf);
}

void CLytRender::DrawTextMeasure(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text,
                                 int offsetX, int offsetY, double scale) {
  RECT box = GetContentDeviceRect(c, sheetKind, label, offsetX, offsetY, scale);
  LOGFONT lf;
  MakeContentFont(&lf, c, GetContentFontHeight(c, sheetKind, label, scale), c->underline);
  BkMode bk(dc, TRANSPARENT);
  DrawTextRectSizeRet2(dc, text ? text : "", &box, c->format, 1, ContentColour(c), &lf, c->vertical, 0);
  // The box was passed by pointer, so this keeps the rectangle as the drawing call left it.
  // DrawFrameText reads it straight afterwards.
  lastTextRect = box;
}

void CLytRender::DrawFrameText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text,
                               int offsetX, int offsetY, double scale) {
  // Has to come first: it draws the text and sets lastTextRect, from which the frame is built.
  DrawTextMeasure(dc, sheetKind, label, c, text, offsetX, offsetY, scale);
  RECT r = lastTextRect;
  // A tenth of the size is added on each side: a text of 200 x 40 gets a frame of 240 x 48.
  // Integer division makes the margin 0 below 10 units.
  const int dx = 10 * (r.right - r.left) / 100, dy = 10 * (r.bottom - r.top) / 100;
  r.left -= dx;
  r.right += dx;
  r.top -= dy;
  r.bottom += dy;
  CPen pen(PS_SOLID, IsMyPrinterDC(dc) ? 2 : 1, ContentColour(c));
  // The old pen is kept so it can be selected again before pen is destroyed; GDI does not delete a
  // pen that is still selected.
  HGDIOBJ old = ::SelectObject(*dc, pen);
  ::MoveToEx(*dc, r.left, r.top, nullptr);
  ::LineTo(*dc, r.right, r.top);
  ::LineTo(*dc, r.right, r.bottom);
  ::LineTo(*dc, r.left, r.bottom);
  ::LineTo(*dc, r.left, r.top);
  ::SelectObject(*dc, old);
}

void CLytRender::DrawSplit3Text(CDC* dc, int sheetKind, int label, const LytContent* c, int part,
                                const char* packed, int offsetX, int offsetY, double scale) {
  char parts[3][200];
  Split3text(packed ? packed : "", parts[0], parts[1], parts[2]);
  // Parts count from 0; a number outside 0 to 2 draws nothing.
  if (part < 0 || part > 2) return;
  DrawItemText(dc, sheetKind, label, c, parts[part], offsetX, offsetY, scale);
}

void CLytRender::DrawSplit2Text(CDC* dc, int sheetKind, int label, const LytContent* c, int part,
                                const char* packed, int offsetX, int offsetY, double scale) {
  char parts[2][200];
  Split2text(packed ? packed : "", parts[0], parts[1]);
  if (part < 0 || part > 1) return;
  DrawItemText(dc, sheetKind, label, c, parts[part], offsetX, offsetY, scale);
}

void CLytRender::DrawMail(CDC* dc, int sheetKind, int label, const LytContent* c, const char* code,
                          int offsetX, int offsetY, double scale) {
  // A null code becomes an empty string, and at most 63 bytes are taken.
  const std::string digits(code ? code : "", code ? strnlen(code, 63) : 0);
  // Bits 0x8 to 0x200 each pick one character: three for the start of the code, four for its end.
  // With none set the whole code is drawn.
  const int picks = c->option & 0x3F8;
  if (!picks) {
    std::string text = digits;
    if ((c->option & 4) && !digits.empty()) text = "〒 " + digits;
    DrawItemText(dc, sheetKind, label, c, text.c_str(), offsetX, offsetY, scale);
  } else {
    // One character of the code; of several bits the last in this order wins.
    const int n = (int)digits.size();
    int at = -1;
    if (picks & 0x8) at = 0;
    if (picks & 0x10) at = 1;
    if (picks & 0x20) at = 2;
    // Normally the last four are counted from the end: for "123-4567", 0x40 gives index 8 - 4 + 0
    // = 4, the "4". With designerMail they start at index 4 whatever the length.
    for (int k = 0; k < 4; ++k)
      if (picks & (0x40 << k)) at = designerMail ? 4 + k : n - 4 + k;
    // A code too short for the chosen place draws no character: "123" with 0x40 gives index -1.
    if (at >= 0 && at < n) {
      LytContent one = *c;
      one.format = 37;  // centred on one line
      const char ch[2] = {digits[(size_t)at], 0};
      DrawItemText(dc, sheetKind, label, &one, ch, offsetX, offsetY, scale);
    }
  }
  // Independent of the digits, so the frame appears for an empty code too.
  if (c->option & 0x400) {
    LytContent frame = *c;
    frame.colour = RGB(255, 0, 0);
    frame.lineAttr &= 0xFF;  // an outline
    DrawRect(dc, sheetKind, label, &frame, PS_SOLID, offsetX, offsetY, scale);
  }
}

void CLytRender::DrawJishaInfo(CDC* dc, int sheetKind, int label, const LytContent* c, int companySet,
                               int offsetX, int offsetY, double scale) {
  double cw, ch, ox, oy;
  GetLabelGeometry(sheetKind, label, scale, &cw, &ch, &ox, &oy);
  // An item's box: thousandths of the content's box, in page percent, then device units.
  auto itemBox = [&](int x, int y, int w, int h, double* dw, double* dh) {
    // With c->x 10, c->width 50 and x 200, px is 10 + 200 * 50 / 1000 = 20 percent; for a cw of
    // 1000 that is 200 units from the label's left edge.
    const double px = c->x + x * c->width / 1000, py = c->y + y * c->height / 1000;
    const double pw = w * c->width / 1000, ph = h * c->height / 1000;
    const double left = offsetX + paperRect[3] + cw * px / 100 + ox;
    const double top = offsetY + paperRect[0] + ch * py / 100 + oy;
    *dw = cw * pw / 100;
    *dh = ch * ph / 100;
    // Edges are truncated to whole units, while dw and dh go back unrounded for the font size.
    RECT r;
    r.left = (LONG)left;
    r.top = (LONG)top;
    r.right = (LONG)(left + *dw);
    r.bottom = (LONG)(top + *dh);
    return r;
  };
  CompanyItem fresh[9];
  const CompanyItem* items = fresh;
  // Between BeginCompanyPage and EndCompanyPage the items are kept in the object and reread when
  // the company set changes. Outside a page each call reads the settings into its own array.
  if (companyPage_) {
    if (companyPageSet_ != companySet) {
      ReadCompanyItems(companySet, companyItems_);
      companyPageSet_ = companySet;
    }
    items = companyItems_;
  } else {
    ReadCompanyItems(companySet, fresh);
  }
  double dw, dh;
  // The logo belongs to company set 1 and is drawn before the texts, so they lie on top of it
  // where they overlap.
  if (companySet == 1) {
    const CompanyItem& l = items[kCompanyLogo];
    const RECT logo = itemBox(l.x, l.y, l.w, l.h, &dw, &dh);
    const std::string path = std::string((const char*)GetLayoutDrv()) + "logo.bmp";
    DrawBitmapFile(*dc, &logo, path.c_str(), SRCCOPY);
  }
  BkMode bk(dc, TRANSPARENT);
  for (int item = 0; item <= 7; ++item) {
    const CompanyItem& t = items[item];
    if (!t.text[0]) continue;
    RECT box = itemBox(t.x, t.y, t.w, t.h, &dw, &dh);
    // The size is a percentage of the item's height, or of its width for vertical text: 80 with a
    // dh of 40 gives 32. Weight, italic, underline and strikeout come from the content, face and
    // colour from the item.
    const int size = c->fontSize ? c->fontSize : 100;
    LOGFONT lf;
    MakeLogFont(&lf, t.face[0] ? t.face : nullptr, (int)(size * (c->vertical == 1 ? dw : dh) / 100), 0,
                c->weight, (BYTE)(c->italic != 0), (BYTE)c->underline, (BYTE)(c->strikeOut != 0));
    DrawLytText(dc, t.text, &box, AlignFormat(t.align), 100, 1, CodeColour(t.colour), &lf, c->vertical, 0);
  }
}

void CLytRender::ReadCompanyItems(int companySet, CompanyItem* items) {
  for (int item = 0; item <= kCompanyLogo; ++item) {
    CompanyItem& t = items[item];
    // Emptied before reading, so an item without a face passes nullptr to MakeLogFont. The logo's
    // text stays empty because none is read for it.
    t.face[0] = 0;
    t.text[0] = 0;
    // The settings hold the logo's attributes under number 10; the other items use their own
    // index.
    GetJishaInfoAttrIni(item == kCompanyLogo ? 10 : item, &t.x, &t.y, &t.w, &t.h, &t.align, &t.kind, &t.colour,
                        t.face);
    if (item != kCompanyLogo) GetJishaInfoIni(item, t.text, companySet);
  }
}

void CLytRender::BeginCompanyPage() {
  companyPage_ = true;
  // -1 marks that nothing has been read yet, so the first block on the page loads its items.
  companyPageSet_ = -1;
}

void CLytRender::EndCompanyPage() {
  companyPage_ = false;
  // Forgetting the set makes the next page read the settings again, picking up changes made in
  // between.
  companyPageSet_ = -1;
}

void CLytRender::DrawFooter(CDC* dc, const LytContent* c, int companySet, int offsetX, int offsetY,
                            double scale) {
  int x, y, w, h, align, kind, colour;
  char face[64] = "";
  char text[100];
  GetFooterInfoAttrIni(&x, &y, &w, &h, &align, &kind, &colour, face);
  GetFooterInfoIni(text, companySet);
  // The footer is placed by the content's own box; the footer settings supply alignment, colour
  // and face.
  RECT box = GetContentDeviceRect(c, -1, 0, offsetX, offsetY, scale);
  LOGFONT lf;
  MakeLogFont(&lf, face[0] ? face : nullptr, GetContentFontHeight(c, -1, 0, scale), 0, c->weight,
              (BYTE)(c->italic != 0), (BYTE)c->underline, (BYTE)(c->strikeOut != 0));
  BkMode bk(dc, TRANSPARENT);
  DrawLytText(dc, text, &box, AlignFormat(align), 100, 1, CodeColour(colour), &lf, c->vertical, 0);
}

void CLytRender::DrawHikaeMark(CDC* dc, int offsetX, int offsetY, double scale) {
  // paperRect is ordered top, bottom, right, left.
  const double w = (paperRect[2] - paperRect[3]) * scale;
  const double h = (paperRect[1] - paperRect[0]) * scale;
  // The mark is a square of 5 % of the width, starting at 90 % across and 4 % down: on 1000 x 1400
  // it is 50 units wide at 900, 56 from the paper rectangle's corner.
  const double s = w * 5 / 100;
  RECT box;
  box.left = (LONG)(offsetX + paperRect[3] + w * 90 / 100);
  box.top = (LONG)(offsetY + paperRect[0] + h * 4 / 100);
  // Measured from the already truncated left edge, like the bottom from the top, so both sides
  // come out equal.
  box.right = (LONG)(box.left + s);
  box.bottom = (LONG)(box.top + s);
  LOGFONT lf;
  MakeLogFont(&lf, "ＭＳ 明朝", (int)s, 0, 700, 0, 0, 0);
  BkMode bk(dc, TRANSPARENT);
  DrawLytText(dc, "控", &box, 37, 100, 1, RGB(0, 0, 0), &lf, 0, 0);
}
