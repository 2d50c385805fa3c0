// Listings by wildcard pattern: FindFirstFile / FindNextFile / FindClose and
// plat::ListFiles. Names are matched without regard to case (ASCII letters) and handed
// out in Shift-JIS, sorted as an NTFS folder lists them (letters folded, then bytes).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fsutil.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"

using namespace plat::detail;

struct PlatFind {
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
};

namespace {

// One character (one or two bytes) at a time.
std::vector<std::string> Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t w = (IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < s.size()) ? 2 : 1;
    out.push_back(s.substr(i, w));
    i += w;
  }
  return out;
}

bool CharEq(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  if (a.size() == 1) return AsciiUpper(a[0]) == AsciiUpper(b[0]);
  return a == b;  // a double-byte character: bytes as they are
}

bool MatchAt(const std::vector<std::string>& p, size_t pi, const std::vector<std::string>& n, size_t ni) {
  while (pi < p.size()) {
    const std::string& pc = p[pi];
    if (pc == "*") {
      while (pi < p.size() && p[pi] == "*") ++pi;
      if (pi == p.size()) return true;
      for (size_t k = ni; k <= n.size(); ++k)
        if (MatchAt(p, pi, n, k)) return true;
      return false;
    }
    if (pc == "?") {
      // As DOS: '?' also matches nothing at the end of the name or before its dot.
      if (ni < n.size() && MatchAt(p, pi + 1, n, ni + 1)) return true;
      if (ni == n.size() || n[ni] == ".") return MatchAt(p, pi + 1, n, ni);
      return false;
    }
    if (pc == "." && ni == n.size()) {
      // "name.*" and "name.?" also match "name" without an extension.
      bool restWild = true;
      for (size_t k = pi + 1; k < p.size(); ++k)
        if (p[k] != "*" && p[k] != "?") restWild = false;
      return restWild;
    }
    if (ni >= n.size() || !CharEq(pc, n[ni])) return false;
    ++pi;
    ++ni;
  }
  return ni == n.size();
}

bool HasWild(const std::string& s) {
  for (const auto& c : Chars(s))
    if (c == "*" || c == "?") return true;
  return false;
}

bool WildMatch(std::string pattern, const std::string& name) {
  if (pattern == "*.*") pattern = "*";
  bool noExtension = false;
  if (pattern.size() > 1 && pattern.back() == '.' && pattern != "..") {
    // "*." lists the names without an extension.
    while (pattern.size() > 1 && pattern.back() == '.') pattern.pop_back();
    noExtension = true;
  }
  if (noExtension && name.find('.') != std::string::npos && name != "." && name != "..") return false;
  return MatchAt(Chars(pattern), 0, Chars(name), 0);
}

FILETIME ToFt(uint64_t v) {
  FILETIME ft;
  ft.dwLowDateTime = (DWORD)(v & 0xFFFFFFFFu);
  ft.dwHighDateTime = (DWORD)(v >> 32);
  return ft;
}

bool FillData(const std::string& host, const std::string& sjisName, bool isRootEntry, WIN32_FIND_DATA& d) {
  // One call for what stat gives and the creation time; a link that leads nowhere is
  // listed as itself.
  struct statx sx;
  const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
  if (statx(AT_FDCWD, host.c_str(), AT_STATX_SYNC_AS_STAT, mask, &sx) != 0 &&
      statx(AT_FDCWD, host.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &sx) != 0)
    return false;
  if (sjisName.size() >= MAX_PATH) return false;
  memset(&d, 0, sizeof d);
  const bool dir = S_ISDIR(sx.stx_mode);
  DWORD a = dir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((sx.stx_mode & S_IWUSR) == 0) a |= FILE_ATTRIBUTE_READONLY;
  if (!isRootEntry && sjisName.size() > 1 && sjisName[0] == '.' && sjisName != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  d.dwFileAttributes = a;
  uint64_t mt = FileTimeFromUnix(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  uint64_t at = FileTimeFromUnix(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  uint64_t bt = mt;
  if (sx.stx_mask & STATX_BTIME) bt = FileTimeFromUnix(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  d.ftCreationTime = ToFt(bt);
  d.ftLastAccessTime = ToFt(at);
  d.ftLastWriteTime = ToFt(mt);
  uint64_t size = dir ? 0 : (uint64_t)sx.stx_size;
  d.nFileSizeHigh = (DWORD)(size >> 32);
  d.nFileSizeLow = (DWORD)(size & 0xFFFFFFFFu);
  memcpy(d.cFileName, sjisName.c_str(), sjisName.size() + 1);
  return true;
}

// A pattern split into its folder and the name (or wildcard) in it; false with the Win32
// error set when there is no name.
bool SplitPattern(const std::string& pattern, std::string& folder, std::string& name) {
  if (pattern.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  size_t k = LastSuiteSep(pattern);
  if (k == std::string::npos) {
    if (pattern.size() >= 2 && pattern[1] == ':') {
      folder = pattern.substr(0, 2);
      name = pattern.substr(2);
    } else {
      folder = ".";
      name = pattern;
    }
  } else {
    folder = pattern.substr(0, k + 1);
    name = pattern.substr(k + 1);
  }
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return true;
}

// Names as an NTFS folder lists them: letters folded, then bytes.
bool NameBefore(const char* a, const char* b) {
  const int c = SjisCompareNoCase(a, b);
  return c != 0 ? c < 0 : strcmp(a, b) < 0;
}

// Calls take(entry, its Shift-JIS name) for each entry of the open folder whose name the
// wildcard takes, "." and ".." left out.
template <class Take>
void ForEachMatch(DIR* dh, const std::string& wild, Take take) {
  while (dirent* e = readdir(dh)) {
    const char* nm = e->d_name;
    if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) continue;
    std::string sj = plat::Utf8ToSjis(nm);
    if (WildMatch(wild, sj)) take(*e, std::move(sj));
  }
}

// Lists pattern into entries; false with the Win32 error set when nothing matches.
bool Collect(const std::string& pattern, bool withDots, std::vector<WIN32_FIND_DATA>& out) {
  out.clear();
  std::string folder, name;
  if (!SplitPattern(pattern, folder, name)) return false;
  std::string dirHost = plat::HostPath(folder);
  if (!HostIsDir(dirHost)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  bool atRoot = plat::SplitSuitePath(plat::FullSuitePath(folder.c_str())).size() <= 1;
  std::string base = dirHost == "/" ? "" : dirHost;

  if (!HasWild(name)) {
    // A plain name: the entry itself, found without regard to case.
    if (name == "." || name == "..") {
      if (atRoot || !withDots) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
      }
    }
    // "C:name" stays relative to the drive's current folder.
    std::string joined = folder.back() == ':' ? folder + name : plat::JoinSuitePath(folder, name);
    std::string host = plat::HostPath(joined);
    WIN32_FIND_DATA d;
    std::string shown = (name == "." || name == "..") ? name : plat::Utf8ToSjis(HostBaseName(host));
    if (!FillData(host, shown, false, d)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    out.push_back(d);
    return true;
  }

  std::vector<WIN32_FIND_DATA> files;
  if (DIR* dh = opendir(dirHost.c_str())) {
    ForEachMatch(dh, name, [&](const dirent& e, std::string sj) {
      WIN32_FIND_DATA d;
      if (FillData(base + "/" + e.d_name, sj, false, d)) files.push_back(d);
    });
    closedir(dh);
  }
  std::sort(files.begin(), files.end(),
            [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) { return NameBefore(a.cFileName, b.cFileName); });
  if (withDots && !atRoot) {
    const char* dots[2] = {".", ".."};
    for (const char* dn : dots) {
      if (!WildMatch(name, dn)) continue;
      WIN32_FIND_DATA d;
      std::string h = std::string(dn) == "." ? dirHost : HostParent(dirHost);
      if (FillData(h.empty() ? dirHost : h, dn, true, d)) out.push_back(d);
    }
  }
  out.insert(out.end(), files.begin(), files.end());
  if (out.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return true;
}

}  // namespace

HFIND FindFirstFile(const char* pattern, WIN32_FIND_DATA* data) {
  std::vector<WIN32_FIND_DATA> entries;
  if (!Collect(pattern ? pattern : "", true, entries)) return INVALID_HFIND;
  PlatFind* h = new PlatFind;
  h->entries = std::move(entries);
  if (data) *data = h->entries[0];
  h->next = 1;
  return h;
}

BOOL FindNextFile(HFIND h, WIN32_FIND_DATA* data) {
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (h->next >= h->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  if (data) *data = h->entries[h->next];
  ++h->next;
  return TRUE;
}

BOOL FindClose(HFIND h) {
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete h;
  return TRUE;
}

namespace plat {

std::vector<ListedName> ListNames(const std::string& pattern) {
  std::vector<ListedName> out;
  std::string folder, name;
  if (!SplitPattern(pattern, folder, name)) return out;
  if (!HasWild(name)) {
    // One entry: its details cost no more than its name.
    for (const FileInfo& f : ListFiles(pattern)) {
      const std::string host = HostPath(plat::JoinSuitePath(folder, f.name));
      struct stat st;
      out.push_back({f.name, host, f.isDir, lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)});
    }
    return out;
  }
  const std::string dirHost = plat::HostPath(folder);
  DIR* dh = dirHost.empty() ? nullptr : opendir(dirHost.c_str());
  if (!dh) return out;
  const std::string base = dirHost == "/" ? "" : dirHost;
  ForEachMatch(dh, name, [&](const dirent& e, std::string sj) {
    if (sj.size() >= MAX_PATH) return;
    bool dir = e.d_type == DT_DIR, link = e.d_type == DT_LNK;
    if (e.d_type == DT_UNKNOWN || e.d_type == DT_LNK) {
      // The entry's own type is not told, or it is a link: what it leads to counts, and a
      // link that leads nowhere is listed as itself.
      struct stat st;
      if (e.d_type == DT_UNKNOWN && fstatat(dirfd(dh), e.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        link = S_ISLNK(st.st_mode);
      if (fstatat(dirfd(dh), e.d_name, &st, 0) == 0) dir = S_ISDIR(st.st_mode);
      else if (fstatat(dirfd(dh), e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    }
    out.push_back({std::move(sj), base + "/" + e.d_name, dir, link});
  });
  closedir(dh);
  std::sort(out.begin(), out.end(),
            [](const ListedName& a, const ListedName& b) { return NameBefore(a.name.c_str(), b.name.c_str()); });
  return out;
}

bool NameMatches(const std::string& pattern, const std::string& name) { return WildMatch(pattern, name); }

std::vector<FileInfo> ListFiles(const std::string& pattern) {
  std::vector<WIN32_FIND_DATA> entries;
  std::vector<FileInfo> out;
  if (!Collect(pattern, false, entries)) return out;
  for (const auto& d : entries) {
    FileInfo fi;
    fi.name = d.cFileName;
    fi.isDir = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    fi.size = ((uint64_t)d.nFileSizeHigh << 32) | d.nFileSizeLow;
    uint64_t ft = ((uint64_t)d.ftLastWriteTime.dwHighDateTime << 32) | d.ftLastWriteTime.dwLowDateTime;
    fi.mtime = (time_t)((int64_t)(ft / 10000000ULL) - 11644473600LL);
    fi.attrs = d.dwFileAttributes;
    out.push_back(fi);
  }
  return out;
}

}  // namespace plat
