// How a master editor lives in the settings program's view. The view opens one editor at
// a time as a child window covering its client area, hands it its start values, swaps the
// frame's toolbar for the editor's and hands it the commands of its menu and toolbar; the
// editor puts its own menu on the frame while open and the base menu back when it closes.
// Editors derive from CQuenzEditorWnd and are made by NewQuenzEditor.
#pragma once
#include <functional>
#include <string>

#include "plat/cstring.h"
#include "plat/wnd.h"
#include "quenzcmds.h"   // QuenzEditorKind

class CMainFrame;
class CMenu;

// Program-wide values the view and the editors share (one user-interface thread).
extern int g_nZaiKind;      // master kind the material editors open in: 0 ﾕｰｻﾞ, 1 標準, 2 外部1, 3 外部2
extern int g_nJumpGroup;    // construction-material position of the jump record
extern int g_nJumpType;     // material-type position of the jump record
extern int g_nEditKind;     // 1 construction items or material names, 2 remarks or material types
extern CWnd* g_pCellEdit;   // the active in-place cell editor, null when none
extern CWnd* g_pDentakuDlg; // the calculator palette, null when none
extern int g_nPictureFlag;  // 1 while no editor is open: the view shows its background picture

// What an editor is given before its window is made.
struct QuenzEditorStart {
  int trade = 1;            // 1 電気, 2 水道, 3 設備, 4 建築
  int listChoice = 0;       // list editor: 1 階層項目, 2 工事項目, 0 the remarks
  std::string title;        // list editor: its title text
  int zaiKind = 0;          // material editors: master kind (g_nZaiKind)
  int jumpGroup = 0;        // material editors: construction-material position
  int jumpType = 0;         // material editors: material-type position
};

class CQuenzEditorWnd : public CWnd {
 public:
  explicit CQuenzEditorWnd(QuenzEditorKind kind) : kind_(kind) {}
  QuenzEditorKind Kind() const { return kind_; }
  // 1 and the text to show when command cmd must wait for an operation the user started
  // (the view then keeps the editor open); 0 otherwise.
  virtual int GetBusyMessage(UINT cmd, CString* msg) { return 0; }
  // Puts the frame back to the full screen when the editor had changed its size.
  virtual void RestoreFrameSize() {}
  // The display flag the view toggles for command 468, 467, 440 or 40071; null for
  // another command or an editor without it.
  virtual int* AuxFlag(UINT cmd) { return nullptr; }
  // The comma mode shown by the check marks of 5016 (1) and 5017 (2); 0 without one.
  virtual int CommaMode() { return 0; }
  // However the window goes, the view forgets it and the object goes with it.
  void PostNcDestroy() override;
  // Hands the text changes of the program's cell editor back to it (its calculator feed).
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

  QuenzEditorStart m_start;

 private:
  QuenzEditorKind kind_;
};

// The editor of a kind, constructed with its start values; null for a kind not built yet
// (the view then says so and opens nothing).
CQuenzEditorWnd* NewQuenzEditor(QuenzEditorKind kind, const QuenzEditorStart& start);
// Tests make their own editors: a maker set here is asked first (an empty one removes it).
using QuenzEditorMaker = std::function<CQuenzEditorWnd*(QuenzEditorKind, const QuenzEditorStart&)>;
void SetQuenzEditorMaker(QuenzEditorMaker maker);

// The open editor of a kind, null when it is not open.
CQuenzEditorWnd* QuenzEditor(QuenzEditorKind kind);
// The open editor of any kind, null when none is open.
CQuenzEditorWnd* QuenzOpenEditor();
void SetQuenzEditor(QuenzEditorKind kind, CQuenzEditorWnd* editor);

// Gives the keyboard to an editor's in-place cell editor placed on a cell, unless the editor
// hides it (a list that cannot be changed, a pending operation). Its own visibility decides,
// not its parents': the first placement comes while the editor is created, before the editor
// is on the screen, and the keys typed after the editor opens must reach that cell.
void FocusPlacedCellEditor(CWnd* edit);

// The base menu the editors put back on the frame when they close: menu 158 shaped as the
// frame's own at start, so that the menu bar is the same after any editor. Loaded by the
// view.
CMenu* QuenzBaseMenu();
// Menu 158 as the settings have it: no 図面ﾃｰﾌﾞﾙ without the CAD program, no ヘルプ when
// help is off.
void ShapeQuenzMainMenu(CMenu* menu);
// The program's main frame; null before it exists.
CMainFrame* QuenzFrame();
