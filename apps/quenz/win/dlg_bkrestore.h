// Dialog 1022 "定期ﾊﾞｯｸｱｯﾌﾟの復元": one restore of the launcher's periodic backups (the
// model is bkrestore.h).
#pragma once
#include "bkrestore.h"
#include "plat/dialog.h"

class CBackupRestoreDlg : public CDialog {
 public:
  explicit CBackupRestoreDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  // index: a list entry, or -1 for the whole data archive.
  void RestoreBackupData(int index);
  void RestoreBackupMaterials(int radio);

  BackupPlace m_place;
};
