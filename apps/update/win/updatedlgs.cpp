/*
 * Draws the updater's pictures and runs its three dialogs. The view fills a dialog's public fields
 * before DoModal, OnInitDialog puts them into the controls, and the view reads the result
 * afterwards. The destination dialog browses by changing the process's current folder, from which
 * the folder list is filled; OK, Cancel and Back each put the starting drive back.
 */
#include "plat/controls.h"
#include "plat/cursor.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "updatebmp.h"
#include "updatedest.h"
#include "updateids.h"
#include "updatewin.h"

BOOL DrawBmpFile(HDC dc, const RECT* r, const char* path, DWORD rop) {
  BmpImage image;
  if (!dc || !r || !path || !ReadBmpImage(path, image)) return FALSE;
  // A palette of the colour table while the picture is stretched in.
  HPALETTE palette = nullptr, old = nullptr;
  if (image.colors > 0) {
    std::string bytes(sizeof(LOGPALETTE) + image.colors * sizeof(PALETTEENTRY), '\0');
    auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)image.colors;
    for (int i = 0; i < image.colors; ++i) {
      // The file's entries store blue first and PALETTEENTRY red first, so the channels are copied
      // by name.
      const RGBQUAD& q = image.Info()->bmiColors[i];
      lp->palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    palette = CreatePalette(lp);
  } else {
    palette = (HPALETTE)GetStockObject(DEFAULT_PALETTE);
  }
  if (palette) {
    old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  const BITMAPINFOHEADER& h = image.Header();
  // A negative biHeight marks rows stored top down, but the source rectangle takes the plain
  // height: -200 is passed as 200.
  const int lines = StretchDIBits(dc, 0, 0, r->right, r->bottom, 0, 0, h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight,
                                  image.bits.data(), image.Info(), DIB_RGB_COLORS, rop);
  // The palette must be out of the DC before it is deleted; the stock palette, used when there is
  // no colour table, is not deleted.
  if (old) SelectPalette(dc, old, FALSE);
  if (palette && image.colors > 0) DeleteObject(palette);
  return lines > 0;
}

// A picture frame of a dialog: draws its picture file over its client area.
class CPictureFrame : public CWnd {
 public:
  explicit CPictureFrame(std::string file) : file_(std::move(file)) {}
  void OnPaint() override {
    CPaintDC dc(this);
    RECT r;
    GetClientRect(&r);
    if (!file_.empty()) DrawBmpFile(dc.m_hDC, &r, file_.c_str(), SRCCOPY);
  }

 private:
  std::string file_;
};

namespace {
// The dialog keeps the returned frame in frame_, so the object is still there while the control
// gets messages.
std::unique_ptr<CPictureFrame> AttachPicture(CDialog* dlg, const std::string& file) {
  auto frame = std::make_unique<CPictureFrame>(file);
  frame->SubclassDlgItem(IDC_UPD_PICTURE, dlg);
  return frame;
}
}  // namespace

// ---- 132 ------------------------------------------------------------------------------
CUpDateStartDlg::CUpDateStartDlg(CWnd* parent) : CDialog(IDD_UPDATE_START, parent) {}
// Defined here because the unique_ptr needs the complete CPictureFrame to delete it, and the
// header only declares that class.
CUpDateStartDlg::~CUpDateStartDlg() = default;

BOOL CUpDateStartDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_masterAdjust == 0) SetWindowText("アップデート");
  SetDlgItemText(IDC_UPD_NOTES, m_notes.c_str());
  frame_ = AttachPicture(this, m_picture);
  return TRUE;
}

// ---- 130 ------------------------------------------------------------------------------
CUpDateDestDlg::CUpDateDestDlg(CWnd* parent) : CDialog(IDD_UPDATE_DEST, parent) {}
CUpDateDestDlg::~CUpDateDestDlg() = default;

BOOL CUpDateDestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Taken before any _chdir below, as RestoreDrive returns to this drive. _getdrive counts from 1
  // for A.
  drive_ = _getdrive();
  if (!m_chosen) {
    if (m_info) m_dest = m_info->Line(16);
    if (m_info) {
      const std::string installed = InstalledDestination(*m_info);
      if (!installed.empty()) m_dest = installed;
    }
  }
  // An updater started from a folder outside the suite's drives browses the suite's, not
  // the host's root folder.
  if (const int browse = BrowseStartDrive(drive_, m_dest)) {
    // Drive 3 gives 'A' + 2, the root C:\.
    const char root[4] = {(char)('A' + browse - 1), ':', '\\', 0};
    _chdir(root);
  }
  auto* drives = static_cast<CListBox*>(GetDlgItem(IDC_UPD_DRIVES));
  for (const std::string& d : DriveEntries()) drives->AddString(d.c_str());
  SetDlgItemText(IDC_UPD_DEST, m_dest.c_str());
  SetDlgItemText(IDC_UPD_NOTES, m_notes.c_str());
  FillFolders();
  frame_ = AttachPicture(this, m_picture);
  return TRUE;
}

void CUpDateDestDlg::FillFolders() {
  CWaitCursor wait;
  auto* folders = static_cast<CListBox*>(GetDlgItem(IDC_UPD_FOLDERS));
  folders->ResetContent();
  char cwd[1024] = {};
  if (!_getcwd(cwd, sizeof cwd)) return;
  for (const std::string& f : FolderEntries(cwd)) folders->AddString(f.c_str());
}

void CUpDateDestDlg::OnDrive() {
  auto* drives = static_cast<CListBox*>(GetDlgItem(IDC_UPD_DRIVES));
  const int at = drives->GetCurSel();
  if (at < 0) return;
  CString entry;
  drives->GetText(at, entry);
  if (entry.GetLength() < 3) return;
  // In an entry such as [-c-] the third character is the drive letter, which gives the root C:\.
  const char letter = (char)toupper((unsigned char)entry[2]);
  const char root[4] = {letter, ':', '\\', 0};
  // A drive that cannot be entered leaves the field and the folder list as they were.
  if (_chdir(root) != 0) return;
  SetDlgItemText(IDC_UPD_DEST, root);
  FillFolders();
}

void CUpDateDestDlg::OnFolder() {
  auto* folders = static_cast<CListBox*>(GetDlgItem(IDC_UPD_FOLDERS));
  const int at = folders->GetCurSel();
  if (at < 0) return;
  CString entry;
  folders->GetText(at, entry);
  std::string name = entry.c_str();
  // [DATA] becomes DATA, and [..] becomes .., which leads to the parent folder.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  const int drive = _getdrive();
  // Without a backslash after the colon, C:DATA is taken relative to the current folder of C, the
  // one the list shows.
  const std::string path = std::string(1, (char)('A' + drive - 1)) + ":" + name;
  if (_chdir(path.c_str()) != 0) return;
  char cwd[1024] = {};
  // Reading the folder back gives the full path: from C:\A, choosing B shows C:\A\B.
  if (_getcwd(cwd, sizeof cwd)) SetDlgItemText(IDC_UPD_DEST, cwd);
  FillFolders();
}

void CUpDateDestDlg::RestoreDrive() { _chdrive(drive_); }

BOOL CUpDateDestDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_UPD_DRIVES && code == LBN_SELCHANGE) {
    OnDrive();
    return TRUE;
  }
  if (id == IDC_UPD_FOLDERS && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    OnFolder();
    return TRUE;
  }
  if (id == IDC_UPD_BACK && code == BN_CLICKED) {
    RestoreDrive();
    // A result of its own lets the view tell Back from Cancel.
    EndDialog(IDC_UPD_BACK);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CUpDateDestDlg::OnOK() {
  CString text;
  GetDlgItemText(IDC_UPD_DEST, text);
  m_dest = text.c_str();
  RestoreDrive();
  EndDialog(IDOK);
}

void CUpDateDestDlg::OnCancel() {
  RestoreDrive();
  CDialog::OnCancel();
}

// ---- 133 ------------------------------------------------------------------------------
CUpDateConfirmDlg::CUpDateConfirmDlg(CWnd* parent) : CDialog(IDD_UPDATE_CONFIRM, parent) {}
CUpDateConfirmDlg::~CUpDateConfirmDlg() = default;

BOOL CUpDateConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_UPD_NOTES, m_dest.c_str());
  frame_ = AttachPicture(this, m_picture);
  return TRUE;
}
