// The folder choice dialog's edge cases as one table, for the dialog tests of every
// program that opens it (each runs it in its own private installation, whose drive table
// maps C: and D:): ".." in a folder and in a root, a sub-folder, a missing expected file,
// an initial "\", 取消 after another drive and 了解 after a double click.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "folderref/folderrefdlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"

namespace folderref_testing {

inline void Pick(CDialog& d, int list, const char* entry) {
  auto* l = static_cast<CListBox*>(d.GetDlgItem(list));
  plat::test::SelectItem(d, list, l->FindStringExact(-1, entry));
}

inline std::string Edit(CDialog& d, int id) {
  char buf[260] = {};
  d.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

// The entry the drive list shows as chosen, "" when none.
inline std::string ChosenDrive(CDialog& d) {
  auto* l = static_cast<CListBox*>(d.GetDlgItem(IDC_FR_DRIVES));
  CString t;
  if (l->GetCurSel() >= 0) l->GetText(l->GetCurSel(), t);
  return t.c_str();
}

// Runs every case; boxes records the message boxes of the program.
inline void RunFolderRefEdgeCases(plat::test::DialogDriver& driver, plat::MessageBoxScript& boxes) {
  ASSERT_TRUE(plat::MakeDirs("D:\\DATA\\"));
  ASSERT_TRUE(plat::MakeDirs("D:\\WORK\\"));
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\"));
  ASSERT_TRUE(plat::WriteWholeFile("C:\\CAD\\main.exe", "x"));
  struct Case {
    const char* name;
    const char* initial;
    const char* check;             // expected sub-path, "" none
    std::function<void(CDialog&)> act;
    const char* result;            // m_strFolder after IDOK, "cancelled" otherwise
    const char* box;               // the one message box, "" none
  } cases[] = {
      {"'..' in a folder", "D:\\DATA", "", [](CDialog& d) { Pick(d, IDC_FR_FOLDERS, ".."); plat::test::PressButton(d, IDOK); },
       "D:\\DATA\\", ""},
      {"'..' in a root", "D:\\", "",
       [](CDialog& d) {
         EXPECT_EQ(ChosenDrive(d), "[-d-]") << "the drive it opens on, as its field";
         Pick(d, IDC_FR_FOLDERS, "..");
         plat::test::PressButton(d, IDOK);
       },
       "D:\\", ""},
      {"a sub-folder", "D:\\", "", [](CDialog& d) { Pick(d, IDC_FR_FOLDERS, "WORK"); plat::test::PressButton(d, IDOK); },
       "D:\\WORK\\", ""},
      {"missing expected file", "D:\\", "\\main.exe",
       [](CDialog& d) {
         Pick(d, IDC_FR_FOLDERS, "WORK");
         plat::test::PressButton(d, IDOK);
         EXPECT_TRUE(IsWindow(d.m_hWnd)) << "the dialog stays";
         plat::test::PressButton(d, IDCANCEL);
       },
       "cancelled", "図面ｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。"},
      {"present expected file", "C:\\", "\\main.exe",
       [](CDialog& d) { Pick(d, IDC_FR_FOLDERS, "CAD"); plat::test::PressButton(d, IDOK); }, "C:\\CAD\\", ""},
      {"initial backslash", "\\", "",
       [](CDialog& d) {
         EXPECT_EQ(Edit(d, IDC_FR_DRIVE), "");
         EXPECT_EQ(Edit(d, IDC_FR_FOLDER), "\\");
         EXPECT_EQ(ChosenDrive(d), "[-c-]") << "the current drive";
         EXPECT_GE(static_cast<CListBox*>(d.GetDlgItem(IDC_FR_FOLDERS))->FindStringExact(-1, "CAD"), 0)
             << "the root of the current drive C:";
         plat::test::PressButton(d, IDCANCEL);
       },
       "cancelled", ""},
      {"取消 after another drive", "C:\\CAD", "",
       [](CDialog& d) {
         EXPECT_EQ(ChosenDrive(d), "[-c-]");
         Pick(d, IDC_FR_DRIVES, "[-d-]");
         EXPECT_EQ(Edit(d, IDC_FR_DRIVE), "d:");
         plat::test::PressButton(d, IDCANCEL);
       },
       "cancelled", ""},
      {"了解 after a double click", "D:\\", "",
       [](CDialog& d) {
         Pick(d, IDC_FR_FOLDERS, "WORK");
         d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FR_FOLDERS, LBN_DBLCLK), 0);
         plat::test::PressButton(d, IDOK);   // nothing is selected after the double click
         Pick(d, IDC_FR_FOLDERS, "..");
         plat::test::PressButton(d, IDOK);
       },
       "D:\\WORK\\", "ﾎﾙﾀﾞを指定して下さい。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(_chdir("C:\\"), 0);
    const int drive = _getdrive();
    char before[260] = {};
    _getcwd(before, sizeof before);
    boxes.Clear();
    CFolderRefDlg dlg;
    dlg.m_strFolder = c.initial;
    dlg.m_strCheckFile = c.check;
    dlg.m_strCheckMsg = "図面ｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。";
    driver.On(IDD_FOLDERREF, c.act);
    const std::string result = dlg.DoModal() == IDOK ? dlg.m_strFolder : std::string("cancelled");
    EXPECT_EQ(result, c.result);
    if (*c.box) {
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text, c.box);
    } else {
      EXPECT_TRUE(boxes.boxes().empty());
    }
    char after[260] = {};
    _getcwd(after, sizeof after);
    EXPECT_EQ(_getdrive(), drive);
    EXPECT_STREQ(after, before);
  }
  // A current folder longer than any fixed buffer is put back whole.
  const std::string deep = "D:\\" + std::string(90, 'L') + "\\" + std::string(90, 'M');
  ASSERT_TRUE(plat::MakeDirs(deep + "\\SUB\\"));
  ASSERT_EQ(_chdir(deep.c_str()), 0);
  CFolderRefDlg dlg;
  dlg.m_strFolder = "C:\\";
  driver.On(IDD_FOLDERREF, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  char after[400] = {};
  _getcwd(after, sizeof after);
  EXPECT_EQ(std::string(after), deep);
  CFolderRefDlg inside;
  inside.m_strFolder = deep;
  driver.On(IDD_FOLDERREF, [](CDialog& d) {
    Pick(d, IDC_FR_FOLDERS, "SUB");
    plat::test::PressButton(d, IDOK);
  });
  ASSERT_EQ(inside.DoModal(), IDOK);
  EXPECT_EQ(inside.m_strFolder, deep + "\\SUB\\");
  ASSERT_EQ(_chdir("C:\\"), 0);
}

}  // namespace folderref_testing
