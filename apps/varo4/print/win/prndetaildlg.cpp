// 177 "詳細".
#include "prndetaildlg.h"

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "prnids.h"
#include "tirnel3/settings_general.h"
#include "varo4ini.h"

namespace {
// The position is the link: edit i exchanges with texts_[i], which is copied from and to
// m_GenkaTexts[i], so reordering the ids moves texts between fields.
const int kGenkaEdits[6] = {1000, 180, 181, 182, 183, 184};
const int kHiddenInSingleSheet[] = {1058, 1255, 1057, 1059, 1267, 1268, 8105, 8106, 8107, 8108, 8109,
                                    8110, 8111, 8112, 1112, 1304, 1305, 1306, 1307, 1308, 1618, 1617,
                                    1621, 1622, 1623, 1624, 1625, 1159, 1257, 1627, 1044};

// Gives the offset of the first checked button in a run of consecutive ids, or -1 when none is
// checked. With 1202 checked, the range 1200 to 1203 gives 2. OnOK treats -1 as "keep the old
// value".
int CheckedOf(CWnd& dlg, int first, int last) {
  for (int id = first; id <= last; ++id)
    if (dlg.IsDlgButtonChecked(id) == 1) return id - first;
  return -1;
}
}  // namespace

// One table drives both directions: OnInitDialog checks a box for a non-zero member, and OnOK
// writes back exactly 1 or 0. A new switch needs only a row here. Boxes hidden for a single sheet
// are still set and read, so their switches survive OK.
const CPrnDetailDlg::CheckItem CPrnDetailDlg::kChecks[] = {
    {1168, &MituPrnOptions::m_Hikae},
    {1040, &MituPrnOptions::m_NoSymbol},
    {1062, &MituPrnOptions::m_NoHidden},
    {1042, &MituPrnOptions::m_NoSymbolWidth},
    {1081, &MituPrnOptions::m_TankaFlag},
    {1286, &MituPrnOptions::m_SuuTankaOrder},
    {1254, &MituPrnOptions::m_PageFlag},
    {1255, &MituPrnOptions::m_PageOption},
    {1257, &MituPrnOptions::m_PageUchiwake},
    {1057, &MituPrnOptions::m_NoSoukatsu},
    {1616, &MituPrnOptions::m_NoNebiki},
    {1617, &MituPrnOptions::m_UchiwakeTitleOut},
    {1151, &MituPrnOptions::koumokuZaiPos},
    {1618, &MituPrnOptions::uchiwakeTitleSep},
    {1620, &MituPrnOptions::m_YenMark},
    {1287, &MituPrnOptions::m_PrintZero},
    {1619, &MituPrnOptions::m_DateNonNum},
    {1621, &MituPrnOptions::m_UchiwakeRenzoku},
    {1623, &MituPrnOptions::m_OldGenkaLayout},
    {1622, &MituPrnOptions::m_RenzokuKoumokuZero},
    {1624, &MituPrnOptions::m_RenzokuNoBlank},
    {1625, &MituPrnOptions::m_NoChuuKoumokuName},
    {1157, &MituPrnOptions::m_NoGedanGoukei},
    {1158, &MituPrnOptions::m_GedanKeisen},
    {1159, &MituPrnOptions::m_KoumokuLeft},
    {1627, &MituPrnOptions::m_GenkaNoKousuu2},
    {1258, &MituPrnOptions::m_KagamiTax},
    {1259, &MituPrnOptions::m_TaxGedan},
    {1043, &MituPrnOptions::m_KeihiWidth},
    {1044, &MituPrnOptions::m_UchiwakeTitle2Line},
    {1045, &MituPrnOptions::m_GenkaTaxBudget},
};
// The count has to be taken here, after the table, because the header declares the array without a
// size.
const int CPrnDetailDlg::kCheckCount = sizeof(CPrnDetailDlg::kChecks) / sizeof(CPrnDetailDlg::kChecks[0]);

CPrnDetailDlg::CPrnDetailDlg(CWnd* parent) : CDialog(IDD_PRNDETAIL, parent) {}

// Serves both ways: the base OnInitDialog fills the edits from the staged strings, and
// UpdateData(TRUE) in OnOK reads them back. Only the private copies are touched, never the public
// members.
void CPrnDetailDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1154, suffix_);
  DDV_MaxChars(dx, suffix_, kSuffixBytes);
  for (int i = 0; i < 6; ++i) {
    DDX_Text(dx, kGenkaEdits[i], texts_[i]);
    DDV_MaxChars(dx, texts_[i], kGenkaTextBytes);
  }
  DDX_Text(dx, 185, remarks_);
  DDV_MaxChars(dx, remarks_, kRemarksBytes);
}

BOOL CPrnDetailDlg::OnInitDialog() {
  // The staged strings must be filled before CDialog::OnInitDialog, which carries them into the
  // controls; filled later, the edits would open without them.
  suffix_ = m_KingakuSuffix.c_str();
  for (int i = 0; i < 6; ++i) texts_[i] = m_GenkaTexts[i].c_str();
  remarks_ = m_GenkaRemarks.c_str();
  CDialog::OnInitDialog();
  if (CWnd* w = GetDlgItem(1626)) w->ShowWindow(SW_HIDE);  // not used
  // In tax mode 3 the box is disabled and not set from m_SheetHasTax; OnOK skips it under the same
  // test, so the caller's value comes back unchanged.
  if (m_TaxMode3) {
    if (CWnd* w = GetDlgItem(1256)) w->EnableWindow(FALSE);
  } else {
    CheckDlgButton(1256, m_SheetHasTax ? 1 : 0);
  }
  // Values 1 to 6 map to ids 5110 to 5115, so 3 checks 5112. A value out of range checks nothing
  // instead of hitting a foreign control.
  if (m_JishaName >= 1 && m_JishaName <= 6) CheckDlgButton(5110 + m_JishaName - 1, 1);
  for (int i = 0; i < kCheckCount; ++i) CheckDlgButton(kChecks[i].id, this->*(kChecks[i].member) ? 1 : 0);
  // This group counts from 0, unlike the others: 2 digits is button 1202.
  if (m_DecimalDigits >= 0 && m_DecimalDigits <= 3) CheckDlgButton(1200 + m_DecimalDigits, 1);
  if (m_SingleSheet) {
    for (int id : kHiddenInSingleSheet)
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (int id : kGenkaEdits)
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(185)) w->EnableWindow(FALSE);
  } else {
    // These two boxes are inverted against a plain flag: 1 means unchecked and any other value
    // shows as checked. OnOK writes 2 for checked and 1 for unchecked.
    CheckDlgButton(1058, m_PrnType[1] != 1 ? 1 : 0);
    CheckDlgButton(1059, m_PrnType[2] != 1 ? 1 : 0);
    if (m_KoumokuNo[0] >= 1 && m_KoumokuNo[0] <= 4) CheckDlgButton(8105 + m_KoumokuNo[0] - 1, 1);
    // The second number group is used only when GetKaisouIni() is 3. Otherwise it is hidden here
    // and skipped in OnOK, which leaves m_KoumokuNo[1] alone.
    if (GetKaisouIni() == 3) {
      if (m_KoumokuNo[1] >= 1 && m_KoumokuNo[1] <= 4) CheckDlgButton(8109 + m_KoumokuNo[1] - 1, 1);
    } else {
      for (int id : {1268, 8109, 8110, 8111, 8112})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    }
    if (m_PrnType[0] >= 1 && m_PrnType[0] <= 5) CheckDlgButton(1304 + m_PrnType[0] - 1, 1);
  }
  return TRUE;
}

void CPrnDetailDlg::OnOK() {
  // The texts are validated first, so that a refused text leaves every member as it was.
  if (!UpdateData(TRUE)) return;
  for (int i = 0; i < kCheckCount; ++i) this->*(kChecks[i].member) = IsDlgButtonChecked(kChecks[i].id) == 1 ? 1 : 0;
  if (!m_TaxMode3) m_SheetHasTax = IsDlgButtonChecked(1256) == 1 ? 1 : 0;
  // The two switches exclude each other. The test runs after the table has been stored, so it sees
  // the new choices, and the title option wins.
  if (m_UchiwakeTitleOut == 1 && m_UchiwakeRenzoku == 1) {
    MessageBox(m_hWnd, "内訳タイトル表外表示がONの際には、内訳連続は使用出来ません。\n内訳連続をOFFにします。", "確認",
               MB_OK);
    m_UchiwakeRenzoku = 0;
  }
  int type = CheckedOf(*this, 1304, 1308);
  if (type >= 0) m_PrnType[0] = type + 1;
  m_PrnType[1] = IsDlgButtonChecked(1058) == 1 ? 2 : 1;
  m_PrnType[2] = IsDlgButtonChecked(1059) == 1 ? 2 : 1;
  int jisha = CheckedOf(*this, 5110, 5115);
  if (jisha >= 0) {
    m_JishaName = jisha + 1;
    SetHistPrnJishaName(m_JishaName);
  }
  int no = CheckedOf(*this, 8105, 8108);
  if (no >= 0) m_KoumokuNo[0] = no + 1;
  if (GetKaisouIni() == 3) {
    no = CheckedOf(*this, 8109, 8112);
    if (no >= 0) m_KoumokuNo[1] = no + 1;
  }
  m_KingakuSuffix = (const char*)suffix_;
  int digits = CheckedOf(*this, 1200, 1203);
  if (digits >= 0) m_DecimalDigits = digits;
  for (int i = 0; i < 6; ++i) m_GenkaTexts[i] = (const char*)texts_[i];
  m_GenkaRemarks = (const char*)remarks_;
  EndDialog(IDOK);
}
