// The settings program's resource tables: menu 158 and the editors' menus, accelerators
// 158, the strings (title, status-bar prompts), the toolbars, the digitizer button and the
// colour swatches. The dialogs are in quenzdlgres.cpp.
#include "quenzres.h"

#include "plat/app.h"
#include "plat/menu.h"
#include "plat/resources.h"
#include "plat/statusbar.h"
#include "quenzids.h"

// Declared by hand instead of through a header, so this signature must be kept equal to the
// definition's. RegisterQuenzResources hands the set over last.
const plat::ResourceSet& QuenzDialogResources();

namespace {
using plat::MenuItemRes;

#include "swatches.inc"

// The first field is the depth: a row with MF_POPUP opens a submenu that holds the deeper rows
// after it, up to the next row of its own depth or less. Positions matter as well as ids.
// ShapeQuenzMainMenu takes top-level entry 4 (歩掛材料, counted from 0) and deletes its item 4
// (図面ﾃｰﾌﾞﾙ), so a row added ahead of either one makes it delete the wrong item. Two ﾏｽﾀ読込 rows
// share ID_OLDMST_TRADE and therefore start the same conversion.
const MenuItemRes kMenu158[] = {
    {0, "初期設定", ID_SHOKI, 0},
    {0, "自社情報", ID_JISHA, 0},
    {0, "カラー", ID_COLOR, 0},
    {0, "工事項目", 0, MF_POPUP},
    {1, "電    気", ID_KOUJI1, 0},
    {1, "水    道", ID_KOUJI2, 0},
    {1, "設    備", ID_KOUJI3, 0},
    {1, "建    築", ID_KOUJI4, 0},
    {0, "歩掛材料", 0, MF_POPUP},
    {1, "電    気", 0, MF_POPUP},
    {2, "工事材料", ID_ZAI1_1, 0},
    {2, "材料種類", ID_ZAI2_1, 0},
    {2, "材料名称", ID_ZAI3_1, 0},
    {1, "水    道", 0, MF_POPUP},
    {2, "工事材料", ID_ZAI1_2, 0},
    {2, "材料種類", ID_ZAI2_2, 0},
    {2, "材料名称", ID_ZAI3_2, 0},
    {1, "設    備", 0, MF_POPUP},
    {2, "工事材料", ID_ZAI1_3, 0},
    {2, "材料種類", ID_ZAI2_3, 0},
    {2, "材料名称", ID_ZAI3_3, 0},
    {1, "建    築", 0, MF_POPUP},
    {2, "工事材料", ID_ZAI1_4, 0},
    {2, "材料種類", ID_ZAI2_4, 0},
    {2, "材料名称", ID_ZAI3_4, 0},
    {1, "図面ﾃｰﾌﾞﾙ", ID_CADTABLE, 0},
    {1, "一覧印刷", ID_ZAILIST_PRN, 0},
    {0, "単位設定", 0, MF_POPUP},
    {1, "電    気", ID_TANNI1, 0},
    {1, "水    道", ID_TANNI2, 0},
    {1, "設    備", ID_TANNI3, 0},
    {1, "建    築", ID_TANNI4, 0},
    {0, "備考設定", 0, MF_POPUP},
    {1, "電    気", ID_BIKOU1, 0},
    {1, "水    道", ID_BIKOU2, 0},
    {1, "設    備", ID_BIKOU3, 0},
    {1, "建    築", ID_BIKOU4, 0},
    {0, "ﾏｽﾀ読込", 0, MF_POPUP},
    {1, "標準ﾏｽﾀ", ID_STDMST, 0},
    {1, "階層    Ver2.XX/Ver3.XX", ID_OLDMST_TRADE, 0},
    {1, "積算    Ver4.XX/Ver5.XX", ID_OLDMST_TRADE, 0},
    {1, "階層    Ver1.XX", ID_OLDMST_TRADE2, 0},
    {1, "積算    Ver3.XX", ID_OLDMST_NUMBER, 0},
    {0, "外部1ﾃﾞｰﾀ読込", ID_GAIBU1, 0},
    {0, "外部2ﾃﾞｰﾀ読込", ID_GAIBU2, 0},
    {0, "ｼｽﾃﾑ保管/復元", 0, MF_POPUP},
    {1, "ｼｽﾃﾑ保管", ID_SYSSAVE, 0},
    {1, "ｼｽﾃﾑ復元", ID_SYSRESTORE, 0},
    {1, "ﾊﾞｯｸｱｯﾌﾟ復元", ID_BACKUPRESTORE, 0},
    {0, "ｵﾌﾟｼｮﾝ", 0, MF_POPUP},
    {1, "[ｼﾝﾎﾞﾙ読込]", 0, MF_POPUP},
    {2, "材       料ｼﾝﾎﾞﾙ", ID_SYMBOL_ZAI, 0},
    {2, "形式ﾌｧｲﾙｼﾝﾎﾞﾙ", ID_SYMBOL_LYT, 0},
    {1, "拡張ﾚｲｱｳﾄ\tCtrl+L", ID_EXLAYOUT, 0},
    {1, "ﾚｲｱｳﾄ属性", ID_EXOPTION, 0},
    {1, "材料ｶﾃｺﾞﾘ", ID_ZAICATEGORY, 0},
    {1, "履歴編集", ID_HISTEDIT, 0},
    {1, "旧Verからの移行", ID_MORVEL, 0},
    {0, "ヘルプ", ID_HELP, 0},
    {0, "ｽﾀｰﾄ画面", ID_STARTSCREEN, 0},
};

// The editors' menus: each editor puts its own on the frame while it is open.
const MenuItemRes kMenu126[] = {
    {0, "編集", 0, MF_POPUP},
    {1, "挿入", 463, 0}, {1, "削除", 462, 0}, {1, "移動", 465, 0}, {1, "複写", 460, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "取消", 466, 0},
    {0, "ヘルプ", ID_HELP, 0},
    {0, "基本構成", ID_LIST_LEAVE, 0},
};
// The bare numbers are command ids that also appear as buttons in kTb175. A number changed here
// has to change there too, or the menu item and its button part ways.
const MenuItemRes kMenu113[] = {
    {0, "編集", 0, MF_POPUP},
    {1, "挿入", 447, 0}, {1, "削除", 446, 0}, {1, "移動", 441, 0}, {1, "複写", 40057, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "取消", 457, 0},
    {0, "保管", 442, 0},
    {0, "復元", 443, 0},
    {0, "補助入力", 0, MF_POPUP},
    {1, "電卓", ID_TYPES_DENTAKU, 0},
    {0, "区分", 40074, 0},
    {0, "材料へ", 5432, 0},
    {0, "名称へ", 2314, 0},
    {0, "ヘルプ", ID_HELP, 0},
    {0, "基本構成", ID_TYPES_LEAVE, 0},
};
// Shares its bare numbers with kTb171. The あり and なし items get their check marks from
// CQuenzView::OnUpdateCommand. The text after the tab in 画面ｻｲｽﾞ is only a label; the key itself
// works through the Ctrl+S row of kAccels.
const MenuItemRes kMenu117[] = {
    {0, "単価調整", 0, MF_POPUP},
    {1, "原価", 444, 0}, {1, "単価", 455, 0},
    {0, "材料検索", 40088, 0},
    {0, "編集", 0, MF_POPUP},
    {1, "挿入", 451, 0}, {1, "削除", 450, 0}, {1, "移動", 452, 0}, {1, "複写", 40058, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "取消", 458, 0},
    {0, "印刷", 477, 0},
    {0, "ｶﾝﾏ", 0, MF_POPUP},
    {1, "あり", ID_NAMES_COMMA_ON, 0}, {1, "なし", ID_NAMES_COMMA_OFF, 0},
    {0, "画面ｻｲｽﾞ\tCtrl+S", ID_NAMES_SCREENSIZE, 0},
    {0, "補助入力", 0, MF_POPUP},
    {1, "電卓", ID_NAMES_DENTAKU, 0}, {1, "単位", ID_NAMES_TANNI, 0}, {1, "区分", ID_NAMES_KUBUN, 0},
    {0, "種類へ", 9023, 0},
    {0, "ヘルプ", ID_HELP, 0},
    {0, "基本構成", ID_NAMES_LEAVE, 0},
};
// Every bare number here is also a button in kTb178; keep the two in step.
const MenuItemRes kMenu133[] = {
    {0, "編集", 0, MF_POPUP},
    {1, "挿入", 575, 0}, {1, "削除", 574, 0}, {1, "移動", 576, 0}, {1, "複写", 40059, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "取消", 572, 0},
    {0, "保管", 40081, 0},
    {0, "復元", 40082, 0},
    {0, "種類へ", 3423, 0},
    {0, "ヘルプ", ID_HELP, 0},
    {0, "基本構成", ID_ZAI1_LEAVE, 0},
};
// Unlike the list, types, names and material menus, this one shares none of its bare numbers with
// its toolbar: kTb180 has just 566 and 489.
const MenuItemRes kMenu139[] = {
    {0, "データの読込", 490, 0},
    {0, "単／複－設定", 491, 0},
    {0, "データの書込", 493, 0},
    {0, "ヘルプ", ID_HELP, 0},
    {0, "基本構成", ID_GAIBU1_LEAVE, 0},
};
const MenuItemRes kMenu159[] = {
    {0, "データの読込", 40084, 0},
    {0, "データの書込", 40086, 0},
    {0, "ヘルプ", ID_HELP, 0},
    {0, "基本構成", ID_GAIBU2_LEAVE, 0},
};
// Each row ties a menu id to its array. The lengths are taken from the arrays, so adding an item
// needs no count changed here. IDR_QUENZ is also the id of the accelerator table and of the
// document string.
const plat::MenuTemplate kMenus[] = {
    {IDR_QUENZ, kMenu158, plat::CountOf(kMenu158)},
    {IDR_MENU_LIST, kMenu126, plat::CountOf(kMenu126)},
    {IDR_MENU_TYPES, kMenu113, plat::CountOf(kMenu113)},
    {IDR_MENU_NAMES, kMenu117, plat::CountOf(kMenu117)},
    {IDR_MENU_ZAI1, kMenu133, plat::CountOf(kMenu133)},
    {IDR_MENU_GAIBU1, kMenu139, plat::CountOf(kMenu139)},
    {IDR_MENU_GAIBU2, kMenu159, plat::CountOf(kMenu159)},
};

// A 0 is a gap between button groups, not a command, yet it counts as an entry: this table has 24
// entries, of which 18 are buttons.
const UINT kTb187[] = {435, 436, 437, 438, 0, 482, 7031, 568, 0, 586, 571, 439, 584, 0, 492, 0, 488, 524, 0, 567, 2872, 0, 566, 456};
const UINT kTb168[] = {463, 462, 465, 460, 0, 466, 0, 566, 464};
const UINT kTb171[] = {40060, 40061, 40062, 40063, 0, 444, 455, 0, 40088, 0, 451, 450, 452, 40058, 0, 458, 0, 477, 0, 9023, 0, 566, 0, 453};
const UINT kTb175[] = {40064, 40065, 40066, 40067, 0, 447, 446, 441, 40057, 0, 457, 0, 40074, 0, 442, 443, 0, 5432, 2314, 0, 566, 448};
const UINT kTb178[] = {40052, 40053, 40054, 40055, 0, 575, 574, 576, 40059, 0, 572, 0, 40081, 40082, 0, 3423, 0, 566, 0, 577};
const UINT kTb180[] = {566, 489};
const UINT kTb189[] = {566, 40085};
// The ids in the first column also key the button pictures in kBitmaps, so a new toolbar needs a
// row in both tables.
const plat::ToolbarTemplate kToolbars[] = {
    {IDR_TB_MAIN, 30, 30, kTb187, plat::CountOf(kTb187)},
    {IDR_TB_LIST, 30, 30, kTb168, plat::CountOf(kTb168)},
    {IDR_TB_NAMES, 30, 30, kTb171, plat::CountOf(kTb171)},
    {IDR_TB_TYPES, 30, 30, kTb175, plat::CountOf(kTb175)},
    {IDR_TB_ZAI1, 30, 30, kTb178, plat::CountOf(kTb178)},
    {IDR_TB_GAIBU1, 30, 30, kTb180, plat::CountOf(kTb180)},
    {IDR_TB_GAIBU2, 30, 30, kTb189, plat::CountOf(kTb189)},
};

using plat::FCONTROL;
using plat::FSHIFT;
using plat::FALT;
using plat::FVIRTKEY;
// With FVIRTKEY the second field is a virtual-key code: 0x2D is Insert, 0x2E Delete, 0x08
// Backspace and 0x75 F6. Letters must be capitals, since their key codes equal the capital's
// character code; a small 'c' (0x63) would mean numeric-pad 3. Copy, paste, cut and undo each have
// two keys, so a change to one of these commands touches two entries.
const plat::AccelRes kAccels[] = {
    {FVIRTKEY | FCONTROL, 'C', ID_QUENZ_COPY},      {FVIRTKEY | FCONTROL, 0x2D, ID_QUENZ_COPY},
    {FVIRTKEY | FCONTROL, 'V', ID_QUENZ_PASTE},     {FVIRTKEY | FSHIFT, 0x2D, ID_QUENZ_PASTE},
    {FVIRTKEY | FCONTROL, 'X', ID_QUENZ_CUT},       {FVIRTKEY | FSHIFT, 0x2E, ID_QUENZ_CUT},
    {FVIRTKEY | FCONTROL, 'Z', ID_QUENZ_UNDO},      {FVIRTKEY | FALT, 0x08, ID_QUENZ_UNDO},
    {FVIRTKEY, 0x75, ID_NEXT_PANE},                {FVIRTKEY | FSHIFT, 0x75, ID_PREV_PANE},
    {FVIRTKEY | FCONTROL, 'L', ID_EXLAYOUT},       {FVIRTKEY | FCONTROL, 'S', ID_NAMES_SCREENSIZE},
};
const plat::AccelTable kAccelTables[] = {{IDR_QUENZ, kAccels, plat::CountOf(kAccels)}};

// Status-bar prompts carry no tool-tip part: the toolbar shows no tool tips.
const plat::StringRes kStrings[] = {
    {IDR_QUENZ, "quenz\n\nQuenz\n\n\nQuenz.Document\nQuenz Document"},
    {IDS_QUENZ_TITLE, "quenz"},
    {AFX_IDS_IDLEMESSAGE, "ﾚﾃﾞｨ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {435, "種別を電気にします。"},
    {436, "種別を水道にします。"},
    {437, "種別を設備に設定します。"},
    {438, "種別を建築に設定します。"},
    {439, "登録されている単位を編集できます。"},
    {456, "スタート画面へ戻ります。"},
    {482, "保存先やプリンタ設定を行います。"},
    {488, "全日ﾃﾞｰﾀから材料ﾏｽﾀを、作成します。"},
    {492, "インストールされた材料データ等を読み込みます。"},
    {521, "材料名称用で既存ｼﾝﾎﾞﾙを、材料名称編集で利用できるようにします。"},
    {523, "印刷ﾚｲｱｳﾄの絵の読み込み"},
    {524, "TAB,ｶﾝﾏ,ｽﾍﾟｰｽ区切りのﾃｷｽﾄﾌｧｲﾙから、材料ﾏｽﾀを作成します。"},
    {566, "ヘルプが開きます。"},
    {567, "ﾃﾞｰﾀ、ﾏｽﾀ等のまるごと保管します。"},
    {568, "印刷等のカラー設定が行えます。"},
    {571, "登録されている材料データを編集できます。"},
    {584, "登録されている備考の内容を編集できます。"},
    {586, "見積/請求書に使用する工事項目名を編集できます。"},
    {2872, "ﾃﾞｰﾀ、ﾏｽﾀ等のまるごと保管したものをまるごと復元します。"},
    {2873, "ﾃﾞｰﾀの定期ﾊﾞｯｸｱｯﾌﾟしまものをまるごと復元します。"},
    {7031, "会社名、住所など印刷に反映させる内容を入力します。"},
    {40039, "既設定項目の履歴の編集"},
    {40041, "小計、値引き、消費税の印刷ﾚｲｱｳﾄの設定"},
};

// Pictures are given by file path, leaving the last two fields null and 0. Besides the toolbars'
// rows there is one for the digitizer button; the colour swatches are registered as a set of their
// own.
const plat::BitmapRes kBitmaps[] = {
    {IDR_TB_MAIN, "res/qz187.bmp", nullptr, 0},   {IDR_TB_LIST, "res/qz168.bmp", nullptr, 0},
    {IDR_TB_NAMES, "res/qz171.bmp", nullptr, 0},  {IDR_TB_TYPES, "res/qz175.bmp", nullptr, 0},
    {IDR_TB_ZAI1, "res/qz178.bmp", nullptr, 0},   {IDR_TB_GAIBU1, "res/qz180.bmp", nullptr, 0},
    {IDR_TB_GAIBU2, "res/qz189.bmp", nullptr, 0}, {IDB_DIGITIZER, "res/qz145.bmp", nullptr, 0},
};

}  // namespace

// Both StartUp and OpenQuenzWindow call this, because the progress box of the start-up clean-up
// needs the resources before there is a window. The flag makes each later call return at once, so
// a caller need not know whether it is the first.
void RegisterQuenzResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // The window layer is given the address of the set, not the tables one by one, so the set is
  // static and outlives this call. A local one would leave a dangling pointer if the layer keeps
  // it.
  static plat::ResourceSet set;
  set.menus = kMenus;
  set.menuCount = plat::CountOf(kMenus);
  set.toolbars = kToolbars;
  set.toolbarCount = plat::CountOf(kToolbars);
  set.accels = kAccelTables;
  set.accelCount = plat::CountOf(kAccelTables);
  set.strings = kStrings;
  set.stringCount = plat::CountOf(kStrings);
  set.bitmaps = kBitmaps;
  set.bitmapCount = plat::CountOf(kBitmaps);
  plat::RegisterResources(&set);
  // A second set, because each set has a single bitmap table and the first one's already points to
  // kBitmaps. Only the bitmap fields are filled in.
  static plat::ResourceSet swatches;
  swatches.bitmaps = kSwatches;
  swatches.bitmapCount = plat::CountOf(kSwatches);
  plat::RegisterResources(&swatches);
  // The address of the returned reference is passed on, so QuenzDialogResources must return an
  // object that lives as long as the program, never a temporary.
  plat::RegisterResources(&QuenzDialogResources());
}
