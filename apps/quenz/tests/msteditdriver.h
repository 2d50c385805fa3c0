// Driving a master editor as the user does, in the settings program's window: the posted
// work settled after each step, text typed into the cell editor and a key that leaves the
// cell, the grid scrolled by its scroll bar.
#pragma once
#include <filesystem>
#include <string>

#include "cellhistedit.h"
#include "mstedit.h"
#include "quenzfixture.h"

class MstEditorDriver : public QuenzWindow {
 protected:
  // Everything posted meanwhile handled, however slow the machine.
  static void Settle() {
    plat::PumpMessages(10);
    for (int i = 0; i < 1000 && plat::ProcessPendingEvents() > 0; ++i) {}
  }
  CMstEditWnd* Ed() { return dynamic_cast<CMstEditWnd*>(QuenzOpenEditor()); }
  void Scroll(int top) {
    ::SendMessage(Ed()->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, top), (LPARAM)Ed()->m_scroll.m_hWnd);
    Settle();
  }
  void TypeAndKey(const char* text, int key) {
    Ed()->m_edit->SetWindowText(text);
    ::SendMessage(Ed()->m_edit->m_hWnd, WM_KEYDOWN, (WPARAM)key, 0);
    Settle();
  }
  std::string CellText() {
    CString t;
    Ed()->m_edit->GetWindowText(t);
    return t.c_str();
  }
};

// The master editors pictured: the real editors, with the program picture and the pictures
// of the header and number cells in the installation's BMP folder.
class MstEditorShotWindow : public QuenzShotWindow {
 protected:
  void SetUp() override {
    QuenzShotWindow::SetUp();
    SetQuenzEditorMaker({});
    namespace fs = std::filesystem;
    fs::create_directories(Host(std::string(kSys) + "BMP"));
    for (const char* pic : {"quenz.bmp", "zairyou_title1.bmp", "no_title1.bmp"})
      fs::copy_file(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP" / pic, Host(std::string(kSys) + "BMP\\" + pic));
  }
};
