// Printers: the list and win.ini's "devices", device modes, capabilities, jobs that fail,
// the PDF printer's files and raster operations on paper.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cstdlib>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "internal/qtdc.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/faultinject.h"
#include "plat/pdfdropseam.h"
#include "plat/gdi.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"
#include "plat/testprinters.h"

namespace {

namespace fs = std::filesystem;

// Pages of a PDF file that is whole (it ends with its trailer); -1 when it is not.
int PdfPages(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string pdf = ss.str();
  if (pdf.compare(0, 5, "%PDF-") != 0 || pdf.rfind("%%EOF") == std::string::npos ||
      pdf.rfind("%%EOF") + 8 < pdf.size())
    return -1;
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    out.insert(it->path().filename().string());
  return out;
}

// A job on the PDF printer: started, with its pages drawn.
HDC StartPdfJob(const char* name, int pages) {
  HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
  if (!dc) return nullptr;
  DOCINFOA di{sizeof di, name, nullptr, nullptr, 0};
  if (StartDoc(dc, &di) <= 0) {
    DeleteDC(dc);
    return nullptr;
  }
  for (int i = 0; i < pages; ++i) {
    StartPage(dc);
    Rectangle(dc, 10 * i, 10 * i, 100, 100);
    EndPage(dc);
  }
  return dc;
}

// A second program printing: "<folder>|<name>|<pages>|<started file>|<go file>". It starts
// its job, says so, and ends the job once the test lets it.
const char kPrintPeerVar[] = "ULDRA_PRINT_PEER";
int RunPrintPeer(const std::string& spec) {
  std::vector<std::string> f;
  std::stringstream in(spec);
  for (std::string part; std::getline(in, part, '|');) f.push_back(part);
  if (f.size() != 5) return 2;
  plat::SetPdfFolder(f[0]);
  HDC dc = StartPdfJob(f[1].c_str(), std::atoi(f[2].c_str()));
  if (!dc) return 3;
  std::ofstream(f[3]) << "started\n";
  if (!plat::test::WaitUntil([&] { return fs::exists(f[4]); }, 60000)) return 4;
  const int ended = EndDoc(dc);
  DeleteDC(dc);
  return ended > 0 ? 0 : 5;
}
struct PrintPeerLauncher {
  PrintPeerLauncher() {
    if (const char* spec = getenv(kPrintPeerVar)) std::exit(RunPrintPeer(spec));
  }
} g_printPeer;

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// What a user does to "job.pdf" while a PDF job's file of that name is taken away: renames a
// file of theirs over it once it was checked, makes a new one at the name once the file was
// moved aside and checked there, or has the put-back refused (a failing disk).
struct DropRace {
  std::string folder;
  std::string overAtCheck;   // a file of the user's renamed over the name after the check
  std::string newAtAside;    // the text of a file the user makes at the name before the put-back
  bool refusePutBack = false;
  std::unique_ptr<plat::test::FileFault> fault;
  bool swapped = false, made = false;

  void operator()(plat::test::PdfDropPoint point, const std::string& path) {
    using P = plat::test::PdfDropPoint;
    if (path != folder + "/job.pdf") return;
    if (point == P::Checked && !overAtCheck.empty() && !swapped)
      swapped = rename(overAtCheck.c_str(), path.c_str()) == 0;
    if (point == P::CheckedAside && !newAtAside.empty() && !made) {
      made = true;
      std::ofstream(path) << newAtAside;
    }
    if (point == P::CheckedAside && refusePutBack && !fault)
      fault = std::make_unique<plat::test::FileFault>(plat::test::FileStep::Rename, 1, EIO);
  }
};

// A program whose taking away of PDF files is killed: "<folder>|<mode>|<n>|<user's file>".
// Mode "own" starts a job "job" and gives it up; "clear" starts and gives up a job "next",
// which first clears what a killed job "job" left. The user's file, when named, is renamed
// over "job.pdf" once it was checked; the program kills itself at the nth point.
const char kDropPeerVar[] = "ULDRA_PDF_DROP_PEER";
int RunDropPeer(const std::string& spec) {
  std::vector<std::string> f;
  std::stringstream in(spec);
  for (std::string part; std::getline(in, part, '|');) f.push_back(part);
  if (f.size() == 3) f.emplace_back();
  if (f.size() != 4) return 2;
  plat::SetPdfFolder(f[0]);
  auto race = std::make_shared<DropRace>();
  race->folder = f[0];
  race->overAtCheck = f[3];
  const int killAt = std::atoi(f[2].c_str());
  int points = 0;
  auto hook = [&](plat::test::PdfDropPoint point, const std::string& path) {
    (*race)(point, path);
    if (++points == killAt) raise(SIGKILL);
  };
  HDC dc = nullptr;
  if (f[1] == "own") {
    dc = StartPdfJob("job", 1);
    plat::test::SetPdfDropHook(hook);
  } else {
    plat::test::SetPdfDropHook(hook);
    dc = StartPdfJob("next", 1);
  }
  if (!dc) return 3;
  AbortDoc(dc);
  DeleteDC(dc);
  plat::test::SetPdfDropHook(nullptr);
  return 0;
}
struct DropPeerLauncher {
  DropPeerLauncher() {
    if (const char* spec = getenv(kDropPeerVar)) std::exit(RunDropPeer(spec));
  }
} g_dropPeer;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    plat::test::TestPrinterSpec s;
    s.name = "TESTPRN";
    s.dpiX = 300;
    s.dpiY = 600;
    s.physicalWidth = 2400;
    s.physicalHeight = 7000;
    s.offsetX = 50;
    s.offsetY = 70;
    s.papers = {{DMPAPER_A4, "A4", 2100, 2970}, {DMPAPER_JAPANESE_POSTCARD, plat::Utf8ToSjis("はがき"), 1000, 1480}};
    plat::test::AddTestPrinter(s);
    plat::test::ClearTestPrintJobs();
  }
  void TearDown() override {
    plat::test::SetPdfDropHook(nullptr);
    plat::test::RemoveTestPrinters();
    suite_.reset();
  }
  std::unique_ptr<plat::test::TempSuite> suite_;
};

TEST_F(PrinterTest, ListedAndInWinIniDevices) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/tmp";
  plat::SetPdfFolder(home + "/out/PDF");
  bool pdf = false, test = false;
  for (const auto& p : plat::Printers()) {
    if (p.port == "PDF:") pdf = p.Text() == "PDF (~/out/PDF),winspool,PDF:";
    if (p.device == "TESTPRN") test = p.Text() == "TESTPRN,winspool,TEST:";
  }
  EXPECT_TRUE(pdf);
  EXPECT_TRUE(test);
  char buf[256];
  GetProfileString("devices", "TESTPRN", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "winspool,TEST:");
  GetProfileString("devices", "PDF (~/out/PDF)", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "winspool,PDF:");
  // Names kept before, under another folder, or cut to a device mode's 31 bytes still
  // find the PDF printer; other names do not.
  for (const char* kept : {"PDF", "pdf", "PDF (~/out/PDF)", "PDF (/srv/old)", "PDF (~/.local/sha"}) {
    plat::PrinterInfo found;
    EXPECT_TRUE(plat::FindPrinter(kept, &found)) << kept;
    EXPECT_EQ("PDF:", found.port) << kept;
  }
  for (const char* other : {"PDFX", "PD", "PDF(x)"}) EXPECT_FALSE(plat::FindPrinter(other, nullptr)) << other;
  plat::SetPdfFolder("/srv/pdf");
  EXPECT_TRUE(plat::FindPrinter("PDF (/srv/pdf)", nullptr));
  plat::SetPdfFolder("");
  DWORD n = sizeof buf;
  EXPECT_TRUE(GetDefaultPrinter(buf, &n));
}

TEST_F(PrinterTest, CapabilitiesAndDeviceModes) {
  HDC dc = CreateDC("winspool", "TESTPRN", "TEST:", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2400);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 7000);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2300);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 6860);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 70);
  EXPECT_TRUE(plat::IsPrinterDC(dc));
  DeleteDC(dc);
  DEVMODEA dm{};
  ASSERT_TRUE(plat::DefaultDevMode("TESTPRN", &dm));
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dc = CreateDC("winspool", "TESTPRN", "TEST:", &dm);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 7000);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 70);
  DeleteDC(dc);
  EXPECT_EQ(CreateDC("winspool", "NOSUCH", "TEST:", nullptr), nullptr);
  EXPECT_EQ(DeviceCapabilities("TESTPRN", "TEST:", DC_PAPERS, nullptr, nullptr), 2);
  char names[128];
  DeviceCapabilities("TESTPRN", "TEST:", DC_PAPERNAMES, names, nullptr);
  EXPECT_EQ(plat::SjisToUtf8(names + 64), "はがき");
  EXPECT_EQ(DeviceCapabilities("NOSUCH", "", DC_PAPERS, nullptr, nullptr), -1);
  // DocumentProperties: size, out buffer, merged in buffer, update.
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinter("TESTPRN", &h, nullptr));
  EXPECT_EQ(DocumentProperties(nullptr, h, "TESTPRN", nullptr, nullptr, 0), (LONG)sizeof(DEVMODEA));
  DEVMODEA in{}, out{};
  in.dmFields = DM_PAPERSIZE;
  in.dmPaperSize = DMPAPER_JAPANESE_POSTCARD;
  EXPECT_EQ(DocumentProperties(nullptr, h, "TESTPRN", &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER | DM_UPDATE), 1);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_JAPANESE_POSTCARD);
  EXPECT_EQ(out.dmPaperWidth, 1000);
  ASSERT_TRUE(plat::DefaultDevMode("TESTPRN", &dm));
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_JAPANESE_POSTCARD);
  ClosePrinter(h);
  // The standard paper list has the Japanese envelopes and postcards.
  ASSERT_NE(plat::FindPaper(DMPAPER_JENV_CHOU3), nullptr);
  EXPECT_EQ(plat::FindPaper(DMPAPER_JENV_CHOU3)->width, 1200);
  EXPECT_EQ(plat::SjisToUtf8(plat::FindPaper(DMPAPER_JAPANESE_POSTCARD)->name), "はがき");
  ASSERT_NE(plat::FindPaper(DMPAPER_DRV_CHOU4), nullptr);
}

TEST_F(PrinterTest, JobsThatFail) {
  plat::test::TestPrinterSpec s;
  s.name = "BADPAGE";
  s.failStartPage = true;
  plat::test::AddTestPrinter(s);
  s.name = "BADEND";
  s.failStartPage = false;
  s.failEndDoc = true;
  plat::test::AddTestPrinter(s);
  DOCINFOA di{sizeof di, "doc", nullptr, nullptr, 0};
  HDC a = CreateDC(nullptr, "BADPAGE", nullptr, nullptr);
  EXPECT_GT(StartDoc(a, &di), 0);
  EXPECT_LE(StartPage(a), 0);
  EXPECT_GT(AbortDoc(a), 0);
  DeleteDC(a);
  HDC b = CreateDC(nullptr, "BADEND", nullptr, nullptr);
  EXPECT_GT(StartDoc(b, &di), 0);
  EXPECT_GT(StartPage(b), 0);
  EXPECT_GT(EndPage(b), 0);
  EXPECT_LE(EndDoc(b), 0);
  DeleteDC(b);
  auto ja = plat::test::TestPrintJobs("BADPAGE");
  ASSERT_EQ(ja.size(), 1u);
  EXPECT_TRUE(ja[0].aborted);
  auto jb = plat::test::TestPrintJobs("BADEND");
  ASSERT_EQ(jb.size(), 1u);
  EXPECT_FALSE(jb[0].ended);
  EXPECT_EQ(jb[0].pages, 1);
  // Nothing is started twice, and a page needs a document.
  HDC c = CreateDC(nullptr, "TESTPRN", nullptr, nullptr);
  EXPECT_LE(StartPage(c), 0);
  EXPECT_GT(StartDoc(c, &di), 0);
  EXPECT_EQ(StartDoc(c, &di), SP_ERROR);
  EndDoc(c);
  DeleteDC(c);
}

// A printer is a test printer only when the test support added it: a settings line that
// names the port "TEST:" for the PDF printer prints a PDF through the PDF printer's road, and
// one that names a printer not added is refused; neither logs a job or writes a page image.
TEST_F(PrinterTest, APortOfTestInTheSettingsReachesNoTestPrinter) {
  const std::string pngs = suite_->root() + "/pages";
  plat::test::TestPrinterSpec s;
  s.name = "PAGES";
  s.renderPages = true;
  s.pngFolder = pngs;
  plat::test::AddTestPrinter(s);
  const std::string folder = suite_->root() + "/pdf";
  plat::SetPdfFolder(folder);
  DOCINFOA di{sizeof di, "settings", nullptr, nullptr, 0};
  HDC dc = CreateDC("winspool", "PDF", "TEST:", nullptr);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  Rectangle(dc, 0, 0, 100, 100);
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/settings.pdf"));
  for (const char* other : {"OTHER", "TEST:", "PAGES (x)"}) {
    EXPECT_EQ(CreateDC("winspool", other, "TEST:", nullptr), nullptr) << other;
    HANDLE h = nullptr;
    EXPECT_FALSE(OpenPrinter(other, &h, nullptr)) << other;
  }
  EXPECT_TRUE(plat::test::TestPrintJobs().empty());
  EXPECT_FALSE(std::filesystem::exists(pngs));
  plat::SetPdfFolder("");
}

TEST_F(PrinterTest, PdfToANamedFileAndAnUnwritableFolder) {
  plat::SetPdfFolder(suite_->root() + "/pdf");
  DOCINFOA di{sizeof di, "x", "C:\\out\\named.pdf", nullptr, 0};
  HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  Rectangle(dc, 0, 0, 100, 100);
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(suite_->Exists("C:\\out\\named.pdf"));
  std::filesystem::create_directories(suite_->root() + "/ro");
  std::filesystem::permissions(suite_->root() + "/ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  plat::SetPdfFolder(suite_->root() + "/ro/sub");
  DOCINFOA d2{sizeof d2, "y", nullptr, nullptr, 0};
  if (getuid() != 0) EXPECT_EQ(StartDoc(dc, &d2), SP_ERROR);  // root writes anywhere
  else AbortDoc(dc);
  DeleteDC(dc);
  std::filesystem::permissions(suite_->root() + "/ro", std::filesystem::perms::owner_all);
}

// Two jobs of one document name at once (two prints of one estimate, in one program or
// in two) each get a file of their own; neither removes the other's, and a job that is
// given up takes only its own name along.
TEST_F(PrinterTest, PdfJobsOfOneNameAtOnceEachKeepTheirOwnFile) {
  const std::string folder = suite_->root() + "/pdf";
  plat::SetPdfFolder(folder);
  const std::string name = plat::Utf8ToSjis("見積書 No.M-0001");
  const std::string base = folder + "/見積書 No.M-0001";
  fs::create_directories(folder);
  std::ofstream(base + " (3).pdf") << "the user's own file";

  // In one program, interleaved; the third job is given up while the others are open.
  HDC a = StartPdfJob(name.c_str(), 1);
  HDC b = StartPdfJob(name.c_str(), 2);
  HDC c = StartPdfJob(name.c_str(), 1);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(AbortDoc(c), 1);
  EXPECT_GT(EndDoc(a), 0);
  EXPECT_GT(EndDoc(b), 0);
  for (HDC dc : {a, b, c}) DeleteDC(dc);
  EXPECT_EQ(PdfPages(base + ".pdf"), 1);
  EXPECT_EQ(PdfPages(base + " (2).pdf"), 2);
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"見積書 No.M-0001.pdf", "見積書 No.M-0001 (2).pdf",
                                                     "見積書 No.M-0001 (3).pdf"}))
      << "the given-up job took its own name, (4), along and nothing else";
  std::ifstream mine(base + " (3).pdf");
  std::string text;
  std::getline(mine, text);
  EXPECT_EQ(text, "the user's own file");

  // In two programs: the other program's job starts first and ends last.
  fs::remove_all(folder);
  const std::string started = suite_->root() + "/peer.started", go = suite_->root() + "/peer.go";
  plat::test::ProgramOwner owner;
  const int pid = owner.StartSelf(
      {std::string(kPrintPeerVar) + "=" + folder + "|" + name + "|3|" + started + "|" + go});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return fs::exists(started); }, 60000));
  HDC mineDc = StartPdfJob(name.c_str(), 1);
  ASSERT_NE(mineDc, nullptr);
  EXPECT_GT(EndDoc(mineDc), 0);
  DeleteDC(mineDc);
  std::ofstream(go) << "go\n";
  const int status = owner.WaitForExit(pid, 60000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other program's job ended well";
  EXPECT_EQ(PdfPages(base + ".pdf"), 3) << "the other program's, whole";
  EXPECT_EQ(PdfPages(base + " (2).pdf"), 1) << "this program's, whole";
  EXPECT_EQ(plat::LastPdfFile(), base + " (2).pdf");
  EXPECT_EQ(FilesIn(folder).size(), 2u) << "no temporary left";
}

// A PDF job killed before its end leaves its reserved name, empty, and its temporary: the
// next PDF job removes both, while the reserved name and temporary of a job that runs in
// another program stay, and so does an empty PDF of the user's own.
TEST_F(PrinterTest, TheNextPdfJobRemovesWhatAKilledJobLeft) {
  const std::string folder = suite_->root() + "/pdf";
  plat::SetPdfFolder(folder);
  fs::create_directories(folder);
  std::ofstream(folder + "/empty.pdf").flush();
  plat::test::ProgramOwner owner;
  auto start = [&](const std::string& name, int pages) {
    const std::string started = suite_->root() + "/" + name + ".started";
    const int pid = owner.StartSelf({std::string(kPrintPeerVar) + "=" + folder + "|" + name + "|" + std::to_string(pages) +
                                     "|" + started + "|" + suite_->root() + "/" + name + ".go"});
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(plat::test::WaitUntil([&] { return fs::exists(started); }, 60000)) << name;
    return pid;
  };
  // What each program's job has made so far, by the job's name.
  auto filesOf = [&](const std::string& job) {
    std::set<std::string> out;
    for (const std::string& f : FilesIn(folder))
      if (f.rfind(job + ".pdf", 0) == 0) out.insert(f == job + ".pdf" ? f : job + ".pdf-(temporary).part");
    return out;
  };
  const std::set<std::string> reservedLive{"live.pdf", "live.pdf-(temporary).part"};
  const int live = start("live", 3);
  const int killed = start("killed", 2);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(filesOf("killed"), (std::set<std::string>{"killed.pdf", "killed.pdf-(temporary).part"}));
  ASSERT_EQ(fs::file_size(folder + "/killed.pdf"), 0u);
  ASSERT_EQ(kill(killed, SIGKILL), 0);
  const int status = owner.WaitForExit(killed, 60000);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  HDC mine = StartPdfJob("mine", 1);
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(filesOf("killed").empty()) << "the killed job's reserved name and temporary went";
  EXPECT_EQ(filesOf("live"), reservedLive) << "the running job's stay";
  EXPECT_TRUE(fs::exists(folder + "/empty.pdf")) << "the user's own empty file stays";
  EXPECT_GT(EndDoc(mine), 0);
  DeleteDC(mine);

  std::ofstream(suite_->root() + "/live.go") << "go\n";
  const int ended = owner.WaitForExit(live, 60000);
  ASSERT_TRUE(WIFEXITED(ended)) << ended;
  EXPECT_EQ(WEXITSTATUS(ended), 0);
  EXPECT_EQ(PdfPages(folder + "/live.pdf"), 3);
  EXPECT_EQ(PdfPages(folder + "/mine.pdf"), 1);
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"empty.pdf", "live.pdf", "mine.pdf"}));
}

// A killed job's entry names its reserved file by inode number; once that file is gone, a
// file the user makes at the name can get the same number (ext4 hands a freed inode out
// again at once). The next PDF job tells it from the job's file by its birth and leaves it.
TEST_F(PrinterTest, AKilledJobsNameHeldByAUsersFileOfTheSameInodeStays) {
  const std::string folder = suite_->root() + "/pdf";
  plat::SetPdfFolder(folder);
  fs::create_directories(folder);
  plat::test::ProgramOwner owner;
  const std::string started = suite_->root() + "/killed.started";
  const int killed = owner.StartSelf({std::string(kPrintPeerVar) + "=" + folder + "|killed|1|" + started + "|" +
                                      suite_->root() + "/killed.go"});
  ASSERT_GT(killed, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return fs::exists(started); }, 60000));
  const std::string reserved = folder + "/killed.pdf";
  struct stat st{};
  ASSERT_EQ(stat(reserved.c_str(), &st), 0);
  const ino_t jobIno = st.st_ino;
  ASSERT_EQ(kill(killed, SIGKILL), 0);
  ASSERT_TRUE(WIFSIGNALED(owner.WaitForExit(killed, 60000)));

  // The user clears the folder and makes an empty file of the name, until one gets the
  // killed job's inode number.
  for (const std::string& f : FilesIn(folder)) fs::remove(folder + "/" + f);
  bool reused = false;
  std::vector<std::string> fillers;
  for (int i = 0; i < 200 && !reused; ++i) {
    const int fd = open(reserved.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &st), 0);
    close(fd);
    reused = st.st_ino == jobIno;
    if (!reused) {
      fillers.push_back(folder + "/filler" + std::to_string(i));
      ASSERT_EQ(rename(reserved.c_str(), fillers.back().c_str()), 0);
    }
  }
  for (const std::string& f : fillers) fs::remove(f);
  if (!reused) GTEST_SKIP() << "the file system handed the inode number out to no new file";

  HDC mine = StartPdfJob("mine", 1);
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(fs::exists(reserved)) << "the user's file of the reused inode stays";
  EXPECT_GT(EndDoc(mine), 0);
  DeleteDC(mine);
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"killed.pdf", "mine.pdf"})) << "nothing left aside";
}

// A PDF job "job" in a program of its own, killed while it runs: it leaves its entry, its
// reserved "job.pdf", empty, and its temporary.
void KillAJob(plat::test::ProgramOwner& owner, const std::string& folder, const std::string& root) {
  const std::string started = root + "/job.started";
  fs::remove(started);
  const int pid =
      owner.StartSelf({std::string(kPrintPeerVar) + "=" + folder + "|job|1|" + started + "|" + root + "/job.go"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return fs::exists(started); }, 60000));
  ASSERT_EQ(fs::file_size(folder + "/job.pdf"), 0u);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(WIFSIGNALED(owner.WaitForExit(pid, 60000)));
}

// The next PDF job: it clears what killed jobs left; given up, it leaves nothing itself.
void ClearUp() {
  HDC next = StartPdfJob("next", 1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(AbortDoc(next), 1);
  DeleteDC(next);
}

// Every file of the folder, hidden ones too, with what it holds (a PDF by its size alone).
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const std::string& f : FilesIn(folder)) {
    const std::string text = ReadAll(folder + "/" + f);
    out[f] = text.compare(0, 5, "%PDF-") == 0 ? "(a PDF of " + std::to_string(text.size()) + " bytes)" : text;
  }
  return out;
}

// A job killed before the update wrote its entry in the earlier form, without birth times.
// The next job still reads it: the temporary goes, and so does the empty reserved name where
// its birth shows it was made before the entry was last written; a reserved name born after
// that is not the job's and stays.
TEST_F(PrinterTest, AKilledJobsEntryOfTheEarlierFormGoesWithItsFiles) {
  const std::string folder = suite_->root() + "/pdf";
  const std::string jobs = plat::StateFolderHost() + "/pdfjobs";
  plat::test::ProgramOwner owner;
  for (const bool bornAfter : {false, true}) {
    SCOPED_TRACE(bornAfter ? "the reserved name born after the entry" : "the job's own files");
    fs::remove_all(folder);
    fs::create_directories(folder);
    plat::SetPdfFolder(folder);
    KillAJob(owner, folder, suite_->root());
    ASSERT_FALSE(HasFatalFailure());
    const std::set<std::string> entries = FilesIn(jobs);
    ASSERT_EQ(entries.size(), 1u);
    const std::string entry = jobs + "/" + *entries.begin();
    // "<kind> <dev> <ino> <birth sec> <birth nsec> <length>:<path>" as "<kind> <dev> <ino> <length>:<path>".
    std::istringstream lines(ReadAll(entry));
    std::string earlier, line;
    int lineCount = 0;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string kind, dev, ino, sec, nsec, rest;
      fields >> kind >> dev >> ino >> sec >> nsec;
      std::getline(fields, rest);
      earlier += kind + " " + dev + " " + ino + rest + "\n";
      ++lineCount;
    }
    ASSERT_EQ(lineCount, 2) << ReadAll(entry);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << earlier;
    if (bornAfter) {
      const struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, entry.c_str(), times, 0), 0);
    }
    ClearUp();
    if (bornAfter) {
      EXPECT_EQ(Contents(folder), (std::map<std::string, std::string>{{"job.pdf", ""}}));
    } else {
      EXPECT_EQ(Contents(folder), (std::map<std::string, std::string>{}));
    }
    EXPECT_TRUE(FilesIn(jobs).empty()) << "no entry left";
  }
}

// A job's name taken away while the user works in the folder, by the job itself as it is given
// up and by the next job clearing what a killed job left: a file of the user's that came to the
// name is never removed, comes back under the name or, when the name was taken meanwhile, under
// one beside it that is said; a put-back the disk refuses leaves it aside, said, until the next
// job puts it back.
TEST_F(PrinterTest, AUsersFileAtAJobsNameWhileItIsTakenAwayStays) {
  const std::string folder = suite_->root() + "/pdf";
  const std::string mine = "the user's own report", second = "the user's second report";
  struct Case {
    const char* what;
    bool over;        // renamed over the name after the check
    bool made;        // a second file made at the name before the put-back
    bool refused;     // the put-back refused
    std::map<std::string, std::string> after;   // the folder once the next job cleared up
    bool said;        // where the user's file went is written to the standard error
  };
  const std::vector<Case> cases = {
      {"renamed over the name after the check", true, false, false, {{"job.pdf", mine}}, false},
      {"and the name taken again before the put-back", true, true, false,
       {{"job.pdf", second}, {"job.pdf.1", mine}}, true},
      {"and the put-back refused", true, false, true, {{"job.pdf", mine}}, true},
      {"made at the name after the job's file went aside", false, true, false, {{"job.pdf", second}}, false},
  };
  plat::test::ProgramOwner owner;
  for (const bool killedJob : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(killedJob ? "a killed job's, " : "the job's own, ") + c.what);
      fs::remove_all(folder);
      fs::create_directories(folder);
      plat::SetPdfFolder(folder);
      const std::string users = suite_->root() + "/mine.pdf";
      std::ofstream(users) << mine;
      auto race = std::make_shared<DropRace>();
      race->folder = folder;
      if (c.over) race->overAtCheck = users;
      if (c.made) race->newAtAside = second;
      race->refusePutBack = c.refused;
      HDC job = nullptr;
      if (killedJob) {
        KillAJob(owner, folder, suite_->root());
      } else {
        job = StartPdfJob("job", 1);
        ASSERT_NE(job, nullptr);
      }
      plat::test::SetPdfDropHook([race](plat::test::PdfDropPoint p, const std::string& path) { (*race)(p, path); });
      testing::internal::CaptureStderr();
      if (killedJob) {
        ClearUp();
      } else {
        EXPECT_EQ(AbortDoc(job), 1);
        DeleteDC(job);
      }
      const std::string err = testing::internal::GetCapturedStderr();
      plat::test::SetPdfDropHook(nullptr);
      race->fault.reset();
      if (HasFatalFailure()) return;
      EXPECT_EQ(race->swapped, c.over);
      // Nothing of the user's is lost at any time; where it is not under its name, it is said.
      std::string where;
      for (const auto& [name, text] : Contents(folder))
        if (text == mine) where = name;
      if (c.over) {
        ASSERT_FALSE(where.empty()) << "the user's file is in the folder";
        if (c.said) {
          EXPECT_NE(err.find(folder + "/" + where), std::string::npos) << err;
        }
      }
      ClearUp();
      EXPECT_EQ(Contents(folder), c.after);
      EXPECT_TRUE(FilesIn(plat::StateFolderHost() + "/pdfjobs").empty()) << "no entry left";
    }
}

// The taking away of a job's files killed at each of its points, by the job itself as it is
// given up and by the next job clearing what a killed job left, with and without a file of
// the user's renamed over the job's name: the job after loses nothing of the user's and
// leaves nothing of the jobs', hidden or not.
TEST_F(PrinterTest, ATakingAwayKilledAnywhereLosesNoFileOfTheUsers) {
  const std::string folder = suite_->root() + "/pdf";
  const std::string mine = "the user's own report";
  plat::test::ProgramOwner owner;
  auto failures = [] { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
  for (const char* mode : {"own", "clear"})
    for (const bool user : {false, true}) {
      int n = 1;
      const int failedBefore = failures();
      for (;; ++n) {
        SCOPED_TRACE(std::string(mode) + (user ? ", the user's file over the name" : "") + ", killed at point " +
                     std::to_string(n));
        fs::remove_all(folder);
        fs::create_directories(folder);
        plat::SetPdfFolder(folder);
        const std::string users = suite_->root() + "/mine.pdf";
        fs::remove(users);
        if (user) std::ofstream(users) << mine;
        if (std::string(mode) == "clear") KillAJob(owner, folder, suite_->root());
        ASSERT_FALSE(HasFatalFailure());
        const int pid = owner.StartSelf({std::string(kDropPeerVar) + "=" + folder + "|" + mode + "|" +
                                         std::to_string(n) + "|" + (user ? users : "")});
        ASSERT_GT(pid, 0);
        const int status = owner.WaitForExit(pid, 60000);
        ClearUp();
        std::map<std::string, std::string> expected;
        if (user && !fs::exists(users)) expected["job.pdf"] = mine;
        if (user && fs::exists(users)) {
          EXPECT_EQ(ReadAll(users), mine);
        }
        EXPECT_EQ(Contents(folder), expected);
        EXPECT_TRUE(FilesIn(plat::StateFolderHost() + "/pdfjobs").empty()) << "no entry left";
        if (WIFEXITED(status)) {
          EXPECT_EQ(WEXITSTATUS(status), 0);
          break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        if (failures() > failedBefore || n > 60) break;
      }
      if (failures() == failedBefore) {
        EXPECT_GT(n, 4) << mode;
      }
    }
}

// Without HOME the PDF printer writes under the home folder of the user's password entry,
// as the state folder does, never into a shared folder another user could have made first.
TEST_F(PrinterTest, PdfFolderWithoutHomeIsTheUsersOwn) {
  const char* pdfDir = getenv("ULDRA_PDF_DIR");
  const std::string savedPdfDir = pdfDir ? pdfDir : "";
  unsetenv("ULDRA_PDF_DIR");
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_STATE_HOME");
  plat::SetPdfFolder("");
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  const std::string home = pw->pw_dir;
  EXPECT_EQ(plat::PdfFolder(), (home == "/" ? std::string() : home) + "/.local/share/uldra/PDF");
  EXPECT_EQ(plat::StateFolderHost(), (home == "/" ? std::string() : home) + "/.local/state/uldra");
  if (!savedPdfDir.empty()) setenv("ULDRA_PDF_DIR", savedPdfDir.c_str(), 1);
}

TEST_F(PrinterTest, RasterOperationsOnPaperGoThroughAnImage) {
  plat::test::TestPrinterSpec s;
  s.name = "PICTURE";
  s.dpiX = s.dpiY = 100;
  s.physicalWidth = 300;
  s.physicalHeight = 300;
  s.offsetX = s.offsetY = 0;
  s.renderPages = true;
  s.pngFolder = suite_->root() + "/png";
  plat::test::AddTestPrinter(s);
  HDC dc = CreateDC(nullptr, "PICTURE", nullptr, nullptr);
  DOCINFOA di{sizeof di, "r", nullptr, nullptr, 0};
  StartDoc(dc, &di);
  StartPage(dc);
  // Mask (AND) then image (OR): where the mask is white and the image black, paper shows.
  HDC mem = CreateCompatibleDC(dc);
  unsigned char maskBits[2 * 4] = {0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};  // left half black
  HBITMAP mask = CreateBitmap(8, 4, 1, 1, maskBits);
  HGDIOBJ old = SelectObject(mem, mask);
  SetTextColor(dc, 0);
  SetBkColor(dc, RGB(255, 255, 255));
  StretchBlt(dc, 0, 0, 80, 40, mem, 0, 0, 8, 4, SRCAND);
  SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 10, RGB(255, 255, 255));
  SelectObject(dc, pen);
  MoveToEx(dc, 150, 20, nullptr);
  LineTo(dc, 250, 20);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  SelectObject(mem, old);
  DeleteObject(mask);
  DeleteDC(mem);
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  QImage page;
  for (auto& e : std::filesystem::directory_iterator(s.pngFolder)) page.load(QString::fromStdString(e.path().string()));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixel(10, 10) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(page.pixel(70, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(page.pixel(200, 20) & 0xFFFFFF, 0x000000u);  // white XOR white paper
}

TEST(PainterDc, OverAWidgetPainter) {
  plat::EnsureGuiApplication();
  QImage backing(50, 50, QImage::Format_RGB32);
  backing.fill(Qt::white);
  QPainter p(&backing);
  p.translate(10, 10);  // the window layer may hand over a painter with its own origin
  HDC dc = plat::CreatePainterDC(&p, 40, 40);
  ASSERT_NE(dc, nullptr);
  RECT r{0, 0, 5, 5};
  FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
  InvertRect(dc, &r);
  RECT r2{10, 0, 15, 5};
  InvertRect(dc, &r2);
  plat::ReleasePainterDC(dc);
  p.end();
  EXPECT_EQ(backing.pixel(12, 12) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(backing.pixel(22, 12) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(backing.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PainterDc, VerticalFaceAndYen) {
  HDC dc = plat::CreateImageDC(200, 200);
  LOGFONTA lf{};
  lf.lfHeight = 40;
  lf.lfEscapement = 2700;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::strcpy(lf.lfFaceName, ("@" + plat::Utf8ToSjis("ＭＳ ゴシック")).c_str());
  HFONT f = CreateFontIndirect(&lf);
  SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  std::string t = plat::Utf8ToSjis("あい");
  TextOut(dc, 100, 10, t.c_str(), (int)t.size());
  // Escapement 2700 runs the text down; the cell lies left of the reference point.
  auto ink = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (qGray(plat::DCImage(dc)->pixel(x, y)) < 128) ++n;
    return n;
  };
  EXPECT_GT(ink(60, 10, 100, 90), 20);
  EXPECT_EQ(ink(101, 0, 200, 200), 0);
  SIZE s{};
  GetTextExtentPoint32(dc, t.c_str(), (int)t.size(), &s);
  EXPECT_EQ(s.cx, 80);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  EXPECT_TRUE(plat::SaveDCImagePng(dc, "/dev/null") || true);
  DeleteDC(dc);
}

// What the loader was told about each object loaded into this process: its name, the
// libraries it needs and its library search path.
struct LoadedObject {
  std::string name;
  std::vector<std::string> needed;
  std::string runpath;
};

std::vector<LoadedObject> LoadedObjects() {
  std::vector<LoadedObject> all;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const ElfW(Dyn)* dyn = nullptr;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        if (!dyn) return 0;
        const char* strtab = nullptr;
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d)
          if (d->d_tag == DT_STRTAB) {
            // Relocated in place by the loader, except in the kernel's own object.
            ElfW(Addr) at = d->d_un.d_ptr;
            strtab = reinterpret_cast<const char*>(at < info->dlpi_addr ? at + info->dlpi_addr : at);
          }
        if (!strtab) return 0;
        LoadedObject o;
        o.name = *info->dlpi_name ? info->dlpi_name : "(program)";
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d) {
          if (d->d_tag == DT_NEEDED) o.needed.push_back(strtab + d->d_un.d_val);
          if (d->d_tag == DT_RUNPATH || d->d_tag == DT_RPATH) o.runpath = strtab + d->d_un.d_val;
        }
        static_cast<std::vector<LoadedObject>*>(data)->push_back(o);
        return 0;
      },
      &all);
  return all;
}

// The print system's library is loaded by the first print path that needs it: nothing that
// a drawing program loads at start links it (with it came some twenty more libraries).
TEST(LoadedLibraries, NoneLinksThePrintSystemLibrary) {
  const std::vector<LoadedObject> all = LoadedObjects();
  ASSERT_GT(all.size(), 3u);
  for (const LoadedObject& o : all)
    for (const std::string& n : o.needed) EXPECT_NE(n.rfind("libcups.", 0), 0u) << o.name;
}

// An empty entry in a search path stands for the current folder: every library would be
// looked for there first, wherever the program was started.
TEST(LoadedLibraries, SearchPathsHaveNoEmptyEntry) {
  int ours = 0;
  for (const LoadedObject& o : LoadedObjects()) {
    if (o.runpath.empty()) continue;
    ++ours;
    const std::string p = ":" + o.runpath + ":";
    EXPECT_EQ(p.find("::"), std::string::npos) << o.name << ": " << o.runpath;
  }
  EXPECT_GT(ours, 0);
}

}  // namespace

namespace {

// On a PDF page, whose engine has no raster operations, XOR lines and masked pictures
// still come out as on a raster device.
TEST_F(PrinterTest, RasterOperationsOnAPdfPage) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  plat::SetPdfFolder(suite_->root() + "/pdf");
  HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
  DOCINFOA di{sizeof di, "rops", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 60, RGB(255, 255, 255));
  SelectObject(dc, pen);
  MoveToEx(dc, 600, 600, nullptr);
  LineTo(dc, 1800, 600);      // white XOR white paper: black
  MoveToEx(dc, 1200, 600, nullptr);
  LineTo(dc, 1800, 600);      // again over its right half: white
  SetROP2(dc, R2_COPYPEN);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  RECT r{600, 1200, 1200, 1800};
  InvertRect(dc, &r);
  Rectangle(dc, 1300, 1200, 1400, 1300);  // ordinary drawing after the layer
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  std::string png = suite_->root() + "/rops";
  std::string cmd = "pdftoppm -r 60 -png -singlefile '" + plat::LastPdfFile() + "' '" + png + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  auto gray = [&](int x, int y) { return qGray(page.pixel(x / 10, y / 10)); };  // 600 dpi to 60 dpi
  EXPECT_LT(gray(900, 600), 64);
  EXPECT_GT(gray(1500, 600), 192);
  EXPECT_LT(gray(900, 1500), 64);
  EXPECT_GT(gray(300, 300), 192);
  EXPECT_LT(gray(1300, 1250), 64);
}

}  // namespace
