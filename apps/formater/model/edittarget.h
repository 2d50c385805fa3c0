// What the designer edits: the layout group, orientation and page kind and, as the page
// kind needs them, document kind, type, detail type, envelope kind and side and postcard
// side. The target names the stored layout (LayoutKey) and makes the window title.
#pragma once
#include <string>

struct EditTarget {
  int detailType = 1;   // 1 材料非入力ﾀｲﾌﾟ, 2 材料入力ﾀｲﾌﾟ
  int group = 1;        // 1..10
  int pageCmd = -1;     // page button id, -1 none
  int docRadio = -1;    // 1100 見積書, 1101 請求書, 1102 納品書
  int toolCmd = -1;     // tool button id; 22811 the selection tool
  int orientCmd = -1;   // 22850 横, 22851 縦
  int typeRadio = -1;   // 1105 Ａﾀｲﾌﾟ, 1106 Ｂﾀｲﾌﾟ
  int hagakiSide = 1;   // 1 front, anything else back
  int fuutouSide = 1;   // 1 front (表), 0 back (裏)
  int fuutouKind = -1;  // 1..14
  int showFrames = 0;   // content frames shown on the canvas
};

// The target can be loaded and saved: an orientation and a page kind, and for 鏡 the
// document kind and the type.
bool IsTargetComplete(const EditTarget& t);

// Page codes of the layout files.
enum : int {
  PAGE_HYOUSHI = 1, PAGE_KAGAMI = 2, PAGE_KOUMOKU = 3, PAGE_MEISAI = 4, PAGE_ADRESS = 5, PAGE_JOUKEN = 6,
  PAGE_HAGAKI_FRONT = 40, PAGE_HAGAKI_BACK = 41,
};

// The key a layout is stored under; the extended option is read when it is used.
struct LayoutKey {
  int group = -1;
  int orientation = -1;  // 1 landscape, 2 portrait
  int page = -1;
  int docKind = -1;      // 1 見積, 2 請求, 3 納品
  int type = -1;         // 1 A, 2 B
  int detail = 1;        // passed unchanged
  bool operator==(const LayoutKey&) const = default;
};
// Each field on its own; an unset one becomes -1.
LayoutKey ToLayoutKey(const EditTarget& t);
int PageCodeOf(const EditTarget& t);

// "長形１号" .. "角形８号" for kinds 1..14, "" for any other.
const char* FuutouKindName(int kind);

// The window title of a target: group is the name of the target's group, exOption the
// extended option. Composed whether or not the target is complete.
std::string ComposeTargetTitle(const EditTarget& t, const char* groupName, int exOption);
// The title while no target is chosen.
extern const char* const kFormaterTitle;
