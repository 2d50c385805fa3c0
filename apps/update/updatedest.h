// What the destination dialog offers: the installer's own destination from the uninstall
// entries, the drives and the folders of the current folder.
#pragma once
#include <string>
#include <vector>

#include "updateinfo.h"

// The uninstall key of a product, below HKEY_LOCAL_MACHINE.
std::string UninstallKey(const std::string& product);

// The folder of the first uninstall entry of the product names (lines 1-15, up to the
// first empty one) whose UninstallString holds " -f<settings file>": that file's drive and
// folder without the trailing backslash. "" when no entry gives one.
std::string InstalledDestination(const UpdateInfo& info);
// Its text part: the folder of the " -f" option of an uninstall command ("" when none).
std::string FolderOfUninstallString(const std::string& command);

// The suite's drives: every drive of the drive table but one that stands for the host's
// root folder (the table's name for paths outside the suite).
std::vector<char> SuiteDrives();
// "[-c-]" for each of the suite's drives (the letter is the third character).
std::vector<std::string> DriveEntries();
// The drive (1 = A:) the destination dialog browses first: the current drive when it is one
// of the suite's; else the destination's drive when it is one; else C: when it is one; else
// the first of them. 0 when the suite has no drive.
int BrowseStartDrive(int currentDrive, const std::string& destination);
// ".." and then "[name]" for each sub-folder of folder (a suite path), at most max in all.
std::vector<std::string> FolderEntries(const std::string& folder, size_t max = 1000);
// The program's source folder from the folder of its program file: "X:\DIR\", or "X:"
// when that is a drive root.
std::string SourceFolderOf(const std::string& programFolder);
