// The sheet 動作環境 and its pages ドﾗｲﾌﾞ, 動作環境, 税, その他 and 図面ｼｽﾃﾑ環境.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "folderref/folderrefdlg.h"
#include "initsheet.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/window.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_general.h"

namespace {

// A drive entry chosen in a list filled with the drives ("[-c-]") gives "c:"; anything
// else gives "".
std::string ChosenDrive(HWND dlg, int listId) {
  char buf[MAX_PATH] = {};
  // DlgDirSelectEx strips the brackets and hyphens and returns zero for a plain file name. A
  // folder comes back with a trailing backslash, such as "sub\", and the two-character test below
  // refuses it.
  if (!DlgDirSelectEx(dlg, buf, sizeof buf, listId)) return "";
  const size_t n = std::strlen(buf);
  return n == 2 && buf[1] == ':' ? std::string(buf) : std::string();
}

void FillDrives(CWnd* page, int listId) {
  // DlgDirList may rewrite the path it receives, so it gets a writable buffer and not a literal.
  // The 0 in the call means that no static control shows the folder.
  char spec[MAX_PATH] = "\\";
  page->DlgDirList(spec, listId, 0, DDL_DRIVES);
}

// Any nonzero button state becomes 1, so the settings receive only 0 or 1 from a box.
int Checked(CWnd* page, int id) { return page->IsDlgButtonChecked(id) ? 1 : 0; }

// The list shows the drive its field names ("A:" or "A:\..."): its entry "[-a-]" is chosen.
void ChooseDriveOfField(CWnd* page, int listId, int fieldId) {
  auto* list = dynamic_cast<CListBox*>(page->GetDlgItem(listId));
  if (!list) return;
  char field[MAX_PATH] = {};
  page->GetDlgItemText(fieldId, field, sizeof field);
  // The cast keeps isalpha within its valid range for bytes of 0x80 and above, and the next test
  // turns these away, since the lead byte of a Japanese character is no drive letter.
  const unsigned char letter = (unsigned char)field[0];
  if (letter >= 0x80 || !std::isalpha(letter) || field[1] != ':') {
    list->SetCurSel(-1);
    return;
  }
  const std::string entry = std::string("[-") + (char)std::tolower(letter) + "-]";
  // "C:\DATA" looks for "[-c-]". If the machine lacks that drive the search returns -1, and
  // SetCurSel(-1) clears the choice instead of leaving an old one.
  list->SetCurSel(list->FindStringExact(-1, entry.c_str()));
}

}  // namespace

// ---- Base ---------------------------------------------------------------------------------

CInitPageBase::CInitPageBase(UINT templateId) : CPropertyPage(templateId) { RegisterInitDialogs(); }

// Switches the input method as the focus enters an edit; ImeOnEdit decides by control id. The
// pages that override OnCommand handle their own controls first and must pass the rest on to here,
// or this switching stops on them.
BOOL CInitPageBase::OnCommand(UINT id, UINT code) {
  if (code == EN_SETFOCUS) {
    IMEopen(m_hWnd, ImeOnEdit(id) ? 1 : 0);
    return TRUE;
  }
  return CPropertyPage::OnCommand(id, code);
}

// Serves both directions: on loading, the control is filled from the value; on saving, the control
// is read and the value replaced. The length check sits between reading and storing, and a
// maxBytes of 0 skips it.
void CInitPageBase::TextOf(CDataExchange* dx, int id, std::string& value, int maxBytes) {
  CString s = value.c_str();
  DDX_Text(dx, id, s);
  if (maxBytes > 0) DDV_MaxChars(dx, s, maxBytes);
  if (dx->m_bSaveAndValidate) value = s.c_str();
}

// ---- The sheet ----------------------------------------------------------------------------

CInitPage::CInitPage(InitSettingsValues* values, CWnd* parent) : CPropertySheet("動作環境", parent) {
  // No page marks itself modified: there is nothing to apply before 了解.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // The order of this array is the order of the tabs.
  CInitPageBase* pages[] = {&m_page1, &m_page2, &m_page5, &m_page6, &m_page7,
                            &m_page8, &m_page9, &m_page10, &m_page11, &m_page12};
  // The pages share one settings struct that the caller owns and that must outlive the sheet. The
  // pointer is set before a page is added, because the pages read it as soon as they are
  // initialised.
  for (CInitPageBase* p : pages) p->m_pValues = values;
  // The last page joins only when cad is 1. Otherwise its three folders pass through the sheet
  // unchanged.
  for (CInitPageBase* p : pages)
    if (p != &m_page12 || values->cad == 1) AddPage(p);
}

// ---- ドﾗｲﾌﾞ -------------------------------------------------------------------------------

CInitPage1::CInitPage1() : CInitPageBase(IDD_INIT_DRIVE) {}

void CInitPage1::DoDataExchange(CDataExchange* dx) {
  TextOf(dx, 1006, V().cdrom);
  TextOf(dx, 1007, V().fd);
}

BOOL CInitPage1::OnInitDialog() {
  // The base call comes first because it copies the settings into the edits, and
  // ChooseDriveOfField reads the drives back from there. The lists also have to be filled before
  // an entry can be chosen.
  CInitPageBase::OnInitDialog();
  FillDrives(this, 1026);
  FillDrives(this, 2902);
  ChooseDriveOfField(this, 1026, 1006);
  ChooseDriveOfField(this, 2902, 1007);
  return TRUE;
}

BOOL CInitPage1::OnCommand(UINT id, UINT code) {
  if ((id == 1026 || id == 2902) && code == LBN_SELCHANGE) {
    const std::string drive = ChosenDrive(m_hWnd, (int)id);
    // Only the edit changes here; DoDataExchange carries it to the settings later. An empty result
    // leaves the edit as it was.
    if (!drive.empty()) SetDlgItemText(id == 1026 ? 1006 : 1007, drive.c_str());
    return TRUE;
  }
  return CInitPageBase::OnCommand(id, code);
}

// ---- 動作環境 -----------------------------------------------------------------------------

CInitPage2::CInitPage2() : CInitPageBase(IDD_INIT_ENV) {}

void CInitPage2::DoDataExchange(CDataExchange* dx) {
  TextOf(dx, 2901, V().sysDrive, 8);
  TextOf(dx, 297, V().sysPath, 60);
  TextOf(dx, 1212, V().gengou);
}

BOOL CInitPage2::OnInitDialog() {
  // RunInitialSettings reads this flag after the sheet has closed, to decide whether to ask for a
  // restart.
  m_nShown = 0;
  CInitPageBase::OnInitDialog();
  const InitSettingsValues& v = V();
  FillDrives(this, 254);
  ChooseDriveOfField(this, 254, 2901);
  CheckDlgButton(1167, v.passwordFlag != 0);
  CheckDlgButton(1168, v.powerOff != 0);
  // This box and the others compared with != 1 are inverted: checked means 0. OnOK must mirror
  // that, so a stored sound of 0 shows a check and goes back as 0, while 1 shows none and goes
  // back as 1.
  CheckDlgButton(1169, v.sound != 1);
  CheckDlgButton(1061, v.layoutSaport != 1);
  CheckDlgButton(1062, v.layoutMemo == 1);
  // The box is hidden and disabled but still checked from the setting, because OnOK reads it back:
  // a stored 1 survives this way.
  GetDlgItem(1062)->ShowWindow(SW_HIDE);
  GetDlgItem(1062)->EnableWindow(FALSE);
  CheckDlgButton(1063, v.gijiCur == 1);
  CheckDlgButton(1064, v.sysmenu == 1);
  CheckDlgButton(1170, v.initRoumuhi == 1);
  CheckDlgButton(1171, v.kakunin == 1);
  CheckDlgButton(1065, v.initHokyuu != 1);
  CheckDlgButton(1066, v.initZumensu != 1);
  CheckDlgButton(1067, v.initNyuukin != 1);
  CheckDlgButton(1068, v.initHikae != 1);
  CheckDlgButton(1183, v.backupMasters != 0);
  CheckDlgButton(1172, v.backupOption != 0);
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(1081))) {
    // The buddy is attached before the position is set, so that the spin control already knows
    // which edit belongs to it.
    spin->SetBuddy(GetDlgItem(1080));
    spin->SetRange32(0, 999);
    spin->SetPos(v.backupDays);
  }
  static_cast<CEdit*>(GetDlgItem(297))->LimitText(30);
  auto* drives = static_cast<CComboBox*>(GetDlgItem(1181));
  // DDL_EXCLUSIVE keeps ordinary files out, so only drives are listed.
  drives->Dir(DDL_DRIVES | DDL_EXCLUSIVE, "*.*");
  drives->SelectString(-1, v.backupDrive.c_str());
  // The spin control limits its position to 0..999, so the edit is written once more with the
  // stored number itself: 1200 would show as 1200. OnOK reads the edit and not the spin control.
  SetDlgItemInt(1080, (UINT)v.backupDays, TRUE);
  auto* years = static_cast<CComboBox*>(GetDlgItem(1182));
  years->AddString("全て");
  // 全て takes index 0 and the years follow, so the index of a year is the year minus 1996: 1997 is
  // 1 and 2096 is 100. This holds only while the box keeps the order of insertion.
  for (int y = 1997; y <= 2096; ++y) years->AddString(std::to_string(y).c_str());
  // A stored year outside the list leaves the box without a choice.
  if (v.backupYear == 0) years->SetCurSel(0);
  else if (v.backupYear >= 1997 && v.backupYear <= 2096) years->SetCurSel(v.backupYear - 1996);
  // The page is initialised only when it is about to be shown.
  m_nShown = 1;
  return TRUE;
}

void CInitPage2::OnShowWindow(BOOL show, UINT status) {
  // Hiding the page does not reset the flag; it records that the page has been shown at some time.
  if (show) m_nShown = 1;
  CInitPageBase::OnShowWindow(show, status);
}

BOOL CInitPage2::OnCommand(UINT id, UINT code) {
  if (id == 254 && code == LBN_SELCHANGE) {
    const std::string drive = ChosenDrive(m_hWnd, 254);
    if (!drive.empty()) SetDlgItemText(2901, drive.c_str());
    return TRUE;
  }
  return CInitPageBase::OnCommand(id, code);
}

// Collects the boxes and the backup fields; the drive, folder and 元号 texts come through
// DoDataExchange instead. Only the struct in memory changes here. RunInitialSettings saves it
// afterwards, and only when the sheet ended with IDOK.
void CInitPage2::OnOK() {
  InitSettingsValues& v = V();
  v.passwordFlag = Checked(this, 1167);
  v.powerOff = Checked(this, 1168);
  v.sound = Checked(this, 1169) ? 0 : 1;
  v.layoutSaport = Checked(this, 1061) ? 0 : 1;
  v.layoutMemo = Checked(this, 1062);
  v.gijiCur = Checked(this, 1063);
  v.sysmenu = Checked(this, 1064);
  v.initRoumuhi = Checked(this, 1170);
  v.kakunin = Checked(this, 1171);
  v.initHokyuu = Checked(this, 1065) ? 0 : 1;
  v.initZumensu = Checked(this, 1066) ? 0 : 1;
  v.initNyuukin = Checked(this, 1067) ? 0 : 1;
  v.initHikae = Checked(this, 1068) ? 0 : 1;
  v.backupMasters = Checked(this, 1183);
  v.backupOption = Checked(this, 1172);
  char buf[64] = {};
  // A stored drive that the box does not list (a new installation's "0:") left the box
  // without a choice: it is kept, for an empty drive would end the stored list early and
  // lose the backup's year, masters flag and period with it.
  if (static_cast<CComboBox*>(GetDlgItem(1181))->GetCurSel() >= 0) {
    GetDlgItemText(1181, buf, 16);
    v.backupDrive = buf;
  }
  // The buffer is cleared before each read so that a failed read gives an empty text, hence 0, and
  // not the previous field.
  std::memset(buf, 0, sizeof buf);
  GetDlgItemText(1182, buf, sizeof buf);
  // atoi gives 0 for 全て, the same value that selects this entry in OnInitDialog.
  v.backupYear = std::atoi(buf);
  std::memset(buf, 0, sizeof buf);
  GetDlgItemText(1080, buf, sizeof buf);
  v.backupDays = std::atoi(buf);
}

// ---- 税 ------------------------------------------------------------------------------------

namespace {
// The tax page's check boxes and the record value each toggles.
int* TaxFlag(InitSettingsValues& v, UINT id) {
  // The ids do not follow the order of the array: 1169, 1173, 1170 and 1172 belong to the elements
  // 0, 1, 2 and 3. OnInitDialog uses the same pairs, so both have to change together. A null
  // result means that the click is not for one of these boxes.
  switch (id) {
    case 1170: return &v.taxMode[2];
    case 1172: return &v.taxMode[3];
    case 1169: return &v.taxMode[0];
    case 1173: return &v.taxMode[1];
    case 1174: return &v.taxDisp;
    default: return nullptr;
  }
}
}  // namespace

CInitPage5::CInitPage5() : CInitPageBase(IDD_INIT_TAX) {}

void CInitPage5::DoDataExchange(CDataExchange* dx) {
  TextOf(dx, 283, V().taxName);
  DDX_Text(dx, 282, V().taxRate);
}

BOOL CInitPage5::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  InitSettingsValues& v = V();
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(1002))) {
    spin->SetBuddy(GetDlgItem(282));
    spin->SetRange32(0, 100);
    spin->SetPos(v.taxRate);
  }
  CheckDlgButton(1170, v.taxMode[2]);
  CheckDlgButton(1173, v.taxMode[1]);
  CheckDlgButton(1174, v.taxDisp);
  // Outside level 3 the two boxes are hidden. Their stored values stay as they are, because a flag
  // on this page changes only through a click on its box.
  if (GetKaisouIni() == 3) {
    CheckDlgButton(1172, v.taxMode[3]);
    CheckDlgButton(1169, v.taxMode[0]);
  } else {
    GetDlgItem(1172)->ShowWindow(SW_HIDE);
    GetDlgItem(1169)->ShowWindow(SW_HIDE);
  }
  const int m5 = v.taxMode[4], m6 = v.taxMode[5], m7 = v.taxMode[6];
  // The first row counts from 0, the other two from 1. An unexpected value falls to the first
  // button, and OnOK then stores that button's number: a taxMode[5] of 0 checks 291 and goes back
  // as 1.
  CheckRadioButton(1190, 1192, m5 == 1 ? 1191 : m5 == 2 ? 1192 : 1190);
  CheckRadioButton(291, 294, m6 == 2 ? 293 : m6 == 3 ? 294 : 291);
  CheckRadioButton(295, 297, m7 == 2 ? 296 : m7 == 3 ? 297 : 295);
  for (int id = 1185; id <= 1189; ++id) GetDlgItem(id)->ShowWindow(SW_HIDE);
  SetDlgItemText(1195, v.insideTaxName.c_str());
  return TRUE;
}

BOOL CInitPage5::OnCommand(UINT id, UINT code) {
  // The stored flag is flipped and the box is then set to match, so the two agree whether or not
  // the button toggles itself. The change goes straight into the settings, which is why OnOK does
  // not collect these boxes; cancelling the sheet discards them because nothing is saved.
  if (code == BN_CLICKED)
    if (int* flag = TaxFlag(V(), id)) {
      *flag = *flag ? 0 : 1;
      CheckDlgButton(id, *flag);
      return TRUE;
    }
  return CInitPageBase::OnCommand(id, code);
}

void CInitPage5::OnOK() {
  InitSettingsValues& v = V();
  // A row without a checked button keeps its value.
  if (Checked(this, 1190)) v.taxMode[4] = 0;
  else if (Checked(this, 1191)) v.taxMode[4] = 1;
  else if (Checked(this, 1192)) v.taxMode[4] = 2;
  // 292 lies inside the range that CheckRadioButton clears, but it stands for no stored value.
  if (Checked(this, 291)) v.taxMode[5] = 1;
  else if (Checked(this, 293)) v.taxMode[5] = 2;
  else if (Checked(this, 294)) v.taxMode[5] = 3;
  if (Checked(this, 295)) v.taxMode[6] = 1;
  else if (Checked(this, 296)) v.taxMode[6] = 2;
  else if (Checked(this, 297)) v.taxMode[6] = 3;
  char buf[256] = {};
  GetDlgItemText(1195, buf, sizeof buf);
  v.insideTaxName = buf;
}

// ---- その他 --------------------------------------------------------------------------------

namespace {
// Pairs a radio button with the number it stores, so that CheckValue and TakeValue work from one
// table and cannot disagree.
struct RadioValue {
  int id, value;
};
const RadioValue kMinus[] = {{1185, 0}, {1186, 1}, {1187, 2}, {1188, 3}, {1189, 4}};
const RadioValue kHiroi[] = {{1196, 0}, {1197, 1}, {1198, 2}, {1199, 3}, {1200, 4}, {1201, 5}, {1202, 6}};
// Here the values run against the ids: the first button stores 4 and the last one 0.
const RadioValue kUnit[] = {{159, 4}, {163, 3}, {165, 2}, {169, 1}, {173, 0}};
const RadioValue kDirection[] = {{1203, 0}, {1204, 1}};
const RadioValue kRieki[] = {{1208, 1}, {1209, 0}};

// Sets each button of the group one by one, since CheckDlgButton does not clear its neighbours. If
// no entry has the value, the button named by otherwise is checked; 0 there leaves the group
// blank. An initHiroi of 9 checks 1198, which OnOK then stores as 2.
template <size_t N>
void CheckValue(CWnd* page, const RadioValue (&group)[N], int value, int otherwise) {
  for (const RadioValue& r : group) page->CheckDlgButton(r.id, r.value == value);
  if (otherwise) {
    bool any = false;
    for (const RadioValue& r : group) any = any || r.value == value;
    if (!any) page->CheckDlgButton(otherwise, 1);
  }
}

// With no button checked the value stays untouched, so an unknown number shown as a blank group
// survives 了解.
template <size_t N>
void TakeValue(CWnd* page, const RadioValue (&group)[N], int& value) {
  for (const RadioValue& r : group)
    if (page->IsDlgButtonChecked(r.id)) value = r.value;
}
}  // namespace

CInitPage6::CInitPage6() : CInitPageBase(IDD_INIT_OTHER) {}

BOOL CInitPage6::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  const InitSettingsValues& v = V();
  CheckValue(this, kMinus, v.minusMark, 0);
  CheckValue(this, kHiroi, v.initHiroi, 1198);
  CheckValue(this, kUnit, v.hasuuTotal, 173);
  CheckValue(this, kDirection, v.hasuuOption, 0);
  CheckValue(this, kRieki, v.rieki, 0);
  return TRUE;
}

void CInitPage6::OnOK() {
  InitSettingsValues& v = V();
  TakeValue(this, kMinus, v.minusMark);
  TakeValue(this, kHiroi, v.initHiroi);
  TakeValue(this, kUnit, v.hasuuTotal);
  TakeValue(this, kDirection, v.hasuuOption);
  TakeValue(this, kRieki, v.rieki);
}

// ---- 図面ｼｽﾃﾑ環境 ---------------------------------------------------------------------------

CInitPage12::CInitPage12() : CInitPageBase(IDD_INIT_CAD) {}

void CInitPage12::DoDataExchange(CDataExchange* dx) {
  TextOf(dx, 297, V().vesko[0], 60);
  TextOf(dx, 298, V().vesko[1], 60);
  TextOf(dx, 299, V().vesko[2], 60);
}

BOOL CInitPage12::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  for (int id : {297, 298, 299}) static_cast<CEdit*>(GetDlgItem(id))->LimitText(30);
  return TRUE;
}

BOOL CInitPage12::OnCommand(UINT id, UINT code) {
  if ((id == 1126 || id == 1127 || id == 1128) && code == BN_CLICKED) {
    // The edits are read first so that the folder dialog starts from what has just been typed, and
    // so that the refresh after it does not overwrite unsaved text in the other two edits. If the
    // check fails, the dialog does not open.
    if (!UpdateData(TRUE)) return TRUE;
    // The buttons 1126..1128 map to the folders 0..2 and so to the edits 297..299. This is a
    // reference into the settings, so assigning the dialog's result below already stores it;
    // UpdateData(FALSE) only shows it.
    std::string& folder = V().vesko[id - 1126];
    CFolderRefDlg dlg(this);
    dlg.m_strFolder = folder;
    // Only the first folder is given a file to look for and a warning text.
    if (id == 1126) {
      dlg.m_strCheckFile = "\\main.exe";
      dlg.m_strCheckMsg = "図面ｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。";
    }
    if (dlg.DoModal() == IDOK) {
      folder = dlg.m_strFolder;
      UpdateData(FALSE);
    }
    return TRUE;
  }
  return CInitPageBase::OnCommand(id, code);
}
