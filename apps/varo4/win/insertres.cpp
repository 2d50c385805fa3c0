// The templates of the insertion dialogs 3426, 11044 and 124 and the material search 208.
#include "dlg_insert.h"
#include "dlgtable.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::DlgItem;
// Short names keep the tables below readable; each row gives type, id, text, x, y, width, height
// and style.
constexpr int S = plat::CTL_STATIC, E = plat::CTL_EDIT, B = plat::CTL_BUTTON, L = plat::CTL_LISTBOX,
              CB = plat::CTL_COMBOBOX;
// RAD has no WS_TABSTOP: the first button of a radio group adds it together with WS_GROUP, so Tab
// stops once per group and the arrow keys move inside it. LIST leaves out LBS_SORT, so lines keep
// the order in which they were added; the material search relies on this to match lines with
// records. ODLIST keeps its strings although the owner draws the lines.
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP, DEF = BS_DEFPUSHBUTTON | WS_TABSTOP,
                CHK = BS_AUTOCHECKBOX | WS_TABSTOP, RAD = BS_AUTORADIOBUTTON,
                PCHK = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, PRAD = BS_AUTORADIOBUTTON | BS_PUSHLIKE,
                LIST = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                ODLIST = LIST | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                RO = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER,
                DLG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// One static, 1267, carries the headings of the three upper lists, so its spacing has to follow
// their positions. The four headings over list 167 stand 72 units apart, at 8, 80, 152 and 224.
// WS_GROUP on 1093 ends the radio pair 1102 and 1103. Buttons 1 and 2 are IDOK and IDCANCEL.
const DlgItem kKoujiInsert[] = {
    {S, 1267, "  年      ｸﾞﾙｰﾌﾟ           取引先", 6, 4, 200, 8, SS_LEFT},
    {L, 164, nullptr, 6, 13, 40, 50, LIST},
    {L, 1014, nullptr, 50, 13, 112, 50, LIST},
    {L, 166, nullptr, 166, 13, 130, 50, LIST},
    {S, 1274, "取引先", 8, 66, 70, 8, SS_LEFT},
    {S, 1271, "部署名", 80, 66, 70, 8, SS_LEFT},
    {S, 1272, "工事名", 152, 66, 70, 8, SS_LEFT},
    {S, 1273, "件名", 224, 66, 70, 8, SS_LEFT},
    {L, 167, nullptr, 6, 75, 290, 44, ODLIST},
    {S, 1270, "大項目", 6, 122, 60, 8, SS_LEFT},
    {S, 1269, "小項目", 152, 122, 60, 8, SS_LEFT},
    {L, 168, nullptr, 6, 131, 142, 40, LIST},
    {L, 169, nullptr, 152, 131, 144, 40, LIST},
    {B, 1055, "全項目", 6, 176, 44, 20, PCHK},
    {B, 1102, "見積書から", 56, 175, 60, 10, RAD | WS_GROUP | WS_TABSTOP},
    {B, 1103, "請求書から", 56, 186, 60, 10, RAD},
    {B, 1093, "工事項目", 122, 175, 70, 10, CHK | WS_GROUP},
    {B, 1036, "材料,経費等", 122, 186, 70, 10, CHK},
    {S, -1, "(経費は材料となります)", 122, 198, 90, 8, SS_LEFT},
    {B, 1054, "下位ﾌｧｲﾙも含む", 214, 175, 84, 10, CHK},
    {B, 3056, "追加", 214, 186, 60, 10, CHK},
    {B, 1, "了解", 208, 200, 44, 14, DEF | WS_GROUP},
    {B, 2, "取消", 254, 200, 44, 14, PUSH},
};

// The headings from 1268 to 1271 start at 82, 128, 174 and 220, in steps of 46 units, over the
// single owner-drawn list 1014, which spans 82 to 268.
const DlgItem kTableInsert[] = {
    {S, 1267, "台帳名", 6, 4, 60, 8, SS_LEFT},
    {L, 1005, nullptr, 6, 13, 70, 74, LIST},
    {S, 1268, "取引先", 82, 4, 46, 8, SS_LEFT},
    {S, 1269, "部署名", 128, 4, 46, 8, SS_LEFT},
    {S, 1270, "工事名", 174, 4, 46, 8, SS_LEFT},
    {S, 1271, "件名", 220, 4, 46, 8, SS_LEFT},
    {L, 1014, nullptr, 82, 13, 186, 74, ODLIST},
    {B, 1, "挿入", 156, 91, 50, 14, DEF},
    {B, 2, "取消", 214, 91, 50, 14, PUSH},
};

// Radio buttons 11001-11008 stand 11 units apart, each level with its read-only field: 11008 is at
// 150 + 7 * 11 = 227, beside field 104. The field ids follow no sequence, so a field cannot be
// reached by adding an offset to its button's id. The separators 1344-1346 form a group of their
// own, ended by WS_GROUP on 11001. Ids are unique within a dialog only: 1036 is a field here and a
// check box in 3426.
const DlgItem kExtFile[] = {
    {CB, 1052, nullptr, 6, 6, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {S, -1, "外部ﾌｧｲﾙﾄﾞﾗｲﾌﾞ", 72, 4, 80, 8, SS_LEFT},
    {S, 2901, "", 72, 13, 208, 10, SS_LEFT | SS_SUNKEN},
    {L, 1031, nullptr, 6, 26, 90, 80, LIST},
    {S, -1, "外部ﾌｧｲﾙ名", 102, 26, 80, 8, SS_LEFT},
    {E, 1041, nullptr, 102, 35, 178, 12, RO},
    {L, 1039, nullptr, 102, 50, 178, 56, LIST},
    {B, -1, "区切り文字", 6, 110, 274, 24, BS_GROUPBOX},
    {B, 1344, "ｶﾝﾏ区切り", 14, 120, 70, 10, RAD | WS_GROUP | WS_TABSTOP},
    {B, 1345, "ﾀﾌﾞ区切り", 104, 120, 70, 10, RAD},
    {B, 1346, "ｽﾍﾟｰｽ区切り", 194, 120, 80, 10, RAD},
    {B, -1, "どの内容を材料ﾏｽﾀの項目に割り当てますか？", 6, 138, 274, 100, BS_GROUPBOX},
    {B, 11001, "名称", 12, 150, 36, 11, PRAD | WS_GROUP | WS_TABSTOP},
    {B, 11002, "規格", 12, 161, 36, 11, PRAD},
    {B, 11003, "拾数", 12, 172, 36, 11, PRAD},
    {B, 11004, "見積", 12, 183, 36, 11, PRAD},
    {B, 11005, "単位", 12, 194, 36, 11, PRAD},
    {B, 11006, "単価", 12, 205, 36, 11, PRAD},
    {B, 11007, "金額", 12, 216, 36, 11, PRAD},
    {B, 11008, "備考", 12, 227, 36, 11, PRAD},
    {E, 137, nullptr, 50, 150, 100, 11, RO},
    {E, 138, nullptr, 50, 161, 100, 11, RO},
    {E, 1007, nullptr, 50, 172, 100, 11, RO},
    {E, 1043, nullptr, 50, 183, 100, 11, RO},
    {E, 113, nullptr, 50, 194, 100, 11, RO},
    {E, 1036, nullptr, 50, 205, 100, 11, RO},
    {E, 134, nullptr, 50, 216, 100, 11, RO},
    {E, 104, nullptr, 50, 227, 100, 11, RO},
    {S, -1, "←", 154, 188, 12, 8, SS_LEFT},
    {S, -1, "外部ﾌｧｲﾙの内容", 168, 146, 100, 8, SS_LEFT},
    {L, 1040, nullptr, 168, 155, 106, 80, LIST},
    {B, 3056, "追加", 8, 244, 40, 10, CHK},
    {B, 3057, "縦ﾗｲﾝ計算", 52, 244, 60, 10, CHK},
    {B, 3058, "横ﾗｲﾝ計算", 116, 244, 60, 10, CHK},
    {B, 1256, "消費税", 180, 244, 50, 10, CHK},
    {B, 1, "了解", 170, 264, 50, 14, DEF},
    {B, 2, "取消", 228, 264, 50, 14, PUSH},
};

// 1110 opens a second radio group, so trade and kind are chosen independently. LBS_EXTENDEDSEL
// lets list 1005 hold several groups, which ChosenGroups collects. Static 123 starts empty and
// shows the group being searched. 1295 is the default button.
const DlgItem kZaiSearch[] = {
    {B, 1068, "電気", 6, 4, 36, 12, PRAD | WS_GROUP | WS_TABSTOP},
    {B, 1069, "水道", 44, 4, 36, 12, PRAD},
    {B, 1070, "設備", 82, 4, 36, 12, PRAD},
    {B, 1071, "建築", 120, 4, 36, 12, PRAD},
    {B, 1110, "ﾕｰｻﾞ", 6, 18, 36, 12, PRAD | WS_GROUP | WS_TABSTOP},
    {B, 1304, "標準", 44, 18, 36, 12, PRAD},
    {B, 1305, "外部1", 82, 18, 36, 12, PRAD},
    {B, 1306, "外部2", 120, 18, 36, 12, PRAD},
    {L, 1005, nullptr, 6, 34, 150, 90, LIST | LBS_EXTENDEDSEL},
    {B, 1307, "全て", 6, 126, 40, 10, CHK},
    {S, -1, "検索ｷｰ", 162, 4, 36, 8, SS_LEFT},
    {B, 1301, "名称", 162, 14, 36, 10, CHK},
    {B, 1303, "規格", 200, 14, 36, 10, CHK},
    {E, 1297, nullptr, 162, 26, 74, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {L, 1302, nullptr, 162, 40, 74, 40, LIST},
    {B, 1298, "登録", 162, 84, 36, 14, PUSH},
    {B, 1122, "一括", 200, 86, 36, 10, CHK},
    {B, 1299, "前へ", 162, 100, 36, 14, PUSH},
    {B, 1296, "次へ", 200, 100, 36, 14, PUSH},
    {B, 1295, "検索", 162, 116, 74, 14, DEF},
    {S, 123, "", 52, 126, 104, 10, SS_LEFT},
    {B, 6308, "閉じる", 162, 140, 74, 14, PUSH},
};

// The registration keeps pointers to these tables for the rest of the run, so they need static
// storage. Dialog 208 spells out its style without DS_MODALFRAME; RunZaiSearchDialog creates it
// modeless.
const plat::DialogTemplate kDialogs[] = {
    {3426, "工事項目挿入", "ＭＳ ゴシック", 11, 302, 219, DLG, kKoujiInsert, plat::CountOf(kKoujiInsert)},
    {11044, "単表挿入", "ＭＳ Ｐゴシック", 11, 274, 110, DLG, kTableInsert, plat::CountOf(kTableInsert)},
    {124, "外部ﾌｧｲﾙの読み込み設定", "ＭＳ ゴシック", 11, 287, 284, DLG, kExtFile, plat::CountOf(kExtFile)},
    {208, "材料検索", "ＭＳ Ｐゴシック", 9, 242, 160, WS_POPUP | WS_CAPTION | WS_SYSMENU, kZaiSearch,
     plat::CountOf(kZaiSearch)},
};
}  // namespace

// Dialog constructors can call this each time: RegisterDialogTable recognises the table by its
// address and returns early.
void RegisterInsertDialogResources() {
  RegisterDialogTable(kDialogs);
}
