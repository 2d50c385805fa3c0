// Texts of a drawing: their outline box, and the characters drawn one by one in a rotated
// Mincho font, single bytes in their full-width forms.
#include <cmath>
#include <cstring>

#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/fonts.h"
#include "rzfrender.h"
#include "plat/cp932.h"

namespace ostrel3 {
using namespace qorv_rec;

namespace {
// The full-width characters of the single bytes: ASCII and half-width katakana; every
// other byte the ideographic space.
constexpr uint16_t kFullWidth[256] = {
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,
};

// Measuring and drawing share this limit, so the box and the drawn characters stop at the same
// byte.
constexpr int kMaxTextBytes = 255;


// Lengths are in drawing units with y pointing up, and theta is in radians, counterclockwise. Rot
// turns an offset from the text's own axes into the drawing's.
struct TextGeometry {
  double H, R, S, theta;
  bool vertical, half;
  double W, E;    // horizontal width; vertical column length
  double cx, cy;  // first character cell corner (drawing units)
  double cosT, sinT;
  void Rot(double x, double y, double* ox, double* oy) const {
    *ox = x * cosT - y * sinT;
    *oy = x * sinT + y * cosT;
  }
};

// Characters (a double-byte pair counting once) and bytes of the text, at most 255 bytes.
void CountText(const char* text, int* chars, int* bytes) {
  *chars = *bytes = 0;
  if (!text) return;
  int i = 0;
  while (i < kMaxTextBytes && text[i]) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A lead byte counts as a pair only when its second byte exists and lies within the limit;
    // otherwise it is a single character. The loop in DrawRzfText makes the same test, and the two
    // must stay alike.
    i += IsDBCSLeadByte(c) && i + 1 < kMaxTextBytes && text[i + 1] ? 2 : 1;
    ++*chars;
  }
  *bytes = i;
}

// Works out the size of the text, then the insertion point's place relative to the centre of the
// first cell, and from both the upper left corner of that cell. Both CalcRzfTextBox and
// DrawRzfText start from this result.
TextGeometry Geometry(const QorvElement& e, const char* text) {
  TextGeometry g{};
  g.H = F64(e, QE_TEXT_HEIGHT);
  g.R = F64(e, QE_TEXT_WFACTOR);
  g.S = F64(e, QE_TEXT_SPACING);
  g.theta = F64(e, QE_TEXT_ANGLE);
  const uint8_t flags = e.b[QE_TEXT_FLAGS];
  g.vertical = flags & 0x20;
  g.half = flags & 0x80;
  g.cosT = std::cos(g.theta);
  g.sinT = std::sin(g.theta);
  int n, bytes;
  CountText(text, &n, &bytes);
  const double RH = g.R * g.H, H = g.H, S = g.S;
  // Spacing lies between characters only, hence the final - S. In half mode a single byte takes
  // half a cell and a pair a whole one: one byte and one pair with RH 2 and S 1 give 2 + 3 - 1 =
  // 4.
  g.W = g.half ? n * S + bytes * (RH / 2) - S : n * (RH + S) - S;
  g.E = n * (H + S) - S;
  double ox = 0, oy = 0;
  const int align = e.b[QE_TEXT_ALIGN];
  if (!g.vertical) {
    const double W = g.W;
    // Values 1 to 3 put the insertion point on the left edge, 4 to 6 in the middle and 7 to 9 on
    // the right edge, each time at the top, middle and bottom. 11 is the centre of a full last
    // cell, and other values the centre of the first. With RH 2, H 2 and W 6, case 7 gives (5, 1),
    // so the first corner lies 6 left of the point.
    switch (align) {
      case 1: ox = -RH / 2, oy = H / 2; break;
      case 2: ox = -RH / 2, oy = 0; break;
      case 3: ox = -RH / 2, oy = -H / 2; break;
      case 4: ox = W / 2 - RH / 2, oy = H / 2; break;
      case 5: ox = W / 2 - RH / 2, oy = 0; break;
      case 6: ox = W / 2 - RH / 2, oy = -H / 2; break;
      case 7: ox = W - RH / 2, oy = H / 2; break;
      case 8: ox = W - RH / 2, oy = 0; break;
      case 9: ox = W - RH / 2, oy = -H / 2; break;
      case 11: ox = W - RH, oy = 0; break;
      default: break;
    }
  } else {
    const double E = g.E;
    // The same scheme for a column, which runs down from the first cell, so E is taken off oy.
    // With H 2 and E 6, case 3 gives oy = -5 and the column starts 6 above the insertion point.
    switch (align) {
      case 1: ox = -RH / 2, oy = H / 2; break;
      case 2: ox = -RH / 2, oy = H / 2 - E / 2; break;
      case 3: ox = -RH / 2, oy = H / 2 - E; break;
      case 4: ox = 0, oy = H / 2; break;
      case 5: ox = 0, oy = H / 2 - E / 2; break;
      case 6: ox = 0, oy = H / 2 - E; break;
      case 7: ox = RH / 2, oy = H / 2; break;
      case 8: ox = RH / 2, oy = H / 2 - E / 2; break;
      case 9: ox = RH / 2, oy = H / 2 - E; break;
      case 11: ox = 0, oy = H - E; break;
      default: break;
    }
  }
  double rx, ry, kx, ky;
  // Both offsets are turned before they are applied, so the text rotates about its insertion
  // point. The second one leads from the centre of the first cell to its upper left corner.
  g.Rot(ox, oy, &rx, &ry);
  g.Rot(-RH / 2, H / 2, &kx, &ky);
  g.cx = F64(e, QE_TEXT_X) + F64(e, QE_TEXT_OFSX) - rx + kx;
  g.cy = F64(e, QE_TEXT_Y) + F64(e, QE_TEXT_OFSY) - ry + ky;
  return g;
}

// Corners run clockwise from the upper left one as the text reads, so joining them in order and
// returning to the first closes the box.
void Corners(const TextGeometry& g, double c[4][2]) {
  const double a = g.vertical ? g.R * g.H : g.W;
  const double b = g.vertical ? g.E : g.H;
  const double local[4][2] = {{0, 0}, {a, 0}, {a, -b}, {0, -b}};
  for (int i = 0; i < 4; ++i) {
    double x, y;
    g.Rot(local[i][0], local[i][1], &x, &y);
    c[i][0] = g.cx + x;
    c[i][1] = g.cy + y;
  }
}
}  // namespace

uint16_t RzfFullWidth(unsigned char c) { return kFullWidth[c]; }

void CalcRzfTextBox(const QorvElement& e, const char* text, double corners[4][2]) {
  Corners(Geometry(e, text), corners);
}

void DrawRzfText(RzfRender& r, const QorvElement& e, const char* text) {
  // The gaps in the characters must not cover lines already drawn. This mode stays set afterwards,
  // while font and text colour are put back at the end.
  SetBkMode(r.dc, TRANSPARENT);
  const TextGeometry g = Geometry(e, text);
  // Too small to read: the outline box.
  if (ToDevice(g.H * r.scale) < 4) {
    double c[4][2];
    Corners(g, c);
    // The box uses the current pen, not the text colour. Corners are taken relative to the
    // drawing's middle because DevX and DevY expect that.
    r.Move(r.DevX(c[0][0] - r.midX), r.DevY(c[0][1] - r.midY));
    for (int i : {1, 2, 3, 0}) r.Line(r.DevX(c[i][0] - r.midX), r.DevY(c[i][1] - r.midY));
    return;
  }
  // Tested only here, since the measuring above accepts null.
  if (!text) return;
  LOGFONTA lf{};
  lf.lfHeight = ToDevice(g.H * r.scale);
  // A font's width is that of an average single-byte character, half of a full-width one. The
  // halving is done on integers: 5 pixels give 2.
  lf.lfWidth = ToDevice(g.R * g.H * r.scale) / 2;
  // GDI takes the angle in tenths of a degree: the factor is 1800 / pi, so a quarter turn gives
  // 900.
  lf.lfEscapement = ToDevice(g.theta * 572.9577951308232);
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lf.lfPitchAndFamily = 0x30;
  std::strcpy(lf.lfFaceName, "ＭＳ 明朝");
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ oldFont = SelectObject(r.dc, font);
  const int index = I16(e, QE_COLOR);
  // Index 0 and values outside the table take the background entry directly, without the contrast
  // rule.
  const COLORREF color = index >= 1 && index <= 256 ? RzfElementColor(r, index) : r.palette[0];
  const COLORREF oldColor = SetTextColor(r.dc, color);

  const double RH = g.R * g.H;
  double fullX, fullY, halfX, halfY, shiftX = 0, shiftY = 0;
  if (g.vertical) {
    g.Rot(0, -(g.H + g.S), &fullX, &fullY);
    halfX = fullX, halfY = fullY;
    // A half-width character in a column is centred in its full cell: the free RH / 2 is split in
    // two, a quarter of RH on each side.
    g.Rot(RH / 4, 0, &shiftX, &shiftY);
  } else {
    g.Rot(RH + g.S, 0, &fullX, &fullY);
    g.Rot(RH / 2 + g.S, 0, &halfX, &halfY);
  }
  // The position is kept in drawing units and converted anew for every character, so truncation to
  // pixels does not add up along the text.
  double x = g.cx - r.midX, y = g.cy - r.midY;
  char two[2];
  for (int i = 0; i < kMaxTextBytes && text[i];) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int dx = r.DevX(x), dy = r.DevY(y);
    if (IsDBCSLeadByte(c) && i + 1 < kMaxTextBytes && text[i + 1]) {
      TextOut(r.dc, dx, dy, text + i, 2);
      i += 2;
      x += fullX, y += fullY;
      continue;
    }
    ++i;
    uint16_t wide = 0;
    // Tested before the half flag, so these three bytes become their marks in half mode too.
    if (c >= 1 && c <= 3) {
      static constexpr uint16_t kMarks[3] = {0x817D, 0x81A0, 0x83D3};  // plus-minus, square, phi
      wide = kMarks[c - 1];
    } else if (!g.half) {
      wide = kFullWidth[c];
    }
    // Zero is left only for ordinary bytes in half mode, as the table has no zero entry. The pair
    // is written lead byte first: 0x8260 becomes 0x82, 0x60.
    if (wide) {
      two[0] = static_cast<char>(wide >> 8);
      two[1] = static_cast<char>(wide & 0xFF);
      TextOut(r.dc, dx, dy, two, 2);
      x += fullX, y += fullY;
    } else {
      TextOut(r.dc, r.DevX(x + shiftX), r.DevY(y + shiftY), reinterpret_cast<const char*>(&c), 1);
      x += halfX, y += halfY;
    }
  }
  // The old font goes back first, because GDI does not delete a font that is still selected.
  SelectObject(r.dc, oldFont);
  DeleteObject(font);
  SetTextColor(r.dc, oldColor);
}

}  // namespace ostrel3
