// Drawings of the older CAD program: a 239-byte header, then the plain elements, the
// figure definitions (whose members are taken out of the plain elements) and the figure
// references, each a record that starts with its own length. Read only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "files/files.h"
#include "files/vod.h"
#include "model/library.h"
#include "plat/files.h"
#include "model/boundary.h"

namespace qorv {

namespace {

// Loads a drawing of the older format into an open handle: LoadOldCad checks and converts the
// header, then ReadElements, ReadFigures and ReadReferences each work from their own offset in the
// file. The order matters, because figures name elements by their 1-based place in the main list
// and references name figures the same way. ReadFigures therefore only copies elements into a
// definition and notes the originals, which LoadOldCad deletes as its last step. Records pass
// through Rec, whose failed state lets a caller read several values and test once.
constexpr uint32_t kMaxElementRecord = 836, kMaxFigureRecord = 3341;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The bytes of one record, read with bounds: every read past the end fails the record.
struct Rec {
  std::vector<uint8_t> b;
  size_t at = 0;
  bool ok = true;
  bool Take(void* dst, size_t n) {
    // at does not pass the end, so the subtraction cannot wrap. Once a read fails, the later ones
    // fail too and U16 and F64 give 0, until ReadRecord sets ok again.
    if (!ok || n > b.size() - at) return ok = false;
    std::memcpy(dst, b.data() + at, n);
    at += n;
    return true;
  }
  uint16_t U16() {
    uint16_t v = 0;
    Take(&v, 2);
    return v;
  }
  double F64() {
    double v = 0;
    Take(&v, 8);
    return v;
  }
};

// A record at the file's position: its length (within [3, max]) and the rest of its bytes.
bool ReadRecord(FILE* f, uint32_t max, Rec& r) {
  // The stored length counts its own two bytes: 20 means 18 more follow. The minimum of 3 leaves
  // at least one byte to read.
  uint16_t len = 0;
  if (std::fread(&len, 1, 2, f) != 2 || len < 3 || len > max) return false;
  r.b.resize(len - 2u);
  r.at = 0;
  r.ok = true;
  return std::fread(r.b.data(), 1, r.b.size(), f) == r.b.size();
}

// A record's tag and data, as read.
struct Attached {
  uint16_t tagLength = 0;
  char tag[257] = {};
  uint16_t dataLength = 0;
  uint8_t data[257] = {};
};

bool ReadAttached(Rec& r, Attached& a) {
  a.tagLength = r.U16();
  if (!r.ok || a.tagLength > 256 || !r.Take(a.tag, a.tagLength)) return false;
  a.dataLength = r.U16();
  if (!r.ok || a.dataLength > 257) return false;
  return r.Take(a.data, a.dataLength);
}

// Attaches a record's tag and data to its element. False when they cannot be attached.
bool Attach(QorvElemNode* n, const Attached& a) {
  // The length decides the meaning: exactly two bytes are a number stored as tag type 8, more are
  // a string, and fewer are ignored, which HasAttached mirrors.
  if (a.tagLength == 2) {
    int16_t v;
    std::memcpy(&v, a.tag, 2);
    if (!QorvSetTag(n, 8, v)) return false;
  } else if (a.tagLength > 2) {
    if (!QorvSetTagString(n, a.tag)) return false;
    if (std::strncmp(a.tag, "VESKO1", 6) == 0 || std::strncmp(a.tag, "VESKO2", 6) == 0)
      if (!QorvSetTag(n, 210, 1)) return false;
  }
  if (a.dataLength > 0) {
    uint8_t block[256] = {};
    std::memcpy(block, a.data, a.dataLength < 256 ? a.dataLength : 256);
    if (!QorvSet256UserData(n, block)) return false;
  }
  return true;
}
bool HasAttached(const Attached& a) { return a.tagLength >= 2 || a.dataLength > 0; }

// Stored layers count from 1: 5 becomes 4, 0 and 1 both become 0, and numbers above 1024 end at
// 1023.
uint16_t LayerOf(uint16_t stored) { return stored == 0 ? 0 : std::min<uint16_t>(stored - 1, 1023); }

// Codes 0 to 5 go through the table (3 gives 5), 6 to 14 give 0, and higher ones keep their low
// byte, so 300 gives 44.
uint8_t LineTypeOf(uint16_t code) {
  static const uint8_t table[6] = {0, 2, 3, 5, 4, 7};
  if (code < 6) return table[code];
  return code <= 14 ? 0 : (uint8_t)(code & 0xFF);
}

// Codes 1 and 5 set only byte 16, 3 and 7 only byte 15, 2 and 6 both; other codes, 4 included, set
// both bytes to 0.
void EndCodes(uint16_t e, uint8_t* el) {
  el[15] = (e == 2 || e == 3 || e == 6 || e == 7) ? 2 : 0;
  el[16] = (e == 1 || e == 2 || e == 5 || e == 6) ? 2 : 0;
}

// A header field may fill its width without a terminator, so it goes through a zeroed buffer
// first. width can be at most 30, and at most width - 1 bytes are kept.
void CopyHeaderText(char* dst, const char* src, size_t width) {
  char tmp[31] = {};
  std::memcpy(tmp, src, width);
  CopyCut(dst, tmp, width - 1);
}

bool ReadElements(FILE* f, QorvDbHandle* h, unsigned count) {
  Rec r;
  for (unsigned i = 0; i < count; ++i) {
    if (!ReadRecord(f, kMaxElementRecord, r)) return false;
    uint16_t head[8];
    if (!r.Take(head, 16)) return false;
    uint16_t kind = head[1];
    if (kind < 1 || kind > 5) return false;
    Attached a;
    // The tag comes before the data length; the head's last word is its length.
    r.at -= 2;
    if (!ReadAttached(r, a)) return false;
    QorvElement e{};
    uint8_t* b = e.b;
    qorv_rec::SetKind(e, kind);
    Wr16(b + 4, LayerOf(head[3]));
    Wr16(b + 11, head[4]);
    if (kind == 1 || kind == 3 || kind == 4) b[13] = LineTypeOf(head[5]);
    if (kind == 1 || kind == 4) EndCodes(head[6], b);
    char text[257] = {};
    QorvRef textRef = 0;
    switch (kind) {
      case 1: for (int at : {33, 41, 57, 65}) WrF(b + at, r.F64()); break;
      case 2: {
        WrF(b + 33, r.F64());
        WrF(b + 41, r.F64());
        // The record must hold a third value, though it is not kept; a record without it fails at
        // the ok test below.
        r.F64();
        break;
      }
      case 3: for (int at : {33, 41, 57}) WrF(b + at, r.F64()); break;
      case 4: for (int at : {33, 41, 57, 65, 73}) WrF(b + at, r.F64()); break;
      case 5: {
        for (int at : {112, 120, 46, 62, 30}) WrF(b + at, r.F64());
        // The low byte is the text length and a nonzero high byte sets flag 0x20: 0x0105 means
        // five bytes with the flag set.
        uint16_t nv = r.U16();
        uint8_t n = nv & 0xFF;
        char raw[256] = {};
        if (!r.Take(raw, n)) return false;
        ConvertOldCadText(raw, n, text);
        WrF(b + 54, 0.8);
        b[13] = 10;
        Wr16(b + 102, (nv >> 8) ? 0x20 : 0);
        break;
      }
    }
    if (!r.ok) return false;
    if (kind == 5) {
      textRef = QorvRefRegister(text, QORV_REF_CALLER, h);
      qorv_rec::SetU32(e, QE_TEXT_REF, textRef);
    }
    QorvElemNode* n = QorvAppendElement(&e, h);
    // The caller's reference is let go before the result is tested, so a failed append does not
    // keep it.
    if (textRef) QorvRefRelease(textRef, h);
    if (!n || !Attach(n, a)) return false;
  }
  return true;
}

bool ReadFigures(FILE* f, QorvDbHandle* h, unsigned count, const std::vector<QorvElemNode*>& elems,
                 std::vector<char>& noted, std::vector<QorvElemNode*>& order) {
  Rec r;
  for (unsigned i = 0; i < count; ++i) {
    if (!ReadRecord(f, kMaxFigureRecord, r)) return false;
    r.U16();
    r.U16();
    double p[6];
    for (double& v : p) v = r.F64();
    Attached a;
    if (!r.ok || !ReadAttached(r, a)) return false;
    uint16_t m = r.U16();
    std::vector<uint16_t> numbers(m);
    if (!r.ok || (m && !r.Take(numbers.data(), 2u * m))) return false;
    QorvElement e{};
    qorv_rec::SetKind(e, 31);
    WrF(e.b + 11, p[0]);
    WrF(e.b + 19, p[1]);
    // The two corners may come in either order and are stored as smaller x, larger y, larger x,
    // smaller y: (10, 5) and (2, 9) become 2, 9, 10, 5.
    WrF(e.b + 35, std::min(p[2], p[4]));
    WrF(e.b + 43, std::max(p[3], p[5]));
    WrF(e.b + 51, std::max(p[2], p[4]));
    WrF(e.b + 59, std::min(p[3], p[5]));
    QorvElemNode* def = QorvCreateFgroupHead(&e, h);
    if (!def) return false;
    for (uint16_t k : numbers) {
      if (k < 1 || k > elems.size()) return false;
      QorvElemNode* src = elems[k - 1];
      QorvElement copy;
      ReadOut(h, src, &copy);
      // The member takes the element's tag and data with it: the element itself goes.
      QorvElemNode* member = QorvAppendMemberElement(&copy, def, h);
      if (!member || !CopyDataRecords(StoreOf(h), src, StoreOf(h), member)) return false;
      // An element may be a member of several figures; noted makes sure it is queued for deletion
      // once.
      if (!noted[k - 1]) {
        noted[k - 1] = 1;
        order.push_back(src);
      }
    }
    if (!Attach(def, a)) return false;
  }
  return true;
}

bool ReadReferences(FILE* f, QorvDbHandle* h, unsigned count, const std::vector<QorvElemNode*>& defs) {
  Rec r;
  for (unsigned i = 0; i < count; ++i) {
    if (!ReadRecord(f, kMaxElementRecord, r)) return false;
    uint16_t head[6];
    if (!r.Take(head, 12)) return false;
    r.at -= 2;
    Attached a;
    if (!ReadAttached(r, a)) return false;
    double x = r.F64(), y = r.F64(), angle = r.F64(), scale = r.F64();
    r.F64();
    uint16_t figure = r.U16();
    if (!r.ok) return false;
    QorvElement e{};
    qorv_rec::SetKind(e, 32);
    Wr16(e.b + 4, LayerOf(head[1]));
    Wr16(e.b + 11, head[2]);
    e.b[13] = LineTypeOf(head[3]);
    WrF(e.b + 57, x);
    WrF(e.b + 65, y);
    WrF(e.b + 49, angle);
    WrF(e.b + 33, scale);
    WrF(e.b + 41, scale);
    // A figure number outside the list leaves the reference without a definition. Such a reference
    // is dropped silently unless it carries a tag or data, in which case the load fails.
    QorvElemNode* def = figure >= 1 && figure <= defs.size() ? defs[figure - 1] : nullptr;
    QorvElemNode* n = def ? QorvAppendFgroup(def, &e, h) : nullptr;
    if (!n) {
      if (HasAttached(a)) return false;
      continue;
    }
    if (!Attach(n, a)) return false;
  }
  return true;
}

}  // namespace

int ConvertOldCadText(const char* src, int n, char* dst) {
  // Four source byte values turn into two-byte pairs, so 256 input bytes need at most 512 here.
  // The result is cut to at most 256 bytes of whole characters, so dst needs 257.
  char wide[2 * 256 + 1] = {};
  size_t w = 0;
  for (int i = 0; i < n && i < 256 && src[i]; ++i) {
    uint8_t c = (uint8_t)src[i];
    const char* pair = c == 1 ? "\x81\x7D" : c == 2 ? "\x81\xA0" : c == 3 ? "\x83\xD3" : c == 0x22 ? "\x81\x68" : nullptr;
    if (pair) {
      wide[w++] = pair[0];
      wide[w++] = pair[1];
    } else {
      wide[w++] = (char)c;
    }
  }
  CopyCut(dst, wide, 256);
  return (int)std::strlen(dst);
}

// Each code of 20 and above swaps the sides of another sheet: 3 is 420 by 297 with paper code 19
// (0x13), 23 is 297 by 420 with 0x8013. Code 0 and other unlisted codes give 1188 by 841.
OldCadPaper OldCadPaperTable(int code) {
  struct Row {
    int code;
    OldCadPaper paper;
  };
  static const Row rows[] = {
      {1, {841, 594, 17}},      {2, {594, 420, 18}},      {3, {420, 297, 19}},      {4, {297, 210, 20}},
      {5, {210, 148, 21}},      {11, {1030, 728, 33}},    {12, {728, 515, 34}},     {13, {515, 364, 35}},
      {14, {364, 257, 36}},     {15, {257, 182, 37}},     {20, {841, 1188, (int16_t)0x8010}},
      {21, {594, 841, (int16_t)0x8011}}, {22, {420, 594, (int16_t)0x8012}}, {23, {297, 420, (int16_t)0x8013}},
      {24, {210, 297, (int16_t)0x8014}}, {25, {148, 210, (int16_t)0x8015}}, {31, {728, 1030, (int16_t)0x8021}},
      {32, {515, 728, (int16_t)0x8022}}, {33, {364, 515, (int16_t)0x8023}}, {34, {257, 364, (int16_t)0x8024}},
      {35, {182, 257, (int16_t)0x8025}},
  };
  for (const Row& r : rows)
    if (r.code == code) return r.paper;
  return {1188, 841, 16};
}

// Returns 0 on failure. A failure up to the test of the header words leaves h as it was; a later
// one leaves it with the new header and whatever was read by then.
int LoadOldCad(const char* path, QorvDbHandle* h) {
  Store* s = h && path ? StoreOf(h) : nullptr;
  if (!s) return 0;
  std::unique_ptr<FILE, FileCloser> f(plat::fopen(path, "rb"));
  if (!f) return 0;
  OldCadHeader hd;
  if (std::fread(&hd, 1, sizeof hd, f.get()) != sizeof hd) return 0;
  for (uint16_t w : hd.mustBeZero)
    if (w != 0) return 0;

  auto info = std::make_unique<QorvDbInfo>();
  InitHeader(info.get());
  std::strncpy(info->path, path, sizeof info->path - 1);
  std::strcpy(info->ext, "cad");
  CopyHeaderText(info->text1[3], hd.text1, 20);
  CopyHeaderText(info->text8[2], hd.text2, 20);
  CopyHeaderText(info->text8[3], hd.text2, 20);
  CopyHeaderText(info->text8[4], hd.text3, 20);
  CopyHeaderText(info->text8[5], hd.text4, 20);
  CopyHeaderText(info->text8[6], hd.text5, 30);
  info->areaWidth = hd.width;
  info->areaHeight = hd.height;
  OldCadPaper paper = OldCadPaperTable(hd.paperCode);
  info->paperWidth = paper.width;
  info->paperHeight = paper.height;
  info->paperCode = paper.code;
  // Paper width over drawing width: 420 over 42000 gives 0.01. A width that is zero, negative or
  // not finite gives 1.
  info->scale = std::isfinite(hd.width) && hd.width > 0 ? paper.width / hd.width : 1.0;
  if (QorvDbInfo* own = HeaderOf(h)) {
    // The old layer names are released while the header still holds their references; the copy
    // below overwrites them.
    for (int i = 0; i < 1024; ++i) {
      QorvRef name = own->layers.name[i];
      if (name && s->Owns(name)) s->ReleaseRef(name);
    }
    std::memcpy(own, info.get(), sizeof *own);
  }

  if (std::fseek(f.get(), (long)hd.elementOffset, SEEK_SET) != 0 || !ReadElements(f.get(), h, hd.elementCount))
    return 0;
  // Members are found by their place in the main list, indexed once.
  std::vector<QorvElemNode*> elems;
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, nullptr, h); n; n = QorvReadElement(n, 1, nullptr, h))
    elems.push_back(n);
  std::vector<char> noted(elems.size(), 0);
  std::vector<QorvElemNode*> order;
  if (std::fseek(f.get(), (long)hd.figureOffset, SEEK_SET) != 0 ||
      !ReadFigures(f.get(), h, hd.figureCount, elems, noted, order))
    return 0;
  std::vector<QorvElemNode*> defs;
  for (QorvElemNode* d = QorvReadFgroupElement(nullptr, 0, nullptr, h); d; d = QorvReadFgroupElement(d, 1, nullptr, h))
    defs.push_back(d);
  if (std::fseek(f.get(), (long)hd.referenceOffset, SEEK_SET) != 0 ||
      !ReadReferences(f.get(), h, hd.referenceCount, defs))
    return 0;
  // Deletion waits until the last reader is done: the originals are still copied from while
  // figures are read, and a failed load returns before one is deleted.
  for (auto it = order.rbegin(); it != order.rend(); ++it) QorvDeleteElement(*it, h);
  return 1;
}

}  // namespace qorv

extern "C" int Hv_ConvertOldCadText(const char* src, int n, char* dst) try {
  if (!dst) return 0;
  if (!src || n < 0) n = 0;
  return qorv::ConvertOldCadText(src ? src : "", n, dst);
} QORV_EXPORT_FAILS
extern "C" OldCadPaper Hv_OldCadPaperTable(int code) try { return qorv::OldCadPaperTable(code); } QORV_EXPORT_FAILS
extern "C" int QorvLoadFileOfCAD(const char* path, QorvDbHandle* h) try { return qorv::LoadOldCad(path, h); } QORV_EXPORT_FAILS
QORV_HV(QorvLoadFileOfCAD)
