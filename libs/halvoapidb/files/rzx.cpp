// RZX drawing files: the whole drawing in a RIFF form "QVC " (the older form "RZX " is read
// too): preview ("bmp "), the serialised header with pages, view and drawing-level links
// ("head"), the figure definitions referred to ("fgrp") and the elements ("elem").
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/coder.h"
#include "files/files.h"
#include "files/framing.h"
#include "files/rzx.h"
#include "halvoapidb/qorvdrawparam.h"
#include "halvoapidb/qorvraster.h"
#include "model/library.h"
#include "plat/gdi.h"
#include "plat/gmem.h"
#include "plat/msgbox.h"
#include "raster/raster.h"
#include "model/boundary.h"

using plat::RiffChunk;
using plat::RiffFile;
using plat::RiffFourCC;

namespace qorv {

namespace {

// Saves a whole drawing into one RIFF form and loads it back, including older layouts of the head.
// A save passes one Out stream through WriteHead, WriteFigureDefinitions and WriteElement; the
// definitions go first because they fill the ordinals that later records refer to. A load keeps
// its state in Loader: ReadHead sets the format, ReadElementRecord parses one record, and Store1
// adds it to the drawing and hands over its links. Both streams carry an ok flag that stays false
// after a failure, so many fields can be handled before it is tested. Each element record states
// its length, which lets the reader pass over kinds it does not know.
constexpr uint32_t kFormQvc = RiffFourCC('Q', 'V', 'C', ' ');
constexpr uint32_t kFormRzx = RiffFourCC('R', 'Z', 'X', ' ');
// The current layer (4 bytes) and three 128-byte tables take 388 bytes, which leaves 11264 for the
// codes. The older block ends with the same 11264 bytes, from offset 4356.
constexpr uint32_t kLayerBlock = 11652, kOldLayerBlock = 15620;
// The page record is stored as its memory image, so a change to QorvPageRec changes the file
// format.
constexpr uint32_t kPageRec = sizeof(QorvPageRec), kOldPageRec = 102125;
// 64 MB, the most one link may carry.
constexpr uint32_t kMaxLinkData = 64u << 20;

bool g_storeFailed = false;

// Fixed part of a record (from the kind word) per kind; 0 for kinds not stored.
uint32_t RecordSize(uint16_t kind) {
  // Kinds 5, 32 and 50 end in a four-byte length or ordinal that is part of the size: 164 + 4, 81
  // + 4 and 145 + 4. ReadElementRecord splits them at the same places.
  switch (kind) {
    case 1: return 81;
    case 2: return 74;
    case 3: return 89;
    case 4: return 108;
    case 5: return 168;
    case 6: return 113;
    case 7: return 132;
    case 21: return 11;
    case 22: return 35;
    case 31: return 68;
    case 32: return 85;
    case 50: return 149;
    case 55: return 174;
    case 60: return 129;
    case 70: return 81;
    default: return 0;
  }
}

// Tells whether data bytes follow the link's header. Reader and writer must get the same answer,
// or the reader loses its place. Type 250 counts for elements only.
bool SizedLink(int32_t type, bool element) {
  return (type >= 3 && type <= 5) || (type >= 36 && type <= 43) || type == 211 || (element && type == 250);
}
// Type 250 is not included: on the handle those links are the pages, which WriteHead stores in a
// section of their own.
bool HandleLinkType(int32_t t) { return (t >= 1 && t <= 5) || t == 8 || (t >= 36 && t <= 43) || (t >= 210 && t <= 213); }
bool IsGroup(uint16_t k) { return k == 21 || k == 22 || k == 70; }

// ---- writing ------------------------------------------------------------------------------------

using Out = FileOut;

// Runs over the layers twice, because the count of named layers stands before the names. Empty
// names are left out, so each entry carries its layer index.
void WriteLayerNames(Out& o, Store* s, const QorvLayerInfo& li) {
  uint16_t count = 0;
  for (int i = 0; i < 1024; ++i) {
    const char* t = LayerNameText(s, li.name[i]);
    count += t && *t;
  }
  o.Val(count);
  for (int i = 0; i < 1024; ++i) {
    const char* t = LayerNameText(s, li.name[i]);
    if (!t || !*t) continue;
    uint16_t n = (uint16_t)strnlen(t, 256);
    o.Val<uint16_t>((uint16_t)i);
    o.Val(n);
    o.Put(t, n);
  }
}

void WriteLink(Out& o, Store* s, const QorvDbLink& l, bool element) {
  QorvDbLink copy = l;
  bool sized = SizedLink(l.type, element);
  // A length of 0 stands for a full 256-byte block. Only the copy is changed, so the drawing's own
  // link keeps its 0.
  if (sized && copy.length == 0) copy.length = 256;
  o.Put(&copy, sizeof copy);
  if (!sized) return;
  uint32_t n = (uint32_t)copy.length;
  const void* data = s->Address(l.data);
  if (n > kMaxLinkData) n = 0;
  std::vector<uint8_t> bytes(n, 0);
  if (data) std::memcpy(bytes.data(), data, l.length > 0 && (uint32_t)l.length < n ? (size_t)l.length : n);
  o.Put(bytes.data(), n);
}

// The order of the calls is the file layout, and ReadHead takes the fields in the same sequence.
// The drawing's own header is changed on the way: the update date, format and element count, and
// the creation date when its year is 0.
void WriteHead(Out& o, QorvDbHandle* h, Store* s, QorvDbInfo& info) {
  int16_t now[7];
  if (!DateOfStamp(NowStamp(), now)) std::memset(now, 0, sizeof now);
  int16_t year;  // the header keeps its dates at odd offsets
  std::memcpy(&year, info.created, 2);
  if (year == 0) std::memcpy(info.created, now, sizeof now);
  std::memcpy(info.updated, now, sizeof now);
  info.format = 101;
  info.elementCount = h->elemCount;
  const char* base = reinterpret_cast<const char*>(&info);
  o.Val<uint32_t>(2);
  o.Val<uint16_t>(101);
  // Seven strings in fields of 257 bytes, the first at 294 and the second at 551.
  for (int i = 0; i < 7; ++i) o.Text32(base + 294 + 257 * i);
  o.Put(info.created, 14);
  o.Put(info.updated, 14);
  for (int i = 0; i < 7; ++i) o.Text32(base + 2121 + 257 * i);
  o.Val(info.areaWidth);
  o.Val(info.areaHeight);
  o.Val(info.paperWidth);
  o.Val(info.paperHeight);
  o.Val(info.scale);
  o.Val(info.paperCode);
  // The length in front lets the reader take a shorter or longer block than its own.
  o.Val<uint32_t>(257);
  o.Put(info.block3962, 257);
  o.Val(info.originAtZero);
  o.Val<uint32_t>(86);
  o.Put(base + 4223, 86);
  o.Val<uint32_t>(kLayerBlock);
  o.Val(info.layers.current);
  o.Put(info.layers.show, 128);
  o.Put(info.layers.search, 128);
  o.Put(info.layers.lock, 128);
  o.Put(info.layers.code, sizeof info.layers.code);
  o.Val<uint16_t>(32);
  for (const QorvLineStyle& st : info.styles) {
    uint16_t n = (uint16_t)strnlen(st.name, 256);
    o.Val(n);
    o.Put(st.name, n);
    o.Val(st.count);
    o.Put(st.dash, 128);
  }
  o.Val<uint16_t>(257);
  for (const QorvColorEntry& c : info.colors) {
    uint16_t n = (uint16_t)strnlen(c.name, 256);
    o.Val(n);
    o.Put(c.name, n);
    o.Val(c.red);
    o.Val(c.green);
    o.Val(c.blue);
  }
  o.Val<uint16_t>(128);
  o.Put(info.penWidth, 128);
  WriteLayerNames(o, s, info.layers);
  // A block with version 100 and no content. The reader skips it by its size and shows a message
  // for any other version.
  o.Val<uint32_t>(100);
  o.Val<uint32_t>(0);
  o.Val<uint32_t>((uint32_t)h->drawTransOn);
  o.Put(&h->drawTrans, sizeof h->drawTrans);
  // The length of what follows: 4 + 3 * 64 bytes. The reader tells the older form by its length of
  // 100.
  o.Val<uint32_t>(196);
  o.Val(h->zero96);
  o.Put(h->carried100, 64);
  o.Put(h->pageShow, 64);
  o.Put(h->pageSearch, 64);
  // Collected first, so that the count written agrees with the records: a page link without data
  // is left out of both.
  std::vector<QorvPageRec*> pages;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next))
    if (l->type == 250)
      if (auto* p = (QorvPageRec*)s->Address(l->data)) pages.push_back(p);
  o.Val<uint32_t>((uint32_t)pages.size());
  for (QorvPageRec* p : pages) {
    o.Val<uint32_t>(kPageRec);
    o.Put(p, sizeof *p);
    // The name references inside the page image mean nothing to another session, so the names
    // follow as text.
    WriteLayerNames(o, s, p->info.layers);
  }
  auto* view = h->view ? (QorvDrawParam*)QorvRefAddress(h->view, h) : nullptr;
  if (!view) {
    o.Val<uint32_t>(0);
  } else {
    o.Val<uint32_t>(1);
    o.Val<uint32_t>(view->viewPageMode);
    o.Put(reinterpret_cast<const uint8_t*>(view) + 40, 48);
  }
  std::vector<QorvDbLink*> links;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next))
    if (HandleLinkType(l->type)) links.push_back(l);
  o.Val<uint32_t>((uint32_t)links.size());
  for (QorvDbLink* l : links) WriteLink(o, s, *l, false);
}

struct Saver {
  QorvDbHandle* h;
  Store* s;
  Out o;
  // Numbered from 1, so that 0 can say that there is no definition.
  std::map<const QorvElemNode*, uint32_t> ordinals;  // figure definitions written, 1-based
};

// The member counts in the file come from this test, so it has to match what WriteElement writes.
// A drawing group (kind 70) inside a definition is written even without members; elsewhere a group
// needs at least one written member.
bool Writable(Saver& w, QorvElemNode* n, bool insideDef, int depth = 0) {
  uint16_t k = KindOf(n);
  if (!RecordSize(k) || depth > kMaxDepth) return false;
  if (!IsGroup(k) || (k == 70 && insideDef)) return true;
  for (QorvElemNode* m : GroupMembers(w.s, n))
    if (Writable(w, m, insideDef, depth + 1)) return true;
  return false;
}

// A result of 0 means the definition is not in the file; Store1 then finds none for it.
uint32_t OrdinalOf(Saver& w, QorvElemNode* n) {
  QorvElemNode* def = QorvGetFgroupHeaderIdx(n, w.h);
  auto it = w.ordinals.find(def);
  return it == w.ordinals.end() ? 0 : it->second;
}

// A record is a zero byte, the length, the fixed bytes, the variable tail, the counts of a group,
// the links and finally the members as records of their own. All changes are made on the copy e,
// and the stored node stays as it is.
bool WriteElement(Saver& w, QorvElemNode* n, bool insideDef, int depth = 0) {
  Out& o = w.o;
  uint16_t k = KindOf(n);
  QorvElement e;
  ReadOut(w.h, n, &e);
  std::vector<QorvElemNode*> members;
  // A drawing group inside a definition is written without its members, so its count is 0.
  if (IsGroup(k) && !(k == 70 && insideDef))
    for (QorvElemNode* m : GroupMembers(w.s, n))
      if (Writable(w, m, insideDef, depth + 1)) members.push_back(m);
  uint32_t fixed = RecordSize(k);
  std::vector<uint8_t> tail;  // the variable part after the fixed bytes
  uint8_t* b = e.b;
  if (k == 5) {
    WrF(b + 38, 0.0);
    const char* t = (const char*)QorvRefAddress(qorv_rec::U32(e, QE_TEXT_REF), w.h);
    uint32_t len = t ? (uint32_t)strnlen(t, 256) : 0;
    // The length goes into the last four of the 168 fixed bytes, directly before the text.
    Wr32(b + 164, len);
    tail.assign(t, t + len);
  } else if (k == 32) {
    Wr32(b + 81, OrdinalOf(w, n));
  } else if (k == 50) {
    // The flag for a packed picture, set below only when packing really saves space: 1000 bytes
    // that pack to 1000 or more are stored as they are.
    b[141] = 0;
    HGLOBAL pic = (HGLOBAL)(uintptr_t)qorv_rec::U32(e, 113);
    uint32_t len = qorv_rec::U32(e, 125);
    void* p = pic ? GlobalLock(pic) : nullptr;
    if (p && GlobalSize(pic) >= len && len) {
      std::vector<uint8_t> packed;
      bool packedOk = PackPayload((const uint8_t*)p, len, packed);
      if (!packedOk) {
        GlobalUnlock(pic);
        return false;  // a picture that cannot be staged fails the save
      }
      if (packed.size() < len) {
        b[141] = 1;
        tail = std::move(packed);
      } else {
        tail.assign((const uint8_t*)p, (const uint8_t*)p + len);
      }
    }
    if (p) GlobalUnlock(pic);
    // The number of bytes stored, packed or not. The field at 125 still has the unpacked length.
    Wr32(b + 145, (uint32_t)tail.size());
  } else if (k == 55) {
    QorvElement written;
    // A picture without data fails the save here too, unlike in the RZU saver, which leaves it
    // out.
    if (PictureToSave(w.h, e, written, tail) != PictureData::Ready) return false;  // fails the save
    std::memcpy(&e, &written, sizeof e);
  }
  uint32_t base = k == 5 || k == 50 ? fixed : k == 55 ? 174 : fixed;
  // Covers the fixed bytes and the tail only, so a text of 12 characters gives 168 + 12 = 180. The
  // group counts, links and members behind it are not included.
  uint32_t L = base + (uint32_t)tail.size();
  o.Val<uint8_t>(0);
  o.Val<uint32_t>(L);
  o.Put(b, base);
  o.Put(tail.data(), tail.size());
  if (k == 21 || k == 22) o.Val<uint32_t>((uint32_t)members.size());
  if (k == 70) {
    o.Val<uint32_t>((uint32_t)members.size());
    o.Val<uint32_t>(OrdinalOf(w, n));
  }
  // Attached data.
  std::vector<QorvDbLink*> links;
  for (QorvDbLink* l = w.s->Link(n->data); l; l = w.s->Link(l->next)) links.push_back(l);
  // ReadAttached refuses a record in which this word is not zero.
  o.Val<uint32_t>(0);
  o.Val<uint32_t>((uint32_t)links.size());
  for (QorvDbLink* l : links) WriteLink(o, w.s, *l, true);
  for (QorvElemNode* m : members)
    if (!WriteElement(w, m, insideDef, depth + 1)) return false;
  return o.ok;
}

bool WriteFigureDefinitions(Saver& w) {
  KeptDefinitions kept = KeepReferencedDefinitions(w.h, w.s, true, true);
  // Has to come before the first WriteElement, since even a member of a definition may need the
  // ordinal of another one.
  w.ordinals = std::move(kept.ordinals);
  w.o.Val((uint32_t)kept.defs.size());
  for (QorvElemNode* d : kept.defs) {
    std::vector<QorvElemNode*> members;
    for (QorvElemNode* m : GroupMembers(w.s, d))
      if (Writable(w, m, true)) members.push_back(m);
    w.o.Val<uint8_t>(0);
    w.o.Val<uint32_t>(w.ordinals[d]);
    w.o.Val<uint32_t>((uint32_t)members.size());
    if (!WriteElement(w, d, true)) return false;
    for (QorvElemNode* m : members)
      if (!WriteElement(w, m, true)) return false;
  }
  // The reader looks at the first byte only: a definition starts with 0, the end mark with 0xFF.
  w.o.Val<uint32_t>(0xFFFFFFFFu);
  return w.o.ok;
}

// ---- reading ------------------------------------------------------------------------------------

using In = FileIn;

// False with in.ok still true means that the store had no block to give; ReadHead turns the two
// failures into different status bits.
bool ReadLayerNames(In& in, Store* s, QorvLayerInfo& li) {
  uint16_t count = in.Val<uint16_t>();
  for (uint16_t i = 0; i < count && in.ok; ++i) {
    uint16_t layer = in.Val<uint16_t>(), n = in.Val<uint16_t>();
    char name[257] = {};
    size_t keep = n < 256 ? n : 256;
    in.Get(name, keep);
    // Names are cut at 256 bytes, but the rest has to be consumed to reach the next entry. An
    // entry for a layer from 1024 up is read and dropped.
    in.Skip(n - keep);
    if (!in.ok || layer >= 1024) continue;
    QorvRef ref = 0;
    char* block = s->NewBlock(&ref);
    if (!block) return false;
    std::memcpy(block, name, 257);
    li.name[layer] = ref;
  }
  return in.ok;
}

// One link (header and data) into a fresh record image whose data the drawing owns.
bool ReadLink(In& in, Store* s, bool element, QorvDbLink& image, int32_t* status) {
  if (!in.Get(&image, sizeof image)) return false;
  // The stored next, prev and data values are references of the session that saved the file, so
  // they are cleared.
  image.next = image.prev = 0;
  QorvRef stored = 0;
  image.data = 0;
  if (SizedLink(image.type, element)) {
    uint32_t n = (uint32_t)image.length;
    // Checked before the allocation. A negative length turns into a very large unsigned one and is
    // refused here as well.
    if (n > kMaxLinkData || n > in.f->Remaining()) return in.ok = false;
    // Blocks have at least 256 bytes even for shorter data, the amount WriteLink takes when a
    // length is 0.
    void* p = s->NewData(n > 256 ? n : 256, &stored);
    if (!p) {
      *status |= 0x280;
      return false;
    }
    if (!in.Get(p, n)) {
      s->ReleaseRef(stored);
      return false;
    }
    image.data = stored;
  }
  return true;
}

struct Loader {
  QorvDbHandle* h;
  Store* s;
  In in;
  int32_t* status;
  int format = 101;
  // A definition that could not be stored keeps its place as a null entry; otherwise the ordinals
  // after it would point to the wrong ones.
  std::vector<QorvElemNode*> defs;  // the figure definitions of this file, by ordinal - 1
};

// Skipped leaves the stream at the next record, so reading can go on. End means that there was no
// further record at all, and Failed that the position can no longer be relied on.
enum class Rec { Ok, Skipped, End, Failed };

struct ReadRecord {
  QorvElement e{};
  uint16_t kind = 0;
  uint32_t members = 0, ordinal = 0;
  std::vector<uint8_t> text, picture;
  // The data blocks of these links are not released by the record itself: each path must store
  // them through Store1 or give them to DropLinks.
  std::vector<QorvDbLink> links;
};

Rec ReadAttached(Loader& ld, ReadRecord& r) {
  In& in = ld.in;
  uint32_t zero = in.Val<uint32_t>(), count = in.Val<uint32_t>();
  // A link takes at least 64 bytes, so a count that the rest of the data cannot hold is refused
  // before the loop.
  if (!in.ok || zero != 0 || count > in.f->Remaining() / 64) return Rec::Failed;
  for (uint32_t i = 0; i < count; ++i) {
    QorvDbLink l;
    if (!ReadLink(in, ld.s, true, l, ld.status)) return Rec::Failed;
    r.links.push_back(l);
  }
  return Rec::Ok;
}

Rec ReadElementRecord(Loader& ld, ReadRecord& r) {
  In& in = ld.in;
  uint8_t lead;
  if (ld.in.f->Read(&lead, 1) != 1) return Rec::End;
  uint32_t L = in.Val<uint32_t>();
  // With the length inside the remaining data, the sizes derived from it below are bounded too.
  if (!in.ok || L > in.f->Remaining()) return Rec::Failed;
  // A record of a form this reader does not know is passed over by its length, as one of
  // a kind it does not know; the records after it are read.
  if (lead != 0) {
    if (!in.Skip(L)) return Rec::Failed;
    Rec a = ReadAttached(ld, r);
    DropLinks(ld.s, r.links);
    return a == Rec::Ok ? Rec::Skipped : a;
  }
  if (L < 2) return Rec::Failed;
  r.kind = in.Val<uint16_t>();
  uint32_t fixed = RecordSize(r.kind);
  if (!fixed) {
    // The kind word has been read and counts towards the length. The links behind the record must
    // be read as well, though they are dropped.
    if (!in.Skip(L - 2)) return Rec::Failed;
    Rec a = ReadAttached(ld, r);
    DropLinks(ld.s, r.links);
    return a == Rec::Ok ? Rec::Skipped : a;
  }
  // Keeps the subtractions below from wrapping around. A longer record is accepted, and its
  // surplus is skipped further down.
  if (L < fixed) return Rec::Failed;
  uint8_t* b = r.e.b;
  Wr16(b, r.kind);
  uint32_t used = 0;
  if (r.kind == 55) {
    if (!in.Get(b + 2, 172)) return Rec::Failed;  // to the end of the record, its word after 172 too
    // All that follows the 174 fixed bytes is picture data; no separate length is stored for this
    // kind.
    uint32_t n = L - 174;
    r.picture.resize(n);
    if (!in.Get(r.picture.data(), n)) return Rec::Failed;
    used = L;
  } else {
    // The bytes before the trailing length or ordinal, for the kinds that have one.
    uint32_t head = r.kind == 5 ? 164 : r.kind == 32 ? 81 : r.kind == 50 ? 145 : fixed;
    uint32_t take = head < 172 ? head : 172;
    if (!in.Get(b + 2, take - 2) || !in.Skip(head - take)) return Rec::Failed;
    used = head;
    if (r.kind == 5 || r.kind == 50 || r.kind == 32) {
      uint32_t v = in.Val<uint32_t>();
      used += 4;
      if (r.kind == 32) {
        r.ordinal = v;
      } else {
        // The payload must lie inside its own record and not merely inside the file.
        if (!in.ok || v > L - used) return Rec::Failed;
        std::vector<uint8_t>& dst = r.kind == 5 ? r.text : r.picture;
        dst.resize(v);
        if (!in.Get(dst.data(), v)) return Rec::Failed;
        used += v;
      }
    }
  }
  if (!in.Skip(L - used)) return Rec::Failed;
  // These counts stand behind the record and are not part of L, as WriteElement writes them.
  if (r.kind == 21 || r.kind == 22 || r.kind == 70) r.members = in.Val<uint32_t>();
  if (r.kind == 70) r.ordinal = in.Val<uint32_t>();
  if (!in.ok) return Rec::Failed;
  // Repairs.
  auto fix = [&](int at) {
    if (!ValidCoordinate(RdF(b + at))) WrF(b + at, 0.0);
  };
  switch (r.kind) {
    case 1: for (int at = 33; at <= 73; at += 8) fix(at); break;
    case 2: for (int at : {33, 41, 49}) fix(at); break;
    case 3:
    case 4: {
      for (int at : {33, 41, 49}) fix(at);
      double radius = RdF(b + 57);
      // An invalid radius becomes 10, while zero or a negative one becomes 0; the RZU reader uses
      // 10 for both.
      if (!ValidCoordinate(radius)) WrF(b + 57, 10.0);
      else if (!(radius > 0)) WrF(b + 57, 0.0);
      break;
    }
    case 32: for (int at : {57, 65, 73}) fix(at); break;
    case 5:
      for (int at : {112, 120, 128}) fix(at);
      if (b[13] == 0) b[13] = 10;
      // Only the exact name "System" is cleared, since the comparison includes the end of the
      // string.
      if (std::strncmp(reinterpret_cast<char*>(b + 70), "System", 32) == 0) std::memset(b + 70, 0, 32);
      break;
    default: break;
  }
  return ReadAttached(ld, r);
}

// The element stored: in the main list, the figure-definition list, or under a group.
QorvElemNode* Store1(Loader& ld, ReadRecord& r, QorvElemNode* group) {
  QorvElement& e = r.e;
  QorvRef textRef = 0;
  char text[257] = {};
  HGLOBAL pic = nullptr, tiff = nullptr;
  if (r.kind == 5) {
    // The bytes from the file have no terminator, so one is added before the text is cut and
    // registered.
    r.text.push_back(0);
    CopyCut(text, reinterpret_cast<const char*>(r.text.data()), 256);
    textRef = QorvRefRegister(text, QORV_REF_CALLER, ld.h);
    qorv_rec::SetU32(e, QE_TEXT_REF, textRef);
  } else if (r.kind == 50) {
    if (!TakePicture(e, r.picture, &pic)) return nullptr;
  } else if (r.kind == 55) {
    if (!TakeRaster(ld.h, e, r.picture, &tiff)) return nullptr;
  }
  QorvElemNode* def = nullptr;
  // Ordinals start at 1, so 1 gives defs[0]. A 0 or a number past the end leaves def null.
  if ((r.kind == 32 || r.kind == 70) && r.ordinal >= 1 && r.ordinal <= ld.defs.size()) def = ld.defs[r.ordinal - 1];
  QorvElemNode* n = nullptr;
  uint16_t k = r.kind;
  if (k == 31) {
    n = QorvCreateFgroupHead(&e, ld.h);
  } else if (k == 70) {
    n = group ? QorvAppendDrawGroupMember(group, nullptr, &e, ld.h) : QorvAppendDrawGroup(def, &e, ld.h);
  } else if (group) {
    // The parent decides which call is used: a drawing group takes its members through one of its
    // own.
    n = KindOf(group) == 70 ? QorvAppendDrawGroupMember(group, nullptr, &e, ld.h)
                            : QorvAppendMemberElement(&e, group, ld.h);
  } else if (k == 32) {
    n = def ? QorvAppendFgroup(def, &e, ld.h) : nullptr;
  } else {
    n = QorvAppendElement(&e, ld.h);
  }
  if (textRef) QorvRefRelease(textRef, ld.h);
  if (!n) {
    // Nothing took over the picture, the raster block or the link data, so they are given back
    // here.
    FreeTaken(e, pic, tiff);
    DropLinks(ld.s, r.links);
    g_storeFailed = true;
    return nullptr;
  }
  // Drawing groups and member references keep the definition they name.
  if (k == 70 || (k == 32 && group)) SetFigureIndex(n, def ? FigureIndexOf(ld.h, ld.s, def) : -1, def);
  for (QorvDbLink& l : r.links) {
    // When the link cannot be added, its data would have no owner and is released; the element
    // itself stays.
    if (!AddLink(ld.h, ld.s, n, kListElement, &l) && l.data) ld.s->ReleaseRef(l.data);
  }
  r.links.clear();
  return n;
}

// Reads exactly n records, and a skipped one counts among them. With a null group the records are
// still consumed but not stored, so the reader keeps its place after a parent that failed.
bool ReadMembers(Loader& ld, QorvElemNode* group, uint32_t n, int depth) {
  if (depth > kMaxDepth) return false;
  for (uint32_t i = 0; i < n; ++i) {
    ReadRecord r;
    Rec got = ReadElementRecord(ld, r);
    if (got == Rec::Skipped) continue;
    if (got != Rec::Ok) return false;
    uint16_t k = r.kind;
    if (k == 31) {
      DropLinks(ld.s, r.links);
      continue;
    }
    if (k == 21 || k == 22) {
      // Unlike kind 70 below, these groups may not be empty; the saver leaves out those without
      // written members.
      if (r.members == 0) return false;
      QorvElemNode* sub = group ? Store1(ld, r, group) : nullptr;
      if (!ReadMembers(ld, sub, r.members, depth + 1)) return false;
    } else if (k == 70) {
      QorvElemNode* sub = group ? Store1(ld, r, group) : nullptr;
      if (r.members && !ReadMembers(ld, sub, r.members, depth + 1)) return false;
    } else if ((k >= 1 && k <= 7) || k == 32 || k == 50 || k == 55 || k == 60) {
      // Pictures are members too: the saver writes them under their group.
      if (group) Store1(ld, r, group);
      else DropLinks(ld.s, r.links);
    } else {
      DropLinks(ld.s, r.links);
      return false;
    }
  }
  return true;
}

bool ReadElements(Loader& ld) {
  ld.h->elemCount = 0;
  for (;;) {
    ReadRecord r;
    Rec got = ReadElementRecord(ld, r);
    // There is no end mark in this chunk: running out of data before a record's first byte is the
    // regular end.
    if (got == Rec::End) return true;
    if (got == Rec::Skipped) continue;
    if (got == Rec::Failed) return false;
    uint16_t k = r.kind;
    if (k == 21 || k == 22 || k == 70) {
      uint32_t members = r.members;
      QorvElemNode* g = Store1(ld, r, nullptr);
      if (members && !ReadMembers(ld, g, members, 1)) return false;
    } else if ((k >= 1 && k <= 7) || k == 32 || k == 50 || k == 51 || k == 55 || k == 60) {
      Store1(ld, r, nullptr);
    } else {
      DropLinks(ld.s, r.links);
    }
  }
}

bool ReadFigureDefinitions(Loader& ld) {
  In& in = ld.in;
  // The number of definitions is read but not used; the loop goes by the lead byte.
  in.Val<uint32_t>();
  if (!in.ok) return false;
  for (;;) {
    uint8_t lead;
    if (in.f->Read(&lead, 1) != 1 || lead != 0) return true;
    // The stored ordinal is passed over, because the place in ld.defs decides the number. The
    // definitions must therefore stand in the file in the order of their ordinals.
    in.Val<uint32_t>();
    uint32_t members = in.Val<uint32_t>();
    ReadRecord r;
    if (!in.ok || ReadElementRecord(ld, r) != Rec::Ok || r.kind != 31) return false;
    QorvElemNode* def = Store1(ld, r, nullptr);
    // Added before the members are read, null or not. A member finds only definitions that are
    // already in this list.
    ld.defs.push_back(def);
    if (!ReadMembers(ld, def, members, 1)) return false;
  }
}

// The older layer block (15,620 bytes) spread into a layer record.
void SpreadOldLayers(const uint8_t* old, QorvLayerInfo& li) {
  std::memcpy(&li.current, old, 4);
  std::memcpy(li.show, old + 4, 128);
  std::memcpy(li.search, old + 132, 128);
  std::memset(li.lock, 0, 128);
  std::memcpy(li.code, old + 4356, sizeof li.code);
}

bool ReadPage(Loader& ld, QorvPageRec& p, uint32_t length) {
  In& in = ld.in;
  if (length == kPageRec) return in.Get(&p, sizeof p);
  if (ld.format > 100 || length != kOldPageRec) return in.ok = false;
  std::vector<uint8_t> old(kOldPageRec);
  if (!in.Get(old.data(), old.size())) return false;
  std::memset(&p, 0, sizeof p);
  auto* d = reinterpret_cast<uint8_t*>(&p);
  // The parts before the layers sit at the same offsets in both layouts. The older layer block
  // runs from 4337 to 19957, and from there on each part lies 4224 bytes further in the new
  // record: the styles move from 19957 to 24181, and the last 97 bytes from 102028 to 106252.
  std::memcpy(d, old.data(), 4251 + 86);
  SpreadOldLayers(old.data() + 4337, p.info.layers);
  std::memcpy(d + 24181, old.data() + 19957, sizeof p.info.styles);
  std::memcpy(d + 36629, old.data() + 32405, sizeof p.info.colors);
  std::memcpy(d + 105762, old.data() + 101538, sizeof p.info.penWidth);
  std::memcpy(d + 105890, old.data() + 101666, 5);
  std::memcpy(d + 105895, old.data() + 101671, 260);
  std::memcpy(d + 106155, old.data() + 101931, 97);
  std::memcpy(d + 106252, old.data() + 102028, 97);
  return true;
}

// Returns 0 on success, otherwise the bits for the status. A refused format gives 1, but by then
// the old header has already been cleared.
int ReadHead(Loader& ld, const char* path) {
  In& in = ld.in;
  QorvDbHandle* h = ld.h;
  Store* s = ld.s;
  uint32_t layout = in.Val<uint32_t>();
  if (!in.ok) return 0x80;
  if (layout == 0) return 1;
  QorvDbInfo* info = HeaderOf(h);
  if (!info) return 0x200;
  // The name blocks have to be released while the header still refers to them; the clearing below
  // wipes the references.
  for (int i = 0; i < 1024; ++i) {
    QorvRef name = info->layers.name[i];
    if (name && s->Owns(name)) s->ReleaseRef(name);
  }
  std::memset(info, 0, sizeof *info);
  ld.format = in.Val<uint16_t>();
  if (!in.ok) return 0x80;
  if (ld.format > 101) return 1;
  info->format = (int16_t)ld.format;
  char* base = reinterpret_cast<char*>(info);
  for (int i = 0; i < 7; ++i) in.Text32(base + 294 + 257 * i, 257);
  in.Get(info->created, 14);
  in.Get(info->updated, 14);
  for (int i = 0; i < 7; ++i) in.Text32(base + 2121 + 257 * i, 257);
  info->areaWidth = in.Val<double>();
  info->areaHeight = in.Val<double>();
  info->paperWidth = in.Val<double>();
  info->paperHeight = in.Val<double>();
  info->scale = in.Val<double>();
  info->paperCode = in.Val<int16_t>();
  uint32_t n = in.Val<uint32_t>();
  if (!in.ok || n > in.f->Remaining()) return 0x80;
  // Takes at most 257 bytes and skips any surplus, so the next field is found whatever the stored
  // length.
  in.Get(info->block3962, n < 257 ? n : 257);
  in.Skip(n > 257 ? n - 257 : 0);
  info->originAtZero = in.Val<int32_t>();
  in.Val<uint32_t>();
  in.Get(base + 4223, 86);
  uint32_t layerLen = in.Val<uint32_t>();
  if (!in.ok) return 0x80;
  if (ld.format >= 101) {
    if (layerLen != kLayerBlock) return 0x80;
    info->layers.current = in.Val<int32_t>();
    in.Get(info->layers.show, 128);
    in.Get(info->layers.search, 128);
    in.Get(info->layers.lock, 128);
    in.Get(info->layers.code, sizeof info->layers.code);
  } else {
    if (layerLen != kOldLayerBlock) return 0x80;
    std::vector<uint8_t> old(kOldLayerBlock);
    if (in.Get(old.data(), old.size())) SpreadOldLayers(old.data(), info->layers);
  }
  // Ends each code at ten characters, whatever the file held in the last byte.
  for (auto& row : info->layers.code) row[10] = 0;
  uint16_t styles = in.Val<uint16_t>();
  for (uint16_t i = 0; i < styles && in.ok; ++i) {
    uint16_t len = in.Val<uint16_t>();
    QorvLineStyle dummy;
    // Styles past the 32nd are read into a throwaway so that the position stays right. The colours
    // below do the same past 257.
    QorvLineStyle& st = i < 32 ? info->styles[i] : dummy;
    std::memset(&st, 0, sizeof st);
    in.Get(st.name, len < 256 ? len : 256);
    in.Skip(len > 256 ? len - 256 : 0);
    st.count = in.Val<int32_t>();
    in.Get(st.dash, 128);
    // A dash count outside 0 to 16 is set to 0, so it cannot point past the 128 bytes of dashes.
    if (st.count < 0 || st.count > 16) st.count = 0;
  }
  uint16_t colours = in.Val<uint16_t>();
  for (uint16_t i = 0; i < colours && in.ok; ++i) {
    uint16_t len = in.Val<uint16_t>();
    QorvColorEntry dummy;
    QorvColorEntry& c = i < 257 ? info->colors[i] : dummy;
    std::memset(&c, 0, sizeof c);
    in.Get(c.name, len < 256 ? len : 256);
    in.Skip(len > 256 ? len - 256 : 0);
    c.red = in.Val<int32_t>();
    c.green = in.Val<int32_t>();
    c.blue = in.Val<int32_t>();
  }
  uint16_t widths = in.Val<uint16_t>();
  in.Get(info->penWidth, widths < 128 ? widths : 128);
  in.Skip(widths > 128 ? widths - 128 : 0);
  if (!in.ok) return 0x80;
  std::memset(info->path, 0, sizeof info->path);
  std::strncpy(info->path, path, sizeof info->path - 1);
  if (const char* dot = std::strrchr(path, '.')) {
    std::memset(info->ext, 0, sizeof info->ext);
    std::strncpy(info->ext, dot + 1, sizeof info->ext - 1);
  }
  std::memset(info->layers.name, 0, sizeof info->layers.name);
  if (!ReadLayerNames(in, s, info->layers)) return in.ok ? 0x280 : 0x80;
  if (ld.format >= 101) {
    uint32_t version = in.Val<uint32_t>(), size = in.Val<uint32_t>();
    if (!in.ok || !in.Skip(size)) return 0x80;
    // Only a message: the block has been skipped by its size, and reading goes on.
    if (version != 100)
      MessageBox(nullptr, "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7\x81\x42",
                 "\x83\x47\x83\x89\x81\x5b", MB_OK);
  }
  h->drawTransOn = (int32_t)in.Val<uint32_t>();
  in.Get(&h->drawTrans, sizeof h->drawTrans);
  uint32_t handleLen = in.Val<uint32_t>();
  if (!in.ok) return 0x80;
  if (handleLen == 196) {
    h->zero96 = in.Val<int32_t>();
    in.Get(h->carried100, 64);
    in.Get(h->pageShow, 64);
    in.Get(h->pageSearch, 64);
  } else if (handleLen == 100 && ld.format <= 100) {
    h->zero96 = in.Val<int32_t>();
    // The older form fills only the first 32 bytes of each table; the rest keeps what the handle
    // had.
    in.Get(h->carried100, 32);
    in.Get(h->pageShow, 32);
    in.Get(h->pageSearch, 32);
  } else {
    return 0x80;
  }
  uint32_t pages = in.Val<uint32_t>();
  // Divides by the smaller of the two page sizes, so the bound holds for either layout.
  if (!in.ok || pages > in.f->Remaining() / kOldPageRec) return 0x80;
  for (uint32_t i = 0; i < pages; ++i) {
    auto page = std::make_unique<QorvPageRec>();
    uint32_t len = in.Val<uint32_t>();
    if (!in.ok || !ReadPage(ld, *page, len)) return 0x80;
    // The references in the page image come from another session and must be gone before the new
    // names are set.
    std::memset(page->info.layers.name, 0, sizeof page->info.layers.name);
    if (!ReadLayerNames(in, s, page->info.layers)) return 0x80;
    // A copy of the name references, so that the blocks can still be released if the page is not
    // added.
    QorvLayerInfo names = page->info.layers;
    int number = page->carried24;
    if (!QorvAddPage(number, page.get(), h)) {  // the page takes the name blocks
      for (int k = 0; k < 1024; ++k)
        if (QorvRef r = names.name[k]) s->ReleaseRef(r);
      return 0x80;
    }
  }
  uint32_t viewTag = in.Val<uint32_t>();
  if (!in.ok) return 0x80;
  if (viewTag == 0) {
    h->view = 0;
  } else if (viewTag == 1) {
    uint32_t mode = in.Val<uint32_t>();
    uint8_t bytes48[48];
    in.Get(bytes48, 48);
    auto* view = h->view ? (QorvDrawParam*)QorvRefAddress(h->view, h) : nullptr;
    // The view settings are read in any case but used only when the handle already has a view
    // block.
    if (view && in.ok) {
      view->viewPageMode = mode;
      std::memcpy(reinterpret_cast<uint8_t*>(view) + 40, bytes48, 48);
    }
  } else {
    uint32_t skip = in.Val<uint32_t>();
    in.Skip(skip);
  }
  uint32_t links = in.Val<uint32_t>();
  if (!in.ok || links > in.f->Remaining() / 64) return 0x80;
  for (uint32_t i = 0; i < links; ++i) {
    QorvDbLink l;
    int32_t extra = 0;
    // ReadLink reports a lack of memory through extra; without that, the cause is bad data.
    if (!ReadLink(in, s, false, l, &extra)) return extra ? extra : 0x80;
    if (!AddLink(h, s, nullptr, kListHandle, &l)) {
      if (l.data) s->ReleaseRef(l.data);
      return 0x280;
    }
  }
  return in.ok ? 0 : 0x80;
}

}  // namespace

int LoadRzxFrom(std::unique_ptr<RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool full) {
  g_storeFailed = false;
  Store* s = StoreOf(h);
  if (!s) return 0;
  RiffChunk form;
  // The search for the older form has to start from the beginning of the file again.
  if (!f->DescendRiff(&form, kFormQvc)) {
    f->Seek(0);
    if (!f->DescendRiff(&form, kFormRzx)) {
      *status |= 0x10;
      return 0;
    }
  }
  const uint64_t formData = f->Tell();
  RiffChunk ck;
  // Read for an information load and a full load alike. Without a preview the search for the head
  // starts again at the form's data.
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
  } else {
    f->Seek(formData);
  }
  Loader ld{h, s, In{f.get()}, status};
  if (!f->Descend(&ck, kHead)) {
    *status |= 0x80;
    return 0;
  }
  if (int bad = ReadHead(ld, path)) {
    *status |= bad;
    return 0;
  }
  // Moves to the end of the chunk, so anything left over in the head is ignored.
  f->Ascend(&ck);
  if (!full) return 1;
  uint64_t from = f->Tell();
  // The flag stays false once a read has failed. It is set again before each chunk, so damage in
  // the definitions does not keep the elements from being read. Such damage only sets a status
  // bit, and the load still returns 1.
  ld.in.ok = true;
  if (!f->Descend(&ck, kFgrp)) {
    *status |= 0x100;
    f->Seek(from);
  } else {
    if (!ReadFigureDefinitions(ld)) *status |= 0x100;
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
  return 1;
}

int LoadRzx(const char* path, QorvDbHandle* h, int32_t* status, bool full) {
  int32_t dummy = 0;
  if (!status) status = &dummy;
  *status = 0;
  if (!h || !path || !StoreOf(h)) return 0;
  auto f = RiffFile::OpenRead(path);
  if (!f) {
    *status |= 8;
    return 0;
  }
  return LoadRzxFrom(std::move(f), path, h, status, full);
}

int SaveRzx(const char* path, QorvDbHandle* h, int32_t* status) {
  int32_t dummy = 0;
  if (!status) status = &dummy;
  *status = 0;
  g_writeFailed = false;
  Store* s = h ? StoreOf(h) : nullptr;
  QorvDbInfo* info = s ? HeaderOf(h) : nullptr;
  if (!s || !info || !path) return 0;
  auto f = RiffFile::Create(path);
  if (!f) {
    *status |= 8;
    return 0;
  }
  RiffChunk form;
  if (!f->CreateRiff(&form, kFormQvc)) {
    *status |= 0x20;
    return 0;
  }
  if (int bad = WritePreviewChunk(h, f.get())) {
    *status |= bad;
    return 0;
  }
  // One stream object serves all chunks, so a write failure in one is still seen in the next.
  Saver w{h, s, Out{f.get()}, {}};
  bool written = WriteChunk(f.get(), kHead, w.o, status, [&] {
    WriteHead(w.o, h, s, *info);
    return w.o.ok;
  });
  // Each step runs only if the one before succeeded. The definitions must come before the
  // elements, because the ordinals they set are written into the kind 32 and 70 records.
  written = written && WriteChunk(f.get(), kFgrp, w.o, status, [&] { return WriteFigureDefinitions(w); });
  written = written && WriteChunk(f.get(), kElem, w.o, status, [&] {
    bool ok = true;
    for (QorvElemNode* n = s->Node(h->firstElem); n && ok; n = s->Node(n->next))
      if (Writable(w, n, false)) ok = WriteElement(w, n, false);
    return ok;
  });
  return written && FinishForm(f.get(), &form, status) ? 1 : 0;
}

}  // namespace qorv

// As with the other exports, exceptions end at this boundary and are turned into the given status
// bit.
extern "C" int QorvLoadInfoOfRZX(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::LoadRzx(path, h, status, false);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvLoadFileOfRZX(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::LoadRzx(path, h, status, true);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 0x200)
extern "C" int QorvSaveFileOfRZX(const char* path, QorvDbHandle* h, int32_t* status) try {
  return qorv::SaveRzx(path, h, status);
} QORV_EXPORT_FAILS_WITH_STATUS(status, 4)
QORV_HV(QorvLoadInfoOfRZX)
QORV_HV(QorvLoadFileOfRZX)
QORV_HV(QorvSaveFileOfRZX)
