// The print jobs of the print dialog on a test printer and on the PDF printer: the calls
// of each job and its device mode, 控え and 白紙, a failed StartDoc, the seal columns, and
// the printed mark in the drawer record and the single-sheet ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "installlayouts.h"
#include "../../tests/handover.h"
#include "cabinet/identity.h"
#include "cabinet/cabinetfile.h"
#include "fuutouids.h"
#include "gavrin3/gavrin3.h"
#include "mituprndlg.h"
#include "ownrecord.h"
#include "plat/filelock.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "prndata_fixture.h"
#include "prnids.h"
#include "prnres.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/ledger.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/stemlock.h"
#include "plat/testprinters.h"

using plat::test::PressButton;
using plat::test::SetCheck;

namespace {

// The other program, started from this test program: a change of the record of estimate
// E1 in drawer 240101 ("cabinet:...") or of entry ta001001 in ledger ta001 ("ledger:...")
// under the lock of the data.
const char kPeerVar[] = "VARO4_PRNMARK_PEER";
int ChangeRecordElsewhere(const std::string& where, const std::string& change) {
  const bool ledger = where == "ledger";
  const std::string path = std::string((const char*)GetDataDrv(ledger ? 3 : 1)) + (ledger ? "ta001" : "240101.hik");
  plat::FileLock lock(ledger ? TanpyouLockFile(nullptr, 3) : StemLockFile());
  if (!lock.Lock()) return 3;
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return 4;
  const size_t size = ledger ? sizeof(TanpEntryRecord) : sizeof(cabinet::HikRecord);
  const size_t stemAt = ledger ? offsetof(TanpEntryRecord, stem) : offsetof(cabinet::HikRecord, stem);
  const std::string stem = ledger ? "ta001001" : "E1";
  size_t at = 0;
  while (at + size <= bytes.size() && std::string(bytes.c_str() + at + stemAt) != stem) at += size;
  if (at + size > bytes.size()) return 5;
  if (change == "header changed") {
    const size_t koujiAt = ledger ? offsetof(TanpEntryRecord, kouji) : offsetof(cabinet::HikRecord, kouji);
    const size_t noAt = ledger ? offsetof(TanpEntryRecord, number) : offsetof(cabinet::HikRecord, mituNo);
    bytes.replace(koujiAt + at, 11, std::string("改めた工事", 10) + '\0');
    bytes.replace(noAt + at, 3, std::string("M-7", 3));
  } else {
    // Deleted, and a new record made, which takes the number freed: the same stem.
    std::string fresh(size, '\0');
    fresh[0] = ledger ? 2 : 1;
    fresh.replace(stemAt, stem.size(), stem);
    if (ledger) {
      TanpEntryRecord e;
      std::memcpy(&e, fresh.data(), size);
      e.id = 1;
      SetTanpEntryMark(e, NewTanpMark());
      std::memcpy(fresh.data(), &e, size);
    }
    bytes.replace(at, size, fresh);
  }
  return plat::WriteWholeFile(path, bytes) ? 0 : 6;
}
struct Peer : ::testing::Environment {
  void SetUp() override {
    const char* env = std::getenv(kPeerVar);
    if (!env) return;
    SetSystemDrv("C:\\");
    const std::string what = env;
    const size_t cut = what.find(':');
    std::_Exit(ChangeRecordElsewhere(what.substr(0, cut), what.substr(cut + 1)));
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new Peer);

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class PrnJobsTest : public PrnDataTest {
 protected:
  void SetUp() override {
    PrnDataTest::SetUp();
    RegisterVaro4PrintResources();
    Varo4StartParam.runMode = 1;
    std::strcpy(Varo4StartParam.hikStem, "240101");
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    CopyInstallLayouts();
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    UsePrinter(plat::test::TestPrinterSpec());
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    PrnDataTest::TearDown();
  }
  static void UsePrinter(const plat::test::TestPrinterSpec& spec) {
    plat::test::RemoveTestPrinters();
    plat::test::AddTestPrinter(spec);
    SetPrnDrvIni(1, (spec.name + ",winspool,TEST:").c_str());
    SetStdPrnIni(1, 1);
  }
  // Printer 1 is the PDF printer writing into an emptied folder of this run's output, named
  // `name`; answers that folder.
  static std::string UsePdfPrinter(const std::string& name) {
    const std::string pdfDir = plat::test::RunOutputFolder("varo4print") + "/" + name;
    std::filesystem::remove_all(pdfDir);
    std::filesystem::create_directories(pdfDir);
    plat::SetPdfFolder(pdfDir);
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    return pdfDir;
  }
  void Estimate(const char* stem) { WriteItemEstimate(stem); }
  MituPrnInput Input(const char* stem) {
    MituPrnInput in;
    in.copyFolder = copies;
    MituPrnEntry e;
    e.stem = stem;
    e.torihikisaki = "山田設備工業";
    e.koujimei = "本社ビル空調設備工事";
    e.mituNo = "M-101";
    e.makeDate = "2024/06/15";
    in.entries.push_back(e);
    return in;
  }
  void Run(const MituPrnInput& in, const std::function<void(CMituPrnDlg&)>& action) {
    driver->On(IDD_MITUPRN, [&](CDialog& d) {
      auto& dlg = static_cast<CMituPrnDlg&>(d);
      plat::PumpMessages();
      action(dlg);
      PressButton(dlg, IDOK);
    });
    CMituPrnDlg dlg;
    dlg.SetInput(in);
    dlg.DoModal();
  }
  // A drawer file of 150 empty records with the record of estimate E1 at slot.
  std::string Drawer(int slot) {
    auto block = std::make_unique<cabinet::HikBlock>();
    std::memset(block.get(), 0, sizeof *block);
    cabinet::HikRecord& r = block->rec[slot];
    r.flag = 1;
    std::strcpy(r.mituNo, "M-101");
    r.kind = 0x11;
    std::strcpy(r.stem, "E1");
    const std::string path = std::string((const char*)GetDataDrv(1)) + "240101.hik";
    EXPECT_EQ(1, cabinet::WriteHikBlock(path.c_str(), *block));
    return path;
  }
  static std::string JobTexts(const plat::test::TestPrintJob& job) {
    std::string all;
    for (const plat::GdiCall& c : job.calls)
      if (!c.text.empty()) all += c.text + "|";
    return all;
  }
  static std::vector<std::string> JobCalls(const plat::test::TestPrintJob& job) {
    std::vector<std::string> names;
    for (const plat::GdiCall& c : job.calls)
      if (c.name == "StartDoc" || c.name == "StartPage" || c.name == "EndPage" || c.name == "EndDoc")
        names.push_back(c.name);
    return names;
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(PrnJobsTest, StatementPrintsEveryPageAndMarksTheDrawerRecord) {
  Estimate("E1");
  const std::string drawer = Drawer(3);
  int pages = 0, shown = 0;
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    pages = d.m_PageCount;
    PressButton(d, IDC_MP_PRINT);
    shown = d.m_CurPage;
  });
  ASSERT_GE(pages, 2);
  EXPECT_EQ(1, shown);   // the preview is back on its page, not on the last one printed
  EXPECT_TRUE(boxes->boxes().empty()) << boxes->boxes()[0].text;
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(1u, jobs.size());
  EXPECT_EQ("見積書", jobs[0].docName);   // no number nor name handed over
  EXPECT_TRUE(jobs[0].ended);
  EXPECT_EQ(pages, jobs[0].pages);
  EXPECT_EQ(DMPAPER_A4, jobs[0].devmode.dmPaperSize);
  EXPECT_NE(std::string::npos, JobTexts(jobs[0]).find("空調設備工事"));
  const std::vector<std::string> calls = JobCalls(jobs[0]);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ("StartDoc", calls.front());
  EXPECT_EQ("EndDoc", calls.back());
  cabinet::HikRecord rec{};
  ASSERT_EQ(cabinet::kRead, cabinet::ReadHikSlot(drawer.c_str(), 3, &rec));
  EXPECT_EQ(1, rec.printed);
  char y[8] = {}, m[4] = {}, dd[4] = {};
  GetDate(y, m, dd);
  EXPECT_EQ(std::atoi(y), rec.prnYear);
  EXPECT_EQ(std::atoi(m), rec.prnMonth);
  EXPECT_EQ(std::atoi(dd), rec.prnDay);
  cabinet::HikRecord other{};
  cabinet::ReadHikSlot(drawer.c_str(), 2, &other);
  EXPECT_EQ(0, other.printed);
}

TEST_F(PrnJobsTest, FileCopyPrintsTwoCopiesAndBlankPrintsTheFirstPage) {
  Estimate("E1");
  Drawer(3);
  int pages = 0, copiesAfter = 0;
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    pages = d.m_PageCount;
    d.m_Hikae = 1;
    d.m_Copies = 3;
    PressButton(d, IDC_MP_PRINT);
    copiesAfter = d.m_Copies;
    EXPECT_EQ(1, d.m_Hikae);
    // 白紙: the first page of the range once per copy.
    d.m_Hikae = 0;
    d.m_Copies = 2;
    SetCheck(d, IDC_MP_HAKUSHI, true);
    PressButton(d, IDC_MP_PRINT);
  });
  EXPECT_EQ(2, copiesAfter);
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(2u, jobs.size());
  EXPECT_EQ(2 * pages, jobs[0].pages);
  EXPECT_EQ(2, jobs[1].pages);
  // The copy mark is on the first copy's pages only.
  const std::string t = JobTexts(jobs[0]);
  size_t marks = 0;
  for (size_t at = t.find("控"); at != std::string::npos; at = t.find("控", at + 1)) ++marks;
  EXPECT_EQ((size_t)pages, marks);
}

TEST_F(PrnJobsTest, FailedStartDocStopsEveryKind) {
  plat::test::TestPrinterSpec spec;
  spec.failStartDoc = true;
  UsePrinter(spec);
  Estimate("E1");
  const std::string drawer = Drawer(3);
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    for (int kind : {5005, 5007, 5009, 5012, 5013}) {
      boxes->Clear();
      PressButton(d, kind);
      plat::PumpMessages();
      PressButton(d, IDC_MP_PRINT);
      bool told = false;
      for (const auto& b : boxes->boxes()) told |= b.text == "StartDoc ERR";
      EXPECT_TRUE(told) << kind;
      for (const auto& b : boxes->boxes()) EXPECT_NE("StartPage ERR", b.text) << kind;
    }
  });
  for (const auto& j : plat::test::TestPrintJobs("TESTPRN")) EXPECT_EQ(0, j.pages);
  cabinet::HikRecord rec{};
  cabinet::ReadHikSlot(drawer.c_str(), 3, &rec);
  EXPECT_EQ(0, rec.printed);
}

TEST_F(PrnJobsTest, MissingPrinterAndMissingDrawerAreTold) {
  Estimate("E1");
  SetPrnDrvIni(1, "(null)");
  Run(Input("E1"), [&](CMituPrnDlg& d) { PressButton(d, IDC_MP_PRINT); });
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("プリンタードライバーが正しくインストールされていません。", boxes->boxes()[0].text);
  EXPECT_TRUE(plat::test::TestPrintJobs("TESTPRN").empty());
  // No drawer file: the print stands and the lost mark is told.
  boxes->Clear();
  UsePrinter(plat::test::TestPrinterSpec());
  Run(Input("E1"), [&](CMituPrnDlg& d) { PressButton(d, IDC_MP_PRINT); });
  ASSERT_EQ(1u, plat::test::TestPrintJobs("TESTPRN").size());
  EXPECT_TRUE(plat::test::TestPrintJobs("TESTPRN")[0].ended);
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_NE(std::string::npos, boxes->boxes()[0].text.find("240101.hik"));
}

TEST_F(PrnJobsTest, SingleSheetLedgerEntryIsMarkedAndDrawersLeftAlone) {
  Varo4StartParam.mituKind = 3;
  Varo4StartParam.tanpyou = 1;
  std::strcpy(Varo4StartParam.hikStem, "T0001");
  const std::string folder = (const char*)GetDataDrv(3);
  mymkdir(folder.c_str());
  auto block = std::make_unique<unsigned char[]>(TANP2_BLOCK);
  std::memset(block.get(), 0, TANP2_BLOCK);
  block[5 * 375] = 1;
  std::memcpy(&block[5 * 375 + 365], "E1", 2);
  ASSERT_EQ(1, Tanpyou2Write(folder.c_str(), "T0001", block.get(), 3));
  Estimate("E1");
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    PressButton(d, 5006);
    plat::PumpMessages();
    PressButton(d, IDC_MP_PRINT);
  });
  ASSERT_EQ(1u, plat::test::TestPrintJobs("TESTPRN").size());
  std::memset(block.get(), 0, TANP2_BLOCK);
  ASSERT_EQ(1, Tanpyou2Read(folder.c_str(), "T0001", block.get(), 3));
  EXPECT_EQ(1, block[5 * 375 + 211]);
  EXPECT_EQ(0, block[4 * 375 + 211]);
  EXPECT_FALSE(std::filesystem::exists(plat::HostPath((folder + "T0001.hik").c_str())));
}

// varo4 opened E1 (the record as its view reads it) and the other program changed the
// record before the print: the mark goes to it after a header change, and to no record
// after a delete and a new record under the same number, which is said.
TEST_F(PrnJobsTest, PrintedMarkGoesOnlyToTheRecordVaro4Opened) {
  for (const bool ledger : {false, true}) {
    for (const std::string change : {"header changed", "replaced"}) {
      SCOPED_TRACE(std::string(ledger ? "ledger " : "cabinet ") + change);
      TearDown();
      SetUp();
      Varo4StartParam.runMode = 1;
      std::string path;
      if (ledger) {
        Varo4StartParam.mituKind = 3;
        Varo4StartParam.tanpyou = 1;
        std::strcpy(Varo4StartParam.hikStem, "ta001");
        std::strcpy(Varo4StartParam.mituStem, "ta001001");
        const std::string folder = (const char*)GetDataDrv(3);
        mymkdir(folder.c_str());
        std::vector<TanpEntryRecord> v(TANP_ENTRIES);
        v[0].kind = 2;
        std::strcpy(v[0].number, "M-1");
        std::strcpy(v[0].kouji, "工事");
        std::strcpy(v[0].date, "2026/ 1/ 5");
        v[0].id = 1;
        std::strcpy(v[0].stem, "ta001001");
        ASSERT_EQ(1, Tanpyou2Write(folder.c_str(), "ta001", v.data(), 3));
        path = folder + "ta001";
      } else {
        std::strcpy(Varo4StartParam.mituStem, "E1");
        path = Drawer(3);
      }
      const char* stem = Varo4StartParam.mituStem;
      Estimate(stem);
      // The estimate's own files in the data folder, beside the print copies.
      const std::string atr = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + stem;
      ASSERT_EQ(1, MakeNewBigKoumoku(nullptr, atr.c_str(), nullptr, 4));
      // The start parameters as the handing window wrote them: the record's identity.
      Varo4StartParam.recordHanded = 1;
      if (ledger) {
        Varo4StartParam.recordKind = 2;
        std::strcpy(Varo4StartParam.mituNo, "M-1");
        std::strcpy(Varo4StartParam.koujiName, "工事");
        Varo4StartParam.kenmei[0] = 0;
        std::strcpy(Varo4StartParam.date, "2026/ 1/ 5");
      } else {
        auto b = std::make_unique<cabinet::HikBlock>();
        ASSERT_EQ(cabinet::kRead, cabinet::ReadHikBlock(path.c_str(), b.get()));
        HandOverRecord(b->rec[3]);
      }
      ASSERT_EQ(TakeOwnRecord(), 1);   // as the view does when it opens the estimate
      plat::test::ProgramOwner programs;
      const int pid = programs.StartSelf({std::string(kPeerVar) + "=" + (ledger ? "ledger:" : "cabinet:") + change});
      ASSERT_GT(pid, 0);
      const int status = programs.WaitForExit(pid, 120000);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      std::string before, atrBefore;
      ASSERT_TRUE(plat::ReadWholeFile(path, before));
      ASSERT_TRUE(plat::ReadWholeFile(atr + ".atr", atrBefore));
      // 備考設定 and the cost statement's 詳細 write the attribute file before the print.
      driver->On(IDD_BIKOUSET, [](CDialog& b) {
        plat::test::SetControlText(b, kBikouItemIds[0].edit, "新しい備考");
        PressButton(b, IDOK);
      });
      driver->On(IDD_PRNDETAIL, [](CDialog& b) { PressButton(b, IDOK); });
      Run(Input(stem), [&](CMituPrnDlg& d) {
        PressButton(d, 5006);
        plat::PumpMessages();
        PressButton(d, IDC_MP_BIKOU);
        PressButton(d, IDC_MP_DETAIL);
        PressButton(d, IDC_MP_PRINT);
      });
      ASSERT_EQ(1u, plat::test::TestPrintJobs("TESTPRN").size()) << "the print stands";
      std::string after;
      ASSERT_TRUE(plat::ReadWholeFile(path, after));
      bool told = false;
      for (const auto& b : boxes->boxes()) told |= b.text.find("同じ番号で別の") != std::string::npos;
      if (change == "replaced") {
        EXPECT_TRUE(told);
        EXPECT_EQ(after, before) << "the new record is not marked printed";
        std::string atrAfter;
        ASSERT_TRUE(plat::ReadWholeFile(atr + ".atr", atrAfter));
        EXPECT_TRUE(atrAfter == atrBefore) << "the new estimate's attribute file keeps its texts";
        continue;
      }
      EXPECT_FALSE(told);
      const size_t printedAt = ledger ? offsetof(TanpEntryRecord, printed) : 3 * sizeof(cabinet::HikRecord) + 23;
      EXPECT_EQ(1, after[printedAt]);
      const size_t koujiAt = ledger ? offsetof(TanpEntryRecord, kouji) : 3 * sizeof(cabinet::HikRecord) + 25;
      EXPECT_EQ(std::string(after.c_str() + koujiAt), "改めた工事");
    }
  }
  DropOwnRecord();
}

TEST_F(PrnJobsTest, SealsGoToTheChosenColumnAndNoneChosenAsksAgain) {
  Estimate("E1");
  // The labels of the fourteen-label sheet: none at first, then the right column.
  driver->On(IDD_ADRESSSEAL, [](CDialog& s) { PressButton(s, IDCANCEL); });
  driver->On(IDD_ADRESSSEAL, [](CDialog& s) {
    PressButton(s, IDC_AS_RIGHTALL);
    PressButton(s, IDOK);
  });
  int asked = 0;
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    d.m_AdressSheet = 1;
    for (int& v : d.m_AtenaValues) v = 0;
    PressButton(d, 5010);
    plat::PumpMessages();
    boxes->Clear();
    PressButton(d, IDC_MP_PRINT);
    ASSERT_EQ(1u, boxes->boxes().size());
    EXPECT_EQ("印刷する住所ｼｰﾙ位置が設定されていません。", boxes->boxes()[0].text);
    EXPECT_TRUE(plat::test::TestPrintJobs("TESTPRN").empty());
    boxes->Clear();
    // The label dialog opens again by itself.
    plat::PumpMessages();
    for (int i = 0; i < 14; ++i) asked += d.m_AtenaValues[i] << i;
    PressButton(d, IDC_MP_PRINT);
  });
  EXPECT_EQ(0x3F80, asked);   // positions 8 to 14
  EXPECT_TRUE(boxes->boxes().empty());
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(1u, jobs.size());
  EXPECT_EQ(1, jobs[0].pages);
  // Every drawing of a seal starts at the second column's left edge or beyond it.
  int sw = 0, sh = 0, l1 = 0, l2 = 0, top = 0;
  GetAdressSheetAttrIni(1, &sw, &sh, &l1, &l2, &top);
  long leftmost = 1L << 30;
  for (const plat::GdiCall& c : jobs[0].calls)
    if (!c.text.empty() && !c.args.empty()) leftmost = std::min(leftmost, c.args[0]);
  if (leftmost != (1L << 30)) {
    // A4 at 600 dpi is 4960 pixels wide.
    EXPECT_GE(leftmost, 4960L * l2 / 2100 - 100);
  }
}

// The address jobs on a printer that lists the Japanese envelope and postcard papers (as
// the PDF printer does): each job takes its paper, the postcard's address is drawn whole
// within the card, and the labels carry the enclosure stamp when it is ticked.
TEST_F(PrnJobsTest, AddressJobsTakeTheirPaperAndDrawTheirAddressAndStamp) {
  plat::test::TestPrinterSpec spec;
  spec.papers = {{DMPAPER_A4, "A4", 2100, 2970},
                 {DMPAPER_B4, "B4 (JIS)", 2570, 3640},
                 {DMPAPER_JAPANESE_POSTCARD, "はがき", 1000, 1480},
                 {DMPAPER_JENV_CHOU3, "長形3号", 1200, 2350},
                 {DMPAPER_JENV_KAKU2, "角形2号", 2400, 3320}};
  UsePrinter(spec);
  Estimate("E1");
  SetHistPrnZaichuu(1, 0, "見積書在中");
  struct Case {
    int kind, envelope, deviceMode, sheet;
    short paper;
    long width, length;   // 0.1 mm, as the paper is listed
  } cases[] = {
      {5010, 0, 0, 0, DMPAPER_A4, 2100, 2970},
      {5011, 3, 1, 0, DMPAPER_JENV_CHOU3, 1200, 2350},
      {5011, 8, 1, 0, DMPAPER_JENV_KAKU2, 2400, 3320},
      // Not on the printer's own envelope paper: laid out on the chosen sheet.
      {5011, 3, 0, 0, DMPAPER_A4, 2100, 2970},
      {5011, 3, 0, 1, DMPAPER_B4, 2570, 3640},
      {5012, 0, 0, 0, DMPAPER_JAPANESE_POSTCARD, 1000, 1480},
  };
  // Labels at every position.
  driver->On(IDD_ADRESSSEAL, [](CDialog& s) { PressButton(s, IDOK); });
  driver->On(IDD_HAGAKI, [](CDialog& s) { PressButton(s, IDOK); });
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    d.m_AtePost = "1000005";
    d.m_AteAddr[0] = "東京都";
    d.m_AteAddr[1] = "千代田区";
    d.m_AteAddr[2] = "丸の内一丁目";
    d.m_AteAddr[3] = "九番一号";
    d.m_Torihikisaki[0] = "山田設備工業";
    for (const Case& c : cases) {
      d.m_AdressSheet = 1;
      for (int& v : d.m_AtenaValues) v = 1;
      d.m_FuutouNotice = 0;
      PressButton(d, c.kind);
      plat::PumpMessages();
      d.m_ZaichuuOn = 1;
      d.m_ZaichuuFrame = 1;
      d.m_ZaichuuText = "見積書在中";
      d.m_FuutouKind = c.envelope ? c.envelope : 3;
      d.m_FuutouFace = 1;
      d.m_PrnDeviceMode = c.deviceMode;
      d.m_FuutouPaper = c.sheet;
      d.m_HagakiSide = 1;
      PressButton(d, IDC_MP_PRINT);
    }
  });
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(std::size(cases), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Case& c = cases[i];
    const DEVMODEA& dm = jobs[i].devmode;
    // The page comes out the paper's size: a listed code takes the size the printer lists
    // for it, a user size (a driver's own envelope code may stand as one) its measures.
    const bool user = dm.dmPaperSize == DMPAPER_USER || (dm.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH));
    if (dm.dmPaperSize != DMPAPER_USER) EXPECT_EQ(c.paper, dm.dmPaperSize) << i;
    long w = dm.dmPaperWidth, l = dm.dmPaperLength;
    if (!user)
      for (const plat::PaperInfo& p : spec.papers)
        if (p.code == dm.dmPaperSize) w = p.width, l = p.length;
    if (w > l) std::swap(w, l);
    EXPECT_EQ(c.width, w) << i;
    EXPECT_EQ(c.length, l) << i;
    const std::string texts = JobTexts(jobs[i]);
    if (c.kind == 5010) EXPECT_NE(std::string::npos, texts.find("見積書在中")) << texts;
    if (c.kind == 5012) {
      // Every character of the vertical address lines is drawn, the last one within the card.
      EXPECT_NE(std::string::npos, texts.find("目|")) << texts;
      EXPECT_NE(std::string::npos, texts.find("号|")) << texts;
      const long cardHeight = 1480L * 600 / 254;
      for (const plat::GdiCall& call : jobs[i].calls)
        if (call.text == "目" || call.text == "号") {
          ASSERT_GE(call.args.size(), 2u);
          EXPECT_LE(call.args[1] + std::abs(call.font.lfHeight), cardHeight) << call.text;
        }
    }
  }
}

TEST_F(PrnJobsTest, PostcardPaperComesFromTheDriversList) {
  plat::test::TestPrinterSpec spec;
  spec.papers = {{DMPAPER_A4, "A4", 2100, 2970}, {DMPAPER_DRV_POSTCARD, "はがき", 1000, 1480}};
  UsePrinter(spec);
  Estimate("E1");
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    PressButton(d, 5012);
    plat::PumpMessages();
    PressButton(d, IDC_MP_PRINT);
  });
  spec.papers = {{DMPAPER_A4, "A4", 2100, 2970}};
  UsePrinter(spec);
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    PressButton(d, 5012);
    plat::PumpMessages();
    PressButton(d, IDC_MP_PRINT);
  });
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(2u, jobs.size());
  EXPECT_EQ(DMPAPER_DRV_POSTCARD, jobs[0].devmode.dmPaperSize);
  EXPECT_EQ(DMPAPER_JAPANESE_POSTCARD, jobs[1].devmode.dmPaperSize);
}

// A postcard chosen after a landscape form (横A) is still an upright card: the job's device
// mode, and on the PDF printer its page of 100 x 148 mm (283 x 420 points).
TEST_F(PrnJobsTest, PostcardIsUprightAfterALandscapeForm) {
  plat::test::TestPrinterSpec spec;
  spec.papers = {{DMPAPER_A4, "A4", 2100, 2970}, {DMPAPER_JAPANESE_POSTCARD, "はがき", 1000, 1480}};
  UsePrinter(spec);
  Estimate("E1");
  auto postcardAfterLandscape = [&](CMituPrnDlg& d) {
    PressButton(d, 5236);
    plat::PumpMessages();
    PressButton(d, 5012);
    plat::PumpMessages();
    PressButton(d, IDC_MP_PRINT);
  };
  Run(Input("E1"), postcardAfterLandscape);
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(1u, jobs.size());
  EXPECT_EQ(DMPAPER_JAPANESE_POSTCARD, jobs[0].devmode.dmPaperSize);
  EXPECT_EQ(DMORIENT_PORTRAIT, jobs[0].devmode.dmOrientation);

  const std::string pdfDir = UsePdfPrinter("postcard");
  Run(Input("E1"), postcardAfterLandscape);
  const std::string pdf = plat::LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfinfo";
  const std::string info = pdfDir + "/info.txt";
  ASSERT_EQ(0, std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()));
  std::ifstream in(info);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  const size_t at = all.find("Page size:");
  ASSERT_NE(std::string::npos, at) << all;
  double w = 0, h = 0;
  ASSERT_EQ(2, std::sscanf(all.c_str() + at, "Page size: %lf x %lf", &w, &h)) << all;
  EXPECT_NEAR(283.46, w, 1.0) << all;
  EXPECT_NEAR(419.53, h, 1.0) << all;
}

// The device mode of each kind: paper, orientation and colour, and the envelope papers of
// a driver's own list.
TEST_F(PrnJobsTest, DeviceModeOfEveryKind) {
  Estimate("E1");
  struct Case {
    int kind, paperButton, colour;
    short paper, orientation, color;
  } cases[] = {
      {5005, 0, 1, DMPAPER_A4, DMORIENT_PORTRAIT, DMCOLOR_COLOR},
      {5007, 0, 0, DMPAPER_A4, DMORIENT_PORTRAIT, DMCOLOR_MONOCHROME},
      {5008, 0, 0, DMPAPER_A4, DMORIENT_LANDSCAPE, DMCOLOR_MONOCHROME},
      {5009, 0, 1, DMPAPER_A4, DMORIENT_LANDSCAPE, DMCOLOR_COLOR},
      // The statement keeps the landscape form the tables chose; B5 paper.
      {5005, 1001, 0, DMPAPER_B5, DMORIENT_LANDSCAPE, DMCOLOR_MONOCHROME},
  };
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    for (const Case& c : cases) {
      PressButton(d, c.kind);
      plat::PumpMessages();
      if (c.paperButton) PressButton(d, c.paperButton);
      d.m_ColorId2 = c.colour;
      PressButton(d, IDC_MP_PRINT);
    }
  });
  const auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(std::size(cases), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_EQ(cases[i].paper, jobs[i].devmode.dmPaperSize) << i;
    EXPECT_EQ(cases[i].orientation, jobs[i].devmode.dmOrientation) << i;
    EXPECT_EQ(cases[i].color, jobs[i].devmode.dmColor) << i;
  }
}

TEST_F(PrnJobsTest, DeviceEnvelopeTakesTheDriversPaperOfItsSize) {
  struct Case {
    std::vector<plat::PaperInfo> papers;
    short want;
  } cases[] = {
      {{{DMPAPER_A4, "A4", 2100, 2970}, {DMPAPER_JENV_CHOU3, "長形3号", 1200, 2350}}, DMPAPER_JENV_CHOU3},
      // No paper of the envelope's size: the printer's own paper stays.
      {{{DMPAPER_A4, "A4", 2100, 2970}, {DMPAPER_B5, "B5", 1820, 2570}}, DMPAPER_A4},
  };
  Estimate("E1");
  for (const Case& c : cases) {
    plat::test::TestPrinterSpec spec;
    spec.papers = c.papers;
    UsePrinter(spec);
    plat::test::ClearTestPrintJobs();
    Run(Input("E1"), [&](CMituPrnDlg& d) {
      PressButton(d, 5011);
      plat::PumpMessages();
      d.m_FuutouKind = 3;
      d.m_PrnDeviceMode = 1;
      PressButton(d, IDC_MP_PRINT);
    });
    const auto jobs = plat::test::TestPrintJobs("TESTPRN");
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ(c.want, jobs[0].devmode.dmPaperSize);
  }
}

// An envelope 長形3号 on the printer's own envelope paper of the PDF printer: the PDF page
// is the envelope, 120 x 235 mm (340 x 666 points), whichever way round it is laid.
TEST_F(PrnJobsTest, DeviceEnvelopeOnThePdfPrinterIsAnEnvelopePage) {
  const std::string pdfDir = UsePdfPrinter("envelope");
  Estimate("E1");
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    PressButton(d, 5011);
    plat::PumpMessages();
    d.m_FuutouKind = 3;
    d.m_PrnDeviceMode = 1;
    PressButton(d, IDC_MP_PRINT);
  });
  const std::string pdf = plat::LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfinfo";
  const std::string info = pdfDir + "/info.txt";
  ASSERT_EQ(0, std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()));
  std::ifstream in(info);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  const bool envelope = all.find("340.16 x 666.14") != std::string::npos ||
                        all.find("666.14 x 340.16") != std::string::npos ||
                        all.find("340 x 666") != std::string::npos || all.find("666 x 340") != std::string::npos;
  EXPECT_TRUE(envelope) << all;
}

// An estimate of 1,234,567,890,123 yen printed: the amount of the cover block, every amount
// cell of the statement and its 合計 show the whole amount on one line within the cell.
TEST_F(PrnJobsTest, ThirteenDigitAmountsPrintWhole) {
  NewEstimate("E1");
  auto l1 = Blank();
  l1->rows[0] = PItem(21, "電灯設備工事", 0, 1, "一式");
  l1->rows[0].amount = 1234567890123;
  Write(1, 0, l1.get(), "E1");
  auto a = Blank();
  a->rows[0] = PMat("幹線ケーブル", 1, 1234567890123);
  Write(2, 0, a.get(), "E1");
  MarkSlots({0}, {}, "E1");
  for (int form : {1, 4}) {   // a split form's page totals and a continuous form's grand total
    plat::test::ClearTestPrintJobs();
    Run(Input("E1"), [&](CMituPrnDlg& d) {
      d.m_PrnType[0] = form;   // the print rebuilds the pages in this form
      PressButton(d, IDC_MP_PRINT);
    });
    const auto jobs = plat::test::TestPrintJobs("TESTPRN");
    ASSERT_EQ(1u, jobs.size());
    int whole = 0;
    const auto faults = CutAmountTexts(jobs[0].calls, {"1,234,567,890,123"}, &whole);
    std::string told;
    for (const std::string& f : faults) told += f + "\n";
    EXPECT_TRUE(faults.empty()) << "form " << form << "\n" << told;
    // The amount of the cover block, the work item's and the row's, and the 合計.
    EXPECT_GE(whole, 4) << "form " << form << ": " << JobTexts(jobs[0]);
  }
}

// Two estimates printed on the PDF printer give two files named after what they hold, each
// titled so, and the dialog's status line tells where each file went.
TEST_F(PrnJobsTest, PdfFilesAreNamedAfterTheEstimateTheyHold) {
  const std::string pdfDir = UsePdfPrinter("named");
  Estimate("E1");
  Estimate("E2");
  const struct { const char* stem; const char* no; const char* kouji; int kind; const char* name; } jobs[] = {
      {"E1", "M-101", "本社ビル空調設備工事", 5005, "見積書 No.M-101 本社ビル空調設備工事"},
      {"E2", "M-102", "電灯設備工事", 5005, "見積書 No.M-102 電灯設備工事"},
      {"E2", "M-102", "電灯設備工事", 5008, "原価計算書 No.M-102 電灯設備工事"},
  };
  for (const auto& j : jobs) {
    MituPrnInput in = Input(j.stem);
    in.batch = 1;   // the number and the name as the list hands them over
    in.entries[0].mituNo = j.no;
    in.entries[0].koujimei = j.kouji;
    std::string status;
    Run(in, [&](CMituPrnDlg& d) {
      PressButton(d, j.kind);
      plat::PumpMessages();
      PressButton(d, IDC_MP_PRINT);
      CString t;
      d.GetDlgItemText(IDC_MP_STATUS, t);
      status = (const char*)t;
    });
    const std::string file = plat::LastPdfFile();
    EXPECT_EQ(pdfDir + "/" + plat::SjisToUtf8(j.name) + ".pdf", file);
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ("PDF: " + plat::Utf8ToSjis(file), status);
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) continue;
    const std::string info = pdfDir + "/info.txt";
    ASSERT_EQ(0, std::system(("pdfinfo '" + file + "' > '" + info + "'").c_str()));
    std::ifstream f(info);
    const std::string all((std::istreambuf_iterator<char>(f)), {});
    const size_t title = all.find("Title:");
    ASSERT_NE(std::string::npos, title) << all;
    EXPECT_EQ(plat::SjisToUtf8(j.name), Trim(all.substr(title + 6, all.find('\n', title) - title - 6))) << all;
  }
}

// The statement on the PDF printer: a page per statement page, the amounts in its text and
// each page as a picture in the run's output folder.
TEST_F(PrnJobsTest, StatementOnThePdfPrinter) {
  const std::string pdfDir = UsePdfPrinter("pdf");
  Estimate("E1");
  Drawer(3);
  int pages = 0;
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    pages = d.m_PageCount;
    PressButton(d, IDC_MP_PRINT);
  });
  const std::string pdf = plat::LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfinfo";
  const std::string info = pdfDir + "/info.txt", text = pdfDir + "/text.txt";
  ASSERT_EQ(0, std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()));
  std::ifstream in(info);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(std::string::npos, all.find("Pages:           " + std::to_string(pages))) << all;
  EXPECT_NE(std::string::npos, all.find("595 x 842")) << all;   // A4 in points
  ASSERT_EQ(0, std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()));
  std::ifstream tin(text);
  std::string words((std::istreambuf_iterator<char>(tin)), {});
  EXPECT_NE(std::string::npos, words.find("4,250,000")) << words;
  std::system(("pdftoppm -r 50 -png '" + pdf + "' '" + pdfDir + "/statement'").c_str());
}

// The cost statement and the material totals on the PDF printer: landscape pages with the
// amounts in their text, each page as a picture in the run's output folder.
TEST_F(PrnJobsTest, CostStatementAndMaterialTotalsOnThePdfPrinter) {
  const std::string pdfDir = UsePdfPrinter("pdf-tables");
  SetTaxIni("消費税", 10, -1, -1);   // the print copy takes the installation's rate again
  WriteCostEstimate("E1");
  Drawer(3);
  std::string pdfs[2];
  int pages[2] = {};
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    const int kinds[2] = {5008, 5009};
    for (int i = 0; i < 2; ++i) {
      PressButton(d, kinds[i]);
      plat::PumpMessages();
      pages[i] = d.m_PageCount;
      PressButton(d, IDC_MP_PRINT);
      pdfs[i] = plat::LastPdfFile();
    }
  });
  EXPECT_TRUE(boxes->boxes().empty()) << boxes->boxes()[0].text;
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no poppler tools";
  const char* names[2] = {"genka", "totals"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(pdfs[i].empty());
    const std::string info = pdfDir + "/" + names[i] + ".info", text = pdfDir + "/" + names[i] + ".txt";
    ASSERT_EQ(0, std::system(("pdfinfo '" + pdfs[i] + "' > '" + info + "'").c_str()));
    std::ifstream in(info);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(std::string::npos, all.find("Pages:           " + std::to_string(pages[i]))) << all;
    EXPECT_NE(std::string::npos, all.find("842 x 595")) << all;   // A4 landscape
    ASSERT_EQ(0, std::system(("pdftotext '" + pdfs[i] + "' '" + text + "'").c_str()));
    std::ifstream tin(text);
    std::string words((std::istreambuf_iterator<char>(tin)), {});
    // The cost statement's budgets and profit as computed by hand; a material's amount.
    for (const char* amount : i == 0 ? std::vector<const char*>{"88,000", "65,010", "22,990", "26.13"}
                                     : std::vector<const char*>{"12,000"})
      EXPECT_NE(std::string::npos, words.find(amount)) << amount << "\n" << words;
    std::system(("pdftoppm -r 50 -png '" + pdfs[i] + "' '" + pdfDir + "/" + names[i] + "'").c_str());
  }
}

// With ﾌｧｲﾙへ checked the statement, the cost statement and the material totals go to the
// chosen files and nothing is printed; a cancelled choice writes and prints nothing.
TEST_F(PrnJobsTest, FileOutputTakesThePlaceOfThePrint) {
  Estimate("E1");
  Drawer(3);
  mymkdir("C:\\OUT\\");
  for (const char* name : {"C:\\OUT\\s.csv", "C:\\OUT\\g.csv", "C:\\OUT\\m.txt"})
    driver->OnFileDialog([name](CFileDialog&) { return std::string(name); });
  driver->OnFileDialog([](CFileDialog&) { return std::string(); });
  Run(Input("E1"), [&](CMituPrnDlg& d) {
    SetCheck(d, IDC_MP_TOFILE, true);
    PressButton(d, IDC_MP_PRINT);
    for (int kind : {5008, 5009}) {
      PressButton(d, kind);
      plat::PumpMessages();
      PressButton(d, IDC_MP_PRINT);
    }
    // Kinds without a file form print as before.
    PressButton(d, 5007);
    plat::PumpMessages();
    PressButton(d, IDC_MP_PRINT);
    PressButton(d, 5005);
    plat::PumpMessages();
    PressButton(d, IDC_MP_PRINT);
  });
  EXPECT_TRUE(boxes->boxes().empty()) << boxes->boxes()[0].text;
  EXPECT_EQ(1u, plat::test::TestPrintJobs("TESTPRN").size());
  std::string s, g, m;
  ASSERT_TRUE(plat::ReadWholeFile("C:\\OUT\\s.csv", s));
  ASSERT_TRUE(plat::ReadWholeFile("C:\\OUT\\g.csv", g));
  ASSERT_TRUE(plat::ReadWholeFile("C:\\OUT\\m.txt", m));
  auto has = [](const std::string& text, const std::string& lines) { return text.find(lines) != std::string::npos; };
  // The statement: the table rows of every page, the last page's total last.
  EXPECT_TRUE(has(s, "\r\n\"スパイラルダクト\",\"\",\"20 \",\"\",\"2500 \",\"50000  \",\"\",\r\n"));
  EXPECT_TRUE(has(s, "\r\n合　　計,,,,,4252900,\r\n"));
  const std::string last = "合　　計,,,,,90000,\r\n";
  ASSERT_GT(s.size(), last.size());
  EXPECT_EQ(last, s.substr(s.size() - last.size()));
  // The cost statement: a title row opens every block of fourteen rows.
  EXPECT_EQ(0u, g.find("名称,規格,数量,単位,単価,見積予算,実行数量,原価,実行予算,工数1,延工数1,工数2,延工数2,割掛\r\n"
                       "TOP,,,,,,,,,,,,,\r\n"
                       "空調設備工事,一式,1.00,,0,4250000,1.00,0,0,,0.000,,0.000,0\r\n"));
  EXPECT_TRUE(has(g, "\r\n直接材料10,,1.00,,100,100,1.00,0,0,0.000,0.000,0.000,0.000,0\r\n"
                     ",,,,,,,,,,,,,\r\n,,,,,,,,,,,,,\r\n名称,規格,"));
  EXPECT_TRUE(has(g, "\r\nスパイラルダクト,,20.00,,2500,50000,20.00,0,0,0.000,0.000,0.000,0.000,0\r\n"));
  // The material totals with tabs: the rows, the carried and the subtotal lines.
  EXPECT_EQ(0u, m.find("その他\t\t1.00\t\t92900\t0\t100.0\r\n\t\t\t\t\t\t\r\n"));
  EXPECT_TRUE(has(m, "\r\n  直接材料18\t\t1.00\t\t100\t0\t100.0\r\n次  項  へ\t\t\t\t\t\t\r\n"));
  EXPECT_TRUE(has(m, "\r\n小      計\t\t\t\t\\92900\t\\0\t\r\n"));
}

}  // namespace
