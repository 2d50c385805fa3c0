/*
 * Answers questions about the settings program's commands from constant tables and switches, and
 * keeps no state, so its functions may be called in any order. Trades come as toolbar commands or
 * as numbers 1-4. The per-trade lookups subtract ID_TRADE_DENKI from the command to get an index,
 * which needs the four trade ids to be consecutive in the order 電気, 水道, 設備, 建築. Material-editor
 * commands sit in one grid of trade by editor, which ZaiEditCmd reads forwards and ZaiPos searches
 * backwards; JumpTarget does both. The leave and toolbar tables are indexed by QuenzEditorKind and
 * must follow its order.
 */
#include "quenzcmds.h"

#include <iterator>

#include "quenzids.h"

namespace {

// The toolbar in each row equals the kToolbar entry for the row's kind, so a change to one belongs
// in the other as well. The material rows repeat the ids of kZaiCmds, and a new material command
// needs an entry in both tables.
const QuenzOpenCmd kOpenCmds[] = {
    {ID_KOUJI1, QE_LIST, 1, 1, 2, "工事項目", IDR_TB_LIST},
    {ID_KOUJI2, QE_LIST, 2, 1, 2, "工事項目", IDR_TB_LIST},
    {ID_KOUJI3, QE_LIST, 3, 1, 2, "工事項目", IDR_TB_LIST},
    {ID_KOUJI4, QE_LIST, 4, 1, 2, "工事項目", IDR_TB_LIST},
    {ID_BIKOU1, QE_LIST, 1, 2, 0, "備考設定", IDR_TB_LIST},
    {ID_BIKOU2, QE_LIST, 2, 2, 0, "備考設定", IDR_TB_LIST},
    {ID_BIKOU3, QE_LIST, 3, 2, 0, "備考設定", IDR_TB_LIST},
    {ID_BIKOU4, QE_LIST, 4, 2, 0, "備考設定", IDR_TB_LIST},
    {ID_ZAI1_1, QE_ZAI1, 1, 0, 0, nullptr, IDR_TB_ZAI1},
    {ID_ZAI1_2, QE_ZAI1, 2, 0, 0, nullptr, IDR_TB_ZAI1},
    {ID_ZAI1_3, QE_ZAI1, 3, 0, 0, nullptr, IDR_TB_ZAI1},
    {ID_ZAI1_4, QE_ZAI1, 4, 0, 0, nullptr, IDR_TB_ZAI1},
    {ID_ZAI2_1, QE_TYPES, 1, 2, 0, nullptr, IDR_TB_TYPES},
    {ID_ZAI2_2, QE_TYPES, 2, 2, 0, nullptr, IDR_TB_TYPES},
    {ID_ZAI2_3, QE_TYPES, 3, 2, 0, nullptr, IDR_TB_TYPES},
    {ID_ZAI2_4, QE_TYPES, 4, 2, 0, nullptr, IDR_TB_TYPES},
    {ID_ZAI3_1, QE_NAMES, 1, 1, 0, nullptr, IDR_TB_NAMES},
    {ID_ZAI3_2, QE_NAMES, 2, 1, 0, nullptr, IDR_TB_NAMES},
    {ID_ZAI3_3, QE_NAMES, 3, 1, 0, nullptr, IDR_TB_NAMES},
    {ID_ZAI3_4, QE_NAMES, 4, 1, 0, nullptr, IDR_TB_NAMES},
};

// Per trade 1-4: 工事材料, 材料種類, 材料名称.
const unsigned kZaiCmds[4][3] = {
    {ID_ZAI1_1, ID_ZAI2_1, ID_ZAI3_1},
    {ID_ZAI1_2, ID_ZAI2_2, ID_ZAI3_2},
    {ID_ZAI1_3, ID_ZAI2_3, ID_ZAI3_3},
    {ID_ZAI1_4, ID_ZAI2_4, ID_ZAI3_4},
};

// Indexed by kind in enum order. A new kind without its entry here would hold 0, the value
// LeaveCmdOf returns for an invalid kind, and KindOfLeaveCmd(0) would then report that kind.
const unsigned kLeave[QE_KINDS] = {ID_LIST_LEAVE, ID_ZAI1_LEAVE, ID_TYPES_LEAVE,
                                   ID_NAMES_LEAVE, ID_GAIBU1_LEAVE, ID_GAIBU2_LEAVE};
const unsigned kToolbar[QE_KINDS] = {IDR_TB_LIST, IDR_TB_ZAI1, IDR_TB_TYPES,
                                     IDR_TB_NAMES, IDR_TB_GAIBU1, IDR_TB_GAIBU2};

struct Forward {
  unsigned id;
  QuenzEditorKind kind;
};
// Each id stands here once. The search stops at the first match, so a second row giving the same
// id to another kind would never be reached.
const Forward kForward[] = {
    {463, QE_LIST}, {462, QE_LIST}, {465, QE_LIST}, {460, QE_LIST}, {466, QE_LIST},
    {447, QE_TYPES}, {446, QE_TYPES}, {441, QE_TYPES}, {40057, QE_TYPES}, {457, QE_TYPES},
    {442, QE_TYPES}, {443, QE_TYPES}, {40074, QE_TYPES}, {5432, QE_TYPES}, {2314, QE_TYPES},
    {40064, QE_TYPES}, {40065, QE_TYPES}, {40066, QE_TYPES}, {40067, QE_TYPES},
    {444, QE_NAMES}, {455, QE_NAMES}, {40088, QE_NAMES}, {451, QE_NAMES}, {450, QE_NAMES},
    {452, QE_NAMES}, {40058, QE_NAMES}, {458, QE_NAMES}, {477, QE_NAMES}, {5016, QE_NAMES},
    {5017, QE_NAMES}, {20042, QE_NAMES}, {9023, QE_NAMES},
    {40060, QE_NAMES}, {40061, QE_NAMES}, {40062, QE_NAMES}, {40063, QE_NAMES},
    {575, QE_ZAI1}, {574, QE_ZAI1}, {576, QE_ZAI1}, {40059, QE_ZAI1}, {572, QE_ZAI1},
    {40081, QE_ZAI1}, {40082, QE_ZAI1}, {3423, QE_ZAI1},
    {40052, QE_ZAI1}, {40053, QE_ZAI1}, {40054, QE_ZAI1}, {40055, QE_ZAI1},
    {490, QE_GAIBU1}, {491, QE_GAIBU1}, {493, QE_GAIBU1},
    {40084, QE_GAIBU2}, {40086, QE_GAIBU2},
};

const unsigned kSet0[] = {482, 7031, 568, 586, 571, 439, 584, 492, 488, 524, 567, 2872};
// The ids of sets 1 to 4 also stand in kForward, under the types, names, list and
// construction-materials kinds in that order. A button added to one of these sets needs its row
// there too, or KindOfForwardedCmd answers -1 for it.
const unsigned kSet1[] = {447, 446, 441, 40057, 40074, 442, 443, 457, 5432, 2314};
const unsigned kSet2[] = {444, 455, 451, 450, 452, 40058, 458, 477, 9023, 40088};
const unsigned kSet3[] = {463, 462, 465, 460, 466};
const unsigned kSet4[] = {575, 574, 576, 40059, 572, 3423, 40081, 40082};

// The trade (0-3) and editor (0-2) of a material-editor command; false for another.
bool ZaiPos(int cmd, int* trade, int* editor) {
  for (int t = 0; t < 4; ++t)
    for (int e = 0; e < 3; ++e)
      if ((int)kZaiCmds[t][e] == cmd) {
        *trade = t;
        *editor = e;
        return true;
      }
  // On a miss the outputs are left untouched, so a caller that goes on regardless has to
  // initialise them, as JumpTarget does.
  return false;
}

}  // namespace

const QuenzOpenCmd* FindOpenCmd(unsigned id) {
  for (const QuenzOpenCmd& c : kOpenCmds)
    if (c.id == id) return &c;
  return nullptr;
}

int TradeOfCmd(int tradeCmd) {
  switch (tradeCmd) {
    case ID_TRADE_SUIDOU: return 2;
    case ID_TRADE_SETUBI: return 3;
    case ID_TRADE_KENCHIKU: return 4;
    // ID_TRADE_DENKI has no case of its own and lands here, so the result cannot tell 電気 from an
    // unknown command. ShubetuName can: it returns nullptr for an unknown one.
    default: return 1;
  }
}

int TradeCmdOf(int trade) {
  switch (trade) {
    case 2: return ID_TRADE_SUIDOU;
    case 3: return ID_TRADE_SETUBI;
    case 4: return ID_TRADE_KENCHIKU;
    default: return ID_TRADE_DENKI;
  }
}

const char* ShubetuName(int tradeCmd) {
  switch (tradeCmd) {
    case ID_TRADE_DENKI: return "電気";
    case ID_TRADE_SUIDOU: return "水道";
    case ID_TRADE_SETUBI: return "設備";
    case ID_TRADE_KENCHIKU: return "建築";
    default: return nullptr;
  }
}

unsigned PerTradeCmd(unsigned cmd, int tradeCmd) {
  // The range test has to come before the subtraction, because t indexes the four-element tables
  // without a further check.
  if (tradeCmd < ID_TRADE_DENKI || tradeCmd > ID_TRADE_KENCHIKU) return 0;
  // For ID_TRADE_SUIDOU (436) t is 436 - 435 = 1, so ID_KOUJI_BY_TRADE gives ID_KOUJI2.
  const int t = tradeCmd - ID_TRADE_DENKI;
  static const unsigned kKouji[] = {ID_KOUJI1, ID_KOUJI2, ID_KOUJI3, ID_KOUJI4};
  static const unsigned kTanni[] = {ID_TANNI1, ID_TANNI2, ID_TANNI3, ID_TANNI4};
  static const unsigned kBikou[] = {ID_BIKOU1, ID_BIKOU2, ID_BIKOU3, ID_BIKOU4};
  switch (cmd) {
    case ID_KOUJI_BY_TRADE: return kKouji[t];
    case ID_TANNI_BY_TRADE: return kTanni[t];
    case ID_BIKOU_BY_TRADE: return kBikou[t];
    default: return 0;
  }
}

unsigned ZaiEditCmd(int tradeCmd, int choice) {
  if (tradeCmd < ID_TRADE_DENKI || tradeCmd > ID_TRADE_KENCHIKU) return 0;
  // A choice out of range falls back to 工事材料, while an unknown trade is refused with 0. Trade 437
  // with choice 3 reads kZaiCmds[2][2], which is ID_ZAI3_3.
  if (choice < 1 || choice > 3) choice = 1;
  return kZaiCmds[tradeCmd - ID_TRADE_DENKI][choice - 1];
}

unsigned JumpTarget(int wParam, int currentCmd) {
  if (wParam < 1 || wParam > 3) return 0;
  // The editors that ask for each jump: the types editor for 1; the construction-materials
  // and names editors for 2; the types and names editors for 3. Their command names the
  // trade; any other current command counts as 電気.
  static const bool kAsks[3][3] = {{false, true, false}, {true, false, true}, {false, true, true}};
  int trade = 0, editor = 0;
  // The trade is kept only when the current editor is one that asks for this jump. From ID_ZAI2_3
  // (trade index 2, editor 1) a jump to 3 finds kAsks[2][1] true and gives ID_ZAI3_3; a jump to 2
  // finds kAsks[1][1] false and falls back to 電気, giving ID_ZAI2_1.
  if (!ZaiPos(currentCmd, &trade, &editor) || !kAsks[wParam - 1][editor]) trade = 0;
  return kZaiCmds[trade][wParam - 1];
}

// The bounds test catches integers cast to the enum as well as QE_KINDS itself, which is the table
// size and not an editor.
unsigned LeaveCmdOf(QuenzEditorKind kind) { return kind >= 0 && kind < QE_KINDS ? kLeave[kind] : 0; }
unsigned ToolbarOf(QuenzEditorKind kind) { return kind >= 0 && kind < QE_KINDS ? kToolbar[kind] : 0; }

int KindOfLeaveCmd(unsigned id) {
  for (int k = 0; k < QE_KINDS; ++k)
    if (kLeave[k] == id) return k;
  // The miss value is -1 because 0 is a real kind, QE_LIST; callers must not test the result for
  // zero.
  return -1;
}

int KindOfForwardedCmd(unsigned id) {
  for (const Forward& f : kForward)
    if (f.id == id) return f.kind;
  return -1;
}

int KindOfToggleCmd(unsigned id) {
  switch (id) {
    case ID_TYPES_DENTAKU: return QE_TYPES;
    case ID_NAMES_DENTAKU:
    case ID_NAMES_TANNI:
    case ID_NAMES_KUBUN: return QE_NAMES;
    default: return -1;
  }
}

// The pointer refers to a constant table that lives as long as the program and must not be freed.
// The count comes from the array itself, so a set can grow without a change here; count must not
// be null.
const unsigned* ToolSetButtons(int set, size_t* count) {
  switch (set) {
    case 0: *count = std::size(kSet0); return kSet0;
    case 1: *count = std::size(kSet1); return kSet1;
    case 2: *count = std::size(kSet2); return kSet2;
    case 3: *count = std::size(kSet3); return kSet3;
    case 4: *count = std::size(kSet4); return kSet4;
    default: *count = 0; return nullptr;
  }
}

int MyMin3(int a, int b, int c) {
  const int m = a < b ? a : b;
  return m < c ? m : c;
}

int MyMax3(int a, int b, int c) {
  const int m = a > b ? a : b;
  return m > c ? m : c;
}

// The values a and b arrive as copies, so low and high may point at the very variables passed:
// with x = 7 and y = 3, MySortPair(&x, &y, x, y) leaves x = 3 and y = 7.
void MySortPair(int* low, int* high, int a, int b) {
  *low = a < b ? a : b;
  *high = a < b ? b : a;
}
