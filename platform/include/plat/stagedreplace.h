// Replacing a set of files or a folder tree so that either the old or the new state
// remains, never a mixture.
//
// The caller names a staging folder (never inside a target). A replace holds the folder's
// lock (in the user's state folder) from Begin() to its end, so a second replace through the
// same folder, in this program or another, waits in Begin() until the first has ended.
// Begin() first puts back a swap that was interrupted there (the program ended between two
// renames: its journal is still in the folder), then clears the folder. The
// caller asks for the staged path of each target (Stage, StageTree) and fills it by
// copies, AtomicFile writes or extraction; targets that are to disappear are named with
// Clear. Commit() checks (every staged file exists, every staged name lies inside the
// staging folder, no target is a drive root, lies inside another target or the staging
// folder, or is a folder where a file goes, the caller's hook answers yes) and only then swaps: the list of moves
// goes to a journal in the staging folder, each old target is renamed aside into a
// holding folder, each staged file or folder is renamed into place. Any failed rename
// puts the old state back. Removing the journal is the point after which the new state
// stands; the holding folder goes after it.
//
// When the staging folder lies on another file system than the targets, Commit() first
// copies the staged files into a folder beside the targets (".staged-XXXXXX", with a mark
// inside that names the staging folder), so that the swap is still made of renames only; a
// failed copy changes nothing. That folder holds the journal too, so that a swap cut short
// is still put back when the staging folder's file system is gone by the next start (cleared
// by a restart, taken away). Once the swap stands, that journal says so until the folder is
// gone. A folder of copies whose holding folder holds old files is removed only when a whole
// journal accounts for them (put back, or the swap stood); otherwise its holding folder is
// moved aside beside it (".staged-kept-XXXXXX", which nothing here ever removes), the old
// files in it named by their number and the path they came from, and the program that finds
// it tells the user in a box which files wait where; later replaces then go on. Targets may
// lie under several drive letters as long as they share one file system.
//
// The staging folder, the folders of copies and the user's list of swaps are the user's alone
// (0700, made so when the user's own was open to others): a journal in a folder another user
// owns or may write (by mode or ACL), or a journal that is not the user's own file, is never
// read, and Begin() refuses it. A staged name that is a link makes Commit() refuse. The folders
// of the swap are resolved when it begins; each rename then reaches them name by name without
// a link, so that one put in on the way while the swap runs fails the swap, which is put back.
//
// A swap also names its staging folder, its folder of copies before that is made, and the
// lock files that protect its targets (the data locks this program holds when the swap
// begins: plat/lockwait.h), in the user's list of swaps under way (in the user's state
// folder) while it runs, and holds a lock on that entry. A swap cut short (the program ended during its copies, between two
// renames, or before it had cleaned up) stays on the list: the next start of any suite
// program puts it back and removes its folder of copies (RecoverInterruptedSwaps), not only
// the next replace that uses the same staging folder. A swap still running in another
// program is left alone; every put-back of a journal holds the staging folder's lock.
//
// A journal or a list entry is read back as outside input: every step is checked before any
// is taken (each rename goes between the staging folder or a marked folder of copies and a
// target inside the suite's folders, each folder it removes was made for a target or is a
// marked folder of copies, and no folder on any path is reached through a link), and one that
// fails the check is refused whole and moves nothing. The suite's folders are those its
// drives map to and its folder in the user's application data (the work folder, where a
// restore stages). A journal ends with a line that counts its steps: one cut short is
// refused, and so is one of the earlier format, which had no such line.
//
// The class shows no message: Error() and FailedPath() say what went wrong, and the
// caller reports it in its own words. It keeps the list of moves, never file contents.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "plat/wintypes.h"

namespace plat {

namespace detail {
class CommitLookups;
namespace staged {
class SwapEntry;
class CommitBar;
}
}

class StagedReplace {
 public:
  // stagingFolder: a suite path. Nothing happens before Begin().
  explicit StagedReplace(const std::string& stagingFolder);
  // A replace that was not committed removes its staging folder (the targets were not
  // touched).
  ~StagedReplace();
  StagedReplace(const StagedReplace&) = delete;
  StagedReplace& operator=(const StagedReplace&) = delete;

  // Puts back an interrupted swap journaled in the staging folder, then empties the
  // folder (made when missing). False when either failed; nothing may be staged then.
  bool Begin();
  // Whether Begin() would find anything an earlier replace through the staging folder left:
  // the folder itself, a folder set aside from it for its cleanup, or its entry on the user's
  // list of swaps. Only looks: no lock taken, nothing changed. Without any of them Begin()
  // has nothing to put back or take up.
  bool AnythingLeft() const;

  // A target file (suite path) replaced or created by the swap. Returns the suite path
  // the caller fills. stagedName, when given, is the file's name relative to the staging
  // folder (for example an archive member); otherwise the class picks one. A name that
  // leaves the staging folder makes Commit() refuse; "" is returned for it.
  std::string Stage(const std::string& target, const std::string& stagedName = "");
  // A folder tree replaced whole: the staged folder (made here) that becomes target.
  std::string StageTree(const std::string& target, const std::string& stagedName = "");
  // A target file that is to be gone after the swap (absent ones are ignored).
  void Clear(const std::string& target);
  // Targets below `folder` (a suite path) are reached from it through its own folders only:
  // a link on the way below it, there when the swap begins or put in while it runs, makes
  // Commit() refuse, or put back what it did (FailedPath names the link where it can). Whoever
  // may write the folder (a data folder others share) chooses where a link leads.
  void SetNoLinksBelow(const std::string& folder) { fence_ = folder; }
  // Stages beside the targets when the staging folder lies on another file system than
  // `folder` (a suite path, the folder the targets lie in or below; the nearest one above it
  // that exists when it does not): Begin() makes the folder of copies there at once (".staged-
  // XXXXXX", the user's alone, marked and named on the user's list of swaps as the swap names
  // it), and Stage() and StageTree() name places in it. What the caller writes then lies
  // where the swap needs it, and Commit() copies none of it. A replace given up, failed or cut
  // short takes that folder away as it takes the folder of copies (a program's next start, or
  // the next Begin() of the staging folder, after a kill). Set before Begin(); on the same
  // file system it changes nothing.
  void SetStagingBeside(const std::string& folder) { beside_ = folder; }
  // A last check of the caller's before anything of the targets changes.
  void SetCheck(std::function<bool()> check) { check_ = std::move(check); }
  // Once the swap stands, the old files it moved aside and the staging folder go on a thread
  // of their own, after Commit() returned: removing a big folder's old files takes as long as
  // writing them. The staging folder is first renamed aside, beside itself
  // ("<name>.gone-XXXXXX", marked inside), and its lock let go: a replace through it (here or
  // in another program) begins at once. The program's end does not wait for the thread; a
  // folder set aside that its program left is taken up by the next Begin() of the staging
  // folder. Off unless set; never with the staging folder on another file system than the
  // targets (the old files then wait beside them). A replace given up (Abandon(), or one that
  // failed its check or was not committed) leaves what it staged the same way: the caller,
  // holding the data's locks, does not wait for its removal. What it staged beside the targets
  // (SetStagingBeside) goes on a cleaner's thread too, its entry on the user's list of swaps
  // held until the folder is gone: a program that ends first leaves both to the next start.
  void SetCleanupAfterwards(bool later) { cleanupAfterwards_ = later; }
  // Told how far Commit() is (done of total, from 0 to all of it), on the thread that
  // commits: through its checks of the staged files, each pass over them in its turn, and
  // after each of its renames; a swap of many files takes seconds, and so do its checks.
  // Begin() tells it too while it clears the staging folder (things removed of all of them).
  void SetProgress(std::function<void(size_t done, size_t total)> progress) { progress_ = std::move(progress); }

  // The staged path given for target so far ("" when none).
  std::string StagedPathOf(const std::string& target) const;

  // Checks and swaps. True when every target holds its new state; false when they all
  // hold their old one (Error and FailedPath say why).
  bool Commit();

  // Removes the staging folder without touching any target.
  void Abandon();

  const std::string& Error() const { return error_; }
  const std::string& FailedPath() const { return failedPath_; }
  const std::string& StagingFolder() const { return staging_; }
  // After Begin() failed on a swap cut short that it could not put back: the folder (suite
  // path) that holds its journal or the old files it moved aside, left as they are; "" when
  // Begin() failed for another reason or did not fail. Each Begin() tries the put-back again;
  // once the folder is taken away (by hand, after its files were looked at), Begin() goes on.
  // After Commit() failed and could not put back what its swap had done (a link put on the
  // way meanwhile): the folder that holds its journal and the old files; the targets stand
  // half swapped until the next start or Begin() puts them back.
  const std::string& LeftOver() const { return leftOver_; }
  // Milliseconds the last swap took from its journal to its last rename.
  double SwapMilliseconds() const { return swapMs_; }

 private:
  struct Entry {
    std::string target;   // suite path
    std::string staged;   // suite path inside the staging folder ("" for a cleared file)
    bool tree = false;
    bool badName = false;
  };
  bool Fail(const std::string& error, const std::string& path);
  // Adds an entry; the last one for a target is the one StagedPathOf gives.
  void Add(Entry e);
  void ReleaseLock();
  bool CheckStaged(detail::CommitLookups& look, detail::staged::CommitBar& bar);
  bool Swap(detail::CommitLookups& look, detail::staged::CommitBar& bar);
  void CleanUpAfterwards();
  // Renames the staging folder aside for a cleaner's thread and lets its lock go; false when
  // it stays where it is.
  bool SetAsideForCleanup();

  // Makes the folder of copies Begin() stages in (SetStagingBeside); false after Fail().
  bool BeginBeside(const std::string& stageHost);
  // Takes the folder Begin() staged in beside the targets away, with its entry on the list.
  void DropBeside();
  // The same on a cleaner's thread, which holds the entry until the folder is gone.
  void LeaveBesideToCleanup();

  std::string staging_;
  std::string fence_;  // SetNoLinksBelow
  std::string beside_;  // SetStagingBeside
  // The folder of copies it stages in beside the targets ("" when none): its host path, its
  // suite path, its file system, the staging folder its mark names, and its entry on the
  // user's list of swaps, held from Begin() on.
  std::string near_, nearSuite_, nearStage_;
  unsigned long long nearDev_ = 0;
  std::unique_ptr<detail::staged::SwapEntry> nearEntry_;
  // The folder of copies of a swap that stood, left to CleanUpAfterwards with the swap's entry.
  struct NearStood {
    std::string near, stageHost;
    std::shared_ptr<detail::staged::SwapEntry> entry;
  };
  std::optional<NearStood> nearStood_;
  std::vector<Entry> entries_;
  // The last entry of each target, by its path with ASCII letters folded (as the suite
  // compares names): a conversion stages tens of thousands of files one by one.
  std::unordered_map<std::string, size_t> entryOf_;
  std::function<bool()> check_;
  std::function<void(size_t, size_t)> progress_;
  std::string error_, failedPath_, leftOver_;
  std::unordered_set<std::string> madeFolders_;  // folders of the staging folder made so far, folded
  int counter_ = 0;
  double swapMs_ = 0;
  bool begun_ = false;
  bool done_ = false;
  bool cleanupAfterwards_ = false;
  bool cleanupDeferred_ = false;  // the swap stood and left its old files to CleanUpAfterwards
  int lock_ = -1;  // the staging folder's lock, held from Begin() to the end
};

// Puts back every swap of the user's list whose program ended in the middle of it and
// removes the folders of copies such swaps left; called at the start of every program
// (AppMain), on the window thread, before the program reads anything. Returns how many
// journals were put back. With no swap cut short it reads one folder and nothing else. A swap
// whose entry a living program holds is running, not cut short: it is passed over without a
// word. Before a put-back it takes the data's lock files beside the files the swap's entry
// names (an entry that names none, from an earlier version: those of the data folders its
// files lie in; one that names another file is refused with a box), in their order, with
// the wait of every lock of the data (quietly for a few seconds, then a box, holding none of
// them meanwhile); it holds them until that swap is settled. A journal that cannot be read, is
// refused or cannot be put back stays, with its entry, for the next start and for the next
// replace on its staging folder; a box says so (ShowPutBackNotices) and the standard error why.
// A journal goes only once every file it names is back in its place.
// *left (when given) says whether a put-back was left for later (the user would not wait for
// its locks, or a lock file could not be opened or locked, said in a box): the files of that
// swap stand half swapped, and a program that starts goes no further (it ends).
// view (when given) shows the put-back: Begin() once a swap cut short is found, before its
// locks are taken, and Step() while it waits for them and after each step of the put-back.
class PutBackView {
 public:
  virtual ~PutBackView() = default;
  virtual void Begin() = 0;
  // done of total steps (total 0: not known); called often, also while nothing moves.
  virtual void Step(size_t done, size_t total) = 0;
};
int RecoverInterruptedSwaps(bool* left = nullptr, PutBackView* view = nullptr);

// A folder or a file made away from where it will stand (staged, then renamed into place)
// given what one made in the folder `parentHost` would have had from it, which may be a folder
// the user shares with an office: the parent's group where it has the set-group bit (and that
// bit, for a folder), and the ACL it passes on to what is made in it: a folder's own and the
// one it passes on; a file's own, masked by the file's mode as a file made with that mode is.
// Both host paths; the parent is reached without a link. False with errno when it cannot be
// given. The swap does it for the folders it makes for targets and the files it puts in
// place; a caller that stages a folder tree does it for what lies below the tree's top.
bool GiveWhatTheParentPassesOn(const std::string& madeHost, const std::string& parentHost);
// Whether a folder (host path) passes anything on to what is made in it: a set-group bit or
// an ACL.
bool FolderPassesOn(const std::string& folderHost);
// What the put-backs of this program have to tell the user is said in boxes, never while a
// put-back runs (it holds the data's locks, and Begin() may run beside the window thread):
// a swap that could not be put back (what stands in the way, where the old files wait, that a
// later start tries again), an entry that names a lock file that is not the data's (nothing
// is then taken, made or moved), old files kept that no journal accounts for. They are shown
// here, owned by owner, when called on the window thread (the thread of the start's put-back)
// while this program holds no lock of the data; otherwise they wait for the next call.
// RecoverInterruptedSwaps calls it at its end, the swap of the data once its locks are let go.
void ShowPutBackNotices(HWND owner);
// Waits until every cleanup this program's replaces left to a thread of their own is done
// (the folders they set aside are gone). The program's end does not wait for them.
void FinishStagedCleanups();
// The staging folder for a replace of target (a suite path, a file or a folder): one of the
// user's own in the suite's work folder, one for each target, ending in a backslash. Nothing
// is staged beside a target: a folder the user shares or a drive the user chose gets no
// folder of the suite's but the folder of copies of a swap onto another file system (see
// above; a replace that asks for it stages there from its Begin(): SetStagingBeside), and no
// folder's mode is changed. Beside the target ("<target>~STAGE\") only where the user has no
// application-data folder.
std::string StagingFolderFor(const std::string& target);

}  // namespace plat
