// 21002 and 144: the estimates of a drawer to save or restore.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "fddlg.h"
#include "plat/afxgdi.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/fonts.h"
#include "plat/messages.h"
#include "plat/paint.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

using namespace cabinet;

// The owner-drawn list of the rows.
class CFdSelList : public CListBox {
 public:
  // Keeps a reference, not a copy, so rows added after construction are drawn too. The vector must
  // outlive the list.
  explicit CFdSelList(const std::vector<FdSelRow>& rows) : rows_(rows) {}
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    if (dis->CtlType != ODT_LISTBOX) return;
    if (!(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return;
    // An empty list reports item -1, which as an unsigned number is larger than any row count and
    // so is dropped here as well.
    if (dis->itemID >= rows_.size()) return;
    DrawFdSelRow(dis->hDC, dis->rcItem, rows_[dis->itemID], (dis->itemState & ODS_SELECTED) != 0);
  }
  // Nothing to answer: the row height is set by SetItemHeight in OnInitDialog.
  void MeasureItem(LPMEASUREITEMSTRUCT) override {}
 private:
  const std::vector<FdSelRow>& rows_;
};

void DrawFdSelRow(HDC hdc, const RECT& item, const FdSelRow& row, bool selected) {
  CDC* dc = CDC::FromHandle(hdc);
  const COLORREF back = selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255);
  const COLORREF ink = selected ? RGB(255, 255, 255) : RGB(0, 0, 0);
  dc->FillSolidRect(&item, back);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(ink);
  const int width = item.right - item.left, height = item.bottom - item.top;
  // Shares of the width for the first five columns, 90 in all. The amount takes what is left,
  // including the pixels lost to integer division: a width of 333 gives 39, 39, 73, 73, 73 and
  // leaves 36.
  const int percents[] = {12, 12, 22, 22, 22};
  int edges[7];
  edges[0] = item.left;
  for (int i = 0; i < 5; ++i) edges[i + 1] = edges[i] + width * percents[i] / 100;
  edges[6] = item.right;
  const std::string amount = KanmaFormat_1(double(row.amount), 0);
  const std::string texts[6] = {row.no, row.date, row.customer, row.kouji, row.kenmei, amount};
  for (int i = 0; i < 6; ++i) {
    LOGFONT lf;
    MakeLogFont(&lf, "ＭＳ ゴシック", height, 0, 400, 0, 0, 0);
    RECT box = {edges[i] + 2, item.top, edges[i + 1] - 2, item.bottom};
    int flags = DT_SINGLELINE | DT_VCENTER | (i == 5 ? DT_RIGHT : DT_LEFT);
    // A text wider than its column is drawn smaller, on one line.
    const int room = box.right - box.left, wide = MyGetTextLength(dc, texts[i].c_str(), &lf);
    // The height shrinks in proportion to the overrun: height 15 with 60 pixels of room and a text
    // of 90 gives 10. Below 6 it stops, so a very long text can still exceed its column. The test
    // on room keeps a very narrow column from producing a zero or negative height.
    if (wide > room && room > 0) MakeLogFont(&lf, "ＭＳ ゴシック", std::max(6, height * room / wide), 0, 400, 0, 0, 0);
    DrawText2(dc, texts[i].c_str(), &box, flags, 100, 1, ink, &lf, 0, 0);
    if (i > 0) {
      RECT line = {edges[i], item.top, edges[i], item.bottom};
      DrawSikiri(dc, &line);
    }
  }
}

CFdSelDlg::CFdSelDlg(UINT templateId, CFdSetDlg* parent) : CDialog(templateId, parent), parent_(parent) {
  RegisterFdDialogs();
}

// The list refers to m_rows, and the destructor body runs before members are destroyed, so the
// list goes first.
CFdSelDlg::~CFdSelDlg() { delete list_; }

// Each row remembers its drawer slot, because empty slots are skipped and the indexes drift apart:
// with slots 0 and 2 in use, row 1 stands for slot 2.
void CFdSelDlg::AddRows(const HikBlock& block) {
  for (int i = 0; i < kHikSlots; ++i) {
    const HikRecord& r = block.rec[i];
    if (r.flag == 0) continue;
    m_rows.push_back({i, FieldText(r.mituNo), FieldText(r.date), FieldText(r.cust.name), FieldText(r.kouji),
                      FieldText(r.kenmei), static_cast<long long>(r.kingaku)});
    // The row is stored before the list hears of it, so a draw request finds it. The list shows
    // what DrawItem takes from the rows, not this string.
    if (list_) list_->AddString(m_rows.back().kouji.c_str());
  }
}

// Creates the list empty. The derived dialogs call this first and add rows afterwards; without
// list_, AddRows would fill m_rows but show nothing.
BOOL CFdSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  list_ = new CFdSelList(m_rows);
  list_->SubclassDlgItem(IDC_FD_LIST, this);
  // Windows asks for the height of a fixed owner-drawn list when it creates the control, before
  // this subclassing, so it is set explicitly.
  list_->SetItemHeight(0, 15);
  return TRUE;
}

BOOL CFdSelDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_FD_SELALL && code == BN_CLICKED) {
    // Index -1 addresses all items of a multiple-selection list.
    if (list_ && list_->GetCount() > 0) list_->SetSel(-1, TRUE);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CFdSelDlg::OnOK() {
  std::vector<int> picked(kHikSlots);
  int n = list_ ? list_->GetSelItems(kHikSlots, picked.data()) : 0;
  // Covers an error result, which is negative, as well as an empty selection.
  if (n <= 0) {
    MessageBox(m_hWnd, "復元する見積/請求書が選択されていません。", "確認", MB_OK);
    return;
  }
  // Clears picks of an earlier opening; IsChosenSlot ignores -1. This runs only on a valid OK, so
  // cancelling leaves the former choice in place.
  for (int& c : parent_->m_chosen) c = -1;
  int k = 0;
  // Turns list indexes into drawer slots, which is what the save and the merge compare against.
  for (int i = 0; i < n && k < kHikSlots; ++i)
    if (picked[i] >= 0 && size_t(picked[i]) < m_rows.size()) parent_->m_chosen[k++] = m_rows[picked[i]].slot;
  EndDialog(IDOK);
}

// ---- 21002 --------------------------------------------------------------------------------
CFdSaveSelDlg::CFdSaveSelDlg(CFdSaveDlg* parent) : CFdSelDlg(IDD_FDSAVESEL, parent) {}

BOOL CFdSaveSelDlg::OnInitDialog() {
  CFdSelDlg::OnInitDialog();
  auto* p = static_cast<CFdSaveDlg*>(parent_);
  const int g = GetGrpNo(p->m_year, p->m_grpSlot), c = GetTanNo(p->m_year, p->m_grpSlot, p->m_tanSlot);
  // Without a valid group and customer number the list stays empty, and OK then refuses for lack
  // of a selection.
  if (g > 0 && c > 0) {
    char stem[16];
    MakeHikName(stem, p->m_year, g, c, 0);
    auto drawer = std::make_unique<HikBlock>();
    ReadHikFile(stem, drawer.get());
    AddRows(*drawer);
  }
  return TRUE;
}

// ---- 144 ------------------------------------------------------------------------------------
CFdRestoreSelDlg::CFdRestoreSelDlg(CFdRestoreDlg* parent) : CFdSelDlg(IDD_FDRESTORESEL, parent) {}

BOOL CFdRestoreSelDlg::OnInitDialog() {
  CFdSelDlg::OnInitDialog();
  // Only the set's drawer file and attribute files are taken out, for the list, and they
  // go again at once.
  const std::string stem = parent_->m_stem.c_str();
  const std::string name = parent_->m_name.c_str();
  // For a stem "ab12" this gives "ab12.hik" "ab12*.atr", each in its own quotes as it joins the
  // extraction command.
  const std::string patterns = "\"" + stem + ".hik\" \"" + stem + "*.atr\"";
  // Stays 0 when the stem is empty or not plain, so such a stem never reaches the command line.
  // Only 1 means the files are extracted.
  int r = 0;
  if (IsPlainStemField(stem.c_str(), stem.size()) && !stem.empty())
    r = FdExtractSet(m_hWnd, parent_->DriveText().c_str(), name.c_str(), parent_->m_volumes, patterns.c_str(),
                     "復元");
  if (r == 1) {
    auto drawer = std::make_unique<HikBlock>();
    if (ReadHikBlock((FdStagingFolder() + stem + ".hik").c_str(), drawer.get()) == kRead) {
      AddRows(*drawer);
    } else {
      std::string text = crt_format("%sのﾌｧｲﾙは壊れていて読め込めません。", name.c_str());
      MessageBox(m_hWnd, text.c_str(), "確認", MB_OK);
    }
  } else {
    // Posted, not called, so the dialog closes after its initialisation has finished.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
  }
  // Runs on success and failure alike. The joined archive goes too, so the restore itself joins
  // and extracts the set again.
  FdCleanUp(name.c_str());
  return TRUE;
}
