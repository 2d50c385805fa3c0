// The records of installations of versions 3, 4 and 5 that differ from the current ones:
// the sheets of 522-byte (version 3) and 549-byte rows (versions 4 and 5), the 1,498-byte
// attribute record and the 352-byte drawer record of version 3. Byte images of the old
// files, packed and little-endian. The conversions below are pure: they fill a current
// record from an old one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class ConvRun;
struct SheetBlock;
struct SheetAtr;

enum : int {
  kV3SheetRowSize = 522,
  kV3SheetBlockSize = 156627,
  kV4SheetRowSize = 549,
  kV4SheetBlockSize = 164727,
  kV3SheetAtrSize = 1498,
  kV3HikRecordSize = 352,
  kV3HikSlots = 150,
};

#pragma pack(push, 1)

struct V3SheetRow {
  uint16_t kind;
  uint16_t flags;
  uint8_t option;        // kind 6: the expense number
  uint8_t reserved5;
  char name[41];         // kind 16: bytes 6-105 are the comment
  char subText[21];
  char spec[41];
  uint8_t body[132];     // quantities .. rate bytes, as the current row's bytes 149-280
  uint8_t rate;
  int32_t groupCode;
  char groupName[41];
  int16_t groupNo;
  int32_t workKindCode;
  char workKindName[41];
  uint8_t supplyRate;
  uint8_t support[4];
  int8_t markup[3];
  char itemCode[13];
  char itemName[41];
  char itemSubText[21];
  char itemSpec[41];
  char itemUnit[12];
  double priceA[3];
  double priceB;
  float labour[4];
  float labour2;
};

struct V3SheetBlock {
  uint8_t header[27];
  V3SheetRow rows[300];
};

struct V4SheetRow {
  uint16_t kind;
  uint16_t flags;
  uint8_t option;        // kind 6: the expense number
  uint8_t reserved5;
  char name[41];         // kind 16: bytes 6-105 are the comment
  char subText[21];
  char spec[41];
  uint8_t body[135];     // as the current row's bytes 149-283
  int32_t groupCode;
  char groupName[41];
  int16_t groupNo;
  int32_t workKindCode;
  char workKindName[41];
  uint8_t supplyRate;
  uint8_t support[4];
  int8_t markup[3];
  uint8_t itemCodes[12];
  uint8_t dropped[9];
  char itemLetter;
  char itemName[41];
  char itemSubText[21];
  char itemSpec[41];
  char itemUnit[12];
  double priceA[3];
  double priceB[3];
  float labour[4];
  float labour2;
};

struct V4SheetBlock {
  uint8_t header[27];
  V4SheetRow rows[300];
};

struct V3SheetAtr {
  int32_t head[2];
  char caption1[30];
  char caption2[30];
  uint8_t expenseRounding[4];
  float labourPrice[2];
  uint8_t labourRounding[2];
  int32_t values[4];
  char texts[28][50];
};

struct V3HikRecord {
  uint8_t flag;
  char mituNo[20];
  uint8_t kind;
  uint8_t byte22;
  uint8_t bytes23[2];
  char kouji[50];
  char kenmei[50];
  char date[11];
  double amounts[3];
  char custName[50];
  char yubin[10];
  char ken[10];
  char shi[20];
  char chou[20];
  char banchi[20];
  char tel[20];
  char fax[20];
  char text330[10];
  int16_t mituIdx;
  char stem[10];
};

#pragma pack(pop)

static_assert(sizeof(V3SheetRow) == kV3SheetRowSize);
static_assert(offsetof(V3SheetRow, body) == 109);
static_assert(offsetof(V3SheetRow, rate) == 241);
static_assert(offsetof(V3SheetRow, groupNo) == 287);
static_assert(offsetof(V3SheetRow, workKindName) == 293);
static_assert(offsetof(V3SheetRow, markup) == 339);
static_assert(offsetof(V3SheetRow, itemCode) == 342);
static_assert(offsetof(V3SheetRow, itemUnit) == 458);
static_assert(offsetof(V3SheetRow, priceB) == 494);
static_assert(offsetof(V3SheetRow, labour2) == 518);
static_assert(sizeof(V3SheetBlock) == kV3SheetBlockSize);

static_assert(sizeof(V4SheetRow) == kV4SheetRowSize);
static_assert(offsetof(V4SheetRow, groupCode) == 244);
static_assert(offsetof(V4SheetRow, groupNo) == 289);
static_assert(offsetof(V4SheetRow, supplyRate) == 336);
static_assert(offsetof(V4SheetRow, markup) == 341);
static_assert(offsetof(V4SheetRow, dropped) == 356);
static_assert(offsetof(V4SheetRow, itemLetter) == 365);
static_assert(offsetof(V4SheetRow, itemUnit) == 469);
static_assert(offsetof(V4SheetRow, labour2) == 545);
static_assert(sizeof(V4SheetBlock) == kV4SheetBlockSize);

static_assert(sizeof(V3SheetAtr) == kV3SheetAtrSize);
static_assert(offsetof(V3SheetAtr, expenseRounding) == 68);
static_assert(offsetof(V3SheetAtr, labourRounding) == 80);
static_assert(offsetof(V3SheetAtr, texts) == 98);

static_assert(sizeof(V3HikRecord) == kV3HikRecordSize);
static_assert(offsetof(V3HikRecord, kouji) == 25);
static_assert(offsetof(V3HikRecord, date) == 125);
static_assert(offsetof(V3HikRecord, custName) == 160);
static_assert(offsetof(V3HikRecord, tel) == 290);
static_assert(offsetof(V3HikRecord, mituIdx) == 340);
static_assert(offsetof(V3HikRecord, stem) == 342);

// A version-3 sheet: the header without its price-column bytes 18 and 19, every used row
// widened, taxable. Rows are never renumbered.
void ConvertV3Sheet(SheetBlock& out, const V3SheetBlock& in);

// A version-4 or version-5 estimate sheet. Every used row becomes taxable; version 5
// renumbers the kinds 53-56 one up. A kind-6 row gets its expense number b as the int32 at
// bytes 280 + 4b; a b that would place it past the row (above 96) is left out and counted
// in badKind6 when given.
void ConvertV4Sheet(const V4SheetBlock& in, SheetBlock& out, int version, int* badKind6 = nullptr);

// A version-4 or version-5 single sheet: its first 150 rows, flags and kinds as they are,
// the tax rows' first two numbers cleared. Version 5 takes a comment row's 106 bytes whole.
void ConvertV4TanpSheet(const V4SheetBlock& in, SheetBlock& out, int version);

// The attribute record: every field at its own offset, the rest of the current record zero.
void ConvertV3Atr(const V3SheetAtr& in, SheetAtr& out);

// A version-3 drawer record as a current one (572 bytes) with its estimate stem re-dated.
// False when the re-dated stem does not fit its field; out is then all zero.
bool ConvertV3HikRecord(const V3HikRecord& in, uint8_t* out572);

// The cabinet records of versions 4 and 5 copied into their current form: texts up to
// their first zero byte, the rest of the field zero. redate: the stem field is re-dated
// (version 4). False when a re-dated stem does not fit; out is then all zero.
bool CopyGrpRecord(const uint8_t* in63, uint8_t* out63, bool redate);
bool CopyTanRecord(const uint8_t* in317, uint8_t* out317, bool redate);
bool CopyHikRecord(const uint8_t* in572, uint8_t* out572, bool redate);

// A stem field (up to its first zero byte, at most len bytes).
std::string FieldStem(const char* field, size_t len);

// How a source file was read: whole or in part (a short file leaves the rest zero), not
// at all because it does not exist, or not because it exists and could not be opened or
// gave a read error.
enum class OldRead { Done, Missing, Unreadable };
// size bytes of a source file from offset into out, zeroed first; opened for reading only,
// as the run opens the old installation's files (a link or an odd file at its name is named
// in the run's report and reads as Unreadable). got, when given, receives the bytes read (0
// unless Done).
OldRead ReadOldFile(ConvRun& run, const std::string& path, void* out, size_t size, size_t offset = 0,
                    size_t* got = nullptr);
// how, after an Unreadable one has gone on the run's list of what was not converted (once
// for each file).
OldRead CountUnreadable(ConvRun& run, const std::string& path, OldRead how);
// Block n of an old sheet file of blockSize bytes; Missing also when n lies outside 0-99.
OldRead ReadOldBlock(ConvRun& run, const std::string& path, void* out, size_t blockSize, int n);
