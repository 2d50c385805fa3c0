// The settings program's view: the background picture while no editor is open, the
// commands of menu 158 and of the editors' menus and toolbars, and the master editor it
// hosts as a child window.
#pragma once
#include "editorhost.h"
#include "plat/view.h"

class CMainFrame;
struct QuenzOpenCmd;

class CQuenzView : public CView {
 public:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnUpdateCommand(CCmdUI* ui) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

  // Opens the editor of an editor command of menu 158 (or of a jump). False when nothing
  // was opened.
  bool OpenEditorCmd(const QuenzOpenCmd& cmd);
  // Opens a price-data reader (kind QE_GAIBU1 or QE_GAIBU2).
  bool OpenReader(QuenzEditorKind kind);
  // The leave command (基本構成) of the open editor of kind.
  void LeaveEditor(QuenzEditorKind kind, UINT cmd);
  // The jump message: the target material editor of the same trade.
  void OnJump(int which);

  int m_nSound = 1;   // 0 once the view handed over to the launcher: the sound helper stays

 private:
  bool CreateEditorWindow(CQuenzEditorWnd* editor, QuenzEditorKind kind);
  void Running(WPARAM cmd);   // 1030 to the frame, set 0
  void OnHelp();
  void OnStartScreen();
  void OnCadTable();
  void OnColor();
  void OnExOption();
  void OnZaiCategory();
  void OnGaibu(UINT id);
  void OnTanni(UINT id);
  void OnListOrMaterialEditor(const QuenzOpenCmd& cmd);
  CMainFrame* Frame() const;
};

// The background picture: "bmp\quenz.bmp" of the current folder, else quenz.bmp of the
// system's BMP folder.
std::string QuenzPicturePath();
