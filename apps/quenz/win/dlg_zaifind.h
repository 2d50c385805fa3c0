// Dialog 171 "材料検索": the modeless search window beside the names editor. It finds names
// by a key in the names files of the editor's trade and master kind and makes the editor
// follow each hit. No close box: 閉じる (or Escape) ends it; it goes with its editor.
#pragma once
#include "plat/dialog.h"
#include "zaifind.h"

class CZaiFindDlg : public CDialog {
 public:
  CZaiFindDlg(ZaiFindTarget* target, int trade, int kind);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;       // Enter: 検索
  void OnCancel() override;   // Escape: 閉じる
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }

  void OnSearch();
  void OnNext();
  void OnPrev();
  void OnCloseButton();
  void OnKind(int kind);

  ZaiFinder m_finder;
  ZaiFindTarget* m_target;

 private:
  void LoadGroupList();
  void LoadHistory();
  void SelectAllGroups(bool select);
  void AtEnd();
};

// The names editor's 材料検索 (40088): opens the search window for the editor (its trade and
// kind) unless current, the one the editor holds, is still open; returns the window the
// editor then holds. The editor stores its names first; target->FindClosed() tells it
// when the window is gone.
CZaiFindDlg* OpenZaiFind(CWnd* editor, ZaiFindTarget* target, int trade, int kind, CZaiFindDlg* current);
// The names editor closing (its OnDestroy): its search window goes with it, as by 閉じる.
void CloseZaiFind(CZaiFindDlg* dlg);
