// The ledger's drawer operations without windows.
#include "ledgerops.h"

#include "cabinetops.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cabinet/identity.h"
#include "plat/cp932.h"
#include "prnfile/prnfile.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_calc.h"

using cabinet::FieldText;
using cabinet::HikBlock;
using cabinet::HikRecord;

const char* LedgerBusyText(int pending) {
  // Codes with a shared text are the steps of one kind of command; a code not listed here refuses
  // nothing.
  switch (pending) {
    case 1: return "削除中です。(取消を選択)";
    case 2: case 3: return "複写中です。(取消を選択)";
    case 4: case 5: case 8: case 81: return "移動中です。(取消を選択)";
    case 6: return "挿入中です。(取消を選択)";
    case 7: return "変更中です。(取消を選択)";
    case 14: return "保管中です。(取消を選択)";
    case 15: return "復元中です。(取消を選択)";
    default: return nullptr;
  }
}

// The walk starts at the first byte because a byte in the middle cannot be told to be a lead or a
// trail byte by itself. Three two-byte characters with limit 5 give 4 bytes: i goes 0, 2, 4, and
// the next step would reach 6.
std::string CutSjis(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t i = 0;
  while (i < limit) {
    // A lead byte at the very end of the text has no partner and counts as one byte.
    const size_t step = IsDBCSLeadByte((unsigned char)text[i]) && i + 1 < text.size() ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return text.substr(0, i);
}

static void PutTerminated(char* field, size_t width, const std::string& text) {
  cabinet::PutText(field, width, text);
}

void GiveCustomerToRecords(HikBlock& hik, const cabinet::HikCustomer& c) {
  for (HikRecord& r : hik.rec) {
    if (r.flag == 0) continue;
    cabinet::PutField(r.cust.ken, FieldText(c.ken));
    cabinet::PutField(r.cust.shi, FieldText(c.shi));
    cabinet::PutField(r.cust.chou, FieldText(c.chou));
    cabinet::PutField(r.cust.banchi, FieldText(c.banchi));
    cabinet::PutField(r.cust.apart, FieldText(c.apart));
    PutTerminated(r.cust.fax, sizeof r.cust.fax, FieldText(c.fax));
    PutTerminated(r.cust.tel, sizeof r.cust.tel, FieldText(c.tel));
    PutTerminated(r.cust.yubin, sizeof r.cust.yubin, FieldText(c.yubin));
    PutTerminated(r.cust.name, sizeof r.cust.name, FieldText(c.name));
    PutTerminated(r.cust.busho, sizeof r.cust.busho, FieldText(c.busho));
  }
}

// The address parts go through PutField and the other texts through PutText, the same split that
// GiveCustomerToRecords makes.
cabinet::HikCustomer CustomerOfTan(const cabinet::TanRecord& t) {
  cabinet::HikCustomer c{};
  cabinet::PutText(c.name, FieldText(t.name));
  cabinet::PutText(c.busho, FieldText(t.busho));
  cabinet::PutText(c.yubin, FieldText(t.yubin));
  cabinet::PutField(c.ken, FieldText(t.ken));
  cabinet::PutField(c.shi, FieldText(t.shi));
  cabinet::PutField(c.chou, FieldText(t.chou));
  cabinet::PutField(c.banchi, FieldText(t.banchi));
  cabinet::PutField(c.apart, FieldText(t.apart));
  cabinet::PutText(c.tel, FieldText(t.tel));
  cabinet::PutText(c.fax, FieldText(t.fax));
  return c;
}

int WriteLedgerPrnFile(const std::string& path, const HikBlock& hik, const int choice[cabinet::kHikSlots]) {
  std::vector<prnfile::PrnEntry> entries;
  for (int i = 0; i < cabinet::kHikSlots; ++i) {
    const HikRecord& r = hik.rec[i];
    // An unused slot stays out of the list even when it is marked as chosen.
    if (choice[i] != 1 || r.flag == 0) continue;
    prnfile::PrnEntry e;
    e.index = i;
    e.stem = FieldText(r.stem);
    e.texts[0] = FieldText(r.cust.name);
    e.texts[1] = FieldText(r.cust.busho);
    e.texts[2] = FieldText(r.kouji);
    e.texts[3] = FieldText(r.kenmei);
    e.texts[4] = FieldText(r.mituNo);
    e.texts[5] = FieldText(r.date);
    e.identity = cabinet::HandedHikText(r);   // the batch prints this record or none
    entries.push_back(std::move(e));
  }
  // Returning before WritePrnFile leaves a list already at path as it was.
  if (entries.empty()) return 0;
  return prnfile::WritePrnFile(path, entries) ? (int)entries.size() : -1;
}

// Compares the keys of two records: negative, 0 or positive as a < b, a == b, a > b.
static int CompareKeys(const HikRecord& a, const HikRecord& b, int key, int mode) {
  switch (key) {
    case 0: {
      const std::string x = FieldText(a.mituNo), y = FieldText(b.mituNo);
      // As integers 9 comes before 10; as text "10" comes before "9". Text without leading digits
      // counts as 0 here.
      if (mode == 0) {
        const long p = std::atol(x.c_str()), q = std::atol(y.c_str());
        return p < q ? -1 : p > q ? 1 : 0;
      }
      return std::strcmp(x.c_str(), y.c_str());
    }
    case 1:
      // Text order equals date order for the form TodayDateText makes: the blank in "2024/ 5/ 9"
      // sorts before the 1 in "2024/10/ 1".
      return std::strcmp(FieldText(a.date).c_str(), FieldText(b.date).c_str());
    default:
      return a.kingaku < b.kingaku ? -1 : a.kingaku > b.kingaku ? 1 : 0;
  }
}

// Each slot is compared with every later one and swapped at once. Unused slots keep their places:
// amounts 5, unused, 8 with order 0 become 8, unused, 5. Equal keys can still change their
// relative order when a third record is swapped past them: 5a, 5b, 8 ends as 8, 5b, 5a.
void SortDrawer(HikBlock& hik, int order, int key, int mode) {
  for (int i = 0; i < cabinet::kHikSlots - 1; ++i)
    for (int j = i + 1; j < cabinet::kHikSlots; ++j) {
      HikRecord& a = hik.rec[i];
      HikRecord& b = hik.rec[j];
      if (a.flag == 0 || b.flag == 0) continue;
      const int c = CompareKeys(a, b, key, mode);
      if ((order == 0 && c < 0) || (order != 0 && c > 0)) std::swap(a, b);
    }
}

static std::string FieldOf(const HikRecord& r, int field) {
  switch (field) {
    case 1: return FieldText(r.mituNo);
    case 2: return FieldText(r.cust.name);
    case 3: return FieldText(r.kouji);
    default: return FieldText(r.kenmei);
  }
}

// The flag of a slot is not looked at. Empty search text is refused first, because find would
// report it in every slot.
int FindInDrawer(const HikBlock& hik, int field, const std::string& text, int from) {
  if (text.empty()) return -1;
  for (int s = from < 0 ? 0 : from; s < cabinet::kHikSlots; ++s)
    if (FieldOf(hik.rec[s], field).find(text) != std::string::npos) return s;
  return -1;
}

int FindListPosition(int s) {
  // Rounded down to an even position and capped at 142: slot 7 gives 6, slot 149 gives 148 and
  // then 142.
  const int p = (s / 2) * 2;
  return p > 142 ? 142 : p;
}

int DrawerFinder::Start(const HikBlock& hik, int f, const std::string& t) {
  field = f;
  text = t;
  depth = 0;
  next = 0;
  return Search(hik, true);
}

// The stack holds the slot where each search started, not the match, and its top belongs to the
// current match; going back therefore needs two entries. With matches in slots 3 and 8, Start
// pushes 0 and Next pushes 4; Back drops the 4, searches from 0 again and returns 3.
int DrawerFinder::Back(const HikBlock& hik) {
  if (depth < 2) return -2;
  --depth;
  next = stack[depth - 1];
  return Search(hik, false);
}

int DrawerFinder::Search(const HikBlock& hik, bool push) {
  const int s = FindInDrawer(hik, field, text, next);
  // A failed search returns before next or the stack changes, so Back still works after the last
  // match.
  if (s < 0) return -1;
  if (push && depth < cabinet::kHikSlots) stack[depth++] = next;
  next = s + 1;
  return s;
}

MituNumber ProposeMituNumber(int side, int countUp) {
  MituNumber m;
  char buf[32] = {};
  GetMituNoIni(buf, side, 1);
  m.prefix = buf;
  // One buffer serves both values, so the prefix is copied out and the buffer cleared before the
  // number is read.
  std::memset(buf, 0, sizeof buf);
  GetMituNoIni(buf, side, 2);
  m.n = std::atoi(buf);
  m.countUp = countUp;
  // 41 is proposed as 42, while 9999 stays 9999.
  if (countUp == 1 && m.n != 9999) ++m.n;
  return m;
}

// The number stored is the one proposed, already advanced, so the next proposal counts on from it.
void StoreMituNumber(int side, const MituNumber& number) {
  if (number.countUp != 1) return;
  SetMituNoIni(number.prefix.c_str(), side, 1);
  SetMituNoIni(std::to_string(number.n).c_str(), side, 2);
}

std::string TodayDateText() {
  char y[8] = {}, m[8] = {}, d[8] = {};
  GetDate(y, m, d);
  char out[16];
  // The remainders bound the width of each part, and short ones are padded with blanks, as in
  // "2024/ 5/ 9".
  std::snprintf(out, sizeof out, "%4d/%2d/%2d", std::atoi(y) % 10000, std::atoi(m) % 100, std::atoi(d) % 100);
  return out;
}

void InsertNewRecord(HikBlock& hik, const NewMituValues& v, const std::string& date) {
  // The ranges overlap, hence memmove. Whatever slot 149 held is pushed out and lost.
  std::memmove(&hik.rec[1], &hik.rec[0], sizeof(HikRecord) * (cabinet::kHikSlots - 1));
  HikRecord& r = hik.rec[0];
  // Slot 0 still holds a copy of the record that moved to slot 1. After clearing, flag, stem and
  // mituIdx stay 0 here, so the record counts as unused until the caller sets them.
  std::memset(&r, 0, sizeof r);
  r.cust = v.customer;
  // The struct copy above takes the address parts as they stand; writing them again gives them the
  // same form as in GiveCustomerToRecords.
  cabinet::PutField(r.cust.ken, FieldText(v.customer.ken));
  cabinet::PutField(r.cust.shi, FieldText(v.customer.shi));
  cabinet::PutField(r.cust.chou, FieldText(v.customer.chou));
  cabinet::PutField(r.cust.banchi, FieldText(v.customer.banchi));
  cabinet::PutField(r.cust.apart, FieldText(v.customer.apart));
  cabinet::PutText(r.kouji, v.kouji);
  cabinet::PutText(r.kenmei, v.kenmei);
  cabinet::PutText(r.mituNo, v.mituNo);
  if (v.estimate) r.kind = (uint8_t)MakeKindByte(v.trade, v.priceKind);
  cabinet::PutText(r.date, date);
}

// Undoes the shift of InsertNewRecord, but a record that was pushed out of the last slot does not
// come back.
void RemoveFirstRecord(HikBlock& hik) {
  std::memmove(&hik.rec[0], &hik.rec[1], sizeof(HikRecord) * (cabinet::kHikSlots - 1));
  std::memset(&hik.rec[cabinet::kHikSlots - 1], 0, sizeof(HikRecord));
}
