#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arc_pauses.h"
#include "lzh_archive.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/heldfolder.h"
#include "plat/paths.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"

namespace {

unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

using unlha::MatchesPattern;

// Splits a command line at blanks; double quotes group and are dropped. A lead byte
// without its trail byte (a blank, a quote or the end after it) makes the line no command:
// taken as one character with what follows, it would swallow the blank between two arguments.
bool Tokens(const char* line, std::vector<std::string>& out) {
  std::string cur;
  bool quoted = false, have = false;
  for (const char* s = line; *s; ++s) {
    unsigned char c = static_cast<unsigned char>(*s);
    if (IsDBCSLeadByte(c)) {
      if (!_ismbbtrail(static_cast<unsigned char>(s[1]))) return false;
      cur.push_back(*s);
      cur.push_back(*++s);
      have = true;
    } else if (c == '"') {
      quoted = !quoted;
      have = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur.push_back(*s);
      have = true;
    }
  }
  if (have) out.push_back(cur);
  return true;
}

// Position after the last separator that is not a trail byte (0 when none).
size_t NameStart(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (unlha::StartsDoubleByte(path, i)) {
      ++i;
    } else if (c == '\\' || c == '/' || (c == ':' && i == 1)) {
      start = i + 1;
    }
  }
  return start;
}

bool EndsWithSeparator(const std::string& s) {
  return !s.empty() && NameStart(s) == s.size();
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && !EndsWithSeparator(folder)) folder += '\\';
  return folder;
}

// The archive the last "a" of this thread made (ArcWrittenArchive).
thread_local bool t_written = false;
thread_local uint64_t t_writtenDevice = 0, t_writtenInode = 0;

// The watcher of ArcSetProgress.
ArcProgressFn g_progress = nullptr;
void* g_progressContext = nullptr;

// Tells the watcher about member index of count; true when it stopped the command.
bool Stopped(const std::string& name, size_t index, size_t count, uint64_t done, uint64_t total) {
  return g_progress && g_progress(g_progressContext, name.c_str(), (unsigned)index + 1, (unsigned)count, done, total) != 0;
}

// While the files are listed the watcher hears of it (member 0 of 0) now and then: the
// listing of a big folder takes seconds. True when it stopped the command.
bool StoppedListing() { return g_progress && g_progress(g_progressContext, "", 0, 0, 0, 0) != 0; }

// Within a member the watcher hears how far it is about every megabyte, so that a stop
// never waits for the rest of a large member.
constexpr uint64_t kTellEvery = uint64_t(1) << 20;

class MemberWatch {
 public:
  MemberWatch(const std::string& name, size_t index, size_t count, uint64_t before, uint64_t total)
      : name_(name), index_(index), count_(count), before_(before), total_(total) {}
  // pos bytes of the member are done; true once the watcher stopped the command.
  bool At(uint64_t pos) {
    if (stopped_) return true;
    if (pos >= told_ && pos - told_ < kTellEvery) return false;
    told_ = pos;
    stopped_ = Stopped(name_, index_, count_, before_ + pos, total_);
    return stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  const std::string& name_;
  size_t index_, count_;
  uint64_t before_, total_;
  uint64_t told_ = 0;
  bool stopped_ = false;
};

const char kStoppedText[] = "処理を中止しました。";

std::string LinkText(const std::string& link) { return "リンクは書庫に格納できません。(" + link + ")"; }
std::string OddText(const std::string& file) { return "通常のファイルではないため、書庫に格納できません。(" + file + ")"; }
std::string ReplacedText(const std::string& file) {
  return "調べた後で別のファイルに置き換えられたため、書庫に格納できません。(" + file + ")";
}

struct Options {
  char command = 0;
  bool recurse = false;
  bool keepFolders = false;
  bool fresh = false;  // the archive is made anew: nothing at its name is read
  // "x" into a folder its caller clears whole (a staging folder): what a stopped or failed
  // extraction staged stays there for the caller, never removed on the caller's thread.
  // Nor is it synced here: the caller syncs the folder before it puts anything in place.
  // "a": what a stopped or failed command wrote of the archive stays beside it (its hidden
  // temporary), for the caller to remove.
  bool leaveStaged = false;
  std::string archive;
  std::vector<std::string> rest;
  std::vector<std::string> leftOut;  // "-!name": files "a" does not take, by their stored names
};

class Result {
 public:
  Result(char* out, DWORD size) : out_(out), size_(size) {
    if (out_ && size_) out_[0] = 0;
  }
  int Fail(int code, const std::string& text) {
    if (out_ && size_) {
      size_t n = std::min<size_t>(text.size(), size_ - 1);
      // Never end inside a double-byte character.
      size_t i = 0;
      while (i < n) {
        size_t step = (IsDBCSLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        if (i + step > n) break;
        i += step;
      }
      std::memcpy(out_, text.data(), i);
      out_[i] = 0;
    }
    return code;
  }
  int Text(const std::string& text) {
    Fail(0, text);
    return 0;
  }

 private:
  char* out_;
  DWORD size_;
};

bool ParseLine(const char* line, Options& o) {
  std::vector<std::string> t;
  if (!Tokens(line ? line : "", t) || t.empty() || t[0].size() != 1) return false;
  o.command = static_cast<char>(Fold(static_cast<unsigned char>(t[0][0])));
  if (!std::strchr("AXEL", o.command)) return false;
  for (size_t i = 1; i < t.size(); ++i) {
    const std::string& s = t[i];
    if (s.size() > 2 && s[0] == '-' && s[1] == '!') {
      o.leftOut.push_back(plat::SjisFoldAscii(s.substr(2)));
      continue;
    }
    if (s.size() > 1 && s[0] == '-') {
      for (size_t k = 1; k < s.size(); ++k) {
        char c = static_cast<char>(Fold(static_cast<unsigned char>(s[k])));
        if (c == 'W') break;  // the work folder takes the rest of the switch
        if (c == 'R') o.recurse = true;
        if (c == 'X') o.keepFolders = true;
        if (c == 'F') o.fresh = true;
        if (c == 'K') o.leaveStaged = true;
      }
      continue;
    }
    if (o.archive.empty())
      o.archive = s;
    else
      o.rest.push_back(s);
  }
  if (o.archive.empty()) return false;
  std::string name = o.archive.substr(NameStart(o.archive));
  if (name.find('.') == std::string::npos) o.archive += ".lzh";
  return true;
}

// The free bytes of the file system that holds target (a folder yet to be made: its
// nearest existing parent; none given: the current folder). False when unknown.
bool FreeSpaceAt(const std::string& target, uint64_t* room) {
  std::string dir = target;
  while (!dir.empty() && !plat::IsDirectory(dir)) {
    const size_t before = dir.size();
    if (EndsWithSeparator(dir)) dir.pop_back();
    dir.resize(NameStart(dir));
    if (dir.size() >= before) dir.clear();
  }
  if (dir.empty()) {
    char cwd[4096] = {};
    if (!_getcwd(cwd, sizeof cwd)) return false;
    dir = cwd;
  }
  return GetDiskFreeSpaceEx(dir.c_str(), room, nullptr, nullptr) != FALSE;
}

// The new archive, written beside the old one in pieces of about a megabyte: a member's
// header, put right once its data is coded, is mended in memory, not sought back to in the
// file, as long as the member lies in the piece not yet written.
class FileSink : public unlha::Sink {
 public:
  explicit FileSink(plat::AtomicFile& f) : f_(f), base_(f.Tell()) { pending_.reserve(kPiece + kPiece / 4); }
  bool Write(const void* data, size_t n) override {
    pending_.append(static_cast<const char*>(data), n);
    return pending_.size() < kPiece || Flush();
  }
  uint64_t Tell() const override { return base_ + pending_.size(); }
  bool WriteAt(uint64_t at, const void* data, size_t n) override {
    if (at >= base_ && n <= pending_.size() && at - base_ <= pending_.size() - n) {
      std::memcpy(pending_.data() + (at - base_), data, n);
      return true;
    }
    return Flush() && f_.WriteAt(at, data, n);
  }
  bool Truncate(uint64_t size) override {
    if (size >= base_) {
      if (size - base_ > pending_.size()) return false;
      pending_.resize(size_t(size - base_));
      return true;
    }
    pending_.clear();
    if (!f_.Truncate(size)) return false;
    base_ = size;
    return true;
  }
  // What is held goes to the file.
  bool Flush() {
    if (pending_.empty()) return true;
    const bool ok = f_.Write(pending_.data(), pending_.size());
    base_ += pending_.size();
    pending_.clear();
    return ok;
  }

 private:
  static constexpr size_t kPiece = size_t(1) << 20;
  plat::AtomicFile& f_;
  uint64_t base_;
  std::string pending_;
};

// A file of the caller's walk, read at offsets from the descriptor its folder opened.
class ListedSource : public unlha::Source {
 public:
  ListedSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~ListedSource() override { close(fd_); }
  ListedSource(const ListedSource&) = delete;
  ListedSource& operator=(const ListedSource&) = delete;
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t at, void* buf, size_t n) override {
    if (at > size_ || n > size_ - at) return false;
    for (size_t done = 0; done < n;) {
      const long got = plat::HeldFolder::ReadAt(fd_, at + done, static_cast<char*>(buf) + done, n - done);
      if (got <= 0) return false;  // a file cut short since it was opened is not read on
      done += size_t(got);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
};

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// A file an "a" takes.
struct AddFile {
  std::string first, second;  // source path, stored name
  plat::HeldFolder* root;     // the folder its listing held
  int64_t size;               // as the listing found it
  // Handed by the caller's walk: read only while it is the file the walk found.
  bool listed = false;
  uint64_t device = 0, inode = 0;
};

int WriteArchive(const Options& o, Result& r, std::vector<AddFile>& files);

int Add(const Options& o, Result& r) {
  std::vector<std::string> patterns = o.rest;
  if (patterns.empty()) patterns.push_back("*.*");
  std::vector<AddFile> files;
  // Each file is read from the folder its listing read, name by name below it: a folder
  // exchanged for a link since the listing, at any depth, is refused, never read through.
  // A pattern's folder given from the current folder ("見積\25*.*") is a folder below it,
  // reached by name as every folder below it is; one given whole ("C:\X\*.*") is held as
  // its name leads.
  std::vector<std::unique_ptr<plat::HeldFolder>> roots;
  for (const std::string& pattern : patterns) {
    size_t cut = NameStart(pattern);
    std::string folder = pattern.substr(0, cut);
    std::string mask = pattern.substr(cut);
    // A stored folder never carries the drive or the root.
    std::string prefix = folder;
    const bool rooted = (prefix.size() > 1 && prefix[1] == ':') || (!prefix.empty() && (prefix[0] == '\\' || prefix[0] == '/'));
    if (prefix.size() > 1 && prefix[1] == ':') prefix.erase(0, 2);
    while (!prefix.empty() && (prefix[0] == '\\' || prefix[0] == '/')) prefix.erase(0, 1);
    std::vector<std::string> parts = plat::SplitSuitePath(prefix);
    prefix.clear();
    bool dots = false;
    for (const std::string& p : parts) {
      if (p != "." && p != "..")
        prefix += p + "\\";
      else
        dots = true;
    }
    const bool below = !rooted && !dots && !folder.empty();
    const std::string root = below ? std::string() : folder;
    roots.push_back(std::make_unique<plat::HeldFolder>(root));
    std::vector<unlha::ArchiveFile> found;
    if (!unlha::CollectArchiveFiles(root, below || !o.keepFolders ? "" : prefix, mask, o.recurse, found,
                                    below ? prefix : "", {}, StoppedListing))
      return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
    for (unlha::ArchiveFile& f : found) {
      // What a link leads to is not the folder's: the archive would take files from anywhere.
      if (f.link) return r.Fail(UNLHA_ERROR_UNSAFE_PATH, LinkText(f.path));
      // A FIFO is never waited on, a device never read.
      if (f.odd) return r.Fail(UNLHA_ERROR_UNSAFE_PATH, OddText(f.path));
      files.push_back({std::move(f.path), std::move(f.stored), roots.back().get(), f.size});
    }
  }
  if (!o.keepFolders) {
    for (auto& f : files) f.second = f.second.substr(NameStart(f.second));
  }
  return WriteArchive(o, r, files);
}

// "a" of the files of a caller's walk: each read from the folder the walk held.
int AddListed(const Options& o, Result& r, const ArcListedFile* list, unsigned long count) {
  if (!o.rest.empty() || (count > 0 && !list)) return r.Fail(UNLHA_ERROR_COMMAND, "コマンドが正しくありません。");
  std::map<std::string, std::unique_ptr<plat::HeldFolder>> roots;
  std::vector<AddFile> files;
  files.reserve(count);
  for (unsigned long i = 0; i < count; ++i) {
    const ArcListedFile& l = list[i];
    if (!l.path || !l.stored) return r.Fail(UNLHA_ERROR_COMMAND, "コマンドが正しくありません。");
    const std::string folder = l.folder ? l.folder : "";
    auto at = roots.find(folder);
    if (at == roots.end()) at = roots.emplace(folder, std::make_unique<plat::HeldFolder>(folder)).first;
    files.push_back({l.path, l.stored, at->second.get(), (int64_t)l.size, true, l.device, l.inode});
  }
  return WriteArchive(o, r, files);
}

int WriteArchive(const Options& o, Result& r, std::vector<AddFile>& files) {
  // The archive itself is never taken into itself, nor a file the caller left out.
  // Only a file of the archive's name can be it: the others' paths are not looked up.
  const std::string self = plat::FullSuitePath(o.archive.c_str());
  const std::string selfName = plat::SjisFoldAscii(self.substr(NameStart(self)));
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const auto& f) {
                               return (plat::SjisFoldAscii(f.first.substr(NameStart(f.first))) == selfName &&
                                       plat::FullSuitePath(f.first.c_str()) == self) ||
                                      std::count(o.leftOut.begin(), o.leftOut.end(), plat::SjisFoldAscii(f.second)) > 0;
                             }),
              files.end());
  if (files.empty()) return r.Fail(UNLHA_ERROR_NO_FILES, "該当するファイルがありません。");
  // The archive's size fields hold 32 bits: a larger file is refused before anything is written.
  uint64_t totalBytes = 0;
  for (const auto& f : files) {
    const int64_t size = f.size;
    if (size > int64_t(unlha::kMaxMemberSize))
      return r.Fail(UNLHA_ERROR_TOO_LARGE, "4GB以上のファイルは書庫に格納できません。(" + f.first + ")");
    if (size > 0) totalBytes += uint64_t(size);
  }

  plat::AtomicFile file(o.archive);
  if (!file.ok()) return r.Fail(UNLHA_ERROR_WRITE, "書庫ファイルに書き込めません。(" + o.archive + ")");
  // Asked to, what a stopped or failed "a" wrote stays beside the archive for the caller,
  // which removes it once it has let its locks go: a big file is not removed here.
  struct LeaveWritten {
    bool on;
    plat::AtomicFile& file;
    ~LeaveWritten() {
      if (on) file.Leave();
    }
  } leave{o.leaveStaged, file};
  // Only the file the new archive replaces is added to, read once: never what a link that
  // is replaced leads to, nothing at all for an archive made anew.
  FilePtr old;
  std::unique_ptr<unlha::FileSource> oldSource;
  std::vector<unlha::Member> kept;
  if (!o.fresh) old.reset(file.OpenReplaced());
  if (!o.fresh && !old && errno != ENOENT)
    return r.Fail(UNLHA_ERROR_READ, "書庫ファイルを読み込めません。(" + o.archive + ")");
  if (old) {
    std::string error;
    oldSource = std::make_unique<unlha::FileSource>(old.get());
    if (!unlha::ReadMembers(*oldSource, kept, error, StoppedListing)) {
      if (error == unlha::kReadStopped) return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
      if (error == "archive cannot be read") return r.Fail(UNLHA_ERROR_READ, "書庫ファイルを読み込めません。(" + o.archive + ")");
      return r.Fail(UNLHA_ERROR_DAMAGED, "書庫ファイルが壊れています。(" + o.archive + ")");
    }
  }
  // Names are one when they differ only in the case of single-byte letters; the trail byte
  // of a double-byte character is taken as it is. Looked up by key: thousands of members.
  auto nameKey = [](const std::string& name) {
    std::string key(name);
    for (size_t i = 0; i < key.size(); ++i) {
      if (IsDBCSLeadByte(static_cast<unsigned char>(key[i])) && i + 1 < key.size())
        ++i;
      else
        key[i] = static_cast<char>(Fold(static_cast<unsigned char>(key[i])));
    }
    return key;
  };
  FileSink out(file);
  // A full file system is said as such: the caller can tell the user to make room.
  auto writeFailed = [&] {
    const int err = errno;
    if (err == ENOSPC || err == EDQUOT)
      return r.Fail(UNLHA_ERROR_NO_ROOM, "空き容量が足りないため、書庫ファイルに書き込めません。(" + o.archive + ")");
    return r.Fail(UNLHA_ERROR_WRITE, "書庫ファイルに書き込めません。(" + o.archive + ")");
  };
  if (!kept.empty()) {
    std::unordered_set<std::string> replacing;
    for (const auto& f : files) replacing.insert(nameKey(f.second));
    for (const unlha::Member& m : kept) {
      if (replacing.count(nameKey(m.name))) continue;
      if (!unlha::CopyRaw(*oldSource, m, out)) return writeFailed();
    }
  }
  std::unordered_set<std::string> added;
  unlha::MemberScratch scratch;
  uint64_t doneBytes = 0;
  for (size_t index = 0; index < files.size(); ++index) {
    const auto& f = files[index];
    if (Stopped(f.second, index, files.size(), doneBytes, totalBytes)) return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
    std::string key = nameKey(f.second);
    if (added.count(key)) continue;
    const std::string cannotRead = "ファイルを読み込めません。(" + f.first + ")";
    std::string link;
    time_t mtime = 0;
    // A listed file is read by its descriptor at offsets: opened once, looked at once.
    FilePtr in;
    std::unique_ptr<unlha::Source> opened;
    if (f.root->ok() && f.listed) {
      int64_t size = 0;
      const int fd = f.root->OpenListed(f.first, f.device, f.inode, &link, &size, &mtime);
      if (fd >= 0) opened = std::make_unique<ListedSource>(fd, uint64_t(size));
    } else if (f.root->ok()) {
      in.reset(f.root->Open(f.first, &link, &mtime));
      if (in) opened = std::make_unique<unlha::FileSource>(in.get());
    }
    if (!opened && !link.empty()) return r.Fail(UNLHA_ERROR_UNSAFE_PATH, LinkText(link));
    // A FIFO put at the name since the listing is not waited on, nor another file read.
    if (!opened && errno == EINVAL) return r.Fail(UNLHA_ERROR_UNSAFE_PATH, OddText(f.first));
    if (!opened && errno == ESTALE) return r.Fail(UNLHA_ERROR_READ, ReplacedText(f.first));
    if (!opened) return r.Fail(UNLHA_ERROR_READ, cannotRead);
    unlha::Source& source = *opened;
    MemberWatch watch(f.second, index, files.size(), doneBytes, totalBytes);
    auto read = [&](uint64_t at, uint8_t* buf, size_t cap) -> long {
      if (watch.At(at)) return -1;
      size_t n = size_t(std::min<uint64_t>(cap, source.Size() - std::min(at, source.Size())));
      return n > 0 && source.ReadAt(at, buf, n) ? long(n) : -1;
    };
    switch (unlha::WriteMember(out, f.second, source.Size(), mtime, read, false, &scratch)) {
      case unlha::WriteResult::Ok: break;
      case unlha::WriteResult::TooLarge:
        return r.Fail(UNLHA_ERROR_TOO_LARGE, "4GB以上のファイルは書庫に格納できません。(" + f.first + ")");
      case unlha::WriteResult::ReadFailed:
        if (watch.stopped()) return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
        return r.Fail(UNLHA_ERROR_READ, cannotRead);
      case unlha::WriteResult::WriteFailed: return writeFailed();
    }
    added.insert(std::move(key));
    doneBytes += source.Size();
  }
  // The watcher hears of the last byte too: a stop up to there leaves no archive.
  auto stoppedAtEnd = [&] { return Stopped(files.back().second, files.size() - 1, files.size(), totalBytes, totalBytes); };
  if (stoppedAtEnd() || PauseBeforeArchiveEnd(stoppedAtEnd))
    return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
  const char end = 0;
  if (!out.Write(&end, 1) || !out.Flush()) return writeFailed();
  old.reset();
  if (!file.Commit()) return writeFailed();
  t_written = file.Committed(&t_writtenDevice, &t_writtenInode);
  return 0;
}

bool AllZero(const uint8_t* p, size_t n) { return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0); }

int Extract(const Options& o, Result& r) {
  if (!plat::FileExists(o.archive) || plat::IsDirectory(o.archive))
    return r.Fail(UNLHA_ERROR_NO_ARCHIVE, "書庫ファイルが見つかりません。(" + o.archive + ")");
  const std::string cannotRead = "書庫ファイルを読み込めません。(" + o.archive + ")";
  // Whoever may write the archive's folder (a medium, a shared backup folder) may have put a
  // link or a FIFO at its name: neither is followed or waited on.
  std::string link;
  FilePtr archive(plat::OpenUnlinked(o.archive, &link));
  if (!archive && !link.empty()) return r.Fail(UNLHA_ERROR_UNSAFE_PATH, "リンクの書庫は読み込めません。(" + o.archive + ")");
  if (!archive && errno == EINVAL)
    return r.Fail(UNLHA_ERROR_UNSAFE_PATH, "通常のファイルではないため、書庫として読み込めません。(" + o.archive + ")");
  if (!archive) return r.Fail(UNLHA_ERROR_READ, cannotRead);
  unlha::FileSource source(archive.get());
  std::vector<unlha::Member> members;
  std::string error;
  // The headers of a big archive take a while: the watcher hears of them as of a listing.
  if (!unlha::ReadMembers(source, members, error, StoppedListing)) {
    if (error == unlha::kReadStopped) return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
    if (error == "archive cannot be read") return r.Fail(UNLHA_ERROR_READ, cannotRead);
    return r.Fail(UNLHA_ERROR_DAMAGED, "書庫ファイルが壊れています。(" + o.archive + ")");
  }
  if (o.command == 'L') {
    PauseBeforeListing();
    std::string list;
    for (const unlha::Member& m : members) list += m.name + "\n";
    return r.Text(list);
  }
  std::vector<std::string> patterns = o.rest;
  std::string target;
  if (!patterns.empty() && (EndsWithSeparator(patterns[0]) || plat::IsDirectory(patterns[0]))) {
    target = WithSeparator(patterns[0]);
    patterns.erase(patterns.begin());
  }
  if (patterns.empty()) patterns.push_back("*.*");
  const bool withFolders = o.command == 'X';
  struct Out {
    const unlha::Member* m;
    std::string path;
    bool folder;
  };
  std::vector<Out> outs;
  std::unordered_map<std::string, size_t> byName;  // folded path ("\\" after a folder's) -> outs
  std::vector<std::string> parts;
  for (const unlha::Member& m : members) {
    std::string base = m.name.substr(NameStart(m.name));
    bool wanted = std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
      return NameStart(p) > 0 ? MatchesPattern(p.c_str(), m.name.c_str()) : MatchesPattern(p.c_str(), base.c_str());
    });
    if (!wanted) continue;
    if (!unlha::SplitStoredName(m.name, &parts))
      return r.Fail(UNLHA_ERROR_UNSAFE_PATH, "不正なパスを含むため展開できません。(" + unlha::ShownStoredName(m.name) + ")");
    // A member stored as a link, a FIFO or a device: what it would make is no file of the
    // archive's, and writing it as one would put a file under a name nobody saved.
    if (const uint16_t kind = m.unixMode & 0170000; kind != 0 && kind != 0100000 && kind != 0040000)
      return r.Fail(UNLHA_ERROR_UNSAFE_PATH, std::string(kind == 0120000 ? "リンクは展開できません。("
                                                                           : "通常のファイルではないため展開できません。(") +
                                                 unlha::ShownStoredName(m.name) + ")");
    bool folder = m.method == "-lhd-";
    if (folder && !withFolders) continue;
    Out out{&m, target + (withFolders ? m.name : base), folder};
    if (!out.path.empty() && folder && EndsWithSeparator(out.path)) out.path.pop_back();
    // Members whose paths differ only in the case of their letters are one file: the later
    // one's content under the name first given, as extracting one over the other would.
    const auto [same, fresh] = byName.emplace(plat::SjisFoldAscii(out.path) + (folder ? "\\" : ""), outs.size());
    if (!fresh) {
      if (!folder) outs[same->second].m = &m;
      continue;
    }
    outs.push_back(std::move(out));
  }
  if (outs.empty()) return r.Fail(UNLHA_ERROR_NO_FILES, "該当するファイルがありません。");
  // What the members expand to is known from their headers, and the decoder never makes
  // more of a member than its header says: a small damaged or crafted archive that would
  // fill the disk is refused before anything is written.
  // A member bigger than the format's sizes allow is damaged, whatever the room.
  uint64_t expands = 0;
  for (const Out& out : outs) {
    if (out.folder) continue;
    if (out.m->originalSize > unlha::kMaxMemberSize)
      return r.Fail(UNLHA_ERROR_DAMAGED, "書庫ファイルが壊れています。(" + out.m->name + ")");
    expands += out.m->originalSize;
  }
  uint64_t room = 0;
  if (expands > 0 && FreeSpaceAt(target, &room) && expands > room)
    return r.Fail(UNLHA_ERROR_NO_ROOM, "展開先の空き容量が足りません。");

  // Each member streams through a fixed buffer into a file staged beside its target and
  // is checked there; the staged files are synced together and renamed into place only
  // when every member came out whole. Runs of zeros become holes of the staged file.
  std::vector<std::unique_ptr<plat::AtomicFile>> staged;
  // Asked to, what is staged and not in place when the command ends stays for the caller,
  // which clears the folder on a thread of its own: removing thousands of staged members
  // here would keep a stopped extraction's caller waiting for seconds.
  struct LeaveStaged {
    bool on;
    std::vector<std::unique_ptr<plat::AtomicFile>>& files;
    ~LeaveStaged() {
      if (on)
        for (auto& f : files) f->Leave();
    }
  } leave{o.leaveStaged, staged};
  uint64_t doneBytes = 0;
  // The folders made so far, folded, and what the writers found of them: a folder of
  // thousands of members is made and looked at once.
  std::unordered_set<std::string> madeFolders;
  plat::AtomicFileFolders writtenFolders;
  auto makeFolder = [&](const std::string& folder) {
    const std::string key = plat::SjisFoldAscii(folder);
    if (madeFolders.count(key)) return true;
    if (!plat::MakeDirs(folder)) return false;
    madeFolders.insert(key);
    return true;
  };
  for (size_t index = 0; index < outs.size(); ++index) {
    const Out& out = outs[index];
    if (Stopped(out.m->name, index, outs.size(), doneBytes, expands) ||
        PauseBeforeMember(index, outs.size(), [&] { return Stopped(out.m->name, index, outs.size(), doneBytes, expands); }))
      return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
    const uint64_t before = doneBytes;
    if (!out.folder) doneBytes += out.m->originalSize;
    size_t cut = NameStart(out.path);
    if (out.folder) {
      if (!makeFolder(out.path)) return r.Fail(UNLHA_ERROR_WRITE, "フォルダを作成できません。(" + out.path + ")");
      continue;
    }
    if (cut > 0 && !makeFolder(out.path.substr(0, cut)))
      return r.Fail(UNLHA_ERROR_WRITE, "フォルダを作成できません。(" + out.path.substr(0, cut) + ")");
    const std::string cannotWrite = "ファイルに書き込めません。(" + out.path + ")";
    staged.push_back(std::make_unique<plat::AtomicFile>(out.path, writtenFolders));
    plat::AtomicFile& f = *staged.back();
    if (!f.ok()) return r.Fail(UNLHA_ERROR_WRITE, cannotWrite);
    bool writeFailed = false;
    MemberWatch watch(out.m->name, index, outs.size(), before, expands);
    uint64_t made = 0;
    bool ok = unlha::ExtractTo(source, *out.m, [&](const uint8_t* p, size_t n) {
      if (watch.At(made)) return false;
      made += n;
      return AllZero(p, n) ? f.Skip(n) : f.Write(p, n);
    }, error, &writeFailed);
    if (!ok && watch.stopped()) return r.Fail(UNLHA_ERROR_STOPPED, kStoppedText);
    if (!ok && writeFailed) return r.Fail(UNLHA_ERROR_WRITE, cannotWrite);
    if (!ok && error == "archive cannot be read") return r.Fail(UNLHA_ERROR_READ, cannotRead);
    if (!ok) return r.Fail(UNLHA_ERROR_DAMAGED, "書庫ファイルが壊れています。(" + out.m->name + ")");
    if (!f.Close()) return r.Fail(UNLHA_ERROR_WRITE, cannotWrite);
  }
  // One sync for all of them (they lie on the target's file system), then the renames. A
  // staging folder's owner syncs it once for the whole of what it puts in place.
  std::string first;
  for (const Out& out : outs)
    if (!out.folder && first.empty()) first = out.path;
  if (!staged.empty() && !o.leaveStaged && !plat::SyncFileSystemOf(first))
    return r.Fail(UNLHA_ERROR_WRITE, "ファイルに書き込めません。(" + first + ")");
  std::vector<plat::AtomicFile*> order;
  for (const auto& f : staged) order.push_back(f.get());
  // The watcher hears of the renames as of the last member: tens of thousands take seconds.
  // They are not stopped half way: a stop is taken by the caller's next step.
  const Out* last = nullptr;
  for (const Out& out : outs)
    if (!out.folder) last = &out;
  const size_t published = plat::PublishAll(order, [&](size_t) {
    if (last) Stopped(last->m->name, outs.size() - 1, outs.size(), expands, expands);
  });
  for (size_t i = 0, k = 0; i < outs.size(); ++i) {
    if (outs[i].folder) continue;
    if (k++ == published) return r.Fail(UNLHA_ERROR_WRITE, "ファイルに書き込めません。(" + outs[i].path + ")");
  }
  return 0;
}

}  // namespace

extern "C" {

int ArcCommand(HWND, const char* commandLine, char* output, DWORD outputSize) {
  Result r(output, outputSize);
  Options o;
  t_written = false;
  if (!ParseLine(commandLine, o)) return r.Fail(UNLHA_ERROR_COMMAND, "コマンドが正しくありません。");
  return o.command == 'A' ? Add(o, r) : Extract(o, r);
}

int ArcAddListed(HWND, const char* commandLine, const ArcListedFile* files, unsigned long count, char* output,
                 DWORD outputSize) {
  Result r(output, outputSize);
  Options o;
  t_written = false;
  if (!ParseLine(commandLine, o) || o.command != 'A') return r.Fail(UNLHA_ERROR_COMMAND, "コマンドが正しくありません。");
  return AddListed(o, r, files, count);
}

int ArcCommandAlt(HWND owner, const char* commandLine, char* output, DWORD outputSize) {
  return ArcCommand(owner, commandLine, output, outputSize);
}

void ArcSetProgress(ArcProgressFn fn, void* context) {
  g_progress = fn;
  g_progressContext = context;
}

int ArcWrittenArchive(unsigned long long* device, unsigned long long* inode) {
  if (!t_written) return 0;
  *device = t_writtenDevice;
  *inode = t_writtenInode;
  return 1;
}

int ArcModeSwitchA(int) { return 0; }
int ArcModeSwitchB(int) { return 0; }

}
