// An estimate's drawings: the drawing-file dialog (slot clicks, paper, new drawings from
// templates, delete, move and copy requests, export and import), the dialog that receives
// moved or copied drawings, the ledger's CAD session with the CAD stand-in, and the
// recovery of a drawing the CAD program lost in a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "cabinetfixture.h"
#include "cadlink/cadtemplates.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/testing/picture.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/gmem.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/profile.h"
#include "plat/registry.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "varo3ini.h"
#include "zumendlgs.h"

namespace {
using plat::test::DialogDriver;
using plat::test::PressButton;

constexpr const char* kBase = "C:\\ULDRA\\DATA\\見積\\M0001";

std::string Item(CDialog& d, int id) {
  char buf[200] = {};
  d.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

void SaveDrawing(const std::string& path, int paperCode, const char* title) {
  auto h = std::make_unique<QorvDbHandle>();
  ASSERT_TRUE(QorvCreateDB(h.get()));
  QorvDbInfo* info = QorvGetDbInfoPtr(0, h.get());
  // 0x8012 does not fit a signed 16-bit value and becomes -32750 here. The bits are unchanged, and
  // the dialog must still see the top bit, which marks 縦 paper.
  info->paperCode = (int16_t)paperCode;
  info->paperWidth = 420, info->paperHeight = 297, info->scale = 1;
  // text1[3] is what the dialog shows as the title and text8[4] what it shows as the author;
  // HeaderTitle reads the first one back.
  std::strcpy(info->text1[3], title);
  std::strcpy(info->text8[4], "作成者");
  for (int i = 0; i < 4; ++i) {   // a frame and a diagonal, for the preview
    QorvElement l{};
    qorv_rec::SetKind(l, QORV_LINE);
    qorv_rec::SetI16(l, QE_COLOR, 1);
    const double x[5] = {-150, 150, 150, -150, -150}, y[5] = {-100, -100, 100, 100, -100};
    qorv_rec::SetF64(l, QE_X1, x[i]);
    qorv_rec::SetF64(l, QE_Y1, y[i]);
    qorv_rec::SetF64(l, QE_X2, i == 3 ? 150 : x[i + 1]);
    qorv_rec::SetF64(l, QE_Y2, i == 3 ? 100 : y[i + 1]);
    QorvAppendElement(&l, h.get());
  }
  int32_t status = 0;
  ASSERT_EQ(1, QorvSaveFileOfRZX(path.c_str(), h.get(), &status));
  QorvDeleteDB(h.get());
}

// Loads just the drawing's header. A file that is missing or fails to load gives "(unread)", so it
// cannot be mistaken for a drawing whose title is empty.
std::string HeaderTitle(const std::string& path) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  int32_t status = 0;
  std::string title = "(unread)";
  auto info = std::make_unique<QorvDbInfo>();
  if (QorvLoadInfoOfRZX(path.c_str(), &h, &status) == 1 && QorvGetDBInfo(info.get(), &h)) title = info->text1[3];
  QorvDeleteDB(&h);
  return title;
}

// Starts each test with two drawings under kBase: -2 on 0x8012 paper titled 二階 and -5 on 0x0010
// paper titled 五階. The other slots have no file, so a click on one of them is a click on a new
// drawing.
class ZumenTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    SetVaro3IniFolder(kStart);
    const std::string ini = IniFilePath();
    WritePrivateProfileString("SYSTEM", "VESKO_VER", "1", ini.c_str());
    for (const char* k : {"種別電気", "種別水道", "種別設備"}) WritePrivateProfileString("SYSTEM", k, "1", ini.c_str());
    SetVeskoIni("C:\\CAD\\", 1);
    SaveDrawing(std::string(kBase) + "-2.tcf", 0x8012, "二階");
    SaveDrawing(std::string(kBase) + "-5.tcf", 0x0010, "五階");
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    driver_ = std::make_unique<DialogDriver>();
  }
  void TearDown() override {
    driver_.reset();
    boxes_.reset();
    CabinetFixture::TearDown();
  }
  // Runs the file dialog on kBase with the action; its result and the dialog after it.
  int RunFile(std::function<void(CZumenFileDlg&)> action) {
    // The handler gets a plain CDialog; the cast holds as long as IDD_ZUMENFILE is opened only as
    // a CZumenFileDlg. The action is copied into the handler, but what it captures by reference
    // must live until DoModal returns.
    driver_->On(IDD_ZUMENFILE, [action](CDialog& d) { action(static_cast<CZumenFileDlg&>(d)); });
    // Kept in a member so that m_result, m_paths and m_slots can still be read after the dialog
    // has closed. The next RunFile destroys this dialog, so read them before calling it again.
    dlg_ = std::make_unique<CZumenFileDlg>();
    dlg_->m_base = kBase;
    dlg_->m_title = "工事(件名)";
    dlg_->m_cadFolder = "C:\\CAD\\";
    return (int)dlg_->DoModal();
  }
  std::string Path(int slot) { return ZumenPath(kBase, slot); }

  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::unique_ptr<DialogDriver> driver_;
  std::unique_ptr<CZumenFileDlg> dlg_;
};

TEST(ZumenPaper, HeaderValuesAndTemplateNames) {
  // The expected codes fit 14 for B paper, plus 7 for 縦, plus the last hex digit and 1. For 0x8025
  // that is 14 + 7 + 5 + 1 = 27, and for 16, which is 0x10, it is 0 + 0 + 0 + 1 = 1. A last digit
  // of 6, as in 22 or 0x8016, and a series digit other than 1 or 2, as in 0 or 0x0030, give 0.
  struct Case {
    int value, code;
  } codes[] = {{16, 1}, {21, 6}, {22, 0}, {0x8010, 8}, {0x8012, 10}, {0x8015, 13}, {32, 15},
               {37, 20}, {0x8020, 22}, {0x8025, 27}, {0x8016, 0}, {0, 0}, {0x0030, 0}};
  for (const Case& c : codes) EXPECT_EQ(ZumenPaperCode(c.value), c.code) << c.value;
  // The size argument is one more than the number in the name, because 0 is kept for unset: 4
  // gives A縦3 and 7 gives B横6.
  EXPECT_EQ(ZumenTemplatePath(1, 2, 4, "tcf"), ".\\template\\A縦3.tcf");
  EXPECT_EQ(ZumenTemplatePath(2, 1, 7, "rzf"), ".\\template\\B横6.rzf");
  EXPECT_EQ(ZumenTemplatePath(0, 0, 0, "tcf"), ".\\template\\A横0.tcf") << "unset paper is A 横 0";
}

TEST_F(ZumenTest, ClicksSelectAndShowTheSlot) {
  const int r = RunFile([&](CZumenFileDlg& d) {
    EXPECT_EQ(Item(d, IDC_ZF_TITLE), "工事(件名)");
    // Ctrl-clicks add to the selection, a plain click keeps only its slot.
    d.OnSlotButton(1, true);
    d.OnSlotButton(4, true);
    d.OnSlotButton(6, true);
    // Each selected flag is 0 or 1, so the sum counts the selected slots.
    EXPECT_EQ(d.m_slots[1].selected + d.m_slots[4].selected + d.m_slots[6].selected, 3);
    d.OnSlotButton(8, false);
    int count = 0;
    for (const ZumenSlot& s : d.m_slots) count += s.selected;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(d.m_slots[8].selected, 1);
    // Clicking the only selection again leaves none: no preview, paper disabled.
    d.OnSlotButton(8, false);
    EXPECT_EQ(d.m_previewPath, "");
    EXPECT_FALSE(d.GetDlgItem(IDC_ZF_A)->IsWindowEnabled());
    EXPECT_EQ(Item(d, IDC_ZF_TITLE), "");
    // The drawing with paper value 0x8012: A, 縦, ２, its texts, controls disabled.
    d.OnSlotButton(1, false);
    EXPECT_EQ(d.m_previewPath, Path(2));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ZF_A));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ZF_TATE));
    // The size buttons are reached as IDC_ZF_SIZE0 plus the paper number, so their ids have to
    // stay consecutive. The last digit of 0x8012 is 2, hence the third button.
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ZF_SIZE0 + 2));
    EXPECT_EQ(Item(d, IDC_ZF_TITLE), "二階");
    EXPECT_EQ(Item(d, IDC_ZF_AUTHOR), "作成者");
    // The paper controls choose the template of a new drawing. A drawing that exists already has
    // its paper, so they are disabled for it and enabled again below for a slot without a file.
    EXPECT_FALSE(d.GetDlgItem(IDC_ZF_TATE)->IsWindowEnabled());
    // A new slot: the default paper A 横 ０, the dialog's title, enabled.
    d.OnSlotButton(2, false);
    EXPECT_EQ(d.m_newSlot, 2);
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ZF_A));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ZF_YOKO));
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ZF_SIZE0));
    EXPECT_EQ(Item(d, IDC_ZF_TITLE), "工事(件名)");
    EXPECT_EQ(Item(d, IDC_ZF_AUTHOR), "");
    EXPECT_TRUE(d.GetDlgItem(IDC_ZF_TATE)->IsWindowEnabled());
    // Button 2 is IDCANCEL and ends the modal dialog; button 1, used in other tests, is IDOK.
    PressButton(d, 2);
  });
  EXPECT_EQ(r, IDCANCEL);
}

TEST_F(ZumenTest, EditMakesNewDrawingsFromTheirTemplate) {
  // The dialog names its templates relative to .\template, which resolves to this folder in the
  // fixture; the removal of A横0.tcf below depends on the same folder.
  ASSERT_EQ(56, WriteCadTemplates("C:\\ULDRA\\start\\template\\"));
  const int r = RunFile([&](CZumenFileDlg& d) {
    // OK with an empty selection shows a message and leaves the dialog open, so the clicks that
    // follow still work on the same dialog.
    PressButton(d, 1);   // nothing selected
    // Index 4 has a drawing and index 2 has none. The new slot is clicked last, so the paper
    // buttons and the title typed below apply to it.
    d.OnSlotButton(4, false);
    d.OnSlotButton(2, true);
    PressButton(d, IDC_ZF_B);
    PressButton(d, IDC_ZF_TATE);
    PressButton(d, IDC_ZF_SIZE0 + 3);
    d.SetDlgItemText(IDC_ZF_TITLE, "三階");
    PressButton(d, 1);
  });
  ASSERT_EQ(r, IDOK);
  ASSERT_GE(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "編集する図面ﾌｧｲﾙの指定がありません。");
  EXPECT_EQ(dlg_->m_result, 0);
  ASSERT_TRUE(plat::FileExists(Path(3)));
  EXPECT_EQ(HeaderTitle(Path(3)), "三階");
  std::string made, tmpl;
  plat::ReadWholeFile(Path(3), made);
  // The three choices are packed into one number: series 2 for B, orientation 2 for 縦, and size 4
  // for paper 3, so 200 + 20 + 4 = 224.
  EXPECT_EQ(dlg_->m_slots[2].series * 100 + dlg_->m_slots[2].orientation * 10 + dlg_->m_slots[2].size, 224)
      << "B縦3 was chosen";
  // m_paths holds one entry per slot. Entry i names the file numbered i + 1 when that slot was
  // chosen and is empty otherwise, so 2 and 4 stand for the files -3 and -5.
  for (int i = 0; i < 25; ++i)
    EXPECT_EQ(dlg_->m_paths[i], i == 2 || i == 4 ? Path(i + 1) : "") << i;

  // A missing template names itself and leaves the slot without a drawing.
  DeleteFile(Path(3).c_str());
  // A new slot whose paper is left alone takes the default A横0, so removing this one template is
  // enough to make the next OK fail for it.
  DeleteFile("C:\\ULDRA\\start\\template\\A横0.tcf");
  boxes_->Clear();
  // The missing template does not stop the dialog: it still ends with IDOK and returns the
  // existing drawing -2, while the entry of the failed slot stays empty.
  EXPECT_EQ(IDOK, RunFile([&](CZumenFileDlg& d) {
              d.OnSlotButton(2, false);
              d.OnSlotButton(1, true);
              PressButton(d, 1);
            }));
  ASSERT_GE(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, ".\\template\\A横0.tcf");
  EXPECT_EQ(boxes_->boxes()[0].caption, "deb");
  EXPECT_FALSE(plat::FileExists(Path(3)));
  EXPECT_EQ(dlg_->m_paths[2], "");
  EXPECT_EQ(dlg_->m_paths[1], Path(2));
}

// The TIFF data of the only picture of an RZX drawing; empty when there is none.
std::vector<uint8_t> PictureTiff(const std::string& path) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  int32_t status = 0;
  std::vector<uint8_t> out;
  // A load that fails gives an empty vector too, so a caller has to compare with the bytes it
  // expects rather than test for emptiness.
  if (QorvLoadFileOfRZX(path.c_str(), &h, &status) == 1) out = qorv_rec::FirstPictureTiff(&h);
  QorvDeleteDB(&h);
  return out;
}

// A template that is a scanned sheet of 16,000 x 190,000 pixels held in 348 bytes: OK makes
// the new drawing and writes its header texts in well under a second, the sheet as it was.
TEST_F(ZumenTest, ANewDrawingFromAScannedSheetTemplateKeepsTheSheetAsItWas) {
  ASSERT_EQ(56, WriteCadTemplates("C:\\ULDRA\\start\\template\\"));
  // The sheet has about 3 billion pixels, some 380 MB even at one bit per pixel. The time limit
  // and the byte comparison below therefore fail if making the drawing unpacks the picture or
  // encodes it again.
  const std::vector<uint8_t> tiff = qorv_rec::LargestEmptySheetTiff();
  ASSERT_EQ(tiff.size(), 348u);
  {
    QorvDbHandle h{};
    ASSERT_TRUE(QorvCreateDB(&h));
    QorvElement e = qorv_rec::PictureOverTiff(tiff.data(), tiff.size());
    QorvAppendElement(&e, &h);
    int32_t status = 0;
    // Overwrites one of the templates written above, so it has to come after WriteCadTemplates.
    // The buttons pressed later must choose B縦3, or another template would be measured.
    ASSERT_EQ(1, QorvSaveFileOfRZX("C:\\ULDRA\\start\\template\\B縦3.tcf", &h, &status));
    QorvDeleteDB(&h);
  }
  DWORD took = 0;
  const int r = RunFile([&](CZumenFileDlg& d) {
    d.OnSlotButton(2, false);
    PressButton(d, IDC_ZF_B);
    PressButton(d, IDC_ZF_TATE);
    PressButton(d, IDC_ZF_SIZE0 + 3);
    d.SetDlgItemText(IDC_ZF_TITLE, "三階");
    // Only the OK press is timed, since the template is copied and the header written there. The
    // unsigned subtraction stays right even if the tick count wraps around.
    const DWORD start = GetTickCount();
    PressButton(d, 1);
    took = GetTickCount() - start;
  });
  ASSERT_EQ(r, IDOK);
  EXPECT_LT(took, 1000u);
  EXPECT_EQ(HeaderTitle(Path(3)), "三階");
  EXPECT_EQ(PictureTiff(Path(3)), tiff);
}

TEST_F(ZumenTest, MoveAndCopyRequestsAndDelete) {
  // The code is 91, plus 2 for a copy, plus 1 when IDC_ZF_OTHER is checked: a copy with the box
  // checked gives 91 + 2 + 1 = 94.
  struct Case {
    int button, other, code;
  } cases[] = {{IDC_ZF_MOVE, 0, 91}, {IDC_ZF_MOVE, 1, 92}, {IDC_ZF_COPY, 0, 93}, {IDC_ZF_COPY, 1, 94}};
  // The dialog only reports the request in m_result and moves nothing itself, so -2 and -5 are
  // still there for each round and for the deletion below.
  for (const Case& c : cases) {
    EXPECT_EQ(IDOK, RunFile([&](CZumenFileDlg& d) {
                d.OnSlotButton(1, false);
                // An empty slot in the selection does not block the request as long as another
                // selected slot has a drawing.
                d.OnSlotButton(3, true);   // no drawing there
                plat::test::SetCheck(d, IDC_ZF_OTHER, c.other);
                PressButton(d, c.button);
              }));
    EXPECT_EQ(dlg_->m_result, c.code);
  }
  // Nothing that exists selected: refused with the operation's text.
  RunFile([&](CZumenFileDlg& d) {
    d.OnSlotButton(3, false);
    PressButton(d, IDC_ZF_MOVE);
    PressButton(d, IDC_ZF_COPY);
    PressButton(d, IDC_ZF_DELETE);
    // Delete asks with the number of existing drawings; No keeps them.
    d.OnSlotButton(1, false);
    d.OnSlotButton(4, true);
    // The answer has to be set before the press, because the question opens and closes inside
    // PressButton.
    boxes_->Answer(IDNO);
    PressButton(d, IDC_ZF_DELETE);
    EXPECT_TRUE(plat::FileExists(Path(2)));
    boxes_->Answer(IDYES);
    PressButton(d, IDC_ZF_DELETE);
    EXPECT_FALSE(plat::FileExists(Path(2)));
    EXPECT_FALSE(plat::FileExists(Path(5)));
    PressButton(d, 2);
  });
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text);
  // The last question appears twice, first answered No and then Yes. Its 2 counts the files -2 and
  // -5.
  EXPECT_EQ(texts, (std::vector<std::string>{"移動する図面ﾌｧｲﾙはありません。", "複写する図面ﾌｧｲﾙはありません。",
                                             "削除する図面ﾌｧｲﾙはありません。", "2枚の図面ﾌｧｲﾙを削除してもいいですか",
                                             "2枚の図面ﾌｧｲﾙを削除してもいいですか"}));
}

TEST_F(ZumenTest, ExportAndImport) {
  ASSERT_TRUE(plat::MakeDirs("C:\\OUT"));
  std::string proposed;
  // The three handlers are meant for the file dialogs in the order they open: the first export,
  // the export that is refused, and the import. The first returns plan.xyz although the file
  // expected afterwards is plan.TCF, so the export has to replace a foreign extension.
  driver_->OnFileDialog([&](CFileDialog& f) {
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(0u, f.m_ofn.Flags & OFN_FILEMUSTEXIST) << "the export offers a new name";
    return std::string("C:\\OUT\\plan.xyz");
  });
  driver_->OnFileDialog([&](CFileDialog&) { return std::string("C:\\OUT\\plan.TCF"); });
  driver_->OnFileDialog([&](CFileDialog& f) {
    EXPECT_TRUE(f.IsOpen());
    return std::string("C:\\OUT\\plan.TCF");
  });
  RunFile([&](CZumenFileDlg& d) {
    // This press must stop at the message without opening a file dialog, or it would use up the
    // handler meant for the first export.
    PressButton(d, IDC_ZF_SAVE);   // nothing selected
    d.OnSlotButton(1, false);
    PressButton(d, IDC_ZF_SAVE);
    EXPECT_TRUE(plat::FileExists("C:\\OUT\\plan.TCF"));
    boxes_->Answer(IDNO);   // refusing the overwrite
    PressButton(d, IDC_ZF_SAVE);
    // Import into a new slot.
    d.OnSlotButton(6, false);
    PressButton(d, IDC_ZF_IMPORT);
    EXPECT_TRUE(plat::FileExists(Path(7)));
    // plan.TCF is a copy of -2, whose paper is 0x8012. Paper number 2 is held as size 3, since
    // sizes in a slot start at 1.
    EXPECT_EQ(d.m_slots[6].size, 3) << "slots are read again: A縦２";
    PressButton(d, 2);
  });
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text);
  ASSERT_EQ(texts.size(), 3u) << "the import tells only a failure; a refused overwrite tells nothing";
  EXPECT_EQ(texts[0], "保存する図面ﾌｧｲﾙを選択して下さい。");
  EXPECT_EQ(texts[1], "保存しました。");
  EXPECT_EQ(texts[2], "C:\\OUT\\plan.TCFを上書きしてもいいですか");
  EXPECT_EQ(boxes_->boxes()[2].caption, "保存");
}

// Pictures of both dialogs as a user sees them.
TEST_F(ZumenTest, Pictures) {
  const std::string dir = plat::test::RunOutputFolder("varo3-dialogs");
  RunFile([&](CZumenFileDlg& d) {
    d.OnSlotButton(1, false);
    d.OnSlotButton(4, true);
    plat::PumpMessages(20);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, dir + "/10003-zumenfile.png"));
    PressButton(d, 2);
  });
  driver_->On(IDD_ZUMENMOVE, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_ZM_SLOT1 + 2, 1);
    plat::PumpMessages(20);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, dir + "/10004-zumenmove.png"));
    PressButton(d, 2);
  });
  ZumenRequest req;
  // Cancelling returns 0, the same value the refused moves of the next test give. The request can
  // stay empty because only the dialog's picture is wanted.
  EXPECT_EQ(0, MoveZumenFiles(req, kBase, 24));
}

TEST_F(ZumenTest, MoveDialogRefusesAndFillsSlotsInOrder) {
  const std::string target = "C:\\ULDRA\\DATA\\見積\\M0002";
  ZumenRequest req;
  // The sources have gaps between them, at 1, 3 and 7, to show that their order counts at the
  // target and not their numbers.
  for (int s : {1, 3, 7}) {
    req.paths[s - 1] = std::string(kBase) + "-" + std::to_string(s) + ".tcf";
    SaveDrawing(req.paths[s - 1], 0x10, ("src" + std::to_string(s)).c_str());
  }
  SaveDrawing(target + "-4.tcf", 0x10, "there");
  // slot is captured by value because the handler runs after pick has returned. A slot of 0 stands
  // for pressing OK with nothing chosen.
  auto pick = [&](int slot) {
    driver_->On(IDD_ZUMENMOVE, [slot](CDialog& d) {
      char caption[100] = {};
      d.GetWindowText(caption, sizeof caption);
      EXPECT_STREQ(caption, "図面ﾌｧｲﾙの移動先指定");
      if (slot) plat::test::SetCheck(d, IDC_ZM_SLOT1 + slot - 1, 1);
      PressButton(d, 1);
    });
  };
  pick(0);
  EXPECT_EQ(0, MoveZumenFiles(req, target.c_str(), 23));
  // Three drawings from slot 24 on would need 24, 25 and 26, and there are only 25 slots.
  pick(24);
  EXPECT_EQ(0, MoveZumenFiles(req, target.c_str(), 23));
  // Slots 3, 4 and 5 would be needed, but -4 is taken. The drawings must fit into consecutive free
  // slots; an occupied one is neither skipped nor overwritten.
  pick(3);
  EXPECT_EQ(0, MoveZumenFiles(req, target.c_str(), 23));
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"移動/複写先が指定されていません。", "移動/複写枚数分の領域がありません。",
                                             "移動/複写枚数分の領域がありません。"}));
  // From slot 5 on the three places are free, so the sources 1, 3 and 7 land in 5, 6 and 7.
  pick(5);
  EXPECT_EQ(1, MoveZumenFiles(req, target.c_str(), 23));
  EXPECT_EQ(HeaderTitle(target + "-5.tcf"), "src1");
  EXPECT_EQ(HeaderTitle(target + "-6.tcf"), "src3");
  EXPECT_EQ(HeaderTitle(target + "-7.tcf"), "src7");
  for (int s : {1, 3, 7}) EXPECT_FALSE(plat::FileExists(req.paths[s - 1])) << "moved away";
}

TEST_F(ZumenTest, CopyKeepsTheSources) {
  const std::string target = "C:\\ULDRA\\DATA\\見積\\M0002";
  ZumenRequest req;
  req.paths[1] = Path(2);
  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_ZM_SLOT1, 1);
    PressButton(d, 1);
  });
  // The last argument chooses the operation: 24 copies, 23 in the test before moves. The drawing
  // lands in the slot picked in the dialog, -1, although it came from -2.
  EXPECT_EQ(1, MoveZumenFiles(req, target.c_str(), 24));
  EXPECT_EQ(HeaderTitle(target + "-1.tcf"), "二階");
  EXPECT_TRUE(plat::FileExists(Path(2)));
}

// The crash flag and backup list as the CAD program leaves them after a crash.
void SetCrash(const char* named, const char* backup) {
  HKEY k = nullptr;
  // The CAD folder is part of the key's path, so the flag is found only when TakeCadBackup is
  // called with the same folder, C:\CAD\.
  ASSERT_EQ(0, RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Perlak\\Vondrel\\C:\\CAD\\Setup\\", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr));
  const DWORD one = 1;
  RegSetValueEx(k, "bErrDown", 0, REG_DWORD, (const BYTE*)&one, 4);
  RegCloseKey(k);
  plat::MakeDirs("C:\\CAD\\temp");
  FILE* f = plat::fopen("C:\\CAD\\temp\\backupfile.inf", "w");
  fprintf(f, "%s\n%s", named, backup);   // no line end after the last line
  fclose(f);
}

DWORD CrashFlag() {
  HKEY k = nullptr;
  // 99 remains when the key or the value cannot be read, so a check for 0 or 1 fails instead of
  // passing on a flag that is not there.
  DWORD v = 99, size = 4;
  RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Perlak\\Vondrel\\C:\\CAD\\Setup\\", 0, KEY_READ, &k);
  RegQueryValueEx(k, "bErrDown", nullptr, nullptr, (BYTE*)&v, &size);
  RegCloseKey(k);
  return v;
}

TEST_F(ZumenTest, CrashRecoveryIsOfferedForTheNamedDrawingOnly) {
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\temp"));
  SaveDrawing("C:\\CAD\\temp\\bk.tcf", 0x10, "backup");
  EXPECT_EQ(0, TakeCadBackup(nullptr, "C:\\CAD\\", Path(2).c_str())) << "no flag";
  // The flag clears at the first drawing, which is not the one named.
  SetCrash(Path(5).c_str(), "C:\\CAD\\temp\\bk.tcf");
  // The result 1 says that a crash flag was found, not that a drawing was restored: the flag names
  // -5, the call is for -2, and no box appears. The next call, for -5 itself, then finds no flag
  // and returns 0.
  EXPECT_EQ(1, TakeCadBackup(nullptr, "C:\\CAD\\", Path(2).c_str()));
  EXPECT_EQ(CrashFlag(), 0u);
  EXPECT_EQ(0, TakeCadBackup(nullptr, "C:\\CAD\\", Path(5).c_str()));
  EXPECT_TRUE(boxes_->boxes().empty());
  // The named drawing: Yes copies the backup over it (the last line has no line end).
  SetCrash(Path(5).c_str(), "C:\\CAD\\temp\\bk.tcf");
  boxes_->Answer(IDYES);
  EXPECT_EQ(1, TakeCadBackup(nullptr, "C:\\CAD\\", Path(5).c_str()));
  EXPECT_EQ(HeaderTitle(Path(5)), "backup");
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins.
  EXPECT_EQ(boxes_->boxes()[1].text.rfind("作成途中", 0), 0u);
  EXPECT_EQ(CrashFlag(), 0u);
}

// The backup's name is the CAD program's second line: a name that is missing, not a whole
// path, climbs with "..", names no file or a folder, or names the drawing itself replaces
// nothing, and neither does a copy that fails; each says so instead of reporting success,
// and the crash flag stays so that the backup is offered again.
TEST_F(ZumenTest, CrashRecoveryWithABackupNameThatDoesNotServeReplacesNothing) {
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\temp"));
  SaveDrawing("C:\\CAD\\temp\\bk.tcf", 0x10, "backup");
  struct Case {
    std::string line2;
    const char* says;
    bool failCopy;
  };
  // The third row would lead to the existing backup if its path were resolved, and is refused for
  // its form alone. The last row names a good backup and fails only because of the injected write
  // error.
  const Case cases[] = {
      {"", "名前が正しくありません", false},
      {"bk.tcf", "名前が正しくありません", false},
      {"C:\\CAD\\temp\\..\\temp\\bk.tcf", "名前が正しくありません", false},
      {"C:\\CAD\\temp\\bk\".tcf", "名前が正しくありません", false},
      {"C:\\CAD\\temp\\none.tcf", "ありません", false},
      {"C:\\CAD\\temp", "ありません", false},
      {Path(5), "そのもの", false},
      {"C:\\CAD\\temp\\bk.tcf", "読み込めませんでした", true},
  };
  const std::string before = Get(Path(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    // Flag and list are written anew for each row, so no row depends on what the one before it
    // left behind.
    SetCrash(Path(5).c_str(), c.line2.c_str());
    boxes_->Clear();
    boxes_->Answer(IDYES);
    {
      // The fault starts after SetCrash and ends with this block. Otherwise its first failing
      // write could hit the backup list written by the test, and it could still be active when the
      // next row is prepared.
      std::unique_ptr<plat::test::FileFault> fault;
      if (c.failCopy) fault = std::make_unique<plat::test::FileFault>(plat::test::FileStep::Write, 1);
      EXPECT_EQ(1, TakeCadBackup(nullptr, "C:\\CAD\\", Path(5).c_str()));
      // Without this check the row would also pass if the copy never reached a write.
      if (fault) EXPECT_TRUE(fault->Fired());
    }
    EXPECT_EQ(Get(Path(5)), before);
    ASSERT_EQ(boxes_->boxes().size(), 2u);
    const auto& told = boxes_->boxes()[1];
    EXPECT_EQ(told.caption, "エラー");
    EXPECT_NE(told.text.find(c.says), std::string::npos) << told.text;
    EXPECT_NE(told.text.find("差し替えていません"), std::string::npos) << told.text;
    EXPECT_EQ(CrashFlag(), 1u);
  }
}
}  // namespace

namespace {
// A CAD folder with the CAD stand-in, the estimating side's files in the start folder and
// the four sibling tool-panel folders of the user folder.
class ZumenSessionTest : public ZumenTest {
 protected:
  void SetUp() override {
    ZumenTest::SetUp();
    // Each file gets its own content, so a check after a session can tell whose menu or panel is
    // in place.
    Put("C:\\CAD\\CmdPanel.def", "cad panel\r\n");
    Put("C:\\CAD\\CadWindow.mnu", "cad menu\r\n");
    ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
    Put("C:\\ULDRA\\start\\zb2CadWindow.mnu", "our menu\r\n");
    Put("C:\\ULDRA\\start\\zb2CmdPanel.def", "our panel\r\n");
    for (const char* s : {"Brenmo", "BrenmoJr", "Marvik電気", "Marvik電気α"})
      Put(std::string("C:\\USER\\ZK\\") + s + "\\CmdPanel.def", std::string(s) + "\r\n");
    ASSERT_EQ(0, symlink(plat::test::CadStandIn().c_str(), suite().host("C:\\CAD\\main").c_str()));
    setenv("ULDRA_CAD_CLOSE_MS", "200", 1);
    req_.base = kBase;
    req_.title = "工事";
  }
  void TearDown() override {
    // The variable belongs to the whole test process and would otherwise stay set for the tests
    // that follow.
    unsetenv("ULDRA_CAD_CLOSE_MS");
    ZumenTest::TearDown();
  }
  // Takes slot numbers as they stand in the file names, {2, 5} for -2 and -5, and subtracts 1 for
  // the dialog. Ctrl-clicks keep the earlier choices. The result is that of RunZumenCadSession: 0
  // after a finished session and, in the tests below, -2, -3 or -4 when something it needs is
  // absent.
  int Session(int cadNo, std::vector<int> slots) {
    driver_->On(IDD_ZUMENFILE, [slots](CDialog& dd) {
      auto& d = static_cast<CZumenFileDlg&>(dd);
      for (int s : slots) d.OnSlotButton(s - 1, true);
      PressButton(d, 1);
    });
    return RunZumenCadSession(nullptr, "C:\\CAD\\", req_, cadNo, "C:\\USER");
  }
  ZumenRequest req_;
  plat::test::ProgramOwner programs_;
};

TEST_F(ZumenSessionTest, EditRunsTheCadProgramOnTheChosenDrawingsWithOurMenus) {
  ASSERT_EQ(0, Session(0, {2, 5}));
  // The menu and panel lines of the answer hold what the program found while it ran. Together with
  // the checks on the CAD folder afterwards they show both halves of the exchange, the install and
  // the return.
  const std::string answer = Get("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(answer.find("argc=2\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("arg1=" + Path(2) + "\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("arg2=" + Path(5) + "\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("code=2\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("menu=our menu\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("panel=our panel\r\n"), std::string::npos) << answer;
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_EQ(Get("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(Get("C:\\CAD\\CmdPanel.def"), "cad panel\r\n");
  EXPECT_EQ(Get("C:\\USER\\ZK\\BrenmoJr\\CmdPanel.def"), "BrenmoJr\r\n");
  // The .def file would look the same if nothing had been swapped; the .tmp copy that stays behind
  // shows that the swap took place.
  EXPECT_EQ(Get("C:\\USER\\ZK\\BrenmoJr\\CmdPanel.tmp"), "BrenmoJr\r\n") << "all four siblings swapped";
  EXPECT_EQ(GetCadModeV3(), 0);

  // A CadWindow.mnu of the start folder is the CAD program's menu after a session.
  Put("C:\\ULDRA\\start\\CadWindow.mnu", "program menu\r\n");
  ASSERT_EQ(0, Session(0, {2}));
  EXPECT_EQ(Get("C:\\CAD\\CadWindow.mnu"), "program menu\r\n");
}

// The stand-in leaves the crash state of its n-th drawing: only the first chosen drawing
// is ever offered the recovery.
TEST_F(ZumenSessionTest, RecoveryAfterACrashOnlyForTheFirstDrawing) {
  // The crash names the second drawing, -5. The session asks about -2 first, which clears the flag
  // without a question, so nothing is left to offer for -5. With 1, further down, the crash names
  // -2 itself and the question comes.
  setenv("ULDRA_CAD_CRASH", "2", 1);
  ASSERT_EQ(0, Session(0, {2, 5}));
  EXPECT_TRUE(boxes_->boxes().empty()) << "the flag went at drawing 2, drawing 5 is not offered";
  EXPECT_EQ(CrashFlag(), 0u);
  EXPECT_EQ(HeaderTitle(Path(5)), "五階");

  setenv("ULDRA_CAD_CRASH", "1", 1);
  boxes_->Answer(IDYES);
  ASSERT_EQ(0, Session(0, {2, 5}));
  unsetenv("ULDRA_CAD_CRASH");
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].text.rfind("連動図面", 0), 0u);
  EXPECT_EQ(HeaderTitle(Path(2)), "復旧") << "the backup replaced the drawing";
  EXPECT_EQ(CrashFlag(), 0u);
}

// A window that counts the drawings-changed message.
class DrawingsOwner : public CWnd {
 public:
  int told = 0;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    if (msg == 1124) {
      ++told;
      *result = 0;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, result);
  }
};

TEST_F(ZumenSessionTest, TotalsRunTheCadProgramOnTheFirstExistingDrawing) {
  DrawingsOwner owner;
  const RECT r = {0, 0, 100, 50};
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, r, nullptr, 0));
  driver_->On(IDD_ZUMENFILE, [](CDialog& d) {
    PressButton(d, IDC_ZF_GAS);   // nothing selected
    static_cast<CZumenFileDlg&>(d).OnSlotButton(2, true);
    static_cast<CZumenFileDlg&>(d).OnSlotButton(4, true);
    PressButton(d, IDC_ZF_GAS);
    PressButton(d, 2);
  });
  CZumenFileDlg dlg;
  dlg.m_base = kBase;
  dlg.m_cadFolder = "C:\\CAD\\";
  // The dialog sends its message to this window. It has to arrive once: the press that was refused
  // for lack of a selection must not send it.
  dlg.m_owner = owner.m_hWnd;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "集計する図面ﾌｧｲﾙを選択して下さい。");
  const std::string answer = Get("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(answer.find("argc=1\r\narg1=" + Path(5) + "\r\ncode=6\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("menu=cad menu"), std::string::npos) << "no menu install for totals";
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_EQ(owner.told, 1);
  owner.DestroyWindow();
}

// Whatever file step of a session fails, the CAD program's own menu and tool panel are
// never lost: the next session puts them back.
TEST_F(ZumenSessionTest, AFailedFileStepNeverLosesTheCadProgramsFiles) {
  DeleteFile("C:\\CAD\\main");
  // Puts back the state before an install. A .tmp file or a mode left from the previous round
  // could repair or hide a loss and make the result depend on the order of the steps.
  auto fresh = [&] {
    Put("C:\\CAD\\CadWindow.mnu", "cad menu\r\n");
    Put("C:\\CAD\\CmdPanel.def", "cad panel\r\n");
    DeleteFile("C:\\CAD\\CadWindow.tmp");
    DeleteFile("C:\\CAD\\CmdPanel.tmp");
    SetCadModeV3(0);
  };
  fresh();
  // One run without a fault collects the file steps of a session; the loop then repeats the
  // session once per step with that step failing. The check below keeps an empty list from passing
  // unnoticed.
  const auto steps = plat::test::FileStepsOf([&] { Session(1, {2}); });
  ASSERT_FALSE(steps.empty());
  for (const auto& [step, nth] : steps) {
    fresh();
    {
      plat::test::FileFault fault(step, nth);
      // The result is not checked, since a failed step may end the session in different ways. What
      // counts is the state after the next session, which runs once the fault is gone.
      Session(1, {2});
    }
    const std::string where = std::string(plat::test::FileStepName(step)) + " " + std::to_string(nth);
    Session(1, {2});
    EXPECT_EQ(Get("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n") << where;
    EXPECT_EQ(Get("C:\\CAD\\CmdPanel.def"), "cad panel\r\n") << where;
    EXPECT_EQ(GetCadModeV3(), 0) << where;
  }
}

TEST_F(ZumenSessionTest, CadNoOneInstallsAndRestoresWithoutStarting) {
  DeleteFile("C:\\CAD\\main");
  ASSERT_EQ(0, Session(1, {2}));
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\SETTEI\\from_cad.atr"));
  // The menu itself reads the same before and after, so the saved copy is the evidence that it was
  // exchanged in between.
  EXPECT_EQ(Get("C:\\CAD\\CadWindow.tmp"), "cad menu\r\n") << "the install ran";
  EXPECT_EQ(Get("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(GetCadModeV3(), 0);
  // Without a CAD program: -2 after the files were put back.
  EXPECT_EQ(-2, Session(0, {2}));
  EXPECT_EQ(Get("C:\\CAD\\CmdPanel.def"), "cad panel\r\n");
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(ZumenSessionTest, FailedInstallPutsBackWhatItReplaced) {
  DeleteFile("C:\\ULDRA\\start\\zb2CmdPanel.def");
  EXPECT_EQ(-4, Session(0, {2}));
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "積算側ツールバー初期ﾌｧｲﾙがありません。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "エラー");
  EXPECT_EQ(Get("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(GetCadModeV3(), 0);
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\SETTEI\\from_cad.atr")) << "nothing started";
  // No tool panel in the CAD folder: -3, nothing installed.
  DeleteFile("C:\\CAD\\CmdPanel.def");
  // An earlier session may have left this copy. It has to go first, or its absence after the next
  // call would say nothing about whether that call installed anything.
  DeleteFile("C:\\CAD\\CadWindow.tmp");
  EXPECT_EQ(-3, Session(0, {2}));
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\CadWindow.tmp"));
}

TEST_F(ZumenSessionTest, RequestsReturnTheExistingChosenDrawings) {
  driver_->On(IDD_ZUMENFILE, [](CDialog& dd) {
    auto& d = static_cast<CZumenFileDlg&>(dd);
    d.OnSlotButton(1, true);
    d.OnSlotButton(2, true);
    d.OnSlotButton(4, true);
    plat::test::SetCheck(d, IDC_ZF_OTHER, 1);
    PressButton(d, IDC_ZF_COPY);
  });
  EXPECT_EQ(94, RunZumenCadSession(nullptr, "C:\\CAD\\", req_, 0, "C:\\USER"));
  // Index 2 was chosen too but has no drawing, so its entry stays empty; only the files -2 and -5
  // are returned to the caller.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(req_.paths[i], i == 1 || i == 4 ? Path(i + 1) : "") << i;
  EXPECT_FALSE(plat::FileExists("C:\\CAD\\CadWindow.tmp")) << "no install for a request";
  // No new handler is queued for this second dialog, so it ends as cancelled. The value 10 keeps
  // that apart from 0, a finished session, and from the request codes 91 to 94.
  EXPECT_EQ(10, RunZumenCadSession(nullptr, "C:\\CAD\\", req_, 0, "C:\\USER")) << "cancelled";
}
}  // namespace
