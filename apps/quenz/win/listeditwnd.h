// The list editor: the construction items (kouji1.mst, kouji2.mst) or the remarks
// (bikou.mst) of one trade on the one-column list grid, 100 entries. A click on the
// number of a remark sets its attribute (dialog 169); remarks with an attribute are red.
#pragma once
#include <memory>

#include "listmodel.h"
#include "mstedit.h"

class CListEditWnd : public CMstEditWnd {
 public:
  explicit CListEditWnd(const QuenzEditorStart& start);
  BOOL OnCommand(UINT id, UINT code) override;
  ListMaster& List() { return *m_list; }

 protected:
  void ReadLists() override;
  std::string Title() override;
  std::string RecordText(int absRow) override;
  COLORREF RecordColor(int absRow) override;
  void StoreRecord(int absRow, const char* text) override;
  void OnMissedClick(CPoint pt) override;
  void InsertAt(int absRow) override;
  void DeleteSelRows(int low, int high) override;
  void CopyToRow(int dest) override;
  void MoveToRow(int dest) override;
  bool SaveOnClose() override;

 private:
  std::unique_ptr<ListMaster> m_list;
  bool m_readWhole = true;
};

// 169 備考属性: the attribute of a remark (0, 1 or 2).
int RunBikouAtrDialog(CWnd* parent, int* attribute);
