/*
 * These helpers turn ledger and entry records into fixed-width texts, file paths, numbers and
 * kinds, and back. EntryLock guards the reads of the shared entry block, while the other functions
 * work on the records or settings handed to them. A new entry's number comes from
 * ProposeEntryNumber and is written back with StoreEntryNumber. EntryStem is the one place an
 * entry's file name is built, and EntryNamesSound compares stored stems against it.
 */
#include "tanprecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gavrin3/sheetfile.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/startup.h"
#include "varo5state.h"
#include "plat/cp932.h"

// Walks whole characters so that a two-byte one is either stored complete or left out. With width
// 4, two ASCII letters followed by a kanji stop at n = 2, because the kanji would take the last
// byte, which must stay zero. A lead byte that ends the text without its partner is dropped too.
void PutFieldText(char* field, size_t width, const std::string& text) {
  std::memset(field, 0, width);
  size_t n = 0;
  while (n < text.size() && n + 1 < width) {
    const unsigned char c = (unsigned char)text[n];
    const bool lead = IsDBCSLeadByte(c);
    if (lead) {
      if (n + 2 >= width || n + 1 >= text.size()) break;
      n += 2;
    } else {
      ++n;
    }
  }
  std::memcpy(field, text.data(), n);
}

// The destination keeps its old contents when the index is out of range or the lock is not held,
// so a caller should zero it first.
void CopyEntryRecord(TanpEntryRecord* destination, int index) {
  if (!destination || index < 0 || index >= TANP_ENTRIES) return;
  EntryLock e;
  if (e) *destination = e[index];
}

// The path is also empty when the entry block cannot be locked.
std::string GetEntryBasePath(char* buffer, int index) {
  std::string path;
  if (index >= 0 && index < TANP_ENTRIES) {
    EntryLock e;
    if (e) path = std::string((const char*)GetDataDrv(3)) + FieldText(e[index].stem);
  }
  if (buffer) std::strcpy(buffer, path.c_str());
  return path;
}

std::string GetDataPath(char* buffer, const char* name) {
  std::string path = std::string((const char*)GetDataDrv(3)) + (name ? name : "");
  if (buffer) std::strcpy(buffer, path.c_str());
  return path;
}

const char* GetTradeName(char* buffer, int trade) {
  static const char* const kNames[] = {"電気", "水道", "設備", "建築"};
  const char* t = trade >= 1 && trade <= 4 ? kNames[trade - 1] : "";
  if (buffer) std::strcpy(buffer, t);
  return buffer ? buffer : t;
}

int ReadEntrySheet(const char* base, SheetBlock* sheet) {
  const int r = ReadSheet1(nullptr, base, sheet);
  uint8_t* h = reinterpret_cast<uint8_t*>(&sheet->header);
  for (int i : {17, 18, 22, 24})
    if (h[i] == 255) h[i] = 0;
  if (h[20] == 255) h[20] = 100;
  // 255 has to be handled before the mask: 255 & 0x1F would give 31, not 0.
  if (h[16] == 255) h[16] = 0;
  h[16] &= 0x1F;
  return r;
}

// Only ledger kind 1 selects the odd results; for example entry kind 4 going into ledger kind 1
// becomes 3.
int ConvertEntryKind(int ledgerKind, int entryKind) {
  if (entryKind == 1 || entryKind == 2) return ledgerKind == 1 ? 1 : 2;
  if (entryKind == 3 || entryKind == 4) return ledgerKind == 1 ? 3 : 4;
  return 0;
}

int NumberingOfLedger(int ledgerKind) { return ledgerKind == 2 ? 1 : 2; }

std::string EntryNumber::Text() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%ld", prefix.c_str(), proposed);
  return buf;
}

// The prefix is copied into a string before the second call reuses buf. A stored 41 gives 42 with
// advance 1 and 41 again otherwise; 9999 stays 9999.
EntryNumber ProposeEntryNumber(int numbering, int advance) {
  EntryNumber n;
  char buf[32] = {};
  n.prefix = GetMituNoIni(buf, numbering, 1);
  n.proposed = std::atol(GetMituNoIni(buf, numbering, 2));
  if (advance == 1 && n.proposed != 9999) ++n.proposed;
  return n;
}

// The prefix in n is not written back.
void StoreEntryNumber(int numbering, const EntryNumber& n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", (int)n.proposed);
  SetMituNoIni(buf, numbering, 2);
}

int AdvanceOfNumbering(int numbering) {
  return numbering == 1 ? Varo5Program().mituNoAdvance : Varo5Program().seikyuuNoAdvance;
}

std::string DateText(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4d/%2d/%2d", year, month, day);
  return buf;
}

std::string TodayText() {
  char y[8] = {}, m[4] = {}, d[4] = {};
  GetDate(y, m, d);
  return DateText(std::atoi(y), std::atoi(m), std::atoi(d));
}

// The id range is checked first, so the wanted name has exactly three digits: id 7 must be stored
// as "ta007".
bool LedgerNamesSound(const TanpLedgerRecord& l) {
  if (l.id < 1 || l.id > TANP_LEDGERS) return false;
  char want[16];
  std::snprintf(want, sizeof want, "ta%03d", (int)l.id);
  return FieldText(l.fileName) == want;
}

std::string EntryStem(const TanpLedgerRecord& l, int entryId) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", entryId);
  return FieldText(l.fileName) + buf;
}

// With ledger "ta007", entry id 12 must carry the stem "ta007012".
bool EntryNamesSound(const TanpLedgerRecord& l, const TanpEntryRecord& e) {
  if (!LedgerNamesSound(l) || e.id < 1 || e.id > TANP_ENTRIES) return false;
  return FieldText(e.stem) == EntryStem(l, e.id);
}
