// A folder held open while the files below it are read one by one.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

struct stat;

namespace plat {

// A folder opened once, as its name led to it then; every file below it is listed and opened
// from there name by name, and no name below the folder is followed as a link. Whoever may
// write a folder below it (a data folder shared with others) may put a link, a FIFO or a
// device there, or exchange a folder for a link between a listing and the reading of its
// files: such an entry is named and refused, whatever its depth, never read through or
// waited on. The one exception is a folder the caller names on the way (Walk's `sub`, the
// folders of a file opened): a link there is followed when the user alone could have put it
// there (the user's own, in a folder only the user writes, every link it leads through too).
class HeldFolder {
 public:
  // folder: a suite path ("" the current folder).
  explicit HeldFolder(const std::string& folder);
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  bool ok() const { return fd_ >= 0; }

  // The file at suite path `path` below the folder, opened for reading in binary mode, and
  // its write time (when mtime is given). nullptr when it cannot be opened; then errno is
  // ELOOP and *link names the link (suite path) when a name on its way below the folder, or
  // its own, is a link; EXDEV when it lies outside the folder; EINVAL when it is no regular
  // file (a FIFO is not waited on).
  FILE* Open(const std::string& path, std::string* link = nullptr, time_t* mtime = nullptr);
  // The file a walk listed (its device and inode), as a read-only descriptor the caller
  // closes, with its size and write time as the open file has them; -1 as Open fails, and
  // with errno ESTALE when another file stands at the name now. One open and one look at the
  // open file: the walk looked at the name already.
  int OpenListed(const std::string& path, uint64_t device, uint64_t inode, std::string* link, int64_t* size,
                 time_t* mtime);
  // Up to n bytes at offset `at` of a descriptor opened here: the count read (0 at the end),
  // -1 with errno when the read fails.
  static long ReadAt(int fd, uint64_t at, void* buf, size_t n);
  // The same as a descriptor (read-only, blocking again once it is known to be a regular
  // file), which the caller closes; -1 as Open fails.
  int OpenDescriptor(const std::string& path, std::string* link = nullptr);
  // The same with what the open file is (fstat of it) in *st: one look, for a copy that
  // takes its mode and times.
  int OpenDescriptor(const std::string& path, std::string* link, struct ::stat* st);

  // The first link on the way from the held folder down to `path` (a suite path below it), the
  // name of the path itself included: the link's suite path as the caller spells it, "" when
  // there is none (or a name on the way is missing, or path lies outside the folder). Every
  // link below the folder counts, the user's own too: whoever may write the folder chose where
  // a link in it leads. A restore neither clears nor writes through one.
  std::string LinkOnTheWay(const std::string& path);
  // The first link LinkOnTheWay finds on the way to any of `paths`, named as it names it; ""
  // when there is none. Every folder on the way is opened and looked at once for all the
  // paths below it, so that thousands of paths cost about one look at each. `step`, when
  // given, is told how many paths are done now and then; true from it stops the look
  // (*stopped set, "" returned). `seen`, when given, says of a path (by its index) that a walk
  // of the folder met it and it was no link: its own name is not looked at again, only the
  // folders on its way.
  std::string LinkOnTheWayOfAny(const std::vector<std::string>& paths,
                                const std::function<bool(size_t done)>& step = {}, bool* stopped = nullptr,
                                const std::function<bool(size_t index)>& seen = {});

  // An entry a walk met: its path below the folder (Shift-JIS, parts joined by '\\') and
  // what it is. A link or an odd entry is never followed or opened.
  struct Entry {
    // Unnamed: a folder whose name holds a separator, which no suite path can spell: listed
    // with `recurse`, never walked. FileForFolder: a regular file where the walk's folder
    // `sub`, or a folder on its way, should stand (never read as the folder's files).
    enum Kind { File, Link, Odd, Unnamed, FileForFolder };
    std::string rel;
    Kind kind = File;
    std::string name;      // the last part of rel, as the folder spells it in Shift-JIS
    bool spelled = true;   // rel leads back to it: every name of it is one Shift-JIS holds
    int64_t size = -1;     // a regular file's size as the walk found it
    uint64_t device = 0, inode = 0;  // which file it was when the walk met it
  };
  // Told now and then while Walk lists (every few hundred entries met), so that
  // the walk of a big folder can be shown and stopped: true from it ends the walk, which then
  // returns false with stopped() set.
  void SetTick(std::function<bool()> tick) { tick_ = std::move(tick); }
  bool stopped() const { return stopped_; }
  // The walk of the folder `sub` below the held folder ("" the folder itself, else a path
  // below it, parts separated by '\\'): its regular files whose names `take` accepts, then,
  // with `recurse`, those of every folder below it, folder by folder in name order. Links and
  // odd entries (FIFOs, sockets, devices) are listed by kind: those whose names `take`
  // accepts, and with `recurse` every folder link. A folder on the way to `sub` that is a link
  // not the user's alone is listed as a Link, and nothing below it; one that is no folder as
  // an Odd entry (a FIFO, a socket, a device) or a FileForFolder. `leaveOut`: paths below
  // the held folder (ASCII letters folded) never listed, whatever they are: the lock files.
  // False when `sub` is no folder that can be opened (then nothing is listed but what stands in
  // its way).
  bool Walk(const std::string& sub, const std::function<bool(const std::string& name)>& take, bool recurse,
            const std::vector<std::string>& leaveOut, std::vector<Entry>& out);

 private:
  // The folder rel (host names joined by '/', "" the held folder) opened from the held
  // folder, O_PATH; -1 with errno. *link: the host path (below the held folder) of a link on
  // the way that is not the user's alone (errno ELOOP).
  int OpenFolder(const std::string& rel, std::string* link);

  // A link `depth` names below the folder on the way to `path`, which lies `below` names
  // below it: the folder, then as many names of the path as the caller spells them.
  static std::string LinkNamed(const std::string& path, size_t below, size_t depth);
  // OpenDescriptor, with what the open file is (st_size, st_mtime) in *st.
  int OpenRegular(const std::string& path, std::string* link, struct ::stat* st);
  // The host path of a suite path given below the folder as the caller named it, its names
  // as they are spelled ("" when it is not so given); and the open of a host path below it.
  std::string SpelledBelow(const std::string& path) const;
  int OpenHost(const std::string& host, const std::string& path, std::string* link, struct ::stat* st);

  int fd_ = -1;
  std::function<bool()> tick_;
  bool stopped_ = false;
  std::string host_;
  std::string suite_;  // the folder as the caller named it
  // The folder the last file lay in, kept open: files come folder by folder.
  int lastFd_ = -1;
  std::string lastRel_;
};

// The one file at suite path `path`, opened for reading in binary mode as HeldFolder::Open
// opens a file below its folder: the folder as the path names it, then the file's own name,
// never followed as a link (errno ELOOP, *link its suite path) nor waited on when it is a
// FIFO or a device (errno EINVAL). For a file whoever may write its folder could have put
// there as a link or a FIFO (a removable medium, a shared backup folder).
FILE* OpenUnlinked(const std::string& path, std::string* link = nullptr, time_t* mtime = nullptr);

}  // namespace plat
