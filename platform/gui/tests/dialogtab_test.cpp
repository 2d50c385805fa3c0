// Tab in a dialog from a control that is no tab stop itself, as a radio button is after
// the arrows chose it: the focus goes on to the next stop after it in the dialog's order,
// not back to the first stop of the dialog.
#include <gtest/gtest.h>
#include "plat/app.h"
#include "plat/dialog.h"
#include "plat/keys.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"

namespace {

enum { IDD_TABS = 120, IDC_K1 = 1201, IDC_K2, IDC_K3, IDC_NAME, IDC_CHECK };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDC_K1, "Estimate", 7, 7, 50, 10, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_K2, "Invoice", 60, 7, 50, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_K3, "Other", 113, 7, 50, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_EDIT, IDC_NAME, "", 7, 22, 80, 12, WS_TABSTOP | WS_GROUP | WS_BORDER},
    {plat::CTL_BUTTON, IDC_CHECK, "Check", 7, 38, 60, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 100, 55, 50, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_TABS, "Tabs", nullptr, 9, 170, 75, WS_CAPTION, kItems, plat::CountOf(kItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

TEST(DialogTab, GoesOnFromWhereTheFocusIs) {
  plat::test::DialogDriver driver;
  driver.On(IDD_TABS, [](CDialog& d) {
    struct Case { int from; bool back; int focus; };
    const Case cases[] = {
        {IDC_K2, false, IDC_NAME},     // a radio the arrows reached: on to the name
        {IDC_K3, false, IDC_NAME},
        {IDC_K1, false, IDC_NAME},     // the group's stop itself
        {IDC_NAME, false, IDC_CHECK},
        {IDCANCEL, false, IDC_K1},     // round from the last stop
        {IDC_K3, true, IDC_K1},        // back from a radio: the stop before it
        {IDC_NAME, true, IDC_K1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.from << (c.back ? " back" : ""));
      CWnd* next = d.GetNextDlgTabItem(d.GetDlgItem(c.from), c.back ? TRUE : FALSE);
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->m_hWnd, d.GetDlgItem(c.focus)->m_hWnd);
    }
    // The key itself, as the user presses it on the chosen radio button.
    HWND k2 = d.GetDlgItem(IDC_K2)->m_hWnd;
    ::SetFocus(k2);
    MSG m{k2, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessage(d.m_hWnd, &m));
    EXPECT_EQ(GetFocus(), d.GetDlgItem(IDC_NAME)->m_hWnd);
    plat::test::PressButton(d, IDCANCEL);
  });
  CDialog dlg(IDD_TABS);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
