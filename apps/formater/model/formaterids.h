// Command, control and resource ids of the layout designer, shared by its model (the
// edit target keeps page, orientation and tool as the ids of their buttons) and its
// windows.
#pragma once

enum : unsigned {
  // Resources.
  IDR_FORMATER = 128,       // document template, menu, accelerators, title
  IDR_TB_TARGET = 129,      // edit-target bar: orientation and page kinds
  IDR_TB_TOOLS = 130,       // basic tools
  IDR_TB_KEYWORDS = 133,    // keyword tools
  IDD_EDIT_SELECT = 145,    // 編集項目の選択
  IDD_FUUTOU_NAGA = 150,    // envelope sheet, long envelopes
  IDD_FUUTOU_KAKU = 152,    // envelope sheet, square envelopes
  IDD_DETAIL_TYPE = 176,    // 項目明細ﾀｲﾌﾟ
  IDD_HAGAKI = 179,         // はがき
  IDD_ZENTAI_IDOU = 132,    // 全体移動
  IDD_CONTENTS_IDOU = 159,  // ｺﾝﾃﾝﾂ移動 (palette)
  IDD_CONTENTS_SIZE = 162,  // ｺﾝﾃﾝﾂｻｲｽﾞ (palette)
  IDD_SIZE_STEP = 163,      // 変更ｻｲｽﾞ量設定
  IDD_KEIKOKU = 164,        // 警告
  IDB_KEIKOKU = 165,        // its warning picture

  // View commands the frame and other commands send.
  IDC_VIEW_LOAD = 100,      // load the layout of the target
  IDC_VIEW_ASKSAVE = 101,   // offer to save a modified layout
  IDC_VIEW_PRINTAREA = 102, // read the printable area of the standard printer
  WM_FORMATER_TITLE = 1025, // recompose the window title (after a change of group)

  // Orientation.
  ID_ORIENT_YOKO = 22850,   // 横, landscape
  ID_ORIENT_TATE = 22851,   // 縦, portrait

  // Page kinds.
  ID_PAGE_HYOUSHI = 22829,  // 表紙
  ID_PAGE_KAGAMI = 22824,   // 鏡
  ID_PAGE_KOUMOKU = 22825,  // 項目
  ID_PAGE_MEISAI = 22826,   // 明細
  ID_PAGE_ADRESS = 22853,   // 住所シール
  ID_PAGE_FUUTOU = 22852,   // 封筒
  ID_PAGE_HAGAKI = 32894,   // はがき
  ID_PAGE_JOUKEN = 32896,   // 条件書

  // Tools: toolbar 130 ...
  ID_TOOL_SELECT = 22811,
  ID_TOOL_22812 = 22812, ID_TOOL_22815 = 22815, ID_TOOL_22813 = 22813, ID_TOOL_22810 = 22810,
  ID_TOOL_22880 = 22880, ID_TOOL_22883 = 22883, ID_TOOL_22814 = 22814, ID_TOOL_22827 = 22827,
  ID_TOOL_22828 = 22828, ID_TOOL_22818 = 22818, ID_TOOL_22837 = 22837,
  // ... and the keyword tools of toolbar 133.
  ID_TOOL_22819 = 22819, ID_TOOL_32895 = 32895, ID_TOOL_22820 = 22820, ID_TOOL_22821 = 22821,
  ID_TOOL_22874 = 22874, ID_TOOL_22822 = 22822, ID_TOOL_22823 = 22823, ID_TOOL_22854 = 22854,
  ID_TOOL_22855 = 22855, ID_TOOL_22859 = 22859, ID_TOOL_22873 = 22873, ID_TOOL_22881 = 22881,
  ID_TOOL_22888 = 22888,

  // Menu commands.
  ID_GROUP_SET = 22862,     // ｸﾞﾙｰﾌﾟの設定
  ID_SHOW_TOOLBAR = 59392,  // ﾂｰﾙ ﾊﾞｰ(&T)
  ID_SHOW_STATUSBAR = 59393, // ｽﾃｰﾀｽ ﾊﾞｰ(&S)
  ID_PROPERTY = 22816,
  ID_TO_TOP = 32892,
  ID_DELETE = 22817,
  ID_COPY = 22844,
  ID_PASTE = 22845,
  ID_MOVE_ALL = 22805,
  ID_CENTER_LINE = 22872,
  ID_ALIGN_RIGHT = 22868, ID_ALIGN_LEFT = 22869, ID_ALIGN_TOP = 22870, ID_ALIGN_BOTTOM = 22871,
  ID_SAME_WIDTH = 22865, ID_SAME_HEIGHT = 22866, ID_SAME_BOTH = 22867,
  ID_COPY_SISTERS = 22885,  // 同ﾀｲﾌﾟに複写
  ID_PASTE_JISHA = 22877,   // 同ﾀｲﾌﾟに自社情報部の貼り付
  ID_SHOW_FRAMES = 22879,   // ｺﾝﾃﾝﾂ枠表示
  ID_SAVE = 22774,          // 保存(&S)
  ID_GROUP_BACKUP = 22860,  // 保管
  ID_GROUP_RESTORE = 22861, // 復元
  ID_PRINT = 22843,         // 印刷
  ID_UNDO = 32893,          // 元に戻す
  ID_EXIT = 22809,          // 終了(&E)
  ID_PERSONAL = 22876,      // Ctrl+Alt+M
  ID_MOVE_UP = 22839, ID_MOVE_DOWN = 22840, ID_MOVE_RIGHT = 22841, ID_MOVE_LEFT = 22842,

  // Controls.
  IDC_DOC_MITSU = 1100,     // 見積書
  IDC_DOC_SEIKYUU = 1101,   // 請求書
  IDC_DOC_NOUHIN = 1102,    // 納品書
  IDC_RADIO_1105 = 1105,    // Ａﾀｲﾌﾟ, 材料非入力ﾀｲﾌﾟ, 表, first kind of a sheet page
  IDC_RADIO_1106 = 1106,
  IDC_RADIO_1107 = 1107,
  IDC_RADIO_1108 = 1108,
  IDC_RADIO_1109 = 1109,
  IDC_RADIO_1118 = 1118,
  IDC_RADIO_1119 = 1119,
  IDC_RADIO_1120 = 1120,
  IDC_RADIO_1121 = 1121,
  IDC_SIDE_OMOTE = 2103,    // 表
  IDC_SIDE_URA = 2104,      // 裏
  IDC_STEP_SET = 1154,      // ● of the palettes: opens 163
  IDC_SIZE_TOP = 1162,      // 小 (top): shorter
  IDC_SIZE_BOTTOM = 1163,   // 大 (bottom): taller
  IDC_SIZE_RIGHT = 1164,    // 大 (right): wider
  IDC_SIZE_LEFT = 1165,     // 小 (left): narrower
  IDC_KEIKOKU_TEXT = 1166,  // the text of the tool warning
  IDC_STEP_EDIT = 1157,     // 変更ｻｲｽﾞ分量
  IDC_STEP_SPIN = 1158,
  IDC_ZENTAI_TATE = 1030,   // 縦方向：
  IDC_ZENTAI_TATE_SPIN = 1031,
  IDC_ZENTAI_YOKO = 1032,   // 横方向：
  IDC_ZENTAI_YOKO_SPIN = 1033,
};
