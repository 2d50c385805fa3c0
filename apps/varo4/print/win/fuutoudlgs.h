// The dialogs that prepare envelopes, postcards and address labels in the print dialog:
// 3424 the envelope notice, 10006 the envelope kind, 10007 the addressee, 10008 the print
// position, 180 the postcard side, 159 and 157 the address labels, and 156 the postal-code
// lookup of this program.
#pragma once
#include <string>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "yuubindlg.h"

// The ten addressee texts: postal code, prefecture, city, town area, street number,
// apartment, customer, department, telephone, fax.
enum { kAtenaTexts = 10 };

// Registers the templates and pictures of these dialogs (done by their constructors).
void RegisterFuutouResources();

// 156 "郵便番号の参照": the lookup over the postal-code files of the system folder.
class CYuubinDlg : public postal::CYuubinDialog {
 public:
  explicit CYuubinDlg(CWnd* parent = nullptr);
};

// Runs the postal-code lookup for the four address edits (185, 1054, 1055, 1056) of a
// dialog and takes its result back into them.
void RunPostalLookup(CDialog& dlg);

// The enclosure stamp of dialogs 10006, 159 and 157.
struct ZaichuuState {
  std::string text;
  int frame = 0, on = 0, choice = 0;
};

// Shows the stored stamp in the stamp controls (box onBox, combo 1022, edit 1077), and
// reads them back on OK and stores the stamp.
void ShowZaichuu(CDialog& dlg, int onBox, ZaichuuState* z);
void ReadZaichuu(CDialog& dlg, int onBox, ZaichuuState* z);

class CFuutouNoticeDlg : public CDialog {
 public:
  explicit CFuutouNoticeDlg(CWnd* parent = nullptr);
  void OnOK() override;
  int m_Show = 1;  // 1: show again
};

class CHagakiDlg : public CDialog {
 public:
  explicit CHagakiDlg(CWnd* parent = nullptr);
  void OnOK() override;
  int m_Side = 1;  // 1 表, 0 裏
};

class CAtesakiDlg : public CDialog {
 public:
  explicit CAtesakiDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  std::string m_Texts[kAtenaTexts];
};

class CFuutouPosDlg : public CDialog {
 public:
  explicit CFuutouPosDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int m_Form = 1;      // 1 縦, otherwise 横
  int m_PageCode = 10;

 private:
  void EnableManual();
  int PrintPos();
  int InsertPos();
};

class CFuutouShubetuDlg : public CDialog {
 public:
  explicit CFuutouShubetuDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int m_Side = 1;       // 1 表, 2 裏
  int m_Kind = 1;       // 1..14
  int m_Form = 1;       // 1 portrait form
  int m_PageCode = 10;
  std::string m_Texts[kAtenaTexts];
  ZaichuuState m_Zaichuu;
  int m_DeviceMode = 0;
  int m_PrinterSlot = 1;

 private:
  bool Validate();
  void DeviceEnable(bool device);
  void EnableZaichuu();
  std::string printer_;
};

// 159 (14 labels) and 157 (12 labels) "住所シール印刷".
class CAdressSealBase : public CDialog {
 public:
  CAdressSealBase(int templateId, int labels, const int* boxes, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  std::string m_Texts[kAtenaTexts];
  ZaichuuState m_Zaichuu;
  int m_Flags[14] = {};

 private:
  int labels_;
  const int* boxes_;
  void EnableZaichuu();
};
class CAdressSealDlg : public CAdressSealBase {
 public:
  explicit CAdressSealDlg(CWnd* parent = nullptr);
};
class CAdressSeal12Dlg : public CAdressSealBase {
 public:
  explicit CAdressSeal12Dlg(CWnd* parent = nullptr);
};
