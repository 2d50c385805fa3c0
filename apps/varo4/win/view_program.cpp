// Commands that act on the estimate or the program as a whole: save, print, undo and redo,
// leaving for another program of the suite, the pastime program and the manuals; the side
// panel's, the insert buttons' and the frame toolbar's dispatchers; the save when the
// window goes without a leaving command.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cabinet/identity.h"
#include "ferrow3/ferrow3.h"
#include "gavrin3/gavrin3.h"
#include "plat/app.h"
#include "plat/crt.h"
#include "plat/numberfield.h"
#include "plat/typednum.h"
#include "plat/paths.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/window.h"
#include "ownrecord.h"
#include "printcopy.h"
#include "cabinet/cabinetfile.h"
#include "prnfile/prnfile.h"
#include "seams.h"
#include "sheetedit.h"
#include "startparam.h"
#include "tirnel3/ime.h"
#include "tirnel3/ledger.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"
#include "rowchange.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"
#include "wembly3/wembly3.h"
#include "zaiwidths.h"

namespace {
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
std::string DataFolder() { return (const char*)GetDataDrv(Varo4StartParam.mituKind); }

// Starts the program that handed the estimate over: the ledger program, or the cabinet at
// the screen the return kind (10 the shelves, 20 the ledger) names.
void BackToCaller(int returnKind) {
  if (Tanpyou()) {
    MyWinExec("..\\varo5", "varo5");
    return;
  }
  try {
    SetExecType(Varo4StartParam.mituKind + returnKind);
  } catch (...) {
    // An unwritable hand-off file: the cabinet starts at its own start screen.
  }
  MyWinExec("..\\varo3", "varo3");
}
}  // namespace

// The sheet keeps its cost rate in one byte: a larger rate would price rows with one figure
// and come back from the file as another. A rate the box does not read as one is said, the
// box focused, and the sheet keeps its rate.
bool CVaro4View::StoreGenkaRitu(bool tell) {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur || !m_pGenkaRituEdit || !m_pGenkaRituEdit->m_hWnd) return true;
  int rate = 0;
  if (tell) {
    if (!TypedGenkaRitu(&rate)) return false;
  } else {
    long long v = 0;
    char text[16] = {};
    m_pGenkaRituEdit->GetWindowText(text, sizeof text);
    if (!ReadTypedInteger(text, &v) || v < kGenkaRituMin || v > kGenkaRituMax) return false;
    rate = (int)v;
  }
  doc->m_cur->header.sheetRate = (uint8_t)rate;
  return true;
}

bool CVaro4View::TypedGenkaRitu(int* rate) {
  *rate = 100;
  if (!m_pGenkaRituEdit || !m_pGenkaRituEdit->m_hWnd) return true;
  return ReadIntegerEdit(m_pGenkaRituEdit->m_hWnd, kGenkaRituMin, kGenkaRituMax, rate);
}

int CVaro4View::SaveTanpyouAmount() {
  CVaro4Doc* doc = GetDocument();
  if (!doc) return 0;
  const std::string name = (const char*)doc->m_fileName;
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet1(m_hWnd, (DataFolder() + name).c_str(), sheet.get()) != 1) return 0;
  double amount = 0, copy = 0, cost = 0, profit = 0, mh1 = 0, mh2 = 0;
  GetGoukei(sheet.get(), 0, kSheetRows, &amount, &copy, &cost, &profit, &mh1, &mh2, 1);
  // The entry file is the stem's first five letters ("ta001" of "ta001002").
  return Tanpyou2SetTotal("", name.substr(0, 5).c_str(), name.c_str(), Varo4StartParam.mituKind, amount,
                          OwnEntryRecord());
}

int CVaro4View::StoreAmount() {
  CVaro4Doc* doc = GetDocument();
  if (!doc) return 0;
  int stored;
  if (!Tanpyou()) {
    const std::string drawer = DataFolder() + Varo4StartParam.hikStem + ".hik";
    const std::string stem = DataFolder() + (const char*)doc->m_fileName;
    stored = UpdateSheetAttrKingaku(m_hWnd, drawer.c_str(), stem.c_str(), OwnHikRecord());
    // A drawer whose list of former marks cannot be read or written is not written: the list
    // is what is wrong, and it is named.
    if (const std::string why = cabinet::HikListFailure(drawer); stored == 0 && !why.empty()) {
      const std::string text = why + "\n金額を書き込めませんでした。";
      MessageBox(m_hWnd, text.c_str(), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    }
  } else {
    stored = SaveTanpyouAmount();
  }
  if (stored == -1 || stored == -2) {
    const std::string text = OwnRecordRefusal(stored, "金額を書き込めませんでした");
    MessageBox(m_hWnd, text.c_str(), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  }
  return stored == 1 ? 1 : 0;
}

int CVaro4View::SaveEstimate() {
  SaveViewSettings();
  CVaro4Doc* doc = GetDocument();
  if (!doc || Varo4StartParam.runMode != 1) return 0;
  if (!StoreGenkaRitu()) return 0;
  bool ok = true;
  const std::string stem = DataFolder() + (const char*)doc->m_fileName;
  // Checked and written under one hold: nothing of the estimate goes over the files of
  // another that took its number, not even one made between the check and the write.
  const int held = OwnRecordWrite(m_hWnd, "保存できませんでした", [&] {
    ok = doc->SaveSheets(m_hWnd, doc->m_level) == 1;
    if (doc->m_atr) ok = WriteSheetAtr(m_hWnd, stem.c_str(), doc->m_atr) == 1 && ok;
    ok = StoreAmount() == 1 && ok;
    return 1;
  });
  if (held != 1) return 0;
  EndDigitizerOnSave(0);   // the session ends; the tablet stays connected
  if (ok && !Tanpyou()) MessageBox(m_hWnd, "保存しました。", AfxGetAppName(), MB_OK);
  return ok ? 1 : 0;
}

int CVaro4View::CheckRoumuChange() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 0;
  int changed = 0;
  const int kinds[2] = {17, 33};
  for (int i = 0; i < 2; ++i) {
    const int r = doc->FindRowOfKind(doc->m_cur, kinds[i]);
    if (r == -1) continue;
    const double price = doc->m_cur->rows[r].unitPrice;
    if (price != m_sheetRoumu[i]) changed = 1;
    m_sheetRoumu[i] = price;
  }
  return changed;
}

void CVaro4View::UndoRedo(int redo) {
  CVaro4Doc* doc = GetDocument();
  if (!doc) return;
  if ((redo ? doc->Redo() : doc->Undo()) == 1) {
    doc->LoadSheets(m_hWnd);
    if (CheckRoumuChange() == 1) RedrawRoumuSagyou();
    LoadCellEdit(m_curCell);
    if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->SetSel(0, -1);
    RedrawDataRows();
    RedrawRowHeads();
    RedrawZenkei(0);
    RedrawKaisoukei(0);
  }
  if (!redo) PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
}

// ---- leaving ----------------------------------------------------------------------------------
// Saves what leaving keeps. Sheets that cannot be written (the sheet library has said so)
// end it there: nothing of leaving happens and the caller keeps the window, with the
// edits, open; false then.
bool CVaro4View::SaveAndLeave() {
  SaveViewSettings();
  CVaro4Doc* doc = GetDocument();
  // Nothing of an estimate is written when the program was started without one.
  if (doc && Varo4StartParam.runMode == 1 && Varo4StartParam.mituStem[0]) {
    const std::string stem = DataFolder() + (const char*)doc->m_fileName;
    if (!StoreGenkaRitu()) return false;
    bool stay = false;
    int why = 1;
    // Checked and written under one hold. The estimate went, or another took its number:
    // nothing is written, and the user chooses between leaving without a save and staying
    // with the edits.
    OwnRecordWrite(m_hWnd, nullptr, [&] {
      bool saved = true;
      // Sheets that were never read are not written over their files, and with no sheet
      // open yet (the item choice still up) there is none to write: neither is a failed save.
      if (doc->LoadFailed()) {
        saved = false;
      } else if (doc->m_level == -1) {
        saved = false;
        if (doc->m_atr) WriteSheetAtr(m_hWnd, stem.c_str(), doc->m_atr);
      } else {
        if (doc->SaveSheets(m_hWnd, doc->m_level) != 1) {
          stay = true;
          return 0;
        }
        // The attribute record is reported by the library when it cannot be written; it
        // holds no rows, and a file that is gone would otherwise keep the window for good.
        if (doc->m_atr) WriteSheetAtr(m_hWnd, stem.c_str(), doc->m_atr);
      }
      if (saved) StoreAmount();
      return 1;
    }, &why);
    // A lock that could not be had was said by it: the window stays, nothing written.
    if (stay || why == kOwnRecordRefused) return false;
    if (why != 1) {
      const std::string text = OwnRecordRefusal(why, "保存できません") + "\n保存せずに終了しますか？";
      if (MessageBox(m_hWnd, text.c_str(), AfxGetAppName(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
    }
  }
  OmbrikLog("END", "NOTHING");
  EndDigitizerOnSave(1);   // the digitizer session and the tablet end with the estimate
  m_degiOpen = 0;
  DestroyAllCursor();
  return true;
}

// The estimate handed over is not the record that names its stem now, or that record
// could not be had: nothing of it is read or written. The user is told once (a lock left
// was told by the lock) and goes back to the program that handed it over.
void CVaro4View::LeaveRefusedOpen(int own) {
  m_firstCommand = 0;
  m_saveOnDestroy = 0;
  // A close request that comes while the box is up (the launcher's, the window manager's)
  // does not take the window from under this call: the close posted below ends it.
  s_refusingOpen = true;
  // The lock, or the step that refused, said it already.
  if (own != -3 && own != kOwnRecordRefused)
    MessageBox(m_hWnd, OwnRecordRefusal(own, "開けませんでした").c_str(), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  s_refusingOpen = false;
  BackToCaller(20);
  PostToFrame(WM_CLOSE, 0, 0);
}

void CVaro4View::LeaveTo(UINT id) {
  if (!SaveAndLeave()) return;   // the estimate stays on the screen
  if (id == 32773)
    MyWinExec("..\\start 1", "start 1");
  else
    BackToCaller(id == 32798 ? 10 : 20);
  m_saveOnDestroy = 0;
  PostToFrame(WM_CLOSE, 0, 0);
}

// The window is closed without a leaving command (the close box, the system menu): the
// estimate is saved first, and a save that fails keeps the window open with the edits.
bool CVaro4View::SaveBeforeClose() {
  if (m_saveOnDestroy != 1) return true;
  if (!SaveAndLeave()) return false;
  m_saveOnDestroy = 0;
  if (HWND sound = ::FindWindow(nullptr, "KORVIN-SOUND")) MyPlaySoundQuit(sound);
  return true;
}

void CVaro4View::OnDestroy() {
  EndDigitizerOnSave(1);   // the tablet's link never outlives the view it delivers to
  // The modeless material search goes with the view.
  if (m_pZaiSearchDlg && m_pZaiSearchDlg->m_hWnd) m_pZaiSearchDlg->DestroyWindow();
  m_pZaiSearchDlg = nullptr;
  // The cost-rate box and the cell typed in are read while they still exist; the document
  // asks the view no more.
  if (m_saveOnDestroy == 1) {
    StoreGenkaRitu(false);
    TakeCellEdit();
  }
  if (CVaro4Doc* doc = GetDocument()) doc->m_takeShown = nullptr;
  // The item list's dragged widths go to their file; only the table the list owns is used,
  // with the folder it was loaded from, nothing that may already be gone at program exit.
  if (m_pZaiList[2] && m_pZaiList[2]->m_widthTable) m_pZaiList[2]->m_widthTable->Save();
  CView::OnDestroy();
  // A window destroyed without a close request still saves; it cannot stay.
  if (m_saveOnDestroy == 1) {
    m_saveOnDestroy = 0;
    SaveAndLeave();
    if (HWND sound = ::FindWindow(nullptr, "KORVIN-SOUND")) MyPlaySoundQuit(sound);
  }
}

// ---- printing ---------------------------------------------------------------------------------
void CVaro4View::PrintCommand() {
  CVaro4Doc* doc = GetDocument();
  if (doc && doc->m_level != -1) {
    if (!StoreGenkaRitu() || (doc->SaveSheets(m_hWnd, doc->m_level) != 1 && Varo4StartParam.runMode == 1)) {
      PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
      return;   // a sheet that could not be saved is not printed from stale files
    }
  }
  PrintCopySet set;
  set.estimate = (Varo4StartParam.mituKind == 1 || Varo4StartParam.mituKind == 3) ? 1 : 0;
  const TaxBlockRec tax = doc ? doc->TaxBlock : TaxBlockRec{};
  auto prepare = [&](int index, const std::string& stem, const std::string* texts) {
    PrintCopy c;
    c.index = index;
    if (texts)
      for (int i = 0; i < 6; ++i) c.texts[i] = texts[i];
    if (PrepareSheetForPrint(m_hWnd, DataFolder(), stem, tax, &c)) {
      set.entries.push_back(c);
    } else {
      const std::string text = stem + " を印刷用にコピーできませんでした。";
      MessageBox(m_hWnd, text.c_str(), "エラー", MB_OK);
    }
  };
  if (Varo4StartParam.runMode == 2) {
    std::vector<prnfile::PrnEntry> list;
    const std::string path = std::string((const char*)GetWorkDrv()) + "prnfile.txt";
    if (!prnfile::ReadPrnFile(path, list)) {
      MessageBox(m_hWnd, "ファイルが見つかりませんでした。", "エラー", MB_OK);
      LeaveTo(32773);
      return;
    }
    // Each estimate of the list as its drawer holds it now, by the identity the list carries:
    // the list was written from the cabinet's table, and another program may since have
    // deleted an estimate and made a new one, alike, under its stem. Header and sheets come
    // from the one record found.
    const int kind = Varo4StartParam.mituKind;
    const std::string drawer = std::string((const char*)GetDataDrv(kind)) + Varo4StartParam.hikStem + ".hik";
    std::string gone, unknown, damaged;
    for (const prnfile::PrnEntry& e : list) {
      const std::string name = "「" + (e.texts[2].empty() || e.texts[2] == " " ? e.stem : e.texts[2]) + "」";
      cabinet::HandedHik handed;
      if (!cabinet::ReadHandedHikText(e.identity, &handed)) {
        (e.identity.empty() ? unknown : damaged) += name;
        continue;
      }
      const auto isListed = [&](const cabinet::HikRecord& r) { return cabinet::IsHandedHikRecord(r, e.stem, handed); };
      PrintCopy c;
      c.index = e.index;
      const int r = PrepareRecordSheetForPrint(m_hWnd, DataFolder(), drawer, e.stem, isListed, tax, &c);
      if (r == 1) {
        // The customer's texts as the record holds them now; a short list hands none over.
        for (int i = 0; i < 6; ++i) c.texts[i] = e.texts[i];
        const std::string customer[2] = {cabinet::FieldText(c.record.cust.name), cabinet::FieldText(c.record.cust.busho)};
        for (int i = 0; i < 2; ++i)
          if (!e.texts[i].empty() && e.texts[i] != prnfile::ListedText(customer[i])) c.texts[i] = customer[i];
        set.entries.push_back(c);
      } else if (r < 0) {
        gone += name;
      } else {
        const std::string text = e.stem + " を印刷用にコピーできませんでした。";
        MessageBox(m_hWnd, text.c_str(), "エラー", MB_OK);
      }
    }
    if (!gone.empty())
      MessageBox(m_hWnd, (gone + " は他で変更、移動または削除されています。印刷しません。").c_str(), "確認", MB_OK);
    if (!unknown.empty())
      MessageBox(m_hWnd, (unknown + " は印刷の一覧にどの見積かが書かれていないため、印刷しません。").c_str(), "確認", MB_OK);
    if (!damaged.empty())
      MessageBox(m_hWnd, (damaged + " は印刷の一覧のどの見積かを示す記述が壊れているため、印刷しません。").c_str(), "確認",
                 MB_OK);
  } else if (doc) {
    prepare(Varo4StartParam.hikIndex, (const char*)doc->m_fileName, nullptr);
  }
  if (!set.entries.empty()) RunPrintHook(this, &set);
  for (const PrintCopy& c : set.entries) RestoreSheetAfterPrint(c);
  if (Varo4StartParam.runMode == 2)
    LeaveTo(32773);
  else
    PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
}

// ---- the pastime program and the manuals ----------------------------------------------------
void CVaro4View::MyWinExecRekto() { MyWinExec("..\\rekto", "rekto"); }

void CVaro4View::OpenManual(UINT id) {
  static char cwd[4096];
  cwd[0] = 0;
  _getcwd(cwd, sizeof cwd);   // the whole folder: a manual's path is never cut
  const char* file = id == 32840 ? "dorvan.pdf" : Tanpyou() ? "varo5-2.pdf" : "varo4.pdf";
  const std::string path = std::string(cwd) + "\\" + file;
  // A missing manual is told before the desktop's opener is asked.
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES ||
      (INT_PTR)ShellExecute(m_hWnd, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL) <= 32)
    MessageBox(m_hWnd, "ファイルが見つかりませんでした。", "エラー", MB_OK);
  if (id == 32840) PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
}

// ---- the panel, insert and frame-toolbar buttons ------------------------------------------------
int CVaro4View::OnPanelButton(UINT id) {
  if (!IsCommandAllowed(id)) {
    if (id == IDC_ZAI_PANE || id == IDC_KEIHI_PANE) RestorePaneMarks();
    return 0;
  }
  switch (id) {
    case IDC_LAYOUT_TOGGLE: SwitchLayout(1); break;
    case IDC_KOUMOKU_SEL: OnKoumokuSel(); break;
    case IDC_ALL_KOUMOKU: OnAllKoumoku(); break;
    case IDC_TRADE: case IDC_MSTKIND: case IDC_GENKA: case IDC_BUKAKE: case IDC_GENKA1:
    case IDC_WARIKAKE:
      OnColumnButton(id);
      break;
    case IDC_KAISOU: RunEditSwitchDialog(this, 2); break;
    case IDC_KOUJI: RunEditSwitchDialog(this, 3); break;
    case IDC_ZAI_PANE:
    case IDC_KEIHI_PANE: {
      const int want = id == IDC_ZAI_PANE ? 1 : 2;
      TogglePanel(m_lowerPane == want ? 0 : (int)id);
      if (m_pZaiBtn) m_pZaiBtn->SetCheck(m_lowerPane == 1);
      if (m_pKeihiBtn) m_pKeihiBtn->SetCheck(m_lowerPane == 2);
      break;
    }
    case IDC_ROUMU: case IDC_SAGYOU: {
      RowChange step(GetDocument());
      OnRoumuButton(id == IDC_ROUMU ? 17 : 33);
      break;
    }
    case IDC_SEARCH: RunZaiSearchDialog(this); break;
    case IDR_ACCEL: RunItemDebugDialog(this); break;
    default: break;  // no button of the view has another id
  }
  return 0;
}

int CVaro4View::OnInsertButton(UINT id) {
  if (!IsCommandAllowed(id)) return 0;
  RowChange step(GetDocument());
  InsertKeihiRow((int)id);
  return 0;
}

int CVaro4View::OnFrameToolButton(UINT id) {
  if (m_busy == 1) {
    if (id != ID_EXTRA_COMMIT && id != ID_EXTRA_CANCEL) {
      ShowModeBusy();
      return 0;
    }
  } else if (!IsCommandAllowed(id)) {
    return 0;
  }
  switch (id) {
    case ID_EXTRA_MERGE: case ID_EXTRA_COMMIT: case ID_EXTRA_CANCEL: RunZaiMerge(this, id); break;
    case 20003: RunDigitizer(this); break;
    case 20004: StopDigitizer(); break;
    case 20005: ShowDigitizerMonitors(1); break;
    case 20006: ShowDigitizerMonitors(0); break;
  }
  return 0;
}
