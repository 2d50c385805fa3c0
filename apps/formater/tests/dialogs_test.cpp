// The target dialogs driven as the user does: 編集項目の選択, 項目明細ﾀｲﾌﾟ, はがき and the
// envelope sheet with its two pages.
#include "formaterdlgs.h"
#include "formaterfixture.h"
#include "plat/dialogdriver.h"

// Clicks page buttons on the target bar and checks what the dialogs show and what closing them
// leaves in the edit target. Each test calls Open, chooses portrait, registers a handler with
// driver_->On and then clicks the page. The handler runs while that click is being handled, so it
// has to be in place before Target is called. Handler and test share the target in
// theApp.m_target, reached through T(); Open resets it, so values preset by a test must come after
// Open.
CFormaterApp theApp;

namespace {

class DialogsTest : public FormaterWindowTest {
 protected:
  static bool Checked(CDialog& d, int id) { return d.IsDlgButtonChecked(id) == BST_CHECKED; }
  // The kind radios checked on the page that shows, as kinds.
  static std::vector<int> CheckedKinds(CDialog& page, int pageNo) {
    // ids is pointed at the page's radio table and n is its length; the position in that table
    // plus the page's first kind gives the kind. The result is a list so that no radio or several
    // radios checked can be told from exactly one.
    const unsigned* ids = nullptr;
    const int n = FuutouPageRadios(pageNo, &ids);
    std::vector<int> kinds;
    for (int i = 0; i < n; ++i)
      if (Checked(page, (int)ids[i])) kinds.push_back(FuutouPageFirstKind(pageNo) + i);
    return kinds;
  }
  // The envelope handlers are registered under the first page's template, so they receive a page
  // and reach the sheet through it. The cast is unchecked: d must be a property page.
  static CPropertySheet& SheetOf(CDialog& d) { return *static_cast<CPropertyPage&>(d).GetSheet(); }
};

TEST_F(DialogsTest, SelectionShowsUnsetValuesAsEstimateAndTypeAAndStoresOK) {
  Open();
  Target(ID_ORIENT_TATE);
  bool shown = false;
  driver_->On(IDD_EDIT_SELECT, [&](CDialog& d) {
    char caption[64] = {};
    d.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "編集項目の選択");
    EXPECT_TRUE(Checked(d, IDC_DOC_MITSU));
    EXPECT_FALSE(Checked(d, IDC_DOC_SEIKYUU));
    EXPECT_TRUE(Checked(d, IDC_RADIO_1105));
    EXPECT_FALSE(Checked(d, IDC_RADIO_1106));
    shown = true;
    // The old radio is cleared by hand before the new one is set, so one button of the group is
    // checked when OK reads it.
    plat::test::SetCheck(d, IDC_DOC_MITSU, 0);
    plat::test::SetCheck(d, IDC_DOC_NOUHIN, 1);
    plat::test::PressButton(d, IDOK);
  });
  Target(ID_PAGE_KAGAMI);
  // The expectations inside a handler count only if the handler ran, which this flag proves.
  EXPECT_TRUE(shown);
  EXPECT_EQ(T().docRadio, IDC_DOC_NOUHIN);
  EXPECT_EQ(T().typeRadio, IDC_RADIO_1105);
  EXPECT_EQ(Title(), "形式編集　[:縦-鏡-納品-タイプＡ］");
  // Opened again with what was chosen.
  driver_->On(IDD_EDIT_SELECT, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_DOC_NOUHIN));
    EXPECT_FALSE(Checked(d, IDC_DOC_MITSU));
    plat::test::PressButton(d, IDCANCEL);
  });
  Target(ID_PAGE_KAGAMI);
  EXPECT_EQ(T().docRadio, IDC_DOC_NOUHIN) << "Cancel changes nothing";
  EXPECT_EQ(Title(), "形式編集");
  EXPECT_TRUE(theApp.IsTargetComplete()) << "the values chosen before stay";
}

TEST_F(DialogsTest, DetailTypeIsPreCheckedAndOnlyItsOKStores) {
  Open();
  Target(ID_ORIENT_TATE);
  T().detailType = 2;
  driver_->On(IDD_DETAIL_TYPE, [&](CDialog& d) {
    char caption[64] = {};
    d.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "項目明細ﾀｲﾌﾟ");
    char ok[32] = {};
    GetDlgItemText(d.m_hWnd, IDOK, ok, sizeof ok);
    EXPECT_STREQ(ok, "了解");
    EXPECT_TRUE(Checked(d, IDC_RADIO_1106));
    // The radio is changed before the cancel, so a dialog that stored on each click would be
    // caught.
    plat::test::SetCheck(d, IDC_RADIO_1106, 0);
    plat::test::SetCheck(d, IDC_RADIO_1105, 1);
    plat::test::PressButton(d, IDCANCEL);
  });
  Target(ID_PAGE_KOUMOKU);
  EXPECT_EQ(T().detailType, 2) << "closed without 了解";
  driver_->On(IDD_DETAIL_TYPE, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_RADIO_1106, 0);
    plat::test::SetCheck(d, IDC_RADIO_1105, 1);
    plat::test::PressButton(d, IDOK);
  });
  Target(ID_PAGE_KOUMOKU);
  EXPECT_EQ(T().detailType, 1);
}

TEST_F(DialogsTest, PostcardSide) {
  Open();
  Target(ID_ORIENT_TATE);
  T().hagakiSide = 0;
  driver_->On(IDD_HAGAKI, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_RADIO_1106)) << "裏";
    EXPECT_FALSE(Checked(d, IDC_RADIO_1105));
    plat::test::SetCheck(d, IDC_RADIO_1106, 0);
    plat::test::SetCheck(d, IDC_RADIO_1105, 1);
    plat::test::PressButton(d, IDOK);
  });
  Target(ID_PAGE_HAGAKI);
  EXPECT_EQ(T().hagakiSide, 1);
  EXPECT_EQ(view_->ToLayoutKey().page, 40);
  // Cancel keeps the side and still loads.
  EditTarget front;
  // hagakiSide is left at its default, which must give the same key as side 1 for the text to be
  // found below. The first load is already over here, so the text can only come from the second.
  front.orientCmd = ID_ORIENT_TATE;
  front.pageCmd = ID_PAGE_HAGAKI;
  Store(front, 1, "はがき表");
  driver_->On(IDD_HAGAKI, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_RADIO_1105));
    plat::test::SetCheck(d, IDC_RADIO_1105, 0);
    plat::test::SetCheck(d, IDC_RADIO_1106, 1);
    plat::test::PressButton(d, IDCANCEL);
  });
  Target(ID_PAGE_HAGAKI);
  EXPECT_EQ(T().hagakiSide, 1);
  EXPECT_EQ(Model().contents[0].text, "はがき表");
}

TEST_F(DialogsTest, EnvelopeSheetOpensOnThePageOfItsKind) {
  Open();
  Target(ID_ORIENT_TATE);
  // Kinds 0 and 15 open the sheet just as kind 2 does. Since OK stores what is checked, they also
  // end as 2 in the target.
  struct Case {
    int kind;        // in the target before
    int page;        // page shown first: 0 long, 1 square
    int shownKind;   // checked there
  } cases[] = {{0, 0, 2}, {2, 0, 2}, {7, 1, 7}, {14, 1, 14}, {15, 0, 2}};
  for (const Case& c : cases) {
    T().fuutouKind = c.kind;
    bool seen = false;
    driver_->On(IDD_FUUTOU_NAGA, [&](CDialog& d) {
      CPropertySheet& sheet = SheetOf(d);
      EXPECT_EQ(sheet.GetActiveIndex(), c.page) << c.kind;
      CDialog& page = *sheet.GetActivePage();
      // The radio tables count pages from 1 while the sheet's index counts from 0, hence the + 1.
      EXPECT_EQ(CheckedKinds(page, c.page + 1), std::vector<int>{c.shownKind}) << c.kind;
      EXPECT_TRUE(Checked(page, IDC_SIDE_OMOTE));
      seen = true;
      plat::test::PressSheetOK(sheet);
    });
    Target(ID_PAGE_FUUTOU);
    EXPECT_TRUE(seen) << c.kind;
    EXPECT_EQ(T().fuutouKind, c.shownKind);
  }
}

TEST_F(DialogsTest, EnvelopeKindSevenShowsItsCaptionAndTheOtherPageNoKind) {
  Open();
  Target(ID_ORIENT_TATE);
  T().fuutouKind = 7;
  driver_->On(IDD_FUUTOU_NAGA, [&](CDialog& d) {
    CPropertySheet& sheet = SheetOf(d);
    char caption[64] = {};
    sheet.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "封筒種類の設定");
    // d is not used as the page here: the handler hangs on the first page's id, but kind 7 opens
    // the sheet on the second.
    CDialog& kaku = *sheet.GetActivePage();
    char text[64] = {};
    GetDlgItemText(kaku.m_hWnd, IDC_RADIO_1106, text, sizeof text);
    EXPECT_STREQ(text, "角形１号  270x382");
    EXPECT_TRUE(Checked(kaku, IDC_RADIO_1106));
    GetDlgItemText(kaku.m_hWnd, IDC_RADIO_1108, text, sizeof text);
    EXPECT_STREQ(text, "角形３号　216x277 ");
    ASSERT_TRUE(plat::test::SelectSheetPage(sheet, 0));
    CDialog& naga = *sheet.GetActivePage();
    EXPECT_TRUE(CheckedKinds(naga, 1).empty());
    // The back side, chosen on the first page, and OK there.
    plat::test::SetCheck(naga, IDC_SIDE_OMOTE, 0);
    plat::test::SetCheck(naga, IDC_SIDE_URA, 1);
    plat::test::PressSheetOK(sheet);
  });
  Target(ID_PAGE_FUUTOU);
  EXPECT_EQ(T().fuutouKind, 7) << "no kind checked on the first page: the kind stays";
  EXPECT_EQ(T().fuutouSide, 0);
  EXPECT_EQ(Title(), "形式編集　[:縦-封筒角形１号-裏］");
  EXPECT_EQ(view_->ToLayoutKey().page, 23);
}

TEST_F(DialogsTest, EnvelopeKindOfAPageSwitchSurvivesCancel) {
  Open();
  Target(ID_ORIENT_TATE);
  EditTarget env;
  env.orientCmd = ID_ORIENT_TATE;
  env.pageCmd = ID_PAGE_FUUTOU;
  env.fuutouKind = 3;
  Store(env, 2, "長形３号の表");
  driver_->On(IDD_FUUTOU_NAGA, [&](CDialog& d) {
    CPropertySheet& sheet = SheetOf(d);
    CDialog& naga = *sheet.GetActivePage();
    plat::test::SetCheck(naga, IDC_RADIO_1106, 0);
    // No kind was preset, so the sheet starts at kind 2, IDC_RADIO_1106; IDC_RADIO_1107 is kind 3.
    // Leaving the page writes that 3 to the target, and the cancel that follows does not take it
    // back.
    plat::test::SetCheck(naga, IDC_RADIO_1107, 1);
    ASSERT_TRUE(plat::test::SelectSheetPage(sheet, 1));
    EXPECT_TRUE(CheckedKinds(*sheet.GetActivePage(), 2).empty());
    sheet.PressCancel();
  });
  Target(ID_PAGE_FUUTOU);
  EXPECT_EQ(T().fuutouKind, 3);
  EXPECT_EQ(view_->ToLayoutKey().page, 14);
  // The cancelled sheet still leads to a load, here of the layout stored for kind 3.
  EXPECT_EQ(Model().contents[0].text, "長形３号の表");
  EXPECT_EQ(Title(), "形式編集　[:縦-封筒長形３号-表］");
}

}  // namespace
