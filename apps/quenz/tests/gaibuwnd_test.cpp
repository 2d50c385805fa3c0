// The two price-data readers opened from the menu with Shift: reading from an archive of
// the medium and a price file, the reuse question, the panes after clicks, the scroll
// rule, the region pages and price mode of 全日, the writes from dialogs 155 and 21005,
// the progress box, and pictures of the readers and their dialogs.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dlg_gaibu.h"
#include "gaibu1wnd.h"
#include "gaibu2wnd.h"
#include "gaibuids.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "progressbox/progressdlg.h"
#include "quenzfixture.h"
#include "tirnel3/ime.h"
#include "tirnel3/master.h"
#include "unlha32/unlha32.h"

// A static object, so it is constructed before the first test body runs; the tests below reach the
// program through the fixture and don't name it.
CQuenzApp theApp;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

std::string Pad(const std::string& s, size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }

// The last line gets its CRLF too, and an empty list gives an empty string, so the result can go
// straight into a text file.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string Read(const std::string& path) {
  std::string s;
  plat::ReadWholeFile(path, s);
  return s;
}

// Gives the row of the first entry that equals the text exactly, or -1 when there is none or the
// control is not a list box. Rows change when a folder is chosen, so look one up just before
// selecting it.
int IndexOf(CWnd& d, int id, const std::string& text) {
  auto* l = dynamic_cast<CListBox*>(d.GetDlgItem(id));
  for (int i = 0; l && i < l->GetCount(); ++i) {
    CString t;
    l->GetText(i, t);
    if (text == t.c_str()) return i;
  }
  return -1;
}

// A 全日 publisher's line with 単 prices 100 + region and 複合 prices 200 + region.
std::string ZenLine(int a, int b, int c, const std::string& name) {
  // Fields count from 0. Those not set below stay empty but keep their commas, so every value
  // stands at its fixed position.
  std::vector<std::string> f(45);
  f[2] = std::to_string(a);
  f[4] = std::to_string(b);
  f[6] = std::to_string(c);
  // ZenLine(5, 12, 1, ...) gives class512 and type1; lines that share a, b and c therefore fall
  // under one class and type.
  f[5] = "class" + std::to_string(a * 100 + b);
  f[7] = "type" + std::to_string(c);
  f[8] = name;
  f[9] = "spec";
  f[12] = "m";
  for (int r = 0; r < 10; ++r) {
    // Each price carries its region number: region 9 gets 1009 in field 24 and 2009 in field 43,
    // so a wrong column or price kind shows at once in an expected value.
    f[15 + r] = std::to_string(1000 + r);
    f[34 + r] = std::to_string(2000 + r);
  }
  f[25] = "0.5";
  f[32] = "0.25";
  std::string line;
  // The comma goes before each field but the first. Field 44 is empty, so the line ends with a
  // comma.
  for (size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
  return line;
}

class GaibuReader : public QuenzShotWindow {
 protected:
  void SetUp() override {
    QuenzShotWindow::SetUp();
    SetQuenzEditorMaker({});  // the real readers
  }
  // MakeTestArchive answers with an empty string on success and a message otherwise. A failing
  // ASSERT leaves just this helper; the calling test goes on unless it checks for itself.
  void MakeArchive(const std::string& archive, const Files& files) { ASSERT_EQ(MakeTestArchive(archive, files), ""); }
  // Shift is held just while the command is sent, since that is what asks for the reader. The
  // function returns a value, so it can't use ASSERT; it records a failure and returns null, and
  // the caller has to stop the test itself.
  template <class W>
  W* OpenReader(UINT cmd, QuenzEditorKind kind) {
    Shift(true);
    Cmd(cmd);
    Shift(false);
    W* w = dynamic_cast<W*>(QuenzEditor(kind));
    EXPECT_NE(w, nullptr);
    return w;
  }
  // Aims 5 pixels in from the left edge and at the middle of the row: with rows 20 high, row 3 is
  // hit at top + 60 + 10. The row counts from the top of the pane as it is shown and may lie below
  // the last filled one. The window must be a CGaibuReadWnd, because the cast is not checked.
  void Click(CWnd* w, int pane, int row) {
    const RECT r = dynamic_cast<CGaibuReadWnd*>(w)->RowsRect(pane);
    const int h = dynamic_cast<CGaibuReadWnd*>(w)->m_h;
    ::SendMessage(w->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + row * h + h / 2));
    plat::PumpMessages(10);
  }
  // The handle of the bar goes along in lParam, as Windows does it for scroll bar controls, and
  // tells the window which pane is meant. The position matters for the thumb codes and stays 0 for
  // the others.
  void Scroll(CGaibuReadWnd* w, int pane, UINT code, int pos = 0) {
    ::SendMessage(w->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, pos), (LPARAM)w->m_bars[pane].m_hWnd);
  }
  // The 積算資料 medium and a price file in the start folder.
  void SekisanMedium() {
    // Two classes; the first has two types, the second one. The line "h" in CLASS2.TXT and
    // "heading" in the price file stand where a heading is expected and give no entry.
    MakeArchive(std::string(kStart) + "\\積算資料\\電気.lzh",
                {{"CLASS.TXT", Crlf({"1001001   幹線", "0050012   照明"})},
                 {"CLASS2.TXT", Crlf({"h", "100000100111         ケーブル", "100000100112         電線管",
                                      "00500000127          器具"})}});
    std::string price = "heading\r\n";
    // CV 1 to CV 3 cost 100, 200 and 300 and end in 11, which puts them under the first type. PF
    // 16 below ends in 12 and goes to the second, so the types show three items and one.
    for (int i = 1; i <= 3; ++i)
      price += crt_format("a,b,c,CV %d,S,m,%d,8,9,10,11,12,13,14,15,K,100,1001,11\r\n", i, 100 * i);
    price += "a,b,c,PF 16,S,m,300,8,9,10,11,12,13,14,15,K,100,1001,12\r\n";
    Put(std::string(kStart) + "\\prices.txt", price);
  }
  // Sets the answer for one opening of the dialog; a second opening needs another call. The lambda
  // keeps the pointer and not the text, so the name must live until the dialog opens, as a literal
  // does. With null, 了解 is pressed without a file chosen.
  void Choose170(const char* file) {
    driver_->On(IDD_GAIBU2_FILE, [file](CDialog& d) {
      if (file) plat::test::SelectItem(d, IDC_GAIBU_FILES, IndexOf(d, IDC_GAIBU_FILES, file));
      plat::test::PressButton(d, IDOK);
    });
  }
};

TEST_F(GaibuReader, SekisanReadsTheMediumAndBrowses) {
  Open();
  SekisanMedium();
  auto* w = OpenReader<CGaibu2ReadWnd>(ID_GAIBU2, QE_GAIBU2);
  ASSERT_NE(w, nullptr);
  char logged[256] = {};
  ASSERT_TRUE(GetOmbrikLog("TITLE", logged));
  EXPECT_STREQ(logged, "基本構成設定 ［電気-積算資料データ］");
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), 40086));

  Choose170("prices.txt");
  Cmd(40084);
  ASSERT_EQ(w->m_classList.size(), 2u) << LastBox();
  EXPECT_EQ(w->m_classList[1].name, "照明");
  Click(w, 0, 0);
  ASSERT_EQ(w->m_typeList.size(), 2u);
  // A class fills the type pane alone; items wait for a click on a type.
  EXPECT_TRUE(w->m_itemList.empty());
  Click(w, 1, 0);
  ASSERT_EQ(w->m_itemList.size(), 3u);
  EXPECT_EQ(w->m_itemList[2].name, "CV 3");
  Shot(w->m_hWnd, "gaibu2-reader.png");
  // Another class keeps the type index; its items come only with a click on a type.
  Click(w, 0, 1);
  EXPECT_EQ(w->m_selType, 0);
  EXPECT_EQ(w->m_typeList.size(), 1u);
  EXPECT_TRUE(w->m_itemList.empty());
  // Below the last class: that empty row is current, no types.
  Click(w, 0, 3);
  // With two classes the valid rows are 0 and 1, yet the selection becomes 3. Code that indexes
  // m_classList with m_selClass must check the range first.
  EXPECT_EQ(w->m_selClass, 3);
  EXPECT_TRUE(w->m_typeList.empty());

  // Data read before: Yes takes it, No goes to the source dialog.
  boxes_->Answer(IDYES);
  Cmd(40084);
  EXPECT_EQ(boxes_->boxes().back().caption, "警告");
  EXPECT_EQ(w->m_classList.size(), 2u);
  // Taking over the data read before also resets the selection, here from 3 to -1.
  EXPECT_EQ(w->m_selClass, -1);
  boxes_->Answer(IDNO);
  Cmd(40084);
  EXPECT_EQ(driver_->opened().back(), IDD_GAIBU2_FILE);
  // The answer from Choose170 was used up by the first reading, so this opening counts as
  // unanswered.
  EXPECT_EQ(driver_->unanswered().back(), IDD_GAIBU2_FILE);

  // A missing archive: the archiver's text, nothing converted, the folder empty.
  Choose170("prices.txt");
  // The price file lies in the start folder itself and stays, so it can still be chosen; just the
  // archive is gone when the reading starts.
  plat::RemoveTree(std::string(kStart) + "\\積算資料");
  boxes_->Answer(IDNO);
  const size_t before = boxes_->boxes().size();
  Cmd(40084);
  // Two boxes: first the question about the data read before, answered with No, then the
  // archiver's complaint.
  ASSERT_EQ(boxes_->boxes().size(), before + 2);
  // The archiver's text in a box with the caption a box without its own gets.
  EXPECT_EQ(boxes_->boxes().back().caption, "エラー");
  EXPECT_NE(boxes_->boxes().back().text.find("書庫ファイルが見つかりません。"), std::string::npos);
  EXPECT_TRUE(w->m_classList.empty());
  // The pattern is joined to m_folder without a separator, so m_folder has to end with one.
  EXPECT_TRUE(plat::ListFiles(w->m_folder + "*.*").empty());
  Cmd(ID_GAIBU2_LEAVE);
  EXPECT_EQ(QuenzOpenEditor(), nullptr);
}

TEST_F(GaibuReader, SekisanWritesTheTradeChosenInDialog21005) {
  Open();
  SekisanMedium();
  auto* w = OpenReader<CGaibu2ReadWnd>(ID_GAIBU2, QE_GAIBU2);
  ASSERT_NE(w, nullptr);
  Choose170("prices.txt");
  Cmd(40084);
  const std::string master = GetMstDrv(2, 3).c_str();
  // A marker: as long as this text can be read back, no write has touched the file.
  Put(master + "zairyou1.mst", "old\r\n");
  // No, then 取消: nothing changes.
  boxes_->Answer(IDNO);
  Cmd(40086);
  // No answer is set for dialog 21005 yet, so Yes leads to the dialog but not to a write.
  boxes_->Answer(IDYES);
  Cmd(40086);
  EXPECT_EQ(Read(master + "zairyou1.mst"), "old\r\n");
  boxes_->Answer(IDYES);
  driver_->On(IDD_GAIBU2_WRITE, [](CDialog& d) {
    // Both buttons of each pair are set, so the choice doesn't depend on one button clearing the
    // other.
    plat::test::SetCheck(d, IDC_TRADE_DENKI, 0);
    plat::test::SetCheck(d, IDC_TRADE_SUIDOU, 1);
    plat::test::SetCheck(d, IDC_G2_COST, 0);
    plat::test::SetCheck(d, IDC_G2_UNIT, 1);
    plat::test::PressButton(d, IDOK);
  });
  Cmd(40086);
  // GetZaiMst3 gets a bare pointer without a size, so the buffer has room for the greatest number
  // of items.
  std::vector<ZaiItemRec> items(kZaiItemMax);
  ASSERT_EQ(GetZaiMst3(items.data(), 1, 1, 1, nullptr, 2, 3), 3);
  // With UNIT chosen instead of COST the price lands in salePrices and costPrices stays 0. Index 2
  // is CV 3, priced 3 * 100.
  EXPECT_DOUBLE_EQ(items[2].salePrices[0], 300);
  EXPECT_DOUBLE_EQ(items[2].costPrices[0], 0);
  // The names editor of 外部2 opens on what was written.
  EXPECT_EQ(GetZaiMst3(items.data(), 1, 1, 2, nullptr, 2, 3), 1);
}

class ZenReader : public GaibuReader {
 protected:
  // Writes a price file, reads it and opens the first class and type, so the item pane shows
  // exactly the number of items asked for. Returns null when the reader didn't open, and the
  // caller must check that.
  CGaibu1ReadWnd* ReadZen(int items) {
    std::vector<std::string> lines = {"heading", "second"};
    for (int i = 1; i <= items; ++i) lines.push_back(ZenLine(5, 12, 1, "item" + std::to_string(i)));
    // One item of a second type in the same class. It must not turn up in the item pane, or the
    // counts in the tests would be one too high.
    lines.push_back(ZenLine(5, 12, 2, "other"));
    Put(std::string(kStart) + "\\zen.txt", Crlf(lines));
    auto* w = OpenReader<CGaibu1ReadWnd>(ID_GAIBU1, QE_GAIBU1);
    if (!w) return nullptr;
    driver_->On(IDD_GAIBU1_FILE, [](CDialog& d) {
      plat::test::SetCheck(d, IDC_G1_DENKI, 0);
      plat::test::SetCheck(d, IDC_G1_OTHER, 1);
      plat::test::SelectItem(d, IDC_GAIBU_FILES, IndexOf(d, IDC_GAIBU_FILES, "zen.txt"));
      plat::test::PressButton(d, IDOK);
    });
    Cmd(490);
    // Reading leaves nothing selected, so the item pane stays empty until a class and then a type
    // are clicked.
    Click(w, 0, 0);
    Click(w, 1, 0);
    return w;
  }
};

TEST_F(ZenReader, ScrollCodesRegionPagesAndPriceMode) {
  Open();
  CGaibu1ReadWnd* w = ReadZen(25);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->m_itemList.size(), 25u) << LastBox();
  Scroll(w, 2, SB_THUMBPOSITION, 7);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Scroll(w, 2, SB_PAGEUP);
    seen.push_back(w->m_first[2]);
  }
  // Page up halves the first row and rounds down: 7 / 2 = 3, 3 / 2 = 1, 1 / 2 = 0.
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 0}));
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    Scroll(w, 2, SB_PAGEDOWN);
    seen.push_back(w->m_first[2]);
  }
  // Page down goes half the way to the row count of 25: 0 + 25 / 2 = 12, then 12 + 13 / 2 = 18.
  // There it stops, since 18 is the last first row allowed; the line down that follows doesn't
  // move it either.
  EXPECT_EQ(seen, (std::vector<int>{12, 18, 18}));
  Scroll(w, 2, SB_LINEDOWN);
  EXPECT_EQ(w->m_first[2], 18);
  Scroll(w, 2, SB_LINEUP);
  EXPECT_EQ(w->m_first[2], 17);

  // Page 3: 沖縄 alone; mode 1 shows 複合, mode 2 (dialog 152) 単.
  ::SendMessage(w->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), (LPARAM)w->m_hbar.m_hWnd);
  EXPECT_EQ(w->m_page, 3);
  auto headers = w->Pane3Headers();
  // Five fixed columns come before three region columns. Ten regions at three to a page put
  // regions 0 to 8 on pages 0 to 2 and leave region 9 for page 3, so two columns stay blank.
  EXPECT_EQ(std::vector<std::string>(headers.begin() + 5, headers.end()), (std::vector<std::string>{"複-沖縄", "", ""}));
  auto cells = w->Pane3Cells(0);
  // The cells from column 3 on are fields 25 and 32 with three decimals, then field 34 + 9, the
  // 2009 of region 9, with a thousands separator.
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 3, cells.end()),
            (std::vector<std::string>{"0.500", "0.250", "2,009", "", ""}));
  driver_->On(IDD_GAIBU1_TANKA, [](CDialog& d) {
    // The dialog has to open on the mode in force, so this is checked before the buttons are
    // changed.
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_G1_FUKU), 1u);
    plat::test::SetCheck(d, IDC_G1_FUKU, 0);
    plat::test::SetCheck(d, IDC_G1_TAN, 1);
    plat::test::PressButton(d, IDOK);
  });
  Cmd(491);
  EXPECT_EQ(w->m_priceMode, 2);
  // The change of mode keeps the page: the same region is shown, now with its price from field 15
  // + 9.
  EXPECT_EQ(w->Pane3Headers()[5], "単-沖縄");
  EXPECT_EQ(w->Pane3Cells(0)[5], "1,009");
  ::SendMessage(w->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), (LPARAM)w->m_hbar.m_hWnd);
  // One step left is page 2 with regions 6 to 8; header 7 is its third region column and so region
  // 8.
  EXPECT_EQ(w->Pane3Headers()[7], "単-九州");
  Shot(w->m_hWnd, "gaibu1-reader.png");
}

TEST_F(ZenReader, WritesTheRegionsOfDialog155) {
  Open();
  CGaibu1ReadWnd* w = ReadZen(3);
  ASSERT_NE(w, nullptr);
  // Set directly, so the test doesn't need dialog 152; the prices written are then those from 1000
  // up.
  w->m_priceMode = 2;
  boxes_->Answer(IDYES);
  driver_->On(IDD_GAIBU1_WRITE, [](CDialog& d) {
    // The rows of the lists are region numbers from 0, so 3, 0 and 3 give 1003, 1000 and 1003 in
    // this order. One region may be chosen for more than one price.
    plat::test::SelectItem(d, IDC_G1_PRICE1, 3);
    plat::test::SelectItem(d, IDC_G1_PRICE2, 0);
    plat::test::SelectItem(d, IDC_G1_PRICE3, 3);
    plat::test::PressButton(d, IDOK);
  });
  Cmd(493);
  const std::string master = GetMstDrv(1, 2).c_str();
  std::vector<ZaiItemRec> items(kZaiItemMax);
  ASSERT_EQ(GetZaiMst3(items.data(), 1, 1, 1, nullptr, 1, 2), 3) << LastBox();
  EXPECT_DOUBLE_EQ(items[0].costPrices[0], 1003);
  EXPECT_DOUBLE_EQ(items[0].costPrices[1], 1000);
  EXPECT_DOUBLE_EQ(items[0].costPrices[2], 1003);
  // This write fills the cost prices; the first sale price stays 0.
  EXPECT_DOUBLE_EQ(items[0].salePrices[0], 0);
}

TEST_F(ZenReader, Dialog150AsksForAFileAndKeepsTheFolder) {
  Open();
  Put(std::string(kStart) + "\\sub\\zen.txt", "x\r\n");
  CGaibu1FileDlg* seen = nullptr;
  driver_->On(IDD_GAIBU1_FILE, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_G1_DENKI, 0);
    plat::test::SetCheck(d, IDC_G1_OTHER, 1);
    // Pressed with no file chosen: the dialog must complain and stay open, since the rest of this
    // answer still works in it.
    plat::test::PressButton(d, IDOK);
    EXPECT_EQ(boxes_->boxes().back().text, "全日ファイルを選択して下さい。");
    EXPECT_EQ(boxes_->boxes().back().caption, "確認");
    plat::test::SelectItem(d, IDC_GAIBU_DIRS, IndexOf(d, IDC_GAIBU_DIRS, "[sub]"));
    // Looked up after the folder was chosen, because that choice fills the file list anew.
    plat::test::SelectItem(d, IDC_GAIBU_FILES, IndexOf(d, IDC_GAIBU_FILES, "zen.txt"));
    plat::test::PressButton(d, IDOK);
    seen = dynamic_cast<CGaibu1FileDlg*>(&d);
  });
  CGaibu1FileDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_kind, 2);
  EXPECT_EQ(dlg.m_path, std::string(kStart) + "\\sub\\zen.txt");
  char cwd[1024] = {};
  _getcwd(cwd, sizeof cwd);
  // Choosing [sub] moved the dialog's lists there, but the current folder after 了解 is the one from
  // before.
  EXPECT_STREQ(cwd, kStart);
}

TEST_F(GaibuReader, ProgressBoxTextPercentAndCancel) {
  Open();
  CGaibuProgressBox box(view_, "積算資料データ");
  box.Open();
  ASSERT_NE(g_pProgressDlg, nullptr);
  box.Text("大分類を作成しています。");
  CString text;
  g_pProgressDlg->GetDlgItemText(IDC_PROGRESS_TEXT, text);
  EXPECT_STREQ(text.c_str(), "大分類を作成しています。");
  box.Percent(40);
  Shot(g_pProgressDlg->m_hWnd, "gaibu-progress.png");
  boxes_->Answer(IDNO);
  ::SendMessage(g_pProgressDlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(boxes_->boxes().back().text, "中止しますか？");
  // Pressing the button isn't enough; the box counts as cancelled once the question is answered
  // with Yes.
  EXPECT_FALSE(box.Cancelled());
  boxes_->Answer(IDYES);
  ::SendMessage(g_pProgressDlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(box.Cancelled());
  box.Close();
  // The messages are worked off before the pointer is checked, so that the closing can finish.
  plat::PumpMessages(10);
  EXPECT_EQ(g_pProgressDlg, nullptr);
}

// The samples the build puts on the medium read in both readers without a complaint.
TEST_F(GaibuReader, TheMediumSamplesRead) {
  // A failed ASSERT inside the helper would end just the helper; this macro ends the test as well.
  ASSERT_NO_FATAL_FAILURE(MapBuildMediumAsQ());
  ASSERT_EQ(_chdir("Q:\\"), 0);
  Open();
  auto* w2 = OpenReader<CGaibu2ReadWnd>(ID_GAIBU2, QE_GAIBU2);
  ASSERT_NE(w2, nullptr);
  driver_->On(IDD_GAIBU2_FILE, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_G2_DENKI, 0);
    plat::test::SetCheck(d, IDC_G2_BOTH, 1);
    plat::test::SelectItem(d, IDC_GAIBU_DIRS, IndexOf(d, IDC_GAIBU_DIRS, "[積算資料]"));
    plat::test::SelectItem(d, IDC_GAIBU_FILES, IndexOf(d, IDC_GAIBU_FILES, "sample.txt"));
    plat::test::PressButton(d, IDOK);
  });
  Cmd(40084);
  // Both trades were chosen. The electrical classes alone are 3, as the test of the archive beside
  // the chosen file shows.
  EXPECT_EQ(w2->m_classList.size(), 5u) << LastBox();
  Click(w2, 0, 0);
  Click(w2, 1, 0);
  EXPECT_EQ(w2->m_itemList.size(), 3u);
  Cmd(ID_GAIBU2_LEAVE);
  for (int source : {IDC_G1_DENKI, IDC_G1_OTHER}) {
    auto* w1 = OpenReader<CGaibu1ReadWnd>(ID_GAIBU1, QE_GAIBU1);
    ASSERT_NE(w1, nullptr);
    if (source == IDC_G1_OTHER) boxes_->Answer(IDNO);  // not the data read before
    driver_->On(IDD_GAIBU1_FILE, [source](CDialog& d) {
      // The order matters: when the source is IDC_G1_DENKI itself, the next line checks it again,
      // while the reverse order would leave it off.
      plat::test::SetCheck(d, IDC_G1_DENKI, 0);
      plat::test::SetCheck(d, source, 1);
      // The archives lie under the folder current at 了解; the publisher's file is chosen.
      if (source == IDC_G1_OTHER) {
        plat::test::SelectItem(d, IDC_GAIBU_DIRS, IndexOf(d, IDC_GAIBU_DIRS, "[全日]"));
        plat::test::SelectItem(d, IDC_GAIBU_FILES, IndexOf(d, IDC_GAIBU_FILES, "sample.txt"));
      }
      plat::test::PressButton(d, IDOK);
    });
    Cmd(490);
    // The archive holds the electrical classes; the publisher's file all of them.
    EXPECT_EQ(w1->m_classList.size(), source == IDC_G1_DENKI ? 3u : 5u) << LastBox();
    Click(w1, 0, 0);
    Click(w1, 1, 0);
    EXPECT_EQ(w1->m_itemList.size(), 3u);
    Cmd(ID_GAIBU1_LEAVE);
  }
}

// Opened in the start folder, the user goes to the medium's 積算資料 and picks its price
// file: the archive is the one beside that file, not one below the start folder.
TEST_F(GaibuReader, SekisanTakesTheArchiveBesideTheChosenFile) {
  ASSERT_NO_FATAL_FAILURE(MapBuildMediumAsQ());
  Open();
  ASSERT_EQ(_chdir(kStart), 0);
  auto* w = OpenReader<CGaibu2ReadWnd>(ID_GAIBU2, QE_GAIBU2);
  ASSERT_NE(w, nullptr);
  driver_->On(IDD_GAIBU2_FILE, [](CDialog& d) {
    // Windows lists drives as [-q-] and folders as [name]. Each choice fills the list anew, so the
    // next row is looked up afterwards.
    plat::test::SelectItem(d, IDC_GAIBU_DIRS, IndexOf(d, IDC_GAIBU_DIRS, "[-q-]"));
    plat::test::SelectItem(d, IDC_GAIBU_DIRS, IndexOf(d, IDC_GAIBU_DIRS, "[積算資料]"));
    plat::test::SelectItem(d, IDC_GAIBU_FILES, IndexOf(d, IDC_GAIBU_FILES, "sample.txt"));
    plat::test::PressButton(d, IDOK);
  });
  const size_t before = boxes_->boxes().size();
  Cmd(40084);
  // An unchanged count means that neither the question about earlier data nor a complaint about a
  // missing archive came up.
  EXPECT_EQ(boxes_->boxes().size(), before) << LastBox();
  EXPECT_EQ(w->m_classList.size(), 3u) << "the electrical classes of the medium's archive";
  char cwd[MAX_PATH] = {};
  EXPECT_STREQ(_getcwd(cwd, sizeof cwd), kStart) << "the folder of the opening is current again";
  Cmd(ID_GAIBU2_LEAVE);
}

// データの読込 from the program's folder: dialog 170 lists the medium, where the price data
// are, not the program's folders; leaving it makes the program's folder current again.
TEST_F(GaibuReader, SekisanOpensItsListsOnTheMedium) {
  ASSERT_NO_FATAL_FAILURE(MapBuildMediumAsQ());
  Open();
  ASSERT_EQ(_chdir(kStart), 0);
  auto* w = OpenReader<CGaibu2ReadWnd>(ID_GAIBU2, QE_GAIBU2);
  ASSERT_NE(w, nullptr);
  std::string folder;
  // If the dialog didn't open, the folder would stay empty and medium -1, and the checks on them
  // would fail; start alone couldn't tell.
  int medium = -1, start = -1;
  driver_->On(IDD_GAIBU2_FILE, [&](CDialog& d) {
    char cwd[MAX_PATH] = {};
    folder = _getcwd(cwd, sizeof cwd) ? cwd : "";
    medium = IndexOf(d, IDC_GAIBU_DIRS, "[積算資料]");
    start = IndexOf(d, IDC_GAIBU_DIRS, "[bmp]");
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(40084);
  EXPECT_EQ(folder, "Q:\\");
  EXPECT_GE(medium, 0) << "the medium's 積算資料 is listed";
  EXPECT_LT(start, 0) << "the program's folders are not";
  char cwd[MAX_PATH] = {};
  // Leaving by cancel must restore the folder just as 了解 does.
  EXPECT_STREQ(_getcwd(cwd, sizeof cwd), kStart);
  Cmd(ID_GAIBU2_LEAVE);
}

// 了解 in dialog 170 without a price file names what is missing and keeps the dialog; the
// progress box of the reading that follows says whose work it shows.
TEST_F(GaibuReader, SekisanAsksForThePriceFileAndTheProgressBoxHasACaption) {
  Open();
  SekisanMedium();
  auto* w = OpenReader<CGaibu2ReadWnd>(ID_GAIBU2, QE_GAIBU2);
  ASSERT_NE(w, nullptr);
  bool stayed = false;
  driver_->On(IDD_GAIBU2_FILE, [&](CDialog& d) {
    plat::test::PressButton(d, IDOK);
    EXPECT_EQ(LastBox(), "積算資料ファイルを選択して下さい。");
    EXPECT_EQ(boxes_->boxes().back().caption, "確認");
    // Taken between the two presses of 了解, while the dialog should still be there; it is judged
    // after the command has ended.
    stayed = ::IsWindow(d.m_hWnd) && ::IsWindowVisible(d.m_hWnd);
    plat::test::SelectItem(d, IDC_GAIBU_FILES, IndexOf(d, IDC_GAIBU_FILES, "prices.txt"));
    plat::test::PressButton(d, IDOK);
  });
  const size_t before = boxes_->boxes().size();
  Cmd(40084);
  EXPECT_TRUE(stayed) << "了解 without a file closed the dialog";
  EXPECT_EQ(boxes_->boxes().size(), before + 1) << LastBox();
  EXPECT_EQ(w->m_classList.size(), 2u);

  // A class list with a bad line: the complaint comes while the progress box is up.
  MakeArchive(std::string(kStart) + "\\積算資料\\電気.lzh", {{"CLASS.TXT", Crlf({"1x01001   幹線"})}});
  std::vector<std::string> captions;
  // The test answers the boxes itself from here until boxes_ is made anew; in between boxes_ is
  // null and must not be used.
  boxes_.reset();
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& b) {
    if (b.type & MB_YESNO) return IDNO;   // not the data read before
    CString caption;
    if (g_pProgressDlg) g_pProgressDlg->GetWindowText(caption);
    captions.push_back(g_pProgressDlg ? caption.c_str() : "<no progress box>");
    return IDOK;
  });
  Choose170("prices.txt");
  Cmd(40084);
  // The lambda refers to local variables of this test, so it has to be taken out before they go.
  plat::SetMessageBoxAnswerer({});
  boxes_ = std::make_unique<plat::MessageBoxScript>();
  // Exactly one complaint, and the progress box was up with its caption when it came.
  EXPECT_EQ(captions, (std::vector<std::string>{"積算資料データ"}));
  EXPECT_TRUE(w->m_classList.empty());
  Cmd(ID_GAIBU2_LEAVE);
}

TEST_F(GaibuReader, DialogPictures) {
  Open();
  const std::pair<int, const char*> dialogs[] = {{IDD_GAIBU1_FILE, "dlg150.png"}, {IDD_GAIBU1_TANKA, "dlg152.png"},
                                                 {IDD_GAIBU1_WRITE, "dlg155.png"}, {IDD_GAIBU2_FILE, "dlg170.png"},
                                                 {IDD_GAIBU2_WRITE, "dlg21005.png"}};
  for (const auto& [id, name] : dialogs) {
    // The name is copied into the lambda, because the picture is taken after the loop has ended
    // and its bindings are gone. The answer presses no button; it just takes the picture.
    driver_->On(id, [&, name = name](CDialog& d) {
      HWND top = ::GetTopLevelWindow(d.m_hWnd);
      Shot(top ? top : d.m_hWnd, name);
    });
  }
  CGaibu1FileDlg(view_).DoModal();
  CGaibu1TankaDlg(1, view_).DoModal();
  CGaibu1WriteDlg(view_).DoModal();
  CGaibu2FileDlg(view_).DoModal();
  CGaibu2WriteDlg(view_).DoModal();
  EXPECT_EQ(driver_->opened().size(), 5u);
}

}  // namespace
