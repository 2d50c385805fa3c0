// The printer chooser on the templates of two programs (dialog 21003 with list 164, dialog
// 144 with list 1005) driven as a user drives it: the registered slots listed with gaps
// between them, the slot in use shown, a line chosen giving its own slot, 了解 without a
// line refused, and 取消 keeping the slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/dialogdriver.h"
#include "prnchoose/prnchoosedlg.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/testing/installation.h"

namespace {

using plat::DlgItem;
using plat::test::PressButton;
using plat::test::SelectItem;

const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
const DlgItem kListUnder[] = {
    {plat::CTL_STATIC, CPrnChooseDlg::kNameId, "", 8, 6, 180, 10, SS_LEFT},
    {plat::CTL_LISTBOX, 164, nullptr, 8, 20, 180, 80, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 80, 104, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 138, 104, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const DlgItem kListAbove[] = {
    {plat::CTL_LISTBOX, 1005, nullptr, 8, 8, 200, 70, kList},
    {plat::CTL_STATIC, CPrnChooseDlg::kNameId, "", 60, 84, 148, 9, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "了解", 100, 98, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 158, 98, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const DWORD kStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
const plat::DialogTemplate kDialogs[] = {
    {21003, "ﾌﾟﾘﾝﾀの選択", nullptr, 0, 196, 122, kStyle, kListUnder, plat::CountOf(kListUnder)},
    {144, "ﾌﾟﾘﾝﾀの選択", nullptr, 0, 216, 120, kStyle, kListAbove, plat::CountOf(kListAbove)},
};

struct Program {
  UINT dialog;
  int list;
};
const Program kPrograms[] = {{21003, 164}, {144, 1005}};

std::string Text(CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

class PrnChooseTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    static plat::ResourceSet set;
    set.dialogs = kDialogs;
    set.dialogCount = plat::CountOf(kDialogs);
    static bool done = false;
    if (!done) plat::RegisterResources(&set);
    done = true;
    for (int s = 1; s <= 10; ++s) SetPrnDrvIni(s, "(null)");
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> t;
    for (const plat::MessageBoxRecord& b : boxes.boxes()) t.push_back(b.caption + "|" + b.text);
    return t;
  }
  plat::test::DialogDriver driver;
  plat::MessageBoxScript boxes;
};

TEST_F(PrnChooseTest, ListNameOfASlotsPrinterText) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"第二,drv,LPT1:", "第二"},
      {"NOCOMMA", "NOCOMMA"},
      {",,LASER,port", "LASER"},  // the device part comes after leading commas
      {"(null)", ""},
      {"(null),drv,port", ""},
      {"", ""},
      {",,", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name, CPrnChooseDlg::ListName(c.text)) << c.text;
  // The PDF printer is listed with the folder it writes to.
  const std::string pdf = CPrnChooseDlg::ListName("PDF,winspool,PDF:");
  EXPECT_EQ(0u, pdf.rfind("PDF (", 0)) << pdf;
}

// Slots 2, 3 and 5 hold printers; 1 and 4 are unset, 6 is empty text.
TEST_F(PrnChooseTest, EachLineKeepsTheSlotItWasReadFrom) {
  SetPrnDrvIni(2, "第二,drv,LPT1:");
  SetPrnDrvIni(3, "第三,drv,LPT2:");
  SetPrnDrvIni(5, "第五,drv,LPT3:");
  SetPrnDrvIni(6, "");
  const struct Case {
    int given;
    bool firstWhenUnlisted;
    const char* shown;  // the name shown when the dialog opens
    int pick;           // the line chosen before 了解, -1 to keep what is shown
    const char* after;  // the name shown after the choice
    int result;         // the slot after 了解; the slot stays when 了解 was refused
  } cases[] = {
      {2, false, "第二", -1, "第二", 2},
      {3, false, "第三", 2, "第五", 5},
      {5, true, "第五", 0, "第二", 2},
      {1, true, "第二", -1, "第二", 2},   // the slot in use has no line: the first is shown
      {4, true, "第二", 1, "第三", 3},
      {4, false, "", -1, "", 4},          // nothing shown: 了解 asks for a printer
      {1, false, "", 2, "第五", 5},
  };
  for (const Program& p : kPrograms) {
    for (const Case& c : cases) {
      boxes.Clear();
      int listed = -1;
      std::string shown, after;
      bool stayed = false;
      driver.On((int)p.dialog, [&](CDialog& d) {
        listed = static_cast<CListBox*>(d.GetDlgItem(p.list))->GetCount();
        shown = Text(d, CPrnChooseDlg::kNameId);
        if (c.pick >= 0) SelectItem(d, p.list, c.pick);
        after = Text(d, CPrnChooseDlg::kNameId);
        PressButton(d, IDOK);
        stayed = ::IsWindow(d.m_hWnd) && !boxes.boxes().empty();
      });
      CPrnChooseDlg dlg(nullptr, p.dialog, p.list);
      dlg.m_PrinterSlot = c.given;
      dlg.m_FirstWhenUnlisted = c.firstWhenUnlisted;
      const INT_PTR r = dlg.DoModal();
      const std::string at = std::to_string(p.dialog) + " slot " + std::to_string(c.given);
      EXPECT_EQ(3, listed) << at;
      EXPECT_EQ(c.shown, shown) << at;
      EXPECT_EQ(c.after, after) << at;
      EXPECT_EQ(c.result, dlg.m_PrinterSlot) << at;
      if (*c.after) {
        EXPECT_EQ(IDOK, r) << at;
        EXPECT_TRUE(Boxes().empty()) << at;
      } else {
        EXPECT_EQ(IDCANCEL, r) << at;
        EXPECT_TRUE(stayed) << at;
        EXPECT_EQ(std::vector<std::string>{"確認|印刷するﾌﾟﾘﾝﾀを選択して下さい。"}, Boxes()) << at;
      }
    }
  }
}

TEST_F(PrnChooseTest, SlotsOneToThreeWithTheSecondInUse) {
  SetPrnDrvIni(1, "一,drv,LPT1:");
  SetPrnDrvIni(2, "二,drv,LPT2:");
  SetPrnDrvIni(3, "三,drv,LPT3:");
  int selected = -1;
  driver.On(21003, [&](CDialog& d) {
    selected = static_cast<CListBox*>(d.GetDlgItem(164))->GetCurSel();
    SelectItem(d, 164, 2);
    PressButton(d, IDOK);
  });
  CPrnChooseDlg dlg(nullptr, 21003, 164);
  dlg.m_PrinterSlot = 2;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(1, selected);
  EXPECT_EQ(3, dlg.m_PrinterSlot);
  // 取消 after choosing another line keeps the slot.
  driver.On(144, [&](CDialog& d) {
    SelectItem(d, 1005, 0);
    PressButton(d, IDCANCEL);
  });
  CPrnChooseDlg other(nullptr, 144, 1005);
  other.m_PrinterSlot = 2;
  EXPECT_EQ(IDCANCEL, other.DoModal());
  EXPECT_EQ(2, other.m_PrinterSlot);
}

TEST_F(PrnChooseTest, WithoutPrintersTheListIsEmptyAndOkOnlyAsks) {
  for (bool first : {false, true}) {
    boxes.Clear();
    int listed = -1;
    driver.On(21003, [&](CDialog& d) {
      listed = static_cast<CListBox*>(d.GetDlgItem(164))->GetCount();
      PressButton(d, IDOK);
      PressButton(d, IDOK);
      EXPECT_TRUE(::IsWindow(d.m_hWnd));
      PressButton(d, IDCANCEL);
    });
    CPrnChooseDlg dlg(nullptr, 21003, 164);
    dlg.m_PrinterSlot = 3;
    dlg.m_FirstWhenUnlisted = first;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(0, listed);
    EXPECT_EQ(3, dlg.m_PrinterSlot);
    EXPECT_EQ(2u, boxes.boxes().size());
  }
}

}  // namespace
