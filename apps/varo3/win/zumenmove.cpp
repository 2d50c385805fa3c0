// Receiving moved or copied drawings, and the ledger's CAD session with its crash recovery.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cadlink/cadlink.h"
#include "ostrel3/ostrel3.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/registry.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "varo3ini.h"
#include "zumendlgs.h"

void RegisterZumenResources();

namespace {
// One preview control of the move dialog. Painting the control ends up in
// CZumenMoveDlg::PaintSlot, so the drawing code stays in the dialog. dlg_ is a plain pointer back
// to the dialog that holds the pane in m_panes.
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

// Reduces a path to the bare file name for comparing two drawings. Line ends go first because
// fgets leaves them on; the folder goes before the extension, so a dot in a folder name cuts
// nothing. "C:\a.b\K01.x" gives "K01".
std::string NameOnly(std::string path) {
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  const size_t slash = path.find_last_of('\\');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos) path.resize(dot);
  return path;
}

std::string WithSlash(const char* folder) {
  std::string s = folder ? folder : "";
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}

// Shows the file dialog for the session's choose hook. IDOK fills the session's paths array; 91 to
// 94 fill the request instead and return that number; IDCANCEL changes neither.
int ChooseZumen(ZumenRequest& req, HWND owner, const char* cadFolder, std::string paths[CAD_DRAWING_SLOTS]) {
  CZumenFileDlg dlg;
  dlg.m_base = req.base;
  dlg.m_title = req.title;
  dlg.m_text2 = req.text2;
  dlg.m_cadFolder = cadFolder ? cadFolder : "";
  dlg.m_owner = owner;
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  if (dlg.m_result >= 91 && dlg.m_result <= 94) {
    for (int i = 0; i < ZUMEN_SLOTS; ++i)
      req.paths[i] = !dlg.m_paths[i].empty() && plat::FileExists(dlg.m_paths[i]) ? dlg.m_paths[i] : "";
    return dlg.m_result;
  }
  for (int i = 0; i < ZUMEN_SLOTS; ++i) paths[i] = dlg.m_paths[i];
  return IDOK;
}
}  // namespace

CZumenMoveDlg::CZumenMoveDlg() : CDialog(IDD_ZUMENMOVE, nullptr) { RegisterZumenResources(); }
CZumenMoveDlg::~CZumenMoveDlg() = default;

BOOL CZumenMoveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_operation == 23 ? "図面ﾌｧｲﾙの移動先指定" : "図面ﾌｧｲﾙの複写先指定");
  for (int i = 0; i < ZUMEN_SLOTS; ++i) {
    m_panes[i] = std::make_unique<SlotPane>(this, i);
    m_panes[i]->SubclassDlgItem(IDC_ZM_PREVIEW1 + i, this);
  }
  return TRUE;
}

// Tries the file's preview and falls through to a grey fill when the slot has no file or
// RzfFilePreview returns 0.
void CZumenMoveDlg::PaintSlot(int slot, HDC dc, const RECT& r) {
  const std::string path = ZumenPath(m_targetBase, slot + 1);
  if (plat::FileExists(path)) {
    const RECT size{0, 0, r.bottom - r.top, r.right - r.left};
    if (RzfFilePreview(m_hWnd, dc, &size, path.c_str())) return;
  }
  HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
  FillRect(dc, &r, grey);
  DeleteObject(grey);
}

// Works in two passes: first every source is paired with a target slot, then the files are copied.
// A lack of room is therefore found before a file is touched, and the dialog stays open for
// another choice.
void CZumenMoveDlg::OnOK() {
  int first = 0;
  // The lowest checked slot wins; first counts from 1, so 0 means none is checked.
  for (int i = 0; i < ZUMEN_SLOTS && !first; ++i)
    if (IsDlgButtonChecked(IDC_ZM_SLOT1 + i)) first = i + 1;
  if (!first) {
    MessageBox(m_hWnd, "移動/複写先が指定されていません。", "ｴﾗｰ", MB_OK);
    return;
  }
  std::vector<std::pair<std::string, std::string>> copies;
  int slot = first;
  for (const std::string& src : m_sources) {
    // Empty sources take no slot, so the targets follow one another: three files from slot 4 go to
    // 4, 5 and 6.
    if (src.empty()) continue;
    const std::string target = ZumenPath(m_targetBase, slot);
    // One taken slot in the run refuses the whole request, even if later slots are free.
    if (slot > ZUMEN_SLOTS || plat::FileExists(target)) {
      MessageBox(m_hWnd, "移動/複写枚数分の領域がありません。", "ｴﾗｰ", MB_OK);
      return;
    }
    copies.emplace_back(src, target);
    ++slot;
  }
  for (const auto& [src, target] : copies) {
    if (!CopyFile(src.c_str(), target.c_str(), FALSE)) {
      // The source stays where it was; what was copied before stays copied.
      const std::string text = src + "\nの移動/複写に失敗しました。";
      MessageBox(m_hWnd, text.c_str(), "ｴﾗｰ", MB_OK);
      break;
    }
    // Operation 23 is the move: the source goes only after its own copy succeeded.
    if (m_operation == 23) DeleteFile(src.c_str());
  }
  EndDialog(IDOK);
}

int MoveZumenFiles(const ZumenRequest& request, const char* targetBase, int operation) {
  CZumenMoveDlg dlg;
  dlg.m_operation = operation;
  dlg.m_targetBase = targetBase ? targetBase : "";
  for (int i = 0; i < ZUMEN_SLOTS; ++i) dlg.m_sources[i] = request.paths[i];
  return dlg.DoModal() == IDOK ? 1 : 0;
}

// Reads bErrDown, compares the drawing named in backupfile.inf with this one, and asks before
// copying the backup. Returns 0 when the key cannot be opened or the flag is not 1.
int TakeCadBackup(HWND owner, const char* cadFolder, const char* drawingPath) {
  const std::string key = std::string("SOFTWARE\\Perlak\\Vondrel\\") + (cadFolder ? cadFolder : "") + "Setup\\";
  HKEY h = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, &h, nullptr) != ERROR_SUCCESS)
    return 0;
  DWORD flag = 0, type = 0, size = sizeof flag;
  int result = 0;
  // RegCreateKeyEx makes a missing key, so on a first run the value is absent and the query fails.
  if (RegQueryValueEx(h, "bErrDown", nullptr, &type, (BYTE*)&flag, &size) == ERROR_SUCCESS && flag == 1) {
    if (FILE* f = plat::fopen((WithSlash(cadFolder) + "temp\\backupfile.inf").c_str(), "r")) {
      char line1[400] = {}, line2[400] = {};
      const bool have1 = fgets(line1, sizeof line1, f) != nullptr;
      if (have1 && NameOnly(line1) == NameOnly(drawingPath ? drawingPath : "") &&
          MessageBox(owner,
                     "連動図面ｼｽﾃﾑが正常終了していませんでした。\n編集途中の図面ﾌｧｲﾙが残っています。\n"
                     "編集していたﾌｧｲﾙと差し替えますか？",
                     "確認", MB_YESNO) == IDYES) {
        if (fgets(line2, sizeof line2, f)) {
          size_t n = strlen(line2);
          // The line feed has to go first, as a carriage return stands before it.
          if (n && line2[n - 1] == '\n') line2[--n] = 0;   // only a line end present is cut
          if (n && line2[n - 1] == '\r') line2[--n] = 0;
        }
        CopyFile(line2, drawingPath, FALSE);
        MessageBox(owner,
                   "作成途中の図面ﾌｧｲﾙを読み込みました。\n読み込んだ図面ﾌｧｲﾙは「図面ﾌｧｲﾙ選択」でﾌﾟﾚﾋﾞｭされません。\n"
                   "再度図面編集後,ﾌﾟﾚﾋﾞｭされます。",
                   "確認", MB_OK);
      }
      fclose(f);
    }
    flag = 0;
    RegSetValueEx(h, "bErrDown", 0, REG_DWORD, (const BYTE*)&flag, sizeof flag);
    result = 1;
  }
  RegCloseKey(h);
  return result;
}

int RunZumenCadSession(HWND owner, const char* cadFolder, ZumenRequest& request, int cadNo, const char* userFolder) {
  CadSessionHooks hooks;
  // The base and texts the session passes are ignored, since ChooseZumen reads them from the
  // request; the reference also lets it write the request's paths for 91 to 94.
  hooks.choose = [&request](HWND o, const char* cad, const char*, const char*, const char*,
                            std::string paths[CAD_DRAWING_SLOTS]) { return ChooseZumen(request, o, cad, paths); };
  hooks.getMode = [] { return GetCadModeV3(); };
  hooks.setMode = [](int v) { SetCadModeV3(v); };
  const std::string cad = cadFolder ? cadFolder : "";
  hooks.afterRun = [cad](HWND o, const std::string& path) { TakeCadBackup(o, cad.c_str(), path.c_str()); };
  hooks.siblings = {"Brenmo", "BrenmoJr", "Marvik電気", "Marvik電気α"};
  hooks.swapCaption = "エラー";
  hooks.swapTexts[0] = "図面側メニュー初期ファイルがありません。";
  hooks.swapTexts[1] = "積算側メニュー初期ﾌｧｲﾙがありません。";
  hooks.swapTexts[2] = "図面側ツールバー初期ﾌｧｲﾙがありません。";
  hooks.swapTexts[3] = "積算側ツールバー初期ﾌｧｲﾙがありません。";
  return RunCadSession(owner, cadFolder, request.base.c_str(), request.title.c_str(), request.text2.c_str(), cadNo,
                       userFolder, hooks);
}
