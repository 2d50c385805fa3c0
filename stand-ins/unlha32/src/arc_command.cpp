#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lzh_archive.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "unlha32/unlha32.h"

namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// '*' and '?' over whole characters, without regard to the case of single-byte letters;
// "*.*" takes names without a dot too.
bool Match(const char* pat, const char* name) {
  if (std::strcmp(pat, "*.*") == 0) return true;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pat);
  const unsigned char* n = reinterpret_cast<const unsigned char*>(name);
  const unsigned char* starP = nullptr;
  const unsigned char* starN = nullptr;
  auto charLen = [](const unsigned char* s) { return (IsLead(*s) && s[1]) ? 2 : 1; };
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

// Splits a command line at blanks; double quotes group and are dropped.
std::vector<std::string> Tokens(const char* line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, have = false;
  for (const char* s = line; *s; ++s) {
    unsigned char c = static_cast<unsigned char>(*s);
    if (IsLead(c) && s[1]) {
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
  return out;
}

// Position after the last separator that is not a trail byte (0 when none).
size_t NameStart(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsLead(c) && i + 1 < path.size()) {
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

struct Options {
  char command = 0;
  bool recurse = false;
  bool keepFolders = false;
  std::string archive;
  std::vector<std::string> rest;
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
        size_t step = (IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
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
  std::vector<std::string> t = Tokens(line ? line : "");
  if (t.empty() || t[0].size() != 1) return false;
  o.command = static_cast<char>(Fold(static_cast<unsigned char>(t[0][0])));
  if (!std::strchr("AXEL", o.command)) return false;
  for (size_t i = 1; i < t.size(); ++i) {
    const std::string& s = t[i];
    if (s.size() > 1 && s[0] == '-') {
      for (size_t k = 1; k < s.size(); ++k) {
        char c = static_cast<char>(Fold(static_cast<unsigned char>(s[k])));
        if (c == 'W') break;  // the work folder takes the rest of the switch
        if (c == 'R') o.recurse = true;
        if (c == 'X') o.keepFolders = true;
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

// A stored name that would leave the target folder.
bool UnsafeName(const std::string& name) {
  if (name.empty()) return true;
  if (name[0] == '\\' || name[0] == '/') return true;
  if (name.size() > 1 && name[1] == ':') return true;
  std::vector<std::string> parts = plat::SplitSuitePath(name);
  for (const std::string& p : parts)
    if (p == ".." || p == ".") return true;
  return false;
}

// Files under `folder` (with separator) matching `mask`, stored as `prefix` + name.
void Collect(const std::string& folder, const std::string& prefix, const std::string& mask, bool recurse,
             std::vector<std::pair<std::string, std::string>>& files) {
  for (const plat::FileInfo& f : plat::ListFiles(folder + "*")) {
    if (f.isDir) continue;
    if (Match(mask.c_str(), f.name.c_str())) files.push_back({folder + f.name, prefix + f.name});
  }
  if (!recurse) return;
  for (const plat::FileInfo& f : plat::ListFiles(folder + "*"))
    if (f.isDir) Collect(folder + f.name + "\\", prefix + f.name + "\\", mask, recurse, files);
}

int Add(const Options& o, Result& r) {
  std::vector<std::string> patterns = o.rest;
  if (patterns.empty()) patterns.push_back("*.*");
  std::vector<std::pair<std::string, std::string>> files;  // source path, stored name
  for (const std::string& pattern : patterns) {
    size_t cut = NameStart(pattern);
    std::string folder = pattern.substr(0, cut);
    std::string mask = pattern.substr(cut);
    // A stored folder never carries the drive or the root.
    std::string prefix = folder;
    if (prefix.size() > 1 && prefix[1] == ':') prefix.erase(0, 2);
    while (!prefix.empty() && (prefix[0] == '\\' || prefix[0] == '/')) prefix.erase(0, 1);
    std::vector<std::string> parts = plat::SplitSuitePath(prefix);
    prefix.clear();
    for (const std::string& p : parts)
      if (p != "." && p != "..") prefix += p + "\\";
    Collect(folder, o.keepFolders ? prefix : "", mask, o.recurse, files);
  }
  // The archive itself is never taken into itself.
  std::string self = plat::FullSuitePath(o.archive.c_str());
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const auto& f) { return plat::FullSuitePath(f.first.c_str()) == self; }),
              files.end());
  if (!o.keepFolders) {
    for (auto& f : files) f.second = f.second.substr(NameStart(f.second));
  }
  if (files.empty()) return r.Fail(UNLHA_ERROR_NO_FILES, "該当するファイルがありません。");

  std::string old;
  std::vector<unlha::Member> kept;
  if (plat::FileExists(o.archive)) {
    std::string error;
    if (!plat::ReadWholeFile(o.archive, old)) return r.Fail(UNLHA_ERROR_READ, "書庫ファイルを読み込めません。(" + o.archive + ")");
    if (!unlha::ReadMembers(old, kept, error)) return r.Fail(UNLHA_ERROR_DAMAGED, "書庫ファイルが壊れています。(" + o.archive + ")");
  }
  auto sameName = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
    return true;
  };
  std::string out;
  for (const unlha::Member& m : kept) {
    bool replaced = std::any_of(files.begin(), files.end(), [&](const auto& f) { return sameName(f.second, m.name); });
    if (!replaced) unlha::AppendRaw(out, old, m);
  }
  std::vector<std::string> added;
  for (const auto& f : files) {
    if (std::any_of(added.begin(), added.end(), [&](const std::string& a) { return sameName(a, f.second); })) continue;
    std::string data;
    if (!plat::ReadWholeFile(f.first, data)) return r.Fail(UNLHA_ERROR_READ, "ファイルを読み込めません。(" + f.first + ")");
    time_t mtime = 0;
    std::vector<plat::FileInfo> info = plat::ListFiles(f.first);
    if (!info.empty()) mtime = info[0].mtime;
    unlha::AppendMember(out, f.second, data, mtime);
    added.push_back(f.second);
  }
  unlha::FinishArchive(out);
  if (!plat::WriteWholeFile(o.archive, out)) return r.Fail(UNLHA_ERROR_WRITE, "書庫ファイルに書き込めません。(" + o.archive + ")");
  return 0;
}

int Extract(const Options& o, Result& r) {
  std::string bytes;
  if (!plat::FileExists(o.archive) || plat::IsDirectory(o.archive))
    return r.Fail(UNLHA_ERROR_NO_ARCHIVE, "書庫ファイルが見つかりません。(" + o.archive + ")");
  if (!plat::ReadWholeFile(o.archive, bytes)) return r.Fail(UNLHA_ERROR_READ, "書庫ファイルを読み込めません。(" + o.archive + ")");
  std::vector<unlha::Member> members;
  std::string error;
  if (!unlha::ReadMembers(bytes, members, error)) return r.Fail(UNLHA_ERROR_DAMAGED, "書庫ファイルが壊れています。(" + o.archive + ")");
  if (o.command == 'L') {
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
    std::string path, data;
    bool folder;
  };
  std::vector<Out> outs;
  for (const unlha::Member& m : members) {
    std::string base = m.name.substr(NameStart(m.name));
    bool wanted = std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
      return NameStart(p) > 0 ? Match(p.c_str(), m.name.c_str()) : Match(p.c_str(), base.c_str());
    });
    if (!wanted) continue;
    if (UnsafeName(m.name)) return r.Fail(UNLHA_ERROR_UNSAFE_PATH, "不正なパスを含むため展開できません。(" + m.name + ")");
    bool folder = m.method == "-lhd-";
    if (folder && !withFolders) continue;
    Out out{target + (withFolders ? m.name : base), {}, folder};
    if (!folder && !unlha::ExtractData(bytes, m, out.data, error))
      return r.Fail(UNLHA_ERROR_DAMAGED, "書庫ファイルが壊れています。(" + m.name + ")");
    if (!out.path.empty() && folder && EndsWithSeparator(out.path)) out.path.pop_back();
    outs.push_back(std::move(out));
  }
  if (outs.empty()) return r.Fail(UNLHA_ERROR_NO_FILES, "該当するファイルがありません。");
  for (const Out& out : outs) {
    size_t cut = NameStart(out.path);
    if (out.folder) {
      if (!plat::MakeDirs(out.path)) return r.Fail(UNLHA_ERROR_WRITE, "フォルダを作成できません。(" + out.path + ")");
      continue;
    }
    if (cut > 0 && !plat::MakeDirs(out.path.substr(0, cut)))
      return r.Fail(UNLHA_ERROR_WRITE, "フォルダを作成できません。(" + out.path.substr(0, cut) + ")");
    if (!plat::WriteWholeFile(out.path, out.data)) return r.Fail(UNLHA_ERROR_WRITE, "ファイルに書き込めません。(" + out.path + ")");
  }
  return 0;
}

}  // namespace

extern "C" {

int ArcCommand(HWND, const char* commandLine, char* output, DWORD outputSize) {
  Result r(output, outputSize);
  Options o;
  if (!ParseLine(commandLine, o)) return r.Fail(UNLHA_ERROR_COMMAND, "コマンドが正しくありません。");
  return o.command == 'A' ? Add(o, r) : Extract(o, r);
}

int ArcCommandAlt(HWND owner, const char* commandLine, char* output, DWORD outputSize) {
  return ArcCommand(owner, commandLine, output, outputSize);
}

int ArcModeSwitchA(int) { return 0; }
int ArcModeSwitchB(int) { return 0; }

}
