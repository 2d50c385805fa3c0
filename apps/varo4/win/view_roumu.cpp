// The labour buttons 12 and 13 and the expense panel's insert buttons 14-29.
#include <cstdio>
#include <cstring>

#include "gavrin3/gavrin3.h"
#include "plat/msgbox.h"
#include "ownrecord.h"
#include "plat/window.h"
#include "roumu.h"
#include "seams.h"
#include "sheetedit.h"
#include "startparam.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
}

// Kind 17 works on the first set of labour values and any other kind on the second; that choice
// picks the ini set, the labour1 or labour2 fields of the attribute record and the element of
// m_atrRoumu and m_sheetRoumu.
void CVaro4View::OnRoumuButton(int kind) {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return;
  // Nothing runs over sheets whose edits could not be saved.
  if (!StoreGenkaRitu() || doc->SaveSheets(m_hWnd, doc->m_level) != 1) {
    PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
    return;
  }
  const int set = kind == 17 ? 1 : 2;
  RoumuDialogValues v;
  GetRoumuTankaIni(set, &v.choice, v.name, v.unit, &v.price, &v.cost, &v.allItems, &v.rounding, &v.flag);
  if (doc->m_atr) {
    const uint8_t r = kind == 17 ? doc->m_atr->labour1Rounding : doc->m_atr->labour2Rounding;
    // 255 means the record has no rounding of its own, so the value read from the ini stays.
    if (r != 255) v.rounding = r;
  }
  // Stays false on the one-row path, so there the dialog's values always reach the ini.
  bool refused = false;
  if (RunRoumuDialog(this, kind, &v) == IDOK) {
    if (v.allItems && doc->m_atr) {
      const std::string stem = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) +
                               (const char*)doc->m_fileName;
      // Every sheet and the attribute record are rewritten: only while they are still the
      // estimate's own, checked and written under one hold.
      refused = OwnRecordWrite(m_hWnd, "労務費を全項目に設定できませんでした", [&] {
        (kind == 17 ? doc->m_atr->labour1Rounding : doc->m_atr->labour2Rounding) = (uint8_t)v.rounding;
        PutRoumuAllSheets(doc, m_hWnd, stem.c_str(), kind, v.name, v.unit, v.price, v.cost);
        // The record's price, caption and rounding are all set before WriteSheetAtr, which writes
        // them out together.
        m_atrRoumu[kind == 17 ? 0 : 1] = v.price;
        char* caption = kind == 17 ? doc->m_atr->labour1Caption : doc->m_atr->labour2Caption;
        std::snprintf(caption, 30, "%s", v.name);
        (kind == 17 ? doc->m_atr->labour1Price : doc->m_atr->labour2Price) = (float)v.price;
        WriteSheetAtr(m_hWnd, stem.c_str(), doc->m_atr);
        return 1;
      }) == kOwnRecordRefused;
      if (!refused) {
        UpdateRoumuSagyouButtons();
        // The sheets were rewritten behind the loaded ones, so they are read in again before the
        // check.
        doc->LoadSheets(m_hWnd);
        CheckRoumuChange();
      }
    } else {
      // Also reached when all items was chosen but there is no attribute record to write.
      m_sheetRoumu[kind == 17 ? 0 : 1] = v.price;
      PutRoumuRowIn(doc, doc->m_cur, doc->m_atr, kind, v.name, v.unit, v.price, v.cost, doc->m_level);
    }
    RedrawRoumuSagyou();
    // After a refused write the ini keeps its old values, in step with the untouched estimate.
    if (!refused) SetRoumuTankaIni(set, v.choice, v.name, v.unit, v.price, v.cost, v.allItems, v.rounding, v.flag);
  }
  RedrawSheet(0);
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  LoadCellEdit(m_curCell);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->SetSel(0, -1);
  FocusCellEdit();
  PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
}

// Maps a button to a slot and a row kind, finds or opens a row, puts the slot there and
// recalculates. Returns 1 only when a row was put.
int CVaro4View::InsertKeihiRow(int button) {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 0;
  SheetBlock* s = doc->m_cur;
  // A list whose scroll bar has no window counts as unscrolled.
  auto pos = [&](int i) { return m_pKeihiScroll[i] && m_pKeihiScroll[i]->m_hWnd ? m_pKeihiScroll[i]->GetScrollPos() : 0; };
  int slot, kind;
  // Three lists show three or more buttons each over a longer run of slots. Button 19 with the
  // second list scrolled by 4 gives slot 21 + 1 + 4 = 26, kind 6.
  if (button == 14) slot = 0, kind = 4;
  else if (button <= 17) slot = 1 + (button - 15) + pos(0), kind = 5;
  else if (button <= 20) slot = 21 + (button - 18) + pos(1), kind = 6;
  else if (button == 21) slot = 41, kind = 7;
  else slot = 42 + (button - 22) + pos(2), kind = 8;
  if (slot < 0 || slot > 61) return 0;
  const KeihiSlot& k = m_keihiSlots[slot];
  // On a full sheet no row is opened, but a row of kind 4 or 7 that is already there can still be
  // overwritten.
  const bool full = WhatIsEndOfData(s) == 300;
  int row = -1;
  if (kind == 4 || kind == 7) {
    row = doc->FindRowOfKind(s, kind);
    if (row != -1) {
      // over the last row of the kind
      for (int i = kSheetRows - 1; i >= 0; --i)
        if (s->rows[i].kind == kind) {
          row = i;
          break;
        }
    } else if (!full) {
      int p = WhatIsEndOfZairyou(s);
      if (kind == 4) {
        int q = p;
        // Kind 4 goes ahead of the run of expense and similar rows that ends at p. With p = 10,
        // kinds 5 and 17 in rows 8 and 9 and a material in row 7, q becomes 8.
        for (int i = p - 1; i >= 0; --i) {
          const int kk = s->rows[i].kind;
          if (!((kk >= 4 && kk <= 8) || kk == 17 || kk == 33)) {
            q = i + 1;
            break;
          }
        }
        p = q;
      }
      doc->InsertBlankRows(s, p, 1, 0);
      row = p;
    }
  } else {
    // An unnamed slot of these kinds puts nothing; the user goes back to the cell editor without a
    // message.
    if (!k.name[0]) {
      if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->SetSel(0, -1);
      FocusCellEdit();
      return 0;
    }
    if (!full) {
      row = WhatIsEndOfZairyou(s);
      // A free row at the end of the materials is used as it is; an occupied one is pushed down.
      if (s->rows[row].kind != 0) doc->InsertBlankRows(s, row, 1, 0);
    }
  }
  // Row is still -1 when the sheet was full and there was nothing to overwrite.
  if (row < 0 || row >= kSheetRows) {
    MessageBox(m_hWnd, "設定できません。", "確認", MB_OK);
    return 0;
  }
  SheetRow r;
  MakeKeihiRow(doc->m_atr, &r, 1.0, k.name, k.rate, k.v, kind);
  doc->PutRow(row, &r);
  ScrollRowIntoView(row);
  // Recalculation comes before the editor is loaded and the totals are drawn, so both show the new
  // amounts.
  CalkAll(s, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  LoadCellEdit(m_curCell);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) {
    m_pCellEdit->ShowWindow(SW_SHOW);
    m_pCellEdit->SetSel(0, -1);
  }
  FocusCellEdit();
  RedrawCalcRows(Tanpyou() ? 6 : 7);
  if (!Tanpyou()) {
    RedrawCalcRows(11);
    RedrawCalcRows(12);
  }
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  if (m_hWnd) UpdateWindow();
  return 1;
}
