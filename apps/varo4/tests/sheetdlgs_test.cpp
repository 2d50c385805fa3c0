// The small dialogs of the sheet commands driven as a user would: advance payment,
// accessory row, cost rate, text sizes, symbol group, dwelling units, mark-up and the sort
// conditions; the number display and the progress bar on a recording device.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dlg_nebiki.h"
#include "dlg_roumutanka.h"
#include "dlg_settings.h"
#include "dlg_sort.h"
#include "dlg_tosuu.h"
#include "dlgkingaku.h"
#include "dlgtext.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/keys.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "tirnel3/history.h"
#include "viewfixture.h"

namespace {

using plat::test::PressButton;
using plat::test::SetCheck;
using plat::test::SetControlText;

// Opens each small dialog modally, works its controls from a handler registered under the dialog's
// resource id, and checks the members once DoModal returns. Some dialogs also save a name or a
// choice, and a second dialog in the same test shows what was remembered, so the order of the runs
// matters. When a refused entry keeps a dialog open, the driver finally gives up and DoModal
// returns IDCANCEL. Refusals also show as messages in boxes. The number display and progress bar
// are drawn into a recording device context and judged by the calls it recorded.
class SheetDlgs : public ViewEnv {
 protected:
  plat::test::DialogDriver driver;
};

TEST_F(SheetDlgs, AdvancePaymentKeys) {
  // Option 5 decides how the dialog starts: with 2 it shows the caller's 5000. Ticking 1287 stores
  // 1, and the next dialog then starts at 0.
  SetAuxZeroOption(5, 2);
  char name[50] = "前金";
  CMaekinDlg dlg;
  // The dialog works on the caller's buffer and writes the new name into it on OK, so the buffer
  // must outlive the dialog.
  dlg.m_pName = name;
  dlg.m_amount = "5000";
  std::string shown;
  driver.On(11042, [&](CDialog& d) {
    auto& m = static_cast<CMaekinDlg&>(d);
    EXPECT_EQ(m.m_amount, "5000");
    PressButton(d, 26);   // CE
    // Digit keys are 10 plus the digit, so 19 is 9. Eight digits are the most the amount takes.
    for (int i = 0; i < 8; ++i) PressButton(d, 19);
    EXPECT_EQ(m.m_amount, "99999999");
    PressButton(d, 19);   // a ninth digit is refused
    EXPECT_EQ(m.m_amount, "99999999");
    // Refused like the ninth digit, which makes the second of the two boxes counted below.
    PressButton(d, 20);
    EXPECT_EQ(m.m_amount, "99999999");
    SetControlText(d, 1076, "前受金");
    SetCheck(d, 1287, 1);
    PressButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(name, "前受金");
  EXPECT_EQ(GetAuxZeroOption(5), 1);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "これ以上設定できません。");
  EXPECT_EQ(boxes.boxes()[0].caption, "前金設定");
  // Ticked: starts at 0 whatever the caller passed.
  CMaekinDlg again;
  again.m_pName = name;
  again.m_amount = "5000";
  driver.On(11042, [&](CDialog& d) {
    EXPECT_EQ(static_cast<CMaekinDlg&>(d).m_amount, "0");
    // A zero typed on "0" must leave "0" and not build up "00".
    PressButton(d, 10);
    EXPECT_EQ(static_cast<CMaekinDlg&>(d).m_amount, "0");
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(SheetDlgs, AccessoryRowDialog) {
  CSijizaiSetDlg dlg;
  dlg.m_first = 3;
  dlg.m_last = 7;
  dlg.m_amountText = "1,234";
  dlg.m_qtyText = "12";
  dlg.m_percent = 20;
  dlg.m_mode = 1;
  dlg.m_rounding = 2;
  driver.On(142, [&](CDialog& d) {
    EXPECT_EQ(ItemText(d, 137), "同上付属品");   // empty history
    EXPECT_EQ(ItemText(d, 1078), "設定対象金額");
    EXPECT_EQ(ItemText(d, 134), "1,234");
    EXPECT_EQ(ItemText(d, 1083), "3");
    // The rounding radios run from 4090, so rounding 2 is 4092.
    EXPECT_EQ(d.IsDlgButtonChecked(4092), 1u);
    // Switches from mode 1, the amount, to mode 2, the quantity. Label and value change at once,
    // and the 15 typed afterwards comes back in m_yen.
    PressButton(d, 8106);
    EXPECT_EQ(ItemText(d, 1078), "設定対象数量");
    EXPECT_EQ(ItemText(d, 134), "12");
    SetControlText(d, 1088, "15");
    SetControlText(d, 137, "支持金物");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_mode, 2);
  EXPECT_EQ(dlg.m_yen, 15);
  EXPECT_EQ(dlg.m_rounding, 2);
  EXPECT_EQ(dlg.m_name, "支持金物");
  // The name is offered first next time.
  CSijizaiSetDlg next;
  driver.On(142, [&](CDialog& d) {
    EXPECT_EQ(ItemText(d, 137), "支持金物");
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(next.DoModal(), IDCANCEL);
}

TEST_F(SheetDlgs, CostRateAndTextSizes) {
  struct Case {
    const char* typed;
    // 100 is the highest rate that closes the dialog. 101 brings the message and keeps it open, so
    // DoModal does not return IDOK.
    bool closes;
  } rates[] = {{"100", true}, {"101", false}};
  for (const Case& c : rates) {
    boxes.Clear();
    CGenkaRateDlg dlg;
    dlg.m_rate = 30;
    bool stayed = false;
    driver.On(163, [&](CDialog& d) {
      EXPECT_EQ(ItemText(d, 1000), "30");
      SetControlText(d, 1000, c.typed);
      PressButton(d, IDOK);
      stayed = d.m_hWnd && IsWindowVisible(d.m_hWnd);
    });
    const INT_PTR r = dlg.DoModal();
    EXPECT_EQ(r == IDOK, c.closes) << c.typed;
    if (c.closes) EXPECT_EQ(dlg.m_rate, 100);
    else EXPECT_EQ(boxes.boxes().at(0).text, "100以上の設定はできません。");
  }
  // The values just outside the accepted range of 40 to 100. Each is refused in a field of its own
  // dialog.
  for (const char* bad : {"39", "101"}) {
    CFontSizeDlg dlg;
    driver.On(141, [&](CDialog& d) {
      SetControlText(d, 183, bad);
      PressButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << bad;   // stayed open until the driver gave up
  }
  CFontSizeDlg ok;
  driver.On(141, [&](CDialog& d) {
    // The limits themselves are accepted: 40 comes back in m_scale[0] and 100 in m_scale[6].
    SetControlText(d, 1000, "40");
    SetControlText(d, 185, "100");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(ok.DoModal(), IDOK);
  EXPECT_EQ(ok.m_scale[0], 40);
  EXPECT_EQ(ok.m_scale[6], 100);
}

TEST_F(SheetDlgs, SymbolGroup) {
  CSymbolGroupDlg dlg;
  for (int i = 0; i < 12; ++i) dlg.m_names[i] = "G" + std::to_string(i);
  dlg.m_group = 9;
  driver.On(10001, [&](CDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(1110), 1u);
    EXPECT_EQ(ItemText(d, 1110), "G9");
    // The button ids do not form one run: group 9 is 1110, yet group 11 is 1305 and not 1112.
    PressButton(d, 1305);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_group, 11);
}

TEST_F(SheetDlgs, DwellingUnitsAndMarkup) {
  // Zero, a count over the limit and text that is no number are each refused by button 181, which
  // otherwise closes the dialog.
  for (const char* bad : {"0", "1001", "abc"}) {
    CTosuuDlg dlg;
    dlg.m_name = "戸数";
    dlg.m_count = 1;
    dlg.m_unit = "式";
    driver.On(125, [&](CDialog& d) {
      SetControlText(d, 180, bad);
      PressButton(d, 181);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << bad;
  }
  CTosuuDlg dlg;
  dlg.m_count = 1;
  driver.On(125, [&](CDialog& d) {
    ::SendMessage(d.m_hWnd, WM_VSCROLL, SB_LINEDOWN, (LPARAM)::GetDlgItem(d.m_hWnd, 182));
    // Line down lowers the count, but 1 is the floor, so it stays at 1.
    EXPECT_EQ(ItemText(d, 180), "1");
    ::SendMessage(d.m_hWnd, WM_VSCROLL, SB_LINEUP, (LPARAM)::GetDlgItem(d.m_hWnd, 182));
    // Line up raises the count by one, from 1 to 2.
    EXPECT_EQ(ItemText(d, 180), "2");
    SetControlText(d, 1000, "住戸");
    PressButton(d, 181);
  });
  // The accepting button is 181, and DoModal returns that id instead of IDOK.
  ASSERT_EQ(dlg.DoModal(), 181);
  EXPECT_EQ(dlg.m_count, 2);
  EXPECT_STREQ(dlg.m_name, "住戸");

  CWarikakeDlg w;
  w.m_choice = 1;
  driver.On(155, [&](CDialog& d) {
    // The choice is the radio id less 8105: 1 shows as 8106, and pressing 8108 gives 3.
    EXPECT_EQ(d.IsDlgButtonChecked(8106), 1u);
    EXPECT_EQ(ItemText(d, 1000), "10");
    PressButton(d, 8108);
    SetControlText(d, 1000, "150");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(w.DoModal(), IDOK);
  EXPECT_EQ(w.m_choice, 3);
  EXPECT_EQ(w.m_percent, 150);
  EXPECT_EQ(GetHistNiniWarikake(), 150);
  CWarikakeDlg w2;
  w2.m_choice = 0;
  driver.On(155, [&](CDialog& d) {
    PressButton(d, 8106);
    SetControlText(d, 1000, "7");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(w2.DoModal(), IDOK);
  EXPECT_EQ(w2.m_choice, 1);
  // The 7 entered under choice 1 is not remembered; the history still holds the 150 entered under
  // choice 3.
  EXPECT_EQ(GetHistNiniWarikake(), 150);
}

TEST_F(SheetDlgs, SortConditions) {
  // Seeds the history the dialog starts from. The key is the radio id less 8104, so 2 shows as
  // 8106 and pressing 8107 gives 3.
  SetHistNarabekae(2, 3);
  CSortCondDlg dlg;
  driver.On(137, [&](CDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(8106), 1u);
    EXPECT_EQ(ItemText(d, 108), "3");
    PressButton(d, 8107);
    // A negative count is valid input and must come back with its sign, both in m_prefix and in
    // the history.
    SetControlText(d, 108, "-2");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_key, 3);
  EXPECT_EQ(dlg.m_prefix, -2);
  int key = 0, n = 0;
  GetHistNarabekae(&key, &n);
  EXPECT_EQ(key, 3);
  EXPECT_EQ(n, -2);
}

TEST_F(SheetDlgs, NumberDisplayAndProgressBar) {
  HDC dc = plat::CreateRecordingDC(400, 100);
  RECT r{10, 10, 210, 40};
  DrawKingakuText(dc, r, "1234567");
  auto texts = plat::RecordedCalls(dc, "DrawText");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text, "1,234,567");
  // The format flags are the last recorded argument of DrawText.
  EXPECT_NE(texts.back().args.back() & DT_RIGHT, 0);
  // The font fills the rectangle's height, 40 - 10 = 30. A negative lfHeight asks for character
  // height and a positive one for cell height, so the sign is dropped before comparing.
  EXPECT_EQ(texts.back().font.lfHeight < 0 ? -texts.back().font.lfHeight : texts.back().font.lfHeight, 30);
  // The bar spans x 10 to 210, a width of 200. At 37 percent the last fill ends at 10 + 200 * 37 /
  // 100 = 84, and at 100 percent at 210. At 0 percent there are two fills, the last one ending at
  // the left edge, 10.
  struct Case {
    int percent;
    size_t fills;
    long right;
  } cases[] = {{0, 2, 10}, {37, 1, 84}, {100, 1, 210}};
  for (const Case& c : cases) {
    // The recorder keeps adding calls, so it is emptied for each case or the fill counts would run
    // together.
    plat::ClearRecordedCalls(dc);
    CProgressDlg::DrawPercent(dc, r, c.percent);
    auto fills = plat::RecordedCalls(dc, "FillRect");
    ASSERT_EQ(fills.size(), c.fills) << c.percent;
    EXPECT_EQ(fills.back().args[2], c.right) << c.percent;
  }
  DeleteDC(dc);
}

TEST_F(SheetDlgs, DiscountKeypad) {
  CNebikiDlg dlg;
  dlg.form = 1;
  dlg.rate = 10;
  driver.On(3435, [&](CDialog& d) {
    auto& n = static_cast<CNebikiDlg&>(d);
    EXPECT_EQ(d.IsDlgButtonChecked(1294), 1u);
    // Keys 1, 2, times, 3, equals: 12 * 3 = 36. Working the keypad also moves the choice from the
    // rate, 1294, to the amount, 134, which is why form comes back as 2.
    for (int id : {11, 12, 21, 13, 25}) PressButton(d, id);
    EXPECT_EQ(n.display, "36");
    EXPECT_EQ(d.IsDlgButtonChecked(134), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(1294), 0u);
    SetControlText(d, 1034, "出精値引");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.form, 2);
  EXPECT_EQ(dlg.amount, 36);
  // Twelve digits keep eleven; "000" after ten still gives thirteen.
  CNebikiDlg digits;
  driver.On(3435, [&](CDialog& d) {
    auto& n = static_cast<CNebikiDlg&>(d);
    // The name of last time is first in the list.
    CListBox* list = static_cast<CListBox*>(d.GetDlgItem(1032));
    ASSERT_NE(list, nullptr);
    char first[128] = {};
    list->GetText(0, first);
    EXPECT_STREQ(first, "出精値引");
    for (int i = 0; i < 12; ++i) PressButton(d, 11);
    EXPECT_EQ(n.display, "11111111111");
    PressButton(d, 1181);
    for (int i = 0; i < 10; ++i) PressButton(d, 12);
    PressButton(d, 20);
    EXPECT_EQ(n.display, "2222222222000");
    // Over fifteen characters, and a division by zero: the overflow path.
    for (int i = 0; i < 2; ++i) {
      // The first round works out 2222222222000 * 9999, which has seventeen digits, so it
      // overflows and the display falls back to 0. The second round multiplies that 0 and stays at
      // 0 without a message.
      PressButton(d, 21);
      PressButton(d, 19);
      PressButton(d, 19);
      PressButton(d, 19);
      PressButton(d, 19);
      PressButton(d, 25);
    }
    EXPECT_EQ(n.display, "0");
    // 5 divided by 0. It takes the same path as too many digits and gives the second of the two
    // messages.
    PressButton(d, 15);
    PressButton(d, 23);
    PressButton(d, 10);
    PressButton(d, 25);
    EXPECT_EQ(n.display, "0");
    PressButton(d, IDCANCEL);
  });
  digits.DoModal();
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "桁数がオーバーしました。");
  EXPECT_EQ(boxes.boxes()[1].text, "桁数がオーバーしました。");
  // Rate form: a range drops both optional rows; ignoring subtotals gives form 3.
  struct Case {
    int rangeBox, ignore, form, range;
    size_t boxes;
  } cases[] = {{1, 0, 1, 1, 1}, {0, 1, 3, 0, 0}};
  for (const Case& c : cases) {
    boxes.Clear();
    CNebikiDlg r;
    r.form = 1;
    // Set beforehand so that the range case can show it being dropped to 0 and the other case show
    // it kept.
    r.use1 = 1;
    driver.On(3435, [&](CDialog& d) {
      SetCheck(d, 1096, c.rangeBox);
      SetCheck(d, 1163, c.ignore);
      // These two buttons together lead to the rate of 15 checked below.
      PressButton(d, 8107);
      PressButton(d, 114);
      PressButton(d, IDOK);
    });
    ASSERT_EQ(r.DoModal(), IDOK);
    EXPECT_EQ(r.form, c.form);
    EXPECT_EQ(r.range, c.range);
    EXPECT_EQ(r.rate, 15);
    EXPECT_EQ(r.use1, c.range ? 0 : 1);
    ASSERT_EQ(boxes.boxes().size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes.boxes()[0].text, "範囲指定の設定では、値引名称１,２は設定できません。");
    }
  }
}

TEST_F(SheetDlgs, LabourPriceKeypad) {
  CRoumuTankaDlg dlg;
  dlg.nameKind = 1;
  dlg.hasuu = 2;
  dlg.allKouji = 0;
  dlg.tanni = "人";
  driver.On(106, [&](CDialog& d) {
    auto& r = static_cast<CRoumuTankaDlg&>(d);
    // Adds three zeros even when no figure has been typed, so the display reads "000" and not "0".
    PressButton(d, 1180);
    EXPECT_EQ(r.display, "000");
    PressButton(d, 1181);
    PressButton(d, 1161);
    // Digit keys here are 1160 plus the digit. The 1 and seven zeros make 10,000,000, the last
    // length accepted.
    for (int i = 0; i < 7; ++i) PressButton(d, 1160);
    PressButton(d, 1160);   // 100,000,000 is refused
    EXPECT_EQ(r.display, "10000000");
    // Three more zeros are refused as a whole, leaving the display as it was and giving the second
    // box.
    PressButton(d, 1180);
    EXPECT_EQ(r.display, "10000000");
    // Takes the displayed figure over as tanka and resets the display to "0" for the next one.
    PressButton(d, 111);
    EXPECT_EQ(r.tanka, 10000000);
    EXPECT_EQ(r.display, "0");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, 8105)));
    // The name button's id less 116 is nameKind: 120 is 4, whose name comes from edit 121, and 118
    // further down is 2, with a fixed name.
    PressButton(d, 120);
    SetControlText(d, 121, "技術料");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.nameKind, 4);
  EXPECT_EQ(dlg.name, "技術料");
  EXPECT_EQ(dlg.nameText, "技術料");
  EXPECT_EQ(dlg.hasuu, 2);
  EXPECT_EQ(dlg.tanni, "人");
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "これ以上設定できません。");
  EXPECT_EQ(boxes.boxes()[0].caption, "労務単価");
  // 電工費 takes its own name but still hands back the edit's text.
  CRoumuTankaDlg other;
  other.name = "自由";
  driver.On(106, [&](CDialog& d) {
    PressButton(d, 118);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(other.DoModal(), IDOK);
  EXPECT_EQ(other.nameKind, 2);
  EXPECT_EQ(other.name, "電工費");
  EXPECT_EQ(other.nameText, "自由");
}

// Digits typed on the keyboard go in as the keypad's keys do, except in the name and unit
// edits, where they are text.
TEST_F(SheetDlgs, LabourPriceTypedDigits) {
  CRoumuTankaDlg dlg;
  dlg.tanni = "人";
  driver.On(106, [&](CDialog& d) {
    auto& r = static_cast<CRoumuTankaDlg&>(d);
    // The keyboard reaches the dialog once the window system has activated it.
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      // Activation arrives as a message, so the wait has to pump; otherwise GetActiveWindow could
      // not change while it loops.
      plat::PumpMessages(10);
      return ::GetActiveWindow() == d.m_hWnd;
    }, 20000));
    ::SetFocus(::GetDlgItem(d.m_hWnd, 111));   // the 見積 button
    // Typed keys go to the window with the focus, so a failed SetFocus would make the display
    // checks meaningless.
    ASSERT_EQ(::GetFocus(), ::GetDlgItem(d.m_hWnd, 111));
    // For digits the virtual key code equals the character code, so k[0] serves as the key and k
    // as its text.
    for (const char* k : {"3", "5", "0", "0"}) plat::test::TypeKey(k[0], k);
    EXPECT_EQ(r.display, "3500");
    plat::test::TypeKey('1', "1");
    EXPECT_EQ(r.display, "35001");
    PressButton(d, 1181);                           // CL
    plat::test::TypeKey('2', "2");
    PressButton(d, 111);                            // 見積
    EXPECT_EQ(r.tanka, 2);
    ::SetFocus(::GetDlgItem(d.m_hWnd, 123));        // typed into the unit edit: text
    ASSERT_EQ(::GetFocus(), ::GetDlgItem(d.m_hWnd, 123));
    plat::test::TypeKey('7', "7");
    // Still the "0" left by button 111: the 7 went into the unit edit and not to the keypad.
    EXPECT_EQ(r.display, "0");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.tanka, 2);
  // Looks for the 7 anywhere, since its place beside 人 depends on the caret or selection when the
  // edit got the focus.
  EXPECT_NE(dlg.tanni.find('7'), std::string::npos);
}

// Every dialog as the user sees it, written to the build tree for a look.
TEST_F(SheetDlgs, Screenshots) {
  std::string out;
  // An empty variable counts as unset, and the pictures then go under the temporary folder.
  if (const char* bin = std::getenv("ULDRA_TEST_BIN"); bin && *bin)
    out = (std::filesystem::path(bin).parent_path() / "varo4-shots").string();
  else
    out = (std::filesystem::temp_directory_path() / "varo4-shots").string();
  std::filesystem::create_directories(out);
  // Runs one dialog just long enough to save its picture, then cancels it. Showing, redrawing and
  // pumping come before the save so that the picture holds the painted controls.
  auto shot = [&](CDialog& dlg, int id, const char* name) {
    driver.On(id, [&, name](CDialog& d) {
      d.ShowWindow(SW_SHOW);
      d.RedrawWindow();
      plat::PumpMessages(30);
      EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, out + "/dlg-" + name + ".png")) << name;
      PressButton(d, IDCANCEL);
    });
    dlg.DoModal();
  };
  CSortCondDlg sort;
  shot(sort, 137, "sortcond");
  CNebikiDlg neb;
  shot(neb, 3435, "nebiki");
  CRoumuTankaDlg roumu;
  roumu.tanka = 3500;
  roumu.genka = 2800;
  roumu.display = "0";
  shot(roumu, 106, "roumutanka");
  CTosuuDlg tosuu;
  tosuu.m_name = "戸数";
  tosuu.m_unit = "式";
  shot(tosuu, 125, "tosuu");
  CWarikakeDlg wari;
  shot(wari, 155, "warikake");
  char name[50] = "前金";
  CMaekinDlg mae;
  mae.m_pName = name;
  shot(mae, 11042, "maekin");
  CSijizaiSetDlg sij;
  sij.m_amountText = "1,234";
  shot(sij, 142, "sijizai");
  CGenkaRateDlg rate;
  shot(rate, 163, "genkarate");
  CFontSizeDlg font;
  shot(font, 141, "fontsize");
  CSymbolGroupDlg sym;
  for (int i = 0; i < 12; ++i) sym.m_names[i] = "ｸﾞﾙｰﾌﾟ" + std::to_string(i + 1);
  shot(sym, 10001, "symbolgroup");
  // The progress box is modeless: its window exists as soon as the constructor returns, so it is
  // handled here directly, without DoModal or the driver. DestroyWindow must leave g_pProgressDlg
  // null.
  CProgressDlg* box = new CProgressDlg(nullptr, 127, 123, 125);
  ::SendMessage(box->m_hWnd, WM_SORT_PROGRESS, 0, (LPARAM) "電気材料の並び替えをしています。");
  plat::PumpMessages(30);
  box->SetPercent(37);
  EXPECT_TRUE(plat::test::SaveWindowPng(box->m_hWnd, out + "/dlg-progress.png"));
  box->DestroyWindow();
  EXPECT_EQ(g_pProgressDlg, nullptr);
}

}  // namespace
