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

// Room for the records a master reader may give. The readers fill each record they give
// whole and only those are used, so the room is not cleared first: clearing room for the
// most a master may hold (up to 70 KB) cost more than reading the few records it holds.
template <class Rec>
std::unique_ptr<Rec[]> Room(size_t count) {
  return std::unique_ptr<Rec[]>(new Rec[count]);
}

}  // namespace

int SaveZaiGroupsToFd(const std::string& rootIn, const ZaiGroupRec* groups, const std::vector<int>& selected,
                      int trade, int kind, const ZaiFdProgress& progress) {
  const std::string root = Root(rootIn);
  FdFiles files(root, {"zairyou1.mst", "zairyou2.mst", "zairyou3.mst"});
  if (!files.ok()) return kZaiFdNoFile;
  const std::string folder = MasterFolder(trade, kind);
  const auto kinds = Room<ZaiKindRec>(kZaiKindMax);
  const int k = (int)selected.size();
  for (int i = 0; i < k; ++i) {
    ZaiGroupRec g = groups[selected[(size_t)i]];
    char line[400];
    if (!PutLine(files[0], FormatMst1(line, &g), 0)) return kZaiFdShort;
    const int n = GetZaiMst2_1(kinds.get(), g.groupCode, nullptr, trade, kind);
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
  const auto items = Room<ZaiItemRec>(kZaiItemMax);
  const int k = (int)selected.size();
  for (int i = 0; i < k; ++i) {
    ZaiKindRec t = kinds[selected[(size_t)i]];
    char line[400];
    if (!PutLine(files[0], FormatMst2(line, &t, groupCode), 109)) return kZaiFdShort;
    const int n = GetZaiMst3(items.get(), groupNo, groupCode, t.kindCode, nullptr, trade, kind);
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
  const auto g = Room<ZaiGroupRec>(kZaiGroupMax);
  const int n = GetZaiMst1_1(g.get(), root.c_str());
  out->assign(g.get(), g.get() + std::max(0, n));
  return true;
}

bool ListFdKinds(const std::string& rootIn, std::vector<ZaiKindRec>* out) {
  const std::string root = Root(rootIn);
  if (!ZaiFdHasFiles(root, false)) return false;
  const auto k = Room<ZaiKindRec>(kZaiKindMax);
  const int n = GetZaiMst2_1(k.get(), -1, root.c_str(), 0, 0);
  out->assign(k.get(), k.get() + std::max(0, n));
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
  const auto t = Room<ZaiGroupRec>(kZaiGroupMax);
  const int n = std::max(0, GetZaiMst1(t.get(), trade, kind));
  return UsedGroups(t.get(), n) + count <= kZaiGroupMax;
}

int RestoreFdGroup(const std::string& rootIn, ZaiGroupRec s, int trade, int kind) {
  const std::string root = Root(rootIn);
  const auto t = Room<ZaiGroupRec>((size_t)kZaiGroupMax + 1);
  t[0] = ZaiGroupRec{};
  const int read = std::max(0, GetZaiMst1(t.get() + 1, trade, kind));
  // Entry 0 is the restored one; the others moved one place down.
  const int n = std::min((int)kZaiGroupMax, std::max(UsedGroups(t.get(), read + 1), 1));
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
  return UpdateZaiMst1(t.get(), n, trade, kind) == 1 ? 1 : 0;
}

bool ZaiFdKindsFit(const ZaiGroupRec& dest, int selectedCount, int trade, int kind) {
  if (dest.groupCode == 0) return true;
  const auto k = Room<ZaiKindRec>(kZaiKindMax);
  const int n = std::max(0, GetZaiMst2_1(k.get(), dest.groupCode, nullptr, trade, kind));
  return n + selectedCount <= kZaiKindMax;
}

int RestoreFdKinds(const std::string& rootIn, const std::vector<ZaiKindRec>& fdKinds, const std::vector<int>& selected,
                   const ZaiGroupRec& dest, int trade, int kind, const ZaiFdProgress& progress) {
  const std::string root = Root(rootIn);
  const auto t = Room<ZaiKindRec>((size_t)kZaiKindMax + selected.size());
  const int c = std::max(0, GetZaiMst2_1(t.get(), dest.groupCode, nullptr, trade, kind));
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
  if (UpdateZaiMst2_1(t.get(), dest.groupCode, at, trade, kind) != 1) return 0;
  const auto items = Room<ZaiItemRec>(kZaiItemMax);
  const int k = (int)newCodes.size();
  int i = 0;
  for (int s : selected) {
    if (s < 0 || s >= (int)fdKinds.size()) continue;
    const int n = std::max(0, GetZaiMst3(items.get(), -1, -1, fdKinds[(size_t)s].kindCode, root.c_str(), trade, kind));
    if (UpdateZaiMst3(items.get(), dest.fileNo, dest.groupCode, newCodes[(size_t)i], n, trade, kind) != 1) return 0;
    ++i;
    if (progress) progress(i, k);
  }
  return 1;
}
