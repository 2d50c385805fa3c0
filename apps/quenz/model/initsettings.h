// The suite settings that the sheet 動作環境 edits, as one plain record: loaded from
// pirsel1.ini before the sheet opens and written back after 了解, and the folder tree of
// the system folder that the write builds.
#pragma once
#include <string>

enum : int { INIT_PRINTER_SLOTS = 10, INIT_NORISIRO_COUNT = 14, INIT_PATH_COUNT = 9 };

// The envelope names of the glue-flap widths, in the order of the record.
extern const char* const kInitNorisiroNames[INIT_NORISIRO_COUNT];

struct InitSettingsValues {
  int cad = 0;                   // [SYSTEM] DESIGNER: 1 = the CAD folders are edited too
  // ドﾗｲﾌﾞ
  std::string cdrom, fd;
  // 動作環境
  std::string sysDrive;          // "D:" (the drive part of the system folder)
  std::string sysPath;           // "\EST\" (from the first backslash on)
  int layoutSaport = 1, gijiCur = 1;
  std::string backupDrive;
  int backupYear = 0, backupMasters = 0, backupDays = 14, backupOption = 0;
  int powerOff = 1;
  int passwordFlag = 0;
  std::string password;          // as stored (a hash text, or empty); never shown
  int sound = 0, layoutMemo = 0, initRoumuhi = 1, sysmenu = 0, kakunin = 1;
  int initHokyuu = 1, initZumensu = 1, initNyuukin = 1, initHikae = 1;
  std::string gengou;
  // ﾌﾟﾘﾝﾀ (slot n is index n - 1)
  std::string prnName[INIT_PRINTER_SLOTS];
  int tateX[INIT_PRINTER_SLOTS] = {}, tateY[INIT_PRINTER_SLOTS] = {};
  int yokoX[INIT_PRINTER_SLOTS] = {}, yokoY[INIT_PRINTER_SLOTS] = {};
  int stdPrn[INIT_PRINTER_SLOTS] = {};
  // 税
  std::string taxName;
  int taxRate = 0, taxForm = 0, taxDisp = 0;
  int taxMode[7] = {};
  std::string insideTaxName;
  // その他
  int minusMark = 0, initHiroi = 1, hasuuTotal = 5, hasuuOption = 5, rieki = 0;
  // 見積/請求No
  std::string mituPrefix, seiPrefix;
  int mituNext = 0, mituOn = 1, seiNext = 0, seiOn = 1;
  int copyOption = 1, copyOption2 = 0;
  // 封筒のりしろ, 住所ｼｰﾙ, 印刷ｸﾞﾙｰﾌﾟ
  int norisiro[INIT_NORISIRO_COUNT] = {};
  int adressSheet = 1;
  int layoutGroup1 = 1, layoutGroup2 = 2;
  // 図面ｼｽﾃﾑ環境 (only with cad 1)
  std::string vesko[3];
};

// Reads every value from the suite settings.
void LoadInitSettings(InitSettingsValues* v);

// The nine [DIR] texts (DATA, MASTER, WORK, BMP, WAV, LAYOUT, LOGO, MAIL, PIRSEL) of a
// drive and folder part: the folder part gets a closing backslash when it has none.
void BuildSystemPaths(const std::string& drive, const std::string& folder, std::string out[INIT_PATH_COUNT]);

// Checks the first seven of the nine texts and makes their folders with the data and
// master sub-folders. Each refusal shows its message; 1 when the tree exists, else 0.
// The texts are given a closing backslash where they lacked one.
int MakeSystemFolderTree(std::string paths[INIT_PATH_COUNT]);

struct InitSaveResult {
  bool treeMade = false;     // the folder tree was made
  bool written = false;      // every setting reached the file
};
// Writes every value in the order the other programs expect, after building the folder
// tree of the system folder (a failed tree still writes everything). The write is one
// rewrite of pirsel1.ini: a failure leaves the file as it was.
InitSaveResult SaveInitSettings(const InitSettingsValues& v);

// "device,driver,port" of a slot's printer name by the machine's device list, "(null)"
// for driver and port when the list lacks the name; an empty name is an empty slot,
// "(null),(null),(null)".
std::string PrinterDrvText(const std::string& name);
