/*
 * Moves the suite settings between the settings file and one plain record, and builds the system
 * folder's paths and directories. Loading fills the record through the individual getters. Saving
 * derives nine paths from the drive and folder parts, makes the tree, then runs the setters in one
 * batch. Printer slots are asymmetric: loading keeps only the device name, and saving looks driver
 * and port up again. Getters and setters pair up by slot, document and part numbers, so both sides
 * must change together.
 */
#include "initsettings.h"

#include <cstdlib>
#include <cstring>

#include "plat/msgbox.h"
#include "plat/profile.h"
#include "tirnel3/fileops.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

// Entry i names the envelope whose width is norisiro[i], and the same text is passed to both
// getter and setter, so order and spelling must stay in step with the stored settings.
const char* const kInitNorisiroNames[INIT_NORISIRO_COUNT] = {
    "角0", "角1", "角2", "角3", "角4", "角5", "角6", "角7", "角8", "長1", "長2", "長3", "長40", "長4",
};

namespace {

std::string FirstField(const char* text) {
  const char* comma = std::strchr(text, ',');
  return comma ? std::string(text, comma) : std::string(text);
}

}  // namespace

void LoadInitSettings(InitSettingsValues* v) {
  // About eighty settings of one file: it is read and parsed once.
  plat::ProfileReadCache cache;
  char buf[256];
  v->cad = GetCadIni();
  // The buffer is shared by many getters and cleared before each use, so a getter that writes
  // nothing yields an empty text instead of the previous setting.
  std::memset(buf, 0, sizeof buf);
  v->cdrom = GetCDROMIni(buf);
  std::memset(buf, 0, sizeof buf);
  v->fd = GetFDIni(buf);
  // The system folder: its drive part, and its folder part from the first backslash on.
  const std::string sys = GetSysDrv().c_str();
  // "D:\EST\" splits into "D:" and "\EST\". Without a backslash the whole text becomes the drive
  // part and the folder part is empty.
  const size_t slash = sys.find('\\');
  v->sysDrive = sys.substr(0, slash == std::string::npos ? sys.size() : slash);
  v->sysPath = slash == std::string::npos ? std::string() : sys.substr(slash);
  v->layoutSaport = GetLayoutSaportIni();
  v->gijiCur = GetGijiCurIni();
  std::memset(buf, 0, sizeof buf);
  GetBackupInfoIni(buf, &v->backupYear, &v->backupMasters, &v->backupDays, &v->backupOption);
  v->backupDrive = buf;
  v->powerOff = GetPowerOffIni();
  std::memset(buf, 0, sizeof buf);
  v->passwordFlag = GetPaswordIni(buf);
  v->password = buf;
  std::memset(buf, 0, sizeof buf);
  v->sound = GetSoundIni();
  v->layoutMemo = GetLayoutMemoIni();
  v->initRoumuhi = GetInitRoumuhiIni();
  v->sysmenu = GetSysmenuIni();
  v->kakunin = GetKakuninMsgIni(1);
  v->initHokyuu = GetInitHokyuurituIni();
  v->initZumensu = GetInitZumensuIni();
  v->initNyuukin = GetInitNyuukinIni();
  v->initHikae = GetInitHikaeIni();
  std::memset(buf, 0, sizeof buf);
  GetGengouIni(buf);
  v->gengou = buf;
  for (int i = 0; i < INIT_PRINTER_SLOTS; ++i) {
    std::memset(buf, 0, sizeof buf);
    GetPrnDrvIni(i + 1, buf, 0);
    v->prnName[i] = FirstField(buf);
    GetPrnMergeIni(i + 1, &v->tateX[i], &v->tateY[i], 1);
    GetPrnMergeIni(i + 1, &v->yokoX[i], &v->yokoY[i], 2);
    v->stdPrn[i] = GetStdPrnIni(i + 1);
  }
  std::memset(buf, 0, sizeof buf);
  GetTaxIni(buf, &v->taxRate, &v->taxForm, &v->taxDisp);
  v->taxName = buf;
  int* m = v->taxMode;
  GetTaxModeIni(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6]);
  CString inside;
  GetInsideTaxNameIni(&inside);
  v->insideTaxName = inside.c_str();
  v->minusMark = GetMinusMarkIni();
  v->initHiroi = GetInitHiroiIni();
  std::memset(buf, 0, sizeof buf);
  v->hasuuTotal = std::atoi(GetHasuuPathIni(buf, 0));
  std::memset(buf, 0, sizeof buf);
  v->hasuuOption = std::atoi(GetHasuuPathIni(buf, 3));
  v->rieki = GetRiekiIni();
  // Document 1 is the estimate and 2 the invoice; part 1 is the prefix, 2 the next number and 3
  // the switch. The result is a copy, so the next call may reuse buf. Where atoi follows, an empty
  // text becomes 0.
  auto mituNo = [&buf](int document, int part) {
    std::memset(buf, 0, sizeof buf);
    return std::string(GetMituNoIni(buf, document, part));
  };
  v->mituPrefix = mituNo(1, 1);
  v->mituNext = std::atoi(mituNo(1, 2).c_str());
  v->mituOn = std::atoi(mituNo(1, 3).c_str());
  v->seiPrefix = mituNo(2, 1);
  v->seiNext = std::atoi(mituNo(2, 2).c_str());
  v->seiOn = std::atoi(mituNo(2, 3).c_str());
  GetMituCopyOption(&v->copyOption);
  GetMituCopyOption2(&v->copyOption2);
  for (int i = 0; i < INIT_NORISIRO_COUNT; ++i) v->norisiro[i] = GetPrnFuutouNorisiroIni(kInitNorisiroNames[i]);
  v->adressSheet = GetAdressSheetIni();
  GetInitLayoutGroupIni(&v->layoutGroup1, &v->layoutGroup2);
  if (v->cad == 1) {
    for (int t = 0; t < 3; ++t) {
      std::memset(buf, 0, sizeof buf);
      v->vesko[t] = GetVeskoIni(buf, t + 1);
    }
  }
}

void BuildSystemPaths(const std::string& drive, const std::string& folder, std::string out[INIT_PATH_COUNT]) {
  static const char* const kNames[INIT_PATH_COUNT - 1] = {"DATA\\", "MASTER\\", "WORK\\", "BMP\\",
                                                          "WAV\\",  "LAYOUT\\", "LOGO\\", "MAIL\\"};
  std::string base = folder;
  // With "D:" and "\EST" the base is "D:\EST\" and the first path "D:\EST\DATA\". An empty folder
  // part gets no backslash, which gives "D:DATA\", and MakeSystemFolderTree refuses that as not
  // absolute.
  if (!base.empty() && base.back() != '\\') base += '\\';
  base = drive + base;
  for (int i = 0; i < INIT_PATH_COUNT - 1; ++i) out[i] = base + kNames[i];
  out[INIT_PATH_COUNT - 1] = base;
}

int MakeSystemFolderTree(std::string paths[INIT_PATH_COUNT]) {
  static const char* const kWhat[7] = {"見積データ", "見積マスタ", "作業データ", "シンボル",
                                       "サウンド",   "レイアウト", "ロゴ"};
  if (paths[0].size() < 2 || paths[0][1] != ':') {
    MessageBox(nullptr, "動作環境のﾄﾞﾗｲﾌﾞが設定されていません", "初期設定", MB_OK);
    return 0;
  }
  // All seven paths are checked before the first folder is made, so a refused path leaves the disk
  // untouched.
  for (int i = 0; i < 7; ++i) {
    std::string& p = paths[i];
    // Index of the first character after an optional drive: 2 for "D:\EST\", 0 for "\EST\". The
    // size test below comes first so that p[folder] and p.back() are not read on a text too short
    // for them.
    const size_t folder = p.size() >= 2 && p[1] == ':' ? 2 : 0;
    if (p.size() <= folder || p[folder] != '\\') {
      MessageBox(nullptr, (std::string(kWhat[i]) + "動作環境は絶対パスで指定して下さい").c_str(), "quenz", MB_OK);
      return 0;
    }
    if (p.back() != '\\') p += '\\';
  }
  for (int i = 0; i < 7; ++i) {
    // mymkdir takes a file of the folder's name for the folder; the programs need a folder.
    if (mymkdir(paths[i].c_str()) < 0 || !plat::IsDirectory(paths[i])) {
      MessageBox(nullptr, (std::string(kWhat[i]) + "動作環境の作成ができませんでした").c_str(), "quenz", MB_OK);
      return 0;
    }
  }
  // The sub-folders that the programs expect; one that cannot be made is left to them.
  for (const char* sub : {"見積\\", "請求\\", "単票\\"}) mymkdir((paths[0] + sub).c_str());
  for (const char* trade : {"電気\\", "水道\\", "設備\\", "建築\\"})
    for (const char* set : {"1\\", "2\\", "3\\", "4\\"}) mymkdir((paths[1] + trade + set).c_str());
  return 1;
}

// A slot loaded as "(null)" is looked up under that name; when the device list has no such entry,
// it is written back as the same empty slot.
std::string PrinterDrvText(const std::string& slotName) {
  // A slot emptied on the page is an empty slot like one that was never used.
  const std::string name = slotName.empty() ? "(null)" : slotName;
  char value[65] = {};
  GetProfileString("devices", name.c_str(), "", value, sizeof value);
  std::string driver = "(null)", port = "(null)";
  if (value[0]) {
    const std::string v = value;
    const size_t comma = v.find(',');
    driver = v.substr(0, comma);
    // For "winspool,Ne00:,15,45" the commas are at 8 and 14, so the port is the 14 - 8 - 1 = 5
    // characters "Ne00:". With no second comma the length is huge and substr stops at the end of
    // the text.
    if (comma != std::string::npos) port = v.substr(comma + 1, v.find(',', comma + 1) - comma - 1);
  }
  return name + "," + driver + "," + port;
}

InitSaveResult SaveInitSettings(const InitSettingsValues& v) {
  InitSaveResult r;
  std::string paths[INIT_PATH_COUNT];
  BuildSystemPaths(v.sysDrive, v.sysPath, paths);
  r.treeMade = MakeSystemFolderTree(paths) == 1;

  // Clears failures counted by earlier writes, so that the count taken at the end covers this save
  // alone.
  plat::TakeFailedProfileWrites();
  bool ok = true;
  // Collects the setters that report failure as 0. For the setters called without it, only the
  // failed-write count taken at the end can show a failure.
  auto check = [&ok](int result) {
    if (result == 0) ok = false;
  };
  {
    // One rewrite of the file for the whole run: a failure leaves it as it was.
    plat::ProfileWriteBatch batch;
    check(SetCDROMIni(v.cdrom.c_str()));
    check(SetFDIni(v.fd.c_str()));
    char block[INIT_PATH_COUNT][100] = {};
    // At most 99 bytes are copied, so the zeroed last byte still ends each text.
    for (int i = 0; i < INIT_PATH_COUNT; ++i) std::strncpy(block[i], paths[i].c_str(), sizeof block[i] - 1);
    check(SetPathIni(block));
    check(SetLayoutSaportIni(v.layoutSaport));
    SetGijiCurIni(v.gijiCur);
    check(SetBackupInfoIni(v.backupDrive.c_str(), v.backupYear, v.backupMasters, v.backupDays, v.backupOption));
    check(SetPowerOffIni(v.powerOff));
    check(SetPaswordIni(v.passwordFlag, v.password.c_str()));
    check(SetSoundIni(v.sound));
    SetLayoutMemoIni(v.layoutMemo);
    SetInitRoumuhiIni(v.initRoumuhi);
    check(SetSysmenuIni(v.sysmenu));
    check(SetKakuninMsgIni(1, v.kakunin));
    SetInitHokyuurituIni(v.initHokyuu);
    SetInitZumensuIni(v.initZumensu);
    SetInitNyuukinIni(v.initNyuukin);
    check(SetInitHikaeIni(v.initHikae));
    check(SetGengouIni(v.gengou.c_str()));
    for (int i = 0; i < INIT_PRINTER_SLOTS; ++i) {
      SetPrnDrvIni(i + 1, PrinterDrvText(v.prnName[i]).c_str());
      SetStdPrnIni(i + 1, v.stdPrn[i]);
      SetPrnMergeIni(i + 1, v.tateX[i], v.tateY[i], 1);
      SetPrnMergeIni(i + 1, v.yokoX[i], v.yokoY[i], 2);
    }
    SetTaxIni(v.taxName.c_str(), v.taxRate, v.taxForm, v.taxDisp);
    const int* m = v.taxMode;
    check(SetTaxModeIni(m[0], m[1], m[2], m[3], m[4], m[5], m[6]));
    check(SetInsideTaxNameIni(v.insideTaxName.c_str()));
    check(SetMinusMarkIni(v.minusMark));
    SetInitHiroiIni(v.initHiroi);
    // Positions 0 and 3 match the indices that LoadInitSettings passes to GetHasuuPathIni.
    const int hasuu[4] = {v.hasuuTotal, 0, 0, v.hasuuOption};
    SetHasuuPathIni(hasuu);
    check(SetRiekiIni(v.rieki));
    // Estimates, then invoices: the prefix, then the next number and the switch as "%d".
    const struct {
      const std::string& prefix;
      int next, on;
    } numbering[2] = {{v.mituPrefix, v.mituNext, v.mituOn}, {v.seiPrefix, v.seiNext, v.seiOn}};
    for (int k = 0; k < 2; ++k) {
      char num[32];
      check(SetMituNoIni(numbering[k].prefix.c_str(), k + 1, 1));
      crt_sprintf(num, "%d", numbering[k].next);
      check(SetMituNoIni(num, k + 1, 2));
      crt_sprintf(num, "%d", numbering[k].on);
      check(SetMituNoIni(num, k + 1, 3));
    }
    check(SetMituCopyOption(v.copyOption));
    check(SetMituCopyOption2(v.copyOption2));
    for (int i = 0; i < INIT_NORISIRO_COUNT; ++i) check(SetPrnFuutouNorisiroIni(kInitNorisiroNames[i], v.norisiro[i]));
    check(SetAdressSheetIni(v.adressSheet));
    check(SetInitLayoutGroupIni(v.layoutGroup1, v.layoutGroup2));
    // LoadInitSettings fills the vesko texts only with cad 1; writing them otherwise would pass
    // empty texts over the stored ones.
    if (v.cad == 1)
      for (int t = 0; t < 3; ++t) SetVeskoIni(v.vesko[t].c_str(), t + 1);
  }
  // Taken after the batch's scope has closed, so that a failure of the single rewrite counts too.
  // When ok is already false the count is left alone, and the next save discards it at its start.
  r.written = ok && plat::TakeFailedProfileWrites() == 0;
  return r;
}
