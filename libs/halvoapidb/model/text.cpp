/*
 * Measures text elements and answers the exported font and dictionary queries. Dictionary files
 * are read into the library's list, and an element's fields are gathered into a TextCtx that names
 * its dictionaries by position in that list. Cell size and pitch per character feed the extent;
 * the alignment offset and the four-corner frame are built on that. Dictionary lookups call
 * EnsureTextData before they read the list, and a dictionary index holds only until the list is
 * loaded again. QorvDicFunction reaches the same measuring code through a numbered parameter
 * block.
 */
#include "model/text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "model/library.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "model/boundary.h"
#include "plat/cp932.h"

namespace qorv {

using namespace qorv_rec;

namespace {
// Both the loaders and Metric check codes against this bound, so no code outside the tables is
// looked up.
constexpr int kCodes = (int)CodeTable::kCodes;
constexpr int kMaxDicts = 100;
const double kNoOffset[1] = {0};

// Full-width forms of 0x21-0x7E.
const uint16_t kAsciiFull[94] = {
    0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C,
    0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258, 0x8146,
    0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273,
    0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165, 0x8281,
    0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E,
    0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F,
    0x8162, 0x8170, 0x8150};
// Full-width forms of the half-width katakana 0xA1-0xDF.
const uint16_t kKanaFull[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385,
    0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352,
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384,
    0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

// This range does not overlap the CP932 lead bytes, so such a byte is a complete character.
bool IsKana(unsigned c) { return c >= 0xA1 && c <= 0xDF; }

// Text of a reference in a record that reaches the library without its drawing: a loose
// reference of this copy, or one of the drawing the reference belongs to.
const char* RefText(QorvRef r) {
  // An unresolved reference reads as empty text, so callers need no null check.
  void* p = Resolve(r, nullptr);
  return p ? (const char*)p : "";
}

// Next character of s at i: its code and byte length (0 at the end).
unsigned NextChar(const char* s, size_t i, int* len) {
  unsigned char b = (unsigned char)s[i];
  // The length, not the code, tells callers that the text has ended.
  if (!b) {
    *len = 0;
    return 0;
  }
  // A lead byte right before the terminator counts as a single byte; taking two would carry the
  // walk past the end of the string.
  if (IsDBCSLeadByte(b) && s[i + 1]) {
    *len = 2;
    // The lead byte becomes the high half: 0x82 followed by 0xA0 gives 0x82A0.
    return b * 256u + (unsigned char)s[i + 1];
  }
  *len = 1;
  return b;
}

// Gives the row of a character, or null for index -1, an index past the list or a code past the
// tables. Each caller has its own fallback for null.
const double* Metric(int dict, unsigned code) {
  EnsureTextData();
  const auto& d = Lib().dicts;
  if (dict < 0 || dict >= (int)d.size() || code >= (unsigned)kCodes) return nullptr;
  return d[dict].metrics.At(code);
}

// The dictionary whose record a character uses, or -1.
int DictFor(const TextCtx& t, unsigned code) {
  if (code > 0xFF) return t.d1;
  // Half-width katakana and the space prefer the kind 1 dictionary and fall back to kind 0. The
  // other characters have no fallback: if theirs is missing, the result is -1 and Metric returns
  // null.
  if (IsKana(code) || code == 0x20) return t.d1 >= 0 ? t.d1 : t.d0;
  return t.d0;
}

// Slot 5 has two readings. From 100 up, the excess over 100 is the gap; below 100 it is a height,
// of which 30% is gap here and 70% is cell in VerticalCellHeight. With h = 10 and m[3] = 20, a
// value of 40 gives a gap of 6 and a cell of 14, while 110 gives a gap of 5 and a cell of 10.
double VerticalAdvance(const TextCtx& t, unsigned code) {
  const double* m = Metric(DictFor(t, code), code);
  if (!m) return 0;
  double k = t.h / m[3];
  return m[5] >= 100 ? k * (m[5] - 100) : m[5] * k * 0.3;
}

// Must split slot 5 at the same threshold as VerticalAdvance, or cell and gap no longer add up.
double VerticalCellHeight(const TextCtx& t, unsigned code) {
  const double* m = Metric(DictFor(t, code), code);
  if (!m) return t.h;
  return m[5] >= 100 ? t.h : m[5] * (t.h / m[3]) * 0.7;
}

// Cuts a fixed-column field. A line that ends early gives a shorter or empty string, never a read
// past its terminator.
std::string Field(const char* line, size_t from, size_t n) {
  size_t len = std::strlen(line);
  if (from >= len) return std::string();
  return std::string(line + from, std::min(n, len - from));
}

void StripBreak(char* s) {
  if (char* p = std::strpbrk(s, "\r\n")) *p = 0;
}

// Reads kind, code, name and long name from the first four lines, then one character per line. The
// dictionary joins the list only after the whole file is read, so a failure leaves no partial
// entry.
void LoadDictionaryFile(Library& L, const std::string& path) {
  FILE* f = plat::fopen(path.c_str(), "r");
  if (!f) return;
  char line[260];
  char head[4][260] = {};
  int got = 0;
  while (got < 4 && std::fgets(line, sizeof line, f)) {
    StripBreak(line);
    std::strcpy(head[got++], line);
  }
  // The strcpy calls further down rely on these lengths. The first line is only parsed as a
  // number, so the check starts at 1.
  const size_t limits[4] = {259, 4, 31, 31};
  bool ok = got == 4;
  for (int i = 1; ok && i < 4; ++i) ok = std::strlen(head[i]) <= limits[i];
  if (!ok) {
    std::fclose(f);
    return;
  }
  Dictionary d{};
  while (std::fgets(line, sizeof line, f)) {
    StripBreak(line);
    if (line[0] == ';') continue;
    long code = crt_atol(Field(line, 0, 10).c_str());
    if (code < 0 || code >= kCodes) continue;  // the tables have no room for it
    // A code listed twice reuses its row, so the later line wins.
    double* m = d.metrics.Set((unsigned)code);
    if (!m) {  // no memory for the dictionary: it is left out
      std::fclose(f);
      return;
    }
    // Field k starts at column 10 + 20k and goes to slot k + 1; the last one, k = 4, covers
    // columns 90 to 109.
    for (int k = 0; k < 5; ++k) m[k + 1] = crt_atof(Field(line, 10 + 20 * k, 20).c_str());
  }
  std::fclose(f);
  d.kind = crt_atoi(head[0]);
  std::strcpy(d.code, head[1]);
  std::strcpy(d.name, head[2]);
  std::strcpy(d.longName, head[3]);
  try {
    // If the list cannot grow, the exception stops here and the dictionary is left out; those
    // already loaded stay.
    L.dicts.push_back(std::move(d));
  } catch (...) {
  }
}
}  // namespace


// The range tests keep the indexes within 0 to 93 and 0 to 62, the sizes of the two tables.
uint16_t FullWidthCode(unsigned char b) {
  if (b >= 0x21 && b <= 0x7E) return kAsciiFull[b - 0x21];
  if (b >= 0xA1 && b <= 0xDF) return kKanaFull[b - 0xA1];
  return 0x8140;
}

// Swaps the halves, so 0x8140 becomes 0x4081; stored on a little-endian machine, the lead byte
// then comes first in memory.
uint16_t FullWidthCodeLow(unsigned char b) {
  uint16_t c = FullWidthCode(b);
  return (uint16_t)((c >> 8) | (c << 8));
}

// Blocks are allocated on first use. The caller must have checked the code against kCodes, and
// gets null when memory runs out.
double* CodeTable::Set(unsigned code) {
  std::unique_ptr<double[]>& b = blocks_[code / kBlock];
  if (!b) {
    b.reset(new (std::nothrow) double[kBlock * width_]);
    if (!b) return nullptr;
    // The whole block is filled with defaults, so codes the file never lists still have a defined
    // row beside the listed ones.
    for (unsigned c = 0; c < kBlock; ++c) std::memcpy(&b[c * width_], defaults_, sizeof(double) * width_);
  }
  return &b[(code % kBlock) * width_];
}

// Makes pointers from NthOfKind and the indexes held in any TextCtx stale.
void FreeDictionaries(Library& L) {
  L.dicts.clear();
  L.offsets.reset();
}

// Replaces whatever was loaded before. If the offset table cannot be allocated, the dictionaries
// are still read and only the shifts are missing.
void LoadDictionaries(Library& L) {
  FreeDictionaries(L);
  L.offsets.reset(new (std::nothrow) CodeTable(1, kNoOffset));
  std::string cfg = L.folder + "CFG\\";
  // The underscore in the pattern keeps vdicoffset.dat out of this loop. The order of the listing
  // becomes the dictionary index.
  for (const plat::FileInfo& fi : plat::ListFiles(cfg + "vdic_*.dat")) {
    if (fi.isDir) continue;
    // The limit counts loaded dictionaries, so files that were refused do not use up places.
    if ((int)L.dicts.size() >= kMaxDicts) break;
    LoadDictionaryFile(L, cfg + fi.name);
  }
  FILE* f = L.offsets ? plat::fopen((cfg + "vdicoffset.dat").c_str(), "r") : nullptr;
  if (!f) return;
  char line[260];
  while (std::fgets(line, sizeof line, f)) {
    StripBreak(line);
    long code = crt_atol(line);
    if (code <= 0 || code >= kCodes) continue;
    // The shift is read from column 30 on and stored without its sign, so -12.5 is kept as 12.5.
    double* v = L.offsets->Set((unsigned)code);
    if (!v) break;  // no memory for more: the shifts read so far stay
    *v = std::fabs(crt_atof(Field(line, 30, 259).c_str()));
  }
  std::fclose(f);
}

// Compares only as many bytes as the dictionary's own code has, so code "AB" also matches "ABCD".
// The first match in load order wins, which matters when one code is a prefix of another.
int FindDictionary(int kind, const char* codeBytes) {
  EnsureTextData();
  const auto& d = Lib().dicts;
  for (size_t i = 0; i < d.size(); ++i) {
    if (d[i].kind != kind) continue;
    size_t n = std::strlen(d[i].code);
    if (std::strncmp(d[i].code, codeBytes, n) == 0) return (int)i;
  }
  return -1;
}

// The "VectorPF" prefix, compared with its case, selects dictionary metrics whatever the flags
// say. For other faces bit 0x80 decides between modes 1 and 2.
int FontModeOf(const QorvElement& e) {
  if (std::memcmp(e.b + QE_TEXT_FONT, "VectorPF", 8) == 0) return 0;
  return (I16(e, QE_TEXT_FLAGS) & 0x80) ? 1 : 2;
}

// Keeps the text pointer without copying it, so the string must outlive the context.
TextCtx TextContext(const QorvElement& e, const char* text) {
  TextCtx t;
  t.text = text ? text : "";
  t.mode = FontModeOf(e);
  if (t.mode == 0) {
    // The two codes sit at bytes 9 to 12 and 14 to 17 of the font field. The fifth, zero byte of
    // each buffer ends the string for FindDictionary.
    char c0[5] = {}, c1[5] = {};
    std::memcpy(c0, e.b + QE_TEXT_FONT + 9, 4);
    std::memcpy(c1, e.b + QE_TEXT_FONT + 14, 4);
    t.d0 = FindDictionary(0, c0);
    t.d1 = FindDictionary(1, c1);
  }
  t.h = F64(e, QE_TEXT_HEIGHT);
  t.w = F64(e, QE_TEXT_WFACTOR);
  t.spacing = F64(e, QE_TEXT_SPACING);
  int16_t flags = I16(e, QE_TEXT_FLAGS);
  t.vertical = (flags & 0x20) != 0;
  t.halfFlag = (flags & 0x80) != 0;
  t.atFace = e.b[QE_TEXT_FONT] == '@';
  t.align = e.b[QE_TEXT_ALIGN];
  return t;
}

// Font units are scaled by h / m[3]: with h = 5, w = 0.8, m[3] = 20 and m[1] = 16 the width is
// 3.2. Without metrics the character takes w * h.
double CharWidth(const TextCtx& t, unsigned code) {
  const double* m = Metric(DictFor(t, code), code);
  if (!m) return t.w * t.h;
  return t.w * (t.h / m[3]) * m[1];
}

// Each side is scaled by its own dictionary, as the two characters may come from different ones.
// With h = 5, w = 1, both m[3] = 20, m1[2] = 2 and m2[0] = 1, the gap is 0.5 + 0.25 = 0.75. If
// either row is missing the gap is 0.
double PairSpacing(const TextCtx& t, unsigned c1, unsigned c2) {
  const double* m1 = Metric(DictFor(t, c1), c1);
  const double* m2 = Metric(DictFor(t, c2), c2);
  if (!m1 || !m2) return 0;
  return (t.h / m1[3]) * m1[2] * t.w + t.w * (t.h / m2[3]) * m2[0];
}

Size2 CharCellSize(const TextCtx& t, unsigned code) {
  bool dbl = code > 0xFF;
  switch (t.mode) {
    case 0:
      if (!t.vertical) return {CharWidth(t, code), t.h};
      return {t.w * t.h, VerticalCellHeight(t, code)};
    case 1:
      // A vertical '@' face has the width factor applied to the cell's height instead. With h = 10
      // and w = 0.8 a double-byte cell is 10 by 8 and a single-byte one 5 by 4.
      if (t.atFace && t.vertical) return dbl ? Size2{t.h, t.w * t.h} : Size2{t.h / 2, t.w * t.h / 2};
      return dbl ? Size2{t.w * t.h, t.h} : Size2{t.w * t.h / 2, t.h};
    // Also taken for any other mode number, which sub-function 14 can pass in; single and double
    // bytes then share one cell size.
    default: return {t.w * t.h, t.h};
  }
}

// Returns only the gap after a character, not its cell, so callers add CharCellSize themselves.
// The next character matters only for horizontal dictionary text.
Size2 TextPitch(const TextCtx& t, unsigned code, unsigned next) {
  if (t.mode == 0) return t.vertical ? Size2{0, VerticalAdvance(t, code)} : Size2{PairSpacing(t, code, next), 0};
  return t.vertical ? Size2{0, t.spacing} : Size2{t.spacing, 0};
}

// Adds cells along the writing direction and takes the largest across it. Gaps count only between
// characters: three characters in mode 2 with h = 10, w = 1 and spacing 2 give 34 by 10. Empty
// text gives 0 by 0.
Size2 TextExtent(const TextCtx& t) {
  double W = 0, H = 0;
  size_t i = 0;
  int len;
  unsigned c = NextChar(t.text, i, &len);
  while (len) {
    int nlen;
    unsigned next = NextChar(t.text, i + len, &nlen);
    Size2 cell = CharCellSize(t, c);
    if (!t.vertical) {
      W += cell.x;
      H = std::fmax(H, cell.y);
      if (nlen) W += TextPitch(t, c, next).x;
    } else {
      H += cell.y;
      // In mode 1 a single-byte cell is half as wide, but a vertical column still needs the full
      // width.
      double cw = (t.mode == 1 && c <= 0xFF) ? cell.x * 2 : cell.x;
      W = std::fmax(W, cw);
      // The gap loses its sign here, unlike in horizontal text: a spacing of -2 shortens a row but
      // lengthens a column.
      if (nlen) H += std::fabs(TextPitch(t, c, next).y);
    }
    i += len;
    c = next;
    len = nlen;
  }
  return {W, H};
}

namespace {
// Distance from the text's lower left corner to its anchor, before rotation. Values 1 to 9 run
// left, middle, right in threes, each from top to bottom. Of the rest, 11 anchors on the last
// character and the others on the first.
Size2 OffsetFor(const TextCtx& t, int align) {
  Size2 ext = TextExtent(t);
  double W = ext.x, H = ext.y;
  switch (align) {
    case 1: return {0, H};
    case 2: return {0, H / 2};
    case 3: return {0, 0};
    case 4: return {W / 2, H};
    case 5: return {W / 2, H / 2};
    case 6: return {W / 2, 0};
    case 7: return {W, H};
    case 8: return {W, H / 2};
    case 9: return {W, 0};
    default: break;
  }
  int len;
  unsigned first = NextChar(t.text, 0, &len);
  if (!len) return {0, 0};
  // A half-width cell is already half a full one, so its whole width puts the anchor as far from
  // the edge as for a double-byte character: 5 in both cases with h = 10 and w = 1.
  auto wholeCell = [&](unsigned c) { return t.mode == 1 && t.halfFlag && c <= 0xFF; };
  if (align == 11) {
    unsigned last = first;
    size_t i = 0;
    while (len) {
      last = NextChar(t.text, i, &len);
      i += len;
      int nl;
      NextChar(t.text, i, &nl);
      // Stops while last still holds a real character; one more round would replace it with the
      // terminator's 0.
      if (!nl) break;
    }
    Size2 cell = CharCellSize(t, last);
    if (t.vertical) return {W / 2, cell.y / 2};
    return {W - (wholeCell(last) ? cell.x : cell.x / 2), H / 2};
  }
  Size2 cell = CharCellSize(t, first);
  // Vertical text starts at the top, so the first character's centre is measured down from H; for
  // the last one it is measured up from 0.
  if (t.vertical) return {W / 2, H - cell.y / 2};
  return {wholeCell(first) ? cell.x : cell.x / 2, H / 2};
}
}  // namespace

Size2 TextAlignOffset(const TextCtx& t) { return OffsetFor(t, t.align); }

// How far the text would move, in its own unrotated axes, if the alignment changed while the
// anchor stayed. From 9 to 3 the shift is {W, 0}.
Size2 TextAlignShift(const TextCtx& t, int align) {
  Size2 own = OffsetFor(t, t.align), other = OffsetFor(t, align);
  return {own.x - other.x, own.y - other.y};
}

void TextFrame(const TextCtx& t, const QorvElement& e, uint8_t out[96]) {
  Size2 ext = TextExtent(t), off = TextAlignOffset(t);
  double a = F64(e, QE_TEXT_ANGLE), c = std::cos(a), s = std::sin(a);
  // The offset is rotated with the text before it is subtracted. At angle 0, position (100, 50),
  // no extra offset, alignment 5 and a 40 by 10 text, the origin is (80, 45).
  double ox = F64(e, QE_TEXT_X) + F64(e, QE_TEXT_OFSX) - (off.x * c - off.y * s);
  double oy = F64(e, QE_TEXT_Y) + F64(e, QE_TEXT_OFSY) - (off.x * s + off.y * c);
  double W = ext.x, H = ext.y;
  double pts[4][2] = {{ox - H * s, oy + H * c},
                      {ox, oy},
                      {ox + W * c, oy + W * s},
                      {ox + W * c - H * s, oy + W * s + H * c}};
  // Corners go out as top left, bottom left, bottom right, top right, 24 bytes apart; the last 8
  // bytes of each stay zero.
  std::memset(out, 0, 96);
  for (int i = 0; i < 4; ++i) {
    std::memcpy(out + 24 * i, &pts[i][0], 8);
    std::memcpy(out + 24 * i + 8, &pts[i][1], 8);
  }
}

}  // namespace qorv

using namespace qorv;

extern "C" int QorvGetFontNum(int kind) try {
  EnsureTextData();
  Library& L = Lib();
  auto count = [&](int k) {
    int n = 0;
    for (const Dictionary& d : L.dicts) n += d.kind == k;
    return n;
  };
  // Kinds 3 to 5 answer 0 or 1 rather than a count: any of the three stroke fonts, the second or
  // third, and the third alone.
  bool f1 = !L.strokeFont[0].empty(), f2 = !L.strokeFont[1].empty(), f3 = !L.strokeFont[2].empty();
  switch (kind) {
    case 0: return (int)WinFonts().size();
    case 1: return count(0);
    case 2: return count(1);
    case 3: return f1 || f2 || f3;
    case 4: return f2 || f3;
    case 5: return f3;
    default: return 0;
  }
} QORV_EXPORT_FAILS

namespace {
// The index counts only dictionaries of the given kind. The pointer goes into the library's list
// and lasts no longer than the list stays unchanged.
const Dictionary* NthOfKind(int kind, int index) {
  EnsureTextData();
  int n = 0;
  for (const Dictionary& d : Lib().dicts)
    if (d.kind == kind && n++ == index) return &d;
  return nullptr;
}
}  // namespace

extern "C" int QorvGetFontNm(int kind, int index, char* dst) try {
  if (!dst || index < 0) return 0;
  // Kind 3 here means the full names of Windows fonts, not the stroke fonts that kind 3 stands for
  // in QorvGetFontNum. The buffer must have room for the name and its zero.
  if (kind == 0 || kind == 3) {
    const std::vector<WinFontEntry>& fonts = WinFonts();
    if (index >= (int)fonts.size()) return 0;
    const WinFontEntry& f = fonts[index];
    std::strcpy(dst, kind == 0 ? f.Face() : f.FullName());
    return 1;
  }
  if (kind == 1 || kind == 2) {
    if (const Dictionary* d = NthOfKind(kind - 1, index)) std::strcpy(dst, d->code);
  }
  return 0;
} QORV_EXPORT_FAILS

extern "C" int QorvGetDicLname(char* text) try {
  if (!text) return 0;
  EnsureTextData();
  for (const Dictionary& d : Lib().dicts) {
    if (std::strcmp(d.code, text) == 0) {
      // The buffer held the code and now receives the long name, so it needs 32 bytes, given the
      // loader's limit of 31 characters.
      std::strcpy(text, d.longName);
      return 1;
    }
  }
  return 0;
} QORV_EXPORT_FAILS

namespace {
// The parameter block of QorvDicFunction, by its offsets.
struct DicBlock {
  uint8_t* b;
  // Values are copied bytewise because offsets such as 294 and 334 are not aligned for their
  // types.
  int32_t I(int off) const { int32_t v; std::memcpy(&v, b + off, 4); return v; }
  void SetI(int off, int32_t v) { std::memcpy(b + off, &v, 4); }
  double D(int off) const { double v; std::memcpy(&v, b + off, 8); return v; }
  void SetD(int off, double v) { std::memcpy(b + off, &v, 8); }
  void* Ref(int off) const {
    QorvRef r;
    std::memcpy(&r, b + off, 4);
    return Resolve(r, nullptr);
  }
  char* Text() const { return (char*)Ref(0); }
  int A() const { return I(8); }
  int B() const { return I(12); }
  int Flag() const { return I(16); }
  void* P() const { return Ref(334); }
  void* Q() const { return Ref(338); }
  void* S() const { return Ref(342); }
  // These slots also carry the height and width that sub-functions 4 to 7 take as input; those put
  // their result at 310.
  void SetXY(Size2 v) { SetD(294, v.x); SetD(302, v.y); }
};

// A measuring context from a font field and explicit size, for the dictionary sub-functions.
TextCtx FieldCtx(const char* font, int d0, int d1, double h, double w) {
  // A font field takes precedence over the given indexes. Its prefix is not checked, as mode 0 is
  // set in any case.
  TextCtx t;
  t.mode = 0;
  if (font) {
    char c0[5] = {}, c1[5] = {};
    std::memcpy(c0, font + 9, 4);
    std::memcpy(c1, font + 14, 4);
    t.d0 = FindDictionary(0, c0);
    t.d1 = FindDictionary(1, c1);
  } else {
    t.d0 = d0;
    t.d1 = d1;
  }
  t.h = h;
  t.w = w;
  return t;
}

unsigned FirstChar(const char* s, unsigned* second = nullptr) {
  int len = 0;
  // A null or empty string gives 0 for both characters.
  unsigned c = s ? NextChar(s, 0, &len) : 0;
  if (second) {
    int l2;
    *second = len ? NextChar(s, len, &l2) : 0;
  }
  return c;
}

int NameToCode(int kind, char* text) {
  if (!text) return 0;
  EnsureTextData();
  for (const Dictionary& d : Lib().dicts) {
    if (d.kind != kind) continue;
    if (std::strcmp(d.name, text) == 0 || std::strcmp(d.longName, text) == 0) {
      // The name is overwritten by the code in the caller's buffer, and emptied when nothing
      // matches.
      std::strcpy(text, d.code);
      return 1;
    }
  }
  text[0] = 0;
  return 0;
}

const QorvElement* Elem(void* p) { return (const QorvElement*)p; }
TextCtx ElemCtx(void* p) {
  const QorvElement* e = Elem(p);
  // Without an element the default context has height 0 and no text, so its measures come out as
  // 0.
  return e ? TextContext(*e, RefText(U32(*e, QE_TEXT_REF))) : TextCtx();
}
}  // namespace

extern "C" int QorvDicFunction(int code, void* block) try {
  if (!block || code < 1 || code > 24) return 0;
  DicBlock k{(uint8_t*)block};
  switch (code) {
    case 1: return NameToCode(0, k.Text());
    case 2: return NameToCode(1, k.Text());
    case 3: {
      const char* font = (const char*)k.P();
      char c0[5] = {}, c1[5] = {};
      if (font) {
        std::memcpy(c0, font + 9, 4);
        std::memcpy(c1, font + 14, 4);
      }
      if (auto* q = (int32_t*)k.Q()) *q = font ? FindDictionary(0, c0) : -1;
      if (auto* s = (int32_t*)k.S()) *s = font ? FindDictionary(1, c1) : -1;
      return 1;
    }
    // In the pairs 4/5 and 6/7 the even number finds dictionaries from a font field, the odd one
    // takes the indexes at offsets 8 and 12.
    case 4:
    case 5: {
      TextCtx t = FieldCtx(code == 4 ? (const char*)k.P() : nullptr, k.A(), k.B(), k.D(294), k.D(302));
      k.SetD(310, CharWidth(t, FirstChar((const char*)k.Q())));
      return 1;
    }
    case 6:
    case 7: {
      TextCtx t = FieldCtx(code == 6 ? (const char*)k.P() : nullptr, k.A(), k.B(), k.D(294), k.D(302));
      unsigned c2;
      unsigned c1 = FirstChar((const char*)k.Q(), &c2);
      k.SetD(310, PairSpacing(t, c1, c2));
      return 1;
    }
    case 8:
    case 9: {
      const char* font = (const char*)k.P();
      char c[5] = {};
      if (font) std::memcpy(c, font + (code == 8 ? 9 : 14), 4);
      k.SetI(8, font ? FindDictionary(code == 8 ? 0 : 1, c) : -1);
      return 1;
    }
    case 10: {
      TextCtx t = ElemCtx(k.Q());
      unsigned c2;
      unsigned c1 = FirstChar((const char*)k.P(), &c2);
      k.SetXY(TextPitch(t, c1, c2));
      return 1;
    }
    case 11: {
      TextCtx t = ElemCtx(k.Q());
      t.d0 = k.A();
      t.d1 = k.B();
      unsigned c2;
      unsigned c1 = FirstChar((const char*)k.P(), &c2);
      Size2 v;
      // With the flag set, only the element's fixed spacing is returned; otherwise it is the full
      // advance, cell plus gap.
      if (k.Flag()) v = t.vertical ? Size2{0, t.spacing} : Size2{t.spacing, 0};
      else if (t.vertical) v = {0, CharCellSize(t, c1).y + TextPitch(t, c1, c2).y};
      else v = {CharCellSize(t, c1).x + TextPitch(t, c1, c2).x, 0};
      k.SetXY(v);
      return 1;
    }
    case 12: {
      TextCtx t = ElemCtx(k.Q());
      k.SetXY(CharCellSize(t, FirstChar((const char*)k.P())));
      return 1;
    }
    case 13: {
      const QorvElement* e = Elem(k.P());
      k.SetI(8, e ? FontModeOf(*e) : 2);
      return 1;
    }
    case 14: {
      TextCtx t = ElemCtx(k.Q());
      t.d0 = k.A();
      t.d1 = k.B();
      t.mode = k.Flag();
      k.SetXY(CharCellSize(t, FirstChar((const char*)k.P())));
      return 1;
    }
    case 15: k.SetXY(TextExtent(ElemCtx(k.P()))); return 1;
    case 16: k.SetXY(TextAlignOffset(ElemCtx(k.P()))); return 1;
    case 17: k.SetXY(TextAlignShift(ElemCtx(k.P()), k.A())); return 1;
    case 18: {
      const QorvElement* e = Elem(k.P());
      auto* out = (uint8_t*)k.Q();
      // The output must have room for the 96 bytes of the frame.
      if (e && out) TextFrame(ElemCtx(k.P()), *e, out);
      return 1;
    }
    case 19: return 123;
    case 20: return QorvGetDicLname(k.Text());
    case 21: {
      int a = k.A();
      if (a == 1 || a == 2) {
        k.SetI(12, QorvGetFontNum(a));
      } else if (a == 3 || a == 4) {
        // Values 3 and 4 map to dictionary kinds 0 and 1; an index past the last one gives an
        // empty string.
        const Dictionary* d = NthOfKind(a - 3, k.B());
        if (auto* p = (char*)k.P()) std::strcpy(p, d ? d->code : "");
      }
      return 1;
    }
    case 22: {
      unsigned c = FirstChar((const char*)k.P());
      EnsureTextData();
      // Shifts are looked up only for single-byte codes; a double-byte character or a missing
      // table gives 0.
      double v = (c <= 0xFF && Lib().offsets) ? Lib().offsets->At(c)[0] : 0;
      k.SetD(294, v);
      return 0;
    }
    case 23: k.SetI(8, QorvGetFontNum(0)); return 1;
    case 24: return QorvGetFontNm(0, k.A(), (char*)k.P());
    default: return 0;
  }
} QORV_EXPORT_FAILS

QORV_HV(QorvGetFontNum)
QORV_HV(QorvGetFontNm)
QORV_HV(QorvGetDicLname)
QORV_HV(QorvDicFunction)
