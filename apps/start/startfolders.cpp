#include "startfolders.h"

#include <vector>

#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

namespace {

// Folder getters hand out texts they overwrite on the next call: copy before the next.
std::string Text(const CString& s) { return s.c_str(); }

}  // namespace

int CreateStartFolders(std::string* message) {
  message->clear();
  // The data folders of the three ledgers: their results are not looked at.
  for (int kind = 1; kind <= 3; ++kind) mymkdir(Text(GetDataDrv(kind)).c_str());

  struct Step {
    std::string folder;
    const char* message;
  };
  std::vector<Step> steps;
  steps.push_back({Text(GetBmpDrv()), "作業用データドライブの作成ができませんでした"});
  steps.push_back({Text(GetDataDrv(-1)), "見積マスタードライブの作成ができませんでした"});
  steps.push_back({Text(GetWorkDrv()), "作業用データドライブの作成ができませんでした"});
  static const char* const kMasterMessages[4][4] = {
      {"ﾕｰｻﾞ電気ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "ﾕｰｻﾞ水道ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした",
       "ﾕｰｻﾞ設備ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "ﾕｰｻﾞ建築ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
      {"標準電気ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "標準水道ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした",
       "標準設備ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "標準建築ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
      {"外部1電気ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "外部1水道ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした",
       "外部1設備ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "外部1建築ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
      {"外部2電気ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "外部2水道ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした",
       "外部2設備ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした", "外部2建築ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
  };
  for (int sub = 0; sub < 4; ++sub)
    for (int trade = 1; trade <= 4; ++trade)
      steps.push_back({Text(GetMstDrv(trade, sub)), kMasterMessages[sub][trade - 1]});

  for (const Step& s : steps) {
    if (mymkdir(s.folder.c_str()) == -1) {
      *message = s.message;
      return -1;
    }
  }
  // The remaining folders of the installation: their results are not looked at.
  mymkdir(Text(GetWorkDrv()).c_str());
  mymkdir(Text(GetBmpDrv()).c_str());
  mymkdir(Text(GetWaveDrv()).c_str());
  mymkdir(Text(GetLayoutDrv()).c_str());
  mymkdir(Text(GetLogoDrv()).c_str());
  mymkdir(Text(GetMailDrv()).c_str());
  return 0;
}
