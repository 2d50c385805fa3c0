// The construction-materials editor: the construction materials of one trade in the four
// material kinds, one kind shown at a time on the one-column list grid. 標準 is read and
// copied from, never changed.
#pragma once
#include <memory>

#include "mstedit.h"
#include "zaimst1model.h"

class CZaiMst1Wnd : public CMstEditWnd {
 public:
  explicit CZaiMst1Wnd(const QuenzEditorStart& start);

  int GetBusyMessage(UINT cmd, CString* msg) override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;

  ZaiMst1Lists& Lists() { return *m_lists; }
  int m_kind = 0;      // shown material kind
  int m_srcKind = 0;   // the list the selection was taken from
  int m_startRow = 0;  // the row the editor opens at (-1: none)

 protected:
  void ReadLists() override;
  void ApplyStart() override;
  std::string Title() override;
  std::string RecordText(int absRow) override;
  void StoreRecord(int absRow, const char* text) override;
  bool ShowsSelection() override { return m_srcKind == m_kind; }
  bool CellEditorShown() override { return m_kind != 1; }
  bool AcceptButtonDown(CPoint pt) override;
  void SetSelStart() override;
  bool MoveRefused(int dest) override { return m_srcKind == m_kind && InSelection(dest); }
  bool InsertMakesCurrent() override { return true; }
  void InsertAt(int absRow) override;
  void DeleteSelRows(int low, int high) override;
  void CopyToRow(int dest) override;
  void MoveToRow(int dest) override;
  void JumpFrom(int absRow) override;
  bool SaveOnClose() override;

 private:
  void SwitchKind(int kind);
  void SaveOrRestore(UINT cmd);
  void Report(ZaiMst1Lists::Result result, const char* noRoom);
  std::unique_ptr<ZaiMst1Lists> m_lists;
};
