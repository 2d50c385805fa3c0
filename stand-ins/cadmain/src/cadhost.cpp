// The protocol host of the CAD stand-in.
#include "cadhost.h"

#include <cstring>

#include "cadmain/cadprotocol.h"
#include "cadmain_core.h"
#include "halvoapi/records.h"
#include "halvoapidb/qorvdb.h"
#include "plat/addrhandle.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/modres.h"
#include "plat/profile.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {
// What lParam carries for a message (and, for some, its wParam).
enum class Carried { Nothing, Record35, Raster90, Request20, Text };

bool In(unsigned msg, std::initializer_list<unsigned> list) {
  for (unsigned m : list)
    if (m == msg) return true;
  return false;
}

// Record copies 35, 90 or 20 slots from lParam on the strength of this answer, so a message
// belongs in a list here only if it passes a record at least that long. A message not listed has
// its lParam logged as a bare number.
Carried CarriedBy(unsigned msg, uintptr_t w) {
  if (msg == 2610) return Carried::Raster90;
  if (msg == 33776 || msg == 33777) return Carried::Request20;
  // The meaning of lParam changes with the operation in wParam. Operation 21, for example, passes
  // a plain value there, and reading that as a record would follow a bad pointer.
  if (msg == 2657)
    return In((unsigned)w, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23, 25, 26})
               ? Carried::Record35
                                                                                               : Carried::Nothing;
  // Only operations 12 and 13 pass a record. Operations 4 to 9 pass a direct pointer to a double,
  // a point or an element, which is shorter than 35 slots.
  if (msg == 2667) return w == 12 || w == 13 ? Carried::Record35 : Carried::Nothing;
  if (msg == 2636) return Carried::Record35;
  if (msg == 2651) return w == 1 ? Carried::Text : Carried::Nothing;
  if (In(msg, {2054, 2592, 2478, 2479, 2593, 2595, 2647})) return Carried::Text;
  if (In(msg, {2598, 2569, 2572, 2570, 2571, 2597, 2632, 2631, 2325, 2654, 2520, 2521, 2343, 2340, 2339, 2608,
               2621, 2326, 2341, 2638, 2588, 2589, 2330, 2585, 2586, 2229, 2498, 2496, 2648, 2497, 2492, 2637,
               2619, 2624, 2629, 2564, 2565, 2566, 2567, 2568, 2508, 2554, 2561, 2626, 2627, 2556, 2557, 2558,
               2562, 2563, 2591, 2618, 2646, 2544, 2545, 2599, 2601, 2332, 2342, 2331, 2334, 2335, 2336,
               2606, 2609, 2642, 2382, 2640, 2641, 2620}))
    return Carried::Record35;
  // The parameter box's controls and the rubber bands.
  if (In(msg, {2509, 2510, 2511, 2512, 2513, 2560, 2628, 2656, 2383, 2384, 2385})) return Carried::Record35;
  return Carried::Nothing;
}

// The block a message hands over, for the log: where it lies and how long it is.
std::vector<uint8_t> BlockOf(unsigned msg, uintptr_t w, intptr_t l) {
  if (!l) return {};
  const int32_t* r = (const int32_t*)l;
  const void* p = nullptr;
  size_t n = 0;
  // The slot holds an address handle, not a pointer. If it resolves to null, p stays null and the
  // block comes out empty, whatever n says.
  auto named = [&](int slot, size_t bytes) { p = plat::ResolveAddress((uint32_t)r[slot]), n = bytes; };
  switch (msg) {
    case 2324: p = (const void*)l, n = 174; break;
    case 2332: case 2334: named(27, 174); break;
    case 2342: case 2335: case 2383: named(13, 174); break;
    case 2499: p = (const void*)l, n = 72; break;
    case 2226: p = (const void*)l, n = 32; break;
    case 2642: named(10, 32); break;
    case 2640: case 2641: named(10, 32); break;
    // In operation 3 slot 10 names an element record; in operations 5, 7, 8 and 9 the same slot is
    // a node handle, so there is no block to copy.
    case 2620: if (r[4] == 3) named(10, 174); break;
    case 2610: if (r[0] == 14) named(68, 72); break;
    case 2657: if (w == 3) named(2, 196); break;
    default: break;
  }
  if (!p) return {};
  // The bytes are copied while the message is being handled, so the log does not depend on the
  // sender's memory afterwards.
  return std::vector<uint8_t>((const uint8_t*)p, (const uint8_t*)p + n);
}

// The text a slot handle names, bounded (a buffer may hold no terminator yet).
std::string TextAt(const void* p) {
  const char* s = (const char*)p;
  return std::string(s, strnlen(s, 255));
}

template <class T>
T* At(int32_t slot) {
  // The type is the caller's claim and nothing checks it against what was registered. Callers test
  // the result for null before they use it.
  return (T*)plat::ResolveAddress((uint32_t)slot);
}

// Copies text into a CAD-side buffer the protocol sizes at 256 bytes.
void PutText(char* dst, const std::string& text) {
  if (dst) plat::SjisCopyCut(dst, text.c_str(), 256);
}

// Each offset is the byte position of a double in the packed record. Positions such as 33 are not
// aligned for a double, so the values go through memcpy and not through a cast pointer.
void Scale(QorvElement& e, std::initializer_list<int> offsets, double f) {
  for (int at : offsets) {
    double v;
    std::memcpy(&v, e.b + at, 8);
    v *= f;
    std::memcpy(e.b + at, &v, 8);
  }
}

// Converts the lengths of an element record by its kind.
void ConvertElement(QorvElement& e, double f) {
  uint16_t kind;
  std::memcpy(&kind, e.b, 2);
  // The kind decides which positions hold lengths: kind 2 has three, at 33, 41 and 49. A kind
  // without a case is left as it is, and the callers still answer 1 for it.
  switch (kind) {
    case 1: case 50: Scale(e, {33, 41, 49, 57, 65, 73}, f); break;
    case 2: Scale(e, {33, 41, 49}, f); break;
    case 3: case 4: Scale(e, {33, 41, 49, 57}, f); break;
    case 5: Scale(e, {46, 62, 112, 120, 128}, f); break;
    case 6: case 7: Scale(e, {33, 41, 49, 57, 65, 73}, f); break;
    default: break;
  }
}

double SlotDouble(const int32_t* r, int at) {
  double v;
  // A double fills two 32-bit slots, so at = 15 reads slots 15 and 16. The slots guarantee only
  // 4-byte alignment, hence the copy.
  std::memcpy(&v, r + at, 8);
  return v;
}

void ConvertPoint(double* p, double f) {
  for (int i = 0; i < 3; ++i) p[i] *= f;
}

// The CAD's own message texts, by number: those the selection box and the filter dialogs
// name.
void FillTexts(std::map<int, std::string>* jp, std::map<int, std::string>* en) {
  const struct { int n; const char* ja; const char* en; } fixed[] = {
      {5512, "要素を選択してください", "Pick elements"},
      {5513, "窓の始点を指示してください", "Give the first corner"},
      {5514, "窓の終点を指示してください", "Give the second corner"},
      {5515, "選択を続けるか確定してください", "Go on or confirm"},
      {5516, "OK", "OK"},
      {5517, "キャンセル", "Cancel"},
      {5700, "追加", "Add"},
      {5701, "除外", "Remove"},
      {5702, "窓内", "Inside"},
      {5703, "要素", "Elements"},
      {5704, "線", "Line"},
      {5705, "点", "Point"},
      {5706, "円", "Circle"},
      {5707, "円弧", "Arc"},
      {5708, "シンボル", "Symbol"},
      {5709, "寸法", "Dimension"},
      {5710, "全て", "All"},
      {5711, "色", "Colours"},
      {5712, "線種", "Line types"},
      {7002, "交差", "Crossing"},
      {7003, "全選択", "Select all"},
      {7004, "全解除", "Clear"},
      {7005, "文字", "Text"},
      {7006, "楕円", "Ellipse"},
      {7007, "画像", "Picture"},
      {7008, "グループ", "Group"},
  };
  for (const auto& t : fixed) (*jp)[t.n] = t.ja, (*en)[t.n] = t.en;
  // These take the numbers 5713 to 5744: i = 0 gives 5713 with "Line type 1", and i = 31 gives
  // 5744 with "Line type 32".
  for (int i = 0; i < 32; ++i) {
    (*jp)[5713 + i] = crt_format("線種%d", i + 1);
    (*en)[5713 + i] = crt_format("Line type %d", i + 1);
  }
}
}  // namespace

// The set points into the strings vector, so the vector must not grow or move while the set is
// registered.
struct CadHost::MessageResources {
  std::vector<plat::LangString> strings;
  plat::ModuleResourceSet set{"cadmsg.dll"};
};

// Frees what the library holds behind the handle first, then the handle itself, which must
// therefore come from new.
void CadHost::DbDeleter::operator()(QorvDbHandle* h) const {
  QorvDeleteDB(h);
  delete h;
}

CadHost::CadHost(Mode mode, std::string cadFolder) : mode_(mode), cad_(std::move(cadFolder)) {
  // Paths are built by plain joining, so the folder must end in a backslash: "C:\CAD" becomes
  // "C:\CAD\", and CadIni then gives "C:\CAD\SETTEI\cad.ini". An empty folder stays empty and
  // leaves the paths relative.
  if (!cad_.empty() && cad_.back() != '\\') cad_ += '\\';
  db_.reset(new QorvDbHandle{});
  QorvCreateDB(db_.get());
  FillTexts(&texts_[0], &texts_[1]);
  // The stand-in's own plot and raster libraries, beside its program.
  libraries_[5300] = cad_ + "cadplot.dll";
  libraries_[7805] = cad_ + "cadraster.dll";
  SetAttributes(1, 1, 1, 0, "");
  messages_ = new MessageResources;
  for (int lang = 0; lang < 2; ++lang)
    for (const auto& t : texts_[lang])
      messages_->strings.push_back({lang ? plat::kLangEnglishUS : plat::kLangJapanese, (UINT)t.first, t.second.c_str()});
  // The address is taken only after the last push_back, since a growing vector moves its storage.
  messages_->set.strings = messages_->strings.data();
  messages_->set.stringCount = (int)messages_->strings.size();
  messageModule_ = (int32_t)(uintptr_t)plat::RegisterModuleResources(&messages_->set);
  ui_ = NewHostUi(this);
}

// The user interface side goes first, while the host it was given is still whole. The resource set
// is unregistered before the object that contains it is deleted.
CadHost::~CadHost() {
  DeleteHostUi(ui_);
  plat::UnregisterModuleResources(&messages_->set);
  delete messages_;
  plat::ReleaseAddress(wndHandle_);
  plat::ReleaseAddress(viewHandle_);
  // The mark sets are destroyed while their databases still exist; db_ and temp_ are released only
  // after this body, with the other members.
  for (auto& m : marks_) QorvDestroyMark(m.second);
  if (scratch_) QorvDeleteDB(scratch_.get());
}

void CadHost::SetWindows(HWND main, HWND view) {
  main_ = main;
  view_ = view ? view : main;
  // The window structure behind the view (its extra value 0) and the view data it names.
  if (wndStruct_.empty()) {
    // Built on the first call only; later calls attach the same structure to the new view. The
    // registered handles refer to the storage of these two vectors, so neither may be resized
    // afterwards.
    wndStruct_.assign(kVoWndBytes, 0);
    viewData_.assign(64, 0);
    wndHandle_ = plat::RegisterAddress(wndStruct_.data());
    viewHandle_ = plat::RegisterAddress(viewData_.data());
    std::memcpy(wndStruct_.data() + kVoWndViewData, &viewHandle_, 4);
    // SetView does nothing while wndStruct_ is empty, so it has to follow the allocation.
    SetView(0, 1.0, 1.0, 1.0);
  }
  if (view_) SetWindowLong(view_, 0, wndHandle_);
}

// Reads into a handle of its own and swaps it in only on success, so a failed read leaves the
// current drawing in place and the new handle is freed on return.
int CadHost::LoadDrawing(const char* path) {
  std::unique_ptr<QorvDbHandle, DbDeleter> h(new QorvDbHandle{});
  if (LoadCadDrawing(path, h.get()) != 1) return 0;
  db_ = std::move(h);
  return 1;
}

int32_t CadHost::ElementHandle(const void* node) const {
  return node ? (int32_t)QorvRefOf(node, db_.get()) : 0;
}

std::string CadHost::CadIni() const { return cad_ + "SETTEI\\cad.ini"; }

// Handle calls this before it answers, so the entry shows the record as sent, without what an
// answer writes into it.
void CadHost::Record(unsigned msg, uintptr_t w, intptr_t l) {
  Sent s;
  s.msg = msg, s.w = w, s.l = l;
  const Carried c = CarriedBy(msg, w);
  size_t n = c == Carried::Record35 ? 35 : c == Carried::Raster90 ? 90 : c == Carried::Request20 ? 20 : 0;
  if (n && l) {
    const int32_t* slots = (const int32_t*)l;
    s.slots.assign(slots, slots + n);
    // Slots mix plain numbers and handles, and nothing here tells them apart, so each value is
    // tried. One that does not resolve still adds false and an empty text, which keeps the three
    // vectors in step by slot index.
    for (int32_t v : s.slots) {
      const void* p = plat::ResolveAddress((uint32_t)v);
      s.named.push_back(p != nullptr);
      s.texts.push_back(p ? TextAt(p) : std::string());
    }
  } else if (c == Carried::Text && l) {
    s.text = TextAt((const void*)l);
  }
  s.bytes = BlockOf(msg, w, l);
  log_.push_back(std::move(s));
}

bool CadHost::Handle(unsigned msg, uintptr_t w, intptr_t l, intptr_t* result) {
  // Panel commands are taken before the protocol check and return at once, so they never reach the
  // log.
  if (msg == WM_COMMAND && mode_ == kDrawing && PanelCommand(msg, w, l)) {
    *result = 0;
    return true;
  }
  // Once a number passes this test Handle returns true, even if no case knows it and the answer is
  // 0, so the window's default handling does not see it.
  const bool ours = (msg >= 2000 && msg < 3000) || msg == 33776 || msg == 33777 || msg == 33868;
  if (!ours) return false;
  if (logging) Record(msg, w, l);
  // A scripted answer for the message comes first, then the fallback, then 0. The drawing is not
  // consulted in this mode.
  if (mode_ == kRecording) {
    auto it = answers_.find(msg);
    *result = it != answers_.end() ? it->second(w, l) : fallback ? fallback(msg, w, l) : 0;
    return true;
  }
  bool known = false;
  *result = Answer(msg, w, l, &known);
  return true;
}

// Settings, unit conversion, texts and node access are settled here. The rest goes on to
// AnswerDrawing, which passes what it does not settle to AnswerUi; most of 2657 goes to
// AnswerPage.
intptr_t CadHost::Answer(unsigned msg, uintptr_t w, intptr_t l, bool* known) {
  *known = true;
  int32_t* r = (int32_t*)l;  // the record, where the message carries one
  switch (msg) {
    case 2429:
      return (intptr_t)view_;
    case 2667: {
      switch (w) {
        case 1: inputScale_ = 1; return 1;
        case 2: inputScale_ = 0; return 1;
        case 3: return inputScale_;
        // Operations 4, 6 and 7 use the factor, and 5, 8 and 9 its inverse. With a factor of 0.1,
        // operation 6 turns a length of 50 into 5 and operation 8 turns it back. The factor must
        // not be 0, because the inverse divides by it.
        case 4: if (l) *(double*)l = factor_; return l ? 1 : 0;
        case 5: if (l) *(double*)l = 1.0 / factor_; return l ? 1 : 0;
        case 6: if (l) ConvertElement(*(QorvElement*)l, factor_); return l ? 1 : 0;
        case 7: if (l) ConvertPoint((double*)l, factor_); return l ? 1 : 0;
        case 8: if (l) ConvertElement(*(QorvElement*)l, 1.0 / factor_); return l ? 1 : 0;
        case 9: if (l) ConvertPoint((double*)l, 1.0 / factor_); return l ? 1 : 0;
        case 10: case 11: return 1;
        // The same element conversion, with the record named by slot 1: 13 multiplies by the
        // factor, 12 divides by it.
        case 12: case 13: {
          QorvElement* e = r ? At<QorvElement>(r[1]) : nullptr;
          if (!e) return 0;
          ConvertElement(*e, w == 13 ? factor_ : 1.0 / factor_);
          return 1;
        }
        default: return 0;
      }
    }
    case 2569: {  // a setting of the CAD's own settings file
      const char* section = At<char>(r[2]);
      const char* key = At<char>(r[3]);
      char* out = At<char>(r[10]);
      if (!section || !key) return 0;
      char buf[256];
      // This default tells a missing key from an empty one: a missing key gives an empty text and
      // the answer 0, a key with an empty value gives an empty text and 1.
      const char kMissing[] = "\x01";
      GetPrivateProfileString(section, key, kMissing, buf, sizeof buf, CadIni().c_str());
      if (std::strcmp(buf, kMissing) == 0) {
        PutText(out, "");
        return 0;
      }
      PutText(out, buf);
      return 1;
    }
    case 2598: {
      const char* section = At<char>(r[2]);
      const char* key = At<char>(r[3]);
      if (!section || !key) return 0;
      // Writing a profile creates the file when needed but not its folder.
      plat::MakeDirs(cad_ + "SETTEI");
      // When slot 10 resolves to null, the profile call deletes the key instead of writing it.
      return WritePrivateProfileString(section, key, At<char>(r[10]), CadIni().c_str());
    }
    case 2572: {
      const char* section = At<char>(r[2]);
      const char* key = At<char>(r[3]);
      if (!section || !key) return 0;
      // A missing key and a stored 0 give the same answer; 2569 can tell them apart.
      return (int32_t)GetPrivateProfileInt(section, key, 0, CadIni().c_str());
    }
    case 2570: {  // the CAD's settings folder, with a name joined when one is given
      const char* name = At<char>(r[2]);
      char* out = At<char>(r[3]);
      if (!out) return 0;
      PutText(out, cad_ + "SETTEI\\" + (name ? name : ""));
      return 1;
    }
    case 2649:
      return language_;
    case 2547: {
      auto& table = texts_[language_ == 1 ? 1 : 0];
      auto it = table.find((int)l);
      // The answer points into the map's own string, so the caller must not free it, and it holds
      // as long as that entry is unchanged.
      return it == table.end() ? 0 : (intptr_t)it->second.c_str();
    }
    case 2054:
      status_ = l ? TextAt((const void*)l) : std::string();
      if (main_) InvalidateRect(main_, nullptr, TRUE);
      return 1;
    case 2592: {
      if (!l) return 0;
      plat::MakeDirs(cad_ + "temp");
      FILE* f = plat::fopen((cad_ + "temp\\cad.log").c_str(), "a");
      if (!f) return 0;
      std::fprintf(f, "%d %s\n", (int)w, TextAt((const void*)l).c_str());
      std::fclose(f);
      return 1;
    }
    case 2652:
      return logLevel_;
    case 2619: {
      // Operations come in pairs, a read and then a write. Reads store through the handle in slot
      // 7 (doubles) or slot 5 (the digits) and answer 1 even if it names nothing; writes take
      // slots 15 and 16 or slot 1. Operation 7 differs: it answers the value itself.
      switch (r[4]) {
        case 1: if (double* p = At<double>(r[7])) *p = eps_; return 1;
        case 2: eps_ = SlotDouble(r, 15); return 1;
        case 3: if (double* p = At<double>(r[7])) *p = epsAngle_; return 1;
        case 4: epsAngle_ = SlotDouble(r, 15); return 1;
        case 5: if (int32_t* p = At<int32_t>(r[5])) *p = digits_; return 1;
        case 6: digits_ = r[1]; return 1;
        case 7: return zero_;
        case 8: zero_ = r[1]; return 1;
        case 9: if (double* p = At<double>(r[7])) *p = maxVal_; return 1;
        case 10: maxVal_ = SlotDouble(r, 15); return 1;
        default: return 0;
      }
    }
    case 2657:
      // Operations 0 and 16 need no record, so they are answered before AnswerPage, which refuses
      // a null record for all but operation 21.
      if (w == 0) return page_;
      if (w == 16) return space_;
      return AnswerPage(w, r, known);
    case kCadNodeRead: {
      // A zero handle asks for the number of nodes, so lParam is not looked at.
      if (w == 0) return AnswerDrawing(msg, w, l, known);
      // Element handles are the drawing library's node references (pool 1 in the top
      // four bits); any other reference names no element.
      const QorvRef ref = (QorvRef)w;
      // A reference such as 0x10000005 passes, while 0x20000005 answers 0 before any lookup.
      if (!l || (ref >> 28) != 1) return 0;
      const void* node = QorvRefAddress(ref, db_.get());
      if (!node) return 0;
      // The caller gets a copy and must provide kCadNodeBytes of room. Changing the copy does not
      // touch the drawing; kCadNodePatch does that.
      std::memcpy((void*)l, node, kCadNodeBytes);
      return 1;
    }
    case kCadNodePatch: {
      const QorvRef ref = (QorvRef)w;
      const CadNodePatch* p = (const CadNodePatch*)l;
      // Keeps the write inside the first 174 bytes, so the links between nodes that lie beyond
      // them cannot be overwritten. Offset 170 allows a length of up to 4. Subtracting from 174,
      // not adding offset and length, avoids an overflow with large values.
      if (!p || (ref >> 28) != 1 || p->offset < 0 || p->length < 0 || p->offset > 174 ||
          p->length > 174 - p->offset)
        return 0;
      void* node = QorvRefAddress(ref, db_.get());
      if (!node) return 0;
      std::memcpy((uint8_t*)node + p->offset, p->bytes, (size_t)p->length);
      if (main_) InvalidateRect(main_, nullptr, TRUE);
      return 1;
    }
    case 33776: {
      const char* section = At<char>(r[0]);
      const char* key = At<char>(r[1]);
      const char* def = At<char>(r[2]);
      char* out = At<char>(r[3]);
      std::string file = At<char>(r[4]) ? At<char>(r[4]) : "";
      // Slot 10 is the size of the output buffer. A negative size would turn into a huge one in
      // the cast to DWORD below.
      if (!out || r[10] <= 0 || file.empty()) return 0;
      // The token is 9 characters long, and the folder put in its place brings its own backslash:
      // "%EXE_DIR%a.ini" becomes "C:\CAD\a.ini".
      for (size_t at; (at = file.find("%EXE_DIR%")) != std::string::npos;) file.replace(at, 9, cad_);
      // Section and key may be null here: the profile call then lists the section names or the
      // keys of the section.
      return (intptr_t)GetPrivateProfileString(section, key, def, out, (DWORD)r[10], file.c_str());
    }
    case 33777: {
      std::string file = At<char>(r[3]) ? At<char>(r[3]) : "";
      if (file.empty()) return 0;
      for (size_t at; (at = file.find("%EXE_DIR%")) != std::string::npos;) file.replace(at, 9, cad_);
      // A null value deletes the key, and a null key deletes the whole section.
      return WritePrivateProfileString(At<char>(r[0]), At<char>(r[1]), At<char>(r[2]), file.c_str());
    }
    default:
      return AnswerDrawing(msg, w, l, known);
  }
}

// ---- a window with a host behind it --------------------------------------------------------
struct CadHostWindow::Wnd : public CWnd {
  // Not owned. While it is null, messages go to the CWnd handling alone.
  CadHost* host = nullptr;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    intptr_t answer = 0;
    if (host && host->Handle(msg, w, l, &answer)) {
      *result = answer;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, result);
  }
};

CadHostWindow::CadHostWindow(CadHost::Mode mode, const std::string& cadFolder)
    : host_(std::make_unique<CadHost>(mode, cadFolder)) {
  wnd_ = new Wnd;
  // Set before CreateEx, so that messages sent during creation already reach the host. SetWindows
  // has to wait until the window handle exists.
  wnd_->host = host_.get();
  const RECT r = {20, 20, 420, 320};
  wnd_->CreateEx(0, nullptr, "図面編集", WS_OVERLAPPEDWINDOW, r, nullptr, 0);
  host_->SetWindows(wnd_->m_hWnd, wnd_->m_hWnd);
}

CadHostWindow::~CadHostWindow() {
  // Destroying the window sends more messages through OnMessage, so this happens while host_, a
  // member released after this body, is still alive.
  if (wnd_->m_hWnd) wnd_->DestroyWindow();
  delete wnd_;
}

HWND CadHostWindow::hwnd() const { return wnd_->m_hWnd; }
