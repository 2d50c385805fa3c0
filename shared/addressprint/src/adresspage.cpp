// The page of an address dialog: its layout, where it lies in the preview and what each
// layout content draws on it.
#include <cctype>
#include <cstring>
#include <string>

#include "addressprint/adressdlg.h"
#include "addressprint/previewwnd.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "rovena3/rovena3.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"

namespace addressprint {

// Draws the address page, on the preview and on the printer alike. ReadPageLayout reads the layout
// of the current kind, DrawPage fixes the drawing mode and the paper rectangle, and DrawAdressPage
// then goes through the layout's contents for each label position, or once for an envelope or
// postcard. In mode 1 the rectangle is computed from the preview's size; in mode 2 it is the one
// the print job has put into m_PageRect. Seal texts come from m_Labels where m_LabelState says
// filled, the other kinds' from m_Single.
CAdressDlgBase::CAdressDlgBase(UINT templateId, CWnd* parent, const AdressVariant& variant)
    : CDialog(templateId, parent), m_Variant(&variant) {
  ResetLabels();
}

// The window is destroyed while its object still exists, as the object handles the window's last
// messages.
CAdressDlgBase::~CAdressDlgBase() {
  ReleaseAdressPrinter();
  if (m_Preview) {
    if (m_Preview->m_hWnd) m_Preview->DestroyWindow();
    delete m_Preview;
  }
}

void CAdressDlgBase::ResetLabels() {
  for (int i = 0; i < kLabelPositions; ++i) {
    m_LabelState[i] = kLabelEmpty;
    m_Labels[i].Clear();
  }
  m_Selected = m_Hovered = -1;
}

// Returns false and changes nothing for a position off the sheet. Texts from slotTexts on are
// emptied: with 10, entries 10 (kTextNo) to 14 (kTextKenmei) go, so leftovers of the source cannot
// stay in the label.
bool CAdressDlgBase::FillLabel(int position, const AdressSlotTexts& texts) {
  if (position < 0 || position >= LabelCount()) return false;
  m_Labels[position] = texts;
  for (int i = m_Variant->slotTexts; i < kAdressTextCount; ++i) m_Labels[position].text[i].clear();
  m_LabelState[position] = kLabelFilled;
  return true;
}

void CAdressDlgBase::ClearLabel(int position) {
  if (position < 0 || position >= LabelCount()) return;
  m_Labels[position].Clear();
  m_LabelState[position] = kLabelEmpty;
}

// A position outside the labels, such as the -1 passed for envelopes and postcards, means
// m_Single. A program with 10 texts has no date, as kTextDate is 11, and gets an empty string.
// Longer text is cut to size and still terminated.
void CAdressDlgBase::GetDateText(int position, char* buf, int size) const {
  if (!buf || size <= 0) return;
  const AdressSlotTexts& s = position >= 0 && position < kLabelPositions ? m_Labels[position] : m_Single;
  const std::string date = m_Variant->slotTexts > kTextDate ? s.text[kTextDate] : std::string();
  std::snprintf(buf, (size_t)size, "%s", date.c_str());
}

// Gives 0 while no valid kind is chosen; otherwise the code of the side shown, 2 being the back.
int CAdressDlgBase::FuutouPageCode() const {
  if (m_FuutouKind < 1 || m_FuutouKind > kFuutouKinds) return 0;
  return GetFuutouLayut(m_FuutouKind, m_Back ? 2 : 1);
}

// List pages have no layout to read and answer 1, so a redraw goes ahead. An envelope without a
// kind answers 0, which OnCommand also accepts.
int CAdressDlgBase::ReadPageLayout() {
  const int group = GetLayoutGroupNo();
  switch (m_Kind) {
    case kKindSeal: return ReadAdressLayout(group);
    case kKindFuutou:
      if (m_FuutouKind < 1) return 0;
      return ReadFuutouLayout(group, GetFuutouWriting(), m_FuutouKind, m_Back ? 2 : 1);
    case kKindHagaki: return ReadHagakiLayout(group, m_Back ? 2 : 1);
    default: return 1;
  }
}

PreviewGeometry CAdressDlgBase::ComputePreviewGeometry(int clientW, int clientH) {
  PreviewGeometryInput in;
  in.kind = m_Kind;
  in.clientW = clientW;
  in.clientH = clientH;
  in.writing = m_Kind == kKindFuutou ? GetFuutouWriting() : m_Writing;
  if (m_Kind == kKindFuutou) {
    const int code = FuutouPageCode();
    SIZE size{0, 0};
    GetFuutouSize(code, &size);
    char name[16] = {};
    GetFuutouIniKey(code, name);
    in.fuutouW = (int)size.cx;
    in.fuutouH = (int)size.cy;
    in.flapWidth = GetPrnFuutouNorisiroIni(name);
    // With no flap stored, a tenth of the height stands in: a height of 2400 gives 240.
    m_FlapWidth = in.flapWidth != 0 ? in.flapWidth : in.fuutouH / 10;
  }
  const PreviewGeometry g = PreviewPageGeometry(in);
  // Overwrites whatever page a print job left here, so the preview works from its own size at each
  // drawing.
  m_PageRect = RECT{g.x, g.y, g.x + g.w, g.y + g.h};
  m_PageW = g.w;
  m_PageH = g.h;
  if (m_Kind == kKindFuutou) m_FlapHeight = g.flapHeight;
  if (m_Kind == kKindHagaki) m_PostcardScale = g.postcardScale;
  if (m_Preview) m_Preview->m_PageRect = m_PageRect;
  return g;
}

// Mode 1 is the preview, any other the printer. Zoom and scroll are taken from the preview in mode
// 1 alone; a printed page keeps zoom 1 and scroll 0.
void CAdressDlgBase::DrawPage(int mode, CDC* dc, int x, int y) {
  int zoom = 1, sx = 0, sy = 0;
  if (m_Preview && mode == 1) {
    zoom = m_Preview->m_Zoom;
    sx = m_Preview->m_ScrollX;
    sy = m_Preview->m_ScrollY;
  }
  if (mode == 1) {
    const int W = m_Preview ? m_Preview->m_ClientW : 0, H = m_Preview ? m_Preview->m_ClientH : 0;
    ComputePreviewGeometry(W, H);
    SetDrawMode(1);
  } else {
    SetDrawMode(2);
  }
  double d[4];
  RectToDblRect(&m_PageRect, d);
  // Has to come before the drawing calls, which take their scale from this rectangle.
  SetPaperRect(d, zoom, nullptr, nullptr);
  if (mode == 1) DrawPaperFrame(dc, x - sx, y - sy, zoom);
  if (IsListKind(m_Kind)) {
    // The hook gets x and y without the scroll and the scroll beside them, whereas DrawAdressPage
    // subtracts it itself.
    if (m_ListHooks.drawPage) m_ListHooks.drawPage(m_Kind, dc, x, y, m_PageRect, sx, sy, zoom);
  } else if (m_Kind != kKindNone) {
    DrawAdressPage(dc, x, y, POINT{sx, sy}, zoom);
  }
}

namespace {

bool IsLogo(const char* name) {
  std::string up = name ? name : "";
  // The cast matters for double-byte names: toupper is undefined for the negative values a signed
  // char can hold.
  for (char& c : up) c = (char)std::toupper((unsigned char)c);
  return up == "LOGO.BMP";
}

}  // namespace

void CAdressDlgBase::DrawAdressPage(CDC* dc, int x, int y, POINT scroll, int zoom) {
  // Closes the company page on every way out, including the early return for other kinds.
  struct CompanyPage {
    CLytRender* r;
    explicit CompanyPage(CLytRender* render) : r(render) { r->BeginCompanyPage(); }
    ~CompanyPage() { r->EndCompanyPage(); }
  } companyPage(this);
  x -= scroll.x;
  y -= scroll.y;
  const double z = zoom;
  int positions = 1;
  if (m_Kind == kKindSeal) {
    DrawPaperFrame(dc, x, y, z);
    DrawAdressSheetFrame(dc, m_LabelState, m_Selected, m_Hovered, m_SheetType, x, y, z);
    positions = LabelCount();
  } else if (m_Kind == kKindFuutou) {
    DrawFuutouFrame(dc, IsFuutouTate() ? 1 : 0, m_Back ? 0 : 1, m_FlapHeight, x, y, z);
  } else if (m_Kind == kKindHagaki) {
    DrawPaperFrame(dc, x, y, z);
    if (!m_Back) DrawHagakiFrame(dc, x, y, m_PostcardScale, z);
  } else {
    return;
  }
  const int company = m_JishaMain ? 1 : 2;
  const int known = m_Variant->slotTexts;
  // The own-company lines are the same on every label: read once a page.
  std::string companyLines[8];
  // Marks which lines have been read, apart from their text, so an empty line is not read again
  // for the next label.
  bool companyRead[8] = {};
  for (int p = 0; p < positions; ++p) {
    // -1 with m_Single stands for a page without label positions; a seal puts its sheet type and
    // label here.
    int sheet = -1;
    const AdressSlotTexts* s = &m_Single;
    if (m_Kind == kKindSeal) {
      if (m_LabelState[p] != kLabelFilled) continue;
      sheet = m_SheetType;
      s = &m_Labels[p];
    }
    // Texts the program never fills draw nothing, whatever the set holds.
    auto text = [&](int i) -> std::string { return i < known ? s->text[i] : std::string(); };
    for (int i = 0; i < contentCount; ++i) {
      const LytContent* c = &contents[i];
      const std::string key = (const char*)c->key;
      if (key == "@TORIHIKISAKI") {
        std::string name = text(kTextName);
        // Where the variant has this at 0, the name already carries its honorific, and adding it
        // here would print it twice.
        if (m_Variant->honorificAtDrawing) name += HonorificSuffix(m_Honorific);
        DrawItemText(dc, sheet, p, c, name.c_str(), x, y, z);
      } else if (key == "@KENMEI") {
        if (!text(kTextKenmei).empty()) DrawTitleText(dc, sheet, p, c, c->text, text(kTextKenmei).c_str(), x, y, z);
      } else if (key == "@KINGAKU") {
        if (!text(kTextKingaku).empty()) DrawKingaku(dc, sheet, p, c, c->text, text(kTextKingaku).c_str(), x, y, z);
      } else if (key == "@BUSHO") {
        if (!text(kTextBusho).empty()) DrawItemText(dc, sheet, p, c, text(kTextBusho).c_str(), x, y, z);
      } else if (key == "@NO") {
        // Without a number the layout's own prefix is left out too, instead of standing alone.
        if (!text(kTextNo).empty())
          DrawItemText(dc, sheet, p, c, (std::string((const char*)c->text) + text(kTextNo)).c_str(), x, y, z);
      } else if (key == "@DATE") {
        char date[128] = {};
        GetDateText(m_Kind == kKindSeal ? p : -1, date, sizeof date);
        DrawItemText(dc, sheet, p, c, date, x, y, z);
      } else if (key == "@KOUJIMEI") {
        if (!text(kTextKoujimei).empty())
          DrawTitleText(dc, sheet, p, c, c->text, text(kTextKoujimei).c_str(), x, y, z);
      } else if (key == "@MEMO") {
        // The low three bits choose the memo: 1 to 4 give m_Memo[0] to m_Memo[3], while 0 and 5 to
        // 7 fall back to the first. Option 10 has low bits 2 and so draws m_Memo[1].
        const int n = c->option & 7;
        const std::string& memo = m_Memo[n >= 1 && n <= 4 ? n - 1 : 0];
        if (!memo.empty()) DrawMemoText(dc, sheet, p, c, memo.c_str(), x, y, z);
      } else if (key == "@MAIL") {
        // text returns a new string; binding it to a const reference keeps it alive for this
        // branch.
        const std::string& code = text(kTextPost);
        // Bits 3 to 9 must be clear for the code to be drawn in one piece. Option 4 passes and
        // puts 〒 in front; option 12 has bit 3 set and goes to DrawMail, as do vertical and empty
        // codes.
        if ((c->option & 0x3F8) == 0 && c->vertical != 1 && !code.empty()) {
          // The whole code on one line is never cut: smaller when its box is too narrow, as
          // on the preview, whose small fonts are wider in proportion than the printer's.
          const std::string shown = (c->option & 4) ? "〒 " + code : code;
          RECT box = GetContentDeviceRect(c, sheet, p, x, y, z);
          LOGFONT lf;
          MakeContentFont(&lf, c, GetContentFontHeight(c, sheet, p, z), c->underline);
          const int bk = SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
          DrawNumberFit(dc->GetSafeHdc(), shown.c_str(), &box, (UINT)c->format, ContentColour(c), &lf);
          SetBkMode(dc->GetSafeHdc(), bk);
          DrawMail(dc, sheet, p, c, "", x, y, z);  // its frame, when it has one
        } else {
          DrawMail(dc, sheet, p, c, code.c_str(), x, y, z);
        }
      } else if (key == "@ADD1") {
        std::string a;
        const int parts[5] = {kTextKen, kTextCity, kTextTown, kTextBanchi, kTextApart};
        // Bit b adds parts[b], in this order and with nothing between: option 7 joins kTextKen,
        // kTextCity and kTextTown, and option 24 joins kTextBanchi and kTextApart.
        for (int b = 0; b < 5; ++b)
          if (c->option & (1 << b)) a += text(parts[b]);
        DrawItemText(dc, sheet, p, c, a.c_str(), x, y, z);
      } else if (key == "@ADD2") {
        char line[128] = {};
        const int n = c->option;
        if (n >= 0 && n < 8) {
          if (!companyRead[n]) companyLines[n] = GetJishaInfoIni(n, line, company), companyRead[n] = true;
          DrawItemText(dc, sheet, p, c, companyLines[n].c_str(), x, y, z);
        } else {
          DrawItemText(dc, sheet, p, c, GetJishaInfoIni(n, line, company), x, y, z);
        }
      } else if (key == "@ADD3") {
        DrawJishaInfo(dc, sheet, p, c, company, x, y, z);
      } else if (key == "@TELFAX") {
        DrawItemText(dc, sheet, p, c, text(c->option != 0 ? kTextFax : kTextTel).c_str(), x, y, z);
      } else if (key == "STATIC3") {
        if (!m_ZaichuuOn) continue;
        if (m_ZaichuuFramed)
          DrawFrameText(dc, sheet, p, c, m_ZaichuuText.c_str(), x, y, z);
        else
          DrawItemText(dc, sheet, p, c, m_ZaichuuText.c_str(), x, y, z);
      } else if (key == "STATIC") {
        // Bit 0 of the option keeps a fixed text from being drawn.
        if (!(c->option & 1)) DrawItemText(dc, sheet, p, c, c->text, x, y, z);
      } else if (key == "LINE1") {
        DrawYokoLine(dc, sheet, p, c, c->format, x, y, z);
      } else if (key == "LINE2") {
        DrawTateLine(dc, sheet, p, c, c->format, x, y, z);
      } else if (key == "RECT") {
        DrawRect(dc, sheet, p, c, c->format, x, y, z);
      } else if (key == "PICT") {
        // LOGO.BMP, in any letter case, is drawn only with m_JishaMain on; other pictures do not
        // depend on it.
        if (m_JishaMain || !IsLogo(c->text)) DrawPict(dc, sheet, p, c, c->text, x, y, z);
      }
    }
  }
}

// Draws the sheet frame straight onto the preview, without a repaint of the page, from the current
// label states, selection and hover. It works at zoom 1 from the origin, and sets the paper
// rectangle again because the last drawing may have used another zoom.
void CAdressDlgBase::DrawLabelFrames() {
  if (!m_Preview || !m_Preview->m_hWnd) return;
  CClientDC dc(m_Preview);
  double d[4];
  RectToDblRect(&m_PageRect, d);
  SetPaperRect(d, 1, nullptr, nullptr);
  DrawAdressSheetFrame(&dc, m_LabelState, m_Selected, m_Hovered, m_SheetType, 0, 0, 1);
}

}  // namespace addressprint
