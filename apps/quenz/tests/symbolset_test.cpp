// Symbol registration from menu commands 521 and 523: pictures of a browsed folder copied
// into the bitmap or layout folder, the overwrite question with another name, the logo,
// 削除, and the current folder given back on 終了.
#include "dlg_symbolset.h"
#include "plat/controls.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"
#include "tinybmp.h"

// Runs the symbol registration dialog 123 from its menu commands on a small picture folder,
// C:\PICS, and checks the files it leaves and the messages it shows. The fixture writes the
// pictures, opens the program and makes C:\PICS the current folder. Each test registers its dialog
// actions before sending the command, because the dialogs run inside Cmd. Afterwards it compares
// file contents in the target folder and the recorded boxes in order.
CQuenzApp theApp;

namespace {

// The shade marks a file's contents, so a test can tell which picture a copy came from.
std::string Bmp(unsigned char shade) { return TinyBmp(shade); }

// No backslash at the end here, unlike the two target folders below, so names under it are joined
// with one.
const char kPics[] = "C:\\PICS";
const char kBmp[] = "C:\\ULDRA\\BMP\\";
const char kLayout[] = "C:\\ULDRA\\LAYOUT\\";

class QuenzSymbols : public QuenzWindow {
 protected:
  void SetUp() override {
    QuenzWindow::SetUp();
    Settings("");
    for (const char* d : {kBmp, kLayout}) plat::MakeDirs(d);
    Put(std::string(kPics) + "\\abc.bmp", Bmp(0x40));
    Put(std::string(kPics) + "\\del.bmp", Bmp(0x80));
    // Not a picture: the file list must leave it out.
    Put(std::string(kPics) + "\\note.txt", "x");
    Open();
    ASSERT_EQ(_chdir(kPics), 0);   // the folder the dialog opens on
  }
  std::vector<std::string> Items(CWnd& d, int id) {
    std::vector<std::string> out;
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(id));
    // A missing control or one that is not a list box gives a null list and so an empty result,
    // not a crash.
    for (int i = 0; list && i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      out.push_back((const char*)t);
    }
    return out;
  }
  // Row of the item by exact text, or -1 when it is not listed.
  int IndexOf(CWnd& d, int id, const std::string& item) {
    const auto items = Items(d, id);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == item) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    // Caption and text are joined so that one comparison covers both, along with the number and
    // order of the boxes.
    for (const auto& b : boxes_->boxes()) out.push_back(b.caption + "|" + b.text);
    return out;
  }
  char caption_[128] = {};
};

TEST_F(QuenzSymbols, MaterialSymbolCopiedThenRenamedOnTheSecondTime) {
  std::vector<std::string> files;
  bool logoShown = true;
  std::vector<std::string> typedName;
  driver_->On(1025, [&](CDialog& d) {
    char source[64] = {}, target[64] = {};
    d.GetDlgItemText(1033, source, sizeof source);
    d.GetDlgItemText(1034, target, sizeof target);
    typedName = {source, target};
    // The first name has nine characters, one over the limit, and the next three hold characters
    // that are refused. Each refusal leaves dialog 1025 open for the next try; xyz is accepted and
    // closes it.
    for (const char* name : {"abcdefghi", "..\\x", "a:b", "..", "xyz"}) {
      plat::test::SetControlText(d, 1034, name);
      plat::test::PressButton(d, IDOK);
    }
  });
  driver_->On(123, [&](CDialog& d) {
    d.GetWindowText(caption_, sizeof caption_);
    logoShown = d.GetDlgItem(1066)->IsWindowVisible() != FALSE;
    files = Items(d, 1032);
    plat::test::PressButton(d, IDOK);   // nothing chosen
    plat::test::SelectItem(d, 1032, IndexOf(d, 1032, "abc.bmp"));
    plat::test::PressButton(d, IDOK);   // copied at once
    // The source changes after the first copy, so the contents show which copy wrote what: abc.bmp
    // must keep shade 0x40 and xyz.bmp must get 0x41.
    Put(std::string(kPics) + "\\abc.bmp", Bmp(0x41));
    plat::test::PressButton(d, IDOK);   // there already: the question and dialog 1025
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYMBOL_ZAI);
  EXPECT_STREQ(caption_, "材料用ｼﾝﾎﾞﾙの設定");
  EXPECT_FALSE(logoShown);
  EXPECT_EQ(files, (std::vector<std::string>{"abc.bmp", "del.bmp"}));
  EXPECT_EQ(typedName, (std::vector<std::string>{"abc", "abc"}));
  EXPECT_EQ(Get(std::string(kBmp) + "abc.bmp"), Bmp(0x40));
  EXPECT_EQ(Get(std::string(kBmp) + "xyz.bmp"), Bmp(0x41));
  // Where ..\x would have landed if it had been joined to the bitmap folder.
  EXPECT_FALSE(Has("C:\\ULDRA\\x.bmp"));
  EXPECT_FALSE(Has("C:\\ULDRA\\BMP\\a.bmp"));
  const std::string bad = "入力ｴﾗｰ|ｼﾝﾎﾞﾙ名に使用できない文字があります。";
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"選択ｴﾗｰ|設定するｼﾝﾎﾞﾙﾌｧｲﾙが選択されていません。",
                                               "上書き確認|同一のｼﾝﾎﾞﾙﾌｧｲﾙがあります。",
                                               "入力ｴﾗｰ|ｼﾝﾎﾞﾙ名は８文字（漢字で４文字）以下でないといけません。", bad,
                                               bad, bad}));
  // Dialog 1025 is listed once, so all five names were tried in the same dialog.
  EXPECT_EQ(driver_->opened(), (std::vector<int>{123, 1025}));
}

TEST_F(QuenzSymbols, LayoutPictureAsTheLogoDeleteAndTheFolderGivenBack) {
  std::string onD;
  driver_->On(123, [&](CDialog& d) {
    d.GetWindowText(caption_, sizeof caption_);
    // With 1066 ticked the picture is stored as logo.bmp whatever its own name; the same selection
    // is copied again below with the box cleared.
    plat::test::SetCheck(d, 1066, 1);
    plat::test::SelectItem(d, 1032, IndexOf(d, 1032, "abc.bmp"));
    plat::test::PressButton(d, IDOK);
    plat::test::SetCheck(d, 1066, 0);
    plat::test::PressButton(d, IDOK);   // under its own name
    plat::test::SelectItem(d, 1032, IndexOf(d, 1032, "del.bmp"));
    // Button 3 is 削除: it removes the chosen file from the browsed folder, not from the layout
    // folder, and without a question, as the empty box list at the end shows.
    plat::test::PressButton(d, 3);
    // Another drive: its listing replaces the folder's.
    plat::test::SelectItem(d, 1031, IndexOf(d, 1031, "[-d-]"));
    char folder[64] = {};
    d.GetDlgItemText(1029, folder, sizeof folder);
    onD = folder;
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYMBOL_LYT);
  EXPECT_STREQ(caption_, "形式ﾌｧｲﾙ用ｼﾝﾎﾞﾙの設定");
  EXPECT_EQ(Get(std::string(kLayout) + "logo.bmp"), Bmp(0x40));
  EXPECT_EQ(Get(std::string(kLayout) + "abc.bmp"), Bmp(0x40));
  EXPECT_FALSE(Has(std::string(kPics) + "\\del.bmp"));
  // Only the drive is compared, since the folder shown on D: depends on the machine.
  EXPECT_EQ(onD.substr(0, 2), "D:");
  char cwd[256] = {};
  ASSERT_NE(_getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_STREQ(cwd, kPics);
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(QuenzSymbols, AFailedCopyAfterTheQuestionIsReported) {
  // A file of this name is already there, so the first OK leads straight to the question and
  // dialog 1025.
  Put(std::string(kBmp) + "abc.bmp", Bmp(0x10));
  std::unique_ptr<plat::test::FileFault> fault;
  driver_->On(1025, [&](CDialog& d) {
    // Set up only once dialog 1025 is open, so the first rename counted is the one of the
    // confirmed copy. The pointer lives outside the action because the fault must last until the
    // copy has run.
    fault = std::make_unique<plat::test::FileFault>(plat::test::FileStep::Rename, 1);
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(123, [&](CDialog& d) {
    plat::test::SelectItem(d, 1032, IndexOf(d, 1032, "abc.bmp"));
    plat::test::PressButton(d, IDOK);
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(ID_SYMBOL_ZAI);
  // Without this check the test could pass although no rename was ever made to fail.
  ASSERT_TRUE(fault && fault->Fired());
  fault.reset();
  // The failed overwrite must leave the old picture whole.
  EXPECT_EQ(Get(std::string(kBmp) + "abc.bmp"), Bmp(0x10));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"上書き確認|同一のｼﾝﾎﾞﾙﾌｧｲﾙがあります。",
                                               "複写ｴﾗｰ|ｼﾝﾎﾞﾙﾌｧｲﾙを複写できませんでした。"}));
}

}  // namespace
