// The property sheets of a new estimate or invoice (作成) and of a changed header (修正):
// the document page and the customer page.
#pragma once
#include <string>

#include "plat/propsheet.h"

enum : unsigned {
  IDD_NEWMITU1 = 4449, IDD_NEWMITU2 = 4448, IDD_CHGMITU1 = 4450, IDD_CHGMITU2 = 4451,
  IDC_NM_NO = 174, IDC_NM_KOUJI = 175, IDC_NM_KENMEI = 183, IDC_NM_SOUGOU = 189,
  IDC_NM_GROUP = 167, IDC_NM_NOLABEL = 241, IDC_CM_NOLABEL = 169,
  IDC_NM_TRADE1 = 1114, IDC_NM_GEN1 = 178, IDC_NM_URI3 = 184,
  IDC_CM_YEAR = 161, IDC_CM_MONTH = 162, IDC_CM_DAY = 133,
  IDC_CM_PYEAR = 117, IDC_CM_PMONTH = 227, IDC_CM_PDAY = 229,
  IDC_CM_NYEAR = 118, IDC_CM_NMONTH = 228, IDC_CM_NDAY = 230,
  IDC_MC_NAME = 157, IDC_MC_YUBINREF = 192,
};

// The ten customer texts of a sheet.
struct MituCustomerTexts {
  std::string name, busho, fax, yubin, tel, banchi, shi, ken, chou, apart;
};

// The values a sheet exchanges with its pages and its caller.
struct MituSheetValues {
  MituCustomerTexts cust;
  std::string kouji, mituNo, kenmei;
  int sougou = 0;
  int trade = 1, priceKind = 1;
  int year = 0, month = 0, day = 0;               // creation date (header change)
  unsigned prnYear = 0, prnMonth = 0, prnDay = 0;  // print date, year 0 none
  unsigned payYear = 0, payMonth = 0, payDay = 0;  // payment date
};

void RegisterMituSheetResources();

// The document page of either sheet.
class CMituDocPage : public CPropertyPage {
 public:
  CMituDocPage(UINT templateId, MituSheetValues* v, bool invoice);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnKillActive() override;
  void OnOK() override;
  MituSheetValues* m_v;
  bool m_invoice;
  bool m_change;
  int m_dateError = 0;

 private:
  void CheckLength(int id);
  bool ReadDates();
};

// The customer page of either sheet.
class CMituCustomerPage : public CPropertyPage {
 public:
  CMituCustomerPage(UINT templateId, MituSheetValues* v);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  MituSheetValues* m_v;
};

class CNewMituPage1 : public CMituDocPage {
 public:
  CNewMituPage1(MituSheetValues* v, bool invoice) : CMituDocPage(IDD_NEWMITU1, v, invoice) {}
};
class CNewMituPage2 : public CMituCustomerPage {
 public:
  explicit CNewMituPage2(MituSheetValues* v) : CMituCustomerPage(IDD_NEWMITU2, v) {}
};
class CChgMituPage1 : public CMituDocPage {
 public:
  CChgMituPage1(MituSheetValues* v, bool invoice) : CMituDocPage(IDD_CHGMITU1, v, invoice) {}
};
class CChgMituPage2 : public CMituCustomerPage {
 public:
  explicit CChgMituPage2(MituSheetValues* v) : CMituCustomerPage(IDD_CHGMITU2, v) {}
};

class CNewMituSheet : public CPropertySheet {
 public:
  CNewMituSheet(CWnd* parent, bool invoice);
  MituSheetValues m_v;
  CNewMituPage1 m_page1;
  CNewMituPage2 m_page2;
};

class CChgMituSheet : public CPropertySheet {
 public:
  CChgMituSheet(const char* caption, CWnd* parent, bool invoice);
  MituSheetValues m_v;
  CChgMituPage1 m_page1;
  CChgMituPage2 m_page2;
};

class SougouMituBuilder;
// The ledger's builder of combined estimates.
SougouMituBuilder& LedgerSougouBuilder();
