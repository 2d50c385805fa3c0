// A small host of the address dialog base, for the tests and the demo: the page kinds, the
// preview and the shared buttons, filled with fixture addresses, in either program's ids.
#pragma once
#include "addressprint/adressdlg.h"

namespace addressprint {

enum : int { IDD_HOST_VARO3 = 4455, IDD_HOST_VARO5 = 4456 };

class CAdressHostDlg : public CAdressDlgBase {
 public:
  explicit CAdressHostDlg(const AdressVariant& variant, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Fixture addresses: positions 0 and 5 of the sheet and the single address, each with
  // every text the program fills.
  void FillFixture();
  static AdressSlotTexts FixtureAddress(int n);
  // A layout content of the key in a 40 x 8 percent box at (x, y).
  static LytContent FixtureContent(const char* key, double x = 10, double y = 10, int option = 0,
                                   const char* text = "");
};

// The host's templates and the preview's three cursors (162, 163, 180).
void RegisterHostResources();

}  // namespace addressprint
