// Construction of the estimate document and its small row accessors.
#include <cstring>

#include "doc_util.h"
#include "gavrin3/calk.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/profile.h"
#include "startparam.h"
#include "tirnel3/settings.h"
#include "varo4doc.h"

// Sets up a document with three blank sheets, its captions and its tax settings, and offers small
// accessors to the edited sheet. m_cur is the sheet being edited, m_parent the sheet one level up
// whose item row owns it, and m_spare a single copy of m_cur. The document allocates these blocks
// and frees them in its destructor.
CVaro4Doc::CVaro4Doc() {
  // The document's settings come from a few files, each read and parsed once.
  plat::ProfileReadCache settings;
  InitUndo();
  m_atr = new SheetAtr();
  std::memset(m_atr, 0, sizeof *m_atr);
  m_cur = new SheetBlock();
  m_parent = new SheetBlock();
  m_spare = new SheetBlock();
  SheetInitial(m_cur);
  SheetInitial(m_parent);
  SheetInitial(m_spare);

  char name[100];
  int form = 0;
  // One buffer serves all these calls, so each name has to be stored before the next call
  // overwrites it.
  GetShoukeiIni(name, &form);
  m_shoukeiName = name;
  GetAreaShoukeiIni(name, &form);
  m_areaShoukeiName = name;
  GetChuukeiIni(name, &form);
  m_chuukeiName = name;
  GetRuikeiIni(name, &form);
  m_ruikeiName = name;
  GetGoukeiIni(name, &form);
  m_goukeiName = name;

  int rate = 0, taxForm = 0, disp = 0;
  GetTaxIni(name, &rate, &taxForm, &disp);
  plat::SjisCopyCut(TaxBlock.name, name, sizeof TaxBlock.name);
  TaxBlock.rate = rate;
  TaxBlock.form = taxForm;
  TaxBlock.disp = disp;
  int m[7] = {};
  // The last two values are alternatives: one of them becomes kindMode, which MakeTaxRowPlace
  // compares with 1.
  GetTaxModeIni(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6]);
  TaxBlock.mode1 = m[0];
  TaxBlock.mode2 = m[1];
  TaxBlock.mode3 = m[2];
  TaxBlock.mode4 = m[3];
  TaxBlock.mode5 = m[4];
  // Start kinds 1 and 8 (the estimates) are the ones that give estimate kind 1.
  TaxBlock.kindMode = Varo4StartParam.mituKind == 1 ? m[5] : m[6];
}

CVaro4Doc::~CVaro4Doc() {
  DropUndoStep();
  delete m_atr;
  delete m_cur;
  delete m_parent;
  delete m_spare;
}

int CVaro4Doc::GetRowKind(int row) const { return varo4doc::KindAt(m_cur, row); }

int CVaro4Doc::IsSymbolRow(int row) const {
  if (row < 0 || row >= kSheetRows) return 0;
  return GetSymbolAttr2(&m_cur->rows[row]);
}

int CVaro4Doc::PutRow(int row, const SheetRow* src) { return PutRowIn(m_cur, row, src); }

// Overwrites the whole row, child slot included, and does not recalculate. A row outside the sheet
// is refused with 0.
int CVaro4Doc::PutRowIn(SheetBlock* sheet, int row, const SheetRow* src) {
  if (row < 0 || row >= kSheetRows) return 0;
  std::memcpy(&sheet->rows[row], src, sizeof(SheetRow));
  return 1;
}

// There is one spare copy, so each save replaces the one before it. Header and rows are copied
// together.
void CVaro4Doc::SaveSpareSheet() { std::memcpy(m_spare, m_cur, sizeof(SheetBlock)); }
void CVaro4Doc::RestoreSpareSheet() { std::memcpy(m_cur, m_spare, sizeof(SheetBlock)); }

void CVaro4Doc::ShowMessage(const char* text, const char* caption) {
  MessageBox(m_hWndOwner, text, caption, MB_OK);
}

void CVaro4Doc::CalkCur() {
  CalkAll(m_cur, m_atr, &TaxBlock, Varo4Values.keihiHasuu, m_level);
}
