/*
 * Leads the user through replacing the material masters with those of an older installation. The
 * three public entries differ only in the OldMstEntry they pass to Convert, which selects the
 * warning text and the file that identifies a proper source folder. Convert then asks for the
 * folder and the trade, and a cancel in either dialog leaves before ConvertOldTrade is called.
 */
#include "dlg_zaihenkan.h"

#include <string>

#include "folderref/folderrefdlg.h"
#include "loadids.h"
#include "oldmstconv.h"
#include "plat/app.h"
#include "plat/msgbox.h"
#include "quenzview.h"
#include "seams.h"

CZaiHenkanDlg::CZaiHenkanDlg(CWnd* parent) : CDialog(IDD_ZAIHENKAN, parent) { RegisterLoadDialogs(); }

BOOL CZaiHenkanDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_TRADE_DENKI, IDC_TRADE_KENCHIKU, IDC_TRADE_DENKI);
  return TRUE;
}

void CZaiHenkanDlg::OnOK() {
  // The radios are read while the dialog still exists. Convert takes the trade from m_nTrade after
  // DoModal has returned.
  m_nTrade = TradeOfRadios(*this);
  EndDialog(IDOK);
}

namespace {

const char* WarningOf(OldMstEntry entry) {
  switch (entry) {
    case OldMstEntry::ByTrade2:
      return "本ｼｽﾃﾑのﾕｰｻﾞ材料、標準材料は、変換元の材料に全て置き換わります。\n"
             "登録された材料を再度使用する場合は、材料保管でﾕｰｻﾞ材料を保管した後\n"
             "材料変換後に、材料復元にて追加してください。\n\n変換元例（pirsel等）";
    case OldMstEntry::ByNumber:
      return "本ｼｽﾃﾑのﾕｰｻﾞ材料は、変換元の材料に全て置き換わります。\n"
             "ﾕｰｻﾞ材料に材料を登録されている場合、材料保管でﾕｰｻﾞ材料を保管したのち\n"
             "材料変換後に、再度材料復元にて追加してください。\n\n変換元例（ombrik3等）";
    default:
      return "本ｼｽﾃﾑのﾕｰｻﾞ材料は、変換元の材料に全て置き換わります。\n"
             "ﾕｰｻﾞ材料に材料を登録されている場合、材料保管でﾕｰｻﾞ材料を保管したのち\n"
             "材料変換後に、再度材料復元にて追加してください。\n\n変換元例（ombrik4、5、pirsel2、3等）";
  }
}

// Warning, folder, trade, conversion; the closing message only after a conversion that
// ran to its end (a cancel shows nothing more).
void Convert(CWnd* owner, OldMstEntry entry) {
  HWND hwnd = owner ? owner->m_hWnd : nullptr;
  MessageBox(hwnd, WarningOf(entry), "材料変換", MB_OK);
  CFolderRefDlg browse(owner);
  // ByNumber looks for its master file directly under \Master, the other two entries in the folder
  // of one trade.
  browse.m_strCheckFile = entry == OldMstEntry::ByNumber ? "\\Master\\1" : "\\Master\\電気\\1";
  browse.m_strCheckMsg = "該当するｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。";
  browse.m_strFolder = "\\";
  if (browse.DoModal() != IDOK) return;
  std::string folder = browse.m_strFolder;
  // ConvertOldTrade gets a folder that ends in a backslash: "d:\old" becomes "d:\old\", while a
  // root such as "d:\" stays as it is.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  CZaiHenkanDlg trade(owner);
  if (trade.DoModal() != IDOK) return;
  bool done;
  {
    CWaitCursor wait;
    done = ConvertOldTrade(hwnd, entry, folder, trade.m_nTrade);
  }
  if (done) MessageBox(hwnd, "変換が終了しました。", "材料変換", MB_OK);
}

}  // namespace

void ConvOldMstByTrade(CWnd* owner) { Convert(owner, OldMstEntry::ByTrade); }
void ConvOldMstByTrade2(CWnd* owner) { Convert(owner, OldMstEntry::ByTrade2); }
void ConvOldMstByNumber(CWnd* owner) { Convert(owner, OldMstEntry::ByNumber); }

// IDOK comes back even after a cancel, so the result does not tell whether anything was converted.
// The two functions below do the same.
int RunConvOldMstByTrade(CQuenzView* v) {
  ConvOldMstByTrade(v);
  return IDOK;
}
int RunConvOldMstByTrade2(CQuenzView* v) {
  ConvOldMstByTrade2(v);
  return IDOK;
}
int RunConvOldMstByNumber(CQuenzView* v) {
  ConvOldMstByNumber(v);
  return IDOK;
}
