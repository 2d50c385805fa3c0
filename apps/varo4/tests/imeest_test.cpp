// The estimate window typed into through a real input method (ibus with Mozc, on a private
// X server under openbox, as an unprivileged user: scripts/with-ime): romaji converted to
// kanji in 名称 reaches the cell and the saved file, digits typed into 拾数 with the input
// method on go in half-width at once, a word still being composed when another cell is
// clicked lands once in its own cell, a word typed and taken back lands in no cell and no
// saved file when the user moves on, and the user's half-width/full-width key turns the
// column's input-method mark without putting a word the user took back into the cell.
// The cost-rate box takes "80" as typed after a name was composed, and prices by it.
// Without the input method the tests skip.
#include <cstring>
#include <functional>
#include <string>

#include "wmestwindow.h"
#include "uldratest/imetest.h"
#include "plat/imm.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "sheetedit.h"
#include "tirnel3/master.h"
#include "wiremaster.h"

CVaro4App theApp;

namespace {

// Whole two-byte characters only, none of them ASCII.
bool AllDoubleByte(const std::string& sj) {
  if (sj.empty() || sj.size() % 2) return false;
  for (size_t i = 0; i < sj.size(); i += 2)
    if ((unsigned char)sj[i] < 0x81) return false;
  return true;
}

class ImeEstimate : public WmEstWindow {
 protected:
  void SetUp() override {
    if (!plat::test::UnderInputMethod()) GTEST_SKIP() << "no input method here: run through scripts/with-ime";
    WmEstWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(xdo_.available()) << "needs xdotool";
    auto s = Blank();
    OpenWith(s.get());
    ASSERT_NE(view_, nullptr);
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_TRUE(Until([&] { return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == Editor(); }))
        << "the keyboard is not with the editor";
  }
  // Waits for a condition while the window layer goes on handling what comes in.
  bool Until(const std::function<bool()>& done, int ms = 20000) {
    return plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return done();
    }, ms);
  }
  HWND Editor() const { return view_->m_pCellEdit->m_hWnd; }
  std::string EditorText() {
    char buf[256] = {};
    ::GetWindowText(Editor(), buf, sizeof buf);
    return buf;
  }
  LONG ComposedBytes() { return ImmGetCompositionString(ImmGetContext(Editor()), GCS_COMPSTR, nullptr, 0); }
  // The editor on a cell, the input method told of the focus (it learns it through its bus).
  void GoTo(int col, int row) {
    view_->MoveCellEdit({col, row}, 1, 1);
    ASSERT_TRUE(Until([&] { return ::GetFocus() == Editor() && view_->m_curCell.col == col; }));
  }
  // The editor on a cell that composes, once the input method composes there.
  void GoToComposing(int col, int row) {
    ASSERT_NO_FATAL_FAILURE(GoTo(col, row));
    ASSERT_TRUE(plat::test::WaitComposing(Editor(), xdo_)) << "the input method does not compose in the cell";
  }
  void ClickCell(int visRow, int colKind) {
    RECT r{};
    view_->GetCellRect(&r, Row(view_->m_topRow + visRow).kind, visRow, colKind);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(view_->m_hWnd, &at);
    ASSERT_TRUE(xdo_.Run({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)}));
    ASSERT_TRUE(xdo_.Run({"click", "1"}));
  }
  // Types romaji in the editor until they show as the composition, then takes it back
  // with BackSpace.
  void TypeAndTakeBack(const char* romaji, const char* shown) {
    ASSERT_TRUE(xdo_.Type(romaji));
    ASSERT_TRUE(Until([&] { return ComposedBytes() == (LONG)std::strlen(shown); })) << ComposedBytes();
    ASSERT_TRUE(xdo_.Key("BackSpace"));
    ASSERT_TRUE(Until([&] { return ComposedBytes() == 0 && EditorText().empty(); })) << EditorText();
  }
  // Saves the sheet as the 保存 command does and reads it back.
  void SaveAndReadBack(SheetBlock* back) {
    WriteDrawer();
    boxes.Clear();
    Cmd(32868);
    ASSERT_EQ("保存しました。", LastBox());
    ASSERT_EQ(1, ReadSheet1(nullptr, stem.c_str(), back));
  }
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(ImeEstimate, KanjiReachTheCellAndTheSavedFileAndDigitsGoInHalfWidthAtOnce) {
  GoToComposing(1, 0);   // 名称
  ASSERT_TRUE(xdo_.Type("kenntiku"));
  ASSERT_TRUE(xdo_.Run({"key", "--delay", "200", "space", "Return"}));
  ASSERT_TRUE(Until([&] { return AllDoubleByte(EditorText()) && ComposedBytes() == 0; })) << EditorText();
  const std::string kanji = EditorText();
  EXPECT_NE(kanji, std::string("けんちく")) << "converted";
  ASSERT_TRUE(xdo_.Key("Return"));
  ASSERT_TRUE(Until([&] { return std::string(Row(0).name) == kanji; })) << Row(0).name;

  // 拾数 of the same row: the digits are in the editor as typed, not composed, and one
  // Enter stores them.
  GoTo(3, 0);
  ASSERT_TRUE(xdo_.Type("12"));
  ASSERT_TRUE(Until([&] { return EditorText().size() >= 2; })) << EditorText();
  EXPECT_EQ("12", EditorText());
  EXPECT_EQ(0, ComposedBytes());
  ASSERT_TRUE(xdo_.Key("Return"));
  ASSERT_TRUE(Until([&] { return Row(0).takeoffQty == 12.0f; })) << Row(0).takeoffQty;

  // Saved: the name's Shift-JIS bytes in the sheet file.
  SheetBlock back;
  ASSERT_NO_FATAL_FAILURE(SaveAndReadBack(&back));
  const std::string file = suite.Read(stem + ".dt1");
  const size_t at = file.find(kanji);
  ASSERT_NE(std::string::npos, at) << "the name is not in the saved sheet";
  EXPECT_EQ(file.find(kanji, at + 1), std::string::npos);
  EXPECT_EQ(kanji, back.rows[0].name);
}

TEST_F(ImeEstimate, AWordLeftComposingByAClickLandsOnceInItsCell) {
  GoToComposing(1, 1);   // row 2's 名称
  ASSERT_TRUE(xdo_.Type("haikann"));
  ASSERT_TRUE(Until([&] { return ComposedBytes() == (LONG)std::strlen("はいかん"); }))
      << ComposedBytes() << "|" << EditorText();
  ClickCell(3, 2);   // row 4's 規格
  ASSERT_TRUE(Until([&] { return view_->m_curCell.row == 3 && view_->m_curCell.col == 2; }));
  ASSERT_TRUE(Until([&] { return std::string(Row(1).name) == std::string("はいかん"); })) << Row(1).name;
  // Whatever the input method sends after the click has come by now.
  Until([] { return false; }, 1500);
  EXPECT_EQ(std::string("はいかん"), Row(1).name);
  EXPECT_EQ("", EditorText()) << "nothing in row 4's 規格";
  EXPECT_EQ(0, ComposedBytes());
  EXPECT_EQ(0, Row(3).kind) << "no row 4 made";
  EXPECT_EQ(0, Row(2).kind);
}

// に typed in 規格 of the first, empty row and taken back, then a click on another row:
// no row is made.
TEST_F(ImeEstimate, AWordTakenBackInAnEmptyRowMakesNoRow) {
  GoToComposing(2, 0);   // 規格
  ASSERT_NO_FATAL_FAILURE(TypeAndTakeBack("ni", "に"));
  ClickCell(3, 1);   // row 4's 名称
  ASSERT_TRUE(Until([&] { return view_->m_curCell.row == 3 && view_->m_curCell.col == 1; }));
  // Whatever the input method sends after the click has come by now.
  Until([] { return false; }, 1500);
  EXPECT_EQ("", EditorText()) << "in row 4's 名称";
  EXPECT_EQ(0, Row(0).kind) << "row 1 made with 規格 " << Row(0).spec << ", 拾数 " << Row(0).takeoffQty;
  EXPECT_EQ(std::string(""), Row(0).spec);
  EXPECT_EQ(0, Row(3).kind);
}

// に typed in 名称 of row 3 and taken back, Down to row 4, a click on row 6: the word is
// in no cell, neither on the sheet nor in the saved file.
TEST_F(ImeEstimate, AWordTakenBackLandsInNoCellNorTheSavedFile) {
  GoToComposing(1, 2);
  ASSERT_NO_FATAL_FAILURE(TypeAndTakeBack("ni", "に"));
  ASSERT_TRUE(xdo_.Key("Down"));
  ASSERT_TRUE(Until([&] { return view_->m_curCell.row == 3; }));
  ClickCell(5, 1);   // row 6's 名称
  ASSERT_TRUE(Until([&] { return view_->m_curCell.row == 5 && view_->m_curCell.col == 1; }));
  Until([] { return false; }, 1500);
  EXPECT_EQ("", EditorText());
  ASSERT_TRUE(xdo_.Key("Escape"));
  for (int r = 0; r < 8; ++r) EXPECT_EQ(0, Row(r).kind) << "row " << r + 1 << " 名称 " << Row(r).name;
  SheetBlock back;
  ASSERT_NO_FATAL_FAILURE(SaveAndReadBack(&back));
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(0, back.rows[r].kind) << "saved row " << r + 1;
    EXPECT_EQ(std::string(""), back.rows[r].name) << "saved row " << r + 1;
  }
}

// The cost-rate box under the material lists, clicked from 名称 with the input method
// composing there: "80" goes in as typed, the item the list gives is priced at 80 % of its
// list price (1,680 x 0.8 = 1,344; a rate read as 8 gave 134) and the sheet keeps 80.
TEST_F(ImeEstimate, TheCostRateTypedAfterANameIsTheRateTyped) {
  ASSERT_NO_FATAL_FAILURE(WriteWireGroupAndKind());
  ZaiItemRec item{};
  item.itemNo = 1;
  std::strcpy(item.name, "CVケーブル");
  std::strcpy(item.spec, "8sq-3C");
  std::strcpy(item.unit, "m");
  item.salePrices[0] = 1680;
  ASSERT_EQ(1, UpdateZaiMst3(&item, 1, 10, 20, 1, 1, 0));

  GoToComposing(1, 0);   // 名称
  CEdit* rate = view_->m_pGenkaRituEdit;
  RECT r{};
  rate->GetWindowRect(&r);
  ASSERT_TRUE(xdo_.Run({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                        std::to_string((r.top + r.bottom) / 2)}));
  ASSERT_TRUE(xdo_.Run({"click", "1"}));
  ASSERT_TRUE(Until([&] { return ::GetFocus() == rate->m_hWnd; })) << "the rate box has not the keyboard";
  rate->SetSel(0, -1);   // its "100", as a double click would select it
  ASSERT_TRUE(xdo_.Type("80"));
  const auto text = [&] {
    char buf[16] = {};
    rate->GetWindowText(buf, sizeof buf);
    return std::string(buf);
  };
  ASSERT_TRUE(Until([&] { return text() != "100" && text().size() >= 2; })) << text();
  Until([] { return false; }, 500);   // whatever else the input method sends
  EXPECT_EQ("80", text());
  EXPECT_EQ(0, ImmGetCompositionString(ImmGetContext(rate->m_hWnd), GCS_COMPSTR, nullptr, 0));

  view_->LoadZaiMasterLists();
  ASSERT_EQ(1, view_->m_pZaiList[0]->GetCount());
  view_->m_pZaiList[0]->SetCurSel(0);
  view_->FillZaiKindList();
  view_->m_pZaiList[1]->SetCurSel(0);
  view_->FillZaiItemList();
  ASSERT_EQ(1, view_->m_pZaiList[2]->GetCount());
  view_->m_pZaiList[2]->SetCurSel(0);
  view_->PutZaiRow();
  CVaro4Doc* doc = view_->GetDocument();
  const int row = doc->FindRowOfKind(doc->m_cur, 1);
  ASSERT_NE(-1, row);
  EXPECT_EQ(1344, doc->m_cur->rows[row].unitPrice);

  SheetBlock back;
  ASSERT_NO_FATAL_FAILURE(SaveAndReadBack(&back));
  EXPECT_EQ(80, back.header.sheetRate);
}

TEST_F(ImeEstimate, TheUsersHalfWidthFullWidthKeyTurnsTheColumnsMark) {
  GoToComposing(1, 0);
  ASSERT_EQ(1, view_->m_imeOn[0]) << "名称 (あ) to begin with";
  const int spec = view_->m_imeOn[1];
  // A word typed and taken back leaves nothing that the switch could put in the cell.
  ASSERT_TRUE(xdo_.Type("ni"));
  ASSERT_TRUE(Until([&] { return ComposedBytes() > 0; }));
  ASSERT_TRUE(xdo_.Key("BackSpace"));
  ASSERT_TRUE(Until([&] { return ComposedBytes() == 0 && EditorText().empty(); })) << EditorText();
  ASSERT_TRUE(xdo_.Key("Zenkaku_Hankaku"));
  ASSERT_TRUE(Until([&] { return view_->m_imeOn[0] == 0; })) << "the title still shows 名称 (あ)";
  ASSERT_TRUE(xdo_.Type("abc"));
  ASSERT_TRUE(Until([&] { return EditorText().size() >= 3; })) << EditorText();
  EXPECT_EQ("abc", EditorText()) << "typed directly while off";
  ASSERT_TRUE(xdo_.Key("Zenkaku_Hankaku"));
  ASSERT_TRUE(Until([&] { return view_->m_imeOn[0] == 1; }));
  EXPECT_EQ(spec, view_->m_imeOn[1]) << "規格 keeps its own";
}

}  // namespace
