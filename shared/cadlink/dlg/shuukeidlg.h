// 集計挿入 (126): the materials totalled from an estimate's drawings before they are put
// into it, five to a page; unmatched ones can be registered (図面材料の登録) and the
// totals taken again. The cabinet's form hands the rows on to its insertion dialog; the
// single-sheet ledger's form carries the insertion mode and price basis itself.
#pragma once
#include "plat/dialog.h"

namespace plat {
struct ResourceSet;
}
struct RzfShuukeiRec;
struct CadZaiRegForm;

// The group text of a master kind (電気ﾕｰｻﾞ材料 ...), nullptr for a kind without one.
const char* ShuukeiKindText(int kind);

// What every form shares: the table, its scrolling, and the re-total after a registration.
class CShuukeiTableDlg : public CDialog {
 public:
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

  // The caller's records (a buffer of 1000) and their count.
  RzfShuukeiRec* m_recs = nullptr;
  int m_count = 0;
  int m_top = 0;
  unsigned char m_matched[1000] = {};   // low byte of each record's kind when last taken; 0 unmatched

  void ShowRows();
  void RegisterUnmatched();
  void TurnUnmatchedIntoKind3();   // kind 0 becomes 3 (no master) in every counted record

 protected:
  // form: the template this dialog puts first while it runs (null: the program's own 126).
  CShuukeiTableDlg(const plat::ResourceSet* form, int registerButton, CWnd* parent);
  // Flags, the register button, the scroll range and the count from the records; top row
  // 0 unless m_keepTop.
  void TakeTotals();
  // The three match columns of a shown row.
  virtual void ShowMatch(int row, int record) = 0;
  // The columns as the cabinet and the estimating program show them: the master kind's
  // text and the group and work-kind names, or the code of an unmatched record.
  void ShowKindColumns(int row, int record);
  // Trade and selector of the re-total, and the registration dialog's trade and form.
  virtual void TotalsKind(int* trade, int* selector) const = 0;
  virtual const CadZaiRegForm& RegForm() const = 0;

  const plat::ResourceSet* m_form;
  int m_registerButton;
  bool m_tellAt150 = true;   // the message also when a re-total gives exactly 150
  bool m_keepTop = false;    // a re-total keeps the page shown
};

// The cabinet's form: button 238 registers; 追加する turns unmatched kinds into 3.
class CShuukeiInsertDlg : public CShuukeiTableDlg {
 public:
  explicit CShuukeiInsertDlg(CWnd* parent = nullptr);
  void OnOK() override;
  int m_trade = 1, m_selector = 0;   // as GetShuukeiShubetu gave them
 protected:
  void ShowMatch(int row, int record) override;
  void TotalsKind(int* trade, int* selector) const override;
  const CadZaiRegForm& RegForm() const override;
};

// The single-sheet ledger's form: button 3 registers (trade 1); radios 3019/3020 give
// the insertion mode (1 add, 2 delete the rows and add), 3021/3022 the price basis
// (1 cost, 2 sale price).
class CTanpShuukeiInsertDlg : public CShuukeiTableDlg {
 public:
  explicit CTanpShuukeiInsertDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_mode = 1;
  int m_basis = 1;
 protected:
  void ShowMatch(int row, int record) override;
  void TotalsKind(int* trade, int* selector) const override;
  const CadZaiRegForm& RegForm() const override;
};

// The totals of a CAD folder's drawings into recs (a buffer of kShuukeiMax): the trade and
// selector of the totals file, the CAD-code table of the trade rebuilt and the records
// taken, with the wait cursor. Their count; -1 or 0 when there is nothing to total.
int TakeDrawingTotals(const char* cadFolder, RzfShuukeiRec* recs, int* trade, int* selector);

// Records a re-total may keep; more are dropped with a message.
inline constexpr int kShuukeiReTotalMax = 150;
