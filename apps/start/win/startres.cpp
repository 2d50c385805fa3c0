/*
 * Holds the launcher's resource tables and registers them as one set. The dialog, string,
 * accelerator and bitmap tables are constant data, while the menu bars and toolbars are built from
 * the button lists of MenuSetButtons, so a bar and its toolbar offer the same commands.
 * RegisterStartResources does this once and passes on a static plat::ResourceSet that points into
 * static storage. Ids tie the tables together: a number such as 129 names a menu, a toolbar and a
 * bitmap.
 */
#include "startres.h"

#include <vector>

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/menu.h"
#include "plat/resources.h"
#include "plat/statusbar.h"
#include "plat/window.h"
#include "startids.h"
#include "startmenus.h"

namespace {

using plat::DlgItem;
using plat::MenuItemRes;

// Gives the menu caption of a command. The two print commands have no case because MenuBar writes
// their captions itself; a button without a case gets an entry with no text.
const char* CommandText(unsigned id) {
  switch (id) {
    case ID_MITSUMORI: return "見積書作成";
    case ID_SEIKYUU: return "請求書作成";
    case ID_TANPYOU: return "単票見積/請求書作成";
    case ID_KEISIKI: return "印刷形式編集";
    case ID_KIHON: return "基本構成設定";
    case ID_CLOCK: return "時計";
    case ID_ZUMEN: return "図面";
    case ID_HELP_MANUAL: return "ヘルプ";
    case ID_LEAVE: return "積算終了";
    default: return "";
  }
}

// The menu bar of a set: its toolbar's commands, 印刷 as a pop-up of its two buttons, 積算終了
// at the right end of the bar.
std::vector<MenuItemRes> MenuBar(int set) {
  // The first value of an entry is its depth: 0 stands on the bar, 1 belongs to the pop-up before
  // it. The buttons ID_MITSUMORI, ID_PRINT_MITSU, ID_PRINT_SEIKYUU and ID_LEAVE give five entries:
  // 見積書作成, 印刷 with its two children, and 積算終了.
  std::vector<MenuItemRes> items;
  for (unsigned id : MenuSetButtons(set)) {
    // ID_PRINT_MITSU brings in both print commands, so ID_PRINT_SEIKYUU is skipped below; on its
    // own it would show nothing.
    if (id == ID_PRINT_MITSU) {
      items.push_back({0, "印刷", 0, MF_POPUP});
      items.push_back({1, "見積書", ID_PRINT_MITSU, 0});
      items.push_back({1, "請求書", ID_PRINT_SEIKYUU, 0});
    } else if (id != ID_PRINT_SEIKYUU) {
      items.push_back({0, CommandText(id), id, id == ID_LEAVE ? (UINT)MF_RIGHTJUSTIFY : 0u});
    }
  }
  return items;
}

// The right-click menu of the view. The order of the rows is its structure: the two depth 2
// entries belong to 印刷, and the return to depth 1 ends that pop-up.
const MenuItemRes kPopup[] = {
    {0, "popup", 0, MF_POPUP},
    {1, "キャンセル", ID_CANCEL_POPUP, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "見積書作成", ID_MITSUMORI, 0},
    {1, "請求書作成", ID_SEIKYUU, 0},
    {1, "印刷", 0, MF_POPUP},
    {2, "見積書", ID_PRINT_MITSU, 0},
    {2, "請求書", ID_PRINT_SEIKYUU, 0},
    {1, "基本構成設定", ID_KIHON, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "積算終了", ID_LEAVE, 0},
};

const plat::AccelRes kAccels[] = {
    {plat::FVIRTKEY | plat::FCONTROL, 'A', ID_ANIME_SWITCH},
    {plat::FVIRTKEY | plat::FCONTROL | plat::FALT, 'O', ID_EXOPTION},
    {plat::FVIRTKEY | plat::FSHIFT, 'M', ID_RESTORE_CADMENU},
};
const plat::AccelTable kAccelTables[] = {{IDR_START_DOC, kAccels, plat::CountOf(kAccels)}};

// In the command strings the part before the line break is the status bar prompt and the part
// after it the tool tip, as MFC splits them. These rows use the command's own id.
const plat::StringRes kStrings[] = {
    {IDR_START_DOC, "start"},
    {0xE000, "start"},  // the application title
    {AFX_IDS_IDLEMESSAGE, "レディ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_MITSUMORI, "見積書を作成します\n見積書作成"},
    {ID_SEIKYUU, "請求書を作成します\n請求書作成"},
    {ID_PRINT_MITSU, "見積書を印刷します\n見積書印刷"},
    {ID_PRINT_SEIKYUU, "請求書を印刷します\n請求書印刷"},
    {ID_TANPYOU, "単票の見積書・請求書を作成します\n単票見積/請求書作成"},
    {ID_KEISIKI, "印刷形式を編集します\n印刷形式編集"},
    {ID_KIHON, "基本構成を設定します\n基本構成設定"},
    {ID_CLOCK, "時計を表示します\n時計"},
    {ID_ZUMEN, "図面を編集します\n図面"},
    {ID_HELP_MANUAL, "操作説明書を開きます\nヘルプ"},
    {ID_LEAVE, "積算システムを終了します\n積算終了"},
};

// ---- dialogs -------------------------------------------------------------------------
const DWORD kModal = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kEdit = ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// The numbers of a row are x, y, width and height in dialog units. The last button ends at 122 +
// 50 = 172, which leaves a margin of 10 in the dialog's width of 182.
const DlgItem kPaswordItems[] = {
    {plat::CTL_STATIC, -1, "ﾊﾟｽﾜｰﾄﾞ：", 10, 14, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_PASWORD_EDIT, nullptr, 62, 12, 110, 13, kEdit},
    {plat::CTL_BUTTON, IDOK, "了解", 10, 36, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 66, 36, 50, 15, kPush},
    {plat::CTL_BUTTON, IDC_PASWORD_CHANGE, "ﾊﾟｽﾜｰﾄﾞ変更", 122, 36, 50, 15, kPush},
};
const DlgItem kHenkouItems[] = {
    {plat::CTL_STATIC, -1, "変更ﾊﾟｽﾜｰﾄﾞ：", 10, 14, 60, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_PASWORD_EDIT, nullptr, 72, 12, 100, 13, kEdit},
    {plat::CTL_BUTTON, IDOK, "了解", 66, 36, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 122, 36, 50, 15, kPush},
};
const DlgItem kSainyuuItems[] = {
    {plat::CTL_STATIC, -1, "確認のため先に設定したﾊﾟｽﾜｰﾄﾞを入力して下さい。", 10, 8, 180, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "再入力ﾊﾟｽﾜｰﾄﾞ：", 10, 26, 62, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_PASWORD_EDIT, nullptr, 74, 24, 116, 13, kEdit},
    {plat::CTL_BUTTON, IDOK, "了解", 84, 46, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 140, 46, 50, 15, kPush},
};
// The text of an SS_BITMAP static names its picture, with # before a resource number, so that
// number has to be the id of a row in kBitmaps.
const DlgItem kKaizoudoItems[] = {
    {plat::CTL_STATIC, IDB_KAIZOUDO, "#148", 8, 10, 40, 30, SS_BITMAP},
    {plat::CTL_STATIC, -1, "  画面の解像度をあげて動作させたほうが、よりきれいに表示され操作性がよくなります。",
     56, 8, 200, 20, SS_LEFT},
    {plat::CTL_STATIC, -1, "  ｺﾝﾄﾛｰﾙﾊﾟﾈﾙの画面のﾃﾞｨｽﾌﾟﾚｲの詳細から画面の解像度を変更できます。", 56, 32, 200, 20,
     SS_LEFT},
    {plat::CTL_STATIC, -1, "  なお、本設定をしなくても、本プログラムは任意の解像度で動作いたします。", 56, 56, 200, 20,
     SS_LEFT},
    {plat::CTL_BUTTON, IDC_KAIZOUDO_NOMORE, "次回から表示しない", 56, 84, 100, 12, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 206, 82, 50, 15, kDefPush},
};
const DlgItem kExOptionItems[] = {
    {plat::CTL_BUTTON, IDC_EXOPT_PERGROUP, "編集ｸﾞﾙｰﾌﾟ毎に表紙、項目明細、内訳明細を持たす。", 10, 10, 210, 12, kCheck},
    {plat::CTL_BUTTON, IDC_EXOPT_COMMON_TO_STD, "共通部分を標準ｸﾞﾙｰﾌﾟに流用", 24, 28, 196, 12, kCheck},
    {plat::CTL_BUTTON, IDC_EXOPT_STD_TO_COMMON, "標準ｸﾞﾙｰﾌﾟを共通部分として流用", 24, 44, 196, 12, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 114, 66, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 170, 66, 50, 15, kPush},
};
const DlgItem kShuuryouItems[] = {
    {plat::CTL_STATIC, -1, "ｺﾝﾋﾟｭｰﾀの電源を切れる状態にする。", 14, 12, 160, 10, SS_LEFT},
    // いいえ comes first: the question opens with the focus on it, so that Enter keeps the
    // computer on, as the button drawn as the default one says.
    {plat::CTL_BUTTON, IDCANCEL, "いいえ", 106, 34, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDOK, "はい", 50, 34, 50, 15, kPush},
};
// There is one button and, with no WS_SYSMENU in the dialog's style, no close box in the caption.
const DlgItem kDengenItems[] = {
    {plat::CTL_BUTTON, -1, "読んで下さい。", 8, 6, 268, 132, BS_GROUPBOX},
    {plat::CTL_STATIC, -1,
     "　ｺﾝﾋﾟｭｰﾀの電源を切れる状態にする。をｸﾘｯｸしても、積算ｼｽﾃﾑを動作させる前に、何か別のｼｽﾃﾑ等を動作させた場合、"
     "そのｼｽﾃﾑによりWindowsが不安定になっている場合があります。そのような場合、正しく電源がきれないことがあります。",
     16, 18, 252, 50, SS_LEFT},
    {plat::CTL_STATIC, -1,
     "　このような時Ctrl+Alt+Delｷｰで電源を切断してください。それでも切断できなければ電源ｽｲｯﾁにより切断してください。",
     16, 70, 252, 30, SS_LEFT},
    {plat::CTL_STATIC, -1,
     "　なお、上記の方法により切断した場合、ｼｽﾃﾑを壊す恐れがありますが、このことは本ｼｽﾃﾑとは、なんら関係ありません。",
     16, 102, 252, 30, SS_LEFT},
    {plat::CTL_BUTTON, IDC_DENGEN_AGREE, "上記の内容を了解する。", 16, 146, 150, 12, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 226, 144, 50, 15, kDefPush},
};
// The text and the frame carry ids of their own because CStartView::PeriodicBackup passes them to
// CLongWork along with the dialog's id; the percent labels stay fixed.
const DlgItem kProgressItems[] = {
    {plat::CTL_STATIC, IDC_START_PROGRESS_TEXT, nullptr, 8, 6, 171, 9, SS_LEFT},
    {plat::CTL_STATIC, -1, "0%", 8, 20, 14, 8, SS_LEFT},
    {plat::CTL_STATIC, IDC_START_PROGRESS_BAR, nullptr, 24, 18, 136, 12, SS_BLACKFRAME},
    {plat::CTL_STATIC, -1, "100%", 162, 20, 20, 8, SS_LEFT},
    {plat::CTL_BUTTON, IDCANCEL, "中止", 68, 35, 50, 13, kPush},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_PASWORD, "パスワード", nullptr, 9, 182, 60, kModal, kPaswordItems, plat::CountOf(kPaswordItems)},
    {IDD_PASWORD_HENKOU, "ﾊﾟｽﾜｰﾄﾞの変更", nullptr, 9, 182, 60, kModal | WS_SYSMENU, kHenkouItems,
     plat::CountOf(kHenkouItems)},
    {IDD_PASWORD_SAINYUU, "ﾊﾟｽﾜｰﾄﾞの再入力", nullptr, 9, 200, 70, kModal | WS_SYSMENU, kSainyuuItems,
     plat::CountOf(kSainyuuItems)},
    {IDD_KAIZOUDO, "解像度について", nullptr, 9, 266, 104, kModal | WS_SYSMENU, kKaizoudoItems,
     plat::CountOf(kKaizoudoItems)},
    {IDD_EXOPTION, "拡張ｵﾌﾟｼｮﾝ", nullptr, 9, 230, 88, kModal | WS_SYSMENU, kExOptionItems,
     plat::CountOf(kExOptionItems)},
    {IDD_SHUURYOU, "終了", nullptr, 9, 170, 58, kModal | WS_SYSMENU, kShuuryouItems, plat::CountOf(kShuuryouItems)},
    {IDD_DENGEN_SETSUDAN, "電源切断について", nullptr, 9, 284, 166, kModal, kDengenItems,
     plat::CountOf(kDengenItems)},
    {IDD_START_PROGRESS, "", nullptr, 11, 187, 52, WS_POPUP | WS_BORDER | DS_MODALFRAME, kProgressItems,
     plat::CountOf(kProgressItems)},
};

// Apart from IDB_KAIZOUDO, the ids are those of kSets in RegisterStartResources, so a new set
// needs its picture here under the same number.
const plat::BitmapRes kBitmaps[] = {
    {129, "res/tb129.bmp", nullptr, 0}, {130, "res/tb130.bmp", nullptr, 0},
    {131, "res/tb131.bmp", nullptr, 0}, {135, "res/tb135.bmp", nullptr, 0},
    {136, "res/tb136.bmp", nullptr, 0}, {137, "res/tb137.bmp", nullptr, 0},
    {138, "res/tb138.bmp", nullptr, 0}, {139, "res/tb139.bmp", nullptr, 0},
    {IDB_KAIZOUDO, "res/kaizoudo.bmp", nullptr, 0},
};

}  // namespace

void RegisterStartResources() {
  // A second run would append the same sets again and could move the storage that the registered
  // set points to.
  static bool done = false;
  if (done) return;
  done = true;
  static const int kSets[] = {129, 130, 131, 135, 136, 137, 138, 139};
  // Static, because the templates and the resource set hold plain pointers into these vectors
  // after the function has returned.
  static std::vector<std::vector<MenuItemRes>> bars;
  static std::vector<std::vector<UINT>> buttons;
  static std::vector<plat::MenuTemplate> menus;
  static std::vector<plat::ToolbarTemplate> toolbars;
  // Room for the eight entries of kSets, so that the rows stay in place while the templates
  // already made point into them; raise it along with kSets.
  bars.reserve(8);
  buttons.reserve(8);
  for (int set : kSets) {
    bars.push_back(MenuBar(set));
    std::vector<unsigned> ids = MenuSetButtons(set);
    // A copy that lasts, since ids ends with this pass of the loop and the toolbar template holds
    // an address.
    buttons.emplace_back(ids.begin(), ids.end());
    menus.push_back({set, bars.back().data(), (int)bars.back().size()});
    toolbars.push_back({set, 50, 50, buttons.back().data(), (int)buttons.back().size()});
  }
  // Added before menus.data() and menus.size() are read below, as a later push_back could move the
  // array.
  menus.push_back({IDR_START_POPUP, kPopup, plat::CountOf(kPopup)});
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  set.menus = menus.data();
  set.menuCount = (int)menus.size();
  set.toolbars = toolbars.data();
  set.toolbarCount = (int)toolbars.size();
  set.accels = kAccelTables;
  set.accelCount = plat::CountOf(kAccelTables);
  set.strings = kStrings;
  set.stringCount = plat::CountOf(kStrings);
  set.bitmaps = kBitmaps;
  set.bitmapCount = plat::CountOf(kBitmaps);
  plat::RegisterResources(&set);
}
