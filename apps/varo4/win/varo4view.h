// The estimate view: the window in which the current sheet of an estimate is shown and
// edited, with its children (in-cell editor, scroll bars, buttons, material lists, expense
// insert buttons), its geometry, painting, mouse handling and settings.
#pragma once
#include <memory>
#include <string>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/view.h"
#include "plat/wintypes.h"
#include "gavrin3/sheetrec.h"

#include "nebiki.h"

class CVaro4Doc;
class ZaiMergeState;
class CSheetEdit;
class CDC;
struct SheetRow;
struct SheetBlock;
struct LOGFONTA;
struct TaxBlockRec;

// A cell of the grid: screen column of the current layout and row counted from the view's
// top visible row.
struct SheetCellPos {
  int col = 0;
  int row = 0;
};

// One expense entry of the side panel, as one line of the expense master.
struct KeihiSlot {
  char name[60] = {};
  double rate = 0;
  int v[7] = {0, 0, 0, 0, 0, 0, 0};
};

// The owner-drawn material lists 40-42. Their filling and drops come with the material
// lists; here they are created empty.
class ZaiWidthTable;
class CVaro4View;
class PaintBitmaps;
class CZaiNameListBox : public CListBox {
 public:
  RECT m_lastItemRect{0, 0, 0, 0};
  // Column widths of the item list (list 42): boundary drags and the width file.
  CVaro4View* m_view = nullptr;
  std::shared_ptr<ZaiWidthTable> m_widthTable;
  int m_sizing = 0, m_dragX = -1, m_edge = -1;
  int m_secondClick = 0;   // 1 from the second press of a double click until its release
  int GetColumnEdge(int n) const;
  int HitColumnEdge(int x) const;
  int IsDragInRange(int x) const;
  void TrackColumnDrag(int x);
  void EndColumnDrag();
  void SelectWidthEntry(int groupCode, int kindCode);
  void LoadWidths(int trade, int kind);
  void SaveWidths();
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnLButtonDblClk(UINT flags, CPoint pt) override;
  void OnItemRelease(int releaseX);
  int RegisterRow(int row);
  void DeleteItem();
};
// The red guide line of a boundary drag in the item list, from the top to bottom - 2.
void DrawZaiColumnGuide(HDC dc, int x, int bottom);

// Modeless palettes are reached through the view by these pointers; they are created by
// one hook (none yet), and every feed skips a palette that does not exist.
class CVaro4View : public CView {
 public:
  CVaro4View();
  ~CVaro4View() override;
  CVaro4Doc* GetDocument() const;

  // ---- settings ------------------------------------------------------------------------
  void LoadViewSettings();
  void SaveViewSettings();
  void LoadColumnWidths(int defaults);
  void SaveColumnWidths();
  int IsUserColumnWidths() const;
  void LoadKeihiPanel();
  void UpdateRoumuSagyouButtons();

  // ---- geometry (pure functions of the fields) ------------------------------------------
  int GetBaseRows() const;
  int GetVisibleRows() const;
  void ComputeColumnEdges();
  int LastColumn() const;          // 7 single-sheet, 9 layout 0, 10 layout 1, 17 layout 2
  const int* CurEdges() const;     // edges of the current layout
  int MapColumnKind(int col) const;
  int GetColumnKind(int top, SheetCellPos cell) const;
  int IsCommentRow(int top, SheetCellPos cell) const;
  void GetCellRect(RECT* out, int rowKind, int visRow, int colKind) const;
  void GetCellRectNormal(RECT* out, int rowKind, int visRow, int colKind) const;
  void GetCellRectTanpyou(RECT* out, int rowKind, int visRow, int colKind) const;
  void GetCellRect3(RECT* out, int rowKind, int visRow, int colKind) const;
  void GetCurCellRect(RECT* out) const;
  RECT* GetTopBarRect(int region, RECT* out) const;
  void GetGoukeiTitleRect(RECT* out, int which) const;
  void GetKeihiNameRect(RECT* out, int row) const;
  void GetKeihiRateRect(RECT* out, int row) const;
  void GetKeihiBaseRect(RECT* out, int row, int k) const;
  void GetKeihiBlock2Rect(RECT* out) const;
  void GetKeihiBlock3Rect(RECT* out) const;
  void GetKeihiBlock5Rect(RECT* out) const;
  int IsNumberColumn(int rowKind, int colKind) const;
  COLORREF GetRowBackColor(int sheetRow) const;
  COLORREF GetRowTextColor(const SheetRow* rows, int sheetRow) const;
  void GetLayerBitmap(int level, std::string& out) const;
  // The text of an amount of the top bar and the expense panel, as long as its digits are.
  std::string FormatAmount(double value, int decimals) const;

  // ---- hit tests ------------------------------------------------------------------------
  int HitTestCell(CPoint pt, SheetCellPos* out) const;
  int HitTestCellFromCol0(CPoint pt, SheetCellPos* out) const;
  int HitTestRowHead(CPoint pt, int* row) const;
  int IsOnCornerCell(CPoint pt) const;
  int IsOnNameTitle(CPoint pt) const { return IsOnCornerCell(pt); }
  int HitTestColTitle(CPoint pt, int* col) const;
  int IsCurTextColTitle(int col) const;
  int IsAboveRows(CPoint pt) const;
  int IsBelowRows(CPoint pt) const;
  int IsOnColumnSetToggle(CPoint pt) const;
  int IsOnListToggle(CPoint pt) const { return IsOnColumnSetToggle(pt); }
  int HitTestKeihiPane(CPoint pt, SheetCellPos* out, int row) const;
  int HitTestKeihiRows(CPoint pt, SheetCellPos* out) const;

  // ---- layout of children -----------------------------------------------------------------
  void RecalcLayout();
  void LayoutVScroll();
  void LayoutZaiLists(int refill);
  void LayoutColumnButtons();
  void LayoutKeihiPanel();
  void LayoutLevelButtons();
  void LayoutPaneButtons();
  void LayoutRoumuButtons();
  void SetZaiListItemHeights();
  void LoadZaiMasterLists();
  int LoadZaiNameList(int fill);

  // ---- painting -----------------------------------------------------------------------------
  void PaintAll(HDC dc);
  void DrawTitleArea(HDC dc);
  void DrawRoumuSagyou(HDC dc);
  void DrawGridLines(HDC dc);
  void DrawGridLines3(HDC dc);
  void DrawColumnTitles(HDC dc);
  void DrawColumnTitlesNormal(HDC dc);
  void DrawColumnTitlesCost(HDC dc);
  void DrawColumnTitles3(HDC dc);
  void DrawCells(HDC dc);
  void DrawCells3(HDC dc);
  void DrawRowHeads(HDC dc);
  void DrawRowMarks(HDC dc, const RECT& cell, const SheetRow* row);
  void DrawRowSymbol(HDC dc, const SheetRow* row, RECT* textRect);
  void DrawZaiListTitles(HDC dc);
  void DrawKeihiPanel(HDC dc);
  void DrawKeihiBlock1(HDC dc);
  void DrawKeihiBlock2(HDC dc);
  void DrawKeihiBlock3(HDC dc);
  void DrawKeihiBlock4(HDC dc);
  void DrawKeihiBlock5(HDC dc);
  void DrawZenkeiTitle(HDC dc);
  void DrawKaisoukeiTitle(HDC dc);
  void DrawZenkei(HDC dc);
  void DrawKaisoukei(HDC dc);
  void DrawScreenButton(HDC dc);
  void DrawBmp(HDC dc, const RECT& r, const char* file);
  void DrawBmpFile(HDC dc, const RECT& r, const std::string& path);

  // ---- redraws --------------------------------------------------------------------------------
  void RedrawRows(int a, int b, int fromCol0);
  void RedrawColumnOfKind(int colKind, int rowKind);
  void RedrawRowHeads();
  void RedrawRowsTo(int sheetRow);
  void RedrawRow(int sheetRow);
  void RedrawDataRows();
  void RedrawGridBody();
  void RedrawScreenButton();
  void RedrawLayerTab();
  void RedrawSheet(int mode);
  void RedrawCalcRows(int colKind);
  void RedrawCostColsOfTotals();
  void RedrawItemRowHeads();
  void RedrawZaiListTitles();
  void RedrawTitleArea();
  void RedrawRoumuSagyou();
  void RedrawZenkei(int withLabel);
  void RedrawKaisoukei(int withLabel);
  void RedrawKeihiPanel1();
  void RedrawKeihiPanel2();
  void RedrawKeihiPanel3();
  void RedrawKeihiPanel4();
  void RedrawKeihiPanel5();
  void RedrawImeTitle(int col);

  // ---- the editor and the palettes ----------------------------------------------------------
  void MoveCellEdit(SheetCellPos cell, int withPalette, int transfer);
  void CommitCellEdit(SheetCellPos cell);
  void LoadCellEdit(SheetCellPos cell);
  void SetCellEditText(const char* text, SheetCellPos cell);
  void RedrawAfterInput(SheetCellPos cell);
  void FocusCellEdit();
  void ShowAuxForColumn(int top, SheetCellPos cell);
  void SetImeForColumn(int top, SheetCellPos cell);
  void ToggleColumnIme(int top, SheetCellPos cell);
  int EditLimitFor(int top, SheetCellPos cell) const;
  int IsCalcColumn(int top, SheetCellPos cell) const;
  int IsQuantityColumn(int top, SheetCellPos cell) const;
  int IsTanniColumn(int top, SheetCellPos cell) const;
  int IsBikouColumn(int top, SheetCellPos cell) const;
  int IsKubunColumn(int top, SheetCellPos cell) const;
  int IsBukake1Column(int top, SheetCellPos cell) const;
  void ShowDenCalPalette(int want, int allowed);
  void ShowCounterPalette(int want, int allowed);
  void ShowTanniPalette(int want, int allowed);
  void ShowBikouPalette(int want, int allowed);
  void ShowKubunPalette(int want, int allowed);
  void ShowBukakePalette(int want, int allowed);
  void SendCellToDenCal(int top, SheetCellPos cell, int digits);
  void SendCellToCounter(int top, SheetCellPos cell);
  void SendRowToBukake(int top, SheetCellPos cell);

  // ---- mouse and scrolling --------------------------------------------------------------------
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void ScrollToRow(int newTop, int oldTop, int code);
  void OnSheetScroll(int code, int pos);
  void OnKeihiScroll1(int code, int pos);
  void OnKeihiScroll2(int code, int pos);
  void OnKeihiScroll3(int code, int pos);
  void FinishRangeMode(CPoint pt);
  void FinishPointMode(CPoint pt);
  int HitBorder(CPoint pt);
  void OnDragMove(CPoint pt);
  void ExtendSelection(CPoint pt);
  void EnterZaiRegisterMode();
  void WheelSheet(UINT flags, short delta, CPoint pt);
  void WheelZaiLists(UINT flags, short delta, CPoint pt);
  void WheelKeihiPanel(UINT flags, short delta, CPoint pt);
  void DragColumnBorder(CPoint pt);
  void DragColumnBorder3(CPoint pt);
  void DragListBorder(CPoint pt);
  void DragSplitterLine(CPoint pt);
  void SetSplitRows(int row);
  int ScrollRowIntoView(int sheetRow);
  int GetAppendRow(const SheetBlock* sheet) const;
  int CheckRangeNoTax();
  void CommonModeEnding(int actionRan);
  void ClearSelection();

  // ---- actions that later work fills in ------------------------------------------------------
  void EnterRowItem(int visRow);
  void OnKeihiAreaClick(SheetCellPos cell);
  void EditKeihiClass(int key, int line = -1);   // one editing run of an expense class ('1'-'5'), from a line of it
  void DeleteRows();
  void CopyRowsTo(int visRow);
  void MoveRowsTo(int visRow);
  void InsertBlankRows(int visRow);
  void PutNebikiRow(int visRow);
  void PutNebikiRow2(int visRow);
  void PutNebikiRange();
  void PutShoukeiRow(int visRow);
  void PutChuukeiRow(int visRow);
  void PutRuikeiRow(int visRow);
  void PutGoukeiRow(int visRow);
  void TogglePageBreak(int visRow);
  void KingakuChousei();
  void ConfirmKingakuChousei(int visRow);
  void PutFuzokuhinRow();
  void TogglePanel(int id);

  // ---- row sort and the material lists' items --------------------------------------------------
  int SortRows();
  int SortRowsByName(int n);
  int SortRowsBySpec(int n);
  int SortRowsByMaster();
  int SortMasterPass(int first, int end, int trade, int set);
  void OnDrawItem(int id, struct DRAWITEMSTRUCT* dis) override;
  int GetZaiListItemTexts(int list, int index, std::string* texts) const;
  void RedrawZaiLists();

  // ---- commands ---------------------------------------------------------------------------------
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnKoumokuSel();
  // The item selection (dialogs 131/11043) and the moves between levels.
  int RunKoumokuSel();
  void ShowLevel(int top, bool dropUndo);
  void ShowUpperLevel();
  void OpenRowItem(int top, int visRow);
  void EnterItem(int top, int visRow, int kind);
  void OpenKoumokuDebug();   // Ctrl+Shift+D (32796): dialog 3436, once
  void FeedKoumokuDebug();   // tells dialog 3436 the estimate and level shown
  // The material merge (buttons 20000-20002, Shift+20000 its conditions, dialog 168) and the
  // jump (dialog 113).
  int BeginZaiMerge();
  void CommitZaiMerge();
  void CancelZaiMerge();
  int RunZaiMergeCond();
  int OnZaiMergeButton(UINT id, int shift);
  void RedrawAfterMerge();
  int RunJump();
  // The material lists 40-42 of the side pane.
  void FillZaiKindList();
  void ReloadZaiKindList() { FillZaiKindList(); }
  void FillZaiItemList();
  int GetZaiRowKind(int trade, int masterKind) const;
  void PutZaiRow();
  // Row attribute dialogs (114, 11045, 161, 21003, 11047) of the row-head click.
  void EditRowAttr(int top, int visRow);
  void EditKeihiRow(int top, int visRow);
  void EditKeihiTargetRow(int top, int visRow);
  void EditZaiRowAttr(int top, int visRow);
  void EditZaiRowAttrTanpyou(int top, int visRow);
  void ApplyZaiRowAttr(int top, int visRow, int row, const struct ZaiAttrValues& v, int all);
  void AfterRowAttrDialog(int accepted, int row);
  void CancelMode();
  // The gate, the modes and the command table (view_commands.cpp).
  int IsCommandAllowed(UINT id);
  void ShowModeBusy();
  int OnPanelButton(UINT id);
  int OnInsertButton(UINT id);
  int OnFrameToolButton(UINT id);
  BOOL OnUpdateCommand(CCmdUI* ui) override;
  int RunCommand(UINT id);        // the action of a command that passed the gate; 0 unknown id
  void StartMode(int mode);
  void OnNebikiCommand();
  void FlipPalette(int index);
  void ToggleKanma();
  void SetEditRows(int rows);
  void SetFontFace(const char* face);
  void SwitchLayout(int headCell);
  void ResizeFrame();
  void ApplyButtonLocks();
  void SetMstKind(int kind);
  // Saving, printing, undo and leaving (view_program.cpp).
  int SaveEstimate();             // 1 when every step wrote
  // True while the record varo4 opened still names the estimate; otherwise says so, with
  // what could not be done.
  // The cost-rate box into the current sheet's header; false, with the message shown (or
  // without a word when tell is false), for a text that is no rate: the sheet keeps its rate
  // and the command that asked goes no further.
  bool StoreGenkaRitu(bool tell = true);
  // The rate of the cost-rate edit (100 without the edit); false, with the message shown,
  // for a text that is no number or a rate the sheet's byte cannot hold.
  bool TypedGenkaRitu(int* rate);
  static constexpr int kGenkaRituMin = 0, kGenkaRituMax = 255;
  // The sheet's total into the ledger entry named by the estimate's stem: 1 written, 0
  // not, -1 the entry moved or went meanwhile.
  int SaveTanpyouAmount();
  // The total into the estimate's record of the drawer or the ledger, found by its stem in
  // the file as it is now; a box says when it moved or went meanwhile. 1 written.
  int StoreAmount();
  void UndoRedo(int redo);
  bool SaveAndLeave();            // false when the estimate could not be written
  void LeaveTo(UINT id);
  void LeaveRefusedOpen(int own);   // the handed estimate is not opened: told, back to its caller
  // While the refused open's box is up (the view is still being made, not yet the frame's
  // active view), a close request of the frame waits: the refused open closes it after.
  static inline bool s_refusingOpen = false;
  bool SaveBeforeClose();         // false: the window stays open
  void PrintCommand();
  void OpenManual(UINT id);
  int CheckRoumuChange();
  void MyWinExecRekto();
  // The digitizer (view_degi.cpp): stop (20004), monitors (20005/20006), the session's end
  // on saving (leaving 1: the tablet is let go too), the point message and its reactions.
  void StopDigitizer();
  void ShowDigitizerMonitors(int show);
  void EndDigitizerOnSave(int leaving);
  LRESULT OnDegiPoint(WPARAM w, LPARAM l);
  void DegiSelectZaiName(const char* name);
  int DegiPutZaiRow(const struct ZaiGroupRec* group, const struct ZaiKindRec* kind, const struct ZaiItemRec* item,
                    double quantity);
  int DegiPutQuantity(double quantity);
  // The sheet-content commands (view_sheetcmds.cpp).
  int RunSheetCommand(UINT id);   // 0 when the id is none of them
  void InsertRefresh(int row, int withColumn);
  // Labour rows and the expense insert buttons (view_roumu.cpp).
  void OnRoumuButton(int kind);
  int InsertKeihiRow(int button);   // 1 when a row was put
  // The side panel's column and level buttons (view_panel.cpp).
  void FillPriceColumnDefaults();
  void UpdateTankaButtons();
  void RestorePaneMarks();
  void OnColumnButton(UINT id);
  void OnAllKoumoku();

  // The CAD link (view_cad.cpp): command 32830, the drawing totals and message 1124.
  void OnCadCommand();
  int InsertDrawingTotals(const char* cadFolder);   // 1 when rows were added
  LRESULT OnDrawingTotalsMessage();

  // ---- window ---------------------------------------------------------------------------------
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnDraw(HDC) override {}
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  void OnDestroy() override;
  void PostToFrame(UINT msg, WPARAM w, LPARAM l);

  // ---- fields, in the order of the view's record ------------------------------------------------
  int m_auxMove[2][19] = {};   // [0] vertical Enter, [1] horizontal; by column key
  std::string m_hokyuTexts[16];
  int m_showKanma = 0;
  int m_imeTitleLive = 1;
  int m_koujiHasuuMode = 0;
  CButton* m_pMstKindBtn = nullptr;
  CButton* m_pTradeBtn = nullptr;
  CButton* m_pGenkaBtn = nullptr;
  CButton* m_pBukakeBtn = nullptr;
  CButton* m_pGenka1Btn = nullptr;
  CButton* m_pWarikakeBtn = nullptr;
  CButton* m_pSearchBtn = nullptr;
  CSpinButtonCtrl* m_pGenkaRituSpin = nullptr;
  CEdit* m_pGenkaRituEdit = nullptr;
  CButton* m_pKoumokuSelBtn = nullptr;
  CButton* m_pAllKoumokuBtn = nullptr;
  CButton* m_pKaisouBtn = nullptr;
  CButton* m_pKoujiBtn = nullptr;
  CScrollBar* m_pVScroll = nullptr;
  CSheetEdit* m_pCellEdit = nullptr;
  CDialog* m_pCounterPal = nullptr;
  CDialog* m_pDenCalPal = nullptr;
  CDialog* m_pTanniPal = nullptr;
  CDialog* m_pBikouPal = nullptr;
  CDialog* m_pKeihiKubunPal = nullptr;
  CDialog* m_pBukakePal = nullptr;
  CZaiNameListBox* m_pZaiList[3] = {nullptr, nullptr, nullptr};
  CButton* m_pZaiBtn = nullptr;
  CButton* m_pKeihiBtn = nullptr;
  CButton* m_pRoumuBtn = nullptr;
  CButton* m_pSagyouBtn = nullptr;
  CButton* m_pKeihiInsBtn[16] = {};
  CScrollBar* m_pKeihiScroll[3] = {nullptr, nullptr, nullptr};
  int m_palShown[7] = {};
  int m_zaiTitleMode = 1, m_totalBar1Mode = 1, m_totalBar2Mode = 1;
  int m_imeToggling = 0;
  int m_hiroiBlankRow = 0;
  int m_enterDown = 0;
  std::string m_veskoPath;
  std::string m_bmpFolder, m_bmpSubFolder;
  int m_gridW = 0, m_gridH = 0, m_rowH = 0;
  struct Edges {
    int e0[11];
    int e1[12];
    int e2[20];   // 18 positions; the 19th edge repeats the grid width
    int l[4];
  } m_colEdge{};
  struct Widths {
    int w0[9];
    int w1[10];
    int w2[17];
  } m_colWidth{};
  int m_editMode = 0;
  int m_genkaByTanka = 0;
  int m_sideW = 0;
  int m_dragIndex = 0;
  SheetCellPos m_curCell{1, 0};
  int m_topRow = 0;
  int m_selAnchor[3] = {-1, -1, -1};   // column, visible row, top row at the time
  int m_selEnd[3] = {-1, -1, -1};
  int m_screenLayout = 0;
  int m_lowerPane = 1;
  int m_dragKind = 0;
  void* m_zaiGroupBuf = nullptr;
  void* m_zaiKindBuf = nullptr;
  void* m_zaiItemBuf = nullptr;
  int m_tankaDecimals = 0;
  int m_trade = 1, m_mstKind = 0;
  int m_zaiSel[3] = {};
  double m_atrRoumu[2] = {0, 0};
  double m_sheetRoumu[2] = {0, 0};
  int m_busy = 0;
  int m_choufukuCond[7] = {};
  int m_degiMonitor = 0;
  int m_degiOpen = 0;
  int m_btnLock[3] = {};
  int m_moveOption = 0, m_inputHistOn = 0, m_genkaRituFlag = 0, m_tankaWeight = 0, m_koumokuRowNo = 0;
  NebikiSetting m_nebiki{};
  KeihiSlot m_keihiSlots[62];   // class 1 at 0, class 2 at 1..20, 3 at 21..40, 4 at 41, 5 at 42..61
  int m_keihiCounts[5] = {};
  HWND m_soundWnd = nullptr;
  int m_fontScale[7] = {80, 80, 80, 80, 80, 80, 80};
  int m_editRowsMode = 2;
  int m_clientW = 0, m_clientH = 0, m_btnH = 0, m_btnW = 0, m_btnH2 = 0;
  int m_hoverRow[2] = {-1, -1};
  int m_kingakuDecimals = 0;
  int m_imeOn[3] = {1, 1, 1};
  int m_saveOnDestroy = 1;
  int m_defaultWidths = 0;
  int m_hiroiBtn[5] = {};
  int m_zaiListCols[5] = {35, 27, 14, 14, 10};
  std::string m_fontFace;
  int m_splitRow = -1;
  int m_rowsWithList[2] = {9, 17};
  // Further fields.
  CDialog* m_pItemDebugDlg = nullptr;
  CDialog* m_pZaiSearchDlg = nullptr;
  int m_zaiBoxPos[3] = {0, 300, 300};
  int m_zaiCounts[3] = {};
  int m_scrSizeToggle = 0;
  int m_rangeSheet[3] = {-1, -1, -1};   // block, parent block, level when a copy or move starts
  std::string m_koumokuTitle[2];
  std::string m_drawnTotals[2];   // the texts the top bar last drew for 計 and 階層計
  int m_tanniTrade = 1;   // the unit palette's trade, 1-4
  int m_koumokuTrade = 1;   // trade of the item masters kouji1/kouji2.mst
  int m_bikouTrade = 1;     // the remark palette's trade, 1-4
  std::shared_ptr<ZaiMergeState> m_zaiMerge;   // the kept rows while a merge waits

  // Insertion from another estimate, a ledger entry or a text file (view_insert.cpp): the
  // merge into the current sheet; 1 when everything went in.
  int InsertKoujiToLevel1(const char* src, int scope, int block2, int block3, int append, int items,
                          int materials, int lower, int tax, int* filter, int filterSize);
  int InsertKoujiToLevel2(const char* src, int scope, int block2, int block3, int append, int items,
                          int materials, int lower, int tax, int* filter, int filterSize);
  int InsertKoujiToLevel3(const char* src, int scope, int block2, int block3, int append, int items,
                          int materials, int tax, int* filter, int filterSize);
  int InsertSingleTable(const char* src, int append, int* filter, int filterSize);
  void InsertExtFile(const char* path, int level, const int assign[8], int separator, int vertical,
                     int horizontal, int tax, int append);
  void RefreshAfterInsert();

  // The part of the client area the running paint covers (the whole area outside a paint).
  RECT m_paintClip{0, 0, 0, 0};
  bool PaintTouches(const RECT& r) const;
  // The bitmaps the running paint has drawn, to be copied where they recur (none outside a paint).
  PaintBitmaps* m_paintBitmaps = nullptr;

  // Seam for tests and the later commands: the first ordinary command a created view posts
  // (5 or 32772); 0 when nothing was posted.
  UINT m_firstCommand = 0;

  // The attribute record of the opened estimate as its defaults filled it in, written back
  // once the window has painted (the write waits for the disk); null when nothing is due.
  std::unique_ptr<SheetAtr> m_openAtrWrite;
  bool m_openAtrPosted = false;
  void WriteOpenedAtr();
};

// "12.50" -> "12.5 ", "12.00" -> "12   ", "1.230" -> "1.23 ".
char* AlignDecimalText(char* out, const char* text);
// The palette creation hook: makes the view's modeless palettes (none yet).
void CreateVaro4Palettes(CVaro4View* view);
