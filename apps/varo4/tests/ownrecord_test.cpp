// varo4 with an estimate open while another program on the installation (this test program
// started again) changes what varo4 was started from: the cabinet's drawer, or the ledger
// of single-sheet entries. A number freed by a delete names the next new record at once,
// so after a delete and a new record the stem varo4 holds names another estimate: its
// save, its total and its leaving write nothing over that record or its files and say so.
// A header changed meanwhile, or another record put on top, leaves the record varo4's own.
// varo4 opens only the record the handing window showed, its other writes (経費, 労務 with
// 全項目) go through the same check, and a data lock the other program holds is said once.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cabinet/identity.h"
#include "cabinet/records.h"
#include "estwindow.h"
#include "extimport.h"
#include "koumokuitems.h"
#include "ownrecord.h"
#include "plat/faultinject.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "varo4ids.h"
#include "tirnel3/datalock.h"
#include "tirnel3/ledger.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"

CVaro4App theApp;

namespace {

const char kPeerVar[] = "VARO4_OWN_PEER";
constexpr UINT kSave = 32868;
const char* const kSheetExts[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};

// ---- the other program --------------------------------------------------------------------

std::vector<cabinet::HikRecord> AsHik(const std::string& bytes) {
  std::vector<cabinet::HikRecord> v(bytes.size() / sizeof(cabinet::HikRecord));
  std::memcpy(v.data(), bytes.data(), v.size() * sizeof v[0]);
  return v;
}
std::string Bytes(const std::vector<cabinet::HikRecord>& v) {
  return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof v[0]);
}

void RemoveSheetFiles(const std::string& base) {
  for (const char* ext : kSheetExts)
    if (plat::FileExists(base + ext)) DeleteFile((base + ext).c_str());
}

// A new estimate's files with one row of its own, so that a write over them shows.
bool MakeNewFiles(const std::string& base, int type) {
  if (MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, type) != 1) return false;
  auto s = std::make_unique<SheetBlock>();
  SheetInitial(s.get());
  s->rows[0] = VRow(3, "新しい見積の行", 1, 777);
  return WriteSheet1(nullptr, base.c_str(), s.get()) == 1;
}

// The other cabinet, under the stem lock as the cabinet works: on A0001 of drawer H0001.
// Tried once, the data lock another holds ends the peer with kBusy and nothing changed.
constexpr int kBusy = 10;
int CabinetPeer(const std::string& what, bool once) {
  const std::string folder = (const char*)GetDataDrv(1);
  const std::string path = folder + "H0001.hik";
  if (once) {
    DataLock tried(StemLockFile(), "", nullptr, false);
    return tried ? CabinetPeer(what, false) : kBusy;
  }
  plat::FileLock lock(StemLockFile());
  if (!lock.Lock()) return 3;
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return 4;
  std::vector<cabinet::HikRecord> v = AsHik(bytes);
  size_t at = 0;
  while (at < v.size() && cabinet::FieldText(v[at].stem) != "A0001") ++at;
  if (at == v.size()) return 5;
  if (what == "header changed") {
    cabinet::PutText(v[at].mituNo, "55");
    cabinet::PutText(v[at].kouji, "改めた工事");
    cabinet::PutText(v[at].date, "2026/ 2/ 3");
  } else if (what == "put on top") {
    cabinet::HikRecord top{};
    top.flag = 1;
    cabinet::PutField(top.stem, "C0001");
    cabinet::PutText(top.kouji, "上の見積");
    v.insert(v.begin(), top);
  } else if (what == "deleted" || what == "replaced" || what == "replaced alike") {
    v.erase(v.begin() + (long)at);
    RemoveSheetFiles(folder + "A0001");
    if (what != "deleted") {
      // The new estimate takes the smallest free number: A0001's. One made alike shows the
      // same 見積No, 工事名 and date: only its mark tells it from the one deleted.
      if (!MakeNewFiles(folder + "A0001", 4)) return 6;
      const bool alike = what == "replaced alike";
      cabinet::HikRecord r{};
      r.flag = 1;
      cabinet::PutText(r.mituNo, alike ? "1" : "9");
      cabinet::PutText(r.kouji, alike ? "工事" : "新しい見積");
      cabinet::PutText(r.date, alike ? "2026/ 1/ 5" : "2026/12/16");
      if (alike) r.reserved558[0] = 0x77;
      r.mituIdx = 1;
      cabinet::PutField(r.stem, "A0001");
      v.insert(v.begin(), r);
    }
  }
  return plat::WriteWholeFile(path, Bytes(v)) ? 0 : 7;
}

// The ledger program, under the ledger lock: on entry ta001001 of ledger ta001.
int LedgerPeer(const std::string& what, bool once) {
  const std::string folder = (const char*)GetDataDrv(3);
  if (once) {
    DataLock tried(TanpyouLockFile(nullptr, 3), "", nullptr, false);
    return tried ? LedgerPeer(what, false) : kBusy;
  }
  plat::FileLock lock(TanpyouLockFile(nullptr, 3));
  if (!lock.Lock()) return 3;
  std::vector<TanpEntryRecord> v(TANP_ENTRIES);
  if (Tanpyou2Read(nullptr, "ta001", v.data(), 3) != 1) return 4;
  size_t at = 0;
  while (at < v.size() && std::string(v[at].stem) != "ta001001") ++at;
  if (at == v.size()) return 5;
  if (what == "header changed") {
    std::strcpy(v[at].number, "M-55");
    std::strcpy(v[at].kouji, "改めた工事");
    std::strcpy(v[at].date, "2026/ 2/ 3");
  } else if (what == "put on top") {
    v.insert(v.begin(), v.back());
    v.pop_back();
    v[0] = TanpEntryRecord{};
    v[0].kind = 2;
    std::strcpy(v[0].kouji, "上の伝票");
    v[0].id = 3;
    std::strcpy(v[0].stem, "ta001003");
    SetTanpEntryMark(v[0], NewTanpMark());
  } else if (what == "deleted" || what == "replaced" || what == "replaced alike") {
    v.erase(v.begin() + (long)at);
    v.push_back(TanpEntryRecord{});
    RemoveSheetFiles(folder + "ta001001");
    if (what != "deleted") {
      // The new entry takes the smallest free id: ta001001's.
      if (!MakeNewFiles(folder + "ta001001", 5)) return 6;
      const bool alike = what == "replaced alike";
      v.insert(v.begin(), TanpEntryRecord{});
      v.pop_back();
      v[0].kind = 2;
      std::strcpy(v[0].number, alike ? "M-1" : "M-9");
      std::strcpy(v[0].kouji, alike ? "工事" : "新しい伝票");
      std::strcpy(v[0].date, alike ? "2026/ 1/ 5" : "2026/12/16");
      v[0].changed = 1;
      v[0].id = 1;
      std::strcpy(v[0].stem, "ta001001");
      SetTanpEntryMark(v[0], NewTanpMark());
    }
  }
  return Tanpyou2Write(nullptr, "ta001", v.data(), 3) == 1 ? 0 : 7;
}

// The other program holding the data lock of the cabinet or the ledgers until the test
// lets it go: "held" is written once it holds it, "release" ends it.
const char kHeld[] = "C:\\peer-held", kRelease[] = "C:\\peer-release";
int HoldingPeer(const std::string& where) {
  plat::FileLock lock(where == "ledger" ? TanpyouLockFile(nullptr, 3) : StemLockFile());
  if (!lock.Lock()) return 3;
  if (!plat::WriteWholeFile(kHeld, "held")) return 4;
  return plat::test::WaitUntil([] { return plat::FileExists(kRelease); }, 120000) ? 0 : 5;
}

struct Peer : ::testing::Environment {
  void SetUp() override {
    const char* env = std::getenv(kPeerVar);
    if (!env) return;
    SetSystemDrv("C:\\");
    const std::string what = env;
    const size_t cut = what.find(':');
    const std::string where = what.substr(0, cut);
    std::string change = what.substr(cut + 1);
    if (change == "hold") std::_Exit(HoldingPeer(where));
    const bool once = change.rfind("once ", 0) == 0;
    if (once) change = change.substr(5);
    std::_Exit(where == "ledger" ? LedgerPeer(change, once) : CabinetPeer(change, once));
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new Peer);

// ---- varo4 ----------------------------------------------------------------------------------

class OwnRecordTest : public EstWindow {
 protected:
  // varo4 started on A0001, in slot 0 of H0001 beside B0001, as the cabinet made them.
  void StartOnDrawer() {
    std::strcpy(Varo4StartParam.hikStem, "H0001");
    std::vector<cabinet::HikRecord> v(2);
    std::memset(v.data(), 0, v.size() * sizeof v[0]);
    const char* const stems[] = {"A0001", "B0001"};
    for (int i = 0; i < 2; ++i) {
      v[(size_t)i].flag = 1;
      cabinet::PutText(v[(size_t)i].mituNo, std::to_string(i + 1));
      cabinet::PutText(v[(size_t)i].kouji, i == 0 ? "工事" : "別の工事");
      cabinet::PutText(v[(size_t)i].date, "2026/ 1/ 5");
      v[(size_t)i].kingaku = 1000.0 * (i + 1);
      v[(size_t)i].mituIdx = 1;
      v[(size_t)i].reserved558[0] = (uint8_t)(0x21 + i);   // marked as varo4 marks a record it opened
      v[(size_t)i].reserved558[1] = 0x12;
      cabinet::PutField(v[(size_t)i].stem, stems[i]);
    }
    suite.Write(data + "H0001.hik", Bytes(v));
    base = stem;
    // The texts of the start parameters, as the cabinet writes them for A0001.
    Varo4StartParam.kenmei[0] = 0;
    std::strcpy(Varo4StartParam.date, "2026/ 1/ 5");
  }
  // varo4 started by the ledger program on entry ta001001 (beside ta001002) of ledger ta001.
  void StartOnLedger() {
    Varo4StartParam.mituKind = 3;
    Varo4StartParam.tanpyou = 1;
    std::strcpy(Varo4StartParam.mituStem, "ta001001");
    std::strcpy(Varo4StartParam.hikStem, "ta001");
    std::strcpy(Varo4StartParam.mituNo, "M-1");
    Varo4StartParam.kenmei[0] = 0;
    std::strcpy(Varo4StartParam.date, "2026/ 1/ 5");
    const std::string folder = (const char*)GetDataDrv(3);
    plat::MakeDirs(folder.c_str());
    base = folder + "ta001001";
    ASSERT_EQ(MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 5), 1);
    std::vector<TanpEntryRecord> v(TANP_ENTRIES);
    for (int i = 0; i < 2; ++i) {
      TanpEntryRecord& e = v[(size_t)i];
      e.kind = 2;
      std::snprintf(e.number, sizeof e.number, "M-%d", i + 1);
      std::strcpy(e.kouji, i == 0 ? "工事" : "別の工事");
      std::strcpy(e.date, "2026/ 1/ 5");
      e.changed = 1;
      e.total = 1000.0 * (i + 1);
      e.id = (uint16_t)(i + 1);
      std::snprintf(e.stem, sizeof e.stem, "ta001%03d", i + 1);
      SetTanpEntryMark(e, 0x4500000000u + (uint64_t)i + 1);
    }
    ASSERT_EQ(Tanpyou2Write(nullptr, "ta001", v.data(), 3), 1);
  }
  void OpenOn(bool ledger) {
    ledger ? StartOnLedger() : StartOnDrawer();
    auto s = Blank();
    s->rows[0] = VRow(3, "照明器具", 2, 1500);   // 3,000
    WriteSheet1(nullptr, base.c_str(), s.get());
    OpenWindow();
    ASSERT_NE(view_, nullptr);
  }
  void RunPeer(const std::string& what) {
    plat::test::ProgramOwner programs;
    const int pid = programs.StartSelf({std::string(kPeerVar) + "=" + what});
    ASSERT_GT(pid, 0);
    const int status = programs.WaitForExit(pid, 120000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " " << status;
  }
  // The record file and the estimate's files under its stem, as bytes.
  std::string Records(bool ledger) {
    return ledger ? suite.Read(std::string((const char*)GetDataDrv(3)) + "ta001") : suite.Read(data + "H0001.hik");
  }
  std::string Files() {
    std::string all;
    for (const char* ext : kSheetExts)
      all += std::string(ext) + "=" + (plat::FileExists(base + ext) ? suite.Read(base + ext) : "none") + ";";
    return all;
  }
  // The amount and 工事名 of the record that names the stem now.
  bool Total(bool ledger, double* total, std::string* kouji) {
    const std::string bytes = Records(ledger);
    if (ledger) {
      for (size_t at = 0; at + sizeof(TanpEntryRecord) <= bytes.size(); at += sizeof(TanpEntryRecord)) {
        TanpEntryRecord e;
        std::memcpy(&e, bytes.data() + at, sizeof e);
        if (e.kind && std::string(e.stem) == "ta001001") {
          *total = e.total;
          *kouji = e.kouji;
          return true;
        }
      }
      return false;
    }
    for (const cabinet::HikRecord& r : AsHik(bytes))
      if (r.flag && cabinet::FieldText(r.stem) == "A0001") {
        *total = r.kingaku;
        *kouji = cabinet::FieldText(r.kouji);
        return true;
      }
    return false;
  }
  bool Told(const char* part) {
    for (const auto& b : boxes.boxes())
      if (b.text.find(part) != std::string::npos) return true;
    return false;
  }
  // The identity the handing window puts into the start parameters: the record as it
  // showed it, with its mark (none when unmarked). line: "identity" (read), "no line" (as
  // an earlier version writes the parameters) or "damaged" (a line that cannot be read).
  void Hand(bool ledger, bool marked = true, const std::string& line = "identity") {
    Varo4StartParam.recordHanded = line == "identity" ? 1 : line == "no line" ? 0 : -1;
    std::strcpy(Varo4StartParam.mituNo, ledger ? "M-1" : "1");
    std::strcpy(Varo4StartParam.koujiName, "工事");
    Varo4StartParam.kenmei[0] = 0;
    std::strcpy(Varo4StartParam.date, "2026/ 1/ 5");
    Varo4StartParam.recordKind = ledger ? 2 : 0;
    Varo4StartParam.recordMark = !marked || line != "identity" ? 0 : ledger ? 0x4500000001u : 0x1221u;
    if (!marked && !ledger) {
      std::vector<cabinet::HikRecord> v = AsHik(Records(false));
      for (cabinet::HikRecord& r : v) std::memset(r.reserved558, 0, sizeof r.reserved558);
      suite.Write(data + "H0001.hik", Bytes(v));
    }
  }
  // The other program, holding the lock, while act runs.
  void WhileHeld(bool ledger, const std::function<void()>& act) {
    plat::test::ProgramOwner programs;
    const int pid = programs.StartSelf({std::string(kPeerVar) + "=" + (ledger ? "ledger" : "cabinet") + ":hold"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(plat::test::WaitUntil([] { return plat::FileExists(kHeld); }, 60000));
    act();
    ASSERT_TRUE(plat::WriteWholeFile(kRelease, "go"));
    const int status = programs.WaitForExit(pid, 60000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  bool WindowGone() {
    return plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return !IsWindow(frameHwnd_);
    }, 20000);
  }
  std::string base;
};

// 保存 and leaving, against each change of the other program.
struct Case {
  bool ledger;
  const char* change;
  bool leave;
};
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << (c.ledger ? "ledger " : "cabinet ") << c.change << (c.leave ? ", then leaving" : ", then 保存");
}
class OwnRecordCase : public OwnRecordTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OwnRecordCase, SaveAndLeavingWriteOnlyTheRecordVaro4Opened) {
  const Case k = GetParam();
  const std::string change = k.change;
  OpenOn(k.ledger);
  ASSERT_NE(view_, nullptr);
  // The user's edit on the screen: another amount than the file's.
  Row(0) = VRow(3, "照明器具", 3, 1500);   // 4,500
  RunPeer(std::string(k.ledger ? "ledger:" : "cabinet:") + change);
  const std::string recordsBefore = Records(k.ledger), filesBefore = Files();
  boxes.Clear();
  if (k.leave) boxes.Answer(IDYES);   // 保存せずに終了しますか？
  bool left = false;
  if (k.leave)
    left = view_->SaveAndLeave();
  else
    Cmd(kSave);
  if (change == "replaced" || change == "deleted") {
    EXPECT_TRUE(Told(change == "replaced" ? "同じ番号で別の" : "他で移動または削除されている"));
    EXPECT_EQ(Records(k.ledger), recordsBefore) << "no record written";
    EXPECT_EQ(Files(), filesBefore) << "no file under the stem written";
    if (k.leave) EXPECT_TRUE(left) << "the user chose to leave without a save";
    return;
  }
  EXPECT_TRUE(boxes.boxes().empty() || boxes.boxes().back().text == "保存しました。")
      << boxes.boxes().back().text;
  double total = 0;
  std::string kouji;
  ASSERT_TRUE(Total(k.ledger, &total, &kouji));
  EXPECT_EQ(total, 4500.0);
  EXPECT_EQ(kouji, change == "header changed" ? "改めた工事" : "工事") << "the other program's header stays";
}

std::vector<Case> AllCases() {
  std::vector<Case> v;
  for (bool ledger : {false, true})
    for (const char* change : {"replaced", "deleted", "header changed", "put on top"})
      for (bool leave : {false, true}) v.push_back({ledger, change, leave});
  return v;
}
INSTANTIATE_TEST_SUITE_P(OtherProgram, OwnRecordCase, ::testing::ValuesIn(AllCases()));

// Leaving answered いいえ keeps the window and writes nothing; the record gone stays gone.
TEST_F(OwnRecordTest, LeavingRefusedStaysWithTheEdits) {
  OpenOn(false);
  ASSERT_NE(view_, nullptr);
  Row(0) = VRow(3, "照明器具", 3, 1500);
  RunPeer("cabinet:replaced");
  const std::string recordsBefore = Records(false), filesBefore = Files();
  boxes.Clear();
  boxes.Answer(IDNO);
  EXPECT_FALSE(view_->SaveAndLeave());
  EXPECT_EQ(Row(0).amount, 4500.0) << "the edit is still on the screen";
  EXPECT_EQ(Records(false), recordsBefore);
  EXPECT_EQ(Files(), filesBefore);
}

// varo4 started on the record a window showed, after the other program changed the drawer
// or the ledger: it opens that record, or nothing with one message and back to the window's
// program, writing nothing.
struct OpenCase {
  bool ledger;
  const char* change;
  bool marked;
  const char* line = "identity";
};
std::ostream& operator<<(std::ostream& os, const OpenCase& c) {
  return os << (c.ledger ? "ledger " : "cabinet ") << c.change << (c.marked ? "" : ", unmarked") << ", " << c.line;
}
class OwnOpenCase : public OwnRecordTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OwnOpenCase, OpensOnlyTheRecordTheWindowShowed) {
  const OpenCase k = GetParam();
  const std::string change = k.change;
  InstallSiblingPrograms({"varo3", "varo5"});
  k.ledger ? StartOnLedger() : StartOnDrawer();
  auto s = Blank();
  s->rows[0] = VRow(3, "照明器具", 2, 1500);
  WriteSheet1(nullptr, base.c_str(), s.get());
  const std::string line = k.line;
  Hand(k.ledger, k.marked, line);
  RunPeer(std::string(k.ledger ? "ledger:" : "cabinet:") + change);
  const std::string recordsBefore = Records(k.ledger), filesBefore = Files();
  boxes.Clear();
  plat::test::DialogDriver driver;
  OpenFrame(driver);
  ASSERT_NE(view_, nullptr);
  // Without the identity line the texts of the parameters tell the record: a header changed
  // elsewhere is no longer the one handed over.
  const bool opens = line == "identity" ? change == "header changed" || change == "put on top"
                     : line == "no line" ? change == "put on top"
                                         : false;
  if (opens) {
    WaitLoaded();
    EXPECT_TRUE(boxes.boxes().empty()) << LastBox();
    // The record it opened is the one its save lands in.
    Row(0) = VRow(3, "照明器具", 3, 1500);
    Cmd(kSave);
    double total = 0;
    std::string kouji;
    ASSERT_TRUE(Total(k.ledger, &total, &kouji));
    EXPECT_EQ(total, 4500.0);
    return;
  }
  EXPECT_TRUE(WindowGone()) << "nothing of another record is opened";
  ASSERT_EQ(boxes.boxes().size(), 1u) << LastBox();
  EXPECT_NE(LastBox().find("開けませんでした"), std::string::npos) << LastBox();
  EXPECT_NE(LastBox().find(k.ledger ? "M-1" : "見積 1"), std::string::npos) << LastBox();
  // What the message says is what is known: a line that cannot be read, or another record
  // under the number (which came first is not known), or none.
  if (line == "damaged")
    EXPECT_NE(LastBox().find("識別が壊れている"), std::string::npos) << LastBox();
  else if (change != "deleted")
    EXPECT_NE(LastBox().find("受け渡された見積ではない"), std::string::npos) << LastBox();
  EXPECT_EQ(Records(k.ledger), recordsBefore) << "no record written";
  EXPECT_EQ(Files(), filesBefore) << "no file under the stem written";
}

std::vector<OpenCase> OpenCases() {
  std::vector<OpenCase> v;
  for (bool ledger : {false, true}) {
    for (const char* change : {"replaced", "replaced alike", "deleted", "header changed", "put on top"})
      v.push_back({ledger, change, true});
    for (const char* change : {"replaced", "header changed", "put on top"}) v.push_back({ledger, change, true, "no line"});
    for (const char* change : {"put on top"}) v.push_back({ledger, change, true, "damaged"});
  }
  v.push_back({false, "replaced", false});
  v.push_back({false, "put on top", false});
  return v;
}
INSTANTIATE_TEST_SUITE_P(OtherProgram, OwnOpenCase, ::testing::ValuesIn(OpenCases()));

// A used record without a stem (older data may hold one) names no estimate files: varo4
// says so with the customer and the number, opens nothing and writes nothing, not even
// into the holder's folder the empty stem would name.
TEST_F(OwnRecordTest, ARecordHandedWithoutANameIsSaidNotOpened) {
  InstallSiblingPrograms({"varo3", "varo5"});
  StartOnDrawer();
  Hand(false);
  Varo4StartParam.mituStem[0] = 0;
  std::strcpy(Varo4StartParam.torihikiName, "山田設備");
  const std::string recordsBefore = Records(false);
  boxes.Clear();
  plat::test::DialogDriver driver;
  OpenFrame(driver);
  ASSERT_NE(view_, nullptr);
  EXPECT_TRUE(WindowGone()) << "nothing is opened";
  ASSERT_EQ(boxes.boxes().size(), 1u) << LastBox();
  EXPECT_EQ(LastBox(), "山田設備 の見積 1「工事」 は見積ファイルの名前がないため、開けませんでした。");
  EXPECT_EQ(Records(false), recordsBefore);
  for (const char* ext : kSheetExts) EXPECT_FALSE(plat::FileExists(data + ext)) << ext;
}

// The record handed over names its stem, but no file of the estimate is there yet: it opens
// as a new estimate does, its files made under the stem as the cabinet makes a new
// estimate's. A file step that fails while they are made leaves none of them, the drawer as
// it was, and one message; the estimate is then not opened.
TEST_F(OwnRecordTest, ARecordWithoutFilesOpensWithItsFilesMadeWholeOrNone) {
  InstallSiblingPrograms({"varo3", "varo5"});
  StartOnDrawer();
  Hand(false);
  const std::string records = Records(false);
  const std::string none = ".atr=none;.dt1=none;.dt2=none;.dt3=none;.loc1=none;.loc2=none;";
  auto removeFiles = [&] {
    for (const char* ext : kSheetExts)
      if (plat::FileExists(base + ext)) DeleteFile((base + ext).c_str());
    ASSERT_EQ(Files(), none);
  };
  // Failed from the making on: the fault starts where the files are made, in the hold.
  std::unique_ptr<plat::test::FileFault> fault;
  for (plat::test::FileStep step : {plat::test::FileStep::Open, plat::test::FileStep::Write,
                                    plat::test::FileStep::Sync, plat::test::FileStep::Rename}) {
    for (int n = 1; n < 40; ++n) {
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      ASSERT_NO_FATAL_FAILURE(removeFiles());
      bool armed = false;
      SetOwnRecordCheckedHook([&] {
        if (!armed) fault = std::make_unique<plat::test::FileFault>(step, n);
        armed = true;
      });
      boxes.Clear();
      plat::test::DialogDriver driver;
      OpenFrame(driver);
      SetOwnRecordCheckedHook(nullptr);
      const bool fired = fault && fault->Fired();
      fault.reset();
      ASSERT_TRUE(armed) << "the files were not made in the hold";
      if (Told("の見積ファイルを作成できませんでした。")) {
        EXPECT_TRUE(WindowGone()) << "the estimate is not opened";
        EXPECT_EQ(Files(), none) << "nothing of the estimate is left";
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxes.boxes()[0].text;
        EXPECT_NE(LastBox().find("A0001 の見積ファイル"), std::string::npos) << LastBox();
      } else {
        // The files were made whole; a step that failed later was a read's, said by it.
        EXPECT_EQ(Files().find("=none"), std::string::npos) << Files();
      }
      EXPECT_EQ(Records(false), records);
      CloseWindow();
      view_ = nullptr;
      if (!fired) break;
    }
  }
  // Another cabinet deleted it and made a new estimate, which took its number, before varo4
  // opened it: that one is not the record handed over, and nothing of it is touched.
  {
    SCOPED_TRACE("replaced");
    ASSERT_NO_FATAL_FAILURE(removeFiles());
    RunPeer("cabinet:replaced");
    const std::string recordsNow = Records(false), filesNow = Files();
    ASSERT_EQ(filesNow.find("=none"), std::string::npos) << "the new estimate's files";
    boxes.Clear();
    plat::test::DialogDriver driver;
    OpenFrame(driver);
    EXPECT_TRUE(WindowGone()) << "the estimate is not opened";
    EXPECT_TRUE(Told("受け渡された見積ではない")) << LastBox();
    EXPECT_EQ(Records(false), recordsNow);
    EXPECT_EQ(Files(), filesNow);
    CloseWindow();
    view_ = nullptr;
    suite.Write(data + "H0001.hik", records);
  }
  // Without a fault the estimate opens at its first level and saves into its own files.
  ASSERT_NO_FATAL_FAILURE(removeFiles());
  boxes.Clear();
  OpenWindow();
  ASSERT_NE(view_, nullptr);
  EXPECT_TRUE(boxes.boxes().empty()) << LastBox();
  EXPECT_EQ(view_->GetDocument()->m_level, 1);
  Row(0) = VRow(3, "照明器具", 2, 1500);
  Cmd(kSave);
  auto s = Blank();
  ASSERT_EQ(ReadSheet1(nullptr, base.c_str(), s.get()), 1);
  EXPECT_STREQ(s->rows[0].name, "照明器具");
}

// The cabinet hands over a record that carries no mark yet (older data, a restore, a
// conversion) whose 見積No, 工事名, 件名 and date fill their fields whole: the parameters as
// the cabinet writes them tell it whole, and varo4 opens it and marks it.
TEST_F(OwnRecordTest, AnUnmarkedRecordWithTextsFillingTheirFieldsOpens) {
  StartOnDrawer();
  std::vector<cabinet::HikRecord> v = AsHik(Records(false));
  cabinet::HikRecord& r = v[0];
  std::memset(r.reserved558, 0, sizeof r.reserved558);
  cabinet::PutField(r.mituNo, std::string(20, '7'));
  std::string kouji;
  for (int i = 0; i < 50; ++i) kouji += "工";   // 100 bytes, no terminator
  cabinet::PutField(r.kouji, kouji);
  cabinet::PutField(r.kenmei, std::string(100, 'n'));
  cabinet::PutField(r.date, "2026/ 1/ 5 ");
  suite.Write(data + "H0001.hik", Bytes(v));
  char block[PARAM_LINES][PARAM_SLOT] = {};
  std::strcpy(block[0], "1");
  std::strcpy(block[1], "1,100,100");
  std::strcpy(block[2], "0,H000,H0001,A0001");
  std::strcpy(block[3], cabinet::FieldText(r.mituNo).c_str());
  std::strcpy(block[4], cabinet::FieldText(r.date).c_str());
  std::strcpy(block[5], "取引先");
  std::strcpy(block[7], cabinet::FieldText(r.kouji).c_str());
  std::strcpy(block[8], cabinet::FieldText(r.kenmei).c_str());
  std::strcpy(block[17], "0,0");
  std::strcpy(block[18], cabinet::HandedHikText(r).c_str());
  ParamFileWrite(block);
  char back[PARAM_LINES][PARAM_SLOT] = {};
  ParamFileRead(back);
  FillVaro4StartParam(back, &Varo4StartParam);
  boxes.Clear();
  plat::test::DialogDriver driver;
  OpenFrame(driver);
  ASSERT_NE(view_, nullptr);
  ASSERT_TRUE(boxes.boxes().empty()) << LastBox();
  WaitLoaded();
  const cabinet::HikRecord now = AsHik(Records(false))[0];
  EXPECT_NE(cabinet::HikMark(now), 0) << "the record varo4 opened carries a mark now";
  EXPECT_EQ(cabinet::FieldText(now.kouji), cabinet::FieldText(r.kouji));
}

// 経費 OK and 労務 with 全項目 rewrite the attribute record (and 労務 every sheet) while the
// other program changed the drawer behind the dialog: only the record varo4 opened.
struct WriteCase {
  const char* road;
  const char* change;
};
std::ostream& operator<<(std::ostream& os, const WriteCase& c) { return os << c.road << " after " << c.change; }
class OwnWriteCase : public OwnRecordTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(OwnWriteCase, DialogWritesOnlyTheRecordVaro4Opened) {
  const WriteCase k = GetParam();
  const std::string road = k.road, change = k.change;
  plat::MakeDirs(GetMstDrv(1, -1).c_str());
  suite.Write(std::string((const char*)GetMstDrv(1, -1)) + "keihi.mst", "1,諸経費,10,1,0,0,0,0,0,0\r\n");
  Hand(false);
  OpenOn(false);
  ASSERT_NE(view_, nullptr);
  view_->m_trade = 1;
  std::string recordsBefore, filesBefore;
  auto peer = [&] {
    RunPeer("cabinet:" + change);
    recordsBefore = Records(false);
    filesBefore = Files();
    boxes.Clear();
  };
  plat::test::DialogDriver driver;
  if (road == "経費") {
    driver.On(118, [&](CDialog& d) {
      peer();
      plat::test::SetCheck(d, 8105, 0);
      plat::test::SetCheck(d, 8108, 1);
      plat::test::PressButton(d, IDOK);
    });
    view_->OnKeihiAreaClick({30, 14});
  } else {
    driver.On(106, [&](CDialog& d) {
      peer();
      plat::test::PressButton(d, 118);   // 電工費
      plat::test::SetCheck(d, 410, 1);   // 全項目
      plat::test::PressButton(d, IDOK);
    });
    Cmd(IDC_ROUMU);
  }
  ASSERT_EQ(driver.opened().size(), 1u);
  if (change == "header changed") {
    SheetAtr back{};
    ASSERT_EQ(ReadSheetAtr(nullptr, base.c_str(), &back), 1);
    if (road == "経費")
      EXPECT_EQ(back.expenseRounding[0], 3);
    else
      EXPECT_STREQ(back.labour1Caption, "電工費");
    return;
  }
  EXPECT_EQ(Files(), filesBefore) << "nothing of the estimate goes over the new one's files";
  EXPECT_EQ(Records(false), recordsBefore);
  ASSERT_EQ(boxes.boxes().size(), 1u) << LastBox();
  EXPECT_NE(LastBox().find(change == "replaced" ? "同じ番号で別の" : "他で移動または削除されている"), std::string::npos)
      << LastBox();
}

INSTANTIATE_TEST_SUITE_P(OtherProgram, OwnWriteCase,
                         ::testing::ValuesIn(std::vector<WriteCase>{{"経費", "replaced"},
                                                                    {"経費", "deleted"},
                                                                    {"経費", "header changed"},
                                                                    {"労務", "replaced"},
                                                                    {"労務", "deleted"},
                                                                    {"労務", "header changed"}}));

// The other writes under the stem: insertion from another estimate and from a text file,
// an item added, item rows copied and deleted (their child sheets and slot tables), an
// undo (its snapshot put back over the files), while the other program changed the drawer
// or the ledger since the estimate opened.
struct RowWriteCase {
  bool ledger;
  const char* road;
  const char* change;
};
std::ostream& operator<<(std::ostream& os, const RowWriteCase& c) {
  return os << (c.ledger ? "ledger " : "cabinet ") << c.road << " after " << c.change;
}
class OwnRowWriteCase : public OwnRecordTest, public ::testing::WithParamInterface<RowWriteCase> {};

TEST_P(OwnRowWriteCase, WritesOnlyTheRecordVaro4Opened) {
  const RowWriteCase k = GetParam();
  const std::string road = k.road, change = k.change;
  Hand(k.ledger);
  OpenOn(k.ledger);
  ASSERT_NE(view_, nullptr);
  const HWND wnd = view_->m_hWnd;
  // The source of an insertion: another estimate's sheet and a text file, neither of them
  // touched by the other program.
  const std::string src = std::string((const char*)GetDataDrv(1)) + "S0001";
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, src.c_str(), nullptr, 4), 1);
  auto s = Blank();
  s->rows[0] = VRow(3, "挿入する行", 1, 500);
  ASSERT_EQ(WriteSheet1(nullptr, src.c_str(), s.get()), 1);
  suite.Write("C:\\rows.txt", "ケーブル,CV,1,1,m,100,100,\r\n");
  // An item row of the estimate's own, with its child sheet, for the copy and the delete.
  int item = -1;
  if (road == "行複写" || road == "行削除") {
    int block = -1;
    ASSERT_EQ(AddKaisouItemToEstimate(wnd, base.c_str(), Doc()->m_cur, true, "既存項目", &block), kItemAdded);
    for (int r = 0; r < kSheetRows; ++r)
      if (Row(r).kind == 21) item = r;
    ASSERT_GE(item, 0);
  }
  // A deletion to take back: its snapshot goes back over the files.
  if (road == "元に戻す") ASSERT_EQ(Doc()->DeleteRows(wnd, 0, 0, 1), 1);
  RunPeer(std::string(k.ledger ? "ledger:" : "cabinet:") + change);
  const std::string recordsBefore = Records(k.ledger), filesBefore = Files();
  boxes.Clear();
  if (road == "工事項目挿入") {
    view_->InsertKoujiToLevel1(src.c_str(), 1, -1, -1, 1, 1, 1, 0, 1, nullptr, 0);
  } else if (road == "テキスト挿入") {
    const int assign[kExtTargets] = {0, 1, 2, 3, 4, 5, 6, 7};
    view_->InsertExtFile("C:\\rows.txt", 1, assign, ',', 1, 1, 0, 1);
  } else if (road == "項目追加") {
    int block = -1;
    AddKaisouItemToEstimate(wnd, base.c_str(), Doc()->m_cur, true, "新しい項目", &block);
  } else if (road == "行複写") {
    int snapshot = 0;
    Doc()->CopyRows(wnd, item + 1, item, item, 1, 0, &snapshot);
  } else if (road == "元に戻す") {
    Doc()->Undo();
  } else {
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);   // 削除しますか？ 本当によろしいですか？
    Doc()->DeleteRows(wnd, item, item, 1);
  }
  if (change == "header changed") {
    EXPECT_NE(Files(), filesBefore) << "the estimate's own files are written";
    EXPECT_FALSE(Told("他で")) << LastBox();
    return;
  }
  EXPECT_EQ(Files(), filesBefore) << "nothing goes over the new estimate's files";
  EXPECT_EQ(Records(k.ledger), recordsBefore);
  std::vector<std::string> said;
  std::string all;
  for (const auto& b : boxes.boxes())
    if (b.text.find("削除しますか") == std::string::npos && b.text.find("よろしいですか") == std::string::npos) {
      said.push_back(b.text);
      all += b.text + " / ";
    }
  ASSERT_EQ(said.size(), 1u) << all;
  EXPECT_NE(said[0].find(change == "replaced" ? "同じ番号で別の" : "他で移動または削除されている"), std::string::npos)
      << said[0];
}

std::vector<RowWriteCase> RowWriteCases() {
  std::vector<RowWriteCase> v;
  for (const char* change : {"replaced", "deleted", "header changed"}) {
    for (const char* road : {"工事項目挿入", "テキスト挿入", "項目追加", "行複写", "行削除", "元に戻す"})
      v.push_back({false, road, change});
    for (const char* road : {"工事項目挿入", "テキスト挿入"}) v.push_back({true, road, change});
  }
  return v;
}
INSTANTIATE_TEST_SUITE_P(OtherProgram, OwnRowWriteCase, ::testing::ValuesIn(RowWriteCases()));

// The check and the write share one hold: another program that tries to replace the record
// between them finds the data lock held and changes nothing, and the save lands whole in
// the record varo4 opened.
class CheckAndWriteOneHold : public OwnRecordTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CheckAndWriteOneHold, NoOtherProgramActsBetweenThem) {
  const bool ledger = GetParam();
  Hand(ledger);
  OpenOn(ledger);
  ASSERT_NE(view_, nullptr);
  Row(0) = VRow(3, "照明器具", 3, 1500);   // 4,500
  int peer = -1, runs = 0;
  SetOwnRecordCheckedHook([&] {
    if (runs++) return;
    plat::test::ProgramOwner programs;
    const int pid = programs.StartSelf({std::string(kPeerVar) + "=" + (ledger ? "ledger" : "cabinet") + ":once replaced"});
    const int status = pid > 0 ? programs.WaitForExit(pid, 120000) : -1;
    peer = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  });
  boxes.Clear();
  Cmd(kSave);
  SetOwnRecordCheckedHook(nullptr);
  EXPECT_EQ(peer, kBusy) << "the other program got the lock between the check and the write";
  double total = 0;
  std::string kouji;
  ASSERT_TRUE(Total(ledger, &total, &kouji));
  EXPECT_EQ(total, 4500.0);
  EXPECT_EQ(kouji, "工事");
  EXPECT_FALSE(Told("他で")) << LastBox();
}
INSTANTIATE_TEST_SUITE_P(CabinetAndLedger, CheckAndWriteOneHold, ::testing::Bool());

// The other program holds the data lock when varo4 opens the estimate and the user leaves
// the lock's wait: nothing is opened, nothing written, and the lock's box is the only one.
class LockLeftAtOpen : public OwnRecordTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LockLeftAtOpen, OpensNothing) {
  const bool ledger = GetParam();
  InstallSiblingPrograms({"varo3", "varo5"});
  ledger ? StartOnLedger() : StartOnDrawer();
  Hand(ledger);
  const std::string recordsBefore = Records(ledger), filesBefore = Files();
  boxes.Clear();
  boxes.Answer(IDCANCEL);   // the lock's box: leave the wait
  WhileHeld(ledger, [&] {
    plat::test::DialogDriver driver;
    OpenFrame(driver);
    ASSERT_NE(view_, nullptr);
    EXPECT_TRUE(WindowGone());
  });
  EXPECT_EQ(boxes.boxes().size(), 1u) << LastBox();
  EXPECT_EQ(Records(ledger), recordsBefore);
  EXPECT_EQ(Files(), filesBefore);
}
INSTANTIATE_TEST_SUITE_P(CabinetAndLedger, LockLeftAtOpen, ::testing::Bool());

// 保存 while the other program holds the lock, the wait left: the lock's box alone says it,
// nothing is written, and the edits stay on the screen.
TEST_F(OwnRecordTest, LockLeftAtSaveIsSaidOnce) {
  Hand(false);
  OpenOn(false);
  ASSERT_NE(view_, nullptr);
  Row(0) = VRow(3, "照明器具", 3, 1500);
  const std::string recordsBefore = Records(false), filesBefore = Files();
  boxes.Clear();
  boxes.Answer(IDCANCEL);
  WhileHeld(false, [&] { Cmd(kSave); });
  EXPECT_EQ(boxes.boxes().size(), 1u) << LastBox();
  EXPECT_EQ(Records(false), recordsBefore);
  EXPECT_EQ(Files(), filesBefore);
  EXPECT_EQ(Row(0).amount, 4500.0);
}

}  // namespace
