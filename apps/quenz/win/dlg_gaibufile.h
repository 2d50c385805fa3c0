// The text-file import into the outside masters: 外部ﾌｧｲﾙの読み込み設定 (dialog 124) chooses
// the file and which column feeds which field; 外部ﾌｧｲﾙの取り込み (dialog 126) chooses or
// makes the construction material and type and imports; 127 and 1027 ask for the name of
// a new construction material or type.
#pragma once
#include <string>
#include <vector>

#include "gaibuimport.h"
#include "plat/dialog.h"

class CGaibuFileSetDlg : public CDialog {
 public:
  CGaibuFileSetDlg(int trade, int kind, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;

  void ListSourceFiles();
  void ReadFirstLine();
  void ClearAssignments();
  void OnColumnSelChange();

  int m_nTrade, m_nKind;
  std::vector<std::string> m_columns;   // the first line's fields (at most 300)
  int m_assign[kImportItems];
  char Separator();

 private:
  void ListFolders();
  void OnFolderSelChange();
  std::string m_cwd;
};

class CGaibuFileTorikomiDlg : public CDialog {
 public:
  CGaibuFileTorikomiDlg(const GaibuImportJob& job, const std::vector<std::string>& columns, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

  void OnGroupSelChange();
  void OnKindSelChange();
  void OnAddGroup();
  void OnDeleteGroup();
  void OnAddKind();
  void OnDeleteKind();
  // The import into the chosen construction material and type; true when it ran to its end.
  bool ImportFile(int group, int kind);

  GaibuImportJob m_job;
  std::vector<std::string> m_columns;
  std::vector<ZaiGroupRec> m_groups;
  std::vector<ZaiKindRec> m_kinds;
  int m_names = 0;

 private:
  void LoadGroups();
  void LoadKinds();
  int Group() const;
  int Kind() const;
};

// 127 (kind 0) and 1027 (kind 1): one name, at most 60 bytes.
class CKoujiNameAddDlg : public CDialog {
 public:
  CKoujiNameAddDlg(int templateId, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  std::string m_strName;
};
class CKoujiZaiAddDlg : public CKoujiNameAddDlg {
 public:
  explicit CKoujiZaiAddDlg(CWnd* parent = nullptr);
};
class CKoujiShuruiAddDlg : public CKoujiNameAddDlg {
 public:
  explicit CKoujiShuruiAddDlg(CWnd* parent = nullptr);
};
