// The estimate view's life: construction with its settings, the children, sizing and
// layout of the children, the first command, and the commands this window handles itself.
#include <cstring>
#include <string>
#include <vector>

#include "ferrow3/ferrow3.h"
#include "gavrin3/gavrin3.h"
#include "plat/numberfield.h"
#include "plat/profile.h"
#include "plat/app.h"
#include "plat/crt.h"
#include "plat/frame.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "sheetedit.h"
#include "ownrecord.h"
#include "startparam.h"
#include "tirnel3/colors.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ime.h"
#include "tirnel3/keihi.h"
#include "tirnel3/settings.h"
#include "tirnel3/smallmst.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4ini.h"
#include "dlg_auxpal.h"
#include "dlg_tannipal.h"
#include "varo4view.h"
#include "wembly3/wembly3.h"

namespace {
// Answered from the start parameters, which must be filled before the view is built: the
// constructor already asks it when it picks the column widths and the auxiliary moves.
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
}  // namespace

// Brings every setting into members before any window exists. OnCreate then relies on them: the
// level count decides which buttons are made, and the trade and master kind give two buttons their
// captions.
CVaro4View::CVaro4View() {
  // The view's settings come from a few files, each read and parsed once.
  plat::ProfileReadCache settings;
  SetIniFolder();
  LoadViewSettings();
  Varo4Values.kaisou = GetKaisouIni();
  MyPlaySoundSet(GetSoundIni() != 0 ? 1 : 0);
  m_soundWnd = ::FindWindow(nullptr, "KORVIN-SOUND");
  GetUserColorMst(nullptr);
  m_totalBar1Mode = m_totalBar2Mode = 1;
  GetHistScrNebiki(&m_nebiki);
  m_lowerPane = 1;
  int b = 0, c = 0, d = 0;
  // m_trade has to be read here, ahead of LoadKeihiPanel at the end of the constructor, which
  // passes it on to pick the expense classes.
  GetHistZaiGroup(&m_trade, &b, &c, &d);
  m_zaiSel[0] = b;
  m_zaiSel[1] = c;
  m_zaiSel[2] = d;
  m_mstKind = GetHistZaiKubun();
  m_zaiTitleMode = 1;
  m_genkaByTanka = GetGenkaByTankaIni();
  m_busy = 0;
  char buf[256] = {};
  m_veskoPath = GetVeskoIni(buf, 1);
  m_bmpFolder = (const char*)GetBmpDrv();
  m_bmpSubFolder = "bmp\\";
  LoadAuxMoves(m_auxMove[0], m_auxMove[1], Tanpyou() ? 1 : 0);
  for (int trade = 1; trade <= 4; ++trade) {
    // The first dimension is at least 4 so that the copy loop below stays inside the array even if
    // HOKYU_MAX were smaller.
    char names[HOKYU_MAX > 4 ? HOKYU_MAX : 4][HOKYU_SLOT] = {};
    GetHokyuMst(names, trade);
    // Four texts per trade lie one after another, trades counted from 1: trade 3, text 2 lands at
    // (3 - 1) * 4 + 2 = 10, and the last one, trade 4, text 3, at 15.
    for (int i = 0; i < 4; ++i) m_hokyuTexts[(trade - 1) * 4 + i] = names[i];
  }
  GetHistZaiBoxPos(&m_zaiBoxPos[0], &m_zaiBoxPos[1], &m_zaiBoxPos[2]);
  // Zero-filled raw storage for the three material lists. It is allocated as char and must be
  // freed as char, as the destructor does, although readers cast it: the digitizer's name search
  // walks the first buffer as ZaiGroupRec, bounded by m_zaiCounts[0].
  m_zaiGroupBuf = new char[33500]();
  m_zaiKindBuf = new char[12300]();
  m_zaiItemBuf = new char[70800]();
  LoadKeihiPanel();
  m_pItemDebugDlg = nullptr;
}

// Frees the child window objects the view owns. Some are never made, such as the expense button of
// a single-sheet estimate or the level button when there are not three levels; their pointers must
// be null then, which delete accepts.
CVaro4View::~CVaro4View() {
  CWnd* owned[] = {m_pKoumokuSelBtn, m_pAllKoumokuBtn, m_pKaisouBtn, m_pKoujiBtn, m_pTradeBtn,
                   m_pMstKindBtn, m_pGenkaBtn, m_pGenka1Btn, m_pBukakeBtn, m_pWarikakeBtn,
                   m_pSearchBtn, m_pGenkaRituEdit, m_pGenkaRituSpin, m_pZaiBtn, m_pKeihiBtn,
                   m_pRoumuBtn, m_pSagyouBtn, m_pVScroll};
  for (CWnd* w : owned) delete w;
  for (CWnd* w : m_pKeihiInsBtn) delete w;
  for (CWnd* w : m_pKeihiScroll) delete w;
  for (CWnd* w : m_pZaiList) delete w;
  delete[] static_cast<char*>(m_zaiGroupBuf);
  delete[] static_cast<char*>(m_zaiKindBuf);
  delete[] static_cast<char*>(m_zaiItemBuf);
}

// Gives null both when no document is attached and when it is of another class, so callers test
// the result before they use it.
CVaro4Doc* CVaro4View::GetDocument() const { return dynamic_cast<CVaro4Doc*>(m_pDocument); }

// ---- settings -------------------------------------------------------------------------------
void CVaro4View::LoadViewSettings() {
  m_imeOn[0] = m_imeOn[1] = m_imeOn[2] = 1;
  m_saveOnDestroy = 1;
  // The slot numbers are a fixed order shared with SaveViewSettings: a slot moved here must move
  // there too, or one palette's state is stored under another's setting. Slot 6 is also handed to
  // the pricing of a digitizer row.
  m_palShown[0] = GetHistScrCounter();
  m_palShown[1] = GetHistScrDentaku();
  m_palShown[2] = GetHistScrTanni();
  int lock[3] = {};
  GetHistScrButtonLock(&lock[0], &lock[1], &lock[2]);
  for (int i = 0; i < 3; ++i) m_btnLock[i] = lock[i];
  m_palShown[3] = GetHistScrBikou();
  m_palShown[4] = GetHistScrBukake();
  m_palShown[5] = GetHistScrKubun();
  m_palShown[6] = GetHistScrSymbol();
  m_showKanma = GetHistScrKanma();
  m_moveOption = GetHistMoveOption();
  m_inputHistOn = GetHistInputHist();
  m_degiMonitor = GetHistScrPavrel() == 1 ? 1 : 0;
  char face[64] = {};
  m_fontFace = GetHistFont(face);
  m_koujiHasuuMode = GetHasuuDecModeIni(0);
  m_kingakuDecimals = GetHistKingakuDecimal();
  m_hiroiBlankRow = GetHistHiroiBlankRow();
  m_tankaDecimals = GetHistTankaDecimal();
  m_enterDown = GetHistEnterMove();
  m_genkaRituFlag = GetHistGenkaRituFlag();
  m_tankaWeight = GetHistTankaWeight();
  m_koumokuRowNo = GetHistKoumokuRowNo();
  // 画面編集ﾓｰﾄﾞ is only written back: the screen always opens in layout 0.
  GetHistHiroiButton(&m_hiroiBtn[0], &m_hiroiBtn[1], &m_hiroiBtn[2], &m_hiroiBtn[3], &m_hiroiBtn[4]);
  GetZairyouCategoryIni(Varo4Values.zairyouCategory);
  // Percentages. Entries 4 to 6 scale the item heights of the three material lists in
  // SetZaiListItemHeights.
  GetHistScrFont(&m_fontScale[0], &m_fontScale[1], &m_fontScale[2], &m_fontScale[3], &m_fontScale[4],
                 &m_fontScale[5], &m_fontScale[6]);
  m_editRowsMode = GetHistEditRows();
  GetZaiChoufukuCond(&m_choufukuCond[0], &m_choufukuCond[1], &m_choufukuCond[2], &m_choufukuCond[3],
                     &m_choufukuCond[4], &m_choufukuCond[5], &m_choufukuCond[6]);
  GetHistZaiListBoxSize(&m_zaiListCols[0], &m_zaiListCols[1], &m_zaiListCols[2], &m_zaiListCols[3],
                        &m_zaiListCols[4]);
  GetHistScrollRows(&m_rowsWithList[0], &m_rowsWithList[1]);
  LoadColumnWidths(0);
}

// The counterpart of LoadViewSettings and of the selections read in the constructor. A setting
// added to one side has to be added to the other, or it is lost on the next start.
void CVaro4View::SaveViewSettings() {
  // The screen's settings go to varo4.ini in one rewrite, not one per setting: leaving
  // the estimate does not wait on the disk forty times.
  plat::ProfileWriteBatch batch;
  CVaro4Doc* doc = GetDocument();
  // These three settings follow the sheet that is open. Without one there is nothing to take them
  // from, and the stored values stay as they are.
  if (doc && doc->m_cur) {
    SetHistGoukeiHasuu(doc->m_cur->header.totalRounding);
    SetHistHokyuRitu(doc->m_cur->header.supplyRateOn);
    SetHistHiroi(doc->m_cur->header.qtyRounding);
  }
  SetHistScrNebiki(&m_nebiki);
  SetHistScrCounter(m_palShown[0]);
  SetHistScrDentaku(m_palShown[1]);
  SetHistScrTanni(m_palShown[2]);
  SetHistScrBikou(m_palShown[3]);
  SetHistScrBukake(m_palShown[4]);
  SetHistScrKubun(m_palShown[5]);
  SetHistScrSymbol(m_palShown[6]);
  SetHistScrKanma(m_showKanma);
  SetHistMoveOption(m_moveOption);
  SetHistInputHist(m_inputHistOn);
  SetHistScrButtonLock(m_btnLock[0], m_btnLock[1], m_btnLock[2]);
  SetHistZaiGroup(m_trade, m_zaiSel[0], m_zaiSel[1], m_zaiSel[2]);
  SetHistZaiKubun(m_mstKind);
  SetHistScrFont(m_fontScale[0], m_fontScale[1], m_fontScale[2], m_fontScale[3], m_fontScale[4],
                 m_fontScale[5], m_fontScale[6]);
  SetHistEditRows(m_editRowsMode);
  SetHistZaiBoxPos(m_zaiBoxPos[0], m_zaiBoxPos[1], m_zaiBoxPos[2]);
  SetHistHiroiBlankRow(m_hiroiBlankRow);
  SetHistEnterMove(m_enterDown);
  SetHistKingakuDecimal(m_kingakuDecimals);
  SetHistTankaDecimal(m_tankaDecimals);
  SetHistHiroiButton(m_hiroiBtn[0], m_hiroiBtn[1], m_hiroiBtn[2], m_hiroiBtn[3], m_hiroiBtn[4]);
  SetHistZaiListBoxSize(m_zaiListCols[0], m_zaiListCols[1], m_zaiListCols[2], m_zaiListCols[3],
                        m_zaiListCols[4]);
  SetHistGenkaRituFlag(m_genkaRituFlag);
  SetHistTankaWeight(m_tankaWeight);
  SetHistKoumokuRowNo(m_koumokuRowNo);
  // A single-sheet estimate leaves the stored layout alone, so it does not overwrite the one kept
  // for normal estimates.
  if (!Tanpyou()) SetHistScrEditMode(m_screenLayout);
  SaveColumnWidths();
  SetHistScrollRows(m_rowsWithList[0], m_rowsWithList[1]);
  SetHistFont(m_fontFace.c_str());
}

// Normal and single-sheet estimates keep separate widths under keys 4 and 5. Only the value 1 asks
// for the defaults; anything else reads the stored widths. The third table has no such key and is
// shared by both.
void CVaro4View::LoadColumnWidths(int defaults) {
  const int key = Tanpyou() ? 5 : 4;
  int w[kSheetPos2Count] = {};
  int w3[kSheetPos3Count] = {};
  if (defaults == 1) {
    GetSheetPos2Default(key, w);
    GetSheetPos3Default(0, w3);
  } else {
    GetSheetPos2(key, w);
    GetSheetPos3(w3);
  }
  for (int i = 0; i < 9; ++i) m_colWidth.w0[i] = w[i];
  // One stored array holds two tables end to end: entries 0 to 8 go to w0 and 9 to 18 to w1, so
  // w[9] becomes w1[0]. SaveColumnWidths joins them with the same offset.
  for (int i = 0; i < 10; ++i) m_colWidth.w1[i] = w[9 + i];
  for (int i = 0; i < kSheetPos3Count; ++i) m_colWidth.w2[i] = w3[i];
}

void CVaro4View::SaveColumnWidths() {
  int w[kSheetPos2Count] = {};
  for (int i = 0; i < 9; ++i) w[i] = m_colWidth.w0[i];
  for (int i = 0; i < 10; ++i) w[9 + i] = m_colWidth.w1[i];
  // Only the stored copy gets the zero; the width in m_colWidth, which the screen uses, is
  // untouched.
  if (Tanpyou()) w[8] = 0;
  SetSheetPos2(Tanpyou() ? 5 : 4, w);
  SetSheetPos3(m_colWidth.w2);
}

// Compares the first two tables with built-in widths and returns 1 as soon as one entry differs,
// for example 1901 in place of 1900. The third table is not looked at. The byte comparison needs
// w0 and w1 to stay int arrays of 9 and 10 entries.
int CVaro4View::IsUserColumnWidths() const {
  static const int d0[9] = {500, 1900, 1400, 800, 800, 700, 1100, 1200, 1400};
  static const int d1[10] = {500, 1900, 1400, 800, 800, 800, 900, 900, 900, 900};
  return std::memcmp(d0, m_colWidth.w0, sizeof d0) != 0 || std::memcmp(d1, m_colWidth.w1, sizeof d1) != 0 ? 1 : 0;
}

void CVaro4View::LoadKeihiPanel() {
  // The five classes share one slot array without gaps: each start is the previous start plus its
  // size, giving slots 0, 1 to 20, 21 to 40, 41 and 42 to 61. A changed size moves every start
  // after it.
  static const int kFirst[5] = {0, 1, 21, 41, 42};
  static const int kSize[5] = {1, 20, 20, 1, 20};
  // The five classes come from one reading of the master.
  static const int kKeys[5] = {'1', '2', '3', '4', '5'};
  std::vector<KeihiClass> classes(5, KeihiClass{});
  GetKeihiMstClasses(kKeys, 5, classes.data(), m_trade);
  for (int k = 0; k < 5; ++k) {
    const auto& names = classes[k].names;
    const auto& rates = classes[k].rates;
    const auto& v = classes[k].v;
    const int count = classes[k].count;
    // The count is stored as the master gives it, before it is cut to the slots. With 25 entries
    // in a class of 20 it says 25 while only 20 slots are filled, so it must not be used alone as
    // a bound for m_keihiSlots.
    m_keihiCounts[k] = count;
    // The twenty-slot classes are emptied first, so a shorter list, after a change of trade for
    // instance, leaves no old entries behind it. A one-slot class is not emptied and keeps its
    // slot when the master returns nothing.
    if (kSize[k] > 1)
      for (int i = 0; i < kSize[k]; ++i) m_keihiSlots[kFirst[k] + i] = KeihiSlot();
    const int take = count < kSize[k] ? count : kSize[k];
    for (int i = 0; i < take; ++i) {
      KeihiSlot& s = m_keihiSlots[kFirst[k] + i];
      std::memcpy(s.name, names[i], sizeof s.name);
      // The copy takes the whole field whatever it holds, so the last byte is forced to zero; a
      // name that fills the field loses that byte.
      s.name[sizeof s.name - 1] = 0;
      s.rate = rates[i];
      // The class holds its values column by column, the slot holds the seven values of one entry,
      // hence the swapped indexes.
      for (int j = 0; j < 7; ++j) s.v[j] = v[j][i];
    }
  }
}

void CVaro4View::UpdateRoumuSagyouButtons() {
  if (Tanpyou() || !m_pRoumuBtn || !m_pSagyouBtn) return;
  CVaro4Doc* doc = GetDocument();
  std::string a, b;
  if (doc && doc->m_atr) {
    // The caption is a fixed field of the record that may be full with no terminator, so the
    // length is capped at 30 bytes. An empty caption falls back to the built-in word below.
    a.assign(doc->m_atr->labour1Caption, strnlen(doc->m_atr->labour1Caption, 30));
    b.assign(doc->m_atr->labour2Caption, strnlen(doc->m_atr->labour2Caption, 30));
  }
  m_pRoumuBtn->SetWindowText(a.empty() ? "労務費" : a.c_str());
  m_pSagyouBtn->SetWindowText(b.empty() ? "作業費" : b.c_str());
}

// ---- window creation ---------------------------------------------------------------------------
namespace {
// Children are created one pixel in size; their real place comes from the layout methods, which
// need the client size and the column edges first.
const RECT kTiny{0, 0, 1, 1};
CButton* MakeButton(CWnd* parent, const char* text, DWORD style, int id) {
  auto* b = new CButton;
  b->Create(text, WS_CHILD | WS_VISIBLE | style, kTiny, parent, (UINT)id);
  return b;
}
}  // namespace

// Makes the children and opens the record. Only a failure of the base class returns -1 and stops
// the creation of the window; a refused estimate still gets its window and returns 0.
int CVaro4View::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  m_defaultWidths = 0;
  m_curCell = {1, 0};
  m_topRow = 0;
  m_dragIndex = 0;
  m_editMode = 0;
  m_hoverRow[0] = m_hoverRow[1] = -1;
  m_imeToggling = 0;
  m_imeTitleLive = 1;
  m_pZaiSearchDlg = nullptr;
  m_screenLayout = 0;
  // No selection until a command or a press makes one.
  ClearSelection();

  CVaro4Doc* doc = GetDocument();
  if (doc) {
    // A new view opens its estimate afresh: nothing of a sheet in memory is saved over it.
    doc->m_level = -1;
    doc->m_curBlock = doc->m_parentBlock = -1;
    doc->m_fileName = Varo4StartParam.mituStem;
    doc->m_hWndOwner = m_hWnd;
    // The document reaches the cell's edit box through this hook. It holds a plain pointer to the
    // view, so it may be called only while the view exists.
    doc->m_takeShown = [this] { TakeCellEdit(); };
  }
  // What the view opens is the record the handing window showed, as the files hold it now.
  int own = TakeOwnRecord();
  // One whose estimate has no file yet opens as a new estimate does: its files come first.
  if (own == 1 && MakeOwnRecordFiles(m_hWnd, "開けませんでした") != 1) own = kOwnRecordRefused;
  // A record handed over shows its customer, number and names, also one that has no sheet
  // yet; a start that hands over none shows the program's name, not an empty title.
  const char* app = AfxGetAppName();
  // A null or empty program name would leave the title blank in run mode 0, so a fixed word stands
  // in for it.
  const std::string title = Varo4StartParam.runMode != 0
                                ? EstimateWindowTitle(Varo4StartParam.torihikiName, Varo4StartParam.mituNo,
                                                      Varo4StartParam.koujiName, Varo4StartParam.kenmei)
                                : std::string(app && *app ? app : "varo4");
  if (CFrameWnd* f = GetParentFrame()) {
    f->SetTitle(title.c_str());
    f->SetWindowText(title.c_str());
  }
  // Run mode 0 has no estimate: nothing is logged or written for it.
  if (Varo4StartParam.runMode != 0) OmbrikLog("TITLE", title.c_str());

  HINSTANCE inst = AfxGetInstanceHandle();
  LoadZairyouRegCursor(inst, 153);
  LoadCopy1Cursor(inst, 103);
  LoadCopy2Cursor(inst, 206);
  LoadDelCursor(inst, 152);
  LoadInsertCursor(inst, 104);
  LoadMove1Cursor(inst, 105);
  LoadMove2Cursor(inst, 112);
  LoadNebikiCursor(inst, 115);
  LoadShoukeiCursor(inst, 116);
  LoadChuukeiCursor(inst, 176);
  LoadRuikeiCursor(inst, 177);
  LoadGoukeiCursor(inst, 170);
  LoadKingakuChousei1Cursor(inst, 154);
  LoadKingakuChousei3Cursor(inst, 156);
  LoadFreeSijizai1Cursor(inst, 159);
  LoadKaiPageCursor(inst, 161);
  LoadArrowCursor(0);

  const bool normal = !Tanpyou();
  m_pCellEdit = new CSheetEdit;
  m_pCellEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, kTiny, this, IDC_CELLEDIT);
  m_pCellEdit->EnsureHistoryList();
  m_pVScroll = new CScrollBar;
  m_pVScroll->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, kTiny, this, IDC_SHEET_SCROLL);
  if (normal) {
    m_pKoumokuSelBtn = MakeButton(this, "項目選択", BS_PUSHBUTTON, IDC_KOUMOKU_SEL);
    m_pAllKoumokuBtn = MakeButton(this, "全項目", BS_PUSHBUTTON, IDC_ALL_KOUMOKU);
    // Made only for three levels. Otherwise the pointer stays null, and LayoutLevelButtons passes
    // over it.
    if (Varo4Values.kaisou == 3) m_pKaisouBtn = MakeButton(this, "階層項目", BS_PUSHBUTTON, IDC_KAISOU);
    m_pKoujiBtn = MakeButton(this, "工事項目", BS_PUSHBUTTON, IDC_KOUJI);
  }
  const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL |
                          LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY;
  for (int i = 0; i < 3; ++i) {
    m_pZaiList[i] = new CZaiNameListBox;
    m_pZaiList[i]->Create(listStyle, kTiny, this, (UINT)(IDC_ZAILIST1 + i));
    m_pZaiList[i]->m_view = this;
  }
  // Trades count from 1 and the category names from 0. A stored trade outside 1 to 4 gives an
  // empty caption instead of a read outside the table.
  const char* trade = m_trade >= 1 && m_trade <= 4 ? (const char*)Varo4Values.zairyouCategory[m_trade - 1] : "";
  m_pTradeBtn = MakeButton(this, trade, BS_PUSHBUTTON, IDC_TRADE);
  static const char* const kKinds[4] = {"ﾕｰｻﾞ", "標準", "外部1", "外部2"};
  m_pMstKindBtn = MakeButton(this, m_mstKind >= 0 && m_mstKind <= 3 ? kKinds[m_mstKind] : "", BS_PUSHBUTTON,
                             IDC_MSTKIND);
  m_pGenkaBtn = MakeButton(this, "原価", BS_PUSHBUTTON, IDC_GENKA);
  m_pGenka1Btn = MakeButton(this, "原価1", BS_PUSHBUTTON, IDC_GENKA1);
  if (normal) {
    m_pBukakeBtn = MakeButton(this, "歩掛1", BS_PUSHBUTTON, IDC_BUKAKE);
    m_pWarikakeBtn = MakeButton(this, "割掛1", BS_PUSHBUTTON, IDC_WARIKAKE);
  }
  m_pSearchBtn = MakeButton(this, "検索", BS_PUSHBUTTON, IDC_SEARCH);
  m_pGenkaRituEdit = new CEdit;
  m_pGenkaRituEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT | ES_MULTILINE, kTiny, this,
                           IDC_GENKARITU_EDIT);
  m_pGenkaRituSpin = new CSpinButtonCtrl;
  m_pGenkaRituSpin->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_SETBUDDYINT, kTiny, this, IDC_GENKARITU_SPIN);
  // Push-like radio buttons: the system releases one of the pair when the other is pressed. A
  // single-sheet estimate has only this one.
  m_pZaiBtn = MakeButton(this, "材料", BS_AUTORADIOBUTTON | BS_PUSHLIKE, IDC_ZAI_PANE);
  if (normal) {
    m_pKeihiBtn = MakeButton(this, "経費", BS_AUTORADIOBUTTON | BS_PUSHLIKE, IDC_KEIHI_PANE);
    m_pRoumuBtn = MakeButton(this, "労務費", BS_PUSHBUTTON | BS_MULTILINE, IDC_ROUMU);
    m_pSagyouBtn = MakeButton(this, "作業費", BS_PUSHBUTTON | BS_MULTILINE, IDC_SAGYOU);
  }
  for (int i = 0; i < 16; ++i) {
    m_pKeihiInsBtn[i] = new CButton;
    // Created without WS_VISIBLE, like the three scroll bars below, because the view starts on the
    // material pane; LayoutKeihiPanel shows them when m_lowerPane is 2. Their ids run on from the
    // first, so id minus first gives the index.
    m_pKeihiInsBtn[i]->Create("＊", WS_CHILD | BS_PUSHBUTTON, kTiny, this, (UINT)(IDC_KEIHI_INS_FIRST + i));
  }
  for (int i = 0; i < 3; ++i) {
    m_pKeihiScroll[i] = new CScrollBar;
    m_pKeihiScroll[i]->Create(WS_CHILD | SBS_VERT, kTiny, this, (UINT)(IDC_KEIHI_SCROLL1 + i));
  }

  // The sheet holds the rate in one byte.
  m_pGenkaRituSpin->SetRange32(1, kGenkaRituMax);
  m_pGenkaRituSpin->SetBuddy(m_pGenkaRituEdit);
  m_pGenkaRituSpin->SetPos(100);
  m_pGenkaRituEdit->SetWindowText("100");
  m_pGenkaRituEdit->LimitText(3);
  // The rate is read as a number: typed with composition on, "80" would come in full width
  // and the byte limit would leave "８", read as 8.
  SetNumberField(m_pGenkaRituEdit->m_hWnd);
  // Matches the m_lowerPane of 1 set in the constructor; the button and the pane have to start in
  // agreement.
  m_pZaiBtn->SetCheck(1);
  m_pVScroll->SetScrollRange(0, 301 - GetVisibleRows());
  // The highest first row for twenty slots. LayoutKeihiPanel makes the first two bars three rows
  // high and the third eight, which gives 20 - 3 = 17 and 20 - 8 = 12. Another band height or
  // class size needs these numbers changed with it.
  m_pKeihiScroll[0]->SetScrollRange(0, 17);
  m_pKeihiScroll[1]->SetScrollRange(0, 17);
  m_pKeihiScroll[2]->SetScrollRange(0, 12);

  CreateVaro4Palettes(this);

  if (Varo4StartParam.runMode == 1 && doc && doc->m_atr && own == 1) {
    std::string stem = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + Varo4StartParam.mituStem;
    // The stem becomes part of a path, so it is checked for its form and for being non-empty
    // before the file is read; the conditions are evaluated in this order.
    if (IsPlainStem(Varo4StartParam.mituStem) && Varo4StartParam.mituStem[0] &&
        ReadSheetAtr(m_hWnd, stem.c_str(), doc->m_atr) == 1) {
      m_atrRoumu[0] = doc->m_atr->labour1Price;
      m_atrRoumu[1] = doc->m_atr->labour2Price;
      m_sheetRoumu[0] = m_sheetRoumu[1] = 0;
      bool replaced = false;
      for (int i = 0; i < 4; ++i)
        if (doc->m_atr->expenseRounding[i] == 255) {
          // 255 in the record means that no rounding was chosen, and the user's stored setting
          // takes its place. The setting is numbered from 1: roundings of 255, 0, 255, 2 fetch
          // settings 1 and 3 and keep the other two.
          doc->m_atr->expenseRounding[i] = (uint8_t)GetHistKeihiHasuu(i + 1);
          replaced = true;
        }
      // Written back only when it was read: a failed read never replaces the record. The
      // write waits for the disk, so it comes once the window has painted (WriteOpenedAtr).
      if (replaced) m_openAtrWrite = std::make_unique<SheetAtr>(*doc->m_atr);
      // Copied after the replacement, because the sheet calculation takes its expense rounding
      // from Varo4Values and should not meet the 255 marker.
      for (int i = 0; i < 4; ++i) Varo4Values.keihiHasuu[i] = doc->m_atr->expenseRounding[i];
    }
  } else {
    m_atrRoumu[0] = m_atrRoumu[1] = m_sheetRoumu[0] = m_sheetRoumu[1] = 0;
  }
  LoadZaiMasterLists();

  m_scrSizeToggle = 1;   // the first 画面サイズ gives three quarters of the screen
  // A single-sheet estimate starts with the item choice in any run mode, since it is tested first;
  // only a normal one can start with printing.
  if (Tanpyou() || Varo4StartParam.runMode == 1)
    m_firstCommand = IDC_KOUMOKU_SEL;
  else if (Varo4StartParam.runMode == 2)
    m_firstCommand = ID_CMD_PRINT;
  else
    m_firstCommand = 0;   // no estimate: nothing starts by itself
  // Leaves before the first command is posted, so nothing starts on an estimate that was not
  // opened.
  if (own != 1) {
    LeaveRefusedOpen(own);
    return 0;
  }
  // Posted and not sent, so the command runs from the message loop after OnCreate has returned.
  if (m_firstCommand) PostMessage(WM_COMMAND, m_firstCommand, 0);
  return 0;
}


// ---- sizing ---------------------------------------------------------------------------------------
void CVaro4View::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  m_clientW = cx;
  m_clientH = cy;
  // Integer steps from left to right: a height of 700 gives 700 / 18 = 38, then 114, then 57.
  // Multiplying first would give 58.
  m_btnH = cy / 18 * 3 / 2;
  m_btnW = cx * 5 / 100;
  m_btnH2 = m_btnH * 4 / 3;
  RecalcLayout();
  // A size message can arrive before OnCreate has made the edit box. Afterwards the box has to
  // follow its cell, whose place has just changed.
  if (m_pCellEdit && m_pCellEdit->m_hWnd) MoveCellEdit(m_curCell, 1, 0);
}

// Works out the measures first and moves the children second, since every layout method reads
// m_rowH, m_gridW or the column edges. Without a window it stops after the measures.
void CVaro4View::RecalcLayout() {
  m_sideW = m_clientW / 45;
  m_rowH = m_clientH / (GetBaseRows() + 2);
  m_gridW = m_clientW - m_sideW;
  m_gridH = m_clientH;
  ComputeColumnEdges();
  if (!m_hWnd) return;
  LayoutVScroll();
  LayoutZaiLists(0);
  LayoutColumnButtons();
  LayoutLevelButtons();
  LayoutPaneButtons();
  LayoutKeihiPanel();
  SetZaiListItemHeights();
}

void CVaro4View::LayoutVScroll() {
  if (!m_pVScroll) return;
  const int n = GetVisibleRows();
  m_pVScroll->MoveWindow(m_gridW, 3 * m_rowH, m_sideW, (n - 1) * m_rowH);
  // The position is the top row, so the range shrinks as more rows fit: with 20 visible rows it
  // ends at 281. The range is set before the position because a scroll bar holds its position
  // inside its range.
  m_pVScroll->SetScrollRange(0, 301 - n);
  m_pVScroll->SetScrollPos(m_topRow);
}

// Places the lists under the sheet, each reaching to the next column edge and the third to the
// window's right side. A refill of 1 reloads from the second list on, but only when that list has
// a selection.
void CVaro4View::LayoutZaiLists(int refill) {
  const int n = GetVisibleRows();
  const bool show = m_lowerPane == 1;
  const int* l = m_colEdge.l;
  for (int i = 0; i < 3; ++i) {
    if (!m_pZaiList[i]) continue;
    const int right = i == 2 ? m_clientW : l[i + 1];
    m_pZaiList[i]->MoveWindow(l[i], (n + 3) * m_rowH, right - l[i], m_gridH - (n + 3) * m_rowH);
    m_pZaiList[i]->ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_pZaiList[i]->Invalidate();
  }
  if (refill == 1 && m_pZaiList[1] && m_pZaiList[1]->GetCurSel() >= 0) LoadZaiNameList(1);
}

// Three buttons run from the left edge, the rest are packed from the right edge inward. At width
// 1000 with 50-wide buttons the right group starts at 950, 900, 850 and 800, the spin at 788 and
// the rate box at 751.
void CVaro4View::LayoutColumnButtons() {
  const int n = GetVisibleRows();
  const int w = m_btnW, y = (n + 2) * m_rowH, h = m_rowH;
  const bool show = m_lowerPane == 1;
  auto place = [&](CWnd* b, int x) {
    if (!b) return;
    b->MoveWindow(x, y, w, h);
    b->ShowWindow(show ? SW_SHOW : SW_HIDE);
  };
  place(m_pTradeBtn, 0);
  place(m_pMstKindBtn, w);
  place(m_pSearchBtn, 2 * w);
  int x = m_clientW;
  // The step to the left is part of the call, so a single-sheet estimate that skips the button
  // also skips its space, and the next one moves up to the edge.
  if (!Tanpyou()) place(m_pBukakeBtn, x -= w);
  place(m_pGenka1Btn, x -= w);
  if (!Tanpyou()) place(m_pWarikakeBtn, x -= w);
  place(m_pGenkaBtn, x -= w);
  if (m_pGenkaRituSpin) {
    x -= w / 4;
    m_pGenkaRituSpin->MoveWindow(x, y, w / 4, h);
    m_pGenkaRituSpin->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  if (m_pGenkaRituEdit) {
    x -= 3 * w / 4;
    m_pGenkaRituEdit->MoveWindow(x, y, 3 * w / 4, h);
    m_pGenkaRituEdit->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// Two columns of eight insert buttons, the second starting at three fifths of the width. Button 10
// sits in the right column, third row, because 10 % 8 is 2.
void CVaro4View::LayoutKeihiPanel() {
  const int n = GetVisibleRows();
  const bool show = m_lowerPane == 2;
  const int rx = (m_gridW + m_sideW) * 3 / 5;
  for (int i = 0; i < 16; ++i) {
    if (!m_pKeihiInsBtn[i]) continue;
    const int band = n + 2 + (i % 8);
    const int x = i < 8 ? 0 : rx;
    m_pKeihiInsBtn[i]->MoveWindow(x, band * m_rowH, m_rowH, m_rowH);
    m_pKeihiInsBtn[i]->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  const int sx = rx - m_sideW;
  if (m_pKeihiScroll[0]) m_pKeihiScroll[0]->MoveWindow(sx, (n + 3) * m_rowH, m_sideW, 3 * m_rowH);
  if (m_pKeihiScroll[1]) m_pKeihiScroll[1]->MoveWindow(sx, (n + 6) * m_rowH, m_sideW, 3 * m_rowH);
  if (m_pKeihiScroll[2]) m_pKeihiScroll[2]->MoveWindow(m_gridW, (n + 2) * m_rowH, m_sideW, 8 * m_rowH);
  for (CScrollBar* s : m_pKeihiScroll)
    if (s) s->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Takes each place from GetTopBarRect, whose region numbers must agree with the order used here. A
// single-sheet estimate has none of these buttons.
void CVaro4View::LayoutLevelButtons() {
  if (Tanpyou()) return;
  RECT r;
  auto place = [&](CWnd* b, int region) {
    if (!b) return;
    GetTopBarRect(region, &r);
    b->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  };
  place(m_pAllKoumokuBtn, 1);
  place(m_pKaisouBtn, 2);
  place(m_pKoujiBtn, 3);
  place(m_pKoumokuSelBtn, 4);
  LayoutRoumuButtons();
}

void CVaro4View::LayoutPaneButtons() {
  RECT r;
  if (m_pZaiBtn) {
    GetTopBarRect(5, &r);
    m_pZaiBtn->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  if (m_pKeihiBtn && !Tanpyou()) {
    GetTopBarRect(6, &r);
    m_pKeihiBtn->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
}

void CVaro4View::LayoutRoumuButtons() {
  if (Tanpyou()) return;
  RECT r;
  if (m_pRoumuBtn) {
    GetTopBarRect(7, &r);
    m_pRoumuBtn->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  if (m_pSagyouBtn) {
    GetTopBarRect(9, &r);
    m_pSagyouBtn->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
}

void CVaro4View::SetZaiListItemHeights() {
  for (int i = 0; i < 3; ++i)
    if (m_pZaiList[i] && m_pZaiList[i]->m_hWnd)
      m_pZaiList[i]->SetItemHeight(0, (UINT)(m_rowH * m_fontScale[4 + i] / 100 > 0 ? m_rowH * m_fontScale[4 + i] / 100 : 1));
}

// The lists' filling comes with the material lists.

// ---- commands -------------------------------------------------------------------------------------
void CVaro4View::PostToFrame(UINT msg, WPARAM w, LPARAM l) {
  // Posted, so the caller goes on before the frame has reacted; without a parent frame the message
  // is dropped.
  if (CFrameWnd* f = GetParentFrame()) f->PostMessage(msg, w, l);
}

void CVaro4View::ClearSelection() {
  for (int i = 0; i < 3; ++i) m_selAnchor[i] = m_selEnd[i] = -1;
}

// Command 5: the item choice. The single-sheet estimate has one sheet; the dialogs of the
// levels come later, so until then every estimate opens at level 1.
void CVaro4View::OnKoumokuSel() { RunKoumokuSel(); }

// The attribute record as the open filled it in, written as the open read it: nothing the
// user changed since goes with it. Nor is it written once another record names the stem;
// the next write of the user says so.
void CVaro4View::WriteOpenedAtr() {
  // Moving the record out empties the member, so a second message finds nothing and the record is
  // written at most once per open.
  const std::unique_ptr<SheetAtr> atr = std::move(m_openAtrWrite);
  if (!atr) return;
  const std::string stem = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + Varo4StartParam.mituStem;
  int why = 1;
  OwnRecordWrite(m_hWnd, nullptr, [&] { return WriteSheetAtr(m_hWnd, stem.c_str(), atr.get()); }, &why);
}

// TRUE tells the caller that the message is finished and *result is its answer. Anything not
// listed here must reach the base class, or the normal window handling stops.
BOOL CVaro4View::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_VARO4_OPENWRITE) {
    WriteOpenedAtr();
    *result = 0;
    return TRUE;
  }
  if (msg == 2024) {   // a digitizer press (WM_DEGI_POINT)
    *result = OnDegiPoint(w, l);
    return TRUE;
  }
  if (msg == 1124) {   // the drawing choice asks for the drawing totals
    *result = OnDrawingTotalsMessage();
    return TRUE;
  }
  return CView::OnMessage(msg, w, l, result);
}

// ---- seams -----------------------------------------------------------------------------------------
void CreateVaro4Palettes(CVaro4View* view) {
  // Called from OnCreate once the view's own controls exist, so the palettes get a view that
  // already has its window.
  CreateTanniPalette(view);
  CreateAuxPalettes(view);   // calculator, counter, remarks, categories, labour factors
}
