// The single-sheet ledger of a version-2 installation: the ledger file, the entry files of
// its ledgers and the single sheet of each entry, rebuilt in the current formats.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "convrun.h"

#pragma pack(push, 1)
struct V2TanpEntryRecord {
  uint8_t b[325];  // used flag at 0, the single-sheet stem at 315-324
};
struct V2TanpSheetRow {
  uint8_t b[190];  // kind at 0
};
struct V2TanpSheetFile {
  uint8_t header[1520];
  V2TanpSheetRow rows[150];
};
#pragma pack(pop)
static_assert(sizeof(V2TanpEntryRecord) == 325);
static_assert(sizeof(V2TanpSheetRow) == 190);
static_assert(sizeof(V2TanpSheetFile) == 30020);

inline constexpr size_t kTanpLedgerSize = 31950, kTanpLedgerRecord = 213, kV2TanpEntryFileSize = 32500,
                        kTanpEntryRecord = 375;

// The current entry record (375 bytes) of an old one.
void MapV2TanpEntry(const V2TanpEntryRecord& in, uint8_t out[kTanpEntryRecord]);
// The target's tax rate as the byte of tax rows: [TAX] RITU, 1 when missing; a value that
// does not fit a byte is logged and gives 0.
int ReadV2TaxRate(ConvRun& run, const std::string& targetIni);
// The ledger, its entry files, their single sheets and the counter files. The source is
// only read: a missing file converts as the empty file of its kind.
bool ConvertV2Ledger(ConvRun& run, int taxRate);
