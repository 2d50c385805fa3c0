// The estimate document of varo4: the open estimate as three sheets in memory (the sheet
// being edited, its parent and a spare copy), its attribute record, the total-row captions
// and the tax settings; the cell model of the sheet grid; loading and saving the levels;
// undo snapshots; row operations and computed rows.
//
// The document draws nothing and opens no window of its own: its views do. Message boxes
// and the sheet library's errors are owned by m_hWndOwner (set from the first view; null
// in tests).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "plat/doc.h"

#include "gavrin3/sheetrec.h"
#include "mitulayout.h"
#include "sheettotals/sheettotals.h"
#include "plat/cstring.h"
#include "plat/wintypes.h"

struct NebikiSetting;

#pragma pack(push, 1)
// The tax settings handed to every sheet calculation; the sheet library reads it by offset.
struct TaxBlockRec {
  char name[30];     // [TAX] NAME
  int32_t rate;      // percent
  int32_t form;
  int32_t mode1, mode2;
  int32_t mode3;     // 1: item rows of a level-1 sheet stay out of its tax base
  int32_t mode4;     // the same for level 2
  int32_t mode5;     // tax rounding: 0 cut, 1 up, 2 nearest
  int32_t kindMode;  // tax mode of this estimate kind (MODE 6 for estimates, 7 for invoices)
  int32_t disp;      // display flag
};
#pragma pack(pop)
static_assert(sizeof(TaxBlockRec) == 66);
static_assert(offsetof(TaxBlockRec, rate) == 30);
static_assert(offsetof(TaxBlockRec, mode3) == 46);
static_assert(offsetof(TaxBlockRec, mode5) == 54);
static_assert(offsetof(TaxBlockRec, kindMode) == 58);
static_assert(offsetof(TaxBlockRec, disp) == 62);

// Row-kind tests of the program (1 or 0).
int IsKeihiKind(int kind);       // 4-8 expense rows
int IsKeihiGakuKind(int kind);   // 8
int IsTaxKind(int kind);         // 25
int IsMaekinKind(int kind);      // 46
int IsNebikiKind(int kind);      // 14, 15, 19, 54, 55
int IsNebikiGakuKind(int kind);  // 15, 55
int IsShoukeiKind(int kind);     // 18, 20, 22, 29, 30, 49, 52, 56, 57
int IsTosuuKind(int kind);       // 23
int IsSijizaiKind(int kind);     // 10-13, 28, 48
int IsKoumoku1Kind(int kind);    // 21

// Discount blocks and ranges of rows (pure functions of a sheet).
int BlockStart(const SheetBlock* sheet, int row);
int BlockEnd(const SheetBlock* sheet, int row);
int MoveTarget(const SheetBlock* sheet, int target, int rangeEnd);
int NoTosuuInRange(const SheetBlock* sheet, int target, int first, int last);
void DeleteRowRange(SheetBlock* sheet, int first, int last, int shift);


// Unit price from the amount / from the mark-up, and the unit-price rounding.
double RoundByMode(double value, int mode);
void CalcTankaByKingaku(SheetRow* row, int tankaMode);
void CalcTankaByWarikake(SheetRow* row);

class CVaro4Doc : public CDocument, public CMituLayout {
 public:
  CVaro4Doc();
  ~CVaro4Doc() override;

  // ---- Cells ------------------------------------------------------------------------------
  int GetRowKind(int row) const;
  int IsSymbolRow(int row) const;
  int PutRow(int row, const SheetRow* src);
  int PutRowIn(SheetBlock* sheet, int row, const SheetRow* src);
  void SaveSpareSheet();
  void RestoreSpareSheet();
  int IsCellShown(const SheetRow* row, int col) const;
  // Display text of a cell into out (at least 128 bytes); returns out.
  char* GetCellText(int top, int col, int offset, char* out) const;
  char* GetCellTextOf(const SheetBlock* sheet, int top, int col, int offset, char* out) const;
  // Stores typed text; 1 when the store marks a change.
  int SetCellText(int top, int col, int offset, int newSupply, int newQtyRounding, int tankaMode,
                  int kingakuMode, const char* text, int recalc);
  // Clears a row and makes it a typed-in material row (kind 3, quantity 1) with the new-row
  // supply flag and quantity rounding of the caller.
  void MakeTypedRow(SheetRow* row, int newSupply, int newQtyRounding) const;
  // Recalculates what depends on a changed cell of row `row` of the current sheet. -1 for a
  // rounding takes its default (the row's quantity rounding, unit price unrounded, amounts
  // half up).
  void CalkRow(int row, int col, int qtyRounding, int tankaMode, int kingakuMode);
  virtual void ShowMessage(const char* text, const char* caption);

  // ---- Levels ------------------------------------------------------------------------------
  std::string BasePath() const;  // data folder of the estimate kind + m_fileName
  int LoadSheets(HWND wnd);      // 1 when every read succeeded
  int SaveSheets(HWND wnd, int level);  // 1 when written; 0 when refused or failed
  int WriteLevel(HWND wnd, int level);  // the sheets of the level, the record checked by the caller
  int LoadFailed() const { return m_loadFailed; }
  void GetSheetGoukei(double* amount, double* amount2, double* cost, int first, int end);
  void GetParentGoukei(double* amount, double* amount2, double* cost, int first, int end);

  // ---- Undo --------------------------------------------------------------------------------
  void InitUndo();
  void SaveUndo();
  int Undo();
  int Redo();
  std::string UndoFileName(int n, const char* ext) const;  // work folder + snapshot name
  // One operation of the user, however many steps it takes: the sheets are saved and held
  // aside when it begins, and become the next undo snapshot when it ends having changed the
  // sheets in memory (or having asked for a snapshot itself). An operation that changed
  // nothing leaves no snapshot. Operations nest; the outermost one counts.
  void BeginUndoStep();
  void EndUndoStep();

  // ---- Row operations ----------------------------------------------------------------------
  int GetLastRow(const SheetBlock* sheet) const;
  int IsSameSheet(int level, int block) const;
  int InsertBlankRows(SheetBlock* sheet, int row, int count, int notify);
  int MakeRoomRows(SheetBlock* sheet, int row, int count, int notify);
  int DeleteRows(HWND wnd, int first, int last, int shift);
  // The question DeleteRows asks when the range holds item rows, asked apart (before a
  // write that holds the data lock); true when there is none or the user agreed. The
  // deletion then goes without asking.
  bool ConfirmDeleteRows(HWND wnd, int first, int last);
  int DeleteRowsConfirmed(HWND wnd, int first, int last, int shift);
  int CopyRows(HWND wnd, int target, int first, int last, int srcLevel, int srcBlock,
               int* snapshotTaken);
  int MoveRows(HWND wnd, int target, int first, int last, int srcLevel, int srcBlock,
               int srcParentBlock, int keepGap);
  int CopyChildSheet(HWND wnd, const char* base, int kind, int from, int to);
  int CopyGrandchildSheet(HWND wnd, const char* base, int kind, int from, int to);

  // ---- Computed rows -----------------------------------------------------------------------
  int InsertShoukeiRow(SheetBlock* sheet, int row, int kind);
  int InsertAreaShoukeiRow(SheetBlock* sheet, int first, int last, int kind);
  int InsertNebiki1Rows(SheetBlock* sheet, const NebikiSetting* s, int row);
  int InsertNebiki2Rows(SheetBlock* sheet, const NebikiSetting* s, int row);
  int InsertNebikiRangeRows(SheetBlock* sheet, const NebikiSetting* s, int row, int n);
  int MakeTaxRowPlace(SheetBlock* sheet);
  int MakeRoumuRowPlace(SheetBlock* sheet, int kind);
  int MakeTosuuRowPlace();
  int FindRowOfKind(const SheetBlock* sheet, int kind) const;
  double GetMaekinAmount() const;
  void RemoveSijizaiRows(SheetBlock* sheet, int* rounding);
  int AddSijizaiRows(SheetBlock* sheet, const char* name1, const char* name2, const char* name3,
                     const char* name4, int rounding);
  int AddSijizaiKindRows(SheetBlock* sheet, int k, const char* name, int rounding);

  // ---- Fields ------------------------------------------------------------------------------
  CString m_fileName;
  int m_level = -1;
  int m_curBlock = -1;
  int m_parentBlock = -1;
  SheetAtr* m_atr = nullptr;
  SheetBlock* m_cur = nullptr;
  SheetBlock* m_parent = nullptr;
  SheetBlock* m_spare = nullptr;
  CString m_shoukeiName, m_areaShoukeiName, m_chuukeiName, m_ruikeiName, m_goukeiName;
  TaxBlockRec TaxBlock{};
  int m_undoCount = 0;
  int m_undoPos = 0;
  int m_undoFloor = 1;   // the oldest snapshot still kept (older ones are deleted)
  static constexpr int kUndoKept = 50;
  HWND m_hWndOwner = nullptr;
  // What the view shows of the sheet and the sheet does not hold yet (the cell being typed
  // in) goes into it: asked before every write of the sheets, so that whatever writes them
  // (a save, a print, a jump to another item, leaving, the window's close) writes what the
  // screen shows. Set by the view while it has its editor.
  std::function<void()> m_takeShown;

 private:
  void CalkCur();
  void CarryTotalsUp();
  int DeleteRowsImpl(HWND wnd, int first, int last, int shift, bool ask, bool snapshot);
  int CopyLevel(HWND wnd, const SheetBlock* src, int target, int first, int last);
  bool CopyFits(HWND wnd, const SheetBlock* src, int target, int first, int last);
  bool ReadSourceSheet(HWND wnd, int level, int block, SheetBlock* out);
  bool AskDeleteItems(HWND wnd);
  int RangeHasItem(const SheetBlock* sheet, int f, int l) const;
  int InsertNebikiRows(SheetBlock* sheet, const NebikiSetting* s, int row, bool second);
  void TakeSnapshot(int n);
  void KeepSnapshots(int n);
  void TakeSnapshotAs(const std::string& stem);
  void RestoreSnapshot(int n);
  void CloseUndoStep();   // ends the operation under way: its snapshot kept when it changed the sheets
  void DropUndoStep();    // forgets it without a snapshot
  struct UndoStep;
  UndoStep* m_step = nullptr;  // the operation under way, while one is
  int m_stepDepth = 0;
  int m_loadFailed = 0;  // the level in memory could not be read: never saved over its files
};
