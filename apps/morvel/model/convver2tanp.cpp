/*
 * Converts three nested levels of fixed-size records: a ledger record names an entry file, and a
 * used entry names a sheet. ConvertV2Ledger walks down through ConvertV2Entries to
 * ConvertV2TanpSheet, and a level writes its own file after those below it. A record keeps its
 * slot number; a zero first byte marks an unused slot, which stays zero in the output. A false
 * return ends the whole walk, while an unreadable file or unusable name is passed over.
 */
#include "convver2tanp.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "convoldrec.h"
#include "convsteps.h"
#include "convver2.h"
#include "gavrin3/sheetrec.h"
#include "plat/files.h"
#include "plat/profile.h"

namespace {

// A source file into a zeroed buffer; a missing file leaves it zero (never created: the
// source stays as it is). False when the file exists and cannot be opened or read: it is
// counted on the run's list and passed over.
bool ReadOrZero(ConvRun& run, const std::string& path, void* buf, size_t size) {
  return CountUnreadable(run, path, ReadOldFile(run, path, buf, size)) != OldRead::Unreadable;
}

std::string Field(const uint8_t* p, size_t len) {
  // A name that fills all len bytes has no terminator, so the length must bound the scan too.
  size_t n = 0;
  while (n < len && p[n]) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// The buffers of the ledger's single sheets, made once for the whole ledger, when its
// first sheet is converted.
struct TanpBuffers {
  std::unique_ptr<V2TanpSheetFile> file;
  std::unique_ptr<SheetBlock> sheet;
};

bool ConvertV2TanpSheet(ConvRun& run, const std::string& stem, int taxRate, TanpBuffers& buffers) {
  if (!buffers.file) buffers.file = std::make_unique<V2TanpSheetFile>();
  if (!buffers.sheet) buffers.sheet = std::make_unique<SheetBlock>();
  V2TanpSheetFile* file = buffers.file.get();
  if (!ReadOrZero(run, run.f.srcData + kHolderTanpyou + stem, file, sizeof *file)) return true;
  SheetBlock* sheet = buffers.sheet.get();
  // The buffer is reused from sheet to sheet and unused rows are skipped below, so without this
  // clearing they would show rows of the sheet before.
  std::memset(sheet, 0, sizeof *sheet);
  reinterpret_cast<uint8_t*>(&sheet->header)[21] = 100;
  for (int i = 0; i < 150; ++i) {
    const uint8_t* r = file->rows[i].b;
    if (!r[0]) continue;
    SheetRow* row = &sheet->rows[i];
    uint8_t* w = reinterpret_cast<uint8_t*>(row);
    // The kind widens from a signed byte to 16 bits, so 0xFF becomes -1.
    int16_t kind = (int8_t)r[0];
    if (kind == 14) kind = 15;
    std::memcpy(w, &kind, 2);
    std::memcpy(w + 6, r + 4, 41);
    std::memcpy(w + 67, r + 45, 62);
    double qty;
    // The double starts at the odd offset 107, so it is copied out instead of read through a
    // pointer; narrowed to float, it fills two fields.
    std::memcpy(&qty, r + 107, 8);
    const float q = ToF32(qty);
    std::memcpy(w + 149, &q, 4);
    std::memcpy(w + 153, &q, 4);
    std::memcpy(w + 157, r + 115, 8);
    std::memcpy(w + 166, r + 123, 67);
    SetRowAttrs(row, 1, 1, 1, 1, 1);
    if (kind == 25) w[283] = (uint8_t)taxRate;
  }
  return WriteSheetBlock(run, std::string(kHolderTanpyou) + stem + ".dt1", *sheet, 0);
}

bool ConvertV2Entries(ConvRun& run, const uint8_t* ledger, int taxRate, TanpBuffers& buffers) {
  const std::string name = Field(ledger + 203, 10);
  const std::string src = run.f.srcData + kHolderTanpyou + name;
  if (!IsPlainName(name)) {
    run.Skip(src + " (名前が使えません)");
    return true;
  }
  std::vector<V2TanpEntryRecord> in(100);
  if (!ReadOrZero(run, src, in.data(), kV2TanpEntryFileSize)) return true;
  std::vector<uint8_t> out(100 * kTanpEntryRecord);
  for (size_t i = 0; i < 100; ++i) {
    if (!in[i].b[0]) continue;
    const std::string stem = Field(in[i].b + 315, 10);
    if (!IsPlainName(stem)) {
      run.Skip(src + " : " + stem + " (名前が使えません)");
      continue;
    }
    MapV2TanpEntry(in[i], &out[i * kTanpEntryRecord]);
    if (!MakeEmptyMituFiles(run, 3, stem) || !ConvertV2TanpSheet(run, stem, taxRate, buffers)) return false;
  }
  const std::string dst = run.f.dstData + kHolderTanpyou + name;
  return WriteTarget(run, dst, out.data(), out.size()) && run.Copy(src + ".no", dst + ".no");
}

}  // namespace

void MapV2TanpEntry(const V2TanpEntryRecord& in, uint8_t out[kTanpEntryRecord]) {
  std::memset(out, 0, kTanpEntryRecord);
  const uint8_t* b = in.b;
  std::memcpy(out, b, 142);  // flag, 20 bytes, byte, the two 60-byte texts
  // From here on fields sit 50 bytes further than in the old record: 142 goes to 192, 175 to 225
  // and 263 to 313, which moves the sheet stem from 315 to 365. Old bytes 161-174 and 183-262 are
  // not carried over.
  std::memcpy(out + 192, b + 142, 19);
  std::memcpy(out + 225, b + 175, 8);
  std::memcpy(out + 313, b + 263, 62);
}

int ReadV2TaxRate(ConvRun& run, const std::string& targetIni) {
  char buf[64];
  GetPrivateProfileString("TAX", "RITU", "1", buf, sizeof buf, targetIni.c_str());
  // Parsing stops at the first non-digit: "10%" gives 10, and text without digits gives 0 without
  // being logged.
  const long v = std::strtol(buf, nullptr, 10);
  if (v < 0 || v > 255) {
    run.Skip(targetIni + " [TAX] RITU=" + buf + " (税率が範囲外です)");
    return 0;
  }
  return (int)v;
}

bool ConvertV2Ledger(ConvRun& run, int taxRate) {
  std::vector<uint8_t> in(kTanpLedgerSize), out(kTanpLedgerSize);
  if (!ReadOrZero(run, run.f.srcData + kHolderTanpyou + "daichou.tnp", in.data(), in.size())) return true;
  TanpBuffers buffers;
  for (size_t i = 0; i < 150; ++i) {
    const uint8_t* r = &in[i * kTanpLedgerRecord];
    if (!r[0]) continue;
    uint8_t* w = &out[i * kTanpLedgerRecord];
    std::memcpy(w, r, 101);
    // These 12 bytes include the entry file name at 203-212; bytes 101-200 stay zero.
    std::memcpy(w + 201, r + 201, 12);
    if (!ConvertV2Entries(run, r, taxRate, buffers)) return false;
  }
  return WriteTarget(run, run.f.dstData + kHolderTanpyou + "daichou.tnp", out.data(), out.size());
}
