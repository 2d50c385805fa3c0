// The drawing-file dialog of an estimate or ledger entry.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "cadlink/cadlink.h"
#include "halvoapidb/qorvdb.h"
#include "ostrel3/rzffile.h"
#include "ostrel3/ostrel3.h"
#include "plat/cursor.h"
#include "plat/files.h"
#include "slotbutton.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_general.h"
#include "cadlinkres.h"
#include "zumendlg.h"

namespace {
// PaintPreview clears this area in pixels and passes it to the drawing-file library. OnInitDialog
// makes the control itself 176 by 126, so the rightmost part of the fill is clipped.
constexpr int kPreviewW = 178, kPreviewH = 126;
// The radios and texts of a form that the shown slot enables.
std::vector<int> PaperIds(const ZumenForm& f) {
  // The seven size radios have consecutive ids from size0. ShowNone walks the same list and tells
  // the three texts from the radios by their ids, so a new text added here needs a case there as
  // well.
  std::vector<int> ids{f.a, f.b, f.yoko, f.tate};
  for (int k = 0; k < 7; ++k) ids.push_back(f.size0 + k);
  ids.insert(ids.end(), {f.title, IDC_ZF_AUTHOR, IDC_ZF_REMARKS});
  return ids;
}

// A header text may fill its array without a closing zero, so the search for the end stops at the
// array size.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// ZumenPath asks for the extension on each call, while m_ext holds the value taken once in the
// constructor.
std::string Ext() {
  char ext[8] = {};
  return GetzelvoExt(ext, GetVeskoVerIni());
}

// Takes over the painting of the preview control and passes it to the dialog, which knows the path
// to show. The dialog owns the pane through m_pane, so the plain back pointer lasts as long as the
// pane does.
class PreviewPane : public CWnd {
 public:
  explicit PreviewPane(CZumenFileDlg* dlg) : dlg_(dlg) {}
  void OnPaint() override {
    CPaintDC dc(this);
    dlg_->PaintPreview(dc.m_hDC);
  }
 private:
  CZumenFileDlg* dlg_;
};

// Keeps the current folder across a file dialog.
struct CurrentFolderKeeper {
  char saved[300] = {};
  CurrentFolderKeeper() { GetCurrentDirectory(sizeof saved, saved); }
  // ZumenTemplatePath is relative to the current folder, so a folder changed by a file dialog
  // would make OnOK miss the templates. As a destructor this also runs on the early return after a
  // cancelled choice.
  ~CurrentFolderKeeper() { SetCurrentDirectory(saved); }
};

// A single bar parts the description from the pattern and a double bar ends the list. The
// comparison is case-sensitive, and anything but "tcf" gets the rzf filter.
std::string Filter(const std::string& ext) {
  return (ext == "tcf" ? "図面ﾌｧｲﾙ (*.tcf)|*.tcf||" : "図面ﾌｧｲﾙ (*.rzf)|*.rzf||");
}
}  // namespace

// Slots count from 1 here, while m_slots and m_paths count from 0, so callers pass i + 1. Base "X"
// and slot 3 with the extension "rzf" give "X-3.rzf".
std::string ZumenPath(const std::string& base, int slot) {
  char buf[16];
  snprintf(buf, sizeof buf, "-%d.", slot);
  return base + buf + Ext();
}

// Turns the paper code of a drawing header into a small number: A landscape starts at 1, A
// portrait at 8, B landscape at 15 and B portrait at 22. ReadSlots relies on these starts being
// seven apart. For example 0x8012 gives 0x8012 - 0x8010 + 8 = 10. An unknown code gives 0.
int ZumenPaperCode(int v) {
  // Drops the upper bits, so that a 16-bit code that was sign-extended still matches the 0x80xx
  // ranges.
  v &= 0xFFFF;
  if (v >= 16 && v <= 21) return v - 15;
  if (v >= 0x8010 && v <= 0x8015) return v - 0x8010 + 8;
  if (v >= 32 && v <= 37) return v - 32 + 15;
  if (v >= 0x8020 && v <= 0x8025) return v - 0x8020 + 22;
  return 0;
}

// The size counts from 1 but the file name carries a digit from 0: series 2, orientation 2, size 3
// and "rzf" give ".\template\B縦2.rzf". A size outside 1 to 7 falls back to digit 0, and a series
// or orientation other than 2 means A or 横.
std::string ZumenTemplatePath(int series, int orientation, int size, const char* ext) {
  std::string name = ".\\template\\";
  name += series == 2 ? "B" : "A";
  name += orientation == 2 ? "縦" : "横";
  name += (char)('0' + (size >= 1 && size <= 7 ? size - 1 : 0));
  return name + "." + ext;
}

// Slot numbers may have gaps, so every slot is looked up instead of stopping at the first missing
// file. A null base counts as an empty one.
int CountZumenFiles(const char* base) {
  int n = 0;
  for (int i = 1; i <= ZUMEN_SLOTS; ++i) n += plat::FileExists(ZumenPath(base ? base : "", i)) ? 1 : 0;
  return n;
}

// OnImport calls this for strict forms before it replaces a slot. Only a return value of 1 from
// the loader counts as success.
bool ZumenHeaderLoads(const std::string& path) {
  QorvDbHandle h{};
  int status = 1;
  const bool ok = QorvLoadInfoOfZELVO(path.c_str(), &h, &status) == 1;
  // The handle is released after a failed load too, which is why it starts zeroed.
  QorvDeleteDB(&h);
  return ok;
}

CZumenFileDlg::CZumenFileDlg(const ZumenForm& form) : CDialog(form.templateId, nullptr), m_form(form) {
  m_ext = Ext();
}

CZumenFileDlg::~CZumenFileDlg() = default;

INT_PTR CZumenFileDlg::DoModal() {
  // Stays in scope for the whole modal loop, so the form's template is at hand when CDialog
  // creates the window.
  ScopedCadlinkForm templates(ZumenTemplates(m_form));
  return CDialog::DoModal();
}

BOOL CZumenFileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_previewPath.clear();
  // -1 means that no slot takes the paper radios; OnCommand drops their clicks until OnSlotButton
  // picks a slot.
  m_newSlot = -1;
  // 0 stands for a plain editing choice. OnMoveCopy sets 91 to 94, which ChooseZumenDrawings reads
  // after the dialog has closed.
  m_result = 0;
  m_pane = std::make_unique<PreviewPane>(this);
  m_pane->SubclassDlgItem(IDC_ZF_PREVIEW, this);
  if (CWnd* f = GetDlgItem(IDC_ZF_PREVIEW)) {
    RECT r{};
    f->GetWindowRect(&r);
    // SetWindowPos wants a child's position in client coordinates of its parent, but GetWindowRect
    // gives screen ones. Only the corner is kept; the size is fixed in pixels, whatever the dialog
    // font makes of the template's units.
    ScreenToClient(&r);
    f->SetWindowPos(nullptr, r.left, r.top, 176, 126, SWP_NOZORDER);
  }
  SetDlgItemText(m_form.title, m_title.c_str());
  SetDlgItemText(IDC_ZF_REMARKS, m_text2.c_str());
  auto enable = [this](int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  };
  // Each totals button opens only when its kind of work is switched on in the settings. 上水 and 下水
  // share one setting, ガス and 空調 another.
  enable(IDC_ZF_DENKI, GetShubetuIni("種別電気") != 0);
  for (int id : {IDC_ZF_JOUSUI, IDC_ZF_GESUI}) enable(id, GetShubetuIni("種別水道") != 0);
  for (int id : {IDC_ZF_KUUCHOU, IDC_ZF_GAS}) enable(id, GetShubetuIni("種別設備") != 0);
  EnablePaper(false);
  ReadSlots();
  IMEopen(m_hWnd, 1);
  return TRUE;
}

// Fills the slots from the headers of the files on disk. A slot whose file is missing or does not
// load keeps its earlier values, and the selection is left alone, so the method can run again
// after a deletion or an import.
void CZumenFileDlg::ReadSlots() {
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  auto info = std::make_unique<QorvDbInfo>();
  for (int i = 0; i < ZUMEN_SLOTS; ++i) {
    const std::string path = ZumenPath(m_base, i + 1);
    if (!plat::FileExists(path)) continue;
    QorvDbHandle h{};
    int status = 1;
    if (QorvLoadInfoOfZELVO(path.c_str(), &h, &status) == 1 && QorvGetDBInfo(info.get(), &h)) {
      ZumenSlot& s = m_slots[i];
      s.title = Field(info->text1[3], sizeof info->text1[3]);
      s.author = Field(info->text8[4], sizeof info->text8[4]);
      s.remarks = Field(info->text8[6], sizeof info->text8[6]);
      const int code = ZumenPaperCode((uint16_t)info->paperCode);
      s.series = code >= 15 ? 2 : 1;
      // Undoes the numbering of ZumenPaperCode. Code 10 gives (10 - 1) % 14 = 9, which is
      // portrait, and size 9 % 7 + 1 = 3; code 22 gives series 2, portrait, size 1. Code 0 becomes
      // A, 横, size 1, so a header that was read never leaves size 0, the value OnSlotButton takes
      // for a slot without paper.
      s.orientation = code && (code - 1) % 14 >= 7 ? 2 : 1;
      s.size = code ? (code - 1) % 7 + 1 : 1;
    }
    QorvDeleteDB(&h);
  }
  SetCursor(old);
}

// The three texts open and close with the radios, because OnOK writes them only into a file it has
// just made.
void CZumenFileDlg::EnablePaper(bool on) {
  for (int id : PaperIds(m_form))
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

void CZumenFileDlg::ShowNone() {
  // With an empty path PaintPreview leaves the area grey. The caller still has to invalidate the
  // preview.
  m_previewPath.clear();
  for (int id : PaperIds(m_form)) {
    if (id == m_form.title || id == IDC_ZF_AUTHOR || id == IDC_ZF_REMARKS) SetDlgItemText(id, "");
    else CheckDlgButton(id, 0);
  }
  EnablePaper(false);
}

void CZumenFileDlg::ShowPaper(const ZumenSlot& s) {
  // Each radio is set or cleared by its own comparison, so a value outside the range leaves its
  // whole group unchecked.
  CheckDlgButton(m_form.a, s.series == 1);
  CheckDlgButton(m_form.b, s.series == 2);
  CheckDlgButton(m_form.yoko, s.orientation == 1);
  CheckDlgButton(m_form.tate, s.orientation == 2);
  for (int k = 0; k < 7; ++k) CheckDlgButton(m_form.size0 + k, s.size == k + 1);
  SetDlgItemText(m_form.title, s.title.c_str());
  SetDlgItemText(IDC_ZF_AUTHOR, s.author.c_str());
  SetDlgItemText(IDC_ZF_REMARKS, s.remarks.c_str());
}

// Takes the slot counted from 0; the slot buttons have consecutive ids.
void CZumenFileDlg::Repaint(int slot) {
  if (CWnd* b = GetDlgItem(IDC_ZF_SLOT1 + slot)) b->Invalidate();
}

void CZumenFileDlg::RepaintPreview() {
  if (CWnd* f = GetDlgItem(IDC_ZF_PREVIEW)) f->Invalidate();
}

// A click toggles its slot and, without Ctrl, clears the others. The fields and the preview then
// follow one shown slot, and the paper fields open only if that slot has no file yet.
void CZumenFileDlg::OnSlotButton(int slot, bool ctrl) {
  if (slot < 0 || slot >= ZUMEN_SLOTS) return;
  m_slots[slot].selected = !m_slots[slot].selected;
  if (!ctrl)
    for (int i = 0; i < ZUMEN_SLOTS; ++i)
      if (i != slot && m_slots[i].selected) {
        m_slots[i].selected = 0;
        Repaint(i);
      }
  Repaint(slot);
  int shown = m_slots[slot].selected ? slot : -1;
  // When the click switched its slot off, the lowest slot still selected is shown. With 2 and 5
  // selected, a Ctrl click on 5 shows 2.
  for (int i = 0; shown < 0 && i < ZUMEN_SLOTS; ++i)
    if (m_slots[i].selected) shown = i;
  if (shown < 0) {
    ShowNone();
    RepaintPreview();
    return;
  }
  m_previewPath = ZumenPath(m_base, shown + 1);
  ZumenSlot& s = m_slots[shown];
  if (s.size != 0) {
    ShowPaper(s);
    const bool fresh = !plat::FileExists(m_previewPath);
    // For an existing file m_newSlot keeps its old value; the closed radios then send no clicks
    // that could change that slot.
    if (fresh) m_newSlot = shown;
    EnablePaper(fresh);
  } else {
    m_newSlot = shown;
    // The paper settings kept in the ini prefill a new slot. Only the first three are used, as
    // series, orientation and size.
    int a = 1, b = 1, c = 1, d = 1, e = 1;
    GetVeskoHistIni(&a, &b, &c, &d, &e);
    s.series = a;
    s.orientation = b;
    s.size = c;
    s.title = m_title;
    s.author.clear();
    s.remarks = m_text2;
    ShowPaper(s);
    EnablePaper(true);
  }
  RepaintPreview();
}

void CZumenFileDlg::PaintPreview(HDC dc) {
  RECT r{0, 0, kPreviewW, kPreviewH};
  // The grey goes down first, so it remains when nothing is chosen or the library draws nothing.
  HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
  FillRect(dc, &r, grey);
  DeleteObject(grey);
  // The drawing-file library takes the width from the bottom and the height from the right.
  const RECT size = m_form.wholePreview ? RECT{0, 0, kPreviewH, kPreviewW} : RECT{0, 0, kPreviewW, kPreviewH};
  if (!m_previewPath.empty()) RzfFilePreview(m_hWnd, dc, &size, m_previewPath.c_str());
}

// The file is looked up at each drawing, so a Repaint after a deletion or an import is enough to
// show the new state.
void CZumenFileDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  const int slot = id - IDC_ZF_SLOT1;
  if (slot < 0 || slot >= ZUMEN_SLOTS || !dis) return CDialog::OnDrawItem(id, dis);
  HDC dc = dis->hDC;
  const RECT r = dis->rcItem;
  DrawDrawingSlotButton(dc, r, slot, m_slots[slot].selected != 0, plat::FileExists(ZumenPath(m_base, slot + 1)));
}

// Rebuilds m_paths from the selection and counts it; a slot that is not selected gets an empty
// path. Handlers call it before they use m_paths. With slots 2 and 4 selected and only 4 on disk,
// firstSelected and firstNew are 1, firstExisting is 3, and the counts are 2 selected, 1 existing,
// 1 fresh.
CZumenFileDlg::Collected CZumenFileDlg::Collect() {
  Collected c;
  for (int i = 0; i < ZUMEN_SLOTS; ++i) {
    m_paths[i].clear();
    if (!m_slots[i].selected) continue;
    m_paths[i] = ZumenPath(m_base, i + 1);
    if (c.firstSelected < 0) c.firstSelected = i;
    ++c.selected;
    if (plat::FileExists(m_paths[i])) {
      if (c.firstExisting < 0) c.firstExisting = i;
      ++c.existing;
    } else {
      if (c.firstNew < 0) c.firstNew = i;
      ++c.fresh;
    }
  }
  return c;
}

// Makes a file from the paper template for each selected slot without one, then closes with the
// selected paths in m_paths. Existing drawings are not touched.
void CZumenFileDlg::OnOK() {
  for (int i = 0; i < ZUMEN_SLOTS; ++i) {
    ZumenSlot& s = m_slots[i];
    const std::string path = ZumenPath(m_base, i + 1);
    if (!s.selected || plat::FileExists(path)) continue;
    const std::string tmpl = ZumenTemplatePath(s.series, s.orientation, s.size, m_ext.c_str());
    if (!CopyFile(tmpl.c_str(), path.c_str(), FALSE)) {
      MessageBox(m_hWnd, tmpl.c_str(), "deb", MB_OK);
      s.selected = 0;   // the CAD program gets the drawings that exist
      Repaint(i);
      continue;
    }
    // The texts come from the edits on the form, so all the drawings made in one go receive the
    // same title, author and remarks.
    char text[300] = {};
    GetDlgItemText(m_form.title, text, sizeof text);
    s.title = text;
    GetDlgItemText(IDC_ZF_AUTHOR, text, sizeof text);
    s.author = text;
    GetDlgItemText(IDC_ZF_REMARKS, text, sizeof text);
    s.remarks = text;
    // Has to follow the copy, since it writes into the header of the new file.
    MyFQorvSetDBInfo(path.c_str(), s.title.c_str(), s.author.c_str(), s.remarks.c_str());
  }
  // Collected only now, so that new files count as existing and slots dropped after a failed copy
  // are left out. If nothing remains, the dialog stays open.
  if (Collect().selected == 0) {
    MessageBox(m_hWnd, "編集する図面ﾌｧｲﾙの指定がありません。", "確認", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

void CZumenFileDlg::OnDelete() {
  const Collected c = Collect();
  if (c.existing == 0) {
    MessageBox(m_hWnd, "削除する図面ﾌｧｲﾙはありません。", "確認", MB_OK);
  } else {
    char text[100];
    snprintf(text, sizeof text, "%d枚の図面ﾌｧｲﾙを削除してもいいですか", c.existing);
    if (MessageBox(m_hWnd, text, "確認", MB_YESNO) == IDYES) {
      // Lies outside 91 to 94, so a later 編集 still returns as an editing choice.
      m_result = 95;
      for (int i = 0; i < ZUMEN_SLOTS; ++i) {
        if (m_paths[i].empty() || !plat::FileExists(m_paths[i])) continue;
        DeleteFile(m_paths[i].c_str());
        // Size 0 makes the slot new again, and the next click on it loads the defaults. If the
        // file could not be deleted, ReadSlots below fills the values in from its header.
        m_slots[i].series = m_slots[i].orientation = m_slots[i].size = 0;
        Repaint(i);
      }
    }
  }
  ReadSlots();
  RepaintPreview();
}

// Only records the request and closes; the copying is left to the caller. 93 copies and 91 moves,
// and a checked 別の棚へ adds one, giving 94 or 92.
void CZumenFileDlg::OnMoveCopy(int code) {
  if (Collect().existing == 0) {
    MessageBox(m_hWnd, code == 93 ? "複写する図面ﾌｧｲﾙはありません。" : "移動する図面ﾌｧｲﾙはありません。", "確認", MB_OK);
    return;
  }
  m_result = code + (IsDlgButtonChecked(IDC_ZF_OTHER) ? 1 : 0);
  EndDialog(IDOK);
}

// Saves one drawing, the first selected slot that has a file, even when more are selected.
void CZumenFileDlg::OnExport() {
  const Collected c = Collect();
  if (c.existing == 0) {
    MessageBox(m_hWnd, "保存する図面ﾌｧｲﾙを選択して下さい。", "確認", MB_OK);
    return;
  }
  std::string name = m_title;
  // FileNameFormat works on a writable buffer, so it gets this copy of the title, one zero
  // character longer, and m_title stays as it is.
  name.resize(name.size() + 1);
  name = FileNameFormat(name.data());
  std::string chosen;
  char folder[300] = {};
  GetVeskoIni(folder, 2);
  {
    CurrentFolderKeeper keep;
    // A new file name is the point of the export: the name need not exist yet.
    CFileDialog dlg(FALSE, nullptr, name.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, Filter(m_ext).c_str(), this);
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK) return;
    chosen = (const char*)dlg.GetPathName();
  }
  const size_t slash = chosen.find_last_of('\\');
  // Only a dot after the last backslash starts an extension: "D:\a.b\plan.txt" is cut to
  // "D:\a.b\plan", while "D:\a.b\plan" stays whole.
  const size_t dot = chosen.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) chosen.resize(dot);
  // The extension always comes from the setting, so the name can differ from the one picked in the
  // dialog. That is why the overwrite question is asked here, for the final name.
  const std::string target = chosen + (m_ext == "tcf" ? ".TCF" : ".RZF");
  if (plat::FileExists(target)) {
    char text[400];
    snprintf(text, sizeof text, "%sを上書きしてもいいですか", target.c_str());
    // A refused overwrite is no failure: the save just ends.
    if (MessageBox(m_hWnd, text, "保存", MB_YESNO) != IDYES) return;
  }
  const bool ok = CopyFile(m_paths[c.firstExisting].c_str(), target.c_str(), FALSE) != 0;
  MessageBox(m_hWnd, ok ? "保存しました。" : "保存に失敗しました。", "保存", MB_OK);
}

// Copies a chosen file into the first selected slot, whether or not that slot has a drawing;
// further selected slots are ignored.
void CZumenFileDlg::OnImport() {
  const Collected c = Collect();
  if (c.selected == 0) {
    MessageBox(m_hWnd, "取込み先を選択して下さい。", "確認", MB_OK);
    return;
  }
  std::string path = m_paths[c.firstSelected];
  if (plat::FileExists(path) && MessageBox(m_hWnd, "既存のﾌｧｲﾙと差し替えます。", "確認", MB_YESNO) != IDYES) return;
  char folder[300] = {};
  GetVeskoIni(folder, 3);
  std::string chosen;
  {
    CurrentFolderKeeper keep;
    CFileDialog dlg(TRUE, m_ext == "tcf" ? "*.tcf" : "*.rzf", nullptr,
                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, Filter(m_ext).c_str(), this);
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK) return;
    chosen = (const char*)dlg.GetPathName();
  }
  // On a form without strictImport, a name ending in exactly ".TCF" switches the target's
  // extension to ".tcf". A strict form keeps the slot's path and checks the header before the
  // copy, so an unreadable file never replaces a drawing.
  const size_t dot = chosen.find_last_of('.');
  if (!m_form.strictImport && dot != std::string::npos && chosen.compare(dot, std::string::npos, ".TCF") == 0)
    path = path.substr(0, path.find_last_of('.')) + ".tcf";
  // CopyFile replaces the slot through a temporary file: a failed copy leaves it whole.
  if ((!m_form.strictImport || ZumenHeaderLoads(chosen)) && CopyFile(chosen.c_str(), path.c_str(), FALSE))
    Repaint(c.firstSelected);
  else MessageBox(m_hWnd, "取込みに失敗しました。", "確認", MB_OK);
  // Takes paper and texts from the header of the imported drawing in place of the earlier ones.
  ReadSlots();
  RepaintPreview();
}

// Has the CAD program total the first existing selected drawing. The code travels in the command
// file, so that file must be written before the start. The call returns only after the program has
// ended.
void CZumenFileDlg::OnTotals(int code) {
  const Collected c = Collect();
  if (c.existing == 0) {
    MessageBox(m_hWnd, "集計する図面ﾌｧｲﾙを選択して下さい。", "確認", MB_OK);
    return;
  }
  std::string cad = m_cadFolder;
  if (!cad.empty() && cad.back() != '\\') cad += '\\';
  // WriteCadCommand does not create the folder it writes into. When the folder already exists this
  // call fails without consequence.
  CreateDirectory((cad + "SETTEI").c_str(), nullptr);
  WriteCadCommand(cad.c_str(), code);
  const std::string& first = m_paths[c.firstExisting];
  // The drawing stays one argument even with a blank in its path.
  const std::string param = first.find(' ') != std::string::npos ? plat::QuoteArgument(first) : first;
  RunCadProgram((cad + "main.exe").c_str(), param.c_str());
  DeleteFile(CadToAtrPath(cad.c_str()).c_str());
  // SendMessage returns only after the owner has handled the message, so its update is finished
  // before the dialog goes on.
  if (m_owner) ::SendMessage(m_owner, 1124, 0, 0);
}

BOOL CZumenFileDlg::OnCommand(UINT id, UINT code) {
  if (id >= (UINT)IDC_ZF_SLOT1 && id < (UINT)IDC_ZF_SLOT1 + ZUMEN_SLOTS) {
    OnSlotButton((int)id - IDC_ZF_SLOT1, IsCtrlKeyDown() != 0);
    return TRUE;
  }
  auto store = [this](int* field, int v) {
    if (m_newSlot >= 0) *field = v;
  };
  const int size0 = m_form.size0;
  if (id >= (UINT)size0 && id < (UINT)size0 + 7) {
    if (m_newSlot >= 0) m_slots[m_newSlot].size = (int)id - size0 + 1;
    return TRUE;
  }
  ZumenSlot* s = m_newSlot >= 0 ? &m_slots[m_newSlot] : nullptr;
  // The paper ids depend on the form and are not constants, so they are compared here and cannot
  // be case labels below.
  const int paper = (int)id;
  if (paper == m_form.a || paper == m_form.b) {
    if (s) store(&s->series, paper == m_form.a ? 1 : 2);
    return TRUE;
  }
  if (paper == m_form.yoko || paper == m_form.tate) {
    if (s) store(&s->orientation, paper == m_form.yoko ? 1 : 2);
    return TRUE;
  }
  switch (id) {
    case IDC_ZF_DELETE: OnDelete(); return TRUE;
    case IDC_ZF_COPY: OnMoveCopy(93); return TRUE;
    case IDC_ZF_MOVE: OnMoveCopy(91); return TRUE;
    case IDC_ZF_SAVE: OnExport(); return TRUE;
    case IDC_ZF_IMPORT: OnImport(); return TRUE;
    case IDC_ZF_DENKI: OnTotals(3); return TRUE;
    case IDC_ZF_JOUSUI: OnTotals(4); return TRUE;
    case IDC_ZF_GESUI: OnTotals(5); return TRUE;
    case IDC_ZF_GAS: OnTotals(6); return TRUE;
    case IDC_ZF_KUUCHOU: OnTotals(7); return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

// Runs the dialog and sorts its outcome. A move or copy request returns its code with the drawings
// in req.paths and leaves paths untouched; 編集 returns IDOK with the selected drawings in paths;
// anything else is IDCANCEL.
int ChooseZumenDrawings(const ZumenForm& form, ZumenRequest& req, HWND owner, const char* cadFolder,
                        std::string paths[ZUMEN_SLOTS]) {
  CZumenFileDlg dlg(form);
  dlg.m_base = req.base;
  dlg.m_title = req.title;
  dlg.m_text2 = req.text2;
  dlg.m_cadFolder = cadFolder ? cadFolder : "";
  dlg.m_owner = owner;
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  if (dlg.m_result >= 91 && dlg.m_result <= 94) {
    // A selected slot without a file has nothing to move or copy, so its path is emptied.
    for (int i = 0; i < ZUMEN_SLOTS; ++i)
      req.paths[i] = !dlg.m_paths[i].empty() && plat::FileExists(dlg.m_paths[i]) ? dlg.m_paths[i] : "";
    return dlg.m_result;
  }
  for (int i = 0; i < ZUMEN_SLOTS; ++i) paths[i] = dlg.m_paths[i];
  return IDOK;
}
