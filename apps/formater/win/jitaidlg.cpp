// The font dialog (138) and the picture-file choice (142).
#include <string>

#include "plat/controls.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "propdlgs.h"
#include "propids.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/startup.h"

namespace {

const int kAlignRadios[6] = {IDC_JT_TOP, IDC_JT_VMIDDLE, IDC_JT_BOTTOM, IDC_JT_LEFT, IDC_JT_HCENTRE, IDC_JT_RIGHT};

// Called by EnumFontFamilies for each font family; data is the dialog whose list receives the face
// name. Returning 1 keeps the enumeration going, 0 would stop it.
int AddFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM data) {
  auto* dlg = reinterpret_cast<CDialog*>(data);
  dlg->SendDlgItemMessage(IDC_JT_FACES, LB_ADDSTRING, 0, (LPARAM)lf->lfFaceName);
  return 1;
}

}  // namespace

CJitaiDlg::CJitaiDlg(CWnd* parent) : CDialog(IDD_JITAI, parent) { RegisterPropertyResources(); }

CJitaiDlg::~CJitaiDlg() {
  // The dialog owns the font of the last sample; earlier ones are deleted as Sample replaces them.
  if (sampleFont_) DeleteObject(sampleFont_);
}

void CJitaiDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_JT_SIZE, sizePercent);
  // The spin control reaches down to 0, but a size of 0 is refused here.
  DDV_MinMaxInt(dx, sizePercent, 1, 100);
}

BOOL CJitaiDlg::OnInitDialog() {
  // Vertical text has no alignment choice: the six radios are cleared and disabled, and
  // ReadControls then gives an align of 0.
  if (vertical == 1) {
    for (int id : kAlignRadios) {
      CheckDlgButton(id, BST_UNCHECKED);
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    }
  } else {
    // align is a sum of bits: 4 middle or 8 bottom, and 1 centre or 2 right. No bit means top and
    // left, so 6 shows middle and right.
    CheckDlgButton((align & 4) ? IDC_JT_VMIDDLE : (align & 8) ? IDC_JT_BOTTOM : IDC_JT_TOP, BST_CHECKED);
    CheckDlgButton((align & 1) ? IDC_JT_HCENTRE : (align & 2) ? IDC_JT_RIGHT : IDC_JT_LEFT, BST_CHECKED);
  }
  // A weight other than 400, 700 or 900 checks none of the three, and ReadControls turns that into
  // 0.
  CheckDlgButton(IDC_JT_NORMAL, weight == 400 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_JT_BOLD, weight == 700 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_JT_HEAVY, weight == 900 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_JT_UNDERLINE, underline != 0 ? BST_CHECKED : BST_UNCHECKED);
  // underline holds the number of dots, with 0 for no underline.
  SetDlgItemInt(IDC_JT_ULDOTS, (UINT)underline, TRUE);
  CheckDlgButton(IDC_JT_STRIKE, strikeOut ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_JT_ITALIC, italic ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_JT_FACE, fontName.c_str());
  HDC dc = GetDC(nullptr);
  EnumFontFamilies(dc, nullptr, AddFace, (LPARAM)this);
  ReleaseDC(nullptr, dc);
  // LB_FINDSTRING looks for an entry that begins with the name, so a longer face name can be
  // selected. The -1 searches from the top.
  const LRESULT found = SendDlgItemMessage(IDC_JT_FACES, LB_FINDSTRING, (WPARAM)-1, (LPARAM)fontName.c_str());
  if (found != LB_ERR) SendDlgItemMessage(IDC_JT_FACES, LB_SETCURSEL, (WPARAM)found);
  SendDlgItemMessage(IDC_JT_ULDOTS_SPIN, UDM_SETRANGE32, 0, 100);
  SendDlgItemMessage(IDC_JT_SIZE_SPIN, UDM_SETRANGE32, 0, 100);
  if (fixedUnderline == 1) {
    for (int id : {(int)IDC_JT_ULDOTS, (int)IDC_JT_ULDOTS_SPIN})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    for (int id : kAlignRadios)
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  }
  return CDialog::OnInitDialog();
}

// Reads the controls into the members, for the sample as well as for OK. The members set before
// the underline check keep their new values even when it returns false.
bool CJitaiDlg::ReadControls() {
  auto on = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
  weight = on(IDC_JT_NORMAL) ? 400 : on(IDC_JT_BOLD) ? 700 : on(IDC_JT_HEAVY) ? 900 : 0;
  align = 0;
  // Rebuilds the sum that OnInitDialog took apart: middle and right give 4 + 2 = 6, top and left
  // add nothing.
  if (!fixedUnderline && !vertical) {
    if (on(IDC_JT_VMIDDLE)) align += 4;
    else if (on(IDC_JT_BOTTOM)) align += 8;
    if (on(IDC_JT_HCENTRE)) align += 1;
    else if (on(IDC_JT_RIGHT)) align += 2;
  }
  underline = on(IDC_JT_UNDERLINE) ? 1 : 0;
  strikeOut = on(IDC_JT_STRIKE) ? 1 : 0;
  italic = on(IDC_JT_ITALIC) ? 1 : 0;
  // A fixed underline is 1 whatever the controls say. Otherwise a checked underline takes its dots
  // from the field, where 0 or unreadable text is refused.
  if (fixedUnderline) {
    underline = 1;
  } else if (on(IDC_JT_UNDERLINE)) {
    BOOL ok = FALSE;
    underline = (int)GetDlgItemInt(IDC_JT_ULDOTS, &ok, TRUE);
    if (underline == 0) {
      MessageBox(m_hWnd, "下線ﾄﾞｯﾄ数が設定されていません。", "ｴﾗｰ", MB_OK);
      return false;
    }
  }
  GetDlgItemText(IDC_JT_FACE, fontName);
  return true;
}

void CJitaiDlg::Sample() {
  if (!ReadControls()) return;
  CWnd* sample = GetDlgItem(IDC_JT_SAMPLE);
  if (!sample) return;
  RECT r{};
  sample->GetClientRect(&r);
  // The sample text takes eight tenths of the frame: a frame 50 pixels high gives a font height of
  // 40. The size percentage plays no part.
  const int height = (r.bottom - r.top) * 8 / 10;
  HFONT font = CreateFont(height, 0, 0, 0, weight, (DWORD)italic, underline ? 1 : 0, (DWORD)strikeOut,
                          SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x52,
                          fontName.c_str());
  // The control gets the new font before the old one is deleted, so it is not left holding a
  // deleted font.
  plat::SetWindowFont(sample->m_hWnd, font);
  if (sampleFont_) DeleteObject(sampleFont_);
  sampleFont_ = font;
}

BOOL CJitaiDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_JT_FACES && code == LBN_SELCHANGE) {
    const LRESULT sel = SendDlgItemMessage(IDC_JT_FACES, LB_GETCURSEL);
    if (sel != LB_ERR) {
      char face[LF_FACESIZE + 1] = "";
      SendDlgItemMessage(IDC_JT_FACES, LB_GETTEXT, (WPARAM)sel, (LPARAM)face);
      // ReadControls takes the face from this field, not from the list, so the selection has to be
      // copied here.
      SetDlgItemText(IDC_JT_FACE, face);
    }
    return TRUE;
  }
  if (id == IDC_JT_SAMPLE_BTN && code == BN_CLICKED) {
    Sample();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CJitaiDlg::OnOK() {
  // Both steps can refuse and leave the dialog open: this one for the underline, the next for the
  // size limits.
  if (!ReadControls()) return;
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// ---- 142 ------------------------------------------------------------------------------------
namespace {

// The preview frame: draws the chosen bitmap whenever it is painted.
class PreviewPane : public CWnd {
 public:
  explicit PreviewPane(CFileSentakuDlg* dlg) : dlg_(dlg) {}
  void OnPaint() override {
    // CPaintDC also marks the area as painted. It is needed even when no bitmap is chosen, or
    // paint messages would keep coming.
    CPaintDC dc(this);
    dlg_->PaintPreview(dc.m_hDC);
  }

 private:
  // Not owned; the dialog holds the pane in pane_.
  CFileSentakuDlg* dlg_;
};

}  // namespace

CFileSentakuDlg::CFileSentakuDlg(CWnd* parent) : CDialog(IDD_FILE_SENTAKU, parent) { RegisterPropertyResources(); }

CFileSentakuDlg::~CFileSentakuDlg() = default;

void CFileSentakuDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_FS_NAME, fileName); }

BOOL CFileSentakuDlg::OnInitDialog() {
  const BOOL r = CDialog::OnInitDialog();
  pane_ = std::make_unique<PreviewPane>(this);
  // Subclassing sends the frame control's paint messages to the pane, which hands the drawing back
  // to PaintPreview.
  pane_->SubclassDlgItem(IDC_FS_PREVIEW, this);
  const std::string folder = GetLayoutDrv().c_str();
  int n = 0;
  for (const plat::FileInfo& f : plat::ListFiles(folder + "*.bmp")) {
    if (f.isDir) continue;
    // Folders are skipped before the count, so the list takes up to MAX_FILES files and ignores
    // the rest.
    if (n++ == MAX_FILES) break;
    SendDlgItemMessage(IDC_FS_LIST, LB_ADDSTRING, 0, (LPARAM)f.name.c_str());
  }
  return r;
}

BOOL CFileSentakuDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_FS_LIST && code == LBN_SELCHANGE) {
    const LRESULT sel = SendDlgItemMessage(IDC_FS_LIST, LB_GETCURSEL);
    if (sel != LB_ERR) {
      char name[512] = "";
      SendDlgItemMessage(IDC_FS_LIST, LB_GETTEXT, (WPARAM)sel, (LPARAM)name);
      fileName = name;
      SetDlgItemText(IDC_FS_NAME, name);
      // Folder and name are joined as they stand, so the folder must end with its separator. The
      // path is set before the repaint that reads it.
      previewPath_ = std::string(GetLayoutDrv().c_str()) + name;
      if (CWnd* frame = GetDlgItem(IDC_FS_PREVIEW)) frame->Invalidate();
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CFileSentakuDlg::PaintPreview(HDC dc) {
  // Nothing is drawn until a list entry is chosen; a name typed in the field does not change the
  // preview.
  if (previewPath_.empty()) return;
  RECT r{};
  if (CWnd* frame = GetDlgItem(IDC_FS_PREVIEW)) frame->GetClientRect(&r);
  // The pixels as they are, stretched over the whole frame; an unreadable file draws nothing.
  DrawBitmapFile(dc, &r, previewPath_.c_str(), SRCCOPY);
}
