// The two-cabinet fixture: this cabinet reads its group, shelf and drawer tables, the
// other (this test program started again) then deletes, makes, moves or changes records.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinet/testing/markdraws.h"
#include "cabinettree.h"
#include "ledgerops.h"
#include "leftovers.h"
#include "searchdlgs.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "screenuser.h"
#include "tanadlgs.h"
#include "tirnel3/settings_general.h"
#include "varo3winfixture.h"
#include "zumendlgs.h"


// The test program's own environment and fixture.

namespace {

using cabinet::FieldText;
using Files = std::map<std::string, std::string>;

const char kPeerVar[] = "VARO3_CMD_PEER";  // "<action>:<gate folder>"

}  // namespace

namespace {

// What the other cabinet does, with tables read fresh from the files; 1 when it was done.
// Groups Ａ, Ｂ, Ｃ in slots 0..2 of 2005; 山田設備 in slot 3 of Ｂ, with Ｙ (slot 0) over Ｘ;
// 鈴木工業 in slot 5 of Ｂ.
int PeerAction(const std::string& action) {
  CabinetState& s = Cabinet();
  s.yearIndex = 8;
  if (action == "grp-del-A" || action == "grp-del-B") {
    OpenCabinetAt(8, -1, -1);
    return DeleteGrpRecord(8, action == "grp-del-A" ? 0 : 1);
  }
  if (action == "grp-move-B") {
    OpenCabinetAt(8, -1, -1);
    char year[16];
    return MoveGrpRecord(MakeGrpName(year, 8, 0), 5, 1);
  }
  if (action == "grp-new") {
    OpenCabinetAt(8, -1, -1);
    const int g = NewGrpRecord(8, "Ｄ");
    if (g < 0) return 0;
    LoadTanTable(8, g);
    cabinet::PutText(s.tan.rec[0].name, "戊商会");
    return SaveTanRecord(8, g, 0);
  }
  if (action == "tan-del" || action == "tan-renew") {
    OpenCabinetAt(8, 1, -1);
    if (DeleteTanRecord(8, 1, 3) != 1) return 0;
    if (action == "tan-del") return 1;
    std::memset(&s.tan.rec[3], 0, sizeof s.tan.rec[3]);
    cabinet::PutText(s.tan.rec[3].name, "後の商会");
    if (SaveTanRecord(8, 1, 3) != 1) return 0;
    OpenCabinetAt(8, 1, 3);
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, "後の見積");
    return CreateHikRecordOnTop(nullptr, rec, 1).empty() ? 0 : 1;
  }
  if (action == "tan-move-renew") {
    // 山田設備 moved to Ｃ with its estimates, and one made in its row under its name, given
    // its number and drawer stem, with estimates alike to Ｘ and Ｙ in every text shown; every
    // mark the new Ｙ draws meets the mark of the Ｙ moved.
    OpenCabinetAt(8, 1, 3);
    const uint16_t y = cabinet::HikMark(s.hik.rec[0]);
    // The drawer as an earlier build left it, without a list of former marks: only the move
    // can tell its old place the marks that leave it.
    const std::string list = cabinet::FormerHikMarksPath(HikFilePathOfStem(FieldText(s.tan.rec[3].hikStem), 1));
    if (plat::FileExists(list) && !DeleteFile(list.c_str())) return 0;
    OpenCabinetAt(8, 1, -1);
    if (MoveTanRecord(8, 1, 3, 8, 2, 5) != 1) return 0;
    OpenCabinetAt(8, 1, -1);
    std::memset(&s.tan.rec[3], 0, sizeof s.tan.rec[3]);
    cabinet::PutText(s.tan.rec[3].name, "山田設備");
    cabinet::PutField(s.tan.rec[3].yubin, "1000001");
    cabinet::PutField(s.tan.rec[3].ken, "東京都");
    if (SaveTanRecord(8, 1, 3) != 1) return 0;
    OpenCabinetAt(8, 1, 3);
    for (const char* k : {"Ｘ", "Ｙ"}) {
      cabinet::HikRecord rec{};
      cabinet::PutText(rec.kouji, k);
      cabinet::PutText(rec.mituNo, std::string("M-") + k);
      if (std::string(k) == "Ｙ") cabinet::testing::QueuedMarkDraws().assign(16, y);
      if (CreateHikRecordOnTop(nullptr, rec, 1).empty()) return 0;
    }
    return 1;
  }
  if (action == "tan-chg") {
    OpenCabinetAt(8, 1, -1);
    const cabinet::TanRecord shown = s.tan.rec[3];
    cabinet::PutText(s.tan.rec[3].tel, "03-1111-2222");
    return SaveTanRecord(8, 1, 3, &shown);
  }
  if (action == "tan-move") {
    OpenCabinetAt(8, 1, -1);
    return MoveTanRecord(8, 1, 3, 8, 1, 7);
  }
  if (action == "hik-chg") {
    OpenCabinetAt(8, 1, 3);
    const cabinet::HikRecord shown = s.hik.rec[0];
    cabinet::PutText(s.hik.rec[0].kouji, "Ｙ改");
    return SaveHikRecord(3, 0, shown).empty() ? 0 : 1;
  }
  if (action == "hik-renew" || action == "hik-move-renew") {
    // Ｙ deleted, or moved to 鈴木工業, and a new estimate made in 山田設備's drawer: it is
    // given Ｙ's number and stem.
    OpenCabinetAt(8, 1, 3);
    if ((action == "hik-renew" ? DeleteHikRecord(8, 1, 3, 0) : MoveHikRecord(8, 1, 5, 8, 1, 3, 0)) != 1) return 0;
    OpenCabinetAt(8, 1, 3);
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, "後の見積");
    cabinet::PutText(rec.mituNo, "M-後");
    const std::string stem = CreateHikRecordOnTop(nullptr, rec, 1);
    // Its user wrote its documents.
    const std::string base = DataFolder(1) + stem;
    return !stem.empty() && plat::WriteWholeFile(base + ".WVZ", "後") && plat::WriteWholeFile(base + ".DOC", "後") ? 1 : 0;
  }
  if (action == "hik-new" || action == "hik-sort") {
    // An estimate put on top of 山田設備's drawer, or the drawer sorted by number: Ｙ goes to
    // slot 1.
    OpenCabinetAt(8, 1, 3);
    if (action == "hik-sort")
      return ChangeOpenDrawer([](cabinet::HikBlock& d) {
        SortDrawer(d, 1, 0, 1);
        return true;
      });
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, "上の見積");
    return CreateHikRecordOnTop(nullptr, rec, 1).empty() ? 0 : 1;
  }
  if (action == "hik-total") {
    // As the editor writes an estimate's total back: into the record of its stem.
    OpenCabinetAt(8, 1, 3);
    const std::string y = FieldText(s.hik.rec[0].stem);
    return ChangeOpenDrawer([&](cabinet::HikBlock& d) {
      const int at = FindHikStem(d, y);
      if (at < 0) return false;
      d.rec[at].kingaku = 2500;
      return true;
    });
  }
  return 0;
}

struct CommandPeer : ::testing::Environment {
  void SetUp() override {
    const char* env = std::getenv(kPeerVar);
    if (!env) return;
    const std::string v = env;
    plat::MessageBoxScript boxes;
    SetSystemDrv("C:\\ULDRA\\");
    SetVaro3IniFolder("C:\\ULDRA\\start\\");
    ResetCabinet();
    std::_Exit(PeerAction(v.substr(0, v.find(':'))) == 1 ? 0 : 3);
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new CommandPeer);

class StaleTablesTest : public Varo3WindowTest {
 protected:
  void SetUp() override {
    Varo3WindowTest::SetUp();
    gate_ = Host("C:\\gate");
    std::filesystem::create_directories(gate_);
  }
  // Year 2005: groups Ａ (甲商会), Ｂ (山田設備 in slot 3 with Ｘ 1,000 and Ｙ 2,000 on top,
  // 鈴木工業 in slot 5) and Ｃ (丙商会 in slot 0 and 丁商会 in slot 3, one estimate each).
  // The cabinet is left open at 山田設備 with every table read from the files.
  void Build() {
    std::filesystem::remove_all(Host(kData));
    plat::MakeDirs(kData);
    plat::MakeDirs(kMitu);
    plat::MakeDirs(kSeik);
    ResetCabinet();
    OpenYear(8);
    for (const char* g : {"Ａ", "Ｂ", "Ｃ"}) AddGroup(g);
    AddCustomer(0, 0, "甲商会");
    AddCustomer(1, 3, "山田設備");
    AddCustomer(1, 5, "鈴木工業");
    AddCustomer(2, 0, "丙商会");
    AddCustomer(2, 3, "丁商会");
    for (int c : {0, 3}) {
      OpenCustomer(2, c);
      AddEstimate(c == 0 ? "丙一" : "丁一");
    }
    OpenCustomer(1, 3);
    AddEstimate("Ｘ");
    AddEstimate("Ｙ");
    S().hik.rec[0].kingaku = 2000;
    S().hik.rec[1].kingaku = 1000;
    ASSERT_EQ(WriteHikTable(8, 1, 3), 1);
    ResetCabinet();
    S().yearIndex = 8;
    OpenCabinetAt(8, 1, 3);
    stemB_ = FieldText(S().grp.rec[1].tanStem);
    stemC_ = FieldText(S().grp.rec[2].tanStem);
    yamada_ = FieldText(S().tan.rec[3].hikStem);
    stemY_ = FieldText(S().hik.rec[0].stem);
  }
  // The program started on the cabinet as Build left it, 山田設備's ledger opened by a click
  // on its row.
  void OpenLedgerOfYamada(CDaichouWnd** ledger) {
    WriteLastYearV3(8);
    WriteLastGroupV3(1);
    ResetCabinet();
    Open();
    ClickTan(3);
    plat::PumpMessages(20);
    ASSERT_EQ(view_->m_active, 2);
    *ledger = view_->m_daichou.get();
  }
  // The other cabinet runs the action to its end.
  void Peer(const std::string& action) {
    const int pid = owner_.StartSelf({std::string(kPeerVar) + "=" + action + ":" + gate_});
    const int status = owner_.WaitForExit(pid, 300000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << action << " " << status;
  }
  // Every file of the installation's data whose name begins with prefix, with its bytes.
  Files FilesOf(const std::string& prefix) {
    Files out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Host(kData))) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || name.rfind(prefix, 0) != 0 || IsFormerMarksList(name)) continue;
      std::ifstream f(e.path(), std::ios::binary);
      out[e.path().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return out;
  }
  std::unique_ptr<cabinet::GrpBlock> Groups() {
    auto b = std::make_unique<cabinet::GrpBlock>();
    EXPECT_EQ(cabinet::ReadGrpBlock(GrpFilePath(8).c_str(), b.get()), cabinet::kRead);
    return b;
  }
  // The names of the used groups in slot order.
  std::string GroupNames() {
    auto b = Groups();
    std::string names;
    for (const auto& r : b->rec)
      if (r.flag != 0) names += (names.empty() ? "" : ",") + FieldText(r.name);
    return names;
  }
  std::unique_ptr<cabinet::TanBlock> Shelf(const std::string& stem) {
    auto b = std::make_unique<cabinet::TanBlock>();
    EXPECT_EQ(cabinet::ReadTanBlock(TanFilePathOfStem(stem).c_str(), b.get()), cabinet::kRead) << stem;
    return b;
  }
  // The estimate on top of 山田設備's drawer, as the file holds it.
  cabinet::HikRecord Top() { return ReadDrawer(yamada_, 1)->rec[0]; }
  bool Said(const std::string& what) {
    for (const auto& b : boxes_->boxes())
      if (b.text.find(what) != std::string::npos && b.text.find("他で") != std::string::npos) return true;
    return false;
  }

  // The files of the installation's data that differ between before and now, by name.
  static std::string Changed(const Files& before, const Files& now) {
    std::string out;
    for (const auto& [path, bytes] : now) {
      auto it = before.find(path);
      if (it == before.end() || it->second != bytes)
        out += std::filesystem::path(path).filename().string() + (it == before.end() ? " made, " : " changed, ");
    }
    for (const auto& [path, bytes] : before)
      if (!now.count(path)) out += std::filesystem::path(path).filename().string() + " gone, ";
    return out;
  }

  std::string gate_, stemB_, stemC_, yamada_, stemY_;
  plat::test::ProgramOwner owner_;
};
}  // namespace
