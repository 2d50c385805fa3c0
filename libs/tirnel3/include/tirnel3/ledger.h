// Storage of the single-sheet ledger (台帳): the ledger list daichou.tnp (150 ledger
// records of 213 bytes, 31,950 bytes) and one entry file per ledger (100 entry records of
// 375 bytes, 37,500 bytes) with its number file (the entry file's name + ".no"). Files are
// read and written as whole blocks; a missing file is created zero-filled (every record
// free). The ledger program fills the records; this library stores them unread but for
// the kinds, ids and names.
//
// The folder is the caller's (ending with a backslash) or, when null or empty,
// GetDataDrv(kind): kinds 3 and 4 share "DATA\単票\".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct TanpLedgerRecord {
  uint8_t kind;            // 0 free, 1 invoices (請求書), 2 estimates (見積書)
  char name[100];          // the ledger's name
  uint8_t nameAsCustomer;  // 1: the name is proposed as the customer of new entries
  char reserved1[99];      // its first 8 bytes: the ledger's mark (TanpLedgerMark)
  uint16_t id;             // 1-150; 0 in a free record
  char fileName[10];       // the ledger's entry file, "ta%03d" of the id
};
struct TanpEntryRecord {
  uint8_t kind;            // 0 free, 1 invoice, 2 estimate, 3 combined invoice, 4 combined estimate
  char number[20];         // 見積No / 請求No, prefix and number
  uint8_t trade;           // 1 電気, 2 水道, 3 設備, 4 建築
  char kouji[60];          // 工事名
  char customer[60];       // 取引先
  char department[50];     // 部署名
  uint16_t changed;        // 1 once created or changed
  char date[11];           // "%4d/%2d/%2d"
  char reserved1[6];
  uint8_t printed;         // 0 not yet printed
  char reserved2[13];      // its first 8 bytes: the entry's mark (TanpEntryMark)
  double total;            // the sheet's total
  char kenmei[130];        // 件名
  uint16_t id;             // 1-100; 0 in a free record
  char stem[10];           // stem of the entry's sheet files, "ta%03d%03d" of the two ids
};
#pragma pack(pop)

static_assert(sizeof(TanpLedgerRecord) == 213, "ledger records are 213 bytes");
static_assert(offsetof(TanpLedgerRecord, kind) == 0);
static_assert(offsetof(TanpLedgerRecord, name) == 1);
static_assert(offsetof(TanpLedgerRecord, nameAsCustomer) == 101);
static_assert(offsetof(TanpLedgerRecord, reserved1) == 102);
static_assert(offsetof(TanpLedgerRecord, id) == 201);
static_assert(offsetof(TanpLedgerRecord, fileName) == 203);
static_assert(sizeof(TanpEntryRecord) == 375, "entry records are 375 bytes");
static_assert(offsetof(TanpEntryRecord, number) == 1);
static_assert(offsetof(TanpEntryRecord, trade) == 21);
static_assert(offsetof(TanpEntryRecord, kouji) == 22);
static_assert(offsetof(TanpEntryRecord, customer) == 82);
static_assert(offsetof(TanpEntryRecord, department) == 142);
static_assert(offsetof(TanpEntryRecord, changed) == 192);
static_assert(offsetof(TanpEntryRecord, date) == 194);
static_assert(offsetof(TanpEntryRecord, printed) == 211);
static_assert(offsetof(TanpEntryRecord, total) == 225);
static_assert(offsetof(TanpEntryRecord, kenmei) == 233);
static_assert(offsetof(TanpEntryRecord, id) == 363);
static_assert(offsetof(TanpEntryRecord, stem) == 365);

enum : int { TANP_LEDGERS = 150, TANP_ENTRIES = 100,
             TANP1_BLOCK = TANP_LEDGERS * 213,   // 31,950
             TANP2_BLOCK = TANP_ENTRIES * 375 }; // 37,500

// Reads daichou.tnp into block (31,950 bytes), creating it zero-filled first when missing;
// a short file reads as zeros beyond its end. 1; 0 when it could not be read (the block
// is then unchanged).
int Tanpyou1Read(const char* folder, void* block, int kind);
// Writes the block as daichou.tnp. 1; 0 when it could not be written.
int Tanpyou1Write(const char* folder, const void* block, int kind);
// Reads the entry file fileName (a plain name, no folder) into block (37,500 bytes); a
// missing one is created zero-filled together with its number file ("%-20ld" of 1).
// 1; 0 when it could not be read or the name is not a plain file name.
int Tanpyou2Read(const char* folder, const char* fileName, void* block, int kind);
// Writes the block as the entry file. 1; 0 when it could not be written.
int Tanpyou2Write(const char* folder, const char* fileName, const void* block, int kind);
// The lock the programs hold while they read and change the ledger list and the entry
// files of the folder, beside daichou.tnp (LedgerLockFileIn).
std::string TanpyouLockFile(const char* folder, int kind);
// Ids and stems are given again once their record is deleted, so they alone do not tell a
// ledger or an entry from one made since in its place. Each ledger and entry made here
// carries a mark from its making on, random and never zero, in reserved bytes that the
// programs keep as they read them; a copy or a move into another ledger gets a new one.
// A record made before marks were given carries zero until varo4 opens it.
uint64_t NewTanpMark();
uint64_t TanpLedgerMark(const TanpLedgerRecord& l);
void SetTanpLedgerMark(TanpLedgerRecord& l, uint64_t mark);
uint64_t TanpEntryMark(const TanpEntryRecord& e);
void SetTanpEntryMark(TanpEntryRecord& e, uint64_t mark);
// 1 when now (a record as the file holds it) is the record seen, a record read earlier:
// the same id and file or stem, and the same mark. Where the record seen carried no mark
// (one may have been given it since), what a new record hardly shares stands in for it: a ledger's kind and name, an entry's kind,
// number and creation date (a change of those elsewhere then makes the record another).
int SameTanpLedger(const TanpLedgerRecord& now, const TanpLedgerRecord& seen);
int SameTanpEntry(const TanpEntryRecord& now, const TanpEntryRecord& seen);

// Under the ledger lock (a lock that cannot be had is said by it), the entry of
// the entry file fileName whose stem field is entryStem, as the file holds it now: its
// total set, or its printed mark. Only that field of that entry is written. With seen (the
// entry as the caller read it when it opened it), only when the entry is that one
// (SameTanpEntry). 1 written; 0 the lock or the file could not be taken, read or written;
// -1 no entry of the file carries the stem (moved or deleted meanwhile); -2 the entry that
// carries it now is another one (made after a delete): nothing written.
int Tanpyou2SetTotal(const char* folder, const char* fileName, const char* entryStem, int kind, double total,
                     const TanpEntryRecord* seen = nullptr);
int Tanpyou2SetPrinted(const char* folder, const char* fileName, const char* entryStem, int kind,
                       const TanpEntryRecord* seen = nullptr);
// The entry that carries entryStem, as the file holds it now, into *now, found as above;
// with seen null any entry with the stem. When it carries no mark yet it is given one
// (written; *now has it). Same results as Tanpyou2SetTotal, 1 found.
int Tanpyou2OpenEntry(const char* folder, const char* fileName, const char* entryStem, int kind,
                      const TanpEntryRecord* seen, TanpEntryRecord* now);
// The smallest ledger id 1-150 no record carries; -1 when all are taken.
int WhatIsTanp1FileID(const void* block);
// The smallest entry id 1-100 no record carries; -1 when all are taken.
int WhatIsTanp2FileID(const void* block);
// Index 0-99 of the first free entry record (first byte 0); -1 when all are used.
int WhatIsTanp2Index(const void* block);
