// Readers and writers of the cabinet's group, shelf and drawer files by suite path.
//
// A reader takes a file only when it is exactly one whole block and every record in it is
// sound: a known flag, a number within its bound, stems that are plain names. Otherwise it
// refuses the file: the block stays all zero, the result is kRefused and *why (when given)
// says what was wrong. Whole files are written through a temporary file and a rename;
// single records are written in place into an existing file.
#pragma once
#include <cstddef>
#include <string>

#include "cabinet/records.h"

namespace cabinet {

enum : int { kRefused = -1, kMissing = 0, kRead = 1 };

// Checks the bytes of a whole file (name is used in the message only).
int ParseGrpBlock(const void* data, size_t size, GrpBlock* out, const char* name, std::string* why);
int ParseTanBlock(const void* data, size_t size, TanBlock* out, const char* name, std::string* why);
int ParseHikBlock(const void* data, size_t size, HikBlock* out, const char* name, std::string* why);
// One record's soundness (flag, number, stem).
bool IsSoundRecord(const GrpRecord& r);
bool IsSoundRecord(const TanRecord& r);
bool IsSoundRecord(const HikRecord& r);

// Whole files: kRead, kMissing (no such file or it cannot be opened; block zero) or
// kRefused.
int ReadGrpBlock(const char* path, GrpBlock* out, std::string* why = nullptr);
int ReadTanBlock(const char* path, TanBlock* out, std::string* why = nullptr);
int ReadHikBlock(const char* path, HikBlock* out, std::string* why = nullptr);
// 1 written, 0 not (the old file stays as it was).
int WriteGrpBlock(const char* path, const GrpBlock& block);
int WriteTanBlock(const char* path, const TanBlock& block);
int WriteHikBlock(const char* path, const HikBlock& block);

// One record at its slot: kRead, kMissing (the file cannot be opened or is too short;
// record zero) or kRefused (record zero).
int ReadGrpSlot(const char* path, int slot, GrpRecord* out);
int ReadTanSlot(const char* path, int slot, TanRecord* out);
int ReadHikSlot(const char* path, int slot, HikRecord* out);
// Writes one record into an existing file: 1 written, 0 the file cannot be opened (it is
// not created), -1 the write failed or the slot is out of range.
int WriteGrpSlot(const char* path, int slot, const GrpRecord& rec);
int WriteTanSlot(const char* path, int slot, const TanRecord& rec);
int WriteHikSlot(const char* path, int slot, const HikRecord& rec);

// The marks the records of a drawer carried at each estimate number, kept beside the drawer
// file as "<drawer stem>.hkm" (150 marks of two bytes, little-endian, number 1 first). A
// record that leaves its number (deleted, moved away, its drawer cleared or removed) leaves
// its mark there, so that a record given that number later never takes it (identity.h):
// every drawer writer above notes the marks the file holds before it writes, and whoever
// removes a drawer file notes them first. The list stays when its drawer goes, because the
// customer's number, and with it every estimate stem of the drawer, may be given again.
struct FormerHikMarks {
  uint16_t at[kHikSlots + 1] = {};  // at[number]; 0 where none is known
  uint16_t At(int number) const { return number >= 1 && number <= kHikSlots ? at[number] : 0; }
};
std::string FormerHikMarksPath(const std::string& drawerPath);
// Bytes that are not exactly one whole list give none known.
FormerHikMarks ParseFormerHikMarks(const void* data, size_t size);
FormerHikMarks ReadFormerHikMarks(const std::string& drawerPath);
// Notes the marks the drawer file holds now (none when it is missing or not a drawer); false
// when the list could not be written, and then the caller changes nothing.
bool RememberHikMarks(const std::string& drawerPath);

}  // namespace cabinet
