// The stand-in's answers over its drawing: element append, change and read, groups, mark
// sets, extents, display, pages, the header, the window search, the temporary element
// store, library paths and the paper raster. Element handles are the drawing library's
// node references; mark sets are handles of the host's own table. Every handle and every
// slot a request names is checked before it is used: an unknown one answers 0.
#include <cmath>
#include <cstring>

#include "cadhost.h"
#include "cadmain/cadprotocol.h"
#include "cadmain_core.h"
#include "halvoapi/records.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvsearch.h"
#include "plat/addrhandle.h"
#include "plat/cp932.h"
#include "plat/gdi.h"
#include "plat/gdi.h"
#include "plat/gmem.h"
#include "plat/window.h"

namespace {
template <class T>
T* At(int32_t slot) {
  return (T*)plat::ResolveAddress((uint32_t)slot);
}

// Node fields the host reads beyond the record: the member chain, the group that holds
// a member and the count of a head.
constexpr int kNodeMember = 182, kNodeGroup = 186, kNodeCount = 198;
int32_t NodeI32(const QorvElemNode* n, int at) {
  int32_t v;
  std::memcpy(&v, (const uint8_t*)n + at, 4);
  return v;
}
uint16_t KindOf(const QorvElemNode* n) {
  uint16_t k;
  std::memcpy(&k, n, 2);
  return k;
}
bool IsGroup(uint16_t k) { return k == 21 || k == 22 || k == 70; }

constexpr int32_t kMainDb = 1, kTempDb = 2;  // the databases 2428 and 2630 name
constexpr size_t kHeaderBytes = 4224;        // the header record the command library passes

void PutRect(VoDRect* out, const QorvRect& r) {
  if (out) *out = VoDRect{r.x1, r.y1, r.x2, r.y2};
}
}  // namespace

QorvElemNode* CadHost::Node(int32_t handle) const {
  const QorvRef ref = (QorvRef)handle;
  if ((ref >> 28) != 1) return nullptr;
  return (QorvElemNode*)QorvRefAddress(ref, db_.get());
}

QorvMark* CadHost::Mark(int32_t handle) const {
  auto it = marks_.find(handle);
  return it == marks_.end() ? nullptr : it->second;
}

int32_t CadHost::NewMark(QorvMark* m) {
  if (!m) return 0;
  const int32_t h = nextMark_++;
  marks_[h] = m;
  return h;
}

void CadHost::Changed() {
  if (main_) InvalidateRect(main_, nullptr, TRUE);
}

void CadHost::SetAttributes(int color, int lineType, int width, int layer, const char* text) {
  VoCurrentAttr a{};
  a.color = (int16_t)color, a.ltype = lineType, a.width = width, a.layer = (uint16_t)layer;
  if (text) plat::SjisCopyCut(a.text, text, sizeof a.text);
  std::memcpy(attr_, &a, sizeof a);
}

void CadHost::SetView(int mode, double scale0, double scale1, double scale2) {
  if (wndStruct_.empty()) return;
  std::memcpy(wndStruct_.data() + kVoWndMode, &mode, 4);
  std::memcpy(wndStruct_.data() + kVoWndScale0, &scale0, 8);
  std::memcpy(wndStruct_.data() + kVoWndScale1, &scale1, 8);
  std::memcpy(wndStruct_.data() + kVoWndScale2, &scale2, 8);
}

namespace {
// Elements of the drawing, members included: no walk over links takes more steps.
int32_t NodeTotal(QorvDbHandle* h) {
  int64_t n = (int64_t)QorvGetElmNum(h) + QorvGetFgrpElmNum(h);
  for (QorvElemNode* e = QorvReadElement(nullptr, 0, nullptr, h); e; e = QorvReadElement(e, 1, nullptr, h)) {
    if (!IsGroup(KindOf(e))) continue;
    int64_t guard = 1 << 24;
    for (QorvRef m = (QorvRef)NodeI32(e, kNodeMember); m && guard-- > 0;
         m = (QorvRef)NodeI32((QorvElemNode*)QorvRefAddress(m, h), kNodeMember)) {
      if (!QorvRefAddress(m, h)) break;
      ++n;
    }
  }
  return n > INT32_MAX ? INT32_MAX : (int32_t)n;
}
}  // namespace

intptr_t CadHost::AnswerDrawing(unsigned msg, uintptr_t w, intptr_t l, bool* known) {
  int32_t* r = (int32_t*)l;
  QorvDbHandle* h = db_.get();
  auto handleOf = [&](const QorvElemNode* n) -> intptr_t { return n ? (intptr_t)(int32_t)QorvRefOf(n, h) : 0; };
  switch (msg) {
    case kCadNodeRead:
      if (w == 0) return NodeTotal(h);
      break;
    case 2524:
      if (!l) return 0;
      std::memcpy((void*)l, attr_, sizeof attr_);
      return 1;
    case 2614:
      return layoutMode_;
    case 2324: {  // append: the record at lParam
      if (!l) return 0;
      QorvElemNode* n = QorvAppendElement((const QorvElement*)l, h);
      Changed();
      return handleOf(n);
    }
    case 2332: {
      const QorvElement* rec = r ? At<QorvElement>(r[27]) : nullptr;
      if (!rec) return 0;
      QorvElemNode* n = QorvAppendElement(rec, h);
      Changed();
      return handleOf(n);
    }
    case 2342: {  // a member of a group head (a symbol or a property record)
      const QorvElement* rec = r ? At<QorvElement>(r[13]) : nullptr;
      QorvElemNode* head = r ? Node(r[10]) : nullptr;
      if (!rec || !head || !IsGroup(KindOf(head))) return 0;
      QorvElemNode* n = QorvAppendMemberElement(rec, head, h);
      Changed();
      return handleOf(n);
    }
    case 2331: {  // read: s10 the element (0 the first), s11 the step, s27 the record
      if (!r) return 0;
      QorvElement* out = At<QorvElement>(r[27]);
      QorvElemNode* start = r[10] ? Node(r[10]) : nullptr;
      if (r[10] && !start) return 0;
      QorvElemNode* n = QorvReadElement(start, r[11], out, h);
      return handleOf(n);
    }
    case 2334: {
      QorvElemNode* n = r ? Node(r[10]) : nullptr;
      const QorvElement* rec = r ? At<QorvElement>(r[27]) : nullptr;
      if (!n || !rec) return 0;
      QorvElemNode* changed = QorvChangeElement(n, rec, h);
      Changed();
      return handleOf(changed);
    }
    case 2325: {
      QorvElemNode* n = r ? Node(r[10]) : nullptr;
      if (!n) return 0;
      const int done = QorvDeleteElement(n, h);
      Changed();
      return done;
    }
    case 2327: {
      const int done = QorvAllDeleteElement(h);
      Changed();
      return done;
    }
    case 2335: {  // a group of the mark set under the head record given
      QorvMark* m = r ? Mark(r[12]) : nullptr;
      const QorvElement* rec = r ? At<QorvElement>(r[13]) : nullptr;
      if (!m || !rec || QorvGetMarkNum(m) <= 0) return 0;
      QorvElemNode* head = QorvMakeGroupExtr(m);
      if (!head) return 0;
      QorvElement hr;
      QorvReadElement(head, 0, &hr, h);
      uint16_t kind = qorv_rec::Kind(*rec) == 22 ? 22 : 21;
      std::memcpy(hr.b + 2, rec->b + 2, 31);  // the head's attributes, page and space
      qorv_rec::SetKind(hr, kind);
      QorvElemNode* changed = QorvChangeElement(head, &hr, h);
      Changed();
      return handleOf(changed ? changed : head);
    }
    case 2336: {  // an element joins the figure group of the mark set
      QorvMark* m = r ? Mark(r[12]) : nullptr;
      QorvElemNode* n = r ? Node(r[10]) : nullptr;
      if (!m || !n) return 0;
      return JoinGroupOfMark(m, n);
    }
    case 2606: {
      QorvMark* m = r ? Mark(r[12]) : nullptr;
      if (!m || QorvGetMarkNum(m) <= 0) return 0;
      QorvElemNode* head = QorvMakeGroupExtr(m);
      Changed();
      return handleOf(head);
    }
    case 2621: {  // the first member of a head, or the member after a member (chain order)
      QorvElemNode* n = r ? Node(r[13]) : nullptr;
      if (!n) return 0;
      if (IsGroup(KindOf(n)) && NodeI32(n, kNodeCount) <= 0) return 0;
      return handleOf(Node(NodeI32(n, kNodeMember)));
    }
    case 2343: {
      QorvElemNode* n = r ? Node(r[10]) : nullptr;
      return n && IsGroup(KindOf(n)) ? handleOf(Node(NodeI32(n, kNodeMember))) : 0;
    }
    case 2340: {
      QorvElemNode* n = r ? Node(r[10]) : nullptr;
      return n ? handleOf(QorvGetFgroupHeaderIdx(n, h)) : 0;
    }
    // ---- mark sets ----
    case 2428:
      return kMainDb;
    case 2630:
      return temp_ ? kTempDb : 0;
    case 2494:
      if (l == kMainDb) return NewMark(QorvCreateMark(h));
      if (l == kTempDb && temp_) return NewMark(QorvCreateMark(temp_.get()));
      return 0;
    case 2495: {
      QorvMark* m = Mark((int32_t)l);
      if (!m) return 0;
      QorvDestroyMark(m);
      marks_.erase((int32_t)l);
      return 1;
    }
    case 2493: {
      QorvMark* m = Mark((int32_t)l);
      return m ? QorvGetMarkNum(m) : 0;
    }
    case 2496: case 2497: {
      QorvMark* m = r ? Mark(r[27]) : nullptr;
      QorvElemNode* n = r ? Node(r[28]) : nullptr;
      if (!m || !n) return 0;
      return msg == 2496 ? QorvSetMark(n, m) : QorvDelMark(n, m);
    }
    case 2498: {  // the marked element after the one given (0: the first)
      QorvMark* m = r ? Mark(r[27]) : nullptr;
      if (!m || (r[28] && !Node(r[28]))) return 0;
      return handleOf(QorvGetNextMark(r[28] ? Node(r[28]) : nullptr, m));
    }
    case 2648: {  // the element at an index of a mark set
      QorvMark* m = r ? Mark(r[27]) : nullptr;
      if (!m || r[28] < 0 || r[28] >= QorvGetMarkNum(m)) return 0;
      QorvElemNode* n = QorvGetNextMark(nullptr, m);
      for (int32_t i = 0; n && i < r[28]; ++i) n = QorvGetNextMark(n, m);
      return handleOf(n);
    }
    case 2492: {
      QorvMark* m = r ? Mark(r[11]) : nullptr;
      QorvElemNode* n = r ? Node(r[10]) : nullptr;
      return m && n ? QorvChkMark(n, m) : 0;
    }
    // ---- extents and display ----
    case 2609: {  // s10 an element or the address handle of a record, s11 the rectangle
      if (!r) return 0;
      VoDRect* out = At<VoDRect>(r[11]);
      QorvRect box{};
      int done = 0;
      if (QorvElemNode* n = Node(r[10])) {
        done = QorvCalcElemRect(&box, n, h);
      } else if (const QorvElement* rec = At<QorvElement>(r[10])) {
        if (!scratch_) {
          scratch_.reset(new QorvDbHandle{});
          QorvCreateDB(scratch_.get());
        }
        QorvElemNode* n2 = QorvAppendElement(rec, scratch_.get());
        if (n2) {
          done = QorvCalcElemRect(&box, n2, scratch_.get());
          QorvDeleteElement(n2, scratch_.get());
        }
      }
      PutRect(out, box);
      return done;
    }
    case 2642: {  // the view shows the rectangle at s10 (left, top, right, bottom)
      const VoDRect* rect = r ? At<VoDRect>(r[10]) : nullptr;
      return rect ? ShowPart(rect->left, rect->top, rect->right, rect->bottom) : 0;
    }
    case 2382:  // the view shows the rectangle of the corners in slots 15-20 and 21-26
      return r ? ShowPart(VoGetDouble(r, 15), VoGetDouble(r, 17), VoGetDouble(r, 21), VoGetDouble(r, 23)) : 0;
    case 2640: case 2641: {  // the drawing part (s10: four doubles) into the device context of s1
      if (!r) return 0;
      const double* corners = At<double>(r[10]);
      const int32_t* device = At<int32_t>(r[11]);
      HDC dc = At<PlatDC>(r[1]);  // the device context as an address handle
      if (!corners || !device || !dc) return 0;
      const RECT rc{device[0], device[1], device[2], device[3]};
      if (w == 1) return DrawPartBilevel(dc, h, rc, corners[0], corners[1], corners[2], corners[3]);
      return DrawPart(dc, h, rc, corners[0], corners[1], corners[2], corners[3]);
    }
    case 2499:
      if (!l) return 0;
      std::memcpy(copyPara_, (const void*)l, sizeof copyPara_);
      return 1;
    case 2535: {  // the header record: its first 4,224 bytes
      const QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
      if (!l || !info) return 0;
      std::memcpy((void*)l, info, kHeaderBytes);
      return 1;
    }
    case 2534: {
      QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
      if (!l || !info) return 0;
      std::memcpy(info, (const void*)l, kHeaderBytes);
      Changed();
      return 1;
    }
    // ---- search ----
    case 2226: {
      QorvRect win{};
      if (l) std::memcpy(&win, (const void*)l, sizeof win);
      return NewMark(QorvGetWakuElement(l ? &win : nullptr, h, nullptr));
    }
    case 2227:
      return l ? QorvDbSetSerch((const QorvSearchFilter*)l) : 0;
    case 2228:
      return l ? QorvDbGetSerch((QorvSearchFilter*)l) : 0;
    // ---- tag searches ----
    case 2225:  // the tag value the next search asks for (0: any tag)
      tagKey_ = (int32_t)l;
      return 1;
    case 2224:
      return handleOf(NextTagged(w == 1, (int32_t)l));
    case 2229: {  // s2 the tag text, s3 the element after which to search (0 from the first)
      const char* text = r ? At<const char>(r[2]) : nullptr;
      QorvElemNode* start = r && r[3] ? Node(r[3]) : nullptr;
      if (!text || (r[3] && !start)) return 0;
      return handleOf(NextWithTagText(start, text));
    }
    case 2620:
      return r ? AnswerTemporary(r) : 0;
    case 2664: {
      if (w != 4) return 0;
      auto it = libraries_.find((int)l);
      return it == libraries_.end() || it->second.empty() ? 0 : (intptr_t)it->second.c_str();
    }
    case 2610:
      if (r && r[0] == 5) return holdsRaster_;
      break;
    case kCadRasterRender:
      return RenderRaster();
    default:
      break;
  }
  return AnswerUi(msg, w, l, known);
}

QorvElemNode* CadHost::NextTagged(bool figures, int32_t after) {
  QorvDbHandle* h = db_.get();
  QorvElemNode* e = nullptr;
  if (after) {
    e = Node(after);  // definitions are nodes as elements are
    if (!e) return nullptr;
  }
  // Each step moves on along the list, so no more steps than the drawing has nodes.
  for (int32_t guard = NodeTotal(h) + 1; guard-- > 0;) {
    e = figures ? QorvFFTagFasHeader(e, 0, h) : QorvFFTagElement(e, 0, h);
    if (!e || tagKey_ == 0 || QorvGetTag(e, 8) == tagKey_) return e;
  }
  return nullptr;
}

QorvElemNode* CadHost::NextWithTagText(QorvElemNode* after, const char* text) {
  QorvDbHandle* h = db_.get();
  const size_t n = strnlen(text, 256);
  char tag[260];
  QorvElemNode* e = after ? QorvReadElement(after, 1, nullptr, h) : QorvReadElement(nullptr, 0, nullptr, h);
  for (; e; e = QorvReadElement(e, 1, nullptr, h))
    if (QorvGetTagString(e, tag) && std::strlen(tag) == n && std::memcmp(tag, text, n) == 0) return e;
  return nullptr;
}

intptr_t CadHost::AnswerPage(uintptr_t w, int32_t* r, bool* known) {
  QorvDbHandle* h = db_.get();
  if (!r && w != 21) {
    *known = false;
    return 0;
  }
  switch (w) {
    case 2: {  // the page bits: display words 17-32, detection words 33-48
      VoPageBits* bits = At<VoPageBits>(r[2]);
      if (!bits) return 0;
      std::memset(bits, 0, sizeof *bits);
      std::memcpy(bits->w + 17, h->pageShow, sizeof h->pageShow);
      std::memcpy(bits->w + 33, h->pageSearch, sizeof h->pageSearch);
      return 1;
    }
    case 3: {
      const VoPageBits* bits = At<VoPageBits>(r[2]);
      if (!bits) return 0;
      std::memcpy(h->pageShow, bits->w + 17, sizeof h->pageShow);
      std::memcpy(h->pageSearch, bits->w + 33, sizeof h->pageSearch);
      Changed();
      return 1;
    }
    case 18: case 19: case 20: case 26: {  // a page's transform block or display rectangles
      const bool rects = w == 20 || w == 26;
      const size_t n = rects ? 48 : 24;
      std::vector<uint8_t>& block = pageBlocks_[r[1] * 2 + (rects ? 1 : 0)];
      block.resize(48);
      if (w == 19 || w == 26) std::memcpy(block.data(), r + 15, n);
      else std::memcpy(r + 15, block.data(), n);
      return 1;
    }
    case 21:
      transFg_ = (int)(intptr_t)r;
      return 1;
    case 22:
      r[10] = QorvGetPageCount(h);
      return 1;
    case 25: {  // attribute copy from s27 to s28
      QorvElemNode* a = Node(r[27]);
      QorvElemNode* b = Node(r[28]);
      if (!a || !b) return 0;
      const int done = QorvElementParamCopy(a, b);
      Changed();
      return done;
    }
    default:
      break;
  }
  *known = false;
  return 0;
}

intptr_t CadHost::AnswerTemporary(int32_t* r) {
  QorvDbHandle* t = temp_.get();
  auto tempNode = [&](int32_t handle) -> QorvElemNode* {
    if (!t || ((QorvRef)handle >> 28) != 1) return nullptr;
    return (QorvElemNode*)QorvRefAddress((QorvRef)handle, t);
  };
  auto handleOf = [&](const QorvElemNode* n) -> intptr_t { return n ? (intptr_t)(int32_t)QorvRefOf(n, t) : 0; };
  switch (r[4]) {
    case 1:
      if (t) return 1;
      temp_.reset(new QorvDbHandle{});
      return QorvCreateDB(temp_.get());
    case 2:
      if (!t) return 0;
      for (auto it = marks_.begin(); it != marks_.end();) {
        if (it->second && it->second->handle == t) {
          QorvDestroyMark(it->second);
          it = marks_.erase(it);
        } else {
          ++it;
        }
      }
      temp_.reset();
      shown_.reset();
      Changed();
      return 1;
    case 3: {
      const QorvElement* rec = At<QorvElement>(r[10]);
      if (!t || !rec) return 0;
      return handleOf(QorvAppendElement(rec, t));
    }
    case 4:
      if (!t) return 0;
      if (shown_) {
        shown_.reset();
        Changed();
      }
      return QorvAllDeleteElement(t);
    case 5: {
      QorvElemNode* n = tempNode(r[10]);
      return n ? QorvDeleteElement(n, t) : 0;
    }
    case 6:  // all of them over the view, in colour s1 (-1: their own)
      return ShowTemporary(nullptr, r[1]);
    case 8: {  // one more of them over the view
      QorvElemNode* n = tempNode(r[10]);
      return n ? ShowTemporary(n, r[1]) : 0;
    }
    case 7: {
      QorvElement* out = At<QorvElement>(r[13]);
      QorvElemNode* start = r[10] ? tempNode(r[10]) : nullptr;
      if (!t || (r[10] && !start)) return 0;
      return handleOf(QorvReadElement(start, r[11], out, t));
    }
    case 9: {
      QorvElemNode* n = tempNode(r[10]);
      const QorvElement* rec = At<QorvElement>(r[13]);
      if (!n || !rec) return 0;
      return handleOf(QorvChangeElement(n, rec, t));
    }
    default:
      return 0;
  }
}

int32_t CadHost::JoinGroupOfMark(QorvMark* m, QorvElemNode* n) {
  QorvDbHandle* h = db_.get();
  // A mark set of one group head names the group the element joins. Any other mark set
  // gathers the elements of a group still to be made: the element joins the mark set and
  // becomes a member when the group is made of it.
  QorvElemNode* head = QorvGetNextMark(nullptr, m);
  if (!head || QorvGetMarkNum(m) != 1 || !IsGroup(KindOf(head))) return QorvSetMark(n, m);
  // A head, a member of a group already, or the group itself stays where it is.
  if (n == head || NodeI32(n, kNodeGroup) != 0 || IsGroup(KindOf(n))) return 0;
  QorvElement rec;
  if (!QorvReadElement(n, 0, &rec, h)) return 0;
  QorvElemNode* member = QorvAppendMemberElement(&rec, head, h);
  if (!member) return 0;
  QorvElementParamCopy(n, member);  // its tags and data go with it
  if (QorvChkMark(n, m)) QorvDelMark(n, m);
  QorvDeleteElement(n, h);
  Changed();
  return (int32_t)QorvRefOf(member, h);
}

int CadHost::ShowPart(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return 0;
  if (x1 == x2 || y1 == y2) return 0;
  viewPart_[0] = std::fmin(x1, x2), viewPart_[1] = std::fmax(y1, y2);
  viewPart_[2] = std::fmax(x1, x2), viewPart_[3] = std::fmin(y1, y2);
  hasViewPart_ = true;
  Changed();
  return 1;
}

int CadHost::ShowTemporary(QorvElemNode* one, int32_t colour) {
  QorvDbHandle* t = temp_.get();
  if (!t) return 0;
  if (!one || !shown_) {
    shown_.reset(new QorvDbHandle{});
    if (!QorvCreateDB(shown_.get())) return 0;
  }
  QorvElement rec;
  auto show = [&] {
    if (colour >= 0) qorv_rec::SetI16(rec, QE_COLOR, (int16_t)colour);
    QorvAppendElement(&rec, shown_.get());
  };
  if (one) {
    QorvReadElement(one, 0, &rec, t);
    show();
  } else {
    for (QorvElemNode* e = QorvReadElement(nullptr, 0, &rec, t); e; e = QorvReadElement(e, 1, &rec, t)) show();
  }
  Changed();
  return 1;
}

int CadHost::RenderRaster() {
  const uint8_t* view = viewHandle_ ? (const uint8_t*)plat::ResolveAddress(viewHandle_) : nullptr;
  if (!view) return 0;
  uint32_t descHandle;
  std::memcpy(&descHandle, view + kVoViewRaster, 4);
  const HGLOBAL descMem = (HGLOBAL)(uintptr_t)descHandle;
  auto* desc = descHandle ? (VoRasterDesc*)GlobalLock(descMem) : nullptr;
  if (!desc) return 0;
  const HGLOBAL bitsMem = (HGLOBAL)(uintptr_t)desc->bits;
  const int width = desc->width, height = desc->height;
  const size_t stride = (size_t)((width + 15) / 16) * 2;
  const size_t need = stride * (size_t)(height + 10);
  uint8_t* bits = desc->bits ? (uint8_t*)GlobalLock(bitsMem) : nullptr;
  int done = 0;
  if (bits && width > 0 && height > 0 && GlobalSize(bitsMem) >= need) {
    done = RenderPaperBits(db_.get(), width, height, bits, stride);
    if (done) desc->made = 1;
  }
  if (bits) GlobalUnlock(bitsMem);
  GlobalUnlock(descMem);
  return done;
}
