// Statements in the print dialog: the preview built from an estimate's print copy with the
// layouts of a new installation, pages drawn with their keys, paging, 白紙, the print
// command without a printer for one estimate and for a batch, and the
// portrait refusal. Pictures of the 鏡, 項目 and 明細 pages go to the run's output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installlayouts.h"
#include "gavrin3/gavrin3.h"
#include "mituprndlg.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "prndata_fixture.h"
#include "prnids.h"
#include "prnres.h"
#include "plat/crt.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "rovena3/rovena3.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "varo4doc.h"

using plat::test::PressButton;
using plat::test::SetCheck;

namespace {

class PrnPagesDlgTest : public PrnDataTest {
 protected:
  void SetUp() override {
    PrnDataTest::SetUp();
    RegisterVaro4PrintResources();
    Varo4StartParam.runMode = 1;
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    CopyInstallLayouts();
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    PrnDataTest::TearDown();
  }
  // Two work items with materials enough for more than one page, a sub-item, and a tax row.
  void Estimate(const char* stem) {
    NewEstimate(stem);
    auto l1 = Blank();
    l1->rows[0] = PItem(21, "空調設備工事", 0, 1, "一式");
    l1->rows[1] = PItem(21, "給排水設備工事", 1, 1, "一式");
    l1->rows[2] = PKind(25, "消費税");
    l1->rows[2].flags = kRowVertical;
    l1->rows[2].taxRate = 10;
    l1->rows[2].amount = 61100;
    l1->rows[0].amount = 511000;
    l1->rows[1].amount = 100000;
    // Enough rows for the summary to go on to 項目 pages.
    for (int i = 3; i < 40; ++i) l1->rows[i] = PMat(("直接材料" + std::to_string(i)).c_str(), 1, 100);
    Write(1, 0, l1.get(), stem);
    auto a = Blank();
    a->rows[0] = PItem(31, "ダクト工事", 0, 1, "本社");
    for (int i = 1; i < 12; ++i) a->rows[i] = PMat(("配管材料" + std::to_string(i)).c_str(), i, 1000);
    Write(2, 0, a.get(), stem);
    auto b = Blank();
    b->rows[0] = PMat("給水管", 10, 10000);
    Write(2, 1, b.get(), stem);
    auto c = Blank();
    c->rows[0] = PMat("スパイラルダクト", 20, 2500);
    c->rows[1] = PMat("吹出口", 5, 8000);
    Write(3, 0, c.get(), stem);
    MarkSlots({0, 1}, {0}, stem);
  }
  MituPrnInput Input(std::initializer_list<const char*> stems) {
    MituPrnInput in;
    in.copyFolder = copies;
    in.batch = 1;
    int n = 0;
    for (const char* stem : stems) {
      MituPrnEntry e;
      e.stem = stem;
      e.torihikisaki = std::string("山田設備工業") + std::to_string(++n);
      e.kenmei = "第1期";
      e.koujimei = "本社ビル空調設備工事";
      e.mituNo = "M-10" + std::to_string(n);
      e.makeDate = "2024/06/15";
      in.entries.push_back(e);
    }
    return in;
  }
  void Run(const MituPrnInput& in, const std::function<void(CMituPrnDlg&)>& action, CWnd* owner = nullptr) {
    driver->On(IDD_MITUPRN, [&](CDialog& d) {
      auto& dlg = static_cast<CMituPrnDlg&>(d);
      plat::PumpMessages();
      action(dlg);
      PressButton(dlg, IDOK);
    });
    CMituPrnDlg dlg(owner);
    dlg.SetInput(in);
    dlg.DoModal();
  }
  // The texts a page draws, on a recording device of the pane's size.
  static std::string PageTexts(CMituPrnDlg& d) {
    RECT c;
    d.m_Preview->GetClientRect(&c);
    HDC dc = plat::CreateRecordingDC(c.right, c.bottom);
    d.DrawPage(1, CDC::FromHandle(dc), 0, 0, 1.0, 4);
    std::string all;
    for (const plat::GdiCall& call : plat::RecordedCalls(dc))
      if (!call.text.empty()) all += call.text + "|";
    DeleteDC(dc);
    return all;
  }
  static void Shot(CMituPrnDlg& d, const std::string& name) {
    plat::PumpMessages(50);
    plat::test::SaveWindowPng(d.m_Preview->m_hWnd, plat::test::RunOutputFolder("varo4print") + "/" + name + ".png");
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(PrnPagesDlgTest, StatementPagesArePreviewedAndPaged) {
  Estimate("E1");
  int pages = 0;
  std::string texts[3];
  int codes[3] = {};
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    d.MoveWindow(0, 0, 1400, 1000);   // a screen's size, for the pictures
    plat::PumpMessages();
    pages = d.m_PageCount;
    ASSERT_GE(pages, 3);
    for (int p = 1; p <= pages; ++p) {
      EXPECT_EQ(p, d.m_CurPage);
      const int code = d.GetPageCode(p);
      if (code >= 2 && code <= 4 && codes[code - 2] == 0) {
        codes[code - 2] = p;
        texts[code - 2] = PageTexts(d);
        Shot(d, code == 2 ? "page-kagami" : code == 3 ? "page-koumoku" : "page-meisai");
      }
      PressButton(d, IDC_MP_NEXT);
    }
    EXPECT_EQ(pages, d.m_CurPage);   // 次へ on the last page changes nothing
    SetCheck(d, IDC_MP_HAKUSHI, true);
    PressButton(d, IDC_MP_PREV);
    EXPECT_EQ(pages, d.m_CurPage);   // nor does paging while 白紙 is checked
    SetCheck(d, IDC_MP_HAKUSHI, false);
    for (int i = 0; i < pages + 2; ++i) PressButton(d, IDC_MP_PREV);
    EXPECT_EQ(1, d.m_CurPage);
  });
  EXPECT_EQ(1, codes[0]);
  EXPECT_EQ(2, codes[1]);
  EXPECT_GT(codes[2], 2);
  EXPECT_NE(std::string::npos, texts[1].find("直接材料39")) << texts[1];
  EXPECT_NE(std::string::npos, texts[0].find("空調設備工事")) << texts[0];
  EXPECT_NE(std::string::npos, texts[0].find("山田設備工業1")) << texts[0];
  EXPECT_NE(std::string::npos, texts[2].find("配管材料11")) << texts[2];
  EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(PrnPagesDlgTest, PrintWithoutPrinterIsToldForOneAndForEveryEstimateOfABatch) {
  Estimate("E1");
  Estimate("E2");
  Estimate("E3");
  std::string customer;
  Run(Input({"E1"}), [&](CMituPrnDlg& d) { PressButton(d, IDC_MP_PRINT); });
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("プリンタードライバーが正しくインストールされていません。", boxes->boxes()[0].text);
  EXPECT_EQ("印刷ﾍﾟｰｼﾞ", boxes->boxes()[0].caption);
  boxes->Clear();
  Varo4StartParam.runMode = 2;
  int rebuilt = 0;
  // The estimate window over which the dialog opens: its title follows the estimate printed.
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "山田設備工業1- No.1 - 工事(件名)", WS_OVERLAPPED, RECT{0, 0, 300, 200},
                             nullptr, 0));
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD, RECT{0, 0, 300, 200}, &frame, 0));
  auto title = [&] {
    char t[256] = {};
    frame.GetWindowText(t, sizeof t);
    return std::string(t);
  };
  std::string opened;
  Run(Input({"E1", "E2", "E3"}), [&](CMituPrnDlg& d) {
    opened = title();
    const int before = d.m_PreviewRebuilds;
    PressButton(d, IDC_MP_PRINT);
    rebuilt = d.m_PreviewRebuilds - before;
    char buf[128] = {};
    d.GetDlgItemText(IDC_MP_TORIHIKI, buf, sizeof buf);
    customer = buf;
  }, &view);
  EXPECT_EQ(3u, boxes->boxes().size());
  EXPECT_EQ(3, rebuilt);
  EXPECT_EQ("山田設備工業3", customer);
  EXPECT_EQ("山田設備工業1- No.M-101 - 本社ビル空調設備工事(第1期)", opened);
  EXPECT_EQ("山田設備工業3- No.M-103 - 本社ビル空調設備工事(第1期)", title());
  char logged[256] = {};
  ASSERT_TRUE(GetOmbrikLog("TITLE", logged));
  EXPECT_EQ(title(), logged) << "the launcher finds the window by its new title";
  view.DestroyWindow();
  frame.DestroyWindow();
}

// The cost statement and the material totals are landscape: choosing them checks 横A, and
// either portrait form is refused for them and for the labels; the statements take it.
TEST_F(PrnPagesDlgTest, PortraitFormsOfEveryKind) {
  Estimate("E1");
  struct Case {
    int kind, form;
    bool refused;
  };
  const Case cases[] = {{5008, 5234, true},  {5008, 5235, true},  {5009, 5234, true}, {5009, 5235, true},
                        {5010, 5235, true},  {5005, 5235, false}, {5006, 5234, false}};
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.form));
      d.CheckRadioButton(5005, 5013, c.kind);
      PressButton(d, c.kind);
      plat::PumpMessages();
      if (c.kind == 5008 || c.kind == 5009) EXPECT_EQ(1, d.IsDlgButtonChecked(5236));
      boxes->Clear();
      d.CheckRadioButton(5234, 5237, c.form);
      PressButton(d, c.form);
      plat::PumpMessages();
      if (c.refused) {
        ASSERT_EQ(1u, boxes->boxes().size());
        EXPECT_EQ("印刷", boxes->boxes()[0].caption);
        EXPECT_EQ("選択されている印刷物の縦印刷はできません。", boxes->boxes()[0].text);
        EXPECT_EQ(1, d.IsDlgButtonChecked(5236));
        EXPECT_EQ(0, d.IsDlgButtonChecked(c.form));
      } else {
        EXPECT_TRUE(boxes->boxes().empty());
        EXPECT_EQ(1, d.IsDlgButtonChecked(c.form));
      }
    }
  });
}

TEST_F(PrnPagesDlgTest, PortraitRefusedForLabelsAndMissingLayoutsTold) {
  Estimate("E1");
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    SetCheck(d, 5005, false);
    SetCheck(d, 5010, true);
    PressButton(d, 5234);
    plat::PumpMessages();
    EXPECT_EQ(1, d.IsDlgButtonChecked(5236));
    EXPECT_EQ(0, d.IsDlgButtonChecked(5234));
    // The cost statement is landscape; its first page is the cover.
    SetCheck(d, 5010, false);
    SetCheck(d, 5008, true);
    SetCheck(d, 5235, true);
    PressButton(d, 5008);
    plat::PumpMessages();
    EXPECT_EQ(1, d.IsDlgButtonChecked(5236));
    EXPECT_GE(d.m_PageCount, 2);
    EXPECT_NE(std::string::npos, PageTexts(d).find("原  価  計  算  書"));
  });
  bool refused = false;
  for (const auto& b : boxes->boxes()) refused |= b.text == "選択されている印刷物の縦印刷はできません。";
  EXPECT_TRUE(refused);
  // Without layouts the statement is not built and the preview tells it.
  std::filesystem::remove_all(plat::HostPath("C:\\LAYOUT"));
  boxes->Clear();
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    SetCheck(d, 5010, false);   // the last kind was stored when the dialog closed
    SetCheck(d, 5005, true);
    PressButton(d, 5005);
    plat::PumpMessages();
  });
  bool told = false;
  for (const auto& b : boxes->boxes()) told |= b.text == "鏡形式ファイルがありません。" && b.caption == "形式";
  EXPECT_TRUE(told);
}

}  // namespace

namespace {

LytContent Item(const char* key, double y, const char* text = "", int option = 0, double h = 3) {
  LytContent c;
  c.key = key;
  c.x = 5;
  c.y = y;
  c.width = 60;
  c.height = h;
  c.fontName = "ＭＳ ゴシック";
  c.weight = 400;
  c.lineCount = 1;
  c.format = 0x24;
  c.text = text;
  c.option = option;
  return c;
}

bool Has(const std::string& all, const std::string& part) { return all.find(part) != std::string::npos; }

TEST_F(PrnPagesDlgTest, EveryKeyDrawsItsData) {
  Estimate("E1");
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    d.MoveWindow(0, 0, 1400, 1000);
    plat::PumpMessages();
    ASSERT_EQ(1, d.m_LayoutResult);
    d.SetDlgItemText(IDC_MP_BUSHO, "工事部");
    for (int id : {1111, 1112, 1113, 1114, (int)IDC_MP_DATE}) SetCheck(d, id, true);
    d.m_AtePost = "1234567";
    const char* addr[5] = {"東京都", "千代田区", "丸の内1-1", "ビル", "5F"};
    for (int i = 0; i < 5; ++i) d.m_AteAddr[i] = addr[i];
    d.m_AteTel = "03-1111";
    d.m_AteFax = "03-2222";
    d.m_Bikou[2] = "納期";
    d.m_Bikou[3] = "受注後2週間";
    char packed[400];
    const LytContent items[] = {
        Item("@TORIHIKISAKI", 2, "", 1),  Item("@TORIHIKISAKI", 5, "", 7), Item("@BUSHO", 8),
        Item("@NO", 11, "99999999"),      Item("@NO", 14, "見積番号 "),   Item("@KINGAKU", 17, "御見積金額"),
        Item("@KINGAKU2", 20, "税抜金額"), Item("@TAX", 23),                Item("@KOUJIMEI", 26, "工事名"),
        Item("@KENMEI", 29, "件名"),      Item("@MEMO", 32, "メモ欄"),      Item("@BIKOU", 35, "", 2, 5),
        Item("@ADD1", 41, "", 31),        Item("@ADD1", 44, "", 0),         Item("@TELFAX", 47, "", 0),
        Item("@TELFAX", 50, "", 1),       Item("STATIC", 53, "固定文字"),   Item("STATIC", 56, "隠れ文字", 2),
        Item("STATIC3", 59, Make3text(packed, "御見積書", "御請求書", "納品書")), Item("@PAGE", 62, "", 1),
        Item("@SHEET", 66, "", 0, 30),    Item("LINE1", 97),                 Item("RECT", 98)};
    d.contentCount = 0;
    for (const LytContent& c : items) d.contents[d.contentCount++] = c;
    d.m_PageFlag = 1;
    d.m_PageOption = d.m_PageUchiwake = 0;
    const std::string all = PageTexts(d);
    EXPECT_TRUE(Has(all, "山田設備工業1 様|")) << all;
    EXPECT_TRUE(Has(all, "|山田設備工業1|")) << all;
    EXPECT_TRUE(Has(all, "工事部"));
    EXPECT_TRUE(Has(all, "No.M-101"));
    EXPECT_TRUE(Has(all, "見積番号 M-101"));
    // By hand: 511,000 + 100,000 + 37 materials of 100 = 614,700 net; the tax row goes
    // after the data with the settings' 5 % (tax added, mode 1): 30,735; 645,435 in all.
    // The amounts carry the layout's suffix "-".
    EXPECT_TRUE(Has(all, "|\\645,435-|")) << all;   // @KINGAKU
    EXPECT_TRUE(Has(all, "|\\614,700-|")) << all;   // @KINGAKU2
    EXPECT_TRUE(Has(all, "|\\30,735-|")) << all;    // @TAX
    EXPECT_TRUE(Has(all, "本社ビル空調設備工事"));
    EXPECT_TRUE(Has(all, "第1期"));
    EXPECT_FALSE(Has(all, "メモ欄"));
    EXPECT_TRUE(Has(all, "納期"));
    EXPECT_TRUE(Has(all, "受注後2週間"));
    EXPECT_TRUE(Has(all, "東京都千代田区丸の内1-1ビル5F"));
    EXPECT_TRUE(Has(all, "03-1111"));
    EXPECT_TRUE(Has(all, "03-2222"));
    EXPECT_TRUE(Has(all, "固定文字"));
    EXPECT_FALSE(Has(all, "隠れ文字"));
    EXPECT_TRUE(Has(all, "御見積書"));
    EXPECT_FALSE(Has(all, "御請求書"));
    EXPECT_TRUE(Has(all, "空調設備工事"));   // the table of the page
    // Page numbers over the whole document: the A forms count page 2 as page 1, and the
    // page before it has no number at all.
    ASSERT_GE(d.m_PageCount, 2);
    EXPECT_FALSE(Has(all, "|0/")) << all;
    d.m_CurPage = 2;
    EXPECT_TRUE(Has(PageTexts(d), "|" + crt_format("1/%d", d.m_PageCount - 1) + "|"));
    d.m_CurPage = 1;
    SetCheck(d, 5234, false);
    SetCheck(d, 5235, true);
    EXPECT_TRUE(Has(PageTexts(d), "|" + crt_format("1/%d", d.m_PageCount) + "|"));
    d.m_PageUchiwake = 1;
    d.m_PageNoOffset = 10;
    EXPECT_TRUE(Has(PageTexts(d), "|" + crt_format("11/%d", 10 + d.m_PartPageCount[0]) + "|"));
    d.m_PageFlag = 0;
    EXPECT_FALSE(Has(PageTexts(d), "11/"));

    // 金額無: no amount, no tax, no prices.
    SetCheck(d, IDC_MP_NOKINGAKU, true);
    const std::string none = PageTexts(d);
    EXPECT_FALSE(Has(none, "645,435"));
    EXPECT_FALSE(Has(none, "511,000"));
    EXPECT_TRUE(Has(none, "空調設備工事"));
  });
}

// The pane shows the page the printer prints, made small: a content of the layout sits at
// the same share of the paper on both, here the page number at 80 % across and 97 % down
// the printable area, as the layouts place it.
TEST_F(PrnPagesDlgTest, PreviewPlacesContentsWhereThePrinterDoes) {
  Estimate("E1");
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    d.MoveWindow(0, 0, 1400, 1000);
    plat::PumpMessages();
    ASSERT_EQ(1, d.m_LayoutResult);
    SetCheck(d, 5234, false);
    SetCheck(d, 5235, true);
    d.m_PageFlag = 1;
    d.m_PageOption = d.m_PageUchiwake = 0;
    LytContent page = Item("@PAGE", 97, "", 1, 2.5);
    page.x = 80;
    page.width = 18;
    d.contentCount = 0;
    d.contents[d.contentCount++] = page;
    const std::string number = crt_format("1/%d", d.m_PageCount);
    // Where the number's box starts, as shares of the page's width and height.
    auto place = [&](int mode, HDC dc, const RECT& paper) {
      d.DrawPage(mode, CDC::FromHandle(dc), 0, 0, 1.0, 4);
      double at[2] = {-1, -1};
      for (const plat::GdiCall& call : plat::RecordedCalls(dc))
        if (call.text == number && call.args.size() >= 4) {
          at[0] = double(call.args[0] - paper.left) / (paper.right - paper.left);
          at[1] = double(call.args[1] - paper.top) / (paper.bottom - paper.top);
        }
      DeleteDC(dc);
      return std::pair<double, double>(at[0], at[1]);
    };
    RECT c;
    d.m_Preview->GetClientRect(&c);
    d.SetPreviewPageRect();
    const RECT pane = d.m_Preview->m_PageRect;
    const auto shown = place(1, plat::CreateRecordingDC(c.right, c.bottom), pane);
    // A4 on a 600 dpi printer: 4961 x 7016 units, 30 kept clear at each edge. By hand:
    // left 30 + 0.80 x 4901 = 3950.8, top 30 + 0.97 x 6956 = 6777.3.
    d.m_PageRect[0] = d.m_PageRect[1] = 0;
    d.m_PageRect[2] = 4961;
    d.m_PageRect[3] = 7016;
    const auto printed = place(2, plat::CreateRecordingDC(4961, 7016), RECT{0, 0, 4961, 7016});
    EXPECT_NEAR(3950.0 / 4961, printed.first, 0.0002);
    EXPECT_NEAR(6777.0 / 7016, printed.second, 0.0002);
    // The pane is some hundred pixels high: two pixels is as near as it can come.
    EXPECT_NEAR(printed.first, shown.first, 2.0 / (pane.right - pane.left)) << "across";
    EXPECT_NEAR(printed.second, shown.second, 2.0 / (pane.bottom - pane.top)) << "down";
    d.SetPreviewPageRect();
  });
}

// Tax included (mode 3) with the tax row already where the print options want it: the
// amount, the net amount and @TAX come from the row's rate (10 %), not the settings' 8 %.
// By hand: 2 x 30,000 + 1 x 50,000 = 110,000; tax 10 % 11,000; total 121,000, of which
// 110,000 net and 11,000 tax.
TEST_F(PrnPagesDlgTest, TaxIncludedEstimateWithItsTaxRowInPlace) {
  SetTaxIni(nullptr, 8, -1, 1);
  SetTaxModeIni(0, 0, 0, 0, 0, 3, 3);
  NewEstimate("E1");
  auto l1 = Blank();
  l1->rows[0] = PMat("配管材料", 2, 30000);
  l1->rows[1] = PMat("器具", 1, 50000);
  l1->rows[2] = PKind(25, "消費税");
  l1->rows[2].flags = kRowVertical;
  l1->rows[2].taxRate = 10;
  l1->rows[2].amount = 11000;
  Write(1, 0, l1.get(), "E1");
  MarkSlots({}, {}, "E1");
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    d.MoveWindow(0, 0, 1400, 1000);
    plat::PumpMessages();
    ASSERT_EQ(3, d.DocTaxMode());
    ASSERT_EQ(1, d.m_SheetHasTax);
    EXPECT_EQ(10, ReadEstimateTaxRate(d.StemPath("E1").c_str()));
    d.contentCount = 0;
    d.contents[d.contentCount++] = Item("@KINGAKU", 17, "御見積金額");
    d.contents[d.contentCount++] = Item("@TAX", 23);
    const std::string all = PageTexts(d);
    // Amounts carry the layout's suffix "-".
    EXPECT_TRUE(Has(all, "\\121,000- (税抜\\110,000)")) << all;
    EXPECT_TRUE(Has(all, "|\\11,000-|")) << all;
    EXPECT_EQ("11000", d.m_TaxText);
  });
}

// An estimate without rows, previewed with the installed layouts of both groups (標準 and
// 枠付き): its pages carry no page number, never one of zero pages.
TEST_F(PrnPagesDlgTest, AnEmptyEstimatePrintsNoPageNumber) {
  NewEstimate("E0");
  MarkSlots({}, {}, "E0");
  for (int group : {1, 2}) {
    SCOPED_TRACE(group);
    SetInitLayoutGroupIni(group, group);
    std::vector<std::string> pages;
    Run(Input({"E0"}), [&](CMituPrnDlg& d) {
      d.MoveWindow(0, 0, 1400, 1000);
      plat::PumpMessages();
      ASSERT_EQ(1, d.m_LayoutResult);
      ASSERT_NE(d.contentCount, 0);
      for (int kind : {5005, 5006}) {
        d.CheckRadioButton(5005, 5013, kind);
        PressButton(d, kind);
        plat::PumpMessages();
        for (d.m_CurPage = 1; d.m_CurPage <= std::max(1, d.m_PageCount); ++d.m_CurPage) pages.push_back(PageTexts(d));
      }
    });
    ASSERT_FALSE(pages.empty());
    for (const std::string& page : pages) {
      EXPECT_FALSE(Has(page, "0/0")) << page;
      EXPECT_FALSE(Has(page, "|0|")) << page;
    }
  }
}

// 消費税 off in 詳細 (tax added, no tax on the cover): the tax row is turned off, so the
// estimate has no tax (T = 0) and the tax item prints its caption with an empty amount.
// By hand: 511,000 + 100,000 + 37 x 100 = 614,700, the amount without tax.
TEST_F(PrnPagesDlgTest, TaxOffPrintsTheNetAmountAndNoTax) {
  Estimate("E1");
  for (int group : {1, 2}) {
    SCOPED_TRACE(group);
    SetInitLayoutGroupIni(group, group);
    std::string all;
    Run(Input({"E1"}), [&](CMituPrnDlg& d) {
      d.MoveWindow(0, 0, 1400, 1000);
      plat::PumpMessages();
      driver->On(IDD_PRNDETAIL, [](CDialog& detail) {
        SetCheck(detail, 1256, 0);
        PressButton(detail, IDOK);
      });
      PressButton(d, IDC_MP_DETAIL);
      plat::PumpMessages();
      ASSERT_EQ(0, d.m_SheetHasTax);
      d.m_CurPage = 1;
      all = PageTexts(d);
    });
    EXPECT_TRUE(Has(all, "|\\614,700-|")) << all;
    EXPECT_TRUE(Has(all, "|消費税|")) << all;
    EXPECT_FALSE(Has(all, "61,100")) << all;
    EXPECT_FALSE(Has(all, "675,800")) << all;
  }
}

TEST_F(PrnPagesDlgTest, TaxTextBelongsToTheEstimateOfThePage) {
  Estimate("E1");
  Estimate("E2");
  auto s = Read(1, 0, "E2");
  s->rows[0].amount = 911000;   // the second estimate's total, and so its tax, differ
  Write(1, 0, s.get(), "E2");
  std::string first, second;
  Run(Input({"E1", "E2"}), [&](CMituPrnDlg& d) {
    d.MoveWindow(0, 0, 1400, 1000);
    plat::PumpMessages();
    auto onlyTax = [&] {
      d.contentCount = 1;
      d.contents[0] = Item("@TAX", 10);
      return PageTexts(d);
    };
    first = onlyTax();
    d.m_MituCur = 1;
    d.OnPreview();
    second = onlyTax();
  });
  EXPECT_NE(first, second);
}

}  // namespace

// The statement file of a three-level estimate: the head lines, then the table of every
// page in the print range, with commas for a ".csv" name and tabs otherwise.
TEST_F(PrnPagesDlgTest, StatementFileOfAThreeLevelEstimate) {
  Estimate("E1");
  mymkdir("C:\\OUT\\");
  int pages = 0, after = 0;
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    pages = d.m_PageCount;
    SetCheck(d, IDC_MP_DATE, false);
    PressButton(d, IDC_MP_NEXT);
    EXPECT_EQ(1, d.WriteStatementFile("C:\\OUT\\s.csv"));
    EXPECT_EQ(1, d.WriteStatementFile("C:\\OUT\\s.txt"));
    after = d.m_CurPage;
  });
  EXPECT_EQ(1, after);
  std::string csv, txt;
  ASSERT_TRUE(plat::ReadWholeFile("C:\\OUT\\s.csv", csv));
  ASSERT_TRUE(plat::ReadWholeFile("C:\\OUT\\s.txt", txt));
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        out.push_back(text.substr(at) + "<no CR LF>");
        break;
      }
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  const std::vector<std::string> c = lines(csv), t = lines(txt);
  ASSERT_GE(pages, 3);
  ASSERT_GT(c.size(), 12u);
  ASSERT_EQ(c.size(), t.size());
  // The head: number, customer, construction, subject, grand total with tax, title.
  EXPECT_EQ((std::vector<std::string>{"M-101", "山田設備工業1御中", "本社ビル空調設備工事", "第1期", "645435",
                                      "御 見 積 書", "名　　称,規　　格,数　量,単位,単　価,金　　額,備　考,",
                                      "\" 1.空調設備工事\",\"一式\",\"1 \",\"\",\" \",\"511000  \",\"\","}),
            std::vector<std::string>(c.begin(), c.begin() + 8));
  EXPECT_EQ(" 1.空調設備工事\t一式\t1 \t\t \t511000  \t\t", t[7]);
  // Every page of the range: the 鏡 page carries on, the 明細 pages of both work items follow.
  auto has = [&](const std::string& line) { return std::find(c.begin(), c.end(), line) != c.end(); };
  EXPECT_TRUE(has("次　頁　へ,,,,,"));
  EXPECT_TRUE(has("\"41\",\"消費税\",\"\",\" \",\"\",\"\",\"30735  \",\"\","));
  EXPECT_TRUE(has("合　　計,,,,,645435,"));
  EXPECT_TRUE(has("\"配管材料11\",\"\",\"11 \",\"\",\"1000 \",\"11000  \",\"\","));
  EXPECT_TRUE(has("\"給水管\",\"\",\"10 \",\"\",\"10000 \",\"100000  \",\"\","));
  EXPECT_EQ("合　　計,,,,,90000,", c.back());
  EXPECT_TRUE(boxes->boxes().empty());
}
