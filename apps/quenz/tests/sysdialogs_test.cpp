// The system save (567), restore (2872) and periodic-backup restore (2873) reached from
// the main menu, their dialogs driven as a user would, and pictures of each.
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dlg_syssave.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "progressbox/longwork.h"
#include "progressbox/progressdlg.h"
#include "quenzfixture.h"
#include "tirnel3/datalock.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

CQuenzApp theApp;

namespace {

namespace fs = std::filesystem;
using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;

const char kMitu[] = "C:\\ULDRA\\DATA\\見積\\";

class SysDialogs : public QuenzShotWindow {
 protected:
  void SetUp() override {
    QuenzShotWindow::SetUp();
    Settings("");
    for (const char* f : {kMitu, "C:\\ULDRA\\DATA\\請求\\", "C:\\ULDRA\\DATA\\単票\\"}) plat::MakeDirs(f);
    for (const char* t : {"電気", "水道", "設備", "建築"})
      for (int s = 1; s <= 4; ++s) plat::MakeDirs(std::string("C:\\ULDRA\\MASTER\\") + t + "\\" + std::to_string(s));
    Put(std::string(kMitu) + "060101a1.dt1", "estimate 2006");
    Put(std::string(kMitu) + "070101a1.dt1", "estimate 2007");
  }
  void Floppy() {
    fs::create_directories(Host("D:\\") + "/floppy");
    plat::SetDrive('A', Host("D:\\") + "/floppy", true);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes_->boxes()) t.push_back(b.text);
    return t;
  }
  bool Shown(const std::string& text) const {
    for (const auto& b : boxes_->boxes())
      if (b.text == text) return true;
    return false;
  }
  static bool Enabled(CDialog& d, int id) { return ::IsWindowEnabled(::GetDlgItem(d.m_hWnd, id)) != FALSE; }
  static int Select(CDialog& d, int listId, const std::string& text) {
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(listId));
    const int i = list ? list->FindStringExact(-1, text.c_str()) : -1;
    if (i >= 0) SelectItem(d, listId, i);
    return i;
  }
  // Holds Shift as the view sees it; false when this platform cannot.
  bool HoldShift() {
    Shift(true);
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  }
};

TEST_F(SysDialogs, SaveFromTheMenuWritesTheDataArchiveAndTheYearOnShift) {
  Floppy();
  Open();
  bool enabledWhileOpen = false;
  driver_->On(128, [&](CDialog& d) {
    char text[32] = {};
    d.GetDlgItemText(IDC_SYS_DRIVE, text, sizeof text);
    EXPECT_STREQ(text, "[-a-]");
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SYS_DATA));
    BOOL ok = FALSE;
    const int percent = (int)::GetDlgItemInt(d.m_hWnd, IDC_SYS_FREE, &ok, TRUE);
    EXPECT_TRUE(ok);
    EXPECT_GT(percent, 0);
    PressButton(d, IDOK);
    enabledWhileOpen = Enabled(d, IDOK) && Enabled(d, IDCANCEL);
    // An empty drive box saves nothing.
    plat::test::SetControlText(d, IDC_SYS_DRIVE, "");
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYSSAVE);
  EXPECT_TRUE(enabledWhileOpen);
  EXPECT_TRUE(Has("A:\\data1.lzh"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"見積/請求書保管ＦＤを用意してください。\n実行しますか．",
                                               "データの保管が終了しました。", "FDのドライブがセットされていません。"}));

  if (!HoldShift()) GTEST_SKIP() << "no way to hold Shift here";
  boxes_->Clear();
  bool listed = false;
  driver_->On(128, [&](CDialog& d) { PressButton(d, IDOK); });
  driver_->On(156, [&](CDialog& d) {
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(1055));
    ASSERT_NE(list, nullptr);
    listed = list->GetCount() == 100;
    PressButton(d, IDOK);  // nothing chosen yet
    EXPECT_EQ(Select(d, 1055, "2006年"), 2006 - 1997);
    PressButton(d, IDOK);
  });
  Cmd(ID_SYSSAVE);
  Shift(false);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(Has("A:\\2006_data1.lzh"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"保管/復元する年度を選択して下さい。", "データの保管が終了しました。"}));
}

TEST_F(SysDialogs, ADriveWithoutRoomSaysSoAtOnce) {
  Open();  // A: is outside the drive table
  driver_->On(128, [&](CDialog& d) {
    char text[16] = {};
    d.GetDlgItemText(IDC_SYS_FREE, text, sizeof text);
    EXPECT_STREQ(text, "0");
    PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYSSAVE);
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes()[0].text, "DISK容量がないか、FDがセットされていません。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "ｴﾗｰ");
}

// The drive box of the save and the restore shows the setting's drive in the spelling of
// its own list, chosen there, before and after a choice in the list.
TEST_F(SysDialogs, DriveBoxSpellsTheDriveAsItsListBeforeAndAfterAChoice) {
  Floppy();
  Open();
  for (UINT cmd : {(UINT)ID_SYSRESTORE, (UINT)ID_SYSSAVE}) {
    const int dialog = cmd == ID_SYSRESTORE ? 1021 : 128;
    SCOPED_TRACE(dialog);
    std::vector<std::string> shown;
    driver_->On(dialog, [&](CDialog& d) {
      auto* box = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SYS_DRIVE));
      ASSERT_NE(box, nullptr);
      auto text = [&] {
        char t[32] = {};
        d.GetDlgItemText(IDC_SYS_DRIVE, t, sizeof t);
        return std::string(t);
      };
      shown.push_back(text());
      const int a = box->FindStringExact(-1, "[-a-]");
      ASSERT_GE(a, 0);
      EXPECT_EQ(box->GetCurSel(), a) << "the setting's drive is the list's choice";
      SelectItem(d, IDC_SYS_DRIVE, box->FindStringExact(-1, "[-c-]"));
      shown.push_back(text());
      SelectItem(d, IDC_SYS_DRIVE, a);
      shown.push_back(text());
      PressButton(d, IDCANCEL);
    });
    Cmd(cmd);
    EXPECT_EQ(shown, (std::vector<std::string>{"[-a-]", "[-c-]", "[-a-]"}));
  }
}

TEST_F(SysDialogs, RestoreFromTheMenuWithUndoAndTheChoiceOfArchive) {
  Floppy();
  Open();
  driver_->On(128, [&](CDialog& d) {
    PressButton(d, IDOK);
    SetCheck(d, IDC_SYS_DATA, 0);
    SetCheck(d, 11252, 1);  // 標準 水道
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  Put("C:\\ULDRA\\MASTER\\水道\\2\\zai001.mst", "standard water");
  Cmd(ID_SYSSAVE);
  ASSERT_TRUE(Has("A:\\data1.lzh"));
  ASSERT_TRUE(Has("A:\\mst22.lzh"));

  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  Put("C:\\ULDRA\\MASTER\\電気\\1\\zai001.mst", "user electric");
  boxes_->Clear();
  bool undoAtStart = true, undoAfter = false;
  std::string preselected;
  driver_->On(1021, [&](CDialog& d) {
    undoAtStart = Enabled(d, IDC_SYS_UNDO);
    PressButton(d, IDOK);  // データ
    undoAfter = Enabled(d, IDC_SYS_UNDO);
    EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
    PressButton(d, IDC_SYS_UNDO);
    EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
    // Another radio: not restored in this run; 自社情報: nothing.
    SetCheck(d, IDC_SYS_DATA, 0);
    SetCheck(d, 11248, 1);
    PressButton(d, IDC_SYS_UNDO);
    SetCheck(d, 11248, 0);
    SetCheck(d, IDC_SYS_JISHA, 1);
    PressButton(d, IDC_SYS_UNDO);
    // ﾕｰｻﾞ 電気 from the standard water archive; first 取消 in 139.
    SetCheck(d, IDC_SYS_JISHA, 0);
    SetCheck(d, 11247, 1);
    PressButton(d, IDOK);
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  driver_->On(139, [&](CDialog& d) { PressButton(d, IDCANCEL); });
  driver_->On(139, [&](CDialog& d) {
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(1055));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetCurSel(), -1);  // "電気材料 (ﾕｰｻﾞ)" is not on the disk
    EXPECT_EQ(Select(d, 1055, "水道材料 (標準)"), 0);
    PressButton(d, IDOK);
  });
  const size_t before = driver_->opened().size();
  Cmd(ID_SYSRESTORE);
  EXPECT_FALSE(undoAtStart);
  EXPECT_TRUE(undoAfter);
  EXPECT_EQ(std::vector<int>(driver_->opened().begin() + (long)before, driver_->opened().end()),
            (std::vector<int>{1021, 139, 139}));
  EXPECT_EQ(Get("C:\\ULDRA\\MASTER\\電気\\1\\zai001.mst"), "standard water");
  // 復元取消 went with the dialog, and so did the safety copies it needed.
  EXPECT_FALSE(Has(std::string((const char*)GetWorkDrv()) + "bk_mst11.lzh"));
  EXPECT_FALSE(Has(std::string((const char*)GetWorkDrv()) + "bk_data1.lzh"));
  EXPECT_FALSE(Has(std::string((const char*)GetWorkDrv()) + "data1.lzh"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "既存データが上書きされます。", "見積/請求書－復元用ＦＤを用意してください。\n実行しますか．",
                         "データの復元が終了しました。", "データを復元する前の状態にしました。",
                         "指定されるﾃﾞｰﾀ/ﾏｽﾀは復元されていません。", "既存データが上書きされます。",
                         "既存データが上書きされます。", "データの復元が終了しました。"}));

  // The year-wise restore lists the years on the disk.
  if (!HoldShift()) GTEST_SKIP() << "no way to hold Shift here";
  Put("A:\\2006_data1.lzh", Get("A:\\data1.lzh"));
  Put("A:\\2005_data1.lz1", "volume");
  std::vector<std::string> years;
  driver_->On(1021, [&](CDialog& d) {
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  driver_->On(156, [&](CDialog& d) {
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(1055));
    for (int i = 0; list && i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      years.push_back(t.c_str());
    }
    PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYSRESTORE);
  Shift(false);
  EXPECT_EQ(years, (std::vector<std::string>{"2005年", "2006年"}));
}

// A restore into empty folders keeps nothing to go back to, so 復元取消 is not offered;
// a restore that replaced files offers it.
TEST_F(SysDialogs, UndoIsOfferedOnlyWithSomethingToGoBackTo) {
  Floppy();
  Open();
  driver_->On(128, [&](CDialog& d) {
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYSSAVE);
  ASSERT_TRUE(Has("A:\\data1.lzh"));
  for (const std::string folder : {"C:\\ULDRA\\DATA\\", kMitu, "C:\\ULDRA\\DATA\\請求\\", "C:\\ULDRA\\DATA\\単票\\"})
    for (const plat::FileInfo& f : plat::ListFiles(folder + "*"))
      if (!f.isDir) DeleteFile((folder + f.name).c_str());
  bool undoAfterEmpty = true, undoAfterSecond = false;
  driver_->On(1021, [&](CDialog& d) {
    PressButton(d, IDOK);
    undoAfterEmpty = Enabled(d, IDC_SYS_UNDO);
    PressButton(d, IDOK);
    undoAfterSecond = Enabled(d, IDC_SYS_UNDO);
    PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYSRESTORE);
  EXPECT_FALSE(undoAfterEmpty);
  EXPECT_TRUE(undoAfterSecond);
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
}

// One medium for data saves in turn from the menu: whole then in volumes, in volumes then
// whole, and a split save stopped with 中止 after its first volume; the restore from the
// menu takes what the medium holds, and after the stopped save says why it cannot.
TEST_F(SysDialogs, AMediumReusedForTwoSavesFromTheMenu) {
  Floppy();
  Open();
  CLongWork::SetBoxDelay(0);
  const std::string estimate = std::string(kMitu) + "060101a1.dt1", big = std::string(kMitu) + "060505a1.dt1";
  std::string noise(1500000, '\0');  // an archive of two volumes of the 1,200,000-byte medium
  unsigned x = 12345;
  for (char& ch : noise) {
    x = x * 1103515245u + 12345u;
    ch = static_cast<char>(x >> 16);
  }
  // Every box recorded with its caption; hook answers some, the rest take their default.
  std::vector<std::string> said;
  std::function<int(const std::string&)> hook;
  boxes_.reset();
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& b) {
    said.push_back(b.caption + "|" + b.text);
    const int a = hook ? hook(b.text) : 0;
    return a ? a : plat::DefaultButton(b.type);
  });
  auto save = [&] {
    said.clear();
    driver_->On(128, [&](CDialog& d) {
      PressButton(d, IDOK);
      PressButton(d, IDCANCEL);
    });
    Cmd(ID_SYSSAVE);
    std::vector<std::string> medium;
    for (const plat::FileInfo& f : plat::ListFiles("A:\\data1.*")) medium.push_back(f.name);
    return medium;
  };
  auto restore = [&] {
    said.clear();
    Put(estimate, "changed");
    driver_->On(1021, [&](CDialog& d) {
      PressButton(d, IDOK);
      PressButton(d, IDCANCEL);
    });
    Cmd(ID_SYSRESTORE);
  };
  using Texts = std::vector<std::string>;
  const std::string ask = "警告|見積/請求書保管ＦＤを用意してください。\n実行しますか．";
  const std::string overwrite = "確認|このFDには以前に保管したデータがあります。\n保管を続けると、そのデータは消去されます。よろしいですか？";
  const std::string note = "保管|1M以上空き容量のFDをもう-1-枚用意しておいて下さい。";
  const std::string change = "確認|1M以上空き容量のあるFDに交換して下さい。";
  const std::string saved = "確認|データの保管が終了しました。";
  const std::string restoreAsk = "注意|既存データが上書きされます。";
  const std::string restoreFd = "警告|見積/請求書－復元用ＦＤを用意してください。\n実行しますか．";
  const std::string restored = "確認|データの復元が終了しました。";
  const std::string disk2 = "確認|-2-枚目のFDをｾｯﾄして下さい。";

  EXPECT_EQ(save(), Texts{"data1.lzh"});
  EXPECT_EQ(said, (Texts{ask, saved}));

  // Whole, then in volumes.
  Put(big, noise);
  setenv("ULDRA_MEDIUM_CAPACITY", "1200000", 1);
  EXPECT_EQ(save(), (Texts{"data1.lz1", "data1.lz2"}));
  EXPECT_EQ(said, (Texts{ask, note, overwrite, change, saved}));
  restore();
  EXPECT_EQ(said, (Texts{restoreAsk, restoreFd, disk2, restored}));
  EXPECT_EQ(Get(estimate), "estimate 2006");

  // In volumes, then whole.
  DeleteFile(big.c_str());
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  EXPECT_EQ(save(), Texts{"data1.lzh"});
  EXPECT_EQ(said, (Texts{ask, overwrite, saved}));
  restore();
  EXPECT_EQ(said, (Texts{restoreAsk, restoreFd, restored}));
  EXPECT_EQ(Get(estimate), "estimate 2006");

  // In volumes, twice; the second save stopped with 中止 of its progress box while it
  // writes the second volume.
  Put(big, noise);
  setenv("ULDRA_MEDIUM_CAPACITY", "1200000", 1);
  EXPECT_EQ(save(), (Texts{"data1.lz1", "data1.lz2"}));
  const std::string earlierFirst = Get("A:\\data1.lz1");
  hook = [&](const std::string& text) {
    if (text == change.substr(change.find('|') + 1) && g_pProgressDlg)
      ::PostMessage(g_pProgressDlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    return text == "中止しますか？" ? IDYES : 0;
  };
  EXPECT_EQ(save(), Texts{"data1.lz1"});
  EXPECT_EQ(said, (Texts{ask, note, overwrite, change, "警告|中止しますか？",
                         "確認|データの保管を中止しました。\n以前に保管したデータは上書きされたため、FDには復元できる保管データがありません。"}));
  EXPECT_NE(Get("A:\\data1.lz1").substr(0, 16), earlierFirst.substr(0, 16));
  // The restore asks for the second volume, says that the disk holds none of this save,
  // and is stopped.
  int requests = 0;
  hook = [&](const std::string& text) { return text.find("枚目のFDをｾｯﾄ") != std::string::npos && ++requests >= 2 ? IDCANCEL : 0; };
  restore();
  EXPECT_EQ(said, (Texts{restoreAsk, restoreFd, disk2,
                         "確認|セットされたFDはこの保管の-2-枚目ではありません。\n-2-枚目のFDをｾｯﾄして下さい。",
                         "確認|データ復元を中止しました。"}));
  EXPECT_EQ(Get(estimate), "changed");
  hook = nullptr;
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay);
  boxes_ = std::make_unique<plat::MessageBoxScript>();
}

TEST_F(SysDialogs, BackupRestoreFromTheMenu) {
  // The launcher's archives with the default drive text: all in the system folder.
  SetBackupInfoIni("0:", 2006, 1, 14, 0);
  ASSERT_EQ(_chdir("C:\\ULDRA"), 0);
  char out[256];
  ASSERT_EQ(ArcCommand(nullptr, "a -rx data200620070331-1.lzh data\\06*.*", out, 256), 0);
  Put("C:\\ULDRA\\MASTER\\設備\\1\\zai001.mst", "backed up");
  ASSERT_EQ(ArcCommand(nullptr, "a -xc mst3.lzh master\\設備\\1\\*.*", out, 256), 0);
  ASSERT_EQ(_chdir(kStart), 0);
  Put("C:\\ULDRA\\data-1.lzh", "not listed");
  Open();

  // No backup recorded.
  SetBackupDateIni(0);
  std::vector<std::string> entries;
  driver_->On(1022, [&](CDialog& d) {
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(1193));
    for (int i = 0; list && i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      entries.push_back(t.c_str());
    }
    PressButton(d, IDOK);
  });
  boxes_->Clear();
  Cmd(ID_BACKUPRESTORE);
  EXPECT_EQ(entries, (std::vector<std::string>{"2006年度-2007年03月31日複写"}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"復元ﾌｧｲﾙはありません。"}));

  // Nothing chosen, then No, then the entry; the choices exclude each other.
  SetBackupDateIni(20070331);
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  Put(std::string(kMitu) + "069999a1.dt1", "later");
  boxes_->Clear();
  driver_->On(1022, [&](CDialog& d) {
    PressButton(d, IDOK);
    SetCheck(d, 11249, 1);
    PressButton(d, 11249);
    PressButton(d, 202);
    SetCheck(d, 202, 1);
    EXPECT_FALSE(d.IsDlgButtonChecked(11249));
    SelectItem(d, 1193, 0);
    EXPECT_FALSE(d.IsDlgButtonChecked(202));
    boxes_->Answer(IDNO);
    PressButton(d, IDOK);
  });
  Cmd(ID_BACKUPRESTORE);
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
  driver_->On(1022, [&](CDialog& d) {
    SelectItem(d, 1193, 0);
    PressButton(d, IDOK);
  });
  Cmd(ID_BACKUPRESTORE);
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
  EXPECT_FALSE(Has(std::string(kMitu) + "069999a1.dt1"));
  EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "estimate 2007");
  // The masters of 設備.
  Put("C:\\ULDRA\\MASTER\\設備\\1\\zai001.mst", "changed");
  Put("C:\\ULDRA\\MASTER\\設備\\1\\zai002.mst", "later");
  driver_->On(1022, [&](CDialog& d) {
    SetCheck(d, 11249, 1);
    PressButton(d, 11249);
    PressButton(d, IDOK);
  });
  Cmd(ID_BACKUPRESTORE);
  EXPECT_EQ(Get("C:\\ULDRA\\MASTER\\設備\\1\\zai001.mst"), "backed up");
  EXPECT_FALSE(Has("C:\\ULDRA\\MASTER\\設備\\1\\zai002.mst"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"今のデータは削除されます。", "復元するﾃﾞｰﾀを選択して下さい。",
                                               "今のデータは削除されます。", "今のデータは削除されます。", "データの復元が終了しました。",
                                               "今のデータは削除されます。", "データの復元が終了しました。"}));
}

TEST_F(SysDialogs, Pictures) {
  Floppy();
  Put("A:\\mst11.lzh", "x");
  Put("A:\\mst24.lzh", "x");
  Put("A:\\2006_data1.lzh", "x");
  Put("C:\\ULDRA\\data200520060331-1.lzh", "x");
  Put("C:\\ULDRA\\data200620070331-1.lzh", "x");
  SetBackupInfoIni("0:", 2006, 1, 14, 0);
  Open();
  DialogShot(128, ID_SYSSAVE, "syssave-128.png");
  DialogShot(1022, ID_BACKUPRESTORE, "bkrestore-1022.png");
  driver_->On(1021, [&](CDialog& d) {
    Shot(d.m_hWnd, "sysrestore-1021.png");
    SetCheck(d, IDC_SYS_DATA, 0);
    SetCheck(d, 11247, 1);
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  driver_->On(139, [&](CDialog& d) {
    Shot(d.m_hWnd, "restoremstsel-139.png");
    PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYSRESTORE);
  for (int mode : {1, 2}) {
    driver_->On(156, [&, mode](CDialog& d) {
      Shot(d.m_hWnd, crt_format("yearsel-156-mode%d.png", mode));
      PressButton(d, IDCANCEL);
    });
    CYearSelDlg years(nullptr);
    years.m_nMode = mode;
    years.m_drive = "A:";
    EXPECT_EQ(years.DoModal(), IDCANCEL);
  }
}

// 中止 of ｼｽﾃﾑ保管 clicked while the data is archived under its locks stops the archive at
// once; its question comes once the locks are let go. いいえ archives the data again and the
// save ends whole; はい ends it with nothing on the medium.
TEST_F(SysDialogs, StopUnderTheDataLocksIsAskedOnceTheyAreLetGo) {
  Floppy();
  Open();
  CLongWork::SetBoxDelay(0);
  // The archive of the data is held at its last byte, under the locks, until 中止 is clicked.
  const std::string hold = Host("C:\\hold-archiving");
  setenv("ULDRA_TEST_HOLD_ARCHIVING", hold.c_str(), 1);
  std::vector<std::pair<std::string, bool>> said;  // text, asked with a data lock held
  int stop = IDNO;
  boxes_.reset();
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& b) {
    said.emplace_back(b.text, DataLocksHeld());
    if (b.text != "中止しますか？") return plat::DefaultButton(b.type);
    std::filesystem::remove(hold);
    return stop;
  });
  auto save = [&] {
    said.clear();
    Put("C:\\hold-archiving", "");
    // One click on 中止 once the box is there.
    std::thread click([] {
      while (!g_pProgressDlg || !::IsWindow(g_pProgressDlg->m_hWnd)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::PostMessage(g_pProgressDlg->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    driver_->On(128, [&](CDialog& d) {
      PressButton(d, IDOK);
      PressButton(d, IDCANCEL);
    });
    Cmd(ID_SYSSAVE);
    click.join();
    std::vector<std::string> medium;
    for (const plat::FileInfo& f : plat::ListFiles("A:\\data1.*")) medium.push_back(f.name);
    return medium;
  };
  auto asked = [&](const std::string& text, bool* underLock) {
    for (const auto& [t, held] : said)
      if (t == text) {
        *underLock = held;
        return true;
      }
    return false;
  };
  bool underLock = true;
  EXPECT_EQ(save(), std::vector<std::string>{"data1.lzh"});
  ASSERT_TRUE(asked("中止しますか？", &underLock));
  EXPECT_FALSE(underLock) << "中止しますか？ was asked with a data lock held";
  EXPECT_TRUE(asked("データの保管が終了しました。", &underLock));
  DeleteFile("A:\\data1.lzh");
  stop = IDYES;
  underLock = true;
  EXPECT_EQ(save(), std::vector<std::string>{});
  ASSERT_TRUE(asked("中止しますか？", &underLock));
  EXPECT_FALSE(underLock) << "中止しますか？ was asked with a data lock held";
  EXPECT_TRUE(asked("データの保管を中止しました。", &underLock));
  unsetenv("ULDRA_TEST_HOLD_ARCHIVING");
  plat::SetMessageBoxAnswerer({});
  CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay);
  boxes_ = std::make_unique<plat::MessageBoxScript>();
}

}  // namespace
