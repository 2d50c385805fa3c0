// One conversion run of the data converter: the folders of the source and the target
// installation, the staging of everything the run replaces, the status line and the list
// of what could not be converted.
//
// Nothing of the target changes while the run works: the data holders and the layout
// folder are built as trees in a staging folder of the user's work folder (StagingFolderFor;
// beside the data, in a folder of the user's alone, when the work folder lies on another
// file system: plat::StagedReplace::SetStagingBeside), every other file the run writes (files
// of the data folder itself, masters, the settings files) is staged there too, and the whole
// set is swapped in by renames only when the run reached its end. A run that stops leaves
// the target as it was; what it staged, and the old files a swap moved aside, go on a
// cleanup thread of their own: the data locks are let go without waiting for it.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "plat/wintypes.h"

class DataSwap;
class WorkProgress;
namespace plat {
class CopyQueue;
class HeldFolder;
}

// Who shows a run: the status line, to which the run hands each text it shows, and the long
// work that shows its progress and may stop it (none: the run goes unseen to its end). The run
// reports to it at least at every file it writes or removes, and once it is stopped, the run
// stops as after a file error, leaving the target as it was.
struct ConvStatus {
  ConvStatus() = default;
  ConvStatus(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<std::is_invocable_v<F, const std::string&>>>
  ConvStatus(F f) : line(std::move(f)) {}
  ConvStatus(std::function<void(const std::string&)> l, WorkProgress* w) : line(std::move(l)), work(w) {}
  std::function<void(const std::string&)> line;
  WorkProgress* work = nullptr;
};

// What a converter answers: the run reached its end (1), stopped with the target as it was
// (0), or was stopped by the user, who then took the stop back (kConvAgain): the target is as it
// was and the run starts again.
enum : int { kConvAgain = 2 };

// The folders of a run, each a prefix that ends with a backslash as the suite writes them.
struct ConvFolders {
  HWND owner = nullptr;
  std::string srcData, srcLayout, srcMaster;
  std::string dstData, dstLayout, dstSystem;
};

// What a finished run leaves for the dialog: the entries that could not be converted, what
// the run left as it was on purpose and, after a run that stopped, why it stopped (the
// user's words) and the system's own account of it (for the log only).
struct ConvReport {
  std::vector<std::string> failures;
  std::vector<std::string> notes;
  std::string stopped;
  std::string detail;
  bool stoppedByUser = false;  // 中止: no file of the target is touched, the log neither
};

class ConvRun {
 public:
  // target and source: the installation folders (holding pirsel1.ini), ending with "\".
  ConvRun(HWND owner, ConvStatus status, std::string target, std::string source, ConvReport* report = nullptr);
  ~ConvRun();
  ConvRun(const ConvRun&) = delete;
  ConvRun& operator=(const ConvRun&) = delete;

  // Checks both settings files and reads the folders (skeleton steps 1 to 5). srcMissing
  // is the version's text for a source without pirsel1.ini. False after the message.
  bool Open(const char* srcMissing);
  // Starts the staging: false (the run stopped) when the staging folder cannot be made.
  bool BeginStaging();
  // Swaps everything staged in. True when the target holds the new state; otherwise the
  // run stopped, the target is unchanged and Stopped() says why.
  bool Commit();
  // The run's end for the dialog: shows the stop message and gives 0 after a stop,
  // otherwise 1.
  int Finish();

  ConvFolders f;
  const std::string& target() const { return target_; }
  const std::string& source() const { return source_; }

  // A step's text on the status line and in the progress.
  void Status(const std::string& text);
  // A report of progress, made as the run goes on to its next file: false once the user
  // stopped the run, which then stops.
  bool Going();

  // Where the run writes a target file: its place in the staging folder. A target inside
  // a staged tree maps into the tree; any other is staged on its own.
  std::string Out(const std::string& targetPath);
  // Opens a target file (through Out) for writing. A file directly in a staged tree is
  // opened by the spelling the run first gave its name there, without a listing of the
  // folder: the tree started empty and only the run fills it, so the run knows every name
  // in it. Everything the run writes into a staged tree goes through OpenOut or Copy.
  FILE* OpenOut(const std::string& targetPath, const char* mode);
  // A folder of the target replaced whole (starts empty) by the swap.
  bool StageTree(const std::string& targetFolder);
  // A file of the target that is gone after the swap.
  void Remove(const std::string& targetPath);
  // Every file below a target folder (ending with "\\"), as Remove does.
  void ClearFilesBelow(const std::string& folder);

  // An entry that could not be converted: the run goes on, the end message counts it and
  // morvel.log lists it.
  void Skip(const std::string& entry);
  // Something the run left as it was on purpose: morvel.log lists it, the end message does
  // not count it.
  void Note(const std::string& entry);
  // A source file that exists and cannot be opened or read: skipped as "<path> (読めません)",
  // once however often the run comes to it.
  void SkipUnreadable(const std::string& sourcePath);
  // A file error that stops the run; the first reason counts. Always false.
  bool Stop(const std::string& reason);
  bool stopped() const { return !stopReason_.empty(); }
  const std::string& stopReason() const { return stopReason_; }
  const std::vector<std::string>& failures() const { return failures_; }

  // Copies a source file to a target file (through Out). A source that does not exist is
  // passed over; one that exists and cannot be opened is skipped and counted; a read error
  // during the copy or a failed write stops the run. A copy of the same source to the same target is made once.
  // fromHost, when given, is the source's host path as a listing of its folder spelled it
  // (plat::ListNames), so that the source is not looked up again.
  bool Copy(const std::string& from, const std::string& toTarget, const std::string& fromHost = "");
  // The same from a file below a held folder (the old data), opened from it by name: a link
  // or an odd file at its name is skipped and counted as such, never followed or waited on.
  bool Copy(plat::HeldFolder& held, const std::string& from, const std::string& toTarget);
  // A batch of copies from held folders (a walked folder's files): between BeginCopies and
  // EndCopies, Copy from a held folder opens the source, names the copy and hands it to a few
  // threads that make it while the run goes on to the next file. EndCopies waits for every copy
  // of the batch and is false when the run stopped: a copy that failed stops it as Copy would
  // have, the first of them in the order they were handed in, and the report is as it stood
  // then. Nothing may read a copy of the batch before EndCopies; Commit and Finish end a batch
  // left open.
  void BeginCopies();
  bool EndCopies();
  // A batch for the time of a scope: every loop that copies the files a listing or a walk of
  // the old installation found, of every version, hands them in through one. End() ends it
  // as EndCopies does; a scope left early (the run stopped) ends it all the same.
  class Copies {
   public:
    explicit Copies(ConvRun& run) : run_(run) { run_.BeginCopies(); }
    ~Copies() { run_.EndCopies(); }
    Copies(const Copies&) = delete;
    Copies& operator=(const Copies&) = delete;
    bool End() { return run_.EndCopies(); }

   private:
    ConvRun& run_;
  };
  // A walk of `held` (a folder of the old installation) reports to the run every few hundred
  // names as the run's files do, and a stop ends it: the data folder of a big office is a
  // hundred thousand names. Every folder the run holds is told so.
  void TellWalks(plat::HeldFolder& held);
  // A source entry that is a link or neither a file nor a folder: skipped as
  // "<path> (リンクのため変換しません)" or "<path> (通常のファイルではありません)", once.
  // A used drawer record without a stem (it names no estimate files), left out: "<drawer>
  // <customer> の見積 No.<number>（<見積No>） (名前がないため変換しません)".
  void SkipUnnamedRecord(const std::string& drawer, const std::string& customer, int number,
                         const std::string& mituNo, bool invoice);
  void SkipLink(const std::string& sourcePath);
  void SkipOdd(const std::string& sourcePath);

  // The old installation's files. Each is reached from the folder the source's settings name
  // for it (data, layouts, masters) or from the installation folder, each held open for the
  // run: whoever may write those folders may put a link or a FIFO at any name in them, and
  // none below them is followed or opened (a link on the way the user alone made is, as the
  // user named it). What is refused is named in the report once, as SkipLink and SkipOdd say.
  //
  // A source file opened for reading in binary mode; nullptr with errno ENOENT or ENOTDIR
  // when it is not there, ELOOP or EINVAL after a refusal the report names, else the error
  // of a file that cannot be read (the caller counts it).
  FILE* OpenSource(const std::string& path);
  enum class SourceRead { Done, Missing, Refused };
  // A whole source file as a text stream reads it. Refused covers a file that cannot be
  // read, counted as SkipUnreadable does, and a refusal the report names.
  SourceRead ReadSourceText(const std::string& path, std::string& text);
  // The names of the regular files in a source folder that a pattern ("<folder>\<wildcard>")
  // takes, in the folder's name order. A link or an odd file the pattern takes is named in the
  // report, a name that cannot become a target name too ("(名前が使えません)"). The data's
  // lock files are no data and never listed.
  std::vector<std::string> ListSource(const std::string& pattern);
  // A private copy of a source file, in the run's staging folder, for a reader that takes a
  // path (the settings reader); "" when there is none, the refusal or failure named.
  std::string PrivateCopyOf(const std::string& sourcePath);

 private:
  std::string target_, source_;
  ConvStatus status_;
  ConvReport* report_;
  std::unique_ptr<DataSwap> swap_;
  // The batch of copies, if one is open (after swap_: its copies end before the staging goes),
  // and what each copy handed to it was: its source and target, and how long the report's
  // lists were then.
  std::unique_ptr<plat::CopyQueue> copies_;
  struct Queued {
    std::string from, toTarget;
    size_t failures = 0, notes = 0;
  };
  std::vector<Queued> queued_;
  bool lockSaid_ = false;  // the run stopped on a data lock, which said so
  bool userStop_ = false;  // 中止 stopped it
  long long done_ = 0;     // files written or removed so far
  struct StagedTree {
    std::string target, staged, host;  // target folder, staged folder, its host path
    // The folder it replaces, when there was one: its mode bits, group and ACLs (as the file
    // system keeps them, "" none), which the new one takes (a data folder shared with the
    // office's group, or with a colleague by an ACL, stays shared).
    bool replaces = false;
    unsigned mode = 0;
    unsigned group = 0;
    std::string aclAccess, aclDefault;
    std::unordered_map<std::string, std::string> names;  // folded name: its spelling on disk
  };
  // The staged tree that holds targetPath directly (no sub-folder), and the file's name.
  StagedTree* TreeOf(const std::string& targetPath, std::string* name);

  // The host folder of a folder of the staging (ending with "\"), looked up once and made when
  // missing: only the run makes folders there.
  std::string StagingFolderHost(const std::string& folder);

  bool Copy(plat::HeldFolder* held, const std::string& from, const std::string& toTarget, const std::string& fromHost);
  // A source that could not be opened: a link on its way (link), an odd file (errno EINVAL)
  // or one that cannot be read.
  void SkipRefused(const std::string& sourcePath, const std::string& link);

  // The source folder held open for a path below it (nullptr: the path lies in none), and
  // the folder (ending with "\\").
  plat::HeldFolder* SourceFolderOf(const std::string& path, std::string* folder = nullptr);
  struct SourceRoot {
    std::string folder;
    std::unique_ptr<plat::HeldFolder> held;
  };
  std::vector<SourceRoot> sourceRoots_;

  std::vector<StagedTree> trees_;
  std::unordered_map<std::string, std::string> stagingHosts_;
  std::set<std::string> copied_;
  std::vector<std::string> removed_;
  std::vector<std::string> failures_;
  std::vector<std::string> notes_;
  std::set<std::string> unreadable_;  // source paths skipped as unreadable
  std::string stopReason_;
  std::string stopDetail_;
};

// A name from the source that may become part of a target path: not empty, no path
// separator (a 0x5C trail byte of a double-byte character is no separator), no drive
// colon, no double quote, not "." or "..".
bool IsPlainName(const std::string& name);
// The source folder settings that the converters read: a folder text joined with a
// sub-folder so that exactly one backslash lies between them.
std::string JoinFolder(const std::string& folder, const std::string& sub);
// A settings file the run can take its folders from: false after the message missing when
// it is not there, or after "[<ini>]を読めません。" when it cannot be read (every folder
// would take its default).
bool SettingsUsable(HWND owner, const std::string& ini, const char* missing);
// The same for the old installation's settings file: opened from its folder, never through a
// link nor waited on as a FIFO, such a file refused with its name. Read once: its text goes to
// *text, and the run takes its folders from that (plat::ProfileStringIn), never from the file
// by its path again.
bool SourceSettingsUsable(HWND owner, const std::string& ini, const char* missing, std::string* text);
// Writes the report's list to path (text, one entry a line, a stopped run's reason and its
// detail first, the notes last), replacing it when complete.
bool WriteConvLog(const std::string& path, const ConvReport& report);
