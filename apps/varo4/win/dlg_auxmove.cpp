// The cursor-move sheets and the view's command that runs them.
#include "dlg_auxmove.h"

#include "auxinput.h"
#include "dlg_auxpal.h"
#include "plat/controls.h"
#include "plat/window.h"
#include "seams.h"
#include "startparam.h"
#include "varo4view.h"

namespace {
bool Single() { return Varo4StartParam.tanpyou != 0; }

// The order of the items matters in all three sets: GetAuxMoveCombo hands the list index to
// AuxMoveCodeOfEntry, so moving an item changes which code a selection yields.
const char* const kNormalSet[] = {"名称", "規格", "拾数", "見積/請求", "単位", "単価", "金額", "備考", "区分"};
const char* const kCostSet[] = {"名称", "規格", "原単価", "現金額", "利益額", "歩掛1", "歩掛2", "工数1", "工数2", "割掛"};
const char* const kSingleSet[] = {"名称", "規格", "見積/請求", "単位", "単価", "金額", "備考"};

constexpr int N = 0, K = 1;   // list sets of a row
// The third value is the first of three consecutive radio ids: 1048 stands for 1048 to 1050, and
// the next row begins at 1051.
const AuxMoveRow kPage1[] = {
    {kAuxCalcTakeoff, 1044, 1048, N},  {kAuxCalcEstimate, 1045, 1051, N}, {kAuxCalcPrice, 1046, 1006, N},
    {kAuxCalcAmount, 1047, 1009, N},   {kAuxCalcCostPrice, 1036, 1012, K}, {kAuxCalcCostAmount, 1037, 1015, K},
    {kAuxCalcProfit, 1038, 1018, K},   {kAuxCalcFactor1, 1039, 1021, K},  {kAuxCalcFactor2, 1040, 1024, K},
    {kAuxCalcLabour1, 1041, 1027, K},  {kAuxCalcLabour2, 1042, 1030, K},  {kAuxCalcMarkup, 1043, 1033, K}};
const AuxMoveRow kPage2[] = {{kAuxCountTakeoff, 1022, 1000, N}, {kAuxCountEstimate, 1023, 1003, N}};
// Shared by the third page of both sheets, as kPage4 is by the fourth. In single-sheet mode the
// set is ignored when the list is filled.
const AuxMoveRow kPage3[] = {{kAuxUnit, 1022, 1000, N}};
const AuxMoveRow kPage4[] = {{kAuxRemark, 1022, 1000, N}};
const AuxMoveRow kPage5[] = {{kAuxChooseFactor1, 1022, 1000, K}, {kAuxChooseFactor2, 1023, 1003, K}};
const AuxMoveRow kPage6[] = {{kAuxCategory, 1022, 1000, N}};
// Same entries and control ids as the matching rows of kPage1, so both modes edit the same slots
// of the view's m_auxMove.
const AuxMoveRow kPage5_1[] = {
    {kAuxCalcEstimate, 1045, 1051, N}, {kAuxCalcPrice, 1046, 1006, N}, {kAuxCalcAmount, 1047, 1009, N}};
const AuxMoveRow kPage5_2[] = {{kAuxCountEstimate, 1023, 1003, N}};

template <size_t M>
void Fill(CComboBox* list, const char* const (&items)[M]) {
  for (const char* t : items) list->AddString(t);
}
}  // namespace

void SetAuxMoveCombo(CComboBox* list, int code) {
  if (list) list->SetCurSel(AuxMoveComboEntry(code));
}

int GetAuxMoveCombo(CComboBox* list, int set) {
  // A missing list and a list without a selection both give code 0.
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0) return 0;
  return AuxMoveCodeOfEntry(sel, set == K ? 1 : 0);
}

BOOL CAuxMovePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  RegisterAuxPaletteResources();
  for (int i = 0; i < m_count; ++i) {
    const AuxMoveRow& r = m_rows[i];
    auto* list = static_cast<CComboBox*>(GetDlgItem(r.listId));
    if (!list) continue;
    // Items already in the list would shift the indexes on which the codes depend.
    list->ResetContent();
    if (Single()) {
      Fill(list, kSingleSet);
      // The unit and remark pages of the single sheet carry an empty eighth item.
      if (TemplateId() == 151 || TemplateId() == 158) list->AddString("");
    } else if (r.set == K) {
      Fill(list, kCostSet);
    } else {
      Fill(list, kNormalSet);
    }
    // m_auxMove[0] holds the target codes and m_auxMove[1] the moves, both indexed by entry.
    // Without a view the page shows the default code and move 0.
    const int code = m_pView ? m_pView->m_auxMove[0][r.entry] : AuxMoveDefaultCode(r.entry);
    int move = m_pView ? m_pView->m_auxMove[1][r.entry] : 0;
    // Moves from 10 up are shown as the value less 10, so 12 checks the third button. A result
    // outside 0 to 2 leaves the buttons as they are.
    if (move >= 10) move -= 10;
    SetAuxMoveCombo(list, code);
    if (move >= 0 && move <= 2) CheckRadioButton(r.radioId, r.radioId + 2, r.radioId + move);
  }
  return TRUE;
}

void CAuxMovePage::OnOK() {
  if (!m_pView) return;
  for (int i = 0; i < m_count; ++i) {
    const AuxMoveRow& r = m_rows[i];
    m_pView->m_auxMove[0][r.entry] = GetAuxMoveCombo(static_cast<CComboBox*>(GetDlgItem(r.listId)), r.set);
    // If none of the three buttons is checked, the stored move keeps its value.
    for (int k = 0; k < 3; ++k)
      if (IsDlgButtonChecked(r.radioId + k)) m_pView->m_auxMove[1][r.entry] = k;
  }
}

// The row count comes from sizeof, so rows must be the array itself and not a pointer to it.
#define PAGE_CTOR(name, id, rows) \
  name::name(CVaro4View* view) : CAuxMovePage(id, view, rows, (int)(sizeof rows / sizeof rows[0])) {}
PAGE_CTOR(CAuxDlgMovePage1, 3427, kPage1)
PAGE_CTOR(CAuxDlgMovePage2, 3428, kPage2)
PAGE_CTOR(CAuxDlgMovePage3, 3429, kPage3)
PAGE_CTOR(CAuxDlgMovePage4, 3430, kPage4)
PAGE_CTOR(CAuxDlgMovePage5, 10003, kPage5)
PAGE_CTOR(CAuxDlgMovePage6, 11039, kPage6)
PAGE_CTOR(CAuxDlgMove5Page1, 146, kPage5_1)
PAGE_CTOR(CAuxDlgMove5Page2, 147, kPage5_2)
PAGE_CTOR(CAuxDlgMove5Page3, 151, kPage3)
PAGE_CTOR(CAuxDlgMove5Page4, 158, kPage4)
#undef PAGE_CTOR

CAuxDlgMove::CAuxDlgMove(const char* caption, CVaro4View* view, UINT selectPage)
    : CPropertySheet(caption, view, selectPage), m_page1(view), m_page2(view), m_page3(view), m_page4(view),
      m_page5(view), m_page6(view) {
  RegisterAuxPaletteResources();
  // The sheet is given the addresses of its own members, so the pages live exactly as long as the
  // sheet. The order of the calls is the order of the tabs.
  AddPage(&m_page1);
  AddPage(&m_page2);
  AddPage(&m_page3);
  AddPage(&m_page4);
  AddPage(&m_page5);
  AddPage(&m_page6);
}

CAuxDlgMove5Sheet::CAuxDlgMove5Sheet(const char* caption, CVaro4View* view, UINT selectPage)
    : CPropertySheet(caption, view, selectPage), m_page1(view), m_page2(view), m_page3(view), m_page4(view) {
  RegisterAuxPaletteResources();
  AddPage(&m_page1);
  AddPage(&m_page2);
  AddPage(&m_page3);
  AddPage(&m_page4);
}

// Command 32838: the sheet of the mode; OK writes the entries into varo4.ini.
int RunCursorMoveSheet(CVaro4View* view) {
  if (!view) return IDCANCEL;
  INT_PTR r;
  if (Single()) {
    CAuxDlgMove5Sheet sheet("補助入力遷移", view, 0);
    r = sheet.DoModal();
  } else {
    CAuxDlgMove sheet("補助入力遷移", view, 0);
    r = sheet.DoModal();
  }
  // The pages write into the view, so its arrays are what gets saved. Any result other than IDOK
  // saves nothing.
  if (r == IDOK) SaveAuxMoves(view->m_auxMove[0], view->m_auxMove[1], Single() ? 1 : 0);
  return (int)r;
}
