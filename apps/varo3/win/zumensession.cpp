// The ledger's CAD session with its crash recovery.
#include <cstdio>
#include <cstring>

#include "cadbackup.h"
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

// Both paths go through the same two steps, FullSuitePath and SjisFoldAscii, before they are
// compared. TakeCadBackup uses the answer to keep a drawing from being copied onto itself.
bool SameFile(const std::string& a, const std::string& b) {
  return plat::SjisFoldAscii(plat::FullSuitePath(a.c_str())) == plat::SjisFoldAscii(plat::FullSuitePath(b.c_str()));
}

std::string WithSlash(const char* folder) {
  std::string s = folder ? folder : "";
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}

}  // namespace

// One request for the whole program, built at the first call; callers share it by reference, so
// what one writes the next one reads.
ZumenRequest& TheZumenRequest() {
  static ZumenRequest request;
  return request;
}

// Offers the backup when bErrDown is 1 and then decides separately about the result and the flag:
// the result is 1 whenever the flag was found set, but the flag is cleared only if keep stayed
// false.
int TakeCadBackup(HWND owner, const char* cadFolder, const char* drawingPath) {
  const std::string key = std::string("SOFTWARE\\Perlak\\Vondrel\\") + (cadFolder ? cadFolder : "") + "Setup\\";
  HKEY h = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, &h, nullptr) != ERROR_SUCCESS)
    return 0;
  DWORD flag = 0, type = 0, size = sizeof flag;
  int result = 0;
  if (RegQueryValueEx(h, "bErrDown", nullptr, &type, (BYTE*)&flag, &size) == ERROR_SUCCESS && flag == 1) {
    // The flag stays while a backup the user wanted could not be taken: the next session's
    // end offers it again.
    bool keep = false;
    const std::string notePath = WithSlash(cadFolder) + "temp\\backupfile.inf";
    CadBackupNote note;
    const bool noted = plat::FileExists(notePath);
    // An unreadable note leaves keep false, so its message appears once and the flag is cleared.
    // Without a note file nothing is asked.
    if (noted && !ReadCadBackupNote(notePath, &note)) {
      MessageBox(owner, "連動図面ｼｽﾃﾑが残した作成途中の図面ﾌｧｲﾙの情報を読めませんでした。\n図面は差し替えていません。",
                 "エラー", MB_OK | MB_ICONERROR);
    } else if (noted && CadDrawingStem(note.drawing) == CadDrawingStem(drawingPath ? drawingPath : "") &&
               MessageBox(owner,
                          "連動図面ｼｽﾃﾑが正常終了していませんでした。\n編集途中の図面ﾌｧｲﾙが残っています。\n"
                          "編集していたﾌｧｲﾙと差し替えますか？",
                          "確認", MB_YESNO) == IDYES) {
      const std::string& backup = note.backup;
      std::string text;
      // The checks run in order and the copy is the last condition, so it happens only for a name
      // IsCadBackupName accepts, of an existing file that is not the drawing itself. An empty text
      // afterwards means the copy succeeded.
      if (!IsCadBackupName(backup)) {
        text = "作成途中の図面ﾌｧｲﾙの名前が正しくありません。\n(" + backup + ")\n図面は差し替えていません。";
      } else if (!plat::FileExists(backup) || plat::IsDirectory(backup)) {
        text = "作成途中の図面ﾌｧｲﾙがありません。\n(" + backup + ")\n図面は差し替えていません。";
      } else if (SameFile(backup, drawingPath ? drawingPath : "")) {
        text = "作成途中の図面ﾌｧｲﾙは編集していた図面そのものです。\n図面は差し替えていません。";
      } else if (!CopyFile(backup.c_str(), drawingPath, FALSE)) {
        text = "作成途中の図面ﾌｧｲﾙを読み込めませんでした。\n(" + backup + ")\n図面は差し替えていません。";
      }
      keep = !text.empty();
      if (!text.empty())
        MessageBox(owner, text.c_str(), "エラー", MB_OK | MB_ICONERROR);
      else
        MessageBox(owner,
                   "作成途中の図面ﾌｧｲﾙを読み込みました。\n読み込んだ図面ﾌｧｲﾙは「図面ﾌｧｲﾙ選択」でﾌﾟﾚﾋﾞｭされません。\n"
                   "再度図面編集後,ﾌﾟﾚﾋﾞｭされます。",
                   "確認", MB_OK);
    }
    // Answering no, or a note about another drawing, also arrives here with keep false.
    if (!keep) {
      flag = 0;
      RegSetValueEx(h, "bErrDown", 0, REG_DWORD, (const BYTE*)&flag, sizeof flag);
    }
    result = 1;
  }
  RegCloseKey(h);
  return result;
}

int RunZumenCadSession(HWND owner, const char* cadFolder, ZumenRequest& request, int cadNo, const char* userFolder) {
  CadSessionHooks hooks;
  // ChooseZumenDrawings gets the estimate's data through the request, so the three strings the
  // session passes stay unused.
  hooks.choose = [&request](HWND o, const char* cad, const char*, const char*, const char*,
                            std::string paths[CAD_DRAWING_SLOTS]) { return ChooseZumenDrawings(kZumenCabinet, request, o, cad, paths); };
  hooks.getMode = [] { return GetCadModeV3(); };
  hooks.setMode = [](int v) { SetCadModeV3(v); };
  const std::string cad = cadFolder ? cadFolder : "";
  // The hook keeps its own copy of the folder, null having become empty, and drops TakeCadBackup's
  // result.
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
