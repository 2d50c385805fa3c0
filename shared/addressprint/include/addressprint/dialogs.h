// The small dialogs of the address printing dialogs: envelope print position (146),
// envelope notice (3424), printer choice (21003) and memo texts. Their templates are the
// library's own and win over a program's templates of the same id while they run.
#pragma once
#include <string>

#include "addressprint/variant.h"
#include "plat/dialog.h"
#include "prnchoose/prnchoosedlg.h"

namespace addressprint {

// A dialog on a template of the library for one program.
class CAdressSubDlg : public CDialog {
 public:
  CAdressSubDlg(UINT templateId, CWnd* parent, const AdressVariant& variant);
  INT_PTR DoModal() override;
  const AdressVariant* m_Variant;
};

enum : int {
  IDD_FUUTOUPOS = 146, IDD_FUUTOUCHUUI = 3424, IDD_PRNSEL = 21003,
  IDC_FP_A4 = 5110, IDC_FP_B4 = 5111, IDC_FP_A3 = 5112,
  IDC_FP_ALL = 410, IDC_FP_INSERT = 155, IDC_FP_MANUAL = 212,
  IDC_FP_XMM = 180, IDC_FP_YCM = 181, IDC_FP_YMM = 182,
  IDC_FC_NOMORE = 212,
  IDC_PS_NAME = 1095,
  IDC_MEMO1 = 229,  // .. 232
};

class CFuutouPosDlg : public CAdressSubDlg {
 public:
  CFuutouPosDlg(CWnd* parent, const AdressVariant& variant);
  std::string m_Caption;
  int m_Tate = 1;       // 1 縦, 0 横
  int m_PageCode = 10;  // front side of the envelope kind
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int PrintPos() const;
  int InsertPos() const;
 private:
  void EnableManual();
  int Field(int id) const;
};

class CFuutouChuuiDlg : public CAdressSubDlg {
 public:
  CFuutouChuuiDlg(CWnd* parent, const AdressVariant& variant);
  int m_Show = 1;
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The shared printer chooser on the library's template of the program (list idPrnList).
class CPrnSelDlg : public CPrnChooseDlg {
 public:
  CPrnSelDlg(CWnd* parent, const AdressVariant& variant);
  INT_PTR DoModal() override;
  const AdressVariant* m_Variant;
};

class CMemoSetDlg : public CAdressSubDlg {
 public:
  CMemoSetDlg(CWnd* parent, const AdressVariant& variant);
  std::string m_Memo[4];
  int m_Current = 0;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  enum { kMemoLimit = 200 };  // a memo holds fewer bytes than this
};

// The seven pictures of dialog 146 (147..153) as BMP files: the print positions and the
// insertion positions.
std::string FuutouPositionPicture(int id);

}  // namespace addressprint
