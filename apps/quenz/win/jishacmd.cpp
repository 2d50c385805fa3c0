// Command 7031 (company information) and the logo editing of its メイン page.
#include <cstring>

#include "dlg_jishainfo.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/profile.h"
#include "quenzini.h"
#include "quenzview.h"
#include "seams.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"

namespace {
// The stored name that stands for the desktop's image editor.
bool IsDesktopPaint(const std::string& program) {
  // Only ASCII letters are folded, and the whole text must match: "PBRUSH.EXE" is recognised, but
  // a full path ending in pbrush.exe is not and is started as an ordinary program.
  std::string lower;
  for (char c : program) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower == "pbrush.exe" || lower == "pbrush";
}

std::string Quoted(const std::string& s) {
  // Text without blanks, or already starting with a quote, is returned unchanged. Otherwise a path
  // such as C:\My Tools\p.exe would split at the blank when used in a command line.
  if (s.find_first_of(" \t") == std::string::npos || (!s.empty() && s.front() == '"')) return s;
  return "\"" + s + "\"";
}

const char* StartFailure(int code) {
  // A null result means that the code has no text here; StartLogoEditor uses that as its test for
  // a listed failure.
  switch (code) {
    case 0: return "システム メモリが足りない";
    case 2: case 3: return "編集ﾂｰﾙが見つかりませんでした。";
    case 4: return "オープンしたファイルが多すぎました。";
    case 8: return "メモリ不足のためアプリケーションを起動できませんでした。";
    case 10: return "Windowsのバージョンが正しくありません。";
    case 11: return "実行可能ファイルが無効でした。";
    default: return nullptr;
  }
}
}  // namespace

// No separator is added, so the layout folder has to end in one.
std::string JishaLogoPath() { return std::string(GetLayoutDrv().c_str()) + "logo.bmp"; }

// An existing logo is never replaced. The first choice of source is relative to the current
// directory, the second lies in the bitmap folder.
void EnsureJishaLogo() {
  const std::string target = JishaLogoPath();
  if (plat::FileExists(target)) return;
  const std::string local = "bmp\\logo.bmp";
  const std::string source = plat::FileExists(local) ? local : std::string(GetBmpDrv().c_str()) + "logo.bmp";
  ::CopyFile(source.c_str(), target.c_str(), TRUE);
}

// Returns 1 for a start, otherwise a code for which StartFailure has a text. Zero cannot mean
// success, because it is itself the out-of-memory code.
int CJishaInfoPage1::StartLogoEditor(const std::string& program, const std::string& logo) {
  if (IsDesktopPaint(program)) {
    const intptr_t r = (intptr_t)ShellExecute(m_hWnd, "open", logo.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32. A failure without a text becomes 2: 31, no
    // associated program, is thus shown as editor not found.
    if (r > 32) return 1;
    // No opener for the picture counts as no editor found.
    return StartFailure((int)r) ? (int)r : 2;
  }
  const std::string command = Quoted(program) + " " + Quoted(logo);
  const UINT code = WinExec(command.c_str(), SW_SHOW);
  return StartFailure((int)code) ? (int)code : 1;
}

int CJishaInfoPage1::ChooseLogoEditor() {
  char cwd[1024] = {};
  const bool hadCwd = _getcwd(cwd, sizeof cwd) != nullptr;
  CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                  "*.exe|*.exe|全て|*.*||", this);
  dlg.m_ofn.lpstrInitialDir = plat::ProfileDefaultFolder();
  int chosen = 0;
  if (dlg.DoModal() == IDOK) {
    SetLogoEditIni(dlg.GetPathName().c_str());
    chosen = 1;
  }
  // The file dialog can change the current directory, which EnsureJishaLogo relies on for its
  // relative path.
  if (hadCwd) _chdir(cwd);
  return chosen;
}

void CJishaInfoPage1::OnLogoEdit() {
  char program[512] = {};
  GetLogoEditIni(program);
  if (IsShiftKeyDown()) {
    ChooseLogoEditor();
    return;
  }
  // The copy must exist before the preview and the editor are given its path.
  EnsureJishaLogo();
  m_logo.SetFile(JishaLogoPath());
  const int r = StartLogoEditor(program, JishaLogoPath());
  if (r == 1) return;
  MessageBox(m_hWnd, StartFailure(r), "確認", MB_OK);
  // The new choice is only stored; the editor starts at the next click.
  ChooseLogoEditor();
}

int RunCompanyInfo(CQuenzView* view, bool shift) {
  if (shift) {
    CSubJishaInfoDlg dlg(view);
    // Sets 2 to 6 map to indexes 0 to 4. Set 2 is also the second page of the sheet below.
    for (int s = 2; s <= 6; ++s) dlg.m_sets[s - 2] = LoadJishaText(s);
    const int r = static_cast<int>(dlg.DoModal());
    if (r == IDOK)
      for (int s = 2; s <= 6; ++s) SaveJishaText(dlg.m_sets[s - 2], s);
    return r;
  }
  CJishaInfo sheet("自社名設定");
  for (int set = 1; set <= 2; ++set) {
    JishaText& t = set == 1 ? sheet.m_page1.m_text : sheet.m_page2.m_text;
    t = LoadJishaText(set);
    for (int n = 0; n < 8; ++n) sheet.m_page4.m_sets[set - 1].lines[n] = t.lines[n];
  }
  for (int i = 0; i < kJishaAttrCount; ++i) sheet.m_page3.m_attr[i] = LoadJishaAttr(i);
  for (int i = 0; i < kJishaAttrCount; ++i) sheet.m_page4.m_attr[i] = sheet.m_page3.m_attr[i];
  sheet.m_page3.m_footer = LoadFooterAttr();
  const int r = static_cast<int>(sheet.DoModal());
  // Leaving before the saves keeps the stored values when the sheet is cancelled. Page 4 holds
  // copies and is not written back.
  if (r != IDOK) return r;
  SaveJishaText(sheet.m_page1.m_text, 1);
  SaveJishaText(sheet.m_page2.m_text, 2);
  for (int i = 0; i < kJishaAttrCount; ++i) SaveJishaAttr(sheet.m_page3.m_attr[i], i);
  SaveFooterAttr(sheet.m_page3.m_footer);
  return r;
}
