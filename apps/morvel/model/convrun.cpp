#include "convrun.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "plat/copyqueue.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/folderfile.h"
#include "plat/heldfolder.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "plat/scratchcopy.h"
#include "plat/stagedreplace.h"
#include "progressbox/runbeside.h"
#include "progressbox/workprogress.h"
#include "tirnel3/datalockfiles.h"
#include "tirnel3/dataswap.h"

namespace {

std::string Folded(const std::string& s) { return plat::SjisFoldAscii(s); }

bool StartsWithFolded(const std::string& path, const std::string& prefix) {
  return path.size() >= prefix.size() && Folded(path.substr(0, prefix.size())) == Folded(prefix);
}

// Where the last separator of a path lies (a 0x5C trail byte is none); npos when none.
size_t LastSeparator(const std::string& path) {
  size_t at = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (plat::SjisIsLeadAt(path.c_str(), i) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\') at = i;
  }
  return at;
}

std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 3 && folder.back() == '\\' && !plat::SjisIsLeadAt(folder.c_str(), folder.size() - 2))
    folder.pop_back();
  return folder;
}

// A folder value of a settings file, read whole (never cut to a buffer).
std::string ReadFolder(const char* key, const std::string& ini) {
  std::vector<char> buf(4096);
  GetPrivateProfileString("DIR", key, "1", buf.data(), (DWORD)buf.size(), ini.c_str());
  return buf.data();
}

// The same from the text of a settings file read once.
std::string FolderIn(const char* key, const std::string& text) { return plat::ProfileStringIn(text, "DIR", key, "1"); }

}  // namespace

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = (unsigned char)name[i];
    if (plat::SjisIsLeadAt(name.c_str(), i) && i + 1 < name.size()) {
      ++i;  // the trail byte may be 0x5C without being a separator
      continue;
    }
    if (c == '\\' || c == '/' || c == ':' || c == '"' || c < 0x20) return false;
  }
  return true;
}

std::string JoinFolder(const std::string& folder, const std::string& sub) {
  if (!folder.empty() && folder.back() == '\\' && !plat::SjisIsLeadAt(folder.c_str(), folder.size() - 2))
    return folder + sub;
  return folder + "\\" + sub;
}

bool SettingsUsable(HWND owner, const std::string& ini, const char* missing) {
  if (!plat::FileExists(ini) || plat::IsDirectory(ini)) {
    MessageBox(owner, missing, "エラー", MB_OK);
    return false;
  }
  std::string text;
  if (plat::ReadWholeFile(ini, text)) return true;
  MessageBox(owner, ("[" + ini + "]を読めません。").c_str(), "エラー", MB_OK);
  return false;
}

bool SourceSettingsUsable(HWND owner, const std::string& ini, const char* missing, std::string* text) {
  const size_t sep = LastSeparator(ini);
  plat::HeldFolder held(sep == std::string::npos ? std::string() : ini.substr(0, sep + 1));
  std::string link;
  FILE* in = held.ok() ? held.Open(ini, &link) : nullptr;
  if (!in && !held.ok()) errno = ENOENT;
  text->clear();
  if (in) {
    char buf[1 << 14];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text->append(buf, n);
    const bool ok = !std::ferror(in);
    std::fclose(in);
    if (ok) return true;
    text->clear();
    errno = EIO;
  }
  std::string why;
  if (errno == ENOENT || errno == ENOTDIR || (errno == EINVAL && plat::IsDirectory(ini)))
    why = missing;
  else if (errno == ELOOP)
    why = "[" + (link.empty() ? ini : link) + "]はリンクのため読みません。";
  else if (errno == EINVAL)
    why = "[" + ini + "]は通常のファイルではありません。";
  else
    why = "[" + ini + "]を読めません。";
  MessageBox(owner, why.c_str(), "エラー", MB_OK);
  return false;
}

bool WriteConvLog(const std::string& path, const ConvReport& report) {
  plat::AtomicFile out(path, true);
  if (!out.ok()) return false;
  if (!report.stopped.empty()) out.Puts(("変換できませんでした。" + report.stopped + "\n").c_str());
  if (!report.detail.empty()) out.Puts((report.detail + "\n").c_str());
  for (const std::string& line : report.failures) out.Puts((line + "\n").c_str());
  for (const std::string& line : report.notes) out.Puts((line + "\n").c_str());
  return out.Commit();
}

ConvRun::ConvRun(HWND owner, ConvStatus status, std::string target, std::string source, ConvReport* report)
    : target_(std::move(target)), source_(std::move(source)), status_(std::move(status)), report_(report) {
  f.owner = owner;
}

ConvRun::~ConvRun() = default;

void ConvRun::Status(const std::string& text) {
  if (status_.line) status_.line(text);
  Going();
}

bool ConvRun::Going() {
  if (stopped()) return false;
  if (!status_.work) return true;
  const std::string text = "データを変換しています。（" + std::to_string(done_) + "件）";
  if (!status_.work->Step(text.c_str(), 0, 0)) return true;
  userStop_ = true;
  return Stop("変換を中止しました。");
}

void ConvRun::TellWalks(plat::HeldFolder& held) {
  held.SetTick([this] { return !Going(); });
}

bool ConvRun::Open(const char* srcMissing) {
  const std::string srcIni = source_ + "pirsel1.ini", dstIni = target_ + "pirsel1.ini";
  // The old settings are read once, from their folder; their folders come from that text.
  std::string srcText;
  if (!SourceSettingsUsable(f.owner, srcIni, srcMissing, &srcText)) return false;
  f.srcData = FolderIn("DATA", srcText);
  f.srcLayout = FolderIn("LAYOUT", srcText);
  f.srcMaster = FolderIn("MASTER", srcText);
  if (!SettingsUsable(f.owner, dstIni, "変換先のpirsel1.iniファイルがありません。")) return false;
  f.dstData = ReadFolder("DATA", dstIni);
  f.dstLayout = ReadFolder("LAYOUT", dstIni);
  f.dstSystem = ReadFolder("PIRSEL", dstIni);
  return true;
}

bool ConvRun::BeginStaging() {
  // The target's data is replaced through the one swap of the data, under its locks, from
  // the clearing of its folders to the swap: no cabinet or ledger works on it meanwhile. It
  // stages in the user's own work folder; when that lies on another file system than the
  // data, in a folder of the user's alone beside the data (the one the swap would copy
  // everything into), so that the conversion writes the new data once. A failure names what
  // it could not write there.
  swap_ = std::make_unique<DataSwap>(f.owner, plat::StagingFolderFor(f.dstData), f.dstSystem);
  swap_->Replace().SetStagingBeside(f.dstData);
  // What a run staged (a big office's whole data) and the old files a swap moved aside go on a
  // thread of their own once the run ended: the data's locks are let go without waiting for it.
  swap_->Replace().SetCleanupAfterwards(true);
  if (!swap_->Lock(status_.work)) {
    // 中止 clicked while it waited for another program ends the run as a stop does elsewhere.
    if (swap_->Stopped()) {
      userStop_ = true;
      return Stop("変換を中止しました。");
    }
    lockSaid_ = true;  // the lock told why
    return Stop("変換先のデータを他のプログラムが使っています。");
  }
  // Begin first puts back a swap that a run cut short left in the staging folder, which cannot
  // be stopped and may take a while: beside the window thread, with the progress painted.
  WorkProgress* work = status_.work;
  if (work) work->Unstoppable("変換の準備をしています。（中止できません）");
  const bool begun = work ? RunBeside(work, [&] { return swap_->Begin(); }) : swap_->Begin();
  if (work) work->StoppableAgain();
  if (!begun) {
    stopDetail_ = swap_->Replace().Error() + " " + swap_->Replace().FailedPath();
    return Stop("[" + swap_->Replace().StagingFolder() + "]を作れません。");
  }
  return true;
}

void ConvRun::ClearFilesBelow(const std::string& folder) {
  for (const plat::FileInfo& f : plat::ListFiles(folder + "*")) {
    if (stopped()) return;
    if (f.isDir)
      ClearFilesBelow(folder + f.name + "\\");
    else
      Remove(folder + f.name);
  }
}

bool ConvRun::StageTree(const std::string& targetFolder) {
  if (!swap_) return Stop("変換の準備ができていません。");
  // A folder that holds a lock file of the data is not replaced whole: the lock file stays
  // as the other programs hold it, the folder's files go one by one and the run's are staged
  // one by one.
  if (swap_->HoldsLockFile(WithoutTrailingSeparator(targetFolder))) {
    std::string t = targetFolder;
    if (t.empty() || t.back() != '\\') t += '\\';
    ClearFilesBelow(t);
    return true;
  }
  const std::string staged = swap_->StageTree(WithoutTrailingSeparator(targetFolder));
  if (staged.empty()) return Stop("[" + targetFolder + "]を作れません。");
  std::string t = targetFolder;
  if (t.empty() || t.back() != '\\') t += '\\';
  const std::string stagedFolder = JoinFolder(staged, "");
  trees_.push_back({t, stagedFolder, plat::HostPath(stagedFolder), {}});
  StagedTree& tree = trees_.back();
  while (tree.host.size() > 1 && tree.host.back() == '/') tree.host.pop_back();
  struct stat st {};
  const std::string was = plat::HostPath(WithoutTrailingSeparator(targetFolder));
  if (!was.empty() && lstat(was.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    tree.replaces = true;
    tree.mode = st.st_mode & 07777;
    tree.group = st.st_gid;
    auto acl = [&](const char* name) {
      char buf[4096];
      const ssize_t n = lgetxattr(was.c_str(), name, buf, sizeof buf);
      return n > 0 ? std::string(buf, (size_t)n) : std::string();
    };
    tree.aclAccess = acl("system.posix_acl_access");
    tree.aclDefault = acl("system.posix_acl_default");
  }
  return true;
}

std::string ConvRun::Out(const std::string& targetPath) {
  if (!swap_) return "";
  for (const StagedTree& t : trees_)
    if (StartsWithFolded(targetPath, t.target)) return t.staged + targetPath.substr(t.target.size());
  const std::string known = swap_->Replace().StagedPathOf(targetPath);
  return known.empty() ? swap_->Stage(targetPath) : known;
}

ConvRun::StagedTree* ConvRun::TreeOf(const std::string& targetPath, std::string* name) {
  if (!swap_) return nullptr;
  for (StagedTree& t : trees_) {
    if (!StartsWithFolded(targetPath, t.target)) continue;
    *name = targetPath.substr(t.target.size());
    return !t.host.empty() && IsPlainName(*name) ? &t : nullptr;
  }
  return nullptr;
}

FILE* ConvRun::OpenOut(const std::string& targetPath, const char* mode) {
  ++done_;
  if (!Going()) {
    errno = ECANCELED;
    return nullptr;
  }
  std::string name;
  if (StagedTree* t = TreeOf(targetPath, &name)) {
    const auto [at, added] = t->names.emplace(Folded(name), name);
    FILE* f = plat::fopenInFolder(t->host, at->second, mode);
    if (!f && added) {  // nothing made under that name; the caller still reads why
      const int why = errno;
      t->names.erase(at);
      errno = why;
    }
    return f;
  }
  const std::string path = Out(targetPath);
  return path.empty() ? nullptr : plat::fopen(path.c_str(), mode);
}

void ConvRun::Remove(const std::string& targetPath) {
  ++done_;
  if (!Going()) return;
  // Cleared at the swap unless the run writes the file anew by then.
  if (swap_) removed_.push_back(targetPath);
}

void ConvRun::Skip(const std::string& entry) { failures_.push_back(entry); }

void ConvRun::Note(const std::string& entry) { notes_.push_back(entry); }

bool ConvRun::Stop(const std::string& reason) {
  if (stopReason_.empty()) stopReason_ = reason;
  return false;
}

bool ConvRun::Copy(const std::string& from, const std::string& toTarget, const std::string& fromHost) {
  // A file of the old installation comes from the folder it lies in, held open.
  if (plat::HeldFolder* held = SourceFolderOf(from)) return !held->ok() || Copy(held, from, toTarget, "");
  return Copy(nullptr, from, toTarget, fromHost);
}

plat::HeldFolder* ConvRun::SourceFolderOf(const std::string& path, std::string* folder) {
  if (sourceRoots_.empty())
    for (std::string root : {source_, f.srcData, f.srcLayout, f.srcMaster}) {
      if (root.empty()) continue;
      root = JoinFolder(root, "");
      sourceRoots_.push_back({root, nullptr});
    }
  SourceRoot* best = nullptr;
  for (SourceRoot& r : sourceRoots_)
    if (StartsWithFolded(path, r.folder) && (!best || r.folder.size() > best->folder.size())) best = &r;
  if (!best) return nullptr;
  if (!best->held) {
    best->held = std::make_unique<plat::HeldFolder>(best->folder);
    TellWalks(*best->held);
  }
  if (folder) *folder = best->folder;
  return best->held.get();
}

FILE* ConvRun::OpenSource(const std::string& path) {
  std::unique_ptr<plat::HeldFolder> own;
  plat::HeldFolder* held = SourceFolderOf(path);
  if (!held) {
    const size_t sep = LastSeparator(path);
    own = std::make_unique<plat::HeldFolder>(sep == std::string::npos ? std::string() : path.substr(0, sep + 1));
    held = own.get();
  }
  if (!held->ok()) {
    errno = ENOENT;
    return nullptr;
  }
  std::string link;
  FILE* in = held->Open(path, &link);
  if (!in) {
    const int why = errno;
    if (why == ELOOP || why == EINVAL) SkipRefused(path, link);
    errno = why;
  }
  return in;
}

ConvRun::SourceRead ConvRun::ReadSourceText(const std::string& path, std::string& text) {
  text.clear();
  FILE* in = OpenSource(path);
  if (!in) {
    if (errno == ENOENT || errno == ENOTDIR) return SourceRead::Missing;
    SkipUnreadable(path);  // said once: a refusal named it already
    return SourceRead::Refused;
  }
  char buf[1 << 16];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  const bool ok = !std::ferror(in);
  std::fclose(in);
  if (!ok) {
    text.clear();
    SkipUnreadable(path);
    return SourceRead::Refused;
  }
  plat::ToStreamText(text);
  return SourceRead::Done;
}

std::vector<std::string> ConvRun::ListSource(const std::string& pattern) {
  std::vector<std::string> names;
  const size_t sep = LastSeparator(pattern);
  const std::string folder = sep == std::string::npos ? std::string() : pattern.substr(0, sep + 1);
  const std::string wildcard = pattern.substr(sep == std::string::npos ? 0 : sep + 1);
  std::string root;
  std::unique_ptr<plat::HeldFolder> own;
  plat::HeldFolder* held = SourceFolderOf(folder, &root);
  if (!held) {
    own = std::make_unique<plat::HeldFolder>(folder);
    held = own.get();
    TellWalks(*held);
    root = folder;
  }
  std::string sub = folder.substr(root.size());
  if (!sub.empty() && sub.back() == '\\' && !plat::SjisIsLeadAt(sub.c_str(), sub.size() - 2)) sub.pop_back();
  // The data's lock files stand in the data folder and its ledger holder.
  static const std::vector<std::string> kNone;
  const bool data = !f.srcData.empty() && Folded(root) == Folded(JoinFolder(f.srcData, ""));
  std::vector<plat::HeldFolder::Entry> entries;
  held->Walk(sub, [&](const std::string& name) { return plat::NameMatches(wildcard, name); }, false,
             data ? DataLockNames() : kNone, entries);
  for (const plat::HeldFolder::Entry& e : entries) {
    const std::string path = root + e.rel;
    if (e.kind == plat::HeldFolder::Entry::Link)
      SkipLink(path);
    else if (e.kind == plat::HeldFolder::Entry::Odd)
      SkipOdd(path);
    else if (e.kind == plat::HeldFolder::Entry::FileForFolder)
      SkipUnreadable(path);  // as a folder at a file's place is
    else if (e.kind != plat::HeldFolder::Entry::File || !e.spelled || !IsPlainName(e.name))
      Skip(folder + e.name + " (名前が使えません)");
    else
      names.push_back(e.name);
  }
  return names;
}

bool ConvRun::Copy(plat::HeldFolder& held, const std::string& from, const std::string& toTarget) {
  return Copy(&held, from, toTarget, "");
}

bool ConvRun::Copy(plat::HeldFolder* held, const std::string& from, const std::string& toTarget,
                   const std::string& fromHost) {
  ++done_;
  if (!Going()) return false;
  const std::string key = Folded(from) + '\n' + Folded(toTarget);
  if (copied_.count(key)) return true;
  // From a held folder the source is opened first, by name from it, never through a link, and
  // a FIFO at its name is not waited on: a source that is not there stages nothing, and the
  // copy reads the file this open found.
  int in = -1;
  struct stat st {};
  if (held) {
    std::string link;
    in = held->OpenDescriptor(from, &link, &st);
    if (in < 0) {
      const int why = errno;
      if (why != ENOENT && why != ENOTDIR) {
        errno = why;
        SkipRefused(from, link);
      }
      return true;
    }
  }
  struct Source {  // closed unless handed on
    int& fd;
    ~Source() {
      if (fd >= 0) close(fd);
    }
    int release() {
      const int f = fd;
      fd = -1;
      return f;
    }
  } source{in};
  // The copy is written in place, by its name in the staging folder, which only the run
  // fills and which is swapped in whole when the run is complete.
  std::string name, folderHost;
  StagedTree* tree = TreeOf(toTarget, &name);
  bool added = false;
  if (tree) {
    // By the spelling the run first gave the name in the tree.
    const auto made = tree->names.emplace(Folded(name), name);
    added = made.second;
    name = made.first->second;
    folderHost = tree->host;
  } else {
    // A file staged on its own: a source not from a held folder is checked first, so that a
    // source that is not there stages nothing.
    if (!held) {
      FILE* f = plat::fopen(from.c_str(), "rb");
      if (!f) {
        if (errno != ENOENT) SkipUnreadable(from);  // a folder too
        return true;
      }
      std::fclose(f);
    }
    const std::string out = Out(toTarget);
    const size_t sep = LastSeparator(out);
    if (sep == std::string::npos) return Stop("[" + toTarget + "]を書けません。");
    name = out.substr(sep + 1);
    folderHost = StagingFolderHost(out.substr(0, sep + 1));
  }
  if (held && copies_) {
    // Made beside the run on the copies' threads; a failure is taken up at the next copy or at
    // the end of the batch, in the order the copies were handed in.
    copied_.insert(key);
    queued_.push_back({from, toTarget, failures_.size(), notes_.size()});
    if (copies_->Add(source.release(), st, folderHost, name)) return true;
    return EndCopies();
  }
  plat::CopyInto done;
  if (held) {
    done = plat::CopyOpenedIntoFolder(source.release(), st, folderHost, name);
  } else {
    done = plat::CopyIntoFolder(fromHost.empty() ? plat::HostPath(from) : fromHost, folderHost, name);
    if (done == plat::CopyInto::SourceMissing || done == plat::CopyInto::SourceUnopened) {
      const int why = errno;
      if (added) tree->names.erase(Folded(name));  // nothing made under that name
      errno = why;
      if (done == plat::CopyInto::SourceUnopened) SkipRefused(from, "");
      return true;
    }
  }
  // A source that opened and then failed half-way is the source's fault, not the target's.
  if (done == plat::CopyInto::SourceFault) return Stop("[" + from + "]を読めません。");
  if (done == plat::CopyInto::TargetFault) return Stop("[" + toTarget + "]を書けません。");
  copied_.insert(key);
  return true;
}

void ConvRun::BeginCopies() {
  if (copies_ || stopped()) return;
  copies_ = std::make_unique<plat::CopyQueue>([this] { return Going(); });
  queued_.clear();
}

bool ConvRun::EndCopies() {
  if (!copies_) return !stopped();
  plat::CopyQueue::Failure failed;
  const bool made = copies_->Finish(&failed);
  copies_.reset();
  if (!made && failed.what != plat::CopyInto::Done && failed.index < queued_.size()) {
    // The report stands as it stood when the failed copy was handed in: what the run met
    // after it is not said, as a run that copies one file at a time would not have come to it.
    const Queued& q = queued_[failed.index];
    failures_.resize(std::min(failures_.size(), q.failures));
    notes_.resize(std::min(notes_.size(), q.notes));
    // It stops the run before anything handed in after it: a stop met since (a later file
    // that could not be staged) gives way to it, the user's 中止 does not.
    if (!userStop_) stopReason_.clear();
    if (failed.what == plat::CopyInto::SourceFault)
      Stop("[" + q.from + "]を読めません。");
    else
      Stop("[" + q.toTarget + "]を書けません。");
  }
  queued_.clear();
  return !stopped();
}

std::string ConvRun::StagingFolderHost(const std::string& folder) {
  auto known = stagingHosts_.find(folder);
  if (known == stagingHosts_.end()) {
    // A folder below a staged tree (a holder's sub-folder) is made when its first file comes.
    if (!plat::IsDirectory(folder)) plat::MakeDirs(folder);
    known = stagingHosts_.emplace(folder, plat::HostPath(folder)).first;
  }
  return known->second;
}

std::string ConvRun::PrivateCopyOf(const std::string& sourcePath) {
  if (!swap_ || stopped()) return "";
  plat::HeldFolder* held = SourceFolderOf(sourcePath);
  const size_t sep = LastSeparator(sourcePath);
  if (!held || !held->ok() || sep == std::string::npos) {
    SkipUnreadable(sourcePath);
    return "";
  }
  const std::string folder = JoinFolder(swap_->Replace().StagingFolder(), "source\\");
  const std::string name = sourcePath.substr(sep + 1);
  std::string link;
  const plat::CopyInto done = plat::CopyIntoFolder(*held, sourcePath, StagingFolderHost(folder), name, &link);
  if (done == plat::CopyInto::Done) return folder + name;
  if (done == plat::CopyInto::SourceUnopened)
    SkipRefused(sourcePath, link);
  else if (done != plat::CopyInto::SourceMissing)
    SkipUnreadable(sourcePath);
  return "";
}

void ConvRun::SkipRefused(const std::string& sourcePath, const std::string& link) {
  if (!link.empty()) {
    // Named where the old data holds it: the link on the way when the folder names it as
    // the source's path does, else the source itself.
    SkipLink(StartsWithFolded(sourcePath, link) ? link : sourcePath);
    unreadable_.insert(Folded(sourcePath));  // the file behind it is not named again
  } else if (errno == EINVAL && !plat::IsDirectory(sourcePath)) {
    SkipOdd(sourcePath);
  } else {
    SkipUnreadable(sourcePath);
  }
}

void ConvRun::SkipUnnamedRecord(const std::string& drawer, const std::string& customer, int number,
                                const std::string& mituNo, bool invoice) {
  std::string text = drawer + " " + (customer.empty() ? std::string("取引先") : customer) + " の" +
                     (invoice ? "請求" : "見積") + " No." + std::to_string(number);
  if (!mituNo.empty()) text += "（" + mituNo + "）";
  Skip(text + " (名前がないため変換しません)");
}

void ConvRun::SkipLink(const std::string& sourcePath) {
  if (unreadable_.insert(Folded(sourcePath)).second) Skip(sourcePath + " (リンクのため変換しません)");
}

void ConvRun::SkipOdd(const std::string& sourcePath) {
  if (unreadable_.insert(Folded(sourcePath)).second) Skip(sourcePath + " (通常のファイルではありません)");
}

void ConvRun::SkipUnreadable(const std::string& sourcePath) {
  if (unreadable_.insert(Folded(sourcePath)).second) Skip(sourcePath + " (読めません)");
}

bool ConvRun::Commit() {
  if (!EndCopies() || !swap_) return false;
  plat::StagedReplace& replace = swap_->Replace();
  for (const std::string& path : removed_)
    if (replace.StagedPathOf(path).empty()) swap_->Clear(path);
  removed_.clear();
  // Each folder replaced whole keeps the group and mode of the one it replaces: set on the
  // staged folder, which only the user's own work folder holds until the swap.
  for (const StagedTree& t : trees_) {
    if (!t.replaces) continue;
    const int fd = open(t.host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    bool ok = fd >= 0 && fstat(fd, &st) == 0;
    if (ok && st.st_gid != (gid_t)t.group) ok = fchown(fd, (uid_t)-1, (gid_t)t.group) == 0;
    for (const auto& [name, acl] : {std::pair<const char*, const std::string*>{"system.posix_acl_access", &t.aclAccess},
                                    {"system.posix_acl_default", &t.aclDefault}})
      if (ok && !acl->empty()) ok = fsetxattr(fd, name, acl->data(), acl->size(), 0) == 0;
    // After the group, which may clear the set-group bit, and the ACLs, whose mask it keeps.
    if (ok) ok = fchmod(fd, (mode_t)t.mode) == 0;
    if (fd >= 0) close(fd);
    if (!ok) {
      stopDetail_ = std::string(std::strerror(errno)) + " " + t.host;
      return Stop("[" + WithoutTrailingSeparator(t.target) + "]のグループと権限を引き継げません。");
    }
  }
  WorkProgress* work = status_.work;
  // Both run beside the window thread while the progress stays painted; unseen, here.
  const auto beside = [work](const std::function<bool()>& step, const BesideProgress* progress = nullptr) {
    return work ? RunBeside(work, step, progress) : step();
  };
  // A folder the conversion makes (a tree where none stood, the folders below each tree) is
  // made as a folder made in its parent would be: in a data folder the office shares, the
  // office's group, set-group bit and ACLs; a file in a tree as a file saved there would be.
  // Below a top that passes nothing on (in a work folder that passes nothing on either),
  // nothing the copies made does: the tree is not walked then.
  std::unordered_map<std::string, bool> passesOn;
  for (const StagedTree& t : trees_) {
    std::string failed;
    int failedErrno = 0;
    if (!t.replaces) {
      const std::string parent = plat::HostPath(WithoutTrailingSeparator(t.target));
      const size_t cut = parent.rfind('/');
      if (cut != std::string::npos && cut > 0 && !plat::GiveWhatTheParentPassesOn(t.host, parent.substr(0, cut))) {
        failed = t.host;
        failedErrno = errno;
      }
    }
    const std::string workFolder = std::filesystem::path(t.host).parent_path().string();
    if (failed.empty() && (plat::FolderPassesOn(t.host) || plat::FolderPassesOn(workFolder)))
      beside([&] {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(t.host, ec), end; failed.empty() && !ec && it != end;
             it.increment(ec)) {
          if (it->is_symlink(ec) || !(it->is_directory(ec) || it->is_regular_file(ec))) continue;
          const std::string parent = it->path().parent_path().string();
          auto known = passesOn.find(parent);
          if (known == passesOn.end()) known = passesOn.emplace(parent, plat::FolderPassesOn(parent)).first;
          if (known->second && !plat::GiveWhatTheParentPassesOn(it->path().string(), parent)) {
            failed = it->path().string();
            failedErrno = errno;
          }
        }
        return failed.empty();
      });
    if (!failed.empty()) {
      stopDetail_ = std::string(std::strerror(failedErrno)) + " " + failed;
      return Stop("[" + WithoutTrailingSeparator(t.target) + "]のグループと権限を引き継げません。");
    }
  }
  // The last moment the run can still stop with the target as it was: a click on 中止 given up
  // to here is taken. The sync and the swap are not stopped once begun (中止 greyed): the swap
  // is renames, done or put back whole by the staged replace itself, and a stop halfway would
  // only have to finish or undo the same renames.
  if (work && work->StoppedNow()) {
    userStop_ = true;
    return Stop("変換を中止しました。");
  }
  if (work) work->Unstoppable("データを入れ替えています。（中止できません）");
  if (!beside([&] { return plat::SyncFileSystemOf(replace.StagingFolder()); }))
    return Stop("[" + replace.StagingFolder() + "]を書けません。");
  BesideProgress swapped;
  if (work)
    replace.SetProgress([&swapped](size_t done, size_t total) {
      swapped.total = (int64_t)total;
      swapped.done = (int64_t)done;
    });
  const bool committed = beside([&] { return swap_->Commit(); }, &swapped);
  replace.SetProgress(nullptr);
  if (!committed) {
    // The user reads which file it was; how the system put it goes to the log.
    stopDetail_ = replace.Error() + " " + replace.FailedPath();
    return Stop("[" + (replace.FailedPath().empty() ? f.dstData : replace.FailedPath()) + "]を置き換えられません。");
  }
  // The new data stands: the other programs may go on before the run's report is shown.
  swap_->Release();
  if (report_) {
    report_->failures = failures_;
    report_->notes = notes_;
  }
  return true;
}

int ConvRun::Finish() {
  EndCopies();  // nothing is written into the staging once it is abandoned
  if (!stopped()) return 1;
  if (swap_) {
    swap_->Replace().Abandon();
    swap_->Release();  // before the box
  }
  // Stopped with 中止 while the run held the data locks: asked now that they are let go. The
  // user who takes the stop back has the run again, from its start.
  if (userStop_ && status_.work && !status_.work->ConfirmStop()) return kConvAgain;
  if (report_) {
    report_->failures = failures_;
    report_->notes = notes_;
    report_->stopped = stopReason_;
    report_->detail = stopDetail_;
    report_->stoppedByUser = userStop_;
  }
  if (userStop_) {
    MessageBox(f.owner, "変換を中止しました。変換先のデータは変換前のままです。", "確認", MB_OK);
    return 0;
  }
  const std::string text = "変換できませんでした。変換先のデータは変換前のままです。\n" + stopReason_;
  if (!lockSaid_) MessageBox(f.owner, text.c_str(), "エラー", MB_OK);
  return 0;
}
