// Dialog 142 "ﾃﾞｼﾞﾀｲｻﾞ設定": the tablet's serial line and reading area for the whole
// suite, and "自動検出", which asks a connected tablet for its area over the port (with
// Shift: starts the terminal program on the chosen line instead).
#pragma once
#include "plat/dialog.h"

struct DegiLine {
  int port = 1, baud = 9600, dataBits = 7, stopBits = 1, parity = 0;
};

class CDegitizerDlg : public CDialog {
 public:
  explicit CDegitizerDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnTimer(uintptr_t id) override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

  DegiLine Line() const;        // the line of the checked radios
  bool Detecting() const { return m_portOpen; }

 private:
  void OnDetect();
  void EndDetection();          // command 1166
  bool m_portOpen = false;
};
