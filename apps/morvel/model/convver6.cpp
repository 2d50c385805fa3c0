#include "convver6.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "convsteps.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/heldfolder.h"
#include "plat/paths.h"
#include "tirnel3/datarestore.h"

namespace {

const char* const kHolders[] = {kHolderMitu, kHolderSeikyu, kHolderTanpyou};

bool IsHolder(const std::string& name) {
  return std::any_of(std::begin(kHolders), std::end(kHolders),
                     [&](const char* h) { return plat::SjisFoldAscii(name + "\\") == plat::SjisFoldAscii(h); });
}

// The plain files of the old data folder's folder `sub` ("" the data folder, else ending with
// "\\") whose names the pattern takes, and with `recurse` those of every folder below it
// (what an office files beside its data, drawings and scans, comes along as the system save
// takes it; below the data folder itself the holders are left to their own step), copied to
// the same places below the target data folder. The old data folder is walked by the one walk
// of a data folder: a link is never followed nor an odd file (a FIFO) waited on, each is named
// in the report; the lock files the programs held there are no data.
bool CopyWalked(ConvRun& run, const std::string& sub, const char* pattern, bool recurse) {
  plat::HeldFolder held(run.f.srcData);
  run.TellWalks(held);
  std::vector<plat::HeldFolder::Entry> entries;
  held.Walk(sub, [&](const std::string& name) { return plat::NameMatches(pattern, name); }, recurse, DataLockNames(),
            entries);
  if (held.stopped()) return false;
  // The files are copied a few at once, in the walk's order.
  ConvRun::Copies copies(run);
  for (const plat::HeldFolder::Entry& e : entries) {
    const std::string from = run.f.srcData + e.rel;
    // Below the data folder itself, the holders (and a link at a holder's name) are the
    // holders' step's.
    if (sub.empty() && recurse) {
      const std::vector<std::string> parts = plat::SplitSuitePath(e.rel);
      if (!parts.empty() && IsHolder(parts[0]) && (parts.size() > 1 || e.kind == plat::HeldFolder::Entry::Link)) continue;
    }
    if (e.kind == plat::HeldFolder::Entry::Link) {
      run.SkipLink(from);
      continue;
    }
    if (e.kind == plat::HeldFolder::Entry::Odd) {
      run.SkipOdd(from);
      continue;
    }
    if (e.kind == plat::HeldFolder::Entry::FileForFolder) {
      run.SkipUnreadable(from);
      continue;
    }
    const std::vector<std::string> parts = plat::SplitSuitePath(e.rel);
    if (e.kind == plat::HeldFolder::Entry::Unnamed || !e.spelled || !IsPlainName(e.name) ||
        !std::all_of(parts.begin(), parts.end(), IsPlainName)) {
      run.Skip(from + " (名前が使えません)");
      continue;
    }
    if (!run.Copy(held, from, run.f.dstData + e.rel)) return false;
  }
  return copies.End();
}

// Every plain file of a source folder matching pattern, copied to the target folder.
bool CopyMatching(ConvRun& run, const std::string& from, const std::string& to, const char* pattern) {
  ConvRun::Copies copies(run);
  for (const std::string& name : run.ListSource(from + pattern))
    if (!run.Copy(from + name, to + name)) return false;
  return copies.End();
}

}  // namespace

bool CopyDataFiles(ConvRun& run) { return CopyWalked(run, "", "*.*", true); }

bool CopyHolderFiles(ConvRun& run) {
  for (const char* h : kHolders)
    if (!CopyWalked(run, h, "*.*", true)) return false;
  return true;
}

bool CopyDocFiles(ConvRun& run) {
  for (const char* h : kHolders)
    for (const char* pattern : {"*.wvz", "*.doc"})
      if (!CopyWalked(run, h, pattern, false)) return false;
  return true;
}

bool CopyRzxFiles(ConvRun& run) {
  for (const char* h : kHolders)
    if (!CopyWalked(run, h, "*.rzx", false)) return false;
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
  // The old settings are read from a private copy: the reader takes a path.
  const std::string srcIni = run.PrivateCopyOf(run.source() + "pirsel1.ini");
  if (srcIni.empty()) return run.Stop("[" + run.source() + "pirsel1.ini]を読めません。");
  // A settings file that could not be copied is never replaced by the company lines alone.
  if (staged.empty() || !plat::FileExists(staged) || !CopyJishaInfo(staged, srcIni))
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
