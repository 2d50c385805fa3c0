#include "daichouwnd.h"

#include <cstring>

#include "boxdraw.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "varo3ids.h"
#include "varo3start.h"
#include "varo3view.h"

BOOL CDaichouWnd::CreateFrame(CWnd* parent, UINT id) {
  return Create(nullptr, "", WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
}

int CDaichouWnd::OnCreate(LPCREATESTRUCT) {
  m_menu183.LoadMenu(IDR_MENU_LEDGER183);
  m_menu184.LoadMenu(IDR_MENU_LEDGER1);
  m_menu185.LoadMenu(IDR_MENU_LEDGER2);
  if (Varo3Program().help == 0) {
    m_menu183.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
    m_menu184.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
    m_menu185.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
  }
  return 0;
}

void CDaichouWnd::OnDestroy() {
  m_menu183.DestroyMenu();
  m_menu184.DestroyMenu();
  m_menu185.DestroyMenu();
  CWnd::OnDestroy();
}

void CDaichouWnd::OnShowWindow(BOOL show, UINT) {
  if (!show) return;
  const int kind = Cabinet().screenKind;
  LoadHikTable(m_stem.c_str());
  CWnd* main = GetTopLevelParent();
  const bool invoice = kind == 2 || kind == 4 || kind == 9;
  if (main && main->m_hWnd) {
    main->SetMenu(kind == 8 ? &m_menu183 : invoice ? &m_menu185 : &m_menu184);
    if (kind != 8 && kind != 9) main->PostMessage(WM_V3_SCREEN, kind == 3 || kind == 4 ? 4 : 3, 0);
    const char* title = kind == 8 ? "見積印刷作業「工事内容選択」"
                        : kind == 9 ? "請求印刷作業「工事内容選択」"
                        : invoice   ? "請求一覧"
                                    : "見積一覧";
    main->SetWindowText(title);
    OmbrikLog("TITLE", title);
  }
  Invalidate();
}

void CDaichouWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  const int kind = Cabinet().screenKind;
  const bool invoice = kind == 2 || kind == 4 || kind == 9;
  DrawVaro3Bitmap(dc.GetSafeHdc(), r, invoice ? "varo3_bg22_title.bmp" : "varo3_bg21_title.bmp", SRCCOPY);
  dc.SetBkMode(TRANSPARENT);
  RECT title{r.left, r.top, r.right, r.top + (r.bottom - r.top) / 10};
  DrawBoxText(dc.GetSafeHdc(), ScreenFace().c_str(), title, (m_name + "  " + m_busho).c_str(), 20, 200, 900, 600,
              10, 0, 0);
}

BOOL CDaichouWnd::OnCommand(UINT id, UINT code) {
  auto* view = dynamic_cast<CVaro3View*>(GetParent());
  switch (id) {
    case ID_DAI_TANA:
    case ID_DAI_CUSTOMER:
      if (view) view->ShowShelfScreen();
      return TRUE;
    case ID_DAI_START: case ID_DAI2_START:
      OmbrikLog("END", "NOTHING");
      MyWinExec("..\\start 1", "start 1");
      Varo3Program().quitSound = 0;
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
      return TRUE;
    case ID_DAI_END:
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
      return TRUE;
    case ID_DAI_CANCEL: case ID_DAI2_CANCEL:
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_V3_COMMAND, ID_DAI_CANCEL, 1);
      return TRUE;
    case ID_DAI_CHG: case ID_DAI_256: case ID_DAI_COPY: case ID_DAI_MOVE: case ID_DAI_DEL:
    case ID_DAI_FIND: case ID_DAI_PRINT: case ID_DAI_INMOVE: case ID_DAI_INMOVE2: case ID_DAI_SORT:
    case ID_DAI2_CHG: case ID_DAI2_COPY: case ID_DAI2_DEL: case ID_DAI2_MOVE:
      ShowNotAvailable(m_hWnd);
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_V3_COMMAND, ID_DAI_CANCEL, 1);
      return TRUE;
    default:
      return CWnd::OnCommand(id, code);
  }
}
