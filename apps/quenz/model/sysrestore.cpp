#include "sysrestore.h"

#include <cstring>

#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "syssave.h"
#include "tirnel3/calc.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

namespace {

const char kOtherMasters[] = "bikou.mst color.mst histry.mst hokyu.mst keihi.mst kouji1.mst kouji2.mst tanni.mst";
const char* const kOtherMasterNames[] = {"bikou.mst", "color.mst",  "histry.mst", "hokyu.mst",
                                         "keihi.mst", "kouji1.mst", "kouji2.mst", "tanni.mst"};
const char* const kTradeNames[] = {"電気", "水道", "設備", "建築"};
const char* const kClassLabels[] = {"ﾕｰｻﾞ", "標準", "外部1", "外部2"};

std::string Work() { return (const char*)GetWorkDrv(); }

std::string Upper(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return s;
}

// The safety copy of what a restore replaces. A folder without any file to keep needs none:
// the old copy of the kind goes and the restore goes on.
bool MakeSafetyCopy(const SysContext& c, const std::string& name, const std::string& patterns) {
  DeleteFile((Work() + name).c_str());
  int result = 0;
  std::string out(256, '\0');
  result = ArcCommand(c.owner, crt_format("a -rxn \"%s%s\" %s", Work().c_str(), name.c_str(), patterns.c_str()).c_str(),
                      out.data(), (DWORD)out.size());
  if (result == 0) return true;
  if (result == UNLHA_ERROR_NO_FILES) {
    DeleteFile((Work() + name).c_str());
    return true;
  }
  c.Ask(out.c_str(), nullptr, MB_OK);
  return false;
}

void Add(std::vector<std::string>& to, const std::vector<std::string>& more) { to.insert(to.end(), more.begin(), more.end()); }

// The files of the data folder and of its three sub-folders that match the pattern.
std::vector<std::string> DataFiles(const std::string& pattern, bool withSheets) {
  std::vector<std::string> files;
  Add(files, SysFilesOf((const char*)GetDataDrv(0), pattern));
  Add(files, SysFilesOf((const char*)GetDataDrv(1), pattern));
  Add(files, SysFilesOf((const char*)GetDataDrv(2), pattern));
  if (withSheets) Add(files, SysFilesOf((const char*)GetDataDrv(3), pattern));
  return files;
}

std::string MissingMasterText(int radio) {
  const SysKind k = SysKindOf(radio);
  if (k.what == SysWhat::Others) return k.trade <= 2 ? "復元用工事項目等ﾏｽﾀがありません。" : "復元外工事項目等ﾏｽﾀがありません。";
  return crt_format("復元用%s%s材料マスタがありません。", kClassLabels[k.cls - 1], kTradeNames[k.trade - 1]);
}

int RestoreMasters(const SysContext& c, int radio, const std::string& chosen, bool others) {
  const SysKind k = SysKindOf(radio);
  if (k.what != (others ? SysWhat::Others : SysWhat::Materials)) return 0;
  // Only the names the dialog offers reach the command line.
  if (SysLabelOfArchive(chosen).empty()) return 0;
  const std::string folder = SysFolderOf(radio);
  ArcModeSwitchB(1);
  SysFolderChange in(c, folder);
  if (!in.ok()) return 0;
  if (!plat::FileExists(c.drive + "\\" + chosen)) {
    c.Ask(MissingMasterText(radio), nullptr, MB_OK);
    return 0;
  }
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  progress.Archiving("復元前のﾌｧｲﾙを控えています。");
  if (!MakeSafetyCopy(c, "bk_" + SysArchiveOf(radio), others ? kOtherMasters : "zai*.mst")) return 0;
  std::vector<std::string> clear;
  if (others) {
    for (const char* n : kOtherMasterNames) Add(clear, SysFilesOf(folder, n));
  } else {
    clear = SysFilesOf(folder, "zai*.mst");
  }
  progress.Archiving("ﾌｧｲﾙを復元しています。");
  if (!SysStagedExtract(c, crt_format("x -xmcn \"%s\\%s\" *.*", c.drive.c_str(), chosen.c_str()), folder, clear))
    return 0;
  progress.End();
  return SysShowRestoreResult(c, 1);
}

int RestoreFolder(const SysContext& c, int radio, const char* question, const char* extract) {
  if (c.Ask(question, "警告", MB_YESNO) != IDYES) return 0;
  const std::string folder = SysFolderOf(radio);
  const std::string archive = SysArchiveOf(radio);
  ArcModeSwitchB(1);
  SysFolderChange in(c, folder);
  if (!in.ok()) return 0;
  if (!plat::FileExists(c.drive + "\\" + archive)) {
    c.Ask("データ復元用ファイルがありません。", nullptr, MB_OK);
    return 0;
  }
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  progress.Archiving("復元前のﾌｧｲﾙを控えています。");
  if (!MakeSafetyCopy(c, "bk_" + archive, "*.*")) return 0;
  progress.Archiving("ﾌｧｲﾙを復元しています。");
  if (!SysStagedExtract(c, crt_format(extract, c.drive.c_str()), folder, SysFilesOf(folder, "*"))) return 0;
  progress.End();
  return SysShowRestoreResult(c, 1);
}

// The data archive of the stem from the disk into the work folder, then swapped in. The
// work folder's copy of the archive goes when the restore ends, whatever its result; the
// safety copy stays for 復元取消.
int RestoreWorkArchive(const SysContext& c, const std::string& stem, int year) {
  ArcModeSwitchB(1);
  SysFolderChange in(c, (const char*)GetDataDrv(0));
  if (!in.ok()) return 0;
  const std::string copy = crt_format("%s\\%s.lzh", Work().c_str(), stem.c_str());
  struct DropCopy {
    std::string path;
    ~DropCopy() { DeleteFile(path.c_str()); }
  } drop{copy};
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  if (SysCopyFdToWork(c, stem) != 1) {
    progress.End();
    c.Ask("データ復元を中止しました。", "確認", MB_OK);
    return 0;
  }
  if (!plat::FileExists(copy)) {
    progress.End();
    c.Ask("データ復元用ファイルがありません。", "確認", MB_OK);
    return 0;
  }
  std::vector<std::string> clear;
  if (year == 0) {
    progress.Archiving("復元前のﾃﾞｰﾀを控えています。");
    if (!MakeSafetyCopy(c, "bk_data1.lzh", "*.*")) return 0;
    clear = DataFiles("*", true);
  } else {
    clear = DataFiles(crt_format("%02d*.*", GetFileHeaderYear(year)), false);
  }
  progress.Archiving("ﾃﾞｰﾀを復元しています。");
  if (!SysStagedExtract(c, crt_format("x -xmc \"%s%s.lzh\" *.*", Work().c_str(), stem.c_str()),
                        (const char*)GetDataDrv(0), clear))
    return 0;
  progress.End();
  SysShowRestoreResult(c, 1);
  return 1;
}

}  // namespace

int SysShowRestoreResult(const SysContext& c, int result) {
  c.Ask(result == 1 ? "データの復元が終了しました。" : "データを復元する前の状態にしました。", "確認", MB_OK);
  return result == 1 ? 1 : 0;
}

int SysRestoreData(const SysContext& c) {
  if (c.Ask("見積/請求書－復元用ＦＤを用意してください。\n実行しますか．", "警告", MB_YESNO) != IDYES) return 0;
  return RestoreWorkArchive(c, "data1", 0);
}

int SysRestoreDataByYear(const SysContext& c, int year) {
  RestoreWorkArchive(c, crt_format("%4d_data1", year), year);
  return 0;
}

int SysRestoreMaterials(const SysContext& c, int radio, const std::string& chosen) {
  return RestoreMasters(c, radio, chosen, false);
}

int SysRestoreOtherMasters(const SysContext& c, int radio, const std::string& chosen) {
  return RestoreMasters(c, radio, chosen, true);
}

int SysRestoreSymbols(const SysContext& c) {
  return RestoreFolder(c, IDC_SYS_SYMBOLS, "材料ｼﾝﾎﾞﾙ復元用ＦＤを用意してください。\n実行しますか．",
                       "x -xmcn \"%s\\bmp.lzh\" *.*");
}

int SysRestoreLayouts(const SysContext& c) {
  return RestoreFolder(c, IDC_SYS_LAYOUTS, "形式ﾌｧｲﾙ復元用ＦＤを用意してください。\n実行しますか．",
                       "x -xmc \"%s\\layout.lzh\" *.*");
}

int SysRestoreJishaInfo(const SysContext& c) {
  if (c.Ask("自社情報ﾌｧｲﾙ保管ＦＤを用意してください。\n実行しますか．", "警告", MB_YESNO) != IDYES) return 0;
  const std::string source = c.drive + "jisha.ini";
  if (!plat::FileExists(source) || plat::IsDirectory(source)) {
    c.Ask("復元用自社情報ﾌｧｲﾙがありません。", nullptr, MB_OK);
    return 0;
  }
  if (!SysCopyJishaInfo(source.c_str(), nullptr)) {
    c.Ask("データの復元に失敗しました。", "確認", MB_OK);
    return 0;
  }
  return 1;
}

int SysUndoRestore(const SysContext& c, int radio, bool restored) {
  const SysKind k = SysKindOf(radio);
  if (k.what == SysWhat::Jisha || k.what == SysWhat::None) return 0;
  if (!restored) {
    c.Ask("指定されるﾃﾞｰﾀ/ﾏｽﾀは復元されていません。", "復元取消", MB_OK);
    return 0;
  }
  const std::string safety = "bk_" + SysArchiveOf(radio);
  ArcModeSwitchB(1);
  SysFolderChange in(c, SysFolderOf(radio));
  if (!in.ok()) return 0;
  if (!plat::FileExists(Work() + safety)) return 0;
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  progress.Archiving("復元前のﾌｧｲﾙに戻しています。");
  if (!SysArc(c, crt_format("x -xmcn \"%s%s\" *.*", Work().c_str(), safety.c_str()), 256)) return 0;
  progress.End();
  SysShowRestoreResult(c, 2);
  return 1;
}

void SysDropSafetyCopies(const std::vector<int>& radios) {
  for (int radio : radios) {
    const std::string archive = SysArchiveOf(radio);
    if (!archive.empty()) DeleteFile((Work() + "bk_" + archive).c_str());
  }
}

int SysIsSameFdVolume(const std::string& drive, const std::string& volume, const std::string& ident) {
  FILE* f = plat::fopen((drive + "\\" + volume).c_str(), "rb");
  if (!f) return 0;
  char head[16];
  const size_t got = fread(head, 1, sizeof head, f);
  fclose(f);
  return got == sizeof head && std::string(head + 2, 14) == ident ? 1 : 0;
}

int SysCopyFdToWork(const SysContext& c, const std::string& stem) {
  const std::string work = Work() + stem + ".lzh";
  const std::string whole = c.drive + "\\" + stem + ".lzh";
  if (plat::FileExists(whole) && !plat::IsDirectory(whole)) return SysCopyWhole(whole, work) ? 1 : 0;
  const std::string first = crt_format("%s\\%s.lz1", c.drive.c_str(), stem.c_str());
  FILE* f = plat::fopen(first.c_str(), "rb");
  if (!f) return 0;
  char head[16];
  const size_t got = fread(head, 1, sizeof head, f);
  fclose(f);
  std::string ident;
  const int n = ParseFdVolumeHeader(head, got, &ident);
  if (n < 1) return 0;

  // The joined archive replaces the work copy only when every volume was appended.
  plat::AtomicFile out(work);
  int result = out.ok() ? 1 : 0;
  std::vector<char> buf((size_t)kFdVolumePiece);
  for (int i = 1; i <= n; ++i) {
    FILE* v = plat::fopen(crt_format("%s\\%s.lz%d", c.drive.c_str(), stem.c_str(), i).c_str(), "rb");
    if (!v || fseek(v, 16, SEEK_SET) != 0) {
      result = 0;
    } else {
      for (;;) {
        const size_t n2 = fread(buf.data(), 1, buf.size(), v);
        if (n2 > 0 && result && !out.Write(buf.data(), n2)) result = 0;
        if (n2 < buf.size()) {
          if (ferror(v)) result = 0;
          break;
        }
      }
    }
    if (v) fclose(v);
    if (i >= n) break;
    const std::string next = crt_format("%s.lz%d", stem.c_str(), i + 1);
    bool cancelled = false;
    for (;;) {
      if (c.Ask(crt_format("-%d-枚目のFDをｾｯﾄして下さい。", i + 1), "確認", MB_OKCANCEL) != IDOK) {
        cancelled = true;
        break;
      }
      if (plat::FileExists(c.drive + "\\" + next) && SysIsSameFdVolume(c.drive, next, ident)) break;
    }
    if (cancelled) {
      result = 0;
      break;
    }
  }
  if (result && !out.Commit()) result = 0;
  return result;
}

std::string SysLabelOfArchive(const std::string& archive) {
  const std::string a = Upper(archive);
  for (int t = 1; t <= 4; ++t) {
    for (int cls = 1; cls <= 4; ++cls)
      if (a == crt_format("MST%d%d.LZH", cls, t))
        return crt_format("%s材料 (%s)", kTradeNames[t - 1], kClassLabels[cls - 1]);
    if (a == crt_format("SONOTA%d.LZH", t)) return crt_format("%s材料 (その他ﾏｽﾀ)", kTradeNames[t - 1]);
  }
  return "";
}

std::string SysArchiveOfLabel(const std::string& label) {
  for (int t = 1; t <= 4; ++t) {
    for (int cls = 1; cls <= 4; ++cls) {
      const std::string name = crt_format("mst%d%d.lzh", cls, t);
      if (SysLabelOfArchive(name) == label) return name;
    }
    const std::string name = crt_format("sonota%d.lzh", t);
    if (SysLabelOfArchive(name) == label) return name;
  }
  return "";
}

std::vector<std::string> SysRestoreSources(const std::string& drive, int kind) {
  std::vector<std::string> labels;
  const char* pattern = kind == 1 ? "mst??.lzh" : "sonota?.lzh";
  for (const plat::FileInfo& f : plat::ListFiles(drive + "\\" + pattern)) {
    if (f.isDir) continue;
    const std::string label = SysLabelOfArchive(f.name);
    const bool ofKind = Upper(f.name).rfind(kind == 1 ? "MST" : "SONOTA", 0) == 0;
    if (!label.empty() && ofKind) labels.push_back(label);
  }
  return labels;
}

std::vector<std::string> SysYearsOnDisk(const std::string& drive) {
  std::vector<std::string> years;
  for (const plat::FileInfo& f : plat::ListFiles(drive + "????_data1.*"))
    if (!f.isDir && f.name.size() >= 4) years.push_back(f.name.substr(0, 4) + "年");
  return years;
}
