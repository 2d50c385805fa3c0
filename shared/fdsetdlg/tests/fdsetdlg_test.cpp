// The set part of the disk dialogs as a second program has it (program 2, level 4, its
// delete button 190, a template of its own) driven headless: only that program's sets of
// that level listed, the chosen set shown, and a delete that leaves the other programs'
// sets on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fdsetdlg/fdsetdlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/resources.h"
#include "plat/dialogdriver.h"
#include "tirnel3/testing/installation.h"

namespace {

enum { kDialog = 111, kDelete = 190 };

using plat::DlgItem;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DlgItem kItems[] = {
    {plat::CTL_EDIT, IDC_FD_DRIVE, "", 14, 17, 40, 12, ES_READONLY | WS_BORDER},
    {plat::CTL_COMBOBOX, IDC_FD_DRIVES, nullptr, 60, 17, 64, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {plat::CTL_EDIT, IDC_FD_FREE, "", 60, 33, 40, 12, ES_READONLY | ES_RIGHT | WS_BORDER},
    {plat::CTL_EDIT, IDC_FD_NAME, "", 178, 16, 84, 12, kEdit},
    {plat::CTL_LISTBOX, IDC_FD_SETS, nullptr, 144, 31, 118, 38, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_STATIC, IDC_FD_TEXT, "", 144, 72, 84, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FD_VOLUMES, "", 230, 70, 20, 12, ES_READONLY | ES_RIGHT | WS_BORDER},
    {plat::CTL_EDIT, IDC_FD_COMMENT, "", 178, 86, 84, 12, kEdit},
    {plat::CTL_BUTTON, kDelete, "削除", 7, 114, 50, 15, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDOK, "了解", 162, 114, 50, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 218, 114, 50, 15, BS_PUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {kDialog, "保管", nullptr, 0, 275, 135, WS_POPUP | WS_CAPTION | DS_MODALFRAME, kItems, plat::CountOf(kItems)},
};

class SetDlg : public CFdSetDlg {
 public:
  // The id passed here must be the one kItems gives the button, because the test presses kDelete
  // in that template.
  SetDlg() : CFdSetDlg(kDialog, nullptr, 2, 4, kDelete) {}
};

// Reads through a zeroed buffer, so the result is a terminated, empty text when nothing is written
// to it.
std::string Text(CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

class FdSetDlgTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    static plat::ResourceSet set;
    set.dialogs = kDialogs;
    set.dialogCount = plat::CountOf(kDialogs);
    static bool done = false;
    // SetUp runs again for each test of the fixture, while the flag and the set are static: the
    // templates are registered once per process and the set outlives each fixture object.
    if (!done) plat::RegisterResources(&set);
    done = true;
    std::filesystem::create_directories(suite().root() + "/floppy");
    // Drive A: becomes a folder below the suite's root, so the test needs no real floppy disk.
    plat::SetDrive('A', suite().root() + "/floppy", true);
    // Sets of two programs and two levels on one disk.
    const std::string hex(406, '0');
    // After the version line, each set is one tab-separated line that starts with program and
    // level. In "2,4", "first", date, "note", "0301", "1", the test later meets the name, the
    // comment and the volume count "1" again in the dialog's fields.
    std::string index = "Ver6.0\r\n";
    index += "1,3\tcabinet\t2003/01/01 10:00\t\t030101\t1\t" + hex + "\r\n";
    index += "2,3\tother\t2003/01/02 10:00\t\t030102\t1\t" + hex + "\r\n";
    index += "2,4\tfirst\t2003/01/03 10:00\tnote\t0301\t1\t" + hex + "\r\n";
    index += "2,4\tsecond\t2003/01/04 10:00\t\t0302\t1\t" + hex + "\r\n";
    Put("A:\\FDSAVE.IDX", index);
    // Each archive carries its set's name and program number, so "first" of program 2 is
    // first-2.lzh. The content is a dummy, as the test only asks whether the files exist.
    for (const char* f : {"A:\\cabinet-1.lzh", "A:\\other-2.lzh", "A:\\first-2.lzh", "A:\\second-2.lzh"}) Put(f, "x");
  }
  plat::test::DialogDriver driver;
  plat::MessageBoxScript boxes;
};

TEST_F(FdSetDlgTest, ListsTheProgramsSetsOfItsLevelAndDeletesThroughItsButton) {
  std::vector<std::string> listed, afterDelete;
  std::string name, comment, volumes;
  // Copies the list's texts out while the dialog is open, since the control cannot be asked after
  // DoModal returns.
  auto items = [](CDialog& d) {
    std::vector<std::string> out;
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FD_SETS));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      out.push_back(t.c_str());
    }
    return out;
  };
  // The answer has to be waiting before DoModal, because the delete button asks its question while
  // the dialog is still running.
  boxes.Answer(IDYES);
  // The handler works on the open dialog and only stores what it sees; the checks follow after
  // DoModal. Its captures by reference hold because these locals outlive that call. It must end by
  // closing the dialog, here with IDCANCEL.
  driver.On(kDialog, [&](CDialog& d) {
    listed = items(d);
    plat::test::SelectItem(d, IDC_FD_SETS, 0);
    name = Text(d, IDC_FD_NAME);
    comment = Text(d, IDC_FD_COMMENT);
    volumes = Text(d, IDC_FD_VOLUMES);
    plat::test::PressButton(d, kDelete);
    // Read before the dialog closes, to show that the delete also refreshes the open list.
    afterDelete = items(d);
    plat::test::PressButton(d, IDCANCEL);
  });
  SetDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Of the four index lines, "cabinet" drops out by program (1,3) and "other" by level (2,3),
  // which leaves the two 2,4 sets in index order.
  EXPECT_EQ(listed, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(name, "first");
  EXPECT_EQ(comment, "note");
  EXPECT_EQ(volumes, "1");
  EXPECT_EQ(afterDelete, std::vector<std::string>{"second"});
  // An ASSERT, because the next check reads element 0 and must not run on an empty list.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "削除してもいいですか？");
  EXPECT_FALSE(Has("A:\\first-2.lzh"));
  for (const char* f : {"A:\\cabinet-1.lzh", "A:\\other-2.lzh", "A:\\second-2.lzh"}) EXPECT_TRUE(Has(f)) << f;
  const std::string index = Get("A:\\FDSAVE.IDX");
  // The tabs on both sides make the search match a whole field, not part of another text.
  EXPECT_EQ(index.find("\tfirst\t"), std::string::npos);
  for (const char* s : {"\tcabinet\t", "\tother\t", "\tsecond\t"}) EXPECT_NE(index.find(s), std::string::npos) << s;
}

}  // namespace
