// The dialog templates of the company information: pages 130 メイン, 1032 サブ, 11033 属性,
// 11036 ｲﾒｰｼﾞ and dialog 160 サブ自社情報. Ids and texts are the program's; positions in
// dialog units are ours.
#include <vector>

#include "jishares.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"

namespace {
constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kPage = WS_CHILD | WS_CAPTION;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// UDS_AUTOBUDDY takes the control created just before the arrows as their buddy, so each arrow
// item must directly follow its edit in the array. UDS_NOTHOUSANDS keeps 1000 as four digits
// without a separator.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_AUTOBUDDY;
const char* const kLineLabels[8] = {"自社情報１", "自社情報２", "自社情報３", "自社情報４",
                                    "自社情報５", "自社情報６", "自社情報７", "自社情報８"};

// The eight line edits and the footer, from top y.
void AddTextRows(std::vector<plat::DlgItem>& v, int left, int top) {
  // Rows are 16 units apart and captions sit 2 lower than their edits. The footer takes the ninth
  // place at top + 128: with top 8 it ends at 148 of the page's 170, with top 34 at 174, above the
  // buttons at 186.
  for (int i = 0; i < 8; ++i) {
    v.push_back({plat::CTL_STATIC, -1, kLineLabels[i], left, top + 2 + 16 * i, 44, 8, SS_LEFT});
    v.push_back({plat::CTL_EDIT, kJishaLineIds[i], nullptr, left + 48, top + 16 * i, 190, 12, kEdit});
  }
  v.push_back({plat::CTL_STATIC, -1, "フッター", left, top + 2 + 16 * 8, 44, 8, SS_LEFT});
  v.push_back({plat::CTL_EDIT, kJishaFooterId, nullptr, left + 48, top + 16 * 8, 190, 12, kEdit});
}

std::vector<plat::DlgItem> Page1() {
  std::vector<plat::DlgItem> v;
  // The lines first: the page opens with the caret in the company name.
  AddTextRows(v, 6, 8);
  v.push_back({plat::CTL_STATIC, -1, "自社ﾛｺﾞ", 248, 6, 60, 8, SS_LEFT});
  v.push_back({plat::CTL_STATIC, 1066, "", 248, 16, 60, 30, SS_SUNKEN});
  v.push_back({plat::CTL_BUTTON, 1067, "編集", 258, 50, 40, 14, BS_PUSHBUTTON | WS_TABSTOP});
  return v;
}

std::vector<plat::DlgItem> Page2() {
  std::vector<plat::DlgItem> v;
  AddTextRows(v, 6, 8);
  return v;
}

std::vector<plat::DlgItem> Page3() {
  std::vector<plat::DlgItem> v;
  const int top = 16, step = 15;
  for (const auto& [text, x] : {std::pair<const char*, int>{"Ｘ", 40}, {"Ｙ", 78}, {"Ｗ", 116}, {"Ｈ", 154},
                                {"印字位置", 192}, {"字体", 244}, {"色", 318}})
    v.push_back({plat::CTL_STATIC, -1, text, x, 4, 40, 8, SS_LEFT});
  for (int r = 0; r < kJishaRowCount; ++r) {
    const JishaRowIds& row = kJishaRows[r];
    // Rows before the logo move down by one and rows after it keep their number. If the logo were
    // row 3, rows 0, 1, 2 would show at 1, 2, 3, the logo at 0 and row 4 at 4.
    const int shown = r == kJishaLogo ? 0 : (r < kJishaLogo ? r + 1 : r);   // the logo's row first
    const int y = top + step * shown;
    v.push_back({plat::CTL_STATIC, -1, row.label, 6, y + 2, 30, 8, SS_LEFT});
    const int pos[4] = {row.x, row.y, row.w, row.h};
    // The arrows take the right end of their edit, which still shows four digits (1000, the
    // whole block).
    for (int k = 0; k < 4 && row.x; ++k) {
      // A row whose x id is 0 gets no position edits at all. Column k starts at 36 + 38 * k, so
      // the third edit covers 112 to 146.
      v.push_back({plat::CTL_EDIT, pos[k], nullptr, 36 + 38 * k, y, 34, 12, kEdit | ES_NUMBER | WS_GROUP});
      // The id of the arrows is the edit's id plus a fixed offset, so one can be derived from the
      // other. They end where the edit ends: 62 + 8 = 36 + 34 = 70.
      v.push_back({plat::CTL_UPDOWN, pos[k] + kJishaSpinOffset, nullptr, 62 + 38 * k, y, 8, 12, kSpin});
    }
    // A zero here leaves out alignment, font and colour together.
    if (row.left) {
      v.push_back({plat::CTL_BUTTON, row.left, "左", 190, y, 17, 12, kRadio | WS_GROUP});
      v.push_back({plat::CTL_BUTTON, row.centre, "中", 207, y, 17, 12, kRadio});
      v.push_back({plat::CTL_BUTTON, row.right, "右", 224, y, 17, 12, kRadio});
      // WS_GROUP ends the three alignment radios. The faces are sorted, while the colour list
      // keeps the order in which it is filled.
      v.push_back({plat::CTL_COMBOBOX, row.face, nullptr, 244, y, 70, 120,
                   CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP});
      v.push_back({plat::CTL_COMBOBOX, row.colour, nullptr, 318, y, 34, 100, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP});
    }
  }
  return v;
}

std::vector<plat::DlgItem> Page4() {
  // The frame 281 is an empty static; the two radios beside it form one group.
  return {
      {plat::CTL_STATIC, 281, "", 6, 6, 300, 150, SS_BLACKFRAME},
      {plat::CTL_BUTTON, 291, "ﾒｲﾝ", 316, 20, 40, 10, kRadio | WS_GROUP},
      {plat::CTL_BUTTON, 293, "ｻﾌﾞ", 316, 36, 40, 10, kRadio},
  };
}

std::vector<plat::DlgItem> Dialog160() {
  std::vector<plat::DlgItem> v;
  const char* const names[5] = {"1", "2", "3", "4", "5"};
  v.push_back({plat::CTL_BUTTON, -1, "ｻﾌﾞ", 6, 4, 238, 24, BS_GROUPBOX});
  // Only the first radio opens the group. The names array has five entries, so kJishaSubSets must
  // not exceed 5.
  for (int i = 0; i < kJishaSubSets; ++i)
    v.push_back({plat::CTL_BUTTON, kSubSetRadios[i], names[i], 16 + 44 * i, 14, 34, 10,
                 kRadio | (i == 0 ? WS_GROUP : 0u)});
  AddTextRows(v, 6, 34);
  v.push_back({plat::CTL_BUTTON, IDOK, "了解", 64, 186, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP});
  v.push_back({plat::CTL_BUTTON, IDCANCEL, "取消", 134, 186, 50, 14, BS_PUSHBUTTON | WS_TABSTOP});
  return v;
}

// The item lists are built once during static initialisation and never change, so the pointers
// taken from them below stay valid.
const std::vector<plat::DlgItem> k130 = Page1(), k1032 = Page2(), k11033 = Page3(), k11036 = Page4(),
                                 k160 = Dialog160();
// Must stay after the vectors: objects in one source file are initialised in order of definition,
// and data() and size() are read here.
const plat::DialogTemplate kDialogs[] = {
    {130, "メイン", "ＭＳ Ｐゴシック", 9, 360, 170, kPage, k130.data(), (int)k130.size()},
    {1032, "サブ", "ＭＳ Ｐゴシック", 9, 360, 170, kPage, k1032.data(), (int)k1032.size()},
    {11033, "属性", "ＭＳ Ｐゴシック", 9, 360, 170, kPage, k11033.data(), (int)k11033.size()},
    {11036, "ｲﾒｰｼﾞ", "ＭＳ Ｐゴシック", 9, 360, 170, kPage, k11036.data(), (int)k11036.size()},
    {160, "サブ自社情報", "ＭＳ Ｐゴシック", 9, 250, 206, kDlg, k160.data(), (int)k160.size()},
};
}  // namespace

// Not to be called from a static initialiser in another source file, since the table might not be
// built yet.
void RegisterJishaDialogs() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }
