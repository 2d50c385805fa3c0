// The list of what killed commands left, as the cabinet's start takes it: any list of this
// installation over a small cabinet (a group with two customers and an estimate, another
// group with one customer, and an estimate's files no drawer names). The start removes only
// what no shelf or drawer names and clears a customer only where a move of it stands
// finished: every customer stands afterwards, its drawers and its estimate's files with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "fuzzsupport.h"
#include "leftovers.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/startup.h"
#include "varo3ini.h"

namespace {

const char kIni[] = "C:\\ULDRA\\varo3\\";
// The estimate files of a stem no drawer names: what a killed command left.
const char kStrayStem[] = "0301990011";

struct Cabinet0 {
  std::string mark;
  std::string estimate;                       // the stem of 東電設's estimate
  std::map<std::string, std::string> files;   // suite path -> bytes, as made
};

void Customer(int g, int slot, const char* name) {
  LoadTanTable(Cabinet().yearIndex, g);
  cabinet::TanRecord& r = Cabinet().tan.rec[slot];
  r = cabinet::TanRecord{};
  cabinet::PutText(r.name, name);
  SaveTanRecord(Cabinet().yearIndex, g, slot);
}

const Cabinet0& Made() {
  static const std::unique_ptr<Cabinet0> made = [] {
    auto c = std::make_unique<Cabinet0>();
    SetSystemDrv("C:\\ULDRA\\");
    SetVaro3IniFolder(kIni);
    for (const char* f : {"C:\\ULDRA\\data\\", "C:\\ULDRA\\DATA\\見積\\", "C:\\ULDRA\\DATA\\請求\\", kIni})
      plat::MakeDirs(f);
    ResetCabinet();
    c->mark = InstallationMark(true);
    Cabinet().yearIndex = 3;
    LoadGrpTable(3);
    const int g1 = NewGrpRecord(3, "一"), g2 = NewGrpRecord(3, "二");
    Customer(g1, 0, "東電設");
    Customer(g1, 1, "西電設");
    Customer(g2, 0, "南電設");
    OpenCabinetAt(3, g1, 0);
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, "a");
    c->estimate = CreateHikRecordOnTop(nullptr, rec, 1);
    plat::WriteWholeFile(DataFolder(1) + kStrayStem + ".atr", "stray");
    for (const char* folder : {"C:\\ULDRA\\data\\", "C:\\ULDRA\\DATA\\見積\\", "C:\\ULDRA\\DATA\\請求\\"})
      for (const plat::FileInfo& f : plat::ListFiles(std::string(folder) + "*"))
        if (!f.isDir) {
          std::string bytes;
          plat::ReadWholeFile(folder + f.name, bytes);
          c->files[folder + f.name] = bytes;
        }
    return c;
  }();
  return *made;
}

void Seeds(const std::string& folder) {
  const Cabinet0& c = Made();
  const std::string drawer = c.estimate.substr(0, c.estimate.size() - 3);
  uldra::fuzz::SaveSeed(folder, "stray-estimate", std::string("E1 ") + kStrayStem + "\r\n");
  uldra::fuzz::SaveSeed(folder, "named-estimate", "E1 " + c.estimate + "\r\nE1 " + kStrayStem + "\r\n");
  uldra::fuzz::SaveSeed(folder, "customer", "C " + drawer + "\r\nE1 " + kStrayStem + "\r\n");
  uldra::fuzz::SaveSeed(folder, "move", "M 030201 " + drawer + "\r\nE1 " + kStrayStem + "\r\n");
  uldra::fuzz::SaveSeed(folder, "year", std::string("Y 00\r\nG 0003\r\nE1 ") + kStrayStem + "\r\n");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::MessageBoxScript boxes;
  const Cabinet0& c = Made();
  // The cabinet as made, whatever the input before changed.
  for (const char* folder : {"C:\\ULDRA\\data\\", "C:\\ULDRA\\DATA\\見積\\", "C:\\ULDRA\\DATA\\請求\\"})
    for (const plat::FileInfo& f : plat::ListFiles(std::string(folder) + "*"))
      if (!f.isDir && !c.files.count(folder + f.name)) DeleteFile((folder + f.name).c_str());
  for (const auto& [path, bytes] : c.files) plat::WriteWholeFile(path, bytes);
  plat::WriteWholeFile(LeftoverListFile(),
                       "I " + c.mark + "\r\n" + std::string(reinterpret_cast<const char*>(data), size));
  ResetCabinet();
  RemoveListedLeftovers();
  boxes.Clear();
  // Every customer stands with its drawers, and the estimate with its files.
  auto grp = std::make_unique<cabinet::GrpBlock>();
  auto tan = std::make_unique<cabinet::TanBlock>();
  int customers = 0;
  if (cabinet::ReadGrpBlock(GrpFilePath(3).c_str(), grp.get()) != cabinet::kRead) __builtin_trap();
  for (const cabinet::GrpRecord& g : grp->rec) {
    if (g.flag == 0) continue;
    if (cabinet::ReadTanBlock(TanFilePathOfStem(cabinet::FieldText(g.tanStem)).c_str(), tan.get()) != cabinet::kRead)
      __builtin_trap();
    for (const cabinet::TanRecord& t : tan->rec)
      if (t.flag != 0) {
        ++customers;
        if (!plat::FileExists(HikFilePathOfStem(cabinet::FieldText(t.hikStem), 1))) __builtin_trap();
      }
  }
  if (customers != 3 || !plat::FileExists(DataFolder(1) + c.estimate + ".atr")) __builtin_trap();
  // Reached: the files no drawer names went when the list named them.
  if (std::getenv("STARTLIST_FUZZ_SAY"))
    std::fprintf(stderr, "stray %s\n", plat::FileExists(DataFolder(1) + kStrayStem + ".atr") ? "kept" : "removed");
  return 0;
}
