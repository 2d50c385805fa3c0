#include "unlha32/archivenames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>
#include <string_view>
#include <unordered_set>

#include <sys/stat.h>

#include "lzh_archive.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/heldfolder.h"
#include "plat/paths.h"

namespace unlha {

namespace {

unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// A single-byte character no stored name may hold: the separators, the characters a
// restore takes as wildcards or reserves, and control characters (the listing is one name
// a line).
bool BadSingleByte(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c) != nullptr; }

// True when a host name (UTF-8) cannot come back from the archive as the same file: its
// Shift-JIS form (`sjis`) lost a character ('?'), holds one that is no part of a name, or
// reads back as another name (U+301C comes back as U+FF5E). `backAlike`: the Shift-JIS form
// is known to read back as the name (a walk spelled it so), which is not converted again.
bool Unholdable(const std::string& hostName, const std::string& sjis, bool backAlike = false) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (IsDBCSLeadByte(c) && i + 1 < sjis.size()) {
      ++i;
      continue;
    }
    if (BadSingleByte(c)) return true;
  }
  return !backAlike && plat::SjisToUtf8(sjis) != hostName;
}

bool Unholdable(const std::string& hostName) { return Unholdable(hostName, plat::Utf8ToSjis(hostName)); }

// A host name for a message: what Shift-JIS holds as it is, every other character as
// <U+XXXX> (a byte that is no UTF-8 as <XX>), so that the user can tell which file it is.
// A control character or one that is no part of a name is shown by its code too.
std::string Shown(const std::string& hostName) {
  std::string out;
  char code[16];
  const auto* p = reinterpret_cast<const unsigned char*>(hostName.data());
  const size_t n = hostName.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = len > 0 && i + len <= n;
    for (size_t k = 1; valid && k < len; ++k) valid = (p[i + k] & 0xC0) == 0x80;
    if (!valid) {
      std::snprintf(code, sizeof code, "<%02X>", c);
      out += code;
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    // A character Shift-JIS writes as a look-alike (U+301C as the wave dash of 0x8160) is
    // shown so, as the user reads it in the name; one it cannot write at all by its code.
    const std::string one = plat::Utf8ToSjis(hostName.substr(i, len));
    const bool held = one.size() == 2 ? IsDBCSLeadByte(static_cast<unsigned char>(one[0]))
                                      : one.size() == 1 && !BadSingleByte(static_cast<unsigned char>(one[0]));
    if (held) {
      out += one;
    } else {
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(cp));
      out += code;
    }
    i += len;
  }
  return out;
}

std::vector<std::string> HostParts(const std::string& host) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= host.size()) {
    size_t end = host.find('/', at);
    if (end == std::string::npos) end = host.size();
    if (end > at) parts.push_back(host.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// Names listed one after another, at most three, then how many more.
std::string NameList(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size() && i < 3; ++i) text += (i ? "、" : "") + names[i];
  if (names.size() > 3) {
    char more[32];
    std::snprintf(more, sizeof more, " ほか%d件", static_cast<int>(names.size() - 3));
    text += more;
  }
  return text;
}

// The entries of host folders by the name the suite lists them under, each folder read
// once.
class Spellings {
 public:
  // The entries of host folder `parent` that the suite takes for its entry `entry` (whose
  // Shift-JIS form is `sjis`): those with the same Shift-JIS name, and with `fold` those that
  // differ from it only in the case of their letters too. Sorted; empty when the folder cannot
  // be read.
  std::vector<std::string> Alike(const std::string& parent, const std::string& entry, const std::string& sjis,
                                 bool fold) {
    auto [at, fresh] = folders_.try_emplace(parent);
    if (fresh) {
      std::error_code ec;
      for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string named = plat::Utf8ToSjis(name);
        std::string key = plat::SjisFoldAscii(named);
        at->second.emplace(std::move(key), Entry{std::move(name), std::move(named)});
      }
    }
    std::vector<std::string> out;
    const auto [from, to] = at->second.equal_range(plat::SjisFoldAscii(sjis));
    for (auto it = from; it != to; ++it)
      if (fold || it->second.sjis == sjis) out.push_back(it->second.host);
    (void)entry;
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> Alike(const std::string& parent, const std::string& entry, bool fold) {
    return Alike(parent, entry, plat::Utf8ToSjis(entry), fold);
  }

 private:
  struct Entry {
    std::string host, sjis;
  };
  std::unordered_map<std::string, std::unordered_multimap<std::string, Entry>> folders_;
};

// Where the last name of a suite path begins, less one: its last separator outside a
// double-byte character (npos when it has none).
size_t LastSeparator(const std::string& path) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (StartsDoubleByte(path, i)) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') last = i;
  }
  return last;
}

std::string HostJoin(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path += "/" + parts[i];
  return path.empty() ? "/" : path;
}

// How many files the check of the names looks at between two ticks.
constexpr size_t kNamesPerTick = 256;

// True when a host folder holds a plain file at any depth, but for files named as one of
// leftOut (Shift-JIS names, letters folded).
bool HoldsAFile(const std::string& hostFolder, const std::vector<std::string>& leftOut) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = plat::SjisFoldAscii(plat::Utf8ToSjis(it->path().filename().string()));
    if (std::none_of(leftOut.begin(), leftOut.end(),
                     [&](const std::string& l) { return plat::SjisFoldAscii(l) == name; }))
      return true;
  }
  return false;
}

struct NameTrouble {
  std::vector<std::string> folders;  // spellings of one folder, each ending with '\\'
  std::vector<std::string> files;
};

// The files whose stored names cannot be restored as they are, by their names on the disk.
// The suite's listing gives each of them a '?' for what it lacks, so two of them may carry
// one listed name: every host entry behind that name is named. A folder on the way that
// has another spelling beside it (data and DATA) is one folder to the suite, and an
// archive takes the files of one spelling only: both spellings are named. A name above
// what the archive stores is shown from the drive.
// Only a spelling that holds files to be archived counts: below the folder the archive
// starts at, one that holds files of the archive (the archiver lists both spellings there);
// there and above, one that holds any file (the archive takes one spelling only, so the
// other's files would be left out). An empty second spelling loses nothing.
// Every folder is looked at once for all the files below it: a save lists a hundred thousand
// files in a few folders. `tick` is told every few hundred files; true from it stops the check
// (*stopped set).
NameTrouble UnholdableFiles(const std::vector<ArchiveFile>& files, const std::vector<std::string>& leftOut,
                            const std::function<bool()>& tick, bool* stopped) {
  NameTrouble named;
  std::set<std::string> seen;
  Spellings spellings;
  // Each folder spelling once, each file once: two files may show alike (U+301C and U+FF5E
  // both show as the wave dash Shift-JIS has), and both are named then.
  auto name = [&](std::vector<std::string>& to, const std::string& text, const std::string& key) {
    if (seen.insert(key).second) to.push_back(text);
  };
  auto stop = [&](size_t n) {
    if (!tick || n == 0 || n % kNamesPerTick != 0 || !tick()) return false;
    if (stopped) *stopped = true;
    return true;
  };
  // The host folders that hold files of the archive, and each of them with what was found of
  // the names on its way: the same for every file in it.
  std::unordered_set<std::string> holding;
  struct HostFolder {
    std::vector<std::string> parts;  // its host names from the root
    std::string path;                // as HostJoin gives it
    // The check of the folders on its way for one place of the archive's top (first) and of
    // the drive (top) among its names: a second spelling found (twins), a name that cannot be
    // stored.
    struct Way {
      size_t first, top;
      bool twins, unholdable;
    };
    std::vector<Way> ways;
  };
  std::unordered_map<std::string, HostFolder> hostFolders;
  auto hostFolder = [&](std::vector<std::string> parts) {
    std::string path = HostJoin(parts, parts.size());
    auto [at, fresh] = hostFolders.try_emplace(path);
    if (fresh) {
      for (size_t k = 1; k <= parts.size(); ++k) holding.insert(HostJoin(parts, k));
      at->second.parts = std::move(parts);
      at->second.path = std::move(path);
    }
    return &at->second;
  };
  // Each folder of the files is looked up once, each file's name below it as the walk spelled
  // it (a name the host does not hold so, one that differs in case, is looked up by itself).
  struct Folder {
    std::string host;
    size_t belowDrive = 0;  // names of its full suite path, the drive's among them
    HostFolder* held = nullptr;
  };
  std::unordered_map<std::string, Folder> folders;
  // The folder a walk held, looked up once: a folder below it that the walk spelled as the
  // host does is the held folder's host path and those names, not looked up again.
  std::unordered_map<std::string, std::string> heldHost;
  auto spelledFolder = [&](const ArchiveFile& f, size_t cut) {
    if (!f.spelled || f.folder.empty() || cut + 1 < f.folder.size() || f.path.compare(0, f.folder.size(), f.folder) != 0)
      return plat::HostPath(f.path.substr(0, cut));
    auto [held, fresh] = heldHost.try_emplace(f.folder);
    if (fresh) {
      held->second = plat::HostPath(f.folder);
      while (held->second.size() > 1 && held->second.back() == '/') held->second.pop_back();
    }
    if (held->second.empty()) return std::string();
    std::string host = held->second == "/" ? std::string() : held->second;
    const std::string below = cut < f.folder.size() ? std::string() : f.path.substr(f.folder.size(), cut - f.folder.size());
    for (const std::string& part : plat::SplitSuitePath(below))
      host += "/" + plat::SjisToUtf8(part);
    return host.empty() ? std::string("/") : host;
  };
  // Each file as its host folder and its host name there, with its Shift-JIS form when the
  // walk spelled it so (else converted when it is checked).
  struct Placed {
    HostFolder* folder = nullptr;
    std::string name, sjis;
    size_t belowDrive = 0;
  };
  std::vector<Placed> placed(files.size());
  for (size_t n = 0; n < files.size(); ++n) {
    if (stop(n)) return named;
    const ArchiveFile& f = files[n];
    Placed& p = placed[n];
    const size_t cut = plat::SplitSuitePath(f.path).size() > 1 ? LastSeparator(f.path) : std::string::npos;
    if (cut != std::string::npos) {
      auto [at, fresh] = folders.try_emplace(f.path.substr(0, cut));
      if (fresh) {
        at->second.host = spelledFolder(f, cut);
        at->second.belowDrive = plat::SplitSuitePath(plat::FullSuitePath(at->first.c_str())).size();
      }
      Folder& in = at->second;
      const std::string sjis = f.path.substr(cut + 1);
      std::string hostName = plat::SjisToUtf8(sjis);
      struct stat st;
      // A file the walk met under this very spelling is not looked up again.
      if (!in.host.empty() && (f.spelled || lstat((in.host + "/" + hostName).c_str(), &st) == 0)) {
        if (!in.held) in.held = hostFolder(HostParts(in.host));
        p.folder = in.held;
        p.name = std::move(hostName);
        if (f.spelled) p.sjis = sjis;
        p.belowDrive = in.belowDrive + 1;
      }
    }
    if (!p.folder) {
      std::vector<std::string> parts = HostParts(plat::HostPath(f.path));
      if (parts.empty()) continue;
      p.name = std::move(parts.back());
      parts.pop_back();
      p.folder = hostFolder(std::move(parts));
      p.belowDrive = plat::SplitSuitePath(plat::FullSuitePath(f.path.c_str())).size();
    }
  }
  std::unordered_map<std::string, bool> holdsAFile;
  // The folders on the way to files of one host folder, from the drive's (top) on, for files
  // whose stored names begin at `first`.
  auto way = [&](HostFolder& folder, size_t first, size_t top) -> const HostFolder::Way& {
    for (const HostFolder::Way& w : folder.ways)
      if (w.first == first && w.top == top) return w;
    const std::vector<std::string>& host = folder.parts;
    HostFolder::Way w{first, top, false, false};
    for (size_t i = top; i < host.size() && !w.twins; ++i) {
      std::vector<std::string> alike = spellings.Alike(HostJoin(host, i), host[i], true);
      const std::string parent = i == 0 ? "" : HostJoin(host, i);
      alike.erase(std::remove_if(alike.begin(), alike.end(),
                                 [&](const std::string& t) {
                                   const std::string path = parent + "/" + t;
                                   if (i > first) return holding.count(path) == 0;
                                   auto [at, fresh] = holdsAFile.try_emplace(path, false);
                                   if (fresh) at->second = HoldsAFile(path, leftOut);
                                   return !at->second;
                                 }),
                  alike.end());
      w.twins = alike.size() > 1;
      if (w.twins) {
        std::string shown;
        if (i < first) {
          shown = plat::SuitePath(HostJoin(host, i));
          if (!shown.empty() && shown.back() != '\\') shown += "\\";
        }
        for (size_t k = first; k < i; ++k) shown += Shown(host[k]) + "\\";
        for (const std::string& t : alike) name(named.folders, shown + Shown(t) + "\\", parent + "/" + t + "/");
      }
    }
    for (size_t i = first; i < host.size() && !w.twins && !w.unholdable; ++i) w.unholdable = Unholdable(host[i]);
    folder.ways.push_back(w);
    return folder.ways.back();
  };
  for (size_t n = 0; n < files.size(); ++n) {
    if (stop(n)) return named;
    const ArchiveFile& f = files[n];
    Placed& p = placed[n];
    const size_t depth = plat::SplitSuitePath(f.stored).size();
    if (!p.folder || depth == 0 || p.belowDrive < 2) continue;
    HostFolder& folder = *p.folder;
    const size_t size = folder.parts.size() + 1;  // the file's host names
    const size_t first = size > depth ? size - depth : 0;
    const size_t top = size > p.belowDrive - 1 ? size - (p.belowDrive - 1) : 0;
    const HostFolder::Way& w = way(folder, first, top);
    if (w.twins) continue;
    const bool backAlike = !p.sjis.empty();
    if (!backAlike) p.sjis = plat::Utf8ToSjis(p.name);
    const bool unholdable = w.unholdable || Unholdable(p.name, p.sjis, backAlike);
    std::vector<std::string> entries = spellings.Alike(folder.path, p.name, p.sjis, false);
    if (!unholdable && entries.size() < 2) continue;
    if (entries.empty()) entries.push_back(p.name);
    std::string shown;
    for (size_t i = first; i < folder.parts.size(); ++i) shown += Shown(folder.parts[i]) + "\\";
    for (const std::string& e : entries) name(named.files, shown + Shown(e), folder.path + "/" + e);
  }
  return named;
}

}  // namespace

bool MatchesPattern(const char* pat, const char* name) {
  if (std::strcmp(pat, "*.*") == 0) return true;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pat);
  const unsigned char* n = reinterpret_cast<const unsigned char*>(name);
  const unsigned char* starP = nullptr;
  const unsigned char* starN = nullptr;
  // Characters as the stored names are split (SplitStoredName): a lead byte without a trail
  // byte after it is a character of its own.
  auto charLen = [](const unsigned char* s) { return (IsDBCSLeadByte(*s) && s[1] && _ismbbtrail(s[1])) ? 2 : 1; };
  while (*n) {
    if (*p == '*') {
      starP = ++p;
      starN = n;
      continue;
    }
    int ln = charLen(n);
    if (*p == '?') {
      ++p;
      n += ln;
      continue;
    }
    int lp = *p ? charLen(p) : 0;
    if (lp == ln && (ln == 2 ? (p[0] == n[0] && p[1] == n[1]) : Fold(*p) == Fold(*n))) {
      p += lp;
      n += ln;
      continue;
    }
    if (!starP) return false;
    starN += charLen(starN);
    n = starN;
    p = starP;
  }
  while (*p == '*') ++p;
  return *p == 0 || std::strcmp(reinterpret_cast<const char*>(p), ".*") == 0;
}

bool CollectArchiveFiles(const std::string& folder, const std::string& prefix, const std::string& mask, bool recurse,
                         std::vector<ArchiveFile>& out, const std::string& sub, const std::vector<std::string>& leaveOut,
                         const std::function<bool()>& tick) {
  plat::HeldFolder held(folder);
  if (tick) held.SetTick(tick);
  std::vector<plat::HeldFolder::Entry> entries;
  held.Walk(sub, [&](const std::string& name) { return MatchesPattern(mask.c_str(), name.c_str()); }, recurse, leaveOut,
            entries);
  if (held.stopped()) return false;
  for (const plat::HeldFolder::Entry& e : entries)
    if (e.kind != plat::HeldFolder::Entry::Unnamed && e.kind != plat::HeldFolder::Entry::FileForFolder)
      out.push_back({folder + e.rel, prefix + e.rel, e.kind == plat::HeldFolder::Entry::Link,
                     e.kind == plat::HeldFolder::Entry::Odd, e.size, folder, e.device, e.inode, e.spelled});
  return true;
}

int ArchiveListed(ArcAddListedFn add, HWND owner, const std::string& line, const std::vector<ArchiveFile>& files,
                  char* output, DWORD outputSize) {
  std::vector<ArcListedFile> list;
  list.reserve(files.size());
  for (const ArchiveFile& f : files)
    list.push_back({f.folder.c_str(), f.path.c_str(), f.stored.c_str(), (long long)f.size, f.device, f.inode});
  return add(owner, line.c_str(), list.data(), (unsigned long)list.size(), output, outputSize);
}

std::string ArchiveNamesProblem(const std::vector<ArchiveFile>& files, const std::vector<std::string>& leftOut,
                                const std::function<bool()>& tick, bool* stopped) {
  if (stopped) *stopped = false;
  bool cut = false;
  std::string message;
  const NameTrouble unholdable = UnholdableFiles(files, leftOut, tick, &cut);
  auto end = [&] {
    if (stopped) *stopped = true;
    return std::string();
  };
  if (cut) return end();
  auto add = [&](const std::string& text) { message += (message.empty() ? "" : "\n") + text; };
  std::vector<std::string> links, odd;
  for (const ArchiveFile& f : files) {
    if (f.link) links.push_back(f.path);
    if (f.odd) odd.push_back(f.path);
  }
  if (!links.empty())
    add("リンクがあります。リンクの先は保管しません。リンクを取り除いてください。(" + NameList(links) + ")");
  if (!odd.empty())
    add("通常のファイルでもフォルダでもないものがあります。取り除いてください。(" + NameList(odd) + ")");
  if (!unholdable.folders.empty())
    add("大文字と小文字だけが違う名前のフォルダがあります。一つのフォルダにまとめてください。(" +
        NameList(unholdable.folders) + ")");
  if (!unholdable.files.empty())
    add("書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(" +
        NameList(unholdable.files) + ")");
  // Names that one restore takes as one file: equal but for the case of their letters. Named
  // in the order of their folded names.
  std::vector<std::string> paired;
  {
    std::unordered_map<std::string, std::vector<const ArchiveFile*>> byKey;
    for (size_t n = 0; n < files.size(); ++n) {
      if (tick && n > 0 && n % kNamesPerTick == 0 && tick()) return end();
      const ArchiveFile& f = files[n];
      auto& same = byKey[plat::SjisFoldAscii(f.stored)];
      bool again = false;
      for (const ArchiveFile* s : same) again = again || (s->stored == f.stored && s->path == f.path);
      if (!again) same.push_back(&f);
    }
    std::vector<const std::pair<const std::string, std::vector<const ArchiveFile*>>*> twice;
    for (const auto& entry : byKey)
      if (entry.second.size() > 1) twice.push_back(&entry);
    std::sort(twice.begin(), twice.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : twice)
      for (const ArchiveFile* s : entry->second)
        if (s->stored.find('?') == std::string::npos) paired.push_back(s->stored);
  }
  // Letting go of what was kept of a hundred thousand names takes a while too.
  if (tick && files.size() >= kNamesPerTick && tick()) return end();
  if (!paired.empty()) add("大文字と小文字だけが違う名前のファイルは別々に書庫に格納できません。(" + NameList(paired) + ")");
  return message;
}

std::string ArchiveLacks(const std::vector<ArchiveFile>& files, const std::vector<std::string>& listed,
                         const std::function<bool()>& tick, bool* stopped) {
  // Both lists hold a hundred thousand names after a big save: hashed, and told as it goes.
  size_t looked = 0;
  auto stop = [&] {
    // Without `stopped` the caller could not tell a stop from a whole archive: told only.
    if (!tick || ++looked % kNamesPerTick != 0 || !tick() || !stopped) return false;
    *stopped = true;
    return true;
  };
  std::unordered_set<std::string_view> have;
  have.reserve(listed.size());
  for (const std::string& name : listed) {
    if (stop()) return "";
    have.insert(name);
  }
  std::vector<std::string> lacking;
  for (const ArchiveFile& f : files) {
    if (stop()) return "";
    if (!have.count(f.stored)) lacking.push_back(f.stored);
  }
  if (lacking.empty()) return "";
  std::string message = "書庫に入らなかったファイルがあります。(" + lacking.front();
  if (lacking.size() > 1) {
    char more[32];
    std::snprintf(more, sizeof more, " ほか%d件", static_cast<int>(lacking.size() - 1));
    message += more;
  }
  return message + ")";
}

bool ReadStoredMembers(const std::string& archive, std::vector<StoredMember>& members) {
  members.clear();
  FILE* f = plat::OpenUnlinked(archive);
  if (!f) return false;
  FileSource source(f);
  std::vector<Member> read;
  std::string error;
  const bool ok = ReadMembers(source, read, error);
  std::fclose(f);
  if (!ok) return false;
  for (const Member& m : read) members.push_back({m.name, m.method == "-lhd-"});
  return true;
}

bool SplitStoredName(const std::string& name, std::vector<std::string>* parts) {
  parts->clear();
  if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
  if (name.size() > 1 && name[1] == ':') return false;
  std::string part;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && StartsDoubleByte(name, i)) {
      part.append(name, i++, 2);
      continue;
    }
    const unsigned char c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
    if (i < name.size() && (c < 0x20 || c == 0x7F)) return false;
    if (i == name.size() || c == '\\' || c == '/') {
      if (part == "." || part == "..") return false;
      // A name the host cannot hold as stored (a lead byte without its trail byte, a code no
      // character has) would be written under another name, one that another member may
      // share: it is refused rather than written so.
      if (plat::Utf8ToSjis(plat::SjisToUtf8(part)) != part) return false;
      if (!part.empty()) parts->push_back(part);
      part.clear();
    } else {
      part.push_back(name[i]);
    }
  }
  return !parts->empty();
}

std::string ShownStoredName(const std::string& name) {
  std::string out;
  char code[8];
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (StartsDoubleByte(name, i)) {
      out.append(name, i++, 2);
    } else if (c < 0x20 || c == 0x7F || c == 0x80 || c == 0xA0 || c >= 0xFD || IsDBCSLeadByte(c)) {
      std::snprintf(code, sizeof code, "<%02X>", c);
      out += code;
    } else {
      out.push_back(name[i]);
    }
  }
  return out;
}

bool ListArchive(ArcCommandFn command, HWND owner, const std::string& archive, size_t expectedBytes,
                 std::vector<std::string>& names, int* answer) {
  // Room for the expected names; a listing that fills its buffer may have been cut and is
  // taken again with more.
  const std::string line = "l \"" + archive + "\"";
  for (size_t size = 4096 + expectedBytes * 2; size <= (size_t)1 << 30; size *= 2) {
    std::string out(size, '\0');
    const int r = command(owner, line.c_str(), out.data(), (DWORD)size);
    if (answer) *answer = r;
    if (r != 0) return false;
    const size_t len = std::strlen(out.c_str());
    if (len + 1 >= size) continue;
    names.clear();
    for (size_t at = 0; at < len;) {
      size_t end = out.find('\n', at);
      if (end == std::string::npos || end > len) end = len;
      if (end > at) names.push_back(out.substr(at, end - at));
      at = end + 1;
    }
    return true;
  }
  return false;
}

std::string CheckArchiveHolds(ArcCommandFn command, HWND owner, const std::string& archive,
                              const std::vector<ArchiveFile>& files, const std::function<bool()>& tick,
                              bool* stopped) {
  if (stopped) *stopped = false;
  size_t expected = 0;
  for (const ArchiveFile& f : files) expected += f.stored.size() + 1;
  std::vector<std::string> listed;
  int answer = 0;
  if (!ListArchive(command, owner, archive, expected, listed, &answer)) {
    if (answer == UNLHA_ERROR_STOPPED && stopped) {
      *stopped = true;
      return "";
    }
    return archive + "の内容を確かめられません。";
  }
  return ArchiveLacks(files, listed, tick, stopped);
}

}  // namespace unlha
