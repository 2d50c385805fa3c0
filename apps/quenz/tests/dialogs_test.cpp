// The settings program's small dialogs as the user drives them, from their commands where
// a command opens them: colours, layout options, history edit, symbol groups, extended
// layout options, material categories and the printer merge entries.
#include <new>

#include "dlg_color.h"
#include "dlg_exlayoutopt.h"
#include "dlg_prnmerge.h"
#include "dlg_symgroup.h"
#include "plat/allocfail.h"
#include "plat/controls.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/dialogdriver.h"
#include "quenzdlgids.h"
#include "quenzfixture.h"
#include "quenzini.h"
#include "tirnel3/colors.h"
#include "tirnel3/history.h"
#include "tirnel3/settings.h"

// Each test queues an action with driver_->On, then opens the dialog by a command or DoModal. The
// action runs while the dialog is up, presses its buttons and copies what it saw into locals, and
// the checks on those locals, the ini text and the recorded message boxes follow once the dialog
// has closed. So the action, and the answer to any question box, has to be queued before the step
// that needs it. The two allocation tests go further and reopen one dialog again and again, with a
// different allocation failing each time, until a pass succeeds.
CQuenzApp theApp;

namespace {

class QuenzDialogs : public QuenzWindow {
 protected:
  std::string IniText() { return Get(kIni); }
  // The buffer starts zeroed, so a control that yields no text gives an empty string, and a text
  // beyond 255 bytes would come back cut.
  std::string Text(CWnd& d, int id) {
    char buf[256] = {};
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
};

// No colour section exists at the start, so the dialog must come up with its defaults: mono on and
// black in all seven rows. OK then writes the section even though nothing was touched.
TEST_F(QuenzDialogs, ColoursWithoutUserColourSection) {
  Open();
  int shown[7] = {};
  bool mono = false;
  driver_->On(IDD_COLOR_SHEET, [&](CDialog& d) {
    auto& page = dynamic_cast<CColorPage1&>(d);
    for (int r = 0; r < 7; ++r) {
      shown[r] = page.m_shown[r];
      // Seven rows of seven buttons with consecutive ids, the id being first + 7 * row + column.
      // Black is column 6, so for row 2 it is IDC_COL_FIRST + 20.
      EXPECT_TRUE(d.IsDlgButtonChecked(IDC_COL_FIRST + 7 * r + 6)) << "black on row " << r;
    }
    mono = d.IsDlgButtonChecked(IDC_COL_MONO) != 0;
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_COLOR);
  EXPECT_TRUE(mono);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(shown[r], 186) << r;
  const std::string s = IniText();
  EXPECT_NE(s.find("[USERCOLOR]"), std::string::npos) << s;
  int table[8] = {};
  GetUserColorMst(table);
  // Entry 0 is the colour switch, 0 while mono is on. Entries 1 to 7 belong to rows 0 to 6 and
  // hold the column plus one, so black, column 6, is stored as 7.
  EXPECT_EQ(table[0], 0);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(table[i], 7) << i;
}

TEST_F(QuenzDialogs, MagentaFrameIsWrittenAndCancelWritesNothing) {
  Open();
  int frameShown = 0;
  driver_->On(IDD_COLOR_SHEET, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_COL_FIRST + 7 * 4 + 4, 1);   // 枠, 桃色
    plat::test::PressButton(d, IDC_COL_FIRST + 7 * 4 + 4);
    plat::test::SetCheck(d, IDC_COL_COLOR, 1);
    plat::test::PressButton(d, IDC_COL_COLOR);
    frameShown = dynamic_cast<CColorPage1&>(d).m_shown[4];
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_COLOR);
  EXPECT_EQ(frameShown, 184);
  int table[8] = {};
  GetUserColorMst(table);
  // Row 4 is stored in entry 5, and column 4 as the value 5; entry 0 is now 1 because the colour
  // button was pressed.
  EXPECT_EQ(table[5], 5);
  EXPECT_EQ(table[0], 1);
  // Taken after the first OK, so the cancelled run is compared with a file that already holds a
  // colour section, and a change to any byte of it shows.
  const std::string before = IniText();
  driver_->On(IDD_COLOR_SHEET, [&](CDialog& d) {
    plat::test::PressButton(d, IDC_COL_FIRST);   // 小計 red, then 取消
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(ID_COLOR);
  EXPECT_EQ(IniText(), before);
}

class LayoutOptions : public QuenzDialogs {
 protected:
  // The base set-up has to come first; the folder is then there before a test puts layout files
  // into it.
  void SetUp() override {
    QuenzDialogs::SetUp();
    folder_ = std::string(kSys) + "LAYOUT\\";
    CreateDirectory(folder_.c_str(), nullptr);
  }
  std::string folder_;
};

// Common layouts end in .lyt and those of group 1 in .lyt1. One file of each kind is laid down, so
// each copy direction has exactly one file whose counterpart does not exist yet, and the
// appearance of that counterpart shows which way the copy went.
TEST_F(LayoutOptions, PerGroupOptionAndItsCopies) {
  Settings("[拡張ｵﾌﾟｼｮﾝ]\r\n形式ｸﾞﾙｰﾌﾟ=1\r\n");
  Put(folder_ + "表紙.lyt", "cover");
  Put(folder_ + "項目.lyt1", "group item");
  Open();
  bool enabled[2] = {};
  // With the option on, only the copy from common to group is offered. 表紙.lyt must then appear as
  // 表紙.lyt1 with the same content, while the option itself stays 1.
  driver_->On(IDD_EXOPTION, [&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_EXO_PERGROUP));
    enabled[0] = d.GetDlgItem(IDC_EXO_COMMON_TO_STD)->IsWindowEnabled() != 0;
    enabled[1] = d.GetDlgItem(IDC_EXO_STD_TO_COMMON)->IsWindowEnabled() != 0;
    plat::test::SetCheck(d, IDC_EXO_COMMON_TO_STD, 1);
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_EXOPTION);
  EXPECT_TRUE(enabled[0]);
  EXPECT_FALSE(enabled[1]);
  EXPECT_EQ(Get(folder_ + "表紙.lyt1"), "cover");
  EXPECT_EQ(GetExOptionIni(1), 1);
  // Unchecked: the other box takes over; without it nothing is copied back.
  driver_->On(IDD_EXOPTION, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_EXO_PERGROUP, 0);
    EXPECT_FALSE(d.GetDlgItem(IDC_EXO_COMMON_TO_STD)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(IDC_EXO_STD_TO_COMMON)->IsWindowEnabled());
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_EXOPTION);
  EXPECT_EQ(GetExOptionIni(1), 0);
  EXPECT_FALSE(Has(folder_ + "項目.lyt"));
  // The option is already 0 from the run before, so the copy back depends on its own box alone and
  // not on the option being switched off in the same run.
  driver_->On(IDD_EXOPTION, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_EXO_STD_TO_COMMON, 1);
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_EXOPTION);
  EXPECT_EQ(Get(folder_ + "項目.lyt"), "group item");
  EXPECT_TRUE(boxes_->boxes().empty());
}

// Two files are to be copied and the first rename fails. One box names 内訳1.lyt1 and no 内訳1.lyt is
// left behind, yet 内訳2 is still copied and the option still goes to 0: a failed copy stops neither
// the other copies nor the storing.
TEST_F(LayoutOptions, FailedCopyIsReportedOnceAndTheValueWritten) {
  Put(folder_ + "内訳1.lyt1", "a");
  Put(folder_ + "内訳2.lyt1", "b");
  Settings("[拡張ｵﾌﾟｼｮﾝ]\r\n形式ｸﾞﾙｰﾌﾟ=1\r\n");
  Open();
  driver_->On(IDD_EXOPTION, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_EXO_PERGROUP, 0);
    plat::test::SetCheck(d, IDC_EXO_STD_TO_COMMON, 1);
    // Lives only to the end of the action, so just the renames made by this press can fail, and of
    // those the first.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_EXOPTION);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "拡張ｵﾌﾟｼｮﾝ");
  EXPECT_NE(boxes_->boxes()[0].text.find("内訳1.lyt1"), std::string::npos);
  EXPECT_FALSE(Has(folder_ + "内訳1.lyt"));
  EXPECT_EQ(Get(folder_ + "内訳2.lyt"), "b");
  EXPECT_EQ(GetExOptionIni(1), 0);
}

TEST_F(QuenzDialogs, HistoryEditDeletesTheOnlyEntryThenEverything) {
  // Two lists get one entry each. Only list 64 is edited, so list 61 still having its entry
  // afterwards shows that the delete stayed within the selected list.
  ASSERT_EQ(UpdateHist(64, "電気工事"), 1);
  ASSERT_EQ(UpdateHist(61, "取引先A"), 1);
  Open();
  int listed = -1, afterDelete = -1, lists = 0;
  std::string first;
  driver_->On(IDD_HISTDEL, [&](CDialog& d) {
    auto* l = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_HD_LISTS));
    auto* e = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_HD_ENTRIES));
    lists = l->GetCount();
    plat::test::SelectItem(d, IDC_HD_LISTS, 4);   // 工事名, list 64
    listed = e->GetCount();
    CString t;
    e->GetText(0, t);
    first = t.c_str();
    plat::test::SelectItem(d, IDC_HD_ENTRIES, 0);
    // The question comes up inside the press that follows, so its answer must be waiting by then.
    boxes_->Answer(IDYES);
    plat::test::PressButton(d, IDC_HD_DELETE);
    afterDelete = e->GetCount();
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_HISTEDIT);
  EXPECT_EQ(lists, 51);
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(first, "電気工事");
  EXPECT_EQ(afterDelete, 0);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "削除してもいいですか？");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  char slots[HIST_ENTRIES][HIST_SLOT] = {};
  // The return value is the number of entries read: 0 for the emptied list, 1 for the one left
  // alone.
  EXPECT_EQ(ReadHist(64, slots), 0);
  EXPECT_EQ(ReadHist(61, slots), 1);
  // 全て: No keeps the dialog and the file; Yes deletes the file and closes.
  bool open = false;
  driver_->On(IDD_HISTDEL, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_HD_ALL, 1);
    boxes_->Answer(IDNO);
    plat::test::PressButton(d, IDC_HD_DELETE);
    // Looked at between the two answers, since after Yes both the window and the file are gone.
    // The action presses no closing button of its own; Yes has to end the dialog.
    open = IsWindow(d.m_hWnd) && Has(std::string(kSys) + "histry.mst");
    boxes_->Answer(IDYES);
    plat::test::PressButton(d, IDC_HD_DELETE);
  });
  Cmd(ID_HISTEDIT);
  EXPECT_TRUE(open);
  EXPECT_FALSE(Has(std::string(kSys) + "histry.mst"));
  EXPECT_TRUE(driver_->unanswered().empty()) << "the dialog ended itself";
}

// The dialog is run directly, with the names and the chosen index set by the caller. Button ids do
// not follow the index: index 7 is button 292 and index 11 is button 1151, so both directions of
// the mapping are checked, 7 on the way in and 11 on the way out.
TEST_F(QuenzDialogs, SymbolGroupButtons) {
  Open();
  CSymGroupDlg dlg(view_);
  dlg.m_names[0] = "照明";
  dlg.m_names[7] = "弱電";
  dlg.m_nIndex = 7;
  bool seven = false;
  std::string label;
  driver_->On(IDD_SYMGROUP, [&](CDialog& d) {
    seven = d.IsDlgButtonChecked(292) != 0;
    label = Text(d, 292);
    // The old choice is cleared by hand before the new one is set, so that one button is checked
    // when OK reads them.
    plat::test::SetCheck(d, 292, 0);
    plat::test::SetCheck(d, 1151, 1);
    plat::test::PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(seven);
  EXPECT_EQ(label, "弱電");
  EXPECT_EQ(dlg.m_nIndex, 11);
  // An index outside 0-11 checks none; 了解 without a choice keeps it.
  dlg.m_nIndex = 12;
  int checked = 0;
  driver_->On(IDD_SYMGROUP, [&](CDialog& d) {
    // Counts the checked buttons over the whole table, so a wrong default on any of them would
    // show and not just one on the first.
    for (int id : kSymGroupButtons) checked += d.IsDlgButtonChecked(id) ? 1 : 0;
    plat::test::PressButton(d, IDOK);
  });
  dlg.DoModal();
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(dlg.m_nIndex, 12);
}

// The four totals share one position in the dialog, taken from [SHOUKEI]. The file starts with 0
// there and 5 in [CHUUKEI], so OK must bring [CHUUKEI] to 0 and also write [GOUKEI] and [RUIKEI],
// which the file did not have.
TEST_F(QuenzDialogs, ExtendedLayoutOptions) {
  const std::string longName(80, 'T');
  Settings("[SHOUKEI]\r\nFORM=0\r\n[CHUUKEI]\r\nFORM=5\r\n[NEBIKI]\r\nFORM=12\r\n[MAEKIN]\r\nFORM=12\r\n[TAX]\r\nNAME=" + longName +
           "\r\nRITU=8\r\nFORM=3\r\nDISP=1\r\n");
  Open();
  bool standard = false, nebikiStandard = false;
  driver_->On(IDD_EXLAYOUTOPT, [&](CDialog& d) {
    standard = d.IsDlgButtonChecked(IDC_ELO_KEI) != 0;
    nebikiStandard = d.IsDlgButtonChecked(IDC_ELO_NEBIKI) != 0;
    // A position's button is the group's base id plus the stored FORM value, so FORM=3 checks
    // IDC_ELO_TAX + 3, and checking IDC_ELO_NEBIKI + 6 below is stored as 6. The value 12 falls
    // back to the base button.
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ELO_TAX + 3));
    EXPECT_EQ(Text(d, IDC_ELO_SHOUKEI), "小  計");
    plat::test::SetCheck(d, IDC_ELO_NEBIKI, 0);
    plat::test::SetCheck(d, IDC_ELO_NEBIKI + 6, 1);   // 規格右
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_EXLAYOUT);
  EXPECT_TRUE(standard) << "計 shows 小計's own position";
  EXPECT_TRUE(nebikiStandard) << "12 is shown as 標準";
  // The box is a reminder and not a refusal: position 6 is stored all the same, as GetNebikiIni
  // shows further down.
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "値引きの規格部には入力しないようにして下さい。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "注意");
  const std::string s = IniText();
  for (const char* sec : {"[SHOUKEI]", "[CHUUKEI]", "[GOUKEI]", "[RUIKEI]"}) {
    const size_t at = s.find(sec);
    ASSERT_NE(at, std::string::npos) << sec;
    // Both searches start at the section's header. They meet at the same offset only if the first
    // FORM= after it is followed by 0; had [CHUUKEI] kept its 5, the search for FORM=0 would have
    // run on to a later place.
    EXPECT_EQ(s.find("FORM=0", at), s.find("FORM=", at)) << sec;
  }
  EXPECT_EQ(GetNebikiIni(), 6);
  EXPECT_NE(s.find("NAME=" + longName + "\r\n"), std::string::npos) << "the tax name is kept whole";
  EXPECT_NE(s.find("RITU=8"), std::string::npos);
  EXPECT_NE(s.find("DISP=1"), std::string::npos);
  EXPECT_NE(s.find("[MAEKIN]\r\nFORM=0\r\n"), std::string::npos) << "12 is saved as 0 unless changed";
  // 取消 writes nothing.
  const std::string before = IniText();
  driver_->On(IDD_EXLAYOUTOPT, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_ELO_KEIHI + 2, 1);
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(ID_EXLAYOUT);
  EXPECT_EQ(IniText(), before);
}

// Runs a handler with its nth allocation failing; fired says (also when the failure left
// the handler as an exception) whether that allocation came.
template <class Handler>
auto FailingAt(long nth, bool& fired, Handler&& handler) {
  plat::test::AllocationFailure fail(nth);
  // Declared after fail and therefore destroyed before it, so f is still alive when the destructor
  // asks it. Being a destructor, it sets fired on a normal return and also while an exception
  // passes through.
  struct Note {
    plat::test::AllocationFailure& f;
    bool& fired;
    ~Note() { fired = f.Fired(); }
  } note{fail, fired};
  // Returns whatever the handler returns, nothing included, so the same helper serves OnInitDialog
  // with its BOOL and OnOK with its void.
  return handler();
}

// Opening the dialog fails at each allocation of its initialisation in turn: it ends as
// cancelled and the settings stay as they were; never does 設定 store half-read values
// (an emptied tax name).
class FailingExLayoutOptDlg : public CExLayoutOptDlg {
 public:
  explicit FailingExLayoutOptDlg(long nth) : nth_(nth) {}
  bool fired = false;
  // Only the base class's initialisation runs under the failure. The driver's action and the
  // storing on OK come after it and are not disturbed.
  BOOL OnInitDialog() override {
    return FailingAt(nth_, fired, [this] { return CExLayoutOptDlg::OnInitDialog(); });
  }
 private:
  long nth_;
};

// nth goes up by one per pass, so each allocation of the initialisation fails once. The first pass
// in which none fails is the end of the search: there the dialog must open and store normally,
// which shows that the unchanged file in the other passes was due to the failure.
TEST_F(QuenzDialogs, ExtendedLayoutOptionsThatFailToOpenChangeNothing) {
  const std::string longName(80, 'T');
  Settings("[TAX]\r\nNAME=" + longName + "\r\nRITU=8\r\nFORM=3\r\nDISP=1\r\n");
  const std::string before = IniText();
  long failed = 0;
  for (long nth = 1; nth < 10000; ++nth) {
    SCOPED_TRACE(nth);
    driver_->On(IDD_EXLAYOUTOPT, [&](CDialog& d) {
      // Moves the tax position from 3 to 2. If a half-initialised dialog did open, this OK would
      // alter the file and be caught; in the last pass it is the change that makes the text differ
      // from before.
      plat::test::SetCheck(d, IDC_ELO_TAX + 3, 0);
      plat::test::SetCheck(d, IDC_ELO_TAX + 2, 1);
      plat::test::PressButton(d, IDOK);
    });
    // Boxes pile up over the passes; cleared here, the count of one below refers to this pass
    // alone.
    boxes_->Clear();
    FailingExLayoutOptDlg dlg(nth);
    const INT_PTR r = dlg.DoModal();
    if (!dlg.fired) {
      EXPECT_EQ(r, IDOK);
      EXPECT_NE(IniText().find("NAME=" + longName + "\r\n"), std::string::npos) << IniText();
      EXPECT_NE(IniText(), before) << "the new tax position is stored";
      break;
    }
    ++failed;
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(IniText(), before);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    // In a failed pass the dialog never took its queued action, which would otherwise be waiting
    // in the next pass. The explicit reset destroys the old driver before the new one is built; a
    // plain assignment would have both alive for a moment.
    driver_.reset();   // the unused action goes
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  // Guards against an empty success: if no allocation had ever failed, the loop would end in its
  // first pass without having tested anything.
  EXPECT_GT(failed, 0);
}

// 了解 fails at each allocation of its storing in turn: the settings file then holds all of
// the dialog's settings or none of them, and a failed 了解 never ends the dialog as OK.
class FailingOkExLayoutOptDlg : public CExLayoutOptDlg {
 public:
  explicit FailingOkExLayoutOptDlg(long nth) : nth_(nth) {}
  bool fired = false;
  // Only the storing and closing done by OnOK run under the failure. An exception goes on to
  // whoever pressed the button, and fired has been set by then.
  void OnOK() override { FailingAt(nth_, fired, [this] { CExLayoutOptDlg::OnOK(); }); }
 private:
  long nth_;
};

TEST_F(QuenzDialogs, ExtendedLayoutOptionsThatFailToStoreStoreNothing) {
  // Positions all start at 0 and the action moves them to 2, so a file with a mix of the two can
  // be told from both the old state and the new one.
  Settings("[SHOUKEI]\r\nNAME=小計\r\nFORM=0\r\n[CHUUKEI]\r\nNAME=中計\r\nFORM=0\r\n"
           "[NEBIKI]\r\nFORM=0\r\n[MAEKIN]\r\nFORM=0\r\n[KEIHI]\r\nFORM=0\r\n"
           "[TAX]\r\nNAME=消費税\r\nRITU=8\r\nFORM=0\r\nDISP=1\r\n");
  Open();
  const std::string before = IniText();
  // Every setting of the dialog changed: the captions, and each position to 2 (規格左 is
  // out of the reminders' reach).
  auto fill = [](CDialog& d) {
    plat::test::SetControlText(d, IDC_ELO_SHOUKEI, "S");
    plat::test::SetControlText(d, IDC_ELO_CHUUKEI, "C");
    plat::test::SetControlText(d, IDC_ELO_GOUKEI, "G");
    plat::test::SetControlText(d, IDC_ELO_RUIKEI, "R");
    // Buttons 0 to 9 of each group are cleared first, so that position 2 is the single choice
    // whatever was checked when the dialog opened.
    for (int base : {IDC_ELO_KEI, IDC_ELO_NEBIKI, IDC_ELO_TAX, IDC_ELO_MAEKIN, IDC_ELO_KEIHI}) {
      for (int v = 0; v <= 9; ++v) plat::test::SetCheck(d, base + v, 0);
      plat::test::SetCheck(d, base + 2, 1);
    }
    // The failure comes out of the press (the test's press is the outermost handler);
    // the dialog stays open and the driver, having no more to do, cancels it.
    try {
      plat::test::PressButton(d, IDOK);
    } catch (const std::bad_alloc&) {
    }
  };
  auto wholeAfter = [&] {
    // Reads everything back through the program's own getters. form starts at -1, so a getter that
    // leaves it alone counts as a mismatch. Tax name and rate are not changed by the action and
    // must have survived as 消費税 and 8.
    const struct {
      int (*get)(char*, int*);
      const char* name;
    } rows[] = {{GetShoukeiIni, "S"}, {GetChuukeiIni, "C"}, {GetGoukeiIni, "G"}, {GetRuikeiIni, "R"}};
    for (const auto& row : rows) {
      char name[100] = {};
      int form = -1;
      row.get(name, &form);
      if (form != 2 || std::string(name) != row.name) return false;
    }
    char tax[100] = {};
    int rate = 0, taxForm = 0, disp = 0;
    GetTaxIni(tax, &rate, &taxForm, &disp);
    return GetNebikiIni() == 2 && GetMaekinIni() == 2 &&
           GetKeihiIni() == 2 && taxForm == 2 && rate == 8 && std::string(tax) == "消費税";
  };
  // Storing makes a few thousand allocations (each setting reads and parses the file):
  // every 13th is made to fail, a prime not to fall into step with the settings' loops.
  long failed = 0;
  for (long nth = 1; nth < 20000; nth += 13) {
    SCOPED_TRACE(nth);
    driver_->On(IDD_EXLAYOUTOPT, fill);
    boxes_->Clear();
    FailingOkExLayoutOptDlg dlg(nth);
    const INT_PTR r = dlg.DoModal();
    // Three ways for a pass to end. Nothing failed: all settings must be stored, and the search is
    // over. It failed but the dialog still returned OK: the store was complete, which also ends
    // the search. Otherwise the dialog was cancelled and the file must equal the old text.
    if (!dlg.fired) {
      EXPECT_EQ(r, IDOK);
      EXPECT_TRUE(wholeAfter()) << IniText();
      break;
    }
    if (r == IDOK) {
      // Failed while the dialog closed, after the whole store: every setting is there.
      EXPECT_TRUE(wholeAfter()) << IniText();
      break;
    }
    ++failed;
    EXPECT_EQ(r, IDCANCEL) << "a failed 了解 leaves the dialog open; the driver then cancels it";
    // An assertion that stops the test, because the later passes rely on starting from this same
    // file.
    ASSERT_EQ(IniText(), before);
    driver_.reset();
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  EXPECT_GT(failed, 0);
}

// With no settings given, the dialog shows the built-in names. The first is emptied, the third
// gets a long name and the second is left alone, so the read-back tells an empty name that was
// stored from one replaced by its default.
TEST_F(QuenzDialogs, MaterialCategories) {
  Open();
  std::string shown[4];
  driver_->On(IDD_ZAICATEGORY, [&](CDialog& d) {
    const int ids[4] = {IDC_CAT1, IDC_CAT2, IDC_CAT3, IDC_CAT4};
    for (int i = 0; i < 4; ++i) shown[i] = Text(d, ids[i]);
    plat::test::SetControlText(d, IDC_CAT1, "");
    plat::test::SetControlText(d, IDC_CAT3, "空調換気設備工事");
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_ZAICATEGORY);
  EXPECT_EQ(shown[0], "電気");
  EXPECT_EQ(shown[3], "建築");
  CString names[4];
  GetZairyouCategoryIni(names);
  EXPECT_EQ(std::string(names[0].c_str()), "") << "empty stays empty";
  EXPECT_EQ(std::string(names[2].c_str()), "空調換気設備工事") << "no limit on the third";
  EXPECT_EQ(std::string(names[1].c_str()), "水道");
}

TEST_F(QuenzDialogs, PrinterMergeEntries) {
  InitQuenzIniPath();
  // The stored numbers have a gap, 1 and 4, which the list closes by showing two adjacent lines.
  // Saving numbers the entries by their place in the list, so B comes back as 2.
  Put(std::string(kStart) + "\\quenz.ini",
      "[HISTORY]\r\nﾌﾟﾘﾝﾀ情報1=A,1,2,3,7\r\nﾌﾟﾘﾝﾀ情報4=B,2,2,2,2\r\n");
  Open();
  CPrnMergeDlg dlg(view_);
  std::string lines[2];
  driver_->On(IDD_PRNMERGE, [&](CDialog& d) {
    auto* l = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_PM_LIST));
    for (int i = 0; i < 2; ++i) {
      CString t;
      l->GetText(i, t);
      lines[i] = t.c_str();
    }
    plat::test::SelectItem(d, IDC_PM_LIST, 0);
    plat::test::PressButton(d, IDC_PM_DELETE);
    plat::test::PressButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The four codes are put into words: 1 is 考慮しない, 2 is (+)考慮 and 3 is (-)考慮. The 7 is none of
  // these and reads as 考慮しない, so 1,2,3,7 gives the line for A.
  EXPECT_EQ(lines[0], "A  考慮しない  (+)考慮  (-)考慮  考慮しない");
  EXPECT_EQ(lines[1], "B  (+)考慮  (+)考慮  (+)考慮  (+)考慮");
  const std::string ini = Get(std::string(kStart) + "\\quenz.ini");
  // Deleting A leaves its number in the file with an empty value, and B keeps the second place
  // instead of moving up to the first.
  EXPECT_NE(ini.find("ﾌﾟﾘﾝﾀ情報1=\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ﾌﾟﾘﾝﾀ情報2=B,2,2,2,2"), std::string::npos) << ini;
}

}  // namespace
