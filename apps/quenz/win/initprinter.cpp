// The page ﾌﾟﾘﾝﾀ of the sheet 動作環境: the ten registered printers with their margin
// compensation and standard flag, and a test page on a slot; and the dialog 用紙サイズ.
#include <cstring>

#include "initsheet.h"
#include "lumbra3/lumbra3.h"
#include "plat/controls.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "tirnel3/settings_print.h"

namespace {

// The four radio groups (portrait X, Y, landscape X, Y): the slot's code of each.
int* CodeOf(InitSettingsValues& v, int group, int slot) {
  // The default branch serves group 3 but would also take -1, so callers must have ruled out a
  // failed GroupOfRadio.
  switch (group) {
    case 0: return &v.tateX[slot];
    case 1: return &v.tateY[slot];
    case 2: return &v.yokoX[slot];
    default: return &v.yokoY[slot];
  }
}
// Each group has three consecutive ids from its first one, in the order that CodeOf expects:
// 101..103, 1023..1025, 104..106 and 1026..1028.
constexpr int kGroupFirst[4] = {101, 1023, 104, 1026};

// Gives the group and, through code, the button's number from 1 to 3: id 1024 is group 1, code 2.
// For any other control it returns -1 and leaves code alone.
int GroupOfRadio(UINT id, int* code) {
  for (int g = 0; g < 4; ++g)
    if ((int)id >= kGroupFirst[g] && (int)id < kGroupFirst[g] + 3) {
      *code = (int)id - kGroupFirst[g] + 1;
      return g;
    }
  return -1;
}

// The literal text "(null)" in a name counts as empty, just like no text.
bool EmptySlot(const std::string& name) { return name.empty() || name == "(null)"; }

// The cross with an arrow head at the top that shows where the page's centre lands with
// the slot's compensation.
void DrawTestPattern(HDC dc, int ox, int oy) {
  // These sizes cover the whole sheet in device pixels, including the margins the printer cannot
  // reach, while drawing coordinates start at the printable area. The centre therefore lands off
  // by the physical offset unless ox and oy correct it.
  const int w = GetDeviceCaps(dc, PHYSICALWIDTH), h = GetDeviceCaps(dc, PHYSICALHEIGHT);
  // Each arm is a quarter of the sheet long, and the arrow head reaches a third of an arm to
  // either side.
  const int cx = w / 2, cy = h / 2, qx = w / 4, qy = h / 4;
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, cx - qx + ox, cy + oy, nullptr);
  LineTo(dc, cx + qx + ox, cy + oy);
  MoveToEx(dc, cx + ox, cy - qy + oy, nullptr);
  LineTo(dc, cx + ox, cy + qy + oy);
  MoveToEx(dc, cx + ox, cy - qy + oy, nullptr);
  LineTo(dc, cx - qx / 3 + ox, cy - qy + qy / 3 + oy);
  MoveToEx(dc, cx + ox, cy - qy + oy, nullptr);
  LineTo(dc, cx + qx / 3 + ox, cy - qy + qy / 3 + oy);
  // The old pen goes back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Code 2 shifts by the offset, code 3 shifts back by it, and other codes do nothing. With a sheet
// width of 4960 and an offset of 100, the uncorrected centre 2480 lies 2580 from the paper's edge;
// code 3 brings it to 2480, code 2 moves it to 2680.
int Compensation(int code, int physicalOffset) {
  return code == 2 ? physicalOffset : code == 3 ? -physicalOffset : 0;
}

}  // namespace

CInitPage7::CInitPage7() : CInitPageBase(IDD_INIT_PRINTER) {}

BOOL CInitPage7::OnInitDialog() {
  CInitPageBase::OnInitDialog();
  auto* installed = static_cast<CListBox*>(GetDlgItem(1175));
  for (const plat::PrinterInfo& p : plat::Printers()) installed->AddString(p.device.c_str());
  FillRegistered();
  return TRUE;
}

void CInitPage7::FillRegistered() {
  // Each entry keeps its slot: a settings file with an empty slot between two printers
  // still edits the slot the user chose.
  auto* registered = static_cast<CListBox*>(GetDlgItem(1002));
  // Emptying the list also drops its selection, so after a refill Selected returns -1 until the
  // user chooses again.
  registered->ResetContent();
  for (int slot = 0; slot < INIT_PRINTER_SLOTS; ++slot)
    if (!EmptySlot(V().prnName[slot])) registered->SetItemData(registered->AddString(V().prnName[slot].c_str()), (uintptr_t)slot);
}

// Returns the slot and not the row. If only the slots 0 and 2 are filled, the second row gives 2.
int CInitPage7::Selected() const {
  auto* registered = static_cast<CListBox*>(GetDlgItem(1002));
  const int i = registered->GetCurSel();
  return i < 0 ? -1 : (int)registered->GetItemData(i);
}

void CInitPage7::ShowSlot(int slot) {
  InitSettingsValues& v = V();
  SetDlgItemText(1095, v.prnName[slot].c_str());
  for (int g = 0; g < 4; ++g) {
    const int code = *CodeOf(v, g, slot);
    // Codes 2 and 3 check the second and third button; 0, 1 and anything else check the first.
    // Showing a slot does not rewrite its code.
    CheckRadioButton(kGroupFirst[g], kGroupFirst[g] + 2, kGroupFirst[g] + (code == 2 || code == 3 ? code - 1 : 0));
  }
  CheckDlgButton(1179, v.stdPrn[slot] != 0);
}

BOOL CInitPage7::OnCommand(UINT id, UINT code) {
  if (id == 1175 && code == LBN_SELCHANGE) {
    auto* list = static_cast<CListBox*>(GetDlgItem(1175));
    CString name;
    // Shows the name of the installed printer without registering it; that is left to OnAdd.
    if (list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), name);
    SetDlgItemText(1095, name.c_str());
    return TRUE;
  }
  if (id == 1002 && code == LBN_SELCHANGE) {
    if (Selected() >= 0) ShowSlot(Selected());
    return TRUE;
  }
  if (code == BN_CLICKED) {
    int value = 0;
    // Here the call only tells whether the id is one of the twelve radios. OnRadio works out group
    // and code again.
    if (GroupOfRadio(id, &value) >= 0) {
      OnRadio(id);
      return TRUE;
    }
    switch (id) {
      case 1179: OnStandard(); return TRUE;
      case 1176: OnAdd(); return TRUE;
      case 1178: OnDelete(); return TRUE;
      // 1 tests the portrait compensation and 2 the landscape one.
      case 1068: OnTest(1); return TRUE;
      case 1069: OnTest(2); return TRUE;
      default: break;
    }
  }
  return CInitPageBase::OnCommand(id, code);
}

void CInitPage7::OnRadio(UINT id) {
  const int slot = Selected();
  // With no registered printer chosen there is no slot to write to, so the click changes only the
  // screen.
  if (slot < 0) return;
  int value = 0;
  const int group = GroupOfRadio(id, &value);
  *CodeOf(V(), group, slot) = value;
}

void CInitPage7::OnStandard() {
  const int slot = Selected();
  const bool checked = IsDlgButtonChecked(1179) != 0;
  if (slot < 0) {
    if (checked) MessageBox(m_hWnd, "標準にするﾌﾟﾘﾝﾀを指定して下さい。", "確認", MB_OK);
    return;
  }
  InitSettingsValues& v = V();
  if (checked) {
    // The other flags are cleared first so that ticking a printer leaves exactly one standard.
    // Unticking it may leave none.
    for (int& flag : v.stdPrn) flag = 0;
    v.stdPrn[slot] = 1;
  } else {
    v.stdPrn[slot] = 0;
  }
}

void CInitPage7::OnAdd() {
  auto* registered = static_cast<CListBox*>(GetDlgItem(1002));
  auto* installed = static_cast<CListBox*>(GetDlgItem(1175));
  // Each filled slot has one row, so a count below the limit means the loop further down will find
  // a free slot.
  if (registered->GetCount() >= INIT_PRINTER_SLOTS) {
    MessageBox(m_hWnd, "これ以上できません。", "確認", MB_OK);
    return;
  }
  if (installed->GetCurSel() < 0) {
    MessageBox(m_hWnd, "追加するﾌﾟﾘﾝﾀを指定して下さい。", "確認", MB_OK);
    return;
  }
  CString name;
  installed->GetText(installed->GetCurSel(), name);
  // The first free slot: the one after the last printer when the slots have no gap.
  for (std::string& slot : V().prnName)
    if (EmptySlot(slot)) {
      slot = name.c_str();
      // Without this the name would go into each free slot.
      break;
    }
  FillRegistered();
}

void CInitPage7::OnDelete() {
  const int i = Selected();
  if (i < 0) {
    MessageBox(m_hWnd, "削除するﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞｰを指定して下さい。", "確認", MB_OK);
    return;
  }
  InitSettingsValues& v = V();
  // Later slots move down by one, with name, codes and flag together, because the arrays are tied
  // only by their index. Deleting slot 2 turns slot 3 into slot 2, so the last slot has to be
  // emptied afterwards.
  for (int s = i; s + 1 < INIT_PRINTER_SLOTS; ++s) {
    v.prnName[s] = v.prnName[s + 1];
    v.tateX[s] = v.tateX[s + 1];
    v.tateY[s] = v.tateY[s + 1];
    v.yokoX[s] = v.yokoX[s + 1];
    v.yokoY[s] = v.yokoY[s + 1];
    v.stdPrn[s] = v.stdPrn[s + 1];
  }
  v.prnName[INIT_PRINTER_SLOTS - 1].clear();
  FillRegistered();
}

void CInitPage7::OnTest(int orientation) {
  const int slot = Selected();
  if (slot < 0) {
    MessageBox(m_hWnd, "ﾃｽﾄするﾌﾟﾘﾝﾀを指定して下さい。", "確認", MB_OK);
    return;
  }
  CPaperSizeDlg paper(this);
  // Cancelling here leaves before anything is stored or printed.
  if (paper.DoModal() != IDOK) return;
  InitSettingsValues& v = V();
  // The tested slot's printer is stored at once: the other programs print on it as tested.
  SetPrnDrvIni(slot + 1, PrinterDrvText(v.prnName[slot]).c_str());
  m_nTestOrientation = orientation;
  m_nTestPaper = paper.m_nPaper;
  char printer[100] = {};
  // The stored slots are numbered from 1, hence slot + 1. The text is read back from the settings
  // so that the test runs on what was actually stored.
  GetPrnDrvIni(slot + 1, printer, 0);
  HGLOBAL block = nullptr;
  // The memory block belongs to this method from here on: it is freed in the failure branch if one
  // was given, and otherwise at the end.
  if (GetPrintDev(&block, printer) != 1) {
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません。", "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONERROR);
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません", nullptr, MB_OK);
    if (block) GlobalFree(block);
    return;
  }
  // Orientation and paper must be in the block before the device context is made from it, or the
  // test page would not use them.
  SetPrnDevOrientation(block, m_nTestOrientation);
  SetPrnDevPaper(block, m_nTestPaper);
  std::memset(printer, 0, sizeof printer);
  GetPrnDrvIni(slot + 1, printer, 0);
  HDC dc = MakePrnDC(block, printer);
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = "テスト印刷";
  // Nothing more is sent after the job could not start.
  if (!dc || StartDoc(dc, &info) <= 0) {
    MessageBox(m_hWnd, "StartDoc ERR", nullptr, MB_OK);
  } else {
    if (StartPage(dc) <= 0) MessageBox(m_hWnd, "StartPage ERR", nullptr, MB_OK);
    const bool portrait = m_nTestOrientation == 1;
    // The compensation comes from the sheet's current values, so a code just clicked is tested
    // before the sheet is saved.
    const int ox = Compensation(portrait ? v.tateX[slot] : v.yokoX[slot], GetDeviceCaps(dc, PHYSICALOFFSETX));
    const int oy = Compensation(portrait ? v.tateY[slot] : v.yokoY[slot], GetDeviceCaps(dc, PHYSICALOFFSETY));
    DrawTestPattern(dc, ox, oy);
    if (EndPage(dc) <= 0) MessageBox(m_hWnd, "EndPage ERR", nullptr, MB_OK);
    if (EndDoc(dc) <= 0) MessageBox(m_hWnd, "EndDoc ERR", nullptr, MB_OK);
  }
  // The branch for a failed start ends here too, possibly without a device context, hence the
  // test.
  if (dc) DeleteDC(dc);
  GlobalFree(block);
}

// ---- 用紙サイズ ------------------------------------------------------------------------------

CPaperSizeDlg::CPaperSizeDlg(CWnd* parent) : CDialog(IDD_PAPER_SIZE, parent) { RegisterInitDialogs(); }

BOOL CPaperSizeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(278, 280, 278);
  return TRUE;
}

void CPaperSizeDlg::OnOK() {
  // OnTest reads this member after IDOK and passes it on as the paper. On cancel it returns
  // earlier and does not look at it.
  m_nPaper = IsDlgButtonChecked(278) ? 9 : 13;
  EndDialog(IDOK);
}
