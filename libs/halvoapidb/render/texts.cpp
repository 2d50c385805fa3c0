// Text elements: drawn in a Windows face through the surface, or character by character
// in the stroke kanji font, or as their frame, or as a dot when they would be tiny.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "render/render.h"

#include "model/library.h"
#include "model/text.h"
#include "plat/dc.h"
#include "plat/fonts.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::I16;

// Draws a text element by finding its top-left corner from the anchor, then walking its Shift-JIS
// bytes and moving an origin on by each character's cell and pitch. Text that would be tiny
// becomes a dot, and a frame stands in for it in textMode 1 or while xorDraw is set. Otherwise the
// characters go to the surface in a Windows font or to DrawStrokeGlyph as JIS codes. The selected
// font is kept in the draw parameters between texts, and ReleaseTextFont must run while the same
// device context is in use.
constexpr double kPi = 3.14159265358979323846;

// The symbols that the bytes 0x01, 0x02 and 0x03 stand for: JIS X 0208 codes and their
// Shift-JIS pairs.
constexpr unsigned kSymbolJis[3] = {0x215E, 0x2222, 0x2655};
constexpr char kSymbolSjis[3][2] = {{'\x81', '\x7D'}, {'\x81', '\xA0'}, {'\x83', '\xD3'}};

bool ValidTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Two JIS rows share one lead byte: trail bytes from 0x9F up belong to the even row, lower ones to
// the odd row before it. 0x7F is no trail byte, hence the larger subtraction from 0x80 on. For
// 0x8340, hi becomes 0x13, then 0x26, then 0x25, and lo becomes 0x21, giving 0x2521.
unsigned SjisToJis(unsigned code) {
  unsigned hi = code >> 8, lo = code & 0xFF;
  hi -= hi >= 0xE0 ? 0xB0 : 0x70;
  hi <<= 1;
  if (lo >= 0x9F) {
    lo -= 0x7E;
  } else {
    hi -= 1;
    lo -= lo >= 0x80 ? 0x20 : 0x1F;
  }
  return (hi << 8) | lo;
}

bool NamesStrokeFont(const char* face) {
  static const char* const kNames[] = {"VectorFont", "ベクトル", "ＺＴ ゴシック", "ZT Gothic", ""};
  if (std::strncmp(face, "VectorPF", 8) == 0) return true;
  for (const char* n : kNames)
    if (std::strcmp(face, n) == 0) return true;
  return false;
}

struct Vec {
  double x, y;
};

struct Frame {
  double c, s;
  Vec Turn(double x, double y) const { return {x * c - y * s, x * s + y * c}; }
};

// Selects the wanted font unless the one selected already matches it.
void UseTextFont(QorvRenderState& rs, const LOGFONTA& want) {
  QorvDrawParam* p = rs.p;
  LOGFONTA have;
  std::memcpy(&have, p->logFont, sizeof have);
  if (p->textFont && std::strncmp(p->textFontFace, want.lfFaceName, 32) == 0 && have.lfHeight == want.lfHeight &&
      have.lfWidth == want.lfWidth && have.lfEscapement == want.lfEscapement && have.lfWeight == want.lfWeight &&
      have.lfItalic == want.lfItalic)
    return;
  // Puts the context's earlier font back first, so that the font replaced below is that one and
  // not one made here. If creation then fails, textFont stays 0 and the next text tries again.
  ReleaseTextFont(rs);
  HFONT font = CreateFontIndirect(&want);
  if (!font) return;
  HGDIOBJ replaced = SelectObject(rs.dc, font);
  // The reference holds the font that was replaced, not the new one; ReleaseTextFont selects it
  // again to get the new one back for deletion.
  p->textFont = Register(replaced);
  std::memcpy(p->logFont, &want, sizeof want);
  std::memset(p->textFontFace, 0, sizeof p->textFontFace);
  std::memcpy(p->textFontFace, want.lfFaceName, strnlen(want.lfFaceName, sizeof p->textFontFace - 1));
}

}  // namespace

void ReleaseTextFont(QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  if (!p->textFont) return;
  HGDIOBJ replaced = Ref(p->textFont);
  HGDIOBJ ours = SelectObject(rs.dc, replaced);
  if (ours) DeleteObject(ours);
  Drop(p->textFont);
  p->textFont = 0;
}

void DrawTextElement(QorvRenderState& rs, QorvElemNode*, QorvElement& e, const PenState&) {
  QorvDrawParam* p = rs.p;
  const char* text = (const char*)Ref(qorv_rec::U32(e, QE_TEXT_REF));
  if (!text || !*text || !rs.dc) return;
  const int16_t flags = I16(e, QE_TEXT_FLAGS);
  const int colour = p->colourOverride ? p->overrideColour : I16(e, QE_COLOR);
  SetTextColor(rs.dc, LookupFillColour(rs, qorv_rec::Page(e), colour));

  TextCtx t = TextContext(e, text);
  const double angle = F64(e, QE_TEXT_ANGLE);
  Frame R{std::cos(angle), std::sin(angle)};
  const Size2 ext = TextExtent(t);
  const Size2 shift = TextAlignShift(t, 1);  // the anchor less the top-left anchor
  // The shift is worked out for unturned text, so it is turned by the text's angle before it is
  // taken off the anchor.
  const Vec turned = R.Turn(shift.x, shift.y);
  Vec start{F64(e, QE_TEXT_X) + F64(e, QE_TEXT_OFSX) - turned.x, F64(e, QE_TEXT_Y) + F64(e, QE_TEXT_OFSY) - turned.y};

  // At scale 0.5 an extent of 6 by 2.5 truncates to 3 by 1 pixels and becomes a dot; a width of 8
  // gives 4 and does not.
  if ((int)(p->scale * ext.x) < 4 && (int)(p->scale * ext.y) < 4) {
    FlushStroke(rs);
    p->dashPhase = -1;
    SelectSolidPen(rs, 1);
    const int X = DevX(p, start.x), Y = DevY(p, start.y);
    if (rs.surface) rs.surface->DrawLine(X, Y, X + 1, Y);
    return;
  }
  if (p->textMode == 1 || p->xorDraw) {
    const Vec bl = R.Turn(0, -ext.y), br = R.Turn(ext.x, -ext.y), tr = R.Turn(ext.x, 0);
    const Vec pts[5] = {start, {start.x + bl.x, start.y + bl.y}, {start.x + br.x, start.y + br.y},
                        {start.x + tr.x, start.y + tr.y}, start};
    for (int i = 0; i < 4; ++i) Segment(rs, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
    return;
  }

  // Which font.
  char face[33] = {};
  std::memcpy(face, e.b + QE_TEXT_FONT, 32);
  if (!p->faceName[0]) std::strcpy(p->faceName, "ＭＳ ゴシック");
  bool stroke = NamesStrokeFont(face);
  if (stroke && p->vectorFontSubstitute == 1) {
    std::memset(face, 0, sizeof face);
    std::memcpy(face, p->faceName, 31);
    stroke = false;
  }
  const double height = F64(e, QE_TEXT_HEIGHT), wf = F64(e, QE_TEXT_WFACTOR);
  // Comes after the substitution, so textMode 2 gives strokes even where a face was substituted.
  if (p->textMode == 2) stroke = true;
  // The character width counts as well: at scale 2, height 3 and width factor 1 the height is 6
  // pixels but the width only 3, so strokes are used.
  if (!stroke && ((int)(p->scale * height) < 4 || (int)(p->scale * height * wf * 0.5) < 4)) stroke = true;

  const bool vertical = (flags & 0x20) != 0, half = (flags & 0x80) != 0;
  if (!stroke) {
    const bool at = face[0] == '@';
    if (!WinFontListed(face)) {
      char repl[33] = {};
      std::snprintf(repl, sizeof repl, "%s%.31s", at ? "@" : "", p->faceName);
      std::memcpy(face, repl, sizeof face);
    }
    double fontAngle = angle;
    if (face[0] == '@' && vertical) {
      // Faces with a leading @ have their full-width glyphs lying on their side, so the line is
      // turned a quarter turn clockwise to run down the column. Its top then faces right, which is
      // why the start moves across by the text's width.
      fontAngle = angle - kPi / 2;
      start.x += R.c * ext.x, start.y += R.s * ext.x;
    }
    LOGFONTA want{};
    want.lfHeight = (int)(p->scale * height);
    want.lfWidth = (int)(p->scale * height * wf * 0.5);
    // In tenths of a degree: an angle of 0.5 radians gives 286.
    want.lfEscapement = (int)(fontAngle * 1800 / kPi);
    want.lfWeight = (flags & 0x02) ? 1000 : 0;
    want.lfItalic = (std::fabs(F64(e, QE_TEXT_ANGLE2)) >= 0.0001 || (flags & 0x04)) ? 1 : 0;
    want.lfCharSet = 1;
    want.lfQuality = 1;
    std::memcpy(want.lfFaceName, face, 31);
    UseTextFont(rs, want);
  }

  // Half-width characters of vertical fixed-cell text sit a quarter of the column over.
  Vec halfShift{0, 0};
  if (vertical && half && t.mode != 0 && face[0] != '@') halfShift = R.Turn(ext.x / 4, 0);
  const CodeTable* offsets = Lib().offsets.get();

  Vec origin = start;
  const auto* s = (const unsigned char*)text;
  for (size_t i = 0; s[i];) {
    unsigned code = s[i];
    size_t len = 1;
    bool valid = true;
    if (IsDBCSLeadByte(s[i])) {
      if (!s[i + 1]) break;  // a lead byte last in the text
      code = s[i] * 256u + s[i + 1];
      len = 2;
      // A pair with a bad trail byte is not drawn but still moves the origin on.
      valid = ValidTrail(s[i + 1]);
    }
    unsigned next = 0;
    if (s[i + len]) next = IsDBCSLeadByte(s[i + len]) && s[i + len + 1] ? s[i + len] * 256u + s[i + len + 1] : s[i + len];
    const Size2 cell = CharCellSize(t, code);
    const Size2 pitch = TextPitch(t, code, next);
    const Vec step = vertical ? R.Turn(0, -(pitch.y + cell.y)) : R.Turn(pitch.x + cell.x, 0);
    if (valid) {
      if (!stroke) {
        const char* bytes = (const char*)s + i;
        char full[2];
        int n = (int)len;
        Vec at = origin;
        if (len == 1 && code >= 1 && code <= 3) {
          bytes = kSymbolSjis[code - 1], n = 2;
        } else if (len == 1) {
          at = {origin.x + halfShift.x, origin.y + halfShift.y};
          // Without the half-width flag a single byte is drawn as its full-width pair.
          if (!half) {
            uint16_t f = FullWidthCode((unsigned char)code);
            full[0] = (char)(f >> 8), full[1] = (char)(f & 0xFF);
            bytes = full, n = 2;
          }
        }
        if (rs.surface) rs.surface->WriteText(DevX(p, at.x), DevY(p, at.y), bytes, n);
      } else if (cell.y != 0) {
        unsigned jis;
        Vec at = origin;
        if (len == 2) jis = SjisToJis(code);
        else if (code >= 1 && code <= 3) jis = kSymbolJis[code - 1];
        else {
          jis = SjisToJis(FullWidthCode((unsigned char)code));
          at = {origin.x + halfShift.x, origin.y + halfShift.y};
        }
        double lift = 0;
        if (t.mode == 0 && vertical && len == 1 && offsets) lift = offsets->At(code)[0];
        DrawStrokeGlyph(rs, at.x, at.y, cell.y, cell.x / cell.y, angle, lift, jis);
      }
    }
    origin.x += step.x, origin.y += step.y;
    i += len;
  }
}

}  // namespace qorv::render
