// The dialogs that carry material masters to and from a removable disk: 164 "工事材料の保管"
// and 114 "材料マスターの保管" save construction materials or material types of one
// construction material; 165 "工事材料の復元" and 1024 "材料マスタ復元の実行" bring them into
// the master under new codes. The work is the model's (zaifd.h).
#pragma once
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "tirnel3/zairec.h"

enum : int { IDD_ZAI1SAVE = 164, IDD_ZAI2SAVE = 114, IDD_ZAI1RESTORE = 165, IDD_ZAI2RESTORE = 1024 };

// The save side: list 251 of what is offered, 157 全てを選択, the drives in 254, progress 198.
class CZaiFdSaveDlg : public CDialog {
 public:
  CZaiFdSaveDlg(UINT id, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int m_nTrade = 1;
  int m_nKind = 0;
  std::string m_root;   // the target folder of the last save ("a:\")

 protected:
  virtual std::vector<std::string> Names() const = 0;
  virtual int Save(const std::vector<int>& selected) = 0;
  void Progress(int i, int k);
};

class CZaiMst1SaveDlg : public CZaiFdSaveDlg {
 public:
  explicit CZaiMst1SaveDlg(CWnd* parent = nullptr) : CZaiFdSaveDlg(IDD_ZAI1SAVE, parent) {}
  const ZaiGroupRec* m_pGroups = nullptr;   // the construction materials offered
  int m_nCount = 0;

 protected:
  std::vector<std::string> Names() const override;
  int Save(const std::vector<int>& selected) override;
};

class CZaiMst2SaveDlg : public CZaiFdSaveDlg {
 public:
  explicit CZaiMst2SaveDlg(CWnd* parent = nullptr) : CZaiFdSaveDlg(IDD_ZAI2SAVE, parent) {}
  const ZaiKindRec* m_pKinds = nullptr;     // the material types offered
  int m_nCount = 0;
  int m_nGroupCode = 0, m_nGroupNo = 0;     // their construction material

 protected:
  std::vector<std::string> Names() const override;
  int Save(const std::vector<int>& selected) override;
};

// The restore side: the drive box 1029 and list 196, list 251 of what the disk holds, 202
// 全て選択.
class CZaiFdRestoreDlg : public CDialog {
 public:
  CZaiFdRestoreDlg(UINT id, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  int m_nTrade = 1;
  int m_nKind = 0;
  std::string m_root;   // the floppy folder "%c:\"

 protected:
  virtual void ListFd() = 0;
  std::vector<int> Selected(int max);
  void Fill(const std::vector<std::string>& names);
};

class CZaiMst1RestoreDlg : public CZaiFdRestoreDlg {
 public:
  explicit CZaiMst1RestoreDlg(CWnd* parent = nullptr) : CZaiFdRestoreDlg(IDD_ZAI1RESTORE, parent) {}
  void OnOK() override;
  void ListFdGroups();
  bool CheckInput();
  int RestoreGroup(int s);
  std::vector<ZaiGroupRec> m_fdGroups;
  std::vector<int> m_selected;

 protected:
  void ListFd() override { ListFdGroups(); }
};

class CZaiMst2RestoreDlg : public CZaiFdRestoreDlg {
 public:
  explicit CZaiMst2RestoreDlg(CWnd* parent = nullptr) : CZaiFdRestoreDlg(IDD_ZAI2RESTORE, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void ListFdKinds();
  bool CheckInput();
  int RestoreKinds();
  int m_nGroupIndex = 0;   // the editor's current construction material
  std::vector<ZaiGroupRec> m_groups;
  std::vector<ZaiKindRec> m_fdKinds;
  std::vector<int> m_selected;
  int m_nDest = -1;

 protected:
  void ListFd() override { ListFdKinds(); }
};

// What the material editors run: IDOK when the dialog ended with it.
int RunZaiMst1SaveDialog(CWnd* editor, ZaiGroupRec* list, int count, int trade, int kind);
int RunZaiMst1RestoreDialog(CWnd* editor, int trade, int kind);
int RunZaiMst2SaveDialog(CWnd* editor, ZaiKindRec* kinds, int count, int trade, int kind, int groupNo, int groupCode);
int RunZaiMst2RestoreDialog(CWnd* editor, int trade, int kind, int groupIndex);
