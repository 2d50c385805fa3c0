// Dialog 123, the choice of the documents a combined estimate gathers, driven as a user
// would: which records are offered, the choice order, the limit of 100, 了解 without a
// choice; then a combined estimate made through it from the ledger's builder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cabinetfixture.h"
#include "mitusheets.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "sougoumitu.h"
#include "sougouseldlg.h"

using plat::test::PressButton;
using plat::test::SelectItem;

namespace {

class SougouSelTest : public CabinetFixture {
 protected:
  // A used record of slot i with estimate number n.
  void Rec(int i, int flag, int n, const char* kouji, double amount) {
    cabinet::HikRecord& r = hik_.rec[i];
    std::memset(&r, 0, sizeof r);
    r.flag = (uint8_t)flag;
    r.mituIdx = (uint16_t)n;
    std::snprintf(r.mituNo, sizeof r.mituNo, "A%d", n);
    cabinet::PutText(r.kouji, kouji);
    cabinet::PutText(r.kenmei, "件名");
    cabinet::PutText(r.date, "2026/12/13");
    r.kingaku = amount;
  }
  static int Count(CDialog& d, int id) { return static_cast<CListBox*>(d.GetDlgItem(id))->GetCount(); }
  static std::string Line(CDialog& d, int id, int i) {
    char buf[512] = {};
    static_cast<CListBox*>(d.GetDlgItem(id))->GetText(i, buf);
    return buf;
  }

  cabinet::HikBlock hik_{};
  plat::test::DialogDriver driver_;
};

// Several lines of 191 at once, as a user picks them with Ctrl.
void Pick(CDialog& d, std::initializer_list<int> lines) {
  auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_SS_SOURCES));
  list->SetSel(-1, FALSE);
  for (int i : lines) list->SetSel(i, TRUE);
}

TEST_F(SougouSelTest, OffersUsedUncombinedRecordsAndKeepsTheChoiceOrder) {
  Rec(0, 1, 9, "新しい総合", 0);    // the new record itself is never offered
  Rec(1, 1, 1, "一", 100);
  Rec(2, 2, 2, "総合", 500);        // a combined one
  Rec(3, 3, 3, "三", 300);          // already taken into another: still offered
  Rec(149, 1, 149, "最後", 1234567);
  CSougouMituSelDlg dlg;
  dlg.m_hik = &hik_;
  driver_.On(IDD_SOUGOUSEL, [&](CDialog& d) {
    ASSERT_EQ(3, Count(d, IDC_SS_SOURCES));
    EXPECT_EQ(CSougouMituSelDlg::LineOf(hik_.rec[1]), Line(d, IDC_SS_SOURCES, 0));
    const std::string line = Line(d, IDC_SS_SOURCES, 1);
    ASSERT_EQ(20u + 50 + 50 + 20 + 10, line.size());
    EXPECT_EQ("A3", line.substr(0, 2));
    EXPECT_EQ("2026/12/13", line.substr(120, 10));
    EXPECT_EQ("300.000000", line.substr(140));
    // 了解 with nothing chosen stays open.
    PressButton(d, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    // 最後 first, then 一 and 三 picked together (taken in list order); then the first
    // chosen removed: the others keep their order. Every document stays offered.
    Pick(d, {2});
    PressButton(d, IDC_SS_ADD);
    Pick(d, {1, 0});
    PressButton(d, IDC_SS_ADD);
    ASSERT_EQ(3, Count(d, IDC_SS_CHOSEN));
    EXPECT_EQ(3, Count(d, IDC_SS_SOURCES));
    EXPECT_EQ(CSougouMituSelDlg::LineOf(hik_.rec[1]), Line(d, IDC_SS_CHOSEN, 1));
    SelectItem(d, IDC_SS_CHOSEN, 0);
    PressButton(d, IDC_SS_REMOVE);
    ASSERT_EQ(2, Count(d, IDC_SS_CHOSEN));
    EXPECT_EQ(CSougouMituSelDlg::LineOf(hik_.rec[1]), Line(d, IDC_SS_CHOSEN, 0));
    EXPECT_EQ(CSougouMituSelDlg::LineOf(hik_.rec[3]), Line(d, IDC_SS_CHOSEN, 1));
    Pick(d, {2});
    PressButton(d, IDC_SS_ADD);
    d.ShowWindow(SW_SHOW);
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, plat::test::RunOutputFolder("varo3-dialogs") + "/123-sougousel.png"));
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  ASSERT_EQ(3u, dlg.m_result.size());
  EXPECT_EQ(1, dlg.m_result[0].mituIdx);
  EXPECT_EQ("件名", dlg.m_result[0].kenmei);
  EXPECT_EQ(100, dlg.m_result[0].amount);
  EXPECT_EQ(3, dlg.m_result[1].mituIdx);
  EXPECT_EQ(149, dlg.m_result[2].mituIdx);
  EXPECT_EQ("最後", dlg.m_result[2].kouji);
  ASSERT_EQ(1u, boxes_.boxes().size());
  EXPECT_EQ("作成する見積/請求書が選択されていません。", boxes_.boxes()[0].text);
  EXPECT_EQ("確認", boxes_.boxes()[0].caption);
}

TEST_F(SougouSelTest, AtMostAHundredAreChosen) {
  for (int i = 1; i <= 110; ++i) Rec(i, 1, i, "工事", i);
  CSougouMituSelDlg dlg;
  dlg.m_hik = &hik_;
  driver_.On(IDD_SOUGOUSEL, [&](CDialog& d) {
    for (int i = 0; i < 99; ++i) {
      Pick(d, {i});
      PressButton(d, IDC_SS_ADD);
    }
    EXPECT_TRUE(boxes_.boxes().empty());
    Pick(d, {100, 101, 102, 103, 104});
    PressButton(d, IDC_SS_ADD);
    EXPECT_EQ(100, Count(d, IDC_SS_CHOSEN)) << "99 and 5 stop at 100";
    EXPECT_EQ(CSougouMituSelDlg::LineOf(hik_.rec[101]), Line(d, IDC_SS_CHOSEN, 99));
    EXPECT_TRUE(boxes_.boxes().empty());
    PressButton(d, IDC_SS_ADD);
    EXPECT_EQ(100, Count(d, IDC_SS_CHOSEN));
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_TRUE(dlg.m_result.empty());
  ASSERT_EQ(1u, boxes_.boxes().size());
  EXPECT_EQ("これ以上設定できません。", boxes_.boxes()[0].text);
  EXPECT_EQ("ｴﾗｰ", boxes_.boxes()[0].caption);
}

// The same document chosen twice stays offered and becomes two rows of the combined
// document, whose total counts it twice.
TEST_F(SougouSelTest, TheLedgersBuilderAsksThroughTheDialog) {
  Rec(1, 1, 4, "一", 100);
  Rec(2, 1, 7, "二", 250);
  Cabinet().hik = hik_;
  // Cancelled: nothing chosen.
  driver_.On(IDD_SOUGOUSEL, [](CDialog& d) { PressButton(d, IDCANCEL); });
  std::vector<int> idx;
  EXPECT_EQ(-1, LedgerSougouBuilder().chooser(idx));
  driver_.On(IDD_SOUGOUSEL, [](CDialog& d) {
    Pick(d, {1});
    PressButton(d, IDC_SS_ADD);
    Pick(d, {0});
    PressButton(d, IDC_SS_ADD);
    PressButton(d, IDC_SS_ADD);
    EXPECT_EQ(2, Count(d, IDC_SS_SOURCES));
    PressButton(d, IDOK);
  });
  EXPECT_EQ(3, LedgerSougouBuilder().chooser(idx));
  EXPECT_EQ((std::vector<int>{7, 4, 4}), idx);
  SougouMituBuilder b;
  b.chooser = [&](std::vector<int>& chosen) {
    chosen = idx;
    return (int)idx.size();
  };
  ASSERT_EQ(3, b.ChooseSources());
  EXPECT_EQ(b.m_src[1].slot, b.m_src[2].slot);
  EXPECT_DOUBLE_EQ(b.m_src[0].amount + b.m_src[1].amount + b.m_src[2].amount, 450);
}

}  // namespace
