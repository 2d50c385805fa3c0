// The test print of a full 鏡 layout (200 contents, a statement table of 50 lines with
// the 100 sample rows, four pictures) as one job of the PDF printer; and the group steps
// on 60 layouts: a group copied over another, and saved to a removable folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "formaterapp.h"
#include "formaterids.h"
#include "layoutgroups.h"
#include "layoutmodel.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/gdi.h"
#include "uldratest/testsupport.h"
#include "printdlgs.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

// Times three jobs, each against a temporary installation its benchmark builds for itself.
// Installation sets the folders, the drive and the printer entries; StoreFullKagami or MakeGroups
// then writes layout files into its folder, before the timed loop starts. The loops reach that
// data only through the files: the print reads the saved layout back by its target, and the group
// steps take the folder's path and a group number.
CFormaterApp theApp;

namespace {

// Filler kinds for contents 5 and up, picked by index modulo the 21 entries: content 5 gets
// @KINGAKU1, content 21 starts again at STATIC. StoreFullKagami places @SHEET and PICT by position
// instead.
const char* const kKeys[] = {"STATIC", "STATIC3", "STATICTAX", "@DATE", "@NO", "@KINGAKU1", "@TAX",
                             "@TORIHIKISAKI", "@BUSHO", "@KOUJIMEI", "@KENMEI", "@BIKOU", "@PAGE", "@MAIL",
                             "@ADD1", "@TELFAX", "@ADD2", "LINE1", "LINE2", "RECT", "@FOOTER"};

struct Installation {
  plat::test::TempSuite suite;
  std::string layouts;
  Installation() {
    SetCwd();
    SetSystemDrv("C:\\");
    // Asked for only after SetCwd and SetSystemDrv, so that the folder belongs to this
    // installation.
    layouts = GetLayoutDrv().c_str();
    plat::MakeDirs(layouts);
    plat::MakeDirs(suite.root() + "/pdf");
    plat::SetPdfFolder(suite.root() + "/pdf");
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    SetStdPrnIni(1, 1);
  }
};

void StoreFullKagami(const EditTarget& t, const std::string& layouts) {
  std::string logo;
  // Binary mode, and append with a length, keep the bitmap's bytes unchanged, zero bytes included.
  std::FILE* f = std::fopen(ULDRA_SOURCE_DIR "/data/install/LAYOUT/logo.bmp", "rb");
  if (f) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) logo.append(buf, n);
    std::fclose(f);
  }
  plat::WriteWholeFile(layouts + "logo.bmp", logo);
  auto m = std::make_unique<LayoutModel>();
  m->count = LYT_MAX_CONTENTS;
  for (int i = 0; i < LYT_MAX_CONTENTS; ++i) {
    LytContent& c = m->contents[i];
    c.x = (i % 10) * 9.5;
    // Rows of ten, 3 apart from 40 down: the last one ends at 40 + 19 * 3 + 2.5 = 99.5. The table,
    // content 0, spans 2 to 38 and so stays clear above them.
    c.y = 40 + (i / 10) * 3;
    c.width = 9;
    c.height = 2.5;
    c.fontName = "ＭＳ ゴシック";
    c.text = "御見積金額";
    if (i == 0) {
      c.key = "@SHEET";
      c.x = 2, c.y = 2, c.width = 96, c.height = 36;
    } else if (i <= 4) {
      c.key = "PICT";
      c.text = "logo.bmp";
    } else {
      c.key = kKeys[i % (sizeof kKeys / sizeof kKeys[0])];
      if (c.key == "@KINGAKU1" || c.key == "@TAX") c.text = "1234567";
    }
  }
  static const char* const kCols[] = {"名称", "規格", "数量", "単位", "単価", "金額", "備考"};
  LytSheetBlock& s = m->sheet;
  s.rows = 50;
  s.cols = 7;
  for (int i = 0; i < 7; ++i) {
    s.key[i] = kCols[i];
    s.caption[i] = kCols[i];
    // Two wide and five narrow columns: 2 * 22 + 5 * 11 = 99.
    s.colWidth[i] = i < 2 ? 22 : 11;
    s.headFace[i] = s.bodyFace[i] = "ＭＳ 明朝";
    s.headSize[i] = s.bodySize[i] = 80;
  }
  for (int i = 0; i < LYT_TABLE_LINES; ++i) s.lineWidth[i] = 1;
  // The key comes from the same target the benchmark hands to CLayoutPrnDlg, which is how the
  // dialog finds this layout.
  m->Save(layouts.c_str(), ToLayoutKey(t), 0);
}

void BM_TestPrintFullKagami(benchmark::State& state) {
  Installation inst;
  EditTarget t;
  t.orientCmd = ID_ORIENT_TATE;
  t.pageCmd = ID_PAGE_KAGAMI;
  t.docRadio = IDC_DOC_MITSU;
  t.typeRadio = IDC_RADIO_1105;
  StoreFullKagami(t, inst.layouts);
  for (auto _ : state) {
    // The dialog is not run; its read and print steps are called directly. A failed read skips
    // PrintPage.
    CLayoutPrnDlg dlg(t);
    if (dlg.ReadTargetLayout() != 1 || !dlg.PrintPage(PRN_PAPER_A4)) state.SkipWithError("the print failed");
  }
  // The size of the last job's file only, taken while inst still keeps the folder.
  state.counters["pdf_bytes"] = (double)plat::FileSize(plat::SuitePath(plat::LastPdfFile()));
}
BENCHMARK(BM_TestPrintFullKagami)->Unit(benchmark::kMillisecond)->Iterations(5);

// 60 layouts of about 6 KB in group 3, and the group 5 they replace.
void MakeGroups(const std::string& layouts) {
  const std::string body(6000, 'x');
  for (int i = 0; i < 60; ++i) {
    plat::WriteWholeFile(layouts + crt_format("鏡%02d.lyt3", i), body);
    plat::WriteWholeFile(layouts + crt_format("旧%02d.lyt5", i), body);
  }
  // Five files without a group digit, beside the 120 that carry one.
  for (const char* c : {"表紙横.lyt", "項目明細縦.lyt", "内訳明細縦.lyt", "封筒長3表.lyt", "住所.lyt"})
    plat::WriteWholeFile(layouts + c, body);
}

// MakeGroups runs once, so only the first iteration meets group 5 as written there; later ones
// start from what the previous copy left.
void BM_CopyGroupOf60(benchmark::State& state) {
  Installation inst;
  MakeGroups(inst.layouts);
  for (auto _ : state)
    if (!CopyGroupFiles(inst.layouts, 3, 5).ok) state.SkipWithError("the copy failed");
}
BENCHMARK(BM_CopyGroupOf60)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveGroupOf60ToRemovable(benchmark::State& state) {
  Installation inst;
  MakeGroups(inst.layouts);
  plat::MakeDirs(plat::SuitePath(inst.suite.root() + "/floppy"));
  plat::SetDrive('A', inst.suite.root() + "/floppy", true);
  for (auto _ : state)
    if (!SaveGroupToDrive(inst.layouts, 3, "標準", 'A').ok) state.SkipWithError("the save failed");
  plat::SetDrive('A', "");
}
BENCHMARK(BM_SaveGroupOf60ToRemovable)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
