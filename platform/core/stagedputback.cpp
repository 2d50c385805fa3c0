// The put-back of a swap cut short (the program ended during its copies, between two
// renames, or before it had cleaned up). RecoverInterruptedSwaps runs at the start of every
// program, on the window thread, before the program reads anything: it takes the lock files
// each swap's entry names and puts the swap back. The same put-back (Settle) runs at the next
// Begin() of the staging folder, and a swap whose step failed puts itself back with
// PutBackSteps.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "fsutil.h"
#include "plat/cp932.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/lockwait.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "staged.h"

using namespace plat::detail;

namespace plat::detail::staged {

// What shows the put-back a program's start makes now (RecoverInterruptedSwaps), on its thread.
thread_local plat::PutBackView* g_putBackView = nullptr;

// What the view of a start's put-back is told while a folder of copies goes: things removed of
// all of them (nothing without a view). A folder of copies may hold a whole data folder.
std::function<void(size_t, size_t)> RemovalSteps() {
  plat::PutBackView* view = g_putBackView;
  if (!view) return nullptr;
  return [view](size_t done, size_t total) { view->Step(done, total); };
}

// Marks one put-back for the test build's kill points (which count the outermost, when
// they nest).
class PutBackPoints {
 public:
  PutBackPoints() {
    if (const plat::hook::StagedHooks* h = StagedHooks(); h && h->putBackBegins) h->putBackBegins();
  }
  ~PutBackPoints() {
    if (const plat::hook::StagedHooks* h = StagedHooks(); h && h->putBackEnds) h->putBackEnds();
  }
  PutBackPoints(const PutBackPoints&) = delete;
  PutBackPoints& operator=(const PutBackPoints&) = delete;
};

// What the put-backs of this program have to tell the user, kept until no lock is held and the
// window thread asks for it (ShowPutBackNotices): a put-back runs under the data's locks, and
// the one a Begin() makes may run on a thread beside the window's.
std::mutex g_noticeMutex;
std::vector<std::string> g_notices;
// The thread the start's put-back ran on: the window thread.
std::atomic<bool> g_windowThreadKnown{false};
std::thread::id g_windowThread;

void QueueNotice(const std::string& text) {
  std::lock_guard<std::mutex> guard(g_noticeMutex);
  g_notices.push_back(text);
}

// Why a step of a put-back failed on path, in the user's words (Shift-JIS).
std::string WhyNotReached(int err) {
  switch (err) {
    case ELOOP: return Utf8ToSjis("リンクに置き換えられています");
    case ENOTDIR: return Utf8ToSjis("フォルダがファイルに置き換えられています");
    case EEXIST:
    case ENOTEMPTY: return Utf8ToSjis("別のファイルが置かれています");
    case EACCES:
    case EPERM: return Utf8ToSjis("書き込む権限がありません");
    case ENOENT: return Utf8ToSjis("見つかりません");
    case ENOSPC: return Utf8ToSjis("ディスクに空きがありません");
    case EROFS: return Utf8ToSjis("書き込みできない場所です");
    default: return Utf8ToSjis("システムのエラー ") + std::to_string(err);
  }
}

// Whether a rename of a journal put a copy in place at a target: from inside the folders the
// swap works in (areas) to outside them. Its undoing moves the file at the target into them.
bool PutInPlace(const Step& s, const std::vector<std::string>& areas) {
  auto within = [&](const std::string& p) {
    return std::any_of(areas.begin(), areas.end(), [&](const std::string& a) { return HostWithin(p, a); });
  };
  return s.kind == 'R' && within(s.from) && !within(s.to);
}

// Why the file at a target (to, found there as st) may not be taken back into the folders a
// swap works in, in the user's words; "" when the swap's entry notes it as a copy the swap put
// there. Whatever a journal says, only such a file is taken from a target.
std::string NotPlacedBySwap(const struct stat& st, const Placed& placed) {
  if (placed.Has(st)) return "";
  return Utf8ToSjis(placed.known ? "入れ替えで置いたファイルではありません"
                                 : "以前の版の記録のため、入れ替えで置いたファイルか確かめられません");
}

// The first rename of a journal whose undoing would take from a target a file the swap did not
// put there, as the targets are now: false, with the target in *failed and why in *reason.
// Checked before anything of a put-back is moved; UndoMoves checks each such rename again as it
// comes to it.
bool OnlyPlacedCopiesTaken(const std::vector<Step>& steps, const std::vector<std::string>& areas,
                           const Placed& placed, std::string* failed, std::string* reason) {
  for (const Step& s : steps) {
    if (!PutInPlace(s, areas)) continue;
    At to, from;
    struct stat st, fst;
    // Nothing there to take, or no folder to take it to (a folder of copies gone): the rename
    // is not undone, or UndoMoves says why not.
    if (!OpenAt(s.to, to) || !LstatAt(to, st) || !OpenAt(s.from, from)) continue;
    // The copy still in the folder the swap works in (not the same file): not undone either.
    if (LstatAt(from, fst) && !(fst.st_dev == st.st_dev && fst.st_ino == st.st_ino)) continue;
    const std::string why = NotPlacedBySwap(st, placed);
    if (why.empty()) continue;
    if (failed) *failed = s.to;
    if (reason) *reason = why;
    return false;
  }
  return true;
}

// The first rename of a journal that moved an old file aside into a folder the swap works in
// whose undoing would put it elsewhere than the target it came from, as its held name and the
// swap's entry say: false, with the target in *failed and why in *reason. Checked before
// anything of a put-back is moved: a journal does not decide where an old file goes.
bool OnlyHeldFilesGoBack(const std::vector<Step>& steps, const std::vector<std::string>& areas, const Placed& placed,
                         std::string* failed, std::string* reason) {
  auto within = [&](const std::string& p) {
    return std::any_of(areas.begin(), areas.end(), [&](const std::string& a) { return HostWithin(p, a); });
  };
  for (const Step& s : steps) {
    if (s.kind != 'R' || within(s.from) || !within(s.to)) continue;
    const std::string why = NotHeldFrom(HostBaseName(s.to), s.from, placed);
    if (why.empty()) continue;
    if (failed) *failed = s.from;
    if (reason) *reason = why;
    return false;
  }
  return true;
}

// Puts back the renames and made folders among the steps taken (all of them, in reverse)
// of a checked journal. A rename is undone only where its result is there and its source is
// free, so undoing twice changes nothing as long as no source has been removed; no folder on
// the way is followed through a link. An old file set aside whose place holds another file
// (one put there since) is not back: the put-back fails on that place and the journal stays.
// A folder of copies that is gone was removed after its renames were put back (or after the
// swap stood): the renames with it are left as they are, as for a journal of a staging folder
// that was away while the one beside the targets was put back; but one the swap's entry still
// names was taken away by another hand with what it held, and the put-back fails on it. A
// file is taken from a target only when placed notes it as the swap's copy.
// False when a rename back failed (the journal must then stay for the next try); *failed
// names the place and *reason (when given) says what stands there.
bool UndoMoves(const std::vector<Step>& steps, const std::string& stageHost, const Placed& placed,
               std::string* failed, const std::vector<std::string>& named, std::string* reason) {
  bool ok = true;
  std::vector<std::string> areas{stageHost}, gone, missing;
  for (const Step& s : steps)
    if (s.kind == 'N') {
      areas.push_back(s.from);
      if (CheckNear(s.from, stageHost) == Near::Absent)
        (std::find(named.begin(), named.end(), s.from) != named.end() ? missing : gone).push_back(s.from);
    }
  auto within = [](const std::vector<std::string>& folders, const std::string& p) {
    for (const std::string& g : folders)
      if (HostWithin(p, g)) return true;
    return false;
  };
  auto failSaying = [&](const std::string& path, const std::string& why) {
    if (ok && failed) *failed = path;
    if (ok && reason) *reason = why;
    ok = false;
  };
  auto fail = [&](const std::string& path, int err) { failSaying(path, WhyNotReached(err)); };
  size_t done = 0;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (g_putBackView) g_putBackView->Step(done++, steps.size());
    struct stat st;
    if (it->kind == 'R') {
      if (within(missing, it->from) || within(missing, it->to)) {
        const std::string& near = within(missing, it->to) ? it->to : it->from;
        for (const std::string& m : missing)
          if (HostWithin(near, m)) failSaying(m, Utf8ToSjis("元のファイルを置いていたフォルダがなくなっています"));
        continue;
      }
      if (within(gone, it->from) || within(gone, it->to)) continue;
      At to, from;
      if (!OpenAt(it->to, to)) {
        if (errno != ENOENT) fail(it->to, errno);
        continue;
      }
      if (!LstatAt(to, st)) continue;
      if (!OpenAt(it->from, from)) {
        fail(it->from, errno);
        continue;
      }
      // Only a copy the swap put at a target is taken from there.
      const bool placedCopy = PutInPlace(*it, areas);
      struct stat fst;
      if (LstatAt(from, fst)) {
        // A rename cut short between the two names of the fallback: one file under both.
        if (!S_ISDIR(st.st_mode) && fst.st_dev == st.st_dev && fst.st_ino == st.st_ino) {
          if (placedCopy && !NotPlacedBySwap(st, placed).empty())
            failSaying(it->to, NotPlacedBySwap(st, placed));
          else if (unlinkat(to.dir.get(), to.name.c_str(), 0) == 0)
            KillPoint("renamed back");
        } else if (within(areas, it->to) && !within(areas, it->from)) {
          // The old file still waits aside while another stands in its place.
          fail(it->from, EEXIST);
        }
        continue;
      }
      if (placedCopy && !NotPlacedBySwap(st, placed).empty())
        failSaying(it->to, NotPlacedBySwap(st, placed));
      else if (FileFaultHit(FileStep::Rename) || RenameNoReplaceAt(to.dir.get(), to.name, from.dir.get(), from.name) != 0)
        fail(it->from, errno);
      else
        KillPoint("renamed back");
    } else if (it->kind == 'D') {
      At d;
      // Only a folder this swap made, and only when empty.
      if (OpenAt(it->from, d) && LstatAt(d, st) && S_ISDIR(st.st_mode) && WasMade(areas, st) &&
          unlinkat(d.dir.get(), d.name.c_str(), AT_REMOVEDIR) == 0)
        KillPoint("made folder removed");
    }
  }
  return ok;
}


// Puts back the steps taken (steps) of a checked journal whose file holds journaled (the
// steps taken and those still to come), and then removes the journal. The copies beside the
// targets are the sources of renames to undo: before any of them goes, the journal in the
// staging folder is written anew naming only their folders, and the one beside the targets
// goes first of all they hold, so that a put-back cut short at any point, any number of
// times, is taken up again without moving anything a second time. An old file that could not
// be put back keeps the journal that names it, and its folder of copies.
PutBack PutBackSteps(const std::vector<Step>& steps, const std::vector<Step>& journaled, const std::string& stageHost,
                     const Placed& placed, std::string* failed, const std::vector<std::string>& named,
                     std::string* reason) {
  PutBackPoints points;
  std::vector<std::string> areas{stageHost};
  for (const Step& s : steps)
    if (s.kind == 'N') areas.push_back(s.from);
  if (!OnlyHeldFilesGoBack(steps, areas, placed, failed, reason)) return PutBack::NotUndone;
  if (!OnlyPlacedCopiesTaken(steps, areas, placed, failed, reason)) return PutBack::NotUndone;
  if (!UndoMoves(steps, stageHost, placed, failed, named, reason)) return PutBack::NotUndone;
  const std::string journal = HostJoin(stageHost, kJournalName);
  std::vector<Step> nears;
  for (const Step& s : steps)
    if (s.kind == 'N') nears.push_back(s);
  for (const Step& s : nears)
    if (!NearHoldEmpty(s.from)) {
      *failed = s.from;
      return PutBack::Unaccounted;
    }
  // The journal may be gone with the staging folder's file system: then only the one beside
  // the targets is left.
  if (!nears.empty() && journaled.size() != nears.size() && HostExists(journal)) {
    if (!WriteHostWhole(journal, JournalText(nears))) {
      *failed = journal;
      return PutBack::NotRemoved;
    }
    KillPoint("journal rewritten");
  }
  for (const Step& s : nears) {
    const NearRemoved r = RemoveNear(s.from, stageHost, false, RemovalSteps());
    if (r != NearRemoved::Yes) {
      *failed = s.from;
      return r == NearRemoved::HoldsOldFiles ? PutBack::Unaccounted : PutBack::NotUndone;
    }
  }
  if ((FileFaultHit(FileStep::Remove) || unlink(journal.c_str()) != 0) && errno != ENOENT) {
    *failed = journal;
    return PutBack::NotRemoved;
  }
  KillPoint("journal removed");
  return PutBack::Done;
}

// Puts back the swap journaled in a staging folder (host path) and removes its journal.
// Called with the staging folder's lock held.
PutBack PutBackJournal(const std::string& stageHost, const Placed& placed, std::string* failed, std::string* why,
                       const std::vector<std::string>& named, std::string* reason) {
  const std::string journal = HostJoin(stageHost, kJournalName);
  std::string text;
  std::vector<Step> steps;
  bool stood = false;
  *failed = journal;
  bool notOwn = false;
  if (!ReadHostFile(journal, text, &notOwn)) {
    if (!notOwn) return PutBack::Unreadable;
    *why = "it is not the user's own file";
    return PutBack::Refused;
  }
  *why = ParseJournal(text, steps, &stood);
  if (why->empty() && stood) *why = "it says its swap stood, which only a folder of copies says";
  if (!why->empty()) return PutBack::Refused;
  std::string where;
  *why = CheckJournal(steps, stageHost, false, &where);
  if (!why->empty()) {
    if (!where.empty()) {
      *failed = where;
      if (reason)
        *reason = HostBaseName(where).rfind(kNearPrefix, 0) == 0
                      ? Utf8ToSjis("入れ替え用のフォルダが別のフォルダに置き換えられています")
                      : WhyNotReached(ELOOP);
    }
    return PutBack::Refused;
  }
  failed->clear();
  return PutBackSteps(steps, steps, stageHost, placed, failed, named, reason);
}

// Takes away the folders a swap placed for new targets, as the notes in the open folder it
// worked in name them: only one that is empty and still the same folder.
void RemovePlacedFolders(int workFd) {
  DIR* d = fdopendir(openat(workFd, kMadeFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!d) return;
  std::vector<std::pair<std::string, std::string>> notes;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    Fd note(openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    char buf[PATH_MAX];
    const ssize_t n = note.ok() ? read(note.get(), buf, sizeof buf) : -1;
    if (n > 0 && n < (ssize_t)sizeof buf) notes.emplace_back(e->d_name, std::string(buf, (size_t)n));
  }
  closedir(d);
  // Innermost first: a placed folder may hold another.
  std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  for (const auto& [identity, path] : notes) {
    At m;
    struct stat st;
    if (GetPathOk(path) && OpenAt(path, m) && LstatAt(m, st) && S_ISDIR(st.st_mode) && MadeName(st) == identity)
      unlinkat(m.dir.get(), m.name.c_str(), AT_REMOVEDIR);  // fails, as it should, unless empty
  }
}

// A folder of copies whose old files no whole journal accounts for: the holding folder is
// moved aside beside it under a name of its own (".staged-kept-XXXXXX", never taken for one of
// ours), the folders the swap placed for new targets go where they are empty again, and the
// user is told in a box which files wait where and where they came from. A person clears the
// kept folder; later replaces are not held up by it. False when the holding folder could not
// be moved (the folder of copies then stays as it is).
bool KeepHeldFiles(const std::string& near) {
  At at;
  if (!OpenAt(near, at)) return false;
  Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return false;
  std::string kept;
  for (int tries = 0; tries < 100 && kept.empty(); ++tries) {
    const std::string name = ".staged-kept-" + RandomNearName().substr(sizeof kNearPrefix - 1);
    if (RenameNoReplaceAt(dir.get(), kHoldName, at.dir.get(), name) == 0)
      kept = HostJoin(HostParent(near), name);
    else if (errno != EEXIST)
      break;
  }
  if (kept.empty()) return false;
  RemovePlacedFolders(dir.get());
  std::vector<std::string> lines;
  if (DIR* d = opendir(kept.c_str())) {
    while (dirent* e = readdir(d))
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) lines.push_back(e->d_name);
    closedir(d);
  }
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) { return atoi(a.c_str()) < atoi(b.c_str()); });
  std::string text = plat::Utf8ToSjis("前回の置き換えが途中で終わり、その記録が失われました。元のファイルは次のフォルダに残してあります。\n");
  const std::string keptSuite = plat::SuitePath(kept);
  text += (keptSuite.empty() ? kept : keptSuite) + "\n\n";
  fprintf(stderr, "staged replace: old files no journal accounts for are kept in %s\n", kept.c_str());
  for (const std::string& name : lines) {
    const std::string from = HeldFrom(name);
    const std::string fromSuite = from.empty() ? std::string() : plat::SuitePath(from);
    text += name + "\n    " + plat::Utf8ToSjis("元の場所: ") +
            (from.empty() ? plat::Utf8ToSjis("不明") : fromSuite.empty() ? from : fromSuite) + "\n";
    fprintf(stderr, "  %s (from %s)\n", name.c_str(), from.empty() ? "?" : from.c_str());
  }
  text += plat::Utf8ToSjis("\n中身を確かめて必要なファイルを元の場所に戻してから、このフォルダを削除してください。");
  QueueNotice(text);
  return true;
}

// Settles the folder of copies beside the targets (host path) when the journal of the
// staging folder is gone: its file system was cleared or taken away, or the swap stood and
// had not cleaned up. A journal there that names the folder is put back, or, when it says the
// swap stood, the folder goes; without a journal the folder goes only when it holds no old
// file. A journal that is cut short or refused leaves the folder as it is when it holds old
// files. Called with the staging folder's lock held.
PutBack SettleNear(const std::string& stageHost, const std::string& near, const Placed& placed, std::string* failed,
                   std::string* why, bool* putBack, std::string* reason) {
  const std::string journal = HostJoin(near, kJournalName);
  std::string text;
  std::vector<Step> steps;
  bool stood = false, accounted = false;
  if (HostExists(journal)) {
    bool notOwn = false;
    if (!ReadHostFile(journal, text, &notOwn)) {
      *failed = journal;
      if (!notOwn) return PutBack::Unreadable;
      *why = "it is not the user's own file";
      return PutBack::Refused;
    }
    *why = ParseJournal(text, steps, &stood);
    bool named = false;
    for (const Step& s : steps) named = named || (s.kind == 'N' && s.from == near);
    if (why->empty() && !named) *why = "it does not name the folder it lies in";
    if (why->empty()) *why = CheckJournal(steps, stageHost, true);
    accounted = why->empty();
    if (why->empty() && !stood) {
      const PutBack r = PutBackSteps(steps, steps, stageHost, placed, failed, {}, reason);
      *putBack = r == PutBack::Done;
      return r;
    }
    if (!why->empty() && !NearHoldEmpty(near) && !KeepHeldFiles(near)) {
      *failed = journal;
      return PutBack::Refused;
    }
    why->clear();
  }
  if (!accounted) {
    // No journal says what the swap placed: the folders it made for new targets go where
    // they are empty.
    At at;
    if (OpenAt(near, at))
      if (Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); dir.ok())
        RemovePlacedFolders(dir.get());
  }
  if (!stood && !NearHoldEmpty(near) && !KeepHeldFiles(near)) {
    *failed = near;
    *why = "its folder of copies holds old files that no journal accounts for";
    return PutBack::Unaccounted;
  }
  const NearRemoved r = RemoveNear(near, stageHost, stood, RemovalSteps());
  if (r == NearRemoved::Yes) return PutBack::Done;
  *failed = near;
  if (r == NearRemoved::HoldsOldFiles) {
    *why = "its folder of copies holds old files that no journal accounts for";
    return PutBack::Unaccounted;
  }
  return PutBack::NotUndone;
}

// Settles what a swap of the staging folder left when it was cut short: puts back its
// journal (or, when that went with the staging folder's file system, the one in its folder
// of copies), removes its folder of copies (one of ours only, and only when no journal there
// says it still holds what is to be put back) and takes its entry off the list. A folder of
// copies the entry names that is no longer ours (another's in its place) leaves the entry and
// the journals as they are. Called with the staging folder's lock held; entry, when given, is
// the folder's entry on the list, opened and locked. *putBack tells whether a journal was put
// back; *reason (when given) what stood in the way of a put-back, in the user's words.
PutBack Settle(const std::string& stageHost, Fd entry, std::string* failed, std::string* why, bool* putBack,
               std::string* reason) {
  PutBackPoints points;
  *putBack = false;
  std::string loose;
  if (HostExists(HostJoin(stageHost, kJournalName)) && !FolderIsUsersAlone(stageHost, false, &loose)) {
    // Another user could have written what it holds: its journal is not read.
    *failed = HostJoin(stageHost, kJournalName);
    *why = "the staging folder is not the user's alone (" + loose + ")";
    return PutBack::Refused;
  }
  // The entry first: the folder of copies it names is the one the journals' renames go through.
  const std::string list = SwapListHost();
  const std::string path = list.empty() ? std::string() : EntryPath(list, stageHost);
  if (!entry.ok() && !path.empty()) {
    entry.Reset(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (entry.ok() && flock(entry.get(), LOCK_EX | LOCK_NB) != 0) entry.Reset();
  }
  const bool listed = entry.ok() && SameEntry(entry.get(), path);
  EntryText e;
  // Without an entry of this swap nothing notes the copies it put in place: none is taken back.
  if (!listed || !ReadEntry(entry.get(), e) || e.stage != stageHost) e = EntryText{};
  const std::string& near = e.near;
  std::vector<std::string> named;
  if (!near.empty()) named.push_back(near);
  if (HostExists(HostJoin(stageHost, kJournalName))) {
    const PutBack r = PutBackJournal(stageHost, e.placed, failed, why, named, reason);
    if (r != PutBack::Done) return r;
    *putBack = true;
  }
  if (!listed) return PutBack::Done;
  if (!near.empty()) {
    const Near n = CheckNear(near, stageHost);
    if (n == Near::NotOurs) {
      *failed = near;
      *why = "its folder of copies is not ours any more";
      return PutBack::Refused;
    }
    if (n == Near::Ours) {
      bool nearPutBack = false;
      const PutBack r = SettleNear(stageHost, near, e.placed, failed, why, &nearPutBack, reason);
      if (r != PutBack::Done) return r;
      *putBack = *putBack || nearPutBack;
    }
  }
  unlink(path.c_str());
  return PutBack::Done;
}

// ---- Which locks a put-back takes -------------------------------------------------------------
// The folders the files of a swap lie in, as its journal (in the staging folder, else in its
// folder of copies) and its folder of copies tell: the folders of its targets and of the
// folders it made for them. Empty when nothing tells (then nothing of the data is moved: a
// journal that cannot be read is refused whole, and there is no folder of copies).
std::vector<std::string> SwappedFolders(const EntryText& e) {
  std::vector<Step> steps;
  auto read = [&](const std::string& journal) {
    std::string text;
    bool notOwn = false;
    if (ReadHostFile(journal, text, &notOwn) && ParseJournal(text, steps).empty()) return true;
    steps.clear();
    return false;
  };
  if (!read(HostJoin(e.stage, kJournalName)) && !e.near.empty()) read(HostJoin(e.near, kJournalName));
  std::vector<std::string> areas{e.stage}, folders;
  if (!e.near.empty()) areas.push_back(e.near);
  for (const Step& s : steps)
    if (s.kind == 'N') areas.push_back(s.from);
  auto inArea = [&](const std::string& p) {
    for (const std::string& a : areas)
      if (HostWithin(p, a)) return true;
    return false;
  };
  auto add = [&](const std::string& f) {
    if (!f.empty() && std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
  };
  for (const Step& s : steps) {
    if (s.kind == 'R' && inArea(s.from) != inArea(s.to)) add(HostParent(inArea(s.from) ? s.to : s.from));
    if (s.kind == 'D' && !inArea(s.from)) add(HostParent(s.from));
  }
  if (!e.near.empty() && HostExists(e.near)) add(HostParent(e.near));
  return folders;
}

// ASCII letters folded: lock files are found without regard to their case, as the suite
// names them.
std::string Folded(std::string p) {
  for (char& c : p)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return p;
}

// The lock files a start takes before it puts the swap of entry back: those of the one table
// (DataLockTable) beside the data the swap's files lie in (a target's folder or the one above
// it). An entry that names lock files is held to them: each must be one of those, else
// *refused names the first that is not, and none is taken or made. An entry that names none
// (written by an earlier version, or its lines lost) gets those of every such folder that is a
// data folder (a lock file of the table is there), in the table's order; a swap outside the
// data (masters, layouts) gets none, and so does one whose put-back moves nothing.
std::vector<EntryLock> PutBackLocks(const EntryText& entry, const std::vector<std::string>& roots,
                                    std::string* refused) {
  refused->clear();
  // Nothing tells where the swap's files lie: its put-back moves nothing (a journal that cannot
  // be read is refused whole), and no lock is taken for it.
  const std::vector<std::string> folders = SwappedFolders(entry);
  if (folders.empty()) return {};
  // The data folders: a target's folder or the one above it, with a lock file of the table.
  std::vector<std::string> datas;
  for (const std::string& f : folders)
    for (const std::string& d : {f, HostParent(f)}) {
      if (d.empty() || std::find(datas.begin(), datas.end(), d) != datas.end() || !InSuiteFolders(d, roots)) continue;
      bool data = false;
      for (const std::string& host : DataLockHostsIn(d)) {
        struct stat st;
        data = data || (lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode));
      }
      if (data) datas.push_back(d);
    }
  if (!entry.locks.empty()) {
    for (const EntryLock& lock : entry.locks) {
      bool beside = false;
      for (const std::string& d : datas)
        for (const std::string& own : DataLockHostsIn(d)) beside = beside || Folded(own) == Folded(lock.host);
      if (!beside || ResolvedHost(lock.host) != lock.host) {
        *refused = lock.host;
        return {};
      }
    }
    return entry.locks;
  }
  const size_t kinds = DataLockTable().size();
  std::vector<EntryLock> locks;
  for (size_t k = 0; k < kinds; ++k)
    for (const std::string& d : datas) locks.push_back({DataLockHostsIn(d)[k], std::string()});
  return locks;
}

// A suite path for the user where the drives name it, else the host path.
std::string ForUser(const std::string& host) {
  const std::string suite = SuitePath(host);
  return suite.empty() ? host : DiskSpelling(suite);
}

// The box of a put-back that was not done: what stands in the way, where the user's files
// wait, and that a later start puts it back.
std::string NotPutBackText(PutBack r, const std::string& failed, const std::string& reason, const EntryText& e) {
  std::string why = reason;
  if (why.empty()) {
    switch (r) {
      case PutBack::Unreadable: why = "入れ替えの記録を読めません"; break;
      case PutBack::Refused: why = "入れ替えの記録が壊れているか、ほかの人が手を加えられる状態です"; break;
      case PutBack::NotRemoved: why = "入れ替えの記録を削除できません"; break;
      case PutBack::Unaccounted: why = "記録のない元のファイルが残っています"; break;
      default: why = "元に戻せません"; break;
    }
    why = Utf8ToSjis(why);
  }
  const std::string hold = HostJoin(e.near.empty() ? e.stage : e.near, kHoldName);
  return Utf8ToSjis("前回中断したデータの入れ替えを元に戻せませんでした。データは入れ替えの途中のままです。\n\n"
                    "妨げているもの:\n") +
         ForUser(failed) + "\n(" + why + ")\n\n" + Utf8ToSjis("元のファイルの場所:\n") + ForUser(hold) + "\n\n" +
         Utf8ToSjis("妨げているものを取り除いてから、もう一度起動してください。次に起動したときに元に戻します。");
}

// The lock files a swap's entry names, taken for its put-back in the entry's order with the
// wait of every lock of the data: quietly for a few seconds, then the box, while holding
// none of them. Held: all are held (in *held). Left: the user would not wait. Failed: a lock
// file could not be opened or locked (said in a box); the put-back never goes on without it.
enum class EntryLocks { Held, Left, Failed };

// The name a lock file is shown by: the one the programs know it by, else where it is.
std::string ShownName(const EntryLock& lock, const std::string& suite) {
  return !lock.shown.empty() ? lock.shown : !suite.empty() ? suite : lock.host;
}

EntryLocks TakeEntryLocks(const std::vector<EntryLock>& locks, std::vector<std::unique_ptr<FileLock>>* held,
                          PutBackView* view) {
  const std::string doing = plat::Utf8ToSjis(
      "前回中断したデータの入れ替えを元に戻すため、他のプログラムがデータを使い終わるのを待っています。");
  const std::string leave = plat::Utf8ToSjis("このプログラムを終了する");
  const std::string notDone = plat::Utf8ToSjis(
      "前回中断したデータの入れ替えを元に戻せないため、このプログラムを終了します。"
      "次に起動したときにもう一度元に戻します。");
  for (;;) {
    held->clear();
    size_t busy = locks.size();
    for (size_t i = 0; i < locks.size(); ++i) {
      const std::string suite = SuitePath(locks[i].host);
      const std::string shown = ShownName(locks[i], suite);
      // Its folder is made where it went missing, as every holder of the lock makes it.
      if (const size_t cut = suite.find_last_of('\\'); cut != std::string::npos && cut > 2)
        MakeDirs(suite.substr(0, cut));
      auto lock = std::make_unique<FileLock>(suite, FileLock::Among::Users);
      if (lock->TryLock()) {
        held->push_back(std::move(lock));
        continue;
      }
      if (lock->Busy()) {
        busy = i;
        break;
      }
      held->clear();
      SayLockFailure(*lock, shown, notDone, nullptr);
      return EntryLocks::Failed;
    }
    if (busy == locks.size()) return EntryLocks::Held;
    // While it waits for one it holds none, so that nobody waits on this program's box.
    held->clear();
    const std::string suite = SuitePath(locks[busy].host);
    const std::string shown = ShownName(locks[busy], suite);
    FileLock wait(suite, FileLock::Among::Users);
    auto meanwhile = [view] {
      if (view) view->Step(0, 0);
      return true;
    };
    if (!WaitForLock(wait, shown, doing, leave.c_str(), nullptr, meanwhile)) {
      if (wait.Busy()) return EntryLocks::Left;
      SayLockFailure(wait, shown, notDone, nullptr);
      return EntryLocks::Failed;
    }
  }
}

}  // namespace plat::detail::staged

namespace plat {

using namespace plat::detail::staged;

int RecoverInterruptedSwaps(bool* left, PutBackView* view) {
  if (left) *left = false;
  static std::once_flag once;
  std::call_once(once, [] {
    g_windowThread = std::this_thread::get_id();
    g_windowThreadKnown.store(true);
  });
  const std::string list = SwapListHost();
  if (list.empty()) return 0;
  DIR* d = opendir(list.c_str());
  if (!d) return 0;
  // Entries only the user could have written name the folders to put back.
  // An earlier version made it open to the user's group: the user's own is made private
  // (an entry another user put there is not the user's own file and is passed over below).
  std::string loose;
  if (!FolderIsUsersAlone(list, false, &loose) && !MakePrivateHostFolder(list, true, &loose)) {
    closedir(d);
    fprintf(stderr, "staged replace: the list of swaps is not read: %s (%s)\n", list.c_str(), loose.c_str());
    return 0;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  const std::vector<std::string> roots = SuiteRoots();
  // Swaps that stood, whose program ended before their folder of copies was gone.
  TakeUpStoodEntries(list, names);
  int recovered = 0;
  bool viewBegun = false;
  for (const std::string& name : names) {
    const std::string path = list + "/" + name;
    Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.ok()) continue;
    struct stat est;
    if (fstat(fd.get(), &est) != 0 || !S_ISREG(est.st_mode) || est.st_uid != geteuid()) continue;
    EntryText entry;
    const bool read = ReadEntry(fd.get(), entry);
    const std::string& stage = entry.stage;
    if (!read || name != EntryName(stage)) {
      // Not an entry of ours, or one whose program ended before it was in place (before
      // anything of its swap existed): nothing to put back. One being made now is locked.
      if (name.find(".new") != std::string::npos && flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
          SameEntry(fd.get(), path))
        unlink(path.c_str());
      continue;
    }
    // The folder the entry names must be one a replace may use: inside the suite's folders,
    // reached without links.
    if (ResolvedHost(stage) != stage || !InSuiteFolders(stage, roots)) {
      fprintf(stderr, "staged replace: the list of swaps names a folder outside the suite's folders: %s\n",
              stage.c_str());
      continue;
    }
    // A living program holds the entry of its swap while the swap runs: that swap was not cut
    // short, and it is left to its program without a word or a wait.
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    flock(fd.get(), LOCK_UN);
    // What the swap's files are shared under (the lock files its entry names) is held for the
    // put-back, taken first, as a replace takes them before its staging folder: the wait may
    // ask the user, and no lock of the swap's is held while it does, so that another program
    // that starts meanwhile puts it back rather than pass it over.
    // Only the data's own lock files beside the files it swaps: a lock file named anywhere
    // else is neither made nor taken, and the swap is left as it is.
    std::string refused;
    const std::vector<EntryLock> locks = PutBackLocks(entry, roots, &refused);
    if (!refused.empty()) {
      fprintf(stderr, "staged replace: the interrupted replace in %s names a lock file that is not the data's: %s\n",
              stage.c_str(), refused.c_str());
      QueueNotice(Utf8ToSjis("前回中断したデータの入れ替えの記録が、データのロックファイルではないファイルを"
                             "ロックファイルとして挙げているため、元に戻しませんでした。\n\n") +
                  ForUser(refused) + Utf8ToSjis("\n\n入れ替えの記録:\n") + path + "\n\n" +
                  Utf8ToSjis("記録が正しいか確かめてください。元のファイルの場所:\n") +
                  ForUser(HostJoin(entry.near.empty() ? stage : entry.near, kHoldName)));
      continue;
    }
    if (view && !viewBegun) {
      view->Begin();
      viewBegun = true;
    }
    std::vector<std::unique_ptr<FileLock>> held;
    const EntryLocks locked = TakeEntryLocks(locks, &held, view);
    if (locked != EntryLocks::Held) {
      fprintf(stderr, "staged replace: the interrupted replace in %s waits for the next start: %s\n", stage.c_str(),
              locked == EntryLocks::Left ? "its files are in use" : "a lock of its files cannot be taken");
      if (left) *left = true;
      break;
    }
    // Locked: a replace through that folder running now, or another program putting it
    // back; either settles it. Settled meanwhile: its entry is gone.
    Fd lock(TakeStagingLock(stage, false));
    if (!lock.ok() || flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !SameEntry(fd.get(), path)) continue;
    std::string failed, why, reason;
    bool putBack = false;
    g_putBackView = view;
    const PutBack r = Settle(stage, std::move(fd), &failed, &why, &putBack, &reason);
    g_putBackView = nullptr;
    if (r != PutBack::Done) {
      fprintf(stderr, "staged replace: the interrupted replace in %s was not put back%s%s (%s)\n", stage.c_str(),
              why.empty() ? "" : ": ", why.c_str(), failed.c_str());
      QueueNotice(NotPutBackText(r, failed, reason, entry));
    }
    recovered += putBack;
  }
  // Every lock of the put-backs is let go: what they have to say comes now.
  ShowPutBackNotices(nullptr);
  return recovered;
}

void ShowPutBackNotices(HWND owner) {
  if (g_windowThreadKnown.load() && std::this_thread::get_id() != g_windowThread) return;
  if (!LocksHeld().empty()) return;
  std::vector<std::string> now;
  {
    std::lock_guard<std::mutex> guard(g_noticeMutex);
    now.swap(g_notices);
  }
  for (const std::string& text : now) MessageBox(owner, text.c_str(), Utf8ToSjis("確認").c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace plat
