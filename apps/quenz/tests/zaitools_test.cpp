// The material tools on fixture masters: the price and cost adjustment, the category
// letters of chosen types, the material search beside a names editor that records what
// it is asked to show, the material-name print on the test printer and the material list
// print behind 一覧印刷.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "chousei.h"
#include "dlg_chousei.h"
#include "dlg_kubunset.h"
#include "dlg_zaifind.h"
#include "dlg_zailistprn.h"
#include "dlg_zainameprn.h"
#include "kubunset.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/dc.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/printers.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"
#include "quenzini.h"
#include "tirnel3/history.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "zainameprn.h"
#include "zaitoolids.h"
#include "plat/testprinters.h"

// Checks the tools both as plain functions on arrays and through their dialogs. A driver acts in a
// dialog once it opens, so its reaction has to be registered before the call that opens the
// dialog, while message boxes are recorded and compared afterwards. ZaiTools writes small group,
// type and name masters. ZaiSearch builds on it with an editor that logs the calls it gets, and
// ZaiPrint with a test printer whose drawing calls can be read back. Expected values are written
// out by hand or worked out from the file before the tool runs.
CQuenzApp theApp;

namespace {

// The records are packed: a price is compared as a copy, never through a reference.
double Value(double v) { return v; }

using V = std::vector<std::string>;

// A text too long for its field is cut and still ended. The blank class letter is the value for
// "no letter", and only the first cost price is set.
ZaiItemRec Item(int no, const char* name, const char* spec = "", double cost1 = 0) {
  ZaiItemRec r{};
  r.itemNo = no;
  r.classLetter = ' ';
  std::snprintf(r.name, sizeof r.name, "%s", name);
  std::snprintf(r.spec, sizeof r.spec, "%s", spec);
  std::snprintf(r.unit, sizeof r.unit, "m");
  r.costPrices[0] = cost1;
  return r;
}

// ---- adjustment ---------------------------------------------------------------------------

struct Grid {
  // AdjustRows gets bare pointers without a count, so both arrays have the full kZaiItemMax rows.
  std::vector<ZaiItemRec> rows = std::vector<ZaiItemRec>(kZaiItemMax);
  std::vector<std::array<double, kChouseiBaseCount>> bases =
      std::vector<std::array<double, kChouseiBaseCount>>(kZaiItemMax);
  // A std::array of doubles is laid out like a plain array, which lets the vector's data be passed
  // as rows of kChouseiBaseCount doubles. The pointer holds only as long as the vector is not
  // resized.
  const double (*Bases() const)[kChouseiBaseCount] {
    return reinterpret_cast<const double(*)[kChouseiBaseCount]>(bases.data());
  }
  // A named row whose six prices and bases are v.
  void Row(int r, double v) {
    // The name is what makes the row count; the rows after the last named one are left alone by
    // the adjustment.
    rows[r] = Item(r + 1, "n");
    for (int i = 0; i < 3; ++i) rows[r].costPrices[i] = rows[r].salePrices[i] = v;
    bases[r].fill(v);
  }
};

TEST(ZaiChousei, ResultsComeFromTheBasesRoundedHalfAwayFromZero) {
  // 125 at 10 % is 12.5 and becomes 13, and -12.5 becomes -13, so halves go away from zero on both
  // sides. 3 at 50 % is 1.5 and becomes 2.
  struct Case {
    double base;
    int percent;
    double want;
  } cases[] = {{125, 10, 13}, {-125, 10, -13}, {1000, 105, 1050}, {2000, 50, 1000}, {999, 0, 0}, {3, 50, 2}};
  for (const Case& c : cases) {
    Grid g;
    g.Row(0, c.base);
    // Default settings have all three prices checked, which is why the loop below expects the
    // result in each of them.
    ChouseiSettings s;
    s.percent = c.percent;
    const ChouseiResult r = AdjustRows(g.rows.data(), g.Bases(), kChouseiCost, s);
    EXPECT_EQ(r.rows, 1);
    EXPECT_FALSE(r.clamped);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(g.rows[0].costPrices[i]), c.want) << c.base << " " << c.percent;
  }
}

TEST(ZaiChousei, NeverCompoundsAndKeepsUncheckedPricesOtherSideAndRowsPastTheCount) {
  Grid g;
  g.Row(0, 1000);
  g.Row(2, 1000);
  g.rows[1].costPrices[0] = 400;   // a blank row inside the count
  // Row 1 has no name but lies before the named row 2, so it is adjusted as well: 400 at 105 %
  // gives 420.
  g.bases[1][0] = 400;
  g.rows[3].costPrices[0] = 777;   // past the last named row
  g.bases[3][0] = 777;
  g.rows[2].costPrices[1] = 2000;  // typed by hand: the editor made it the base
  g.bases[2][1] = 2000;
  ChouseiSettings s;
  s.percent = 110;
  AdjustRows(g.rows.data(), g.Bases(), kChouseiCost, s);
  // The second run starts again from the base 1000 and gives 1050. Compounding on 1100 would give
  // 1155.
  s.percent = 105;
  // The third price keeps the 1100 of the first run, because an unchecked price is not touched.
  s.flags[2] = 0;
  AdjustRows(g.rows.data(), g.Bases(), kChouseiCost, s);
  EXPECT_EQ(Value(g.rows[0].costPrices[0]), 1050);
  EXPECT_EQ(Value(g.rows[0].costPrices[2]), 1100);   // unchecked the second time
  EXPECT_EQ(Value(g.rows[1].costPrices[0]), 420);
  EXPECT_EQ(Value(g.rows[2].costPrices[1]), 2100);
  EXPECT_EQ(Value(g.rows[3].costPrices[0]), 777);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(g.rows[0].salePrices[i]), 1000);   // cost only
  // The settings start afresh, so the flag cleared above does not carry over to the sale side.
  s = ChouseiSettings();
  s.percent = 50;
  AdjustRows(g.rows.data(), g.Bases(), kChouseiSale, s);
  EXPECT_EQ(Value(g.rows[0].salePrices[2]), 500);
  EXPECT_EQ(Value(g.rows[0].costPrices[0]), 1050);
}

TEST(ZaiChousei, ResultsPastTheColumnStopAtItsBound) {
  Grid g;
  g.Row(0, 90000000);
  ChouseiSettings s;
  // 90000000 at 1000 % is 900000000. That fits the ten columns of the first cost price but not the
  // eight of the other two, which stop at 99999999.
  s.percent = 1000;
  ChouseiResult r = AdjustRows(g.rows.data(), g.Bases(), kChouseiCost, s);
  EXPECT_TRUE(r.clamped);
  EXPECT_EQ(Value(g.rows[0].costPrices[0]), 900000000);   // 10 columns: fits
  EXPECT_EQ(Value(g.rows[0].costPrices[1]), 99999999);
  EXPECT_EQ(Value(g.rows[0].costPrices[2]), 99999999);
  char line[300] = {};
  // FormatMst3 gives an empty line for a row it cannot write, so a price left too wide would cost
  // the whole row.
  EXPECT_NE(FormatMst3(line, &g.rows[0], 1, 1)[0], 0) << "the row still has a line";
  g.Row(0, -90000000);
  r = AdjustRows(g.rows.data(), g.Bases(), kChouseiCost, s);
  EXPECT_TRUE(r.clamped);
  // With the sign in one of the eight columns, seven digits are left, so -900000000 stops at
  // -9999999.
  EXPECT_EQ(Value(g.rows[0].costPrices[1]), -9999999);
  EXPECT_NE(FormatMst3(line, &g.rows[0], 1, 1)[0], 0);
}

// ---- masters ----------------------------------------------------------------------------------

class ZaiTools : public QuenzWindow {
 protected:
  // Masters are written for trades 1 and 2 and kinds 0 and 1; a test that needs others makes their
  // folders itself.
  void SetUp() override {
    QuenzWindow::SetUp();
    for (int trade = 1; trade <= 2; ++trade)
      for (int set = 0; set < 2; ++set) plat::MakeDirs(GetMstDrv(trade, set).c_str());
  }
  void TearDown() override {
    // Printers and jobs are kept outside the fixture, so they are removed here and the next test
    // starts without them.
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    QuenzWindow::TearDown();
  }
  // Groups 1..n (file numbers 1..n) of trade and set with the given types (codes 1..).
  void Groups(int trade, int set, const std::vector<std::pair<const char*, V>>& groups) {
    std::vector<ZaiGroupRec> g(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
      // Code and file number are both the position plus one. Names relies on this when it passes
      // one group number for both.
      g[i].groupCode = (int)i + 1;
      g[i].fileNo = (int16_t)(i + 1);
      std::snprintf(g[i].name, sizeof g[i].name, "%s", groups[i].first);
      std::vector<ZaiKindRec> k(groups[i].second.size());
      for (size_t j = 0; j < k.size(); ++j) {
        k[j].kindCode = (int)j + 1;
        std::snprintf(k[j].name, sizeof k[j].name, "%s", groups[i].second[j].c_str());
      }
      // The types of each group are written first and the group list last, in a single write.
      ASSERT_EQ(UpdateZaiMst2_1(k.data(), (int)i + 1, (int)k.size(), trade, set), 1);
    }
    ASSERT_EQ(UpdateZaiMst1(g.data(), (int)g.size(), trade, set), 1);
  }
  void Names(int trade, int set, int group, int type, std::vector<ZaiItemRec> items) {
    ASSERT_EQ(UpdateZaiMst3(items.data(), group, group, type, (int)items.size(), trade, set), 1);
  }
  std::string NamesFile(int trade, int set, int fileNo) {
    return std::string(GetMstDrv(trade, set).c_str()) + crt_format("zai%03d-3.mst", fileNo);
  }
  // The window is created at the first call and then reused. The check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  CWnd& Parent() {
    if (!parent_.m_hWnd) {
      RECT r{0, 0, 400, 300};
      EXPECT_TRUE(parent_.CreateEx(0, nullptr, "editor", WS_OVERLAPPEDWINDOW, r, nullptr, 0));
    }
    return parent_;
  }
  // Gives the boxes in the order they came up since the last Clear.
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const auto& b : boxes_->boxes()) t.push_back(b.text);
    return t;
  }
  CWnd parent_;
};

// The column of the category letter in a names line.
size_t LetterColumn() {
  ZaiItemRec r = Item(1, "x");
  r.classLetter = 'Q';
  char line[300] = {};
  FormatMst3(line, &r, 1, 1);
  return std::string(line).find('Q');
}

TEST_F(ZaiTools, CategoryLetterOnTwoChosenTypesOfTheUserMasterOnly) {
  Open();
  Groups(1, 0, {{"電線", {"IV", "VVF", "CV"}}, {"配管", {"VE"}}});
  Names(1, 0, 1, 1, {Item(1, "IV 1.6"), Item(2, "IV 2.0")});
  Names(1, 0, 1, 2, {Item(1, "VVF 2C")});
  Names(1, 0, 1, 3, {Item(1, "CV 8sq"), Item(2, "CV 14sq")});
  const std::string before = Get(NamesFile(1, 0, 1));
  // What the file must become: the lines of types 1 and 3 rewritten with the letter B at
  // the end of the file (the names writer appends a type's new lines), the others as they were.
  std::string want, written[4];
  const size_t col = LetterColumn();
  // Walks the file line by line with the newline kept, since end is one past it. The last line has
  // to end in a newline too.
  for (size_t at = 0; at < before.size();) {
    const size_t end = before.find('\n', at) + 1;
    std::string line = before.substr(at, end - at);
    // The type code is read from the four characters at offset 19 of the line.
    const int type = std::atoi(line.substr(19, 4).c_str());
    if (type == 1 || type == 3) {
      line[col] = 'B';
      // Lines are gathered by type, because the types are rewritten one after the other and not in
      // the order of the file.
      written[type] += line;
    } else {
      want += line;
    }
    at = end;
  }
  want += written[1] + written[3];
  driver_->On(IDD_KUBUNSET, [&](CDialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_KS_LIST));
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_KS_A));
    // List positions 0 and 2 are the types with codes 1 and 3.
    list->SetSel(0);
    list->SetSel(2);
    plat::test::SetCheck(d, IDC_KS_A, 0);
    plat::test::SetCheck(d, IDC_KS_B, 1);
    plat::test::PressButton(d, IDC_KS_SET);
    plat::test::PressButton(d, IDCANCEL);
  });
  // 設定 leaves the dialog open, so the result is that of the cancel button although letters were
  // written.
  EXPECT_EQ(RunKubunSetDialog(&Parent(), 1, 1, 1), IDCANCEL);
  EXPECT_EQ(Get(NamesFile(1, 0, 1)), want);
  EXPECT_TRUE(boxes_->boxes().empty());

  // 全てを選択 and the blank radio: every type gets no letter.
  driver_->On(IDD_KUBUNSET, [&](CDialog& d) {
    plat::test::PressButton(d, IDC_KS_ALL);
    plat::test::SetCheck(d, IDC_KS_NONE, 1);
    plat::test::PressButton(d, IDC_KS_SET);
    plat::test::PressButton(d, IDCANCEL);
  });
  RunKubunSetDialog(&Parent(), 1, 1, 1);
  // The first run left the types in the order 2, 1, 3. Rewriting 1, 2 and 3 in turn, each to the
  // end of the file, restores the order, so even the bytes match.
  EXPECT_EQ(Get(NamesFile(1, 0, 1)), before);
}

TEST_F(ZaiTools, CategorySettingStopsAtTheFirstFailedWrite) {
  Open();
  Groups(1, 0, {{"電線", {"IV", "VVF", "CV"}}});
  for (int t = 1; t <= 3; ++t) Names(1, 0, 1, t, {Item(1, "a"), Item(2, "b")});
  const int types[3] = {1, 2, 3};
  std::vector<ZaiItemRec> items(kZaiItemMax);
  {
    // Lets the second rename fail. Writing a type takes one rename, so type 1 is done and type 2
    // is the one that stops the run.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 2);
    const KubunSetResult r = SetKubunOfTypes(1, 1, 1, types, 3, 'C');
    // Makes sure the fault was really reached, so the failure below does not come from something
    // else.
    EXPECT_TRUE(fault.Fired());
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.written, 1);
  }
  // Type 1 keeps its new letter after the failure. What was written before is not taken back, and
  // type 3 is not tried.
  const char want[3] = {'C', ' ', ' '};
  for (int t = 1; t <= 3; ++t) {
    ASSERT_EQ(GetZaiMst3(items.data(), 1, 1, t, nullptr, 1, 0), 2);
    EXPECT_EQ(items[0].classLetter, want[t - 1]) << t;
    EXPECT_EQ(items[1].classLetter, want[t - 1]) << t;
  }
  // Through the dialog: the message, and nothing after the failed type.
  driver_->On(IDD_KUBUNSET, [&](CDialog& d) {
    plat::test::PressButton(d, IDC_KS_ALL);
    plat::test::SetCheck(d, IDC_KS_A, 0);
    plat::test::SetCheck(d, IDC_KS_F, 1);
    // Now the first rename fails, so no type gets the F and the letters stay as the run above left
    // them. The fault lives in this handler, so it covers the button press.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    plat::test::PressButton(d, IDC_KS_SET);
    plat::test::PressButton(d, IDCANCEL);
  });
  RunKubunSetDialog(&Parent(), 1, 1, 1);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "マスタの書き込みに失敗しました。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "ｴﾗｰ");
  for (int t = 1; t <= 3; ++t) {
    GetZaiMst3(items.data(), 1, 1, t, nullptr, 1, 0);
    EXPECT_EQ(items[0].classLetter, want[t - 1]) << t;
  }
}

TEST_F(ZaiTools, AdjustmentDialogsRememberTheirSettingsApartAndRefuseTheStandardMaster) {
  Open();
  Grid g;
  g.Row(0, 1000);
  ChouseiState state;   // a names editor just opened
  int seen = -1;
  driver_->On(IDD_GENKACHOUSEI, [&](CDialog& d) {
    seen = (int)d.GetDlgItemInt(IDC_CH_PERCENT);
    for (int id : {IDC_CH_BOX1, IDC_CH_BOX2, IDC_CH_BOX3}) EXPECT_TRUE(d.IsDlgButtonChecked(id)) << id;
    // 1001 is just past the upper limit. The dialog stays open after the refusal, so the following
    // steps act on the same dialog.
    plat::test::SetControlText(d, IDC_CH_PERCENT, "1001");
    plat::test::PressButton(d, IDOK);   // refused by the range check: still open
    plat::test::SetControlText(d, IDC_CH_PERCENT, "110");
    plat::test::SetCheck(d, IDC_CH_BOX2, 0);
    plat::test::PressButton(d, IDOK);
  });
  // The result is 1 when prices were adjusted, 0 when the dialog was cancelled and -1 when the
  // kind is refused.
  EXPECT_EQ(AdjustNamesPrices(&Parent(), 0, kChouseiCost, &state, g.rows.data(), g.Bases()), 1);
  EXPECT_EQ(seen, 100);
  EXPECT_EQ(boxes_->boxes().size(), 1u) << "the range check's own message";
  EXPECT_EQ(Value(g.rows[0].costPrices[0]), 1100);
  // The second box was cleared, so this price stays at 1000 while the first goes to 1100.
  EXPECT_EQ(Value(g.rows[0].costPrices[1]), 1000);
  EXPECT_EQ(Value(g.rows[0].salePrices[0]), 1000);
  EXPECT_EQ(state.cost.percent, 110);
  EXPECT_EQ(state.cost.flags[1], 0);
  // Cost and sale settings are kept apart, so confirming 110 for the cost leaves the sale at 100.
  EXPECT_EQ(state.sale.percent, 100);

  // The cost dialog opens again with what was confirmed; the sale dialog with its own.
  int box2 = -1;
  driver_->On(IDD_GENKACHOUSEI, [&](CDialog& d) {
    seen = (int)d.GetDlgItemInt(IDC_CH_PERCENT);
    box2 = (int)d.IsDlgButtonChecked(IDC_CH_BOX2);
    plat::test::PressButton(d, IDCANCEL);
  });
  // Cancelling returns 0 and leaves the prices alone.
  EXPECT_EQ(AdjustNamesPrices(&Parent(), 0, kChouseiCost, &state, g.rows.data(), g.Bases()), 0);
  EXPECT_EQ(seen, 110);
  EXPECT_EQ(box2, 0);
  driver_->On(IDD_TANKACHOUSEI, [&](CDialog& d) {
    seen = (int)d.GetDlgItemInt(IDC_CH_PERCENT);
    plat::test::SetControlText(d, IDC_CH_PERCENT, "10000");
    plat::test::PressButton(d, IDOK);
    plat::test::SetControlText(d, IDC_CH_PERCENT, "1000");
    plat::test::PressButton(d, IDOK);
  });
  g.bases[0][3] = 2000000000;   // 単価1 then passes its ten columns
  boxes_->Clear();
  EXPECT_EQ(AdjustNamesPrices(&Parent(), 2, kChouseiSale, &state, g.rows.data(), g.Bases()), 1);
  EXPECT_EQ(seen, 100);
  // 2000000000 at 1000 % is 20000000000, which stops at the largest ten-digit number. The second
  // price comes from its base 1000 and reaches 10000 normally.
  EXPECT_EQ(Value(g.rows[0].salePrices[0]), 9999999999.0);
  EXPECT_EQ(Value(g.rows[0].salePrices[1]), 10000);
  // The first box refuses 10000 %, the second tells that a result was clamped.
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[1].text, "値が許容範囲を越えています。");
  EXPECT_EQ(boxes_->boxes()[1].caption, "確認");

  boxes_->Clear();
  // Kind 1 is the standard master. The call is refused with one message and returns -1.
  EXPECT_EQ(AdjustNamesPrices(&Parent(), 1, kChouseiSale, &state, g.rows.data(), g.Bases()), -1);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "標準材料で単価/原価調整はできません。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "単価/原価調整");
  EXPECT_EQ(ChouseiState().cost.percent, 100) << "a new editor starts at 100 %";
}

// ---- search -----------------------------------------------------------------------------------

// A names editor that records what the search asks of it.
struct EditorLog : ZaiFindTarget {
  // The list keeps the order of the calls across all methods, while the fields below hold only the
  // latest value. A position of -1 means the search has not set it.
  V calls;
  int trade = 0, kind = 0, group = -1, type = -1, top = -1;
  bool closed = false;
  void FindSetTrade(int t) override { trade = t; calls.push_back("trade " + std::to_string(t)); }
  void FindSetKind(int k) override { kind = k; calls.push_back("kind " + std::to_string(k)); }
  void FindSelectGroup(int p) override { group = p; calls.push_back("group " + std::to_string(p)); }
  void FindSelectType(int p) override { type = p; calls.push_back("type " + std::to_string(p)); }
  void FindScrollTo(int r) override { top = r; calls.push_back("row " + std::to_string(r)); }
  void FindClosed() override { closed = true; }
};

class ZaiSearch : public ZaiTools {
 protected:
  void SetUp() override {
    ZaiTools::SetUp();
    // Two groups of the user master of trade 2; group 2 has two types.
    Groups(2, 0, {{"電線", {"IV"}}, {"配管", {"VE", "鋼管"}}});
    // The data is chosen so that VE appears in two types and in both widths, and ケーブル only in a 規格
    // text. The expected positions in the tests below depend on this order of rows.
    Names(2, 0, 1, 1, {Item(1, "IV ﾋﾞﾆﾙ線"), Item(2, "IV 2.0")});
    Names(2, 0, 2, 1, {Item(1, "VE管"), Item(2, "ﾀﾞｸﾄ", "ケーブル用"), Item(3, "VE継手")});
    Names(2, 0, 2, 2, {Item(1, "SGP"), Item(2, "ＶＥ鋼管ｶﾊﾞｰ")});
    Groups(2, 1, {{"標準電線", {"標準IV"}}});
  }
  void TearDown() override {
    // The search window has to go before the base takes down its parent. A test that closes the
    // window itself must set dlg_ to null first.
    if (dlg_) dlg_->DestroyWindow();
    ZaiTools::TearDown();
  }
  void Start(int kind = 0) {
    Open();
    dlg_ = OpenZaiFind(&Parent(), &editor_, 2, kind, nullptr);
    ASSERT_NE(dlg_, nullptr);
  }
  void Key(const char* key, int name = 1, int spec = 1) {
    plat::test::SetControlText(*dlg_, IDC_ZF_KEY, key);
    plat::test::SetCheck(*dlg_, IDC_ZF_NAME, name);
    plat::test::SetCheck(*dlg_, IDC_ZF_SPEC, spec);
  }
  // Clears boxes and calls before the press, so the checks after it see only what this one press
  // caused. The group, type and row fields keep their values.
  void Press(int id) {
    boxes_->Clear();
    editor_.calls.clear();
    plat::test::PressButton(*dlg_, id);
  }
  CListBox* GroupList() { return static_cast<CListBox*>(dlg_->GetDlgItem(IDC_ZF_GROUPS)); }
  // Gives the position last shown as group/type/row, counted from 0.
  std::string Place() {
    return std::to_string(editor_.group) + "/" + std::to_string(editor_.type) + "/" + std::to_string(editor_.top);
  }
  EditorLog editor_;
  CZaiFindDlg* dlg_ = nullptr;
};

TEST_F(ZaiSearch, OpensOnceWithTheEditorsTradeKindAndEveryGroupChosen) {
  Start();
  // Passing the open dialog gives the same one back instead of a second window.
  EXPECT_EQ(OpenZaiFind(&Parent(), &editor_, 2, 0, dlg_), dlg_);
  // The trade buttons have consecutive ids, so TRADE1 + 1 is the button of trade 2.
  EXPECT_TRUE(dlg_->IsDlgButtonChecked(IDC_ZF_TRADE1 + 1));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg_->m_hWnd, IDC_ZF_TRADE1 + 1)));
  EXPECT_TRUE(dlg_->IsDlgButtonChecked(IDC_ZF_KIND0));
  for (int id : {IDC_ZF_NAME, IDC_ZF_SPEC, IDC_ZF_ALL}) EXPECT_TRUE(dlg_->IsDlgButtonChecked(id)) << id;
  EXPECT_EQ(GroupList()->GetCount(), 2);
  EXPECT_EQ(GroupList()->GetSelCount(), 2);
  EXPECT_FALSE(dlg_->GetStyle() & WS_SYSMENU) << "no close box";
}

TEST_F(ZaiSearch, HitsStepForwardAcrossTypesAndGroupsToTheEnd) {
  Start();
  Key("ve");   // lower case, half width: finds "VE" and "ＶＥ"
  Press(IDC_ZF_SEARCH);
  // The editor has to have the right group and type on show before it can scroll. Group 0 has no
  // VE, so the first hit is the first row of group 1.
  EXPECT_EQ(editor_.calls, (V{"trade 2", "group 1", "type 0", "row 0"}));
  EXPECT_EQ(editor_.trade, 2);
  EXPECT_EQ(GroupList()->GetSelCount(), 0) << "the choice is taken";
  EXPECT_FALSE(dlg_->IsDlgButtonChecked(IDC_ZF_ALL));
  Press(IDC_ZF_NEXT);   // same type: only the grid scrolls
  // Row 1 of the type does not match, so the next hit is row 2.
  EXPECT_EQ(editor_.calls, (V{"row 2"}));
  Press(IDC_ZF_NEXT);   // another type: reselected first
  EXPECT_EQ(editor_.calls, (V{"group 1", "type 1", "row 1"}));
  Press(IDC_ZF_NEXT);
  EXPECT_EQ(Texts(), (V{"最後まで検索しました"}));
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  // Once the end was reported the search is over, and 次 asks for a new one instead of starting
  // from the top.
  Press(IDC_ZF_NEXT);
  EXPECT_EQ(Texts(), (V{"最初に検索ﾎﾞﾀﾝをｸﾘｯｸして下さい。"}));
  Press(IDC_ZF_PREV);
  EXPECT_EQ(Texts(), (V{"これ以上戻れません。"}));
  // A second 検索 without a choice.
  Press(IDC_ZF_SEARCH);
  EXPECT_EQ(Texts(), (V{"検索する工事材料が設定されていません。"}));
  char slots[HIST_ENTRIES][HIST_SLOT] = {};
  ASSERT_GE(ReadHist(1, slots), 1);
  // The history keeps the key as it was typed, in lower case, although the search ignores case and
  // width.
  EXPECT_STREQ(slots[0], "ve");
  auto* hist = static_cast<CListBox*>(dlg_->GetDlgItem(IDC_ZF_HIST));
  ASSERT_GE(hist->GetCount(), 1);
  plat::test::SelectItem(*dlg_, IDC_ZF_HIST, 0);
  char key[64] = {};
  dlg_->GetDlgItemText(IDC_ZF_KEY, key, sizeof key);
  EXPECT_STREQ(key, "ve");
}

TEST_F(ZaiSearch, WhereTheKeyIsLookedFor) {
  // Both the key and the text are compared without regard to width and case. The two boxes decide
  // whether name or 規格 is looked at, so the same key is found with 規格 checked and missed without
  // it.
  struct Case {
    const char* key;
    int name, spec;
    const char* place;   // group/type/row of the first hit, "" for none
  } cases[] = {
      {"ｹｰﾌﾞﾙ", 1, 1, "1/0/1"},   // half-width katakana finds full-width, in 規格 only
      {"ｹｰﾌﾞﾙ", 1, 0, ""},
      {"ﾋﾞﾆﾙ", 1, 1, "0/0/0"},
      {"vE", 0, 0, ""},           // neither box: nothing matches
      {"ＳＧＰ", 1, 0, "1/1/0"},   // full-width letters find half-width
  };
  Start();
  for (const Case& c : cases) {
    // A fresh log keeps the position of the case before from passing as a hit of this one.
    editor_ = EditorLog();
    Key(c.key, c.name, c.spec);
    plat::test::SetCheck(*dlg_, IDC_ZF_ALL, 1);   // unchecked by the last 検索
    Press(IDC_ZF_SEARCH);
    if (*c.place) {
      EXPECT_TRUE(boxes_->boxes().empty()) << c.key;
      EXPECT_EQ(Place(), c.place) << c.key;
    } else {
      EXPECT_EQ(Texts(), (V{"最後まで検索しました"})) << c.key;
    }
  }
  // The last search has used up the chosen groups, yet the message is about the key: the key is
  // checked first.
  Key("");
  Press(IDC_ZF_SEARCH);
  EXPECT_EQ(Texts(), (V{"検索キーが設定されていません。"}));
}

TEST_F(ZaiSearch, AHitWhoseTypeWentIsSkippedAndAnUnreadableFileIsSaid) {
  Start();
  ASSERT_EQ(DelZaiMst2_2(2, 1, 2, 0), 1);   // 配管's VE goes from the types, its names stay
  Key("VE");
  Press(IDC_ZF_SEARCH);
  // VE管 and VE継手 belong to the removed type and are passed over. The hit is ＶＥ鋼管ｶﾊﾞｰ in row 1, and
  // its type has moved up to position 0.
  EXPECT_EQ(Place(), "1/0/1") << "the hit in 鋼管, now the first type";
  // A names file that cannot be read: said with the group's name, the next one searched.
  ASSERT_TRUE(plat::RemoveTree(NamesFile(2, 0, 1)));
  // The path still exists but cannot be read as a file. That is different from a group that simply
  // has no names.
  ASSERT_TRUE(plat::MakeDirs(NamesFile(2, 0, 1)));   // a folder in its place
  Key("IV");
  plat::test::SetCheck(*dlg_, IDC_ZF_ALL, 1);
  Press(IDC_ZF_SEARCH);
  // The search goes on to 配管 after the message, finds no IV there and reports the end.
  EXPECT_EQ(Texts(), (V{"[電線]の名称ファイルが読めません。", "最後まで検索しました"}));
}

TEST_F(ZaiSearch, StepsBackThroughTheLastHundredHits) {
  std::vector<ZaiItemRec> many;
  // One record more than the hit stack holds, so that the oldest hit has to fall out.
  for (int i = 1; i <= 101; ++i) many.push_back(Item(i, crt_format("ABC%03d", i).c_str()));
  Names(2, 0, 1, 1, many);
  Start();
  Key("abc");
  // Opening the dialog chose both groups, so taking out position 1 leaves just the first.
  GroupList()->SetSel(1, FALSE);   // 電線 only
  Press(IDC_ZF_SEARCH);
  EXPECT_EQ(editor_.top, 0);
  for (int i = 1; i <= 100; ++i) Press(IDC_ZF_NEXT);
  EXPECT_EQ(editor_.top, 100);
  // 101 hits were shown but only 100 are kept. The hit on row 0 was dropped.
  EXPECT_EQ(dlg_->m_finder.Hits().size(), 100u);
  // The stack holds rows 1 to 100, so 99 steps lead from row 100 back to row 1. The step after
  // that is refused.
  for (int back = 1; back <= 99; ++back) {
    Press(IDC_ZF_PREV);
    ASSERT_TRUE(boxes_->boxes().empty()) << back;
    EXPECT_EQ(editor_.top, 100 - back);
  }
  Press(IDC_ZF_PREV);
  EXPECT_EQ(Texts(), (V{"これ以上戻れません。"}));
  // The hit stack holds line starts: 253-byte records.
  EXPECT_EQ(dlg_->m_finder.Hits().back(), 253L);
}

TEST_F(ZaiSearch, KindRadioSwitchesTheEditorAndCloseReleasesTheToolbar) {
  Start();
  Press(IDC_ZF_KIND1);
  // The editor is told the new kind at once, before any search, and the list below is filled with
  // the single group of that master.
  EXPECT_EQ(editor_.calls, (V{"kind 1"}));
  EXPECT_EQ(GroupList()->GetCount(), 1);
  EXPECT_FALSE(dlg_->IsDlgButtonChecked(IDC_ZF_ALL));
  Events().clear();
  ::SendMessage(dlg_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);   // Escape: 閉じる
  // The window is gone by now. The pointer is cleared so that TearDown does not destroy it again.
  dlg_ = nullptr;
  // Messages are handled before the checks, so that anything posted while closing has taken
  // effect.
  plat::PumpMessages(30);
  EXPECT_TRUE(editor_.closed);
  EXPECT_EQ(Events(), (V{"running -1,2"}));
  // The editor can open another; closing the editor takes its search window with it.
  editor_.closed = false;
  CZaiFindDlg* again = OpenZaiFind(&Parent(), &editor_, 2, 0, nullptr);
  ASSERT_NE(again, nullptr);
  Events().clear();
  // Closing from the editor's side must have the same two effects as the button: the editor is
  // told and the toolbar is released.
  CloseZaiFind(again);
  plat::PumpMessages(30);
  EXPECT_TRUE(editor_.closed);
  EXPECT_EQ(Events(), (V{"running -1,2"}));
}

// ---- printing ---------------------------------------------------------------------------------

class ZaiPrint : public ZaiTools {
 protected:
  void SetUp() override {
    ZaiTools::SetUp();
    plat::test::TestPrinterSpec spec;
    spec.physicalWidth = 2000;    // portrait; landscape pages are 3000 x 2000
    spec.physicalHeight = 3000;
    // The offsets differ from each other, so a mix-up of the two when the page is turned to
    // landscape would show in the coordinates.
    spec.offsetX = 40;
    spec.offsetY = 30;
    plat::test::AddTestPrinter(spec);
    plat::test::ClearTestPrintJobs();
    // Slot 2 gets the test printer and is made the standard one, so a print dialog starts with it.
    SetPrnDrvIni(2, "TESTPRN,TESTDRV,TEST:");
    SetStdPrnIni(2, 1);
  }
  std::vector<ZaiItemRec> Rows(int n) {
    std::vector<ZaiItemRec> v;
    for (int i = 1; i <= n; ++i) v.push_back(Item(i, crt_format("名称%d", i).c_str()));
    return v;
  }
  // Searching backwards from position 0 tests whether the text begins with "P-". The numbers come
  // back in the order they were drawn.
  static std::vector<std::string> PageNumbers(const plat::test::TestPrintJob& job) {
    std::vector<std::string> out;
    for (const plat::GdiCall& c : job.calls)
      if (c.text.rfind("P-", 0) == 0 && (c.name == "TextOut" || c.name == "ExtTextOut" || c.name == "DrawText"))
        out.push_back(c.text);
    return out;
  }
  static std::vector<std::vector<long>> Lines(const plat::test::TestPrintJob& job, UINT style) {
    std::vector<std::vector<long>> out;
    // The low four bits of a pen style hold the line type; the mask drops the other flags. The
    // arguments give the start point, then the end point.
    for (const plat::GdiCall& c : job.calls)
      if (c.name == "LineTo" && (c.penStyle & 0xF) == style) out.push_back(c.args);
    return out;
  }
};

TEST_F(ZaiPrint, PagesOfTypesNumberedFromOneAndNoPageForAnEmptyType) {
  Open();
  Groups(1, 0, {{"電線", {"IV", "VVF", "CV"}}});
  Names(1, 0, 1, 1, Rows(10));
  Names(1, 0, 1, 3, Rows(30));
  driver_->On(IDD_ZAILISTPRN, [&](CDialog& d) {
    // With no group chosen, 全て brings the first message and OK the second. OK with a group but no
    // types brings the third, and only the last two presses lead on to printing.
    plat::test::PressButton(d, IDC_LP_ALL);
    plat::test::PressButton(d, IDOK);
    plat::test::SelectItem(d, IDC_LP_GROUPS, 0);
    plat::test::PressButton(d, IDOK);
    plat::test::PressButton(d, IDC_LP_ALL);
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_ZAINAMEPRN, [&](CDialog& d) {
    char text[80] = {};
    d.GetDlgItemText(IDC_NP_GROUP, text, sizeof text);
    EXPECT_STREQ(text, "電線");
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_NP_A4));
    plat::test::PressButton(d, IDC_NP_PRINT);
  });
  Cmd(7030);
  EXPECT_EQ(Texts(), (V{"工事材料が選択されていません。", "印刷する材料種屡が選択されていません。",
                        "印刷する材料種屡が選択されていません。"}));
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].docName, "材料名称一覧");
  // Ten names take one page and thirty take two, while type 2 has no names and gets no page. The
  // page number starts again at 1 for each type.
  EXPECT_EQ(jobs[0].pages, 3);
  EXPECT_TRUE(jobs[0].ended);
  EXPECT_EQ(PageNumbers(jobs[0]), (V{"P- 1", "P- 1", "P- 2"}));
  // In Windows terms, orientation 2 is landscape and paper size 9 is A4.
  EXPECT_EQ(jobs[0].devmode.dmOrientation, 2);
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 9);
}

TEST_F(ZaiPrint, ListDialogFollowsTheFramesTradeAndTheChosenKindAndGroup) {
  Open();
  // The fixture makes folders only for trades 1 and 2 with kinds 0 and 1, so those of trade 3 are
  // made here.
  plat::MakeDirs(GetMstDrv(3, 0).c_str());
  plat::MakeDirs(GetMstDrv(3, 2).c_str());
  Groups(3, 0, {{"ダクト", {"角", "丸"}}, {"配管", {"SGP"}}});
  Groups(3, 2, {{"外部材料", {"X"}}});
  frame_->m_nTradeCmd = 437;   // 設備
  // Starting at -1 shows whether the handler ran, since 0 is an expected result for some of these.
  int groups = -1, types = -1, afterKind = -1, typesAfterKind = -1, kept = -1;
  driver_->On(IDD_ZAILISTPRN, [&](CDialog& d) {
    auto* g = static_cast<CListBox*>(d.GetDlgItem(IDC_LP_GROUPS));
    auto* t = static_cast<CListBox*>(d.GetDlgItem(IDC_LP_TYPES));
    groups = g->GetCount();
    plat::test::SelectItem(d, IDC_LP_GROUPS, 0);
    types = t->GetCount();
    // Selects both types of the first group, so the 0 counted after the change of group proves
    // that the selection was not carried over.
    plat::test::PressButton(d, IDC_LP_ALL);
    plat::test::SelectItem(d, IDC_LP_GROUPS, 1);   // a new list, nothing selected in it
    kept = t->GetSelCount();
    plat::test::SetCheck(d, IDC_LP_KIND2, 1);
    afterKind = g->GetCount();
    typesAfterKind = t->GetCount();
    // The change of kind also cleared the choice of group, so this press brings the one expected
    // message.
    plat::test::PressButton(d, IDC_LP_ALL);
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(7030);
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(types, 2);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(afterKind, 1);
  EXPECT_EQ(typesAfterKind, 0);
  EXPECT_EQ(Texts(), (V{"工事材料が選択されていません。"}));
}

TEST_F(ZaiPrint, GeometryOfTheRulingWithEachOffsetSetting) {
  Open();
  Groups(1, 0, {{"電線", {"IV"}}});
  ZaiItemRec r = Item(1, "IV 1.6", "", 1234567);
  r.laborRates1[0] = 0.5f;
  r.classLetter = 'B';
  Names(1, 0, 1, 1, {r});
  // Landscape 3000 x 2000, physical offsets 30 and 40 (the portrait ones turned). Hand values: X0 0.082418 x 3000
  // = 247, X12 2700, T 0.155642 x 2000 = 311, T + 26R = 0.914400 x 2000 = 1828, the first
  // dotted line T + R/2 = 0.1702335 x 2000 = 340, from X6 1843 to X3 1370.
  struct Case {
    // Setting 1 leaves the coordinates as they are, 2 adds the physical offset and 3 subtracts it.
    int setting, dx, dy;
  } cases[] = {{1, 0, 0}, {2, 30, 40}, {3, -30, -40}};
  for (const Case& c : cases) {
    // Drops the job of the round before, so that jobs[0] is the one printed with this setting.
    plat::test::ClearTestPrintJobs();
    SetPrnMergeIni(2, c.setting, c.setting, 2);
    driver_->On(IDD_ZAINAMEPRN, [&](CDialog& d) { plat::test::PressButton(d, IDC_NP_PRINT); });
    EXPECT_EQ(RunZaiNamePrintDialog(&Parent(), 1, 0, 0, 0), IDOK);
    const auto jobs = plat::test::TestPrintJobs("TESTPRN");
    ASSERT_EQ(jobs.size(), 1u);
    const auto solid = Lines(jobs[0], PS_SOLID), dotted = Lines(jobs[0], PS_DOT);
    // 27 horizontal lines (T to T + 26R) and 13 vertical ones (X0 to X12) make 40. This is why
    // solid[27] is the first vertical line. The 26 dotted lines are one for each row, the header
    // included.
    ASSERT_EQ(solid.size(), 40u);
    ASSERT_EQ(dotted.size(), 26u);
    EXPECT_EQ(solid[0], (std::vector<long>{2700 + c.dx, 311 + c.dy, 247 + c.dx, 311 + c.dy})) << c.setting;
    EXPECT_EQ(solid[27], (std::vector<long>{247 + c.dx, 311 + c.dy, 247 + c.dx, 1828 + c.dy})) << c.setting;
    EXPECT_EQ(dotted[0], (std::vector<long>{1843 + c.dx, 340 + c.dy, 1370 + c.dx, 340 + c.dy})) << c.setting;
    // Header and row 1 boxes by hand: 材料名称 X0..X1 = 247..857, T..T+R = 311..369 (row
    // height trunc(58.366) = 58), font 58 x 5 / 10; 原価1 X3..X4 = 1370..1528 over the upper
    // half (29 high), font 29 x 9 / 10; the name of row 1 369..427, font 58 x 6 / 10; 原価1
    // of row 1 inset 1 on the right.
    struct Box {
      const char* text;
      long l, t, r, b, h;
    } boxes[] = {{"材料名称", 247, 311, 857, 369, 29},
                 {"原価1", 1370, 311, 1528, 340, 26},
                 {"IV 1.6", 247, 369, 857, 427, 34},
                 {"1,234,567", 1370, 369, 1527, 398, 26}};
    // The heights are cut, not rounded: 58 x 6 / 10 is 34.8 and gives 34, and 29 x 9 / 10 is 26.1
    // and gives 26.
    for (const Box& box : boxes) {
      auto it = std::find_if(jobs[0].calls.begin(), jobs[0].calls.end(),
                             [&](const plat::GdiCall& call) { return call.name == "DrawText" && call.text == box.text; });
      ASSERT_NE(it, jobs[0].calls.end()) << box.text;
      // The first four arguments of the recorded call are the rectangle.
      EXPECT_EQ(std::vector<long>(it->args.begin(), it->args.begin() + 4),
                (std::vector<long>{box.l + c.dx, box.t + c.dy, box.r + c.dx, box.b + c.dy}))
          << box.text << " " << c.setting;
      // A font height may be negative in Windows, where the sign only says how it is measured, so
      // the size alone is compared.
      EXPECT_EQ(std::abs(it->font.lfHeight), box.h) << box.text;
    }
    V texts;
    for (const plat::GdiCall& call : jobs[0].calls)
      if (!call.text.empty()) texts.push_back(call.text);
    for (const char* want : {"1,234,567", "0.500", "B", "材料名称一覧 [電線:IV]", "IV 1.6"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
  }
}

TEST_F(ZaiPrint, PaperStopQuestionAndFailedStartDoc) {
  Open();
  Groups(1, 0, {{"電線", {"IV"}}});
  // One name more than fits: of the 26 rows on a page the header takes one, which leaves 25 for
  // names.
  Names(1, 0, 1, 1, Rows(26));
  // B5 is kept by 取消 only; 印刷 sets paper 13.
  driver_->On(IDD_ZAINAMEPRN, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_NP_A4, 0);
    plat::test::SetCheck(d, IDC_NP_B5, 1);
    plat::test::PressButton(d, IDC_NP_CANCEL);
  });
  EXPECT_EQ(RunZaiNamePrintDialog(&Parent(), 1, 0, 0, 0), IDCANCEL);
  // 2 is the stored value for B5. It was saved although the dialog was cancelled, and the next
  // dialog opens with it.
  EXPECT_EQ(GetNamePrnPaperIni(), 2);
  driver_->On(IDD_ZAINAMEPRN, [&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_NP_B5));
    plat::test::PressButton(d, IDC_NP_PRINT);
  });
  RunZaiNamePrintDialog(&Parent(), 1, 0, 0, 0);
  auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 2) << "26 names: two pages";
  // 13 is the Windows paper size for B5, and the page is still landscape.
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 13);
  EXPECT_EQ(jobs[0].devmode.dmOrientation, 2);

  // A job that does not start prints nothing more.
  plat::test::RemoveTestPrinters();
  plat::test::ClearTestPrintJobs();
  plat::test::TestPrinterSpec failing;
  failing.failStartDoc = true;
  plat::test::AddTestPrinter(failing);
  boxes_->Clear();
  driver_->On(IDD_ZAINAMEPRN, [&](CDialog& d) { plat::test::PressButton(d, IDC_NP_PRINT); });
  // The dialog ends with IDOK even when the job did not start; the message box is the only sign of
  // it.
  EXPECT_EQ(RunZaiNamePrintDialog(&Parent(), 1, 0, 0, 0), IDOK);
  EXPECT_EQ(Texts(), (V{"StartDoc ERR"}));
  jobs = plat::test::TestPrintJobs("TESTPRN");
  for (const auto& j : jobs) EXPECT_EQ(j.pages, 0);
}

TEST_F(ZaiPrint, StopQuestionNoThenYesEndsThePageAndTheDocument) {
  Open();
  Groups(1, 0, {{"電線", {"IV"}}});
  // Far more rows than the stop needs, so the job cannot end by itself before both presses are
  // handled.
  Names(1, 0, 1, 1, Rows(200));
  // 中止 pressed twice while the job runs: each press reaches the dialog through the one
  // message a row lets through; the first question is answered No, the second Yes.
  driver_->On(IDD_ZAINAMEPRN, [&](CDialog& d) {
    ::PostMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_NP_STOP, BN_CLICKED), 0);
    ::PostMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_NP_STOP, BN_CLICKED), 0);
    plat::test::PressButton(d, IDC_NP_PRINT);
  });
  // The answers are used in the order they are queued. After the No printing goes on, so the
  // second press has something to stop.
  boxes_->Answer(IDNO);
  boxes_->Answer(IDYES);
  EXPECT_EQ(RunZaiNamePrintDialog(&Parent(), 1, 0, 0, 0), IDOK) << "the dialog closed";
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  for (const auto& b : boxes_->boxes()) {
    EXPECT_EQ(b.text, "印刷を中止してもいいですか");
    EXPECT_EQ(b.caption, "中止");
  }
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].ended);
  int names = 0, starts = 0, ends = 0;
  for (const plat::GdiCall& c : jobs[0].calls) {
    // Counts the printed rows by their names, which shows how far the job got.
    if (c.text.rfind("名称", 0) == 0 && c.text != "材料名称") ++names;
    if (c.name == "StartPage") ++starts;
    if (c.name == "EndPage") ++ends;
  }
  EXPECT_GE(names, 1);
  EXPECT_LT(names, 200) << "stopped before the last name";
  // A stop in the middle of a page must still close it before the document ends, so the two counts
  // have to agree.
  EXPECT_EQ(starts, ends) << "the page begun is ended";
}

// ﾌﾟﾘﾝﾀ of the print dialog opens the chooser on quenz's template; a slot in use without a
// printer shows the first printer as chosen, and the job goes to the slot taken with 了解.
TEST_F(ZaiPrint, PrinterButtonChoosesTheSlotOfTheJob) {
  Open();
  SetPrnDrvIni(1, "(null)");
  // A second printer in slot 4 gives the list two entries, so the cancelled choice further down
  // can pick a different one.
  SetPrnDrvIni(4, "PDF,winspool,PDF:");
  Groups(1, 0, {{"電線", {"IV"}}});
  Names(1, 0, 1, 1, Rows(3));
  SetStdPrnIni(2, 0);  // no standard printer: the dialog starts on the unset slot 1
  int listed = -1;
  std::string shown;
  driver_->On(IDD_ZAINAMEPRN, [&](CDialog& d) {
    EXPECT_EQ(static_cast<CZaiNamePrnDlg&>(d).m_slot, 1);
    // Registered inside the outer handler because the chooser opens while the print dialog is
    // still running.
    driver_->On(IDD_PRINTERSEL, [&](CDialog& sel) {
      listed = static_cast<CListBox*>(sel.GetDlgItem(IDC_PS_LIST))->GetCount();
      char name[200] = {};
      sel.GetDlgItemText(IDC_PS_NAME, name, sizeof name);
      shown = name;
      plat::test::PressButton(sel, IDOK);
    });
    plat::test::PressButton(d, IDC_NP_PRINTER);
    // The slot moves from 1 to 2, where the test printer is, although nothing was picked in the
    // list: 了解 takes the printer shown.
    EXPECT_EQ(static_cast<CZaiNamePrnDlg&>(d).m_slot, 2);
    // 取消 keeps the slot.
    driver_->On(IDD_PRINTERSEL, [&](CDialog& sel) {
      // Picks the other printer before cancelling, so a choice taken over by mistake would change
      // the slot.
      plat::test::SelectItem(sel, IDC_PS_LIST, 1);
      plat::test::PressButton(sel, IDCANCEL);
    });
    plat::test::PressButton(d, IDC_NP_PRINTER);
    EXPECT_EQ(static_cast<CZaiNamePrnDlg&>(d).m_slot, 2);
    plat::test::PressButton(d, IDC_NP_PRINT);
  });
  EXPECT_EQ(RunZaiNamePrintDialog(&Parent(), 1, 0, 0, 0), IDOK);
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(shown, "TESTPRN");
  EXPECT_EQ(Texts(), V{});
  // The job reaches the printer of slot 2, the slot confirmed in the chooser and not the one the
  // dialog started with.
  EXPECT_EQ(plat::test::TestPrintJobs("TESTPRN").size(), 1u);
}

}  // namespace
