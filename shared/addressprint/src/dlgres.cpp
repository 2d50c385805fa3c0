// Templates and pictures of the library's dialogs, one set per program (the two programs
// give some controls other ids).
#include <string>
#include <vector>

#include "addressprint/dialogs.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace addressprint {

namespace {

using plat::DlgItem;

// DS_SETFONT goes with the font name and size given in the templates below.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kNumEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// A radio button that looks like a push button and carries a picture instead of text;
// CFuutouPosDlg::OnInitDialog assigns the pictures.
const DWORD kBmpRadio = BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP;
const DWORD kGroupBox = BS_GROUPBOX;
// UDS_AUTOBUDDY ties a spin control to the control created just before it, so in an item list it
// must directly follow its edit. UDS_SETBUDDYINT then writes the number into that edit.
const DWORD kSpin = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_SETBUDDYINT;

// The order of the items is also the tab order. WS_GROUP on the first radio of a set ends the set
// before it, so paper size, print position and insertion position can be checked independently.
// The ids p to p + 3 and q to q + 2 must stay consecutive, because PrintPos and InsertPos turn the
// offset into the stored value.
std::vector<DlgItem> PosItems(const AdressVariant& v) {
  const int p = v.idPosPrint1, q = v.idPosInsert1;
  return {
      {plat::CTL_BUTTON, -1, "下の用紙ｻｲｽﾞとして印刷(全てに共通)", 6, 4, 250, 26, kGroupBox},
      {plat::CTL_BUTTON, IDC_FP_A4, "A4ｻｲｽﾞ", 16, 15, 60, 10, kRadio | WS_GROUP},
      {plat::CTL_BUTTON, IDC_FP_B4, "B4ｻｲｽﾞ", 90, 15, 60, 10, kRadio},
      {plat::CTL_BUTTON, IDC_FP_A3, "A3ｻｲｽﾞ", 164, 15, 60, 10, kRadio},
      {plat::CTL_BUTTON, -1, "自動", 6, 34, 250, 132, kGroupBox},
      {plat::CTL_BUTTON, -1, "封筒印刷位置", 12, 44, 238, 46, kGroupBox},
      {plat::CTL_BUTTON, p, nullptr, 20, 54, 46, 32, kBmpRadio | WS_GROUP},
      {plat::CTL_BUTTON, p + 1, nullptr, 76, 54, 46, 32, kBmpRadio},
      {plat::CTL_BUTTON, p + 2, nullptr, 132, 54, 46, 32, kBmpRadio},
      {plat::CTL_BUTTON, p + 3, nullptr, 188, 54, 46, 32, kBmpRadio},
      {plat::CTL_BUTTON, -1, "封筒挿入位置", 12, 92, 238, 46, kGroupBox},
      {plat::CTL_BUTTON, q, nullptr, 20, 102, 46, 32, kBmpRadio | WS_GROUP},
      {plat::CTL_BUTTON, q + 1, nullptr, 76, 102, 46, 32, kBmpRadio},
      {plat::CTL_BUTTON, q + 2, nullptr, 132, 102, 46, 32, kBmpRadio},
      {plat::CTL_STATIC, -1, "A4用紙でSHIFTｷ-押下で印刷をｸﾘｯｸ\n通常はﾏﾆｭｱﾙで設定した位置で印刷", 14, 142, 236, 20, SS_LEFT},
      {plat::CTL_BUTTON, IDC_FP_ALL, "全ての縦印刷をこの設定にする", 6, 170, 250, 15, kPush},
      {plat::CTL_BUTTON, IDC_FP_INSERT, "ｵﾘｴﾝﾃｰｼｮﾝﾓｰﾄﾞ", 8, 190, 100, 10, kCheck},
      {plat::CTL_BUTTON, IDC_FP_MANUAL, "ﾏﾆｭｱﾙ", 8, 206, 60, 10, kCheck},
      {plat::CTL_STATIC, -1, "横方向", 14, 222, 30, 10, SS_LEFT},
      {plat::CTL_EDIT, v.idPosXcm, nullptr, 46, 220, 30, 13, kNumEdit},
      {plat::CTL_UPDOWN, v.idPosXcmSpin, nullptr, 76, 220, 10, 13, kSpin},
      {plat::CTL_STATIC, -1, "ｃｍ", 88, 222, 14, 10, SS_LEFT},
      {plat::CTL_EDIT, IDC_FP_XMM, nullptr, 104, 220, 22, 13, kNumEdit},
      {plat::CTL_UPDOWN, v.idPosXmmSpin, nullptr, 126, 220, 10, 13, kSpin},
      {plat::CTL_STATIC, -1, "ｍｍ", 138, 222, 14, 10, SS_LEFT},
      {plat::CTL_STATIC, -1, "縦方向", 14, 240, 30, 10, SS_LEFT},
      {plat::CTL_EDIT, IDC_FP_YCM, nullptr, 46, 238, 30, 13, kNumEdit},
      {plat::CTL_UPDOWN, v.idPosYcmSpin, nullptr, 76, 238, 10, 13, kSpin},
      {plat::CTL_STATIC, -1, "ｃｍ", 88, 240, 14, 10, SS_LEFT},
      {plat::CTL_EDIT, IDC_FP_YMM, nullptr, 104, 238, 22, 13, kNumEdit},
      {plat::CTL_UPDOWN, v.idPosYmmSpin, nullptr, 126, 238, 10, 13, kSpin},
      {plat::CTL_STATIC, -1, "ｍｍ", 138, 240, 14, 10, SS_LEFT},
      {plat::CTL_BUTTON, IDOK, "了解", 150, 258, 50, 15, kDefPush},
      {plat::CTL_BUTTON, IDCANCEL, "取消", 206, 258, 50, 15, kPush},
  };
}

// Shared by both programs, since none of these ids depends on the variant.
const DlgItem kChuuiItems[] = {
    {plat::CTL_STATIC, -1,
     "　封筒の種類によっては、ﾌﾟﾘﾝﾀおよびﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞの相性により、正しく印刷されない場合があります。", 10, 8, 220,
     30, SS_LEFT},
    {plat::CTL_BUTTON, IDC_FC_NOMORE, "次回から表示しない。", 10, 44, 120, 10, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 180, 42, 50, 15, kDefPush},
};

// The list box id has to be the one CPrnSelDlg passes to its base class, so both take it from
// idPrnList.
std::vector<DlgItem> PrnSelItems(const AdressVariant& v) {
  return {
      {plat::CTL_STATIC, IDC_PS_NAME, "", 8, 6, 180, 10, SS_LEFT},
      {plat::CTL_LISTBOX, v.idPrnList, nullptr, 8, 20, 180, 80, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
      {plat::CTL_BUTTON, IDOK, "了解", 196, 20, 50, 15, kDefPush},
      {plat::CTL_BUTTON, IDCANCEL, "取消", 196, 40, 50, 15, kPush},
  };
}

// The push-like radios act as tabs over one edit, and CMemoSetDlg::OnCommand expects their ids to
// run on from IDC_MEMO1. The edit has no ES_WANTRETURN, so Enter presses the default button and a
// line break needs Ctrl+Enter, as the text below it says.
std::vector<DlgItem> MemoItems(const AdressVariant& v) {
  return {
      {plat::CTL_BUTTON, IDC_MEMO1, "ﾒﾓ1", 8, 6, 40, 12, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP | WS_GROUP},
      {plat::CTL_BUTTON, IDC_MEMO1 + 1, "ﾒﾓ2", 52, 6, 40, 12, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP},
      {plat::CTL_BUTTON, IDC_MEMO1 + 2, "ﾒﾓ3", 96, 6, 40, 12, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP},
      {plat::CTL_BUTTON, IDC_MEMO1 + 3, "ﾒﾓ4", 140, 6, 40, 12, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP},
      {plat::CTL_EDIT, v.idMemoEdit, nullptr, 8, 22, 230, 80,
       ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
      {plat::CTL_STATIC, -1, "(改行はCtrl+Enter)\nﾌﾟﾘﾝﾀによってはﾌﾟﾚﾋﾞｭｰと印刷で行数が異なる場合があります。", 8, 106,
       230, 20, SS_LEFT},
      {plat::CTL_BUTTON, IDOK, "了解", 132, 130, 50, 15, kDefPush},
      {plat::CTL_BUTTON, IDCANCEL, "取消", 188, 130, 50, 15, kPush},
  };
}

// A small picture of a sheet (white) with an envelope (grey) on it: the print positions
// put the envelope in a corner, the insertion positions at the left, middle or right of
// the feed edge (an arrow above the sheet).
std::string Picture(int id) {
  const int W = 40, H = 28;
  std::vector<unsigned char> px((size_t)W * H, 255);  // 255 white, 0 black, 160 grey
  // Both corners are inclusive and pixels outside the picture are dropped. Without fill just the
  // border is drawn, which leaves the inside untouched.
  auto rect = [&](int x0, int y0, int x1, int y1, unsigned char v, bool fill) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (x >= 0 && y >= 0 && x < W && y < H && (fill || x == x0 || x == x1 || y == y0 || y == y1))
          px[(size_t)y * W + x] = v;
  };
  // The sheet is 24 by 24 pixels; the four rows above it are left free for the arrow.
  rect(8, 4, 31, 27, 0, false);
  const int ew = 9, eh = 14;
  if (id >= 147 && id <= 150) {
    // 147 top left, 148 bottom left, 150 top right, 149 bottom right.
    const bool right = id == 149 || id == 150, bottom = id == 148 || id == 149;
    // The far edges land on the outline of the sheet: at the right x0 is 31 - 9 = 22 and ends at
    // 31, at the bottom y0 is 27 - 14 = 13 and ends at 27.
    const int x0 = right ? 31 - ew : 8, y0 = bottom ? 27 - eh : 4;
    rect(x0, y0, x0 + ew, y0 + eh, 160, true);
    // Drawn after the grey, which covers the border pixels too.
    rect(x0, y0, x0 + ew, y0 + eh, 0, false);
  } else {
    // Left, middle and right: the envelope spans 8 to 17, 15 to 24 or 22 to 31 on a sheet from 8
    // to 31.
    const int at = id == 151 ? 8 : id == 152 ? 15 : 22;
    rect(at, 4, at + ew, 4 + eh, 160, true);
    rect(at, 4, at + ew, 4 + eh, 0, false);
    const int ax = at + ew / 2;
    // The rows are 1, 3 and 5 pixels wide, which gives a tip pointing up, centred on the envelope.
    // For 151 the centre is 8 + 4 = 12.
    for (int y = 0; y < 3; ++y) rect(ax - y, y, ax + y, y, 0, true);
  }
  // A 24-bit BMP, rows bottom-up, each padded to four bytes.
  const int row = (W * 3 + 3) & ~3;
  // The headers take 54 bytes, 14 for the file and 40 for the picture. With rows of 120 bytes the
  // whole is 54 + 120 * 28 = 3414 bytes.
  const int size = 54 + row * H;
  std::string b(54, '\0');
  // Stores the low byte first, as BMP wants it: 3414 is 0x0D56 and becomes 56 0D 00 00. Bytes not
  // put stay 0 from the initial fill.
  auto put = [&](int at, unsigned v, int n) {
    for (int i = 0; i < n; ++i) b[(size_t)(at + i)] = (char)((v >> (8 * i)) & 255);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, (unsigned)size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, (unsigned)W, 4);
  // A positive height declares the rows bottom-up, which is why the loop below starts at the last
  // row.
  put(22, (unsigned)H, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, (unsigned)(row * H), 4);
  for (int y = H - 1; y >= 0; --y) {
    std::string line((size_t)row, '\0');
    for (int x = 0; x < W; ++x) {
      const unsigned char v = px[(size_t)y * W + x];
      // Equal blue, green and red give a grey of that brightness.
      line[(size_t)x * 3] = line[(size_t)x * 3 + 1] = line[(size_t)x * 3 + 2] = (char)v;
    }
    b += line;
  }
  return b;
}

// Owns the item lists that its templates point into, and the set points at the templates. The
// lists must not grow and the object must not be copied or moved once MakeResources has linked
// them.
struct VariantResources {
  std::vector<DlgItem> pos, prnSel, memo;
  plat::DialogTemplate dialogs[4];
  plat::ResourceSet set;
};

// The entries in res point into the strings in bytes, so both must live together and stay in
// place. Ids run straight from 147 to 153 here, unlike the order of the radio buttons.
struct Pictures {
  std::string bytes[7];
  plat::BitmapRes res[7];
  Pictures() {
    for (int i = 0; i < 7; ++i) {
      bytes[i] = Picture(147 + i);
      res[i] = plat::BitmapRes{147 + i, nullptr, (const unsigned char*)bytes[i].data(), bytes[i].size()};
    }
  }
};

// Built on first use and shared by the resource sets, since the pictures do not depend on the
// program.
const Pictures& ThePictures() {
  static const Pictures p;
  return p;
}

// The result is never freed: callers keep plain pointers into it for as long as the process runs.
VariantResources* MakeResources(const AdressVariant& v) {
  auto* r = new VariantResources;
  // The lists are complete before their data pointers go into the templates; adding items later
  // could move the storage.
  r->pos = PosItems(v);
  r->prnSel = PrnSelItems(v);
  r->memo = MemoItems(v);
  r->dialogs[0] = {IDD_FUUTOUPOS, "封筒印字位置設定", "ＭＳ Ｐゴシック", 11, 262, 278, kModal, r->pos.data(), (int)r->pos.size()};
  r->dialogs[1] = {IDD_FUUTOUCHUUI, "封筒印刷について", "ＭＳ ゴシック", 11, 240, 64, kModal, kChuuiItems,
                   plat::CountOf(kChuuiItems)};
  r->dialogs[2] = {IDD_PRNSEL, "ﾌﾟﾘﾝﾀの選択", "ＭＳ Ｐゴシック", 9, 254, 106, kModal, r->prnSel.data(), (int)r->prnSel.size()};
  r->dialogs[3] = {v.memoTemplate, "ﾒﾓ設定", "ＭＳ Ｐゴシック", 9, 246, 152, kModal, r->memo.data(), (int)r->memo.size()};
  r->set.dialogs = r->dialogs;
  r->set.dialogCount = 4;
  r->set.bitmaps = ThePictures().res;
  r->set.bitmapCount = 7;
  return r;
}

}  // namespace

// Other ids give an empty string, because Picture itself would draw its right-hand insertion
// picture for them.
std::string FuutouPositionPicture(int id) { return id >= 147 && id <= 153 ? Picture(id) : std::string(); }

// The set of a program's dialogs, made once per program and kept for the process.
const plat::ResourceSet* AdressResources(const AdressVariant& v) {
  static VariantResources* varo3 = MakeResources(Varo3Variant());
  static VariantResources* varo5 = MakeResources(Varo5Variant());
  // Programs are told apart by the id of the printer list and not by address, so a copied record
  // with the same ids still finds the set of its program.
  if (v.idPrnList == Varo5Variant().idPrnList) return &varo5->set;
  if (v.idPrnList == Varo3Variant().idPrnList) return &varo3->set;
  // A copied record with its own accessors: the set of the program with those ids.
  static VariantResources* other = MakeResources(v);
  return &other->set;
}

}  // namespace addressprint
