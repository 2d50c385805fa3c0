// The drawing-totals dialogs shared by the programs: the totals table in both forms
// (scrolling, the register button, kinds on 追加する, the ledger form's choices) and the
// drawing-material registration in the cabinet's and the ledger's forms.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "cadzairegdlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "shuukeidlg.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/master.h"
#include "tirnel3/settings.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/smallmst.h"
#include "tirnel3/startup.h"
#include "tirnel3/zairec.h"
#include "trazel3/trazel3.h"

namespace {
using plat::test::DialogDriver;
using plat::test::PressButton;
using plat::test::SelectItem;

// The buffer starts zeroed, so a control that yields no text reads as an empty string. Texts
// longer than 511 bytes would not come back whole.
std::string ItemText(CWnd& dlg, int id) {
  char buf[512] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}
// The cast is unchecked: id must name a list box that exists in the dialog.
int Count(CWnd& d, int id) { return static_cast<CListBox*>(d.GetDlgItem(id))->GetCount(); }

// Makes the full buffer of kShuukeiMax records the dialogs expect, whatever n is. Records from n
// on stay zeroed, so their kind is 0 like an unmatched one; only m_count tells them apart. Names
// and codes carry the index, which lets a test see which record a row shows.
std::unique_ptr<RzfShuukeiRec[]> Records(int n, int kind = 1) {
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  for (int i = 0; i < n; ++i) {
    recs[i].masterKind = kind;
    snprintf(recs[i].name, sizeof recs[i].name, "材料%d", i);
    snprintf(recs[i].cadCode, sizeof recs[i].cadCode, "C%d", i);
    std::strcpy(recs[i].group.name, "電線");
    std::strcpy(recs[i].kind.name, "幹線");
    recs[i].quantity = i + 0.125;
  }
  return recs;
}

// Gives each test its own masters in a temporary place, for trades 1 and 3, with one group (10)
// holding one kind (20). The tests add items with PutItems, drive the dialogs through a
// DialogDriver and read the result back with Items. Messages gather in boxes_ until it is cleared.
class CadLinkDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSystemDrv("C:\\");
    // Two trades get the same masters, so a test can tell whether a dialog wrote to the trade it
    // was given or to the other one.
    for (int trade : {1, 3}) {
      ASSERT_TRUE(plat::MakeDirs((const char*)GetMstDrv(trade, 0)));
      ZaiGroupRec g{};
      g.groupCode = 10;
      std::strcpy(g.name, "照明");
      g.fileNo = 1;
      ASSERT_EQ(1, UpdateZaiMst1(&g, 1, trade, 0));
      ZaiKindRec k{};
      k.kindCode = 20;
      std::strcpy(k.name, "器具");
      ASSERT_EQ(1, UpdateZaiMst2_1(&k, 10, 1, trade, 0));
    }
  }
  // Puts n numbered items into group 10, kind 20 of the trade. Tests call it again to bring the
  // kind back to a known content.
  void PutItems(int n, int trade = 1) {
    std::vector<ZaiItemRec> items(n);
    for (int i = 0; i < n; ++i) {
      items[i].itemNo = i + 1;
      snprintf(items[i].name, sizeof items[i].name, "既存%d", i);
    }
    ASSERT_EQ(1, UpdateZaiMst3(items.data(), 1, 10, 20, n, trade, 0));
  }
  // Reads back the items of the same group and kind. The buffer has room for one more than the 300
  // of a full kind.
  std::vector<ZaiItemRec> Items(int trade = 1) {
    std::vector<ZaiItemRec> items(301);
    int n = GetZaiMst3(items.data(), 1, 10, 20, nullptr, trade, 0);
    // A result of zero or less becomes an empty list, so a deleted item file reads as a kind
    // without items.
    items.resize(n > 0 ? n : 0);
    return items;
  }
  // Compares the whole text with every message recorded since the last Clear, so a loop that
  // doesn't clear boxes_ could be satisfied by an earlier pass.
  bool Told(const char* text) {
    for (auto& b : boxes_.boxes())
      if (b.text == text) return true;
    return false;
  }
  // Picks the first material and the first row of both master lists. SetUp made one group and one
  // kind, so row 0 there can only mean group 10 and kind 20, where Items looks.
  void Choose(CDialog& d) {
    SelectItem(d, 171, 0);
    SelectItem(d, 235, 0);
    SelectItem(d, 166, 0);
  }
  plat::test::TempSuite suite_;
  plat::MessageBoxScript boxes_;
  // The third entry repeats the first one's code under another name: three entries go in, but the
  // dialog lists two, and the first name is the one kept.
  DrawingMaterialEntry entries_[3] = {{"001230000045", "新器具", "FL20", "台"},
                                      {"009990000001", "別器具", "", "個"},
                                      {"001230000045", "新器具の二つ目", "", "台"}};
};

// The table: five rows, page down past the last full page, the register button off when
// everything matched or nothing was counted, and kind 0 turned into 3 on 追加する.
TEST_F(CadLinkDialogs, CabinetTotalsTable) {
  // One run of the dialog: how many records it gets, which one is unmatched, and what the button
  // and scrolling should then do.
  struct Case {
    int count;
    int unmatched;      // index of a kind-0 record, -1 none
    bool registerOn;
    int topAfterPageDown;
  };
  // A page down from the top adds five while records remain beyond the page. With 6 records it
  // goes to 5, not to 1, and leaves a page with a single record; with 5 there is nothing further
  // and the top stays 0.
  const Case cases[] = {{0, -1, false, 0}, {5, -1, false, 0}, {6, 2, true, 5}, {12, 11, true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    auto recs = Records(c.count);
    if (c.unmatched >= 0) recs[c.unmatched].masterKind = 0;
    DialogDriver driver;
    // The handler runs inside DoModal below, while the dialog with template 126 is up. The cast
    // relies on this test opening no other class with that template.
    driver.On(126, [&](CDialog& dd) {
      auto& d = static_cast<CShuukeiInsertDlg&>(dd);
      EXPECT_EQ(ItemText(d, 185), std::to_string(c.count));
      EXPECT_EQ(d.GetDlgItem(238)->IsWindowEnabled() != FALSE, c.registerOn);
      d.OnVScroll(SB_LINEDOWN, 0, nullptr);
      EXPECT_EQ(d.m_top, c.count > 5 ? 1 : 0) << "five or fewer do not scroll";
      // Goes back to the top first, so that the page down is measured from 0 and not from the row
      // the line down reached.
      d.OnVScroll(SB_PAGEUP, 0, nullptr);
      d.OnVScroll(SB_PAGEDOWN, 0, nullptr);
      EXPECT_EQ(d.m_top, c.topAfterPageDown);
      if (c.count == 6) {
        EXPECT_EQ(ItemText(d, 186), "材料5") << "one record left on the page";
        EXPECT_EQ(ItemText(d, 187), "");
        EXPECT_EQ(ItemText(d, 201), "電気ﾕｰｻﾞ材料");
        // With the top at 0 again, the third row shows record 2. Its controls are the third of
        // their columns: 201 + 2 = 203 for the kind and 206 + 2 = 208 for the group, which stays
        // blank without a match.
        d.OnVScroll(SB_PAGEUP, 0, nullptr);
        EXPECT_EQ(ItemText(d, 203), "C2") << "an unmatched record shows its code";
        EXPECT_EQ(ItemText(d, 208), "");
      }
      PressButton(d, 1);
    });
    CShuukeiInsertDlg dlg;
    dlg.m_recs = recs.get();
    dlg.m_count = c.count;
    EXPECT_EQ(IDOK, dlg.DoModal());
    if (c.unmatched >= 0) {
      EXPECT_EQ(recs[c.unmatched].masterKind, 3);
    }
    // With a count of 0 the first record must still have kind 0: the change to 3 covers the
    // counted records and not the rest of the buffer.
    EXPECT_EQ(recs[0].masterKind, c.count ? 1 : 0);
  }
}

// The ledger's form: its own match texts, its two choices and the question before the
// rows are deleted; "No" keeps it open.
TEST_F(CadLinkDialogs, LedgerTotalsChoices) {
  // One record for each text of the ledger's match column: kind 1, kind 24 and the unmatched 0.
  auto recs = Records(3);
  recs[1].masterKind = 24;
  recs[2].masterKind = 0;
  DialogDriver driver;
  driver.On(126, [&](CDialog& dd) {
    auto& d = static_cast<CTanpShuukeiInsertDlg&>(dd);
    EXPECT_TRUE(d.IsDlgButtonChecked(3019));
    // 3022 is checked because m_basis is set to 2 before DoModal; the mode keeps its default 1,
    // hence 3019.
    EXPECT_TRUE(d.IsDlgButtonChecked(3022));
    EXPECT_EQ(ItemText(d, 201), "ﾕｰｻﾞ材料");
    EXPECT_EQ(ItemText(d, 202), "CAD材料");
    EXPECT_EQ(ItemText(d, 203), "該当なし");
    EXPECT_EQ(ItemText(d, 208), "");
    EXPECT_EQ(ItemText(d, 207), "電線");
    EXPECT_TRUE(d.GetDlgItem(3)->IsWindowEnabled());
    // Both radios of each pair are set by hand, so that exactly one is checked when OK reads them.
    plat::test::SetCheck(d, 3019, 0);
    plat::test::SetCheck(d, 3020, 1);
    plat::test::SetCheck(d, 3022, 0);
    plat::test::SetCheck(d, 3021, 1);
    // The answer has to be in place before the press, because the question is asked and answered
    // inside PressButton.
    boxes_.Answer(IDNO);
    PressButton(d, 1);
    EXPECT_TRUE(d.IsWindowVisible()) << "No keeps the dialog";
    boxes_.Answer(IDYES);
    PressButton(d, 1);
  });
  CTanpShuukeiInsertDlg dlg;
  dlg.m_recs = recs.get();
  dlg.m_count = 3;
  dlg.m_basis = 2;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(dlg.m_mode, 2);
  EXPECT_EQ(dlg.m_basis, 1);
  EXPECT_EQ(recs[2].masterKind, 3);
  // One question for each press of OK: the refused one and the accepted one.
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, "既存内容は削除されます。");
}

// Registering from either form runs the registration in that form's template and takes
// the totals again: 160 records are cut to 150 with a message, and now that they match,
// registration is offered no more.
TEST_F(CadLinkDialogs, RegistrationTakesTheTotalsAgain) {
  SetVeskoIni("C:\\CAD\\", 1);
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
  // Both forms run over the same folder and masters, so the second pass has to undo what the first
  // one registered.
  for (int ledger : {0, 1}) {
    SCOPED_TRACE(ledger);
    // Rewriting the kind with a single plain item removes the material registered in the previous
    // pass; otherwise its code would match from the start and the button would be off.
    PutItems(1);
    boxes_.Clear();
    // All 160 lines are alike, yet they are counted as 160 records and not merged, which takes the
    // count over the limit of 150.
    ASSERT_EQ(1, WriteShuukeiFile("C:\\CAD\\", 3, std::vector<ShuukeiLine>(160, {"001230000045", "新器具", "", "台", 1})));
    auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
    // The code table is rebuilt from the reset master before the totals are taken, since the
    // totals look their codes up in it. The check on recs[0] confirms that the code is unknown
    // again.
    MakeCadtable("cad1_1.tbl", 1, 0);
    ASSERT_EQ(160, RzfShuukei(recs.get(), "C:\\CAD\\", 1, 0));
    ASSERT_EQ(recs[0].masterKind, 0);
    DialogDriver driver;
    driver.On(126, [&](CDialog& dd) {
      auto& d = static_cast<CShuukeiTableDlg&>(dd);
      const int button = ledger ? 3 : 238;
      EXPECT_TRUE(d.GetDlgItem(button)->IsWindowEnabled());
      // The registration dialog opens while the totals dialog is still running, so its handler
      // needs a driver of its own, set up before the button is pressed.
      DialogDriver inner;
      inner.On(ledger ? 3476 : 21001, [&](CDialog& z) {
        EXPECT_EQ(Count(z, 171), 1) << "one code, listed once";
        EXPECT_NE(z.GetDlgItem(ledger ? 264 : 160), nullptr) << "the form's own 7 key";
        Choose(z);
        // Button 1 registers and leaves the dialog open; button 2 closes it, and only then does
        // the totals dialog take the totals again.
        PressButton(z, 1);
        PressButton(z, 2);
      });
      PressButton(d, button);
      // The first 160 records were shown uncut; the limit applies to the re-total, which keeps
      // 150.
      EXPECT_EQ(d.m_count, 150);
      EXPECT_EQ(ItemText(d, 185), "150");
      // The stored low byte went from 0 to 1, a user material, because the code is now in the
      // master. With no 0 left, the register button goes off.
      EXPECT_EQ(d.m_matched[0], 1);
      EXPECT_FALSE(d.GetDlgItem(button)->IsWindowEnabled());
      PressButton(d, 2);
    });
    std::unique_ptr<CShuukeiTableDlg> dlg;
    if (ledger) dlg = std::make_unique<CTanpShuukeiInsertDlg>();
    else dlg = std::make_unique<CShuukeiInsertDlg>();
    dlg->m_recs = recs.get();
    dlg->m_count = 160;
    dlg->DoModal();
    EXPECT_TRUE(Told("参照図面材料数が１５０を超えてしまいました。１５０以降を無視します。"));
  }
}

// The cabinet's registration form: its keypad, the positions, a full kind, the table of
// the dialog's own trade and no table when nothing was registered.
TEST_F(CadLinkDialogs, CabinetRegistrationKeypad) {
  DialogDriver driver;
  driver.On(21001, [&](CDialog& dd) {
    auto& d = static_cast<CCadZaiRegDlg&>(dd);
    EXPECT_EQ(Count(d, 171), 2) << "the repeated code is offered once";
    struct Keys {
      std::vector<int> ids;
      const char* pad;
    };
    // Digits are keyed by control id: 165 is 0, 168 to 170 are 1 to 3, 172 is 4, 173 is 5, and 179
    // adds two zeros at once. A leading zero gives way to the next digit, so 0 5 reads "5", but
    // stays before a point, so 0 . reads "0.".
    const Keys keys[] = {{{165, 173}, "5"}, {{165, 180}, "0."}, {{168, 169, 170, 180, 172}, "123.4"},
                         {{160, 175, 177, 179}, "78900"}};
    for (const Keys& k : keys) {
      // Button 176 empties the pad, so each case starts from nothing.
      PressButton(d, 176);
      for (int id : k.ids) PressButton(d, id);
      EXPECT_EQ(d.m_pad, k.pad);
    }
    PressButton(d, 176);
    for (int i = 0; i < 9; ++i) PressButton(d, 168);
    EXPECT_EQ(d.m_pad, "111111111") << "the ninth is taken";
    EXPECT_FALSE(Told("これ以上設定できません。"));
    PressButton(d, 168);
    EXPECT_TRUE(Told("これ以上設定できません。")) << "the tenth is refused";
    EXPECT_EQ(d.m_pad, "111111111");
    SelectItem(d, 171, 0);
    EXPECT_EQ(ItemText(d, 102), "新器具");
    EXPECT_EQ(ItemText(d, 217), "0.000");
    PressButton(d, 176);
    // Keys in 1234.5 and sends it to the sale price, which shows 1234: the pad's fraction is cut
    // there, while a typed 1500.5 is rounded up when it is registered.
    for (int id : {168, 169, 170, 172, 180, 173}) PressButton(d, id);
    PressButton(d, 1000);
    EXPECT_EQ(ItemText(d, 128), "1234");
    // No clear is pressed before these keys: sending the pad to a field has started it afresh.
    // 1.23456 goes in and the labour field keeps three decimals, rounded to 1.235.
    for (int id : {168, 180, 169, 170, 172, 173, 174}) PressButton(d, id);
    PressButton(d, 1006);
    EXPECT_TRUE(d.ReadEdits(true));
    EXPECT_FLOAT_EQ(d.m_labour1[0], 1.235f);
    EXPECT_EQ(ItemText(d, 213), "1.235");
    PressButton(d, 2);
  });
  EXPECT_EQ(0, RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 3));
  // The table's file name begins with the trade, so this looks at the table the run with trade 3
  // would have rebuilt.
  EXPECT_FALSE(plat::FileExists("cad3_1.tbl")) << "no registration, no table";
}

// Two runs: the first registers into the empty kind of trade 3, the second meets a full kind in
// trade 1. The check that trade 1 has no table must come between them.
TEST_F(CadLinkDialogs, CabinetRegistrationWritesTheMaster) {
  // An empty name list: no position message, the item goes first; trade 3's table.
  DialogDriver driver;
  driver.On(21001, [&](CDialog& d) {
    Choose(d);
    EXPECT_EQ(Count(d, 167), 0);
    d.SetDlgItemText(128, "1500.5");
    PressButton(d, 1);
    // The text after << is evaluated only when the check fails, and then there is at least one
    // box, so boxes()[0] exists.
    EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
    // The registered code leaves the list, and the repeated entry with the same code doesn't take
    // its place. The kind list is emptied too, so the next material needs a new choice.
    EXPECT_EQ(Count(d, 171), 1);
    EXPECT_EQ(Count(d, 166), 0);
    PressButton(d, 2);
  });
  EXPECT_EQ(1, RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 3));
  auto items = Items(3);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_STREQ(items[0].name, "新器具");
  EXPECT_STREQ(items[0].subText, "C001230000045");
  // The sub text keeps all twelve digits after a C, while the two numbers lose their leading
  // zeros: 00123 is stored as 123 and 0000045 as 45.
  EXPECT_EQ(items[0].cadCode1, 123);
  EXPECT_EQ(items[0].cadCode2, 45);
  EXPECT_EQ(items[0].itemNo, 1);
  EXPECT_EQ(items[0].salePrices[1], 1501) << "half a yen up";
  EXPECT_TRUE(plat::FileExists("cad3_1.tbl"));
  EXPECT_FALSE(plat::FileExists("cad1_1.tbl"));

  // A full kind refuses and writes nothing.
  PutItems(300);
  driver.On(21001, [&](CDialog& d) {
    Choose(d);
    SelectItem(d, 167, 5);
    PressButton(d, 1);
    EXPECT_TRUE(Told("これ以上登録できません。"));
    PressButton(d, 2);
  });
  EXPECT_EQ(0, RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 1));
  // Still 300 items: the refused material neither was added nor took the place of one at the
  // chosen position.
  EXPECT_EQ(Items().size(), 300u);
}

// Each amount field of the registration takes a number pasted in full width whole, as the
// field shows it; a text that is no number is said, with its field focused, and nothing is
// registered.
TEST_F(CadLinkDialogs, AmountsPastedInFullWidthAreRegisteredAsShown) {
  // Each case names its target by a pointer to member: prices for the arrays of three, labour for
  // the array of four. When both are null the value belongs in laborRate2, which is no array.
  const struct {
    int edit;
    const char* pasted;
    double (ZaiItemRec::*prices)[3];
    float (ZaiItemRec::*labour)[4];
    int index;
    double want;
  } cases[] = {
      {128, "１５００", &ZaiItemRec::salePrices, nullptr, 0, 1500},   // 売価
      {219, "１２００", &ZaiItemRec::costPrices, nullptr, 0, 1200},   // 原価1
      {220, "１１００", &ZaiItemRec::costPrices, nullptr, 1, 1100},   // 原価2
      {221, "１０００", &ZaiItemRec::costPrices, nullptr, 2, 1000},   // 原価3
      {213, "０．２５", nullptr, &ZaiItemRec::laborRates1, 0, 0.25},  // 歩掛1-1
      {214, "１．５", nullptr, &ZaiItemRec::laborRates1, 1, 1.5},     // 歩掛1-2
      {215, "２", nullptr, &ZaiItemRec::laborRates1, 2, 2},           // 歩掛1-3
      {216, "３．１２５", nullptr, &ZaiItemRec::laborRates1, 3, 3.125},  // 歩掛1-4
      {217, "０．７５", nullptr, nullptr, 0, 0.75},                  // 歩掛2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    // Removes trade 3's item file, so the kind is empty for every case and items[0] is what this
    // case registered.
    DeleteFile((std::string((const char*)GetMstDrv(3, 0)) + "zai001-3.mst").c_str());
    boxes_.Clear();
    DialogDriver driver;
    driver.On(21001, [&](CDialog& d) {
      Choose(d);
      // Pasted over the whole field, as a user replaces what it shows.
      ::SendDlgItemMessage(d.m_hWnd, c.edit, EM_SETSEL, 0, -1);
      ::SendDlgItemMessage(d.m_hWnd, c.edit, EM_REPLACESEL, TRUE, (LPARAM)c.pasted);
      PressButton(d, 1);
      EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
      PressButton(d, 2);
    });
    EXPECT_EQ(1, RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 3));
    const auto items = Items(3);
    ASSERT_EQ(items.size(), 1u);
    const ZaiItemRec& it = items[0];
    // Prices are doubles and compared exactly; labour rates are floats and compared with a float's
    // tolerance.
    if (c.prices) EXPECT_EQ((it.*c.prices)[c.index], c.want);
    else if (c.labour) EXPECT_FLOAT_EQ((it.*c.labour)[c.index], (float)c.want);
    else EXPECT_FLOAT_EQ(it.laborRate2, (float)c.want);
  }
  // No number: said, the field focused, nothing registered.
  DeleteFile((std::string((const char*)GetMstDrv(3, 0)) + "zai001-3.mst").c_str());
  boxes_.Clear();
  DialogDriver driver;
  driver.On(21001, [&](CDialog& d) {
    Choose(d);
    ::SendDlgItemMessage(d.m_hWnd, 220, EM_SETSEL, 0, -1);
    ::SendDlgItemMessage(d.m_hWnd, 220, EM_REPLACESEL, TRUE, (LPARAM)"１２Ａ");
    PressButton(d, 1);
    EXPECT_TRUE(Told("数値を入力してください。"));
    EXPECT_EQ(::GetFocus(), d.GetDlgItem(220)->m_hWnd);
    // Both rows are still listed, so the material can be corrected and tried again.
    EXPECT_EQ(Count(d, 171), 2) << "nothing registered";
    PressButton(d, 2);
  });
  EXPECT_EQ(0, RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 3));
  EXPECT_TRUE(Items(3).empty());
}

// An amount no number or no master column can hold is refused before 追加 writes
// anything, with a message that names the field (and the range its columns take); what
// just fits is registered as typed.
TEST_F(CadLinkDialogs, AmountsTheMasterCannotHoldAreRefusedBeforeRegistering) {
  const std::string noNumber = "数値を入力してください。";
  // Two kinds of refusal: 1e400 overflows a double and counts as no number, while 1e15 is a number
  // outside the range and gets the field's own message. Too small is fine: 1e-400 becomes 0. The
  // range applies after rounding, so 99.9996, which would become 100.000, is refused, and so is
  // 99999999.5.
  const struct {
    int edit;
    const char* pasted;
    std::string told;  // empty: registered
    // Read only for accepted cases; refused ones leave it 0.
    int amount;        // ZaiItemAmount the value is read back from
    double want;
  } cases[] = {
      {128, "1e400", noNumber, 0, 0},
      {128, "1e999", noNumber, 0, 0},
      {128, "-1e400", noNumber, 0, 0},
      {217, "-1e999", noNumber, 0, 0},
      {128, "1e15", "売価は -999999999 から 9999999999 までの数値を入力してください。", 0, 0},
      {128, "１５e１４", "売価は -999999999 から 9999999999 までの数値を入力してください。", 0, 0},
      {128, "9999999999", "", kZaiSale3, 9999999999.0},
      {128, "-999999999", "", kZaiSale1, -999999999.0},
      {128, "-1e9", "売価は -999999999 から 9999999999 までの数値を入力してください。", 0, 0},
      {128, "1e-400", "", kZaiSale1, 0},
      {219, "1e10", "原価1は -999999999 から 9999999999 までの数値を入力してください。", 0, 0},
      {220, "１２３４５６７８９", "原価2は -9999999 から 99999999 までの数値を入力してください。", 0, 0},
      {220, "99999999", "", kZaiCost2, 99999999},
      {221, "99999999.5", "原価3は -9999999 から 99999999 までの数値を入力してください。", 0, 0},
      {213, "１００", "歩掛1-1は -9.999 から 99.999 までの数値を入力してください。", 0, 0},
      {214, "99.9996", "歩掛1-2は -9.999 から 99.999 までの数値を入力してください。", 0, 0},
      {215, "-10", "歩掛1-3は -9.999 から 99.999 までの数値を入力してください。", 0, 0},
      {216, "99.999", "", kZaiLabour1_4, 99.999},
      {217, "1e15", "歩掛2は -9.999 から 99.999 までの数値を入力してください。", 0, 0},
      {217, "-9.999", "", kZaiLabour2, -9.999},
  };
  for (const auto& c : cases) {
    // The typed text is part of the trace because several cases share one field.
    SCOPED_TRACE(std::to_string(c.edit) + " " + c.pasted);
    DeleteFile((std::string((const char*)GetMstDrv(3, 0)) + "zai001-3.mst").c_str());
    boxes_.Clear();
    DialogDriver driver;
    driver.On(21001, [&](CDialog& d) {
      Choose(d);
      ::SendDlgItemMessage(d.m_hWnd, c.edit, EM_SETSEL, 0, -1);
      ::SendDlgItemMessage(d.m_hWnd, c.edit, EM_REPLACESEL, TRUE, (LPARAM)c.pasted);
      PressButton(d, 1);
      if (c.told.empty()) {
        EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes()[0].text;
      } else {
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        EXPECT_EQ(boxes_.boxes()[0].text, c.told);
        EXPECT_EQ(::GetFocus(), d.GetDlgItem(c.edit)->m_hWnd);
        EXPECT_EQ(Count(d, 171), 2) << "nothing registered";
      }
      PressButton(d, 2);
    });
    // The dialog returns the number of materials registered, so an accepted amount gives 1 and a
    // refused one 0.
    EXPECT_EQ(c.told.empty() ? 1 : 0, RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 3));
    const auto items = Items(3);
    if (!c.told.empty()) {
      EXPECT_TRUE(items.empty());
      continue;
    }
    ASSERT_EQ(items.size(), 1u);
    const ZaiItemRec& it = items[0];
    // Sale prices are found by their distance from kZaiSale1. An accepted case for an amount not
    // listed here ends in the default and fails, so a new one needs its own branch.
    switch (c.amount) {
      case kZaiSale1: case kZaiSale3: EXPECT_EQ(it.salePrices[c.amount - kZaiSale1], c.want); break;
      case kZaiCost2: EXPECT_EQ(it.costPrices[1], c.want); break;
      case kZaiLabour1_4: EXPECT_FLOAT_EQ(it.laborRates1[3], (float)c.want); break;
      case kZaiLabour2: EXPECT_FLOAT_EQ(it.laborRate2, (float)c.want); break;
      default: ADD_FAILURE();
    }
  }
}

// A names master that cannot be written: the registration says so, the material stays in
// the list with its typed name and price, nothing counts as registered and no table is
// rebuilt.
TEST_F(CadLinkDialogs, RegistrationThatCannotWriteKeepsTheRow) {
  PutItems(2, 3);
  DialogDriver driver;
  // Records that the fault was really met; without it a run that never reached the rename could
  // not be told from one that handled its failure.
  bool fired = false;
  driver.On(21001, [&](CDialog& d) {
    Choose(d);
    SelectItem(d, 167, 1);
    d.SetDlgItemText(102, "打った名前");
    d.SetDlgItemText(128, "2500");
    {
      // The first rename fails with EACCES, and only within this block, so closing the dialog and
      // reading the master afterwards work normally. Fired is asked before the fault goes out of
      // scope.
      plat::test::FileFault fault(plat::test::FileStep::Rename, 1, EACCES);
      PressButton(d, 1);
      fired = fault.Fired();
    }
    EXPECT_TRUE(Told("材料名称ﾏｽﾀに書き込めませんでした。\n登録されていません。"));
    EXPECT_EQ(Count(d, 171), 2);
    EXPECT_EQ(ItemText(d, 102), "打った名前");
    EXPECT_EQ(ItemText(d, 128), "2500");
    // The item list still has the two old names; the new one was not slipped in before the write
    // failed.
    EXPECT_EQ(Count(d, 167), 2);
    PressButton(d, 2);
  });
  EXPECT_EQ(0, RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 3));
  EXPECT_TRUE(fired);
  EXPECT_EQ(Items(3).size(), 2u);
  EXPECT_FALSE(plat::FileExists("cad3_1.tbl"));
}

// The unit grid reaches the last of the 50 unit slots.
TEST_F(CadLinkDialogs, UnitGridReachesEveryUnit) {
  char units[TANNI_MAX][TANNI_SLOT] = {};
  for (int i = 0; i < 60; ++i) snprintf(units[i], TANNI_SLOT, "u%d", i);
  ASSERT_EQ(1, UpdateTanniMst(units, 60, 1));
  DialogDriver driver;
  driver.On(21001, [&](CDialog& dd) {
    auto& d = static_cast<CCadZaiRegDlg&>(dd);
    // More steps than there are rows, to reach the stop. The grid shows nine units in three rows
    // of three; 50 units fill 17 rows, so the last top row is 17 - 3 = 14.
    for (int i = 0; i < 20; ++i) d.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(d.m_unitTop, 14);
    // Row 14 begins with unit 14 x 3 = 42, so the eighth cell holds unit 49 and the ninth would be
    // unit 50.
    EXPECT_EQ(ItemText(d, 1011 + 7), "u49");
    EXPECT_EQ(ItemText(d, 1011 + 8), "") << "slot 50 is past the table";
    // Presses the blank ninth cell first, then the eighth: the unit field must end up with u49.
    PressButton(d, 1019);
    PressButton(d, 1018);
    EXPECT_EQ(ItemText(d, 105), "u49");
    PressButton(d, 2);
  });
  RunCadZaiRegDlg(kCadZaiRegCabinet, entries_, 3, 1);
}
}  // namespace

namespace {
// Pictures of the dialogs in each form, for a look.
TEST_F(CadLinkDialogs, Screenshots) {
  const std::string out = plat::test::RunOutputFolder("cadlink-dialogs");
  // Shows and repaints the dialog and lets waiting messages run before saving, so that the picture
  // holds the painted window.
  auto shot = [&](CDialog& d, const char* name) {
    d.ShowWindow(SW_SHOW);
    d.RedrawWindow();
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, out + "/" + name + ".png")) << name;
  };
  // Seven records make the table scroll, and the first page holds a matched, an unmatched and a
  // kind 24 record, so each match text is in the picture.
  auto recs = Records(7);
  recs[2].masterKind = 0;
  recs[3].masterKind = 24;
  DialogDriver driver;
  driver.On(126, [&](CDialog& d) {
    shot(d, "126-cabinet");
    PressButton(d, 2);
  });
  CShuukeiInsertDlg cabinet;
  cabinet.m_recs = recs.get();
  cabinet.m_count = 7;
  cabinet.DoModal();
  // Both forms use template id 126, so the handler is set again to save the second picture under
  // its own name.
  driver.On(126, [&](CDialog& d) {
    shot(d, "126-ledger");
    PressButton(d, 2);
  });
  CTanpShuukeiInsertDlg ledger;
  ledger.m_recs = recs.get();
  ledger.m_count = 7;
  ledger.DoModal();
  // Gives the kind some items, so the list of positions is not empty in the pictures.
  PutItems(3);
  for (const CadZaiRegForm* form : {&kCadZaiRegCabinet, &kCadZaiRegLedger}) {
    driver.On(form->templateId, [&](CDialog& d) {
      Choose(d);
      // Fills the pad through the dialog's own method, because the two forms have different ids
      // for some keys, such as the 7.
      for (const char* k : {"1", "2", "5", "0", "0"}) static_cast<CCadZaiRegDlg&>(d).PressPad(k);
      shot(d, form == &kCadZaiRegCabinet ? "21001-cabinet" : "3476-ledger");
      PressButton(d, 2);
    });
    RunCadZaiRegDlg(*form, entries_, 3, 1);
  }
}
}  // namespace
