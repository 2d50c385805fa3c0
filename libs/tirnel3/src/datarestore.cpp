#include "tirnel3/datarestore.h"

#include "tirnel3/dataswap.h"

#include "plat/stagedreplace.h"
#include "tirnel3/ledger.h"
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"

std::string DataRestoreStaging() { return std::string((const char*)GetWorkDrv()) + "QRESTORE"; }

std::string UnsettledDataRestore(HWND owner) {
  // The check the next restore makes before it stages anything: Begin puts back what it can
  // and names the folder of what it cannot. The put-back changes the data: under its locks.
  DataSwap swap(owner);
  if (!swap.Lock()) return DataRestoreStaging();
  if (swap.Begin()) return "";
  return swap.Replace().LeftOver();
}

std::string UnsettledRestoreText(const std::string& folder, const char* what) {
  return std::string("前回の復元が途中で終わり、データが入れ替えの途中のままのため、") + what +
         "できません。\n元のデータは次のフォルダに残っています。\n" + folder +
         "\nこのフォルダの中身を別の場所に写してからフォルダを削除し、保管したデータから復元をやり直してください。";
}

std::vector<std::string> DataLockFiles() { return {StemLockFile(), TanpyouLockFile(nullptr, 3)}; }

std::vector<std::string> YearDataFolders() { return {"", "見積\\", "請求\\", "単票\\"}; }
