#include "ledgerops.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "brandel3/brandel3.h"
#include "entrytotals.h"
#include "gavrin3/sheetrec.h"
#include "gavrin3/sheetfile.h"
#include "ostrel3/rzffile.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "varo5state.h"

namespace {
HWND g_owner = nullptr;  // the owner of the program's boxes
}  // namespace

HeldLedgers::HeldLedgers() : lock_(g_owner) {}

namespace {
const char kWriteFailed[] = "台帳ファイルの書き込みに失敗しました。";
const char kBroken[] = "台帳ファイルが壊れています。";

using Ledgers = std::vector<TanpLedgerRecord>;
using Entries = std::vector<TanpEntryRecord>;

std::string Folder() { return (const char*)GetDataDrv(3); }

void WriteFailed() {
  Varo5Message(kWriteFailed, "ｴﾗｰ", MB_OK);
  LoadVaro5Blocks();
}

// Writes the ledger file from v; the blocks are then read again from the files.
bool StoreLedgers(const Ledgers& v) {
  if (Tanpyou1Write(nullptr, v.data(), 3) != 1) {
    WriteFailed();
    return false;
  }
  LoadVaro5Blocks();
  return true;
}

// Writes an entry file; the caller takes the block over when it is the open ledger's.
bool WriteEntries(const TanpLedgerRecord& l, const Entries& v) {
  if (Tanpyou2Write(nullptr, FieldText(l.fileName).c_str(), v.data(), 3) == 1) return true;
  WriteFailed();
  return false;
}
void TakeEntries(const Entries& v) {
  EntryLock e;
  if (e) std::memcpy(e.get(), v.data(), TANP2_BLOCK);
}

// Reads a ledger's entry file when its names are sound; false (said) otherwise.
bool ReadEntries(const TanpLedgerRecord& l, Entries* v) {
  if (!LedgerNamesSound(l)) {
    Varo5Message(kBroken, "ｴﾗｰ", MB_OK);
    return false;
  }
  v->assign(TANP_ENTRIES, TanpEntryRecord{});
  if (Tanpyou2Read(nullptr, FieldText(l.fileName).c_str(), v->data(), 3) != 1) {
    Varo5Message("台帳ファイルが読めません。", "ｴﾗｰ", MB_OK);
    return false;
  }
  return true;
}

// An entry whose names are what its ids say; "台帳ファイルが壊れています。" otherwise.
bool EntryNamesChecked(const TanpLedgerRecord& l, const TanpEntryRecord& r) {
  if (EntryNamesSound(l, r)) return true;
  Varo5Message(kBroken, "ｴﾗｰ", MB_OK);
  return false;
}

// ---- the files as they are now --------------------------------------------------------
// A command reads the ledger list and the entry file as they are now under the ledger lock
// and finds the records the user chose by what names them (a ledger by its id and file,
// an entry by its stem) and by their marks, never by the slot the screen showed: another
// VARO5, or varo4 writing an entry's total, may have changed them since, and an id freed
// by a delete names the next new ledger or entry at once.

bool LedgersNow(Ledgers* v) {
  v->assign(TANP_LEDGERS, TanpLedgerRecord{});
  if (Tanpyou1Read(nullptr, v->data(), 3) == 1) return true;
  Varo5Message("台帳ファイルが読めません。", "ｴﾗｰ", MB_OK);
  return false;
}

int FindEntry(const Entries& v, const TanpEntryRecord& shown) {
  if (shown.kind == 0) return -1;
  for (size_t i = 0; i < v.size(); ++i)
    if (SameTanpEntry(v[i], shown)) return (int)i;
  return -1;
}

std::string NameOf(const TanpLedgerRecord& l) { return "台帳［" + FieldText(l.name) + "］"; }
std::string NameOf(const TanpEntryRecord& e) {
  return "［" + FieldText(e.number) + (e.kouji[0] ? " " + FieldText(e.kouji) : std::string()) + "］";
}

// What the user chose moved or went: said once the lock is let go, and the screen shows
// the files as they are now.
void Gone(HeldLedgers& held, const std::string& what) {
  held.Release();
  LoadVaro5Blocks();
  Varo5Message((what + " は他で移動または削除されています。").c_str(), "確認", MB_OK);
}

// The blocks become the files as written: the ledger list, and the entries of the open
// ledger at slot at.
void ShowNow(const Ledgers& v, int at, const Entries& e) {
  {
    LedgerLock l;
    if (l) std::memcpy(l.get(), v.data(), TANP1_BLOCK);
  }
  TakeEntries(e);
  Varo5().currentLedger = at;
}

// The ledger shown at slot L as the ledger file holds it now (v): its slot there; -1 when
// the slot showed none, the file cannot be read or the ledger moved or went (said).
int LedgerNow(HeldLedgers& held, int L, Ledgers* v) {
  const TanpLedgerRecord shown = LedgerAt(L);
  if (shown.kind == 0 || !LedgersNow(v)) return -1;
  const int at = FindLedger(*v, shown);
  if (at < 0) Gone(held, NameOf(shown));
  return at;
}

// The open ledger as the ledger file holds it now (v, its slot *at) with its entry file
// (e); false when it moved or went (said) or a file cannot be read.
bool OpenLedgerNow(HeldLedgers& held, Ledgers* v, int* at, Entries* e) {
  *at = LedgerNow(held, Varo5().currentLedger, v);
  return *at >= 0 && ReadEntries((*v)[(size_t)*at], e);
}

// Entry i of the open ledger as shown, in the files as they are now (the ledgers lv, the
// open one's slot *at and its entries v): its place there; -1 when the place showed none,
// a file cannot be read or the entry or its ledger moved or went (said).
int EntryNow(HeldLedgers& held, int i, Ledgers* lv, int* at, Entries* v) {
  const TanpEntryRecord shown = EntryAt(i);
  if (shown.kind == 0 || !OpenLedgerNow(held, lv, at, v)) return -1;
  const int k = FindEntry(*v, shown);
  if (k < 0) Gone(held, NameOf(shown));
  return k;
}

// The first empty slot, or -1.
template <class R>
int FirstEmpty(const std::vector<R>& v) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].kind == 0) return (int)i;
  return -1;
}
// Record r in at slot 0: the records before the first empty slot move down by one, so
// no record falls off the end. False when every slot is used.
template <class R>
bool InsertFirst(std::vector<R>& v, const R& r) {
  const int free = FirstEmpty(v);
  if (free < 0) return false;
  for (int i = free; i > 0; --i) v[(size_t)i] = v[(size_t)i - 1];
  v[0] = r;
  return true;
}
// Record i out: the following ones move up, the last slot cleared.
template <class R>
void RemoveAt(std::vector<R>& v, int i) {
  for (size_t k = (size_t)i; k + 1 < v.size(); ++k) v[k] = v[k + 1];
  v.back() = R{};
}
// Record r in at slot i: the records from i on move down by one over the last slot.
template <class R>
void InsertAt(std::vector<R>& v, int i, const R& r) {
  for (size_t k = v.size() - 1; k > (size_t)i; --k) v[k] = v[k - 1];
  v[(size_t)i] = r;
}

int Find(const Ledgers& v, const TanpLedgerRecord& shown) { return FindLedger(v, shown); }
int Find(const Entries& v, const TanpEntryRecord& shown) { return FindEntry(v, shown); }

// The record shown as moved out (the following move up), then in where the one shown as
// before lies now (at slot target when that slot showed empty). False when either moved
// or went meanwhile (said).
template <class R>
bool MoveFound(HeldLedgers& held, std::vector<R>& v, const R& moved, const R& before, int target) {
  const int from = Find(v, moved);
  const int to = before.kind != 0 ? Find(v, before) : target;
  if (from < 0 || to < 0) {
    Gone(held, NameOf(from < 0 ? moved : before));
    return false;
  }
  const R r = v[(size_t)from];
  RemoveAt(v, from);
  InsertAt(v, to, r);
  return true;
}

std::string Ext(int kind) {
  char e[8];
  return GetzelvoExt(e, kind);
}

}  // namespace

int FindLedger(const std::vector<TanpLedgerRecord>& v, const TanpLedgerRecord& shown) {
  if (shown.kind == 0) return -1;
  for (size_t i = 0; i < v.size(); ++i)
    if (SameTanpLedger(v[i], shown)) return (int)i;
  return -1;
}

void SetVaro5MessageOwner(HWND owner) { g_owner = owner; }
int Varo5Message(const char* text, const char* caption, UINT type) { return MessageBox(g_owner, text, caption, type); }

void ClearEntryBlock() {
  EntryLock e;
  if (e) std::memset(e.get(), 0, TANP2_BLOCK);
}

int LoadVaro5Blocks() {
  Varo5State& s = Varo5();
  ++s.filesGeneration;
  int ok = 0;
  {
    LedgerLock l;
    if (!l) return 0;
    ok = Tanpyou1Read(nullptr, l.get(), 3) == 1 ? 1 : 0;
  }
  ClearEntryBlock();
  if (s.currentLedger < 0 || s.currentLedger >= TANP_LEDGERS) return ok;
  const TanpLedgerRecord l = LedgerAt(s.currentLedger);
  if (l.kind == 0 || !LedgerNamesSound(l)) return ok;
  EntryLock e;
  if (e && Tanpyou2Read(nullptr, FieldText(l.fileName).c_str(), e.get(), 3) != 1) std::memset(e.get(), 0, TANP2_BLOCK);
  return ok;
}

int LedgerKindAt(int L) { return LedgerAt(L).kind; }

TanpLedgerRecord LedgerAt(int L) {
  TanpLedgerRecord r{};
  LedgerLock l;
  if (l && L >= 0 && L < TANP_LEDGERS) r = l[L];
  return r;
}

TanpEntryRecord EntryAt(int i) {
  TanpEntryRecord r{};
  EntryLock e;
  if (e && i >= 0 && i < TANP_ENTRIES) r = e[i];
  return r;
}

// ---- ledgers ---------------------------------------------------------------------------

int NewLedger(int kind, const std::string& name, int nameAsCustomer) {
  HeldLedgers held;
  Ledgers v;
  if (!held || !LedgersNow(&v)) return 0;
  const int id = WhatIsTanp1FileID(v.data());
  if (id < 0 || FirstEmpty(v) < 0) {
    Varo5Message("これ以上作成できません。", "ｴﾗｰ", MB_OK);
    return 0;
  }
  TanpLedgerRecord r{};
  r.kind = (uint8_t)(kind == 2 ? 2 : 1);
  PutText(r.name, name);
  r.nameAsCustomer = (uint8_t)(nameAsCustomer ? 1 : 0);
  r.id = (uint16_t)id;
  SetTanpLedgerMark(r, NewTanpMark());
  char file[16];
  std::snprintf(file, sizeof file, "ta%03d", id);
  PutText(r.fileName, file);
  // No record carries the id: an entry file under its name is a leftover and goes, so
  // that the new ledger starts empty.
  const std::string path = Folder() + file;
  if (plat::FileExists(path)) DeleteFile(path.c_str());
  if (plat::FileExists(path + ".no")) DeleteFile((path + ".no").c_str());
  InsertFirst(v, r);
  if (!StoreLedgers(v)) return 0;
  Varo5().currentLedger = 0;
  Varo5().currentEntry = -1;
  Varo5().firstEntry = 0;
  Entries e(TANP_ENTRIES);
  if (Tanpyou2Read(nullptr, file, e.data(), 3) != 1) e.assign(TANP_ENTRIES, TanpEntryRecord{});
  TakeEntries(e);
  return 1;
}

int OpenLedgerAt(int L) {
  if (LedgerAt(L).kind == 0) return 0;
  HeldLedgers held;
  Ledgers v;
  const int at = held ? LedgerNow(held, L, &v) : -1;
  if (at < 0) return -1;
  Entries e;
  if (!ReadEntries(v[(size_t)at], &e)) return -1;
  ShowNow(v, at, e);
  return 1;
}

int DeleteLedger(int L) {
  if (LedgerAt(L).kind == 0) return 0;
  HeldLedgers held;
  Ledgers v;
  const int at = held ? LedgerNow(held, L, &v) : -1;
  if (at < 0) return 0;
  const TanpLedgerRecord l = v[(size_t)at];
  Entries e;
  if (!ReadEntries(l, &e)) return 0;
  RemoveAt(v, at);
  if (!StoreLedgers(v)) return 0;
  // The record is gone: now its files.
  for (const TanpEntryRecord& r : e)
    if (r.kind != 0 && EntryNamesSound(l, r)) RemoveEntryFiles(Folder() + FieldText(r.stem));
  const std::string path = Folder() + FieldText(l.fileName);
  if (plat::FileExists(path)) DeleteFile(path.c_str());
  if (plat::FileExists(path + ".no")) DeleteFile((path + ".no").c_str());
  return 1;
}

int MoveLedger(int target, int source) {
  if (target < 0 || target >= TANP_LEDGERS || source < 0 || source >= TANP_LEDGERS) return 0;
  const TanpLedgerRecord moved = LedgerAt(source), before = LedgerAt(target);
  if (moved.kind == 0) return 0;
  HeldLedgers held;
  Ledgers v;
  if (!held || !LedgersNow(&v)) return 0;
  if (!MoveFound(held, v, moved, before, target)) return 0;
  return StoreLedgers(v) ? 1 : 0;
}

int ChangeLedger(int L, const std::string& name, int nameAsCustomer) {
  if (L < 0 || L >= TANP_LEDGERS || LedgerAt(L).kind == 0) return 0;
  HeldLedgers held;
  Ledgers v;
  const int at = held ? LedgerNow(held, L, &v) : -1;
  if (at < 0) return 0;
  PutText(v[(size_t)at].name, name);
  v[(size_t)at].nameAsCustomer = (uint8_t)(nameAsCustomer ? 1 : 0);
  return StoreLedgers(v) ? 1 : 0;
}

// ---- entries -----------------------------------------------------------------------------

int PlanNewEntry(NewEntryPlan* plan) {
  Varo5State& s = Varo5();
  if (s.currentLedger < 0 || s.currentLedger >= TANP_LEDGERS || LedgerKindAt(s.currentLedger) == 0) {
    Varo5Message("台帳が選択されていません。", "ｴﾗｰ", MB_OK);
    return 0;
  }
  const TanpLedgerRecord l = LedgerAt(s.currentLedger);
  {
    EntryLock e;
    if (!e || WhatIsTanp2Index(e.get()) < 0) {
      Varo5Message("これ以上作成できません", "ｴﾗｰ", MB_OK);
      return 0;
    }
  }
  if (!LedgerNamesSound(l)) {
    Varo5Message(kBroken, "ｴﾗｰ", MB_OK);
    return 0;
  }
  plan->ledgerKind = l.kind;
  plan->numbering = NumberingOfLedger(l.kind);
  plan->number = ProposeEntryNumber(plan->numbering, AdvanceOfNumbering(plan->numbering));
  plan->customer = l.nameAsCustomer == 1 ? FieldText(l.name) : std::string();
  char y[8] = {}, m[4] = {}, d[4] = {};
  GetDate(y, m, d);
  plan->year = std::atoi(y);
  plan->month = std::atoi(m);
  plan->day = std::atoi(d);
  return 1;
}

namespace {
void PutTexts(TanpEntryRecord& r, const EntryTexts& t) {
  PutText(r.number, t.number);
  PutText(r.kouji, t.kouji);
  PutText(r.kenmei, t.kenmei);
  PutText(r.customer, t.customer);
  PutText(r.department, t.department);
  PutText(r.date, DateText(t.year, t.month, t.day));
  r.changed = 1;
}

// The picks of a combined entry as the entry files hold them now (the ledger lock held):
// each found by its stem and mark in the ledger its stem names. What changed since the pick
// is taken as it is now and named in *changed; what went is named in *gone.
std::vector<TanpEntryRecord> PicksNow(const Ledgers& lv, const std::vector<TanpEntryRecord>& picks,
                                      std::string* changed, std::string* gone) {
  std::vector<TanpEntryRecord> now;
  std::vector<std::pair<std::string, Entries>> read;   // entry files by name, each read once
  for (const TanpEntryRecord& p : picks) {
    const std::string stem = FieldText(p.stem);
    int k = -1;
    const Entries* v = nullptr;
    for (const TanpLedgerRecord& l : lv) {
      const std::string file = FieldText(l.fileName);
      if (l.kind == 0 || file.empty() || stem.rfind(file, 0) != 0 || !LedgerNamesSound(l)) continue;
      auto it = std::find_if(read.begin(), read.end(), [&](const auto& f) { return f.first == file; });
      if (it == read.end()) {
        Entries e(TANP_ENTRIES, TanpEntryRecord{});
        if (Tanpyou2Read(nullptr, file.c_str(), e.data(), 3) != 1) e.assign(TANP_ENTRIES, TanpEntryRecord{});
        read.emplace_back(file, std::move(e));
        it = read.end() - 1;
      }
      k = FindEntry(it->second, p);
      if (k >= 0) {
        v = &it->second;
        break;
      }
    }
    if (!v) {
      *gone += NameOf(p);
      continue;
    }
    const TanpEntryRecord& r = (*v)[(size_t)k];
    // What the combined sheet takes of it: its names and its total.
    if (FieldText(r.kouji) != FieldText(p.kouji) || FieldText(r.kenmei) != FieldText(p.kenmei) || r.total != p.total)
      *changed += NameOf(r);
    now.push_back(r);
  }
  return now;
}
}  // namespace

int StoreNewEntry(const NewEntryPlan& plan, const EntryTexts& t, const std::vector<TanpEntryRecord>* picks) {
  Varo5State& s = Varo5();
  HeldLedgers held;
  Ledgers lv;
  Entries v;
  int at = -1;
  if (!held || !OpenLedgerNow(held, &lv, &at, &v)) return 0;
  const TanpLedgerRecord l = lv[(size_t)at];
  if (!LedgerNamesSound(l)) return 0;
  // The entry the screen showed as current stays current wherever it lies now.
  const TanpEntryRecord current = EntryAt(s.currentEntry);
  const int id = WhatIsTanp2FileID(v.data());
  const int free = FirstEmpty(v);
  if (id < 0 || free < 0) {
    Varo5Message("これ以上作成できません", "ｴﾗｰ", MB_OK);
    return 0;
  }
  // The picks as they are now: a total written or an entry deleted since the pick counts.
  std::string changed, gone;
  std::vector<TanpEntryRecord> picked;
  if (picks && !picks->empty()) {
    picked = PicksNow(lv, *picks, &changed, &gone);
    if (!gone.empty()) {
      Gone(held, gone);
      return 0;
    }
  }
  TanpEntryRecord r{};
  r.kind = l.kind;
  r.trade = (uint8_t)t.trade;
  PutTexts(r, t);
  r.id = (uint16_t)id;
  SetTanpEntryMark(r, NewTanpMark());
  PutText(r.stem, EntryStem(l, id));
  r.total = 0;
  const std::string base = Folder() + FieldText(r.stem);
  ++Varo5().filesGeneration;
  if (MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 5) != 1) {
    RemoveEntryFiles(base);
    Varo5Message(kWriteFailed, "ｴﾗｰ", MB_OK);
    return 0;
  }
  if (picks && !picks->empty()) {
    // A combined entry: its sheet lists the picks; the record follows only a written sheet.
    auto sheet = std::make_unique<SheetBlock>();
    if (ReadEntrySheet(base.c_str(), sheet.get()) != 1) {
      RemoveEntryFiles(base);
      return 0;
    }
    const double sum = BuildCombinedSheet(sheet.get(), picked);
    if (WriteSheet1(nullptr, base.c_str(), sheet.get()) != 1) {
      RemoveEntryFiles(base);
      Varo5Message(kWriteFailed, "ｴﾗｰ", MB_OK);
      return 0;
    }
    r.kind = (uint8_t)(r.kind + 2);
    r.total = sum;
    if (!r.kouji[0]) std::memcpy(r.kouji, picked.front().kouji, sizeof r.kouji);
  }
  InsertFirst(v, r);
  if (!WriteEntries(l, v)) {
    RemoveEntryFiles(base);
    return 0;
  }
  ShowNow(lv, at, v);
  StoreEntryNumber(plan.numbering, plan.number);
  s.currentEntry = current.kind != 0 ? FindEntry(v, current) : 0;
  if (s.currentEntry < 0) s.currentEntry = 0;
  if (!changed.empty()) {
    held.Release();
    Varo5Message((changed + " は他で変更されています。今の内容で作成しました。").c_str(), "確認", MB_OK);
  }
  return 1;
}

int DeleteEntry(int i) {
  HeldLedgers held;
  Ledgers lv;
  Entries v;
  int at = -1;
  const int k = held ? EntryNow(held, i, &lv, &at, &v) : -1;
  if (k < 0) return 0;
  const TanpLedgerRecord l = lv[(size_t)at];
  const TanpEntryRecord r = v[(size_t)k];
  if (!EntryNamesChecked(l, r)) return 0;
  RemoveAt(v, k);
  if (!WriteEntries(l, v)) return 0;
  ShowNow(lv, at, v);
  RemoveEntryFiles(Folder() + FieldText(r.stem));
  return 1;
}

int MoveEntryInLedger(int p, int i) {
  if (p < 0 || p >= TANP_ENTRIES || i < 0 || i >= TANP_ENTRIES) return 0;
  const TanpEntryRecord moved = EntryAt(p), before = EntryAt(i);
  if (moved.kind == 0) return 0;
  HeldLedgers held;
  Ledgers lv;
  Entries v;
  int at = -1;
  if (!held || !OpenLedgerNow(held, &lv, &at, &v)) return 0;
  if (!MoveFound(held, v, moved, before, i)) return 0;
  if (!WriteEntries(lv[(size_t)at], v)) return 0;
  ShowNow(lv, at, v);
  return 1;
}

int ChangeEntryNow(int i, const std::function<bool()>& first, const std::function<void(TanpEntryRecord&)>& change) {
  HeldLedgers held;
  Ledgers lv;
  Entries v;
  int at = -1;
  const int k = held ? EntryNow(held, i, &lv, &at, &v) : -1;
  if (k < 0) return -1;
  if (first && !first()) return -1;
  change(v[(size_t)k]);
  if (!WriteEntries(lv[(size_t)at], v)) return -1;
  ShowNow(lv, at, v);
  return k;
}

int EntryShownNow(int i, TanpLedgerRecord* l, TanpEntryRecord* e) {
  HeldLedgers held;
  if (!held) return -1;
  Ledgers lv;
  Entries v;
  int at = -1;
  const int k = EntryNow(held, i, &lv, &at, &v);
  if (k < 0) return -1;
  *l = lv[(size_t)at];
  *e = v[(size_t)k];
  return k;
}

int ChangeEntryHeader(int i, const EntryTexts& t) {
  const int k = ChangeEntryNow(i, nullptr, [&](TanpEntryRecord& r) { PutTexts(r, t); });
  if (k < 0) return 0;
  Varo5().currentEntry = k;
  return 1;
}

namespace {
// What a copy or move of entry e of ledger s into ledger t takes, from the files as they
// are now: the ledger list, the target and the source ledger, the source's entries and
// the entry's place in them.
struct Picked {
  Ledgers lv;
  Entries src;
  TanpLedgerRecord lt{}, ls{};
  int k = -1;
};
// The entry is the one the screen shows when s is the open ledger. False when something
// moved or went (said) or cannot be read.
bool PickNow(HeldLedgers& held, int t, int s, int e, Picked* p) {
  const TanpLedgerRecord shownT = LedgerAt(t), shownS = LedgerAt(s);
  if (shownT.kind == 0 || shownS.kind == 0 || e < 0 || e >= TANP_ENTRIES) return false;
  const TanpEntryRecord shown = s == Varo5().currentLedger ? EntryAt(e) : TanpEntryRecord{};
  if (!LedgersNow(&p->lv)) return false;
  const int ti = FindLedger(p->lv, shownT), si = FindLedger(p->lv, shownS);
  if (ti < 0 || si < 0) {
    Gone(held, NameOf(ti < 0 ? shownT : shownS));
    return false;
  }
  p->lt = p->lv[(size_t)ti];
  p->ls = p->lv[(size_t)si];
  if (!ReadEntries(p->ls, &p->src)) return false;
  p->k = shown.kind != 0 ? FindEntry(p->src, shown) : (p->src[(size_t)e].kind != 0 ? e : -1);
  if (p->k < 0) {
    if (shown.kind != 0) Gone(held, NameOf(shown));
    return false;
  }
  return EntryNamesChecked(p->ls, p->src[(size_t)p->k]);
}
}  // namespace

int CopyEntryToLedger(int t, int s, int e, int placement) {
  HeldLedgers held;
  Picked p;
  if (!held || !PickNow(held, t, s, e, &p)) return 0;
  const TanpLedgerRecord &lt = p.lt, &ls = p.ls;
  TanpEntryRecord r = p.src[(size_t)p.k];
  const std::string from = Folder() + FieldText(r.stem);
  Entries dst;
  if (!ReadEntries(lt, &dst)) return 0;
  const int id = WhatIsTanp2FileID(dst.data());
  int slot = WhatIsTanp2Index(dst.data());
  if (id < 0 || slot < 0) {
    Varo5Message("これ以上設定できません。", "複写", MB_OK);
    return 0;
  }
  if (placement == 3 && slot > 0) {
    for (int q = slot; q > 0; --q) dst[(size_t)q] = dst[(size_t)q - 1];
    slot = 0;
  }
  r.kind = (uint8_t)ConvertEntryKind(lt.kind, r.kind);
  r.id = (uint16_t)id;
  SetTanpEntryMark(r, NewTanpMark());   // the copy is another entry
  r.printed = 0;
  int copyOption = 1, copyOption2 = 0;
  GetMituCopyOption(&copyOption);
  GetMituCopyOption2(&copyOption2);
  const bool renumber = (lt.kind == ls.kind && copyOption == 1) || (lt.kind != ls.kind && copyOption2 != 1);
  const int numbering = NumberingOfLedger(lt.kind);
  EntryNumber number;
  if (renumber) {
    number = ProposeEntryNumber(numbering, AdvanceOfNumbering(numbering));
    PutText(r.number, number.Text());
  }
  PutText(r.date, TodayText());
  PutText(r.stem, EntryStem(lt, id));
  const std::string to = Folder() + FieldText(r.stem);
  if (!CopyEntryFiles(from, to, lt.kind != ls.kind)) {
    RemoveEntryFiles(to);
    Varo5Message("複写に失敗しました。", "複写", MB_OK);
    return 0;
  }
  dst[(size_t)slot] = r;
  if (!WriteEntries(lt, dst)) {
    RemoveEntryFiles(to);
    return 0;
  }
  if (renumber) StoreEntryNumber(numbering, number);
  LoadVaro5Blocks();
  return 1;
}

int MoveEntryToLedger(int t, int s, int e) {
  if (t == s) return 0;
  HeldLedgers held;
  Picked p;
  if (!held || !PickNow(held, t, s, e, &p)) return 0;
  const TanpLedgerRecord &lt = p.lt, &ls = p.ls;
  Entries& src = p.src;
  const int k = p.k;
  Entries dst;
  if (!ReadEntries(lt, &dst)) return 0;
  const int id = WhatIsTanp2FileID(dst.data());
  if (id < 0 || FirstEmpty(dst) < 0) {
    Varo5Message("これ以上設定できません。", "移動", MB_OK);
    return 0;
  }
  TanpEntryRecord r = src[(size_t)k];
  const std::string from = Folder() + FieldText(r.stem);
  r.kind = (uint8_t)ConvertEntryKind(lt.kind, r.kind);
  r.id = (uint16_t)id;
  SetTanpEntryMark(r, NewTanpMark());   // under its new stem a record of the target ledger
  PutText(r.stem, EntryStem(lt, id));
  const std::string to = Folder() + FieldText(r.stem);
  // The copy first; the target's record, then the source's; the old files last.
  if (!CopyEntryFiles(from, to, false)) {
    RemoveEntryFiles(to);
    Varo5Message("移動に失敗しました。", "移動", MB_OK);
    return 0;
  }
  const Entries dstBefore = dst;
  InsertFirst(dst, r);
  if (!WriteEntries(lt, dst)) {
    RemoveEntryFiles(to);
    return 0;
  }
  RemoveAt(src, k);
  if (!WriteEntries(ls, src)) {
    // The entry stays where it was: the target gets its old records back.
    if (Tanpyou2Write(nullptr, FieldText(lt.fileName).c_str(), dstBefore.data(), 3) == 1) RemoveEntryFiles(to);
    LoadVaro5Blocks();
    return 0;
  }
  RemoveEntryFiles(from);
  LoadVaro5Blocks();
  return 1;
}

// ---- an entry's own files -----------------------------------------------------------------

ShownEntry ShownEntryAt(int i) {
  ShownEntry s;
  s.entry = EntryAt(i);
  if (s.entry.kind != 0) s.ledger = LedgerAt(Varo5().currentLedger);
  return s;
}

int WithEntriesNow(const std::vector<ShownEntry>& shown,
                   const std::function<int(const std::vector<std::string>& bases)>& act) {
  for (const ShownEntry& s : shown)
    if (s.entry.kind == 0 || s.ledger.kind == 0) return -1;
  HeldLedgers held;
  Ledgers lv;
  if (!held || !LedgersNow(&lv)) return -1;
  std::vector<std::string> bases;
  for (const ShownEntry& s : shown) {
    const int at = FindLedger(lv, s.ledger);
    if (at < 0) {
      Gone(held, NameOf(s.ledger));
      return -1;
    }
    Entries v;
    if (!ReadEntries(lv[(size_t)at], &v)) return -1;
    const int k = FindEntry(v, s.entry);
    if (k < 0) {
      Gone(held, NameOf(s.entry));
      return -1;
    }
    if (!EntryNamesChecked(lv[(size_t)at], v[(size_t)k])) return -1;
    bases.push_back(Folder() + FieldText(v[(size_t)k].stem));
  }
  return act(bases);
}

std::string EntryBaseNow(int i) {
  std::string base;
  WithEntriesNow({ShownEntryAt(i)}, [&](const std::vector<std::string>& b) {
    base = b[0];
    return 1;
  });
  return base;
}

int RemoveEntryDocument(int i, const char* ext) {
  bool stayed = false;
  const int r = WithEntriesNow({ShownEntryAt(i)}, [&](const std::vector<std::string>& b) {
    const std::string path = b[0] + ext;
    if (!plat::FileExists(path)) return 0;
    ++Varo5().filesGeneration;
    stayed = DeleteFile(path.c_str()) == 0;
    return stayed ? -1 : 1;
  });
  if (stayed) Varo5Message("ファイルを削除できませんでした。", "ｴﾗｰ", MB_OK);
  return r;
}

// ---- files of an entry --------------------------------------------------------------------

bool CopyEntryFiles(const std::string& from, const std::string& to, bool emptyAtrTexts) {
  ++Varo5().filesGeneration;
  for (const char* ext : {".atr", ".dt1"}) {
    const std::string a = from + ext;
    if (plat::FileExists(a) && !CopyFile(a.c_str(), (to + ext).c_str(), FALSE)) return false;
  }
  if (emptyAtrTexts && plat::FileExists(to + ".atr")) {
    auto atr = std::make_unique<SheetAtr>();
    if (ReadSheetAtr(nullptr, to.c_str(), atr.get()) != 1) return false;
    for (auto& text : atr->estimateTexts) text[0] = 0;
    if (WriteSheetAtr(nullptr, to.c_str(), atr.get()) != 1) return false;
  }
  const int kind = Varo5Program().veskoVer;
  const std::string ext = Ext(kind);
  for (int n = 1; n <= RZF_MAX_DRAWINGS; ++n) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%d.%s", n, ext.c_str());
    if (plat::FileExists(from + suffix) && RzfCopyFile(from.c_str(), n, to.c_str(), n, kind) != 1) return false;
  }
  for (const char* doc : {".WVZ", ".DOC"})
    if (DocCopyFile(from.c_str(), to.c_str(), doc) < 0) return false;
  return true;
}

void RemoveEntryFiles(const std::string& base) {
  ++Varo5().filesGeneration;
  for (const char* ext : {".atr", ".dt1"}) {
    const std::string p = base + ext;
    if (plat::FileExists(p)) DeleteFile(p.c_str());
  }
  RzfDelFile(base.c_str(), -1, Varo5Program().veskoVer);
  DocDelFile(base.c_str(), ".WVZ");
  DocDelFile(base.c_str(), ".DOC");
}
