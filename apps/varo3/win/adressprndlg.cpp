/*
 * Runs the address printing dialog: a table describes its controls, and the class turns clicks
 * into page state for the preview and the print jobs. A kind radio goes through ChooseKind, which
 * switches the control groups, has SyncState copy the controls into members and posts a redraw. A
 * picked name becomes texts for the selected label, or for the single envelope or postcard. Clicks
 * on groups and customers change m_ListSel, from which the two list pages collect their rows
 * again. The constructor hands these pages to the base class as hooks.
 */
#include "adressprndlg.h"

#include <cstring>

#include "addressprint/cursors.h"
#include "addressprint/previewwnd.h"
#include "adressvariant.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "lumbra3/lumbra3.h"
#include "plat/controls.h"
#include "plat/messages.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
#include "varo3ini.h"

using addressprint::kKindFuutou;
using addressprint::kKindHagaki;
using addressprint::kKindMitu;
using addressprint::kKindSeal;
using addressprint::kKindTorihiki;

namespace {

using plat::DlgItem;
// DS_SETFONT belongs with the face and point size that kDialogs gives; without it the template
// would carry no font.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
const DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// WS_GROUP ends the previous group, and an auto radio clears the others of its own group. The five
// kind radios therefore stand together in the table, although they are drawn in two boxes (y 50
// and y 312).
const DWORD kFirstRadio = kRadio | WS_GROUP;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
// LBS_NOTIFY makes the list send LBN_SELCHANGE, on which the name, group and customer handling in
// OnCommand depends.
const DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
const DWORD kDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
const DWORD kBox = BS_GROUPBOX | WS_GROUP;

// Radios of one choice follow one another; every other control starts a new group.
const DlgItem kItems[] = {
    {plat::CTL_STATIC, -1, "形式ｸﾞﾙｰﾌﾟ", 8, 7, 44, 10, SS_LEFT | WS_GROUP},
    {plat::CTL_COMBOBOX, IDC_AP_GROUP, nullptr, 54, 5, 92, 120, kDrop},
    {plat::CTL_BUTTON, IDC_AP_JISHA, "自社名 -メイン", 152, 6, 94, 10, kCheck},
    {plat::CTL_BUTTON, IDC_AP_MEMO, "ﾒﾓ欄設定", 8, 20, 56, 14, kPush},
    {plat::CTL_BUTTON, IDC_AP_ZOOM, "拡大", 68, 20, 40, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, IDC_AP_PRINT, "印刷", 112, 20, 42, 14, kPush},
    {plat::CTL_BUTTON, IDC_AP_PRINTER, "ﾌﾟﾘﾝﾀ", 158, 20, 42, 14, kPush},
    {plat::CTL_BUTTON, IDOK, "終了", 204, 20, 42, 14, kPush},
    {plat::CTL_BUTTON, -1, "郵便物", 4, 38, 244, 130, kBox},
    {plat::CTL_BUTTON, IDC_AP_SEAL, "住所ｼｰﾙ", 10, 50, 50, 10, kFirstRadio},
    {plat::CTL_BUTTON, IDC_AP_HAGAKI, "はがき", 64, 50, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_FUUTOU, "封筒", 108, 50, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_TORIHIKI, "取引一覧", 10, 312, 50, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_MITU, "見積一覧", 64, 312, 50, 10, kRadio},
    {plat::CTL_LISTBOX, IDC_AP_NAMES, nullptr, 10, 64, 120, 82, kList},
    {plat::CTL_BUTTON, IDC_AP_NASHI, "なし", 140, 66, 40, 10, kFirstRadio},
    {plat::CTL_BUTTON, IDC_AP_SAMA, "様", 140, 80, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_DONO, "殿", 140, 94, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_ONCHUU, "御中", 140, 108, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_ZAICHUU, "在中印刷", 10, 152, 52, 10, kCheck},
    {plat::CTL_COMBOBOX, IDC_AP_ZAIKIND, nullptr, 64, 150, 84, 120, kDrop},
    {plat::CTL_EDIT, IDC_AP_ZAITEXT, nullptr, 152, 150, 90, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, -1, "封筒属性", 4, 172, 244, 126, kBox},
    {plat::CTL_BUTTON, 1114, "長形1号 142x332", 10, 184, 70, 10, kFirstRadio},
    {plat::CTL_BUTTON, 1115, "長形2号 119x277", 10, 197, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1116, "長形3号 120x235", 10, 210, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1117, "長形40号 90x225", 10, 223, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1118, "長形4号 90x205", 10, 236, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1119, "角形0号 287x382", 10, 249, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1120, "角形1号 270x382", 10, 262, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1121, "角形2号 240x332", 82, 184, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1122, "角形3号 216x277", 82, 197, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1123, "角形4号 197x267", 82, 210, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1124, "角形5号 190x240", 82, 223, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1125, "角形6号 162x229", 82, 236, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1126, "角形7号 142x205", 82, 249, 70, 10, kRadio},
    {plat::CTL_BUTTON, 1127, "角形8号 119x197", 82, 262, 70, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_TATE, "縦", 160, 184, 36, 10, kFirstRadio},
    {plat::CTL_BUTTON, IDC_AP_YOKO, "横", 200, 184, 36, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_BACK, "裏", 160, 198, 36, 10, kCheck},
    {plat::CTL_BUTTON, IDC_AP_POSITION, "印字位置", 160, 212, 60, 14, kPush},
    {plat::CTL_BUTTON, IDC_AP_DEVICE, "ﾃﾞﾊﾞｲｽ依存で印刷", 10, 280, 100, 10, kCheck},
    {plat::CTL_BUTTON, -1, "一覧物", 4, 302, 244, 132, kBox},
    {plat::CTL_BUTTON, IDC_AP_B5, "B5", 120, 312, 28, 10, kFirstRadio},
    {plat::CTL_BUTTON, IDC_AP_A4, "A4", 150, 312, 28, 10, kRadio},
    {plat::CTL_BUTTON, IDC_AP_TOFILE, "ﾌｧｲﾙへ", 186, 312, 50, 10, kCheck},
    {plat::CTL_LISTBOX, IDC_AP_GROUPS, nullptr, 10, 326, 110, 74, kList},
    {plat::CTL_LISTBOX, IDC_AP_CUSTOMERS, nullptr, 124, 326, 118, 74, kList | LBS_MULTIPLESEL},
    {plat::CTL_LISTBOX, IDC_AP_BUSHO, nullptr, 124, 402, 118, 14, kList | WS_DISABLED},
    {plat::CTL_BUTTON, IDC_AP_ALLON, "全ON", 10, 402, 36, 14, kPush},
    {plat::CTL_BUTTON, IDC_AP_ALLOFF, "全OFF", 50, 402, 36, 14, kPush},
    {plat::CTL_BUTTON, IDC_AP_PREV, "前へ", 10, 418, 36, 12, kPush},
    {plat::CTL_BUTTON, IDC_AP_NEXT, "次へ", 50, 418, 36, 12, kPush},
    {plat::CTL_STATIC, IDC_AP_IMAGE, "IMAGE", 252, 4, 4, 10, SS_LEFT | WS_GROUP},
};

// The controls keep to the left 256 of the 700 dialog units; the width beyond them is for the
// preview.
const plat::DialogTemplate kDialogs[] = {
    {IDD_ADRESSPRN, "住所印刷", "ＭＳ ゴシック", 10, 700, 440, kModal | WS_MAXIMIZEBOX, kItems, plat::CountOf(kItems)},
};

const plat::CursorRes kCursors[] = {{163, nullptr, &addressprint::kGrabCursorArt},
                                    {162, nullptr, &addressprint::kOpenHandCursorArt},
                                    {180, nullptr, &addressprint::kLoupeCursorArt}};

// The picture of 拡大, beside the program like the toolbar strips.
const plat::BitmapRes kBitmaps[] = {{179, "res\\zoom179.bmp", nullptr, 0}};

// The cast is unchecked, so id must be that of a list box. A missing control stays null, and the
// callers test for it.
CListBox* List(CWnd* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }
CComboBox* Combo(CWnd* d, int id) { return static_cast<CComboBox*>(d->GetDlgItem(id)); }

}  // namespace

// The constructor calls this for each dialog, so the flag lets the set be registered once. The set
// is static because its address is handed over and has to stay valid after the return.
void RegisterAdressPrnResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  set.cursors = kCursors;
  set.cursorCount = plat::CountOf(kCursors);
  set.bitmaps = kBitmaps;
  set.bitmapCount = plat::CountOf(kBitmaps);
  plat::RegisterResources(&set);
}

// A source other than 2 counts as 1. The resources are registered here so that the template is
// known before the window is created.
CAdressPrnDlg::CAdressPrnDlg(int source, CWnd* parent)
    : CAdressDlgBase(IDD_ADRESSPRN, parent, Varo3AdressVariant()), m_Source(source == 2 ? 2 : 1) {
  RegisterAdressPrnResources();
  // The hooks sort the kinds in two: kKindTorihiki goes to m_TorihikiPage, and whatever else
  // arrives goes to m_MituPage. A further list kind would need its own branch in all four.
  m_ListHooks.lastPage = [this](int kind) {
    return kind == kKindTorihiki ? m_TorihikiPage.GetLastPage() : m_MituPage.GetLastPage();
  };
  m_ListHooks.setPage = [this](int kind, int page) {
    (kind == kKindTorihiki ? m_TorihikiPage.m_Page : m_MituPage.m_Page) = page;
  };
  m_ListHooks.drawPage = [this](int kind, CDC* dc, int x, int y, const RECT& page, int sx, int sy, int zoom) {
    if (kind == kKindTorihiki)
      m_TorihikiPage.DrawPage(dc, x, y, page, POINT{sx, sy}, zoom);
    else
      m_MituPage.DrawPage(dc, x, y, page, POINT{sx, sy}, zoom);
  };
  // The int between kind and out is not used; WriteText decides by itself what text comes back.
  m_ListHooks.writePage = [this](int kind, int, std::string* out) {
    *out = kind == kKindTorihiki ? m_TorihikiPage.WriteText() : m_MituPage.WriteText();
    return true;
  };
}

// An id without a control is passed over, so the lists may name controls that a template lacks.
void CAdressPrnDlg::EnableIds(std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

// Relies on the ids of the fourteen envelope kinds being consecutive, 1114 to 1127.
void CAdressPrnDlg::EnableFuutouGroup(bool on) {
  for (int id = IDC_AP_KIND1; id <= IDC_AP_KIND14; ++id) EnableIds({id}, on);
  EnableIds({IDC_AP_DEVICE, IDC_AP_TATE, IDC_AP_YOKO, IDC_AP_BACK, IDC_AP_POSITION}, on);
}

// Every call sets all six groups, so the flags describe the whole state and nothing is left over
// from the former kind. The zaichuu flag switches its three controls together; a caller that
// passes true must afterwards turn the combo and the edit off again if the box is not checked.
void CAdressPrnDlg::SetGroups(bool fuutou, bool page, bool zaichuu, bool adress, bool list, bool file) {
  EnableFuutouGroup(fuutou);
  EnableIds({IDC_AP_PREV, IDC_AP_NEXT}, page);
  EnableIds({IDC_AP_ZAICHUU, IDC_AP_ZAIKIND, IDC_AP_ZAITEXT}, zaichuu);
  EnableIds({IDC_AP_NAMES, IDC_AP_NASHI, IDC_AP_SAMA, IDC_AP_DONO, IDC_AP_ONCHUU}, adress);
  EnableIds({IDC_AP_GROUPS, IDC_AP_CUSTOMERS}, list);
  EnableIds({IDC_AP_TOFILE}, file);
}

// Posted, not sent, so the redraw runs after the current message has been handled and sees the
// finished state. Without a window nothing is posted.
void CAdressPrnDlg::PostRedraw() {
  if (m_hWnd) PostMessage(WM_COMMAND, addressprint::kRedrawCommand, 0);
}

// The controls get their defaults first, SyncState then copies them into the members, and the
// redraw is posted last. A default added after SyncState would show in the control but not in the
// page state.
BOOL CAdressPrnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // 1. Maximised.
  ShowMaximised();
  // 2. The preview right of the controls.
  CreatePreview();
  // 3. Printer and device-dependent envelopes.
  m_PrinterSlot = GetStdPrnIni(-1);
  if (GetPrnDevModeV3() == 1) {
    CheckDlgButton(IDC_AP_DEVICE, BST_CHECKED);
    m_DeviceDependent = 1;
    ApplyDeviceKinds();
  }
  // 4.
  if (GetLayoutMemoIni() == 0)
    if (CWnd* memo = GetDlgItem(IDC_AP_MEMO)) memo->ShowWindow(SW_HIDE);
  if (m_Preview) m_Preview->Reset();
  // 5.
  m_UserColor = GetUserColorId(0);
  // The stored switch is turned round: 0 gives m_ShowNotice 1, and another value gives 0.
  m_ShowNotice = VariantFuutouChuui(*m_Variant) == 0 ? 1 : 0;
  // Only a stored 1 gives type 1; an unset or odd value falls back to 2.
  m_SheetType = GetAdressSheetIni() == 1 ? 1 : 2;
  m_DateStyle = GetPrnDate1V3();
  char era[100] = {};
  GetGengouIni(era);
  m_EraName = era;
  // -1 means that no label is selected; PickName fills a label only from index 0 up.
  m_Selected = m_Hovered = -1;
  // 6. The picture of 拡大 and the layout groups.
  if (auto* zoom = static_cast<CButton*>(GetDlgItem(IDC_AP_ZOOM))) zoom->SetBitmapResource(179);
  char names[10][64] = {};
  GetLayoutIni(names);
  if (CComboBox* c = Combo(this, IDC_AP_GROUP)) {
    for (auto& n : names) c->AddString(n);
    int first = 1, second = 1;
    GetInitLayoutGroupIni(&first, &second);
    c->SetCurSel(first >= 1 && first <= 10 ? first - 1 : 0);
  }
  // 7.
  ResetLabels();
  CheckDlgButton(IDC_AP_JISHA, BST_CHECKED);
  // 8.
  CheckRadioButton(IDC_AP_SEAL, IDC_AP_MITU, IDC_AP_SEAL);
  CheckRadioButton(IDC_AP_TATE, IDC_AP_YOKO, IDC_AP_TATE);
  CheckRadioButton(IDC_AP_KIND1, IDC_AP_KIND14, IDC_AP_KIND1);
  CheckRadioButton(IDC_AP_B5, IDC_AP_A4, IDC_AP_A4);
  // Checking a radio from code sends no command, so the kind and the envelope kind are set by hand
  // to match the radios checked above.
  m_Kind = kKindSeal;
  m_FuutouKind = 1;
  EnableIds({IDC_AP_TOFILE}, false);
  // 9.
  const int honorific = GetPrnKeishouV3();
  // The stored 1 to 4 map onto the consecutive ids 223 to 226, so 2 checks 224 (様). With another
  // value no radio is checked, and CheckedHonorific then gives 0.
  if (honorific >= 1 && honorific <= 4) CheckRadioButton(IDC_AP_NASHI, IDC_AP_ONCHUU, IDC_AP_NASHI + honorific - 1);
  // 10. The names of the source.
  const CabinetState& s = Cabinet();
  if (CListBox* l = List(this, IDC_AP_NAMES)) {
    l->AddString("印刷取消");
    const std::vector<std::string> picked = AdressPickNames(m_Source, s.tan, s.hik);
    m_NameCount = 0;
    for (const std::string& n : picked) {
      l->AddString(n.c_str());
      // The list box shows all picked names; m_Names keeps at most the first 150, and only for
      // source 2, so the array cannot overrun.
      if (m_Source == 2 && m_NameCount < 150) m_Names[m_NameCount++] = n;
    }
  }
  // 12.
  m_DataKind = s.dataKind;
  // With data kind 2 the same radio, id and kind serve the bills; only the caption changes.
  if (s.dataKind == 2) SetDlgItemText(IDC_AP_MITU, "請求一覧");
  // 13. Groups of the year.
  ReadGrpFile(s.yearIndex, &m_Grp);
  m_GroupSlots.clear();
  if (CListBox* l = List(this, IDC_AP_GROUPS))
    for (int g = 0; g < cabinet::kGrpSlots; ++g)
      if (m_Grp.rec[g].flag != 0) {
        l->AddString(cabinet::FieldText(m_Grp.rec[g].name).c_str());
        m_GroupSlots.push_back(g);
      }
  // The index counts from 1997, so index 3 is the year 2000.
  const int year = s.yearIndex + 1997;
  m_MituPage.m_Year = m_TorihikiPage.m_Year = year;
  m_MituPage.m_DataKind = s.dataKind;
  m_MituPage.m_Roumu2Off = GetIchiranRoumu2OffV3();
  // 14. Control groups; 在中 in line with its box.
  SetGroups(false, false, true, true, false, false);
  // Must follow SetGroups, which has just enabled all three 在中 controls whatever the box says.
  LoadZaichuu();
  // 15.
  SyncState();
  PostRedraw();
  return TRUE;
}

// Walks the four consecutive ids from IDC_AP_NASHI and gives the position from 1, so 殿 (225) gives
// 3.
int CAdressPrnDlg::CheckedHonorific() const {
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(IDC_AP_NASHI + i) == BST_CHECKED) return i + 1;
  return 0;
}

// The controls are the source and the members the copy, so this has to run after each change to a
// control and before anything is drawn or printed. The kind and the envelope kind are not read
// here; ChooseKind and OnCommand keep those. A combo box without a selection counts as group 0,
// and the writing direction is 2 for 横 and otherwise 1.
void CAdressPrnDlg::SyncState() {
  if (const CComboBox* c = Combo(this, IDC_AP_GROUP)) m_LayoutGroupIndex = c->GetCurSel() < 0 ? 0 : c->GetCurSel();
  m_JishaMain = IsDlgButtonChecked(IDC_AP_JISHA) == BST_CHECKED ? 1 : 0;
  m_Writing = IsDlgButtonChecked(IDC_AP_YOKO) == BST_CHECKED ? 2 : 1;
  m_Back = IsDlgButtonChecked(IDC_AP_BACK) == BST_CHECKED ? 1 : 0;
  m_DeviceDependent = IsDlgButtonChecked(IDC_AP_DEVICE) == BST_CHECKED ? 1 : 0;
  m_ListB5 = IsDlgButtonChecked(IDC_AP_B5) == BST_CHECKED ? 1 : 0;
  m_ListToFile = IsDlgButtonChecked(IDC_AP_TOFILE) == BST_CHECKED ? 1 : 0;
  ReadZaichuu();
}

// Turns all fourteen envelope kinds off and then enables those the printer in m_PrinterSlot
// offers, matched by paper code or by paper size. The button for the print position goes off as
// well and stays off while printing depends on the device.
void CAdressPrnDlg::ApplyDeviceKinds() {
  EnableIds({IDC_AP_POSITION}, false);
  for (int id = IDC_AP_KIND1; id <= IDC_AP_KIND14; ++id) EnableIds({id}, false);
  char printer[256] = {};
  GetPrnDrvIni(m_PrinterSlot, printer, 0);
  std::vector<addressprint::FuutouPaper> papers;
  std::vector<WORD> codes(512);
  std::vector<POINT> sizes(512);
  int n = GetPrnEnvEnable(printer, codes.data(), nullptr, sizes.data());
  // The count is cut to the 512 entries that the vectors hold, so the loop below cannot read past
  // them. With a count of 0 an empty paper list goes to the two matchers.
  if (n > 512) n = 512;
  for (int i = 0; i < n; ++i)
    papers.push_back({codes[(size_t)i], (int)sizes[(size_t)i].x, (int)sizes[(size_t)i].y});
  // Kinds count from 1, hence one element more than there are kinds; element 0 is not read.
  bool byCode[addressprint::kFuutouKinds + 1] = {}, bySize[addressprint::kFuutouKinds + 1] = {};
  addressprint::DeviceFuutouKindsByCode(papers, byCode);
  addressprint::DeviceFuutouKinds(papers, bySize);
  // Either match is enough. Kind 3 enables id 1114 + 3 - 1 = 1116, the 長形3号 radio.
  for (int k = 1; k <= addressprint::kFuutouKinds; ++k)
    if (byCode[k] || bySize[k]) EnableIds({IDC_AP_KIND1 + k - 1}, true);
}

// Sets which controls are usable for a kind and brings the page state in line. Labels and
// postcards are put back to 縦, envelopes keep the direction the user chose, and the two lists are
// set to 横 by their collectors.
void CAdressPrnDlg::ChooseKind(int kind) {
  m_Kind = kind;
  switch (kind) {
    case kKindSeal:
      SetGroups(false, false, true, true, false, false);
      CheckRadioButton(IDC_AP_TATE, IDC_AP_YOKO, IDC_AP_TATE);
      break;
    case kKindFuutou:
      SetGroups(true, false, true, true, false, false);
      ShowFuutouNotice();
      m_FuutouKind = GetCheckedRadioButton(IDC_AP_KIND1, IDC_AP_KIND14);
      // GetCheckedRadioButton gives 0 when no radio is checked, which becomes -1 for no kind; id
      // 1116 becomes kind 3.
      m_FuutouKind = m_FuutouKind ? m_FuutouKind - IDC_AP_KIND1 + 1 : -1;
      m_FuutouPaper = GetFuutouPaperSizeIni();
      break;
    case kKindHagaki:
      SetGroups(false, false, false, true, false, false);
      CheckRadioButton(IDC_AP_TATE, IDC_AP_YOKO, IDC_AP_TATE);
      break;
    default:
      if (kind == kKindTorihiki)
        CollectTorihiki();
      else
        CollectMitu();
      // The collectors have already set the groups, synchronised the state and posted the redraw,
      // so the common end below is skipped.
      return;
  }
  // Enabling the 在中 group enables all three; the box then brings them in line.
  if (kind != kKindHagaki && IsDlgButtonChecked(IDC_AP_ZAICHUU) != BST_CHECKED)
    EnableIds({IDC_AP_ZAIKIND, IDC_AP_ZAITEXT}, false);
  // Comes after the radios have been changed, so that m_Writing takes up the direction just set.
  SyncState();
  PostRedraw();
}

void CAdressPrnDlg::CollectTorihiki() {
  SetGroups(false, true, false, false, true, true);
  // Back to the first page, because the old page number could lie beyond the last page of the new
  // rows.
  m_TorihikiPage.m_Page = 0;
  CollectTorihikiRows(CabinetListSource(), m_Grp, m_ListSel, &m_TorihikiPage.m_Rows);
  // Must come before SyncState, which turns the checked 横 into m_Writing 2.
  CheckRadioButton(IDC_AP_TATE, IDC_AP_YOKO, IDC_AP_YOKO);
  SyncState();
  PostRedraw();
}

// Does for the estimates what CollectTorihiki does for the customers: the same groups, the same
// selection, the first page again and 横.
void CAdressPrnDlg::CollectMitu() {
  SetGroups(false, true, false, false, true, true);
  CollectMituRows(CabinetListSource(), m_Grp, m_ListSel, &m_MituPage.m_Rows);
  m_MituPage.m_Page = 0;
  CheckRadioButton(IDC_AP_TATE, IDC_AP_YOKO, IDC_AP_YOKO);
  SyncState();
  PostRedraw();
}

// Fills the customer list for the chosen group and highlights the customers flagged in m_ListSel.
// The list is emptied before the line is checked, so without a chosen group it ends up empty;
// OnAllOn makes use of that.
void CAdressPrnDlg::OnGroupSelected() {
  CListBox* groups = List(this, IDC_AP_GROUPS);
  CListBox* customers = List(this, IDC_AP_CUSTOMERS);
  if (!groups || !customers) return;
  customers->ResetContent();
  const int line = groups->GetCurSel();
  if (line < 0 || line >= (int)m_GroupSlots.size()) return;
  const int g = m_GroupSlots[(size_t)line];
  cabinet::TanBlock tan;
  ReadTanFileOf(g, m_Grp, &tan);
  int used = 0;
  for (const cabinet::TanRecord& r : tan.rec) {
    if (r.flag == 0) continue;
    customers->AddString(cabinet::FieldText(r.name).c_str());
    if (m_ListSel.Get(g, used)) customers->SetSel(used, TRUE);
    ++used;
  }
}

// Flips the flag of the clicked customer, shows its department and collects the list on show
// again. m_ListSel holds the truth and the highlight only follows it.
void CAdressPrnDlg::OnCustomerClicked() {
  CListBox* groups = List(this, IDC_AP_GROUPS);
  CListBox* customers = List(this, IDC_AP_CUSTOMERS);
  if (!groups || !customers) return;
  // In a multiple-selection list GetCurSel gives the line with the focus, which after a click is
  // the line clicked.
  const int line = groups->GetCurSel(), c = customers->GetCurSel();
  if (line < 0 || line >= (int)m_GroupSlots.size() || c < 0) return;
  const int g = m_GroupSlots[(size_t)line];
  m_ListSel.Toggle(g, c);
  // The lines show the flags.
  for (int i = 0; i < customers->GetCount(); ++i) customers->SetSel(i, m_ListSel.Get(g, i) ? TRUE : FALSE);
  // The department of the customer clicked.
  cabinet::TanBlock tan;
  ReadTanFileOf(g, m_Grp, &tan);
  int used = 0;
  if (CListBox* busho = List(this, IDC_AP_BUSHO)) {
    busho->ResetContent();
    for (const cabinet::TanRecord& r : tan.rec) {
      if (r.flag == 0) continue;
      // Counts used records just as OnGroupSelected does, so that line c leads to the same
      // customer.
      if (used++ == c) busho->AddString(cabinet::FieldText(r.busho).c_str());
    }
  }
  // The list on show is made from the flags and must be collected again. For the other kinds the
  // flags are merely kept until a list is chosen.
  if (IsDlgButtonChecked(IDC_AP_TORIHIKI) == BST_CHECKED) CollectTorihiki();
  if (IsDlgButtonChecked(IDC_AP_MITU) == BST_CHECKED) CollectMitu();
}

// Changes the flags of all groups at once. The group selection is dropped first, so
// OnGroupSelected finds no line and leaves the customer list empty; a highlight from before the
// change cannot remain.
void CAdressPrnDlg::OnAllOn(bool on) {
  if (CListBox* l = List(this, IDC_AP_CUSTOMERS)) l->ResetContent();
  if (CListBox* l = List(this, IDC_AP_GROUPS)) l->SetCurSel(-1);
  if (on)
    m_ListSel.AllOn(m_Source, Cabinet().grpSlot);
  else
    m_ListSel.AllOff();
  OnGroupSelected();
  if (IsDlgButtonChecked(IDC_AP_TORIHIKI) == BST_CHECKED) CollectTorihiki();
  if (IsDlgButtonChecked(IDC_AP_MITU) == BST_CHECKED) CollectMitu();
}

// Steps through the list whose radio is checked; for the other kinds nothing happens. The page
// counts from 0 and stays within 0 to last: with last 2, a step forward on page 2 changes nothing.
// The rows are the same, so repainting the preview is enough.
void CAdressPrnDlg::OnPage(int step) {
  CAdressListPageBase* page = nullptr;
  int last = 0;
  if (IsDlgButtonChecked(IDC_AP_TORIHIKI) == BST_CHECKED) {
    page = &m_TorihikiPage;
    last = m_TorihikiPage.GetLastPage();
  } else if (IsDlgButtonChecked(IDC_AP_MITU) == BST_CHECKED) {
    page = &m_MituPage;
    last = m_MituPage.GetLastPage();
  }
  if (!page) return;
  if (step < 0 && page->m_Page > 0) --page->m_Page;
  if (step > 0 && page->m_Page < last) ++page->m_Page;
  if (m_Preview && m_Preview->m_hWnd) m_Preview->Invalidate();
}

void CAdressPrnDlg::PickName(int p) {
  if (p < 0) return;
  const CabinetState& s = Cabinet();
  addressprint::AdressSlotTexts texts;
  if (p >= 1) {
    // The list shows names, not slots, so the line is first turned into a record number. A number
    // past the end of the block returns with the page unchanged.
    const int rec = ListPosToRecord(m_Source, p, s.tan, s.hik);
    const char* suffix = addressprint::HonorificSuffix(CheckedHonorific());
    if (m_Source == 1) {
      if (rec >= cabinet::kTanSlots) return;
      texts = SlotTextsOfTan(s.tan.rec[rec], suffix);
    } else {
      if (rec >= cabinet::kHikSlots) return;
      texts = SlotTextsOfHik(s.hik.rec[rec], suffix, m_DateStyle, m_EraName.c_str());
    }
  }
  if (m_Kind == kKindSeal) {
    if (m_Selected >= 0) {
      if (p >= 1)
        FillLabel(m_Selected, texts);
      else
        ClearLabel(m_Selected);
      // The selection is dropped once the label is done, so a second pick does not overwrite it; a
      // label has to be selected again first.
      m_Selected = m_Hovered = -1;
    }
  } else if (m_Kind == kKindFuutou || m_Kind == kKindHagaki) {
    m_Single = texts;
  }
  ReadZaichuu();
  // Sent, unlike in PostRedraw, so the redraw command has been handled before this returns.
  SendMessage(WM_COMMAND, addressprint::kRedrawCommand, 0);
}

// Turns control messages into state changes and leaves to the base class what is not handled here.
// The envelope kinds are taken before the switch because they form a range of ids: 1121 gives kind
// 1121 - 1114 + 1 = 8.
BOOL CAdressPrnDlg::OnCommand(UINT id, UINT code) {
  if ((int)id >= IDC_AP_KIND1 && (int)id <= IDC_AP_KIND14) {
    m_FuutouKind = (int)id - IDC_AP_KIND1 + 1;
    m_FuutouPaper = GetFuutouPaperSizeIni();
    SyncState();
    PostRedraw();
    return TRUE;
  }
  switch (id) {
    case IDC_AP_SEAL: ChooseKind(kKindSeal); return TRUE;
    case IDC_AP_FUUTOU: ChooseKind(kKindFuutou); return TRUE;
    case IDC_AP_HAGAKI: ChooseKind(kKindHagaki); return TRUE;
    case IDC_AP_TORIHIKI: ChooseKind(kKindTorihiki); return TRUE;
    case IDC_AP_MITU: ChooseKind(kKindMitu); return TRUE;
    case IDC_AP_TATE: case IDC_AP_YOKO: case IDC_AP_BACK:
      SyncState();
      PostRedraw();
      return TRUE;
    case IDC_AP_JISHA: case IDC_AP_B5: case IDC_AP_A4: case IDC_AP_TOFILE:
      SyncState();
      // Of these four controls only 自社名 posts a redraw; paper size and file output are just taken
      // into the state.
      if (id == IDC_AP_JISHA) PostRedraw();
      return TRUE;
    case IDC_AP_GROUP:
      if (code == CBN_SELCHANGE) {
        SyncState();
        PostRedraw();
      }
      return TRUE;
    case IDC_AP_DEVICE:
      // Checked, the printer decides which kinds are usable; unchecked, all fourteen and the
      // position button come back.
      if (IsDlgButtonChecked(IDC_AP_DEVICE) == BST_CHECKED) {
        ApplyDeviceKinds();
      } else {
        EnableIds({IDC_AP_POSITION}, true);
        for (int k = IDC_AP_KIND1; k <= IDC_AP_KIND14; ++k) EnableIds({k}, true);
      }
      // A kind must be chosen again.
      for (int k = IDC_AP_KIND1; k <= IDC_AP_KIND14; ++k) CheckDlgButton(k, BST_UNCHECKED);
      // The kind chosen before may now be disabled, so it is dropped along with the radios; -1
      // stands for no kind, as in ChooseKind.
      m_FuutouKind = -1;
      SyncState();
      return TRUE;
    case IDC_AP_NAMES:
      if (code == LBN_SELCHANGE) {
        const CListBox* l = List(this, IDC_AP_NAMES);
        PickName(l ? l->GetCurSel() : -1);
      }
      return TRUE;
    case IDC_AP_GROUPS:
      if (code == LBN_SELCHANGE) OnGroupSelected();
      return TRUE;
    case IDC_AP_CUSTOMERS:
      if (code == LBN_SELCHANGE) OnCustomerClicked();
      return TRUE;
    case IDC_AP_ALLON: OnAllOn(true); return TRUE;
    case IDC_AP_ALLOFF: OnAllOn(false); return TRUE;
    case IDC_AP_PREV: OnPage(-1); return TRUE;
    case IDC_AP_NEXT: OnPage(1); return TRUE;
    // The base class does the work, but from the members, so they are brought up to date first.
    case IDC_AP_PRINT: case IDC_AP_POSITION:
      SyncState();
      return CAdressDlgBase::OnCommand(id, code);
    case IDC_AP_PRINTER:
      // The base class goes first, since the usable kinds have to be worked out again once the
      // printer has been dealt with.
      CAdressDlgBase::OnCommand(id, code);
      if (IsDlgButtonChecked(IDC_AP_DEVICE) == BST_CHECKED) ApplyDeviceKinds();
      return TRUE;
    default: return CAdressDlgBase::OnCommand(id, code);
  }
}

// Stores the choices before the dialog closes. If no honorific is checked, 0 is stored, which on
// the next opening checks none.
void CAdressPrnDlg::OnOK() {
  const int honorific = CheckedHonorific();
  SetPrnKeishouV3(honorific);
  SaveZaichuu();
  SetPrnDevModeV3(IsDlgButtonChecked(IDC_AP_DEVICE) == BST_CHECKED ? 1 : 0);
  EndDialog(IDOK);
}

void CAdressPrnDlg::OnCancel() { EndDialog(IDCANCEL); }

