// The system save: one kind of the system's files at a time onto a removable disk, the
// data archive split into volumes when it does not fit. Model functions without windows:
// the dialog 128 calls them with its own window, the drive text and the answerer.
#pragma once
#include <cstdint>
#include <string>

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
// The work folder's "<stem>.lzh" onto the disk: whole when it fits the medium (its free
// bytes as measured and its largest file), else in volumes, each as big as the medium
// takes (1,000,000 bytes on small media). why, when given, takes what made a write fail
// (no room, a file too large for the medium, the medium gone).
int SysCopyWorkToFd(const SysContext& c, const std::string& stem, double freeBytes, SysWork* work = nullptr,
                    std::string* why = nullptr);
// The largest file a medium takes: that of the FAT file systems removable media carry.
constexpr int64_t kLargestMediumFile = 4294967295LL;
// "データの保管が終了しました。" for 1, "データの保管に失敗しました。" otherwise, with why on
// its own line when given; returns result.
int SysShowSaveResult(const SysContext& c, int result, const std::string& why = "");
// The years of dialog 156 in mode 1 ("%d年", 1997 to 2096).
std::string SysYearEntry(int year);
// Copies the company information (lines 0-7 and 10 of sets 1 and 2, the footer texts, the
// nine line attributes and the footer attribute with its place written as 0) from the
// file `fromFile` to `toFile` (nullptr: the suite settings). False when what stands in the
// target afterwards is not what was written.
bool SysCopyJishaInfo(const char* fromFile, const char* toFile);
