// The designer's canvas view: it owns the layout being edited (LayoutModel) and the
// rendering object, loads and saves the layout of the edit target, offers to save before
// the target changes, undoes, and leaves the program. On the canvas it fits the paper
// into the window, paints every content in its preview form, creates contents with the
// tools, selects, tracks and zooms with the mouse, and carries out the arrangement,
// copy and paste commands.
#pragma once
#include <memory>

#include "canvasgeom.h"
#include "edittarget.h"
#include "layoutmodel.h"
#include "plat/recttracker.h"
#include "plat/view.h"

class CLytRender;
class CCanvasPalette;
class CFormaterView;
struct PasteBuffer;
struct Changed;

// The canvas's tracker: handles inside, 8 pixels; a corner dragged with Shift keeps the
// proportion the content had when the drag began.
class CCanvasTracker : public CRectTracker {
 public:
  double oldWidth = 0, oldHeight = 0;  // the content before the drag
  bool KeepsShape(int hit) const;

 protected:
  void AdjustRect(int hit, RECT* r) override;
};

class CFormaterView : public CView {
 public:
  CFormaterView();
  ~CFormaterView() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnUpdateCommand(CCmdUI* ui) override;
  void OnDraw(HDC hdc) override;
  void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
  void OnDestroy() override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonDblClk(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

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

  // ---- Groups, printing, personal layout -------------------------------------------------
  // Command 22862 (and the start-up): the group dialog; a new group loads its layout.
  void OnGroupSet();
  // Commands 22860 and 22861: saving a group to a removable drive, restoring one.
  void OnGroupBackup();
  void OnGroupRestore();
  // Command 22843: the test print, or the address-seal print of the sheet in use.
  void OnPrint();
  // Command 22876: the personal-layout dialog, then the exchange it asked for.
  void OnMyKeishiki();
  // The edited contents to a contents file, and back from one.
  void ExportContents();
  void ImportContents();

  // Percent and screen coordinates of the contents.
  void PercentToScreen(int i) { model_->PercentToScreen(i); }
  void UpdateAllScreenRects() { model_->UpdateAllScreenRects(); }
  // The paper on the screen for the present client area.
  void RecalcPaperFrame();
  // The paper frame of the target in a client area cx x cy (unchanged without an
  // orientation); 1 when it was computed.
  int CalcPaperRect(int cx, int cy);

  // ---- Painting -------------------------------------------------------------------------
  // The whole canvas into dc: paper, marks, guides, table, contents, tracker.
  void PaintCanvas(HDC dc);
  // One content in its preview form (and its frame and focus rectangle).
  void PaintContent(HDC dc, int i);
  // The statement table of content i: lines, and with texts the caption and sample rows.
  void PaintTable(HDC dc, int i, bool withTexts);
  // The own-company block of content i: the logo and eight lines placed by the settings.
  void PaintJishaBlock(HDC dc, int i);
  CanvasZoom Zoom() const;
  // The zoomed screen rectangle of content i, normalised.
  RECT ShownRect(int i) const;

  // ---- Creation ---------------------------------------------------------------------------
  const char* GetToolKey(int toolCmd) const;
  const char* GetToolText(int toolCmd) const;
  // A new content of the current tool at a click: 1 when one was made.
  int CreateAt(POINT pt);

  // ---- Mouse ------------------------------------------------------------------------------
  void SelectAt(UINT flags, POINT pt);
  // Follows the mouse with the tracker from pt; applies what it left.
  void TrackCurrent(POINT pt);
  void RubberBand(UINT flags, POINT pt);
  void ToggleZoom(POINT pt);
  // The tracker around the current content as shown.
  void PlaceTracker();
  CCanvasTracker& Tracker() { return tracker_; }
  int ClickCount() const { return clickCount_; }

  // ---- Commands -----------------------------------------------------------------------------
  void OnAlignCmd(UINT id);
  void OnSameSizeCmd(UINT id);
  void OnMoveAll();
  void OnArrowCmd(UINT id);
  void OnSizeStepCmd(UINT id);
  void OnToTop();
  void OnDelete();
  void CopyMarked();
  void PasteBuffer();
  void OnCopyToSameType();
  void OnPasteJishaPart();
  struct PasteBuffer& Buffer() { return *buffer_; }

  // ---- Property editors --------------------------------------------------------------------
  // Command 22816: the editor of the current content's kind; 1 when it changed it.
  int OnProperty();
  int GetContentKind(const CString& key) const;
  // Each edits the current content in its dialog: 1 after OK (one undo step), 0 after
  // Cancel (nothing changed).
  int EditText(int numberMode, int postalMode);
  int EditLine();
  int EditPicture();
  int EditAmount(int mode);
  int EditCustomer();
  int EditPage();
  int EditSheet();
  int EditDate();
  int EditTitles();
  int EditTaxText();
  int EditAddress();
  int EditOwnLine();
  int EditRemark();
  int EditTelFax();
  int EditMemo();
  // After an editor's OK: the content's screen rectangle and the tracker around it.
  void EditedCurrent();
  // Invalidates the whole canvas, erasing it when erase is 1.
  void RedrawAll(int erase);
  CCanvasPalette* MovePalette() const { return movePalette_.get(); }
  CCanvasPalette* SizePalette() const { return sizePalette_.get(); }

  int m_centerLines = 1;  // centre lines shown
  int m_zoom = 1;
  double m_zoomX = 0, m_zoomY = 0;  // origin of the zoom, relative to the paper's corner
  PaperFrame m_paper;
  int m_cx = 0, m_cy = 0;           // client size
  int m_printArea[2][6] = {};       // B5 on the standard printer: portrait, landscape
  int m_printAreaOk = 0;

 private:
  void ReadPrintableArea();
  // Repaints the widened, zoomed rectangles of the contents that changed.
  void RepaintChanged(const Changed& changed);
  void RepaintRect(const RECT& unzoomed);
  // A key or palette step of the marked and the current contents: moved by (dy, dx), or
  // with size their bottom and right edges.
  void StepMarked(bool size, double dy, double dx);
  bool IsPortrait() const;
  std::unique_ptr<LayoutModel> model_;
  std::unique_ptr<CLytRender> render_;
  std::unique_ptr<struct PasteBuffer> buffer_;
  std::unique_ptr<CCanvasPalette> movePalette_, sizePalette_;
  CCanvasTracker tracker_;
  int clickCount_ = 0;
  POINT mouseAt_{-1, -1};  // the mouse in client pixels, as last seen
  RECT clip_{0, 0, 0, 0};   // what the paint under way may draw into
  struct CompanySettings;
  const CompanySettings& Company();
  std::unique_ptr<CompanySettings> company_;  // read once for the paint under way
};
