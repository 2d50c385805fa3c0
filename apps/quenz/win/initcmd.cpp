// The command 初期設定: the suite settings loaded into the sheet 動作環境, and after 了解
// written back with the folder tree of the system folder.
#include <string>

#include "folderref/currentfolder.h"
#include "initsheet.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "quenzids.h"
#include "quenzview.h"
#include "seams.h"

int RunInitialSettings(CQuenzView* view) {
  InitSettingsValues values;
  LoadInitSettings(&values);
  CInitPage sheet(&values, view);
  // Browsing on a page moves the current drive and folder; both are put back, whole.
  const int drive = _getdrive();
  const std::string folder = CurrentFolderWhole();
  const INT_PTR result = sheet.DoModal();
  _chdrive(drive);
  _chdir(folder.c_str());
  if (result != IDOK) return (int)result;
  const InitSaveResult saved = SaveInitSettings(values);
  HWND owner = view ? view->m_hWnd : nullptr;
  if (!saved.written) {
    MessageBox(owner, "動作環境の保存に失敗しました。", "確認", MB_OK);
  } else if (!saved.treeMade) {
    // The sheet opens again on what was written, for the user to mend the folder.
  } else if (sheet.m_page2.m_nShown) {
    MessageBox(owner, "動作環境を変更された場合,最初から起動させて下さい。", "確認", MB_OK);
  }
  if (!saved.treeMade && view) view->PostMessage(WM_COMMAND, ID_SHOKI);
  return IDOK;
}
