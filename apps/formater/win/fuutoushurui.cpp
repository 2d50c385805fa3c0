/*
 * Two property pages choose the side and kind of an envelope, and both work on the values the
 * sheet holds, fuutouSide and fuutouKind. A page shows those values when it becomes active and
 * writes its controls back when it is left, so a choice made on one page reaches the other. The
 * kinds run on across the pages: 1 to 5 on page 1, 6 to 14 on page 2.
 */
#include "formaterdlgs.h"
#include "formaterids.h"

namespace {
const unsigned kPage1Radios[] = {IDC_RADIO_1105, IDC_RADIO_1106, IDC_RADIO_1107, IDC_RADIO_1108, IDC_RADIO_1109};
const unsigned kPage2Radios[] = {IDC_RADIO_1105, IDC_RADIO_1106, IDC_RADIO_1107, IDC_RADIO_1108, IDC_RADIO_1109,
                                 IDC_RADIO_1118, IDC_RADIO_1119, IDC_RADIO_1120, IDC_RADIO_1121};
}  // namespace

int FuutouPageRadios(int page, const unsigned** ids) {
  *ids = page == 1 ? kPage1Radios : kPage2Radios;
  return page == 1 ? 5 : 9;
}

int FuutouPageFirstKind(int page) { return page == 1 ? 1 : 6; }

CFuutouPageBase::CFuutouPageBase(UINT templateId, int page) : CPropertyPage(templateId), page_(page) {}

CFuutouShuruiSet* CFuutouPageBase::Sheet() const { return static_cast<CFuutouShuruiSet*>(GetSheet()); }

BOOL CFuutouPageBase::OnSetActive() {
  CFuutouShuruiSet* sheet = Sheet();
  if (!sheet) return CPropertyPage::OnSetActive();
  CheckRadioButton(IDC_SIDE_OMOTE, IDC_SIDE_URA, sheet->fuutouSide == 1 ? IDC_SIDE_OMOTE : IDC_SIDE_URA);
  const unsigned* ids = nullptr;
  const int n = FuutouPageRadios(page_, &ids);
  const int first = FuutouPageFirstKind(page_);
  // A kind of the other page checks nothing here: kind 7 matches no radio on page 1 and the second
  // one on page 2.
  for (int i = 0; i < n; ++i) CheckDlgButton((int)ids[i], sheet->fuutouKind == first + i ? 1 : 0);
  return CPropertyPage::OnSetActive();
}

BOOL CFuutouPageBase::OnKillActive() {
  CFuutouShuruiSet* sheet = Sheet();
  if (!sheet) return CPropertyPage::OnKillActive();
  if (IsDlgButtonChecked(IDC_SIDE_OMOTE)) sheet->fuutouSide = 1;
  else if (IsDlgButtonChecked(IDC_SIDE_URA)) sheet->fuutouSide = 0;
  const unsigned* ids = nullptr;
  const int n = FuutouPageRadios(page_, &ids);
  // With no radio checked the kind keeps its value, so passing through a page does not lose a
  // choice made on the other.
  for (int i = 0; i < n; ++i)
    if (IsDlgButtonChecked((int)ids[i])) sheet->fuutouKind = FuutouPageFirstKind(page_) + i;
  return CPropertyPage::OnKillActive();
}

void CFuutouPageBase::OnOK() {
  // Only the page in front records itself as okPage.
  if (CFuutouShuruiSet* sheet = Sheet(); sheet && GetSheet()->GetActivePage() == this) sheet->okPage = page_;
  CPropertyPage::OnOK();
}

CFuutouPage1::CFuutouPage1() : CFuutouPageBase(IDD_FUUTOU_NAGA, 1) {}
CFuutouPage2::CFuutouPage2() : CFuutouPageBase(IDD_FUUTOU_KAKU, 2) {}

CFuutouShuruiSet::CFuutouShuruiSet(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {
  // The pages apply nothing by themselves: OK or the frame takes the values.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  AddPage(&page1);
  AddPage(&page2);
}
