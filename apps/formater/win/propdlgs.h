// The property dialogs of the contents, on one frame: position and size in percent with
// stepping spins, the step choice, eight colour buttons, 縦書き, 字体 and the name edit.
// Each dialog works on its working copy; the view's editors fill it before and read it
// after OK. The font dialog 138 and the file choice 142 are opened from them.
#pragma once
#include <memory>
#include <string>

#include "plat/dialog.h"
#include "plat/winfont.h"
#include "rovena3/rovena3.h"

class CScrollBar;

// The eight colours of the colour radios 1140 .. 1147 and their swatch bitmaps.
enum : int { PROP_COLOURS = 8 };
int PropColour(int index);       // Windows RGB value
int PropSwatchBitmap(int index);  // bitmap resource id
// The radio index of a colour, -1 for a colour that is none of the eight.
int PropColourIndex(int colour);

// ---- The frame -------------------------------------------------------------------------
class CPropFrameDlg : public CDialog {
 public:
  CPropFrameDlg(UINT templateId, CWnd* parent);

  // The working copy.
  CString key, text;
  double x = 0, y = 0, width = 0, height = 0;
  int color = 0;
  CString fontName;
  int fontSize = 0, align = 0, weight = 0, italic = 0, underline = 0, strikeOut = 0, vertical = 0;

  // Copies the frame's fields from and to a content.
  void FromContent(const LytContent& c);
  void ToContent(LytContent& c) const;

 protected:
  // The parts of the frame the dialog has.
  bool hasName_ = true;        // name edit 1039 bound to text
  bool nameReadOnlyAt_ = true; // read-only when the key begins with "@"
  bool hasVertical_ = true;
  bool hasColours_ = true;
  bool hasFont_ = true;
  int fixedUnderline_ = 0;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;   // data, then the frame
  void OnOK() override;           // frame, ReadOwn, then the bound texts
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

  // The dialog's own reading at OK, after the frame's; false keeps the dialog open.
  virtual bool ReadOwn() { return true; }
  virtual void OnFontButton();

  void ShowPositions();
  void InitColours();
  // false, with the message shown, when a position is no number.
  bool ReadPositions();
  void ReadColour();
  // The font dialog on the working copy's font fields (size given); 1 on OK.
  int EditFont(int size);
  // Number of an edit as a signed integer (no number: 0), for figures worked out while
  // the user types.
  int EditInt(int id) const;
  // The integer typed into an edit, read at OK: false, with the message shown, for a
  // text that is no number.
  bool ReadInt(int id, int* value);
  void SetEditInt(int id, int value);
  // Checks the radio first + index of count radios, unchecking the others.
  void CheckOne(int first, int count, int index);
  int CheckedIndex(int first, int count) const;  // -1 for none
  bool Checked(int id) const;
  void Hide(int id);
  // Step of the position spins: 1, 0.1 or 0.01 by the step radios.
  double Step() const;
  // A click on a position spin, dir +1 up, -1 down.
  void StepPosition(int editId, int dir);
  bool IsPositionSpin(int id) const;
};

// ---- Titles, amounts, date, page, memo -------------------------------------------------
class CStatic3PropDlg : public CPropFrameDlg {
 public:
  explicit CStatic3PropDlg(CWnd* parent = nullptr);
  CString mitsuTitle, seikyuTitle, nouhinTitle;
  int showInKouji = 1, showInTanpyo = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

class CKingakuPropDlg : public CPropFrameDlg {
 public:
  explicit CKingakuPropDlg(CWnd* parent = nullptr);
  int mode = 0;   // 2 total amount, 0 names, 1 tax
  int share = 0;
  int useName = 1;

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

class CDatePropDlg : public CPropFrameDlg {
 public:
  explicit CDatePropDlg(CWnd* parent = nullptr);
  int datePart = 0;  // 0 全て, 1 年, 2 月, 3 日

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

class CPagePropDlg : public CPropFrameDlg {
 public:
  explicit CPagePropDlg(CWnd* parent = nullptr);
  int allPages = 0;

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

class CMemoPropDlg : public CPropFrameDlg {
 public:
  explicit CMemoPropDlg(CWnd* parent = nullptr);
  int memoNo = 1;

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
  void OnFontButton() override;
};

// ---- Address, own-company line, remark --------------------------------------------------
class CAdd1PropDlg : public CPropFrameDlg {
 public:
  explicit CAdd1PropDlg(CWnd* parent = nullptr);
  int addrParts = 0;

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

class CAdd2PropDlg : public CPropFrameDlg {
 public:
  explicit CAdd2PropDlg(CWnd* parent = nullptr);
  int jishaItem = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void ShowItem(int item);
};

class CBikouPropDlg : public CPropFrameDlg {
 public:
  explicit CBikouPropDlg(CWnd* parent = nullptr);
  int remarkNo = 1;
  int share = 0;

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

// ---- Lines, pictures --------------------------------------------------------------------
class CLinePropDlg : public CPropFrameDlg {
 public:
  explicit CLinePropDlg(CWnd* parent = nullptr);
  int penWidth = 0;
  int penStyle = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

class CPictPropDlg : public CPropFrameDlg {
 public:
  explicit CPictPropDlg(CWnd* parent = nullptr);

 protected:
  BOOL OnCommand(UINT id, UINT code) override;
  void Browse();
  void EditInPaintProgram();
  // The common file dialog for the paint program; stores it as LOGOEDIT on OK.
  void ChoosePaintProgram();
};

// ---- Texts, tax texts, telephone, customer -----------------------------------------------
class CStaticTaxPropDlg : public CPropFrameDlg {
 public:
  explicit CStaticTaxPropDlg(CWnd* parent = nullptr);
  CString taxText, noTaxText;
  int showInKouji = 1, showInTanpyo = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool ReadOwn() override;
};

class CTelFaxPropDlg : public CPropFrameDlg {
 public:
  explicit CTelFaxPropDlg(CWnd* parent = nullptr);
  int faxFlag = 0;

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

class CStaticPropDlg : public CPropFrameDlg {
 public:
  explicit CStaticPropDlg(CWnd* parent = nullptr);
  int numberMode = 0, postalMode = 0;
  CString numberText;
  int showInKouji = 1, showInTanpyo = 1;
  int yubinMark = 0, digitChoice = 0, frameOn = 0, frameWidth = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  bool ReadOwn() override;
};

class CTorihikisakiPropDlg : public CPropFrameDlg {
 public:
  explicit CTorihikisakiPropDlg(CWnd* parent = nullptr);
  int keishou = 0;

 protected:
  BOOL OnInitDialog() override;
  bool ReadOwn() override;
};

// ---- Table and pens -----------------------------------------------------------------------
class CPenZokuseiDlg : public CDialog {
 public:
  explicit CPenZokuseiDlg(CWnd* parent = nullptr);
  int penWidth = 0, color = 0, penStyle = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CSheetPropDlg : public CPropFrameDlg {
 public:
  CSheetPropDlg(CWnd* parent, LytSheetBlock* sheet, bool joukenPage);
  int dataRows = 3, colCount = 8;
  CString colNames[8];
  int colWidths[8] = {};
  LytSheetBlock* sheet;
  // Called when the dialog changes the table block directly (a pen, a font, the
  // separators, the captions under it): the layout becomes modified.
  void (*onSheetChanged)(void* data) = nullptr;
  void* changedData = nullptr;
  // The sum of the counted widths as shown.
  int WidthTotal() const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnOK() override;
  int CountedColumns() const;
  void ShowLineButton(int button);
  void EditLine(int button);
  bool EditColumnFont(int column, bool caption);
  void EditAllFonts(bool caption);
  void SheetChanged();

 private:
  bool jouken_;
};

// ---- Font dialog and picture choice --------------------------------------------------------
class CJitaiDlg : public CDialog {
 public:
  explicit CJitaiDlg(CWnd* parent = nullptr);
  ~CJitaiDlg() override;
  int sizePercent = 100;
  CString fontName;
  int align = 0, weight = 400, underline = 0, strikeOut = 0, italic = 0;
  int fixedUnderline = 0, vertical = 0;
  // The font of the sample text, 0 before the first sample.
  HFONT SampleFont() const { return sampleFont_; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  bool ReadControls();
  void Sample();

 private:
  HFONT sampleFont_ = nullptr;
};

class CFileSentakuDlg : public CDialog {
 public:
  explicit CFileSentakuDlg(CWnd* parent = nullptr);
  ~CFileSentakuDlg() override;
  CString fileName;
  enum : int { MAX_FILES = 1000 };
  // The bitmap of the layout folder the preview shows, "" for none.
  const std::string& PreviewPath() const { return previewPath_; }
  void PaintPreview(HDC dc);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;

 private:
  std::unique_ptr<CWnd> pane_;
  std::string previewPath_;
};

// Refuses a part of a packed text longer than 99 bytes with a message; true when all fit.
bool PackedTextsFit(CWnd* dlg, const CString* parts, int count);

// Registers the templates and swatches of these dialogs (once).
void RegisterPropertyResources();
