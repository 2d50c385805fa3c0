#include "convver6.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "convsteps.h"
#include "plat/cp932.h"
#include "plat/files.h"

namespace {

const char* const kHolders[] = {kHolderMitu, kHolderSeikyu, kHolderTanpyou};

// Every plain file of a source folder matching pattern, copied to the target folder.
bool CopyMatching(ConvRun& run, const std::string& from, const std::string& to, const char* pattern) {
  for (const plat::ListedName& f : plat::ListNames(from + pattern)) {
    if (f.isDir) continue;
    if (!IsPlainName(f.name)) {
      run.Skip(from + f.name + " (名前が使えません)");
      continue;
    }
    if (!run.Copy(from + f.name, to + f.name, f.host)) return false;
  }
  return true;
}

// The files of a source folder's sub-folders and of theirs, copied to the same places below
// the target folder: what an office files beside its data (drawings, scans) comes along as
// the system save takes it. The holders are left to their own step.
bool CopySubFolders(ConvRun& run, const std::string& from, const std::string& to) {
  for (const plat::ListedName& d : plat::ListNames(from + "*")) {
    if (!d.isDir) continue;
    if (from == run.f.srcData &&
        std::any_of(std::begin(kHolders), std::end(kHolders),
                    [&](const char* h) { return plat::SjisFoldAscii(d.name + "\\") == plat::SjisFoldAscii(h); }))
      continue;
    if (!IsPlainName(d.name)) {
      run.Skip(from + d.name + " (名前が使えません)");
      continue;
    }
    const std::string src = from + d.name + "\\", dst = to + d.name + "\\";
    if (!CopyMatching(run, src, dst, "*") || !CopySubFolders(run, src, dst)) return false;
  }
  return true;
}

}  // namespace

bool CopyDataFiles(ConvRun& run) {
  return CopyMatching(run, run.f.srcData, run.f.dstData, "*.*") && CopySubFolders(run, run.f.srcData, run.f.dstData);
}

bool CopyHolderFiles(ConvRun& run) {
  for (const char* h : kHolders)
    if (!CopyMatching(run, run.f.srcData + h, run.f.dstData + h, "*.*") ||
        !CopySubFolders(run, run.f.srcData + h, run.f.dstData + h))
      return false;
  return true;
}

bool CopyDocFiles(ConvRun& run) {
  for (const char* h : kHolders)
    for (const char* pattern : {"*.wvz", "*.doc"})
      if (!CopyMatching(run, run.f.srcData + h, run.f.dstData + h, pattern)) return false;
  return true;
}

bool CopyRzxFiles(ConvRun& run) {
  for (const char* h : kHolders)
    if (!CopyMatching(run, run.f.srcData + h, run.f.dstData + h, "*.rzx")) return false;
  return true;
}

bool CopyMstFiles(ConvRun& run, const std::string& target, const std::string& source) {
  // A master the source lacks leaves the target's as it is.
  if (KeepTargetMasters(run, target, source, kMaterialMasters)) return true;
  for (const char* name : {"zairyou1.mst", "zairyou2.mst"})
    if (!run.Copy(source + name, target + name)) return false;
  return CopyMatching(run, source, target, "zai???-3.mst");
}

bool CopyProgramIniFiles(ConvRun& run, const std::string& target, const std::string& source) {
  for (const char* name :
       {"addprn.ini", "rekto.ini", "quenz.ini", "fuutou.ini", "samvet.ini", "varo3.ini", "varo4.ini", "varo5.ini"})
    if (!run.Copy(source + name, target + name)) return false;
  return true;
}

bool StageJishaInfo(ConvRun& run) {
  const std::string dstIni = run.target() + "pirsel1.ini";
  if (!run.Copy(dstIni, dstIni)) return false;
  const std::string staged = run.Out(dstIni);
  // A settings file that could not be copied is never replaced by the company lines alone.
  if (staged.empty() || !plat::FileExists(staged) || !CopyJishaInfo(staged, run.source() + "pirsel1.ini"))
    return run.Stop("[" + dstIni + "]を書けません。");
  return true;
}

int ConvertVer6(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report) {
  ConvRun run(owner, status, target, source, report);
  if (!run.Open("変換元もpirsel1.iniファイルがありません。")) return 0;
  bool ok = EmptyTargetHolders(run) && CopyDataFiles(run) && CopyHolderFiles(run) && CopyDocFiles(run);
  if (ok) {
    run.Status("レイアウトファイルの変換中...");
    ok = CopyLayoutFiles(run) && CopyRzxFiles(run);
  }
  if (ok) {
    run.Status("材料ファイルの変換中...");
    ok = ConvertTradeMasters(run, CopyMstFiles);
  }
  if (ok) {
    run.Status("住所情報の変換中...");
    ok = StageJishaInfo(run) && CopyProgramIniFiles(run, target, source);
  }
  if (ok) run.Commit();
  return run.Finish();
}
