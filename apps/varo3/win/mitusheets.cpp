// The sheets of a new estimate or invoice and of a changed header.
#include "mitusheets.h"

#include <cstdio>
#include <cstdlib>

#include "ledgerops.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "varo3ini.h"
#include "yuubinref.h"

namespace {

using plat::DlgItem;
const DWORD kPage = WS_CHILD | WS_CAPTION | DS_SETFONT;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;
// UDS_AUTOBUDDY takes the control created just before as the buddy, so each up-down must stand
// directly after its edit in the tables below.
const DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_AUTOBUDDY;

// The place in the list plus 1 is the stored trade: 1114 stands for 1 and 1117 for 4.
const UINT kTradeIds[4] = {1114, 1115, 1116, 1117};
// These map by place as well, so 184 is price kind 6. The numbers skip 183, which is
// IDC_NM_KENMEI.
const UINT kPriceIds[6] = {178, 179, 180, 181, 182, 184};

// Both document pages need all ten radios, since OnInitDialog looks up each one. WS_GROUP on 1114
// and 178 splits them into two groups, so that a check in one row leaves the other row alone.
#define KIND_RADIOS                                                                  \
  {plat::CTL_BUTTON, 1114, "電気", 10, 150, 30, 10, kRadioFirst},                    \
  {plat::CTL_BUTTON, 1115, "水道", 42, 150, 30, 10, kRadio},                         \
  {plat::CTL_BUTTON, 1116, "設備", 74, 150, 30, 10, kRadio},                         \
  {plat::CTL_BUTTON, 1117, "建築", 106, 150, 30, 10, kRadio},                        \
  {plat::CTL_BUTTON, 178, "原価1", 10, 162, 30, 10, kRadioFirst},                    \
  {plat::CTL_BUTTON, 179, "原価2", 42, 162, 30, 10, kRadio},                         \
  {plat::CTL_BUTTON, 180, "原価3", 74, 162, 30, 10, kRadio},                         \
  {plat::CTL_BUTTON, 181, "売価1", 106, 162, 30, 10, kRadio},                        \
  {plat::CTL_BUTTON, 182, "売価2", 138, 162, 30, 10, kRadio},                        \
  {plat::CTL_BUTTON, 184, "売価3", 170, 162, 30, 10, kRadio}

// Control ids are unique only within one page: 167 is the frame here but the 番地 edit on the
// customer page.
const DlgItem kNew1[] = {
    {plat::CTL_BUTTON, IDC_NM_GROUP, "工事名/見積書No", 6, 4, 268, 92, BS_GROUPBOX},
    {plat::CTL_STATIC, IDC_NM_NOLABEL, "見積No", 14, 20, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_NM_NO, nullptr, 60, 18, 90, 13, kEdit},
    {plat::CTL_STATIC, -1, "工事名", 14, 40, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_NM_KOUJI, nullptr, 60, 38, 206, 13, kEdit},
    {plat::CTL_STATIC, -1, "件名", 14, 60, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_NM_KENMEI, nullptr, 60, 58, 206, 13, kEdit},
    {plat::CTL_BUTTON, IDC_NM_SOUGOU, "総合見積/請求の作成", 14, 104, 120, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    KIND_RADIOS,
};

// One date as year, month and day. The edit comes before its up-down each time because of the
// automatic buddy, and the labels sit 2 units lower to line up with the edit text.
#define DATE_ROW(Y, M, D, SY, SM, SD, LABEL, TOP)                                 \
  {plat::CTL_STATIC, -1, LABEL, 14, TOP + 2, 40, 10, SS_LEFT},                     \
  {plat::CTL_EDIT, Y, nullptr, 60, TOP, 40, 13, kEdit | ES_NUMBER},                \
  {plat::CTL_UPDOWN, SY, nullptr, 100, TOP, 10, 13, kSpin},                        \
  {plat::CTL_STATIC, -1, "年", 112, TOP + 2, 10, 10, SS_LEFT},                     \
  {plat::CTL_EDIT, M, nullptr, 124, TOP, 26, 13, kEdit | ES_NUMBER},               \
  {plat::CTL_UPDOWN, SM, nullptr, 150, TOP, 10, 13, kSpin},                        \
  {plat::CTL_STATIC, -1, "月", 162, TOP + 2, 10, 10, SS_LEFT},                     \
  {plat::CTL_EDIT, D, nullptr, 174, TOP, 26, 13, kEdit | ES_NUMBER},               \
  {plat::CTL_UPDOWN, SD, nullptr, 200, TOP, 10, 13, kSpin},                        \
  {plat::CTL_STATIC, -1, "日", 212, TOP + 2, 10, 10, SS_LEFT}

// Uses the same ids for number, 工事名 and 件名 as the new page, so one class serves both. It has no
// IDC_NM_SOUGOU, which is why OnOK reads that box only for a new document.
const DlgItem kChg1[] = {
    {plat::CTL_STATIC, IDC_CM_NOLABEL, "見積No", 14, 10, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_NM_NO, nullptr, 60, 8, 90, 13, kEdit},
    {plat::CTL_STATIC, -1, "工事名", 14, 28, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_NM_KOUJI, nullptr, 60, 26, 206, 13, kEdit},
    {plat::CTL_STATIC, -1, "件名", 14, 46, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_NM_KENMEI, nullptr, 60, 44, 206, 13, kEdit},
    DATE_ROW(IDC_CM_YEAR, IDC_CM_MONTH, IDC_CM_DAY, 219, 220, 221, "作成日", 66),
    DATE_ROW(IDC_CM_PYEAR, IDC_CM_PMONTH, IDC_CM_PDAY, 222, 223, 224, "印刷日", 84),
    DATE_ROW(IDC_CM_NYEAR, IDC_CM_NMONTH, IDC_CM_NDAY, 225, 226, 231, "入金日", 102),
    KIND_RADIOS,
};
#undef DATE_ROW
#undef KIND_RADIOS

#define MITU_CUSTOMER                                                                     \
  {plat::CTL_STATIC, -1, "取引先名", 10, 10, 44, 10, SS_LEFT},                            \
  {plat::CTL_EDIT, IDC_MC_NAME, nullptr, 56, 8, 160, 13, kEdit},                          \
  {plat::CTL_STATIC, -1, "部署名等", 10, 26, 44, 10, SS_LEFT},                            \
  {plat::CTL_EDIT, 159, nullptr, 56, 24, 160, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "〒", 10, 42, 44, 10, SS_LEFT},                                  \
  {plat::CTL_EDIT, 158, nullptr, 56, 40, 60, 13, kEdit},                                  \
  {plat::CTL_BUTTON, IDC_MC_YUBINREF, "〒番号参照", 120, 40, 60, 13, kPush},              \
  {plat::CTL_STATIC, -1, "都道府県", 10, 58, 44, 10, SS_LEFT},                            \
  {plat::CTL_EDIT, 202, nullptr, 56, 56, 60, 13, kEdit},                                  \
  {plat::CTL_STATIC, -1, "市区町村", 10, 74, 44, 10, SS_LEFT},                            \
  {plat::CTL_EDIT, 198, nullptr, 56, 72, 160, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "町域名", 10, 90, 44, 10, SS_LEFT},                              \
  {plat::CTL_EDIT, 199, nullptr, 56, 88, 160, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "番地", 10, 106, 44, 10, SS_LEFT},                               \
  {plat::CTL_EDIT, 167, nullptr, 56, 104, 100, 13, kEdit},                                \
  {plat::CTL_STATIC, -1, "ｱﾊﾟｰﾄ名等", 10, 122, 44, 10, SS_LEFT},                          \
  {plat::CTL_EDIT, 200, nullptr, 56, 120, 160, 13, kEdit},                                \
  {plat::CTL_STATIC, -1, "電話", 10, 138, 44, 10, SS_LEFT},                               \
  {plat::CTL_EDIT, 160, nullptr, 56, 136, 80, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "ＦＡＸ", 10, 154, 44, 10, SS_LEFT},                             \
  {plat::CTL_EDIT, 161, nullptr, 56, 152, 80, 13, kEdit}

const DlgItem kNew2[] = {MITU_CUSTOMER};
const DlgItem kChg2[] = {MITU_CUSTOMER};
#undef MITU_CUSTOMER

const plat::DialogTemplate kSheetPages[] = {
    {IDD_NEWMITU1, "工事件名", nullptr, 0, 280, 180, kPage, kNew1, plat::CountOf(kNew1)},
    {IDD_NEWMITU2, "取引先情報", nullptr, 0, 280, 180, kPage, kNew2, plat::CountOf(kNew2)},
    {IDD_CHGMITU1, "見積/請求書", nullptr, 0, 280, 180, kPage, kChg1, plat::CountOf(kChg1)},
    {IDD_CHGMITU2, "取引先情報", nullptr, 0, 280, 180, kPage, kChg2, plat::CountOf(kChg2)},
};

// The customer fields: id, member, limit.
struct CustField { int id; std::string MituCustomerTexts::*text; int limit; };
// OnInitDialog and OnOK of the customer page both walk this table, so a field added here is
// filled, limited and read back without further code. The limit goes to EM_LIMITTEXT and, as a
// byte count, to CutSjis.
const CustField kCustFields[] = {
    {IDC_MC_NAME, &MituCustomerTexts::name, 49}, {159, &MituCustomerTexts::busho, 49},
    {158, &MituCustomerTexts::yubin, 9},         {202, &MituCustomerTexts::ken, 10},
    {198, &MituCustomerTexts::shi, 40},          {199, &MituCustomerTexts::chou, 20},
    {167, &MituCustomerTexts::banchi, 20},       {200, &MituCustomerTexts::apart, 50},
    {160, &MituCustomerTexts::tel, 19},          {161, &MituCustomerTexts::fax, 19},
};

// Returns at most 511 bytes, well above the limits used on these pages, and an empty string for an
// empty field.
std::string TextOf(CWnd* w, int id) {
  char buf[512] = {};
  w->GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

// The value counts from 1: with kTradeIds, 3 checks 1116 and clears the other three. A value
// outside 1..count clears them all.
void CheckOne(HWND dlg, const UINT* ids, int count, int value) {
  for (int i = 0; i < count; ++i) CheckDlgButton(dlg, (int)ids[i], i + 1 == value ? BST_CHECKED : BST_UNCHECKED);
}
// The reverse of CheckOne. With nothing checked it returns the fallback; the callers pass the
// present value, so a value that matched no radio survives the sheet unchanged.
int CheckedOne(HWND dlg, const UINT* ids, int count, int fallback) {
  for (int i = 0; i < count; ++i)
    if (IsDlgButtonChecked(dlg, (int)ids[i]) == BST_CHECKED) return i + 1;
  return fallback;
}

}  // namespace

// Called from both page constructors, so the flag keeps the set from being registered twice. The
// set is static because its address is handed over and must outlive this call.
void RegisterMituSheetResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kSheetPages;
  set.dialogCount = plat::CountOf(kSheetPages);
  plat::RegisterResources(&set);
}

// ---- the document page ----------------------------------------------------------------------

CMituDocPage::CMituDocPage(UINT templateId, MituSheetValues* v, bool invoice)
    : CPropertyPage(templateId), m_v(v), m_invoice(invoice), m_change(templateId == IDD_CHGMITU1) {
  RegisterMituSheetResources();
}

// Copies m_v into the controls, so the caller has to fill the sheet's m_v before DoModal. The
// templates carry the estimate wording, and only an invoice replaces it.
BOOL CMituDocPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_invoice) {
    // The label ids differ between the two templates: IDC_CM_NOLABEL exists only on the change
    // page, the frame and IDC_NM_NOLABEL only on the new one.
    if (m_change) {
      SetWindowText("請求の修正");
      SetDlgItemText(IDC_CM_NOLABEL, "請求No");
    } else {
      SetWindowText("請求を新しく作る");
      SetDlgItemText(IDC_NM_GROUP, "工事名と請求書No");
      SetDlgItemText(IDC_NM_NOLABEL, "請求No");
    }
  }
  // Hidden radios still hold their check marks. CheckOne sets them below and CheckedOne reads them
  // in OnOK, so trade and price kind travel through the page without being shown.
  for (UINT id : kTradeIds) GetDlgItem(id)->ShowWindow(SW_HIDE);
  for (UINT id : kPriceIds) GetDlgItem(id)->ShowWindow(SW_HIDE);
  // EM_LIMITTEXT restrains typing but not text set by the program, so a longer text from m_v still
  // appears in full and is left to CheckLength.
  SendDlgItemMessage(IDC_NM_KOUJI, EM_LIMITTEXT, 60, 0);
  SendDlgItemMessage(IDC_NM_KENMEI, EM_LIMITTEXT, 60, 0);
  SendDlgItemMessage(IDC_NM_NO, EM_LIMITTEXT, 14, 0);
  SetDlgItemText(IDC_NM_KOUJI, m_v->kouji.c_str());
  SetDlgItemText(IDC_NM_NO, m_v->mituNo.c_str());
  SetDlgItemText(IDC_NM_KENMEI, m_v->kenmei.c_str());
  if (m_change) {
    // These ranges bind the arrows only. A typed year is judged by ReadDates, which takes 1000 to
    // 3000, and 0 for the print and payment dates.
    const struct { int spin, lo, hi; } ranges[] = {{219, 1900, 3000}, {220, 1, 12}, {221, 1, 31},
                                                   {222, 1900, 3000}, {223, 1, 12}, {224, 1, 31},
                                                   {225, 1900, 3000}, {226, 1, 12}, {231, 1, 31}};
    for (const auto& r : ranges) SendDlgItemMessage(r.spin, UDM_SETRANGE32, r.lo, r.hi);
    // The range must be set first, because a position outside it is moved to the nearest end.
    SendDlgItemMessage(219, UDM_SETPOS32, 0, m_v->year);
    SendDlgItemMessage(220, UDM_SETPOS32, 0, m_v->month);
    SendDlgItemMessage(221, UDM_SETPOS32, 0, m_v->day);
    const struct { int id; int value; } dates[] = {
        {IDC_CM_YEAR, m_v->year}, {IDC_CM_MONTH, m_v->month}, {IDC_CM_DAY, m_v->day},
        {IDC_CM_PYEAR, (int)m_v->prnYear}, {IDC_CM_PMONTH, (int)m_v->prnMonth}, {IDC_CM_PDAY, (int)m_v->prnDay},
        {IDC_CM_NYEAR, (int)m_v->payYear}, {IDC_CM_NMONTH, (int)m_v->payMonth}, {IDC_CM_NDAY, (int)m_v->payDay}};
    // Written straight into the edits after the spins, so a year below 1900, such as the 0 of a
    // document without a print date, shows as it is and is not pulled into the spin's range.
    for (const auto& d : dates) ::SetDlgItemInt(m_hWnd, d.id, (UINT)d.value, TRUE);
  }
  CheckOne(m_hWnd, kTradeIds, 4, m_v->trade);
  CheckOne(m_hWnd, kPriceIds, 6, m_v->priceKind);
  return TRUE;
}

// Leaving 工事名 or 件名 cuts a text over 60 bytes to 60 (on a character boundary).
void CMituDocPage::CheckLength(int id) {
  const std::string text = TextOf(this, id);
  // Exactly 60 bytes pass. After a cut the text fits, so the second check in OnKillActive gives no
  // second message.
  if (text.size() <= 60) return;
  MessageBox(m_hWnd,
             id == IDC_NM_KOUJI ? "工事名が長すぎます。\n全角で30文字に調整します。"
                                : "件名が長すぎます。\n全角で30文字に調整します。",
             "確認", MB_OK);
  // 60 bytes are 30 full-width characters. One ASCII letter followed by 30 of them makes 61 bytes;
  // the cut may not split the last one, so 59 remain.
  SetDlgItemText(id, CutSjis(text, 60).c_str());
}

BOOL CMituDocPage::OnCommand(UINT id, UINT code) {
  if ((id == IDC_NM_KOUJI || id == IDC_NM_KENMEI) && code == EN_KILLFOCUS) {
    CheckLength((int)id);
    return TRUE;
  }
  if ((id == IDC_NM_KOUJI || id == IDC_NM_KENMEI) && code == EN_SETFOCUS) {
    IMEopen(GetDlgItem(id)->m_hWnd, 1);
    return TRUE;
  }
  if ((id == IDC_NM_NO || id == IDC_CM_YEAR || id == IDC_CM_MONTH || id == IDC_CM_DAY) && code == EN_SETFOCUS) {
    IMEopen(GetDlgItem(id)->m_hWnd, 0);
    return TRUE;
  }
  return CPropertyPage::OnCommand(id, code);
}

// The three dates: the creation date checked, print and payment dates checked the same way
// unless their year is 0 (none). False with the message when one is wrong.
bool CMituDocPage::ReadDates() {
  // An empty or unreadable field gives -1, not 0. A cleared print year is therefore refused as a
  // wrong date; the user has to enter 0 for none.
  auto num = [&](int id) {
    BOOL ok = FALSE;
    const int v = (int)::GetDlgItemInt(m_hWnd, id, &ok, TRUE);
    return ok ? v : -1;
  };
  const int y = num(IDC_CM_YEAR), m = num(IDC_CM_MONTH), d = num(IDC_CM_DAY);
  auto valid = [](int yy, int mm, int dd) { return yy >= 1000 && yy <= 3000 && mm >= 1 && mm <= 12 && dd >= 1 && dd <= 31; };
  const int py = num(IDC_CM_PYEAR), pm = num(IDC_CM_PMONTH), pd = num(IDC_CM_PDAY);
  const int ny = num(IDC_CM_NYEAR), nm = num(IDC_CM_NMONTH), nd = num(IDC_CM_NDAY);
  // With year 0 the month and day are not looked at and may even be -1.
  auto optional = [&](int yy, int mm, int dd) { return yy == 0 || valid(yy, mm, dd); };
  // All three dates are judged before the first is stored, so a refusal leaves the dates in m_v as
  // they were.
  if (!valid(y, m, d) || !optional(py, pm, pd) || !optional(ny, nm, nd)) {
    MessageBox(m_hWnd, "日付が正しくありません。", "ｴﾗｰ", MB_OK);
    return false;
  }
  m_v->year = y; m_v->month = m; m_v->day = d;
  // Year 0 forces month and day to 0 too, so whatever stood in those fields is dropped. Past the
  // check the year is 0 or 1000 to 3000, never the -1 of num.
  m_v->prnYear = (unsigned)py; m_v->prnMonth = py ? (unsigned)pm : 0; m_v->prnDay = py ? (unsigned)pd : 0;
  m_v->payYear = (unsigned)ny; m_v->payMonth = ny ? (unsigned)nm : 0; m_v->payDay = ny ? (unsigned)nd : 0;
  return true;
}

// Runs when the user leaves the page and also on OK, ahead of OnOK. FALSE keeps the page in front,
// so a wrong date blocks both.
BOOL CMituDocPage::OnKillActive() {
  CheckLength(IDC_NM_KOUJI);
  CheckLength(IDC_NM_KENMEI);
  if (m_change && !ReadDates()) {
    m_dateError = 1;
    return FALSE;
  }
  return TRUE;
}

// Leaves the dates out, since ReadDates has already put them into m_v from OnKillActive. The texts
// are cut once more here, which also covers the number, for which CheckLength is not called.
void CMituDocPage::OnOK() {
  m_v->kouji = CutSjis(TextOf(this, IDC_NM_KOUJI), 60);
  m_v->mituNo = CutSjis(TextOf(this, IDC_NM_NO), 14);
  m_v->kenmei = CutSjis(TextOf(this, IDC_NM_KENMEI), 60);
  m_v->trade = CheckedOne(m_hWnd, kTradeIds, 4, m_v->trade);
  m_v->priceKind = CheckedOne(m_hWnd, kPriceIds, 6, m_v->priceKind);
  // Only a new document stores its trade and price kind as the setting that NewMituCreate reads
  // back to prefill a sheet. For a changed header, ChangeEntry packs them into the record's kind
  // byte instead.
  if (!m_change) {
    m_v->sougou = ::IsDlgButtonChecked(m_hWnd, IDC_NM_SOUGOU) == BST_CHECKED ? 1 : 0;
    SetTankaKindV3(m_v->trade, m_v->priceKind);
  }
}

// ---- the customer page ----------------------------------------------------------------------

CMituCustomerPage::CMituCustomerPage(UINT templateId, MituSheetValues* v) : CPropertyPage(templateId), m_v(v) {
  RegisterMituSheetResources();
}

BOOL CMituCustomerPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (const CustField& f : kCustFields) {
    SendDlgItemMessage(f.id, EM_LIMITTEXT, f.limit, 0);
    // The table holds pointers to members, so .* picks the string of this customer that belongs to
    // the row.
    SetDlgItemText(f.id, (m_v->cust.*f.text).c_str());
  }
  return TRUE;
}

BOOL CMituCustomerPage::OnCommand(UINT id, UINT code) {
  if (id == IDC_MC_YUBINREF) {
    // Whatever the lookup puts into the fields reaches m_v only through OnOK, which reads the
    // controls.
    RunYuubinRef(this, 1);
    return TRUE;
  }
  return CPropertyPage::OnCommand(id, code);
}

void CMituCustomerPage::OnOK() {
  for (const CustField& f : kCustFields) m_v->cust.*f.text = CutSjis(TextOf(this, f.id), (size_t)f.limit);
  // An empty name makes no history entry.
  if (!m_v->cust.name.empty()) UpdateHist(61, m_v->cust.name.c_str());
}

// ---- the sheets -------------------------------------------------------------------------------

CNewMituSheet::CNewMituSheet(CWnd* parent, bool invoice)
    : CPropertySheet("見積/請求書作成", parent), m_page1(&m_v, invoice), m_page2(&m_v) {
  // Without an Apply button the pages' OnOK runs only as the sheet closes with OK. Dates stored
  // earlier by ReadDates do no harm on a cancel, because the callers then ignore m_v.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // The order of the calls is the order of the tabs. The sheet keeps using the pages after this,
  // so they are members and live as long as it does; both work on the same m_v.
  AddPage(&m_page1);
  AddPage(&m_page2);
}

CChgMituSheet::CChgMituSheet(const char* caption, CWnd* parent, bool invoice)
    : CPropertySheet(caption, parent), m_page1(&m_v, invoice), m_page2(&m_v) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  AddPage(&m_page1);
  AddPage(&m_page2);
}
