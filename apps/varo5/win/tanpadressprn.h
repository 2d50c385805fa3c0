// 住所印刷 of VARO5 (dialog 4455): label sheets, envelopes and postcards for addresses
// typed in or picked from the open ledger's entries, on the address printing library's
// base. The honorific is put to the names when they are drawn, so a click on it changes
// every name shown.
#pragma once
#include <string>
#include <vector>

#include "addressprint/adressdlg.h"
#include "plat/gmem.h"
#include "varo5adressvariant.h"

enum : unsigned { IDD_TANPADRESSPRN = 4455 };

// Control ids of the dialog.
enum : int {
  IDC_TA_SEAL = 1008, IDC_TA_FUUTOU = 1009, IDC_TA_HAGAKI = 1010, IDC_TA_TATE = 1012, IDC_TA_YOKO = 1013,
  IDC_TA_KIND1 = 3019, IDC_TA_KIND14 = 3032, IDC_TA_GROUP = 173, IDC_TA_JISHA = 182, IDC_TA_IMAGE = 1272,
  IDC_TA_NAME = 154, IDC_TA_BUSHO = 159, IDC_TA_POST = 158, IDC_TA_YUUBIN = 2, IDC_TA_KEN = 202,
  IDC_TA_CITY = 198, IDC_TA_TOWN = 199, IDC_TA_BANCHI = 167, IDC_TA_APART = 200, IDC_TA_TEL = 160,
  IDC_TA_FAX = 161, IDC_TA_PLACE = 262, IDC_TA_NONE = 223, IDC_TA_SAMA = 224, IDC_TA_DONO = 225,
  IDC_TA_ONCHUU = 226, IDC_TA_ZAICHUU = 261, IDC_TA_ZKIND = 1022, IDC_TA_ZTEXT = 1077, IDC_TA_BACK = 234,
  IDC_TA_POSITION = 233, IDC_TA_DEVICE = 276, IDC_TA_MEMO = 105, IDC_TA_PRINT = 148, IDC_TA_PRINTER = 263,
};


class CTanpAdressPrnDlg : public addressprint::CAdressDlgBase {
 public:
  explicit CTanpAdressPrnDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;       // 終了: the settings are kept
  void OnCancel() override;   // Esc and 郵便 (id 2): the postal-code lookup

  HGLOBAL m_EntryBlock = nullptr;   // the open ledger's 100 entries
  int m_Source = 1;
  // Customer and department of every used entry, in entry order (names may repeat).
  std::vector<std::pair<std::string, std::string>> m_EntryNames;

  // The ten typed texts as one address, each cut to its field.
  addressprint::AdressSlotTexts TypedAdress() const;
  void OnPlace();          // ﾌﾟﾚﾋﾞｭｰ
  void OnYuubin();         // 郵便

 private:
  std::string Text(int id) const;
  void SetKind(int kind);
  void EnableEnvelopeGroup(bool on);
  void EnableZaichuuGroup(bool on);
  void ReadFuutouKind();
  void ApplyDeviceKinds();
  void PostRedraw();
};

// Command 32862 of the ledger screen: the dialog on the open ledger's entries, or the
// warning that no ledger is open.
void PrintAddresses(CWnd* screen);
