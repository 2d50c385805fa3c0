// The print dialog: opening, options, the date edits, the calendar and colour switches,
// the small dialogs and the preview pane's page.
#include "mituprndlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/profile.h"
#include "plat/paths.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "freeframedlg.h"
#include "freeframes.h"
#include "ownrecord.h"
#include "prnatr.h"
#include "prndetaildlg.h"
#include "prndlgs.h"
#include "prngeometry.h"
#include "prnids.h"
#include "prnjouken.h"
#include "startparam.h"
#include "statementsource.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {
// The position in this table is the slot number in m_EditShadow, so the order is fixed:
// ShadowFocus opens the IME for slots 0 to 3 and closes it for 4 to 6, and OnChangeMonth writes
// slots 4 (year) and 5 (month) directly.
const int kShadowIds[7] = {IDC_MP_TORIHIKI, IDC_MP_KOUJI, IDC_MP_KENMEI, IDC_MP_BUSHO,
                           IDC_MP_YEAR, IDC_MP_MONTH, IDC_MP_DAY};
// The button ids of the kinds of printed matter. CheckedKind, SavePrnSettings and OnCommand all
// walk this one table, so a kind missing here would be neither found, stored nor previewed on a
// click.
const int kKinds[] = {5005, 5006, 5007, 5008, 5009, 5010, 5011, 5012, 5013};

// GetDate delivers the date as three texts, which atoi turns into numbers; a text that does not
// start with a number would give 0.
void Today(int* y, int* m, int* d) {
  char ys[8], ms[4], ds[4];
  GetDate(ys, ms, ds);
  *y = std::atoi(ys);
  *m = std::atoi(ms);
  *d = std::atoi(ds);
}
}  // namespace

// ---- construction ---------------------------------------------------------------------
CMituPrnDlg::CMituPrnDlg(CWnd* parent) : CDialog(IDD_MITUPRN, parent), m_OwnSource(MakeDialogStatementSource(*this)) {
  // m_StatementSource borrows the pointer while m_OwnSource keeps the object, so it must not be
  // deleted through this pointer.
  m_StatementSource = m_OwnSource.get();
  // Without a parent the handle stays null, and ShowEstimateTitle then has no window to title and
  // returns at once.
  m_OwnerWnd = parent ? parent->m_hWnd : nullptr;
}

// Works for a batch only. An index outside the taken estimates is ignored, so callers may pass 0
// without checking that there is an estimate, as OnInitDialog does.
void CMituPrnDlg::ShowEstimateTitle(int i) {
  if (!m_Batch || i < 0 || i >= m_MituCount || !m_OwnerWnd) return;
  // GetParent gives the owner for an owned popup as well as the parent of a child, so the climb
  // ends at the topmost window of the chain.
  HWND frame = m_OwnerWnd;
  while (HWND up = ::GetParent(frame)) frame = up;
  const std::string title =
      EstimateWindowTitle(m_Torihikisaki[i].c_str(), m_MituNo[i].c_str(), m_Koujimei[i].c_str(), m_Kenmei[i].c_str());
  ::SetWindowText(frame, title.c_str());
  // The launcher finds the window by the title it last logged.
  OmbrikLog("TITLE", title.c_str());
}

// The pane object is created with new in OnInitDialog and freed here. Its window, if still there,
// goes first, because the messages of its destruction are still delivered to the object.
CMituPrnDlg::~CMituPrnDlg() {
  if (m_Preview) {
    if (m_Preview->m_hWnd) m_Preview->DestroyWindow();
    delete m_Preview;
  }
}

// Must run before the dialog is shown: OnInitDialog relies on the batch flag, the copy folder, the
// count and the stems set here. The entries are copied into fixed arrays, so the caller's input is
// not needed afterwards.
void CMituPrnDlg::SetInput(const MituPrnInput& in) {
  m_CopyFolder = in.copyFolder;
  m_Batch = in.batch;
  m_TaxMode = in.taxMode;
  m_MituCount = 0;
  for (const MituPrnEntry& e : in.entries) {
    // Entries beyond kMaxMitu are dropped without a message, which keeps the index inside the
    // arrays.
    if (m_MituCount >= kMaxMitu) break;
    const int i = m_MituCount++;
    m_MituStem[i] = e.stem;
    m_MituHasRecord[i] = e.record ? 1 : 0;
    // An estimate without a record gets an empty one, so nothing of an earlier input stays in the
    // slot; m_MituHasRecord tells the two cases apart.
    m_MituRecord[i] = e.record ? *e.record : cabinet::HikRecord{};
    // Only a batch brings its cover texts along with each entry. For a single estimate
    // OnInitDialog takes them from the launcher's parameter block instead.
    if (in.batch) {
      m_Torihikisaki[i] = e.torihikisaki;
      m_Busho[i] = e.busho;
      m_Koujimei[i] = e.koujimei;
      m_Kenmei[i] = e.kenmei;
      m_MituNo[i] = e.mituNo;
      m_MakeDate[i] = e.makeDate;
    }
  }
  m_MituCur = 0;
  // Start kinds 1 and 3 count as estimates. The flag later selects the 見積 caption, document code 1
  // instead of 2, and the kind code under which remarks are kept in the history.
  const int kind = Varo4StartParam.mituKind;
  m_IsEstimate = (kind == 1 || kind == 3) ? 1 : 0;
}

// ---- small helpers ----------------------------------------------------------------------
void CMituPrnDlg::PostPreview() { PostMessage(WM_COMMAND, MAKEWPARAM(IDC_MP_PREVIEW_CMD, BN_CLICKED), 0); }
void CMituPrnDlg::SetCheckOf(int id, int on) { CheckDlgButton(id, on ? 1 : 0); }
// IsDlgButtonChecked gives 2 for a greyed three-state box; that counts as not checked here, so the
// result is 0 or 1 and can be stored or used as a flag.
int CMituPrnDlg::Checked(int id) { return IsDlgButtonChecked(id) == 1 ? 1 : 0; }
std::string CMituPrnDlg::EditText(int id) {
  CString t;
  GetDlgItemText(id, t);
  return (const char*)t;
}
// Only the first 8 characters are converted, so the number fits an int: "1234567890" gives
// 12345678. An empty edit gives 0.
int CMituPrnDlg::EditInt(int id) { return std::atoi(EditText(id).substr(0, 8).c_str()); }

// Returns 0 when no kind is checked; callers have to expect that value besides the ids.
int CMituPrnDlg::CheckedKind() {
  for (int k : kKinds)
    if (Checked(k)) return k;
  return 0;
}

// ---- opening ----------------------------------------------------------------------------
BOOL CMituPrnDlg::OnInitDialog() {
  // Lives until the method returns, so the setting reads of the whole opening fall within its
  // lifetime.
  plat::ProfileReadCache settings;
  CDialog::OnInitDialog();
  ShowWindow(SW_SHOWMAXIMIZED);
  // The preview command, continuous paper, the number text and the date cut stay hidden.
  for (int id : {IDC_MP_PREVIEW_CMD, IDC_MP_RENZOKU, IDC_MP_NUMTEXT, IDC_MP_DATECUT})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  Activate();
  // The statement-table inputs of the stored settings.
  LoadTableOptions();
  KeepFreeFrames();   // the free frames typed here follow each layout
  m_ZoomBmp.LoadBitmap(179);
  m_CloseBmp.LoadBitmap(172);
  // The button keeps only the handle and makes no copy of the picture. The bitmaps are therefore
  // members and have to live as long as the button shows them. A missing control makes the cast
  // null and is skipped.
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(IDC_MP_ZOOM))) b->SetBitmap((HBITMAP)m_ZoomBmp.m_hObject);
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(IDOK))) b->SetBitmap((HBITMAP)m_CloseBmp.m_hObject);
  if (GetLayoutMemoIni() == 0)
    if (CWnd* memo = GetDlgItem(IDC_MP_MEMO)) memo->ShowWindow(SW_HIDE);

  m_Preview = new CPrnPreviewWnd;
  // The owner is set before Create, because the window receives its first messages inside that
  // call. The one-pixel rectangle is only a start value; PlacePreviewPane gives the real one.
  m_Preview->m_Owner = this;
  RECT none{0, 0, 1, 1};
  m_Preview->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, none, this, IDC_MP_PANE);
  PlacePreviewPane();
  // Once shown the dialog is maximised again (the modal show restores its size); the
  // pane follows every size change.
  PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);

  m_PrinterSlot = GetStdPrnIni(-1);
  // While this is 0, OnChangeMonth leaves the year alone and a click on 縦Ｂ is swallowed, so
  // filling the controls below is not mistaken for input by the user.
  m_InitDone = 0;
  m_ColorId = m_ColorId2 = GetUserColorId(0);
  m_FuutouNotice = GetAddPrnFuutouChuui() == 0 ? 1 : 0;
  SetDlgItemText(IDC_MP_COLOR, m_ColorId == 1 ? "ｶﾗｰ" : "ﾓﾉｸﾛ");
  m_Copies = m_PageFrom = m_PageTo = m_AllPages = 1;
  m_PageNoOffset = 0;
  // Looks through the first estimate's sheet only; without any estimate the form is 1.
  m_LevelForm = m_MituCount > 0 ? GetLevelForm(m_MituStem[0].c_str()) : 1;
  m_AdressSheet = GetAdressSheetIni();
  for (int& v : m_AtenaValues) v = 0;
  m_FuutouPaper = GetFuutouPaperSizeIni();

  // The hand-off parameters of the launcher.
  {
    // Slots 3 to 8 describe one estimate and are taken only outside a batch, where SetInput has
    // already filled these texts for each entry. Slots 9 to 16, the addressee's data, are taken in
    // both cases.
    char block[PARAM_LINES][PARAM_SLOT] = {};
    ParamFileRead(block);
    if (!m_Batch) {
      m_MituNo[0] = block[3];
      m_MakeDate[0] = block[4];
      m_Torihikisaki[0] = block[5];
      m_Busho[0] = block[6];
      m_Koujimei[0] = block[7];
      m_Kenmei[0] = block[8];
    }
    m_AtePost = block[9];
    for (int i = 0; i < 5; ++i) m_AteAddr[i] = block[10 + i];
    m_AteTel = block[15];
    m_AteFax = block[16];
  }
  m_PrnOffsetX = m_PrnOffsetY = 0;

  // 条件書 only for an estimate with its conditions document.
  if (m_MituCount > 0) {
    std::string wvz = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + m_MituStem[0] + ".WVZ";
    if (!IsJoukenDocument(wvz.c_str()))
      if (CWnd* w = GetDlgItem(kPrnKindJouken)) w->EnableWindow(FALSE);
  }
  // These four kinds are not offered for a batch; the buttons stay visible but cannot be chosen.
  if (m_Batch)
    for (int id : {5010, 5011, 5012, 5013})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);

  // Has to come before SetDateEdits, which looks at the calendar and date source buttons that are
  // checked in here.
  LoadPrnSettings();
  SetDateEdits(0);
  SetDlgItemText(IDC_MP_TORIHIKI, m_Torihikisaki[0].c_str());
  SetDlgItemText(IDC_MP_KENMEI, m_Kenmei[0].c_str());
  SetDlgItemText(IDC_MP_KOUJI, m_Koujimei[0].c_str());
  SetDlgItemText(IDC_MP_BUSHO, m_Busho[0].c_str());
  SetDlgItemText(IDC_MP_NUMTEXT, m_MituNo[0].c_str());
  ShowEstimateTitle(0);
  // Taken once all seven edits are filled, so the shadows hold what the user first sees and
  // leaving an untouched edit causes no new preview.
  for (int i = 0; i < 7; ++i) m_EditShadow[i] = EditText(kShadowIds[i]);

  if (m_IsEstimate == 1) SetDlgItemText(kPrnKindSeikyu, "見積");
  if (Varo4StartParam.tanpyou) {
    for (int id : {5008, 5009, 5011, 5010, 5012})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    m_PrnType[0] = 1;
  } else if (Varo4StartParam.runMode != 1) {
    // The four cover texts are locked when the start is neither a single sheet nor run mode 1. The
    // single sheet case comes first in the chain, so there they stay editable whatever the run
    // mode.
    for (int id : {IDC_MP_TORIHIKI, IDC_MP_BUSHO, IDC_MP_KOUJI, IDC_MP_KENMEI})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  }

  ResetFreeFrameControls();
  const char* genka[6] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};
  for (int i = 0; i < 6; ++i) m_GenkaTexts[i] = genka[i];
  {
    char text[64] = {};
    GetHistPrnZaichuu(&m_ZaichuuOn, &m_ZaichuuChoice, text);
    m_ZaichuuText = text;
    // Choices 0 to 3 switch the frame on; -1 or 4, for example, switch it off.
    m_ZaichuuFrame = (m_ZaichuuChoice >= 0 && m_ZaichuuChoice <= 3) ? 1 : 0;
  }

  // Only queued here. It is handled after this method has returned, and by then m_InitDone is 1
  // and the spreadsheet button is set up.
  PostPreview();
  m_InitDone = 1;

  if (CWnd* excel = GetDlgItem(IDC_MP_EXCEL)) {
    // The spreadsheet output exists for kinds 5005 and 5006 only; OnCommand applies the same rule
    // whenever another kind is clicked.
    excel->EnableWindow(Checked(5005) || Checked(5006));
    char cwd[600] = {};
    GetCurrentDirectory(sizeof cwd, cwd);
    std::string base = cwd;
    if (!base.empty() && base.back() != '\\') base += '\\';
    // Mode 0 asks only whether the file exists. The button is shown if at least one of the two
    // form files is found below the current directory, and the result for this one is kept in
    // m_HasExcelFormB.
    const bool b = _access((base + "形式\\1\\縦B-A4.XLS").c_str(), 0) == 0;
    const bool a = _access((base + "形式\\縦A-A4.XLS").c_str(), 0) == 0;
    excel->ShowWindow(a || b ? SW_SHOW : SW_HIDE);
    m_HasExcelFormB = b ? 1 : 0;
  }
  // TRUE leaves it to Windows to put the focus on the first control.
  return TRUE;
}

// The pane fills the client area right of the cover-field group.
void CMituPrnDlg::PlacePreviewPane() {
  // Size messages can arrive before the pane has been created, so a missing window is a normal
  // case here.
  if (!m_Preview || !m_Preview->m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  RECT pane = client;
  if (CWnd* group = GetDlgItem(IDC_MP_KAGAMI)) {
    RECT g;
    group->GetWindowRect(&g);
    // GetWindowRect answers in screen coordinates while MoveWindow expects the parent's client
    // coordinates, so the group's rectangle is converted before its right edge is used.
    ScreenToClient(&g);
    pane.left = g.right;
  }
  pane.right = PrnPreviewPaneRight(client.right - client.left, client.bottom - client.top);
  // In a very narrow dialog the computed right edge can lie left of the group; the pane then gets
  // zero width, not a negative one.
  if (pane.right < pane.left) pane.right = pane.left;
  m_Preview->MoveWindow(&pane);
}

LRESULT CMituPrnDlg::WindowProc(UINT msg, WPARAM w, LPARAM l) {
  // The base class handles the message first. Then the order counts: the page rectangle is
  // computed from the pane's client size, so the pane must be moved before SetPreviewPageRect, and
  // the repaint needs both.
  LRESULT r = CDialog::WindowProc(msg, w, l);
  if (msg == WM_SIZE && m_Preview && m_Preview->m_hWnd) {
    PlacePreviewPane();
    SetPreviewPageRect();
    m_Preview->Invalidate();
  }
  return r;
}

void CMituPrnDlg::OnOK() {
  // Saved before EndDialog, since the values are read from the live controls.
  SavePrnSettings();
  EndDialog(IDOK);
}

// ---- options ----------------------------------------------------------------------------
void CMituPrnDlg::LoadPrnSettings() {
  auto* groups = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MP_GROUP));
  int first = 1, second = 1;
  GetInitLayoutGroupIni(&first, &second);
  // Groups are numbered from 1 and combo entries from 0, so group 3 selects entry 2. A number
  // outside the list leaves the selection as it is.
  auto selectGroup = [&](int group) {
    if (groups && group >= 1 && group <= groups->GetCount()) groups->SetCurSel(group - 1);
  };
  if (groups) {
    groups->ResetContent();
    char names[10][64];
    GetLayoutIni(names);
    for (auto& n : names) groups->AddString(n);
    selectGroup(first);
  }
  const int single = Varo4StartParam.tanpyou;
  // Fills the option members inherited from MituPrnOptions; the lines below carry them to the
  // controls. SavePrnSettings goes the opposite way, so an option with a control needs a line in
  // both methods.
  LoadPrnOptions(this, single);
  SetDlgItemText(IDC_MP_KEISHOU, keishou.c_str());
  m_HagakiSide = 1;
  // CheckDlgButton sets one button and does not clear the others of its group. These calls
  // therefore count on a dialog in which nothing of the group is checked yet.
  SetCheckOf(kindId, 1);
  SetCheckOf(paperId, 1);
  SetCheckOf(formId, 1);
  SetCheckOf(calendarId, 1);
  SetCheckOf(dateSourceId, 1);
  for (int i = 0; i < 3; ++i) SetCheckOf(IDC_MP_UNIT_YEAR + i, dateUnits[i]);
  for (int i = 0; i < 4; ++i) SetCheckOf(IDC_MP_ATENA1 + i, atenaParts[i]);
  SetCheckOf(IDC_MP_BIKOUHIST, bikouHist);
  SetCheckOf(IDC_MP_DATE, datePrinted);
  SetCheckOf(IDC_MP_DATEOPT, dateUnitSwitch);
  // The three unit boxes can be used only while the unit switch is on; OnCommand repeats this when
  // IDC_MP_DATEOPT changes.
  for (int i = 0; i < 3; ++i)
    if (CWnd* w = GetDlgItem(IDC_MP_UNIT_YEAR + i)) w->EnableWindow(dateUnitSwitch);
  SetCheckOf(IDC_MP_DATECUT, 0);
  if (freeFrameCount > 0) {
    SetCheckOf(IDC_MP_FREE_EDIT, 1);
    EnableFreeFrameControls(TRUE);
  }
  LoadPrnRowSettings(this);
  if (single) m_NoSoukatsu = 0;
  GiveLayoutOptions();

  // Each estimate's tax row as its print copy holds it before any preview moves the row:
  // every estimate of a batch prints with the switch and the group it has alone.
  auto sheet = std::make_unique<SheetBlock>();
  for (int i = 0; i < m_MituCount; ++i) {
    // Cleared on each turn, as the one buffer serves all estimates and rows of the previous sheet
    // could otherwise count for the next. A sheet that cannot be read is treated as having no tax
    // row.
    std::memset(sheet.get(), 0, sizeof(SheetBlock));
    m_EstimateHasTax[i] = 0;
    if (ReadSheet1(m_hWnd, (m_CopyFolder + m_MituStem[i]).c_str(), sheet.get()) > 0)
      m_EstimateHasTax[i] = IsTaxInSheet(sheet.get()) ? 1 : 0;
  }
  // Both flags stay 0 until the user changes the tax switch in the detail dialog or picks a group
  // in the combo box. Until then TakeEstimateTaxSettings lets each estimate set its own values.
  m_TaxSwitchChosen = m_GroupChosen = 0;
  m_SheetHasTax = 0;
  if (m_MituCount > 0) TakeEstimateTaxSettings(0);
  else selectGroup(second);
}

// Gives the tax switch and layout group that belong to estimate i, except where the user has
// chosen for himself. The two choices are independent: a chosen group stays while the tax switch
// still follows the estimate.
void CMituPrnDlg::TakeEstimateTaxSettings(int i) {
  if (i < 0 || i >= m_MituCount) return;
  if (!m_TaxSwitchChosen) m_SheetHasTax = m_EstimateHasTax[i];
  if (m_GroupChosen) return;
  int first = 1, second = 1;
  GetInitLayoutGroupIni(&first, &second);
  // With the stored groups 2 and 5, an estimate with a tax row selects group 2 (combo entry 1) and
  // one without it group 5 (combo entry 4).
  const int group = m_EstimateHasTax[i] ? first : second;
  auto* groups = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MP_GROUP));
  // Selecting by code sends no CBN_SELCHANGE, so this does not set m_GroupChosen and the next
  // estimate can still change the group.
  if (groups && group >= 1 && group <= groups->GetCount()) groups->SetCurSel(group - 1);
}

// The statement switches the layout object draws with.
void CMituPrnDlg::GiveLayoutOptions() {
  // These are copies, not references. Whoever changes one of the three options must call this
  // again before the next drawing, as LoadPrnSettings and OnDetail do.
  printZero = m_PrintZero;
  qtyDecimals = m_DecimalDigits;
  titleSeparators = uchiwakeTitleSep;
}

void CMituPrnDlg::SavePrnSettings() {
  plat::ProfileWriteBatch batch;   // the dialog's options are written in one rewrite
  SavePrnColourSwitch(m_ColorId2);
  // If no button of a group is checked, the member keeps its former value and that is stored
  // again. The paper and form loops below work the same way.
  for (int k : kKinds)
    if (Checked(k)) kindId = k;
  for (int p : {1000, 1001, 1003})
    if (Checked(p)) paperId = p;
  for (int f : {5234, 5235, 5236, 5237})
    if (Checked(f)) formId = f;
  // The two-way choices always yield a valid id: with neither button checked the calendar falls
  // back to the era and the date source to today.
  calendarId = Checked(kPrnSeireki) ? kPrnSeireki : kPrnNengou;
  dateSourceId = Checked(kPrnDateMake) ? kPrnDateMake : kPrnDateToday;
  for (int i = 0; i < 3; ++i) dateUnits[i] = Checked(IDC_MP_UNIT_YEAR + i);
  for (int i = 0; i < 4; ++i) atenaParts[i] = Checked(IDC_MP_ATENA1 + i);
  bikouHist = Checked(IDC_MP_BIKOUHIST);
  datePrinted = Checked(IDC_MP_DATE);
  dateUnitSwitch = Checked(IDC_MP_DATEOPT);
  keishou = EditText(IDC_MP_KEISHOU);
  SavePrnOptions(*this, Varo4StartParam.tanpyou);
}

// ---- dates ------------------------------------------------------------------------------
void CMituPrnDlg::SetDateSpins(int low, int high, int year, int month, int day) {
  auto spin = [&](int id) { return dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)); };
  if (auto* s = spin(IDC_MP_YEAR_SPIN)) {
    // A value of -1 means leave alone: low guards the range, and year, month and day guard their
    // positions. The month and day ranges are fixed and set on each call.
    if (low != -1) s->SetRange32(low, high);
    if (year != -1) s->SetPos(year);
  }
  if (auto* s = spin(IDC_MP_MONTH_SPIN)) {
    s->SetRange32(1, 12);
    if (month != -1) s->SetPos(month);
  }
  if (auto* s = spin(IDC_MP_DAY_SPIN)) {
    s->SetRange32(1, 31);
    if (day != -1) s->SetPos(day);
  }
}

// Computes the parts afresh from the chosen date source, so a date typed into the edits is not
// seen here; DateInput is the way to that. The making date is the first estimate's.
void CMituPrnDlg::GetDateParts(std::string* year, std::string* month, std::string* day) {
  int y, m, d;
  if (Checked(kPrnDateMake)) {
    SplitDate(m_MakeDate[0].c_str(), &y, &m, &d);
  } else {
    Today(&y, &m, &d);
  }
  DateEditTexts(y, m, d, Checked(kPrnSeireki), year, month, day);
}

// The entry matters only while the making date is the source; today's date is the same for all of
// them. The index is not checked, so it must be one of the estimate slots.
void CMituPrnDlg::SetDateEdits(int entry) {
  int y, m, d;
  if (Checked(kPrnDateMake)) {
    SplitDate(m_MakeDate[entry].c_str(), &y, &m, &d);
  } else {
    Today(&y, &m, &d);
  }
  const int seireki = Checked(kPrnSeireki);
  std::string ys, ms, ds;
  DateEditTexts(y, m, d, seireki, &ys, &ms, &ds);
  // Filling is no typing: the month edit's year rule stays out of it. The spins go
  // first, as they write their buddies without the edits' blank padding.
  const int wasInit = m_InitDone;
  m_InitDone = 0;
  // Western years run from 1900 to 3000, era years from 1 to 100. The range is set together with
  // the position, as a year such as 2005 would lie outside the era range.
  SetDateSpins(seireki ? 1900 : 1, seireki ? 3000 : 100, std::atoi(ys.c_str()), m, d);
  SetDlgItemText(IDC_MP_YEAR, ys.c_str());
  SetDlgItemText(IDC_MP_MONTH, ms.c_str());
  SetDlgItemText(IDC_MP_DAY, ds.c_str());
  // The old value is put back rather than 1, because OnInitDialog also calls this while its own
  // setup is still running.
  m_InitDone = wasInit;
}

void CMituPrnDlg::OnDateSource() {
  // Switching the source refills all three edits, so a date typed by hand is replaced.
  SetDateEdits(0);
  PostPreview();
}

void CMituPrnDlg::YearToSeireki() {
  int ty, tm, td;
  Today(&ty, &tm, &td);
  const std::string before = EditText(IDC_MP_YEAR);
  // The month and today's year go into the conversion along with the year text. An unchanged
  // result means there was nothing to convert.
  const std::string after = YearToSeirekiText(before, EditText(IDC_MP_MONTH), ty);
  if (after != before) {
    // The range must change before the text: the spin writes its position into the edit, and the
    // converted text then has the last word. Month and day keep their positions.
    SetDateSpins(1900, 3000, std::atoi(after.c_str()), -1, -1);
    SetDlgItemText(IDC_MP_YEAR, after.c_str());
  } else {
    // Nothing converted: the year range and position stay, and only the fixed month and day ranges
    // are set again.
    SetDateSpins(-1, 0, -1, -1, -1);
  }
}

// The counterpart of YearToSeireki. Today's date plays no part here, and the year spin gets the
// era range 1 to 100.
void CMituPrnDlg::YearToNengou() {
  const std::string before = EditText(IDC_MP_YEAR);
  const std::string after = YearToNengouText(before, EditText(IDC_MP_MONTH));
  if (after != before) {
    SetDateSpins(1, 100, std::atoi(after.c_str()), -1, -1);
    SetDlgItemText(IDC_MP_YEAR, after.c_str());
  } else {
    SetDateSpins(-1, 0, -1, -1, -1);
  }
}

// Runs on every change of the month edit, also while the user is typing, and corrects the year
// where the month requires it. During setup and while SetDateEdits fills the edits it does
// nothing.
void CMituPrnDlg::OnChangeMonth() {
  if (!m_InitDone) return;
  const std::string year = EditText(IDC_MP_YEAR);
  const std::string fixed = YearAfterMonthChange(year, EditText(IDC_MP_MONTH));
  if (fixed != year) {
    SetDlgItemText(IDC_MP_YEAR, fixed.c_str());
    // The shadow follows the corrected year, so leaving the year edit later does not take the
    // correction for typing and ask for a second preview.
    m_EditShadow[4] = fixed;
  }
  const std::string month = EditText(IDC_MP_MONTH);
  // Only a month that differs from the last one seen asks for a preview. Because the shadow is
  // updated too, the later loss of focus finds no difference.
  if (month != m_EditShadow[5]) {
    m_EditShadow[5] = month;
    PostPreview();
  }
}

// Collects the date as it stands in the edits, including what was typed by hand, with the
// calendar, the unit boxes, the era name and today's year and month. The five text getters below
// only pass this on with their selector.
PrnDateInput CMituPrnDlg::DateInput() {
  PrnDateInput in;
  in.year = EditText(IDC_MP_YEAR);
  in.month = EditText(IDC_MP_MONTH);
  in.day = EditText(IDC_MP_DAY);
  in.seireki = Checked(kPrnSeireki);
  for (int i = 0; i < 3; ++i) in.units[i] = Checked(IDC_MP_UNIT_YEAR + i);
  char era[100] = {};
  GetGengouIni(era);
  in.eraName = era;
  int d;
  Today(&in.todayYear, &in.todayMonth, &d);
  return in;
}

std::string CMituPrnDlg::GetDateText(int selector) { return PrnDateText(DateInput(), selector); }
std::string CMituPrnDlg::GetYearText(int selector) { return PrnYearText(DateInput(), selector); }
std::string CMituPrnDlg::GetMonthText(int selector) { return PrnMonthText(DateInput(), selector); }
std::string CMituPrnDlg::GetDayText(int selector) { return PrnDayText(DateInput(), selector); }
std::string CMituPrnDlg::GetBlankDateText() { return PrnBlankDateText(DateInput()); }

// ---- geometry ---------------------------------------------------------------------------
void CMituPrnDlg::SetPreviewPageRect() {
  if (!m_Preview || !m_Preview->m_hWnd) return;
  PrnPreviewInput in;
  in.kindId = CheckedKind();
  in.portrait = IsPortrait();
  RECT c;
  m_Preview->GetClientRect(&c);
  in.paneWidth = c.right - c.left;
  in.paneHeight = c.bottom - c.top;
  int w = 0, h = 0, l = 0, l2 = 0, t = 0;
  GetAdressSheetAttrIni(GetAdressSheetIni(), &w, &h, &l, &l2, &t);
  // Of the five label sheet values read, only the first two matter for the page on the pane.
  in.sealAttr1 = w;
  in.sealAttr2 = h;
  in.fuutouKind = m_FuutouKind;
  in.fuutouFace = m_FuutouFace;
  PrnPreviewPage p = PrnPreviewPageRect(in);
  // The rectangle is kept twice: the pane has its own copy, and m_PageRect holds it as left, top,
  // right, bottom, which UsePanePaper and the free-frame methods read.
  m_Preview->m_PageRect = RECT{p.left, p.top, p.right, p.bottom};
  m_PageRect[0] = p.left;
  m_PageRect[1] = p.top;
  m_PageRect[2] = p.right;
  m_PageRect[3] = p.bottom;
  // Set only when the page is of that type; for other pages the value of the last envelope or
  // postcard stays.
  if (p.isFuutou) m_FuutouNorisiro = p.fuutouNorisiro;
  if (p.isPostcard) m_PostcardScale = p.postcardScale;
}

// Needs an open printer DC and returns 0 without one; otherwise it returns the physical page
// height in device units.
int CMituPrnDlg::SetPrinterOffsets() {
  if (!m_PrnDC) return 0;
  int mx = 0, my = 0;
  // The stored margins are kept apart for portrait (1) and landscape (2). Each is then combined
  // with the offset of the printer's printable area, because device coordinates start there and
  // not at the paper's edge.
  GetPrnMergeIni(m_PrinterSlot, &mx, &my, IsPortrait() ? 1 : 2);
  m_PrnOffsetX = PrnMergeOffset(mx, m_PrnDC->GetDeviceCaps(PHYSICALOFFSETX));
  m_PrnOffsetY = PrnMergeOffset(my, m_PrnDC->GetDeviceCaps(PHYSICALOFFSETY));
  m_PrnPageLeft = m_PrnPageTop = 0;
  m_PrnPageWidth = m_PrnDC->GetDeviceCaps(PHYSICALWIDTH);
  m_PrnPageHeight = m_PrnDC->GetDeviceCaps(PHYSICALHEIGHT);
  return m_PrnPageHeight;
}

// Only gathers the stored settings for this orientation and page code; FuutouMargin computes the
// result into x and y. The paper is the one held in m_FuutouPaper since the opening, not a fresh
// read.
void CMituPrnDlg::GetFuutouMargin(int orientation, int pageCode, int width, int height, int* x, int* y) {
  FuutouMarginInput in;
  in.shiftPrint = m_ShiftPrint;
  in.orientation = orientation;
  in.width = width;
  in.height = height;
  in.marginType = GetFuutouMergenTypeIni(orientation, pageCode);
  in.insertPos = GetFuutouMergenInsPosIni(orientation, pageCode);
  in.printPos = GetFuutouMergenPrnPosIni(orientation, pageCode);
  GetFuutouMergenIni(orientation, pageCode, in.stored);
  in.paperCode = m_FuutouPaper;
  FuutouMargin(in, x, y);
}

void CMituPrnDlg::OnZoom() {
  if (!m_Preview) return;
  // Any view other than the whole page returns to it with the scrolling reset. In the whole page a
  // click arms the magnifier and a second click disarms it.
  if (m_Preview->m_ViewMode != 1) {
    m_Preview->m_ViewMode = 1;
    m_Preview->m_ScrollX = m_Preview->m_ScrollY = 0;
    m_Preview->m_ZoomRequest = 0;
    // The whole page replaces the magnified one everywhere in the pane.
    if (m_Preview->m_hWnd) m_Preview->Invalidate();
  } else {
    m_Preview->m_ZoomRequest = !m_Preview->m_ZoomRequest;
    if (m_Preview->m_ZoomRequest) {
      // The magnifier request and free-frame editing exclude each other. Disarming the request
      // does not switch editing on again.
      SetCheckOf(IDC_MP_FREE_EDIT, 0);
      EnableFreeFrameControls(FALSE);
    }
  }
  InvalidateFreeFrames();
}

void CMituPrnDlg::ResetPageRange() {
  // With all pages chosen, the range follows the current page count: 5 pages give 1 to 5. A range
  // set by the user is left alone.
  if (m_AllPages == 1) {
    m_PageFrom = 1;
    m_PageTo = m_PageCount;
  }
}

// ---- buttons ----------------------------------------------------------------------------
void CMituPrnDlg::OnColorSwitch() {
  m_ColorId = m_ColorId == 1 ? 0 : 1;
  SetDlgItemText(IDC_MP_COLOR, m_ColorId == 1 ? "ｶﾗｰ" : "ﾓﾉｸﾛ");
  SavePrnColourSwitch(m_ColorId);
  PostPreview();
}

void CMituPrnDlg::OnPrinter() {
  CPrnSelectDlg dlg(this);
  dlg.m_PrinterSlot = m_PrinterSlot;
  if (dlg.DoModal() == IDOK) m_PrinterSlot = dlg.m_PrinterSlot;
}

void CMituPrnDlg::OnPageChoice() {
  // The dialog works on copies, so cancelling leaves the copies, range and page number offset as
  // they were.
  CPrintPageDlg dlg(this);
  dlg.m_Copies = m_Copies;
  dlg.m_PageFrom = m_PageFrom;
  dlg.m_PageTo = m_PageTo;
  dlg.m_AllPages = m_AllPages;
  dlg.m_PageCount = m_PageCount;
  dlg.m_PageNoOffset = m_PageNoOffset;
  if (dlg.DoModal() != IDOK) return;
  m_Copies = dlg.m_Copies;
  m_PageFrom = dlg.m_PageFrom;
  m_PageTo = dlg.m_PageTo;
  m_AllPages = dlg.m_AllPages;
  m_PageCount = dlg.m_PageCount;
  m_PageNoOffset = dlg.m_PageNoOffset;
}

void CMituPrnDlg::OnDetail() {
  // The title output rules out the continuous statement, so that option is cleared before the
  // dialog shows the options.
  if (m_UchiwakeTitleOut) m_UchiwakeRenzoku = 0;
  LoadGenkaTexts();
  CPrnDetailDlg dlg(this);
  // Copies just the shared MituPrnOptions part of the two dialogs. A new option added to that base
  // travels both ways by itself; the values outside it, such as the tax switch and the cost texts,
  // are handed over one by one.
  static_cast<MituPrnOptions&>(dlg) = static_cast<const MituPrnOptions&>(*this);
  dlg.m_SheetHasTax = m_SheetHasTax;
  dlg.m_TaxMode3 = m_TaxMode == 3 ? 1 : 0;
  dlg.m_SingleSheet = Varo4StartParam.tanpyou;
  for (int i = 0; i < 6; ++i) dlg.m_GenkaTexts[i] = m_GenkaTexts[i];
  dlg.m_GenkaRemarks = m_GenkaRemarks;
  if (dlg.DoModal() != IDOK) return;
  static_cast<MituPrnOptions&>(*this) = static_cast<const MituPrnOptions&>(dlg);
  // Compared before the new value is taken over. From here on the user's switch holds for all
  // estimates of a batch instead of each one's own.
  if (dlg.m_SheetHasTax != m_SheetHasTax) m_TaxSwitchChosen = 1;
  m_SheetHasTax = dlg.m_SheetHasTax;
  for (int i = 0; i < 6; ++i) m_GenkaTexts[i] = dlg.m_GenkaTexts[i];
  m_GenkaRemarks = dlg.m_GenkaRemarks;
  GiveLayoutOptions();
  SaveGenkaTexts();
  PostPreview();
}

// ---- remark and cost texts of the attribute record -------------------------------------
namespace {
// EditAtrFile takes a plain function pointer and a const void*, so the values travel in this
// struct. It only points to the texts, which must live until the edit has finished.
struct BikouArg {
  int delivery;
  const std::string* texts;
};
struct GenkaArg {
  const std::string* texts;
  const std::string* remarks;
};
}  // namespace

// The record is read from the estimate's print copy when there is one; the user's edits go
// to the estimate and to its copy.
static std::string ReadableAtrStem(const std::string& copyFolder, const std::string& stem) {
  // The result is a stem without extension. When the copy has no attribute file the data folder's
  // stem is returned unchecked, so callers test for the file again or cope with its absence.
  const std::string copy = copyFolder + stem;
  if (_access((copy + ".atr").c_str(), 0) == 0) return copy;
  return std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + stem;
}

// The attribute file of an estimate in the data folder, read, changed and written back
// while its record is the one varo4 opened (checked under the same hold). 1 written; 0
// not written; kOwnRecordRefused when the record went (said).
int CMituPrnDlg::EditOwnAtr(const std::string& data, void (*change)(SheetAtr*, const void*), const void* arg,
                            const char* notDone) {
  return OwnRecordWrite(m_hWnd, notDone, [&] { return EditAtrFile(m_hWnd, data, change, arg); });
}

void CMituPrnDlg::OnBikou() {
  if (m_MituCount <= 0) return;
  CBikouSetDlg dlg(this);
  // The history is stored under this code: 3 for kind 5006, otherwise 1 for an estimate and 2 for
  // the rest. LoadBikouTexts computes it in the same way; if the two differed, remarks would be
  // looked up under the wrong kind.
  const int kindCode = Checked(5006) ? 3 : (m_IsEstimate == 1 ? 1 : 2);
  dlg.m_DocKind = kindCode;
  for (int i = 0; i < 14; ++i) dlg.m_Texts[i] = m_Bikou[i];
  if (dlg.DoModal() != IDOK) return;
  for (int i = 0; i < 14; ++i) {
    m_Bikou[i] = dlg.m_Texts[i];
    SetHistPrnBikou(m_Bikou[i].c_str(), kindCode, i / 2 + 1, i % 2 + 1);
  }
  BikouArg arg{Checked(5005) ? 0 : 1, m_Bikou};
  // The lambda must not capture anything, as only then does it convert to the function pointer
  // that EditAtrFile expects.
  auto put = [](SheetAtr* atr, const void* a) {
    auto* b = static_cast<const BikouArg*>(a);
    PutAtrBikou(atr, b->delivery, b->texts);
  };
  const std::string stem = m_MituStem[m_MituCur];
  const std::string data = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + stem;
  // Only 0 is reported here. For kOwnRecordRefused the user has already been told, and a second
  // box would repeat it.
  if (EditOwnAtr(data, put, &arg, "備考を保存できませんでした") == 0)
    MessageBox(m_hWnd, "備考を保存できませんでした。", "備考設定", MB_OK);
  // The print copy is changed too, because LoadBikouTexts prefers it to the data folder; without
  // this the next load would bring back the old remarks.
  EditAtrFile(m_hWnd, m_CopyFolder + stem, put, &arg);
  PostPreview();
}

// Fills the remarks for the checked kind: the estimate's own texts first, then the history if that
// is switched on. Kinds other than 5005, 5006 and 5007 end with all remarks empty.
void CMituPrnDlg::LoadBikouTexts() {
  for (std::string& b : m_Bikou) b.clear();
  if (m_MituCount <= 0) return;
  const int kind = CheckedKind();
  if (kind != 5005 && kind != 5006 && kind != 5007) return;
  const int kindCode = kind == 5006 ? 3 : (m_IsEstimate == 1 ? 1 : 2);
  const int delivery = kind == 5005 ? 0 : 1;
  auto atr = std::make_unique<SheetAtr>();
  // Without an attribute file nothing else fills the record before GetAtrBikou reads it, so it has
  // to be cleared.
  std::memset(atr.get(), 0, sizeof(SheetAtr));
  const std::string stem = ReadableAtrStem(m_CopyFolder, m_MituStem[m_MituCur]);
  if (_access((stem + ".atr").c_str(), 0) == 0) ReadSheetAtr(m_hWnd, stem.c_str(), atr.get());
  std::string texts[14];
  GetAtrBikou(atr.get(), delivery, texts);
  // The history steps in only when the record has no remark at all. If just one of the 14 texts is
  // filled, the others stay blank and are not mixed with history texts.
  const bool useHistory = Checked(IDC_MP_BIKOUHIST) && !HasAtrBikou(atr.get(), delivery);
  for (int i = 0; i < 14; ++i) {
    if (!texts[i].empty()) {
      m_Bikou[i] = texts[i];
    } else if (useHistory) {
      char buf[64] = {};
      m_Bikou[i] = GetHistPrnBikou(buf, kindCode, i / 2 + 1, i % 2 + 1);
    }
  }
}

// Unlike LoadBikouTexts this clears nothing: without an estimate, a file or a successful read, the
// cost texts keep their present values.
void CMituPrnDlg::LoadGenkaTexts() {
  if (m_MituCount <= 0) return;
  const std::string stem = ReadableAtrStem(m_CopyFolder, m_MituStem[m_MituCur]);
  if (_access((stem + ".atr").c_str(), 0) != 0) return;
  auto atr = std::make_unique<SheetAtr>();
  std::memset(atr.get(), 0, sizeof(SheetAtr));
  if (ReadSheetAtr(m_hWnd, stem.c_str(), atr.get()) != 1) return;
  GetAtrGenka(atr.get(), m_GenkaTexts, &m_GenkaRemarks);
}

void CMituPrnDlg::SaveGenkaTexts() {
  if (m_MituCount <= 0) return;
  GenkaArg arg{m_GenkaTexts, &m_GenkaRemarks};
  auto put = [](SheetAtr* atr, const void* a) {
    auto* g = static_cast<const GenkaArg*>(a);
    PutAtrGenka(atr, g->texts, *g->remarks);
  };
  // Written to the data folder and to the print copy, as for the remarks, because LoadGenkaTexts
  // reads the copy first.
  const std::string stem = m_MituStem[m_MituCur];
  const std::string data = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + stem;
  if (EditOwnAtr(data, put, &arg, "原価計算書の項目を保存できませんでした") == 0)
    MessageBox(m_hWnd, "原価計算書の項目を保存できませんでした。", "詳細", MB_OK);
  EditAtrFile(m_hWnd, m_CopyFolder + stem, put, &arg);
}

// Compares an edit's text on entering and leaving, so a preview is drawn once per finished change
// and not for each key. Ids that are not in kShadowIds are ignored.
void CMituPrnDlg::ShadowFocus(UINT id, UINT code) {
  int slot = -1;
  for (int i = 0; i < 7; ++i)
    if ((int)id == kShadowIds[i]) slot = i;
  if (slot < 0) return;
  if (code == EN_SETFOCUS) {
    m_EditShadow[slot] = EditText(id);
    // The four text fields open the IME for Japanese input; the year, month and day edits close
    // it, as they take digits.
    IMEopen(m_hWnd, slot < 4 ? 1 : 0);
  } else if (code == EN_KILLFOCUS) {
    const std::string now = EditText(id);
    if (now != m_EditShadow[slot]) {
      m_EditShadow[slot] = now;
      PostPreview();
    }
  }
}

BOOL CMituPrnDlg::OnCommand(UINT id, UINT code) {
  // The free-frame and output handlers see each command first and end the processing by returning
  // TRUE. An id that one of them claims never reaches the switch below.
  if (OnFreeFrameCommand(id, code)) return TRUE;
  if (OnOutputCommand(id, code)) return TRUE;  // file output, spreadsheet, envelopes, labels
  switch (id) {
    case IDC_MP_PREVIEW_CMD:
      OnPreview();
      return TRUE;
    // Statements: paging and printing.
    case IDC_MP_NEXT:
      if (code == BN_CLICKED) OnNextPage();
      return TRUE;
    case IDC_MP_PREV:
      if (code == BN_CLICKED) OnPrevPage();
      return TRUE;
    case IDC_MP_PRINT:
      if (code == BN_CLICKED) OnPrint();
      return TRUE;
    case IDC_MP_SEIREKI:
      if (code == BN_CLICKED) {
        YearToSeireki();
        PostPreview();
      }
      return TRUE;
    case IDC_MP_NENGOU:
      if (code == BN_CLICKED) {
        YearToNengou();
        PostPreview();
      }
      return TRUE;
    case IDC_MP_MAKEDATE:
    case IDC_MP_TODAY:
      if (code == BN_CLICKED) OnDateSource();
      return TRUE;
    case IDC_MP_DATEOPT:
      for (int i = 0; i < 3; ++i)
        if (CWnd* w = GetDlgItem(IDC_MP_UNIT_YEAR + i)) w->EnableWindow(Checked(IDC_MP_DATEOPT));
      return TRUE;
    case IDC_MP_COLOR:
      if (code == BN_CLICKED) OnColorSwitch();
      return TRUE;
    case IDC_MP_PRINTER:
      if (code == BN_CLICKED) OnPrinter();
      return TRUE;
    case IDC_MP_PAGE:
      if (code == BN_CLICKED) OnPageChoice();
      return TRUE;
    case IDC_MP_MEMO:
      return TRUE;
    case IDC_MP_ZOOM:
      if (code == BN_CLICKED) OnZoom();
      return TRUE;
    case IDC_MP_DETAIL:
      if (code == BN_CLICKED) OnDetail();
      return TRUE;
    case IDC_MP_BIKOU:
      if (code == BN_CLICKED) OnBikou();
      return TRUE;
    case IDC_MP_NOKINGAKU: case IDC_MP_DATE: case IDC_MP_UNIT_YEAR: case IDC_MP_UNIT_MONTH:
    case IDC_MP_UNIT_DAY: case 1111: case 1112: case 1113: case 1114: case IDC_MP_BIKOUHIST:
    case IDC_MP_HAKUSHI: case IDC_MP_HAIKEI:
      if (code == BN_CLICKED) PostPreview();
      return TRUE;
    case IDC_MP_KEISHOU:
    case IDC_MP_GROUP:
      if (code == CBN_SELCHANGE) {
        // Reached only through a choice by the user. From then on this group stays for all
        // estimates, and TakeEstimateTaxSettings no longer changes it.
        if (id == IDC_MP_GROUP) m_GroupChosen = 1;
        PostPreview();
      }
      return TRUE;
    case IDC_MP_MONTH:
      // The month reacts to each change because the year may depend on it; its focus messages take
      // the same way as those of the other edits.
      if (code == EN_CHANGE) {
        OnChangeMonth();
        return TRUE;
      }
      ShadowFocus(id, code);
      return TRUE;
    case IDC_MP_TORIHIKI: case IDC_MP_KOUJI: case IDC_MP_KENMEI: case IDC_MP_BUSHO:
    case IDC_MP_YEAR: case IDC_MP_DAY:
      ShadowFocus(id, code);
      return TRUE;
    default:
      break;
  }
  for (int k : kKinds)
    if ((int)id == k && code == BN_CLICKED) {
      if (CWnd* excel = GetDlgItem(IDC_MP_EXCEL)) excel->EnableWindow(k == 5005 || k == 5006);
      // The cost statement and the material totals are landscape, the address labels
      // start portrait.
      if (k == 5008 || k == 5009 || k == 5010)
        for (int f : {5234, 5235, 5236, 5237}) SetCheckOf(f, f == (k == 5010 ? 5234 : 5236));
      PostPreview();
      return TRUE;
    }
  // 縦Ｂ does nothing while the dialog is being set up.
  if (id == 5235 && code == BN_CLICKED && !m_InitDone) return TRUE;
  // Portrait forms are refused for the cost statement, the material totals and the labels.
  if ((id == 5234 || id == 5235) && code == BN_CLICKED &&
      (Checked(5008) || Checked(5009) || Checked(5010))) {
    MessageBox(m_hWnd, "選択されている印刷物の縦印刷はできません。", "印刷", MB_OK);
    // The click has already moved the check mark to the portrait form, so all four buttons are set
    // again, with 5236 as the landscape replacement.
    for (int f : {5234, 5235, 5236, 5237}) SetCheckOf(f, f == 5236);
    PostPreview();
    return TRUE;
  }
  for (int p : {1000, 1001, 1003, 5234, 5235, 5236, 5237})
    if ((int)id == p && code == BN_CLICKED) {
      PostPreview();
      return TRUE;
    }
  return CDialog::OnCommand(id, code);
}

// ---- queries ----------------------------------------------------------------------------
int CMituPrnDlg::IsNouhin() { return Checked(5006); }
int CMituPrnDlg::IsBikouHist() { return Checked(IDC_MP_BIKOUHIST); }
int CMituPrnDlg::IsAddressKind() { return Checked(5010) || Checked(5011) || Checked(5012) ? 1 : 0; }
int CMituPrnDlg::IsJoukenKind() { return Checked(5013); }
int CMituPrnDlg::GetPaperOrientation() {
  if (Checked(5012)) return 1;   // a postcard is upright whatever form was chosen before
  // Kind 5010 goes upright when the paper insert setting is 0; with another setting the chosen
  // form decides, 5236 and 5237 being landscape (2).
  if (Checked(5010) && GetAddPrnPaperInsert() == 0) return 1;
  return Checked(5236) || Checked(5237) ? 2 : 1;
}
// The direction of the drawing, which can differ from that of the paper. For kind 5011 with form
// 5234 and a nonzero insert setting the layout is turned to 2 while GetPaperOrientation gives 1;
// with the setting 0 both are 1.
int CMituPrnDlg::GetLayoutOrientation() {
  const int f = Checked(5236) || Checked(5237) ? 2 : 1;
  if (Checked(5012)) return 1;
  if (GetAddPrnPaperInsert() == 0) return Checked(5010) ? 1 : f;
  if (Checked(5011)) return f == 1 ? 2 : 1;
  return f;
}
int CMituPrnDlg::GetPaperCode() {
  // These two kinds win over the paper buttons: with 1001 checked, kind 5011 still gives 9 and not
  // 13. The same 9 is the answer when no other button applies.
  if (Checked(5010) || Checked(5011)) return 9;
  if (Checked(1001)) return 13;
  if (Checked(1003)) return 256;
  return 9;
}
int CMituPrnDlg::IsDatePrinted() { return Checked(IDC_MP_DATE); }
int CMituPrnDlg::IsDateCut() { return Checked(IDC_MP_DATECUT); }
int CMituPrnDlg::IsDateUnitChecked(int part) {
  // Parts 1 to 3 are mapped by adding to the first id, so the three unit ids must stay
  // consecutive. Other parts count as not checked.
  return part >= 1 && part <= 3 ? Checked(IDC_MP_UNIT_YEAR + part - 1) : 0;
}
// Parts 1 to 4 are the buttons 1111 to 1114; anything else gives 0.
int CMituPrnDlg::IsAtenaPartChecked(int part) { return part >= 1 && part <= 4 ? Checked(1110 + part) : 0; }
int CMituPrnDlg::IsSeireki() { return Checked(kPrnSeireki); }
int CMituPrnDlg::IsFormA() { return Checked(5234) || Checked(5236) ? 1 : 0; }
// The kinds 5008 and 5009 have no code of their own and give 0, the same as no kind at all.
int CMituPrnDlg::GetDocCode() {
  switch (CheckedKind()) {
    case 5005: return m_IsEstimate == 1 ? 1 : 2;
    case 5006: return 3;
    case 5007: case 5010: case 5011: case 5012: return 1;
    case 5013: return 6;
    default: return 0;
  }
}
int CMituPrnDlg::GetLayoutGroup() {
  auto* groups = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MP_GROUP));
  // The group number counts from 1. With nothing selected GetCurSel is -1 and the result is 0;
  // without the combo box it is 1.
  return groups ? groups->GetCurSel() + 1 : 1;
}
int CMituPrnDlg::GetLevelForm(const char* stem) {
  auto sheet = std::make_unique<SheetBlock>();
  std::memset(sheet.get(), 0, sizeof(SheetBlock));
  // A sheet that cannot be read counts as form 1. Otherwise a single material row is enough for
  // form 2.
  if (ReadSheet1(m_hWnd, (m_CopyFolder + stem).c_str(), sheet.get()) <= 0) return 1;
  for (const SheetRow& r : sheet->rows)
    if (IsZairyou(r.kind)) return 2;
  return 1;
}

// ---- free frames ------------------------------------------------------------------------
namespace {
// The controls that act on a selected frame. Saving, loading and the edit switch are left out on
// purpose of use: they have to work while no frame is selected.
const int kFreeFrameControls[] = {IDC_FF_MINCHO, IDC_FF_GOTHIC, IDC_FF_YOKO, IDC_FF_TATE, IDC_FF_LINES,
                                  IDC_FF_LINES_SPIN, IDC_FF_TEXT, IDC_FF_CLEAR, IDC_FF_DETAIL};
}

int CMituPrnDlg::IsFreeFrameEdit() { return Checked(IDC_MP_FREE_EDIT); }
int CMituPrnDlg::IsHakushi() { return Checked(IDC_MP_HAKUSHI); }
int CMituPrnDlg::IsHaikei() { return Checked(IDC_MP_HAIKEI); }

// Points into the freeFrames array, or is null without a valid selection. Removing or raising a
// frame moves the entries, so fetch the pointer again after either.
LytContent* CMituPrnDlg::SelectedFrame() {
  const int sel = m_Preview ? m_Preview->m_SelFrame : -1;
  return sel >= 0 && sel < freeFrameCount ? &freeFrames[sel] : nullptr;
}

void CMituPrnDlg::EnableFreeFrameControls(BOOL enable) {
  // Without any frame there is nothing to edit, so a request to enable is turned into disabling.
  if (freeFrameCount == 0) enable = FALSE;
  for (int id : kFreeFrameControls)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CMituPrnDlg::ResetFreeFrameControls() {
  SetCheckOf(IDC_FF_MINCHO, 1);
  SetCheckOf(IDC_FF_GOTHIC, 0);
  SetCheckOf(IDC_FF_YOKO, 1);
  SetCheckOf(IDC_FF_TATE, 0);
  SetDlgItemInt(IDC_FF_LINES, 0);
  SetCheckOf(IDC_MP_FREE_EDIT, 0);
  for (int id : kFreeFrameControls)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
}

// Positions are the renderer's: percent of the printable area of the paper on the pane.
// The renderer keeps 30 device units clear at each edge; on the printer (600 dpi) that is a
// thin strip of 1.27 mm, on the pane 30 pixels would be a broad one, and every content
// would sit elsewhere than on paper. The pane keeps the printer's strip, made small with
// the rest of the page (whose paper on the pane is B5: 182 x 257 mm).
void CMituPrnDlg::UsePanePaper() {
  // The renderer's order is top, bottom, right, left, while m_PageRect is left, top, right,
  // bottom.
  double rect[4] = {(double)m_PageRect[1], (double)m_PageRect[3], (double)m_PageRect[2], (double)m_PageRect[0]};
  const double kInset = 30, kStripMm = kInset * 25.4 / 600;
  const double paperW = IsPortrait() ? 182 : 257, paperH = IsPortrait() ? 257 : 182;
  const double stripX = kStripMm * (rect[2] - rect[3]) / paperW, stripY = kStripMm * (rect[1] - rect[0]) / paperH;
  // Each edge is pushed outwards so that the renderer's 30 units end at the scaled strip. For a
  // portrait page 364 pixels wide the strip is 1.27 * 364 / 182 = 2.54 pixels: the left edge moves
  // out by 27.46, and 30 further in lies 2.54 inside the page.
  rect[0] -= kInset - stripY;
  rect[1] += kInset - stripY;
  rect[2] += kInset - stripX;
  rect[3] -= kInset - stripX;
  const std::string sys = (const char*)systemFolder, bmp = (const char*)bitmapFolder;
  // The paper is state held by the renderer and not passed to the conversions. The methods that
  // convert between pane and content therefore call UsePanePaper first.
  SetPaperRect(rect, 1, sys.c_str(), bmp.c_str());
}

int CMituPrnDlg::AddFreeFrame(const RECT& r) {
  if (freeFrameCount >= kFreeFrameMax) {
    MessageBox(m_hWnd, "これ以上自由枠をつくれません", "確認", MB_OK);
    return 0;
  }
  // Positions are percentages of the page, so no frame can be placed before SetPreviewPageRect has
  // given the page a size.
  if (m_PageRect[2] <= m_PageRect[0] || m_PageRect[3] <= m_PageRect[1]) return 0;
  UsePanePaper();
  LytContent place{};
  // A scrolled pane shows the page shifted the other way, hence the negated scroll position as
  // origin.
  const int ox = m_Preview ? -m_Preview->m_ScrollX : 0, oy = m_Preview ? -m_Preview->m_ScrollY : 0;
  RectToContent(&place, &r, -1, 0, ox, oy, 1.0);
  AppendFreeFrame(freeFrames, &freeFrameCount, place.x, place.y, place.width, place.height, Checked(IDC_FF_MINCHO),
                  Checked(IDC_FF_TATE));
  // The edit is emptied for the new frame: the frame selected so far keeps its text.
  if (m_Preview) m_Preview->m_SelFrame = -1;
  // Setting the text sends EN_CHANGE to OnFreeFrameCommand. With no frame selected at that moment,
  // nothing takes over the empty text.
  SetDlgItemText(IDC_FF_TEXT, "");
  SelectFreeFrame(freeFrameCount - 1);
  EnableFreeFrameControls(TRUE);
  InvalidateFreeFrame(1);
  return 1;
}

// Changes the position only; repainting the old and the new place is left to the caller. An
// invalid index or a page without size leaves the frame as it was.
void CMituPrnDlg::SetFreeFrameRect(int index, const RECT& r) {
  if (index < 0 || index >= freeFrameCount) return;
  if (m_PageRect[2] <= m_PageRect[0] || m_PageRect[3] <= m_PageRect[1]) return;
  UsePanePaper();
  const int ox = m_Preview ? -m_Preview->m_ScrollX : 0, oy = m_Preview ? -m_Preview->m_ScrollY : 0;
  RectToContent(&freeFrames[index], &r, -1, 0, ox, oy, 1.0);
}

// The reverse of SetFreeFrameRect, with the same paper, origin and scale. An invalid index gives
// an empty rectangle.
void CMituPrnDlg::GetFreeFrameRect(int index, RECT* r) {
  *r = RECT{0, 0, 0, 0};
  if (index < 0 || index >= freeFrameCount) return;
  UsePanePaper();
  const int ox = m_Preview ? -m_Preview->m_ScrollX : 0, oy = m_Preview ? -m_Preview->m_ScrollY : 0;
  *r = GetContentDeviceRect(&freeFrames[index], -1, 0, ox, oy, 1.0);
}

void CMituPrnDlg::DrawFreeFrames(CDC* dc, int mode, int originX, int originY, const RECT&, double zoom) {
  const int editing = mode == 1 && IsFreeFrameEdit();
  const int selected = m_Preview ? m_Preview->m_SelFrame : -1;
  // Mode 1 is the pane. In other modes the paper rectangle already set in the renderer is used, so
  // the caller has to provide it.
  if (mode == 1) UsePanePaper();
  // Frames are drawn in array order, so later ones cover earlier ones; RaiseFreeFrame depends on
  // this. An entry with a key other than F_TEXT or F_PICT is not drawn.
  for (int i = 0; i < freeFrameCount; ++i) {
    const LytContent* f = &freeFrames[i];
    if (std::strcmp(f->key, "F_TEXT") == 0) {
      if (f->lineCount != 0)
        DrawFreeText(dc, -1, 0, Checked(IDC_MP_HAIKEI) ? 1 : 2, f, f->text, f->lineCount, originX, originY, zoom);
      DrawFrameDecor(dc, -1, 0, f, originX, originY, zoom);
      if (editing && i != selected) DrawSelectFrame(dc, -1, 0, f, originX, originY, zoom);
    } else if (std::strcmp(f->key, "F_PICT") == 0) {
      DrawPict(dc, -1, 0, f, nullptr, originX, originY, zoom);
    }
  }
}

void CMituPrnDlg::InvalidateFreeFrame(int enlarge) {
  if (!m_Preview || !m_Preview->m_hWnd) return;
  const int sel = m_Preview->m_SelFrame;
  if (sel < 0 || sel >= freeFrameCount) return;
  RECT r;
  GetFreeFrameRect(sel, &r);
  // The pane's selection rectangle is refreshed on the way, with the frame's exact size; only the
  // area to repaint is enlarged.
  m_Preview->m_SelRect = r;
  if (enlarge) ToBigRect(&r);
  m_Preview->InvalidateRect(&r);
}

void CMituPrnDlg::ClearFreeFrameSelection() {
  SetDlgItemText(IDC_FF_TEXT, "");
  for (int id : {IDC_FF_MINCHO, IDC_FF_GOTHIC, IDC_FF_YOKO, IDC_FF_TATE}) SetCheckOf(id, 0);
  if (m_Preview) m_Preview->m_SelFrame = -1;
}

void CMituPrnDlg::SelectFreeFrame(int index) {
  if (index < 0 || index >= freeFrameCount) {
    ClearFreeFrameSelection();
    return;
  }
  if (m_Preview) m_Preview->m_SelFrame = index;
  const LytContent& f = freeFrames[index];
  SetDlgItemText(IDC_FF_TEXT, f.text);
  SetDlgItemInt(IDC_FF_LINES, f.lineCount);
  // Any font other than ＭＳ 明朝 is shown as Gothic.
  const bool mincho = std::strcmp(f.fontName, "ＭＳ 明朝") == 0;
  SetCheckOf(IDC_FF_MINCHO, mincho);
  SetCheckOf(IDC_FF_GOTHIC, !mincho);
  SetCheckOf(IDC_FF_YOKO, f.vertical == 0);
  SetCheckOf(IDC_FF_TATE, f.vertical != 0);
  const bool pict = std::strcmp(f.key, "F_PICT") == 0;
  // A picture frame has no text, font or direction to set, so only clearing and the detail dialog
  // stay available.
  for (int id : kFreeFrameControls)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!pict || id == IDC_FF_CLEAR || id == IDC_FF_DETAIL);
}

void CMituPrnDlg::InvalidateFreeFrames() {
  if (!m_Preview || !m_Preview->m_hWnd) return;
  for (int i = 0; i < freeFrameCount; ++i) {
    RECT r;
    GetFreeFrameRect(i, &r);
    ToBigRect(&r);
    m_Preview->InvalidateRect(&r);
  }
  // The selected frame was covered by the loop already; this call also brings the pane's selection
  // rectangle up to date.
  InvalidateFreeFrame(1);
}

// Returns TRUE for each free-frame id, even if the notification is of no interest or no frame is
// selected, so OnCommand stops there. FALSE means the id belongs elsewhere.
BOOL CMituPrnDlg::OnFreeFrameCommand(UINT id, UINT code) {
  LytContent* f = SelectedFrame();
  switch (id) {
    case IDC_MP_FREE_EDIT:
      if (code != BN_CLICKED) return TRUE;
      EnableFreeFrameControls(Checked(IDC_MP_FREE_EDIT) && f != nullptr);
      InvalidateFreeFrames();
      return TRUE;
    case IDC_FF_YOKO:
    case IDC_FF_TATE:
      if (code == BN_CLICKED && f) {
        f->vertical = id == IDC_FF_TATE ? 1 : 0;
        InvalidateFreeFrames();
      }
      return TRUE;
    case IDC_FF_MINCHO:
    case IDC_FF_GOTHIC:
      if (code == BN_CLICKED && f) {
        f->fontName = id == IDC_FF_MINCHO ? "ＭＳ 明朝" : "ＭＳ ゴシック";
        InvalidateFreeFrames();
      }
      return TRUE;
    case IDC_FF_TEXT:
      if (code == EN_CHANGE && f && Checked(IDC_MP_FREE_EDIT)) {
        const std::string text = EditText(IDC_FF_TEXT);
        const int lines = CountTextLines(text.c_str());
        // The line count is raised to fit the text but not lowered: with 5 set, a text of 2 lines
        // leaves 5, and one of 6 lines makes it 6.
        if ((int)GetDlgItemInt(IDC_FF_LINES) < lines) SetDlgItemInt(IDC_FF_LINES, lines);
        f->text = text.c_str();
        f->lineCount = (int)GetDlgItemInt(IDC_FF_LINES);
        InvalidateFreeFrames();
      }
      return TRUE;
    case IDC_FF_LINES:
      if (code == EN_CHANGE && f) {
        f->lineCount = (int)GetDlgItemInt(IDC_FF_LINES);
        InvalidateFreeFrames();
      }
      return TRUE;
    case IDC_FF_CLEAR:
      if (code == BN_CLICKED && f) {
        InvalidateFreeFrame(1);  // the removed frame's place
        // The pane pointer needs no check here, as a selected frame exists only when there is a
        // pane.
        RemoveFreeFrame(freeFrames, &freeFrameCount, m_Preview->m_SelFrame);
        ClearFreeFrameSelection();
        EnableFreeFrameControls(FALSE);
        InvalidateFreeFrames();
      }
      return TRUE;
    case IDC_FF_DETAIL:
      if (code == BN_CLICKED) OnFreeFrameDetail();
      return TRUE;
    case IDC_FF_SAVE:
      if (code == BN_CLICKED) OnFreeFrameSave();
      return TRUE;
    case IDC_FF_LOAD:
      if (code == BN_CLICKED) OnFreeFrameLoad();
      return TRUE;
    default:
      return FALSE;
  }
}

void CMituPrnDlg::OnFreeFrameDetail() {
  if (freeFrameCount == 0) {
    MessageBox(m_hWnd, "自由枠が設定されていません。", "自由枠", MB_OK);
    return;
  }
  LytContent* f = SelectedFrame();
  if (!f) return;
  CFreeFrameDlg dlg(this);
  dlg.m_Colour = f->colour;
  dlg.m_Weight = f->weight;
  dlg.m_Italic = f->italic;
  dlg.m_Underline = f->underline;
  dlg.m_Align = f->format;
  dlg.m_Size = f->fontSize;
  // lineAttr holds the line width in its low byte and the fill flag in bit 8: width 3 with fill is
  // 0x103.
  dlg.m_LineWidth = f->lineAttr & 0xFF;
  dlg.m_Fill = (f->lineAttr >> 8) & 1;
  dlg.m_Bullets = f->option & 3;
  dlg.m_Lines = (f->option >> 2) & 0xF;
  dlg.m_Vertical = f->vertical;
  dlg.m_Pict = std::strcmp(f->key, "F_PICT") == 0 ? 1 : 0;
  if (dlg.m_Pict) dlg.m_Path = f->text;
  if (dlg.DoModal() != IDOK) return;
  f->colour = dlg.m_Colour;
  f->weight = dlg.m_Weight;
  f->italic = dlg.m_Italic;
  f->underline = dlg.m_Underline;
  f->format = dlg.m_Align;
  f->fontSize = dlg.m_Size;
  f->lineAttr = (dlg.m_LineWidth & 0xFF) | (dlg.m_Fill ? 0x100 : 0);
  f->option = (dlg.m_Bullets & 3) | ((dlg.m_Lines & 0xF) << 2);
  // The dialog may turn a text frame into a picture or back. The one text field holds the
  // picture's path in the first case and the typed text in the second, so the key and the text
  // have to change together.
  if (dlg.m_Pict) {
    f->key = "F_PICT";
    f->text = dlg.m_Path;
  } else {
    f->key = "F_TEXT";
    f->text = EditText(IDC_FF_TEXT).c_str();
  }
  int sel = m_Preview->m_SelFrame;
  // Raised to the top, it is drawn last; the selection follows it.
  if (dlg.m_Raise) sel = RaiseFreeFrame(freeFrames, freeFrameCount, sel);
  // Selecting again refills the controls and adapts which of them are enabled, since the frame's
  // type or position in the array may have changed.
  SelectFreeFrame(sel);
  InvalidateFreeFrames();
}

int CMituPrnDlg::AskFreeFrameFile(int save, std::string* path) {
  // The file dialog can change the process's current directory, which OnInitDialog uses to find
  // the spreadsheet forms. It is noted here and restored after the dialog, also on cancel.
  char cwd[1024] = {};
  GetCurrentDirectory(sizeof cwd, cwd);
  std::string name;
  if (save) {
    // The loaded layout's file name, without folder and extension.
    std::string file = (const char*)layoutFileName;
    size_t slash = file.find_last_of('\\');
    if (slash != std::string::npos) file = file.substr(slash + 1);
    // Searched after the folder has been cut off, so a dot in a folder name is not taken for the
    // start of the extension.
    size_t dot = file.find_last_of('.');
    if (dot != std::string::npos) file = file.substr(0, dot);
    name = file;
  }
  // Saving offers a new name (the folder must exist, an existing file is asked about);
  // loading takes an existing file only.
  const DWORD flags = save ? (OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT)
                           : (OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  CFileDialog dlg(save ? FALSE : TRUE, "*.tmplyt", name.empty() ? nullptr : name.c_str(), flags,
                  ".tmplyt|*.tmplyt|", this);
  const bool ok = dlg.DoModal() == IDOK;
  // The caller's path is written only on OK; on cancel it stays untouched and the result is 0.
  if (ok) *path = (const char*)dlg.GetPathName();
  SetCurrentDirectory(cwd);
  return ok ? 1 : 0;
}

void CMituPrnDlg::OnFreeFrameSave() {
  if (freeFrameCount == 0) {
    MessageBox(m_hWnd, "保存する自由枠はありません。", "自由枠保存", MB_OK);
    return;
  }
  std::string path;
  if (!AskFreeFrameFile(1, &path)) return;
  if (SaveFreeFrameFile(path.c_str(), freeFrames, freeFrameCount) != 1)
    MessageBox(m_hWnd, "自由枠を保存できませんでした。", "自由枠保存", MB_OK);
}

void CMituPrnDlg::OnFreeFrameLoad() {
  std::string path;
  if (!AskFreeFrameFile(0, &path)) return;
  LoadFreeFrameFile(path.c_str(), freeFrames, &freeFrameCount);
  ClearFreeFrameSelection();
  EnableFreeFrameControls(Checked(IDC_MP_FREE_EDIT));
  InvalidateFreeFrames();
}
