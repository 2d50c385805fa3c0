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

TEST_F(SougouSelTest, OffersUsedUncombinedRecordsAndKeepsTheChoiceOrder) {
  Rec(0, 1, 9, "新しい総合", 0);    // the new record itself is never offered
  Rec(1, 1, 1, "一", 100);
  Rec(2, 2, 2, "総合", 500);        // a combined one
  Rec(3, 3, 3, "三", 300);          // already taken into another: still offered
  Rec(149, 1, 149, "最後", 149);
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
    // Chosen: 最後, then 一; 三 chosen and put back.
    SelectItem(d, IDC_SS_SOURCES, 2);
    PressButton(d, IDC_SS_ADD);
    SelectItem(d, IDC_SS_SOURCES, 1);
    PressButton(d, IDC_SS_ADD);
    SelectItem(d, IDC_SS_SOURCES, 0);
    PressButton(d, IDC_SS_ADD);
    ASSERT_EQ(3, Count(d, IDC_SS_CHOSEN));
    EXPECT_EQ(0, Count(d, IDC_SS_SOURCES));
    SelectItem(d, IDC_SS_CHOSEN, 1);
    PressButton(d, IDC_SS_REMOVE);
    EXPECT_EQ(1, Count(d, IDC_SS_SOURCES));
    EXPECT_EQ(CSougouMituSelDlg::LineOf(hik_.rec[3]), Line(d, IDC_SS_SOURCES, 0));
    d.ShowWindow(SW_SHOW);
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, plat::test::RunOutputFolder("varo3-dialogs") + "/123-sougousel.png"));
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  ASSERT_EQ(2u, dlg.m_result.size());
  EXPECT_EQ(149, dlg.m_result[0].mituIdx);
  EXPECT_EQ("最後", dlg.m_result[0].kouji);
  EXPECT_EQ(1, dlg.m_result[1].mituIdx);
  EXPECT_EQ("件名", dlg.m_result[1].kenmei);
  EXPECT_EQ(100, dlg.m_result[1].amount);
  ASSERT_EQ(1u, boxes_.boxes().size());
  EXPECT_EQ("作成する見積/請求書が選択されていません。", boxes_.boxes()[0].text);
  EXPECT_EQ("確認", boxes_.boxes()[0].caption);
}

TEST_F(SougouSelTest, AtMostAHundredAreChosen) {
  for (int i = 1; i <= 101; ++i) Rec(i, 1, i, "工事", i);
  CSougouMituSelDlg dlg;
  dlg.m_hik = &hik_;
  driver_.On(IDD_SOUGOUSEL, [&](CDialog& d) {
    for (int i = 0; i < 101; ++i) {
      SelectItem(d, IDC_SS_SOURCES, 0);
      PressButton(d, IDC_SS_ADD);
    }
    EXPECT_EQ(100, Count(d, IDC_SS_CHOSEN));
    EXPECT_EQ(1, Count(d, IDC_SS_SOURCES));
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_TRUE(dlg.m_result.empty());
  ASSERT_EQ(1u, boxes_.boxes().size());
  EXPECT_EQ("これ以上設定できません。", boxes_.boxes()[0].text);
  EXPECT_EQ("ｴﾗｰ", boxes_.boxes()[0].caption);
}

TEST_F(SougouSelTest, TheLedgersBuilderAsksThroughTheDialog) {
  Rec(1, 1, 4, "一", 100);
  Rec(2, 1, 7, "二", 250);
  Cabinet().hik = hik_;
  // Cancelled: nothing chosen.
  driver_.On(IDD_SOUGOUSEL, [](CDialog& d) { PressButton(d, IDCANCEL); });
  std::vector<int> idx;
  EXPECT_EQ(-1, LedgerSougouBuilder().chooser(idx));
  driver_.On(IDD_SOUGOUSEL, [](CDialog& d) {
    SelectItem(d, IDC_SS_SOURCES, 1);
    PressButton(d, IDC_SS_ADD);
    SelectItem(d, IDC_SS_SOURCES, 0);
    PressButton(d, IDC_SS_ADD);
    PressButton(d, IDOK);
  });
  EXPECT_EQ(2, LedgerSougouBuilder().chooser(idx));
  EXPECT_EQ((std::vector<int>{7, 4}), idx);
}

}  // namespace
