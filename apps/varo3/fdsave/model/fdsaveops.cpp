// Writing a staged year, group or customer to the disk as a save set.
#include "cabinetstate.h"
#include "fdsave.h"
#include "nolvik3/nolvik3.h"
#include "plat/msgbox.h"
#include "tirnel3/fileops.h"

int FdSaveToDisk(HWND owner, const char* stem, const FdSaveInfoBlock& info, const FdSaveRequest& q) {
  std::string drive = q.drive;
  if (drive.empty() || drive.back() != '\\') drive += '\\';
  double freeBytes = 0;
  int percent = 0;
  FreeSize(drive.c_str(), &freeBytes, &percent);
  if (freeBytes < 1024) {
    MessageBox(owner, "保管するための容量がありません。", "保管", MB_OK);
    return 0;
  }
  int staged = 0;
  if (q.level == kFdLevelYear)
    staged = CopyYearToWork(stem, kFdChoiceAll, nullptr, 0);
  else if (q.level == kFdLevelGrp)
    staged = CopyGrpToWork(stem, kFdChoiceAll, nullptr, 0);
  else
    staged = CopyTanToWork(stem, q.choiceKind, q.chosen, q.costOption);
  // Names the set's archive cannot hold (two that differ only in case would come back as
  // one file) fail the save before anything is on the disk.
  if (staged) {
    const std::string problem = unlha::ArchiveNamesProblem(FdStagedFiles());
    if (!problem.empty()) {
      ClearFdStaging();
      MessageBox(owner, ("保管に失敗しました。\n" + problem).c_str(), "保管", MB_OK);
      return 0;
    }
  }
  int saved = 0;
  if (staged) {
    const std::string name = FdSafeName(q.name.c_str());
    saved = FdSaveFile(owner, kFdProgram, q.level, drive.c_str(), name.c_str(), stem,
                       reinterpret_cast<const char*>(&info), q.comment.c_str()) == 1;
  }
  // The staged copies are of no use once the set is on the disk (or failed to get there).
  ClearFdStaging();
  if (!saved) MessageBox(owner, "保管に失敗しました。", "保管", MB_OK);
  return saved ? 1 : 0;
}
