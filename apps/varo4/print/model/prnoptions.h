// The print options of the estimating program's print dialog: what varo4.ini [HISTORY]
// and addprn.ini remember between print runs, and the dialog buttons they choose. The
// dialog reads them when it opens and writes them back when it closes; dialog 177 edits
// them in between. No window code: the dialog copies the button ids to its controls.
#pragma once
#include <string>

// Control ids of the print dialog that the stored settings choose.
enum MituPrnButton : int {
  kPrnKindSeikyu = 5005,   // 請求 / 見積
  kPrnKindNouhin = 5006,   // 納品
  kPrnKindHyoushi = 5007,  // 表紙
  kPrnKindGenka = 5008,    // 原価計算
  kPrnKindZaiSum = 5009,   // 材料集計
  kPrnKindSeal = 5010,     // 住所ｼｰﾙ
  kPrnKindFuutou = 5011,   // 封筒
  kPrnKindHagaki = 5012,   // はがき
  kPrnKindJouken = 5013,   // 条件書
  kPrnPaperA4 = 1000,
  kPrnPaperB5 = 1001,
  kPrnPaperRenzoku = 1003,
  kPrnFormTateA = 5234,
  kPrnFormTateB = 5235,
  kPrnFormYokoA = 5236,
  kPrnFormYokoB = 5237,
  kPrnSeireki = 1601,
  kPrnNengou = 1602,
  kPrnDateMake = 1044,   // 作成日
  kPrnDateToday = 1045,  // 本日
};

struct MituPrnOptions {
  // The option table (1 = on for every switch).
  int m_NoSymbol = 0;
  int m_NoSymbolWidth = 0;
  int m_Hikae = 0;
  int m_TankaFlag = 0;
  int m_NoHidden = 0;
  int m_SuuTankaOrder = 0;
  int m_PageFlag = 0;
  int m_PageOption = 0;
  int m_PageUchiwake = 0;
  int m_NoSoukatsu = 0;
  int m_NoNebiki = 0;
  int m_UchiwakeTitleOut = 0;
  int m_YenMark = 0;
  int m_PrintZero = 0;
  int m_DateNonNum = 0;
  int m_UchiwakeRenzoku = 0;
  int m_OldGenkaLayout = 0;
  int m_RenzokuKoumokuZero = 0;
  int m_RenzokuNoBlank = 0;
  int m_NoChuuKoumokuName = 0;
  int m_NoGedanGoukei = 0;
  int m_GedanKeisen = 0;
  int m_KoumokuLeft = 0;
  int m_GenkaNoKousuu2 = 0;
  int m_KagamiTax = 0;
  int m_TaxGedan = 0;
  int m_KeihiWidth = 0;
  int m_UchiwakeTitle2Line = 0;
  int m_GenkaTaxBudget = 0;
  int m_PrnDeviceMode = 0;
  int m_JishaName = 1;
  std::string m_KingakuSuffix;
  int m_PrnType[3] = {1, 1, 1};
  int m_KoumokuNo[2] = {1, 1};
  int m_DecimalDigits = 0;
  int m_FuutouFace = 1;
  int m_FuutouKind = 1;

  // The three switches the layout object keeps (title separator, expense 規格
  // hidden, item/material alignment).
  int uchiwakeTitleSep = 1;
  int keihiKikakuHide = 0;
  int koumokuZaiPos = 0;

  // Buttons chosen by the settings.
  int kindId = kPrnKindSeikyu;
  int paperId = kPrnPaperA4;
  int formId = kPrnFormTateA;
  int calendarId = kPrnNengou;
  int dateSourceId = kPrnDateToday;
  int dateUnits[3] = {1, 1, 1};   // 1097 年, 1098 月, 1099 日
  int atenaParts[4] = {1, 1, 1, 1};  // 1111 .. 1114
  int bikouHist = 1;               // 1117 履歴の使用
  int datePrinted = 1;             // 1061 日付
  int dateUnitSwitch = 0;          // 1152: enables 1097 .. 1099
  std::string keishou;             // combo 1060

  // The row captions and row forms of the suite settings: read when the dialog opens,
  // never written by it (the suite's own settings dialog keeps them).
  std::string m_ShoukeiName, m_RuikeiName, m_ChuukeiName, m_TaxName;
  int m_ShoukeiForm = 0, m_RuikeiForm = 0, m_ChuukeiForm = 0;
  int m_NebikiForm = 0, m_TaxForm = 0, m_MaekinForm = 0, m_KeihiForm = 0;
};

// Button of a stored last print kind, paper and form (the load mapping), and the stored
// value of a button (the inverse). singleSheet: only 表紙, 納品 and 条件書 are kept.
int PrnKindButtonOf(int stored, int singleSheet);
int PrnKindValueOf(int button);
int PrnPaperButtonOf(int stored);
int PrnPaperValueOf(int button);
int PrnFormButtonOf(int stored);
int PrnFormValueOf(int button);

// Reads every option and button from varo4.ini and addprn.ini. singleSheet (the
// single-sheet estimate or invoice): the first print type is 4 (連続1) and the work
// summary is never left out.
void LoadPrnOptions(MituPrnOptions* o, int singleSheet);
// Reads the subtotal, running-total and intermediate-total captions and the discount,
// tax, advance-payment and expense row forms of the suite settings.
void LoadPrnRowSettings(MituPrnOptions* o);
// Writes them back. 印刷控え is kept only where the suite's settings allow a copy print;
// the print type and the work summary are left as stored in single-sheet mode.
void SavePrnOptions(const MituPrnOptions& o, int singleSheet);

// The user colours of the suite settings with their on/off switch replaced by colorOn
// (1 colour printing), written back and read again.
void SavePrnColourSwitch(int colorOn);
