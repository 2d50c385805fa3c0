// The designer's canvas view: it owns the layout being edited (LayoutModel) and the
// rendering object, loads and saves the layout of the edit target, offers to save before
// the target changes, undoes, and leaves the program.
#pragma once
#include <memory>

#include "edittarget.h"
#include "layoutmodel.h"
#include "plat/view.h"

class CLytRender;

class CFormaterView : public CView {
 public:
  CFormaterView();
  ~CFormaterView() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnUpdateCommand(CCmdUI* ui) override;
  void OnDraw(HDC hdc) override;

  LayoutModel& Model() { return *model_; }
  CLytRender& Render() { return *render_; }

  // ---- Layout key, load and save ---------------------------------------------------------
  LayoutKey ToLayoutKey() const;
  // Each does nothing and returns 0 while the target is incomplete.
  int SaveLayout(const LayoutKey& key);
  int LoadLayout(const LayoutKey& key);
  int ReadLayoutInto(int* count, LytContent* contents, LytSheetBlock* sheet, const LayoutKey& key);

  // Command 100: loads the layout of the target (asking the detail type where it matters).
  void LoadTarget();
  // Command 101: asks whether a modified layout is saved. False when the user wanted it
  // saved and the save failed: the caller keeps the layout on the screen.
  bool OfferSave();
  // Command 22774.
  void OnSave();
  // Command 32893.
  void OnUndo();
  // Command 22809: offers to save, logs the hand-over and starts the launcher.
  void OnExit();

  // Percent and screen coordinates of the contents.
  void PercentToScreen(int i) { model_->PercentToScreen(i); }
  void UpdateAllScreenRects() { model_->UpdateAllScreenRects(); }
  // The paper on the screen for the present client area.
  void RecalcPaperFrame();

  int m_centerLines = 0;  // centre lines shown
  int m_pasteCount = 0;   // contents in the paste buffer

 private:
  void NotYetAvailable();
  std::unique_ptr<LayoutModel> model_;
  std::unique_ptr<CLytRender> render_;
};
