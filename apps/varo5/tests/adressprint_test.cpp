// VARO5's address printing dialog from its toolbar button, headless: the warning without
// a ledger, the entry names, ﾌﾟﾚﾋﾞｭｰ into a label position and the single address, the
// honorific put to a placed name when it is drawn, Esc and 郵便 opening the postal-code
// lookup, the settings kept by 終了, and the print jobs of every page kind. The lookup
// itself on a small postal fixture: codes, the general town, a long town, searches and
// the remembered prefecture.
#include <filesystem>
#include <string>
#include <vector>

#include "addressprint/dialogs.h"
#include "addressprint/previewwnd.h"
#include "demohost.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/printers.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/uitest.h"
#include "rovena3/rovena3.h"
#include "tanpadressprn.h"
#include "tirnel3/settings_io.h"
#include "tirnel3/settings_print.h"
#include "varo5winfixture.h"
#include "yuubinsanshou.h"
#include "plat/testprinters.h"

CVaro5App theApp;

namespace {

namespace ap = addressprint;

class AdressPrintTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    plat::test::TestPrinterSpec spec;
    spec.papers = {{9, "A4", 2100, 2970}, {12, "B4", 2570, 3640}, {8, "A3", 2970, 4200}, {43, "はがき", 1000, 1480},
                   {71, "角2", 2400, 3320}};
    plat::test::AddTestPrinter(spec);
    SetPrnDrvIni(1, "TESTPRN,winspool,TEST:");
    SetStdPrnIni(1, 1);
    // The notice of the envelopes stays away.
    SetFuutouChuuiV5(1);
    // Postal lists: code, two unused texts, city, town.
    Put(std::string(kSys) + "MAIL\\北海道.csv",
        "0600000,a,b,札幌市中央区,以下に掲載がない場合\r\n"
        "600041,a,b,札幌市中央区,大通東\r\n"
        "0640941,a,b,札幌市中央区,旭ケ丘\r\n"
        "0010000,a,b,札幌市北区,以下に掲載がない場合\r\n"
        "0790000,a,b,中央町,あいうえおかきくけこa\r\n");
    Put(std::string(kSys) + "MAIL\\東京都.csv", "1000001,a,b,千代田区,千代田\r\n");
  }
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    Varo5WindowTest::TearDown();
  }
  // Ledger 1 open with entries for the customers given (department "部" + index).
  void LedgerWith(const std::vector<const char*>& customers) {
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "台帳");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> e(TANP_ENTRIES);
    for (size_t i = 0; i < customers.size(); ++i) {
      // Entry 2 is left free: a free entry is not listed.
      const size_t at = i < 2 ? i : i + 1;
      e[at] = Entry(1, (int)at + 1, 2, "工事", false);
      PutText(e[at].customer, customers[i]);
      PutText(e[at].department, "部" + std::to_string(i));
    }
    WriteEntryFile(1, e);
    SetDaichouV5(0);
  }
  static std::string Text(CWnd& d, int id) {
    char buf[256] = {};
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
  // Clicks label position 0 on the preview as the user does.
  static void ClickFirstLabel(CTanpAdressPrnDlg& d) {
    ap::CAdressPreviewWnd* p = d.m_Preview;
    ASSERT_NE(p, nullptr);
    for (int y = 1; y < p->m_ClientH; y += 4)
      for (int x = 1; x < p->m_ClientW; x += 4)
        if (p->HitTestLabel(x, y) == 0) {
          ::SendMessage(p->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
          return;
        }
    FAIL() << "no label on the preview";
  }
  // The texts drawn for the page with a layout of one name item.
  static std::vector<std::string> DrawnTexts(CTanpAdressPrnDlg& d) {
    d.contents[0] = ap::CAdressHostDlg::FixtureContent("@TORIHIKISAKI");
    d.contentCount = 1;
    HDC rec = plat::CreateRecordingDC(1000, 1400);
    d.DrawPage(1, CDC::FromHandle(rec), 0, 0);
    std::vector<std::string> out;
    for (const plat::GdiCall& call : plat::RecordedCalls(rec))
      if (!call.text.empty()) out.push_back(call.text);
    DeleteDC(rec);
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& t) {
    for (const std::string& s : v)
      if (s.find(t) != std::string::npos) return true;
    return false;
  }
  static CTanpAdressPrnDlg& Dlg(CDialog& d) { return dynamic_cast<CTanpAdressPrnDlg&>(d); }
};

TEST_F(AdressPrintTest, NoLedgerOnlyTheWarning) {
  Open();
  Tool(ID_V5_ADDRESS);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "印刷する台帳が選択されていません。");
  EXPECT_EQ(LastCaption(), "印刷");
  EXPECT_EQ(boxes_->boxes()[0].type & MB_ICONMASK, (UINT)MB_ICONWARNING);
  EXPECT_TRUE(driver_->opened().empty());
  EXPECT_FALSE(Pressed(ID_V5_ADDRESS));
}

TEST_F(AdressPrintTest, NamesPlacingAndTheHonorific) {
  LedgerWith({"山田設備", "山田設備", "東邦電気"});
  SetPrnKeishouV5(1);
  SetPrnZaichuuV5(0, 0, "");
  Open();
  bool ran = false;
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& dd) {
    CTanpAdressPrnDlg& d = Dlg(dd);
    plat::PumpMessages(10);
    // One line per used entry, repeats kept; picking puts the entry's department.
    auto* names = static_cast<CComboBox*>(d.GetDlgItem(IDC_TA_NAME));
    ASSERT_EQ(names->GetCount(), 3);
    CString second;
    names->GetLBText(1, second);
    EXPECT_EQ(std::string((const char*)second), "山田設備");
    plat::test::SelectItem(d, IDC_TA_NAME, 2);
    EXPECT_EQ(Text(d, IDC_TA_BUSHO), "部2");
    // The 在中 kind and text stay disabled while 在中 is off.
    EXPECT_FALSE(d.GetDlgItem(IDC_TA_ZKIND)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(IDC_TA_ZAICHUU)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_TA_KIND1)->IsWindowEnabled());

    // ﾌﾟﾚﾋﾞｭｰ without a selected label changes no label.
    plat::test::SetControlText(d, IDC_TA_NAME, "新しい客");
    plat::test::PressButton(d, IDC_TA_PLACE);
    for (int p = 0; p < ap::kLabelPositions; ++p) EXPECT_EQ(d.m_LabelState[p], ap::kLabelEmpty);

    // A selected label takes the typed texts, the name without honorific.
    ClickFirstLabel(d);
    EXPECT_EQ(d.m_Selected, 0);
    plat::test::SetControlText(d, IDC_TA_TOWN, "丸の内一丁目丸の内二丁目");  // 24 bytes: cut to 20
    plat::test::PressButton(d, IDC_TA_PLACE);
    EXPECT_EQ(d.m_LabelState[0], ap::kLabelFilled);
    EXPECT_EQ(d.m_Labels[0][ap::kTextName], "新しい客");
    EXPECT_EQ(d.m_Labels[0][ap::kTextBusho], "部2");
    EXPECT_EQ(d.m_Labels[0][ap::kTextTown], "丸の内一丁目丸の内二");
    EXPECT_EQ(d.m_Selected, -1);
    EXPECT_FALSE(Has(DrawnTexts(d), "新しい客 様"));
    EXPECT_TRUE(Has(DrawnTexts(d), "新しい客"));
    // The honorific chosen afterwards changes the drawn name.
    plat::test::PressButton(d, IDC_TA_SAMA);
    plat::PumpMessages(10);
    EXPECT_TRUE(Has(DrawnTexts(d), "新しい客 様"));

    // 封筒: the single address takes the texts.
    plat::test::PressButton(d, IDC_TA_FUUTOU);
    EXPECT_TRUE(d.GetDlgItem(IDC_TA_KIND1 + 6)->IsWindowEnabled());
    plat::test::SetControlText(d, IDC_TA_NAME, "封筒の客");
    plat::test::PressButton(d, IDC_TA_PLACE);
    EXPECT_EQ(d.m_Single[ap::kTextName], "封筒の客");
    EXPECT_EQ(d.m_Labels[0][ap::kTextName], "新しい客");

    plat::test::SetCheck(d, IDC_TA_ZAICHUU, 1);
    plat::test::SelectItem(d, IDC_TA_ZKIND, 1);
    EXPECT_EQ(Text(d, IDC_TA_ZTEXT), "請求書在中");
    plat::test::PressButton(d, IDC_TA_DEVICE);
    ran = true;
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_ADDRESS);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(Pressed(ID_V5_ADDRESS));
  // 終了 keeps the honorific, the 在中 state and the device choice.
  EXPECT_EQ(GetPrnKeishouV5(), 2);
  int on = 0, kind = 0;
  char text[64] = {};
  GetPrnZaichuuV5(&on, &kind, text);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(std::string(text), "請求書在中");
  EXPECT_EQ(GetPrnDevModeV5(), 1);
}

TEST_F(AdressPrintTest, EscAndYuubinOpenTheLookup) {
  LedgerWith({"客"});
  Open();
  int lookups = 0;
  std::vector<std::string> preselected;
  bool pasteHidden = false;
  driver_->On(125, [&](CDialog& d) {
    ++lookups;
    preselected.push_back(Text(d, 197));
    plat::test::PressButton(d, IDCANCEL);
  });
  driver_->On(125, [&](CDialog& d) {
    ++lookups;
    preselected.push_back(Text(d, 197));
    pasteHidden = !d.GetDlgItem(196)->IsWindowVisible();
    plat::test::SelectItem(d, 193, 0);     // 北海道
    plat::test::SelectItem(d, 194, 0);     // 札幌市中央区
    plat::test::SelectItem(d, 195, 1);     // 大通東
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(125, [&](CDialog& d) {
    ++lookups;
    preselected.push_back(Text(d, 197));
    plat::test::PressButton(d, IDCANCEL);
  });
  std::vector<std::string> after;
  bool open = false;
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& d) {
    plat::test::SetControlText(d, IDC_TA_KEN, "東京都");
    // Esc: the lookup, and the dialog stays.
    // Esc in an edit, as the message loop hands keys to the dialog.
    MSG esc{};
    esc.hwnd = d.GetDlgItem(IDC_TA_BUSHO)->m_hWnd;
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    EXPECT_TRUE(d.PreTranslateMessage(&esc));
    plat::PumpMessages(10);
    open = ::IsWindow(d.m_hWnd) && d.IsWindowVisible();
    plat::test::PressButton(d, IDC_TA_YUUBIN);
    for (int id : {IDC_TA_POST, IDC_TA_KEN, IDC_TA_CITY, IDC_TA_TOWN}) after.push_back(Text(d, id));
    plat::test::PressButton(d, IDC_TA_YUUBIN);
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_ADDRESS);
  EXPECT_EQ(lookups, 3);
  EXPECT_TRUE(open);
  EXPECT_TRUE(pasteHidden);
  // A fresh installation opens without a selection; then the chosen prefecture.
  EXPECT_EQ(preselected, (std::vector<std::string>{"", "", "北海道"}));
  EXPECT_EQ(after, (std::vector<std::string>{"060-0041", "北海道", "札幌市中央区", "大通東"}));
}

TEST_F(AdressPrintTest, LookupCodesTownsAndSearches) {
  struct Case {
    int ken, city, town;
    const char* code;
    const char* townOut;
    const char* message;
  };
  const Case cases[] = {
      {0, 0, 1, "060-0041", "大通東", nullptr},
      {12, 0, 0, "100-0001", "千代田", nullptr},
      {0, 0, 0, "060-0000", "", nullptr},
      {0, 2, 0, "079-0000", "あいうえおかきくけこa", "町域名が長すぎますので修正して下さい。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    boxes_->Clear();
    driver_->On(125, [&](CDialog& d) {
      plat::test::SelectItem(d, 193, c.ken);
      plat::test::SelectItem(d, 194, c.city);
      plat::test::SelectItem(d, 195, c.town);
      plat::test::PressButton(d, IDOK);
    });
    CYuubinSanshouDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_yubin, c.code);
    EXPECT_EQ(dlg.m_chou, c.townOut);
    if (c.message) {
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_EQ(LastText(), c.message);
    } else {
      EXPECT_TRUE(boxes_->boxes().empty());
    }
  }
  // Keys match from the start of a name; 了解 needs a town; nothing is remembered when
  // the caller does not ask for it.
  boxes_->Clear();
  driver_->On(125, [&](CDialog& d) {
    plat::test::SelectItem(d, 193, 0);
    plat::test::SetControlText(d, 200, "中央区");
    plat::test::PressButton(d, 201);
    plat::test::SetControlText(d, 200, "札幌市北");
    plat::test::PressButton(d, 201);
    EXPECT_EQ(Text(d, 198), "札幌市北区");
    plat::test::PressButton(d, IDOK);
    plat::test::PressButton(d, IDCANCEL);
  });
  CYuubinSanshouDlg search;
  EXPECT_EQ(search.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].text, "該当する市区町村名はありません。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "検索ｴﾗｰ");
  EXPECT_EQ(boxes_->boxes()[1].text, "住所が指定されていません。");
  EXPECT_EQ(boxes_->boxes()[1].caption, "設定ｴﾗｰ");
  char ken[64] = {};
  EXPECT_EQ(std::string(GetYuubinKenV5(ken)), "");
}

TEST_F(AdressPrintTest, PrintsEveryKind) {
  LedgerWith({"客"});
  Open();
  struct Step {
    int kind;          // radio
    int envelope;      // radio of the kind, 0 none
    bool device;       // ﾃﾞﾊﾞｲｽ依存で印刷
    int paper;         // expected paper code
  };
  const Step steps[] = {
      {IDC_TA_SEAL, 0, false, 9},
      {IDC_TA_FUUTOU, IDC_TA_KIND1 + 2, false, 9},        // 長形3号 on A4
      {IDC_TA_FUUTOU, IDC_TA_KIND1 + 6, true, GetFuutouWinCode(7)},  // 角形1号 by its code
      {IDC_TA_HAGAKI, 0, false, 43},
  };
  std::vector<int> disabledKinds;
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& dd) {
    CTanpAdressPrnDlg& d = Dlg(dd);
    plat::test::SetControlText(d, IDC_TA_NAME, "客");
    for (const Step& s : steps) {
      plat::test::PressButton(d, s.kind);
      if (s.device) {
        plat::test::PressButton(d, IDC_TA_DEVICE);
        // Only the kinds of the printer's codes stay: 角形2号 (71) here.
        for (int k = 0; k < 14; ++k)
          if (!d.GetDlgItem(IDC_TA_KIND1 + k)->IsWindowEnabled()) disabledKinds.push_back(k + 1);
        plat::test::PressButton(d, s.kind);  // choosing 封筒 enables every kind again
      }
      if (s.envelope) plat::test::PressButton(d, s.envelope);
      plat::test::PressButton(d, IDC_TA_PLACE);
      plat::test::PressButton(d, IDC_TA_PRINT);
    }
    // The orientation-mode job of an envelope.
    SetYoushiSounyuuV5(1);
    plat::test::PressButton(d, IDC_TA_DEVICE);
    plat::test::PressButton(d, IDC_TA_FUUTOU);
    plat::test::PressButton(d, IDC_TA_KIND1 + 2);
    plat::test::PressButton(d, IDC_TA_YOKO);
    plat::test::PressButton(d, IDC_TA_PRINT);
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_ADDRESS);
  const auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(jobs[i].devmode.dmPaperSize, steps[i].paper) << i;
    EXPECT_TRUE(jobs[i].ended) << i;
    EXPECT_EQ(jobs[i].pages, 1) << i;
  }
  EXPECT_TRUE(jobs[4].ended);
  std::vector<int> expected;
  for (int k = 1; k <= 14; ++k)
    if (k != 8) expected.push_back(k);
  EXPECT_EQ(disabledKinds, expected);
  for (const auto& b : boxes_->boxes()) ADD_FAILURE() << b.text;
}

// ﾌﾟﾘﾝﾀ chooses the printer of the jobs and with it the offsets they take.
TEST_F(AdressPrintTest, ThePrinterChosenPrintsWithItsOffsets) {
  LedgerWith({"客"});
  plat::test::TestPrinterSpec second;
  second.name = "SECOND";
  second.offsetX = 150;
  second.offsetY = 50;
  plat::test::AddTestPrinter(second);
  SetPrnDrvIni(2, "SECOND,winspool,TEST:");
  SetPrnMergeIni(2, 2, 3, 1);
  Open();
  int offX = 0, offY = 0;
  driver_->On(ap::IDD_PRNSEL, [&](CDialog& d) {
    plat::test::SelectItem(d, Varo5AdressVariant().idPrnList, 1);
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& dd) {
    CTanpAdressPrnDlg& d = Dlg(dd);
    plat::test::PressButton(d, IDC_TA_PRINTER);
    EXPECT_EQ(d.m_PrinterSlot, 2);
    plat::test::PressButton(d, IDC_TA_PRINT);
    offX = d.m_PrnOffsetX;
    offY = d.m_PrnOffsetY;
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_ADDRESS);
  const auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "SECOND");
  EXPECT_EQ(offX, 150);
  EXPECT_EQ(offY, -50);
}

// A stored 在中 text as long as the settings keep (written by hand, or by an older
// dialog whose edit had no limit) opens whole, and a kind outside the list is the first.
TEST_F(AdressPrintTest, ALongStoredZaichuuTextOpensWhole) {
  LedgerWith({"客"});
  std::string stored;
  while (stored.size() < 100) stored += "在中";  // 100 bytes
  ASSERT_TRUE(tirnel3::ini::WriteText(IniPathV5(), "HISTORY", "印刷在中", "1,9"));
  ASSERT_TRUE(tirnel3::ini::WriteText(IniPathV5(), "HISTORY", "印刷在中9", stored.c_str()));
  Open();
  std::string shown;
  int sel = -2;
  UINT limit = 0;
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& d) {
    shown = Text(d, IDC_TA_ZTEXT);
    sel = static_cast<CComboBox*>(d.GetDlgItem(IDC_TA_ZKIND))->GetCurSel();
    limit = dynamic_cast<CEdit*>(d.GetDlgItem(IDC_TA_ZTEXT))->GetLimitText();
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_ADDRESS);
  // 98 bytes: 99 would split the 50th character.
  EXPECT_EQ(shown, stored.substr(0, 98));
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(limit, 99u);
  EXPECT_EQ(tirnel3::ini::ReadText(IniPathV5(), "HISTORY", "印刷在中", "", 100), "1,0");
  EXPECT_EQ(tirnel3::ini::ReadText(IniPathV5(), "HISTORY", "印刷在中0", "", 100), stored.substr(0, 98));
}

// The stamp prints as the dialog shows it at 印刷: switched off, or with a text typed or
// chosen after the dialog opened; the preview draws the same.
TEST_F(AdressPrintTest, TheZaichuuStampPrintsAsShown) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data/install/LAYOUT", Host(std::string(kSys) + "LAYOUT"),
           fs::copy_options::recursive);
  LedgerWith({"客"});
  SetPrnZaichuuV5(1, 0, "見積書在中");
  Open();
  std::vector<std::string> previews;
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& dd) {
    CTanpAdressPrnDlg& d = Dlg(dd);
    plat::test::PressButton(d, IDC_TA_FUUTOU);
    plat::test::PressButton(d, IDC_TA_KIND1);
    plat::test::SetControlText(d, IDC_TA_NAME, "客");
    plat::test::PressButton(d, IDC_TA_PLACE);
    auto preview = [&] {
      plat::PumpMessages(10);
      HDC rec = plat::CreateRecordingDC(1000, 1400);
      d.DrawPage(1, CDC::FromHandle(rec), 0, 0);
      std::string all;
      for (const plat::GdiCall& call : plat::RecordedCalls(rec)) all += call.text;
      DeleteDC(rec);
      previews.push_back(all);
    };
    preview();
    plat::test::PressButton(d, IDC_TA_PRINT);
    plat::test::SetCheck(d, IDC_TA_ZAICHUU, 0);
    preview();
    plat::test::PressButton(d, IDC_TA_PRINT);
    plat::test::SetCheck(d, IDC_TA_ZAICHUU, 1);
    plat::test::SetControlText(d, IDC_TA_ZTEXT, "図面在中");
    preview();
    plat::test::PressButton(d, IDC_TA_PRINT);
    plat::test::SelectItem(d, IDC_TA_ZKIND, 6);
    preview();
    plat::test::PressButton(d, IDC_TA_PRINT);
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_ADDRESS);
  const auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 4u);
  ASSERT_EQ(previews.size(), 4u);
  struct Want {
    const char* present;
    const char* absent;
  };
  const Want want[] = {{"見積書在中", nullptr}, {nullptr, "在中"}, {"図面在中", "見積書在中"}, {"納品書在中", "図面在中"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    std::string printed;
    for (const plat::GdiCall& call : jobs[i].calls) printed += call.text;
    EXPECT_NE(printed.find("客"), std::string::npos);
    for (const std::string& drawn : {printed, previews[i]}) {
      if (want[i].present) {
        EXPECT_NE(drawn.find(want[i].present), std::string::npos) << drawn;
      }
      if (want[i].absent) {
        EXPECT_EQ(drawn.find(want[i].absent), std::string::npos) << drawn;
      }
    }
  }
  for (const auto& b : boxes_->boxes()) ADD_FAILURE() << b.text;
}

// The dialog fills the screen, and its preview what the controls leave of it (a picture
// of an envelope 長形1号 for a look).
TEST_F(AdressPrintTest, TheDialogFillsTheScreen) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data/install/LAYOUT", Host(std::string(kSys) + "LAYOUT"),
           fs::copy_options::recursive);
  LedgerWith({"客"});
  Open();
  RECT window{}, client{}, preview{};
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& dd) {
    CTanpAdressPrnDlg& d = Dlg(dd);
    for (int i = 0; i < 100; ++i) {
      plat::PumpMessages(20);
      d.GetWindowRect(&window);
      if (window.right - window.left == GetSystemMetrics(SM_CXSCREEN)) break;
    }
    d.GetClientRect(&client);
    d.m_Preview->GetWindowRect(&preview);
    d.ScreenToClient(&preview);
    plat::test::PressButton(d, IDC_TA_FUUTOU);
    plat::test::PressButton(d, IDC_TA_KIND1);
    plat::test::SetControlText(d, IDC_TA_NAME, "東邦空調サービス");
    plat::test::SetControlText(d, IDC_TA_POST, "104-0061");
    plat::test::SetControlText(d, IDC_TA_KEN, "東京都");
    plat::test::SetControlText(d, IDC_TA_CITY, "中央区");
    plat::test::SetControlText(d, IDC_TA_TOWN, "銀座");
    plat::test::PressButton(d, IDC_TA_PLACE);
    plat::PumpMessages(50);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, Varo5ShotDir() + "/4455-fuutou.png"));
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_ADDRESS);
  EXPECT_EQ(window.right - window.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(window.bottom - window.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(preview.right, client.right);
  EXPECT_EQ(preview.bottom, client.bottom);
}

}  // namespace
