// The expense master editors of the expense pane: 118 for the single lines of classes 1 and
// 4, and the list editors 11041 (percentages with a calculation base), 119 (percentages by
// material category) and 3423 (fixed amounts).
#pragma once
#include <string>

#include "keihiedit.h"
#include "plat/dialog.h"

class CKeihiNameDlg : public CDialog {
 public:
  CKeihiNameDlg(CWnd* parent, int key, int trade);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int m_key, m_trade;
  int m_rounding = 0;   // 0 none ... 4 ten-thousands
};

class CKeihiListDlg : public CDialog {
 public:
  CKeihiListDlg(UINT templateId, CWnd* parent, int key, int trade, KeihiEditorKind kind);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnOK() override;
  void LoadList();
  KeihiClassLines m_lines;
  int m_rounding = 0;
  int m_initialLine = -1;   // the line clicked in the expense pane, selected and shown at opening

 protected:
  virtual void ShowInts(int line) { (void)line; }   // the line's integers into the controls
  virtual void ReadInts(int v[7]) const { for (int i = 0; i < 7; ++i) v[i] = 0; }
  virtual void DrawExtra(HDC dc, const RECT& r, int line, bool selected) { (void)dc; (void)r; (void)line; (void)selected; }
  virtual int ExtraWidth(int itemHeight) const { (void)itemHeight; return 0; }
  KeihiEdits ReadEdits() const;
  int Selected() const;
  void Report(const KeihiMessage& m);
  void ShowLine(int line);      // selects the line and puts its values into the edits
  bool EditsAsShown() const;    // the name and value edits hold what the dialog put there
  KeihiEditorKind m_kind;
  std::string m_shownName, m_shownValue;
};

class CKeihiRateDlg : public CKeihiListDlg {
 public:
  CKeihiRateDlg(CWnd* parent, int trade) : CKeihiListDlg(11041, parent, '2', trade, kKeihiRateEditor) {}
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

 protected:
  void ShowInts(int line) override;
  void ReadInts(int v[7]) const override;
  void DrawExtra(HDC dc, const RECT& r, int line, bool selected) override;
  int ExtraWidth(int itemHeight) const override { return 6 * itemHeight; }
};

class CKeihiKubunRateDlg : public CKeihiListDlg {
 public:
  CKeihiKubunRateDlg(CWnd* parent, int trade) : CKeihiListDlg(119, parent, '3', trade, kKeihiKubunEditor) {}

 protected:
  void ShowInts(int line) override;
  void ReadInts(int v[7]) const override;
  void DrawExtra(HDC dc, const RECT& r, int line, bool selected) override;
  int ExtraWidth(int itemHeight) const override { return 6 * itemHeight; }
};

class CKeihiKingakuDlg : public CKeihiListDlg {
 public:
  CKeihiKingakuDlg(CWnd* parent, int trade) : CKeihiListDlg(3423, parent, '5', trade, kKeihiKingakuEditor) {}
};
