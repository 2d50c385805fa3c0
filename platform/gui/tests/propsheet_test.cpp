// Property sheets: pages are made when first shown, a page that fails its check stays
// current, and OK runs OnOK of the pages that were shown only; under a window manager the
// sheet is framed as a dialog of a fixed size.
#include <gtest/gtest.h>
#include <string>
#include <new>
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/propsheet.h"
#include "plat/resources.h"
#include "plat/keys.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "uldratest/xdotest.h"

namespace {

enum { IDD_P1 = 201, IDD_P2 = 202, IDD_P3 = 203, IDD_FACE = 204, IDC_V = 1100, IDC_FACE = 1101 };
const plat::DlgItem kPageItems[] = {
    {plat::CTL_STATIC, -1, "Value", 7, 7, 40, 10, 0},
    {plat::CTL_EDIT, IDC_V, "", 50, 7, 40, 12, WS_TABSTOP | WS_BORDER},
};
const plat::DlgItem kFaceItems[] = {
    {plat::CTL_COMBOBOX, IDC_FACE, nullptr, 7, 7, 80, 60, WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL},
    {plat::CTL_EDIT, IDC_V, "", 100, 7, 40, 12, WS_TABSTOP | WS_BORDER},
};
const plat::DialogTemplate kPages[] = {
    {IDD_P1, "One", nullptr, 9, 160, 80, WS_CHILD, kPageItems, 2},
    {IDD_P2, "Two", nullptr, 9, 160, 80, WS_CHILD, kPageItems, 2},
    {IDD_P3, "Three", nullptr, 9, 160, 80, WS_CHILD, kPageItems, 2},
    {IDD_FACE, "Face", nullptr, 9, 160, 80, WS_CHILD, kFaceItems, 2},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kPages;
  s.dialogCount = 4;
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class Page : public CPropertyPage {
 public:
  explicit Page(UINT id) : CPropertyPage(id) {}
  int value = 1;
  int oks = 0, inits = 0;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_V, value);
    DDV_MinMaxInt(dx, value, 0, 9);
  }
  BOOL OnInitDialog() override { ++inits; return CPropertyPage::OnInitDialog(); }
  void OnOK() override { ++oks; }
};

TEST(PropertySheet, OkRunsOnlyForShownPagesAndAFailingPageStaysCurrent) {
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  Page p1(IDD_P1), p2(IDD_P2), p3(IDD_P3);
  CPropertySheet sheet("Settings");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  driver.On(IDD_P1, [&](CDialog& first) {
    EXPECT_EQ(&first, &p1);
    EXPECT_TRUE(p1.WasShown());
    EXPECT_FALSE(p2.WasShown());
    // Page two gets a value it refuses: moving on and OK both keep it current.
    EXPECT_TRUE(plat::test::SelectSheetPage(sheet, 1));
    plat::test::SetControlText(p2, IDC_V, "12");
    EXPECT_FALSE(plat::test::SelectSheetPage(sheet, 0));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    plat::test::PressSheetOK(sheet);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
  });
  driver.On(IDD_P1, [&](CDialog&) {
    plat::test::SetControlText(p2, IDC_V, "4");
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(p1.oks, 1);
  EXPECT_EQ(p2.oks, 1);
  EXPECT_EQ(p3.oks, 0);
  EXPECT_EQ(p3.inits, 0);
  EXPECT_EQ(p2.value, 4);
  EXPECT_TRUE(driver.unanswered().empty());
}

TEST(PropertySheet, CancelRunsNoOk) {
  plat::test::DialogDriver driver;
  Page p1(IDD_P1), p2(IDD_P2);
  CPropertySheet sheet("Settings", nullptr, 1);
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  driver.On(IDD_P1, [&](CDialog& d) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(&d, &p2);
    ::SendMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(p1.oks + p2.oks, 0);
  EXPECT_EQ(p1.inits, 0);
}

// A page that fails to set itself up leaves its fields half filled: the sheet ends
// cancelled, the user is told, and neither OK nor apply takes any page's fields.
class FailingPage : public Page {
 public:
  FailingPage(UINT id, bool inInit) : Page(id), inInit_(inInit) {}
  BOOL OnInitDialog() override {
    Page::OnInitDialog();
    if (inInit_) throw std::bad_alloc();
    return TRUE;
  }
  BOOL OnSetActive() override {
    if (!inInit_) throw std::bad_alloc();
    return TRUE;
  }
 private:
  bool inInit_;
};

TEST(PropertySheet, APageThatFailsToSetItselfUpEndsTheSheetCancelled) {
  struct Case {
    const char* name;
    bool inInit;      // OnInitDialog throws; else OnSetActive
    bool firstPage;   // the page shown first fails; else the second when it is chosen
  } cases[] = {
      {"first page's init", true, true},
      {"first page's activation", false, true},
      {"second page's init", true, false},
      {"second page's activation", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::MessageBoxScript boxes;
    plat::test::DialogDriver driver;
    Page good(IDD_P1);
    FailingPage bad(IDD_P2, c.inInit);
    CPropertySheet sheet("Settings");
    bool threw = false;
    if (c.firstPage) {
      sheet.AddPage(&bad);
      sheet.AddPage(&good);
      // Were the sheet shown after all, OK would be pressed on it.
      driver.On(IDD_P2, [&](CDialog&) { plat::test::PressSheetOK(sheet); });
    } else {
      sheet.AddPage(&good);
      sheet.AddPage(&bad);
      driver.On(IDD_P1, [&](CDialog&) {
        try {
          plat::test::SelectSheetPage(sheet, 1);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        ::SendMessage(sheet.m_hWnd, WM_COMMAND, 0x3021, 0);
        plat::test::PressSheetOK(sheet);
      });
    }
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(good.oks + bad.oks, 0);
    // Shown first, the failure is told at once; chosen later, it goes on to the caller's
    // handler (here the test) that reports it.
    EXPECT_EQ(boxes.boxes().size(), c.firstPage ? 1u : 0u);
    EXPECT_EQ(threw, !c.firstPage);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(bad.m_hWnd, nullptr);
  }
}

// Escape and Enter while a combo box shows its list close the list only (Enter takes the
// highlighted item); the sheet stays open with its edits. With the list closed they answer
// the sheet as ever.
TEST(PropertySheet, EnterAndEscapeInAnOpenComboListCloseOnlyTheList) {
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  struct Case {
    const char* name;
    int closing;   // the key that ends the sheet once the list is closed
    int result;
  } cases[] = {{"Escape cancels afterwards", VK_ESCAPE, IDCANCEL}, {"Enter confirms afterwards", VK_RETURN, IDOK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPropertyPage face(IDD_FACE);
    CPropertySheet sheet("Company");
    sheet.AddPage(&face);
    int chosen = -1;
    bool stayedOpen = false;
    driver.On(IDD_FACE, [&](CDialog& page) {
      auto* combo = (CComboBox*)page.GetDlgItem(IDC_FACE);
      for (const char* f : {"Gothic", "Mincho", "Round"}) combo->AddString(f);
      combo->SetCurSel(0);
      combo->SetFocus();
      auto open = [&] {
        combo->ShowDropDown(TRUE);
        return plat::test::WaitUntil([&] {
          plat::PumpMessages(10);
          return combo->GetDroppedState() != FALSE;
        }, 10000);
      };
      auto closed = [&] {
        return plat::test::WaitUntil([&] {
          plat::PumpMessages(10);
          return combo->GetDroppedState() == FALSE;
        }, 10000);
      };
      ASSERT_TRUE(open());
      plat::test::TypeKey(VK_ESCAPE);
      EXPECT_TRUE(closed());
      EXPECT_EQ(combo->GetCurSel(), 0);
      ASSERT_TRUE(open());
      plat::test::TypeKey(VK_DOWN);
      plat::test::TypeKey(VK_RETURN);
      EXPECT_TRUE(closed());
      chosen = combo->GetCurSel();
      stayedOpen = ::IsWindow(sheet.m_hWnd) && ::IsWindowVisible(sheet.m_hWnd);
      combo->SetFocus();
      plat::test::TypeKey(c.closing);
    });
    EXPECT_EQ(sheet.DoModal(), c.result);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(chosen, 1);
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

// The sheet is as large as its pages and its button row make it: the window manager frames
// it as a dialog of a fixed size, with no sizing strip under the button row, only the edge
// it has on its sides.
TEST(PropertySheet, UnderAWindowManagerTheSheetHasNoStripUnderItsButtons) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (plat::test::FindOnPath("xwininfo").empty()) GTEST_SKIP() << "needs xwininfo";
  plat::test::DialogDriver driver;
  Page p1(IDD_P1), p2(IDD_P2);
  CPropertySheet sheet("Settings");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  plat::test::ServerWindow shown;
  RECT client{};
  driver.On(IDD_P1, [&](CDialog&) {
    EXPECT_TRUE(plat::test::SyncWithWindowManager());
    shown = plat::test::SettledOnTheServer(plat::test::NativeWindowId(sheet.m_hWnd));
    ::GetClientRect(sheet.m_hWnd, &client);
    ::SendMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  ASSERT_TRUE(shown.viewable);
  EXPECT_GT(shown.top, shown.bottom) << "the title bar";
  EXPECT_EQ(shown.bottom, shown.left) << "no strip under the buttons";
  EXPECT_EQ(shown.outside.bottom - shown.outside.top, client.bottom + shown.top + shown.bottom);
}

}  // namespace
