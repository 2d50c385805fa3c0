// varo4's resource tables: the frame menus (699, 700, 703, 704) and the template's menu
// 128, the sheet's pop-up menus 698 and 701, toolbar 128, accelerators, strings, the
// toolbar pictures, the edit-mode cursors and dialogs 100 and 167.
#include "varo4res.h"

#include <vector>

#include "plat/app.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/menu.h"
#include "plat/resources.h"
#include "plat/statusbar.h"
#include "plat/window.h"
#include "varo4ids.h"
#include "dlg_koumokusel.h"

namespace {
using plat::MenuItemRes;

// Which frame menus hold an item.
enum : unsigned { M699 = 1, M700 = 2, M703 = 4, M704 = 8, ALL = 15, N699 = M699 | M703, T700 = M700 | M704 };

// One row of a menu tree written flat. Order and depth carry the nesting: rows at depth n+1 after
// an MF_POPUP row at depth n are that popup's children, up to the next row at depth n or less.
struct Entry {
  int depth;
  const char* text;
  UINT id;
  UINT flags;
  // OR of the M bits. N699 is 1|4 = 5, so such a row goes into menus 699 and 703; T700 is 2|8 =
  // 10, for 700 and 704.
  unsigned menus;
};

// All four frame menus come from this one list, so a caption or id is edited once. A popup row's
// mask must cover the masks of its children: if the popup were filtered out and a child kept, the
// child would end up under whatever popup came before it. An id may occur twice with separate
// masks, as 32798 does, to give the same command a different caption per menu. 703 differs from
// 699 by two more rows, 32869 and 32830.
const Entry kFrameMenu[] = {
    {0, "編集", 0, MF_POPUP, ALL},
    {1, "挿入(材料)", 32787, 0, ALL},
    {1, "挿入(ｺﾒﾝﾄ)", 32786, 0, ALL},
    {1, "削      除", 32774, 0, ALL},
    {1, "複      写", 32804, 0, ALL},
    {1, "移      動", 32771, 0, ALL},
    {1, "取　　消", 32791, 0, ALL},
    {1, nullptr, 0, MF_SEPARATOR, ALL},
    {1, "ジャンプ", 32784, 0, N699},
    {1, "外部挿入", 0, MF_POPUP, ALL},
    {2, "単      票", 32813, 0, ALL},
    {2, "工事項目", 32814, 0, ALL},
    {2, "テキスト", 32855, 0, ALL},
    {1, nullptr, 0, MF_SEPARATOR, ALL},
    {1, "保　　存", 32868, 0, ALL},
    {1, "印　　刷", 32772, 0, ALL},
    {0, "材料登録", 32770, 0, ALL},
    {0, "金額調整", 32817, 0, ALL},
    {0, "戸数", 32803, 0, ALL},
    {0, "支持材/付属品", 0, MF_POPUP, N699},
    {1, "設 定(ﾏｽﾀ)", 32790, 0, N699},
    {1, "設 定(範囲)", 32818, 0, N699},
    {1, "解       除", 32819, 0, N699},
    {0, "端数", 0, MF_POPUP, N699},
    {1, "無し", 32832, 0, N699},
    {1, "十円", 32833, 0, N699},
    {1, "百円", 32834, 0, N699},
    {1, "千円", 32835, 0, N699},
    {1, "万円", 32836, 0, N699},
    {1, nullptr, 0, MF_SEPARATOR, N699},
    {1, "切捨て", 32825, 0, N699},
    {1, "切上げ", 32826, 0, N699},
    {0, "オプション", 0, MF_POPUP, ALL},
    {1, "［補助入力］", 32780, 0, T700},
    {1, "補助入力", 0, MF_POPUP, ALL},
    {2, "電卓", 22781, 0, ALL},
    {2, "カウンタ", 32845, 0, ALL},
    {2, "単位", 22793, 0, ALL},
    {2, "備考", 22792, 0, ALL},
    {2, "歩掛", 32783, 0, N699},
    {2, "区分", 32795, 0, N699},
    {1, "シンボル表示", 32785, 0, ALL},
    {1, "カンマ表示", 32794, 0, ALL},
    {1, "[拾数設定]", 0, MF_POPUP, N699},
    {2, "未処理", 32807, 0, N699},
    {2, "小数第１位", 0, MF_POPUP, N699},
    {3, "四捨五入", 32789, 0, N699},
    {3, "切り上げ", 32792, 0, N699},
    {3, "切り捨て", 32793, 0, N699},
    {2, "小数第２位", 0, MF_POPUP, N699},
    {3, "四捨五入", 32808, 0, N699},
    {3, "切り上げ", 32805, 0, N699},
    {3, "切り捨て", 32806, 0, N699},
    {1, "[金額設定]", 0, MF_POPUP, N699},
    {2, "四捨五入", 32821, 0, N699},
    {2, "切り上げ", 32822, 0, N699},
    {2, "切り捨て", 32823, 0, N699},
    {1, "[単価設定]", 0, MF_POPUP, N699},
    {2, "未処理", 32863, 0, N699},
    {2, "四捨五入", 32848, 0, N699},
    {2, "切り上げ", 32849, 0, N699},
    {2, "切り捨て", 32850, 0, N699},
    {1, "補給率を無視", 32815, 0, N699},
    {1, "割掛の変更", 32802, 0, N699},
    {1, "歩掛の変更", 32824, 0, N699},
    {1, "売価率", 32864, 0, N699},
    {1, "原価率調整", 32862, 0, N699},
    {1, "字体", 0, MF_POPUP, ALL},
    {2, "ゴシック", 32831, 0, ALL},
    {2, "明朝", 32837, 0, ALL},
    {2, "文字ｻｲｽﾞ", 32801, 0, ALL},
    {1, "編集行数", 0, MF_POPUP, ALL},
    {2, "行数1", 32810, 0, ALL},
    {2, "行数2", 32812, 0, ALL},
    {1, "カーソル遷移", 0, MF_POPUP, ALL},
    {2, "補助入力", 32838, 0, ALL},
    {2, "Enterキー", 0, MF_POPUP, ALL},
    {3, "水平", 32853, 0, ALL},
    {3, "下へ", 32854, 0, ALL},
    {1, "空行の扱い", 32839, 0, ALL},
    {1, "移動オプション", 32842, 0, M699 | M700 | M703},
    {1, "入力履歴", 32851, 0, ALL},
    {1, "改ページ", 32860, 0, ALL},
    {1, "単価重みの反映", 32867, 0, ALL},
    {1, "項目切替時の開始行", 32869, 0, M703},
    {1, "ボタンロック", 0, MF_POPUP, ALL},
    {2, "材料ボタン", 32843, 0, ALL},
    {2, "階層ボタン", 32846, 0, N699},
    {2, "単価率ボタン", 32866, 0, ALL},
    {1, "画面サイズ", 32844, 0, ALL},
    {0, "編集表示", 32857, 0, N699},
    {0, "編集取消", 32811, 0, ALL},
    {0, "編集再取消", 32861, 0, ALL},
    {0, "ﾚｸﾄ", 32809, 0, ALL},
    {0, "CAD", 32830, 0, M703 | M704},
    {0, "ヘルプ", 32799, 0, ALL},
    {0, "見積/請求一覧", 32865, 0, N699},
    {0, "棚一覧", 32798, 0, N699},
    {0, "台帳一覧", 32798, 0, T700},
    {0, "ｽﾀｰﾄ画面", 32773, 0, ALL},
};

// Picks the rows for one menu and keeps their order, which the depth scheme relies on. With M704
// (8), the first 32798 row has mask 5, and 5 & 8 is 0, so it is dropped; the second has mask 10,
// and 10 & 8 is 8, so it stays.
std::vector<MenuItemRes> FrameMenu(unsigned mask) {
  std::vector<MenuItemRes> items;
  for (const Entry& e : kFrameMenu)
    if (e.menus & mask) items.push_back({e.depth, e.text, e.id, e.flags});
  return items;
}

// Both rows send the same command, 32780, under different captions.
const MenuItemRes kTemplateMenu[] = {
    {0, "［補助入力］", 32780, 0},
    {0, "[拾数設定]", 32780, 0},
};

// The depth 0 row is just a holder; the commands sit one level down, in its first submenu. They
// use the same ids as the frame menus' edit popup, so one handler per command serves both ways in.
const MenuItemRes kPopup698[] = {
    {0, "popup", 0, MF_POPUP},
    {1, "取　 　消", 32791, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "挿入(材料)", 32787, 0},
    {1, "挿入(ｺﾒﾝﾄ)", 32786, 0},
    {1, "削     除", 32774, 0},
    {1, "複     写", 32804, 0},
    {1, "移     動", 32771, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "ｼﾞ ｬ ﾝ ﾌﾟ", 32784, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "印 刷 へ", 32772, 0},
};
// The rows of 698 without the jump 32784, in line with frame menus 700 and 704, where the N699
// mask leaves the jump out as well.
const MenuItemRes kPopup701[] = {
    {0, "popup", 0, MF_POPUP},
    {1, "取　 　消", 32791, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "挿入(材料)", 32787, 0},
    {1, "挿入(ｺﾒﾝﾄ)", 32786, 0},
    {1, "削     除", 32774, 0},
    {1, "複     写", 32804, 0},
    {1, "移     動", 32771, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "印 刷 へ", 32772, 0},
};

// Seventeen command ids in button order, with five zeros that mark the gaps between groups. Each
// id also has a row in kStrings for its help text, so a new button needs a string there too.
const UINT kToolbar[] = {32772, 0,     32787, 32774, 32771, 32804, 0,     32775, 32776, 32841, 32777,
                         32778, 32779, 32780, 32797, 0,     32791, 0,     32865, 32773, 0,     32840};

// Ctrl+Shift+D sends command 32796. FVIRTKEY makes 'D' a key code rather than a character, so Caps
// Lock does not affect it.
const plat::AccelRes kAccels[] = {
    {plat::FVIRTKEY | plat::FCONTROL | plat::FSHIFT, 'D', 32796},
};
// Filed under 128, the number that the template's menu, toolbar, toolbar picture and title string
// also carry.
const plat::AccelTable kAccelTables[] = {{IDR_VARO4, kAccels, plat::CountOf(kAccels)}};

// The 128 string is the document template string of MFC: seven fields parted by newlines and read
// by position, so the empty ones must keep their newline. In the command strings the part before
// the newline is the status bar text and the part after it the short button tip.
const plat::StringRes kStrings[] = {
    {IDR_VARO4, "varo4\n\nVaro4\n\n\nVaro4.Document\nVaro4 Document"},
    {57344, "varo4"},
    {AFX_IDS_IDLEMESSAGE, "レディ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {32772, "印刷します\n印刷"},
    {32787, "材料行を挿入します\n挿入(材料)"},
    {32774, "行を削除します\n削除"},
    {32771, "行を移動します\n移動"},
    {32804, "行を複写します\n複写"},
    {32775, "小計行を入れます\n小計"},
    {32776, "中計行を入れます\n中計"},
    {32841, "合計行を入れます\n合計"},
    {32777, "累計行を入れます\n累計"},
    {32778, "値引き行を入れます\n値引き"},
    {32779, "消費税行を入れます\n消費税"},
    {32780, "行を並べ替えます\n補助入力"},
    {32797, "前金行を入れます\n前金"},
    {32791, "編集を取り消します\n取消"},
    {32865, "見積/請求一覧へ戻ります\n見積/請求一覧"},
    {32773, "スタート画面へ戻ります\nｽﾀｰﾄ画面"},
    {32840, "操作説明書を開きます\n説明書"},
    {20000, "材料の重複をまとめます\n材料重複"},
    {20001, "重複をまとめて決定します\n重複決定"},
    {20002, "重複のまとめを取り消します\n重複取消"},
};

// ---- dialogs -------------------------------------------------------------------------------------
const plat::DlgItem kAboutItems[] = {
    {plat::CTL_STATIC, -1, "#32000", 11, 17, 20, 20, SS_BITMAP},   // the program's picture
    {plat::CTL_STATIC, -1, "varo4 Version 1.0", 40, 10, 119, 8, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "OK", 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
// The list fills the whole dialog, 151 by 46. LBS_HASSTRINGS keeps the texts in the list although
// the owner draws them, LBS_NOTIFY makes it report selections to the dialog, and
// LBS_NOINTEGRALHEIGHT stops it from shrinking to whole rows.
const plat::DlgItem kHistItems[] = {
    {plat::CTL_LISTBOX, IDC_INPUTHIST_LIST, nullptr, 0, 0, 151, 46,
     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL},
};
// Sizes are in dialog units and so scale with the font named in each row. 167 has a border but
// neither caption nor system menu, as suits a drop-down.
const plat::DialogTemplate kDialogs[] = {
    {IDD_VARO4_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報(varo4)", "ＭＳ Ｐゴシック", 9, 235, 55,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kAboutItems, plat::CountOf(kAboutItems)},
    {IDD_INPUTHIST, "", "ＭＳ Ｐゴシック", 9, 151, 46, WS_POPUP | WS_BORDER, kHistItems, plat::CountOf(kHistItems)},
};

// ---- pictures ------------------------------------------------------------------------------------------
const plat::BitmapRes kBitmaps[] = {
    {IDR_VARO4, "res/tb128.bmp", nullptr, 0}, {165, "res/tb165.bmp", nullptr, 0},
    {166, "res/tb166.bmp", nullptr, 0},       {167, "res/tb167.bmp", nullptr, 0},
    {168, "res/tb168.bmp", nullptr, 0},       {169, "res/tb169.bmp", nullptr, 0},
    {170, "res/tb170.bmp", nullptr, 0},       {171, "res/tb171.bmp", nullptr, 0},
    {32000, "res/icon.bmp", nullptr, 0},
};

// Edit-mode pointers: an arrow with the mode's mark at its lower right.
const char* const kArrowRows[] = {
    "X...............", "XX..............", "X.X.............", "X..X............",
    "X...X...........", "X....X..........", "X.....X.........", "X......X........",
    "X....XXXX.......", "X..X.X..........", "X.X.X.X.........", "XX..X.X.XXXXX...",
    "X....X..X...X...", ".....X..X...X...", "........X...X...", "........XXXXX...",
};
// The 16 is the number of strings in kArrowRows and is kept by hand, so it must change with the
// drawing.
const plat::CursorArt kArrowArt{0, 0, kArrowRows, 16};
// All 17 ids share one drawing. Each keeps its own row, so a single pointer can be given another
// picture without changing its id.
const plat::CursorRes kCursors[] = {
    {103, nullptr, &kArrowArt}, {104, nullptr, &kArrowArt}, {105, nullptr, &kArrowArt},
    {112, nullptr, &kArrowArt}, {115, nullptr, &kArrowArt}, {116, nullptr, &kArrowArt},
    {152, nullptr, &kArrowArt}, {153, nullptr, &kArrowArt}, {154, nullptr, &kArrowArt},
    {156, nullptr, &kArrowArt}, {159, nullptr, &kArrowArt}, {160, nullptr, &kArrowArt},
    {161, nullptr, &kArrowArt}, {170, nullptr, &kArrowArt}, {176, nullptr, &kArrowArt},
    {177, nullptr, &kArrowArt}, {206, nullptr, &kArrowArt},
};

}  // namespace

// Collects the tables in one ResourceSet and registers it, then the editing aids' dialogs. The CAD
// tables are not part of this and have their own function.
void RegisterVaro4Resources() {
  // OpenEstimateWindow comes through here each time it is called; the flag makes the later calls
  // do nothing.
  static bool done = false;
  if (done) return;
  done = true;
  // These must be filled before the menus table below, which takes their data pointers and sizes.
  // They must not grow afterwards, since a reallocation would leave those pointers dangling.
  static std::vector<MenuItemRes> m699 = FrameMenu(M699), m700 = FrameMenu(M700), m703 = FrameMenu(M703),
                                  m704 = FrameMenu(M704);
  static const plat::MenuTemplate menus[] = {
      {IDR_VARO4, kTemplateMenu, plat::CountOf(kTemplateMenu)},
      {IDR_POPUP_SHEET, kPopup698, plat::CountOf(kPopup698)},
      {IDR_MENU_NORMAL, m699.data(), (int)m699.size()},
      {IDR_MENU_TANPYOU, m700.data(), (int)m700.size()},
      {IDR_POPUP_TANPYOU, kPopup701, plat::CountOf(kPopup701)},
      {IDR_MENU_CAD, m703.data(), (int)m703.size()},
      {IDR_MENU_CAD_TANPYOU, m704.data(), (int)m704.size()},
  };
  static const plat::ToolbarTemplate toolbars[] = {{IDR_VARO4, 30, 30, kToolbar, plat::CountOf(kToolbar)}};
  // Static like the tables it points to, because the set holds bare pointers and is itself passed
  // by address; both stay valid after the return.
  static plat::ResourceSet set;
  // Ids need to be unique only within one kind of resource: 167 is both a dialog and a bitmap, 170
  // both a bitmap and a cursor.
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  set.menus = menus;
  set.menuCount = plat::CountOf(menus);
  set.toolbars = toolbars;
  set.toolbarCount = 1;
  set.accels = kAccelTables;
  set.accelCount = plat::CountOf(kAccelTables);
  set.strings = kStrings;
  set.stringCount = plat::CountOf(kStrings);
  set.bitmaps = kBitmaps;
  set.bitmapCount = plat::CountOf(kBitmaps);
  set.cursors = kCursors;
  set.cursorCount = plat::CountOf(kCursors);
  plat::RegisterResources(&set);
  // Inside the one-time part on purpose: the called function has no guard of its own.
  RegisterVaro4AidsResources();
}
