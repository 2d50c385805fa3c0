#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "gavrin3/gavrin3.h"
#include "mituprndlg.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/testsupport.h"
#include "plat/window.h"
#include "prnids.h"
#include "prnres.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {

SheetRow Row(int kind, const char* name, double qty, double price, int slot = 0) {
  SheetRow r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.kind = (uint16_t)kind;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  r.takeoffQty = r.estimateQty = (float)qty;
  r.unitPrice = price;
  r.amount = qty * price;
  r.childSlot = (uint8_t)slot;
  return r;
}

// Ten work items of nine sub-items each: 10 level-2 and 90 level-3 sheets, each level-3
// sheet with twenty materials.
void MakeEstimate(const std::string& base) {
  MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 4);
  auto s = std::make_unique<SheetBlock>();
  SheetInitial(s.get());
  for (int i = 0; i < 10; ++i) s->rows[i] = Row(21, ("工事" + std::to_string(i)).c_str(), 1, 0, i);
  WriteSheet1(nullptr, base.c_str(), s.get());
  unsigned char loc1[100] = {}, loc2[100] = {};
  for (int i = 0; i < 10; ++i) {
    SheetInitial(s.get());
    for (int j = 0; j < 9; ++j) s->rows[j] = Row(31, ("項目" + std::to_string(j)).c_str(), 1, 0, i * 9 + j);
    WriteSheet2(nullptr, base.c_str(), s.get(), i);
    loc1[i] = 1;
  }
  for (int k = 0; k < 90; ++k) {
    SheetInitial(s.get());
    for (int r = 0; r < 20; ++r) s->rows[r] = Row(3, ("材料" + std::to_string(r)).c_str(), r + 1, 1000);
    WriteSheet3(nullptr, base.c_str(), s.get(), k);
    loc2[k] = 1;
  }
  WriteLoc1(nullptr, base.c_str(), loc1);
  WriteLoc2(nullptr, base.c_str(), loc2);
}

void BM_PreviewRebuild(benchmark::State& state) {
  plat::test::TempSuite suite;
  SetCwd();
  SetSystemDrv("C:\\");
  SetIniFolder();
  RegisterVaro4PrintResources();
  Varo4StartParam = Varo4StartParamRec();
  Varo4StartParam.mituKind = 1;
  Varo4StartParam.runMode = 1;
  mymkdir((const char*)GetDataDrv(1));
  SetInitLayoutGroupIni(1, 1);
  std::filesystem::copy(std::string(ULDRA_SOURCE_DIR) + "/data/install/LAYOUT", plat::HostPath("C:\\LAYOUT"),
                        std::filesystem::copy_options::recursive);
  const std::string copies = std::string((const char*)GetWorkDrv()) + "PRNCOPY\\";
  mymkdir(copies.c_str());
  MakeEstimate(copies + "B1");
  MituPrnInput in;
  in.copyFolder = copies;
  in.batch = 1;
  MituPrnEntry e;
  e.stem = "B1";
  in.entries.push_back(e);
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  driver.On(IDD_MITUPRN, [&](CDialog& d) {
    auto& dlg = static_cast<CMituPrnDlg&>(d);
    plat::PumpMessages();
    HDC image = plat::CreateImageDC(800, 1100);
    for (auto _ : state) {
      dlg.OnPreview();
      dlg.DrawPage(1, CDC::FromHandle(image), 0, 0, 1.0, 4);
    }
    state.counters["pages"] = dlg.m_PageCount;
    DeleteDC(image);
    plat::test::PressButton(dlg, IDOK);
  });
  CMituPrnDlg dlg;
  dlg.SetInput(in);
  dlg.DoModal();
}
BENCHMARK(BM_PreviewRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
