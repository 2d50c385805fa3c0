// Leaving the suite: the periodic backup of the estimate data and the user masters into
// LZH archives, and the power-off agreement of start.ini.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "progressbox/workprogress.h"
#include "plat/files.h"
#include "unlha32/archivenames.h"

// pirsel1.ini [SYSTEM] ﾊﾞｯｸｱｯﾌﾟINFO.
struct BackupInfo {
  std::string drive;     // its third character is the destination drive's letter
  int year = 0;          // 0: all data; else only the data files of that year
  int masters = 0;       // 1: also the user masters of the four trades
  int interval = 14;     // days; 0: never offered
  int systemFolder = 0;  // non-zero: the data archive goes into the system folder
};
BackupInfo ReadBackupInfo();

// The drive root the archives go to ("D:\"), or "" when the drive text is shorter than
// three characters (the archives then go into the system folder).
std::string BackupDestination(const BackupInfo& info);

// Today's local date as yyyymmdd.
int TodayYmd();
// Due when the interval is not 0 and no backup was made (bktime 0) or at least interval
// whole days lie between the last backup's date and today (both yyyymmdd).
bool IsBackupDue(const BackupInfo& info, int bktime, int today);

// The archiver loaded by name ("UNLHA32"), for one backup run.
class BackupArchiver {
 public:
  BackupArchiver();
  ~BackupArchiver();
  BackupArchiver(const BackupArchiver&) = delete;
  BackupArchiver& operator=(const BackupArchiver&) = delete;
  bool ok() const { return command_ != nullptr; }
  void SwitchModes();
  // Reports each member the archiver takes to `progress` under `what` until called with
  // nullptr (and when the archiver is let go).
  void Watch(WorkProgress* progress, const char* what);
  // Tells the watched work that the files are being listed (how many is not known yet);
  // true when it was stopped.
  bool Listing();
  // The archive at `archive` (a suite path, relative to the current folder when it has
  // no drive) is made anew by `commandLine`, which names it: the archiver writes under
  // "<archive>.tmp" and the result replaces the archive only when the command answered
  // 0, so that a failed backup never costs the previous one. 0 on success, else the
  // archiver's answer with its message in `message`. When `members` is given, they are what
  // the archive takes (the walk's list, handed over whole; `commandLine` names no files):
  // their names must be ones the archive can hold (else -1 before anything is written) and the new
  // archive must hold every one of them under its stored name, byte for byte: an archive
  // that lacks one is a failure (-1) and replaces nothing. The work watched (Watch) stopped
  // up to the moment the archive would replace the last one: -1, nothing replaced.
  int MakeArchive(HWND owner, const std::string& commandLine, const std::string& archive, size_t outputSize,
                  std::string& message, const std::vector<unlha::ArchiveFile>* members = nullptr);
  // What the last MakeArchive that failed or was stopped left (its temporary archive, what
  // the archiver wrote of it) is removed by `remover`, on its thread: the caller calls this
  // once it has let the data locks go. Otherwise it goes when the archiver is let go.
  void LetGoLeftBehind(plat::WritingsRemover& remover);

 private:
  HINSTANCE lib_ = nullptr;
  int (*command_)(HWND, const char*, char*, DWORD) = nullptr;
  int (*modeA_)(int) = nullptr;
  int (*modeB_)(int) = nullptr;
  // "a" of a walk's list (ArcAddListed).
  unlha::ArcAddListedFn listed_ = nullptr;
  std::string leftBehind_;  // the temporary archive of a MakeArchive that did not stand
  // The file the archiver's last "a" made (device, inode): 1 when it made one.
  int (*written_)(unsigned long long*, unsigned long long*) = nullptr;
  void (*setProgress_)(int (*)(void*, const char*, unsigned, unsigned, unsigned long long, unsigned long long),
                       void*) = nullptr;
  ArchiveProgress watch_;
};

// The name an archive is made under before it replaces the archive:
// "<archive>.<pid>-<start>.tmp", naming the launcher that makes it by its process id and
// start time, so that two launchers backing up at once never share one, and what a killed
// one left is known as its.
std::string ArchiveTempName(const std::string& archive);
// What a backup killed midway left in folder (a suite path): the temporary archives, and
// the archiver's hidden files under them, named for a launcher that no longer runs. Those
// of a running launcher and every other file stay. The number of files removed.
int RemoveDeadBackupTemps(const std::string& folder);
// The same at the launcher's start, in the system folder and the backup's destination.
void RemoveDeadBackupTempsAtStart();

// The data archive's name: "data1.lzh", or with a year setting
// "data<year><today yyyy><mm><dd>-1.lzh".
std::string DataArchiveName(const BackupInfo& info, int today);
// The archiver's command line for the data archive in folder `target` ("" or "X:\"): it
// names the archive, whose files are the walk's list (DataArchiveMembers, MakeArchive).
std::string DataArchiveCommand(const BackupInfo& info, int today, const std::string& target);
// Master archive n (1..4): "mstN.lzh" and its command line with folder `target` (its files
// MasterArchiveMembers).
std::string MasterArchiveName(int n);
std::string MasterArchiveCommand(int n, const std::string& target);

// What the data archive must hold, with their stored names ("data\見積\25003.dt1"): every
// file of the system folder's data\ and its sub-folders that the command takes (with a
// year setting, those whose names begin with the year's two digits in data\ and in its
// estimate, invoice and ledger folders, not deeper), and the same of the
// estimates' folder DATA\, which the suite names as the same folder.
// `tick`, when given, is told as the walk goes; true from it stops the walk (*stopped set,
// nothing listed).
std::vector<unlha::ArchiveFile> DataArchiveMembers(const BackupInfo& info, const std::function<bool()>& tick = {},
                                                   bool* stopped = nullptr);
// Master archive n's members: the files of master\<trade>\1\.
std::vector<unlha::ArchiveFile> MasterArchiveMembers(int n);

// The data archive, made with the system folder as the current folder. 0 on success.
int BackupData(BackupArchiver& arc, HWND owner, const BackupInfo& info, std::string& message);
// The four master archives in order; the first failure stops the series. 0 on success.
int BackupMasters(BackupArchiver& arc, HWND owner, const BackupInfo& info, std::string& message);

// The whole periodic backup of 積算終了: the due test, the question, the archives, BKTIME.
// 0 when nothing was due, the user declined or stopped it (said; the archives and BKTIME
// stay as they were), 1 when the backup was made, -1 when it failed (reported to the user;
// BKTIME stays). beginWork, when given, is called once the question was answered はい and
// gives what shows the work's progress for its time.
using BeginWork = std::function<std::unique_ptr<WorkProgress>(const char* what)>;
int PeriodicBackup(HWND owner, const BeginWork& beginWork = {});

// start.ini in the current folder, [HISTORY] SHUTDOWN: 1 once the user agreed to the
// power-off notice.
int GetShutdownIni();
void SetShutdownIni(int value);

// The two questions of leaving with power-off: 149 "終了" (IDOK = はい) and, until the
// user has agreed once, the notice 132 "電源切断について" (IDOK = 了解, agreed = its box).
class LeaveDialogs {
 public:
  virtual ~LeaveDialogs() = default;
  virtual int AskPowerOff() = 0;
  virtual int PowerOffNotice(int* agreed) = 0;
};
// True when the user chose to power the computer off (powerOffFlag 1, はい, and the
// notice agreed now or earlier; a new agreement is stored in SHUTDOWN).
bool ChoosePowerOff(int powerOffFlag, LeaveDialogs& dialogs);
// Asks the session to power off; a refusal is shown ("電源を切断できませんでした。").
void PowerOffComputer(HWND owner);
