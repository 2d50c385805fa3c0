// The window-level conveniences: dialog file lists, the drive combo box, history lists in
// combo boxes and edit fields, and the modifier-key tests.
#include <string>

#include "data_fixture.h"
#include "plat/controls.h"
#include "plat/wnd.h"
#include "tirnel3/fileops.h"
#include "tirnel3/format.h"
#include "tirnel3/history.h"

namespace {

// The helpers reach the controls through the parent and a control ID, so 101 (list), 102 (combo
// box) and 103 (edit field) here must agree with the IDs the tests pass.
class DialogHelpersTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(frame_.Create(nullptr, "tirnel3 test", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}, nullptr, 0));
    ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, RECT{10, 10, 200, 200}, &frame_, 101));
    ASSERT_TRUE(combo_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{210, 10, 390, 200}, &frame_, 102));
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 210, 200, 230}, &frame_, 103));
  }
  void TearDown() override {
    // Destroying the frame also destroys its three child controls, so this has to come before the
    // base fixture is torn down.
    frame_.DestroyWindow();
    DataTest::TearDown();
  }
  CWnd frame_;
  CListBox list_;
  CComboBox combo_;
  CEdit edit_;
};

TEST_F(DialogHelpersTest, FileListWithAndWithoutExtensions) {
  Put("D:\\L\\a.txt", "");
  Put("D:\\L\\b.txt", "");
  Put("D:\\L\\c.dat", "");
  // This entry must be gone after the listing: the count is then 2, not 3.
  list_.AddString("old");
  EXPECT_EQ(MyDlgDirList(&frame_, "D:\\L\\*.txt", 101, 0), 2);
  ASSERT_EQ(list_.GetCount(), 2);
  CString text;
  list_.GetText(0, text);
  EXPECT_EQ(text, "a");
  // The last argument chooses the form of the names: 0 cuts the extension ("a"), 1 keeps it
  // ("b.txt").
  EXPECT_EQ(MyDlgDirList(&frame_, "D:\\L\\*.txt", 101, 1), 2);
  list_.GetText(1, text);
  EXPECT_EQ(text, "b.txt");
}

TEST_F(DialogHelpersTest, DriveOfTheDriveComboBox) {
  // Three bytes are just enough for "d:" and its terminator, and the 'x' filling would expose a
  // terminator that was not written.
  char drive[3] = {'x', 'x', 'x'};
  combo_.SetWindowText("[-d-]");
  MyDlgDirSelectComboBox(frame_.m_hWnd, drive, 102);
  EXPECT_STREQ(drive, "d:");
  combo_.SetWindowText("");
  MyDlgDirSelectComboBox(frame_.m_hWnd, drive, 102);
  EXPECT_STREQ(drive, "");
}

TEST_F(DialogHelpersTest, HistoryInAComboBox) {
  UpdateHist(3, "b");
  UpdateHist(3, "a");
  // The newest text stands first, so adding "b" and then "a" puts "b" at index 1. With a null text
  // and the flag 1, the edit part takes the newest entry.
  AddHistString(&combo_, 3, 1, nullptr);
  ASSERT_EQ(combo_.GetCount(), 2);
  CString text;
  combo_.GetLBText(1, text);
  EXPECT_EQ(text, "b");
  combo_.GetWindowText(text);
  EXPECT_EQ(text, "a");
  AddHistString(&combo_, 3, 1, "typed");
  combo_.GetWindowText(text);
  EXPECT_EQ(text, "typed");
  // The flag 0 leaves the edit part alone but still appends the list. Nothing is cleared between
  // calls: three calls with two entries each give the 6 items expected below.
  AddHistString(&combo_, 3, 0, "unused");
  combo_.GetWindowText(text);
  EXPECT_EQ(text, "typed");
  EXPECT_EQ(combo_.GetCount(), 6);
  combo_.ResetContent();
  AddHistString(&combo_, 8, 1, nullptr);  // an empty list
  combo_.GetWindowText(text);
  EXPECT_EQ(text, "");
}

TEST_F(DialogHelpersTest, HistoryFromAnEditField) {
  edit_.SetWindowText("電気工事");
  EXPECT_STREQ(UpHistString(&edit_, 6), "電気工事");
  char slots[HIST_ENTRIES][HIST_SLOT];
  ASSERT_EQ(ReadHist(6, slots), 1);
  EXPECT_STREQ(slots[0], "電気工事");
  edit_.SetWindowText("");
  EXPECT_STREQ(UpHistString(&edit_, 6), "");
  EXPECT_EQ(ReadHist(6, slots), 1);  // an empty text is never stored
  // A longer text is cut: of 120 characters, 99 come back.
  edit_.SetWindowText(std::string(120, 'x').c_str());
  EXPECT_EQ(std::string(UpHistString(&edit_, 7)), std::string(99, 'x'));
}

TEST_F(DialogHelpersTest, NoModifierKeysHeld) {
  EXPECT_EQ(IsShiftKeyDown(), 0);
  EXPECT_EQ(IsCtrlKeyDown(), 0);
}

}  // namespace
