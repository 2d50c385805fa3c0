// The expense editors opened from the expense pane of an open estimate: Cancel after changes
// leaves keihi.mst as it was, OK of a percentage class stores its rounding in the estimate's
// attribute record and the settings, the rate editor's data check, and pictures of the four
// editors with their owner-drawn lists.
#include <cstring>
#include <string>

#include "dlg_keihi.h"
#include "estwindow.h"
#include "varo4ids.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "tirnel3/startup.h"

CVaro4App theApp;

namespace {

const char kMaster[] =
    "1,諸経費,10,1,0,0,0,0,0,0\r\n"
    "2,運搬費,3,1,0,0,0,0,0,0\r\n"
    "2,安全費,2,0,0,0,0,0,0,1\r\n"
    "3,機器費,4,1,0,1,0,0,1,0\r\n"
    "5,申請費,50000,0,0,0,0,0,0,0\r\n";

class KeihiWindow : public EstWindow {
 protected:
  void Open() {
    plat::MakeDirs(GetMstDrv(1, -1).c_str());
    master = std::string((const char*)GetMstDrv(1, -1)) + "keihi.mst";
    suite.Write(master, kMaster);
    auto s = Blank();
    s->rows[0] = VRow(1, "A", 1, 1000);
    OpenWith(s.get());
    view_->m_trade = 1;
  }
  std::string File() { return plat::FileExists(master) ? suite.Read(master) : std::string("<none>"); }
  std::string master;
};

TEST_F(KeihiWindow, CancelUndoesTheRun) {
  Open();
  plat::test::DialogDriver driver;
  driver.On(11041, [](CDialog& d) {
    plat::test::SelectItem(d, 135, 1);
    char text[64] = {};
    d.GetDlgItemText(137, text, sizeof text);
    EXPECT_STREQ(text, "安全費");
    EXPECT_EQ(d.IsDlgButtonChecked(8111), 1u);   // base 7
    EstShot(d.m_hWnd, "expense-rates.png");
    // The selected line on a recording device: name in 8/10 and rate in 2/10 of what the six
    // item heights at the right leave, the base's text centred there.
    HDC dc = plat::CreateRecordingDC(400, 20);
    DRAWITEMSTRUCT dis{};
    dis.CtlID = 135;
    dis.itemID = 1;
    dis.itemState = ODS_SELECTED;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, 400, 20};
    static_cast<CKeihiListDlg&>(d).OnDrawItem(135, &dis);
    auto fills = plat::RecordedCalls(dc, "FillRect");
    ASSERT_EQ(fills.size(), 1u);
    auto texts = plat::RecordedCalls(dc, "DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "安全費");
    EXPECT_EQ(texts[0].args[2], 224);
    EXPECT_EQ(texts[0].textColor, RGB(255, 255, 255));
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_NE(texts[1].args.back() & DT_RIGHT, 0);
    EXPECT_EQ(texts[2].text, "材料原価費合計");
    EXPECT_EQ(texts[2].args[0], 280);
    EXPECT_NE(texts[2].args.back() & DT_CENTER, 0);
    auto lines = plat::RecordedCalls(dc, "LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args[0], 224);
    EXPECT_EQ(lines[1].args[0], 280);
    DeleteDC(dc);
    plat::test::PressButton(d, 152);               // 削除
    plat::test::SetControlText(d, 137, "共通費");
    plat::test::SetControlText(d, 134, "5");
    plat::test::PressButton(d, 4);                 // 追加
    plat::test::PressButton(d, IDCANCEL);
  });
  view_->OnKeihiAreaClick({30, 16});
  ASSERT_EQ(driver.opened().size(), 1u);
  EXPECT_EQ(File(), kMaster);

  // OK with an empty rate typed is held by the data check.
  driver.On(11041, [](CDialog& d) {
    plat::test::SetControlText(d, 137, "x");
    plat::test::SetControlText(d, 134, "");
    plat::test::PressButton(d, IDOK);
    EXPECT_TRUE(d.IsWindowVisible());
    plat::test::PressButton(d, IDCANCEL);
  });
  const size_t before = boxes.boxes().size();
  view_->OnKeihiAreaClick({31, 15});
  EXPECT_EQ(boxes.boxes().size(), before + 1);

  // Other columns open nothing.
  view_->OnKeihiAreaClick({32, 15});
  EXPECT_EQ(driver.opened().size(), 2u);
}

TEST_F(KeihiWindow, RoundingGoesIntoTheAttributeRecord) {
  Open();
  plat::test::DialogDriver driver;
  driver.On(118, [](CDialog& d) {
    EXPECT_EQ(d.GetDlgItemInt(134), 10u);
    EXPECT_EQ(d.IsDlgButtonChecked(1035), 1u);
    plat::test::SetControlText(d, 134, "200.4");
    plat::test::SetCheck(d, 8105, 0);
    plat::test::SetCheck(d, 8108, 1);   // 千
    EstShot(d.m_hWnd, "expense-single.png");
    plat::test::PressButton(d, IDOK);
  });
  view_->OnKeihiAreaClick({30, 14});
  EXPECT_NE(File().find("1,諸経費,200,1,0,0,0,0,0,0"), std::string::npos);
  EXPECT_EQ(Doc()->m_atr->expenseRounding[0], 3);
  EXPECT_EQ(GetHistKeihiHasuu(1), 3);
  SheetAtr back{};
  ASSERT_EQ(ReadSheetAtr(nullptr, stem.c_str(), &back), 1);
  EXPECT_EQ(back.expenseRounding[0], 3);
  EXPECT_FALSE(plat::FileExists(std::string((const char*)GetWorkDrv()) + "keihi.mst"));

  // Category rates and fixed amounts: pictures of their lists.
  driver.On(119, [](CDialog& d) {
    plat::test::SelectItem(d, 135, 0);
    EXPECT_EQ(d.IsDlgButtonChecked(8105), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(8106), 0u);
    EstShot(d.m_hWnd, "expense-categories.png");
    plat::test::PressButton(d, IDCANCEL);
  });
  view_->OnKeihiAreaClick({30, 18});
  driver.On(3423, [](CDialog& d) {
    plat::test::SelectItem(d, 135, 0);
    char text[64] = {};
    d.GetDlgItemText(134, text, sizeof text);
    EXPECT_STREQ(text, "50,000");
    EstShot(d.m_hWnd, "expense-amounts.png");
    HDC dc = plat::CreateRecordingDC(400, 20);
    DRAWITEMSTRUCT dis{};
    dis.CtlID = 135;
    dis.itemID = 0;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, 400, 20};
    static_cast<CKeihiListDlg&>(d).OnDrawItem(135, &dis);
    auto texts = plat::RecordedCalls(dc, "DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "申請費");
    EXPECT_EQ(texts[0].args[2], 280);
    EXPECT_EQ(texts[0].textColor, RGB(0, 0, 0));
    EXPECT_EQ(texts[1].text, "50,000");
    EXPECT_NE(texts[1].args.back() & DT_RIGHT, 0);
    DeleteDC(dc);
    plat::test::PressButton(d, IDCANCEL);
  });
  view_->OnKeihiAreaClick({31, 25});
  EXPECT_EQ(driver.opened().size(), 3u);
}

// A click on a line's name in the expense pane opens its editor on that line, showing its
// name and rate; 了解 untouched closes it and changes nothing.
TEST_F(KeihiWindow, AClickedLineIsShownAndAnUntouchedEditorCloses) {
  Open();
  view_->OnPanelButton(IDC_KEIHI_PANE);   // the 経費 button
  ASSERT_EQ(2, view_->m_lowerPane);
  plat::test::DialogDriver driver;
  struct Seen { std::string name, rate; int sel = -2; bool closed = false; } seen;
  auto look = [&seen](CDialog& d) {
    char text[64] = {};
    d.GetDlgItemText(137, text, sizeof text);
    seen.name = text;
    d.GetDlgItemText(134, text, sizeof text);
    seen.rate = text;
    seen.sel = (int)d.SendDlgItemMessage(135, LB_GETCURSEL, 0, 0);
    plat::test::PressButton(d, IDOK);
    seen.closed = !d.IsWindowVisible();
  };
  driver.On(11041, look);
  RECT r{};
  view_->GetKeihiNameRect(&r, 16);   // the second rate line, 安全費 2%
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const size_t boxesBefore = boxes.boxes().size();
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, at);
  ASSERT_EQ(driver.opened().size(), 1u);
  EXPECT_EQ(seen.name, "安全費");
  EXPECT_EQ(seen.rate, "2");
  EXPECT_EQ(seen.sel, 1);
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(boxes.boxes().size(), boxesBefore);
  EXPECT_EQ(File(), kMaster);

  // The amount editor from its first line: 50,000 shown.
  driver.On(3423, look);
  view_->GetKeihiNameRect(&r, 22);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ASSERT_EQ(driver.opened().size(), 2u);
  EXPECT_EQ(seen.name, "申請費");
  EXPECT_EQ(seen.rate, "50,000");
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(File(), kMaster);
}

}  // namespace
