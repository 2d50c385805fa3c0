/*
 * Edits the stored serial line and reading area of a tablet, and can ask a connected tablet for
 * that area. OnInitDialog spreads the settings over radio groups and two number fields; Line and
 * OnOK collect them again. Detection is asynchronous: OnDetect opens the port and starts a timer,
 * WM_DEGI_POINT messages then fill the fields, and either message 10 or the timeout posts the
 * command that runs EndDetection. m_portOpen records that a detection holds the port, so OK,
 * cancel and destruction can each call EndDetection without closing the port twice.
 */
#include "dlg_degitizer.h"

#include <cstdio>

#include "degicomm/degicomm.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "quenzview.h"
#include "seams.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings_general.h"

namespace {
enum : int {
  IDC_DG_HEIGHT = 147, IDC_DG_WIDTH = 148, IDC_DG_DETECT = 1165, IDC_DG_DETECT_END = 1166,
};
constexpr uintptr_t kAnswerTimer = 1;
// In milliseconds; the time a tablet has for its first answer.
constexpr UINT kAnswerWait = 5000;

// Ties a radio button to the value it stands for. The ids are not in the order of the values
// (14400 has id 292, before 2400 with 296), so the tables must be searched and no value can be
// computed from an id.
struct Choice {
  int id;
  int value;
};
const Choice kPorts[] = {{291, 1}, {293, 2}, {294, 3}, {295, 4}};
const Choice kBauds[] = {{296, 2400}, {297, 4800}, {298, 9600}, {292, 14400}, {299, 19200}};
const Choice kDataBits[] = {{300, 7}, {301, 8}};
// The stored code is the port's own parity number: 1 odd, 2 even.
const Choice kParities[] = {{1151, 0}, {1152, 2}, {1153, 1}};
const Choice kStopBits[] = {{1154, 1}, {1155, 2}};
const Choice kResolutions[] = {{1156, 10}, {1157, 40}, {1158, 200}, {1159, 1000}};

// A value that is in no row leaves the whole group unchecked; Chosen then returns its fallback. A
// stored speed of 1200, for example, checks nothing, and Line reports 9600.
template <size_t N>
void Show(CDialog& d, const Choice (&group)[N], int value) {
  for (const Choice& c : group) d.CheckDlgButton(c.id, c.value == value ? BST_CHECKED : BST_UNCHECKED);
}
template <size_t N>
int Chosen(const CDialog& d, const Choice (&group)[N], int otherwise) {
  for (const Choice& c : group)
    if (d.IsDlgButtonChecked(c.id)) return c.value;
  return otherwise;
}

constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kNumber = ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP;
// WS_GROUP on the first radio of each block starts a new group, which is what makes the automatic
// radios exclude one another only within their block. The height field carries it too, to end the
// resolution group. Keep the order of the rows when adding a control.
const plat::DlgItem k142[] = {
    {plat::CTL_BUTTON, -1, "通信ﾎﾟｰﾄ", 6, 4, 214, 26, BS_GROUPBOX},
    {plat::CTL_BUTTON, 291, "COM1", 14, 15, 44, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 293, "COM2", 64, 15, 44, 10, kRadio},
    {plat::CTL_BUTTON, 294, "COM3", 114, 15, 44, 10, kRadio},
    {plat::CTL_BUTTON, 295, "COM4", 164, 15, 44, 10, kRadio},
    {plat::CTL_BUTTON, -1, "通信速度", 6, 32, 214, 26, BS_GROUPBOX},
    {plat::CTL_BUTTON, 296, "2400", 14, 43, 38, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 297, "4800", 54, 43, 38, 10, kRadio},
    {plat::CTL_BUTTON, 298, "9600", 94, 43, 38, 10, kRadio},
    {plat::CTL_BUTTON, 292, "14.4K", 134, 43, 40, 10, kRadio},
    {plat::CTL_BUTTON, 299, "19.2K", 176, 43, 40, 10, kRadio},
    {plat::CTL_BUTTON, -1, "ﾃﾞｰﾀ長", 6, 60, 70, 40, BS_GROUPBOX},
    {plat::CTL_BUTTON, 300, "7ﾋﾞｯﾄ", 14, 71, 56, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 301, "8ﾋﾞｯﾄ", 14, 85, 56, 10, kRadio},
    {plat::CTL_BUTTON, -1, "ﾊﾟﾘﾃｨ", 80, 60, 66, 54, BS_GROUPBOX},
    {plat::CTL_BUTTON, 1151, "無", 88, 71, 52, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1152, "偶数", 88, 85, 52, 10, kRadio},
    {plat::CTL_BUTTON, 1153, "奇数", 88, 99, 52, 10, kRadio},
    {plat::CTL_BUTTON, -1, "ｽﾄｯﾌﾟﾋﾞｯﾄ", 150, 60, 70, 40, BS_GROUPBOX},
    {plat::CTL_BUTTON, 1154, "１ﾋﾞｯﾄ", 158, 71, 56, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1155, "2ﾋﾞｯﾄ", 158, 85, 56, 10, kRadio},
    {plat::CTL_BUTTON, -1, "分解能", 6, 116, 214, 26, BS_GROUPBOX},
    {plat::CTL_BUTTON, 1156, "0.1mm", 14, 127, 48, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1157, "0.025mm", 64, 127, 50, 10, kRadio},
    {plat::CTL_BUTTON, 1158, "0.005mm", 116, 127, 50, 10, kRadio},
    {plat::CTL_BUTTON, 1159, "0.001mm", 168, 127, 50, 10, kRadio},
    {plat::CTL_STATIC, -1, "有効読取高：", 10, 150, 52, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_DG_HEIGHT, nullptr, 64, 148, 40, 12, kNumber | WS_GROUP},
    {plat::CTL_STATIC, -1, "mm", 108, 150, 14, 8, SS_LEFT},
    {plat::CTL_STATIC, -1, "有効読取幅：", 10, 166, 52, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_DG_WIDTH, nullptr, 64, 164, 40, 12, kNumber},
    {plat::CTL_STATIC, -1, "mm", 108, 166, 14, 8, SS_LEFT},
    {plat::CTL_BUTTON, IDC_DG_DETECT, "自動検出", 150, 156, 70, 14, kPush},
    {plat::CTL_BUTTON, IDC_DG_DETECT_END, "", 150, 156, 10, 10, BS_PUSHBUTTON | WS_DISABLED},
    {plat::CTL_BUTTON, IDOK, "了解", 60, 186, 50, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 118, 186, 50, 14, kPush},
};
const plat::DialogTemplate kDialogs[] = {
    {142, "ﾃﾞｼﾞﾀｲｻﾞ設定", "ＭＳ Ｐゴシック", 9, 226, 206, kDlg, k142, plat::CountOf(k142)},
};
}  // namespace

// The template is registered here so that dialog 142 is known before DoModal asks for it.
CDegitizerDlg::CDegitizerDlg(CWnd* parent) : CDialog(142, parent) {
  plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs));
}

BOOL CDegitizerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  IMEopen(m_hWnd, FALSE);
  int height = 310, width = 460, resolution = 10, port = 1, baud = 9600, dataBits = 7, stopBits = 2, parity = 0;
  GetDegitizerComIni(&height, &width, &resolution, &port, &baud, &dataBits, &stopBits, &parity);
  SetDlgItemInt(IDC_DG_HEIGHT, height, TRUE);
  SetDlgItemInt(IDC_DG_WIDTH, width, TRUE);
  Show(*this, kPorts, port);
  Show(*this, kBauds, baud);
  Show(*this, kDataBits, dataBits);
  Show(*this, kParities, parity);
  Show(*this, kStopBits, stopBits);
  Show(*this, kResolutions, resolution);
  // The button only lends its id to the posted end command; it is disabled in the template and
  // hidden here, so the user cannot press it.
  if (CWnd* end = GetDlgItem(IDC_DG_DETECT_END)) end->ShowWindow(SW_HIDE);
  return TRUE;
}

// Reads the radios as they stand now, not the stored settings, so detection tries a line that has
// not been saved yet. A group with nothing checked gives its fallback.
DegiLine CDegitizerDlg::Line() const {
  DegiLine l;
  l.port = Chosen(*this, kPorts, 1);
  l.baud = Chosen(*this, kBauds, 9600);
  l.dataBits = Chosen(*this, kDataBits, 7);
  l.stopBits = Chosen(*this, kStopBits, 1);
  l.parity = Chosen(*this, kParities, 0);
  return l;
}

BOOL CDegitizerDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_DG_DETECT) {
    OnDetect();
    return TRUE;
  }
  if (id == IDC_DG_DETECT_END) {
    EndDetection();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CDegitizerDlg::OnDetect() {
  // Read before the message box, because the user may have let go of Shift by the time the box
  // closes.
  const bool shift = IsShiftKeyDown() != 0;
  MessageBox(m_hWnd, "使用するﾃﾞｼﾞﾀｲｻﾞを接続して下さい。", "自動検出", MB_OK);
  const DegiLine l = Line();
  if (shift) {
    // The terminal program is given the same parity code as the port.
    char command[96];
    // Parity comes before the stop bits here, unlike in SetDegitizerComIni. COM1, 9600, 7 bits, no
    // parity and 1 stop bit give "tty 1,9600,7,0,1".
    std::snprintf(command, sizeof command, "tty %d,%d,%d,%d,%d", l.port, l.baud, l.dataBits, l.parity, l.stopBits);
    const std::string folder = std::string("..\\") + command;
    MyWinExec(folder.c_str(), command);
    return;
  }
  // A detection still under way ends before the next begins.
  KillTimer(kAnswerTimer);
  if (m_portOpen) EndDetection();
  DegiCommInit(m_hWnd, l.baud, l.stopBits, l.parity, l.dataBits);
  if (DegiCommOpen(m_hWnd, l.port, kDegiLetterLines) != 1) {
    // m_portOpen is still false here, so EndDetection would skip the disconnect; it has to be
    // called directly.
    DegiDisconnect(m_hWnd);
    return;
  }
  m_portOpen = true;
  // The wait starts before the two pauses, so about 200 of its 5000 ms are spent in sending the
  // request.
  SetTimer(kAnswerTimer, kAnswerWait);
  Sleep(100);
  DegiCommWrite(m_hWnd, "S", 1);
  Sleep(100);
  DegiCommWrite(m_hWnd, "T", 1);
}

// Safe to repeat: the flag is cleared after the first disconnect, and later calls only kill a
// timer that is already gone.
void CDegitizerDlg::EndDetection() {
  KillTimer(kAnswerTimer);
  if (m_portOpen) DegiDisconnect(m_hWnd);
  m_portOpen = false;
}

BOOL CDegitizerDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg != WM_DEGI_POINT) return CDialog::OnMessage(msg, w, l, result);
  *result = 0;
  // Whatever the tablet reports first ends the wait, so the timeout message cannot follow an
  // answer.
  KillTimer(kAnswerTimer);
  // Only the low 16 bits hold the measure: 0x000101CC gives 0x01CC, which is 460.
  const int value = static_cast<int>(l & 0xFFFF);
  switch (w) {
    case 1:
      SetDlgItemInt(IDC_DG_WIDTH, value, TRUE);
      break;
    case 2:
      SetDlgItemInt(IDC_DG_HEIGHT, value, TRUE);
      break;
    case 10:
      DegiCommPurgeRx();
      MessageBox(m_hWnd, "検出しました。", "自動検出", MB_OK);
      // Posted, not called, so the port is closed after this handler has returned.
      PostMessage(WM_COMMAND, IDC_DG_DETECT_END, 0);
      break;
    default:
      break;
  }
  return TRUE;
}

void CDegitizerDlg::OnTimer(uintptr_t id) {
  if (id != kAnswerTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // A window timer repeats until killed. Left running, it would fire again while the message box
  // is open and stack further boxes.
  KillTimer(kAnswerTimer);
  MessageBox(m_hWnd,
             "自動検出できませんでした。\n通信条件とﾃﾞｼﾞﾀｲｻﾞの接続を確認してください。\n"
             "古い機種で自動検出のできないものもありますので、ﾏﾆｭｱﾙにて設定して下さい。",
             "自動検出", MB_OK);
  PostMessage(WM_COMMAND, IDC_DG_DETECT_END, 0);
}

// Accepts a height from 310 and a width from 460. An empty field reads as 0 and is refused by the
// same test, which is why ok is not looked at. A refusal returns before EndDetection, so the
// dialog and a running detection go on.
void CDegitizerDlg::OnOK() {
  BOOL ok = FALSE;
  const int height = static_cast<int>(GetDlgItemInt(IDC_DG_HEIGHT, &ok, TRUE));
  if (height <= 309) {
    MessageBox(m_hWnd, "ﾃﾞｼﾞﾀｲﾀﾞの有効読み取り高さが正しくありません。", "設定", MB_OK);
    return;
  }
  const int width = static_cast<int>(GetDlgItemInt(IDC_DG_WIDTH, &ok, TRUE));
  if (width <= 459) {
    MessageBox(m_hWnd, "ﾃﾞｼﾞﾀｲﾀﾞの有効読み取り幅が正しくありません。", "設定", MB_OK);
    return;
  }
  EndDetection();
  const DegiLine l = Line();
  SetDegitizerComIni(height, width, Chosen(*this, kResolutions, 0), l.port, l.baud, l.dataBits, l.stopBits, l.parity);
  EndDialog(IDOK);
}

void CDegitizerDlg::OnCancel() {
  EndDetection();
  CDialog::OnCancel();
}

// Covers a window that is destroyed without OK or cancel; after either of those the port is
// already closed.
void CDegitizerDlg::OnDestroy() {
  EndDetection();
  CDialog::OnDestroy();
}

int RunDigitizerSettings(CQuenzView* view) {
  CDegitizerDlg dlg(view);
  return static_cast<int>(dlg.DoModal());
}
