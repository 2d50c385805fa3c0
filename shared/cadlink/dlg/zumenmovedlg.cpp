// The dialog that receives moved or copied drawings.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ostrel3/ostrel3.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "cadlinkres.h"
#include "zumendlg.h"

namespace {
// One pane per slot. Each remembers its index from 0, so all of them can share the dialog's
// PaintSlot.
class SlotPane : public CWnd {
 public:
  SlotPane(CZumenMoveDlg* dlg, int slot) : dlg_(dlg), slot_(slot) {}
  void OnPaint() override {
    CPaintDC dc(this);
    RECT r{};
    GetClientRect(&r);
    dlg_->PaintSlot(slot_, dc.m_hDC, r);
  }
 private:
  CZumenMoveDlg* dlg_;
  int slot_;
};

}  // namespace

CZumenMoveDlg::CZumenMoveDlg() : CDialog(IDD_ZUMENMOVE, nullptr) {}
CZumenMoveDlg::~CZumenMoveDlg() = default;

INT_PTR CZumenMoveDlg::DoModal() {
  ScopedCadlinkForm templates(ZumenMoveTemplate());
  return CDialog::DoModal();
}

BOOL CZumenMoveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // 23 means move and any other value copy; the same test in OnOK decides whether the sources are
  // deleted.
  SetWindowText(m_operation == 23 ? "図面ﾌｧｲﾙの移動先指定" : "図面ﾌｧｲﾙの複写先指定");
  for (int i = 0; i < ZUMEN_SLOTS; ++i) {
    m_panes[i] = std::make_unique<SlotPane>(this, i);
    m_panes[i]->SubclassDlgItem(IDC_ZM_PREVIEW1 + i, this);
  }
  return TRUE;
}

void CZumenMoveDlg::PaintSlot(int slot, HDC dc, const RECT& r) {
  const std::string path = ZumenPath(m_targetBase, slot + 1);
  if (plat::FileExists(path)) {
    // The library reads the width from the bottom and the height from the right, so the sides are
    // swapped: a pane 90 wide and 60 high gives right 60 and bottom 90.
    const RECT size{0, 0, r.bottom - r.top, r.right - r.left};
    if (RzfFilePreview(m_hWnd, dc, &size, path.c_str())) return;
  }
  // Reached for an empty slot and also when the preview could not be drawn.
  HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
  FillRect(dc, &r, grey);
  DeleteObject(grey);
}

void CZumenMoveDlg::OnOK() {
  // Counts from 1, so that 0 can mean that no radio is checked.
  int first = 0;
  for (int i = 0; i < ZUMEN_SLOTS && !first; ++i)
    if (IsDlgButtonChecked(IDC_ZM_SLOT1 + i)) first = i + 1;
  if (!first) {
    MessageBox(m_hWnd, "移動/複写先が指定されていません。", "ｴﾗｰ", MB_OK);
    return;
  }
  // The checks and the copies run as one piece of work; boxes come after it.
  bool noRoom = false;
  std::string failed;
  // Every target is checked before the first copy, so a lack of room changes nothing on disk.
  // Sources fill consecutive slots from the chosen one: drawings from slots 2 and 7 with first = 4
  // go to 4 and 5. A slot that is taken or beyond the last ends the work.
  const auto work = [&] {
    std::vector<std::pair<std::string, std::string>> copies;
    int slot = first;
    for (const std::string& src : m_sources) {
      if (src.empty()) continue;
      const std::string target = ZumenPath(m_targetBase, slot);
      if (slot > ZUMEN_SLOTS || plat::FileExists(target)) {
        noRoom = true;
        return;
      }
      copies.emplace_back(src, target);
      ++slot;
    }
    for (const auto& [src, target] : copies) {
      if (!CopyFile(src.c_str(), target.c_str(), FALSE)) {
        // The source stays where it was; what was copied before stays copied.
        failed = src;
        return;
      }
      // A source is deleted only after its own copy succeeded.
      if (m_operation == 23) DeleteFile(src.c_str());
    }
  };
  // The work writes to locals that are read straight afterwards, so the wrapper has to run it
  // before returning. False from the wrapper closes the dialog as cancelled.
  if (!m_underHold) work();
  else if (!m_underHold(work)) {
    EndDialog(IDCANCEL);
    return;
  }
  if (noRoom) {
    MessageBox(m_hWnd, "移動/複写枚数分の領域がありません。", "ｴﾗｰ", MB_OK);
    return;
  }
  // The dialog still ends with IDOK after this message, so MoveZumenFiles returns 1 here too.
  if (!failed.empty()) {
    const std::string text = m_plainFailure ? std::string("移動/複写に失敗しました。") : failed + "\nの移動/複写に失敗しました。";
    MessageBox(m_hWnd, text.c_str(), "ｴﾗｰ", MB_OK);
  }
  EndDialog(IDOK);
}

// An empty underHold runs the work directly. A null target base counts as an empty one.
int MoveZumenFiles(const ZumenRequest& request, const char* targetBase, int operation,
                   const std::function<bool(const std::function<void()>&)>& underHold) {
  CZumenMoveDlg dlg;
  dlg.m_underHold = underHold;
  dlg.m_operation = operation;
  dlg.m_targetBase = targetBase ? targetBase : "";
  for (int i = 0; i < ZUMEN_SLOTS; ++i) dlg.m_sources[i] = request.paths[i];
  return dlg.DoModal() == IDOK ? 1 : 0;
}

