// The entry actions reached from the ledger screen's radios and an entry click: the
// drawing-files dialog 4448 in the ledger's form, the CAD program on the chosen drawings
// (the CAD stand-in as main), the drawing totals into the entry's sheet, drawings moved
// and copied to another entry (modes 23 and 24), the documents, and the combined entry
// with dialog 114.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../../varo3/tests/cadmaster.h"
#include "cadlink/cadtemplates.h"
#include "entryactions.h"
#include "folderref/folderrefdlg.h"
#include "gavrin3/sheetrec.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/testing/drawing.h"
#include "plat/cp932.h"
#include "plat/faultinject.h"
#include "plat/paint.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "screendraw.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"
#include "shuukeidlg.h"
#include "tanpsougouseldlg.h"
#include "tirnel3/settings_general.h"
#include "trazel3/trazel3.h"
#include "varo5winfixture.h"

CVaro5App theApp;

namespace {
using plat::test::PressButton;

void SaveDrawing(const std::string& path, int paperCode, const char* title) {
  auto h = std::make_unique<QorvDbHandle>();
  ASSERT_TRUE(QorvCreateDB(h.get()));
  QorvDbInfo* info = QorvGetDbInfoPtr(0, h.get());
  info->paperCode = (int16_t)paperCode;
  info->paperWidth = 420, info->paperHeight = 297, info->scale = 1;
  std::strcpy(info->text1[3], title);
  std::strcpy(info->text8[4], "作成者");
  std::strcpy(info->text8[6], "備考");
  QorvElement l{};
  qorv_rec::SetKind(l, QORV_LINE);
  qorv_rec::SetI16(l, QE_COLOR, 1);
  qorv_rec::SetF64(l, QE_X1, -150);
  qorv_rec::SetF64(l, QE_Y1, -100);
  qorv_rec::SetF64(l, QE_X2, 150);
  qorv_rec::SetF64(l, QE_Y2, 100);
  QorvAppendElement(&l, h.get());
  int32_t status = 0;
  ASSERT_EQ(1, QorvSaveFileOfRZX(path.c_str(), h.get(), &status));
  QorvDeleteDB(h.get());
}

std::string HeaderText(const std::string& path, int which) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  int32_t status = 0;
  std::string text = "(unread)";
  auto info = std::make_unique<QorvDbInfo>();
  if (QorvLoadInfoOfRZX(path.c_str(), &h, &status) == 1 && QorvGetDBInfo(info.get(), &h))
    text = which == 0 ? info->text1[3] : which == 1 ? info->text8[4] : info->text8[6];
  QorvDeleteDB(&h);
  return text;
}

class EntryActionsTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    const std::string ini = IniFilePath();
    WritePrivateProfileString("SYSTEM", "VESKO_VER", "0", ini.c_str());
    for (const char* k : {"種別電気", "種別水道", "種別設備"}) WritePrivateProfileString("SYSTEM", k, "1", ini.c_str());
    SetVeskoIni("C:\\CAD\\", 1);
    Varo5Program().cad = 1;
    Varo5Program().cadNo = 1;
    // Ledger 1 (estimates) with entries 1-3, ledger 2 (estimates) with entry 1, ledger 3
    // (invoices) with entry 1.
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "本館");
    l[1] = Ledger(2, 2, "別館");
    l[2] = Ledger(3, 1, "請求");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> a(TANP_ENTRIES), b(TANP_ENTRIES), c(TANP_ENTRIES);
    for (int i = 0; i < 3; ++i) a[(size_t)i] = Entry(1, i + 1, 2, i == 0 ? "一" : i == 1 ? "二" : "三");
    b[0] = Entry(2, 1, 2, "別");
    c[0] = Entry(3, 1, 1, "請");
    WriteEntryFile(1, a);
    WriteEntryFile(2, b);
    WriteEntryFile(3, c);
    SetDaichouV5(0);
  }
  std::string Base(int ledger, int id) {
    char t[32];
    std::snprintf(t, sizeof t, "ta%03d%03d", ledger, id);
    return std::string(kData) + t;
  }
  std::string Drawing(int ledger, int id, int slot) { return Base(ledger, id) + "-" + std::to_string(slot) + ".rzf"; }
  // The entry-action radio k (1 CAD, 2 資料, 3 ﾜｰﾄﾞﾊﾟｯﾄﾞ, 4 資料削除, 5 ﾜｰﾄﾞ削除) alone checked.
  void Action(int k) {
    for (int j = 0; j < 6; ++j)
      ::SendMessage(screen_->m_actions[j].m_hWnd, BM_SETCHECK, j == k ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  static CZumenFileDlg& File(CDialog& d) { return static_cast<CZumenFileDlg&>(d); }
};

// 4448 on its own: slot clicks, the paper of a drawing, and the radios of the ledger's form.
TEST_F(EntryActionsTest, TheDrawingDialogsSlotsAndPaper) {
  SaveDrawing(Drawing(1, 1, 2), 0x8023, "二階");
  SaveDrawing(Drawing(1, 1, 5), 0x0016, "五階");
  Open();
  driver_->On(IDD_TANPZUMENFILE, [&](CDialog& dd) {
    CZumenFileDlg& d = File(dd);
    char caption[64] = {};
    d.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "図面ﾌｧｲﾙの選択");
    char text[64] = {};
    d.GetDlgItemText(IDC_TZF_TITLE, text, sizeof text);
    EXPECT_STREQ(text, "件名") << "the entry's 件名";
    d.GetDlgItemText(IDC_ZF_REMARKS, text, sizeof text);
    EXPECT_STREQ(text, "一") << "the entry's 工事名";
    auto count = [&] {
      int n = 0;
      for (const ZumenSlot& s : d.m_slots) n += s.selected;
      return n;
    };
    for (int s : {0, 3, 7}) d.OnSlotButton(s, true);
    EXPECT_EQ(count(), 3);
    d.OnSlotButton(10, false);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(d.m_slots[10].selected);
    for (int s : {0, 3}) d.OnSlotButton(s, true);
    d.OnSlotButton(3, false);
    EXPECT_EQ(count(), 0) << "a plain click on a selected slot leaves none";
    // B 縦 3 from the header, the groups disabled for a drawing that exists.
    d.OnSlotButton(1, false);
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_TZF_B));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_TZF_TATE));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_TZF_SIZE0 + 3));
    EXPECT_FALSE(d.GetDlgItem(IDC_TZF_B)->IsWindowEnabled());
    d.GetDlgItemText(IDC_TZF_TITLE, text, sizeof text);
    EXPECT_STREQ(text, "二階");
    d.OnSlotButton(4, false);
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_TZF_A));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_TZF_YOKO));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_TZF_SIZE0 + 0));
    // Deselecting the last slot clears and disables, the slot keeps its fields.
    d.OnSlotButton(4, false);
    EXPECT_FALSE(d.IsDlgButtonChecked(IDC_TZF_A));
    EXPECT_FALSE(d.GetDlgItem(IDC_TZF_TITLE)->IsWindowEnabled());
    EXPECT_EQ(d.m_slots[4].series * 100 + d.m_slots[4].orientation * 10 + d.m_slots[4].size, 111);
    EXPECT_EQ(d.m_previewPath, "");
    // A new slot takes the radios of the ledger's form.
    d.OnSlotButton(8, false);
    EXPECT_TRUE(d.GetDlgItem(IDC_TZF_B)->IsWindowEnabled());
    PressButton(d, IDC_TZF_B);
    PressButton(d, IDC_TZF_TATE);
    PressButton(d, IDC_TZF_SIZE0 + 2);
    EXPECT_EQ(d.m_slots[8].series * 100 + d.m_slots[8].orientation * 10 + d.m_slots[8].size, 223);
    d.OnSlotButton(5, false);
    d.OnSlotButton(1, true);   // the preview of drawing 2
    plat::PumpMessages(20);
    // The whole drawing in the preview: stretched over the grey 178 x 126, nothing cut off.
    HDC rec = plat::CreateRecordingDC(200, 150);
    d.PaintPreview(rec);
    const auto blits = plat::RecordedCalls(rec, "StretchBlt");
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(std::vector<long>(blits[0].args.begin(), blits[0].args.begin() + 4), (std::vector<long>{0, 0, 178, 126}));
    DeleteDC(rec);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, Varo5ShotDir() + "/4448-zumenfile.png"));
    PressButton(d, IDCANCEL);
  });
  Action(1);
  ClickEntry(0);
  EXPECT_EQ(screen_->m_mode, 0) << "cancelled: nothing";
}

// 編集 makes the missing drawings from their templates with the three texts; 削除 removes
// the drawing of the selected slots and keeps code 95 through 編集; 保存 over an existing
// file is asked; 取込み takes only a drawing, under the slot's own name.
TEST_F(EntryActionsTest, EditDeleteSaveAndImport) {
  ASSERT_EQ(56, WriteCadTemplates("C:\\ULDRA\\start\\template\\"));
  SaveDrawing(Drawing(1, 1, 2), 0x8023, "二階");
  ASSERT_TRUE(plat::MakeDirs("C:\\OUT"));
  SaveDrawing("C:\\OUT\\plan.rzf", 0x0012, "外");
  SaveDrawing("C:\\OUT\\other.TCF", 0x0012, "大文字");
  Put("C:\\OUT\\note.rzf", "not a drawing");
  Put("C:\\OUT\\exists.RZF", "old");
  ZumenRequest req;
  req.base = Base(1, 1);
  req.title = "件名";
  req.text2 = "工事";
  std::string paths[ZUMEN_SLOTS];

  // 編集: slots 2 (a drawing), 3 and 4 (new).
  driver_->On(IDD_TANPZUMENFILE, [&](CDialog& dd) {
    CZumenFileDlg& d = File(dd);
    for (int s : {1, 2, 3}) d.OnSlotButton(s, true);
    d.SetDlgItemText(IDC_TZF_TITLE, "三階");
    d.SetDlgItemText(IDC_ZF_AUTHOR, "山田");
    d.SetDlgItemText(IDC_ZF_REMARKS, "配管");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, ChooseZumenDrawings(kZumenLedger, req, nullptr, "C:\\CAD\\", paths));
  for (int s = 0; s < ZUMEN_SLOTS; ++s)
    EXPECT_EQ(paths[s], s >= 1 && s <= 3 ? Drawing(1, 1, s + 1) : "") << s;
  for (int s : {3, 4}) {
    EXPECT_EQ(HeaderText(Drawing(1, 1, s), 0), "三階");
    EXPECT_EQ(HeaderText(Drawing(1, 1, s), 1), "山田");
    EXPECT_EQ(HeaderText(Drawing(1, 1, s), 2), "配管");
  }
  EXPECT_EQ(HeaderText(Drawing(1, 1, 2), 0), "二階") << "an existing drawing is kept";

  // 削除 of slots 5 (empty) and 3: one drawing asked and removed; 95 kept through 編集.
  boxes_->Clear();
  boxes_->Answer(IDYES);
  int code = -1;
  driver_->On(IDD_TANPZUMENFILE, [&](CDialog& dd) {
    CZumenFileDlg& d = File(dd);
    d.OnSlotButton(4, true);
    d.OnSlotButton(2, true);
    PressButton(d, IDC_ZF_DELETE);
    code = d.m_result;
    d.OnSlotButton(1, false);
    PressButton(d, IDOK);
    code = code * 1000 + d.m_result;
  });
  ASSERT_EQ(IDOK, ChooseZumenDrawings(kZumenLedger, req, nullptr, "C:\\CAD\\", paths));
  EXPECT_EQ(code, 95095);
  ASSERT_GE(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "1枚の図面ﾌｧｲﾙを削除してもいいですか");
  EXPECT_FALSE(plat::FileExists(Drawing(1, 1, 3)));
  EXPECT_TRUE(plat::FileExists(Drawing(1, 1, 4)));

  // 保存 over an existing file, refused; 取込み of a drawing, a non-drawing and a ".TCF".
  boxes_->Clear();
  driver_->OnFileDialog([](CFileDialog&) { return std::string("C:\\OUT\\exists.xyz"); });
  driver_->OnFileDialog([](CFileDialog&) { return std::string("C:\\OUT\\plan.rzf"); });
  driver_->OnFileDialog([](CFileDialog&) { return std::string("C:\\OUT\\note.rzf"); });
  driver_->OnFileDialog([](CFileDialog&) { return std::string("C:\\OUT\\other.TCF"); });
  boxes_->Answer(IDNO);
  driver_->On(IDD_TANPZUMENFILE, [&](CDialog& dd) {
    CZumenFileDlg& d = File(dd);
    d.OnSlotButton(1, false);
    PressButton(d, IDC_ZF_SAVE);
    d.OnSlotButton(9, false);
    PressButton(d, IDC_ZF_IMPORT);
    d.OnSlotButton(10, false);
    PressButton(d, IDC_ZF_IMPORT);
    d.OnSlotButton(11, false);
    PressButton(d, IDC_ZF_IMPORT);
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, ChooseZumenDrawings(kZumenLedger, req, nullptr, "C:\\CAD\\", paths));
  EXPECT_EQ(Get("C:\\OUT\\exists.RZF"), "old");
  EXPECT_EQ(HeaderText(Drawing(1, 1, 10), 0), "外");
  EXPECT_FALSE(plat::FileExists(Drawing(1, 1, 11))) << "not a drawing: nothing copied";
  EXPECT_EQ(HeaderText(Drawing(1, 1, 12), 0), "大文字") << "under the slot's own name";
  EXPECT_FALSE(plat::FileExists(Base(1, 1) + "-12.tcf"));
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text + "|" + b.caption);
  EXPECT_EQ(texts, (std::vector<std::string>{"C:\\OUT\\exists.RZFを上書きしてもいいですか|保存",
                                             "取込みに失敗しました。|確認"}));
}

// Action 1 with the CAD stand-in as main: slots 2 and 5 edited; then a totals run.
TEST_F(EntryActionsTest, TheCadProgramRunsOnTheChosenDrawings) {
  if (!std::filesystem::exists(plat::test::CadStandIn())) GTEST_SKIP() << "the CAD stand-in is not built";
  Varo5Program().cadNo = 0;
  Put("C:\\CAD\\CmdPanel.def", "cad panel\r\n");
  Put("C:\\CAD\\CadWindow.mnu", "cad menu\r\n");
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
  Put("C:\\ULDRA\\start\\zb2CadWindow.mnu", "our menu\r\n");
  Put("C:\\ULDRA\\start\\zb2CmdPanel.def", "our panel\r\n");
  ASSERT_EQ(0, symlink(plat::test::CadStandIn().c_str(), suite().host("C:\\CAD\\main").c_str()));
  setenv("ULDRA_CAD_CLOSE_MS", "200", 1);
  SaveDrawing(Drawing(1, 2, 2), 0x10, "二");
  SaveDrawing(Drawing(1, 2, 5), 0x10, "五");
  plat::test::ProgramOwner programs;
  Open();
  Action(1);
  driver_->On(IDD_TANPZUMENFILE, [](CDialog& dd) {
    File(dd).OnSlotButton(1, true);
    File(dd).OnSlotButton(4, true);
    PressButton(dd, IDOK);
  });
  ClickEntry(1);
  const std::string answer = Get("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(answer.find("argc=2\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("arg1=" + Drawing(1, 2, 2) + "\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("arg2=" + Drawing(1, 2, 5) + "\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("code=2\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("menu=our menu\r\n"), std::string::npos) << answer;
  EXPECT_EQ(GetCadModeV5(), 0);
  EXPECT_EQ(Get("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(LastText(), "集計する材料はありません。") << "the drawings count nothing";

  // A totals button on a drawing with 3 m of cable and two boxes: the stand-in reads its
  // mode and counts them, the view gets 1124 and the rows land in the entry's sheet,
  // priced from the master: 3 x 1,000 + 2 x 250.
  ASSERT_NO_FATAL_FAILURE(MakeCadPricedMaster());
  {
    qorv_rec::TestDrawing d(50);
    ASSERT_TRUE(d.ok());
    d.Figure(5, 1);
    for (int i = 0; i < 2; ++i) ASSERT_NE(d.Instance(40.0 * i, "001230000046,ﾎﾞｯｸｽ,,個"), nullptr);
    d.Line(0, 60, -30, 2, "001230000045,ｹｰﾌﾞﾙ,,m");
    int32_t status = 0;
    ASSERT_EQ(1, QorvSaveFileOfRZX(Drawing(1, 2, 5).c_str(), d.handle(), &status));
  }
  boxes_->Clear();
  driver_->On(IDD_TANPZUMENFILE, [](CDialog& dd) {
    File(dd).OnSlotButton(4, false);
    PressButton(dd, IDC_ZF_DENKI);
    PressButton(dd, IDCANCEL);
  });
  int offered = 0;
  driver_->On(126, [&](CDialog& dd) {
    offered = static_cast<CTanpShuukeiInsertDlg&>(dd).m_count;
    PressButton(dd, IDOK);
  });
  ClickEntry(1);
  const std::string totals = Get("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(totals.find("code=3\r\n"), std::string::npos) << totals;
  EXPECT_NE(totals.find("arg1=" + Drawing(1, 2, 5) + "\r\n"), std::string::npos) << totals;
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_EQ(offered, 2);
  auto sheet = std::make_unique<SheetBlock>();
  ASSERT_EQ(1, ReadSheet1(nullptr, Base(1, 2).c_str(), sheet.get()));
  double sum = 0;
  for (const SheetRow& r : sheet->rows) sum += r.kind == 1 ? r.amount : 0;
  EXPECT_DOUBLE_EQ(sum, 3500);
  EXPECT_DOUBLE_EQ(ReadEntryFile(1)[1].total, 3500);
  unsetenv("ULDRA_CAD_CLOSE_MS");
}

TEST_F(EntryActionsTest, CadResultsThatStop) {
  Varo5Program().cadNo = 0;
  Open();
  Action(1);
  auto edit = [](CDialog& dd) {
    File(dd).OnSlotButton(0, false);
    PressButton(dd, IDOK);
  };
  driver_->On(IDD_TANPZUMENFILE, edit);
  ClickEntry(0);   // no CmdPanel.def
  EXPECT_EQ(LastText(), "図面ｼｽﾃﾑがﾏｯﾁしていません。");
  EXPECT_EQ(LastCaption(), "図面編集");
  Put("C:\\CAD\\CmdPanel.def", "panel\r\n");
  Put("C:\\CAD\\CadWindow.mnu", "menu\r\n");
  Put(std::string(kStart) + "\\zb2CadWindow.mnu", "ours\r\n");
  Put(std::string(kStart) + "\\zb2CmdPanel.def", "ours\r\n");
  driver_->On(IDD_TANPZUMENFILE, edit);
  ClickEntry(0);   // no CAD program
  EXPECT_EQ(LastText(), "図面ｼｽﾃﾑがありません。");
  EXPECT_EQ(GetCadModeV5(), 0);
}

// A drawing taken into an entry and the dialog closed: the entry shows its drawing at once.
TEST_F(EntryActionsTest, TheEntryShowsADrawingImportedBeforeTheDialogWasClosed) {
  ASSERT_TRUE(plat::MakeDirs("C:\\OUT"));
  SaveDrawing("C:\\OUT\\plan.rzf", 0x0012, "外");
  Open();
  const int before = FileMarksOf(Base(1, 1)).drawings;   // as the screen shows them
  ASSERT_FALSE(plat::FileExists(Drawing(1, 1, 3)));
  driver_->OnFileDialog([](CFileDialog&) { return std::string("C:\\OUT\\plan.rzf"); });
  driver_->On(IDD_TANPZUMENFILE, [&](CDialog& dd) {
    File(dd).OnSlotButton(2, false);
    PressButton(dd, IDC_ZF_IMPORT);
    PressButton(dd, IDCANCEL);
  });
  Action(1);
  ClickEntry(0);
  ASSERT_TRUE(plat::FileExists(Drawing(1, 1, 3)));
  EXPECT_EQ(FileMarksOf(Base(1, 1)).drawings, before + 1);
}

// The view's 1124: the counted materials priced from the master go into the entry's sheet.
TEST_F(EntryActionsTest, TotalsIntoTheEntryThroughTheView) {
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
  ASSERT_NO_FATAL_FAILURE(MakeCadPricedMaster());
  ASSERT_EQ(1, WriteShuukeiFile("C:\\CAD\\", 3,
                                {{"001230000045", "ｹｰﾌﾞﾙ", "", "m", 3}, {"001230000046", "ﾎﾞｯｸｽ", "", "個", 2}}));
  Open();
  Varo5().currentEntry = 2;   // a click with action 0 would hand the entry to varo4
  driver_->On(126, [](CDialog& dd) {
    auto& d = static_cast<CTanpShuukeiInsertDlg&>(dd);
    EXPECT_EQ(d.m_count, 2);
    d.CheckRadioButton(3021, 3022, 3022);   // sale prices
    PressButton(d, IDOK);
  });
  ::SendMessage(view_->m_hWnd, WM_USER + 100, 0, 0);
  plat::PumpMessages(20);
  auto sheet = std::make_unique<SheetBlock>();
  ASSERT_EQ(1, ReadSheet1(nullptr, Base(1, 3).c_str(), sheet.get()));
  EXPECT_EQ(FieldText(sheet->rows[0].name), "ｹｰﾌﾞﾙ");
  EXPECT_DOUBLE_EQ(sheet->rows[0].amount, 3000) << "3 m at 1,000";
  EXPECT_DOUBLE_EQ(sheet->rows[1].amount, 500) << "2 at 250";
  EXPECT_DOUBLE_EQ(ReadEntryFile(1)[2].total, 3500);

  // Exactly 150 materials: told, and all 150 offered.
  std::vector<ShuukeiLine> many;
  for (int i = 0; i < 150; ++i) many.push_back({"0099900" + std::to_string(10000 + i), "品", "", "個", 1});
  ASSERT_EQ(1, WriteShuukeiFile("C:\\CAD\\", 3, many));
  boxes_->Clear();
  int offered = 0;
  driver_->On(126, [&](CDialog& dd) {
    offered = static_cast<CTanpShuukeiInsertDlg&>(dd).m_count;
    PressButton(dd, IDCANCEL);
  });
  ::SendMessage(view_->m_hWnd, WM_USER + 100, 0, 0);
  EXPECT_EQ(offered, 150);
  EXPECT_EQ(LastText(), "参照図面材料数が１５０を超えてしまいました。１５０以降を無視します。");
  EXPECT_DOUBLE_EQ(ReadEntryFile(1)[2].total, 3500) << "cancelled: nothing changes";
}

// Results 91 and 93: the mode, a click on another entry, the dialog's refusals, the move.
TEST_F(EntryActionsTest, DrawingsMovedAndCopiedToAnotherEntry) {
  Put(Drawing(1, 1, 2), "two");
  Put(Drawing(1, 2, 1), "taken");
  Open();
  Action(1);
  driver_->On(IDD_TANPZUMENFILE, [](CDialog& dd) {
    File(dd).OnSlotButton(0, true);
    File(dd).OnSlotButton(1, true);
    PressButton(dd, IDC_ZF_MOVE);
  });
  ClickEntry(0);
  ASSERT_EQ(screen_->m_mode, 23);
  EXPECT_EQ(screen_->m_pickedEntry, 0);
  EXPECT_EQ(TheTanpZumenRequest().paths[1], Drawing(1, 1, 2));

  // Refusals keep the dialog; cancel keeps the mode.
  boxes_->Clear();
  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    char caption[64] = {};
    d.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "図面ﾌｧｲﾙの移動先指定");
    PressButton(d, IDOK);
    plat::test::SetCheck(d, IDC_ZM_SLOT1, 1);
    PressButton(d, IDOK);
    plat::PumpMessages(20);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, Varo5ShotDir() + "/zumenmove.png"));
    PressButton(d, IDCANCEL);
  });
  ClickEntry(1);
  EXPECT_EQ(screen_->m_mode, 23);
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"移動/複写先が指定されていません。", "移動/複写枚数分の領域がありません。"}));

  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_ZM_SLOT1 + 3, 1);
    PressButton(d, IDOK);
  });
  ClickEntry(1);
  EXPECT_EQ(screen_->m_mode, 0);
  EXPECT_EQ(Get(Drawing(1, 2, 4)), "drawing");
  EXPECT_EQ(Get(Drawing(1, 2, 5)), "two");
  EXPECT_FALSE(plat::FileExists(Drawing(1, 1, 1)));
  EXPECT_FALSE(plat::FileExists(Drawing(1, 1, 2)));

  // A copy into an entry of another ledger.
  driver_->On(IDD_TANPZUMENFILE, [](CDialog& dd) {
    File(dd).OnSlotButton(0, false);
    PressButton(dd, IDC_ZF_COPY);
  });
  ClickEntry(2);
  ASSERT_EQ(screen_->m_mode, 24);
  ClickBook(1);
  ASSERT_EQ(Varo5().currentLedger, 1);
  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    char caption[64] = {};
    d.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "図面ﾌｧｲﾙの複写先指定");
    plat::test::SetCheck(d, IDC_ZM_SLOT1 + 1, 1);
    PressButton(d, IDOK);
  });
  ClickEntry(0);
  EXPECT_EQ(screen_->m_mode, 0);
  EXPECT_EQ(Get(Drawing(2, 1, 2)), "drawing");
  EXPECT_TRUE(plat::FileExists(Drawing(1, 3, 1)));
}

// A copy that fails during a move: no source whose copy failed is removed.
// A drawing copied to another entry of the ledger: once the copy is done, the entry it
// came from is drawn again, no longer as the opened book of a pending copy.
TEST_F(EntryActionsTest, TheSourceOfADoneCopyIsDrawnAgain) {
  Open();
  Action(1);
  driver_->On(IDD_TANPZUMENFILE, [](CDialog& dd) {
    File(dd).OnSlotButton(0, false);
    PressButton(dd, IDC_ZF_COPY);
  });
  ClickEntry(0);
  ASSERT_EQ(screen_->m_mode, 24);
  const HWND source = screen_->m_entries[0].m_hWnd;
  plat::PumpMessages(30);
  ::ValidateRect(source, nullptr);
  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_ZM_SLOT1 + 1, 1);
    PressButton(d, IDOK);
  });
  ::SendMessage(screen_->m_entries[1].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ASSERT_EQ(screen_->m_mode, 0);
  ASSERT_TRUE(plat::FileExists(Drawing(1, 2, 2)));
  EXPECT_TRUE(::GetUpdateRect(source, nullptr, FALSE)) << "still drawn opened";
}

TEST_F(EntryActionsTest, AFailedCopyOfAMoveKeepsItsSource) {
  Put(Drawing(1, 1, 2), "two");
  const std::string sources[ZUMEN_SLOTS] = {Drawing(1, 1, 1), Drawing(1, 1, 2)};
  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_ZM_SLOT1 + 5, 1);
    PressButton(d, IDOK);
  });
  {
    // The second copy's temporary file cannot be made.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 2);
    ZumenIdouFukusha(sources, Base(1, 2).c_str(), 91);
  }
  EXPECT_EQ(Get(Drawing(1, 2, 6)), "drawing");
  EXPECT_FALSE(plat::FileExists(Drawing(1, 1, 1)));
  EXPECT_EQ(Get(Drawing(1, 1, 2)), "two") << "its copy failed: kept";
  EXPECT_EQ(LastText(), "移動/複写に失敗しました。");
  EXPECT_EQ(LastCaption(), "ｴﾗｰ");
}

TEST_F(EntryActionsTest, Documents) {
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\praskoveld\\praskoveld"));
  Open();
  Action(2);
  ClickEntry(0);
  auto rec = plat::test::WaitForChildRecord(record);
  unsetenv("ULDRA_CHILD_RECORD");
  EXPECT_EQ(rec["argc"], "1");
  EXPECT_EQ(rec["argv1"], plat::SjisToUtf8("3/" + Base(1, 1) + ".WVZ"));

  Action(5);   // ﾜｰﾄﾞ削除
  ClickEntry(0);
  EXPECT_FALSE(plat::FileExists(Base(1, 1) + ".DOC"));
  EXPECT_TRUE(boxes_->boxes().empty());
  ClickEntry(0);
  EXPECT_EQ(LastText(), "該当するﾌｧｲﾙはありません。");
  Action(4);   // 資料削除
  ClickEntry(1);
  EXPECT_FALSE(plat::FileExists(Base(1, 2) + ".WVZ"));
  EXPECT_TRUE(plat::FileExists(Base(1, 2) + ".DOC"));

  // ﾜｰﾄﾞﾊﾟｯﾄﾞ on a document the word processor cannot take: the folder asked for once.
  boxes_->Clear();
  driver_->On(IDD_FOLDERREF, [](CDialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FR_FOLDERS));
    plat::test::SelectItem(d, IDC_FR_FOLDERS, list->FindStringExact(-1, "ULDRA"));
    plat::PumpMessages(20);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, Varo5ShotDir() + "/135-folderref.png"));
    PressButton(d, IDOK);
  });
  Action(3);
  ClickEntry(0);
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"WORDPADのパスを設定して下さい。", "WORDPADが起動できませんでした。"}));
  char folder[64] = {};
  GetDocpathIni(folder, 0);
  EXPECT_STREQ(folder, "\\ULDRA\\") << "chosen from the root of the current drive";
}

// A document not made yet: ﾜｰﾄﾞﾊﾟｯﾄﾞ hands it to the word processor, which makes it, and
// 資料 to the conditions-document editor; the entry's marks follow as soon as the file is
// there. An editor that cannot open anything is told in a box.
TEST_F(EntryActionsTest, NewDocumentsAndTheirMarks) {
  namespace fs = std::filesystem;
  // Both programs make the document they are given (DOC_HOST), after a while and whole, or fail.
  const std::string script =
      "#!/bin/sh\n[ -n \"$DOC_FAIL\" ] && exit 3\nsleep 0.3\nprintf doc > \"$DOC_HOST.new\" && mv \"$DOC_HOST.new\" \"$DOC_HOST\"\n";
  for (const char* program : {"C:\\ULDRA\\wp\\wordproc", "C:\\ULDRA\\praskoveld\\praskoveld"}) {
    Put(program, script);
    fs::permissions(Host(program), fs::perms::owner_all, fs::perm_options::add);
  }
  ASSERT_EQ(SetDocpathIni("C:\\ULDRA\\wp\\"), 1);
  for (const char* ext : {".DOC", ".WVZ"}) fs::remove(Host(Base(1, 1) + ext));
  Open();
  ASSERT_EQ(FileMarksOf(Base(1, 1)).doc, 0);
  ASSERT_EQ(FileMarksOf(Base(1, 1)).wvz, 0);
  const auto waitFor = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) plat::PumpMessages(20);
    return done();
  };

  setenv("DOC_HOST", Host(Base(1, 1) + ".DOC").c_str(), 1);
  Action(3);
  ClickEntry(0);
  EXPECT_TRUE(waitFor([&] { return FileMarksOf(Base(1, 1)).doc == 1; }));
  EXPECT_EQ(Get(Base(1, 1) + ".DOC"), "doc");

  setenv("DOC_HOST", Host(Base(1, 1) + ".WVZ").c_str(), 1);
  Action(2);
  ClickEntry(0);
  EXPECT_TRUE(waitFor([&] { return FileMarksOf(Base(1, 1)).wvz == 1; }));
  EXPECT_TRUE(boxes_->boxes().empty()) << LastText();

  // Nothing to open a document with: said, and no mark.
  fs::remove(Host(Base(1, 1) + ".WVZ"));
  ++Varo5().filesGeneration;
  setenv("DOC_FAIL", "1", 1);
  ClickEntry(0);
  EXPECT_TRUE(waitFor([&] { return !boxes_->boxes().empty(); }));
  unsetenv("DOC_FAIL");
  unsetenv("DOC_HOST");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "資料を開けませんでした。\nﾜｰﾌﾟﾛか文書を開くﾌﾟﾛｸﾞﾗﾑをｲﾝｽﾄｰﾙして下さい。");
  EXPECT_EQ(LastCaption(), "資料");
  EXPECT_EQ(FileMarksOf(Base(1, 1)).wvz, 0);

  // The same for the word processor: said, and no mark.
  fs::remove(Host(Base(1, 1) + ".DOC"));
  ++Varo5().filesGeneration;
  boxes_->Clear();
  setenv("DOC_FAIL", "1", 1);
  Action(3);
  ClickEntry(0);
  EXPECT_TRUE(waitFor([&] { return !boxes_->boxes().empty(); }));
  unsetenv("DOC_FAIL");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "WORDPADが起動できませんでした。");
  EXPECT_EQ(LastCaption(), "ｴﾗｰ");
  EXPECT_EQ(FileMarksOf(Base(1, 1)).doc, 0);
}

// 総合見積書/請求書 of dialog 118: dialog 114 picks entries of the estimate ledgers.
TEST_F(EntryActionsTest, CombinedEntryThroughDialog114) {
  // A gap in ledger 1: entry 2 gone, so line 2 is entry 3.
  auto a = ReadEntryFile(1);
  a[1] = TanpEntryRecord{};
  WriteEntryFile(1, a);
  Open();
  ClickBook(0);
  ASSERT_EQ(Varo5().currentLedger, 0);
  const std::string before = Get(std::string(kData) + "ta001");
  driver_->On(IDD_TANPMITUNEW, [](CDialog& d) {
    plat::test::SetCheck(d, 168, 1);
    plat::test::PressButton(d, IDOK);
  });
  std::vector<std::string> ledgers;
  driver_->On(IDD_TANPSOUGOUSEL, [&](CDialog& dd) {
    auto* list = static_cast<CListBox*>(dd.GetDlgItem(IDC_TS_LEDGERS));
    char t[64];
    for (int i = 0; i < list->GetCount(); ++i) {
      list->GetText(i, t);
      ledgers.push_back(t);
    }
    PressButton(dd, IDOK);   // nothing picked: refused
    PressButton(dd, IDC_TS_DROP);
    PressButton(dd, IDCANCEL);
  });
  ::SendMessage(screen_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_V5_NEWENTRY, BN_CLICKED), (LPARAM)screen_->m_newEntry.m_hWnd);
  plat::PumpMessages(20);
  EXPECT_EQ(ledgers, (std::vector<std::string>{"本館", "別館"})) << "the invoice ledger is not listed";
  EXPECT_EQ(Get(std::string(kData) + "ta001"), before) << "cancelled: nothing written";
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"作成する見積/請求書が選択されていません。", "削除する見積/請求が選択されていません。"}));

  driver_->On(IDD_TANPMITUNEW, [](CDialog& d) {
    plat::test::SetCheck(d, 168, 1);
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_TANPSOUGOUSEL, [&](CDialog& dd) {
    auto& d = static_cast<CTanpSougouSelDlg&>(dd);
    plat::test::SelectItem(d, IDC_TS_LEDGERS, 0);
    plat::test::SelectItem(d, IDC_TS_ENTRIES, 1);   // line 2: entry 3 (3,000)
    PressButton(d, IDC_TS_ADD);
    plat::test::SelectItem(d, IDC_TS_ENTRIES, 0);   // entry 1 (1,000)
    PressButton(d, IDC_TS_ADD);
    plat::test::SelectItem(d, IDC_TS_ENTRIES, 1);   // entry 3 again
    PressButton(d, IDC_TS_ADD);
    plat::test::SelectItem(d, IDC_TS_LEDGERS, 1);
    plat::test::SelectItem(d, IDC_TS_ENTRIES, 0);   // 別館's entry 1 (1,000)
    PressButton(d, IDC_TS_ADD);
    plat::test::SelectItem(d, IDC_TS_PICKED, 1);     // drop the second pick
    PressButton(d, IDC_TS_DROP);
    plat::PumpMessages(20);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, Varo5ShotDir() + "/114-sougousel.png"));
    PressButton(d, IDOK);
  });
  ::SendMessage(screen_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_V5_NEWENTRY, BN_CLICKED), (LPARAM)screen_->m_newEntry.m_hWnd);
  plat::PumpMessages(20);
  const TanpEntryRecord e = ReadEntryFile(1)[0];
  EXPECT_EQ(e.kind, 4);
  EXPECT_DOUBLE_EQ(e.total, 3000 + 3000 + 1000);
  EXPECT_EQ(FieldText(e.kouji), "三");
  auto sheet = std::make_unique<SheetBlock>();
  ASSERT_EQ(1, ReadSheet1(nullptr, (std::string(kData) + FieldText(e.stem)).c_str(), sheet.get()));
  EXPECT_EQ(FieldText(sheet->rows[0].name), "三");
  EXPECT_EQ(FieldText(sheet->rows[1].name), "三");
  EXPECT_EQ(FieldText(sheet->rows[2].name), "別");
  EXPECT_EQ(sheet->rows[3].kind, 0);
  plat::PumpMessages(20);
  EXPECT_TRUE(plat::test::SaveWindowPng(frameHwnd_, Varo5ShotDir() + "/combined-entry.png"));
}
}  // namespace

namespace {
// The picked block holds 100 entries: the 101st pick is refused.
TEST_F(EntryActionsTest, Dialog114TakesAtMostAHundredPicks) {
  size_t picked = 0;
  driver_->On(IDD_TANPSOUGOUSEL, [&](CDialog& dd) {
    auto& d = static_cast<CTanpSougouSelDlg&>(dd);
    plat::test::SelectItem(d, IDC_TS_LEDGERS, 0);
    plat::test::SelectItem(d, IDC_TS_ENTRIES, 0);
    for (int i = 0; i < 101; ++i) PressButton(d, IDC_TS_ADD);
    picked = d.m_picked.size();
    PressButton(d, IDCANCEL);
  });
  CTanpSougouSelDlg dlg;
  dlg.m_kind = 2;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(picked, 100u);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "これ以上設定できません。");
  EXPECT_EQ(LastCaption(), "見積/請求の追加ｴﾗｰ");
}
}  // namespace

namespace {
const char kPeerVar[] = "VARO5_ACTIONS_PEER";

// The other VARO5, started as this test program again: its screen freshly loaded on the
// first ledger, one change, and files its user made in a new entry.
struct ActionsPeer : ::testing::Environment {
  void SetUp() override {
    if (!std::getenv(kPeerVar)) return;
    plat::MessageBoxScript boxes;
    const std::string what = StartPeerRole(kPeerVar, 0);
    const auto newEntry = [](const char* kouji) {
      NewEntryPlan plan;
      EntryTexts t;
      t.kouji = kouji;
      return PlanNewEntry(&plan) == 1 && StoreNewEntry(plan, t) == 1;
    };
    bool done = false;
    if (what == "entry on top") {
      done = newEntry("上");
    } else if (what == "entry deleted") {
      done = DeleteEntry(1) == 1;
    } else if (what == "entry replaced") {
      // 二 goes; the new entry takes its id and so its stem ta001002.
      done = DeleteEntry(1) == 1 && newEntry("新");
    } else if (what == "ledger replaced") {
      // The ledger goes; the new one takes its id and file, its entries ta001001, ta001002.
      done = DeleteLedger(0) == 1 && NewLedger(2, "新台帳", 0) == 1 && newEntry("新一") && newEntry("新二");
    }
    // What the other user made in the new entry under the old stem.
    if (what == "entry replaced" || what == "ledger replaced") {
      const std::string base = std::string("C:\\ULDRA\\DATA\\単票\\ta001002");
      for (const char* ext : {"-1.rzf", ".WVZ", ".DOC"}) done = done && plat::WriteWholeFile(base + ext, "新");
    }
    std::_Exit(done && boxes.boxes().empty() ? 0 : 3);
  }
};
::testing::Environment* const g_actionsPeer = ::testing::AddGlobalTestEnvironment(new ActionsPeer);

// The user's screen was loaded before another VARO5 changed the ledger; the user then
// clicks the entry at place 1 (二, ta001002) with an entry action, or moves drawings
// between it and the entry at place 0. The action reaches that entry's files wherever it
// lies now, or none when it went (a new entry under its stem is another's), with a box.
TEST_F(EntryActionsTest, FileActionsReachOnlyTheEntryTheScreenShowed) {
  enum Road { kDocDelete, kWordDelete, kDocOpen, kCad, kMoveInto, kMoveOut };
  const char* const roads[] = {"資料削除", "ﾜｰﾄﾞ削除", "資料", "CAD", "drawings into 二", "drawings out of 二"};
  const char* const peers[] = {"entry on top", "entry deleted", "entry replaced", "ledger replaced"};
  const std::string one = Base(1, 1), two = Base(1, 2);
  for (const std::string peer : peers) {
    for (int road = kDocDelete; road <= kMoveOut; ++road) {
      SCOPED_TRACE(peer + ", then " + roads[road]);
      TearDown();
      SetUp();
      const std::string record = Host("C:\\record.txt");
      setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
      plat::test::InstallChildProgram(Host("C:\\ULDRA\\praskoveld\\praskoveld"));
      Open();
      if (road == kMoveInto || road == kMoveOut) {
        // The drawings are picked before the other program's change.
        Action(1);
        driver_->On(IDD_TANPZUMENFILE, [](CDialog& dd) {
          File(dd).OnSlotButton(0, false);
          PressButton(dd, IDC_ZF_MOVE);
        });
        ClickEntry(road == kMoveInto ? 0 : 1);
        ASSERT_EQ(screen_->m_mode, 23);
      }
      {
        plat::test::ProgramOwner owner;
        const int pid = owner.StartSelf({std::string(kPeerVar) + "=" + peer});
        ASSERT_GT(pid, 0);
        const int status = owner.WaitForExit(pid, 300000);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      }
      const bool gone = peer != "entry on top";
      const auto files = [&](const std::string& base) {
        std::string s;
        for (const char* ext : {"-1.rzf", "-4.rzf", ".WVZ", ".DOC"})
          s += std::string(ext) + "=" + (Has(base + ext) ? Get(base + ext) : "-") + " ";
        return s;
      };
      const std::string oneBefore = files(one), twoBefore = files(two);
      bool cadOpened = false;
      std::string cadKouji;
      switch (road) {
        case kDocDelete: Action(4); ClickEntry(1); break;
        case kWordDelete: Action(5); ClickEntry(1); break;
        case kDocOpen: Action(2); ClickEntry(1); break;
        case kCad:
          Action(1);
          driver_->On(IDD_TANPZUMENFILE, [&](CDialog& d) {
            cadOpened = true;
            char text[64] = {};
            d.GetDlgItemText(IDC_ZF_REMARKS, text, sizeof text);
            cadKouji = text;
            PressButton(d, IDCANCEL);
          });
          ClickEntry(1);
          break;
        case kMoveInto: case kMoveOut:
          driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
            plat::test::SetCheck(d, IDC_ZM_SLOT1 + 3, 1);
            PressButton(d, IDOK);
          });
          ClickEntry(road == kMoveInto ? 1 : 0);
          break;
      }
      bool refused = false;
      for (const auto& b : boxes_->boxes()) refused = refused || b.text.find("他で移動または削除されています") != std::string::npos;
      if (gone) {
        EXPECT_TRUE(refused) << LastText();
        EXPECT_EQ(files(one), oneBefore);
        EXPECT_EQ(files(two), twoBefore) << "the files of what the other program left";
        EXPECT_FALSE(cadOpened);
        EXPECT_EQ(screen_->m_mode, 0);
        unsetenv("ULDRA_CHILD_RECORD");
        continue;
      }
      EXPECT_FALSE(refused) << LastText();
      switch (road) {
        case kDocDelete: EXPECT_FALSE(Has(two + ".WVZ")); EXPECT_TRUE(Has(two + ".DOC")); break;
        case kWordDelete: EXPECT_FALSE(Has(two + ".DOC")); EXPECT_TRUE(Has(two + ".WVZ")); break;
        case kDocOpen: {
          auto rec = plat::test::WaitForChildRecord(record);
          EXPECT_EQ(rec["argv1"], plat::SjisToUtf8("3/" + two + ".WVZ"));
          break;
        }
        case kCad:
          EXPECT_TRUE(cadOpened);
          EXPECT_EQ(cadKouji, "二");
          break;
        case kMoveInto:
          EXPECT_EQ(Get(two + "-4.rzf"), "drawing");
          EXPECT_FALSE(Has(one + "-1.rzf"));
          break;
        case kMoveOut:
          EXPECT_EQ(Get(one + "-4.rzf"), "drawing");
          EXPECT_FALSE(Has(two + "-1.rzf"));
          break;
      }
      EXPECT_TRUE(Has(one + ".WVZ") && Has(one + ".DOC")) << "一 keeps its documents";
      unsetenv("ULDRA_CHILD_RECORD");
    }
  }
}
}  // namespace
