// Dialogs 3426, 11044 and 124 driven as a user drives them, on a cabinet, a ledger and a
// text file made by the tests; the owner-drawn entries on a recording device; screenshots.
#include <filesystem>

#include "cabinet/cabinetfile.h"
#include "dlg_extfile.h"
#include "dlg_insert.h"
#include "docfixture.h"
#include "plat/controls.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "shotdir.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/ledger.h"

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;

namespace {

// Each test registers a handler for a dialog's number and then calls DoModal; the handler runs
// while the dialog is open, works its controls and closes it, and the test then reads the choice
// from the dialog object's members. The fixture writes the files the cabinet dialog walks through:
// a group names a shelf, the shelf's entry names a drawer, and the drawer's record names an
// estimate with its sheets. Refusals are checked through the recorded message boxes, which add up
// over a test.
void Shot(CDialog& d, const char* name) {
  std::filesystem::create_directories(ShotDir());
  EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/" + name));
}

std::vector<std::string> Texts(CDialog& d, int id) {
  auto* list = static_cast<CListBox*>(d.GetDlgItem(id));
  std::vector<std::string> out;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString t;
    list->GetText(i, t);
    out.push_back((const char*)t);
  }
  return out;
}
// -1 when nothing is selected.
int Sel(CDialog& d, int id) { return static_cast<CListBox*>(d.GetDlgItem(id))->GetCurSel(); }

// The texts and column lines an owner-drawn entry draws.
void CheckDrawnEntry(CDialog& d, int id, int index, const std::vector<std::string>& texts) {
  // The entry is drawn by calling OnDrawItem directly on a device that records the calls, so text,
  // colour and font can be checked without reading pixels.
  HDC dc = plat::CreateRecordingDC(400, 40);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = (UINT)id;
  dis.itemID = (UINT)index;
  // The white text expected below is that of a selected entry.
  dis.itemState = ODS_SELECTED;
  dis.hDC = dc;
  dis.rcItem = {0, 0, 400, 20};
  d.OnDrawItem(id, &dis);
  auto drawn = plat::RecordedCalls(dc, "DrawText");
  ASSERT_EQ(4u, drawn.size());
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(texts[c], drawn[c].text);
    EXPECT_EQ(RGB(255, 255, 255), drawn[c].textColor);
    // GDI takes a negative lfHeight as a character height, so only the size is compared.
    EXPECT_EQ(18, std::abs((int)drawn[c].font.lfHeight));
  }
  auto lines = plat::RecordedCalls(dc, "LineTo");
  ASSERT_EQ(3u, lines.size());
  // The 400 wide entry has four columns of 100, parted by lines at 100, 200 and 300.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(100 * (c + 1), lines[c].args[0]);
  ASSERT_EQ(1u, plat::RecordedCalls(dc, "FillRect").size());
  DeleteDC(dc);
}

// The fixture links its files by stem: 24.grp leads to shelf 2401, its record 2 to drawer 240103,
// and that drawer's record 3 to estimate B0001. The records sit at scattered positions, so a list
// position taken for a record number would show up in the tests.
class InsertDlgs : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    plat::MakeDirs((const char*)GetGrpDrv());
    // Groups of 2024: record 1 "営業1課" (shelf 2402), record 5 "営業2課" (shelf 2401).
    auto grp = std::make_unique<cabinet::GrpBlock>();
    Grp(grp->rec[1], "営業1課", "2402");
    // Shelf 2401 belongs to the second group listed, so a dialog that simply selected the first
    // group would fail the test.
    Grp(grp->rec[5], "営業2課", "2401");
    ASSERT_EQ(1, cabinet::WriteGrpBlock((std::string((const char*)GetGrpDrv()) + "24.grp").c_str(), *grp));
    auto tan = std::make_unique<cabinet::TanBlock>();
    tan->rec[2].flag = 1;
    cabinet::PutText(tan->rec[2].name, "山田電気");
    cabinet::PutField(tan->rec[2].hikStem, "240103");
    ASSERT_EQ(1, cabinet::WriteTanBlock((std::string((const char*)GetTanaDrv()) + "2401.tan").c_str(), *tan));
    auto hik = std::make_unique<cabinet::HikBlock>();
    cabinet::HikRecord& h = hik->rec[3];
    h.flag = 1;
    cabinet::PutText(h.kouji, "改修工事");
    cabinet::PutText(h.kenmei, "照明");
    cabinet::PutText(h.cust.name, "山田電気");
    cabinet::PutText(h.cust.busho, "本社");
    cabinet::PutField(h.stem, "B0001");
    ASSERT_EQ(1, cabinet::WriteHikBlock((data + "240103.hik").c_str(), *hik));
    const std::string src = data + "B0001";
    // Creates the estimate that the sheets below are written into, so it has to come first.
    MakeNewBigKoumoku(nullptr, src.c_str(), nullptr, 4);
    auto l1 = Blank();
    l1->rows[0] = Item(21, "工事X", 4);
    // The last argument is the slot of the item's lower sheet. Only slot 6 gets one below, so 項目Z
    // is listed under 工事Y.
    l1->rows[1] = Item(21, "工事Y", 6);
    WriteSheet1(nullptr, src.c_str(), l1.get());
    auto l2 = Blank();
    l2->rows[0] = Item(31, "項目Z", 9);
    WriteSheet2(nullptr, src.c_str(), l2.get(), 6);
  }
  static void Grp(cabinet::GrpRecord& r, const char* name, const char* stem) {
    r.flag = 1;
    cabinet::PutText(r.name, name);
    cabinet::PutField(r.tanStem, stem);
  }
  plat::test::DialogDriver driver;
};

TEST_F(InsertDlgs, KoujiInsertWalksTheCabinetDownToAWorkItem) {
  CKoujiInsertDlg dlg;
  dlg.m_shelfCode = "2401";
  dlg.m_level = 1;
  driver.On(3426, [&](CDialog& d) {
    auto& k = static_cast<CKoujiInsertDlg&>(d);
    EXPECT_EQ(27, Sel(d, 164));   // 2024
    EXPECT_EQ((std::vector<std::string>{"営業1課", "営業2課"}), Texts(d, 1014));
    EXPECT_EQ(1, Sel(d, 1014));   // the group of shelf 2401, not position 00
    EXPECT_EQ((std::vector<std::string>{"山田電気"}), Texts(d, 166));
    EXPECT_EQ(-1, Sel(d, 166));
    EXPECT_TRUE(d.IsDlgButtonChecked(1102));
    for (int id : {1093, 1036, 1054, 3056}) EXPECT_TRUE(d.IsDlgButtonChecked(id)) << id;
    PressButton(d, IDOK);
    // A failed ASSERT in here leaves only the handler, not the test around DoModal.
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("挿入するﾌｧｲﾙを指定して下さい。", boxes.boxes()[0].text);
    SetCheck(d, 1055, 1);   // nothing chosen: 全項目 goes off again
    EXPECT_FALSE(d.IsDlgButtonChecked(1055));
    SelectItem(d, 166, 0);
    ASSERT_EQ(1u, Texts(d, 167).size());
    CheckDrawnEntry(d, 167, 0, {"山田電気", "本社", "改修工事", "照明"});
    SelectItem(d, 167, 0);
    EXPECT_EQ((std::vector<std::string>{"工事X", "工事Y"}), Texts(d, 168));
    SelectItem(d, 168, 1);
    EXPECT_EQ((std::vector<std::string>{"項目Z"}), Texts(d, 169));
    SelectItem(d, 169, 0);
    Shot(d, "dlg3426.png");
    // With 1093 and 1036 both off there is nothing to insert, so OK is refused and the dialog
    // stays open.
    SetCheck(d, 1093, 0);
    SetCheck(d, 1036, 0);
    PressButton(d, IDOK);
    EXPECT_EQ("挿入する項目を指定して下さい。", boxes.boxes().back().text);
    // 1036 is on again while 1093 stays off, which gives m_materials 1 and m_items 0. Switching
    // 3056 off gives m_append 0, and the untouched 1054 leaves m_lower at 1.
    SetCheck(d, 1036, 1);
    SetCheck(d, 3056, 0);
    (void)k;
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(3, dlg.m_scope);
  // The slot stored in 項目Z's row, not its position 0 in the list.
  EXPECT_EQ(9, dlg.m_block);
  EXPECT_EQ("B0001", dlg.m_stem);
  EXPECT_EQ(0, dlg.m_items);
  EXPECT_EQ(1, dlg.m_materials);
  EXPECT_EQ(1, dlg.m_lower);
  EXPECT_EQ(0, dlg.m_append);
}

TEST_F(InsertDlgs, KoujiInsertWholeEstimateAndTheLowerNotice) {
  CKoujiInsertDlg dlg;
  dlg.m_shelfCode = "2401";
  dlg.m_level = 3;
  driver.On(3426, [&](CDialog& d) {
    SelectItem(d, 166, 0);
    SelectItem(d, 167, 0);
    SelectItem(d, 168, 0);
    // Choosing the whole estimate drops the selection made in list 168, and the scope becomes 1
    // instead of the 3 of a chosen work item.
    SetCheck(d, 1055, 1);
    EXPECT_EQ(-1, Sel(d, 168));
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(1, dlg.m_scope);
  ASSERT_EQ(1u, boxes.boxes().size());
  // This box is a notice, not a refusal: the dialog still ends with IDOK.
  EXPECT_EQ("下位の明細は挿入されません。", boxes.boxes()[0].text);
}

TEST_F(InsertDlgs, InvoicesComeFromTheirOwnFolder) {
  CKoujiInsertDlg dlg;
  dlg.m_shelfCode = "2401";
  driver.On(3426, [&](CDialog& d) {
    SelectItem(d, 166, 0);
    // The record is listed before the switch, so the empty list after it shows that 1103 makes the
    // dialog read the records again.
    EXPECT_EQ(1u, Texts(d, 167).size());
    SetCheck(d, 1103, 1);
    PressButton(d, 1103);
    EXPECT_TRUE(Texts(d, 167).empty());   // no drawer file in the invoice folder
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST_F(InsertDlgs, TableInsertTakesTheRecordShown) {
  // make_unique zeroes the array, so the records not filled in keep kind 0, and 台帳A is the only
  // entry listed.
  auto ledgers = std::make_unique<TanpLedgerRecord[]>(TANP_LEDGERS);
  TanpLedgerRecord& l = ledgers[4];
  l.kind = 1;
  std::strcpy(l.name, "台帳A");
  // Copies the five characters without a terminator; the bytes after them are already zero.
  std::memcpy(l.fileName, "ta005", 5);
  l.id = 5;
  plat::MakeDirs((const char*)GetDataDrv(3));
  ASSERT_EQ(1, Tanpyou1Write(nullptr, ledgers.get(), 3));
  auto entries = std::make_unique<TanpEntryRecord[]>(TANP_ENTRIES);
  TanpEntryRecord& e = entries[7];
  e.kind = 1;
  std::strcpy(e.kouji, "単票工事");
  std::strcpy(e.customer, "客");
  std::strcpy(e.department, "部");
  std::strcpy(e.kenmei, "件");
  // The stem is the ledger's file name followed by the entry's number counted from 1: ta005 and
  // index 7 give ta005008.
  std::memcpy(e.stem, "ta005008", 8);
  ASSERT_EQ(1, Tanpyou2Write(nullptr, "ta005", entries.get(), 3));

  CTableInsertDlg dlg;
  driver.On(11044, [&](CDialog& d) {
    EXPECT_EQ((std::vector<std::string>{"台帳A"}), Texts(d, 1005));
    // OK without a chosen entry brings the box and leaves the dialog open, so the handler can go
    // on.
    PressButton(d, IDOK);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("挿入する件名が指定されていません。", boxes.boxes()[0].text);
    EXPECT_EQ("単表挿入", boxes.boxes()[0].caption);
    SelectItem(d, 1005, 0);
    ASSERT_EQ(1u, Texts(d, 1014).size());
    CheckDrawnEntry(d, 1014, 0, {"客", "部", "単票工事", "件"});
    SelectItem(d, 1014, 0);
    Shot(d, "dlg11044.png");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ("ta005008", dlg.m_stem);
}

TEST_F(InsertDlgs, ExtFileFieldsAssignInTurnAndAnotherFileClearsThem) {
  const std::string folder = data + "TXT";
  plat::MakeDirs(folder);
  ASSERT_TRUE(plat::WriteWholeFile(folder + "\\a.csv", "品名,ｖｖｆ,10\r\n"));
  ASSERT_TRUE(plat::WriteWholeFile(folder + "\\b.csv", "x\ty\r\n"));
  // The dialog lists the current folder, so the test moves there first and compares the folder
  // again after the dialog has closed.
  ASSERT_EQ(0, _chdir(folder.c_str()));
  char before[1024];
  _getcwd(before, sizeof before);
  CExtFileReadDlg dlg;
  driver.On(124, [&](CDialog& d) {
    auto& x = static_cast<CExtFileReadDlg&>(d);
    static_cast<CComboBox*>(d.GetDlgItem(1052))->SetCurSel(1);   // .CSV
    SelectItem(d, 1052, 1);
    // The pattern takes effect at the next listing.
    x.ListFiles();
    const auto files = Texts(d, 1039);
    ASSERT_EQ((std::vector<std::string>{"a.csv", "b.csv"}), files);
    SelectItem(d, 1039, 0);
    // The first field is shown as it stands, the others in half-width upper case, so ｖｖｆ appears
    // as VVF.
    EXPECT_EQ((std::vector<std::string>{"品名", "VVF", "10"}), Texts(d, 1040));
    SelectItem(d, 1040, 0);   // 名称
    // Each field chosen goes to the column whose radio button is on, and the next button is then
    // switched on. Field 0 went to 名称 and field 2 goes to 規格, which leaves 11003 on.
    SelectItem(d, 1040, 2);   // 規格
    EXPECT_EQ(0, x.m_assign[0]);
    EXPECT_EQ(2, x.m_assign[1]);
    EXPECT_TRUE(d.IsDlgButtonChecked(11003));
    Shot(d, "dlg124.png");
    SelectItem(d, 1039, 1);
    // Field numbers belong to one file's layout, so choosing another file sets the assignment back
    // to -1.
    EXPECT_EQ(-1, x.m_assign[0]);
    SetCheck(d, 1345, 1);
    // 1345 makes the tab the separator, and the line already chosen is split again into x and Y.
    PressButton(d, 1345);
    EXPECT_EQ((std::vector<std::string>{"x", "Y"}), Texts(d, 1040));
    PressButton(d, IDOK);
    EXPECT_EQ("名称は設定しなければなりません。", boxes.boxes().back().text);
    d.CheckRadioButton(11001, 11008, 11001);   // back to 名称
    // 名称 now takes field 1, which is the value m_assign[0] has after the dialog closes.
    SelectItem(d, 1040, 1);
    SetCheck(d, 3058, 0);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  // The box about the missing 名称 is the only one, so the second OK went through without complaint.
  EXPECT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ(folder + "\\b.csv", dlg.m_path);
  EXPECT_EQ('\t', dlg.m_separator);
  EXPECT_EQ(1, dlg.m_assign[0]);
  EXPECT_EQ(0, dlg.m_horizontal);
  EXPECT_EQ(1, dlg.m_vertical);
  char after[1024];
  _getcwd(after, sizeof after);
  EXPECT_STREQ(before, after);
}

}  // namespace
