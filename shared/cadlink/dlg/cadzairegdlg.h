// 図面材料の登録: drawing materials that matched no master entry, registered one at a
// time into the user master of the trade with their CAD codes. One dialog for every
// program; a form gives its template and the ids that differ between them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "plat/dialog.h"

struct DrawingMaterialEntry {
  std::string cadCode, name, spec, unit;
};
using CadZaiEntry = DrawingMaterialEntry;

// The template id and the controls whose ids differ between the programs' forms.
struct CadZaiRegForm {
  int templateId;
  int name, spec, unit;   // edits
  // Keys "0".."9", "00", "000", "." and "CL", in that order.
  int padKeys[14];
};
extern const CadZaiRegForm kCadZaiRegEstimate;   // the estimating program's 21001
extern const CadZaiRegForm kCadZaiRegCabinet;    // the cabinet's 21001
extern const CadZaiRegForm kCadZaiRegLedger;     // the single-sheet ledger's 3476

struct ZaiGroupRec;
struct ZaiKindRec;
struct ZaiItemRec;

class CCadZaiRegDlg : public CDialog {
 public:
  CCadZaiRegDlg(const CadZaiRegForm& form, DrawingMaterialEntry* entries, int count, int trade);
  ~CCadZaiRegDlg() override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnOK() override;       // 追加
  void OnCancel() override;   // 戻る

  const CadZaiRegForm& m_form;
  std::vector<DrawingMaterialEntry> m_entries;
  int m_trade = 1;
  std::string m_pad = "0";    // the number pad's entry
  int m_unitTop = 0;
  char m_units[50][60] = {};
  int m_registered = 0;
  // The values being added.
  std::string m_name, m_spec, m_unit;
  double m_sale = 0, m_cost[3] = {0, 0, 0};
  float m_labour1[4] = {0, 0, 0, 0}, m_labour2 = 0;

  void PressPad(const char* key);   // "0".."9", "00", "000", "." or "CL"
  std::string PadDisplayText() const;
  void Transfer(int button);        // 1000 売価 ... 1007 歩掛2
  void ChooseEntry(int index);      // list 171
  void ChooseGroup(int index);      // list 235
  void ChooseKind(int index);       // list 166
  // The edits into the fields above; false, with the message shown and the field focused,
  // when tell is set and an amount field holds no number.
  bool ReadEdits(bool tell);
  void RelabelUnits();
  void ShowPad();
 private:
  std::unique_ptr<CWnd> m_padView;
  void FillEntryList();
  std::unique_ptr<ZaiGroupRec[]> m_groups;
  std::unique_ptr<ZaiKindRec[]> m_kinds;
  std::unique_ptr<ZaiItemRec[]> m_items;
  int m_groupCount = 0, m_kindCount = 0, m_itemCount = 0;
};

// Keeps the first entry of each CAD code and drops entries whose code is "*".
void DropRepeatedCadCodes(std::vector<DrawingMaterialEntry>* entries);

// Runs the dialog in the given form: 1 when at least one material was registered, else 0.
int RunCadZaiRegDlg(const CadZaiRegForm& form, DrawingMaterialEntry* entries, int count, int trade);
