// 21002 and 1129: the owner-drawn lists of entries to save or to restore.
#include <algorithm>
#include <memory>

#include "plat/afxgdi.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "tanpfddlg.h"
#include "tanprecords.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

// Paints each line from the TanpSelRow with the same index, not from the string in the box, so the
// lines and rows_ must stay in the same order.
class CTanpSelList : public CListBox {
 public:
  // rows_ is a reference to the dialog's m_rows, so rows added after construction are drawn too
  // and the vector must outlive this list. The percents are the list's own copy, so a dialog has
  // to set them before its OnInitDialog builds the list.
  CTanpSelList(const std::vector<TanpSelRow>& rows, std::vector<int> percents)
      : rows_(rows), percents_(std::move(percents)) {}
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    // itemID is unsigned, so the -1 that Windows sends for an empty list box becomes a huge number
    // and fails the size test as well.
    if (dis->CtlType != ODT_LISTBOX || dis->itemID >= rows_.size()) return;
    if (!(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return;
    Draw(dis->hDC, dis->rcItem, rows_[dis->itemID], (dis->itemState & ODS_SELECTED) != 0);
  }
  // Nothing is measured here, because OnInitDialog sets the line height itself once the control is
  // subclassed.
  void MeasureItem(LPMEASUREITEMSTRUCT) override {}

 private:
  // Text columns by their share of the width, the amount in the rest, right-aligned with
  // thousands commas; a separator at the left edge of every column after the first.
  void Draw(HDC hdc, const RECT& item, const TanpSelRow& row, bool selected) const {
    CDC* dc = CDC::FromHandle(hdc);
    const COLORREF back = selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255);
    const COLORREF ink = selected ? RGB(255, 255, 255) : RGB(0, 0, 0);
    dc->FillSolidRect(&item, back);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ink);
    const int width = item.right - item.left, height = item.bottom - item.top;
    std::vector<std::string> texts = row.texts;
    // Pads or cuts the texts to the number of percents, so that the amount added next gets index
    // percents_.size(), which the loop treats as the last column.
    texts.resize(percents_.size());
    texts.push_back(KanmaFormat_1(row.amount, 0));
    int left = item.left;
    for (size_t i = 0; i < texts.size(); ++i) {
      // With a width of 500 and percents 14, 14, 30, 30 the text columns take 70, 70, 150 and 150
      // pixels, and the amount gets the remaining 60. Ending the last column at item.right also
      // absorbs the rounding.
      const int right = i < percents_.size() ? left + width * percents_[i] / 100 : (int)item.right;
      LOGFONT lf;
      MakeLogFont(&lf, "ＭＳ ゴシック", height * 9 / 10, 0, 400, 0, 0, 0);
      RECT box = {left + 2, item.top, right - 2, item.bottom};
      const int flags = DT_SINGLELINE | DT_VCENTER | (i == percents_.size() ? DT_RIGHT : DT_LEFT);
      // A text wider than its column is drawn smaller, on one line.
      const int room = box.right - box.left, wide = MyGetTextLength(dc, texts[i].c_str(), &lf);
      if (wide > room && room > 0)
        MakeLogFont(&lf, "ＭＳ ゴシック", std::max(6, height * 9 / 10 * room / wide), 0, 400, 0, 0, 0);
      DrawText2(dc, texts[i].c_str(), &box, flags, 100, 1, ink, &lf, 0, 0);
      if (i > 0) {
        RECT line = {left, item.top, left, item.bottom};
        DrawSikiri(dc, &line);
      }
      left = right;
    }
  }
  const std::vector<TanpSelRow>& rows_;
  std::vector<int> percents_;
};

CTanpSelDlg::CTanpSelDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) { RegisterTanpFdDialogs(); }

// The dialog owns the list object. Deleting null is harmless if the dialog was never opened.
CTanpSelDlg::~CTanpSelDlg() { delete list_; }

// Leaves the list empty: the derived dialogs call this first, then append to m_rows and call
// FillList.
BOOL CTanpSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  list_ = new CTanpSelList(m_rows, percents_);
  list_->SubclassDlgItem(IDC_V5FD_LIST, this);
  list_->SetItemHeight(0, 15);
  return TRUE;
}

// Adds one line per row in the order of m_rows, which lets DrawItem and OnOK use a line index as a
// row index.
void CTanpSelDlg::FillList() {
  if (!list_) return;
  list_->ResetContent();
  for (const TanpSelRow& r : m_rows) list_->AddString(r.texts.empty() ? "" : r.texts[0].c_str());
}

BOOL CTanpSelDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_V5FD_SELALL && code == BN_CLICKED) {
    // An index of -1 selects every line of a multiple-selection list box.
    if (list_ && list_->GetCount() > 0) list_->SetSel(-1, TRUE);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CTanpSelDlg::OnOK() {
  std::vector<int> picked(TANP_ENTRIES);
  // The count is negative when the control reports an error, so n <= 0 covers both that and an
  // empty selection.
  const int n = list_ ? list_->GetSelItems(TANP_ENTRIES, picked.data()) : 0;
  if (n <= 0 && requireOne_) {
    MessageBox(m_hWnd, "復元する見積/請求書が選択されていません。", "確認", MB_OK);
    return;
  }
  // With requireOne_ off, an empty selection also gets here and closes the dialog with IDOK and an
  // empty m_result.
  m_result.clear();
  for (int i = 0; i < n; ++i)
    if (picked[(size_t)i] >= 0 && (size_t)picked[(size_t)i] < m_rows.size())
      m_result.push_back(m_rows[(size_t)picked[(size_t)i]].key);
  EndDialog(IDOK);
}

// ---- 21002 ------------------------------------------------------------------------------------
CTanpFdSaveSelDlg::CTanpFdSaveSelDlg(CWnd* parent, const std::string& ledgerStem)
    : CTanpSelDlg(IDD_TANPFDSAVESEL, parent), stem_(ledgerStem) {}

BOOL CTanpFdSaveSelDlg::OnInitDialog() {
  CTanpSelDlg::OnInitDialog();
  std::vector<TanpEntryRecord> entries(TANP_ENTRIES);
  if (Tanpyou2Read(nullptr, stem_.c_str(), entries.data(), 3) == 1)
    for (int i = 0; i < TANP_ENTRIES; ++i) {
      const TanpEntryRecord& e = entries[(size_t)i];
      if (e.id == 0) continue;
      m_rows.push_back({i,
                        {FieldText(e.number), FieldText(e.date), FieldText(e.customer), FieldText(e.kouji),
                         FieldText(e.kenmei)},
                        (double)(long long)e.total});
    }
  FillList();
  return TRUE;
}

// ---- 1129 -------------------------------------------------------------------------------------
CTanpFdRestoreSelDlg::CTanpFdRestoreSelDlg(CTanpFdRestoreDlg* parent)
    : CTanpSelDlg(IDD_TANPFDRESTORESEL, parent), parent_(parent) {
  requireOne_ = false;
  // The shares follow the order of the texts built in OnInitDialog: number, date, kouji, customer.
  // They add up to 88, which leaves 12 percent for the amount.
  percents_ = {14, 14, 30, 30};
}

BOOL CTanpFdRestoreSelDlg::OnInitDialog() {
  CTanpSelDlg::OnInitDialog();
  std::vector<TanpEntryRecord> entries;
  // parent_ supplies the drive, the names and the volume count, so it must be valid when the
  // dialog opens. Any result other than 1 leaves the list empty.
  if (ReadSavedEntries(m_hWnd, parent_->DriveText(), (const char*)parent_->m_name, (const char*)parent_->m_stem,
                       parent_->m_volumes, &entries) == 1)
    for (const TanpEntryRecord& e : entries) {
      if (e.kind == 0) continue;
      // Here the key is the entry's own id rather than its index in the vector, so skipped records
      // do not shift it.
      m_rows.push_back({e.id, {FieldText(e.number), FieldText(e.date), FieldText(e.kouji), FieldText(e.customer)},
                        e.total});
    }
  FillList();
  return TRUE;
}
