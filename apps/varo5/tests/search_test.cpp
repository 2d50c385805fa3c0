// The entry search: matching on character boundaries, stepping through the hits and
// back, and the 検索 command of the ledger screen with its dialog.
#include "entrysearch.h"
#include "uldratest/testsupport.h"
#include "tanpfddlg.h"
#include "tirnel3/history.h"
#include "varo5start.h"
#include "varo5winfixture.h"
#include "plat/dialogdriver.h"

// Tests the entry search from the bottom up: first the bare text match, then the stepping object
// on records held in memory, then the command and its dialog on a real screen. The window fixture
// writes one ledger and its entries to disk before a test calls Open, so the screen loads them. A
// dialog script is queued on the driver before the command is sent, because the command runs the
// dialog before it returns.
CVaro5App theApp;

namespace {

// The needle must start where a character starts, so a plain byte search is not enough. In the
// last case the bytes 41 83 do occur at offset 1 of 83 41 83, but 41 is there the second half of
// ア, so it is no hit. Case counts, and an empty needle matches nothing.
TEST(EntrySearchRules, TextsMatchOnCharacterBoundariesOnly) {
  struct Case {
    const char* text;
    const char* needle;
    bool hit;
  } cases[] = {
      {"A120", "12", true},        {"A120", "A120", true},    {"A120", "A1201", false},
      {"", "1", false},            {"abc", "", false},        {"abc", "B", false},
      {"ア", "A", false},          // the trail byte of ア is "A"
      {"アB", "AB", false},        {"アAB", "AB", true},      {"配管工事", "管工", true},
      {"\x83\x41\x83", "\x41\x83", false},  // a text cut inside its last character
  };
  for (const Case& c : cases) EXPECT_EQ(SjisContains(c.text, c.needle), c.hit) << c.text << " / " << c.needle;
}

TEST(EntrySearchRules, HitsStepForwardAndBack) {
  std::vector<TanpEntryRecord> e(TANP_ENTRIES);
  PutText(e[0].customer, "山田設備");
  PutText(e[5].customer, "山田電気");
  PutText(e[7].kouji, "山田");
  PutText(e[9].number, "A120");
  EntrySearch s;
  EXPECT_EQ(s.Next(e.data()), kSearchNotYet);
  EXPECT_EQ(s.Back(e.data()), kSearchNotYet);
  // A refused empty text leaves the search unstarted, so Next still answers as it did before
  // First.
  EXPECT_EQ(s.First(e.data(), kSearchCustomer, ""), kSearchNoText);
  EXPECT_EQ(s.Next(e.data()), kSearchNotYet) << "an empty text does not count as a search";
  ASSERT_EQ(s.First(e.data(), kSearchCustomer, "山田"), kSearchHit);
  EXPECT_EQ(s.hit(), 0);
  ASSERT_EQ(s.Next(e.data()), kSearchHit);
  EXPECT_EQ(s.hit(), 5);
  ASSERT_EQ(s.Back(e.data()), kSearchHit);
  EXPECT_EQ(s.hit(), 0);
  EXPECT_EQ(s.Back(e.data()), kSearchNoBack);
  // The failed Back left the position at 0, so Next finds 5 again; likewise a Next that finds
  // nothing keeps the last hit.
  ASSERT_EQ(s.Next(e.data()), kSearchHit);
  EXPECT_EQ(s.hit(), 5);
  EXPECT_EQ(s.Next(e.data()), kSearchNone) << "the kouji of 7 is not searched";
  EXPECT_EQ(s.hit(), 5);
  // First starts over with its own field and text: "12" lies inside "A120" at place 9, whatever
  // the earlier hits were.
  ASSERT_EQ(s.First(e.data(), kSearchNumber, "12"), kSearchHit);
  EXPECT_EQ(s.hit(), 9);
}

class SearchWindowTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "見積");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> a(TANP_ENTRIES);
    a[0] = Entry(1, 1, 2, "本館工事", false);
    a[5] = Entry(1, 2, 2, "別館工事", false);
    // Place 99 is far below the first screenful, so a hit there has to scroll the list.
    a[99] = Entry(1, 3, 2, "末尾", false);
    WriteEntryFile(1, a);
    SetDaichouV5(0);
  }
};

TEST_F(SearchWindowTest, TheCommandFramesEachHitAndScrollsToIt) {
  Open();
  ASSERT_EQ(Varo5().currentLedger, 0);
  int searching = -1;
  std::vector<int> seen;
  std::vector<int> first;
  driver_->On(IDD_TANPSEARCH, [&](CDialog& d) {
    // Read while the dialog is open; the flag must be 1 here and 0 once the command has returned.
    searching = screen_->m_searching;
    EXPECT_EQ(Varo5().currentEntry, -1);
    EXPECT_TRUE(d.IsDlgButtonChecked(259));
    plat::test::PressButton(d, IDC_TS_NEXT);
    EXPECT_EQ(LastText(), "最初に検索して下さい。");
    plat::test::PressButton(d, 262);   // 工事名
    plat::test::SetControlText(d, IDC_TS_TEXT, "館工");
    // Find hits place 0, Next goes to 5 and Back returns to 0, each seen as the screen's current
    // entry.
    for (int button : {IDC_TS_FIND, IDC_TS_NEXT, IDC_TS_BACK}) {
      plat::test::PressButton(d, button);
      seen.push_back(Varo5().currentEntry);
    }
    boxes_->Clear();
    plat::test::PressButton(d, IDC_TS_BACK);
    EXPECT_EQ(LastText(), "これ以上戻れません。");
    // The first Next moves from 0 to 5, the second finds nothing and leaves 5 as the current
    // entry.
    plat::test::PressButton(d, IDC_TS_NEXT);
    plat::test::PressButton(d, IDC_TS_NEXT);
    EXPECT_EQ(LastText(), "該当する項目はありませんでした。");
    seen.push_back(Varo5().currentEntry);
    plat::test::SetControlText(d, IDC_TS_TEXT, "末");
    plat::test::PressButton(d, IDC_TS_FIND);
    seen.push_back(Varo5().currentEntry);
    // The hit at 99 must bring the first shown entry to 96, and the scroll bar must agree with it.
    first.push_back(Varo5().firstEntry);
    first.push_back(screen_->m_entryBar.GetScrollPos());
    plat::test::SetControlText(d, IDC_TS_TEXT, "");
    plat::test::PressButton(d, IDC_TS_FIND);
    EXPECT_EQ(LastText(), "検索文字列が設定されていません。");
    EXPECT_EQ(LastCaption(), "検索");
    plat::test::PressButton(d, IDCANCEL);
  });
  Tool(ID_V5_FIND);
  EXPECT_EQ(searching, 1);
  EXPECT_EQ(screen_->m_searching, 0);
  EXPECT_EQ(seen, (std::vector<int>{0, 5, 0, 5, 99}));
  EXPECT_EQ(first, (std::vector<int>{96, 96}));
  EXPECT_EQ(screen_->m_mode, 0);
  EXPECT_FALSE(Pressed(ID_V5_FIND));

  // The texts searched are offered again, newest first.
  char slots[HIST_ENTRIES][HIST_SLOT];
  // The empty text was tried last, yet "末" is the newest slot: only real search texts are kept.
  ASSERT_GE(ReadHist(72, slots), 2);
  EXPECT_STREQ(slots[0], "末");
  EXPECT_STREQ(slots[1], "館工");
  std::string fromHistory;
  driver_->On(IDD_TANPSEARCH, [&](CDialog& d) {
    plat::test::SelectItem(d, IDC_TS_HISTORY, 1);
    char buf[64] = {};
    d.GetDlgItemText(IDC_TS_TEXT, buf, sizeof buf);
    fromHistory = buf;
    plat::test::PressButton(d, IDCANCEL);
  });
  Menu(ID_V5_FIND);
  EXPECT_EQ(fromHistory, "館工");
}

TEST_F(SearchWindowTest, WithoutAnOpenLedgerNothingIsSearched) {
  SetDaichouV5(-1);
  Open();
  // Set again after Open, so the command meets no open ledger whatever the load did; the refusal
  // has to come before the dialog opens.
  Varo5().currentLedger = -1;
  Menu(ID_V5_FIND);
  EXPECT_EQ(LastText(), "検索台帳を開いて下さい。");
  EXPECT_TRUE(driver_->opened().empty());
}

}  // namespace
