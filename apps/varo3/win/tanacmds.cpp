// The shelf screen's commands and what a click on a year, group or customer does while
// an operation is pending.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "adressprndlg.h"
#include "boxdraw.h"
#include "customerdlgs.h"
#include "daichouwnd.h"
#include "fdops.h"
#include "varo3view.h"
#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "cabinetgrpcopy.h"
#include "mitupreview.h"
#include "plat/app.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tanadlgs.h"
#include "tanaframe.h"
#include "tirnel3/calc.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings.h"
#include "varo3ids.h"
#include "varo3ini.h"
#include "yeardelete.h"
#include "varo3start.h"
#include "tirnel3/startup.h"
#include "wembly3/wembly3.h"

using cabinet::kGrpSlots;
using cabinet::kTanSlots;

namespace {

// A record field that is filled to its width has no terminator, so the length is bounded by n.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// Posted rather than sent, so the command is handled after the current handler has returned.
void PostFrameCommand(UINT command) {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_V3_COMMAND, command, 0);
}

// The group chosen on the shelf screen across a command that makes the group table the
// group file's: Find puts the choice where the file holds that group now (same number and
// name), true when it moved to another slot; a group that went leaves the slot as it was.
class GroupChoice {
 public:
  // Copies the group by value, so this object must be made before the command that replaces the
  // table. A slot out of range, such as -1, leaves the copy zeroed.
  explicit GroupChoice(int slot) : slot_(slot) {
    if (slot >= 0 && slot < kGrpSlots) shown_ = Cabinet().grp.rec[slot];
  }
  // Call it after the table was replaced. False covers both a group that stayed and one that is
  // gone; ClickGroup relies on true meaning that the customers must be loaded for a new slot.
  bool Find() const {
    CabinetState& s = Cabinet();
    const int at = FindGrpRecord(s.grp, shown_);
    if (at < 0 || at == slot_) return false;
    s.grpSlot = at;
    if (s.yearIndex >= 0) s.lastGroup[s.yearIndex] = at;
    return true;
  }

 private:
  int slot_;
  cabinet::GrpRecord shown_{};
};

}  // namespace

// A pending operation with a text refuses every other command.
bool CTanaFrame::Busy() {
  // A pending number without a text does not count as busy, so such a command still reaches Arm,
  // which beeps.
  const char* text = PendingText(m_pending);
  if (!text) return false;
  MessageBox(m_hWnd, text, "確認", MB_OK);
  return true;
}

// An operation starts only from the idle state -1; otherwise the pending one is kept. Saving (14)
// and restoring (15) also set m_armed, which the click handlers test before they touch the disk.
void CTanaFrame::Arm(int op) {
  if (m_pending == -1) {
    m_pending = op;
    if (op == 14 || op == 15) m_armed = 1;
  } else {
    MessageBeepDefault();
  }
  SetOpCursor();
}

// m_pending is cleared before the posted cancel can arrive, so that cancel finds nothing left to
// undo.
void CTanaFrame::EndOperation() {
  m_pending = -1;
  PostFrameCommand(ID_TANA_CANCEL);
  SetOpCursor();
  // The operation may have changed the drawer the list beside the shelf shows.
  if (m_pane) m_pane->Refresh();
}

BOOL CTanaFrame::OnCommand(UINT id, UINT code) {
  if (id == ID_TANA_TITLE) {
    SetTitleAndMenu();
    return TRUE;
  }
  // Cancelling comes before the Busy test; behind it, a pending operation would refuse the very
  // command that ends it.
  if (id == ID_TANA_CANCEL || id == ID_TANA2_CANCEL) {
    OnCancel(id == ID_TANA_CANCEL);
    return TRUE;
  }
  // This first switch only sorts out the shelf's own commands. Others go to the base class without
  // the Busy test, so a pending operation does not block them.
  switch (id) {
    case ID_TANA_NEW: case ID_TANA2_NEW: case ID_TANA_YEARCOPY: case ID_TANA2_YEARCOPY:
    case ID_TANA_CHG: case ID_TANA2_CHG: case ID_TANA_DEL: case ID_TANA2_DEL:
    case ID_TANA_MOVE: case ID_TANA2_MOVE: case ID_TANA_COPY: case ID_TANA_FIND:
    case ID_TANA_SAVE: case ID_TANA2_SAVE: case ID_TANA_RESTORE: case ID_TANA2_RESTORE:
    case ID_TANA_ADDRPRN: case ID_TANA_START: case ID_TANA2_START:
      break;
    default:
      return CWnd::OnCommand(id, code);
  }
  if (Busy()) return TRUE;
  switch (id) {
    case ID_TANA_NEW: OnCreateGroup(true); break;
    case ID_TANA2_NEW: OnCreateGroup(false); break;
    case ID_TANA_YEARCOPY: case ID_TANA2_YEARCOPY: OnYearCopy(); break;
    case ID_TANA_CHG: case ID_TANA2_CHG: Arm(7); break;
    case ID_TANA_DEL: case ID_TANA2_DEL: Arm(1); break;
    case ID_TANA_MOVE: case ID_TANA2_MOVE: Arm(4); break;
    case ID_TANA_COPY: Arm(2); break;
    case ID_TANA_FIND: OnFind(); break;
    case ID_TANA_SAVE: case ID_TANA2_SAVE: Arm(14); break;
    case ID_TANA_RESTORE: case ID_TANA2_RESTORE: Arm(15); break;
    case ID_TANA_ADDRPRN: {
      char cwd[1024] = {};
      // The working directory is put back after the dialog because relative paths, such as the one
      // in OnBackToStart, resolve against it.
      _getcwd(cwd, sizeof cwd);
      CAdressPrnDlg dlg(1, this);
      dlg.DoModal();
      _chdir(cwd);
      PostFrameCommand(ID_TANA_CANCEL);
      break;
    }
    case ID_TANA_START: case ID_TANA2_START: OnBackToStart(); break;
    default: break;
  }
  return TRUE;
}

void CTanaFrame::OnCancel(bool estimateSide) {
  if (!estimateSide) {
    m_pending = -1;
    SetOpCursor();
    return;
  }
  // The ledger's pending command goes with it.
  if (auto* view = dynamic_cast<CVaro3View*>(GetParent()))
    if (view->m_daichou) view->m_daichou->m_pending = -1;
  const CabinetState& s = Cabinet();
  // Must be worked out before m_pending is reset. In states 3 and 5 a source is already picked,
  // and level 1 means it is a customer; it needs repainting only if its year and group are the
  // ones on screen.
  const bool customerSource = (m_pending == 3 || m_pending == 5) && m_source.level == 1 &&
                              m_source.year == s.yearIndex && m_source.grp == s.grpSlot;
  m_pending = -1;
  if (customerSource) RepaintCustomer(m_source.tan);
  SetOpCursor();
}

void CTanaFrame::OnCreateGroup(bool estimateSide) {
  CabinetState& s = Cabinet();
  if (estimateSide && s.yearIndex == -1) {
    MessageBox(m_hWnd, "年代が指定されていません", "", MB_OK);
    return;
  }
  if (m_pending != -1) {
    MessageBeepDefault();
  } else if (s.yearIndex >= 0) {
    // Looks for a free slot just to refuse before the dialog opens. The slot finally used is the
    // one NewGrpRecord returns, which may differ.
    int slot = -1;
    for (int i = 0; i < kGrpSlots; ++i)
      if (s.grp.rec[i].flag == 0) { slot = i; break; }
    if (slot < 0) {
      ShowResStringError(m_hWnd, IDS_NOMOREGROUP);
    } else {
      CTanaNewDlg dlg(this);
      if (dlg.DoModal() == IDOK) {
        // The group goes into the group file as it is now, which the table then shows.
        const GroupChoice kept(s.grpSlot);
        // A negative result means no group was made. The earlier choice is then looked up again,
        // since its slot may have changed with the table, and the customers are loaded for
        // whichever slot results.
        const int made = NewGrpRecord(s.yearIndex, std::string((const char*)dlg.m_name));
        if (made >= 0) {
          s.grpSlot = made;
          s.lastGroup[s.yearIndex] = made;
        } else {
          kept.Find();
        }
        LoadTanTable(s.yearIndex, s.grpSlot);
        RepaintGroups();
        UpdateCustomers();
      }
    }
  }
  PostFrameCommand(ID_TANA_CANCEL);
}

void CTanaFrame::OnYearCopy() {
  CabinetState& s = Cabinet();
  if (s.yearIndex == -1) return;
  CYearCopyDlg dlg(this);
  // The dialog works in calendar years and the cabinet in indexes from 1997, so index 5 is 2002.
  // Both fields start at the current year, and confirming them unchanged ends in the message about
  // equal years.
  dlg.m_target = dlg.m_source = 1997 + s.yearIndex;
  if (dlg.DoModal() != IDOK) return;
  if (dlg.m_target == dlg.m_source) {
    MessageBox(m_hWnd, "複写元と複写先が同じです。", "確認", MB_OK);
    return;
  }
  // Keeps both indexes within 0 to 99, that is 1997 to 2096, before they reach CopyGrpYear.
  if (dlg.m_target < 1997 || dlg.m_target > 1997 + 99 || dlg.m_source < 1997 || dlg.m_source > 1997 + 99) {
    MessageBox(m_hWnd, "全てを複写することはできませんでした。", "", MB_OK);
    return;
  }
  int result;
  {
    // The inner block ends the wait cursor before a message box can open.
    CWaitCursor wait;
    result = CopyGrpYear(dlg.m_target - 1997, dlg.m_source - 1997);
  }
  if (result == 0) MessageBox(m_hWnd, "全てを複写することはできませんでした。", "", MB_OK);
  // Reloaded whatever the result was, but only if the target is the year on screen; copying into
  // another year leaves the shown table as it is.
  if (dlg.m_target - 1997 == s.yearIndex) {
    LoadGrpTable(s.yearIndex);
    RepaintGroups();
  }
}

void CTanaFrame::OnBackToStart() {
  OmbrikLog("END", "NOTHING");
  MyWinExec("..\\start 1", "start 1");
  Varo3Program().quitSound = 0;
  // Closing is posted, so this handler finishes before the main window starts to shut down.
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

// ---- clicks ------------------------------------------------------------------------------------

// A save or restore is done: the tables may have grown, so they are read again.
void CTanaFrame::AfterDiskOperation() {
  // Groups are read before customers, as the customer table belongs to a group slot. With no group
  // chosen (-1) the customer table is not reloaded.
  CabinetState& s = Cabinet();
  LoadGrpTable(s.yearIndex);
  if (s.grpSlot >= 0) LoadTanTable(s.yearIndex, s.grpSlot);
  RepaintYears();
  RepaintGroups();
  UpdateCustomers();
  EndOperation();
}

// Whether the shelf of a group holds a customer (only such a group is saved).
bool CTanaFrame::ShelfHasCustomer(int y, int g) {
  const int no = GetGrpNo(y, g);
  if (no <= 0) return false;
  char stem[16];
  MakeTanName(stem, y, no, 0);
  const std::string path = TanFilePathOfStem(stem);
  for (int k = 0; k < kTanSlots; ++k) {
    cabinet::TanRecord rec{};
    if (cabinet::ReadTanSlot(path.c_str(), k, &rec) == cabinet::kRead && rec.flag == 1) return true;
  }
  return false;
}

// The work is done on Cabinet().yearIndex and not on the argument, so the clicked year must
// already be the current one.
void CTanaFrame::ClickYear(int) {
  switch (m_pending) {
    case 1:
      // DeleteYear gives no result, so the operation ends even when the user answers no.
      DeleteYear();
      EndOperation();
      break;
    case 14: {
      bool anyGroup = false;
      for (const auto& g : Cabinet().grp.rec) anyGroup = anyGroup || g.flag == 1;
      if (!anyGroup) {
        MessageBox(m_hWnd, "ﾃﾞｰﾀはありません。", "確認", MB_OK);   // the save stays armed
        break;
      }
      // With m_armed at 0 the disk is left alone, yet the tables are still reloaded and the
      // operation ends.
      if (m_armed) FdSaveYear(this, Cabinet().yearIndex);
      AfterDiskOperation();
      break;
    }
    case 15:
      if (m_armed) FdRestoreYear(this, Cabinet().yearIndex);
      AfterDiskOperation();
      break;
    default:
      break;
  }
}

void CTanaFrame::DeleteYear() {
  CabinetState& s = Cabinet();
  if (MessageBox(m_hWnd, "この年度の全ての見積/請求書を削除します。", "確認", MB_YESNO) != IDYES) return;
  // The second question has No as its default button, so pressing Enter twice does not delete the
  // year.
  if (MessageBox(m_hWnd, "本当によろしいですか。", "年削除", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  if (!DeleteYearFiles(s.yearIndex)) return;
  LoadGrpTable(s.yearIndex);
  LoadTanTable(s.yearIndex, s.grpSlot);
  RepaintGroups();
  UpdateCustomers();
}

void CTanaFrame::ClickGroup(int row) {
  CabinetState& s = Cabinet();
  // Turns the screen row into a table slot: with the list scrolled to 10, row 3 is slot 13.
  const int g = TheShelfScroll().firstGroup + row;
  if (g < 0 || g >= kGrpSlots) return;
  const bool used = s.grp.rec[g].flag == 1;
  switch (m_pending) {
    // An unused slot or a cancelled dialog leaves the deletion pending for another click, whereas
    // No at the final question ends it.
    case 1: {
      if (!used) { ShowResStringError(m_hWnd, IDS_NOGROUP); break; }
      CTanaDelDlg dlg(this);
      dlg.m_name = Field(s.grp.rec[g].name, sizeof s.grp.rec[g].name).c_str();
      if (dlg.DoModal() != IDOK) break;
      if (MessageBox(m_hWnd, "本当によろしいですか。", "ｸﾞﾙｰﾌﾟ削除", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) ==
          IDYES) {
        CWaitCursor wait;
        // Done or refused, the table is the group file's now.
        const GroupChoice kept(s.grpSlot);
        DeleteGrpRecord(s.yearIndex, g);
        kept.Find();
        LoadTanTable(s.yearIndex, s.grpSlot);
        RepaintGroups();
        UpdateCustomers();
      }
      EndOperation();
      break;
    }
    case 7: {
      if (!used) { ShowResStringError(m_hWnd, IDS_NOGROUP); break; }
      CTanaNameDlg dlg(this);
      dlg.m_name = Field(s.grp.rec[g].name, sizeof s.grp.rec[g].name).c_str();
      if (dlg.DoModal() == IDOK) {
        const GroupChoice kept(s.grpSlot);
        RenameGrpRecord(s.yearIndex, g, std::string((const char*)dlg.m_name));
        // The customers are reloaded only if the chosen group moved to another slot; a rename that
        // leaves it in place just repaints the groups. Cancelling the dialog keeps the operation
        // pending.
        if (kept.Find()) {
          LoadTanTable(s.yearIndex, s.grpSlot);
          UpdateCustomers();
        }
        RepaintGroups();
        EndOperation();
      }
      break;
    }
    case 2: case 4:
      if (!used) { ShowResStringError(m_hWnd, IDS_NOCUSTOMER); break; }
      // The first click records the source, with level 2 for a group and 1 for a customer, and
      // moves on to the target step: copy goes from 2 to 3, move from 4 to 5.
      m_source.level = 2;
      m_source.year = s.yearIndex;
      m_source.grp = g;
      m_source.tan = -1;
      m_pending = m_pending == 2 ? 3 : 5;
      RepaintGroupRow(row);
      break;
    case 3: case 5:
      // A customer picked as the source cannot be dropped on a group, so the click is ignored and
      // the operation waits for a customer slot.
      if (m_source.level != 2) break;
      if (used) {
        MessageBox(m_hWnd, "ｸﾞﾙｰﾌﾟの登録されている所への移動はできません。", "確認", MB_OK);
        break;
      }
      if (m_source.year != s.yearIndex) {
        MessageBox(m_hWnd, "違う年度への移動はできません。", "確認", MB_OK);
        break;
      }
      if (m_pending == 3) {
        CWaitCursor wait;
        CopyGrpInYear(m_source.year, m_source.grp, s.yearIndex, g);
        LoadGrpTable(s.yearIndex);
        LoadTanTable(s.yearIndex, s.grpSlot);
      } else {
        char stem[16];
        MakeGrpName(stem, s.yearIndex, 0);
        // MoveGrpRecord takes the target slot before the source, the reverse of CopyGrpInYear
        // above.
        MoveGrpRecord(stem, g, m_source.grp);
        LoadGrpTable(s.yearIndex);
        LoadTanTable(s.yearIndex, s.grpSlot);
      }
      RepaintGroups();
      UpdateCustomers();
      EndOperation();
      break;
    case 14:
      if (!used || !ShelfHasCustomer(s.yearIndex, g)) {
        MessageBox(m_hWnd, "ﾃﾞｰﾀはありません。", "確認", MB_OK);   // the save stays armed
        break;
      }
      if (m_armed) FdSaveGrp(this, s.yearIndex, g);
      AfterDiskOperation();
      break;
    case 15:
      // No test for a used slot here, unlike saving: a group may be restored into an empty one.
      if (m_armed) FdRestoreGrp(this, s.yearIndex, g);
      AfterDiskOperation();
      break;
    default:
      break;
  }
  SetOpCursor();
}

void CTanaFrame::ClickTan(int k) {
  CabinetState& s = Cabinet();
  if (k < 0 || k >= kTanSlots) return;
  // The range test comes first because grpSlot is -1 when no group is chosen, and that must not
  // index the table.
  const bool grpUsed = s.grpSlot >= 0 && s.grpSlot < kGrpSlots && s.grp.rec[s.grpSlot].flag == 1;
  // A reference into the shared table, so its contents change when the customers are reloaded.
  // used is taken now and keeps the state at the time of the click.
  cabinet::TanRecord& rec = s.tan.rec[k];
  const bool used = rec.flag == 1;
  switch (m_pending) {
    case 1: {
      if (!used) { ShowResStringError(m_hWnd, IDS_NOCUSTOMER); break; }
      CTorihikiDelDlg dlg(this);
      dlg.m_name = Field(rec.name, sizeof rec.name).c_str();
      dlg.m_busho = Field(rec.busho, sizeof rec.busho).c_str();
      dlg.m_yubin = Field(rec.yubin, sizeof rec.yubin).c_str();
      dlg.m_address = (Field(rec.ken, sizeof rec.ken) + Field(rec.shi, sizeof rec.shi) +
                       Field(rec.chou, sizeof rec.chou) + Field(rec.banchi, sizeof rec.banchi) +
                       Field(rec.apart, sizeof rec.apart)).c_str();
      dlg.m_tel = Field(rec.tel, sizeof rec.tel).c_str();
      dlg.m_fax = Field(rec.fax, sizeof rec.fax).c_str();
      // Drawer kinds 1 and 2 are the same numbers that ClearHikDrawer gets below for results 1 and
      // 2; result 3 removes the customer itself.
      dlg.m_hasMitu = HasHikRecords(s.yearIndex, s.grpSlot, k, 1);
      dlg.m_hasSeik = HasHikRecords(s.yearIndex, s.grpSlot, k, 2);
      if (dlg.DoModal() != IDOK) break;
      {
        CWaitCursor wait;
        if (dlg.m_result == 1) ClearHikDrawer(s.yearIndex, s.grpSlot, k, 1);
        else if (dlg.m_result == 2) ClearHikDrawer(s.yearIndex, s.grpSlot, k, 2);
        else if (dlg.m_result == 3) DeleteTanRecord(s.yearIndex, s.grpSlot, k);
      }
      // Done or refused, the shelf table is the file's now.
      UpdateCustomers();
      // The pane beside the shelf may still show the drawer that was just emptied, so its request
      // and its remembered contents are dropped before it is cleared.
      if (m_pane) {
        m_pane->Request(-1, "");
        m_pane->ForgetShown();
        m_pane->SendMessage(WM_V3_PANECLEAR, 0, 0);
      }
      EndOperation();
      break;
    }
    case 2: case 4:
      if (!used) { ShowResStringError(m_hWnd, IDS_NOCUSTOMER); break; }
      m_source.level = 1;
      m_source.year = s.yearIndex;
      m_source.grp = s.grpSlot;
      m_source.tan = k;
      // Group and customer are copied by value, because the user may turn to another year or group
      // before the target click and the tables then hold other records.
      m_source.chosen = ChosenCustomer{s.grp.rec[s.grpSlot], rec};
      m_pending = m_pending == 2 ? 3 : 5;
      RepaintCustomer(k);
      break;
    case 3: case 5: {
      // Unlike groups, a customer may go to another year or group, so the source is addressed by
      // all three numbers in m_source.
      if (m_source.level != 1) break;
      if (!grpUsed) { ShowResStringError(m_hWnd, IDS_NOGROUP); break; }
      if (used) break;  // a used slot is no target: the operation stays
      {
        CWaitCursor wait;
        if (m_pending == 3)
          CopyTanRecord(m_source.year, m_source.grp, m_source.tan, s.yearIndex, s.grpSlot, k, &m_source.chosen);
        else
          MoveTanRecord(m_source.year, m_source.grp, m_source.tan, s.yearIndex, s.grpSlot, k, &m_source.chosen);
      }
      // Forgets the source, so that these slot numbers cannot be taken for a picked customer
      // later.
      m_source.year = m_source.grp = m_source.tan = -1;
      LoadTanTable(s.yearIndex, s.grpSlot);
      UpdateCustomers();
      EndOperation();
      break;
    }
    case 7:
      if (!used) { ShowResStringError(m_hWnd, IDS_NOCUSTOMER); break; }
      // ChangeTan does not report a cancel, so the operation ends either way.
      m_tans[k].ChangeTan();
      RepaintCustomer(k);
      EndOperation();
      break;
    case 8: case 9: {
      if (!grpUsed) { ShowResStringError(m_hWnd, IDS_NOGROUP); break; }
      if (!used) { ShowResStringError(m_hWnd, IDS_NOESTIMATE); break; }
      const bool copy = m_pending == 9;
      // Declining here keeps the move or copy pending, and another customer can be clicked.
      if (!m_tans[k].ConfirmTarget(copy ? m_copyConfirm : m_moveConfirm, copy)) break;
      const EstimateSource& e = TheEstimateSource();
      {
        CWaitCursor wait;
        if (copy) {
          int opt = 0;
          GetMituCopyOption(&opt);
          // The target comes first and the source second, in contrast to CopyTanRecord and
          // MoveTanRecord.
          CopyHikRecord(s.yearIndex, s.grpSlot, k, e.yearIndex, e.grpSlot, e.tanSlot, e.hikSlot, opt, &e.chosen);
        } else {
          MoveHikRecord(s.yearIndex, s.grpSlot, k, e.yearIndex, e.grpSlot, e.tanSlot, e.hikSlot, &e.chosen);
        }
      }
      LoadTanTable(s.yearIndex, s.grpSlot);
      UpdateCustomers();
      EndOperation();
      break;
    }
    case 14:
      if (!used) { ShowResStringError(m_hWnd, IDS_NOCUSTOMER); break; }
      if (m_armed) FdSaveTan(this, s.yearIndex, s.grpSlot, k);
      AfterDiskOperation();
      break;
    case 15:
      // Restoring needs an existing group but not a customer in the slot, so an empty place can be
      // filled.
      if (!grpUsed) {
        MessageBox(m_hWnd, "この棚に復元できません。", "確認", MB_OK);
        break;
      }
      if (m_armed) FdRestoreTan(this, s.yearIndex, s.grpSlot, k);
      AfterDiskOperation();
      break;
    case 23: case 24:
      // The target customer of a drawing move or copy: its ledger, the operation pending.
      if (s.grpSlot != -1 && !grpUsed) {
        ShowResStringError(m_hWnd, IDS_NOESTIMATE);
      } else if (s.grpSlot == -1 || !used) {
        MessageBox(m_hWnd, "グループが指定されていません", "ｴﾗｰ", MB_OK);
      } else {
        s.tanSlot = k;
        if (m_openLedger) m_openLedger(k);
      }
      break;
    default:
      // With no operation pending, a click on an empty place creates a customer and one on a used
      // place opens its ledger; both need a group in use.
      if (s.grpSlot == -1) {
        MessageBox(m_hWnd, "棚が指定されていません", "確認", MB_OK);
      } else if (!grpUsed) {
        ShowResStringError(m_hWnd, IDS_NOESTIMATE);
      } else if (!used) {
        m_tans[k].CreateTan();
      } else {
        MyPlaySound(Varo3Program().soundHelper, 3);
        // The last group, year and customer are written before the ledger opens.
        WriteLastGroupV3(s.grpSlot);
        WriteLastYearV3(s.yearIndex);
        WriteLastTanV3(k);
        s.tanSlot = k;
        if (m_openLedger) m_openLedger(k);
      }
      m_pending = -1;
      break;
  }
  SetOpCursor();
}

// ---- customer windows: new, change, confirmation ---------------------------------------------

namespace {

// The dialog's fields into the customer record: the five address fields cut to their
// widths (a full field keeps no terminator), the other texts terminated within theirs.
void StoreCustomer(cabinet::TanRecord& rec, const CustomerFields& f, int bukake1, int bukake2) {
  cabinet::PutField(rec.ken, std::string((const char*)f.ken));
  cabinet::PutField(rec.shi, std::string((const char*)f.shi));
  cabinet::PutField(rec.chou, std::string((const char*)f.chou));
  cabinet::PutField(rec.banchi, std::string((const char*)f.banchi));
  cabinet::PutField(rec.apart, std::string((const char*)f.apart));
  cabinet::PutText(rec.fax, std::string((const char*)f.fax));
  cabinet::PutText(rec.tel, std::string((const char*)f.tel));
  // Both values are stored in 16 bits, so anything above 65535 would wrap: 65536 becomes 0. The
  // flag, reflect and copyOption fields are left to the callers.
  rec.bukake1 = (uint16_t)bukake1;
  rec.bukake2 = (uint16_t)bukake2;
  cabinet::PutText(rec.yubin, std::string((const char*)f.yubin));
  cabinet::PutText(rec.name, std::string((const char*)f.name));
  cabinet::PutText(rec.busho, std::string((const char*)f.busho));
}

}  // namespace

void CTanWnd::CreateTan() {
  CTorihikiNewDlg dlg(frame);
  dlg.m_reflect = 1;
  // Cancelling returns before the table entry is touched; after this point the entry is edited in
  // place and then saved.
  if (dlg.DoModal() != IDOK) return;
  CabinetState& s = Cabinet();
  cabinet::TanRecord& rec = s.tan.rec[slot];
  StoreCustomer(rec, dlg.m_f, dlg.m_bukake1, dlg.m_bukake2);
  rec.reflect = (uint8_t)dlg.m_reflect;
  int opt = 0;
  GetMituCopyOption(&opt);
  rec.copyOption = (uint8_t)opt;
  // The shelf is taken anew from its file: another cabinet may have made customers, or
  // this one (then told so) was refused.
  SaveTanRecord(s.yearIndex, s.grpSlot, slot);
  frame->UpdateCustomers();
}

void CTanWnd::ChangeTan() {
  CabinetState& s = Cabinet();
  cabinet::TanRecord& rec = s.tan.rec[slot];
  CTorihikiChgDlg dlg(frame);
  dlg.m_f.ken = Field(rec.ken, sizeof rec.ken).c_str();
  dlg.m_f.shi = Field(rec.shi, sizeof rec.shi).c_str();
  dlg.m_f.chou = Field(rec.chou, sizeof rec.chou).c_str();
  dlg.m_f.banchi = Field(rec.banchi, sizeof rec.banchi).c_str();
  dlg.m_f.apart = Field(rec.apart, sizeof rec.apart).c_str();
  dlg.m_f.fax = Field(rec.fax, sizeof rec.fax).c_str();
  dlg.m_f.tel = Field(rec.tel, sizeof rec.tel).c_str();
  dlg.m_f.yubin = Field(rec.yubin, sizeof rec.yubin).c_str();
  dlg.m_f.name = Field(rec.name, sizeof rec.name).c_str();
  dlg.m_f.busho = Field(rec.busho, sizeof rec.busho).c_str();
  dlg.m_bukake1 = rec.bukake1;
  dlg.m_bukake2 = rec.bukake2;
  dlg.m_reflect = rec.reflect;
  dlg.m_stem = Field(rec.hikStem, sizeof rec.hikStem);
  if (dlg.DoModal() != IDOK) return;
  // rec is the table entry itself, so the state before the edit must be copied before
  // StoreCustomer overwrites it. SaveTanRecord gets this copy along with the new contents.
  const cabinet::TanRecord shown = rec;
  StoreCustomer(rec, dlg.m_f, dlg.m_bukake1, dlg.m_bukake2);
  rec.flag = 1;
  rec.reflect = (uint8_t)dlg.m_reflect;
  if (SaveTanRecord(s.yearIndex, s.grpSlot, slot, &shown) != 1) {
    frame->UpdateCustomers();  // refused (and said why): the shelf as it is now
    return;
  }
  // The notice comes only after a successful save, and only if the dialog reports a change and
  // reflect is 1.
  if (rec.reflect == 1 && dlg.m_changed)
    MessageBox(frame->m_hWnd,
               "変更内容は見積/請求書に反映されません。\n反映させる場合,見積/請求一覧でSHFTｷｰ+変更で設定することができます。",
               "確認", MB_OK);
}

// Asks only when the switch is exactly 1; with other values the target is accepted at once and the
// customer's copy option stays as it is.
bool CTanWnd::ConfirmTarget(int confirmSwitch, bool withCustomer) {
  if (confirmSwitch != 1) return true;
  CEditKakuninDlg dlg(frame);
  dlg.m_caption = "編集対象の確認";
  dlg.m_no = frame->m_srcTexts[0].c_str();
  dlg.m_kouji = frame->m_srcTexts[1].c_str();
  dlg.m_kenmei = frame->m_srcTexts[2].c_str();
  dlg.m_customer = frame->m_srcTexts[3].c_str();
  dlg.m_busho = frame->m_srcTexts[4].c_str();
  int opt = 0;
  if (withCustomer) GetMituCopyOption(&opt);
  // The value -1 tells the dialog that there is no copy option to show, which is the case for a
  // move.
  dlg.m_countUp = withCustomer ? opt : -1;
  if (dlg.DoModal() != IDOK) return false;
  if (withCustomer) {
    cabinet::TanRecord& rec = Cabinet().tan.rec[slot];
    // Compared in the stored 8 bit width, so an unchanged option causes no write to the file.
    if (rec.copyOption != (uint8_t)dlg.m_countUp) {
      const cabinet::TanRecord shown = rec;
      rec.copyOption = (uint8_t)dlg.m_countUp;
      SaveTanRecord(Cabinet().yearIndex, Cabinet().grpSlot, slot, &shown);
    }
  }
  return true;
}
