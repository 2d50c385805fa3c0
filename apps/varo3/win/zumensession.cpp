// The ledger's CAD session with its crash recovery.
#include <cstdio>
#include <cstring>

#include "cadlink/cadlink.h"
#include "ostrel3/ostrel3.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/msgbox.h"
#include "plat/registry.h"
#include "plat/window.h"
#include "varo3ini.h"
#include "zumendlgs.h"

namespace {
std::string NameOnly(std::string path) {
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  const size_t slash = path.find_last_of('\\');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos) path.resize(dot);
  return path;
}

// The backup's name comes from the CAD program's file: a whole path "X:\...\name" with
// no "." or ".." folder, no empty part and none of the characters a name cannot hold.
bool IsBackupName(const std::string& path) {
  if (path.size() < 4 || path.size() >= MAX_PATH) return false;
  const char d = path[0];
  if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')) || path[1] != ':' || path[2] != '\\') return false;
  std::string part;
  for (size_t i = 3; i <= path.size(); ++i) {
    const unsigned char c = i < path.size() ? (unsigned char)path[i] : '\\';
    if (i < path.size() && IsDBCSLeadByte(c) && i + 1 < path.size()) {
      part += path.substr(i, 2);
      ++i;
      continue;
    }
    if (c == '\\') {
      if (part.empty() || part == "." || part == "..") return false;
      part.clear();
      continue;
    }
    if (c < 0x20 || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      return false;
    part += (char)c;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  return plat::SjisFoldAscii(plat::FullSuitePath(a.c_str())) == plat::SjisFoldAscii(plat::FullSuitePath(b.c_str()));
}

std::string WithSlash(const char* folder) {
  std::string s = folder ? folder : "";
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}

}  // namespace

ZumenRequest& TheZumenRequest() {
  static ZumenRequest request;
  return request;
}

int TakeCadBackup(HWND owner, const char* cadFolder, const char* drawingPath) {
  const std::string key = std::string("SOFTWARE\\Perlak\\Vondrel\\") + (cadFolder ? cadFolder : "") + "Setup\\";
  HKEY h = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, &h, nullptr) != ERROR_SUCCESS)
    return 0;
  DWORD flag = 0, type = 0, size = sizeof flag;
  int result = 0;
  if (RegQueryValueEx(h, "bErrDown", nullptr, &type, (BYTE*)&flag, &size) == ERROR_SUCCESS && flag == 1) {
    if (FILE* f = plat::fopen((WithSlash(cadFolder) + "temp\\backupfile.inf").c_str(), "r")) {
      char line1[400] = {}, line2[400] = {};
      const bool have1 = fgets(line1, sizeof line1, f) != nullptr;
      if (have1 && NameOnly(line1) == NameOnly(drawingPath ? drawingPath : "") &&
          MessageBox(owner,
                     "連動図面ｼｽﾃﾑが正常終了していませんでした。\n編集途中の図面ﾌｧｲﾙが残っています。\n"
                     "編集していたﾌｧｲﾙと差し替えますか？",
                     "確認", MB_YESNO) == IDYES) {
        std::string backup;
        if (fgets(line2, sizeof line2, f)) {
          size_t n = strlen(line2);
          if (n && line2[n - 1] == '\n') line2[--n] = 0;   // only a line end present is cut
          if (n && line2[n - 1] == '\r') line2[--n] = 0;
          backup = line2;
        }
        std::string text;
        if (!IsBackupName(backup)) {
          text = "作成途中の図面ﾌｧｲﾙの名前が正しくありません。\n(" + backup + ")\n図面は差し替えていません。";
        } else if (!plat::FileExists(backup) || plat::IsDirectory(backup)) {
          text = "作成途中の図面ﾌｧｲﾙがありません。\n(" + backup + ")\n図面は差し替えていません。";
        } else if (SameFile(backup, drawingPath ? drawingPath : "")) {
          text = "作成途中の図面ﾌｧｲﾙは編集していた図面そのものです。\n図面は差し替えていません。";
        } else if (!CopyFile(backup.c_str(), drawingPath, FALSE)) {
          text = "作成途中の図面ﾌｧｲﾙを読み込めませんでした。\n(" + backup + ")\n図面は差し替えていません。";
        }
        if (!text.empty())
          MessageBox(owner, text.c_str(), "エラー", MB_OK | MB_ICONERROR);
        else
          MessageBox(owner,
                     "作成途中の図面ﾌｧｲﾙを読み込みました。\n読み込んだ図面ﾌｧｲﾙは「図面ﾌｧｲﾙ選択」でﾌﾟﾚﾋﾞｭされません。\n"
                     "再度図面編集後,ﾌﾟﾚﾋﾞｭされます。",
                     "確認", MB_OK);
      }
      fclose(f);
    }
    flag = 0;
    RegSetValueEx(h, "bErrDown", 0, REG_DWORD, (const BYTE*)&flag, sizeof flag);
    result = 1;
  }
  RegCloseKey(h);
  return result;
}

int RunZumenCadSession(HWND owner, const char* cadFolder, ZumenRequest& request, int cadNo, const char* userFolder) {
  CadSessionHooks hooks;
  hooks.choose = [&request](HWND o, const char* cad, const char*, const char*, const char*,
                            std::string paths[CAD_DRAWING_SLOTS]) { return ChooseZumenDrawings(kZumenCabinet, request, o, cad, paths); };
  hooks.getMode = [] { return GetCadModeV3(); };
  hooks.setMode = [](int v) { SetCadModeV3(v); };
  const std::string cad = cadFolder ? cadFolder : "";
  hooks.afterRun = [cad](HWND o, const std::string& path) { TakeCadBackup(o, cad.c_str(), path.c_str()); };
  hooks.siblings = {"Brenmo", "BrenmoJr", "Marvik電気", "Marvik電気α"};
  hooks.swapCaption = "エラー";
  hooks.swapTexts[0] = "図面側メニュー初期ファイルがありません。";
  hooks.swapTexts[1] = "積算側メニュー初期ﾌｧｲﾙがありません。";
  hooks.swapTexts[2] = "図面側ツールバー初期ﾌｧｲﾙがありません。";
  hooks.swapTexts[3] = "積算側ツールバー初期ﾌｧｲﾙがありません。";
  return RunCadSession(owner, cadFolder, request.base.c_str(), request.title.c_str(), request.text2.c_str(), cadNo,
                       userFolder, hooks);
}
