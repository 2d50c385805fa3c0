// RZU drawing files: a RIFF form "RZU " with the preview ("bmp "), the head record
// ("head"), the figure definitions ("fgrp"), the elements ("elem") and at most one
// compressed raster picture ("rstr").
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/extras.h"
#include "files/files.h"
#include "files/framing.h"
#include "files/rzu.h"
#include "halvoapidb/qorvraster.h"
#include "model/library.h"
#include "plat/gdi.h"
#include "plat/gmem.h"
#include "raster/raster.h"
#include "model/boundary.h"

using plat::RiffChunk;
using plat::RiffFile;
using plat::RiffFourCC;

namespace qorv {

namespace {

// Reads and writes a drawing as a chain of RIFF chunks. A load goes from LoadRzu through
// LoadRzuFrom and ReadHead to the list readers, where ReadRecord parses one record into a ReadRec
// and Create turns it into a stored node. Figure definitions have to be stored before the
// elements, because a kind 32 record names its definition by position in that list. A save runs in
// the same order: WriteFigureDefinitions numbers the definitions in Writer, and WriteRecord uses
// those numbers later. The record readers take the file's version from g_version, so it must be
// set before the first record is read.
constexpr uint32_t kFormRzu = RiffFourCC('R', 'Z', 'U', ' ');
// A kind 53 record with a longer payload than this is refused, which ends the list it stands in.
constexpr uint32_t kMaxKind53 = 102400;

// The version of the file being read, for the record readers.
int g_version = 0;
// Set when an append call gives no node. The load still goes on and returns 1; LoadRzuFrom reports
// the loss at the end as status 0x200.
bool g_storeFailed = false;

// A record as read from a file, with its text, picture and data entries.
struct ReadRec {
  // The memberCount in here has two meanings: the number of members for a group of kind 21 or 22,
  // and the 0-based ordinal of the definition for kind 32.
  RzuElementRecord r{};
  uint16_t kind = 0;
  char text[257] = {};
  std::vector<uint8_t> picture;
  bool hasPicture = false;
  int tagCount = 0;
  // Five slots match the limit ReadRecord puts on the tag count, so an entry from the file always
  // finds room; the tag added for a data entry checks for a free slot itself.
  uint32_t tagType[5] = {}, tagValue[5] = {};
  int dataCount = 0;
  uint32_t dataType[3] = {};
  uint32_t dataLength[3] = {};
  // A data entry holds up to 256 bytes; the extra byte keeps a zero behind a full one.
  uint8_t data[3][257] = {};
};

bool Read16(RiffFile* f, uint16_t* v) { return ReadFileBytes(2, v, f); }
bool Read32(RiffFile* f, uint32_t* v) { return ReadFileBytes(4, v, f); }

// Works on the body at its file offsets, before Create expands it. Which offsets hold coordinates
// depends on the kind, and files below version 101 also get their third coordinates cleared.
void Repair(ReadRec& rr) {
  uint8_t* b = rr.r.body;
  auto fix = [&](int at) {
    if (!ValidCoordinate(RdF(b + at))) WrF(b + at, 0.0);
  };
  auto zero = [&](int at) { WrF(b + at, 0.0); };
  switch (rr.kind) {
    case 1:
      // Two points of three doubles: the first at 12, 20 and 28, the second at 36, 44 and 52.
      for (int at = 12; at <= 52; at += 8) fix(at);
      if (g_version < 101) zero(28), zero(52);
      {
        // A line whose ends coincide is replaced by a visible one. For example (5,5,0) to (5,5,0)
        // becomes (0,0,0) to (100,100,100). This comes after the fixes above, since clearing bad
        // or third coordinates can itself make the ends equal.
        double dx = RdF(b + 36) - RdF(b + 12), dy = RdF(b + 44) - RdF(b + 20), dz = RdF(b + 52) - RdF(b + 28);
        if (dx * dx + dy * dy + dz * dz == 0.0) {
          for (int at : {12, 20, 28}) zero(at);
          for (int at : {36, 44, 52}) WrF(b + at, 100.0);
        }
      }
      break;
    case 2: for (int at : {12, 20, 28}) fix(at); if (g_version < 101) zero(28); break;
    case 3:
    case 4: {
      for (int at : {12, 20, 28}) fix(at);
      if (g_version < 101) zero(28);
      double radius = RdF(b + 36);
      // Written as !(radius > 0) so that a NaN fails too; a radius of 0 or -3 becomes 10.
      if (!ValidCoordinate(radius) || !(radius > 0)) WrF(b + 36, 10.0);
      break;
    }
    case 6:
    case 7: if (g_version < 101) zero(28); break;
    case 5: for (int at : {99, 107, 115}) fix(at); if (g_version < 101) zero(115); break;
    case 32: for (int at : {28, 36, 44}) fix(at); if (g_version < 101) zero(44); break;
    default: break;
  }
}

// The record after its marker. False when it cannot be read (the list ends there).
bool ReadRecord(RiffFile* f, ReadRec& rr) {
  // The counts of tags and data entries. More than 5 or 3 would run past the arrays of ReadRec, so
  // such a record is refused before anything is stored.
  uint8_t counts[2];
  uint32_t members = 0;
  if (!ReadFileBytes(2, counts, f) || counts[0] > 5 || counts[1] > 3) return false;
  if (!Read32(f, &members) || !Read16(f, &rr.kind)) return false;
  rr.r.memberCount = members;
  uint8_t* b = rr.r.body;
  // The kind word is part of the body but has already been read, so it is put back here and the
  // body read below starts at offset 2: kind 1 has 60 bytes, of which 58 are still to come.
  Wr16(b, rr.kind);
  if (rr.kind == 51) {
    // no body
  } else if (rr.kind == 53) {
    uint32_t n = 0;
    // The length is checked against the limit and the rest of the data before the buffer is
    // allocated. The payload itself is dropped; it is read only to reach the tags behind it.
    if (!Read32(f, &n) || n > kMaxKind53 || n > f->Remaining()) return false;
    std::vector<uint8_t> skip(n);
    if (!ReadFileBytes(n, skip.data(), f)) return false;
  } else if (rr.kind == 50 && g_version <= 100) {
    // older files: the kind word only
  } else {
    int size = RzuBodySize(rr.kind);
    // An unknown kind has no known length, so the start of the next record cannot be found and the
    // list has to end here.
    if (size < 0 || !ReadFileBytes((size_t)size - 2, b + 2, f)) return false;
  }
  if (rr.kind == 5) {
    uint16_t len = 0;
    if (!Read16(f, &len) || len > f->Remaining()) return false;
    // The whole text is read, even when it is longer than what is kept, so that the file position
    // ends up on the tags. The extra zero byte ends the string.
    std::vector<char> text((size_t)len + 1, 0);
    if (!ReadFileBytes(len, text.data(), f)) return false;
    CopyCut(rr.text, text.data(), 255);
    if (b[8] == 0) b[8] = 10;
    // Comparing up to 32 characters includes the end of the string, so only the exact name
    // matches: "System" is cleared, "Systematic" is kept.
    if (std::strncmp(reinterpret_cast<char*>(b + 65), "System", 32) == 0) std::memset(b + 65, 0, 32);
  } else if (rr.kind == 50 && g_version > 100) {
    uint32_t len = 0;
    if (!Read32(f, &len) || len > f->Remaining()) return false;
    rr.picture.resize(len);
    if (len && !ReadFileBytes(len, rr.picture.data(), f)) return false;
    rr.hasPicture = true;
  }
  Repair(rr);
  for (int i = 0; i < counts[0]; ++i) {
    uint32_t pair[2];
    if (!ReadFileBytes(8, pair, f)) return false;
    // Tags of other types are read and dropped. Their eight bytes must still be consumed to keep
    // the position right.
    if ((pair[0] == 8 || pair[0] == 210 || pair[0] == 212) && rr.tagCount < 5) {
      rr.tagType[rr.tagCount] = pair[0];
      // A tag 210 with the value 0 is taken as 1; other values pass unchanged.
      rr.tagValue[rr.tagCount] = pair[0] == 210 && pair[1] == 0 ? 1 : pair[1];
      ++rr.tagCount;
    }
  }
  for (int i = 0; i < counts[1]; ++i) {
    uint32_t type = 0, len = 0;
    if (!Read32(f, &type) || !Read32(f, &len) || len > 256) return false;
    uint8_t* block = rr.data[rr.dataCount];
    // Clearing all 257 bytes leaves the entry zero-terminated whatever its length, which the
    // string comparison below depends on.
    std::memset(block, 0, 257);
    if (!ReadFileBytes(len, block, f)) return false;
    rr.dataType[rr.dataCount] = type;
    rr.dataLength[rr.dataCount] = len;
    ++rr.dataCount;
    // A type 36 entry that begins with "VESKO" implies tag 210. The tag is added with value 1
    // unless the record already has one or all five slots are taken.
    if (type == 36 && std::strncmp(reinterpret_cast<char*>(block), "VESKO", 5) == 0) {
      bool has210 = false;
      for (int t = 0; t < rr.tagCount; ++t) has210 |= rr.tagType[t] == 210;
      if (!has210 && rr.tagCount < 5) {
        rr.tagType[rr.tagCount] = 210;
        rr.tagValue[rr.tagCount] = 1;
        ++rr.tagCount;
      }
    }
  }
  return true;
}

// Stores the record: in the main list, as a figure definition (kind 31) or as a member.
QorvElemNode* Create(QorvDbHandle* h, ReadRec& rr, QorvElemNode* group) {
  QorvElement e;
  RzuToElement(rr.r, e);
  QorvRef textRef = 0;
  HGLOBAL pic = nullptr;
  if (rr.kind == 5) {
    textRef = QorvRefRegister(rr.text, QORV_REF_CALLER, h);
    qorv_rec::SetU32(e, QE_TEXT_REF, textRef);
  } else if (rr.kind == 50) {
    qorv_rec::SetU32(e, 113, 0);
    qorv_rec::SetU32(e, 125, 0);
    if (rr.hasPicture && !rr.picture.empty()) {
      // The handle and the byte count go into the element at 113 and 125. Once the append succeeds
      // the block belongs to the stored element; until then this method has to free it.
      pic = GlobalAlloc(GHND, rr.picture.size());
      if (!pic) return nullptr;
      std::memcpy(GlobalLock(pic), rr.picture.data(), rr.picture.size());
      GlobalUnlock(pic);
      qorv_rec::SetU32(e, 113, (uint32_t)(uintptr_t)pic);
      qorv_rec::SetU32(e, 125, (uint32_t)rr.picture.size());
    }
  }
  QorvElemNode* n = nullptr;
  if (rr.kind == 31) {
    n = QorvCreateFgroupHead(&e, h);
  } else if (group) {
    // The ordinal is cast to int32_t below, so values from 0x7FFFFFFF up are refused first.
    if (rr.kind == 32 && rr.r.memberCount >= 0x7FFFFFFF) return nullptr;
    n = QorvAppendMemberElement(&e, group, h);
    // A member reference keeps the ordinal of its definition.
    if (n && rr.kind == 32) SetFigureIndex(n, (int32_t)rr.r.memberCount);
  } else if (rr.kind == 32) {
    // Walks the definition list from its start by the ordinal, so 0 gives the first definition. It
    // finds something only when the definitions have been read already.
    QorvElemNode* def = QorvReadFgroupElement(nullptr, (int)rr.r.memberCount, nullptr, h);
    n = def && rr.r.memberCount < 0x7FFFFFFF ? QorvAppendFgroup(def, &e, h) : nullptr;
    // A reference to a definition that does not exist is dropped without counting as a store
    // failure. Leaving early is fine for kind 32, which has neither text nor picture to release.
    if (!def) return nullptr;
  } else {
    n = QorvAppendElement(&e, h);
  }
  // The reference made here is given up whether or not the append worked.
  if (textRef) QorvRefRelease(textRef, h);
  if (!n) {
    if (pic) GlobalFree(pic);
    g_storeFailed = true;
    return nullptr;
  }
  for (int t = 0; t < rr.tagCount; ++t) QorvSetTag(n, (int)rr.tagType[t], (int)rr.tagValue[t]);
  for (int d = 0; d < rr.dataCount; ++d) {
    if (rr.dataType[d] == 36) {
      // The string is cut to 255 characters, so a full 256-byte entry loses its last one.
      rr.data[d][255] = 0;
      QorvSetTagString(n, reinterpret_cast<char*>(rr.data[d]));
    } else if (rr.dataType[d] == 37) {
      QorvSet256UserData(n, rr.data[d]);
    }
  }
  return n;
}

// The groups the file keeps (a drawing group of kind 70 is not stored).
bool IsStoredGroup(uint16_t k) { return k == 21 || k == 22; }

// n member records of a group. False ends the reading of the list.
bool ReadMembers(RiffFile* f, QorvDbHandle* h, QorvElemNode* group, uint32_t n, int depth) {
  // Groups nest by recursion, so the depth is limited to keep a file from exhausting the stack.
  if (depth > kMaxDepth) return false;
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t marker;
    if (!Read16(f, &marker)) return false;
    auto rr = std::make_unique<ReadRec>();
    if (!ReadRecord(f, *rr)) return false;
    uint16_t k = rr->kind;
    if ((k >= 1 && k <= 7) || k == 32) {
      // With no parent node the records are still read, only not stored. That way one group that
      // failed to store does not throw off the reading of everything after it.
      if (group) Create(h, *rr, group);
    } else if (IsStoredGroup(k)) {
      // An empty group ends the reading. The saver does not produce one, as Writable leaves out
      // groups without a written member.
      if (rr->r.memberCount == 0) return false;
      QorvElemNode* sub = group ? Create(h, *rr, group) : nullptr;
      if (!ReadMembers(f, h, sub, rr->r.memberCount, depth + 1)) return false;
    } else if (k == 31 || k == 26 || k == 50 || k == 51 || k == 53) {
      // read through and passed over
    } else {
      return false;
    }
  }
  return true;
}

void ReadElements(RiffFile* f, QorvDbHandle* h) {
  // ReadHead put the file's own count here; it starts again from zero before the elements are
  // added.
  h->elemCount = 0;
  for (;;) {
    uint16_t marker;
    // Each record has a zero marker word in front. The saver closes the list with 0xFFFF, and any
    // other non-zero word or a short read ends it as well.
    if (!Read16(f, &marker) || marker != 0) return;
    auto rr = std::make_unique<ReadRec>();
    if (!ReadRecord(f, *rr)) return;
    uint16_t k = rr->kind;
    if ((k >= 1 && k <= 7) || k == 32 || k == 50 || k == 51) {
      Create(h, *rr, nullptr);
    } else if (IsStoredGroup(k)) {
      if (rr->r.memberCount == 0) return;
      QorvElemNode* g = Create(h, *rr, nullptr);
      // Called even when g is null, so that the members are consumed.
      if (!ReadMembers(f, h, g, rr->r.memberCount, 1)) return;
    }
  }
}

void ReadFigureDefinitions(RiffFile* f, QorvDbHandle* h) {
  for (;;) {
    uint32_t ordinal, n;
    uint16_t marker;
    // The ordinal is compared with the end mark and otherwise ignored: a definition's number is
    // its place in the list, so the order in the file matters.
    if (!Read32(f, &ordinal) || ordinal == 0xFFFFFFFFu || !Read32(f, &n) || !Read16(f, &marker)) return;
    auto rr = std::make_unique<ReadRec>();
    if (!ReadRecord(f, *rr) || rr->kind != 31) return;
    QorvElemNode* def = Create(h, *rr, nullptr);
    // n counts the direct members only; a nested group brings its own count, which ReadMembers
    // uses up.
    for (uint32_t i = 0; i < n; ++i) {
      uint16_t marker;
      if (!Read16(f, &marker)) return;
      auto m = std::make_unique<ReadRec>();
      if (!ReadRecord(f, *m)) return;
      uint16_t k = m->kind;
      if (IsStoredGroup(k)) {
        if (m->r.memberCount == 0) return;
        QorvElemNode* sub = def ? Create(h, *m, def) : nullptr;
        if (!ReadMembers(f, h, sub, m->r.memberCount, 1)) return;
      } else if (def && ((k >= 1 && k <= 7) || k == 32 || k == 50)) {
        Create(h, *m, def);
      }
    }
  }
}

// Reads "head" from the form's data and fills the handle's header. 0x80 on failure.
int ReadHead(RiffFile* f, uint64_t formData, const char* path, QorvDbHandle* h, bool freshHeader,
             DrawingHeadRecord& rec) {
  RiffChunk ck;
  // Goes back to the start of the form, so the head is found whether or not the preview was read
  // before.
  f->Seek(formData);
  if (!f->Descend(&ck, kHead) || !ReadFileBytes(sizeof rec, &rec, f)) return 0x80;
  f->Ascend(&ck);
  std::memset(rec.path, 0, sizeof rec.path);
  // The path stored in the file is replaced by the one it was opened with, and the extension
  // likewise: "plan.rzu" gives "rzu". Without a dot the stored extension stays.
  std::strncpy(rec.path, path, sizeof rec.path - 1);
  if (const char* dot = std::strrchr(path, '.')) {
    std::memset(rec.ext, 0, sizeof rec.ext);
    std::strncpy(rec.ext, dot + 1, sizeof rec.ext - 1);
  }
  h->elemCount = (int32_t)rec.elementCount;
  Store* s = StoreOf(h);
  QorvDbInfo* info = HeaderOf(h);
  if (freshHeader && info) {
    // The layer names are references to blocks in the store. They must be released before the
    // header is cleared, or nothing would point to them any more.
    for (int i = 0; i < 1024; ++i) {
      QorvRef name = info->layers.name[i];
      if (name && s->Owns(name)) s->ReleaseRef(name);
    }
    std::memset(info, 0, sizeof *info);
  }
  if (!info) return 0x80;
  HeadToDbInfo(rec, *info, h, false);
  return 0;
}

}  // namespace

// ---- loading --------------------------------------------------------------------------------

int LoadRzu(const char* path, QorvDbHandle* h, int32_t* status, bool full) {
  int32_t dummy = 0;
  if (!status) status = &dummy;
  // The status is also an input: 1 on entry accepts any file version. It has to be picked up
  // before the status is cleared.
  bool anyVersion = *status == 1;
  *status = 0;
  g_version = 0;
  g_storeFailed = false;
  if (!h || !path || !StoreOf(h)) return 0;
  auto f = RiffFile::OpenRead(path);
  if (!f) {
    *status |= 8;
    return 0;
  }
  return LoadRzuFrom(std::move(f), path, h, status, full, anyVersion);
}

// Needs a non-null status and a handle with a store, which LoadRzu has checked. A result of 1 does
// not mean a complete drawing: missing figure or element chunks set 0x100 or 2 and the load
// carries on.
int LoadRzuFrom(std::unique_ptr<RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool full,
                bool anyVersion) {
  g_version = 0;
  g_storeFailed = false;
  RiffChunk form;
  if (!f->DescendRiff(&form, kFormRzu)) {
    *status |= 0x10;
    return 0;
  }
  const uint64_t formData = f->Tell();
  // The preview is loaded only when the caller wants the information alone; a full load leaves the
  // handle's preview as it is.
  if (!full) {
    RiffChunk ck;
    if (f->Descend(&ck, kBmp)) {
      if (h->preview) {
        QorvRefRelease(h->preview, h);
        h->preview = 0;
      }
      void* palette = nullptr;
      void* bitmap = LoadPreview(f.get(), &palette, true);
      if (palette) DeleteObject((HGDIOBJ)palette);
      if (!bitmap) {
        *status |= 0x80;  // a preview that cannot be read ends the read, and says so
        return 0;
      }
      h->preview = QorvRefRegister(bitmap, QORV_REF_BITMAP, h);
      f->Ascend(&ck);
    }
  }
  auto rec = std::make_unique<DrawingHeadRecord>();
  if (int bad = ReadHead(f.get(), formData, path, h, full, *rec)) {
    *status |= bad;
    return 0;
  }
  g_version = rec->version;
  // Newer files are refused with status 1, the very value that accepts them when passed in on a
  // second call. By now ReadHead has already filled the handle's header from the file.
  if (g_version > 110 && !anyVersion) {
    *status = 1;
    return 0;
  }
  if (!full) return 1;

  // Each chunk is looked for from the end of the one before; a missing one leaves the
  // place where the search began.
  RiffChunk ck;
  uint64_t from = f->Tell();
  if (!f->Descend(&ck, kFgrp)) {
    *status |= 0x100;
    f->Seek(from);
  } else {
    ReadFigureDefinitions(f.get(), h);
    f->Ascend(&ck);
  }
  from = f->Tell();
  if (!f->Descend(&ck, kElem)) {
    *status |= 2;
    f->Seek(from);
  } else {
    ReadElements(f.get(), h);
    f->Ascend(&ck);
  }
  // The raster chunk is optional, so its absence sets no status bit.
  if (f->Descend(&ck, kRstr)) {
    RzuRasterHeader head;
    if (!ReadFileBytes(sizeof head, &head, f.get())) {
      *status |= 0x80;
      return 0;
    }
    if (head.present) {
      QorvElement e{};
      qorv_rec::SetKind(e, QORV_CPICTURE);
      // An angle of zero: sine 0 and cosine 1.
      qorv_rec::SetF64(e, QR_SIN, std::sin(0.0));
      qorv_rec::SetF64(e, QR_COS, std::cos(0.0));
      qorv_rec::SetU32(e, QR_COLOUR, 0xFFFFFF);
      // The TIFF data stay with the element: saved unchanged, the picture goes back as them.
      if (head.length > f->Remaining()) {
        *status |= 0x80;
        return 0;
      }
      std::vector<uint8_t> tiff(head.length);
      if (!ReadFileBytes(tiff.size(), tiff.data(), f.get())) {
        *status |= 0x80;
        return 0;
      }
      HGLOBAL block = nullptr;
      if (!TakeRaster(h, e, tiff, &block)) {
        *status |= 0x200;
        return 0;
      }
      // Set after TakeRaster, so the factors and sizes of the raster header are the ones that
      // stand.
      qorv_rec::SetF64(e, QR_FACTOR_X, head.factorX);
      qorv_rec::SetF64(e, QR_FACTOR_Y, head.factorY);
      qorv_rec::SetF64(e, QR_WIDTH_MM, head.widthMm);
      qorv_rec::SetF64(e, QR_HEIGHT_MM, head.heightMm);
      if (!QorvAppendElement(&e, h)) {
        FreeTaken(e, nullptr, block);
        g_storeFailed = true;
      }
    }
    f->Ascend(&ck);
  }
  if (g_storeFailed) *status |= 0x200;
  return 1;
}

// ---- saving ---------------------------------------------------------------------------------

namespace {

// Shared by one save. The ordinals must be complete before the first kind 32 record is written,
// which WriteFigureDefinitions sees to.
struct Writer {
  QorvDbHandle* h;
  Store* s;
  RiffFile* f;
  std::map<const QorvElemNode*, uint32_t> ordinals{};  // every figure definition, 0-based
  bool W(const void* p, size_t n) { return WriteFileBytes(n, p, f); }
  // A reference's ordinal: that of the definition it reaches (its own index without one).
  uint32_t OrdinalOf(QorvElemNode* ref) {
    auto it = ordinals.find(QorvGetFgroupHeaderIdx(ref, h));
    return it != ordinals.end() ? it->second : (uint32_t)ref->count;
  }
};

// Kinds 55 and 70 are not among them; SaveRzu keeps a picture in the raster chunk instead.
bool Stored(uint16_t k) { return (k >= 1 && k <= 7) || k == 21 || k == 22 || k == 26 || k == 31 || k == 32 || k == 50; }

// Whether a node is written: stored kinds, and groups with at least one written member.
bool Writable(Store* s, QorvElemNode* n, int depth = 0) {
  uint16_t k = KindOf(n);
  if (!Stored(k)) return false;
  if (!IsStoredGroup(k)) return true;
  if (depth > kMaxDepth) return false;
  for (QorvElemNode* m : GroupMembers(s, n))
    if (Writable(s, m, depth + 1)) return true;
  return false;
}

// Writes in the order ReadRecord expects: prefix, body, text or picture, tags and data entries,
// and then the members, each as a full record of its own.
bool WriteRecord(Writer& w, QorvElemNode* n, int depth = 0) {
  uint16_t k = KindOf(n);
  QorvElement e;
  ReadOut(w.h, n, &e);
  RzuElementRecord r;
  ElementToRzu(e, r);
  std::vector<QorvElemNode*> members;
  uint32_t count = 0;
  if (IsStoredGroup(k)) {
    for (QorvElemNode* m : GroupMembers(w.s, n))
      if (Writable(w.s, m, depth + 1)) members.push_back(m);
    count = (uint32_t)members.size();
  } else if (k == 32) {
    count = w.OrdinalOf(n);
  }
  ElementExtras x;  // tags and data entries
  CollectExtras(n, x);
  // For a group with one tag, one text entry and three written members, bytes 2 and 3 are both 1
  // and the count is 3. For kind 32 the count is the definition's ordinal.
  uint8_t prefix[8] = {};  // the marker word 0, the counts
  prefix[2] = (uint8_t)x.tagCount;
  prefix[3] = (uint8_t)(x.hasText + x.hasUser);
  Wr32(prefix + 4, count);
  if (!w.W(prefix, 8)) return false;
  // ElementToRzu turns kind 22 into 21, so the size must be that of 21 as well; the reader picks
  // the length by the kind it finds in the file.
  if (!w.W(r.body, (size_t)RzuBodySize(k == 22 ? 21 : k))) return false;
  if (k == 5) {
    if (!WriteRecordText(w.f, w.h, e)) return false;
  } else if (k == 50) {
    HGLOBAL pic = (HGLOBAL)(uintptr_t)qorv_rec::U32(e, 113);
    uint32_t len = qorv_rec::U32(e, 125);
    void* p = pic ? GlobalLock(pic) : nullptr;
    // A block that cannot be locked or is shorter than its stated length is written as an empty
    // picture, so nothing is read past its end.
    if (!p || GlobalSize(pic) < len) len = 0;
    bool ok = w.W(&len, 4) && w.W(p, len);
    if (p) GlobalUnlock(pic);
    if (!ok) return false;
  }
  if (!WriteExtras(w.f, x)) return false;
  for (QorvElemNode* m : members)
    if (!WriteRecord(w, m, depth + 1)) return false;
  return true;
}

bool WriteFigureDefinitions(Writer& w) {
  uint32_t ordinal = 0;
  // A first pass numbers every definition 0, 1, 2 and so on before any is written, because a
  // member of an early definition may refer to a later one.
  for (QorvElemNode* d = QorvReadFgroupElement(nullptr, 0, nullptr, w.h); d; d = QorvReadFgroupElement(d, 1, nullptr, w.h))
    w.ordinals.emplace(d, (uint32_t)w.ordinals.size());
  for (QorvElemNode* d = QorvReadFgroupElement(nullptr, 0, nullptr, w.h); d;
       d = QorvReadFgroupElement(d, 1, nullptr, w.h), ++ordinal) {
    std::vector<QorvElemNode*> members;
    for (QorvElemNode* m : GroupMembers(w.s, d))
      if (Writable(w.s, m)) members.push_back(m);
    uint32_t head[2] = {ordinal, (uint32_t)members.size()};
    if (!w.W(head, 8)) return false;
    if (!WriteRecord(w, d)) return false;
    for (QorvElemNode* m : members)
      if (!WriteRecord(w, m)) return false;
  }
  uint32_t end = 0xFFFFFFFFu;
  return w.W(&end, 4);
}

}  // namespace

int SaveRzu(const char* path, QorvDbHandle* h, int32_t* status) {
  int32_t dummy = 0;
  if (!status) status = &dummy;
  *status = 0;
  g_version = 101;
  g_writeFailed = false;
  Store* s = h ? StoreOf(h) : nullptr;
  QorvDbInfo* info = s ? HeaderOf(h) : nullptr;
  if (!s || !info || !path) return 0;
  auto f = RiffFile::Create(path);
  if (!f) {
    *status |= 8;
    return 0;
  }
  Writer w{h, s, f.get()};
  RiffChunk form, ck;
  auto chunkFailed = [&]() {
    *status |= 0x20;
    return 0;
  };
  if (!f->CreateRiff(&form, kFormRzu)) return chunkFailed();

  if (int bad = WritePreviewChunk(h, f.get())) {
    *status |= bad;
    return 0;
  }

  auto rec = std::make_unique<DrawingHeadRecord>();
  DbInfoToHead(*info, *rec, h, false);
  if (!rec->created) rec->created = NowStamp();
  rec->updated = NowStamp();
  // At version 101 the readers keep third coordinates and expect a body and picture data for kind
  // 50, which is what WriteRecord produces.
  rec->version = 101;
  rec->elementCount = (uint32_t)h->elemCount;
  if (!f->CreateChunk(&ck, kHead)) return chunkFailed();
  bool ok = WriteFileBytes(sizeof *rec, rec.get(), f.get());
  // The chunk is closed before the result is looked at, on failure too. The other chunks below do
  // the same.
  f->Ascend(&ck);
  if (!ok) {
    *status |= 4;
    return 0;
  }

  if (!f->CreateChunk(&ck, kFgrp)) return chunkFailed();
  ok = WriteFigureDefinitions(w);
  f->Ascend(&ck);
  if (!ok) {
    *status |= 4;
    return 0;
  }

  if (!f->CreateChunk(&ck, kElem)) return chunkFailed();
  ok = true;
  QorvElemNode* first55 = nullptr;
  for (QorvElemNode* n = s->Node(h->firstElem); n && ok; n = s->Node(n->next)) {
    uint16_t k = KindOf(n);
    // Noted before the filter, since Writable turns this kind down and the loop would pass over
    // it. Definitions are left out here because they are already in their own chunk.
    if (k == QORV_CPICTURE && !first55) first55 = n;
    if (!Writable(s, n) || k == 31) continue;
    ok = WriteRecord(w, n);
  }
  // Any non-zero word where a marker is expected stops ReadElements; this is the one the saver
  // uses.
  uint16_t endMark = 0xFFFF;
  ok = ok && w.W(&endMark, 2);
  f->Ascend(&ck);
  if (!ok) {
    *status |= 4;
    return 0;
  }

  // Only the first picture is kept; one that holds no picture at all is left out without
  // failing the save, but a bitmap that cannot be coded fails it: the file would lose it.
  QorvElement picture, written;
  std::vector<uint8_t> tiff;
  PictureData got = PictureData::None;
  if (first55) {
    ReadOut(h, first55, &picture);
    got = PictureToSave(h, picture, written, tiff);
  }
  if (got == PictureData::Failed) {
    *status |= 0x200;
    return 0;
  }
  if (got == PictureData::Ready) {
    RzuRasterHeader head{};
    head.present = 1;
    head.length = (uint32_t)tiff.size();
    // Sizes and factors come from the element as PictureToSave left it, so they match the coded
    // data and not the stored element.
    head.width = qorv_rec::U32(written, QR_IMAGE_WIDTH);
    head.height = qorv_rec::U32(written, QR_IMAGE_LENGTH);
    head.widthMm = qorv_rec::F64(written, QR_WIDTH_MM);
    head.heightMm = qorv_rec::F64(written, QR_HEIGHT_MM);
    head.factorX = qorv_rec::F64(written, QR_FACTOR_X);
    head.factorY = qorv_rec::F64(written, QR_FACTOR_Y);
    if (!f->CreateChunk(&ck, kRstr)) return chunkFailed();
    ok = WriteFileBytes(sizeof head, &head, f.get()) && WriteFileBytes(tiff.size(), tiff.data(), f.get());
    f->Ascend(&ck);
    if (!ok) {
      *status |= 4;
      return 0;
    }
  }
  return FinishForm(f.get(), &form, status) ? 1 : 0;
}

}  // namespace qorv

// The try block keeps C++ exceptions from crossing the C interface; the macro after it supplies
// the handler and reports through the status. With full false only the preview and the header are
// filled.
extern "C" int QorvLoadInfoOfRZU(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::LoadRzu(path, h, status, false);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvLoadFileOfRZU(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::LoadRzu(path, h, status, true);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvSaveFileOfRZU(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::SaveRzu(path, h, status);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 4)
QORV_HV(QorvLoadInfoOfRZU)
QORV_HV(QorvLoadFileOfRZU)
QORV_HV(QorvSaveFileOfRZU)
