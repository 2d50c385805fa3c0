// An editor double that keeps the input aids as the material editors keep them: its cell
// editor (history id 3 for material types, 4 for material names), the calculator, and the
// receiving side of the calculator; it records the keys and moves that reach it.
#pragma once
#include "calctarget.h"
#include "cellhistedit.h"
#include "dlg_auxpal.h"
#include "dlg_dentaku.h"
#include "quenzfixture.h"

class AidEditor : public EditorDouble, public CCalcTarget {
 public:
  using EditorDouble::EditorDouble;
  int OnCreate(LPCREATESTRUCT cs) override {
    if (EditorDouble::OnCreate(cs) == -1) return -1;
    m_edit = new CCellHistEdit;
    m_edit->m_nHistId = Kind() == QE_NAMES ? 4 : 3;
    RECT r{0, 0, 1, 1};
    m_edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, this, 2);
    g_pCellEdit = m_edit;
    m_edit->MoveWindow(10, 10, 200, 25);
    m_calc = new CDentakuDlg;
    g_pDentakuDlg = m_calc;
    if (Kind() == QE_NAMES) {
      g_nAuxTrade = m_start.trade;
      g_pTanniSelDlg = new CTanniSelDlg;
      g_pKeihiKubunDlg = new CKeihiKubunDlg;
    }
    return 0;
  }
  void OnDestroy() override {
    if (g_pDentakuDlg == m_calc && m_calc->m_hWnd) m_calc->DestroyWindow();
    m_calc = nullptr;
    if (g_pTanniSelDlg) g_pTanniSelDlg->DestroyWindow();
    if (g_pKeihiKubunDlg) g_pKeihiKubunDlg->DestroyWindow();
    EditorDouble::OnDestroy();
  }
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    if (msg == WM_USER) {
      Events().push_back("key " + std::to_string((int)w));
      *result = 0;
      return TRUE;
    }
    if (msg == 0x40a) {
      *result = w == 1 ? m_cell.x : 0;
      return TRUE;
    }
    return EditorDouble::OnMessage(msg, w, l, result);
  }
  void GetEditCell(POINT* cell, int* top) override {
    *cell = m_cell;
    *top = m_top;
  }
  void MoveEditCell(POINT to, int newTop, const POINT* from, int oldTop, BOOL commit) override {
    CString text;
    m_edit->GetWindowText(text);
    Events().push_back("move " + std::to_string(from->x) + "," + std::to_string(from->y) + "," +
                       std::to_string(oldTop) + " -> " + std::to_string(to.x) + "," + std::to_string(to.y) + "," +
                       std::to_string(newTop) + (commit ? " commit " : " ") + text.c_str());
    m_cell = to;
    m_top = newTop;
  }
  CCellHistEdit* m_edit = nullptr;
  CDentakuDlg* m_calc = nullptr;
  POINT m_cell{2, 3};
  int m_top = 10;
};

class AidWindow : public QuenzWindow {
 protected:
  void SetUp() override {
    QuenzWindow::SetUp();
    SetQuenzEditorMaker([this](QuenzEditorKind kind, const QuenzEditorStart& start) -> CQuenzEditorWnd* {
      made_.push_back({kind, start});
      return new AidEditor(kind);
    });
    Settings("");
  }
  static void Settle() {
    plat::PumpMessages(10);
    for (int i = 0; i < 1000 && plat::ProcessPendingEvents() > 0; ++i) {}
  }
  AidEditor* Ed(QuenzEditorKind kind = QE_NAMES) { return dynamic_cast<AidEditor*>(QuenzEditor(kind)); }
  // Opens the names (or types) editor of trade 1 from menu 158.
  void OpenEditor(QuenzEditorKind kind = QE_NAMES) {
    Open();
    Cmd(kind == QE_NAMES ? ID_ZAI3_1 : ID_ZAI2_1);
    Settle();
    ASSERT_NE(Ed(kind), nullptr);
  }
  void Leave(QuenzEditorKind kind = QE_NAMES) {
    Cmd(kind == QE_NAMES ? 453 : 448);
    Settle();
  }
  // Characters typed into the cell editor, then a key that leaves the cell.
  void Type(const char* text, int key = 0) {
    HWND e = Ed(QE_NAMES) ? Ed(QE_NAMES)->m_edit->m_hWnd : Ed(QE_TYPES)->m_edit->m_hWnd;
    for (const char* p = text; *p; ++p) ::SendMessage(e, WM_CHAR, (unsigned char)*p, 0);
    if (key) ::SendMessage(e, WM_KEYDOWN, (WPARAM)key, 0);
    Settle();
  }
};
