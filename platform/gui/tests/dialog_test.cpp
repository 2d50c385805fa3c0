// Dialogs from templates driven by the test driver: data exchange with the framework's
// validation messages, controls by id, the arrow keys in a group of buttons, and message
// boxes answered by script.
#include <gtest/gtest.h>
#include <QApplication>
#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <sys/time.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
#include "plat/app.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/numberfield.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"

namespace {

std::string S(const char* utf8) { return plat::Utf8ToSjis(utf8); }

enum { IDD_NUMBERS = 100, IDC_COUNT = 1001, IDC_NAME = 1002, IDC_LIST = 1003, IDC_COMBO = 1004,
       IDC_CHECK = 1005, IDC_R1 = 1006, IDC_R2 = 1007, IDC_R3 = 1008, IDC_RATE = 1009, IDC_SPIN = 1010,
       IDC_MULTI = 1011, IDC_NUMONLY = 1012, IDD_EMPTY = 101, IDC_DIRS = 1013 };

const plat::DlgItem kItems[] = {
    {plat::CTL_STATIC, -1, "Count", 7, 7, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_COUNT, "", 50, 7, 40, 12, WS_TABSTOP | WS_BORDER},
    {plat::CTL_EDIT, IDC_NAME, "", 50, 22, 80, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_LISTBOX, IDC_LIST, nullptr, 7, 40, 80, 50, WS_TABSTOP | LBS_SORT | LBS_NOTIFY},
    {plat::CTL_COMBOBOX, IDC_COMBO, nullptr, 100, 40, 80, 60, WS_TABSTOP | CBS_DROPDOWNLIST},
    {plat::CTL_BUTTON, IDC_CHECK, "Check", 100, 60, 50, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {plat::CTL_BUTTON, IDC_R1, "A", 100, 72, 30, 10, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_R2, "B", 130, 72, 30, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_R3, "C", 160, 72, 30, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_EDIT, IDC_RATE, "", 100, 85, 40, 12, WS_TABSTOP | WS_GROUP | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_SPIN, nullptr, 0, 0, 0, 0, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT},
    {plat::CTL_LISTBOX, IDC_MULTI, nullptr, 7, 95, 80, 40, LBS_EXTENDEDSEL},
    {plat::CTL_EDIT, IDC_NUMONLY, "", 100, 100, 40, 12, WS_TABSTOP},
    {plat::CTL_LISTBOX, IDC_DIRS, nullptr, 150, 100, 60, 40, 0},
    {plat::CTL_BUTTON, IDOK, "OK", 60, 140, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 120, 140, 50, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_NUMBERS, "Numbers", "MS Gothic", 9, 220, 160, WS_CAPTION | WS_SYSMENU, kItems, plat::CountOf(kItems)},
    {IDD_EMPTY, "Empty", nullptr, 9, 100, 50, WS_CAPTION, kItems + 14, 2},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class NumbersDlg : public CDialog {
 public:
  NumbersDlg() : CDialog(IDD_NUMBERS) {}
  int count = 3;
  CString name = "ab";
  int check = 1;
  int radio = 1;
  int listIndex = -1;
  std::vector<UINT> notes;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_COUNT, count);
    DDV_MinMaxInt(dx, count, 0, 10);
    DDX_Text(dx, IDC_NAME, name);
    DDV_MaxChars(dx, name, 4);
    DDX_Check(dx, IDC_CHECK, check);
    DDX_Radio(dx, IDC_R1, radio);
    DDX_LBIndex(dx, IDC_LIST, listIndex);
  }
  BOOL OnInitDialog() override {
    auto* list = (CListBox*)GetDlgItem(IDC_LIST);
    list->AddString("pear");
    list->AddString("apple");
    list->AddString("melon");
    CDialog::OnInitDialog();
    auto* spin = (CSpinButtonCtrl*)GetDlgItem(IDC_SPIN);
    spin->SetRange(0, 200);
    spin->SetPos(15);
    return TRUE;
  }
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == IDC_LIST || id == IDC_CHECK || id == IDC_COUNT) notes.push_back(MAKELONG(id, code));
    return CDialog::OnCommand(id, code);
  }
};

TEST(Dialog, DrivenDialogValidatesWithTheFrameworkMessages) {
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  driver.On(IDD_NUMBERS, [](CDialog& d) {
    EXPECT_EQ(d.GetDlgItemInt(IDC_COUNT), 3u);
    plat::test::SetControlText(d, IDC_COUNT, "abc");
    plat::test::PressButton(d, IDOK);
  });
  driver.On(IDD_NUMBERS, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_COUNT, "20");
    plat::test::PressButton(d, IDOK);
  });
  driver.On(IDD_NUMBERS, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_COUNT, " 5 ");
    plat::test::SetControlText(d, IDC_NAME, S("あいう").c_str());
    plat::test::PressButton(d, IDOK);
  });
  driver.On(IDD_NUMBERS, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_NAME, "xy");
    plat::test::SelectItem(d, IDC_LIST, 2);
    plat::test::SetCheck(d, IDC_R3, 1);
    plat::test::PressButton(d, IDC_CHECK);
    plat::test::PressButton(d, IDOK);
  });
  NumbersDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_EQ(boxes.boxes()[0].text, S("整数を入力してください。"));
  EXPECT_EQ(boxes.boxes()[1].text, S("0 から 10 までの整数を入力してください。"));
  EXPECT_EQ(boxes.boxes()[2].text, S("4 文字以内で入力してください。"));
  EXPECT_EQ(boxes.boxes()[0].type & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
  EXPECT_EQ(dlg.count, 5);
  EXPECT_EQ(dlg.name, "xy");
  EXPECT_EQ(dlg.check, 0);       // the box was ticked and clicked off again
  EXPECT_EQ(dlg.radio, 2);
  EXPECT_EQ(dlg.listIndex, 2);   // sorted: apple, melon, pear
  EXPECT_TRUE(driver.unanswered().empty());
  ASSERT_EQ(driver.opened().size(), 1u);
  // Notifications reached the dialog as WM_COMMAND with their codes.
  EXPECT_NE(std::find(dlg.notes.begin(), dlg.notes.end(), (UINT)MAKELONG(IDC_LIST, LBN_SELCHANGE)), dlg.notes.end());
  EXPECT_NE(std::find(dlg.notes.begin(), dlg.notes.end(), (UINT)MAKELONG(IDC_CHECK, BN_CLICKED)), dlg.notes.end());
  EXPECT_NE(std::find(dlg.notes.begin(), dlg.notes.end(), (UINT)MAKELONG(IDC_COUNT, EN_CHANGE)), dlg.notes.end());
}

// What an input method left on types into a number field is read as the digits it shows,
// by the exchange, GetDlgItemInt and the field reads alike; other text gets the message.
TEST(Dialog, NumberFieldsReadFullWidthDigitsSignAndPoint) {
  const struct {
    const char* typed;
    bool integer;
    int value;
    double real;
  } cases[] = {{"３０", true, 30, 30}, {"－５", true, -5, -5}, {"１．５", false, 0, 1.5}, {"30", true, 30, 30}, {"　５　", true, 5, 5}};
  for (const auto& c : cases) {
    plat::MessageBoxScript boxes;
    plat::test::DialogDriver driver;
    driver.On(IDD_NUMBERS, [&](CDialog& d) {
      plat::test::SetControlText(d, IDC_COUNT, S(c.typed).c_str());
      BOOL translated = FALSE;
      EXPECT_EQ((int)d.GetDlgItemInt(IDC_COUNT, &translated, TRUE), c.integer ? c.value : 0) << c.typed;
      EXPECT_EQ(translated, c.integer ? TRUE : FALSE) << c.typed;
      double real = -1;
      EXPECT_TRUE(ReadNumberField(d.m_hWnd, IDC_COUNT, &real)) << c.typed;
      EXPECT_EQ(real, c.real) << c.typed;
      int whole = -1;
      EXPECT_EQ(ReadIntegerField(d.m_hWnd, IDC_COUNT, &whole), c.integer) << c.typed;
      EXPECT_EQ(whole, c.integer ? c.value : -1) << c.typed;
      if (c.integer && c.value >= 0 && c.value <= 10) plat::test::PressButton(d, IDOK);  // the exchange reads it
      else plat::test::PressButton(d, IDCANCEL);
    });
    NumbersDlg dlg;
    const bool fits = c.integer && c.value >= 0 && c.value <= 10;
    ASSERT_EQ(dlg.DoModal(), fits ? IDOK : IDCANCEL) << c.typed;
    if (fits) EXPECT_EQ(dlg.count, c.value) << c.typed << ": through the exchange";
    const size_t refused = c.integer ? 0u : 1u;
    EXPECT_EQ(boxes.boxes().size(), refused) << c.typed;
    if (refused) EXPECT_EQ(boxes.boxes()[0].text, S("整数を入力してください。"));
  }
}

// A number pasted in full width into a number field is read whole by whatever reads the
// field: its text as the program asks for it, the dialog's reads, and the arrow of the
// up-down beside it, which steps from the number the field shows.
TEST(Dialog, APastedFullWidthNumberIsReadWholeByEveryReaderOfTheField) {
  plat::test::DialogDriver driver;
  driver.On(IDD_NUMBERS, [](CDialog& d) {
    const HWND count = d.GetDlgItem(IDC_COUNT)->m_hWnd;
    SetNumberField(count);
    auto paste = [&](const char* text) {
      ::SetWindowText(count, "");
      SendMessage(count, EM_REPLACESEL, TRUE, (LPARAM)S(text).c_str());
    };
    struct Case {
      const char* pasted;
      const char* reads;
      double value;
    } const cases[] = {{"１５００", "1500", 1500}, {"－２５", "-25", -25}, {"１２．５", "12.5", 12.5}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.pasted);
      paste(c.pasted);
      char buf[32] = {};
      ::GetWindowText(count, buf, sizeof buf);
      EXPECT_STREQ(buf, c.reads);
      EXPECT_EQ(::GetWindowTextLength(count), (int)std::strlen(c.reads));
      std::memset(buf, 0, sizeof buf);
      d.GetDlgItemText(IDC_COUNT, buf, sizeof buf);
      EXPECT_STREQ(buf, c.reads);
      double v = 0;
      EXPECT_TRUE(ReadNumberField(d.m_hWnd, IDC_COUNT, &v));
      EXPECT_EQ(v, c.value);
    }
    // The arrow: one click up from the number pasted.
    auto* spin = (CSpinButtonCtrl*)d.GetDlgItem(IDC_SPIN);
    spin->SetBuddy(d.GetDlgItem(IDC_COUNT));
    paste("１２３");
    QToolButton* up = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QToolButton* b : top->findChildren<QToolButton*>())
        if (b->arrowType() == Qt::UpArrow) up = b;
    ASSERT_NE(up, nullptr);
    up->click();
    char buf[32] = {};
    ::GetWindowText(count, buf, sizeof buf);
    EXPECT_STREQ(buf, "124");
    EXPECT_EQ(spin->GetPos32(), 124);
    plat::test::PressButton(d, IDCANCEL);
  });
  NumbersDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(Dialog, ADialogWithNothingScriptedIsCancelled) {
  plat::test::DialogDriver driver;
  CDialog dlg(IDD_EMPTY);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(driver.unanswered().size(), 1u);
  EXPECT_EQ(driver.unanswered()[0], IDD_EMPTY);
  CDialog missing(9999);
  EXPECT_EQ(missing.DoModal(), -1);
}

// Initialisation that fails half way: a field is filled, the rest is not.
class HalfInitDlg : public CDialog {
 public:
  HalfInitDlg() : CDialog(IDD_NUMBERS) {}
  int oks = 0;
  BOOL OnInitDialog() override {
    SetDlgItemText(IDC_NAME, "half");
    throw std::bad_alloc();
  }
  void OnOK() override {
    ++oks;
    CDialog::OnOK();
  }
};

TEST(Dialog, ADialogWhoseInitialisationFailedEndsAsCancelled) {
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  // Were it shown, the user would press OK on the half-filled fields.
  driver.On(IDD_NUMBERS, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  HalfInitDlg modal;
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(modal.oks, 0);
  EXPECT_TRUE(driver.opened().empty());
  EXPECT_EQ(modal.m_hWnd, nullptr);
  HalfInitDlg modeless;
  EXPECT_FALSE(modeless.Create(IDD_NUMBERS, nullptr));
  EXPECT_EQ(modeless.m_hWnd, nullptr);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  for (const auto& b : boxes.boxes())
    EXPECT_EQ(b.text, S("メモリが不足しているため、処理を中止しました。"));
}

// A notification the toolkit raises while a handler calls it (the text of an edit set by
// the handler) fails: the handler that set the text does not go on as if it had worked.
class ChainDlg : public CDialog {
 public:
  ChainDlg() : CDialog(IDD_NUMBERS) {}
  bool failOnChange = false;
  std::vector<std::string> steps;
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == IDC_NAME && code == EN_CHANGE && failOnChange) throw std::length_error("name");
    if (id == IDC_CHECK && code == BN_CLICKED) {
      steps.push_back("before");
      SetDlgItemText(IDC_NAME, "changed");
      steps.push_back("after");
      return TRUE;
    }
    return CDialog::OnCommand(id, code);
  }
};

TEST(Dialog, AFailedNotificationEndsTheHandlerThatCausedIt) {
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  ChainDlg dlg;
  driver.On(IDD_NUMBERS, [&](CDialog& d) {
    dlg.failOnChange = true;
    plat::test::PressButton(d, IDC_CHECK);
    dlg.failOnChange = false;
    plat::test::PressButton(d, IDC_CHECK);
    plat::test::PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.steps, (std::vector<std::string>{"before", "before", "after"}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, S("内部エラーが発生したため、処理を中止しました。"));
}

TEST(Dialog, ControlsByIdBehaveAsTheProgramsExpect) {
  plat::test::DialogDriver driver;
  driver.On(IDD_NUMBERS, [](CDialog& d) {
    // List box: sorted insertion, search, item data, multiple selection.
    auto* list = (CListBox*)d.GetDlgItem(IDC_LIST);
    EXPECT_EQ(list->GetCount(), 3);
    CString t;
    list->GetText(0, t);
    EXPECT_EQ(t, "apple");
    EXPECT_EQ(list->FindString(-1, "me"), 1);
    EXPECT_EQ(list->FindStringExact(-1, "PEAR"), 2);
    EXPECT_EQ(list->FindString(-1, "zz"), LB_ERR);
    list->SetItemData(1, 77);
    EXPECT_EQ(list->GetItemData(1), 77u);
    EXPECT_EQ(list->DeleteString(0), 2);
    auto* multi = (CListBox*)d.GetDlgItem(IDC_MULTI);
    for (const char* s : {"a", "b", "c", "d"}) multi->AddString(s);
    multi->SetSel(1);
    multi->SetSel(3);
    int sel[4];
    EXPECT_EQ(multi->GetSelCount(), 2);
    ASSERT_EQ(multi->GetSelItems(4, sel), 2);
    EXPECT_EQ(sel[0], 1);
    EXPECT_EQ(sel[1], 3);
    // Combo box (drop list).
    auto* combo = (CComboBox*)d.GetDlgItem(IDC_COMBO);
    combo->AddString("x");
    combo->AddString("y");
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    combo->SetCurSel(1);
    CString c;
    combo->GetWindowText(c);
    EXPECT_EQ(c, "y");
    // Radio group: an automatic radio clears the others of its group.
    d.CheckRadioButton(IDC_R1, IDC_R3, IDC_R1);
    plat::test::SetCheck(d, IDC_R2, 1);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_R1), 0u);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_R2), 1u);
    EXPECT_EQ(d.GetCheckedRadioButton(IDC_R1, IDC_R3), IDC_R2);
    // Up-down with its buddy edit.
    auto* spin = (CSpinButtonCtrl*)d.GetDlgItem(IDC_SPIN);
    CString rate;
    d.GetDlgItemText(IDC_RATE, rate);
    EXPECT_EQ(rate, "15");
    d.SetDlgItemText(IDC_RATE, "250");
    EXPECT_EQ(spin->GetPos32(), 200);
    int lo, hi;
    spin->GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);
    // Edits: byte limits on typed text, selection in bytes, modified flag.
    auto* edit = (CEdit*)d.GetDlgItem(IDC_NUMONLY);
    edit->LimitText(4);
    for (unsigned char ch : std::string("ab") + S("あ") + "c") PostMessage(edit->m_hWnd, WM_CHAR, ch, 1);
    plat::PumpMessages();
    CString e;
    edit->GetWindowText(e);
    EXPECT_EQ(e, "ab" + S("あ"));
    EXPECT_TRUE(edit->GetModify());
    edit->SetSel(2, 4);
    int s0, s1;
    edit->GetSel(s0, s1);
    EXPECT_EQ(s0, 2);
    EXPECT_EQ(s1, 4);
    edit->SetWindowText("12");
    EXPECT_FALSE(edit->GetModify());
    // Number-only edit refuses letters typed.
    auto* rateEdit = d.GetDlgItem(IDC_RATE);
    rateEdit->SetWindowText("");
    PostMessage(rateEdit->m_hWnd, WM_CHAR, 'x', 1);
    PostMessage(rateEdit->m_hWnd, WM_CHAR, '7', 1);
    plat::PumpMessages();
    CString r;
    rateEdit->GetWindowText(r);
    EXPECT_EQ(r, "7");
    // Keys typed into it keep the same rule: a letter is refused with a beep, a full-width
    // digit goes in as the digit it is.
    rateEdit->SetFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    int beeps = 0;
    plat::SetMessageBeeper([&](UINT) { ++beeps; });
    for (const char* typed : {"x", "8", "\xef\xbc\x97"}) {
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(typed));
      QCoreApplication::sendEvent(QApplication::focusWidget(), &key);
    }
    plat::SetMessageBeeper([](UINT) { MessageBeepDefault(); });
    rateEdit->GetWindowText(r);
    EXPECT_EQ(r, "787");
    EXPECT_EQ(beeps, 1) << "the letter";
    plat::test::PressButton(d, IDCANCEL);
  });
  NumbersDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A digits-only edit takes a number pasted in full-width digits as its digits; a paste
// with anything else is refused whole, with a beep.
TEST(Dialog, DigitsOnlyEditTakesPastedFullWidthDigits) {
  const struct {
    const char* utf8;
    const char* kept;  // the edit held "9", all of it selected
    bool beep;
  } cases[] = {
      {"１５００", "1500", false},
      {"１5０0", "1500", false},
      {"０", "0", false},
      {"42", "42", false},
      {"１，５００", "9", true},
      {"1,500", "9", true},
      {"－５", "9", true},
      {"１．５", "9", true},
      {"１ｅ３", "9", true},
      {"　１２", "9", true},
      {"ａｂ", "9", true},
  };
  int beeps = 0;
  plat::SetMessageBeeper([&](UINT) { ++beeps; });
  plat::test::DialogDriver driver;
  driver.On(IDD_NUMBERS, [&](CDialog& d) {
    const HWND source = d.GetDlgItem(IDC_NAME)->m_hWnd, rate = d.GetDlgItem(IDC_RATE)->m_hWnd;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.utf8);
      // Copied as a user copies it, from an edit; pasted over the whole field.
      ::SetWindowText(source, S(c.utf8).c_str());
      ::SendMessage(source, EM_SETSEL, 0, -1);
      ::SendMessage(source, WM_COPY, 0, 0);
      ::SetWindowText(rate, "9");
      ::SendMessage(rate, EM_SETSEL, 0, -1);
      beeps = 0;
      ::SendMessage(rate, WM_PASTE, 0, 0);
      CString r;
      d.GetDlgItemText(IDC_RATE, r);
      EXPECT_EQ(r, c.kept);
      EXPECT_EQ(beeps > 0, c.beep);
    }
    plat::test::PressButton(d, IDCANCEL);
  });
  NumbersDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  plat::SetMessageBeeper([](UINT) { MessageBeepDefault(); });
}

// Arrow keys within a group of buttons, as the dialog keyboard handles them.
enum { IDD_ARROWS = 102, IDC_A1 = 1101, IDC_A2, IDC_A3, IDC_A4, IDC_ALONE, IDC_TEXT };
const plat::DlgItem kArrowItems[] = {
    {plat::CTL_STATIC, -1, "Kind", 7, 7, 40, 10, SS_LEFT | WS_GROUP},
    {plat::CTL_BUTTON, IDC_A1, "A1", 7, 20, 40, 10, WS_TABSTOP | BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_A2, "A2", 7, 32, 40, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_A3, "A3 plain", 7, 44, 40, 10, BS_RADIOBUTTON},
    {plat::CTL_BUTTON, IDC_A4, "A4", 7, 56, 40, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_ALONE, "Alone", 60, 20, 50, 10, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX},
    {plat::CTL_EDIT, IDC_TEXT, "", 60, 35, 50, 12, WS_TABSTOP | WS_GROUP | WS_BORDER},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 60, 60, 50, 14, WS_TABSTOP | WS_GROUP},
};
const plat::DialogTemplate kArrowDialogs[] = {
    {IDD_ARROWS, "Arrows", nullptr, 9, 120, 80, WS_CAPTION, kArrowItems, plat::CountOf(kArrowItems)},
};
plat::ResourceSet ArrowSet() {
  plat::ResourceSet s;
  s.dialogs = kArrowDialogs;
  s.dialogCount = plat::CountOf(kArrowDialogs);
  return s;
}
const plat::ResourceSet kArrowSet = ArrowSet();
plat::ResourceRegistrar kArrowRegistrar(kArrowSet);

class ArrowsDlg : public CDialog {
 public:
  ArrowsDlg() : CDialog(IDD_ARROWS) {}
  std::vector<int> clicked;
  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id != IDCANCEL) clicked.push_back((int)id);
    return CDialog::OnCommand(id, code);
  }
};

TEST(Dialog, ArrowKeysMoveRoundTheGroupAndCheckAutomaticRadios) {
  plat::test::DialogDriver driver;
  driver.On(IDD_ARROWS, [](CDialog& base) {
    auto& d = static_cast<ArrowsDlg&>(base);
    d.GetDlgItem(IDC_A4)->EnableWindow(FALSE);
    d.CheckRadioButton(IDC_A1, IDC_A4, IDC_A1);
    struct Case { int from; UINT key; int focus; int checked; std::vector<int> clicked; };
    const Case cases[] = {
        {IDC_A1, VK_DOWN, IDC_A2, IDC_A2, {IDC_A2}},
        {IDC_A2, VK_RIGHT, IDC_A3, IDC_A2, {}},           // a plain radio gets the focus only
        {IDC_A3, VK_DOWN, IDC_A1, IDC_A1, {IDC_A1}},      // past the disabled one, round to the start
        {IDC_A1, VK_UP, IDC_A3, IDC_A1, {}},              // backwards round the end
        {IDC_A3, VK_LEFT, IDC_A2, IDC_A2, {IDC_A2}},
        {IDC_ALONE, VK_DOWN, IDC_ALONE, IDC_A2, {}},      // alone in its group: stays
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
      d.clicked.clear();
      HWND from = d.GetDlgItem(c.from)->m_hWnd;
      ::SetFocus(from);
      ASSERT_EQ(GetFocus(), from);
      PostMessage(from, WM_KEYDOWN, c.key, 1);
      plat::PumpMessages();
      EXPECT_EQ(GetFocus(), d.GetDlgItem(c.focus)->m_hWnd);
      EXPECT_EQ(d.GetCheckedRadioButton(IDC_A1, IDC_A4), c.checked);
      EXPECT_EQ(d.clicked, c.clicked);
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_ALONE), 0u);
    }
    // Straight through IsDialogMessage, as a program's own loop calls it: the arrows are the
    // dialog's on a button, the edit's own in an edit.
    HWND a2 = d.GetDlgItem(IDC_A2)->m_hWnd;
    MSG m{a2, WM_KEYDOWN, VK_DOWN, 1, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessage(d.m_hWnd, &m));
    EXPECT_EQ(GetFocus(), d.GetDlgItem(IDC_A3)->m_hWnd);
    HWND text = d.GetDlgItem(IDC_TEXT)->m_hWnd;
    ::SetFocus(text);
    MSG inEdit{text, WM_KEYDOWN, VK_DOWN, 1, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(d.m_hWnd, &inEdit));
    EXPECT_EQ(GetFocus(), text);
    // A key pressed on the radio button itself takes the same way.
    ::SetFocus(a2);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    plat::PumpMessages();
    EXPECT_EQ(GetFocus(), d.GetDlgItem(IDC_A1)->m_hWnd);
    EXPECT_EQ(d.GetCheckedRadioButton(IDC_A1, IDC_A4), IDC_A1);
    plat::test::PressButton(d, IDCANCEL);
  });
  ArrowsDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(driver.unanswered().empty());
}

TEST(Dialog, DirectoryAndDriveListings) {
  plat::test::TempSuite suite;
  suite.Write("C:\\DATA\\a.txt", "1");
  suite.Write("C:\\DATA\\SUB\\b.txt", "2");
  plat::test::DialogDriver driver;
  driver.On(IDD_NUMBERS, [](CDialog& d) {
    char spec[MAX_PATH] = "C:\\DATA\\*.txt";
    EXPECT_TRUE(d.DlgDirList(spec, IDC_DIRS, 0, DDL_DIRECTORY | DDL_DRIVES));
    EXPECT_STREQ(spec, "*.txt");
    auto* list = (CListBox*)d.GetDlgItem(IDC_DIRS);
    std::vector<std::string> items;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      items.push_back(t.str());
    }
    EXPECT_NE(std::find(items.begin(), items.end(), "a.txt"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "[SUB]"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "[..]"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "[-c-]"), items.end());
    // Choosing a drive entry gives "c:".
    int drive = list->FindStringExact(-1, "[-c-]");
    list->SetCurSel(drive);
    char buf[MAX_PATH];
    EXPECT_TRUE(DlgDirSelectEx(d.m_hWnd, buf, sizeof buf, IDC_DIRS));
    EXPECT_STREQ(buf, "c:");
    plat::test::PressButton(d, IDCANCEL);
  });
  NumbersDlg dlg;
  dlg.DoModal();
}

TEST(Dialog, MessageBoxesAreAnsweredByScript) {
  plat::MessageBoxScript script;
  script.Answer(IDNO);
  EXPECT_EQ(MessageBox(nullptr, S("保存しますか？").c_str(), S("確認").c_str(), MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "x", nullptr, MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  ASSERT_EQ(script.boxes().size(), 2u);
  EXPECT_EQ(script.boxes()[0].caption, S("確認"));
  EXPECT_EQ(script.boxes()[0].type, (UINT)(MB_YESNO | MB_ICONQUESTION));
}

TEST(Dialog, FileDialogsOpenInTheirFolderOrTheDocumentsAndSpeakJapanese) {
  plat::test::TempSuite suite;
  const std::string home = suite.root() + "/home";
  std::filesystem::create_directories(home + "/Documents");
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  suite.Write("C:\\OUT\\keep.txt", "");
  const std::string name = S("工事(件名).csv");
  const struct {
    const char* folder;
    std::string file;
    std::string want;
  } cases[] = {
      {nullptr, name, home + "/Documents/" + plat::SjisToUtf8(name)},
      {nullptr, "", home + "/Documents"},
      {"C:\\OUT", name, suite.host("C:\\OUT") + "/" + plat::SjisToUtf8(name)},
      {nullptr, "C:\\OUT\\a.csv", suite.host("C:\\OUT\\a.csv")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::FileDialogStartHost(c.folder, c.file), c.want) << c.file;
  }
  // The toolkit's own texts of its file dialog come in Japanese.
  plat::EnsureApplication();
  const QString save = QCoreApplication::translate("QFileDialog", "Save As");
  EXPECT_NE(save, QString("Save As"));
  EXPECT_TRUE(save.contains(QString::fromUtf8("保存"))) << save.toStdString();
}

// The real dialog (no script): the list gives the date as the suite's users write it, and
// each column is as wide as what it shows.
TEST(Dialog, FileDialogListsDatesAsWrittenHereInWholeColumns) {
  plat::test::TempSuite suite;
  const std::string name = S("合成樹脂製可とう電線管の見積もり一覧表.csv");
  suite.Write("C:\\OUT\\" + name, "x");
  // 2026-12-14 19:23 UTC is 2026-12-15 04:23 in Japan (TZ=JST-9).
  std::tm utc{};
  utc.tm_year = 2026 - 1900;
  utc.tm_mon = 11;
  utc.tm_mday = 14;
  utc.tm_hour = 19;
  utc.tm_min = 23;
  const timeval times[2] = {{timegm(&utc), 0}, {timegm(&utc), 0}};
  ASSERT_EQ(utimes(suite.host("C:\\OUT\\" + name).c_str(), times), 0);
  plat::EnsureApplication();
  std::string date;
  std::vector<int> cut;  // columns narrower than their text
  bool seen = false;
  std::function<void()> look = [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* list = dlg ? dlg->findChild<QTreeView*>("treeView") : nullptr;
    QAbstractItemModel* m = list ? list->model() : nullptr;
    const QModelIndex root = list ? list->rootIndex() : QModelIndex();
    if (!m || m->rowCount(root) < 1 || m->data(m->index(0, 3, root)).toString().isEmpty()) {
      QTimer::singleShot(20, qApp, look);
      return;
    }
    QApplication::processEvents();
    seen = true;
    date = m->data(m->index(0, 3, root)).toString().toStdString();
    for (int c = 0; c < m->columnCount(root); ++c) {
      if (list->header()->isSectionHidden(c)) continue;
      const int text = list->fontMetrics().horizontalAdvance(m->data(m->index(0, c, root)).toString());
      if (list->header()->sectionSize(c) < text) cut.push_back(c);
    }
    dlg->reject();
  };
  QTimer::singleShot(0, qApp, look);
  CFileDialog dlg(TRUE, "csv", nullptr, OFN_FILEMUSTEXIST, "CSV (*.csv)|*.csv||");
  dlg.m_ofn.lpstrInitialDir = "C:\\OUT";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_TRUE(seen);
  EXPECT_EQ(date, "2026/12/15 04:23");
  EXPECT_TRUE(cut.empty()) << "column " << cut.front() << " cuts its text";
}

}  // namespace

// The button drawn as the default one of a dialog is the one Enter presses: a push button
// that has the focus, else the button whose style makes it the default.
namespace defbutton {

enum { IDD_DEFAULTS = 103, IDC_FIELD = 1301, IDC_MORE = 1302, IDC_TICK = 1303 };
const plat::DlgItem kItems[] = {
    {plat::CTL_EDIT, IDC_FIELD, "", 7, 7, 80, 12, WS_TABSTOP | WS_BORDER},
    {plat::CTL_BUTTON, IDC_TICK, "Check", 7, 24, 60, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {plat::CTL_BUTTON, IDC_MORE, "More", 7, 40, 50, 14, WS_TABSTOP | BS_PUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Back", 60, 40, 50, 14, WS_TABSTOP | BS_PUSHBUTTON},
    {plat::CTL_BUTTON, IDOK, "Go", 113, 40, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_DEFAULTS, "Defaults", nullptr, 9, 170, 60, WS_CAPTION, kItems, plat::CountOf(kItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

// The texts of the push buttons drawn as the default.
std::string DrawnDefault() {
  std::string texts;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* b = qobject_cast<QPushButton*>(w); b && b->isVisible() && b->isDefault())
      texts += (texts.empty() ? "" : " ") + b->text().toStdString();
  return texts;
}

TEST(DefaultButton, FollowsTheFocusAsEnterDoes) {
  plat::test::DialogDriver driver;
  driver.On(IDD_DEFAULTS, [](CDialog& d) {
    // Focus moves only inside the active window.
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return GetActiveWindow() == d.m_hWnd;
    }, 20000));
    struct Case { int focus; const char* drawn; };
    const Case cases[] = {
        {IDC_FIELD, "Go"},    // an edit: the dialog's default button
        {IDCANCEL, "Back"},  // a push button with the focus is the one Enter presses
        {IDC_MORE, "More"},
        {IDC_TICK, "Go"},   // a check box gives the look back
        {IDOK, "Go"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.focus);
      ::SetFocus(d.GetDlgItem(c.focus)->m_hWnd);
      plat::PumpMessages(10);
      ASSERT_EQ(GetFocus(), d.GetDlgItem(c.focus)->m_hWnd);
      EXPECT_EQ(DrawnDefault(), c.drawn);
    }
    // A default changed by the program: from an edit, Enter presses it and it is drawn so.
    d.SetDefID(IDC_MORE);
    ::SetFocus(d.GetDlgItem(IDC_FIELD)->m_hWnd);
    plat::PumpMessages(10);
    EXPECT_EQ(DrawnDefault(), "More");
    plat::test::PressButton(d, IDCANCEL);
  });
  CDialog dlg(IDD_DEFAULTS);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace defbutton

// A button given a picture: a bitmap button shows the picture alone (its text stays the
// window's text, also when it is set again); any other button shows both.
namespace bitmapbutton {

enum { IDD_PICTURES = 104, IDC_PICTURE = 1401, IDC_BOTH = 1402, IDB_ZOOM = 1403 };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDC_PICTURE, "Zoom", 7, 7, 40, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_BOTH, "Less", 50, 7, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_PICTURES, "Pictures", nullptr, 9, 100, 30, WS_CAPTION, kItems, plat::CountOf(kItems)},
};
std::string PictureBytes() {
  QImage img(24, 12, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "BMP");
  return std::string(bytes.constData(), (size_t)bytes.size());
}
const std::string kPicture = PictureBytes();
const plat::BitmapRes kBitmaps[] = {{IDB_ZOOM, nullptr, (const unsigned char*)kPicture.data(), kPicture.size()}};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  s.bitmaps = kBitmaps;
  s.bitmapCount = plat::CountOf(kBitmaps);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class Pictures : public CDialog {
 public:
  Pictures() : CDialog(IDD_PICTURES) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    static_cast<CButton*>(GetDlgItem(IDC_PICTURE))->SetBitmapResource(IDB_ZOOM);
    static_cast<CButton*>(GetDlgItem(IDC_BOTH))->SetBitmapResource(IDB_ZOOM);
    Look("");
    GetDlgItem(IDC_PICTURE)->SetWindowText("Zoom");
    Look(" after its text was set again");
    EndDialog(IDCANCEL);
    return TRUE;
  }
  void Look(const std::string& when) {
    for (int id : {IDC_PICTURE, IDC_BOTH}) {
      QAbstractButton* b = nullptr;
      // Of the two, only the picture button is a check box.
      for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<QAbstractButton*>(w);
            x && x->window()->windowTitle() == "Pictures" && x->isCheckable() == (id == IDC_PICTURE))
          b = x;
      ASSERT_NE(b, nullptr) << id;
      EXPECT_FALSE(b->icon().isNull()) << id << when;
      EXPECT_EQ(b->text().isEmpty(), id == IDC_PICTURE) << id << when << ": " << b->text().toStdString();
    }
    char text[32] = {};
    ::GetWindowText(GetDlgItem(IDC_PICTURE)->m_hWnd, text, sizeof text);
    EXPECT_EQ(std::string(text), "Zoom") << when;
  }
};

TEST(BitmapButton, ShowsItsPictureAloneAndKeepsItsText) {
  Pictures dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace bitmapbutton
