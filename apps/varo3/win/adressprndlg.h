// The cabinet's address printing dialog (住所印刷): label sheets, postcards and envelopes
// filled from the customers of the shelf (source 1) or the estimates of the drawer
// (source 2), and the customer and estimate lists over chosen groups and customers, to
// the printer or to a text file. The page drawing, the jobs, the preview and the small
// dialogs are the address printing library's; this is varo3's own part.
#pragma once
#include <string>

#include "addressprint/adressdlg.h"
#include "adresslists.h"
#include "cabinet/records.h"
#include "listpages.h"

enum : int {
  IDD_ADRESSPRN = 4455,
  IDC_AP_GROUP = 275, IDC_AP_JISHA = 1082, IDC_AP_MEMO = 105, IDC_AP_ZOOM = 1290,
  IDC_AP_SEAL = 1008, IDC_AP_FUUTOU = 1009, IDC_AP_HAGAKI = 1010, IDC_AP_TORIHIKI = 1011, IDC_AP_MITU = 1012,
  IDC_AP_NAMES = 135,
  IDC_AP_NASHI = 223, IDC_AP_SAMA = 224, IDC_AP_DONO = 225, IDC_AP_ONCHUU = 226,
  IDC_AP_ZAICHUU = 261, IDC_AP_ZAIKIND = 1022, IDC_AP_ZAITEXT = 1077,
  IDC_AP_PREV = 150, IDC_AP_NEXT = 151,
  IDC_AP_B5 = 30, IDC_AP_A4 = 31,
  IDC_AP_PRINT = 148, IDC_AP_PRINTER = 263,
  IDC_AP_KIND1 = 1114, IDC_AP_KIND14 = 1127,
  IDC_AP_TATE = 5234, IDC_AP_YOKO = 5236, IDC_AP_BACK = 234, IDC_AP_POSITION = 233,
  IDC_AP_DEVICE = 276, IDC_AP_IMAGE = 277,
  IDC_AP_GROUPS = 136, IDC_AP_CUSTOMERS = 137, IDC_AP_BUSHO = 139,
  IDC_AP_TOFILE = 138, IDC_AP_ALLON = 278, IDC_AP_ALLOFF = 279,
};

class CAdressPrnDlg : public addressprint::CAdressDlgBase {
 public:
  // source 1: the customers of the loaded shelf; 2: the estimates of the loaded drawer.
  explicit CAdressPrnDlg(int source, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;      // 終了: saves the honorific, 在中 and the device choice
  void OnCancel() override;  // Esc: nothing saved

  int m_Source = 1;
  int m_DateStyle = 1;
  std::string m_EraName;
  AdressListSelection m_ListSel;
  CMituListPage m_MituPage;
  CTorihikiListPage m_TorihikiPage;
  std::string m_Names[150];  // the distinct names of the drawer (source 2)
  int m_NameCount = 0;
  cabinet::GrpBlock m_Grp{};
  std::vector<int> m_GroupSlots;  // group slot of each line of 136

  // Picking line p of 135 (0 "印刷取消").
  void PickName(int p);
  // The kind radios.
  void ChooseKind(int kind);
  // The two lists collected again from the chosen customers.
  void CollectTorihiki();
  void CollectMitu();
  void OnGroupSelected();
  void OnCustomerClicked();
  void OnAllOn(bool on);
  void OnPage(int step);
  // The honorific radios: 1 なし .. 4 御中, 0 none checked.
  int CheckedHonorific() const;
  // The controls' values into the page state before a redraw or a print.
  void SyncState();

 private:
  void EnableIds(std::initializer_list<int> ids, bool on);
  void EnableFuutouGroup(bool on);
  void SetGroups(bool fuutou, bool page, bool zaichuu, bool adress, bool list, bool file);
  void ApplyDeviceKinds();
  void PostRedraw();
};

// Registers the dialog's template (tests look at it without opening the screens).
void RegisterAdressPrnResources();
