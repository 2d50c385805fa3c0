#include "tirnel3/datarestore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plat/paths.h"
#include "tirnel3/dataswap.h"

#include "plat/stagedreplace.h"
#include "tirnel3/ledger.h"
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"

std::string DataRestoreStaging() { return std::string((const char*)GetWorkDrv()) + "QRESTORE"; }

bool DataRestoreLeftOver() { return plat::StagedReplace(DataRestoreStaging()).AnythingLeft(); }

std::string UnsettledDataRestore(HWND owner) {
  // Nothing of a restore on the disk: nothing to settle, and no lock to wait for.
  if (!DataRestoreLeftOver()) return "";
  // The check the next restore makes before it stages anything: Begin puts back what it can
  // and names the folder of what it cannot. The put-back changes the data: under its locks.
  DataSwap swap(owner);
  if (!swap.Lock(nullptr)) return DataRestoreStaging();
  if (swap.Begin()) return "";
  return swap.Replace().LeftOver();
}

std::string OtherUsersLeftOverText(const std::string& folder, const char* what) {
  const std::string host = plat::HostPath(folder);
  struct stat st;
  if (host.empty() || lstat(host.c_str(), &st) != 0 || st.st_uid == geteuid()) return "";
  std::string owner = "ID " + std::to_string(st.st_uid);
  std::vector<char> buf(16384);
  struct passwd pw, *found = nullptr;
  if (getpwuid_r(st.st_uid, &pw, buf.data(), buf.size(), &found) == 0 && found) owner = found->pw_name;
  return "作業フォルダに他のユーザー（" + owner + "）が作ったフォルダがあるため、" + what + "できません。\n" + folder +
         "\nこのフォルダの中身はあなたのデータではありません。このフォルダを作ったユーザーか管理者に取り除いてもらってから、"
         "もう一度実行してください。";
}

std::string UnsettledRestoreText(const std::string& folder, const char* what) {
  if (const std::string theirs = OtherUsersLeftOverText(folder, what); !theirs.empty()) return theirs;
  return std::string("前回の復元が途中で終わり、データが入れ替えの途中のままのため、") + what +
         "できません。\n元のデータは次のフォルダに残っています。\n" + folder +
         "\nこのフォルダの中身を別の場所に写してからフォルダを削除し、保管したデータから復元をやり直してください。";
}

std::vector<std::string> YearDataFolders() { return {"", "見積\\", "請求\\", "単票\\"}; }
