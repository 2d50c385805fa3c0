// The input aids of the master editors as an editor keeps them: the cell editor with its
// input history and history files, the history drop list, and the calculator handing its
// result to the editor's current cell.
#include <string>
#include <vector>

#include "auxfixture.h"
#include "dlg_histlist.h"
#include "edithist.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/keys.h"
#include "plat/paint.h"
#include "quenzini.h"
#include "tirnel3/smallmst.h"
#include "tirnel3/startup.h"

CQuenzApp theApp;

namespace {

using V = std::vector<std::string>;

std::vector<std::string> Lines(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return {"<none>"};
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

V Keys() {
  V out;
  for (const std::string& e : Events())
    if (e.rfind("key ", 0) == 0 || e.rfind("move ", 0) == 0) out.push_back(e);
  return out;
}

using CellHistory = AidWindow;

TEST_F(CellHistory, RecordsChangedTextsOncePerListAndHandsTheKeysToTheEditor) {
  OpenEditor();
  AidEditor* ed = Ed();
  CCellHistEdit* e = ed->m_edit;
  ed->m_cell = POINT{2, 0};
  Type("ABC", VK_RETURN);
  e->SetWindowText("");                 // the editor loads another cell
  Type("ABC", VK_DOWN);                 // the same text again: still one entry
  e->SetWindowText("XYZ");
  ::SendMessage(e->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);   // unchanged: nothing recorded
  Settle();
  Type("", VK_UP);                      // nothing typed, nothing changed
  EXPECT_EQ(e->m_hist[0].items, V{"ABC"});
  EXPECT_TRUE(e->m_hist[1].items.empty());
  EXPECT_EQ(Keys(), (V{"key 13", "key 40", "key 13", "key 38"}));

  // Column 1 of the names editor has its own list; moving the editor records too.
  ed->m_cell = POINT{1, 0};
  e->SetWindowText("");
  Type("VVF");
  e->MoveWindow(10, 40, 200, 25);
  Settle();
  EXPECT_EQ(e->m_hist[1].items, V{"VVF"});

  // Escape with the drop list hidden reaches neither the editor nor the control.
  Events().clear();
  e->SetWindowText("keep");
  ::SendMessage(e->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  Settle();
  EXPECT_TRUE(Keys().empty());
  EXPECT_FALSE(e->m_pHistList->IsWindowVisible());
  CString t;
  e->GetWindowText(t);
  EXPECT_STREQ(t.c_str(), "keep");

  // A 25-pixel editor has a 15-pixel font.
  LOGFONT lf{};
  e->m_font.GetObject(sizeof lf, &lf);
  EXPECT_EQ(std::abs(lf.lfHeight), 15);

  // The files are written when the editor goes, and read by the next one.
  Leave();
  EXPECT_EQ(Lines("quenz_edithist5.ini"), V{"ABC"});
  EXPECT_EQ(Lines("quenz_edithist5_1.ini"), V{"VVF"});
  Cmd(ID_ZAI3_1);
  Settle();
  ASSERT_NE(Ed(), nullptr);
  EXPECT_EQ(Ed()->m_edit->m_hist[0].items, V{"ABC"});
  EXPECT_EQ(Ed()->m_edit->m_hist[1].items, V{"VVF"});
  Leave();
  // The types editor keeps its own files; its list 1 is written empty.
  Cmd(ID_ZAI2_1);
  Settle();
  ASSERT_NE(Ed(QE_TYPES), nullptr);
  Ed(QE_TYPES)->m_cell = POINT{1, 0};
  Type("k1", VK_RETURN);
  Leave(QE_TYPES);
  EXPECT_EQ(Lines("quenz_edithist4.ini"), V{"k1"});
  EXPECT_EQ(Lines("quenz_edithist4_1.ini"), V{});
}

TEST(EditHistList, KeepsFiftyNewestFirstAndReadsAtMostFiftyLines) {
  EditHistList l;
  for (int i = 0; i < 50; ++i) l.Record("t" + std::to_string(i));
  EXPECT_EQ(l.items.size(), 50u);
  EXPECT_FALSE(l.Record("t10"));           // known: stays where it is
  EXPECT_EQ(l.items[39], "t10");
  EXPECT_TRUE(l.Record("new"));
  EXPECT_EQ(l.items.size(), 50u);
  EXPECT_EQ(l.items.front(), "new");
  EXPECT_EQ(l.items.back(), "t1");         // t0, the oldest, went
  EXPECT_TRUE(l.Record(""));               // an empty text is a text

  std::string text;
  for (int i = 0; i < 60; ++i) text += "e" + std::to_string(i) + "\n";
  const V parsed = ParseEditHist(text);
  ASSERT_EQ(parsed.size(), 50u);
  EXPECT_EQ(parsed.back(), "e49");
  EXPECT_EQ(EditHistFileName(4, 1), "quenz_edithist5_1.ini");
  EXPECT_EQ(EditHistFileName(0, 0), "quenz_edithist1.ini");
}

TEST_F(CellHistory, DropListItemsAreDrawnAndAPickFillsTheCellEditor) {
  OpenEditor();
  CCellHistEdit* e = Ed()->m_edit;
  CHistListDlg* list = e->m_pHistList;
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsWindowVisible());
  list->List()->AddString("ＶＶＦ");
  list->List()->AddString("IV");
  HDC dc = plat::CreateRecordingDC(200, 60);
  for (int i = 0; i < 2; ++i) {
    DRAWITEMSTRUCT dis{};
    dis.CtlID = 1055;
    dis.itemID = (UINT)i;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = i == 0 ? ODS_SELECTED : 0;
    dis.hDC = dc;
    dis.rcItem = RECT{0, i * 20, 200, i * 20 + 20};
    list->OnDrawItem(1055, &dis);
  }
  const auto fills = plat::RecordedCalls(dc, "FillRect");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(GetPixel(dc, 150, 5), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(GetPixel(dc, 150, 25), RGB(255, 255, 255));
  const auto texts = plat::RecordedCalls(dc, "DrawText");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "ＶＶＦ");
  EXPECT_EQ(texts[0].textColor, RGB(255, 255, 255));
  EXPECT_EQ(texts[1].textColor, RGB(0, 255, 0));
  EXPECT_EQ(texts[1].bkMode, TRANSPARENT);
  EXPECT_EQ(std::abs(texts[1].font.lfHeight), 20);
  DeleteDC(dc);

  list->List()->SetCurSel(1);
  ::SendMessage(list->m_hWnd, WM_COMMAND, MAKEWPARAM(1055, LBN_SELCHANGE), 0);
  CString t;
  e->GetWindowText(t);
  EXPECT_STREQ(t.c_str(), "IV");
}

// ---- calculator ------------------------------------------------------------------------------

using Calculator = AidWindow;

// Keys as the buttons: digits, "." , "x", "+", "/", "-", "=", "C" (CE), "O" (00), "T" (000).
void Press(CDentakuDlg* c, const std::string& keys) {
  for (char k : keys) {
    int id = 0;
    switch (k) {
      case 'x': id = 21; break;
      case '+': id = 22; break;
      case '/': id = 23; break;
      case '-': id = 24; break;
      case '=': id = 25; break;
      case 'C': id = 26; break;
      case 'O': id = 27; break;
      case 'T': id = 20; break;
      case '.': id = 30; break;
      default: id = 10 + (k - '0'); break;
    }
    ::SendMessage(c->m_hWnd, WM_COMMAND, (WPARAM)id, 0);
  }
}

TEST_F(Calculator, KeySequencesAndHandOvers) {
  OpenEditor();
  CDentakuDlg* c = Ed()->m_calc;
  ASSERT_EQ(g_pDentakuDlg, c);
  EXPECT_FALSE(c->IsWindowVisible());
  struct Case {
    double handed;      // < 0: no hand-over
    int zero;           // 値を0に戻す
    const char* keys;
    const char* shown;
    size_t boxes;       // overflow messages
  } cases[] = {
      {12.5, 0, "", "12.500", 0},
      {12, 0, "", "12", 0},
      {12.5, 1, "", "0", 0},
      {12.5, 0, "7", "7", 0},              // the first digit starts a new number
      {1234.5, 0, "+1=", "1,235.5", 0},
      {-1, 0, "5+3=", "8", 0},
      {-1, 0, "5+3==", "8", 0},             // = again changes nothing
      {-1, 0, "5+3=2+", "10", 0},           // the pending + survives =
      {-1, 0, "6x+2=", "8", 0},             // x then + only changes the operator
      {-1, 0, "12345678901", "1,234,567,890", 0},   // ten characters: the next key ignored
      {-1, 0, "9999999999x9999999999=", "0", 1},
      {-1, 0, "99C", "0", 0},
      {-1, 0, "7/2=", "3.5", 0},
      {-1, 0, "1OT.5", "100,000.5", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    Press(c, "C");
    c->CheckDlgButton(1287, k.zero);
    if (k.handed >= 0) {
      c->m_dValue = k.handed;
      ::SendMessage(c->m_hWnd, 0x407, 0, 0);
    }
    const size_t before = boxes_->boxes().size();
    Press(c, k.keys);
    EXPECT_EQ(c->Shown(), k.shown);
    EXPECT_EQ(boxes_->boxes().size() - before, k.boxes);
    if (k.boxes) {
      EXPECT_EQ(boxes_->boxes().back().text, "桁数がオーバーしました。");
      EXPECT_EQ(boxes_->boxes().back().caption, "ｴﾗｰ");
    }
  }
  c->CheckDlgButton(1287, 0);
}

TEST_F(Calculator, SetPastesIntoTheCellEditorAndMovesTheCellOnCancelWithoutCommit) {
  OpenEditor();
  AidEditor* ed = Ed();
  CDentakuDlg* c = ed->m_calc;
  c->ShowWindow(SW_SHOW);
  // Typing in the cell shows the number on the visible calculator.
  Type("12345.6");
  EXPECT_EQ(c->Shown(), "12,345.6");
  Events().clear();
  c->CheckDlgButton(1287, 0);
  c->m_dValue = 1500;
  ::SendMessage(c->m_hWnd, 0x407, 0, 0);
  Press(c, "x2=");
  EXPECT_EQ(c->Shown(), "3,000");
  ::SendMessage(c->m_hWnd, WM_COMMAND, IDOK, 0);
  Settle();
  EXPECT_FALSE(c->IsWindowVisible());
  CString t;
  ed->m_edit->GetWindowText(t);
  EXPECT_STREQ(t.c_str(), "3000");
  c->ShowWindow(SW_SHOW);
  ::SendMessage(c->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  Settle();
  EXPECT_EQ(Keys(), (V{"move 2,3,10 -> 3,3,10 commit 3000", "move 3,3,10 -> 4,3,10 3000"}));

  // g_nEditKind 2 sends the result to the types editor, which is not open: nothing moves.
  g_nEditKind = 2;
  Events().clear();
  ::SendMessage(c->m_hWnd, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(Keys().empty());
}

TEST_F(Calculator, KeepsItsPlaceAndOptionInTheSettings) {
  InitQuenzIniPath();
  SetAuxPosIni(1, 0, 0);
  SetDentakuZeroIni(1, 1);
  OpenEditor();
  CDentakuDlg* c = Ed()->m_calc;
  EXPECT_TRUE(c->IsDlgButtonChecked(1287));
  RECT r{};
  c->GetWindowRect(&r);
  const int w = r.right - r.left;
  ::MoveWindow(c->m_hWnd, 140, 90, w, r.bottom - r.top, TRUE);
  c->CheckDlgButton(1287, 0);
  Leave();
  EXPECT_EQ(g_pDentakuDlg, nullptr);
  int x = 0, y = 0;
  GetAuxPosIni(1, &x, &y);
  EXPECT_EQ(x, 140);
  EXPECT_EQ(y, 90);
  EXPECT_EQ(GetDentakuZeroIni(1), 2);
  Cmd(ID_ZAI3_1);
  Settle();
  ASSERT_NE(Ed(), nullptr);
  Ed()->m_calc->GetWindowRect(&r);
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.right - r.left, w);
  EXPECT_FALSE(Ed()->m_calc->IsDlgButtonChecked(1287));
}

// ---- palettes ---------------------------------------------------------------------------------

using Palettes = AidWindow;

TEST_F(Palettes, UnitsScrollByRowsAndFillTheCellEditorCategoriesGiveHalfWidthLetters) {
  char units[TANNI_MAX][TANNI_SLOT] = {};
  for (int i = 0; i < 17; ++i) std::snprintf(units[i], TANNI_SLOT, "u%d", i + 1);
  for (int trade : {1, 2}) plat::MakeDirs(GetMstDrv(trade, -1).c_str());
  ASSERT_EQ(UpdateTanniMst(units, 17, 2), 1);
  Open();
  Cmd(473);   // material names of trade 2
  Settle();
  ASSERT_NE(Ed(), nullptr);
  CTanniSelDlg* t = g_pTanniSelDlg;
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->IsWindowVisible());
  auto shown = [&] {
    V out;
    for (int id : kTanniButtons) {
      CString s;
      t->GetDlgItemText(id, s);
      out.push_back(s.c_str());
    }
    return out;
  };
  EXPECT_EQ(shown(), (V{"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9", "u10", "u11", "u12", "u13", "u14",
                        "u15", "u16"}));
  HWND sb = ::GetDlgItem(t->m_hWnd, kTanniScrollId);
  auto scroll = [&](UINT code, int pos = 0) {
    ::SendMessage(t->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, pos), (LPARAM)sb);
  };
  scroll(SB_LINEUP);
  EXPECT_EQ(t->m_nOffset, 0);
  EXPECT_EQ(::GetScrollPos(sb, SB_CTL), 1);   // the range starts at 1: the thumb stays at the top
  scroll(SB_LINEDOWN);
  EXPECT_EQ(t->m_nOffset, 1);
  EXPECT_EQ(::GetScrollPos(sb, SB_CTL), 1);
  EXPECT_EQ(shown(), (V{"u5", "u6", "u7", "u8", "u9", "u10", "u11", "u12", "u13", "u14", "u15", "u16", "u17", "", "",
                        ""}));
  scroll(SB_THUMBPOSITION, 30);
  EXPECT_EQ(t->m_nOffset, 21);
  scroll(SB_PAGEDOWN);
  EXPECT_EQ(t->m_nOffset, 21);
  scroll(SB_THUMBPOSITION, 1);

  // A click puts the unit into the cell editor; an empty button empties it.
  t->ShowWindow(SW_SHOW);
  ::SendMessage(t->m_hWnd, WM_COMMAND, 13, 0);   // row 2, column 2: u11 at offset 1
  CString text;
  Ed()->m_edit->GetWindowText(text);
  EXPECT_STREQ(text.c_str(), "u15");
  ::SendMessage(t->m_hWnd, WM_COMMAND, 18, 0);   // the last button: empty
  Ed()->m_edit->GetWindowText(text);
  EXPECT_STREQ(text.c_str(), "");
  t->ShowWindow(SW_HIDE);
  t->ShowWindow(SW_SHOW);
  EXPECT_EQ(t->m_nOffset, 1);

  ::SendMessage(g_pKeihiKubunDlg->m_hWnd, WM_COMMAND, 294, 0);   // "Ｃ"
  Ed()->m_edit->GetWindowText(text);
  EXPECT_STREQ(text.c_str(), "C");
  ::SendMessage(g_pKeihiKubunDlg->m_hWnd, WM_COMMAND, 297, 0);   // "Ｆ"
  Ed()->m_edit->GetWindowText(text);
  EXPECT_STREQ(text.c_str(), "F");

  // Both go with the editor and clear their pointers.
  Leave();
  EXPECT_EQ(g_pTanniSelDlg, nullptr);
  EXPECT_EQ(g_pKeihiKubunDlg, nullptr);
}

TEST_F(Palettes, Pictures) {
  char units[TANNI_MAX][TANNI_SLOT] = {"ｍ", "本", "個", "ｾｯﾄ", "式", "台", "箇所", "kg"};
  plat::MakeDirs(GetMstDrv(1, -1).c_str());
  UpdateTanniMst(units, 8, 1);
  OpenEditor();
  CDentakuDlg* c = Ed()->m_calc;
  c->CheckDlgButton(1287, 0);
  c->m_dValue = 1234567.25;
  c->ShowWindow(SW_SHOW);
  ::SendMessage(c->m_hWnd, 0x407, 0, 0);
  QuenzShot(c->m_hWnd, "11035-dentaku.png");
  QuenzShot(g_pTanniSelDlg->m_hWnd, "138-tanni.png");
  QuenzShot(g_pKeihiKubunDlg->m_hWnd, "11038-keihikubun.png");
}

}  // namespace
