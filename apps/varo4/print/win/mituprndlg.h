// The print dialog of the estimating program (template 129): every printout of an
// estimate is prepared here. Its second base is the program's layout object; the stored
// print options live in the third (a plain record of the model).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cabinet/records.h"
#include "mattotals.h"
#include "mitulayout.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/gmem.h"
#include "plat/recttracker.h"
#include "tirnel3/eradate.h"
#include "prndata.h"
#include "prnoptions.h"
#include "progressbox/workprogress.h"

struct SheetAtr;

// What the print command hands over: the estimates to print, read from their print
// copies (never from the estimates' own files), and in batch run mode the texts of each.
struct MituPrnEntry {
  std::string stem;      // the estimate's file stem
  std::string torihikisaki, busho, koujimei, kenmei, mituNo, makeDate;
  const cabinet::HikRecord* record = nullptr;   // a batch's: the drawer record it was copied from
};
struct MituPrnInput {
  std::string copyFolder;   // the print copies' folder, with its trailing backslash
  int batch = 0;            // batch run mode: the entries carry the texts
  int taxMode = 0;          // the document's tax mode
  std::vector<MituPrnEntry> entries;  // at most 150 are taken
};

// A rectangle of a built-in statement's page grid, as fractions of the page: top, bottom,
// right, left.
struct FracRect {
  double top = 0, bottom = 0, right = 0, left = 0;
};

// The preview pane (child 333): the current page drawn on a white ground.
class CMituPrnDlg;
class StatementFileSource;
class CPrnPreviewWnd : public CWnd {
 public:
  void OnPaint() override;
  // While 編集 is on: a press on a frame selects it and drags it, a press beside every
  // frame draws a new one.
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  // Magnifying and moving the page: a right click toggles 拡大, a left click with the tool
  // armed magnifies around the point, dragging moves the magnified page.
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonDblClk(UINT flags, CPoint pt) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnSize(UINT type, int cx, int cy) override;
  // Cursor 1 grabbing hand, 2 open hand, 3 magnifier, 4 pencil, else the arrow.
  void SetPreviewCursor(int kind);
  int FrameAtPoint(int x, int y);   // the last free frame strictly around the point, -1
  void ToggleZoomAt(int x, int y);
  void InvalidateFrameRects(const RECT* before, const RECT* after);
  int m_Drag = 0;               // 0 idle, 1 dragging the magnified page, 2 drag ended
  POINT m_Last{0, 0};
  int m_InsidePane = 0;
  int m_ClientW = 0, m_ClientH = 0;
  int m_CursorKind = 0;
  int HitTest(POINT p);
  int m_Tracking = 0;           // 1 moving the selected frame, 2 drawing a new one, 3 resizing it
  // The selection's frame and handles (8 pixels, inside the frame), and the drag.
  CRectTracker m_Tracker{RECT{0, 0, 0, 0}, CRectTracker::resizeInside, 8};
  RECT m_SelRect{0, 0, 0, 0};   // the pane rectangle of the selection
  RECT m_PageRect{0, 0, 0, 0};
  int m_SelFrame = -1;          // the selected free frame, -1 for none
  int m_ViewMode = 1;           // 1 the whole page, 2 magnified twice
  int m_ZoomRequest = 0;        // the next click zooms
  int m_ScrollX = 0, m_ScrollY = 0;   // magnified: the page point the view is drawn around
  CMituPrnDlg* m_Owner = nullptr;
};

// The statement files' view of the dialog's print data.
std::unique_ptr<StatementFileSource> MakeDialogStatementSource(CMituPrnDlg& dlg);

class CMituPrnDlg : public CDialog, public CMituLayout, public CMituPrnData {
 public:
  enum { kMaxMitu = 150 };
  explicit CMituPrnDlg(CWnd* parent = nullptr);
  ~CMituPrnDlg() override;

  void SetInput(const MituPrnInput& in);
  // In a batch run the estimate window's title names estimate i, the one being printed.
  void ShowEstimateTitle(int i);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

  // Options and buttons.
  void LoadPrnSettings();
  // Estimate i of the list takes the tax switch and the layout group it opens with when
  // printed alone, unless the user set them in this dialog.
  void TakeEstimateTaxSettings(int i);
  void SavePrnSettings();
  // Dates.
  void SetDateEdits(int entry);
  void SetDateSpins(int low, int high, int year, int month, int day);
  void GetDateParts(std::string* year, std::string* month, std::string* day);
  void OnDateSource();
  void YearToSeireki();
  void YearToNengou();
  void OnChangeMonth();
  std::string GetDateText(int selector);
  std::string GetYearText(int selector);
  std::string GetMonthText(int selector);
  std::string GetDayText(int selector);
  std::string GetBlankDateText();
  // Geometry.
  void SetPreviewPageRect();
  // The printer's page and the printout shift of the printer slot's merge modes, from
  // m_PrnDC; returns the physical page height.
  int SetPrinterOffsets();
  // Envelope margins in 0.1 mm for orientation (1 portrait), envelope page code and size.
  void GetFuutouMargin(int orientation, int pageCode, int width, int height, int* x, int* y);
  void OnZoom();
  void ResetPageRange();
  // Buttons.
  void OnColorSwitch();
  void OnPrinter();
  void OnPageChoice();
  void OnDetail();
  void OnBikou();
  int EditOwnAtr(const std::string& data, void (*change)(SheetAtr*, const void*), const void* arg, const char* notDone);
  void LoadBikouTexts();
  void LoadGenkaTexts();
  void SaveGenkaTexts();

  // Free frames (the layout object's free-frame table).
  int AddFreeFrame(const RECT& paneRect);
  void SetFreeFrameRect(int index, const RECT& paneRect);
  void GetFreeFrameRect(int index, RECT* paneRect);
  void SelectFreeFrame(int index);
  void ClearFreeFrameSelection();
  void EnableFreeFrameControls(BOOL enable);
  void ResetFreeFrameControls();
  void OnFreeFrameDetail();
  void OnFreeFrameSave();
  void OnFreeFrameLoad();
  int AskFreeFrameFile(int save, std::string* path);
  void InvalidateFreeFrames();
  void InvalidateFreeFrame(int enlarge);
  // Every free frame in table order; mode 1 the preview, 2 a printer.
  void DrawFreeFrames(CDC* dc, int mode, int originX, int originY, const RECT& pane, double zoom);
  int IsFreeFrameEdit();
  int IsHakushi();
  int IsHaikei();

  // Queries of the page painter and the print jobs.
  int IsNouhin();
  int IsBikouHist();
  int IsAddressKind();
  int IsJoukenKind();
  int GetPaperOrientation();
  int IsPortrait() { return GetPaperOrientation() == 1; }
  int GetLayoutOrientation();
  int GetPaperCode();
  int IsDatePrinted();
  int IsDateCut();
  int IsDateUnitChecked(int part);
  int IsAtenaPartChecked(int part);
  int IsSeireki();
  int IsFormA();
  int IsSymbolWidth() { return m_NoSymbolWidth == 0 ? 1 : 0; }
  int GetDocCode();
  int GetPageNoOffset() { return m_PageNoOffset; }
  int GetLayoutGroup();
  int GetLevelForm(const char* stem);
  int CheckedKind();

  // File output, the spreadsheet hand-off, envelopes, postcards and address labels
  // (mituprn_output.cpp).
  int ChooseOutputFile(std::string* path);   // 1 print, 2 a file chosen, 3 cancelled
  int MakeUniqueFileName(std::string* path);
  int WriteQvData(std::string* path);
  int WriteQvSonota(std::string* path);
  void RunExcelOutput();
  int WriteStatementFile(const char* path);
  int WriteSpreadsheetExtraFile(const char* path);
  int WriteCostStatementFile(const char* path);
  int WriteMaterialTotalsFile(const char* path);
  void EditSheetAtena();
  void EditSealAtena();
  BOOL OnOutputCommand(UINT id, UINT code);
  StatementFileSource* m_StatementSource = nullptr;  // the statement print data (the dialog's own)
  std::unique_ptr<StatementFileSource> m_OwnSource;

  // The estimate list.
  std::string m_MituStem[kMaxMitu];
  int m_MituCount = 0, m_MituCur = 0, m_Batch = 0;
  // A batch's estimate i: the drawer record its copy came from (m_MituHasRecord[i] 1), the
  // only record its print mark goes to.
  std::vector<cabinet::HikRecord> m_MituRecord = std::vector<cabinet::HikRecord>(kMaxMitu);
  int m_MituHasRecord[kMaxMitu] = {};
  // 1 when estimate i's print copy held a tax row as the dialog opened.
  int m_EstimateHasTax[kMaxMitu] = {};
  // 1 once the user changed the 消費税 switch or the layout group: then it holds for the batch.
  int m_TaxSwitchChosen = 0, m_GroupChosen = 0;
  std::string m_Torihikisaki[kMaxMitu], m_Busho[kMaxMitu], m_Koujimei[kMaxMitu], m_Kenmei[kMaxMitu];
  HWND m_OwnerWnd = nullptr;   // the window the dialog was opened over
  std::string m_MituNo[kMaxMitu], m_MakeDate[kMaxMitu];
  std::string m_AtePost, m_AteAddr[5], m_AteTel, m_AteFax;

  // Page geometry and state.
  int m_PrnPageLeft = 0, m_PrnPageTop = 0, m_PrnPageWidth = 0, m_PrnPageHeight = 0;
  int m_PageRect[4] = {};
  int m_PrnOffsetX = 0, m_PrnOffsetY = 0;
  int m_CurPage = 1, m_HasExcelFormB = 0;
  int m_FuutouPaper = 0, m_HagakiSide = 1, m_FuutouNorisiro = 0;
  double m_PostcardScale = 0;

  int m_ColorId2 = 0, m_FuutouNotice = 0, m_ShiftPrint = 0;
  int m_LevelForm = 1, m_AtenaValues[14] = {}, m_AdressSheet = 0, m_IsEstimate = 1;
  std::string m_ZaichuuText;
  int m_ZaichuuFrame = 0, m_ZaichuuOn = 0, m_ZaichuuChoice = 0;
  int m_InitDone = 0;
  int m_Copies = 1, m_PageFrom = 1, m_PageTo = 1, m_AllPages = 1, m_PageNoOffset = 0;
  int m_PrinterSlot = 1;
  int m_TaxMode = 0;
  std::string m_Bikou[14];
  std::string m_GenkaTexts[6], m_GenkaRemarks;
  std::string m_EditShadow[7];

  // Statements: the preview rebuild, paging, printing and the drawing of a page.
  void OnPreview();
  int LoadPageLayout();
  void ShowLoadedPage(int result);
  void CountLayoutRows();
  int GetPageCode(int page);
  void OnNextPage();
  void OnPrevPage();
  void OnPrint();
  void RunPrintJob();
  void DrawPage(int mode, CDC* dc, int x, int y, double scale, int colour);
  void FillLayoutItems(CDC* dc, int mode, int x, int y, POINT origin, double scale, int colour);
  std::string GetAtenaText(int option);
  std::string GetMituNoText();
  int IsNoAmount();
  int GetBikouHeight(CDC* dc, double scale);
  // The statement table of the current page into a statement file: commas for a ".csv"
  // name, else tabs.
  void WriteSheetRows(CStdioFile* out, const char* fileName);
  // The values of the amount rules for the current estimate; the tax text of the page.
  PrnAmountInput AmountInput();
  int DocTaxMode();
  void DeriveTaxText();
  std::string m_TaxText;
  int m_BikouHeight = 0;
  int m_LayoutResult = 0;   // what the last layout load answered

  // Print jobs: one per print kind, each on the chosen printer slot (prnjobs.cpp).
  int OpenJobPrinter(DOCINFO* info);
  // The document name of a job: what is printed, the estimate's number and its 工事名
  // ("見積書 No.M-0001 電灯設備工事"); it names the PDF printer's file and its title.
  std::string JobDocName();
  std::string m_JobDocName;
  void ReleaseJobPrinter();
  int GetLastPrintPage();
  void MarkEstimatePrinted(const std::string& stem);
  bool CheckSealPositions();
  void ChooseSealPositions();
  void PrintStatement(int colour);
  void PrintStatementContinuous(int colour) { PrintStatement(colour); }
  void PrintTablePages();
  void PrintSinglePage();
  void PrintPostcard();
  void PrintEnvelope();
  void PrintEnvelopeDevice();
  void PrintEnvelopeSheet(int inserted);
  void PrintAddressSeals(int type, int rows);
  int JobCall(int result, const char* failure);
  HGLOBAL m_PrnDevBlock = nullptr;   // the job's device mode
  CDC m_JobDC;                       // the job's printer device context
  int m_PrintBusy = 0;
  // The batch print's work while it runs: its box takes 中止 between the pages of an
  // estimate too (the estimate is finished, the batch ends after it).
  WorkProgress* m_BatchWork = nullptr;
  int m_DrawRect[4] = {};

  // Built-in statement pages on a grid of 257 x 182 units; the cost statement (prngenka.cpp).
  void SetFracRect(FracRect* r, double top, double bottom, double left, double right);
  void SetFracBandRect(FracRect* r, double top, double bottom, double left, double right, int part);
  void MapFracRect(const FracRect& in, RECT* out, int x, int y, double scale);
  void DrawBoxText(CDC* dc, const char* text, const FracRect& r, int flags, int fit, int size, int x, int y,
                   double scale);
  void DrawBoxTextOpaque(CDC* dc, const char* text, const FracRect& r, int flags, int fit, int size, int x, int y,
                         double scale);
  void DrawFracLine(CDC* dc, double x2, double y2, double x1, double y1, int x, int y, double scale);
  void DrawStatementTitle(CDC* dc, int kind, int x, int y, double scale);
  void DrawStatementNo(CDC* dc, int x, int y, double scale);
  void DrawStatementPageNo(CDC* dc, int x, int y, double scale);
  void DrawGenkaPage(CDC* dc, int x, int y, double scale);
  void DrawGenkaCover(CDC* dc, int x, int y, double scale);
  void DrawGenkaStampBoxes(CDC* dc, int x, int y, double scale);
  void DrawGenkaRemarks(CDC* dc, int x, int y, double scale);
  void DrawGenkaTable(CDC* dc, int x, int y, double scale);
  void DrawGenkaTableNoKousuu2(CDC* dc, int x, int y, double scale);
  void DrawGenkaTableOld(CDC* dc, int x, int y, double scale);
  void DrawGenkaTableOldNoKousuu2(CDC* dc, int x, int y, double scale);
  // variant 0 standard, 1 without 工数2, 2 old, 3 old without 工数2; footer mode 1 totals,
  // 2 continued, 3 blank.
  void DrawGenkaVariant(CDC* dc, int variant, int x, int y, double scale);
  void DrawGenkaFooterVariant(CDC* dc, int variant, double t1, double t2, double t3, double t4, int x, int y,
                              double scale, int mode);
  std::string StatementNoText();
  void FracOrigin(int x, int y, double scale, int* dx, int* dy);
  void DrawBoxTextMode(CDC* dc, const char* text, const FracRect& r, int flags, int fit, int size, int x, int y,
                       double scale, int opaque);
  void GridLine(CDC* dc, double x1, double y1, double x2, double y2, int x, int y, double scale);
  void GenkaCell(CDC* dc, const std::string& text, int row, double l, double r, int part, int x, int y, double scale);
  void DrawGenkaHeadsOf(CDC* dc, int variant, int x, int y, double scale);
  void DrawGenkaRow(CDC* dc, int variant, int row, int x, int y, double scale);

  // The material-totals statement (prnmattotals.cpp).
  void RefreshTotals(const char* stem);
  void DrawMaterialTotalsPage(CDC* dc, int x, int y, double scale);
  void DrawMaterialTotalsHeader(CDC* dc, int x, int y, double scale);
  void DrawMaterialTotalsRows(CDC* dc, int x, int y, double scale);
  MatTotalsState m_MatTotals;

  CPrnPreviewWnd* m_Preview = nullptr;
  CBitmap m_ZoomBmp, m_CloseBmp;  // the pictures of 拡大 and 終了
  CDC* m_PrnDC = nullptr;     // the printer's device context while a job runs
  int m_PreviewRebuilds = 0;  // how often command 5678 ran

 private:
  void PostPreview();
  void PlacePreviewPane();
  void GiveLayoutOptions();
  void SetCheckOf(int id, int on);
  int Checked(int id);
  int EditInt(int id);
  std::string EditText(int id);
  PrnDateInput DateInput();
  void ShadowFocus(UINT id, UINT code);
  BOOL OnFreeFrameCommand(UINT id, UINT code);
  LytContent* SelectedFrame();
  // The renderer's page for the free frames of the pane: the paper rectangle on the pane.
  void UsePanePaper();
};
