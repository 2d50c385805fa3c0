#include "convsteps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "gavrin3/sheetrec.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/profile.h"
#include "tirnel3/settings_print.h"

namespace {

const char* const kTradeFolders[] = {"電気\\", "水道\\", "設備\\", "建築\\"};

bool CreateEmpty(ConvRun& run, const std::string& target) {
  FILE* f = run.OpenOut(target, "wb");
  if (!f || std::fclose(f) != 0) return run.Stop("[" + target + "]を作れません。");
  return true;
}

}  // namespace

bool EmptyTargetHolders(ConvRun& run) {
  if (!run.BeginStaging()) return false;
  for (const plat::FileInfo& f : plat::ListFiles(run.f.dstData + "*.*"))
    if (!f.isDir) run.Remove(run.f.dstData + f.name);
  run.Status("請求ホルダーの削除中");
  if (!run.StageTree(run.f.dstData + kHolderSeikyu)) return false;
  run.Status("見積ホルダーの削除中");
  if (!run.StageTree(run.f.dstData + kHolderMitu)) return false;
  run.Status("単票ホルダーの削除中");
  // The layout folder is not emptied: the source's layouts replace the target's of the same
  // name one by one, and the layouts the source does not have (all of them, for a source
  // without a layout folder) stay, so that the converted installation still prints.
  return run.StageTree(run.f.dstData + kHolderTanpyou);
}

bool MakeEmptyMituFiles(ConvRun& run, int kind, const std::string& stem) {
  if (!IsPlainName(stem)) {
    run.Skip(stem + " (名前が使えません)");
    return true;
  }
  const char* holder = kind == 0 ? kHolderMitu : kind == 1 ? kHolderSeikyu : kind == 3 ? kHolderTanpyou : "";
  const std::string base = run.f.dstData + holder + stem;
  static const char* const kAll[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
  const int count = kind == 3 ? 2 : 6;
  for (int i = 0; i < count; ++i)
    if (!CreateEmpty(run, base + kAll[i])) return false;
  return true;
}

bool WriteTarget(ConvRun& run, const std::string& target, const void* data, size_t size) {
  FILE* f = run.OpenOut(target, "wb");
  bool ok = f && std::fwrite(data, 1, size, f) == size;
  if (f) ok = std::fclose(f) == 0 && ok;
  return ok || run.Stop("[" + target + "]を書けません。");
}

namespace {
// Writes size bytes at offset at, which lies at or past the file's end, leaving out the
// pages of zeros (the file reads them back as zeros all the same): a converted sheet is
// mostly empty rows, and the disk then takes only what the sheet holds. The last page is
// always written, so that the file ends where the block does.
bool WriteSkippingZeroPages(FILE* f, long at, const void* data, size_t size) {
  constexpr size_t kPage = 4096;
  static const uint8_t kZeros[kPage] = {};
  const auto* p = static_cast<const uint8_t*>(data);
  size_t from = 0;
  while (from < size) {
    // The next run of pages that are not all zero, and the last page in any case.
    size_t to = from;
    while (to < size) {
      const size_t n = std::min(kPage, size - to);
      if (to + n < size && std::memcmp(p + to, kZeros, n) == 0) break;
      to += n;
    }
    if (to > from && (std::fseek(f, at + (long)from, SEEK_SET) != 0 || std::fwrite(p + from, 1, to - from, f) != to - from))
      return false;
    from = to;
    while (from < size) {
      const size_t n = std::min(kPage, size - from);
      if (from + n >= size || std::memcmp(p + from, kZeros, n) != 0) break;
      from += n;
    }
  }
  return true;
}
}  // namespace

bool WriteSheetBlock(ConvRun& run, const std::string& name, const SheetBlock& sheet, int n) {
  const std::string target = run.f.dstData + name;
  if (n < 0) return run.Stop("[" + target + "]を書けません。");
  // Made only when it is not there yet: a file that failed to open is never truncated.
  FILE* f = run.OpenOut(target, "r+b");
  if (!f && errno == ENOENT) f = run.OpenOut(target, "w+b");
  if (!f) return run.Stop("[" + target + "]を書けません。");
  const long at = (long)n * kSheetBlockSize;
  const long end = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  bool ok = end >= 0 && (at >= end ? WriteSkippingZeroPages(f, at, &sheet, kSheetBlockSize)
                                   : std::fseek(f, at, SEEK_SET) == 0 &&
                                         std::fwrite(&sheet, 1, kSheetBlockSize, f) == (size_t)kSheetBlockSize);
  ok = std::fclose(f) == 0 && ok;
  return ok || run.Stop("[" + target + "]を書けません。");
}

namespace {
// The company information as one settings file holds it.
struct JishaInfo {
  struct Attr {
    int v[7] = {};
    char face[256] = {};
  } attrs[8], footer;
  char lines[8][2][100] = {};
};

void ReadJishaInfo(const char* ini, JishaInfo* info) {
  for (int n = 0; n <= 7; ++n) {
    JishaInfo::Attr& a = info->attrs[n];
    _GetJishaInfoAttrIni(n, &a.v[0], &a.v[1], &a.v[2], &a.v[3], &a.v[4], &a.v[5], &a.v[6], a.face, ini);
    for (int set = 1; set <= 2; ++set) _GetJishaInfoIni(n, info->lines[n][set - 1], set, ini);
  }
  JishaInfo::Attr& f = info->footer;
  _GetFooterInfoAttrIni(&f.v[0], &f.v[1], &f.v[2], &f.v[3], &f.v[4], &f.v[5], &f.v[6], f.face, ini);
}

bool SameJishaInfo(const JishaInfo& a, const JishaInfo& b) {
  auto same = [](const JishaInfo::Attr& x, const JishaInfo::Attr& y) {
    return std::memcmp(x.v, y.v, sizeof x.v) == 0 && std::strcmp(x.face, y.face) == 0;
  };
  for (int n = 0; n <= 7; ++n) {
    if (!same(a.attrs[n], b.attrs[n])) return false;
    for (int s = 0; s < 2; ++s)
      if (std::strcmp(a.lines[n][s], b.lines[n][s]) != 0) return false;
  }
  return same(a.footer, b.footer);
}
}  // namespace

bool CopyJishaInfo(const std::string& targetIni, const std::string& sourceIni) {
  auto info = std::make_unique<JishaInfo>();
  {
    // The company lines are many settings of one file: it is read and parsed once for them.
    plat::ProfileReadCache once;
    ReadJishaInfo(sourceIni.c_str(), info.get());
  }
  {
    plat::ProfileWriteBatch batch;
    const char* dst = targetIni.c_str();
    for (int n = 0; n <= 7; ++n) {
      const JishaInfo::Attr& a = info->attrs[n];
      _SetJishaInfoAttrIni(n, a.v[0], a.v[1], a.v[2], a.v[3], a.v[4], a.v[5], a.v[6], a.face, dst);
      for (int set = 1; set <= 2; ++set) _SetJishaInfoIni(n, info->lines[n][set - 1], set, dst);
    }
    const JishaInfo::Attr& f = info->footer;
    _SetFooterInfoAttrIni(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.face, dst);
  }
  // The settings writer reports no failure: what the target holds now is read back, from
  // the file as the batch left it (parsed once).
  auto written = std::make_unique<JishaInfo>();
  {
    plat::ProfileReadCache once;
    ReadJishaInfo(targetIni.c_str(), written.get());
  }
  return SameJishaInfo(*info, *written);
}

int StemCharToYear(std::string& stem) {
  for (size_t i = 0; i < stem.size(); ++i) {
    if (plat::SjisIsLeadAt(stem.c_str(), i)) {
      ++i;
      continue;
    }
    if (stem[i] >= 'A' && stem[i] <= 'Z') stem[i] = (char)(stem[i] - 'A' + 'a');
  }
  char code[16];
  std::snprintf(code, sizeof code, "%02d", stem.empty() ? 0 : (int)(unsigned char)stem[0]);
  const size_t len = std::strlen(code);
  return std::atoi(code + len - 2);
}

std::string RedateStem(const std::string& stem) {
  std::string lowered = stem;
  char year[8];
  std::snprintf(year, sizeof year, "%02d", StemCharToYear(lowered));
  return year + (stem.empty() ? std::string() : stem.substr(1));
}

bool StemFitsRecord(const std::string& stem) { return stem.size() < 10; }

bool CopyLayoutFiles(ConvRun& run, bool dropKou) {
  if (!run.Copy(run.f.srcLayout + "layout.ini", run.f.dstLayout + "layout.ini") ||
      !run.Copy(run.f.srcLayout + "logo.bmp", run.f.dstLayout + "logo.bmp"))
    return false;
  for (const char* prefix : {"A*", "B*", "項目*", "内訳*", "表*", "条件*", "はがき*", "住所*"})
    if (!CopyLayoutPrefix(run, prefix, dropKou)) return false;
  return CopyFuutouLayouts(run);
}

bool CopyLayoutPrefix(ConvRun& run, const std::string& prefix, bool dropKou) {
  static const std::string kKou = "工";
  ConvRun::Copies copies(run);
  for (const std::string& name : run.ListSource(run.f.srcLayout + prefix + ".*")) {
    std::string to = name;
    if (dropKou && to.compare(0, kKou.size(), kKou) == 0 && to.size() > kKou.size()) to.erase(0, kKou.size());
    if (!run.Copy(run.f.srcLayout + name, run.f.dstLayout + to)) return false;
  }
  return copies.End();
}

bool LayoutGroupNamed(const std::string& text) {
  // The section line, then the ten group lines "key=name".
  size_t at = 0;
  for (int n = 0; n < 11 && at < text.size(); ++n) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const size_t eq = line.find('=');
    if (n > 0 && eq != std::string::npos && eq > 0 && eq + 1 < line.size()) return true;
  }
  return false;
}

bool CopyFuutouLayouts(ConvRun& run) {
  std::string text;
  run.ReadSourceText(run.f.srcLayout + "layout.ini", text);
  if (!LayoutGroupNamed(text)) return true;
  ConvRun::Copies copies(run);
  for (const std::string& name : run.ListSource(run.f.srcLayout + "封筒*.*"))
    if (!run.Copy(run.f.srcLayout + name, run.f.dstLayout + name)) return false;
  return copies.End();
}

std::string SourceTradeFolder(const ConvRun& run, int trade, int sub) {
  std::string folder = JoinFolder(run.f.srcMaster, kTradeFolders[(trade - 1) & 3]);
  if (sub > 0) folder += std::to_string(sub) + "\\";
  return folder;
}

std::string TargetTradeFolder(const ConvRun& run, int trade, int sub) {
  std::string folder = run.f.dstSystem + "MASTER\\" + kTradeFolders[(trade - 1) & 3];
  if (sub > 0) folder += std::to_string(sub) + "\\";
  return folder;
}

bool ConvertTradeMasters(ConvRun& run, const MasterStep& step) {
  for (int t = 1; t <= 4; ++t) {
    for (int j = 1; j <= 4; ++j)
      if (!step(run, TargetTradeFolder(run, t, j), SourceTradeFolder(run, t, j))) return false;
    if (!CopyTradeMasters(run, TargetTradeFolder(run, t, 0), SourceTradeFolder(run, t, 0))) return false;
  }
  return true;
}

bool KeepTargetMasters(ConvRun& run, const std::string& target, const std::string& source,
                       const char* const* patterns, size_t count) {
  // Each listing goes through the walk of the folder, which names what stands in its place
  // when that is no folder (a FIFO, a link); a folder that is not there lists nothing.
  for (size_t i = 0; i < count; ++i)
    if (!run.ListSource(source + patterns[i]).empty()) return false;
  // Nothing to say where the target has no masters either.
  if (!plat::IsDirectory(target)) return true;
  for (size_t i = 0; i < count; ++i)
    for (const plat::FileInfo& f : plat::ListFiles(target + patterns[i]))
      if (!f.isDir) {
        run.Note(target + " (変換元の" + source + "にマスタがないため、変換先のマスタをそのまま残しました)");
        return true;
      }
  return true;
}

bool CopyTradeMasters(ConvRun& run, const std::string& target, const std::string& source) {
  for (const char* name : {"kouji1.mst", "kouji2.mst", "keihi.mst", "bikou.mst", "hokyu.mst", "tanni.mst"})
    if (!run.Copy(source + name, target + name)) return false;
  return true;
}
