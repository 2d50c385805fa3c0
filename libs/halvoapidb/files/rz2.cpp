// RZ2 drawing files: a RIFF form "RZ2 " with the preview ("bmp "), the head with header,
// transform, pages and view ("head"), the figure definitions referred to ("fgrp") and the
// elements ("elem"). Framed like RZX files, with records of their own.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/coder.h"
#include "files/files.h"
#include "files/framing.h"
#include "files/rz2.h"
#include "halvoapidb/qorvdrawparam.h"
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

// ---- records ----------------------------------------------------------------------------------

namespace {

// Loads and saves RZ2 drawings. Saving goes from SaveRz2 through WriteHead, WriteFigureDefinitions
// and WriteElement; loading goes from LoadRz2 through ReadHead, ReadFigureDefinitions and
// ReadElements, which pass records on to Store1. ElementToRecord and RecordToElement pack and
// unpack the same fields at different offsets. The figure definitions have to come before the
// elements, because a reference is stored as the 1-based ordinal of its definition. Saver and
// Loader carry the state each direction shares, and problems are gathered as bits in status, some
// of which still let a load return 1.
constexpr uint32_t kForm = RiffFourCC('R', 'Z', '2', ' ');
constexpr uint32_t kMaxLinkData = 64u << 20;
constexpr uint32_t kHeadSize = sizeof(Rz2HeadRecord), kPageSize = sizeof(Rz2PageRecord);

}  // namespace

// Of the texts only text1[3] and text8[2] to text8[6] are stored, and layers keep their names but
// not their codes. updated takes the time of the call, not the value in src.
void InfoToRz2(const QorvDbInfo& src, Rz2HeadRecord& r, QorvDbHandle* h) {
  std::memset(&r, 0, sizeof r);
  r.format = (uint16_t)src.format;
  CopyField(r.text4, 256, src.text1[3], 257);
  for (int k = 0; k < 5; ++k) CopyField(r.text10[k], 256, src.text8[2 + k], 257);
  r.created = StampOfDate(src.created);
  r.updated = NowStamp();
  r.paperWidth = src.paperWidth;
  r.paperHeight = src.paperHeight;
  r.areaWidth = src.areaWidth;
  r.areaHeight = src.areaHeight;
  r.scale = src.scale;
  r.paperCode = (uint16_t)src.paperCode;
  r.elementCount = src.elementCount;
  r.i2136 = src.carried4227[0];
  r.i2140 = src.carried4227[1];
  r.distTolerance = src.distTolerance;
  r.angleTolCos = src.angleTolCos;
  r.angleTolSin = src.angleTolSin;
  r.b2168 = src.carried4259;
  r.b2169 = src.b4260;
  r.s2170 = src.s4261;
  r.i2172 = src.carried4263;
  r.d2176 = src.carried4267[0];
  r.d2184 = src.carried4267[1];
  r.d2202 = src.d4293;
  r.d2210 = src.d4301;
  r.currentLayer = src.layers.current;
  std::memcpy(r.show, src.layers.show, sizeof r.show);
  std::memcpy(r.search, src.layers.search, sizeof r.search);
  Store* s = h ? StoreOf(h) : nullptr;
  for (int i = 0; i < 1024; ++i) {
    const char* name = s ? LayerNameText(s, src.layers.name[i]) : nullptr;
    if (name) CopyCut(r.layer[i], name, 31);
  }
}

// Fills dst (its layer names released first) from the record; every layer gets a name block.
void Rz2ToInfo(const Rz2HeadRecord& r, QorvDbInfo& d, QorvDbHandle* h) {
  Store* s = h ? StoreOf(h) : nullptr;
  if (s)
    for (int i = 0; i < 1024; ++i) {
      QorvRef name = d.layers.name[i];
      if (name && s->Owns(name)) s->ReleaseRef(name);
    }
  InitHeader(&d);
  std::memset(d.layers.name, 0, sizeof d.layers.name);
  d.format = (int16_t)r.format;
  CopyField(d.text1[3], 257, r.text4, 256);
  for (int k = 0; k < 5; ++k) CopyField(d.text8[2 + k], 257, r.text10[k], 256);
  if (!DateOfStamp(r.created, d.created)) NowDate(d.created);
  if (!DateOfStamp(r.updated, d.updated)) NowDate(d.updated);
  d.paperWidth = r.paperWidth;
  d.paperHeight = r.paperHeight;
  d.areaWidth = r.areaWidth;
  d.areaHeight = r.areaHeight;
  d.scale = r.scale;
  d.paperCode = (int16_t)r.paperCode;
  std::memset(d.block3962, 0, 4);
  d.elementCount = r.elementCount;
  d.carried4227[0] = r.i2136;
  d.carried4227[1] = r.i2140;
  d.distTolerance = r.distTolerance;
  d.angleTolCos = r.angleTolCos;
  d.angleTolSin = r.angleTolSin;
  d.carried4259 = r.b2168;
  d.b4260 = r.b2169;
  d.s4261 = r.s2170;
  d.carried4263 = r.i2172;
  d.carried4267[0] = r.d2176;
  d.carried4267[1] = r.d2184;
  d.d4293 = r.d2202;
  d.d4301 = r.d2210;
  d.layers.current = r.currentLayer;
  std::memcpy(d.layers.show, r.show, sizeof r.show);
  std::memcpy(d.layers.search, r.search, sizeof r.search);
  for (int i = 0; i < 1024; ++i) {
    char entry[33] = {};
    std::memcpy(entry, r.layer[i], 32);
    size_t len = std::strlen(entry);
    // SplitLayerEntry writes a code only when it finds the dash, so the old one is cleared here
    // first.
    d.layers.code[i][0] = 0;
    QorvRef ref = 0;
    char* block = s ? s->NewBlock(&ref) : nullptr;
    if (!block) continue;
    std::memset(block, 0, 257);
    d.layers.name[i] = ref;
    SplitLayerEntry(entry, len, d.layers.code[i], block);
  }
}

// f92 of the transform is kept as f84 in the record; Rz2ToTransform undoes this. Clearing the
// record first leaves no stray bytes to reach the file.
void TransformToRz2(const QorvTransform& t, Rz2Transform& r) {
  std::memset(&r, 0, sizeof r);
  r.scale = t.scale;
  r.angle = t.angle;
  r.x0 = t.x0;
  r.y0 = t.y0;
  r.x1 = t.x1;
  r.y1 = t.y1;
  r.cosv = t.cosv;
  r.sinv = t.sinv;
  r.kind = t.kind;
  r.f84 = t.f92;
}

void Rz2ToTransform(const Rz2Transform& r, QorvTransform& t) {
  std::memset(&t, 0, sizeof t);
  t.scale = r.scale;
  t.angle = r.angle;
  t.x0 = r.x0;
  t.y0 = r.y0;
  t.x1 = r.x1;
  t.y1 = r.y1;
  t.cosv = r.cosv;
  t.sinv = r.sinv;
  t.kind = r.kind;
  t.f92 = r.f84;
}

void PageToRz2(const QorvPageRec& p, Rz2PageRecord& r, QorvDbHandle* h) {
  std::memset(&r, 0, sizeof r);
  // The first 16 bytes of a page are copied as they lie in memory, so the start of QorvPageRec is
  // tied to the file format.
  std::memcpy(r.head, &p, 16);
  InfoToRz2(p.info, r.info, h);
  r.parent = p.parent;
  r.number = p.carried24;
  std::memcpy(r.shortText, p.shortText, 5);
  std::memcpy(r.text, p.text, 260);
  TransformToRz2(p.trans, r.trans);
  TransformToRz2(p.trans2, r.trans2);
}

void Rz2ToPage(const Rz2PageRecord& r, QorvPageRec& p, QorvDbHandle* h) {
  // Clearing comes first so that Rz2ToInfo finds no layer references to release. A page that
  // already owns name blocks must therefore not be passed in, as its references would be lost.
  std::memset(&p, 0, sizeof p);
  std::memcpy(&p, r.head, 16);
  Rz2ToInfo(r.info, p.info, h);
  p.parent = r.parent;
  p.carried24 = r.number;
  std::memcpy(p.shortText, r.shortText, 5);
  std::memcpy(p.text, r.text, 260);
  Rz2ToTransform(r.trans, p.trans);
  Rz2ToTransform(r.trans2, p.trans2);
}

namespace {

// Length L of a kind's record (from the kind word, without variable parts); 0 for kinds
// not written.
uint32_t RecordLength(uint16_t kind) {
  // For kinds 5, 32 and 50 the length counts a trailing 4-byte word: 168 is 164 + 4, 61 is 57 + 4
  // and 133 is 129 + 4. The writer and the reader handle that word apart from the fixed bytes.
  switch (kind) {
    case 1: return 65;
    case 2: return 41;
    case 3: return 73;
    case 4: return 91;
    case 5: return 168;
    case 6: return 97;
    case 7: return 115;
    case 21:
    case 22: return 11;
    case 31: return 67;
    case 32: return 61;
    case 50: return 133;
    case 55: return 158;
    case 60: return 105;
    default: return 0;
  }
}
// Kinds whose colour word at 11 and code bytes at 13 to 16 are brought into range on writing; kind
// 5 copies its own instead.
bool Codes(uint16_t k) { return (k >= 1 && k <= 4) || k == 6 || k == 7 || k == 32 || k == 50 || k == 55 || k == 60; }

// The record bytes (from the kind word) of an element; tails and extras apart.
void ElementToRecord(const QorvElement& el, uint8_t* r) {
  const uint8_t* e = el.b;
  uint16_t k = Rd16(e);
  // Kind 22 goes to the file as 21, so it comes back as 21 after a load.
  if (k == 22) k = 21;
  std::memset(r, 0, 168);
  Wr16(r, k);
  Wr16(r + 2, Codes(k) ? 0 : Rd16(e + 2));
  Wr16(r + 4, Rd16(e + 4));
  r[6] = e[6];
  int32_t page;
  std::memcpy(&page, e + 7, 4);
  // Values from 256 up are stored as 255; negative ones pass unchanged.
  if (page >= 256) page = 255;
  std::memcpy(r + 7, &page, 4);
  if (Codes(k)) {
    uint16_t colour = Rd16(e + 11);
    // A colour above 15 is stored as 7, and codes outside their range become 0.
    Wr16(r + 11, colour > 15 ? 7 : colour);
    r[13] = e[13] > 8 ? 0 : e[13];
    r[14] = e[14] > 2 ? 0 : e[14];
    for (int at : {15, 16}) {
      uint8_t v = e[at];
      r[at] = (v <= 2 || v == 9 || v == 10) ? v : 0;
    }
  }
  // Copies the element bytes from "from" up to, but not including, "to". In kind 1, bytes 17 to 32
  // are left out: the 48 bytes from 33 land at 17 and end at 65, its record length.
  auto slice = [&](int from, int to, int at) { std::memcpy(r + at, e + from, (size_t)(to - from)); };
  switch (k) {
    case 1: slice(33, 81, 17); break;
    case 2: slice(33, 57, 17); break;
    case 3:
      slice(33, 65, 17);
      // The fixed part ends in a constant 1.0; on loading the element gets its 1.0 from
      // RecordToElement and not from the file. Kinds 4 to 7 do the same.
      WrF(r + 65, 1.0);
      break;
    case 4:
      slice(33, 83, 17);
      WrF(r + 83, 1.0);
      break;
    case 5:
      Wr16(r + 11, Rd16(e + 11));
      slice(13, 102, 13);
      WrF(r + 38, 0.0);
      // Keeps the low byte without bit 6: 0x0160 becomes 0x0020.
      Wr16(r + 102, Rd16(e + 102) & 0x00BF);
      slice(112, 140, 112);
      WrF(r + 156, 1.0);
      break;
    case 6:
      slice(33, 89, 17);
      WrF(r + 89, 1.0);
      break;
    case 7:
      slice(33, 107, 17);
      WrF(r + 107, 1.0);
      break;
    case 31:
      Wr16(r + 2, Rd16(e + 2));
      slice(11, 67, 11);
      break;
    case 32:
      // The double at 41 is not stored; loading puts the one from 33 into both places. Kind 60
      // treats 81 and 89 the same way.
      WrF(r + 17, RdF(e + 33));
      WrF(r + 25, RdF(e + 49));
      WrF(r + 33, RdF(e + 57));
      WrF(r + 41, RdF(e + 65));
      WrF(r + 49, RdF(e + 73));
      break;
    case 50: slice(33, 145, 17); break;
    case 55:
      slice(33, 113, 17);
      slice(115, 174, 99);
      break;
    case 60:
      slice(33, 81, 17);
      WrF(r + 65, RdF(e + 81));
      WrF(r + 73, RdF(e + 97));
      WrF(r + 81, RdF(e + 105));
      WrF(r + 89, RdF(e + 113));
      WrF(r + 97, RdF(e + 121));
      break;
    default: break;
  }
}

void RecordToElement(const uint8_t* r, QorvElement& el) {
  std::memset(&el, 0, sizeof el);
  uint8_t* e = el.b;
  uint16_t k = Rd16(r);
  std::memcpy(e, r, 11);
  if (Codes(k)) std::memcpy(e + 11, r + 11, 6);
  auto slice = [&](int from, int to, int at) { std::memcpy(e + from, r + at, (size_t)(to - from)); };
  switch (k) {
    case 1: slice(33, 81, 17); break;
    case 2: slice(33, 57, 17); break;
    case 3:
      slice(33, 65, 17);
      WrF(e + 81, 1.0);
      break;
    case 4:
      slice(33, 83, 17);
      WrF(e + 99, 1.0);
      break;
    case 5:
      Wr16(e + 11, Rd16(r + 11));
      slice(13, 102, 13);
      Wr16(e + 102, Rd16(r + 102));
      slice(112, 136, 112);
      WrF(e + 156, 1.0);
      break;
    case 6:
      slice(33, 89, 17);
      WrF(e + 105, 1.0);
      break;
    case 7:
      slice(33, 107, 17);
      WrF(e + 123, 1.0);
      break;
    case 31: slice(11, 67, 11); break;
    case 32:
      WrF(e + 33, RdF(r + 17));
      WrF(e + 41, RdF(r + 17));
      WrF(e + 49, RdF(r + 25));
      WrF(e + 57, RdF(r + 33));
      WrF(e + 65, RdF(r + 41));
      WrF(e + 73, RdF(r + 49));
      break;
    case 50: slice(33, 145, 17); break;
    case 55:
      slice(33, 113, 17);
      slice(115, 174, 99);
      break;
    case 60:
      slice(33, 81, 17);
      WrF(e + 81, RdF(r + 65));
      WrF(e + 89, RdF(r + 65));
      WrF(e + 97, RdF(r + 73));
      WrF(e + 105, RdF(r + 81));
      WrF(e + 113, RdF(r + 89));
      WrF(e + 121, RdF(r + 97));
      break;
    default: break;
  }
}

// Link types whose data follows the link itself. Type 250 counts only on elements: on the drawing
// it is a page, which WriteHead stores as a page record.
bool SizedLink(int32_t type, bool element) {
  return (type >= 3 && type <= 5) || type == 36 || type == 37 || (element && type == 250);
}
bool HandleLinkType(int32_t t) { return (t >= 1 && t <= 5) || t == 8 || t == 36 || t == 37 || t == 210 || t == 212; }
bool ElementLinkType(int32_t t) { return HandleLinkType(t) || t == 250; }

// ---- writing ------------------------------------------------------------------------------------

using Out = FileOut;

void WriteLink(Out& o, Store* s, const QorvDbLink& l, bool element) {
  QorvDbLink copy = l;
  bool sized = SizedLink(l.type, element);
  if (sized && copy.length == 0) copy.length = 256;
  o.Put(&copy, sizeof copy);
  if (!sized) return;
  uint32_t n = (uint32_t)copy.length;
  // As an unsigned number a negative length is above the limit too, so such a link is written with
  // no data.
  if (n > kMaxLinkData) n = 0;
  std::vector<uint8_t> bytes(n, 0);
  const void* data = s->Address(l.data);
  // Data that cannot be resolved is written as zeros of the same length, so the bytes still match
  // the count.
  if (data) std::memcpy(bytes.data(), data, l.length > 0 && (uint32_t)l.length < n ? (size_t)l.length : n);
  // Element links repeat the length ahead of the data, which is where ReadAttached looks for it;
  // links of the drawing do not.
  if (element) o.Val<uint32_t>(n);
  o.Put(bytes.data(), n);
}

// Sets dates, format and element count in the drawing's own header before converting it, so a save
// alters info as well as the file. The order of the values written is the order in which ReadHead
// reads them.
void WriteHead(Out& o, QorvDbHandle* h, Store* s, QorvDbInfo& info) {
  int16_t now[7];
  NowDate(now);
  int16_t year;
  std::memcpy(&year, info.created, 2);
  if (year == 0) std::memcpy(info.created, now, sizeof now);
  std::memcpy(info.updated, now, sizeof now);
  info.format = 101;
  info.elementCount = h->elemCount;
  auto rec = std::make_unique<Rz2HeadRecord>();
  InfoToRz2(info, *rec, h);
  std::memset(info.block3962, 0, 4);
  // The first two words must be zero for ReadHead; zero in the third stands for a head record of
  // the size used here.
  o.Val<uint32_t>(0);
  o.Val<uint32_t>(0);
  o.Val<uint32_t>(0);
  o.Put(rec.get(), sizeof *rec);
  o.Val<uint32_t>(0);
  o.Val<uint32_t>(0);
  o.Val<uint32_t>((uint32_t)h->drawTransOn);
  Rz2Transform t;
  TransformToRz2(h->drawTrans, t);
  o.Put(&t, sizeof t);
  o.Val(h->zero96);
  o.Put(h->carried100, 32);
  o.Put(h->pageShow, 32);
  o.Put(h->pageSearch, 32);
  // The count comes before the pages, so they are gathered first and a page whose data cannot be
  // found is not counted.
  std::vector<QorvPageRec*> pages;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next))
    if (l->type == 250)
      if (auto* p = (QorvPageRec*)s->Address(l->data)) pages.push_back(p);
  o.Val<uint32_t>((uint32_t)pages.size());
  auto page = std::make_unique<Rz2PageRecord>();
  for (QorvPageRec* p : pages) {
    PageToRz2(*p, *page, h);
    o.Val<uint32_t>(kPageSize);
    o.Put(page.get(), sizeof *page);
  }
  auto* view = h->view ? (QorvDrawParam*)QorvRefAddress(h->view, h) : nullptr;
  if (!view) {
    o.Val<uint32_t>(0);
  } else {
    o.Val<uint32_t>(1);
    o.Val<uint32_t>(view->viewPageMode);
    // These 48 bytes are taken from offset 40 of QorvDrawParam, so moving the fields there would
    // change the file format. ReadHead copies them back to the same place.
    o.Put(reinterpret_cast<const uint8_t*>(view) + 40, 48);
  }
  std::vector<QorvDbLink*> links;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next))
    if (HandleLinkType(l->type)) links.push_back(l);
  o.Val<uint32_t>((uint32_t)links.size());
  for (QorvDbLink* l : links) WriteLink(o, s, *l, false);
}

// ordinals is empty until WriteFigureDefinitions fills it, and WriteElement looks up references in
// it, so the figure chunk is written before the elements.
struct Saver {
  QorvDbHandle* h;
  Store* s;
  Out o;
  std::map<const QorvElemNode*, uint32_t> ordinals;  // figure definitions written, 1-based
};

// Written: the kinds of the records, groups with a written member; never draw groups.
bool Writable(Saver& w, QorvElemNode* n, int depth = 0) {
  uint16_t k = KindOf(n);
  if (!RecordLength(k) || depth > kMaxDepth) return false;
  if (k != 21 && k != 22) return true;
  // One writable member is enough. A group without one is left out, since ReadMembers fails on a
  // nested group with no members.
  for (QorvElemNode* m : GroupMembers(w.s, n))
    if (Writable(w, m, depth + 1)) return true;
  return false;
}

// Writes the lead byte, the length, the fixed bytes, the tail, a member count for groups, then the
// links and finally the members by calling itself. A false result stops the chunk.
bool WriteElement(Saver& w, QorvElemNode* n, int depth = 0) {
  Out& o = w.o;
  uint16_t k = KindOf(n);
  QorvElement e;
  ReadOut(w.h, n, &e);
  std::vector<QorvElemNode*> members;
  if (k == 21 || k == 22)
    for (QorvElemNode* m : GroupMembers(w.s, n))
      if (Writable(w, m, depth + 1)) members.push_back(m);
  uint8_t rec[168];
  ElementToRecord(e, rec);
  uint32_t fixed = RecordLength(k);
  std::vector<uint8_t> tail;  // after the fixed bytes, counted in L
  if (k == 5) {
    fixed = 164;
    const char* t = (const char*)QorvRefAddress(qorv_rec::U32(e, QE_TEXT_REF), w.h);
    // Texts are cut at 256 bytes and stored without a terminator: ten bytes give a record length
    // of 164 + 4 + 10 = 178.
    uint32_t len = t ? (uint32_t)strnlen(t, 256) : 0;
    tail.resize(4);
    Wr32(tail.data(), len);
    if (len) tail.insert(tail.end(), t, t + len);
  } else if (k == 32) {
    fixed = 57;
    QorvElemNode* def = QorvGetFgroupHeaderIdx(n, w.h);
    auto it = w.ordinals.find(def);
    tail.resize(4);
    // A definition that was not written gives 0, which the loader takes as no definition.
    Wr32(tail.data(), it == w.ordinals.end() ? 0 : it->second);
  } else if (k == 50) {
    fixed = 129;
    rec[125] = 0;
    HGLOBAL pic = (HGLOBAL)(uintptr_t)qorv_rec::U32(e, 113);
    uint32_t len = qorv_rec::U32(e, 125);
    void* p = pic ? GlobalLock(pic) : nullptr;
    std::vector<uint8_t> bytes;
    // A picture block smaller than its stated length, or an empty one, is stored with no bytes.
    if (p && GlobalSize(pic) >= len && len) {
      std::vector<uint8_t> packed;
      if (!PackPayload((const uint8_t*)p, len, packed)) {
        GlobalUnlock(pic);
        return false;
      }
      // Byte 125 tells the two forms apart: 1 for packed bytes, 0 for plain ones, which are used
      // when packing saves nothing.
      if (packed.size() < len) {
        rec[125] = 1;
        bytes = std::move(packed);
      } else {
        bytes.assign((const uint8_t*)p, (const uint8_t*)p + len);
      }
    }
    if (p) GlobalUnlock(pic);
    tail.resize(4);
    Wr32(tail.data(), (uint32_t)bytes.size());
    tail.insert(tail.end(), bytes.begin(), bytes.end());
  } else if (k == 55) {
    QorvElement written;
    if (PictureToSave(w.h, e, written, tail) != PictureData::Ready) return false;  // fails the save
    // PictureToSave fills in an element of its own, so the record is built again from that one.
    ElementToRecord(written, rec);
  }
  o.Val<uint8_t>(0);
  // The length covers the record and its tail only; the member count and the links behind it are
  // not in it.
  o.Val<uint32_t>(fixed + (uint32_t)tail.size());
  o.Put(rec, fixed);
  o.Put(tail.data(), tail.size());
  if (k == 21 || k == 22) o.Val<uint32_t>((uint32_t)members.size());
  std::vector<QorvDbLink*> links;
  for (QorvDbLink* l = w.s->Link(n->data); l; l = w.s->Link(l->next))
    if (ElementLinkType(l->type)) links.push_back(l);
  // ReadAttached requires this word to be zero.
  o.Val<uint32_t>(0);
  o.Val<uint32_t>((uint32_t)links.size());
  for (QorvDbLink* l : links) WriteLink(o, w.s, *l, true);
  for (QorvElemNode* m : members)
    if (!WriteElement(w, m, depth + 1)) return false;
  return o.ok;
}

bool WriteFigureDefinitions(Saver& w) {
  // Gives the definitions to write and their ordinals. The ordinals are stored before the first
  // record goes out, as a member of a definition may itself be a reference.
  KeptDefinitions kept = KeepReferencedDefinitions(w.h, w.s, false, false);
  w.ordinals = std::move(kept.ordinals);
  w.o.Val((uint32_t)kept.defs.size());
  for (QorvElemNode* d : kept.defs) {
    std::vector<QorvElemNode*> members;
    for (QorvElemNode* m : GroupMembers(w.s, d))
      if (Writable(w, m)) members.push_back(m);
    w.o.Val<uint8_t>(0);
    w.o.Val<uint32_t>(w.ordinals[d]);
    w.o.Val<uint32_t>((uint32_t)members.size());
    if (!WriteElement(w, d)) return false;
    for (QorvElemNode* m : members)
      if (!WriteElement(w, m)) return false;
  }
  // The first byte of this word is not zero, which is how the reader sees the end of the list.
  w.o.Val<uint32_t>(0xFFFFFFFFu);
  return w.o.ok;
}

// ---- reading ------------------------------------------------------------------------------------

using In = FileIn;

// State of one load. storeFailed notes that an element could not be stored while reading goes on;
// it turns into status bit 0x200 at the end. LoadRz2From initializes the members by position, so
// their order matters.
struct Loader {
  QorvDbHandle* h;
  Store* s;
  In in;
  int32_t* status;
  std::vector<QorvElemNode*> defs;  // the figure definitions of this file, by ordinal - 1
  bool storeFailed = false;
};

// Skipped means the record was passed over and the next one can be read; Failed means the place in
// the chunk is lost and reading has to stop.
enum class Rec { Ok, Skipped, End, Failed };

// One record as read, before it enters the drawing. The buffers named in links belong to it until
// Store1 attaches them or DropLinks releases them.
struct ReadRecord {
  QorvElement e{};
  uint16_t kind = 0;
  uint32_t members = 0, ordinal = 0;
  std::vector<uint8_t> text, picture;
  std::vector<QorvDbLink> links;
};

// The attached data of an element: types 1, 8, 210, 212 (4 bytes), 2 (8), 3, 4, 36, 37
// (a 257-byte block), 5 and 250 (a buffer of their length); other types are skipped.
Rec ReadAttached(Loader& ld, ReadRecord& r) {
  In& in = ld.in;
  uint32_t zero = in.Val<uint32_t>(), count = in.Val<uint32_t>();
  // Counting 64 bytes for each link, a number of links that the rest of the chunk cannot hold is
  // refused before the loop.
  if (!in.ok || zero != 0 || count > in.f->Remaining() / 64) return Rec::Failed;
  for (uint32_t i = 0; i < count; ++i) {
    QorvDbLink l;
    if (!in.Get(&l, sizeof l)) return Rec::Failed;
    l.next = l.prev = 0;
    l.data = 0;
    if (!SizedLink(l.type, true)) {
      if (l.type == 1 || l.type == 8 || l.type == 210 || l.type == 212) l.length = 4;
      else if (l.type == 2) l.length = 8;
      else continue;
      r.links.push_back(l);
      continue;
    }
    uint32_t n = in.Val<uint32_t>();
    if (!in.ok || n > kMaxLinkData || n > in.f->Remaining()) return Rec::Failed;
    bool block = l.type != 5 && l.type != 250;
    QorvRef stored = 0;
    void* p = ld.s->NewData(block ? 257 : (n ? n : 1), &stored);
    if (!p) {
      *ld.status |= 0x200;
      return Rec::Failed;
    }
    // A block longer than 257 bytes is cut and the rest passed over to keep the place: 300 bytes
    // give 257 kept and 43 skipped.
    uint32_t keep = block && n > 257 ? 257 : n;
    if (!in.Get(p, keep) || !in.Skip(n - keep)) {
      ld.s->ReleaseRef(stored);
      return Rec::Failed;
    }
    l.data = stored;
    l.length = (int32_t)keep;
    r.links.push_back(l);
  }
  return Rec::Ok;
}

Rec ReadElementRecord(Loader& ld, ReadRecord& r) {
  In& in = ld.in;
  uint8_t lead;
  if (in.f->Read(&lead, 1) != 1) return Rec::End;
  if (lead != 0) return Rec::End;
  uint32_t L = in.Val<uint32_t>();
  // The length counts from the kind word, hence at least 2, and may not reach past the chunk.
  if (!in.ok || L < 2 || L > in.f->Remaining()) return Rec::Failed;
  r.kind = in.Val<uint16_t>();
  uint32_t fixed = RecordLength(r.kind);
  if (!fixed) {
    // A kind this reader does not know: its bytes and attached data are passed over.
    if (!in.Skip(L - 2)) return Rec::Failed;
    Rec a = ReadAttached(ld, r);
    DropLinks(ld.s, r.links);
    return a == Rec::Ok ? Rec::Skipped : a;
  }
  uint32_t head = r.kind == 5 ? 164 : r.kind == 32 ? 57 : r.kind == 50 ? 129 : fixed;
  // After this test, L - used and L - 158 further down cannot wrap below zero.
  if (L < fixed) return Rec::Failed;
  uint8_t rec[168] = {};
  Wr16(rec, r.kind);
  if (!in.Get(rec + 2, head - 2)) return Rec::Failed;
  uint32_t used = head;
  if (r.kind == 5 || r.kind == 50 || r.kind == 32) {
    uint32_t v = in.Val<uint32_t>();
    used += 4;
    if (r.kind == 32) {
      r.ordinal = v;
    } else {
      if (!in.ok || v > L - used) return Rec::Failed;
      std::vector<uint8_t>& dst = r.kind == 5 ? r.text : r.picture;
      dst.resize(v);
      if (!in.Get(dst.data(), v)) return Rec::Failed;
      used += v;
    }
  } else if (r.kind == 55) {
    uint32_t n = L - 158;
    r.picture.resize(n);
    if (!in.Get(r.picture.data(), n)) return Rec::Failed;
    used += n;
  }
  if (!in.Skip(L - used)) return Rec::Failed;
  if (r.kind == 21 || r.kind == 22) r.members = in.Val<uint32_t>();
  if (!in.ok) return Rec::Failed;
  RecordToElement(rec, r.e);
  uint8_t* b = r.e.b;
  auto fix = [&](int at) {
    if (!ValidCoordinate(RdF(b + at))) WrF(b + at, 0.0);
  };
  switch (r.kind) {
    case 1: {
      for (int at : {33, 41, 49, 65, 73}) fix(at);
      if (!ValidCoordinate(RdF(b + 57))) WrF(b + 57, 0.0);
      bool zero = true;
      // Kind 1 with both points equal, for instance after invalid values were set to 0, is
      // replaced by one from 0, 0, 0 to 100, 100, 100.
      for (int i = 0; i < 3; ++i) zero = zero && RdF(b + 33 + 8 * i) == RdF(b + 57 + 8 * i);
      if (zero) {
        for (int at : {33, 41, 49}) WrF(b + at, 0.0);
        for (int at : {57, 65, 73}) WrF(b + at, 100.0);
      }
      break;
    }
    case 2: for (int at : {33, 41, 49}) fix(at); break;
    case 3:
    case 4: {
      for (int at : {33, 41, 49}) fix(at);
      // Only a positive radius that passes ValidCoordinate stays; others, zero included, become
      // 10.
      double radius = RdF(b + 57);
      if (!ValidCoordinate(radius) || !(radius > 0)) WrF(b + 57, 10.0);
      break;
    }
    case 5:
      for (int at : {112, 120, 128}) fix(at);
      if (b[13] == 0) b[13] = 10;
      if (std::strncmp(reinterpret_cast<char*>(b + 70), "System", 32) == 0) std::memset(b + 70, 0, 32);
      break;
    case 32: for (int at : {57, 65, 73}) fix(at); break;
    default: break;
  }
  return ReadAttached(ld, r);
}

// Puts a record into the drawing: as a definition for kind 31, else as a member when group is
// given, else in the main list. Returns null when nothing was stored. On success r.links is empty,
// its buffers having been attached or released.
QorvElemNode* Store1(Loader& ld, ReadRecord& r, QorvElemNode* group) {
  QorvElement& e = r.e;
  QorvRef textRef = 0;
  char text[257] = {};
  HGLOBAL pic = nullptr, tiff = nullptr;
  if (r.kind == 5) {
    // The stored text has no terminator, so one is added before CopyCut, which stops at 255 bytes
    // on a whole character.
    r.text.push_back(0);
    CopyCut(text, reinterpret_cast<const char*>(r.text.data()), 255);
    textRef = QorvRefRegister(text, QORV_REF_CALLER, ld.h);
    qorv_rec::SetU32(e, QE_TEXT_REF, textRef);
  } else if (r.kind == 50) {
    if (!TakePicture(e, r.picture, &pic)) return nullptr;
  } else if (r.kind == 55) {
    if (!TakeRaster(ld.h, e, r.picture, &tiff)) return nullptr;
  }
  QorvElemNode* n = nullptr;
  uint16_t k = r.kind;
  // Ordinals count from 1, so 1 is defs[0]; 0 or a number beyond the list gives no definition.
  QorvElemNode* def = k == 32 && r.ordinal >= 1 && r.ordinal <= ld.defs.size() ? ld.defs[r.ordinal - 1] : nullptr;
  if (k == 31) {
    n = QorvCreateFgroupHead(&e, ld.h);
  } else if (group) {
    n = QorvAppendMemberElement(&e, group, ld.h);
    // A member reference keeps the definition it names.
    if (n && k == 32) SetFigureIndex(n, def ? FigureIndexOf(ld.h, ld.s, def) : -1, def);
  } else if (k == 32) {
    // Outside a group a reference without a definition is not stored, which counts as a failed
    // store below.
    n = def ? QorvAppendFgroup(def, &e, ld.h) : nullptr;
  } else {
    n = QorvAppendElement(&e, ld.h);
  }
  if (textRef) QorvRefRelease(textRef, ld.h);
  if (!n) {
    // Picture handles and link buffers have no owner when the element was not stored, so both are
    // let go here.
    FreeTaken(e, pic, tiff);
    DropLinks(ld.s, r.links);
    ld.storeFailed = true;
    return nullptr;
  }
  for (QorvDbLink& l : r.links)
    if (!AddLink(ld.h, ld.s, n, kListElement, &l) && l.data) ld.s->ReleaseRef(l.data);
  r.links.clear();
  return n;
}

// n member records of a group (or a figure definition: any kind goes in).
bool ReadMembers(Loader& ld, QorvElemNode* group, uint32_t n, int depth, bool ofDefinition) {
  if (depth > kMaxDepth) return false;
  for (uint32_t i = 0; i < n; ++i) {
    ReadRecord r;
    Rec got = ReadElementRecord(ld, r);
    if (got == Rec::Skipped) continue;
    if (got != Rec::Ok) return false;
    uint16_t k = r.kind;
    if (k == 21 || k == 22) {
      if (r.members == 0) return false;
      // A null group is allowed: the records are read to keep the place in the chunk, but nothing
      // is stored.
      QorvElemNode* sub = group ? Store1(ld, r, group) : nullptr;
      if (!ReadMembers(ld, sub, r.members, depth + 1, false)) return false;
    } else if (k == 31 && !ofDefinition) {
      DropLinks(ld.s, r.links);
    } else if (group) {
      // A member a figure definition cannot take ends its chunk.
      if (!Store1(ld, r, group) && ofDefinition) return false;
    } else {
      DropLinks(ld.s, r.links);
    }
  }
  return true;
}

bool ReadElements(Loader& ld) {
  // ReadHead set the count from the file; it starts again from zero before the elements are
  // stored.
  ld.h->elemCount = 0;
  for (;;) {
    ReadRecord r;
    Rec got = ReadElementRecord(ld, r);
    if (got == Rec::End) return true;
    if (got == Rec::Skipped) continue;
    if (got == Rec::Failed) return false;
    uint16_t k = r.kind;
    if (k == 21 || k == 22) {
      uint32_t members = r.members;
      QorvElemNode* g = Store1(ld, r, nullptr);
      // Runs even when the group itself was not stored, so that the next record is found behind
      // its members.
      if (members && !ReadMembers(ld, g, members, 1, false)) return false;
    } else if (k != 31) {
      Store1(ld, r, nullptr);
    } else {
      DropLinks(ld.s, r.links);
    }
  }
}

bool ReadFigureDefinitions(Loader& ld) {
  In& in = ld.in;
  // The count is not used: the list ends at a nonzero lead byte or at the end of the chunk.
  in.Val<uint32_t>();
  if (!in.ok) return false;
  for (;;) {
    uint8_t lead;
    if (in.f->Read(&lead, 1) != 1 || lead != 0) return true;
    // The stored ordinal is not used either; definitions are numbered by their order in the chunk.
    in.Val<uint32_t>();
    uint32_t members = in.Val<uint32_t>();
    ReadRecord r;
    if (!in.ok || ReadElementRecord(ld, r) != Rec::Ok || r.kind != 31) return false;
    QorvElemNode* def = Store1(ld, r, nullptr);
    ld.defs.push_back(def);
    if (!def || !ReadMembers(ld, def, members, 1, true)) return false;
  }
}

// The "head" chunk into the handle. 0, or the status bits of the failure.
int ReadHead(Loader& ld, const char* path, bool anyVersion) {
  In& in = ld.in;
  QorvDbHandle* h = ld.h;
  Store* s = ld.s;
  uint32_t item1 = in.Val<uint32_t>(), item2 = in.Val<uint32_t>(), item3 = in.Val<uint32_t>();
  if (!in.ok) return 0x80;
  if (item1 != 0) return 0x800;
  if (item2 != 0) return 0x400;
  // A header record shorter than ours is none of this reader's.
  if (item3 != 0 && item3 < kHeadSize) return 0x80;
  QorvDbInfo* info = HeaderOf(h);
  if (!info) return 0x200;
  auto rec = std::make_unique<Rz2HeadRecord>();
  if (!in.Get(rec.get(), sizeof *rec)) return 0x80;
  Rz2ToInfo(*rec, *info, h);
  // Path and extension come from the file now opened, not from the record, which has neither.
  // Without a dot the extension left by Rz2ToInfo stays.
  std::memset(info->path, 0, sizeof info->path);
  std::strncpy(info->path, path, sizeof info->path - 1);
  if (const char* dot = std::strrchr(path, '.')) {
    std::memset(info->ext, 0, sizeof info->ext);
    std::strncpy(info->ext, dot + 1, sizeof info->ext - 1);
  }
  h->elemCount = rec->elementCount;
  // A format above 110 gives -1, which LoadRz2From reports as status 1. The header of h has
  // already been replaced by then.
  if (rec->format > 110 && !anyVersion) return -1;
  // A longer head record is accepted and its extra bytes are passed over.
  if (item3 > kHeadSize && !in.Skip(item3 - kHeadSize)) return 0x80;
  in.Val<uint32_t>();
  uint32_t skip = in.Val<uint32_t>();
  if (!in.ok || !in.Skip(skip)) return 0x80;
  in.Val<uint32_t>();
  Rz2Transform t;
  if (!in.Get(&t, sizeof t)) return 0x80;
  Rz2ToTransform(t, h->drawTrans);
  h->zero96 = in.Val<int32_t>();
  in.Get(h->carried100, 32);
  in.Get(h->pageShow, 32);
  in.Get(h->pageSearch, 32);
  uint32_t pages = in.Val<uint32_t>();
  if (!in.ok || pages > in.f->Remaining() / kPageSize) return 0x80;
  auto raw = std::make_unique<Rz2PageRecord>();
  for (uint32_t i = 0; i < pages; ++i) {
    uint32_t len = in.Val<uint32_t>();
    if (!in.ok || len != kPageSize || !in.Get(raw.get(), sizeof *raw)) return 0x80;
    auto page = std::make_unique<QorvPageRec>();
    Rz2ToPage(*raw, *page, h);
    // A copy of the references, taken before QorvAddPage, so the name blocks can be released if
    // the page is refused.
    QorvLayerInfo names = page->info.layers;
    if (!QorvAddPage(raw->number, page.get(), h)) {  // the page takes the name blocks
      for (int k = 0; k < 1024; ++k)
        if (QorvRef r = names.name[k]) s->ReleaseRef(r);
      return 0x80;
    }
  }
  uint32_t viewTag = in.Val<uint32_t>();
  if (!in.ok) return 0x80;
  if (viewTag == 1) {
    // Mode and bytes are read even if the handle has no view, to keep the place; they are applied
    // only when the read succeeded.
    uint32_t mode = in.Val<uint32_t>();
    uint8_t bytes48[48];
    in.Get(bytes48, 48);
    auto* view = h->view ? (QorvDrawParam*)QorvRefAddress(h->view, h) : nullptr;
    if (view && in.ok) {
      view->viewPageMode = mode;
      std::memcpy(reinterpret_cast<uint8_t*>(view) + 40, bytes48, 48);
    }
  } else if (viewTag != 0) {
    // Another nonzero tag is followed by a length, so a view form not known here is passed over.
    in.Skip(in.Val<uint32_t>());
  }
  in.Val<uint32_t>();  // drawing-level links: their count only
  return in.ok ? 0 : 0x80;
}

}  // namespace

// Returns 1 once the head is read, even if the figures or elements fail: those set 0x100 and 2 in
// status, which the caller has to look at. Failures before that return 0.
int LoadRz2From(std::unique_ptr<RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool full,
                bool anyVersion) {
  Store* s = StoreOf(h);
  if (!s) return 0;
  RiffChunk form;
  if (!f->DescendRiff(&form, kForm)) {
    *status |= 0x10;
    return 0;
  }
  const uint64_t formData = f->Tell();
  RiffChunk ck;
  if (f->Descend(&ck, kBmp)) {
    if (h->preview) {
      QorvRefRelease(h->preview, h);
      h->preview = 0;
    }
    void* palette = nullptr;
    void* bitmap = LoadPreview(f.get(), &palette, true);
    if (palette) DeleteObject((HGDIOBJ)palette);
    if (bitmap) h->preview = QorvRefRegister(bitmap, QORV_REF_BITMAP, h);
    f->Ascend(&ck);
  } else {
    f->Seek(formData);
  }
  Loader ld{h, s, In{f.get()}, status, {}, false};
  if (!f->Descend(&ck, kHead)) {
    *status |= 0x80;
    return 0;
  }
  int bad = ReadHead(ld, path, anyVersion);
  if (bad < 0) {
    *status = 1;
    return 0;
  }
  if (bad) {
    *status |= bad;
    return 0;
  }
  f->Ascend(&ck);
  if (!full) return 1;
  uint64_t from = f->Tell();
  ld.in.ok = true;
  if (!f->Descend(&ck, kFgrp)) {
    *status |= 0x100;
    f->Seek(from);
  } else {
    if (!ReadFigureDefinitions(ld)) *status |= 0x100;
    // A failed read of the figures must not stop the elements from being read, so ok is set again.
    ld.in.ok = true;
    f->Ascend(&ck);
  }
  from = f->Tell();
  if (!f->Descend(&ck, kElem)) {
    *status |= 2;
    f->Seek(from);
  } else {
    if (!ReadElements(ld)) *status |= 2;
    f->Ascend(&ck);
  }
  if (ld.storeFailed) *status |= 0x200;
  return 1;
}

namespace {

int LoadRz2(const char* path, QorvDbHandle* h, int32_t* status, bool full) {
  int32_t dummy = 0;
  if (!status) status = &dummy;
  // status is input as well: 1 on entry accepts any format number, so a caller refused with 1 may
  // call again with the same variable. It has to be read before it is cleared.
  bool anyVersion = *status == 1;
  *status = 0;
  if (!h || !path || !StoreOf(h)) return 0;
  auto f = RiffFile::OpenRead(path);
  if (!f) {
    *status |= 8;
    return 0;
  }
  return LoadRz2From(std::move(f), path, h, status, full, anyVersion);
}

int SaveRz2(const char* path, QorvDbHandle* h, int32_t* status) {
  int32_t dummy = 0;
  if (!status) status = &dummy;
  *status = 0;
  // WriteFileBytes only sets this flag, so each save starts by clearing it.
  g_writeFailed = false;
  Store* s = h ? StoreOf(h) : nullptr;
  QorvDbInfo* info = s ? HeaderOf(h) : nullptr;
  if (!s || !path) return 0;
  if (!info) {
    *status |= 0x200;
    return 0;
  }
  auto f = RiffFile::Create(path);
  if (!f) {
    *status |= 8;
    return 0;
  }
  RiffChunk form;
  if (!f->CreateRiff(&form, kForm)) {
    *status |= 0x20;
    return 0;
  }
  if (int bad = WritePreviewChunk(h, f.get())) {
    *status |= bad;
    return 0;
  }
  Saver w{h, s, Out{f.get()}, {}};
  // The chunks share w.o, and the first failure keeps the later ones from being written.
  bool written = WriteChunk(f.get(), kHead, w.o, status, [&] {
    WriteHead(w.o, h, s, *info);
    return w.o.ok;
  });
  written = written && WriteChunk(f.get(), kFgrp, w.o, status, [&] { return WriteFigureDefinitions(w); });
  written = written && WriteChunk(f.get(), kElem, w.o, status, [&] {
    bool ok = true;
    for (QorvElemNode* n = s->Node(h->firstElem); n && ok; n = s->Node(n->next))
      if (KindOf(n) != 31 && Writable(w, n)) ok = WriteElement(w, n);
    return ok;
  });
  return written && FinishForm(f.get(), &form, status) ? 1 : 0;
}

}  // namespace

}  // namespace qorv

using namespace qorv;

extern "C" int Hv_DbInfoToRz2Head(const QorvDbInfo* src, Rz2HeadRecord* dst, QorvDbHandle* h) try {
  if (!src || !dst) return 0;
  InfoToRz2(*src, *dst, h);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_Rz2HeadToDbInfo(const Rz2HeadRecord* src, QorvDbInfo* dst, QorvDbHandle* h) try {
  if (!src || !dst) return 0;
  Rz2ToInfo(*src, *dst, h);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_TransformToRz2(const QorvTransform* src, Rz2Transform* dst) try {
  if (!src || !dst) return 0;
  TransformToRz2(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_Rz2ToTransform(const Rz2Transform* src, QorvTransform* dst) try {
  if (!src || !dst) return 0;
  Rz2ToTransform(*src, *dst);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_PageToRz2Page(const QorvPageRec* src, Rz2PageRecord* dst, QorvDbHandle* h) try {
  if (!src || !dst) return 0;
  PageToRz2(*src, *dst, h);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int Hv_Rz2PageToPage(const Rz2PageRecord* src, QorvPageRec* dst, QorvDbHandle* h) try {
  if (!src || !dst) return 0;
  Rz2ToPage(*src, *dst, h);
  return 1;
} QORV_EXPORT_FAILS
extern "C" int QorvLoadInfoOfRZ2(const char* path, QorvDbHandle* h, int32_t* status) try {
  // Reads the preview and the head only; figures and elements of the file are not read.
  return LoadRz2(path, h, status, false);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvLoadFileOfRZ2(const char* path, QorvDbHandle* h, int32_t* status) try {
  return LoadRz2(path, h, status, true);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvSaveFileOfRZ2(const char* path, QorvDbHandle* h, int32_t* status) try {
  return SaveRz2(path, h, status);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 4)
QORV_HV(QorvLoadInfoOfRZ2)
QORV_HV(QorvLoadFileOfRZ2)
QORV_HV(QorvSaveFileOfRZ2)
