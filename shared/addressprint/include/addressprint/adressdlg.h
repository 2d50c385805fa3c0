// The base of the address printing dialogs: the state both programs' dialogs share (page
// kind, label positions, the single address, envelope, 在中 stamp, memo texts, printer
// slot, layout group), drawing one address page through the layout renderer, the preview
// page, the print jobs, the printer set-up and the envelope placement, and the small
// dialogs the address dialogs open. A program's dialog derives from it, keeps these
// members in step with its own controls and adds the controls only it has.
#pragma once
#include <functional>
#include <string>

#include "addressprint/placement.h"
#include "addressprint/slottexts.h"
#include "addressprint/variant.h"
#include "layoutrender/lytrender.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/gmem.h"

namespace addressprint {

class CAdressPreviewWnd;

enum : int {
  kLabelPositions = 14,
  kLabelEmpty = 1, kLabelFilled = 2,  // position states (0: never touched)
  kMemoCount = 4,
  IDC_ADRESS_PREVIEW = 333,
  IDC_ADRESS_ZOOM = 1290,
  kRedrawCommand = 1025,
  // The 在中 controls, the same in both programs' dialogs.
  IDC_ADRESS_ZAICHUU = 261, IDC_ADRESS_ZAIKIND = 1022, IDC_ADRESS_ZAITEXT = 1077,
};

// What a program's list pages offer the jobs (varo3's customer and estimate lists).
struct AdressListHooks {
  std::function<int(int kind)> lastPage;                 // last page index of the list
  std::function<void(int kind, int page)> setPage;       // makes a page current
  std::function<void(int kind, CDC* dc, int x, int y, const RECT& page, int scrollX, int scrollY, int zoom)>
      drawPage;                                          // draws the current page
  std::function<bool(int kind, int page, std::string* out)> writePage;  // the page as text
};

// A list to a text file: the save dialog (a folder that exists, proposedName offered), a
// taken name made free with "～その%d" and said, the pages 0..lastPage written complete or
// not at all, failures said; the current folder is kept. True when the file was written.
bool SaveListFileAs(CWnd* owner, const char* proposedName, int lastPage,
                    const std::function<bool(int page, std::string* out)>& page);

class CAdressDlgBase : public CDialog, public CLytRender {
 public:
  CAdressDlgBase(UINT templateId, CWnd* parent, const AdressVariant& variant);
  ~CAdressDlgBase() override;

  const AdressVariant* m_Variant;

  // ---- State ------------------------------------------------------------------------------
  int m_Kind = kKindSeal;                       // AdressKind
  int m_LabelState[kLabelPositions] = {};
  AdressSlotTexts m_Labels[kLabelPositions];
  AdressSlotTexts m_Single;                     // envelope or postcard address
  int m_Selected = -1, m_Hovered = -1;          // label positions picked / under the mouse
  int m_FuutouKind = 1;                         // 1..14, -1 when no kind is chosen
  int m_FuutouPaper = 0;                        // 0 A4, 1 B4, 2 A3
  int m_ShiftFlag = 0;                          // Shift held on 印刷
  int m_ZaichuuOn = 0, m_ZaichuuKind = 0, m_ZaichuuFramed = 0;
  std::string m_ZaichuuText;
  std::string m_Memo[kMemoCount];
  int m_PrinterSlot = 1;
  int m_LayoutGroupIndex = 0;                   // entry of the group drop list
  int m_UserColor = 0;
  int m_SheetType = 1;                          // 1: 14 labels, 2: 12
  int m_Writing = 1;                            // 1 縦, 2 横
  int m_Back = 0;                               // 裏
  int m_JishaMain = 1;                          // "自社名 -メイン"
  int m_DeviceDependent = 0;                    // ﾃﾞﾊﾞｲｽ依存で印刷
  int m_ListB5 = 0;                             // list paper B5 (else A4)
  int m_Honorific = 1;                          // drawing-time honorific (1 なし .. 4 御中)
  int m_ListToFile = 0;                         // ﾌｧｲﾙへ
  int m_DataKind = 1;                           // 1 estimates, 2 invoices (the list file's name)
  int m_ShowNotice = 1;                         // envelope notice still to be shown
  AdressListHooks m_ListHooks;

  // The preview and its page, in preview pixels.
  CAdressPreviewWnd* m_Preview = nullptr;
  RECT m_PageRect{0, 0, 0, 0};
  int m_PageW = 0, m_PageH = 0;
  int m_FlapHeight = 0;                         // envelope glue flap on the preview
  int m_FlapWidth = 0;                          // glue flap in 0.1 mm
  double m_PostcardScale = 0;

  // The printer of a job.
  HGLOBAL m_PrnDevBlock = nullptr;
  CDC m_PrnDC;
  DOCINFO m_DocInfo{};
  int m_PrnOffsetX = 0, m_PrnOffsetY = 0;
  int m_JobZoom = 0;                            // 1 while a job draws

  // ---- Page layout and drawing -----------------------------------------------------------
  void ResetLabels();                           // every position empty, none selected
  int LabelCount() const { return m_SheetType == 1 ? 14 : 12; }
  bool IsSingleAdress() const { return m_Kind != kKindSeal; }
  int GetLayoutGroupNo() const { return m_LayoutGroupIndex + 1; }
  // The date text of a label position (-1: the single address) for "@DATE".
  void GetDateText(int position, char* buf, int size) const;
  // Reads the layout of the page kind: the reader's result (1 read, 0 none), 1 for lists.
  int ReadPageLayout();
  // Envelope page code of the chosen side, its size and glue flap (0 when no envelope).
  int FuutouPageCode() const;
  // The preview page of a client area, kept in the page members.
  PreviewGeometry ComputePreviewGeometry(int clientW, int clientH);
  // mode 1 the preview (page computed from the preview window), 2 a job's printer.
  void DrawPage(int mode, CDC* dc, int x, int y);
  void DrawAdressPage(CDC* dc, int x, int y, POINT scroll, int zoom);
  // Redraws the label outlines on the preview at once.
  void DrawLabelFrames();
  // A position outside the sheet is never filled.
  bool FillLabel(int position, const AdressSlotTexts& texts);
  void ClearLabel(int position);

  // ---- Printer set-up and envelope placement -------------------------------------------------
  int PrepareAdressPrinter();
  int ReleaseAdressPrinter();
  int GetAdressOrientation() const;
  int GetAdressPaperCode() const;
  int GetFuutouWriting() const;
  bool IsFuutouTate() const { return GetFuutouWriting() == 1; }
  void CalcFuutouOffset(int tate, int pageCode, int width, int length, int* x, int* y) const;
  int InsertSwitch() const { return VariantYoushiSounyuu(*m_Variant); }

  // ---- Jobs ---------------------------------------------------------------------------------
  // 印刷: takes the Shift state and runs RunPrintJob at zoom 1.
  void OnPrint();
  // The job of the page kind; true when a page went to the printer (or the list file
  // was written) without a failure.
  bool RunPrintJob();
  bool PrintOnePage();
  bool PrintFuutou();
  bool PrintList();
  bool ListToFile();

  // ---- The 在中 stamp (controls 261, 1022, 1077) ---------------------------------------------
  // Fills the kind list and puts the stored state into the controls: a stored kind
  // outside the list is the first kind, the text is limited to what the settings keep,
  // and the kind and text are disabled when the stamp is off. Called after the control
  // groups are set.
  void LoadZaichuu();
  // The state from the controls: read before every redraw, print and save, so that
  // what the preview shows is what prints. A dialog without the controls keeps its state.
  void ReadZaichuu();
  // Reads and stores the state (終了).
  void SaveZaichuu();
  // 261, 1022 and 1077: true when the command was one of them.
  bool OnZaichuuCommand(UINT id, UINT code);

  // ---- Commands the address dialogs share ---------------------------------------------------
  void OnZoomCommand();          // 拡大 (1290)
  void OnFuutouPosition();       // 印字位置 (233)
  void ShowFuutouNotice();       // once per opening, on choosing 封筒
  void OnPrinterChoice();        // ﾌﾟﾘﾝﾀ (263)
  void OnMemo();                 // ﾒﾓ欄設定 (105)
  // Creates the preview window (id 333) from the right edge of the "IMAGE" marker to the
  // right edge of the dialog, full height.
  void CreatePreview();
  // The dialog maximised; its normal place is the whole screen as well, for desktops
  // without a window manager.
  void ShowMaximised();

  BOOL OnCommand(UINT id, UINT code) override;
  // The preview fills the right side.
  void OnSize(UINT type, int cx, int cy) override;

 protected:
  // The job frame: StartDoc, StartPage, the page, EndPage, EndDoc with their messages;
  // false after the first failure.
  bool JobCall(int result, const char* failure);
  void SetPrinterOffsets();
  bool StartJob();
  bool PageJob(int x, int y);
};

}  // namespace addressprint
