// The start of varo4: the start parameters handed over in param.txt, the program-wide
// values read once at start, and small program-wide helpers.
#pragma once
#include <string>

#include "plat/cstring.h"
#include "tirnel3/param.h"

// What the calling program asked for, filled once at start; nothing writes it afterwards.
struct Varo4StartParamRec {
  int runMode = 0;      // 1 editing, 2 batch printing, 0 no known start kind
  int mituKind = 0;     // 1 estimate, 2 invoice, 3/4 single-sheet estimate/invoice, 0 none
  int tanpyou = 0;      // 1 for kinds 3 and 4: one level, the single-sheet column set
  int roumuRitu1 = 0;   // the two labour factors in percent (line 2, fields 2 and 3)
  int roumuRitu2 = 0;
  int hikIndex = 0;     // record of the estimate in its drawer (or ledger) file
  char tanStem[PARAM_SLOT] = {};   // shelf file stem
  char hikStem[PARAM_SLOT] = {};   // drawer file stem or ledger name
  char mituStem[PARAM_SLOT] = {};  // file stem of the estimate
  char mituNo[PARAM_SLOT] = {};
  char torihikiName[PARAM_SLOT] = {};
  char koujiName[PARAM_SLOT] = {};
  char kenmei[PARAM_SLOT] = {};
  char date[PARAM_SLOT] = {};      // the record's date as the handing window showed it
  // Line 19: the handed record's mark (0: it carried none) and kind, and from the cabinet
  // the digest of its texts (recordDigested 1). recordHanded 1 when the line was read, 0
  // when the caller handed no record identity (an empty line: the stem and the texts above
  // only, the kind from line 18), -1 when the line cannot be read (damaged).
  int recordHanded = 0;
  unsigned long long recordMark = 0;
  int recordKind = 0;
  int recordDigested = 0;
  unsigned long long recordDigest = 0;
};
extern Varo4StartParamRec Varo4StartParam;

// The program-wide values beside the start parameters: five suite settings read at
// start, and three filled by the view.
struct Varo4ProgramValues {
  int veskoVer = 0, cadVersion = 0, cadMaker = 0, prodact = 0, cadNo = 0;
  CString zairyouCategory[4];
  int kaisou = 0;
  int keihiHasuu[4] = {0, 0, 0, 0};  // rounding of expense kinds 4-7 for every CalkAll
};
extern Varo4ProgramValues Varo4Values;

// Start kind (line 1) to estimate kind and run mode; other kinds give 0 and 0.
void StartKindToMode(int startKind, int* mituKind, int* runMode);
// Fills p from a parameter block. Stems that are not plain file names (a separator, a
// drive colon, a wildcard, a quote or "..") are left empty, so that they never reach a
// path.
void FillVaro4StartParam(const char block[][PARAM_SLOT], Varo4StartParamRec* p);
// 1 when text may serve as a file stem inside a folder.
int IsPlainStem(const char* text);
// The start-up of the model: the start protocol of the utility library, param.txt into
// Varo4StartParam (an unreadable file counts as an empty one), the five settings into
// Varo4Values and the removal of a leftover "undo.inf" from the work folder.
void Varo4StartUp();

// 1 for the estimate kinds 1 and 3, 0 for the invoices 2 and 4.
int IsMituKind(int kind);
// The estimate window's title: customer, number, 工事名 and 件名 of an estimate.
std::string EstimateWindowTitle(const char* customer, const char* number, const char* kouji, const char* kenmei);
// high = the larger of a and b, low = the smaller.
void OrderRowRange(int a, int b, int* high, int* low);
// "%.3lf" without trailing zeros into buf; returns buf.
char* FormatDbl3Trim(double value, char* buf);

// Column codes of the auxiliary-input move pages. The combo box wrappers of the settings
// pages (SetAuxMoveCombo, GetAuxMoveCombo) sit on these. Single-sheet mode is taken from
// Varo4StartParam.tanpyou.
int AuxMoveComboEntry(int code);                // the entry showing a code
int AuxMoveCodeOfEntry(int entry, int extended); // the code of an entry (0 outside the table)
int AuxMoveToColumn(int code);
int AuxMoveToColumnTanpyou(int code);
