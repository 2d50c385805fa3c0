// The in-cell editor of the estimate sheet, with its keys, its input history per text
// column and the history drop-down (dialog 167).
#pragma once
#include <string>

#include "plat/afxgdi.h"
#include "plat/controls.h"
#include "plat/dialog.h"

class CVaro4View;
class CSheetEdit;

// Modeless dialog 167: the drop-down list of matching history entries.
class CInputHistDlg : public CDialog {
 public:
  explicit CInputHistDlg(CSheetEdit* owner);
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void PostNcDestroy() override { delete this; }
  CListBox* List() const;
  CSheetEdit* m_owner;
  std::string m_faceName;
  int m_opensUp = 0;
};

class CSheetEdit : public CEdit {
 public:
  enum { kHistMax = 50, kMatchMax = 20 };
  CSheetEdit();
  ~CSheetEdit() override;

  static int HistoryColumn(int colKind);
  void LoadHistory(int slot);
  void SaveHistory(int slot);
  void AddHistory(int slot);
  int MatchHistory(int slot, std::string out[kMatchMax]);
  void ShowHistoryList(int slot);
  void PlaceHistoryList(int count);
  void MoveDown();
  void MoveNext();
  void PageMove(int down);
  void HideHistoryList();
  void EnsureHistoryList();   // the drop-down, made with the editor's window
  bool HistoryShown() const;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void FitFont(int cy);   // a font of 7/10 of the editor's height, made when the height changes
  void OnMove(int x, int y) override;
  void OnChange();
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void PostNcDestroy() override { delete this; }
  CVaro4View* View() const;

  CInputHistDlg* m_pHistList = nullptr;
  CFont m_font;
  int m_fontHeight = -1;
  std::string m_histText[3][kHistMax];
  int m_histCount[3] = {0, 0, 0};
};
