// Pictures of the designer as a user meets it, for a look under Xvfb: the frame with its
// bars and menu on a 鏡 layout, the selection 145, the detail type 176, the postcard side
// 179 and both pages of the envelope sheet; the canvas with the installed 鏡 layout,
// frames and centre lines, zoomed with a tracked content, a postcard front and an
// envelope back; the move and size palettes; the property dialog of each kind of content
// with the pen, font and file-choice dialogs; saved as <folder>/<name>.png.
// Argument: the host folder for the pictures.
#include <cstdio>
#include <filesystem>
#include <string>

#include "canvasdlgs.h"
#include "canvasedit.h"
#include "formaterapp.h"
#include "formaterdlgs.h"
#include "formaterview.h"
#include "formaterids.h"
#include "formini.h"
#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "propids.h"
#include "shotsupport.h"
#include "tirnel3/startup.h"

CFormaterApp theApp;

namespace {

void Click(CToolBar& bar, UINT id) {
  plat::test::ClickToolbarButton(bar, id);
  plat::PumpMessages(100);
}

}  // namespace

int main(int argc, char** argv) {
  ShotFolder() = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(ShotFolder());
  plat::test::TempSuite suite;
  PrepareDesignerInstallation(suite);
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  if (!theApp.OpenDesigner()) return 1;
  auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
  plat::PumpMessages(300);

  driver.On(IDD_EDIT_SELECT, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_DOC_MITSU, 0);
    plat::test::SetCheck(d, IDC_DOC_SEIKYUU, 1);
    plat::test::SetCheck(d, IDC_RADIO_1105, 0);
    plat::test::SetCheck(d, IDC_RADIO_1106, 1);
    Shot(d.m_hWnd, "145");
    plat::test::PressButton(d, IDOK);
  });
  driver.On(IDD_DETAIL_TYPE, [](CDialog& d) {
    Shot(d.m_hWnd, "176");
    plat::test::PressButton(d, IDOK);
  });
  Click(frame->TargetBar(), ID_ORIENT_TATE);
  Click(frame->TargetBar(), ID_PAGE_KAGAMI);
  Click(frame->ToolBar(), ID_TOOL_SELECT);
  Shot(frame->m_hWnd, "frame");
  CFormaterView* view = frame->View();
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_SHOW_FRAMES, 0);
  Shot(frame->m_hWnd, "canvas-kagami");
  Shot(view->MovePalette()->m_hWnd, "palette-move");
  Shot(view->SizePalette()->m_hWnd, "palette-size");
  // Zoomed around the first content, which is then dragged a little.
  if (view->Model().count > 1) {
    const RECT r = view->ShownRect(1);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::PostMessage(view->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    plat::PumpMessages(100);
    const RECT z = view->ShownRect(1);
    const POINT from{(z.left + z.right) / 2, (z.top + z.bottom) / 2};
    ::PostMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::PostMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 30, from.y + 20));
    ::PostMessage(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(from.x + 30, from.y + 20));
    plat::PumpMessages(100);
    Shot(frame->m_hWnd, "canvas-zoomed");
    ::PostMessage(view->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    plat::PumpMessages(100);
  }
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_SHOW_FRAMES, 0);
  view->Model().modified = 0;

  driver.On(IDD_HAGAKI, [](CDialog& d) {
    Shot(d.m_hWnd, "179");
    plat::test::PressButton(d, IDOK);
  });
  Click(frame->TargetBar(), ID_PAGE_HAGAKI);
  Shot(frame->m_hWnd, "canvas-hagaki");

  theApp.m_target.fuutouKind = 3;
  theApp.m_target.fuutouSide = 0;
  driver.On(IDD_FUUTOU_NAGA, [](CDialog& d) {
    CPropertySheet& sheet = *static_cast<CPropertyPage&>(d).GetSheet();
    Shot(sheet.m_hWnd, "fuutou-naga");
    plat::test::SelectSheetPage(sheet, 1);
    Shot(sheet.m_hWnd, "fuutou-kaku");
    plat::test::PressSheetOK(sheet);
  });
  Click(frame->TargetBar(), ID_PAGE_FUUTOU);
  Shot(frame->m_hWnd, "frame-fuutou");

  // The property dialogs, each opened by the property command on a content of its kind.
  struct Prop {
    const char* key;
    const char* text;
    int option;
    int dialog;
    const char* name;
  } props[] = {
      {"STATIC3", "11御 見 積 書11御 請 求 書11御 納 品 書", 0, IDD_PROP_STATIC3, "173"},
      {"@KINGAKU1", "御見積金額", 201, IDD_PROP_KINGAKU, "169"},
      {"@DATE", "@DATE", 4, IDD_PROP_DATE, "180"},
      {"@PAGE", "@PAGE", 1, IDD_PROP_PAGE, "177"},
      {"@MEMO", "@MEMO", 2, IDD_PROP_MEMO, "175"},
      {"@ADD1", "@ADD1", 15, IDD_PROP_ADD1, "166"},
      {"@ADD2", "@ADD2", 0, IDD_PROP_ADD2, "167"},
      {"@BIKOU", "@BIKOU", 201, IDD_PROP_BIKOU, "168"},
      {"RECT", "", 0, IDD_PROP_LINE, "140"},
      {"PICT", "logo.bmp", 0, IDD_PROP_PICT, "141"},
      {"@SHEET", "", 0, IDD_PROP_SHEET, "137"},
      {"STATIC", "御見積書", 0, IDD_PROP_STATIC, "147-text"},
      {"@NO", "99999999", 0, IDD_PROP_STATIC, "147-number"},
      {"@MAIL", "@MAIL", 4 | 1024, IDD_PROP_STATIC, "147-postal"},
      {"@TELFAX", "@TELFAX", 1, IDD_PROP_TELFAX, "148"},
      {"STATICTAX", "10(消費税込)10(消費税別)", 0, IDD_PROP_STATICTAX, "174"},
      {"@TORIHIKISAKI", "@TORIHIKISAKI", 1, IDD_PROP_TORIHIKISAKI, "178"},
  };
  Click(frame->TargetBar(), ID_PAGE_KAGAMI);
  LayoutModel& m = view->Model();
  for (const Prop& p : props) {
    LytContent& c = m.contents[0];
    c.key = p.key;
    c.text = p.text;
    c.option = p.option;
    c.x = 10;
    c.y = 12.5;
    c.width = 40;
    c.height = 4;
    c.colour = 0xFF;
    c.fontName = "ＭＳ 明朝";
    c.fontSize = 25;
    c.weight = 400;
    c.lineAttr = 1;
    m.count = m.count > 0 ? m.count : 1;
    m.current = 0;
    const std::string name = p.name;
    if (name == "137") MakeNewSheet(&m.sheet, c, false);
    // Some dialogs open another one from a button: its picture too.
    struct Sub {
      const char* from;
      int button, dialog;
      const char* name;
    } const subs[] = {{"147-text", IDC_PF_FONT, IDD_JITAI, "138"},
                      {"137", 1087, IDD_PEN_ZOKUSEI, "139"},
                      {"141", IDC_PICT_BROWSE, IDD_FILE_SENTAKU, "142"}};
    driver.On(p.dialog, [&driver, name, &subs](CDialog& d) {
      Shot(d.m_hWnd, name);
      for (const Sub& sub : subs) {
        if (name != sub.from) continue;
        const std::string subName = sub.name;
        driver.On(sub.dialog, [subName](CDialog& f) {
          if (subName == "142") plat::test::SelectItem(f, IDC_FS_LIST, 0);
          Shot(f.m_hWnd, subName);
          plat::test::PressButton(f, IDCANCEL);
        });
        plat::test::PressButton(d, sub.button);
      }
      plat::test::PressButton(d, IDCANCEL);
    });
    ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_PROPERTY, 0);
    plat::PumpMessages(50);
  }
  view->Model().modified = 0;
  frame->DestroyWindow();
  plat::PumpMessages(100);
  return 0;
}
