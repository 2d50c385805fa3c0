// Start-up protocol and folders.
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"

#include <cstdlib>
#include <cstring>

#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"

namespace {

// The recorded start folder: empty until SetCwd, so that the settings file is then
// "\pirsel1.ini", the root of the current drive.
std::string g_startFolder;
CString g_systemDrv;

// One result string per getter: a call overwrites only its own getter's string.
CString g_tana, g_grp, g_work, g_bmp, g_layout, g_mail, g_wave, g_logo, g_data, g_mst, g_cadcmd;

CString& SystemPlus(CString& slot, const char* sub) {
  slot = g_systemDrv + sub;
  return slot;
}

std::string CurrentFolder() {
  std::string buf(512, '\0');
  for (int tries = 0; tries < 8; ++tries) {
    DWORD n = GetCurrentDirectory((DWORD)buf.size(), buf.data());
    if (n == 0) return "";
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.assign((size_t)n + 1, '\0');
  }
  return "";
}

// What the check of a private folder found wrong, as the user reads it.
std::string PrivateFolderFault(const std::string& why) {
  static const struct {
    const char* why;
    const char* text;
  } kTexts[] = {
      {"it belongs to another user", "他のユーザーのフォルダです。"},
      {"all users may write it", "すべてのユーザーが書き込めるフォルダです。"},
      {"its group may write it", "グループの他のユーザーが書き込めるフォルダです。"},
      {"an ACL lets other users in", "アクセス制御リスト(ACL)で他のユーザーにも開かれています。"},
      {"it is a link or not a folder", "リンクか、フォルダではないものです。"},
      {"the folder that holds it belongs to another user", "このフォルダのある場所が他のユーザーのフォルダです。"},
      {"other users may write the folder that holds it", "このフォルダのある場所に他のユーザーが書き込めます。"},
  };
  for (const auto& t : kTexts)
    if (why == t.why) return t.text;
  return "作成できないか、開けません。(" + why + ")";
}

// The work folder, created with every missing parent; nothing is cached between calls.
// It holds the user's files between the steps of a command (hand-overs, archives, staged
// data): one that is not the user's alone is never used, and the program ends.
std::string WorkFolder() {
  char path[MAX_PATH] = {};
  std::string folder;
  if (SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, 0, path) == 0 && path[0] != 0) {
    folder = std::string(path) + "\\uldra\\WORK\\";
  } else {
    // No application-data folder: the work folder lives under the system folder.
    folder = std::string(g_systemDrv.c_str()) + "WORK\\";
  }
  std::string create = folder;
  create.pop_back();  // the folder itself, without its closing backslash
  // Scratch files of the user's lie there: no other user looks in or puts anything there.
  std::string why;
  if (!plat::MakePrivateDirs(create, &why)) {
    const std::string msg = "作業フォルダを使えません。\n(" + create + ")\n" + PrivateFolderFault(why) +
                            "\n\n作業フォルダを確認してから、もう一度起動してください。";
    MessageBox(nullptr, msg.c_str(), "エラー", MB_OK | MB_ICONERROR);
    std::exit(1);
  }
  return folder;
}

}  // namespace

const char* SetCwd() {
  // The Windows build kept 255 characters; a longer start folder works here.
  g_startFolder = CurrentFolder();
  return g_startFolder.c_str();
}

std::string IniFilePath() { return g_startFolder + "\\pirsel1.ini"; }

char* GetIniFile(char* buf, int size) {
  if (!buf || size <= 0) return buf;
  const std::string path = IniFilePath();
  if (path.size() >= (size_t)size) buf[0] = 0;
  else memcpy(buf, path.c_str(), path.size() + 1);
  return buf;
}

char* GetIniFile(char* buf) { return GetIniFile(buf, 64); }

char* GetPathIni(char* buf) {
  GetPrivateProfileString("DIR", "PIRSEL", "", buf, 100, IniFilePath().c_str());
  return buf;
}

int SetPathIni(const void* block) {
  static const char* const kKeys[9] = {"DATA", "MASTER", "WORK", "BMP", "WAV",
                                       "LAYOUT", "LOGO", "MAIL", "PIRSEL"};
  const char* texts = static_cast<const char*>(block);
  const std::string ini = IniFilePath();
  for (int i = 0; i < 9; ++i) {
    const char* t = texts + 100 * i;
    // A text that fills its 100 bytes without a terminator is cut, never read past.
    char value[100];
    size_t n = strnlen(t, sizeof value);
    if (n == sizeof value) n = plat::SjisCutLength(std::string(t, n).c_str(), sizeof value - 1);
    memcpy(value, t, n);
    value[n] = 0;
    WritePrivateProfileString("DIR", kKeys[i], value, ini.c_str());
  }
  return 4;
}

int SetPathIni(const char block[][100]) { return SetPathIni(static_cast<const void*>(block)); }

CString& SetSystemDrv(const char* text) {
  g_systemDrv = text;
  return g_systemDrv;
}

CString& GetSysDrv() { return g_systemDrv; }

BOOL ReadQuenzFile() {
  char path[256] = {};
  GetPathIni(path);
  if (path[0] == 0) {
    // The box shows the (empty) path itself as its text.
    MessageBox(nullptr, path, "環境PATH ERR", MB_OK);
    return FALSE;
  }
  return TRUE;
}

char* GetSystemTitle(char* buf) {
  GetPrivateProfileString("SYSTEM", "TITLE", "", buf, 100, IniFilePath().c_str());
  return buf;
}

CString& GetCadcmdIni() {
  // No shell-folder library to load here: the platform answers the folder query itself,
  // and the message stays for the case that the query fails.
  char path[MAX_PATH] = {};
  if (SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path) != 0) {
    MessageBox(nullptr, "環境フォルダを取得出来ませんでした。", "エラー", MB_OK);
    return g_cadcmd;
  }
  if (path[0] != 0) g_cadcmd = path;
  return g_cadcmd;
}

CString& GetTanaDrv() { return SystemPlus(g_tana, "data\\"); }
CString& GetGrpDrv() { return SystemPlus(g_grp, "data\\"); }
CString& GetBmpDrv() { return SystemPlus(g_bmp, "BMP\\"); }
CString& GetLayoutDrv() { return SystemPlus(g_layout, "LAYOUT\\"); }
CString& GetMailDrv() { return SystemPlus(g_mail, "MAIL\\"); }
CString& GetWaveDrv() { return SystemPlus(g_wave, "WAV\\"); }
CString& GetLogoDrv() { return SystemPlus(g_logo, "LOGO\\"); }

CString& GetWorkDrv() {
  g_work = WorkFolder();
  return g_work;
}

CString& GetDataDrv(int kind) {
  switch (kind) {
    case 1: return SystemPlus(g_data, "DATA\\見積\\");
    case 2: return SystemPlus(g_data, "DATA\\請求\\");
    case 3:
    case 4: return SystemPlus(g_data, "DATA\\単票\\");
    default: return SystemPlus(g_data, "DATA\\");
  }
}

CString& GetMstDrv(int trade, int sub) {
  const char* folder;
  switch (trade) {
    case 1: folder = "MASTER\\電気\\"; break;
    case 2: folder = "MASTER\\水道\\"; break;
    case 3: folder = "MASTER\\設備\\"; break;
    case 4: folder = "MASTER\\建築\\"; break;
    case 10:
      g_mst = WorkFolder();
      return g_mst;
    default: folder = "MASTER\\"; break;  // no such trade: the master root
  }
  SystemPlus(g_mst, folder);
  if (sub != -1) g_mst.Format("%s%d\\", std::string(g_mst.c_str()).c_str(), sub + 1);
  return g_mst;
}
