// The envelope, postcard, address-label and postal-code dialogs driven as a user drives
// them: the kind refusal, the kinds a printer offers as its own paper, the print offsets
// shown and stored back, one setting for every envelope, the enclosure stamp cut to 40
// bytes, the label columns and the lookup's result in the address edits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fuutoudlgs.h"
#include "fuutouids.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/afxgdi.h"
#include "plat/printers.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/testing/installation.h"
#include "varo4ini.h"
#include "plat/testprinters.h"

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {

// Reads at most 255 bytes of a control's text. The texts compared here are shorter, so a mismatch
// is a real difference and not a cut.
std::string Text(CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}
// The id must belong to a control of this dialog, because the result of GetDlgItem is used
// directly.
bool Enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
bool Checked(CWnd& dlg, int id) { return dlg.IsDlgButtonChecked(id) == BST_CHECKED; }

// Each test queues handlers with driver->On before it calls DoModal. A handler receives the open
// dialog and works its controls. One that returns without closing the dialog makes DoModal end
// with IDCANCEL, which several tests rely on to prove that a press was refused.
class FuutouDialogs : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    boxes = std::make_unique<plat::MessageBoxScript>();
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  // The driver and the message script go first, while the printers and the installation they
  // worked with still exist.
  void TearDown() override {
    driver.reset();
    boxes.reset();
    plat::test::RemoveTestPrinters();
    InstallationTest::TearDown();
  }
  // Joins caption and text with a bar, in the order shown. The whole list is compared, so an
  // unexpected extra box fails the test as well.
  std::vector<std::string> Boxes() {
    std::vector<std::string> t;
    for (const plat::MessageBoxRecord& b : boxes->boxes()) t.push_back(b.caption + "|" + b.text);
    return t;
  }
  std::unique_ptr<plat::MessageBoxScript> boxes;
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(FuutouDialogs, KindIsRequiredAndStored) {
  // The 14 kinds have consecutive control ids, so kind n sits at IDC_FS_KIND1 + n - 1. Kind 0
  // ticks none of them.
  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    for (int k = 0; k < 14; ++k) EXPECT_FALSE(Checked(d, IDC_FS_KIND1 + k));
    PressButton(d, IDOK);       // refused: the dialog stays
    PressButton(d, IDC_FS_POSITION);  // refused as well, no position dialog
  });
  CFuutouShubetuDlg refused;
  refused.m_Kind = 0;
  EXPECT_EQ(IDCANCEL, refused.DoModal());
  EXPECT_EQ((std::vector<std::string>{"封筒種別|封筒種別を選択して下さい。", "封筒種別|封筒種別を選択して下さい。"}), Boxes());
  // A single opened dialog proves that the position button was refused before it could open its
  // own dialog.
  EXPECT_EQ((std::vector<int>{IDD_FUUTOUSHUBETU}), driver->opened());

  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    // The kind number is not the 号 number: the fifth button, kind 5, is labelled 4号.
    EXPECT_EQ("4号    90x205 B5横4つ折り  定形郵便", Text(d, IDC_FS_KIND1 + 4));
    EXPECT_TRUE(Checked(d, IDC_FS_URA));
    // Offset 8 is kind 9, which replaces the kind 3 the dialog opened with.
    SetCheck(d, IDC_FS_KIND1 + 8, BST_CHECKED);
    SetCheck(d, IDC_FS_OMOTE, BST_CHECKED);
    // Both buttons of the side pair are set explicitly, so exactly one is ticked when the position
    // button reads them.
    SetCheck(d, IDC_FS_URA, BST_UNCHECKED);
    PressButton(d, IDC_FS_ADDRESS);
    PressButton(d, IDC_FS_POSITION);
    PressButton(d, IDOK);
  });
  driver->On(IDD_ATESAKI, [&](CDialog& d) {
    EXPECT_EQ("東京都", Text(d, IDC_AT_KEN));
    SetControlText(d, IDC_AT_FAX, "03-0000-0001");
    PressButton(d, IDOK);
  });
  int posPage = 0, posForm = 0;
  // The values are copied out while the position dialog is alive and checked after the outer
  // DoModal. The handler has to be queued beforehand, because the dialog opens from within the
  // kind dialog's handler.
  driver->On(IDD_FUUTOUPOS, [&](CDialog& d) {
    posPage = static_cast<CFuutouPosDlg&>(d).m_PageCode;
    posForm = static_cast<CFuutouPosDlg&>(d).m_Form;
    PressButton(d, IDCANCEL);
  });
  CFuutouShubetuDlg dlg;
  dlg.m_Texts[1] = "東京都";
  dlg.m_Form = 0;
  dlg.m_Side = 2;
  dlg.m_Kind = 3;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(9, dlg.m_Kind);
  EXPECT_EQ(1, dlg.m_Side);
  EXPECT_EQ(26, dlg.m_PageCode);  // the first side of 角3
  // The position dialog gets the kind and side ticked at the moment of the press, not those the
  // caller passed in. For kind 9 on side 1 that is 26, which fits 8 + 2 x 9 in the series 10, 12
  // to 36 for the 14 kinds.
  EXPECT_EQ(26, posPage);
  EXPECT_EQ(0, posForm);
  // Address texts travel through m_Texts in both directions: the edited fax returns in entry 9,
  // and entry 1 comes back unchanged.
  EXPECT_EQ("03-0000-0001", dlg.m_Texts[9]);
  EXPECT_EQ("東京都", dlg.m_Texts[1]);
}

TEST_F(FuutouDialogs, DeviceDependentKindsFollowThePrinter) {
  plat::test::TestPrinterSpec s;
  s.name = "FUUPRN";
  // Sizes are in tenths of a millimetre, so A4 is 2100 by 2970. It is there as a paper that must
  // not enable an envelope kind.
  s.papers = {{DMPAPER_A4, "A4", 2100, 2970}, {73, "長形3号", 1200, 2350}, {300, "長40", 900, 2250}};
  plat::test::AddTestPrinter(s);
  // The printer is stored under slot 2, and the dialog finds it through m_PrinterSlot = 2 below.
  SetPrnDrvIni(2, "FUUPRN,winspool,TEST:");
  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FS_PAPERS));
    ASSERT_EQ(3, list->GetCount());
    CString line;
    list->GetText(1, line);
    // A list row holds the paper number padded to three places, width:length and the printer's own
    // name for the paper.
    EXPECT_STREQ(" 73 1200:2350 長形3号", line.c_str());
    EXPECT_TRUE(Checked(d, IDC_FS_KIND1));
    SetCheck(d, IDC_FS_DEVICE, BST_CHECKED);
    for (int k = 1; k <= 14; ++k) {
      // The two envelope papers leave kinds 3 and 4 enabled. Switching the mode also clears the
      // kind that was ticked, so one has to be chosen again before OK.
      EXPECT_EQ(k == 3 || k == 4, Enabled(d, IDC_FS_KIND1 + k - 1)) << k;
      EXPECT_FALSE(Checked(d, IDC_FS_KIND1 + k - 1)) << k;
    }
    EXPECT_FALSE(Enabled(d, IDC_FS_POSITION));
    SetCheck(d, IDC_FS_DEVICE, BST_UNCHECKED);
    for (int k = 1; k <= 14; ++k) EXPECT_TRUE(Enabled(d, IDC_FS_KIND1 + k - 1)) << k;
    EXPECT_TRUE(Enabled(d, IDC_FS_POSITION));
    SetCheck(d, IDC_FS_DEVICE, BST_CHECKED);
    SetCheck(d, IDC_FS_KIND1 + 2, BST_CHECKED);
    PressButton(d, IDOK);
  });
  CFuutouShubetuDlg dlg;
  dlg.m_PrinterSlot = 2;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(1, dlg.m_DeviceMode);
  EXPECT_EQ(3, dlg.m_Kind);

  // Opening in device mode: only the printer's kinds, none checked.
  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    // The stored kind 1 is not among the printer's papers, so its button opens disabled. The
    // handler presses nothing, hence the IDCANCEL below.
    EXPECT_TRUE(Checked(d, IDC_FS_DEVICE));
    EXPECT_FALSE(Enabled(d, IDC_FS_KIND1));
    EXPECT_TRUE(Enabled(d, IDC_FS_KIND1 + 2));
  });
  CFuutouShubetuDlg again;
  again.m_PrinterSlot = 2;
  again.m_DeviceMode = 1;
  again.m_Kind = 1;
  EXPECT_EQ(IDCANCEL, again.DoModal());
}

TEST_F(FuutouDialogs, StampTextIsCutToFortyBytes) {
  // A kanji takes two bytes here, so the five characters count 10 and the text has 45 bytes, five
  // over the limit.
  const std::string text45 = "見積書在中" + std::string(35, 'x');  // 10 + 35 bytes
  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_FS_ZAICHUU));  // stored default "1,0"
    EXPECT_EQ("見積書在中", Text(d, IDC_FS_ZTEXT));
    SelectItem(d, IDC_FS_ZCHOICE, 5);
    EXPECT_EQ("請求書在中", Text(d, IDC_FS_ZTEXT));
    // The choice must come before the typed text, because choosing an entry overwrites the edit
    // with that entry's wording. The result keeps choice 4 together with a text of the user's own.
    SelectItem(d, IDC_FS_ZCHOICE, 4);
    SetControlText(d, IDC_FS_ZTEXT, text45.c_str());
    PressButton(d, IDOK);
  });
  CFuutouShubetuDlg dlg;
  ASSERT_EQ(IDOK, dlg.DoModal());
  // The warning does not hold the dialog open: OK still succeeds and returns the shortened text.
  EXPECT_EQ((std::vector<std::string>{"警告|文字数が半角40文字を超えています。\n41文字目からは保存されません。"}), Boxes());
  EXPECT_EQ(text45.substr(0, 40), dlg.m_Zaichuu.text);
  EXPECT_EQ(1, dlg.m_Zaichuu.on);
  EXPECT_EQ(4, dlg.m_Zaichuu.choice);
  EXPECT_EQ(0, dlg.m_Zaichuu.frame);
  int on = 0, choice = 0;
  char stored[64] = {};
  // The cut text must also reach the stored settings, not just the dialog's member. The buffer has
  // room for 40 bytes and the terminator.
  GetHistPrnZaichuu(&on, &choice, stored);
  EXPECT_EQ(1, on);
  EXPECT_EQ(4, choice);
  EXPECT_EQ(text45.substr(0, 40), stored);

  // A cut never splits a double-byte character: 39 single bytes and a kanji.
  const std::string odd = std::string(39, 'y') + "在中";
  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    SetControlText(d, IDC_FS_ZTEXT, odd.c_str());
    PressButton(d, IDOK);
  });
  CFuutouShubetuDlg cut;
  ASSERT_EQ(IDOK, cut.DoModal());
  // The text is 39 + 4 = 43 bytes. Byte 40 would be the first half of 在, so the whole character is
  // dropped and 39 bytes remain.
  EXPECT_EQ(std::string(39, 'y'), cut.m_Zaichuu.text);
}

TEST_F(FuutouDialogs, OffsetsShownAndStoredBack) {
  // Offsets count 100 to the centimetre and 10 to the millimetre: -350 is shown as -3 and 5, and
  // 20 as 0 and 2.
  const int stored[2] = {-350, 20};
  SetFuutouMergenIni(1, 14, stored);
  // Type 0 means manual offsets and ticks IDC_FP_MANUAL; type 1, stored further down, means it is
  // unticked.
  SetFuutouMergenTypeIni(1, 14, 0);
  // The stored positions count from zero while the control names count from one: 2 ticks POS3, and
  // 1 ticks INS2 in the next setting.
  SetFuutouMergenPrnPosIni(1, 14, 2);
  SetFuutouMergenInsPosIni(1, 14, 1);
  // The paper size takes neither form nor page code, so all envelopes share it. The values seen
  // here are 1 for B4 and 2 for A3.
  SetFuutouPaperSizeIni(1);
  driver->On(IDD_FUUTOUPOS, [&](CDialog& d) {
    EXPECT_EQ("全ての縦印刷をこの設定にする", Text(d, IDC_FP_ALL));
    EXPECT_EQ("-3", Text(d, IDC_FP_XCM));
    EXPECT_EQ("5", Text(d, IDC_FP_XMM));
    EXPECT_EQ("0", Text(d, IDC_FP_YCM));
    EXPECT_EQ("2", Text(d, IDC_FP_YMM));
    EXPECT_TRUE(Checked(d, IDC_FP_MANUAL));
    EXPECT_TRUE(Enabled(d, IDC_FP_XCM));
    EXPECT_TRUE(Checked(d, IDC_FP_POS3));
    EXPECT_TRUE(Checked(d, IDC_FP_INS2));
    EXPECT_TRUE(Checked(d, IDC_FP_B4));
    EXPECT_FALSE(Checked(d, IDC_FP_INSERT));
    // OK without an edit must store the same numbers again. The sign of the centimetres has to
    // cover the millimetres too: -3 and 5 give -350, not -250.
    PressButton(d, IDOK);
  });
  CFuutouPosDlg dlg;
  dlg.m_Form = 1;
  dlg.m_PageCode = 14;
  ASSERT_EQ(IDOK, dlg.DoModal());
  int xy[2] = {};
  GetFuutouMergenIni(1, 14, xy);
  EXPECT_EQ(-350, xy[0]);
  EXPECT_EQ(20, xy[1]);
  EXPECT_EQ(0, GetFuutouMergenTypeIni(1, 14));
  EXPECT_EQ(2, GetFuutouMergenPrnPosIni(1, 14));
  EXPECT_EQ(1, GetFuutouMergenInsPosIni(1, 14));
  EXPECT_EQ(1, GetFuutouPaperSizeIni());

  // Less than a centimetre to the left keeps its sign; unticking ﾏﾆｭｱﾙ disables the edits.
  driver->On(IDD_FUUTOUPOS, [&](CDialog& d) {
    EXPECT_EQ("全ての横印刷をこの設定にする", Text(d, IDC_FP_ALL));
    // The sign survives only in the text, since -0 as a number is 0. With 5 millimetres it must
    // give -50. The edits are filled before the manual tick goes, as that disables them.
    SetControlText(d, IDC_FP_XCM, "-0");
    SetControlText(d, IDC_FP_XMM, "5");
    SetCheck(d, IDC_FP_MANUAL, BST_UNCHECKED);
    EXPECT_FALSE(Enabled(d, IDC_FP_XCM));
    EXPECT_FALSE(Enabled(d, IDC_FP_YMM_SPIN));
    SetCheck(d, IDC_FP_A3, BST_CHECKED);
    SetCheck(d, IDC_FP_A4, BST_UNCHECKED);
    SetCheck(d, IDC_FP_INSERT, BST_CHECKED);
    PressButton(d, IDOK);
  });
  CFuutouPosDlg yoko;
  yoko.m_Form = 2;
  yoko.m_PageCode = 14;
  ASSERT_EQ(IDOK, yoko.DoModal());
  GetFuutouMergenIni(2, 14, xy);
  // The offset is stored even though manual is off, so it is kept beside type 1.
  EXPECT_EQ(-50, xy[0]);
  EXPECT_EQ(1, GetFuutouMergenTypeIni(2, 14));
  EXPECT_EQ(2, GetFuutouPaperSizeIni());
  EXPECT_EQ(1, GetAddPrnPaperInsert());
  GetFuutouMergenIni(1, 14, xy);
  EXPECT_EQ(-350, xy[0]);  // the portrait setting is its own
}

TEST_F(FuutouDialogs, OneSettingForEveryPortraitEnvelope) {
  driver->On(IDD_FUUTOUPOS, [&](CDialog& d) {
    // The position and insert choices are set before IDC_FP_ALL is pressed, because that button
    // stores what the dialog shows at that moment.
    SetCheck(d, IDC_FP_POS4, BST_CHECKED);
    SetCheck(d, IDC_FP_POS1, BST_UNCHECKED);
    SetCheck(d, IDC_FP_INS3, BST_CHECKED);
    SetCheck(d, IDC_FP_INS1, BST_UNCHECKED);
    PressButton(d, IDC_FP_ALL);
    // Cancelling afterwards proves that IDC_FP_ALL stores at once and does not wait for OK.
    PressButton(d, IDCANCEL);
  });
  CFuutouPosDlg dlg;
  dlg.m_Form = 1;
  dlg.m_PageCode = 20;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  // The dialog was opened for code 20 alone, yet all 14 portrait codes must now hold POS4 as 3 and
  // INS3 as 2. Form 2 must still read 0.
  for (int code = 10; code <= 36; code += 2) {
    EXPECT_EQ(3, GetFuutouMergenPrnPosIni(1, code)) << code;
    EXPECT_EQ(2, GetFuutouMergenInsPosIni(1, code)) << code;
    EXPECT_EQ(0, GetFuutouMergenPrnPosIni(2, code)) << code;
  }
}

TEST_F(FuutouDialogs, NoticeAndPostcardSide) {
  // The tick and m_Show are opposites: ticking IDC_FN_NOMORE returns 0.
  const struct {
    int tick, show;
  } notices[] = {{0, 1}, {1, 0}};
  for (const auto& c : notices) {
    driver->On(IDD_FUUTOUNOTICE, [&](CDialog& d) {
      if (c.tick) SetCheck(d, IDC_FN_NOMORE, BST_CHECKED);
      PressButton(d, IDOK);
    });
    CFuutouNoticeDlg notice;
    ASSERT_EQ(IDOK, notice.DoModal());
    EXPECT_EQ(c.show, notice.m_Show);
  }
  // A radio of 0 means that nothing is ticked. OK is still accepted and gives side 0, the same as
  // choosing IDC_HG_URA.
  const struct {
    int radio, side;
  } sides[] = {{0, 0}, {IDC_HG_OMOTE, 1}, {IDC_HG_URA, 0}};
  for (const auto& c : sides) {
    driver->On(IDD_HAGAKI, [&](CDialog& d) {
      EXPECT_FALSE(Checked(d, IDC_HG_OMOTE));
      EXPECT_FALSE(Checked(d, IDC_HG_URA));
      if (c.radio) SetCheck(d, c.radio, BST_CHECKED);
      PressButton(d, IDOK);
    });
    CHagakiDlg hagaki;
    ASSERT_EQ(IDOK, hagaki.DoModal());
    EXPECT_EQ(c.side, hagaki.m_Side) << c.radio;
  }
}

TEST_F(FuutouDialogs, LabelsOfFourteenAndTwelve) {
  driver->On(IDD_ADRESSSEAL, [&](CDialog& d) {
    EXPECT_EQ("取引先", Text(d, IDC_AT_TORIHIKI));
    EXPECT_EQ("東京都", Text(d, IDC_AT_KEN));
    EXPECT_TRUE(Checked(d, 1042));   // 印刷21 from flag 8
    EXPECT_FALSE(Checked(d, 1035));
    // The button adds ticks to the seven left labels and clears none, so the eighth, ticked
    // beforehand, stays ticked.
    PressButton(d, IDC_AS_LEFTALL);
    SetCheck(d, IDC_AS_ZAICHUU, BST_UNCHECKED);
    EXPECT_FALSE(Enabled(d, IDC_FS_ZCHOICE));
    EXPECT_FALSE(Enabled(d, IDC_FS_ZTEXT));
    PressButton(d, IDOK);
  });
  CAdressSealDlg sheet;
  sheet.m_Texts[1] = "東京都   ";
  sheet.m_Texts[6] = "取引先  ";
  sheet.m_Flags[7] = 1;
  ASSERT_EQ(IDOK, sheet.DoModal());
  // The blanks that pad the incoming texts are dropped, both in the edits and in what the dialog
  // returns.
  EXPECT_EQ("取引先", sheet.m_Texts[6]);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(i < 7 || i == 7 ? 1 : 0, sheet.m_Flags[i]) << i;
  EXPECT_EQ(0, sheet.m_Zaichuu.on);
  EXPECT_EQ("", sheet.m_Zaichuu.text);
  // Starting from 1 makes the 0 that is read back meaningful. This stored 0 is also why the next
  // dialog opens with its stamp unticked.
  int on = 1, choice = 0;
  GetHistPrnZaichuu(&on, &choice, nullptr);
  EXPECT_EQ(0, on);

  driver->On(IDD_ADRESSSEAL12, [&](CDialog& d) {
    EXPECT_FALSE(Checked(d, IDC_AS_ZAICHUU));
    EXPECT_FALSE(Enabled(d, IDC_FS_ZTEXT));
    SetCheck(d, IDC_AS_ZAICHUU, BST_CHECKED);
    EXPECT_TRUE(Enabled(d, IDC_FS_ZTEXT));
    SelectItem(d, IDC_FS_ZCHOICE, 2);
    EXPECT_EQ("納品書在中", Text(d, IDC_FS_ZTEXT));
    PressButton(d, IDC_AS_RIGHTALL);
    EXPECT_TRUE(Checked(d, 1047));
    PressButton(d, IDOK);
  });
  CAdressSeal12Dlg twelve;
  // The flag array has 14 places but this dialog has 12 labels. The odd value 7 shows that the
  // last two are left alone.
  twelve.m_Flags[12] = 7;
  twelve.m_Flags[13] = 7;
  ASSERT_EQ(IDOK, twelve.DoModal());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(i >= 6 ? 1 : 0, twelve.m_Flags[i]) << i;
  EXPECT_EQ(7, twelve.m_Flags[12]);
  EXPECT_EQ(7, twelve.m_Flags[13]);
  EXPECT_EQ(1, twelve.m_Zaichuu.on);
  EXPECT_EQ(1, twelve.m_Zaichuu.frame);
  EXPECT_EQ("納品書在中", twelve.m_Zaichuu.text);
}

TEST_F(FuutouDialogs, PostalLookupFillsTheAddress) {
  // The prefecture is the file name, and the rows give the code, two unused columns, the city and
  // the town. The last row stands for towns not listed and must paste an empty town.
  Put("C:\\ULDRA\\MAIL\\東京都.csv",
      "1000001,x,y,千代田区,千代田\r\n1050011,x,y,港区,芝公園\r\n1050000,x,y,港区,以下に掲載がない場合\r\n");
  const struct {
    int town;
    int paste;
    // The town index counts within 港区, so the 千代田区 row is not in the list and 0 is 芝公園. With paste
    // off, the code is still taken but the address edits keep their text.
    const char *code, *townText;
  } cases[] = {{0, 1, "105-0011", "芝公園"}, {1, 1, "105-0000", ""}, {0, 0, "105-0011", "元の町"}};
  for (const auto& c : cases) {
    std::string post, ken, city, town;
    driver->On(IDD_ATESAKI, [&](CDialog& d) {
      SetControlText(d, IDC_AT_KEN, "東京都港区");
      SetControlText(d, IDC_AT_CITY, "港区");
      SetControlText(d, IDC_AT_TOWN, "元の町");
      // This press returns after the postal-code dialog has closed, so the four reads that follow
      // see its result.
      PressButton(d, IDC_AT_LOOKUP);
      post = Text(d, IDC_AT_POST);
      ken = Text(d, IDC_AT_KEN);
      city = Text(d, IDC_AT_CITY);
      town = Text(d, IDC_AT_TOWN);
      PressButton(d, IDOK);
    });
    driver->On(IDD_YUUBIN, [&](CDialog& d) {
      // The prefecture is taken from the front of 東京都港区. Pasting then replaces the whole edit with
      // 東京都 alone.
      EXPECT_EQ("東京都", Text(d, 197));
      EXPECT_EQ("港区", Text(d, 1055));
      SelectItem(d, 195, c.town);
      if (!c.paste) SetCheck(d, 196, BST_UNCHECKED);
      PressButton(d, IDOK);
    });
    CAtesakiDlg dlg;
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(c.code, post);
    EXPECT_EQ(c.code, dlg.m_Texts[0]);
    EXPECT_EQ(c.paste ? "東京都" : "東京都港区", ken);
    EXPECT_EQ("港区", city);
    EXPECT_EQ(c.townText, town);
  }
  // Its messages carry this program's caption.
  driver->On(IDD_YUUBIN, [&](CDialog& d) {
    // No prefecture or address was given, so both presses are refused with a message and leave the
    // dialog open for the cancel.
    PressButton(d, 201);
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  CYuubinDlg yuubin;
  EXPECT_EQ(IDCANCEL, yuubin.DoModal());
  // The list covers the whole test, so it also shows that the three lookups above raised no
  // message.
  EXPECT_EQ((std::vector<std::string>{"検索|都道府県が指定されていません。", "住所設定|住所が指定されていません。"}), Boxes());
}

}  // namespace
