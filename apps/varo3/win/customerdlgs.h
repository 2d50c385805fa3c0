// The customer dialogs: a new customer (105), a changed one (107) and the keypad for
// numbers of addresses, telephone and fax (4445).
#pragma once
#include <string>

#include "plat/dialog.h"

// The fields every customer form shares, in the form's order.
struct CustomerFields {
  CString name, busho, yubin, ken, shi, chou, banchi, apart, tel, fax;
};

// The form behaviour of both dialogs: limits, input method, history list, labour-rate
// arrows, keypad buttons.
class CTorihikiFormDlg : public CDialog {
 public:
  CTorihikiFormDlg(UINT templateId, CWnd* parent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

  CustomerFields m_f;
  int m_bukake1 = 100, m_bukake2 = 100;
  int m_reflect = 0;
  int m_histList = 0;   // 61 or 65 once the list was filled

 protected:
  int m_kenLimit = 8;   // 105: 8, 107: 10
  void UpdateHistories();
  void StepRate(int editId, int delta);
  void RunKeypad(int fieldId, int maxBytes, const char* caption);
};

class CTorihikiNewDlg : public CTorihikiFormDlg {
 public:
  explicit CTorihikiNewDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CTorihikiChgDlg : public CTorihikiFormDlg {
 public:
  explicit CTorihikiChgDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  std::string m_stem;   // the drawer stem, for the caption
  int m_changed = 0;

 private:
  std::string m_kept[9];
};

class CHojoInputDlg : public CDialog {
 public:
  explicit CHojoInputDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  CString m_text, m_caption;
  int m_max = 20;
};
