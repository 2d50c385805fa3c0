// A temporary installation for the estimate view: the settings folder, an estimate of the
// given kind written by the sheet library, the screen bitmaps in "bmp\" of the start
// folder, and a view (with or without a window) on it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "gavrin3/gavrin3.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"
// After the program's headers, which bring the window types the drawing layer needs.
#include "plat/dc.h"
#include "plat/gdi.h"

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

using plat::RecordedTextWidth;

inline SheetRow VRow(int kind, const char* name, double qty = 0, double price = 0) {
  SheetRow r{};
  r.kind = (uint16_t)kind;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  r.takeoffQty = r.estimateQty = (float)qty;
  r.unitPrice = price;
  r.amount = qty * price;
  return r;
}

class ViewEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.runMode = 1;
    Varo4StartParam.mituKind = 1;
    std::strcpy(Varo4StartParam.mituStem, "A0001");
    std::strcpy(Varo4StartParam.torihikiName, "取引先");
    std::strcpy(Varo4StartParam.mituNo, "1");
    std::strcpy(Varo4StartParam.koujiName, "工事");
    std::strcpy(Varo4StartParam.kenmei, "件名");
    data = (const char*)GetDataDrv(1);
    mymkdir(data.c_str());
    stem = data + "A0001";
    MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
    namespace fs = std::filesystem;
    fs::copy(fs::path(ULDRA_SOURCE_DIR) / "apps/varo4/res/bmp", suite.host("C:\\bmp"), fs::copy_options::recursive);
  }
  void TearDown() override { Varo4StartParam = Varo4StartParamRec(); }

  void WriteLevel1(const SheetBlock* s) { WriteSheet1(nullptr, stem.c_str(), s); }
  // The customer's drawer drawerStem.hik as the cabinet leaves it when it starts varo4 on
  // the estimate: its record (naming A0001) in slot 0 of two.
  void WriteDrawer(const char* drawerStem = "H0001") {
    std::strcpy(Varo4StartParam.hikStem, drawerStem);
    Varo4StartParam.hikIndex = 0;
    std::string drawer(572 * 2, '\0');
    drawer[0] = 1;
    // 見積No, 工事名 and 件名 as the start parameters name them: what tells the record when
    // no identity line is handed.
    const std::string no = "1", kouji = "工事", kenmei = "件名";
    drawer.replace(1, no.size(), no);
    drawer.replace(25, kouji.size(), kouji);
    drawer.replace(125, kenmei.size(), kenmei);
    drawer.replace(562, 5, "A0001");
    suite.Write(data + drawerStem + ".hik", drawer);
  }
  std::unique_ptr<SheetBlock> Blank() {
    auto s = std::make_unique<SheetBlock>();
    SheetInitial(s.get());
    return s;
  }

  plat::test::TempSuite suite;
  plat::MessageBoxScript boxes;
  std::string data, stem;
};

// A view without a window over a document of its own, sized as a client area of w x h.
struct LooseView {
  CVaro4Doc doc;
  CVaro4View* view = new CVaro4View;
  LooseView(int w, int h) {
    view->m_pDocument = &doc;
    doc.m_level = 1;
    view->m_editRowsMode = 2;   // 25 rows
    view->m_lowerPane = 0;
    Size(w, h);
  }
  ~LooseView() {
    view->m_pDocument = nullptr;
    delete view;
  }
  void Size(int w, int h) {
    view->m_clientW = w;
    view->m_clientH = h;
    view->m_btnH = h / 18 * 3 / 2;
    view->m_btnW = w * 5 / 100;
    view->RecalcLayout();
  }
};
