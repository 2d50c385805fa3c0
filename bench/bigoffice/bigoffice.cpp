// The installation of a big office, written with the suite's own writers, and the times of
// the long operations over it.
//
//   bigoffice make ROOT SCALE   writes the installation under the host folder ROOT
//   bigoffice check ROOT        opens every used drawer record as the estimate program does
//   bigoffice time ROOT [WHAT]  times WHAT (all when not given): backup, backup-quiet,
//                               save, safety-copy, restore, search, convert,
//                               convert-other-fs
//
// Scale 16 is a ten-year office: 16 years of cabinet with 49,280 drawer records, 384
// estimates of 10 to 100 sheets, 150 single-sheet ledgers, the installation's masters.
// Scale 1 is a sixteenth of it (the same 16 years, 3,080 records, 24 estimates, 10
// ledgers). Every record is one 新規 could have made: numbered, with its stem and mark, and
// its estimate's files where the stem names them (empty but for the big estimates). Drive C: is ROOT/C, the removable drive A: (the system save's medium) is
// ROOT/A; HOME and the XDG folders lie under ROOT/home, so that nothing of the user's is
// touched. Each time is printed as "<what> <seconds> s" with what it measured.
//
// convert converts the office (its data folder and masters, named by a version-6 settings
// file in C:\OLD\) into a new installation C:\NEW\ as morvel does, beside `cp -r` of the
// same folders onto the same disk, taken in turn with it (best of three each, or of
// BIGOFFICE_ROUNDS);
// convert-other-fs the same with the user's work folder on another file system (a folder in
// /dev/shm, or BIGOFFICE_OTHER_FS), as when it lies in memory and the data on the disk.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinetops.h"
#include "cabinetsearch.h"
#include "convver6.h"
#include "gavrin3/gavrin3.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "startbackup.h"
#include "sysarchive.h"
#include "sysrestore.h"
#include "syssave.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ledger.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

namespace fs = std::filesystem;

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// The suite's folders inside ROOT; the settings name C:\ULDRA\ the system folder.
void Enter(const std::string& root) {
  const std::string home = root + "/home";
  fs::create_directories(home);
  fs::create_directories(root + "/C/ULDRA/start");
  fs::create_directories(root + "/A");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  plat::SetDrive('C', root + "/C", false);
  plat::SetDrive('A', root + "/A", true);
  if (!plat::FileExists("C:\\ULDRA\\start\\pirsel1.ini"))
    plat::WriteWholeFile("C:\\ULDRA\\start\\pirsel1.ini",
                         "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n[SYSTEM]\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,1,14,0\r\n");
  _chdir("C:\\ULDRA\\start");
  SetCwd();
  char path[256] = {};
  SetSystemDrv(GetPathIni(path));
}

unsigned Next(unsigned& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// A sheet of rows rows of materials, differing per sheet as take-offs do.
void FillSheet(SheetBlock* s, unsigned seed, int rows) {
  static const char* const names[] = {"VVFケーブル", "CV 8sq-3C", "PF管", "硬質ビニル管", "スパイラルダクト",
                                      "吹出口", "給水管", "分電盤", "照明器具", "コンセント"};
  SheetInitial(s);
  unsigned x = seed * 2654435761u + 1;
  for (int i = 0; i < rows && i < kSheetRows; ++i) {
    SheetRow& r = s->rows[i];
    r.kind = 3;
    r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
    std::snprintf(r.name, sizeof r.name, "%s", names[Next(x) % 10]);
    std::snprintf(r.spec, sizeof r.spec, "%u-%u", Next(x) % 300, Next(x) % 40);
    std::snprintf(r.unit, sizeof r.unit, "%s", Next(x) % 2 ? "m" : "個");
    r.takeoffQty = r.estimateQty = (float)(Next(x) % 5000) / 10.0f;
    r.unitPrice = (double)(Next(x) % 90000 + 100);
    r.costUnitPrice = r.unitPrice * 0.7;
    r.amount = r.estimateQty * r.unitPrice;
    r.costAmount = r.estimateQty * r.costUnitPrice;
  }
}

// An estimate of `sheets` sheets at the stem (a suite path without extension): the level-1
// sheet with one work item per level-2 sheet.
void WriteEstimate(const std::string& stem, int sheets, unsigned seed) {
  auto s = std::make_unique<SheetBlock>();
  const int children = std::min(sheets - 1, 99);
  MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
  unsigned char loc1[100] = {}, loc2[100] = {};
  for (int b = 0; b < children; ++b) {
    FillSheet(s.get(), seed * 131 + b, 120);
    WriteSheet2(nullptr, stem.c_str(), s.get(), b);
    loc1[b] = 1;
  }
  FillSheet(s.get(), seed, 0);
  for (int b = 0; b < children; ++b) {
    SheetRow& r = s->rows[b];
    r.kind = 21;
    r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
    std::snprintf(r.name, sizeof r.name, "設備工事%d", b + 1);
    r.estimateQty = 1;
    r.childSlot = (uint8_t)b;
  }
  WriteSheet1(nullptr, stem.c_str(), s.get());
  WriteLoc1(nullptr, stem.c_str(), loc1);
  WriteLoc2(nullptr, stem.c_str(), loc2);
}

// The drawings folder an office keeps beside its data ("図面\"): at scale 16, 8,070 files of
// about 1.4 GB, 2,050 at its top and 6,020 in folders by year and month and by site below
// them; one in three a scan (bytes that do not compress), the others text. The number of
// files written.
long Drawings(double scale) {
  const std::string top = std::string((const char*)GetDataDrv(0)) + "図面\\";
  const long files = std::lround(8070.0 * scale / 16.0), atTop = std::lround(2050.0 * scale / 16.0);
  static const char* const sites[] = {"本社ビル", "第二工場", "駅前店舗", "倉庫"};
  std::string bytes;
  unsigned x = 12345;
  for (long i = 0; i < files; ++i) {
    std::string folder = top;
    if (i >= atTop) {
      const long k = i - atTop;
      folder += crt_format("%02d%02ld\\", 10 + (int)(k % 16), k / 16 % 12 + 1);
      if (k % 3 == 0) folder += std::string(sites[k / 3 % 4]) + "\\";
    }
    plat::MakeDirs(folder);
    const bool scan = i % 3 == 0;
    if (scan) {
      bytes.resize(500000 + (size_t)(Next(x) % 100000));
      for (size_t b = 0; b + 4 <= bytes.size(); b += 4) {
        const unsigned v = Next(x);
        std::memcpy(&bytes[b], &v, 4);
      }
    } else {
      bytes.clear();
      const int lines = 200 + (int)(Next(x) % 200);
      for (int l = 0; l < lines; ++l)
        bytes += crt_format("%s 配管 %u-%u 数量 %u\r\n", sites[Next(x) % 4], Next(x) % 300, Next(x) % 40, Next(x) % 500);
    }
    const std::string name = crt_format(scan ? "%s図%05ld.tif" : "%s図%05ld.txt", sites[i % 4], i);
    plat::WriteWholeFile(folder + name, bytes);
  }
  return files;
}

int Make(const std::string& root, double scale) {
  Enter(root);
  const int years = 16, perDrawer = 15;
  const long records = std::lround(49280.0 * scale / 16.0);
  const long estimates = std::lround(384.0 * scale / 16.0);
  const int ledgers = (int)std::clamp(std::lround(150.0 * scale / 16.0), 1L, 150L);
  plat::MakeDirs((const char*)GetGrpDrv());
  plat::MakeDirs((const char*)GetTanaDrv());
  const std::string data = (const char*)GetDataDrv(1);
  plat::MakeDirs(data);
  const std::string ledgerFolder = (const char*)GetDataDrv(3);
  plat::MakeDirs(ledgerFolder);
  fs::copy(std::string(ULDRA_SOURCE_DIR) + "/data/install/MASTER", plat::HostPath("C:\\ULDRA\\MASTER"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  // The cabinet: each year's records in drawers of 15, 21 customers to a group. Every
  // (records / estimates)-th record holds an estimate of 10 to 100 sheets.
  const long every = estimates > 0 ? std::max(1L, records / estimates) : records + 1;
  auto grp = std::make_unique<cabinet::GrpBlock>();
  auto tan = std::make_unique<cabinet::TanBlock>();
  auto hik = std::make_unique<cabinet::HikBlock>();
  long written = 0, made = 0;
  const int firstYear = 2026 - 1997 - years + 1;
  for (int y = firstYear; y < firstYear + years; ++y) {
    const long yearRecords = records * (y - firstYear + 1) / years - records * (y - firstYear) / years;
    std::memset(grp.get(), 0, sizeof *grp);
    long left = yearRecords;
    for (int g = 0; left > 0 && g < cabinet::kGrpSlots; ++g) {
      cabinet::GrpRecord& gr = grp->rec[g];
      gr.flag = 1;
      gr.grpNo = (uint16_t)(g + 1);
      std::snprintf(gr.name, sizeof gr.name, "営業%d課", g + 1);
      char tanStem[16];
      MakeTanName(tanStem, y, g + 1, 0);
      cabinet::PutField(gr.tanStem, tanStem);
      std::memset(tan.get(), 0, sizeof *tan);
      for (int t = 0; left > 0 && t < cabinet::kTanSlots; ++t) {
        cabinet::TanRecord& tr = tan->rec[t];
        tr.flag = 1;
        tr.tanNo = (uint16_t)(t + 1);
        std::snprintf(tr.name, sizeof tr.name, "取引先%d-%d", g + 1, t + 1);
        char hikStem[16];
        MakeHikName(hikStem, y, g + 1, t + 1, 0);
        cabinet::PutField(tr.hikStem, hikStem);
        std::memset(hik.get(), 0, sizeof *hik);
        const std::string drawerPath = HikFilePathOfStem(hikStem, 1);
        // As 新規 makes them, one after the other: each newest on top, numbered from 1, with
        // its stem, its mark and its estimate's files where the stem names them.
        const int count = (int)std::min<long>(left, perDrawer);
        for (int e = 0; left > 0 && e < perDrawer; ++e, --left, ++written) {
          cabinet::HikRecord& r = hik->rec[e];
          const int no = count - e;
          char stem[16];
          MakeMituStem(stem, y, g + 1, t + 1, no);
          r.flag = 1;
          r.mituIdx = (uint16_t)no;
          cabinet::PutField(r.stem, stem);
          r.kind = 0x11;
          std::snprintf(r.mituNo, sizeof r.mituNo, "M%02d-%05d", FileYearOf(y) % 100, (int)((written + 1) % 100000));
          std::snprintf(r.kouji, sizeof r.kouji, "%s%ld", written % 7 == 0 ? "本社ビル空調更新工事" : "事務所電気設備工事",
                        written);
          std::snprintf(r.kenmei, sizeof r.kenmei, "第%ld期", written % 5 + 1);
          std::snprintf(r.date, sizeof r.date, "%4d/%2d/%2d", 1997 + y, (int)(written % 12) + 1,
                        (int)(written % 28) + 1);
          if (written % every == 0 && made < estimates) {
            WriteEstimate(data + stem, 10 + (int)(made * 37 % 91), (unsigned)made + 1);
            ++made;
          } else {
            MakeNewBigKoumoku(nullptr, (data + stem).c_str(), nullptr, 4);
          }
          cabinet::MarkNewHikRecord(r, hik.get(), drawerPath);
        }
        cabinet::WriteHikBlock(drawerPath.c_str(), *hik);
      }
      cabinet::WriteTanBlock(TanFilePathOfStem(tanStem).c_str(), *tan);
    }
    cabinet::WriteGrpBlock(GrpFilePath(y).c_str(), *grp);
  }

  // The single-sheet ledgers: 20 entries each, every entry with its one sheet.
  std::vector<char> list(TANP1_BLOCK, 0), entries(TANP2_BLOCK, 0);
  auto* led = reinterpret_cast<TanpLedgerRecord*>(list.data());
  auto sheet = std::make_unique<SheetBlock>();
  for (int l = 1; l <= ledgers; ++l) {
    TanpLedgerRecord& lr = led[l - 1];
    lr.kind = l % 2 ? 2 : 1;
    lr.id = (uint16_t)l;
    std::snprintf(lr.name, sizeof lr.name, "台帳%d", l);
    std::snprintf(lr.fileName, sizeof lr.fileName, "ta%03d", l);
    std::fill(entries.begin(), entries.end(), 0);
    auto* en = reinterpret_cast<TanpEntryRecord*>(entries.data());
    for (int e = 1; e <= 20; ++e) {
      TanpEntryRecord& r = en[e - 1];
      r.kind = lr.kind;
      r.trade = 1;
      r.id = (uint16_t)e;
      std::snprintf(r.number, sizeof r.number, "T%03d-%03d", l, e);
      std::snprintf(r.kouji, sizeof r.kouji, "店舗改装工事%d", e);
      std::snprintf(r.customer, sizeof r.customer, "取引先%d", l);
      std::snprintf(r.date, sizeof r.date, "%4d/%2d/%2d", 2026, e % 12 + 1, e % 28 + 1);
      std::snprintf(r.stem, sizeof r.stem, "ta%03d%03d", l, e);
      FillSheet(sheet.get(), (unsigned)(l * 100 + e), 40);
      const std::string stem = ledgerFolder + r.stem;
      MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
      WriteSheet1(nullptr, stem.c_str(), sheet.get());
    }
    Tanpyou2Write(ledgerFolder.c_str(), lr.fileName, entries.data(), 3);
  }
  Tanpyou1Write(ledgerFolder.c_str(), list.data(), 3);
  const long drawings = Drawings(scale);
  std::printf("scale %g: %ld records in %d years, %ld estimates, %d ledgers of 20 entries, %ld drawing files\n", scale,
              written, years, made, ledgers, drawings);
  return 0;
}

// The longest time the work told the box nothing, from the box's opening to its end, and the
// step it was in then: where a user would see the box stand still.
struct LongestGap {
  double seconds = 0;
  std::string after;  // the text of the report before it ("" the box's opening)
};
LongestGap g_gap;

class GapProgress : public WorkProgress {
 public:
  GapProgress() : last_(Now()) {}
  ~GapProgress() override { Mark(nullptr); }
  bool Step(const char* text, int64_t, int64_t) override {
    ++steps;
    Mark(text);
    return false;
  }
  bool Stopped() const override { return false; }
  void Unstoppable(const char* text) override { Mark(text); }
  void KeepPainted(int64_t, int64_t) override { Mark(nullptr); }
  long steps = 0;

 protected:
  void Mark(const char* text) {
    const double now = Now();
    if (now - last_ > g_gap.seconds) g_gap = {now - last_, text_};
    last_ = now;
    if (text) text_ = text;
  }

 private:
  double last_;
  std::string text_;
};

std::string GapText() {
  return crt_format("longest gap %.2f s after '%s'", g_gap.seconds, plat::SjisToUtf8(g_gap.after).c_str());
}

// Counts the archiver's reports as the progress box would take them, without a screen.
class CountingProgress : public GapProgress {};

// The conversion's reports: those of GapProgress, and beside them the longest time between
// two steps of the work itself (the box kept painted through a step that cannot be stopped
// does not count as one).
class StepGaps : public GapProgress {
 public:
  StepGaps() : last_(Now()) {}
  bool Step(const char* text, int64_t done, int64_t total) override {
    Mark(text);
    return GapProgress::Step(text, done, total);
  }
  void Unstoppable(const char* text) override {
    Mark(text);
    GapProgress::Unstoppable(text);
  }
  // A step run beside the box (the swap) tells how far it is by the bar: each move is a report.
  void KeepPainted(int64_t done, int64_t total) override {
    if (done != done_ || total != total_) Mark(nullptr);
    done_ = done, total_ = total;
    GapProgress::KeepPainted(done, total);
  }
  void End() { Mark(nullptr); }
  double longest = 0;
  std::string after;

 private:
  void Mark(const char* text) {
    const double now = Now();
    if (now - last_ > longest) longest = now - last_, after = text_;
    last_ = now;
    if (text) text_ = text;
  }
  double last_;
  std::string text_;
  int64_t done_ = 0, total_ = 0;
};

// The time of each step the work reports, by the step's text (without its "n/N"), in the order
// the steps came: where the time of a long operation goes. A step runs until the next one
// begins, so the work between two steps' reports counts to the earlier one. The longest time
// between two steps or moves of the bar is kept as the conversion's is.
class PhaseTimes : public StepGaps {
 public:
  explicit PhaseTimes(std::vector<std::pair<std::string, double>>* out) : out_(out) {}
  ~PhaseTimes() override { Enter(""); }
  bool Step(const char* text, int64_t done, int64_t total) override {
    StepGaps::Step(text, done, total);
    if (text) Enter(text);
    return false;
  }
  void Unstoppable(const char* text) override {
    StepGaps::Unstoppable(text);
    if (text) Enter(text);
  }

 private:
  void Enter(std::string text) {
    const size_t blank = text.rfind(' ');
    if (blank != std::string::npos && text.find('/', blank) != std::string::npos) text.resize(blank);
    if (text == current_) return;
    const double now = Now();
    if (!current_.empty()) {
      auto at = std::find_if(out_->begin(), out_->end(), [&](const auto& p) { return p.first == current_; });
      if (at == out_->end()) at = out_->insert(out_->end(), {current_, 0.0});
      at->second += now - since_;
    }
    current_ = text;
    since_ = now;
  }
  std::vector<std::pair<std::string, double>>* out_;
  std::string current_;
  double since_ = 0;
};

double Seconds(const std::string& command) {
  const double t0 = Now();
  return std::system(command.c_str()) == 0 ? Now() - t0 : -1;
}

// The office converted as morvel converts a version-6 installation, beside `cp -r` of the
// folders the conversion reads, each run three times in turn; otherFs: the user's work folder
// (where the conversion stages) on another file system than the data. 1 when a run failed.
int TimeConversion(const std::string& root, bool otherFs) {
  const char* name = otherFs ? "convert-other-fs" : "convert";
  std::string work;
  const std::string kept = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  if (otherFs) {
    const char* other = getenv("BIGOFFICE_OTHER_FS");
    std::string tmpl = std::string(other && *other ? other : "/dev/shm") + "/bigoffice-work-XXXXXX";
    struct stat a {}, b {};
    if (!mkdtemp(tmpl.data()) || stat(tmpl.c_str(), &a) != 0 || stat(root.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
      std::printf("%s skipped (no folder on another file system)\n", name);
      if (!tmpl.empty()) rmdir(tmpl.c_str());
      return 0;
    }
    work = tmpl;
    setenv("XDG_DATA_HOME", work.c_str(), 1);
  }
  const std::string data = plat::HostPath((const char*)GetDataDrv(0));
  const std::string master = plat::HostPath("C:\\ULDRA\\MASTER");
  plat::MakeDirs("C:\\OLD\\");
  plat::WriteWholeFile("C:\\OLD\\pirsel1.ini", std::string("[DIR]\r\nDATA=") + (const char*)GetDataDrv(0) +
                                                   "\r\nLAYOUT=C:\\ULDRA\\LAYOUT\\\r\nMASTER=C:\\ULDRA\\MASTER\\\r\n");
  const std::string copy = root + "/C/plain-copy";
  double copyBest = 1e9, copySyncBest = 1e9, convertBest = 1e9, longestStep = 0;
  std::string stepAfter;
  LongestGap longest;
  int failed = 0;
  size_t failures = 0;
  // BIGOFFICE_ROUNDS: how many times each is run (3 when not set).
  const int rounds = getenv("BIGOFFICE_ROUNDS") ? std::max(1, std::atoi(getenv("BIGOFFICE_ROUNDS"))) : 3;
  // BIGOFFICE_NO_COPY: the conversion alone, without the copies beside it.
  const bool copies = !getenv("BIGOFFICE_NO_COPY");
  for (int round = 0; round < rounds; ++round) {
    if (copies) {
      std::system(("rm -rf '" + copy + "' && mkdir -p '" + copy + "' && sync").c_str());
      const double c = Seconds("cp -r '" + data + "' '" + master + "' '" + copy + "'");
      if (c >= 0) copyBest = std::min(copyBest, c);
      std::system(("rm -rf '" + copy + "' && mkdir -p '" + copy + "' && sync").c_str());
      const double cs = Seconds("cp -r '" + data + "' '" + master + "' '" + copy + "' && sync");
      if (cs >= 0) copySyncBest = std::min(copySyncBest, cs);
      std::system(("rm -rf '" + copy + "'").c_str());
    }
    plat::RemoveTree("C:\\NEW");
    plat::MakeDirs("C:\\NEW\\DATA\\");
    plat::WriteWholeFile("C:\\NEW\\pirsel1.ini",
                         "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n");
    std::system("sync");
    ConvReport report;
    // Each status text with the time the run came to it: where the time goes.
    std::vector<std::pair<std::string, double>> steps;
    // Reported to as morvel's progress box is: at every file, the box kept painted through the
    // sync and the swap.
    g_gap = {};
    double t = 0;
    int r = 0;
    {
      StepGaps progress;
      const double t0 = Now();
      r = ConvertVer6(
          nullptr,
          ConvStatus([&](const std::string& text) { steps.emplace_back(text, Now() - t0); }, &progress),
          "C:\\NEW\\", "C:\\OLD\\", &report);
      t = Now() - t0;
      progress.End();
      if (progress.longest >= longestStep) longestStep = progress.longest, stepAfter = progress.after;
    }
    if (g_gap.seconds >= longest.seconds) longest = g_gap;
    if (round == 0) {
      std::string line;
      for (const auto& [text, at] : steps) line += crt_format(" %.2f %s;", at, plat::SjisToUtf8(text).c_str());
      std::printf("%s steps:%s end %.2f\n", name, line.c_str(), t);
    }
    if (r != 1) {
      ++failed;
      std::printf("%s FAILED: %s %s\n", name, plat::SjisToUtf8(report.stopped).c_str(), report.detail.c_str());
    } else {
      convertBest = std::min(convertBest, t);
    }
    failures = report.failures.size();
  }
  plat::RemoveTree("C:\\NEW");
  plat::RemoveTree("C:\\OLD");
  if (otherFs) {
    if (kept.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", kept.c_str(), 1);
    std::system(("rm -rf '" + work + "'").c_str());
  }
  std::printf("%s %.2f s (best of %d, %zu entries not converted)\n", name, convertBest, rounds, failures);
  std::printf("%s longest gap %.2f s after '%s' (box painted or told a step); between steps or moves of the bar %.2f s after '%s'\n", name,
              longest.seconds, plat::SjisToUtf8(longest.after).c_str(), longestStep,
              plat::SjisToUtf8(stepAfter).c_str());
  std::printf("cp -r beside %s %.2f s (best of %d)\n", name, copyBest, rounds);
  std::printf("cp -r + sync beside %s %.2f s (best of %d)\n", name, copySyncBest, rounds);
  if (!failed && copyBest > 0)
    std::printf("%s / cp -r %.2fx, / (cp -r + sync) %.2fx\n", name, convertBest / copyBest, convertBest / copySyncBest);
  return failed;
}

// 中止 clicked once the archiver is half way through its members: how long the user waits
// for the question (the work lets the data locks go before it), and how long the work takes
// after the answer to end.
class StopHalfWay : public GapProgress {
 public:
  bool Step(const char* text, int64_t done, int64_t total) override {
    GapProgress::Step(text, done, total);
    if (!stopped_ && total > 0 && text && std::strchr(text, '/') && done * 2 >= total) {
      stopped_ = true;
      clicked = Now();
    }
    return stopped_;
  }
  bool Stopped() const override { return stopped_; }
  bool ConfirmStop() override {
    if (asked == 0) asked = Now();
    return stopped_;
  }
  double clicked = 0, asked = 0;

 private:
  bool stopped_ = false;
};

void SayStop(const char* what, const StopHalfWay& p, double end) {
  if (p.clicked == 0 || p.asked == 0) {
    std::printf("%s: not stopped half way\n", what);
    return;
  }
  std::printf("%s: question %.2f s after the click, the work ends %.2f s after the answer (%s)\n", what,
              p.asked - p.clicked, end - p.asked, GapText().c_str());
}

int Time(const std::string& root, const std::string& what) {
  Enter(root);
  plat::MessageBoxScript boxes;
  const std::string data = (const char*)GetDataDrv(1);
  auto want = [&](const char* w) { return what.empty() || what == w; };
  int failed = 0;
  if (want("backup") || want("backup-quiet")) {
    for (int quiet = 0; quiet < 2; ++quiet) {
      if (!want(quiet ? "backup-quiet" : "backup")) continue;
      long steps = 0;
      BeginWork begin;
      if (!quiet)
        begin = [&steps](const char*) -> std::unique_ptr<WorkProgress> {
          struct Note : CountingProgress {
            long* out;
            explicit Note(long* o) : out(o) {}
            ~Note() override { *out = steps; }
          };
          return std::make_unique<Note>(&steps);
        };
      SetBackupDateIni(0);
      boxes.Answer(IDYES);
      g_gap = {};
      const double t0 = Now();
      const int r = PeriodicBackup(nullptr, begin);
      const double t = Now() - t0;
      if (r != 1) ++failed;
      std::printf("%s %.2f s (%s, %ld progress reports, archive %.1f MB%s)\n", quiet ? "backup-quiet" : "backup", t,
                  r == 1 ? "made" : "FAILED", steps, (double)plat::FileSize("C:\\ULDRA\\data1.lzh") / 1e6,
                  quiet ? "" : (", " + GapText()).c_str());
    }
  }
  SysContext c;
  c.drive = "A:";
  c.ask = [](const char*, const char*, UINT type) { return (type & 0xF) == 4 ? 6 : 1; };   // はい, OK
  if (want("save")) {
    double freeBytes = 0;
    int percent = 0;
    SysFreeSize("A:\\", &freeBytes, &percent);
    SysContext watched = c;
    watched.beginWork = [](const char*) { return std::make_unique<GapProgress>(); };
    g_gap = {};
    const double t0 = Now();
    const int r = SysSaveData(watched, freeBytes);
    const double t = Now() - t0;
    if (r != 1) ++failed;
    std::printf("save %.2f s (%s, %.1f MB on the medium, %s)\n", t, r == 1 ? "saved" : "FAILED",
                (double)plat::FileSize("A:\\data1.lzh") / 1e6, GapText().c_str());
  }
  if (want("restore") || want("safety-copy")) {
    // The restore's safety copy alone: the archive of the data as it is, made as the restore
    // makes it before its swap, so that the rest of the restore compares with an extraction.
    const SysKindFiles data = SysKindFilesOf(IDC_SYS_DATA);
    const std::string copy = std::string((const char*)GetWorkDrv()) + "bk_timed.lzh";
    const std::string line = crt_format("a %s \"%s\" %s", data.Switches("n").c_str(), copy.c_str(), data.Patterns().c_str());
    char out[256] = {};
    ArcModeSwitchB(1);
    _chdir((const char*)GetDataDrv(0));
    const double t0 = Now();
    const int r = ArcCommand(nullptr, line.c_str(), out, sizeof out);
    const double t = Now() - t0;
    if (r != 0) ++failed;
    std::printf("safety-copy %.2f s (%s, %.1f MB)\n", t, r == 0 ? "made" : "FAILED", (double)plat::FileSize(copy) / 1e6);
    DeleteFile(copy.c_str());
    _chdir("C:\\ULDRA\\start");
  }
  if (want("restore")) {
    std::vector<std::pair<std::string, double>> phases;
    SysContext timed = c;
    // The longest time between two steps or moves of the bar, and the step it came after.
    double longestStep = 0;
    std::string stepAfter;
    struct Kept : PhaseTimes {
      Kept(std::vector<std::pair<std::string, double>>* out, double* l, std::string* a) : PhaseTimes(out), l_(l), a_(a) {}
      ~Kept() override {
        End();
        if (longest > *l_) *l_ = longest, *a_ = after;
      }
      double* l_;
      std::string* a_;
    };
    timed.beginWork = [&](const char*) { return std::make_unique<Kept>(&phases, &longestStep, &stepAfter); };
    g_gap = {};
    const double t0 = Now();
    const int r = SysRestoreData(timed);
    const double t = Now() - t0;
    if (r != 1) ++failed;
    std::printf("restore %.2f s (%s, %s; between steps or moves of the bar %.2f s after '%s')\n", t,
                r == 1 ? "restored" : "FAILED", GapText().c_str(), longestStep, plat::SjisToUtf8(stepAfter).c_str());
    for (const auto& [what, took] : phases) std::printf("  %6.2f s  %s\n", took, plat::SjisToUtf8(what).c_str());
  }
  // The stops are timed only when asked for by name.
  if (what == "save-stop" || what == "restore-stop" || what == "backup-stop") {
    double freeBytes = 0;
    int percent = 0;
    SysFreeSize("A:\\", &freeBytes, &percent);
    StopHalfWay* p = nullptr;
    // The progress outlives the work: its times are read after.
    std::vector<std::unique_ptr<StopHalfWay>> keep;
    auto begin = [&](const char*) -> std::unique_ptr<WorkProgress> {
      keep.push_back(std::make_unique<StopHalfWay>());
      p = keep.back().get();
      struct Lent : WorkProgress {
        StopHalfWay* w;
        explicit Lent(StopHalfWay* x) : w(x) {}
        bool Step(const char* t, int64_t d, int64_t n) override { return w->Step(t, d, n); }
        bool Stopped() const override { return w->Stopped(); }
        bool ConfirmStop() override { return w->ConfirmStop(); }
      };
      return std::make_unique<Lent>(p);
    };
    SysContext stopped = c;
    stopped.beginWork = begin;
    g_gap = {};
    if (what == "backup-stop") {
      SetBackupDateIni(0);
      boxes.Answer(IDYES);
      PeriodicBackup(nullptr, begin);
    } else if (what == "save-stop") {
      SysSaveData(stopped, freeBytes);
    } else {
      SysRestoreData(stopped);
    }
    const double end = Now();
    if (p) SayStop(what.c_str(), *p, end);
  }
  if (want("search")) {
    KensakuCriteria k;
    k.mode = 3;
    k.text = "ビル";
    const std::string out = std::string((const char*)GetWorkDrv()) + "temp.txt";
    int found = 0;
    const double t0 = Now();
    const int hits = RunCabinetSearch(k, out, &found);
    std::printf("search %.3f s (%d hits listed, %d found)\n", Now() - t0, hits, found);
  }
  if (want("convert")) failed += TimeConversion(root, false);
  if (want("convert-other-fs")) failed += TimeConversion(root, true);
  for (const auto& b : boxes.boxes()) std::printf("box: %s\n", plat::SjisToUtf8(b.text).c_str());
  return failed ? 1 : 0;
}

// Every used drawer record of the cabinet as the estimate program opens it from 見積一覧:
// named, its record found by the identity the cabinet hands over, its level-1 sheet and
// attribute file read. Prints what it counted; 1 when a record does not open.
int Check(const std::string& root) {
  Enter(root);
  plat::MessageBoxScript boxes;
  auto grp = std::make_unique<cabinet::GrpBlock>();
  auto tan = std::make_unique<cabinet::TanBlock>();
  auto hik = std::make_unique<cabinet::HikBlock>();
  auto sheet = std::make_unique<SheetBlock>();
  auto atr = std::make_unique<SheetAtr>();
  const std::string data = (const char*)GetDataDrv(1);
  long records = 0, unnamed = 0, unopened = 0;
  for (int y = 0; y < 100; ++y) {
    if (cabinet::ReadGrpBlock(GrpFilePath(y).c_str(), grp.get()) != cabinet::kRead) continue;
    for (const cabinet::GrpRecord& g : grp->rec) {
      if (!g.flag) continue;
      if (cabinet::ReadTanBlock(TanFilePathOfStem(cabinet::FieldText(g.tanStem)).c_str(), tan.get()) != cabinet::kRead)
        continue;
      for (const cabinet::TanRecord& t : tan->rec) {
        if (!t.flag) continue;
        const std::string drawer = HikFilePathOfStem(cabinet::FieldText(t.hikStem), 1);
        if (cabinet::ReadHikBlock(drawer.c_str(), hik.get()) != cabinet::kRead) continue;
        for (const cabinet::HikRecord& r : hik->rec) {
          if (!r.flag) continue;
          ++records;
          const std::string stem = cabinet::FieldText(r.stem);
          if (cabinet::IsUnnamedHikRecord(r)) {
            ++unnamed;
            continue;
          }
          cabinet::HikRecord now{};
          const std::string base = data + stem;
          if (OpenHandedEstimateRecord(drawer.c_str(), base.c_str(), cabinet::HandedHikOf(r), &now) != 1 ||
              ReadSheet1(nullptr, base.c_str(), sheet.get()) != 1 || ReadSheetAtr(nullptr, base.c_str(), atr.get()) != 1) {
            if (++unopened <= 5) std::printf("not opened: %s\n", plat::SjisToUtf8(base).c_str());
          }
        }
      }
    }
  }
  std::printf("records %ld unnamed %ld unopened %ld\n", records, unnamed, unopened);
  for (const auto& b : boxes.boxes()) std::printf("box: %s\n", plat::SjisToUtf8(b.text).c_str());
  return records > 0 && unnamed == 0 && unopened == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "make") == 0) return Make(fs::absolute(argv[2]).string(), std::atof(argv[3]));
  if (argc >= 3 && std::strcmp(argv[1], "check") == 0) return Check(fs::absolute(argv[2]).string());
  if (argc >= 3 && std::strcmp(argv[1], "time") == 0)
    return Time(fs::absolute(argv[2]).string(), argc >= 4 ? argv[3] : "");
  std::fprintf(stderr, "usage: bigoffice make ROOT SCALE | bigoffice check ROOT | bigoffice time ROOT [backup|backup-quiet|save|safety-copy|restore|search|convert|convert-other-fs]\n");
  return 2;
}
