/*
 * Builds a bare dialog around the address dialog base from templates, cursors and addresses held
 * in memory. The constructor picks one of two templates by the variant and registers the resource
 * tables; OnInitDialog then creates the preview and posts the first redraw. The fixture functions
 * supply fixed data and do not repaint, so a caller that fills or changes the state has to read
 * the layout and invalidate the preview itself.
 */
#include "demohost.h"

#include <string>

#include "addressprint/cursors.h"
#include "addressprint/previewwnd.h"
#include "plat/controls.h"
#include "plat/cursor.h"
#include "plat/messages.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace addressprint {

namespace {

using plat::DlgItem;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// The IMAGE marker starts at x 76 and is 4 wide, so the preview begins at 80 dialog units, clear
// of the buttons, which end at 8 + 60 = 68. Widening a button past the marker would put it under
// the preview.
#define HOST_ITEMS(IMAGE)                                                                                  \
  {plat::CTL_BUTTON, 148, "印刷", 8, 8, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},                               \
  {plat::CTL_BUTTON, 263, "ﾌﾟﾘﾝﾀ", 8, 28, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},                            \
  {plat::CTL_BUTTON, 233, "印字位置", 8, 48, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},                         \
  {plat::CTL_BUTTON, 105, "ﾒﾓ欄設定", 8, 68, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},                         \
  {plat::CTL_BUTTON, IDC_ADRESS_ZOOM, "拡大", 8, 88, 60, 15, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP}, \
  {plat::CTL_BUTTON, IDOK, "終了", 8, 108, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},                            \
  {plat::CTL_STATIC, IMAGE, "IMAGE", 76, 8, 4, 10, SS_LEFT}

// The two item lists differ only in the id of the IMAGE marker, which has to match the variant's
// idImage.
const DlgItem kHost3[] = {HOST_ITEMS(277)};
const DlgItem kHost5[] = {HOST_ITEMS(1272)};
#undef HOST_ITEMS

const plat::DialogTemplate kHostDialogs[] = {
    {IDD_HOST_VARO3, "住所印刷", "ＭＳ ゴシック", 10, 560, 420, kModal, kHost3, plat::CountOf(kHost3)},
    {IDD_HOST_VARO5, "住所印刷", "ＭＳ ゴシック", 10, 560, 420, kModal, kHost5, plat::CountOf(kHost5)},
};

// The program supplies the preview's cursors.
const plat::CursorRes kCursors[] = {
    {163, nullptr, &kGrabCursorArt}, {162, nullptr, &kOpenHandCursorArt}, {180, nullptr, &kLoupeCursorArt}};

}  // namespace

// The set is static because its address is handed to the registry and has to outlive this call.
// The flag makes later hosts in the same process return early, so the tables are registered once.
void RegisterHostResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kHostDialogs;
  set.dialogCount = plat::CountOf(kHostDialogs);
  set.cursors = kCursors;
  set.cursorCount = plat::CountOf(kCursors);
  plat::RegisterResources(&set);
}

// An idImage of 1272 selects the second template; any other value falls back to the first.
// Registration runs in the body, so the templates are in place before a caller can start DoModal.
CAdressHostDlg::CAdressHostDlg(const AdressVariant& variant, CWnd* parent)
    : CAdressDlgBase(variant.idImage == 1272 ? IDD_HOST_VARO5 : IDD_HOST_VARO3, parent, variant) {
  RegisterHostResources();
}

BOOL CAdressHostDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Sized before CreatePreview, which takes the preview's extent from the dialog's edges.
  MoveWindow(0, 0, 1100, 800);
  CreatePreview();
  if (m_Preview) m_Preview->Reset();
  // Posted rather than sent, so the redraw runs from the message loop after initialisation has
  // returned.
  PostMessage(WM_COMMAND, kRedrawCommand, 0);
  return TRUE;
}

void CAdressHostDlg::OnOK() { EndDialog(IDOK); }
void CAdressHostDlg::OnCancel() { EndDialog(IDCANCEL); }

// The number n + 1 is worked into the postcode, house number and document number: n = 1 gives
// 102-0002, 2丁目2番 and M-102. Names repeat after four, so n = 4 has the first name again but its
// own numbers. Keep n within 0..8; a two-digit number would lengthen the postcode.
AdressSlotTexts CAdressHostDlg::FixtureAddress(int n) {
  static const char* const names[] = {"山田設備工業", "東邦空調サービス", "北斗電気工事", "みどり水道"};
  AdressSlotTexts s;
  const std::string k = std::to_string(n + 1);
  SetSlotText(&s, kTextPost, ("10" + k + "-000" + k).c_str());
  SetSlotText(&s, kTextKen, "東京都");
  SetSlotText(&s, kTextCity, "千代田区");
  SetSlotText(&s, kTextTown, "丸の内");
  SetSlotText(&s, kTextBanchi, (k + "丁目" + k + "番").c_str());
  SetSlotText(&s, kTextApart, "中央ビル３階");
  SetSlotText(&s, kTextName, names[n % 4]);
  SetSlotText(&s, kTextBusho, "工務部");
  SetSlotText(&s, kTextTel, "03-1234-5678");
  SetSlotText(&s, kTextFax, "03-1234-5679");
  SetSlotText(&s, kTextNo, ("M-10" + k).c_str());
  SetSlotText(&s, kTextDate, "令和 6年 6月15日");
  SetSlotText(&s, kTextKingaku, "\\1,234,567-");
  SetSlotText(&s, kTextKoujimei, "本社ビル空調設備工事");
  SetSlotText(&s, kTextKenmei, "空調更新");
  return s;
}

LytContent CAdressHostDlg::FixtureContent(const char* key, double x, double y, int option, const char* text) {
  LytContent c;
  c.key = key;
  c.x = x;
  c.y = y;
  c.width = 40;
  c.height = 8;
  c.fontName = "ＭＳ ゴシック";
  c.weight = 400;
  c.lineCount = 1;
  c.format = 0x24;
  c.option = option;
  c.text = text;
  c.lineAttr = 1;
  return c;
}

void CAdressHostDlg::FillFixture() {
  // Clearing first makes repeated calls end in the same state. Positions 0 and 5 exist on both the
  // 14 and the 12 label sheet.
  ResetLabels();
  FillLabel(0, FixtureAddress(0));
  FillLabel(5, FixtureAddress(1));
  m_Single = FixtureAddress(2);
  // Texts from index slotTexts upwards are emptied, so the single address holds only what the
  // variant has room for; with a count of 12, indexes 0..11 would stay.
  for (int i = m_Variant->slotTexts; i < kAdressTextCount; ++i) m_Single.text[i].clear();
}

}  // namespace addressprint
