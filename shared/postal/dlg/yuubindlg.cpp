// The postal-code lookup dialog.
#include "yuubindlg.h"

#include "plat/app.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace postal {

namespace {

using plat::DlgItem;
// No LBS_SORT appears in kList below, so the lists keep the order in which lines are added;
// OnInitDialog relies on this when it uses an index into the prefecture names as a line number.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kRoEdit = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;

// Both templates share this layout and differ only in the ids of the city and town edits, which
// are the parameters. Each list sits under the edit that shows its choice, at the same x: 6, 80
// and 214. The three edits at the top are read-only, so their texts come from the lists and the
// searches and not from typing.
#define YUUBIN_FORM(CITY, TOWN)                                                                         \
  {plat::CTL_STATIC, 1267, "  都道府県名           市  区  町  村  名                      町      域      名", \
   6, 4, 390, 10, SS_LEFT},                                                                              \
  {plat::CTL_EDIT, IDC_YB_KEN, nullptr, 6, 16, 70, 13, kRoEdit},                                         \
  {plat::CTL_EDIT, CITY, nullptr, 80, 16, 130, 13, kRoEdit},                                             \
  {plat::CTL_EDIT, TOWN, nullptr, 214, 16, 180, 13, kRoEdit},                                            \
  {plat::CTL_LISTBOX, IDC_YB_KENLIST, nullptr, 6, 32, 70, 150, kList},                                   \
  {plat::CTL_LISTBOX, IDC_YB_SHILIST, nullptr, 80, 32, 130, 150, kList},                                 \
  {plat::CTL_LISTBOX, IDC_YB_CHOULIST, nullptr, 214, 32, 180, 150, kList},                               \
  {plat::CTL_EDIT, IDC_YB_SHIKEY, nullptr, 80, 184, 90, 13, kEdit},                                      \
  {plat::CTL_BUTTON, IDC_YB_SHISEARCH, "検索", 172, 184, 38, 13, kPush},                                 \
  {plat::CTL_EDIT, IDC_YB_CHOUKEY, nullptr, 214, 184, 140, 13, kEdit},                                   \
  {plat::CTL_BUTTON, IDC_YB_CHOUSEARCH, "検索", 356, 184, 38, 13, kPush},                                \
  {plat::CTL_BUTTON, IDC_YB_PASTE, "住所に貼り付ける", 6, 206, 100, 12, BS_AUTOCHECKBOX | WS_TABSTOP},    \
  {plat::CTL_BUTTON, IDOK, "了解", 286, 204, 50, 15, kDefPush},                                          \
  {plat::CTL_BUTTON, IDCANCEL, "取消", 344, 204, 50, 15, kPush}

// The two ids here must equal cityEdit and townEdit of the variants that use the template: 198 and
// 199 for 125, 1055 and 1056 for 156.
const DlgItem kForm125[] = {YUUBIN_FORM(198, 199)};
const DlgItem kForm156[] = {YUUBIN_FORM(1055, 1056)};
#undef YUUBIN_FORM

const plat::DialogTemplate kTemplates[] = {
    {125, "郵便番号の参照", "ＭＳ Ｐゴシック", 9, 400, 226, kModal, kForm125, plat::CountOf(kForm125)},
    {156, "郵便番号の参照", "ＭＳ Ｐゴシック", 9, 400, 226, kModal, kForm156, plat::CountOf(kForm156)},
};

// Registers both templates on the first call and does nothing afterwards. The set is static
// because its address is handed over and must stay valid after the return.
void RegisterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kTemplates;
  set.dialogCount = plat::CountOf(kTemplates);
  plat::RegisterResources(&set);
}

// When s is shorter than prefix, compare sees only what s has and reports a difference, so the
// result is false. An empty prefix matches every text.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

const YuubinVariant kCabinetVariant{125, 198, 199, "検索ｴﾗｰ", "設定ｴﾗｰ"};
const YuubinVariant kEstimateVariant{156, 1055, 1056, "検索", "住所設定"};
// Shares template 125 with the cabinet; the two trailing flags hide the paste box and make OnOK
// insist on a town instead of a prefecture.
const YuubinVariant kLedgerVariant{125, 198, 199, "検索ｴﾗｰ", "設定ｴﾗｰ", false, true};

// The dialog keeps a reference to the variant, not a copy, so the variant must outlive it. The
// templates are registered here so that they are known before the dialog is run.
CYuubinDialog::CYuubinDialog(const YuubinVariant& variant, CWnd* parent)
    : CDialog(variant.templateId, parent), m_v(variant) {
  RegisterTemplates();
}

// Returns at most 1023 bytes of the control's text; the zeroed buffer gives "" if nothing is
// written to it.
std::string CYuubinDialog::EditText(int id) const {
  char buf[1024] = {};
  GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

int CYuubinDialog::Box(const char* text, const char* caption, unsigned icon) {
  return MessageBox(m_hWnd, text, caption, MB_OK | icon);
}

// Selects the first item of the list that begins with prefix; its index or -1.
int CYuubinDialog::ListSelect(int listId, const std::string& prefix) {
  CListBox* list = static_cast<CListBox*>(GetDlgItem(listId));
  if (!list) return -1;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString t;
    list->GetText(i, t);
    if (StartsWith(t.c_str(), prefix)) {
      list->SetCurSel(i);
      return i;
    }
  }
  return -1;
}

// Replaces m_entries, on which the city list, the town list, both searches and the final code
// depend. The town list and both edits are emptied too, since they would otherwise still show
// places of the previous prefecture.
void CYuubinDialog::LoadKen(const std::string& ken) {
  CWaitCursor wait;
  m_entries = LoadPrefecture(PrefectureFile(m_systemFolder, ken));
  CListBox* cities = static_cast<CListBox*>(GetDlgItem(IDC_YB_SHILIST));
  if (cities) {
    cities->ResetContent();
    for (const std::string& c : Cities(m_entries)) cities->AddString(c.c_str());
  }
  if (CListBox* towns = static_cast<CListBox*>(GetDlgItem(IDC_YB_CHOULIST))) towns->ResetContent();
  SetDlgItemText(m_v.cityEdit, "");
  SetDlgItemText(m_v.townEdit, "");
}

// Fills the town list from the entries already loaded, so LoadKen must have run for the
// prefecture. The town edit is cleared because a town of the former city no longer applies.
void CYuubinDialog::FillTowns(const std::string& city) {
  CListBox* towns = static_cast<CListBox*>(GetDlgItem(IDC_YB_CHOULIST));
  if (towns) {
    towns->ResetContent();
    for (const std::string& t : TownsOf(m_entries, city)) towns->AddString(t.c_str());
  }
  SetDlgItemText(m_v.townEdit, "");
}

// Restores the caller's address step by step: prefecture, then city, then town, each needing the
// one before it. Where a prefecture or city is not found, the dialog opens with the rest left
// blank for the user to choose.
BOOL CYuubinDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ::CheckDlgButton(m_hWnd, IDC_YB_PASTE, BST_CHECKED);
  // Hiding the box leaves its check mark set, so a variant without it still gets m_paste = 1 from
  // OnOK.
  if (!m_v.pasteBox)
    if (CWnd* paste = GetDlgItem(IDC_YB_PASTE)) paste->ShowWindow(SW_HIDE);
  if (m_loadKen) m_ken = m_loadKen();
  CListBox* kens = static_cast<CListBox*>(GetDlgItem(IDC_YB_KENLIST));
  const std::vector<std::string>& names = PrefectureNames();
  if (kens)
    for (const std::string& n : names) kens->AddString(n.c_str());
  SetDlgItemText(IDC_YB_KEN, "");
  SetDlgItemText(m_v.cityEdit, "");
  SetDlgItemText(m_v.townEdit, "");
  // The caller's text may go on after the name: "東京都千代田区" finds "東京都", index 12, and the plain
  // name is then used for the edit and the file.
  const int k = FirstNamePrefixOf(names, m_ken);
  if (k < 0) return TRUE;
  // Line k is names[k] because the names were added in order to an unsorted list.
  if (kens) kens->SetCurSel(k);
  SetDlgItemText(IDC_YB_KEN, names[(size_t)k].c_str());
  LoadKen(names[(size_t)k]);
  const int c = FindCityPrefixOf(m_entries, m_shi);
  if (c < 0) return TRUE;
  const int item = ListSelect(IDC_YB_SHILIST, m_entries[(size_t)c].city);
  if (item >= 0) {
    CString t;
    static_cast<CListBox*>(GetDlgItem(IDC_YB_SHILIST))->GetText(item, t);
    SetDlgItemText(m_v.cityEdit, t.c_str());
    FillTowns(t.c_str());
  }
  // This looks through the towns of all cities in the prefecture, so the hit counts only if the
  // list, filled for the chosen city, has a line for it.
  const int t = FindTownPrefixOf(m_entries, m_chou);
  if (t >= 0 && ListSelect(IDC_YB_CHOULIST, m_entries[(size_t)t].town) >= 0) {
    CString text;
    CListBox* towns = static_cast<CListBox*>(GetDlgItem(IDC_YB_CHOULIST));
    towns->GetText(towns->GetCurSel(), text);
    SetDlgItemText(m_v.townEdit, text.c_str());
  }
  return TRUE;
}

// A choice in one list refills those that depend on it: a prefecture reloads the cities, a city
// reloads the towns. List notifications other than LBN_SELCHANGE are taken without action; ids not
// handled here, IDOK and IDCANCEL among them, go to the base class.
BOOL CYuubinDialog::OnCommand(UINT id, UINT code) {
  // Text of the selected line, or "" when the list is missing or has no selection.
  auto selected = [&](int listId) -> std::string {
    CListBox* list = static_cast<CListBox*>(GetDlgItem(listId));
    const int sel = list ? list->GetCurSel() : -1;
    if (sel < 0) return "";
    CString t;
    list->GetText(sel, t);
    return t.c_str();
  };
  switch (id) {
    case IDC_YB_KENLIST:
      if (code == LBN_SELCHANGE) {
        const std::string ken = selected(IDC_YB_KENLIST);
        SetDlgItemText(IDC_YB_KEN, ken.c_str());
        LoadKen(ken);
      }
      return TRUE;
    case IDC_YB_SHILIST:
      if (code == LBN_SELCHANGE) {
        const std::string city = selected(IDC_YB_SHILIST);
        SetDlgItemText(m_v.cityEdit, city.c_str());
        FillTowns(city);
      }
      return TRUE;
    case IDC_YB_CHOULIST:
      if (code == LBN_SELCHANGE) SetDlgItemText(m_v.townEdit, selected(IDC_YB_CHOULIST).c_str());
      return TRUE;
    case IDC_YB_SHISEARCH: {
      if (EditText(IDC_YB_KEN).empty()) {
        Box("都道府県が指定されていません。", m_v.searchCaption, MB_ICONWARNING);
        return TRUE;
      }
      const std::string key = EditText(IDC_YB_SHIKEY);
      if (key.empty()) {
        Box("検索市区町村名のキーが指定されていません。", m_v.searchCaption, MB_ICONWARNING);
        return TRUE;
      }
      // The search starts from the first entry each time, so pressing the button again with the
      // same key gives the same city.
      const int e = FindCityStartingWith(m_entries, key);
      if (e < 0) {
        Box("該当する市区町村名はありません。", m_v.searchCaption, MB_ICONINFORMATION);
        return TRUE;
      }
      // Selecting a line from code sends no LBN_SELCHANGE, so the edit and the town list are
      // updated here just as a click would do.
      if (ListSelect(IDC_YB_SHILIST, m_entries[(size_t)e].city) >= 0) {
        const std::string city = selected(IDC_YB_SHILIST);
        SetDlgItemText(m_v.cityEdit, city.c_str());
        FillTowns(city);
      }
      return TRUE;
    }
    case IDC_YB_CHOUSEARCH: {
      const std::string city = EditText(m_v.cityEdit);
      // A prefecture or a city is enough here; an empty city lets the search below run over all
      // loaded entries.
      if (EditText(IDC_YB_KEN).empty() && city.empty()) {
        Box("都道府県が指定されていません。", m_v.searchCaption, MB_ICONWARNING);
        return TRUE;
      }
      const std::string key = EditText(IDC_YB_CHOUKEY);
      if (key.empty()) {
        Box("検索町域名のキーが指定されていません。", m_v.searchCaption, MB_ICONWARNING);
        return TRUE;
      }
      const int e = FindTownStartingWith(m_entries, city, key);
      if (e < 0) {
        Box("該当する町域名はありません。", m_v.searchCaption, MB_ICONINFORMATION);
        return TRUE;
      }
      if (ListSelect(IDC_YB_CHOULIST, m_entries[(size_t)e].town) >= 0)
        SetDlgItemText(m_v.townEdit, selected(IDC_YB_CHOULIST).c_str());
      return TRUE;
    }
    default:
      return CDialog::OnCommand(id, code);
  }
}

// Checks the choice, copies it to the public members and closes. On a refusal it returns before
// any member is changed, so the dialog stays open with its entries intact.
void CYuubinDialog::OnOK() {
  const std::string ken = EditText(IDC_YB_KEN), city = EditText(m_v.cityEdit);
  // With needsTown a city and a town are required; otherwise a prefecture and a city, and the town
  // may stay empty.
  if (city.empty() || (m_v.needsTown ? EditText(m_v.townEdit).empty() : ken.empty())) {
    Box("住所が指定されていません。", m_v.addressCaption, MB_ICONWARNING);
    return;
  }
  m_ken = ken;
  m_shi = city;
  m_chou = EditText(m_v.townEdit);
  // The code must be looked up before the entries are dropped and before the general town is
  // blanked below, because CodeOf compares the town exactly.
  m_yubin = CodeOf(m_entries, m_shi, m_chou);
  m_paste = ::IsDlgButtonChecked(m_hWnd, IDC_YB_PASTE) == BST_CHECKED ? 1 : 0;
  m_entries.clear();
  m_entries.shrink_to_fit();
  // The general entry is a placeholder and no part of an address: with code 1000000 the caller
  // gets "100-0000" and an empty town.
  if (m_chou == kGeneralTown) m_chou.clear();
  if (m_saveKen) m_saveKen(m_ken);
  // size() counts bytes, so ten double-byte characters still fit. The message only informs: the
  // full text is kept and the dialog closes with IDOK.
  if (m_chou.size() > 20) Box("町域名が長すぎますので修正して下さい。", "確認", MB_OK);
  EndDialog(IDOK);
}

// Frees the entries and leaves m_shi, m_chou, m_yubin and m_paste as the caller set them. m_ken
// may already hold the remembered prefecture, taken over in OnInitDialog.
void CYuubinDialog::OnCancel() {
  m_entries.clear();
  m_entries.shrink_to_fit();
  EndDialog(IDCANCEL);
}

}  // namespace postal
