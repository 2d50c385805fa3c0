// The material-types and material-names editors as the user meets them: opened from the
// view's menu and from each other's jumps, cells typed and left with the keys, clicks and
// drags of the row operations, the page button, the wheel, the tools' commands, and what
// the master files hold afterwards, also when a save fails.
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <tuple>

#include "cellhistedit.h"
#include "dlg_auxpal.h"
#include "dlg_dentaku.h"
#include "dlg_symbolsel.h"
#include "dlg_zaifind.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/menu.h"
#include "plat/dialogdriver.h"
#include "uldratest/uitest.h"
#include "msteditdriver.h"
#include "quenzfixture.h"
#include "quenzini.h"
#include "tirnel3/master.h"
#include "zaimst2wnd.h"
#include "zaimst3wnd.h"
#include "zaitoolids.h"
#include "zaisearch/zaisearch.h"

CQuenzApp theApp;

namespace {

using V = std::vector<std::string>;

class ZaiEditors : public MstEditorDriver {
 protected:
  void SetUp() override {
    MstEditorDriver::SetUp();
    SetQuenzEditorMaker({});
    for (int set = -1; set < 4; ++set) plat::MakeDirs(GetMstDrv(1, set).c_str());
    // Two construction materials of ﾕｰｻﾞ, the first with two types, its first type with
    // 12 names; one of 標準 with one type and two names.
    MakeGroups(0, {{1, "g1", 1}, {2, "g2", 2}});
    MakeTypes(0, 1, {"k1", "k2"});
    MakeTypes(0, 2, {"m1"});
    MakeNames(0, 1, 1, 1, 12, "r");
    MakeGroups(1, {{5, "std", 9}});
    MakeTypes(1, 5, {"sk"});
    MakeNames(1, 9, 5, 1, 2, "s");
  }
  struct G {
    int code;
    const char* name;
    int no;
  };
  static void MakeGroups(int set, const std::vector<G>& gs) {
    std::vector<ZaiGroupRec> g(gs.size());
    for (size_t i = 0; i < gs.size(); ++i) {
      g[i].groupCode = gs[i].code;
      std::strcpy(g[i].name, gs[i].name);
      g[i].fileNo = (int16_t)gs[i].no;
    }
    ASSERT_EQ(UpdateZaiMst1(g.data(), (int)g.size(), 1, set), 1);
  }
  static void MakeTypes(int set, int group, const V& names) {
    std::vector<ZaiKindRec> k(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      k[i].kindCode = (int)i + 1;
      std::strcpy(k[i].name, names[i].c_str());
      k[i].supplyRate = 5;
    }
    ASSERT_EQ(UpdateZaiMst2_1(k.data(), group, (int)k.size(), 1, set), 1);
  }
  static void MakeNames(int set, int no, int group, int type, int n, const char* prefix) {
    static ZaiItemRec items[300];
    std::memset(items, 0, sizeof items);
    for (int i = 0; i < n; ++i) {
      items[i].itemNo = i + 1;
      std::snprintf(items[i].name, sizeof items[i].name, "%s%d", prefix, i + 1);
      items[i].salePrices[0] = 1000 * (i + 1);
    }
    ASSERT_EQ(UpdateZaiMst3(items, no, group, type, n, 1, set), 1);
  }
  static V FileNames(int set, int no, int group, int type) {
    static ZaiItemRec items[300];
    std::memset(items, 0, sizeof items);
    const int n = GetZaiMst3(items, no, group, type, nullptr, 1, set);
    V out;
    for (int i = 0; i < n; ++i) out.push_back(items[i].name);
    return out;
  }
  static V FileTypes(int set, int group) {
    ZaiKindRec kinds[150]{};
    const int n = GetZaiMst2_1(kinds, group, nullptr, 1, set);
    V out;
    for (int i = 0; i < n; ++i) out.push_back(kinds[i].name);
    return out;
  }
  static std::string Slurp(const std::string& path) {
    std::string out;
    return plat::ReadWholeFile(path, out) ? out : "<none>";
  }
  void Do(UINT id) {
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    Settle();
  }
  CZaiMst3Wnd* Names() { return dynamic_cast<CZaiMst3Wnd*>(QuenzEditor(QE_NAMES)); }
  CZaiMst2Wnd* Types() { return dynamic_cast<CZaiMst2Wnd*>(QuenzEditor(QE_TYPES)); }
  // The centre of cell (col, page row) of the editor open.
  POINT CellPoint(int col, int row) {
    RECT rc{};
    Ed()->GetClientRect(&rc);
    if (Names()) {
      const ZaiMst3Geometry g = ZaiMst3GeometryOf(rc.right, rc.bottom);
      const int* e = g.edges[Names()->m_page];
      return POINT{(e[col + 1] + e[col + 2]) / 2, g.top + g.r * row + g.r / 2};
    }
    const ZaiMst2Geometry g = ZaiMst2GeometryOf(rc.right, rc.bottom);
    return POINT{(g.e[col + 1] + g.e[col + 2]) / 2, g.top + g.r * row + g.r / 2};
  }
  void Mouse(UINT msg, POINT p) {
    ::SendMessage(Ed()->m_hWnd, msg, msg == WM_LBUTTONDOWN ? (WPARAM)MK_LBUTTON : (WPARAM)0, MAKELPARAM(p.x, p.y));
    Settle();
  }
  void Click(int col, int row) {
    Mouse(WM_LBUTTONDOWN, CellPoint(col, row));
    Mouse(WM_LBUTTONUP, CellPoint(col, row));
  }
  void Drag(int from, int to) {
    Mouse(WM_LBUTTONDOWN, CellPoint(0, from));
    Mouse(WM_MOUSEMOVE, CellPoint(0, to));
    Mouse(WM_LBUTTONUP, CellPoint(0, to));
  }
  void Type(const char* text, int key = VK_RETURN) { TypeAndKey(text, key); }
  void PickType(int i) {
    Names()->TypeList().SetCurSel(i);
    Names()->OnTypeSelChange();
    Settle();
  }
};

TEST_F(ZaiEditors, NamesOpenFromTheMenuAndKeepWhatIsTyped) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  EXPECT_EQ(Names()->GetDlgCtrlID(), 444);
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), 451));
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), 20042));
  EXPECT_EQ(g_pCellEdit, Names()->m_edit);
  EXPECT_EQ(Names()->CurGroup(), 0);
  EXPECT_EQ(Names()->CurType(), 0);
  EXPECT_EQ(CellText(), "r1");

  // The cell editor's queries: column, page row, top row, the cell and the client size.
  Click(3, 4);
  RECT rc0{};
  Names()->GetClientRect(&rc0);
  const ZaiMst3Geometry g0 = ZaiMst3GeometryOf(rc0.right, rc0.bottom);
  EXPECT_EQ(Names()->SendMessage(1034, 1), 3);
  EXPECT_EQ(Names()->SendMessage(1034, 2), 4);
  EXPECT_EQ(Names()->SendMessage(1034, 3), 0);
  const RECT* cell = (const RECT*)Names()->SendMessage(1034, 4);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ((std::vector<long>{cell->left, cell->top, cell->right, cell->bottom}),
            (std::vector<long>{rc0.right * 607 / 1000, g0.top + 4 * g0.r, rc0.right * 724 / 1000, g0.top + 5 * g0.r - 1}));
  EXPECT_EQ((DWORD)Names()->SendMessage(1034, 5), (DWORD)MAKELONG(rc0.right, rc0.bottom));
  EXPECT_EQ(Names()->SendMessage(1034, 6), 0);

  // Enter walks the columns of page 0 and wraps to 名称 of the same row.
  Click(0, 2);
  Type("新しい名前");
  Type("20A");
  Type("1,234");   // no number: said, the cell keeps what it held
  EXPECT_EQ(LastBox(), "数値を入力してください。");
  Type("１２３４");
  Type("10000000000");
  EXPECT_EQ(LastBox(), "値が許容範囲を越えています。");
  EXPECT_EQ(Names()->m_cur.col, 5);
  Type("m");
  EXPECT_EQ(Names()->m_cur.col, 0);
  EXPECT_EQ(Names()->m_cur.row, 2);
  const ZaiItemRec& r = Names()->Rows()[2];
  EXPECT_STREQ(r.name, "新しい名前");
  EXPECT_STREQ(r.spec, "20A");
  EXPECT_STREQ(r.unit, "m");
  EXPECT_EQ(double{r.salePrices[0]}, 3000) << "kept";
  EXPECT_EQ(double{r.salePrices[1]}, 1234);
  EXPECT_EQ(double{r.salePrices[2]}, 9999999999.0);
  EXPECT_EQ(Names()->Bases()[2][4], 1234);
  EXPECT_TRUE(Names()->Modified());

  // Down at row 10 with top 289 stays on row 300.
  Scroll(289);
  Click(0, 10);
  Type("", VK_DOWN);
  EXPECT_EQ(Names()->m_cur.Abs(), 299);
  EXPECT_EQ(Names()->m_scroll.GetScrollPos(), 289);
  Scroll(0);
  Click(0, 0);
  Type("", VK_UP);
  EXPECT_EQ(Names()->m_cur.Abs(), 0);

  // The page button drops a text not yet stored.
  Click(1, 0);
  Names()->m_edit->SetWindowText("dropped");
  ::SendMessage(Names()->m_hWnd, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
  Settle();
  EXPECT_EQ(Names()->m_page, 1);
  EXPECT_STRNE(Names()->Rows()[0].spec, "dropped");
  Click(5, 0);
  Type("b");
  EXPECT_EQ(Names()->Rows()[0].classLetter, 'B');
  EXPECT_EQ(Names()->m_cur.col, 0);

  // The wheel over each list moves its top entry; over the grid it scrolls the grid.
  RECT rc{};
  Names()->GetClientRect(&rc);
  auto wheel = [&](int x, int y) {
    POINT p{x, y};
    Names()->ClientToScreen(&p);
    ::SendMessage(Names()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(p.x, p.y));
    Settle();
  };
  wheel(rc.right * 3 / 4, 5);
  wheel(rc.right / 4, 5);
  wheel(rc.right / 2, rc.bottom - 5);
  EXPECT_EQ(Names()->m_cur.top, 1);

  // Leaving stores the rows.
  Do(ID_NAMES_LEAVE);
  EXPECT_EQ(QuenzOpenEditor(), nullptr);
  const V names = FileNames(0, 1, 1, 1);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[2], "新しい名前");
}

TEST_F(ZaiEditors, NamesRowOperationsReachTheFile) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  // Copy rows 3..5 to row 4.
  Do(40058);
  EXPECT_EQ(Names()->m_mode, MST_COPY_SRC);
  Drag(2, 4);
  EXPECT_EQ(Names()->m_mode, MST_COPY_DST);
  Click(0, 3);
  EXPECT_EQ(Names()->m_mode, MST_NONE);
  EXPECT_STREQ(Names()->Rows()[3].name, "r3");
  EXPECT_STREQ(Names()->Rows()[6].name, "r4");
  EXPECT_EQ(int{Names()->Rows()[3].itemNo}, 13);

  // A move into its own range is refused and the mode stays; below it, it lands.
  Do(452);
  Drag(0, 1);
  Click(0, 1);
  EXPECT_EQ(LastBox(), "移動範囲内に移動できません。");
  EXPECT_EQ(Names()->m_mode, MST_MOVE_DST);
  Click(0, 9);
  EXPECT_EQ(Names()->m_mode, MST_NONE);
  EXPECT_EQ(FileNames(0, 1, 1, 1),
            (V{"r3", "r3", "r4", "r5", "r4", "r5", "r6", "r1", "r2", "r7", "r8", "r9", "r10", "r11", "r12"}));

  // A delete drag writes first, then takes the range out.
  Click(0, 0);
  Type("edited", VK_DOWN);
  Do(450);
  Drag(1, 2);
  EXPECT_EQ(Names()->m_mode, MST_NONE);
  EXPECT_EQ(FileNames(0, 1, 1, 1), (V{"edited", "r5", "r4", "r5", "r6", "r1", "r2", "r7", "r8", "r9", "r10", "r11", "r12"}));

  // Shift + 移動 keeps starting a new move; 取消 ends it.
  Shift(true);
  Do(452);
  Shift(false);
  for (int i = 0; i < 2; ++i) {
    Drag(0, 0);
    Click(0, 5);
    EXPECT_EQ(Names()->m_mode, MST_MOVE_SRC) << "move " << i;
  }
  Do(458);
  EXPECT_EQ(Names()->m_mode, MST_NONE);
  EXPECT_FALSE(Names()->m_repeatMove);

  // Insert: a blank row at row 2.
  Do(451);
  Click(0, 1);
  EXPECT_STREQ(Names()->Rows()[1].name, "");
  EXPECT_STREQ(Names()->Rows()[0].name, "r4");
  EXPECT_STREQ(Names()->Rows()[2].name, "r5");
  Do(ID_NAMES_LEAVE);
}

TEST_F(ZaiEditors, NamesFromTheStandardMasterCopyIntoTheUsersMaster) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  Do(40061);
  EXPECT_EQ(Names()->KindOfMaster(), 1);
  EXPECT_FALSE(Names()->m_edit->IsWindowVisible());
  // 標準 refuses a delete but gives rows to copy.
  Do(450);
  Drag(0, 0);
  EXPECT_EQ(LastBox(), "標準材料を編集できません。");
  Do(458);
  Do(40058);
  Drag(0, 1);
  Do(40060);
  EXPECT_EQ(Names()->KindOfMaster(), 0);
  EXPECT_EQ(Names()->m_mode, MST_COPY_DST);
  PickType(1);
  Click(0, 0);
  Do(ID_NAMES_LEAVE);
  EXPECT_EQ(FileNames(0, 1, 1, 2), (V{"s1", "s2"}));
  EXPECT_EQ(FileNames(1, 9, 5, 1), (V{"s1", "s2"}));
}

TEST_F(ZaiEditors, AMoveIntoTheStandardMasterIsRefused) {
  const std::string user = std::string(GetMstDrv(1, 0).c_str()) + "zai001-3.mst";
  const std::string standard = std::string(GetMstDrv(1, 1).c_str()) + "zai009-3.mst";
  const std::string userBefore = Slurp(user), standardBefore = Slurp(standard);
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  Do(452);
  Drag(0, 1);
  ASSERT_EQ(Names()->m_mode, MST_MOVE_DST);
  Do(40061);
  ASSERT_EQ(Names()->KindOfMaster(), 1);
  Click(0, 0);
  EXPECT_EQ(LastBox(), "標準材料を編集できません。");
  EXPECT_EQ(Names()->m_mode, MST_MOVE_DST);
  EXPECT_STREQ(Names()->Rows()[0].name, "s1");
  Do(458);
  Do(ID_NAMES_LEAVE);
  EXPECT_EQ(Slurp(user), userBefore);
  EXPECT_EQ(Slurp(standard), standardBefore);
}

// A move armed in the names editor from its tool bar and not made: 標 and back, also with
// the rows chosen, and the material search leave the user's names file byte for byte. The
// file holds the lines of two types, so a rewrite of the first (which puts its lines after
// the second's) shows even where every row is the same.
TEST_F(ZaiEditors, AnUnmadeMoveOfNamesWritesNothing) {
  MakeNames(0, 1, 1, 2, 3, "q");
  const std::string user = std::string(GetMstDrv(1, 0).c_str()) + "zai001-3.mst";
  const std::string userBefore = Slurp(user);
  ASSERT_NE(userBefore, "<none>");
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  auto tool = [&](UINT id) {
    ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), id)) << id;
    Settle();
  };
  tool(452);   // 移
  ASSERT_EQ(Names()->m_mode, MST_MOVE_SRC);
  tool(40061);   // 標
  ASSERT_EQ(Names()->KindOfMaster(), 1);
  EXPECT_EQ(Slurp(user), userBefore) << "標 after an armed move rewrote the user's names";
  tool(40060);
  Drag(0, 1);
  ASSERT_EQ(Names()->m_mode, MST_MOVE_DST);
  tool(40061);
  tool(40060);
  EXPECT_EQ(Slurp(user), userBefore) << "標 with the move's rows chosen rewrote the user's names";
  tool(458);
  tool(40088);
  EXPECT_EQ(Slurp(user), userBefore) << "the material search rewrote the user's names";
  tool(453);
  ASSERT_EQ(QuenzOpenEditor(), nullptr);
  EXPECT_EQ(Slurp(user), userBefore);
}

// A move armed in the types editor and not made: switching kinds, looking at another
// construction material and a refused drop in 標準 leave the user's file as it was.
TEST_F(ZaiEditors, AnUnmadeMoveOfTypesWritesNothing) {
  const std::string user = std::string(GetMstDrv(1, 0).c_str()) + "zairyou2.mst";
  const std::string standard = std::string(GetMstDrv(1, 1).c_str()) + "zairyou2.mst";
  const std::string userBefore = Slurp(user), standardBefore = Slurp(standard);
  ASSERT_NE(userBefore, "<none>");
  Open();
  Do(ID_ZAI2_1);
  ASSERT_NE(Types(), nullptr);
  Do(441);   // 移動 armed, nothing chosen yet
  Do(40065);
  ASSERT_EQ(Types()->m_kind, 1);
  EXPECT_EQ(Slurp(user), userBefore) << "switching to 標準 rewrote the user's types";
  Do(40064);
  Drag(0, 1);
  ASSERT_EQ(Types()->m_mode, MST_MOVE_DST);
  Types()->GroupList().SetCurSel(1);
  Types()->OnSelChangeZaiList();
  Settle();
  Do(40065);
  Click(0, 0);
  EXPECT_EQ(LastBox(), "標準材料を編集できません。");
  Do(457);
  Do(40064);
  Do(ID_TYPES_LEAVE);
  EXPECT_EQ(Slurp(user), userBefore);
  EXPECT_EQ(Slurp(standard), standardBefore);
}

// What a numeric cell makes of a typed text: the number it shows, full-width digits and
// sign included; prices shown as the file stores them (halves away from zero). A text that
// is no number is said and the cell keeps what it held, never a silent 0.
struct TypedNumber {
  const char* text;
  bool refused;
  double price;        // 単価1 and 原価1, stored and read back
  const char* shown;   // the grid's text of that price before the save
  float labour;        // 歩掛1-1
  int rate;            // 支給率
  int markup;          // 割掛1
};
const TypedNumber kTypedNumbers[] = {
    {"nan", true, 0, "", 0, 0, 0},
    {"inf", true, 0, "", 0, 0, 0},
    {"0x1A", true, 0, "", 0, 0, 0},
    {"12.5", false, 13, "13", 12.5f, 12, 12},
    {"-2.5", false, -3, "-3", 0, 0, -2},
    {"１２．５", false, 13, "13", 12.5f, 12, 12},
};

TEST_F(ZaiEditors, TypedNumbersAreReadAsShownOrSaid) {
  Open();
  static ZaiItemRec before[300];
  ASSERT_EQ(GetZaiMst3(before, 1, 1, 1, nullptr, 1, 0), 12);
  const int n = (int)(sizeof kTypedNumbers / sizeof kTypedNumbers[0]);
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  for (int page = 0; page < 3; ++page) {
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(kTypedNumbers[i].text);
      const std::string was = page < 2 ? Names()->Table().CellText(page, 2, i, false) : "";
      boxes_->Clear();
      Click(2, i);
      Type(kTypedNumbers[i].text);
      if (kTypedNumbers[i].refused) EXPECT_EQ(LastBox(), "数値を入力してください。");
      if (page < 2)
        EXPECT_EQ(Names()->Table().CellText(page, 2, i, false), kTypedNumbers[i].refused ? was : kTypedNumbers[i].shown)
            << page;
    }
    ::SendMessage(Names()->m_hWnd, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
    Settle();
  }
  Do(ID_NAMES_LEAVE);
  ASSERT_EQ(QuenzOpenEditor(), nullptr);
  static ZaiItemRec items[300];
  ASSERT_EQ(GetZaiMst3(items, 1, 1, 1, nullptr, 1, 0), 12);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(kTypedNumbers[i].text);
    const TypedNumber& t = kTypedNumbers[i];
    EXPECT_EQ(double{items[i].salePrices[0]}, t.refused ? double{before[i].salePrices[0]} : t.price);
    EXPECT_EQ(double{items[i].costPrices[0]}, t.refused ? double{before[i].costPrices[0]} : t.price);
    EXPECT_EQ(float{items[i].laborRates1[0]}, t.refused ? float{before[i].laborRates1[0]} : t.labour);
  }

  Do(ID_ZAI2_1);
  ASSERT_NE(Types(), nullptr);
  std::vector<ZaiKindRec> named(n);
  for (int i = 0; i < n; ++i) {
    Click(0, i);
    Type(("t" + std::to_string(i)).c_str());
    named[i] = Types()->Table().rows[i];   // the new type as made, before its numbers
    Type(kTypedNumbers[i].text);
    Click(6, i);
    Type(kTypedNumbers[i].text);
  }
  Do(ID_TYPES_LEAVE);
  ASSERT_EQ(QuenzOpenEditor(), nullptr);
  ZaiKindRec k[150]{};
  ASSERT_EQ(GetZaiMst2_1(k, 1, nullptr, 1, 0), n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(kTypedNumbers[i].text);
    const TypedNumber& t = kTypedNumbers[i];
    EXPECT_EQ(int{k[i].supplyRate}, t.refused ? int{named[i].supplyRate} : t.rate);
    int32_t markup, markupBefore;
    std::memcpy(&markup, (const char*)&k[i] + offsetof(ZaiKindRec, markupRates), sizeof markup);
    std::memcpy(&markupBefore, (const char*)&named[i] + offsetof(ZaiKindRec, markupRates), sizeof markup);
    EXPECT_EQ(markup, t.refused ? markupBefore : t.markup);
  }
}

// A number put into a price cell (a paste) goes in whole or not at all: its ten bytes hold
// six full-width digits, and eleven digits are refused rather than cut to the first ten.
// The unit is text and keeps what fits.
TEST_F(ZaiEditors, APastedNumberGoesInWholeOrNotAtAll) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  const struct {
    int col;
    const char* pasted;
    const char* kept;
  } cases[] = {
      {2, "１２３４５６", "123456"},   // read as the number it shows
      {2, "12345678901", ""},
      {5, "ｍｍｍｍｍｍｍｍｍ", "ｍｍｍｍｍｍｍｍ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    Click(c.col, 0);
    Names()->m_edit->SetWindowText("");
    Names()->m_edit->ReplaceSel(c.pasted);
    EXPECT_EQ(CellText(), c.kept);
  }
  Click(2, 0);
  Names()->m_edit->SetWindowText("");
  Names()->m_edit->ReplaceSel("１２３４５６");
  ::SendMessage(Names()->m_edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
  Settle();
  EXPECT_EQ(Names()->Table().CellText(0, 2, 0, false), "123456");
}

TEST_F(ZaiEditors, AFailedSaveKeepsTheRowsAndDeletesNothing) {
  Open();
  const std::string names = std::string(GetMstDrv(1, 0).c_str()) + "zai001-3.mst";
  const std::string types = std::string(GetMstDrv(1, 0).c_str()) + "zairyou2.mst";
  struct Point {
    const char* what;
    std::function<void()> run;
    std::function<bool()> kept;   // the editor still shows what was typed
  };
  const Point names_points[] = {
      {"type switch", [&] { PickType(1); }, [&] { return Names()->CurType() == 0; }},
      {"kind switch", [&] { Do(40061); }, [&] { return Names()->KindOfMaster() == 0; }},
      {"delete", [&] { Do(450); Drag(3, 4); }, [&] { return std::string(Names()->Rows()[3].name) == "r4"; }},
      {"move", [&] { Do(452); Drag(3, 4); Click(0, 8); }, [&] { return std::string(Names()->Rows()[3].name) == "r4"; }},
      {"close", [&] { Do(ID_NAMES_LEAVE); }, [&] { return Names() != nullptr; }},
  };
  for (const Point& p : names_points) {
    SCOPED_TRACE(p.what);
    MakeNames(0, 1, 1, 1, 12, "r");
    const std::string before = Slurp(names);
    Do(ID_ZAI3_1);
    ASSERT_NE(Names(), nullptr);
    Click(0, 0);
    Type("changed", VK_DOWN);
    {
      plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
      p.run();
      EXPECT_TRUE(fault.Fired());
    }
    EXPECT_EQ(LastBox(), "マスタの書き込みに失敗しました。");
    ASSERT_NE(Names(), nullptr);
    EXPECT_TRUE(p.kept());
    EXPECT_TRUE(Names()->Modified());
    EXPECT_EQ(Slurp(names), before) << "nothing written, nothing deleted";
    Do(458);
    Do(ID_NAMES_LEAVE);
    ASSERT_EQ(Names(), nullptr);
    EXPECT_EQ(FileNames(0, 1, 1, 1)[0], "changed");
  }
  const Point types_points[] = {
      {"material switch", [&] { Types()->GroupList().SetCurSel(1); Types()->OnSelChangeZaiList(); Settle(); },
       [&] { return Types()->CurGroup() == 0; }},
      {"kind switch", [&] { Do(40065); }, [&] { return Types()->m_kind == 0; }},
      {"delete", [&] { Do(446); Drag(1, 1); }, [&] { return std::string(Types()->Table().rows[1].name) == "k2"; }},
      {"close", [&] { Do(ID_TYPES_LEAVE); }, [&] { return Types() != nullptr; }},
  };
  for (const Point& p : types_points) {
    SCOPED_TRACE(p.what);
    MakeTypes(0, 1, {"k1", "k2"});
    const std::string before = Slurp(types);
    Do(ID_ZAI2_1);
    ASSERT_NE(Types(), nullptr);
    Type("changed", VK_DOWN);
    {
      plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
      p.run();
      EXPECT_TRUE(fault.Fired());
    }
    EXPECT_EQ(LastBox(), "マスタの書き込みに失敗しました。");
    ASSERT_NE(Types(), nullptr);
    EXPECT_TRUE(p.kept());
    EXPECT_EQ(Slurp(types), before);
    Do(457);
    Do(ID_TYPES_LEAVE);
    ASSERT_EQ(Types(), nullptr);
    EXPECT_EQ(FileTypes(0, 1)[0], "changed");
  }
}

TEST_F(ZaiEditors, ARowTakesItsSymbolFromTheNoColumn) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  RECT rc{};
  Names()->GetClientRect(&rc);
  const ZaiMst3Geometry g = ZaiMst3GeometryOf(rc.right, rc.bottom);
  auto clickNo = [&](int row) { Mouse(WM_LBUTTONDOWN, POINT{g.edges[0][1] / 2, g.top + g.r * row + g.r / 2}); };
  struct Pick {
    std::string file;
    int kind;
    const char* symbol;
  };
  for (const Pick& p : {Pick{"sub\\pump.bmp", 1, "Bpump"}, Pick{"0000a.otcf", 2, "C0000a"}}) {
    driver_->On(172, [&](CDialog& d) {
      auto& dlg = dynamic_cast<CSymbolSelDlg&>(d);
      dlg.m_strSelect = p.file;
      dlg.m_nKind = p.kind;
      plat::test::PressButton(d, IDOK);
    });
    clickNo(1);
    EXPECT_STREQ(Names()->Rows()[1].subText, p.symbol);
  }
  // A cancelled choice and a row without an item code change nothing.
  driver_->On(172, [&](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  clickNo(1);
  EXPECT_STREQ(Names()->Rows()[1].subText, "C0000a");
  int asked = 0;
  driver_->On(172, [&](CDialog& d) {
    ++asked;
    plat::test::PressButton(d, IDCANCEL);
  });
  Scroll(5);
  clickNo(10);   // row 16: no name, no code
  EXPECT_EQ(asked, 0);
  Do(ID_NAMES_LEAVE);
  static ZaiItemRec items[300];
  GetZaiMst3(items, 1, 1, 1, nullptr, 1, 0);
  EXPECT_STREQ(items[1].subText, "C0000a");
}

// What the estimating editor's material search finds for a material entered here: the line
// it scans and reads back carries the name, the price and the symbol.
TEST_F(ZaiEditors, AMaterialEnteredHereIsWhatTheSearchReads) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  Scroll(2);
  Click(0, 10);   // row 13, blank
  Type("新材料X");
  Type("25A");
  Type("2500");
  driver_->On(172, [&](CDialog& d) {
    auto& dlg = dynamic_cast<CSymbolSelDlg&>(d);
    dlg.m_strSelect = "pump.bmp";
    dlg.m_nKind = 1;
    plat::test::PressButton(d, IDOK);
  });
  RECT rc{};
  Names()->GetClientRect(&rc);
  const ZaiMst3Geometry g = ZaiMst3GeometryOf(rc.right, rc.bottom);
  Mouse(WM_LBUTTONDOWN, POINT{g.edges[0][1] / 2, g.top + g.r * 10 + g.r / 2});
  Do(ID_NAMES_LEAVE);

  const std::string folder = GetMstDrv(1, 0).c_str();
  zaisearch::MasterIndex index;
  ASSERT_TRUE(index.Load(folder));
  zaisearch::LineReader reader;
  ASSERT_TRUE(reader.Open(folder + zaisearch::ItemFileName(1)));
  zaisearch::ItemFields hit;
  long start = 0;
  std::string line;
  ASSERT_TRUE(zaisearch::ScanNext(reader, index, zaisearch::NormalizeKey("新材料"), 1, 0, &hit, &start, &line));
  EXPECT_EQ(hit.spec, "25A");
  ZaiItemRec rec{};
  ExtractToMst3(line.c_str(), &rec);
  EXPECT_STREQ(rec.name, "新材料X");
  EXPECT_EQ(double{rec.salePrices[0]}, 2500);
  EXPECT_STREQ(rec.subText, "Bpump");
  EXPECT_EQ(int{rec.itemNo}, 13);
  EXPECT_EQ(zaisearch::ItemPos(folder + zaisearch::ItemFileName(1), 1, 1, 13), 12);
}

TEST_F(ZaiEditors, PalettesShowOnlyOnTheirColumns) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  auto shown = [&] {
    return std::vector<bool>{Names()->m_dentaku->IsWindowVisible() != FALSE,
                             g_pTanniSelDlg && g_pTanniSelDlg->IsWindowVisible(),
                             g_pKeihiKubunDlg && g_pKeihiKubunDlg->IsWindowVisible()};
  };
  using B = std::vector<bool>;
  Click(2, 0);
  EXPECT_EQ(shown(), (B{true, false, false}));
  Click(5, 0);
  EXPECT_EQ(shown(), (B{false, true, false}));
  Click(0, 0);
  EXPECT_EQ(shown(), (B{false, false, false}));
  ::SendMessage(Names()->m_hWnd, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
  Settle();
  Click(5, 0);
  EXPECT_EQ(shown(), (B{false, false, true}));
  Do(40071);   // the category palette switched off
  Click(4, 0);
  Click(5, 0);
  EXPECT_EQ(shown(), (B{false, false, false}));
  // The calculator's OK stores and moves one column right.
  Click(2, 1);
  Names()->m_edit->SetWindowText("");
  Names()->m_dentaku->m_calc.Show("777");
  Names()->m_dentaku->OnOK();
  Settle();
  EXPECT_EQ(double{Names()->Rows()[1].costPrices[0]}, 777);
  EXPECT_EQ(Names()->m_cur.col, 3);
  // Never in 標準.
  Do(40061);
  Click(2, 0);
  EXPECT_EQ(shown(), (B{false, false, false}));
  Do(ID_NAMES_LEAVE);
  int calc = -1, unit = -1, kubun = -1;
  GetAuxDispIni(2, &calc, &unit, &kubun);
  EXPECT_EQ((std::vector<int>{calc, unit, kubun}), (std::vector<int>{1, 1, 0}));
}

// The names editor's calculator opens where the cell being typed in stays in view, even
// when its remembered place is over that cell.
TEST_F(ZaiEditors, TheCalculatorOpensClearOfTheCellTypedIn) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  CWnd* calc = Names()->m_dentaku;
  auto cellOnScreen = [&] {
    RECT c = Names()->m_cellRect;
    POINT a{c.left, c.top}, b{c.right, c.bottom};
    ::ClientToScreen(Names()->m_hWnd, &a);
    ::ClientToScreen(Names()->m_hWnd, &b);
    return RECT{a.x, a.y, b.x, b.y};
  };
  auto covers = [](const RECT& p, const RECT& c) {
    return p.left < c.right && c.left < p.right && p.top < c.bottom && c.top < p.bottom;
  };
  Click(2, 1);
  ASSERT_TRUE(calc->IsWindowVisible());
  const RECT cell = cellOnScreen();
  RECT r{};
  ::GetWindowRect(calc->m_hWnd, &r);
  EXPECT_FALSE(covers(r, cell)) << r.left << "," << r.top << "," << r.right << "," << r.bottom << " cell " << cell.left << "," << cell.top << "," << cell.right << "," << cell.bottom;
  // Put over the cell, hidden, and opened again there.
  ::MoveWindow(calc->m_hWnd, cell.left, cell.top - 5, r.right - r.left, r.bottom - r.top, TRUE);
  Click(0, 1);
  ASSERT_FALSE(calc->IsWindowVisible());
  Click(2, 1);
  ASSERT_TRUE(calc->IsWindowVisible());
  ::GetWindowRect(calc->m_hWnd, &r);
  EXPECT_FALSE(covers(r, cellOnScreen())) << r.left << "," << r.top << " over the cell";
}

TEST_F(ZaiEditors, TypesOpenAtTheirJumpRow) {
  std::vector<std::string> many;
  for (int i = 0; i < 150; ++i) many.push_back("t" + std::to_string(i));
  MakeTypes(0, 1, many);
  Open();
  for (auto [row, top, pageRow] : {std::tuple{145, 139, 6}, std::tuple{100, 100, 0}}) {
    g_nJumpGroup = 0;
    g_nJumpType = row;
    g_nZaiKind = 0;
    ::PostMessage(view_->m_hWnd, WM_QUENZ_JUMP, 2, 0);
    Settle();
    ASSERT_NE(Types(), nullptr);
    EXPECT_EQ(Types()->m_cur.top, top);
    EXPECT_EQ(Types()->m_cur.row, pageRow);
    EXPECT_EQ(CellText(), "t" + std::to_string(row));
    for (int i = 0; i < 6; ++i) Type(CellText().c_str(), VK_DOWN);
    EXPECT_EQ(Types()->m_cur.Abs(), std::min(row + 6, 149)) << "Down stops at the last type";
    Do(ID_TYPES_LEAVE);
  }
}

TEST_F(ZaiEditors, ToolsAndSwitchesOfTheNamesEditor) {
  Open();
  Do(ID_ZAI3_1);
  ASSERT_NE(Names(), nullptr);
  // 原価 cancelled changes nothing; 単価 at 110 % raises the sale prices of the type from
  // their bases (1,000 per row number in the file), kept by the next save.
  driver_->On(IDD_GENKACHOUSEI, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  Do(444);
  EXPECT_FALSE(Names()->Modified());
  driver_->On(IDD_TANKACHOUSEI, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_CH_PERCENT, "110");
    plat::test::PressButton(d, IDOK);
  });
  Do(455);
  EXPECT_TRUE(Names()->Modified());
  EXPECT_EQ(double{Names()->Rows()[0].salePrices[0]}, 1100);
  EXPECT_EQ(double{Names()->Rows()[11].salePrices[0]}, 13200);
  // 材料検索 opens one search window however often it is asked; 印刷 opens dialog 1030.
  Do(40088);
  ASSERT_NE(Names()->m_find, nullptr);
  const HWND find = Names()->m_find->m_hWnd;
  EXPECT_TRUE(::IsWindow(find));
  Do(40088);
  EXPECT_EQ(Names()->m_find->m_hWnd, find);
  Do(477);
  EXPECT_EQ(driver_->opened().back(), IDD_ZAINAMEPRN);
  EXPECT_NE(LastBox(), QUENZ_UNAVAILABLE);
  Do(5017);
  EXPECT_EQ(Names()->CommaMode(), 2);
  Do(467);
  EXPECT_EQ(Names()->m_aux[0], 0);
  // 画面ｻｲｽﾞ shrinks the frame to three quarters of the screen, and back.
  // The screen's size, not the editor's: a frame already shrunk comes back to the full height.
  const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
  // The frame's outer size, give or take its edges.
  auto frameIs = [&](int w, int h) {
    RECT r{};
    frame_->GetWindowRect(&r);
    return std::abs((int)(r.right - r.left) - w) <= 8 && std::abs((int)(r.bottom - r.top) - h) <= 8;
  };
  Do(20042);
  EXPECT_EQ(Names()->m_screenSize, 1);
  EXPECT_TRUE(frameIs(screenW, screenH * 3 / 4));
  Do(20042);
  EXPECT_EQ(Names()->m_screenSize, 0);
  EXPECT_TRUE(frameIs(screenW, screenH));
  Do(20042);
  EXPECT_TRUE(frameIs(screenW, screenH * 3 / 4));
  // 種類へ restores the size and opens the types editor at this type.
  PickType(1);
  Do(9023);
  EXPECT_TRUE(frameIs(screenW, screenH));
  EXPECT_EQ(Names(), nullptr);
  ASSERT_NE(Types(), nullptr);
  EXPECT_EQ(Types()->CurGroup(), 0);
  EXPECT_EQ(Types()->m_cur.Abs(), 1);
  EXPECT_EQ(g_nJumpType, 1);
  // The names editor took its search window with it and wrote the adjusted prices.
  EXPECT_FALSE(::IsWindow(find));
  static ZaiItemRec items[300];
  ASSERT_EQ(GetZaiMst3(items, 1, 1, 1, nullptr, 1, 0), 12);
  EXPECT_EQ(double{items[0].salePrices[0]}, 1100);
  EXPECT_EQ(double{items[11].salePrices[0]}, 13200);
}

TEST_F(ZaiEditors, TypesEditorCommitsJumpsAndCopiesWithNames) {
  Open();
  Do(ID_ZAI2_1);
  ASSERT_NE(Types(), nullptr);
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), 2314));
  EXPECT_EQ(g_nEditKind, 2);
  EXPECT_EQ(CellText(), "k1");
  Type("k1");
  Type("１２．７");
  EXPECT_EQ(Types()->Table().rows[0].supplyRate, 12);
  EXPECT_EQ(CellText(), "0");
  Type("250");
  EXPECT_EQ(LastBox(), "0から200までの数字でなければなりません");
  EXPECT_EQ(Types()->Table().rows[0].supportRates[0], 200);
  for (int i = 0; i < 5; ++i) Type("");
  Type("-150");
  EXPECT_EQ(int{Types()->Table().rows[0].markupRates[2]}, -100);
  EXPECT_EQ(Types()->m_cur.col, 0) << "Enter after column 8 wraps to the name";
  EXPECT_EQ(Types()->m_cur.row, 0);

  // The calculator shows on the numeric cells; its OK stores and moves one column right.
  Click(1, 1);
  ASSERT_NE(Types()->m_dentaku, nullptr);
  EXPECT_TRUE(Types()->m_dentaku->IsWindowVisible());
  Types()->m_edit->SetWindowText("");
  Types()->m_dentaku->m_calc.Show("42");
  Types()->m_dentaku->OnOK();
  Settle();
  EXPECT_EQ(Types()->Table().rows[1].supplyRate, 42);
  EXPECT_EQ(Types()->m_cur.col, 2);

  // A kind switch writes first.
  Do(40065);
  EXPECT_EQ(FileTypes(0, 1)[0], "k1");
  {
    ZaiKindRec k[150]{};
    GetZaiMst2_1(k, 1, nullptr, 1, 0);
    EXPECT_EQ(k[0].supplyRate, 12);
    EXPECT_EQ(k[1].supplyRate, 42);
  }
  // Copy the standard type into ﾕｰｻﾞ's second construction material: names follow.
  Do(40057);
  Drag(0, 0);
  Do(40064);
  Types()->GroupList().SetCurSel(1);
  Types()->OnSelChangeZaiList();
  Settle();
  Click(0, 1);
  EXPECT_EQ(FileTypes(0, 2), (V{"m1", "sk"}));
  EXPECT_EQ(FileNames(0, 2, 2, 2), (V{"s1", "s2"}));

  // 区分 and 保管's seam; 名称へ and a click open the names editor at that type.
  Do(40074);
  EXPECT_EQ(driver_->opened().back(), IDD_KUBUNSET);
  Do(2314);
  Click(0, 1);
  EXPECT_EQ(Types(), nullptr);
  ASSERT_NE(Names(), nullptr);
  EXPECT_EQ(Names()->CurGroup(), 1);
  EXPECT_EQ(Names()->CurType(), 1);
  EXPECT_EQ(CellText(), "s1");
  // 種類へ goes back; 材料へ reaches the construction materials.
  Do(9023);
  ASSERT_NE(Types(), nullptr);
  Do(5432);
  EXPECT_NE(QuenzEditor(QE_ZAI1), nullptr);
  EXPECT_EQ(g_nJumpGroup, 1);
}

}  // namespace
