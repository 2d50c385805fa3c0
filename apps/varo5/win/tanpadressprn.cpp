/*
 * Runs the address dialog for the open ledger. PrintAddresses hands over the entry block,
 * OnInitDialog fills the controls and members from the settings and the entries, and OnCommand
 * keeps the members in step with the controls. Typed texts reach the page only through OnPlace,
 * which copies them to the selected label or to the single address. A change that affects the page
 * sets its members first and then sends or posts the redraw command. Commands not handled here go
 * to CAdressDlgBase, and closing with OnOK stores the choices.
 */
#include "tanpadressprn.h"

#include <cstring>

#include "addressprint/cursors.h"
#include "addressprint/previewwnd.h"
#include "lumbra3/lumbra3.h"
#include "plat/controls.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "tanprecords.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_print.h"
#include "varo5ini.h"
#include "varo5state.h"
#include "yuubinsanshou.h"

namespace ap = addressprint;

namespace {

using plat::DlgItem;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// WS_GROUP starts a new radio group, and the kRadio buttons listed after it belong to that group.
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const DWORD kGroup = BS_GROUPBOX;

// Makes two items, a label and its edit box. The label sits two units lower to line up with the
// text: y = 42 puts the label at 44 and the box at 42.
#define FIELD(label, id, y)                                  \
  {plat::CTL_STATIC, -1, label, 10, y + 2, 40, 10, SS_LEFT}, \
  {plat::CTL_EDIT, id, nullptr, 52, y, 106, 12, kEdit}
// Only button 3019 starts a group, so the fourteen envelope kinds exclude one another.
#define KIND(id, label, x, y) {plat::CTL_BUTTON, id, label, x, y, 70, 10, (id) == 3019 ? kRadioFirst : kRadio}

// The order of the items matters: it sets the tab order and decides which radio buttons form a
// group. A radio button moved past the next kRadioFirst would change groups.
const DlgItem kItems[] = {
    {plat::CTL_BUTTON, -1, "郵便物", 4, 2, 158, 244, kGroup},
    {plat::CTL_BUTTON, IDC_TA_SEAL, "住所ｼｰﾙ", 10, 12, 46, 10, kRadioFirst},
    {plat::CTL_BUTTON, IDC_TA_FUUTOU, "封筒", 60, 12, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_TA_HAGAKI, "はがき", 104, 12, 46, 10, kRadio},
    {plat::CTL_STATIC, -1, "取引先名", 10, 28, 40, 10, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_TA_NAME, nullptr, 52, 26, 106, 100, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
    FIELD("(部署名等)", IDC_TA_BUSHO, 42),
    {plat::CTL_STATIC, -1, "〒", 10, 60, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TA_POST, nullptr, 52, 58, 60, 12, kEdit},
    {plat::CTL_BUTTON, IDC_TA_YUUBIN, "郵便", 118, 57, 40, 14, kPush},
    FIELD("都道府県", IDC_TA_KEN, 74),
    FIELD("市町村名", IDC_TA_CITY, 90),
    FIELD("町 域 名", IDC_TA_TOWN, 106),
    FIELD("番   地", IDC_TA_BANCHI, 122),
    FIELD("ｱﾊﾟｰﾄ名等", IDC_TA_APART, 138),
    FIELD("電話", IDC_TA_TEL, 154),
    FIELD("ＦＡＸ", IDC_TA_FAX, 170),
    {plat::CTL_BUTTON, IDC_TA_PLACE, "ﾌﾟﾚﾋﾞｭｰ", 98, 186, 60, 14, kPush},
    {plat::CTL_BUTTON, IDC_TA_NONE, "なし", 10, 204, 34, 10, kRadioFirst},
    {plat::CTL_BUTTON, IDC_TA_SAMA, "様", 46, 204, 30, 10, kRadio},
    {plat::CTL_BUTTON, IDC_TA_DONO, "殿", 78, 204, 30, 10, kRadio},
    {plat::CTL_BUTTON, IDC_TA_ONCHUU, "御中", 110, 204, 40, 10, kRadio},
    {plat::CTL_BUTTON, -1, "××在中", 8, 216, 150, 26, kGroup},
    {plat::CTL_BUTTON, IDC_TA_ZAICHUU, "在中印刷", 12, 227, 42, 10, kCheck},
    {plat::CTL_COMBOBOX, IDC_TA_ZKIND, nullptr, 56, 226, 50, 100, kDrop},
    {plat::CTL_EDIT, IDC_TA_ZTEXT, nullptr, 108, 226, 46, 12, kEdit},

    {plat::CTL_BUTTON, -1, "封筒属性", 4, 248, 158, 124, kGroup},
    KIND(3019, "長形1号 142x332", 10, 258), KIND(3020, "長形2号 119x277", 10, 269),
    KIND(3021, "長形3号 120x235", 10, 280), KIND(3022, "長形40号 90x225", 10, 291),
    KIND(3023, "長形4号 90x205", 10, 302), KIND(3024, "角形0号 287x382", 10, 313),
    KIND(3025, "角形1号 270x382", 10, 324), KIND(3026, "角形2号 240x332", 84, 258),
    KIND(3027, "角形3号 216x277", 84, 269), KIND(3028, "角形4号 197x267", 84, 280),
    KIND(3029, "角形5号 190x240", 84, 291), KIND(3030, "角形6号 162x229", 84, 302),
    KIND(3031, "角形7号 142x205", 84, 313), KIND(3032, "角形8号 119x197", 84, 324),
    {plat::CTL_BUTTON, IDC_TA_TATE, "縦", 10, 340, 26, 10, kRadioFirst},
    {plat::CTL_BUTTON, IDC_TA_YOKO, "横", 38, 340, 26, 10, kRadio},
    {plat::CTL_BUTTON, IDC_TA_BACK, "裏", 68, 340, 26, 10, kCheck},
    {plat::CTL_BUTTON, IDC_TA_POSITION, "印字位置", 100, 338, 58, 14, kPush},
    {plat::CTL_BUTTON, IDC_TA_DEVICE, "ﾃﾞﾊﾞｲｽ依存で印刷", 10, 356, 100, 10, kCheck},

    {plat::CTL_STATIC, -1, "形式ｸﾞﾙｰﾌﾟ", 6, 378, 46, 10, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_TA_GROUP, nullptr, 52, 376, 106, 120, kDrop},
    {plat::CTL_BUTTON, IDC_TA_JISHA, "自社名 -メイン", 6, 392, 70, 10, kCheck},
    {plat::CTL_BUTTON, IDC_TA_MEMO, "ﾒﾓ欄設定", 80, 390, 38, 14, kPush},
    {plat::CTL_BUTTON, ap::IDC_ADRESS_ZOOM, "拡大", 120, 390, 38, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_TA_PRINT, "印刷", 6, 408, 48, 14, kPush},
    {plat::CTL_BUTTON, IDC_TA_PRINTER, "ﾌﾟﾘﾝﾀ", 58, 408, 48, 14, kPush},
    {plat::CTL_BUTTON, IDOK, "終了", 110, 408, 48, 14, kPush},
    {plat::CTL_STATIC, IDC_TA_IMAGE, "IMAGE", 164, 4, 4, 10, SS_LEFT},
};
#undef FIELD
#undef KIND

const plat::DialogTemplate kTemplates[] = {
    {IDD_TANPADRESSPRN, "住所印刷", "ＭＳ ゴシック", 10, 507, 425,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | DS_MODALFRAME | DS_SETFONT, kItems, plat::CountOf(kItems)},
};
// The preview's cursors.
const plat::CursorRes kCursors[] = {
    {163, nullptr, &ap::kGrabCursorArt}, {162, nullptr, &ap::kOpenHandCursorArt}, {180, nullptr, &ap::kLoupeCursorArt}};

void RegisterTemplates() {
  plat::RegisterDialogsOnce(kTemplates, plat::CountOf(kTemplates));
  // The preview's cursors, once: the set stays registered for the program's life.
  static plat::ResourceSet cursors;
  // The initialiser of a static local runs on the first call only, so opening the dialog again
  // does not register the cursors twice.
  static const bool once = [] {
    cursors.cursors = kCursors;
    cursors.cursorCount = plat::CountOf(kCursors);
    plat::RegisterResources(&cursors);
    return true;
  }();
  (void)once;
}

// The controls that are enabled and disabled together with the envelope kinds.
const int kEnvelopeGroup[] = {IDC_TA_DEVICE, IDC_TA_TATE, IDC_TA_YOKO, IDC_TA_BACK, IDC_TA_POSITION};

}  // namespace

// Takes the common VARO5 variant and replaces its setting functions and history path with the ones
// of this program. It is built on the first call and is static, so the reference stays valid for
// each dialog that uses it.
const ap::AdressVariant& Varo5AdressVariant() {
  static const ap::AdressVariant v = [] {
    ap::AdressVariant r = ap::Varo5Variant();
    r.getYoushiSounyuu = [] { return GetYoushiSounyuuV5(); };
    r.setYoushiSounyuu = [](int on) { SetYoushiSounyuuV5(on); };
    r.getFuutouChuui = [] { return GetFuutouChuuiV5(); };
    r.setFuutouChuui = [](int on) { SetFuutouChuuiV5(on); };
    r.historyPath = IniPathV5;
    return r;
  }();
  return v;
}

CTanpAdressPrnDlg::CTanpAdressPrnDlg(CWnd* parent) : CAdressDlgBase(IDD_TANPADRESSPRN, parent, Varo5AdressVariant()) {
  // The template and the cursors are registered here, before DoModal can look for them.
  RegisterTemplates();
}

std::string CTanpAdressPrnDlg::Text(int id) const {
  // The zeroed buffer gives an empty string if nothing is written. Text longer than 511 bytes is
  // cut.
  char buf[512] = {};
  GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

// Posted, so the redraw runs after the calling handler has finished setting its members.
void CTanpAdressPrnDlg::PostRedraw() { PostMessage(WM_COMMAND, ap::kRedrawCommand, 0); }

BOOL CTanpAdressPrnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Maximised, the preview filling what the controls leave.
  ShowMaximised();
  CreatePreview();
  // The printer slot must be known before ApplyDeviceKinds, which asks that printer for its
  // envelope papers.
  m_PrinterSlot = GetStdPrnIni(-1);
  if (GetPrnDevModeV5() == 1) {
    CheckDlgButton(IDC_TA_DEVICE, BST_CHECKED);
    m_DeviceDependent = 1;
    ApplyDeviceKinds();
  }
  if (GetLayoutMemoIni() == 0)
    if (CWnd* memo = GetDlgItem(IDC_TA_MEMO)) memo->ShowWindow(SW_HIDE);
  if (m_Preview) m_Preview->Reset();
  m_UserColor = GetUserColorId(0);
  // The sense is reversed: a stored 0 means that the notice is to be shown.
  m_ShowNotice = ap::VariantFuutouChuui(*m_Variant) == 0 ? 1 : 0;
  // Any stored value other than 1 counts as sheet type 2.
  m_SheetType = GetAdressSheetIni() == 1 ? 1 : 2;
  m_Selected = m_Hovered = -1;

  if (CComboBox* groups = static_cast<CComboBox*>(GetDlgItem(IDC_TA_GROUP))) {
    char names[10][64] = {};
    GetLayoutIni(names);
    for (auto& n : names) groups->AddString(n);
    int first = 1, second = 1;
    GetInitLayoutGroupIni(&first, &second);
    // The setting counts from 1 and the list from 0: group 3 selects index 2, and a value outside
    // 1 to 10 selects the first.
    m_LayoutGroupIndex = first >= 1 && first <= 10 ? first - 1 : 0;
    groups->SetCurSel(m_LayoutGroupIndex);
  }
  ResetLabels();
  CheckDlgButton(IDC_TA_JISHA, BST_CHECKED);
  m_JishaMain = 1;
  // CheckRadioButton clears the whole id range before it checks one, so the ids of each group must
  // be consecutive.
  CheckRadioButton(IDC_TA_SEAL, IDC_TA_HAGAKI, IDC_TA_SEAL);
  CheckRadioButton(IDC_TA_TATE, IDC_TA_YOKO, IDC_TA_TATE);
  CheckRadioButton(IDC_TA_KIND1, IDC_TA_KIND14, IDC_TA_KIND1);
  // Checking a button from code sends no click command, so the members must be set by hand to
  // match the controls.
  m_Kind = ap::kKindSeal;
  m_Writing = 1;
  m_FuutouKind = 1;
  m_Honorific = GetPrnKeishouV5();
  // 1 to 4 stand for the four buttons in order, so 2 checks 様. Any other value leaves all four
  // unchecked.
  if (m_Honorific >= 1 && m_Honorific <= 4)
    CheckRadioButton(IDC_TA_NONE, IDC_TA_ONCHUU, IDC_TA_NONE + m_Honorific - 1);

  // One line per used entry, in entry order.
  m_EntryNames.clear();
  if (m_EntryBlock) {
    // If the block cannot be locked, the name list stays empty and the dialog still opens.
    if (auto* entries = static_cast<const TanpEntryRecord*>(GlobalLock(m_EntryBlock))) {
      CComboBox* names = static_cast<CComboBox*>(GetDlgItem(IDC_TA_NAME));
      for (int i = 0; i < TANP_ENTRIES; ++i) {
        if (entries[i].kind == 0) continue;
        m_EntryNames.emplace_back(FieldText(entries[i].customer), FieldText(entries[i].department));
        if (names) names->AddString(m_EntryNames.back().first.c_str());
      }
      GlobalUnlock(m_EntryBlock);
    }
  }

  // The groups first, so that the 在中 state leaves its kind and text disabled when off.
  EnableEnvelopeGroup(false);
  EnableZaichuuGroup(true);
  LoadZaichuu();
  PostRedraw();
  return TRUE;
}

// Switches all fourteen kinds and the controls of kEnvelopeGroup together. SetKind turns them on
// only for envelopes.
void CTanpAdressPrnDlg::EnableEnvelopeGroup(bool on) {
  for (int id = IDC_TA_KIND1; id <= IDC_TA_KIND14; ++id)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  for (int id : kEnvelopeGroup)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

// Switches all three controls alike. Callers run LoadZaichuu or ReadZaichuu afterwards, so that
// the state of the check box has the last word on the kind and the text.
void CTanpAdressPrnDlg::EnableZaichuuGroup(bool on) {
  for (int id : {IDC_TA_ZAICHUU, IDC_TA_ZKIND, IDC_TA_ZTEXT})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CTanpAdressPrnDlg::ReadFuutouKind() {
  // Stays -1 when no kind is checked, as after a click on the device box. Otherwise the result
  // counts from 1, so the third button gives 3.
  m_FuutouKind = -1;
  for (int id = IDC_TA_KIND1; id <= IDC_TA_KIND14; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) m_FuutouKind = id - IDC_TA_KIND1 + 1;
  m_FuutouPaper = GetFuutouPaperSizeIni();
}

// Envelope kinds the printer has a paper for: only by the codes of the four sizes.
void CTanpAdressPrnDlg::ApplyDeviceKinds() {
  if (GetDlgItem(IDC_TA_POSITION)) GetDlgItem(IDC_TA_POSITION)->EnableWindow(FALSE);
  // Everything is turned off first, so a kind left over from another printer cannot stay enabled.
  for (int id = IDC_TA_KIND1; id <= IDC_TA_KIND14; ++id)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  char printer[256] = {};
  GetPrnDrvIni(m_PrinterSlot, printer, 0);
  // Pairs the paper code asked of the printer with the kind it enables: if code 73 is available,
  // kind 3 is enabled, which is the button at IDC_TA_KIND1 + 2.
  const struct {
    int code, kind;
  } kinds[] = {{71, 8}, {72, 9}, {73, 3}, {74, 5}};
  for (const auto& k : kinds)
    if (IsPrnEnvEnable(printer, k.code) == 1)
      if (CWnd* w = GetDlgItem(IDC_TA_KIND1 + k.kind - 1)) w->EnableWindow(TRUE);
}

// Changes the mail type. The groups are enabled first, then the members are read from the
// controls, and the redraw comes last so that it finds them all up to date.
void CTanpAdressPrnDlg::SetKind(int kind) {
  m_Kind = kind;
  EnableEnvelopeGroup(kind == ap::kKindFuutou);
  // Postcards are the one type without the 在中 text; labels and envelopes both have it.
  EnableZaichuuGroup(kind != ap::kKindHagaki);
  // The direction buttons are disabled outside envelopes, so the direction is put back to vertical
  // here; the user could not change it there.
  if (kind != ap::kKindFuutou) {
    CheckRadioButton(IDC_TA_TATE, IDC_TA_YOKO, IDC_TA_TATE);
    m_Writing = 1;
  } else {
    ShowFuutouNotice();
    // The kind is taken from the buttons again, because it may have been unchecked since the last
    // envelope was shown.
    ReadFuutouKind();
  }
  ReadZaichuu();
  PostRedraw();
}

// Collects the typed fields into one address. The table pairs each text slot with its control, so
// a new field needs a line here.
ap::AdressSlotTexts CTanpAdressPrnDlg::TypedAdress() const {
  ap::AdressSlotTexts s;
  const struct {
    int text, id;
  } fields[] = {{ap::kTextName, IDC_TA_NAME}, {ap::kTextBusho, IDC_TA_BUSHO}, {ap::kTextPost, IDC_TA_POST},
                {ap::kTextKen, IDC_TA_KEN},   {ap::kTextCity, IDC_TA_CITY},   {ap::kTextTown, IDC_TA_TOWN},
                {ap::kTextBanchi, IDC_TA_BANCHI}, {ap::kTextApart, IDC_TA_APART}, {ap::kTextTel, IDC_TA_TEL},
                {ap::kTextFax, IDC_TA_FAX}};
  // Cut to the widths of the record fields the page drawing expects.
  for (const auto& f : fields) ap::SetSlotText(&s, f.text, Text(f.id).c_str());
  return s;
}

// Copies the typed address to where the page takes it from. For labels that is the selected
// position, and with none selected the texts are not placed anywhere. Envelopes and postcards
// share the one address in m_Single.
void CTanpAdressPrnDlg::OnPlace() {
  const ap::AdressSlotTexts typed = TypedAdress();
  if (m_Kind == ap::kKindSeal) {
    // A position once filled stays filled while the dialog is open.
    if (m_Selected >= 0) FillLabel(m_Selected, typed);
    // The selection is dropped after filling, so pressing the button again does not overwrite the
    // same label.
    m_Selected = m_Hovered = -1;
  } else {
    m_Single = typed;
  }
  ReadZaichuu();
  // Sent, not posted as in PostRedraw, so the page is redrawn before this method returns.
  SendMessage(WM_COMMAND, ap::kRedrawCommand, 0);
}

// Starts the postal code search with what is already typed and writes the four parts back only on
// OK; a cancelled search leaves the fields as they were.
void CTanpAdressPrnDlg::OnYuubin() {
  CYuubinSanshouDlg dlg(this);
  dlg.m_yubin = Text(IDC_TA_POST);
  dlg.m_ken = Text(IDC_TA_KEN);
  dlg.m_shi = Text(IDC_TA_CITY);
  dlg.m_chou = Text(IDC_TA_TOWN);
  dlg.RememberKen(true);
  if (dlg.DoModal() != IDOK) return;
  SetDlgItemText(IDC_TA_POST, dlg.m_yubin.c_str());
  SetDlgItemText(IDC_TA_KEN, dlg.m_ken.c_str());
  SetDlgItemText(IDC_TA_CITY, dlg.m_shi.c_str());
  SetDlgItemText(IDC_TA_TOWN, dlg.m_chou.c_str());
}

BOOL CTanpAdressPrnDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_TA_SEAL: SetKind(ap::kKindSeal); return TRUE;
    case IDC_TA_FUUTOU: SetKind(ap::kKindFuutou); return TRUE;
    case IDC_TA_HAGAKI: SetKind(ap::kKindHagaki); return TRUE;
    case IDC_TA_TATE:
    case IDC_TA_YOKO:
      // Both direction buttons come here: 2 stands for horizontal and 1 for vertical.
      m_Writing = id == IDC_TA_YOKO ? 2 : 1;
      ReadZaichuu();
      PostRedraw();
      return TRUE;
    case IDC_TA_BACK:
      m_Back = IsDlgButtonChecked(IDC_TA_BACK) == BST_CHECKED ? 1 : 0;
      ReadZaichuu();
      PostRedraw();
      return TRUE;
    case IDC_TA_JISHA:
      m_JishaMain = IsDlgButtonChecked(IDC_TA_JISHA) == BST_CHECKED ? 1 : 0;
      PostRedraw();
      return TRUE;
    case IDC_TA_DEVICE:
      m_DeviceDependent = IsDlgButtonChecked(IDC_TA_DEVICE) == BST_CHECKED ? 1 : 0;
      if (m_DeviceDependent) {
        ApplyDeviceKinds();
      } else {
        // Without the device limit every kind is open again, and so is the print position, which
        // ApplyDeviceKinds turns off.
        if (CWnd* w = GetDlgItem(IDC_TA_POSITION)) w->EnableWindow(TRUE);
        for (int k = IDC_TA_KIND1; k <= IDC_TA_KIND14; ++k)
          if (CWnd* w = GetDlgItem(k)) w->EnableWindow(TRUE);
      }
      // Either way the kind must be chosen again.
      for (int k = IDC_TA_KIND1; k <= IDC_TA_KIND14; ++k) CheckDlgButton(k, BST_UNCHECKED);
      // Matches the buttons just cleared; ReadFuutouKind sets a real kind at the next choice.
      m_FuutouKind = -1;
      return TRUE;
    case IDC_TA_NONE:
    case IDC_TA_SAMA:
    case IDC_TA_DONO:
    case IDC_TA_ONCHUU:
      // Gives 1 to 4 by the position of the button, the same numbering that OnInitDialog reads
      // from the settings.
      m_Honorific = (int)id - IDC_TA_NONE + 1;
      PostRedraw();
      return TRUE;
    case IDC_TA_GROUP:
      if (code == CBN_SELCHANGE) {
        const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_TA_GROUP))->GetCurSel();
        // GetCurSel gives -1 when nothing is selected; the last group is then kept.
        if (sel >= 0) m_LayoutGroupIndex = sel;
        PostRedraw();
      }
      return TRUE;
    case IDC_TA_NAME:
      if (code == CBN_SELCHANGE) {
        const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_TA_NAME))->GetCurSel();
        // The line number indexes m_EntryNames directly, which brings the department stored with
        // the chosen customer. The bounds are checked because -1 means no selection.
        if (sel >= 0 && (size_t)sel < m_EntryNames.size())
          SetDlgItemText(IDC_TA_BUSHO, m_EntryNames[(size_t)sel].second.c_str());
      }
      return TRUE;
    case IDC_TA_PLACE: OnPlace(); return TRUE;
    default:
      // The fourteen kinds are handled as one id range, since their numbers follow one another.
      if (id >= (UINT)IDC_TA_KIND1 && id <= (UINT)IDC_TA_KIND14) {
        ReadFuutouKind();
        ReadZaichuu();
        PostRedraw();
        return TRUE;
      }
      // The base class gets the remaining commands, among them the redraw command that the
      // handlers above post.
      return CAdressDlgBase::OnCommand(id, code);
  }
}

// A cancel command opens the postal code search and does not call EndDialog, so Esc does not close
// the dialog. OnOK is the place where this class ends it.
void CTanpAdressPrnDlg::OnCancel() { OnYuubin(); }

// Closing stores the choices for the next time; nothing is printed here. The honorific is read
// from the buttons again, and 0 is stored when none is checked, which OnInitDialog then shows as
// no choice.
void CTanpAdressPrnDlg::OnOK() {
  int honorific = 0;
  for (int id = IDC_TA_NONE; id <= IDC_TA_ONCHUU; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) honorific = id - IDC_TA_NONE + 1;
  SetPrnKeishouV5(honorific);
  SaveZaichuu();
  SetPrnDevModeV5(IsDlgButtonChecked(IDC_TA_DEVICE) == BST_CHECKED ? 1 : 0);
  EndDialog(IDOK);
}

void PrintAddresses(CWnd* screen) {
  const int L = Varo5().currentLedger;
  // An open ledger is required, because the names come from its entries. The test catches -1 for
  // none open as well as a number past the last ledger.
  if (L < 0 || L >= TANP_LEDGERS) {
    MessageBox(screen ? screen->m_hWnd : nullptr, "印刷する台帳が選択されていません。", "印刷",
               MB_OK | MB_ICONWARNING);
    return;
  }
  CTanpAdressPrnDlg dlg(screen);
  // The dialog gets the handle of the shared block, not a copy, and locks it only while it fills
  // the name list.
  dlg.m_EntryBlock = Varo5().entryBlock;
  dlg.m_Source = 1;
  // The result is not needed, since OnOK has already stored the settings.
  dlg.DoModal();
}
