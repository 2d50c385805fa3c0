// An estimate's or ledger entry's 25 drawings: the drawing-file dialog (choice, paper of
// a new drawing, delete, export, import, totals, move and copy requests) and the dialog
// that receives moved or copied drawings. The cabinet and the single-sheet ledger run the
// same code, each with its form: the template and the ids of the paper controls.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "plat/dialog.h"

namespace plat {
struct ResourceSet;
}

enum { IDD_ZUMENFILE = 10003, IDD_ZUMENMOVE = 10004, IDD_TANPZUMENFILE = 4448, ZUMEN_SLOTS = 25 };
// The cabinet's ids; the controls the two forms share keep these.
enum {
  IDC_ZF_SLOT1 = 1003, IDC_ZF_PREVIEW = 1034, IDC_ZF_A = 1114, IDC_ZF_B = 1115, IDC_ZF_YOKO = 1116,
  IDC_ZF_TATE = 1117, IDC_ZF_SIZE0 = 1118, IDC_ZF_TITLE = 110, IDC_ZF_AUTHOR = 180, IDC_ZF_REMARKS = 181,
  IDC_ZF_DELETE = 152, IDC_ZF_COPY = 103, IDC_ZF_MOVE = 1032, IDC_ZF_OTHER = 268, IDC_ZF_DENKI = 1062,
  IDC_ZF_JOUSUI = 1063, IDC_ZF_GESUI = 1066, IDC_ZF_GAS = 1067, IDC_ZF_KUUCHOU = 1068, IDC_ZF_SAVE = 1064,
  IDC_ZF_IMPORT = 1065, IDC_ZM_SLOT1 = 243, IDC_ZM_PREVIEW1 = 1037,
};
// The single-sheet ledger's paper controls and title.
enum {
  IDC_TZF_A = 3019, IDC_TZF_B = 3020, IDC_TZF_YOKO = 3021, IDC_TZF_TATE = 3022, IDC_TZF_SIZE0 = 3023,
  IDC_TZF_TITLE = 179,
};

struct ZumenForm {
  int templateId;
  int a, b, yoko, tate, size0, title;
  // 取込み takes only a file whose drawing header loads, always under the slot's own name
  // and extension (a ".TCF" import would land where the slot does not count it).
  bool strictImport;
  // The preview fills the whole 178 x 126 area; the cabinet's stretches the drawing into
  // 126 x 178 and cuts its lower part off.
  bool wholePreview;
};
extern const ZumenForm kZumenCabinet, kZumenLedger;
const plat::ResourceSet& ZumenTemplates(const ZumenForm& form);
const plat::ResourceSet& ZumenMoveTemplate();

// What a CAD session hands over: the base (data folder and stem), the title and second
// text; after a move or copy request, the chosen drawings that exist.
struct ZumenRequest {
  std::string base, title, text2;
  std::string paths[ZUMEN_SLOTS];
};

// "%s-%d.%s" of base, slot (1..25) and the drawing extension of the setting.
std::string ZumenPath(const std::string& base, int slot);
// Paper code 1..28 (0 unknown) of a header's paper value.
int ZumenPaperCode(int headerValue);
// ".\template\A縦3.tcf" of series (1 A, 2 B), orientation (1 横, 2 縦), size (1..7 for 0..6).
std::string ZumenTemplatePath(int series, int orientation, int size, const char* ext);
int CountZumenFiles(const char* base);
// 1 when the drawing library loads the file's header.
bool ZumenHeaderLoads(const std::string& path);

struct ZumenSlot {
  int selected = 0;
  int series = 0, orientation = 0, size = 0;   // 0 not set
  std::string title, author, remarks;
};

class CZumenFileDlg : public CDialog {
 public:
  explicit CZumenFileDlg(const ZumenForm& form = kZumenCabinet);
  ~CZumenFileDlg() override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnOK() override;

  std::string m_base, m_title, m_text2, m_cadFolder;
  HWND m_owner = nullptr;             // receives 1124 after a totals run
  ZumenSlot m_slots[ZUMEN_SLOTS];
  std::string m_paths[ZUMEN_SLOTS];   // collected at closing
  std::string m_previewPath;
  int m_newSlot = -1;                 // 0-based slot whose paper the radios set
  int m_result = 0;                   // 0 edit, 91..94 a move or copy request, 95 after a deletion

  void OnSlotButton(int slot, bool ctrl);   // slot 0..24
  void PaintPreview(HDC dc);
  const ZumenForm& Form() const { return m_form; }

 private:
  struct Collected {
    int firstSelected = -1, firstNew = -1, firstExisting = -1, selected = 0, fresh = 0, existing = 0;
  };
  Collected Collect();
  void ReadSlots();
  void ShowNone();
  void ShowPaper(const ZumenSlot& s);
  void EnablePaper(bool on);
  void Repaint(int slot);
  void RepaintPreview();
  void OnDelete();
  void OnMoveCopy(int code);
  void OnExport();
  void OnImport();
  void OnTotals(int code);
  const ZumenForm& m_form;
  std::string m_ext;
  std::unique_ptr<CWnd> m_pane;
};

class CZumenMoveDlg : public CDialog {
 public:
  CZumenMoveDlg();
  ~CZumenMoveDlg() override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_operation = 23;   // 23 move, 24 copy
  std::string m_targetBase;
  std::string m_sources[ZUMEN_SLOTS];
  // The failure of a copy: the cabinet names the drawing, the ledger says it plainly.
  bool m_plainFailure = false;
  // When set, OK's file work runs through it: it holds what the files belong to, runs the
  // work when they are still there and says false (having said why) when they are not.
  std::function<bool(const std::function<void()>& work)> m_underHold;
  void PaintSlot(int slot, HDC dc, const RECT& r);
 private:
  std::unique_ptr<CWnd> m_panes[ZUMEN_SLOTS];
};

// The drawing choice of a CAD session in a form: IDCANCEL when the dialog was closed;
// after 移動 or 複写 the request code (91..94) with the chosen drawings that exist in
// request.paths; after 編集 IDOK with the chosen slots' paths in paths.
int ChooseZumenDrawings(const ZumenForm& form, ZumenRequest& request, HWND owner, const char* cadFolder,
                        std::string paths[ZUMEN_SLOTS]);

// Runs CZumenMoveDlg (its file work through underHold when given): 1 when the drawings
// were moved (23) or copied (24), 0 cancelled or refused.
int MoveZumenFiles(const ZumenRequest& request, const char* targetBase, int operation,
                   const std::function<bool(const std::function<void()>&)>& underHold = nullptr);
