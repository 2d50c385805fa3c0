// The cell model of the sheet grid: which rows show a column, the display text of a
// cell, and storing typed text with its input rules.
#include <cstddef>
#include <cstring>
#include <string>

#include "doc_util.h"
#include "gavrin3/rowattr.h"
#include "plat/cp932.h"
#include "startparam.h"
#include "tirnel3/calc.h"
#include "tirnel3/format.h"
#include "varo4doc.h"
#include "varo4ini.h"

using namespace varo4doc;

namespace {

const char kInfinity[] = "∞";

struct RowClass {
  int k;
  bool mat, item, comment, labour, sup, exp, tosuu, total, disc, tax;
  explicit RowClass(const SheetRow* r)
      : k(r->kind),
        mat(IsZairyou(k) != 0),
        item(IsKoumoku(k) != 0),
        comment(k == 47),
        labour(k == 17 || k == 33),
        sup(IsSijizaiKind(k) != 0),
        exp(IsKeihiKind(k) != 0),
        tosuu(k == 23),
        total(IsShoukeiKind(k) != 0),
        disc(IsNebikiKind(k) != 0),
        // The program's own tax row (96) is a tax row like 25.
        tax(k == 25 || k == 96) {}
};

// Shown-for rule of the normal column set.
bool ShownNormal(const SheetRow* r, int col) {
  RowClass c(r);
  switch (col) {
    case 1: case 2: case 5: case 8: case 18: case 22: return true;
    case 3: return c.mat || c.comment || c.item;
    case 4:
      return c.mat || c.item || c.sup || c.exp || c.comment || c.labour || c.tosuu ||
             (c.tax && r->estimateQty != 0);
    case 6: return c.mat || c.labour || c.item || (c.k == 8 && GetHistKeihiTankaDisp() != 0);
    case 7:
      return c.mat || c.item || c.tosuu || c.total || c.disc || c.k == 46 || c.labour || c.tax ||
             c.exp || c.comment || c.sup;
    case 9: case 19: case 20: case 21: return c.mat;
    case 10: return c.mat || c.labour || c.item;
    case 11: return c.mat || c.labour || c.tosuu || c.total || c.exp || c.sup || c.tax || c.item;
    case 12: return c.mat || c.labour || c.tosuu || c.exp || c.total || c.sup || c.item;
    case 13: case 14: return c.mat || c.comment;
    case 15: return c.mat || c.total || c.comment || c.k == 17;
    case 16: return c.mat || c.total || c.comment || c.k == 33;
    case 17: return c.mat || c.labour || c.tosuu || c.total || c.item;
    default: return false;
  }
}

// Single-sheet columns in terms of the normal ones (0: not shown).
int SingleToNormal(int col) {
  switch (col) {
    case 1: case 2: case 18: case 19: case 20: case 21: case 22: return col;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 7;
    case 7: return 8;
    default: return 0;
  }
}

void CopyField(char* out, const char* field, size_t width) {
  size_t n = strnlen(field, width);
  std::memcpy(out, field, n);
  out[n] = 0;
}

// A number of a cell in the format given. The digits of a value that no sheet's own
// figures reach (only a damaged file holds one: an amount of 10^200 has 201 digits) would
// not fit the callers' cell texts, so such a value is given in exponent form, short and
// whole, instead. False when it was.
bool Number(char* out, const char* fmt, double v) {
  constexpr size_t kLongest = 48;
  const std::string text = crt_format(fmt, v);
  if (text.size() < kLongest) {
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
  }
  crt_snprintf(out, kLongest, "%.16e", v);
  return false;
}

void Qty(char* out, double v) {
  if (Number(out, "%.3lf", v)) CutIfDecimalZero(out, 2);
}

// Stores text into a fixed field of width bytes (terminator included) cut to maxBytes;
// true when it had to be cut.
bool StoreText(char* field, size_t width, const char* text, size_t maxBytes) {
  size_t n = plat::SjisCutLength(text, maxBytes);
  std::memset(field, 0, width);
  std::memcpy(field, text, n);
  return text[n] != 0;
}

char* CommentAmountField(SheetRow* r) { return reinterpret_cast<char*>(&r->amount); }
const char* CommentAmountField(const SheetRow* r) {
  return reinterpret_cast<const char*>(&r->amount);
}

}  // namespace

int CVaro4Doc::IsCellShown(const SheetRow* row, int col) const {
  if (!row || row->kind == 0) return 0;
  if (Varo4StartParam.tanpyou == 1) {
    int n = SingleToNormal(col);
    if (n == 0) return 0;
    if (col == 5) {
      RowClass c(row);
      return (c.mat || c.labour || c.item) ? 1 : 0;
    }
    return ShownNormal(row, n) ? 1 : 0;
  }
  return ShownNormal(row, col) ? 1 : 0;
}

char* CVaro4Doc::GetCellTextOf(const SheetBlock* sheet, int top, int col, int offset,
                               char* out) const {
  out[0] = 0;
  int idx = top + offset;
  if (idx < 0 || idx >= kSheetRows) return out;
  const SheetRow* r = &sheet->rows[idx];
  if (!IsCellShown(r, col)) return out;
  bool single = Varo4StartParam.tanpyou == 1;
  if (single) {
    if (col == 5) {
      Number(out, "%.0lf", r->unitPrice);
      return out;
    }
    col = SingleToNormal(col);
  }
  switch (col) {
    case 1: CopyField(out, r->name, 60); break;
    case 2: CopyField(out, r->spec, 60); break;
    case 3: Qty(out, r->takeoffQty); break;
    case 4: Qty(out, r->estimateQty); break;
    case 5: CopyField(out, r->unit, 8); break;
    case 6:
      if (Number(out, "%.2lf", r->unitPrice)) CutIfDecimalZero(out, 2);
      break;
    case 7:
      if (r->kind == 47) {
        CopyField(out, CommentAmountField(r), 15);
      } else {
        Number(out, "%.0lf", r->amount);
      }
      break;
    case 8:
      if (r->kind == 47) {
        CopyField(out, r->remark + 8, sizeof r->remark - 8);
      } else {
        CopyField(out, r->remark, 50);
      }
      break;
    case 9: {
      char c = r->item.classLetter;
      if (c != 0 && c != ' ') {
        out[0] = c;
        out[1] = 0;
      }
      break;
    }
    case 10: Number(out, "%.0lf", r->costUnitPrice); break;
    case 11: Number(out, "%.0lf", r->costAmount); break;
    case 12: Number(out, "%.0lf", r->profit); break;
    case 13: Number(out, "%.3lf", r->laborRate1); break;
    case 14: Number(out, "%.3lf", r->laborRate2); break;
    case 15: Number(out, "%.3lf", r->manHours1); break;
    case 16: Number(out, "%.3lf", r->manHours2); break;
    case 17:
      if (r->markupPercent == -1) {
        std::strcpy(out, kInfinity);
      } else {
        Number(out, "%.0lf", r->markupPercent);
      }
      break;
    case 18: CopyField(out, r->subText, 20); break;
    case 19: CopyField(out, r->group.name, sizeof r->group.name - 1); break;
    case 20: CopyField(out, r->workKind.name, sizeof r->workKind.name - 1); break;
    case 21: CopyField(out, r->item.name, sizeof r->item.name - 1); break;
    case 22: CopyField(out, r->name, 100); break;
    default: break;
  }
  return out;
}

char* CVaro4Doc::GetCellText(int top, int col, int offset, char* out) const {
  return GetCellTextOf(m_cur, top, col, offset, out);
}

void CVaro4Doc::MakeTypedRow(SheetRow* r, int newSupply, int newQtyRounding) const {
  ClearRow(r);
  // Single sheets show no symbols: their typed rows get none.
  if (Varo4StartParam.tanpyou != 1) SetSymbolAttr2(r, 1);
  SetTateCalkAttr2(r, 1);
  SetYokoCalkAttr2(r, 1);
  SetKeihiAttr2(r, 1);
  SetTaxAttr2(r, 1);
  r->kind = 3;
  r->qtyRounding = (uint8_t)newQtyRounding;
  r->supplyRate = newSupply == 1 ? 0 : 10;
  r->takeoffQty = 1.0f;
}

int CVaro4Doc::SetCellText(int top, int col, int offset, int newSupply, int newQtyRounding,
                           int tankaMode, int kingakuMode, const char* text, int recalc) {
  int idx = top + offset;
  if (idx < 0 || idx >= kSheetRows) return 0;
  SheetRow* r = &m_cur->rows[idx];
  char work[200];
  plat::SjisCopyCut(work, text ? text : "", sizeof work);
  char half[200];
  ToHankakuNum(work, half);
  const double read = crt_atof(half);
  const double num = read == 0 ? 0.0 : read;  // "-0" is a zero
  const bool single = Varo4StartParam.tanpyou == 1;
  RowClass c(r);

  bool changed = false, cut = false, made = false;
  const char* cutMessage = nullptr;  // single-sheet comments say it before the store

  // A number into a field of the row, named by its offset: the row is a packed record, so
  // the field is copied in and out, never reached through a reference of its own type.
  auto store = [&](size_t offset, auto v) {
    char* at = reinterpret_cast<char*>(r) + offset;
    decltype(v) old;
    std::memcpy(&old, at, sizeof old);
    if (v != old) {
      std::memcpy(at, &v, sizeof v);
      changed = true;
    }
  };
  auto storeFloat = [&](size_t offset, double v) { store(offset, (float)v); };
  auto storeDouble = [&](size_t offset, double v) { store(offset, v); };
  // Name (or, with spec true, the 規格 text) of a row; an empty row becomes a typed-in
  // material row.
  auto storeName = [&](bool spec) {
    char* field = spec ? r->spec : r->name;
    const char* other = spec ? r->name : r->spec;
    if (work[0]) {
      if (r->kind == 0) {
        MakeTypedRow(r, newSupply, newQtyRounding);
        made = true;
        changed = true;
      }
      cut = StoreText(field, 61, work, 60);
      return;
    }
    if (r->kind == 0) return;
    bool deletes = single ? (c.mat || c.k == 16) : ((c.mat && other[0] == 0) || c.k == 16);
    if (deletes) {
      ClearRow(r);
      changed = true;
    } else if (!single) {
      std::memset(field, 0, 61);
    }
  };

  int ncol = single ? SingleToNormal(col) : col;
  if (single && (col < 1 || col > 7) && (col < 18 || col > 22)) ncol = 0;

  switch (ncol) {
    case 1: storeName(false); break;
    case 2:
      if (single) {
        if (c.k != 0) cut = StoreText(r->spec, 61, work, 60);
      } else {
        storeName(true);
      }
      break;
    case 3:
      if (c.mat || c.item) storeFloat(offsetof(SheetRow, takeoffQty), TextRound(num, "%.3lf"));
      break;
    case 4:
      if (single ? (c.mat || c.item || c.tax) : (c.mat || c.item || c.exp || c.labour || c.tax))
        storeFloat(offsetof(SheetRow, estimateQty), TextRound(num, "%.3lf"));
      break;
    case 5:
      if (c.mat || c.item || c.tosuu || c.total || c.tax || (!single && (c.exp || c.labour)))
        cut = StoreText(r->unit, sizeof r->unit, work, 8);
      break;
    case 6:
      if (c.mat || c.labour || c.k == 8) {
        double v;
        switch (single ? 1 : tankaMode) {
          case 0: v = TextRound(num, "%.2lf"); break;
          case 2: v = TextRound(num + 0.39, "%.0lf"); break;
          case 3: v = num == 0 ? 0.0 : TextRound(num - 0.49, "%.0lf"); break;
          default: v = TextRound(num, "%.0lf"); break;
        }
        storeDouble(offsetof(SheetRow, unitPrice), v);
      }
      break;
    case 7:
      if (c.mat || c.k == 46 || c.k == 8 || c.k == 15 || c.k == 55) {
        double v = TextRound(num, "%.0lf");
        if ((c.k == 15 || c.k == 55) && v > 0) v = -v;
        storeDouble(offsetof(SheetRow, amount), v);
      } else if (c.comment) {
        if (single && std::strlen(work) > 15) {
          cutMessage = "ｺﾒﾝﾄ内容を %dﾊﾞｲﾄ にします。";
          ShowMessage(crt_format(cutMessage, 15).c_str(), "確認");
        }
        bool wasCut = StoreText(CommentAmountField(r), 16, work, 15);
        if (!cutMessage) cut = wasCut;
      }
      break;
    case 8:
      if (c.k != 0) {
        if (c.comment) {
          // The text of a comment row starts at byte 8 of the remark: 42 bytes fit there.
          cut = StoreText(r->remark + 8, sizeof r->remark - 8, work, sizeof r->remark - 9);
        } else {
          cut = StoreText(r->remark, sizeof r->remark, work, 50);
          if (!single) changed = true;
        }
      }
      break;
    case 9:
      if (c.k != 0) {
        char ch = work[0];
        bool take = true;
        if (ch == 0 || ch == ' ') {
          ch = 0;
        } else if (ch >= 'a' && ch <= 'f') {
          ch = (char)(ch - 'a' + 'A');
        } else if (!(ch >= 'A' && ch <= 'F')) {
          take = false;
        }
        if (take && r->item.classLetter != ch) {
          r->item.classLetter = ch;
          changed = true;
        }
      }
      break;
    case 10:
      if (c.mat || c.labour) storeDouble(offsetof(SheetRow, costUnitPrice), TextRound(num, "%.0lf"));
      break;
    case 11:
      if (c.mat || c.exp || c.tax || c.labour) storeDouble(offsetof(SheetRow, costAmount), TextRound(num, "%.0lf"));
      break;
    case 12:
      if (c.mat || c.exp || c.labour) storeDouble(offsetof(SheetRow, profit), TextRound(num, "%.0lf"));
      break;
    case 13: if (c.mat) storeFloat(offsetof(SheetRow, laborRate1), TextRound(num, "%.3lf")); break;
    case 14: if (c.mat) storeFloat(offsetof(SheetRow, laborRate2), TextRound(num, "%.3lf")); break;
    case 15: if (c.mat) storeFloat(offsetof(SheetRow, manHours1), TextRound(num, "%.3lf")); break;
    case 16: if (c.mat) storeFloat(offsetof(SheetRow, manHours2), TextRound(num, "%.3lf")); break;
    case 17:
      if (c.mat) {
        double v = std::strcmp(work, kInfinity) == 0 ? -1.0 : TextRound(num, "%.1lf");
        storeFloat(offsetof(SheetRow, markupPercent), v);
      }
      break;
    case 22:
      // Whole-row text: 100 bytes from the start of the name, across the fields after it.
      cut = StoreText(r->name, 101, work, 100);
      break;
    default:
      break;
  }

  if (cut) ShowMessage("入力ﾃﾞｰﾀが長すぎます", "確認");
  if (changed && recalc == 1) {
    CalkRow(idx, made ? 3 : col, r->qtyRounding, tankaMode, kingakuMode);
    CalkCur();
  }
  return changed ? 1 : 0;
}
