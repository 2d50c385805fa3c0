/*
 * Edits company text blocks and their layout in a four-page property sheet, and several further
 * text sets in a separate dialog. Pages 1 to 3 load their controls from member data and read them
 * back on leaving the page or on OK, pushing copies into page 4. Page 4 only draws: it scales the
 * positions to its frame and shows text set 1 with the logo or set 2 without it. The separate
 * dialog shares one group of fields among its sets, so it stores the fields before showing another
 * set.
 */
#include "dlg_jishainfo.h"

#include <cstdint>
#include <set>

#include "jishares.h"
#include "plat/controls.h"
#include "plat/fonts.h"
#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/numberfield.h"
#include "plat/typednum.h"
#include "plat/windc.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"

namespace {
// Text beyond 255 bytes is cut off by the buffer.
std::string ItemText(const CWnd& w, int id) {
  char buf[256] = {};
  w.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

int CollectFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM data) {
  reinterpret_cast<std::set<std::string>*>(data)->insert(lf->lfFaceName);
  // A nonzero result keeps the enumeration going; zero would stop it after the first family.
  return 1;
}

// The set drops duplicate names and returns them sorted, which is the order in which page 3 adds
// them.
std::set<std::string> ScreenFamilies() {
  std::set<std::string> names;
  HDC dc = ::GetDC(nullptr);
  ::EnumFontFamilies(dc, nullptr, CollectFamily, reinterpret_cast<LPARAM>(&names));
  ::ReleaseDC(nullptr, dc);
  return names;
}

// A cut at 63 bytes that never splits a double-byte character.
std::string Face63(const std::string& face) {
  std::string out;
  for (size_t i = 0; i < face.size();) {
    // A lead byte (0x81 to 0x9F, or 0xE0 and above) takes the next byte with it; at the very end
    // of the text it counts as one byte.
    const size_t n = (static_cast<unsigned char>(face[i]) >= 0x81 && i + 1 < face.size() &&
                      (static_cast<unsigned char>(face[i]) <= 0x9F || static_cast<unsigned char>(face[i]) >= 0xE0))
                         ? 2
                         : 1;
    // After 62 bytes a double-byte character would make 64, so the result ends at 62.
    if (out.size() + n > 63) break;
    out.append(face, i, n);
    i += n;
  }
  return out;
}
}  // namespace

// ---- pages 1 and 2 ------------------------------------------------------------------------
BOOL CJishaTextPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int n = 0; n < 8; ++n) SetDlgItemText(kJishaLineIds[n], m_text.lines[n].c_str());
  SetDlgItemText(kJishaFooterId, m_text.footer.c_str());
  IMEopen(m_hWnd, TRUE);
  return TRUE;
}

void CJishaTextPage::ReadBack() {
  // A page that was never opened has no window; reading it would replace the stored text with
  // blanks.
  if (!m_hWnd) return;
  for (int n = 0; n < 8; ++n) m_text.lines[n] = ItemText(*this, kJishaLineIds[n]);
  m_text.footer = ItemText(*this, kJishaFooterId);
  // m_set counts from 1 while m_sets counts from 0. The footer is not passed on, as the preview
  // does not draw it.
  if (m_preview)
    for (int n = 0; n < 8; ++n) m_preview->m_sets[m_set - 1].lines[n] = m_text.lines[n];
}

BOOL CJishaTextPage::OnKillActive() {
  ReadBack();
  return CPropertyPage::OnKillActive();
}

void CJishaTextPage::OnOK() {
  ReadBack();
  CPropertyPage::OnOK();
}

CJishaInfoPage1::CJishaInfoPage1() : CJishaTextPage(130, 1) {}
CJishaInfoPage2::CJishaInfoPage2() : CJishaTextPage(1032, 2) {}

BOOL CJishaInfoPage1::OnInitDialog() {
  CJishaTextPage::OnInitDialog();
  // The control has to be attached before it is given the file to show.
  m_logo.SubclassDlgItem(1066, this);
  m_logo.SetFile(JishaLogoPath());
  return TRUE;
}

BOOL CJishaInfoPage1::OnCommand(UINT id, UINT code) {
  if (id == 1067 && code == BN_CLICKED) {
    OnLogoEdit();
    return TRUE;
  }
  return CJishaTextPage::OnCommand(id, code);
}

// ---- page 3 -----------------------------------------------------------------------------
CJishaInfoPage3::CJishaInfoPage3() : CPropertyPage(11033) {}

BOOL CJishaInfoPage3::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const std::set<std::string> families = ScreenFamilies();
  // A row has an alignment, face and colour group only if row.left is set, and position fields
  // only if row.x is set. The footer row keeps its values in m_footer, outside m_attr.
  for (int r = 0; r < kJishaRowCount; ++r) {
    const JishaRowIds& row = kJishaRows[r];
    const JishaAttr& a = r == kJishaFooterRow ? m_footer : m_attr[r];
    if (row.left) {
      // 2 is centre and 3 is right; any other value counts as left, and ReadBack stores that as 1.
      const int checked = a.align == 2 ? row.centre : a.align == 3 ? row.right : row.left;
      CheckRadioButton(row.left, row.right, checked);
      if (auto* face = dynamic_cast<CComboBox*>(GetDlgItem(row.face))) {
        for (const std::string& f : families) face->AddString(f.c_str());
        face->SetWindowText(a.face.c_str());
      }
      if (auto* colour = dynamic_cast<CComboBox*>(GetDlgItem(row.colour))) {
        for (int c = 0; c <= 6; ++c) colour->AddString(ColourName(c));
        colour->SetWindowText(ColourName(a.colour));
      }
    }
    if (row.x) {
      const int ids[4] = {row.x, row.y, row.w, row.h};
      const int values[4] = {a.x, a.y, a.w, a.h};
      for (int k = 0; k < 4; ++k) {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(ids[k] + kJishaSpinOffset))) {
          // The range comes before the position, because a spin control limits the position to its
          // current range. The values are thousandths of the preview's width or height.
          spin->SetRange32(0, 1000);
          spin->SetPos(values[k]);
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", values[k]);
        // Written after the spin is set, so a stored value outside 0 to 1000 still appears as it
        // is.
        SetDlgItemText(ids[k], text);
      }
    }
  }
  return TRUE;
}

void CJishaInfoPage3::ReadBack() {
  if (!m_hWnd) return;
  for (int r = 0; r < kJishaRowCount; ++r) {
    const JishaRowIds& row = kJishaRows[r];
    JishaAttr& a = r == kJishaFooterRow ? m_footer : m_attr[r];
    if (row.left) {
      a.align = IsDlgButtonChecked(row.centre) ? 2 : IsDlgButtonChecked(row.right) ? 3 : 1;
      a.face = Face63(ItemText(*this, row.face));
      // The font kind is derived from the face after cutting, so the two always match.
      a.fontKind = FontKindOfFace(a.face.c_str());
      a.colour = ColourOfName(ItemText(*this, row.colour).c_str());
    }
    if (row.x) {
      int* values[4] = {&a.x, &a.y, &a.w, &a.h};
      const int ids[4] = {row.x, row.y, row.w, row.h};
      for (int k = 0; k < 4; ++k) {
        long long typed = 0;  // checked at leaving the page; full-width digits read as theirs
        // Text that is no number, or one outside the int range, leaves the earlier value in place.
        if (ReadTypedInteger(ItemText(*this, ids[k]), &typed) && typed >= INT32_MIN && typed <= INT32_MAX)
          *values[k] = (int)typed;
      }
    }
  }
  if (m_preview)
    for (int i = 0; i < kJishaAttrCount; ++i) m_preview->m_attr[i] = m_attr[i];
}

// All fields are checked before ReadBack, so a refused page has changed neither its own values nor
// the preview.
BOOL CJishaInfoPage3::OnKillActive() {
  // A position or size that is no number keeps the page, with the message.
  for (const JishaRowIds& row : kJishaRows)
    if (row.x)
      for (int id : {row.x, row.y, row.w, row.h}) {
        int v;
        if (!ReadIntegerField(m_hWnd, id, &v)) return FALSE;
      }
  ReadBack();
  return CPropertyPage::OnKillActive();
}

void CJishaInfoPage3::OnOK() {
  ReadBack();
  CPropertyPage::OnOK();
}

// ---- page 4 -----------------------------------------------------------------------------
class CJishaPreviewFrame : public CWnd {
 public:
  // The frame keeps a plain pointer to its page; the page owns the frame and deletes it in its
  // destructor.
  explicit CJishaPreviewFrame(CJishaInfoPage4* page) : page_(page) {}
  void OnPaint() override {
    CPaintDC dc(this);
    page_->DrawPreview(dc.m_hDC, page_->m_width, page_->m_height);
  }

 private:
  CJishaInfoPage4* page_;
};

CJishaInfoPage4::CJishaInfoPage4() : CPropertyPage(11036) {}
CJishaInfoPage4::~CJishaInfoPage4() { delete m_frame; }

BOOL CJishaInfoPage4::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CheckRadioButton(291, 293, m_choice == 2 ? 293 : 291);
  // Drops the frame of an earlier initialisation, if there was one, before a new one is attached.
  delete m_frame;
  m_frame = new CJishaPreviewFrame(this);
  m_frame->SubclassDlgItem(281, this);
  RECT r{};
  m_frame->GetClientRect(&r);
  // Taken once here and used for every paint, so the preview is scaled to the frame's size at this
  // moment.
  m_width = r.right - r.left;
  m_height = r.bottom - r.top;
  return TRUE;
}

BOOL CJishaInfoPage4::OnCommand(UINT id, UINT code) {
  if ((id == 291 || id == 293) && code == BN_CLICKED) {
    m_choice = id == 293 ? 2 : 1;
    // The choice takes effect through the repaint, where DrawPreview reads m_choice.
    if (m_frame) m_frame->InvalidateRect(nullptr, TRUE);
    return TRUE;
  }
  return CPropertyPage::OnCommand(id, code);
}

void CJishaInfoPage4::DrawPreview(HDC hdc, int pw, int ph) {
  CDC* dc = CDC::FromHandle(hdc);
  RECT all{0, 0, pw, ph};
  ::FillRect(hdc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
  // Saved so that the clipping, background mode and other changes below can be undone in one step
  // at the end.
  const int saved = ::SaveDC(hdc);
  ::IntersectClipRect(hdc, 0, 0, pw, ph);
  auto box = [&](const JishaAttr& a) {
    RECT r;
    // Positions are thousandths of the frame, with fractions dropped: at a width of 400, x 250 and
    // w 500 give left 100 and right 300.
    r.left = pw * a.x / 1000;
    r.top = ph * a.y / 1000;
    r.right = r.left + pw * a.w / 1000;
    r.bottom = r.top + ph * a.h / 1000;
    return r;
  };
  if (m_choice != 2) {
    RECT logo = box(m_attr[kJishaLogo]);
    DrawBitmapFile(hdc, &logo, JishaLogoPath().c_str(), SRCCOPY);
  }
  ::SetBkMode(hdc, TRANSPARENT);
  const JishaText& set = m_sets[m_choice == 2 ? 1 : 0];
  for (int n = 0; n < 8; ++n) {
    const JishaAttr& a = m_attr[n];
    RECT r = box(a);
    LOGFONT font{};
    // The text height follows the box height, so enlarging h on page 3 enlarges the text.
    font.lfHeight = r.bottom - r.top;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    const std::string face = JishaFaceOf(a);
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face.c_str());
    const UINT align = a.align == 2 ? DT_CENTER : a.align == 3 ? DT_RIGHT : DT_LEFT;
    DrawText2(dc, set.lines[n].c_str(), &r, align | DT_SINGLELINE, 100, 1, (COLORREF)JishaColourRgb(a.colour), &font,
              0, 0);
  }
  ::RestoreDC(hdc, saved);
}

// ---- the sheet ----------------------------------------------------------------------------
CJishaInfo::CJishaInfo(const char* caption) : CPropertySheet(caption) {
  // What the sheet edits is written after OK only: it has nothing to apply before.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  RegisterJishaDialogs();
  AddPage(&m_page1);
  AddPage(&m_page2);
  AddPage(&m_page3);
  AddPage(&m_page4);
  // The pages write straight into page 4, so the preview follows edits that have not been
  // confirmed yet.
  m_page1.m_preview = m_page2.m_preview = &m_page4;
  m_page3.m_preview = &m_page4;
}

// ---- dialog 160 ------------------------------------------------------------------------
CSubJishaInfoDlg::CSubJishaInfoDlg(CWnd* parent) : CDialog(160, parent) { RegisterJishaDialogs(); }

BOOL CSubJishaInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // m_shown counts from 1 and must name the set whose text is in the fields, because StoreSet
  // writes them there.
  m_shown = 1;
  CheckRadioButton(kSubSetRadios[0], kSubSetRadios[kJishaSubSets - 1], kSubSetRadios[0]);
  ShowSet(1);
  IMEopen(m_hWnd, TRUE);
  return TRUE;
}

void CSubJishaInfoDlg::StoreSet() {
  JishaText& t = m_sets[m_shown - 1];
  for (int n = 0; n < 8; ++n) t.lines[n] = ItemText(*this, kJishaLineIds[n]);
  t.footer = ItemText(*this, kJishaFooterId);
}

void CSubJishaInfoDlg::ShowSet(int shown) {
  // Numbers outside 1 to kJishaSubSets are ignored, which keeps the index shown - 1 valid.
  if (shown < 1 || shown > kJishaSubSets) return;
  m_shown = shown;
  const JishaText& t = m_sets[shown - 1];
  for (int n = 0; n < 8; ++n) SetDlgItemText(kJishaLineIds[n], t.lines[n].c_str());
  SetDlgItemText(kJishaFooterId, t.footer.c_str());
}

BOOL CSubJishaInfoDlg::OnCommand(UINT id, UINT code) {
  for (int i = 0; i < kJishaSubSets; ++i) {
    if ((int)id == kSubSetRadios[i] && code == BN_CLICKED) {
      // Stored first, while m_shown still names the old set; in the other order the edits would be
      // overwritten by the new set's text.
      StoreSet();
      ShowSet(i + 1);
      return TRUE;
    }
  }
  return CDialog::OnCommand(id, code);
}

void CSubJishaInfoDlg::OnOK() {
  // Sets left earlier were stored at the switch, so only the one on display still has to be saved.
  StoreSet();
  EndDialog(IDOK);
}
