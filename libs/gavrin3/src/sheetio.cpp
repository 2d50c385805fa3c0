// Reading and writing the sheets and the attribute record of an estimate.
#include <cstring>

#include "fileint.h"
#include "gavrin3/sheetfile.h"

using gavrin::Io;

namespace {

// Reads a record of "<stem><ext>" at offset, or of the stem without its last character
// when the first name does not open.
int ReadWithFallback(HWND owner, const char* stem, const char* ext, uint64_t offset, void* buf, size_t size) {
  Io r = gavrin::ReadAt(gavrin::StemFile(stem, ext), offset, buf, size);
  if (r == Io::NoOpen) {
    std::string shorter = gavrin::ShorterStem(stem);
    if (!shorter.empty()) r = gavrin::ReadAt(gavrin::StemFile(shorter.c_str(), ext), offset, buf, size);
  }
  if (r == Io::Ok) return 1;
  gavrin::ShowOpenErr(owner, stem);
  return 0;
}

int Report(HWND owner, const char* stem, Io r) {
  if (r == Io::Ok) return 1;
  if (r == Io::NoOpen)
    gavrin::ShowOpenErr(owner, stem);
  else
    gavrin::ShowWriteErr(owner, stem);
  return 0;
}

int WriteHead(HWND owner, const char* stem, const char* ext, const void* buf, size_t size) {
  return Report(owner, stem, gavrin::ReplaceHead(gavrin::StemFile(stem, ext), buf, size));
}

bool BlockOk(int block) { return block >= 0 && block <= kSheetBlockMax; }

int ReadBlock(HWND owner, const char* stem, const char* ext, SheetBlock* sheet, int block) {
  if (!BlockOk(block)) {
    gavrin::ShowBlockErr(owner);
    return -1;
  }
  return ReadWithFallback(owner, stem, ext, (uint64_t)block * kSheetBlockSize, sheet, sizeof *sheet);
}

int WriteBlock(HWND owner, const char* stem, const char* ext, const SheetBlock* sheet, int block) {
  if (!BlockOk(block)) {
    gavrin::ShowBlockErr(owner);
    return -1;
  }
  // Sheets of a level share one file at fixed offsets: the block is written in place.
  Io r = gavrin::WriteAt(gavrin::StemFile(stem, ext), (uint64_t)block * kSheetBlockSize, sheet, sizeof *sheet);
  return Report(owner, stem, r);
}

}  // namespace

int WriteSheetAtr(HWND owner, const char* stem, const SheetAtr* atr) {
  return WriteHead(owner, stem, ".atr", atr, sizeof *atr);
}

int ReadSheetAtr(HWND owner, const char* stem, SheetAtr* atr) {
  Io r = gavrin::ReadAt(gavrin::StemFile(stem, ".atr"), 0, atr, sizeof *atr);
  if (r == Io::Ok) return 1;
  gavrin::ShowOpenErr(owner, stem);
  return 0;
}

int WriteSheet1(HWND owner, const char* stem, const SheetBlock* sheet) {
  return WriteHead(owner, stem, ".dt1", sheet, sizeof *sheet);
}

int ReadSheet1(HWND owner, const char* stem, SheetBlock* sheet) {
  return ReadWithFallback(owner, stem, ".dt1", 0, sheet, sizeof *sheet);
}

int WriteSheet2(HWND owner, const char* stem, const SheetBlock* sheet, int block) {
  return WriteBlock(owner, stem, ".dt2", sheet, block);
}
int ReadSheet2(HWND owner, const char* stem, SheetBlock* sheet, int block) {
  return ReadBlock(owner, stem, ".dt2", sheet, block);
}
int WriteSheet3(HWND owner, const char* stem, const SheetBlock* sheet, int block) {
  return WriteBlock(owner, stem, ".dt3", sheet, block);
}
int ReadSheet3(HWND owner, const char* stem, SheetBlock* sheet, int block) {
  return ReadBlock(owner, stem, ".dt3", sheet, block);
}

// The slot maps are written the same way as the level-1 sheet.
int WriteLoc1(HWND owner, const char* stem, const unsigned char* table) {
  return WriteHead(owner, stem, ".loc1", table, kLocTableSize);
}
int WriteLoc2(HWND owner, const char* stem, const unsigned char* table) {
  return WriteHead(owner, stem, ".loc2", table, kLocTableSize);
}
