// Commands that change the current sheet in one step: the consumption-tax row, the total
// rounding, the support rows taken off; the others open their dialogs.
#include <cstdio>
#include <cstring>

#include "gavrin3/gavrin3.h"
#include "plat/msgbox.h"
#include "printcopy.h"
#include "sheetcmds.h"
#include "plat/window.h"
#include "seams.h"
#include "sheetedit.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4ini.h"
#include "varo4view.h"

namespace {
// Carries out the sheet commands, which arrive as numeric ids, and tells the caller by 1 or 0
// whether the id was taken. Commands that put in a row look for a place first, build a SheetRow,
// write it with PutRow and leave the rest to InsertRefresh. Commands that only change the rounding
// byte of the header recalculate and repaint by themselves. In both cases the recalculation comes
// before the repaint, so that the new figures are the ones drawn.
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }

void Recalc(CVaro4Doc* doc) {
  CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
}
}  // namespace

// Needs a document with a current sheet, which RunSheetCommand has checked. The recalculation
// comes first because the reloaded editor and the redraws show its results.
void CVaro4View::InsertRefresh(int row, int withColumn) {
  CVaro4Doc* doc = GetDocument();
  Recalc(doc);
  ScrollRowIntoView(row);
  LoadCellEdit(m_curCell);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) {
    m_pCellEdit->ShowWindow(SW_SHOW);
    m_pCellEdit->SetSel(0, -1);
  }
  FocusCellEdit();
  if (withColumn) RedrawCalcRows(Tanpyou() ? 6 : 7);
  RedrawDataRows();
  RedrawZenkei(0);
  RedrawKaisoukei(0);
}

int CVaro4View::RunSheetCommand(UINT id) {
  CVaro4Doc* doc = GetDocument();
  // Without a sheet these ids still count as handled and do nothing, while 32780, 32784 and 32802
  // return 0 like an unknown id.
  if (!doc || !doc->m_cur) return id == 32779 || id == 32797 || id == 32803 || id == 32819 ||
                                 (id >= 32825 && id <= 32836);
  SheetHeader& h = doc->m_cur->header;
  switch (id) {
    case 32779: {
      const int mode = doc->TaxBlock.kindMode;
      if (mode == 1) {
        MessageBox(m_hWnd, "自動設定のため設定できません。", "確認", MB_OK);
      } else if (mode == 3) {
        MessageBox(m_hWnd, "内税ﾓｰﾄﾞのため設定できません。", "確認", MB_OK);
      } else if (int r = doc->MakeTaxRowPlace(doc->m_cur); r == -1) {
        MessageBox(m_hWnd, "設定できません。", "確認", MB_OK);
      } else {
        MessageBox(m_hWnd, "端数処理されません。", "確認", MB_OK);
        SheetRow row = MakeTaxRow(doc->TaxBlock);
        doc->PutRow(r, &row);
        InsertRefresh(r, 0);
      }
      PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
      return 1;
    }
    case 32832: case 32833: case 32834: case 32835: case 32836:
      // The id gives the low four bits, 0 to 4, and the high four stay: 0x12 with id 32835 becomes
      // 0x13.
      h.totalRounding = (uint8_t)((h.totalRounding & 0xF0) | (id - 32832));
      Recalc(doc);
      RedrawCalcRows(Tanpyou() ? 6 : 7);
      RedrawZenkei(0);
      RedrawKaisoukei(0);
      return 1;
    case 32825: case 32826:
      // Only the high four bits change here: 0x03 becomes 0x13 with 32825, and 0x13 goes back to
      // 0x03 with 32826.
      h.totalRounding = (uint8_t)((h.totalRounding & 0x0F) | (id == 32825 ? 0x10 : 0));
      Recalc(doc);
      RedrawColumnOfKind(Tanpyou() ? 6 : 7, 4);
      RedrawColumnOfKind(Tanpyou() ? 6 : 7, 7);
      RedrawZenkei(0);
      RedrawKaisoukei(0);
      return 1;
    case 32819: {
      int rounding = 0;
      doc->RemoveSijizaiRows(doc->m_cur, &rounding);
      Recalc(doc);
      LoadCellEdit(m_curCell);
      RedrawSheet(0);
      RedrawZenkei(0);
      RedrawKaisoukei(0);
      return 1;
    }
    case 32797: {
      if (doc->m_cur->rows[299].kind != 0) {
        MessageBox(m_hWnd, "設定できません。", "確認", MB_OK);
      } else {
        char text[100] = {};
        GetHistMaekin(text);
        // The sign is turned here and again when the row is filled: a stored -50000 is offered as
        // 50000 and goes back as -50000.
        double amount = -doc->GetMaekinAmount();
        if (RunMaekinDialog(this, text, &amount) == IDOK) {
          SetHistMaekin(text);
          const int p = WhatIsEndOfZairyou(doc->m_cur);
          // An occupied place is pushed down by one blank row; the test of row 299 above made sure
          // the last row was free for that.
          if (doc->m_cur->rows[p].kind != 0) doc->InsertBlankRows(doc->m_cur, p, 1, 0);
          SheetRow row{};
          row.kind = 46;
          row.flags = kRowVertical | kRowTax;
          std::snprintf(row.name, sizeof row.name, "%s", text);
          row.amount = -amount;
          row.taxRate = (uint8_t)doc->TaxBlock.rate;
          doc->PutRow(p, &row);
          InsertRefresh(p, 1);
        }
      }
      PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
      return 1;
    }
    case 32803: {
      const int r = doc->MakeTosuuRowPlace();
      if (r == -1) {
        MessageBox(m_hWnd, "設定できません。", "確認", MB_OK);
        return 1;
      }
      char name[100] = {}, unit[100] = {};
      int count = 1;
      GetHistTosuu(name, &count, unit);
      // This dialog reports acceptance with 181, not IDOK; on any other result neither the history
      // nor the sheet changes.
      if (RunTosuuDialog(this, name, &count, unit) == 181) {
        SetHistTosuu(name, count, unit);
        SheetRow row{};
        row.kind = 23;
        row.flags = kRowVertical | kRowTax;
        std::snprintf(row.name, sizeof row.name, "%s", name);
        row.estimateQty = (float)count;
        std::snprintf(row.unit, sizeof row.unit, "%s", unit);
        row.roundingDigits = Tanpyou() ? 0 : h.totalRounding;
        doc->PutRow(r, &row);
        InsertRefresh(r, 1);
      }
      return 1;
    }
    case 32784:
      RunJump();
      return 1;
    case 32802: {
      FillPriceColumnDefaults();
      int choice = h.markupColumn;
      double percent = 0;
      if (RunMarkupDialog(this, &choice, &percent) != IDOK) return 1;
      ApplyMarkup(doc, choice, percent, m_tankaDecimals, m_kingakuDecimals);
      RedrawZenkei(0);
      RedrawKaisoukei(0);
      RedrawSheet(0);
      return 1;
    }
    case 32780: {
      if (IsKeihiInSheet(doc->m_cur, 99) &&
          MessageBox(m_hWnd,
                     "経費/労務費が入力されています。\n並び替えを行うと経費/労務費の金額が変更される可能性があります。\n並び替えを行いますか？",
                     "確認", MB_YESNO) != IDYES) {
        PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
        return 1;
      }
      int rounding = 0;
      const bool support = IsSijizaiInSheet(doc->m_cur) != 0;
      // The support rows come off before the sort so that they are not sorted in with the
      // materials, and go back afterwards with the rounding they had.
      if (support) doc->RemoveSijizaiRows(doc->m_cur, &rounding);
      SortSheetRows(this);
      if (support) {
        // Each trade has four texts: trade 3 gives (3 - 1) * 4 = 8, so texts 8 to 11; a trade
        // outside 2 to 4 uses texts 0 to 3.
        const int t = (m_trade >= 2 && m_trade <= 4 ? m_trade - 1 : 0) * 4;
        doc->AddSijizaiRows(doc->m_cur, m_hokyuTexts[t].c_str(), m_hokyuTexts[t + 1].c_str(),
                            m_hokyuTexts[t + 2].c_str(), m_hokyuTexts[t + 3].c_str(), rounding);
      }
      Recalc(doc);
      LoadCellEdit(m_curCell);
      RedrawSheet(0);
      // Rows that trade places across an expense row change its amount and the totals.
      RedrawZenkei(0);
      RedrawKaisoukei(0);
      PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
      return 1;
    }
    default:
      return 0;
  }
}
