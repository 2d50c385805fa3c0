// A small program of the framework to look at under Xvfb: a frame with menu, toolbar
// and status bar, a view that draws Japanese text through the drawing layer, and a
// dialog from a resource table. Written as the suite's programs are (Shift-JIS
// literals, resource tables, handlers by id). Arguments: [seconds] - ends by itself;
// "box" also shows a message box.
#include <cstdlib>
#include <cstring>
#include <string>
#include "plat/afxgdi.h"
#include "plat/app.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/resources.h"
#include "plat/windc.h"

namespace {

// Puts a whole small program together from constant tables and a few framework classes. The tables
// are gathered into one resource set and registered while the globals are constructed, so they are
// in place before main hands over to the framework. InitInstance then builds document, frame and
// view from one template and posts the commands that open the dialog and, on request, the message
// box. The ids tie it together: the same number names a menu item, a toolbar button and its texts,
// and the view handles it in OnCommand.
enum : UINT { IDR_MAINFRAME_ID = 128, ID_MITSUMORI = 32772, ID_SEIKYU = 32773, ID_KEISAN = 32774,
              ID_SETTEI = 32775, IDD_JOUKEN = 200, IDC_NAME = 1001, IDC_KIND = 1002, IDC_TAX = 1003,
              IDC_R1 = 1004, IDC_R2 = 1005, IDC_LIST = 1006, IDC_RATE = 1007, IDC_SPIN = 1008,
              ID_TIMER_END = 1 };

// ---- Resources ----------------------------------------------------------------------------------

const plat::MenuItemRes kMenu[] = {
    {0, "ファイル(&F)", 0, MF_POPUP},
    {1, "見積書作成(&M)\tCtrl+M", ID_MITSUMORI, 0},
    {1, "請求書作成(&S)", ID_SEIKYU, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "終了(&X)", ID_APP_EXIT, 0},
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "再計算(&K)", ID_KEISAN, 0},
    {0, "設定(&O)", 0, MF_POPUP},
    {1, "見積条件...", ID_SETTEI, 0},
};
const plat::MenuTemplate kMenus[] = {{IDR_MAINFRAME_ID, kMenu, plat::CountOf(kMenu)}};

// The separator has no picture: the four command buttons take the strip's four 16 x 15 images in
// order, so a new button here needs its image in ToolbarStrip at the same place.
const UINT kButtons[] = {ID_MITSUMORI, ID_SEIKYU, ID_SEPARATOR, ID_KEISAN, ID_SETTEI};
const plat::ToolbarTemplate kToolbars[] = {{IDR_MAINFRAME_ID, 16, 15, kButtons, plat::CountOf(kButtons)}};

// The menu's text only shows Ctrl+M to the user; this entry binds the key, so the two are changed
// together.
const plat::AccelRes kAccel[] = {{plat::FVIRTKEY | plat::FCONTROL, 'M', ID_MITSUMORI}};
const plat::AccelTable kAccels[] = {{IDR_MAINFRAME_ID, kAccel, 1}};

const plat::StringRes kStrings[] = {
    {IDR_MAINFRAME_ID, "見積 デモ\n\n見積"},
    {ID_MITSUMORI, "見積書を作成します\n見積書作成"},
    {ID_SEIKYU, "請求書を作成します\n請求書作成"},
    {ID_KEISAN, "シートを再計算します\n再計算"},
    {ID_SETTEI, "見積条件を設定します\n見積条件"},
};

// Positions and sizes are in dialog units, and the order is also the tab order. WS_GROUP on the
// first radio button opens the group and WS_GROUP on the check box closes it, so the group's radio
// buttons count as 0 and 1. The up-down control has UDS_AUTOBUDDY and must come right after the
// rate edit it serves.
const plat::DlgItem kJouken[] = {
    {plat::CTL_STATIC, -1, "得意先名", 7, 9, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_NAME, "", 50, 7, 110, 12, WS_TABSTOP | WS_BORDER},
    {plat::CTL_STATIC, -1, "工事種別", 7, 25, 40, 10, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_KIND, nullptr, 50, 23, 110, 60, WS_TABSTOP | CBS_DROPDOWNLIST},
    {plat::CTL_BUTTON, -1, "端数", 7, 42, 153, 26, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_R1, "四捨五入", 14, 52, 50, 10, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_R2, "切り捨て", 80, 52, 50, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_TAX, "消費税を計算する", 7, 73, 100, 10, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX},
    {plat::CTL_STATIC, -1, "掛率(%)", 7, 89, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_RATE, "", 50, 87, 40, 12, WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_RIGHT},
    {plat::CTL_UPDOWN, IDC_SPIN, nullptr, 0, 0, 0, 0, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT},
    {plat::CTL_LISTBOX, IDC_LIST, nullptr, 7, 104, 153, 40, WS_TABSTOP | WS_BORDER | LBS_NOTIFY},
    {plat::CTL_BUTTON, IDOK, "設定", 52, 150, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 110, 150, 50, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_JOUKEN, "見積条件", "ＭＳ ゴシック", 9, 167, 170, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, kJouken,
     plat::CountOf(kJouken)},
};

// The toolbar's strip: four 16 x 15 images drawn here (a program ships a .bmp file).
std::string ToolbarStrip() {
  // Rows of a bitmap file are padded to a multiple of four bytes: 64 * 3 = 192, plus 3 is 195, and
  // clearing the low two bits gives 192 again. With 54 bytes of headers the file has 54 + 192 * 15
  // = 2934 bytes.
  const int w = 64, h = 15, row = (w * 3 + 3) & ~3;
  std::string bmp(54 + (size_t)row * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) bmp[at + i] = (char)(v >> (8 * i)); };
  bmp[0] = 'B'; bmp[1] = 'M';
  put32(2, (uint32_t)bmp.size()); put32(10, 54); put32(14, 40); put32(18, w); put32(22, h);
  bmp[26] = 1; bmp[28] = 24; put32(34, (uint32_t)(row * h));
  const unsigned char colours[4][3] = {{200, 60, 40}, {40, 120, 200}, {40, 160, 60}, {180, 140, 20}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int k = x / 16, lx = x % 16;
      bool ink = (k == 0 && lx >= 3 && lx <= 12 && y >= 2 && y <= 12) ||            // a sheet
                 (k == 1 && (lx - 8) * (lx - 8) + (y - 7) * (y - 7) <= 30) ||       // a coin
                 (k == 2 && (lx == 8 || y == 7) && lx >= 2 && lx <= 14 && y >= 1 && y <= 13) ||
                 (k == 3 && lx >= 2 && lx <= 13 && (y == 3 || y == 7 || y == 11));
      // The file stores its bottom row first, so y = 0 goes to the last row, 14, and each pixel is
      // blue, green, red.
      size_t at = 54 + (size_t)(h - 1 - y) * row + (size_t)x * 3;
      unsigned char r = 192, g = 192, b = 192;
      if (ink) { r = colours[k][0]; g = colours[k][1]; b = colours[k][2]; }
      bmp[at] = (char)b; bmp[at + 1] = (char)g; bmp[at + 2] = (char)r;
    }
  return bmp;
}
// Globals in one file are constructed from top to bottom: the string must stand before kBitmaps,
// which keeps its data pointer, and both before kResources and the registrar.
const std::string kStrip = ToolbarStrip();
const plat::BitmapRes kBitmaps[] = {{IDR_MAINFRAME_ID, nullptr, (const unsigned char*)kStrip.data(), kStrip.size()}};

plat::ResourceSet Resources() {
  plat::ResourceSet s;
  s.dialogs = kDialogs; s.dialogCount = plat::CountOf(kDialogs);
  s.menus = kMenus; s.menuCount = plat::CountOf(kMenus);
  s.toolbars = kToolbars; s.toolbarCount = plat::CountOf(kToolbars);
  s.accels = kAccels; s.accelCount = plat::CountOf(kAccels);
  s.strings = kStrings; s.stringCount = plat::CountOf(kStrings);
  s.bitmaps = kBitmaps; s.bitmapCount = plat::CountOf(kBitmaps);
  return s;
}
const plat::ResourceSet kResources = Resources();
plat::ResourceRegistrar kRegistrar(kResources);

// ---- The program ----------------------------------------------------------------------------------

class CJoukenDlg : public CDialog {
 public:
  CJoukenDlg() : CDialog(IDD_JOUKEN) {}
  CString name = "株式会社 山田設備";
  int kind = 1, rounding = 0, tax = 1, rate = 85;
  // Each DDV call stands right after the DDX call of its field, because the checks refer to the
  // control that was prepared last: a wrong rate then focuses the rate edit.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_NAME, name);
    DDV_MaxChars(dx, name, 40);
    DDX_CBIndex(dx, IDC_KIND, kind);
    DDX_Radio(dx, IDC_R1, rounding);
    DDX_Check(dx, IDC_TAX, tax);
    DDX_Text(dx, IDC_RATE, rate);
    DDV_MinMaxInt(dx, rate, 0, 200);
  }
  BOOL OnInitDialog() override {
    auto* kinds = (CComboBox*)GetDlgItem(IDC_KIND);
    for (const char* k : {"電気", "水道", "設備", "建築"}) kinds->AddString(k);
    auto* list = (CListBox*)GetDlgItem(IDC_LIST);
    for (const char* s : {"ケーブル ＶＶＦ２．０－２Ｃ", "配管 ＶＰ２５", "分電盤 １２回路", "照明器具 ＬＥＤ"})
      list->AddString(s);
    ((CSpinButtonCtrl*)GetDlgItem(IDC_SPIN))->SetRange(0, 200);
    // The base fills the controls from the members, so it comes after the strings are added: kind
    // = 1 can select the second entry only once it is in the list.
    CDialog::OnInitDialog();
    return TRUE;
  }
  // The dialog runs modeless, where the base's EndDialog would only hide it; the window is
  // destroyed instead, and only when all fields passed.
  void OnOK() override {
    if (UpdateData(TRUE)) DestroyWindow();
  }
  void OnCancel() override { DestroyWindow(); }
};

class CDemoDoc : public CDocument {};

class CDemoView : public CView {
 public:
  void OnDraw(HDC hdc) override {
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc) return;
    CFont font;
    font.CreateFont(-20, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "ＭＳ ゴシック");
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 128));
    dc->TextOut(20, 20, CString("見積書　第１号　電気設備工事"));
    dc->SetTextColor(RGB(0, 0, 0));
    dc->TextOut(20, 50, CString("合計金額　￥１，２３４，５００－（消費税込み）"));
    // The old font goes back into the context before the local font object is destroyed; a
    // selected font must not be deleted.
    dc->SelectObject(old);
    dc->Rectangle(18, 85, 520, 160);
    dc->MoveTo(18, 110);
    dc->LineTo(520, 110);
    CFont small;
    small.CreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    old = dc->SelectObject(&small);
    dc->TextOut(24, 90, CString("品名・規格"));
    dc->TextOut(300, 90, CString("数量　単位　単価"));
    dc->TextOut(24, 120, CString("ケーブル ＶＶＦ２．０－２Ｃ"));
    dc->TextOut(300, 120, CString("120.000　ｍ　85"));
    dc->SelectObject(old);
  }
  BOOL OnCommand(UINT id, UINT) override {
    if (id == ID_SETTEI) {
      auto* dlg = new CJoukenDlg;
      dlg->Create(IDD_JOUKEN, GetParentFrame());
      return TRUE;
    }
    if (id == ID_MITSUMORI || id == ID_SEIKYU || id == ID_KEISAN) {
      MessageBox(m_hWnd, "この機能はデモでは使えません。\n続けますか？", "確認", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
      return TRUE;
    }
    return FALSE;
  }
};

class CMainFrame : public CFrameWnd {
 public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME_ID)) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                      ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 5)) return -1;
    m_wndToolBar.GetToolBarCtrl().PressButton(ID_KEISAN, TRUE);
    return 0;
  }
  void OnTimer(uintptr_t id) override {
    if (id == ID_TIMER_END) PostMessage(WM_CLOSE);
  }
};

class CDemoApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME_ID, [] { return new CDemoDoc; },
                                          [] { return new CMainFrame; }, [] { return new CDemoView; }));
    OnFileNew();
    if (!m_pMainWnd) return FALSE;
    m_pMainWnd->MoveWindow(0, 0, 800, 560);
    // Posted commands wait until the message loop runs, so the dialog opens after the start is
    // finished.
    m_pMainWnd->PostMessage(WM_COMMAND, ID_SETTEI, 0);
    // atoi reads only leading digits: "5 box" gives 5 and sets a timer of 5000 ms, while "box"
    // gives 0 and the program stays open.
    int seconds = atoi(m_lpCmdLine);
    if (strstr(m_lpCmdLine, "box")) m_pMainWnd->PostMessage(WM_COMMAND, ID_MITSUMORI, 0);
    if (seconds > 0) m_pMainWnd->SetTimer(ID_TIMER_END, (UINT)seconds * 1000);
    return TRUE;
  }
};
CDemoApp theApp;

}  // namespace

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
