// The ten layout groups on disk: a group's layouts are the files "<stem>.lyt<k>" of the
// layout folder, the common layouts the files "<stem>.lyt". Copying a group over another,
// deleting one, saving one with the common layouts to a removable drive
// ("<d>:\layout<k>\", its "group.txt" and "common\") and restoring a save all replace
// files through a staged replace, so that a failed step leaves every group as it was.
//
// Paths are suite paths; folders end with a backslash.
#pragma once
#include <string>
#include <vector>

enum : int {
  GROUP_COUNT = 10,
  GROUP_NAME_BYTES = 63,      // a group name as layout.ini and group.txt keep it
  GROUP_LIST_LIMIT = 1000,    // names one file listing handles
  GROUP_SAVES_LIMIT = 50,     // saved groups listed from one drive
};

// The outcome of a group step: ok, or the name that could not be copied (and, for a
// failed swap, the platform's reason). skipped lists names from a drive that were not
// plain file names; truncated is set when a listing held more than 1,000 names.
struct GroupResult {
  bool ok = true;
  std::string failed;
  std::vector<std::string> skipped;
  bool truncated = false;
};

// The staging folder of the group steps on the layout folder (the user's own, in the work
// folder).
std::string GroupStagingFolder(const std::string& layoutFolder);

// File names (no folder) of group k in the layout folder, sorted, at most 1,000.
std::vector<std::string> ListGroupFiles(const std::string& layoutFolder, int group, bool* truncated = nullptr);
// The common layouts saved with a group: files whose extension is exactly ".lyt"
// (without regard to case) beginning with 表, 項目明細, 内訳明細, 封筒 or 住所, in that
// order of beginnings.
std::vector<std::string> ListCommonFiles(const std::string& layoutFolder, bool* truncated = nullptr);

// The name of a file without its extension ("ABC.lyt3" gives "ABC").
std::string StemOf(const std::string& fileName);
// A name from outside that may become one path part: not empty, no separator (a 0x5C
// trail byte of a double-byte character is none), no drive colon, not "." or "..", and
// no ".." inside.
bool IsPlainFileName(const std::string& name);
// text cut to at most maxBytes on a character boundary.
std::string CutToBytes(const std::string& text, size_t maxBytes);

// Replaces group dst's layouts by copies of group src's.
GroupResult CopyGroupFiles(const std::string& layoutFolder, int src, int dst);
// Removes every layout of a group.
GroupResult DeleteGroupFiles(const std::string& layoutFolder, int group);

// The save folder of a group on a drive: "<d>:\layout<k>" (no trailing backslash).
std::string SaveFolderOf(char drive, int group);
// Writes group k of the layout folder with the common layouts into a fresh save folder
// on the drive and swaps it in for the old one; name is written to group.txt.
GroupResult SaveGroupToDrive(const std::string& layoutFolder, int group, const std::string& name, char drive);
// The first line of a save folder's group.txt, cut to 63 bytes; false when it cannot be read.
bool ReadSaveName(const std::string& saveFolder, std::string* name);

// A saved group found on a drive.
struct SavedGroup {
  std::string name;    // its group.txt line
  std::string folder;  // "<d>:\<folder>"
};
// The folders "layout*" directly on the drive's root that hold a readable group.txt, in
// listing order, at most 50.
std::vector<SavedGroup> ListSavedGroups(char drive, bool* truncated = nullptr);
// Replaces group dst's layouts by the layouts of a save folder.
GroupResult RestoreGroupFiles(const std::string& saveFolder, const std::string& layoutFolder, int dst);
// Copies the save folder's common layouts into the layout folder, replacing files.
GroupResult RestoreCommonFiles(const std::string& saveFolder, const std::string& layoutFolder);
