// The CAD link's dialogs: totals insertion 126 (rows, paging, unmatched materials) and the
// drawing choice 21002 (paper codes, slot clicks, 編集 from a template, trade buttons).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dlg_cadzaireg.h"
#include "dlg_rzfselect.h"
#include "dlg_rzfshuukei.h"
#include "dlgtext.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/bitmap.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/master.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "trazel3/trazel3.h"

namespace {
using plat::test::DialogDriver;
using plat::test::PressButton;

// The array has kShuukeiMax entries whatever n is, and make_unique zeroes it, so the entries past
// n are blank. A caller must pass n itself as the dialog's count, because the array does not carry
// it.
std::unique_ptr<RzfShuukeiRec[]> Records(int n, int kind = 1) {
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  for (int i = 0; i < n; ++i) {
    recs[i].masterKind = kind;
    snprintf(recs[i].name, sizeof recs[i].name, "材料%d", i);
    snprintf(recs[i].cadCode, sizeof recs[i].cadCode, "C%d", i);
    std::strcpy(recs[i].group.name, "電線");
    std::strcpy(recs[i].kind.name, "幹線");
    // Record 0 gets 0.125, which a double holds exactly; the totals dialog shows it with two
    // decimals as 0.13.
    recs[i].quantity = i + 0.125;
  }
  return recs;
}

class CadDialogs : public ::testing::Test {
 protected:
  plat::test::TempSuite suite_;
  plat::MessageBoxScript boxes_;
};

// The dialog shows five records at a time, and each column has five consecutive ids: names from
// 186, quantities from 196, kinds or codes from 201, groups from 206. A record's control is the
// column's first id plus its index minus m_top, so with m_top 0 record 3 has its code in 204 and
// its group in 209.
TEST_F(CadDialogs, TotalsRowsPageByFiveAndShowUnmatchedCodes) {
  auto recs = Records(12);
  recs[3].masterKind = 0;
  recs[4].masterKind = 7;   // a kind without a text of its own
  DialogDriver driver;
  driver.On(126, [&](CDialog& dd) {
    auto& d = static_cast<CRzfShuukeiDlg&>(dd);
    EXPECT_EQ(ItemText(d, 185), "12");
    EXPECT_EQ(ItemText(d, 186), "材料0");
    EXPECT_EQ(ItemText(d, 196), "0.13");
    EXPECT_EQ(ItemText(d, 201), "電気ﾕｰｻﾞ材料");
    EXPECT_EQ(ItemText(d, 204), "C3");
    EXPECT_EQ(ItemText(d, 209), "");
    EXPECT_EQ(ItemText(d, 214), "");
    EXPECT_EQ(ItemText(d, 205), "") << "another kind shows no group text";
    EXPECT_EQ(ItemText(d, 210), "電線");
    // Record 3, with masterKind 0, is what enables registration here; the next test has no such
    // record and finds the button disabled.
    EXPECT_TRUE(d.GetDlgItem(1298)->IsWindowEnabled());
    d.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(d.m_top, 5);
    EXPECT_EQ(ItemText(d, 186), "材料5");
    d.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    // From 10 another page would start at 15, past the 12 records, so the next page down leaves
    // m_top at 10. Records 10 and 11 fill the first two rows, and row 2 (188, 203) is blank.
    EXPECT_EQ(d.m_top, 10);
    EXPECT_EQ(ItemText(d, 187), "材料11");
    EXPECT_EQ(ItemText(d, 188), "");
    EXPECT_EQ(ItemText(d, 203), "") << "rows past the count are empty";
    d.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(d.m_top, 10);
    d.OnVScroll(SB_PAGEUP, 0, nullptr);
    EXPECT_EQ(d.m_top, 5);
    d.OnVScroll(SB_PAGEUP, 0, nullptr);
    EXPECT_EQ(d.m_top, 0);
    // One line down makes m_top 1, so record 3 moves from row 3 to row 2 and its code from 204 to
    // 203.
    d.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(ItemText(d, 203), "C3") << "the unmatched record shows its code wherever it scrolls to";
    plat::test::SetCheck(d, 1118, 1);
    PressButton(d, 1);
  });
  CRzfShuukeiDlg dlg;
  // The dialog gets a bare pointer and the test keeps ownership, so recs has to outlive DoModal.
  // The handler registered with the driver runs inside DoModal, which is why it is set up first.
  dlg.m_recs = recs.get();
  dlg.m_count = 12;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(dlg.m_deleteFirst, 1);
}

TEST_F(CadDialogs, FewRecordsAllMatchedDisableRegistration) {
  auto recs = Records(3);
  DialogDriver driver;
  driver.On(126, [&](CDialog& dd) {
    auto& d = static_cast<CRzfShuukeiDlg&>(dd);
    EXPECT_FALSE(d.GetDlgItem(1298)->IsWindowEnabled());
    // Three records fit in the five rows, so there is nothing to scroll to and m_top stays 0. Rows
    // 3 and 4 (189, 190) are blank.
    d.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(d.m_top, 0);
    EXPECT_EQ(ItemText(d, 189), "");
    EXPECT_EQ(ItemText(d, 190), "");
    PressButton(d, 2);
  });
  CRzfShuukeiDlg dlg;
  dlg.m_recs = recs.get();
  dlg.m_count = 3;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(dlg.m_deleteFirst, 0);
}

// The code is read by hex digits: 0x8000 means upright, the second digit from the right is the
// series (1 for A, 2 for B), and the last digit plus one is the size code. 0x8023 thus gives
// orientation 2, series 2, size 4 and the name B縦3. The file name uses the digit itself, not the
// size code. Size digit 6 and series digit 3 fall back to A横0; decimal 22 is 0x16 again.
TEST(CadPaper, CodesGiveSeriesOrientationAndSize) {
  struct Case {
    int code, series, orientation, size;
    const char* name;
  } cases[] = {{0x0010, 1, 1, 1, "A横0.tcf"}, {0x0013, 1, 1, 4, "A横3.tcf"}, {0x0025, 2, 1, 6, "B横5.tcf"},
               {0x8012, 1, 2, 3, "A縦2.tcf"}, {0x8023, 2, 2, 4, "B縦3.tcf"}, {0x0016, 1, 1, 1, "A横0.tcf"},
               {22, 1, 1, 1, "A横0.tcf"},     {0x0030, 1, 1, 1, "A横0.tcf"}};
  for (const Case& c : cases) {
    DrawingSlot s;
    PaperCodeToSlot(c.code, &s);
    EXPECT_EQ(s.series, c.series) << c.code;
    EXPECT_EQ(s.orientation, c.orientation) << c.code;
    EXPECT_EQ(s.sizeCode, c.size) << c.code;
    EXPECT_EQ(TemplateNameOf(s, "tcf"), c.name) << c.code;
  }
}

// A drawing with paper code and texts, by the drawing writer.
void SaveDrawing(const std::string& path, int paperCode, const char* title) {
  auto h = std::make_unique<QorvDbHandle>();
  ASSERT_TRUE(QorvCreateDB(h.get()));
  // The pointer leads into the open database, so values written through it are what the save below
  // stores. It can be asked for once QorvCreateDB has succeeded, and must not be used after
  // QorvDeleteDB.
  QorvDbInfo* info = QorvGetDbInfoPtr(0, h.get());
  info->paperCode = (int16_t)paperCode;
  info->paperWidth = 420, info->paperHeight = 297, info->scale = 1;
  // text1[3] is the title the drawing choice shows in field 1000, and text8[4] the author it shows
  // in 180.
  std::strcpy(info->text1[3], title);
  std::strcpy(info->text8[4], "作成者");
  for (int i = 0; i < 4; ++i) {   // a frame and a diagonal, for the preview
    QorvElement l{};
    qorv_rec::SetKind(l, QORV_LINE);
    qorv_rec::SetI16(l, QE_COLOR, 1);
    const double x[5] = {-150, 150, 150, -150, -150}, y[5] = {-100, -100, 100, 100, -100};
    qorv_rec::SetF64(l, QE_X1, x[i]);
    qorv_rec::SetF64(l, QE_Y1, y[i]);
    qorv_rec::SetF64(l, QE_X2, i == 3 ? 150 : x[i + 1]);
    qorv_rec::SetF64(l, QE_Y2, i == 3 ? 100 : y[i + 1]);
    QorvAppendElement(&l, h.get());
  }
  // The folder is everything before the last backslash: C:\DATA\E1-2.rzf gives C:\DATA. Making it
  // here lets a test save into a folder it has not made, such as C:\template. The path must
  // contain a backslash.
  const size_t slash = path.rfind('\\');
  ASSERT_TRUE(plat::MakeDirs(path.substr(0, slash)));
  int32_t status = 0;
  ASSERT_EQ(1, QorvSaveFileOfRZX(path.c_str(), h.get(), &status));
  QorvDeleteDB(h.get());
}

// Slot i stands for the file numbered i + 1, so these three drawings fill slots 1, 2 and 4, while
// slots 0 and 3 have no file. Their paper codes differ, so the paper buttons and the template name
// depend on which slot is in focus.
class ChoiceDialog : public CadDialogs {
 protected:
  void SetUp() override {
    CadDialogs::SetUp();
    ASSERT_TRUE(plat::MakeDirs("C:\\DATA"));
    SaveDrawing("C:\\DATA\\E1-2.rzf", 0x8023, "二階平面図");
    SaveDrawing("C:\\DATA\\E1-3.rzf", 0x0012, "三階");
    SaveDrawing("C:\\DATA\\E1-5.rzf", 0x0010, "五");
  }
  // The fixture owns the dialog, so a test can still read m_paths after DoModal returns. Another
  // call deletes the earlier dialog and leaves its pointer dangling.
  CRzfSelectDlg* Make() {
    auto* d = new CRzfSelectDlg;
    d->m_stem = "C:\\DATA\\E1";
    d->m_cadFolder = "C:\\CAD\\";
    dlg_.reset(d);
    return d;
  }
  std::unique_ptr<CRzfSelectDlg> dlg_;
};

TEST_F(ChoiceDialog, ClicksChooseExistingDrawingsAndShowTheFocus) {
  DialogDriver driver;
  driver.On(21002, [&](CDialog& dd) {
    auto& d = static_cast<CRzfSelectDlg&>(dd);
    EXPECT_EQ(d.m_slots[1].title, "二階平面図");
    for (int id : {1062, 1063, 1066, 1067, 1068})
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id << ": its trade is not switched on";
    EXPECT_FALSE(d.GetDlgItem(1000)->IsWindowEnabled()) << "the display fields only show";
    // 取消 carries the cancel picture (bitmap 173, 16 x 16).
    HBITMAP cancel = static_cast<CButton*>(d.GetDlgItem(IDCANCEL))->GetBitmap();
    ASSERT_NE(nullptr, cancel);
    BITMAP bm{};
    ASSERT_NE(0, GetObject(cancel, sizeof bm, &bm));
    EXPECT_EQ(16, bm.bmWidth);
    EXPECT_EQ(16, bm.bmHeight);
    // The second argument is 0 for a plain click and 1 for one that adds or removes a slot while
    // keeping the others. Slot 1 has paper code 0x8023, that is B, upright, size digit 3, and the
    // three checked buttons show it.
    d.OnSlotButton(1, 0);
    EXPECT_TRUE(d.IsDlgButtonChecked(8106));
    EXPECT_TRUE(d.IsDlgButtonChecked(8108));
    EXPECT_TRUE(d.IsDlgButtonChecked(8112)) << "size digit 3";
    EXPECT_EQ(ItemText(d, 1000), "二階平面図");
    EXPECT_EQ(ItemText(d, 180), "作成者");
    // Slots 1, 2 and 4 are now chosen, and the preview follows the slot added last, 4, which is
    // E1-5.
    d.OnSlotButton(2, 1);
    d.OnSlotButton(4, 1);
    EXPECT_EQ(d.m_previewPath, "C:\\DATA\\E1-5.rzf");
    d.OnSlotButton(0, 1);
    EXPECT_EQ(d.m_slots[0].chosen, 0) << "a missing drawing is never chosen";
    // A second adding click takes slot 2 out again. Slots 1 and 4 remain, and the focus moves to
    // the lower one, not back to the slot clicked before.
    d.OnSlotButton(2, 1);
    EXPECT_EQ(d.m_slots[2].chosen, 0);
    EXPECT_EQ(d.m_previewPath, "C:\\DATA\\E1-2.rzf") << "the focus goes to the first chosen";
    d.OnSlotButton(3, 0);   // E1-4 does not exist
    d.OnSlotButton(2, 0);
    EXPECT_EQ(d.m_slots[1].chosen + d.m_slots[4].chosen, 0) << "a plain click keeps one";
    // A plain click on the single chosen slot unchooses it, which empties the preview and the text
    // fields. 編集 then has nothing to open: it shows the message and the dialog stays up for the
    // next clicks.
    d.OnSlotButton(2, 0);
    EXPECT_EQ(d.m_previewPath, "");
    EXPECT_EQ(ItemText(d, 1000), "");
    EXPECT_TRUE(d.IsDlgButtonChecked(8105));
    PressButton(d, 1);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, "編集する図面ﾌｧｲﾙの指定がありません。");
    d.OnSlotButton(2, 0);
    d.OnSlotButton(6, 1);   // nothing there: stays unchosen
    PressButton(d, 1);
  });
  CRzfSelectDlg* d = Make();
  ASSERT_EQ(IDOK, d->DoModal());
  // The paths are kept by slot and not packed together, so the one chosen drawing stays at index 2
  // and the other 24 entries are empty.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(d->m_paths[i], i == 2 ? "C:\\DATA\\E1-3.rzf" : "") << i;
}

TEST_F(ChoiceDialog, EditOfAMissingDrawingMakesItFromItsTemplate) {
  // The template name comes from the slot's paper code: 0x0012 is A, lying, size digit 2, hence
  // A横2. The template's title is empty, so the title found at the end must be the one typed in the
  // dialog.
  SaveDrawing("C:\\template\\A横2.rzf", 0x0012, "");
  DialogDriver driver;
  driver.On(21002, [&](CDialog& dd) {
    auto& d = static_cast<CRzfSelectDlg&>(dd);
    d.OnSlotButton(2, 0);
    EXPECT_EQ(d.m_slots[2].chosen, 1);
    // The file has to go after the click, because a slot without a file cannot be chosen.
    ASSERT_TRUE(DeleteFile("C:\\DATA\\E1-3.rzf"));   // gone while the dialog is open
    d.SetDlgItemText(1000, "新しい図面");
    PressButton(d, 1);
  });
  CRzfSelectDlg* d = Make();
  ASSERT_EQ(IDOK, d->DoModal());
  EXPECT_EQ(d->m_paths[2], "C:\\DATA\\E1-3.rzf");
  QorvDbHandle h{};
  // The new drawing is read back from disk through a fresh handle, so the check covers what 編集
  // saved and not what the dialog still holds in memory.
  ASSERT_TRUE(QorvCreateDB(&h));
  int32_t status = 0;
  ASSERT_EQ(1, QorvLoadInfoOfRZX("C:\\DATA\\E1-3.rzf", &h, &status));
  auto info = std::make_unique<QorvDbInfo>();
  QorvGetDBInfo(info.get(), &h);
  EXPECT_STREQ(info->text1[3], "新しい図面");
  EXPECT_STREQ(info->text8[4], "作成者") << "the author edit still showed the drawing in focus";
  QorvDeleteDB(&h);
}

TEST_F(ChoiceDialog, MissingTemplateUnchoosesTheDrawing) {
  DialogDriver driver;
  driver.On(21002, [&](CDialog& dd) {
    auto& d = static_cast<CRzfSelectDlg&>(dd);
    d.OnSlotButton(2, 0);
    // This test saves no template, so 編集 can neither open the drawing nor make it. The first box
    // names the missing template; the slot is then unchosen, and the second box says that no
    // drawing is given.
    ASSERT_TRUE(DeleteFile("C:\\DATA\\E1-3.rzf"));
    PressButton(d, 1);
  });
  CRzfSelectDlg* d = Make();
  EXPECT_NE(IDOK, d->DoModal()) << "nothing left to edit";
  // The count is asserted first because the lines below index the first two boxes.
  ASSERT_GE(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, "template\\A横2.rzf");
  EXPECT_EQ(boxes_.boxes()[0].caption, "deb");
  EXPECT_EQ(boxes_.boxes()[1].text, "編集する図面ﾌｧｲﾙの指定がありません。");
}

TEST(CadZaiReg, RepeatedCodesKeepTheirFirstEntry) {
  std::vector<DrawingMaterialEntry> e = {{"X", "x1", "", ""}, {"Y", "y", "", ""}, {"*", "star", "", ""},
                                         {"X", "x2", "", ""}};
  // The list is shortened in place and keeps its order. Of the four entries the second X goes
  // because its code is already there, and the one with code * goes as well, leaving x1 and y.
  DropRepeatedCadCodes(&e);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].name, "x1");
  EXPECT_EQ(e[1].name, "y");
}

// The material master starts with group 10 and, under it, kind 20 with no items. Tests add items
// with PutItems and read them back with Items; both use the same group and kind, so the codes here
// and there must agree.
class ZaiRegDialog : public CadDialogs {
 protected:
  void SetUp() override {
    CadDialogs::SetUp();
    // The system drive is set before the master folder is asked for and made.
    SetSystemDrv("C:\\");
    ASSERT_TRUE(plat::MakeDirs((const char*)GetMstDrv(1, 0)));
    ZaiGroupRec g{};
    g.groupCode = 10;
    std::strcpy(g.name, "照明");
    g.fileNo = 1;
    ASSERT_EQ(1, UpdateZaiMst1(&g, 1, 1, 0));
    ZaiKindRec k{};
    k.kindCode = 20;
    std::strcpy(k.name, "器具");
    ASSERT_EQ(1, UpdateZaiMst2_1(&k, 10, 1, 1, 0));
  }
  void PutItems(int n) {
    std::vector<ZaiItemRec> items(n);
    for (int i = 0; i < n; ++i) {
      items[i].itemNo = i + 1;
      snprintf(items[i].name, sizeof items[i].name, "既存%d", i);
      std::strcpy(items[i].unit, "台");
    }
    ASSERT_EQ(1, UpdateZaiMst3(items.data(), 1, 10, 20, n, 1, 0));
  }
  std::vector<ZaiItemRec> Items() {
    // There is room for 301 items, one more than the 300 at which the dialog refuses, so an item
    // too many would show in the count. A result of zero or below is taken as an empty list; a
    // negative one given to resize would turn into a huge size.
    std::vector<ZaiItemRec> items(301);
    int n = GetZaiMst3(items.data(), 1, 10, 20, nullptr, 1, 0);
    items.resize(n > 0 ? n : 0);
    return items;
  }
  // The first and third entries share a code, so the dialog lists two materials, and the first
  // one's name is kept.
  DrawingMaterialEntry entries_[3] = {{"001230000045", "新器具", "FL20", "台"},
                                      {"009990000001", "別器具", "", "個"},
                                      {"001230000045", "新器具の二つ目", "", "台"}};
};

TEST_F(ZaiRegDialog, NumberPadAndTransfers) {
  DialogDriver driver;
  driver.On(21001, [&](CDialog& dd) {
    auto& d = static_cast<CCadZaiRegDlg&>(dd);
    EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(171))->GetCount(), 2);
    d.PressPad("0");
    EXPECT_EQ(d.m_pad, "0");
    d.PressPad(".");
    EXPECT_EQ(d.m_pad, "0.");
    d.PressPad("CL");
    // The key 000 adds three digits at once: 1, 2, 000, point and 5 make 12000.5, shown with a
    // thousands comma.
    for (const char* k : {"1", "2", "000", "."}) d.PressPad(k);
    d.PressPad("5");
    EXPECT_EQ(ItemText(d, 164), "12,000.5");
    d.PressPad("CL");
    d.PressPad("1");
    d.PressPad("0");
    EXPECT_EQ(ItemText(d, 164), "10") << "an entry ending in 0 shows as typed";
    // The pad holds 10, but no material is selected yet, so the transfer is refused with a
    // message.
    d.Transfer(1000);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, "追加図面材料が設定されていません。");
    d.PressPad("CL");
    plat::test::SelectItem(d, 171, 0);
    EXPECT_EQ(ItemText(d, 1124), "新器具");
    EXPECT_EQ(ItemText(d, 213), "0.000");
    for (const char* k : {"1", "2", "0"}) d.PressPad(k);
    d.Transfer(1000);
    EXPECT_EQ(ItemText(d, 128), "120");
    // A transfer sets the pad back to 0, and the next digit replaces that 0. The keys 0 . 1 2 3 4
    // therefore give 0.1234, which field 213 takes with three decimals as 0.123.
    EXPECT_EQ(d.m_pad, "0");
    for (const char* k : {"0", ".", "1", "2", "3", "4"}) d.PressPad(k);
    d.Transfer(1006);
    EXPECT_EQ(ItemText(d, 213), "0.123");
    // Nine digits are the most the pad takes here: the tenth 1 brings the message and leaves the
    // pad as it was.
    for (int i = 0; i < 9; ++i) d.PressPad("1");
    d.PressPad("1");
    EXPECT_EQ(boxes_.boxes().back().text, "これ以上設定できません。");
    EXPECT_EQ(d.m_pad, "111111111");
    PressButton(d, 2);
  });
  // The result is 0 when nothing was registered and 1 after a registration, as the next test
  // shows; the table file is written in the second case.
  EXPECT_EQ(0, RunCadZaiRegDlg(entries_, 3, 1));
  EXPECT_FALSE(plat::FileExists("cad1_1.tbl")) << "no registration, no table";
}

TEST_F(ZaiRegDialog, RegistrationGoesToTheTopAndRebuildsTheTable) {
  PutItems(2);
  DialogDriver driver;
  driver.On(21001, [&](CDialog& dd) {
    auto& d = static_cast<CCadZaiRegDlg&>(dd);
    PressButton(d, 1);
    EXPECT_EQ(boxes_.boxes().back().text, "登録する図面材料が選択されていません。");
    // A registration needs a material (171), a group (235) and a kind (166). Selecting the
    // material also fills the edit fields, so the price and the rate are typed after it.
    plat::test::SelectItem(d, 171, 0);
    plat::test::SelectItem(d, 235, 0);
    plat::test::SelectItem(d, 166, 0);
    EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(167))->GetCount(), 2);
    d.SetDlgItemText(128, "1500.4");
    d.SetDlgItemText(214, "0.12345");
    PressButton(d, 1);
    // No row is selected in the item list 167, so the dialog announces that the new item goes to
    // the top.
    EXPECT_EQ(boxes_.boxes().back().text, "登録されている材料名称の先頭に登録します。");
    // The registered material leaves the list, two becoming one, and the kind list is emptied, so
    // a further registration needs its group and kind selected again.
    EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(171))->GetCount(), 1);
    EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(166))->GetCount(), 0);
    PressButton(d, 2);
  });
  EXPECT_EQ(1, RunCadZaiRegDlg(entries_, 3, 1));
  auto items = Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_STREQ(items[0].name, "新器具");
  // The code 001230000045 is split after its fifth digit: 00123 is stored as 123 and 0000045 as
  // 45.
  EXPECT_EQ(items[0].cadCode1, 123);
  EXPECT_EQ(items[0].cadCode2, 45);
  // The new item stands first but takes the next free number, 3 after 1 and 2. Position and item
  // number are thus independent.
  EXPECT_EQ(items[0].itemNo, 3);
  // Typed values are cut to what the master keeps: 1500.4 becomes the whole price 1500, and
  // 0.12345 the rate 0.123.
  EXPECT_EQ(items[0].salePrices[2], 1500);
  EXPECT_FLOAT_EQ(items[0].laborRates1[1], 0.123f);
  EXPECT_STREQ(items[1].name, "既存0");
  EXPECT_TRUE(plat::FileExists("cad1_1.tbl"));
}

TEST_F(ZaiRegDialog, FullKindRefuses) {
  PutItems(300);
  DialogDriver driver;
  driver.On(21001, [&](CDialog& d) {
    plat::test::SelectItem(d, 171, 0);
    plat::test::SelectItem(d, 235, 0);
    plat::test::SelectItem(d, 166, 0);
    // With a row selected the new item has a place in the list, but the kind already holds 300
    // items and registration is refused.
    plat::test::SelectItem(d, 167, 5);
    PressButton(d, 1);
    EXPECT_EQ(boxes_.boxes().back().text, "これ以上登録できません。");
    PressButton(d, 2);
  });
  EXPECT_EQ(0, RunCadZaiRegDlg(entries_, 3, 1));
  EXPECT_EQ(Items().size(), 300u);
}

// Registering the unmatched material from 126 takes the totals again: 160 records are cut
// to 150 with a message, and now that they match, registration is offered no more.
TEST_F(ZaiRegDialog, RegistrationFromTheTotalsTakesThemAgain) {
  PutItems(1);
  SetVeskoIni("C:\\CAD\\", 1);
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
  // The 160 lines carry the same code, which the one item in the master does not have. They start
  // out unmatched, and a single registration matches them together.
  ASSERT_EQ(1, WriteShuukeiFile("C:\\CAD\\", 3, std::vector<ShuukeiLine>(160, {"001230000045", "新器具", "", "台", 1})));
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  ASSERT_EQ(160, RzfShuukei(recs.get(), "C:\\CAD\\", 1, 0));
  DialogDriver driver;
  driver.On(126, [&](CDialog& dd) {
    auto& d = static_cast<CRzfShuukeiDlg&>(dd);
    EXPECT_TRUE(d.GetDlgItem(1298)->IsWindowEnabled());
    // Button 1298 opens 21001 from inside the handler of 126, so a second driver must be ready
    // before the press. The press returns once the inner dialog has closed, and the checks after
    // it see the totals taken again.
    DialogDriver inner;
    inner.On(21001, [](CDialog& z) {
      EXPECT_EQ(static_cast<CListBox*>(z.GetDlgItem(171))->GetCount(), 1) << "one code, listed once";
      plat::test::SelectItem(z, 171, 0);
      plat::test::SelectItem(z, 235, 0);
      plat::test::SelectItem(z, 166, 0);
      PressButton(z, 1);
      PressButton(z, 2);
    });
    PressButton(d, 1298);
    EXPECT_EQ(d.m_count, 150);
    EXPECT_EQ(ItemText(d, 185), "150");
    EXPECT_EQ(d.m_kinds[0], 1);
    EXPECT_FALSE(d.GetDlgItem(1298)->IsWindowEnabled());
    EXPECT_EQ(ItemText(d, 201), "電気ﾕｰｻﾞ材料");
    PressButton(d, 1);
  });
  CRzfShuukeiDlg dlg;
  dlg.m_recs = recs.get();
  dlg.m_count = 160;
  dlg.m_trade = 1;
  EXPECT_EQ(IDOK, dlg.DoModal());
  bool told = false;
  // Registering puts up a box of its own, so the message about the limit is searched for among
  // them and not expected at a fixed place.
  for (auto& b : boxes_.boxes()) told = told || b.text == "参照図面材料数が１５０を超えてしまいました。１５０以降を無視します。";
  EXPECT_TRUE(told);
  EXPECT_EQ(dlg.m_count, 150) << "the caller inserts as many as the dialog counts";
}

// Pictures of the dialogs as the user sees them, for a look.
TEST_F(ZaiRegDialog, Screenshots) {
  const std::string out = plat::test::RunOutputFolder("varo4-cad-shots");
  auto shot = [&](CDialog& d, const char* name) {
    d.ShowWindow(SW_SHOW);
    d.RedrawWindow();
    // Pending messages are handled before the picture is saved, so that the window and its
    // controls have been painted.
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, out + "/" + name + ".png")) << name;
  };
  ASSERT_TRUE(plat::MakeDirs("C:\\DATA"));
  SaveDrawing("C:\\DATA\\E1-2.rzf", 0x8023, "二階平面図");
  SaveDrawing("C:\\DATA\\E1-3.rzf", 0x0012, "三階");
  DialogDriver driver;
  driver.On(21002, [&](CDialog& dd) {
    auto& d = static_cast<CRzfSelectDlg&>(dd);
    // The clicks choose slot 1, add 2, take 1 out and add it again. Both end up chosen with the
    // focus on slot 1, so the picture shows E1-2 in the preview.
    d.OnSlotButton(1, 0);
    d.OnSlotButton(2, 1);
    d.OnSlotButton(1, 1);
    d.OnSlotButton(1, 1);
    shot(d, "dlg-21002");
    PressButton(d, 2);
  });
  CRzfSelectDlg select;
  select.m_stem = "C:\\DATA\\E1";
  select.DoModal();

  auto recs = Records(7);
  // One unmatched record makes the picture show a row with a CAD code and the registration button
  // enabled.
  recs[2].masterKind = 0;
  driver.On(126, [&](CDialog& d) {
    shot(d, "dlg-126");
    PressButton(d, 2);
  });
  CRzfShuukeiDlg totals;
  totals.m_recs = recs.get();
  totals.m_count = 7;
  totals.DoModal();

  // The items are written before the dialog opens, so the item list has three rows once group and
  // kind are selected. The pad keys that follow make 12500.
  PutItems(3);
  driver.On(21001, [&](CDialog& d) {
    plat::test::SelectItem(d, 171, 0);
    plat::test::SelectItem(d, 235, 0);
    plat::test::SelectItem(d, 166, 0);
    static_cast<CCadZaiRegDlg&>(d).PressPad("1");
    static_cast<CCadZaiRegDlg&>(d).PressPad("2");
    static_cast<CCadZaiRegDlg&>(d).PressPad("5");
    static_cast<CCadZaiRegDlg&>(d).PressPad("0");
    static_cast<CCadZaiRegDlg&>(d).PressPad("0");
    shot(d, "dlg-21001");
    PressButton(d, 2);
  });
  RunCadZaiRegDlg(entries_, 3, 1);
}
}  // namespace
