/*
 * Installs archives of masters and other data files into their folders. A public step picks the
 * archive and the target; TitledStep or PlainStep checks that the archive is there and says so
 * when it is not; ExtractStaged unpacks it into a staging folder and swaps the files in with a
 * single commit. The target's files are not replaced before that commit, so failures up to then
 * need no undoing here. InstallZaiMstFrom goes on to rebuild a table and must do so after the
 * swap. Calls to the archiver pass through a replaceable pair of functions.
 */
#include "stdmstinstall.h"

#include <cstdio>
#include <set>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/stagedreplace.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

// One object serves the whole program and is handed out by reference, so a replacement stays in
// force until it is reset. The two wrappers look at it on each call.
QuenzArchiver& QuenzArchiverCalls() {
  static QuenzArchiver calls;
  return calls;
}

namespace {

int ModeSwitchB(int mode) {
  const QuenzArchiver& a = QuenzArchiverCalls();
  return a.modeSwitchB ? a.modeSwitchB(mode) : ArcModeSwitchB(mode);
}
int Command(HWND owner, const char* line, char* out, DWORD size) {
  const QuenzArchiver& a = QuenzArchiverCalls();
  return a.command ? a.command(owner, line, out, size) : ArcCommand(owner, line, out, size);
}

void TitleBox(HWND owner, const std::string& text) {
  MessageBox(owner, text.c_str(), plat::ProgramTitle().c_str(), MB_OK);
}

// Paths are put between double quotes on the archiver's command line; a quote inside one would end
// it early and turn the rest into further arguments.
bool HasQuote(const std::string& s) { return s.find('"') != std::string::npos; }

// An archive that may go on a command line and is there.
bool ArchiveUsable(const std::string& path) {
  return !HasQuote(path) && plat::FileExists(path) && !plat::IsDirectory(path);
}

// The number of blanks between the archive and the staging folder on the command line: TitledStep
// uses two, PlainStep one.
enum class Blanks { Two, One };

// Extracts archive into the staging folder beside target and swaps the extracted files
// in and the files of target matching clear out. The command line has the form the
// archiver is always given here, with the staging folder as its target.
bool ExtractStaged(HWND owner, const std::string& archive, const std::string& target,
                   const std::vector<const char*>& clear, Blanks blanks) {
  const std::string staging = plat::StagingFolderFor(target);
  if (HasQuote(target) || HasQuote(staging)) {
    TitleBox(owner, "[" + target + "]に展開できません。");
    return false;
  }
  plat::StagedReplace swap(staging);
  if (!swap.Begin()) {
    TitleBox(owner, "[" + staging + "]を作れません。");
    return false;
  }
  const std::string line =
      "x -cm \"" + archive + "\"" + (blanks == Blanks::Two ? "  " : " ") + "\"" + staging + "\"";
  char out[256] = {};
  ModeSwitchB(1);
  if (Command(owner, line.c_str(), out, 256) != 0) {
    // The text comes from the archiver and is about to be shown as a C string, so the last byte is
    // forced to zero in case the buffer was filled.
    out[255] = 0;
    TitleBox(owner, out);
    return false;
  }
  std::set<std::string> staged;
  for (const plat::FileInfo& f : plat::ListFiles(staging + "*")) {
    // Only files directly in the staging folder are swapped in; sub-folders from the archive are
    // passed over.
    if (f.isDir) continue;
    swap.Stage(target + f.name, f.name);
    // Folding the letters makes ZAI1.MST from the archive and zai1.mst in the target count as one
    // name. Otherwise the loop below would clear a file that was just staged.
    staged.insert(plat::SjisFoldAscii(f.name));
  }
  for (const char* pattern : clear)
    for (const plat::FileInfo& f : plat::ListFiles(target + pattern))
      if (!f.isDir && !staged.count(plat::SjisFoldAscii(f.name))) swap.Clear(target + f.name);
  // The sync comes first so that the extracted files are on the disk before they take the place of
  // the old ones; when it fails, Commit is not called.
  if (!plat::SyncFileSystemOf(staging) || !swap.Commit()) {
    TitleBox(owner, "[" + target + "]のﾌｧｲﾙを入れ替えられません。");
    return false;
  }
  return true;
}

// The first pattern: the archive named in source, "[%s]ファイルがありません。" when absent.
bool TitledStep(HWND owner, const std::string& source, const std::string& name, const std::string& target,
                const std::vector<const char*>& clear) {
  const std::string archive = source + name;
  if (!ArchiveUsable(archive) || HasQuote(source)) {
    ModeSwitchB(1);
    TitleBox(owner, "[" + archive + "]ファイルがありません。");
    return false;
  }
  return ExtractStaged(owner, archive, target, clear, Blanks::Two);
}

// The second pattern: its own message (caption "ｴﾗｰ") when the archive is absent.
bool PlainStep(HWND owner, const std::string& archive, const char* missing, const std::string& target) {
  if (!ArchiveUsable(archive)) {
    MessageBox(owner, missing, "ｴﾗｰ", MB_OK | MB_ICONWARNING);
    return false;
  }
  // With this pattern the archive replaces the folder's files as a whole: a file of the target
  // that the archive lacks is cleared.
  return ExtractStaged(owner, archive, target, {"*.*"}, Blanks::One);
}

int TradeOrOne(int trade) { return trade >= 1 && trade <= 4 ? trade : 1; }

}  // namespace

std::string StdMstArchiveName(int trade) { return "MASTER2" + std::to_string(TradeOrOne(trade)) + ".LZH"; }
std::string OtherMstArchiveName(int trade) { return "SONOTA" + std::to_string(TradeOrOne(trade)) + ".LZH"; }

int IsTradeEnabledFor(int trade) {
  static const char* const kKeys[] = {"種別電気", "種別水道", "種別設備", "種別建築"};
  // A trade outside 1-4 is judged by the key of 電気, and any stored value other than 0 comes back
  // as 1.
  return GetShubetuIni(kKeys[TradeOrOne(trade) - 1]) != 0 ? 1 : 0;
}

bool InstallZaiMstFrom(HWND owner, const std::string& source, int trade, int side) {
  const int t = TradeOrOne(trade);
  const std::string target = (const char*)GetMstDrv(t, side);
  // Returning here keeps the table and the panel files as they are when the masters were not
  // replaced.
  if (!TitledStep(owner, source, StdMstArchiveName(t), target, {"zai*.mst"})) return false;
  char table[16];
  // The number after the underscore is 2 for the standard side and 1 for the user side: trade 2
  // with side 1 gives cad2_2.tbl, with side 0 cad2_1.tbl.
  std::snprintf(table, sizeof table, "cad%d_%d.tbl", t, side == 1 ? 2 : 1);
  // The table always comes from the standard materials, whichever side was installed.
  MakeCadtable(table, t, 1);
  if (t == 1 && side == 1 && GetDegiMstIni() == 1) {
    // Moving the setting from 1 to 2 makes this a one-time step: later installations leave the
    // panel files alone until the setting is 1 again.
    SetDegiMstIni(2);
    for (const char* panel : {"pavrel1_1.tbl", "pavrel1_2.tbl"})
      if (plat::FileExists(panel)) DeleteFile(panel);
  }
  return true;
}

bool InstallOtherMstFrom(HWND owner, const std::string& source, int trade) {
  const int t = TradeOrOne(trade);
  // Just these eight names can be cleared from the trade folder; other files there stay unless the
  // archive brings one of the same name.
  return TitledStep(owner, source, OtherMstArchiveName(t), (const char*)GetMstDrv(t, -1),
                    {"bikou.mst", "color.mst", "histry.mst", "hokyu.mst", "keihi.mst", "kouji1.mst", "kouji2.mst",
                     "tanni.mst"});
}

bool InstallSymbolsFrom(HWND owner, const std::string& source) {
  return TitledStep(owner, source, "BMP.LZH", (const char*)GetBmpDrv(), {"*.*"});
}

bool InstallPostalCodesFrom(HWND owner, const std::string& source) {
  return PlainStep(owner, source + "mail.lzh", "郵便番号ﾌｧｲﾙがありません。", (const char*)GetMailDrv());
}

bool InstallLayoutsFrom(HWND owner, const std::string& source, int set) {
  // The sets share one target folder, so installing set 2 (layout2.lzh) replaces the files of set
  // 1 and does not add to them. A number outside 1-3 installs set 1.
  const int n = set >= 1 && set <= 3 ? set : 1;
  return PlainStep(owner, source + "layout" + std::to_string(n) + ".lzh", "形式ﾌｧｲﾙがありません。",
                   (const char*)GetLayoutDrv());
}

bool InstallSoundsFrom(HWND owner, const std::string& source) {
  return PlainStep(owner, source + "wave.lzh", "音声ﾌｧｲﾙがありません。", (const char*)GetWaveDrv());
}
