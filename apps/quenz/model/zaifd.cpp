#include "zaifd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

namespace {

std::string Root(std::string r) {
  if (!r.empty() && r.back() != '\\') r += '\\';
  return r;
}

// Text with its line feeds written as CR LF (the files are written in binary, so that the
// temporaries are complete when closed together).
bool WriteText(plat::AtomicFile& f, const char* text, size_t n) {
  std::string out;
  out.reserve(n + n / 64 + 2);
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  return f.Write(out.data(), out.size());
}

// A formatted line written whole; an empty line (a record that does not fit its columns)
// counts as a short write.
bool PutLine(plat::AtomicFile& f, const char* line, size_t expect) {
  const size_t n = std::strlen(line);
  if (n == 0 || (expect && n != expect)) return false;
  return WriteText(f, line, n);
}

// The names file of a construction material copied line by line, whatever the line
// lengths; a missing file adds nothing. False when a write failed.
bool CopyNames(plat::AtomicFile& out, const std::string& path) {
  FILE* in = plat::fopen(path.c_str(), "r");
  if (!in) return true;
  char buf[4096];
  size_t n;
  bool ok = true;
  char last = '\n';
  while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
    ok = WriteText(out, buf, n);
    last = buf[n - 1];
  }
  const bool readOk = !std::ferror(in);
  std::fclose(in);
  if (ok && last != '\n') ok = out.Write("\r\n", 2);
  return ok && readOk;
}

// The output files of one save: written as temporaries in the disk's root, put in place
// together when complete.
class FdFiles {
 public:
  FdFiles(const std::string& root, std::initializer_list<const char*> names) {
    for (const char* n : names) files_.push_back(std::make_unique<plat::AtomicFile>(root + n));
    root_ = root;
  }
  bool ok() const {
    for (const auto& f : files_)
      if (!f->ok()) return false;
    return true;
  }
  plat::AtomicFile& operator[](size_t i) { return *files_[i]; }
  bool Finish() {
    for (auto& f : files_)
      if (!f->Close()) return false;
    if (!plat::SyncFileSystemOf(root_)) return false;
    for (auto& f : files_)
      if (!f->Publish()) return false;
    return true;
  }

 private:
  std::vector<std::unique_ptr<plat::AtomicFile>> files_;
  std::string root_;
};

std::string MasterFolder(int trade, int kind) { return std::string(GetMstDrv(trade, kind).c_str()); }

}  // namespace

int SaveZaiGroupsToFd(const std::string& rootIn, const ZaiGroupRec* groups, const std::vector<int>& selected,
                      int trade, int kind, const ZaiFdProgress& progress) {
  const std::string root = Root(rootIn);
  FdFiles files(root, {"zairyou1.mst", "zairyou2.mst", "zairyou3.mst"});
  if (!files.ok()) return kZaiFdNoFile;
  const std::string folder = MasterFolder(trade, kind);
  std::vector<ZaiKindRec> kinds(kZaiKindMax);
  const int k = (int)selected.size();
  for (int i = 0; i < k; ++i) {
    ZaiGroupRec g = groups[selected[(size_t)i]];
    char line[400];
    if (!PutLine(files[0], FormatMst1(line, &g), 0)) return kZaiFdShort;
    std::fill(kinds.begin(), kinds.end(), ZaiKindRec{});
    const int n = GetZaiMst2_1(kinds.data(), g.groupCode, nullptr, trade, kind);
    for (int j = 0; j < n; ++j)
      if (!PutLine(files[1], FormatMst2(line, &kinds[(size_t)j], g.groupCode), 0)) return kZaiFdShort;
    if (!CopyNames(files[2], folder + crt_format("zai%03d-3.mst", (int)g.fileNo))) return kZaiFdShort;
    if (progress) progress(i + 1, k);
  }
  return files.Finish() ? kZaiFdSaved : kZaiFdShort;
}

int SaveZaiKindsToFd(const std::string& rootIn, const ZaiKindRec* kinds, const std::vector<int>& selected,
                     int groupCode, int groupNo, int trade, int kind, const ZaiFdProgress& progress) {
  const std::string root = Root(rootIn);
  FdFiles files(root, {"zairyou2.mst", "zairyou3.mst"});
  if (!files.ok()) return kZaiFdNoFile;
  std::vector<ZaiItemRec> items(kZaiItemMax);
  const int k = (int)selected.size();
  for (int i = 0; i < k; ++i) {
    ZaiKindRec t = kinds[selected[(size_t)i]];
    char line[400];
    if (!PutLine(files[0], FormatMst2(line, &t, groupCode), 109)) return kZaiFdShort;
    std::fill(items.begin(), items.end(), ZaiItemRec{});
    const int n = GetZaiMst3(items.data(), groupNo, groupCode, t.kindCode, nullptr, trade, kind);
    for (int j = 0; j < n; ++j)
      if (!PutLine(files[1], FormatMst3(line, &items[(size_t)j], groupCode, t.kindCode), 252)) return kZaiFdShort;
    if (progress) progress(i + 1, k);
  }
  return files.Finish() ? kZaiFdSaved : kZaiFdShort;
}

bool ZaiFdHasFiles(const std::string& rootIn, bool groups) {
  const std::string root = Root(rootIn);
  if (groups && !plat::FileExists(root + "zairyou1.mst")) return false;
  return plat::FileExists(root + "zairyou2.mst") && plat::FileExists(root + "zairyou3.mst");
}

bool ListFdGroups(const std::string& rootIn, std::vector<ZaiGroupRec>* out) {
  const std::string root = Root(rootIn);
  if (!ZaiFdHasFiles(root, true)) return false;
  std::vector<ZaiGroupRec> g(kZaiGroupMax);
  const int n = GetZaiMst1_1(g.data(), root.c_str());
  g.resize((size_t)std::max(0, n));
  *out = g;
  return true;
}

bool ListFdKinds(const std::string& rootIn, std::vector<ZaiKindRec>* out) {
  const std::string root = Root(rootIn);
  if (!ZaiFdHasFiles(root, false)) return false;
  std::vector<ZaiKindRec> k(kZaiKindMax);
  const int n = GetZaiMst2_1(k.data(), -1, root.c_str(), 0, 0);
  k.resize((size_t)std::max(0, n));
  *out = k;
  return true;
}

namespace {
int UsedGroups(const ZaiGroupRec* t, int n) {
  int last = 0;
  for (int i = 0; i < n; ++i)
    if (t[i].name[0]) last = i + 1;
  return last;
}
}  // namespace

bool ZaiFdGroupsFit(int trade, int kind, int count) {
  std::vector<ZaiGroupRec> t(kZaiGroupMax);
  const int n = std::max(0, GetZaiMst1(t.data(), trade, kind));
  return UsedGroups(t.data(), n) + count <= kZaiGroupMax;
}

int RestoreFdGroup(const std::string& rootIn, ZaiGroupRec s, int trade, int kind) {
  const std::string root = Root(rootIn);
  std::vector<ZaiGroupRec> t((size_t)kZaiGroupMax + 1);
  const int read = std::max(0, GetZaiMst1(t.data() + 1, trade, kind));
  // Entry 0 is the restored one; the others moved one place down.
  const int n = std::min((int)kZaiGroupMax, std::max(UsedGroups(t.data(), read + 1), 1));
  std::set<int> codes, numbers;
  for (int i = 1; i < n; ++i) {
    // The record is packed: its fields are copied out, never bound to a reference.
    const int groupCode = t[(size_t)i].groupCode, fileNo = t[(size_t)i].fileNo;
    codes.insert(groupCode);
    numbers.insert(fileNo);
  }
  int code = 1, number = 1;
  while (code < 29999 && codes.count(code)) ++code;
  while (number < 500 && numbers.count(number)) ++number;
  const int oldCode = s.groupCode;
  s.groupCode = code;
  s.fileNo = (int16_t)number;
  t[0] = s;
  if (!MakeZaiMstTemp(trade, kind)) return 0;
  const CString master(MasterFolder(trade, kind).c_str());
  const CString fd(root.c_str());
  if (CopyZaiMst2_3(master, code, fd, oldCode) != 1) return 0;
  if (CopyZaiMst3_4(master, number, code, -1, fd, -1, oldCode, -1) != 1) return 0;
  return UpdateZaiMst1(t.data(), n, trade, kind) == 1 ? 1 : 0;
}

bool ZaiFdKindsFit(const ZaiGroupRec& dest, int selectedCount, int trade, int kind) {
  if (dest.groupCode == 0) return true;
  std::vector<ZaiKindRec> k(kZaiKindMax);
  const int n = std::max(0, GetZaiMst2_1(k.data(), dest.groupCode, nullptr, trade, kind));
  return n + selectedCount <= kZaiKindMax;
}

int RestoreFdKinds(const std::string& rootIn, const std::vector<ZaiKindRec>& fdKinds, const std::vector<int>& selected,
                   const ZaiGroupRec& dest, int trade, int kind, const ZaiFdProgress& progress) {
  const std::string root = Root(rootIn);
  std::vector<ZaiKindRec> t((size_t)kZaiKindMax + selected.size());
  const int c = std::max(0, GetZaiMst2_1(t.data(), dest.groupCode, nullptr, trade, kind));
  std::vector<int> newCodes;
  int at = c;
  for (int s : selected) {
    if (s < 0 || s >= (int)fdKinds.size()) continue;
    ZaiKindRec r = fdKinds[(size_t)s];
    int code = 0;
    if (r.name[0]) {
      std::set<int> used;
      for (int i = 0; i < at; ++i)
        if (t[(size_t)i].name[0]) {
          const int kindCode = t[(size_t)i].kindCode;   // copied out of the packed record
          used.insert(kindCode);
        }
      code = 1;
      while (code < 9999 && used.count(code)) ++code;
    }
    newCodes.push_back(code);
    r.kindCode = code;
    t[(size_t)at++] = r;
  }
  if (!MakeZaiMstTemp(trade, kind)) return 0;
  if (UpdateZaiMst2_1(t.data(), dest.groupCode, at, trade, kind) != 1) return 0;
  std::vector<ZaiItemRec> items(kZaiItemMax);
  const int k = (int)newCodes.size();
  int i = 0;
  for (int s : selected) {
    if (s < 0 || s >= (int)fdKinds.size()) continue;
    std::fill(items.begin(), items.end(), ZaiItemRec{});
    const int n = std::max(0, GetZaiMst3(items.data(), -1, -1, fdKinds[(size_t)s].kindCode, root.c_str(), trade, kind));
    if (UpdateZaiMst3(items.data(), dest.fileNo, dest.groupCode, newCodes[(size_t)i], n, trade, kind) != 1) return 0;
    ++i;
    if (progress) progress(i, k);
  }
  return 1;
}
