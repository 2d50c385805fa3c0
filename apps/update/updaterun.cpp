#include "updaterun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/library.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "plat/stagedreplace.h"

namespace {


bool EndsWithSeparator(const std::string& path) {
  if (path.empty()) return false;
  if (path.back() != '\\' && path.back() != '/') return false;
  // A 0x5C that is the trail byte of a double-byte character is not one.
  size_t i = 0;
  bool trail = false;
  while (i < path.size()) {
    if (IsDBCSLeadByte((unsigned char)path[i]) && i + 1 < path.size()) {
      trail = i + 1 == path.size() - 1;
      i += 2;
    } else {
      trail = false;
      ++i;
    }
  }
  return !trail;
}

std::string WithSeparator(const std::string& path) { return EndsWithSeparator(path) ? path : path + "\\"; }

std::string Parent(const std::string& folder) {
  std::string f = folder;
  while (EndsWithSeparator(f)) f.pop_back();
  const std::vector<std::string> parts = plat::SplitSuitePath(f);
  if (parts.size() < 2) return "";
  std::string out;
  for (size_t i = 0; i + 1 < parts.size(); ++i) out += parts[i] + "\\";
  return out;
}

bool FileThere(const std::string& path) { return plat::FileExists(path) && !plat::IsDirectory(path); }

std::string FileNameOf(const std::string& path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte((unsigned char)path[i]) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') cut = i + 1;
  }
  return path.substr(cut);
}

std::string StemOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The installation's marker: in the destination (as typed, then with '\') or in its parent
// folder (the launcher's folder holds the settings file, the system folder beside it the
// pictures and the programs' folders).
bool HasMarker(const std::string& destination, const std::vector<std::string>& names) {
  const std::string dest = WithSeparator(destination);
  for (const std::string& folder : {dest, Parent(dest)}) {
    if (folder.empty()) continue;
    for (const std::string& n : names) {
      if (plat::FileExists(destination + n) || FileThere(folder + n)) return true;
    }
  }
  return false;
}

int Box(HWND owner, const std::string& text, const char* caption, UINT type = MB_OK) {
  return MessageBox(owner, text.c_str(), caption, type);
}

class Archiver {
 public:
  Archiver() {
    lib_ = LoadLibrary("UNLHA32");
    if (!lib_) return;
    command_ = reinterpret_cast<int (*)(HWND, const char*, char*, DWORD)>(GetProcAddress(lib_, "ArcCommandAlt"));
    auto a = reinterpret_cast<int (*)(int)>(GetProcAddress(lib_, "ArcModeSwitchA"));
    auto b = reinterpret_cast<int (*)(int)>(GetProcAddress(lib_, "ArcModeSwitchB"));
    if (!a || !b) {
      command_ = nullptr;
      return;
    }
    a(0);
    b(1);
  }
  ~Archiver() {
    if (lib_) FreeLibrary(lib_);
  }
  // 0 on success, else the archiver's answer and its message.
  int Run(HWND owner, const std::string& line, std::string& message) {
    if (!command_) {
      message = "UNLHA32を読み込めません。";
      return -1;
    }
    char out[256] = {};
    const int result = command_(owner, line.c_str(), out, sizeof out);
    out[sizeof out - 1] = 0;
    message = out;
    return result;
  }

 private:
  HINSTANCE lib_ = nullptr;
  int (*command_)(HWND, const char*, char*, DWORD) = nullptr;
};

// The files of one folder tree (relative names with '\'), the extraction's output.
void ListTree(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
  for (const plat::FileInfo& f : plat::ListFiles(folder + "*")) {
    if (f.isDir)
      ListTree(folder + f.name + "\\", prefix + f.name + "\\", out);
    else
      out.push_back(prefix + f.name);
  }
}

// One fix-up over both master folders: each file rewritten through "temp.mst" of its
// folder, which replaces it only when complete.
bool FixMasters(const std::string& ini, std::string (*rule)(const std::string&)) {
  char master[1024] = {};
  GetPrivateProfileString("DIR", "MASTER", "", master, sizeof master, ini.c_str());
  const std::string m = master;
  // A master folder that is not an absolute path names nothing of the installation.
  if (m.size() < 3 || m[1] != ':') return true;
  for (const char* sub : {"1\\", "21\\"}) {
    const std::string folder = WithSeparator(m) + sub;
    for (const std::string& name : ListZaiMstFiles(folder)) {
      const std::string path = folder + name;
      FILE* in = plat::fopen(path.c_str(), "r");
      if (!in) return false;
      const std::string temp = folder + "temp.mst";
      FILE* out = plat::fopen(temp.c_str(), "w");
      if (!out) {
        std::fclose(in);
        return false;
      }
      bool ok = true;
      std::string line;
      char buf[4096];
      while (std::fgets(buf, sizeof buf, in)) {
        line += buf;
        if (line.empty() || line.back() != '\n') {
          if (!std::feof(in)) continue;
        }
        if (!line.empty() && line.back() == '\n') line.pop_back();
        const std::string fixed = rule(line) + "\n";
        if (std::fputs(fixed.c_str(), out) < 0) ok = false;
        line.clear();
      }
      if (std::ferror(in)) ok = false;
      std::fclose(in);
      if (std::fflush(out) != 0) ok = false;
      if (std::fclose(out) != 0) ok = false;
      if (!ok || !MoveFileEx(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(temp.c_str());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::string ReplaceAllText(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out = text;
  size_t at = 0;
  while ((at = out.find(from, at)) != std::string::npos) {
    out.replace(at, from.size(), to);
    at += to.size();
  }
  return out;
}

std::vector<std::string> ListZaiMstFiles(const std::string& folder, size_t max) {
  std::vector<std::string> names;
  for (const plat::FileInfo& f : plat::ListFiles(folder + "zai???-3.mst")) {
    if (f.isDir) continue;
    if (names.size() >= max) break;
    names.push_back(f.name);
  }
  return names;
}

std::string ZaiSizeLine(const std::string& line) {
  if (line.size() > 66 && line.compare(0, 6, "400400") == 0 &&
      (line.compare(6, 6, "000107") == 0 || line.compare(6, 6, "000111") == 0) && line.size() != 185) {
    std::string out = line;
    out.erase(66, 1);
    return out;
  }
  return line;
}

std::string ZaiTypeLine(const std::string& line) {
  if (line.size() > 13 && (line[13] == 'A' || line[13] == 'B')) {
    std::string out = line;
    out[13] = 'Z';
    return out;
  }
  return line;
}

bool ConvertZaiSize(const std::string& ini) { return FixMasters(ini, ZaiSizeLine); }
bool ConvertZaiType(const std::string& ini) { return FixMasters(ini, ZaiTypeLine); }

bool FindProductIni(UpdateRun& run) {
  const std::string line19 = run.info->Line(19);
  std::vector<std::string> names;
  if (line19 == "NULL")
    names = {"ombrik1.ini", "numbrel1.ini"};
  else
    names = {line19};
  auto test = [](const std::string& dest, const std::string& name) {
    return !dest.empty() && plat::IsDirectory(dest) && FileThere(dest + name);
  };
  // Line 19 comes from outside: a single file name only.
  if (line19.find_first_of("\\/:\"") != std::string::npos || line19.find("..") != std::string::npos) return false;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    if (test(run.destination, name)) {
      run.iniName = name;
      return true;
    }
    if (test(run.destination + "\\", name)) {
      run.destination += "\\";
      run.iniName = name;
      return true;
    }
    if (test(run.destination + ":\\", name)) {
      run.destination += ":\\";
      run.iniName = name;
      return true;
    }
  }
  return false;
}

bool CheckUpdateTarget(const std::string& destination, const std::string& iniName) {
  const std::string upper = plat::SjisUpperAscii(iniName);
  bool pass = true;
  if (upper == "OMBRIK1.INI" || upper == "PIRSEL1.INI") pass = HasMarker(destination, {"zb2menu.ini", "zb1menu.ini"});
  if (!pass) pass = HasMarker(destination, {"formater.exe", "formater", "formater\\formater"});
  return pass && HasMarker(destination, {"bmp\\LAYER2L.BMP"});
}

int GetProductKind(const UpdateRun& run) {
  const std::string ini = WithSeparator(run.destination) + run.iniName;
  if (plat::SjisUpperAscii(run.iniName) == "NUMBREL1.INI")
    return GetPrivateProfileInt("SYSTEM", "MAKER", 1, ini.c_str()) == 1 ? 0 : 99;
  std::string title(4096, '\0');
  GetPrivateProfileString("SYSTEM", "TITLE", "", title.data(), (DWORD)title.size(), ini.c_str());
  title.resize(std::strlen(title.c_str()));
  for (int k = 1; k <= 15; ++k) {
    const std::string& keyword = run.info->Line(27 + k);
    if (title.find(keyword) != std::string::npos) return k;
  }
  return -1;
}

int RunUpdate(UpdateRun& run) {
  UpdateInfo& info = *run.info;
  if (!FindProductIni(run)) {
    Box(run.owner, "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞが正しくないと思われます。", "エラー");
    return 0;
  }
  if (!CheckUpdateTarget(run.destination, run.iniName)) {
    Box(run.owner, "このバージョンへの更新はできません。", "エラー");
    return 0;
  }
  run.productKind = GetProductKind(run);
  if (run.productKind == -1) {
    Box(run.owner, "このバージョンへの更新はできません。", "エラー");
    return 0;
  }
  const std::string dest = WithSeparator(run.destination);
  const std::string ini = dest + run.iniName;

  // An update of more lines than the list holds is refused whole: installing a part of
  // it would leave an installation no update ever made.
  if (info.archiveLinesRead > UpdateInfo::kMaxArchives) {
    Box(run.owner, crt_format("info.txtの更新ファイルが%d件を超えています。更新できません。", (int)UpdateInfo::kMaxArchives),
        "更新エラー");
    return 1;
  }
  // Outside names become paths only after they were checked, and before anything is staged.
  for (const UpdateArchive& a : info.archives) {
    if (!ArchiveLineIsSafe(a)) {
      Box(run.owner, crt_format("info.txtの%d行目が正しくありません。", a.line), "更新エラー");
      return 1;
    }
  }

  const std::string windows = plat::ProfileDefaultFolder();
  Archiver arc;
  int currentDisk = 1;
  bool writeVersion = false;
  const bool removable = !run.source.empty() && run.source.size() > 1 && run.source[1] == ':' &&
                         plat::IsRemovableDrive(run.source[0]);

  plat::StagedReplace staged(plat::StagingFolderFor(dest));
  if (!staged.Begin()) {
    Box(run.owner, crt_format("%sの更新に失敗しました。", staged.StagingFolder().c_str()), "確認");
    return 1;
  }
  int lineNo = 0;
  for (const UpdateArchive& a : info.archives) {
    ++lineNo;
    std::string name = a.name;
    if (a.kind == 1 && plat::SjisUpperAscii(StemOf(FileNameOf(name))) == "START") {
      if ((run.productKind >= 0 && run.productKind <= 15) || run.productKind == 99)
        name += crt_format("%d", run.productKind);
      if (!info.Line(21).empty() && run.productKind <= 15) writeVersion = true;
    }
    if (a.disk != 1 && a.disk != currentDisk && removable) {
      for (;;) {
        if (Box(run.owner, crt_format("%d 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。", a.disk), "確認", MB_OKCANCEL) != IDOK) {
          staged.Abandon();
          Box(run.owner, "ｱｯﾌﾟﾃﾞｲﾄを取消しました。", "確認");
          return 1;
        }
        const std::string probe = a.kind == 1 ? crt_format("%s%s.lzh", run.source.c_str(), name.c_str())
                                              : run.source + name;
        if (FileThere(probe)) {
          currentDisk = a.disk;
          break;
        }
      }
    }
    const std::string target = dest + a.folder;
    // A file that an earlier line staged too: the later line's copy wins.
    auto stage = [&](const std::string& file, const std::string& from) -> bool {
      std::string path = staged.StagedPathOf(file);
      if (path.empty()) path = staged.Stage(file);
      return !path.empty() && MoveFileEx(from.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    };
    if (a.kind == 1) {
      const std::string out = staged.StagingFolder() + crt_format("\\x%03d\\", lineNo);
      plat::MakeDirs(out);
      const std::string line =
          crt_format("e -mcw%s \"%s%s\" \"%s\"", windows.c_str(), run.source.c_str(), name.c_str(), out.c_str());
      std::string message;
      if (arc.Run(run.owner, line, message) != 0) {
        staged.Abandon();
        Box(run.owner, message, "確認");
        return 1;
      }
      std::vector<std::string> files;
      ListTree(out, "", files);
      for (const std::string& f : files) {
        if (!stage(target + f, out + f)) {
          staged.Abandon();
          Box(run.owner, crt_format("%sの更新に失敗しました。", (target + f).c_str()), "確認");
          return 1;
        }
      }
    } else {
      const std::string from = run.source + a.name;
      const std::string copy = target + FileNameOf(a.name);
      const std::string temp = staged.StagingFolder() + crt_format("\\c%03d", lineNo);
      if (!CopyFile(from.c_str(), temp.c_str(), FALSE)) {
        staged.Abandon();
        Box(run.owner, crt_format("%sの更新に失敗しました。", copy.c_str()), "確認");
        return 1;
      }
      // A file from read-only media becomes writable; its time stays the source's.
      if (GetFileAttributes(temp.c_str()) == INVALID_FILE_ATTRIBUTES ||
          !SetFileAttributes(temp.c_str(), FILE_ATTRIBUTE_NORMAL)) {
        staged.Abandon();
        Box(run.owner, crt_format("%sの属性更新に失敗しました。", from.c_str()), "確認");
        return 1;
      }
      if (!stage(copy, temp)) {
        staged.Abandon();
        Box(run.owner, crt_format("%sの更新に失敗しました。", copy.c_str()), "確認");
        return 1;
      }
    }
  }
  if (!staged.Commit()) {
    const std::string failed = staged.FailedPath().empty() ? dest : staged.FailedPath();
    Box(run.owner, crt_format("%sの更新に失敗しました。", failed.c_str()), "確認");
    return 1;
  }

  // The settings of the new state, written once every file stands.
  {
    plat::ProfileWriteBatch batch;
    if (writeVersion) WritePrivateProfileString("SYSTEM", "Version", info.Line(21).c_str(), ini.c_str());
    WritePrivateProfileString("SYSTEM", "GENGOU", "令和", ini.c_str());
    if (!info.Line(21).empty()) {
      std::string title(4096, '\0');
      GetPrivateProfileString("SYSTEM", "TITLE", "", title.data(), (DWORD)title.size(), ini.c_str());
      title.resize(std::strlen(title.c_str()));
      WritePrivateProfileString("SYSTEM", "TITLE", ReplaceAllText(title, "8.0S", info.Line(21)).c_str(), ini.c_str());
    }
    static const char* const kTrades[] = {"種別電気", "種別水道", "種別設備", "種別建築"};
    const int trade = std::atoi(info.Line(20).c_str());
    if (trade >= 1 && trade <= 4) WritePrivateProfileString("SYSTEM", kTrades[trade - 1], "1", ini.c_str());
  }
  if (info.MasterAdjust() == 1) {
    const std::string ombrik = dest + "ombrik1.ini";
    if (!ConvertZaiSize(ombrik)) Box(run.owner, "材料ｻｲｽﾞ変換が正常に更新されませんでした。", "確認");
    if (!ConvertZaiType(ombrik)) Box(run.owner, "材料ﾀｲﾌﾟ変換が正常に更新されませんでした。", "確認");
  }
  Box(run.owner, "システムは正常に更新されました。", "確認");
  return 1;
}
