// Annotation marks of scanned pictures (private tag 32932): straight lines and texts drawn
// over a page become line and text elements of the drawing, around the picture's centre.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/library.h"
#include "model/text.h"
#include "raster/raster.h"
#include "raster/tiffpage.h"
#include "model/boundary.h"

namespace qorv {

// Picks the palette entry with the smallest sum of channel differences: (255, 0, 0) against (250,
// 10, 0) scores 15. The comparison is strict, so the lowest index wins a tie. The sum is at most
// 765 for byte channels, well below the starting value.
int NearestColourIndex(uint32_t rgb) {
  const Library& L = Lib();
  int r = (int)(rgb >> 16 & 0xFF), g = (int)(rgb >> 8 & 0xFF), b = (int)(rgb & 0xFF);
  int best = 1, bestSum = 1 << 30;
  for (int i = 1; i <= 256; ++i) {
    const QorvColorEntry& c = L.colors[i];
    int sum = std::abs(c.red - r) + std::abs(c.green - g) + std::abs(c.blue - b);
    if (sum < bestSum) {
      best = i;
      bestSum = sum;
      if (sum == 0) break;
    }
  }
  return best;
}

namespace {
constexpr uint16_t kAnnotationTag = 32932;
constexpr size_t kAttrBytes = 168;

// Text up to its zero, cut at limit bytes without splitting a double-byte character.
std::string CutText(const std::vector<uint8_t>& d, size_t from, size_t limit) {
  std::string s;
  for (size_t i = from; i < d.size() && d[i]; ++i) s.push_back((char)d[i]);
  size_t keep = 0;
  for (size_t i = 0; i < s.size();) {
    // A lead byte that ends the string has no partner and counts as one byte.
    size_t n = IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < s.size() ? 2 : 1;
    // With a limit of 256, a double-byte character starting at byte 255 would end at 257, so the
    // text is cut at 255.
    if (i + n > limit) break;
    i += n;
    keep = i;
  }
  s.resize(keep);
  return s;
}

// Folds only ASCII letters, so the result does not depend on the locale.
bool SameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

// One annotation under construction, filled by several blocks. Clear leaves attrs alone; they stay
// until the next accepted type 5 block replaces them.
struct Pending {
  QorvElement e{};
  std::string text;
  std::string group;
  uint8_t attrs[kAttrBytes] = {};
  void Clear() {
    e = QorvElement{};
    text.clear();
    group.clear();
  }
};

// Turns the tag's blocks into elements. A type 5 block sets kind, colour and position, named
// blocks add text, group and line ends, and OiIndex closes the annotation. The type 5 block has to
// come before OiAnoDat, whose points are relative to its left and top.
struct Converter {
  TiffPageInfo& page;
  // A copy with its own cursor and length, so limiting it to the tag does not shorten the page's
  // reader.
  TiffReader r;  // reads only inside the tag
  QorvDbHandle* h;
  Pending p;
  double wmm, hmm;
  uint32_t W, H;

  uint32_t U32Of(const std::vector<uint8_t>& d, size_t at) const {
    // A value that does not fit in the block reads as 0, so short blocks need no check of their
    // own.
    if (at + 4 > d.size()) return 0;
    return r.bigEndian ? ((uint32_t)d[at] << 24 | (uint32_t)d[at + 1] << 16 | (uint32_t)d[at + 2] << 8 | d[at + 3])
                       : ((uint32_t)d[at + 3] << 24 | (uint32_t)d[at + 2] << 16 | (uint32_t)d[at + 1] << 8 | d[at]);
  }
  // There is no range check here: at + 4 must not exceed kAttrBytes.
  int32_t AttrI32(size_t at) const {
    uint32_t v = r.bigEndian ? ((uint32_t)p.attrs[at] << 24 | (uint32_t)p.attrs[at + 1] << 16 |
                                (uint32_t)p.attrs[at + 2] << 8 | p.attrs[at + 3])
                             : ((uint32_t)p.attrs[at + 3] << 24 | (uint32_t)p.attrs[at + 2] << 16 |
                                (uint32_t)p.attrs[at + 1] << 8 | p.attrs[at]);
    return (int32_t)v;
  }
  // Pixels become millimetres from the picture's centre: with W = 1000 and wmm = 200, pixel 750
  // lands at 50. A zero width gives 0 instead of dividing by it.
  double MapX(double px) const { return W ? (px - W / 2) * wmm / W : 0; }
  // The sign is turned round because pixel rows count downwards and the drawing's y runs upwards.
  double MapY(double py) const { return H ? (H / 2 - py) * hmm / H : 0; }

  // Reads an eight-byte name, a length and that many bytes of data. The ninth byte of name stays
  // zero to end the string.
  void NamedBlock(const char* label) {
    char name[9] = {};
    for (int i = 0; i < 8; ++i) name[i] = (char)r.ReadByte();
    uint32_t n = r.ReadU32();
    // Comparing with the bytes left, rather than adding n to the cursor, avoids wraparound.
    // Clearing ok ends the caller's loop.
    if (!r.ok || n > r.length - r.cursor) {
      r.ok = false;
      return;
    }
    std::vector<uint8_t> d(r.data + r.cursor, r.data + r.cursor + n);
    r.cursor += n;
    Log(label, name, (int32_t)n);
    if (SameNoCase(name, "OiGroup")) {
      p.group = CutText(d, 0, 259);
    } else if (SameNoCase(name, "OiAnText")) {
      Log("rstr", "iAngle=", (int32_t)U32Of(d, 0));
      Log("rstr", "iWork =", (int32_t)U32Of(d, 4));
      Log("rstr", "iScale=", (int32_t)U32Of(d, 8));
      Log("rstr", "iLene=", (int32_t)U32Of(d, 12));
      // The four values logged above fill bytes 0 to 15, so the text starts at 16.
      p.text = CutText(d, 16, 256);
    } else if (SameNoCase(name, "OiAnoDat")) {
      uint32_t count = U32Of(d, 4);
      // Two points need bytes 8 to 23. With left = 100, a stored x of 20 is pixel 120 of the page.
      if (count >= 2 && d.size() >= 24) {
        double left = AttrI32(4), top = AttrI32(8);
        int32_t sx = (int32_t)U32Of(d, 8), sy = (int32_t)U32Of(d, 12);
        int32_t ex = (int32_t)U32Of(d, 16), ey = (int32_t)U32Of(d, 20);
        PutF(p.e, QE_X1, MapX(sx + left));
        PutF(p.e, QE_Y1, MapY(sy + top));
        PutF(p.e, QE_X2, MapX(ex + left));
        PutF(p.e, QE_Y2, MapY(ey + top));
        Log("rstr", " sp.x=", sx);
        Log("rstr", " sp.y=", sy);
        Log("rstr", " ep.x=", ex);
        Log("rstr", " ep.y=", ey);
      }
    } else if (SameNoCase(name, "OiUGroup") || SameNoCase(name, "OiUText")) {
      uint32_t len = U32Of(d, 0);
      // This text goes to the log only, cut to its stated length and to 255 bytes; the element
      // does not receive it.
      std::string s(d.begin() + (d.size() >= 4 ? 4 : d.size()), d.end());
      if (s.size() > len) s.resize(len);
      if (s.size() > 255) s.resize(255);
      Log("rstr", s.c_str(), (int32_t)len);
    } else if (SameNoCase(name, "OiIndex")) {
      Log("rstr", CutText(d, 0, 255).c_str(), 0);
    }
    if (SameNoCase(name, "OiIndex")) MakeElement();
  }

  void Attributes(uint32_t size) {
    if (size > r.length - r.cursor) {
      r.ok = false;
      return;
    }
    // An oversized block is logged and stepped over, and the pending element and attributes stay
    // as they were.
    if (size > kAttrBytes) {
      Log("rstr 5", "不明", (int32_t)size);
      r.cursor += size;
      return;
    }
    // Zeroing first makes the fields missing from a short block read as 0.
    std::memset(p.attrs, 0, sizeof p.attrs);
    std::memcpy(p.attrs, r.data + r.cursor, size);
    r.cursor += size;
    int32_t type = AttrI32(0), left = AttrI32(4), top = AttrI32(8), right = AttrI32(12), bottom = AttrI32(16);
    Log("rstr 5", "type 5", type);
    Log("rstr 5", "   left   ", left);
    Log("rstr 5", "   right  ", right);
    Log("rstr 5", "   top    ", top);
    Log("rstr 5", "   bottom ", bottom);
    uint32_t colour = (uint32_t)AttrI32(20);
    if (type == 3) {
      // The bytes are cleared before kind and colour are set, so these writes must stay below it.
      std::memset(Bytes(p.e) + 2, 0, 9);
      qorv_rec::SetKind(p.e, QORV_LINE);
      Put16(p.e, QE_COLOR, (uint16_t)NearestColourIndex(colour));
      Bytes(p.e)[QE_WIDTH] = 6;
    } else if (type == 9) {
      std::memset(Bytes(p.e) + 2, 0, 9);
      qorv_rec::SetKind(p.e, QORV_TEXT);
      Put16(p.e, QE_COLOR, (uint16_t)NearestColourIndex(colour));
      Bytes(p.e)[QE_TEXT_ALIGN] = 1;
      PutF(p.e, QE_TEXT_ANGLE, 0);
      // With a stored value of 36 and a picture 200 mm wide, the height is 36 * 200 / 720 = 10.
      PutF(p.e, QE_TEXT_HEIGHT, AttrI32(48) * wmm / 720);
      PutF(p.e, QE_TEXT_WFACTOR, 0.8);
      char face[32] = {};
      // Copying 31 of the 32 bytes leaves a final zero, so the face name always ends inside its
      // field.
      std::memcpy(face, p.attrs + 76, 31);
      std::memcpy(Bytes(p.e) + QE_TEXT_FONT, face, 32);
      // Bit 0x80 makes FontModeOf choose half-width cells for single bytes, unless the face starts
      // with "VectorPF".
      Put16(p.e, QE_TEXT_FLAGS, (uint16_t)(Get16(p.e, QE_TEXT_FLAGS) | 0x80));
      PutF(p.e, QE_TEXT_X, MapX(left));
      PutF(p.e, QE_TEXT_Y, MapY(top));
    }
  }

  // Appends the pending annotation if it is complete: a text needs a non-empty string, a line at
  // least one coordinate other than zero.
  void MakeElement() {
    QorvElemNode* made = nullptr;
    uint16_t kind = qorv_rec::Kind(p.e);
    bool hasText = kind == QORV_TEXT && !p.text.empty();
    if (hasText) {
      char* face = (char*)Bytes(p.e) + QE_TEXT_FONT;
      // With this face the single letters a, b and c stand for symbols. Other text is kept, but
      // the face is replaced in each case.
      if (SameNoCase(face, "cfont")) {
        if (SameNoCase(p.text.c_str(), "a")) p.text = "◎";
        else if (SameNoCase(p.text.c_str(), "b")) p.text = "○";
        else if (SameNoCase(p.text.c_str(), "c")) p.text = "■";
        std::memset(face, 0, 32);
        std::strcpy(face, "ＭＳ ゴシック");
      }
      QorvRef ref = QorvRefRegister(p.text.c_str(), QORV_REF_CALLER, h);
      Put32(p.e, QE_TEXT_REF, ref);
      if (ref) made = QorvAppendElement(&p.e, h);
      // Released only after the append, because the element names its text through this reference
      // until then.
      QorvRefRelease(ref, h);
    } else if (kind == QORV_LINE &&
               (GetF(p.e, QE_X1) != 0 || GetF(p.e, QE_Y1) != 0 || GetF(p.e, QE_X2) != 0 || GetF(p.e, QE_Y2) != 0)) {
      made = QorvAppendElement(&p.e, h);
    }
    if (made && !p.group.empty()) {
      QorvSetExtrData(made, 3, 1000, (int)p.group.size(), p.group.c_str());
      QorvSetTagString(made, p.group.c_str());
      QorvSetTag(made, 8, 1);
    }
    if (hasText) Log("rstr", "要素登録", (int32_t)QorvRefOf(made, h));
    // Runs even when nothing was appended, so no text or group carries over to the next
    // annotation.
    p.Clear();
  }
};
}  // namespace

}  // namespace qorv

using namespace qorv;

extern "C" int QorvGetTiffExtCadData(TiffPageInfo* first, int index, QorvDbHandle* h) try {
  TiffPageInfo* page = first;
  for (int i = 0; page && i < index; ++i) page = page->next;
  // A negative index skips the loop above and is turned down here. A page without the tag is no
  // failure and returns 1 further down.
  if (!page || index < 0 || !page->decoded || !page->tags) return 0;
  const TiffTagRecord* tag = nullptr;
  for (uint16_t i = 0; i < page->entryCount && !tag; ++i)
    if (page->tags[i].tag == kAnnotationTag) tag = &page->tags[i];
  if (!tag || tag->value == 0) return 1;
  TiffReader& pr = page->reader;
  pr.Rewind();
  Converter c{*page, pr, h, {}, GetF(page->elem, QR_WIDTH_MM), GetF(page->elem, QR_HEIGHT_MM), pr.width, pr.length_};
  int result = 0;
  // A block that runs once, so that each break still reaches the Rewind at the end.
  do {
    if (!c.r.Seek(tag->value)) {
      Log("rstr", "seek err", (int32_t)tag->value);
      break;
    }
    // Only the tag's own bytes are read.
    uint64_t end = (uint64_t)tag->value + tag->count;
    // The sum is formed in 64 bits, so a large offset plus count cannot wrap to a small end.
    if (end < c.r.length) c.r.length = (uint32_t)end;
    c.r.ReadU32();
    if (!c.r.ok) {
      Log("rstr", "base", 0);
      break;
    }
    c.r.ReadU32();
    if (!c.r.ok) {
      Log("rstr", "DataFormat", 0);
      break;
    }
    // The two words read above take up 8 of the tag's bytes.
    int64_t left = (int64_t)tag->count - 8;
    while (left > 0 && c.r.ok) {
      uint32_t at = c.r.cursor;
      uint32_t type = c.r.ReadU32();
      uint32_t size = c.r.ReadU32();
      if (!c.r.ok) break;
      // Named blocks carry their own length after the name, so the size word is used only for type
      // 5.
      if (type == 2 || type == 6) c.NamedBlock(type == 2 ? "rstr 2" : "rstr 6");
      else if (type == 5) c.Attributes(size);
      left -= c.r.cursor - at;
    }
    // Reached once both leading words were read. A block that breaks off later still gives 1, and
    // elements appended before it stay.
    result = 1;
  } while (false);
  pr.Rewind();
  return result;
} QORV_EXPORT_FAILS

extern "C" int Hv_QorvGetTiffExtCadData(TiffPageInfo* first, int index, QorvDbHandle* h) try {
  return QorvGetTiffExtCadData(first, index, h);
} QORV_EXPORT_FAILS
