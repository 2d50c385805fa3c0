// The conversion from version 2: an installation whose folders are in ombrik1.ini, whose
// cabinet stems carry a year letter, whose cabinet records are smaller than the current
// ones and whose estimates are families of sheet files (one file per level and child).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "convrun.h"

class OldMstLibrary;

#pragma pack(push, 1)
// Customer record of a version-2 shelf file (21 of them).
struct V2TanRecord {
  uint8_t used;
  char name[50], post[10], pref[10], city[20], town[20], banchi[20];
  uint8_t flag;
  char text9[9], tel[20], fax[20];
  uint8_t n1[2], n2[2], number[2];
  char stem[10];
};
// Estimate or invoice record of a version-2 drawer file (150 of them); the first 393
// bytes of an attribute file hold a copy of it.
struct V2HikRecord {
  uint8_t used;
  uint8_t b1[2];
  char number[20];
  uint8_t four[4];
  char kouji[50], kenmei[50], text11[11];
  uint8_t amount[8];
  uint8_t b146;
  char text30[30];
  uint8_t twoF64[16];
  uint8_t eight[8];
  char name[50], post[10], pref[10], city[20], town[20], banchi[20], tel[20], fax[20], text10[10];
  uint8_t n1[2];
  char stem[10];
};
// Attribute file of a version-2 estimate: the record, then fourteen 50-byte texts.
struct V2AtrFile {
  V2HikRecord rec;
  char texts[14][50];
};
// Row of a version-2 sheet file: the kind, the child number of an item row and the index
// of the detail that holds its data.
struct V2SheetRow {
  uint8_t kind;
  uint8_t b1;
  uint8_t child[4];
  uint8_t rest[44];
  uint8_t detail[2];
};
struct V2SheetDetail {
  uint8_t b[639];
};
struct V2SheetFile {
  uint8_t header[6];
  V2SheetRow rows[150];
  V2SheetDetail details[150];
};
#pragma pack(pop)

static_assert(sizeof(V2TanRecord) == 197);
static_assert(offsetof(V2TanRecord, post) == 51 && offsetof(V2TanRecord, town) == 91);
static_assert(offsetof(V2TanRecord, flag) == 131 && offsetof(V2TanRecord, tel) == 141);
static_assert(offsetof(V2TanRecord, n1) == 181 && offsetof(V2TanRecord, number) == 185);
static_assert(offsetof(V2TanRecord, stem) == 187);
static_assert(sizeof(V2HikRecord) == 393);
static_assert(offsetof(V2HikRecord, number) == 3 && offsetof(V2HikRecord, kouji) == 27);
static_assert(offsetof(V2HikRecord, kenmei) == 77 && offsetof(V2HikRecord, text11) == 127);
static_assert(offsetof(V2HikRecord, amount) == 138 && offsetof(V2HikRecord, text30) == 147);
static_assert(offsetof(V2HikRecord, twoF64) == 177 && offsetof(V2HikRecord, name) == 201);
static_assert(offsetof(V2HikRecord, town) == 291 && offsetof(V2HikRecord, banchi) == 311);
static_assert(offsetof(V2HikRecord, fax) == 351 && offsetof(V2HikRecord, n1) == 381);
static_assert(offsetof(V2HikRecord, stem) == 383);
static_assert(sizeof(V2AtrFile) == 1093);
static_assert(sizeof(V2SheetRow) == 52 && offsetof(V2SheetRow, child) == 2 && offsetof(V2SheetRow, detail) == 50);
static_assert(sizeof(V2SheetDetail) == 639);
static_assert(sizeof(V2SheetFile) == 103656 && offsetof(V2SheetFile, details) == 7806);

inline constexpr size_t kV2GroupFileSize = 6300, kV2TanCount = 21, kV2HikCount = 150;
inline constexpr size_t kTanRecordSize = 317, kHikRecordSize = 572, kGrpRecordSize = 63;

// A double as a float; finite values beyond the float range give the largest float.
float ToF32(double v);

// 1 when the run reached its end, 0 when it refused or stopped (the message shown).
int ConvertVer2(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report = nullptr);

// The record maps: the current record's bytes from the old one (texts to their first
// zero, fields the old record lacks empty, stems re-dated). False when a re-dated stem
// does not fit its field: the record is then all zero.
bool MapV2Customer(const V2TanRecord& in, uint8_t out[kTanRecordSize]);
bool MapV2Drawer(const V2HikRecord& in, uint8_t out[kHikRecordSize]);
// The amount, the rounding and dates of a drawer record from the first bytes of its
// attribute file (atr holds at least sizeof(V2HikRecord) bytes).
void RefreshDrawerFromAtr(V2HikRecord& rec, const uint8_t* atr);
// The current attribute record (3,698 bytes) of a drawer record and the old attribute
// file's texts (texts null: all empty).
void MapV2Atr(const V2HikRecord& rec, const char (*texts)[50], uint8_t out[3698]);

// The state of one estimate's sheet conversion: the children met so far (their position
// is their block in the .dt2 file) and the slot table of the .dt2 file.
struct V2SheetState {
  int children[100] = {};
  int count = 0;
  uint8_t slots[100] = {};
  bool limitHit = false;
};
struct SheetBlock;
struct SheetRow;
void SetRowAttrs(SheetRow* row, int symbol, int vertical, int horizontal, int expense, int tax);
int FirstFreeSlot(const uint8_t slots[100]);
// One old sheet into a SheetBlock; item rows with a child extend the state. where names
// the sheet in the entries logged.
void ConvertV2Sheet(ConvRun* run, V2SheetState& state, SheetBlock& sheet, const V2SheetFile& file,
                    const std::string& where);
// The old sheet file at path, all zero when missing. One that exists and cannot be read
// is left all zero, counted on the run's list, and gives false.
bool ReadV2SheetFile(ConvRun& run, const std::string& path, V2SheetFile& file);

// The buffers a run's estimate sheets go through: one old sheet file and one SheetBlock,
// made once for the whole cabinet, when its first estimate's sheets are converted.
struct V2SheetBuffers {
  V2SheetBuffers();
  ~V2SheetBuffers();
  std::unique_ptr<V2SheetFile> file;
  std::unique_ptr<SheetBlock> sheet;
};

bool ConvertV2Years(ConvRun& run);
bool ConvertV2GroupFile(ConvRun& run, const std::string& name, V2SheetBuffers& buffers);
bool ConvertV2EstimateSheets(ConvRun& run, int kind, const V2HikRecord& rec, V2SheetBuffers& buffers);
bool CopyV2Layouts(ConvRun& run);
bool CopyV2Drawings(ConvRun& run);
bool ConvertV2Masters(ConvRun& run, const OldMstLibrary& reader);
// One keihi.mst line "a,b,c" as an amount-expense line; empty when it does not split or
// its number is past the range.
std::string ConvertV2KeihiLine(const std::string& line);
