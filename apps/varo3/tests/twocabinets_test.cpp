// Two cabinets at once on one installation, and two installations on one system folder:
// new customers and estimates go into the shelf and drawer as their files hold them, so
// neither cabinet drops what the other made; a number held by files no record names is
// shown to the user instead of silently ending the command.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "cabinettree.h"
#include "heldnumbers.h"
#include "mitusheets.h"
#include "leftovers.h"
#include "plat/faultinject.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "varo3winfixture.h"

CVaro3App theApp;

namespace {

using cabinet::FieldText;

const char kPeerVar[] = "VARO3_CAB_PEER";  // "<role>:<host folder of the gate files>"
constexpr int kEach = 20;                  // estimates each cabinet makes in the race

bool HostFile(const std::string& host) { return std::filesystem::exists(host); }
void Touch(const std::string& host) { std::ofstream(host) << "x"; }
bool WaitFor(const std::string& host) {
  return plat::test::WaitUntil([&] { return HostFile(host); }, 300000);
}

// Customers for the empty slots 10..19 of group slot 0, made one after the other from the
// shelf as this cabinet holds it; the number made.
int MakeCustomersInTheGap(const char* side) {
  int made = 0;
  for (int slot = 10; slot < 20; ++slot) {
    CabinetState& s = Cabinet();
    if (s.tan.rec[slot].flag != 0) continue;
    std::memset(&s.tan.rec[slot], 0, sizeof s.tan.rec[slot]);
    cabinet::PutText(s.tan.rec[slot].name, std::string(side) + std::to_string(slot));
    made += SaveTanRecord(8, 0, slot) == 1;
  }
  return made;
}

// kEach estimates on top of customer 3's drawer, from the drawer this cabinet opened once.
int MakeEstimates(const char* side) {
  int made = 0;
  for (int i = 0; i < kEach; ++i) {
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, std::string(side) + std::to_string(i));
    made += !CreateHikRecordOnTop(nullptr, rec, 1).empty();
  }
  return made;
}

// The other cabinet, started as this test program again. Roles:
//   estimates: opens customer 3 of the estimate side, waits at the gate, makes kEach estimates;
//   customers: the invoice side; opens the shelf, waits at the gate, fills slots 10..19;
//   top: opens customer 3 of the estimate side and makes one estimate "上の見積";
//   one: the invoice side; makes customer "請求側商会" in slot 5 of the shelf;
//   lock: another installation (its own varo3.ini folder) on the same system folder;
//         holds the stem lock until the test lets it go.
struct CabinetPeer : ::testing::Environment {
  void SetUp() override {
    const char* env = std::getenv(kPeerVar);
    if (!env) return;
    const std::string v = env;
    const std::string role = v.substr(0, v.find(':')), gate = v.substr(v.find(':') + 1);
    plat::MessageBoxScript boxes;
    SetSystemDrv("C:\\ULDRA\\");
    SetVaro3IniFolder(role == "lock" ? "C:\\ULDRA2\\varo3\\" : "C:\\ULDRA\\start\\");
    ResetCabinet();
    CabinetState& s = Cabinet();
    if (role == "lock") {
      plat::MakeDirs("C:\\ULDRA2\\varo3\\");
      StemLock lock;
      Touch(gate + "/held");
      std::_Exit(WaitFor(gate + "/go") ? 0 : 4);
    }
    const bool drawer = role == "estimates" || role == "top";
    if (!drawer) {
      s.screenKind = 2;
      s.dataKind = 2;
    }
    s.yearIndex = 8;
    OpenCabinetAt(8, 0, drawer ? 3 : -1);
    if (role == "top") {
      cabinet::HikRecord rec{};
      cabinet::PutText(rec.kouji, "上の見積");
      std::_Exit(CreateHikRecordOnTop(nullptr, rec, 1).empty() ? 3 : 0);
    }
    if (role == "one") {
      std::memset(&s.tan.rec[5], 0, sizeof s.tan.rec[5]);
      cabinet::PutText(s.tan.rec[5].name, "請求側商会");
      std::_Exit(SaveTanRecord(8, 0, 5) == 1 ? 0 : 3);
    }
    Touch(gate + "/ready");
    if (!WaitFor(gate + "/go")) std::_Exit(4);
    const int made = role == "estimates" ? MakeEstimates("peer") : MakeCustomersInTheGap("peer");
    std::ofstream(gate + "/made") << made;
    std::_Exit(0);
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new CabinetPeer);

class TwoCabinetsTest : public Varo3WindowTest {
 protected:
  void SetUp() override {
    Varo3WindowTest::SetUp();
    gate_ = Host("C:\\gate");
    std::filesystem::create_directories(gate_);
  }
  int StartPeer(const char* role) {
    return owner_.StartSelf({std::string(kPeerVar) + "=" + role + ":" + gate_});
  }
  void EndPeer(int pid) {
    const int status = owner_.WaitForExit(pid, 300000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  int PeerMade() {
    std::ifstream in(gate_ + "/made");
    int n = -1;
    in >> n;
    return n;
  }
  std::unique_ptr<cabinet::TanBlock> ReadShelf() {
    auto b = std::make_unique<cabinet::TanBlock>();
    EXPECT_EQ(cabinet::ReadTanBlock(TanFilePathOfStem(FieldText(S().grp.rec[0].tanStem)).c_str(), b.get()),
              cabinet::kRead);
    return b;
  }
  std::string gate_;
  plat::test::ProgramOwner owner_;
};

// Both cabinets hold the shelf with slots 10..19 empty and fill them at once, one on the
// estimate side and one on the invoice side. Each slot ends with one customer, every
// customer has its drawers, and no drawer file is left that no customer names.
TEST_F(TwoCabinetsTest, CustomersMadeAtOnceFromTwoSidesAreAllKept) {
  MakeCabinet();
  OpenYear(8);
  OpenCabinetAt(8, 0, -1);
  const int pid = StartPeer("customers");
  ASSERT_TRUE(WaitFor(gate_ + "/ready"));
  Touch(gate_ + "/go");
  const int mine = MakeCustomersInTheGap("mine");
  EndPeer(pid);
  EXPECT_EQ(mine + PeerMade(), 10);

  auto shelf = ReadShelf();
  std::set<std::string> named;
  std::set<int> numbers;
  for (int slot = 0; slot < cabinet::kTanSlots; ++slot) {
    const cabinet::TanRecord& r = shelf->rec[slot];
    if (slot >= 10 && slot < 20) EXPECT_EQ(r.flag, 1) << slot;
    if (r.flag == 0) continue;
    EXPECT_TRUE(numbers.insert(r.tanNo).second) << "number " << r.tanNo << " twice";
    named.insert(FieldText(r.hikStem));
    for (int kind : {1, 2}) EXPECT_TRUE(Has(DrawerPath(FieldText(r.hikStem), kind))) << slot;
  }
  EXPECT_EQ(named.size(), 12u);
  for (int kind : {1, 2})
    for (const plat::FileInfo& f : plat::ListFiles(DataFolder(kind) + "*.hik"))
      EXPECT_TRUE(named.count(f.name.substr(0, f.name.size() - 4))) << f.name << " is named by no customer";
  for (const auto& b : boxes_->boxes()) EXPECT_NE(b.text.find("他で取引先が登録されました"), std::string::npos) << b.text;
}

// Both cabinets opened customer 3's drawer before either made anything; each then makes
// its estimates. All of them stay, each with its own number and files.
TEST_F(TwoCabinetsTest, EstimatesMadeAtOnceIntoOneDrawerAreAllKept) {
  MakeCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  const std::string drawerStem = FieldText(S().tan.rec[3].hikStem);
  const int pid = StartPeer("estimates");
  ASSERT_TRUE(WaitFor(gate_ + "/ready"));
  Touch(gate_ + "/go");
  EXPECT_EQ(MakeEstimates("mine"), kEach);
  EndPeer(pid);
  EXPECT_EQ(PeerMade(), kEach);

  auto drawer = ReadDrawer(drawerStem, 1);
  std::set<std::string> kouji, stems;
  for (const cabinet::HikRecord& r : drawer->rec) {
    if (r.flag == 0) continue;
    kouji.insert(FieldText(r.kouji));
    EXPECT_TRUE(stems.insert(FieldText(r.stem)).second) << FieldText(r.stem) << " twice";
    EXPECT_TRUE(Has(DataFolder(1) + FieldText(r.stem) + ".atr")) << FieldText(r.stem);
  }
  EXPECT_EQ(stems.size(), 2u + 2 * kEach);
  for (const char* side : {"mine", "peer"})
    for (int i = 0; i < kEach; ++i) EXPECT_TRUE(kouji.count(side + std::to_string(i))) << side << i;
  for (const plat::FileInfo& f : plat::ListFiles(DataFolder(1) + drawerStem + "*.atr"))
    EXPECT_TRUE(stems.count(f.name.substr(0, f.name.size() - 4))) << f.name << " is named by no record";
}

// This cabinet shows customer 3's drawer; the other puts an estimate on top meanwhile.
// A header change, a flag, a move within the drawer and a delete made from the slots shown here
// land on their own records, and the other's estimate stays.
TEST_F(TwoCabinetsTest, ChangesAfterTheOtherPutAnEstimateOnTopLandOnTheirOwnRecords) {
  MakeCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  const std::string drawerStem = FieldText(S().tan.rec[3].hikStem);
  ASSERT_EQ(FieldText(S().hik.rec[0].kouji), "二");
  const std::string second = FieldText(S().hik.rec[0].stem), first = FieldText(S().hik.rec[1].stem);
  EndPeer(StartPeer("top"));

  const cabinet::HikRecord shown = S().hik.rec[0];
  cabinet::PutText(S().hik.rec[0].kouji, "二改");
  EXPECT_EQ(SaveHikRecord(3, 0, shown), second);
  auto d = ReadDrawer(drawerStem, 1);
  std::vector<std::string> kouji;
  for (int i = 0; i < 3; ++i) kouji.push_back(FieldText(d->rec[i].kouji));
  EXPECT_EQ(kouji, (std::vector<std::string>{"上の見積", "二改", "一"}));
  EXPECT_EQ(FieldText(S().hik.rec[0].kouji), "上の見積") << "the drawer shown is the file's";

  // Shown before the change above: 二改 at 1, 一 at 2. A stale view of the same drawer.
  OpenCustomer(0, 3);
  auto stale = std::make_unique<cabinet::HikBlock>(S().hik);
  EndPeer(StartPeer("top"));
  S().hik = *stale;
  EXPECT_EQ(SetHikFlag(3, 2, 3), 1);
  S().hik = *stale;
  EXPECT_EQ(MoveHikInDrawer(drawerStem.c_str(), 0, 2), 1);
  d = ReadDrawer(drawerStem, 1);
  kouji.clear();
  for (int i = 0; i < 4; ++i) kouji.push_back(FieldText(d->rec[i].kouji));
  // 一 goes where the record shown first (上の見積) is now; the newer one stays.
  EXPECT_EQ(kouji, (std::vector<std::string>{"上の見積", "一", "上の見積", "二改"}));
  EXPECT_EQ(FieldText(d->rec[1].stem), first);
  EXPECT_EQ(d->rec[1].flag, 3);
  EXPECT_EQ(d->rec[0].flag, 1);
  EXPECT_EQ(d->rec[2].flag, 1);

  // A delete from the same kind of stale view takes the record shown, not the other's.
  OpenCustomer(0, 3);
  stale = std::make_unique<cabinet::HikBlock>(S().hik);
  EndPeer(StartPeer("top"));
  S().hik = *stale;
  EXPECT_EQ(DeleteHikRecord(8, 0, 3, 1), 1);
  d = ReadDrawer(drawerStem, 1);
  kouji.clear();
  for (int i = 0; i < 5; ++i) kouji.push_back(FieldText(d->rec[i].kouji));
  EXPECT_EQ(kouji, (std::vector<std::string>{"上の見積", "上の見積", "上の見積", "二改", ""}));
  EXPECT_FALSE(Has(DataFolder(1) + first + ".atr"));
}

// The shelf screen shows slot 5 empty; the invoice side makes a customer there meanwhile.
// The customer typed here is refused with a message, the other's stays, and the screen
// shows the shelf as it is now.
TEST_F(TwoCabinetsTest, AShelfSlotTakenMeanwhileIsRefusedAndShownAsItIs) {
  MakeCabinet();
  Open();
  ASSERT_EQ(S().tan.rec[5].flag, 0);
  const int pid = StartPeer("one");
  EndPeer(pid);
  driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
    plat::test::SetControlText(d, IDC_TK_NAME, "見積側商会");
    plat::test::PressButton(d, IDOK);
  });
  ClickTan(5);
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_NE(LastText().find("見積側商会"), std::string::npos) << LastText();
  EXPECT_NE(LastText().find("他で取引先が登録されました"), std::string::npos) << LastText();
  auto shelf = ReadShelf();
  EXPECT_EQ(FieldText(shelf->rec[5].name), "請求側商会");
  EXPECT_EQ(FieldText(S().tan.rec[5].name), "請求側商会");
  EXPECT_EQ(S().tan.rec[5].flag, 1);
  // Numbers 1 and 2 were there, the other side took 3: no drawer of 4 was made.
  const std::string stem = FieldText(shelf->rec[5].hikStem);
  for (int kind : {1, 2}) EXPECT_FALSE(Has(DrawerPath(stem.substr(0, 4) + "04", kind))) << kind;
}

// Two installations whose settings name one system folder: a cabinet of one waits while
// a cabinet of the other holds the stem lock.
TEST_F(TwoCabinetsTest, TwoInstallationsOnOneSystemFolderShareTheStemLock) {
  const int pid = StartPeer("lock");
  ASSERT_TRUE(WaitFor(gate_ + "/held"));
  bool waited = false;
  SetStemLockWaitHook([&] {
    waited = true;
    Touch(gate_ + "/go");
  });
  { StemLock lock; }
  SetStemLockWaitHook(nullptr);
  Touch(gate_ + "/go");
  EndPeer(pid);
  EXPECT_TRUE(waited) << "the lock of the other installation was not this one's";
}

// ---- the last number held by files that no record names ---------------------------------

CPropertySheet& SheetOf(CDialog& page) { return *static_cast<CPropertyPage&>(page).GetSheet(); }

class HeldNumberTest : public Varo3WindowTest {
 protected:
  // Files under a stem that no record names, by path, with their bytes.
  std::map<std::string, std::string> PutLeft(const std::map<std::string, std::string>& files) {
    for (const auto& [path, bytes] : files) Put(path, bytes);
    return files;
  }
  // Each file of before is at its place in the folder the user was shown, unchanged, and
  // gone from where it was.
  void ExpectMovedAside(const std::map<std::string, std::string>& before, const std::string& folder) {
    for (const auto& [path, bytes] : before) {
      const std::string kindName = path.find("見積") != std::string::npos ? "見積\\" : "請求\\";
      const std::string to = folder + kindName + path.substr(path.find_last_of('\\') + 1);
      EXPECT_TRUE(Has(to) && Get(to) == bytes) << to;
      EXPECT_FALSE(Has(path) && Get(path) == bytes) << path << " stayed";
    }
  }
  int ShelfFileFlag(int slot) {
    cabinet::TanRecord r{};
    cabinet::ReadTanSlot(TanFilePathOfStem(FieldText(S().grp.rec[0].tanStem)).c_str(), slot, &r);
    return r.flag;
  }
  void ExpectKept(const std::map<std::string, std::string>& before) {
    for (const auto& [path, bytes] : before) EXPECT_TRUE(Has(path) && Get(path) == bytes) << path;
  }
};

// Twenty customers on a shelf of 21; number 21 is held by the files of a customer that no
// shelf names. A click on the empty slot and 了解 in the new-customer dialog tell the user,
// name the files and offer to move them aside: No leaves everything as it was, Yes moves
// them into the folder shown and makes the customer with number 21.
TEST_F(HeldNumberTest, TheLastCustomerNumberHeldByFilesIsShownAndCanBeFreed) {
  MakeCabinet();
  OpenYear(8);
  for (int slot = 0; slot < 20; ++slot)
    if (slot != 3 && slot != 8) AddCustomer(0, slot, ("客" + std::to_string(slot)).c_str());
  const std::string held = FieldText(S().tan.rec[3].hikStem).substr(0, 4) + "21";
  ResetCabinet();
  // The drawers of that customer, each naming its estimate 1.
  auto drawer = std::make_unique<cabinet::HikBlock>();
  drawer->rec[0].flag = 1;
  drawer->rec[0].mituIdx = 1;
  cabinet::PutField(drawer->rec[0].stem, held + "011");
  const std::string drawerBytes(reinterpret_cast<const char*>(drawer.get()), sizeof *drawer);
  const auto left = PutLeft({{DataFolder(1) + held + ".hik", drawerBytes},
                             {DataFolder(2) + held + ".hik", drawerBytes},
                             {DataFolder(1) + held + "011.atr", "older attributes"}});
  Open();
  const std::string aside = "C:\\ULDRA\\退避\\" + held + "\\";
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
      plat::test::SetControlText(d, IDC_TK_NAME, "最後の商会");
      plat::test::PressButton(d, IDOK);
    });
    boxes_->Clear();
    boxes_->Answer(answer);
    ClickTan(20);
    ASSERT_FALSE(boxes_->boxes().empty());
    const std::string text = boxes_->boxes()[0].text;
    EXPECT_EQ(text.rfind("これ以上作成できません。", 0), 0u) << text;
    for (const auto& [path, bytes] : left) EXPECT_NE(text.find(path), std::string::npos) << path;
    EXPECT_NE(text.find(aside), std::string::npos) << text;
    const cabinet::TanRecord& r = S().tan.rec[20];
    if (answer == IDNO) {
      EXPECT_EQ(r.flag, 0);
      EXPECT_EQ(ShelfFileFlag(20), 0);
      ExpectKept(left);
      EXPECT_FALSE(Has(aside));
    } else {
      ASSERT_EQ(r.flag, 1);
      EXPECT_EQ(r.tanNo, 21);
      EXPECT_EQ(FieldText(r.name), "最後の商会");
      EXPECT_EQ(ShelfFileFlag(20), 1);
      ExpectMovedAside(left, aside);
      for (int kind : {1, 2}) EXPECT_EQ(Get(DrawerPath(held, kind)), std::string(sizeof(cabinet::HikBlock), '\0'));
      EXPECT_FALSE(Has(DataFolder(1) + held + "011.atr"));
    }
  }
}

// A drawer of 149 estimates whose last free number, 150, is held by an estimate's files
// that no drawer names: the new-estimate command tells the user after 了解 and, on Yes,
// moves them aside and makes the estimate with number 150.
TEST_F(HeldNumberTest, TheLastEstimateNumberHeldByFilesIsShownAndCanBeFreed) {
  MakeCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  FillDrawer(149);
  const std::string held = FieldText(S().tan.rec[3].hikStem) + "961";
  ResetCabinet();
  const auto left = PutLeft({{DataFolder(1) + held + ".atr", "older attributes"},
                             {DataFolder(1) + held + "-1.rzf", "older drawing"}});
  Open();
  ClickTan(3);
  ASSERT_EQ(view_->m_active, 2);
  driver_->On(IDD_NEWMITU1, [&](CDialog& d) {
    plat::test::SetControlText(d, IDC_NM_KOUJI, "最後の工事");
    plat::test::PressSheetOK(SheetOf(d));
  });
  boxes_->Clear();
  boxes_->Answer(IDYES);
  ::SendMessage(view_->m_daichou->m_hWnd, WM_COMMAND, IDC_DAI_NEW, 0);
  plat::PumpMessages(20);
  ASSERT_FALSE(boxes_->boxes().empty());
  const std::string text = boxes_->boxes()[0].text;
  EXPECT_EQ(text.rfind("これ以上作成できません。", 0), 0u) << text;
  for (const auto& [path, bytes] : left) EXPECT_NE(text.find(path), std::string::npos) << path;
  const cabinet::HikRecord& r = S().hik.rec[0];
  EXPECT_EQ(r.flag, 1);
  EXPECT_EQ(r.mituIdx, 150);
  EXPECT_EQ(FieldText(r.kouji), "最後の工事");
  EXPECT_EQ(FieldText(r.stem), held);
  ExpectMovedAside(left, "C:\\ULDRA\\退避\\" + held + "\\");
  EXPECT_TRUE(Has(DataFolder(1) + held + ".dt1"));
}

// Moving the files aside fails at the third (it went meanwhile), and the put-back of one
// moved file fails too: the message names the file left aside with its place instead of
// saying nothing moved, and the others are back where they were.
TEST_F(HeldNumberTest, AFileThatCannotGoBackIsNamedWithItsPlace) {
  MakeCabinet();
  const std::string stem = "H0810101150";
  const std::vector<std::string> paths = {DataFolder(1) + stem + ".atr", DataFolder(1) + stem + "-1.rzf",
                                          DataFolder(1) + stem + ".dt1"};
  int renames = 0;
  for (int failing = 0; failing <= 2; ++failing) {   // which put-back fails: none, the last moved, the first
    SCOPED_TRACE(failing);
    const std::string aside = AsideFolderFor(stem);
    for (size_t i = 0; i < 2; ++i) Put(paths[i], "file " + std::to_string(i));
    HeldNumber held;
    held.no = 150;
    held.stem = stem;
    held.files = paths;   // the third is not there
    boxes_->Clear();
    bool moved;
    {
      // The put-backs are the last renames, the last moved first.
      plat::test::FileFault fault(plat::test::FileStep::Rename, failing ? renames - 2 + failing : 0);
      moved = MoveHeldAside(held);
      if (failing) EXPECT_TRUE(fault.Fired());
      else renames = fault.Count(plat::test::FileStep::Rename);
    }
    EXPECT_FALSE(moved);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    const std::string text = boxes_->boxes()[0].text;
    EXPECT_NE(text.find(paths[2] + " を移せませんでした。"), std::string::npos) << text;
    const std::string stuck = failing ? paths[2 - failing] : std::string();
    EXPECT_EQ(text.find("何も移していません。") != std::string::npos, !failing) << text;
    for (size_t i = 0; i < 2; ++i) {
      const std::string there = aside + "見積\\" + paths[i].substr(paths[i].find_last_of('\\') + 1);
      const bool isStuck = paths[i] == stuck;
      EXPECT_EQ(Has(paths[i]), !isStuck) << paths[i];
      EXPECT_EQ(Has(there), isStuck) << there;
      EXPECT_EQ(text.find(there) != std::string::npos, isStuck) << text;
    }
  }
}

}  // namespace
