// The ledger screen driven headless from its menu, toolbar, buttons and books: creating
// ledgers and entries, the modes of the book and entry windows, the toolbar's pressed
// buttons, the size toggles and the commands that wait for later parts.
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/testsupport.h"
#include "tirnel3/settings_calc.h"
#include "varo5start.h"
#include "varo5winfixture.h"

CVaro5App theApp;

namespace {

TEST(Varo5ScreenRules, LayoutActionsAndScrolling) {
  const RECT book = ScaleDesign(350 * 2 + 10, 490 * 1 + 90, 330, 450, 2740, 1570);
  EXPECT_EQ(book.left, 710);
  EXPECT_EQ(book.top, 580);
  EXPECT_EQ(book.right, 1040);
  const RECT half = ScaleDesign(1160, 530, 1480, 330, 1370, 785);
  EXPECT_EQ(half.left, 580);
  EXPECT_EQ(half.top, 265);
  EXPECT_EQ(half.right, 580 + 740);
  struct Case {
    bool wordDel, docDel, word, doc, cad, link;
    int action;
  } cases[] = {{true, true, true, true, true, true, 13}, {false, true, true, false, false, true, 12},
               {false, false, true, true, false, true, 3}, {false, false, false, true, true, true, 2},
               {false, false, false, false, true, true, 1}, {false, false, false, false, true, false, 0},
               {false, false, false, false, false, true, 0}};
  for (const Case& c : cases) EXPECT_EQ(EntryActionOf(c.wordDel, c.docDel, c.word, c.doc, c.cad, c.link), c.action);
  EXPECT_EQ(ScrollStep(47, 47, SB_LINEDOWN, 0), 47);
  EXPECT_EQ(ScrollStep(3, 47, SB_PAGEDOWN, 0), 4);
  EXPECT_EQ(ScrollStep(0, 96, SB_LINEUP, 0), 0);
  EXPECT_EQ(ScrollStep(5, 96, SB_THUMBTRACK, 50), 5) << "the books move only when the thumb is let go";
  EXPECT_EQ(ScrollStep(5, 96, SB_THUMBPOSITION, 50), 50);
  EXPECT_EQ(ToggledHeight(768, 3, 4, true), 576);
  EXPECT_EQ(ToggledHeight(768, 9, 10, true), 691);
  EXPECT_EQ(ToggledHeight(768, 9, 10, false), 768);
}

class ScreenTest : public Varo5WindowTest {};

TEST_F(ScreenTest, ANewLedgerAndEntryFromTheMenuAndTheButton) {
  SetMituNoIni("E", 1, 1);
  SetMituNoIni("41", 1, 2);
  Varo5Program().mituNoAdvance = 1;
  Open();
  EXPECT_EQ(Varo5().currentLedger, -1);
  EXPECT_TRUE(MenuHas(::GetMenu(frameHwnd_), ID_V5_HELP));
  driver_->On(IDD_DAICHOUNEW, [](CDialog& d) {
    plat::test::SetControlText(d, 102, "第一工区");
    plat::test::SetCheck(d, 212, 1);
    plat::test::PressButton(d, IDOK);
  });
  Menu(ID_V5_NEWLEDGER);
  ASSERT_EQ(Varo5().currentLedger, 0);
  EXPECT_EQ(LedgerAt(0).kind, 2);
  EXPECT_EQ(LedgerAt(0).nameAsCustomer, 1);
  EXPECT_EQ(FieldText(LedgerAt(0).name), "第一工区");

  std::string number, customer, caption;
  driver_->On(IDD_TANPMITUNEW, [&](CDialog& d) {
    char buf[64];
    d.GetDlgItemText(120, buf, sizeof buf);
    number = buf;
    d.GetDlgItemText(104, buf, sizeof buf);
    customer = buf;
    d.GetWindowText(buf, sizeof buf);
    caption = buf;
    plat::test::SetControlText(d, 113, "配管工事");
    plat::test::SetControlText(d, 155, "本館");
    plat::test::PressButton(d, 203);
    plat::test::PressButton(d, IDOK);
  });
  ::SendMessage(screen_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_V5_NEWENTRY, BN_CLICKED), (LPARAM)screen_->m_newEntry.m_hWnd);
  plat::PumpMessages(30);
  EXPECT_EQ(number, "E42");
  EXPECT_EQ(customer, "第一工区");
  EXPECT_EQ(caption, "新しく見積書を作成する");
  const TanpEntryRecord e = EntryAt(0);
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.trade, 3);
  EXPECT_EQ(FieldText(e.kouji), "配管工事");
  EXPECT_EQ(FieldText(e.stem), "ta001001");
  EXPECT_EQ(GetKoujiShubetuV5(), 3);
  EXPECT_TRUE(Has(std::string(kData) + "ta001001.dt1"));
  EXPECT_EQ(Varo5().currentEntry, 0);

  // The combined box runs dialog 114; cancelling it makes no entry.
  const std::string before = Get(std::string(kData) + "ta001");
  driver_->On(IDD_TANPMITUNEW, [](CDialog& d) {
    plat::test::SetCheck(d, 168, 1);
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(114, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  screen_->NewEntry();
  plat::PumpMessages(20);
  EXPECT_EQ(EntryAt(1).kind, 0);
  EXPECT_EQ(Get(std::string(kData) + "ta001"), before);
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "配管工事");
}

TEST_F(ScreenTest, BooksAndEntriesInEachMode) {
  std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
  l[0] = Ledger(1, 2, "見積");
  l[1] = Ledger(2, 1, "請求");
  WriteLedgers(l);
  std::vector<TanpEntryRecord> a(TANP_ENTRIES), b(TANP_ENTRIES);
  a[0] = Entry(1, 1, 2, "一");
  a[1] = Entry(1, 2, 2, "二");
  b[0] = Entry(2, 1, 1, "請");
  WriteEntryFile(1, a);
  WriteEntryFile(2, b);
  SetDaichouV5(0);
  Open();
  ASSERT_EQ(Varo5().currentLedger, 0);
  EXPECT_EQ(FieldText(EntryAt(1).kouji), "二");

  // Copy (down) of entry 1 into the invoice ledger: pick, then the target book.
  Tool(ID_V5_COPYUP);
  EXPECT_TRUE(Pressed(ID_V5_COPYUP));
  ClickEntry(1);
  EXPECT_EQ(screen_->m_mode, 3);
  ClickEntry(0);
  EXPECT_TRUE(Said("複写先の台帳を選択してください。"));
  ClickBook(5);  // an empty shelf place
  EXPECT_TRUE(Said("登録されている、台帳を選択して下さい。"));
  EXPECT_EQ(screen_->m_mode, 3);
  // ｽﾀｰﾄ画面 is refused while the copy is pending.
  Menu(ID_V5_START);
  EXPECT_TRUE(Said("複写中です。(取消を選択)"));
  ClickBook(1);
  EXPECT_EQ(screen_->m_mode, 0);
  plat::PumpMessages(30);
  EXPECT_FALSE(Pressed(ID_V5_COPYUP));
  const auto inv = ReadEntryFile(2);
  EXPECT_EQ(FieldText(inv[0].kouji), "二") << "copied on top";
  EXPECT_EQ(inv[0].kind, 1);

  // Move the entry inside the open ledger, to the place below the last one.
  Menu(ID_V5_MOVE);
  ClickEntry(0);
  EXPECT_EQ(screen_->m_mode, 5);
  ClickEntry(3);
  EXPECT_EQ(FieldText(EntryAt(3).kouji), "一");
  EXPECT_EQ(EntryAt(2).kind, 0);

  // A ledger picked for a move cannot go onto an entry.
  Menu(ID_V5_MOVE);
  ClickBook(1);
  EXPECT_EQ(screen_->m_mode, 5);
  ClickEntry(0);
  EXPECT_TRUE(Said("台帳を帳面に移動できません。"));
  ClickBook(0);  // onto the open ledger's place: the invoice ledger comes first
  EXPECT_EQ(LedgerAt(0).id, 2);
  EXPECT_EQ(Varo5().currentLedger, 0);
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "二") << "the ledger now at the open index is shown";

  // Delete the estimate ledger (now slot 1): confirmed with Yes; the screen is reset.
  Menu(ID_V5_DELETE);
  boxes_->Answer(IDYES);
  ClickBook(1);
  EXPECT_EQ(LedgerAt(1).kind, 0);
  EXPECT_EQ(Varo5().currentLedger, -1);
  EXPECT_FALSE(Has(std::string(kData) + "ta001"));

  // Change the remaining ledger through dialog 116: 17 bytes are refused, 16 taken.
  driver_->On(IDD_DAICHOUCHG, [](CDialog& d) {
    plat::test::SetControlText(d, 102, "１２３４５６７８9");
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_DAICHOUCHG, [](CDialog& d) {
    plat::test::SetControlText(d, 102, "１２３４５６７８");
    plat::test::PressButton(d, IDOK);
  });
  Menu(ID_V5_CHANGE);
  boxes_->Clear();
  ClickBook(0);
  EXPECT_FALSE(boxes_->boxes().empty()) << "the framework's length message";
  EXPECT_EQ(FieldText(LedgerAt(0).name), "１２３４５６７８");
  EXPECT_EQ(screen_->m_mode, 0);
}

// A book's kind word stands whole on its cover: below the gold band at the top of the
// book picture and above the white name label, between the dark edges.
TEST_F(ScreenTest, TheKindWordOfABookStandsWholeOnItsCover) {
  std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
  l[0] = Ledger(1, 2, "見積");
  l[1] = Ledger(2, 1, "請求");
  WriteLedgers(l);
  Open();
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const HWND book = screen_->m_books[p].m_hWnd;
    RECT r;
    ::GetClientRect(book, &r);
    ASSERT_GT(r.right, 40);
    // daichou11/21.bmp, 110 x 150 scaled to the window: band to row 18, label from row
    // 86, dark edges 5 columns wide.
    const int band = (19 * r.bottom + 149) / 150, label = 86 * r.bottom / 150;
    const int left = (5 * r.right + 109) / 110, right = 105 * r.right / 110;
    auto ink = [&](int y) {
      for (int x = left; x < right; ++x) {
        const COLORREF c = plat::test::WindowPixel(book, x, y);
        if (GetRValue(c) < 12 && GetGValue(c) < 12 && GetBValue(c) < 12) return true;
      }
      return false;
    };
    int first = -1, last = -1;
    for (int y = 0; y < label; ++y)
      if (ink(y)) {
        if (first < 0) first = y;
        last = y;
      }
    ASSERT_GE(first, 0) << "the kind word is drawn";
    EXPECT_GE(first, band);
    EXPECT_LT(last, label);
  }
}

TEST_F(ScreenTest, DeleteWithShiftKeepsTheModeAndHeaderChange) {
  std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
  l[0] = Ledger(1, 1, "請求");
  WriteLedgers(l);
  std::vector<TanpEntryRecord> a(TANP_ENTRIES);
  for (int i = 0; i < 3; ++i) a[(size_t)i] = Entry(1, i + 1, 3, i == 0 ? "甲" : i == 1 ? "乙" : "丙");
  WriteEntryFile(1, a);
  SetDaichouV5(0);
  Open();
  Menu(ID_V5_DELETE);
  boxes_->Answer(IDYES);
  screen_->m_entries[0].Click(true);
  EXPECT_EQ(screen_->m_mode, 1) << "Shift keeps the delete mode";
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "乙");
  EXPECT_EQ(boxes_->boxes().back().text, "見積/請求［甲:客］を削除してもいいですか。");
  boxes_->Answer(IDNO);
  screen_->m_entries[0].Click(false);
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "乙") << "No keeps it";
  Menu(ID_V5_CANCEL);
  EXPECT_EQ(screen_->m_mode, 0);

  // Dialog 119 for a combined invoice: invoice captions; a month of 13 is refused.
  std::string caption, label;
  driver_->On(IDD_TANPMITUCHG, [&](CDialog& d) {
    char buf[64];
    d.GetWindowText(buf, sizeof buf);
    caption = buf;
    d.GetDlgItemText(122, buf, sizeof buf);
    label = buf;
    plat::test::SetControlText(d, 117, "13");
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_TANPMITUCHG, [&](CDialog& d) {
    plat::test::SetControlText(d, 117, "12");
    plat::test::SetControlText(d, 113, "変更後");
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_CHANGE);
  ClickEntry(0);
  EXPECT_EQ(caption, "請求書内容を変更する");
  EXPECT_EQ(label, "請求No");
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "変更後");
  EXPECT_EQ(FieldText(EntryAt(0).date), "2020/12/ 2");
  EXPECT_EQ(screen_->m_mode, 0);
}

TEST_F(ScreenTest, DeletingAMissingDocumentChangesNothing) {
  std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
  l[0] = Ledger(1, 2, "見積");
  WriteLedgers(l);
  std::vector<TanpEntryRecord> a(TANP_ENTRIES);
  a[0] = Entry(1, 1, 2, "一");
  WriteEntryFile(1, a);
  DeleteFile((std::string(kData) + "ta001001.WVZ").c_str());
  SetDaichouV5(0);
  Open();
  const std::string before = Get(std::string(kData) + "ta001") + Get(std::string(kData) + "daichou.tnp");
  // The 資料削除 radio: the entry click runs action 12 on a document that is not there.
  ::SendMessage(screen_->m_actions[4].m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessage(screen_->m_actions[0].m_hWnd, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(screen_->EntryAction(), 12);
  boxes_->Clear();
  ClickEntry(0);
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes().back().text, "該当するﾌｧｲﾙはありません。");
  EXPECT_EQ(Get(std::string(kData) + "ta001") + Get(std::string(kData) + "daichou.tnp"), before);
  EXPECT_TRUE(IsWindow(frameHwnd_));
}

TEST_F(ScreenTest, ToolbarButtonsFollowTheMode) {
  Open();
  Tool(ID_V5_DELETE);
  EXPECT_TRUE(Pressed(ID_V5_DELETE));
  EXPECT_EQ(screen_->m_mode, 1);
  frame_->OnButtons(ID_V5_MOVE);
  EXPECT_FALSE(Pressed(ID_V5_MOVE)) << "no second button goes down while one is pressed";
  // The screen releases the buttons of every command before it presses its own.
  Tool(ID_V5_MOVE);
  EXPECT_TRUE(Pressed(ID_V5_MOVE));
  EXPECT_FALSE(Pressed(ID_V5_DELETE));
  EXPECT_EQ(screen_->m_mode, 4);
  // The prompt the mode's button left in the status bar goes when the mode ends.
  frame_->SetMessageText("移動する見積/請求を選択して下さい。");
  Tool(ID_V5_CANCEL);
  EXPECT_FALSE(Pressed(ID_V5_MOVE));
  EXPECT_EQ(screen_->m_mode, 0);
  EXPECT_EQ(std::string((const char*)frame_->StatusBar().GetPaneText(0)), "レディ");
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_V5_COPYDOWN, 0);
  plat::PumpMessages(30);
  EXPECT_TRUE(Pressed(ID_V5_COPYUP)) << "複写(下へ) shows on the copy button";
  EXPECT_EQ(screen_->m_placement, 2);
}

TEST_F(ScreenTest, SizeTogglesAndHelp) {
  Open();
  HDC dc = ::GetDC(nullptr);
  const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  ::ReleaseDC(nullptr, dc);
  // The window rectangle holds the frame's border as well.
  ::MoveWindow(frameHwnd_, 0, 0, 800, 600, TRUE);
  RECT r0;
  ::GetWindowRect(frameHwnd_, &r0);
  const int border = (int)(r0.bottom - r0.top) - 600, side = (int)(r0.right - r0.left) - 800;
  auto height = [&] {
    RECT r;
    ::GetWindowRect(frameHwnd_, &r);
    return (int)(r.bottom - r.top) - border;
  };
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_V5_SCREENSIZE, 0);
  EXPECT_EQ(height(), h * 3 / 4);
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_V5_SCREENSIZE2, 0);
  EXPECT_EQ(height(), h * 9 / 10) << "independent of the other toggle";
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_V5_SCREENSIZE, 0);
  EXPECT_EQ(height(), h);
  RECT r;
  ::GetWindowRect(frameHwnd_, &r);
  EXPECT_EQ(r.right - r.left - side, w);
  boxes_->Clear();
  Menu(ID_V5_HELP);
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes().back().text, "ファイルが見つかりませんでした。");
  EXPECT_EQ(boxes_->boxes().back().caption, "エラー");
  // Shift + ヘルプ: the build's commit and date.
  OpenVaro5Manual(true);
  EXPECT_EQ(boxes_->boxes().back().caption, "ﾋﾞﾙﾄﾞ番号");
  EXPECT_EQ(boxes_->boxes().back().text, Varo5BuildText());
  EXPECT_NE(std::string(Varo5BuildText()).find("20"), std::string::npos);
  // vidira without the pastime program: MyWinExec's own message.
  boxes_->Clear();
  Menu(ID_V5_PASTIME);
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes().back().caption, "エラー");
}

TEST_F(ScreenTest, TheWheelScrollsTheSideItIsOver) {
  Open();
  ::MoveWindow(frameHwnd_, 0, 0, 1370, 800, TRUE);
  plat::PumpMessages(30);
  CPoint origin(0, 0);
  ::ClientToScreen(screen_->m_hWnd, &origin);
  const RECT bar = ScaleDesign(1060, 50, 70, 1500, screen_->m_width, screen_->m_height);
  view_->OnMouseWheel(0, -120, CPoint(origin.x + bar.right - 1, origin.y + 10));
  EXPECT_EQ(Varo5().firstLedgerRow, 1);
  EXPECT_EQ(screen_->m_ledgerBar.GetScrollPos(), 1);
  view_->OnMouseWheel(0, 120, CPoint(origin.x + 5, origin.y + 10));
  EXPECT_EQ(Varo5().firstLedgerRow, 0);
  view_->OnMouseWheel(0, -120, CPoint(origin.x + bar.right, origin.y + 10));
  EXPECT_EQ(Varo5().firstEntry, 1);
  EXPECT_EQ(Varo5().firstLedgerRow, 0);
}

class NoHelpTest : public ScreenTest {};
TEST_F(NoHelpTest, WithoutHelpTheMenuHasNoHelp) {
  Put(kIni, std::string(kNamesSystem) + "[SYSTEM]\r\nHELP_FILE=0\r\n");
  Varo5Program().help = 0;
  Open();
  EXPECT_FALSE(MenuHas(::GetMenu(frameHwnd_), ID_V5_HELP));
  EXPECT_TRUE(MenuHas(::GetMenu(frameHwnd_), ID_V5_START));
}

}  // namespace
