// The entry actions: drawings, documents, drawing totals, drawings moved or copied.
#include "entryactions.h"

#include <functional>
#include <memory>
#include <vector>

#include "brandel3/brandel3.h"
#include "cadlink/cadlink.h"
#include "docwatch/docwatch.h"
#include "entrytotals.h"
#include "ferrow3/ferrow3.h"
#include "folderref/folderrefdlg.h"
#include "ledgerops.h"
#include "ledgerscreen.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "shuukeidlg.h"
#include "tanprecords.h"
#include "tirnel3/param.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "trazel3/trazel3.h"
#include "varo5ini.h"
#include "varo5state.h"
#include "varo5view.h"

namespace {
std::string CadFolder() {
  char buf[300] = {};
  GetVeskoIni(buf, 1);
  return buf;
}

std::string BaseOf(int i) {
  char buf[400] = {};
  return GetEntryBasePath(buf, i);
}

// The entry whose drawings a pending move or copy takes, as the screen showed it.
ShownEntry& DrawingSource() {
  static ShownEntry source;
  return source;
}

void CadLink(CLedgerScreenWnd* s, const std::string& base) {
  Varo5State& v = Varo5();
  const int i = v.currentEntry;
  const TanpEntryRecord e = EntryAt(i);
  const ShownEntry shown = ShownEntryAt(i);
  const std::string cad = CadFolder();
  ZumenRequest& req = TheTanpZumenRequest();
  req.base = base;
  req.title = FieldText(e.kenmei);
  req.text2 = FieldText(e.kouji);
  const std::string user = (const char*)GetCadcmdIni();
  // The view receives the drawing-files dialog's 1124 after a totals run.
  CVaro5View* view = TheVaro5View();
  const int r = RunCadDrawings(view ? view->m_hWnd : s->m_hWnd, cad.c_str(), req, Varo5Program().cadNo, user.c_str());
  // The dialog may have made, taken in or removed drawings, whatever it returns: the entry's
  // marks are read again.
  ++v.filesGeneration;
  s->RepaintEntry(i);
  switch (r) {
    case -3: MessageBox(s->m_hWnd, "図面ｼｽﾃﾑがﾏｯﾁしていません。", "図面編集", MB_OK); return;
    case -2: MessageBox(s->m_hWnd, "図面ｼｽﾃﾑがありません。", "図面編集", MB_OK); return;
    case 0:
      if (RunEntryDrawingTotals(s->m_hWnd, cad.c_str(), i) == 1) s->RepaintEntry(i);
      return;
    case 91: case 93:
      s->m_pickedLedger = v.currentLedger;
      s->m_pickedEntry = i;
      DrawingSource() = shown;
      s->m_mode = r == 91 ? 23 : 24;
      MyCursorSet(s->m_mode);
      s->RepaintEntry(i);
      return;
    default: return;
  }
}

// The marks of an entry's documents follow the files: a document the started program is
// to make is watched, and the screen is repainted when it appears.
// One watch, on the screen that is shown; it lives until the program ends, when the
// window layer it polls through is gone (so it is never destroyed at exit).
docwatch::CDocumentWatch& DocumentWatch(CLedgerScreenWnd* s) {
  static docwatch::CDocumentWatch* watch = nullptr;
  if (!watch || watch->Owner() != s->m_hWnd) {
    delete watch;
    watch = new docwatch::CDocumentWatch(s->m_hWnd);
  }
  return *watch;
}

std::function<void()> RepaintMarks(CLedgerScreenWnd* s) {
  const HWND screen = s->m_hWnd;
  return [screen] {
    ++Varo5().filesGeneration;
    if (IsWindow(screen)) InvalidateRect(screen, nullptr, FALSE);
  };
}

// Action 3: the word processor on the entry's document, its folder asked for once. A
// document not made yet is made by the word processor.
void WordDocument(CLedgerScreenWnd* s, const std::string& doc) {
  docwatch::OpenWordDocument(DocumentWatch(s), s->m_hWnd, doc, RepaintMarks(s), [s] {
    CFolderRefDlg dlg(s);
    dlg.m_strFolder = "\\";
    dlg.m_bImeOff = false;
    if (dlg.DoModal() != IDOK) return false;
    SetDocpathIni(dlg.m_strFolder.c_str());
    return true;
  });
}

}  // namespace

ZumenRequest& TheTanpZumenRequest() {
  static ZumenRequest request;
  return request;
}

int RunCadDrawings(HWND owner, const char* cadFolder, ZumenRequest& request, int cadNo, const char* userFolder) {
  CadSessionHooks hooks;
  hooks.choose = [&request](HWND o, const char* cad, const char*, const char*, const char*,
                            std::string paths[CAD_DRAWING_SLOTS]) {
    return ChooseZumenDrawings(kZumenLedger, request, o, cad, paths);
  };
  hooks.getMode = [] { return GetCadModeV5(); };
  hooks.setMode = [](int v) { SetCadModeV5(v); };
  return RunCadSession(owner, cadFolder, request.base.c_str(), request.title.c_str(), request.text2.c_str(), cadNo,
                       userFolder, hooks);
}

int ExecAndWait(const char* program, const char* params) { return RunCadProgram(program, params); }

int ZumenIdouFukusha(const std::string sources[ZUMEN_SLOTS], const char* targetBase, int code,
                     const std::function<bool(const std::function<void()>&)>& underHold) {
  CZumenMoveDlg dlg;
  dlg.m_underHold = underHold;
  dlg.m_operation = code == 91 ? 23 : 24;
  dlg.m_plainFailure = true;
  dlg.m_targetBase = targetBase ? targetBase : "";
  for (int i = 0; i < ZUMEN_SLOTS; ++i) dlg.m_sources[i] = sources[i];
  return dlg.DoModal() == IDOK ? 1 : 0;
}

void RunEntryAction(CLedgerScreenWnd* s, int action) {
  if (!s) return;
  const int i = Varo5().currentEntry;
  if (BaseOf(i).empty()) return;
  if (action != 1 && action != 2 && action != 3 && action != 12 && action != 13) return;
  int done = 1;
  if (action == 12 || action == 13) {
    // The entry shown, found again under the lock: another program may have put a new
    // entry under its stem since.
    done = RemoveEntryDocument(i, action == 12 ? ".WVZ" : ".DOC");
  } else {
    const std::string base = EntryBaseNow(i);
    if (base.empty()) done = -1;
    else if (action == 1) return CadLink(s, base);
    else if (action == 2) docwatch::OpenConditionsDocument(DocumentWatch(s), s->m_hWnd, base + ".WVZ", RepaintMarks(s));
    else WordDocument(s, base + ".DOC");
  }
  if (done < 0) {
    // Refused and said: the screen shows the files as they are now.
    s->RepaintEntries();
    return;
  }
  if (done == 0) {
    MessageBox(s->m_hWnd, "該当するﾌｧｲﾙはありません。", "確認", MB_OK);
    return;
  }
  ++Varo5().filesGeneration;
  s->RepaintEntry(i);
}

int RunEntryDrawingTotals(HWND owner, const char* cadFolder, int i) {
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  int trade = 1, selector = 0;
  int count = TakeDrawingTotals(cadFolder, recs.get(), &trade, &selector);
  if (count <= 0) {
    MessageBox(owner, "集計する材料はありません。", "集計", MB_OK);
    return 0;
  }
  if (count >= 150) {
    MessageBox(owner, "参照図面材料数が１５０を超えてしまいました。１５０以降を無視します。", "確認", MB_OK);
    count = 150;
  }
  CTanpShuukeiInsertDlg dlg(CWnd::FromHandle(owner));
  dlg.m_recs = recs.get();
  dlg.m_count = count;
  dlg.m_mode = 1;
  dlg.m_basis = 1;
  if (dlg.DoModal() != IDOK) return 0;
  return InsertTotalsIntoEntry(owner, i, dlg.m_mode, dlg.m_count, recs.get(), dlg.m_basis);
}

void ReceiveEntryDrawings(CLedgerScreenWnd* s, int i) {
  const int op = s->m_mode;
  if (BaseOf(i).empty()) return;
  // Both entries as the screen showed them, found again: the drawings never go into an
  // entry made since in the target's place, nor out of one made in the source's.
  const std::vector<ShownEntry> both = {DrawingSource(), ShownEntryAt(i)};
  std::string target;
  if (WithEntriesNow(both, [&](const std::vector<std::string>& bases) {
        target = bases[1];
        return 1;
      }) != 1) {
    s->EndMode();
    s->RepaintEntries();
    return;
  }
  // The files change under the lock, with both entries found again at OK.
  bool refused = false;
  const auto underHold = [&](const std::function<void()>& work) {
    refused = WithEntriesNow(both, [&](const std::vector<std::string>&) {
                work();
                return 1;
              }) != 1;
    return !refused;
  };
  if (ZumenIdouFukusha(TheTanpZumenRequest().paths, target.c_str(), op == 23 ? 91 : 93, underHold) != 1) {
    if (refused) {
      s->EndMode();
      s->RepaintEntries();
    }
    return;
  }
  Varo5State& v = Varo5();
  s->RepaintEntry(i);
  // The source is shown opened while the move or copy is pending, and a move took its
  // drawings: it is drawn again either way.
  if (s->m_pickedLedger == v.currentLedger) s->RepaintEntry(s->m_pickedEntry);
  ++v.filesGeneration;
  s->EndMode();
}
