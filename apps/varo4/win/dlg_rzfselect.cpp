// The drawing-file choice dialog of a CAD session.
#include "dlg_rzfselect.h"

#include "slotbutton.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "cadlink/cadlink.h"
#include "halvoapidb/qorvdb.h"
#include "ostrel3/rzffile.h"
#include "ostrel3/ostrel3.h"
#include "plat/gdi.h"
#include "plat/cursor.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_general.h"
#include "varo4res_cad.h"

namespace {
constexpr int kFirstSlot = 1003;
constexpr int kPreview = 1034;
constexpr int kPreviewW = 178, kPreviewH = 126;
// The position in this table is the size digit 0 to 6. The ids are not consecutive, so the buttons
// are set one by one.
const int kSizeRadios[7] = {8109, 8110, 8111, 8112, 1121, 1110, 1304};
const int kDisplayIds[] = {8105, 8106, 8107, 8108, 8109, 8110, 8111, 8112, 1121, 1110, 1304, 1000, 180, 181};

// A field may fill its whole width without a terminator, so the length is bounded by its size.
std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The preview frame: a plain window whose painting the dialog does.
class PreviewPane : public CWnd {
 public:
  explicit PreviewPane(CRzfSelectDlg* dlg) : dlg_(dlg) {}
  void OnPaint() override {
    // CPaintDC also validates the window; without it Windows would keep sending paint messages.
    CPaintDC dc(this);
    dlg_->PaintPreviewInto(dc.m_hDC);
  }
 private:
  CRzfSelectDlg* dlg_;
};
}  // namespace

void PaperCodeToSlot(int code, DrawingSlot* s) {
  // The low four bits are the size, 0x10 or 0x20 the series, and bit 15 the orientation. 0x8023
  // gives series 2, orientation 2 and sizeCode 4, which TemplateNameOf turns into "B縦3".
  const int low = code & 0x7FFF, d = low & 0xF;
  // These defaults stand for an unknown code. sizeCode is never left at 0, because ShowSlot takes
  // 0 as a slot without data.
  s->series = 1;
  s->orientation = 1;
  s->sizeCode = 1;
  if ((low & 0xFFF0) != 0x10 && (low & 0xFFF0) != 0x20) return;
  if (d > 5) return;   // the paper codes known are those of sizes 0-5
  s->series = (low & 0x20) ? 2 : 1;
  s->orientation = (code & 0x8000) ? 2 : 1;
  s->sizeCode = d + 1;
}

std::string TemplateNameOf(const DrawingSlot& s, const char* ext) {
  std::string name = s.series == 2 ? "B" : "A";
  name += s.orientation == 2 ? "縦" : "横";
  // sizeCode is one more than the digit in the name; a value outside 1 to 7 becomes digit 0.
  name += (char)('0' + (s.sizeCode >= 1 && s.sizeCode <= 7 ? s.sizeCode - 1 : 0));
  return name + "." + ext;
}

CRzfSelectDlg::CRzfSelectDlg() : CDialog(IDD_RZFSELECT, nullptr) {
  RegisterVaro4CadResources();
  for (int i = 0; i < 25; ++i) m_slots[i].buttonId = kFirstSlot + i;
  char ext[8] = {};
  m_ext = GetzelvoExt(ext, GetVeskoVerIni());
}

CRzfSelectDlg::~CRzfSelectDlg() = default;

// Slots count from 0 and file names from 1: slot 4 gives the stem followed by "-5." and the
// extension. m_stem must be set before the dialog opens, as OnInitDialog already looks for the
// files.
std::string CRzfSelectDlg::DrawingPath(int slot) const {
  char buf[16];
  snprintf(buf, sizeof buf, "-%d.", slot + 1);
  return m_stem + buf + m_ext;
}

BOOL CRzfSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_previewPath.clear();
  m_pane = std::make_unique<PreviewPane>(this);
  m_pane->SubclassDlgItem(kPreview, this);
  RECT r{};
  if (CWnd* f = GetDlgItem(kPreview)) {
    f->GetWindowRect(&r);
    // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect gives
    // screen ones.
    ScreenToClient(&r);
    f->SetWindowPos(nullptr, r.left, r.top, 176, 126, SWP_NOZORDER);
  }
  SetDlgItemText(1000, m_title.c_str());
  SetDlgItemText(181, m_remarks.c_str());
  // A bitmap already loaded is used again if the dialog is opened a second time.
  if (m_cancelBmp.m_hObject || m_cancelBmp.LoadBitmap(173))
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(IDCANCEL))) b->SetBitmap((HBITMAP)m_cancelBmp.m_hObject);
  auto enable = [this](int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  };
  // The trade buttons can be used only where the setting of their trade is not 0.
  enable(1062, GetShubetuIni("種別電気") != 0);
  for (int id : {1063, 1066, 1067}) enable(id, GetShubetuIni("種別水道") != 0);
  enable(1068, GetShubetuIni("種別設備") != 0);
  // These controls show the data of a drawing and are not for input.
  for (int id : kDisplayIds) enable(id, false);

  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  auto info = std::make_unique<QorvDbInfo>();
  for (int i = 0; i < 25; ++i) {
    const std::string path = DrawingPath(i);
    // A slot without a file keeps what it held, and the loop goes on to the next number, so gaps
    // between drawings are allowed.
    if (!plat::FileExists(path)) continue;
    QorvDbHandle h{};
    int status = 0;
    if (QorvLoadInfoOfZELVO(path.c_str(), &h, &status) == 1 && QorvGetDBInfo(info.get(), &h)) {
      DrawingSlot& s = m_slots[i];
      s.title = Text(info->text1[3], sizeof info->text1[3]);
      s.author = Text(info->text8[4], sizeof info->text8[4]);
      s.remarks = Text(info->text8[6], sizeof info->text8[6]);
      PaperCodeToSlot((uint16_t)info->paperCode, &s);
    }
    // Runs after a failed load too, where h still holds zeros unless the loader wrote to it.
    QorvDeleteDB(&h);
  }
  SetCursor(old);
  ShowSlot(-1);
  IMEopen(m_hWnd, 1);
  return TRUE;
}

void CRzfSelectDlg::ShowSlot(int slot) {
  if (slot < 0) {
    CheckRadioButton(8105, 8106, 8105);
    CheckRadioButton(8107, 8108, 8107);
    for (int id : kSizeRadios) CheckDlgButton(id, id == kSizeRadios[0] ? 1 : 0);
    for (int id : {1000, 180, 181}) SetDlgItemText(id, "");
    return;
  }
  const DrawingSlot& s = m_slots[slot];
  // A slot whose data was not read, or whose file is gone, leaves the controls as they are.
  if (!s.sizeCode || !plat::FileExists(DrawingPath(slot))) return;
  CheckRadioButton(8105, 8106, s.series == 2 ? 8106 : 8105);
  CheckRadioButton(8107, 8108, s.orientation == 2 ? 8108 : 8107);
  const int digit = s.sizeCode >= 1 && s.sizeCode <= 7 ? s.sizeCode - 1 : 0;
  for (int k = 0; k < 7; ++k) CheckDlgButton(kSizeRadios[k], k == digit ? 1 : 0);
  SetDlgItemText(1000, s.title.c_str());
  SetDlgItemText(180, s.author.c_str());
  SetDlgItemText(181, s.remarks.c_str());
}

// Toggles a slot. Without Ctrl the other slots are cleared, so at most one stays chosen; with Ctrl
// they keep their state. Each button that changes is invalidated, since OnDrawItem shows the
// state.
void CRzfSelectDlg::OnSlotButton(int slot, int ctrl) {
  if (slot < 0 || slot >= 25) return;
  DrawingSlot& s = m_slots[slot];
  s.chosen = !s.chosen;
  if (s.chosen && !plat::FileExists(DrawingPath(slot))) {
    s.chosen = 0;   // only existing drawings can be chosen
    if (CWnd* b = GetDlgItem(s.buttonId)) b->Invalidate();
    return;
  }
  if (CWnd* b = GetDlgItem(s.buttonId)) b->Invalidate();
  if (!ctrl) {
    for (int i = 0; i < 25; ++i) {
      if (i == slot || !m_slots[i].chosen) continue;
      m_slots[i].chosen = 0;
      if (CWnd* b = GetDlgItem(m_slots[i].buttonId)) b->Invalidate();
    }
  }
  // Shows the clicked drawing, or if it was just switched off the first one still chosen. With
  // slots 2 and 5 chosen, Ctrl and a click on 5 move the preview to 2; with none left, focus is -1
  // and ShowSlot resets the display.
  int focus = s.chosen ? slot : -1;
  for (int i = 0; focus < 0 && i < 25; ++i)
    if (m_slots[i].chosen) focus = i;
  m_previewPath = focus >= 0 ? DrawingPath(focus) : "";
  ShowSlot(focus);
  // The path must be set before this, because the repaint reads m_previewPath.
  if (CWnd* f = GetDlgItem(kPreview)) f->RedrawWindow();
}

void CRzfSelectDlg::PaintPreviewInto(HDC dc) {
  RECT r{0, 0, kPreviewW, kPreviewH};
  // The grey goes on first and is all that is seen while no drawing is selected.
  HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
  FillRect(dc, &r, grey);
  DeleteObject(grey);
  // The preview record keeps the height third and the width fourth.
  const RECT size{0, 0, kPreviewH, kPreviewW};
  if (!m_previewPath.empty()) RzfFilePreview(m_hWnd, dc, &size, m_previewPath.c_str());
}

void CRzfSelectDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  const int slot = id - kFirstSlot;
  if (slot < 0 || slot >= 25 || !dis) return CDialog::OnDrawItem(id, dis);
  HDC dc = dis->hDC;
  RECT r = dis->rcItem;
  // The file is looked up at each drawing of the button, so a drawing deleted meanwhile shows as
  // missing at the next repaint.
  DrawDrawingSlotButton(dc, r, slot, m_slots[slot].chosen != 0, plat::FileExists(DrawingPath(slot)));
}

// The index in m_paths stays the slot number, with empty strings for slots not chosen. A chosen
// path is entered even if its file is missing, but only existing files are counted.
int CRzfSelectDlg::SetChosenPaths() {
  int existing = 0;
  for (int i = 0; i < 25; ++i) {
    m_paths[i] = m_slots[i].chosen ? DrawingPath(i) : "";
    if (!m_paths[i].empty() && plat::FileExists(m_paths[i])) ++existing;
  }
  return existing;
}

void CRzfSelectDlg::OnOK() {
  for (int i = 0; i < 25; ++i) {
    DrawingSlot& s = m_slots[i];
    // OnSlotButton accepts only slots with a file, so there is work here when, for example, a
    // chosen file has since vanished. It is then made anew from the template of its paper.
    if (!s.chosen || plat::FileExists(DrawingPath(i))) continue;
    // A relative path, so the template folder is looked for under the current directory.
    const std::string tmpl = "template\\" + TemplateNameOf(s, m_ext.c_str());
    if (!CopyFile(tmpl.c_str(), DrawingPath(i).c_str(), FALSE)) {
      MessageBox(m_hWnd, tmpl.c_str(), "deb", MB_OK);
      s.chosen = 0;   // a drawing that could not be made is not handed on
      continue;
    }
    char text[300] = {};
    GetDlgItemText(1000, text, sizeof text);
    s.title = text;
    GetDlgItemText(180, text, sizeof text);
    s.author = text;
    GetDlgItemText(181, text, sizeof text);
    s.remarks = text;
    // The new file is still a bare copy of the template; this writes the title, author and remarks
    // from the edits into it.
    MyFQorvSetDBInfo(DrawingPath(i).c_str(), s.title.c_str(), s.author.c_str(), s.remarks.c_str());
  }
  // Tested after the loop, because a failed copy may have removed the last chosen slot. The dialog
  // then stays open.
  bool any = false;
  for (const DrawingSlot& s : m_slots) any = any || s.chosen;
  if (!any) {
    MessageBox(m_hWnd, "編集する図面ﾌｧｲﾙの指定がありません。", "確認", MB_OK);
    return;
  }
  SetChosenPaths();
  EndDialog(IDOK);
}

void CRzfSelectDlg::OnTradeButton(int code) {
  if (SetChosenPaths() == 0) {
    MessageBox(m_hWnd, "集計する図面ﾌｧｲﾙを選択して下さい。", "確認", MB_OK);
    return;
  }
  // The program is given one drawing, the existing one with the lowest slot number; m_paths still
  // holds all the chosen ones.
  std::string first;
  for (const std::string& p : m_paths)
    if (first.empty() && !p.empty() && plat::FileExists(p)) first = p;
  // Written before the program starts, so that the command is there when it runs.
  WriteCadCommand(m_cadFolder.c_str(), code);
  const std::string program = m_cadFolder + "main.exe";
  // The drawing stays one argument even with a blank in its path.
  const std::string param = first.find(' ') != std::string::npos ? plat::QuoteArgument(first) : first;
  RunCadProgram(program.c_str(), param.c_str());   // a failed start is not told
  DeleteFile(CadToAtrPath(m_cadFolder.c_str()).c_str());
  // SendMessage waits, so the owner has handled 1124 before the dialog ends. The result is
  // IDCANCEL even though the program was called: the caller gets IDOK only from OnOK.
  if (m_owner) ::SendMessage(m_owner, 1124, 0, 0);
  EndDialog(IDCANCEL);
}

BOOL CRzfSelectDlg::OnCommand(UINT id, UINT code) {
  // Ids 1003 to 1027 are slots 0 to 24. The trade buttons below lie outside that range and pass
  // their command code on.
  if (id >= (UINT)kFirstSlot && id < (UINT)kFirstSlot + 25) {
    OnSlotButton((int)id - kFirstSlot, IsCtrlKeyDown());
    return TRUE;
  }
  switch (id) {
    case 1062: OnTradeButton(3); return TRUE;
    case 1063: OnTradeButton(4); return TRUE;
    case 1066: OnTradeButton(5); return TRUE;
    case 1067: OnTradeButton(6); return TRUE;
    case 1068: OnTradeButton(7); return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}
