// Windows-style paths over the host file system.
//
// Inside the suite a path is Shift-JIS with a drive letter and backslashes
// ("D:\EST\DATA\見積\"). A drive table maps letters to host folders; it is read from
// $ULDRA_DRIVES ("C=/host/dir;D=/other") when set, else from the user's configuration
// ($XDG_CONFIG_HOME/uldra/drives.ini, lines "C=/host/dir"; blank lines and lines starting
// with '#', ';' or '[' are ignored). Z: maps to the host root unless the table says
// otherwise ("Z=" unmaps it), so that every host path has a suite name. A folder written
// with a leading '!' ("A=!/media/floppy") stands in for a removable drive: GetDriveType
// reports DRIVE_REMOVABLE for it, whether the folder exists (a medium is in) or not. A
// leading "~" is the home folder. A table file that changed is read again at the next
// look-up, so that an edit (a removable drive pointed at a mounted stick) needs no
// restart; letters set with SetDrive and the current folders of unchanged letters stay.
//
// Separators are '\' and '/'; a byte 0x5C that is the second byte of a double-byte
// character is not a separator. Empty components ("C:\\pirsel1.ini") are skipped, "."
// and ".." are folded and ".." never climbs above the drive root.
//
// The process has a current drive and a current folder per drive. At start (and on
// ReloadDriveTable) they come from $ULDRA_CWD, a suite folder in the host's UTF-8
// ("C:\ULDRA\start", optionally followed by "|D:\DIR" entries for other drives' folders),
// when it names an existing folder of a mapped drive; else from the host current folder
// mapped back through the drive table. _chdir also changes the host working folder to the
// folder's host path, so that started programs inherit it.
#pragma once
#include <string>
#include <vector>
#include "plat/wintypes.h"

namespace plat {

// Host path (UTF-8) for a suite path. Relative paths resolve against the current drive
// and folder; "." and ".." are folded; every existing component is matched without
// regard to case, and the components that do not exist keep their spelling. A 0x5C trail
// byte inside a double-byte character is not a separator. "" when the drive is unmapped.
std::string HostPath(const char* suitePath);
std::string HostPath(const std::string& suitePath);
// Suite path (Shift-JIS) for a host path, through the drive whose folder holds it
// (the longest match); "" when none does.
std::string SuitePath(const std::string& hostPath);
// The full suite path of suitePath with every name that exists spelled as the disk has it
// ("C:\\ULDRA\\data\\stems.lck" names "C:\\ULDRA\\DATA\\stems.lck" where the folder is DATA):
// what a box shows of a path. The names that do not exist keep their spelling; a path on an
// unmapped drive comes back as it is.
std::string DiskSpelling(const std::string& suitePath);
// The absolute, normalised suite form of a path ("C:\A\B"), without host lookup.
std::string FullSuitePath(const char* suitePath);

// Drive table.
void SetDrive(char letter, const std::string& hostFolder);  // "" unmaps; a leading '!' = removable
void SetDrive(char letter, const std::string& hostFolder, bool removable);
bool IsRemovableDrive(char letter);
std::string DriveFolder(char letter);                       // "" when unmapped
std::vector<char> MappedDrives();
void ReloadDriveTable();  // re-reads the environment and configuration
// While one stands (in any thread of the program), the drive table stays as it was read when
// the first was made: its file is not looked at again for each path. A command that names
// tens of thousands of files holds one from its start to its end, so the table is checked
// once for the command, not once per path. ReloadDriveTable and SetDrive still take effect.
class DriveTableSteady {
 public:
  DriveTableSteady();
  ~DriveTableSteady();
  DriveTableSteady(const DriveTableSteady&) = delete;
  DriveTableSteady& operator=(const DriveTableSteady&) = delete;
};
std::string DriveTableFile();

// Splits a suite path into its components (drive "C:" first when present; empty
// components dropped; "." and ".." kept as they are).
std::vector<std::string> SplitSuitePath(const std::string& path);
// Joins folder and name with exactly one backslash between them.
std::string JoinSuitePath(const std::string& folder, const std::string& name);
// $ULDRA_CWD text (UTF-8) that hands the current drive and folders on to a child:
// "C:\DIR" first, then "|D:\DIR" for each other drive whose folder is not its root.
std::string CurrentDirsForChild();

}  // namespace plat

// Current drive and folders, Windows runtime names. Drives are 1 = A:, 2 = B:, 3 = C: ...
int _getdrive();
int _chdrive(int drive);                      // 0 on success, -1 when unmapped
char* _getcwd(char* buf, int size);           // "C:\DIR" (no trailing backslash but at a root "C:\")
char* _getdcwd(int drive, char* buf, int size);
int _chdir(const char* path);                 // 0 / -1; also makes the drive current when given
DWORD GetCurrentDirectory(DWORD size, char* buf);  // length written, or size needed
BOOL SetCurrentDirectory(const char* path);
DWORD GetFullPathName(const char* path, DWORD size, char* buf, char** filePart);
UINT GetDriveType(const char* root);          // DRIVE_NO_ROOT_DIR (1), DRIVE_REMOVABLE (2), DRIVE_FIXED (3)
DWORD GetLogicalDrives();                     // bit 0 = A:
enum : UINT { DRIVE_UNKNOWN = 0, DRIVE_NO_ROOT_DIR = 1, DRIVE_REMOVABLE = 2, DRIVE_FIXED = 3 };
// Module file name: the suite path of the running program ("C:\ULDRA\start\start").
DWORD GetModuleFileName(HINSTANCE module, char* buf, DWORD size);
