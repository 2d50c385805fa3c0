// The ledger screen's commands: the menus, the toolbar, the pop-up menu, the push buttons
// and the open-kind radio buttons; batch printing through varo4.
#include <string>

#include "adressprndlg.h"
#include "boxdraw.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "daichouwnd.h"
#include "koujilistdlg.h"
#include "ledgerops.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tanaframe.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"
#include "varo3ids.h"
#include "varo3start.h"
#include "varo3view.h"
#include "wembly3/wembly3.h"

namespace {

// OnCommand compares each id with this table before its switch, and a match goes to SetRadio.
const UINT kRadios[6] = {IDC_DAI_OPEN_MITU, IDC_DAI_OPEN_CAD, IDC_DAI_OPEN_WVZ,
                         IDC_DAI_OPEN_DOC,  IDC_DAI_DEL_WVZ,  IDC_DAI_DEL_DOC};
const char kKind3Refusal[] = "見積書を請求書にするではこのﾒﾆｭは使えません。";

// Null when the parent is not a CVaro3View, so callers test the result before using it.
CVaro3View* ViewOf(CWnd* ledger) { return dynamic_cast<CVaro3View*>(ledger->GetParent()); }

// Posts and does not send: the running handler finishes before the frame acts, which matters for
// WM_CLOSE.
void PostToFrame(CWnd* ledger, UINT msg, WPARAM w, LPARAM l) {
  if (CWnd* top = ledger->GetTopLevelParent()) ::PostMessage(top->m_hWnd, msg, w, l);
}

double RootFreeSpace() {
  double bytes = 0;
  int percent = 0;
  FreeSize("\\", &bytes, &percent);
  return bytes;
}

// The range test must come first, because tanSlot indexes the record table and can lie outside it
// when no customer is selected.
bool CustomerUsed() {
  const CabinetState& s = Cabinet();
  return s.tanSlot >= 0 && s.tanSlot < cabinet::kTanSlots && s.tan.rec[s.tanSlot].flag != 0;
}

}  // namespace

// Returns a reference to the stored function pointer, so the probe can be replaced by assignment.
// Reading the free space therefore takes two calls: one for the pointer, one for the value.
double (*&LedgerFreeSpaceProbe())() {
  static double (*probe)() = RootFreeSpace;
  return probe;
}

void CDaichouWnd::Release() { PostToFrame(this, WM_V3_COMMAND, ID_DAI_CANCEL, 1); }

// Returns 1 after telling the user that a pending operation blocks the command, and 0 when it may
// go on. The two cancel commands always pass, or a pending operation could not be cancelled.
// Callers that pass -1 match neither of them and so get no exemption.
int CDaichouWnd::BusyText(int command) {
  if (command == ID_DAI_CANCEL || command == ID_DAI2_CANCEL) return 0;
  const char* text = LedgerBusyText(m_pending);
  if (!text) return 0;
  MessageBox(m_hWnd, text, "確認", MB_OK);
  return 1;
}

// Handles the ID_DAI commands that OnCommand hands over. The tests run in a fixed order: screen
// kind 3 refuses everything but find, then a pending operation blocks all but cancel, and only
// then is the shift state read.
BOOL CDaichouWnd::FirstSetCommand(UINT id) {
  CabinetState& s = Cabinet();
  CVaro3View* view = ViewOf(this);
  CTanaFrame* tana = view ? view->m_tana.get() : nullptr;
  if (s.screenKind == 3 && id != ID_DAI_FIND) {
    MessageBox(m_hWnd, kKind3Refusal, "確認", MB_OK);
    Release();
    return TRUE;
  }
  if (BusyText((int)id)) return TRUE;
  const bool shift = LedgerShiftProbe()();
  // Arming only records the operation in m_pending and updates the cursor; nothing is changed yet.
  // Without a customer in use the command is released. The numbers must match those that OnCommand
  // arms for the ID_DAI2 commands, such as 7 for change and 4 for move.
  auto armChecked = [&](int value) {
    if (!CustomerUsed()) { Release(); return; }
    m_pending = value;
    UpdateCursor();
  };
  switch (id) {
    case ID_DAI_CHG:
      if (!CustomerUsed()) { Release(); return TRUE; }
      // Without shift the command is armed. With shift, and after a yes, the shelf's customer goes
      // to the records of the whole drawer at once.
      if (!shift) { armChecked(7); return TRUE; }
      if (MessageBox(m_hWnd, "全ての見積/請求書の取引先を棚の取引先に設定します。", "確認", MB_YESNO) == IDYES) {
        const auto customer = CustomerOfTan(s.tan.rec[s.tanSlot]);
        ChangeOpenDrawer([&](cabinet::HikBlock& d) {
          GiveCustomerToRecords(d, customer);
          return true;
        });
        RedrawAllPanes();
      }
      Release();
      return TRUE;
    case ID_DAI_DEL: armChecked(1); return TRUE;
    case ID_DAI_MOVE:
      if (!CustomerUsed()) { Release(); return TRUE; }
      if (!shift) { armChecked(4); return TRUE; }
      if (tana) {
        // With shift held the command moves nothing; it switches the confirmation flag kept in the
        // shelf frame.
        tana->m_moveConfirm = tana->m_moveConfirm ? 0 : 1;
        MessageBox(m_hWnd, tana->m_moveConfirm ? "移動時確認します。" : "移動時確認しません。", "確認", MB_OK);
      }
      Release();
      return TRUE;
    case ID_DAI_INMOVE: armChecked(8); return TRUE;
    case ID_DAI_COPY:
      if (!CustomerUsed()) { Release(); return TRUE; }
      if (!shift) {
        // Exactly 1024000 free bytes already brings the message, since the difference is then 0.
        // The message does not stop the copy from being armed.
        if (LedgerFreeSpaceProbe()() - 1024000.0 <= 0) MessageBox(m_hWnd, "ディスク容量が足りません。", nullptr, MB_OK);
        armChecked(2);
        return TRUE;
      }
      if (tana) {
        tana->m_copyConfirm = tana->m_copyConfirm ? 0 : 1;
        MessageBox(m_hWnd, tana->m_copyConfirm ? "複写時確認します。" : "複写時確認しません。", "確認", MB_OK);
      }
      Release();
      return TRUE;
    case ID_DAI_CANCEL:
      // 23 and 24 are set by RunCad for drawings waiting to be moved or copied, and
      // ReceiveDrawings clears them once the files are done. Cancel leaves them standing.
      if (m_pending != 23 && m_pending != 24) m_pending = -1;
      Release();
      RedrawAllPanes();
      UpdateCursor();
      return TRUE;
    case ID_DAI_FIND:
      if (CustomerUsed()) RunFind();
      Release();
      return TRUE;
    case ID_DAI_SORT:
      if (CustomerUsed()) RunSort();
      Release();
      return TRUE;
    case ID_DAI_PRINT: {
      char cwd[1024] = {};
      _getcwd(cwd, sizeof cwd);
      if (CustomerUsed()) {
        CAdressPrnDlg dlg(2, this);
        dlg.DoModal();
      }
      // Puts back the working directory saved before the dialog, since relative paths resolve
      // against it.
      _chdir(cwd);
      PostToFrame(this, 1027, 32778, 1);
      Release();
      return TRUE;
    }
    case ID_DAI_256:
      ShowKoujiList();
      Release();
      return TRUE;
    case ID_DAI_TANA: {
      m_book = m_book == 1 ? 0 : 1;
      LayoutPanes();
      LayoutTabs();
      RECT r;
      GetClientRect(&r);
      const TabLayout t = LayoutTabsOf(m_cx, m_cy);
      // Only the strip beside the panes needs repainting. Its top is the 250/1580 line that the
      // pane and tab layouts also start from: a height of 790 gives 125.
      RECT area{r.left, m_cy * 250 / 1580, r.left + t.bookWidth, r.bottom};
      InvalidateRect(&area, TRUE);
      m_pending = -1;
      UpdateCursor();
      return TRUE;
    }
    default:
      m_pending = -1;
      UpdateCursor();
      return TRUE;
  }
}

void CDaichouWnd::ShowKoujiList() {
  const CabinetState& s = Cabinet();
  CKoujiListPrnDlg dlg(this);
  // The name is filled in only for a valid slot; otherwise the dialog opens with its own default.
  if (s.tanSlot >= 0 && s.tanSlot < cabinet::kTanSlots) dlg.m_CustomerName = cabinet::FieldText(s.tan.rec[s.tanSlot].name);
  dlg.DoModal();
}

BOOL CDaichouWnd::OnCommand(UINT id, UINT code) {
  CabinetState& s = Cabinet();
  CVaro3View* view = ViewOf(this);
  for (UINT r : kRadios)
    if (r == id) {
      if (BusyText(-1)) return TRUE;
      SetRadio(id);
      return TRUE;
    }
  auto backToLauncher = [&]() {
    OmbrikLog("END", "NOTHING");
    MyWinExec("..\\start 1", "start 1");
    Varo3Program().quitSound = 0;
    PostToFrame(this, WM_CLOSE, 0, 0);
  };
  // Unlike armChecked, this neither asks for a customer in use nor calls Release.
  auto arm = [&](int value) {
    if (BusyText((int)id)) return;
    m_pending = value;
    UpdateCursor();
  };
  switch (id) {
    case ID_DAI_CHG: case ID_DAI_DEL: case ID_DAI_MOVE: case ID_DAI_INMOVE: case ID_DAI_COPY:
    case ID_DAI_CANCEL: case ID_DAI_FIND: case ID_DAI_SORT: case ID_DAI_PRINT: case ID_DAI_256:
    case ID_DAI_TANA:
      return FirstSetCommand(id);
    case ID_DAI_START:
      if (s.screenKind == 3) {
        MessageBox(m_hWnd, kKind3Refusal, "確認", MB_OK);
        Release();
        return TRUE;
      }
      if (BusyText((int)id)) return TRUE;
      backToLauncher();
      return TRUE;
    case ID_DAI2_CHG: arm(7); return TRUE;
    case ID_DAI2_DEL: arm(1); return TRUE;
    case ID_DAI2_MOVE: arm(4); return TRUE;
    case ID_DAI_INMOVE2: arm(8); return TRUE;
    case ID_DAI2_COPY: arm(2); return TRUE;
    // Same effect on m_pending as ID_DAI_CANCEL, but without Release.
    case ID_DAI2_CANCEL:
      if (m_pending != 23 && m_pending != 24) m_pending = -1;
      RedrawAllPanes();
      UpdateCursor();
      return TRUE;
    case ID_DAI2_256:
      if (!BusyText((int)id)) ShowKoujiList();
      return TRUE;
    case ID_DAI2_START:
      if (!BusyText((int)id)) backToLauncher();
      return TRUE;
    case ID_DAI_CUSTOMER:
      if (s.screenKind == 3) {
        MessageBox(m_hWnd, kKind3Refusal, "確認", MB_OK);
        return TRUE;
      }
      if (BusyText((int)id)) return TRUE;
      if (view) {
        view->ShowShelfScreen();
        if (view->m_tana) view->m_tana->m_pending = -1;
      }
      return TRUE;
    case ID_DAI_END:
      if (!BusyText((int)id)) backToLauncher();
      return TRUE;
    case IDC_DAI_NEW:
      if (BusyText(-1)) return TRUE;
      // The same button does different work by screen kind: 1 and 2 create an estimate, 3 and 4 go
      // back to 2 and 1, 8 and 9 print the chosen estimates.
      switch (s.screenKind) {
        case 1: case 2:
          NewMituCreate();
          RedrawAllPanes();
          break;
        case 3: case 4:
          // The window stays hidden while the kind changes, and Reopen follows to bring the ledger
          // up under the new kind.
          ShowWindow(SW_HIDE);
          s.screenKind = s.screenKind == 3 ? 2 : 1;
          ShowWindow(SW_SHOW);
          Reopen();
          break;
        case 8: case 9:
          BatchPrint();
          break;
        default:
          break;
      }
      return TRUE;
    case IDC_DAI_FROMOTHER:
      if (BusyText(-1)) return TRUE;
      ShowWindow(SW_HIDE);
      // Pairs with IDC_DAI_NEW, which reverses it: 1 becomes 4 and returns to 1, 2 becomes 3 and
      // returns to 2.
      s.screenKind = s.screenKind == 1 ? 4 : 3;
      ShowWindow(SW_SHOW);
      Reopen();
      return TRUE;
    default:
      return CWnd::OnCommand(id, code);
  }
}

void CDaichouWnd::BatchPrint() {
  CabinetState& s = Cabinet();
  int first = -1, count = 0;
  // A choice mark counts only while its record is in use, so marks on empty slots are ignored.
  for (int i = 0; i < cabinet::kHikSlots; ++i)
    if (m_printChoice[i] == 1 && s.hik.rec[i].flag != 0) {
      if (first < 0) first = i;
      ++count;
    }
  if (count == 0) {
    MessageBox(m_hWnd, "印刷項目を選択して下さい。", "確認", MB_OK);
    return;
  }
  // param.txt names an estimate of the drawer; without a selected one, the first chosen.
  if (s.hikSlot < 0 || s.hikSlot >= cabinet::kHikSlots || s.hik.rec[s.hikSlot].flag == 0) s.hikSlot = first;
  WriteVaro4Param();
  const std::string path = std::string(GetWorkDrv().c_str()) + "prnfile.txt";
  // Both files must be in place before varo4 starts. If this one fails, the method returns with
  // the ledger still open.
  if (WriteLedgerPrnFile(path, s.hik, m_printChoice) < 0) {
    MessageBox(m_hWnd, "prnfile.txtが作成できません。", "確認", MB_OK);
    return;
  }
  Varo3Program().quitSound = 0;
  // The close is only posted, so varo4 is still started below before the frame handles it.
  PostToFrame(this, WM_CLOSE, 0, 0);
  MyWinExec("..\\varo4", "varo4");
}
