// What the system save, the system restore and the periodic-backup restore share: the
// kinds of the 24 radio buttons, the volume header of split data archives, the context a
// saver or restorer runs in (owner window, drive text, the answerer of its questions) and
// the archiver calls.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "progressbox/workprogress.h"
#include "unlha32/archivenames.h"

struct SYSTEMTIME;
class DataSwap;

// The radio buttons of dialogs 128 and 1021.
enum : int {
  IDC_SYS_DRIVE = 2901,
  IDC_SYS_FREE = 1062,
  IDC_SYS_DATA = 11246,        // then 11247-11250 user, 11251-11254 standard,
  IDC_SYS_SYMBOLS = 11263,     // 11255-11258 external 1, 11259-11262 external 2,
  IDC_SYS_OTHERS_FIRST = 11264,  // 11264-11267 other masters of trades 1-4
  IDC_SYS_LAYOUTS = 11268,
  IDC_SYS_JISHA = 11269,
  IDC_SYS_UNDO = 1135,
};

enum class SysWhat { None, Data, Materials, Symbols, Others, Layouts, Jisha };
struct SysKind {
  SysWhat what = SysWhat::None;
  int cls = 0;    // materials: 1 user, 2 standard, 3 external 1, 4 external 2
  int trade = 0;  // materials and other masters: 1 電気 .. 4 建築
};
SysKind SysKindOf(int radio);
// The archive a radio's save writes ("data1.lzh", "mst11.lzh", "sonota1.lzh", "bmp.lzh",
// "layout.lzh"); "" for 自社情報.
std::string SysArchiveOf(int radio);
// The folder a radio's kind lives in (the save's source, the restore's target).
std::string SysFolderOf(int radio);

// The 16 bytes in front of each volume of a split data archive: the count of volumes and
// the local time of the save, as "%02d%4d%02d%02d%02d%02d%02d" without a terminator.
struct FdVolumeHeader {
  char count[2];
  char year[4];
  char month[2];
  char day[2];
  char hour[2];
  char minute[2];
  char second[2];
};
static_assert(sizeof(FdVolumeHeader) == 16, "the volume header is 16 bytes on the disk");
constexpr int64_t kFdVolumePiece = 1000000;
constexpr int kFdMaxVolumes = 99;
FdVolumeHeader MakeFdVolumeHeader(int count, const SYSTEMTIME& time);
// The count of a header's first two bytes (1..99) and its identification (bytes 2-15);
// 0 when the bytes are no header.
int ParseFdVolumeHeader(const void* bytes, size_t size, std::string* ident);
// The header of the volume file `path` (a suite path) as ParseFdVolumeHeader reads it; 0
// when the file cannot be read or holds no header.
int ReadFdVolumeHeader(const std::string& path, std::string* ident);
// Why a file of a save on the medium is not read: whoever had the medium in hand may have put
// a link or a FIFO at its name, and neither is followed or waited on. "" when it is a regular
// file (or cannot be opened for any other reason); else the text that names it.
std::string SysMediumFileRefusal(const std::string& path, const std::string& shown);

// Where a saver or restorer runs: the owner of its boxes, the drive text ("A:") and the
// answerer of every box it shows (MessageBox by default; tests answer in its place).
// A null caption carries the program's title.
struct SysContext {
  HWND owner = nullptr;
  std::string drive;
  std::function<int(const char* text, const char* caption, UINT type)> ask;
  // What shows the progress of a saver's or restorer's work once its question was answered
  // (the dialog's progress box); none: the work runs unseen.
  std::function<std::unique_ptr<WorkProgress>(const char* what)> beginWork;
  int Ask(const char* text, const char* caption, UINT type) const;
  int Ask(const std::string& text, const char* caption, UINT type) const { return Ask(text.c_str(), caption, type); }
};

// The archiver with `line`; 0 on success, else its text is shown (no caption of its own),
// but for a command the user stopped, which the caller says. *result takes the archiver's
// answer when given.
bool SysArc(const SysContext& c, const std::string& line, size_t outputSize, int* result = nullptr);
// The same for an "a" of the files a walk listed (`line`: switches and archive, no
// patterns): the archiver archives them from the list, walking nothing again.
bool SysArcListed(const SysContext& c, const std::string& line, const std::vector<unlha::ArchiveFile>& files,
                  size_t outputSize, int* result = nullptr);

// The work of one saver or restorer, from after its question until End (or its end): its
// progress shown through the context, the archiver's members reported with the text of
// Archiving. Stopped once the user stopped it.
class SysWork {
 public:
  SysWork(const SysContext& c, const char* what);
  ~SysWork() { End(); }
  SysWork(const SysWork&) = delete;
  SysWork& operator=(const SysWork&) = delete;
  void Archiving(const char* what);
  // A step of a copy: text, bytes done of total. True when stopped.
  bool Step(const char* text, int64_t done, int64_t total);
  // From here the work finishes what it began and can no longer be stopped.
  void Unstoppable(const char* text) {
    if (work_) work_->Unstoppable(text);
  }
  // That step is done and the work goes on, to be stopped again.
  void StoppableAgain() {
    if (work_) work_->StoppableAgain();
  }
  // The box kept painted while a step that cannot be stopped runs on another thread (the
  // bar at done of total when total is given).
  void KeepPainted(int64_t done = 0, int64_t total = 0) {
    if (work_) work_->KeepPainted(done, total);
  }
  bool Stopped() const { return stopped_ || (work_ && work_->Stopped()); }
  // Stopped, with a click on 中止 given up to now taken: the end of a step that ran a while
  // without looking (the archiver's end and the check of its archive) before what follows.
  bool StoppedNow() {
    if (work_ && work_->StoppedNow()) stopped_ = true;
    return Stopped();
  }
  // A last step that cannot be stopped, said by text, run beside the window thread while the
  // box stays painted. Whether it succeeded.
  bool RunUnstoppable(const char* text, const std::function<bool()>& step);
  // Stopped while it held the data locks, asked once they are let go: true when it stays
  // stopped, false when it was not stopped or the user took the stop back (the work does
  // again what it stopped).
  bool ConfirmStop() {
    if (!Stopped()) return false;
    if (work_ && !work_->ConfirmStop()) stopped_ = false;
    return Stopped();
  }
  WorkProgress* progress() const { return work_.get(); }
  void End();

 private:
  std::unique_ptr<WorkProgress> work_;
  ArchiveProgress watch_;
  bool stopped_ = false;
};

// The boxes of a command that holds the data locks, kept until it has let them go: nobody
// waits on a box. The command asks through ctx() while it holds them (only boxes that
// merely tell: each answers IDOK) and the boxes show, in order, at Show() or at the end of
// this object, which the command makes before the locks so that it ends after them.
class SysHeldBoxes {
 public:
  explicit SysHeldBoxes(const SysContext& c);
  ~SysHeldBoxes() { Show(); }
  SysHeldBoxes(const SysHeldBoxes&) = delete;
  SysHeldBoxes& operator=(const SysHeldBoxes&) = delete;
  const SysContext& ctx() const { return held_; }
  void Show();
  // The boxes kept so far are not shown (work the user takes up again after a stop).
  void Drop() { boxes_.clear(); }

 private:
  struct Box {
    std::string text, caption;
    bool captioned;
    UINT type;
  };
  const SysContext& c_;
  SysContext held_;
  std::vector<Box> boxes_;
};

// The process's current folder changed into `folder` for the life of the object and put
// back after it; a failed change either way says "システムエラー".
class SysFolderChange {
 public:
  SysFolderChange(const SysContext& c, const std::string& folder);
  ~SysFolderChange();
  bool ok() const { return ok_; }

 private:
  const SysContext& c_;
  std::string saved_;
  bool ok_ = false;
};

// The free bytes and per cent of a drive ("A:\\") as the save measures them: a removable
// drive holds what its medium holds, $ULDRA_MEDIUM_CAPACITY when that is set (the room
// rule of the disk-set library). 0 and 0 when the drive cannot be measured.
void SysFreeSize(const char* root, double* freeBytes, int* percent);


// Copies a file through a temporary file beside the target, renamed over it only when
// complete. False when any step failed or the work was stopped (the target is then as it
// was). work, when given, is told the bytes copied under `text`; `after`, when given, says
// what the work does once the copy stands, no longer to be stopped (otherwise the work
// may be stopped again after the copy).
bool SysCopyWhole(const std::string& from, const std::string& to, SysWork* work = nullptr, const char* text = "",
                  const char* after = nullptr);

// What one restore may take from its archive: the members whose paths, relative to `base`
// (the folder the archive is extracted into), name a file of one of the folders whose name
// matches that folder's pattern. A restore writes only what it clears, so these are the
// files it clears (the year restore's sheets aside, which it takes without clearing).
struct SysRestoreScope {
  struct Part {
    std::string folder;   // suite path
    std::string pattern;  // "*", "06*.*", "bikou.mst"
    bool below = false;   // in the folders below it too
  };
  std::string base;
  std::vector<Part> parts;
  // Files (suite paths) that are no data: a member of one of these names is taken as within
  // the scope and left where the extraction wrote it; the file is neither cleared nor written.
  std::vector<std::string> locks;
};
// What the save of a kind takes and the restore of that kind clears and takes back: one list
// for both, so that whatever a save took comes back whole. The save archives with "a -rx":
// each pattern takes its files in the kind's folder and in every folder below it, stored with
// their folders; a kind that does not reach below (the year's files) archives with "a -x" and
// takes each pattern's files in its own folder only. A pattern may name a folder below the
// kind's ("見積\06*.*"). The lock files the programs hold there are no data: the save leaves
// them out and the restore neither clears them nor writes a member of their name over them.
struct SysKindFiles {
  std::string folder;                 // suite path ending with a backslash; "" for no kind
  std::vector<std::string> patterns;  // names or wildcards, as the archiver takes them
  std::vector<std::string> locks;     // suite paths of the lock files inside the folder
  bool below = true;                  // the patterns take the files of the folders below too
  // The patterns blank-separated, for the archiver's command line.
  std::string Patterns() const;
  // The archiver's switches that leave the lock files out ("" when there are none).
  std::string LeftOut() const;
  // The archiver's switches of the kind's archive ("-rx" or "-x", then `more` and LeftOut).
  std::string Switches(const char* more = "") const;
  // The files the save takes now, stored by their paths relative to the folder: the one walk
  // of the folder, whose list is checked, archived (SysArcListed) and, for a restore, what it
  // clears. `work`, when given, is told as the walk goes, under `text` (the save's words when
  // none); *stopped (when given) says whether it stopped the walk, which then lists nothing.
  std::vector<unlha::ArchiveFile> Files(SysWork* work = nullptr, bool* stopped = nullptr,
                                        const char* text = nullptr) const;
  // What the restore of the kind clears and takes, its archive extracted in the folder.
  SysRestoreScope Scope() const;
};
// The list of a radio's kind ("" folder for 自社情報 and none).
SysKindFiles SysKindFilesOf(int radio);
// The year-wise data save's list: the files of the data folder and of its estimate, invoice and
// ledger folders whose names begin with the year's two digits (not those of deeper folders).
SysKindFiles SysYearFilesOf(int year);
// The files of a scope as they are now, as the walk of its folders met them: what its restore
// clears (lock files left out; a link among them refuses the restore).
std::vector<unlha::ArchiveFile> SysScopeFiles(const SysRestoreScope& scope);
// The same taken from a walk already made of the scope's base (`walked`, stored by their paths
// relative to the base, as SysKindFiles::Files lists them): nothing is looked at again.
std::vector<unlha::ArchiveFile> SysScopeFilesAmong(const std::vector<unlha::ArchiveFile>& walked,
                                                   const SysRestoreScope& scope);
// Extracts with `line` (an archiver command line naming the archive by an absolute path)
// into the staging folder of the work folder and swaps what came out in for `clear` (the
// files that go, as a walk of the target met them: SysScopeFiles) under `target` (each
// member's path is relative to it). With a scope
// (whose base is `target`), every file the archiver wrote there is checked against it before
// any is put in place: the check sees what is written, whatever the archive held when it
// was read before. 1 when the new files stand; 0 when the extraction failed (its text
// shown, nothing touched), a file lies outside the scope (the refusal of SysOutsideScope
// naming it, nothing touched) or the swap failed ("データの復元に失敗しました。", the old
// files back). Stopped (the archiver stopped, or work stopped before the swap):
// "データ復元を中止しました。", nothing touched.
// A swap of the data goes through `data`, whose locks the caller holds (DataSwap::Lock) and
// lets go before it says anything: c is then a context that keeps its boxes (SysHeldBoxes).
int SysStagedExtract(const SysContext& c, const std::string& line, const SysRestoreScope* scope,
                     const std::string& target, const std::vector<unlha::ArchiveFile>& clear, SysWork* work = nullptr,
                     DataSwap* data = nullptr);
// "" when every member of the archive (suite path) lies within the scope; otherwise the text
// that refuses the archive whole, naming its first member that does not (or saying that the
// archive cannot be read). A refusal before anything is done; what a restore puts in place
// is checked again where it was written (SysStagedExtract).
std::string SysOutsideScope(const std::string& archive, const SysRestoreScope& scope);

// "データ復元を中止しました。": a restore the user stopped, with nothing changed.
void SysSayRestoreStopped(const SysContext& c);
// The refusal of a restore while an earlier one's swap stands unsettled: the folder that holds
// what it left and what to do.
void SysSayRestoreUnsettled(const SysContext& c, const std::string& folder);
// The staging folder of restores inside the work folder.
std::string SysRestoreStaging();

// Held by a system save or restore for its whole work, alone among the programs of the
// user: the fixed names of the work folder (the data archive, the new safety copies, the
// staging folder) are then its own. Taken without waiting: while another save or restore
// works, Held() is false and the user has been told so. Once held, what a save or restore
// that was killed or ended midway left goes first (SysRemoveDeadTemps).
class SysWorkLock {
 public:
  explicit SysWorkLock(const SysContext& c);
  ~SysWorkLock();
  SysWorkLock(const SysWorkLock&) = delete;
  SysWorkLock& operator=(const SysWorkLock&) = delete;
  bool Held() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
// The lock file of SysWorkLock in the work folder.
std::string SysWorkLockFile();
// What a system save or restore that was killed or ended midway left of its own: the
// hidden temporary files of the archives it writes (".data1.lzh.tmp-XXXXXX" and the like)
// and a new safety copy not yet put in place, in the work folder and in the root of the
// drive (drive text, "" for none); and the safety copies no program keeps for 復元取消 any
// more (SysHoldSafetyCopies), such as those of a restore killed after its swap. For the
// holder of SysWorkLock. Nothing goes while a restore's staging folder stands (a swap
// unsettled: its new safety copy is the data as it was before it). Returns the number of
// files removed.
int SysRemoveDeadTemps(const std::string& drive);
// What a save or restore killed midway (inside its swap, too) left of its own in the work
// folder, removed at the program's start once no save or restore works: the work copy of a
// data archive ("data1.lzh", "<year>_data1.lzh") and, when the swap it left was put back, the
// staging folder and the new safety copy (SysRemoveDeadTemps). While a swap stands that cannot
// be put back, its staging folder and the new safety copy (the data as it was before that
// restore) stay. Nothing goes when the work folder lies in a folder of the data. Returns the
// number of work copies and temporaries removed. With `shown`, the work shows its progress
// through it when a restore left its staging folder (the put-back and the sweep take seconds).
int SysRemoveRestoreLeftovers(const SysContext* shown = nullptr);
// A program keeps the safety copies it made ("bk_" + archive in the work folder) for
// 復元取消 from the first one it put in place until SysReleaseSafetyCopies: meanwhile no
// clean-up of any program removes them.
void SysHoldSafetyCopies();
void SysReleaseSafetyCopies();
// The lock file the keepers of safety copies hold shared.
std::string SysSafetyLockFile();
