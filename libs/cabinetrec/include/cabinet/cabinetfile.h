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
#include <utility>
#include <vector>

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

// The marks the records of a drawer carried, kept beside the drawer file as "<drawer
// stem>.hkm". A record that leaves its place (deleted, moved away, its drawer cleared or
// removed) leaves its mark there, so that a record given that place later never takes it
// (identity.h): every drawer writer above notes the marks the file holds before it writes,
// and whoever removes or clears a drawer file notes them first. The list stays when its
// drawer goes (a year's deletion leaves it), because the customer's number, and with it
// every estimate stem of the drawer, may be given again; a restore adds what it brings to
// what the list knew.
//
// The file: "VARO-HKM", the format's version (uint32 2) and the count of entries (uint32),
// then the entries of 24 bytes each: the record's number (uint16), its mark (uint16), its
// stem (10 bytes) and the stem it was moved to (10 bytes, empty when it went for good);
// integers little-endian, stems zero-padded. One place may hold several marks, each an
// entry of its own. An earlier build's list (150 marks of two bytes, number 1 first, no
// header) reads as entries without a stem. A list is read only as a regular file reached
// without a link; anything else at its name is refused with the reason.
struct FormerHikMark {
  uint16_t number = 0;  // 0 where the record had none
  uint16_t mark = 0;    // never 0
  std::string stem;     // empty in an earlier build's list
  std::string movedTo;  // the stem the record was moved to; empty when it went for good
};
enum : int { kFormerHikMarksMax = 4096 };
struct FormerHikMarks {
  std::vector<FormerHikMark> entries;  // the oldest first
  // True when a record at number or stem last carried mark there (the record that may come
  // back under that stem by a move is told by MovedTo).
  bool Holds(int number, const std::string& stem, uint16_t mark) const;
  // Notes that the record at number and stem carried mark; movedTo where it went.
  void Note(int number, const std::string& stem, uint16_t mark, const std::string& movedTo = "");
  const FormerHikMark* Find(int number, const std::string& stem, uint16_t mark) const;
  // Where the record that carried mark under stem went: nullptr when none is noted there,
  // "" when it went for good.
  const std::string* MovedTo(const std::string& stem, uint16_t mark) const;
  // Takes in every entry of other that this list lacks (a restore's list): what this list
  // knows of a record stays as it knows it.
  void Add(const FormerHikMarks& other);
};
std::string FormerHikMarksPath(const std::string& drawerPath);
// kRead, or kRefused with *why saying what is wrong (name is used in the message only).
int ParseFormerHikMarks(const void* data, size_t size, FormerHikMarks* out, const char* name, std::string* why);
std::string FormerHikMarksBytes(const FormerHikMarks& list);
// kRead, kMissing (no list: none known) or kRefused (*why names the list and the reason).
int ReadFormerHikMarks(const std::string& drawerPath, FormerHikMarks* out, std::string* why = nullptr);
bool WriteFormerHikMarks(const std::string& drawerPath, const FormerHikMarks& list, std::string* why = nullptr);
// Notes the marks the drawer file holds now (none when it is missing or not a drawer);
// false, with *why, when the list could not be read or written: then the caller changes
// nothing.
bool RememberHikMarks(const std::string& drawerPath, std::string* why = nullptr);
// Notes where records of the drawer went: each (record as it was there, its new stem).
bool NoteMovedHikRecords(const std::string& drawerPath, const std::vector<std::pair<HikRecord, std::string>>& moved,
                         std::string* why = nullptr);
// A restore about to put files in place of the drawer at drawerPath and its list: the list
// it brings (stagedList, a list file it extracted; "" when it brings none and the drawer's
// own list stays) learns what the drawer's own list knows and the marks the drawer holds now,
// so that no mark a living holder may carry is forgotten by going back to an older list.
bool KeepFormerHikMarks(const std::string& drawerPath, const std::string& stagedList, std::string* why = nullptr);
// The list a restore that brings none puts in place of the drawer's own, before it replaces or
// clears the drawer: the list in place with the marks the drawer holds now noted, its bytes
// in *bytes; "" when the drawer holds no mark the list lacks (the list stays as it is). False,
// with *why, when the list in place could not be read.
bool HikMarksToKeep(const std::string& drawerPath, std::string* bytes, std::string* why = nullptr);
// Whether a file name is a drawer's list of former marks.
bool IsFormerHikMarksName(const std::string& name);

// Why the last drawer write of this thread (WriteHikBlock, WriteHikSlot) failed when it was
// a write of drawerPath and its list was the cause: the list named, and the reason; ""
// otherwise.
std::string HikListFailure(const std::string& drawerPath);

}  // namespace cabinet
