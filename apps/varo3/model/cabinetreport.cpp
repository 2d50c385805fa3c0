/*
 * Turns the result codes of cabinet reads and writes into messages for the user and passes back a
 * code the caller can go on with. Read results come back unchanged, while write results are
 * reduced to 1 for written and 0 for failed. A failed write is first checked for a problem with
 * the drawer's list, so that one message names the real cause.
 */
#include <cstdio>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetstate.h"
#include "plat/files.h"
#include "plat/msgbox.h"

bool IsFile(const std::string& path) { return plat::FileExists(path) && !plat::IsDirectory(path); }

// Only a refused read is announced; other results pass silently, so the caller must handle a
// missing file itself.
int ReportRead(int result, const std::string& why) {
  if (result != cabinet::kRefused) return result;
  std::string text = why + "\n読み込みを中止しました。";
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
  return result;
}

namespace {
// A drawer write that its list of former marks stopped: the list is named, not the drawer.
bool ReportListFailure(const std::string& drawer) {
  const std::string why = cabinet::HikListFailure(drawer);
  if (why.empty()) return false;
  ReportListProblem(why);
  return true;
}
}  // namespace

void ReportListProblem(const std::string& why) {
  const std::string text = why + "\n処理を中止しました。";
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
}

int ReportWhole(int result, const std::string& path) {
  if (result == 1) return 1;
  if (ReportListFailure(path)) return 0;
  std::string text = path + " を書き込めませんでした。";
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
  return 0;
}

int ReportSingle(int result, const std::string& path) {
  if (result == 1) return 1;
  if (ReportListFailure(path)) return 0;
  // Here 0 means the file could not be opened, and other failures mean the write itself failed.
  std::string text = path + (result == 0 ? " を開けませんでした。" : " を書き込めませんでした。");
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
  return 0;
}

void ReportYearGone(int yearIndex) {
  const std::string text = std::to_string(1997 + yearIndex) + "年の見積と請求は他で年削除されています。";
  CabinetMessage(text.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
}
