// VOD and FDAF drawing files: RIFF forms "VOD " and "FDAF" with the preview ("img " or
// "bmp "), the head record of the RZU files ("head"), the figure definitions ("fgrp") and
// the elements ("elem"), each element a VOD element record framed with 16-bit counts.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "files/extras.h"
#include "files/files.h"
#include "files/framing.h"
#include "files/rzu.h"
#include "files/vod.h"
#include "model/library.h"
#include "plat/gdi.h"
#include "model/boundary.h"

using plat::RiffChunk;
using plat::RiffFile;
using plat::RiffFourCC;

namespace qorv {

namespace {

// Reads and writes drawings as RIFF chunks, converting each element between the handle's layout
// and the packed disk record. LoadVodFrom takes the head first, then the figure definitions, then
// the elements; ReadVodRecord decodes a record, Make stores it and ReadMembers recurses into
// groups. The order matters: decoding depends on g_rs, which is filled from the head, and figure
// insertions look up definitions that must already be stored. SaveVod writes the chunks in the
// same order and leaves out empty groups before counting, so that member counts match the records
// that follow.
constexpr uint32_t kFormVod = RiffFourCC('V', 'O', 'D', ' ');
constexpr uint32_t kFormFdaf = RiffFourCC('F', 'D', 'A', 'F');
constexpr uint32_t kImg = RiffFourCC('i', 'm', 'g', ' ');
constexpr uint32_t kPrty = RiffFourCC('p', 'r', 't', 'y');
// Limits per record on reading; tags and data blocks beyond them are still read through, so the
// file position stays right, but are not kept.
constexpr int kMaxTags = 50, kMaxData = 5;

// What the record code needs to know of the file being read: its form, the version of its
// head, the reading options and the scales of the head.
struct ReadState {
  bool fdaf = false;
  int version = 0;
  bool groups22As21 = false;
  bool rescale = false;
  // One factor for each group of 16 layers; all zero until a full load copies them from the head.
  double layerScale[64] = {};
  double headScale = 1.0;
};
// Shared by the record functions during one load. LoadVodFrom resets it first and sets the version
// after the head, before any record is decoded.
ReadState g_rs;

// Bytes of a full body after the kind word; -1 for kinds without one.
int FullBodySize(uint16_t kind) {
  // The body starts at offset 18, after a 16-byte prefix and the kind word, so a full record of
  // kind 1 takes 18 + 50 = 68 bytes.
  switch (kind) {
    case 1: return 50;
    case 2: return 32;
    case 3: return 42;
    case 4: return 74;
    case 5: return 206;
    case 6: return 60;
    case 7: return 92;
    case 21: return 142;
    case 22: return 36;
    case 31:
    case 32: return 56;
    default: return -1;
  }
}

// Must accept the same kinds that have a size in FullBodySize: callers cast that size to size_t,
// where -1 would become a huge length.
bool Framed(uint16_t k) { return (k >= 1 && k <= 7) || k == 21 || k == 22 || k == 31 || k == 32; }
bool IsGroupKind(uint16_t k) { return k == 21 || k == 22; }

struct VodRec {
  VodElementRecord v{};
  QorvElement e{};
  uint16_t kind = 0;
  uint16_t marker = 0, tagCount = 0, dataCount = 0;
  // Member count for kinds 21 and 22; for kind 32 the position of its definition in the "fgrp"
  // list.
  uint32_t members = 0;
  bool dropped = false;  // a raster record: read through, never stored
  char text[257] = {};
  int nTags = 0;
  uint32_t tagType[kMaxTags] = {}, tagValue[kMaxTags] = {};
  int nData = 0;
  uint32_t dataType[kMaxData] = {};
  // One byte more than the longest block kept (256), so that Make can terminate a block used as
  // text.
  uint8_t data[kMaxData][257] = {};
};

bool Get(RiffFile* f, void* p, size_t n) { return ReadFileBytes(n, p, f); }
// The length is compared with what remains before it is added, so a bad length can neither wrap
// the sum nor seek past the end.
bool Skip(RiffFile* f, uint64_t n) { return n <= f->Remaining() && f->Seek(f->Tell() + n); }

void Repair(VodRec& rr) {
  uint8_t* e = rr.e.b;
  auto fix = [&](int at, double to) {
    if (!ValidCoordinate(RdF(e + at))) WrF(e + at, to);
  };
  switch (rr.kind) {
    case 1:
      for (int at : {33, 41, 57, 65}) fix(at, 0.0);
      // A line whose two ends coincide is given a length: (5, 3)-(5, 3) becomes (0, 3)-(10, 3).
      if (RdF(e + 33) == RdF(e + 57) && RdF(e + 41) == RdF(e + 65)) {
        WrF(e + 33, 0.0);
        WrF(e + 57, 10.0);
      }
      break;
    case 2: for (int at : {33, 41}) fix(at, 0.0); break;
    case 3:
    case 4: {
      for (int at : {33, 41}) fix(at, 0.0);
      double r = RdF(e + 57);
      // A zero or invalid radius becomes 10; Rescale runs later and scales this default like a
      // stored value.
      if (!ValidCoordinate(r) || r == 0.0) WrF(e + 57, 10.0);
      break;
    }
    case 5:
      WrF(e + 38, 0.0);  // the second angle is always (1, 0)
      if (e[13] == 0) e[13] = 10;
      if (std::strncmp(reinterpret_cast<char*>(e + 70), "System", 32) == 0) std::memset(e + 70, 0, 32);
      for (int at : {112, 120}) fix(at, 0.0);
      break;
    default: break;
  }
  // Kind 5 must stay out of these checks: its byte 14 starts a double, and clearing it would
  // damage the value.
  if ((rr.kind >= 1 && rr.kind <= 4) || rr.kind == 6 || rr.kind == 7) {
    if (e[14] > 16) e[14] = 0;
    if (Rd16(e + 11) > 257) Wr16(e + 11, 4);
    if (e[13] > 32) e[13] = 0;
  }
}

double LayerGroupScale(const uint8_t* e) {
  // Layer 37 gives 37 / 16 = group 2. Layers from 1024 up would index past the 64 factors, so they
  // use the last one.
  unsigned group = Rd16(e + 4) / 16u;
  return g_rs.layerScale[group < 64 ? group : 63];
}

void Rescale(VodRec& rr) {
  uint8_t* e = rr.e.b;
  double s = LayerGroupScale(e), s0 = g_rs.layerScale[0];
  // Brings the geometry to the scale of layer group 0. With s = 50 and s0 = 100, k is 0.5 and a
  // coordinate of 80 becomes 40. The zero test keeps s0 from being a divisor of zero.
  if (g_rs.rescale && s0 != 0.0 && s != s0) {
    double k = s / s0;
    auto mul = [&](std::initializer_list<int> at) {
      for (int a : at) WrF(e + a, RdF(e + a) * k);
    };
    switch (rr.kind) {
      case 1:
      case 6:
      case 7: mul({33, 41, 57, 65}); break;
      case 2: mul({33, 41}); break;
      case 3:
      case 4: mul({33, 41, 57}); break;
      case 32: mul({57, 65, 33}); break;
      case 5: mul({112, 120, 46, 14, 22}); break;
      default: break;
    }
  }
  // Runs whether or not rescaling was asked for. Bit 0 marks text whose values at 46 and 62 are
  // still to be divided by the scales: with s = 100 and a head scale of 1, 500 becomes 5. The bit
  // is cleared so that the stored element does not ask for the division again. After a rescale the
  // value at 46 already holds the factor s / s0, so s cancels out and it ends up divided by s0 and
  // the head scale.
  if (rr.kind == 5 && (Rd16(e + 102) & 1) && s != 0.0) {
    Wr16(e + 102, Rd16(e + 102) & ~1u);
    double d = s * g_rs.headScale;
    if (d != 0.0) {
      WrF(e + 46, RdF(e + 46) / d);
      WrF(e + 62, RdF(e + 62) / d);
    }
  }
}

// A record after its marker word. False when it cannot be read.
bool ReadVodRecord(RiffFile* f, VodRec& rr) {
  // The caller has already read the marker word; these bytes are the tag count, the data count and
  // the 32-bit member count.
  uint8_t counts[8];
  if (!Get(f, counts, 8)) return false;
  rr.tagCount = Rd16(counts);
  rr.dataCount = Rd16(counts + 2);
  rr.members = Rd32(counts + 4);
  uint8_t* v = reinterpret_cast<uint8_t*>(&rr.v);
  bool compact = false;
  uint16_t kind = 0;
  if (!g_rs.fdaf && g_rs.version > 120) {
    // Newer files may carry compact records: their first word is the kind, not the prefix.
    if (!Get(f, &kind, 2)) return false;
    if (kind == 0) {
      // A zero word was the start of a 16-byte prefix, so 14 bytes of it are left, followed by the
      // real kind.
      if (!Get(f, v + 2, 14) || !Get(f, &kind, 2)) return false;
    } else {
      compact = true;
    }
  } else if (!Get(f, v, 16) || !Get(f, &kind, 2)) {
    return false;
  }
  bool raster = compact && g_rs.version > 150;
  // Unknown words are passed over two bytes at a time until a known kind turns up; the end of the
  // file stops the search through Get. Kinds 8 and 9 also stop it, and make the record unreadable.
  while (!(Framed(kind) || kind == 8 || kind == 9 || (raster && (kind == 50 || kind == 51))))
    if (!Get(f, &kind, 2)) return false;
  if (kind == 8 || kind == 9) return false;
  rr.kind = kind;
  rr.v.kind = kind;
  if (compact && kind == 1) {
    VodCompactLine c;
    // The kind word is already consumed, so the read lands behind the first two bytes of the
    // struct. The same holds for the circle and the arc.
    if (!Get(f, reinterpret_cast<uint8_t*>(&c) + 2, sizeof c - 2)) return false;
    CompactToVod(c, rr.v);
  } else if (compact && kind == 2) {
    uint8_t c[22];
    if (!Get(f, c, sizeof c)) return false;
    // Spreads the 22 compact bytes over the full layout: three words go to offsets 18, 22 and 26,
    // and the last 16 bytes to 32. The gaps keep the zeros the record was created with.
    std::memcpy(v + 18, c, 2);
    std::memcpy(v + 22, c + 2, 2);
    std::memcpy(v + 26, c + 4, 2);
    std::memcpy(v + 32, c + 6, 16);
  } else if (compact && kind == 3) {
    VodCompactCircle c;
    if (!Get(f, reinterpret_cast<uint8_t*>(&c) + 2, sizeof c - 2)) return false;
    CompactToVod(c, rr.v);
  } else if (compact && kind == 4) {
    VodCompactArc c;
    if (!Get(f, reinterpret_cast<uint8_t*>(&c) + 2, sizeof c - 2)) return false;
    CompactToVod(c, rr.v);
  } else if (kind == 50 || kind == 51) {
    // Raster records of the newest files: their bodies (and a picture with its file
    // header) are read through; these formats keep no pictures.
    if (!Get(f, v + 18, kind == 50 ? 78 : 174)) return false;
    if (kind == 50) {
      uint8_t fh[14];
      if (!Get(f, fh, 14) || fh[0] != 'B' || fh[1] != 'M') return false;
      uint32_t size = Rd32(fh + 2);
      // The size in the picture's file header includes the 14 header bytes just read: 1078 leaves
      // 1064 to skip. A size below 14 would wrap around in the subtraction and is refused.
      if (size < 14 || !Skip(f, size - 14)) return false;
    }
    // No return here: the tags and data blocks of the record follow and must be consumed before
    // the next marker can be read.
    rr.dropped = true;
  } else {
    if (!Get(f, v + 18, (size_t)FullBodySize(kind))) return false;
  }
  // Before version 150 these two fields are not taken from the file. Compact kinds 1 to 4 are
  // exempt from the first reset because their word20 comes from the branches above.
  if (g_rs.version < 150) {
    if (!(compact && kind <= 4)) rr.v.word20 = 0;
    if (kind == 5) Wr16(v + 134, Rd16(v + 134) & ~1u);
  }
  if (kind == 5) {
    uint16_t len = 0;
    if (!Get(f, &len, 2) || len > f->Remaining()) return false;
    // The extra zero byte terminates the text even if the file stores it without a terminator.
    std::vector<char> text((size_t)len + 1, 0);
    if (!Get(f, text.data(), len)) return false;
    CopyCut(rr.text, text.data(), 255);
  }
  VodToElement(rr.v, rr.e);
  // Only the stored element's kind depends on the option; rr.kind stays 22, so callers still read
  // the members of the group.
  if (kind == 22 && !g_rs.groups22As21) qorv_rec::SetKind(rr.e, 22);
  // Repair comes first, so that Rescale multiplies valid coordinates.
  Repair(rr);
  Rescale(rr);
  for (unsigned i = 0; i < rr.tagCount; ++i) {
    uint32_t pair[2];
    if (!Get(f, pair, 8)) return false;
    // Tags of other types are dropped, but their 8 bytes have been read, which keeps the position
    // right.
    if ((pair[0] == 8 || pair[0] == 210 || pair[0] == 212) && rr.nTags < kMaxTags) {
      rr.tagType[rr.nTags] = pair[0];
      rr.tagValue[rr.nTags] = pair[1];
      ++rr.nTags;
    }
  }
  for (unsigned i = 0; i < rr.dataCount; ++i) {
    uint32_t head[2];
    if (!Get(f, head, 8)) return false;
    // A block that is too long, or comes after the fifth one kept, is skipped by its stated
    // length; the record itself stays valid.
    if (head[1] <= 256 && rr.nData < kMaxData) {
      uint8_t* block = rr.data[rr.nData];
      if (!Get(f, block, head[1])) return false;
      rr.dataType[rr.nData++] = head[0];
    } else if (!Skip(f, head[1])) {
      return false;
    }
  }
  return true;
}

// Stores the element of a record (figure definition, member of group or main list) with
// its tags and data. Null when it could not be stored.
QorvElemNode* Make(QorvDbHandle* h, VodRec& rr, QorvElemNode* group) {
  QorvElement& e = rr.e;
  QorvRef textRef = 0;
  // The text is registered just for the time of the append. The reference is released below before
  // the null test, so a failed append does not leave it behind.
  if (rr.kind == 5) {
    textRef = QorvRefRegister(rr.text, QORV_REF_CALLER, h);
    qorv_rec::SetU32(e, QE_TEXT_REF, textRef);
  } else {
    qorv_rec::SetU32(e, QE_TEXT_REF, 0);
  }
  QorvElemNode* n = nullptr;
  if (rr.kind == 31) {
    n = QorvCreateFgroupHead(&e, h);
  } else if (group) {
    n = QorvAppendMemberElement(&e, group, h);
  } else if (rr.kind == 32) {
    // The member count serves as the zero-based number of the definition. Values that do not fit a
    // positive int are refused before the cast, and an unknown number makes the append fail.
    QorvElemNode* def = rr.members < 0x7FFFFFFF ? QorvReadFgroupElement(nullptr, (int)rr.members, nullptr, h) : nullptr;
    n = def ? QorvAppendFgroup(def, &e, h) : nullptr;
  } else {
    n = QorvAppendElement(&e, h);
  }
  if (textRef) QorvRefRelease(textRef, h);
  if (!n) return nullptr;
  for (int t = 0; t < rr.nTags; ++t) QorvSetTag(n, (int)rr.tagType[t], (int)rr.tagValue[t]);
  for (int d = 0; d < rr.nData; ++d) {
    // Type 36 is a text and type 37 a 256-byte user block. A shorter user block is padded with the
    // zeros the array started with.
    if (rr.dataType[d] == 36) {
      rr.data[d][256] = 0;
      char text[257];
      CopyCut(text, reinterpret_cast<char*>(rr.data[d]), 255);
      QorvSetTagString(n, text);
    } else if (rr.dataType[d] == 37) {
      QorvSet256UserData(n, rr.data[d]);
    }
  }
  return n;
}

bool ReadMembers(RiffFile* f, QorvDbHandle* h, QorvElemNode* group, uint32_t n, int depth) {
  // A group without members counts as a failure, which is why saving leaves such groups out. The
  // depth limit bounds the recursion when a file nests groups very deeply.
  if (n == 0 || depth > kMaxDepth || !group) return false;
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t marker;
    if (!Get(f, &marker, 2)) return false;
    auto rr = std::make_unique<VodRec>();
    if (!ReadVodRecord(f, *rr)) return false;
    uint16_t k = rr->kind;
    // These records use up one of the n places although nothing is stored for them; otherwise the
    // loop would read into whatever follows the group.
    if (rr->dropped || k == 31 || k == 32) continue;
    if (k >= 1 && k <= 7) {
      if (!Make(h, *rr, group)) return false;
    } else if (IsGroupKind(k)) {
      QorvElemNode* sub = Make(h, *rr, group);
      if (!sub || !ReadMembers(f, h, sub, rr->members, depth + 1)) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool ReadVodElements(RiffFile* f, QorvDbHandle* h) {
  // ReadHead put the count from the file here; it is reset before the elements are appended.
  h->elemCount = 0;
  for (;;) {
    uint16_t marker;
    // A nonzero marker (0xFFFF when written here), the end of the data and an unreadable record
    // all end the list normally, keeping what was read so far. False is left for elements that
    // cannot be stored and for groups with bad members.
    if (!Get(f, &marker, 2) || marker != 0) return true;
    auto rr = std::make_unique<VodRec>();
    if (!ReadVodRecord(f, *rr)) return true;
    uint16_t k = rr->kind;
    if (rr->dropped) continue;
    if ((k >= 1 && k <= 7) || k == 32) {
      if (!Make(h, *rr, nullptr)) return false;
    } else if (IsGroupKind(k)) {
      QorvElemNode* g = Make(h, *rr, nullptr);
      if (!g || !ReadMembers(f, h, g, rr->members, 1)) return false;
    }
  }
}

bool ReadVodFigureGroups(RiffFile* f, QorvDbHandle* h) {
  for (;;) {
    uint16_t ordinal;
    // The ordinal is checked just for the end mark; a definition's number is its position in the
    // list.
    if (!Get(f, &ordinal, 2) || ordinal == 0xFFFF) return true;
    uint32_t n;
    uint16_t marker;
    if (!Get(f, &n, 4) || !Get(f, &marker, 2)) return false;
    auto rr = std::make_unique<VodRec>();
    if (!ReadVodRecord(f, *rr) || rr->kind != 31) return false;
    QorvElemNode* def = Make(h, *rr, nullptr);
    if (!def) return false;
    // The count comes from n in front of the record, not from the record's own member field, and
    // unlike for groups it may be zero.
    for (uint32_t i = 0; i < n; ++i) {
      uint16_t mm;
      if (!Get(f, &mm, 2)) return false;
      auto m = std::make_unique<VodRec>();
      if (!ReadVodRecord(f, *m)) return false;
      uint16_t k = m->kind;
      if (m->dropped || k == 31) continue;
      QorvElemNode* node = Make(h, *m, def);
      if (!node) return false;
      if (IsGroupKind(k) && !ReadMembers(f, h, node, m->members, 1)) return false;
    }
    // Such definitions are followed by 26 bytes for each unit of the member field, so 3 means 78
    // bytes. The 64-bit factor keeps the product from wrapping.
    if (g_rs.fdaf && g_rs.version > 150 && marker > 1 && rr->members != 0 &&
        !Skip(f, 26ull * rr->members))
      return false;
  }
}

// Reads "head" from the form's data into the handle. 0 or the status bits.
int ReadHead(RiffFile* f, uint64_t formData, const char* path, QorvDbHandle* h, DrawingHeadRecord& rec) {
  RiffChunk ck;
  // Starts from the front of the form, since an info load has already moved past the preview.
  f->Seek(formData);
  if (!f->Descend(&ck, kHead) || !ReadFileBytes(sizeof rec, &rec, f)) return 0x80;
  f->Ascend(&ck);
  // The path and extension stored in the file give way to those it was opened with; a path without
  // a dot keeps the stored extension. Clearing first and copying one byte less leaves both
  // terminated.
  std::memset(rec.path, 0, sizeof rec.path);
  std::strncpy(rec.path, path, sizeof rec.path - 1);
  if (const char* dot = std::strrchr(path, '.')) {
    std::memset(rec.ext, 0, sizeof rec.ext);
    std::strncpy(rec.ext, dot + 1, sizeof rec.ext - 1);
  }
  h->elemCount = (int32_t)rec.elementCount;
  Store* s = StoreOf(h);
  QorvDbInfo* info = HeaderOf(h);
  if (!info) return 0x80;
  // The layer names must be released before the memset below, which would wipe the references and
  // leave the strings in the store.
  for (int i = 0; i < 1024; ++i) {
    QorvRef name = info->layers.name[i];
    if (name && s->Owns(name)) s->ReleaseRef(name);
  }
  std::memset(info, 0, sizeof *info);
  HeadToDbInfo(rec, *info, h, true);
  return 0;
}

}  // namespace

int LoadVodFrom(std::unique_ptr<RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool fdaf, bool full) {
  g_rs = ReadState{};
  g_rs.fdaf = fdaf;
  // In a full load *status carries options in, 2 for storing kind 22 as 21 and 4 for rescaling, so
  // it has to be read before it is zeroed.
  if (full) {
    g_rs.groups22As21 = (*status & 2) != 0;
    g_rs.rescale = (*status & 4) != 0;
  }
  *status = 0;
  RiffChunk form;
  if (!f->DescendRiff(&form, fdaf ? kFormFdaf : kFormVod)) {
    *status |= 0x10;
    return 0;
  }
  const uint64_t formData = f->Tell();
  if (!full) {
    RiffChunk ck;
    if (f->Descend(&ck, fdaf ? kBmp : kImg)) {
      void* palette = nullptr;
      void* bitmap = LoadPreview(f.get(), &palette, true);
      // Only the bitmap is kept, so the palette is freed at once; the handle's earlier preview is
      // released before it is replaced.
      if (palette) DeleteObject((HGDIOBJ)palette);
      if (bitmap) {
        if (h->preview) QorvRefRelease(h->preview, h);
        h->preview = QorvRefRegister(bitmap, QORV_REF_BITMAP, h);
      }
      f->Ascend(&ck);
    }
  }
  auto rec = std::make_unique<DrawingHeadRecord>();
  if (int bad = ReadHead(f.get(), formData, path, h, *rec)) {
    *status |= bad;
    return 0;
  }
  g_rs.version = rec->version;
  // An info load ends here, with the element count of the head in the handle and no element read.
  if (!full) return 1;
  std::memcpy(g_rs.layerScale, rec->ones, sizeof g_rs.layerScale);
  g_rs.headScale = rec->scale;

  RiffChunk ck;
  uint64_t from = f->Tell();
  // A missing or bad chunk is noted and the elements are still tried, so the handle can hold a
  // partly loaded drawing when the result is 0.
  if (!f->Descend(&ck, kFgrp)) {
    *status |= 0x100;
    f->Seek(from);
  } else {
    if (!ReadVodFigureGroups(f.get(), h)) *status |= 0x100;
    f->Ascend(&ck);
  }
  from = f->Tell();
  if (!f->Descend(&ck, kElem)) {
    *status |= 2;
    f->Seek(from);
  } else {
    if (!ReadVodElements(f.get(), h)) *status |= 2;
    f->Ascend(&ck);
  }
  g_rs.rescale = g_rs.groups22As21 = false;
  for (uint32_t id : {kRstr, kPrty}) {
    // The last chunks are located and left again without using their data; not finding them does
    // not change the result.
    if (id == kPrty && !fdaf) break;
    from = f->Tell();
    if (f->Descend(&ck, id)) f->Ascend(&ck);
    else f->Seek(from);
  }
  // 0x182 combines 0x80 (head), 0x100 (figure definitions) and 2 (elements).
  return (*status & 0x182) ? 0 : 1;
}

namespace {

int LoadVod(const char* path, QorvDbHandle* h, int32_t* status, bool fdaf, bool full) {
  int32_t dummy = 0;
  // Callers may pass no status; the local takes its place, so the code below can write without
  // testing, and no options are set.
  if (!status) status = &dummy;
  if (!h || !path || !StoreOf(h)) {
    *status = 0;
    return 0;
  }
  auto f = RiffFile::OpenRead(path);
  if (!f) {
    *status = 8;
    return 0;
  }
  return LoadVodFrom(std::move(f), path, h, status, fdaf, full);
}

// ---- saving -----------------------------------------------------------------------------

struct Writer {
  QorvDbHandle* h;
  Store* s;
  RiffFile* f;
  bool W(const void* p, size_t n) { return WriteFileBytes(n, p, f); }
};

// A member is written unless it is a group without any written member; kinds the files
// do not frame go as an error text, so that member counts hold.
bool MemberWritten(Store* s, QorvElemNode* n, int depth) {
  // Looks for a first written member at any depth: a group that holds nothing but an empty group
  // is left out too. Nesting beyond kMaxDepth counts as empty.
  if (!IsGroupKind(KindOf(n))) return true;
  if (depth > kMaxDepth) return false;
  for (QorvElemNode* m : GroupMembers(s, n))
    if (MemberWritten(s, m, depth + 1)) return true;
  return false;
}

bool WriteErrorRecord(Writer& w, uint16_t kind) {
  QorvElement e{};
  qorv_rec::SetKind(e, 5);
  qorv_rec::SetI16(e, QE_LAYER, 255);
  qorv_rec::SetI16(e, QE_COLOR, 7);
  e.b[QE_TEXT_ALIGN] = 2;
  qorv_rec::SetF64(e, QE_TEXT_HEIGHT, 50.0);
  qorv_rec::SetF64(e, QE_TEXT_WFACTOR, 0.8);
  RzuElementRecord r;
  ElementToRzu(e, r);
  VodElementRecord v;
  RzuToVod(r, v);
  char text[64];
  std::snprintf(text, sizeof text, "ERROR ELEMENT! ( ID = %d )", (int)kind);
  uint8_t head[10] = {};
  // The length includes the terminator: kind 9 gives 25 characters and a length of 26.
  uint16_t len = (uint16_t)(std::strlen(text) + 1);
  return w.W(head, 10) && w.W(&v, 18 + (size_t)FullBodySize(5)) && w.W(&len, 2) && w.W(text, len);
}

bool WriteVodRecord(Writer& w, QorvElemNode* n, int depth) {
  uint16_t k = KindOf(n);
  if (!Framed(k)) return WriteErrorRecord(w, k);
  QorvElement e;
  ReadOut(w.h, n, &e);
  RzuElementRecord r;
  ElementToRzu(e, r);
  VodElementRecord v;
  RzuToVod(r, v);
  std::vector<QorvElemNode*> members;
  uint32_t count = 0;
  if (IsGroupKind(k)) {
    // Uses the same test at the same depth as the callers, and before the head is written, since
    // the count precedes the members in the file.
    for (QorvElemNode* m : GroupMembers(w.s, n))
      if (MemberWritten(w.s, m, depth + 1)) members.push_back(m);
    count = (uint32_t)members.size();
  } else if (k == 32) {
    // For an insertion this number is what Make uses to find the definition on loading.
    count = (uint32_t)n->count;
  }
  ElementExtras x;
  CollectExtras(n, x);
  uint8_t head[10] = {};  // marker 0, tag count, data count, member count
  Wr16(head + 2, (uint16_t)x.tagCount);
  Wr16(head + 4, (uint16_t)(x.hasText + x.hasUser));
  Wr32(head + 6, count);
  if (!w.W(head, 10) || !w.W(&v, 18 + (size_t)FullBodySize(v.kind))) return false;
  // The order must match ReadVodRecord: body, text for kind 5, tags and data blocks, then the
  // group's members.
  if (k == 5 && !WriteRecordText(w.f, w.h, e)) return false;
  if (!WriteExtras(w.f, x)) return false;
  for (QorvElemNode* m : members)
    if (!WriteVodRecord(w, m, depth + 1)) return false;
  return true;
}

bool WriteVodFigureGroups(Writer& w) {
  uint16_t ordinal = 0;
  for (QorvElemNode* d = QorvReadFgroupElement(nullptr, 0, nullptr, w.h); d;
       d = QorvReadFgroupElement(d, 1, nullptr, w.h), ++ordinal) {
    std::vector<QorvElemNode*> members;
    for (QorvElemNode* m : GroupMembers(w.s, d))
      if (MemberWritten(w.s, m, 1)) members.push_back(m);
    uint32_t n = (uint32_t)members.size();
    // Definitions are written even when empty. Leaving one out would shift the numbers of those
    // after it, and insertions would point to the wrong figure.
    if (!w.W(&ordinal, 2) || !w.W(&n, 4) || !WriteVodRecord(w, d, 0)) return false;
    for (QorvElemNode* m : members)
      if (!WriteVodRecord(w, m, 1)) return false;
  }
  uint16_t end = 0xFFFF;
  return w.W(&end, 2);
}

bool WriteVodElements(Writer& w) {
  for (QorvElemNode* n = w.s->Node(w.h->firstElem); n; n = w.s->Node(n->next)) {
    uint16_t k = KindOf(n);
    // This list has no count in front, so unsupported kinds can simply be left out, without the
    // error text needed inside groups.
    if (!Framed(k) || k == 31 || !MemberWritten(w.s, n, 0)) continue;
    if (!WriteVodRecord(w, n, 0)) return false;
  }
  uint16_t end = 0xFFFF;
  return w.W(&end, 2);
}

int SaveVod(const char* path, QorvDbHandle* h, bool fdaf) {
  // Cleared at the start because the final result tests it; a failure left from an earlier save
  // would spoil this one.
  g_writeFailed = false;
  Store* s = h ? StoreOf(h) : nullptr;
  QorvDbInfo* info = s ? HeaderOf(h) : nullptr;
  if (!s || !info || !path) return 0;
  auto f = RiffFile::Create(path);
  if (!f) return 0;
  RiffChunk form, ck;
  if (!f->CreateRiff(&form, fdaf ? kFormFdaf : kFormVod)) return 0;
  if (void* bitmap = h->preview ? QorvRefAddress(h->preview, h) : nullptr) {
    if (!f->CreateChunk(&ck, fdaf ? kBmp : kImg)) return 0;
    bool ok = WritePreview(bitmap, f.get(), !fdaf);
    f->Ascend(&ck);
    if (!ok) return 0;
  }
  auto rec = std::make_unique<DrawingHeadRecord>();
  DbInfoToHead(*info, *rec, h, true);
  // The creation stamp is set once and then kept, while the update stamp changes with each save.
  // Both go into the record, not into the handle's info.
  if (!rec->created) rec->created = NowStamp();
  rec->updated = NowStamp();
  // The reader chooses record layouts by this number, for example accepting compact records in the
  // VOD form above 120.
  rec->version = fdaf ? 170 : 180;
  rec->elementCount = (uint32_t)h->elemCount;
  if (!f->CreateChunk(&ck, kHead)) return 0;
  bool ok = WriteFileBytes(sizeof *rec, rec.get(), f.get());
  f->Ascend(&ck);
  if (!ok) return 0;
  Writer w{h, s, f.get()};
  // Created even without any definitions, because a load reports a missing chunk as 0x100 and
  // returns 0.
  if (!f->CreateChunk(&ck, kFgrp)) return 0;
  ok = WriteVodFigureGroups(w);
  f->Ascend(&ck);
  if (!ok || !f->CreateChunk(&ck, kElem)) return 0;
  ok = WriteVodElements(w);
  f->Ascend(&ck);
  if (!ok) return 0;
  f->Ascend(&form);
  // Commit runs last, once the form is closed and neither failure flag is set.
  return !g_writeFailed && !f->WriteFailed() && f->Commit() ? 1 : 0;
}

}  // namespace

}  // namespace qorv

// The entry points differ just in the form and in whether the elements are loaded; the loaders
// hand 0x200 to the macro as the status for a failure by exception.
extern "C" int QorvLoadInfoOfVOD(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::LoadVod(path, h, status, false, false);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvLoadFileOfVOD(const char* path, QorvDbHandle* h, int32_t* status) try {
  // *status is read here before it is written, so a caller that passes one must set it first, to 0
  // for no options.
  return qorv::LoadVod(path, h, status, false, true);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvSaveFileOfVOD(const char* path, QorvDbHandle* h) try { return qorv::SaveVod(path, h, false); } QORV_EXPORT_FAILS
extern "C" int QorvLoadInfoOfFDA(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::LoadVod(path, h, status, true, false);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvLoadFileOfFDA(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::LoadVod(path, h, status, true, true);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvSaveFileOfFDA(const char* path, QorvDbHandle* h) try { return qorv::SaveVod(path, h, true); } QORV_EXPORT_FAILS
QORV_HV(QorvLoadInfoOfVOD)
QORV_HV(QorvLoadFileOfVOD)
QORV_HV(QorvSaveFileOfVOD)
QORV_HV(QorvLoadInfoOfFDA)
QORV_HV(QorvLoadFileOfFDA)
QORV_HV(QorvSaveFileOfFDA)
