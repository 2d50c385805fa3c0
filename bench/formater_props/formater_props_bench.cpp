// The designer's property command on each of the 200 contents of a full layout (every
// kind, the statement table included): its dialog opened and confirmed with OK, one undo
// step each; and the font dialog filled with the machine's whole face list.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "canvasedit.h"
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "propdlgs.h"
#include "propids.h"
#include "tirnel3/startup.h"

// Drives modal dialogs without a user: a handler is registered for a dialog's ID, then the call
// that opens the dialog blocks until the handler has pressed OK. Both benchmarks rely on one
// Layout, which sets up the folders, the edit target and a view whose model holds the contents,
// and which remembers for each content the dialog its property command should open.
CFormaterApp theApp;

namespace {

struct KindDialog {
  const char* key;
  int dialog;
};
// Pairs a content key with the dialog expected for it; several keys share one, such as @NO, @BUSHO
// and @MAIL. A wrong ID here would leave the handler registered for a dialog that does not open.
// With 22 entries, contents 1 to 199 give each kind nine times and STATIC once more.
const KindDialog kKinds[] = {
    {"STATIC", IDD_PROP_STATIC},     {"STATIC3", IDD_PROP_STATIC3},   {"STATICTAX", IDD_PROP_STATICTAX},
    {"@DATE", IDD_PROP_DATE},        {"@NO", IDD_PROP_STATIC},        {"@KINGAKU1", IDD_PROP_KINGAKU},
    {"@TAX", IDD_PROP_KINGAKU},      {"@TORIHIKISAKI", IDD_PROP_TORIHIKISAKI}, {"@BUSHO", IDD_PROP_STATIC},
    {"@KOUJIMEI", IDD_PROP_KINGAKU}, {"@KENMEI", IDD_PROP_KINGAKU},   {"@BIKOU", IDD_PROP_BIKOU},
    {"@PAGE", IDD_PROP_PAGE},        {"@MAIL", IDD_PROP_STATIC},      {"@ADD1", IDD_PROP_ADD1},
    {"@TELFAX", IDD_PROP_TELFAX},    {"@ADD2", IDD_PROP_ADD2},        {"LINE1", IDD_PROP_LINE},
    {"LINE2", IDD_PROP_LINE},        {"RECT", IDD_PROP_LINE},         {"@MEMO", IDD_PROP_MEMO},
    {"PICT", IDD_PROP_PICT},
};
const int kKindCount = (int)(sizeof kKinds / sizeof kKinds[0]);

struct Layout {
  plat::test::TempSuite suite;
  CFormaterView* view = nullptr;
  int dialogOf[LYT_MAX_CONTENTS] = {};
  Layout() {
    SetCwd();
    SetSystemDrv("C:\\");
    plat::MakeDirs(GetLayoutDrv().c_str());
    EditTarget& t = theApp.m_target;
    t.orientCmd = ID_ORIENT_YOKO;
    t.pageCmd = ID_PAGE_KAGAMI;
    t.docRadio = IDC_DOC_MITSU;
    t.typeRadio = IDC_RADIO_1105;
    view = new CFormaterView;
    view->CalcPaperRect(1920, 1080);
    LayoutModel& m = view->Model();
    for (int i = 0; i < LYT_MAX_CONTENTS; ++i) {
      // One branch is a temporary, so the conditional yields a copy in both cases; the reference
      // keeps it alive to the end of the loop body.
      const KindDialog& k = i == 0 ? KindDialog{"@SHEET", IDD_PROP_SHEET} : kKinds[(i - 1) % kKindCount];
      LytContent& c = m.contents[i];
      // Positions count from the paper's corner, so CalcPaperRect has to come first.
      MakeNewContent(&c, k.key, "御見積金額", m, m.paperLeft + (i % 10) * 90, m.paperTop + 20 + (i / 10) * 44);
      c.width = 9;
      c.height = 3.8;
      if (std::strcmp(k.key, "@MEMO") == 0) c.fontSize = 25;
      if (std::strcmp(k.key, "STATIC3") == 0) c.text = "11御 見 積 書11御 請 求 書11御 納 品 書";
      dialogOf[i] = k.dialog;
    }
    m.contents[0].width = 96;
    m.contents[0].height = 60;
    // Takes content 0 as its frame, hence after that content has its final size.
    MakeNewSheet(&m.sheet, m.contents[0], false);
    m.count = LYT_MAX_CONTENTS;
    // Last, once the sizes and the count are final.
    m.UpdateAllScreenRects();
  }
};

// Built on the first call and then shared, since the library may call a benchmark function several
// times while it settles the number of iterations.
Layout& TheLayout() {
  static Layout* l = new Layout;  // lives to the end, as the view of a program does
  return *l;
}

void BM_PropertyDialogOpenAndOk(benchmark::State& state) {
  Layout& l = TheLayout();
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  LayoutModel& m = l.view->Model();
  int changed = 0;
  for (auto _ : state) {
    for (int i = 0; i < LYT_MAX_CONTENTS; ++i) {
      // Registered before OnProperty, because that call does not return while the dialog is open.
      driver.On(l.dialogOf[i], [](CDialog& d) { plat::test::PressButton(d, IDOK); });
      m.current = i;
      // OnProperty works on m.current. Its results are summed, and the check after the loop
      // expects 1 for each confirmed dialog.
      changed += l.view->OnProperty();
    }
  }
  // The flags turn the value into elapsed seconds / (0.2 * iterations), which is milliseconds per
  // dialog: a pass of 50 ms over 200 contents gives 0.05 / 0.2 = 0.25.
  state.counters["per_dialog_ms"] = benchmark::Counter(LYT_MAX_CONTENTS / 1000.0,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
  if (changed != LYT_MAX_CONTENTS * (int)state.iterations()) state.SkipWithError("a dialog was not confirmed");
  // A message box raised on the way also fails the run, with the first box's text as the error.
  if (!boxes.boxes().empty()) state.SkipWithError(boxes.boxes()[0].text.c_str());
}
BENCHMARK(BM_PropertyDialogOpenAndOk)->Unit(benchmark::kMillisecond);

void BM_FontDialogWithEveryFace(benchmark::State& state) {
  // Called for its setup alone; the font dialog does not use the view.
  TheLayout();
  plat::test::DialogDriver driver;
  int faces = 0;
  for (auto _ : state) {
    driver.On(IDD_JITAI, [&](CDialog& d) {
      // Counted while the dialog is open, before OK closes it and its list.
      faces = (int)d.SendDlgItemMessage(IDC_JT_FACES, LB_GETCOUNT);
      plat::test::PressButton(d, IDOK);
    });
    // A new dialog each time, so that filling the face list is part of every measured iteration.
    CJitaiDlg dlg;
    dlg.fontName = "ＭＳ 明朝";
    dlg.sizePercent = 60;
    dlg.DoModal();
  }
  state.counters["faces"] = faces;
}
BENCHMARK(BM_FontDialogWithEveryFace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
