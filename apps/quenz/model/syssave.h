// The system save: one kind of the system's files at a time onto a removable disk, the
// data archive split into volumes when it does not fit. Model functions without windows:
// the dialog 128 calls them with its own window, the drive text and the answerer.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "sysarchive.h"

// Each saver answers 1 when its files are on the disk, 0 otherwise (declined, failed).
// freeBytes: the drive's free bytes as measured when it was chosen.
int SysSaveData(const SysContext& c, double freeBytes);
int SysSaveDataByYear(const SysContext& c, int year, double freeBytes);
int SysSaveMaterials(const SysContext& c, int radio);   // the sixteen class radios
int SysSaveOtherMasters(const SysContext& c, int radio);
int SysSaveSymbols(const SysContext& c);
int SysSaveLayouts(const SysContext& c);
int SysSaveJishaInfo(const SysContext& c);
// What a medium holds of the data saves of one stem: the whole archive, and the volumes
// with the save each belongs to. A save in volumes is known by its time as the volume
// header carries it ("YYYYMMDDhhmmss", the year padded with blanks), so that the later of
// two such saves has the greater time. A whole archive records no time of its save: the
// time a file was last written says nothing of when it was saved (copies, clocks).
struct SysMediumSaves {
  struct Volume {
    int number = 0;     // i of "<stem>.lz<i>"
    std::string name;   // as the medium lists it
    std::string ident;  // bytes 2-15 of its header; "" when it carries no header
    int count = 0;      // the volumes of its save
    int64_t size = 0;
  };
  std::string wholeName;  // "" when there is no whole archive
  std::vector<Volume> volumes;  // by number
  std::string refused;  // the first of these files that is a link or no regular file, said
  bool Any() const { return !wholeName.empty() || !volumes.empty(); }
  // The saves the volumes belong to, oldest first (volumes without a header left out).
  std::vector<std::string> VolumeSaves() const;
  const Volume* Find(int number, const std::string& ident) const;
};
SysMediumSaves SysSavesOnMedium(const std::string& drive, const std::string& stem);

// How a copy onto the medium ended when it did not: stopped by the user (中止, or the
// earlier save kept), or failed and why (no room, a file too large for the medium, the
// medium gone); earlierGone when an earlier save on a medium it wrote was replaced while
// this save stayed incomplete, so that no whole save is left there.
struct SysCopyOutcome {
  bool stopped = false;
  bool earlierGone = false;
  std::string why;
};
// The work folder's "<stem>.lzh" onto the disk: whole when it fits the medium (its free
// bytes as measured and its largest file), else in volumes, each as big as the medium
// takes (1,000,000 bytes on small media). A medium it writes keeps only this save of the
// stem: before it writes onto a medium holding an earlier save it says so, and the earlier
// save's files go there once its own file is complete; a file of the earlier save that
// cannot be removed fails the save there (said in the outcome).
int SysCopyWorkToFd(const SysContext& c, const std::string& stem, double freeBytes, SysWork* work = nullptr,
                    SysCopyOutcome* outcome = nullptr);
// The largest file a medium takes: that of the FAT file systems removable media carry.
constexpr int64_t kLargestMediumFile = 4294967295LL;
// "データの保管が終了しました。" for 1, "データの保管に失敗しました。" otherwise, with why on
// its own line when given; returns result.
int SysShowSaveResult(const SysContext& c, int result, const std::string& why = "");
// The end of a save from the outcome of its copy: done, stopped ("データの保管を中止しました。")
// or failed, and that the medium holds no whole save any more when an earlier one went.
int SysShowSaveResult(const SysContext& c, int result, const SysCopyOutcome& outcome);
// The years of dialog 156 in mode 1 ("%d年", 1997 to 2096).
std::string SysYearEntry(int year);
// Copies the company information (lines 0-7 and 10 of sets 1 and 2, the footer texts, the
// nine line attributes and the footer attribute with its place written as 0) from the
// file `fromFile` to `toFile` (nullptr: the suite settings). False when what stands in the
// target afterwards is not what was written.
bool SysCopyJishaInfo(const char* fromFile, const char* toFile);
