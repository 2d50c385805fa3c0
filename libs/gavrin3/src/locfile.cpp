// The slot maps of the child sheets: reading, rebuilding from the sheets, free slots.
#include <cstring>
#include <memory>

#include "fileint.h"
#include "gavrin3/sheetfile.h"

using gavrin::Io;

namespace {

// Creates the rebuilt map; the table in hand is right whether or not the file could be made.
void CreateMap(HWND owner, const char* stem, const char* ext, const unsigned char* table) {
  if (!gavrin::CreateWhole(gavrin::StemFile(stem, ext), table, kLocTableSize)) gavrin::ShowOpenErr(owner, stem);
}

void MarkChildren(const SheetBlock& sheet, int kind, unsigned char* table) {
  for (const SheetRow& r : sheet.rows)
    if (r.kind == kind && r.childSlot < kLocTableSize) table[r.childSlot] = 1;
}

int CountZeros(const unsigned char* table) {
  int n = 0;
  for (int i = 0; i < kLocTableSize; ++i) n += table[i] == 0;
  return n;
}

}  // namespace

int ReadLoc1(HWND owner, const char* stem, unsigned char* table) {
  Io r = gavrin::ReadAt(gavrin::StemFile(stem, ".loc1"), 0, table, kLocTableSize);
  if (r == Io::Ok) return 1;
  if (r == Io::Failed) {
    gavrin::ShowOpenErr(owner, stem);
    return 0;
  }
  // No map: rebuild it from the item rows of the level-1 sheet, but never from a sheet
  // that could not be read.
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet1(owner, stem, sheet.get()) != 1) return 0;
  MarkChildren(*sheet, 21, table);
  CreateMap(owner, stem, ".loc1", table);
  return 1;
}

int ReadLoc2(HWND owner, const char* stem, unsigned char* table) {
  Io r = gavrin::ReadAt(gavrin::StemFile(stem, ".loc2"), 0, table, kLocTableSize);
  if (r == Io::Ok) return 1;
  if (r == Io::Failed) {
    gavrin::ShowOpenErr(owner, stem);
    return 0;
  }
  unsigned char loc1[kLocTableSize];
  if (ReadLoc1(owner, stem, loc1) != 1) return 0;
  auto sheet = std::make_unique<SheetBlock>();
  unsigned char rebuilt[kLocTableSize] = {};
  for (int i = 0; i < kLocTableSize; ++i) {
    if (!loc1[i]) continue;
    if (ReadSheet2(owner, stem, sheet.get(), i) != 1) return 0;
    MarkChildren(*sheet, 31, rebuilt);
  }
  std::memcpy(table, rebuilt, kLocTableSize);
  CreateMap(owner, stem, ".loc2", table);
  return 1;
}

int CountEmptyLoc1(HWND owner, const char* stem) {
  unsigned char t[kLocTableSize];
  return ReadLoc1(owner, stem, t) == 1 ? CountZeros(t) : 0;
}

int CountEmptyLoc2(HWND owner, const char* stem) {
  unsigned char t[kLocTableSize];
  return ReadLoc2(owner, stem, t) == 1 ? CountZeros(t) : 0;
}

int GetEmptyIDFromLoc1(const unsigned char* table) {
  if (!table) return -1;
  for (int i = 0; i < kLocTableSize; ++i)
    if (table[i] == 0) return i;
  return -1;
}

int GetEmptyIDFromLoc2(const unsigned char* table) { return GetEmptyIDFromLoc1(table); }
