// Private to the staged replace (plat/stagedreplace.h): what its parts share. Not a public
// header.
//
// The staged replace is made of five files:
//   stagedreplace.cpp  the swap itself: Begin, Stage, Commit; the folders of copies beside the
//                      targets and the renames fenced against links. Runs when a program saves.
//   stagedjournal.cpp  the journal of a swap and the user's list of swaps under way, and the
//                      staging folder's lock: written by a swap, read back by a put-back.
//   stagedputback.cpp  the put-back of a swap cut short. RecoverInterruptedSwaps runs at
//                      every program's start, before it reads anything; Begin() puts back
//                      its own staging folder; a swap whose step failed puts itself back.
//   stagedcleanup.cpp  the cleanup after a swap stood: its thread, and the sweep of the
//                      folders it set aside (".gone-XXXXXX") that a program left behind.
//   stagedcommon.cpp   paths reached without links, the names and marks of our folders, the
//                      tests' kill points.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fsutil.h"

namespace plat::detail::staged {

// ---- The test build's hooks (plat/hooks.h) -------------------------------------------------
// A point of a swap or of a put-back (also one a swap makes of itself when a step fails);
// name says what has just been done there.
void KillPoint(const char* name);
inline const plat::hook::StagedHooks* StagedHooks() { return plat::hook::Hooks(plat::hook::g_staged); }
inline bool SwapKillArmed() {
  const plat::hook::StagedHooks* h = StagedHooks();
  return h && h->swapKillArmed && h->swapKillArmed();
}
// How many cleanups left to their own threads have not yet removed their staging folders.
int CleanupsRunning();

// ---- Names -----------------------------------------------------------------------------------
inline constexpr char kJournalName[] = "journal";
inline constexpr char kJournalHead[] = "STAGED-REPLACE 2\n";
// The head of the journals written before they had an end line: one cut after a whole line
// cannot be told from a whole one, so such a journal is refused and left as it is.
inline constexpr char kJournalHeadWithoutEnd[] = "STAGED-REPLACE 1\n";
inline constexpr char kNearPrefix[] = ".staged-";
inline constexpr size_t kNearRandom = 6;
// The file inside a folder of copies that says whose it is.
inline constexpr char kNearMark[] = ".staged-owner";
inline constexpr char kNearMarkHead[] = "STAGED-REPLACE NEAR\n";
// The first line of a swap's entry on the user's list, which says its format: entries of
// earlier formats have none (their first line is the staging folder), the earliest name no
// lock file, those before format 3 note no copy the swap put in place, and those before
// format 4 no old file it moved aside.
inline constexpr char kEntryHead[] = "SWAP-ENTRY ";
inline constexpr int kEntryFormat = 4;
// What follows an entry's name (and six random letters and digits) once its swap stood and
// only its folder of copies is left to remove (SwapEntry::SetAside).
inline constexpr char kEntryStoodInfix[] = ".stood-";
// The head of a line of a swap's entry on the user's list that names a lock file.
inline constexpr char kEntryLock[] = "lock ";
// The head of a line of a swap's entry that notes a copy it puts in place at a target, by its
// identity (MadeName): a put-back takes back from a target only a file noted so.
inline constexpr char kEntryPlaced[] = "placed ";
// The head of a line of a swap's entry that notes an old file it moves aside: its number in
// the holding folder and the target it comes from ("held 3 /home/u/DATA/a.grp", '%' and a
// line break in the path written "%25" and "%0A"). A put-back moves a held file back only to
// the target noted for it, whatever a journal says.
inline constexpr char kEntryHeld[] = "held ";
// The folder, inside the folder a swap works in, that holds the old files moved aside.
inline constexpr char kHoldName[] = "hold";
// The folder, inside the folder a swap works in, that names the folders it made for targets.
inline constexpr char kMadeFolder[] = ".made";

// ---- Host paths ------------------------------------------------------------------------------
inline std::string HostJoin(const std::string& dir, const std::string& name) {
  return (dir == "/" ? std::string() : dir) + "/" + name;
}

inline bool HostExists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

// True when inner is outer or lies below it, by their names.
inline bool HostWithin(const std::string& inner, const std::string& outer) {
  if (inner == outer) return true;
  std::string o = outer == "/" ? outer : outer + "/";
  return inner.compare(0, o.size(), o) == 0;
}

// Journals and the list of swaps hold paths whose folders are written resolved: the nearest
// existing folder above the last name goes through realpath, the names below it stay as
// they are. Read back, every folder on such a path must be reached without a link, so that
// a link put in later cannot lead a step out of the folder it names.
std::string ResolvedHost(const std::string& host);

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      Reset();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Opens a host folder name by name from "/", never following a link, the user's own neither
// (OpenFolderBelow, OwnLinks::Refused: the swap's paths were resolved when it began, so a link
// met now was put in since): a link on the way fails (ELOOP), a missing name with ENOENT.
Fd OpenDirNoFollow(const std::string& dir);

// A path split into its folder, opened without links, and its last name.
struct At {
  Fd dir;
  std::string name;
};
bool OpenAt(const std::string& path, At& at);
inline bool LstatAt(const At& at, struct stat& st) {
  return fstatat(at.dir.get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}
// Whether every folder of path that exists is reached without a link (names below a missing
// folder cannot be links).
bool ReachedWithoutLinks(const std::string& path);
// Removes a folder tree below an open folder, never following a link. 0 or the errno. gone
// (when set) is told after each file or folder removed.
int RemoveTreeAt(int parent, const std::string& name, const std::function<void()>& gone = nullptr);
// How many files and folders RemoveTreeAt would remove (links are not followed).
size_t CountTreeAt(int parent, const std::string& name);

// The suite's own folders, resolved: those its drives map to, and its folder in the user's
// application data, where the work folder lies (a restore stages there). The root of the
// host is none of them.
std::vector<std::string> SuiteRoots();
// Below one of the suite's folders (not one of them itself), by names resolved without
// links.
bool InSuiteFolders(const std::string& path, const std::vector<std::string>& roots);

// ---- The names and marks of our folders ------------------------------------------------------
// Whether name is head followed by the random letters and digits of our names.
bool IsRandomNameAfter(const std::string& name, const std::string& head);
bool IsNearName(const std::string& name);
// Whether the open mark holds exactly want (or nothing at all, where emptyIsOurs: a mark cut
// short by a power cut).
bool MarkSays(int markFd, const std::string& want, bool emptyIsOurs = false);
// ".staged-" and six random letters and digits.
std::string RandomNearName();
// The removal of the folders of copies that set-aside entries (SwapEntry::SetAside) on the
// user's list name, their programs gone: each on the cleaner's thread, its entry held locked
// until the folder is gone and then removed. Called by a program's start.
void TakeUpStoodEntries(const std::string& list, const std::vector<std::string>& names);

// ---- Folders of copies beside the targets (stagedreplace.cpp) ---------------------------------
enum class Near { Absent, Ours, NotOurs };
// Whether the folder of copies at near belongs to the replace of stageHost.
Near CheckNear(const std::string& near, const std::string& stageHost);
enum class NearRemoved { Yes, Failed, HoldsOldFiles };
// Removes a folder of copies when it is ours, never while its holding folder still holds
// an old file (the journal that accounted for it is put back or says the swap stood first).
// progress (when set) is told how many of the things in the folder are gone of all of them,
// counted first: the old files of a whole data folder may lie there.
NearRemoved RemoveNear(const std::string& near, const std::string& stageHost, bool stood = false,
                       const std::function<void(size_t done, size_t total)>& progress = nullptr);
// Whether the folder of copies at near holds no old file (absent counts as empty).
bool NearHoldEmpty(const std::string& near);

// ---- What a folder passes on to what is made in it (stagedreplace.cpp) -----------------------
// Its set-group bit and group, and the ACL it passes on ("" none): read once for a folder, given
// to each file the swap puts in it.
struct PassedOn {
  bool opened = false;  // the folder was reached (without a link)
  bool setGroup = false;
  gid_t group = 0;
  std::string acl;
  bool Any() const { return setGroup || !acl.empty(); }
};
// Reads it from a host folder reached without a link. False (opened false: the folder was
// not reached) when it could not be read.
bool ReadWhatAFolderPassesOn(const std::string& host, PassedOn& p);
// Gives it to a file or folder made away from the folder (host path). False with errno.
bool GiveWhatIsPassedOn(const std::string& made, const PassedOn& p);

// ---- The journal (stagedjournal.cpp) ---------------------------------------------------------
// One line per step, in the order taken: "D <dir>" a folder made for a target, "R <from>
// <to>" a rename, "N <dir>" a folder of copies beside the targets. Each path is written as
// "<length>:<bytes>" so that no byte of a name can break a line. The last line counts the
// steps: "E <count>" for a swap under way, "S <count>" in a folder of copies once its swap
// stood (what the folder holds is no longer needed). A journal without it, or with another
// count, was cut short and is refused.
struct Step {
  char kind = 'R';
  std::string from, to;
};
std::string JournalText(const std::vector<Step>& steps, bool stood = false);
// Whether a host path read back from one of our notes is whole: absolute, without "." or "..".
bool GetPathOk(const std::string& p);
// Reads a journal: "" and its steps (and whether its swap stood), else why it is refused.
std::string ParseJournal(const std::string& text, std::vector<Step>& steps, bool* stood = nullptr);
// Every step of a journal is checked before any is taken: "" when the journal passes, else
// why. stageMayBeGone: the journal is the one beside the targets, and the staging folder may
// have gone with its file system.
// where (when given) names the folder of copies that is not ours, or the link on the way to a
// target, that refused it.
std::string CheckJournal(const std::vector<Step>& steps, const std::string& stageHost, bool stageMayBeGone = false,
                         std::string* where = nullptr);
// Writes a small file of the swap's whole (replaced when complete). False when any of it
// failed; the old file, if any, is then unchanged.
bool WriteHostWhole(const std::string& host, const std::string& text);
// Reads a journal whole, not through a link. A file that is not the user's own is not read:
// *notOwn says so.
bool ReadHostFile(const std::string& host, std::string& out, bool* notOwn, size_t limit = 64u << 20);

// The folders a swap made for targets, named by their identity in the folder it works in.
std::string MadeName(const struct stat& st);
// The identities (MadeName) of the copies a swap puts in place at its targets, as its entry on
// the user's list notes them before its journal is written. known is false where nothing
// notes them (an entry of an earlier format, or none): then no file at a target is known to be
// the swap's.
struct Placed {
  bool known = false;
  std::vector<std::string> ids;  // sorted
  bool Has(const struct stat& st) const;
  // The targets of the old files the swap moves aside, by their number (held[0] is number 1),
  // as its entry notes them from format 4 on; heldKnown is false where nothing notes them.
  bool heldKnown = false;
  std::vector<std::string> held;
};
// Why the old file held under heldName may not go back to target, in the user's words: its
// name or the swap's entry says it came from another target. "" when it may.
std::string NotHeldFrom(const std::string& heldName, const std::string& target, const Placed& placed);
bool NoteMade(const std::string& work, const std::string& dir, const std::string& placedAt);
bool WasMade(const std::vector<std::string>& areas, const struct stat& st);

// The name an old file moved aside is held under, and the path a held name says it came from.
std::string HeldName(int n, const std::string& from);
std::string HeldFrom(const std::string& name);

// ---- The user's list of swaps under way (stagedjournal.cpp) ----------------------------------
std::string SwapListHost();
std::string EntryName(const std::string& stageHost);
std::string EntryPath(const std::string& list, const std::string& stageHost);
// Whether fd is still the file at path (an entry removed and made anew is another file).
bool SameEntry(int fd, const std::string& path);
// Whether the folder (device and inode) is the folder of copies of a swap on the user's list:
// one under way, or one that stood and waits for its removal.
bool ListedAsFolderOfCopies(uint64_t device, uint64_t inode);

// What an entry says of its swap: the staging folder, the folder of copies ("" when none) and
// the lock files (host paths, in the order they are taken) that protect the swap's files.
struct EntryLock {
  std::string host;
  std::string shown;  // the suite path the programs name it by, for the user ("" when not known)
};
struct EntryText {
  int format = kEntryFormat;  // 1: an entry of an earlier format, without a line of its format
  std::string stage, near;
  std::vector<EntryLock> locks;
  Placed placed;  // known from format 3 on, its held files from format 4 on
};
std::string EntryTextOf(const EntryText& e);
// Reads an entry. False when it is none of ours.
bool ReadEntry(int fd, EntryText& e);

// The entry of one running swap, held locked while the swap runs.
class SwapEntry {
 public:
  SwapEntry(const std::string& stageHost, const std::vector<EntryLock>& locks);
  // Names the folder of copies before it is made, so that a start after a kill finds it.
  bool SetNear(const std::string& near);
  // Notes the copies the swap puts in place, before its journal names them (synced). False
  // when the entry is not on the list or could not be written: the swap must not go on.
  bool SetPlaced(const Placed& placed);
  // The swap stood and only its folder of copies is left to remove: the entry moves to a name
  // of its own (kEntryStoodInfix), so that the next swap through the staging folder, which
  // writes its entry at the name, cannot take its place while the removal runs and leave the
  // folder named by no entry. False when it stays where it is.
  bool SetAside();
  ~SwapEntry();
  SwapEntry(const SwapEntry&) = delete;
  SwapEntry& operator=(const SwapEntry&) = delete;

 private:
  EntryText text_;
  std::string journal_, path_;
  int fd_ = -1;
};

// The lock of a staging folder, held by a replace from Begin to its end and by every put-back
// of its journal. The descriptor, or -1.
int TakeStagingLock(const std::string& stageHost, bool wait);

// ---- The put-back (stagedputback.cpp) --------------------------------------------------------
// Unaccounted: a folder of copies holds old files in its holding folder that no journal
// (whole and checked) accounts for; it stays as it is.
enum class PutBack { Done, Unreadable, Refused, NotUndone, NotRemoved, Unaccounted };
// Puts back the steps taken of a checked journal whose file holds journaled, then removes
// the journal. named: the folders of copies the swap's entry names (one of them gone was taken
// away by another hand: nothing of it is counted as back). *reason (when given) says what
// stood in the way, in the user's words.
// placed: the copies the swap put in place, as its entry notes them; a rename that put a copy
// at a target is undone only for a file noted there, anything else at a target stays where it
// is and the put-back fails on it before anything is moved.
PutBack PutBackSteps(const std::vector<Step>& steps, const std::vector<Step>& journaled, const std::string& stageHost,
                     const Placed& placed, std::string* failed, const std::vector<std::string>& named = {},
                     std::string* reason = nullptr);
// Settles what a swap of the staging folder left when it was cut short. Called with the
// staging folder's lock held; entry, when given, is the folder's entry on the list, opened
// and locked. *putBack tells whether a journal was put back.
PutBack Settle(const std::string& stageHost, Fd entry, std::string* failed, std::string* why, bool* putBack,
               std::string* reason = nullptr);
// Keeps a box's text for ShowPutBackNotices: a put-back never asks while it runs.
void QueueNotice(const std::string& sjisText);

// ---- The cleanup (stagedcleanup.cpp) ---------------------------------------------------------
// Takes up the folders set aside for the staging folder stageHost that no cleanup holds
// (their program ended first).
void SweepSetAside(const std::string& stageHost);
// Whether a folder set aside for the staging folder stageHost stands beside it.
bool AnySetAside(const std::string& stageHost);

}  // namespace plat::detail::staged
